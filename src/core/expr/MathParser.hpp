#pragma once
// The typed expression language of the program: tokenizer and parser (text
// to parse tree), the function table with overload resolution, the compiler
// (parse tree to postfix program over bound variables) and the evaluator.
// The operators and built-in functions live in MathParserFunctions.
//
// Typical use:
//   auto x = std::make_shared<double>(2.5);
//   DefineFloatVariable("x1", x);
//   IExpressionRef e = CompileExpression("x1 * 2");   // throws kx::Exception
//   UndefineVariable("x1");
//   ExpressionValue v = e->Evaluate();                // 5.0; never throws
//   *x = 4; e->Evaluate();                             // 8.0
//
// Values: integers are signed 32-bit, floats doubles, strings UTF-8 texts
// whose lengths and positions count UTF-16 code units. There is no Boolean
// type: comparisons and logical operators yield the integers 1 and 0.
//
// Threads: the function table is filled once (InitializeMathParser, called
// by every entry point) and only read afterwards; it may be used from any
// thread. The variable table belongs to the calling thread: a thread
// defines its variables, compiles and undefines them without seeing any
// other thread's definitions. One compiled expression must not be
// evaluated by two threads at once; different expressions are independent.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Exception.hpp"
#include "core/base/RootObject.hpp"

namespace kx {

// ---- Types -------------------------------------------------------------------

// One byte that carries a kind (bits 0-1) and a value type (bits 2-3).
using TTypeMask = uint8_t;
inline constexpr TTypeMask kKindMask = 3;
inline constexpr TTypeMask kValueTypeMask = 12;
inline constexpr TTypeMask kKindConstant = 0;
inline constexpr TTypeMask kKindVariable = 1;
inline constexpr TTypeMask kKindOperation = 2;
inline constexpr TTypeMask kKindInvalid = 3;
// Value types. kTypeNone as the last entry of a parameter list admits any
// number of further arguments of any type.
inline constexpr TTypeMask kTypeNone = 0;
inline constexpr TTypeMask kTypeInteger = 4;
inline constexpr TTypeMask kTypeFloat = 8;
inline constexpr TTypeMask kTypeString = 12;

// A value of the language: Null (std::monostate), integer, float or string.
using ExpressionValue = std::variant<std::monostate, int32_t, double, std::string>;

// The value type of a value (kTypeNone for Null).
TTypeMask valueTypeOf(const ExpressionValue& value);

enum TOperation : uint8_t {
    opNone,
    opNegate,
    opPlus,
    opAdd,
    opSubtract,
    opMultiply,
    opDivide,
    opGT,
    opLT,
    opGTE,
    opLTE,
    opNE,
    opEQ,
    opBitwiseAnd,
    opBitwiseOr,
    opBitwiseXor,
    opBitwiseComplement,
    opLogicalAnd,
    opLogicalOr,
    opLogicalXor,
    opLogicalComplement,
    opShiftLeft,
    opShiftRight,
    opMod,
    opExp,
    opFactorial,
    opIntDiv,
    opFunction,
    opGrouping
};
inline constexpr int kOperationCount = opGrouping + 1;

struct TOperationInfo {
    int8_t Precedence;         // higher binds tighter
    int8_t Operands;           // -1: any (informative only)
    const char* FunctionName;  // registered implementation; nullptr for calls
    const char* Symbol;        // shown in messages; nullptr when none
};
extern const std::array<TOperationInfo, kOperationCount> OperationTable;

enum TToken : uint8_t {
    tokNone,
    tokIdentifier,
    tokInteger,
    tokFloat,
    tokString,
    tokMinus,
    tokPlus,
    tokStar,
    tokSlash,
    tokGT,
    tokLT,
    tokGTE,
    tokLTE,
    tokNE,
    tokEQ,
    tokBitAnd,
    tokBitOr,
    tokBitXor,
    tokBitNot,
    tokAnd,
    tokOr,
    tokXor,
    tokNot,
    tokShl,
    tokShr,
    tokMod,
    tokHat,
    tokExclamation,
    tokBackslash,
    tokLParen,
    tokRParen,
    tokComma
};
inline constexpr int kTokenCount = tokComma + 1;

// ---- Parse tree --------------------------------------------------------------

// A node of the parse tree. Literals and variable references have
// TheOperation opNone; TheType is 1 (variable), 2 (operation) or the
// literal's value type. TheData holds the literal, the identifier of a
// variable or call, or (after compilation) an operator's function name.
// A node owns its operands; destroying the root destroys the tree.
class TOperationNode : public TObject {
  public:
    TOperationNode() = default;
    TOperationNode(TOperation operation, TTypeMask type, ExpressionValue data = {})
        : TheOperation(operation), TheType(type), TheData(std::move(data)) {}
    ~TOperationNode() override;
    TOperationNode(const TOperationNode&) = delete;
    TOperationNode& operator=(const TOperationNode&) = delete;

    TOperation TheOperation = opNone;
    TTypeMask TheType = 0;
    ExpressionValue TheData;
    TOperationNode* Parent = nullptr;  // not owned
    std::vector<std::unique_ptr<TOperationNode>> Parameters;

    // Appends an operand and makes this node its parent.
    TOperationNode* AddParameter(std::unique_ptr<TOperationNode> node);
    // Visits the subtree after its operands, the operands from the last to
    // the first. Iterative: deep trees do not exhaust the call stack.
    void PostOrderTraverseRight2Left(const std::function<void(TOperationNode&)>& proc);
};

// Parses a text into its tree; nullptr for a text without any token.
// Syntax errors raise kx::Exception with "Unexpected end of expression." or
// "Unexpected token at character %d." (1-based count of characters); an
// integer literal beyond 32 bits raises EConvertError.
std::unique_ptr<TOperationNode> ParseExpressionText(std::string_view text);

// The deepest nesting of parentheses and argument lists the parser accepts.
inline constexpr int kMaxExpressionNesting = 200;

// ---- Value stack -------------------------------------------------------------

// The typed value stack of an evaluation: 32-bit cells, each value its
// payload cells followed by a tag cell with its value type. Strings lie in
// a parallel slot array; their payload cell is the slot index.
class TPrimitiveStack {
  public:
    explicit TPrimitiveStack(int32_t numEntries);

    void PushInteger(int32_t value) {
        ensureRoom(2);
        cells_[top_] = static_cast<uint32_t>(value);
        cells_[top_ + 1] = kTypeInteger;
        top_ += 2;
    }
    void PushFloat(double value) {
        ensureRoom(3);
        std::memcpy(&cells_[top_], &value, sizeof(double));
        cells_[top_ + 2] = kTypeFloat;
        top_ += 3;
    }
    void PushString(std::string value);
    void PushString(std::string_view value);
    void PushString(const char* value) { PushString(std::string_view(value)); }

    // Pops a value converted to the asked type: a float read as an integer
    // is truncated toward zero (low 32 bits of the 64-bit truncation; out of
    // range and NaN give 0); a string read as a number is 0; a number read
    // as a string is the empty string.
    int32_t PopInteger();
    double PopFloat();
    std::string PopString();

    // Drops every value.
    void Clear();
    // Cells in use (0 when empty).
    std::size_t CellsInUse() const { return top_; }

  private:
    void ensureRoom(std::size_t cells) {
        if (top_ + cells > cells_.size()) throwOverflow();
    }
    [[noreturn]] void throwOverflow() const;
    uint32_t popTag();

    std::vector<uint32_t> cells_;
    std::size_t top_ = 0;
    std::vector<std::string> strings_;
    std::size_t stringTop_ = 0;
};

// ---- Function table ----------------------------------------------------------

// An implementation: pops its arguments (the first on top; for a variadic
// definition the argument count above them) and pushes one result.
using TExpressionFunction = std::function<void(TPrimitiveStack&)>;
using TParameterList = std::vector<TTypeMask>;

class TFunctionCallDefinitionPublic : public TObject {
  public:
    std::string Name;           // as registered
    TParameterList Parameters;  // value types; 0 last = variadic tail
    bool VarArgs = false;
    TTypeMask ReturnType = 0;
};

class TFunctionCallDefinitionPrivate : public TFunctionCallDefinitionPublic {
  public:
    TExpressionFunction Func;
};
using TFunctionDefinitionRef = std::shared_ptr<const TFunctionCallDefinitionPrivate>;

// Order of the overloads of one name: shorter parameter lists first, then
// entry by entry as unsigned bytes.
struct TFunctionParameterComparer {
    static int Compare(const TParameterList& left, const TParameterList& right);
};

// Creates the function table, the operator symbol table and the token
// patterns, seeds the random generator and registers every operator and
// built-in function; once per process, any number of calls, any thread.
void InitializeMathParser();

// Registers (or replaces) the overload of a name with this parameter list.
// Names compare trimmed and without regard to ASCII letter case.
void RegisterFunctionSignature(std::string_view name, TExpressionFunction func,
                               std::initializer_list<TTypeMask> parameters, TTypeMask returnType);

// The overload of a name that best fits the argument types (exact matches
// score 1, a float parameter accepts an integer for 0, the variadic marker
// accepts anything for 0); nullptr when none applies. candidates receives
// the parameter list of every overload of the name in table order. A tie
// for the best score raises "Multiple function match possibilities.
// Disambiguate with type casts." with the list of the name's overloads.
TFunctionDefinitionRef FindFunction(std::string_view name, const TParameterList& argTypes,
                                    std::vector<TParameterList>& candidates);

// "integer, float, ..." for (4, 8, 0).
std::string TypeMaskListToText(const TParameterList& types);

// The display symbol of an operator's function name ("__Add" -> "+"), or
// nullptr when the name is not an operator with a symbol.
const char* OperatorSymbolOf(std::string_view functionName);

// Every registered definition: names in ascending order of their trimmed,
// upper-cased key, the overloads of a name in table order.
std::vector<TFunctionDefinitionRef> RegisteredFunctions();

// ---- Variables ---------------------------------------------------------------

// Storage of a bound variable. The compiled expression keeps the storage
// alive, so a variable can never outlive what it reads: hand out a
// shared_ptr to a value of its own, or an aliasing shared_ptr that points
// into a larger shared object (shared_ptr<double>(owner, &owner->x[0])).
using TVariableStorage =
    std::variant<std::shared_ptr<int32_t>, std::shared_ptr<double>, std::shared_ptr<std::string>>;

// Defines (or redefines) a variable of the calling thread. Null storage is
// refused with kx::Exception.
void DefineVariable(std::string_view name, TVariableStorage storage);
void DefineIntegerVariable(std::string_view name, std::shared_ptr<int32_t> storage);
void DefineFloatVariable(std::string_view name, std::shared_ptr<double> storage);
void DefineStringVariable(std::string_view name, std::shared_ptr<std::string> storage);
// Removes a variable of the calling thread; unknown names are ignored.
void UndefineVariable(std::string_view name);
bool IsVariableDefined(std::string_view name);

// Defines variables for its lifetime and undefines them when it ends, also
// when a compile between raises.
class ScopedExpressionVariables {
  public:
    ScopedExpressionVariables() = default;
    ~ScopedExpressionVariables();
    ScopedExpressionVariables(const ScopedExpressionVariables&) = delete;
    ScopedExpressionVariables& operator=(const ScopedExpressionVariables&) = delete;
    void Define(std::string_view name, TVariableStorage storage);

  private:
    std::vector<std::string> names_;
};

// ---- Compiled expressions ----------------------------------------------------

// A compiled expression. Evaluate never raises: a failure of an operator
// or function (math errors, integer division by zero, a bad digit ...)
// gives Null and sets the error flag and the text "Error: <message>".
class IExpression {
  public:
    virtual ~IExpression() = default;
    virtual bool GetEvaluationError() const = 0;
    virtual std::string GetEvaluationErrorMessage() const = 0;
    virtual ExpressionValue Evaluate() = 0;
};
using IExpressionRef = std::shared_ptr<IExpression>;

// Inspection of a compiled program: one call per step with its type mask,
// its definition (operations only) and its constant, the current value of
// its variable, or its operand count.
class IExpressionDebug {
  public:
    virtual ~IExpressionDebug() = default;
    using TStepProc =
        std::function<void(TTypeMask opType, const TFunctionCallDefinitionPrivate* funcDef,
                           const ExpressionValue& value)>;
    virtual void EnumerateSteps(const TStepProc& proc) const = 0;
};

struct TOperationStep {
    TTypeMask OpType = 0;
    int32_t Parameters = 0;          // operations: operand count
    int32_t IntValue = 0;            // integer constant
    double FloatValue = 0;           // float constant
    std::string StrValue;            // string constant
    const void* Variable = nullptr;  // variable: its storage
    TFunctionDefinitionRef FuncDef;
};

class TExpression final : public IExpression, public IExpressionDebug {
  public:
    TExpression(std::vector<TOperationStep> steps,
                std::vector<std::shared_ptr<const void>> variableStorage);

    bool GetEvaluationError() const override { return FEvaluationError; }
    std::string GetEvaluationErrorMessage() const override { return FEvaluationErrorMessage; }
    ExpressionValue Evaluate() override;
    void EnumerateSteps(const TStepProc& proc) const override;

    const std::vector<TOperationStep>& Steps() const { return FSteps; }

  private:
    ExpressionValue fail(std::string message);

    std::vector<TOperationStep> FSteps;
    std::vector<std::shared_ptr<const void>> FStorage;  // keeps bound variables alive
    TPrimitiveStack FValueStack;
    bool FEvaluationError = false;
    std::string FEvaluationErrorMessage;
};

// Parses, binds the variables of the calling thread and resolves every
// operator and call. Raises kx::Exception with the parser's texts,
// "Variable %s not defined.", "Function matching %s not found.", the
// not-found texts with argument types and overload lists, or the ambiguity
// text. A text without tokens gives an expression that evaluates to Null.
IExpressionRef CompileExpression(std::string_view text);
// The same, handing the parse tree to the caller (nullptr for a blank text).
IExpressionRef CompileExpressionWithTree(std::string_view text,
                                         std::unique_ptr<TOperationNode>& tree);
// Compiles a parse tree; stores the operators' function names in its nodes.
std::shared_ptr<TExpression> FlattenExpressionTreeIntoRPNAndSimplify(TOperationNode* root);

// ---- Errors of evaluation ----------------------------------------------------

// The math-error family of the platform and the integer arithmetic errors.
// Evaluate reports all of them (and any other failure of an implementation)
// through its error flag.
class EMathError : public Exception {
  public:
    using Exception::Exception;
};
class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EOverflow : public EMathError {
  public:
    using EMathError::EMathError;
};
class EDivByZero : public Exception {
  public:
    EDivByZero() : Exception("Division by zero") {}
};
class EIntOverflow : public Exception {
  public:
    EIntOverflow() : Exception("Integer overflow") {}
};

}  // namespace kx
