// The expression language: grammar, parse errors, compilation with its
// errors, overload resolution, evaluation and variable binding.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "MathParserTestSupport.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/expr/MathParser.hpp"

namespace kx {
namespace {

using expr_test::compileError;
using expr_test::eval;
using expr_test::sameValue;

constexpr TTypeMask I = kTypeInteger;
constexpr TTypeMask F = kTypeFloat;
constexpr TTypeMask T = kTypeString;

// A parse tree as a prefix text: operators by symbol ("u+" for the unary
// plus, "()" for a group), calls by name, literals and variables as written.
std::string shape(const TOperationNode& n) {
    std::string head;
    switch (n.TheType & kKindMask) {
        case kKindVariable:
            return std::get<std::string>(n.TheData);
        case kKindConstant: {
            const TTypeMask t = n.TheType & kValueTypeMask;
            if (t == kTypeInteger) return std::to_string(std::get<int32_t>(n.TheData));
            if (t == kTypeFloat) {
                char b[32];
                std::snprintf(b, sizeof b, "%gf", std::get<double>(n.TheData));
                return b;
            }
            return "'" + std::get<std::string>(n.TheData) + "'";
        }
        default:
            break;
    }
    if (n.TheOperation == opFunction)
        head = std::get<std::string>(n.TheData);
    else if (n.TheOperation == opGrouping)
        head = "()";
    else if (n.TheOperation == opPlus)
        head = "u+";
    else
        head = OperationTable[n.TheOperation].Symbol;
    std::string out = "(" + head;
    for (const auto& p : n.Parameters) {
        EXPECT_EQ(p->Parent, &n);
        out += " " + shape(*p);
    }
    return out + ")";
}

std::string parseShape(std::string_view text) {
    auto tree = ParseExpressionText(text);
    return tree ? shape(*tree) : "<none>";
}

TEST(MathParserSyntax, PrecedenceAssociativityAndTreeShapes) {
    struct Case {
        const char* text;
        const char* shape;
    };
    const Case cases[] = {
        {"2^3^2", "(^ (^ 2 3) 2)"},
        {"3!^2", "(! (^ 3 2))"},
        {"3!*2", "(* (! 3) 2)"},
        {"-3!", "(! (- 3))"},
        {"-3!!", "(! (! (- 3)))"},
        {"-2^2", "(- (^ 2 2))"},
        {"--3", "(- (- 3))"},
        {"+x", "(u+ x)"},
        {"1 + 2 * 3", "(+ 1 (* 2 3))"},
        {"1 - 2 - 3", "(- (- 1 2) 3)"},
        {"(1 + 2) * 3", "(* (() (+ 1 2)) 3)"},
        {"1 shl 2 + 1", "(shl 1 (+ 2 1))"},
        {"5 bitand 3 bitor 8 bitxor 1", "(bitor (bitand 5 3) (bitxor 8 1))"},
        {"a < b == c", "(== (< a b) c)"},
        {"not a > b", "(not (> a b))"},
        {"not a and b", "(and (not a) b)"},
        {"a or b and c", "(or a (and b c))"},
        {"a xor b or c", "(or (xor a b) c)"},
        {"a AND b", "(and a b)"},
        {"a And b", "(and a b)"},
        {"x and_y", "(and x _y)"},
        {"not_ready", "(not _ready)"},
        {"mod + 1", "(+ mod 1)"},
        {"bitnot 0 - 1", "(- (bitnot 0) 1)"},
        {"7 \\ 2 mod 3", "(mod (\\ 7 2) 3)"},
        {"f (1)", "(f 1)"},
        {"RAND()", "(RAND)"},
        {"F(1, 'a', G(x))", "(F 1 'a' (G x))"},
        {"1 +\n\t2", "(+ 1 2)"},
        {"1<2", "(< 1 2)"},
        {"1 >= 2 <> 0", "(<> (>= 1 2) 0)"},
        {"1 +", "(+ 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseShape(c.text), c.shape);
    }
}

TEST(MathParserSyntax, LiteralsAndBlankTexts) {
    EXPECT_EQ(parseShape("12"), "12");
    EXPECT_EQ(parseShape("12.0"), "12f");
    EXPECT_EQ(parseShape("1e3"), "1000f");
    EXPECT_EQ(parseShape(".5"), "0.5f");
    EXPECT_EQ(parseShape("'It''s'"), "'It's'");
    EXPECT_EQ(parseShape("\"say \"\"hi\"\" it's\""), "'say \"hi\" it's'");
    EXPECT_EQ(parseShape("'two\nlines'"), "'two\nlines'");
    EXPECT_EQ(parseShape(""), "<none>");
    EXPECT_EQ(parseShape(" \t\r\n "), "<none>");
    // Numbers read with the point whatever the process-wide separator.
    TFormatSettings comma = processFormatSettings();
    comma.DecimalSeparator = ',';
    ScopedFormatSettings scoped(comma);
    EXPECT_EQ(parseShape("2.25"), "2.25f");
}

TEST(MathParserSyntax, SyntaxErrorsGiveTheirTextsAndPositions) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a = b", "Unexpected token at character 3."},
        {"2 3", "Unexpected token at character 3."},
        {"x >", "Unexpected token at character 3."},
        {"a!=b", "Unexpected token at character 3."},
        {"5.", "Unexpected token at character 2."},
        {"1 + )", "Unexpected token at character 5."},
        {"F(1,)", "Unexpected token at character 5."},
        {"F(,1)", "Unexpected token at character 3."},
        {"()", "Unexpected token at character 2."},
        {"not", "Unexpected end of expression."},
        {"(1 + 2", "Unexpected end of expression."},
        {"F(1", "Unexpected end of expression."},
        {"F(", "Unexpected end of expression."},
        {"'open", "Unexpected token at character 1."},
        // Positions count characters, not bytes.
        {"'\xC3\xA4\xC3\xB6' = 1", "Unexpected token at character 6."},
        {"\xC3\xA4 + 1", "Unexpected token at character 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseExpressionText(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    EXPECT_THROW(ParseExpressionText("99999999999"), EConvertError);
}

TEST(MathParserSyntax, HostileTextsFailCleanly) {
    // Deep nesting is refused instead of exhausting the stack.
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    try {
        CompileExpression(deep);
        ADD_FAILURE() << "compiled";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos) << e.what();
    }
    // Long chains without parentheses build deep trees; they compile,
    // evaluate and are destroyed without recursion.
    std::string chain = "1";
    for (int i = 0; i < 30000; ++i)
        chain += "+1";
    EXPECT_TRUE(sameValue(eval(chain), int32_t{30001}));
    EXPECT_TRUE(sameValue(eval(std::string(30000, '-') + "1"), int32_t{1}));
    // Invalid UTF-8 is an unexpected token, never a crash.
    EXPECT_EQ(compileError("1 + \xFF"), "Unexpected token at character 5.");
}

TEST(MathParserCompile, CompileErrorTexts) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 +",
         "Function matching operator +(integer) not found.\r\nThe following functions exist:\r\n"
         "operator +(integer, integer)\r\noperator +(float, float)\r\noperator +(string, "
         "string)\r\n"},
        {"foo(1)", "Function matching foo not found."},
        // (3^2)! takes the factorial of a float.
        {"3!^2",
         "Function matching operator !(float) not found.\r\nThe following functions exist:\r\n"
         "operator !(integer)\r\n"},
        {"MIN(1)",
         "Function matching MIN(integer) not found.\r\nThe following functions exist:\r\n"
         "MIN(integer, ...)\r\nMIN(float, ...)\r\n"},
        {"min(1)",
         "Function matching min(integer) not found.\r\nThe following functions exist:\r\n"
         "min(integer, ...)\r\nmin(float, ...)\r\n"},
        {"'x' + 1",
         "Function matching operator +(string, integer) not found.\r\nThe following functions "
         "exist:\r\noperator +(integer, integer)\r\noperator +(float, float)\r\noperator "
         "+(string, string)\r\n"},
        {"y + 1", "Variable y not defined."},
        {"a + b", "Variable b not defined."},
        {"2.5 mod 2",
         "Function matching operator mod(float, integer) not found.\r\nThe following functions "
         "exist:\r\noperator mod(integer, integer)\r\n"},
        {"SIN('a')",
         "Function matching SIN(string) not found.\r\nThe following functions exist:\r\n"
         "SIN(float)\r\n"},
        {"FLOAT(2.5)",
         "Function matching FLOAT(float) not found.\r\nThe following functions exist:\r\n"
         "FLOAT(integer)\r\n"},
        {"IIF(1.0, 1, 2)",
         "Function matching IIF(float, integer, integer) not found.\r\nThe following functions "
         "exist:\r\nIIF(integer, integer, integer)\r\nIIF(integer, float, float)\r\nIIF(integer, "
         "string, string)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compileError(c.text), c.error);
    }
}

TEST(MathParserCompile, BlankTextEvaluatesToNull) {
    std::unique_ptr<TOperationNode> tree;
    IExpressionRef e = CompileExpressionWithTree("   ", tree);
    EXPECT_EQ(tree, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(e->Evaluate()));
    EXPECT_FALSE(e->GetEvaluationError());
}

TEST(MathParserCompile, OverloadScoring) {
    std::vector<TParameterList> candidates;
    // Exact beats widening; nothing fits a string with an integer.
    EXPECT_EQ(FindFunction("__Add", {I, I}, candidates)->Parameters, (TParameterList{I, I}));
    EXPECT_EQ(FindFunction("__Add", {I, F}, candidates)->Parameters, (TParameterList{F, F}));
    EXPECT_EQ(FindFunction("__Add", {T, I}, candidates), nullptr);
    EXPECT_EQ(candidates.size(), 3u);
    // Names ignore case and surrounding blanks.
    EXPECT_EQ(FindFunction(" min ", {F, I}, candidates)->Name, "MIN");
    EXPECT_EQ(FindFunction("nothing_here", {I}, candidates), nullptr);
    EXPECT_TRUE(candidates.empty());

    // A variadic overload needs at least its own entries, marker included.
    RegisterFunctionSignature(
        "TEST_VARIADIC", [](TPrimitiveStack&) {}, {I, kTypeNone}, I);
    EXPECT_NE(FindFunction("TEST_VARIADIC", {I, I}, candidates), nullptr);
    EXPECT_NE(FindFunction("TEST_VARIADIC", {I, T}, candidates), nullptr);
    EXPECT_NE(FindFunction("TEST_VARIADIC", {I, I, F}, candidates), nullptr);
    EXPECT_EQ(FindFunction("TEST_VARIADIC", {I}, candidates), nullptr);
    EXPECT_EQ(FindFunction("TEST_VARIADIC", {F, I}, candidates), nullptr);

    // No parameters fits only no arguments.
    RegisterFunctionSignature(
        "TEST_ZF", [](TPrimitiveStack& s) { s.PushFloat(0); }, {}, F);
    RegisterFunctionSignature(
        "TEST_ZF", [](TPrimitiveStack& s) { s.PushFloat(s.PopFloat()); }, {F}, F);
    EXPECT_EQ(FindFunction("TEST_ZF", {I}, candidates)->Parameters, (TParameterList{F}));
    EXPECT_TRUE(FindFunction("TEST_ZF", {}, candidates)->Parameters.empty());

    // Registering a name and parameter list again replaces the overload.
    RegisterFunctionSignature(
        "TEST_TWICE", [](TPrimitiveStack& s) { s.PushInteger(s.PopInteger()); }, {I}, I);
    RegisterFunctionSignature(
        "test_twice", [](TPrimitiveStack& s) { s.PushFloat(s.PopInteger() + 0.5); }, {I}, F);
    EXPECT_EQ(FindFunction("TEST_TWICE", {I}, candidates)->ReturnType, F);
    EXPECT_EQ(candidates.size(), 1u);
    EXPECT_TRUE(sameValue(eval("TEST_TWICE(2)"), 2.5));

    EXPECT_EQ(TypeMaskListToText({I, F, kTypeNone}), "integer, float, ...");
    EXPECT_EQ(TypeMaskListToText({}), "");
}

TEST(MathParserCompile, TiedOverloadsAreAmbiguous) {
    RegisterFunctionSignature(
        "TEST_AMBIG", [](TPrimitiveStack&) {}, {F, I}, F);
    RegisterFunctionSignature(
        "TEST_AMBIG", [](TPrimitiveStack&) {}, {I, F}, F);
    RegisterFunctionSignature(
        "TEST_AMBIG", [](TPrimitiveStack&) {}, {T}, T);
    EXPECT_EQ(compileError("TEST_AMBIG(1, 2)"),
              "Multiple function match possibilities.  Disambiguate with type casts.\r\n"
              "The following functions match:\r\nTEST_AMBIG(string)\r\n"
              "TEST_AMBIG(integer, float)\r\nTEST_AMBIG(float, integer)\r\n");
    // A cast settles it.
    EXPECT_EQ(compileError("TEST_AMBIG(FLOAT(1), 2)"), "<compiled>");
}

TEST(MathParserCompile, ProgramIsReversePolishReadRightToLeft) {
    auto x = std::make_shared<double>(1.5);
    ScopedExpressionVariables vars;
    vars.Define("x", x);
    vars.Define("x1", x);

    auto steps = [](std::string_view text) {
        auto e = std::dynamic_pointer_cast<IExpressionDebug>(CompileExpression(text));
        std::string out;
        e->EnumerateSteps([&](TTypeMask type, const TFunctionCallDefinitionPrivate* def,
                              const ExpressionValue& value) {
            if (!out.empty()) out += " ";
            if ((type & kKindMask) == kKindOperation)
                out += def->Name + "(" + TypeMaskListToText(def->Parameters) + ")/" +
                       std::to_string(std::get<int32_t>(value));
            else
                out += expr_test::describe(value);
            out += ":" + std::to_string(type);
        });
        return out;
    };
    EXPECT_EQ(steps("2 * (x + 1)"),
              "integer 1:4 float 1.5:9 __ADD(float, float)/2:10 __NOP(float)/1:10 integer 2:4 "
              "__MULTIPLY(float, float)/2:10");
    EXPECT_EQ(steps("x1 > 2"), "integer 2:4 float 1.5:9 __GREATERTHAN(float, float)/2:6");
    EXPECT_EQ(steps("MIN(3, 1, 2)"), "integer 2:4 integer 1:4 integer 3:4 MIN(integer, ...)/3:6");
    EXPECT_EQ(steps("'a'"), "string 'a':12");
}

TEST(MathParserEvaluate, ResultTypesAndValues) {
    expr_test::checkValues({
        {"5", int32_t{5}},
        {"5.0", 5.0},
        {"'ab' + 'c'", std::string("abc")},
        {"1/0", std::numeric_limits<double>::infinity()},
        {"2 > 1", int32_t{1}},
        {"1.5 > 2", int32_t{0}},
        {"MIN(3, 1, 2)", int32_t{1}},
        {"2 * (1.5 + 1)", 5.0},
        {"INTEGER(2.7)", int32_t{2}},
    });
}

TEST(MathParserEvaluate, FailuresGiveNullWithErrorAndLeaveTheObjectUsable) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"13!", "Error: "},
        {"(-1)!", "Error: Invalid negative factorial parameter"},
        {"-3!", "Error: Invalid negative factorial parameter"},
        {"(-8.0) ^ (1 / 3)", "Error: Invalid floating point operation"},
        {"7 \\ 0", "Error: Division by zero"},
        {"7 mod 0", "Error: Division by zero"},
        {"(-2147483647 - 1) \\ -1", "Error: Integer overflow"},
        {"(-2147483647 - 1) mod -1", "Error: Integer overflow"},
        {"BASECONVERT('12', 2)", "Error: Invalid character 2"},
        {"STR(1, 0, 300)", "Error: Format string too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IExpressionRef e = CompileExpression(c.text);
        for (int round = 0; round < 2; ++round) {
            ExpressionValue v;
            EXPECT_NO_THROW(v = e->Evaluate());
            EXPECT_TRUE(std::holds_alternative<std::monostate>(v));
            EXPECT_TRUE(e->GetEvaluationError());
            EXPECT_EQ(e->GetEvaluationErrorMessage(), c.message);
        }
    }

    // An error in one evaluation does not stick to the next.
    auto n = std::make_shared<int32_t>(13);
    ScopedExpressionVariables vars;
    vars.Define("n", n);
    IExpressionRef f = CompileExpression("n! + 1");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(f->Evaluate()));
    EXPECT_TRUE(f->GetEvaluationError());
    *n = 5;
    EXPECT_TRUE(sameValue(f->Evaluate(), int32_t{121}));
    EXPECT_FALSE(f->GetEvaluationError());
    EXPECT_EQ(f->GetEvaluationErrorMessage(), "");
}

TEST(MathParserEvaluate, OperandsAreNeverSkipped) {
    // Every operand is computed: an error in the unused branch still fails.
    IExpressionRef e = CompileExpression("0 and (1 \\ 0)");
    e->Evaluate();
    EXPECT_TRUE(e->GetEvaluationError());
    IExpressionRef g = CompileExpression("IIF(1, 2, 13!)");
    g->Evaluate();
    EXPECT_TRUE(g->GetEvaluationError());
}

TEST(MathParserVariables, ValuesAreReadAtEachEvaluation) {
    auto x1 = std::make_shared<double>(2.5);
    auto name = std::make_shared<std::string>("bus");
    auto count = std::make_shared<int32_t>(3);
    ScopedExpressionVariables vars;
    vars.Define("x1", x1);
    vars.Define("X2", name);
    vars.Define("n", count);
    IExpressionRef e = CompileExpression("x1 * 2");
    IExpressionRef s = CompileExpression("UPPER(x2) + STR(n, 0, 0)");
    EXPECT_TRUE(sameValue(e->Evaluate(), 5.0));
    EXPECT_TRUE(sameValue(s->Evaluate(), std::string("BUS3")));
    *x1 = 4;
    *name = "gen";
    *count = 12;
    EXPECT_TRUE(sameValue(e->Evaluate(), 8.0));
    EXPECT_TRUE(sameValue(s->Evaluate(), std::string("GEN12")));
}

TEST(MathParserVariables, NamesIgnoreCaseAndBlanksAndUndefineWorks) {
    auto y = std::make_shared<double>(1);
    DefineFloatVariable(" Y ", y);
    EXPECT_TRUE(IsVariableDefined("y"));
    EXPECT_EQ(compileError("y + 1"), "<compiled>");
    UndefineVariable("y");
    EXPECT_FALSE(IsVariableDefined("Y"));
    EXPECT_EQ(compileError("y + 1"), "Variable y not defined.");
    UndefineVariable("never_defined");  // ignored
    EXPECT_THROW(DefineFloatVariable("z", nullptr), Exception);
}

TEST(MathParserVariables, ScopedDefinitionsEndWithTheScopeAlsoOnCompileErrors) {
    {
        ScopedExpressionVariables vars;
        vars.Define("sv", std::make_shared<double>(1));
        EXPECT_THROW(CompileExpression("sv +"), Exception);
    }
    EXPECT_FALSE(IsVariableDefined("sv"));
}

TEST(MathParserVariables, CompiledExpressionKeepsItsStorageAlive) {
    std::weak_ptr<double> watch;
    IExpressionRef e;
    {
        auto owner = std::make_shared<std::array<double, 8>>();
        (*owner)[2] = 7.0;
        // An aliasing handle into the owner's array.
        std::shared_ptr<double> x3(owner, &(*owner)[2]);
        watch = x3;
        ScopedExpressionVariables vars;
        vars.Define("x3", x3);
        e = CompileExpression("x3 + 1");
    }
    // The owner and the definition are gone; the expression still reads the
    // storage it was bound to.
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(sameValue(e->Evaluate(), 8.0));
    e.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(MathParserVariables, RedefinitionAfterCompileDoesNotRebind) {
    auto first = std::make_shared<double>(1);
    auto second = std::make_shared<double>(2);
    DefineFloatVariable("rv", first);
    IExpressionRef e = CompileExpression("rv");
    DefineFloatVariable("rv", second);
    EXPECT_TRUE(sameValue(e->Evaluate(), 1.0));
    EXPECT_TRUE(sameValue(CompileExpression("rv")->Evaluate(), 2.0));
    UndefineVariable("rv");
}

TEST(MathParserVariables, DefinitionsBelongToTheirThread) {
    auto v = std::make_shared<double>(1);
    DefineFloatVariable("tv", v);
    std::string other;
    std::thread t([&] { other = compileError("tv"); });
    t.join();
    EXPECT_EQ(other, "Variable tv not defined.");
    EXPECT_EQ(compileError("tv"), "<compiled>");
    UndefineVariable("tv");
}

TEST(MathParserStack, PopsConvertBetweenTypes) {
    TPrimitiveStack s(8);
    s.PushFloat(-2.7);
    EXPECT_EQ(s.PopInteger(), -2);
    s.PushFloat(4294967298.5);  // low 32 bits of 4294967298
    EXPECT_EQ(s.PopInteger(), 2);
    s.PushFloat(std::nan(""));
    EXPECT_EQ(s.PopInteger(), 0);
    s.PushFloat(1e300);
    EXPECT_EQ(s.PopInteger(), 0);
    s.PushString(std::string("abc"));
    EXPECT_EQ(s.PopFloat(), 0.0);
    s.PushInteger(7);
    EXPECT_EQ(s.PopString(), "");
    s.PushInteger(-5);
    EXPECT_EQ(s.PopFloat(), -5.0);
    s.PushString(std::string("x"));
    s.PushInteger(1);
    s.Clear();
    EXPECT_EQ(s.CellsInUse(), 0u);
    EXPECT_THROW(s.PopInteger(), Exception);
}

}  // namespace
}  // namespace kx
