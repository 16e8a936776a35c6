#include "core/base/Sha1.hpp"

#include <cstring>
#include <vector>

#include "platform/TextCodec.hpp"

namespace kx {

namespace {

// Wipes memory in a way the optimiser may not drop, so message bytes do not
// linger after a digest.
void secureZero(void* p, std::size_t n) {
    volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
    while (n--)
        *v++ = 0;
}

void processBlock(TSHA1Context& c) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        const uint8_t* b = c.Buffer + 4 * t;
        w[t] = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) |
               uint32_t(b[3]);
    }
    for (int t = 16; t < 80; ++t)
        w[t] = RotateLeft32(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = c.Hash[0], b = c.Hash[1], cc = c.Hash[2], d = c.Hash[3], e = c.Hash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & cc) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ cc ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & cc) | (b & d) | (cc & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ cc ^ d;
            k = 0xCA62C1D6u;
        }
        uint32_t tmp = RotateLeft32(a, 5) + f + e + k + w[t];
        e = d;
        d = cc;
        cc = RotateLeft32(b, 30);
        b = a;
        a = tmp;
    }
    c.Hash[0] += a;
    c.Hash[1] += b;
    c.Hash[2] += cc;
    c.Hash[3] += d;
    c.Hash[4] += e;
    secureZero(w, sizeof w);
    secureZero(c.Buffer, sizeof c.Buffer);
}

}  // namespace

void SHA1Init(TSHA1Context& c) {
    c.Hash[0] = 0x67452301u;
    c.Hash[1] = 0xEFCDAB89u;
    c.Hash[2] = 0x98BADCFEu;
    c.Hash[3] = 0x10325476u;
    c.Hash[4] = 0xC3D2E1F0u;
    c.LengthHi = 0;
    c.LengthLo = 0;
    std::memset(c.Buffer, 0, sizeof c.Buffer);
    c.Index = 0;
}

void SHA1Update(TSHA1Context& c, const void* data, int64_t count) {
    if (count <= 0 || data == nullptr) return;
    const uint64_t bits = static_cast<uint64_t>(count) * 8u;
    const uint64_t lo = uint64_t(c.LengthLo) + (bits & 0xFFFFFFFFu);
    c.LengthLo = static_cast<uint32_t>(lo);
    c.LengthHi += static_cast<uint32_t>(bits >> 32) + static_cast<uint32_t>(lo >> 32);
    const auto* p = static_cast<const uint8_t*>(data);
    for (int64_t i = 0; i < count; ++i) {
        c.Buffer[c.Index++] = p[i];
        if (c.Index == 64) {
            processBlock(c);
            c.Index = 0;
        }
    }
}

void SHA1Final(TSHA1Context& c, TSHA1Digest& digest) {
    c.Buffer[c.Index] = 0x80;
    if (c.Index > 55) {
        processBlock(c);  // also zero-fills the buffer for the length block
    }
    const uint32_t hl[2] = {c.LengthHi, c.LengthLo};
    for (int h = 0; h < 2; ++h) {
        for (int k = 0; k < 4; ++k)
            c.Buffer[56 + 4 * h + k] = uint8_t(hl[h] >> (24 - 8 * k));
    }
    processBlock(c);
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 4; ++k)
            digest[4 * i + k] = uint8_t(c.Hash[i] >> (24 - 8 * k));
    }
    secureZero(&c, sizeof c);
}

void SHA1OfText(std::string_view text, TSHA1Digest& digest) {
    std::u16string units = platform::utf8ToUtf16(text);
    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes.push_back(uint8_t(u & 0xFF));
        bytes.push_back(uint8_t(u >> 8));
    }
    TSHA1Context c;
    SHA1Init(c);
    SHA1Update(c, bytes.data(), static_cast<int64_t>(units.size()));
    SHA1Final(c, digest);
    secureZero(bytes.data(), bytes.size());
    secureZero(units.data(), units.size() * sizeof(char16_t));
}

void ClearDigest(TSHA1Digest& digest) {
    digest.fill(0);
}

bool DigestsEqual(const TSHA1Digest& a, const TSHA1Digest& b) {
    return a == b;
}

bool DigestIsZero(const TSHA1Digest& digest) {
    TSHA1Digest zero;
    ClearDigest(zero);
    return DigestsEqual(digest, zero);
}

uint16_t RotateLeft16(uint16_t v, uint32_t count) {
    count &= 15u;
    if (count == 0) return v;
    return static_cast<uint16_t>((v << count) | (v >> (16u - count)));
}

uint16_t RotateRight16(uint16_t v, uint32_t count) {
    count &= 15u;
    if (count == 0) return v;
    return static_cast<uint16_t>((v >> count) | (v << (16u - count)));
}

uint32_t RotateLeft32(uint32_t v, uint32_t count) {
    count &= 31u;
    if (count == 0) return v;
    return (v << count) | (v >> (32u - count));
}

uint32_t RotateRight32(uint32_t v, uint32_t count) {
    count &= 31u;
    if (count == 0) return v;
    return (v >> count) | (v << (32u - count));
}

}  // namespace kx
