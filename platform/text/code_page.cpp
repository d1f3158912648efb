/*
 * Converts between 8-bit text and QString by tables that the constructor fills, so that a
 * conversion is one lookup per character. The table from bytes to characters comes first, from the
 * built-in Windows-1252 values or from Qt's decoder; the reverse table is derived from it, and the
 * case table needs both. The program shares one current page, which is replaced as a whole.
 */
#include "platform/text/code_page.h"

#include <QStringDecoder>
#include <memory>
#include <stdexcept>

namespace kelmo {
namespace {

// 0x80-0x9F of Windows-1252; the five bytes it leaves unassigned map to the
// C1 controls of the same value, as Windows converts them, so every byte
// survives a round trip.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isWindows1252(const QString& name) {
    const QString n = name.toLower();
    return n == "windows-1252" || n == "cp1252";
}

// The page is built on first use, so it is there whatever the order in which static objects are
// initialised.
std::unique_ptr<CodePage>& currentPage() {
    static auto page = std::make_unique<CodePage>("windows-1252");
    return page;
}

} // namespace

CodePage::CodePage(const QString& name) : name_(name) {
    if (isWindows1252(name)) {
        for (int byte = 0; byte < 256; ++byte)
            toUnicode_[byte] = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80]
                                                           : static_cast<char16_t>(byte);
    } else {
        QStringDecoder decoder(name.toLatin1().constData());
        if (!decoder.isValid())
            throw std::invalid_argument("Unknown code page " + name.toStdString());
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString text = decoder.decode(QByteArrayView(&c, 1));
            // A lead byte of a multi-byte encoding gives no character by itself, which is how such
            // an encoding is found out.
            if (text.size() != 1)
                throw std::invalid_argument("Not a single-byte code page " + name.toStdString());
            toUnicode_[byte] = text.at(0).unicode();
        }
    }
    // Where a code page maps two bytes to one character, the lower byte wins.
    for (int byte = 255; byte >= 0; --byte)
        fromUnicode_.insert(toUnicode_[byte], static_cast<unsigned char>(byte));
    // 'A' (0x41) lowers to 'a', which is found at 0x61, so its fold is 0x61. A byte whose
    // lower-case character is not on the page folds to itself.
    for (int byte = 0; byte < 256; ++byte) {
        fold_[byte] = static_cast<unsigned char>(byte);
        const auto lower = fromUnicode_.constFind(QChar(toUnicode_[byte]).toLower().unicode());
        if (lower != fromUnicode_.cend())
            fold_[byte] = *lower;
    }
}

QString CodePage::toUnicode(std::string_view bytes) const {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (const char c : bytes)
        *out++ = QChar(toUnicode_[static_cast<unsigned char>(c)]);
    return text;
}

std::string CodePage::fromUnicode(const QString& text) const {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // This goes by UTF-16 units, so a character made of a surrogate pair becomes two question
    // marks.
    for (const QChar ch : text) {
        const auto it = fromUnicode_.constFind(ch.unicode());
        bytes.push_back(it == fromUnicode_.cend() ? '?' : static_cast<char>(*it));
    }
    return bytes;
}

const CodePage& CodePage::current() {
    return *currentPage();
}

void CodePage::setCurrent(const QString& name) {
    // The new page is complete before the old one goes: a name that throws leaves the current page
    // in force. References taken from current() earlier end here.
    currentPage() = std::make_unique<CodePage>(name);
}

} // namespace kelmo
