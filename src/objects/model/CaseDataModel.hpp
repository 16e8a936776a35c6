#pragma once
// TVmDataModel: the data model of one case. Beside the generic model's
// services it holds the model-wide objects every case carries (real-time
// monitors with their severities and the alarm sound thread, custom
// monitors, made by the monitor subsystem; the supplemental data front) and
// a second class registry. The
// model-wide classes are kept in one ordered table of
// slots; each slot is filled by the subsystem that owns the class, so that
// the order of the supported classes stays fixed.
#include <any>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "objects/base/DataModel.hpp"
#include "objects/model/ModelCaches.hpp"

namespace kx {

class TCustomMonitorList;
class TRTAlarmSoundManager;
class TVmRTMonitor;
class TVmRTMonitorList;
class TVmRTSeverityList;
class Registry;
class TStream;
class TVmSupplementalClassification;
class TVmSupplementalData;
class TVariableObjectKeyValueDictionary;

// The model-wide classes of a case model, in the order of its supported
// classes.
enum class ModelWideSlot : uint8_t {
    TFilter,
    TCondition,
    TModelConditionCondition,
    TModelCondition,
    TModelFilterCondition,
    TModelFilter,
    TModelResultOverride,
    TModelPlane,
    TVmRTAlarm,
    TVmRTMonitor,
    TAlarmOptions,
    TVmRTMonitorSeverity,
    TVmInhibit,
    TCustomExpression,
    TCustomExpressionObject,
    TCustomExpressionObjectStr,
    TCustomExpressionStr,
    TVmStringGridCust,
    TVmStringGridCustUserDefined,
    TColorMap,
    TVmShortCutAction,
    TCustomGridObjectList,
    TCustomGridObjectMatrix,
    TVmSupplementalData,
    TVmSupplementalDataAssignment,
    TVmSupplementalClassification,
    TDataMaintainer,
    TCustomFieldTypeDescription,
    TCustomFieldTypeToggleChoice,
    TVmDataCheck,
    TObjectVariableCharacteristic,
    TVmTPOptions,
    Count
};

// The handlers of one model-wide class. Deletion is asked of the first slot
// whose class the object is (inheritance); everything else by exact class.
struct ModelWideClass {
    ClassHandlers handlers;
    // Extra clean-up of references when any object goes away.
    std::function<void(class TVmDataModel&, TVmObject*)> cleanUpReferences;
    // The finish-change bracket of a class whose checks report problems;
    // used in place of handlers.finishOffChanges when set.
    std::function<void(class TVmDataModel&, std::vector<std::string>* messages)>
        finishOffChangesReporting;
};
// Fills a slot (the owning subsystem's registration does).
void registerModelWideClass(ModelWideSlot slot, const ModelWideClass& c);
const ModelWideClass& modelWideClass(ModelWideSlot slot);

// What the subsystems that fill slots share.
namespace modelwide {
// A slot record for the class, with no creation level of its own.
ModelWideClass make(const ClassInfo& cls);
// Creation through the model's permission step with a local copy of the
// option in which "prompt" counts as "always" (or which is forced to
// "always").
bool permitted(TVmGenericDataModel& model, KeyLookup& a, bool forceAlways);
// The objects of the list that meet the auxiliary-file filter, in order.
std::vector<TVmObject*> filtered(const std::vector<TVmObject*>& all, TAuxDataFilterMethod how,
                                 const TVmObject* filter);
// The model as a case model (slots are asked by case models only).
TVmDataModel& asCase(TVmGenericDataModel& m);
}  // namespace modelwide

// The class registry of this level (TPSClassRegistration).
ClassRegistry& dataModelClassRegistry();
struct TPSClassRegistration {
    ClassHandlers handlers;
    bool AddAsSupportedObjectClass = true;
    void Register() const { dataModelClassRegistry().add(handlers, AddAsSupportedObjectClass); }
};

// The monitors of one case model: its real-time monitors (the user's
// monitors, the meta monitors with their severity levels, the alarm sound
// thread) and its custom monitors. The monitor subsystem owns them; the
// model reaches them through this interface.
class ICaseModelMonitors {
  public:
    virtual ~ICaseModelMonitors() = default;
    virtual TVmRTMonitorList* RTMonitorList() const = 0;
    virtual TVmRTMonitorList* RTMetaMonitorList() const = 0;
    virtual TVmRTMonitor* RTMetaMonitor() const = 0;
    virtual TVmRTMonitor* RTMetaFailoverMonitor() const = 0;
    virtual TVmRTMonitor* RTMetaFailoverRestoreMonitor() const = 0;
    virtual TVmRTSeverityList* RTMonitorSeverityList() const = 0;
    virtual TRTAlarmSoundManager* RTAlarmSoundManager() const = 0;
    virtual TCustomMonitorList& CustomMonitors() const = 0;
    // Frees the monitors, in their order, while the model still reaches
    // them (called by the model as it goes).
    virtual void tearDown() = 0;
};
// Set by the monitor subsystem at start-up: makes the monitors of a new
// case model.
using CaseModelMonitorsFactory =
    std::function<std::unique_ptr<ICaseModelMonitors>(TVmDataModel& model)>;
CaseModelMonitorsFactory& caseModelMonitorsFactory();

// The class-level operations of TVmDataModel.
class TVmDataModelClass : public DataModelClass {
  public:
    explicit TVmDataModelClass(std::string name = "TVmDataModel",
                               const DataModelClass* parent = &genericDataModelClass())
        : DataModelClass(std::move(name), parent) {}
    void GetListOfSupportedObjectClasses(std::vector<const ClassInfo*>& list) const override;
    int32_t GetObjectClassCreateAuthorityLevel(const ClassInfo* cls) const override;
};
const TVmDataModelClass& dataModelLevelClass();

class TVmDataModel : public TVmGenericDataModel {
  public:
    explicit TVmDataModel(const DataModelClass& cls = dataModelLevelClass());
    ~TVmDataModel() override;

    // --- Monitors (none until the monitor subsystem has set the factory) ---
    TVmRTMonitorList* RTMonitorList() const {
        return monitors_ ? monitors_->RTMonitorList() : nullptr;
    }
    TVmRTMonitorList* RTMetaMonitorList() const {
        return monitors_ ? monitors_->RTMetaMonitorList() : nullptr;
    }
    TVmRTMonitor* RTMetaMonitor() const { return monitors_ ? monitors_->RTMetaMonitor() : nullptr; }
    TVmRTMonitor* RTMetaFailoverMonitor() const {
        return monitors_ ? monitors_->RTMetaFailoverMonitor() : nullptr;
    }
    TVmRTMonitor* RTMetaFailoverRestoreMonitor() const {
        return monitors_ ? monitors_->RTMetaFailoverRestoreMonitor() : nullptr;
    }
    TVmRTSeverityList* RTMonitorSeverityList() const {
        return monitors_ ? monitors_->RTMonitorSeverityList() : nullptr;
    }
    TRTAlarmSoundManager* RTAlarmSoundManager() const {
        return monitors_ ? monitors_->RTAlarmSoundManager() : nullptr;
    }
    TCustomMonitorList& CustomMonitors() const { return monitors_->CustomMonitors(); }

    bool DoNotCreateDestroyAliases = false;
    uint8_t TPPostRetrievalStatus = 0;
    bool AllowUnlinkedCustomExpressionObjectVariables = false;
    bool GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = false;
    bool EnforceDisableIfTrueWhenEvaluatingForBaseCase = false;
    const ClassInfo* GDVObjectClassTemp = nullptr;
    bool MuteSounds = false;
    bool FirstRetrival = true;
    bool IsCaseModified = false;

    // Per-model stores that other subsystems attach to the case (their
    // model-wide lists), created on first use.
    template <class T>
    T& extension() {
        auto it = extensions_.find(std::type_index(typeid(T)));
        if (it == extensions_.end())
            it = extensions_.emplace(std::type_index(typeid(T)), std::make_shared<T>(*this)).first;
        return *std::static_pointer_cast<T>(it->second);
    }

    // --- Overrides of the generic level ---
    TVmObject* findObjectFromKeyFields(KeyLookup& args) override;
    std::optional<std::vector<TVmObject*>> GetListOf(const ClassInfo* cls, TAuxDataFilterMethod how,
                                                     const TVmObject* filter) override;
    void OnStartChanges(const ClassInfo* cls, TChangeType why) override;
    void FinishOffChanges(const ClassInfo* cls, std::vector<std::string>* messages) override;
    void OnStartChangesWrite(const ClassInfo* cls) override;
    void FinishOffChangesWrite(const ClassInfo* cls) override;
    bool DeleteObject(TVmObject* obj) override;
    void CleanUpObjectReferences(TVmObject* obj) override;
    bool FoundReferenceToObjectRelevantForSavingConsolidatedCase(TVmObject* obj) override;

    // --- Hooks the case model overrides ---
    virtual TVmObject* FindScheduledOutageActionByKeys(const std::string& /*outage*/,
                                                       const std::string& /*device*/,
                                                       const std::string& /*actionType*/,
                                                       const std::string& /*field*/) {
        return nullptr;
    }
    virtual TVmObject* FindScheduledOutageForObject(const TVmObject* device, double time,
                                                    std::string& schedName, double& schedStart,
                                                    double& schedEnd);
    virtual TVmObject* FindScheduledOutageForObjectWithBuffers(const TVmObject* device, double time,
                                                               std::string& schedName,
                                                               double& schedStart, double& schedEnd,
                                                               double bufferBefore,
                                                               double bufferAfter);
    virtual void CreateCompanionPSObjectForTS(TVmObject* /*nonPSObject*/) {}
    virtual const ClassInfo* GetCompanionPSObjectClassForTS(const ClassInfo* cls) const {
        return cls;
    }
    virtual const ClassInfo* GetCompanionVmObjectClassForTSPSElement(const ClassInfo* cls) const {
        return cls;
    }
    virtual TVmObject* GetCompanionPSObjectFromVmObjectForTS(TVmObject* obj) const { return obj; }
    virtual TVmObject* GetCompanionVmObjectFromPSObjectForTS(TVmObject* obj) const { return obj; }
    // Called by CleanUpObjectReferences for custom expression objects.
    virtual void CleanUpCustomExpressionObjectReferences(TVmObject* /*obj*/) {}
    virtual void DoShowDependencies(TVmObject* /*obj*/) {}
    // The models that keep export formats answer these; this level raises.
    virtual TVmObject* CreateKMLExportFormatDescription(const std::string& name);
    // The scheduled outages of the case; none at this level.
    virtual const std::vector<TVmObject*>* GetScheduledOutageList() const { return nullptr; }
    virtual void CheckScheduledActions() {}
    // Storing and restoring the whole case for the automation server, the
    // case header and the case status: the case model answers them; this
    // level raises.
    virtual void TandrilStoreCase();
    virtual bool TandrilStateHasBeenStored() const;
    virtual bool TandrilRestoreCase(std::string& errMsg);
    virtual std::vector<std::string> GetCaseHeader() const;
    virtual TVmCaseStatus GetCaseStatus() const;
    virtual void GetRTClassesToMonitorList(std::vector<const ClassInfo*>& /*list*/) {}
    virtual void GetListOfModelExpressionClasses(std::vector<const ClassInfo*>& list) const;
    virtual void GetListOfCustomMonitorClasses(std::vector<const ClassInfo*>& list) const;
    virtual void GetListOfDependencyClasses(std::vector<const ClassInfo*>& list) const;
    void GetListOfModelConditionClasses(std::vector<const ClassInfo*>& list) const;
    bool ClassSupportedForDependency(const ClassInfo* cls) const;
    std::vector<const ClassInfo*> GetListOfObjectClassesThatCanGetDataFromInternalModel() const {
        return {};
    }

    // --- Custom expression objects (null until the expression subsystem
    // has set the list factory) ---
    IModelExpressionObjectList* CustomExpressionObjectList() const { return exprList_.get(); }
    IModelExpressionObjectList* CustomExpressionObjectStrList() const { return exprStrList_.get(); }

    // --- Model criteria, result overrides and colour maps ---
    TModelCriteriaList& DataModelConditionList() const { return *conditionList_; }
    TModelCriteriaList& DataModelFilterList() const { return *filterList_; }
    TModelCriteriaList& DataModelPlaneList() const { return *planeList_; }
    TModelResultOverrideDict& ModelResultOverrideDict() const { return *overrides_; }
    TColorMapList& DataModelColorMaps() const { return *colorMaps_; }
    // Reference values of object fields for contingency evaluation; none
    // until contingency analysis creates it.
    std::unique_ptr<TVariableObjectKeyValueDictionary> CTGReferenceValueDictionary;

    // --- Expression evaluation caches (one value per pass) ---
    int32_t ExpressionObjectEvalLevel() const;
    void CreateExpressionObjectEvalDict();
    void DestroyExpressionObjectEvalDict();
    bool hasExpressionObjectEvalDict() const;
    bool CanGetExpressionObjectValue(const TVmObject* expression, double& value) const;
    void StoreExpressionObjectValue(const TVmObject* expression, double value);
    // The contingency cache is consulted and filled while this is true;
    // a pass restores the value it got back when it ends.
    bool UseCTGExpressionObjectEvalDict = false;
    void CreateCTGExpressionObjectEvalDictAndAllowUse(bool& origUse);
    void ClearCTGExpressionObjectEvalDictAndAllowUse();
    void DestroyCTGExpressionObjectEvalDict();
    bool hasCTGExpressionObjectEvalDict() const;

    // --- Results of model criteria ---
    bool UseModelCriteriaForBaseCaseDict = false;
    bool UseModelCriteriaDuringCTGDict = false;
    // The base-case dictionary is made and freed by the pass that uses it.
    void createModelCriteriaForBaseCaseDict();
    void destroyModelCriteriaForBaseCaseDict();
    bool CanGetModelCriteriaForBaseCaseValue(const TVmObject* criteria, bool& value) const;
    void AddModelCriteriaForBaseCaseValue(const TVmObject* criteria, bool value);
    bool CanGetModelCriteriaDuringCTGValue(const TVmObject* criteria, bool& value,
                                           TVmTimeStamp& timeDelay) const;
    void AddModelCriteriaDuringCTGValue(const TVmObject* criteria, bool value,
                                        const TVmTimeStamp& timeStamp);
    void ClearModelCriteriaDuringCTGDictAndAllowUse(bool& origUse);
    void ClearModelCriteriaDuringCTGDict();
    void DestroyModelCriteriaDuringCTGDict();
    bool hasModelCriteriaDuringCTGDict() const;

    // --- Base-case reference pass of contingency analysis ---
    void CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase();
    bool CheckModelConditionsAndFiltersForBaseCase();
    void ResetModelConditionsAndFiltersForBaseCase();

    // --- Lookups and renames ---
    TModelCriteria* FindModelCriteriaFromAnyList(const std::string& name) const;
    virtual void DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                                     const std::string& newName);

    // --- Model result overrides ---
    TModelResultOverride* AddOrReturnModelResultOverride(const std::string& name, bool& wasAdded);
    TModelResultOverride* ReturnModelResultOverride(const std::string& name) const;
    bool GetAnalogAndBooleanValueFromModelResultOverride(const TVmObject* modelObject,
                                                         float& analogValue,
                                                         bool& booleanValue) const;
    bool ModelObjectHasEnabledModelResultOverride(const TVmObject* modelObject) const;
    void ReturnMROListForModelObject(const TVmObject* modelObject,
                                     std::vector<TModelResultOverride*>& list) const;
    bool RemoveModelResultOverride(TModelResultOverride* mro);

    // --- Colour maps ---
    void FillColorMapString(std::vector<std::string>& strings, TColorMapColorByType how) const;
    TColorMap* FindColorMap(const std::string& name) const;
    void SetColorMapTo(TColorMap& dest, const std::string& sourceName,
                       int32_t defaultPreDefined) const;

    // --- Supplemental data front ---
    TVmSupplementalClassification* FindSupplementalClassificationByName(const std::string& name,
                                                                        int& pos);
    TVmSupplementalClassification* FindSupplementalClassificationByNameOrInsert(
        const std::string& name);
    TVmSupplementalData* FindSupplementalDataByNameAndClassificationName(const std::string& cls,
                                                                         const std::string& name,
                                                                         int& pos);
    TVmSupplementalData* FindSupplementalDataByNameAndClassificationNameOrInsert(
        const std::string& cls, const std::string& name);
    void SortSupplementalData();
    void SortSupplementalClassification();
    std::vector<TVmSupplementalData*> GetListOfSupplementalDataByClassificationName(
        const std::string& classification) const;
    void ReadSupplementalClassificationBinary(TStream& s, int version, bool appendCase,
                                              bool doNotOverwriteGlobalLists);
    void ReadSupplementalDataBinary(TStream& s, int version, bool appendCase,
                                    std::vector<TVmSupplementalData*>* forThisCase);
    void WriteSupplementalClassificationBinary(TStream& s, int version) const;
    void WriteSupplementalDataBinary(TStream& s, int version) const;

  private:
    std::unique_ptr<ICaseModelMonitors> monitors_;
    std::unique_ptr<IModelExpressionObjectList> exprList_;
    std::unique_ptr<IModelExpressionObjectList> exprStrList_;
    std::unique_ptr<TModelCriteriaList> conditionList_;
    std::unique_ptr<TModelCriteriaList> filterList_;
    std::unique_ptr<TModelCriteriaList> planeList_;
    std::unique_ptr<TModelResultOverrideDict> overrides_;
    std::unique_ptr<TColorMapList> colorMaps_;
    std::unique_ptr<ModelEvaluationCaches> caches_;
    // Drops the cached values and results of an object that goes away.
    void forgetCachedObject(const TVmObject* obj);
    std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

// Registers the model-wide classes of the object base (supplemental data,
// maintainers, custom field descriptions, toggle choices and change
// tolerances; the monitor subsystem registers monitors, alarms and
// inhibits).
void registerCaseModelClasses(Registry& r);

}  // namespace kx
