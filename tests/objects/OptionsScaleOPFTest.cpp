// Scale and OPF options: factory values, case resets and the field rules.
#include <cmath>

#include "OptionsTestSupport.hpp"
#include "objects/options/OptionsOPF.hpp"
#include "objects/options/OptionsScale.hpp"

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
    EXPECT_EQ(OPFDefaults().SolutionType, 1);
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
    EXPECT_EQ(OPFDefaults().PFUpdate, 0);
    for (const char* t : {"on", "'yes'", "1"}) {
        EXPECT_TRUE(put(*opf, 679, 0, t));
        EXPECT_TRUE(OPFDefaults().DisablePhaseShifter) << t;
        put(*opf, 679, 0, "NO");
    }
    for (const char* t : {"OFF", "2", ""}) {
        put(*opf, 679, 0, "YES");
        EXPECT_TRUE(put(*opf, 679, 0, t));
        EXPECT_FALSE(OPFDefaults().DisablePhaseShifter) << t;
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
    EXPECT_TRUE(OPFDefaults().EnforceMaxDFACTS);
    EXPECT_TRUE(opf->classInfo().SGGetFieldAvail(4125, 0).empty());
    EXPECT_EQ(opf->classInfo().SGGetFieldAvail(362, 0), "Only Online in Injection Group");
}

// The chooser and column texts of the scale fields, and the two-location
// fields above their last location: no caption, no header, no choices, a
// toggle that changes nothing.
TEST_F(ScaleOPFTest, ScaleCaptionsAndHigherLocations) {
    const ClassInfo& c = scale->classInfo();
    int32_t maxLoc = -1;
    EXPECT_EQ(c.SGGetFieldAvail(596, 0, maxLoc), "Enforce Gen MW");
    EXPECT_EQ(maxLoc, 0);
    EXPECT_EQ(c.SGGetFieldAvail(101, 0, maxLoc), "AGC");
    EXPECT_EQ(maxLoc, 1);
    EXPECT_EQ(c.SGGetFieldAvail(1393, 1), "Use Economic Merit Order");
    EXPECT_EQ(c.SGGetColHeader(101, 1), "Use AGC Flag for Scale Only");
    EXPECT_EQ(c.SGGetColHeader(1393, 2), "");
    EXPECT_EQ(c.sgGetFieldDescription(101, 0), "AGC");
    EXPECT_TRUE(c.SGGetFieldAvail(608, 0).empty());  // not a scale field

    std::vector<std::string> choices{"stale"};
    scale->ToggleChoices(1393, 1, choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"NO", "YES", "MERITCLOSE"}));
    scale->ToggleChoices(1792, 0, choices);
    EXPECT_EQ(choices, (std::vector<std::string>{"Present", "Zero"}));
    scale->ToggleChoices(101, 2, choices);
    EXPECT_TRUE(choices.empty());
    EXPECT_TRUE(scale->ToggleAllow(101, 2));
    scale->ToggleToNext(101, 2);
    scale->ToggleToNext(101, 1);
    EXPECT_EQ(fieldText(*scale, 101, 0), "NO");
    EXPECT_EQ(fieldText(*scale, 101, 1), "YES");
    scale->ToggleToNext(1792, 0);
    EXPECT_EQ(fieldText(*scale, 1792), "Zero");
    for (uint16_t f : {53, 101, 596, 832, 1261, 1393, 1792, 1793})
        EXPECT_EQ(scale->EnterAuthorityLevel(f, 0), 1000) << f;
}

// The OPF captions: defaults from the field table, the fixed ones, and the
// two locations of the generator/load switch.
TEST_F(ScaleOPFTest, OPFCaptionsAndDescriptions) {
    const ClassInfo& c = opf->classInfo();
    int32_t maxLoc = -1;
    EXPECT_EQ(c.SGGetFieldAvail(680, 0, maxLoc), "Disable Generator MW");
    EXPECT_EQ(maxLoc, 1);
    EXPECT_EQ(c.SGGetFieldAvail(680, 1), "Disable Load MW");
    EXPECT_EQ(c.SGGetFieldAvail(680, 2), "");
    EXPECT_EQ(c.SGGetFieldAvail(675, 0, maxLoc), "Max LP Iterations");
    EXPECT_EQ(maxLoc, 0);
    EXPECT_EQ(c.SGGetFieldAvail(953, 0),
              "Treat area MW constraints with Small ACE as Unenforceable");
    EXPECT_EQ(c.SGGetColHeader(953, 0), "IncludeUnenforceCost");
    EXPECT_EQ(c.SGGetColHeader(362, 0), "Only Online in Injection Group");
    EXPECT_EQ(c.sgGetFieldDescription(362, 0),
              "Set to YES to only include online devices when calculating marginal costs for "
              "injection groups.");
    EXPECT_TRUE(c.SGGetFieldAvail(674, 0).empty());  // the solution type is not a field
    EXPECT_TRUE(put(*opf, 680, 1, "NO"));
    EXPECT_FALSE(OPFDefaults().DisableLoadMW);
    EXPECT_TRUE(put(*opf, 680, 2, "YES"));
    opf->ToggleToNext(680, 2);
    EXPECT_FALSE(OPFDefaults().DisableLoadMW);
    EXPECT_FALSE(OPFDefaults().DisableGenMW);
    EXPECT_TRUE(opf->ToggleAllow(680, 2));
    EXPECT_EQ(opf->EnterAuthorityLevel(680, 2), 1000);
    EXPECT_EQ(opf->SGGetField(1169, 0, 0, 0), " 12");
    EXPECT_EQ(opf->SGGetField(675, 0, 6, 0), "  9999");
}

// Every checked rule: the value kept on refusal, the exact message, and the
// bounds that are still taken.
TEST_F(ScaleOPFTest, OPFRulesByField) {
    struct Case {
        uint16_t field;
        const char* text;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {673, "2", false, "2 is not a valid objective function setting"},
        {673, "1", true, ""},
        {676, "3", false, "3 is not a valid cost model setting"},
        {677, "1", false, "Cannot have less than two points per curve"},
        {677, "70000", false, "70000 is out of range"},
        {677, "2", true, ""},
        {678, "0", false, "MW per segment must be greater than 0"},
        {3861, "-1", false, "Maximum violation cost cannot be negative"},
        {685, "-0.5", false, "Minimum control sensitivity cannot be negative"},
        {686, "-1", false, "Minimum phase shifter sensitivity cannot be negative"},
        {687, "-1", false, "Minimum phase shifter cost cannot be negative"},
        {3928, "-1", false, "Minimum D-FACTS cost cannot be negative"},
        {906, "-1", false, "PFUpdateGenChange cannot be negative"},
        {688, "-1", false, "Percent correction tolerance cannot be negative"},
        {689, "-1", false, "MVA release % cannot be negative"},
        {1384, "-1", false, "Violation cost cannot be negative"},
        {1071, "-1", false, "SCOPF outer loop iterations must be >= 0"},
        {1093, "4", false, "OPF Area Stand-alone PF Control value must be between 0 and 3"},
        {1112, "3", false, "SCOPF RadialLoad value must be between 0 and 2"},
        {1113, "3", false, "LPSolutionTrace value must be between 0 and 2"},
        {1169, "0", false, "SCOPFMaxElementCTGViol must be greater than zero"},
        {1418, "100.5", false, "OPF FastStartTurnOnPercent must be between 0 and 100"},
        {1418, "0", true, ""},
        {1567, "-1", false,
         "OPF DCPhaseShifterMaxLimitChange must be greater than or equal to zero"},
        {1567, "0", true, ""},
        {2176, "0", false, "OPF CyclingMinItr must be greater than zero"},
        {2177, "0", false, "OPF CyclingRowMult must be greater than zero"},
        {1092, "3", true, ""},
    };
    for (const Case& k : cases) {
        TOPFOptions::initFieldsFromFactory();
        const std::string before = fieldText(*opf, k.field, 0, 0, 6);
        std::string msg;
        EXPECT_EQ(putWithMessage(*opf, k.field, 0, k.text, msg), k.ok) << k.field;
        EXPECT_EQ(msg, k.message) << k.field;
        if (!k.ok) {
            EXPECT_EQ(fieldText(*opf, k.field, 0, 0, 6), before) << k.field;
        }
    }
    // The byte fields keep their value for a text that is not a byte.
    TOPFOptions::initFieldsFromFactory();
    EXPECT_TRUE(put(*opf, 1112, 0, "2"));
    EXPECT_TRUE(put(*opf, 1112, 0, "many"));
    EXPECT_TRUE(put(*opf, 1072, 0, "300"));
    EXPECT_EQ(OPFDefaults().SCOPFRadialLoad, 2);
    EXPECT_EQ(OPFDefaults().SCOPFOuterLoopType, 0);
    // The options without a field have their own rules.
    std::string msg;
    EXPECT_FALSE(TOPFOptions::SetSolutionType(3, msg));
    EXPECT_EQ(msg, "3 is not a valid solution type setting");
    EXPECT_FALSE(TOPFOptions::SetSCBaseCaseMethod(2, msg));
    EXPECT_EQ(msg, "SCOPF basecase method must be either 0 for power flow or 1 for OPF");
    EXPECT_FALSE(TOPFOptions::SetGenMinControlChangeCost(-1, msg));
    EXPECT_EQ(msg, "Generator control change cost cannot be negative");
    EXPECT_FALSE(TOPFOptions::SetMaxDFACTSOPFNum(-1, msg));
    EXPECT_EQ(msg, "Maximum violation cost cannot be negative");
    EXPECT_EQ(OPFDefaults().MaxDFACTSOPFNum, 1000);
    // Values the stored type cannot hold, and reals that are not numbers,
    // are refused rather than stored wrapped or unchecked.
    EXPECT_FALSE(TOPFOptions::SetMaxLPIterations(int64_t{1} << 40, msg));
    EXPECT_EQ(msg, "1099511627776 is out of range");
    EXPECT_FALSE(TOPFOptions::SetLineMVARelease(1e300, msg));
    EXPECT_FALSE(TOPFOptions::SetMinControlSense(std::nan(""), msg));
    EXPECT_FALSE(TOPFOptions::SetGenFastStartTurnOnPercent(std::nan(""), msg));
    EXPECT_EQ(OPFDefaults().MaxLPIterations, 9999);
    EXPECT_FLOAT_EQ(OPFDefaults().LineMVARelease, 75.0f);
    EXPECT_FLOAT_EQ(OPFDefaults().MinControlSense, 0.01f);
}

}  // namespace
}  // namespace kx::test
