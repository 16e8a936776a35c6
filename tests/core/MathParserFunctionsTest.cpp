// Operators and built-in functions of the expression language: the whole
// registered table, a representative value of every function, the edge
// behaviour of the operators, and the random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <tuple>

#include "MathParserTestSupport.hpp"
#include "core/text/DateTimeText.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/expr/MathParserFunctions.hpp"

namespace kx {
namespace {

using expr_test::checkValues;
using expr_test::eval;
using expr_test::sameValue;

constexpr TTypeMask I = kTypeInteger;
constexpr TTypeMask F = kTypeFloat;
constexpr TTypeMask T = kTypeString;
constexpr TTypeMask V = kTypeNone;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Signature = std::tuple<std::string, TParameterList, TTypeMask>;

TEST(MathParserFunctionTable, HoldsExactlyTheOperatorsAndBuiltIns) {
    const std::set<Signature> expected{
        {"__NOP", {I}, I},
        {"__NOP", {F}, F},
        {"__NOP", {T}, T},
        {"__NEGATE", {I}, I},
        {"__NEGATE", {F}, F},
        {"__ADD", {I, I}, I},
        {"__ADD", {F, F}, F},
        {"__ADD", {T, T}, T},
        {"__SUBTRACT", {I, I}, I},
        {"__SUBTRACT", {F, F}, F},
        {"__MULTIPLY", {I, I}, I},
        {"__MULTIPLY", {F, F}, F},
        {"__DIVIDE", {F, F}, F},
        {"__GREATERTHAN", {I, I}, I},
        {"__GREATERTHAN", {F, F}, I},
        {"__GREATERTHAN", {T, T}, I},
        {"__LESSTHAN", {I, I}, I},
        {"__LESSTHAN", {F, F}, I},
        {"__LESSTHAN", {T, T}, I},
        {"__GREATERTHANEQUAL", {I, I}, I},
        {"__GREATERTHANEQUAL", {F, F}, I},
        {"__GREATERTHANEQUAL", {T, T}, I},
        {"__LESSTHANEQUAL", {I, I}, I},
        {"__LESSTHANEQUAL", {F, F}, I},
        {"__LESSTHANEQUAL", {T, T}, I},
        {"__NOTEQUAL", {I, I}, I},
        {"__NOTEQUAL", {F, F}, I},
        {"__NOTEQUAL", {T, T}, I},
        {"__EQUAL", {I, I}, I},
        {"__EQUAL", {F, F}, I},
        {"__EQUAL", {T, T}, I},
        {"__BITWISEAND", {I, I}, I},
        {"__BITWISEOR", {I, I}, I},
        {"__BITWISEXOR", {I, I}, I},
        {"__BITWISECOMPLEMENT", {I}, I},
        {"__LOGICALAND", {I, I}, I},
        {"__LOGICALOR", {I, I}, I},
        {"__LOGICALXOR", {I, I}, I},
        {"__LOGICALCOMPLEMENT", {I}, I},
        {"__SHIFTLEFT", {I, I}, I},
        {"__SHIFTRIGHT", {I, I}, I},
        {"__MOD", {I, I}, I},
        {"__POW", {F, I}, F},
        {"__POW", {F, F}, F},
        {"__FACTORIAL", {I}, I},
        {"__INTDIV", {I, I}, I},
        {"SIN", {F}, F},
        {"COS", {F}, F},
        {"TAN", {F}, F},
        {"ATAN", {F}, F},
        {"ATN", {F}, F},
        {"ASIN", {F}, F},
        {"ACOS", {F}, F},
        {"SEC", {F}, F},
        {"CSC", {F}, F},
        {"COT", {F}, F},
        {"SINH", {F}, F},
        {"COSH", {F}, F},
        {"TANH", {F}, F},
        {"COTH", {F}, F},
        {"SECH", {F}, F},
        {"CSCH", {F}, F},
        {"ASINH", {F}, F},
        {"ACOSH", {F}, F},
        {"ATANH", {F}, F},
        {"ACOTH", {F}, F},
        {"ASECH", {F}, F},
        {"ACSCH", {F}, F},
        {"EXP", {F}, F},
        {"EXP2", {F}, F},
        {"EXP10", {F}, F},
        {"LN", {F}, F},
        {"LOG", {F}, F},
        {"LOG2", {F}, F},
        {"LOG10", {F}, F},
        {"SQRT", {F}, F},
        {"SQR", {F}, F},
        {"ABS", {I}, I},
        {"ABS", {F}, F},
        {"INT", {F}, F},
        {"FRAC", {F}, F},
        {"CEIL", {F}, I},
        {"SGN", {F}, F},
        {"SIGN", {F}, F},
        {"RAND", {}, F},
        {"RAND", {F}, F},
        {"RAND", {I, I}, I},
        {"IIF", {I, I, I}, I},
        {"IIF", {I, F, F}, F},
        {"IIF", {I, T, T}, T},
        {"MIN", {I, V}, I},
        {"MIN", {F, V}, F},
        {"MAX", {I, V}, I},
        {"MAX", {F, V}, F},
        {"AVERAGE", {F, V}, F},
        {"INTEGER", {F}, I},
        {"LONG", {F}, I},
        {"FLOAT", {I}, F},
        {"SINGLE", {I}, F},
        {"DOUBLE", {I}, F},
        {"EXTENDED", {I}, F},
        {"STRING", {T}, T},
        {"ASC", {T}, I},
        {"ASC", {T, I}, I},
        {"CHR", {I}, T},
        {"BASECONVERT", {T, I}, I},
        {"STR", {F, I, I}, T},
        {"LEFT", {T, I}, T},
        {"RIGHT", {T, I}, T},
        {"MID", {T, I, I}, T},
        {"ISTRUE", {T}, I},
        {"TRIM", {T}, T},
        {"LTRIM", {T}, T},
        {"RTRIM", {T}, T},
        {"FIND", {T, T, I}, I},
        {"FIND", {T, T}, I},
        {"SEARCH", {T, T, I}, I},
        {"SEARCH", {T, T}, I},
        {"UPPER", {T}, T},
        {"LOWER", {T}, T},
        {"TEXT", {F, T}, T},
        {"DATEVALUE", {T}, F},
        {"TIMEVALUE", {T}, F},
        {"DATETIMEVALUE", {T}, F},
    };
    std::set<Signature> registered;
    std::set<std::string> names;
    for (const TFunctionDefinitionRef& def : RegisteredFunctions()) {
        if (def->Name.rfind("TEST_", 0) == 0) continue;  // added by other tests
        registered.emplace(def->Name, def->Parameters, def->ReturnType);
        names.insert(def->Name);
        EXPECT_EQ(def->VarArgs, !def->Parameters.empty() && def->Parameters.back() == V)
            << def->Name;
        EXPECT_TRUE(static_cast<bool>(def->Func)) << def->Name;
    }
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(registered.size(), 124u);
    EXPECT_EQ(names.size(), 94u);
    // Every named operation of the operation table reaches a registered name.
    std::vector<TParameterList> candidates;
    for (const TOperationInfo& info : OperationTable) {
        if (!info.FunctionName) continue;
        FindFunction(info.FunctionName, {}, candidates);
        EXPECT_FALSE(candidates.empty()) << info.FunctionName;
    }
}

TEST(MathParserOperators, EdgeBehaviour) {
    checkValues({
        {"2147483647 + 1", int32_t{-2147483647 - 1}},
        {"-(-2147483647 - 1)", int32_t{-2147483647 - 1}},
        {"65536 * 65536", int32_t{0}},
        {"3 - 5", int32_t{-2}},
        {"7 / 2", 3.5},
        {"7 \\ 2", int32_t{3}},
        {"-7 \\ 2", int32_t{-3}},
        {"-7 mod 2", int32_t{-1}},
        {"7 mod -2", int32_t{1}},
        {"1.0 / 0.0", kInf},
        {"-1.0 / 0.0", -kInf},
        {"0.0 / 0.0", kNaN},
        {"(0.0 / 0.0) == (0.0 / 0.0)", int32_t{0}},
        {"(0.0 / 0.0) <> (0.0 / 0.0)", int32_t{1}},
        {"(0.0 / 0.0) < 1.0", int32_t{0}},
        {"-1.0 * 0.0 == 0.0", int32_t{1}},
        {"1 shl 31", int32_t{-2147483647 - 1}},
        {"1 shl 32", int32_t{1}},
        {"1 shl -1", int32_t{-2147483647 - 1}},
        {"-1 shr 28", int32_t{15}},
        {"-8 shr 0", int32_t{-8}},
        {"5 and 2", int32_t{1}},
        {"5 bitand 2", int32_t{0}},
        {"5 bitor 2", int32_t{7}},
        {"5 bitxor 1", int32_t{4}},
        {"not 7", int32_t{0}},
        {"not 0", int32_t{1}},
        {"bitnot 0", int32_t{-1}},
        {"3 xor 0", int32_t{1}},
        {"3 xor 4", int32_t{0}},
        {"0 or -2", int32_t{1}},
        {"'abc' < 'abd'", int32_t{1}},
        {"'ab' < 'abc'", int32_t{1}},
        {"'B' < 'a'", int32_t{1}},
        {"'a' == 'A'", int32_t{0}},
        {"'a' >= 'a'", int32_t{1}},
        {"'b' <= 'a'", int32_t{0}},
        {"'ab' + 'cd'", std::string("abcd")},
        // Strings order by UTF-16 units: a character beyond U+FFFF (a
        // surrogate pair) sorts before U+FFDC.
        {"'\xF0\x9F\x98\x80' < CHR(65500)", int32_t{1}},
        {"0!", int32_t{1}},
        {"1!", int32_t{1}},
        {"12!", int32_t{479001600}},
        {"2^3^2", 64.0},
        {"2 ^ 10", 1024.0},
        {"2 ^ -1", 0.5},
        {"0 ^ 0", 1.0},
        {"0.0 ^ -1", kInf},
        {"(-8.0) ^ 2.0", 64.0},
        {"(-2.0) ^ 3", -8.0},
        {"4.0 ^ 0.5", 2.0},
        {"1 + 2.5", 3.5},
        {"-(0.0)", 0.0},
        {"-2^2", -4.0},
        {"+'s'", std::string("s")},
        {"(3)", int32_t{3}},
    });
}

TEST(MathParserFunctions, NumericFunctionValues) {
    const double pi = 3.14159265358979323846;
    checkValues({
        {"SIN(0)", 0.0},
        {"SIN(ASIN(1))", 1.0},
        {"COS(0)", 1.0},
        {"TAN(0)", 0.0},
        {"ATAN(1)", pi / 4},
        {"ATN(1)", pi / 4},
        {"ASIN(1)", pi / 2},
        {"ACOS(1)", 0.0},
        {"ASIN(2)", kNaN},
        {"SEC(0)", 1.0},
        {"CSC(0)", kInf},
        {"COT(0)", kInf},
        {"SINH(1e-13)", 0.0},
        {"SINH(1)", 1.1752011936438014},
        {"COSH(1e-13)", 1.0},
        {"COSH(1)", 1.5430806348152437},
        {"TANH(0.5)", 0.46211715726000974},
        {"COTH(1)", 1.3130352854993312},
        {"SECH(0)", 1.0},
        {"CSCH(0)", kInf},
        {"ASINH(1)", 0.88137358701954305},
        {"ACOSH(1)", 0.0},
        {"ACOSH(2)", 1.3169578969248166},
        {"ACOSH(0.5)", kNaN},
        {"ATANH(1)", kInf},
        {"ATANH(-1)", -kInf},
        {"ATANH(0.5)", 0.54930614433405489},
        {"ACOTH(2)", 0.54930614433405489},
        {"ACOTH(-1)", -kInf},
        {"ASECH(0)", kInf},
        {"ASECH(1)", 0.0},
        {"ASECH(0.5)", 1.3169578969248166},
        {"ACSCH(0)", kInf},
        {"ACSCH(1)", 0.88137358701954305},
        {"ACSCH(-1)", -0.88137358701954305},
        {"EXP(0)", 1.0},
        {"EXP(1000)", kInf},
        {"EXP2(3)", 8.0},
        {"EXP2(0.5)", 1.4142135623730951},
        {"EXP10(3)", 1000.0},
        {"LN(1)", 0.0},
        {"LN(0)", -kInf},
        {"LN(-1)", kNaN},
        {"LOG(EXP(2))", 2.0},
        {"LOG2(8)", 3.0},
        {"LOG10(1000)", 3.0},
        {"SQRT(9)", 3.0},
        {"SQR(9)", 3.0},
        {"SQRT(-1)", kNaN},
        {"ABS(-5)", int32_t{5}},
        {"ABS(-2.5)", 2.5},
        {"ABS(-2147483647 - 1)", int32_t{-2147483647 - 1}},
        {"ABS(-1.0 * 0.0)", 0.0},
        {"INT(-2.5)", -2.0},
        {"FRAC(-2.5)", -0.5},
        {"CEIL(-2.5)", int32_t{-2}},
        {"CEIL(2.0)", int32_t{2}},
        {"CEIL(2.1)", int32_t{3}},
        {"CEIL(2.1) * 2", int32_t{6}},
        {"SGN(-1.0 * 0.0)", 0.0},
        {"SGN(2.5)", 1.0},
        {"SIGN(-5)", -1.0},
        {"SIGN(-1.0 / 0.0)", -1.0},
        {"IIF(0, 1, 2)", int32_t{2}},
        {"IIF(-3, 'a', 'b')", std::string("a")},
        {"IIF(2 > 1, 1.5, 2)", 1.5},
        {"MIN(3, 1, 2)", int32_t{1}},
        {"MAX(1.5, 2, 0.5)", 2.0},
        {"MIN(3, 2.5)", int32_t{2}},
        {"MAX(1, 5, 3)", int32_t{5}},
        {"MIN(1.0, 0.0 / 0.0)", 1.0},
        {"AVERAGE(1, 2)", 1.5},
        {"AVERAGE(1, 2, 6)", 3.0},
        {"INTEGER(2.7) + 0.5", 3.2},
        {"INTEGER(2.7) + 1", int32_t{3}},
        {"INTEGER(-2.7)", int32_t{-2}},
        {"INTEGER(2.7) == 2", int32_t{1}},
        {"LONG(9.9)", int32_t{9}},
        {"FLOAT(7) / 2", 3.5},
        {"SINGLE(16777217)", 16777217.0},
        {"DOUBLE(2)", 2.0},
        {"EXTENDED(2)", 2.0},
        {"STRING('a')", std::string("a")},
    });
}

TEST(MathParserFunctions, StringFunctionValues) {
    const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
    checkValues({
        {"ASC('')", int32_t{0}},
        {"ASC('A')", int32_t{65}},
        {"ASC('AB', 2)", int32_t{66}},
        {"ASC('AB', 3)", int32_t{0}},
        {"ASC('AB', 0)", int32_t{0}},
        {"ASC('\xC3\xA9')", int32_t{233}},
        {"ASC('\xF0\x9F\x98\x80', 2)", int32_t{0xDE00}},
        {"CHR(65)", std::string("A")},
        {"CHR(65601)", std::string("A")},
        {"CHR(233)", std::string("\xC3\xA9")},
        {"BASECONVERT('FF', 16)", int32_t{255}},
        {"BASECONVERT('ff', 16)", int32_t{255}},
        {"BASECONVERT('-101', 2)", int32_t{-5}},
        {"BASECONVERT('+z', 36)", int32_t{35}},
        {"BASECONVERT('xyz-12', 10)", int32_t{-12}},
        {"BASECONVERT('', 10)", int32_t{0}},
        {"STR(3.14159, 8, 2)", std::string("    3.14")},
        {"STR(3.14159, -8, 2)", std::string("3.14    ")},
        {"STR(2.5, 0, 0)", std::string("3")},
        {"STR(-2.5, 0, 0)", std::string("-3")},
        {"STR(1.5, 0, -3)", std::string("1.5")},
        {"STR(2, 0, -3)", std::string("2")},
        {"STR(-0.5, 0, 2)", std::string("-0.50")},
        {"STR(-0.001, 0, 2)", std::string("0.00")},
        {"STR(1234.5, 2, 1)", std::string("1234.5")},
        {"STR(0.125, 0, 2)", std::string("0.13")},
        {"STR(9.995, 0, 2)", std::string("10.00")},
        {"STR(0.6, 0, 0)", std::string("1")},
        {"STR(1e20, 0, 0)", std::string("100000000000000000000")},
        {"STR(1, 0, 207)", "1." + std::string(207, '0')},
        {"LEFT('abc', 5)", std::string("abc")},
        {"LEFT('abc', 0)", std::string("")},
        {"LEFT('\xC3\xA4"
         "bc', 1)",
         std::string("\xC3\xA4")},
        {"RIGHT('abc', 2)", std::string("bc")},
        {"RIGHT('abc', -1)", std::string("")},
        {"MID('abcdef', 0, 2)", std::string("ab")},
        {"MID('abcdef', 5, 10)", std::string("ef")},
        {"MID('abc', 4, 1)", std::string("")},
        {"MID('abc', 2, -1)", std::string("")},
        {"MID('a\xF0\x9F\x98\x80"
         "b', 2, 2)",
         grin},
        {"ISTRUE(' yes ')", int32_t{1}},
        {"ISTRUE('Connected')", int32_t{1}},
        {"ISTRUE('t')", int32_t{1}},
        {"ISTRUE('on')", int32_t{0}},
        {"ISTRUE('1.0')", int32_t{0}},
        {"ISTRUE('')", int32_t{0}},
        {"TRIM(' a b ')", std::string("a b")},
        {"TRIM(CHR(9) + 'a' + CHR(10))", std::string("a")},
        {"TRIM(CHR(160) + 'a')", std::string("\xC2\xA0"
                                             "a")},
        {"LTRIM(' a ')", std::string("a ")},
        {"RTRIM(' a ')", std::string(" a")},
        {"FIND('b', 'abcb')", int32_t{2}},
        {"FIND('b', 'abcb', 3)", int32_t{4}},
        {"FIND('B', 'abc')", int32_t{0}},
        {"FIND('b', 'abc', 0)", int32_t{0}},
        {"FIND('', 'abc')", int32_t{0}},
        {"FIND('b', 'abc', 9)", int32_t{0}},
        {"FIND('b', 'a\xF0\x9F\x98\x80"
         "b')",
         int32_t{4}},
        {"SEARCH('B', 'abc')", int32_t{2}},
        {"SEARCH('b?d', 'ABCD')", int32_t{2}},
        {"SEARCH('*', 'abc', 2)", int32_t{2}},
        {"SEARCH('a\\*', 'xa*')", int32_t{2}},
        {"SEARCH('b', 'abc', 0)", int32_t{2}},
        {"SEARCH('b', 'abc', 4)", int32_t{0}},
        {"SEARCH('', 'abc')", int32_t{0}},
        {"SEARCH('a.c', 'abc')", int32_t{0}},
        {"SEARCH('(b)', 'a(b)')", int32_t{2}},
        {"SEARCH('a*c', 'ab' + CHR(10) + 'c')", int32_t{0}},
        {"SEARCH('c', '\xF0\x9F\x98\x80"
         "c')",
         int32_t{3}},
        {"UPPER('\xC3\xA4"
         "bc')",
         std::string("\xC3\xA4"
                     "BC")},
        {"LOWER('ABC-\xC3\x84')", std::string("abc-\xC3\x84")},
        {"TEXT(0.5, 'hh:nn')", std::string("12:00")},
        {"TEXT(3.5, '0.00')", std::string("0.00")},
        {"TEXT(0.75, 'h:mm AMPM')", std::string("6:00 PM")},
        {"TEXT(0.25, 'h:mm am/pm')", std::string("6:00 am")},
        {"TEXT(36527.5, 'dddd d mmmm yyyy, \"day\" ddd mmm yy')",
         std::string("Sunday 2 January 2000, day Sun Jan 00")},
        {"TEXT(36527.5, 'c')", std::string("1/2/2000 12:00:00 PM")},
        {"DATEVALUE('garbage')", 0.0},
        {"DATEVALUE('1/2/2000 12:00')", 36527.0},
        {"TIMEVALUE('06:00')", 0.25},
        {"DATETIMEVALUE('1/2/2000 12:00')", 36527.5},
    });
    // CHR(0) is a one-character text.
    EXPECT_TRUE(sameValue(eval("CHR(0)"), std::string(1, '\0')));
    EXPECT_TRUE(sameValue(eval("FIND('x', CHR(0) + 'x')"), int32_t{2}));
}

TEST(MathParserFunctions, FunctionsFollowTheProcessFormatSettings) {
    TFormatSettings s = processFormatSettings();
    s.DecimalSeparator = ',';
    s.DateSeparator = '.';
    s.ShortDateFormat = "dd/MM/yyyy";
    ScopedFormatSettings scoped(s);
    checkValues({
        {"STR(3.14159, 0, 2)", std::string("3,14")},
        {"TEXT(36527.5, 'dd/mm/yyyy')", std::string("02.01.2000")},
        {"DATEVALUE('02.01.2000')", 36527.0},
    });
}

TEST(MathParserFunctions, BaseConvertRejectsBadDigits) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"BASECONVERT('12', 2)", "Error: Invalid character 2"},
        {"BASECONVERT(' 1', 10)", "Error: Invalid character  "},
        {"BASECONVERT('0', 0)", "Error: Invalid character 0"},
        {"BASECONVERT('1\xE2\x82\xAC', 10)", "Error: Invalid character \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IExpressionRef e = CompileExpression(c.text);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(e->Evaluate()));
        EXPECT_EQ(e->GetEvaluationErrorMessage(), c.message);
    }
    // A base above 36 takes every digit; the weights wrap silently.
    EXPECT_TRUE(sameValue(eval("BASECONVERT('z', 99)"), int32_t{35}));
}

TEST(MathParserRandom, SequenceOfTheGenerator) {
    checkValues({
        {"RAND(-1)", 2.3283064365386963e-10},
        {"RAND()", 0.031379939522594213},
        {"RAND(0)", 0.031379939522594213},
        {"RAND(-2)", 2.3283064365386963e-10},
        {"RAND(-0.5)", 2.3283064365386963e-10},
        {"RAND(5)", 0.031379939522594213},
    });
    EXPECT_EQ(randomSeed(), 134775814u);
    EXPECT_DOUBLE_EQ(lastRandomValue(), 0.031379939522594213);
    IExpressionRef ranged = CompileExpression("RAND(1, 7)");
    std::set<int32_t> seen;
    for (int i = 0; i < 600; ++i) {
        const int32_t v = std::get<int32_t>(ranged->Evaluate());
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    const uint32_t before = randomSeed();
    EXPECT_TRUE(sameValue(eval("RAND(5, 5)"), int32_t{5}));
    EXPECT_NE(randomSeed(), before);
    EXPECT_DOUBLE_EQ(lastRandomValue(), 5.0);
    // The widest range wraps: lo plus a draw of 2^32 - 1.
    setRandomSeed(0);
    EXPECT_TRUE(sameValue(eval("RAND(-2147483647 - 1, 2147483647)"), int32_t{-2147483647 - 1}));
}

TEST(MathParserRandom, ThreadsShareOneSequenceWithoutLosingSteps) {
    constexpr int kThreads = 4;
    constexpr int kDraws = 5000;
    setRandomSeed(12345);
    std::vector<std::vector<double>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            IExpressionRef e = CompileExpression("RAND()");
            for (int i = 0; i < kDraws; ++i)
                drawn[t].push_back(std::get<double>(e->Evaluate()));
        });
    }
    for (auto& th : threads)
        th.join();
    std::vector<double> all;
    for (auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    setRandomSeed(12345);
    std::vector<double> sequential;
    for (int i = 0; i < kThreads * kDraws; ++i)
        sequential.push_back(randomFloat());
    std::sort(all.begin(), all.end());
    std::sort(sequential.begin(), sequential.end());
    EXPECT_EQ(all, sequential);
}

TEST(MathParserHelpers, WildcardPatterns) {
    EXPECT_EQ(WildcardPatternToRegEx("*.txt", false), ".*\\.txt");
    EXPECT_EQ(WildcardPatternToRegEx("*.txt", true), "^.*\\.txt$");
    EXPECT_EQ(WildcardPatternToRegEx("a?b", false), "a.b");
    EXPECT_EQ(WildcardPatternToRegEx("a\\*", false), "a\\*");
    EXPECT_EQ(WildcardPatternToRegEx("a\\\\*", false), "a\\\\\\\\.*");
    EXPECT_EQ(WildcardPatternToRegEx("", false), "");
    EXPECT_EQ(WildcardPatternToRegEx("", true), "^$");
}

}  // namespace
}  // namespace kx
