// The injection-group auto-insert options.
#include "OptionsTestSupport.hpp"
#include "objects/options/OptionsIGAutoInsert.hpp"

namespace kx::test {
namespace {

TEST(IGAutoInsertOptionsTest, FactoryKeepsThePrefixSwitch) {
    ensureOptionsRegistered();
    TPPointsAutoInsertDefaults& v = TPPointsAutoInsertOptions::values();
    v.PPointsAutoInsertDefaultUsePrefixAsName = true;
    v.PPointsAutoInsertDefaultPrefix = "X";
    TPPointsAutoInsertOptions::initFieldsFromFactory();
    EXPECT_EQ(v.PPointsAutoInsertDefaultPrefix.get(), "INJGRP:");
    EXPECT_EQ(v.PPointsAutoInsertDefaulttmpPFType, 1);
    EXPECT_TRUE(v.PPointsAutoInsertDefaultUsePrefixAsName);
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaIGAI);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(&app->getOptions()->classInfo(), &TPPointsAutoInsertOptions::Class());
}

TEST(IGAutoInsertOptionsTest, FactoryResetAndNoFieldOfItsOwn) {
    ensureOptionsRegistered();
    TPPointsAutoInsertOptions::initFieldsFromFactory();
    TPPointsAutoInsertDefaults& v = TPPointsAutoInsertOptions::values();
    v.PPointsAutoInsertDefaultElemType = TPartPointType::ppntBus;
    v.PPointsAutoInsertDefaultIdentifyBy = -4;
    v.PPointsAutoInsertDefaultFieldOrModelExpressionName = "MW";
    TPPointsAutoInsertOptions::initFieldsFromFactory();
    EXPECT_EQ(v.PPointsAutoInsertDefaultElemType, TPartPointType::ppntGen);
    EXPECT_EQ(v.PPointsAutoInsertDefaultFieldOrModelExpressionName.get(), "");
    EXPECT_EQ(v.PPointsAutoInsertDefaultIdentifyBy, 0);

    // The option object answers no field of its own.
    VmPtr<TApplicationOptions> opt =
        ApplicationOptionsClassByType(TVmAppType::vmaIGAI)->createInstance();
    EXPECT_EQ(opt->classInfo().objectName(), "IG_AutoInsert_Options");
    EXPECT_FALSE(put(*opt, 1240, 0, "X_"));
    EXPECT_EQ(v.PPointsAutoInsertDefaultPrefix.get(), "INJGRP:");
    EXPECT_TRUE(opt->classInfo().SGGetFieldAvail(1240, 0).empty());
}

}  // namespace
}  // namespace kx::test
