#pragma once
// The timed-simulation options ("Sim_Simulation_Options") and the
// miscellaneous options of case templates, ramp limits and violation
// highlighting ("Sim_Misc_Options"). Both keep their values in one
// process-wide record beside a constant record of factory values; every
// instance reads and writes the same record.
#include <cstdint>
#include <string>

#include "objects/options/AppOptions.hpp"
#include "objects/options/SimAppRecords.hpp"

namespace kx {

class TSimSimulationOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimSimulationOptions)
  public:
    // The current values, read and written directly; a member with a rule
    // is set through its checked setter below.
    static TSimSimulationDefaults& values() { return SimSimulationDefaults(); }

    // Checked setters refuse a value outside the accepted range, leave the
    // record unchanged and describe the refusal in `error`.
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

    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();
};

class TSimMiscOptions : public TApplicationOptions {
    KX_VM_CLASS(TSimMiscOptions)
  public:
    // The current values, read and written directly; a member with a rule
    // is set through its checked setter below.
    static TSimMiscDefaults& values() { return SimMiscDefaults(); }

    // Templates never store schedules: always false.
    static bool getTemplateSchedules() { return false; }
    // Stores false whatever is given.
    static bool setTemplateSchedules(bool v);
    // Colours 0 .. 50331647.
    static bool setHighColor(int32_t v, std::string& error);
    static bool setLowColor(int32_t v, std::string& error);

    static void initFieldsFromFactory();
    static void resetCaseSpecificOptions();
};

}  // namespace kx
