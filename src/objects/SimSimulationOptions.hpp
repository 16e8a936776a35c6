#pragma once
// The timed-simulation options ("Sim_Simulation_Options") and the
// miscellaneous options of case templates, ramp limits and violation
// highlighting ("Sim_Misc_Options"). Both keep their values in one
// process-wide record beside a constant record of factory values; every
// instance reads and writes the same record.
#include <cstdint>
#include <string>

#include "objects/AppOptions.hpp"
#include "objects/SimAppRecords.hpp"

namespace kx {

class TSimSimulationOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimSimulationOptions)
  public:
    static const TSimSimulationDefaults& values() { return SimSimulationDefaults(); }

    static bool getFixedTimeStep() { return values().FixedTimeStep; }
    static bool getUseTapDelays() { return values().UseTapDelays; }
    static int16_t getStartDay() { return values().StartDay; }
    static int32_t getCurrentDay() { return values().CurrentDay; }
    static int32_t getEndDay() { return values().EndDay; }
    static float getBlocksTransactions() { return values().BlocksTransactions; }
    static float getSpeedUp() { return values().SpeedUp; }
    static float getRampTime() { return values().RampTime; }
    static float getCostUnservedEnergy() { return values().CostUnservedEnergy; }
    static float getTapDelay() { return values().TapDelay; }
    static double getSysNominalFrequency() { return values().SysNominalFrequency; }
    static double getStartTime() { return values().StartTime; }
    static double getCurrentTime() { return values().CurrentTime; }
    static double getEndTime() { return values().EndTime; }
    static bool getNeverEnds() { return values().NeverEnds; }
    static bool getTSBFileAutoLoad() { return values().TSBFileAutoLoad; }
    static bool getTSBFileUpdateDefault() { return values().TSBFileUpdateDefault; }
    static const std::string& getTSBFileDefault() { return values().TSBFileDefault; }
    static bool getTSBAutoRun() { return values().TSBAutoRun; }
    static const std::string& getTimeStepCSVFileDefault() {
        return values().TimeStepCSVFileDefault;
    }

    // Setters without a check store the value and answer true; checked
    // setters refuse a value outside the accepted range, leave the record
    // unchanged and describe the refusal in `error`.
    static bool setFixedTimeStep(bool v);
    static bool setUseTapDelays(bool v);
    static bool setStartDay(int16_t v, std::string& error);
    static bool setCurrentDay(int32_t v, std::string& error);
    static bool setEndDay(int32_t v, std::string& error);
    static bool setBlocksTransactions(float v, std::string& error);
    static bool setSpeedUp(float v, std::string& error);
    static bool setRampTime(float v, std::string& error);
    static bool setCostUnservedEnergy(float v, std::string& error);
    static bool setTapDelay(float v, std::string& error);
    static bool setSysNominalFrequency(double v, std::string& error);
    static bool setStartTime(double v, std::string& error);
    static bool setCurrentTime(double v, std::string& error);
    static bool setEndTime(double v, std::string& error);
    static bool setNeverEnds(bool v);
    static bool setTSBFileAutoLoad(bool v);
    static bool setTSBFileUpdateDefault(bool v);
    static bool setTSBFileDefault(const std::string& v);
    static bool setTSBAutoRun(bool v);
    static bool setTimeStepCSVFileDefault(const std::string& v);

    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();
};

class TSimMiscOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimMiscOptions)
  public:
    static const TSimMiscDefaults& values() { return SimMiscDefaults(); }

    // Templates never store schedules: always false.
    static bool getTemplateSchedules() { return false; }
    static bool getTemplateCaseInfoCust() { return values().TemplateCaseInfoCust; }
    static bool getTemplateCaseOptions() { return values().TemplateCaseOptions; }
    static bool getUseDefaultTemplate() { return values().UseDefaultTemplate; }
    static const std::string& getTemplateDefAuxFile() { return values().TemplateDefAuxFile; }
    static const std::string& getTemplateDefCaseTemp() { return values().TemplateDefCaseTemp; }
    static bool getEnforceRampLimits() { return values().EnforceRampLimits; }
    static bool getAutoOpenOverheated() { return values().AutoOpenOverheated; }

    // Stores false whatever is given.
    static bool setTemplateSchedules(bool v);
    static bool setTemplateCaseInfoCust(bool v);
    static bool setTemplateCaseOptions(bool v);
    static bool setUseDefaultTemplate(bool v);
    static bool setTemplateDefAuxFile(const std::string& v);
    static bool setTemplateDefCaseTemp(const std::string& v);
    static bool setEnforceRampLimits(bool v);
    static bool setAutoOpenOverheated(bool v);
    static bool setHighlightLimitViol(bool v);
    // Colours 0 .. 50331647.
    static bool setHighColor(int32_t v, std::string& error);
    static bool setLowColor(int32_t v, std::string& error);

    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();
};

}  // namespace kx
