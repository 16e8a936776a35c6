#pragma once
// The 10-byte x87 extended real as stored in binary streams: a 64-bit
// mantissa with an explicit integer bit (bytes 0..7, little-endian), then a
// 15-bit exponent biased by 16383 and the sign in the top bit (bytes 8..9).
//
// A double converts to it exactly. Converting back rounds to nearest, ties
// to even; values beyond the double range become infinities, values below
// it denormals or signed zeros. NaNs keep their sign and the top bits of
// their payload and come out quiet; the encodings the x87 unit rejects as
// invalid operands (unnormals, pseudo-NaNs and pseudo-infinities) read as
// a quiet NaN.
#include <array>
#include <cstdint>

namespace kx::platform {

using ExtendedBytes = std::array<uint8_t, 10>;

ExtendedBytes doubleToExtended(double value);
double extendedToDouble(const ExtendedBytes& bytes);

}  // namespace kx::platform
