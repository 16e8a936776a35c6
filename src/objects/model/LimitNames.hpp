#pragma once
// Limit names: the letters (A, B, ...) that name the numbered limits of
// four kinds of monitored element, each with a user header and description.
// There is one list per kind for the whole process; each list always holds
// exactly the kind's number of names, in letter order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/base/DataModel.hpp"
#include "objects/base/DataObject.hpp"

namespace kx {

class TStream;

class TGenericLimitName : public TVmDataObject {
    KX_VM_CLASS(TGenericLimitName)
  public:
    // CreateLimitName: the name is fixed for the life of the object.
    explicit TGenericLimitName(std::string name) : fName(std::move(name)) {}
    ~TGenericLimitName() override;

    // Class level: the kind's word and its number of limits. The generic
    // class has neither; asking it raises kx::Exception.
    static std::string ElementTypeName(const ClassInfo& cls);
    static int NumberOfLimitNames(const ClassInfo& cls);
    std::string ElementTypeName() const { return ElementTypeName(classInfo()); }
    int NumberOfLimitNames() const { return NumberOfLimitNames(classInfo()); }

    const std::string& Name() const { return fName; }
    const std::string& GetLimitColHeader() const { return fColHeader; }
    // The description, or the header when the description is blank.
    const std::string& GetLimitDescription() const {
        return fDescription.empty() ? fColHeader : fDescription;
    }
    TVmGenericDataModel* getDataModel() const override;
    TVmObject* getBCasePointer() const override { return BCase; }
    std::string whoAmI(TIDType, int) const override { return fName; }

    // The data-object record, then header and description.
    void Load(TStream& s, int version);
    void Store(TStream& s, int version) const override;

    std::string fColHeader;
    std::string fDescription;
    // The linked base-case copy; not owned.
    TVmObject* BCase = nullptr;

  private:
    std::string fName;
};

class TBranchLimitName : public TGenericLimitName {
    KX_VM_CLASS(TBranchLimitName)
  public:
    using TGenericLimitName::TGenericLimitName;
};
class TInterfaceLimitName : public TGenericLimitName {
    KX_VM_CLASS(TInterfaceLimitName)
  public:
    using TGenericLimitName::TGenericLimitName;
};
class TBusLimitName : public TGenericLimitName {
    KX_VM_CLASS(TBusLimitName)
  public:
    using TGenericLimitName::TGenericLimitName;
};
class TBusPairLimitName : public TGenericLimitName {
    KX_VM_CLASS(TBusPairLimitName)
  public:
    using TGenericLimitName::TGenericLimitName;
};

// The owning list of the limit names of one kind.
class TGenericLimitNameListBase {
  public:
    explicit TGenericLimitNameListBase(const ClassInfo& kind);
    virtual ~TGenericLimitNameListBase() = default;
    TGenericLimitNameListBase(const TGenericLimitNameListBase&) = delete;
    TGenericLimitNameListBase& operator=(const TGenericLimitNameListBase&) = delete;

    const ClassInfo& kind() const { return kind_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TGenericLimitName* item(int i) const { return items_[i].get(); }
    // Exact, case-sensitive comparison of the name; nullptr when none.
    TGenericLimitName* FindByName(const std::string& name) const;
    // The letter of index + 1, then ": " and the header when it is not blank.
    std::string GetLimitColHeader(int index) const;
    // The same with the description (else the header).
    std::string GetLimitDescription(int index) const;
    void PopulateItems(std::vector<std::string>& lines) const;
    // Replaces line i by the description text of index i; `lines` already
    // holds one line per limit.
    void UpdateItems(std::vector<std::string>& lines) const;

    void Store(TStream& s, int version) const;
    // Reads a list: the count, then the records. The list afterwards again
    // holds exactly the kind's names; records beyond them are read and
    // dropped, missing ones leave blank texts.
    void Load(TStream& s, int version);

  protected:
    virtual std::unique_ptr<TGenericLimitName, VmObjectDeleter> make(const std::string& name) = 0;
    void fill();

  private:
    const ClassInfo& kind_;
    std::vector<VmPtr<TGenericLimitName>> items_;
};

template <class T>
class TGenericLimitNameList : public TGenericLimitNameListBase {
  public:
    TGenericLimitNameList() : TGenericLimitNameListBase(T::Class()) { fill(); }
    T* item(int i) const { return static_cast<T*>(TGenericLimitNameListBase::item(i)); }

  protected:
    VmPtr<TGenericLimitName> make(const std::string& name) override { return makeVm<T>(name); }
};

using TBranchLimitNameList = TGenericLimitNameList<TBranchLimitName>;
using TInterfaceLimitNameList = TGenericLimitNameList<TInterfaceLimitName>;
using TBusLimitNameList = TGenericLimitNameList<TBusLimitName>;
using TBusPairLimitNameList = TGenericLimitNameList<TBusPairLimitName>;

// The four process-wide lists (created on first use).
TBusLimitNameList& BusLimitNames();
TBusPairLimitNameList& BusPairLimitNames();
TBranchLimitNameList& BranchLimitNames();
TInterfaceLimitNameList& InterfaceLimitNames();
// The process-wide list of a kind class; nullptr for another class.
TGenericLimitNameListBase* LimitNameListOf(const ClassInfo* kind);

// The four lists as one block of the case stream: bus, branch and interface
// lists above version 380, the bus-pair list after them above 444.
void StoreLimitNameLists(TStream& s, int version);
void LoadLimitNameLists(TStream& s, int version);

// The handlers by which a case model offers the limit names of a kind:
// found by name, listed, never created (level -1) nor deleted.
ClassHandlers limitNameClassHandlers(const ClassInfo& kind);

}  // namespace kx
