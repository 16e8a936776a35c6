// Data-source answers, XML form, unique labels, the dependency walk,
// geographic lines, expression variables, general data lists, histories and
// display units.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "platform/Exception.hpp"
#include "objects/monitor/AlarmInhibits.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/model/ObjectExtras.hpp"

namespace kx::test {
namespace {

class TLinked : public TVmObject {
    KX_VM_CLASS(TLinked)
  public:
    std::vector<TVmObject*> deps;
    void GetDependencies(std::vector<TVmObject*>& list, TVmGenericDataModel*) const override {
        list.insert(list.end(), deps.begin(), deps.end());
    }
};
KX_VM_CLASS_DEFINE(TLinked, TVmObject)

TEST(ExtrasTest, DataSourceAnswersAndXml) {
    ensureRegistered();
    TGen g;
    EXPECT_TRUE(sgShowInRealTimeMode(g, 0, 0));
    EXPECT_TRUE(sgShowInRealTimeMode(g, 1436, 0));
    EXPECT_FALSE(sgShowInRealTimeMode(g, 505, 0));
    std::vector<std::string> lines;
    writeAsXML(g, lines, "", " ", false, "1.0", "UTF-8");
    EXPECT_EQ(lines, (std::vector<std::string>{"<Gen>", "</Gen>"}));
    lines.clear();
    writeAsXML(g, lines, "21", "", true, "1.0", "UTF-8");
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines[1], "<VERSION>21</VERSION>");
}

TEST(ExtrasTest, UniqueLabels) {
    ensureRegistered();
    TestModel model;
    TGen* g = model.addGen(5, "1 A");
    std::string first = assignUniqueLabel(*g);
    EXPECT_EQ(first, g->whoAmINoSpaces(TIDType::idNameKV, true));
    EXPECT_EQ(first.find(' '), std::string::npos);
    std::string quoted;
    for (char ch : first)
        quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    EXPECT_EQ(assignUniqueLabel(*g), "GEN '" + quoted + "'");
    TGen alone;
    EXPECT_EQ(assignUniqueLabel(alone), "");
}

TEST(ExtrasTest, DependencyWalkVisitsEachObjectOnce) {
    ensureRegistered();
    TLinked a, b, c;
    a.deps = {&b};
    b.deps = {&a, &c};
    std::deque<TVmObjectDependenciesRecord> queue{{&a, nullptr}, {&b, nullptr}, {&a, nullptr}};
    TListByClass lists;
    std::vector<std::pair<TVmObject*, TVmObject*>> seen;
    WalkObjectDependencies(
        queue, lists,
        [&](TVmObject* o, TVmObject* dep, TListByClass& l) {
            seen.push_back({o, dep});
            l.listFor(&o->classInfo()).push_back(o);
        },
        nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].second, nullptr);
    EXPECT_EQ(seen[1].second, nullptr);
    EXPECT_EQ(seen[2], (std::pair<TVmObject*, TVmObject*>{&c, &b}));
    EXPECT_EQ(lists.listFor(&TLinked::Class()).size(), 3u);
}

TEST(ExtrasTest, GeographicLinesAndRings) {
    ensureRegistered();
    TVmGeoDataLine line;
    line.AddPoint(1, 2);
    line.AddPoint(3, 4);
    auto copy = TVmGeoDataLine::CreateCopy(line);
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Latitude(2), 3);
    EXPECT_EQ(copy->Longitude(0), 0);
    EXPECT_EQ(copy->Latitude(3), 0);
    TMemoryStream bad(std::vector<uint8_t>{0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_THROW(TVmGeoDataLine::LoadGeoDataLine(bad, 1), EReadError);

    TVmGeoRing ring(nullptr);
    for (auto [lat, lon] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}})
        ring.AddGeoPoint(lat, lon);
    EXPECT_TRUE(ring.PointInRing(0.5, 0.5));
    EXPECT_FALSE(ring.PointInRing(1.5, 0.5));
    EXPECT_TRUE(ring.PointInRing(0.0, 0.5));
    EXPECT_FALSE(ring.PointInRing(1.0, 0.5));
    TMemoryStream s;
    TVmGeoRing two(nullptr);
    two.AddGeoPoint(1, 2);
    two.AddGeoPoint(3, 4);
    two.Store(s, 1);
    EXPECT_EQ(s.Size(), 38);

    // Spatial data offers none of the root fields.
    int32_t maxLoc = 5;
    EXPECT_NE(TVmObject::Class().SGGetFieldAvail(505, 0), "");
    EXPECT_EQ(TVmSpatialData::Class().SGGetFieldAvail(505, 0, maxLoc), "");
    EXPECT_EQ(maxLoc, 0);
    EXPECT_EQ(TVmSpatialData::Class().SGGetColHeader(505, 0), "");
    EXPECT_EQ(TVmSpatialData::Class().sgGetFieldDescription(505, 0), "");
}

// Bound variables read 7.5, or fail when their expression says so.
class BoundReader : public IExpressionVariableReader {
  public:
    bool GetModelFieldValue(const TVariableObject&, double& value, std::string& text,
                            TSGFieldTypeType& type) const override {
        value = 7.5;
        text = "7.5";
        type = TSGFieldTypeType::SGFieldTypeSingle;
        return valid;
    }
    bool valid = true;
};

TEST(ExtrasTest, ExpressionVariablesOfAnObject) {
    ensureRegistered();
    TVmDataModel model;
    TGen gen(4, "G1", &model);
    gen.mw = 2.5;
    TVariable number(1, 0, false, false), id(2, 0, false, false), mw(3, 0, false, true);
    TVariableObject bound(nullptr, "E", 3, 0, false, false);
    std::array<TVariable*, 8> vars{&number, &id, nullptr, nullptr, &bound, &mw, nullptr, nullptr};
    TVmDVector values(0, true);
    values.Put(4, -1.0);
    std::vector<std::string> texts;
    BoundReader reader;

    ASSERT_TRUE(GetExpressionVariables(gen, &reader, vars, values, texts));
    EXPECT_EQ(values.Get(1), 4.0);
    EXPECT_EQ(texts.at(1), "G1");
    EXPECT_EQ(values.Get(4), -1.0);  // no variable: untouched
    EXPECT_EQ(values.Get(5), 7.5);
    EXPECT_EQ(values.Get(6), 2.5);
    EXPECT_EQ(number.FieldTypeType, TSGFieldTypeType::SGFieldTypeInteger);

    // In the reference state the marked variable reads the stored value;
    // a stored text that is no number is invalid unless blanks count as 0.
    model.CTGReferenceValueDictionary = std::make_unique<TVariableObjectKeyValueDictionary>();
    model.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = true;
    model.CTGReferenceValueDictionary->AddOne(&gen, 3, 0, 9.0, "9");
    ASSERT_TRUE(GetExpressionVariables(gen, &reader, vars, values, texts));
    EXPECT_EQ(values.Get(6), 9.0);
    model.CTGReferenceValueDictionary->ResetDictionary();
    model.CTGReferenceValueDictionary->AddOne(&gen, 3, 0, 0.0, "");
    EXPECT_FALSE(GetExpressionVariables(gen, &reader, vars, values, texts));
    mw.BlankIsZero = true;
    EXPECT_TRUE(GetExpressionVariables(gen, &reader, vars, values, texts));
    reader.valid = false;
    EXPECT_FALSE(GetExpressionVariables(gen, &reader, vars, values, texts));
    EXPECT_EQ(values.Get(1), 4.0);  // the others are still read
}

TEST(ExtrasTest, VariablesListsAndHistories) {
    ensureRegistered();
    TVariableObjectKeyValueDictionary dict;
    TGen g;
    dict.AddOne(&g, 3, 0, 1.0, "a");
    dict.AddOne(&g, 3, 0, 2.0, "b");
    double v = 0;
    std::string t;
    EXPECT_TRUE(dict.FindValue(&g, 3, 0, v, t));
    EXPECT_EQ(v, 1.0);
    EXPECT_FALSE(dict.FindValue(&g, 3, 1, v, t));
    TVariableObject none(nullptr, " ", 1, 0, false, false);
    none.setEvaluateEveryTimeStep(TTSRASEvaluationType::tsrasetdxdt);
    EXPECT_EQ(none.EvaluateEveryTimeStep(), TTSRASEvaluationType::tsrasetdxdt);
    EXPECT_EQ(none.StringDescription(), "ERROR: in Object");

    TVmGeneralDataList list;
    TGen a, b;
    list.addRecord(&a);
    int loc = -1;
    EXPECT_NE(list.findDataObject(&a, loc), nullptr);
    EXPECT_EQ(loc, 0);
    EXPECT_EQ(list.findDataObject(&b, loc), nullptr);
    EXPECT_EQ(loc, &b < &a ? 0 : 1);

    THistory h;
    h.add(5, 1, 1.5f);
    h.add(2, 2, 2.5f);
    bool found = true;
    h.RetrieveValueAtIndex(5, 2, found);
    EXPECT_FALSE(found);
    EXPECT_FLOAT_EQ(h.RetrieveValueAtIndex(2, 2, found), 2.5f);
    EXPECT_TRUE(found);
    EXPECT_EQ(h.RetrieveAllValues(9), nullptr);
}

TEST(ExtrasTest, DisplayUnits) {
    setUnitsForDisplay(1);
    EXPECT_EQ(DisplayUnitsMW(), "kW");
    EXPECT_EQ(DisplayPowerUnitFactor(), 1000.0);
    EXPECT_EQ(ReplaceUnitPlaceholders("Disable Gen sss Check? pppp PPP"),
              "Disable Gen kVA Check? kWp PPP");
    setUnitsForDisplay(0);
    EXPECT_EQ(ReplaceUnitPlaceholders("Enforce Gen ppp"), "Enforce Gen MW");
}

}  // namespace
}  // namespace kx::test
