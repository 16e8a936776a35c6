#include "core/text/TextConvert.hpp"

#include <algorithm>
#include <cmath>

#include "core/text/FormatSettings.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/StringCompare.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

constexpr int32_t kMaxPad = 1 << 16;

std::size_t clampCount(int32_t n) {
    return static_cast<std::size_t>(std::clamp(n, 0, kMaxPad));
}

// The longest prefix of at most maxBytes bytes that ends on a character
// boundary.
std::string_view utf8Prefix(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return s.substr(0, end);
}

std::string_view skipLeadingWhiteSpace(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t next = pos;
        char32_t c = decodeUtf8(s, next);
        if (!(c <= 0x20 || isWhiteSpaceChar(c))) break;
        pos = next;
    }
    return s.substr(pos);
}

std::string_view skipLeadingBlanks(std::string_view s) {
    std::size_t a = 0;
    while (a < s.size() && s[a] == ' ')
        ++a;
    return s.substr(a);
}

}  // namespace

// ---- Text to numbers and Booleans ------------------------------------------

double TryTextToReal(std::string_view text, double defaultValue, bool& ok) {
    double v = 0;
    ok = StringClass::isNumericD(RemoveThousandSeparators(textutil::trim(text)), v);
    return ok ? v : defaultValue;
}

double TextToReal(std::string_view text, double defaultValue) {
    bool ok = false;
    return TryTextToReal(text, defaultValue, ok);
}

double TextToRealImpliedDecimals(std::string_view text, int32_t impliedDecimals) {
    const double v = TextToReal(text, 0);
    if (impliedDecimals >= 1 && text.find(processDecimalSeparator()) == std::string_view::npos)
        return v / std::pow(10.0, impliedDecimals);
    return v;
}

int32_t TextToInteger(std::string_view text, int32_t defaultValue) {
    int32_t v = 0;
    if (StringClass::isInteger(RemoveThousandSeparators(textutil::trim(text)), v)) return v;
    return defaultValue;
}

int32_t TextToIntegerWordDefault(std::string_view text, uint16_t defaultValue) {
    return TextToInteger(text, defaultValue);
}

int32_t TextToByte(std::string_view text, uint8_t defaultValue) {
    int32_t v = 0;
    if (StringClass::isInteger(RemoveThousandSeparators(textutil::trim(text)), v) && v >= 0 &&
        v <= 255)
        return v;
    return defaultValue;
}

std::string RemoveThousandSeparators(std::string_view text) {
    const char thousands = processThousandSeparator();
    const char decimal = processDecimalSeparator();
    if (text.find(thousands) == std::string_view::npos) return std::string(text);
    std::string s(text);
    std::size_t d = s.find(decimal);
    // 1-based position of the first separator, or length + 1.
    int64_t p =
        (d == std::string::npos ? static_cast<int64_t>(s.size()) : static_cast<int64_t>(d)) + 1;
    p -= 4;
    while (p > 0) {
        if (s[static_cast<std::size_t>(p - 1)] != thousands) return std::string(text);
        s.erase(static_cast<std::size_t>(p - 1), 1);
        p -= 4;
    }
    return s;
}

bool TextToBoolean(std::string_view text) {
    std::string s = textutil::trim(text);
    if (s.size() > 1 && s.front() == '\'' && s.back() == '\'')
        s = s.substr(1, s.size() - 2);
    else if (s.size() > 1 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    if (s.empty()) return false;
    s = textutil::upperTrim(s);
    if (s.empty()) return false;
    const char c = s[0];
    return c == 'T' || c == 'Y' || c == 'C' || c == '1' || s == "ON";
}

std::string ExtractNumericText(std::string_view text, bool integerOnly) {
    std::string out;
    bool ended = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool taken = false;
        if (c >= '0' && c <= '9') {
            taken = !ended;
        } else if (c == '.') {
            taken = !integerOnly;
        } else if (c == '-' && out.empty()) {
            out += c;
            while (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
            continue;
        }
        if (taken)
            out += c;
        else if (!out.empty())
            ended = true;
    }
    return out;
}

double ParseComplexText(std::string_view text, double& re, double& im) {
    const std::size_t npos = std::string_view::npos;
    const std::size_t plus1 = text.find('+');
    const bool plus2 = plus1 != npos && text.find('+', plus1 + 1) != npos;
    std::size_t minus1 = npos;
    bool minus2 = false;
    if (!(plus1 != npos && plus2)) {
        minus1 = text.find('-');
        minus2 = minus1 != npos && text.find('-', minus1 + 1) != npos;
    }
    const int signs = (plus1 != npos) + plus2 + (minus1 != npos) + minus2;
    std::size_t j = text.find('J');
    if (j == npos) j = text.find('j');
    if (j == npos) {
        re = TextToReal(text, re);
        return re;
    }
    double imSign = (signs == 1 && minus1 != npos && minus1 < j) ? -1 : 1;
    double reSign = 1;
    if (signs == 2) {
        if (minus1 != npos && minus2) {
            reSign = -1;
            imSign = -1;
        } else if (plus1 != npos && plus2) {
            reSign = 1;
        } else if (plus1 < minus1) {
            reSign = 1;
            imSign = -1;
        } else {
            reSign = -1;
        }
    }
    std::string realText;
    for (char c : text.substr(0, j))
        if (c != '+' && c != '-') realText += c;
    re = reSign * std::fabs(TextToReal(realText, re));
    im = imSign * std::fabs(TextToReal(text.substr(j + 1), im));
    return std::sqrt(re * re + im * im);
}

// ---- Padding and clean-up ----------------------------------------------------

std::string PadRightTrimmed(std::string_view text, int32_t width) {
    const std::size_t w = clampCount(width);
    if (text.find_first_not_of(' ') == std::string_view::npos) return std::string(w, ' ');
    std::string s(skipLeadingBlanks(text));
    while (s.size() > w && s.back() == ' ')
        s.pop_back();
    if (s.size() < w) s.append(w - s.size(), ' ');
    return s;
}

std::string PadLeftTrimmed(std::string_view text, int32_t width) {
    std::string s(textutil::blankTrimmedView(text));
    const std::size_t w = clampCount(width);
    if (s.size() < w) s.insert(0, w - s.size(), ' ');
    return s;
}

std::string SubstringTrimmed(std::string_view text, int32_t index, int32_t count) {
    return std::string(textutil::blankTrimmedView(StringClass::Substring(text, index, count)));
}

std::string FixedWidthLeft(std::string_view text, int32_t width, bool trimLeft) {
    if (trimLeft) text = skipLeadingWhiteSpace(text);
    const std::size_t w = clampCount(width);
    std::string s(utf8Prefix(text, w));
    s.append(w - s.size(), ' ');
    return s;
}

std::string FixedWidthLeftAnsi(std::string_view text, int32_t width, bool trimLeft) {
    const std::string source = trimLeft ? textutil::trimLeft(text) : std::string(text);
    const std::size_t w = clampCount(width);
    std::string s(std::string_view(source).substr(0, w));
    s.append(w - s.size(), ' ');
    return s;
}

std::string FitTextToWidth(std::string_view text, int32_t maxLength, bool dropLeadingBlanks,
                           int32_t minLength) {
    if (dropLeadingBlanks) text = skipLeadingBlanks(text);
    const std::size_t n = text.size();
    const std::size_t maxLen = clampCount(maxLength);
    if (n > maxLen) return std::string(utf8Prefix(text, maxLen));
    std::string s(text);
    const std::size_t minLen = clampCount(minLength);
    if (n < minLen) s.append(minLen - n, ' ');
    return s;
}

std::string FitTextBetweenWidths(std::string_view text, int32_t minWidth, int32_t maxWidth,
                                 bool trimLeft) {
    if (maxWidth < minWidth) std::swap(minWidth, maxWidth);
    if (trimLeft) text = skipLeadingWhiteSpace(text);
    const std::size_t maxW = clampCount(maxWidth), minW = clampCount(minWidth);
    if (text.size() > maxW) return std::string(utf8Prefix(text, maxW));
    std::string s(text);
    if (s.size() < minW) s.append(minW - s.size(), ' ');
    return s;
}

std::string Blanks(int32_t count) {
    return std::string(clampCount(count), ' ');
}

std::string RemoveBlanks(std::string_view text) {
    return StringClass::removeBlanks(text);
}

std::string RemoveDoubleQuotes(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '"') s += c;
    return s;
}

bool StartsTextTrimmed(std::string_view text, std::string_view prefix) {
    return textutil::startsWithNoCase(textutil::blankTrimmedView(text), prefix);
}

std::string TextBeforeChar(std::string_view text, char ch) {
    return std::string(text.substr(0, text.find(ch)));
}

std::string SanitizeIdentifier(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = decodeUtf8(text, pos);
        const bool keep =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        s += keep ? static_cast<char>(c) : '_';
    }
    return s;
}

std::string EncodeLineBreaks(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            s += "<>";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            s += "<>";
        } else {
            s += text[i];
        }
    }
    return s;
}

std::string DecodeLineBreaks(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '>') {
            s += "\r\n";
            ++i;
        } else {
            s += text[i];
        }
    }
    return s;
}

namespace {

// Start of the file name after the folder part ("/" or "\").
std::size_t nameStart(std::string_view fileName) {
    std::size_t p = fileName.find_last_of("/\\");
    return p == std::string_view::npos ? 0 : p + 1;
}

// The extension with its dot, empty when the name has none.
std::string_view extensionOf(std::string_view fileName) {
    std::string_view name = fileName.substr(nameStart(fileName));
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace

std::string ExtractFileBaseName(std::string_view fileName) {
    std::string_view name = fileName.substr(nameStart(fileName));
    name.remove_suffix(extensionOf(fileName).size());
    return std::string(name);
}

std::string InsertBeforeExtension(std::string_view fileName, std::string_view suffix) {
    const std::string_view ext = extensionOf(fileName);
    if (ext.empty()) return std::string(fileName);
    const std::string with = std::string(suffix) + std::string(ext);
    std::string out;
    std::size_t pos = 0;
    for (std::size_t p = fileName.find(ext); p != std::string_view::npos;
         p = fileName.find(ext, pos)) {
        out.append(fileName.substr(pos, p - pos));
        out += with;
        pos = p + ext.size();
    }
    out.append(fileName.substr(pos));
    return out;
}

int32_t SplitTabbedLine(std::string_view line, int32_t minCount, std::vector<std::string>& list) {
    list.clear();
    int64_t total = 0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t tab = line.find('\t', pos);
        std::string_view item = line.substr(pos, tab == std::string_view::npos ? tab : tab - pos);
        list.emplace_back(item);
        total += static_cast<int64_t>(item.size());
        if (tab == std::string_view::npos) break;
        pos = tab + 1;
    }
    const std::size_t target = clampCount(minCount);
    while (list.size() < target)
        list.emplace_back();
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace kx
