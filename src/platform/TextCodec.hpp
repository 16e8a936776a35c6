#pragma once
// Text conversions at the byte-stream boundary: texts live in memory as
// UTF-8; old stream versions and text files hold 8-bit Windows-1252 text;
// some protocols carry UTF-16 code units.
//
// Decoders never fail: an invalid UTF-8 sequence or a lone UTF-16 surrogate
// becomes U+FFFD. The 8-bit encoder writes '?' for a character that
// Windows-1252 cannot hold.
#include <string>
#include <string_view>

namespace kx::platform {

// 8-bit Windows-1252 bytes to UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, as the platform's own conversion does.
std::string windows1252ToUtf8(std::string_view bytes);

// UTF-8 to 8-bit Windows-1252; unmappable characters become '?'. When
// lossless is given it tells whether every character was mapped.
std::string utf8ToWindows1252(std::string_view text, bool* lossless = nullptr);

// The Windows-1252 byte of one code point, or -1 when it has none.
int windows1252ByteOf(char32_t codePoint);

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);
// The bytes with every invalid sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point (U+FFFD for an invalid one).
void appendUtf8(std::string& out, char32_t codePoint);

// Decodes the code point at pos and advances pos past it; an invalid
// sequence yields U+FFFD and advances by one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace kx::platform
