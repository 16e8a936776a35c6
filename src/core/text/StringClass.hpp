#pragma once
// StringClass: the toolbox of text operations used by every file reader and
// writer, the grids, the dialogs and the script commands. It is never
// instantiated; every operation is a static function of its arguments.
//
// Conventions:
//  - Texts are UTF-8 in std::string; positions are 1-based and count bytes.
//    Substring(s, start, count): a start below 1 counts as 1; a count of 0
//    or less, or a start beyond the end, gives ""; a count past the end
//    stops at the end.
//  - Trimming removes every byte up to 0x20 (blank and control characters)
//    at both ends. Case mapping changes only ASCII letters.
//  - Searching compares bytes exactly; an empty search text is never found.
//  - A single character is a char32_t code point (ASCII literals such as ','
//    convert implicitly); a set of characters is a text whose every
//    character is a member.
//  - String lists are StringList (std::vector<std::string>): ordered, not
//    sorted, duplicates allowed. An operation that may return "no list"
//    returns std::optional<StringList>, empty when there is nothing to
//    return; callers test for that.
//  - Readers of the process-wide decimal separator: see FormatSettings.hpp.
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/DateTimeText.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/text/IntegerList.hpp"

namespace kx {

using StringList = std::vector<std::string>;

enum TStringCase { strMIXEDCASE, strLOWERCASE, strUPPERCASE };

class StringClass {
  public:
    StringClass() = delete;

    // ---- Tokenizer types -----------------------------------------------------
    enum TParseOption : uint8_t {
        poKeepComment = 1 << 0,
        poTreatConsecutiveDelimsAsOne = 1 << 1,
        poIgnoreWhiteSpace = 1 << 2,
        poKeepQuotes = 1 << 3,
    };
    // A set of TParseOption flags, combined with "|".
    using TParseOptions = uint8_t;
    using TIsCharacterClassFilterFunc = std::function<bool(char32_t)>;
    enum TSplitStringsOption : uint8_t { ssoKeepQuotes = 1 << 0 };
    using TSplitStringsOptions = uint8_t;
    // A set of 8-bit characters (codes 0..255) for the fast extractors.
    using TSysCharSet = std::bitset<256>;
    static TSysCharSet charSet(std::u32string_view chars);

    // ---- Basic text helpers --------------------------------------------------
    static std::string trim(std::string_view s);
    static std::string trimLeft(std::string_view s);
    static std::string trimRight(std::string_view s);
    static std::string upperCase(std::string_view s);
    static std::string lowerCase(std::string_view s);
    // 1-based substring with the clamping rules above.
    static std::string Substring(std::string_view s, int64_t start, int64_t count);

    // ---- Numbers -------------------------------------------------------------
    // Pattern test only: digits, one separator (not after the exponent
    // letter), a sign first or right after "E"/"e", one "E"/"e".
    static bool isNumericString(std::string_view thestring, char theDecimalSeparator);
    // Reals with the decimal separator of the process-wide settings: blanks
    // around the number allowed, no digit required (".", "e" and "-e" read
    // as 0), an exponent above 1024 in magnitude counts as 1024, an overflow
    // does not read. On failure the value is 0 and the result false.
    static bool isNumeric(std::string_view theString, float& theValue);
    static bool isNumericD(std::string_view theString, double& theValue);
    static bool isNumericE(std::string_view theString, double& theValue);
    // Reals with "." whatever the settings: blanks only before the number;
    // a digit is required unless the text ends right after a point or has
    // exponent digits ("." and "e5" read as 0); an overflow reads as
    // infinity.
    static bool isNumericUS(std::string_view theString, float& theValue);
    static bool isNumericDUS(std::string_view theString, double& theValue);
    static bool isNumericEUS(std::string_view theString, double& theValue);
    // Trimmed signed 32-bit integer, decimal or hexadecimal with "$", "x",
    // "X", "0x" or "0X" (at most 8 significant hex digits, read as a 32-bit
    // pattern; a leading "-" negates).
    static bool isInteger(std::string_view theString, int32_t& theValue);
    // Integer from a null-terminated buffer without building a text: white
    // space skipped in front, "$"/"x"/"0x" hexadecimal, a sign (decimal
    // only); an empty digit run reads as 0; anything else raises
    // EConvertError "'<text>' is not a valid integer value".
    static int32_t PCharToInt(const char* Str);
    static int32_t PCharToInt(const char16_t* Str);
    static std::string valueOf(float theValue, uint8_t digits, uint8_t rod, bool forFile);
    static std::string valueOf(int32_t theValue);
    // Drops trailing zeros (and a point left last) of the mantissa of a text
    // holding "."; the exponent part is kept: 1.500E+03 gives 1.5E+03.
    static std::string RemoveTrailingZerosAfterDecimal(std::string_view thestring);
    // Splits at the last delim: the trimmed text before it, and the trimmed
    // text after it read as a number.
    static void SplitStringAndNumberUsingDelim(std::string_view origStr, char32_t delim,
                                               std::string& thestr, float& thenumber,
                                               bool& validnumber);
    static void SplitStringAndNumberUsingDelim(std::string_view origStr, char32_t delim,
                                               std::string& thestr, int32_t& thenumber,
                                               bool& validnumber);

    // ---- Booleans ------------------------------------------------------------
    // "Yes"/"No" (or "Y"/"N" with abbrev) in the given case.
    static std::string booleanToString(bool theValue, bool abbrev = false,
                                       TStringCase theCase = strMIXEDCASE);
    // True exactly when the trimmed text begins with "Y" or "y".
    static bool stringToBoolean(std::string_view theString);

    // ---- File and sheet names ------------------------------------------------
    static bool isValidFileNameChar(char32_t theChar, bool extensionIncluded, bool pathIncluded);
    static bool isValidFileNameChar(char32_t theChar);
    static bool isValidInFileName(std::string_view theString);
    static bool isValidInFileName(std::string_view theString, bool extensionIncluded,
                                  bool pathIncluded);
    static std::string makeFileNameFriendly(std::string_view theString);
    static bool isValidWorkSheetForExcelNameChar(char32_t theChar);
    static bool isValidWorkSheetForExcelName(std::string& theString, bool FixIt);
    // True when a file can be created and deleted in the folder (and for an
    // empty or blank name).
    static bool IsDirectoryWriteable(std::string_view AName);

    // ---- Search and replace --------------------------------------------------
    // Replaces the first occurrence only.
    static std::string replace(std::string_view theString, std::string_view replaceText,
                               std::string_view withText);
    // Substring(1, startPos - 1) + withText + the text after endPos.
    static std::string replace(std::string_view theString, int64_t startPos, int64_t endPos,
                               std::string_view withText);
    static std::string removeString(std::string_view origStr, std::string_view removeStr);
    static int32_t findFirst(std::string_view substr, std::string_view str);
    static int32_t findNext(std::string_view substr, std::string_view str, int32_t startAt);
    // Last occurrence (one that ends on the last character included).
    static int32_t findLast(std::string_view substr, std::string_view str);
    static int32_t findPrev(std::string_view substr, std::string_view str, int32_t startAt);
    // Occurrences (overlapping ones included) starting within
    // max(startAt, 1)..endAt.
    static int32_t countInstances(std::string_view str, std::string_view target, int32_t startAt,
                                  int32_t endAt);
    // Ascending start positions of marker within max(startAt, 1)..endAt, or
    // no list.
    static std::unique_ptr<TIntegerList> map(std::string_view str, std::string_view marker,
                                             int32_t startAt, int32_t endAt);
    // True when an odd number of quoteChar occurrences start at or before
    // charPos.
    static bool withinQuoted(std::string_view str, int32_t charPos, std::string_view quoteChar);
    // Replaces regions startStr..endStr by replaceWith, up to howMany + 1
    // regions (all when howMany is 0).
    static void replaceRegion(std::string& str, std::string_view startStr, std::string_view endStr,
                              std::string_view replaceWith, int32_t howMany);
    // Start of the last occurrence; an empty SubStr gives Length(S).
    static int32_t StrRPos(std::string_view SubStr, std::string_view S);
    static int32_t WideStrRPos(std::u16string_view SubStr, std::u16string_view S);
    static bool StringContains(std::string_view Str, const std::function<bool(char32_t)>& Pred);

    // ---- Tokenizers ----------------------------------------------------------
    // Cuts a line into fields. Every character of `delimiter` separates
    // fields; text between two `unifier` characters is not split (U'\0' for
    // none); a field stops at the comment marker, which with keepcomment is
    // added as the last item. With the blank among the delimiters, runs of
    // blanks separate once. Returns no list when no field is found.
    static std::optional<StringList> tokenize(std::string_view theString,
                                              std::string_view delimiter, char32_t unifier,
                                              std::string_view comment, bool keepcomment,
                                              bool& commentFound);
    static std::optional<StringList> tokenize(std::string_view theString, char32_t delimiter);
    static std::optional<StringList> tokenize(std::string_view theString, char32_t delimiter,
                                              char32_t unifier);
    static std::optional<StringList> tokenize(std::string_view theString,
                                              std::string_view delimiter);
    static std::optional<StringList> tokenize(std::string_view theString,
                                              std::string_view delimiter, char32_t unifier);
    static std::optional<StringList> tokenize(std::string_view theString,
                                              std::string_view delimiter, char32_t unifier,
                                              std::string_view comment);
    static std::optional<StringList> tokenize(std::string_view theString,
                                              std::string_view delimiter, char32_t unifier,
                                              std::string_view comment, bool keepcomment);
    // Fixed columns: item k runs from position A[k] up to A[k+1]; the last
    // to the end. No list for an empty A.
    static std::optional<StringList> tokenize(std::string_view theString,
                                              const std::vector<int32_t>& A);
    // The number of tokens the tokenize scan would give (see the
    // implementation for the differences); with StopAt2 at most 2.
    static int32_t TokenCountOnly(std::string_view theString, bool StopAt2,
                                  std::string_view delimiter, std::string_view unifier,
                                  std::string_view comment, bool keepcomment);
    // Character-class tokenizer: delimiters end tokens (an empty token
    // between two is kept unless poTreatConsecutiveDelimsAsOne), a unifier
    // opens a group closed by the same character (doubled inside for one),
    // the comment marker ends the parse. No list for an empty text.
    static std::optional<StringList> ParseString(std::string_view TheString,
                                                 const TIsCharacterClassFilterFunc& IsDelimiterFunc,
                                                 const TIsCharacterClassFilterFunc& IsUnifierFunc,
                                                 std::string_view CommentStr,
                                                 TParseOptions Options);
    static bool IsQuote(char32_t C) { return C == U'"'; }
    static bool IsComma(char32_t C) { return C == U','; }
    // Fields of InString between the byte positions Start and End (End
    // excluded); see the implementation for the rules.
    static std::vector<std::string> SplitStrings(std::string_view InString,
                                                 std::u32string_view WhitespaceDelims,
                                                 std::u32string_view NormalDelims,
                                                 std::u32string_view Quotes,
                                                 TSplitStringsOptions Options, int32_t Start,
                                                 int32_t End);
    // Appends the items of Content to Strings; quotes (double and single)
    // group; returns the number of items added.
    static int32_t FastExtractStrings(TSysCharSet Separators, TSysCharSet WhiteSpace,
                                      std::string_view Content, StringList* Strings);
    // As FastExtractStrings, but the single quote is an ordinary character.
    static int32_t ExtractStringsNoSingleQuote(TSysCharSet Separators, TSysCharSet WhiteSpace,
                                               std::string_view Content, StringList* Strings);
    static std::string ConvertFromDelimAtoDelimB(std::string_view thestring,
                                                 std::string_view delima, std::string_view delimb,
                                                 char32_t unifier, std::string_view comment,
                                                 bool keepcomment);
    // True when the trimmed line is empty or begins with comment.
    static bool LineIsComment(std::string_view theFileLine, std::string_view comment);
    static void stripQuotes(StringList& list);
    static void TrimAndStripQuotes(StringList& list);
    static void TrimStrings(StringList& list);
    static void ListStringRemoveDoubleEncloserNoDelete(StringList& tmpStrList,
                                                       char32_t theEncloser);
    static void ListStringRemoveDoubleEncloser(StringList& tmpStrList, char32_t theEncloser,
                                               std::string_view theEscapedEncloser);
    static void ListStringRemoveDoubleEncloser(StringList& tmpStrList, char32_t theEncloser);
    // Appends dropList to masterList (created when absent) and empties
    // dropList to no list.
    static void MergeTwoLists(std::optional<StringList>& masterList,
                              std::optional<StringList>& dropList);

    // ---- Case, padding and pieces --------------------------------------------
    static std::string applyCase(std::string_view theString, TStringCase theCase);
    // Drops every blank and no-break space.
    static std::string removeBlanks(std::string_view theString);
    static std::string padString(std::string_view theString, int32_t width);
    static std::string prePadString(std::string_view theString, int32_t width, char padChar);
    // Right-aligns a non-negative value to the digit count of MatchMaxInt.
    static std::string padIntegerString(int32_t theInteger, int32_t MatchMaxInt);
    static std::string copyRest(std::string_view theString, int64_t start);
    static std::string removeAtAndAfter(std::string_view _str, std::string_view _removeAt);
    static bool parseLine(std::string_view theLine, int32_t fieldWidth, std::string& field1,
                          std::string& field2);
    static int32_t ShareOrderedCharacters(std::string_view String1, std::string_view String2);

    // ---- Quotes, symbols and tags --------------------------------------------
    static std::string extractFromSymbolPair(char32_t symbol1, char32_t symbol2,
                                             std::string_view theString);
    static std::string extractFromSymbolPair(char32_t symbol1, std::string_view theString);
    static std::string extractFromQuotes(std::string_view theString, char32_t quote);
    // One pair of single quotes, or else one pair of double quotes.
    static std::string extractFromQuotes(std::string_view theString);
    static std::string encloseInTags(std::string_view theString, std::string_view openTag,
                                     std::string_view closeTag);
    static std::string encloseInTags(std::string_view theString, std::string_view theTag);
    static std::string encloseInQuotes(std::string_view theString, char32_t quoteChar);
    static std::string asTag(std::string_view theString, bool beginTag);
    static std::string asTag(std::string_view theString, bool closeLeft, bool closeRight);
    static bool extractFromTagPair(std::string_view theString, std::string_view openTag,
                                   std::string_view closeTag, int32_t& lastCharPos,
                                   std::string& extract);
    static std::string extractFromTagPair(std::string_view theString, std::string_view openTag,
                                          std::string_view closeTag);
    static std::string AddStringEncloserAlways(std::string_view thestring, char32_t theEncloser);
    static std::string AddStringEncloserIfContainsDelimiter(std::string_view thestring,
                                                            std::string_view delimiter,
                                                            char32_t theEncloser);
    static std::string EscapeString(std::string_view str);
    static std::string UnescapeString(std::string_view str);
    // "Bus %Name% at %kV%" gives "Bus %0:s at %1:s" (or "Bus x0 at x1" with
    // ReturnExpression) and the fields Name, kV.
    static void ProcessSubstitutionString(std::string_view TheFormat, std::string& LabelFormat,
                                          std::vector<std::string>& LabelFields,
                                          bool ReturnExpression);

    // ---- Dates, names, messages ----------------------------------------------
    static std::string sortableDateTimeString(int32_t iyear, int32_t imonth, int32_t iday,
                                              int32_t ihour, int32_t imin, int32_t isec,
                                              std::string_view dateTimeSep);
    static std::string sortableDateTimeString(TDateTime dt, std::string_view dateTimeSep);
    // len characters drawn from "0-9A-Z" with the process-wide generator.
    static std::string randomString(uint8_t len);
    static std::string GetShellExecuteErrStr(int32_t num);
    // The identifier after presentID in a fixed-width count over 1-9, A-Z.
    static std::string GoToNextCircuitID(std::string_view presentID, int32_t NumChars);
};

// A tiny number-format record: total width and decimals handed to the
// number formatter.
class TDecimalFormat {
  public:
    TDecimalFormat() = default;
    TDecimalFormat(uint8_t tdig, uint8_t trod) { setFormat(tdig, trod); }
    virtual ~TDecimalFormat() = default;

    void setFormat(uint8_t tdig, uint8_t trod) {
        digits = tdig;
        rod = trod;
    }
    void setDigits(uint8_t dig) { digits = dig; }
    uint8_t getDigits() const { return digits; }
    void setROD(uint8_t rightOfDecimal) { rod = rightOfDecimal; }
    uint8_t getROD() const { return rod; }
    std::string format(float num) const;
    std::string format(float num, bool forFile) const;
    // Copies digits and rod from Source; nothing for no source.
    void Assign(const TDecimalFormat* Source) {
        if (Source) setFormat(Source->digits, Source->rod);
    }

    uint8_t digits = 0;
    uint8_t rod = 0;
};

}  // namespace kx
