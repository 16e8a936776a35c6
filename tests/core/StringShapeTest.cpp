// Searching, file names, shaping, quoting and standard texts of StringClass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "core/text/DateTimeText.hpp"
#include "core/text/StringClass.hpp"

namespace kx {
namespace {

using SC = StringClass;

TEST(StringSearch, FirstNextLastPrev) {
    EXPECT_EQ(SC::findFirst("b", "abcb"), 2);
    EXPECT_EQ(SC::findFirst("", "abc"), 0);
    EXPECT_EQ(SC::findFirst("x", "abc"), 0);
    EXPECT_EQ(SC::findNext("b", "abcb", 3), 4);
    EXPECT_EQ(SC::findNext("b", "abcb", 0), 2);
    EXPECT_EQ(SC::findNext("a", "abcb", 2), 0);
    EXPECT_EQ(SC::findNext("b", "abcb", 9), 0);
    // The last occurrence is found also when it ends the text.
    EXPECT_EQ(SC::findLast("b", "ab"), 2);
    EXPECT_EQ(SC::findLast("a", "ab"), 1);
    EXPECT_EQ(SC::findLast("ab", "ab"), 1);
    EXPECT_EQ(SC::findLast("", "ab"), 0);
    EXPECT_EQ(SC::findPrev("b", "abcb", 3), 2);
    EXPECT_EQ(SC::findPrev("b", "abcb", 9), 4);
    EXPECT_EQ(SC::findPrev("b", "abcb", 0), 0);
    EXPECT_EQ(SC::StrRPos("b", "ab"), 2);
    EXPECT_EQ(SC::StrRPos("\r\n", "a\r\nb\r\n"), 5);
    EXPECT_EQ(SC::StrRPos("", "abc"), 3);
    EXPECT_EQ(SC::StrRPos("z", "abc"), 0);
    EXPECT_EQ(SC::WideStrRPos(u"a", u"aba"), 3);
}

TEST(StringSearch, CountsMapsAndQuotes) {
    EXPECT_EQ(SC::countInstances("aaaa", "aa", 0, 10), 3);
    EXPECT_EQ(SC::countInstances("aaaa", "aa", 0, 2), 2);
    EXPECT_EQ(SC::countInstances("abab", "ab", 2, 4), 1);
    EXPECT_EQ(SC::countInstances("abab", "ab", 3, 2), 0);
    auto m = SC::map("a,b,,c", ",", 1, 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ListInString(), "2,4,5");
    EXPECT_FALSE(SC::map("abc", ",", 1, 10));
    EXPECT_FALSE(SC::map("a,b", ",", 3, 3));
    auto overlapping = SC::map("xaaay", "aa", 0, 4);
    ASSERT_TRUE(overlapping);
    EXPECT_EQ(overlapping->ListInString(), "2,3");
    EXPECT_TRUE(SC::withinQuoted("a \"b c\" d", 5, "\""));
    EXPECT_FALSE(SC::withinQuoted("a \"b c\" d", 9, "\""));
    EXPECT_FALSE(SC::withinQuoted("a \"b c\" d", 1, "\""));
    EXPECT_TRUE(SC::StringContains("ab1", [](char32_t c) { return c >= '0' && c <= '9'; }));
    EXPECT_FALSE(SC::StringContains("", [](char32_t) { return true; }));
}

TEST(StringSearch, ReplaceForms) {
    EXPECT_EQ(SC::replace("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(SC::replace("abc", "x", "+"), "abc");
    EXPECT_EQ(SC::replace("abcdef", 2, 4, "XY"), "aXYef");
    EXPECT_EQ(SC::replace("abcdef", 0, 0, "X"), "Xabcdef");
    EXPECT_EQ(SC::removeString("a--b--", "--"), "ab--");

    std::string s = "x<a>1</a>y<a>2</a>z<a>3</a>";
    SC::replaceRegion(s, "<a>", "</a>", "#", 1);
    EXPECT_EQ(s, "x#y#z<a>3</a>");
    s = "x<a>1</a>y<a>2</a>z<a>3</a>";
    SC::replaceRegion(s, "<a>", "</a>", "", 0);
    EXPECT_EQ(s, "xyz");
    // A replacement that forms a new region ends instead of running for ever.
    s = "[x]";
    SC::replaceRegion(s, "[", "]", "[y]", 0);
    EXPECT_EQ(s, "[y]");
}

TEST(FileNames, ValidCharactersAndFixes) {
    for (char32_t c : {U'"', U'*', U'/', U'<', U'>', U'?', U'|'})
        EXPECT_FALSE(SC::isValidFileNameChar(c, true, true));
    EXPECT_FALSE(SC::isValidFileNameChar(U':'));
    EXPECT_TRUE(SC::isValidFileNameChar(U':', false, true));
    EXPECT_FALSE(SC::isValidFileNameChar(U'.'));
    EXPECT_TRUE(SC::isValidFileNameChar(U'.', true, false));
    EXPECT_TRUE(SC::isValidFileNameChar(U'\t'));
    EXPECT_TRUE(SC::isValidInFileName(""));
    EXPECT_TRUE(SC::isValidInFileName("C:\\a\\b.txt", true, true));
    EXPECT_FALSE(SC::isValidInFileName("b.txt"));
    EXPECT_EQ(SC::makeFileNameFriendly("a:b\\c.d?é"), "a_b_c_d_é");

    EXPECT_TRUE(SC::isValidWorkSheetForExcelNameChar(U':'));
    std::string sheet = "Q1[2024]/x";
    EXPECT_FALSE(SC::isValidWorkSheetForExcelName(sheet, false));
    EXPECT_EQ(sheet, "Q1[2024]/x");
    EXPECT_TRUE(SC::isValidWorkSheetForExcelName(sheet, true));
    EXPECT_EQ(sheet, "Q1_2024__x");
}

TEST(FileNames, DirectoryWriteable) {
    EXPECT_TRUE(SC::IsDirectoryWriteable("  "));
    auto dir = std::filesystem::temp_directory_path();
    EXPECT_TRUE(SC::IsDirectoryWriteable(dir.string()));
    EXPECT_FALSE(SC::IsDirectoryWriteable((dir / "kx-no-such-folder-42").string()));
    // Nothing is left behind.
    std::size_t leftovers = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("$", 0) == 0) ++leftovers;
    EXPECT_EQ(leftovers, 0u);
}

TEST(TextShaping, CasePaddingAndPieces) {
    EXPECT_EQ(SC::applyCase("aBc-é", strUPPERCASE), "ABC-é");
    EXPECT_EQ(SC::applyCase("aBc", strLOWERCASE), "abc");
    EXPECT_EQ(SC::applyCase("aBc", strMIXEDCASE), "aBc");
    EXPECT_EQ(SC::removeBlanks(" a\u00a0b\tc "), "ab\tc");
    EXPECT_EQ(SC::padString("ab", 4), "ab  ");
    EXPECT_EQ(SC::padString("abcde", 4), "abcde");
    EXPECT_EQ(SC::prePadString("7", 3, '0'), "007");
    EXPECT_EQ(SC::padIntegerString(7, 250), "  7");
    EXPECT_EQ(SC::padIntegerString(-5, 250), "  -5");
    EXPECT_EQ(SC::padIntegerString(1234, 99), "1234");
    EXPECT_EQ(SC::padIntegerString(42, 250), " 42");
    EXPECT_EQ(SC::padIntegerString(42, 2147483647), "        42");
    EXPECT_EQ(SC::copyRest("abcdef", 3), "cdef");
    EXPECT_EQ(SC::copyRest("abc", 9), "");
    EXPECT_EQ(SC::removeAtAndAfter(" key = v // note", "//"), "key = v");
    EXPECT_EQ(SC::removeAtAndAfter(" plain ", "//"), "plain");
    EXPECT_EQ(SC::Substring("abc", -3, 2), "ab");
    EXPECT_EQ(SC::Substring("abc", 2, 99), "bc");
    EXPECT_EQ(SC::Substring("abc", 2, 0), "");

    std::string f1, f2;
    EXPECT_TRUE(SC::parseLine("  bus  data rest ", 5, f1, f2));
    EXPECT_EQ(f1, "BUS");
    EXPECT_EQ(f2, "data rest");
    EXPECT_FALSE(SC::parseLine("   ", 5, f1, f2));
    EXPECT_EQ(f1, "");
    EXPECT_EQ(f2, "");
    EXPECT_EQ(SC::ShareOrderedCharacters("abc", "acb"), 2);
    EXPECT_EQ(SC::ShareOrderedCharacters("abc", "xyz"), 0);
    EXPECT_EQ(SC::ShareOrderedCharacters("héllo", "hlo"), 3);
}

TEST(TextShaping, QuotesSymbolsAndTags) {
    EXPECT_EQ(SC::extractFromQuotes("\"abc"), "\"abc");
    EXPECT_EQ(SC::extractFromQuotes("\""), "\"");
    EXPECT_EQ(SC::extractFromQuotes("'abc'"), "abc");
    EXPECT_EQ(SC::extractFromQuotes("\"abc\""), "abc");
    EXPECT_EQ(SC::extractFromQuotes("'\"x\"'"), "\"x\"");
    EXPECT_EQ(SC::extractFromQuotes("''"), "");
    EXPECT_EQ(SC::extractFromQuotes("[x]", U'['), "[x]");
    EXPECT_EQ(SC::extractFromSymbolPair(U'[', U']', "[x]"), "x");
    EXPECT_EQ(SC::extractFromSymbolPair(U'«', U'»', "«x»"), "x");
    EXPECT_EQ(SC::encloseInTags("x", " b ", "/b"), "Bx/B");
    EXPECT_EQ(SC::encloseInTags("x", " td "), "<TD>x</TD>");
    EXPECT_EQ(SC::encloseInQuotes("x", U'"'), "\"x\"");
    EXPECT_EQ(SC::encloseInQuotes("x", U' '), "x");
    EXPECT_EQ(SC::encloseInQuotes("x", U'q'), "QxQ");
    EXPECT_EQ(SC::asTag("x", true), "<x>");
    EXPECT_EQ(SC::asTag("x", false), "</x>");
    EXPECT_EQ(SC::asTag("x", true, true), "<x>");
    EXPECT_EQ(SC::asTag("x", false, true), "x>");

    std::string extract;
    int32_t last = -7;
    EXPECT_TRUE(SC::extractFromTagPair("<a>xyz", "<a>", "</a>", last, extract));
    EXPECT_EQ(extract, "xy");
    EXPECT_EQ(last, -7);
    EXPECT_TRUE(SC::extractFromTagPair("pre<a>xy</a>post", "<a>", "</a>", last, extract));
    EXPECT_EQ(extract, "xy");
    EXPECT_EQ(last, 12);
    EXPECT_FALSE(SC::extractFromTagPair("xyz", "<a>", "</a>", last, extract));
    EXPECT_FALSE(SC::extractFromTagPair("<a>xyz", "<a>", "  ", last, extract));
    EXPECT_EQ(SC::extractFromTagPair("pre<a>xy</a>post", "<a>", "</a>"), "xy");
    EXPECT_EQ(SC::extractFromTagPair("<a>xyz", "<a>", ""), "xy");
    EXPECT_EQ(SC::extractFromTagPair("<a>xyz", "<a>", "</a>"), "");
    EXPECT_EQ(SC::extractFromTagPair("xyz", "<a>", "</a>"), "");

    EXPECT_EQ(SC::AddStringEncloserAlways("a\"b", U'"'), "\"a\"\"b\"");
    EXPECT_EQ(SC::AddStringEncloserIfContainsDelimiter("a,b", ",", U'"'), "\"a,b\"");
    EXPECT_EQ(SC::AddStringEncloserIfContainsDelimiter("ab", ",", U'"'), "ab");
}

TEST(TextShaping, EscapeRoundTrip) {
    const std::string text = "a\\b\"c\r\nd\\";
    const std::string escaped = SC::EscapeString(text);
    EXPECT_EQ(escaped, "a\\\\b\\\"c\\r\\nd\\\\");
    EXPECT_EQ(escaped.find('\n'), std::string::npos);
    EXPECT_EQ(SC::UnescapeString(escaped), text);
    EXPECT_EQ(SC::UnescapeString("x\\qy\\"), "xqy");
}

TEST(TextShaping, SubstitutionPatterns) {
    std::string format;
    std::vector<std::string> fields{"untouched"};
    SC::ProcessSubstitutionString("Bus %Name% at %kV% (%Name%)", format, fields, false);
    EXPECT_EQ(format, "Bus %0:s at %1:s (%0:s)");
    EXPECT_EQ(fields, (std::vector<std::string>{"Name", "kV"}));
    SC::ProcessSubstitutionString("Bus %Name% at %kV% (%Name%)", format, fields, true);
    EXPECT_EQ(format, "Bus x0 at x1 (x0)");
    fields = {"untouched"};
    SC::ProcessSubstitutionString("100%% sure %open", format, fields, false);
    EXPECT_EQ(format, "100% sure ");
    EXPECT_EQ(fields, (std::vector<std::string>{"untouched"}));
}

TEST(StandardTexts, DatesNamesMessagesAndCircuits) {
    EXPECT_EQ(SC::sortableDateTimeString(2024, 3, 7, 9, 5, 0, "_"), "20240307_090500");
    EXPECT_EQ(SC::sortableDateTimeString(99, 12, 31, 23, 59, 100, "T"), "991231T2359100");
    EXPECT_EQ(SC::sortableDateTimeString(EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 1, 999), "-"),
              "20240307-090501");

    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        std::string r = SC::randomString(20);
        ASSERT_EQ(r.size(), 20u);
        for (char c : r) {
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << r;
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 36u);
    EXPECT_EQ(SC::randomString(0), "");

    EXPECT_EQ(SC::GetShellExecuteErrStr(2), "The specified file was not found.");
    EXPECT_EQ(SC::GetShellExecuteErrStr(30),
              "The DDE transaction could not be completed because other DDE transactions were "
              "being processed.");
    EXPECT_EQ(SC::GetShellExecuteErrStr(4), "An unknown error occurred.");

    struct Case {
        const char* id;
        int32_t width;
        const char* next;
    };
    const Case cases[] = {
        {"1", 2, " 2"}, {"9", 2, " A"}, {"z", 2, "11"},  {"1Z", 2, "21"}, {"", 3, "  1"},
        {"AB", 1, "B"}, {"0", 1, "1"},  {"ZZ", 2, "11"}, {":", 1, "A"},   {" y ", 2, " Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SC::GoToNextCircuitID(c.id, c.width), c.next) << c.id;
}

TEST(DecimalFormat, HoldsDigitsAndDecimals) {
    TDecimalFormat f(8, 2);
    EXPECT_EQ(f.format(3.14159f), "    3.14");
    f.setROD(1);
    EXPECT_EQ(f.format(2.25f, true), "     2.3");
    TDecimalFormat g;
    g.Assign(&f);
    EXPECT_EQ(g.getDigits(), 8);
    EXPECT_EQ(g.getROD(), 1);
    g.Assign(nullptr);
    EXPECT_EQ(g.getDigits(), 8);
}

}  // namespace
}  // namespace kx
