#include "objects/OptionsScale.hpp"

#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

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

void registerScaleOptions(Registry& r) {
    ClassInfo& c = TScaleOptions::Class();
    if (c.sealed()) return;
    r.addClass(c);
    using TT = TSGFieldTypeType;
    declareOptionField(832, "VaryLoadConstantPF", "Vary Load Constant PF", TT::SGFieldTypeString);
    declareOptionField(596, "EnforceGenMWLimits", "Enforce Gen ppp", TT::SGFieldTypeString);
    declareOptionField(53, "BGAGC", "AGC Status", TT::SGFieldTypeString);
    declareOptionField(1261, "IncludeOutOfServiceLoads", "Include Out-of-service Loads",
                       TT::SGFieldTypeString);
    declareOptionField(101, "GenAGCAble", "AGC", TT::SGFieldTypeString);
    declareOptionField(1393, "UseMeritOrder", "Use Merit Order", TT::SGFieldTypeString);
    declareOptionField(1792, "ScaleStartingPoint", "Scale Starting Point", TT::SGFieldTypeString);
    declareOptionField(1793, "ScaleUseModeledMW", "Scale Modeled MW?", TT::SGFieldTypeString);

    TOptionFieldTable t(c);
    auto boolOpt = [&](uint16_t f, int32_t loc, bool TScaleDefaults::*m) -> TOptionEntry& {
        return optBool(
                   t, f, loc, [m] { return ScaleDefaults().*m; },
                   [m](bool v) { ScaleDefaults().*m = v; })
            .defaultHeader();
    };
    boolOpt(832, 0, &TScaleDefaults::VaryLoadConstantPF);
    boolOpt(596, 0, &TScaleDefaults::EnforceGenMWLimits);
    boolOpt(53, 0, &TScaleDefaults::EnforceACE);
    boolOpt(1261, 0, &TScaleDefaults::IncludeOutOfServiceLoads);
    boolOpt(101, 0, &TScaleDefaults::OnlyAGCableGeneration);
    boolOpt(101, 1, &TScaleDefaults::InjectionGroupUseAGCFlagForScaleOnly)
        .fixedCaption("Use AGC Flag for Scale Only")
        .description =
        "Ignore AGC flag to calculate participation but use AGC flag to scale individual loads "
        "or generators";
    boolOpt(1393, 0, &TScaleDefaults::MeritOrder);
    boolOpt(1793, 0, &TScaleDefaults::InjectionGroupLoadModeledMW);
    {
        TOptionEntry& e = t.add(1393, 1).fixedCaption("Use Economic Merit Order");
        e.get = [](int32_t, int32_t) {
            return std::string(econMeritOrderText(ScaleDefaults().EconomicMeritOrder));
        };
        e.put = [](const std::string& text, std::string&) {
            int i = keywordIndex(upTrim(text), {"NO", "YES", "MERITCLOSE"});
            if (i >= 0) ScaleDefaults().EconomicMeritOrder = static_cast<TIGEconMeritOrderType>(i);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"NO", "YES", "MERITCLOSE"};
            },
            [] {
                auto& v = ScaleDefaults().EconomicMeritOrder;
                v = static_cast<TIGEconMeritOrderType>((static_cast<int>(v) + 1) % 3);
            });
    }
    {
        TOptionEntry& e = t.add(1792, 0).defaultHeader();
        e.get = [](int32_t, int32_t) {
            return std::string(ScaleDefaults().InjectionGroupScaleStartingPoint == 1 ? "Zero"
                                                                                     : "Present");
        };
        e.put = [](const std::string& text, std::string&) {
            if (!text.empty()) {
                char ch = text[0];
                if (ch == '0' || ch == 'P' || ch == 'p')
                    ScaleDefaults().InjectionGroupScaleStartingPoint = 0;
                if (ch == '1' || ch == 'Z' || ch == 'z')
                    ScaleDefaults().InjectionGroupScaleStartingPoint = 1;
            }
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"Present", "Zero"};
            },
            [] {
                auto& v = ScaleDefaults().InjectionGroupScaleStartingPoint;
                v = v == 1 ? 0 : 1;
            });
    }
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
