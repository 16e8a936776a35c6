// Island generation balance during PV-curve runs takes its settings from the
// PV-curve options; other runs keep the solution options.
#include <gtest/gtest.h>

#include "case/topology/IslandBalance.hpp"
#include "objects/options/OptionsPV.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx {
namespace {

TEST(PVIslandSettingsTest, PVRunsReadThePVOptionsAndOthersTheSolutionOptions) {
    using P = TPVOptions;
    TSimSolutionOptions::initFieldsFromFactory();
    P::initFieldsFromFactory();
    std::string msg;
    PVDefaults().PVCEnforceAGC = true;
    PVDefaults().PVCEnforcePosLoad = true;
    PVDefaults().PVCUseGenMeritOrderSource = true;
    PVDefaults().PVCUseEconomicMeritOrderSource = TIGEconMeritOrderType::igemotMeritClose;
    PVDefaults().PVCUseGenMeritOrderSink = false;
    PVDefaults().PVCUseEconomicMeritOrderSink = TIGEconMeritOrderType::igemotYes;
    P::setPowerFac(0.8f, msg);
    PVDefaults().PVCpfQMult = 2.0f;
    PVDefaults().PVCUseZIPFactors = TPVCZIPFactorType::pvcZIPSpecify;
    PVDefaults().PVCSellerpfi = 0.25f;
    PVDefaults().PVCBuyerpfQz = 0.5f;

    for (TVmAppType app : {TVmAppType::vmaPVC, TVmAppType::vmaCTGPVC}) {
        const TIslandAGCSettings s = IslandAGCSettingsFor(app);
        EXPECT_TRUE(s.EnforceAGC);
        EXPECT_FALSE(s.EnforceGenLimits);
        EXPECT_TRUE(s.EnforcePosLoad);
        // The sink side decides.
        EXPECT_FALSE(s.MeritOrder);
        EXPECT_EQ(s.EconomicMeritOrder, TIGEconMeritOrderType::igemotYes);
        EXPECT_FLOAT_EQ(s.LoadPowerFactor, 0.8f);
        EXPECT_FLOAT_EQ(s.pfQMult, 2.0f);
        EXPECT_EQ(s.ZIPType, TPVCZIPFactorType::pvcZIPSpecify);
        EXPECT_FLOAT_EQ(s.ZIP[1], 0.25f);
        EXPECT_FLOAT_EQ(s.ZIP[11], 0.5f);
        EXPECT_FLOAT_EQ(s.ZIP[6], 1.0f);
    }
    PVDefaults().PVCUseConstantPF = true;
    EXPECT_FLOAT_EQ(IslandAGCSettingsFor(TVmAppType::vmaPVC).LoadPowerFactor, -1.0f);

    const TIslandAGCSettings sol = IslandAGCSettingsFor(TVmAppType::vmaSOL);
    EXPECT_EQ(sol.EnforceAGC, TSimSolutionOptions::values().IslandBasedAGCEnforceAGC);
    EXPECT_EQ(sol.ZIPType, TPVCZIPFactorType::pvcZIPConstantPower);
    P::initFieldsFromFactory();
}

}  // namespace
}  // namespace kx
