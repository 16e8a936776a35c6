#pragma once
// Custom expressions: user-defined calculated fields of one object class, a
// formula over up to eight variables x1..x8 bound to fields of the object
// being evaluated or to a field of one fixed object (a model field). The
// k-th expression of a class is field 436 (string expressions: 3354) at
// location k-1 of every object of that class. The program keeps two
// application-wide lists (numeric and string); every change recompiles all
// expressions of the program.
//
// Each expression owns the storage its compiled program reads (shared with
// the program, so a program never reads freed storage).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/expr/MathParser.hpp"
#include "objects/model/ObjectExtras.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;
class Registry;

inline constexpr int kExpressionVariableCount = 8;
using TVariableList = std::array<std::unique_ptr<TVariable>, kExpressionVariableCount>;

class TCustomExpression : public TVmObject {
    KX_VM_CLASS(TCustomExpression)
  public:
    // Takes the bindings; subscribes to the objects of model-field bindings.
    // Does not compile.
    TCustomExpression(const ClassInfo* vmObjectClass, std::string expression,
                      TVariableList variables, TVmGenericDataModel* dm);
    ~TCustomExpression() override;

    // --- Bindings (index 1..8) ---
    TVariable* Variable(int i) const;
    // Replaces binding i, moving the subscription from the old object to the
    // new one.
    void SetVariable(int i, std::unique_ptr<TVariable> v);
    void DestroyVariable(int i);
    // Frees every model-field binding whose object is `obj`.
    void RemoveObjectReferences(const TVmObject* obj);
    bool RefersToObject(const TVmObject* obj) const;
    void ObjectNotify(TReferenceObject* controller, TNotificationType notification) override;
    void RelinkAllModelFields(TVmGenericDataModel* dm);
    int NumUsedVariables() const;
    // The text of binding i (blank without one).
    std::string GetStringForVariable(int i) const;
    const ClassInfo* GetVariableObjectVmObjectClass(const TVariableObject& v) const;

    // --- Compilation and evaluation ---
    // The error text, blank on success.
    virtual std::string DefineVariablesAndCompile();
    bool Compiled() const { return ExpressionPtr != nullptr; }
    double EvaluateFor(const TVmObject& obj, bool& valid);
    // The message of the program's evaluation error in the last EvaluateFor
    // (blank when the program did not run or ran without error).
    std::string LastEvaluationError;
    std::string EvaluateStringFor(const TVmObject& obj, bool& valid);
    bool GetCircularReferenceFound() const { return CircularReferenceFound; }
    void SetCircularReferenceFound(bool b) { CircularReferenceFound = b; }
    bool HasCircularReference(bool check) const override;
    void GetVariableValues(int i, double& d, std::string& s) const;
    // The value a model-field binding reads; false when it fails.
    bool GetModelFieldValue(TVariableObject& v, double& d, std::string& s);

    TVmGenericDataModel* getDataModel() const override { return dm; }
    void GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel* model) const override;

    // The model-field object named by a text ("<ModelField>" + identifier and
    // variable name, else a model expression's name).
    static TVmObject* FindModelFieldObjectFromString(TVmGenericDataModel* dm,
                                                     const std::string& text, uint16_t& field,
                                                     int32_t& loc);

    // Writes a variable text: a field of the class, a model field, or an
    // unresolved reference kept for later.
    void PutVariableText(int i, const std::string& text);

    std::string MyExpName;
    const ClassInfo* VmObjectClass = nullptr;
    std::string Expression;
    TVmGenericDataModel* dm = nullptr;

  protected:
    // Reads the values of the bindings for `obj` (custom-expression rules).
    virtual bool LoadVariableValues(const TVmObject* obj);
    double valueDbl(int i) const { return *valuesDbl_[static_cast<std::size_t>(i - 1)]; }
    void setValue(int i, double d, const std::string& s) {
        *valuesDbl_[static_cast<std::size_t>(i - 1)] = d;
        *valuesStr_[static_cast<std::size_t>(i - 1)] = s;
    }
    void clearValues();
    // Subscribes to / unsubscribes from `obj` unless another binding still
    // reads it.
    void subscribeTo(TVmObject* obj);
    void unsubscribeFrom(TVmObject* obj);

    TVariableList Variables;
    IExpressionRef ExpressionPtr;
    bool Evaluating = false;
    bool CircularReferenceFound = false;

  private:
    std::array<std::shared_ptr<double>, kExpressionVariableCount> valuesDbl_;
    std::array<std::shared_ptr<std::string>, kExpressionVariableCount> valuesStr_;
};

class TCustomExpressionStr : public TCustomExpression {
    KX_VM_CLASS(TCustomExpressionStr)
  public:
    using TCustomExpression::TCustomExpression;
};

// The first letter of a text, for the YES/NO fields.
bool yesNoText(const std::string& text);

// A list that owns its expressions; every insertion and deletion recompiles
// all expressions of the program.
class TCustomExpressionBaseList {
  public:
    TCustomExpressionBaseList() = default;
    virtual ~TCustomExpressionBaseList();
    TCustomExpressionBaseList(const TCustomExpressionBaseList&) = delete;
    TCustomExpressionBaseList& operator=(const TCustomExpressionBaseList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TCustomExpression* Item(int i) const { return items_.at(static_cast<std::size_t>(i)).get(); }
    int IndexOf(const TCustomExpression* e) const;
    virtual TCustomExpression* AddIt(VmPtr<TCustomExpression> e);
    void Delete(int index);
    // The former index; raises kx::Exception when the item is not listed.
    int RemoveIt(TCustomExpression* e);
    void ClearAll();
    int NumUsedVariables() const;
    void RemoveObjectReferences(const TVmObject* obj);
    bool FoundObjectReference(const TVmObject* obj) const;
    void RelinkAllModelFields(TVmGenericDataModel* dm);
    void RecompileItems();

  protected:
    std::vector<VmPtr<TCustomExpression>> items_;
};

class TCustomExpressionList : public TCustomExpressionBaseList {
  public:
    virtual bool ListStoresStringExpressions() const { return false; }
    uint16_t fieldNumber() const { return ListStoresStringExpressions() ? 3354 : 436; }

    TCustomExpression* GetKthInstanceOfObjectType(const ClassInfo* cls, int k) const;
    int CountOfType(const ClassInfo* cls) const;
    std::string GetObjectTypeFor(int i) const;
    double Evaluate(const TVmObject& obj, int32_t busLoc, bool& valid) const;
    std::string EvaluateStrExp(const TVmObject& obj, int32_t busLoc, bool& valid) const;
    std::string EvaluateString(const TVmObject& obj, int32_t busLoc, int32_t digits,
                               int32_t rod) const;
    std::string ExpressionGetFieldAvail(const ClassInfo& cls, int32_t busLoc,
                                        int32_t& maxBusLoc) const;
    std::string ExpressionGetColHeader(const ClassInfo& cls, int32_t busLoc) const;
    int32_t ExpressionGetBusLocFromName(const ClassInfo& cls, const std::string& name) const;
    std::string ExpressionGetNameFromBusLoc(const ClassInfo& cls, int32_t busLoc) const;
    // desc is "<object name>:<k>".
    TCustomExpression* FindExpression(TVmGenericDataModel* dm, const std::string& desc,
                                      bool createIfNotFound, bool& newOneCreated,
                                      std::string& errMsg);

    void WriteInfo(TStream& s, int32_t version) const;
    void ReadInfo(TVmGenericDataModel* dm, TStream& s, int32_t version);
};

class TCustomExpressionStrList : public TCustomExpressionList {
  public:
    bool ListStoresStringExpressions() const override { return true; }
};

// The two application-wide lists (none until created).
TCustomExpressionList* GlobalCustomExpressionList();
TCustomExpressionStrList* GlobalCustomExpressionStrList();
// Creates both lists and hands them to the object base's fields 436 and
// 3354; DestroyGlobalCustomExpressionLists frees them.
void CreateGlobalCustomExpressionLists();
void DestroyGlobalCustomExpressionLists();

// Set while files are read: recompiling waits for the end.
bool& RecompileSuspended();
// Holds recompiling back while it lives; the state it found comes back
// when it ends, or earlier with release().
class RecompileSuspension {
  public:
    RecompileSuspension() : saved_(RecompileSuspended()) { RecompileSuspended() = true; }
    ~RecompileSuspension() { release(); }
    RecompileSuspension(const RecompileSuspension&) = delete;
    RecompileSuspension& operator=(const RecompileSuspension&) = delete;
    void release() { RecompileSuspended() = saved_; }

  private:
    bool saved_;
};
// Reads the item count that opens a list in a case stream and checks it
// against the bytes that remain (each item takes at least `minItemBytes`).
int32_t readListCount(TStream& s, int64_t minItemBytes, const char* what);
// Recompiles the global lists and the model expressions of every known
// case model.
void RecompileAllCustomExpressions();
// Case models whose model expressions the recompile reaches (the case model
// enters itself; tests enter theirs).
void registerExpressionModel(TVmGenericDataModel* dm);
void unregisterExpressionModel(TVmGenericDataModel* dm);
bool isExpressionModel(TVmGenericDataModel* dm);

void registerCustomExpressionClasses(Registry& r);

}  // namespace kx
