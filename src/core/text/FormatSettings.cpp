#include "core/text/FormatSettings.hpp"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

TFormatSettings& settingsRecord() {
    static TFormatSettings record;
    return record;
}

std::atomic<char> gDecimalSeparator{'.'};
std::atomic<char> gThousandSeparator{','};

bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Shared body of the strict integer readers; text starts at the sign.
template <typename Int>
bool readStrictInteger(std::string_view s, Int& value) {
    using U = std::make_unsigned_t<Int>;
    std::size_t i = 0;
    while (i < s.size() && isBlankOrControl(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= s.size()) return false;
    if (hex) {
        U acc = 0;
        const U limit = std::numeric_limits<U>::max() >> 4;
        for (; i < s.size(); ++i) {
            int d = hexDigitValue(s[i]);
            if (d < 0 || acc > limit) return false;
            acc = static_cast<U>((acc << 4) | static_cast<U>(d));
        }
        U bits = negative ? static_cast<U>(U(0) - acc) : acc;
        value = static_cast<Int>(bits);
        return true;
    }
    U acc = 0;
    const U maxMagnitude = negative ? static_cast<U>(std::numeric_limits<Int>::max()) + 1u
                                    : static_cast<U>(std::numeric_limits<Int>::max());
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return false;
        U d = static_cast<U>(c - '0');
        if (acc > (maxMagnitude - d) / 10) return false;
        acc = static_cast<U>(acc * 10 + d);
    }
    value = negative ? static_cast<Int>(U(0) - acc) : static_cast<Int>(acc);
    return true;
}

}  // namespace

TFormatSettings processFormatSettings() {
    std::lock_guard lock(settingsMutex());
    return settingsRecord();
}

void setProcessFormatSettings(const TFormatSettings& settings) {
    std::lock_guard lock(settingsMutex());
    settingsRecord() = settings;
    gDecimalSeparator.store(settings.DecimalSeparator, std::memory_order_relaxed);
    gThousandSeparator.store(settings.ThousandSeparator, std::memory_order_relaxed);
}

char processDecimalSeparator() {
    return gDecimalSeparator.load(std::memory_order_relaxed);
}
char processThousandSeparator() {
    return gThousandSeparator.load(std::memory_order_relaxed);
}

const TFormatSettings& enUsFormatSettings() {
    static const TFormatSettings record;
    return record;
}

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& settings)
    : saved_(processFormatSettings()) {
    setProcessFormatSettings(settings);
}

ScopedFormatSettings::~ScopedFormatSettings() {
    setProcessFormatSettings(saved_);
}

bool TryStrToInt(std::string_view text, int32_t& value) {
    int32_t v = 0;
    if (!readStrictInteger(text, v)) return false;
    value = v;
    return true;
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
    int64_t v = 0;
    if (!readStrictInteger(text, v)) return false;
    value = v;
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

bool decimalDigitsToDouble(std::string_view intDigits, std::string_view fracDigits,
                           int64_t exponent, bool negative, double& value) {
    // Position of the leading significant digit decides between an overflow
    // and an underflow when the conversion reports a range error.
    std::size_t firstInt = intDigits.find_first_not_of('0');
    std::size_t firstFrac = fracDigits.find_first_not_of('0');
    if (firstInt == std::string_view::npos && firstFrac == std::string_view::npos) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    int64_t magnitude = firstInt != std::string_view::npos
                            ? static_cast<int64_t>(intDigits.size() - firstInt) - 1 + exponent
                            : -static_cast<int64_t>(firstFrac) - 1 + exponent;
    if (magnitude > 400) return false;
    if (magnitude < -400) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    std::string buffer;
    buffer.reserve(intDigits.size() + fracDigits.size() + 24);
    if (intDigits.empty()) buffer += '0';
    buffer.append(intDigits);
    if (!fracDigits.empty()) {
        buffer += '.';
        buffer.append(fracDigits);
    }
    buffer += 'e';
    buffer += std::to_string(exponent);
    double v = 0;
    auto r = std::from_chars(buffer.data(), buffer.data() + buffer.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (magnitude >= 0) return false;
        v = 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

namespace {

bool tryStrToFloatWith(std::string_view text, double& value, char decimalSeparator) {
    const std::string_view s = textutil::blankTrimmedView(text);
    std::size_t i = 0, n = s.size();
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::size_t a = i;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i;
    std::string_view intDigits = s.substr(a, i - a);
    std::string_view fracDigits;
    if (i < n && s[i] == decimalSeparator) {
        ++i;
        std::size_t b = i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        fracDigits = s.substr(b, i - b);
    }
    if (intDigits.empty() && fracDigits.empty()) return false;
    int64_t exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        std::size_t b = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == b) return false;
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return false;
    return decimalDigitsToDouble(intDigits, fracDigits, exponent, negative, value);
}

}  // namespace

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings) {
    return tryStrToFloatWith(text, value, settings.DecimalSeparator);
}

bool TryStrToFloat(std::string_view text, double& value) {
    return tryStrToFloatWith(text, value, processDecimalSeparator());
}

double StrToFloat(std::string_view text, const TFormatSettings& settings) {
    double v = 0;
    if (!TryStrToFloat(text, v, settings))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

double StrToFloat(std::string_view text) {
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

}  // namespace kx
