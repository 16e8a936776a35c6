#include <gtest/gtest.h>

#include "CaseTestSupport.hpp"
#include "case/element/DynamicsHooks.hpp"
#include "core/captions/FieldList.hpp"

namespace kx {
namespace {

// An element class with a result-input class of two save fields; field 900
// is the value of save field 800, 901 a dynamic state field of save 801.
class TResultElement : public TPSElement {
    KX_VM_CLASS(TResultElement)
  public:
    TTSGenericObject* model = nullptr;
    TTSGenericObject* GetTSGenericObjectByFieldState(uint16_t field) const override {
        return field == 901 ? model : nullptr;
    }
};
KX_VM_CLASS_DEFINE(TResultElement, TPSElement)

class TStateModel : public TTSGenericObject {
  public:
    TStateModel() : TTSGenericObject("GENROU") {}
    std::string TxClassGetExternalStateName(int32_t index) const override {
        return index == 2 ? "Speed" : std::string();
    }
};

const TTSResultInputClass& resultClass() {
    static TTSResultInputClass rc = [] {
        TTSResultInputClass c("TTSTestResultInputObject");
        c.addSaveField(800);
        c.addSaveField(801);
        c.addValueField(900, 800);
        c.addValueField(901, 801, kTSDynamicState, 3);
        c.DefaultPlotField = 900;
        return c;
    }();
    return rc;
}

struct ResultSetup {
    ResultSetup() {
        test::ensureCaseRegistered();
        SetTransientResultInputClass(TResultElement::Class(), &resultClass());
    }
};

TEST(DynamicsHooks, ClassAnswers) {
    ResultSetup s;
    const ClassInfo& c = TResultElement::Class();
    int kind = 7;
    EXPECT_TRUE(TSRI_HasSaveField(c, 801));
    EXPECT_FALSE(TSRI_HasSaveField(c, 900));
    EXPECT_TRUE(TSRI_HasValueField(c, 900));
    EXPECT_FALSE(TSRI_ValueFieldIsDynamic(c, 900, kind));
    EXPECT_TRUE(TSRI_ValueFieldIsDynamic(c, 901, kind));
    EXPECT_EQ(kind, kTSDynamicState);
    EXPECT_EQ(TSRI_DefaultPlotField(c), 900);
    EXPECT_EQ(TSRI_EnterAuthorityLevel(c, 800), 1000);
    EXPECT_EQ(TSRI_EnterAuthorityLevel(c, 900), -1);
    TSGFieldList l;
    TSRI_SGFieldValueFieldsList(c, l, TTSResultInputFieldTypes::tsriftAllEnumerateStates);
    ASSERT_EQ(l.Count(), 4);  // 900, then 901 at locations 1 to 3
    EXPECT_EQ(l.item(3)->busloc, 3);

    // A class without a result-input class answers neutrally.
    const ClassInfo& plain = TPSElement::Class();
    EXPECT_FALSE(TSRI_HasSaveField(plain, 800));
    EXPECT_FALSE(TSRI_ValueFieldIsDynamic(plain, 901, kind));
    EXPECT_EQ(kind, 0);
    TSGFieldList none;
    TSRI_SGFieldSaveFieldsList(plain, none, TTSResultInputFieldTypes::tsriftAll);
    EXPECT_EQ(none.Count(), 0);
    TPSElement e;
    EXPECT_FALSE(e.TSRI_PutBoolean(800, true));
    EXPECT_EQ(e.GetTransientResultInput(), nullptr);
}

TEST(DynamicsHooks, SelectionsCreateTheInputObject) {
    ResultSetup s;
    TResultElement e;
    EXPECT_TRUE(e.TSRI_PutBoolean(800, false));
    EXPECT_EQ(e.GetTransientResultInput(), nullptr);  // false creates nothing
    EXPECT_FALSE(e.TSRI_PutBoolean(900, true));       // a value field is not stored
    EXPECT_EQ(e.GetTransientResultInput(), nullptr);
    EXPECT_TRUE(e.TSRI_PutBoolean(801, true));
    ASSERT_NE(e.GetTransientResultInput(), nullptr);
    EXPECT_TRUE(e.TSRI_SGGetBoolean(801));
    EXPECT_TRUE(e.TSRI_SGGetBoolean(901));  // through its save field
    EXPECT_FALSE(e.TSRI_SGGetBoolean(900));
    EXPECT_TRUE(e.TSRI_HasSomeDataSaved());
    e.TSRI_PutBoolean(801, false);
    EXPECT_FALSE(e.TSRI_HasSomeDataSaved());
    e.SetTransientResultInput(nullptr);
    EXPECT_EQ(e.GetTransientResultInput(), nullptr);
    e.TransientResultInputSetFullSave();
    EXPECT_TRUE(e.TSRI_SGGetBoolean(800) && e.TSRI_SGGetBoolean(801));

    // Through the field protocol: YES/NO texts, level 1000, toggling.
    TResultElement f;
    EXPECT_EQ(f.SGGetField(800, 0, 0, 0), "NO ");
    EXPECT_EQ(f.EnterAuthorityLevel(800, 0), 1000);
    EXPECT_TRUE(f.PutData(800, 0, "YES"));
    EXPECT_EQ(f.SGGetField(800, 0, 0, 0), "YES");
    f.ToggleToNext(800, 0);
    EXPECT_EQ(f.SGGetField(800, 0, 0, 0), "NO ");
}

TEST(DynamicsHooks, ColumnHeadersOfDynamicFields) {
    ResultSetup s;
    TResultElement e;
    TStateModel model;
    const ClassInfo& c = TResultElement::Class();
    EXPECT_EQ(e.sgGetColHeaderUsingTSObject(901, 2), c.SGGetColHeader(901, 2));  // no model
    e.model = &model;
    EXPECT_EQ(e.sgGetColHeaderUsingTSObject(901, 2), c.SGGetColHeader(901, 0) + "\\Speed");
    EXPECT_EQ(e.sgGetColHeaderUsingTSObject(901, 1), c.SGGetColHeader(901, 1));  // no name
    EXPECT_EQ(e.sgGetColHeaderUsingTSObject(900, 2), c.SGGetColHeader(900, 2));
}

TEST(DynamicsHooks, BusFindsItsLoadModels) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "", 13.8f);
    b->TSLoadRelayModelList.AddTSModel(std::make_unique<TTSGenericObject>("LDS3"), false);
    b->TSLoadCharacteristicModelList.AddTSModel(std::make_unique<TTSGenericObject>("CMPLDW"),
                                                false);
    ASSERT_NE(b->FindTSModel("LDS3"), nullptr);
    EXPECT_EQ(b->FindTSModel("LDS3")->ModelTypeObject(), "LDS3");
    EXPECT_NE(b->FindTSModel("CMPLDW"), nullptr);
    EXPECT_EQ(b->FindTSModel("GENROU"), nullptr);
}

}  // namespace
}  // namespace kx
