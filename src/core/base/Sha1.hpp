#pragma once
// SHA-1 message digest (FIPS 180-4) with the text digest used for the
// password digests stored in case files, plus digest and rotation helpers.
#include <array>
#include <cstdint>
#include <string_view>

namespace kx {

// H0 first, each word big-endian.
using TSHA1Digest = std::array<uint8_t, 20>;

struct TSHA1Context {
    uint32_t Hash[5];
    uint32_t LengthHi;  // message length in bits, high half
    uint32_t LengthLo;  // message length in bits, low half
    uint8_t Buffer[64];
    uint32_t Index;  // bytes now in Buffer, 0..63
};

void SHA1Init(TSHA1Context& context);
// Adds count bytes; a count of zero or less adds nothing.
void SHA1Update(TSHA1Context& context, const void* data, int64_t count);
// Pads, writes the digest and wipes the whole context.
void SHA1Final(TSHA1Context& context, TSHA1Digest& digest);

// Digest of a text as stored in case files: the text is taken as UTF-16
// little-endian code units and the digest covers the first n BYTES of them,
// n being the number of code units (so an ASCII text contributes its first
// half, interleaved with zero bytes). Part of the case-file format.
void SHA1OfText(std::string_view text, TSHA1Digest& digest);

void ClearDigest(TSHA1Digest& digest);
bool DigestIsZero(const TSHA1Digest& digest);
bool DigestsEqual(const TSHA1Digest& a, const TSHA1Digest& b);

// Rotations by count modulo the word width.
uint16_t RotateLeft16(uint16_t value, uint32_t count);
uint16_t RotateRight16(uint16_t value, uint32_t count);
uint32_t RotateLeft32(uint32_t value, uint32_t count);
uint32_t RotateRight32(uint32_t value, uint32_t count);

}  // namespace kx
