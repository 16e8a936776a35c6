#pragma once
// Model expressions: named, case-wide values, a formula over up to eight
// fields of fixed objects of the case or a lookup table indexed by the
// first one or two of them. A case model keeps two lists sorted by name
// (numeric and string) together with the state that their evaluation
// shares: the evaluation-pass cache, the contingency cache, the reference
// values of fields and the model result overrides. Model expressions also
// answer the two checks of the contingency tools.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/expr/ConditionCheck.hpp"
#include "objects/expr/CustomExpression.hpp"
#include "objects/expr/LookupTable.hpp"

namespace kx {

class TVmDataModel;
class TCustomExpressionObjectList;
class TCustomExpressionObjectStrList;

enum class TCustomExpressionObjectStyle : uint8_t { ceosExpression, ceosLookup };

class TCustomExpressionObject : public TCustomExpression,
                                public IRASToTxValidation,
                                public ICTGIteratedLinearValidation {
    KX_VM_CLASS(TCustomExpressionObject)
  public:
    TCustomExpressionObject(std::string expression, TVariableList variables,
                            const std::string& name, TVmGenericDataModel* dm);
    ~TCustomExpressionObject() override;

    const std::string& GetName() const { return MyExpName; }
    TCustomExpressionObjectStyle Style() const { return fStyle; }
    void SetStyle(TCustomExpressionObjectStyle s) { fStyle = s; }
    TLookupTable& Lookup() { return *fLookup; }
    const TLookupTable& Lookup() const { return *fLookup; }
    std::string TheMemo;
    TRASToTxValidType TSValid = TRASToTxValidType::rastxNone;
    TRASToTxValidType VariableTSValid(int i) const;

    void ClearVariables();
    void ResetToBlank();
    void AssignFrom(const TCustomExpressionObject& source);
    // Binds slot i to a field of an object (a new binding has BlankIsZero
    // set, as the field protocol makes them).
    void BindVariable(int i, TVmObject* obj, uint16_t field, int32_t loc, bool blankIsZero = true,
                      bool evaluateInRef = false,
                      TTSRASEvaluationType everyStep = TTSRASEvaluationType::tsrasetNo);
    TVariableObject* VariableObject(int i) const;

    // --- Evaluation ---
    double Evaluate(bool& valid, bool returnReferenceStateValue, std::string& error);
    std::string EvaluateToText(int32_t digits, int32_t rod, std::string& error);
    // The string form (string class only; blank for the lookup style).
    std::string EvaluateToString(bool& valid, std::string& error);
    // Loads the values of the bindings; `error` holds the last failure.
    bool LoadModelVariables(std::string& error);
    void CheckForCircularReferences() override;

    double ReferenceStateValue = 0.0;
    bool ReferenceStateValueValid = false;
    std::string ReferenceStateError;

    // --- Checks of the contingency tools ---
    void InitializeTSValid();
    bool CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject& pad, TVmGenericDataModel* dm,
                                    std::string& comment, const TVmObject* objectActedUpon,
                                    bool& containsNonStatusField) override;
    TCTGIteratedLinearSearchedObjectType ValidForCTGIteratedLinear(
        const TVmObject* fieldAppliesToThisObject, TVmGenericDataModel* dm,
        TCTGSearchedObjectDict& dict, const TCTGValidFieldFunc& validField,
        std::vector<const TVmObject*>* extraMonitors, TCTGFoundFieldList& found) override;
    bool IsValidTransientRASField(uint16_t field, int32_t loc, bool& dependsOnObject,
                                  bool& isStatus) const override;

    std::string whoAmI(TIDType idBy, int option) const override;
    void GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel* model) const override;
    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;

    // Renaming through the field protocol.
    void PutName(const std::string& text);
    // Binding through the field protocol ("Object" i and "x" i).
    void PutObjectText(int i, const std::string& text);
    void PutFieldText(int i, const std::string& text);

  protected:
    bool LoadVariableValues(const TVmObject* obj) override;

  private:
    // The value of lookup variable j (1 or 2); false with `error` set.
    bool lookupVariable(int j, double& x, std::string& error);
    TCustomExpressionObjectStyle fStyle = TCustomExpressionObjectStyle::ceosExpression;
    VmPtr<TLookupTable> fLookup;
    std::array<TRASToTxValidType, kExpressionVariableCount> varTSValid_{};
};

class TCustomExpressionObjectStr : public TCustomExpressionObject {
    KX_VM_CLASS(TCustomExpressionObjectStr)
  public:
    using TCustomExpressionObject::TCustomExpressionObject;
    bool CheckEvaluateInRefForRASTx(TRASToTxScratchPadObject&, TVmGenericDataModel*, std::string&,
                                    const TVmObject*, bool&) override {
        return true;
    }
    bool IsValidTransientRASField(uint16_t, int32_t, bool& dependsOnObject,
                                  bool& isStatus) const override {
        dependsOnObject = isStatus = false;
        return false;
    }
};

// A list sorted by name (upper-cased, trimmed) holding each name once.
class TCustomExpressionObjectList : public TCustomExpressionBaseList {
  public:
    explicit TCustomExpressionObjectList(TVmGenericDataModel* dm) : theDataModel(dm) {}
    TCustomExpressionObject* Item(int i) const {
        return static_cast<TCustomExpressionObject*>(TCustomExpressionBaseList::Item(i));
    }
    virtual bool StoresStrings() const { return false; }

    TCustomExpressionObject* FindSortedCustomExpressionObject(const std::string& name,
                                                              int& insertPosition) const;
    // Not added when the name is present (the expression is then freed).
    TCustomExpression* AddIt(VmPtr<TCustomExpression> e) override;
    TCustomExpressionObject* FindExpression(const std::string& name) const;
    TCustomExpressionObject* FindExpression(const std::string& name, bool createIfNotFound,
                                            bool& newOneCreated);
    double Evaluate(const std::string& name, bool& valid, bool returnReferenceStateValue) const;
    std::string EvaluateString(const std::string& name, int32_t digits, int32_t rod) const;
    std::string EvaluateStrExp(const std::string& name, bool& valid) const;
    void EvaluateToStringAll() const;
    void TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
    void EvaluateAllInReferenceState();
    void SortByName();

    TVmGenericDataModel* theDataModel;
};

class TCustomExpressionObjectStrList : public TCustomExpressionObjectList {
  public:
    using TCustomExpressionObjectList::TCustomExpressionObjectList;
    bool StoresStrings() const override { return true; }
};

// The model expressions of one case model with the state their evaluation
// shares. Reached through ModelExpressionStore.
class TModelExpressionStore {
  public:
    explicit TModelExpressionStore(TVmDataModel& dm);
    ~TModelExpressionStore();
    TModelExpressionStore(const TModelExpressionStore&) = delete;
    TModelExpressionStore& operator=(const TModelExpressionStore&) = delete;

    TCustomExpressionObjectList& Numeric() { return *numeric_; }
    TCustomExpressionObjectStrList& Strings() { return *strings_; }

    // The evaluation caches, the reference-state values and the model
    // result overrides are the case model's own.
    void CreateExpressionObjectEvalDict();
    void DestroyExpressionObjectEvalDict();
    bool CanGetExpressionObjectValue(const TVmObject* e, double& v) const;
    void StoreExpressionObjectValue(const TVmObject* e, double v);
    TVariableObjectKeyValueDictionary* CTGReferenceValueDictionary() const;
    TVariableObjectKeyValueDictionary& CreateCTGReferenceValueDictionary();
    void DestroyCTGReferenceValueDictionary();

    // When set, answers in place of the model's result overrides.
    std::function<bool(const TVmObject* obj, double& value)> ModelResultOverride;
    bool GetValueFromModelResultOverride(const TVmObject* obj, double& value) const;

    void WriteModelExpressions(TStream& s, int32_t version) const;
    void ReadModelExpressions(TStream& s, int32_t version);

  private:
    TVmDataModel& dm_;
    std::unique_ptr<TCustomExpressionObjectList> numeric_;
    std::unique_ptr<TCustomExpressionObjectStrList> strings_;
};

// The store of a case model, created on first use.
TModelExpressionStore& ModelExpressionStore(TVmDataModel* dm);
// The store when the model has one (never creates; none while the model
// is being destroyed).
TModelExpressionStore* FindModelExpressionStore(TVmGenericDataModel* dm);
// The model's list when the model is a case model, else the global case's
// (none without one).
TCustomExpressionObjectList* GetCustomExpressionObjectList(TVmGenericDataModel* dm);
TCustomExpressionObjectStrList* GetCustomExpressionObjectStrList(TVmGenericDataModel* dm);

// Recompiles the two model expression lists of the global case (nothing
// without one), even while recompiling is otherwise held back.
void RecompileCaseModelExpressions();

// Tells the application that a model expression was renamed (old, new).
using ModelExpressionRenameListener =
    std::function<void(const std::string& oldName, const std::string& newName)>;
void setModelExpressionRenameListener(ModelExpressionRenameListener l);

// Makes every new case model reach its model expression lists through
// TVmDataModel::CustomExpressionObjectList and CustomExpressionObjectStrList
// (installed by registerModelExpressionClasses).
void installModelExpressionListFactory();

void registerModelExpressionClasses(Registry& r);

}  // namespace kx
