#include "core/DenseMatrixText.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/StreamEncoding.hpp"

namespace kx {
namespace DenseMatrixText {

void writeName(const std::string& name, TStream& S, bool longForm) {
    StreamWriteString(name, S, longForm);
}

std::string readName(TStream& S, bool longForm) {
    return StreamReadString(S, longForm);
}

std::string fixed(double v, int32_t width, int32_t decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, decimals);
    std::string s = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("NAN");
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    if (static_cast<int32_t>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

bool readLines(const std::string& fileName, std::vector<std::string>& lines) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\0') clean.push_back(c);
    lines.clear();
    size_t pos = 0;
    while (pos < clean.size()) {
        size_t e = clean.find('\n', pos);
        if (e == std::string::npos) e = clean.size();
        std::string line = clean.substr(pos, e - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = e + 1;
    }
    return true;
}

static std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

bool isCommentLine(const std::string& line, const std::string& mark) {
    std::string t = trim(line);
    return t.empty() || t.compare(0, mark.size(), mark) == 0;
}

std::vector<std::string> tokenize(const std::string& text, char delimiter, char quote) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::string cur;
    bool inQuote = false;
    for (char c : text) {
        if (c == quote) {
            inQuote = !inQuote;
        } else if (c == delimiter && !inQuote) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(cur);
    return out;
}

double textToReal(const std::string& text, double defaultValue) {
    std::string t = trim(text);
    if (t.empty()) return defaultValue;
    const char* b = t.data();
    if (*b == '+') ++b;
    double v = 0.0;
    auto res = std::from_chars(b, t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return defaultValue;
    return v;
}

}  // namespace DenseMatrixText
}  // namespace kx
