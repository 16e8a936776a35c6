#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CaseTestSupport.hpp"
#include "case/topology/Island.hpp"

namespace kx {
namespace {

TEST(Bus, CreationDefaults) {
    test::SmallCase c;
    auto b = TBus::Create(&c.ps, " ", 17, 3, 4, 5, 1.02, 0.0, 13.8f, 0.01f, 0.2f);
    EXPECT_EQ(b->fname, "17");
    EXPECT_EQ(b->fLongName, "17 13.8");
    EXPECT_EQ(b->fe, 1.02);
    EXPECT_EQ(b->ff, 0.0);
    EXPECT_EQ(b->fMyCat, kBusCatLoad);
    EXPECT_EQ(b->fstatus, 1);
    EXPECT_EQ(b->fBreakerGroupNum, -1);
    EXPECT_EQ(b->fMonEle, 1);
    EXPECT_EQ(b->fDevOwner, 1);
    EXPECT_EQ(b->flatitude, 100.0);
    EXPECT_EQ(b->flongitude, 200.0);
    EXPECT_EQ(b->fpNode, b.get());
    EXPECT_TRUE(b->IsViableRemoteRegulator());
    EXPECT_EQ(b->fareanum, 3);
    EXPECT_EQ(b->fBalancingAuthorityNum, 4);
    EXPECT_EQ(b->fzonenum, 5);
    EXPECT_EQ(b->PROTECTED_DerivedStatus, 255);

    auto a = TBus::Create(&c.ps, " A ", 1, 1, 1, 1, 1.0, 90.0, 138.0f, 0, 0);
    EXPECT_EQ(a->fname, " A ");
    EXPECT_EQ(a->fLongName, " A  138");
    EXPECT_DOUBLE_EQ(a->ff, 1.0);
    EXPECT_NEAR(a->fe, 0.0, 1e-15);
}

TEST(Bus, WhoAmIForms) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(42, "A", 13.8f);
    struct Row {
        TIDType id;
        int option;
        const char* text;
    };
    for (Row r :
         {Row{TIDType::idName, 0, "A"}, Row{TIDType::idNum, 6, "    42"},
          Row{TIDType::idNum, 0, "42"}, Row{TIDType::idNameNum, 0, "A (42)"},
          Row{TIDType::idNumName, 3, " 42 (A)"}, Row{TIDType::idNameKV, 0, "A_ 13.8"},
          Row{TIDType::idNumKV, 0, "42_ 13.8"}, Row{TIDType::idNameNumKV, 0, "A_ 13.8 (42)"},
          Row{TIDType::idNumNameKV, 0, "42 (A_ 13.8)"}, Row{TIDType::idLabel, 0, "42"}}) {
        EXPECT_EQ(b->whoAmI(r.id, r.option), r.text) << static_cast<int>(r.id);
    }
    TBus* big = c.ps.AddBus(7, "B", 138.0f);
    EXPECT_EQ(big->whoAmI(TIDType::idNameKV, 0), "B_138.0");
    EXPECT_LT(big->whoAmINumericCompareBus(*b), 0);
    EXPECT_GT(b->whoAmINumericCompareBus(*big), 0);
    EXPECT_EQ(b->whoAmINumericCompareBus(*b), 0);
}

TEST(Bus, NameNumAndAuxId) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(7, "AB", 13.8f);
    EXPECT_EQ(b->NameNum(false, false, false), "AB       (    7)");
    EXPECT_EQ(b->NameNum(false, true, false), "7     (AB)");
    EXPECT_EQ(b->NameNum(false, false, true), "AB       KV=13.8 (    7)");
    TBus* w = c.ps.AddBus(123456, "AB", 1.0f);
    EXPECT_EQ(w->NameNum(false, false, false), "AB       (123456)");
    c.ps.SetAreaName(1, "East");
    EXPECT_EQ(b->NameNum(true, true, false), "7     (AB) in area East");
    EXPECT_EQ(b->GetName(true), "AB KV=13.8");
    EXPECT_EQ(b->GetBusAUXStringID(0, "\"", true), "     7");  // highest is 123456
    test::SmallCase c2;
    TBus* b2 = c2.ps.AddBus(7, "AB", 13.8f);
    c2.ps.AddBus(99999, "Z", 1.0f);
    EXPECT_EQ(b2->GetBusAUXStringID(0, "\"", true), "    7");
    EXPECT_EQ(b2->GetBusAUXStringID(0, "\"", false), "7");
}

TEST(Bus, DecodeWhoAmI) {
    test::SmallCase c;
    TBus* b12 = c.ps.AddBus(12, "North", 1.0f);
    TBus* b5 = c.ps.AddBus(5, "12x", 1.0f);
    TVmObject* second = b12;
    struct Row {
        std::string text;
        TIDType id;
        TBus* expect;
        TIDType after;
    };
    for (Row r : {Row{"North (12)", TIDType::idNameNum, b12, TIDType::idNameNum},
                  Row{"12 (North)", TIDType::idNumName, b12, TIDType::idNumName},
                  Row{"12", TIDType::idName, b12, TIDType::idNum},
                  Row{"12x", TIDType::idNum, b5, TIDType::idName},
                  Row{"north", TIDType::idName, b12, TIDType::idName},
                  Row{"nothing", TIDType::idNum, nullptr, TIDType::idNum}}) {
        SCOPED_TRACE(r.text);
        std::string t = r.text;
        TIDType id = r.id;
        EXPECT_EQ(TBus::DecodeWhoAmI(t, id, 0, &c.ps, second), r.expect);
        EXPECT_EQ(id, r.after);
        EXPECT_EQ(second, nullptr);
    }
    std::string t = "north";
    TIDType id = TIDType::idName;
    EXPECT_EQ(TBus::DecodeWhoAmI(t, id, 0, nullptr, second), nullptr);
    EXPECT_EQ(t, "NORTH");
}

TEST(Bus, CategoryTexts) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    EXPECT_EQ(b->GetCat(), "PQ");
    TGen g(b, "1");
    b->AddGen(&g);
    EXPECT_EQ(b->GetCat(), "PV");
    g.setoffAVR = true;
    EXPECT_EQ(b->GetCatQ(), "Q (Gens at Var Limit)");
    b->SetToSlack();
    EXPECT_EQ(b->GetCat(), "Slack");
    EXPECT_EQ(b->GetCatQ(), "Slack");
    b->DeadenBus();
    EXPECT_EQ(b->GetCat(), "Dead");
}

TEST(Bus, VoltageAndFlags) {
    test::SmallCase c;
    TBus* b = c.ps.AddBus(1, "A", 1.0f);
    b->SetVoltP(1.0, std::numbers::pi / 2);
    EXPECT_NEAR(b->fe, 0.0, 1e-15);
    b->fe = 0;
    b->ff = 0;
    b->ToPolar();
    EXPECT_EQ(b->fangle, 0.0);
    b->SetVoltBindingFromString("low");
    EXPECT_EQ(b->VoltBinding(), 2);
    b->SetVoltBindingFromString("x");
    EXPECT_EQ(b->VoltBinding(), 2);
    EXPECT_EQ(TBus::VoltBindingString(2), "Low Lim");
    b->fstatus = 0;
    EXPECT_EQ(b->VoltBinding(), 0);
    b->IsViableRemoteRegulatorSet(false);
    EXPECT_FALSE(b->IsViableRemoteRegulator());
    b->SetToSlack();
    EXPECT_TRUE(b->IsViableRemoteRegulator());
    b->fvolt = 0;
    b->BusVoltagePhasorUpdatedOnReadAuxSet(true);
    EXPECT_FALSE(b->BusVoltagePhasorUpdatedOnReadAux());
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(Bus, AssignCopiesDevicesButNoConnectionsOrGenerators) {
    test::SmallCase c;
    TBus* src = c.ps.AddBus(5, "Src", 115.0f, 1.01, 3.0);
    c.ps.AddBus(6, "Far", 115.0f);
    c.line(5, 6);
    TGen g(src, "1");
    src->AddGen(&g);
    src->BLAdd(makeVm<TBusLoad>(src, "2", 1, 0.5f, 0.1f), false);
    src->BLAdd(makeVm<TBusLoad>(src, "1", 0, 0.25f, 0.0f), false);
    src->SSAdd(makeVm<TSwitchedSHunt>(src, "S"));
    src->VoltHighLimSpecified = {1.1f};
    src->fBusEMSID = "not copied";
    test::SmallCase d;
    auto copy = TBus::Create(&d.ps, "x", 1, 1, 1, 1, 1.0, 0.0, 1.0f, 0, 0);
    copy->Assign(*src);
    EXPECT_EQ(copy->fnum, 5);
    EXPECT_EQ(copy->fname, "Src");
    EXPECT_EQ(copy->fangle, src->fangle);
    EXPECT_EQ(copy->conhd, nullptr);
    EXPECT_TRUE(copy->gens.empty());
    ASSERT_EQ(copy->BLCount(false), 2);
    EXPECT_EQ(copy->Loads()[0]->fID, "2");
    EXPECT_EQ(copy->Loads()[1]->fID, "1");
    EXPECT_NE(copy->Loads()[0].get(), src->Loads()[0].get());
    EXPECT_EQ(copy->Loads()[0]->pBus, copy.get());
    EXPECT_EQ(copy->Loads()[1]->fstatus, 0);
    EXPECT_EQ(copy->SSCount(), 1);
    EXPECT_EQ(copy->VoltHighLimSpecified, src->VoltHighLimSpecified);
    EXPECT_EQ(copy->fBusEMSID, "");
    EXPECT_EQ(src->FindInNewPS(c.ps), src);
    EXPECT_EQ(src->FindInNewPS(d.ps), nullptr);
    TIsland notABus(&c.ps, 1, true, nullptr, 0);
    copy->Assign(notABus);  // nothing happens
    EXPECT_EQ(copy->fnum, 5);
}

}  // namespace
}  // namespace kx
