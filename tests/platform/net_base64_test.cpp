/*
 * Checks the base64 encoder and decoder against known pairs, a round trip over every byte value,
 * and malformed texts, for which the decoder returns nullopt.
 */
#include "platform/net/base64.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

struct Base64Case {
    std::string bytes;
    std::string text;
};

TEST(NetBase64, EncodesAndDecodesWithPadding) {
    // One, two and three bytes need two, one and no padding characters.
    const Base64Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"[Sec]\r\nKey=\xE9t\xE9\r\n", "W1NlY10NCktleT3pdOkNCg=="},
    };
    for (const Base64Case& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text) << c.text;
        EXPECT_EQ(base64Decode(c.text), c.bytes) << c.text;
    }
}

TEST(NetBase64, EveryByteValueSurvivesAndLineBreaksAreIgnored) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(char(b));
    }
    const std::string text = base64Encode(all);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);

    std::string wrapped;
    // The 344 characters become four lines of 76 and one of 40.
    for (size_t i = 0; i < text.size(); i += 76) {
        wrapped += text.substr(i, 76) + "\r\n";
    }
    EXPECT_EQ(base64Decode(wrapped), all);
    EXPECT_EQ(base64Decode(std::string(text) + "\n"), all);
}

TEST(NetBase64, RejectsTextThatIsNotBase64) {
    // In turn: a foreign character, an inner blank, too much padding, data after padding, and
    // bytes beyond ASCII.
    for (const char* text : {"Zm9v!", "Zm 9v", "Z===", "Zg==Zg==", "\xE9\xE9\xE9\xE9"}) {
        EXPECT_EQ(base64Decode(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace kelmo
