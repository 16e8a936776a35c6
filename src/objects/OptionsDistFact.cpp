#include "objects/OptionsDistFact.hpp"

#include "core/NumberFormat.hpp"
#include "core/TextConvert.hpp"
#include "objects/OptionsATC.hpp"
#include "objects/OptionsFieldTable.hpp"
#include "objects/Registry.hpp"
#include "core/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TPTDFOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TLODFOptions, TApplicationOptions)
KX_VM_CLASS_DEFINE(TTLROptions, TApplicationOptions)

TPTDFDefaults& PTDFDefaults() {
    static TPTDFDefaults r;
    return r;
}
const TPTDFDefaults& PTDFFactorySettings() {
    static const TPTDFDefaults f;
    return f;
}
TLODFDefaults& LODFDefaults() {
    static TLODFDefaults r;
    return r;
}
const TLODFDefaults& LODFFactorySettings() {
    static const TLODFDefaults f;
    return f;
}
TTLRDefaults& TLRDefaults() {
    static TTLRDefaults r;
    return r;
}
const TTLRDefaults& TLRFactorySettings() {
    static const TTLRDefaults f;
    return f;
}

// ---------------------------------------------------------------------
// Setters and resets

bool TPTDFOptions::setPTDFHighlightColor(int32_t v, std::string& msg) {
    if (v < 0 || v > 50331647) {
        msg = "Invalid highlight color";
        return false;
    }
    PTDFDefaults().PTDFHighlightColor = v;
    return true;
}

bool TPTDFOptions::setPTDFShowValues(float v, std::string& msg) {
    if (!(v >= 0)) {
        msg = "Show above percentage cannot be negative";
        return false;
    }
    PTDFDefaults().PTDFShowValues = v;
    return true;
}

bool TPTDFOptions::setPTDFType(int32_t v, std::string& msg) {
    if (v < 0 || v > 1) {
        msg = "Invalid setting for PTDF Type";
        return false;
    }
    PTDFDefaults().PTDFType = v;
    return true;
}

void TPTDFOptions::resetCaseSpecificOptions() {
    TPTDFDefaults& v = PTDFDefaults();
    const int32_t type = v.PTDFType;
    v = PTDFFactorySettings();
    v.PTDFType = type;
}

void TPTDFOptions::initFieldsFromFactory() {
    resetCaseSpecificOptions();
    PTDFDefaults().PTDFType = PTDFFactorySettings().PTDFType;
}

void TLODFOptions::initFieldsFromFactory() {
    LODFDefaults() = LODFFactorySettings();
}

bool TTLROptions::setTLRCalcOptions(int32_t v, std::string& msg) {
    if (v < 0 || v > 1) {
        msg = "Invalid Calculation Options setting";
        return false;
    }
    TLRDefaults().TLRCalcOptions = static_cast<uint8_t>(v);
    return true;
}

bool TTLROptions::setTLRMultDevice(int32_t v, std::string& msg) {
    if (v < 0 || v > 5) {
        msg = "Invalid Multiple Device Type";
        return false;
    }
    TLRDefaults().TLRMultDevice = static_cast<uint8_t>(v);
    return true;
}

void TTLROptions::initFieldsFromFactory() {
    TLRDefaults() = TLRFactorySettings();
}

// ---------------------------------------------------------------------
// Fields

namespace {

const std::vector<std::string>& multDeviceTexts() {
    static const std::vector<std::string> t = {"SL", "SI", "OL", "OI", "CL", "CI"};
    return t;
}

// The ATC options' linear calculation method as a plain integer, stored
// without a range check.
TOptionEntry& linearMethodEntry(TOptionFieldTable& t) {
    TOptionEntry& e = optInt(
        t, 664, 0, -1, [] { return ATCDefaults().LinearCalcMethod; },
        alwaysInt([](int32_t v) { TATCOptions::StoreLinearCalcMethod(v); }));
    e.defaultHeader();
    return e;
}

void descriptionOfFieldZeroEmpty(ClassInfo& c) {
    c.hooks().sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (field == 0) return std::string();
        return TVmObject::Class().hook(&ClassHooks::sgGetFieldDescription)(self, field, loc);
    };
}

void registerPTDFOrLODF(Registry& r, ClassInfo& c) {
    r.addClass(c);
    TOptionFieldTable t(c);
    linearMethodEntry(t);
    t.install();
    descriptionOfFieldZeroEmpty(c);
}

void registerTLR(Registry& r) {
    ClassInfo& c = TTLROptions::Class();
    r.addClass(c);
    using TT = TSGFieldTypeType;
    declareOptionField(53, "BGAGC", "AGC Status", TT::SGFieldTypeString);
    declareOptionField(858, "TLRCalculationAppend", "Append Calculation", TT::SGFieldTypeString);
    declareOptionField(1273, "MultDevice", "Multiple Device Type", TT::SGFieldTypeString);
    declareOptionField(362, "BusObjectOnline", "Only Online in Injection Group",
                       TT::SGFieldTypeString);
    TOptionFieldTable t(c);
    optBool(
        t, 53, 0, [] { return TLRDefaults().TLROnlyAGCGens; },
        [](bool v) { TTLROptions::setTLROnlyAGCGens(v); })
        .defaultHeader();
    {
        TOptionEntry& e = optBool(
            t, 362, 0, [] { return TLRDefaults().TLRIGOnlyOnline; },
            [](bool v) { TTLROptions::setTLRIGOnlyOnline(v); });
        e.fixedCaption("Only Online in Injection Group");
        e.header = "Only Online in Injection Group";
        e.description =
            "Set to YES to only include online devices when calculating injection group "
            "sensitivities for TLR calculations.";
    }
    linearMethodEntry(t).toggled(
        [](std::vector<std::string>& ch) {
            ch = {"0", "1", "2"};
        },
        [] { TATCOptions::StoreLinearCalcMethod((ATCDefaults().LinearCalcMethod + 1) % 3); });
    {
        TOptionEntry& e = t.add(858, 0).defaultHeader();
        e.get = [](int32_t, int32_t) -> std::string {
            switch (TLRDefaults().TLRCalcOptions) {
                case 0:
                    return "CLEAR";
                case 1:
                    return "APPEND";
                default:
                    return "";
            }
        };
        e.put = [](const std::string& text, std::string& msg) {
            std::string u = textutil::upper(text);
            if (!u.empty() && u[0] == 'A') return TTLROptions::setTLRCalcOptions(1, msg);
            if (!u.empty() && u[0] == 'C') return TTLROptions::setTLRCalcOptions(0, msg);
            return true;
        };
        e.toggled(
            [](std::vector<std::string>& ch) {
                ch = {"CLEAR", "APPEND"};
            },
            [] { TLRDefaults().TLRCalcOptions = TLRDefaults().TLRCalcOptions == 0 ? 1 : 0; });
    }
    {
        TOptionEntry& e = t.add(1273, 0).defaultHeader();
        e.get = [](int32_t, int32_t) -> std::string {
            uint8_t v = TLRDefaults().TLRMultDevice;
            return v < multDeviceTexts().size() ? multDeviceTexts()[v] : std::string();
        };
        e.put = [](const std::string& text, std::string& msg) {
            std::string u = textutil::upper(text);
            if (!u.empty() && u[0] >= '0' && u[0] <= '5')
                return TTLROptions::setTLRMultDevice(u[0] - '0', msg);
            for (std::size_t i = 0; i < multDeviceTexts().size(); ++i)
                if (u == multDeviceTexts()[i])
                    return TTLROptions::setTLRMultDevice(static_cast<int32_t>(i), msg);
            return true;
        };
        e.toggled([](std::vector<std::string>& ch) { ch = multDeviceTexts(); },
                  [] {
                      TLRDefaults().TLRMultDevice =
                          static_cast<uint8_t>((TLRDefaults().TLRMultDevice + 1) % 6);
                  });
    }
    t.install();
    descriptionOfFieldZeroEmpty(c);
}

}  // namespace

void registerDistFactOptions(Registry& r) {
    if (TLODFOptions::Class().sealed()) return;
    declareOptionField(664, "ATC_LinCalcMethod", "Linear Calculation Method",
                       TSGFieldTypeType::SGFieldTypeString);
    registerPTDFOrLODF(r, TLODFOptions::Class());
    RegisterApplicationOptionsClass(makeOptionsClass<TLODFOptions>(&LODFDefaults),
                                    TVmAppType::vmaLODF);
    registerPTDFOrLODF(r, TPTDFOptions::Class());
    RegisterApplicationOptionsClass(makeOptionsClass<TPTDFOptions>(&PTDFDefaults),
                                    TVmAppType::vmaPTDF);
    registerTLR(r);
    RegisterApplicationOptionsClass(makeOptionsClass<TTLROptions>(&TLRDefaults),
                                    TVmAppType::vmaTLR);
    TLODFOptions::Class().seal();
    TPTDFOptions::Class().seal();
    TTLROptions::Class().seal();
}

}  // namespace kx
