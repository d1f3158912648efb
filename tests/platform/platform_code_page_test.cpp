/*
 * Checks the conversion between the bytes of a single-byte code page and Unicode, and the folding
 * of case on such bytes. Expected values are written as byte escapes, so they do not depend on the
 * encoding of the source.
 */
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

using kelmo::CodePage;

TEST(CodePage, Windows1252RoundTripsEveryByte) {
    const CodePage page("windows-1252");
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    const QString text = page.toUnicode(all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    EXPECT_EQ(text.at(0xE9), QChar(0x00E9));
    // Windows-1252 leaves some bytes, such as 81, without a character; these too must come back
    // unchanged.
    EXPECT_EQ(page.fromUnicode(text), all);
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const CodePage page("windows-1252");
    EXPECT_EQ(page.fromUnicode(QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xD0\x96")),
              "Caf\xE9 \x80 ?");
}

TEST(CodePage, OtherCodePagesCanBeConfigured) {
    const CodePage cyrillic("windows-1251");
    EXPECT_EQ(cyrillic.toUnicode("\xC6"), QString::fromUtf8("\xD0\x96")); // Ж
    EXPECT_EQ(cyrillic.foldCase(0xC6), 0xE6);                             // Ж -> ж
    EXPECT_THROW(CodePage("no-such-code-page"), std::invalid_argument);
    // UTF-8 is refused like an unknown name: one of its characters may take several bytes, while
    // foldCase works on one.
    EXPECT_THROW(CodePage("UTF-8"), std::invalid_argument);
}

TEST(CodePage, FoldsCaseInTheCodePage) {
    const CodePage page("windows-1252");
    EXPECT_EQ(page.foldCase('A'), 'a');
    // The distance between the cases varies: 20 hex for Ä, 10 for Š and 60 for Ÿ, so a fixed
    // offset would not do.
    EXPECT_EQ(page.foldCase(0xC4), 0xE4); // Ä
    EXPECT_EQ(page.foldCase(0x8A), 0x9A); // Š
    EXPECT_EQ(page.foldCase(0x9F), 0xFF); // Ÿ
    EXPECT_EQ(page.foldCase(0xDF), 0xDF); // ß has no single upper case
    EXPECT_EQ(page.foldCase('1'), '1');
}
