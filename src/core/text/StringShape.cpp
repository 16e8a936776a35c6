// StringClass: case, padding, quoting, tags, escaping and small standard
// texts.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>

#include "core/text/StringClass.hpp"
#include "core/text/StringCompare.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

// Widths come from callers that may read them from files; no text needs
// more than this.
constexpr int32_t kMaxPad = 1 << 16;

std::string twoDigits(int32_t v) {
    if (v >= 0 && v < 10) return "0" + std::to_string(v);
    return std::to_string(v);
}

// The process-wide random generator, seeded from the clock on first use.
std::mutex& randomMutex() {
    static std::mutex m;
    return m;
}
std::mt19937& randomEngine() {
    static std::mt19937 engine(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return engine;
}

}  // namespace

// ---- Case, padding and pieces ----------------------------------------------------

std::string StringClass::applyCase(std::string_view theString, TStringCase theCase) {
    switch (theCase) {
        case strLOWERCASE:
            return lowerCase(theString);
        case strUPPERCASE:
            return upperCase(theString);
        default:
            return std::string(theString);
    }
}

std::string StringClass::removeBlanks(std::string_view theString) {
    std::string out;
    out.reserve(theString.size());
    for (std::size_t i = 0; i < theString.size(); ++i) {
        if (theString[i] == ' ') continue;
        if (static_cast<unsigned char>(theString[i]) == 0xC2 && i + 1 < theString.size() &&
            static_cast<unsigned char>(theString[i + 1]) == 0xA0) {
            ++i;
            continue;
        }
        out += theString[i];
    }
    return out;
}

std::string StringClass::padString(std::string_view theString, int32_t width) {
    std::string s(theString);
    width = std::min(width, kMaxPad);
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.append(static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string StringClass::prePadString(std::string_view theString, int32_t width, char padChar) {
    std::string s(theString);
    width = std::min(width, kMaxPad);
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), padChar);
    return s;
}

std::string StringClass::padIntegerString(int32_t theInteger, int32_t MatchMaxInt) {
    // One blank for every power of ten up to 10^9 that MatchMaxInt reaches
    // and theInteger stays below: a value is right-aligned to the digit
    // count of MatchMaxInt.
    std::string s = std::to_string(theInteger);
    int64_t power = 1;
    for (int k = 1; k <= 9; ++k) {
        power *= 10;
        if (MatchMaxInt < power) break;
        if (theInteger < power) s.insert(0, 1, ' ');
    }
    return s;
}

std::string StringClass::copyRest(std::string_view theString, int64_t start) {
    return Substring(theString, start, static_cast<int64_t>(theString.size()) - start + 1);
}

std::string StringClass::removeAtAndAfter(std::string_view _str, std::string_view _removeAt) {
    std::size_t p = _removeAt.empty() ? std::string_view::npos : _str.find(_removeAt);
    return trim(_str.substr(0, p));
}

bool StringClass::parseLine(std::string_view theLine, int32_t fieldWidth, std::string& field1,
                            std::string& field2) {
    const std::string t = trim(theLine);
    if (t.empty()) {
        field1.clear();
        field2.clear();
        return false;
    }
    field1 = upperCase(trim(Substring(t, 1, fieldWidth)));
    field2 =
        trim(Substring(t, static_cast<int64_t>(fieldWidth) + 1, static_cast<int64_t>(t.size())));
    return true;
}

int32_t StringClass::ShareOrderedCharacters(std::string_view String1, std::string_view String2) {
    int32_t count = 0;
    std::size_t from = 0, pos = 0;
    while (pos < String2.size()) {
        const std::size_t start = pos;
        decodeUtf8(String2, pos);
        const std::size_t found = String1.find(String2.substr(start, pos - start), from);
        if (found != std::string_view::npos) {
            ++count;
            from = found + (pos - start);
        }
    }
    return count;
}

// ---- Quotes, symbols and tags ----------------------------------------------------

std::string StringClass::extractFromSymbolPair(char32_t symbol1, char32_t symbol2,
                                               std::string_view theString) {
    const std::string a = utf8Of(symbol1), b = utf8Of(symbol2);
    if (theString.size() >= a.size() + b.size() && theString.substr(0, a.size()) == a &&
        theString.substr(theString.size() - b.size()) == b)
        return std::string(theString.substr(a.size(), theString.size() - a.size() - b.size()));
    return std::string(theString);
}

std::string StringClass::extractFromSymbolPair(char32_t symbol1, std::string_view theString) {
    return extractFromSymbolPair(symbol1, symbol1, theString);
}

std::string StringClass::extractFromQuotes(std::string_view theString, char32_t quote) {
    return extractFromSymbolPair(quote, theString);
}

std::string StringClass::extractFromQuotes(std::string_view theString) {
    std::string r = extractFromSymbolPair(U'\'', theString);
    if (r.size() == theString.size()) r = extractFromSymbolPair(U'"', theString);
    return r;
}

std::string StringClass::encloseInTags(std::string_view theString, std::string_view openTag,
                                       std::string_view closeTag) {
    return upperCase(trim(openTag)) + std::string(theString) + upperCase(trim(closeTag));
}

std::string StringClass::encloseInTags(std::string_view theString, std::string_view theTag) {
    const std::string t = upperCase(trim(theTag));
    return "<" + t + ">" + std::string(theString) + "</" + t + ">";
}

std::string StringClass::encloseInQuotes(std::string_view theString, char32_t quoteChar) {
    const std::string q = utf8Of(quoteChar);
    return encloseInTags(theString, q, q);
}

std::string StringClass::asTag(std::string_view theString, bool beginTag) {
    return (beginTag ? "<" : "</") + std::string(theString) + ">";
}

std::string StringClass::asTag(std::string_view theString, bool closeLeft, bool closeRight) {
    return (closeLeft ? "<" : "") + std::string(theString) + (closeRight ? ">" : "");
}

bool StringClass::extractFromTagPair(std::string_view theString, std::string_view openTag,
                                     std::string_view closeTag, int32_t& lastCharPos,
                                     std::string& extract) {
    extract.clear();
    const int64_t p1 = findFirst(openTag, theString);
    if (p1 == 0) return false;
    if (trim(closeTag).empty()) return false;
    const auto len = static_cast<int64_t>(theString.size());
    int64_t p2 = findFirst(closeTag, theString);
    if (p2 == 0) p2 = len;
    const int64_t start = p1 + static_cast<int64_t>(openTag.size());
    extract = Substring(theString, start, p2 - start);
    if (p2 < len)
        lastCharPos = static_cast<int32_t>(
            std::min<int64_t>(p2 + static_cast<int64_t>(closeTag.size()) - 1, len));
    return true;
}

std::string StringClass::extractFromTagPair(std::string_view theString, std::string_view openTag,
                                            std::string_view closeTag) {
    const int64_t p1 = findFirst(openTag, theString);
    if (p1 == 0) return {};
    const int64_t p2 = trim(closeTag).empty() ? static_cast<int64_t>(theString.size())
                                              : findFirst(closeTag, theString);
    const int64_t start = p1 + static_cast<int64_t>(openTag.size());
    return start < p2 ? Substring(theString, start, p2 - start) : std::string();
}

std::string StringClass::AddStringEncloserAlways(std::string_view thestring, char32_t theEncloser) {
    const std::string e = utf8Of(theEncloser);
    return e + textutil::replaceAll(std::string(thestring), e, e + e) + e;
}

std::string StringClass::AddStringEncloserIfContainsDelimiter(std::string_view thestring,
                                                              std::string_view delimiter,
                                                              char32_t theEncloser) {
    if (!delimiter.empty() && thestring.find(delimiter) != std::string_view::npos)
        return AddStringEncloserAlways(thestring, theEncloser);
    return std::string(thestring);
}

std::string StringClass::EscapeString(std::string_view str) {
    std::string out;
    out.reserve(str.size() + 8);
    for (char c : str) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string StringClass::UnescapeString(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] != '\\') {
            out += str[i];
            continue;
        }
        if (++i >= str.size()) break;
        out += str[i] == 'r' ? '\r' : (str[i] == 'n' ? '\n' : str[i]);
    }
    return out;
}

void StringClass::ProcessSubstitutionString(std::string_view TheFormat, std::string& LabelFormat,
                                            std::vector<std::string>& LabelFields,
                                            bool ReturnExpression) {
    LabelFormat.clear();
    std::vector<std::string> names;
    std::string field;
    bool inField = false;
    for (std::size_t i = 0; i < TheFormat.size(); ++i) {
        const char c = TheFormat[i];
        if (c == '%' && i + 1 < TheFormat.size() && TheFormat[i + 1] == '%') {
            (inField ? field : LabelFormat) += '%';
            ++i;
        } else if (c == '%' && !inField) {
            inField = true;
            field.clear();
        } else if (c == '%') {
            inField = false;
            auto it = std::find(names.begin(), names.end(), field);
            std::size_t index = static_cast<std::size_t>(it - names.begin());
            if (it == names.end()) names.push_back(field);
            LabelFormat +=
                ReturnExpression ? "x" + std::to_string(index) : "%" + std::to_string(index) + ":s";
        } else {
            (inField ? field : LabelFormat) += c;
        }
    }
    if (!names.empty()) LabelFields = std::move(names);
}

// ---- Dates, names, messages ------------------------------------------------------

std::string StringClass::sortableDateTimeString(int32_t iyear, int32_t imonth, int32_t iday,
                                                int32_t ihour, int32_t imin, int32_t isec,
                                                std::string_view dateTimeSep) {
    return std::to_string(iyear) + twoDigits(imonth) + twoDigits(iday) + std::string(dateTimeSep) +
           twoDigits(ihour) + twoDigits(imin) + twoDigits(isec);
}

std::string StringClass::sortableDateTimeString(TDateTime dt, std::string_view dateTimeSep) {
    DateTimeParts p;
    DecodeDateTime(dt, p);
    return sortableDateTimeString(p.year, p.month, p.day, p.hour, p.minute, p.second, dateTimeSep);
}

std::string StringClass::randomString(uint8_t len) {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<int> pick(0, 35);
    std::string s(len, ' ');
    std::lock_guard lock(randomMutex());
    for (char& c : s)
        c = kAlphabet[pick(randomEngine())];
    return s;
}

std::string StringClass::GetShellExecuteErrStr(int32_t num) {
    switch (num) {
        case 0:
            return "Windows is out of memory or resources.";
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 5:
            return "Access denied.";
        case 8:
            return "There was not enough memory to complete the operation.";
        case 11:
            return "The .EXE file is invalid.";
        case 26:
            return "A sharing violation occurred.";
        case 27:
            return "The filename association is incomplete or invalid.";
        case 28:
            return "The DDE transaction could not be completed because the request timed out.";
        case 29:
            return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not be completed because other DDE transactions "
                   "were being processed.";
        case 31:
            return "There is no application associated with the given filename extension.";
        case 32:
            return "The specified DLL was not found.";
        default:
            return "An unknown error occurred.";
    }
}

std::string StringClass::GoToNextCircuitID(std::string_view presentID, int32_t NumChars) {
    const int32_t width = std::clamp(NumChars, 0, kMaxPad);
    std::string id = upperCase(trim(presentID));
    if (id.empty()) return prePadString("1", width, ' ');
    id = prePadString(id, width, ' ');
    if (id.size() > static_cast<std::size_t>(width)) id.resize(static_cast<std::size_t>(width));
    bool carry = true;
    for (std::size_t i = id.size(); carry && i-- > 0;) {
        const auto c = static_cast<unsigned char>(id[i]);
        carry = false;
        if (c <= '0') {
            id[i] = '1';
        } else if (c <= '8') {
            id[i] = static_cast<char>(c + 1);
        } else if (c <= '@') {
            id[i] = 'A';
        } else if (c <= 'Y') {
            id[i] = static_cast<char>(c + 1);
        } else {
            id[i] = '1';
            carry = c != 255;
        }
    }
    return id;
}

}  // namespace kx
