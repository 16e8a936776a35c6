#pragma once
// The application objects of the analysis tools. Each tool is represented
// in a case by one application object (a TApplicationClass descendant): its
// object-type name ("Sim_Solution_Options", "CTG_Options", ...) is the
// auxiliary-file object type of the tool's options, it has no key fields,
// and it forwards every field request to its option object. Each
// application object also offers its options one by one as option rows
// (object type: the application's object type followed by "_Value"), so that
// files can set options as name and value pairs. A case holds its
// application objects in a TApplicationList indexed by TVmAppType.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.hpp"
#include "objects/options/AppOptions.hpp"

namespace kx {

class TApplicationClassOption;
class TAuxLineReader;
class TVmDataModel;

// An application object with its list of option rows.
class TApplicationClassWithOptionList : public TVmObject {
    KX_VM_CLASS(TApplicationClassWithOptionList)
  public:
    TApplicationClassWithOptionList();
    ~TApplicationClassWithOptionList() override;

    // Whether a field becomes an option row; base: true.
    virtual bool OptionFieldIncluded(uint16_t field, int32_t loc) const;
    // Builds the option rows once (later calls do nothing).
    virtual void BuildListOfOptions();
    // Removes rows that are not offered in the option-row lists; base: none.
    virtual void RemoveOptionsFromList(std::vector<TApplicationClassOption*>& list) const;
    // The option-row class of this application class.
    virtual const ClassInfo& MyAppClassOptionClass() const;
    // The chooser text of a field (folder, a backslash, caption); base: the
    // class's own SGGetFieldAvail.
    virtual std::string SpecialGetFieldAvail(uint16_t field, int32_t loc) const;

    // Fills `list` with the rows (borrowed), less the removed ones, sorted by
    // their upper-cased "Option" text.
    void GetListOfOptions(std::vector<TApplicationClassOption*>& list);
    // The row of a variable name of this class; null when none.
    TApplicationClassOption* FindOptionByName(const std::string& name);
    // The rows built so far (null until the list is built).
    const std::vector<VmPtr<TApplicationClassOption>>* optionRows() const {
        return PROTECTED_ListofOptions.get();
    }

  protected:
    // Creates a row of this class's option-row class.
    virtual VmPtr<TApplicationClassOption> createOptionRow(uint16_t field, int32_t loc);
    // Appends a row and sorts the list by folder and name.
    void appendOptionRow(uint16_t field, int32_t loc);
    void sortOptionRows();

    std::unique_ptr<std::vector<VmPtr<TApplicationClassOption>>> PROTECTED_ListofOptions;
};

// The application object of one tool.
class TApplicationClass : public TApplicationClassWithOptionList {
    KX_VM_CLASS(TApplicationClass)
  public:
    TApplicationClass();
    ~TApplicationClass() override;

    // The application type of this class (one per class).
    virtual TVmAppType getVmAppType() const { return TVmAppType::vmaNone; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name);
    const std::string& getVersion() const { return version_; }
    void setVersion(const std::string& version);
    TVmAppType getAppType() const { return appType_; }
    void setAppType(TVmAppType t) { appType_ = t; }

    const Exception* getLastException() const { return lastException_.get(); }
    void setLastException(std::unique_ptr<Exception> e) { lastException_ = std::move(e); }
    void clearLastException() { lastException_.reset(); }
    // msgIntro + the exception's message + msgEnd; empty without exception.
    std::string getLastExceptionMessage(const std::string& msgIntro,
                                        const std::string& msgEnd) const;

    bool OptionFieldIncluded(uint16_t field, int32_t loc) const override;
    void BuildListOfOptions() override;
    void RemoveOptionsFromList(std::vector<TApplicationClassOption*>& list) const override;
    std::string SpecialGetFieldAvail(uint16_t field, int32_t loc) const override;
    // The rows that a remedial-action contingency record carries (the
    // contingency and solution applications; empty for the others).
    void GetListOfOptionsForWECCRASCTG(std::vector<TApplicationClassOption*>& list);
    // The file fields less those rows' fields.
    void addFileFormatFieldsExceptForWECCRASCTG(TSGFieldList& list) const;

    TApplicationOptions* getOptions() const { return options_.get(); }
    // Frees the option object when destroyOld is set; then creates one from
    // the registry when there is none.
    void createOptions(bool destroyOld);

    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;

  protected:
    // Sets the tool's name, version and type and creates the option object
    // (what the constructor of each application class does).
    void initApplicationOfType(TVmAppType type);

  private:
    std::string name_ = "UNKNOWN APPLICATION";
    std::string version_ = "UNKNOWN VERSION";
    TVmAppType appType_ = TVmAppType::vmaNone;
    std::unique_ptr<Exception> lastException_;
    VmPtr<TApplicationOptions> options_;
};

// One option row: the option of a (field, location) of an application.
class TApplicationClassOption : public TVmObject {
    KX_VM_CLASS(TApplicationClassOption)
  public:
    TApplicationClassOption(TApplicationClassWithOptionList* app, uint16_t field, int32_t loc)
        : AppClass(app), MySGFieldType(field), MyBusLoc(loc) {}

    TFieldEnabled GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                  std::string& explanation) const override;
    int32_t sgGetFieldPadSpacesForAUX(uint16_t field, int32_t loc) const override;

    TApplicationClassWithOptionList* AppClass = nullptr;
    uint16_t MySGFieldType = 0;
    int32_t MyBusLoc = 0;
};

// The field numbers of the option-row fields.
constexpr uint16_t kOptionRowOption = 655;
constexpr uint16_t kOptionRowValue = 4050;
constexpr uint16_t kOptionRowDescription = 3746;
constexpr uint16_t kOptionRowFieldName = 2768;  // location 0 name, 1 folder
constexpr uint16_t kOptionRowColumnHeader = 4058;

// The application class of an option-row class; null for another class.
const ClassInfo* MyAppClassClass(const ClassInfo* rowClass);

// --- The application classes ----------------------------------------------

// The descriptors of the application class and the option-row class of a
// tool (one pair per application type, named as the tool's classes).
ClassInfo& toolApplicationClass(TVmAppType type);
ClassInfo& toolOptionRowClass(TVmAppType type);

// The option rows of one tool's application object.
template <TVmAppType Type>
class TToolApplicationOption : public TApplicationClassOption {
  public:
    using TApplicationClassOption::TApplicationClassOption;
    static ClassInfo& Class() { return toolOptionRowClass(Type); }
    const ClassInfo& classInfo() const override { return Class(); }
};

// The application object of one tool.
template <TVmAppType Type>
class TToolApplication : public TApplicationClass {
  public:
    static constexpr TVmAppType kAppType = Type;
    static ClassInfo& Class() { return toolApplicationClass(Type); }
    const ClassInfo& classInfo() const override { return Class(); }

    TToolApplication() { initApplicationOfType(Type); }
    TVmAppType getVmAppType() const override { return kAppType; }
    const ClassInfo& MyAppClassOptionClass() const override {
        return TToolApplicationOption<Type>::Class();
    }

  protected:
    VmPtr<TApplicationClassOption> createOptionRow(uint16_t field, int32_t loc) override {
        return makeVm<TToolApplicationOption<Type>>(this, field, loc);
    }
};

using TOPFApplication = TToolApplication<TVmAppType::vmaLPOPF>;
using TOPFApplicationOption = TToolApplicationOption<TVmAppType::vmaLPOPF>;
using TContingencyApplication = TToolApplication<TVmAppType::vmaCTG>;
using TContingencyApplicationOption = TToolApplicationOption<TVmAppType::vmaCTG>;
using TPVCurveApplication = TToolApplication<TVmAppType::vmaPVC>;
using TPVCurveApplicationOption = TToolApplicationOption<TVmAppType::vmaPVC>;
using TQVCurveApplication = TToolApplication<TVmAppType::vmaQVC>;
using TQVCurveApplicationOption = TToolApplicationOption<TVmAppType::vmaQVC>;
using TATCApplication = TToolApplication<TVmAppType::vmaATC>;
using TATCApplicationOption = TToolApplicationOption<TVmAppType::vmaATC>;
using TLimMonApplication = TToolApplication<TVmAppType::vmaLMS>;
using TLimMonApplicationOption = TToolApplicationOption<TVmAppType::vmaLMS>;
using TSimSolutionApplication = TToolApplication<TVmAppType::vmaSOL>;
using TSimSolutionApplicationOption = TToolApplicationOption<TVmAppType::vmaSOL>;
using TSimEnvironmentApplication = TToolApplication<TVmAppType::vmaENV>;
using TSimEnvironmentApplicationOption = TToolApplicationOption<TVmAppType::vmaENV>;
using TSimSimulationApplication = TToolApplication<TVmAppType::vmaSIM>;
using TSimSimulationApplicationOption = TToolApplicationOption<TVmAppType::vmaSIM>;
using TSimMiscApplication = TToolApplication<TVmAppType::vmaMISC>;
using TSimMiscApplicationOption = TToolApplicationOption<TVmAppType::vmaMISC>;
using TVmCaseInfoApplication = TToolApplication<TVmAppType::vmaVmCaseInfo>;
using TVmCaseInfoApplicationOption = TToolApplicationOption<TVmAppType::vmaVmCaseInfo>;
using TScaleApplication = TToolApplication<TVmAppType::vmaScale>;
using TScaleApplicationOption = TToolApplicationOption<TVmAppType::vmaScale>;
using TEquivApplication = TToolApplication<TVmAppType::vmaEquiv>;
using TEquivApplicationOption = TToolApplicationOption<TVmAppType::vmaEquiv>;
using TPTDFApplication = TToolApplication<TVmAppType::vmaPTDF>;
using TPTDFApplicationOption = TToolApplicationOption<TVmAppType::vmaPTDF>;
using TLODFApplication = TToolApplication<TVmAppType::vmaLODF>;
using TLODFApplicationOption = TToolApplicationOption<TVmAppType::vmaLODF>;
using TTLRApplication = TToolApplication<TVmAppType::vmaTLR>;
using TTLRApplicationOption = TToolApplicationOption<TVmAppType::vmaTLR>;
using TMessageLogApplication = TToolApplication<TVmAppType::vmaMessLog>;
using TMessageLogApplicationOption = TToolApplicationOption<TVmAppType::vmaMessLog>;
using TCTGAutoInsertApplication = TToolApplication<TVmAppType::vmaCTGAI>;
using TCTGAutoInsertApplicationOption = TToolApplicationOption<TVmAppType::vmaCTGAI>;
using TIGAutoInsertApplication = TToolApplication<TVmAppType::vmaIGAI>;
using TIGAutoInsertApplicationOption = TToolApplicationOption<TVmAppType::vmaIGAI>;
using TUCApplication = TToolApplication<TVmAppType::vmaUC>;
using TUCApplicationOption = TToolApplicationOption<TVmAppType::vmaUC>;
using TFaultApplication = TToolApplication<TVmAppType::vmaFault>;
using TFaultApplicationOption = TToolApplicationOption<TVmAppType::vmaFault>;
using TDistributedApplication = TToolApplication<TVmAppType::vmaDistributed>;
using TDistributedApplicationOption = TToolApplicationOption<TVmAppType::vmaDistributed>;
using TContingencyPrimaryApplication = TToolApplication<TVmAppType::vmaCTGPrimary>;
using TContingencyPrimaryApplicationOption = TToolApplicationOption<TVmAppType::vmaCTGPrimary>;
using TSAApplication = TToolApplication<TVmAppType::vmaSA>;
using TSAApplicationOption = TToolApplicationOption<TVmAppType::vmaSA>;

// The solution-option fields that the contingency option rows add, in
// their order (field, location).
const std::vector<TSGFieldTypeRec>& contingencySolutionOptionRows();

// --- The application list -----------------------------------------------------

// 34 entries, one per TVmAppType, each empty or one owned application object.
class TApplicationList {
  public:
    TApplicationList() = default;
    TApplicationList(const TApplicationList&) = delete;
    TApplicationList& operator=(const TApplicationList&) = delete;

    // Creates the application object of the type into its entry, unless the
    // entry holds one and deleteExisting is false. A type without
    // application class leaves the entry empty.
    void addApp(TVmAppType theApp, bool deleteExisting);
    // The application object of an entry (index = type ordinal); null when
    // empty or out of range.
    TApplicationClass* item(int index) const;
    TApplicationClass* item(TVmAppType t) const { return item(vmAppTypeIndex(t)); }
    int Count() const { return kVmAppTypeCount; }

  private:
    std::array<VmPtr<TApplicationClass>, kVmAppTypeCount> entries_;
};

// A new application object of a type; null for a type without class.
VmPtr<TApplicationClass> CreateApplicationOfType(TVmAppType type);
// The application class of a type; null for a type without class.
const ClassInfo* ApplicationClassOfType(TVmAppType type);

// What the case model answers for getApplication: the entry, created on
// first request, for the 24 types with an application class; null else.
TApplicationClass* CaseModelGetApplication(TApplicationList& list, TVmAppType type);
// What the server's mirror model answers: as the case model, but only for
// the solution, environment, simulation and case-information types.
TApplicationClass* MirrorModelGetApplication(TApplicationList& list, TVmAppType type);
// Appends each application class followed by its option-row class, in the
// order of the case model's supported classes.
void AddApplicationObjectClasses(std::vector<const ClassInfo*>& list);
// The one application object of an application class (through the case
// model's answer) as a list, or the option rows of an option-row class; an
// empty list for other classes.
std::vector<TVmObject*> GetApplicationObjectsOfClass(TApplicationList& list, const ClassInfo* cls);
// The object a record of an application or option-row class names: the
// application object itself, or the row of the key value ("Option").
TVmObject* FindApplicationObjectFromKey(TApplicationList& list, const ClassInfo* cls,
                                        const std::string& optionName);

// The application list of a case model (created with its first use, freed
// with the model). Auxiliary files, scripts and grids reach the model's
// application objects and option rows through the model's key lookup and
// lists, which answer from this list.
TApplicationList& CaseApplicationList(TVmDataModel& model);

// Registers the application and option-row classes: class hooks, variable
// names and the forwarding of the field protocol to the option classes.
// Runs after the option classes are registered.
void registerApplicationClasses(Registry& r);
// Makes the application and option-row classes supported classes of every
// case model, in the order of AddApplicationObjectClasses (the last step of
// registerApplicationClasses).
void registerApplicationClassesWithCaseModels();

}  // namespace kx
