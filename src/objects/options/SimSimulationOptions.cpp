#include "objects/options/SimSimulationOptions.hpp"

#include <optional>
#include <vector>

#include "objects/options/AppOptions.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/options/EnvironmentOptions.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TSimSimulationOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TSimMiscOptions, TApplicationOptions)

namespace {

constexpr double kWeekSeconds = 604800.0;
constexpr int32_t kMaxColour = 50331647;

using SimRec = TSimSimulationDefaults;
using MiscRec = TSimMiscDefaults;

TSimSimulationDefaults& sim() {
    return SimSimulationDefaults();
}
TSimMiscDefaults& misc() {
    return SimMiscDefaults();
}

bool refuse(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

template <class T>
bool store(T& member, T v) {
    member = v;
    return true;
}

bool day(int32_t v, const char* what, std::string& error) {
    if (v >= 0 && v <= 6) return true;
    return refuse(error, std::to_string(v) + " not a valid " + what + " setting");
}

bool weekTime(double v, const char* text, std::string& error) {
    if (v >= 0.0 && v < kWeekSeconds) return true;
    return refuse(error, text);
}

}  // namespace

// ---------------------------------------------------------------------
// Simulation options

bool TSimSimulationOptions::setStartDay(int16_t v, std::string& error) {
    return day(v, "Starting Day", error) && store(sim().StartDay, v);
}
bool TSimSimulationOptions::setCurrentDay(int32_t v, std::string& error) {
    return day(v, "Current Day", error) && store(sim().CurrentDay, v);
}
bool TSimSimulationOptions::setEndDay(int32_t v, std::string& error) {
    return day(v, "End Day", error) && store(sim().EndDay, v);
}
bool TSimSimulationOptions::setBlocksTransactions(float v, std::string& error) {
    if (!(v > 0.0f)) return refuse(error, "Blocks for Transactions must be greater than 0");
    return store(sim().BlocksTransactions, v);
}
bool TSimSimulationOptions::setSpeedUp(float v, std::string& error) {
    if (!(v > 0.0f)) return refuse(error, "Simulation Speedup value must be greater than 0");
    return store(sim().SpeedUp, v);
}
bool TSimSimulationOptions::setRampTime(float v, std::string& error) {
    if (!(v >= 0.0f)) return refuse(error, "Transaction Ramp time cannot be negative");
    return store(sim().RampTime, v);
}
bool TSimSimulationOptions::setCostUnservedEnergy(float v, std::string& error) {
    if (!(v >= 0.0f)) return refuse(error, "Cost of Unserved Energy cannot be negative");
    return store(sim().CostUnservedEnergy, v);
}
bool TSimSimulationOptions::setTapDelay(float v, std::string& error) {
    if (!(v >= 0.0f)) return refuse(error, "Tap Delay cannot be negative");
    return store(sim().TapDelay, v);
}
bool TSimSimulationOptions::setSysNominalFrequency(double v, std::string& error) {
    if (!(v > 0.0)) return refuse(error, "System frequency must be greater than 0");
    return store(sim().SysNominalFrequency, v);
}
bool TSimSimulationOptions::setStartTime(double v, std::string& error) {
    return weekTime(v, "Invalid Start Time", error) && store(sim().StartTime, v);
}
bool TSimSimulationOptions::setCurrentTime(double v, std::string& error) {
    return weekTime(v, "Invalid Current Time", error) && store(sim().CurrentTime, v);
}
bool TSimSimulationOptions::setEndTime(double v, std::string& error) {
    return weekTime(v, "Invalid End Time", error) && store(sim().EndTime, v);
}

// A case open sets these members back to their factory values.
void TSimSimulationOptions::resetCaseSpecificOptions() {
    copyMembers<&SimRec::FixedTimeStep, &SimRec::UseTapDelays, &SimRec::StartDay, &SimRec::SpeedUp,
                &SimRec::RampTime, &SimRec::CostUnservedEnergy, &SimRec::TapDelay,
                &SimRec::SysNominalFrequency, &SimRec::StartTime, &SimRec::EndTime,
                &SimRec::NeverEnds, &SimRec::TSBFileAutoLoad, &SimRec::TSBFileUpdateDefault,
                &SimRec::TSBFileDefault, &SimRec::TSBAutoRun>(sim(), SimSimulationFactory());
}

// Every option back to its factory value: the case members and these.
void TSimSimulationOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    copyMembers<&SimRec::CurrentTime, &SimRec::CurrentDay, &SimRec::EndDay,
                &SimRec::BlocksTransactions>(sim(), SimSimulationFactory());
}

// ---------------------------------------------------------------------
// Miscellaneous options

bool TSimMiscOptions::setTemplateSchedules(bool) {
    return store(misc().TemplateSchedules, false);
}
bool TSimMiscOptions::setHighColor(int32_t v, std::string& error) {
    if (v < 0 || v > kMaxColour)
        return refuse(
            error, std::to_string(v) + " is not within allowed High color range (0 to 50331647)");
    return store(misc().HighColor, v);
}
bool TSimMiscOptions::setLowColor(int32_t v, std::string& error) {
    if (v < 0 || v > kMaxColour)
        return refuse(error,
                      std::to_string(v) + " is not within allowed Low color range (0 to 50331647)");
    return store(misc().LowColor, v);
}

// A case open sets these members back to their factory values.
void TSimMiscOptions::resetCaseSpecificOptions() {
    copyMembers<&MiscRec::TemplateSchedules, &MiscRec::TemplateCaseInfoCust,
                &MiscRec::TemplateCaseOptions, &MiscRec::TemplateDefAuxFile,
                &MiscRec::EnforceRampLimits, &MiscRec::AutoOpenOverheated,
                &MiscRec::HighlightLimitViol, &MiscRec::HighColor, &MiscRec::LowColor>(
        misc(), SimMiscFactory());
}

// Every option back to its factory value: the case members and these.
void TSimMiscOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    copyMembers<&MiscRec::UseDefaultTemplate, &MiscRec::TemplateDefCaseTemp>(misc(),
                                                                             SimMiscFactory());
}

// ---------------------------------------------------------------------
// Fields

namespace {

using S = TSimSimulationOptions;
using M = TSimMiscOptions;
constexpr auto SimValues = &SimSimulationDefaults;
constexpr auto MiscValues = &SimMiscDefaults;

// The starting day is kept in 16 bits: a number beyond them is refused as
// a day before it is narrowed.
bool setStartDayNumber(int32_t v, std::string& e) {
    if (v < INT16_MIN || v > INT16_MAX) return day(v, "Starting Day", e);
    return S::setStartDay(static_cast<int16_t>(v), e);
}

// The settings shared by both tables: values read as text, refusals shown
// while messages are on, every location answered by the field's row.
template <class T>
void optionTableSettings(FieldTable<T>& t) {
    t.globalRows(false);
    t.answerNumbers(false);
    t.captionTableTexts(true);
    t.showRefusalsWhileMessagesOn(true);
    t.singleRowsAnswerEveryLocation(true);
}

void declareSimulationFields(FieldTable<S>& t) {
    optionTableSettings(t);
    t.yesNo<SimValues, &SimRec::FixedTimeStep>(630, 0, "UseFixedTimeStep");
    t.yesNo<SimValues, &SimRec::UseTapDelays>(745, 0, "UseTapDelays");
    t.integer<SimValues, &SimRec::StartDay, &setStartDayNumber>(628, 0, "StartDay");
    t.integer<SimValues, &SimRec::CurrentDay, &S::setCurrentDay>(746, 0, "CurrentDay");
    t.integer<SimValues, &SimRec::EndDay, &S::setEndDay>(747, 0, "EndDay");
    t.real<SimValues, &SimRec::BlocksTransactions, &S::setBlocksTransactions>(631, 0,
                                                                              "PowerBlockSize");
    t.real<SimValues, &SimRec::SpeedUp, &S::setSpeedUp>(629, 0, "TimeSpeedUp");
    t.real<SimValues, &SimRec::RampTime, &S::setRampTime>(632, 0, "TransRampTime");
    t.real<SimValues, &SimRec::CostUnservedEnergy, &S::setCostUnservedEnergy>(748, 0,
                                                                              "CostUnservedEnergy");
    t.real<SimValues, &SimRec::TapDelay, &S::setTapDelay>(750, 0, "TapDelay");
    t.real<SimValues, &SimRec::SysNominalFrequency, &S::setSysNominalFrequency>(633, 0,
                                                                                "FreqModel");
    t.real<SimValues, &SimRec::StartTime, &S::setStartTime>(627, 0, "StartTime");
    t.real<SimValues, &SimRec::CurrentTime, &S::setCurrentTime>(751, 0, "CurrentTime");
    t.real<SimValues, &SimRec::EndTime, &S::setEndTime>(626, 0, "EndTime");
    t.yesNo<SimValues, &SimRec::NeverEnds>(780, 0, "NeverEnds");
    t.yesNo<SimValues, &SimRec::TSBFileAutoLoad>(1398, 0, "TSBFileAutoLoad");
    t.yesNo<SimValues, &SimRec::TSBFileUpdateDefault>(1399, 0, "TSBFileUpdateDefault");
    t.text<SimValues, &SimRec::TSBFileDefault>(1400, 0, "TSBFileDefault");
    t.yesNo<SimValues, &SimRec::TSBAutoRun>(2508, 0, "TSBAutoRun");
}

// The miscellaneous options are read and written, never offered.
void declareMiscFields(FieldTable<M>& t) {
    optionTableSettings(t);
    t.yesNo(
         637, 0, "SaveSchedToVmT",
         [](const M&, int32_t) -> std::optional<double> { return M::getTemplateSchedules(); },
         [](M&, int32_t, double v, std::string&) { return M::setTemplateSchedules(v != 0); })
        .hidden();
    t.yesNo<MiscValues, &MiscRec::TemplateCaseInfoCust>(638, 0, "SaveCaseInfoToVmT").hidden();
    t.yesNo<MiscValues, &MiscRec::TemplateCaseOptions>(639, 0, "SaveOptionstoVmT").hidden();
    t.yesNo<MiscValues, &MiscRec::UseDefaultTemplate>(640, 0, "UseDefaultVmT").hidden();
    t.text<MiscValues, &MiscRec::TemplateDefAuxFile>(753, 0, "TemplateAuxDataFile").hidden();
    t.text<MiscValues, &MiscRec::TemplateDefCaseTemp>(641, 0, "DefaultVmT").hidden();
    t.yesNo<MiscValues, &MiscRec::EnforceRampLimits>(754, 0, "EnforceRampLimits").hidden();
}

// Registers an option class whose chooser offers its table's fields only
// (the root's fields are not offered).
template <class T>
ClassInfo& addOptionClass(Registry& r, const char* objectName) {
    ClassInfo& c = T::Class();
    r.addClass(c);
    c.setFactory([] { return std::make_unique<T>(); });
    c.hooks().objectName = [objectName](const ClassInfo&) { return std::string(objectName); };
    c.hooks().sgGetFieldAvail = [](const ClassInfo&, uint16_t, int32_t, int32_t& maxLoc,
                                   TVmGenericDataModel*) {
        maxLoc = 0;
        return std::string();
    };
    return c;
}

}  // namespace

void registerSimulationOptions(Registry& r) {
    // The option module enters its classes in this order: environment,
    // miscellaneous, simulation (the solution options come before).
    registerEnvironmentOptions(r);
    // Captions follow the display-unit option of the environment record, and
    // the option module reports its records ready.
    connectDisplayUnitsToCaptions();
    setSimAppOptionsInitialized();
    if (TSimSimulationOptions::Class().sealed()) return;
    ClassInfo& s = addOptionClass<S>(r, "Sim_Simulation_Options");
    FieldTable<S> simTable(s);
    declareSimulationFields(simTable);
    simTable.install();
    s.seal();

    ClassInfo& m = addOptionClass<M>(r, "Sim_Misc_Options");
    FieldTable<M> miscTable(m);
    declareMiscFields(miscTable);
    miscTable.install();
    m.seal();

    // Both records are copied whole when option lines are tried on a class.
    RegisterApplicationOptionsClass(makeOptionsClass<TSimMiscOptions>(&SimMiscDefaults),
                                    TVmAppType::vmaMISC);
    RegisterApplicationOptionsClass(makeOptionsClass<TSimSimulationOptions>(&SimSimulationDefaults),
                                    TVmAppType::vmaSIM);
}

}  // namespace kx
