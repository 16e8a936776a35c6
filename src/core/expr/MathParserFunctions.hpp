#pragma once
// The operators and built-in functions of the expression language
// (registered by InitializeMathParser) and the process-wide random
// generator that RAND draws from.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/expr/MathParser.hpp"

namespace kx {

// ---- Process-wide random generator --------------------------------------------
// A 32-bit linear congruential generator: a draw replaces the seed s by
// s * 134775813 + 1 (mod 2^32). Every operation is atomic with respect to
// the others, so draws from several threads each get a distinct step of one
// sequence. The seed comes from the high-resolution clock at first use.

uint32_t randomSeed();
void setRandomSeed(uint32_t seed);
// A float draw: the new seed divided by 2^32, in [0, 1).
double randomFloat();
// A ranged draw: the integer part of (new seed * range) / 2^32, range taken
// as unsigned 32 bits; read back as a signed 32-bit integer.
int32_t randomRange(uint32_t range);
// The value RAND produced last (0 before the first draw).
double lastRandomValue();

// ---- Formatting shared with other text producers ---------------------------------

// STR(x, width, decimals): x rounded to |decimals| decimals (half away from
// zero) with the process-wide decimal separator, trailing zeros dropped for
// negative decimals, padded with blanks to |width| (in front for width >= 0).
// Raises kx::Exception "Format string too long" from |decimals| >= 208.
std::string FormatNumberPicture(double value, int32_t width, int32_t decimals);

// A date-time formatted by a pattern (d, m, y, h, n, s, z, a, c, t, "/",
// ":", quoted text) in the process-wide settings.
std::string FormatDateTimePattern(std::string_view pattern, double dateTime);

// A wildcard pattern ("*", "?"; a backslash escapes them) as a regular
// expression, anchored with "^" and "$" when asked.
std::string WildcardPatternToRegEx(std::string_view pattern, bool anchor);

namespace math_parser_detail {
using TRegistrar = void (*)(std::string_view name, TExpressionFunction func,
                            std::initializer_list<TTypeMask> parameters, TTypeMask returnType);
// Enters every operator and built-in function through the registrar.
void RegisterFunctions(TRegistrar add);
// Compiles the parser's token patterns (InitializeMathParser does it once,
// before any parse).
void CompileTokenPatterns();
}  // namespace math_parser_detail

}  // namespace kx
