#include "objects/base/CoreBridge.hpp"

#include "core/captions/Captions.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/captions/MessageLog.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/TextConvert.hpp"

namespace kx::bridge {

std::string currencyString() {
    return GetCurrencyText();
}
bool textToBoolean(const std::string& text) {
    return TextToBoolean(text);
}
std::string formatReal(double value, int width, int decimals) {
    return FormatReal(value, width, decimals);
}

std::string fieldCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARFieldCaption(objectName, variableName);
}
std::string headerCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARHeaderCaption(objectName, variableName);
}
std::string descriptionCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARDescriptionCaption(objectName, variableName);
}
std::string varFieldCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARFieldCaption(objectName, variableName);
}
std::string varDescriptionCaption(const std::string& objectName, const std::string& variableName) {
    return GetVARDescriptionCaption(objectName, variableName);
}
std::string caseObjectNamePretty(const std::string& objectName) {
    return GetCaseObjectNamePretty(objectName);
}
std::string caseObjectPathPrettyOr(const std::string& objectName, const std::string& fallback) {
    std::string p = GetCaseObjectPathPretty(objectName);
    return p.empty() ? fallback : p;
}
std::string logCaption(const std::string& unit, const std::string& key) {
    return GetLOGCaption(unit, key);
}
std::string msgCaption(const std::string& unit, const std::string& key) {
    return GetMSGCaption(unit, key);
}
std::string filterExplanation(const std::string& sectionName, const std::string& objectName) {
    return GetSecondaryAdvancedFilterExplanation(sectionName, objectName);
}

int showMessageDlg(const std::string& text, int kind, int buttons, int defaultResult) {
    TMsgDlgType type = kind == 1   ? platform::mtError
                       : kind == 3 ? platform::mtConfirmation
                                   : platform::mtInformation;
    TMsgDlgButtons b = buttons == 3 ? static_cast<TMsgDlgButtons>(platform::mbYes | platform::mbNo)
                                    : platform::mbOK;
    return ShowMessageDlg(text, type, b, 0, static_cast<uint16_t>(defaultResult), true);
}

void addToMessageLog(const std::string& text, int32_t colour) {
    AddToMessageLogColored(text, colour);
}

void streamWriteString(const std::string& text, TStream& s, bool utf8) {
    StreamWriteString(text, s, utf8);
}
std::string streamReadString(TStream& s, bool utf8) {
    return StreamReadString(s, utf8);
}
int64_t stringStreamSize(const std::string& text, bool utf8) {
    return StringStreamSize(text, utf8);
}
std::string encodeLineBreaks(const std::string& text) {
    return EncodeLineBreaks(text);
}
std::string decodeLineBreaks(const std::string& text) {
    return DecodeLineBreaks(text);
}

}  // namespace kx::bridge
