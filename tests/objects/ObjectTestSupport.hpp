#pragma once
// Shared fixture of the object-base tests: the registration of the object
// base (once per test binary) and a small class of keyed objects held by a
// test data model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/io/Stream.hpp"
#include "objects/base/BaseCase.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/base/DataObject.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/base/Registry.hpp"

namespace kx::test {

// Registers the object base and the test classes; safe to call repeatedly.
void ensureRegistered();

// A keyed test object: key fields 1 (number) and 2 (identifier), a real
// field 3 and a secondary key 2 alone when `Secondary` is used.
class TGen : public TVmDataObject {
    KX_VM_CLASS(TGen)
  public:
    TGen() = default;
    TGen(int32_t n, std::string i, TVmGenericDataModel* m = nullptr)
        : number(n), id(std::move(i)), dm(m) {}
    TVmGenericDataModel* getDataModel() const override { return dm; }
    TVmObject* getBCasePointer() const override { return twin; }

    int32_t number = 0;
    std::string id;
    double mw = 0.0;
    TVmGenericDataModel* dm = nullptr;
    TVmObject* twin = nullptr;
};

// The base-case twin of TGen (its field 3 is kept in the generic store).
class TBCGen : public TBCVmObject {
    KX_VM_CLASS(TBCGen)
  public:
    std::string LinkValidString() const override { return "Linked"; }
};

// A class with no keys and the root behaviour.
class TPlain : public TVmObject {
    KX_VM_CLASS(TPlain)
};

// A class that always inherits its data maintainer.
class TInheriting : public TVmObject {
    KX_VM_CLASS(TInheriting)
  public:
    TDataMaintainerRoot* parentMaintainer = nullptr;
    TDataMaintainerRoot* GetDataMaintainerUsed(std::string& description) const override {
        description = parentMaintainer ? "Parent>" : "";
        return parentMaintainer;
    }
};

// A class that supports data maintainers directly.
class TMaintained : public TVmDataObject {
    KX_VM_CLASS(TMaintained)
  public:
    TVmGenericDataModel* dm = nullptr;
    TVmGenericDataModel* getDataModel() const override { return dm; }
};

// A data-model class whose authority level follows a mode: 0 edit (100),
// 1 run (1000), other 10001.
class TestModelClass : public DataModelClass {
  public:
    TestModelClass() : DataModelClass("TTestModel", &genericDataModelClass()) {}
    int32_t GetAuthorityLevel() const override {
        return mode == 0 ? 100 : (mode == 1 ? 1000 : 10001);
    }
    int mode = 0;
};
TestModelClass& testModelClass();

// A model holding TGen objects (found by number and identifier).
class TestModel : public TVmGenericDataModel {
  public:
    TestModel() : TVmGenericDataModel(testModelClass()) {}
    ~TestModel() override;
    TGen* addGen(int32_t number, const std::string& id);
    std::vector<VmPtr<TGen>> gens;
};

// Restores the process-wide switches after a test.
class SwitchesGuard {
  public:
    SwitchesGuard() : saved_(objectSwitches()) {}
    ~SwitchesGuard() { objectSwitches() = saved_; }

  private:
    ObjectSwitches saved_;
};

// Bytes of a memory stream as a vector.
std::vector<uint8_t> bytesOf(const TMemoryStream& s);

}  // namespace kx::test
