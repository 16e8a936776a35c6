#pragma once
// The process-wide option records of the option module: the current values
// of the solution and environment options (zero-filled at program start,
// filled from the factory records by the option sets), each beside a
// constant record of factory values.
#include <cstdint>
#include <string>

namespace kx {

// An RGB colour, red in the lowest byte.
constexpr int32_t rgbColour(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// Copies the listed members of one record into another (the resets of the
// option sets: copyMembers<&R::a, &R::b>(current, factory)).
template <auto... Members, class Record>
void copyMembers(Record& to, const Record& from) {
    ((to.*Members = from.*Members), ...);
}

struct TSimSolutionDefaults {
    bool InitFlatStart = false;
    bool AllowMultIslands = false;
    bool DisableOptMultiplier = false;
    bool DoOneIteration = false;
    int16_t MaxIterations = 0;
    int16_t MaxControlLoopIterations = 0;
    int16_t LossSenseFunc = 0;
    bool UseUserDefinedLossSensitivitiesInDCOPFandED = false;
    int32_t SolutionMethod = 0;
    bool EvalSolutionIsland = false;
    bool DCPFMode = false;
    bool DCVarCorrLimit = false;
    bool DCIgnoreXFImpedanceCorrection = false;
    bool DCIgnorePhaseShifterCosineTerm = false;
    int32_t DCPFModelType = 0;
    double ConvergenceTol = 0.0;
    float PerUnitBase = 0.0f;
    float MinVoltSLoad = 0.0f;
    float MinVoltILoad = 0.0f;
    bool SuppressAGCMessages = false;
    bool SuppressGenMVARMessages = false;
    bool SuppressLTCMessages = false;
    bool SuppressPhaseShifterMessages = false;
    bool SuppressSwitchedShuntMessages = false;
    bool SuppressLPVariableMessages = false;
    bool SuppressRegDFACTSMessages = false;
    int32_t ColorAGCMessages = 0;
    int32_t ColorGenMVARMessages = 0;
    int32_t ColorLTCMessages = 0;
    int32_t ColorPhaseShifterMessages = 0;
    int32_t ColorSwitchedShuntMessages = 0;
    int32_t ColorLPVariableMessages = 0;
    int32_t ColorRegDFACTSMessages = 0;
    int32_t MessLogBusIdentifiers = 0;
    bool MessLogIncludeNominalVoltages = false;
    bool MessLogShowContainerObjectCreate = false;
    bool DisableGenMVRCheck = false;
    bool EnableSSControl = false;
    bool EnableSVCControl = false;
    bool SSContPFInnerLoop = false;
    bool EnableLTCControl = false;
    bool EnableLTCTapBalance = false;
    bool EnablePSControl = false;
    bool EnableRegDFACTSControl = false;
    bool ModelPSDiscrete = false;
    bool EnforceGenLimits = false;
    bool DCControlEnabled = false;
    bool FactsControlEnabled = false;
    bool PreventOscillations = false;
    uint8_t RemoteRegVarAllocationType = 0;
    bool CheckGenMVRBackOffImmediately = false;
    float CheckGenMVRImmediately = 0.0f;
    float MinLTCSense = 0.0f;
    uint8_t TransformerSteppingMethodology = 0;
    bool EnableAreaInt = false;
    bool IncludePenaltyFactors = false;
    bool EnforceConvex = false;
    uint8_t IslandBasedAGC = 0;
    float IslandBasedAGCTolerance = 0.0f;
    std::string IslandBasedAGCInjectionGroupName;
    bool IslandBasedAGCLoadUseConstantPF = false;
    float IslandBasedAGCLoadUsePowerFactor = 0.0f;
    float IslandBasedAGCPFQMultiplier = 0.0f;
    bool IslandBasedAGCEnforceAGC = false;
    bool IslandBasedAGCEnforceGenMWLimits = false;
    bool IslandBasedAGCEnforcePosLoad = false;
    bool DisableRestoreSolution = false;
    bool DisableRestoreState = false;
    uint8_t ContingentInterfaceInclusion = 0;
    bool DisableAngleRotation = false;
    bool DisableAngleSmoothing = false;
    bool UseConsolidation = false;
    bool CloseCBToEnergizeSShunts = false;
    bool DisableTransformerTapControlIfSensWrongSign = false;
};

enum class TUpdateCheckInterval : uint8_t {
    uciEachTime,
    uciDaily,
    uciWeekly,
    uciMonthly,
    uciNever
};

struct TSimEnvironmentDefaults {
    bool AutoStart = false;
    bool AutoSolve = false;
    bool DisableAGCWhenManuallyChangingGenMW = false;
    bool DisableBlackouts = false;
    bool ShowOnelineHints = false;
    bool ShowXYCoords = false;
    bool SaveContourWithOneline = false;
    bool ShowLog = false;
    bool UseDefaultOneline = false;
    uint8_t UsedFileList = 0;
    uint8_t UnitsForDisplay = 0;
    uint8_t ClockStyle = 0;
    bool DisplayOnly = false;
    bool ForceDisplayOnly = false;
    bool ShowOutagedObjectsWithDashes = false;
    bool HighlightOffLineGenerators = false;
    bool ShowFullWhenOpeningOnelines = false;
    bool SetGenMWToMinWhenOpenedFromOneline = false;
    bool DisplayUnlinkedObjectsInRunMode = false;
    float MinScreenFont = 0.0f;
    float MinCopyFont = 0.0f;
    int32_t OnelinePasteOption = 0;
    int32_t MeasurementSystem = 0;
    uint8_t SaveOnelinesWhenSaveCase = 0;
    uint8_t OpenOnelineLinksBy = 0;
    bool PromptToSaveChangedOnelines = false;
    int16_t TransformerSymbol = 0;
    float LineNavigationTime = 0.0f;
    float LineNavigationPixelSize = 0.0f;
    bool LineNavigationShowHints = false;
    std::string MainOneline;
    std::string DefaultOneline;
    bool AutoUpdateOnelineFind = false;
    bool ArchiveVmBFileChecked = false;
    uint8_t MaxArchiveFileNum = 0;
    std::string ArchiveFileDelim;
    bool SaveUnlinkedElements = false;
    bool AreaStudyTransactionsShowAll = false;
    bool EnableZoomingWithMouseWheel = false;
    int32_t UndoMemoryLimit = 0;
    bool UseSpecifiedAUXFile = false;
    std::string SpecifiedAUXFilePathAndName;
    std::string AutoSaveFileLocationPath;
    int32_t autoSaveIntervalMinutes = 0;
    int32_t AutoSaveBaseCaseOnLoad = 0;
    std::string AutoLoadPath;
    int32_t AutoLoadInterval = 0;
    char16_t HDBExport_LabelDelim = 0;
    bool HDBExport_NoDefaultLabels = false;
    uint8_t HDBExport_TranslateDCSystem = 0;
    bool DoNotAutoLoadAuxFile = false;
    std::string AuxFile;
    double CheckUpdatesOn = 0.0;
    TUpdateCheckInterval UpdateCheckInterval = TUpdateCheckInterval::uciEachTime;
    bool AutoLoadDisplayAXDFile = false;
    std::string DisplayAXDFile;
    bool AutoLoadDisplayAXDFileANYCase = false;
    std::string DisplayAXDFileANYCase;
    std::string TranslationAUXFirstLoad;
    bool DoTranslationAUXFirstLoad = false;
    int32_t MaxNumberOpenOnelines = 0;
    bool UsingTouchscreen = false;
    int32_t TouchscreenThreshold = 0;
    int32_t ThreeWindingStarBusOption = 0;
    int32_t ThreeWindingStarBusStartNumber = 0;
    int32_t MSDummyBusOption = 0;
    std::string MSDummyBusIntegerRange;
};

// The timed-simulation options (days 0..6, times in seconds below a week).
struct TSimSimulationDefaults {
    bool FixedTimeStep = false;
    bool UseTapDelays = false;
    int16_t StartDay = 0;
    int32_t CurrentDay = 0;
    int32_t EndDay = 0;
    float BlocksTransactions = 0.0f;
    float SpeedUp = 0.0f;
    float RampTime = 0.0f;
    float CostUnservedEnergy = 0.0f;
    float TapDelay = 0.0f;
    double SysNominalFrequency = 0.0;
    double StartTime = 0.0;
    double CurrentTime = 0.0;
    double EndTime = 0.0;
    bool NeverEnds = false;
    bool TSBFileAutoLoad = false;
    bool TSBFileUpdateDefault = false;
    std::string TSBFileDefault;
    bool TSBAutoRun = false;
    std::string TimeStepCSVFileDefault;  // never reset; not in the factory record
};

// Case templates, ramp limits and limit-violation highlighting.
struct TSimMiscDefaults {
    bool TemplateSchedules = false;
    bool TemplateCaseInfoCust = false;
    bool TemplateCaseOptions = false;
    bool UseDefaultTemplate = false;
    std::string TemplateDefAuxFile;
    std::string TemplateDefCaseTemp;
    bool EnforceRampLimits = false;
    bool AutoOpenOverheated = false;
    bool HighlightLimitViol = false;
    int32_t HighColor = 0;  // Windows colour 0x00BBGGRR
    int32_t LowColor = 0;
};

TSimSolutionDefaults& SimSolutionDefaults();
TSimSimulationDefaults& SimSimulationDefaults();
TSimMiscDefaults& SimMiscDefaults();
const TSimSimulationDefaults& SimSimulationFactory();
const TSimMiscDefaults& SimMiscFactory();
TSimEnvironmentDefaults& SimEnvironmentDefaults();
// The factory values.
const TSimSolutionDefaults& SimSolutionFactory();
const TSimEnvironmentDefaults& SimEnvironmentFactory();

}  // namespace kx
