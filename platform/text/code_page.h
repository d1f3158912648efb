#pragma once
// 8-bit text of the calendars and settings files is kept in one Windows code
// page (Windows-1252 unless configured otherwise); it becomes a QString only
// where the user sees or types it.
#include <QHash>
#include <QString>
#include <array>
#include <string>
#include <string_view>

namespace kelmo {

class CodePage {
public:
    // A single-byte code page by its name ("windows-1252", "windows-1251"...).
    // Throws std::invalid_argument for a name that is unknown or not single-byte.
    explicit CodePage(const QString& name);

    QString name() const { return name_; }
    QString toUnicode(std::string_view bytes) const;
    // Characters the code page lacks become '?', as the Windows conversion does.
    std::string fromUnicode(const QString& text) const;
    // The byte that names compare by when case is ignored (upper case folded to lower).
    unsigned char foldCase(unsigned char byte) const { return fold_[byte]; }

    // The code page of the running program: Windows-1252 until set. Set it at
    // start, before any text is converted.
    static const CodePage& current();
    static void setCurrent(const QString& name);

private:
    QString name_;
    std::array<char16_t, 256> toUnicode_{};
    std::array<unsigned char, 256> fold_{};
    QHash<char16_t, unsigned char> fromUnicode_;
};

// Shorthands over the current code page for the user-interface boundary.
inline QString toQString(std::string_view bytes) {
    return CodePage::current().toUnicode(bytes);
}
inline std::string toCodePage(const QString& text) {
    return CodePage::current().fromUnicode(text);
}

} // namespace kelmo
