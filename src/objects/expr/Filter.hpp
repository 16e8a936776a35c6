#pragma once
// TFilter: a named selection rule for the objects of one class, an ordered
// list of conditions combined by one of seven logics; TFilterList: the
// process-wide list of named filters, with lookup by class and name, device
// texts, renaming, removal and the check for filters that name each other
// in a cycle.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/expr/Condition.hpp"
#include "objects/expr/FilterCommon.hpp"
#include "objects/base/Registry.hpp"

namespace kx {

class TModelCriteria;

class TFilter : public TCriteria,
                public IFilterObjectInterface,
                public IRASToTxValidation,
                public ICTGIteratedLinearValidation {
    KX_VM_CLASS(TFilter)
  public:
    explicit TFilter(const ClassInfo* objectType = nullptr, const std::string& name = "",
                     TFilterType logic = TFilterType::filtAnd);
    ~TFilter() override;

    const std::string& Name() const { return name_; }
    void SetName_BECAREFULWITHTHIS(const std::string& name);
    const ClassInfo* VmObjectType() const { return objectType_; }
    void setVmObjectType(const ClassInfo* cls) { objectType_ = cls; }
    TFilterCommon& filterCommon() { return common_; }
    const TFilterCommon& filterCommon() const { return common_; }
    TFilterType FilterType() const { return common_.FilterType(); }
    void setFilterType(TFilterType t) { common_.setFilterType(t); }
    bool EnabledFilter() const { return common_.EnabledFilter(); }
    void setEnabledFilter(bool b) { common_.setEnabledFilter(b); }
    int32_t LogicNumTrue() const { return common_.LogicNumTrue(); }
    void setLogicNumTrue(int32_t n) { common_.setLogicNumTrue(n); }
    bool PreFilter = false;
    std::string DescribeCircularReferenceProblem;
    // The model condition or model filter this filter was made for (not
    // owned); its name is then the filter's shown name.
    const TModelCriteria* MyModelCondition = nullptr;
    std::string ShownName() const;

    // --- Conditions (owned, sorted by number) ---
    int Count() const { return static_cast<int>(conditions_.size()); }
    TCondition* GetFilterCondition(int index) const;
    void AddCondition(TCondition* item);
    void RemoveCondition(TCondition* item);
    void FreeConditions();
    TCondition* FindConditionByNumber(int32_t n) const;
    TCondition* FindConditionBySGFieldType(uint16_t field, int32_t loc) const;

    void Assign(const TFilter& source);
    bool SameAsOther(const TFilter& other, bool checkPreFilter) const;
    void SetFilterToDefaults();

    // --- Evaluation ---
    bool MeetsCriteria(const TVmObject& obj) const override;
    bool CriteriaHasCircularReference() const override { return common_.CircularReferenceFound(); }
    void SetCriteriaHasCircularReference(bool b) { common_.setCircularReferenceFound(b); }
    bool isFilter() const override { return true; }
    const ClassInfo* filterObjectClass() const override { return objectType_; }
    bool isPreFilter() const override { return PreFilter; }
    void setPreFilter(bool on) override { PreFilter = on; }
    int IGetConditionCount() const override { return Count(); }
    bool IGetConditionMeetsCriteria(int index, const IFilterableObjectInterface& o,
                                    bool checkIfCanBeEvaluated, bool& isValid) override;

    // --- Names ---
    // The name relative to a class: the name for the filter's own class,
    // "<Class>Name" for a class that has the filter's class among its
    // secondary filter classes, empty otherwise.
    std::string GetName(const ClassInfo* cls) const;
    std::string whoAmIText() const;
    // "<Class> Name" (the shown name).
    std::string whoAmI(TIDType idBy, int option) const override;
    // The root's dependencies, then every condition.
    void GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel* dm) const override;
    // The condition text of a filter that has exactly one condition and
    // selects `cls`; when `promptUser`, only when the user agrees to keep
    // the condition by itself. Empty otherwise.
    static std::string GetConditionStringForSingleConditionFilter(const TVmObject* filter,
                                                                  const ClassInfo* cls,
                                                                  bool promptUser);

    // --- Services to other subsystems ---
    // The name (for this filter's class) of the filter that the only
    // condition meets, when this enabled, non-pre filter of class
    // `mustBeThisType` is nothing but that link; empty otherwise.
    std::string HasOnlyOneMeetsFilterConditionAndNoPreFilterAndEnabled(
        const ClassInfo* mustBeThisType);
    // Replaces the conditions by one that meets `f` (none: nothing).
    void SetToOnlyOneMeetsFilterCondition(const TFilter* f);
    // Adds this filter and, depth first, every filter its conditions link
    // to (circular filters and filters already present are passed over).
    void PopulateWithFiltersUsed(std::map<TFilter*, int>& used);
    void GetFieldsUsedByFilter(std::vector<TFieldUsedRecord>& list) const;
    void PopulateSGFieldList(TSGFieldList& list, TVmGenericDataModel* dm);
    static std::string GetNameOrDeviceWhoAmI(const TVmObject* filter, const ClassInfo* cls,
                                             TAuxDataKeyTypes keyStatus);
    static bool GetDeviceWhoAmIFromString(const std::string& text, std::string& rest);

    // --- Auxiliary-file sub-objects ---
    void WriteConditionLines(std::vector<std::string>& lines, char delim, int indent);
    // Replaces the conditions by the lines up to "</SUBDATA>"; answers
    // whether the section ended with it.
    bool ReadConditionLines(const std::vector<std::string>& lines, std::size_t& pos, char delim,
                            std::vector<std::string>* messages);

    // --- Binary form in the case stream ---
    bool SupportedInVersion(int32_t version, std::string& reason) const;
    void WriteInfoFilter(TStream& s, int32_t version) const;
    // From version 125 the name and the object name were read by the list.
    void ReadInfo(TStream& s, int32_t version);
    int32_t WriteInfoMemoryRequired(int32_t version) const;

    // Lets every condition resolve its field names; problems go to
    // `messages` under a header line. Answers whether there were any.
    bool ProcessVariableNamesInFilterConditions(std::vector<std::string>* messages,
                                                const std::string& header, TVmGenericDataModel* dm);
    void DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                             const std::string& newName);

    uint8_t filternodelabel = 255;
    TRASToTxValidType TSValid = TRASToTxValidType::rastxNone;
    // The states of the filter and its conditions back to none.
    void InitializeTSValid();
    bool CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject& pad, TVmGenericDataModel* dm,
                                    std::string& comment, const TVmObject* objectActedUpon,
                                    bool& containsNonStatusField) override;
    TCTGIteratedLinearSearchedObjectType ValidForCTGIteratedLinear(
        const TVmObject* fieldAppliesToThisObject, TVmGenericDataModel* dm,
        TCTGSearchedObjectDict& dict, const TCTGValidFieldFunc& validField,
        std::vector<const TVmObject*>* extraMonitors, TCTGFoundFieldList& found) override;
    // The class of the conditions that reading and copying create.
    const ClassInfo* ConditionClassToCreate = &TCondition::Class();

    // Auxiliary-file sub-data: the SUBDATA section of conditions.
    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;

  private:
    friend class TFilterList;
    void populateSGFieldList(TSGFieldList& list, TVmGenericDataModel* dm,
                             std::vector<const TFilter*>& walking);
    std::string name_;
    const ClassInfo* objectType_ = nullptr;
    TFilterCommon common_;
    std::vector<VmPtr<TCondition>> conditions_;
};

class TFilterList {
  public:
    TFilterList() = default;
    ~TFilterList();
    TFilterList(const TFilterList&) = delete;
    TFilterList& operator=(const TFilterList&) = delete;

    int Count() const { return static_cast<int>(filters_.size()); }
    bool IsEmpty() const { return filters_.empty(); }
    TFilter* Item(int i) const { return filters_.at(static_cast<std::size_t>(i)).get(); }
    // The object name of filter i's class; empty outside the list.
    std::string GetObjectTypeFor(int i) const;
    // Takes ownership.
    TFilter* Add(VmPtr<TFilter> f);
    TFilter* Add(const ClassInfo* cls, const std::string& name,
                 TFilterType logic = TFilterType::filtAnd);
    int CountOfType(const ClassInfo* cls) const;
    TFilter* FindFilter(const ClassInfo* cls, const std::string& name) const;
    TVmObject* FindFilterOrDevice(const ClassInfo* cls, const std::string& name,
                                  TVmGenericDataModel* dm) const;
    std::vector<std::string> GetListOfFiltersOfType(const ClassInfo* cls, bool includeSecondary,
                                                    std::vector<TFilter*>* objects = nullptr) const;
    void RenameFilter(TFilter* f, const std::string& newName);
    // Takes the condition out of its filter and frees it.
    static void RemoveCondition(TCondition* c);
    void ProcessVariableNamesInFilterConditions(std::vector<std::string>* messages,
                                                TVmGenericDataModel* dm);
    void DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                             const std::string& newName);
    // Frees the filter; its former position, -1 when not in the list.
    int RemoveIt(TFilter* f);
    const TFilter* RemovingFilter() const { return removing_; }
    void ClearAll();
    std::string GetUniqueName() const;
    void PerformCircularReferenceChecks();

    // The list in the case stream; `warnings` gets the reasons of filters
    // left out for the version.
    bool DisableStoring = false;
    void WriteInfo(TStream& s, int32_t version, std::vector<std::string>* warnings = nullptr) const;
    void ReadInfo(TStream& s, int32_t version);
    // Writes a chosen set of filters (count, then each), whatever the
    // version supports.
    static void WriteInfoThisList(const std::vector<const TFilter*>& list, TStream& s,
                                  int32_t version);

  private:
    std::vector<VmPtr<TFilter>> filters_;
    TFilter* removing_ = nullptr;
};

// A selection held by another object: nothing (every object passes), a
// named filter of the global list (not owned), or a stand-alone condition
// owned by the record. A held filter that is freed empties the record at
// once, so the record never points at a freed filter.
class TFilterOrConditionRecord {
  public:
    TFilterOrConditionRecord();
    ~TFilterOrConditionRecord();
    TFilterOrConditionRecord(const TFilterOrConditionRecord&) = delete;
    TFilterOrConditionRecord& operator=(const TFilterOrConditionRecord&) = delete;

    bool HasCriteria() const { return item_ != nullptr; }
    const TCriteria* item() const { return item_; }
    bool CriteriaResult(const TVmObject& obj) const;
    std::string GetCriteriaString(const ClassInfo* cls) const;
    static bool ValidateCriteriaString(const ClassInfo* cls, const std::string& how);
    // A blank text empties the record; a filter name holds that filter;
    // else a readable condition text holds that condition; else nothing
    // changes.
    void SetCriteriaString(const ClassInfo* cls, const std::string& how);
    void Clear();
    void NotifyOfFree(const TVmObject* obj);

  private:
    TCriteria* item_ = nullptr;
    VmPtr<TCondition> owned_;
};

// The global filter list, created on first use. Registering the filter
// classes also hands it to the object base as its filter directory.
TFilterList& GetFilterList();

// Enters the condition and filter classes into the registry (once).
void registerFilterClasses(Registry& r);

}  // namespace kx
