#include "core/text/StringCompare.hpp"

#include "core/text/TextUtil.hpp"

namespace kx {

// ---- UTF-8 helpers ---------------------------------------------------------

std::string utf8Of(char32_t c) {
    std::string s;
    appendUtf8(s, c);
    return s;
}

// ---- White space -----------------------------------------------------------

bool isWhiteSpaceChar(char32_t c) {
    if (c <= 0xFF) return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0;
    // Space separators (Zs), the line separator (Zl) and the paragraph
    // separator (Zp) beyond Latin-1.
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

namespace {

std::u32string collectWhiteSpace(char32_t last) {
    std::u32string out;
    for (char32_t c = 0; c <= last; ++c)
        if (isWhiteSpaceChar(c)) out.push_back(c);
    out.shrink_to_fit();
    return out;
}

}  // namespace

const std::u32string& Latin1WhiteSpaceChars() {
    static const std::u32string table = collectWhiteSpace(0xFF);
    return table;
}

const std::u32string& AllWhiteSpaceChars() {
    static const std::u32string table = collectWhiteSpace(0xFFFF);
    return table;
}

// ---- Case-insensitive comparers ---------------------------------------------

namespace {

// Walks the UTF-16 code units of a UTF-8 text.
class Utf16Units {
  public:
    explicit Utf16Units(std::string_view s) : s_(s) {}
    bool next(char16_t& unit) {
        if (pendingLow_ != 0) {
            unit = pendingLow_;
            pendingLow_ = 0;
            return true;
        }
        if (pos_ >= s_.size()) return false;
        char32_t c = decodeUtf8(s_, pos_);
        if (c >= 0x10000) {
            c -= 0x10000;
            unit = static_cast<char16_t>(0xD800 + (c >> 10));
            pendingLow_ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            unit = static_cast<char16_t>(c);
        }
        return true;
    }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;
    char16_t pendingLow_ = 0;
};

inline char16_t upperUnit(char16_t u) {
    return (u >= 'a' && u <= 'z') ? u - 32 : u;
}

}  // namespace

bool TCaseInsensitiveStringEqualityComparer::ClassEquals(std::string_view left,
                                                         std::string_view right) {
    // Equal UTF-16 units after the ASCII mapping is the same as equal bytes
    // after the same mapping on the UTF-8 form.
    return textutil::sameText(textutil::trimmedView(left), textutil::trimmedView(right));
}

int32_t TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(std::string_view value) {
    return static_cast<int32_t>(HashKeyText(textutil::upperTrim(value)));
}

int32_t TCaseInsensitiveStringComparer::ClassCompare(std::string_view left,
                                                     std::string_view right) {
    std::size_t i = 0;
    const std::size_t n = left.size() < right.size() ? left.size() : right.size();
    while (i < n && static_cast<unsigned char>(left[i]) < 0x80 &&
           static_cast<unsigned char>(right[i]) < 0x80) {
        char a = textutil::upperChar(left[i]), b = textutil::upperChar(right[i]);
        if (a != b) return static_cast<int32_t>(a) - static_cast<int32_t>(b);
        ++i;
    }
    // The rest holds non-ASCII text: compare by UTF-16 code units.
    Utf16Units l(left.substr(i)), r(right.substr(i));
    char16_t a = 0, b = 0;
    for (;;) {
        bool hasA = l.next(a), hasB = r.next(b);
        if (!hasA || !hasB) return (hasA ? 1 : 0) - (hasB ? 1 : 0);
        a = upperUnit(a);
        b = upperUnit(b);
        if (a != b) return static_cast<int32_t>(a) - static_cast<int32_t>(b);
    }
}

}  // namespace kx
