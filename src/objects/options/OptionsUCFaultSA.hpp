#pragma once
// Four small option sets: unit commitment, limit monitoring, fault analysis
// and scheduled actions. Values are class-wide as for every option class.
#include "core/text/DateTimeText.hpp"
#include "objects/options/AppOptions.hpp"

namespace kx {

struct TUCDefaults {
    int32_t TimeStep = 60;
    float LambdaTolerance = 0.1f;
    int32_t MaxItr = 20;
    float DualityGapTol = 0.04f;
    bool StoreTPGenProfit = true;
    bool StoreTPGenMW = true;
};
TUCDefaults& UCDefaults();
const TUCDefaults& UCFactorySettings();

class TUCOptions : public TApplicationOptions {
    KX_VM_CLASS(TUCOptions)
  public:
    static void initFieldsFromFactory() { resetCaseSpecificOptions(); }
    // All six values back to their defaults.
    static void resetCaseSpecificOptions();

    // The setters of the options with a rule: a refusal stores nothing and
    // answers false with its message.
    static bool setUCTimeStep(int32_t v, std::string& errMsg);
    static bool setUCLambdaTolerance(double v, std::string& errMsg);
    static bool setUCMaxItr(int32_t v, std::string& errMsg);
    static bool setUCDualityGapTol(double v, std::string& errMsg);
};

class TLimMonOptions : public TApplicationOptions {
    KX_VM_CLASS(TLimMonOptions)
  public:
    static void initFieldsFromFactory() {}
    // Nothing: the radial switch keeps its value from case to case.
    static void resetCaseSpecificOptions() {}
    static bool getNoRadial();
    static bool setNoRadial(bool v);
};

struct TFaultDefaults {
    bool FaultCurDisplayAmps = false;
    TPreFaultProfileType PreFaultProfile = TPreFaultProfileType::pfpSolved;
    bool SetTRRatio = true;
    bool SetLineCharging = true;
    int16_t SetShuntElements = 1;
    float IECVolt = 1.0f;
    float IECPowerFactor = 0.0f;
};
TFaultDefaults& FaultDefaults();
const TFaultDefaults& FaultFactorySettings();

class TFaultOptions : public TApplicationOptions {
    KX_VM_CLASS(TFaultOptions)
  public:
    static void initFieldsFromFactory() { FaultDefaults() = FaultFactorySettings(); }
    // Nothing: fault options keep their values from case to case.
    static void resetCaseSpecificOptions() {}
};

// Units of the scheduled-action durations.
enum class TSATimeUnit : uint8_t { Seconds, Minutes, Hours, Days };

struct TScheduledActionsDefaults {
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TDateTime ViewTime = 0;
    double ResolutionDays = 1.0;
    uint8_t ResolutionUnits = 3;
    int32_t AnimationMs = 1000;
    uint8_t AnimationUnits = 0;
    bool ApplyActions = false;
    bool UseNormal = false;
    bool ApplyWindow = false;
    bool IncludeNormallyOpen = false;
    bool IdentifyBreakers = false;
    bool EvaluateManually = false;
    bool DeleteAddedExtra = false;
};
TScheduledActionsDefaults& ScheduledActionsDefaults();

class TScheduledActionsOptions : public TApplicationOptions {
    KX_VM_CLASS(TScheduledActionsOptions)
  public:
    static void initFieldsFromFactory() { resetCaseSpecificOptions(); }
    // Every value to its default, the three times from today's date.
    static void resetCaseSpecificOptions();

    // The resolution in its unit, and a number stored under a unit (Seconds
    // and unknown units store days and set the unit to Days).
    static double getResolutionShown();
    static void storeResolution(double shown, uint8_t unit);
    static double getAnimationShown();
    static void storeAnimation(double shown, uint8_t unit);
};

void registerUCFaultSAOptions(Registry& r);

}  // namespace kx
