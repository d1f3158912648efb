/*
 * Turns a libcurl result into the text shown to the user: fixed texts for the failures it knows,
 * otherwise libcurl's detail, or its general description of the code when there is no detail.
 */
#include "platform/mail/mail_errors.h"

#include <cerrno>

namespace kelmo {

QString transferErrorText(CURLcode code, long osError, const QString& detail) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return kTimedOutText;
    case CURLE_COULDNT_RESOLVE_HOST:
        return kHostNotFoundText;
    case CURLE_COULDNT_CONNECT:
        switch (osError) {
        case ENETUNREACH:
        case EHOSTUNREACH:
            return kNoRouteText;
        case ETIMEDOUT:
            return kTimedOutText;
        case ECONNREFUSED:
            return kRefusedText;
        }
        // Another system error, 0 included, gets libcurl's text.
        break;
    default:
        break;
    }
    const QString text = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    return code == CURLE_USE_SSL_FAILED ? kNoEncryptionText + text : text;
}

} // namespace kelmo
