#include "objects/CoreBridge.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Captions.hpp"
#include "core/MessageBoxes.hpp"
#include "core/Stream.hpp"
#include "objects/TextUtil.hpp"

namespace kx::bridge {

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F (0 where undefined).
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        uint32_t cp = b;
        if (b >= 0x80 && b <= 0x9F) cp = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : b;
        appendUtf8(out, cp);
    }
    return out;
}

std::string utf8ToCp1252(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = '?';
        std::size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            n = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            n = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < text.size()) {
            n = 4;
        }
        i += n;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp) mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

}  // namespace

std::string currencyString() {
    return GetCurrencyText();
}

bool textToBoolean(const std::string& text) {
    std::string s = objtext::trim(text);
    if (!objtext::unquote(s, '\'')) objtext::unquote(s, '"');
    s = objtext::upperTrim(s);
    if (s.empty()) return false;
    char c = s[0];
    return c == 'T' || c == 'Y' || c == 'C' || c == '1' || s == "ON";
}

std::string formatReal(double value, int width, int decimals) {
    bool strip = decimals < 0;
    int d = strip ? -decimals : decimals;
    std::string r = objtext::formatFixed(value, 0, d);
    if (strip && r.find('.') != std::string::npos) {
        while (!r.empty() && r.back() == '0')
            r.pop_back();
        if (!r.empty() && r.back() == '.') r.pop_back();
    }
    if (value < -1e-7 && (r.empty() || r[0] != '-')) r = "-" + r;
    int w = width < 0 ? -width : width;
    if (static_cast<int>(r.size()) < w) {
        std::string pad(static_cast<std::size_t>(w) - r.size(), ' ');
        r = width > 0 ? pad + r : r + pad;
    }
    return r;
}

std::string fieldCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARFieldCaption(objectName, variableName);
}
std::string headerCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARHeaderCaption(objectName, variableName);
}
std::string descriptionCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARDescriptionCaption(objectName, variableName);
}
std::string varFieldCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARFieldCaption(objectName, variableName);
}
std::string varDescriptionCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARDescriptionCaption(objectName, variableName);
}
std::string caseObjectNamePretty(const std::string& objectName) {
    return GetCaseObjectNamePretty(objectName);
}
std::string logCaption(const std::string& unit, const std::string& key) {
    return GetLOGCaption(unit, key);
}
std::string msgCaption(const std::string& unit, const std::string& key) {
    return GetMSGCaption(unit, key);
}
std::string filterExplanation(const std::string& sectionName, const std::string& objectName) {
    return GetSecondaryAdvancedFilterExplanation(sectionName, objectName);
}

int showMessageDlg(const std::string& text, int kind, int buttons, int defaultResult) {
    TMsgDlgType type = kind == 1   ? platform::mtError
                       : kind == 3 ? platform::mtConfirmation
                                   : platform::mtInformation;
    TMsgDlgButtons b = buttons == 3 ? static_cast<TMsgDlgButtons>(platform::mbYes | platform::mbNo)
                                    : platform::mbOK;
    return ShowMessageDlg(text, type, b, 0, static_cast<uint16_t>(defaultResult), true);
}

namespace {
std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

void addToMessageLog(const std::string& text, int32_t) {
    logLines().push_back(text);
}
const std::vector<std::string>& messageLogLines() {
    return logLines();
}
void clearMessageLog() {
    logLines().clear();
}

void streamWriteString(const std::string& text, TStream& s, bool utf8) {
    if (utf8) {
        int32_t n = static_cast<int32_t>(text.size());
        s.WriteValue(n);
        if (n) s.WriteBuffer(text.data(), text.size());
    } else {
        std::string b = utf8ToCp1252(text);
        if (b.size() > 32767) b.resize(32767);
        int16_t n = static_cast<int16_t>(b.size());
        s.WriteValue(n);
        if (n) s.WriteBuffer(b.data(), b.size());
    }
}

std::string streamReadString(TStream& s, bool utf8) {
    int64_t n = utf8 ? s.ReadValue<int32_t>() : s.ReadValue<int16_t>();
    if (n < 0) throw EReadError("Negative string length in stream");
    s.RequireRemaining(n, "string");
    std::string b(static_cast<std::size_t>(n), '\0');
    if (n) s.ReadBuffer(b.data(), b.size());
    return utf8 ? b : cp1252ToUtf8(b);
}

int64_t stringStreamSize(const std::string& text, bool utf8) {
    return utf8 ? 4 + static_cast<int64_t>(text.size())
                : 2 + static_cast<int64_t>(utf8ToCp1252(text).size());
}

std::string encodeLineBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "<>";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "<>";
        } else {
            out += c;
        }
    }
    return out;
}

std::string decodeLineBreaks(const std::string& text) {
    return objtext::replaceAll(text, "<>", "\r\n");
}

}  // namespace kx::bridge
