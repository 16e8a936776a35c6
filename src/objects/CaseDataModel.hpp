#pragma once
// TVmDataModel: the data model of one case. Beside the generic model's
// services it holds the model-wide objects every case carries (real-time
// monitors with their severities and the alarm sound thread, custom
// monitors, the supplemental data front) and a second class registry. The
// model-wide classes of the description are kept in one ordered table of
// slots; each slot is filled by the subsystem that owns the class, so that
// the order of the supported classes stays the described one.
#include <any>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "objects/DataModel.hpp"
#include "objects/RealTimeMonitors.hpp"

namespace kx {

class TCustomMonitorList;
class Registry;
class TStream;
class TVmSupplementalClassification;
class TVmSupplementalData;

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
};
// Fills a slot (the owning subsystem's registration does).
void registerModelWideClass(ModelWideSlot slot, const ModelWideClass& c);
const ModelWideClass& modelWideClass(ModelWideSlot slot);

// The class registry of this level (TPSClassRegistration).
ClassRegistry& dataModelClassRegistry();
struct TPSClassRegistration {
    ClassHandlers handlers;
    bool AddAsSupportedObjectClass = true;
    void Register() const { dataModelClassRegistry().add(handlers, AddAsSupportedObjectClass); }
};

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

    TVmRTMonitorList* RTMonitorList() const { return fRTMonitorList.get(); }
    TVmRTMonitorList* RTMetaMonitorList() const { return fRTMetaMonitorList.get(); }
    TVmRTMonitor* RTMetaMonitor() const { return fRTMetaMonitor; }
    TVmRTMonitor* RTMetaFailoverMonitor() const { return fRTMetaFailoverMonitor; }
    TVmRTMonitor* RTMetaFailoverRestoreMonitor() const { return fRTMetaFailoverRestoreMonitor; }
    TVmRTSeverityList* RTMonitorSeverityList() const { return fRTMonitorSeverityList.get(); }
    TRTAlarmSoundManager* RTAlarmSoundManager() const { return fRTAlarmSoundManager.get(); }
    TCustomMonitorList& CustomMonitors() const { return *CustomMonitorList; }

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

    // --- Hooks the case model overrides ---
    virtual void GetRTClassesToMonitorList(std::vector<const ClassInfo*>& /*list*/) {}
    virtual void GetListOfModelExpressionClasses(std::vector<const ClassInfo*>& list) const;
    virtual void GetListOfCustomMonitorClasses(std::vector<const ClassInfo*>& list) const;
    virtual void GetListOfDependencyClasses(std::vector<const ClassInfo*>& list) const;
    void GetListOfModelConditionClasses(std::vector<const ClassInfo*>& list) const;
    bool ClassSupportedForDependency(const ClassInfo* cls) const;
    std::vector<const ClassInfo*> GetListOfObjectClassesThatCanGetDataFromInternalModel() const {
        return {};
    }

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
    void ReadSupplementalClassificationBinary(TStream& s, int version, bool appendCase,
                                              bool doNotOverwriteGlobalLists);
    void ReadSupplementalDataBinary(TStream& s, int version, bool appendCase,
                                    std::vector<TVmSupplementalData*>* forThisCase);
    void WriteSupplementalClassificationBinary(TStream& s, int version) const;
    void WriteSupplementalDataBinary(TStream& s, int version) const;

  private:
    std::unique_ptr<TVmRTMonitorList> fRTMonitorList;
    std::unique_ptr<TVmRTMonitorList> fRTMetaMonitorList;
    TVmRTMonitor* fRTMetaMonitor = nullptr;
    TVmRTMonitor* fRTMetaFailoverMonitor = nullptr;
    TVmRTMonitor* fRTMetaFailoverRestoreMonitor = nullptr;
    std::unique_ptr<TVmRTSeverityList> fRTMonitorSeverityList;
    std::unique_ptr<TRTAlarmSoundManager> fRTAlarmSoundManager;
    std::unique_ptr<TCustomMonitorList> CustomMonitorList;
    std::map<std::type_index, std::shared_ptr<void>> extensions_;
};

// Registers the model-wide classes of the object base (monitors, alarms,
// inhibits, supplemental data, maintainers, custom field descriptions,
// toggle choices and change tolerances).
void registerCaseModelClasses(Registry& r);

}  // namespace kx
