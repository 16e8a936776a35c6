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

#include "core/Exception.hpp"
#include "objects/AppOptions.hpp"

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
    // Sets name, version and type and creates the option object (what the
    // constructor of each application class does).
    void initApplication(const std::string& name, const std::string& version, TVmAppType type);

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

#define KX_APPLICATION_CLASS(Name)                                                            \
    class Name : public TApplicationClass {                                                   \
        KX_VM_CLASS(Name)                                                                     \
      public:                                                                                 \
        Name();                                                                               \
        static constexpr TVmAppType kAppType = Name##Type;                                    \
        TVmAppType getVmAppType() const override { return kAppType; }                         \
        const ClassInfo& MyAppClassOptionClass() const override;                              \
                                                                                              \
      protected:                                                                              \
        VmPtr<TApplicationClassOption> createOptionRow(uint16_t field, int32_t loc) override; \
    };                                                                                        \
    class Name##Option : public TApplicationClassOption {                                     \
        KX_VM_CLASS(Name##Option)                                                             \
      public:                                                                                 \
        using TApplicationClassOption::TApplicationClassOption;                               \
    };

constexpr TVmAppType TOPFApplicationType = TVmAppType::vmaLPOPF;
constexpr TVmAppType TContingencyApplicationType = TVmAppType::vmaCTG;
constexpr TVmAppType TPVCurveApplicationType = TVmAppType::vmaPVC;
constexpr TVmAppType TQVCurveApplicationType = TVmAppType::vmaQVC;
constexpr TVmAppType TATCApplicationType = TVmAppType::vmaATC;
constexpr TVmAppType TLimMonApplicationType = TVmAppType::vmaLMS;
constexpr TVmAppType TSimSolutionApplicationType = TVmAppType::vmaSOL;
constexpr TVmAppType TSimEnvironmentApplicationType = TVmAppType::vmaENV;
constexpr TVmAppType TSimSimulationApplicationType = TVmAppType::vmaSIM;
constexpr TVmAppType TSimMiscApplicationType = TVmAppType::vmaMISC;
constexpr TVmAppType TVmCaseInfoApplicationType = TVmAppType::vmaVmCaseInfo;
constexpr TVmAppType TScaleApplicationType = TVmAppType::vmaScale;
constexpr TVmAppType TEquivApplicationType = TVmAppType::vmaEquiv;
constexpr TVmAppType TPTDFApplicationType = TVmAppType::vmaPTDF;
constexpr TVmAppType TLODFApplicationType = TVmAppType::vmaLODF;
constexpr TVmAppType TTLRApplicationType = TVmAppType::vmaTLR;
constexpr TVmAppType TMessageLogApplicationType = TVmAppType::vmaMessLog;
constexpr TVmAppType TCTGAutoInsertApplicationType = TVmAppType::vmaCTGAI;
constexpr TVmAppType TIGAutoInsertApplicationType = TVmAppType::vmaIGAI;
constexpr TVmAppType TUCApplicationType = TVmAppType::vmaUC;
constexpr TVmAppType TFaultApplicationType = TVmAppType::vmaFault;
constexpr TVmAppType TDistributedApplicationType = TVmAppType::vmaDistributed;
constexpr TVmAppType TContingencyPrimaryApplicationType = TVmAppType::vmaCTGPrimary;
constexpr TVmAppType TSAApplicationType = TVmAppType::vmaSA;

KX_APPLICATION_CLASS(TOPFApplication)
KX_APPLICATION_CLASS(TContingencyApplication)
KX_APPLICATION_CLASS(TPVCurveApplication)
KX_APPLICATION_CLASS(TQVCurveApplication)
KX_APPLICATION_CLASS(TATCApplication)
KX_APPLICATION_CLASS(TLimMonApplication)
KX_APPLICATION_CLASS(TSimSolutionApplication)
KX_APPLICATION_CLASS(TSimEnvironmentApplication)
KX_APPLICATION_CLASS(TSimSimulationApplication)
KX_APPLICATION_CLASS(TSimMiscApplication)
KX_APPLICATION_CLASS(TVmCaseInfoApplication)
KX_APPLICATION_CLASS(TScaleApplication)
KX_APPLICATION_CLASS(TEquivApplication)
KX_APPLICATION_CLASS(TPTDFApplication)
KX_APPLICATION_CLASS(TLODFApplication)
KX_APPLICATION_CLASS(TTLRApplication)
KX_APPLICATION_CLASS(TMessageLogApplication)
KX_APPLICATION_CLASS(TCTGAutoInsertApplication)
KX_APPLICATION_CLASS(TIGAutoInsertApplication)
KX_APPLICATION_CLASS(TUCApplication)
KX_APPLICATION_CLASS(TFaultApplication)
KX_APPLICATION_CLASS(TDistributedApplication)
KX_APPLICATION_CLASS(TContingencyPrimaryApplication)
KX_APPLICATION_CLASS(TSAApplication)

#undef KX_APPLICATION_CLASS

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

}  // namespace kx
