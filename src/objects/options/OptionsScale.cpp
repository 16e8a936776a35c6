#include "objects/options/OptionsScale.hpp"

#include "core/text/TextUtil.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TScaleOptions, TApplicationOptions)

TScaleDefaults& ScaleDefaults() {
    static TScaleDefaults r;
    return r;
}

const TScaleDefaults& ScaleFactorySettings() {
    static const TScaleDefaults f = [] {
        TScaleDefaults d;
        d.VaryLoadConstantPF = true;
        d.EnforceGenMWLimits = true;
        d.IncludeOutOfServiceLoads = true;
        return d;
    }();
    return f;
}

void TScaleOptions::resetCaseSpecificOptions() {}

void TScaleOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    ScaleDefaults() = ScaleFactorySettings();
}

const char* econMeritOrderText(TIGEconMeritOrderType t) {
    switch (t) {
        case TIGEconMeritOrderType::igemotNo:
            return "NO";
        case TIGEconMeritOrderType::igemotYes:
            return "YES";
        case TIGEconMeritOrderType::igemotMeritClose:
            return "MERITCLOSE";
    }
    return "";
}

namespace {

void declareScaleRows(FieldTable<TScaleOptions>& t) {
    t.optionClass();
    t.defaultAvail(FieldAvail::DefaultHeader);
    constexpr auto R = &ScaleDefaults;
    using D = TScaleDefaults;
    t.yesNo<R, &D::VaryLoadConstantPF>(832, 0, "VaryLoadConstantPF")
        .caption("Vary Load Constant PF");
    t.yesNo<R, &D::EnforceGenMWLimits>(596, 0, "EnforceGenMWLimits").caption("Enforce Gen ppp");
    t.yesNo<R, &D::EnforceACE>(53, 0, "BGAGC").caption("AGC Status");
    t.yesNo<R, &D::IncludeOutOfServiceLoads>(1261, 0, "IncludeOutOfServiceLoads")
        .caption("Include Out-of-service Loads");
    t.yesNo<R, &D::OnlyAGCableGeneration>(101, 0, "GenAGCAble").caption("AGC");
    t.yesNo<R, &D::InjectionGroupUseAGCFlagForScaleOnly>(101, 1, nullptr)
        .fixedCaption("Use AGC Flag for Scale Only")
        .description(
            "Ignore AGC flag to calculate participation but use AGC flag to scale individual "
            "loads or generators");
    t.yesNo<R, &D::MeritOrder>(1393, 0, "UseMeritOrder").caption("Use Merit Order");
    t.keyword<R, &D::EconomicMeritOrder>(1393, 1, nullptr, {"NO", "YES", "MERITCLOSE"})
        .fixedCaption("Use Economic Merit Order");
    t.keyword<R, &D::InjectionGroupScaleStartingPoint>(1792, 0, "ScaleStartingPoint",
                                                       {"Present", "Zero"})
        .caption("Scale Starting Point")
        .put([](TScaleOptions&, int32_t, const std::string& text, std::string&) {
            if (text.empty()) return true;
            char ch = text[0];
            if (ch == '0' || ch == 'P' || ch == 'p')
                ScaleDefaults().InjectionGroupScaleStartingPoint = 0;
            if (ch == '1' || ch == 'Z' || ch == 'z')
                ScaleDefaults().InjectionGroupScaleStartingPoint = 1;
            return true;
        });
    t.yesNo<R, &D::InjectionGroupLoadModeledMW>(1793, 0, "ScaleUseModeledMW")
        .caption("Scale Modeled MW?");
}

}  // namespace

void registerScaleOptions(Registry& r) {
    ClassInfo& c = TScaleOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    FieldTable<TScaleOptions> t(c);
    declareScaleRows(t);
    t.acceptOtherLocations(101);
    t.acceptOtherLocations(1393);
    t.install();
    // The two-location fields: no column header above location 1, and
    // toggling is allowed at every location (with no choices and no step
    // above location 1).
    for (uint16_t field : {101, 1393}) {
        FieldDecl& d = c.declareField(field);
        d.header = [header = d.header](const ClassInfo& self, int32_t loc,
                                       TVmGenericDataModel* dm) {
            return loc > 1 ? std::string() : header(self, loc, dm);
        };
        d.toggleAllow = [](const TVmObject&, int32_t) { return true; };
        d.toggleChoices = [choices = d.toggleChoices](const TVmObject& obj, int32_t loc,
                                                      std::vector<std::string>& list) {
            list.clear();
            if (loc <= 1) choices(obj, loc, list);
        };
        d.toggleToNext = [next = d.toggleToNext](TVmObject& obj, int32_t loc) {
            if (loc <= 1) next(obj, loc);
        };
    }
    c.hooks().sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (field == 0) return std::string();
        return TVmObject::Class().hook(&ClassHooks::sgGetFieldDescription)(self, field, loc);
    };
    RegisterApplicationOptionsClass(makeOptionsClass<TScaleOptions>(&ScaleDefaults),
                                    TVmAppType::vmaScale);
    c.seal();
}

}  // namespace kx
