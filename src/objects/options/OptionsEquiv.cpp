#include "objects/options/OptionsEquiv.hpp"

#include "core/text/TextUtil.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"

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
    FieldTable<TEquivOptions> t(c);
    t.optionClass();
    t.showRefusalsAlways(true);
    t.defaultAvail(FieldAvail::DefaultHeader);
    constexpr auto R = &EquivDefaults;
    using D = TEquivDefaults;
    using O = TEquivOptions;
    t.yesNo<R, &D::RemoveRadialSystems>(715, 0, "LMS_IgnoreRadial")
        .caption("Ignore Radial Elements")
        .fixedCaption("Remove Radial Systems");
    t.real<R, &D::RetainGenMW, &O::setRetainGenMW>(853, 0, "EquivRetainGen")
        .caption("Retain Gen MW");
    t.yesNo<R, &D::DeleteAllExtGen>(854, 0, "DeleteAllExtGen").caption("Delete All External Gen");
    t.yesNo<R, &D::ConvertShunts>(855, 0, "EquivConvertShuntsToLoad")
        .caption("Convert Shunts To Load");
    t.yesNo<R, &D::RetainRemotelyRegulatedBuses>(856, 0, "EquivRetainRemotelyRegulatedBuses")
        .caption("Retain Remotely Regulated Buses");
    t.real<R, &D::LineThreshold, &O::setLineThreshold>(857, 0, "EquivMaxLineImpedance")
        .caption("Max Line Impedance");
    t.yesNo<R, &D::RetainTransformerTerminals>(1062, 0, "EquivRetainOther")
        .caption("Retain Other")
        .fixedCaption("Retain Transformer Terminals");
    t.yesNo<R, &D::RetainZeroImpedanceTies>(1062, 1, nullptr)
        .fixedCaption("Retain Zero Impedance Ties");
    t.yesNo<R, &D::RetainAreaTieLines>(1062, 2, nullptr).fixedCaption("Retain Area Ties Lines");
    t.yesNo<R, &D::RetainZoneTieLines>(1062, 3, nullptr).fixedCaption("Retain Zone Ties Lines");
    t.maxLoc(1062, 3);
    t.acceptOtherLocations(1062);
    t.text<R, &D::EquivLineID, &O::setEquivLineID>(1123, 0, "EquivLineID")
        .caption("Equivalent Line ID");
    t.yesNo<R, &D::DeleteEmptyBGs>(1374, 0, "DeleteEmptyBusGroups")
        .caption("Delete Empty Bus Groups");
    t.yesNo<R, &D::AdjustAreaUnspecifiedInterchange>(2772, 0, "AdjustAreaUnspecifiedInterchange")
        .caption("Adjust Area Unspecified Interchange");
    // Answered and entered, never offered in the chooser.
    t.yesNo<R, &D::CreateDynamicEqv>(3373, 0, "EquivCreateDynamicEqv")
        .caption("Create Dynamic Equivalents")
        .hidden();
    t.text<R, &D::EquivGenID, &O::setEquivGenID>(3374, 0, "EquivGenID")
        .caption("Equivalent Gen ID")
        .hidden();
    t.real<R, &D::GenMinPUH, &O::setGenMinPUH>(3375, 0, "EquivGenMinPUH")
        .caption("Equivalent Gen Min per unit H")
        .hidden();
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
