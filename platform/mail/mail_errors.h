#pragma once
// What a failed sending tells the user. Failures to reach the server keep the
// Windows socket error texts the programs always showed; the others say what
// the server or the TLS layer refused.
#include <QString>
#include <curl/curl.h>

namespace kelmo {

inline const QString kNoRouteText = QStringLiteral("No route to mail server");
inline const QString kTimedOutText = QStringLiteral("10060: Connection timed out");
inline const QString kRefusedText = QStringLiteral("10061: Connection refused");
inline const QString kHostNotFoundText = QStringLiteral("11001: Host not found");
// Followed by libcurl's detail: "STARTTLS not supported." or "STARTTLS denied, code 454".
inline const QString kNoEncryptionText =
    QStringLiteral("The mail server offers no encrypted connection: ");

// code: the transfer's result; osError: the system's error of the last
// connect (CURLINFO_OS_ERRNO); detail: libcurl's error buffer, which names
// the failing step ("STARTTLS not supported.").
QString transferErrorText(CURLcode code, long osError, const QString& detail);

} // namespace kelmo
