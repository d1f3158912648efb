// The three rules by which the programs take two names for the same one
// where case does not count. Text is 8-bit in the code page (Windows-1252
// here): "\xC4" is Ä, "\xE4" ä, "\xDF" ß.
#include "platform/files/section_names.h"
#include "shared-app/calendar/resource_names.h"
#include "shared-app/settings/label_texts.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

TEST(NameRules, EachRuleFoldsTheLettersItsFilesAndPeersExpect) {
    const struct {
        const char* a;
        const char* b;
        bool resources; // and colour names: A to Z only
        bool sections;  // every letter of the code page
    } cases[] = {
        {"WS07", "ws07", true, true},
        {"Reception", "Reception", true, true},
        {"\xC4rzte", "\xE4rzte", false, true},
        {"Ma\xDF", "MASS", false, false},
        {"WS07", "WS07 ", false, false},
        {"[A]", "{a}", false, false}, // '[' and '{' are 32 apart, and no letters
        {"@", "`", false, false},
        {"", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sameResourceName(c.a, c.b), c.resources);
        EXPECT_EQ(sameResourceName(c.b, c.a), c.resources);
        EXPECT_EQ(sameColorName(c.a, c.b), c.resources);
        EXPECT_EQ(sameSectionName(c.a, c.b), c.sections);
        EXPECT_EQ(sameSectionName(c.b, c.a), c.sections);
    }
}

} // namespace
} // namespace kelmo
