#pragma once
// What a case model keeps so that model expressions and model criteria are
// evaluated once per pass: the evaluation caches of expression objects, the
// results of model criteria in the base case and during a contingency, and
// the model-wide stores those passes read from (model criteria lists, model
// result overrides, colour maps).
//
// The model criteria themselves (model conditions, filters and planes) and
// the result overrides belong to the model explorer; here they are the
// small bases through which the model reaches them. The colour maps belong
// to contouring; here they carry their name, kind and content so that the
// model can keep, find and copy them by name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/TimeStamp.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class TVariableObjectKeyValueDictionary;
class TVmDataModel;

// --- Custom expression objects of a model ---

// The custom expression objects of one case model (the numeric or the text
// list). The expression subsystem owns their content; the model reaches
// them through this interface.
class IModelExpressionObjectList {
  public:
    virtual ~IModelExpressionObjectList() = default;
    // The expression object of that name, or null.
    virtual TVmObject* FindExpression(const std::string& name) const = 0;
    // The value of one of its expression objects.
    virtual double evaluate(TVmObject* expression) = 0;
    // Drops the references its expression objects hold to an object that
    // goes away, and answers whether any of them refers to it.
    virtual void RemoveObjectReferences(const TVmObject* /*obj*/) {}
    virtual bool FoundObjectReference(const TVmObject* /*obj*/) const { return false; }
};
// Set by the expression subsystem at start-up: makes the two lists of a
// new case model (`textList` false for the numeric one).
using ModelExpressionListFactory =
    std::function<std::unique_ptr<IModelExpressionObjectList>(TVmDataModel& model, bool textList)>;
ModelExpressionListFactory& modelExpressionListFactory();

// --- Model criteria ---

// The base of model conditions, model filters and model planes.
class TModelCriteria : public TVmObject {
    KX_VM_CLASS(TModelCriteria)
  public:
    explicit TModelCriteria(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    // The criteria evaluated now; `timeDelay` is the moment from which the
    // result applies and `disableForContingency` whether it disables the
    // criteria for the contingency.
    virtual bool MeetsCriteriaAfterTimeDelay(TVmTimeStamp& timeDelay,
                                             bool& disableForContingency) = 0;
    // Whether the criteria is evaluated in the contingency reference state
    // (a model condition whose EvaluateInCTGRef is 1, a model plane whose
    // fEvaluateInRef is set; model filters never are).
    virtual bool evaluatedInReferenceState() const { return false; }
    // A model condition stores, for the object it is evaluated for, the
    // reference values its conditions will read.
    virtual void populateReferenceValues(TVariableObjectKeyValueDictionary& /*dict*/) {}
    // Replaces references to a custom expression object in its conditions.
    virtual void renameCustomExpression(const std::string& /*oldName*/,
                                        const std::string& /*newName*/) {}
    // Whether it refers to the object (model conditions name one).
    virtual bool FoundObjectReference(const TVmObject* /*obj*/) const { return false; }

    bool fDisableForContingency = false;
    bool fDisableIfTrueInCTGReferenceState = false;
    // True in the contingency reference state (conditions and planes).
    bool fTrueInCTGRef = false;

  private:
    std::string name_;
};

enum class TModelCriteriaKind : uint8_t { mckCondition, mckFilter, mckPlane };

// An owning list of model criteria of one kind, sorted by name without
// regard to letter case.
class TModelCriteriaList {
  public:
    explicit TModelCriteriaList(TModelCriteriaKind kind) : kind_(kind) {}
    TModelCriteriaKind kind() const { return kind_; }
    // The criteria of that name (trimmed, any case) or null; `pos` is its
    // index or the index at which it would be inserted.
    TModelCriteria* FindModelCriteria(const std::string& name, int& pos) const;
    TModelCriteria* FindModelCriteria(const std::string& name) const {
        int pos = 0;
        return FindModelCriteria(name, pos);
    }
    // Inserts at the sorted place; a criteria of the same name is refused
    // (null returned, the object freed).
    TModelCriteria* AddOrInsert(VmPtr<TModelCriteria> criteria);
    bool Remove(TModelCriteria* criteria);
    int Count() const { return static_cast<int>(items_.size()); }
    TModelCriteria* Item(int i) const {
        return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].get() : nullptr;
    }

  private:
    TModelCriteriaKind kind_;
    std::vector<VmPtr<TModelCriteria>> items_;
};

// The result of a criteria during a contingency and the moment from which
// it applies.
struct TModelCriteriaWithTimeStampAppliedRecord {
    TVmTimeStamp TimeDelay;
    bool MeetsCriteria = false;
};

// The evaluation caches of one case model; keys are the objects evaluated.
struct ModelEvaluationCaches {
    int32_t evalLevel = 0;
    std::unique_ptr<std::map<const TVmObject*, double>> expressionValues;
    std::unique_ptr<std::map<const TVmObject*, double>> ctgExpressionValues;
    std::unique_ptr<std::map<const TVmObject*, bool>> criteriaForBaseCase;
    std::unique_ptr<std::map<const TVmObject*, TModelCriteriaWithTimeStampAppliedRecord>>
        criteriaDuringCTG;
    // Drops every entry of the object.
    void forget(const TVmObject* obj);
};

// --- Model result overrides ---

// A named override of the result of a model object (a model condition,
// filter, plane or expression) by a fixed analog and Boolean value.
class TModelResultOverride : public TVmObject {
    KX_VM_CLASS(TModelResultOverride)
  public:
    TModelResultOverride(std::string name, TVmDataModel* dm) : name_(std::move(name)), dm_(dm) {}
    const std::string& Name() const { return name_; }
    TVmDataModel* dataModel() const { return dm_; }
    TVmObject* ModelObject = nullptr;
    bool Enabled = true;
    float AnalogValue = 0.0f;
    bool BooleanValue = false;

  private:
    std::string name_;
    TVmDataModel* dm_;
};

// Model result overrides by name (trimmed, any case), owned.
class TModelResultOverrideDict {
  public:
    TModelResultOverride* AddOrReturnModelResultOverride(const std::string& name, TVmDataModel* dm,
                                                         bool& wasAdded);
    TModelResultOverride* ReturnModelResultOverride(const std::string& name) const;
    // The values of the first enabled override of the model object.
    bool GetAnalogAndBooleanValueForModelObject(const TVmObject* modelObject, float& analog,
                                                bool& boolean) const;
    // The first enabled override of the model object; with a list, every
    // override of the object is appended to it.
    TModelResultOverride* ReturnFirstEnabledMROOrEntireList(
        const TVmObject* modelObject, std::vector<TModelResultOverride*>* list) const;
    bool RemoveModelResultOverride(TModelResultOverride* mro);
    // Overrides of an object that goes away no longer point at it.
    void forgetModelObject(const TVmObject* obj);
    std::vector<std::string> names() const;
    int Count() const { return static_cast<int>(items_.size()); }

  private:
    std::map<std::string, VmPtr<TModelResultOverride>> items_;
};

// --- Colour maps ---

enum class TColorMapColorByType : uint8_t { cmcbPercentage, cmcbValue, cmcbBoth };

// The names of the predefined colour maps, in their order.
const std::vector<std::string>& PreDefinedColorMapNames();
// The index (0 to 35) of a predefined colour map name, compared trimmed;
// -1 when the name is none of them.
int FindStandardColorMapIndex(const std::string& name);

class TColorMap : public TVmObject {
    KX_VM_CLASS(TColorMap)
  public:
    struct Point {
        double value = 0.0;  // percent, or a value of the field for a value map
        int32_t color = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    TColorMap() = default;
    std::string Name;
    // Defined by values rather than by percentages.
    bool valueMap = false;
    // The predefined map it was made from (-1 when none).
    int32_t PredefinedIndex = -1;
    std::vector<Point> Points;
    // Makes it the predefined map `index` (0 to 35; others are ignored).
    void SetPredefinedColorMap(int index);
    // Takes the content (not the name) of another map.
    void SetSameAsOtherColorMap(const TColorMap& other);
};

// An owning list of colour maps in insertion order.
class TColorMapList {
  public:
    // Index of the map of that name (trimmed, any case), -1 when none.
    int IndexOfName(const std::string& name) const;
    TColorMap* item(int i) const {
        return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].get() : nullptr;
    }
    int Count() const { return static_cast<int>(items_.size()); }
    TColorMap* Add(VmPtr<TColorMap> map);
    bool Remove(TColorMap* map);

  private:
    std::vector<VmPtr<TColorMap>> items_;
};

}  // namespace kx
