// PV-curve options: factory values, the three kinds of rule setters, the
// text forms written and read through the field protocol, toggling, the
// legacy fields, the base change and the plot styling.
#include <cmath>
#include <set>

#include "OptionsTestSupport.hpp"
#include "core/captions/FieldList.hpp"
#include "objects/options/AppOptionsNames.hpp"
#include "objects/options/DisplayUnits.hpp"
#include "objects/model/LimitNames.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/options/OptionsPV.hpp"
#include "objects/options/SimSolutionOptions.hpp"

namespace kx::test {
namespace {

using P = TPVOptions;

class PVOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TSimSolutionOptions::initFieldsFromFactory();
        PVDefaults().PVCSource = "";
        PVDefaults().PVCSink = "";
        P::initFieldsFromFactory();
        opt = ApplicationOptionsClassByType(TVmAppType::vmaPVC)->createInstance();
    }
    void TearDown() override { P::initFieldsFromFactory(); }
    std::string text(uint16_t field, int32_t loc = 0, int32_t decimals = -4) {
        return fieldText(*opt, field, loc, 0, decimals);
    }
    // The texts a field's value takes on repeated toggling, the present one first.
    std::vector<std::string> cycle(uint16_t field, int32_t loc, int steps) {
        std::vector<std::string> seen{text(field, loc)};
        for (int i = 0; i < steps; ++i) {
            opt->ToggleToNext(field, loc);
            seen.push_back(text(field, loc));
        }
        return seen;
    }
    VmPtr<TApplicationOptions> opt;
};

TEST_F(PVOptionsTest, FactoryValuesKeepTheTransferNamesAndAreShared) {
    EXPECT_EQ(opt->classInfo().objectName(), "PVCurve_Options");
    PVDefaults().PVCSource = "Area North";
    PVDefaults().PVCSink = "Area South";
    std::string msg;
    P::setMinStep(5, msg);
    PVDefaults().PVCUseZIPFactors = TPVCZIPFactorType::pvcZIPSpecify;
    PVDefaults().PlotVisible = false;
    P::initFieldsFromFactory();
    EXPECT_EQ(PVDefaults().PVCSource.get(), "Area North");
    EXPECT_EQ(text(888), "Area South");

    const std::pair<uint16_t, const char*> fields[] = {
        {833, "0.1"},
        {896, "1"},
        {835, "2"},
        {897, "NO"},
        {3051, "0.05"},
        {1701, "CONSTPOWER"},
        {1080, "3100"},
        {886, "1"},
        {837, "1"},
        {1078, "0.6458"},
        {3934, "InjectionGroup"},
        {1373, "NO"},
        {844, "None"},
        {845, "0.9"},
        {1839, "Value"},
        {1428, "VmB"},
        {840, "None"},
        {892, "Just Unsolved"},
        {894, "-1"},
        {895, "-1"},
        {2681, "YES"},
        {4350, "Number"},
        {4843, "Ignore"},
        {2684, "-1"},
        {2683, "Default"},
        {1708, "Default"},
        {1301, "Default"},
        {1840, "A"},
    };
    for (const auto& [field, expected] : fields)
        EXPECT_EQ(text(field), expected) << field;
    EXPECT_EQ(text(845, 1), "1.1");
    EXPECT_EQ(text(834, 1), "1000");  // 10 per unit on a 100 MVA base
    EXPECT_EQ(text(4843, 1), "Ignore");
    EXPECT_EQ(PVDefaults().PVCInadequateVoltLimitSetHigh, 1);
    EXPECT_EQ(PVDefaults().PlotPointStyle, TPlotPointStyle::Diamond);
    // Reals are held in single precision.
    EXPECT_EQ(PVDefaults().PVCMaxShift, -9999.9f);
    EXPECT_EQ(PVDefaults().PVCMaxKV, 9999.9f);

    // A value written through one object is read through another.
    auto other = ApplicationOptionsClassByType(TVmAppType::vmaPVC)->createInstance();
    ASSERT_TRUE(put(*other, 896, 0, "2.5"));
    EXPECT_EQ(text(896), "2.5");
    // Opening another case leaves every PV option alone.
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_FLOAT_EQ(PVDefaults().PVCIniStep, 2.5f);
}

TEST_F(PVOptionsTest, RuleSettersRefuseInThreeWays) {
    struct Case {
        const char* name;
        std::function<bool(std::string&)> set;
        std::function<double()> get;
        bool answer;
        const char* message;
    };
    auto real = [](bool (*set)(float, std::string&), float v) {
        return [set, v](std::string& m) { return set(v, m); };
    };
    auto byte = [](bool (*set)(uint8_t, std::string&), uint8_t v) {
        return [set, v](std::string& m) { return set(v, m); };
    };
    const Case cases[] = {
        {"MinStep", real(P::setMinStep, 0.0009f), [] { return PVDefaults().PVCMinStep; }, true,
         "Minimum Step Size must be 0.1 MW or greater."},
        {"IniStep", real(P::setIniStep, 0), [] { return PVDefaults().PVCIniStep; }, true,
         "Initial Step Size must be larger than zero."},
        {"ReduceFactor", real(P::setReduceFactor, 1), [] { return PVDefaults().PVCReduceFactor; },
         true, "Reduce Factor must be larger than 1."},
        {"MaxShift 0", real(P::setMaxShift, 0), [] { return PVDefaults().PVCMaxShift; }, true,
         "Maximum Shift must be larger than zero."},
        {"MaxShift -1", real(P::setMaxShift, -1), [] { return PVDefaults().PVCMaxShift; }, true,
         "Maximum Shift must be larger than zero."},
        {"MaxReverseTransfer", real(P::setMaxReverseTransfer, 0),
         [] { return PVDefaults().PVCMaxReverseTransfer; }, true,
         "Maximum Reverse Transfer must be larger than zero."},
        {"PowerFac", real(P::setPowerFac, 1.01f), [] { return PVDefaults().PVCPowerFac; }, true,
         "Power Factor value must be between 0.0 and 1.0"},
        {"SaveStateItr", [](std::string& m) { return P::setSaveStateItr(0, m); },
         [] { return PVDefaults().PVCSaveStateItr; }, true,
         "Save State Iterations must be larger than zero."},
        {"CTGFileType", byte(P::setCTGFileType, 3), [] { return PVDefaults().PVCCTGFileType; },
         true, "CTG File Types must be 0, 1, or 2"},
        {"IslandBasedAGCTolerance", real(P::setIslandBasedAGCTolerance, 0),
         [] { return PVDefaults().PVCIslandBasedAGCTolerance; }, false,
         "PV IslandBasedAGC tolerance must be greater than 0"},
        {"InadequateVoltType", byte(P::setInadequateVoltType, 3),
         [] { return PVDefaults().PVCInadequateVoltType; }, false,
         "Inadequate Voltage Type must be 0, 1, or 2."},
        {"InadequateVoltTypeHigh", byte(P::setInadequateVoltTypeHigh, 3),
         [] { return PVDefaults().PVCInadequateVoltTypeHigh; }, false,
         "Inadequate High Voltage Type must be 0, 1, or 2."},
        {"InadequateVoltLimitSet", byte(P::setInadequateVoltLimitSet, 0),
         [] { return PVDefaults().PVCInadequateVoltLimitSet; }, false,
         "Inadequate Voltage Limit Set must be 1, 2, 3, or 4."},
        {"InadequateVoltLimitSetHigh", byte(P::setInadequateVoltLimitSetHigh, 5),
         [] { return PVDefaults().PVCInadequateVoltLimitSetHigh; }, false,
         "Inadequate High Voltage Limit Set must be 1, 2, 3, or 4."},
        {"InadequateVolt", real(P::setInadequateVolt, -0.1f),
         [] { return PVDefaults().PVCInadequateVolt; }, true,
         "Inadequate voltage must be larger than or equal to zero."},
        {"InadequateVoltHigh", real(P::setInadequateVoltHigh, -1),
         [] { return PVDefaults().PVCInadequateVoltHigh; }, true,
         "Inadequate voltage must be larger than or equal to zero."},
        {"MinKV", real(P::setMinKV, 0), [] { return PVDefaults().PVCMinKV; }, true,
         "Minimum KV must be larger than zero."},
        {"MaxKV", real(P::setMaxKV, -5), [] { return PVDefaults().PVCMaxKV; }, true,
         "Maximum KV must be larger than zero."},
        {"CollapseCushion", real(P::setCollapseCushion, -1),
         [] { return PVDefaults().PVCCollapseCushion; }, true,
         "Collapse Cushion must be larger than or equal to zero."},
        {"LowVCushion", real(P::setLowVCushion, -1), [] { return PVDefaults().PVCLowVCushion; },
         true, "Low Voltage Cushion must be larger than or equal to zero."},
    };
    for (const Case& c : cases) {
        const double before = c.get();
        std::string msg;
        EXPECT_EQ(c.set(msg), c.answer) << c.name;
        EXPECT_EQ(msg, c.message) << c.name;
        EXPECT_EQ(c.get(), before) << c.name << " stored a refused value";
    }

    // Values that keep the rules are stored and clear the message.
    std::string msg = "old";
    EXPECT_TRUE(P::setMinStep(0.001f, msg));
    EXPECT_EQ(msg, "");
    EXPECT_FLOAT_EQ(PVDefaults().PVCMinStep, 0.001f);
    for (float pf : {0.0f, 1.0f}) {
        P::setPowerFac(pf, msg);
        EXPECT_EQ(PVDefaults().PVCPowerFac, pf);
    }
    EXPECT_TRUE(P::setInadequateVoltLimitSetHigh(4, msg));
    EXPECT_TRUE(P::setCTGFileType(2, msg));
    EXPECT_EQ(PVDefaults().PVCCTGFileType, 2);
}

TEST_F(PVOptionsTest, FileNameSettersRefuseWithTheirClosingSentence) {
    const std::string prefix =
        "File names cannot contain any of the following characters: \r\n\r\n"
        "   \\ / : * ? . \" < > | \r\n\r\n";
    std::string msg;
    EXPECT_FALSE(P::setStateArchivePrefix("run?", msg));
    EXPECT_EQ(msg, prefix + "The specified file prefix is invalid.");
    EXPECT_FALSE(P::setStateArchivePrefix("run.1", msg));
    EXPECT_TRUE(P::setStateArchivePrefix("run_1", msg));
    EXPECT_TRUE(P::setStateArchivePrefix("", msg));
    EXPECT_EQ(PVDefaults().PVCStateArchivePrefix.get(), "");

    EXPECT_FALSE(P::setOutFileName("out|put.txt", msg));
    EXPECT_EQ(msg, prefix + "The specified output file is invalid.");
    EXPECT_TRUE(P::setOutFileName("/tmp/pv/results.txt", msg));
    EXPECT_TRUE(P::setOutFileName("pv_@MODELFIELD(CASE)_out.txt", msg));
    EXPECT_FALSE(P::setQVOptionsFile("qv<1>.aux", msg));
    EXPECT_EQ(msg, prefix + "The specified file prefix is invalid.");
    EXPECT_FALSE(P::setCtgFileName("ctg*.aux", msg));
    EXPECT_TRUE(P::setCtgFileName("/data/ctg list.aux", msg));
    EXPECT_EQ(PVDefaults().PVCCtgFileName.get(), "/data/ctg list.aux");

    // Through the fields a refusal answers false and is shown; an empty
    // directory is written and clears the folder.
    EXPECT_FALSE(putWithMessage(*opt, 839, 0, "a?b", msg));
    EXPECT_EQ(msg, prefix + "The specified file prefix is invalid.");
    objectSwitches().PutDataShowMessages = true;
    {
        ShownMessages shown;
        EXPECT_FALSE(opt->PutData(3051, 0, "0"));
        EXPECT_TRUE(shown.contains("PV IslandBasedAGC tolerance must be greater than 0"));
        // Refusals of the first family pass silently.
        EXPECT_TRUE(opt->PutData(833, 0, "0"));
        EXPECT_EQ(shown.lines().size(), 1u);
    }
    ASSERT_TRUE(put(*opt, 838, 0, "/tmp/states"));
    EXPECT_TRUE(opt->PutDataAllowBlanksObject(838, 0));
    EXPECT_TRUE(opt->PutDataAllowBlanksObject(889, 0));
    EXPECT_FALSE(opt->PutDataAllowBlanksObject(839, 0));
    EXPECT_TRUE(put(*opt, 838, 0, ""));
    EXPECT_EQ(PVDefaults().PVCStoreStatesWhere.get(), "");
}

TEST_F(PVOptionsTest, WrittenTextsOfTheTransferAndRampingFields) {
    struct Case {
        uint16_t field;
        int32_t loc;
        const char* written;
        bool answer;
        const char* read;
    };
    const Case cases[] = {
        {836, 0, "85", true, "0.85"},   // a percentage
        {836, 0, "101", true, "0.85"},  // 1.01 breaks the rule, silently
        {836, 0, "abc", true, "0.85"},  // not a number: kept
        {3051, 0, "0", false, "0.05"},
        {3934, 0, "inter", true, "Interface"},
        {3934, 0, "", true, "Interface"},
        {3934, 0, "xyz", true, "Interface"},
        {3934, 0, " injection", true, "InjectionGroup"},
        {1373, 0, "source", true, "SOURCE"},
        {1373, 0, " Sink ", true, "SINK"},
        {1373, 0, "maybe", true, "SINK"},
        {1373, 0, "No", true, "NO"},
        {1373, 2, "Yes", true, "YES"},
        {1373, 1, "meritclose", true, "MERITCLOSE"},
        {1373, 1, "close", true, "MERITCLOSE"},
        {1701, 0, "existing", true, "EXISTINGRATIOS"},
        {1701, 0, "yes", true, "SPECIFY"},
        {1701, 0, "q", true, "SPECIFY"},
        {1701, 0, "No", true, "CONSTPOWER"},
        {844, 0, "vm", true, "Vm"},
        {844, 0, "PTI", true, "PTI"},
        {844, 0, "other", true, "None"},
        {886, 0, "4", true, "4"},
        {837, 0, "0", true, "1"},
        {183, 2, "Path Z", true, "Path Z"},
        {3935, 1, "YES", true, "YES"},
        {842, 0, "YES", true, "YES"},  // legacy: answered though never offered
        {1703, 4, "0.25", true, "0.25"},
        {1704, 5, "0.75", true, "0.75"},
        {507, 0, "0", true, "0"},
        {846, 0, "-2", true, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(put(*opt, c.field, c.loc, c.written), c.answer) << c.field << " " << c.written;
        EXPECT_EQ(text(c.field, c.loc), c.read) << c.field << " " << c.written;
    }
    EXPECT_TRUE(PVDefaults().PVCUseGenMeritOrderSource == false &&
                PVDefaults().PVCUseGenMeritOrderSink == false);
    EXPECT_EQ(PVDefaults().PVCUseEconomicMeritOrderSink, TIGEconMeritOrderType::igemotYes);
    EXPECT_FLOAT_EQ(PVDefaults().PVCSellerpfQi, 0.25f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCBuyerpfQz, 0.75f);
    EXPECT_TRUE(PVDefaults().PVCUseInterfaceZ);
    EXPECT_FALSE(PVDefaults().PVCUseInterfaceY);
    EXPECT_TRUE(PVDefaults().PVCPauseBetweenItr);
    EXPECT_EQ(opt->SGGetField(1373, 0, 0, 0), "NO ");
}

TEST_F(PVOptionsTest, PowerAndAngleFieldsAreWrittenInDisplayUnits) {
    std::string msg;
    P::setMaxReverseTransfer(0.1f, msg);
    EXPECT_EQ(text(834, 1, 2), "10.00");
    ASSERT_TRUE(put(*opt, 834, 1, "25"));
    EXPECT_FLOAT_EQ(PVDefaults().PVCMaxReverseTransfer, 0.25f);
    EXPECT_TRUE(put(*opt, 834, 1, "0"));  // refused silently
    EXPECT_FLOAT_EQ(PVDefaults().PVCMaxReverseTransfer, 0.25f);
    ASSERT_TRUE(put(*opt, 3937, 0, "150"));
    EXPECT_FLOAT_EQ(PVDefaults().PVCInterfaceZMWSetpoint, 1.5f);
    PVDefaults().PVCInterfaceAngle = 0.5f;
    EXPECT_NEAR(std::stod(text(3936)), 28.648, 1e-3);
    ASSERT_TRUE(put(*opt, 3936, 0, "90"));
    EXPECT_NEAR(PVDefaults().PVCInterfaceAngle, M_PI / 2, 1e-6);
    // The maximum shift (location 0) is per unit and not scaled.
    ASSERT_TRUE(put(*opt, 834, 0, "3"));
    EXPECT_FLOAT_EQ(PVDefaults().PVCMaxShift, 3.0f);
}

TEST_F(PVOptionsTest, BaseChangeScalesOnlyThePerUnitOptions) {
    std::string msg;
    P::setMaxShift(4, msg);
    PVDefaults().PVCInterfaceZMWSetpoint = 2;
    PVDefaults().PVCBuyerpfi = 0.5f;
    P::ChangePUValuesForNewSBase(100, 200);
    EXPECT_FLOAT_EQ(PVDefaults().PVCMinStep, 0.05f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCIniStep, 0.5f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCMaxShift, 2.0f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCMaxReverseTransfer, 5.0f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCIslandBasedAGCTolerance, 0.025f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCInterfaceZMWSetpoint, 1.0f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCCOIPDCIMaxMW, 3100.0f);
    EXPECT_FLOAT_EQ(PVDefaults().PVCBuyerpfi, 0.5f);
    // A base that is not positive changes nothing.
    P::ChangePUValuesForNewSBase(0, 200);
    EXPECT_FLOAT_EQ(PVDefaults().PVCIniStep, 0.5f);
}

TEST_F(PVOptionsTest, VoltageCheckResultAndQVFields) {
    struct Case {
        uint16_t field;
        int32_t loc;
        const char* written;
        bool answer;
        const char* read;
    };
    const Case cases[] = {
        {1839, 1, "limit", true, "Limit"},
        {1839, 1, "X", true, "Limit"},
        {1839, 1, "", true, "Limit"},
        {1839, 0, " set", true, "Set"},
        {1840, 0, "C", true, "C"},
        {1840, 0, "E", true, "C"},  // beyond D: refused without a word
        {1840, 1, "b", true, "B"},
        {4843, 1, " stop ", true, "Stop"},
        {4843, 1, "halt", true, "Stop"},
        {840, 0, "critical base", true, "Critical Base"},
        {840, 0, "all", true, "All"},
        {840, 0, "some", true, "None"},
        {1428, 0, "aux_vmb", true, "AUX_VmB"},
        {1428, 0, "aux", true, "AUX"},
        {1428, 0, "pwb", true, "VmB"},
        {892, 0, "ALL CTGS", true, "All Ctgs"},
        {892, 0, "all", true, "Just Unsolved"},
        {845, 0, "-1", true, "0.9"},
        {845, 1, "1.2", true, "1.2"},
        {1617, 6, "YES", true, "YES"},
        {1617, 7, "Lines 345", true, "Lines 345"},
        {899, 0, "qv.aux", true, "qv.aux"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(put(*opt, c.field, c.loc, c.written), c.answer) << c.field << " " << c.written;
        EXPECT_EQ(text(c.field, c.loc), c.read) << c.field << " " << c.written;
    }
    EXPECT_EQ(PVDefaults().PVCInadequateVoltTypeHigh, 1);
    EXPECT_EQ(PVDefaults().FlagInterfaceViolation, TPVViolationMonitoringType::pvviolStop);
    EXPECT_EQ(PVDefaults().FlagBranchViolation, TPVViolationMonitoringType::pvviolIgnore);
    EXPECT_TRUE(PVDefaults().PVCTrackLineLims);
    EXPECT_EQ(PVDefaults().PVCTrackLineLimsFilter.get(), "Lines 345");

    // The limit set reads as the column header of the bus limit set.
    std::string msg;
    P::setInadequateVoltLimitSet(1, msg);
    EXPECT_EQ(text(1840), BusLimitNames().GetLimitColHeader(0));
}

TEST_F(PVOptionsTest, PlotFieldsShareTheirUseFlag) {
    struct Case {
        uint16_t field;
        const char* written;
        bool answer;
        const char* read;
    };
    const Case cases[] = {
        {2684, "12", true, "12"},           {2684, "", true, "12"},
        {2684, "Default", true, "-1"},      {2684, "-5", true, "-1"},
        {2683, "0", true, "Default"},       {2683, "3", true, "3"},
        {2683, "deflt", true, "Default"},   {1708, "dash dot", true, "Dash Dot"},
        {1708, "2", true, "Dot"},           {1301, "hex", true, "Hexagon"},
        {1301, "DEFAULT", true, "Default"}, {4350, "label", true, "Label"},
        {4350, "Name", false, "Label"},     {4350, "name_kv", true, "Name_KV"},
        {2681, "NO", true, "NO"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(put(*opt, c.field, 0, c.written), c.answer) << c.field << " " << c.written;
        EXPECT_EQ(text(c.field), c.read) << c.field << " " << c.written;
    }
    EXPECT_FALSE(PVDefaults().UsePlotColor);
    std::string msg;
    EXPECT_FALSE(putWithMessage(*opt, 4350, 0, "Name", msg));
    EXPECT_EQ(msg, "");

    // Styling a series takes only the options whose flag is set.
    TPlotLineSeries line;
    line.LinePen.Width = 4;
    line.LinePen.Style = TPlotLineStyle::Dot;
    PVDefaults().PlotColor = 255;
    PVDefaults().UsePlotColor = true;
    PVDefaults().UsePlotLineStyle = false;
    PVDefaults().PlotLineThickness = 1;
    PVDefaults().UsePlotLineThickness = true;
    P::ApplySpecialAttributesForLines(line);
    EXPECT_EQ(line.SeriesColor, 255);
    EXPECT_EQ(line.LinePen.Color, 255);
    EXPECT_EQ(line.LinePen.Style, TPlotLineStyle::Dot);
    EXPECT_EQ(line.LinePen.Width, 1);
    EXPECT_TRUE(line.FastPen);
    PVDefaults().PlotLineThickness = 2;
    P::ApplySpecialAttributesForLines(line);
    EXPECT_FALSE(line.FastPen);

    TPlotPointSeries points;
    PVDefaults().UsePlotColor = false;
    PVDefaults().PlotPointStyle = TPlotPointStyle::Triangle;
    PVDefaults().UsePlotPointStyle = true;
    P::ApplySpecialAttributesForPoints(points);
    EXPECT_EQ(points.SeriesColor, 0);
    EXPECT_EQ(points.Pointer.BrushColor, 0);
    EXPECT_EQ(points.Pointer.Style, TPlotPointStyle::Triangle);
}

TEST_F(PVOptionsTest, ToggledFieldsCycleThroughTheirValues) {
    using V = std::vector<std::string>;
    EXPECT_EQ(cycle(1373, 0, 4), (V{"NO", "SOURCE", "SINK", "YES", "NO"}));
    EXPECT_EQ(cycle(1373, 1, 3), (V{"NO", "YES", "MERITCLOSE", "NO"}));
    EXPECT_EQ(cycle(1701, 0, 3), (V{"CONSTPOWER", "EXISTINGRATIOS", "SPECIFY", "CONSTPOWER"}));
    EXPECT_EQ(cycle(3934, 0, 2), (V{"InjectionGroup", "Interface", "InjectionGroup"}));
    EXPECT_EQ(cycle(840, 0, 3), (V{"None", "Critical Base", "All", "None"}));
    EXPECT_EQ(cycle(1428, 0, 3), (V{"VmB", "AUX_VmB", "AUX", "VmB"}));
    EXPECT_EQ(cycle(892, 0, 2), (V{"Just Unsolved", "All Ctgs", "Just Unsolved"}));
    EXPECT_EQ(cycle(1839, 1, 3), (V{"Value", "Limit", "Set", "Value"}));
    EXPECT_EQ(cycle(4843, 0, 3), (V{"Ignore", "Log", "Stop", "Ignore"}));
    EXPECT_EQ(cycle(4350, 0, 3), (V{"Number", "Name_KV", "Label", "Number"}));
    EXPECT_EQ(cycle(1708, 0, 6),
              (V{"Default", "Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Default"}));
    EXPECT_EQ(cycle(1301, 0, 10),
              (V{"Default", "Circle", "Diamond", "DownTriangle", "Hexagon", "LeftTriangle",
                 "Rectangle", "RightTriangle", "SmallDot", "Triangle", "Default"}));
    EXPECT_EQ(cycle(3935, 1, 1), (V{"NO", "YES"}));
    EXPECT_EQ(cycle(1617, 8, 1), (V{"NO", "YES"}));
    EXPECT_TRUE(PVDefaults().PVCTrackIntLims);
    std::string msg;
    P::setInadequateVoltLimitSetHigh(4, msg);
    opt->ToggleToNext(1840, 1);
    EXPECT_EQ(PVDefaults().PVCInadequateVoltLimitSetHigh, 1);
    // A stored identifier style outside the three stays.
    PVDefaults().PlotObjectID = TIDType::idName;
    opt->ToggleToNext(4350, 0);
    EXPECT_EQ(PVDefaults().PlotObjectID, TIDType::idName);

    std::vector<std::string> choices;
    opt->ToggleChoices(892, 0, choices);
    EXPECT_EQ(choices, (V{"All CTGs", "Just Unsolved"}));
    opt->ToggleChoices(1701, 0, choices);
    EXPECT_EQ(choices, (V{"Specify", "ConstPower", "ExistingRatios"}));
    opt->ToggleChoices(1840, 0, choices);
    EXPECT_EQ(choices, (V{"A", "B", "C", "D"}));
    opt->ToggleChoices(890, 0, choices);
    EXPECT_EQ(choices, (V{"YES", "NO"}));
}

TEST_F(PVOptionsTest, AvailabilityTogglingAndAuthorityOfTheFields) {
    const ClassInfo& cls = opt->classInfo();
    const uint16_t toggled[] = {843,  884,  890,  891,  897,  898,  1075, 1077, 1373,
                                1701, 2837, 3934, 3935, 4460, 840,  841,  848,  849,
                                850,  852,  892,  893,  901,  1301, 1428, 1708, 1839,
                                1840, 2597, 2681, 2755, 2844, 3056, 3333, 4350, 4843};
    for (uint16_t f : toggled)
        EXPECT_TRUE(opt->ToggleAllow(f, 0)) << f;
    for (uint16_t f : {842, 2684, 2683, 845, 833, 887, 889, 1703, 886, 844})
        EXPECT_FALSE(opt->ToggleAllow(f, 0)) << f;
    EXPECT_TRUE(opt->ToggleAllow(1617, 4));
    EXPECT_FALSE(opt->ToggleAllow(1617, 5));

    const std::pair<uint16_t, int32_t> maxLocs[] = {
        {183, 2},  {1373, 2}, {1703, 5}, {1704, 5}, {834, 1},  {3935, 1},
        {845, 1},  {848, 1},  {849, 1},  {901, 1},  {1839, 1}, {1840, 1},
        {3333, 1}, {4843, 1}, {1617, 9}, {833, 0},  {887, 0}};
    for (const auto& [f, expected] : maxLocs) {
        int32_t maxLoc = -1;
        EXPECT_FALSE(cls.SGGetFieldAvail(f, 0, maxLoc, nullptr).empty()) << f;
        EXPECT_EQ(maxLoc, expected) << f;
    }
    // Legacy fields are answered but never offered.
    for (uint16_t f : {842, 837, 844, 625, 507, 508, 846, 847}) {
        int32_t maxLoc = 0;
        EXPECT_TRUE(cls.SGGetFieldAvail(f, 0, maxLoc, nullptr).empty()) << f;
        EXPECT_EQ(opt->EnterAuthorityLevel(f, 0), kLevelRun) << f;
    }
    for (uint16_t f : {887, 1617, 4350, 2684})
        EXPECT_EQ(opt->EnterAuthorityLevel(f, 0), kLevelRun) << f;

    // Only the plot colour is a colour field.
    EXPECT_TRUE(cls.Colorable(*opt, 2684, 0));
    EXPECT_EQ(cls.ColorableNoneString(*opt, 2684, 0), "Default");
    EXPECT_FALSE(cls.Colorable(*opt, 2683, 0));
}

TEST_F(PVOptionsTest, TheConciseNamesAreExactlyTheOfferedFields) {
    const ClassInfo& cls = opt->classInfo();
    std::set<std::pair<uint16_t, int32_t>> named;
    for (const ApplicationNameTable& t : applicationNameTables()) {
        if (std::string(t.applicationClass) != "TPVCurveApplication") continue;
        for (const ApplicationVariableName& n : t.names) {
            int32_t maxLoc = 0;
            EXPECT_FALSE(cls.SGGetFieldAvail(n.field, n.loc, maxLoc, nullptr).empty()) << n.name;
            named.insert({n.field, n.loc});
        }
    }
    EXPECT_EQ(named.size(), 96u);
    TSGFieldList fields;
    TPVCurveApplication::Class().addFileFormatFields(fields);
    std::set<std::pair<uint16_t, int32_t>> offered;
    for (int32_t i = 0; i < fields.Count(); ++i)
        offered.insert({static_cast<uint16_t>(fields.item(i)->TheField), fields.item(i)->busloc});
    EXPECT_EQ(offered, named);
    // The record carries no sub-object block.
    EXPECT_TRUE(cls.SubObjectClasses().empty());
}

TEST_F(PVOptionsTest, EveryOfferedFieldReadsBackWhatItWrites) {
    // Move every option away from its factory value.
    std::string msg;
    PVDefaults().PVCSource = "Seller";
    PVDefaults().PVCInterfaceY = "IF Y";
    PVDefaults().PVCRampingMethod = TPVRampingMethod::pvrampInterface;
    P::setMaxReverseTransfer(0.37f, msg);
    PVDefaults().PVCInterfaceAngle = 0.25f;
    PVDefaults().PVCUseGenMeritOrderSource = true;
    PVDefaults().PVCUseEconomicMeritOrderSink = TIGEconMeritOrderType::igemotMeritClose;
    PVDefaults().PVCUseZIPFactors = TPVCZIPFactorType::pvcZIPExistingRatios;
    PVDefaults().PVCSellerpfz = 0.125f;
    P::setPowerFac(0.5f, msg);
    P::setMinStep(0.5f, msg);
    PVDefaults().pvcNumLimitingCases = 3;
    P::setInadequateVoltType(2, msg);
    P::setInadequateVoltLimitSetHigh(3, msg);
    PVDefaults().FlagBranchViolation = TPVViolationMonitoringType::pvviolLog;
    PVDefaults().PVCTrackShuntLims = true;
    PVDefaults().PVCTrackShuntLimsFilter = "Shunts";
    PVDefaults().PVCArchiveState = 2;
    PVDefaults().PVCArchiveStatesAs = 0;
    P::setOutFileName("/tmp/pv out.txt", msg);
    PVDefaults().PVCQVCtgPolicy = TPVCQVCtgPolicy::pvcqvAllCtg;
    PVDefaults().PVCQVMaxVDec = 0.02f;
    PVDefaults().PlotColor = 4242;
    PVDefaults().UsePlotColor = true;
    PVDefaults().PlotLineStyle = TPlotLineStyle::DashDotDot;
    PVDefaults().UsePlotLineStyle = true;
    PVDefaults().PlotPointStyle = TPlotPointStyle::SmallDot;
    PVDefaults().UsePlotPointStyle = true;
    PVDefaults().PlotObjectID = TIDType::idLabel;
    PVDefaults().PlotVisible = false;

    TSGFieldList fields;
    TPVCurveApplication::Class().addFileFormatFields(fields);
    ASSERT_GT(fields.Count(), 90);
    std::vector<std::pair<std::pair<uint16_t, int32_t>, std::string>> written;
    for (int32_t i = 0; i < fields.Count(); ++i) {
        const auto f = static_cast<uint16_t>(fields.item(i)->TheField);
        const int32_t loc = fields.item(i)->busloc;
        written.push_back({{f, loc}, opt->SGGetField(f, loc, 0, 7)});
    }
    const TPVDefaults before = PVDefaults();
    P::initFieldsFromFactory();
    PVDefaults().PVCSource = "";
    for (const auto& [address, value] : written)
        EXPECT_TRUE(put(*opt, address.first, address.second, value))
            << address.first << ":" << address.second << " " << value;
    for (const auto& [address, value] : written)
        EXPECT_EQ(opt->SGGetField(address.first, address.second, 0, 7), value)
            << address.first << ":" << address.second;
    EXPECT_EQ(PVDefaults().PVCSource.get(), "Seller");
    EXPECT_EQ(PVDefaults().PVCRampingMethod, before.PVCRampingMethod);
    EXPECT_NEAR(PVDefaults().PVCMaxReverseTransfer, before.PVCMaxReverseTransfer, 1e-6);
    EXPECT_NEAR(PVDefaults().PVCInterfaceAngle, before.PVCInterfaceAngle, 1e-6);
    EXPECT_EQ(PVDefaults().PlotColor, 4242);
    EXPECT_EQ(PVDefaults().PlotPointStyle, TPlotPointStyle::SmallDot);
    EXPECT_FALSE(PVDefaults().PlotVisible);
}

TEST_F(PVOptionsTest, OptionRowsOfTheApplicationReachTheOptions) {
    TApplicationList list;
    TApplicationClass* app = CaseModelGetApplication(list, TVmAppType::vmaPVC);
    ASSERT_NE(app, nullptr);
    EXPECT_NE(dynamic_cast<TPVOptions*>(app->getOptions()), nullptr);
    TApplicationClassOption* row = app->FindOptionByName("rampstepsizeminpu");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->classInfo().objectName(), "PVCurve_Options_Value");
    EXPECT_EQ(row->MySGFieldType, 833);
    ASSERT_TRUE(put(*row, kOptionRowValue, 0, "0.4"));
    EXPECT_FLOAT_EQ(PVDefaults().PVCMinStep, 0.4f);
    TApplicationClassOption* reverse = app->FindOptionByName("StopMaxShiftReverseMW");
    ASSERT_NE(reverse, nullptr);
    EXPECT_EQ(reverse->MyBusLoc, 1);
    std::string msg;
    EXPECT_FALSE(
        putWithMessage(*app->FindOptionByName("RampTolerancepu"), kOptionRowValue, 0, "-1", msg));
    EXPECT_EQ(msg, "PV IslandBasedAGC tolerance must be greater than 0");
    // The application answers the field protocol of its options.
    EXPECT_TRUE(put(*app, 1617, 1, "Gens"));
    EXPECT_EQ(PVDefaults().PVCTrackGenLimsFilter.get(), "Gens");
}

}  // namespace
}  // namespace kx::test
