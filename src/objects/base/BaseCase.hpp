#pragma once
// Base-case objects: a class that takes part in the difference comparison
// has a base-case twin class (a descendant of TBCVmObject) whose instances
// hold the stored copy of one present object. The class operations here
// turn a present and a base value into the text or number shown for the
// output types otBase, otDiff and otChange.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/base/DataObject.hpp"

namespace kx {

// The generic value store of a base-case object.
class TBCVmObjectHandleGeneric {
  public:
    void SetStoreCounts(int32_t values, int32_t integers, int32_t strings, int32_t booleans);
    void StoreGenericField(const TVmObject& present, uint16_t field, int32_t loc);
    bool GetStoredText(const ClassInfo* cls, uint16_t field, int32_t loc, int32_t width,
                       int32_t decimals, std::string& text) const;
    bool GetStoredValue(const ClassInfo* cls, uint16_t field, int32_t loc, double& value,
                        bool& valid) const;

  private:
    std::vector<std::pair<float, bool>> values_;
    std::vector<std::pair<int32_t, bool>> integers_;
    std::vector<std::string> strings_;
    std::vector<bool> booleans_;
};

// Class-level operations of base-case classes (set on the twin class's
// descriptor by its registration; TBCVmObject's own answers otherwise).
struct BaseCaseHooks {
    const ClassInfo* associatedObjectClass = nullptr;
    // CompareSGGetField / CompareSGGetValue of a twin class that compares
    // some fields itself; empty to use the generic rules.
    std::function<bool(const ClassInfo& twin, const TVmObject& present, TOutputType ot,
                       uint16_t field, int32_t loc, int32_t digits, int32_t decimals,
                       std::string& text)>
        compareField;
};

class TBCVmObject : public TVmObject {
    KX_VM_CLASS(TBCVmObject)
  public:
    TBCVmObject() = default;

    // Links this twin class to the present class it copies and back.
    static void declareTwin(ClassInfo& twin, ClassInfo& present);
    static const ClassInfo* AssociatedObjectClass(const ClassInfo& twin);
    static BaseCaseHooks& hooksOf(const ClassInfo& twin);

    virtual std::string LinkValidString() const = 0;
    virtual void UpdateCustom(const TVmObject& present, TVmGenericDataModel* dm);
    virtual std::string GetPrimaryLabel() const { return {}; }
    virtual bool ObjectHasAtLeastOneLabel() const { return false; }
    virtual bool GenericPreventStorageInBaseCase(uint16_t /*field*/, int32_t /*loc*/) const {
        return false;
    }
    std::string DataMaintainerString(bool showIfInherited) const {
        return showIfInherited ? fDataMaintainerString : fDataMaintainerStringSpec;
    }
    std::string WhoAmIByKeyFieldStatusOriginalClass(int how) const;
    std::string getPrimaryLabelForObjectAsString(const std::string& encloser) const;
    TDataMaintainerRoot* GetDataMaintainerUsed(std::string& description) const override;
    bool CheckDataMaintainerDisplayFilter() const override;

    // --- Comparison class operations ---
    static double ChangedOrDiffNumbersValue(TOutputType ot, double base, bool baseValid,
                                            double present, bool presentValid, bool& valid);
    static std::string ChangedOrDiffNumbersString(const ClassInfo& twin, bool key, TOutputType ot,
                                                  double base, bool baseValid, double present,
                                                  bool presentValid, const TVmObject& presentObj,
                                                  uint16_t field, int32_t loc, int32_t width,
                                                  int32_t decimals);
    static std::string ChangedOrDiffStringsString(bool key, TOutputType ot,
                                                  const TVmObject& presentObj, uint16_t field,
                                                  int32_t loc, const std::string& base,
                                                  bool hasBase, const std::string& present);
    static std::string CompareSGGetFieldValueCommon(const ClassInfo& twin, bool key,
                                                    const TVmObject& present, TOutputType ot,
                                                    uint16_t field, int32_t loc, int32_t width,
                                                    int32_t decimals);
    static std::string CompareSGGetFieldStringCommon(bool key, const TVmObject& present,
                                                     TOutputType ot, uint16_t field, int32_t loc,
                                                     int32_t width, int32_t decimals);
    static double CompareSGGetValueCommon(const TVmObject& present, TOutputType ot, uint16_t field,
                                          int32_t loc, bool& valid);
    static std::string CompareSGGetField(const ClassInfo& twin, const TVmObject& present,
                                         TOutputType ot, uint16_t field, int32_t loc,
                                         int32_t digits, int32_t decimals);
    static double CompareSGGetValue(const ClassInfo& twin, const TVmObject& present, TOutputType ot,
                                    uint16_t field, int32_t loc, bool& valid);
    static std::string UnchangedFieldMarker(const TVmObject& present, uint16_t field, int32_t loc);

    const TBCVmObjectHandleGeneric& genericStore() const { return generic_; }

    std::string fDataMaintainerStringSpec;
    std::string fDataMaintainerString;
    TVmObject* fBCDataMaintainer = nullptr;
    uint8_t LinkValid = 0;

  private:
    TBCVmObjectHandleGeneric generic_;
};

// The base-case copy of a data object: labels, memo and custom values as
// they were when the base case was taken.
class TBCVmDataObject : public TBCVmObject {
    KX_VM_CLASS(TBCVmDataObject)
  public:
    void UpdateCustom(const TVmObject& present, TVmGenericDataModel* dm) override;
    std::string GetPrimaryLabel() const override;
    bool ObjectHasAtLeastOneLabel() const override { return !labels_.empty(); }
    double GetCustomValue(int i, bool& defined) const;
    int32_t GetCustomInteger(int i, bool& defined) const;
    std::string GetCustomString(int i) const;
    const std::vector<std::string>& storedLabels() const { return labels_; }
    const std::string& memo() const { return TheMemo; }

    std::string TheMemo;

  private:
    std::vector<std::string> labels_;
    std::unique_ptr<TCustomField> custom_;
};

}  // namespace kx
