#include <gtest/gtest.h>

#include <cmath>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "case/topology/Island.hpp"
#include "core/text/NumberFormat.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx {
namespace {

struct Read {
    bool valid = false;
    double value = 0;
    std::string text;
};

Read read(const TBus& b, uint16_t f, int32_t loc, int32_t digits = 0, int32_t decimals = 2) {
    Read r;
    r.value = b.SGGetValue(f, loc, TOutputType::otPresent, r.valid);
    r.text = b.SGGetField(f, loc, digits, decimals);
    return r;
}

class BusFieldValues : public ::testing::Test {
  protected:
    test::SmallCase c;
    TBus* a = c.ps.AddBus(7, "Alpha ", 138.0f, 1.02, -12.0);
    TBus* b = c.ps.AddBus(8, "Beta", 13.8f);
    TBus* d = c.ps.AddBus(9, "Delta", 69.0f);
};

TEST_F(BusFieldValues, TextsAndValidityOfSingleFields) {
    a->fareanum = 3;
    c.ps.SetAreaName(3, "East");
    a->fLossSensP = 1.0f;
    struct Row {
        uint16_t field;
        int32_t loc;
        bool valid;
        std::string text;
    };
    const std::vector<Row> rows = {
        {1, 0, true, "     7"},
        {1, 1, true, ""},  // no load throw-over bus
        {1, 2, false, ""},
        {6, 1, false, ""},
        {246, 0, false, "Infinite"},  // loss sensitivity exactly 1
        {29, 0, false, "Not Valid"},
        {30, 0, false, "Not Valid"},
        {4793, 0, false, "NO"},
        {651, 0, false, "NO "},
        {390, 2, false, ""},
        {391, 0, false, ""},
        {33, 0, true, "3"},
        {34, 0, false, "East"},
        {36, 0, true, "1"},
        {1118, 0, false, "Connected"},
        {399, 0, false, "Study"},
        {3037, 0, false, "BusbarSection"},
        {3940, 0, false, "Full AC"},
        {4633, 0, false, "Alpha  138KV"},
        {980, 0, false, "Alpha_138.0"},
        {5, 0, true, "138.00"},
        {361, 12, false, "Not done yet"},
        {568, 1, false, "Real Power "},
        {568, 0, false, "Reactive Power "},  // a PQ bus
        {12, 0, false, ""},                  // no loads
        {14, 0, false, ""},                  // no generators
        {16, 1, true, "0.00"},
        {2007, 1, true, "1"},
        {2007, 0, true, "1"},
        {2007, 2, false, ""},
        {2220, 0, false, ""},
        {1178, 0, true, FormatReal(a->getFrequency(), 0, 2)},
    };
    for (const Row& r : rows) {
        Read got = read(*a, r.field, r.loc);
        EXPECT_EQ(got.valid, r.valid) << r.field << "/" << r.loc;
        EXPECT_EQ(got.text, r.text) << r.field << "/" << r.loc;
    }
    EXPECT_NEAR(read(*a, 6, 0).value, -12.0, 1e-9);
    EXPECT_NEAR(read(*a, 7, 0).value, -12.0 * std::acos(-1.0) / 180.0, 1e-12);
    EXPECT_NEAR(read(*a, 4, 0).value, 1.02 * 138.0, 1e-4);
    EXPECT_EQ(a->SGGetField(5, 0, 0, 3), "138.000");
    EXPECT_EQ(TBus::NomKVStringMinROD(0.48, 0), "0.4800");
    EXPECT_EQ(TBus::NomKVStringMinROD(1000, 0), "1000");

    a->fLoadThrowOverBus = 9;
    EXPECT_EQ(read(*a, 1, 1).text, "9");
    EXPECT_EQ(read(*a, 980, 1).text, "Delta_69.00");
}

TEST_F(BusFieldValues, MarginalCostsAndTheReactiveEquationType) {
    a->setHasValidMWMarginalCost(true);
    a->fMWMarginalCost = 25.5;
    EXPECT_EQ(read(*a, 29, 0).text, "25.50");
    a->setHasValidMvarMarginalCost(true);
    a->fMVARMarginalCost = 1.25;
    EXPECT_EQ(read(*a, 30, 0).text, "1.25");  // a PQ bus shows the number
    TGen g(a, "1");
    a->AddGen(&g);
    ASSERT_NE(a->ReactiveEquationType(), 1);
    EXPECT_EQ(read(*a, 30, 0).text, TBus::ReactiveEquationTypeString(a->ReactiveEquationType()));
    EXPECT_TRUE(read(*a, 30, 0).valid);
    EXPECT_EQ(read(*a, 568, 0).text.rfind("Voltage Magnitude ", 0), 0u);
    a->RemoveGen("1");
}

TEST_F(BusFieldValues, DeviceSumsScaleByTheMVABase) {
    a->BLAdd(makeVm<TBusLoad>(a, "1", 1, 0.5f, 0.2f), false);
    a->fg = 0.01f;
    a->fbcap = 0.3f;
    TGen g(a, "1");
    g.MWRef = 1.5;
    g.mvr = 0.25f;
    g.MaxMW = 2.0f;
    g.MinMW = 0.5f;
    a->AddGen(&g);
    const double base = 100.0 * DisplayPowerUnitFactor();
    EXPECT_NEAR(read(*a, 12, 0).value, 50.0 * base / 100.0, 1e-4);
    EXPECT_NEAR(read(*a, 415, 0).value, std::hypot(0.5, 0.2) * base, 1e-3);
    EXPECT_NEAR(read(*a, 14, 0).value, 1.5 * base, 1e-9);
    EXPECT_NEAR(read(*a, 95, 1).value, 2.0 * base, 1e-4);
    EXPECT_NEAR(read(*a, 17, 1).value, 0.3 * base, 1e-4);
    // The actual shunt follows the square of the voltage.
    EXPECT_NEAR(read(*a, 17, 0).value, 0.3 * 1.02 * 1.02 * base, 1e-3);
    // Generation 1.5 - load 0.5 - shunt MW at the voltage.
    EXPECT_NEAR(read(*a, 1769, 0).value, (1.5 - 0.5 - 0.01 * 1.02 * 1.02) * base, 1e-3);
    // Range 0.5..2 and output 1.5: two thirds of the way.
    EXPECT_NEAR(read(*a, 4855, 0).value, 100.0 * 1.0 / 1.5, 1e-6);
    EXPECT_NEAR(read(*a, 1177, 0).value, std::cos(std::atan2(0.2, 0.5)), 1e-6);
    EXPECT_EQ(read(*a, 1177, 2).valid, false);
    a->RemoveGen("1");
}

TEST_F(BusFieldValues, IslandsNeighboursAndLists) {
    c.line(7, 8);
    c.line(7, 9)->fstatus = 0;
    c.ps.BuildIslands();
    EXPECT_EQ(read(*a, 1980, 0).text, "8");
    EXPECT_EQ(read(*a, 1980, 1).text, "8,9");
    EXPECT_EQ(read(*a, 761, 1, 3).text, "  2");
    EXPECT_EQ(read(*a, 1447, 0).text, "2");
    ASSERT_NE(a->pIsland, nullptr);
    a->pIsland->fIslandGUINumber = 3;
    EXPECT_EQ(read(*a, 435, 0, 8).text, " 3");
    a->pIsland->fIslandGUINumber = 123;
    EXPECT_EQ(read(*a, 435, 0).text, "123");
    EXPECT_EQ(read(*a, 207, 0).text, a->pIsland->SolvedText());
    EXPECT_EQ(read(*d, 207, 0).text, d->pIsland ? d->pIsland->SolvedText() : "NO ");

    a->VoltLowLimSpecified = {0.9f, -1.0f};
    EXPECT_NEAR(read(*a, 390, 1).value, 0.9, 1e-6);
    EXPECT_FALSE(read(*a, 390, 2).valid);

    std::vector<double> values{5, 6};
    EXPECT_TRUE(a->sgGetValueVector(1288, 0, &values, 0));
    EXPECT_EQ(values, std::vector<double>{138.0});
    EXPECT_FALSE(a->sgGetValueVector(3, 0, &values, 0));
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(a->sgGetValueVector(1288, 0, nullptr, 0));
}

TEST_F(BusFieldValues, CoordinatesAndTheirDegreeTexts) {
    EXPECT_FALSE(read(*a, 1526, 0).valid);  // 100 means no latitude
    EXPECT_EQ(read(*a, 1528, 0).text, "");
    a->flatitude = -33.5125;
    a->flongitude = 151.25;
    EXPECT_NEAR(read(*a, 1526, 2).value, -33.5125, 1e-12);
    EXPECT_EQ(read(*a, 1528, 0, 0, 1).text, " 33:30:45.0 S");
    EXPECT_EQ(read(*a, 1529, 0, 0, 1).text, "151:15:00.0 E");
    EXPECT_EQ(read(*a, 1546, 0).text, "56H");
    a->flatitude = -5.25;
    EXPECT_EQ(read(*a, 1528, 0, 0, 1).text, "05:15:00.0 S");
    a->flatitude = 84.0;
    a->flongitude = 180.0;
    EXPECT_EQ(read(*a, 1546, 0).text, "60X");
    EXPECT_FALSE(read(*a, 1526, 1).valid);  // no substation
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST_F(BusFieldValues, RegulationGroupFields) {
    // Generators at 8 and 9 regulate bus 7.
    TGen g8(b, "1"), g9(d, "1");
    g8.PRIVATE_voltset = 1.04f;
    g9.PRIVATE_voltset = 1.04f;
    g8.mvr = 0.3f;
    g9.mvr = 0.1f;
    g8.PRIVATE_maxvar = 0.5f;
    g8.PRIVATE_minvar = -0.2f;
    g9.PRIVATE_maxvar = 0.25f;
    g9.PRIVATE_minvar = -0.1f;
    b->AddGen(&g8);
    d->AddGen(&g9);
    EXPECT_FALSE(read(*a, 19, 0).valid);
    EXPECT_EQ(read(*a, 21, 0).text, "");
    EXPECT_FALSE(a->LimitViol(24, 0));
    a->GenRegGroupAdd(b);
    a->GenRegGroupAdd(d);
    a->RegHead = a;
    b->RegHead = a;
    b->fRegSlave = true;
    const double base = 100.0 * DisplayPowerUnitFactor();
    EXPECT_NEAR(read(*a, 19, 0).value, 1.04, 1e-6);
    EXPECT_NEAR(read(*a, 20, 0).value, 1.04 - 1.02, 1e-6);
    EXPECT_EQ(read(*a, 21, 0).text, "Yes");
    EXPECT_NEAR(read(*a, 22, 0).value, 0.4 * base, 1e-4);
    EXPECT_NEAR(read(*a, 24, 0).value, 0.75 * base, 1e-4);
    EXPECT_NEAR(read(*a, 23, 0).value, -0.3 * base, 1e-4);
    EXPECT_FALSE(a->LimitViol(24, 0));
    EXPECT_EQ(read(*a, 985, 0).text, "Self");
    EXPECT_EQ(read(*b, 985, 0, 4).text, "   7");
    EXPECT_EQ(read(*b, 986, 0).text, "YES");

    PutDataMessagesOff quiet;
    EXPECT_TRUE(a->PutData(19, 0, "1.01"));
    EXPECT_FLOAT_EQ(g8.PRIVATE_voltset, 1.01f);
    EXPECT_FLOAT_EQ(g9.PRIVATE_voltset, 1.01f);
    EXPECT_TRUE(a->PutData(21, 0, "No"));
    EXPECT_EQ(read(*a, 21, 0).text, "No");
    a->ToggleToNext(21, 0);
    EXPECT_EQ(read(*a, 21, 0).text, "Yes");
    b->RemoveGen("1");
    d->RemoveGen("1");
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// The category texts as the type field shows them.
TEST_F(BusFieldValues, CategoryTexts) {
    auto cat = [](const TBus& bus) { return bus.SGGetField(272, 0, 0, 0); };
    EXPECT_EQ(cat(*a), "PQ");
    TGen g(a, "1");
    a->AddGen(&g);
    EXPECT_EQ(cat(*a), "PV");
    g.PRIVATE_VoltSetTol = 0.01f;
    EXPECT_EQ(cat(*a), "PVtol");
    g.PRIVATE_VoltSetTol = 0.0f;
    g.setoffAVR = true;
    EXPECT_EQ(cat(*a), "PQ (Gens at Var Limit)");
    g.setoffAVR = false;

    // Bus 7's generator regulates bus 8 together with bus 9's.
    TGen g9(d, "1");
    d->AddGen(&g9);
    b->GenRegGroupAdd(a);
    b->GenRegGroupAdd(d);
    a->RegHead = b;
    d->RegHead = b;
    d->fRegSlave = true;
    EXPECT_EQ(cat(*a), "PV (Remote Reg Primary)");
    EXPECT_EQ(cat(*d), "PQ (Remote Reg Secondary)");
    g.setoffAVR = true;
    g.mvr = g.PRIVATE_maxvar;
    EXPECT_EQ(cat(*a), "PQ (Remotely Regulated at Var Limit)");
    g.mvr = 0.0f;  // inside the range of the generator still on AVR
    EXPECT_EQ(cat(*a), "PQ (Remotely Regulated)");
    g.setoffAVR = false;

    // A bus that heads its own group with another generator bus.
    b->RegBuses.clear();
    a->GenRegGroupAdd(a);
    a->GenRegGroupAdd(d);
    a->RegHead = a;
    d->RegHead = a;
    EXPECT_EQ(cat(*a), "PV (Local/Remote Reg Primary)");
    g.UseLineDropComp = TGenLineDropCompStatus::gldcsYes;
    g.XLineDropComp = 0.05f;
    c.ps.DontCheckLineDropCompBecauseThereAreNone = false;
    ASSERT_TRUE(a->HasAGenOnLineDropComp(false));
    EXPECT_EQ(cat(*a), "PQ (Line Drop Comp)");
    g.UseLineDropComp = TGenLineDropCompStatus::gldcsNo;

    a->SetToSlack();
    EXPECT_EQ(cat(*a), "Slack");
    EXPECT_EQ(a->GetCatQ(), "Slack");
    a->RemoveGen("1");
    d->RemoveGen("1");
}

}  // namespace
}  // namespace kx
