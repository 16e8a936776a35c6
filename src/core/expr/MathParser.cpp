#include "core/expr/MathParser.hpp"

#include <cmath>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "core/text/FormatSettings.hpp"
#include "core/expr/MathParserFunctions.hpp"
#include "core/base/SortedDictionary.hpp"
#include "core/text/StringCompare.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

// ---- Constant tables -----------------------------------------------------------

const std::array<TOperationInfo, kOperationCount> OperationTable{{
    {14, -1, "__NOP", nullptr},                // opNone
    {11, 1, "__Negate", "-"},                  // opNegate
    {11, 1, "__NOP", nullptr},                 // opPlus
    {9, 2, "__Add", "+"},                      // opAdd
    {9, 2, "__Subtract", "-"},                 // opSubtract
    {10, 2, "__Multiply", "*"},                // opMultiply
    {10, 2, "__Divide", "/"},                  // opDivide
    {4, 2, "__GreaterThan", ">"},              // opGT
    {4, 2, "__LessThan", "<"},                 // opLT
    {4, 2, "__GreaterThanEqual", ">="},        // opGTE
    {4, 2, "__LessThanEqual", "<="},           // opLTE
    {4, 2, "__NotEqual", "<>"},                // opNE
    {4, 2, "__Equal", "=="},                   // opEQ
    {7, 2, "__BitwiseAnd", "bitand"},          // opBitwiseAnd
    {5, 2, "__BitwiseOr", "bitor"},            // opBitwiseOr
    {6, 2, "__BitwiseXor", "bitxor"},          // opBitwiseXor
    {11, 1, "__BitwiseComplement", "bitnot"},  // opBitwiseComplement
    {2, 2, "__LogicalAnd", "and"},             // opLogicalAnd
    {0, 2, "__LogicalOr", "or"},               // opLogicalOr
    {1, 2, "__LogicalXor", "xor"},             // opLogicalXor
    {3, 1, "__LogicalComplement", "not"},      // opLogicalComplement
    {8, 2, "__ShiftLeft", "shl"},              // opShiftLeft
    {8, 2, "__ShiftRight", "shr"},             // opShiftRight
    {10, 2, "__Mod", "mod"},                   // opMod
    {12, 2, "__Pow", "^"},                     // opExp
    {11, 1, "__Factorial", "!"},               // opFactorial
    {10, 2, "__IntDiv", "\\"},                 // opIntDiv
    {13, -1, nullptr, nullptr},                // opFunction
    {13, 1, "__NOP", nullptr},                 // opGrouping
}};

TTypeMask valueTypeOf(const ExpressionValue& value) {
    switch (value.index()) {
        case 1:
            return kTypeInteger;
        case 2:
            return kTypeFloat;
        case 3:
            return kTypeString;
        default:
            return kTypeNone;
    }
}

namespace {

std::string formatWithText(std::string_view pattern, std::string_view text) {
    std::string out;
    const std::size_t at = pattern.find("%s");
    out.append(pattern.substr(0, at));
    out.append(text);
    out.append(pattern.substr(at + 2));
    return out;
}

// Keys of the function, symbol and variable tables: trimmed of every
// character up to U+0020 and upper-cased in ASCII.
std::string nameKey(std::string_view name) {
    return textutil::upperTrim(name);
}

// ---- Function and symbol tables ------------------------------------------------

using OverloadSet =
    TSortedDictionary<TParameterList, std::shared_ptr<TFunctionCallDefinitionPrivate>>;

struct FunctionTables {
    std::shared_mutex mutex;
    std::map<std::string, std::unique_ptr<OverloadSet>> functions;
    std::unordered_map<std::string, const char*> symbols;
};

FunctionTables& functionTables() {
    static FunctionTables tables;
    return tables;
}

void addFunctionDefinition(std::string_view name, TExpressionFunction func,
                           std::initializer_list<TTypeMask> parameters, TTypeMask returnType) {
    auto def = std::make_shared<TFunctionCallDefinitionPrivate>();
    def->Name = std::string(name);
    for (TTypeMask m : parameters)
        def->Parameters.push_back(static_cast<TTypeMask>(m & kValueTypeMask));
    def->VarArgs = parameters.size() > 0 && (*(parameters.end() - 1) & kValueTypeMask) == 0;
    def->ReturnType = static_cast<TTypeMask>(returnType & kValueTypeMask);
    def->Func = std::move(func);

    FunctionTables& t = functionTables();
    std::unique_lock lock(t.mutex);
    std::unique_ptr<OverloadSet>& set = t.functions[nameKey(name)];
    if (!set) set = std::make_unique<OverloadSet>(&TFunctionParameterComparer::Compare);
    const TParameterList key = def->Parameters;
    set->AddOrSetValue(key, std::move(def));
}

std::once_flag gInitialized;

// ---- Variables -------------------------------------------------------------------

struct VariableDefinition {
    std::string Name;
    TTypeMask VarType = 0;
    const void* Variable = nullptr;
    std::shared_ptr<const void> Storage;
};

std::map<std::string, VariableDefinition>& variableTable() {
    thread_local std::map<std::string, VariableDefinition> table;
    return table;
}

}  // namespace

// ---- Parse tree ------------------------------------------------------------------

TOperationNode::~TOperationNode() {
    // Tear deep trees down without recursion.
    std::vector<std::unique_ptr<TOperationNode>> pending = std::move(Parameters);
    while (!pending.empty()) {
        std::unique_ptr<TOperationNode> node = std::move(pending.back());
        pending.pop_back();
        if (!node) continue;
        for (auto& child : node->Parameters)
            pending.push_back(std::move(child));
        node->Parameters.clear();
    }
}

TOperationNode* TOperationNode::AddParameter(std::unique_ptr<TOperationNode> node) {
    node->Parent = this;
    Parameters.push_back(std::move(node));
    return Parameters.back().get();
}

void TOperationNode::PostOrderTraverseRight2Left(const std::function<void(TOperationNode&)>& proc) {
    struct Frame {
        TOperationNode* node;
        std::size_t visited;  // operands visited, from the last
    };
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.visited < f.node->Parameters.size()) {
            TOperationNode* child =
                f.node->Parameters[f.node->Parameters.size() - 1 - f.visited].get();
            ++f.visited;
            stack.push_back({child, 0});
        } else {
            TOperationNode* node = f.node;
            stack.pop_back();
            proc(*node);
        }
    }
}

// ---- Value stack -----------------------------------------------------------------

TPrimitiveStack::TPrimitiveStack(int32_t numEntries) {
    const std::size_t n = static_cast<std::size_t>(numEntries > 0 ? numEntries : 1);
    cells_.assign(3 * n, 0);
    strings_.resize(n);
}

void TPrimitiveStack::throwOverflow() const {
    throw Exception("Value stack overflow.");
}

void TPrimitiveStack::PushString(std::string value) {
    ensureRoom(2);
    if (stringTop_ >= strings_.size()) throwOverflow();
    strings_[stringTop_] = std::move(value);
    cells_[top_] = static_cast<uint32_t>(stringTop_++);
    cells_[top_ + 1] = kTypeString;
    top_ += 2;
}

void TPrimitiveStack::PushString(std::string_view value) {
    ensureRoom(2);
    if (stringTop_ >= strings_.size()) throwOverflow();
    strings_[stringTop_].assign(value);
    cells_[top_] = static_cast<uint32_t>(stringTop_++);
    cells_[top_ + 1] = kTypeString;
    top_ += 2;
}

uint32_t TPrimitiveStack::popTag() {
    if (top_ == 0) throw Exception("Invalid value type (0) on stack.");
    const uint32_t tag = cells_[top_ - 1];
    const std::size_t need = tag == kTypeFloat ? 3 : 2;
    if ((tag != kTypeInteger && tag != kTypeFloat && tag != kTypeString) || top_ < need) {
        throw Exception("Invalid value type (" + std::to_string(static_cast<long long>(tag)) +
                        ") on stack.");
    }
    return tag;
}

int32_t TPrimitiveStack::PopInteger() {
    switch (popTag()) {
        case kTypeInteger:
            top_ -= 2;
            return static_cast<int32_t>(cells_[top_]);
        case kTypeFloat: {
            top_ -= 3;
            double v;
            std::memcpy(&v, &cells_[top_], sizeof v);
            // Truncation toward zero to 64 bits, keeping the low 32 bits.
            if (!(std::fabs(v) < 9223372036854775808.0)) return 0;
            return static_cast<int32_t>(
                static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v))));
        }
        default:
            top_ -= 2;
            strings_[--stringTop_].clear();
            return 0;
    }
}

double TPrimitiveStack::PopFloat() {
    switch (popTag()) {
        case kTypeInteger:
            top_ -= 2;
            return static_cast<int32_t>(cells_[top_]);
        case kTypeFloat: {
            top_ -= 3;
            double v;
            std::memcpy(&v, &cells_[top_], sizeof v);
            return v;
        }
        default:
            top_ -= 2;
            strings_[--stringTop_].clear();
            return 0.0;
    }
}

std::string TPrimitiveStack::PopString() {
    switch (popTag()) {
        case kTypeInteger:
            top_ -= 2;
            return {};
        case kTypeFloat:
            top_ -= 3;
            return {};
        default:
            top_ -= 2;
            return std::move(strings_[--stringTop_]);
    }
}

void TPrimitiveStack::Clear() {
    for (std::size_t i = 0; i < stringTop_; ++i)
        strings_[i].clear();
    stringTop_ = 0;
    top_ = 0;
}

// ---- Function table ----------------------------------------------------------------

int TFunctionParameterComparer::Compare(const TParameterList& left, const TParameterList& right) {
    if (left.size() != right.size())
        return static_cast<int>(left.size()) - static_cast<int>(right.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        if (left[i] != right[i]) return static_cast<int>(left[i]) - static_cast<int>(right[i]);
    return 0;
}

void InitializeMathParser() {
    std::call_once(gInitialized, [] {
        math_parser_detail::CompileTokenPatterns();
        FunctionTables& t = functionTables();
        {
            std::unique_lock lock(t.mutex);
            for (const TOperationInfo& info : OperationTable)
                if (info.FunctionName && info.Symbol)
                    t.symbols.emplace(nameKey(info.FunctionName), info.Symbol);
        }
        randomSeed();  // the generator takes its clock seed before any draw
        math_parser_detail::RegisterFunctions(&addFunctionDefinition);
    });
}

void RegisterFunctionSignature(std::string_view name, TExpressionFunction func,
                               std::initializer_list<TTypeMask> parameters, TTypeMask returnType) {
    InitializeMathParser();
    addFunctionDefinition(name, std::move(func), parameters, returnType);
}

const char* OperatorSymbolOf(std::string_view functionName) {
    InitializeMathParser();
    FunctionTables& t = functionTables();
    std::shared_lock lock(t.mutex);
    auto it = t.symbols.find(nameKey(functionName));
    return it == t.symbols.end() ? nullptr : it->second;
}

std::string TypeMaskListToText(const TParameterList& types) {
    std::string out;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i) out += ", ";
        switch (types[i] & kValueTypeMask) {
            case kTypeInteger:
                out += "integer";
                break;
            case kTypeFloat:
                out += "float";
                break;
            case kTypeString:
                out += "string";
                break;
            default:
                out += "...";
                break;
        }
    }
    return out;
}

TFunctionDefinitionRef FindFunction(std::string_view name, const TParameterList& argTypes,
                                    std::vector<TParameterList>& candidates) {
    InitializeMathParser();
    candidates.clear();
    FunctionTables& t = functionTables();
    std::shared_lock lock(t.mutex);
    auto it = t.functions.find(nameKey(name));
    if (it == t.functions.end()) return nullptr;
    const OverloadSet& set = *it->second;

    int best = -1;
    std::vector<TFunctionDefinitionRef> ties;
    const std::size_t a = argTypes.size();
    for (int32_t i = 0; i < set.Count(); ++i) {
        const auto& pair = set.PairAt(i);
        const TParameterList& params = pair.Key;
        candidates.push_back(params);
        const std::size_t p = params.size();
        if (p > a) continue;
        if (p < a && !(p > 0 && params.back() == kTypeNone)) continue;
        int score = 0;
        bool applicable = true;
        for (std::size_t j = 0; j < p && applicable; ++j) {
            const TTypeMask e = params[j];
            const TTypeMask arg = static_cast<TTypeMask>(argTypes[j] & kValueTypeMask);
            if (e == arg)
                ++score;
            else if (e == kTypeNone || (e == kTypeFloat && arg == kTypeInteger))
                continue;
            else
                applicable = false;
        }
        if (!applicable) continue;
        if (score > best) {
            best = score;
            ties.assign(1, pair.Value);
        } else if (score == best) {
            ties.push_back(pair.Value);
        }
    }
    if (ties.empty()) return nullptr;
    if (ties.size() > 1) {
        auto sym = t.symbols.find(nameKey(name));
        const char* symbol = sym == t.symbols.end() ? nullptr : sym->second;
        std::string text =
            "Multiple function match possibilities.  Disambiguate with type casts.\r\n"
            "The following functions match:\r\n";
        for (int32_t i = 0; i < set.Count(); ++i) {
            const auto& pair = set.PairAt(i);
            text += symbol ? std::string("operator ") + symbol : pair.Value->Name;
            text += "(" + TypeMaskListToText(pair.Key) + ")\r\n";
        }
        throw Exception(text);
    }
    return ties.front();
}

std::vector<TFunctionDefinitionRef> RegisteredFunctions() {
    InitializeMathParser();
    FunctionTables& t = functionTables();
    std::shared_lock lock(t.mutex);
    std::vector<TFunctionDefinitionRef> out;
    for (const auto& [key, set] : t.functions)
        for (int32_t i = 0; i < set->Count(); ++i)
            out.push_back(set->PairAt(i).Value);
    return out;
}

// ---- Variables -------------------------------------------------------------------

void DefineVariable(std::string_view name, TVariableStorage storage) {
    VariableDefinition def;
    def.Name = std::string(name);
    std::visit(
        [&](auto& ptr) {
            using T = typename std::decay_t<decltype(ptr)>::element_type;
            if (!ptr) throw Exception("Variable " + def.Name + " has no storage.");
            def.Variable = ptr.get();
            def.Storage = ptr;
            if constexpr (std::is_same_v<T, int32_t>)
                def.VarType = kTypeInteger | kKindVariable;
            else if constexpr (std::is_same_v<T, double>)
                def.VarType = kTypeFloat | kKindVariable;
            else
                def.VarType = kTypeString | kKindVariable;
        },
        storage);
    variableTable().insert_or_assign(nameKey(name), std::move(def));
}

void DefineIntegerVariable(std::string_view name, std::shared_ptr<int32_t> storage) {
    DefineVariable(name, std::move(storage));
}
void DefineFloatVariable(std::string_view name, std::shared_ptr<double> storage) {
    DefineVariable(name, std::move(storage));
}
void DefineStringVariable(std::string_view name, std::shared_ptr<std::string> storage) {
    DefineVariable(name, std::move(storage));
}

void UndefineVariable(std::string_view name) {
    variableTable().erase(nameKey(name));
}

bool IsVariableDefined(std::string_view name) {
    return variableTable().count(nameKey(name)) != 0;
}

ScopedExpressionVariables::~ScopedExpressionVariables() {
    for (const std::string& name : names_)
        UndefineVariable(name);
}

void ScopedExpressionVariables::Define(std::string_view name, TVariableStorage storage) {
    DefineVariable(name, std::move(storage));
    names_.emplace_back(name);
}

// ---- Compilation -----------------------------------------------------------------

std::shared_ptr<TExpression> FlattenExpressionTreeIntoRPNAndSimplify(TOperationNode* root) {
    InitializeMathParser();
    struct Pending {
        std::string key;
        TOperationStep step;
    };
    std::vector<Pending> list;
    std::vector<std::shared_ptr<const void>> storage;

    if (root) {
        root->PostOrderTraverseRight2Left([&](TOperationNode& node) {
            Pending p;
            TOperationStep& s = p.step;
            switch (node.TheType & kKindMask) {
                case kKindOperation:
                    if (node.TheOperation != opFunction)
                        node.TheData = std::string(OperationTable[node.TheOperation].FunctionName);
                    p.key = std::get<std::string>(node.TheData);
                    s.OpType = node.TheType;
                    s.Parameters = static_cast<int32_t>(node.Parameters.size());
                    break;
                case kKindVariable: {
                    const std::string& name = std::get<std::string>(node.TheData);
                    auto& table = variableTable();
                    auto it = table.find(nameKey(name));
                    if (it == table.end())
                        throw Exception(formatWithText("Variable %s not defined.", name));
                    s.OpType = it->second.VarType;
                    s.Variable = it->second.Variable;
                    storage.push_back(it->second.Storage);
                    break;
                }
                default:
                    s.OpType = node.TheType;
                    switch (node.TheType & kValueTypeMask) {
                        case kTypeInteger:
                            s.IntValue = std::get<int32_t>(node.TheData);
                            break;
                        case kTypeFloat:
                            s.FloatValue = std::get<double>(node.TheData);
                            break;
                        default:
                            s.StrValue = std::get<std::string>(node.TheData);
                            break;
                    }
                    break;
            }
            list.push_back(std::move(p));
        });
    }

    std::vector<TOperationStep> program;
    program.reserve(list.size());
    std::vector<TTypeMask> typeStack;
    TParameterList args;
    std::vector<TParameterList> candidates;
    // Calls resolved so far in this compile, by name and argument types.
    std::map<std::pair<std::string, TParameterList>, TFunctionDefinitionRef> resolved;
    for (Pending& p : list) {
        TOperationStep& step = p.step;
        if ((step.OpType & kKindMask) == kKindOperation && (step.OpType & kValueTypeMask) == 0) {
            const std::size_t n = static_cast<std::size_t>(step.Parameters);
            if (n > typeStack.size()) throw Exception("Internal expression state error.");
            // The top of the type stack holds the first argument.
            args.assign(typeStack.rbegin(), typeStack.rbegin() + static_cast<std::ptrdiff_t>(n));
            typeStack.resize(typeStack.size() - n);
            auto memo = resolved.find({p.key, args});
            TFunctionDefinitionRef def =
                memo != resolved.end() ? memo->second : FindFunction(p.key, args, candidates);
            if (!def) {
                if (candidates.empty())
                    throw Exception(formatWithText("Function matching %s not found.", p.key));
                const char* symbol = OperatorSymbolOf(p.key);
                std::string text = symbol ? "Function matching operator " + std::string(symbol) +
                                                "(" + TypeMaskListToText(args) + ") not found."
                                          : "Function matching " + p.key + "(" +
                                                TypeMaskListToText(args) + ") not found.";
                text += "\r\nThe following functions exist:\r\n";
                for (const TParameterList& c : candidates) {
                    text += symbol ? "operator " + std::string(symbol) : p.key;
                    text += "(" + TypeMaskListToText(c) + ")\r\n";
                }
                throw Exception(text);
            }
            if (memo == resolved.end()) resolved.emplace(std::make_pair(p.key, args), def);
            step.OpType = static_cast<TTypeMask>((step.OpType & kKindMask) | def->ReturnType);
            step.FuncDef = std::move(def);
        }
        typeStack.push_back(static_cast<TTypeMask>(step.OpType & kValueTypeMask));
        program.push_back(std::move(step));
    }
    return std::make_shared<TExpression>(std::move(program), std::move(storage));
}

IExpressionRef CompileExpressionWithTree(std::string_view text,
                                         std::unique_ptr<TOperationNode>& tree) {
    tree.reset();
    std::unique_ptr<TOperationNode> parsed = ParseExpressionText(text);
    std::shared_ptr<TExpression> expression = FlattenExpressionTreeIntoRPNAndSimplify(parsed.get());
    tree = std::move(parsed);
    return expression;
}

IExpressionRef CompileExpression(std::string_view text) {
    std::unique_ptr<TOperationNode> tree;
    return CompileExpressionWithTree(text, tree);
}

// ---- Evaluation ------------------------------------------------------------------

TExpression::TExpression(std::vector<TOperationStep> steps,
                         std::vector<std::shared_ptr<const void>> variableStorage)
    : FSteps(std::move(steps)),
      FStorage(std::move(variableStorage)),
      FValueStack(static_cast<int32_t>(2 * FSteps.size())) {}

ExpressionValue TExpression::fail(std::string message) {
    FValueStack.Clear();
    FEvaluationError = true;
    FEvaluationErrorMessage = std::move(message);
    return {};
}

ExpressionValue TExpression::Evaluate() {
    FEvaluationError = false;
    FEvaluationErrorMessage.clear();
    TTypeMask resultType = kTypeNone;
    try {
        for (const TOperationStep& step : FSteps) {
            switch (step.OpType & kKindMask) {
                case kKindConstant:
                    switch (step.OpType & kValueTypeMask) {
                        case kTypeInteger:
                            FValueStack.PushInteger(step.IntValue);
                            break;
                        case kTypeFloat:
                            FValueStack.PushFloat(step.FloatValue);
                            break;
                        default:
                            FValueStack.PushString(std::string_view(step.StrValue));
                            break;
                    }
                    break;
                case kKindVariable:
                    switch (step.OpType & kValueTypeMask) {
                        case kTypeInteger:
                            FValueStack.PushInteger(*static_cast<const int32_t*>(step.Variable));
                            break;
                        case kTypeFloat:
                            FValueStack.PushFloat(*static_cast<const double*>(step.Variable));
                            break;
                        default:
                            FValueStack.PushString(
                                std::string_view(*static_cast<const std::string*>(step.Variable)));
                            break;
                    }
                    break;
                default:
                    if (step.FuncDef->VarArgs) FValueStack.PushInteger(step.Parameters);
                    step.FuncDef->Func(FValueStack);
                    break;
            }
            resultType = static_cast<TTypeMask>(step.OpType & kValueTypeMask);
        }
        ExpressionValue result;
        switch (resultType) {
            case kTypeInteger:
                result = FValueStack.PopInteger();
                break;
            case kTypeFloat:
                result = FValueStack.PopFloat();
                break;
            case kTypeString:
                result = FValueStack.PopString();
                break;
            default:
                break;
        }
        if (FValueStack.CellsInUse() != 0) {
            return fail(
                "Internal expression state error: stack not empty at end of evaluation.  Please "
                "contact Velmora for assistance.");
        }
        return result;
    } catch (const std::exception& e) {
        return fail(std::string("Error: ") + e.what());
    } catch (...) {
        return fail("Error: unknown failure");
    }
}

void TExpression::EnumerateSteps(const TStepProc& proc) const {
    for (const TOperationStep& step : FSteps) {
        ExpressionValue value;
        switch (step.OpType & kKindMask) {
            case kKindConstant:
                switch (step.OpType & kValueTypeMask) {
                    case kTypeInteger:
                        value = step.IntValue;
                        break;
                    case kTypeFloat:
                        value = step.FloatValue;
                        break;
                    default:
                        value = step.StrValue;
                        break;
                }
                break;
            case kKindVariable:
                switch (step.OpType & kValueTypeMask) {
                    case kTypeInteger:
                        value = *static_cast<const int32_t*>(step.Variable);
                        break;
                    case kTypeFloat:
                        value = *static_cast<const double*>(step.Variable);
                        break;
                    default:
                        value = *static_cast<const std::string*>(step.Variable);
                        break;
                }
                break;
            default:
                value = step.Parameters;
                break;
        }
        proc(step.OpType, step.FuncDef.get(), value);
    }
}

}  // namespace kx
