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

}  // namespace
}  // namespace kx::test
