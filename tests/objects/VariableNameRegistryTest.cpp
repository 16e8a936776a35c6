#include <gtest/gtest.h>

#include "ExpressionFixture.hpp"
#include "objects/ClassInfo.hpp"
#include "objects/GlobalFields.hpp"
#include "objects/VariableNameManager.hpp"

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
