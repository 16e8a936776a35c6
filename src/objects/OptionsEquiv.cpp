#include "objects/OptionsEquiv.hpp"

#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TEquivOptions, TApplicationOptions)

TEquivDefaults& EquivDefaults() {
    static TEquivDefaults r;
    return r;
}

const TEquivDefaults& EquivFactorySettings() {
    static const TEquivDefaults f;
    return f;
}

void TEquivOptions::initFieldsFromFactory() {
    EquivDefaults() = EquivFactorySettings();
}

namespace {

bool refuse(std::string& msg, const char* text) {
    msg = text;
    return false;
}

bool identifier(const std::string& v, std::string& msg, TOptionText& slot) {
    std::string two = v.substr(0, 2);
    if (textutil::trim(two).empty())
        return refuse(msg,
                      "Only first two characters are significant; at least one of these "
                      "characters must be non-blank.");
    slot = two;
    msg.clear();
    return true;
}

}  // namespace

bool TEquivOptions::setRetainGenMW(double v, std::string& msg) {
    if (!(v >= 0)) return refuse(msg, "Retain Gen MW must be larger or equal to zero.");
    EquivDefaults().RetainGenMW = static_cast<float>(v);
    msg.clear();
    return true;
}

bool TEquivOptions::setLineThreshold(double v, std::string& msg) {
    if (!(v > 0))
        return refuse(msg, "Maximum equivalence line impedance must be larger than zero.");
    EquivDefaults().LineThreshold = static_cast<float>(v);
    msg.clear();
    return true;
}

bool TEquivOptions::setGenMinPUH(double v, std::string& msg) {
    if (!(v >= 0)) return refuse(msg, "Minimum generator per unit H must be >= zero.");
    EquivDefaults().GenMinPUH = static_cast<float>(v);
    msg.clear();
    return true;
}

bool TEquivOptions::setEquivLineID(const std::string& v, std::string& msg) {
    return identifier(v, msg, EquivDefaults().EquivLineID);
}

bool TEquivOptions::setEquivGenID(const std::string& v, std::string& msg) {
    return identifier(v, msg, EquivDefaults().EquivGenID);
}

void registerEquivOptions(Registry& r) {
    ClassInfo& c = TEquivOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    const TT S = TT::SGFieldTypeString, R = TT::SGFieldTypeSingle;
    declareOptionField(853, "EquivRetainGen", "Retain Gen MW", R);
    declareOptionField(854, "DeleteAllExtGen", "Delete All External Gen", S);
    declareOptionField(855, "EquivConvertShuntsToLoad", "Convert Shunts To Load", S);
    declareOptionField(856, "EquivRetainRemotelyRegulatedBuses", "Retain Remotely Regulated Buses",
                       S);
    declareOptionField(857, "EquivMaxLineImpedance", "Max Line Impedance", R);
    declareOptionField(1062, "EquivRetainOther", "Retain Other", S);
    declareOptionField(715, "LMS_IgnoreRadial", "Ignore Radial Elements", S);
    declareOptionField(1123, "EquivLineID", "Equivalent Line ID", S);
    declareOptionField(1374, "DeleteEmptyBusGroups", "Delete Empty Bus Groups", S);
    declareOptionField(2772, "AdjustAreaUnspecifiedInterchange",
                       "Adjust Area Unspecified Interchange", S);
    declareOptionField(3373, "EquivCreateDynamicEqv", "Create Dynamic Equivalents", S);
    declareOptionField(3374, "EquivGenID", "Equivalent Gen ID", S);
    declareOptionField(3375, "EquivGenMinPUH", "Equivalent Gen Min per unit H", R);

    TOptionFieldTable t(c);
    t.showRefusalsAlways(true);
    auto boolOpt = [&](uint16_t f, int32_t loc, bool TEquivDefaults::*m) -> TOptionEntry& {
        return optBool(
                   t, f, loc, [m] { return EquivDefaults().*m; },
                   [m](bool v) { EquivDefaults().*m = v; })
            .defaultHeader();
    };
    auto realOpt = [&](uint16_t f, float TEquivDefaults::*m,
                       bool (*set)(double, std::string&)) -> TOptionEntry& {
        return optReal(
                   t, f, 0, [m] { return static_cast<double>(EquivDefaults().*m); }, set)
            .defaultHeader();
    };
    boolOpt(715, 0, &TEquivDefaults::RemoveRadialSystems).fixedCaption("Remove Radial Systems");
    realOpt(853, &TEquivDefaults::RetainGenMW, TEquivOptions::setRetainGenMW);
    boolOpt(854, 0, &TEquivDefaults::DeleteAllExtGen);
    boolOpt(855, 0, &TEquivDefaults::ConvertShunts);
    boolOpt(856, 0, &TEquivDefaults::RetainRemotelyRegulatedBuses);
    realOpt(857, &TEquivDefaults::LineThreshold, TEquivOptions::setLineThreshold);
    boolOpt(1062, 0, &TEquivDefaults::RetainTransformerTerminals)
        .fixedCaption("Retain Transformer Terminals");
    boolOpt(1062, 1, &TEquivDefaults::RetainZeroImpedanceTies)
        .fixedCaption("Retain Zero Impedance Ties");
    boolOpt(1062, 2, &TEquivDefaults::RetainAreaTieLines).fixedCaption("Retain Area Ties Lines");
    boolOpt(1062, 3, &TEquivDefaults::RetainZoneTieLines).fixedCaption("Retain Zone Ties Lines");
    t.setMaxLoc(1062, 3);
    t.acceptOtherLocations(1062);
    optText(t, 1123, 0, TEquivOptions::getEquivLineID, TEquivOptions::setEquivLineID)
        .defaultHeader();
    boolOpt(1374, 0, &TEquivDefaults::DeleteEmptyBGs);
    boolOpt(2772, 0, &TEquivDefaults::AdjustAreaUnspecifiedInterchange);
    // Answered and entered, never offered in the chooser.
    boolOpt(3373, 0, &TEquivDefaults::CreateDynamicEqv).hidden();
    optText(t, 3374, 0, TEquivOptions::getEquivGenID, TEquivOptions::setEquivGenID)
        .noToggle()
        .hidden();
    realOpt(3375, &TEquivDefaults::GenMinPUH, TEquivOptions::setGenMinPUH).hidden();
    t.install();
    c.hooks().sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (field == 0) return std::string();
        return TVmObject::Class().hook(&ClassHooks::sgGetFieldDescription)(self, field, loc);
    };
    TEquivOptions::initFieldsFromFactory();
    RegisterApplicationOptionsClass(makeOptionsClass<TEquivOptions>(&EquivDefaults),
                                    TVmAppType::vmaEquiv);
    c.seal();
}

}  // namespace kx
