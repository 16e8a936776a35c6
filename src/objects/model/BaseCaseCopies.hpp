#pragma once
// Base-case copies of the limit names, and the part of the base-case
// snapshot that holds their lists and those of the data maintainers
// (TBCDataMaintainer, in objects/DataMaintainer.hpp).
#include <cstdint>
#include <string>
#include <vector>

#include "objects/base/BaseCase.hpp"
#include "objects/base/DataMaintainer.hpp"

namespace kx {

class TGenericLimitName;
class TSimAppBaseCase;

class TBCGenericLimitName : public TBCVmDataObject {
    KX_VM_CLASS(TBCGenericLimitName)
  public:
    // Copies name, header and description text (a blank description is
    // stored as the header) and becomes the limit name's base-case copy.
    explicit TBCGenericLimitName(TGenericLimitName& limitName);
    ~TBCGenericLimitName() override;
    void UpdateAsPartOfCreate(const TGenericLimitName& limitName, TVmGenericDataModel* dm);
    std::string LinkValidString() const override;
    std::string whoAmI(TIDType, int) const override { return Name; }

    // Unlinks every present limit name of `kind`, then links each copy of
    // the snapshot's list of that kind to the present name with its name.
    static void SetLinksToBaseCase(const ClassInfo& kind, TVmGenericDataModel* dm,
                                   TSimAppBaseCase& snapshot);
    // The present limit name is going away.
    void presentGone(const TGenericLimitName* limitName) {
        if (linked_ == limitName) linked_ = nullptr;
    }

    std::string Name;
    std::string ColHeader;
    std::string Description;

  private:
    TGenericLimitName* linked_ = nullptr;
};

class TBCBranchLimitName : public TBCGenericLimitName {
    KX_VM_CLASS(TBCBranchLimitName)
  public:
    using TBCGenericLimitName::TBCGenericLimitName;
};
class TBCInterfaceLimitName : public TBCGenericLimitName {
    KX_VM_CLASS(TBCInterfaceLimitName)
  public:
    using TBCGenericLimitName::TBCGenericLimitName;
};
class TBCBusLimitName : public TBCGenericLimitName {
    KX_VM_CLASS(TBCBusLimitName)
  public:
    using TBCGenericLimitName::TBCGenericLimitName;
};
class TBCBusPairLimitName : public TBCGenericLimitName {
    KX_VM_CLASS(TBCBusPairLimitName)
  public:
    using TBCGenericLimitName::TBCGenericLimitName;
};

// The snapshot's lists of these copies.
class TSimAppBaseCase : public TVmObject {
    KX_VM_CLASS(TSimAppBaseCase)
  public:
    std::vector<VmPtr<TBCDataMaintainer>> BCDataMaintainerList;
    std::vector<VmPtr<TBCGenericLimitName>> BCBranchLimitNameList;
    std::vector<VmPtr<TBCGenericLimitName>> BCBusLimitNameList;
    std::vector<VmPtr<TBCGenericLimitName>> BCInterfaceLimitNameList;
    std::vector<VmPtr<TBCGenericLimitName>> BCBusPairLimitNameList;

    // The list of copies of a limit-name kind; nullptr for another class.
    std::vector<VmPtr<TBCGenericLimitName>>* limitNameCopies(const ClassInfo& kind);
};

// Fills the snapshot's lists: one copy per limit name of each process-wide
// list, in list order, and one per data maintainer of the process-wide list.
void FillSimAppBaseCase(TSimAppBaseCase& snapshot, TVmGenericDataModel* dm);

}  // namespace kx
