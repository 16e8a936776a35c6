#include "objects/model/CaseDataModel.hpp"

#include <algorithm>

#include "core/text/DateTimeText.hpp"
#include "platform/Exception.hpp"
#include "core/text/FormatSettings.hpp"
#include "core/io/Stream.hpp"
#include "objects/base/ChangeTolerances.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/DataMaintainer.hpp"
#include "objects/model/ObjectExtras.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/SupplementalData.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {

namespace {

constexpr int kSlots = static_cast<int>(ModelWideSlot::Count);

std::array<ModelWideClass, kSlots>& slots() {
    static std::array<ModelWideClass, kSlots> s = [] {
        std::array<ModelWideClass, kSlots> a{};
        // Creation levels of the model-wide classes (10000 for alarms, none
        // for column sets, alarm options and the topology options).
        for (int i = 0; i < kSlots; ++i)
            a[i].handlers.createAuthorityLevel = 1000;
        a[static_cast<int>(ModelWideSlot::TVmRTAlarm)].handlers.createAuthorityLevel = 10000;
        for (ModelWideSlot none : {ModelWideSlot::TVmStringGridCust, ModelWideSlot::TAlarmOptions,
                                   ModelWideSlot::TVmTPOptions})
            a[static_cast<int>(none)].handlers.createAuthorityLevel = -1;
        return a;
    }();
    return s;
}

const ModelWideClass* slotOf(const ClassInfo* cls) {
    if (!cls) return nullptr;
    for (const ModelWideClass& s : slots())
        if (s.handlers.cls == cls) return &s;
    return nullptr;
}

}  // namespace

namespace modelwide {

ModelWideClass make(const ClassInfo& cls) {
    ModelWideClass m;
    m.handlers.cls = &cls;
    m.handlers.createAuthorityLevel = -1;
    return m;
}

// Creation through the permission step with a local copy of the option in
// which "prompt" counts as "always" (or which is forced to "always").
bool permitted(TVmGenericDataModel& model, KeyLookup& a, bool forceAlways) {
    TCreateIfNotFoundOption saved = a.createIfNotFound;
    if (forceAlways || a.createIfNotFound == TCreateIfNotFoundOption::cinfPromptUser)
        a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
    bool ok = model.MakeANewOne(a);
    a.createIfNotFound = saved;
    return ok;
}

std::vector<TVmObject*> filtered(const std::vector<TVmObject*>& all, TAuxDataFilterMethod how,
                                 const TVmObject* filter) {
    std::vector<TVmObject*> v;
    for (TVmObject* o : all)
        if (TVmGenericDataModel::MeetsAuxFilter(o, how, filter)) v.push_back(o);
    return v;
}

TVmDataModel& asCase(TVmGenericDataModel& m) {
    return static_cast<TVmDataModel&>(m);
}

}  // namespace modelwide

using namespace modelwide;

void registerModelWideClass(ModelWideSlot slot, const ModelWideClass& c) {
    ModelWideClass& s = slots()[static_cast<int>(slot)];
    int32_t level = c.handlers.createAuthorityLevel != -1 ? c.handlers.createAuthorityLevel
                                                          : s.handlers.createAuthorityLevel;
    s = c;
    s.handlers.createAuthorityLevel = level;
    resetClassLookupCache();
}

const ModelWideClass& modelWideClass(ModelWideSlot slot) {
    return slots()[static_cast<int>(slot)];
}

ClassRegistry& dataModelClassRegistry() {
    static ClassRegistry r;
    return r;
}

// ---------------------------------------------------------------------
// Class-level operations

void TVmDataModelClass::GetListOfSupportedObjectClasses(std::vector<const ClassInfo*>& list) const {
    DataModelClass::GetListOfSupportedObjectClasses(list);
    for (const ModelWideClass& s : slots())
        if (s.handlers.cls) list.push_back(s.handlers.cls);
    for (const ClassInfo* c : dataModelClassRegistry().supported())
        list.push_back(c);
}

int32_t TVmDataModelClass::GetObjectClassCreateAuthorityLevel(const ClassInfo* cls) const {
    int32_t level = DataModelClass::GetObjectClassCreateAuthorityLevel(cls);
    if (level != -1) return level;
    if (const ModelWideClass* s = slotOf(cls)) return s->handlers.createAuthorityLevel;
    const ClassHandlers* r = dataModelClassRegistry().find(cls);
    return r ? r->createAuthorityLevel : -1;
}

const TVmDataModelClass& dataModelLevelClass() {
    static TVmDataModelClass c;
    return c;
}

CaseModelMonitorsFactory& caseModelMonitorsFactory() {
    static CaseModelMonitorsFactory f;
    return f;
}

// ---------------------------------------------------------------------
// Construction

TVmDataModel::TVmDataModel(const DataModelClass& cls) : TVmGenericDataModel(cls) {
    if (const CaseModelMonitorsFactory& makeMonitors = caseModelMonitorsFactory())
        monitors_ = makeMonitors(*this);
    conditionList_ = std::make_unique<TModelCriteriaList>(TModelCriteriaKind::mckCondition);
    filterList_ = std::make_unique<TModelCriteriaList>(TModelCriteriaKind::mckFilter);
    planeList_ = std::make_unique<TModelCriteriaList>(TModelCriteriaKind::mckPlane);
    overrides_ = std::make_unique<TModelResultOverrideDict>();
    colorMaps_ = std::make_unique<TColorMapList>();
    caches_ = std::make_unique<ModelEvaluationCaches>();
    if (const ModelExpressionListFactory& make = modelExpressionListFactory()) {
        exprList_ = make(*this, false);
        exprStrList_ = make(*this, true);
    }
}

TVmDataModel::~TVmDataModel() {
    // The monitors go first, while the model still answers for them: each
    // list reads as gone from the moment it is being freed.
    if (monitors_) monitors_->tearDown();
    monitors_.reset();
    extensions_.clear();
    // Result overrides refer to model criteria: they go first.
    overrides_.reset();
    conditionList_.reset();
    filterList_.reset();
    planeList_.reset();
    colorMaps_.reset();
    CTGReferenceValueDictionary.reset();
    exprList_.reset();
    exprStrList_.reset();
    caches_.reset();
}

// ---------------------------------------------------------------------
// Finding, listing, brackets, deletion

TVmObject* TVmDataModel::findObjectFromKeyFields(KeyLookup& a) {
    if (TVmObject* obj = TVmGenericDataModel::findObjectFromKeyFields(a)) return obj;
    if (a.keyType == TAuxDataKeyTypes::adktLabel || a.keyType == TAuxDataKeyTypes::adktObjectID)
        return nullptr;
    if (const ModelWideClass* s = slotOf(a.objectType))
        return s->handlers.findObjectFromKeyFields ? s->handlers.findObjectFromKeyFields(*this, a)
                                                   : nullptr;
    if (const ClassHandlers* h = dataModelClassRegistry().find(a.objectType))
        if (h->findObjectFromKeyFields) return h->findObjectFromKeyFields(*this, a);
    return nullptr;
}

std::optional<std::vector<TVmObject*>> TVmDataModel::GetListOf(const ClassInfo* cls,
                                                               TAuxDataFilterMethod how,
                                                               const TVmObject* filter) {
    if (const ModelWideClass* s = slotOf(cls)) {
        if (!s->handlers.getListOf) return std::nullopt;
        return s->handlers.getListOf(*this, cls, how, filter);
    }
    if (const ClassHandlers* h = dataModelClassRegistry().find(cls))
        if (h->getListOf) return h->getListOf(*this, cls, how, filter);
    return TVmGenericDataModel::GetListOf(cls, how, filter);
}

void TVmDataModel::OnStartChanges(const ClassInfo* cls, TChangeType why) {
    const ClassHandlers* h =
        slotOf(cls) ? &slotOf(cls)->handlers : dataModelClassRegistry().find(cls);
    if (h && h->onStartChanges)
        h->onStartChanges(*this, cls, why);
    else
        TVmGenericDataModel::OnStartChanges(cls, why);
}

void TVmDataModel::FinishOffChanges(const ClassInfo* cls, std::vector<std::string>* messages) {
    if (const ModelWideClass* s = slotOf(cls); s && s->finishOffChangesReporting) {
        s->finishOffChangesReporting(*this, messages);
        return;
    }
    const ClassHandlers* h =
        slotOf(cls) ? &slotOf(cls)->handlers : dataModelClassRegistry().find(cls);
    if (h && h->finishOffChanges)
        h->finishOffChanges(*this, cls);
    else
        TVmGenericDataModel::FinishOffChanges(cls, messages);
}

void TVmDataModel::OnStartChangesWrite(const ClassInfo* cls) {
    const ClassHandlers* h =
        slotOf(cls) ? &slotOf(cls)->handlers : dataModelClassRegistry().find(cls);
    if (h && h->onStartChangesWrite)
        h->onStartChangesWrite(*this, cls);
    else
        TVmGenericDataModel::OnStartChangesWrite(cls);
}

void TVmDataModel::FinishOffChangesWrite(const ClassInfo* cls) {
    const ClassHandlers* h =
        slotOf(cls) ? &slotOf(cls)->handlers : dataModelClassRegistry().find(cls);
    if (h && h->finishOffChangesWrite)
        h->finishOffChangesWrite(*this, cls);
    else
        TVmGenericDataModel::FinishOffChangesWrite(cls);
}

bool TVmDataModel::DeleteObject(TVmObject* obj) {
    if (!obj) return false;
    if (TVmGenericDataModel::DeleteObject(obj)) return true;
    int32_t level = modelClass().GetObjectClassCreateAuthorityLevel(&obj->classInfo());
    const ModelWideClass& gridSets = slots()[static_cast<int>(ModelWideSlot::TVmStringGridCust)];
    bool isGridSet = gridSets.handlers.cls && obj->classInfo().inheritsFrom(gridSets.handlers.cls);
    if (level < GetAuthorityLevel() && !isGridSet) return false;
    for (const ModelWideClass& s : slots())
        if (s.handlers.cls && obj->classInfo().inheritsFrom(s.handlers.cls))
            return s.handlers.deleteObject ? s.handlers.deleteObject(*this, obj) : false;
    if (const ClassHandlers* h = dataModelClassRegistry().find(&obj->classInfo()))
        if (h->deleteObject) return h->deleteObject(*this, obj);
    return false;
}

void TVmDataModel::CleanUpObjectReferences(TVmObject* obj) {
    TVmGenericDataModel::CleanUpObjectReferences(obj);
    for (IModelExpressionObjectList* l : {exprList_.get(), exprStrList_.get()})
        if (l) l->RemoveObjectReferences(obj);
    for (const ModelWideClass& s : slots())
        if (s.cleanUpReferences) s.cleanUpReferences(*this, obj);
    if (auto* c = dynamic_cast<TVmSupplementalClassification*>(obj)) {
        SupplementalDataItems().RemoveClassificationsFromSupplementalData(c);
    } else {
        for (ModelWideSlot slot :
             {ModelWideSlot::TCustomExpressionObject, ModelWideSlot::TCustomExpressionObjectStr}) {
            const ClassInfo* cls = modelWideClass(slot).handlers.cls;
            if (obj && cls && obj->classInfo().inheritsFrom(cls)) {
                CleanUpCustomExpressionObjectReferences(obj);
                break;
            }
        }
    }
    forgetCachedObject(obj);
}

bool TVmDataModel::FoundReferenceToObjectRelevantForSavingConsolidatedCase(TVmObject* obj) {
    if (TVmGenericDataModel::FoundReferenceToObjectRelevantForSavingConsolidatedCase(obj))
        return true;
    for (IModelExpressionObjectList* l : {exprList_.get(), exprStrList_.get()})
        if (l && l->FoundObjectReference(obj)) return true;
    for (int i = 0; i < conditionList_->Count(); ++i)
        if (conditionList_->Item(i)->FoundObjectReference(obj)) return true;
    return false;
}

TVmObject* TVmDataModel::FindScheduledOutageForObject(const TVmObject* /*device*/, double /*time*/,
                                                      std::string& schedName,
                                                      double& /*schedStart*/,
                                                      double& /*schedEnd*/) {
    schedName.clear();
    return nullptr;
}

TVmObject* TVmDataModel::FindScheduledOutageForObjectWithBuffers(
    const TVmObject* /*device*/, double /*time*/, std::string& schedName, double& /*schedStart*/,
    double& /*schedEnd*/, double /*bufferBefore*/, double /*bufferAfter*/) {
    schedName.clear();
    return nullptr;
}

namespace {
[[noreturn]] void notAtThisLevel(const char* what) {
    throw Exception(std::string(what) + " is answered by the case model only");
}
}  // namespace

TVmObject* TVmDataModel::CreateKMLExportFormatDescription(const std::string& /*name*/) {
    notAtThisLevel("CreateKMLExportFormatDescription");
}
void TVmDataModel::TandrilStoreCase() {
    notAtThisLevel("TandrilStoreCase");
}
bool TVmDataModel::TandrilStateHasBeenStored() const {
    notAtThisLevel("TandrilStateHasBeenStored");
}
bool TVmDataModel::TandrilRestoreCase(std::string& /*errMsg*/) {
    notAtThisLevel("TandrilRestoreCase");
}
std::vector<std::string> TVmDataModel::GetCaseHeader() const {
    notAtThisLevel("GetCaseHeader");
}
TVmCaseStatus TVmDataModel::GetCaseStatus() const {
    notAtThisLevel("GetCaseStatus");
}

void TVmDataModel::GetListOfModelExpressionClasses(std::vector<const ClassInfo*>& list) const {
    for (ModelWideSlot s :
         {ModelWideSlot::TCustomExpressionObject, ModelWideSlot::TVmSupplementalData,
          ModelWideSlot::TModelFilter, ModelWideSlot::TModelCondition,
          ModelWideSlot::TCustomExpressionObjectStr, ModelWideSlot::TModelPlane})
        if (const ClassInfo* c = modelWideClass(s).handlers.cls) list.push_back(c);
}

void TVmDataModel::GetListOfModelConditionClasses(std::vector<const ClassInfo*>& list) const {
    std::vector<const ClassInfo*> all;
    GetListOfModelExpressionClasses(all);
    for (const ClassInfo* c : all)
        if (c != modelWideClass(ModelWideSlot::TModelFilter).handlers.cls &&
            c != modelWideClass(ModelWideSlot::TModelCondition).handlers.cls &&
            c != modelWideClass(ModelWideSlot::TModelPlane).handlers.cls)
            list.push_back(c);
}

void TVmDataModel::GetListOfCustomMonitorClasses(std::vector<const ClassInfo*>& list) const {
    GetListOfModelConditionClasses(list);
}

void TVmDataModel::GetListOfDependencyClasses(std::vector<const ClassInfo*>& list) const {
    for (ModelWideSlot s :
         {ModelWideSlot::TModelFilter, ModelWideSlot::TModelFilterCondition,
          ModelWideSlot::TModelCondition, ModelWideSlot::TModelConditionCondition,
          ModelWideSlot::TFilter, ModelWideSlot::TCondition, ModelWideSlot::TCustomExpressionObject,
          ModelWideSlot::TCustomExpressionObjectStr, ModelWideSlot::TCustomExpression,
          ModelWideSlot::TCustomExpressionStr, ModelWideSlot::TModelResultOverride,
          ModelWideSlot::TVmDataCheck, ModelWideSlot::TModelPlane})
        if (const ClassInfo* c = modelWideClass(s).handlers.cls) list.push_back(c);
}

bool TVmDataModel::ClassSupportedForDependency(const ClassInfo* cls) const {
    std::vector<const ClassInfo*> list;
    GetListOfDependencyClasses(list);
    return std::find(list.begin(), list.end(), cls) != list.end();
}

// ---------------------------------------------------------------------
// Supplemental data front

void TVmDataModel::SortSupplementalData() {
    SupplementalDataItems().sort();
}

void TVmDataModel::SortSupplementalClassification() {
    SupplementalClassifications().sort();
}

std::vector<TVmSupplementalData*> TVmDataModel::GetListOfSupplementalDataByClassificationName(
    const std::string& classification) const {
    return SupplementalDataItems().GetListOfSupplementalDataByClassificationName(classification);
}

TVmSupplementalClassification* TVmDataModel::FindSupplementalClassificationByName(
    const std::string& name, int& pos) {
    return SupplementalClassifications().FindByName(name, pos);
}

TVmSupplementalClassification* TVmDataModel::FindSupplementalClassificationByNameOrInsert(
    const std::string& name) {
    return SupplementalClassifications().FindByNameOrInsert(name, this);
}

TVmSupplementalData* TVmDataModel::FindSupplementalDataByNameAndClassificationName(
    const std::string& cls, const std::string& name, int& pos) {
    return SupplementalDataItems().FindByNameAndClassificationName(cls, name, pos);
}

TVmSupplementalData* TVmDataModel::FindSupplementalDataByNameAndClassificationNameOrInsert(
    const std::string& cls, const std::string& name) {
    return SupplementalDataItems().FindByNameAndClassificationNameOrInsert(cls, name, this);
}

void TVmDataModel::ReadSupplementalClassificationBinary(TStream& s, int version, bool appendCase,
                                                        bool doNotOverwrite) {
    TVmSupplementalClassificationList& list = SupplementalClassifications();
    if (!appendCase && !doNotOverwrite) list.Clear();
    int32_t count = s.ReadValue<int32_t>();
    if (count < 0) throw EReadError("Negative classification count");
    s.RequireRemaining(count, "classifications");
    for (int32_t i = 0; i < count; ++i) {
        auto c = makeVm<TVmSupplementalClassification>(s, version, this);
        int pos = 0;
        if (appendCase || doNotOverwrite) {
            if (list.FindByName(c->ClassificationName(), pos)) continue;
            list.insertLoaded(std::move(c), pos);
        } else {
            list.insertLoaded(std::move(c), list.count());
        }
    }
    list.sort();
}

void TVmDataModel::ReadSupplementalDataBinary(TStream& s, int version, bool appendCase,
                                              std::vector<TVmSupplementalData*>* forThisCase) {
    TVmSupplementalDataList& list = SupplementalDataItems();
    int32_t count = s.ReadValue<int32_t>();
    if (count < 0) throw EReadError("Negative supplemental data count");
    s.RequireRemaining(count, "supplemental data");
    for (int32_t i = 0; i < count; ++i) {
        auto d = makeVm<TVmSupplementalData>(s, version, this, &list);
        // A record whose classification is unknown is skipped: every item of
        // the list must have a classification.
        if (!d->classification()) {
            bridge::addToMessageLog(
                "Supplemental data " + d->name() + " skipped: its classification is unknown", 255);
            continue;
        }
        if (!appendCase) {
            list.insertLoaded(std::move(d), list.count());
            continue;
        }
        int pos = 0;
        if (TVmSupplementalData* existing =
                list.FindByNameAndClassificationName(d->ClassificationName(), d->name(), pos)) {
            if (forThisCase) forThisCase->push_back(existing);
            continue;
        }
        TVmSupplementalData* raw = d.get();
        list.insertLoaded(std::move(d), pos);
        if (forThisCase) forThisCase->push_back(raw);
    }
    list.sort();
}

void TVmDataModel::WriteSupplementalClassificationBinary(TStream& s, int version) const {
    TVmSupplementalClassificationList& list = SupplementalClassifications();
    s.WriteValue<int32_t>(list.count());
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->Store(s, version);
}

void TVmDataModel::WriteSupplementalDataBinary(TStream& s, int version) const {
    TVmSupplementalDataList& list = SupplementalDataItems();
    s.WriteValue<int32_t>(list.count());
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->Store(s, version);
}

// ---------------------------------------------------------------------
// Registration of the object base's model-wide classes

namespace {

void registerSupplementalClasses() {
    {
        ModelWideClass m = make(TVmSupplementalData::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            std::string cls = textutil::trim(a.keyText(0)), name = textutil::trim(a.keyText(1));
            if (cls.empty() || name.empty()) return nullptr;
            int pos = 0;
            if (TVmSupplementalData* d =
                    SupplementalDataItems().FindByNameAndClassificationName(cls, name, pos))
                return d;
            if (!model.MakeANewOne(a)) return nullptr;
            return SupplementalDataItems().InsertSupplementalData(cls, name, pos, &model);
        };
        m.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                                  const TVmObject* filter) {
            std::vector<TVmObject*> all;
            for (int i = 0; i < SupplementalDataItems().count(); ++i)
                all.push_back(SupplementalDataItems().item(i));
            return filtered(all, how, filter);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
            return SupplementalDataItems().remove(static_cast<TVmSupplementalData*>(obj));
        };
        m.handlers.finishOffChanges = [](TVmGenericDataModel&, const ClassInfo*) {
            SupplementalDataItems().sort();
        };
        registerModelWideClass(ModelWideSlot::TVmSupplementalData, m);
    }
    {
        ModelWideClass m = make(TVmSupplementalDataAssignment::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            std::string cls = textutil::trim(a.keyText(0)), name = textutil::trim(a.keyText(1)),
                        objText = textutil::trim(a.keyText(2));
            if (cls.empty() || name.empty() || objText.empty()) return nullptr;
            int pos = 0;
            TVmSupplementalData* d =
                SupplementalDataItems().FindByNameAndClassificationName(cls, name, pos);
            auto* obj = dynamic_cast<TVmDataObject*>(model.FindObjectFromSimpleString(objText));
            if (!obj) return nullptr;
            if (!d) {
                uint8_t keys = a.keyCount;
                a.keyCount = 2;
                bool ok = model.MakeANewOne(a);
                a.keyCount = keys;
                if (ok) d = SupplementalDataItems().InsertSupplementalData(cls, name, pos, &model);
            }
            return d ? TSupplementalClassManager::HandleAssignment(d, *obj) : nullptr;
        };
        m.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                                  const TVmObject* filter) {
            std::vector<TVmObject*> all;
            for (int i = 0; i < SupplementalDataItems().count(); ++i)
                for (auto& [obj, assignment] : SupplementalDataItems().item(i)->ContainedObjects)
                    all.push_back(assignment);
            return filtered(all, how, filter);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
            TSupplementalClassManager::HandleRemoval(
                static_cast<TVmSupplementalDataAssignment*>(obj));
            return true;
        };
        registerModelWideClass(ModelWideSlot::TVmSupplementalDataAssignment, m);
    }
    {
        ModelWideClass m = make(TVmSupplementalClassification::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            std::string name = textutil::trim(a.keyText(0));
            if (name.empty()) return nullptr;
            int pos = 0;
            if (TVmSupplementalClassification* c =
                    SupplementalClassifications().FindByName(name, pos))
                return c;
            if (!model.MakeANewOne(a)) return nullptr;
            return SupplementalClassifications().InsertSupplementalClassification(name, pos,
                                                                                  &model);
        };
        m.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                                  const TVmObject* filter) {
            std::vector<TVmObject*> all;
            for (int i = 0; i < SupplementalClassifications().count(); ++i)
                all.push_back(SupplementalClassifications().item(i));
            return filtered(all, how, filter);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
            return SupplementalClassifications().remove(
                static_cast<TVmSupplementalClassification*>(obj));
        };
        registerModelWideClass(ModelWideSlot::TVmSupplementalClassification, m);
    }
}

// The data maintainers, kept by name.
void registerDataMaintainerClass() {
    ModelWideClass m = make(TDataMaintainer::Class());
    m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                            KeyLookup& a) -> TVmObject* {
        std::string name = textutil::trim(a.keyText(0));
        if (name.empty()) return nullptr;
        if (TDataMaintainer* d = DataMaintainers().FindDataMaintainer(name)) return d;
        return model.MakeANewOne(a) ? DataMaintainers().CreateDataMaintainer(name, &model)
                                    : nullptr;
    };
    m.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                              const TVmObject* filter) {
        std::vector<TVmObject*> v;
        for (TDataMaintainer* d : DataMaintainers().PopulateSortedList(how, filter))
            v.push_back(d);
        return v;
    };
    m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
        return DataMaintainers().RemoveDataMaintainer(static_cast<TDataMaintainer*>(obj));
    };
    m.handlers.onStartChanges = [](TVmGenericDataModel&, const ClassInfo*, TChangeType) {
        DataMaintainers().PauseCircularReferenceCheck();
    };
    m.handlers.finishOffChanges = [](TVmGenericDataModel&, const ClassInfo*) {
        DataMaintainers().RestartCircularReferenceCheck();
    };
    registerModelWideClass(ModelWideSlot::TDataMaintainer, m);
}

// The custom field descriptions and their toggle choices.
void registerCustomFieldDescriptionClasses() {
    auto descriptionList = [](TAuxDataFilterMethod how, const TVmObject* filter, bool choices) {
        std::vector<TVmObject*> all;
        if (choices)
            CustomFieldDescriptions().GetListOfToggleChoices(all);
        else
            CustomFieldDescriptions().GetListOfDescriptions(all);
        for (int i = static_cast<int>(all.size()) - 1; i >= 0; --i)
            if (!TVmGenericDataModel::MeetsAuxFilter(all[i], how, filter))
                all.erase(all.begin() + i);
        return all;
    };
    {
        ModelWideClass m = make(TCustomFieldTypeDescription::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            std::string key1 = a.keyText(0);
            const ClassInfo* cls = model.findVmObjectClass(key1, true);
            if (!cls && !TCustomFieldTypeDescription::IsDefaultName(key1)) return nullptr;
            uint16_t field = TCustomFieldTypeDescription::GetFieldTypeFromString(a.keyText(1));
            if (field == 0) return nullptr;
            if (TCustomFieldTypeDescription* d =
                    CustomFieldDescriptions().FindDescription(cls, field))
                return d;
            if (!cls || !model.MakeANewOne(a)) return nullptr;
            return CustomFieldDescriptions().AddDescription(cls, field);
        };
        m.handlers.getListOf = [descriptionList](TVmGenericDataModel&, const ClassInfo*,
                                                 TAuxDataFilterMethod how,
                                                 const TVmObject* filter) {
            return descriptionList(how, filter, false);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
            return CustomFieldDescriptions().RemoveDescription(
                static_cast<TCustomFieldTypeDescription*>(obj));
        };
        registerModelWideClass(ModelWideSlot::TCustomFieldTypeDescription, m);
    }
    {
        ModelWideClass m = make(TCustomFieldTypeToggleChoice::Class());
        m.handlers.findObjectFromKeyFields = [](TVmGenericDataModel& model,
                                                KeyLookup& a) -> TVmObject* {
            const ClassInfo* cls = model.findVmObjectClass(a.keyText(0), true);
            if (!cls) return nullptr;
            uint16_t field = 0;
            int32_t loc = 0, w = 0, d = 0;
            if (!FindFieldByVariableName(cls, a.keyText(1), field, loc, w, d, false, nullptr))
                return nullptr;
            if (field != kFieldCustomFloat && field != kFieldCustomString &&
                field != kFieldCustomInteger)
                return nullptr;
            int32_t order = 0;
            if (!textutil::tryParseInt(a.keyText(2), order) || order < 0) return nullptr;
            if (TCustomFieldTypeToggleChoice* c =
                    CustomFieldDescriptions().FindToggleChoice(cls, field, loc + 1, order))
                return c;
            if (!model.MakeANewOne(a)) return nullptr;
            return CustomFieldDescriptions().AddToggleChoice(cls, field, loc + 1, order);
        };
        m.handlers.getListOf = [descriptionList](TVmGenericDataModel&, const ClassInfo*,
                                                 TAuxDataFilterMethod how,
                                                 const TVmObject* filter) {
            return descriptionList(how, filter, true);
        };
        m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
            return CustomFieldDescriptions().RemoveToggleChoice(
                static_cast<TCustomFieldTypeToggleChoice*>(obj));
        };
        registerModelWideClass(ModelWideSlot::TCustomFieldTypeToggleChoice, m);
    }
}

// The change-tolerance record of an object type's field (or the global
// default), created when the model may; errMsg tells why one is refused.
TVmObject* findObjectVariableCharacteristic(TVmGenericDataModel& model, KeyLookup& a) {
    TObjectVariableCharacteristicManager& mgr = GetObjectVariableCharacteristicManager();
    std::string key1 = textutil::trim(a.keyText(0)), key2 = textutil::trim(a.keyText(1));
    if (textutil::upper(key1) == "DEFAULT") return mgr.GlobalDefaultObjectVarChar.get();
    const ClassInfo* cls = model.findVmObjectClass(a.keyText(0), true);
    if (!cls) {
        a.errMsg = "Unknown ObjectType specified: " + a.keyText(0);
        return nullptr;
    }
    uint16_t field = 0;
    int32_t loc = 0;
    if (!FindFieldForClassByVariableName(cls, key2, field, loc)) {
        a.errMsg = "Unknown ObjectField specified: " + a.keyText(1);
        return nullptr;
    }
    TSGFieldTypeType type = variableType(cls, field, loc);
    if (!cls->getBCasePointerClass()) {
        a.errMsg = "The objecttype " + key1 + " is not stored as part of the base case";
        return nullptr;
    }
    if (GetVmVariableNameManager().TryGetBaseCaseStorage(cls, TSGFieldTypeRec{field, loc}) ==
        TBCFieldStorage::bcfsNone) {
        a.errMsg = "The field " + key2 + " for " + key1 + " is not stored as part of the base case";
        return nullptr;
    }
    if (type != TSGFieldTypeType::SGFieldTypeSingle &&
        type != TSGFieldTypeType::sgFieldTypeVector) {
        a.errMsg = "The field " + key2 + " for " + key1 +
                   " is not a floating point number field so storing the change tolerance "
                   "is not relevant";
        return nullptr;
    }
    if (TObjectVariableCharacteristic* c =
            mgr.UserSpecified.FindObjectVariableChar(cls, field, loc))
        return c;
    if (field == 0 || !model.MakeANewOne(a)) return nullptr;
    return mgr.UserSpecified.AddObjectVariableChar(cls, field, loc);
}

// The change tolerances of object fields.
void registerObjectVariableCharacteristicClass() {
    ModelWideClass m = make(TObjectVariableCharacteristic::Class());
    m.handlers.findObjectFromKeyFields = findObjectVariableCharacteristic;
    m.handlers.getListOf = [](TVmGenericDataModel&, const ClassInfo*, TAuxDataFilterMethod how,
                              const TVmObject* filter) {
        TObjectVariableCharacteristicManager& mgr = GetObjectVariableCharacteristicManager();
        std::vector<TObjectVariableCharacteristic*> all{mgr.GlobalDefaultObjectVarChar.get()};
        for (int i = 0; i < mgr.UserSpecified.count(); ++i)
            all.push_back(mgr.UserSpecified.item(i));
        std::vector<TObjectVariableCharacteristic*> kept;
        for (auto* c : all)
            if (TVmGenericDataModel::MeetsAuxFilter(c, how, filter)) kept.push_back(c);
        std::stable_sort(kept.begin(), kept.end(), [](auto* a, auto* b) {
            return CompareObjectVariableCharacteristics(*a, *b) < 0;
        });
        return std::vector<TVmObject*>(kept.begin(), kept.end());
    };
    m.handlers.deleteObject = [](TVmGenericDataModel&, TVmObject* obj) {
        TObjectVariableCharacteristicManager& mgr = GetObjectVariableCharacteristicManager();
        if (obj == mgr.GlobalDefaultObjectVarChar.get()) return false;
        return mgr.UserSpecified.remove(static_cast<TObjectVariableCharacteristic*>(obj));
    };
    registerModelWideClass(ModelWideSlot::TObjectVariableCharacteristic, m);
}

void registerListClasses() {
    registerDataMaintainerClass();
    registerCustomFieldDescriptionClasses();
    registerObjectVariableCharacteristicClass();
}

}  // namespace

void registerCaseModelClasses(Registry&) {
    static bool done = false;
    if (done) return;
    done = true;
    registerSupplementalClasses();
    registerListClasses();
}

}  // namespace kx
