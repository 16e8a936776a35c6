// Tokenizers and string-list helpers of StringClass.
#include <gtest/gtest.h>

#include "core/text/StringClass.hpp"
#include "core/text/StringCompare.hpp"

namespace kx {
namespace {

using SL = StringList;

struct TokenCase {
    const char* text;
    const char* delimiters;
    char32_t unifier;
    const char* comment;
    std::optional<SL> expected;
};

TEST(Tokenize, FreeFormatFields) {
    const TokenCase cases[] = {
        {"a , , b", " ,", 0, "", SL{"a", "", "b"}},
        {"a,,b", ",", 0, "", SL{"a", "", "b"}},
        {"a, b", ",", 0, "", SL{"a", " b"}},
        {"a,", ",", 0, "", SL{"a", ""}},
        {",a", ",", 0, "", SL{"", "a"}},
        {"", ",", 0, "", std::nullopt},
        {"  1   2  3  ", " ", 0, "", SL{"1", "2", "3"}},
        {"1 ,2", " ,", 0, "", SL{"1", "2"}},
        {"1\t2", " ", 0, "", SL{"1", "2"}},
        {"1\t2", "\t", 0, "", SL{"1", "2"}},
        {"x/", ",", 0, "", std::nullopt},
        {"a,x/", ",", 0, "", SL{"a"}},
        {"a \"b c\" d", " ", U'"', "", SL{"a", "\"b c\"", "d"}},
        {"a \"b c\"", " ", U'"', "", SL{"a", "\"b c\""}},
        {"a \"b,c", ",", U'"', "", SL{"a \"b,c"}},
        {"a \"", " ", U'"', "", SL{"a"}},
        {"1 2 / text", " ", 0, "/", SL{"1", "2"}},
        {"1 2 // text", " ", 0, "//", SL{"1", "2"}},
        {"'a/b' 2 / c", " ", U'\'', "/", SL{"'a/b'", "2"}},
        {"é;ü", ";", 0, "", SL{"é", "ü"}},
        {"a·b", "·", 0, "", SL{"a", "b"}},
    };
    for (const auto& c : cases) {
        bool found = false;
        auto got = StringClass::tokenize(c.text, c.delimiters, c.unifier, c.comment, false, found);
        EXPECT_EQ(got, c.expected) << "'" << c.text << "' with '" << c.delimiters << "'";
    }
}

TEST(Tokenize, CommentMarker) {
    bool found = false;
    auto plain = StringClass::tokenize("1 2 / text", " ", U'\0', "/", false, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(plain, (SL{"1", "2"}));
    auto kept = StringClass::tokenize("1 2 / text", " ", U'\0', "/", true, found);
    EXPECT_EQ(kept, (SL{"1", "2", "/ text"}));
    auto none = StringClass::tokenize("1 2", " ", U'\0', "/", true, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(none, (SL{"1", "2"}));
    // A marker inside quotes is text.
    auto quoted = StringClass::tokenize("\"a / b\" c", " ", U'"', "/", false, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(quoted, (SL{"\"a / b\"", "c"}));
}

TEST(Tokenize, ShortFormsAndFixedColumns) {
    EXPECT_EQ(StringClass::tokenize("a;b", ';'), (SL{"a", "b"}));
    EXPECT_EQ(StringClass::tokenize("a b,c", " ,"), (SL{"a", "b", "c"}));
    EXPECT_EQ(StringClass::tokenize("'x y' z", " ", U'\''), (SL{"'x y'", "z"}));
    EXPECT_EQ(StringClass::tokenize("\"a,b\",c", ',', '"'), (SL{"\"a,b\"", "c"}));
    EXPECT_EQ(StringClass::tokenize("  12ABC  x", std::vector<int32_t>{1, 5, 8}),
              (SL{"  12", "ABC", "  x"}));
    EXPECT_EQ(StringClass::tokenize("abc", std::vector<int32_t>{2, 10}), (SL{"bc", ""}));
    EXPECT_EQ(StringClass::tokenize("abc", std::vector<int32_t>{}), std::nullopt);
    EXPECT_EQ(StringClass::ConvertFromDelimAtoDelimB("a b  c", " ", ";", 0, "", false), "a;b;c");
    EXPECT_EQ(StringClass::ConvertFromDelimAtoDelimB("", " ", ";", 0, "", false), "");
}

TEST(TokenCountOnly, CountsLikeTheScan) {
    struct Case {
        const char* text;
        bool stopAt2;
        const char* delims;
        const char* unifiers;
        const char* comment;
        bool keep;
        int32_t count;
    };
    const Case cases[] = {
        {"a b c", false, " ", "", "", false, 3},
        {"a b c", true, " ", "", "", false, 2},
        {"a,,b,", false, ",", "", "", false, 4},
        {"'a b' \"c d\" e", false, " ", "'\"", "", false, 3},
        {"1 2 / x", false, " ", "", "/", false, 2},
        {"1 2 / x", false, " ", "", "/", true, 3},
        {"x/", false, ",", "", "", false, 1},
        {"", false, " ", "", "", false, 0},
        {"   ", false, " ", "", "", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            StringClass::TokenCountOnly(c.text, c.stopAt2, c.delims, c.unifiers, c.comment, c.keep),
            c.count)
            << c.text;
}

TEST(ParseString, CommaAndQuoteFilters) {
    auto parse = [](const char* text, StringClass::TParseOptions options,
                    const char* comment = "") {
        return StringClass::ParseString(text, StringClass::IsComma, StringClass::IsQuote, comment,
                                        options);
    };
    EXPECT_EQ(parse(",,a", 0), (SL{"", "a"}));
    EXPECT_EQ(parse("a,", 0), (SL{"a", ""}));
    EXPECT_EQ(parse(",a", 0), (SL{"a"}));
    EXPECT_EQ(parse("a,,b", 0), (SL{"a", "", "b"}));
    EXPECT_EQ(parse("a,,b", StringClass::poTreatConsecutiveDelimsAsOne), (SL{"a", "b"}));
    EXPECT_EQ(parse("a,", StringClass::poTreatConsecutiveDelimsAsOne), (SL{"a"}));
    EXPECT_EQ(parse("\"say \"\"hi\"\"\",x", 0), (SL{"say \"hi\"", "x"}));
    EXPECT_EQ(parse("\"say \"\"hi\"\"\",x", StringClass::poKeepQuotes),
              (SL{"\"say \"\"hi\"\"\"", "x"}));
    EXPECT_EQ(parse("\"\",b", 0), (SL{"", "b"}));
    EXPECT_EQ(parse("ab\"cd\"ef", 0), (SL{"ab", "cd", "ef"}));
    EXPECT_EQ(parse("\"open", 0), (SL{"open"}));
    EXPECT_EQ(parse("", 0), std::nullopt);
    EXPECT_EQ(parse(" a , b ", StringClass::poIgnoreWhiteSpace), (SL{"a", "b"}));
    EXPECT_EQ(parse(" a , b ", 0), (SL{" a ", " b "}));
    EXPECT_EQ(parse(" \" a \" ,b", StringClass::poIgnoreWhiteSpace), (SL{" a ", "b"}));
    EXPECT_EQ(parse("a,b//c,d", 0, "//"), (SL{"a", "b"}));
    EXPECT_EQ(parse("a,b//c,d", StringClass::poKeepComment, "//"), (SL{"a", "b", "//c,d"}));
    EXPECT_EQ(parse("a,\"b//c\"", 0, "//"), (SL{"a", "b//c"}));
    EXPECT_EQ(parse(std::string("a,b\0c", 5).c_str(), 0), (SL{"a", "b"}));
    // Unicode white space counts as white space.
    EXPECT_EQ(parse("\u3000a\u2003,b", StringClass::poIgnoreWhiteSpace), (SL{"a", "b"}));
}

TEST(SplitStrings, FieldsQuotesAndLimits) {
    const std::u32string white = U" \t", comma = U",", quotes = U"\"";
    auto split = [&](std::string_view s, StringClass::TSplitStringsOptions o = 0, int32_t start = 0,
                     int32_t end = 0) {
        return StringClass::SplitStrings(s, white, comma, quotes, o, start, end);
    };
    EXPECT_EQ(split("a,,b"), (SL{"a", "", "b"}));
    EXPECT_EQ(split(",a"), (SL{"", "a"}));
    EXPECT_EQ(split("a,"), (SL{"a"}));
    EXPECT_EQ(split("  a   b ,c"), (SL{"a", "b", "c"}));
    EXPECT_EQ(split("\"x y\",z"), (SL{"x y", "z"}));
    EXPECT_EQ(split("\"x \"\"q\"\" y\",z"), (SL{"x \"q\" y", "z"}));
    EXPECT_EQ(split("\"x \"\"q\"\" y\",z", StringClass::ssoKeepQuotes),
              (SL{"\"x \"\"q\"\" y\"", "z"}));
    EXPECT_EQ(split("\"open ended"), (SL{"open ended"}));
    EXPECT_EQ(split("hello world", 0, 1, 4), (SL{"hel"}));
    EXPECT_EQ(split("hello world", 0, 7, 0), (SL{"world"}));
    EXPECT_EQ(split(""), (SL{}));
    const auto& ws = AllWhiteSpaceChars();
    EXPECT_EQ(StringClass::SplitStrings("a\u00a0b\u3000c", ws, U"", U"", 0, 0, 0),
              (SL{"a", "b", "c"}));
}

TEST(FastExtractStrings, QuotesGroupItems) {
    SL items;
    auto seps = StringClass::charSet(U",");
    auto white = StringClass::charSet(U" ");
    EXPECT_EQ(StringClass::FastExtractStrings(seps, white, "a, b c,\"d,e\",'f,g'", &items), 4);
    EXPECT_EQ(items, (SL{"a", "b c", "\"d,e\"", "'f,g'"}));
    items.clear();
    EXPECT_EQ(StringClass::ExtractStringsNoSingleQuote(seps, white, "it's,\"a\"\"b\",,x", &items),
              3);
    EXPECT_EQ(items, (SL{"it's", "\"a\"\"b\"", "x"}));
    items.clear();
    EXPECT_EQ(StringClass::FastExtractStrings(seps, white, "line1\r\nline2", &items), 2);
    EXPECT_EQ(items, (SL{"line1", "line2"}));
    EXPECT_EQ(StringClass::FastExtractStrings(seps, white, "", &items), 0);
    EXPECT_EQ(StringClass::FastExtractStrings(seps, white, "a", nullptr), 0);
}

TEST(StringLists, CleanUps) {
    EXPECT_TRUE(StringClass::LineIsComment("   ", "//"));
    EXPECT_TRUE(StringClass::LineIsComment("  // note", "//"));
    EXPECT_FALSE(StringClass::LineIsComment("x // note", "//"));
    EXPECT_TRUE(StringClass::LineIsComment("anything", ""));

    SL list{"'a'", "\"b\"", "\"c", "'"};
    StringClass::stripQuotes(list);
    EXPECT_EQ(list, (SL{"a", "b", "\"c", "'"}));

    list = {"  \"a \"\"b\"\" c\" tail ", " \"open ", " plain "};
    StringClass::TrimAndStripQuotes(list);
    EXPECT_EQ(list, (SL{"a \"b\" c", "\"open", "plain"}));

    list = {"'it''s'", "x''y"};
    StringClass::ListStringRemoveDoubleEncloserNoDelete(list, U'\'');
    EXPECT_EQ(list, (SL{"it's", "x'y"}));

    list = {" 'a''b' ", "   ", "c", ""};
    StringClass::ListStringRemoveDoubleEncloser(list, U'\'');
    EXPECT_EQ(list, (SL{"a'b", "c"}));
    list = {"\"a\\\"b\""};
    StringClass::ListStringRemoveDoubleEncloser(list, U'"', "\\\"");
    EXPECT_EQ(list, (SL{"a\"b"}));

    std::optional<SL> master, drop = SL{"x", "y"};
    StringClass::MergeTwoLists(master, drop);
    EXPECT_EQ(master, (SL{"x", "y"}));
    EXPECT_FALSE(drop.has_value());
    drop = SL{"z"};
    StringClass::MergeTwoLists(master, drop);
    EXPECT_EQ(master, (SL{"x", "y", "z"}));
    StringClass::MergeTwoLists(master, drop);
    EXPECT_EQ(master->size(), 3u);
}

}  // namespace
}  // namespace kx
