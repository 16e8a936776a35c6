// Padding and clean-up helpers of fixed-width output.
#include <gtest/gtest.h>

#include "core/text/TextConvert.hpp"

namespace kx {
namespace {

TEST(PadTrimmed, RightAndLeft) {
    EXPECT_EQ(PadRightTrimmed("  ab  ", 3), "ab ");
    EXPECT_EQ(PadRightTrimmed("  ab  ", 0), "ab");
    EXPECT_EQ(PadRightTrimmed("  abcdef", 3), "abcdef");
    EXPECT_EQ(PadRightTrimmed("   ", 2), "  ");
    EXPECT_EQ(PadRightTrimmed("", -1), "");
    EXPECT_EQ(PadRightTrimmed("ab  ", 5), "ab   ");
    EXPECT_EQ(PadLeftTrimmed(" ab ", 5), "   ab");
    EXPECT_EQ(SubstringTrimmed("xx ab  yy", 3, 5), "ab");
}

TEST(FixedWidths, CutAndPad) {
    EXPECT_EQ(FixedWidthLeft("abcdef", 3, false), "abc");
    EXPECT_EQ(FixedWidthLeft("  ab", 4, true), "ab  ");
    EXPECT_EQ(FixedWidthLeft("\t\u3000ab", 3, true), "ab ");
    // A cut never splits a character; the room is filled with blanks.
    EXPECT_EQ(FixedWidthLeft("aé", 2, false), "a ");
    EXPECT_EQ(FixedWidthLeftAnsi("abc", 5, false), "abc  ");
    EXPECT_EQ(FixedWidthLeftAnsi("  abc", 2, true), "ab");

    EXPECT_EQ(FitTextToWidth("  abc", 10, true, 5), "abc  ");
    EXPECT_EQ(FitTextToWidth("abcdef", 4, false, 2), "abcd");
    EXPECT_EQ(FitTextToWidth("ab", 3, false, 5), "ab   ");
    EXPECT_EQ(FitTextBetweenWidths("ab", 6, 4, false), "ab  ");
    EXPECT_EQ(FitTextBetweenWidths("abcdefgh", 4, 6, false), "abcdef");
    EXPECT_EQ(FitTextBetweenWidths("  ab", 1, 6, true), "ab");
    EXPECT_EQ(Blanks(3), "   ");
    EXPECT_EQ(Blanks(-2), "");
}

TEST(CleanUps, NamesAndLineBreaks) {
    EXPECT_EQ(RemoveBlanks(" a b\u00a0c "), "abc");
    EXPECT_EQ(RemoveDoubleQuotes("\"a\"b\""), "ab");
    EXPECT_TRUE(StartsTextTrimmed("  Bus Data", "bus"));
    EXPECT_FALSE(StartsTextTrimmed("Bu", "bus"));
    EXPECT_EQ(TextBeforeChar("key=value", '='), "key");
    EXPECT_EQ(TextBeforeChar("novalue", '='), "novalue");
    EXPECT_EQ(SanitizeIdentifier("Bus 1-A.x"), "Bus_1_A_x");
    EXPECT_EQ(SanitizeIdentifier("é1"), "_1");
    EXPECT_EQ(EncodeLineBreaks("a\r\nb"), "a<>b");
    EXPECT_EQ(EncodeLineBreaks("a\nb\rc"), "a<>b<>c");
    EXPECT_EQ(DecodeLineBreaks("a<>b"), "a\r\nb");
    EXPECT_EQ(DecodeLineBreaks("a<b>"), "a<b>");
    EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks("x\r\ny\r\n")), "x\r\ny\r\n");
}

TEST(FileNameHelpers, BaseNamesAndSuffixes) {
    EXPECT_EQ(InsertBeforeExtension("case.txt", "_old"), "case_old.txt");
    EXPECT_EQ(InsertBeforeExtension("data.csv.csv", "_2"), "data_2.csv_2.csv");
    EXPECT_EQ(InsertBeforeExtension("/a.b/noext", "_2"), "/a.b/noext");
    EXPECT_EQ(ExtractFileBaseName("/home/u/case.aux"), "case");
    EXPECT_EQ(ExtractFileBaseName("C:\\cases\\case.aux"), "case");
    EXPECT_EQ(ExtractFileBaseName("dir.d/noext"), "noext");
}

TEST(SplitTabbedLine, FieldsAndPadding) {
    std::vector<std::string> list{"stale"};
    EXPECT_EQ(SplitTabbedLine("a\t\tb", 5, list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b", "", ""}));
    EXPECT_EQ(SplitTabbedLine("", 2, list), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(SplitTabbedLine("xy\t", 0, list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"xy"}));
}

}  // namespace
}  // namespace kx
