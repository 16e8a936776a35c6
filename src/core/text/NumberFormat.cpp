#include "core/text/NumberFormat.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/text/StringClass.hpp"

namespace kx {

namespace {

// Widths and decimals that callers may take from files are held to sizes
// that cannot exhaust memory; no real text needs more.
constexpr int32_t kMaxWidth = 1 << 16;
constexpr int32_t kMaxDecimals = 1024;

int32_t clampWidth(int32_t w) {
    return std::clamp(w, -kMaxWidth, kMaxWidth);
}

// A finite value as up to 18 significant decimal digits:
// |value| = 0.d1 d2 d3 ... x 10^exponent. No digits means zero.
// The digits of a decimal, held without allocating.
struct DigitRun {
    char d[24];
    std::size_t n = 0;

    std::size_t size() const { return n; }
    bool empty() const { return n == 0; }
    char& operator[](std::size_t i) { return d[i]; }
    char operator[](std::size_t i) const { return d[i]; }
    char back() const { return d[n - 1]; }
    void pop_back() { --n; }
    void push_back(char c) { d[n++] = c; }
    void resize(std::size_t k) { n = k; }
    void clear() { n = 0; }
};

struct Decimal {
    DigitRun digits;
    int exponent = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }
};

Decimal expand(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0) return d;
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 17);
    std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
    std::size_t ePos = text.find('e');
    for (std::size_t i = 0; i < ePos; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int e = 0;
    std::string_view expText = text.substr(ePos + 1);
    if (!expText.empty() && expText[0] == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), e);
    d.exponent = e + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds half away from zero, keeping `keep` significant digits.
Decimal roundTo(Decimal d, int64_t keep) {
    if (d.isZero() || keep >= static_cast<int64_t>(d.digits.size())) return d;
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = static_cast<int>(keep) - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits.pop_back();
            --i;
        }
        if (i < 0) {
            d.digits.clear();
            d.digits.push_back('1');
            d.exponent += 1;
        } else {
            d.digits[static_cast<std::size_t>(i)] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

char digitAt(const Decimal& d, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

// Appends the integer digits of a rounded decimal ("0" when it is below 1).
void appendIntegerPart(std::string& s, const Decimal& d) {
    if (d.isZero() || d.exponent <= 0) {
        s += '0';
        return;
    }
    for (int i = 0; i < d.exponent; ++i)
        s += digitAt(d, i);
}

void appendFraction(std::string& s, const Decimal& d, int count) {
    for (int j = 0; j < count; ++j)
        s += digitAt(d, static_cast<int64_t>(d.exponent) + j);
}

// Exponent form of a non-zero value: at most `significant` digits, one
// before the separator, trailing zeros dropped, "E" and the exponent.
std::string exponentForm(const Decimal& expanded, int significant, char sep) {
    Decimal r = roundTo(expanded, significant);
    std::string s = r.negative ? "-" : "";
    s += r.digits[0];
    if (r.digits.size() > 1) {
        s += sep;
        s.append(r.digits.d + 1, r.digits.size() - 1);
    }
    s += 'E';
    s += std::to_string(r.exponent - 1);
    return s;
}

const char* nonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

void padByWidth(std::string& s, int32_t width) {
    width = clampWidth(width);
    std::size_t target = static_cast<std::size_t>(std::abs(width));
    if (s.size() >= target) return;
    if (width < 0)
        s.append(target - s.size(), ' ');
    else
        s.insert(0, target - s.size(), ' ');
}

void padFront(std::string& s, int32_t width) {
    if (width <= 0) return;
    width = std::min(width, kMaxWidth);
    if (s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
}

// The fixed-point text of the FormatReal pattern, before sign mending and
// padding.
std::string patternText(double value, int32_t decimals, char sep) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    decimals = std::clamp(decimals, -kMaxDecimals, kMaxDecimals);
    const int places = std::abs(decimals);
    Decimal e = expand(value);
    Decimal r = roundTo(e, static_cast<int64_t>(e.exponent) + places);
    if (!r.isZero() && r.exponent >= 18) return exponentForm(e, 15, sep);
    std::string s;
    s.reserve(static_cast<std::size_t>(std::max(r.exponent, 1) + places) + 2);
    if (!r.isZero() && r.negative) s += '-';
    appendIntegerPart(s, r);
    const std::size_t point = s.size();
    s += sep;
    appendFraction(s, r, places);
    if (decimals < 0)
        while (s.size() > point + 1 && s.back() == '0')
            s.pop_back();
    if (s.size() == point + 1) s.pop_back();
    return s;
}

}  // namespace

// Fixed-point text with a precision: the value keeps at most `precision`
// significant digits and `decimals` decimals (at most 17; a negative count
// rounds to tens, hundreds ... and ends the text with the separator), and
// turns to the exponent form when its integer part needs more digits than
// the precision.
std::string fixedWithPrecision(double value, int32_t precision, int32_t decimals, char sep) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    precision = std::clamp(precision, 1, 18);
    decimals = std::clamp(decimals, -kMaxDecimals, 17);
    Decimal e = expand(value);
    Decimal r =
        roundTo(e, std::min<int64_t>(precision, static_cast<int64_t>(e.exponent) + decimals));
    if (!r.isZero() && r.exponent > precision) return exponentForm(e, precision, sep);
    std::string s = (!r.isZero() && r.negative) ? "-" : "";
    appendIntegerPart(s, r);
    if (decimals > 0) {
        s += sep;
        appendFraction(s, r, decimals);
    } else if (decimals < 0) {
        s += sep;
    }
    return s;
}

std::string FormatReal(double value, int32_t width, int32_t decimals,
                       const TFormatSettings& settings) {
    std::string s = patternText(value, decimals, settings.DecimalSeparator);
    if (value < -1e-7 && (s.empty() || s[0] != '-')) s.insert(0, 1, '-');
    padByWidth(s, width);
    return s;
}

std::string FormatReal(double value, int32_t width, int32_t decimals) {
    std::string s = patternText(value, decimals, processDecimalSeparator());
    if (value < -1e-7 && (s.empty() || s[0] != '-')) s.insert(0, 1, '-');
    padByWidth(s, width);
    return s;
}

std::string FormatRealForward(double value, int32_t width, int32_t decimals) {
    return FormatReal(value, width, decimals);
}

std::string FormatRealDefault(double value) {
    return FormatReal(value, 15, 12);
}

std::string FormatRealFixedWidth(double value, int32_t width, int32_t decimals) {
    std::string s = fixedWithPrecision(value, 16, decimals, enUsFormatSettings().DecimalSeparator);
    padByWidth(s, width);
    return s;
}

std::string FormatRealPrecision(double value, int32_t precision, int32_t decimals) {
    std::string s = fixedWithPrecision(value, std::clamp(precision, 2, 17), decimals,
                                       processDecimalSeparator());
    padFront(s, precision);
    return s;
}

std::string FormatRealFitWidth(double value, int32_t width, int32_t decimals, bool trimZeros) {
    width = clampWidth(width);
    decimals = std::clamp(decimals, -kMaxDecimals, kMaxDecimals);
    const char sep = processDecimalSeparator();
    if (std::isfinite(value) && std::fabs(value) > 0) {
        const int e = static_cast<int>(std::trunc(std::log10(std::fabs(value))));
        const int w = std::abs(width);
        if (e > 0) {
            const int room = value > 0 ? 2 : 3;
            if (e + room > w - decimals) decimals = w - e - room;
        } else {
            const int m = -e + 2;
            if (decimals < m) {
                width = clampWidth(width + (m - decimals));
                decimals = m;
            }
        }
    }
    std::string s = fixedWithPrecision(value, std::abs(width), decimals, sep);
    padFront(s, width);
    // The zeros are dropped after the padding, so the result may be shorter
    // than the width. The exponent form keeps its digits.
    std::size_t point = s.find(sep);
    if (trimZeros && point != std::string::npos && s.find('E') == std::string::npos) {
        while (s.size() > point + 1 && s.back() == '0')
            s.pop_back();
        if (s.size() > 1 && s.size() == point + 1) s.pop_back();
    }
    return s;
}

std::string FormatRealSignificantPadded(double value, int32_t width, int32_t decimals,
                                        int32_t significant) {
    const double a = std::fabs(value);
    significant = std::clamp(significant, -kMaxDecimals, kMaxDecimals);
    int k = -1;
    for (int i = 0; i <= significant + 5; ++i) {
        if (a >= std::pow(10.0, significant - 1 - i)) {
            k = i;
            break;
        }
    }
    if (k < 0 || k >= decimals) return FormatReal(value, width, decimals);
    std::string s = FormatReal(value, width, k);
    if (k == 0) s += processDecimalSeparator();
    s.append(static_cast<std::size_t>(std::min(decimals, kMaxDecimals) - k), '0');
    return s;
}

std::string IntToStrWidth(int32_t value, int32_t width) {
    std::string s = std::to_string(value);
    if (width > 0) padFront(s, width);
    return s;
}

std::string IntToStrZeroPad(int32_t value, int32_t width) {
    const int64_t v = value;
    std::string digits = std::to_string(v < 0 ? -v : v);
    int64_t target = v < 0 ? std::abs(static_cast<int64_t>(width) - 1) : std::abs(int64_t{width});
    target = std::min<int64_t>(target, kMaxWidth);
    if (static_cast<int64_t>(digits.size()) < target)
        digits.insert(0, static_cast<std::size_t>(target) - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

std::string IntToStrPadChar(int32_t value, char padChar, int32_t length) {
    std::string s = std::to_string(value);
    length = std::min(length, kMaxWidth);
    if (length > 0 && s.size() < static_cast<std::size_t>(length))
        s.insert(0, static_cast<std::size_t>(length) - s.size(), padChar);
    return s;
}

std::string BoolToDigitText(bool flag, int32_t width) {
    std::string s = flag ? "1" : "0";
    padFront(s, width);
    return s;
}

std::string ComplexToText(double re, double im, int32_t width, int32_t decimals) {
    std::string s = StringClass::trim(FormatReal(re, width, decimals));
    if (im >= 0)
        s += " + j" + FormatReal(im, width, decimals);
    else
        s += " - j" + FormatReal(std::fabs(im), width, decimals);
    return s;
}

// ---- Significant digits and fixed columns ----------------------------------

namespace {

// 10^a as a single-precision value, widened; beyond the single range the
// double value is used so that tiny inputs do not turn into NaN.
double singlePowerOfTen(int a) {
    double p = std::pow(10.0, a);
    float f = static_cast<float>(p);
    return std::isfinite(f) ? static_cast<double>(f) : p;
}

// Decimals that show n significant digits of the value.
int decimalsForSignificant(double value, int32_t n) {
    n = std::clamp(n, 2, 15);
    double a = static_cast<double>(static_cast<float>(std::pow(10.0, n))) - 1;
    const double v = std::fabs(value);
    int i = 0;
    for (;; ++i) {
        a *= 0.1;
        if (v >= a || i >= 11) break;
    }
    return i;
}

}  // namespace

double RoundToSignificant(double value, int32_t n) {
    if (value == 0 || !std::isfinite(value)) return value;
    const double d = std::ceil(std::log10(std::fabs(value)));
    const double a = std::max(static_cast<double>(n) - d, 0.0);
    if (a > 400) return value;
    const double s = singlePowerOfTen(static_cast<int>(a));
    if (!std::isfinite(s)) return value;
    return std::nearbyint(value * s) / s;
}

std::string FormatRealSignificant(double value, int32_t n) {
    const int i = decimalsForSignificant(value, n);
    return StringClass::RemoveTrailingZerosAfterDecimal(
        StringClass::trim(FormatRealFixedWidth(value, 16, i)));
}

namespace {

// The text shared by the two minimum-decimal formatters, before their cut.
std::string significantText(double value, int32_t n, int32_t& minDecimals) {
    minDecimals = std::clamp(minDecimals, 0, 17);
    int i = std::max(decimalsForSignificant(value, n), minDecimals);
    int places = std::fabs(value) < std::pow(10.0, -i) ? minDecimals : i;
    return StringClass::trim(FormatRealFixedWidth(value, 16, places));
}

}  // namespace

std::string FormatRealSignificantFixedDecimals(double value, int32_t n, int32_t minDecimals) {
    std::string s = significantText(value, n, minDecimals);
    const std::size_t p = s.find('.');
    if (p == std::string::npos) return s;
    // Index of the last kept character.
    std::size_t last = p + static_cast<std::size_t>(minDecimals);
    if (last >= s.size()) return s;
    std::size_t k = last;
    while (k < s.size() && s[k] == '0')
        ++k;
    if (k < s.size() && k != last) last = k;
    s.resize(last + 1);
    return s;
}

std::string FormatRealSignificantMinDecimals(double value, int32_t n, int32_t minDecimals) {
    std::string s = significantText(value, n, minDecimals);
    const std::size_t p = s.find('.');
    if (p == std::string::npos) return s;
    std::size_t keep = p + 1 + static_cast<std::size_t>(minDecimals);
    std::size_t zeros = 0;
    while (p + 1 + zeros < s.size() && s[p + 1 + zeros] == '0')
        ++zeros;
    if (p + 1 + zeros < s.size()) keep += zeros;
    while (s.size() > keep && s.back() == '0')
        s.pop_back();
    return s;
}

uint8_t IntegerPartWidth(double value) {
    if (std::isnan(value)) return 0;
    auto magnitudeWidth = [](double a) -> int {
        if (a < 1) return 0;
        if (a < 10) return 1;
        if (a < 100) return 2;
        if (a < 1000) return 3;
        if (a < 10000) return 4;
        if (!std::isfinite(a)) return 255;
        return static_cast<int>(std::floor(std::log10(a))) + 1;
    };
    int w = value >= 0 ? magnitudeWidth(value) : (value > -1 ? 1 : magnitudeWidth(-value) + 1);
    return static_cast<uint8_t>(std::min(w, 255));
}

std::string FormatRealToPrecision(double value, uint8_t width, bool leadingZero, bool blankTiny) {
    const char sep = processDecimalSeparator();
    const int g = IntegerPartWidth(value);
    int decimals = 0;
    std::string s;
    if (std::fabs(value) >= 1 || !std::isfinite(value)) {
        decimals = std::max(width - g - 1, 0);
        s = fixedWithPrecision(value, width, decimals, sep);
        if (decimals == 0 && s.size() < width) s += sep;
    } else {
        decimals = leadingZero ? width - g - 2 : width - g - 1;
        if (blankTiny && std::fabs(value) < 0.5 * PowerOfTen(-decimals))
            return std::string(width, ' ');
        if (leadingZero) {
            s = fixedWithPrecision(value, width, decimals, sep);
        } else {
            s = fixedWithPrecision(value, width + 1, decimals, sep);
            if (s.size() > 1 && s[0] == '0')
                s.erase(0, 1);
            else if (s.size() > 2 && s[0] == '-' && s[1] == '0')
                s.erase(1, 1);
        }
    }
    // Trailing zeros of the decimals are blanked; the first decimal stays.
    for (int i = 1; i <= decimals - 1; ++i) {
        const std::size_t idx = static_cast<std::size_t>(width - i);
        if (width - i < 0 || idx >= s.size() || s[idx] != '0') break;
        s[idx] = ' ';
    }
    return s;
}

double PowerOfTen(int32_t exponent) {
    static constexpr double kExact[] = {1E-5, 1E-4, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
    if (exponent >= -5 && exponent <= 4) return kExact[exponent + 5];
    return static_cast<double>(static_cast<float>(std::pow(10.0, exponent)));
}

}  // namespace kx
