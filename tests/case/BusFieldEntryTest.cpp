#include <gtest/gtest.h>

#include <cmath>

#include "CaseTestSupport.hpp"
#include "case/bus/BusDevices.hpp"
#include "core/text/NumberFormat.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/base/ObjectSwitches.hpp"

namespace kx {
namespace {

class BusFieldEntry : public ::testing::Test {
  protected:
    test::SmallCase c;
    TBus* a = c.ps.AddBus(1, "Alpha", 138.0f, 1.0, 0.0);
    TBus* b = c.ps.AddBus(2, "Beta", 69.0f);
    PutDataMessagesOff quiet;

    std::string put(TBus* bus, uint16_t f, int32_t loc, const std::string& text,
                    bool expectTaken = true) {
        std::string msg;
        EXPECT_EQ(bus->PutDataWithMessage(f, loc, text, msg), expectTaken) << f << " " << text;
        return msg;
    }
};

TEST_F(BusFieldEntry, AuthorityLevels) {
    struct Row {
        uint16_t field;
        int32_t loc;
        int32_t level;
    };
    const std::vector<Row> rows = {
        {1, 0, -1},      {1, 1, 1000},    {2, 0, 1000},    {4, 0, 1000},   {6, 0, 1000},
        {6, 1, -1},      {16, 0, -1},     {16, 1, 1000},   {449, 0, 1000}, {449, 2, -1},
        {980, 0, -1},    {980, 1, 1000},  {1526, 0, 1000}, {1526, 1, 10},  {1526, 2, -1},
        {1528, 1, -1},   {389, 0, 10000}, {460, 0, 10000}, {651, 0, 10},   {388, 1, 10},
        {305, 0, -1},    {4660, 0, -1},   {2007, 1, -1},   {10, 0, 10},    {334, 0, -1},
        {390, 2, 10000}, {390, 0, -1},    {1672, 0, -1},   {453, 0, 1000}, {4184, 0, 1000},
        {2578, 1, 1000}, {4124, 0, 1000}, {532, 0, 1000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(a->EnterAuthorityLevel(r.field, r.loc), r.level) << r.field << "/" << r.loc;
    a->SetUseDeviceVoltageLimits(true);
    a->BLAdd(makeVm<TBusLoad>(a, "1", 1, 0.1f, 0.0f), false);
    EXPECT_EQ(a->EnterAuthorityLevel(390, 0), 10000);
    EXPECT_EQ(a->EnterAuthorityLevel(1672, 0), 10000);
    EXPECT_EQ(a->EnterAuthorityLevel(334, 0), 1000);
}

TEST_F(BusFieldEntry, VoltageEntries) {
    put(a, 3, 0, "1.05");
    EXPECT_DOUBLE_EQ(a->fvolt, 1.05);
    EXPECT_NEAR(a->fe, 1.05, 1e-12);
    put(a, 6, 0, "30");
    EXPECT_NEAR(a->fangle, std::acos(-1.0) / 6, 1e-12);
    EXPECT_NEAR(a->ff, 1.05 * 0.5, 1e-12);
    put(a, 4, 0, "69");
    EXPECT_NEAR(a->fvolt, 0.5, 1e-12);
    put(a, 3, 0, "abc");  // not a number: unchanged
    EXPECT_NEAR(a->fvolt, 0.5, 1e-12);
    put(a, 8, 0, "0");
    put(a, 9, 0, "0.8");
    EXPECT_NEAR(a->fvolt, 0.8, 1e-12);
    EXPECT_NEAR(a->fangle, std::acos(-1.0) / 2, 1e-12);

    // The angle at location 1 changes nothing but still marks the phasor.
    a->BusVoltagePhasorUpdatedOnReadAuxSet(false);
    double angle = a->fangle;
    put(a, 6, 1, "10");
    EXPECT_EQ(a->fangle, angle);
    EXPECT_TRUE(a->BusVoltagePhasorUpdatedOnReadAux());

    put(a, 5, 0, "0");
    put(a, 5, 0, "-5");
    EXPECT_EQ(a->fnomvoltage, 138.0f);
    a->fnomvoltage = 0.0f;
    put(a, 4, 0, "100");
    EXPECT_EQ(a->fvolt, 0.0);
}

TEST_F(BusFieldEntry, IdentityGroupsAndOwners) {
    EXPECT_NE(put(a, 1, 0, "2", false), "");  // number of another bus
    put(a, 1, 0, "x");
    EXPECT_EQ(a->fnum, 1);
    put(a, 1, 1, "2");
    EXPECT_EQ(a->fLoadThrowOverBus, 2);
    put(a, 1, 1, "  ");
    EXPECT_EQ(a->fLoadThrowOverBus, 0);
    put(a, 980, 1, "beta_69.00");
    EXPECT_EQ(a->fLoadThrowOverBus, 2);
    put(a, 1, 1, "0");
    put(a, 4067, 0, "BUS 2");
    EXPECT_EQ(a->fLoadThrowOverBus, 2);

    put(a, 2, 0, "   ");
    EXPECT_EQ(a->fname, "Alpha");
    put(a, 2, 0, " Gamma ");
    EXPECT_EQ(a->fname, "Gamma");
    put(a, 2191, 0, " E1 ");
    EXPECT_EQ(a->fBusEMSID, "E1");
    put(a, 452, 0, " long ");
    EXPECT_EQ(a->fLongName, " long ");

    EXPECT_NE(put(a, 33, 0, "0"), "");
    EXPECT_EQ(a->fareanum, 1);
    EXPECT_EQ(put(a, 33, 0, "4"), "");
    EXPECT_EQ(a->fareanum, 4);
    EXPECT_EQ(c.ps.AreaName(4), "4");  // the new area is named by its number
    c.ps.SetAreaName(9, "North");
    put(a, 34, 0, "north");
    EXPECT_EQ(a->fareanum, 9);
    EXPECT_NE(put(a, 34, 0, "Nowhere"), "");
    EXPECT_EQ(a->fareanum, 9);
    put(a, 4421, 0, "Missing");
    EXPECT_EQ(put(a, 4421, 0, "Missing"),
              "A BalancingAuthority named Missing does not exist.  Try again.");
    put(a, 4422, 0, "3");
    EXPECT_EQ(a->fBalancingAuthorityNum, 3);

    put(a, 304, 0, "12");  // a new owner, created without a name
    EXPECT_EQ(a->fDevOwner, 12);
    EXPECT_TRUE(c.ps.HasOwner(12));
    put(a, 305, 0, "Utility");  // the default-named owner takes the name
    EXPECT_EQ(c.ps.OwnerName(12), "Utility");
    EXPECT_NE(put(a, 305, 0, "Other"), "");
    put(a, 304, 0, "0");
    EXPECT_EQ(a->fDevOwner, 12);
}

TEST_F(BusFieldEntry, KindsFlagsAndLimits) {
    TGen g(a, "1");
    a->AddGen(&g);
    put(a, 651, 0, "yes");
    EXPECT_TRUE(a->IsSlack());
    put(a, 651, 0, "NO");
    EXPECT_EQ(a->fMyCat, kBusCatGen);
    b->SetToSlack();
    put(b, 651, 0, "no");
    EXPECT_EQ(b->fMyCat, kBusCatLoad);
    a->RemoveGen("1");

    put(a, 3037, 0, "ground");
    EXPECT_EQ(a->fTopologyBusType, TTopologyBusType::topbtGround);
    put(a, 3037, 0, "X");
    EXPECT_EQ(a->fTopologyBusType, TTopologyBusType::topbtGround);
    put(a, 399, 0, "ext");
    EXPECT_TRUE(a->Equiv());
    put(a, 399, 0, "?");
    EXPECT_TRUE(a->Equiv());
    put(a, 3940, 0, "lin");
    EXPECT_EQ(a->fPowerFlowTreatment, TPowerFlowTreatment::pftLinearized);

    put(a, 449, 0, "NO");
    EXPECT_EQ(a->fMonEle, -1);
    put(a, 449, 0, "YES");
    EXPECT_EQ(a->fMonEle, 1);

    put(a, 390, 2, "0.93");
    ASSERT_EQ(a->VoltLowLimSpecified.size(), 2u);
    EXPECT_FLOAT_EQ(a->VoltLowLimSpecified[1], 0.93f);
    EXPECT_FLOAT_EQ(a->VoltLowLimSpecified[0], -1.0f);
    put(a, 390, 2, "-0.5");
    put(a, 390, 0, "0.7");  // the bus does not use its own limits
    EXPECT_FLOAT_EQ(a->VoltLowLimSpecified[1], 0.93f);
    EXPECT_EQ(a->VoltLowLimSpecified.size(), 2u);

    put(a, 1526, 0, " ");
    EXPECT_EQ(a->flatitude, 100.0);
    put(a, 1527, 0, "");
    EXPECT_EQ(a->flongitude, 200.0);
    put(a, 1528, 0, "45:30:00s");
    EXPECT_DOUBLE_EQ(a->flatitude, -45.5);
    put(a, 1528, 0, "45:30N");
    put(a, 1528, 0, "91:00:00N");
    EXPECT_DOUBLE_EQ(a->flatitude, -45.5);
    put(a, 1529, 0, "123:30:00 W");
    EXPECT_DOUBLE_EQ(a->flongitude, -123.5);

    put(a, 17, 1, "25");
    EXPECT_NEAR(a->fbcap, 25.0 / (100.0 * DisplayPowerUnitFactor()), 1e-7);
    put(a, 17, 0, "99");
    EXPECT_NEAR(a->fbcap, 25.0 / (100.0 * DisplayPowerUnitFactor()), 1e-7);

    put(a, 532, 0, "0.2");
    ASSERT_TRUE(a->QVCurveConstraints.has_value());
    EXPECT_FLOAT_EQ((*a->QVCurveConstraints)[0], 0.2f);
    EXPECT_FLOAT_EQ((*a->QVCurveConstraints)[1], 1.1f);
    put(a, 532, 0, " ");  // back to the default: the constraints go
    EXPECT_FALSE(a->QVCurveConstraints.has_value());
    EXPECT_EQ(a->sgGetFieldNonBlank(533, 0, 6, 2, nullptr), "  1.10");
}

TEST_F(BusFieldEntry, MarginalCostsAndTheLossMultiplier) {
    put(a, 29, 0, "30");
    EXPECT_TRUE(a->HasValidMWMarginalCost());
    EXPECT_FLOAT_EQ(a->fMWMarginalCostEnergy, 30.0f);
    put(a, 29, 0, "nope");
    EXPECT_FALSE(a->HasValidMWMarginalCost());
    EXPECT_EQ(a->fMWMarginalCost, 30.0);

    put(b, 1153, 0, "4");  // first entry: the total follows the loss part
    EXPECT_EQ(b->fMWMarginalCost, 4.0);
    EXPECT_EQ(b->fMWMarginalCostEnergy, 0.0f);
    b->fMWMarginalCostEnergy = 9.0f;
    put(b, 1153, 0, "5");
    EXPECT_EQ(b->fMWMarginalCost, 4.0);
    EXPECT_EQ(b->fMWMarginalCostLosses, 5.0f);
    EXPECT_EQ(b->fMWMarginalCostEnergy, 9.0f);

    // A component given as "Not Valid" (as files carry costs without a
    // value) leaves the costs invalid.
    put(a, 1211, 0, "Not Valid");
    put(a, 1152, 0, "Not Valid");
    EXPECT_FALSE(a->HasValidMvarMarginalCost());
    EXPECT_FALSE(a->HasValidMWMarginalCost());
    put(b, 30, 0, "2");
    EXPECT_EQ(b->fMVARMarginalCostLosses, 2.0f);
    put(b, 3858, 0, "90");
    EXPECT_NEAR(b->fOPFAngleSpecified, std::acos(-1.0) / 2, 1e-6);
    put(b, 3859, 0, "-1");
    EXPECT_EQ(b->fOPFAngleTolerance, 0.0f);

    EXPECT_NE(put(a, 1128, 0, "2"), "");
    EXPECT_EQ(a->fDCLossMult, 1.0f);
    EXPECT_EQ(put(a, 1128, 0, "1.99"), "");
    EXPECT_FLOAT_EQ(a->fDCLossMult, 1.99f);
}

TEST_F(BusFieldEntry, TogglesAndBlanks) {
    std::vector<std::string> choices;
    a->fTopologyBusType = TTopologyBusType::topbtGround;
    a->ToggleToNext(3037, 0);
    EXPECT_EQ(a->fTopologyBusType, TTopologyBusType::topbtBusBarSection);
    a->ToggleToNext(3037, 0);
    EXPECT_EQ(a->fTopologyBusType, TTopologyBusType::topbtJunction);
    a->ToggleChoices(3037, 0, choices);
    EXPECT_EQ(choices,
              (std::vector<std::string>{"BusbarSection", "Junction", "Internal_3WND", "Ground"}));

    EXPECT_TRUE(a->ToggleAllow(449, 0));
    EXPECT_FALSE(a->ToggleAllow(449, 1));
    a->fMonEle = 0;
    a->ToggleToNext(449, 0);
    EXPECT_EQ(a->fMonEle, 1);
    a->ToggleToNext(449, 0);
    EXPECT_EQ(a->fMonEle, -1);

    EXPECT_FALSE(a->ToggleAllow(334, 0));  // no load at the bus
    a->ToggleToNext(334, 0);
    EXPECT_FALSE(TBus::bit(a->fBooBytePVMon, 6));
    a->BLAdd(makeVm<TBusLoad>(a, "1", 1, 0.1f, 0.0f), false);
    a->ToggleToNext(334, 0);
    EXPECT_EQ(a->SGGetField(334, 0, 0, 0), "YES");

    a->ToggleToNext(399, 0);
    EXPECT_EQ(a->SGGetField(399, 0, 0, 0), "External");
    a->ToggleChoices(399, 0, choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"External", "Study"}));

    const ClassInfo& bus = TBus::Class();
    for (uint16_t f : {452, 453, 532, 1526, 1529, 1532, 2191, 3833, 4363})
        EXPECT_TRUE(bus.PutDataAllowBlanksClass(f)) << f;
    for (uint16_t f : {2, 3, 33})
        EXPECT_FALSE(bus.PutDataAllowBlanksClass(f)) << f;
}

TEST_F(BusFieldEntry, EnabledStateAndConsumerTexts) {
    std::string why;
    EXPECT_EQ(a->GetFieldEnabled(TOutputType::otPresent, 3, 0, why), 1);
    EXPECT_EQ(a->GetFieldEnabled(TOutputType::otPresent, 29, 0, why), -1);
    EXPECT_EQ(why, "Values have not been calculated by the OPF (or manually entered) yet");
    a->fMonEle = -1;
    EXPECT_EQ(a->GetFieldEnabled(TOutputType::otPresent, 460, 0, why), -1);
    EXPECT_EQ(why, "Monitor Bus Voltage is set to NO");
    EXPECT_EQ(a->GetFieldEnabled(TOutputType::otPresent, 449, 0, why), 1);
    a->fstatus = 0;
    EXPECT_EQ(a->GetFieldEnabled(TOutputType::otPresent, 3, 0, why), 0);
    EXPECT_EQ(why, "Bus is not inservice");

    EXPECT_EQ(a->SGGetDBField(29, 0, 8, 2), "NULL");
    EXPECT_EQ(a->SGGetDBField(392, 0, 8, 2), "\"N\"");
    EXPECT_EQ(a->SGGetDBField(3, 0, 8, 2), "1.00");

    bool first = true, second = true;
    EXPECT_TRUE(a->IsValidTransientRASField(1178, 0, first, second));
    EXPECT_FALSE(a->IsValidTransientRASField(3, 1, first, second));
    EXPECT_TRUE(a->IsValidTransientRASField(1118, 0, first, second));
    EXPECT_TRUE(second);
    uint16_t tx = 0;
    int32_t txLoc = -1;
    a->ReturnTxFieldFromTSField(6, 0, tx, txLoc);
    EXPECT_EQ(tx, 2230);
    a->ReturnTxFieldFromTSField(6, 2, tx, txLoc);
    EXPECT_EQ(tx, 6);
    EXPECT_EQ(txLoc, 2);

    TSGFieldList common;
    TBus::Class().GetListOfCommonlyUsedFieldTypes(common);
    ASSERT_GE(common.Count(), 7);
    EXPECT_EQ(common.item(common.Count() - 7)->TheField, 2);
    EXPECT_EQ(common.item(common.Count() - 1)->TheField, 10);
}

TEST_F(BusFieldEntry, QuickPowerFlowLines) {
    a->fareanum = 2;
    c.ps.SetAreaName(2, "West");
    double mw = 5, mvr = 5;
    const std::string head = a->Pout(TOutputType::otPresent, 1, true, mw, mvr, false);
    EXPECT_EQ(head.rfind("BUS       1 Alpha        138.0   ", 0), 0u) << head;
    EXPECT_NE(head.find("   % "), std::string::npos);
    EXPECT_EQ(head.substr(head.size() - 9), "   2 West");
    EXPECT_EQ(mw, 0.0);
    EXPECT_EQ(mvr, 0.0);
    a->fbcap = 0.1f;
    const std::string shunt = a->Pout(TOutputType::otPresent, 3, false, mw, mvr, false);
    EXPECT_EQ(shunt, " SHUNT [GEN = +]           " + FormatReal(-0.0, 8, 2) +
                         FormatReal(0.1 * 100.0 * DisplayPowerUnitFactor(), 8, 2) +
                         FormatReal(0.1 * 100.0 * DisplayPowerUnitFactor(), 8, 1));
    EXPECT_EQ(a->Pout(TOutputType::otPresent, 19, false, mw, mvr, false), "");
    EXPECT_EQ(a->SGGetField(361, 12, 0, 0), "Not done yet");
    EXPECT_EQ(a->SGGetField(361, 5, 0, 0), "");
}

}  // namespace
}  // namespace kx
