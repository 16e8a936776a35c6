// The parser of the expression language: the token patterns (PCRE2) and
// the precedence-climbing parse of a text into its operation tree.
#include "core/expr/MathParser.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <string>

#include "core/text/FormatSettings.hpp"
#include "core/expr/MathParserFunctions.hpp"
#include "core/text/StringCompare.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

namespace {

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
        throw Exception("Unexpected token at character " +
                        std::to_string(static_cast<long long>(characterPosition())) + ".");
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
        throw Exception("Expression nested too deeply at character " +
                        std::to_string(static_cast<long long>(characterPosition())) + ".");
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

}  // namespace

namespace math_parser_detail {

void CompileTokenPatterns() {
    tokenPatterns();
}

}  // namespace math_parser_detail

std::unique_ptr<TOperationNode> ParseExpressionText(std::string_view text) {
    InitializeMathParser();
    ParsingState state(text);
    return state.ParseExpression(0);
}

}  // namespace kx
