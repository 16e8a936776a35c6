#pragma once
// The environment options ("Sim_Environment_Options"): how cases and their
// onelines are opened, shown, saved and exported, automatic loading and
// saving, display units, the HDB export labels and breaker type mappings,
// outage blinking and oneline rotation. The values live in one process-wide
// record (SimAppRecords) beside a constant record of factory values; a few
// are held by other process-wide objects and reached through forwarding
// accessors. Every accessor is class-level: the class itself, each
// instance and every caller see the same values.
#include <cstdint>
#include <string>

#include "objects/AppOptions.hpp"
#include "objects/EnvironmentOptionsServices.hpp"
#include "objects/SimAppRecords.hpp"

namespace kx {

class TCBTypeMappings;
class TStream;
class Registry;

class TSimEnvironmentOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimEnvironmentOptions)
  public:
    static const TSimEnvironmentDefaults& values() { return SimEnvironmentDefaults(); }

    // --- Getters (texts are copies) ---
    static bool getAutoStart() { return values().AutoStart; }
    static bool getAutoSolve() { return values().AutoSolve; }
    static bool getDisableAGCWhenManuallyChangingGenMW() {
        return values().DisableAGCWhenManuallyChangingGenMW;
    }
    static bool getDisableBlackouts() { return values().DisableBlackouts; }
    static bool getShowOnelineHints() { return values().ShowOnelineHints; }
    static bool getShowXYCoords() { return values().ShowXYCoords; }
    static bool getSaveContourWithOneline() { return values().SaveContourWithOneline; }
    static bool getShowLog() { return values().ShowLog; }
    static bool getUseDefaultOneline() { return values().UseDefaultOneline; }
    static uint8_t getUsedFileList() { return values().UsedFileList; }
    static uint8_t getUnitsForDisplay() { return values().UnitsForDisplay; }
    static uint8_t getClockStyle() { return values().ClockStyle; }
    static bool getDisplayOnly() { return values().DisplayOnly; }
    static bool getForceDisplayOnly() { return values().ForceDisplayOnly; }
    static bool getShowOutagedObjectsWithDashes() { return values().ShowOutagedObjectsWithDashes; }
    static bool getHighlightOffLineGenerators() { return values().HighlightOffLineGenerators; }
    static bool getShowFullWhenOpeningOnelines() { return values().ShowFullWhenOpeningOnelines; }
    static bool getSetGenMWToMinWhenClosedFromOneline() {
        return values().SetGenMWToMinWhenOpenedFromOneline;
    }
    static bool getDisplayUnlinkedObjectsInRunMode() {
        return values().DisplayUnlinkedObjectsInRunMode;
    }
    static float getMinScreenFont() { return values().MinScreenFont; }
    static float getMinCopyFont() { return values().MinCopyFont; }
    static int32_t getOnelinePasteOption() { return values().OnelinePasteOption; }
    static int32_t getMeasurementSystem() { return values().MeasurementSystem; }
    static uint8_t getSaveOnelinesWhenSaveCase() { return values().SaveOnelinesWhenSaveCase; }
    static uint8_t getOpenOnelineLinksBy() { return values().OpenOnelineLinksBy; }
    static bool getPromptToSaveChangedOnelines() { return values().PromptToSaveChangedOnelines; }
    static int16_t getTransformerSymbol() { return values().TransformerSymbol; }
    static float getLineNavigationTime() { return values().LineNavigationTime; }
    static float getLineNavigationPixelSize() { return values().LineNavigationPixelSize; }
    static bool getLineNavigationShowHints() { return values().LineNavigationShowHints; }
    static std::string getMainOneline() { return values().MainOneline; }
    static std::string getDefaultOneline() { return values().DefaultOneline; }
    static bool getAutoUpdateOnelineFind() { return values().AutoUpdateOnelineFind; }
    static bool getArchiveVmBFileChecked() { return values().ArchiveVmBFileChecked; }
    static uint8_t getMaxArchiveFileNum() { return values().MaxArchiveFileNum; }
    static std::string getArchiveFileDelim() { return values().ArchiveFileDelim; }
    static bool getSaveUnlinkedElements() { return values().SaveUnlinkedElements; }
    static bool GetAreaStudyTransactionsShowAll() { return values().AreaStudyTransactionsShowAll; }
    static bool GetEnableZoomingWithMouseWheel() { return values().EnableZoomingWithMouseWheel; }
    static int32_t getUndoMemoryLimit() { return values().UndoMemoryLimit; }
    static bool getUseSpecifiedAUXFile() { return values().UseSpecifiedAUXFile; }
    static std::string getSpecifiedAUXFilePathAndName() {
        return values().SpecifiedAUXFilePathAndName;
    }
    static std::string getAutoSaveFileLocationPath() { return values().AutoSaveFileLocationPath; }
    static int32_t getAutoSaveIntervalMinutes() { return values().autoSaveIntervalMinutes; }
    static int32_t getAutoSaveBaseCaseOnLoad() { return values().AutoSaveBaseCaseOnLoad; }
    static std::string getAutoLoadPath() { return values().AutoLoadPath; }
    static int32_t getAutoLoadInterval() { return values().AutoLoadInterval; }
    static char16_t getHDBExport_LabelDelim() { return values().HDBExport_LabelDelim; }
    static bool getHDBExport_NoDefaultLabels() { return values().HDBExport_NoDefaultLabels; }
    static uint8_t getHDBExport_TranslateDCSystem() { return values().HDBExport_TranslateDCSystem; }
    static bool getDoNotAutoLoadAuxFile() { return values().DoNotAutoLoadAuxFile; }
    static std::string getAuxFile() { return values().AuxFile; }
    static double getCheckUpdatesOn() { return values().CheckUpdatesOn; }
    static TUpdateCheckInterval getUpdateCheckInterval() { return values().UpdateCheckInterval; }
    static bool getAutoLoadDisplayAXDFile() { return values().AutoLoadDisplayAXDFile; }
    static std::string getDisplayAXDFile() { return values().DisplayAXDFile; }
    static bool getAutoLoadDisplayAXDFileANYCase() {
        return values().AutoLoadDisplayAXDFileANYCase;
    }
    static std::string getDisplayAXDFileANYCase() { return values().DisplayAXDFileANYCase; }
    static std::string getTranslationAUXFirstLoad() { return values().TranslationAUXFirstLoad; }
    static bool getDoTranslationAUXFirstLoad() { return values().DoTranslationAUXFirstLoad; }
    static int32_t getMaxNumberOpenOnelines() { return values().MaxNumberOpenOnelines; }
    static bool getUsingTouchscreen() { return values().UsingTouchscreen; }
    static int32_t getTouchscreenThreshold() { return values().TouchscreenThreshold; }
    static int32_t getThreeWindingStarBusOption() { return values().ThreeWindingStarBusOption; }
    static int32_t getThreeWindingStarBusStartNumber() {
        return values().ThreeWindingStarBusStartNumber;
    }
    static int32_t getMSDummyBusOption() { return values().MSDummyBusOption; }
    static std::string getMSDummyBusIntegerRange() { return values().MSDummyBusIntegerRange; }
    static TCBTypeMappings& getCBTypeMappings();
    static std::string getCBTypeMappingsAsString();

    // --- Setters that store any value and answer true ---
    static bool setAutoStart(bool v);
    static bool setAutoSolve(bool v);
    static bool setDisableAGCWhenManuallyChangingGenMW(bool v);
    static bool setDisableBlackouts(bool v);
    static bool setShowOnelineHints(bool v);
    static bool setShowXYCoords(bool v);
    static bool setSaveContourWithOneline(bool v);
    static bool setShowLog(bool v);
    static bool setUseDefaultOneline(bool v);
    static bool setDisplayOnly(bool v);
    static bool setForceDisplayOnly(bool v);
    static bool setShowOutagedObjectsWithDashes(bool v);
    static bool setHighlightOffLineGenerators(bool v);
    static bool setShowFullWhenOpeningOnelines(bool v);
    static bool setGenMWToMinWhenClosedFromOneline(bool v);
    static bool setDisplayUnlinkedObjectsInRunMode(bool v);
    static bool setPromptToSaveChangedOnelines(bool v);
    static bool setLineNavigationShowHints(bool v);
    static bool setAutoUpdateOnelineFind(bool v);
    static bool setArchiveVmBFileChecked(bool v);
    static bool setSaveUnlinkedElements(bool v);
    static bool setAreaStudyTransactionsShowAll(bool v);
    static bool setEnableZoomingWithMouseWheel(bool v);
    static bool setUseSpecifiedAUXFile(bool v);
    static bool setHDBExport_NoDefaultLabels(bool v);
    static bool setDoNotAutoLoadAuxFile(bool v);
    static bool setAutoLoadDisplayAXDFile(bool v);
    static bool setAutoLoadDisplayAXDFileANYCase(bool v);
    static bool setDoTranslationAUXFirstLoad(bool v);
    static bool setUsingTouchscreen(bool v);
    static bool setUndoMemoryLimit(int32_t v);
    static bool setAutoSaveIntervalMinutes(int32_t v);
    static bool setAutoSaveBaseCaseOnLoad(int32_t v);
    static bool setAutoLoadInterval(int32_t v);
    // Stores the low 8 bits.
    static bool setMaxArchiveFileNum(int32_t v);
    static bool setMaxNumberOpenOnelines(int32_t v);
    static bool setTouchscreenThreshold(int32_t v);
    static bool setThreeWindingStarBusOption(int32_t v);
    static bool setThreeWindingStarBusStartNumber(int32_t v);
    static bool setMSDummyBusOption(int32_t v);
    static bool setCheckUpdatesOn(double v);
    static bool setUpdateCheckInterval(TUpdateCheckInterval v);
    static bool setAutoSaveFileLocationPath(const std::string& v);
    static bool setAutoLoadPath(const std::string& v);
    static bool setAuxFile(const std::string& v);
    static bool setTranslationAUXFirstLoad(const std::string& v);
    static bool setMSDummyBusIntegerRange(const std::string& v);
    // Clear the error text, store and answer true.
    static bool setMainOneline(const std::string& v, std::string& error);
    static bool setDefaultOneline(const std::string& v, std::string& error);
    // Replaces every breaker type mapping from one text.
    static bool SetCBTypeMappingsAsString(const std::string& text);

    // --- Checked setters: a refused value leaves the member unchanged ---
    // Values taken as unsigned 8-bit (the low byte of the argument): 0 is
    // refused, above 50 stores 50.
    static bool setUsedFileList(int32_t v, std::string& error);
    // 0 or 1 (unsigned 8-bit).
    static bool setUnitsForDisplay(int32_t v, std::string& error);
    // 0 to 2 (unsigned 8-bit).
    static bool setClockStyle(int32_t v, std::string& error);
    static bool setMinScreenFont(float v, std::string& error);
    static bool setMinCopyFont(float v, std::string& error);
    static bool setOnelinePasteOption(int32_t v, std::string& error);
    static bool setMeasurementSystem(int32_t v, std::string& error);
    // 0 to 2 (unsigned 8-bit).
    static bool setSaveOnelinesWhenSaveCase(int32_t v, std::string& error);
    static bool setOpenOnelineLinksBy(int32_t v, std::string& error);
    // 0 or 1 (signed 16-bit).
    static bool setTransformerSymbol(int32_t v, std::string& error);
    static bool setLineNavigationTime(float v, std::string& error);
    static bool setLineNavigationPixelSize(float v, std::string& error);
    // Characters valid in a file name, neither path nor extension ones.
    static bool setArchiveFileDelim(const std::string& v, std::string& error);
    // A valid file name without wildcards after the expansion of special
    // texts.
    static bool setSpecifiedAUXFilePathAndName(const std::string& v, std::string& error);
    static bool setDisplayAXDFile(const std::string& v, std::string& error);
    static bool setDisplayAXDFileANYCase(const std::string& v, std::string& error);
    // Stores the first character of the trimmed text; blank is refused.
    static bool setHDBExport_LabelDelim(const std::string& v, std::string& error);
    // 0 to 2 are stored; a larger value is ignored (still true).
    static bool setHDBExport_TranslateDCSystem(int32_t v);

    // --- Forwarding accessors ---
    static int32_t getRotateOnelinesDelay();
    // Negative delays store 0.
    static bool setRotateOnelinesDelay(int32_t seconds);
    static bool getRotateOnelinesEnabled();
    static bool setRotateOnelinesEnabled(bool on);

    static TVmOutageBlinkingInfo* getBlinkingInfo();
    static bool getBlinkingInfoActive();
    static int32_t getBlinkingInfoColor();
    static int32_t getBlinkingInfoInterval();
    // These do nothing while there are no blinking settings.
    static void setBlinkingInfo(bool active, int32_t interval, int32_t color);
    static void setBlinkingInfo(const TVmOutageBlinkingInfo& other);
    static void setBlinkingInfoActive(bool on);
    static void setBlinkingInfoColor(int32_t color);
    static void setBlinkingInfoInterval(int32_t ms);
    static void setBlinkingInfoDefaults();
    // Run mode and blinking active.
    static bool shouldShowOutagedObjectsBlinking();
    // The 9-byte blinking record of the case file. Without blinking
    // settings the default record is written, so that the record is always
    // there for the reader.
    static void storeBlinkingInfo(TStream& s, int32_t version);
    static void loadBlinkingInfo(TStream& s, int32_t version);

    // --- Class-level operations ---
    static void resetCaseSpecificOptions();
    static void initFieldsFromFactory();
};

void registerEnvironmentOptions(Registry& r);

}  // namespace kx
