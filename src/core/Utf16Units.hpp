#pragma once
// UTF-16 view of the system's UTF-8 texts. Some stored formats and key hashes
// are defined over the 16-bit code units a text had on the original platform;
// this gives those units without a full text codec.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kx {

// Appends the UTF-16 code units of a UTF-8 text to out. A byte that does not
// start a valid UTF-8 sequence becomes U+FFFD, so any byte string converts.
void appendUtf16Units(std::string_view utf8, std::vector<uint16_t>& out);

}  // namespace kx
