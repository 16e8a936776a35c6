#include "objects/base/DataModel.hpp"

#include <algorithm>
#include <filesystem>

#include "core/captions/Captions.hpp"
#include "platform/Exception.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/CoreBridge.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/DataObject.hpp"
#include "objects/base/DynamicFormats.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/VariableNames.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

namespace {

const char* const kUnit = "VmDataModel";

// One-entry creation-level cache, keyed by the data-model class and the
// object class: a level computed by one model class is never answered to
// another model class.
struct CreationLevelCache {
    const DataModelClass* model = nullptr;
    const ClassInfo* cls = nullptr;
    int32_t level = -1;
};
CreationLevelCache& creationCache() {
    static CreationLevelCache c;
    return c;
}

struct ClassLookupCache {
    const DataModelClass* model = nullptr;
    std::vector<const ClassInfo*> sorted;
    const ClassInfo* lastFound = nullptr;
    uint64_t generation = 0;
};
ClassLookupCache& lookupCache() {
    static ClassLookupCache c;
    return c;
}
uint64_t& registryGeneration() {
    static uint64_t g = 1;
    return g;
}

const DataModelClass*& caseModelSlot() {
    static const DataModelClass* c = nullptr;
    return c;
}

const ClassHandlers* modelLevel(const ClassInfo* cls) {
    for (const ClassHandlers& h : genericModelLevelClasses())
        if (h.cls == cls) return &h;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------
// Key lookups and registry

std::string KeyLookup::valueAt(int32_t position) const {
    if (!values || position < 0 || position >= static_cast<int32_t>(values->size())) return {};
    return (*values)[position];
}

int32_t KeyLookup::entry(const std::vector<int32_t>* v, int i) {
    if (!v || i < 1 || i > static_cast<int>(v->size())) return 0;
    return (*v)[i - 1];
}

void ClassRegistry::add(const ClassHandlers& r, bool addAsSupported) {
    if (!r.cls) return;
    auto it = handlers_.find(r.cls);
    if (it != handlers_.end()) {
        ClassHandlers& h = it->second;
        auto dup = [](bool a, bool b) {
            if (a && b) throw Exception("Duplicates not allowed");
        };
        dup(static_cast<bool>(h.onStartChanges), static_cast<bool>(r.onStartChanges));
        dup(static_cast<bool>(h.finishOffChanges), static_cast<bool>(r.finishOffChanges));
        dup(static_cast<bool>(h.onStartChangesWrite), static_cast<bool>(r.onStartChangesWrite));
        dup(static_cast<bool>(h.finishOffChangesWrite), static_cast<bool>(r.finishOffChangesWrite));
        dup(static_cast<bool>(h.findObjectFromKeyFields),
            static_cast<bool>(r.findObjectFromKeyFields));
        dup(static_cast<bool>(h.getListOf), static_cast<bool>(r.getListOf));
        dup(h.createAuthorityLevel != -1, r.createAuthorityLevel != -1);
        dup(static_cast<bool>(h.deleteObject), static_cast<bool>(r.deleteObject));
        if (r.onStartChanges) h.onStartChanges = r.onStartChanges;
        if (r.finishOffChanges) h.finishOffChanges = r.finishOffChanges;
        if (r.onStartChangesWrite) h.onStartChangesWrite = r.onStartChangesWrite;
        if (r.finishOffChangesWrite) h.finishOffChangesWrite = r.finishOffChangesWrite;
        if (r.findObjectFromKeyFields) h.findObjectFromKeyFields = r.findObjectFromKeyFields;
        if (r.getListOf) h.getListOf = r.getListOf;
        if (r.createAuthorityLevel != -1) h.createAuthorityLevel = r.createAuthorityLevel;
        if (r.deleteObject) h.deleteObject = r.deleteObject;
    } else {
        handlers_.emplace(r.cls, r);
    }
    if (addAsSupported) supported_.push_back(r.cls);
    ++registryGeneration();
}

const ClassHandlers* ClassRegistry::find(const ClassInfo* cls) const {
    auto it = handlers_.find(cls);
    return it == handlers_.end() ? nullptr : &it->second;
}

void ClassRegistry::clear() {
    supported_.clear();
    handlers_.clear();
    ++registryGeneration();
}

void TGenericClassRegistration::Register() const {
    genericClassRegistry().add(handlers, AddAsSupportedObjectClass);
}

ClassRegistry& genericClassRegistry() {
    static ClassRegistry r;
    return r;
}

std::vector<ClassHandlers>& genericModelLevelClasses() {
    static std::vector<ClassHandlers> v;
    return v;
}

void resetCreationLevelCache() {
    creationCache() = CreationLevelCache{};
}

void resetClassLookupCache() {
    lookupCache().lastFound = nullptr;
}

// ---------------------------------------------------------------------
// DataModelClass

bool DataModelClass::inheritsFrom(const DataModelClass* other) const {
    for (const DataModelClass* c = this; c; c = c->parent_)
        if (c == other) return true;
    return false;
}

void DataModelClass::GetListOfSupportedObjectClasses(std::vector<const ClassInfo*>& list) const {
    for (const ClassHandlers& h : genericModelLevelClasses())
        if (h.cls) list.push_back(h.cls);
    for (const ClassInfo* c : genericClassRegistry().supported())
        list.push_back(c);
}

int32_t DataModelClass::GetObjectClassCreateAuthorityLevel(const ClassInfo* cls) const {
    if (const ClassHandlers* h = modelLevel(cls))
        return h->createAuthorityLevel != -1 ? h->createAuthorityLevel : 1000;
    const ClassHandlers* r = genericClassRegistry().find(cls);
    return r ? r->createAuthorityLevel : -1;
}

void DataModelClass::GetListOfClassThatHaveMeAsASecondaryFilterClasses(
    const ClassInfo* which, std::vector<const ClassInfo*>& list) const {
    std::vector<const ClassInfo*> all;
    GetListOfSupportedObjectClasses(all);
    for (const ClassInfo* c : all) {
        std::vector<const ClassInfo*> sec;
        c->SecondaryFilterClasses(sec);
        if (std::find(sec.begin(), sec.end(), which) != sec.end()) list.push_back(c);
    }
}

const ClassInfo*
DataModelClass::findVmObjectClassUntilCertainClassesAreRemovedFromBeingGenerallySupported(
    const std::string& name, bool) const {
    return findVmObjectClass(name, false);
}

const ClassInfo* DataModelClass::findVmObjectClass(const std::string& name,
                                                   bool includeSubClasses) const {
    ClassLookupCache& cache = lookupCache();
    if (!cache.model || !cache.model->inheritsFrom(this) ||
        cache.generation != registryGeneration()) {
        cache.model = nullptr;
        cache.sorted.clear();
    }
    if (!cache.model) {
        cache.model = this;
        cache.generation = registryGeneration();
        GetListOfSupportedObjectClasses(cache.sorted);
        std::stable_sort(cache.sorted.begin(), cache.sorted.end(),
                         [](const ClassInfo* a, const ClassInfo* b) {
                             return textutil::compareNoCase(a->objectName(), b->objectName()) < 0;
                         });
    }
    const std::string key = textutil::upperTrim(name);
    if (cache.lastFound && textutil::upper(cache.lastFound->objectName()) == key)
        return cache.lastFound;
    const std::vector<const ClassInfo*>& v = cache.sorted;
    const ClassInfo* found = nullptr;
    auto nameAt = [&](std::size_t i) { return textutil::upperTrim(v[i]->objectName()); };
    if (!v.empty()) {
        if (nameAt(v.size() - 1) == key)
            found = v.back();
        else if (nameAt(0) == key)
            found = v.front();
        else {
            std::size_t lo = 0, hi = v.size() - 1;
            while (true) {
                std::size_t mid = (lo + hi) / 2;
                if (mid == lo || mid == hi) break;
                int c = textutil::compareOrdinal(nameAt(mid), key);
                if (c == 0) {
                    found = v[mid];
                    break;
                }
                if (c < 0)
                    lo = mid;
                else
                    hi = mid;
            }
        }
    }
    if (found) {
        cache.lastFound = found;
        return found;
    }
    if (includeSubClasses)
        for (const ClassInfo* c : v)
            if (const ClassInfo* sub = c->findSubObjectClass(name)) return sub;
    return findVmObjectClassLegacy(name);
}

void DataModelClass::GetFilteredListOfSupportedObjectClasses(
    std::vector<const ClassInfo*>& list, const std::function<bool(const ClassInfo*)>& pass) const {
    GetListOfSupportedObjectClasses(list);
    std::vector<const ClassInfo*> kept;
    for (const ClassInfo* c : list)
        if (pass(c)) kept.push_back(c);
    list = kept;
}

std::string DataModelClass::GetListOfSupportedObjectClassesThisIsASubObjectOf(
    const ClassInfo* cls) const {
    std::string key = textutil::upperTrim(cls->objectName());
    std::vector<const ClassInfo*> all;
    GetListOfSupportedObjectClasses(all);
    std::vector<std::string> names;
    for (const ClassInfo* c : all)
        if (c->findSubObjectClass(key)) names.push_back(c->objectName());
    return textutil::joinStrings(names, ", ");
}

void DataModelClass::GetListOfBGCalculatedFieldClasses(std::vector<const ClassInfo*>& list) const {
    std::vector<const ClassInfo*> all;
    GetListOfSupportedObjectClasses(all);
    for (const ClassInfo* c : all) {
        if (c->className() == "TVmSupplementalData") continue;
        std::vector<const ClassInfo*> sec;
        c->SecondaryFilterClasses(sec);
        for (const ClassInfo* s : sec)
            if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
    }
    std::stable_sort(list.begin(), list.end(), [](const ClassInfo* a, const ClassInfo* b) {
        return textutil::compareOrdinal(a->objectNamePretty(), b->objectNamePretty()) < 0;
    });
}

const DataModelClass& genericDataModelClass() {
    static DataModelClass c("TVmGenericDataModel");
    return c;
}

const DataModelClass& caseModelClass() {
    const DataModelClass* c = caseModelSlot();
    return c ? *c : genericDataModelClass();
}

void setCaseModelClass(const DataModelClass* cls) {
    caseModelSlot() = cls;
}

int CompareObjectClassesByPrettyName(const ClassInfo* a, const ClassInfo* b) {
    return textutil::compareOrdinal(a->objectNamePretty(), b->objectNamePretty());
}

int CompareClassesByObjectName(const ClassInfo* a, const ClassInfo* b) {
    return textutil::compareNoCase(a->objectName(), b->objectName());
}

// ---------------------------------------------------------------------
// TVmGenericDataModel

TVmGenericDataModel::TVmGenericDataModel(const DataModelClass& modelClass)
    : modelClass_(&modelClass),
      labels_(std::make_unique<TVmLabelObjectManager>()),
      formats_(std::make_unique<TConditionalDynamicFormattingList>()) {
    resetClassLookupCache();
}

TVmGenericDataModel::~TVmGenericDataModel() {
    for (auto& forget : modelDestructionListeners())
        forget(*this);
    formats_.reset();
}

std::vector<std::function<void(TVmGenericDataModel&)>>& modelDestructionListeners() {
    static std::vector<std::function<void(TVmGenericDataModel&)>> v;
    return v;
}

int32_t TVmGenericDataModel::GetObjectClassCreateAuthorityLevel(const ClassInfo* cls) const {
    const CreationLevelCache& c = creationCache();
    if (c.model == modelClass_ && c.cls == cls) return c.level;
    return modelClass_->GetObjectClassCreateAuthorityLevel(cls);
}

bool TVmGenericDataModel::MakeANewOne(KeyLookup& a) {
    int32_t limit = std::min<int32_t>(modelClass_->GetAuthorityLevel(), 1000);
    int32_t level = GetObjectClassCreateAuthorityLevel(a.objectType);
    creationCache() = CreationLevelCache{modelClass_, a.objectType, level};
    if (level < limit) {
        a.createIfNotFound = TCreateIfNotFoundOption::cinfNever;
        a.errMsg = GetLOGCaption(kUnit, "VmS_Log_RecordsCanNotBeCreatedInRunMode");
        return false;
    }
    auto requiredOk = [&]() {
        if (a.objectType &&
            a.objectType->HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields())
            return true;
        if (!a.requiredFieldsNotKeys) return true;
        for (int32_t pos : *a.requiredFieldsNotKeys)
            if (pos < 0 || a.valueAt(pos).empty()) return false;
        return true;
    };
    switch (a.createIfNotFound) {
        case TCreateIfNotFoundOption::cinfNever:
            return false;
        case TCreateIfNotFoundOption::cinfAlways:
            if (requiredOk()) return true;
            a.errMsg = GetLOGCaption(kUnit, "VmS_Log_Therequiredfieldscannotbeblank");
            return false;
        case TCreateIfNotFoundOption::cinfPromptUser: {
            if (!requiredOk()) {
                a.errMsg = GetLOGCaption(kUnit, "VmS_Log_Therequiredfieldscannotbeblank");
                return false;
            }
            std::string keys;
            if (a.keyCount > 0) {
                keys = a.valueAt(a.keyFields[0]);
                for (int k = 1; k < a.keyCount && k < 3; ++k)
                    keys += " " + a.valueAt(a.keyFields[k]);
                if (a.extraKeys)
                    for (int32_t p : *a.extraKeys)
                        if (p >= 0) keys += " " + a.valueAt(p);
            }
            std::string pretty = a.objectType ? a.objectType->objectNamePretty() : std::string();
            const std::string key = "VmS_Msg_ThedescribedbyisnotdefinedWouldyouliketocreateanew";
            std::string text =
                GetMSGCaption(kUnit, key + ":1") + pretty + GetMSGCaption(kUnit, key + ":2") +
                keys + GetMSGCaption(kUnit, key + ":3") + "\r\n\r\n" +
                GetMSGCaption(kUnit, key + ":4") + pretty + GetMSGCaption(kUnit, key + ":5");
            TModalResult answer = ShowMessageDlg(
                text, platform::mtConfirmation,
                static_cast<TMsgDlgButtons>(platform::mbYes | platform::mbNo | platform::mbNoToAll |
                                            platform::mbYesToAll),
                0, static_cast<uint16_t>(platform::mrYesToAll), true);
            switch (answer) {
                case platform::mrYes:
                    return true;
                case platform::mrNo:
                    a.errMsg = GetLOGCaption(kUnit, "VmS_Log_Pastecanceledbyuser");
                    return false;
                case platform::mrNoToAll:
                    a.createIfNotFound = TCreateIfNotFoundOption::cinfNever;
                    a.errMsg = GetLOGCaption(kUnit, "VmS_Log_Pastecanceledbyuser");
                    return false;
                case platform::mrYesToAll:
                    a.createIfNotFound = TCreateIfNotFoundOption::cinfAlways;
                    return true;
                default:
                    return false;
            }
        }
    }
    return false;
}

TVmObject* TVmGenericDataModel::findObjectFromKeyFields(KeyLookup& a) {
    a.newOneCreated = false;
    if (a.keyType == TAuxDataKeyTypes::adktLabel) {
        if (!objectLabels()) return nullptr;
        std::string text = textutil::trim(a.keyText(0));
        if (text.empty()) return nullptr;
        TVmObject* obj = getAssociatedVmObjectUsingLabel(text, a.objectType);
        if (obj || text.find(',') == std::string::npos) return obj;
        for (std::string part : textutil::splitQuoted(text, ',', '\'')) {
            part = textutil::trim(part);
            textutil::unquote(part, '\'');
            if (part.empty()) continue;
            if (TVmObject* o = getAssociatedVmObjectUsingLabel(part, a.objectType)) return o;
        }
        return nullptr;
    }
    if (a.keyType == TAuxDataKeyTypes::adktObjectID) {
        std::string text = textutil::trim(a.keyText(0));
        if (text.empty()) return nullptr;
        TVmObject* obj = FindObjectFromSimpleString(text);
        return !obj || obj->classInfo().inheritsFrom(a.objectType) ? obj : nullptr;
    }
    if (const ClassHandlers* h = modelLevel(a.objectType))
        return h->findObjectFromKeyFields ? h->findObjectFromKeyFields(*this, a) : nullptr;
    if (const ClassHandlers* h = genericClassRegistry().find(a.objectType))
        if (h->findObjectFromKeyFields) return h->findObjectFromKeyFields(*this, a);
    return nullptr;
}

TVmObject* TVmGenericDataModel::findObjectFromKeyFieldsNoCreate(KeyLookup& a) {
    TCreateIfNotFoundOption saved = a.createIfNotFound;
    a.createIfNotFound = TCreateIfNotFoundOption::cinfNever;
    TVmObject* obj = findObjectFromKeyFields(a);
    a.createIfNotFound = saved;
    return obj;
}

std::optional<std::vector<TVmObject*>> TVmGenericDataModel::GetListOf(const ClassInfo* cls,
                                                                      TAuxDataFilterMethod how,
                                                                      const TVmObject* filter) {
    if (const ClassHandlers* h = modelLevel(cls)) {
        if (!h->getListOf) return std::nullopt;
        std::vector<TVmObject*> all = h->getListOf(*this, cls, how, filter);
        return all;
    }
    if (const ClassHandlers* h = genericClassRegistry().find(cls))
        if (h->getListOf) return h->getListOf(*this, cls, how, filter);
    return std::nullopt;
}

bool TVmGenericDataModel::MeetsAuxFilter(const TVmObject* obj, TAuxDataFilterMethod how,
                                         const TVmObject* filter) {
    switch (how) {
        case TAuxDataFilterMethod::auxdatafilterNONE:
            return true;
        case TAuxDataFilterMethod::auxdatafilterSELECTED:
            return obj->getRecordSelected();
        case TAuxDataFilterMethod::auxdatafilterSTANDARD:
            return obj->MeetsFilter(filter);
        case TAuxDataFilterMethod::auxdatafilterSTANDARDNoPreFilter:
            return !filter || obj->MeetsFilter(filter);
    }
    return true;
}

TVmObject* TVmGenericDataModel::getAssociatedVmObjectUsingLabel(const std::string& label,
                                                                const ClassInfo* cls) {
    if (!cls || cls->MyLabelDerivesFromOtherObject() || !objectLabels()) return nullptr;
    return objectLabels()->getAssociatedVmObject(cls, label);
}

void TVmGenericDataModel::SetSelectedFieldForEverything(bool how) {
    std::vector<const ClassInfo*> classes;
    modelClass_->GetListOfSupportedObjectClasses(classes);
    for (const ClassInfo* c : classes)
        if (auto list = GetListOf(c))
            for (TVmObject* o : *list)
                o->setRecordSelected(how);
}

void TVmGenericDataModel::OnStartChanges(const ClassInfo* cls, TChangeType why) {
    const ClassHandlers* h = modelLevel(cls);
    if (!h) h = genericClassRegistry().find(cls);
    if (h && h->onStartChanges) h->onStartChanges(*this, cls, why);
}

void TVmGenericDataModel::FinishOffChanges(const ClassInfo* cls, std::vector<std::string>*) {
    const ClassHandlers* h = modelLevel(cls);
    if (!h) h = genericClassRegistry().find(cls);
    if (h && h->finishOffChanges) h->finishOffChanges(*this, cls);
}

void TVmGenericDataModel::OnStartChangesWrite(const ClassInfo* cls) {
    const ClassHandlers* h = modelLevel(cls);
    if (!h) h = genericClassRegistry().find(cls);
    if (h && h->onStartChangesWrite) h->onStartChangesWrite(*this, cls);
}

void TVmGenericDataModel::FinishOffChangesWrite(const ClassInfo* cls) {
    const ClassHandlers* h = modelLevel(cls);
    if (!h) h = genericClassRegistry().find(cls);
    if (h && h->finishOffChangesWrite) h->finishOffChangesWrite(*this, cls);
}

void TVmGenericDataModel::OnStartChangesForEntireModel() {
    POWERSYSTEM_SGPLOT_INFORMATION_WAS_JUST_READ = false;
    POWERSYSTEM_ChangingForEntireModel = true;
}

void TVmGenericDataModel::FinishOffChangesForEntireModel() {
    POWERSYSTEM_ChangingForEntireModel = false;
}

bool TVmGenericDataModel::DeleteObject(TVmObject* obj) {
    if (!obj) return false;
    for (const ClassHandlers& h : genericModelLevelClasses())
        if (h.cls && obj->classInfo().inheritsFrom(h.cls) && h.deleteObject)
            return h.deleteObject(*this, obj);
    if (const ClassHandlers* h = genericClassRegistry().find(&obj->classInfo()))
        if (h->deleteObject) return h->deleteObject(*this, obj);
    return false;
}

bool TVmGenericDataModel::DeleteObjectFromWhoAmI(const std::string& text) {
    TVmObject* obj = FindObjectFromWhoAmI(text);
    return obj ? DeleteObject(obj) : false;
}

std::vector<std::function<void(TVmGenericDataModel&, TVmObject*)>>& genericReferenceCleaners() {
    static std::vector<std::function<void(TVmGenericDataModel&, TVmObject*)>> v;
    return v;
}

void TVmGenericDataModel::CleanUpObjectReferences(TVmObject* obj) {
    for (auto& clean : genericReferenceCleaners())
        clean(*this, obj);
    if (objectLabels()) objectLabels()->removeLabelsForObject(obj);
}

void TVmGenericDataModel::WriteLogContainerWarning(const ClassInfo* containerClass,
                                                   const std::string& containerName,
                                                   const ClassInfo* subClass,
                                                   const std::string& subText) {
    bridge::addToMessageLog("Warning: Created " + containerClass->objectName() + " \"" +
                                containerName + "\" because not found while loading " +
                                subClass->objectName() + " " + subText,
                            255);
}

void TVmGenericDataModel::addPrimaryLabelForObject(const std::string& label, TVmObject* obj) {
    if (objectLabels()) objectLabels()->addLabelObject(label, obj, true);
}

uint8_t TVmGenericDataModel::DataModelControlPerm(bool allowDiffModeChanges) const {
    const uint8_t permission = 0;
    TOutputType ot = OutputType();
    if (ot == TOutputType::otPresent || ot == TOutputType::otRealTime ||
        ot == TOutputType::otChange)
        return permission;
    if (!allowDiffModeChanges) return 0;
    return ot == TOutputType::otDiff ? permission : 0;
}

std::string TVmGenericDataModel::DataModelPermissionLevelWhyNotZero() const {
    switch (OutputType()) {
        case TOutputType::otBase:
            return "Viewing Base";
        case TOutputType::otDiff:
            return "Viewing Difference";
        case TOutputType::otChange:
            return "Viewing Change";
        default:
            return {};
    }
}

void TVmGenericDataModel::addFileFormatFieldsForClass(const ClassInfo* cls, TSGFieldList& list,
                                                      const std::vector<TVmObject*>* objects) {
    cls->addFileFormatFields(list);
    AddCustomFieldsForClassIfInUse(cls, list, objects);
}

void TVmGenericDataModel::AddCustomFieldsForClassIfInUse(const ClassInfo* cls, TSGFieldList& list,
                                                         const std::vector<TVmObject*>* objects) {
    if (cls->DataMaintainerSupport() == TDataMaintainerSupport::dmsupYes &&
        list.findfield(4453, 0) < 0)
        list.addfield(4453, 0, -1, -1);
    if (!cls->inheritsFrom(&TVmDataObject::Class())) return;
    std::vector<TVmObject*> own;
    if (!objects) {
        auto l = GetListOf(cls);
        if (!l) return;
        own = *l;
        objects = &own;
    }
    TCustomFieldTypeDescriptionList& d = CustomFieldDescriptions();
    TCustomFieldDescription* item = d.FindClassDescription(cls, true);
    int nF = item ? item->MaxNumberOfType(kFieldCustomFloat) : 0;
    int nI = item ? item->MaxNumberOfType(kFieldCustomInteger) : 0;
    int nS = item ? item->MaxNumberOfType(kFieldCustomString) : 0;
    std::vector<bool> f(static_cast<std::size_t>(std::max(nF, 0)) + 1, false);
    std::vector<bool> in(static_cast<std::size_t>(std::max(nI, 0)) + 1, false);
    std::vector<bool> s(static_cast<std::size_t>(std::max(nS, 0)) + 1, false);
    bool labelsInUse = false, memoInUse = false;
    TVmLabelObjectManager* labels = objectLabels();
    for (TVmObject* o : *objects) {
        auto* dobj = dynamic_cast<TVmDataObject*>(o);
        if (!dobj) continue;
        bool uses = dobj->classInfo().usesLabels();
        if (uses && labels && labels->ObjectHasAtLeastOneLabel(dobj)) labelsInUse = true;
        bool all = dobj->CustomFieldsMemoDefined(f, in, s, memoInUse);
        if (all && (labelsInUse || !uses || !labels)) break;
    }
    auto addIfMissing = [&](uint16_t field, int32_t loc, int32_t digits, int32_t rod) {
        if (list.findfield(field, loc) < 0) list.addfield(field, loc, digits, rod);
    };
    for (std::size_t i = 1; i < f.size(); ++i)
        if (f[i]) addIfMissing(kFieldCustomFloat, static_cast<int32_t>(i) - 1, 12, 6);
    for (std::size_t i = 1; i < in.size(); ++i)
        if (in[i]) addIfMissing(kFieldCustomInteger, static_cast<int32_t>(i) - 1, 0, 0);
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i]) addIfMissing(kFieldCustomString, static_cast<int32_t>(i) - 1, 0, 0);
    if (memoInUse) addIfMissing(1115, 0, 0, 0);
    if (labelsInUse) addIfMissing(865, 0, 0, 0);
}

}  // namespace kx
