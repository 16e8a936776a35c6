#include "objects/EnvironmentOptions.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "core/GlobalEnums.hpp"
#include "core/MessageBoxes.hpp"
#include "core/NumberFormat.hpp"
#include "core/StringClass.hpp"
#include "core/StringCompare.hpp"
#include "core/TextConvert.hpp"
#include "objects/AppOptions.hpp"
#include "objects/DataModel.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/Registry.hpp"
#include "objects/StringMapping.hpp"
#include "core/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TSimEnvironmentOptions, TApplicationOptions)

namespace {

TSimEnvironmentDefaults& env() {
    return SimEnvironmentDefaults();
}
const TSimEnvironmentDefaults& factory() {
    return SimEnvironmentFactory();
}

template <class T>
bool store(T& member, T v) {
    member = v;
    return true;
}

bool refuse(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

uint8_t lowByte(int32_t v) {
    return static_cast<uint8_t>(v & 0xFF);
}

// A file name that the options may name: valid once the special texts are
// expanded, no wildcards.
bool validOptionFile(const std::string& v, std::string& error) {
    if (TVmGenericDataModel::ValidateFileNameModifyStringWithSpecial(v, false)) return true;
    return refuse(error, "\"" + v + "\" is not a valid file name");
}

// A whole number of milliseconds from seconds, rounded to the nearest (ties
// to even) and kept within the 32-bit range.
int32_t secondsToMs(double seconds) {
    double ms = std::nearbyint(seconds * 1000.0);
    if (std::isnan(ms)) return 0;
    ms = std::clamp(ms, static_cast<double>(std::numeric_limits<int32_t>::min()),
                    static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(ms);
}

}  // namespace

// ---------------------------------------------------------------------
// Setters

#define KX_ENV_STORE(Setter, Type, Member)        \
    bool TSimEnvironmentOptions::Setter(Type v) { \
        return store(env().Member, v);            \
    }

KX_ENV_STORE(setAutoStart, bool, AutoStart)
KX_ENV_STORE(setAutoSolve, bool, AutoSolve)
KX_ENV_STORE(setDisableAGCWhenManuallyChangingGenMW, bool, DisableAGCWhenManuallyChangingGenMW)
KX_ENV_STORE(setDisableBlackouts, bool, DisableBlackouts)
KX_ENV_STORE(setShowOnelineHints, bool, ShowOnelineHints)
KX_ENV_STORE(setShowXYCoords, bool, ShowXYCoords)
KX_ENV_STORE(setSaveContourWithOneline, bool, SaveContourWithOneline)
KX_ENV_STORE(setShowLog, bool, ShowLog)
KX_ENV_STORE(setUseDefaultOneline, bool, UseDefaultOneline)
KX_ENV_STORE(setDisplayOnly, bool, DisplayOnly)
KX_ENV_STORE(setForceDisplayOnly, bool, ForceDisplayOnly)
KX_ENV_STORE(setShowOutagedObjectsWithDashes, bool, ShowOutagedObjectsWithDashes)
KX_ENV_STORE(setHighlightOffLineGenerators, bool, HighlightOffLineGenerators)
KX_ENV_STORE(setShowFullWhenOpeningOnelines, bool, ShowFullWhenOpeningOnelines)
KX_ENV_STORE(setGenMWToMinWhenClosedFromOneline, bool, SetGenMWToMinWhenOpenedFromOneline)
KX_ENV_STORE(setDisplayUnlinkedObjectsInRunMode, bool, DisplayUnlinkedObjectsInRunMode)
KX_ENV_STORE(setPromptToSaveChangedOnelines, bool, PromptToSaveChangedOnelines)
KX_ENV_STORE(setLineNavigationShowHints, bool, LineNavigationShowHints)
KX_ENV_STORE(setAutoUpdateOnelineFind, bool, AutoUpdateOnelineFind)
KX_ENV_STORE(setArchiveVmBFileChecked, bool, ArchiveVmBFileChecked)
KX_ENV_STORE(setSaveUnlinkedElements, bool, SaveUnlinkedElements)
KX_ENV_STORE(setAreaStudyTransactionsShowAll, bool, AreaStudyTransactionsShowAll)
KX_ENV_STORE(setEnableZoomingWithMouseWheel, bool, EnableZoomingWithMouseWheel)
KX_ENV_STORE(setUseSpecifiedAUXFile, bool, UseSpecifiedAUXFile)
KX_ENV_STORE(setHDBExport_NoDefaultLabels, bool, HDBExport_NoDefaultLabels)
KX_ENV_STORE(setDoNotAutoLoadAuxFile, bool, DoNotAutoLoadAuxFile)
KX_ENV_STORE(setAutoLoadDisplayAXDFile, bool, AutoLoadDisplayAXDFile)
KX_ENV_STORE(setAutoLoadDisplayAXDFileANYCase, bool, AutoLoadDisplayAXDFileANYCase)
KX_ENV_STORE(setDoTranslationAUXFirstLoad, bool, DoTranslationAUXFirstLoad)
KX_ENV_STORE(setUsingTouchscreen, bool, UsingTouchscreen)
KX_ENV_STORE(setUndoMemoryLimit, int32_t, UndoMemoryLimit)
KX_ENV_STORE(setAutoSaveIntervalMinutes, int32_t, autoSaveIntervalMinutes)
KX_ENV_STORE(setAutoSaveBaseCaseOnLoad, int32_t, AutoSaveBaseCaseOnLoad)
KX_ENV_STORE(setAutoLoadInterval, int32_t, AutoLoadInterval)
KX_ENV_STORE(setMaxNumberOpenOnelines, int32_t, MaxNumberOpenOnelines)
KX_ENV_STORE(setTouchscreenThreshold, int32_t, TouchscreenThreshold)
KX_ENV_STORE(setThreeWindingStarBusOption, int32_t, ThreeWindingStarBusOption)
KX_ENV_STORE(setThreeWindingStarBusStartNumber, int32_t, ThreeWindingStarBusStartNumber)
KX_ENV_STORE(setMSDummyBusOption, int32_t, MSDummyBusOption)
KX_ENV_STORE(setCheckUpdatesOn, double, CheckUpdatesOn)
KX_ENV_STORE(setUpdateCheckInterval, TUpdateCheckInterval, UpdateCheckInterval)
KX_ENV_STORE(setAutoSaveFileLocationPath, const std::string&, AutoSaveFileLocationPath)
KX_ENV_STORE(setAutoLoadPath, const std::string&, AutoLoadPath)
KX_ENV_STORE(setAuxFile, const std::string&, AuxFile)
KX_ENV_STORE(setTranslationAUXFirstLoad, const std::string&, TranslationAUXFirstLoad)
KX_ENV_STORE(setMSDummyBusIntegerRange, const std::string&, MSDummyBusIntegerRange)

#undef KX_ENV_STORE

bool TSimEnvironmentOptions::setMaxArchiveFileNum(int32_t v) {
    return store(env().MaxArchiveFileNum, lowByte(v));
}

bool TSimEnvironmentOptions::setMainOneline(const std::string& v, std::string& error) {
    error.clear();
    return store(env().MainOneline, v);
}

bool TSimEnvironmentOptions::setDefaultOneline(const std::string& v, std::string& error) {
    error.clear();
    return store(env().DefaultOneline, v);
}

TCBTypeMappings& TSimEnvironmentOptions::getCBTypeMappings() {
    return hdbexport_CBTypeMappings();
}

std::string TSimEnvironmentOptions::getCBTypeMappingsAsString() {
    return hdbexport_CBTypeMappings().RegExeMappingsAsString();
}

bool TSimEnvironmentOptions::SetCBTypeMappingsAsString(const std::string& text) {
    hdbexport_CBTypeMappings().SetRegExeMappingsAsString(text);
    return true;
}

bool TSimEnvironmentOptions::setUsedFileList(int32_t v, std::string& error) {
    uint8_t b = lowByte(v);
    if (b == 0)
        return refuse(error, "Number of Recently Used File List Entries must be greater than 0");
    return store(env().UsedFileList, std::min<uint8_t>(b, 50));
}

bool TSimEnvironmentOptions::setUnitsForDisplay(int32_t v, std::string& error) {
    uint8_t b = lowByte(v);
    if (b > 1)
        return refuse(error, std::to_string(b) + " not a valid Power Units for Display setting");
    return store(env().UnitsForDisplay, b);
}

bool TSimEnvironmentOptions::setClockStyle(int32_t v, std::string& error) {
    uint8_t b = lowByte(v);
    if (b > 2) return refuse(error, std::to_string(b) + " not a valid Clock Style setting");
    return store(env().ClockStyle, b);
}

bool TSimEnvironmentOptions::setMinScreenFont(float v, std::string& error) {
    if (!(v > 0.0f)) return refuse(error, "Minimum screen font size must be greater than 0");
    return store(env().MinScreenFont, v);
}

bool TSimEnvironmentOptions::setMinCopyFont(float v, std::string& error) {
    if (!(v > 0.0f)) return refuse(error, "Minimum copy font size must be greater than 0");
    return store(env().MinCopyFont, v);
}

bool TSimEnvironmentOptions::setOnelinePasteOption(int32_t v, std::string& error) {
    if (v < 0 || v > 2) return refuse(error, std::to_string(v) + " not a valid paste option");
    return store(env().OnelinePasteOption, v);
}

bool TSimEnvironmentOptions::setMeasurementSystem(int32_t v, std::string& error) {
    if (v < 0 || v > 1)
        return refuse(error, std::to_string(v) + " not a valid Measurement System setting");
    return store(env().MeasurementSystem, v);
}

bool TSimEnvironmentOptions::setSaveOnelinesWhenSaveCase(int32_t v, std::string& error) {
    uint8_t b = lowByte(v);
    if (b > 2)
        return refuse(error, std::to_string(b) + " not a valid Prompt on Save Oneline setting");
    return store(env().SaveOnelinesWhenSaveCase, b);
}

bool TSimEnvironmentOptions::setOpenOnelineLinksBy(int32_t v, std::string& error) {
    uint8_t b = lowByte(v);
    if (b > 2) return refuse(error, std::to_string(b) + " not a valid Open Oneline Links setting");
    return store(env().OpenOnelineLinksBy, b);
}

bool TSimEnvironmentOptions::setTransformerSymbol(int32_t v, std::string& error) {
    auto s = static_cast<int16_t>(v);
    if (s < 0 || s > 1)
        return refuse(error, std::to_string(s) + " not a valid Transformer Symbol setting");
    return store(env().TransformerSymbol, s);
}

bool TSimEnvironmentOptions::setLineNavigationTime(float v, std::string& error) {
    if (!(v >= 0.0f && v <= 5.0f))
        return refuse(error, "Line Navigation Arrows time setting must be between 0.0 and 5.0");
    return store(env().LineNavigationTime, v);
}

bool TSimEnvironmentOptions::setLineNavigationPixelSize(float v, std::string& error) {
    if (!(v >= 0.0f && v <= 20.0f))
        return refuse(error,
                      "Line Navigation Arrows Pixel Size setting must be between 0.0 and 20.0");
    return store(env().LineNavigationPixelSize, v);
}

bool TSimEnvironmentOptions::setArchiveFileDelim(const std::string& v, std::string& error) {
    if (!StringClass::isValidInFileName(v, false, false))
        return refuse(error, v + " is not valid in file name");
    return store(env().ArchiveFileDelim, v);
}

bool TSimEnvironmentOptions::setSpecifiedAUXFilePathAndName(const std::string& v,
                                                            std::string& error) {
    return validOptionFile(v, error) && store(env().SpecifiedAUXFilePathAndName, v);
}

bool TSimEnvironmentOptions::setDisplayAXDFile(const std::string& v, std::string& error) {
    return validOptionFile(v, error) && store(env().DisplayAXDFile, v);
}

bool TSimEnvironmentOptions::setDisplayAXDFileANYCase(const std::string& v, std::string& error) {
    return validOptionFile(v, error) && store(env().DisplayAXDFileANYCase, v);
}

bool TSimEnvironmentOptions::setHDBExport_LabelDelim(const std::string& v, std::string& error) {
    std::u16string t = utf8ToUtf16(textutil::trim(v));
    if (t.empty()) return refuse(error, "The HDB export label delimiter cannot be blank");
    return store(env().HDBExport_LabelDelim, t[0]);
}

bool TSimEnvironmentOptions::setHDBExport_TranslateDCSystem(int32_t v) {
    if (v >= 0 && v <= 2) env().HDBExport_TranslateDCSystem = static_cast<uint8_t>(v);
    return true;
}

// ---------------------------------------------------------------------
// Forwarding accessors

int32_t TSimEnvironmentOptions::getRotateOnelinesDelay() {
    return static_cast<int32_t>(ShortCutActions().TimerDelay());
}

bool TSimEnvironmentOptions::setRotateOnelinesDelay(int32_t seconds) {
    // Kept within what the timer's millisecond interval can hold.
    constexpr int32_t kMaxSeconds = static_cast<int32_t>(UINT32_MAX / 1000);
    ShortCutActions().setTimerDelay(static_cast<uint32_t>(std::clamp(seconds, 0, kMaxSeconds)));
    return true;
}

bool TSimEnvironmentOptions::getRotateOnelinesEnabled() {
    return ShortCutActions().TimerEnabled();
}

bool TSimEnvironmentOptions::setRotateOnelinesEnabled(bool on) {
    ShortCutActions().setTimerEnabled(on);
    return true;
}

TVmOutageBlinkingInfo* TSimEnvironmentOptions::getBlinkingInfo() {
    return GlobalOutageBlinkingInfo();
}

bool TSimEnvironmentOptions::getBlinkingInfoActive() {
    const TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo();
    return b && b->isActive();
}

int32_t TSimEnvironmentOptions::getBlinkingInfoColor() {
    const TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo();
    return b ? b->getColor() : TVmOutageBlinkingInfo::getDefaultColor();
}

int32_t TSimEnvironmentOptions::getBlinkingInfoInterval() {
    const TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo();
    return b ? b->getInterval() : TVmOutageBlinkingInfo::getDefaultInterval();
}

void TSimEnvironmentOptions::setBlinkingInfo(bool active, int32_t interval, int32_t color) {
    TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo();
    if (!b) return;
    b->activate(active);
    b->setInterval(interval);
    b->setColor(color);
    TVmOutageBlinkingInfo::notifyAllBlinkTimers();
}

void TSimEnvironmentOptions::setBlinkingInfo(const TVmOutageBlinkingInfo& other) {
    setBlinkingInfo(other.isActive(), other.getInterval(), other.getColor());
}

void TSimEnvironmentOptions::setBlinkingInfoActive(bool on) {
    TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo();
    if (!b) return;
    b->activate(on);
    TVmOutageBlinkingInfo::notifyAllBlinkTimers();
}

void TSimEnvironmentOptions::setBlinkingInfoColor(int32_t color) {
    if (TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo()) b->setColor(color);
}

void TSimEnvironmentOptions::setBlinkingInfoInterval(int32_t ms) {
    if (TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo()) b->setInterval(ms);
}

void TSimEnvironmentOptions::setBlinkingInfoDefaults() {
    setBlinkingInfo(false, TVmOutageBlinkingInfo::getDefaultInterval(),
                    TVmOutageBlinkingInfo::getDefaultColor());
}

bool TSimEnvironmentOptions::shouldShowOutagedObjectsBlinking() {
    return GetProgramMode() != 0 && getBlinkingInfoActive();
}

void TSimEnvironmentOptions::storeBlinkingInfo(TStream& s, int32_t /*version*/) {
    if (const TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo())
        b->store(s);
    else
        TVmOutageBlinkingInfo().store(s);
}

void TSimEnvironmentOptions::loadBlinkingInfo(TStream& s, int32_t version) {
    const TVmOutageBlinkingInfo read = TVmOutageBlinkingInfo::load(s, version);
    setBlinkingInfo(read);
}

// ---------------------------------------------------------------------
// Resets

// Members that a case open sets back to their factory values.
#define KX_ENV_CASE_MEMBERS(X)      \
    X(UnitsForDisplay)              \
    X(DisplayOnly)                  \
    X(ForceDisplayOnly)             \
    X(ShowOutagedObjectsWithDashes) \
    X(HighlightOffLineGenerators)   \
    X(ShowFullWhenOpeningOnelines)  \
    X(MainOneline)                  \
    X(DoNotAutoLoadAuxFile)         \
    X(AuxFile)                      \
    X(AutoLoadDisplayAXDFile)       \
    X(DisplayAXDFile)

// Members set only when every option returns to its factory value.
#define KX_ENV_FACTORY_MEMBERS(X)          \
    X(AutoStart)                           \
    X(AutoSolve)                           \
    X(DisableAGCWhenManuallyChangingGenMW) \
    X(DisableBlackouts)                    \
    X(ShowOnelineHints)                    \
    X(ShowXYCoords)                        \
    X(SaveContourWithOneline)              \
    X(ShowLog)                             \
    X(UseDefaultOneline)                   \
    X(UsedFileList)                        \
    X(ClockStyle)                          \
    X(DisplayUnlinkedObjectsInRunMode)     \
    X(MinScreenFont)                       \
    X(MinCopyFont)                         \
    X(OnelinePasteOption)                  \
    X(MeasurementSystem)                   \
    X(SaveOnelinesWhenSaveCase)            \
    X(OpenOnelineLinksBy)                  \
    X(PromptToSaveChangedOnelines)         \
    X(TransformerSymbol)                   \
    X(LineNavigationTime)                  \
    X(LineNavigationPixelSize)             \
    X(LineNavigationShowHints)             \
    X(DefaultOneline)                      \
    X(AutoUpdateOnelineFind)               \
    X(ArchiveVmBFileChecked)               \
    X(MaxArchiveFileNum)                   \
    X(ArchiveFileDelim)                    \
    X(SaveUnlinkedElements)                \
    X(AreaStudyTransactionsShowAll)        \
    X(EnableZoomingWithMouseWheel)         \
    X(UndoMemoryLimit)                     \
    X(UseSpecifiedAUXFile)                 \
    X(SpecifiedAUXFilePathAndName)         \
    X(AutoSaveFileLocationPath)            \
    X(autoSaveIntervalMinutes)             \
    X(AutoSaveBaseCaseOnLoad)              \
    X(AutoLoadPath)                        \
    X(AutoLoadInterval)                    \
    X(HDBExport_LabelDelim)                \
    X(HDBExport_NoDefaultLabels)           \
    X(HDBExport_TranslateDCSystem)         \
    X(CheckUpdatesOn)                      \
    X(UpdateCheckInterval)                 \
    X(TranslationAUXFirstLoad)             \
    X(DoTranslationAUXFirstLoad)           \
    X(MaxNumberOpenOnelines)               \
    X(UsingTouchscreen)                    \
    X(TouchscreenThreshold)                \
    X(ThreeWindingStarBusOption)           \
    X(ThreeWindingStarBusStartNumber)      \
    X(MSDummyBusOption)                    \
    X(MSDummyBusIntegerRange)

#define KX_ENV_COPY(m) v.m = f.m;

void TSimEnvironmentOptions::resetCaseSpecificOptions() {
    TSimEnvironmentDefaults& v = env();
    const TSimEnvironmentDefaults& f = factory();
    KX_ENV_CASE_MEMBERS(KX_ENV_COPY)
}

void TSimEnvironmentOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    TSimEnvironmentDefaults& v = env();
    const TSimEnvironmentDefaults& f = factory();
    KX_ENV_FACTORY_MEMBERS(KX_ENV_COPY)
}

#undef KX_ENV_COPY
#undef KX_ENV_FACTORY_MEMBERS
#undef KX_ENV_CASE_MEMBERS

// ---------------------------------------------------------------------
// Fields

namespace {

using E = TSimEnvironmentOptions;

// One field and location: its text and its write (text in, accepted out,
// the refusal described in the error text).
struct EnvField {
    uint16_t field;
    int32_t loc;
    const char* var;  // null: not registered under a variable name
    std::function<std::string(const FieldTextArgs&)> read;
    std::function<bool(const std::string&, std::string&)> write;
};

EnvField boolean(uint16_t field, int32_t loc, const char* var, std::function<bool()> get,
                 std::function<bool(bool)> set) {
    return {field, loc, var, [get](const FieldTextArgs&) { return BooleanToYesNo(get()); },
            [set](const std::string& t, std::string&) { return set(TextToBoolean(t)); }};
}

// An integer read right-aligned in the caller's digits (or in `width`
// when given) and written with the present value as default (or with
// `fixedDefault` when given).
EnvField integer(uint16_t field, const char* var, std::function<int32_t()> get,
                 std::function<bool(int32_t, std::string&)> set,
                 std::optional<int32_t> fixedDefault = std::nullopt,
                 std::optional<int32_t> width = std::nullopt) {
    return {field, 0, var,
            [get, width](const FieldTextArgs& a) {
                return IntToStrWidth(get(), width ? *width : a.digits);
            },
            [get, set, fixedDefault](const std::string& t, std::string& e) {
                return set(TextToInteger(t, fixedDefault ? *fixedDefault : get()), e);
            }};
}

// An integer whose setter takes any value.
EnvField anyInteger(uint16_t field, const char* var, std::function<int32_t()> get,
                    std::function<bool(int32_t)> set,
                    std::optional<int32_t> fixedDefault = std::nullopt,
                    std::optional<int32_t> width = std::nullopt) {
    return integer(
        field, var, std::move(get), [set](int32_t v, std::string&) { return set(v); }, fixedDefault,
        width);
}

EnvField real(uint16_t field, const char* var, std::function<double()> get,
              std::function<bool(double, std::string&)> set) {
    return {
        field, 0, var,
        [get](const FieldTextArgs& a) { return FormatReal(get(), a.digits, a.decimals); },
        [get, set](const std::string& t, std::string& e) { return set(TextToReal(t, get()), e); }};
}

EnvField text(uint16_t field, int32_t loc, const char* var, std::function<std::string()> get,
              std::function<bool(const std::string&, std::string&)> set) {
    return {field, loc, var, [get](const FieldTextArgs&) { return get(); }, std::move(set)};
}

EnvField anyText(uint16_t field, int32_t loc, const char* var, std::function<std::string()> get,
                 std::function<bool(const std::string&)> set) {
    return text(field, loc, var, std::move(get),
                [set](const std::string& t, std::string&) { return set(t); });
}

float toFloat(double v) {
    return static_cast<float>(v);
}

std::string labelDelimText() {
    char16_t c = E::getHDBExport_LabelDelim();
    if (c == 0) return {};
    return utf16ToUtf8(std::u16string(1, c));
}

const std::vector<EnvField>& environmentFields() {
    static const std::vector<EnvField> fields = [] {
        std::vector<EnvField> v;
        v.push_back(boolean(101, 0, "AGCDisableOnMWChange",
                            E::getDisableAGCWhenManuallyChangingGenMW,
                            E::setDisableAGCWhenManuallyChangingGenMW));
        v.push_back(boolean(602, 0, "ShowLog", E::getShowLog, E::setShowLog));
        v.push_back(
            boolean(603, 0, "OnelineHints", E::getShowOnelineHints, E::setShowOnelineHints));
        v.push_back(boolean(604, 0, "OnelineSaveContour", E::getSaveContourWithOneline,
                            E::setSaveContourWithOneline));
        v.push_back(
            integer(605, "MeasurementUnits", E::getMeasurementSystem, E::setMeasurementSystem));
        v.push_back(boolean(606, 0, "DisableShowBlackouts", E::getDisableBlackouts,
                            E::setDisableBlackouts));
        v.push_back(boolean(607, 0, "OnelineCoordinates", E::getShowXYCoords, E::setShowXYCoords));
        v.push_back(integer(
            609, "KiloOrMega", [] { return int32_t(E::getUnitsForDisplay()); },
            E::setUnitsForDisplay));
        v.push_back(integer(
            610, "ShowClock", [] { return int32_t(E::getClockStyle()); }, E::setClockStyle));
        v.push_back(integer(
            611, "OnelineXFSymbol", [] { return int32_t(E::getTransformerSymbol()); },
            E::setTransformerSymbol));
        v.push_back(text(620, 0, "OnelineMain", E::getMainOneline, E::setMainOneline));
        v.push_back(
            boolean(621, 0, "OnelineDefaultUse", E::getUseDefaultOneline, E::setUseDefaultOneline));
        v.push_back(text(622, 0, "OnelineDefault", E::getDefaultOneline, E::setDefaultOneline));
        v.push_back(
            {622, 1, "OnelineSaveOnCaseSave",
             [](const FieldTextArgs&) {
                 switch (E::getSaveOnelinesWhenSaveCase()) {
                     case 0:
                         return std::string("Always");
                     case 1:
                         return std::string("Prompt");
                     case 2:
                         return std::string("Never");
                     default:
                         return std::string();
                 }
             },
             [](const std::string& t, std::string& e) {
                 std::string u = textutil::upperTrim(t);
                 if (u.empty()) return true;
                 return E::setSaveOnelinesWhenSaveCase(u[0] == 'N' ? 2 : u[0] == 'P' ? 1 : 0, e);
             }});
        v.push_back(real(
            623, "OnelineMinScreenFont", [] { return double(E::getMinScreenFont()); },
            [](double x, std::string& e) { return E::setMinScreenFont(toFloat(x), e); }));
        v.push_back(real(
            624, "OnelineMinPrintCopyFont", [] { return double(E::getMinCopyFont()); },
            [](double x, std::string& e) { return E::setMinCopyFont(toFloat(x), e); }));
        v.push_back(boolean(634, 0, "AnimateOnLoad", E::getAutoStart, E::setAutoStart));
        v.push_back(boolean(635, 0, "SolveOnLoad", E::getAutoSolve, E::setAutoSolve));
        v.push_back(boolean(741, 0, "AnimateNoSolving", E::getDisplayOnly, E::setDisplayOnly));
        v.push_back(boolean(1133, 0, "FindOnelineAutoUpdate", E::getAutoUpdateOnelineFind,
                            E::setAutoUpdateOnelineFind));
        v.push_back(boolean(1136, 0, "AutoSaveDo", E::getArchiveVmBFileChecked,
                            E::setArchiveVmBFileChecked));
        v.push_back(text(
            1137, 0, "AutoSaveDelim", [] { return textutil::trim(E::getArchiveFileDelim()); },
            E::setArchiveFileDelim));
        v.push_back(anyInteger(
            1138, "AutoSaveMaxFiles", [] { return int32_t(E::getMaxArchiveFileNum()); },
            E::setMaxArchiveFileNum));
        v.push_back(boolean(1161, 0, "AreaDialogShowAllTransactions",
                            E::GetAreaStudyTransactionsShowAll,
                            E::setAreaStudyTransactionsShowAll));
        v.push_back(boolean(1185, 0, "OnelineOutDashed", E::getShowOutagedObjectsWithDashes,
                            E::setShowOutagedObjectsWithDashes));
        v.push_back(boolean(1185, 1, "OnelineOutBlink", E::getBlinkingInfoActive, [](bool on) {
            E::setBlinkingInfoActive(on);
            return true;
        }));
        v.push_back(boolean(1185, 2, "OnelineOutX", E::getHighlightOffLineGenerators,
                            E::setHighlightOffLineGenerators));
        v.push_back(boolean(1200, 0, "OnelineMouseWheelZoom", E::GetEnableZoomingWithMouseWheel,
                            E::setEnableZoomingWithMouseWheel));
        v.push_back(boolean(1324, 0, "OnelineDisplayUnlinkedRunMode",
                            E::getDisplayUnlinkedObjectsInRunMode,
                            E::setDisplayUnlinkedObjectsInRunMode));
        v.push_back(boolean(1565, 0, "AutoLoadAUXThisCaseUse", E::getUseSpecifiedAUXFile,
                            E::setUseSpecifiedAUXFile));
        v.push_back(boolean(1565, 1, "AutoLoadAXDThisCaseUse", E::getAutoLoadDisplayAXDFile,
                            E::setAutoLoadDisplayAXDFile));
        v.push_back(boolean(1565, 2, "AutoLoadAXDAnyCaseUse", E::getAutoLoadDisplayAXDFileANYCase,
                            E::setAutoLoadDisplayAXDFileANYCase));
        v.push_back(text(1566, 0, "AutoLoadAUXThisCase", E::getSpecifiedAUXFilePathAndName,
                         E::setSpecifiedAUXFilePathAndName));
        v.push_back(
            text(1566, 1, "AutoLoadAXDThisCase", E::getDisplayAXDFile, E::setDisplayAXDFile));
        v.push_back(text(1566, 2, "AutoLoadAXDAnyCase", E::getDisplayAXDFileANYCase,
                         E::setDisplayAXDFileANYCase));
        v.push_back(anyInteger(1572, "AutoSaveInterval", E::getAutoSaveIntervalMinutes,
                               E::setAutoSaveIntervalMinutes));
        v.push_back(anyInteger(1584, "OnelineBlinkColor", E::getBlinkingInfoColor, [](int32_t c) {
            E::setBlinkingInfoColor(c);
            return true;
        }));
        v.push_back({1585, 0, "OnelineBlinkInterval",
                     [](const FieldTextArgs& a) {
                         double s = std::nearbyint(E::getBlinkingInfoInterval() / 1000.0);
                         return IntToStrWidth(static_cast<int32_t>(s), a.digits);
                     },
                     [](const std::string& t, std::string&) {
                         double present = std::nearbyint(E::getBlinkingInfoInterval() / 1000.0);
                         E::setBlinkingInfoInterval(secondsToMs(TextToReal(t, present)));
                         return true;
                     }});
        v.push_back(anyInteger(1674, "DiffCaseSetBaseOnLoad", E::getAutoSaveBaseCaseOnLoad,
                               E::setAutoSaveBaseCaseOnLoad, std::nullopt, 1));
        v.push_back(boolean(2096, 0, "UnlinkedElementsSave", E::getSaveUnlinkedElements,
                            E::setSaveUnlinkedElements));
        v.push_back(boolean(2122, 0, "AutoLoadAUXAnyCaseNOTUse", E::getDoNotAutoLoadAuxFile,
                            E::setDoNotAutoLoadAuxFile));
        v.push_back(anyText(2123, 0, "AutoLoadAUXAnyCase", E::getAuxFile, E::setAuxFile));
        v.push_back(anyInteger(2259, "ShortCutRotateOnelinesDelay", E::getRotateOnelinesDelay,
                               E::setRotateOnelinesDelay, 30));
        v.push_back(boolean(2260, 0, "ShortCutRotateOnelines", E::getRotateOnelinesEnabled,
                            E::setRotateOnelinesEnabled));
        v.push_back(boolean(3099, 0, "OnelineShowFull", E::getShowFullWhenOpeningOnelines,
                            E::setShowFullWhenOpeningOnelines));
        v.push_back(boolean(3349, 0, "OnelineSetGenMWMinOnClose",
                            E::getSetGenMWToMinWhenClosedFromOneline,
                            E::setGenMWToMinWhenClosedFromOneline));
        v.push_back(anyInteger(3528, nullptr, E::getMaxNumberOpenOnelines,
                               E::setMaxNumberOpenOnelines, 10));
        v.push_back(anyText(3560, 0, "HDBExportCBTyp", E::getCBTypeMappingsAsString,
                            E::SetCBTypeMappingsAsString));
        v.push_back(boolean(3884, 0, nullptr, E::getUsingTouchscreen, E::setUsingTouchscreen));
        v.push_back(
            anyInteger(3910, nullptr, E::getTouchscreenThreshold, E::setTouchscreenThreshold, 0));
        v.push_back(anyText(4019, 0, "DDLTranslationAUX", E::getTranslationAUXFirstLoad,
                            E::setTranslationAUXFirstLoad));
        v.push_back(boolean(4019, 1, "DDLTranslationAUXAutoLoad", E::getDoTranslationAUXFirstLoad,
                            E::setDoTranslationAUXFirstLoad));
        v.push_back(boolean(4029, 0, "OnelinePromptSaveOnChange", E::getPromptToSaveChangedOnelines,
                            E::setPromptToSaveChangedOnelines));
        v.push_back(anyInteger(4210, nullptr, E::getThreeWindingStarBusOption,
                               E::setThreeWindingStarBusOption, 0));
        v.push_back(anyInteger(4211, nullptr, E::getThreeWindingStarBusStartNumber,
                               E::setThreeWindingStarBusStartNumber, 1));
        v.push_back(text(4223, 0, "HDBExportDelim", labelDelimText, E::setHDBExport_LabelDelim));
        v.push_back(anyText(4244, 0, "AutoSaveDirectory", E::getAutoSaveFileLocationPath,
                            E::setAutoSaveFileLocationPath));
        v.push_back(boolean(4246, 0, "HDBExportNoDefaultLabels", E::getHDBExport_NoDefaultLabels,
                            E::setHDBExport_NoDefaultLabels));
        v.push_back(anyText(
            4629, 0, "OnelineBrowsingPath", [] { return OnelineBrowsingPath().DelimitedText(); },
            [](const std::string& t) {
                OnelineBrowsingPath().SetDelimitedText(t);
                return true;
            }));
        v.push_back({4631, 0, "HDBExportTranslateDC",
                     [](const FieldTextArgs&) {
                         switch (E::getHDBExport_TranslateDCSystem()) {
                             case 1:
                                 return std::string("Always");
                             case 2:
                                 return std::string("Prompt");
                             default:
                                 return std::string("Never");
                         }
                     },
                     [](const std::string& t, std::string&) {
                         std::string u = textutil::upperTrim(t);
                         if (u.empty()) return true;
                         switch (u[0]) {
                             case 'A':
                                 return E::setHDBExport_TranslateDCSystem(1);
                             case 'N':
                                 return E::setHDBExport_TranslateDCSystem(0);
                             case 'P':
                                 return E::setHDBExport_TranslateDCSystem(2);
                             default:
                                 return true;
                         }
                     }});
        v.push_back(anyInteger(4720, nullptr, E::getMSDummyBusOption, E::setMSDummyBusOption, 1));
        v.push_back(
            anyText(4721, 0, nullptr, E::getMSDummyBusIntegerRange, E::setMSDummyBusIntegerRange));
        v.push_back(integer(4858, nullptr, E::getOnelinePasteOption, E::setOnelinePasteOption));
        v.push_back(anyText(4880, 0, "AutoLoadDirectory", E::getAutoLoadPath, E::setAutoLoadPath));
        v.push_back(
            anyInteger(4881, "AutoLoadInterval", E::getAutoLoadInterval, E::setAutoLoadInterval));
        return v;
    }();
    return fields;
}

// The highest location of a field; the fields with one location ignore
// the location asked for.
int32_t highestLocation(uint16_t field) {
    switch (field) {
        case 622:
        case 4019:
            return 1;
        case 1185:
        case 1565:
        case 1566:
            return 2;
        default:
            return 0;
    }
}

const EnvField* envField(uint16_t field, int32_t loc) {
    if (highestLocation(field) == 0) loc = 0;
    for (const EnvField& f : environmentFields())
        if (f.field == field && f.loc == loc) return &f;
    return nullptr;
}

bool among(uint16_t field, std::initializer_list<uint16_t> list) {
    return std::find(list.begin(), list.end(), field) != list.end();
}

// Fields kept in a Boolean and advanced by negation at every location.
bool plainBoolean(uint16_t field) {
    return among(field, {101,  602,  603,  604,  606,  607,  621,  634,  635,  741,  1133,
                         1136, 1161, 1200, 1324, 2096, 2122, 2260, 3099, 3349, 4029, 4246});
}

bool offeredField(uint16_t field) {
    return among(field,
                 {101,  602,  603,  604,  605,  606,  607,  609,  610,  611,  620,  621,  622,
                  623,  624,  634,  635,  741,  1133, 1136, 1137, 1138, 1161, 1185, 1200, 1324,
                  1565, 1566, 1572, 1584, 1585, 1674, 2096, 2122, 2123, 2259, 2260, 3099, 3349,
                  3560, 4019, 4029, 4223, 4224, 4244, 4246, 4629, 4631, 4880, 4881});
}

bool toggleAllowed(uint16_t field, int32_t loc) {
    if (plainBoolean(field) || among(field, {605, 609, 610, 611, 1565, 1674, 4224, 4631, 4858}))
        return true;
    if (field == 622 || field == 4019) return loc == 1;
    if (field == 1185) return loc >= 0 && loc <= 2;
    return false;
}

void toggleChoices(uint16_t field, int32_t loc, std::vector<std::string>& ch) {
    ch.clear();
    if (among(field, {605, 609, 611})) {
        ch = {"0", "1"};
    } else if (among(field, {610, 1674, 4858})) {
        ch = {"0", "1", "2"};
    } else if (field == 622) {
        ch = {"Prompt", "Never", "Always"};
    } else if (field == 4631) {
        ch = {"Never", "Always", "Prompt"};
    } else if (field == 1185) {
        if (loc >= 0 && loc <= 2) TVmObject::ToggleChoicesYESNO(ch);
    } else if (plainBoolean(field) || among(field, {1565, 4019, 4224})) {
        TVmObject::ToggleChoicesYESNO(ch);
    }
}

// Cycles 0 -> 1 -> ... -> last -> 0; any other value -> 0.
int32_t cycled(int32_t v, int32_t last) {
    return v >= 0 && v < last ? v + 1 : 0;
}

void toggleToNext(uint16_t field, int32_t loc) {
    std::string ignored;
    if (plainBoolean(field) || field == 4019 ||
        ((field == 1185 || field == 1565) && loc >= 0 && loc <= 2)) {
        const EnvField* f = envField(field, field == 4019 ? 1 : loc);
        if (!f) return;
        bool present = TextToBoolean(f->read(FieldTextArgs{}));
        f->write(present ? "NO" : "YES", ignored);
        return;
    }
    switch (field) {
        case 605:
            E::setMeasurementSystem(E::getMeasurementSystem() != 0 ? 0 : 1, ignored);
            return;
        case 609:
            E::setUnitsForDisplay(E::getUnitsForDisplay() != 0 ? 0 : 1, ignored);
            return;
        case 611:
            E::setTransformerSymbol(E::getTransformerSymbol() != 0 ? 0 : 1, ignored);
            return;
        case 610:
            E::setClockStyle(cycled(E::getClockStyle(), 2), ignored);
            return;
        case 1674:
            E::setAutoSaveBaseCaseOnLoad(cycled(E::getAutoSaveBaseCaseOnLoad(), 2));
            return;
        case 4858:
            E::setOnelinePasteOption(cycled(E::getOnelinePasteOption(), 2), ignored);
            return;
        case 622:
            if (loc == 1)
                E::setSaveOnelinesWhenSaveCase(cycled(E::getSaveOnelinesWhenSaveCase(), 2),
                                               ignored);
            return;
        case 4631:
            E::setHDBExport_TranslateDCSystem((E::getHDBExport_TranslateDCSystem() + 1) % 3);
            return;
        default:
            return;
    }
}

void declareEnvironmentField(ClassInfo& c, uint16_t field) {
    FieldDecl& d = c.declareField(field);
    if (d.enterLevel) return;  // one declaration serves every location
    d.avail = [field](const ClassInfo& self, int32_t loc, int32_t& maxLoc, TVmGenericDataModel*) {
        maxLoc = 0;
        if (!offeredField(field)) return std::string();
        maxLoc = highestLocation(field);
        return GetObjectFieldCaption(self, field, maxLoc == 0 ? 0 : loc);
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return GetObjectHeaderCaption(self, field, loc);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        return GetObjectDescriptionCaption(self, field, loc);
    };
    d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
    d.toggleAllow = [field](const TVmObject&, int32_t loc) { return toggleAllowed(field, loc); };
    d.toggleChoices = [field](const TVmObject&, int32_t loc, std::vector<std::string>& ch) {
        toggleChoices(field, loc, ch);
    };
    if (field == 4224) return;  // no member: text, write and advance are the root's
    d.text = [field](const TVmObject&, const FieldTextArgs& a) {
        const EnvField* f = envField(field, a.loc);
        return f ? f->read(a) : std::string();
    };
    d.put = [field](TVmObject&, int32_t loc, const std::string& t, std::string&) {
        const EnvField* f = envField(field, loc);
        if (!f) return true;  // a location the field does not have: no effect
        std::string error;
        bool ok = f->write(t, error);
        if (!ok && objectSwitches().PutDataShowMessages && !error.empty())
            ShowMessageOrLog(error, false);
        return ok;
    };
    d.toggleToNext = [field](TVmObject&, int32_t loc) { toggleToNext(field, loc); };
    if (field == 1584) markColorableFields(c, {1584});  // the blinking colour
}

// An exact copy of every environment value, kept where option lines are
// tried on the class and put back afterwards.
struct SavedEnvironment {
    TSimEnvironmentDefaults record;
    std::optional<TVmOutageBlinkingInfo> blinking;
    uint32_t rotationDelay = 0;
    bool rotationEnabled = false;
    std::vector<std::string> browsingPath;
    std::string cbTypeMappings;
};

TApplicationOptionsClass environmentOptionsClass() {
    TApplicationOptionsClass c = makeOptionsClass<TSimEnvironmentOptions>();
    c.saveValues = []() -> std::shared_ptr<const void> {
        auto s = std::make_shared<SavedEnvironment>();
        s->record = SimEnvironmentDefaults();
        if (const TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo()) s->blinking = *b;
        s->rotationDelay = ShortCutActions().TimerDelay();
        s->rotationEnabled = ShortCutActions().TimerEnabled();
        s->browsingPath = OnelineBrowsingPath().items;
        s->cbTypeMappings = E::getCBTypeMappingsAsString();
        return s;
    };
    c.restoreValues = [](const void* p) {
        if (!p) return;
        const auto* s = static_cast<const SavedEnvironment*>(p);
        SimEnvironmentDefaults() = s->record;
        if (TVmOutageBlinkingInfo* b = GlobalOutageBlinkingInfo(); b && s->blinking)
            *b = *s->blinking;
        ShortCutActions().setTimerDelay(s->rotationDelay);
        ShortCutActions().setTimerEnabled(s->rotationEnabled);
        OnelineBrowsingPath().items = s->browsingPath;
        E::SetCBTypeMappingsAsString(s->cbTypeMappings);
    };
    return c;
}

}  // namespace

void registerEnvironmentOptions(Registry& r) {
    ClassInfo& c = TSimEnvironmentOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    c.setFactory([] { return std::make_unique<TSimEnvironmentOptions>(); });
    c.hooks().objectName = [](const ClassInfo&) { return std::string("Sim_Environment_Options"); };
    for (const EnvField& f : environmentFields()) {
        if (f.var)
            c.declareVariableName(VarNameDecl{f.var, TSGFieldTypeRec{f.field, f.loc},
                                              TSGFieldTypeType::sgFieldTypeUseDefault, ""});
        declareEnvironmentField(c, f.field);
    }
    declareEnvironmentField(c, 4224);
    c.seal();
    RegisterApplicationOptionsClass(environmentOptionsClass(), TVmAppType::vmaENV);
}

}  // namespace kx
