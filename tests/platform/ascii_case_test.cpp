// Hand-typed names compared without the case of their ASCII letters, and nothing else folded.

#include <gtest/gtest.h>

#include "platform/ascii_case.h"

namespace {

TEST(AsciiCase, FoldsOnlyTheAsciiLetters) {
    const struct {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {"Yes", "yes", true}, {"RAVIKa01.MON", "ravika01.mon", true},
        {"@", "`", false},                             // a byte or'ed with 20h is not its lower case
        {"[", "{", false},    {"\xB1", "\xB1", true},  // a half-width kana byte matches itself only
        {"ａ", "Ａ", false},                           // UTF-8: the full-width letters are other characters
        {"no", "non", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(platform::endsWithIgnoringAsciiCase("RAVIKA01.mon", ".MON"));
    EXPECT_FALSE(platform::endsWithIgnoringAsciiCase("MON", ".MON"));
}

}  // namespace
