/*
 * Wraps Qt's Base64 codec for standard strings, dropping line breaks before a strict decode.
 */
#include "platform/net/base64.h"

#include <QByteArray>

namespace kelmo {

std::string base64Encode(std::string_view bytes) {
    // fromRawData borrows the caller's bytes without a copy; toBase64 has finished with them
    // before the return.
    const QByteArray encoded =
        QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toBase64();
    return encoded.toStdString();
}

std::optional<std::string> base64Decode(std::string_view text) {
    QByteArray joined;
    joined.reserve(qsizetype(text.size()));
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            joined.append(c);
        }
    }
    // Without this flag Qt would skip invalid characters and still give a result.
    const auto result =
        QByteArray::fromBase64Encoding(joined, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return std::nullopt;
    }
    return result.decoded.toStdString();
}

} // namespace kelmo
