#pragma once
// Characters, white space and the comparers of names that users type.
//
// Texts are UTF-8 in std::string. The comparers and hashes are defined over
// the UTF-16 code units of a text (the form in which the system's names were
// always compared and hashed), so a text is decoded where that matters;
// ASCII texts take a direct path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ObjectHashTable.hpp"

#include "platform/TextCodec.hpp"

namespace kx {

// ---- UTF-8 helpers ---------------------------------------------------------

// The UTF-8 helpers of the platform's text codec: decodeUtf8 returns U+FFFD
// for a byte that does not start a well-formed sequence and consumes one
// byte; appendUtf8 writes U+FFFD for a value that is not a scalar value.
using platform::appendUtf8;
using platform::decodeUtf8;
using platform::utf16ToUtf8;
using platform::utf8ToUtf16;
std::string utf8Of(char32_t c);

// ---- White space -----------------------------------------------------------

// True for the platform's Unicode white space: U+0009..U+000D, U+0020,
// U+0085, U+00A0 and every space, line or paragraph separator (general
// categories Zs, Zl, Zp).
bool isWhiteSpaceChar(char32_t c);
// The eight white-space codes up to U+00FF, ascending (an array of
// characters; it converts to std::u32string_view).
const std::u32string& Latin1WhiteSpaceChars();
// Latin1WhiteSpaceChars followed by every white-space code from U+0100 to
// U+FFFF, ascending.
const std::u32string& AllWhiteSpaceChars();

// ---- Case-insensitive comparers ---------------------------------------------
// The hashes are Bob Jenkins' lookup3 (HashLittle, HashKeyText of
// ObjectHashTable.hpp) over the UTF-16 code units of the text.

// Equality of names: both texts trimmed (every character up to U+0020 at both
// ends) and ASCII upper-cased, then compared unit by unit. The hash uses the
// same normalisation, so equal texts hash equally.
class TCaseInsensitiveStringEqualityComparer {
  public:
    virtual ~TCaseInsensitiveStringEqualityComparer() = default;
    virtual bool Equals(std::string_view left, std::string_view right) const {
        return ClassEquals(left, right);
    }
    virtual int32_t GetHashCode(std::string_view value) const { return ClassGetHashCode(value); }
    static bool ClassEquals(std::string_view left, std::string_view right);
    static int32_t ClassGetHashCode(std::string_view value);
};

// Ordering of names without trimming: a-z read as A-Z, compared unit by unit;
// a prefix sorts first. Negative, zero or positive.
class TCaseInsensitiveStringComparer {
  public:
    virtual ~TCaseInsensitiveStringComparer() = default;
    virtual int32_t Compare(std::string_view left, std::string_view right) const {
        return ClassCompare(left, right);
    }
    static int32_t ClassCompare(std::string_view left, std::string_view right);
};

// Identity of objects: equal when the same object; the hash is HashLittle of
// the 8 bytes of the reference.
template <typename T>
class TObjectAsPointerEqualityComparer {
  public:
    virtual ~TObjectAsPointerEqualityComparer() = default;
    virtual bool Equals(const T* left, const T* right) const { return ClassEquals(left, right); }
    virtual int32_t GetHashCode(const T* value) const { return ClassGetHashCode(value); }
    static bool ClassEquals(const T* left, const T* right) { return left == right; }
    static int32_t ClassGetHashCode(const T* value) {
        uint64_t bits = reinterpret_cast<uintptr_t>(value);
        return static_cast<int32_t>(HashLittle(&bits, sizeof bits, 0));
    }
};

// Function objects for the standard containers, with the rules above.
struct CaseInsensitiveStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
        return static_cast<uint32_t>(TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(s));
    }
};
struct CaseInsensitiveStringEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return TCaseInsensitiveStringEqualityComparer::ClassEquals(a, b);
    }
};
struct CaseInsensitiveStringLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return TCaseInsensitiveStringComparer::ClassCompare(a, b) < 0;
    }
};

}  // namespace kx
