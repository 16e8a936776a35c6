#pragma once
// UTF-16 view of the system's UTF-8 texts. Some stored formats and key hashes
// are defined over the 16-bit code units a text had on the original platform.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kx {

// Appends the UTF-16 code units of a UTF-8 text to out (the conversion of
// platform/TextCodec.hpp: an invalid sequence becomes U+FFFD).
void appendUtf16Units(std::string_view utf8, std::vector<uint16_t>& out);

}  // namespace kx
