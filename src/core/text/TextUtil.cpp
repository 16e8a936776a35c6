#include "core/text/TextUtil.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx::textutil {

namespace {
inline bool trimmable(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

std::string_view trimmedView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && trimmable(s[b]))
        ++b;
    while (e > b && trimmable(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string trim(std::string_view s) {
    return std::string(trimmedView(s));
}

std::string_view blankTrimmedView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

std::string trimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && trimmable(s[b]))
        ++b;
    return std::string(s.substr(b));
}

std::string trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && trimmable(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

std::string trimSpacesTabs(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = upperChar(c);
    return r;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = lowerChar(c);
    return r;
}

std::string upperTrim(std::string_view s) {
    return upper(trim(s));
}

bool sameText(std::string_view a, std::string_view b) {
    return compareNoCase(a, b) == 0;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && sameText(s.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && sameText(s.substr(s.size() - suffix.size()), suffix);
}

std::string replaceAll(std::string s, std::string_view what, std::string_view with) {
    if (what.empty()) return s;
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(what, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(with);
        pos = hit + what.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

bool tryParseInt64(std::string_view s, int64_t& value) {
    std::string t = trim(s);
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+') ++b;
    if (b == e) return false;
    int64_t v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e) return false;
    value = v;
    return true;
}

bool tryParseInt(std::string_view s, int32_t& value) {
    int64_t v = 0;
    if (!tryParseInt64(s, v)) return false;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool tryParseReal(std::string_view s, double& value) {
    std::string t = trim(s);
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+') ++b;
    if (b == e) return false;
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e) return false;
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

int compareNoCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(upperChar(a[i]));
        const auto y = static_cast<unsigned char>(upperChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int compareOrdinal(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string quoteDoubling(std::string_view s, char quote) {
    std::string r(1, quote);
    for (char c : s) {
        r += c;
        if (c == quote) r += c;
    }
    r += quote;
    return r;
}

bool unquote(std::string& s, char quote) {
    if (s.size() < 2 || s.front() != quote || s.back() != quote) return false;
    std::string inner = s.substr(1, s.size() - 2);
    std::string r;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        r += inner[i];
        if (inner[i] == quote && i + 1 < inner.size() && inner[i + 1] == quote) ++i;
    }
    s = r;
    return true;
}

std::vector<std::string> splitQuoted(std::string_view s, char delimiter, char quote) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == quote) {
            if (inQuote && i + 1 < s.size() && s[i + 1] == quote) {
                cur += quote;
                cur += quote;
                ++i;
                continue;
            }
            inQuote = !inQuote;
            cur += c;
        } else if (c == delimiter && !inQuote) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string joinStrings(const std::vector<std::string>& items, std::string_view sep) {
    std::string r;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) r += sep;
        r += items[i];
    }
    return r;
}

std::string formatFixed(double v, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string r = buf;
    if (r == "-0" ||
        (r.size() > 1 && r[0] == '-' && r.find_first_not_of("-0.") == std::string::npos))
        r.erase(0, 1);
    if (width > 0 && static_cast<int>(r.size()) < width)
        r.insert(0, static_cast<std::size_t>(width) - r.size(), ' ');
    return r;
}

std::string intToStr(int64_t v) {
    return std::to_string(v);
}

int keywordIndex(std::string_view text, const std::vector<std::string>& keywords) {
    std::string t = trim(text);
    for (std::size_t i = 0; i < keywords.size(); ++i)
        if (sameText(t, keywords[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace kx::textutil
