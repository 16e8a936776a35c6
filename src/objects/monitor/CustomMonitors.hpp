#pragma once
// Custom monitors: a monitor watches one field of the objects of a class
// through a contingency, records reference and present values and decides
// whether the change is reported; categories restrict the contingencies it
// applies to.
#include <memory>
#include <string>
#include <vector>

#include "core/text/GlobalEnums.hpp"
#include "objects/base/VmObject.hpp"

namespace kx {

class TStream;

class TCategoryMonitorList {
  public:
    std::string CategoriesAsCSVString() const;
    void setCategoriesAsCSVString(const std::string& text);
    bool HasNoCategory() const { return categories_.empty(); }
    bool HaveCommonCategory(const TCategoryMonitorList& other) const;

  private:
    std::vector<std::string> categories_;
};

class TBasicCustomMonitor : public TVmObject {
    KX_VM_CLASS(TBasicCustomMonitor)
  public:
    TBasicCustomMonitor(const std::string& name, TVmGenericDataModel* dm);
    // Load: the record of the case stream.
    TBasicCustomMonitor(TStream& s, int version, TVmGenericDataModel* dm);
    virtual void Store(TStream& s, int version) const;
    void Assign(const TBasicCustomMonitor& source);
    TVmGenericDataModel* getDataModel() const override { return TheDataModel; }
    std::string whoAmI(TIDType, int) const override { return fName; }
    using TVmObject::GetFieldEnabled;
    using TVmObject::whoAmI;
    TFieldEnabled GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                  std::string& explanation) const override;

    void BuildObjectCacheAndGetReferenceStateValues();
    void CheckPostFilterAndGetPresentStateValues();
    // Whether the change of cached object idx (1-based) is reported.
    bool ShouldReportFromViolationChangeCriteria(int idx) const;
    void SetUseofTripFiltertoFalse();
    std::string GetVariableName() const;
    void RemoveFilterReferences(const TVmObject* filter);

    const ClassInfo* fTheObjectType;
    TVmObject* fTheObject = nullptr;
    uint16_t fTheField = 0;
    int32_t fTheBusloc = 0;
    TVmObject* fPreFilter = nullptr;
    TVmObject* fPostFilter = nullptr;
    TVmObject* fTrippingFilter = nullptr;
    uint8_t fActiontoTake = 0;
    bool fCanUseTripFilter = true;
    bool fPostFilterisTrippingFilter = false;
    double fMaximumTimeDelayToConsider = 3600.0;
    std::string fName;
    bool fEnabled = true;
    bool fNeverReportIncLessThan = false;
    bool fNeverReportDecLessThan = false;
    double fIncreaseValue = 0;
    double fDecreaseValue = 0;
    TTSMonitorValueMeaning theMeaningType = TTSMonitorValueMeaning::tsmvmActualDeviation;
    TCategoryMonitorList fCategoryList;
    TVmGenericDataModel* TheDataModel = nullptr;
    std::vector<TVmObject*> MyObjectCache;
    std::vector<double> MyReferenceStateValue;  // index i-1 for object i
    std::vector<double> MyPresentStateValue;
    std::vector<bool> ObjectMeetsPostFilter;
};

// The monitors of a case, sorted by trimmed upper-cased name.
class TCustomMonitorList {
  public:
    TBasicCustomMonitor* FindCustomMonitorByNameWithIndex(const std::string& name,
                                                          int& index) const;
    void InsertCustomMonitor(VmPtr<TBasicCustomMonitor> m, int index);
    bool remove(const TBasicCustomMonitor* m);
    void sort();
    int count() const { return static_cast<int>(items_.size()); }
    TBasicCustomMonitor* item(int i) const { return items_[i].get(); }
    void BuildObjectCacheAndGetReferenceStateValues();
    void CheckPostFilterAndGetPresentStateValues();
    void RemoveFilterReferences(const TVmObject* filter);
    void WriteInfo(TStream& s, int version) const;

  private:
    std::vector<VmPtr<TBasicCustomMonitor>> items_;
};

}  // namespace kx
