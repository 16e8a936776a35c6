#include "objects/model/ModelCaches.hpp"

#include <algorithm>

#include "objects/model/CaseDataModel.hpp"
#include "objects/base/ExternalLists.hpp"
#include "objects/model/ObjectExtras.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

KX_VM_CLASS_DEFINE(TModelCriteria, TVmObject)
KX_VM_CLASS_DEFINE(TModelResultOverride, TVmObject)
KX_VM_CLASS_DEFINE(TColorMap, TVmObject)

namespace {

// Names of criteria, overrides and colour maps compare trimmed and without
// regard to letter case.
std::string nameKey(const std::string& name) {
    return textutil::upperTrim(name);
}

// The value and text of a field read for a reference value: the text with
// 32 digits and 16 decimals, trimmed, and its number (0 when it is none).
void readReferenceValue(const TVmObject& obj, uint16_t field, int32_t loc, double& value,
                        std::string& text) {
    text = textutil::trim(obj.SGGetField(field, loc, 32, 16));
    if (!textutil::tryParseReal(text, value)) value = 0.0;
}

}  // namespace

ModelExpressionListFactory& modelExpressionListFactory() {
    static ModelExpressionListFactory f;
    return f;
}

// ---------------------------------------------------------------------
// Model criteria lists

TModelCriteria* TModelCriteriaList::FindModelCriteria(const std::string& name, int& pos) const {
    const std::string key = nameKey(name);
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const VmPtr<TModelCriteria>& c, const std::string& k) {
                                   return nameKey(c->Name()) < k;
                               });
    pos = static_cast<int>(it - items_.begin());
    return it != items_.end() && nameKey((*it)->Name()) == key ? it->get() : nullptr;
}

TModelCriteria* TModelCriteriaList::AddOrInsert(VmPtr<TModelCriteria> criteria) {
    if (!criteria) return nullptr;
    int pos = 0;
    if (FindModelCriteria(criteria->Name(), pos)) return nullptr;
    TModelCriteria* raw = criteria.get();
    items_.insert(items_.begin() + pos, std::move(criteria));
    return raw;
}

bool TModelCriteriaList::Remove(TModelCriteria* criteria) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const VmPtr<TModelCriteria>& c) { return c.get() == criteria; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

// ---------------------------------------------------------------------
// Model result overrides

TModelResultOverride* TModelResultOverrideDict::AddOrReturnModelResultOverride(
    const std::string& name, TVmDataModel* dm, bool& wasAdded) {
    wasAdded = false;
    const std::string key = nameKey(name);
    auto it = items_.find(key);
    if (it != items_.end()) return it->second.get();
    wasAdded = true;
    auto mro = makeVm<TModelResultOverride>(textutil::trim(name), dm);
    TModelResultOverride* raw = mro.get();
    items_.emplace(key, std::move(mro));
    return raw;
}

TModelResultOverride* TModelResultOverrideDict::ReturnModelResultOverride(
    const std::string& name) const {
    auto it = items_.find(nameKey(name));
    return it != items_.end() ? it->second.get() : nullptr;
}

TModelResultOverride* TModelResultOverrideDict::ReturnFirstEnabledMROOrEntireList(
    const TVmObject* modelObject, std::vector<TModelResultOverride*>* list) const {
    TModelResultOverride* first = nullptr;
    for (const auto& [key, mro] : items_) {
        if (mro->ModelObject != modelObject) continue;
        if (!first && mro->Enabled) first = mro.get();
        if (list)
            list->push_back(mro.get());
        else if (first)
            break;
    }
    return first;
}

bool TModelResultOverrideDict::GetAnalogAndBooleanValueForModelObject(const TVmObject* modelObject,
                                                                      float& analog,
                                                                      bool& boolean) const {
    TModelResultOverride* mro = ReturnFirstEnabledMROOrEntireList(modelObject, nullptr);
    if (!mro) return false;
    analog = mro->AnalogValue;
    boolean = mro->BooleanValue;
    return true;
}

bool TModelResultOverrideDict::RemoveModelResultOverride(TModelResultOverride* mro) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->second.get() == mro) {
            items_.erase(it);
            return true;
        }
    return false;
}

void TModelResultOverrideDict::forgetModelObject(const TVmObject* obj) {
    for (auto& [key, mro] : items_)
        if (mro->ModelObject == obj) mro->ModelObject = nullptr;
}

std::vector<std::string> TModelResultOverrideDict::names() const {
    std::vector<std::string> v;
    for (const auto& [key, mro] : items_)
        v.push_back(mro->Name());
    return v;
}

// ---------------------------------------------------------------------
// Colour maps

const std::vector<std::string>& PreDefinedColorMapNames() {
    static const std::vector<std::string> names = {
        "Blue=low, Red=High",
        "Dark Blue=low, Dark Red=High",
        "Blue to Red. Highlight Limit",
        "Weather Radar. Nominal to High",
        "Weather Radar. Nominal to Low",
        "Blue=low, Red=High. Only Show Limit",
        "Black=low, White=high",
        "Black=low, White=high. Highlight Limit",
        "Discrete 10 color",
        "Discrete 20 color",
        "Discrete 10 Black & White",
        "Discrete 20 Black & White",
        "Discrete 2 Red/Blue",
        "Discrete 10 Red/Blue",
        "Discrete 11 Red/Blue",
        "Discrete 14 Red/Blue",
        "Discrete 15 Red/Blue",
        "Discrete 20 Red/Blue",
        "Discrete 21 Red/Blue",
        "Discrete 100 color",
        "Discrete 10 Brown/Purple",
        "Discrete 11 Brown/Purple",
        "Discrete 10 Purple",
        "Discrete 10 Yellow/Blue",
        "Discrete 10 Brown",
        "Discrete 10 Green",
        "Discrete 2 Red/Green",
        "Discrete 2 Yellow/Purple",
        "Discrete Cyclic 24",
        "Cyclic 24",
        "Discrete Cyclic 12",
        "Cyclic 12",
        "Cyclic RGB and Black",
        "IntegerA 16 Color",
        "Deadband, Discrete 10 Red/Blue",
        "Deadband, Discrete 10 Brown/Purple",
    };
    return names;
}

int FindStandardColorMapIndex(const std::string& name) {
    const std::string t = textutil::trim(name);
    const auto& names = PreDefinedColorMapNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == t) return static_cast<int>(i);
    return -1;
}

void TColorMap::SetPredefinedColorMap(int index) {
    if (index < 0 || index >= static_cast<int>(PreDefinedColorMapNames().size())) return;
    PredefinedIndex = index;
    valueMap = false;
    Points.clear();
}

void TColorMap::SetSameAsOtherColorMap(const TColorMap& other) {
    if (&other == this) return;
    valueMap = other.valueMap;
    PredefinedIndex = other.PredefinedIndex;
    Points = other.Points;
}

int TColorMapList::IndexOfName(const std::string& name) const {
    const std::string key = nameKey(name);
    for (size_t i = 0; i < items_.size(); ++i)
        if (nameKey(items_[i]->Name) == key) return static_cast<int>(i);
    return -1;
}

TColorMap* TColorMapList::Add(VmPtr<TColorMap> map) {
    if (!map) return nullptr;
    items_.push_back(std::move(map));
    return items_.back().get();
}

bool TColorMapList::Remove(TColorMap* map) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const VmPtr<TColorMap>& m) { return m.get() == map; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

// ---------------------------------------------------------------------
// The evaluation caches of a case model

void ModelEvaluationCaches::forget(const TVmObject* obj) {
    if (expressionValues) expressionValues->erase(obj);
    if (ctgExpressionValues) ctgExpressionValues->erase(obj);
    if (criteriaForBaseCase) criteriaForBaseCase->erase(obj);
    if (criteriaDuringCTG) criteriaDuringCTG->erase(obj);
}

void TVmDataModel::forgetCachedObject(const TVmObject* obj) {
    if (caches_) caches_->forget(obj);
    if (overrides_) overrides_->forgetModelObject(obj);
}

int32_t TVmDataModel::ExpressionObjectEvalLevel() const {
    return caches_->evalLevel;
}

bool TVmDataModel::hasExpressionObjectEvalDict() const {
    return caches_->expressionValues != nullptr;
}

bool TVmDataModel::hasCTGExpressionObjectEvalDict() const {
    return caches_->ctgExpressionValues != nullptr;
}

bool TVmDataModel::hasModelCriteriaDuringCTGDict() const {
    return caches_->criteriaDuringCTG != nullptr;
}

void TVmDataModel::CreateExpressionObjectEvalDict() {
    if (caches_->evalLevel == 0)
        caches_->expressionValues = std::make_unique<std::map<const TVmObject*, double>>();
    ++caches_->evalLevel;
}

void TVmDataModel::DestroyExpressionObjectEvalDict() {
    // Nested passes share one cache; the outermost pass frees it. An
    // unbalanced call leaves the level below 0 and frees nothing further.
    --caches_->evalLevel;
    if (caches_->evalLevel == 0) caches_->expressionValues.reset();
}

bool TVmDataModel::CanGetExpressionObjectValue(const TVmObject* expression, double& value) const {
    if (UseCTGExpressionObjectEvalDict && caches_->ctgExpressionValues) {
        auto it = caches_->ctgExpressionValues->find(expression);
        if (it != caches_->ctgExpressionValues->end()) {
            value = it->second;
            return true;
        }
    }
    if (caches_->expressionValues) {
        auto it = caches_->expressionValues->find(expression);
        if (it != caches_->expressionValues->end()) {
            value = it->second;
            return true;
        }
    }
    return false;
}

void TVmDataModel::StoreExpressionObjectValue(const TVmObject* expression, double value) {
    if (UseCTGExpressionObjectEvalDict && caches_->ctgExpressionValues)
        (*caches_->ctgExpressionValues)[expression] = value;
    if (caches_->expressionValues) (*caches_->expressionValues)[expression] = value;
}

void TVmDataModel::CreateCTGExpressionObjectEvalDictAndAllowUse(bool& origUse) {
    origUse = UseCTGExpressionObjectEvalDict;
    if (origUse) return;
    if (caches_->ctgExpressionValues)
        caches_->ctgExpressionValues->clear();
    else
        caches_->ctgExpressionValues = std::make_unique<std::map<const TVmObject*, double>>();
    UseCTGExpressionObjectEvalDict = true;
}

void TVmDataModel::ClearCTGExpressionObjectEvalDictAndAllowUse() {
    UseCTGExpressionObjectEvalDict = false;
    if (!caches_->ctgExpressionValues) return;
    caches_->ctgExpressionValues->clear();
    UseCTGExpressionObjectEvalDict = true;
}

void TVmDataModel::DestroyCTGExpressionObjectEvalDict() {
    caches_->ctgExpressionValues.reset();
    UseCTGExpressionObjectEvalDict = false;
}

void TVmDataModel::createModelCriteriaForBaseCaseDict() {
    caches_->criteriaForBaseCase = std::make_unique<std::map<const TVmObject*, bool>>();
}

void TVmDataModel::destroyModelCriteriaForBaseCaseDict() {
    caches_->criteriaForBaseCase.reset();
    UseModelCriteriaForBaseCaseDict = false;
}

bool TVmDataModel::CanGetModelCriteriaForBaseCaseValue(const TVmObject* criteria,
                                                       bool& value) const {
    value = false;
    if (!caches_->criteriaForBaseCase || !UseModelCriteriaForBaseCaseDict) return false;
    auto it = caches_->criteriaForBaseCase->find(criteria);
    if (it == caches_->criteriaForBaseCase->end()) return false;
    value = it->second;
    return true;
}

void TVmDataModel::AddModelCriteriaForBaseCaseValue(const TVmObject* criteria, bool value) {
    if (!caches_->criteriaForBaseCase || !UseModelCriteriaForBaseCaseDict) return;
    caches_->criteriaForBaseCase->emplace(criteria, value);  // the first result stays
}

bool TVmDataModel::CanGetModelCriteriaDuringCTGValue(const TVmObject* criteria, bool& value,
                                                     TVmTimeStamp& timeDelay) const {
    value = false;
    timeDelay = ZeroTimeStamp();
    if (!caches_->criteriaDuringCTG || !UseModelCriteriaDuringCTGDict) return false;
    auto it = caches_->criteriaDuringCTG->find(criteria);
    if (it == caches_->criteriaDuringCTG->end()) return false;
    value = it->second.MeetsCriteria;
    timeDelay = it->second.TimeDelay;
    return true;
}

void TVmDataModel::AddModelCriteriaDuringCTGValue(const TVmObject* criteria, bool value,
                                                  const TVmTimeStamp& timeStamp) {
    if (!UseModelCriteriaDuringCTGDict) return;
    if (!caches_->criteriaDuringCTG)
        caches_->criteriaDuringCTG = std::make_unique<
            std::map<const TVmObject*, TModelCriteriaWithTimeStampAppliedRecord>>();
    caches_->criteriaDuringCTG->emplace(criteria,
                                        TModelCriteriaWithTimeStampAppliedRecord{timeStamp, value});
}

void TVmDataModel::ClearModelCriteriaDuringCTGDictAndAllowUse(bool& origUse) {
    origUse = UseModelCriteriaDuringCTGDict;
    if (caches_->criteriaDuringCTG) caches_->criteriaDuringCTG->clear();
    UseModelCriteriaDuringCTGDict = true;
}

void TVmDataModel::ClearModelCriteriaDuringCTGDict() {
    if (UseModelCriteriaDuringCTGDict && caches_->criteriaDuringCTG)
        caches_->criteriaDuringCTG->clear();
}

void TVmDataModel::DestroyModelCriteriaDuringCTGDict() {
    UseModelCriteriaDuringCTGDict = false;
    caches_->criteriaDuringCTG.reset();
}

// ---------------------------------------------------------------------
// Base-case reference pass

void TVmDataModel::CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase() {
    if (!CTGReferenceValueDictionary) return;
    TVariableObjectKeyValueDictionary& dict = *CTGReferenceValueDictionary;
    for (int i = 0; i < conditionList_->Count(); ++i)
        conditionList_->Item(i)->populateReferenceValues(dict);

    auto addVariable = [&](const ClassInfo* objectClass, const TVariable& v) {
        if (const auto* vo = dynamic_cast<const TVariableObject*>(&v)) {
            // A variable that names one object: its value, when linked.
            if (TVmObject* obj = vo->vmobject()) {
                double value = 0.0;
                std::string text;
                readReferenceValue(*obj, v.sgFieldType(), v.BusLoc(), value, text);
                dict.AddOne(obj, v.sgFieldType(), v.BusLoc(), value, text);
            }
            return;
        }
        // A variable of the expression's own object: every object of the
        // class gets its value.
        if (!objectClass) return;
        auto objects = GetListOf(objectClass, TAuxDataFilterMethod::auxdatafilterNONE, nullptr);
        if (!objects) return;
        for (TVmObject* obj : *objects) {
            double value = 0.0;
            std::string text;
            readReferenceValue(*obj, v.sgFieldType(), v.BusLoc(), value, text);
            dict.AddOne(obj, v.sgFieldType(), v.BusLoc(), value, text);
        }
    };
    const ExternalLists& ext = externalLists();
    for (const ICustomExpressionList* list : {ext.expressions, ext.stringExpressions})
        if (list) list->forEachEvaluateInRefVariable(addVariable);
}

bool TVmDataModel::CheckModelConditionsAndFiltersForBaseCase() {
    bool any = false;
    auto evaluate = [&](TModelCriteria& c) {
        TVmTimeStamp delay;
        bool disable = false;
        any = true;
        return c.MeetsCriteriaAfterTimeDelay(delay, disable);
    };
    for (TModelCriteriaList* list : {conditionList_.get(), filterList_.get(), planeList_.get()})
        for (int i = 0; i < list->Count(); ++i) {
            TModelCriteria& c = *list->Item(i);
            if (list->kind() == TModelCriteriaKind::mckFilter) {
                evaluate(c);  // the result is not kept
                continue;
            }
            if (c.evaluatedInReferenceState() || c.fDisableIfTrueInCTGReferenceState)
                if (evaluate(c)) c.fTrueInCTGRef = true;
        }
    return any;
}

void TVmDataModel::ResetModelConditionsAndFiltersForBaseCase() {
    for (TModelCriteriaList* list : {conditionList_.get(), filterList_.get(), planeList_.get()})
        for (int i = 0; i < list->Count(); ++i) {
            TModelCriteria& c = *list->Item(i);
            c.fDisableForContingency = false;
            if (list->kind() != TModelCriteriaKind::mckFilter) c.fTrueInCTGRef = false;
        }
}

// ---------------------------------------------------------------------
// Lookups, renames, overrides and colour maps

TModelCriteria* TVmDataModel::FindModelCriteriaFromAnyList(const std::string& name) const {
    for (const TModelCriteriaList* list :
         {filterList_.get(), conditionList_.get(), planeList_.get()})
        if (TModelCriteria* c = list->FindModelCriteria(name)) return c;
    return nullptr;
}

void TVmDataModel::DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                                       const std::string& newName) {
    if (IFilterDirectory* filters = externalLists().filters)
        filters->renameCustomExpressionReferences(oldName, newName);
    for (int i = 0; i < conditionList_->Count(); ++i)
        conditionList_->Item(i)->renameCustomExpression(oldName, newName);
}

TModelResultOverride* TVmDataModel::AddOrReturnModelResultOverride(const std::string& name,
                                                                   bool& wasAdded) {
    return overrides_->AddOrReturnModelResultOverride(name, this, wasAdded);
}

TModelResultOverride* TVmDataModel::ReturnModelResultOverride(const std::string& name) const {
    return overrides_->ReturnModelResultOverride(name);
}

bool TVmDataModel::GetAnalogAndBooleanValueFromModelResultOverride(const TVmObject* modelObject,
                                                                   float& analogValue,
                                                                   bool& booleanValue) const {
    return overrides_->GetAnalogAndBooleanValueForModelObject(modelObject, analogValue,
                                                              booleanValue);
}

bool TVmDataModel::ModelObjectHasEnabledModelResultOverride(const TVmObject* modelObject) const {
    return overrides_->ReturnFirstEnabledMROOrEntireList(modelObject, nullptr) != nullptr;
}

void TVmDataModel::ReturnMROListForModelObject(const TVmObject* modelObject,
                                               std::vector<TModelResultOverride*>& list) const {
    overrides_->ReturnFirstEnabledMROOrEntireList(modelObject, &list);
}

bool TVmDataModel::RemoveModelResultOverride(TModelResultOverride* mro) {
    return overrides_->RemoveModelResultOverride(mro);
}

void TVmDataModel::FillColorMapString(std::vector<std::string>& strings,
                                      TColorMapColorByType how) const {
    strings.clear();
    for (int i = 0; i < colorMaps_->Count(); ++i) {
        const TColorMap& m = *colorMaps_->item(i);
        if (how == TColorMapColorByType::cmcbBoth ||
            (how == TColorMapColorByType::cmcbPercentage && !m.valueMap) ||
            (how == TColorMapColorByType::cmcbValue && m.valueMap))
            strings.push_back(m.Name);
    }
    if (how != TColorMapColorByType::cmcbValue)
        for (const std::string& n : PreDefinedColorMapNames())
            strings.push_back(n);
}

TColorMap* TVmDataModel::FindColorMap(const std::string& name) const {
    const std::string key = nameKey(name);
    for (int i = 0; i < colorMaps_->Count(); ++i)
        if (nameKey(colorMaps_->item(i)->Name) == key) return colorMaps_->item(i);
    return nullptr;
}

void TVmDataModel::SetColorMapTo(TColorMap& dest, const std::string& sourceName,
                                 int32_t defaultPreDefined) const {
    int idx = colorMaps_->IndexOfName(sourceName);
    if (idx >= 0) {
        dest.SetSameAsOtherColorMap(*colorMaps_->item(idx));
        return;
    }
    int standard = FindStandardColorMapIndex(sourceName);
    if (standard >= 0)
        dest.SetPredefinedColorMap(standard);
    else if (defaultPreDefined >= 0)
        dest.SetPredefinedColorMap(defaultPreDefined);
}

}  // namespace kx
