#pragma once
// Data maintainers: named persons or organisations responsible for part of
// the case data. An object whose class supports it can be assigned one; a
// maintainer can be maintained by another (its parent). All maintainers
// live in one process-wide list keyed by name (letter case ignored).
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "objects/base/BaseCase.hpp"
#include "objects/base/DataObject.hpp"

namespace kx {

class TDataMaintainerList;
class TSimAppBaseCase;

// The part of a maintainer that every object relies on.
class TDataMaintainerRoot : public TVmDataObject {
    KX_VM_CLASS(TDataMaintainerRoot)
  public:
    virtual std::string Name() const = 0;
    virtual bool displayFilter() const = 0;
    virtual bool allowEdit() const = 0;
    // The maintainer of this maintainer (its parent), or none.
    virtual TDataMaintainerRoot* ParentDataMaintainer() const = 0;

    const std::set<TVmObject*>& MaintainedObjects() const { return maintained_; }
    void addMaintained(TVmObject* obj) { maintained_.insert(obj); }
    void removeMaintained(TVmObject* obj) { maintained_.erase(obj); }

  protected:
    std::set<TVmObject*> maintained_;
};

class TDataMaintainer : public TDataMaintainerRoot {
    KX_VM_CLASS(TDataMaintainer)
  public:
    // Adds itself to the list under its name (a name already present raises).
    TDataMaintainer(const std::string& name, TDataMaintainerList* list, TVmGenericDataModel* dm);
    // Load: reads one maintainer record; not yet in a list.
    TDataMaintainer(TStream& s, int version, TVmGenericDataModel* dm);
    ~TDataMaintainer() override;

    static constexpr int kPropertyCount = 5;
    static const std::array<const char*, kPropertyCount>& propertyNames();

    std::string Name() const override { return fName; }
    bool displayFilter() const override { return fDMDisplayFilter; }
    bool allowEdit() const override { return fAllowEdit; }
    TDataMaintainerRoot* ParentDataMaintainer() const override;
    std::string ParentDataMaintainerName() const;
    TVmGenericDataModel* getDataModel() const override { return MyDataModel; }
    std::string whoAmI(TIDType, int) const override { return fName; }
    TVmObject* getBCasePointer() const override { return BCase; }

    void Store(TStream& s, int version) const override;
    void AssignProperties(const TDataMaintainer& source);
    void LoadMaintainedObjects(TStream& s, int version, bool appendCase);
    void StoreMaintainedObjects(TStream& s, int version) const;

    using TVmObject::GetFieldEnabled;
    TFieldEnabled GetFieldEnabled(TOutputType ot, uint16_t field, int32_t loc,
                                  std::string& explanation) const override;
    bool MeetsFilter(const TVmObject* filter) const override;
    void SecondaryFilterClassObjects(const ClassInfo* filterClass, const TVmObject* filter,
                                     std::vector<TVmObject*>& list) const override;

    TDataMaintainerList* MyDataMaintainerList = nullptr;
    TVmGenericDataModel* MyDataModel = nullptr;
    bool fAllowEdit = true;
    std::string fName;
    bool CircularReferenceFound = false;
    bool fDMDisplayFilter = true;
    std::array<std::string, kPropertyCount> fStringProperties;
    TVmObject* BCase = nullptr;

  private:
    void collectSecondary(const ClassInfo* filterClass, const TVmObject* filter,
                          std::vector<TVmObject*>& list, std::set<const TVmObject*>& taken) const;
    bool meetsThroughMaintained(const ClassInfo* cls, const TVmObject* filter) const;
};

// The base-case copy of a data maintainer.
class TBCDataMaintainer : public TBCVmObject {
    KX_VM_CLASS(TBCDataMaintainer)
  public:
    // Copies name and property lines, becomes the maintainer's base-case
    // copy and points back at it.
    explicit TBCDataMaintainer(TDataMaintainer& maintainer);
    ~TBCDataMaintainer() override;
    std::string LinkValidString() const override;
    std::string whoAmI(TIDType, int) const override { return fName; }

    // Unlinks every maintainer of the process-wide list, then links each
    // copy of the snapshot to the maintainer with its name (with the
    // snapshot, in objects/BaseCaseCopies.cpp).
    static void SetLinksToBaseCase(TVmGenericDataModel* dm, TSimAppBaseCase& snapshot);
    // The present maintainer is going away.
    void presentGone(const TDataMaintainer* maintainer);

    std::string fName;
    std::vector<std::string> fStringProperties;
    TDataMaintainer* fPointerToPresentDataMaintainer = nullptr;
};

class TDataMaintainerList {
  public:
    TDataMaintainerList() = default;
    ~TDataMaintainerList();
    TDataMaintainerList(const TDataMaintainerList&) = delete;
    TDataMaintainerList& operator=(const TDataMaintainerList&) = delete;

    TDataMaintainer* FindDataMaintainer(const std::string& name) const;
    TDataMaintainer* CreateDataMaintainer(const std::string& name, TVmGenericDataModel* dm);
    void AddDataMaintainer(std::unique_ptr<TDataMaintainer> dm);
    void ChangeDataMaintainerName(TDataMaintainer* dm, const std::string& newName);
    // Removes and frees the maintainer; true.
    bool RemoveDataMaintainer(TDataMaintainer* dm);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    // The maintainers in the list's enumeration order (by upper-cased name).
    std::vector<TDataMaintainer*> items() const;

    void PauseCircularReferenceCheck() { fPreventCircularReferenceCheck = true; }
    void RestartCircularReferenceCheck();
    void PerformCircularReferenceCheck();

    void Load(TStream& s, int version, TVmGenericDataModel* dm, bool appendCase);
    void Store(TStream& s, int version) const;
    std::vector<TDataMaintainer*> PopulateSortedList(TAuxDataFilterMethod how,
                                                     const TVmObject* filter) const;
    std::vector<std::string> PopulateStringList() const;
    // The next choice after `present` for toggling (wrapping), by name.
    TDataMaintainer* nextChoice(const TDataMaintainerRoot* present) const;

    bool fPreventCircularReferenceCheck = false;

  private:
    std::map<std::string, std::unique_ptr<TDataMaintainer>> items_;  // upper-cased name
};

// The process-wide list of data maintainers.
TDataMaintainerList& DataMaintainers();

}  // namespace kx
