#pragma once
// Bus-group calculated fields: named aggregates (minimum, maximum, sum,
// average, median, variance, standard deviation or count) of one field of a
// class over the objects that belong to a group object and meet an optional
// filter. Every object shows them through the root field CalcField (1436),
// one location per calculated field of the process-wide list.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/expr/Condition.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/expr/Filter.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;

// The condition class of a calculated field's filter.
class TBGCalculatedFieldCondition : public TCondition {
    KX_VM_CLASS(TBGCalculatedFieldCondition)
  public:
    using TCondition::TCondition;
};

enum class TBGOperation : uint8_t {
    Minimum,
    Maximum,
    Sum,
    Average,
    Median,
    Variance,
    StdDev,
    Count
};

class TBGCalculatedField : public TVmObject {
    KX_VM_CLASS(TBGCalculatedField)
  public:
    // The name is kept (untrimmed) only when its trimmed form is not blank.
    TBGCalculatedField(const std::string& name, TVmGenericDataModel* dm, const ClassInfo* cls);
    ~TBGCalculatedField() override;

    const std::string& GetName() const { return Name; }
    // A trimmed-blank name is ignored.
    void SetName(const std::string& name);
    const ClassInfo* GetVmObjectClass() const { return VmObjectClass; }
    void SetVmObjectClass(const ClassInfo* cls) { VmObjectClass = cls; }

    // The value for a group object, rounded to an integer (ties to even)
    // when the result is an integer.
    double GetTheValue(const TVmObject* group);
    bool GetTheValue(const TVmObject* group, double& value);
    // "Circular Reference" when the evaluation met itself; blank when not
    // valid.
    std::string GetTheValueAsString(const TVmObject* group, int32_t digits, int32_t decimals);

    // The first of the model's calculated-field classes with that object
    // name (trimmed, letter case ignored); nullptr when none.
    const ClassInfo* FindBGCalculatedFieldClass(const std::string& text) const;
    static const ClassInfo* DefaultBGCalculatedFieldClass(const TVmGenericDataModel* dm);
    // The filter is a single enabled reference to a named filter of the
    // field's class (no pre-filter, one condition that meets that filter).
    TFilter* singleFilterReference() const;

    // Fields of the calculated field itself (and 505, 4449, 4453 of the
    // root); every other field number is the filter's.
    static bool isOwnField(uint16_t field);
    std::string SGGetFieldObj(uint16_t field, int32_t loc, int32_t digits,
                              int32_t decimals) const override;
    bool PutData(uint16_t field, int32_t loc, const std::string& text) override;
    int32_t EnterAuthorityLevel(uint16_t field, int32_t loc) const override;

    TVmGenericDataModel* getDataModel() const override { return DataModel; }
    std::string whoAmI(TIDType, int) const override;
    void GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel* dm) const override;
    bool ReadSubObjects(TAuxLineReader& reader, char delimiter, const ClassInfo* cls) override;
    void WriteSubObjects(std::vector<std::string>& lines, char delimiter, const ClassInfo* cls,
                         int indent) const override;

    // The binary record in the case stream.
    void WriteCalculatedField(TStream& s, int32_t version) const;
    void ReadCalculatedField(TStream& s, int32_t version);

    std::string Name;
    TVmGenericDataModel* DataModel = nullptr;
    const ClassInfo* VmObjectClass = nullptr;
    std::vector<TVmObject*> CachedObjectVector;
    std::vector<double> CachedValueVector;
    bool UseTheFilter = true;
    VmPtr<TFilter> Filter;
    uint16_t UseSGFieldType = 0;
    uint32_t UseBusLoc = 0;
    bool UseAbsoluteValue = false;
    TBGOperation Operation = TBGOperation::Minimum;
    uint8_t TreatBlankEntries = 0;  // 0 as zeros, 1 ignore
    bool Evaluating = false;
    bool CircularReferenceFound = false;

  private:
    void CalculateTheValue(const TVmObject* group, double& value, bool& valid, bool& isInteger);
};

const char* BGOperationText(TBGOperation op);
// The operation named by the first letters of the trimmed, upper-cased text;
// false (operation unchanged) when none matches.
bool BGOperationFromText(const std::string& text, TBGOperation& op);
// The operation applied to values (0 for none).
double ApplyBGOperation(TBGOperation op, std::vector<double> values);

class TBGCalculatedFieldList {
  public:
    TBGCalculatedFieldList() = default;
    TBGCalculatedFieldList(const TBGCalculatedFieldList&) = delete;
    TBGCalculatedFieldList& operator=(const TBGCalculatedFieldList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TBGCalculatedField* Item(int i) const { return items_.at(static_cast<std::size_t>(i)).get(); }
    TBGCalculatedField* Add(VmPtr<TBGCalculatedField> f);
    // Removes and frees the field; false when not in the list.
    bool Remove(TBGCalculatedField* f);
    void ClearAll() { items_.clear(); }
    // Trimmed names compared without regard to letter case.
    TBGCalculatedField* FindCalculatedField(const std::string& name) const;
    int FindCalculatedFieldIndex(const std::string& name) const;
    int IndexOf(const TBGCalculatedField* f) const;

    // Int32 count and records; below version 199 Count fields are left out.
    void WriteInfo(TStream& s, int32_t version) const;
    // Appends the records read (fields created for the model).
    void ReadInfo(TStream& s, int32_t version, TVmGenericDataModel* dm);

  private:
    std::vector<VmPtr<TBGCalculatedField>> items_;
};

// The process-wide list.
TBGCalculatedFieldList& BGCalculatedFields();

// The block of the display section of the case stream (above version 114);
// reading empties the list first in every case.
void WriteBGCalculatedFieldBlock(TStream& s, int32_t version);
void ReadBGCalculatedFieldBlock(TStream& s, int32_t version, TVmGenericDataModel* dm);

// The behaviour of the root field CalcField (1436), one location per
// calculated field of the list: chooser texts, text and value, locations
// that grow with the list, and the names of its locations. The root's
// field row for CalcField takes these as its aspects.
void declareCalcFieldAspects(FieldDecl& d);

// The handlers by which a case model offers calculated fields: found by
// name, created (name, model, no class) when the model allows it.
ClassHandlers bgCalculatedFieldClassHandlers();

}  // namespace kx
