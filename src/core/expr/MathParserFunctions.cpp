#include "core/expr/MathParserFunctions.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <type_traits>

#include "core/text/DateTimeText.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/StringCompare.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

using S = TPrimitiveStack;
constexpr TTypeMask I = kTypeInteger;
constexpr TTypeMask F = kTypeFloat;
constexpr TTypeMask T = kTypeString;
constexpr TTypeMask V = kTypeNone;  // variadic tail

int32_t wrap(uint32_t v) {
    return static_cast<int32_t>(v);
}
uint32_t bits(int32_t v) {
    return static_cast<uint32_t>(v);
}

// ---- Random generator ------------------------------------------------------------

// Seeded once, on first use, from the high-resolution clock.
struct RandomState {
    std::mutex mutex;
    uint32_t seed = static_cast<uint32_t>(static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    double last = 0.0;
};

RandomState& randomState() {
    static RandomState state;
    return state;
}

constexpr double kTwoPow32 = 4294967296.0;

uint32_t nextSeed(uint32_t s) {
    return s * 134775813u + 1u;
}

// The next draws of the generator; the caller holds its lock.
double nextFloat(RandomState& r) {
    r.seed = nextSeed(r.seed);
    return r.seed / kTwoPow32;
}
uint32_t nextBelow(RandomState& r, uint32_t range) {
    r.seed = nextSeed(r.seed);
    return static_cast<uint32_t>((static_cast<uint64_t>(r.seed) * range) >> 32);
}

// ---- UTF-16 views -------------------------------------------------------------------

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Length in UTF-16 code units.
int64_t unitLength(std::string_view s) {
    if (isAscii(s)) return static_cast<int64_t>(s.size());
    int64_t n = 0;
    for (std::size_t pos = 0; pos < s.size();)
        n += decodeUtf8(s, pos) >= 0x10000 ? 2 : 1;
    return n;
}

// count units from the 0-based unit start (both already within range).
std::string unitSlice(const std::string& s, int64_t start, int64_t count) {
    if (isAscii(s))
        return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
    const std::u16string u = utf8ToUtf16(s);
    return utf16ToUtf8(std::u16string_view(u).substr(static_cast<std::size_t>(start),
                                                     static_cast<std::size_t>(count)));
}

// Byte offset of a 0-based unit position, and the unit position of a byte
// offset (both on character boundaries).
std::size_t byteOfUnit(std::string_view s, int64_t unit) {
    std::size_t pos = 0;
    int64_t u = 0;
    while (pos < s.size() && u < unit) {
        u += decodeUtf8(s, pos) >= 0x10000 ? 2 : 1;
    }
    return pos;
}

int64_t unitOfByte(std::string_view s, std::size_t byte) {
    std::size_t pos = 0;
    int64_t u = 0;
    while (pos < s.size() && pos < byte)
        u += decodeUtf8(s, pos) >= 0x10000 ? 2 : 1;
    return u;
}

// Strings order by UTF-16 code units: as UTF-8 bytes, except that the
// characters U+E000..U+FFFF (lead bytes EE, EF) follow the supplementary
// characters (lead bytes F0..F4), whose UTF-16 form begins with surrogates.
int compareUnits(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n) return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    auto rank = [](char c) {
        const unsigned v = static_cast<unsigned char>(c);
        return (v == 0xEE || v == 0xEF) ? v + 0x10 : v;
    };
    return rank(a[i]) < rank(b[i]) ? -1 : 1;
}

std::string trimControls(std::string_view s, bool left, bool right) {
    if (left && right) return textutil::trim(s);
    if (left) return textutil::trimLeft(s);
    if (right) return textutil::trimRight(s);
    return std::string(s);
}

// ---- Typed stack access ------------------------------------------------------------

// One body serves the integer, float and string overload of a function.
template <typename T>
T pop(S& s) {
    if constexpr (std::is_same_v<T, int32_t>)
        return s.PopInteger();
    else if constexpr (std::is_same_v<T, double>)
        return s.PopFloat();
    else
        return s.PopString();
}
void push(S& s, int32_t v) {
    s.PushInteger(v);
}
void push(S& s, double v) {
    s.PushFloat(v);
}
void push(S& s, std::string v) {
    s.PushString(std::move(v));
}

// ---- Operators -----------------------------------------------------------------------

void nop(S&) {}

void negateInt(S& s) {
    s.PushInteger(wrap(0u - bits(s.PopInteger())));
}
void negateFloat(S& s) {
    s.PushFloat(0.0 - s.PopFloat());
}

template <typename T, typename Op>
void binary(S& s, Op op) {
    const T a = pop<T>(s);
    const T b = pop<T>(s);
    push(s, T(op(a, b)));
}
template <typename Op>
void intBinary(S& s, Op op) {
    binary<int32_t>(s, op);
}
template <typename Op>
void floatBinary(S& s, Op op) {
    binary<double>(s, op);
}

void addInt(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return wrap(bits(a) + bits(b)); });
}
void addFloat(S& s) {
    floatBinary(s, [](double a, double b) { return a + b; });
}
void addString(S& s) {
    std::string a = s.PopString();
    a += s.PopString();
    s.PushString(std::move(a));
}
void subInt(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return wrap(bits(a) - bits(b)); });
}
void subFloat(S& s) {
    floatBinary(s, [](double a, double b) { return a - b; });
}
void mulInt(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return wrap(bits(a) * bits(b)); });
}
void mulFloat(S& s) {
    floatBinary(s, [](double a, double b) { return a * b; });
}
void divFloat(S& s) {
    floatBinary(s, [](double a, double b) { return a / b; });
}

// A comparison gives the integer 1 or 0; strings compare by UTF-16 units.
template <typename T, typename Cmp>
void compare(S& s) {
    const T a = pop<T>(s);
    const T b = pop<T>(s);
    bool holds = false;
    if constexpr (std::is_same_v<T, std::string>)
        holds = Cmp{}(compareUnits(a, b), 0);
    else
        holds = Cmp{}(a, b);
    s.PushInteger(holds ? 1 : 0);
}

void bitAnd(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return a & b; });
}
void bitOr(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return a | b; });
}
void bitXor(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return a ^ b; });
}
void bitNot(S& s) {
    s.PushInteger(~s.PopInteger());
}
void logicalAnd(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return (a != 0 && b != 0) ? 1 : 0; });
}
void logicalOr(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return (a != 0 || b != 0) ? 1 : 0; });
}
void logicalXor(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return ((a != 0) != (b != 0)) ? 1 : 0; });
}
void logicalNot(S& s) {
    s.PushInteger(s.PopInteger() == 0 ? 1 : 0);
}
void shiftLeft(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return wrap(bits(a) << (bits(b) & 31)); });
}
void shiftRight(S& s) {
    intBinary(s, [](int32_t a, int32_t b) { return wrap(bits(a) >> (bits(b) & 31)); });
}

void checkIntDivision(int32_t a, int32_t b) {
    if (b == 0) throw EDivByZero();
    if (a == std::numeric_limits<int32_t>::min() && b == -1) throw EIntOverflow();
}
void modInt(S& s) {
    intBinary(s, [](int32_t a, int32_t b) {
        checkIntDivision(a, b);
        return a % b;
    });
}
void intDiv(S& s) {
    intBinary(s, [](int32_t a, int32_t b) {
        checkIntDivision(a, b);
        return a / b;
    });
}

double powerInt(double x, int32_t n) {
    uint32_t e = n < 0 ? 0u - bits(n) : bits(n);
    double result = 1.0;
    double base = x;
    while (e != 0) {
        if (e & 1u) result *= base;
        e >>= 1;
        if (e != 0) base *= base;
    }
    return n < 0 ? 1.0 / result : result;
}

double powerFloat(double a, double b) {
    if (b == 0.0) return 1.0;
    if (a == 0.0 && b > 0.0) return 0.0;
    if (std::trunc(b) == b && std::fabs(b) <= 2147483647.0) {
        return powerInt(a, static_cast<int32_t>(b));
    }
    if (a < 0.0) throw EInvalidOp();
    return std::exp(b * std::log(a));
}

void powFloatInt(S& s) {
    const double a = s.PopFloat();
    const int32_t n = s.PopInteger();
    s.PushFloat(powerInt(a, n));
}
void powFloatFloat(S& s) {
    floatBinary(s, powerFloat);
}

void factorial(S& s) {
    static constexpr std::array<int32_t, 13> kTable{
        1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600};
    const int32_t n = s.PopInteger();
    if (n < 0) throw Exception("Invalid negative factorial parameter");
    if (n > 12) throw EOverflow("");
    s.PushInteger(kTable[static_cast<std::size_t>(n)]);
}

// ---- Numeric functions ------------------------------------------------------------------

// A function of one float argument.
TExpressionFunction floatUnary(double (*fn)(double)) {
    return [fn](S& s) { s.PushFloat(fn(s.PopFloat())); };
}

constexpr double kTiny = 1e-12;

double fSinh(double x) {
    return std::fabs(x) <= kTiny ? 0.0 : (std::exp(x) - std::exp(-x)) / 2.0;
}
double fCosh(double x) {
    return std::fabs(x) <= kTiny ? 1.0 : (std::exp(x) + std::exp(-x)) / 2.0;
}
double fAcosh(double x) {
    if (!(x >= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return std::log(x + (x + 1.0) * std::sqrt((x - 1.0) / (x + 1.0)));
}
double fAtanh(double x) {
    if (std::fabs(x - 1.0) <= kTiny) return std::numeric_limits<double>::infinity();
    if (std::fabs(x + 1.0) <= kTiny) return -std::numeric_limits<double>::infinity();
    return 0.5 * std::log((1.0 + x) / (1.0 - x));
}
double fAcoth(double x) {
    if (std::fabs(x - 1.0) <= kTiny) return std::numeric_limits<double>::infinity();
    if (std::fabs(x + 1.0) <= kTiny) return -std::numeric_limits<double>::infinity();
    return 0.5 * std::log((x + 1.0) / (x - 1.0));
}
double fAsech(double x) {
    if (std::fabs(x) <= kTiny) return std::numeric_limits<double>::infinity();
    if (std::fabs(x - 1.0) <= kTiny) return 0.0;
    return std::log((1.0 + std::sqrt(1.0 - x * x)) / x);
}
double fAcsch(double x) {
    if (std::fabs(x) <= kTiny) return std::numeric_limits<double>::infinity();
    if (x < 0.0) return std::log((1.0 - std::sqrt(x * x + 1.0)) / x);
    return std::log((1.0 + std::sqrt(x * x + 1.0)) / x);
}
double fSgn(double x) {
    if (x == 0.0) return 0.0;
    return std::signbit(x) ? -1.0 : 1.0;
}

void absInt(S& s) {
    const int32_t v = s.PopInteger();
    s.PushInteger(v < 0 ? wrap(0u - bits(v)) : v);
}

// The smallest integer not below x, pushed as a float holding it.
void ceilFn(S& s) {
    const double x = s.PopFloat();
    const double t = std::trunc(x);
    s.PushFloat(x - t > 0.0 ? t + 1.0 : t);
}

void randNoArg(S& s) {
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    r.last = nextFloat(r);
    s.PushFloat(r.last);
}

void randFloatArg(S& s) {
    const double x = s.PopFloat();
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    if (x < 0.0) r.seed = static_cast<uint32_t>(std::bit_cast<uint64_t>(x));
    if (x < 0.0 || x > 0.0) r.last = nextFloat(r);
    s.PushFloat(r.last);
}

void randRange(S& s) {
    const int32_t lo = s.PopInteger();
    const int32_t hi = s.PopInteger();
    const uint32_t range = bits(hi) - bits(lo);
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    const int32_t result = wrap(bits(lo) + nextBelow(r, range));
    r.last = result;
    s.PushInteger(result);
}

// Both branches are evaluated; the condition picks one.
template <typename T>
void iif(S& s) {
    const int32_t c = s.PopInteger();
    T a = pop<T>(s);
    T b = pop<T>(s);
    push(s, c != 0 ? std::move(a) : std::move(b));
}

// The variadic tail arrives with its count first.
template <typename T, bool Min>
void extreme(S& s) {
    const int32_t n = s.PopInteger();
    T current = pop<T>(s);
    for (int32_t i = 1; i < n; ++i) {
        const T v = pop<T>(s);
        if (Min ? v < current : v > current) current = v;
    }
    push(s, current);
}
void average(S& s) {
    const int32_t n = s.PopInteger();
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i)
        sum += s.PopFloat();
    s.PushFloat(sum / n);
}

// ---- String functions --------------------------------------------------------------------

int32_t unitAt(const std::string& text, int64_t index) {  // 0-based, in range
    if (isAscii(text)) return static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
    return utf8ToUtf16(text)[static_cast<std::size_t>(index)];
}

void ascFirst(S& s) {
    const std::string text = s.PopString();
    s.PushInteger(text.empty() ? 0 : unitAt(text, 0));
}
void ascAt(S& s) {
    const std::string text = s.PopString();
    const int32_t i = s.PopInteger();
    s.PushInteger(i < 1 || i > unitLength(text) ? 0 : unitAt(text, i - 1));
}

void chr(S& s) {
    const auto unit = static_cast<char16_t>(bits(s.PopInteger()) & 0xFFFFu);
    if (unit < 0x80)
        s.PushString(std::string(1, static_cast<char>(unit)));
    else
        s.PushString(utf16ToUtf8(std::u16string(1, unit)));  // a lone surrogate gives U+FFFD
}

void baseConvert(S& s) {
    const std::string text = s.PopString();
    const int32_t base = s.PopInteger();
    const std::u16string units = utf8ToUtf16(text);
    uint32_t value = 0;
    uint32_t weight = 1;
    for (std::size_t k = units.size(); k-- > 0;) {
        const char16_t c = units[k];
        int32_t digit = -1;
        if (c < 256) {
            if (c == u'-') {
                s.PushInteger(wrap(0u - value));
                return;
            }
            if (c == u'+') {
                s.PushInteger(wrap(value));
                return;
            }
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'A' && c <= u'Z')
                digit = c - u'A' + 10;
            else if (c >= u'a' && c <= u'z')
                digit = c - u'a' + 10;
        }
        if (digit < 0 || digit >= base)
            throw Exception("Invalid character " + utf16ToUtf8(std::u16string(1, c)));
        value += static_cast<uint32_t>(digit) * weight;
        weight *= bits(base);
    }
    s.PushInteger(wrap(value));
}

void strFn(S& s) {
    const double x = s.PopFloat();
    const int32_t width = s.PopInteger();
    const int32_t decimals = s.PopInteger();
    s.PushString(FormatNumberPicture(x, width, decimals));
}

void leftFn(S& s) {
    std::string text = s.PopString();
    const int32_t n = s.PopInteger();
    if (n <= 0) return s.PushString(std::string());
    if (n >= unitLength(text)) return s.PushString(std::move(text));
    s.PushString(unitSlice(text, 0, n));
}
void rightFn(S& s) {
    std::string text = s.PopString();
    const int32_t n = s.PopInteger();
    if (n <= 0) return s.PushString(std::string());
    const int64_t len = unitLength(text);
    if (n >= len) return s.PushString(std::move(text));
    s.PushString(unitSlice(text, len - n, n));
}
void midFn(S& s) {
    const std::string text = s.PopString();
    int64_t start = s.PopInteger();
    const int64_t count = s.PopInteger();
    const int64_t len = unitLength(text);
    if (start < 1) start = 1;
    if (count < 0 || start > len) return s.PushString(std::string());
    s.PushString(unitSlice(text, start - 1, std::min(count, len - start + 1)));
}

void isTrue(S& s) {
    std::string text = trimControls(s.PopString(), true, true);
    // Upper case of the user's locale: besides a-z only the dotless i and the
    // long s become ASCII letters, the only way another alphabet can spell
    // one of the words.
    std::string upper;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = decodeUtf8(text, pos);
        if (c >= U'a' && c <= U'z') c -= 32;
        if (c == 0x131) c = U'I';
        if (c == 0x17F) c = U'S';
        appendUtf8(upper, c);
    }
    static constexpr std::array<std::string_view, 7> kWords{"YES",    "Y",         "TRUE", "T",
                                                            "CLOSED", "CONNECTED", "1"};
    int32_t result = 0;
    for (std::string_view w : kWords)
        if (upper == w) result = 1;
    s.PushInteger(result);
}

template <bool Left, bool Right>
void trimFn(S& s) {
    s.PushString(trimControls(s.PopString(), Left, Right));
}

// The 1-based position of `find` in `within` from `start`, counted in the
// units of the string type; 0 when absent.
template <typename Str>
int32_t findUnits(const Str& find, const Str& within, int32_t start) {
    const auto len = static_cast<int64_t>(within.size());
    if (start > len || find.empty() || within.empty() || start < 1) return 0;
    if (static_cast<int64_t>(find.size()) > len - start + 1) return 0;
    const std::size_t pos = within.find(find, static_cast<std::size_t>(start - 1));
    return pos == Str::npos ? 0 : static_cast<int32_t>(pos + 1);
}

// Positions count UTF-16 units; ASCII texts are searched as they are.
int32_t findText(const std::string& find, const std::string& within, int32_t start) {
    if (isAscii(find) && isAscii(within)) return findUnits(find, within, start);
    return findUnits(utf8ToUtf16(find), utf8ToUtf16(within), start);
}

// FIND and SEARCH take (find, within) and an optional 1-based start.
using TextPosition = int32_t (*)(const std::string&, const std::string&, int32_t);
template <TextPosition Fn, bool WithStart>
void textPosition(S& s) {
    const std::string find = s.PopString();
    const std::string within = s.PopString();
    const int32_t start = WithStart ? s.PopInteger() : 1;
    s.PushInteger(Fn(find, within, start));
}

int32_t searchText(const std::string& find, const std::string& within, int32_t start) {
    const std::string pattern = WildcardPatternToRegEx(textutil::upper(find), false);
    const std::string subject = textutil::upper(within);
    if (pattern.empty()) return 0;
    if (start > unitLength(subject)) return 0;
    if (start < 1) start = 1;

    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (!context) throw std::bad_alloc();
    pcre2_set_newline(context, PCRE2_NEWLINE_ANY);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!code) return 0;
    pcre2_match_data* match = pcre2_match_data_create(1, nullptr);
    if (!match) {
        pcre2_code_free(code);
        throw std::bad_alloc();
    }
    const std::size_t from = byteOfUnit(subject, start - 1);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                               from, PCRE2_NOTEMPTY, match, nullptr);
    int32_t result = 0;
    if (rc >= 0) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match);
        result = static_cast<int32_t>(unitOfByte(subject, ov[0]) + 1);
    }
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    return result;
}

void upperFn(S& s) {
    s.PushString(textutil::upper(s.PopString()));
}
void lowerFn(S& s) {
    s.PushString(textutil::lower(s.PopString()));
}

void textFn(S& s) {
    const double value = s.PopFloat();
    const std::string pattern = s.PopString();
    s.PushString(FormatDateTimePattern(pattern, value));
}

double readDateTime(const std::string& text) {
    TDateTime value = 0;
    return TryTextToDateTime(text, value) ? value : 0.0;
}
void dateValue(S& s) {
    s.PushFloat(std::trunc(readDateTime(s.PopString())));
}
void timeValue(S& s) {
    const double v = readDateTime(s.PopString());
    s.PushFloat(v - std::trunc(v));
}
void dateTimeValue(S& s) {
    s.PushFloat(readDateTime(s.PopString()));
}

}  // namespace

// ---- Public helpers -------------------------------------------------------------------------

uint32_t randomSeed() {
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    return r.seed;
}

void setRandomSeed(uint32_t seed) {
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    r.seed = seed;
}

double randomFloat() {
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    return nextFloat(r);
}

int32_t randomRange(uint32_t range) {
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    return wrap(nextBelow(r, range));
}

double lastRandomValue() {
    RandomState& r = randomState();
    std::lock_guard lock(r.mutex);
    return r.last;
}

std::string FormatNumberPicture(double value, int32_t width, int32_t decimals) {
    const int64_t d = std::llabs(static_cast<int64_t>(decimals));
    // The picture is "###############0." followed by one character per decimal.
    if (17 + d >= 225) throw Exception("Format string too long");
    const int64_t w = std::llabs(static_cast<int64_t>(width));
    if (w > (int64_t{1} << 20)) throw Exception("Format width too large");

    std::string body;
    if (std::isnan(value)) {
        body = "NAN";
    } else if (std::isinf(value)) {
        body = value > 0 ? "INF" : "-INF";
    } else {
        // 15 significant digits, then rounding half away from zero at the
        // asked decimal.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
        std::string digits;
        digits += buffer[0];
        digits.append(buffer + 2, 14);
        int64_t intDigits = value == 0.0 ? 1 : std::atoi(buffer + 17) + 1;
        const int64_t keep = intDigits + d;
        std::string kept;
        if (keep >= 0) {
            if (keep >= static_cast<int64_t>(digits.size())) {
                kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
            } else {
                kept = digits.substr(0, static_cast<std::size_t>(keep));
                if (digits[static_cast<std::size_t>(keep)] >= '5') {
                    int64_t k = keep - 1;
                    while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9')
                        kept[static_cast<std::size_t>(k--)] = '0';
                    if (k >= 0) {
                        ++kept[static_cast<std::size_t>(k)];
                    } else {
                        kept.insert(kept.begin(), '1');
                        ++intDigits;
                    }
                }
            }
        }
        std::string intPart;
        std::string frac;
        if (kept.empty()) {
            intPart = "0";
            frac.assign(static_cast<std::size_t>(d), '0');
        } else if (intDigits > 0) {
            intPart = kept.substr(0, static_cast<std::size_t>(intDigits));
            frac = kept.substr(static_cast<std::size_t>(intDigits));
        } else {
            intPart = "0";
            frac = std::string(static_cast<std::size_t>(-intDigits), '0') + kept;
        }
        const bool zero = kept.find_first_not_of('0') == std::string::npos;
        if (decimals < 0) {
            const std::size_t last = frac.find_last_not_of('0');
            frac.resize(last == std::string::npos ? 0 : last + 1);
        }
        if (value < 0 && !zero) body = "-";
        body += intPart;
        if (!frac.empty()) {
            body += processDecimalSeparator();
            body += frac;
        }
    }
    if (static_cast<int64_t>(body.size()) < w) {
        const std::string pad(static_cast<std::size_t>(w) - body.size(), ' ');
        body = width >= 0 ? pad + body : body + pad;
    }
    return body;
}

std::string WildcardPatternToRegEx(std::string_view pattern, bool anchor) {
    // Escape every regular-expression character (NUL as \x00, which no
    // following digit can extend).
    std::string escaped;
    for (char c : pattern) {
        if (c == '\0') {
            escaped += "\\x00";
            continue;
        }
        if (std::string_view("$&()*+-.<>?[\\]^{|}").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    // Unescape the wildcards: an escaped "*" or "?" after an even number of
    // literal backslashes is a wildcard; after an odd number the pattern had
    // escaped it, and its last backslash escapes it here too.
    std::string out;
    bool pending = false;
    int pairs = 0;
    for (char c : escaped) {
        if (c == '\\') {
            if (!pending) {
                pending = true;
            } else {
                out += "\\\\";
                pending = false;
                ++pairs;
            }
            continue;
        }
        if ((c == '*' || c == '?') && pending) {
            if (pairs % 2 == 1) {
                out.back() = c;
            } else {
                out += c == '?' ? "." : ".*";
            }
        } else {
            if (pending) out += '\\';
            out += c;
        }
        pending = false;
        pairs = 0;
    }
    if (anchor) return "^" + out + "$";
    return out;
}

namespace math_parser_detail {

void RegisterFunctions(TRegistrar add) {
    // Operators.
    add("__NOP", nop, {I}, I);
    add("__NOP", nop, {F}, F);
    add("__NOP", nop, {T}, T);
    add("__NEGATE", negateInt, {I}, I);
    add("__NEGATE", negateFloat, {F}, F);
    add("__ADD", addInt, {I, I}, I);
    add("__ADD", addFloat, {F, F}, F);
    add("__ADD", addString, {T, T}, T);
    add("__SUBTRACT", subInt, {I, I}, I);
    add("__SUBTRACT", subFloat, {F, F}, F);
    add("__MULTIPLY", mulInt, {I, I}, I);
    add("__MULTIPLY", mulFloat, {F, F}, F);
    add("__DIVIDE", divFloat, {F, F}, F);
    add("__GREATERTHAN", compare<int32_t, std::greater<>>, {I, I}, I);
    add("__GREATERTHAN", compare<double, std::greater<>>, {F, F}, I);
    add("__GREATERTHAN", compare<std::string, std::greater<>>, {T, T}, I);
    add("__LESSTHAN", compare<int32_t, std::less<>>, {I, I}, I);
    add("__LESSTHAN", compare<double, std::less<>>, {F, F}, I);
    add("__LESSTHAN", compare<std::string, std::less<>>, {T, T}, I);
    add("__GREATERTHANEQUAL", compare<int32_t, std::greater_equal<>>, {I, I}, I);
    add("__GREATERTHANEQUAL", compare<double, std::greater_equal<>>, {F, F}, I);
    add("__GREATERTHANEQUAL", compare<std::string, std::greater_equal<>>, {T, T}, I);
    add("__LESSTHANEQUAL", compare<int32_t, std::less_equal<>>, {I, I}, I);
    add("__LESSTHANEQUAL", compare<double, std::less_equal<>>, {F, F}, I);
    add("__LESSTHANEQUAL", compare<std::string, std::less_equal<>>, {T, T}, I);
    add("__NOTEQUAL", compare<int32_t, std::not_equal_to<>>, {I, I}, I);
    add("__NOTEQUAL", compare<double, std::not_equal_to<>>, {F, F}, I);
    add("__NOTEQUAL", compare<std::string, std::not_equal_to<>>, {T, T}, I);
    add("__EQUAL", compare<int32_t, std::equal_to<>>, {I, I}, I);
    add("__EQUAL", compare<double, std::equal_to<>>, {F, F}, I);
    add("__EQUAL", compare<std::string, std::equal_to<>>, {T, T}, I);
    add("__BITWISEAND", bitAnd, {I, I}, I);
    add("__BITWISEOR", bitOr, {I, I}, I);
    add("__BITWISEXOR", bitXor, {I, I}, I);
    add("__BITWISECOMPLEMENT", bitNot, {I}, I);
    add("__LOGICALAND", logicalAnd, {I, I}, I);
    add("__LOGICALOR", logicalOr, {I, I}, I);
    add("__LOGICALXOR", logicalXor, {I, I}, I);
    add("__LOGICALCOMPLEMENT", logicalNot, {I}, I);
    add("__SHIFTLEFT", shiftLeft, {I, I}, I);
    add("__SHIFTRIGHT", shiftRight, {I, I}, I);
    add("__MOD", modInt, {I, I}, I);
    add("__POW", powFloatInt, {F, I}, F);
    add("__POW", powFloatFloat, {F, F}, F);
    add("__FACTORIAL", factorial, {I}, I);
    add("__INTDIV", intDiv, {I, I}, I);

    // Numeric functions.
    add("SIN", floatUnary([](double x) { return std::sin(x); }), {F}, F);
    add("COS", floatUnary([](double x) { return std::cos(x); }), {F}, F);
    add("TAN", floatUnary([](double x) { return std::tan(x); }), {F}, F);
    add("ATAN", floatUnary([](double x) { return std::atan(x); }), {F}, F);
    add("ATN", floatUnary([](double x) { return std::atan(x); }), {F}, F);
    add("ASIN", floatUnary([](double x) { return std::asin(x); }), {F}, F);
    add("ACOS", floatUnary([](double x) { return std::acos(x); }), {F}, F);
    add("SEC", floatUnary([](double x) { return 1.0 / std::cos(x); }), {F}, F);
    add("CSC", floatUnary([](double x) { return 1.0 / std::sin(x); }), {F}, F);
    add("COT", floatUnary([](double x) { return 1.0 / std::tan(x); }), {F}, F);
    add("SINH", floatUnary(fSinh), {F}, F);
    add("COSH", floatUnary(fCosh), {F}, F);
    add("TANH", floatUnary([](double x) { return std::tanh(x); }), {F}, F);
    add("COTH", floatUnary([](double x) { return 1.0 / std::tanh(x); }), {F}, F);
    add("SECH", floatUnary([](double x) { return 1.0 / fCosh(x); }), {F}, F);
    add("CSCH", floatUnary([](double x) { return 1.0 / fSinh(x); }), {F}, F);
    add("ASINH", floatUnary([](double x) { return std::log(x + std::sqrt(x * x + 1.0)); }), {F}, F);
    add("ACOSH", floatUnary(fAcosh), {F}, F);
    add("ATANH", floatUnary(fAtanh), {F}, F);
    add("ACOTH", floatUnary(fAcoth), {F}, F);
    add("ASECH", floatUnary(fAsech), {F}, F);
    add("ACSCH", floatUnary(fAcsch), {F}, F);
    add("EXP", floatUnary([](double x) { return std::exp(x); }), {F}, F);
    add("EXP2", floatUnary([](double x) { return powerFloat(2.0, x); }), {F}, F);
    add("EXP10", floatUnary([](double x) { return powerFloat(10.0, x); }), {F}, F);
    add("LN", floatUnary([](double x) { return std::log(x); }), {F}, F);
    add("LOG", floatUnary([](double x) { return std::log(x); }), {F}, F);
    add("LOG2", floatUnary([](double x) { return std::log(x) * 1.4426950408889634074; }), {F}, F);
    add("LOG10", floatUnary([](double x) { return std::log(x) * 0.43429448190325182765; }), {F}, F);
    add("SQRT", floatUnary([](double x) { return std::sqrt(x); }), {F}, F);
    add("SQR", floatUnary([](double x) { return std::sqrt(x); }), {F}, F);
    add("ABS", absInt, {I}, I);
    add("ABS", floatUnary([](double x) { return std::fabs(x); }), {F}, F);
    add("INT", floatUnary([](double x) { return std::trunc(x); }), {F}, F);
    add("FRAC", floatUnary([](double x) { return x - std::trunc(x); }), {F}, F);
    add("CEIL", ceilFn, {F}, I);
    add("SGN", floatUnary(fSgn), {F}, F);
    add("SIGN", floatUnary(fSgn), {F}, F);
    add("RAND", randNoArg, {}, F);
    add("RAND", randFloatArg, {F}, F);
    add("RAND", randRange, {I, I}, I);
    add("IIF", iif<int32_t>, {I, I, I}, I);
    add("IIF", iif<double>, {I, F, F}, F);
    add("IIF", iif<std::string>, {I, T, T}, T);
    add("MIN", extreme<int32_t, true>, {I, V}, I);
    add("MIN", extreme<double, true>, {F, V}, F);
    add("MAX", extreme<int32_t, false>, {I, V}, I);
    add("MAX", extreme<double, false>, {F, V}, F);
    add("AVERAGE", average, {F, V}, F);
    // Casts change only the static type; the value stays as computed.
    add("INTEGER", nop, {F}, I);
    add("LONG", nop, {F}, I);
    add("FLOAT", nop, {I}, F);
    add("SINGLE", nop, {I}, F);
    add("DOUBLE", nop, {I}, F);
    add("EXTENDED", nop, {I}, F);
    add("STRING", nop, {T}, T);

    // String and date functions.
    add("ASC", ascFirst, {T}, I);
    add("ASC", ascAt, {T, I}, I);
    add("CHR", chr, {I}, T);
    add("BASECONVERT", baseConvert, {T, I}, I);
    add("STR", strFn, {F, I, I}, T);
    add("LEFT", leftFn, {T, I}, T);
    add("RIGHT", rightFn, {T, I}, T);
    add("MID", midFn, {T, I, I}, T);
    add("ISTRUE", isTrue, {T}, I);
    add("TRIM", trimFn<true, true>, {T}, T);
    add("LTRIM", trimFn<true, false>, {T}, T);
    add("RTRIM", trimFn<false, true>, {T}, T);
    add("FIND", textPosition<findText, true>, {T, T, I}, I);
    add("FIND", textPosition<findText, false>, {T, T}, I);
    add("SEARCH", textPosition<searchText, true>, {T, T, I}, I);
    add("SEARCH", textPosition<searchText, false>, {T, T}, I);
    add("UPPER", upperFn, {T}, T);
    add("LOWER", lowerFn, {T}, T);
    add("TEXT", textFn, {F, T}, T);
    add("DATEVALUE", dateValue, {T}, F);
    add("TIMEVALUE", timeValue, {T}, F);
    add("DATETIMEVALUE", dateTimeValue, {T}, F);
}

}  // namespace math_parser_detail

}  // namespace kx
