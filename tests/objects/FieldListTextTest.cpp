// Variable names, field references and field lists as text.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "objects/base/CustomFieldDescriptions.hpp"
#include "objects/base/FieldListText.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

class ChangeModel : public TestModel {
  public:
    TOutputType OutputType() const override { return view; }
    TOutputType view = TOutputType::otPresent;
};

class FieldListTextTest : public ::testing::Test {
  protected:
    void SetUp() override { ensureRegistered(); }
    SwitchesGuard guard;
};

struct Parsed {
    bool ok;
    uint16_t field;
    int32_t loc, width, decimals;
};

Parsed parse(const ClassInfo* cls, const std::string& name, bool all = false) {
    Parsed p{};
    p.ok = FindFieldByVariableName(cls, name, p.field, p.loc, p.width, p.decimals, all, nullptr);
    return p;
}

TEST_F(FieldListTextTest, BuildingNames) {
    const ClassInfo* g = &TGen::Class();
    EXPECT_EQ(GetVariableNameForClass(g, 3, 0), "BusPUVolt");
    EXPECT_EQ(GetVariableNameForClass(g, 3, 3), "BusPUVolt:3");
    EXPECT_EQ(GetVariableNameForClassEx(g, 3, 0, true), "BusPUVolt:0");
    objectSwitches().UseNewVariableNames = true;
    EXPECT_EQ(GetVariableNameForClass(g, 3, 0), "GenMW");
    EXPECT_EQ(GetVariableNameForClass(g, 351, 4), "CustomFloat:4");
    EXPECT_EQ(GetVariableNameForClass(nullptr, 505, 0), "Selected");
}

TEST_F(FieldListTextTest, DefinedLocationNamesRoundTrip) {
    TCustomFieldTypeDescription* d =
        CustomFieldDescriptions().AddDescription(&TGen::Class(), kFieldCustomFloat);
    d->PutHeaderCaptionOf(2, "Rating");
    objectSwitches().UseDefinedNamesInVariableNames = true;
    EXPECT_EQ(GetVariableNameForClass(&TGen::Class(), 351, 2), "CustomFloat:Rating");
    for (const char* text : {"CustomFloat:Rating", "CustomFloat:'rating'", "customfloat:2"}) {
        Parsed p = parse(&TGen::Class(), text);
        EXPECT_TRUE(p.ok) << text;
        EXPECT_EQ(p.field, 351) << text;
        EXPECT_EQ(p.loc, 2) << text;
    }
    CustomFieldDescriptions().ClearCustom();
}

TEST_F(FieldListTextTest, ParsingNames) {
    const ClassInfo* g = &TGen::Class();
    struct Case {
        const ClassInfo* cls;
        const char* name;
        bool all;
        Parsed want;
    };
    const Case cases[] = {
        {g, "CUSTOMsingle:1", false, {true, 351, 1, -1, -1}},
        {g, "VmBusNum", false, {true, 1, 0, -1, -1}},
        {g, " genmw ", false, {true, 3, 0, -1, -1}},
        {g, "GenMW:8:2", false, {true, 3, 0, 8, 2}},
        {nullptr, "BusPUVolt:8:2", false, {true, 3, 8, 2, -1}},
        {g, "\"GenMW\"", false, {true, 3, 0, -1, -1}},
        {g, "GenMW:ALL", false, {false, 0, 0, 0, 0}},
        {g, "GenMW:ALL", true, {true, 3, -1, -1, -1}},
        {g, "all", true, {true, 0, -2, -1, -1}},
        {g, "all", false, {false, 0, 0, 0, 0}},
        {g, "BusPUVolt:4", false, {false, 0, 0, 0, 0}},
        {g, "CustomFloat:200", false, {true, 351, 200, -1, -1}},
        {g, "NoSuchName", false, {false, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.cls, c.name, c.all);
        EXPECT_EQ(p.ok, c.want.ok) << c.name;
        EXPECT_EQ(p.field, c.want.field) << c.name;
        EXPECT_EQ(p.loc, c.want.loc) << c.name;
        EXPECT_EQ(p.width, c.want.width) << c.name;
        EXPECT_EQ(p.decimals, c.want.decimals) << c.name;
    }
}

TEST_F(FieldListTextTest, FieldListStringItems) {
    struct Case {
        const char* line;
        char delim;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"a,,b", ',', {"a", "", "b"}},
        {",a", ',', {"a"}},
        {"a,", ',', {"a", ""}},
        {"a  b", ' ', {"a", "b"}},
        {"BusNum, BusName , \"Gen, MW\",, \"x\"\"y\" //comment",
         ',',
         {"BusNum", "BusName", "Gen, MW", "", "x\"y"}},
        {"a, \"b//c\" // d, e", ',', {"a", "b//c"}},
        {"pre\"q\"post, z", ',', {"pre", "q", "post", "z"}},
    };
    for (const Case& c : cases) {
        auto items = ReadFieldListString(c.line, c.delim);
        ASSERT_TRUE(items.has_value()) << c.line;
        EXPECT_EQ(*items, c.items) << c.line;
    }
    EXPECT_FALSE(ReadFieldListString("", ',').has_value());
}

TEST_F(FieldListTextTest, ReadingVariableListsKeepsColumnPositions) {
    TSGFieldList list;
    std::vector<std::string> warnings;
    ReadFieldListVariablesFromStringList(TGen::Class(), {"GenNumber", "Bogus", "GenMW:4:1"}, list,
                                         &warnings, false, nullptr);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.item(1)->TheField, 0);
    EXPECT_EQ(list.item(2)->digits, 4);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Variable name 'Bogus' is not defined for Gen objects.");
    TSGFieldList all;
    ReadFieldListVariables(TGen::Class(), "ALL", ",", all, nullptr, true, nullptr);
    EXPECT_GT(all.Count(), 5);
    EXPECT_GE(all.findfield(3, 0), 0);
}

TEST_F(FieldListTextTest, HeaderLinesWrapAfterTheDelimiter) {
    objectSwitches().UseNewVariableNames = true;
    TSGFieldList list;
    for (int f : {1, 2, 3})
        list.addfield(f, 0);
    auto lines = WriteFieldListVariables(TGen::Class(), list, ", ", 20, 2, nullptr, false, nullptr,
                                         false, '"');
    EXPECT_EQ(lines, (std::vector<std::string>{"GenNumber, GenID, ", "  GenMW"}));
    auto one = WriteFieldListVariables(TGen::Class(), list, ",", -1, 2, nullptr, false, nullptr,
                                       false, '"');
    EXPECT_EQ(one, (std::vector<std::string>{"GenNumber,GenID,GenMW"}));
}

TEST_F(FieldListTextTest, DataLineValues) {
    TGen g(5, "");
    g.mw = 1.5;
    EXPECT_EQ(writeFieldListSingleField(g, 2, 0, -1, -1, 0, 0, ",", false, false), "\"\"");
    EXPECT_EQ(writeFieldListSingleField(g, 2, 0, -1, -1, 0, 0, ",", false, true), "");
    EXPECT_EQ(writeFieldListSingleField(g, 3, 0, 8, -2, 0, 0, ",", false, false), "1.5");
    g.mw = 2;
    EXPECT_EQ(writeFieldListSingleField(g, 3, 0, 8, -2, 0, 0, ",", false, false), "2");
    g.id = "a,b";
    EXPECT_EQ(writeFieldListSingleField(g, 2, 0, -1, -1, 0, 0, ",", true, true), "\"a,b\"");
}

TEST_F(FieldListTextTest, ChangeOutputWritesOnlyChangedObjects) {
    ChangeModel model;
    TGen* g = model.addGen(5, "1");
    TBCGen twin;
    g->twin = &twin;
    g->mw = 10;
    twin.UpdateCustom(*g, &model);
    model.view = TOutputType::otChange;
    TSGFieldList list, keys;
    list.addfield(1, 0);
    list.addfield(3, 0);
    TGen::Class().BuildAllKeysList(keys);
    EXPECT_EQ(writeFieldList(*g, list, ",", 0, 0, nullptr, false, true, &keys), "");
    g->number = 6;  // a change in a primary key alone does not count
    EXPECT_EQ(writeFieldList(*g, list, ",", 0, 0, nullptr, false, true, &keys), "");
    g->mw = 11;
    EXPECT_NE(writeFieldList(*g, list, ",", 0, 0, nullptr, false, true, &keys), "");
    model.view = TOutputType::otPresent;
}

TEST_F(FieldListTextTest, CompleteObjectDescription) {
    TGen g;
    std::string msg =
        SetCompleteObjectDescriptionFromStrings(g, "GenID, GenMW, Nothing", "x, 4.5, 1", ',');
    EXPECT_EQ(g.id, "x");
    EXPECT_DOUBLE_EQ(g.mw, 4.5);
    EXPECT_EQ(msg, "The following unknown variable names were found: Nothing");
    TSGFieldList list;
    std::vector<std::string> values;
    GetCompleteObjectDescriptionFromStrings(TGen::Class(), list, values, "GenID,Bad,GenMW", "a,b",
                                            ',');
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(values, std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace kx::test
