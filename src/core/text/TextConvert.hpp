#pragma once
// Tolerant text-to-value readers for user and file input, and the small
// padding and clean-up helpers of fixed-width output. None of the readers
// raises: a text that does not read gives the caller's default.
//
// Widths and positions count bytes of the UTF-8 text; a cut never splits a
// character (the room left is filled with blanks).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// ---- Text to numbers and Booleans ------------------------------------------

// The trimmed text without its thousands separators, read with the
// process-wide decimal separator; default when it does not read.
double TextToReal(std::string_view text, double defaultValue);
double TryTextToReal(std::string_view text, double defaultValue, bool& ok);
// Divides by 10^impliedDecimals when the text holds no decimal separator.
double TextToRealImpliedDecimals(std::string_view text, int32_t impliedDecimals);
// The trimmed text without its thousands separators read as an integer
// (decimal or "$"/"0x" hexadecimal); default when it does not read.
int32_t TextToInteger(std::string_view text, int32_t defaultValue);
int32_t TextToIntegerWordDefault(std::string_view text, uint16_t defaultValue);
// As TextToInteger; default also outside 0..255.
int32_t TextToByte(std::string_view text, uint8_t defaultValue);
// Drops thousands separators that stand every three digits left of the
// decimal separator; a text where one stands elsewhere comes back as given.
std::string RemoveThousandSeparators(std::string_view text);
// True for texts beginning with T, Y, C or 1, or exactly ON, after quotes
// and blanks are removed and the text is upper-cased.
bool TextToBoolean(std::string_view text);
// The characters of the text that can form a number: 'abc -  12.5 kV'
// gives "-12.5".
std::string ExtractNumericText(std::string_view text, bool integerOnly);
// Reads "a+jb" forms into re and im (which hold the defaults on entry);
// returns the magnitude, or re when the text has no "j".
double ParseComplexText(std::string_view text, double& re, double& im);

// ---- Padding and clean-up ----------------------------------------------------

// Leading blanks removed, trailing blanks removed while the text is longer
// than width, then blanks appended up to width; never cut.
std::string PadRightTrimmed(std::string_view text, int32_t width);
std::string PadLeftTrimmed(std::string_view text, int32_t width);
std::string SubstringTrimmed(std::string_view text, int32_t index, int32_t count);
// Exactly width characters: the leftmost ones, blanks appended.
std::string FixedWidthLeft(std::string_view text, int32_t width, bool trimLeft);
// FixedWidthLeft for 8-bit text (bytes, no character boundaries).
std::string FixedWidthLeftAnsi(std::string_view text, int32_t width, bool trimLeft);
std::string FitTextToWidth(std::string_view text, int32_t maxLength, bool dropLeadingBlanks,
                           int32_t minLength);
std::string FitTextBetweenWidths(std::string_view text, int32_t minWidth, int32_t maxWidth,
                                 bool trimLeft);
std::string Blanks(int32_t count);
// Without blanks and no-break spaces.
std::string RemoveBlanks(std::string_view text);
std::string RemoveDoubleQuotes(std::string_view text);
bool StartsTextTrimmed(std::string_view text, std::string_view prefix);
std::string TextBeforeChar(std::string_view text, char ch);
// Every character other than 0-9, A-Z, a-z becomes "_".
std::string SanitizeIdentifier(std::string_view text);
// Line breaks as "<>" (CR as "<", LF as ">", after normalising to CR LF).
std::string EncodeLineBreaks(std::string_view text);
std::string DecodeLineBreaks(std::string_view text);
// File name without folder and extension.
std::string ExtractFileBaseName(std::string_view fileName);
// Every occurrence of the extension text becomes suffix + extension.
std::string InsertBeforeExtension(std::string_view fileName, std::string_view suffix);
// Clears the list and fills it with the tab-separated fields of the line
// (no empty last field for a trailing tab), padded with empty items up to
// minCount; returns the total length of the items.
int32_t SplitTabbedLine(std::string_view line, int32_t minCount, std::vector<std::string>& list);

}  // namespace kx
