#pragma once
// The generic data model: the container behind every set of objects the
// system edits, lists, reads from files and writes back. It keeps the
// process-wide class registry (finders, list functions, change brackets,
// creation levels and delete functions per exact class), decides by
// authority level whether an object may be created, and finds, lists and
// deletes objects by class. Classes of models are described by a
// `DataModelClass` (the class-level operations of a model class).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/base/LabelManager.hpp"
#include "objects/base/ObjectTypes.hpp"

namespace kx {

class TVmGenericDataModel;
class TConditionalDynamicFormattingList;

// The arguments of a key lookup: one record's values, the positions of its
// key fields, its extra keys and required non-key fields, and the in/out
// creation option, the created flag and the error text.
struct KeyLookup {
    std::array<int16_t, 3> keyFields{{-1, -1, -1}};
    std::vector<std::string>* values = nullptr;
    uint8_t keyCount = 0;
    TAuxDataKeyTypes keyType = TAuxDataKeyTypes::adktPrimary;
    const ClassInfo* objectType = nullptr;
    // Positions of the extra keys and of the required fields that are not
    // keys; entry i (from 1) is element i - 1; a negative entry means the
    // field is absent from the record. Null means none.
    const std::vector<int32_t>* extraKeys = nullptr;
    const std::vector<int32_t>* requiredFieldsNotKeys = nullptr;
    TCreateIfNotFoundOption createIfNotFound = TCreateIfNotFoundOption::cinfNever;
    bool newOneCreated = false;
    std::string errMsg;

    // The value at a position (empty outside the record).
    std::string valueAt(int32_t position) const;
    // The value at key position k (0, 1 or 2).
    std::string keyText(int k) const {
        return k >= 0 && k < 3 ? valueAt(keyFields[k]) : std::string();
    }
    // Entry i (from 1) of a position vector; 0 outside it.
    static int32_t entry(const std::vector<int32_t>* v, int i);
};

using FinderFn = std::function<TVmObject*(TVmGenericDataModel& model, KeyLookup& args)>;
using ListFn =
    std::function<std::vector<TVmObject*>(TVmGenericDataModel& model, const ClassInfo* cls,
                                          TAuxDataFilterMethod how, const TVmObject* filter)>;
using StartChangesFn =
    std::function<void(TVmGenericDataModel& model, const ClassInfo* cls, TChangeType why)>;
using ClassBracketFn = std::function<void(TVmGenericDataModel& model, const ClassInfo* cls)>;
using DeleteFn = std::function<bool(TVmGenericDataModel& model, TVmObject* obj)>;
struct ClassHandlers {
    const ClassInfo* cls = nullptr;
    StartChangesFn onStartChanges;
    ClassBracketFn finishOffChanges;
    ClassBracketFn onStartChangesWrite;
    ClassBracketFn finishOffChangesWrite;
    FinderFn findObjectFromKeyFields;
    ListFn getListOf;
    int32_t createAuthorityLevel = -1;
    DeleteFn deleteObject;
};

// One level of the class registry: the supported classes in registration
// order and one map per member, keyed by exact class.
class ClassRegistry {
  public:
    // Files a registration record; a class entered twice in one map raises
    // "Duplicates not allowed".
    void add(const ClassHandlers& r, bool addAsSupported);
    const std::vector<const ClassInfo*>& supported() const { return supported_; }
    const ClassHandlers* find(const ClassInfo* cls) const;
    void clear();

  private:
    std::vector<const ClassInfo*> supported_;
    std::map<const ClassInfo*, ClassHandlers> handlers_;
};

// The registration record of the generic level. Registering units fill it
// and call Register().
struct TGenericClassRegistration {
    ClassHandlers handlers;  // handlers.cls is `TheClass`
    bool AddAsSupportedObjectClass = true;
    void Register() const;
};

// The class-level operations of a data-model class.
class DataModelClass {
  public:
    explicit DataModelClass(std::string name, const DataModelClass* parent = nullptr)
        : name_(std::move(name)), parent_(parent) {}
    virtual ~DataModelClass() = default;
    DataModelClass(const DataModelClass&) = delete;
    DataModelClass& operator=(const DataModelClass&) = delete;

    const std::string& name() const { return name_; }
    const DataModelClass* parent() const { return parent_; }
    bool inheritsFrom(const DataModelClass* other) const;

    virtual int32_t GetAuthorityLevel() const { return kLevelAlways; }
    virtual void GetListOfSupportedObjectClasses(std::vector<const ClassInfo*>& list) const;
    virtual void
    GetListOfSupportedObjectClassesUntilCertainClassesAreRemovedFromBeingGenerallySupported(
        std::vector<const ClassInfo*>& list) const {
        GetListOfSupportedObjectClasses(list);
    }
    virtual int32_t GetObjectClassCreateAuthorityLevel(const ClassInfo* cls) const;
    virtual const ClassInfo* GetListOfBGCalculatedFieldClassesDefault() const { return nullptr; }
    virtual void GetListOfClassThatHaveMeAsASecondaryFilterClasses(
        const ClassInfo* which, std::vector<const ClassInfo*>& list) const;
    virtual const ClassInfo* findVmObjectClassLegacy(const std::string& /*name*/) const {
        return nullptr;
    }
    virtual const ClassInfo*
    findVmObjectClassUntilCertainClassesAreRemovedFromBeingGenerallySupported(
        const std::string& name, bool returnNil) const;

    // Class lookup by object name (cached per data-model class).
    const ClassInfo* findVmObjectClass(const std::string& name, bool includeSubClasses) const;
    void GetFilteredListOfSupportedObjectClasses(
        std::vector<const ClassInfo*>& list,
        const std::function<bool(const ClassInfo*)>& pass) const;
    std::string GetListOfSupportedObjectClassesThisIsASubObjectOf(const ClassInfo* cls) const;
    void GetListOfBGCalculatedFieldClasses(std::vector<const ClassInfo*>& list) const;

  private:
    std::string name_;
    const DataModelClass* parent_;
};

// The generic data-model class.
const DataModelClass& genericDataModelClass();
// The process-wide case model class (set by the case model when it starts;
// the generic class until then).
const DataModelClass& caseModelClass();
void setCaseModelClass(const DataModelClass* cls);
// The classes every generic model supports itself (conditional formats,
// custom colours, border options, the four plot classes), in order; their
// owners register them here.
std::vector<ClassHandlers>& genericModelLevelClasses();
ClassRegistry& genericClassRegistry();

// Clean-ups that other subsystems add to the generic model's clean-up of
// references to an object that goes away (column-set filters, plots).
std::vector<std::function<void(TVmGenericDataModel&, TVmObject*)>>& genericReferenceCleaners();

// Called by every data model as it is destroyed, so that process-wide
// objects that remember the model (data maintainers, supplemental data)
// forget it instead of keeping a dangling reference.
std::vector<std::function<void(TVmGenericDataModel&)>>& modelDestructionListeners();

// Forgets the one-entry creation-level cache (unit start).
void resetCreationLevelCache();
// Forgets the class lookup cache (every model constructor does).
void resetClassLookupCache();

class TVmGenericDataModel {
  public:
    explicit TVmGenericDataModel(const DataModelClass& modelClass = genericDataModelClass());
    virtual ~TVmGenericDataModel();
    TVmGenericDataModel(const TVmGenericDataModel&) = delete;
    TVmGenericDataModel& operator=(const TVmGenericDataModel&) = delete;

    const DataModelClass& modelClass() const { return *modelClass_; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    // The conditional display formats of this model, owned.
    TConditionalDynamicFormattingList& DynamicFormattingList() const { return *formats_; }
    TVmLabelObjectManager* objectLabels() { return labels_.get(); }
    const TVmLabelObjectManager* objectLabels() const { return labels_.get(); }

    bool ModelAllowBeforeDestructionCleanup = true;
    bool ModelAllowAfterConstructionRestore = true;
    bool ReadingCompleteModelFromAUX = false;
    bool POWERSYSTEM_SGPLOT_INFORMATION_WAS_JUST_READ = false;
    bool POWERSYSTEM_ChangingForEntireModel = false;

    // --- Authority and creation ---
    int32_t GetAuthorityLevel() const { return modelClass_->GetAuthorityLevel(); }
    int32_t GetObjectClassCreateAuthorityLevel(const ClassInfo* cls) const;
    // May an object of args.objectType with these values be created now?
    virtual bool MakeANewOne(KeyLookup& args);

    // --- Finding, listing, brackets, deletion ---
    virtual TVmObject* findObjectFromKeyFields(KeyLookup& args);
    // Without creation.
    TVmObject* findObjectFromKeyFieldsNoCreate(KeyLookup& args);
    // A new list of the class's objects that meet the filter; no list when
    // the model does not hold the class.
    virtual std::optional<std::vector<TVmObject*>> GetListOf(const ClassInfo* cls,
                                                             TAuxDataFilterMethod how,
                                                             const TVmObject* filter);
    std::optional<std::vector<TVmObject*>> GetListOf(const ClassInfo* cls) {
        return GetListOf(cls, TAuxDataFilterMethod::auxdatafilterNONE, nullptr);
    }
    static bool MeetsAuxFilter(const TVmObject* obj, TAuxDataFilterMethod how,
                               const TVmObject* filter);
    virtual TVmObject* getAssociatedVmObjectUsingLabel(const std::string& label,
                                                       const ClassInfo* cls);
    void SetSelectedFieldForEverything(bool how);

    virtual void OnStartChanges(const ClassInfo* cls, TChangeType why);
    virtual void FinishOffChanges(const ClassInfo* cls, std::vector<std::string>* messages);
    virtual void OnStartChangesWrite(const ClassInfo* cls);
    virtual void FinishOffChangesWrite(const ClassInfo* cls);
    virtual void OnStartChangesForEntireModel();
    virtual void FinishOffChangesForEntireModel();

    virtual bool DeleteObject(TVmObject* obj);
    virtual bool DeleteObjectAndContents(TVmObject* /*obj*/) { return false; }
    virtual void PreProcessDeleteObjectsList(const std::vector<TVmObject*>& /*list*/) {}
    virtual void PostProcessDeleteObject(const ClassInfo* /*cls*/) {}
    bool DeleteObjectFromWhoAmI(const std::string& text);
    virtual void CleanUpObjectReferences(TVmObject* obj);
    virtual bool FoundReferenceToObjectRelevantForSavingConsolidatedCase(TVmObject* /*obj*/) {
        return false;
    }
    virtual void RestoreObjectReferences(TVmObject* /*obj*/, const ClassInfo* /*cls*/) {}
    virtual bool HasUnlinkedElements(const ClassInfo* /*cls*/) { return false; }
    virtual bool IsBeingPreFiltered() const { return false; }
    virtual void removeInappropriateFields(TSGFieldList& /*list*/) {}
    virtual void SetOutputType(TOutputType /*how*/, bool /*refreshForms*/) {}
    virtual TOutputType OutputType() const { return TOutputType::otPresent; }
    void WriteLogContainerWarning(const ClassInfo* containerClass, const std::string& containerName,
                                  const ClassInfo* subClass, const std::string& subText);

    // --- Finding classes and objects from text ---
    const ClassInfo* findVmObjectClass(const std::string& name,
                                       bool includeSubClasses = false) const {
        return modelClass_->findVmObjectClass(name, includeSubClasses);
    }
    const ClassInfo* FindClassFromSimpleString(const std::string& text) const;
    TVmObject* FindObjectFromSimpleString(const std::string& text);
    TVmObject* FindObjectFromSimpleStringAndField(const std::string& text, uint16_t& field,
                                                  int32_t& loc, int32_t& width, int32_t& decimals);
    TVmObject* FindObjectFromSimpleStringAssumeClass(const std::string& text,
                                                     const ClassInfo* assumed);
    virtual TVmObject* AlternateFindObjectFromSimpleString(const ClassInfo* cls,
                                                           const std::vector<std::string>& tokens,
                                                           uint16_t& field, int32_t& loc,
                                                           int32_t& width, int32_t& decimals);
    TVmObject* FindObjectFromWhoAmI(const std::string& text);
    TVmObject* FindObjectFromWhoAmI(const ClassInfo* cls, const std::string& tagged);
    TVmObject* FindObjectFromWhoAmIByLabel(const std::string& text);
    // Splits a simple identification text into its tokens.
    static std::vector<std::string> simpleStringTokens(const std::string& text);

    // --- Labels ---
    void addPrimaryLabelForObject(const std::string& label, TVmObject* obj);

    // --- Model-field substitution and file-format field lists ---
    virtual std::string ModifyStringWithSpecial(const std::string& text, bool forAFileName);
    static bool ValidateFileNameModifyStringWithSpecial(const std::string& text,
                                                        bool allowWildcards);
    void addFileFormatFieldsForClass(const ClassInfo* cls, TSGFieldList& list,
                                     const std::vector<TVmObject*>* objects);
    void AddCustomFieldsForClassIfInUse(const ClassInfo* cls, TSGFieldList& list,
                                        const std::vector<TVmObject*>* objects);
    virtual uint8_t DataModelControlPerm(bool allowDiffModeChanges) const;
    virtual std::string DataModelPermissionLevelWhyNotZero() const;
    virtual std::string SpecialModelMessage(int32_t& colour, std::string& longMessage) const {
        colour = 0;
        longMessage.clear();
        return {};
    }
    virtual bool HasSpatialData() const { return false; }

  private:
    const DataModelClass* modelClass_;
    std::string name_;
    std::unique_ptr<TVmLabelObjectManager> labels_;
    std::unique_ptr<TConditionalDynamicFormattingList> formats_;
};

// Orders classes by their pretty object names (ordinal).
int CompareObjectClassesByPrettyName(const ClassInfo* a, const ClassInfo* b);
// Orders classes by their object names without regard to letter case.
int CompareClassesByObjectName(const ClassInfo* a, const ClassInfo* b);

}  // namespace kx
