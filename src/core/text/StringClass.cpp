// StringClass: basic helpers, numbers, Booleans, file names and searching.
#include "core/text/StringClass.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/text/NumberFormat.hpp"
#include "core/text/StringCompare.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

constexpr int64_t kExponentCap = 1024;

// Reads an optional sign and a digit run of an exponent whose magnitude is
// capped; returns the number of digits read.
std::size_t readExponent(std::string_view s, std::size_t& i, int64_t& exponent) {
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::size_t start = i;
    int64_t e = 0;
    while (i < s.size() && isDigit(s[i])) {
        e = std::min<int64_t>(e * 10 + (s[i] - '0'), kExponentCap);
        ++i;
    }
    exponent = negative ? -e : e;
    return i - start;
}

// The real form that follows the process-wide decimal separator.
bool readLocaleReal(std::string_view s, char sep, double& value) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    if (i >= n) return false;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
        if (i >= n) return false;
    }
    std::size_t a = i;
    while (i < n && isDigit(s[i]))
        ++i;
    std::string_view intDigits = s.substr(a, i - a);
    std::string_view fracDigits;
    if (i < n && s[i] == sep) {
        ++i;
        a = i;
        while (i < n && isDigit(s[i]))
            ++i;
        fracDigits = s.substr(a, i - a);
    }
    int64_t exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        readExponent(s, i, exponent);
    }
    while (i < n && s[i] == ' ')
        ++i;
    if (i != n) return false;
    return decimalDigitsToDouble(intDigits, fracDigits, exponent, negative, value);
}

// The real form with "." whatever the settings.
bool readPointReal(std::string_view s, double& value) {
    const std::size_t n = s.size();
    if (n == 0) return false;
    std::size_t i = 0;
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::size_t a = i;
    while (i < n && isDigit(s[i]))
        ++i;
    std::string_view intDigits = s.substr(a, i - a);
    std::string_view fracDigits;
    bool point = false;
    if (i < n && s[i] == '.') {
        point = true;
        ++i;
        a = i;
        while (i < n && isDigit(s[i]))
            ++i;
        fracDigits = s.substr(a, i - a);
    }
    bool hasExponent = false;
    int64_t exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (readExponent(s, i, exponent) == 0) return false;
        hasExponent = true;
    }
    if (i != n) return false;
    if (!hasExponent && intDigits.empty() && fracDigits.empty() && !point) return false;
    if (!decimalDigitsToDouble(intDigits, fracDigits, exponent, negative, value))
        value = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
    return true;
}

// White space of the buffer integer reader; returns its length in units at
// p (0 when p does not start white space).
std::size_t bufferWhiteSpace(const char* p) {
    const auto c = static_cast<unsigned char>(p[0]);
    if ((c >= 9 && c <= 13) || c == ' ') return 1;
    if (c == 0xC2 &&
        (static_cast<unsigned char>(p[1]) == 0x85 || static_cast<unsigned char>(p[1]) == 0xA0))
        return 2;
    return 0;
}
std::size_t bufferWhiteSpace(const char16_t* p) {
    const char16_t c = p[0];
    return ((c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0) ? 1 : 0;
}

std::string bufferText(const char* p) {
    return p ? std::string(p) : std::string();
}
std::string bufferText(const char16_t* p) {
    return p ? utf16ToUtf8(std::u16string_view(p)) : std::string();
}

template <typename CharT>
int32_t bufferToInt(const CharT* str) {
    auto fail = [&]() -> int32_t {
        throw EConvertError("'" + bufferText(str) + "' is not a valid integer value");
    };
    if (!str) return fail();
    const CharT* p = str;
    while (std::size_t w = bufferWhiteSpace(p))
        p += w;
    if (*p == 0) return fail();
    bool hex = false, negative = false;
    if (*p == '$' || *p == 'x' || *p == 'X') {
        hex = true;
        ++p;
    } else if (*p == '0') {
        ++p;
        if (*p == 'x' || *p == 'X') {
            hex = true;
            ++p;
        }
    } else if (*p == '+') {
        ++p;
    } else if (*p == '-') {
        negative = true;
        ++p;
    }
    if (hex) {
        uint32_t acc = 0;
        for (; *p != 0; ++p) {
            int d = hexValue(static_cast<char32_t>(*p));
            if (d < 0 || acc > 0x0FFFFFFFu) return fail();
            acc = (acc << 4) | static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(acc);
    }
    const uint32_t limit = negative ? 2147483648u : 2147483647u;
    uint32_t acc = 0;
    for (; *p != 0; ++p) {
        if (*p < '0' || *p > '9') return fail();
        uint32_t d = static_cast<uint32_t>(*p - '0');
        if (acc > (limit - d) / 10) return fail();
        acc = acc * 10 + d;
    }
    return negative ? static_cast<int32_t>(0u - acc) : static_cast<int32_t>(acc);
}

int32_t toPosition(std::size_t index) {
    return index == std::string_view::npos ? 0 : static_cast<int32_t>(index + 1);
}

}  // namespace

// ---- Basic text helpers ------------------------------------------------------

StringClass::TSysCharSet StringClass::charSet(std::u32string_view chars) {
    TSysCharSet set;
    for (char32_t c : chars)
        if (c < 256) set.set(c);
    return set;
}

std::string StringClass::trim(std::string_view s) {
    return textutil::trim(s);
}

std::string StringClass::trimLeft(std::string_view s) {
    return textutil::trimLeft(s);
}

std::string StringClass::trimRight(std::string_view s) {
    return textutil::trimRight(s);
}

std::string StringClass::upperCase(std::string_view s) {
    return textutil::upper(s);
}

std::string StringClass::lowerCase(std::string_view s) {
    return textutil::lower(s);
}

std::string StringClass::Substring(std::string_view s, int64_t start, int64_t count) {
    if (start < 1) start = 1;
    if (count <= 0 || start > static_cast<int64_t>(s.size())) return {};
    return std::string(s.substr(
        static_cast<std::size_t>(start - 1),
        static_cast<std::size_t>(std::min<int64_t>(count, static_cast<int64_t>(s.size())))));
}

// ---- Numbers -------------------------------------------------------------------

bool StringClass::isNumericString(std::string_view thestring, char theDecimalSeparator) {
    std::string s = trim(thestring);
    if (s.empty()) return false;
    bool separatorSeen = false, exponentSeen = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == theDecimalSeparator) {
            if (separatorSeen || exponentSeen) return false;
            separatorSeen = true;
        } else if (c == '+' || c == '-') {
            if (!(i == 0 || s[i - 1] == 'E' || s[i - 1] == 'e')) return false;
        } else if (c == 'E' || c == 'e') {
            if (exponentSeen) return false;
            exponentSeen = true;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

bool StringClass::isNumeric(std::string_view theString, float& theValue) {
    double v = 0;
    bool ok = isNumericD(theString, v);
    theValue = static_cast<float>(v);
    return ok;
}

bool StringClass::isNumericD(std::string_view theString, double& theValue) {
    double v = 0;
    if (!readLocaleReal(theString, processDecimalSeparator(), v)) {
        theValue = 0;
        return false;
    }
    theValue = v;
    return true;
}

bool StringClass::isNumericE(std::string_view theString, double& theValue) {
    return isNumericD(theString, theValue);
}

bool StringClass::isNumericUS(std::string_view theString, float& theValue) {
    double v = 0;
    bool ok = isNumericDUS(theString, v);
    theValue = static_cast<float>(v);
    return ok;
}

bool StringClass::isNumericDUS(std::string_view theString, double& theValue) {
    double v = 0;
    if (!readPointReal(theString, v)) {
        theValue = 0;
        return false;
    }
    theValue = v;
    return true;
}

bool StringClass::isNumericEUS(std::string_view theString, double& theValue) {
    return isNumericDUS(theString, theValue);
}

bool StringClass::isInteger(std::string_view theString, int32_t& theValue) {
    theValue = 0;
    const std::string_view s = textutil::trimmedView(theString);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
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
        uint32_t acc = 0;
        for (; i < s.size(); ++i) {
            int d = hexValue(static_cast<unsigned char>(s[i]));
            if (d < 0 || acc > 0x0FFFFFFFu) return false;
            acc = (acc << 4) | static_cast<uint32_t>(d);
        }
        theValue = static_cast<int32_t>(negative ? 0u - acc : acc);
        return true;
    }
    const uint32_t limit = negative ? 2147483648u : 2147483647u;
    uint32_t acc = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i])) return false;
        uint32_t d = static_cast<uint32_t>(s[i] - '0');
        if (acc > (limit - d) / 10) return false;
        acc = acc * 10 + d;
    }
    theValue = negative ? static_cast<int32_t>(0u - acc) : static_cast<int32_t>(acc);
    return true;
}

int32_t StringClass::PCharToInt(const char* Str) {
    return bufferToInt(Str);
}
int32_t StringClass::PCharToInt(const char16_t* Str) {
    return bufferToInt(Str);
}

std::string StringClass::valueOf(float theValue, uint8_t digits, uint8_t rod, bool forFile) {
    return forFile ? FormatRealForward(theValue, digits, rod) : FormatReal(theValue, digits, rod);
}

std::string StringClass::valueOf(int32_t theValue) {
    return textutil::intToStr(theValue);
}

std::string StringClass::RemoveTrailingZerosAfterDecimal(std::string_view thestring) {
    if (thestring.find('.') == std::string_view::npos) return std::string(thestring);
    std::size_t e = thestring.find('E');
    if (e == std::string_view::npos) e = thestring.find('e');
    std::string mantissa(thestring.substr(0, e));
    std::string_view exponent =
        e == std::string_view::npos ? std::string_view() : thestring.substr(e);
    while (!mantissa.empty() && mantissa.back() == '0')
        mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    return mantissa + std::string(exponent);
}

namespace {

// The trimmed text before and after the last delimiter; false when there is
// no delimiter (the whole trimmed text is then `before`).
bool splitAtLastDelimiter(std::string_view origStr, char32_t delim, std::string& before,
                          std::string& after) {
    std::string d = utf8Of(delim);
    std::size_t p = origStr.rfind(d);
    if (p == std::string_view::npos) {
        before = StringClass::trim(origStr);
        return false;
    }
    before = StringClass::trim(origStr.substr(0, p));
    after = StringClass::trim(origStr.substr(p + d.size()));
    return true;
}

}  // namespace

void StringClass::SplitStringAndNumberUsingDelim(std::string_view origStr, char32_t delim,
                                                 std::string& thestr, float& thenumber,
                                                 bool& validnumber) {
    validnumber = false;
    thenumber = 0;
    thestr.clear();
    std::string after;
    if (splitAtLastDelimiter(origStr, delim, thestr, after))
        validnumber = isNumeric(after, thenumber);
}

void StringClass::SplitStringAndNumberUsingDelim(std::string_view origStr, char32_t delim,
                                                 std::string& thestr, int32_t& thenumber,
                                                 bool& validnumber) {
    validnumber = false;
    thenumber = 0;
    thestr.clear();
    std::string after;
    if (splitAtLastDelimiter(origStr, delim, thestr, after))
        validnumber = isInteger(after, thenumber);
}

// ---- Booleans ------------------------------------------------------------------

std::string StringClass::booleanToString(bool theValue, bool abbrev, TStringCase theCase) {
    if (abbrev)
        return theValue ? (theCase == strLOWERCASE ? "y" : "Y")
                        : (theCase == strLOWERCASE ? "n" : "N");
    switch (theCase) {
        case strLOWERCASE:
            return theValue ? "yes" : "no";
        case strUPPERCASE:
            return theValue ? "YES" : "NO";
        default:
            return theValue ? "Yes" : "No";
    }
}

bool StringClass::stringToBoolean(std::string_view theString) {
    const std::string_view t = textutil::trimmedView(theString);
    return !t.empty() && (t.front() == 'Y' || t.front() == 'y');
}

// ---- File and sheet names ------------------------------------------------------

bool StringClass::isValidFileNameChar(char32_t theChar, bool extensionIncluded, bool pathIncluded) {
    switch (theChar) {
        case U'"':
        case U'*':
        case U'/':
        case U'<':
        case U'>':
        case U'?':
        case U'|':
            return false;
        case U':':
        case U'\\':
            return pathIncluded;
        case U'.':
            return extensionIncluded;
        default:
            return true;
    }
}

bool StringClass::isValidFileNameChar(char32_t theChar) {
    return isValidFileNameChar(theChar, false, false);
}

bool StringClass::isValidInFileName(std::string_view theString) {
    return isValidInFileName(theString, false, false);
}

bool StringClass::isValidInFileName(std::string_view theString, bool extensionIncluded,
                                    bool pathIncluded) {
    // Every character that matters is ASCII, so bytes can be tested alone.
    for (char c : theString)
        if (!isValidFileNameChar(static_cast<unsigned char>(c), extensionIncluded, pathIncluded))
            return false;
    return true;
}

std::string StringClass::makeFileNameFriendly(std::string_view theString) {
    std::string r(theString);
    for (char& c : r)
        if (!isValidFileNameChar(static_cast<unsigned char>(c))) c = '_';
    return r;
}

bool StringClass::isValidWorkSheetForExcelNameChar(char32_t theChar) {
    return !(theChar == U'*' || theChar == U'/' || theChar == U'?' || theChar == U'[' ||
             theChar == U'\\' || theChar == U']');
}

bool StringClass::isValidWorkSheetForExcelName(std::string& theString, bool FixIt) {
    bool valid = true;
    for (char& c : theString) {
        if (isValidWorkSheetForExcelNameChar(static_cast<unsigned char>(c))) continue;
        if (!FixIt) return false;
        c = '_';
    }
    return valid;
}

bool StringClass::IsDirectoryWriteable(std::string_view AName) {
    std::string folder = trim(AName);
    if (folder.empty()) return true;
    if (folder.back() != '/') folder += '/';
    std::string pattern = folder + "$XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::close(fd);
    return ::unlink(pattern.c_str()) == 0;
}

// ---- Search and replace --------------------------------------------------------

std::string StringClass::replace(std::string_view theString, std::string_view replaceText,
                                 std::string_view withText) {
    std::string r(theString);
    if (replaceText.empty()) return r;
    std::size_t p = r.find(replaceText);
    if (p != std::string::npos) r.replace(p, replaceText.size(), withText);
    return r;
}

std::string StringClass::replace(std::string_view theString, int64_t startPos, int64_t endPos,
                                 std::string_view withText) {
    std::string r = Substring(theString, 1, startPos - 1);
    r += withText;
    r += Substring(theString, endPos + 1, static_cast<int64_t>(theString.size()));
    return r;
}

std::string StringClass::removeString(std::string_view origStr, std::string_view removeStr) {
    return replace(origStr, removeStr, "");
}

int32_t StringClass::findFirst(std::string_view substr, std::string_view str) {
    if (substr.empty()) return 0;
    return toPosition(str.find(substr));
}

int32_t StringClass::findNext(std::string_view substr, std::string_view str, int32_t startAt) {
    if (startAt <= 1) return findFirst(substr, str);
    if (substr.empty() || startAt > static_cast<int64_t>(str.size())) return 0;
    return toPosition(str.find(substr, static_cast<std::size_t>(startAt - 1)));
}

int32_t StringClass::findLast(std::string_view substr, std::string_view str) {
    if (substr.empty()) return 0;
    return toPosition(str.rfind(substr));
}

int32_t StringClass::findPrev(std::string_view substr, std::string_view str, int32_t startAt) {
    if (startAt >= static_cast<int64_t>(str.size())) return findLast(substr, str);
    if (startAt <= 0) return 0;
    return findLast(substr, str.substr(0, static_cast<std::size_t>(startAt)));
}

int32_t StringClass::countInstances(std::string_view str, std::string_view target, int32_t startAt,
                                    int32_t endAt) {
    if (endAt < startAt || target.empty()) return 0;
    int32_t count = 0;
    std::size_t from = static_cast<std::size_t>(std::max(startAt, 1) - 1);
    for (std::size_t p = str.find(target, from);
         p != std::string_view::npos && static_cast<int64_t>(p) + 1 <= endAt;
         p = str.find(target, p + 1))
        ++count;
    return count;
}

std::unique_ptr<TIntegerList> StringClass::map(std::string_view str, std::string_view marker,
                                               int32_t startAt, int32_t endAt) {
    const auto len = static_cast<int64_t>(str.size());
    if (!(startAt < endAt && startAt < len) || marker.empty()) return nullptr;
    const int64_t last = std::min<int64_t>(endAt, len);
    std::unique_ptr<TIntegerList> list;
    std::size_t from = static_cast<std::size_t>(std::max(startAt, 1) - 1);
    for (std::size_t p = str.find(marker, from);
         p != std::string_view::npos && static_cast<int64_t>(p) + 1 <= last;
         p = str.find(marker, p + 1)) {
        if (!list) list = std::make_unique<TIntegerList>();
        list->AddInt(static_cast<int32_t>(p + 1));
    }
    return list;
}

bool StringClass::withinQuoted(std::string_view str, int32_t charPos, std::string_view quoteChar) {
    return countInstances(str, quoteChar, 0, charPos) % 2 == 1;
}

void StringClass::replaceRegion(std::string& str, std::string_view startStr,
                                std::string_view endStr, std::string_view replaceWith,
                                int32_t howMany) {
    if (startStr.empty() || endStr.empty()) return;
    // Every search starts at the beginning again. A replacement that forms a
    // new region would repeat for ever with howMany 0; the number of regions
    // of the original text bounds the rounds.
    const std::size_t maxRounds = str.size() + 1;
    std::size_t rounds = 0;
    for (int32_t counter = 0; howMany == 0 || counter <= howMany; ++counter) {
        if (howMany == 0 && ++rounds > maxRounds) return;
        std::size_t p1 = str.find(startStr);
        if (p1 == std::string::npos) return;
        std::size_t p2 = str.find(endStr, p1 + startStr.size());
        if (p2 == std::string::npos) return;
        str.replace(p1, p2 + endStr.size() - p1, replaceWith);
    }
}

int32_t StringClass::StrRPos(std::string_view SubStr, std::string_view S) {
    if (SubStr.empty()) return static_cast<int32_t>(S.size());
    return toPosition(S.rfind(SubStr));
}

int32_t StringClass::WideStrRPos(std::u16string_view SubStr, std::u16string_view S) {
    if (SubStr.empty()) return static_cast<int32_t>(S.size());
    std::size_t p = S.rfind(SubStr);
    return p == std::u16string_view::npos ? 0 : static_cast<int32_t>(p + 1);
}

bool StringClass::StringContains(std::string_view Str, const std::function<bool(char32_t)>& Pred) {
    std::size_t pos = 0;
    while (pos < Str.size())
        if (Pred(decodeUtf8(Str, pos))) return true;
    return false;
}

// ---- TDecimalFormat ------------------------------------------------------------

std::string TDecimalFormat::format(float num) const {
    return FormatReal(num, digits, rod);
}

std::string TDecimalFormat::format(float num, bool forFile) const {
    return forFile ? FormatRealForward(num, digits, rod) : FormatReal(num, digits, rod);
}

}  // namespace kx
