#include "objects/SimSimulationOptions.hpp"

#include <functional>
#include <vector>

#include "core/MessageBoxes.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/AppOptions.hpp"
#include "objects/EnvironmentOptions.hpp"
#include "objects/FieldCaptions.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/RegisterParts.hpp"
#include "objects/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TSimSimulationOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TSimMiscOptions, TApplicationOptions)

namespace {

constexpr double kWeekSeconds = 604800.0;
constexpr int32_t kMaxColour = 50331647;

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

bool TSimSimulationOptions::setFixedTimeStep(bool v) {
    return store(sim().FixedTimeStep, v);
}
bool TSimSimulationOptions::setUseTapDelays(bool v) {
    return store(sim().UseTapDelays, v);
}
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
bool TSimSimulationOptions::setNeverEnds(bool v) {
    return store(sim().NeverEnds, v);
}
bool TSimSimulationOptions::setTSBFileAutoLoad(bool v) {
    return store(sim().TSBFileAutoLoad, v);
}
bool TSimSimulationOptions::setTSBFileUpdateDefault(bool v) {
    return store(sim().TSBFileUpdateDefault, v);
}
bool TSimSimulationOptions::setTSBFileDefault(const std::string& v) {
    return store(sim().TSBFileDefault, v);
}
bool TSimSimulationOptions::setTSBAutoRun(bool v) {
    return store(sim().TSBAutoRun, v);
}
bool TSimSimulationOptions::setTimeStepCSVFileDefault(const std::string& v) {
    return store(sim().TimeStepCSVFileDefault, v);
}

void TSimSimulationOptions::resetCaseSpecificOptions() {
    TSimSimulationDefaults& v = sim();
    const TSimSimulationDefaults& f = SimSimulationFactory();
    v.FixedTimeStep = f.FixedTimeStep;
    v.UseTapDelays = f.UseTapDelays;
    v.StartDay = f.StartDay;
    v.SpeedUp = f.SpeedUp;
    v.RampTime = f.RampTime;
    v.CostUnservedEnergy = f.CostUnservedEnergy;
    v.TapDelay = f.TapDelay;
    v.SysNominalFrequency = f.SysNominalFrequency;
    v.StartTime = f.StartTime;
    v.EndTime = f.EndTime;
    v.NeverEnds = f.NeverEnds;
    v.TSBFileAutoLoad = f.TSBFileAutoLoad;
    v.TSBFileUpdateDefault = f.TSBFileUpdateDefault;
    v.TSBFileDefault = f.TSBFileDefault;
    v.TSBAutoRun = f.TSBAutoRun;
}

void TSimSimulationOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    TSimSimulationDefaults& v = sim();
    const TSimSimulationDefaults& f = SimSimulationFactory();
    v.CurrentTime = f.CurrentTime;
    v.CurrentDay = f.CurrentDay;
    v.EndDay = f.EndDay;
    v.BlocksTransactions = f.BlocksTransactions;
}

// ---------------------------------------------------------------------
// Miscellaneous options

bool TSimMiscOptions::setTemplateSchedules(bool) {
    return store(misc().TemplateSchedules, false);
}
bool TSimMiscOptions::setTemplateCaseInfoCust(bool v) {
    return store(misc().TemplateCaseInfoCust, v);
}
bool TSimMiscOptions::setTemplateCaseOptions(bool v) {
    return store(misc().TemplateCaseOptions, v);
}
bool TSimMiscOptions::setUseDefaultTemplate(bool v) {
    return store(misc().UseDefaultTemplate, v);
}
bool TSimMiscOptions::setTemplateDefAuxFile(const std::string& v) {
    return store(misc().TemplateDefAuxFile, v);
}
bool TSimMiscOptions::setTemplateDefCaseTemp(const std::string& v) {
    return store(misc().TemplateDefCaseTemp, v);
}
bool TSimMiscOptions::setEnforceRampLimits(bool v) {
    return store(misc().EnforceRampLimits, v);
}
bool TSimMiscOptions::setAutoOpenOverheated(bool v) {
    return store(misc().AutoOpenOverheated, v);
}
bool TSimMiscOptions::setHighlightLimitViol(bool v) {
    return store(misc().HighlightLimitViol, v);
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

void TSimMiscOptions::resetCaseSpecificOptions() {
    TSimMiscDefaults& v = misc();
    const TSimMiscDefaults& f = SimMiscFactory();
    v.TemplateSchedules = f.TemplateSchedules;
    v.TemplateCaseInfoCust = f.TemplateCaseInfoCust;
    v.TemplateCaseOptions = f.TemplateCaseOptions;
    v.TemplateDefAuxFile = f.TemplateDefAuxFile;
    v.EnforceRampLimits = f.EnforceRampLimits;
    v.AutoOpenOverheated = f.AutoOpenOverheated;
    v.HighlightLimitViol = f.HighlightLimitViol;
    v.HighColor = f.HighColor;
    v.LowColor = f.LowColor;
}

void TSimMiscOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    misc().UseDefaultTemplate = SimMiscFactory().UseDefaultTemplate;
    misc().TemplateDefCaseTemp = SimMiscFactory().TemplateDefCaseTemp;
}

// ---------------------------------------------------------------------
// Fields

namespace {

// One option field: its text, its write (text in, setter's answer out) and,
// for a Boolean, its flip.
struct OptionField {
    uint16_t field;
    const char* var;
    std::function<std::string(const FieldTextArgs&)> read;
    std::function<bool(const std::string&, std::string&)> write;
    std::function<bool()> get;  // Booleans only
    std::function<void(bool)> set;
};

OptionField boolean(uint16_t field, const char* var, std::function<bool()> get,
                    std::function<bool(bool)> set) {
    return {field,
            var,
            [get](const FieldTextArgs&) { return BooleanToYesNo(get()); },
            [set](const std::string& t, std::string&) { return set(TextToBoolean(t)); },
            get,
            [set](bool v) { set(v); }};
}

OptionField dayField(uint16_t field, const char* var, std::function<int32_t()> get,
                     std::function<bool(int32_t, std::string&)> set) {
    return {field,
            var,
            [get](const FieldTextArgs& a) { return IntToStrWidth(get(), a.digits); },
            [get, set](const std::string& t, std::string& e) {
                return set(TextToInteger(t, get()), e);
            },
            nullptr,
            nullptr};
}

OptionField real(uint16_t field, const char* var, std::function<double()> get,
                 std::function<bool(double, std::string&)> set) {
    return {
        field,
        var,
        [get](const FieldTextArgs& a) { return FormatReal(get(), a.digits, a.decimals); },
        [get, set](const std::string& t, std::string& e) { return set(TextToReal(t, get()), e); },
        nullptr,
        nullptr};
}

OptionField text(uint16_t field, const char* var, std::function<std::string()> get,
                 std::function<bool(const std::string&)> set) {
    return {field,
            var,
            [get](const FieldTextArgs&) { return get(); },
            [set](const std::string& t, std::string&) { return set(t); },
            nullptr,
            nullptr};
}

const std::vector<OptionField>& simulationFields() {
    using O = TSimSimulationOptions;
    static const std::vector<OptionField> v = {
        boolean(630, "UseFixedTimeStep", O::getFixedTimeStep, O::setFixedTimeStep),
        boolean(745, "UseTapDelays", O::getUseTapDelays, O::setUseTapDelays),
        dayField(
            628, "StartDay", [] { return int32_t(O::getStartDay()); },
            [](int32_t v, std::string& e) {
                if (v < INT16_MIN || v > INT16_MAX) return day(v, "Starting Day", e);
                return O::setStartDay(static_cast<int16_t>(v), e);
            }),
        dayField(746, "CurrentDay", O::getCurrentDay, O::setCurrentDay),
        dayField(747, "EndDay", O::getEndDay, O::setEndDay),
        real(
            631, "PowerBlockSize", [] { return double(O::getBlocksTransactions()); },
            [](double v, std::string& e) {
                return O::setBlocksTransactions(static_cast<float>(v), e);
            }),
        real(
            629, "TimeSpeedUp", [] { return double(O::getSpeedUp()); },
            [](double v, std::string& e) { return O::setSpeedUp(static_cast<float>(v), e); }),
        real(
            632, "TransRampTime", [] { return double(O::getRampTime()); },
            [](double v, std::string& e) { return O::setRampTime(static_cast<float>(v), e); }),
        real(
            748, "CostUnservedEnergy", [] { return double(O::getCostUnservedEnergy()); },
            [](double v, std::string& e) {
                return O::setCostUnservedEnergy(static_cast<float>(v), e);
            }),
        real(
            750, "TapDelay", [] { return double(O::getTapDelay()); },
            [](double v, std::string& e) { return O::setTapDelay(static_cast<float>(v), e); }),
        real(633, "FreqModel", O::getSysNominalFrequency, O::setSysNominalFrequency),
        real(627, "StartTime", O::getStartTime, O::setStartTime),
        real(751, "CurrentTime", O::getCurrentTime, O::setCurrentTime),
        real(626, "EndTime", O::getEndTime, O::setEndTime),
        boolean(780, "NeverEnds", O::getNeverEnds, O::setNeverEnds),
        boolean(1398, "TSBFileAutoLoad", O::getTSBFileAutoLoad, O::setTSBFileAutoLoad),
        boolean(1399, "TSBFileUpdateDefault", O::getTSBFileUpdateDefault,
                O::setTSBFileUpdateDefault),
        text(1400, "TSBFileDefault", O::getTSBFileDefault, O::setTSBFileDefault),
        boolean(2508, "TSBAutoRun", O::getTSBAutoRun, O::setTSBAutoRun),
    };
    return v;
}

const std::vector<OptionField>& miscFields() {
    using O = TSimMiscOptions;
    static const std::vector<OptionField> v = {
        boolean(637, "SaveSchedToVmT", O::getTemplateSchedules, O::setTemplateSchedules),
        boolean(638, "SaveCaseInfoToVmT", O::getTemplateCaseInfoCust, O::setTemplateCaseInfoCust),
        boolean(639, "SaveOptionstoVmT", O::getTemplateCaseOptions, O::setTemplateCaseOptions),
        boolean(640, "UseDefaultVmT", O::getUseDefaultTemplate, O::setUseDefaultTemplate),
        text(753, "TemplateAuxDataFile", O::getTemplateDefAuxFile, O::setTemplateDefAuxFile),
        text(641, "DefaultVmT", O::getTemplateDefCaseTemp, O::setTemplateDefCaseTemp),
        boolean(754, "EnforceRampLimits", O::getEnforceRampLimits, O::setEnforceRampLimits),
    };
    return v;
}

const OptionField* find(const std::vector<OptionField>& fields, uint16_t field) {
    for (const OptionField& f : fields)
        if (f.field == field) return &f;
    return nullptr;
}

// Declares the fields of an option class over its table; `offered` says
// whether the class offers them in its availability.
void declareOptionFields(ClassInfo& c, const std::vector<OptionField>& (*table)(), bool offered) {
    c.hooks().sgGetFieldAvail = [table, offered](const ClassInfo& self, uint16_t field, int32_t loc,
                                                 int32_t& m, TVmGenericDataModel*) {
        m = 0;
        if (!offered || loc != 0 || !find(table(), field)) return std::string();
        return GetObjectFieldCaption(self, field, 0);
    };
    for (const OptionField& f : table()) {
        c.declareVariableName(VarNameDecl{f.var, TSGFieldTypeRec{f.field, 0},
                                          TSGFieldTypeType::sgFieldTypeUseDefault, ""});
        FieldDecl& d = c.declareField(f.field);
        const uint16_t field = f.field;
        d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
            return GetObjectHeaderCaption(self, field, loc);
        };
        d.description = [field](const ClassInfo& self, int32_t loc) {
            return GetObjectDescriptionCaption(self, field, loc);
        };
        d.text = [table, field](const TVmObject&, const FieldTextArgs& a) {
            return find(table(), field)->read(a);
        };
        d.enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
        d.put = [table, field](TVmObject&, int32_t, const std::string& t, std::string&) {
            std::string error;
            bool ok = find(table(), field)->write(t, error);
            if (!ok && objectSwitches().PutDataShowMessages) ShowMessageOrLog(error, false);
            return ok;
        };
        if (!f.get) continue;
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [](const TVmObject&, int32_t, std::vector<std::string>& ch) {
            TVmObject::ToggleChoicesYESNO(ch);
        };
        d.toggleToNext = [table, field](TVmObject&, int32_t) {
            const OptionField* o = find(table(), field);
            o->set(!o->get());
        };
    }
}

}  // namespace

void registerSimulationOptions(Registry& r) {
    // The option module enters its classes in this order: environment,
    // miscellaneous, simulation (the solution options come before).
    registerEnvironmentOptions(r);
    ClassInfo& s = TSimSimulationOptions::Class();
    if (s.sealed()) return;
    r.addClass(s);
    s.setFactory([] { return std::make_unique<TSimSimulationOptions>(); });
    s.hooks().objectName = [](const ClassInfo&) { return std::string("Sim_Simulation_Options"); };
    declareOptionFields(s, simulationFields, true);
    s.seal();

    ClassInfo& m = TSimMiscOptions::Class();
    r.addClass(m);
    m.setFactory([] { return std::make_unique<TSimMiscOptions>(); });
    m.hooks().objectName = [](const ClassInfo&) { return std::string("Sim_Misc_Options"); };
    declareOptionFields(m, miscFields, false);
    m.seal();

    // Both records are copied whole when option lines are tried on a class.
    RegisterApplicationOptionsClass(makeOptionsClass<TSimMiscOptions>(&SimMiscDefaults),
                                    TVmAppType::vmaMISC);
    RegisterApplicationOptionsClass(makeOptionsClass<TSimSimulationOptions>(&SimSimulationDefaults),
                                    TVmAppType::vmaSIM);
}

}  // namespace kx
