#include <gtest/gtest.h>

#include "ExpressionFixture.hpp"
#include "OptionsTestSupport.hpp"
#include "core/text/TextUtil.hpp"
#include "objects/base/ClassInfo.hpp"
#include "objects/base/GlobalFields.hpp"
#include "objects/base/Registry.hpp"
#include "objects/base/VariableNameManager.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx {
namespace {

// A class that registers names of each kind on its first query.
class TNamedThing : public TVmObject {
  public:
    static ClassInfo& Class() {
        static ClassInfo info("TNamedThing", &TVmObject::Class());
        return info;
    }
    const ClassInfo& classInfo() const override { return Class(); }
};

void registerNamedThing() {
    ClassInfo& c = TNamedThing::Class();
    if (c.sealed()) return;
    using FT = TSGFieldTypeType;
    c.hooks().sgRegisterVariableNames = [](const ClassInfo& self, IVmVariableNameManager& m) {
        m.AddVariableNameTypeUnits(&self, "AreaName", FT::SGFieldTypeString, "", {4921, 0});
        m.AddVariableNameLegacy(&self, "OldAreaName", "AreaName");
        m.AddVariableNameTypeUnitsAndBaseCase(&self, "G1", FT::SGFieldTypeSingle, "", {4922, 0},
                                              TBCFieldStorage::bcfsGeneric);
        m.AddVariableNameTypeUnitsAndBaseCase(&self, "G2", FT::SGFieldTypeSingle, "", {4923, 0},
                                              TBCFieldStorage::bcfsGeneric);
        m.AddVariableNameTypeUnitsAndBaseCase(&self, "G3", FT::SGFieldTypeInteger, "", {4924, 0},
                                              TBCFieldStorage::bcfsGeneric);
        m.AddVariableNameTypeUnits(&self, "Dyn", FT::SGFieldTypeSingle, "", {4925, 0});
        m.AddVariableNameTypeUnits(&self, "CustomExpression", FT::sgFieldTypeUseDefault, "",
                                   {436, 0});
    };
    c.declareField(4925).busLocDynamic = [](const ClassInfo&) { return true; };
    c.seal();
}

TEST(VariableNameRegistry, NamesOfAClassAcrossTheirKinds) {
    test::ensureExpressionTestClasses();
    registerNamedThing();
    IVmVariableNameManager& m = GetVmVariableNameManager();
    const ClassInfo* cls = &TNamedThing::Class();
    TSGFieldTypeRec rec;
    for (const char* name : {"areaname", "  AreaName ", "OLDAREANAME"}) {
        ASSERT_TRUE(m.TryGetFieldRec(cls, name, rec)) << name;
        EXPECT_EQ(rec.TheField, 4921);
    }
    std::string n;
    EXPECT_TRUE(m.TryGetVariableName(cls, {4921, 0}, n));
    EXPECT_EQ(n, "AreaName");
    // Another class may use the same name.
    EXPECT_NO_THROW(m.AddVariableNameTypeUnits(&test::TExprItem::Class(), "AreaName",
                                               TSGFieldTypeType::SGFieldTypeString, "", {4921, 0}));
    // Generic base-case slots are given per kind.
    struct Slot {
        uint16_t field;
        int32_t pos;
    } slots[] = {{4922, 0}, {4923, 1}, {4924, 0}};
    for (const Slot& s : slots) {
        TBCFieldStorage st = TBCFieldStorage::bcfsNone;
        int32_t pos = -1;
        TSGFieldTypeType t{};
        ASSERT_TRUE(m.TryGetBaseCaseInfo(cls, {s.field, 0}, st, pos, t));
        EXPECT_EQ(pos, s.pos) << s.field;
    }
    const TSGFieldList* list = nullptr;
    int32_t v = 0, i = 0, str = 0, b = 0;
    ASSERT_TRUE(m.TryReferenceTo_SGFieldListHandleGeneric(cls, list, v, i, str, b));
    EXPECT_EQ((std::vector<int32_t>{v, i, str, b}), (std::vector<int32_t>{2, 1, 0, 0}));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 3);
    // A growing field registered at location 0 names every location.
    EXPECT_TRUE(m.TryGetVariableName(cls, {4925, 3}, n));
    EXPECT_EQ(n, "Dyn:3");
    EXPECT_TRUE(m.TryGetVariableName(cls, {4925, 0}, n));
    EXPECT_EQ(n, "Dyn:0");
    // Default kinds come from the global field table, also for unknown fields.
    TSGFieldTypeType t{};
    std::string units;
    EXPECT_TRUE(m.TryGetVariableTypeUnits(cls, {436, 0}, t, units));
    EXPECT_EQ(t, globalFieldKind(436));
    EXPECT_FALSE(m.TryGetVariableTypeUnits(cls, {3354, 0}, t, units));
    EXPECT_EQ(t, globalFieldKind(3354));
}

}  // namespace
}  // namespace kx

// ---------------------------------------------------------------------------
// Every registered name of every registered class resolves to its field.

namespace kx {
namespace {

// Collects what a class registers instead of storing it; lookups go to the
// process-wide manager.
class NameRecorder final : public IVmVariableNameManager {
  public:
    struct Name {
        const ClassInfo* cls;
        std::string name;
        TSGFieldTypeRec rec;
    };
    std::vector<Name> names;

    void InitializeDataModelVariableNames(const DataModelClass&) override {}
    void AddVariableNameTypeUnits(const ClassInfo* cls, const std::string& name, TSGFieldTypeType,
                                  const std::string&, const TSGFieldTypeRec& rec) override {
        names.push_back({cls, name, rec});
    }
    void AddVariableNameTypeUnitsAndBaseCase(const ClassInfo* cls, const std::string& name,
                                             TSGFieldTypeType, const std::string&,
                                             const TSGFieldTypeRec& rec,
                                             TBCFieldStorage) override {
        names.push_back({cls, name, rec});
    }
    void AddVariableNameLegacy(const ClassInfo* cls, const std::string& legacyName,
                               const std::string& name) override {
        for (const Name& n : names)
            if (n.cls == cls && textutil::sameText(n.name, name))
                return names.push_back({cls, legacyName, n.rec});
    }
    void CopyVariableNameTypeUnitsBetweenClasses(const ClassInfo* from, const ClassInfo* to,
                                                 const std::string& prefix,
                                                 const TSGFieldList* exceptions) override {
        copy(from, to, prefix, [&](int32_t f) { return !exceptions || !listed(*exceptions, f); });
    }
    void CopyVariableNameTypeUnitsBetweenClassesOnlyThese(const ClassInfo* from,
                                                          const ClassInfo* to,
                                                          const std::string& prefix,
                                                          const TSGFieldList* only) override {
        copy(from, to, prefix, [&](int32_t f) { return !only || listed(*only, f); });
    }
    bool TryGetFieldRec(const ClassInfo* cls, const std::string& name,
                        TSGFieldTypeRec& rec) override {
        return GetVmVariableNameManager().TryGetFieldRec(cls, name, rec);
    }
    bool TryGetVariableName(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                            std::string& name) override {
        return GetVmVariableNameManager().TryGetVariableName(cls, rec, name);
    }
    bool TryGetVariableTypeUnits(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                                 TSGFieldTypeType& type, std::string& units) override {
        return GetVmVariableNameManager().TryGetVariableTypeUnits(cls, rec, type, units);
    }
    bool TryGetBaseCaseInfo(const ClassInfo* cls, const TSGFieldTypeRec& rec,
                            TBCFieldStorage& storage, int32_t& position,
                            TSGFieldTypeType& type) override {
        return GetVmVariableNameManager().TryGetBaseCaseInfo(cls, rec, storage, position, type);
    }
    TBCFieldStorage TryGetBaseCaseStorage(const ClassInfo* cls,
                                          const TSGFieldTypeRec& rec) override {
        return GetVmVariableNameManager().TryGetBaseCaseStorage(cls, rec);
    }
    bool TryReferenceTo_SGFieldListHandleGeneric(const ClassInfo* cls, const TSGFieldList*& list,
                                                 int32_t& v, int32_t& i, int32_t& s,
                                                 int32_t& b) override {
        return GetVmVariableNameManager().TryReferenceTo_SGFieldListHandleGeneric(cls, list, v, i,
                                                                                  s, b);
    }

  private:
    static bool listed(const TSGFieldList& list, int32_t field) {
        for (int i = 0; i < list.Count(); ++i)
            if (list.item(i)->TheField == field) return true;
        return false;
    }
    template <class Pass>
    void copy(const ClassInfo* from, const ClassInfo* to, const std::string& prefix, Pass pass) {
        NameRecorder inner;
        from->SGRegisterVariableNames(inner);
        for (const Name& n : inner.names)
            if (n.cls == from && pass(n.rec.TheField)) names.push_back({to, prefix + n.name, n.rec});
    }
};

TEST(VariableNameRegistry, EveryRegisteredNameOfEveryClassIsFound) {
    test::ensureOptionsRegistered();
    int checked = 0;
    for (const ClassInfo* cls : Registry::global().classes()) {
        NameRecorder recorder;
        cls->SGRegisterVariableNames(recorder);
        for (const NameRecorder::Name& n : recorder.names) {
            uint16_t field = 0;
            int32_t loc = 0;
            EXPECT_TRUE(FindFieldForClassByVariableName(cls, n.name, field, loc))
                << cls->className() << " " << n.name;
            EXPECT_EQ(TSGFieldTypeRec::Create(field, loc), n.rec)
                << cls->className() << " " << n.name;
            ++checked;
        }
    }
    // The solution options alone register 71 names besides the common ones.
    EXPECT_GT(checked, 71);
}

}  // namespace
}  // namespace kx
