#include "objects/OptionsUCFaultSA.hpp"

#include <cmath>

#include "core/FieldList.hpp"
#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TUCOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TLimMonOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TFaultOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TScheduledActionsOptions, TApplicationOptions)

TUCDefaults& UCDefaults() {
    static TUCDefaults r;
    return r;
}
const TUCDefaults& UCFactorySettings() {
    static const TUCDefaults f;
    return f;
}
TFaultDefaults& FaultDefaults() {
    static TFaultDefaults r;
    return r;
}
const TFaultDefaults& FaultFactorySettings() {
    static const TFaultDefaults f;
    return f;
}
TScheduledActionsDefaults& ScheduledActionsDefaults() {
    static TScheduledActionsDefaults r;
    return r;
}

namespace {

bool& noRadial() {
    static bool v = false;
    return v;
}

bool refuse(std::string& msg, const char* text) {
    msg = text;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------
// Unit commitment

void TUCOptions::resetCaseSpecificOptions() {
    UCDefaults() = UCFactorySettings();
}

bool TUCOptions::setUCTimeStep(int32_t v, std::string& errMsg) {
    if (v < 1) return refuse(errMsg, "Timestep must be great than zero");
    UCDefaults().TimeStep = v;
    return true;
}

bool TUCOptions::setUCLambdaTolerance(double v, std::string& errMsg) {
    if (!(v > 0)) return refuse(errMsg, "Lambda tolerance must be great than zero");
    UCDefaults().LambdaTolerance = static_cast<float>(v);
    return true;
}

bool TUCOptions::setUCMaxItr(int32_t v, std::string& errMsg) {
    if (v < 1) return refuse(errMsg, "Maximum iterations must be great than zero");
    UCDefaults().MaxItr = v;
    return true;
}

bool TUCOptions::setUCDualityGapTol(double v, std::string& errMsg) {
    if (!(v > 0)) return refuse(errMsg, "Duality gap tolerance must be great than zero");
    UCDefaults().DualityGapTol = static_cast<float>(v);
    return true;
}

// ---------------------------------------------------------------------
// Limit monitoring

bool TLimMonOptions::getNoRadial() {
    return noRadial();
}

bool TLimMonOptions::setNoRadial(bool v) {
    noRadial() = v;
    return true;
}

// ---------------------------------------------------------------------
// Scheduled actions

void TScheduledActionsOptions::resetCaseSpecificOptions() {
    TScheduledActionsDefaults& d = ScheduledActionsDefaults();
    const TDateTime today = std::floor(Now());
    d = TScheduledActionsDefaults{};
    d.StartTime = today;
    d.EndTime = today + 7;
    d.ViewTime = today;
}

double TScheduledActionsOptions::getResolutionShown() {
    const TScheduledActionsDefaults& d = ScheduledActionsDefaults();
    switch (d.ResolutionUnits) {
        case 1:
            return d.ResolutionDays * 1440.0;
        case 2:
            return d.ResolutionDays * 24.0;
        default:
            return d.ResolutionDays;
    }
}

void TScheduledActionsOptions::storeResolution(double shown, uint8_t unit) {
    TScheduledActionsDefaults& d = ScheduledActionsDefaults();
    switch (unit) {
        case 1:
            d.ResolutionDays = shown / 1440.0;
            d.ResolutionUnits = 1;
            break;
        case 2:
            d.ResolutionDays = shown / 24.0;
            d.ResolutionUnits = 2;
            break;
        default:
            // The resolution never has the unit Seconds.
            d.ResolutionDays = shown;
            d.ResolutionUnits = 3;
            break;
    }
}

double TScheduledActionsOptions::getAnimationShown() {
    const TScheduledActionsDefaults& d = ScheduledActionsDefaults();
    switch (d.AnimationUnits) {
        case 0:
            return d.AnimationMs / 1000.0;
        case 1:
            return d.AnimationMs / 60000.0;
        default:
            return d.AnimationMs;
    }
}

void TScheduledActionsOptions::storeAnimation(double shown, uint8_t unit) {
    TScheduledActionsDefaults& d = ScheduledActionsDefaults();
    const double factor = unit == 1 ? 60000.0 : 1000.0;
    const double ms = std::round(shown * factor);
    d.AnimationMs = ms > 2147483647.0    ? 2147483647
                    : ms < -2147483648.0 ? -2147483647 - 1
                                         : static_cast<int32_t>(ms);
    d.AnimationUnits = unit == 1 ? 1 : 0;
}

// ---------------------------------------------------------------------
// Registration

namespace {

void descriptionOfFieldZeroEmpty(ClassInfo& c) {
    c.hooks().sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (field == 0) return std::string();
        return TVmObject::Class().hook(&ClassHooks::sgGetFieldDescription)(self, field, loc);
    };
}

void registerUC(Registry& r) {
    ClassInfo& c = TUCOptions::Class();
    r.addClass(c);
    using TT = TSGFieldTypeType;
    declareOptionField(1396, "TimeStep", "Time Step", TT::SGFieldTypeInteger);
    declareOptionField(1406, "UCLambdaTolerance", "Lambda Tolerance ($$$/MWh",
                       TT::SGFieldTypeSingle);
    declareOptionField(1407, "UCMaxItr", "Maximum UC Iterations", TT::SGFieldTypeInteger);
    declareOptionField(1408, "UCDualityGapTol", "UC Duality Gap Tolerance", TT::SGFieldTypeSingle);
    declareOptionField(1415, "UCStoreTPGenProfit", "Store UC Gen Profit", TT::SGFieldTypeString);
    declareOptionField(1416, "UCStoreTPGenMW", "Store UC Gen ppp Output", TT::SGFieldTypeString);
    TOptionFieldTable t(c);
    optInt(t, 1396, 0, -1, TUCOptions::getUCTimeStep, TUCOptions::setUCTimeStep).defaultHeader();
    optReal(
        t, 1406, 0, [] { return static_cast<double>(TUCOptions::getUCLambdaTolerance()); },
        TUCOptions::setUCLambdaTolerance)
        .defaultHeader();
    optInt(t, 1407, 0, -1, TUCOptions::getUCMaxItr, TUCOptions::setUCMaxItr).defaultHeader();
    optReal(
        t, 1408, 0, [] { return static_cast<double>(TUCOptions::getUCDualityGapTol()); },
        TUCOptions::setUCDualityGapTol)
        .defaultHeader();
    optBool(t, 1415, 0, TUCOptions::getUCStoreTPGenProfit, [](bool v) {
        TUCOptions::setUCStoreTPGenProfit(v);
    }).defaultHeader();
    optBool(t, 1416, 0, TUCOptions::getUCStoreTPGenMW, [](bool v) {
        TUCOptions::setUCStoreTPGenMW(v);
    }).defaultHeader();
    t.install();
    descriptionOfFieldZeroEmpty(c);
    RegisterApplicationOptionsClass(makeOptionsClass<TUCOptions>(&UCDefaults), TVmAppType::vmaUC);
    c.seal();
}

void registerLimMon(Registry& r) {
    ClassInfo& c = TLimMonOptions::Class();
    r.addClass(c);
    declareOptionField(715, "LMS_IgnoreRadial", "Ignore Radial Elements",
                       TSGFieldTypeType::SGFieldTypeString);
    TOptionFieldTable t(c);
    optBool(t, 715, 0, TLimMonOptions::getNoRadial, [](bool v) {
        TLimMonOptions::setNoRadial(v);
    }).defaultHeader();
    t.install();
    descriptionOfFieldZeroEmpty(c);
    RegisterApplicationOptionsClass(makeOptionsClass<TLimMonOptions>(&noRadial),
                                    TVmAppType::vmaLMS);
    c.seal();
}

const std::vector<std::string>& profileTexts() {
    static const std::vector<std::string> t = {"Solved PF", "IEC-909", "Flat Classic",
                                               "Use Existing Volts"};
    return t;
}

const std::vector<std::string>& shuntTexts() {
    static const std::vector<std::string> t = {"Normal", "+ Seq 0", "All Seq 0"};
    return t;
}

void registerFault(Registry& r) {
    ClassInfo& c = TFaultOptions::Class();
    r.addClass(c);
    using TT = TSGFieldTypeType;
    declareOptionField(3165, "FAFaultCurDisplayAmps", "Display Fault Current in Amps?",
                       TT::SGFieldTypeString);
    declareOptionField(3166, "FAPreFaultProfile", "Pre-Fault Profile", TT::SGFieldTypeString);
    declareOptionField(3167, "FASetTRRatio", "XF Turns Rations Set to 1.0?", TT::SGFieldTypeString);
    declareOptionField(3168, "FASetLineCharging", "Line Charging Set to 0?", TT::SGFieldTypeString);
    declareOptionField(3169, "FASetShuntElements", "Shunt Elements Treated as...",
                       TT::SGFieldTypeString);
    declareOptionField(3170, "FAIECVolt", "IEC Voltage", TT::SGFieldTypeSingle);
    declareOptionField(3171, "FAIECPowerFactor", "IEC Power Factor", TT::SGFieldTypeSingle);
    TOptionFieldTable t(c);
    t.showRefusalsAlways(true);
    optBool(t, 3165, 0, TFaultOptions::getFaultCurDisplayAmps, [](bool v) {
        TFaultOptions::setFaultCurDisplayAmps(v);
    }).defaultHeader();
    {
        TOptionEntry& e = t.add(3166, 0).defaultHeader();
        e.get = [](int32_t, int32_t) -> std::string {
            auto v = static_cast<std::size_t>(FaultDefaults().PreFaultProfile);
            return v < profileTexts().size() ? profileTexts()[v] : std::string();
        };
        e.put = [](const std::string& text, std::string&) {
            using P = TPreFaultProfileType;
            if (text.empty()) return true;
            switch (text[0]) {
                case 'F':
                    FaultDefaults().PreFaultProfile = P::pfpFlatClassic;
                    break;
                case 'I':
                    FaultDefaults().PreFaultProfile = P::pfpFlatIEC;
                    break;
                case 'S':
                    FaultDefaults().PreFaultProfile = P::pfpSolved;
                    break;
                case 'U':
                    FaultDefaults().PreFaultProfile = P::pfpUseExisting;
                    break;
                default:
                    break;
            }
            return true;
        };
        e.toggled([](std::vector<std::string>& ch) { ch = profileTexts(); },
                  [] {
                      using P = TPreFaultProfileType;
                      P& v = FaultDefaults().PreFaultProfile;
                      if (v == P::pfpSolved)
                          v = P::pfpFlatIEC;
                      else if (v == P::pfpFlatIEC)
                          v = P::pfpFlatClassic;
                      else if (v == P::pfpFlatClassic)
                          v = P::pfpSolved;
                  });
    }
    optBool(t, 3167, 0, TFaultOptions::getSetTRRatio, [](bool v) {
        TFaultOptions::setSetTRRatio(v);
    }).defaultHeader();
    optBool(t, 3168, 0, TFaultOptions::getSetLineCharging, [](bool v) {
        TFaultOptions::setSetLineCharging(v);
    }).defaultHeader();
    {
        TOptionEntry& e = t.add(3169, 0).defaultHeader();
        e.get = [](int32_t, int32_t) -> std::string {
            int16_t v = FaultDefaults().SetShuntElements;
            return v >= 0 && v < 3 ? shuntTexts()[static_cast<std::size_t>(v)] : std::string();
        };
        e.put = [](const std::string& text, std::string&) {
            if (text.empty()) return true;
            if (text[0] == '+') FaultDefaults().SetShuntElements = 1;
            if (text[0] == 'A') FaultDefaults().SetShuntElements = 2;
            if (text[0] == 'N') FaultDefaults().SetShuntElements = 0;
            return true;
        };
        e.toggled([](std::vector<std::string>& ch) { ch = shuntTexts(); },
                  [] {
                      int16_t& v = FaultDefaults().SetShuntElements;
                      v = static_cast<int16_t>((v + 1) % 3);
                  });
    }
    optReal(
        t, 3170, 0, [] { return static_cast<double>(FaultDefaults().IECVolt); },
        always([](double v) { FaultDefaults().IECVolt = static_cast<float>(v); }))
        .defaultHeader();
    optReal(
        t, 3171, 0, [] { return static_cast<double>(FaultDefaults().IECPowerFactor); },
        always([](double v) { FaultDefaults().IECPowerFactor = static_cast<float>(v); }))
        .defaultHeader();
    t.install();
    descriptionOfFieldZeroEmpty(c);
    RegisterApplicationOptionsClass(makeOptionsClass<TFaultOptions>(&FaultDefaults),
                                    TVmAppType::vmaFault);
    c.seal();
}

const std::vector<std::string>& unitTexts() {
    static const std::vector<std::string> t = {"Seconds", "Minutes", "Hours", "Days"};
    return t;
}

std::string unitText(uint8_t u) {
    return u < unitTexts().size() ? unitTexts()[u] : std::string();
}

uint8_t unitOfText(const std::string& text) {
    std::string u = upTrim(text);
    if (u == "SECONDS") return 0;
    if (u == "MINUTES") return 1;
    if (u == "HOURS") return 2;
    return 3;
}

std::string notADateTime(const std::string& text) {
    return text + " is not a recognized datetime format.";
}

void registerScheduledActions(Registry& r) {
    using SA = TScheduledActionsOptions;
    ClassInfo& c = SA::Class();
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("ScheduledActions_Options"); };
    using TT = TSGFieldTypeType;
    const TT S = TT::SGFieldTypeString, R = TT::SGFieldTypeSingle;
    declareOptionField(4561, "SAStartTime", "Start Time", S);
    declareOptionField(4562, "SAEndTime", "End Time", S);
    declareOptionField(4563, "SAViewTime", "View Time", S);
    declareOptionField(4564, "SAResolution", "Resolution", R);
    declareOptionField(4575, "SAResolutionUnits", "Resolution Units", S);
    declareOptionField(4565, "SAAnimation", "Animation", R);
    declareOptionField(4576, "SAAnimationUnits", "Animation Units", S);
    declareOptionField(4566, "SAApplyActions", "Apply Actions", S);
    declareOptionField(4567, "SAUseNormal", "Use Normal", S);
    declareOptionField(4649, "SAApplyWindow", "Apply over Window", S);
    declareOptionField(4651, "IncludeNormallyOpen", "Include Normall Open", S);
    declareOptionField(4676, "SAIdentifyBreakers", "Identify Breakers for Active schedules only",
                       S);
    declareOptionField(4677, "SAEvaluateManually",
                       "Evaluate schedules at View Time only when specified", S);
    declareOptionField(4678, "SADeleteAddedExtra", "Delete Added and Extra", S);

    TOptionFieldTable t(c);
    t.captionTableTexts(true);
    for (auto [field, member] : {std::pair<uint16_t, TDateTime TScheduledActionsDefaults::*>{
                                     4561, &TScheduledActionsDefaults::StartTime},
                                 {4562, &TScheduledActionsDefaults::EndTime},
                                 {4563, &TScheduledActionsDefaults::ViewTime}}) {
        auto m = member;
        TOptionEntry& e = t.add(field, 0);
        e.get = [m](int32_t, int32_t) {
            return DateTimeToMDYHMText(ScheduledActionsDefaults().*m);
        };
        e.put = [m](const std::string& text, std::string& msg) {
            TDateTime v = 0;
            if (TryTextToDateTime(text, v)) {
                ScheduledActionsDefaults().*m = v;
                return true;
            }
            ScheduledActionsDefaults().*m = EncodeDate(1, 1, 1);
            msg = notADateTime(text);
            return false;
        };
    }
    // The durations: a text that is no number is refused with the class's
    // message (and the value kept).
    auto number = [](const std::string& text, double& v) {
        return textutil::tryParseReal(textutil::trim(text), v) && std::isfinite(v);
    };
    {
        TOptionEntry& e = t.add(4564, 0);
        e.get = [](int32_t digits, int32_t decimals) {
            return textutil::trim(FormatRealPrecision(SA::getResolutionShown(), digits, decimals));
        };
        e.put = [number](const std::string& text, std::string& msg) {
            double v = 0;
            if (!number(text, v)) {
                msg = notADateTime(text);
                return false;
            }
            SA::storeResolution(v, ScheduledActionsDefaults().ResolutionUnits);
            return true;
        };
        e.value = [] { return SA::getResolutionShown(); };
    }
    {
        TOptionEntry& e = t.add(4565, 0);
        e.get = [](int32_t digits, int32_t decimals) {
            return textutil::trim(FormatRealPrecision(SA::getAnimationShown(), digits, decimals));
        };
        e.put = [number](const std::string& text, std::string& msg) {
            double v = 0;
            if (!number(text, v)) {
                msg = notADateTime(text);
                return false;
            }
            SA::storeAnimation(v, ScheduledActionsDefaults().AnimationUnits);
            return true;
        };
        e.value = [] { return SA::getAnimationShown(); };
    }
    {
        TOptionEntry& e = t.add(4575, 0);
        e.get = [](int32_t, int32_t) {
            return unitText(ScheduledActionsDefaults().ResolutionUnits);
        };
        e.put = [](const std::string& text, std::string&) {
            SA::storeResolution(SA::getResolutionShown(), unitOfText(text));
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Minutes", "Hours", "Days"};
            },
            [] {
                uint8_t& u = ScheduledActionsDefaults().ResolutionUnits;
                u = u == 3 ? 1 : u == 1 ? 2 : 3;
            });
    }
    {
        TOptionEntry& e = t.add(4576, 0);
        e.get = [](int32_t, int32_t) {
            return unitText(ScheduledActionsDefaults().AnimationUnits);
        };
        e.put = [](const std::string& text, std::string&) {
            SA::storeAnimation(SA::getAnimationShown(), unitOfText(text));
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Seconds", "Minutes"};
            },
            [] {
                uint8_t& u = ScheduledActionsDefaults().AnimationUnits;
                u = u == 0 ? 1 : 0;
            });
    }
    for (auto [field, member] : {std::pair<uint16_t, bool TScheduledActionsDefaults::*>{
                                     4566, &TScheduledActionsDefaults::ApplyActions},
                                 {4567, &TScheduledActionsDefaults::UseNormal},
                                 {4649, &TScheduledActionsDefaults::ApplyWindow},
                                 {4651, &TScheduledActionsDefaults::IncludeNormallyOpen},
                                 {4676, &TScheduledActionsDefaults::IdentifyBreakers},
                                 {4677, &TScheduledActionsDefaults::EvaluateManually},
                                 {4678, &TScheduledActionsDefaults::DeleteAddedExtra}}) {
        auto m = member;
        optBool(
            t, field, 0, [m] { return ScheduledActionsDefaults().*m; },
            [m](bool v) { ScheduledActionsDefaults().*m = v; });
    }
    t.install();
    descriptionOfFieldZeroEmpty(c);
    // A record's units are applied before its values.
    c.hooks().priorityFields = [](const ClassInfo& self, TSGFieldList& list, TAuxDataKeyTypes k) {
        self.parent()->PriorityFields(list, k);
        list.addfield(4575, 0);
        list.addfield(4576, 0);
    };
    RegisterApplicationOptionsClass(makeOptionsClass<SA>(&ScheduledActionsDefaults),
                                    TVmAppType::vmaSA);
    c.seal();
}

}  // namespace

void registerUCFaultSAOptions(Registry& r) {
    if (TUCOptions::Class().sealed()) return;
    registerUC(r);
    registerLimMon(r);
    registerFault(r);
    registerScheduledActions(r);
    TScheduledActionsOptions::resetCaseSpecificOptions();
}

}  // namespace kx
