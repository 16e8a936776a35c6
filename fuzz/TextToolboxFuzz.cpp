// Feeds arbitrary bytes to the tokenizers and number readers of the text
// toolbox. The first byte picks option flags; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/DateTimeText.hpp"
#include "core/text/IntegerList.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/StringCompare.hpp"
#include "core/text/TextConvert.hpp"

using namespace kx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    bool found = false;
    StringClass::tokenize(text, " ,;\t", (flags & 1) ? U'"' : U'\0', (flags & 2) ? "//" : "/",
                          flags & 4, found);
    StringClass::TokenCountOnly(text, flags & 8, " ,", "'\"", "!", flags & 16);
    StringClass::ParseString(text, StringClass::IsComma, StringClass::IsQuote, "#", flags & 15);
    StringClass::SplitStrings(text, AllWhiteSpaceChars(), U",;", U"\"'", flags & 1,
                              static_cast<int32_t>(flags >> 4), static_cast<int32_t>(flags));
    StringList items;
    StringClass::FastExtractStrings(StringClass::charSet(U","), StringClass::charSet(U" "), text,
                                    &items);

    double d = 0;
    float f = 0;
    int32_t i = 0;
    StringClass::isNumericD(text, d);
    StringClass::isNumericDUS(text, d);
    StringClass::isNumeric(text, f);
    StringClass::isInteger(text, i);
    StringClass::isNumericString(text, '.');
    try {
        StringClass::PCharToInt(text.c_str());
    } catch (const EConvertError&) {
    }
    TextToReal(text, 0);
    TextToInteger(text, 0);
    TextToBoolean(text);
    double re = 0, im = 0;
    ParseComplexText(text, re, im);
    ExtractNumericText(text, flags & 1);

    TIntegerRangeList ranges;
    ranges.ReadFromDelimString(text, flags & 1);
    if (ranges.Count() > 0 && ranges.Count() < 64) ranges.DeleteRange(3, 7);

    TDateTime dt = 0;
    TryTextToDateTime(text, dt, enUsFormatSettings());
    double seconds = 0;
    ClockTextToSeconds(text, seconds, flags & 1);
    if (StringClass::isNumericDUS(text, d)) {
        FormatReal(d, flags % 20 - 10, flags % 24 - 4);
        FormatRealFitWidth(d, flags % 20 - 10, flags % 8, flags & 1);
        FormatRealToPrecision(d, flags, flags & 1, flags & 2);
        FormatRealSignificantMinDecimals(d, flags % 16, flags % 5);
        RoundToSignificant(d, flags % 18);
        SecondsToClockText(d, flags % 4, true, flags & 1, true);
    }
    std::string region = text;
    StringClass::replaceRegion(region, "<", ">", "<>", 0);
    StringClass::UnescapeString(StringClass::EscapeString(text));
    StringClass::GoToNextCircuitID(text, flags % 8);
    TCaseInsensitiveStringEqualityComparer::ClassGetHashCode(text);
    TCaseInsensitiveStringComparer::ClassCompare(text, "abc");
    return 0;
}
