#include "objects/base/BaseCase.hpp"

#include <cmath>
#include <map>

#include "core/text/TextUtil.hpp"
#include "objects/base/ChangeTolerances.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/FieldTable.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/RegisterObjectBase.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNameManager.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TBCVmObject, TVmObject)
KX_VM_CLASS_DEFINE(TBCVmDataObject, TBCVmObject)

namespace {

std::map<const ClassInfo*, BaseCaseHooks>& bcHooks() {
    static std::map<const ClassInfo*, BaseCaseHooks> m;
    return m;
}

bool isGenericStorage(TBCFieldStorage s) {
    return s == TBCFieldStorage::bcfsGeneric || s == TBCFieldStorage::bcfsGenericBoolean;
}

// The nearest class of the chain that names an associated class.
const ClassInfo* associated(const ClassInfo& twin) {
    for (const ClassInfo* c = &twin; c; c = c->parent()) {
        auto it = bcHooks().find(c);
        if (it != bcHooks().end() && it->second.associatedObjectClass)
            return it->second.associatedObjectClass;
    }
    return nullptr;
}

const TBCVmObject* copyOf(const TVmObject& present) {
    return dynamic_cast<const TBCVmObject*>(present.getBCasePointer());
}

TSGFieldTypeType typeOf(const TVmObject& present, uint16_t field, int32_t loc) {
    return variableType(&present.classInfo(), field, loc);
}

bool sameNumbers(const TVmObject& present, uint16_t field, int32_t loc, double p, double b) {
    if (typeOf(present, field, loc) == TSGFieldTypeType::SGFieldTypeInteger)
        return std::lround(p) == std::lround(b);
    return !GetObjectVariableCharacteristicManager().CompareTreatAsDifferent(&present.classInfo(),
                                                                             field, loc, p, b);
}

std::string numberText(const TVmObject& present, uint16_t field, int32_t loc, double v,
                       int32_t width, int32_t decimals) {
    if (typeOf(present, field, loc) == TSGFieldTypeType::SGFieldTypeInteger)
        return std::to_string(std::lround(v));
    return bridge::formatReal(v, width, decimals);
}

}  // namespace

// ---------------------------------------------------------------------
// Generic store

void TBCVmObjectHandleGeneric::SetStoreCounts(int32_t values, int32_t integers, int32_t strings,
                                              int32_t booleans) {
    if (values > static_cast<int32_t>(values_.size()))
        values_.resize(static_cast<std::size_t>(values), {0.0f, false});
    if (integers > static_cast<int32_t>(integers_.size()))
        integers_.resize(static_cast<std::size_t>(integers), {0, false});
    if (strings > static_cast<int32_t>(strings_.size()))
        strings_.resize(static_cast<std::size_t>(strings));
    if (booleans > static_cast<int32_t>(booleans_.size()))
        booleans_.resize(static_cast<std::size_t>(booleans), false);
    values_.shrink_to_fit();
    integers_.shrink_to_fit();
    strings_.shrink_to_fit();
    booleans_.shrink_to_fit();
}

void TBCVmObjectHandleGeneric::StoreGenericField(const TVmObject& present, uint16_t field,
                                                 int32_t loc) {
    TBCFieldStorage storage = TBCFieldStorage::bcfsNone;
    int32_t pos = 0;
    TSGFieldTypeType type = TSGFieldTypeType::SGFieldTypeSingle;
    GetVmVariableNameManager().TryGetBaseCaseInfo(&present.classInfo(), TSGFieldTypeRec{field, loc},
                                                  storage, pos, type);
    if (!isGenericStorage(storage)) return;
    const TBCVmObject* copy = copyOf(present);
    if (!copy || copy->GenericPreventStorageInBaseCase(field, loc) || pos < 0) return;
    bool valid = false;
    switch (type) {
        case TSGFieldTypeType::SGFieldTypeSingle: {
            double v = present.SGGetValueObj(field, loc, TOutputType::otPresent, valid);
            if (pos < static_cast<int32_t>(values_.size()))
                values_[pos] = {static_cast<float>(v), valid};
            break;
        }
        case TSGFieldTypeType::SGFieldTypeInteger: {
            double v = present.SGGetValueObj(field, loc, TOutputType::otPresent, valid);
            if (pos < static_cast<int32_t>(integers_.size()))
                integers_[pos] = {static_cast<int32_t>(std::lround(v)), valid};
            break;
        }
        case TSGFieldTypeType::SGFieldTypeString:
            if (storage == TBCFieldStorage::bcfsGenericBoolean) {
                if (pos < static_cast<int32_t>(booleans_.size()))
                    booleans_[pos] =
                        bridge::textToBoolean(present.SGGetFieldObj(field, loc, 12, 6));
            } else if (pos < static_cast<int32_t>(strings_.size())) {
                strings_[pos] = present.SGGetFieldObj(field, loc, 12, 6);
            }
            break;
        default:
            break;
    }
}

bool TBCVmObjectHandleGeneric::GetStoredText(const ClassInfo* cls, uint16_t field, int32_t loc,
                                             int32_t width, int32_t decimals,
                                             std::string& text) const {
    TBCFieldStorage storage = TBCFieldStorage::bcfsNone;
    int32_t pos = 0;
    TSGFieldTypeType type = TSGFieldTypeType::SGFieldTypeSingle;
    GetVmVariableNameManager().TryGetBaseCaseInfo(cls, TSGFieldTypeRec{field, loc}, storage, pos,
                                                  type);
    if (!isGenericStorage(storage) || pos < 0) return false;
    switch (type) {
        case TSGFieldTypeType::SGFieldTypeSingle:
            if (pos >= static_cast<int32_t>(values_.size())) return false;
            text =
                values_[pos].second ? bridge::formatReal(values_[pos].first, width, decimals) : "";
            return true;
        case TSGFieldTypeType::SGFieldTypeInteger:
            if (pos >= static_cast<int32_t>(integers_.size())) return false;
            text = integers_[pos].second ? std::to_string(integers_[pos].first) : "";
            return true;
        case TSGFieldTypeType::SGFieldTypeString:
            if (storage == TBCFieldStorage::bcfsGenericBoolean) {
                if (pos >= static_cast<int32_t>(booleans_.size())) return false;
                text = BooleanToYesNo(booleans_[pos]);
            } else {
                if (pos >= static_cast<int32_t>(strings_.size())) return false;
                text = strings_[pos];
            }
            return true;
        default:
            return false;
    }
}

bool TBCVmObjectHandleGeneric::GetStoredValue(const ClassInfo* cls, uint16_t field, int32_t loc,
                                              double& value, bool& valid) const {
    TBCFieldStorage storage = TBCFieldStorage::bcfsNone;
    int32_t pos = 0;
    TSGFieldTypeType type = TSGFieldTypeType::SGFieldTypeSingle;
    GetVmVariableNameManager().TryGetBaseCaseInfo(cls, TSGFieldTypeRec{field, loc}, storage, pos,
                                                  type);
    if (!isGenericStorage(storage) || pos < 0) return false;
    if (type == TSGFieldTypeType::SGFieldTypeSingle && pos < static_cast<int32_t>(values_.size())) {
        value = values_[pos].first;
        valid = values_[pos].second;
        return true;
    }
    if (type == TSGFieldTypeType::SGFieldTypeInteger &&
        pos < static_cast<int32_t>(integers_.size())) {
        value = integers_[pos].first;
        valid = integers_[pos].second;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------
// TBCVmObject

void TBCVmObject::declareTwin(ClassInfo& twin, ClassInfo& present) {
    bcHooks()[&twin].associatedObjectClass = &present;
    const ClassInfo* t = &twin;
    present.hooks().getBCasePointerClass = [t](const ClassInfo&) { return t; };
}

const ClassInfo* TBCVmObject::AssociatedObjectClass(const ClassInfo& twin) {
    return associated(twin);
}

BaseCaseHooks& TBCVmObject::hooksOf(const ClassInfo& twin) {
    return bcHooks()[&twin];
}

void TBCVmObject::UpdateCustom(const TVmObject& present, TVmGenericDataModel*) {
    fDataMaintainerStringSpec = present.SGGetFieldObj(4453, 0, 0, 0);
    fDataMaintainerString = present.SGGetFieldObj(4449, 0, 0, 0);
    std::string d;
    TDataMaintainerRoot* dm = present.GetDataMaintainerUsed(d);
    fBCDataMaintainer = dm ? dm->getBCasePointer() : nullptr;
    const ClassInfo* assoc = associated(classInfo());
    const TSGFieldList* list = nullptr;
    int32_t v = 0, i = 0, s = 0, b = 0;
    if (assoc && GetVmVariableNameManager().TryReferenceTo_SGFieldListHandleGeneric(assoc, list, v,
                                                                                    i, s, b)) {
        generic_.SetStoreCounts(v, i, s, b);
        for (int k = 0; list && k < list->Count(); ++k)
            generic_.StoreGenericField(present, static_cast<uint16_t>(list->item(k)->TheField),
                                       list->item(k)->busloc);
    }
}

std::string TBCVmObject::WhoAmIByKeyFieldStatusOriginalClass(int how) const {
    std::string t = WhoAmIByKeyFieldStatus(how);
    if (textutil::startsWithNoCase(textutil::trim(t), "REMOVED")) t = textutil::trim(t).substr(7);
    return t;
}

std::string TBCVmObject::getPrimaryLabelForObjectAsString(const std::string& encloser) const {
    std::string l = GetPrimaryLabel();
    if (l.empty() || encloser.empty()) return l;
    return encloser + textutil::replaceAll(l, encloser, encloser + encloser) + encloser;
}

TDataMaintainerRoot* TBCVmObject::GetDataMaintainerUsed(std::string& description) const {
    description.clear();
    auto* copy = dynamic_cast<const TBCDataMaintainer*>(fBCDataMaintainer);
    return copy ? copy->fPointerToPresentDataMaintainer : nullptr;
}

bool TBCVmObject::CheckDataMaintainerDisplayFilter() const {
    const ObjectSwitches& sw = objectSwitches();
    const ClassInfo* assoc = associated(classInfo());
    if (!sw.UseDataMaintainerFiltering || !assoc ||
        assoc->DataMaintainerSupport() == TDataMaintainerSupport::dmsupNo)
        return true;
    if (!fBCDataMaintainer) return false;
    std::string d;
    const TDataMaintainerRoot* present = GetDataMaintainerUsed(d);
    if (!present) return sw.BaseCaseMissingPresentPassesFilter;
    int guard = 0;
    while (present && guard++ < 100000) {
        if (present->displayFilter()) return true;
        present = present->ParentDataMaintainer();
    }
    return false;
}

double TBCVmObject::ChangedOrDiffNumbersValue(TOutputType ot, double base, bool baseValid,
                                              double present, bool presentValid, bool& valid) {
    if (ot == TOutputType::otDiff) {
        valid = baseValid || presentValid;
        return present - base;
    }
    valid = presentValid;
    return present;
}

std::string TBCVmObject::UnchangedFieldMarker(const TVmObject& present, uint16_t field,
                                              int32_t loc) {
    return present.PutDataAllowBlanksObject(field, loc) ? "_same_" : "";
}

std::string TBCVmObject::ChangedOrDiffNumbersString(const ClassInfo&, bool key, TOutputType ot,
                                                    double base, bool baseValid, double present,
                                                    bool presentValid, const TVmObject& presentObj,
                                                    uint16_t field, int32_t loc, int32_t width,
                                                    int32_t decimals) {
    const std::string P =
        presentValid ? numberText(presentObj, field, loc, present, width, decimals) : "";
    const bool same =
        (baseValid && presentValid && sameNumbers(presentObj, field, loc, present, base)) ||
        (!baseValid && !presentValid);
    const std::string marker = UnchangedFieldMarker(presentObj, field, loc);
    if (key || objectSwitches().DifferenceShowBothPresentBase) {
        std::string B =
            !baseValid ? ""
                       : (same ? P : numberText(presentObj, field, loc, base, width, decimals));
        if (same) return ot == TOutputType::otDiff || key ? P : marker;
        if (key && B.empty()) return P;
        return P + "|" + B;
    }
    if (ot == TOutputType::otDiff) {
        if (baseValid && presentValid)
            return numberText(presentObj, field, loc, present - base, width, decimals);
        if (baseValid) return numberText(presentObj, field, loc, 0.0 - base, width, decimals);
        return P;
    }
    if (baseValid && !presentValid) return "";
    if (presentValid && !baseValid) return P;
    if (!baseValid && !presentValid) return marker;
    return same ? marker : P;
}

std::string TBCVmObject::ChangedOrDiffStringsString(bool key, TOutputType ot,
                                                    const TVmObject& presentObj, uint16_t field,
                                                    int32_t loc, const std::string& base,
                                                    bool hasBase, const std::string& present) {
    if (!hasBase) return present;
    const bool differ = textutil::upperTrim(base) != textutil::upperTrim(present);
    const bool both = objectSwitches().DifferenceShowBothPresentBase;
    if (ot == TOutputType::otDiff) return differ ? present + "|" + base : present;
    if (key) return differ && both ? present + "|" + base : present;
    if (!differ) return UnchangedFieldMarker(presentObj, field, loc);
    return both ? present + "|" + base : present;
}

std::string TBCVmObject::CompareSGGetFieldValueCommon(const ClassInfo& twin, bool key,
                                                      const TVmObject& present, TOutputType ot,
                                                      uint16_t field, int32_t loc, int32_t width,
                                                      int32_t decimals) {
    const TBCVmObject* copy = copyOf(present);
    bool bv = false, pv = false;
    double b = copy ? copy->SGGetValueObj(field, loc, ot, bv) : 0.0;
    double p = present.SGGetValueObj(field, loc, TOutputType::otPresent, pv);
    if (ot == TOutputType::otBase) {
        if (bv) return numberText(present, field, loc, b, width, decimals);
        if (key) return pv ? numberText(present, field, loc, p, width, decimals) : std::string();
        return {};
    }
    return ChangedOrDiffNumbersString(twin, key, ot, b, bv, p, pv, present, field, loc, width,
                                      decimals);
}

std::string TBCVmObject::CompareSGGetFieldStringCommon(bool key, const TVmObject& present,
                                                       TOutputType ot, uint16_t field, int32_t loc,
                                                       int32_t width, int32_t decimals) {
    const TBCVmObject* copy = copyOf(present);
    std::string base = copy ? copy->SGGetFieldObj(field, loc, width, decimals) : std::string();
    std::string p = present.SGGetFieldObj(field, loc, width, decimals);
    if (ot == TOutputType::otBase) return copy ? base : (key ? p : std::string());
    return ChangedOrDiffStringsString(key, ot, present, field, loc, base, copy != nullptr, p);
}

double TBCVmObject::CompareSGGetValueCommon(const TVmObject& present, TOutputType ot,
                                            uint16_t field, int32_t loc, bool& valid) {
    const TBCVmObject* copy = copyOf(present);
    bool pv = false;
    double p = present.SGGetValueObj(field, loc, TOutputType::otPresent, pv);
    if (ot == TOutputType::otBase) {
        if (!copy) {
            valid = pv;
            return p;
        }
        return copy->SGGetValueObj(field, loc, ot, valid);
    }
    bool bv = false;
    double b = copy ? copy->SGGetValueObj(field, loc, TOutputType::otBase, bv) : 0.0;
    return ChangedOrDiffNumbersValue(ot, b, bv, p, pv, valid);
}

std::string TBCVmObject::CompareSGGetField(const ClassInfo& twin, const TVmObject& present,
                                           TOutputType ot, uint16_t field, int32_t loc,
                                           int32_t digits, int32_t decimals) {
    for (const ClassInfo* c = &twin; c; c = c->parent()) {
        auto it = bcHooks().find(c);
        if (it == bcHooks().end() || !it->second.compareField) continue;
        std::string text;
        if (it->second.compareField(twin, present, ot, field, loc, digits, decimals, text))
            return text;
    }
    const TBCVmObject* copy = copyOf(present);
    if (!copy)
        return ot == TOutputType::otBase ? std::string()
                                         : present.SGGetFieldObj(field, loc, digits, decimals);
    const ClassInfo* cls = &present.classInfo();
    TBCFieldStorage storage = TBCFieldStorage::bcfsNone;
    int32_t pos = 0;
    TSGFieldTypeType type = TSGFieldTypeType::SGFieldTypeSingle;
    GetVmVariableNameManager().TryGetBaseCaseInfo(cls, TSGFieldTypeRec{field, loc}, storage, pos,
                                                  type);
    if (isGenericStorage(storage) && (type == TSGFieldTypeType::SGFieldTypeSingle ||
                                      type == TSGFieldTypeType::SGFieldTypeInteger)) {
        double b = 0;
        bool bv = false;
        copy->genericStore().GetStoredValue(cls, field, loc, b, bv);
        if (ot == TOutputType::otBase)
            return bv ? numberText(present, field, loc, b, digits, decimals) : "";
        bool pv = false;
        double p = present.SGGetValueObj(field, loc, TOutputType::otPresent, pv);
        return ChangedOrDiffNumbersString(twin, false, ot, b, bv, p, pv, present, field, loc,
                                          digits, decimals);
    }
    std::string stored;
    if (isGenericStorage(storage) &&
        copy->genericStore().GetStoredText(cls, field, loc, digits, decimals, stored)) {
        if (ot == TOutputType::otBase) return stored;
        return ChangedOrDiffStringsString(false, ot, present, field, loc, stored, true,
                                          present.SGGetFieldObj(field, loc, digits, decimals));
    }
    return present.SGGetFieldObj(field, loc, digits, decimals);
}

double TBCVmObject::CompareSGGetValue(const ClassInfo&, const TVmObject& present, TOutputType ot,
                                      uint16_t field, int32_t loc, bool& valid) {
    const TBCVmObject* copy = copyOf(present);
    const ClassInfo* cls = &present.classInfo();
    if (copy) {
        double b = 0;
        bool bv = false;
        if (copy->genericStore().GetStoredValue(cls, field, loc, b, bv)) {
            if (ot == TOutputType::otBase) {
                valid = bv;
                return b;
            }
            bool pv = false;
            double p = present.SGGetValueObj(field, loc, TOutputType::otPresent, pv);
            return ChangedOrDiffNumbersValue(ot, b, bv, p, pv, valid);
        }
    } else if (ot == TOutputType::otBase) {
        valid = false;
        return 0.0;
    }
    return present.SGGetValueObj(field, loc, ot, valid);
}

// ---------------------------------------------------------------------
// TBCVmDataObject

void TBCVmDataObject::UpdateCustom(const TVmObject& present, TVmGenericDataModel* dm) {
    TBCVmObject::UpdateCustom(present, dm);
    labels_.clear();
    if (dm && dm->objectLabels()) labels_ = dm->objectLabels()->getLabelsAsArray(&present);
    if (auto* d = dynamic_cast<const TVmDataObject*>(&present)) {
        TheMemo = d->TheMemo;
        custom_.reset();
        if (d->customFields()) {
            custom_ = std::make_unique<TCustomField>();
            custom_->copyValuesFrom(*d->customFields());
        }
    } else {
        custom_.reset();
    }
}

std::string TBCVmDataObject::GetPrimaryLabel() const {
    return labels_.empty() ? std::string() : labels_[0];
}

double TBCVmDataObject::GetCustomValue(int i, bool& defined) const {
    defined = false;
    return custom_ ? custom_->getFloat(i, defined) : 0.0;
}

int32_t TBCVmDataObject::GetCustomInteger(int i, bool& defined) const {
    defined = false;
    return custom_ ? custom_->getInteger(i, defined) : 0;
}

std::string TBCVmDataObject::GetCustomString(int i) const {
    return custom_ ? custom_->getString(i) : std::string();
}

// ---------------------------------------------------------------------
// Registration

namespace {

// Chooser texts of the custom values by the custom field descriptions.
void customValueCaptions(FieldDecl& d, uint16_t field) {
    d.avail = [field](const ClassInfo& self, int32_t loc, int32_t& m, TVmGenericDataModel*) {
        return CustomFieldDescriptions().GetFieldAvailOf(&self, field, loc, m, true);
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel*) {
        return CustomFieldDescriptions().GetColHeaderOf(&self, field, loc);
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        return CustomFieldDescriptions().GetFieldDescriptionOf(&self, field, loc);
    };
}

// Chooser texts of the fields as the present class answers them.
void presentClassCaptions(FieldDecl& d, uint16_t field) {
    d.avail = [field](const ClassInfo& self, int32_t loc, int32_t& m, TVmGenericDataModel* dm) {
        const ClassInfo* assoc = associated(self);
        m = 0;
        return assoc ? assoc->SGGetFieldAvail(field, loc, m, dm) : std::string();
    };
    d.header = [field](const ClassInfo& self, int32_t loc, TVmGenericDataModel* dm) {
        const ClassInfo* assoc = associated(self);
        return assoc ? assoc->SGGetColHeader(field, loc, dm) : std::string();
    };
    d.description = [field](const ClassInfo& self, int32_t loc) {
        const ClassInfo* assoc = associated(self);
        return assoc ? assoc->sgGetFieldDescription(field, loc) : std::string();
    };
}

// The fields that a data object's twin keeps itself: the custom values
// (one location per value) and the labels and memo. Only their texts,
// values and chooser texts are the twin's.
void declareTwinDataRows(ClassInfo& dc) {
    using Twin = TBCVmDataObject;
    FieldTable<Twin> t(dc);
    t.globalRows(false);
    FieldDecl& floats =
        t.custom(kFieldCustomFloat, 0, nullptr, FieldRowKind::Real)
            .format([](const Twin& o, const FieldTextArgs& a) {
                bool defined = false;
                double v = o.GetCustomValue(a.loc, defined);
                return defined ? bridge::formatReal(v, a.digits, a.decimals) : std::string();
            })
            .everyLocation()
            .inheritRest()
            .irregular();
    customValueCaptions(floats, kFieldCustomFloat);
    floats.value = [](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
        return static_cast<const Twin&>(o).GetCustomValue(loc, valid);
    };
    FieldDecl& strings =
        t.custom(kFieldCustomString, 0, nullptr, FieldRowKind::Text)
            .format([](const Twin& o, const FieldTextArgs& a) { return o.GetCustomString(a.loc); })
            .everyLocation()
            .inheritRest()
            .irregular();
    customValueCaptions(strings, kFieldCustomString);
    FieldDecl& integers = t.custom(kFieldCustomInteger, 0, nullptr, FieldRowKind::Integer)
                              .format([](const Twin& o, const FieldTextArgs& a) {
                                  bool defined = false;
                                  int32_t v = o.GetCustomInteger(a.loc, defined);
                                  return defined ? std::to_string(v) : std::string();
                              })
                              .everyLocation()
                              .inheritRest()
                              .irregular();
    customValueCaptions(integers, kFieldCustomInteger);
    integers.value = [](const TVmObject& o, int32_t loc, TOutputType, bool& valid) {
        return static_cast<double>(static_cast<const Twin&>(o).GetCustomInteger(loc, valid));
    };
    presentClassCaptions(
        t.text(865, 0, nullptr,
               [](const Twin& o, int32_t) {
                   std::vector<std::string> out;
                   for (const std::string& l : o.storedLabels())
                       out.push_back(TVmLabelObjectManager::ConvertLabelForOutput(l));
                   return textutil::joinStrings(out, ",");
               })
            .everyLocation()
            .inheritRest()
            .irregular(),
        865);
    presentClassCaptions(
        t.text(867, 0, nullptr, [](const Twin& o, int32_t) { return o.GetPrimaryLabel(); })
            .everyLocation()
            .inheritRest()
            .irregular(),
        867);
    presentClassCaptions(
        t.text(1115, 0, nullptr,
               [](const Twin& o, int32_t) { return bridge::encodeLineBreaks(o.memo()); })
            .everyLocation()
            .inheritRest()
            .irregular(),
        1115);
    t.install();
}

}  // namespace

void registerBaseCase(Registry& r) {
    ClassInfo& c = TBCVmObject::Class();
    if (c.sealed()) return;
    r.addClass(c);
    ClassHooks& h = c.hooks();
    h.dataMaintainerSupport = [](const ClassInfo&) {
        return TDataMaintainerSupport::dmsupYesClassAlwaysInherit;
    };
    h.dataMaintainerHelpExplanation = [](const ClassInfo&) {
        return std::string("Handled in base case");
    };
    h.neverUseRegisteredVariableNames = [](const ClassInfo&) { return true; };
    h.sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        m.AddVariableNameTypeUnits(&self, "LinkStatus", TSGFieldTypeType::sgFieldTypeUseDefault, "",
                                   TSGFieldTypeRec{4586, 0});
        if (const ClassInfo* assoc = associated(self))
            m.CopyVariableNameTypeUnitsBetweenClassesOnlyThese(assoc, &self, "", nullptr);
    };
    h.sgBusLocIncreasesDynamically = [](const ClassInfo& self, uint16_t field) {
        const ClassInfo* assoc = associated(self);
        return assoc ? assoc->sgBusLocIncreasesDynamically(field) : false;
    };
    h.sgGetFieldAvail = [](const ClassInfo& self, uint16_t field, int32_t loc, int32_t& maxLoc,
                           TVmGenericDataModel* dm) -> std::string {
        maxLoc = 0;
        if (field == 4586) return loc == 0 ? "Link Status" : "";
        const ClassInfo* assoc = associated(self);
        if (!assoc) return {};
        if (field == 4449 || field == 4453) return assoc->SGGetFieldAvail(field, loc, maxLoc, dm);
        if (!isGenericStorage(GetVmVariableNameManager().TryGetBaseCaseStorage(
                assoc, TSGFieldTypeRec{field, loc})))
            return {};
        return assoc->SGGetFieldAvail(field, loc, maxLoc, dm);
    };
    h.sgGetColHeader = [](const ClassInfo& self, uint16_t field, int32_t loc,
                          TVmGenericDataModel* dm) {
        if (field == 4586) return std::string("Link Status");
        const ClassInfo* assoc = associated(self);
        return assoc ? assoc->SGGetColHeader(field, loc, dm) : std::string();
    };
    h.objectName = [](const ClassInfo& self) {
        const ClassInfo* assoc = associated(self);
        return assoc ? "Removed" + assoc->objectName() : self.className().substr(1);
    };
    h.objectNamePretty = [](const ClassInfo& self) {
        const ClassInfo* assoc = associated(self);
        return assoc ? "Removed " + assoc->objectNamePretty() : self.objectName();
    };
    h.objectPathPretty = [](const ClassInfo& self, TVmGenericDataModel*) {
        std::string p = bridge::caseObjectNamePretty(self.objectName());
        return p.empty() ? std::string("Difference Flows") : p;
    };
    h.getKeyFields = [](const ClassInfo& self) {
        const ClassInfo* assoc = associated(self);
        return assoc ? assoc->getKeyFields() : KeyFieldSet{};
    };
    h.getKeyFieldsSecondary = [](const ClassInfo& self) {
        const ClassInfo* assoc = associated(self);
        return assoc ? assoc->getKeyFieldsSecondary() : KeyFieldSet{};
    };
    h.getExtraKeyFields = [](const ClassInfo& self) {
        const ClassInfo* assoc = associated(self);
        return assoc ? assoc->getExtraKeyFields() : std::vector<TSGFieldTypeRec>{};
    };
    {
        // The twin keeps the maintainer texts and its link; every other
        // aspect of these fields is the root's (or the hooks').
        FieldTable<TBCVmObject> t(c);
        t.globalRows(false);
        t.text(4449, 0, nullptr,
               [](const TBCVmObject& o, int32_t) { return o.fDataMaintainerString; })
            .everyLocation()
            .inheritRest();
        t.text(4453, 0, nullptr,
               [](const TBCVmObject& o, int32_t) { return o.fDataMaintainerStringSpec; })
            .everyLocation()
            .inheritRest();
        t.text(4586, 0, nullptr, [](const TBCVmObject& o, int32_t) { return o.LinkValidString(); })
            .everyLocation()
            .inheritRest();
        t.install();
    }
    c.seal();

    ClassInfo& dc = TBCVmDataObject::Class();
    r.addClass(dc);
    declareTwinDataRows(dc);
    TBCVmObject::hooksOf(dc).compareField =
        [](const ClassInfo&, const TVmObject& present, TOutputType ot, uint16_t field, int32_t loc,
           int32_t digits, int32_t decimals, std::string& text) {
            if (field != 865 && field != 867 && field != 1115) return false;
            text = TBCVmObject::CompareSGGetFieldStringCommon(false, present, ot, field, loc,
                                                              digits, decimals);
            return true;
        };
    dc.seal();
}

}  // namespace kx
