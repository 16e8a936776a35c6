#pragma once
// The shared text routines of the code base (trimming, ASCII case
// folding, strict number parsing with "." as decimal separator).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx::textutil {

// Removes leading and trailing characters up to and including blank
// (control characters too), as the system's trim does. UTF-8 sequences use
// bytes of 128 and above only, so trimming bytes is trimming characters.
std::string trim(std::string_view s);
// The same trim as a view into s.
std::string_view trimmedView(std::string_view s);
// The trim at one end only.
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
// Removes leading and trailing blanks (' ') only, as a view into s; tabs and
// other control characters stay.
std::string_view blankTrimmedView(std::string_view s);
// Removes leading and trailing spaces and tabs only (other control
// characters stay).
std::string trimSpacesTabs(std::string_view s);
// ASCII case mapping: only the letters a-z and A-Z change.
constexpr char upperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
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
// The position of the trimmed text in a list of keywords, compared without
// regard to case; -1 when none.
int keywordIndex(std::string_view text, const std::vector<std::string>& keywords);
// Fixed-point text of a real with `decimals` digits after the point,
// right-aligned in `width` (no padding for a width at or below the length).
std::string formatFixed(double v, int width, int decimals);
std::string intToStr(int64_t v);

}  // namespace kx::textutil
