#include "core/numeric/DenseMatrixText.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

#include "core/io/StreamEncoding.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {
namespace DenseMatrixText {

void writeName(const std::string& name, TStream& S, bool longForm) {
    StreamWriteString(name, S, longForm);
}

std::string readName(TStream& S, bool longForm) {
    return StreamReadString(S, longForm);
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
    std::string t = textutil::trim(text);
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
