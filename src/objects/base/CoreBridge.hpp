#pragma once
// The object layer's calls into core services (captions, message log and
// boxes, number and Boolean texts, stream strings), gathered in one place.
#include <cstdint>
#include <string>
#include <vector>

namespace kx {
class TStream;
}

namespace kx::bridge {

// Locale currency symbol of the program's format settings.
std::string currencyString();
// True when, after one pair of enclosing quotes is removed and the text is
// trimmed and upper-cased, it begins with T, Y, C or 1 or is "ON".
bool textToBoolean(const std::string& text);
// The value formatted with `decimals` digits (trailing zeros dropped for a
// negative count) and padded to `width` (left for positive, right for
// negative widths).
std::string formatReal(double value, int width, int decimals);

// Caption lookups: the translated entry or the marker form
// ("FLD::", "HDR::", "DSC::" + objectName + "_" + variableName).
std::string fieldCaption(const std::string& objectName, const std::string& variableName);
std::string headerCaption(const std::string& objectName, const std::string& variableName);
std::string descriptionCaption(const std::string& objectName, const std::string& variableName);
std::string varFieldCaption(const std::string& objectName, const std::string& variableName);
std::string varDescriptionCaption(const std::string& objectName, const std::string& variableName);
std::string caseObjectNamePretty(const std::string& objectName);
// The translated object path of the object type, `fallback` when blank.
std::string caseObjectPathPrettyOr(const std::string& objectName, const std::string& fallback);
std::string logCaption(const std::string& unit, const std::string& key);
std::string msgCaption(const std::string& unit, const std::string& key);
// "PREFIX" entry of `objectName` followed by its entry in the section of
// `sectionName`; empty when the tables hold neither.
std::string filterExplanation(const std::string& sectionName, const std::string& objectName);

// Message boxes (headless: logged, default answer returned). Kind 1 error,
// 2 information, 3 confirmation.
int showMessageDlg(const std::string& text, int kind, int buttons, int defaultResult);
void addToMessageLog(const std::string& text, int32_t colour = 0);

// Strings in the binary case stream: Int32 count and UTF-8 bytes when
// `utf8`, else Int16 count and 8-bit (Windows-1252) text.
void streamWriteString(const std::string& text, TStream& s, bool utf8);
std::string streamReadString(TStream& s, bool utf8);
int64_t stringStreamSize(const std::string& text, bool utf8);

// Line breaks as "<" and ">" and back.
std::string encodeLineBreaks(const std::string& text);
std::string decodeLineBreaks(const std::string& text);

}  // namespace kx::bridge
