#pragma once
// The shared text routines of the code base (trimming, ASCII case
// folding, strict number parsing with "." as decimal separator).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx::textutil {

// Removes leading and trailing characters up to and including blank
// (control characters too), as the system's trim does.
std::string trim(std::string_view s);
// Removes leading and trailing spaces and tabs only (other control
// characters stay).
std::string trimSpacesTabs(std::string_view s);
std::string upper(std::string_view s);
std::string lower(std::string_view s);
std::string upperTrim(std::string_view s);
bool sameText(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool endsWithNoCase(std::string_view s, std::string_view suffix);
std::string replaceAll(std::string s, std::string_view what, std::string_view with);
// Strict whole-number parse of the trimmed text (optional sign).
bool tryParseInt(std::string_view s, int32_t& value);
bool tryParseInt64(std::string_view s, int64_t& value);
// Strict real-number parse of the trimmed text with "." as separator.
bool tryParseReal(std::string_view s, double& value);
// Case-insensitive ordinal comparison (ASCII letters folded to upper case).
int compareNoCase(std::string_view a, std::string_view b);
// Ordinal comparison by byte value.
int compareOrdinal(std::string_view a, std::string_view b);
// Encloses in `quote`, doubling every `quote` inside.
std::string quoteDoubling(std::string_view s, char quote);
// Removes one pair of enclosing `quote` characters and undoubles the inner
// ones; returns false (text unchanged) when the text is not enclosed.
bool unquote(std::string& s, char quote);
// Splits at `delimiter` characters outside quotes of `quote`; a doubled
// quote inside quotes stands for one. Blanks are kept.
std::vector<std::string> splitQuoted(std::string_view s, char delimiter, char quote);
std::string joinStrings(const std::vector<std::string>& items, std::string_view sep);
// Fixed-point text of a real with `decimals` digits after the point,
// right-aligned in `width` (no padding for a width at or below the length).
std::string formatFixed(double v, int width, int decimals);
std::string intToStr(int64_t v);

}  // namespace kx::textutil
