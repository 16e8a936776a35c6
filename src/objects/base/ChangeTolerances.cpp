#include "objects/base/ChangeTolerances.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "core/text/TextUtil.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNames.hpp"
#include "platform/Settings.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TObjectVariableCharacteristic, TVmObject)

namespace {

constexpr double kSmall = 0.000001;
const char* const kTypeTexts[4] = {"Percent", "Absolute", "Perc AND Abs", "Perc OR Abs"};

std::unique_ptr<TObjectVariableCharacteristicManager>& managerSlot() {
    static std::unique_ptr<TObjectVariableCharacteristicManager> m;
    return m;
}

std::string stripMantissaZeros(const std::string& text) {
    if (text.find('.') == std::string::npos) return text;
    std::size_t e = text.find_first_of("eE");
    std::string mant = e == std::string::npos ? text : text.substr(0, e);
    std::string exp = e == std::string::npos ? std::string() : text.substr(e);
    while (!mant.empty() && mant.back() == '0')
        mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
    return mant + exp;
}

// Up to five significant digits; values below 0.001 in exponent form.
std::string toleranceText(double v) {
    char buf[64];
    if (std::fabs(v) < 0.001) {
        std::snprintf(buf, sizeof buf, "%.4E", v);
        std::string s = buf;
        // Shortest exponent: "E-04" becomes "E-4".
        std::size_t e = s.find('E');
        std::string mant = s.substr(0, e), exp = s.substr(e + 1);
        char sign = exp[0];
        std::string digits = exp.substr(1);
        while (digits.size() > 1 && digits[0] == '0')
            digits.erase(0, 1);
        return stripMantissaZeros(mant) + "E" + sign + digits;
    }
    int mag = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    int decimals = std::max(0, 4 - mag);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return stripMantissaZeros(buf);
}

}  // namespace

TObjectVariableCharacteristic::TObjectVariableCharacteristic(const ClassInfo* cls, uint16_t field,
                                                             int32_t loc)
    : MyClass(cls), MyField(field), MyBusLoc(loc) {
    if (objectVariableCharacteristicManagerExists()) {
        const auto& d = *GetObjectVariableCharacteristicManager().GlobalDefaultObjectVarChar;
        fPercDiffTolerance = d.fPercDiffTolerance;
        fDiffTolerance = d.fDiffTolerance;
        fObjectVarDiffToleranceType = d.fObjectVarDiffToleranceType;
    }
}

bool TObjectVariableCharacteristic::SameAs(const TObjectVariableCharacteristic& o) const {
    return fObjectVarDiffToleranceType == o.fObjectVarDiffToleranceType &&
           std::fabs(fPercDiffTolerance - o.fPercDiffTolerance) <= 1e-8 &&
           std::fabs(fDiffTolerance - o.fDiffTolerance) <= 1e-8;
}

std::string TObjectVariableCharacteristic::toleranceTypeText() const {
    auto i = static_cast<int>(fObjectVarDiffToleranceType);
    return i >= 0 && i < 4 ? kTypeTexts[i] : "error";
}

std::string TObjectVariableCharacteristic::percentText() const {
    return toleranceText(static_cast<double>(fPercDiffTolerance) * 100.0);
}

std::string TObjectVariableCharacteristic::absoluteText() const {
    return toleranceText(static_cast<double>(fDiffTolerance));
}

int CompareObjectVariableCharacteristics(const TObjectVariableCharacteristic& a,
                                         const TObjectVariableCharacteristic& b) {
    int c = textutil::compareOrdinal(a.MyClass ? a.MyClass->objectName() : std::string(),
                                     b.MyClass ? b.MyClass->objectName() : std::string());
    if (c != 0) return c;
    if (a.MyField != b.MyField) return a.MyField < b.MyField ? -1 : 1;
    if (a.MyBusLoc != b.MyBusLoc) return a.MyBusLoc < b.MyBusLoc ? -1 : 1;
    return 0;
}

int TObjectVariableCharacteristicList::lowerBound(const ClassInfo* cls, uint16_t field,
                                                  int32_t loc) const {
    TObjectVariableCharacteristic key(cls, field, loc);
    auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const auto& p, const auto& k) {
        return CompareObjectVariableCharacteristics(*p, k) < 0;
    });
    return static_cast<int>(it - items_.begin());
}

TObjectVariableCharacteristic* TObjectVariableCharacteristicList::FindObjectVariableChar(
    const ClassInfo* cls, uint16_t field, int32_t loc) const {
    int i = lowerBound(cls, field, loc);
    if (i < count()) {
        TObjectVariableCharacteristic* c = items_[i].get();
        if (c->MyClass == cls && c->MyField == field && c->MyBusLoc == loc) return c;
    }
    return nullptr;
}

TObjectVariableCharacteristic* TObjectVariableCharacteristicList::AddObjectVariableChar(
    const ClassInfo* cls, uint16_t field, int32_t loc) {
    if (TObjectVariableCharacteristic* c = FindObjectVariableChar(cls, field, loc)) return c;
    int i = lowerBound(cls, field, loc);
    items_.insert(items_.begin() + i, makeVm<TObjectVariableCharacteristic>(cls, field, loc));
    return items_[i].get();
}

bool TObjectVariableCharacteristicList::remove(const TObjectVariableCharacteristic* c) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

TObjectVariableCharacteristicManager::TObjectVariableCharacteristicManager()
    : GlobalDefaultObjectVarChar(makeVm<TObjectVariableCharacteristic>(nullptr, 0, 0)) {
    GlobalDefaultObjectVarChar->fPercDiffTolerance = 0.000001f;
    GlobalDefaultObjectVarChar->fDiffTolerance = 0.000001f;
    GlobalDefaultObjectVarChar->fObjectVarDiffToleranceType =
        TObjectVarDiffToleranceType::ovdttPercent;
}

void TObjectVariableCharacteristicManager::AddHardCodedDefaultException(
    const ClassInfo* cls, uint16_t field, int32_t loc, float relative, float absolute,
    TObjectVarDiffToleranceType type) {
    TObjectVariableCharacteristic* c = UserSpecified.AddObjectVariableChar(cls, field, loc);
    c->fPercDiffTolerance = std::fabs(relative);
    c->fDiffTolerance = std::fabs(absolute);
    c->fObjectVarDiffToleranceType = type;
}

bool TObjectVariableCharacteristicManager::CompareTreatAsDifferent(const ClassInfo* cls,
                                                                   uint16_t field, int32_t loc,
                                                                   double p, double b) const {
    const TObjectVariableCharacteristic* c = UserSpecified.FindObjectVariableChar(cls, field, loc);
    if (!c) c = GlobalDefaultObjectVarChar.get();
    const double R = c->fPercDiffTolerance, A = c->fDiffTolerance;
    const bool bSmall = std::fabs(b) < kSmall;
    const double diff = std::fabs(p - b);
    switch (c->fObjectVarDiffToleranceType) {
        case TObjectVarDiffToleranceType::ovdttPercent:
            return bSmall ? diff >= kSmall : std::fabs((p - b) / b) >= R;
        case TObjectVarDiffToleranceType::ovdttAbsolute:
            return diff >= A;
        case TObjectVarDiffToleranceType::ovdttPercANDAbs: {
            bool d = diff >= A;
            if (d && !bSmall) return std::fabs((p - b) / b) >= R;
            return d;
        }
        case TObjectVarDiffToleranceType::ovdttPercORAbs: {
            bool d = diff >= A;
            if (!d && !bSmall) return std::fabs((p - b) / b) >= R;
            return d;
        }
    }
    return true;
}

std::vector<std::pair<std::string, std::string>>
TObjectVariableCharacteristicManager::registryValues() const {
    std::vector<std::pair<std::string, std::string>> v;
    auto add = [&](const TObjectVariableCharacteristic& c) {
        v.push_back({c.SGGetField(469, 0, 0, 0) + "|" + c.SGGetField(655, 0, 0, 0),
                     c.SGGetField(1507, 0, 0, 0) + "|" + c.SGGetField(2401, 0, 0, 0) + "|" +
                         c.SGGetField(2401, 1, 0, 0)});
    };
    add(*GlobalDefaultObjectVarChar);
    for (int i = 0; i < UserSpecified.count(); ++i)
        add(*UserSpecified.item(i));
    return v;
}

void TObjectVariableCharacteristicManager::WriteToRegistry(const std::string& rootPath) const {
    platform::Settings& s = platform::Settings::instance();
    std::string key = rootPath + "DiffChangeTolerance";
    s.deleteKey(key);
    s.createKey(key);
    for (const auto& [name, data] : registryValues())
        s.writeString(key, name, data);
}

void TObjectVariableCharacteristicManager::applyRegistryValue(const DataModelClass& dmClass,
                                                              const std::string& name,
                                                              const std::string& data) {
    std::vector<std::string> parts = textutil::splitQuoted(name, '|', '"');
    if (parts.size() < 2) return;
    TObjectVariableCharacteristic* c = nullptr;
    if (textutil::upperTrim(parts[0]) == "DEFAULT") {
        c = GlobalDefaultObjectVarChar.get();
    } else {
        const ClassInfo* cls = dmClass.findVmObjectClass(parts[0], false);
        uint16_t field = 0;
        int32_t loc = 0;
        if (!cls || !FindFieldForClassByVariableName(cls, textutil::trim(parts[1]), field, loc))
            return;
        c = UserSpecified.AddObjectVariableChar(cls, field, loc);
    }
    std::vector<std::string> values = textutil::splitQuoted(data, '|', '"');
    if (values.size() <= 2) return;
    c->PutData(1507, 0, values[0]);
    c->PutData(2401, 0, values[1]);
    c->PutData(2401, 1, values[2]);
}

void TObjectVariableCharacteristicManager::ReadFromRegistry(const DataModelClass& dmClass,
                                                            const std::string& rootPath) {
    platform::Settings& s = platform::Settings::instance();
    std::string key = rootPath + "DiffChangeTolerance";
    if (!s.keyExists(key)) return;
    for (const std::string& name : s.valueNames(key))
        applyRegistryValue(dmClass, name, s.readString(key, name));
}

TObjectVariableCharacteristicManager& GetObjectVariableCharacteristicManager() {
    auto& m = managerSlot();
    if (!m) m = std::make_unique<TObjectVariableCharacteristicManager>();
    return *m;
}

bool objectVariableCharacteristicManagerExists() {
    return managerSlot() != nullptr;
}
void ResetObjectVariableCharacteristicManager() {
    managerSlot().reset();
}

// ---------------------------------------------------------------------
// Fields

namespace {

using OVC = TObjectVariableCharacteristic;
using OVCType = TObjectVarDiffToleranceType;

// The tolerance of a location, as a number; a text that is no number
// leaves it as it is.
template <float OVC::*M, int Percent>
bool putTolerance(OVC& v, int32_t, const std::string& t, std::string&) {
    double x = 0;
    if (textutil::tryParseReal(t, x)) v.*M = static_cast<float>(std::fabs(Percent ? x / 100.0 : x));
    return true;
}

// A tolerance that the tolerance type does not use.
template <OVCType Unused>
TFieldEnabled usedByType(const OVC& v, TOutputType, int32_t, std::string& e) {
    if (v.fObjectVarDiffToleranceType != Unused) return 1;
    e = Unused == OVCType::ovdttAbsolute ? "Tolerance Type = Absolute, so TolPerc not used"
                                         : "Tolerance Type = Percent, so TolAbs not used";
    return -1;
}

void declareToleranceFields(FieldTable<OVC>& t) {
    t.globalRows(false);
    t.captionTableTexts(true);
    t.singleRowsAnswerEveryLocation(true);
    t.custom(469, 0, "ObjectType", FieldRowKind::Text)
        .format([](const OVC& v, const FieldTextArgs&) {
            return v.MyClass ? v.MyClass->objectName() : std::string("Default");
        });
    t.custom(655, 0, "ObjectField", FieldRowKind::Text)
        .format([](const OVC& v, const FieldTextArgs&) {
            return v.MyClass ? GetVariableNameForClass(v.MyClass, v.MyField, v.MyBusLoc)
                             : std::string("All Other Fields");
        });
    t.custom(1507, 0, "TolType", FieldRowKind::Keyword)
        .format([](const OVC& v, const FieldTextArgs&) { return v.toleranceTypeText(); })
        .put([](OVC& v, int32_t, const std::string& t, std::string&) {
            std::string key = textutil::upperTrim(t);
            for (int i = 0; i < 4; ++i)
                if (textutil::upper(kTypeTexts[i]) == key)
                    v.fObjectVarDiffToleranceType = static_cast<OVCType>(i);
            return true;
        })
        .toggle(
            [](const OVC&, int32_t, std::vector<std::string>& ch) {
                ch.assign(std::begin(kTypeTexts), std::end(kTypeTexts));
            },
            [](OVC& v, int32_t) {
                v.fObjectVarDiffToleranceType =
                    static_cast<OVCType>((static_cast<int>(v.fObjectVarDiffToleranceType) + 1) % 4);
            });
    t.real(2401, 0, "TolPerc",
           [](const OVC& v, int32_t) -> std::optional<double> {
               return static_cast<double>(v.fPercDiffTolerance) * 100.0;
           })
        .format([](const OVC& v, const FieldTextArgs&) { return v.percentText(); })
        .put(putTolerance<&OVC::fPercDiffTolerance, 1>)
        .enabled(usedByType<OVCType::ovdttAbsolute>);
    t.real(2401, 1, "TolAbs",
           [](const OVC& v, int32_t) -> std::optional<double> {
               return static_cast<double>(v.fDiffTolerance);
           })
        .format([](const OVC& v, const FieldTextArgs&) { return v.absoluteText(); })
        .put(putTolerance<&OVC::fDiffTolerance, 0>)
        .enabled(usedByType<OVCType::ovdttPercent>);
    // Other locations of the tolerances read empty and take any write.
    t.acceptOtherLocations(2401);
    t.otherLocations(2401).enterLevel = [](const TVmObject&, int32_t) { return kLevelRun; };
}

}  // namespace

void registerChangeTolerances(Registry& r) {
    ClassInfo& c = TObjectVariableCharacteristic::Class();
    if (c.sealed()) return;
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.objectName = [](const ClassInfo&) { return std::string("DiffChangeTolerance"); };
    h.objectNamePretty = [](const ClassInfo&) {
        return std::string("Difference Mode Change Tolerance");
    };
    h.objectPathPretty = [](const ClassInfo&, TVmGenericDataModel*) {
        return std::string("Case Information");
    };
    h.alwaysUseRegisteredVariableNames = [](const ClassInfo&, uint16_t, int32_t) { return true; };
    h.getKeyFields = [](const ClassInfo&) {
        KeyFieldSet k;
        k.add(469, 0);
        k.add(655, 0);
        return k;
    };
    FieldTable<OVC> t(c);
    declareToleranceFields(t);
    t.install();
    c.seal();
}

}  // namespace kx
