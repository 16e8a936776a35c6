#include "objects/base/DataObject.hpp"

#include "core/io/Stream.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/DataModel.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TVmDataObject, TVmObject)

namespace {

bool inRange(int n) {
    return n >= 0 && n < kMaxCustomValues;
}

uint8_t countByte(std::size_t n, const char* what) {
    if (n > static_cast<std::size_t>(kMaxCustomValues))
        throw EWriteError(std::string("More than 255 custom ") + what +
                          " values can not be stored");
    return static_cast<uint8_t>(n);
}

template <class T>
void growTo(std::vector<T>& v, std::vector<bool>& defined, int n) {
    if (static_cast<int>(v.size()) <= n) {
        v.resize(static_cast<std::size_t>(n) + 1, T{});
        defined.resize(static_cast<std::size_t>(n) + 1, false);
    }
}

}  // namespace

// ---------------------------------------------------------------------
// TCustomField

double TCustomField::getFloat(int n, bool& defined) const {
    defined = n >= 0 && n < floatCount() && definedFloat_[n];
    return n >= 0 && n < floatCount() ? floatValues_[n] : 0.0;
}

bool TCustomField::setFloat(int n, double v) {
    if (!inRange(n)) return false;
    growTo(floatValues_, definedFloat_, n);
    floatValues_[n] = v;
    definedFloat_[n] = true;
    return true;
}

void TCustomField::clearFloat(int n) {
    if (n >= 0 && n < floatCount()) definedFloat_[n] = false;
}

int32_t TCustomField::getInteger(int n, bool& defined) const {
    defined = n >= 0 && n < integerCount() && definedInteger_[n];
    return n >= 0 && n < integerCount() ? integerValues_[n] : 0;
}

bool TCustomField::setInteger(int n, int32_t v) {
    if (!inRange(n)) return false;
    growTo(integerValues_, definedInteger_, n);
    integerValues_[n] = v;
    definedInteger_[n] = true;
    return true;
}

void TCustomField::clearInteger(int n) {
    if (n >= 0 && n < integerCount()) definedInteger_[n] = false;
}

std::string TCustomField::getString(int n) const {
    return n >= 0 && n < stringCount() ? stringValues_[n] : std::string();
}

bool TCustomField::setString(int n, const std::string& v) {
    if (!inRange(n)) return false;
    if (stringCount() <= n) stringValues_.resize(static_cast<std::size_t>(n) + 1);
    stringValues_[n] = v;
    return true;
}

std::string TCustomField::floatText(int n, int digits, int decimals) const {
    bool defined = false;
    double v = getFloat(n, defined);
    return defined ? bridge::formatReal(v, digits, decimals) : std::string();
}

std::string TCustomField::integerText(int n) const {
    bool defined = false;
    int32_t v = getInteger(n, defined);
    return defined ? std::to_string(v) : std::string();
}

void TCustomField::Store(TStream& s, int version) const {
    if (version < 74) return;
    const bool utf8 = version >= 265;
    s.WriteValue<uint8_t>(countByte(floatValues_.size(), "floating-point"));
    for (std::size_t i = 0; i < floatValues_.size(); ++i) {
        s.WriteValue<uint8_t>(definedFloat_[i] ? 1 : 0);
        if (!definedFloat_[i]) continue;
        if (version >= 132)
            s.WriteValue<double>(floatValues_[i]);
        else
            s.WriteValue<float>(static_cast<float>(floatValues_[i]));
    }
    s.WriteValue<uint8_t>(countByte(stringValues_.size(), "string"));
    for (const std::string& v : stringValues_)
        bridge::streamWriteString(v, s, utf8);
    if (version >= 178) {
        s.WriteValue<uint8_t>(countByte(integerValues_.size(), "integer"));
        for (std::size_t i = 0; i < integerValues_.size(); ++i) {
            s.WriteValue<uint8_t>(definedInteger_[i] ? 1 : 0);
            if (definedInteger_[i]) s.WriteValue<int32_t>(integerValues_[i]);
        }
    }
}

void TCustomField::Load(TStream& s, int version) {
    if (version < 74) return;
    const bool utf8 = version >= 265;
    int n = s.ReadValue<uint8_t>();
    for (int i = 0; i < n; ++i) {
        bool defined = s.ReadValue<uint8_t>() != 0;
        if (defined) {
            double v =
                version >= 132 ? s.ReadValue<double>() : static_cast<double>(s.ReadValue<float>());
            setFloat(i, v);
        } else {
            clearFloat(i);
        }
    }
    n = s.ReadValue<uint8_t>();
    for (int i = 0; i < n; ++i)
        setString(i, bridge::streamReadString(s, utf8));
    if (version >= 178) {
        n = s.ReadValue<uint8_t>();
        for (int i = 0; i < n; ++i) {
            bool defined = s.ReadValue<uint8_t>() != 0;
            if (defined)
                setInteger(i, s.ReadValue<int32_t>());
            else
                clearInteger(i);
        }
    }
}

void TCustomField::copyValuesFrom(const TCustomField& other) {
    definedFloat_ = other.definedFloat_;
    definedInteger_ = other.definedInteger_;
    floatValues_ = other.floatValues_;
    integerValues_ = other.integerValues_;
    stringValues_ = other.stringValues_;
}

void TCustomField::copyStringsFrom(const TCustomField& other) {
    stringValues_ = other.stringValues_;
}

// ---------------------------------------------------------------------
// TVmDataObject: record

TVmDataObject::TVmDataObject(TStream& s, int version) {
    fdbNeedsUpdate = false;
    LoadNonConstructor(s, version);
}

TCustomField& TVmDataObject::ensureCustomFields() {
    if (!customFields_) customFields_ = std::make_unique<TCustomField>();
    return *customFields_;
}

void TVmDataObject::Store(TStream& s, int version) const {
    if (version < 169) return;
    const bool utf8 = version >= 265;
    uint8_t flags = 0;
    if (!TheMemo.empty()) flags |= 1;
    if (customFields_) flags |= 2;
    if (!GetDataMaintainerInherit()) flags |= 4;
    s.WriteValue<uint8_t>(flags);
    if (flags & 1) bridge::streamWriteString(TheMemo, s, utf8);
    if (flags & 2) customFields_->Store(s, version);
}

void TVmDataObject::LoadNonConstructor(TStream& s, int version) {
    if (version < 169) return;
    const bool utf8 = version >= 265;
    customFields_.reset();
    uint8_t flags = s.ReadValue<uint8_t>();
    if (flags & 1) TheMemo = bridge::streamReadString(s, utf8);
    if (flags & 2) {
        auto cf = std::make_unique<TCustomField>();
        cf->Load(s, version);
        customFields_ = std::move(cf);
        TCustomFieldTypeDescriptionList& d = CustomFieldDescriptions();
        d.EnsureSpaceForLoadingClassAndType(&classInfo(), kFieldCustomFloat,
                                            customFields_->floatCount());
        d.EnsureSpaceForLoadingClassAndType(&classInfo(), kFieldCustomString,
                                            customFields_->stringCount());
        d.EnsureSpaceForLoadingClassAndType(&classInfo(), kFieldCustomInteger,
                                            customFields_->integerCount());
    }
    SetDataMaintainerInherit((flags & 4) == 0);
}

void TVmDataObject::StoreLegacyMemoAndCustom(TStream& s, int version) const {
    if (version < 15 || version >= 169) return;
    const bool utf8 = version >= 265;
    bool defined = false;
    double v0 = customFields_ ? customFields_->getFloat(0, defined) : 0.0;
    if (version <= 67) {
        s.WriteValue<uint8_t>(defined ? 1 : 0);
        if (defined) s.WriteValue<float>(static_cast<float>(v0));
        if (version >= 65) {
            uint8_t flags = TheMemo.empty() ? 0 : 1;
            s.WriteValue<uint8_t>(flags);
            if (flags & 1) bridge::streamWriteString(TheMemo, s, utf8);
        }
        return;
    }
    uint8_t flags = TheMemo.empty() ? 0 : 1;
    if (version <= 73) {
        if (defined) flags |= 2;
        s.WriteValue<uint8_t>(flags);
        if (flags & 1) bridge::streamWriteString(TheMemo, s, utf8);
        if (flags & 2) {
            s.WriteValue<uint8_t>(1);
            s.WriteValue<float>(static_cast<float>(v0));
        }
        return;
    }
    if (customFields_) flags |= 2;
    s.WriteValue<uint8_t>(flags);
    if (flags & 1) bridge::streamWriteString(TheMemo, s, utf8);
    if (flags & 2) customFields_->Store(s, version);
}

void TVmDataObject::LoadLegacyMemoAndCustom(TStream& s, int version) {
    if (version < 15 || version >= 169) return;
    const bool utf8 = version >= 265;
    if (version <= 67) {
        if (s.ReadValue<uint8_t>() != 0) SetCustomValue(0, s.ReadValue<float>());
        if (version >= 65) {
            uint8_t flags = s.ReadValue<uint8_t>();
            if (flags & 1) TheMemo = bridge::streamReadString(s, utf8);
        }
        return;
    }
    uint8_t flags = s.ReadValue<uint8_t>();
    if (flags & 1) TheMemo = bridge::streamReadString(s, utf8);
    if (!(flags & 2)) return;
    if (version <= 73) {
        if (s.ReadValue<uint8_t>() != 0) SetCustomValue(0, s.ReadValue<float>());
        return;
    }
    auto cf = std::make_unique<TCustomField>();
    cf->Load(s, version);
    customFields_ = std::move(cf);
    TCustomFieldTypeDescriptionList& d = CustomFieldDescriptions();
    d.EnsureSpaceForLoadingClassAndType(&classInfo(), kFieldCustomFloat,
                                        customFields_->floatCount());
    d.EnsureSpaceForLoadingClassAndType(&classInfo(), kFieldCustomString,
                                        customFields_->stringCount());
    d.EnsureSpaceForLoadingClassAndType(&classInfo(), kFieldCustomInteger,
                                        customFields_->integerCount());
}

bool TVmDataObject::hasLabelTail(int version) const {
    const ClassInfo& c = classInfo();
    return version >= 273 || (version >= 117 && c.usesLabels()) ||
           (version >= 42 && version <= 116 && c.usesLabelsForOldFormat());
}

void TVmDataObject::finishStreamStore(TStream& s, int version) const {
    if (!hasLabelTail(version)) return;
    std::string labels;
    TVmGenericDataModel* dm = getDataModel();
    if (dm && dm->objectLabels() && classInfo().usesLabels())
        labels = textutil::trim(dm->objectLabels()->getLabelsForObjectAsString(this, true));
    if (version >= 266) {
        bridge::streamWriteString(labels, s, true);
    } else {
        // Int32 byte count and 8-bit text: the 8-bit form less its Int16 count.
        TMemoryStream tmp;
        bridge::streamWriteString(labels, tmp, false);
        int32_t n = static_cast<int32_t>(tmp.Size() - 2);
        s.WriteValue<int32_t>(n);
        if (n) s.WriteBuffer(tmp.Memory() + 2, static_cast<std::size_t>(n));
    }
}

void TVmDataObject::finishStreamLoad(TStream& s, int version, TVmGenericDataModel* dm,
                                     bool applyLabels) {
    if (!hasLabelTail(version)) return;
    std::string labels;
    if (version >= 266) {
        labels = bridge::streamReadString(s, true);
    } else {
        int32_t n = s.ReadValue<int32_t>();
        if (n < 0) throw EReadError("Negative label length in stream");
        s.RequireRemaining(n, "labels");
        std::string raw(static_cast<std::size_t>(n), '\0');
        if (n) s.ReadBuffer(raw.data(), raw.size());
        if (n > 32767) raw.resize(32767);
        TMemoryStream tmp;
        tmp.WriteValue<int16_t>(static_cast<int16_t>(raw.size()));
        if (!raw.empty()) tmp.WriteBuffer(raw.data(), raw.size());
        tmp.SetPosition(0);
        labels = bridge::streamReadString(tmp, false);
    }
    if (!applyLabels || !dm || !dm->objectLabels()) return;
    if (version >= 273 && !classInfo().usesLabels()) return;
    if (labels.empty()) return;
    dm->objectLabels()->buildLabelsFromString(this, labels, true);
}

// ---------------------------------------------------------------------
// Copying

void TVmDataObject::Assign(const TVmObject& source) {
    auto* src = dynamic_cast<const TVmDataObject*>(&source);
    if (!src) return;
    TheMemo = src->TheMemo;
    CopyToAnotherSystem(source);
}

void TVmDataObject::CopyToAnotherSystem(const TVmObject& source) {
    auto* src = dynamic_cast<const TVmDataObject*>(&source);
    if (!src || !src->customFields_) return;
    TCustomField& cf = ensureCustomFields();
    bool hadContour = cf.HasSpecialContourValue;
    float contour = cf.SpecialContourValue;
    cf.copyValuesFrom(*src->customFields_);
    cf.HasSpecialContourValue = hadContour;
    cf.SpecialContourValue = contour;
}

void TVmDataObject::AssignMemoandCustomStrings(const TVmObject& source) {
    auto* src = dynamic_cast<const TVmDataObject*>(&source);
    if (!src) return;
    TheMemo = src->TheMemo;
    if (src->customFields_) ensureCustomFields().copyStringsFrom(*src->customFields_);
}

// ---------------------------------------------------------------------
// Custom values

double TVmDataObject::GetCustomValue(int n, bool& defined, TOutputType ot) const {
    const auto* twin = dynamic_cast<const TBCVmDataObject*>(getBCasePointer());
    if (!twin) ot = TOutputType::otPresent;
    bool presentDefined = false;
    double present = customFields_ ? customFields_->getFloat(n, presentDefined) : 0.0;
    if (ot == TOutputType::otPresent) {
        defined = presentDefined;
        return present;
    }
    bool baseDefined = false;
    double base = twin->GetCustomValue(n, baseDefined);
    if (ot == TOutputType::otBase) {
        defined = baseDefined;
        return base;
    }
    return TBCVmObject::ChangedOrDiffNumbersValue(ot, base, baseDefined, present, presentDefined,
                                                  defined);
}

bool TVmDataObject::SetCustomValue(int n, double v) {
    if (!inRange(n)) return false;
    TCustomField& cf = ensureCustomFields();
    if (n >= cf.floatCount())
        CustomFieldDescriptions().EnsureSpaceForLoadingClassAndType(&classInfo(), kFieldCustomFloat,
                                                                    n + 1);
    return cf.setFloat(n, v);
}

void TVmDataObject::ClearCustomValue(int n) {
    if (customFields_) customFields_->clearFloat(n);
}

int32_t TVmDataObject::GetCustomInteger(int n, bool& defined, TOutputType ot) const {
    const auto* twin = dynamic_cast<const TBCVmDataObject*>(getBCasePointer());
    if (!twin) ot = TOutputType::otPresent;
    bool presentDefined = false;
    int32_t present = customFields_ ? customFields_->getInteger(n, presentDefined) : 0;
    if (ot == TOutputType::otPresent) {
        defined = presentDefined;
        return present;
    }
    bool baseDefined = false;
    int32_t base = twin->GetCustomInteger(n, baseDefined);
    if (ot == TOutputType::otBase) {
        defined = baseDefined;
        return base;
    }
    double v = TBCVmObject::ChangedOrDiffNumbersValue(ot, base, baseDefined, present,
                                                      presentDefined, defined);
    return static_cast<int32_t>(v);
}

bool TVmDataObject::SetCustomInteger(int n, int32_t v) {
    if (!inRange(n)) return false;
    TCustomField& cf = ensureCustomFields();
    if (n >= cf.integerCount())
        CustomFieldDescriptions().EnsureSpaceForLoadingClassAndType(&classInfo(),
                                                                    kFieldCustomInteger, n + 1);
    return cf.setInteger(n, v);
}

void TVmDataObject::ClearCustomInteger(int n) {
    if (customFields_) customFields_->clearInteger(n);
}

std::string TVmDataObject::GetCustomString(int n) const {
    return customFields_ ? customFields_->getString(n) : std::string();
}

bool TVmDataObject::SetCustomString(int n, const std::string& v) {
    if (!inRange(n)) return false;
    TCustomField& cf = ensureCustomFields();
    if (n >= cf.stringCount())
        CustomFieldDescriptions().EnsureSpaceForLoadingClassAndType(&classInfo(),
                                                                    kFieldCustomString, n + 1);
    return cf.setString(n, v);
}

double TVmDataObject::GetSpecialContourValue(bool& defined) const {
    defined = customFields_ && customFields_->HasSpecialContourValue;
    return defined ? customFields_->SpecialContourValue : 0.0;
}

void TVmDataObject::SetSpecialContourValue(float v) {
    TCustomField& cf = ensureCustomFields();
    cf.SpecialContourValue = v;
    cf.HasSpecialContourValue = true;
}

void TVmDataObject::ClearSpecialContourValue() {
    if (!customFields_) return;
    customFields_->HasSpecialContourValue = false;
    customFields_->SpecialContourValue = 0.0f;
}

bool TVmDataObject::CustomFieldsMemoDefined(std::vector<bool>& floats, std::vector<bool>& integers,
                                            std::vector<bool>& strings, bool& hasMemo) const {
    bool result = true;
    auto scan = [&](std::vector<bool>& flags, int held, auto isDefined) {
        for (std::size_t p = 1; p < flags.size(); ++p) {
            if (flags[p]) continue;
            int n = static_cast<int>(p) - 1;
            if (n >= held) continue;
            if (isDefined(n))
                flags[p] = true;
            else
                result = false;
        }
    };
    const TCustomField* cf = customFields_.get();
    scan(floats, cf ? cf->floatCount() : 0, [&](int n) {
        bool d = false;
        cf->getFloat(n, d);
        return d;
    });
    scan(integers, cf ? cf->integerCount() : 0, [&](int n) {
        bool d = false;
        cf->getInteger(n, d);
        return d;
    });
    scan(strings, cf ? cf->stringCount() : 0, [&](int n) { return !cf->getString(n).empty(); });
    bool own = !TheMemo.empty();
    if (!hasMemo && !own) result = false;
    if (own) hasMemo = true;
    return result;
}

// ---------------------------------------------------------------------
// Labels

std::string TVmDataObject::getAllLabels() const {
    TVmGenericDataModel* dm = getDataModel();
    if (!dm || !dm->objectLabels()) return {};
    return dm->objectLabels()->getLabelsForObjectAsString(this, false);
}

std::vector<std::string> TVmDataObject::getAllLabelsAsArray() const {
    TVmGenericDataModel* dm = getDataModel();
    if (!dm || !dm->objectLabels()) return {};
    return dm->objectLabels()->getLabelsAsArray(this);
}

bool TVmDataObject::GetPrimaryLabelOnly(std::string& label) const {
    label.clear();
    TVmGenericDataModel* dm = getDataModel();
    if (dm && dm->objectLabels())
        label = dm->objectLabels()->getPrimaryLabelForObjectAsString(this, "");
    return !textutil::trim(label).empty();
}

void TVmDataObject::AppendLabel(const std::string& newLabel, bool setPrimary) {
    TVmGenericDataModel* dm = getDataModel();
    if (!dm || !dm->objectLabels()) return;
    TVmLabelObjectManager& m = *dm->objectLabels();
    std::vector<std::string> present = m.getLabelsAsArray(this);
    std::vector<std::string> result;
    if (setPrimary) result.push_back(TVmLabelObjectManager::ConvertLabelForOutput(newLabel));
    bool found = false;
    for (const std::string& l : present) {
        std::string out = TVmLabelObjectManager::ConvertLabelForOutput(l);
        if (!textutil::sameText(l, newLabel)) {
            result.push_back(out);
        } else {
            found = true;
            if (!setPrimary) result.push_back(out);
        }
    }
    if (!setPrimary && !found)
        result.push_back(TVmLabelObjectManager::ConvertLabelForOutput(newLabel));
    m.buildLabelsFromString(this, textutil::joinStrings(result, ","), false);
}

std::string TVmDataObject::SGGetDBField(uint16_t field, int32_t loc, int32_t digits,
                                        int32_t decimals) const {
    std::string text = SGGetFieldObj(field, loc, digits, decimals);
    if (text.empty()) text = "NULL";
    TSGFieldTypeType t = variableType(&TVmDataObject::Class(), field, loc);
    if (t == TSGFieldTypeType::SGFieldTypeString ||
        t == TSGFieldTypeType::SGFieldTypeSingleComplexMag)
        text = "\"" + text + "\"";
    return text;
}

}  // namespace kx
