#include "objects/options/OptionsUCFaultSA.hpp"

#include <cmath>

#include "core/captions/FieldList.hpp"
#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"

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
    using U = TUCOptions;
    using D = TUCDefaults;
    constexpr auto R = &UCDefaults;
    ClassInfo& c = U::Class();
    r.addClass(c);
    FieldTable<U> t(c);
    t.optionClass();
    t.defaultAvail(FieldAvail::DefaultHeader);
    t.integer<R, &D::TimeStep, &U::setUCTimeStep>(1396, 0, "TimeStep").caption("Time Step");
    t.real<R, &D::LambdaTolerance, &U::setUCLambdaTolerance>(1406, 0, "UCLambdaTolerance")
        .caption("Lambda Tolerance ($$$/MWh");
    t.integer<R, &D::MaxItr, &U::setUCMaxItr>(1407, 0, "UCMaxItr").caption("Maximum UC Iterations");
    t.real<R, &D::DualityGapTol, &U::setUCDualityGapTol>(1408, 0, "UCDualityGapTol")
        .caption("UC Duality Gap Tolerance");
    t.yesNo<R, &D::StoreTPGenProfit>(1415, 0, "UCStoreTPGenProfit").caption("Store UC Gen Profit");
    t.yesNo<R, &D::StoreTPGenMW>(1416, 0, "UCStoreTPGenMW").caption("Store UC Gen ppp Output");
    t.install();
    descriptionOfFieldZeroEmpty(c);
    RegisterApplicationOptionsClass(makeOptionsClass<TUCOptions>(&UCDefaults), TVmAppType::vmaUC);
    c.seal();
}

void registerLimMon(Registry& r) {
    using L = TLimMonOptions;
    ClassInfo& c = L::Class();
    r.addClass(c);
    FieldTable<L> t(c);
    t.optionClass();
    t.yesNo(
         715, 0, "LMS_IgnoreRadial",
         [](const L&, int32_t) -> std::optional<double> { return L::getNoRadial() ? 1.0 : 0.0; },
         &fieldrow::setThrough<&L::setNoRadial, L>)
        .caption("Ignore Radial Elements")
        .defaultHeader();
    t.install();
    descriptionOfFieldZeroEmpty(c);
    RegisterApplicationOptionsClass(makeOptionsClass<TLimMonOptions>(&noRadial),
                                    TVmAppType::vmaLMS);
    c.seal();
}

// 3166: by the first letter (F flat, I IEC, S solved, U existing volts);
// anything else is ignored.
bool putProfile(TFaultOptions&, int32_t, const std::string& text, std::string&) {
    using P = TPreFaultProfileType;
    if (text.empty()) return true;
    P& v = FaultDefaults().PreFaultProfile;
    switch (text[0]) {
        case 'F':
            v = P::pfpFlatClassic;
            break;
        case 'I':
            v = P::pfpFlatIEC;
            break;
        case 'S':
            v = P::pfpSolved;
            break;
        case 'U':
            v = P::pfpUseExisting;
            break;
        default:
            break;
    }
    return true;
}

// Toggling steps solved, IEC, flat; existing volts stay.
void nextProfile(TFaultOptions&, int32_t) {
    using P = TPreFaultProfileType;
    P& v = FaultDefaults().PreFaultProfile;
    if (v == P::pfpSolved)
        v = P::pfpFlatIEC;
    else if (v == P::pfpFlatIEC)
        v = P::pfpFlatClassic;
    else if (v == P::pfpFlatClassic)
        v = P::pfpSolved;
}

// 3169: "+..." positive sequence, "A..." all zero sequence, "N..." normal.
bool putShunts(TFaultOptions&, int32_t, const std::string& text, std::string&) {
    if (text.empty()) return true;
    int16_t& v = FaultDefaults().SetShuntElements;
    if (text[0] == '+') v = 1;
    if (text[0] == 'A') v = 2;
    if (text[0] == 'N') v = 0;
    return true;
}

void registerFault(Registry& r) {
    using F = TFaultOptions;
    using D = TFaultDefaults;
    constexpr auto R = &FaultDefaults;
    ClassInfo& c = F::Class();
    r.addClass(c);
    FieldTable<F> t(c);
    t.optionClass();
    t.showRefusalsAlways(true);
    t.defaultAvail(FieldAvail::DefaultHeader);
    t.yesNo<R, &D::FaultCurDisplayAmps>(3165, 0, "FAFaultCurDisplayAmps")
        .caption("Display Fault Current in Amps?");
    t.keyword<R, &D::PreFaultProfile>(
         3166, 0, "FAPreFaultProfile",
         {"Solved PF", "IEC-909", "Flat Classic", "Use Existing Volts"})
        .caption("Pre-Fault Profile")
        .put(putProfile)
        .toggle(nullptr, nextProfile);
    t.yesNo<R, &D::SetTRRatio>(3167, 0, "FASetTRRatio").caption("XF Turns Rations Set to 1.0?");
    t.yesNo<R, &D::SetLineCharging>(3168, 0, "FASetLineCharging")
        .caption("Line Charging Set to 0?");
    t.keyword<R, &D::SetShuntElements>(3169, 0, "FASetShuntElements",
                                       {"Normal", "+ Seq 0", "All Seq 0"})
        .caption("Shunt Elements Treated as...")
        .put(putShunts);
    t.real<R, &D::IECVolt>(3170, 0, "FAIECVolt").caption("IEC Voltage");
    t.real<R, &D::IECPowerFactor>(3171, 0, "FAIECPowerFactor").caption("IEC Power Factor");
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
    std::string u = textutil::upperTrim(text);
    if (u == "SECONDS") return 0;
    if (u == "MINUTES") return 1;
    if (u == "HOURS") return 2;
    return 3;
}

std::string notADateTime(const std::string& text) {
    return text + " is not a recognized datetime format.";
}

using SA = TScheduledActionsOptions;
using SAD = TScheduledActionsDefaults;

template <TDateTime SAD::*M>
std::string dateText(const SA&, const FieldTextArgs&) {
    return DateTimeToMDYHMText(ScheduledActionsDefaults().*M);
}

// A text that is no date and time is refused, and the time set to 1/1/1.
template <TDateTime SAD::*M>
bool putDate(SA&, int32_t, const std::string& text, std::string& msg) {
    TDateTime v = 0;
    if (TryTextToDateTime(text, v)) {
        ScheduledActionsDefaults().*M = v;
        return true;
    }
    ScheduledActionsDefaults().*M = EncodeDate(1, 1, 1);
    msg = notADateTime(text);
    return false;
}

// The durations: shown in their unit with the caller's precision; a text
// that is no number is refused with the class's message (and the value
// kept).
template <double (*Shown)()>
std::string durationText(const SA&, const FieldTextArgs& a) {
    return textutil::trim(FormatRealPrecision(Shown(), a.digits, a.decimals));
}
template <double (*Shown)()>
std::optional<double> duration(const SA&, int32_t) {
    return Shown();
}
bool durationNumber(const std::string& text, double& v, std::string& msg) {
    if (textutil::tryParseReal(textutil::trim(text), v) && std::isfinite(v)) return true;
    msg = notADateTime(text);
    return false;
}
bool putResolution(SA&, int32_t, const std::string& text, std::string& msg) {
    double v = 0;
    if (!durationNumber(text, v, msg)) return false;
    SA::storeResolution(v, ScheduledActionsDefaults().ResolutionUnits);
    return true;
}
bool putAnimation(SA&, int32_t, const std::string& text, std::string& msg) {
    double v = 0;
    if (!durationNumber(text, v, msg)) return false;
    SA::storeAnimation(v, ScheduledActionsDefaults().AnimationUnits);
    return true;
}

// The units: a new unit keeps the duration as shown.
template <uint8_t SAD::*M>
std::string unitTextOf(const SA&, const FieldTextArgs&) {
    return unitText(ScheduledActionsDefaults().*M);
}
bool putResolutionUnits(SA&, int32_t, const std::string& text, std::string&) {
    SA::storeResolution(SA::getResolutionShown(), unitOfText(text));
    return true;
}
bool putAnimationUnits(SA&, int32_t, const std::string& text, std::string&) {
    SA::storeAnimation(SA::getAnimationShown(), unitOfText(text));
    return true;
}

void declareScheduledActionRows(FieldTable<SA>& t) {
    constexpr auto R = &ScheduledActionsDefaults;
    t.optionClass();
    t.captionTableTexts(true);
    t.custom(4561, 0, "SAStartTime", FieldRowKind::Text)
        .caption("Start Time")
        .format(dateText<&SAD::StartTime>)
        .put(putDate<&SAD::StartTime>);
    t.custom(4562, 0, "SAEndTime", FieldRowKind::Text)
        .caption("End Time")
        .format(dateText<&SAD::EndTime>)
        .put(putDate<&SAD::EndTime>);
    t.custom(4563, 0, "SAViewTime", FieldRowKind::Text)
        .caption("View Time")
        .format(dateText<&SAD::ViewTime>)
        .put(putDate<&SAD::ViewTime>);
    t.real(4564, 0, "SAResolution", duration<&SA::getResolutionShown>)
        .caption("Resolution")
        .format(durationText<&SA::getResolutionShown>)
        .put(putResolution);
    t.custom(4575, 0, "SAResolutionUnits", FieldRowKind::Text)
        .caption("Resolution Units")
        .format(unitTextOf<&SAD::ResolutionUnits>)
        .put(putResolutionUnits)
        .toggle(
            [](const SA&, int32_t, std::vector<std::string>& ch) {
                ch = {"Minutes", "Hours", "Days"};
            },
            [](SA&, int32_t) {
                uint8_t& u = ScheduledActionsDefaults().ResolutionUnits;
                u = u == 3 ? 1 : u == 1 ? 2 : 3;
            });
    t.real(4565, 0, "SAAnimation", duration<&SA::getAnimationShown>)
        .caption("Animation")
        .format(durationText<&SA::getAnimationShown>)
        .put(putAnimation);
    t.custom(4576, 0, "SAAnimationUnits", FieldRowKind::Text)
        .caption("Animation Units")
        .format(unitTextOf<&SAD::AnimationUnits>)
        .put(putAnimationUnits)
        .toggle(
            [](const SA&, int32_t, std::vector<std::string>& ch) {
                ch = {"Seconds", "Minutes"};
            },
            [](SA&, int32_t) {
                uint8_t& u = ScheduledActionsDefaults().AnimationUnits;
                u = u == 0 ? 1 : 0;
            });
    t.yesNo<R, &SAD::ApplyActions>(4566, 0, "SAApplyActions").caption("Apply Actions");
    t.yesNo<R, &SAD::UseNormal>(4567, 0, "SAUseNormal").caption("Use Normal");
    t.yesNo<R, &SAD::ApplyWindow>(4649, 0, "SAApplyWindow").caption("Apply over Window");
    t.yesNo<R, &SAD::IncludeNormallyOpen>(4651, 0, "IncludeNormallyOpen")
        .caption("Include Normall Open");
    t.yesNo<R, &SAD::IdentifyBreakers>(4676, 0, "SAIdentifyBreakers")
        .caption("Identify Breakers for Active schedules only");
    t.yesNo<R, &SAD::EvaluateManually>(4677, 0, "SAEvaluateManually")
        .caption("Evaluate schedules at View Time only when specified");
    t.yesNo<R, &SAD::DeleteAddedExtra>(4678, 0, "SADeleteAddedExtra")
        .caption("Delete Added and Extra");
}

void registerScheduledActions(Registry& r) {
    ClassInfo& c = SA::Class();
    r.addClass(c);
    c.hooks().objectName = [](const ClassInfo&) { return std::string("ScheduledActions_Options"); };
    FieldTable<SA> t(c);
    declareScheduledActionRows(t);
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
