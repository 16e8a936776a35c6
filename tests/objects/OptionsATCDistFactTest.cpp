// ATC options (scenario names, percent fields, keyword fields, SUBDATA
// sections) and the PTDF, LODF and TLR options that share the ATC linear
// calculation method.
#include "OptionsTestSupport.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/options/OptionsATC.hpp"
#include "objects/options/OptionsDistFact.hpp"
#include "objects/options/OptionsEquiv.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

class ATCDistFactTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TATCOptions::initFieldsFromFactory();
        TPTDFOptions::initFieldsFromFactory();
        TLODFOptions::initFieldsFromFactory();
        TTLROptions::initFieldsFromFactory();
        atc = ApplicationOptionsClassByType(TVmAppType::vmaATC)->createInstance();
        ptdf = ApplicationOptionsClassByType(TVmAppType::vmaPTDF)->createInstance();
        lodf = ApplicationOptionsClassByType(TVmAppType::vmaLODF)->createInstance();
        tlr = ApplicationOptionsClassByType(TVmAppType::vmaTLR)->createInstance();
    }
    VmPtr<TApplicationOptions> atc, ptdf, lodf, tlr;
};

TEST_F(ATCDistFactTest, ScenarioNamesAndTheCaseReset) {
    using A = TATCOptions;
    struct Case {
        TATCScenarioAxis axis;
        int32_t index;
        const char* written;
        const char* read;
    } cases[] = {
        {TATCScenarioAxis::RL, 3, "RL7", "_RL7"},      {TATCScenarioAxis::RL, 3, "rl3", "RL3"},
        {TATCScenarioAxis::RL, 3, "RL2000", "RL2000"}, {TATCScenarioAxis::G, 4, "G12", "_G12"},
        {TATCScenarioAxis::I, 0, " Peak ", " Peak "},  {TATCScenarioAxis::I, 1, "  ", "I1"},
        {TATCScenarioAxis::RL, 1024, "Summer", ""},    {TATCScenarioAxis::G, -1, "x", ""},
    };
    for (const Case& c : cases) {
        A::SetScenarioName(c.axis, c.index, c.written);
        EXPECT_EQ(A::GetScenarioName(c.axis, c.index), c.read) << c.written;
    }
    ATCDefaults().ATCSeller = "Area 1";
    std::string msg;
    ASSERT_TRUE(A::SetLinearCalcMethod(2, msg));
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_EQ(A::GetScenarioName(TATCScenarioAxis::RL, 3), "RL3");
    EXPECT_EQ(A::GetScenarioName(TATCScenarioAxis::G, 4), "G4");
    EXPECT_EQ(A::GetScenarioName(TATCScenarioAxis::I, 0), "I0");
    EXPECT_EQ(A::GetLinearCalcMethod(), 1);
    EXPECT_EQ(ATCDefaults().ATCSeller.get(), "Area 1");
}

TEST_F(ATCDistFactTest, ATCFieldRules) {
    EXPECT_EQ(atc->classInfo().objectName(), "ATC_Options");
    EXPECT_EQ(fieldText(*atc, 671, 0, 8, 3), "0.500");
    EXPECT_TRUE(put(*atc, 671, 0, "1"));
    EXPECT_FLOAT_EQ(ATCDefaults().IgnoreOTDFBelow, 0.01f);
    std::string msg;
    EXPECT_FALSE(putWithMessage(*atc, 671, 1, "-1", msg));
    EXPECT_EQ(msg, "Cannot set ignore below PTDF % negative");
    EXPECT_FALSE(putWithMessage(*atc, 663, 0, "3", msg));
    EXPECT_EQ(msg, "3 not a valid ATC solution method setting");
    EXPECT_FALSE(putWithMessage(*atc, 792, 0, "0", msg));
    EXPECT_EQ(msg, "Cannot set Limiters To Iterate On to zero or less.");

    // Linear method: keywords, integers, a stored value out of range.
    EXPECT_TRUE(put(*atc, 664, 0, " dcps "));
    EXPECT_EQ(fieldText(*atc, 664), "DCPS");
    EXPECT_FALSE(putWithMessage(*atc, 664, 0, "5", msg));
    EXPECT_EQ(msg, "5 not a valid linear calculation method setting");
    EXPECT_TRUE(put(*atc, 664, 0, "0"));
    EXPECT_EQ(fieldText(*atc, 664), "0");
    ATCDefaults().LinearCalcMethod = 5;
    EXPECT_EQ(TATCOptions::GetLinearCalcMethod(), 1);
    EXPECT_EQ(ATCDefaults().LinearCalcMethod, 1);
    atc->ToggleToNext(664, 0);
    EXPECT_EQ(fieldText(*atc, 664), "DCPS");

    // Reactive power model and merit order: no match keeps the value.
    EXPECT_TRUE(put(*atc, 769, 0, "constmvar"));
    EXPECT_EQ(fieldText(*atc, 769), "ConstMvar");
    EXPECT_TRUE(put(*atc, 769, 0, "7"));
    EXPECT_EQ(fieldText(*atc, 769), "ConstMvar");
    EXPECT_TRUE(put(*atc, 769, 0, "1"));
    EXPECT_EQ(fieldText(*atc, 769), "ConstVolt");
    EXPECT_TRUE(put(*atc, 1393, 1, "meritclose"));
    EXPECT_EQ(ATCDefaults().UseEconomicMeritOrderSink, 2);
    EXPECT_EQ(ATCDefaults().UseEconomicMeritOrderSource, 0);
    EXPECT_TRUE(put(*atc, 1393, 1, "maybe"));
    EXPECT_EQ(fieldText(*atc, 1393, 1), "MERITCLOSE");
    atc->ToggleToNext(1393, 1);
    EXPECT_EQ(fieldText(*atc, 1393, 1), "NO");

    // Two-location fields: a third location is accepted and ignored.
    EXPECT_TRUE(put(*atc, 790, 1, "Buyer A"));
    EXPECT_EQ(ATCDefaults().ATCBuyer.get(), "Buyer A");
    EXPECT_TRUE(put(*atc, 790, 2, "x"));
    EXPECT_EQ(fieldText(*atc, 790, 2), "");
    EXPECT_EQ(atc->EnterAuthorityLevel(790, 0), 10);
    EXPECT_EQ(atc->EnterAuthorityLevel(672, 0), 1000);

    // A name the transfer-limiter class does not have.
    EXPECT_TRUE(put(*atc, 655, 0, "NoSuchField"));
    EXPECT_EQ(ATCDefaults().sgFieldTypeToShowInMultiScenarioGrid, 0);
    EXPECT_EQ(ATCDefaults().BuslocToShowInMultiScenarioGrid, 0);
}

TEST_F(ATCDistFactTest, ATCSubdataSections) {
    TATCOptions::SetScenarioName(TATCScenarioAxis::RL, 5, "Heavy");
    ATCDefaults().Memo = "first line\r\nsecond line";
    std::vector<std::string> lines;
    atc->WriteSubObjects(lines, ' ', &TRLScenarioName::Class(), 2);
    atc->WriteSubObjects(lines, ' ', &TGScenarioName::Class(), 2);  // nothing stored
    atc->WriteSubObjects(lines, ' ', &TATCMemo::Class(), 2);
    const std::vector<std::string> expected = {"  <SUBDATA RLScenarioName>",
                                               "    //index   Name",
                                               "    5 \"Heavy\"",
                                               "  </SUBDATA>",
                                               "  <SUBDATA ATCMemo>",
                                               "    //Memo",
                                               "    first line<>second line",
                                               "  </SUBDATA>"};
    EXPECT_EQ(lines, expected);

    TATCOptions::initFieldsFromFactory();
    TCircularListBoxGeneric log(nullptr, false);
    auto rl = TStringsLineSource::fromText(
        "  5 \"Heavy\"\n  // comment\n  x \"bad\"\n  7\n  6 RL6\n</SUBDATA>\nafter\n");
    EXPECT_TRUE(TATCOptions::ReadSubObjectsFromLines(rl, ' ', &TRLScenarioName::Class(), &log));
    EXPECT_EQ(TATCOptions::GetScenarioName(TATCScenarioAxis::RL, 5), "Heavy");
    EXPECT_EQ(TATCOptions::GetScenarioName(TATCScenarioAxis::RL, 6), "RL6");
    EXPECT_EQ(TATCOptions::GetScenarioName(TATCScenarioAxis::RL, 7), "RL7");
    EXPECT_EQ(log.ItemsCount(), 2);
    std::string next;
    ASSERT_TRUE(rl.readLine(next));
    EXPECT_EQ(next, "after");

    auto memo = TStringsLineSource::fromText("first line<>second line\n</SUBDATA>\n");
    EXPECT_TRUE(TATCOptions::ReadSubObjectsFromLines(memo, ' ', &TATCMemo::Class(), nullptr));
    EXPECT_EQ(ATCDefaults().Memo.get(), "first line\r\nsecond line");

    auto cut = TStringsLineSource::fromText("1 \"A\"\n");
    EXPECT_FALSE(TATCOptions::ReadSubObjectsFromLines(cut, ' ', &TGScenarioName::Class(), nullptr));
    auto other = TStringsLineSource::fromText("</SUBDATA>\n");
    EXPECT_FALSE(TATCOptions::ReadSubObjectsFromLines(other, ' ', &TATCOptions::Class(), nullptr));
}

TEST_F(ATCDistFactTest, SharedLinearMethodThroughPTDFLODFAndTLR) {
    EXPECT_TRUE(put(*ptdf, 664, 0, "2"));
    EXPECT_EQ(fieldText(*atc, 664), "DCPS");
    EXPECT_TRUE(put(*lodf, 664, 0, "7"));
    EXPECT_EQ(ATCDefaults().LinearCalcMethod, 7);
    EXPECT_EQ(TATCOptions::GetLinearCalcMethod(), 1);
    EXPECT_TRUE(put(*lodf, 664, 0, "abc"));
    EXPECT_EQ(fieldText(*lodf, 664), "1");
    for (int expected : {2, 0, 1}) {
        tlr->ToggleToNext(664, 0);
        EXPECT_EQ(TATCOptions::GetLinearCalcMethod(), expected);
    }
    EXPECT_FALSE(ptdf->classInfo().SGGetFieldAvail(664, 0).empty());
    EXPECT_TRUE(ptdf->classInfo().SGGetFieldAvail(53, 0).empty());
    EXPECT_EQ(ptdf->EnterAuthorityLevel(664, 0), 1000);
}

TEST_F(ATCDistFactTest, TLRFieldsAndPTDFRules) {
    struct Case {
        uint16_t field;
        const char* written;
        const char* read;
    } cases[] = {
        {858, "append", "APPEND"}, {858, " clear", "APPEND"}, {858, "Clear", "CLEAR"},
        {858, "", "CLEAR"},        {1273, "4", "CL"},         {1273, "si", "SI"},
        {1273, "9", "SI"},         {1273, "XX", "SI"},        {53, "YES", "YES"},
        {362, "NO", "NO"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(put(*tlr, c.field, 0, c.written)) << c.written;
        EXPECT_EQ(fieldText(*tlr, c.field), c.read) << c.written;
    }
    tlr->ToggleToNext(1273, 0);
    EXPECT_EQ(fieldText(*tlr, 1273), "OL");
    EXPECT_EQ(tlr->classInfo().SGGetFieldAvail(362, 0), "Only Online in Injection Group");
    EXPECT_EQ(tlr->classInfo().sgGetFieldDescription(0, 0), "");

    std::string msg;
    EXPECT_FALSE(TPTDFOptions::setPTDFType(2, msg));
    EXPECT_EQ(msg, "Invalid setting for PTDF Type");
    for (int32_t colour : {-1, 50331648}) {
        EXPECT_FALSE(TPTDFOptions::setPTDFHighlightColor(colour, msg));
        EXPECT_EQ(msg, "Invalid highlight color");
    }
    EXPECT_FALSE(TPTDFOptions::setPTDFShowValues(-0.5f, msg));
    ASSERT_TRUE(TPTDFOptions::setPTDFType(1, msg));
    ASSERT_TRUE(TPTDFOptions::setPTDFShowValues(7, msg));
    PTDFDefaults().PTDFHighLightCounterFlows = false;
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_FLOAT_EQ(PTDFDefaults().PTDFShowValues, 2.0f);
    EXPECT_TRUE(PTDFDefaults().PTDFHighLightCounterFlows);
    EXPECT_EQ(PTDFDefaults().PTDFType, 1);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The concise names each application class registers reach its own option
// class; one name may address different options in different classes.
TEST_F(ATCDistFactTest, RegisteredNamesReachEachToolsOptions) {
    TApplicationList list;
    for (TVmAppType t :
         {TVmAppType::vmaPTDF, TVmAppType::vmaLODF, TVmAppType::vmaTLR, TVmAppType::vmaATC}) {
        TApplicationClass* app = CaseModelGetApplication(list, t);
        ASSERT_NE(app, nullptr);
        uint16_t field = 0;
        int32_t loc = -1;
        ASSERT_TRUE(
            FindFieldForClassByVariableName(&app->classInfo(), "linearcalcmethod", field, loc));
        EXPECT_EQ(field, 664);
        EXPECT_EQ(loc, 0);
    }
    TApplicationClass* tlrApp = CaseModelGetApplication(list, TVmAppType::vmaTLR);
    EXPECT_TRUE(put(*tlrApp, 664, 0, "2"));
    EXPECT_EQ(TATCOptions::GetLinearCalcMethod(), 2);

    TApplicationClass* equiv = CaseModelGetApplication(list, TVmAppType::vmaEquiv);
    TApplicationClassOption* row = equiv->FindOptionByName("RetainAreaTie");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->MySGFieldType, 1062);
    EXPECT_EQ(row->MyBusLoc, 2);
    EXPECT_TRUE(put(*row, kOptionRowValue, 0, "YES"));
    EXPECT_EQ(fieldText(*equiv, 1062, 2), "YES");
    put(*row, kOptionRowValue, 0, "NO");

    TApplicationClass* sa = CaseModelGetApplication(list, TVmAppType::vmaSA);
    EXPECT_EQ(sa->classInfo().objectName(), "ScheduledActions_Options");
    ASSERT_NE(sa->FindOptionByName("ResolutionUnit"), nullptr);
}

}  // namespace
}  // namespace kx::test
