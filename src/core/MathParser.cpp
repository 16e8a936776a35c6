#include "core/MathParser.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

#include "core/FormatSettings.hpp"
#include "core/MathParserFunctions.hpp"
#include "core/SortedDictionary.hpp"
#include "core/StringCompare.hpp"
#include "platform/TextCodec.hpp"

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

std::string formatWithInt(const char* pattern, long long value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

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
    std::size_t b = 0, e = name.size();
    while (b < e && static_cast<unsigned char>(name[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(name[e - 1]) <= 32)
        --e;
    std::string key(name.substr(b, e - b));
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return key;
}

// ---- Token patterns ------------------------------------------------------------

struct TokenDef {
    const char* pattern;
    int length;  // characters consumed, -1 for the whole match
};

constexpr std::array<TokenDef, kTokenCount> kTokenDefs{{
    {".", 0},                                             // tokNone
    {R"([A-Za-z_]+[A-Za-z0-9_]*)", -1},                   // tokIdentifier
    {R"([-+]?[0-9]+)", -1},                               // tokInteger
    {R"([-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?)", -1},    // tokFloat
    {R"(('(''|[^'])*')|("(""|[^"])*"))", -1},             // tokString
    {R"(-)", 1},                                          // tokMinus
    {R"(\+)", 1},                                         // tokPlus
    {R"(\*)", 1},                                         // tokStar
    {R"(/)", 1},                                          // tokSlash
    {R"(>[^=])", 1},                                      // tokGT
    {R"(<[^>=])", 1},                                     // tokLT
    {R"(>=)", 2},                                         // tokGTE
    {R"(<=)", 2},                                         // tokLTE
    {R"(<>)", 2},                                         // tokNE
    {R"(==)", 2},                                         // tokEQ
    {R"([Bb][Ii][Tt][Aa][Nn][Dd]([^A-Za-z0-9]|\Z))", 6},  // tokBitAnd
    {R"([Bb][Ii][Tt][Oo][Rr]([^A-Za-z0-9]|\Z))", 5},      // tokBitOr
    {R"([Bb][Ii][Tt][Xx][Oo][Rr]([^A-Za-z0-9]|\Z))", 6},  // tokBitXor
    {R"([Bb][Ii][Tt][Nn][Oo][Tt]([^A-Za-z0-9]|\Z))", 6},  // tokBitNot
    {R"([Aa][Nn][Dd]([^A-Za-z0-9]|\Z))", 3},              // tokAnd
    {R"([Oo][Rr]([^A-Za-z0-9]|\Z))", 2},                  // tokOr
    {R"([Xx][Oo][Rr]([^A-Za-z0-9]|\Z))", 3},              // tokXor
    {R"([Nn][Oo][Tt]([^A-Za-z0-9]|\Z))", 3},              // tokNot
    {R"([Ss][Hh][Ll]([^A-Za-z0-9]|\Z))", 3},              // tokShl
    {R"([Ss][Hh][Rr]([^A-Za-z0-9]|\Z))", 3},              // tokShr
    {R"([Mm][Oo][Dd]([^A-Za-z0-9]|\Z))", 3},              // tokMod
    {R"(\^)", 1},                                         // tokHat
    {R"(!)", 1},                                          // tokExclamation
    {R"(\\)", 1},                                         // tokBackslash
    {R"(\()", 1},                                         // tokLParen
    {R"(\))", 1},                                         // tokRParen
    {R"(,)", 1},                                          // tokComma
}};

// The compiled token patterns, made on first use and released at exit.
class TokenPatterns {
  public:
    TokenPatterns() {
        for (int i = 0; i < kTokenCount; ++i) {
            int error = 0;
            PCRE2_SIZE offset = 0;
            codes_[i] = pcre2_compile(
                reinterpret_cast<PCRE2_SPTR>(kTokenDefs[i].pattern), PCRE2_ZERO_TERMINATED,
                PCRE2_MULTILINE | PCRE2_NO_AUTO_CAPTURE | PCRE2_UTF, &error, &offset, nullptr);
            if (!codes_[i]) throw Exception("Token pattern failed to compile.");
        }
    }
    ~TokenPatterns() {
        for (pcre2_code* code : codes_)
            pcre2_code_free(code);
    }
    TokenPatterns(const TokenPatterns&) = delete;
    TokenPatterns& operator=(const TokenPatterns&) = delete;
    const pcre2_code* code(TToken token) const { return codes_[token]; }

  private:
    std::array<pcre2_code*, kTokenCount> codes_{};
};

const TokenPatterns& tokenPatterns() {
    static const TokenPatterns patterns;
    return patterns;
}

constexpr uint32_t tokenBit(TToken token) {
    return uint32_t{1} << token;
}

constexpr std::array<TToken, 4> kPrefixTokens{tokMinus, tokPlus, tokBitNot, tokNot};
constexpr std::array<TToken, 21> kBinaryTokens{
    tokMinus, tokPlus, tokStar, tokSlash,  tokGT,    tokLT,     tokGTE,
    tokLTE,   tokNE,   tokEQ,   tokBitAnd, tokBitOr, tokBitXor, tokAnd,
    tokOr,    tokXor,  tokShl,  tokShr,    tokMod,   tokHat,    tokBackslash};

TOperation prefixOperation(TToken token) {
    switch (token) {
        case tokMinus:
            return opNegate;
        case tokPlus:
            return opPlus;
        case tokBitNot:
            return opBitwiseComplement;
        case tokNot:
            return opLogicalComplement;
        case tokExclamation:
            return opFactorial;
        default:
            return opNone;
    }
}

TOperation binaryOperation(TToken token) {
    switch (token) {
        case tokMinus:
            return opSubtract;
        case tokPlus:
            return opAdd;
        case tokStar:
            return opMultiply;
        case tokSlash:
            return opDivide;
        case tokGT:
            return opGT;
        case tokLT:
            return opLT;
        case tokGTE:
            return opGTE;
        case tokLTE:
            return opLTE;
        case tokNE:
            return opNE;
        case tokEQ:
            return opEQ;
        case tokBitAnd:
            return opBitwiseAnd;
        case tokBitOr:
            return opBitwiseOr;
        case tokBitXor:
            return opBitwiseXor;
        case tokAnd:
            return opLogicalAnd;
        case tokOr:
            return opLogicalOr;
        case tokXor:
            return opLogicalXor;
        case tokShl:
            return opShiftLeft;
        case tokShr:
            return opShiftRight;
        case tokMod:
            return opMod;
        case tokHat:
            return opExp;
        case tokBackslash:
            return opIntDiv;
        default:
            return opNone;
    }
}

int precedence(TOperation op) {
    return OperationTable[op].Precedence;
}

// ---- Parser --------------------------------------------------------------------

struct SavedState {
    std::size_t CurIdx;
    std::string_view CurToken;
    TToken CurTokenType;
    std::size_t CurTokenLen;
};

// The state of one parse. Positions are byte offsets into the (valid UTF-8)
// text; error messages count characters.
class ParsingState {
  public:
    explicit ParsingState(std::string_view text)
        : expression_(platform::toValidUtf8(text)), match_(pcre2_match_data_create(4, nullptr)) {
        if (!match_) throw std::bad_alloc();
    }
    ~ParsingState() { pcre2_match_data_free(match_); }
    ParsingState(const ParsingState&) = delete;
    ParsingState& operator=(const ParsingState&) = delete;

    std::unique_ptr<TOperationNode> ParseExpression(uint32_t terminators);

  private:
    void SkipWhitespace() {
        while (curIdx_ < expression_.size()) {
            std::size_t next = curIdx_;
            if (!isWhiteSpaceChar(decodeUtf8(expression_, next))) break;
            curIdx_ = next;
        }
    }
    bool AtEnd() {
        SkipWhitespace();
        return curIdx_ >= expression_.size();
    }
    bool TryToken(TToken token);
    void ConsumeToken() {
        curIdx_ += curTokenLen_;
        curToken_ = {};
        curTokenLen_ = 0;
        curTokenType_ = tokNone;
    }
    void PushState() { stack_.push_back({curIdx_, curToken_, curTokenType_, curTokenLen_}); }
    void PopState() {
        const SavedState s = stack_.back();
        stack_.pop_back();
        curIdx_ = s.CurIdx;
        curToken_ = s.CurToken;
        curTokenType_ = s.CurTokenType;
        curTokenLen_ = s.CurTokenLen;
    }
    void DropState() { stack_.pop_back(); }

    bool tryTerminator(uint32_t terminators) {
        for (int t = 0; t < kTokenCount; ++t)
            if ((terminators & tokenBit(static_cast<TToken>(t))) &&
                TryToken(static_cast<TToken>(t)))
                return true;
        return false;
    }
    std::unique_ptr<TOperationNode> parsePrimary();

    int characterPosition() const {
        int chars = 0;
        for (std::size_t i = 0; i < curIdx_ && i < expression_.size(); ++i)
            if ((static_cast<unsigned char>(expression_[i]) & 0xC0) != 0x80) ++chars;
        return chars + 1;
    }
    [[noreturn]] void unexpectedEnd() const { throw Exception("Unexpected end of expression."); }
    [[noreturn]] void unexpectedToken() const {
        throw Exception(formatWithInt("Unexpected token at character %lld.", characterPosition()));
    }

    std::string expression_;
    std::size_t curIdx_ = 0;
    std::string_view curToken_;
    TToken curTokenType_ = tokNone;
    std::size_t curTokenLen_ = 0;
    std::vector<SavedState> stack_;
    pcre2_match_data* match_;
    int depth_ = 0;
};

bool ParsingState::TryToken(TToken token) {
    if (token == tokNone || AtEnd()) return false;
    const int rc = pcre2_match(tokenPatterns().code(token),
                               reinterpret_cast<PCRE2_SPTR>(expression_.data()), expression_.size(),
                               curIdx_, PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, match_, nullptr);
    if (rc < 0) {
        curToken_ = {};
        curTokenLen_ = 0;
        curTokenType_ = tokNone;
        return false;
    }
    // Anchored at the current position: the same match an unanchored search
    // would find there, without scanning the rest of the text.
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match_);
    const std::size_t matchLen = ov[1] - ov[0];
    const int length = kTokenDefs[token].length;
    // Fixed token lengths count ASCII characters, so they are byte counts.
    curTokenLen_ = length < 0 ? matchLen : static_cast<std::size_t>(length);
    curToken_ = std::string_view(expression_).substr(curIdx_, curTokenLen_);
    curTokenType_ = token;
    return true;
}

std::unique_ptr<TOperationNode> ParsingState::ParseExpression(uint32_t terminators) {
    if (++depth_ > kMaxExpressionNesting) {
        throw Exception(
            formatWithInt("Expression nested too deeply at character %lld.", characterPosition()));
    }
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{depth_};

    std::unique_ptr<TOperationNode> result;
    TOperationNode* attach = nullptr;
    for (;;) {
        if (AtEnd()) {
            if (terminators == 0) return result;
            unexpectedEnd();
        }
        if (tryTerminator(terminators)) return result;

        // Prefix operators: the chain grows inward.
        std::unique_ptr<TOperationNode> prefixOuter;
        TOperationNode* prefixInner = nullptr;
        for (bool found = true; found;) {
            found = false;
            for (TToken t : kPrefixTokens) {
                if (!TryToken(t)) continue;
                auto node = std::make_unique<TOperationNode>(prefixOperation(t), kKindOperation);
                if (!prefixOuter) {
                    prefixInner = node.get();
                    prefixOuter = std::move(node);
                } else {
                    prefixInner = prefixInner->AddParameter(std::move(node));
                }
                ConsumeToken();
                found = true;
                break;
            }
        }

        std::unique_ptr<TOperationNode> primary = parsePrimary();

        // Postfix operators: each new one takes the chain so far.
        std::unique_ptr<TOperationNode> postOuter;
        TOperationNode* postInner = nullptr;
        while (TryToken(tokExclamation)) {
            auto node = std::make_unique<TOperationNode>(opFactorial, kKindOperation);
            if (postOuter)
                node->AddParameter(std::move(postOuter));
            else
                postInner = node.get();
            postOuter = std::move(node);
            ConsumeToken();
        }

        // Postfix chain, then prefix chain, then the primary: a postfix
        // operator applies to the prefix-operated operand.
        auto hang = [&](std::unique_ptr<TOperationNode> subtree) {
            TOperationNode* raw = subtree.get();
            if (!result)
                result = std::move(subtree);
            else
                attach->AddParameter(std::move(subtree));
            return raw;
        };
        if (postOuter) {
            hang(std::move(postOuter));
            attach = postInner;
        }
        if (prefixOuter) {
            hang(std::move(prefixOuter));
            attach = prefixInner;
        }
        attach = hang(std::move(primary));

        if (AtEnd()) {
            if (terminators == 0) return result;
            unexpectedEnd();
        }
        if (tryTerminator(terminators)) return result;

        TToken op = tokNone;
        for (TToken t : kBinaryTokens) {
            if (TryToken(t)) {
                op = t;
                break;
            }
        }
        if (op == tokNone) unexpectedToken();

        // Precedence climbing from the attach point.
        auto node = std::make_unique<TOperationNode>(binaryOperation(op), kKindOperation);
        TOperationNode* raw = node.get();
        TOperationNode* p = attach;
        while (p && precedence(p->TheOperation) >= precedence(raw->TheOperation))
            p = p->Parent;
        if (p) {
            std::unique_ptr<TOperationNode> last = std::move(p->Parameters.back());
            p->Parameters.pop_back();
            raw->AddParameter(std::move(last));
            p->AddParameter(std::move(node));
        } else {
            raw->AddParameter(std::move(result));
            result = std::move(node);
        }
        attach = raw;
        ConsumeToken();
    }
}

std::unique_ptr<TOperationNode> ParsingState::parsePrimary() {
    if (TryToken(tokIdentifier)) {
        auto node = std::make_unique<TOperationNode>(opNone, kKindVariable, std::string(curToken_));
        ConsumeToken();
        if (TryToken(tokLParen)) {
            ConsumeToken();
            node->TheOperation = opFunction;
            node->TheType = kKindOperation;
            if (TryToken(tokRParen)) {
                ConsumeToken();
                return node;
            }
            for (;;) {
                std::unique_ptr<TOperationNode> arg =
                    ParseExpression(tokenBit(tokRParen) | tokenBit(tokComma));
                if (!arg) unexpectedToken();  // an empty argument
                node->AddParameter(std::move(arg));
                if (curTokenType_ == tokRParen) break;
                ConsumeToken();
            }
            ConsumeToken();
        }
        return node;
    }
    if (TryToken(tokInteger)) {
        const std::size_t intLen = curTokenLen_;
        PushState();
        std::unique_ptr<TOperationNode> node;
        if (TryToken(tokFloat) && curTokenLen_ > intLen) {
            DropState();
            node = std::make_unique<TOperationNode>(opNone, kTypeFloat,
                                                    StrToFloat(curToken_, enUsFormatSettings()));
        } else {
            PopState();
            node = std::make_unique<TOperationNode>(opNone, kTypeInteger, StrToInt(curToken_));
        }
        ConsumeToken();
        return node;
    }
    if (TryToken(tokFloat)) {
        auto node = std::make_unique<TOperationNode>(opNone, kTypeFloat,
                                                     StrToFloat(curToken_, enUsFormatSettings()));
        ConsumeToken();
        return node;
    }
    if (TryToken(tokString)) {
        const char quote = curToken_.front();
        const std::string_view inner = curToken_.substr(1, curToken_.size() - 2);
        std::string value;
        value.reserve(inner.size());
        for (std::size_t i = 0; i < inner.size(); ++i) {
            value.push_back(inner[i]);
            if (inner[i] == quote && i + 1 < inner.size() && inner[i + 1] == quote) ++i;
        }
        auto node = std::make_unique<TOperationNode>(opNone, kTypeString, std::move(value));
        ConsumeToken();
        return node;
    }
    if (TryToken(tokLParen)) {
        auto node = std::make_unique<TOperationNode>(opGrouping, kKindOperation);
        ConsumeToken();
        std::unique_ptr<TOperationNode> inner = ParseExpression(tokenBit(tokRParen));
        if (!inner) unexpectedToken();  // "()" as a group
        node->AddParameter(std::move(inner));
        ConsumeToken();
        return node;
    }
    if (AtEnd()) unexpectedEnd();
    unexpectedToken();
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

std::unique_ptr<TOperationNode> ParseExpressionText(std::string_view text) {
    InitializeMathParser();
    ParsingState state(text);
    return state.ParseExpression(0);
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
        throw Exception(formatWithInt("Invalid value type (%lld) on stack.", tag));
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
        tokenPatterns();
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
