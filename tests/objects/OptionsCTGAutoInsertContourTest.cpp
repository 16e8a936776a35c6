// Contingency auto-insert options, the contour quick-redraw options and the
// message-log options over a live message-log list.
#include "OptionsTestSupport.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/options/OptionsCTGAutoInsert.hpp"
#include "objects/options/OptionsContourMessLog.hpp"

namespace kx::test {
namespace {

class CTGAutoInsertContourTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TCtgAutoInsertOptions::initFieldsFromFactory();
        TBasicObjOptions::initFieldsFromFactory();
        cai = ApplicationOptionsClassByType(TVmAppType::vmaCTGAI)->createInstance();
    }
    VmPtr<TApplicationOptions> cai;
};

TEST_F(CTGAutoInsertContourTest, AutoInsertFactoryAndKeywords) {
    EXPECT_EQ(fieldText(*cai, 1238), "BRANCH");
    EXPECT_EQ(fieldText(*cai, 1240, 0), "L_");
    EXPECT_EQ(fieldText(*cai, 1240, 8), "LD_");
    EXPECT_EQ(fieldText(*cai, 1241), "BOTH");
    EXPECT_EQ(fieldText(*cai, 4100), "INSERT3WXF");
    EXPECT_EQ(fieldText(*cai, 2207), "Num Nodes");
    EXPECT_EQ(fieldText(*cai, 3072), "0.083333");
    EXPECT_EQ(fieldText(*cai, 1493), "9999");

    struct Case {
        uint16_t field;
        const char* written;
        const char* read;
    } cases[] = {
        {1238, "lineshunt", "LINESHUNT"},
        {1238, "line shunt", "LINESHUNT"},
        {2207, "length", "Length"},
        {2207, "Q", "Length"},
        {3225, "none", "All"},
        {3225, "bus", "Bus Common"},
        {3225, "", "Bus Common"},
        {4064, "lower", "Lower"},
        {3072, "-1", "0"},
        {3383, "150", "100"},
        {1493, "138.456", "138"},
        {1241, "labels", "LABELS"},
        {4100, "ignore", "IGNORE"},
        {4100, "skip", "IGNORE"},
        {1240, "Pre ", "Pre"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(put(*cai, c.field, 0, c.written)) << c.field << " " << c.written;
        EXPECT_EQ(fieldText(*cai, c.field), c.read) << c.field << " " << c.written;
    }
    EXPECT_EQ(TCtgAutoInsertOptions::getPrefix(0), "Pre ");  // stored untrimmed

    // Locations beyond an indexed field's range.
    EXPECT_EQ(fieldText(*cai, 1240, 9), "");
    EXPECT_TRUE(put(*cai, 1240, 9, "X_"));
    EXPECT_EQ(TCtgAutoInsertOptions::getPrefix(9), "");
    std::string msg;
    EXPECT_FALSE(TCtgAutoInsertOptions::setPrefix(9, "X_", msg));
    EXPECT_EQ(msg, "Prefix item value must be within 0 and 8");
    EXPECT_FALSE(TCtgAutoInsertOptions::setElementFilterName(8, "f", msg));
    EXPECT_EQ(msg, "Filter item value must be within 0 and 7");
    EXPECT_FALSE(TCtgAutoInsertOptions::setParallelCommon(4, msg));
    EXPECT_EQ(msg, "Invalid Parallel Common setting");
    CtgAutoInsertDefaults().CtgAutoInsertDefaultBranchVoltageTreatment = 7;
    EXPECT_EQ(TCtgAutoInsertOptions::getBranchVoltageTreatment(), 1);
}

TEST_F(CTGAutoInsertContourTest, AutoInsertTogglesAndRefusal) {
    put(*cai, 1238, 0, "SUBSTATION");
    cai->ToggleToNext(1238, 0);
    EXPECT_EQ(fieldText(*cai, 1238), "LINE");
    put(*cai, 1238, 0, "LOAD");
    cai->ToggleToNext(1238, 0);
    EXPECT_EQ(fieldText(*cai, 1238), "GENERATOR");
    for (int32_t loc : {0, 7}) {
        cai->ToggleToNext(1245, loc);
        EXPECT_TRUE(TCtgAutoInsertOptions::getUseElementFilter(loc));
    }
    cai->ToggleToNext(4716, 1);
    EXPECT_TRUE(CtgAutoInsertDefaults().CtgAutoInsertDefaultSelfClearOpenDevices);
    EXPECT_FALSE(CtgAutoInsertDefaults().CtgAutoInsertDefaultSelfClearingFault);
    EXPECT_EQ(cai->classInfo().SGGetFieldAvail(4716, 1), "Self Clear Fault Open Devices");
    EXPECT_NE(cai->classInfo().SGGetFieldAvail(1240, 4).find(" for switched shunts"),
              std::string::npos);
    EXPECT_EQ(cai->EnterAuthorityLevel(1248, 0), 1000);

    ShownMessages shown;
    EXPECT_FALSE(put(*cai, 1248, 0, "-3"));
    EXPECT_TRUE(shown.contains("Number of elements included must be equal or larger than zero."));
    EXPECT_DOUBLE_EQ(CtgAutoInsertDefaults().CtgAutoInsertDefaultOnlyIncludeElementsWithinNumber, 0.0);
}

TEST_F(CTGAutoInsertContourTest, AutoInsertToggleStepsAndFactoryRestore) {
    for (uint16_t f :
         {1238, 1241, 1242, 1243, 1244, 1245, 1247, 1491, 2207, 3039, 3225, 4064, 4100, 4716, 4767})
        EXPECT_TRUE(cai->ToggleAllow(f, 0)) << f;
    for (uint16_t f : {1239, 1240, 1246, 1248, 1259, 1492, 1493, 627, 3072, 3383})
        EXPECT_FALSE(cai->ToggleAllow(f, 0)) << f;
    struct Case {
        uint16_t field;
        const char* from;
        const char* to;
    } cases[] = {
        {1241, "LABELS", "NUMBERS"},    {4100, "IGNORE", "INSERTWINDINGSXF"},
        {2207, "Num Nodes", "X"},       {2207, "Z", "Length"},
        {3225, "Parallel", "All"},      {3225, "Substation Common", "Bus Common"},
        {4064, "Higher", "Lower"},      {4064, "Lower", "Higher"},
        {1238, "COMBINATION", "SHUNT"}, {1491, "YES", "NO"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(put(*cai, c.field, 0, c.from));
        ASSERT_EQ(fieldText(*cai, c.field), c.from) << c.field;
        cai->ToggleToNext(c.field, 0);
        EXPECT_EQ(fieldText(*cai, c.field), c.to) << c.field << " " << c.from;
    }
    std::vector<std::string> choices;
    cai->ToggleChoices(1238, 0, choices);
    EXPECT_EQ(choices.size(), 9u);

    // The factory restore brings back every value, indexed ones too.
    put(*cai, 1246, 7, "Big Loads");
    put(*cai, 1239, 2, "3");
    put(*cai, 627, 0, "2.5");
    TCtgAutoInsertOptions::initFieldsFromFactory();
    EXPECT_EQ(TCtgAutoInsertOptions::getElementFilterName(7), "");
    EXPECT_EQ(TCtgAutoInsertOptions::getCombinationValues(2), 0);
    EXPECT_EQ(fieldText(*cai, 627), "1");
    EXPECT_EQ(fieldText(*cai, 1238), "BRANCH");
    EXPECT_EQ(fieldText(*cai, 3225), "All");
    EXPECT_EQ(fieldText(*cai, 1491), "YES");
}

TEST_F(CTGAutoInsertContourTest, ContourOptions) {
    TBasicObjOptions o;
    EXPECT_EQ(o.SGGetField(2154, 0, 0, 0), "    0.15");
    EXPECT_EQ(o.SGGetField(2156, 0, 0, 0), "      40");
    EXPECT_TRUE(put(o, 2154, 0, "5"));
    EXPECT_FLOAT_EQ(BasicObjDefaults().Contour_LowResPercent, 1.0f);
    EXPECT_TRUE(put(o, 2154, 0, "0"));
    EXPECT_FLOAT_EQ(BasicObjDefaults().Contour_LowResPercent, 0.01f);
    std::string msg;
    EXPECT_FALSE(putWithMessage(o, 2156, 0, "0", msg));
    EXPECT_EQ(msg, "Value must be greater than zero");
    EXPECT_EQ(BasicObjDefaults().Contour_LowResMinPixels, 40);
    EXPECT_FALSE(putWithMessage(o, 2155, 0, "-1", msg));
    EXPECT_EQ(msg, "Value must be greater or equal to than zero");
    o.ToggleToNext(2153, 0);
    EXPECT_FALSE(BasicObjDefaults().Contour_DoLowResSpeedup);
    EXPECT_TRUE(BasicObjDefaults().Contour_Use32BitTexture);
}

TEST_F(CTGAutoInsertContourTest, MessageLogOptionsFollowTheList) {
    auto opt = ApplicationOptionsClassByType(TVmAppType::vmaMessLog)->createInstance();
    auto& m = dynamic_cast<TMessLogOptions&>(*opt);
    EXPECT_EQ(m.classInfo().objectName(), "MessLog_Options");
    // Without a list: fixed answers, every write refused.
    EXPECT_EQ(fieldText(m, 1006), "YES");
    EXPECT_EQ(fieldText(m, 1007), "0");
    EXPECT_FALSE(put(m, 1007, 0, "100"));
    EXPECT_FALSE(put(m, 1006, 0, "NO"));

    TCircularListBoxGeneric list(nullptr, false);
    m.thelist = &list;
    EXPECT_TRUE(put(m, 1009, 0, "30"));
    EXPECT_EQ(list.getTimerIntervalInSeconds(), 30);
    EXPECT_EQ(fieldText(m, 1009), "30");
    EXPECT_TRUE(put(m, 1007, 0, "500"));
    EXPECT_EQ(list.getMaximumEntries(), 500);
    m.ToggleToNext(1678, 0);
    EXPECT_EQ(list.getUseTimeStamps(), fieldText(m, 1678) == "YES");
    const std::string before = list.getSaveFileName();
    EXPECT_TRUE(put(m, 1011, 0, "   "));
    EXPECT_EQ(list.getSaveFileName(), before);
    EXPECT_TRUE(put(m, 1011, 0, "session.log"));
    EXPECT_EQ(list.getSaveFileName(), "session.log");
    EXPECT_EQ(m.EnterAuthorityLevel(1011, 0), 1000);
    m.thelist = nullptr;
}

}  // namespace
}  // namespace kx::test
