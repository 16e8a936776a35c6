#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/base/AuxLineReader.hpp"
#include "objects/auxfile/ScriptStatement.hpp"

namespace kx {
namespace {

struct Parsed {
    bool ok = false;
    std::string error;
    std::vector<std::string> keywords;
    std::vector<std::vector<std::string>> arguments;
    std::vector<std::string> commands;
    std::string rest;  // buffer after the block end
};

// Parses `first` as the text after a SCRIPT block's "{" and `more` as the
// lines that follow it in the file.
Parsed parse(const std::string& first, const std::string& more = "", bool allowRead = true) {
    TAuxTextLineReader src(more);
    TScriptStatementList list;
    Parsed p;
    p.rest = first;
    p.ok = ReadScriptStatements(p.rest, list, allowRead, &src, p.error);
    for (auto& st : list) {
        p.keywords.push_back(st->keyword);
        p.arguments.push_back(st->arguments);
        p.commands.push_back(st->Command);
    }
    return p;
}

using Args = std::vector<std::string>;

TEST(ScriptStatementTest, KeywordAndArgumentForms) {
    struct Case {
        const char* first;
        const char* more;
        const char* keyword;
        Args args;
    };
    const Case cases[] = {
        {"Foo; }", "", "Foo", {}},
        {"Foo(); }", "", "Foo", {""}},
        {"Foo ; }", "", "Foo", {}},
        {"Foo", ";\n}", "Foo", {}},
        {R"(LoadData("C:\a,b.aux", bare); })", "", "LoadData", {R"("C:\a,b.aux")", " bare"}},
        {R"(Say("x ""y"" z"); })", "", "Say", {R"("x ""y"" z")"}},
        {R"(SetData(Gen, [GenNumber, "a,b", GenMW:1], [1,2,3]); })",
         "",
         "SetData",
         {"Gen", R"( [GenNumber, "a,b", GenMW:1])", " [1,2,3]"}},
        {"Foo(two words); }", "", "Foo", {"two words"}},
        {R"(Foo("a // b"); // comment)", "}", "Foo", {R"("a // b")"}},
        {R"(Foo("abc)", "def\");\n}", "Foo", {"\"abc def\""}},
        {"Foo(a,", "// note\n\n b); }", "Foo", {"a", " b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Parsed p = parse(c.first, c.more);
        ASSERT_TRUE(p.ok) << p.error;
        ASSERT_EQ(p.keywords.size(), 1u);
        EXPECT_EQ(p.keywords[0], c.keyword);
        EXPECT_EQ(p.arguments[0], c.args);
    }
}

TEST(ScriptStatementTest, SeveralStatementsOnOneLineAndBlankOrCommentLines) {
    Parsed p = parse("A; B(1);  C(x, \"y\"); }");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.keywords, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(p.commands[1], "B(1);  C(x, \"y\"); }");
    EXPECT_EQ(p.commands[2], "C(x, \"y\"); }");
    EXPECT_EQ(p.rest, " }");

    Parsed q = parse("", "// first\n\n   A;   // trailing\n\n// between\nB;\n}\nafter");
    ASSERT_TRUE(q.ok) << q.error;
    EXPECT_EQ(q.keywords, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(q.commands[0], "A;   // trailing");
}

TEST(ScriptStatementTest, ErrorsCarryTheirTexts) {
    struct Case {
        const char* first;
        const char* more;
        bool allowRead;
        std::string error;
    };
    const Case cases[] = {
        {R"(Foo("q" word); })", "", true, scripttext::delimiterOrEnd('w')},
        {"Foo bar; }", "", true, scripttext::parenthesisOrSemicolon('b')},
        {"$Foo; }", "", true, scripttext::identifierExpected('$')},
        {"Foo(", "a);\n}", true, scripttext::expectingCharacter(';', 'a')},
        {"Foo(a, b", "", false, scripttext::endOfArguments()},
        {"Foo", "", false, scripttext::noStatement()},
        {"", "", true, scripttext::noStatementNoEnd()},
        {R"(Foo("open)", "still open", true, scripttext::unterminatedString()},
        {"Foo(a*b); }", "", true, scripttext::invalidCharacter('*')},
        {"Foo([\"a\" b]); }", "", true, scripttext::delimiterExpected('b')},
        {"Foo(a)", "", true, scripttext::endOfFileBeforeCharacter(';')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Parsed p = parse(c.first, c.more, c.allowRead);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error, c.error);
    }
    EXPECT_EQ(scripttext::invalidCharacter('*'),
              "Error: invalid identifier character found: \"*\".");
    EXPECT_EQ(scripttext::expectingCharacter('(', 'x'),
              "Error: \"(\" was expected but \"x\" was found.");
}

TEST(ScriptStatementTest, TextWithoutReadingMustHoldWholeBlock) {
    Parsed p =
        parse("SaveData(\"out.aux\", AUXDEF, Gen, [GenNumber], []); StopAuxFile;}", "", false);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.keywords, (std::vector<std::string>{"SaveData", "StopAuxFile"}));
    EXPECT_EQ(p.arguments[0].size(), 5u);
}

}  // namespace
}  // namespace kx
