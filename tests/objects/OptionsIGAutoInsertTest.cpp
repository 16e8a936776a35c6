// The injection-group auto-insert options.
#include "OptionsTestSupport.hpp"
#include "objects/OptionsIGAutoInsert.hpp"

namespace kx::test {
namespace {

TEST(IGAutoInsertOptionsTest, FactoryKeepsThePrefixSwitchAndSettersStoreAnything) {
    ensureOptionsRegistered();
    TPPointsAutoInsertOptions::setUsePrefixAsName(true);
    TPPointsAutoInsertOptions::setPrefix("X");
    TPPointsAutoInsertOptions::initFieldsFromFactory();
    EXPECT_EQ(TPPointsAutoInsertOptions::getPrefix(), "INJGRP:");
    EXPECT_EQ(TPPointsAutoInsertOptions::gettmpPFType(), 1);
    EXPECT_TRUE(TPPointsAutoInsertOptions::getUsePrefixAsName());
    EXPECT_TRUE(TPPointsAutoInsertOptions::setGroupBy(7));
    EXPECT_EQ(TPPointsAutoInsertOptions::getGroupBy(), 7);
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaIGAI);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(&app->getOptions()->classInfo(), &TPPointsAutoInsertOptions::Class());
}

TEST(IGAutoInsertOptionsTest, TheDialogsSettersTakeAnErrorTextTheyLeaveAlone) {
    ensureOptionsRegistered();
    TPPointsAutoInsertOptions::initFieldsFromFactory();
    std::string err = "earlier";
    EXPECT_TRUE(TPPointsAutoInsertOptions::setElemType(TPartPointType::ppntBus, err));
    EXPECT_TRUE(TPPointsAutoInsertOptions::setuseThePF(2.5f, err));
    EXPECT_TRUE(TPPointsAutoInsertOptions::setIdentifyBy(-4, err));
    EXPECT_EQ(err, "earlier");
    EXPECT_EQ(TPPointsAutoInsertOptions::getElemType(), TPartPointType::ppntBus);
    EXPECT_FLOAT_EQ(TPPointsAutoInsertOptions::getuseThePF(), 2.5f);
    EXPECT_EQ(TPPointsAutoInsertOptions::getIdentifyBy(), -4);
    EXPECT_TRUE(TPPointsAutoInsertOptions::setFieldOrModelExpressionName("MW"));
    TPPointsAutoInsertOptions::initFieldsFromFactory();
    EXPECT_EQ(TPPointsAutoInsertOptions::getElemType(), TPartPointType::ppntGen);
    EXPECT_EQ(TPPointsAutoInsertOptions::getFieldOrModelExpressionName(), "");
    EXPECT_EQ(TPPointsAutoInsertOptions::getIdentifyBy(), 0);

    // The option object answers no field of its own.
    VmPtr<TApplicationOptions> opt =
        ApplicationOptionsClassByType(TVmAppType::vmaIGAI)->createInstance();
    EXPECT_EQ(opt->classInfo().objectName(), "IG_AutoInsert_Options");
    EXPECT_FALSE(put(*opt, 1240, 0, "X_"));
    EXPECT_EQ(TPPointsAutoInsertOptions::getPrefix(), "INJGRP:");
    EXPECT_TRUE(opt->classInfo().SGGetFieldAvail(1240, 0).empty());
}

}  // namespace
}  // namespace kx::test
