#include "platform/ExtendedReal.hpp"

#include <bit>
#include <cstring>

namespace kx::platform {

namespace {

constexpr int kExtBias = 16383;
constexpr int kDblBias = 1023;
constexpr uint64_t kIntegerBit = 1ull << 63;
constexpr uint64_t kQuietBit = 1ull << 62;
constexpr uint64_t kDblQuiet = 1ull << 51;
constexpr uint64_t kDblFrac = (1ull << 52) - 1;

ExtendedBytes pack(bool negative, uint32_t exponent, uint64_t mantissa) {
    ExtendedBytes b{};
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    uint16_t se = static_cast<uint16_t>((negative ? 0x8000u : 0u) | (exponent & 0x7FFFu));
    b[8] = static_cast<uint8_t>(se);
    b[9] = static_cast<uint8_t>(se >> 8);
    return b;
}

double fromBits(uint64_t bits) {
    return std::bit_cast<double>(bits);
}

double quietNaN(bool negative, uint64_t payload) {
    return fromBits((negative ? 1ull << 63 : 0) | (0x7FFull << 52) | kDblQuiet |
                    (payload & kDblFrac));
}

// Rounds m / 2^shift to nearest, ties to even (shift in 1..127).
uint64_t shiftRoundEven(uint64_t m, int shift) {
    if (shift >= 65) return 0;
    unsigned __int128 wide = static_cast<unsigned __int128>(m);
    unsigned __int128 one = 1;
    uint64_t q = static_cast<uint64_t>(wide >> shift);
    unsigned __int128 rem = wide & ((one << shift) - 1);
    unsigned __int128 half = one << (shift - 1);
    if (rem > half || (rem == half && (q & 1))) ++q;
    return q;
}

}  // namespace

ExtendedBytes doubleToExtended(double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    bool negative = (bits >> 63) != 0;
    int e = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t f = bits & kDblFrac;
    if (e == 0x7FF) {
        if (f == 0) return pack(negative, 0x7FFF, kIntegerBit);
        return pack(negative, 0x7FFF, kIntegerBit | kQuietBit | (f << 11));
    }
    if (e == 0) {
        if (f == 0) return pack(negative, 0, 0);
        int top = 63 - std::countl_zero(f);  // value = f * 2^-1074
        return pack(negative, static_cast<uint32_t>(top - 1074 + kExtBias), f << (63 - top));
    }
    return pack(negative, static_cast<uint32_t>(e - kDblBias + kExtBias), kIntegerBit | (f << 11));
}

double extendedToDouble(const ExtendedBytes& b) {
    uint64_t m = 0;
    for (int i = 0; i < 8; ++i)
        m |= static_cast<uint64_t>(b[i]) << (8 * i);
    uint32_t se = static_cast<uint32_t>(b[8]) | (static_cast<uint32_t>(b[9]) << 8);
    bool negative = (se & 0x8000u) != 0;
    int exponent = static_cast<int>(se & 0x7FFFu);
    uint64_t sign = negative ? 1ull << 63 : 0;

    if (exponent == 0x7FFF) {
        if (!(m & kIntegerBit)) return quietNaN(negative, 0);  // pseudo-NaN or -infinity
        if ((m & ~kIntegerBit) == 0) return fromBits(sign | (0x7FFull << 52));
        return quietNaN(negative, m >> 11);
    }
    if (m == 0) {
        if (exponent == 0) return fromBits(sign);
        return quietNaN(negative, 0);  // unnormal zero
    }
    if (exponent != 0 && !(m & kIntegerBit)) return quietNaN(negative, 0);  // unnormal

    // value = m * 2^(exponent' - bias - 63), exponent' = 1 for denormals.
    int k = std::countl_zero(m);
    m <<= k;
    int x = (exponent == 0 ? 1 : exponent) - kExtBias - k;  // value = 1.f * 2^x
    if (x > kDblBias) return fromBits(sign | (0x7FFull << 52));
    if (x >= 1 - kDblBias) {
        uint64_t q = shiftRoundEven(m, 11);  // 53 bits with the hidden bit
        // Adding the hidden bit into the exponent field handles a carry.
        uint64_t out = (static_cast<uint64_t>(x + kDblBias - 1) << 52) + q;
        if ((out >> 52) >= 0x7FF) return fromBits(sign | (0x7FFull << 52));
        return fromBits(sign | out);
    }
    // Below the normal range: count in units of 2^-1074.
    int shift = 63 - 1074 - x;
    return fromBits(sign | shiftRoundEven(m, shift));
}

}  // namespace kx::platform
