#include "objects/options/EnvironmentOptions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/text/GlobalEnums.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/StringCompare.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/options/AppOptions.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldCaptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"
#include "objects/model/StringMapping.hpp"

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

using Rec = TSimEnvironmentDefaults;

// A case open sets these members back to their factory values.
void TSimEnvironmentOptions::resetCaseSpecificOptions() {
    copyMembers<&Rec::UnitsForDisplay, &Rec::DisplayOnly, &Rec::ForceDisplayOnly,
                &Rec::ShowOutagedObjectsWithDashes, &Rec::HighlightOffLineGenerators,
                &Rec::ShowFullWhenOpeningOnelines, &Rec::MainOneline, &Rec::DoNotAutoLoadAuxFile,
                &Rec::AuxFile, &Rec::AutoLoadDisplayAXDFile, &Rec::DisplayAXDFile>(env(),
                                                                                   factory());
}

// Every option back to its factory value: the case members and these.
void TSimEnvironmentOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    copyMembers<
        &Rec::AutoStart, &Rec::AutoSolve, &Rec::DisableAGCWhenManuallyChangingGenMW,
        &Rec::DisableBlackouts, &Rec::ShowOnelineHints, &Rec::ShowXYCoords,
        &Rec::SaveContourWithOneline, &Rec::ShowLog, &Rec::UseDefaultOneline, &Rec::UsedFileList,
        &Rec::ClockStyle, &Rec::DisplayUnlinkedObjectsInRunMode, &Rec::MinScreenFont,
        &Rec::MinCopyFont, &Rec::OnelinePasteOption, &Rec::MeasurementSystem,
        &Rec::SaveOnelinesWhenSaveCase, &Rec::OpenOnelineLinksBy, &Rec::PromptToSaveChangedOnelines,
        &Rec::TransformerSymbol, &Rec::LineNavigationTime, &Rec::LineNavigationPixelSize,
        &Rec::LineNavigationShowHints, &Rec::DefaultOneline, &Rec::AutoUpdateOnelineFind,
        &Rec::ArchiveVmBFileChecked, &Rec::MaxArchiveFileNum, &Rec::ArchiveFileDelim,
        &Rec::SaveUnlinkedElements, &Rec::AreaStudyTransactionsShowAll,
        &Rec::EnableZoomingWithMouseWheel, &Rec::UndoMemoryLimit, &Rec::UseSpecifiedAUXFile,
        &Rec::SpecifiedAUXFilePathAndName, &Rec::AutoSaveFileLocationPath,
        &Rec::autoSaveIntervalMinutes, &Rec::AutoSaveBaseCaseOnLoad, &Rec::AutoLoadPath,
        &Rec::AutoLoadInterval, &Rec::HDBExport_LabelDelim, &Rec::HDBExport_NoDefaultLabels,
        &Rec::HDBExport_TranslateDCSystem, &Rec::CheckUpdatesOn, &Rec::UpdateCheckInterval,
        &Rec::TranslationAUXFirstLoad, &Rec::DoTranslationAUXFirstLoad, &Rec::MaxNumberOpenOnelines,
        &Rec::UsingTouchscreen, &Rec::TouchscreenThreshold, &Rec::ThreeWindingStarBusOption,
        &Rec::ThreeWindingStarBusStartNumber, &Rec::MSDummyBusOption, &Rec::MSDummyBusIntegerRange>(
        env(), factory());
}

// ---------------------------------------------------------------------
// Fields

namespace {

using E = TSimEnvironmentOptions;
using Table = FieldTable<E>;
constexpr auto EV = &SimEnvironmentDefaults;

// Cycles 0 -> 1 -> ... -> last -> 0; any other value -> 0.
int32_t cycled(int32_t v, int32_t last) {
    return v >= 0 && v < last ? v + 1 : 0;
}

// An integer whose unreadable text stores `Default` (not the present value).
template <auto M, int32_t Default>
bool putWithDefault(E&, int32_t, const std::string& text, std::string&) {
    env().*M = TextToInteger(text, Default);
    return true;
}

void choices01(const E&, int32_t, std::vector<std::string>& ch) {
    ch = {"0", "1"};
}
void choices012(const E&, int32_t, std::vector<std::string>& ch) {
    ch = {"0", "1", "2"};
}
void saveOnelineChoices(const TVmObject&, int32_t, std::vector<std::string>& ch) {
    ch = {"Prompt", "Never", "Always"};
}
void yesNoChoices(const TVmObject&, int32_t, std::vector<std::string>& ch) {
    TVmObject::ToggleChoicesYESNO(ch);
}
// Field 4019 at every location toggles its switch (location 1).
void toggleTranslationSwitch(TVmObject&, int32_t) {
    env().DoTranslationAUXFirstLoad = !env().DoTranslationAUXFirstLoad;
}

std::string labelDelimText() {
    char16_t c = env().HDBExport_LabelDelim;
    if (c == 0) return {};
    return utf16ToUtf8(std::u16string(1, c));
}

void declareDisplay(Table& t) {
    t.yesNo<EV, &Rec::DisableAGCWhenManuallyChangingGenMW>(101, 0, "AGCDisableOnMWChange");
    t.yesNo<EV, &Rec::ShowLog>(602, 0, "ShowLog");
    t.yesNo<EV, &Rec::ShowOnelineHints>(603, 0, "OnelineHints");
    t.yesNo<EV, &Rec::SaveContourWithOneline>(604, 0, "OnelineSaveContour");
    t.integer<EV, &Rec::MeasurementSystem, &E::setMeasurementSystem>(605, 0, "MeasurementUnits")
        .toggle(choices01, [](E&, int32_t) {
            std::string ignored;
            E::setMeasurementSystem(env().MeasurementSystem != 0 ? 0 : 1, ignored);
        });
    t.yesNo<EV, &Rec::DisableBlackouts>(606, 0, "DisableShowBlackouts");
    t.yesNo<EV, &Rec::ShowXYCoords>(607, 0, "OnelineCoordinates");
    t.integer<EV, &Rec::UnitsForDisplay, &E::setUnitsForDisplay>(609, 0, "KiloOrMega")
        .toggle(choices01, [](E&, int32_t) {
            std::string ignored;
            E::setUnitsForDisplay(env().UnitsForDisplay != 0 ? 0 : 1, ignored);
        });
    t.integer<EV, &Rec::ClockStyle, &E::setClockStyle>(610, 0, "ShowClock")
        .toggle(choices012, [](E&, int32_t) {
            std::string ignored;
            E::setClockStyle(cycled(env().ClockStyle, 2), ignored);
        });
    t.integer<EV, &Rec::TransformerSymbol, &E::setTransformerSymbol>(611, 0, "OnelineXFSymbol")
        .toggle(choices01, [](E&, int32_t) {
            std::string ignored;
            E::setTransformerSymbol(env().TransformerSymbol != 0 ? 0 : 1, ignored);
        });
}

void declareOnelines(Table& t) {
    t.text<EV, &Rec::MainOneline, &E::setMainOneline>(620, 0, "OnelineMain");
    t.yesNo<EV, &Rec::UseDefaultOneline>(621, 0, "OnelineDefaultUse");
    t.text<EV, &Rec::DefaultOneline, &E::setDefaultOneline>(622, 0, "OnelineDefault")
        .irregular()
        .toggleChoices = saveOnelineChoices;
    t.custom(622, 1, "OnelineSaveOnCaseSave", FieldRowKind::Keyword)
        .format([](const E&, const FieldTextArgs&) {
            switch (env().SaveOnelinesWhenSaveCase) {
                case 0:
                    return std::string("Always");
                case 1:
                    return std::string("Prompt");
                case 2:
                    return std::string("Never");
                default:
                    return std::string();
            }
        })
        .put([](E&, int32_t, const std::string& text, std::string& e) {
            std::string u = textutil::upperTrim(text);
            if (u.empty()) return true;
            return E::setSaveOnelinesWhenSaveCase(u[0] == 'N' ? 2 : u[0] == 'P' ? 1 : 0, e);
        })
        .toggle([](const E& o, int32_t loc,
                   std::vector<std::string>& ch) { saveOnelineChoices(o, loc, ch); },
                [](E&, int32_t) {
                    std::string ignored;
                    E::setSaveOnelinesWhenSaveCase(cycled(env().SaveOnelinesWhenSaveCase, 2),
                                                   ignored);
                });
    t.real<EV, &Rec::MinScreenFont, &E::setMinScreenFont>(623, 0, "OnelineMinScreenFont");
    t.real<EV, &Rec::MinCopyFont, &E::setMinCopyFont>(624, 0, "OnelineMinPrintCopyFont");
    t.yesNo<EV, &Rec::AutoStart>(634, 0, "AnimateOnLoad");
    t.yesNo<EV, &Rec::AutoSolve>(635, 0, "SolveOnLoad");
    t.yesNo<EV, &Rec::DisplayOnly>(741, 0, "AnimateNoSolving");
    t.yesNo<EV, &Rec::AutoUpdateOnelineFind>(1133, 0, "FindOnelineAutoUpdate");
}

void declareArchiveAndOutages(Table& t) {
    t.yesNo<EV, &Rec::ArchiveVmBFileChecked>(1136, 0, "AutoSaveDo");
    t.text(
        1137, 0, "AutoSaveDelim",
        [](const E&, int32_t) { return textutil::trim(env().ArchiveFileDelim); },
        &fieldrow::setTextThrough<&E::setArchiveFileDelim, E>);
    t.integer(1138, 0, "AutoSaveMaxFiles", &fieldrow::getRecord<EV, &Rec::MaxArchiveFileNum, E>,
              [](E&, int32_t, double v, std::string&) {
                  return E::setMaxArchiveFileNum(static_cast<int32_t>(v));
              });
    t.yesNo<EV, &Rec::AreaStudyTransactionsShowAll>(1161, 0, "AreaDialogShowAllTransactions");
    t.yesNo<EV, &Rec::ShowOutagedObjectsWithDashes>(1185, 0, "OnelineOutDashed");
    t.yesNo(
        1185, 1, "OnelineOutBlink",
        [](const E&, int32_t) -> std::optional<double> { return E::getBlinkingInfoActive(); },
        [](E&, int32_t, double v, std::string&) {
            E::setBlinkingInfoActive(v != 0);
            return true;
        });
    t.yesNo<EV, &Rec::HighlightOffLineGenerators>(1185, 2, "OnelineOutX");
    t.yesNo<EV, &Rec::EnableZoomingWithMouseWheel>(1200, 0, "OnelineMouseWheelZoom");
    t.yesNo<EV, &Rec::DisplayUnlinkedObjectsInRunMode>(1324, 0, "OnelineDisplayUnlinkedRunMode");
}

void declareAutoLoad(Table& t) {
    t.yesNo<EV, &Rec::UseSpecifiedAUXFile>(1565, 0, "AutoLoadAUXThisCaseUse");
    t.yesNo<EV, &Rec::AutoLoadDisplayAXDFile>(1565, 1, "AutoLoadAXDThisCaseUse");
    t.yesNo<EV, &Rec::AutoLoadDisplayAXDFileANYCase>(1565, 2, "AutoLoadAXDAnyCaseUse");
    t.text<EV, &Rec::SpecifiedAUXFilePathAndName, &E::setSpecifiedAUXFilePathAndName>(
        1566, 0, "AutoLoadAUXThisCase");
    t.text<EV, &Rec::DisplayAXDFile, &E::setDisplayAXDFile>(1566, 1, "AutoLoadAXDThisCase");
    t.text<EV, &Rec::DisplayAXDFileANYCase, &E::setDisplayAXDFileANYCase>(1566, 2,
                                                                          "AutoLoadAXDAnyCase");
    t.integer<EV, &Rec::autoSaveIntervalMinutes>(1572, 0, "AutoSaveInterval");
    t.integer(
        1584, 0, "OnelineBlinkColor",
        [](const E&, int32_t) -> std::optional<double> { return E::getBlinkingInfoColor(); },
        [](E&, int32_t, double v, std::string&) {
            E::setBlinkingInfoColor(static_cast<int32_t>(v));
            return true;
        });
    // The blink interval in whole seconds (kept in milliseconds).
    t.custom(1585, 0, "OnelineBlinkInterval", FieldRowKind::Integer)
        .format([](const E&, const FieldTextArgs& a) {
            double s = std::nearbyint(E::getBlinkingInfoInterval() / 1000.0);
            return IntToStrWidth(static_cast<int32_t>(s), a.digits);
        })
        .put([](E&, int32_t, const std::string& text, std::string&) {
            double present = std::nearbyint(E::getBlinkingInfoInterval() / 1000.0);
            E::setBlinkingInfoInterval(secondsToMs(TextToReal(text, present)));
            return true;
        });
    t.integer<EV, &Rec::AutoSaveBaseCaseOnLoad>(1674, 0, "DiffCaseSetBaseOnLoad")
        .width(1)
        .toggle(choices012, [](E&, int32_t) {
            env().AutoSaveBaseCaseOnLoad = cycled(env().AutoSaveBaseCaseOnLoad, 2);
        });
    t.yesNo<EV, &Rec::SaveUnlinkedElements>(2096, 0, "UnlinkedElementsSave");
    t.yesNo<EV, &Rec::DoNotAutoLoadAuxFile>(2122, 0, "AutoLoadAUXAnyCaseNOTUse");
    t.text<EV, &Rec::AuxFile>(2123, 0, "AutoLoadAUXAnyCase");
}

void declareRotationAndTouch(Table& t) {
    t.integer(
         2259, 0, "ShortCutRotateOnelinesDelay",
         [](const E&, int32_t) -> std::optional<double> { return E::getRotateOnelinesDelay(); },
         nullptr)
        .put([](E&, int32_t, const std::string& text, std::string&) {
            return E::setRotateOnelinesDelay(TextToInteger(text, 30));
        });
    t.yesNo(
        2260, 0, "ShortCutRotateOnelines",
        [](const E&, int32_t) -> std::optional<double> { return E::getRotateOnelinesEnabled(); },
        [](E&, int32_t, double v, std::string&) { return E::setRotateOnelinesEnabled(v != 0); });
    t.yesNo<EV, &Rec::ShowFullWhenOpeningOnelines>(3099, 0, "OnelineShowFull");
    t.yesNo<EV, &Rec::SetGenMWToMinWhenOpenedFromOneline>(3349, 0, "OnelineSetGenMWMinOnClose");
    t.integer<EV, &Rec::MaxNumberOpenOnelines>(3528, 0, nullptr)
        .put(putWithDefault<&Rec::MaxNumberOpenOnelines, 10>)
        .hidden();
    t.text(
        3560, 0, "HDBExportCBTyp", [](const E&, int32_t) { return E::getCBTypeMappingsAsString(); },
        [](E&, int32_t, const std::string& text, std::string&) {
            return E::SetCBTypeMappingsAsString(text);
        });
    t.yesNo<EV, &Rec::UsingTouchscreen>(3884, 0, nullptr).noToggle().hidden();
    t.integer<EV, &Rec::TouchscreenThreshold>(3910, 0, nullptr)
        .put(putWithDefault<&Rec::TouchscreenThreshold, 0>)
        .hidden();
}

void declareTranslationAndExport(Table& t) {
    FieldDecl& file =
        t.text<EV, &Rec::TranslationAUXFirstLoad>(4019, 0, "DDLTranslationAUX").irregular();
    file.toggleChoices = yesNoChoices;
    file.toggleToNext = toggleTranslationSwitch;
    t.yesNo<EV, &Rec::DoTranslationAUXFirstLoad>(4019, 1, "DDLTranslationAUXAutoLoad");
    t.yesNo<EV, &Rec::PromptToSaveChangedOnelines>(4029, 0, "OnelinePromptSaveOnChange");
    t.integer<EV, &Rec::ThreeWindingStarBusOption>(4210, 0, nullptr)
        .put(putWithDefault<&Rec::ThreeWindingStarBusOption, 0>)
        .hidden();
    t.integer<EV, &Rec::ThreeWindingStarBusStartNumber>(4211, 0, nullptr)
        .put(putWithDefault<&Rec::ThreeWindingStarBusStartNumber, 1>)
        .hidden();
    t.text(
        4223, 0, "HDBExportDelim", [](const E&, int32_t) { return labelDelimText(); },
        &fieldrow::setTextThrough<&E::setHDBExport_LabelDelim, E>);
    // A switch offered without a value of its own: it reads and writes
    // nothing and toggles without effect.
    t.custom(4224, 0, nullptr, FieldRowKind::YesNo).level(kLevelRun).toggle(nullptr, nullptr);
    t.text<EV, &Rec::AutoSaveFileLocationPath>(4244, 0, "AutoSaveDirectory");
    t.yesNo<EV, &Rec::HDBExport_NoDefaultLabels>(4246, 0, "HDBExportNoDefaultLabels");
    t.text(
        4629, 0, "OnelineBrowsingPath",
        [](const E&, int32_t) { return OnelineBrowsingPath().DelimitedText(); },
        [](E&, int32_t, const std::string& text, std::string&) {
            OnelineBrowsingPath().SetDelimitedText(text);
            return true;
        });
}

void declareHDBAndPaste(Table& t) {
    t.custom(4631, 0, "HDBExportTranslateDC", FieldRowKind::Keyword)
        .format([](const E&, const FieldTextArgs&) {
            uint8_t v = env().HDBExport_TranslateDCSystem;
            return std::string(v == 1 ? "Always" : v == 2 ? "Prompt" : "Never");
        })
        .put([](E&, int32_t, const std::string& text, std::string&) {
            std::string u = textutil::upperTrim(text);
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
        })
        .toggle(
            [](const E&, int32_t, std::vector<std::string>& ch) {
                ch = {"Never", "Always", "Prompt"};
            },
            [](E&, int32_t) {
                E::setHDBExport_TranslateDCSystem((env().HDBExport_TranslateDCSystem + 1) % 3);
            });
    t.integer<EV, &Rec::MSDummyBusOption>(4720, 0, nullptr)
        .put(putWithDefault<&Rec::MSDummyBusOption, 1>)
        .hidden();
    t.text<EV, &Rec::MSDummyBusIntegerRange>(4721, 0, nullptr).hidden();
    t.integer<EV, &Rec::OnelinePasteOption, &E::setOnelinePasteOption>(4858, 0, nullptr)
        .toggle(choices012,
                [](E&, int32_t) {
                    std::string ignored;
                    E::setOnelinePasteOption(cycled(env().OnelinePasteOption, 2), ignored);
                })
        .hidden();
    t.text<EV, &Rec::AutoLoadPath>(4880, 0, "AutoLoadDirectory");
    t.integer<EV, &Rec::AutoLoadInterval>(4881, 0, "AutoLoadInterval");
}

// Fields with one location answer every location; the other locations of
// the fields with several read empty, take any write without effect, are
// entered at run level and offered under the caption of their location.
// Some toggle as their field's switches do.
void declareOtherLocations(Table& t) {
    t.singleRowsAnswerEveryLocation(true);
    t.chooserFollowsAnsweringRow(true);
    for (auto [field, highest] :
         {std::pair<uint16_t, int32_t>{622, 1}, {4019, 1}, {1185, 2}, {1565, 2}, {1566, 2}}) {
        t.acceptOtherLocations(field);
        FieldDecl& other = t.otherLocations(field);
        other.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        const uint16_t f = field;
        const int32_t m = highest;
        other.avail = [f, m](const ClassInfo& self, int32_t loc, int32_t& maxLoc,
                             TVmGenericDataModel*) {
            maxLoc = m;
            return GetObjectFieldCaption(self, f, loc);
        };
    }
    t.otherLocations(622).toggleChoices = saveOnelineChoices;
    t.otherLocations(1565).toggleAllow = [](const TVmObject&, int32_t) { return true; };
    t.otherLocations(1565).toggleChoices = yesNoChoices;
    t.otherLocations(4019).toggleChoices = yesNoChoices;
    t.otherLocations(4019).toggleToNext = toggleTranslationSwitch;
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
    Table t(c);
    t.globalRows(false);
    t.answerNumbers(false);
    t.captionTableTexts(true);
    t.showRefusalsWhileMessagesOn(true);
    declareDisplay(t);
    declareOnelines(t);
    declareArchiveAndOutages(t);
    declareAutoLoad(t);
    declareRotationAndTouch(t);
    declareTranslationAndExport(t);
    declareHDBAndPaste(t);
    declareOtherLocations(t);
    t.install();
    markColorableFields(c, {1584});  // the blinking colour
    c.seal();
    RegisterApplicationOptionsClass(environmentOptionsClass(), TVmAppType::vmaENV);
}

}  // namespace kx
