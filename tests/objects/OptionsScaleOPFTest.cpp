// Scale and OPF options: factory values, case resets and the field rules.
#include "OptionsTestSupport.hpp"
#include "objects/OptionsOPF.hpp"
#include "objects/OptionsScale.hpp"

namespace kx::test {
namespace {

class ScaleOPFTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TScaleOptions::initFieldsFromFactory();
        TOPFOptions::initFieldsFromFactory();
        scale = ApplicationOptionsClassByType(TVmAppType::vmaScale)->createInstance();
        opf = ApplicationOptionsClassByType(TVmAppType::vmaLPOPF)->createInstance();
    }
    VmPtr<TApplicationOptions> scale, opf;
};

struct Expect {
    uint16_t field;
    int32_t loc;
    const char* text;
};

TEST_F(ScaleOPFTest, FactoryValues) {
    const Expect scaleTable[] = {{832, 0, "YES"},  {596, 0, "YES"}, {53, 0, "NO"},
                                 {1261, 0, "YES"}, {101, 0, "NO"},  {101, 1, "NO"},
                                 {1393, 0, "NO"},  {1393, 1, "NO"}, {1792, 0, "Present"},
                                 {1793, 0, "NO"},  {101, 2, ""}};
    for (const Expect& e : scaleTable)
        EXPECT_EQ(fieldText(*scale, e.field, e.loc), e.text) << e.field << ":" << e.loc;
    const Expect opfTable[] = {{675, 0, "9999"}, {680, 1, "YES"},  {3860, 0, "YES"},
                               {3916, 0, "YES"}, {1125, 0, "YES"}, {1130, 0, "YES"},
                               {362, 0, "YES"},  {677, 0, "5"},    {1169, 0, "12"},
                               {680, 0, "NO"},   {680, 2, ""}};
    for (const Expect& e : opfTable)
        EXPECT_EQ(fieldText(*opf, e.field, e.loc), e.text) << e.field << ":" << e.loc;
    EXPECT_EQ(TOPFOptions::GetSolutionType(), 1);
    EXPECT_EQ(opf->SGGetField(1072, 0, 0, 0), " 0");
    EXPECT_EQ(opf->SGGetField(679, 0, 0, 0), "NO ");
}

TEST_F(ScaleOPFTest, CaseResetRestoresAllOPFOptionsButNoScaleOption) {
    put(*opf, 675, 0, "10");
    put(*scale, 832, 0, "NO");
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_EQ(fieldText(*opf, 675), "9999");
    EXPECT_EQ(fieldText(*scale, 832), "NO");
}

TEST_F(ScaleOPFTest, ScaleRules) {
    EXPECT_TRUE(put(*scale, 1792, 0, "z"));
    EXPECT_EQ(fieldText(*scale, 1792), "Zero");
    EXPECT_TRUE(put(*scale, 1792, 0, "present"));
    EXPECT_EQ(fieldText(*scale, 1792), "Present");
    EXPECT_TRUE(put(*scale, 1792, 0, "x"));
    EXPECT_EQ(fieldText(*scale, 1792), "Present");
    EXPECT_TRUE(put(*scale, 1393, 1, "meritclose"));
    EXPECT_EQ(fieldText(*scale, 1393, 1), "MERITCLOSE");
    scale->ToggleToNext(1393, 1);
    EXPECT_EQ(fieldText(*scale, 1393, 1), "NO");
    EXPECT_TRUE(put(*scale, 101, 2, "YES"));
    EXPECT_TRUE(scale->classInfo().SGGetFieldAvail(101, 2).empty());
    EXPECT_EQ(scale->classInfo().sgGetFieldDescription(101, 1),
              "Ignore AGC flag to calculate participation but use AGC flag to scale individual "
              "loads or generators");
}

TEST_F(ScaleOPFTest, OPFRules) {
    std::string msg;
    EXPECT_FALSE(putWithMessage(*opf, 675, 0, "-1", msg));
    EXPECT_EQ(msg, "Maximum number of iterations cannot be negative");
    EXPECT_TRUE(put(*opf, 675, 0, "abc"));
    EXPECT_EQ(fieldText(*opf, 675), "9999");
    EXPECT_TRUE(put(*opf, 905, 0, "abc"));
    EXPECT_EQ(TOPFOptions::GetPFUpdate(), 0);
    for (const char* t : {"on", "'yes'", "1"}) {
        EXPECT_TRUE(put(*opf, 679, 0, t));
        EXPECT_TRUE(TOPFOptions::GetDisablePhaseShifter()) << t;
        put(*opf, 679, 0, "NO");
    }
    for (const char* t : {"OFF", "2", ""}) {
        put(*opf, 679, 0, "YES");
        EXPECT_TRUE(put(*opf, 679, 0, t));
        EXPECT_FALSE(TOPFOptions::GetDisablePhaseShifter()) << t;
    }
    EXPECT_FALSE(TOPFOptions::SetObjFunction(3, msg));
    EXPECT_EQ(msg, "3 is not a valid objective function setting");
    EXPECT_TRUE(TOPFOptions::SetGenFastStartTurnOnPercent(100, msg));
    EXPECT_FALSE(TOPFOptions::SetGenFastStartTurnOnPercent(100.5, msg));
    EXPECT_FALSE(TOPFOptions::SetPtsPerCurve(1, msg));
    EXPECT_TRUE(TOPFOptions::SetSCOPFMaxOuterLoopItr(0, msg));
    EXPECT_FALSE(TOPFOptions::SetAreaInitPFControl(4, msg));
    EXPECT_EQ(msg, "OPF Area Initial PF Control value must be between 0 and 3");
    EXPECT_EQ(opf->EnterAuthorityLevel(905, 0), kLevelNever);
    EXPECT_EQ(opf->EnterAuthorityLevel(4125, 0), kLevelNever);
    EXPECT_FALSE(opf->ToggleAllow(4125, 0));
    opf->ToggleToNext(4125, 0);
    EXPECT_TRUE(TOPFOptions::GetEnforceMaxDFACTS());
    EXPECT_TRUE(opf->classInfo().SGGetFieldAvail(4125, 0).empty());
    EXPECT_EQ(opf->classInfo().SGGetFieldAvail(362, 0), "Only Online in Injection Group");
}

}  // namespace
}  // namespace kx::test
