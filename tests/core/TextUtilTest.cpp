#include "core/text/TextUtil.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace kx;

namespace {

TEST(TextUtil, TrimsRemoveBlanksAndControlsOnly) {
    // "\xC2\xA0" (no-break space) and other bytes above 0x20 stay.
    struct {
        std::string in, both, left, right;
    } cases[] = {
        {"", "", "", ""},
        {" \t\r\n\x01", "", "", ""},
        {"  a b \t", "a b", "a b \t", "  a b"},
        {"\x1f"
         "x"
         "\x7f",
         "x\x7f", "x\x7f", "\x1fx\x7f"},
        {"\xC2\xA0"
         "x ",
         "\xC2\xA0x", "\xC2\xA0x ", "\xC2\xA0x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textutil::trim(c.in), c.both) << c.in;
        EXPECT_EQ(textutil::trimmedView(c.in), c.both) << c.in;
        EXPECT_EQ(textutil::trimLeft(c.in), c.left) << c.in;
        EXPECT_EQ(textutil::trimRight(c.in), c.right) << c.in;
    }
    // The blank-only trim keeps tabs and controls.
    EXPECT_EQ(textutil::blankTrimmedView("  \ta b\t  "), "\ta b\t");
    EXPECT_EQ(textutil::blankTrimmedView("   "), "");
    // The view points into the text it was given.
    const std::string text = "  abc ";
    EXPECT_EQ(textutil::trimmedView(text).data(), text.data() + 2);
}

TEST(TextUtil, CaseMappingAndComparisonFoldAsciiLettersOnly) {
    EXPECT_EQ(textutil::upper("az AZ 09 [`{ \xC3\xA9"), "AZ AZ 09 [`{ \xC3\xA9");
    EXPECT_EQ(textutil::lower("az AZ 09 [`{ \xC3\x89"), "az az 09 [`{ \xC3\x89");
    EXPECT_EQ(textutil::upperChar('q'), 'Q');
    EXPECT_EQ(textutil::upperChar('@'), '@');
    EXPECT_EQ(textutil::lowerChar('Q'), 'q');
    EXPECT_EQ(textutil::lowerChar('['), '[');
    EXPECT_EQ(textutil::upperTrim(" \tBus kv\n"), "BUS KV");

    struct {
        const char *a, *b;
        int order;
    } cases[] = {
        {"abc", "ABC", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"b", "A", 1},
        // Letters fold to upper case: "_" (0x5F) sorts after "A".."Z".
        {"_", "a", 1},
        {"", "", 0},
        {"\xC3\xA9", "\xC3\x89", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textutil::compareNoCase(c.a, c.b), c.order) << c.a << " " << c.b;
        EXPECT_EQ(textutil::compareNoCase(c.b, c.a), -c.order) << c.a << " " << c.b;
        EXPECT_EQ(textutil::sameText(c.a, c.b), c.order == 0) << c.a << " " << c.b;
    }
    EXPECT_TRUE(textutil::startsWithNoCase("am/pm", "AM/P"));
    EXPECT_FALSE(textutil::startsWithNoCase("am", "AM/P"));
    EXPECT_TRUE(textutil::endsWithNoCase("file.AUX", ".aux"));
}

}  // namespace
