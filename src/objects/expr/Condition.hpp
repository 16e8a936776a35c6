#pragma once
// TCondition: one test of one field of an object (or the test that the
// object meets another named filter), owned by its filter or used alone as
// a one-line criteria string. It evaluates through the shared condition
// core (ConditionCommon) over the field protocol of the object base, and
// reads and writes the two text forms of a condition line.
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/GlobalEnums.hpp"
#include "objects/expr/ConditionCheck.hpp"
#include "objects/expr/ConditionCommon.hpp"
#include "objects/base/Criteria.hpp"

namespace kx {
class TStream;
}

namespace kx {

class TFilter;
class TSGFieldList;
class TVariableObjectKeyValueDictionary;

// One field that a condition reads, with the class it belongs to.
struct TFieldUsedRecord {
    uint16_t field = 0;
    int32_t loc = 0;
    const ClassInfo* cls = nullptr;
    bool operator==(const TFieldUsedRecord&) const = default;
};

// What setting a condition's value through a chooser asks of the user.
class IConditionValueChooser {
  public:
    virtual ~IConditionValueChooser() = default;
    // A text typed into an input box; the preset text when cancelled.
    virtual std::string InputString(const std::string& caption, const std::string& prompt,
                                    const std::string& preset) = 0;
    // A field of the class by its variable name; empty when none is chosen.
    virtual std::string ChooseField(const ClassInfo* cls, TVmGenericDataModel* dm) = 0;
    // A numeric model expression by its name; empty when none is chosen.
    virtual std::string ChooseModelExpression(TVmGenericDataModel* dm) = 0;
    // A filter of the global list for the class; none when none is chosen.
    virtual TFilter* ChooseFilter(const ClassInfo* cls, const std::string& initial) = 0;
};

// The filterable view of an object of the object base.
class TVmObjectFilterView : public IFilterableObjectInterface {
  public:
    explicit TVmObjectFilterView(const TVmObject& obj) : obj_(obj) {}
    bool FieldIsDateTime(uint16_t field, int32_t loc) const override {
        return obj_.isDateTime(field, loc);
    }
    const TVmObject& object() const { return obj_; }

  private:
    const TVmObject& obj_;
};

class TCondition : public TCriteria,
                   public IConditionObjectInterface,
                   public IRASToTxValidation,
                   public ICTGIteratedLinearValidation {
    KX_VM_CLASS(TCondition)
  public:
    // Every constructor: the condition belongs to `filter` when one is
    // given; a number below 1 then becomes the lowest free number.
    TCondition(TFilter* filter, int32_t condNumber, uint16_t field, int32_t loc, TConditionType t,
               float value, float othervalue, const std::string& str, const std::string& otherstr,
               uint8_t fieldopt, int32_t intvalue, int32_t intothervalue, double datetime,
               double otherdatetime);
    // A blank condition: field 0, between, blank dates.
    static TCondition* CreateBlank(TFilter* filter, int32_t condNumber);
    // A blank condition of a registered condition class (TCondition when
    // the class is none or not registered).
    static TCondition* CreateBlankOfClass(const ClassInfo* cls, TFilter* filter,
                                          int32_t condNumber);
    using BlankFactory = TCondition* (*)(TFilter* filter, int32_t condNumber);
    static void registerConditionClass(const ClassInfo& cls, BlankFactory factory);
    template <class T>
    static TCondition* blankOf(TFilter* filter, int32_t condNumber) {
        return new T(filter, condNumber, 0, 0, TConditionType::condBetween, 0, 0, "", "", 0, 0, 0,
                     kConditionBlankDate, kConditionBlankDate);
    }

    // The two options act on model conditions only: a plain condition
    // keeps them off. A model condition on a transient status field always
    // follows every time step.
    bool IsModelCondition() const;
    void SetEvaluateInRef(bool b);
    void SetEvaluateEveryTimeStep(bool b);
    TRASToTxValidType TSValid = TRASToTxValidType::rastxNone;
    ~TCondition() override;

    TConditionCommon& common() { return c_; }
    const TConditionCommon& common() const { return c_; }
    TFilter* MyFilter() const { return fMyFilter; }
    int32_t MyConditionNumber() const { return fMyConditionNumber; }
    const ClassInfo* GetMyFilterObjectClass() const;

    uint8_t fieldopt() const { return c_.fieldopt(); }
    void setFieldopt(uint8_t b) { c_.setFieldopt(b); }
    // Changing the field re-applies the every-time-step option, so that its
    // forced state follows the new field.
    void setField(uint16_t field);
    void setBusLoc(int32_t loc);

    // Copies the data of another condition (number and filter stay).
    void Assign(const TVmObject& source);
    bool SameAsOther(const TCondition& other) const;
    bool ConditionTypeValidForField(TConditionType t, std::string& reason) const;

    // --- Link to another filter ---
    TCriteria* ConditionFilter() const { return fConditionFilter; }
    void SetConditionFilter(TCriteria* f) { fConditionFilter = f; }
    void SetupConditionFilter(const ClassInfo* cls);
    void IfNecessarySetupConditionFilter();
    TCriteria* GetFilterIfConditionIsFilter() const { return fConditionFilter; }
    void SetConditionAsFilter(TCriteria* f, bool makeMeetFilter);
    void RenamingFilter(const TFilter* f);
    void DoingRenameOfCustomExpressionObject(const std::string& oldName,
                                             const std::string& newName);
    // Called when a filter goes away: drops the link when it is that one.
    void FilterFreed(const TCriteria* f);

    // --- Evaluation ---
    bool MeetsCriteria(const TVmObject& obj) const override;
    bool isFilter() const override { return false; }
    bool ConditionCanBeEvaluatedForMeetsCriteria() const;
    // Records the reference-state text of the condition's field for `obj`
    // (conditions that read the reference state only).
    void PopulateDictionaryIfEvaluateInRef(const TVmObject* obj,
                                           TVariableObjectKeyValueDictionary& dict) const;
    bool CheckStrVariable(const ClassInfo* cls);
    bool CheckOtherStrVariable(const ClassInfo* cls);
    std::string ProcessVariableNamesInFilterConditions(const ClassInfo* cls);

    // --- Fields the condition reads ---
    void GetFieldBusLoc(uint16_t& field, int32_t& loc) const {
        field = c_.condsgFieldType;
        loc = c_.condBusLoc;
    }
    // Appends the condition's field with its filter's class.
    void GetFieldsFromCondition(std::vector<TFieldUsedRecord>& list) const;
    // Adds the condition's field and the fields its values name (each once);
    // a link to a filter of the same class adds that filter's fields.
    void PopulateSGFieldList(TSGFieldList& list, TVmGenericDataModel* dm);

    // --- Sort support ---
    bool GetSortDir(int& sortDir) const;
    std::string GetSortFilterStringFromFilter() const;

    // --- Text forms ---
    std::string GetStringForSUBDATASection(char delim);
    std::string GetStringForStandAlone(const ClassInfo* cls = nullptr);
    // A new condition read from a SUBDATA line, owned by the filter; none
    // on a problem, which is added to `messages` when given.
    static TCondition* ReadFromStringForSUBDATASection(TFilter* filter, int32_t condNumber,
                                                       const std::string& line, char delim,
                                                       std::vector<std::string>* messages);
    // A new stand-alone condition (owned by the caller), or none.
    static VmPtr<TCondition> ReadFromStringForStandAlone(const ClassInfo* cls,
                                                         const std::string& line);
    std::string GetConditionValueString(int which, bool enclose, bool markValueType, char quote,
                                        const ClassInfo* cls);
    bool PutConditionValueString(int which, const std::string& text);
    // Whether constant value texts of this condition are numbers or dates
    // (a numeric field, a type that compares values, no filter link).
    bool MustConvertStringsToNumbersBasedOnConditionType() const;
    // A value text as the condition's constant: the date for date types,
    // the rounded integer on an integer field, else the single. A text
    // that is no number gives 0, 0 and the blank date.
    void GetNumbersConvertedFromStringsBasedOnConditionType(const std::string& text, float& value,
                                                            int32_t& intValue,
                                                            double& datetime) const;
    bool StrAndOtherStrMightNeedToBeConverted() const;
    bool OtherStrMightNeedToBeConverted() const;

    // --- Binary form in the case stream ---
    void WriteInfo(TStream& s, int32_t version) const;
    // `cls` (may be none) maps old fields and tells date-time fields.
    void ReadInfo(TStream& s, int32_t version, const ClassInfo* cls);
    int32_t WriteInfoMemoryRequired(int32_t version) const;

    // --- The condition side of the shared evaluation ---
    bool IMeetsAnotherFilter(const IFilterableObjectInterface& o) override;
    std::string IGetSGFieldString(const IFilterableObjectInterface& o, uint16_t field, int32_t loc,
                                  int fieldRole, bool allowNumeric) override;
    double IGetSGFieldValue(const IFilterableObjectInterface& o, uint16_t field, int32_t loc,
                            int fieldRole, bool viaText, bool blankIsValid, bool& isValid,
                            bool isDateTime) override;
    void IGetValueVector(const IFilterableObjectInterface& o, uint16_t field, int32_t loc,
                         std::vector<double>& list) override;
    bool IStrVariableIsValid(const IFilterableObjectInterface& o) override;
    bool IOtherStrVariableIsValid(const IFilterableObjectInterface& o) override;
    TSGFieldTypeType IGetFieldTypeTypeForConditionField() override;
    bool IGetTypeOfFieldSpecial(bool& isNumeric, bool& isString) override;
    double IGetModelExpressionResult(const IFilterableObjectInterface& o, const std::string& name,
                                     bool& isValid) override;

    // Sets the first (loc 0) or second value through a chooser: a filter
    // link picks a filter; otherwise choice 0 types a constant, 1 picks a
    // field and 2 a model expression.
    void ValueChoiceDialogs(int32_t loc, int choice, IConditionValueChooser& chooser,
                            TVmGenericDataModel* dm);

    // --- Identity and filtering as a listed object ---
    std::string whoAmI(TIDType idBy, int option) const override;
    bool MeetsFilter(const TVmObject* filter) const override;
    // For the filter class, a plain condition answers its own filter.
    void SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                     std::vector<TVmObject*>& list) const override;
    TDataMaintainerRoot* GetDataMaintainerUsed(std::string& description) const override;
    void GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel* dm) const override;

    // --- Checks of the contingency tools ---
    bool CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject& pad, TVmGenericDataModel* dm,
                                    std::string& comment, const TVmObject* objectActedUpon,
                                    bool& containsNonStatusField) override;
    TCTGIteratedLinearSearchedObjectType ValidForCTGIteratedLinear(
        const TVmObject* fieldAppliesToThisObject, TVmGenericDataModel* dm,
        TCTGSearchedObjectDict& dict, const TCTGValidFieldFunc& validField,
        std::vector<const TVmObject*>* extraMonitors, TCTGFoundFieldList& found) override;

    bool UseMetaData = false;
    TMetaType SavedMetaType = TMetaType::mtNone;
    bool TriedSavedStrLookup = false;
    bool TriedSavedOtherStrLookup = false;

  private:
    friend class TFilter;
    std::string buildConditionString(char delim, char quote, const ClassInfo* cls, bool standAlone);
    static TCondition* readFromString(TFilter* filter, int32_t condNumber, const ClassInfo* cls,
                                      const std::string& line, char delim,
                                      std::vector<std::string>* messages, bool subdata);
    bool checkVariable(bool other, const ClassInfo* cls);
    // Converts a constant text for a field kind and type; false when a
    // number was expected and the text is none.
    static bool convertValueText(TSGFieldTypeType kind, TConditionType t, const std::string& text,
                                 float& value, int32_t& intValue, double& datetime);
    std::string fieldText(const TVmObject& obj, uint16_t field, int32_t loc, TMetaType mt) const;
    TSGFieldTypeType fieldKind() const;

    TConditionCommon c_;
    int32_t fMyConditionNumber = 0;
    TFilter* fMyFilter = nullptr;
    TCriteria* fConditionFilter = nullptr;
    // The class a stand-alone condition was read for: its fields are that
    // class's, so kinds and names are asked of it while it has no filter.
    const ClassInfo* fStandAloneClass = nullptr;
};

// The condition class of model conditions: the reference-state and
// every-time-step options take effect on it.
class TModelConditionCondition : public TCondition {
    KX_VM_CLASS(TModelConditionCondition)
  public:
    using TCondition::TCondition;
};

// The transient answer of a class for a field (asked of a new object of
// the class; false when the class cannot create one).
bool classIsValidTransientRASField(const ClassInfo* cls, uint16_t field, int32_t loc,
                                   bool& dependsOnObject, bool& isStatus);

// Whether objects of the class hold a date-time in the field.
bool classFieldIsDateTime(const ClassInfo* cls, uint16_t field, int32_t loc);

// Declares the field protocol of conditions (once).
void declareConditionFields();

// Every live condition (so that a filter that goes away can drop the links
// that name it).
const std::vector<TCondition*>& liveConditions();

}  // namespace kx
