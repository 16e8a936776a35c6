#pragma once
// Numbers to text: the real and integer formatters behind every value that
// is shown, logged or written.
//
// Width convention (all real formatters with a width): the text is padded
// with blanks to at least |width| characters and never cut; a positive width
// aligns right, a negative width aligns left, 0 means no padding.
// Rounding: the value is first expanded to 18 significant decimal digits,
// then rounded half away from zero at the last requested decimal (so 2.675,
// stored a hair below, gives 2.67 and 0.125 gives 0.13).
// The routines read only the decimal separator of the settings; no routine
// writes thousands separators. Without a settings argument the process-wide
// record is used (see FormatSettings.hpp); FormatRealFixedWidth and the
// significant-digit routines built on it always write ".".
#include <cstdint>
#include <string>

#include "core/text/FormatSettings.hpp"

namespace kx {

// Fixed-point text with the pattern "###############0." and `decimals`
// zeros (decimals >= 0: exactly that many decimals) or |decimals| optional
// digits (decimals < 0: trailing zeros dropped, no separator without a
// digit after it). Magnitudes of 1E17 and more are written as a mantissa of
// at most 15 significant digits, "E" and the exponent ("1.5E20"); NaN gives
// "NAN", the infinities "INF" and "-INF". A value below -1e-7 that rounds to
// zero keeps its minus sign ("-0.00"); a value between -1e-7 and 0 that
// rounds to zero does not.
std::string FormatReal(double value, int32_t width, int32_t decimals);
std::string FormatReal(double value, int32_t width, int32_t decimals,
                       const TFormatSettings& settings);
// A second entry point with the contract of FormatReal.
std::string FormatRealForward(double value, int32_t width, int32_t decimals);
// FormatReal(value, 15, 12).
std::string FormatRealDefault(double value);
// Fixed-point text with 16 significant digits of precision and `decimals`
// decimals (at most 17), always with "."; padded by the width convention.
std::string FormatRealFixedWidth(double value, int32_t width, int32_t decimals);
// Fixed-point text with the given precision (limited to 2..17) and decimals,
// padded with blanks in front to at least `precision` characters.
std::string FormatRealPrecision(double value, int32_t precision, int32_t decimals);
// Fixed-point text whose decimals adapt to the size of the value: large
// values lose decimals to fit the width, values below 10 gain decimals (and
// width). With trimZeros the trailing zeros after the decimal separator, and
// a separator left last, are dropped after the padding.
std::string FormatRealFitWidth(double value, int32_t width, int32_t decimals, bool trimZeros);
// The value shown with `significant` significant digits and `decimals`
// decimals, the missing decimals filled in with zeros after the padding.
std::string FormatRealSignificantPadded(double value, int32_t width, int32_t decimals,
                                        int32_t significant);

// Decimal text right-aligned in `width`; a negative width gives the bare
// digits (not left-aligned).
std::string IntToStrWidth(int32_t value, int32_t width);
// Digits padded with leading zeros to |width| (|width - 1| for a negative
// value), then the minus sign: (-5, 3) gives "-05".
std::string IntToStrZeroPad(int32_t value, int32_t width);
// Decimal text with padChar put in front up to `length` characters; the pad
// goes before a minus sign: (-5, '0', 4) gives "00-5".
std::string IntToStrPadChar(int32_t value, char padChar, int32_t length);
// "1" or "0" right-aligned in `width`.
std::string BoolToDigitText(bool flag, int32_t width);
// The real part trimmed, " + j" or " - j", and the magnitude of the
// imaginary part with its width padding: (3, -4, 6, 1) gives "3.0 - j   4.0".
std::string ComplexToText(double re, double im, int32_t width, int32_t decimals);

// ---- Significant digits and fixed columns ----------------------------------

// The value rounded to n significant digits (ties to even); values of 10^n
// and more are never rounded to tens or beyond. 0 stays 0.
double RoundToSignificant(double value, int32_t n);
// The value with n significant digits (n limited to 2..15), "." as decimal
// separator, no padding, trailing zeros after the point dropped.
std::string FormatRealSignificant(double value, int32_t n);
// As FormatRealSignificant, cut (not rounded) after minDecimals decimals
// unless zeros there hide the first significant decimal.
std::string FormatRealSignificantFixedDecimals(double value, int32_t n, int32_t minDecimals);
// As FormatRealSignificant, keeping at least minDecimals decimals after the
// zeros that lead the decimals.
std::string FormatRealSignificantMinDecimals(double value, int32_t n, int32_t minDecimals);
// Characters before the decimal point, the minus sign included.
uint8_t IntegerPartWidth(double value);
// The value written into `width` characters for fixed-column files
// (process-wide decimal separator, `width` as precision): all decimals that
// fit, a separator appended to a whole number shorter than the field,
// values below 1 without their leading zero unless leadingZero, a field of
// blanks for values that round to zero when blankTiny, and trailing zeros
// of the decimals blanked (the first decimal stays): (-0.25, 8) gives
// "-.25    ", (12345, 6) gives "12345.".
std::string FormatRealToPrecision(double value, uint8_t width, bool leadingZero, bool blankTiny);
// 10^exponent: exact doubles for -5..4, otherwise the single-precision value.
double PowerOfTen(int32_t exponent);

}  // namespace kx
