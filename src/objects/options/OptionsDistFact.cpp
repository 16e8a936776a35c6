#include "objects/options/OptionsDistFact.hpp"

#include "core/text/NumberFormat.hpp"
#include "core/text/TextConvert.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/options/OptionsATC.hpp"
#include "objects/base/Registry.hpp"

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

// The option-class settings; choosers show the default column headers.
template <class T>
void optionTable(FieldTable<T>& t) {
    t.optionClass();
    t.defaultAvail(FieldAvail::DefaultHeader);
}

// The ATC options' linear calculation method as a plain integer, stored
// without a range check.
template <class T>
FieldRow<T>& linearMethodRow(FieldTable<T>& t) {
    return t
        .template integer<&ATCDefaults, &TATCDefaults::LinearCalcMethod,
                          &TATCOptions::StoreLinearCalcMethod>(664, 0, "ATC_LinCalcMethod")
        .type(TSGFieldTypeType::SGFieldTypeString)
        .caption("Linear Calculation Method");
}

void descriptionOfFieldZeroEmpty(ClassInfo& c) {
    c.hooks().sgGetFieldDescription = [](const ClassInfo& self, uint16_t field, int32_t loc) {
        if (field == 0) return std::string();
        return TVmObject::Class().hook(&ClassHooks::sgGetFieldDescription)(self, field, loc);
    };
}

template <class T>
void registerPTDFOrLODF(Registry& r) {
    ClassInfo& c = T::Class();
    r.addClass(c);
    FieldTable<T> t(c);
    optionTable(t);
    linearMethodRow(t);
    t.install();
    descriptionOfFieldZeroEmpty(c);
}

// 858: "A..." appends, "C..." clears, anything else is ignored.
bool putCalcOptions(TTLROptions&, int32_t, const std::string& text, std::string& msg) {
    std::string u = textutil::upper(text);
    if (!u.empty() && u[0] == 'A') return TTLROptions::setTLRCalcOptions(1, msg);
    if (!u.empty() && u[0] == 'C') return TTLROptions::setTLRCalcOptions(0, msg);
    return true;
}

// 1273: a digit 0 to 5 or one of the device texts; anything else is ignored.
bool putMultDevice(TTLROptions&, int32_t, const std::string& text, std::string& msg) {
    std::string u = textutil::upper(text);
    if (!u.empty() && u[0] >= '0' && u[0] <= '5')
        return TTLROptions::setTLRMultDevice(u[0] - '0', msg);
    for (std::size_t i = 0; i < multDeviceTexts().size(); ++i)
        if (u == multDeviceTexts()[i])
            return TTLROptions::setTLRMultDevice(static_cast<int32_t>(i), msg);
    return true;
}

void registerTLR(Registry& r) {
    ClassInfo& c = TTLROptions::Class();
    r.addClass(c);
    FieldTable<TTLROptions> t(c);
    optionTable(t);
    constexpr auto R = &TLRDefaults;
    using D = TTLRDefaults;
    t.yesNo<R, &D::TLROnlyAGCGens>(53, 0, "BGAGC").caption("AGC Status");
    t.yesNo<R, &D::TLRIGOnlyOnline>(362, 0, "BusObjectOnline")
        .caption("Only Online in Injection Group")
        .fixedCaption("Only Online in Injection Group")
        .header("Only Online in Injection Group")
        .description(
            "Set to YES to only include online devices when calculating injection group "
            "sensitivities for TLR calculations.");
    linearMethodRow(t).toggle(
        [](const TTLROptions&, int32_t, std::vector<std::string>& ch) {
            ch = {"0", "1", "2"};
        },
        [](TTLROptions&, int32_t) {
            TATCOptions::StoreLinearCalcMethod((ATCDefaults().LinearCalcMethod + 1) % 3);
        });
    t.keyword<R, &D::TLRCalcOptions>(858, 0, "TLRCalculationAppend", {"CLEAR", "APPEND"})
        .caption("Append Calculation")
        .put(putCalcOptions);
    t.keyword<R, &D::TLRMultDevice>(1273, 0, "MultDevice", multDeviceTexts())
        .caption("Multiple Device Type")
        .put(putMultDevice);
    t.install();
    descriptionOfFieldZeroEmpty(c);
}

}  // namespace

void registerDistFactOptions(Registry& r) {
    if (TLODFOptions::Class().sealed()) return;
    registerPTDFOrLODF<TLODFOptions>(r);
    RegisterApplicationOptionsClass(makeOptionsClass<TLODFOptions>(&LODFDefaults),
                                    TVmAppType::vmaLODF);
    registerPTDFOrLODF<TPTDFOptions>(r);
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
