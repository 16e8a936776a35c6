// Contingency options: record, setters, derived answers, the field protocol
// with its keywords and older integer forms, and the solution-option
// overrides (one by one, as text, and as a SUBDATA section).
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "OptionsTestSupport.hpp"
#include "platform/Exception.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/options/OptionsCTG.hpp"

namespace kx::test {
namespace {

class CTGOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TCTGOptions::initFieldsFromFactory();
        TCTGPrimaryOptions::initFieldsFromFactory();
        ApplicationOptionsClassByType(TVmAppType::vmaSOL)->initFieldsFromFactory();
        opt = ApplicationOptionsClassByType(TVmAppType::vmaCTG)->createInstance();
        primary = ApplicationOptionsClassByType(TVmAppType::vmaCTGPrimary)->createInstance();
    }
    TCTGOptionSet& S() { return TCTGOptions::Options(); }
    TCTGDefaults& V() { return TCTGOptions::GetCTGDefaultsRecord(); }

    VmPtr<TApplicationOptions> opt;
    VmPtr<TApplicationOptions> primary;
};

TEST_F(CTGOptionsTest, FactoryValuesAndTheCaseReset) {
    EXPECT_EQ(opt->classInfo().objectName(), "CTG_Options");
    EXPECT_EQ(primary->classInfo().objectName(), "CTGP_Options");
    EXPECT_EQ(V().WhatToDoWithBC, 1);
    EXPECT_FLOAT_EQ(V().BCFlowsAlwaysMore, 999.0f);
    EXPECT_EQ(V().ReportMaxVioPerType, 9999u);
    EXPECT_EQ(V().ReportFieldSeparator, '$');
    EXPECT_EQ(V().ScreenNumBranch, 20);
    EXPECT_TRUE(V().ScreenIncludeVoltage);
    EXPECT_FALSE(TCTGPrimaryOptions::GetCTGDefaultsRecord().ScreenIncludeVoltage);
    EXPECT_EQ(fieldText(*opt, 4630), "YES");
    EXPECT_EQ(fieldText(*primary, 4630), "NO");

    // The reset keeps what belongs to no case and restores what does.
    V().ReportCondense = true;
    V().ReportAll = true;
    V().ActiveCTGLabel = "running";
    CTGSharedValues().TSMaxTimeDelay = 5;
    TCTGOptions::resetCaseSpecificOptions();
    EXPECT_TRUE(V().ReportCondense);
    EXPECT_FALSE(V().ReportAll);
    EXPECT_DOUBLE_EQ(CTGSharedValues().TSMaxTimeDelay, 3600.0);
    TCTGOptions::initFieldsFromFactory();
    EXPECT_FALSE(V().ReportCondense);
    EXPECT_EQ(V().ActiveCTGLabel.get(), "running");
}

TEST_F(CTGOptionsTest, SettersRefuseWithTheirTexts) {
    std::string err;
    EXPECT_FALSE(S().SetCalculationMethod(3, err));
    EXPECT_EQ(err,
              "Calculation Method must be either AC, DC or DCPS (or for older files the "
              "integer 0, 1, or 2)");
    EXPECT_TRUE(S().SetCalculationMethod(2, err));
    EXPECT_EQ(V().CalculationMethod, 2);
    EXPECT_TRUE(S().SetFullSave(300, err));
    EXPECT_EQ(V().FullSave, 255);
    EXPECT_FALSE(S().SetFullSave(-1, err));
    EXPECT_EQ(err, "FullSave must be greater than zero");
    EXPECT_TRUE(S().setStoreLODFS(258, err));
    EXPECT_EQ(V().StoreLODFS, 2);
    EXPECT_FALSE(S().setStoreLODFS(3, err));
    EXPECT_FALSE(S().setBCThreshold(0, 1, std::nan(""), err));
    EXPECT_EQ(err, "Base Case Flow Increase must be non-negative");
    EXPECT_FALSE(S().setWhatToDoWithBC(5, err));
    EXPECT_EQ(err, "5 not a valid setting for what to do with Base Case Violations");
    EXPECT_FALSE(S().setReportFieldSeparator('x', err));
    EXPECT_TRUE(S().setReportFieldSeparator(';', err));
    EXPECT_FALSE(S().SetReportMaxVioPerType(0, err));
    EXPECT_FALSE(S().setCTGPostAuxFile("bad|name", err));
    EXPECT_EQ(err, "Invalid file name.");
    const float tol = V().MakeUpPowerIslandTolerance;
    S().SetMakeUpPowerIslandTolerance(0);
    S().SetMakeUpPowerIslandTolerance(-1);
    EXPECT_FLOAT_EQ(V().MakeUpPowerIslandTolerance, tol);
}

TEST_F(CTGOptionsTest, DerivedAnswers) {
    using C = TCTGCalculationMethod;
    EXPECT_EQ(S().UtilizedCalculationMethod(false, false), C::ccmAC);
    EXPECT_EQ(S().UtilizedCalculationMethod(true, false), C::ccmFullDC);
    V().UseScreenCalculationMethod = true;
    V().ScreenMethod = TCTGScreenMethod::csmDCPS;
    V().IterateOnActionStatus = true;
    EXPECT_EQ(S().UtilizedCalculationMethod(false, false), C::ccmIteratedScreenDCPS);
    EXPECT_EQ(S().UtilizedCalculationMethod(false, true), C::ccmAC);
    V().UseScreenCalculationMethod = false;

    V().ScreenAllow = TCTGScreenChoice::cscYES;
    V().CalculationMethod = 1;
    EXPECT_EQ(S().GetScreenAllowWhenRunningAnalysis(false), TCTGScreenChoice::cscNO);
    V().ScreenAllow = TCTGScreenChoice::cscOnlyScreen;
    EXPECT_EQ(S().GetScreenAllowWhenRunningAnalysis(false), TCTGScreenChoice::cscOnlyScreen);

    V().BCNeverLessReporting = true;
    V().WhatToDoWithBC = 1;
    V().BCFlows = 5;
    V().BCFlowsNeverLess = 10;
    S().ForceBCValueConsistency();
    EXPECT_FLOAT_EQ(V().BCFlows, 5);
    V().WhatToDoWithBC = 2;
    S().ForceBCValueConsistency();
    EXPECT_FLOAT_EQ(V().BCFlows, 10);
}

TEST_F(CTGOptionsTest, ChangeProceduresRunOncePerActualChange) {
    int calls = 0;
    S().AddProcForChange("Form", [&] { ++calls; });
    S().SetIterateOnActionStatus(false);  // unchanged
    EXPECT_EQ(calls, 0);
    S().SetIterateOnActionStatus(true);
    EXPECT_EQ(calls, 1);
    S().RemoveProcForChange("FORM");
    S().SetIterateOnActionStatus(false);
    EXPECT_EQ(calls, 1);
    // A procedure that changes the option again does not start the
    // procedures a second time; one that throws does not stop later runs.
    S().AddProcForChange("again", [&] {
        ++calls;
        S().SetIterateOnActionStatus(!S().values().IterateOnActionStatus);
    });
    S().SetIterateOnActionStatus(true);
    EXPECT_EQ(calls, 2);
    S().AddProcForChange("again", [&] {
        ++calls;
        throw Exception("form gone");
    });
    EXPECT_THROW(S().SetIterateOnActionStatus(!S().values().IterateOnActionStatus), Exception);
    S().RemoveProcForChange("again");
    S().AddProcForChange("form", [&] { ++calls; });
    S().SetIterateOnActionStatus(!S().values().IterateOnActionStatus);
    EXPECT_EQ(calls, 4);
    S().RemoveProcForChange("form");
    // The primary class takes no procedures.
    TCTGPrimaryOptions::Options().AddProcForChange("Form", [&] { ++calls; });
    TCTGPrimaryOptions::Options().SetIterateOnActionStatus(true);
    EXPECT_EQ(calls, 4);
}

struct FieldCase {
    uint16_t field;
    int32_t loc;
    const char* text;
    bool result;
    const char* readBack;  // trimmed text read afterwards
};

class CTGFieldTest : public CTGOptionsTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(CTGFieldTest, WritesAndReadsBack) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(put(*opt, c.field, c.loc, c.text), c.result) << c.text;
    EXPECT_EQ(fieldText(*opt, c.field, c.loc, 0, 1), c.readBack) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, CTGFieldTest,
    ::testing::Values(
        FieldCase{757, 0, "dcps", true, "DCPS"}, FieldCase{757, 0, "1", true, "DC"},
        FieldCase{757, 0, "3", false, "AC"}, FieldCase{769, 0, "5", true, "Ignore"},
        FieldCase{769, 0, "2", true, "ConstMvar"},
        FieldCase{981, 0, "YES", true, "Area Part Factors"},
        FieldCase{981, 0, "No", true, "Gen Part Factors"},
        FieldCase{981, 0, "Same as Power Flow", true, "Same as Power Flow"},
        FieldCase{981, 0, "", true, "Area Part Factors"},
        FieldCase{789, 0, "ALWAYS", true, "CHECK"},
        FieldCase{4602, 0, "screenonly", true, "ScreenOnly"},
        FieldCase{4602, 0, "maybe", true, "NO"}, FieldCase{659, 0, " all ", true, "All"},
        FieldCase{659, 0, "Filter", true, "Filter"}, FieldCase{659, 1, "", true, "None"},
        FieldCase{920, 0, "300", true, "255"}, FieldCase{920, 0, "-1", false, "0"},
        FieldCase{1129, 0, "258", true, "2"}, FieldCase{1129, 0, "3", false, "0"},
        FieldCase{701, 0, "9", false, "3"}, FieldCase{714, 0, "", false, "$"},
        FieldCase{3981, 0, "PR", true, "PRETTY NAME_NUMBER"},
        FieldCase{3981, 0, "pretty number", true, "PRETTY NUMBER"},
        FieldCase{3981, 0, "NAME", true, "NAME_KV"}, FieldCase{3981, 0, "xyz", true, "NUMBER"},
        FieldCase{600, 0, "0", true, "0.1"}, FieldCase{625, 0, "x", true, ""}));

TEST_F(CTGOptionsTest, WidthsLabelsAndMakeUpPowerInMW) {
    EXPECT_EQ(opt->SGGetField(920, 0, 0, 0), "   0");
    put(*opt, 920, 0, "300");
    EXPECT_EQ(opt->SGGetField(920, 0, 0, 0), " 255");
    EXPECT_EQ(opt->SGGetField(1144, 0, 0, 0), "      9999");
    EXPECT_EQ(opt->EnterAuthorityLevel(204, 0), kLevelNever);
    EXPECT_EQ(opt->EnterAuthorityLevel(3098, 0), kLevelExternal);
    EXPECT_EQ(opt->EnterAuthorityLevel(757, 0), kLevelRun);
    // 10 MW at a 100 MVA base is 0.1 per unit and reads back as 10.
    EXPECT_TRUE(put(*opt, 600, 2, "10"));
    EXPECT_FLOAT_EQ(V().MakeUpPowerIslandTolerance, 0.1f);
    EXPECT_EQ(fieldText(*opt, 600, 2, 0, 1), "10.0");
}

TEST_F(CTGOptionsTest, TogglesAndThePrimaryClassesChooser) {
    V().WhatToDoWithBC = 2;
    opt->ToggleToNext(696, 0);
    EXPECT_EQ(V().WhatToDoWithBC, 1);
    V().ReportIDBusBy = TIDType::idLabel;
    opt->ToggleToNext(701, 0);
    EXPECT_EQ(V().ReportIDBusBy, TIDType::idName);
    opt->ToggleToNext(4602, 0);
    EXPECT_EQ(V().ScreenAllow, TCTGScreenChoice::cscYES);
    EXPECT_FALSE(opt->classInfo().SGGetFieldAvail(701, 0).empty());
    EXPECT_TRUE(primary->classInfo().SGGetFieldAvail(701, 0).empty());
    EXPECT_FALSE(primary->classInfo().SGGetFieldAvail(757, 0).empty());
    EXPECT_TRUE(opt->classInfo().SGGetFieldAvail(789, 0).empty());
    EXPECT_TRUE(opt->classInfo().SGGetFieldAvail(600, 1).empty());
    EXPECT_TRUE(opt->classInfo().PutDataAllowBlanksClass(625));
    EXPECT_FALSE(opt->classInfo().PutDataAllowBlanksClass(757));
}

TEST_F(CTGOptionsTest, TransientModelListsKeepKnownClassesOnce) {
    TransientModelsInPowerFlowContingencyAnalysis() = {&TScaleApplication::Class(),
                                                       &TOPFApplication::Class()};
    EXPECT_TRUE(put(*opt, 2753, 0, "scale_options, Nothing, OPF_Options,Scale_Options"));
    EXPECT_EQ(CTGSharedValues().TSModelsTrip.size(), 2u);
    EXPECT_EQ(fieldText(*opt, 2753, 0), "Options,Options");
    TransientModelsInPowerFlowContingencyAnalysis().clear();
}

// --- Solution-option overrides ---------------------------------------------------------

TEST_F(CTGOptionsTest, OverridesOneByOne) {
    EXPECT_EQ(fieldText(*opt, 594), "Default");
    EXPECT_EQ(fieldText(*opt, 3098), "");
    EXPECT_TRUE(put(*opt, 594, 0, "y"));
    EXPECT_EQ(fieldText(*opt, 594), "YES");
    EXPECT_EQ(S().values().SolutionOptionValues.get(), "YES");
    EXPECT_TRUE(put(*opt, 594, 0, "default"));
    EXPECT_EQ(S().values().SolutionOptionFields.get(), "");
    EXPECT_EQ(S().values().SolutionOptionValues.get(), "");

    EXPECT_TRUE(put(*opt, 599, 0, "25"));
    EXPECT_EQ(fieldText(*opt, 599), "25");
    EXPECT_TRUE(put(*opt, 599, 0, "abc"));
    EXPECT_EQ(fieldText(*opt, 599), "Default");

    // The per-unit tolerance is the solution options' 600:0; the MVA one
    // stays without override.
    EXPECT_TRUE(put(*opt, 600, 1, "0.001"));
    EXPECT_EQ(fieldText(*opt, 600, 1), "0.001");
    EXPECT_EQ(fieldText(*opt, 600, 3), "Default");

    // Toggling a Boolean override: Default, YES, NO, Default.
    opt->ToggleToNext(593, 0);
    EXPECT_EQ(fieldText(*opt, 593), "YES");
    opt->ToggleToNext(593, 0);
    EXPECT_EQ(fieldText(*opt, 593), "NO");
    opt->ToggleToNext(593, 0);
    EXPECT_EQ(fieldText(*opt, 593), "Default");
    EXPECT_FALSE(opt->ToggleAllow(599, 0));
}

TEST_F(CTGOptionsTest, OverridesAsText) {
    std::string err;
    EXPECT_TRUE(S().setCTGSolutionOptions("MaxItr = 40, Foo = 1, ChkTaps", err));
    EXPECT_EQ(fieldText(*opt, 599), "40");
    EXPECT_NE(err.find("Unknown Variable: Foo"), std::string::npos) << err;
    EXPECT_NE(err.find("Incorrect Format: ChkTaps"), std::string::npos) << err;
    EXPECT_TRUE(put(*opt, 594, 0, "NO"));
    EXPECT_EQ(fieldText(*opt, 3098), "MaxItr = 40, ChkTaps = NO");
    EXPECT_TRUE(put(*opt, 3098, 0, "  "));
    EXPECT_EQ(S().values().SolutionOptionFields.get(), "");
    // A field named twice keeps its first pair; a field a secondary tool
    // may not set is left out.
    EXPECT_TRUE(S().setCTGSolutionOptions("MaxItr = 5, MaxItr = 6, MVABase = 50", err));
    EXPECT_EQ(fieldText(*opt, 3098), "MaxItr = 5");
}

TEST_F(CTGOptionsTest, OverridesWrittenAsSubdata) {
    std::string err;
    S().setCTGSolutionOptions("MaxItr = 50, ChkTaps = NO", err);
    std::vector<std::string> lines;
    opt->WriteSubObjects(lines, ',', &TSimSolutionApplication::Class(), 3);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"   <SUBDATA Sim_Solution_Options>", "     MaxItr,ChkTaps",
                                        "     50,NO", "   </SUBDATA>"}));
    lines.clear();
    S().values().SolutionOptionValues = "";
    opt->WriteSubObjects(lines, ',', &TSimSolutionApplication::Class(), 3);
    EXPECT_TRUE(lines.empty());
}

TEST_F(CTGOptionsTest, AMissingValueLineKeepsTheOverridesAndWarns) {
    std::string err;
    S().setCTGSolutionOptions("MaxItr = 50", err);
    TCircularListBoxGeneric log(nullptr, false);
    TStringsLineSource file = TStringsLineSource::fromText("MaxItr\n</SUBDATA>\n");
    auto& ctg = static_cast<TCTGOptions&>(*opt);
    EXPECT_TRUE(ctg.ReadSubObjectsFromLines(file, ' ', &TSimSolutionApplication::Class(), &log));
    EXPECT_EQ(fieldText(*opt, 599), "50");
    ASSERT_GE(log.ItemsCount(), 1);
    std::string all;
    for (int i = 0; i < log.ItemsCount(); ++i)
        all += log.Item(i) + "\n";
    EXPECT_NE(all.find("Warning: Sim_Solution_Options subdata for"), std::string::npos) << all;
    EXPECT_NE(all.find("No Values were found"), std::string::npos) << all;
    EXPECT_FALSE(ctg.ReadSubObjectsFromLines(file, ' ', &TScaleApplication::Class(), &log));
}

// --- The case reset, option by option ------------------------------------------------

struct ResetCase {
    uint16_t field;
    int32_t loc;
    const char* text;  // a value other than the factory one
    bool resets;       // restored by the case reset
};

// Every option written through its field, then the case reset: the options
// that belong to the case return to their factory value, the others keep
// what was written; the factory restore brings every one back.
TEST_F(CTGOptionsTest, CaseResetRestoresExactlyTheCaseOptions) {
    CTGSharedValues().DescriptionKind = 0;
    CTGSharedValues().DescriptionVariant = 2;
    const ResetCase cases[] = {
        {757, 0, "DC", true},
        {1832, 0, "YES", true},
        {674, 0, "YES", true},
        {3610, 0, "YES", true},
        {4095, 0, "YES", true},
        {3321, 0, "NO", true},
        {696, 0, "2", true},
        {696, 1, "YES", true},
        {696, 2, "YES", true},
        {696, 3, "YES", true},
        {697, 0, "5", true},
        {697, 1, "6", true},
        {697, 2, "7", true},
        {698, 0, "0.1", true},
        {698, 1, "0.2", true},
        {698, 2, "0.3", true},
        {699, 0, "0.1", true},
        {699, 1, "0.2", true},
        {699, 2, "0.3", true},
        {700, 0, "5", true},
        {700, 1, "6", true},
        {700, 2, "7", true},
        {1619, 0, "YES", true},
        {1620, 0, "3", true},
        {1621, 0, "HighBuses", true},
        {2124, 0, "YES", true},
        {701, 0, "0", true},
        {702, 0, "YES", true},
        {703, 0, "YES", true},
        {704, 0, "YES", true},
        {705, 0, "YES", false},
        {706, 0, "YES", true},
        {707, 0, "YES", true},
        {708, 0, "YES", false},
        {709, 0, "YES", false},
        {710, 0, "YES", false},
        {711, 0, "YES", false},
        {712, 0, "YES", false},
        {713, 0, "YES", false},
        {714, 0, "#", false},
        {1046, 0, "YES", false},
        {1087, 0, "NO", true},
        {1088, 0, "NO", true},
        {1089, 0, "NO", true},
        {1090, 0, "NO", true},
        {1091, 0, "YES", true},
        {1140, 0, "YES", true},
        {1141, 0, "YES", true},
        {1142, 0, "YES", true},
        {1143, 0, "YES", true},
        {1144, 0, "12", true},
        {625, 1, "start.aux", true},
        {625, 2, "solved.aux", true},
        {920, 0, "1", true},
        {921, 0, "5", true},
        {1126, 0, "NO", true},
        {1129, 0, "1", true},
        {4505, 1, "results.txt", true},
        {4506, 0, "YES", true},
        {4601, 0, "YES", true},
        {4602, 0, "YES", true},
        {4603, 0, "DCPS", true},
        {4604, 0, "1", true},
        {4604, 1, "2", true},
        {4604, 2, "3", true},
        {4604, 3, "4", true},
        {4630, 0, "NO", true},
        {4630, 1, "YES", true},
        {4842, 0, "7", true},
        {3845, 0, "YES", true},
        {40, 0, "75", true},
        {176, 0, "4", true},
        {659, 0, "Online", true},
        {659, 1, "MyLoads", true},
        {4817, 0, "8", true},
        {4817, 1, "9", true},
        {2743, 0, "20", true},
        {769, 0, "ConstVolt", false},
        {770, 0, "YES", false},
        {1167, 0, "YES", false},
        {981, 0, "Gen Part Factors", false},
        {600, 0, "0.2", false},
        {4599, 0, "YES", false},
        {695, 0, "NO", false},
        {3609, 0, "YES", false},
        {3098, 0, "MaxItr = 5", false},
        {3981, 0, "LABEL", false},
    };
    std::vector<std::string> factory, written;
    for (const ResetCase& c : cases) {
        factory.push_back(fieldText(*opt, c.field, c.loc));
        EXPECT_TRUE(put(*opt, c.field, c.loc, c.text)) << c.field << ":" << c.loc;
        written.push_back(fieldText(*opt, c.field, c.loc));
        EXPECT_NE(written.back(), factory.back()) << c.field << ":" << c.loc;
    }
    TCTGOptions::resetCaseSpecificOptions();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ResetCase& c = cases[i];
        EXPECT_EQ(fieldText(*opt, c.field, c.loc), c.resets ? factory[i] : written[i])
            << c.field << ":" << c.loc;
    }
    TCTGOptions::initFieldsFromFactory();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ResetCase& c = cases[i];
        if (c.field == 3981) continue;  // the description mode is no record field
        EXPECT_EQ(fieldText(*opt, c.field, c.loc), factory[i]) << c.field << ":" << c.loc;
    }
    // The run-time values follow the reset too.
    V().UseScreenCalculationMethod = true;
    V().AllowCTGUseIncTP = false;
    V().ActivePrimaryCTGLabel = "P1";
    TCTGOptions::resetCaseSpecificOptions();
    EXPECT_FALSE(V().UseScreenCalculationMethod);
    EXPECT_TRUE(V().AllowCTGUseIncTP);
    TCTGOptions::initFieldsFromFactory();
    EXPECT_EQ(V().ActivePrimaryCTGLabel.get(), "P1");
    CTGSharedValues().DescriptionKind = 0;
    CTGSharedValues().DescriptionVariant = 2;
}

// --- Refusals through the fields --------------------------------------------------------

struct RefusalCase {
    uint16_t field;
    int32_t loc;
    const char* text;
    const char* message;
};

TEST_F(CTGOptionsTest, RefusedValuesKeepTheOptionAndGiveTheSettersText) {
    const char* flows = "Base Case Flow Increase must be non-negative";
    const char* low = "Low Voltage Decrease must be non-negative";
    const char* high = "High Voltage Increase must be non-negative";
    const char* iface = "Interface Flow Increase must be non-negative";
    const RefusalCase cases[] = {
        {757, 0, "7",
         "Calculation Method must be either AC, DC or DCPS (or for older files the integer 0, 1, "
         "or 2)"},
        {696, 0, "3", "3 not a valid setting for what to do with Base Case Violations"},
        {696, 0, "-1", "-1 not a valid setting for what to do with Base Case Violations"},
        {697, 0, "-1", flows},
        {697, 1, "-0.5", flows},
        {697, 2, "-2", flows},
        {698, 0, "-1", low},
        {698, 1, "-1", low},
        {698, 2, "-1", low},
        {699, 0, "-1", high},
        {699, 1, "-1", high},
        {699, 2, "-1", high},
        {700, 0, "-1", iface},
        {700, 1, "-1", iface},
        {700, 2, "-1", iface},
        {1620, 0, "-1", "Voltage Sensitivity Change must be non-negative"},
        {714, 0, "x", "The only Report Fields Separators allowed are ! @ # $ % ^ & * , ; ~"},
        {714, 0, "", "The only Report Fields Separators allowed are ! @ # $ % ^ & * , ; ~"},
        {1144, 0, "0",
         "The maximum number of violations to report for each type must be greater than 0"},
        {625, 1, "bad|name.aux", "Invalid file name."},
        {4505, 1, "bad|name.txt", "Invalid file name."},
        {920, 0, "-1", "FullSave must be greater than zero"},
        {1129, 0, "3", "StoreLODFs must be between 0 and 2"},
        {1129, 0, "259", "StoreLODFs must be between 0 and 2"},
        {701, 0, "9", ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + ":" + std::to_string(c.loc) + " " + c.text);
        const std::string before = fieldText(*opt, c.field, c.loc);
        std::string message;
        EXPECT_FALSE(putWithMessage(*opt, c.field, c.loc, c.text, message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(fieldText(*opt, c.field, c.loc), before);
    }
    // Setters reached only directly.
    std::string err;
    EXPECT_FALSE(S().setReactivePowerModel(3, err));
    EXPECT_EQ(err,
              "Reactive Power Model must be either Ignore, ConstVolt, or ConstMvar (or for old "
              "files either 0, 1, or 2).");
    EXPECT_FALSE(S().SetUseAreaPartsMakeUpPower(3, err));
    EXPECT_EQ(err, "Makeup power option must be between 0 and 2");
    EXPECT_EQ(S().values().UseAreaPartsMakeUpPower, 0);
    err.clear();
    EXPECT_FALSE(S().SetCTGPostSolAuxFile("bad|name.aux", err));
    EXPECT_TRUE(S().values().CTGPostSolAuxFile.get().empty());
    // Every one of the eleven separators is taken.
    for (char c : std::string("!#$%&*,;@^~")) {
        EXPECT_TRUE(S().setReportFieldSeparator(c, err)) << c;
        EXPECT_EQ(S().values().ReportFieldSeparator, c);
    }
    // Silent rules answer true and keep the value.
    EXPECT_TRUE(S().SetInjSensMaxSens(-1));
    EXPECT_TRUE(S().SetInjSensMaxEffect(-3));
    EXPECT_EQ(S().values().InjSensMaxSens, 5);
    EXPECT_EQ(S().values().InjSensMaxEffect, 5);
    EXPECT_TRUE(S().SetInjSensMaxSens(0));
    EXPECT_EQ(S().values().InjSensMaxSens, 0);
    EXPECT_TRUE(S().setConditionalActionStatus(TConditionalActionStatusType::ctgcasNEVER));
    EXPECT_EQ(V().ConditionalActionStatus, TConditionalActionStatusType::ctgcasCHECK);
    EXPECT_EQ(S().getConditionalActionStatusIndex(), 0);
}

TEST_F(CTGOptionsTest, ResultFileNameIsCheckedWithTheTempFolderInPlace) {
    const char* old = std::getenv("TEMP");
    const std::string saved = old ? old : "";
    ::setenv("TEMP", "bad|folder", 1);
    std::string err;
    // Only the exact "%TEMP%" is replaced, so only it brings the bad folder.
    EXPECT_FALSE(S().setCTGResultStorageFile("%TEMP%/ctg.txt", err));
    EXPECT_EQ(err, "Invalid file name.");
    EXPECT_TRUE(S().setCTGResultStorageFile("%temp%/ctg.txt", err));
    ::setenv("TEMP", "/tmp", 1);
    EXPECT_TRUE(S().setCTGResultStorageFile("%TEMP%/ctg.txt", err));
    EXPECT_EQ(S().values().CTGResultStorageFile.get(), "%TEMP%/ctg.txt");
    EXPECT_TRUE(S().setCTGResultStorageFile("", err));
    if (old)
        ::setenv("TEMP", saved.c_str(), 1);
    else
        ::unsetenv("TEMP");
}

TEST_F(CTGOptionsTest, AccessorsReachTheirFields) {
    std::string err;
    S().values().ReportCondense = true;
    EXPECT_EQ(fieldText(*opt, 711), "YES");
    S().values().ScreenNumBusPair = 33;
    EXPECT_EQ(fieldText(*opt, 4604, 3), "33");
    S().values().InjSensLoadFilterType = TCTGSensitivityFilterType::csftFilter;
    S().values().InjSensLoadFilterName = "Big Loads";
    EXPECT_EQ(fieldText(*opt, 659, 1), "Big Loads");
    EXPECT_TRUE(S().setBCHighVoltAlwaysMore(0.25, err));
    EXPECT_EQ(fieldText(*opt, 699, 2, 0, 2), "0.25");
    EXPECT_TRUE(S().setBCInterfaceNeverLess(4, err));
    EXPECT_FLOAT_EQ(S().values().BCInterfaceNeverLess, 4.0f);
    S().values().FullSaveTypes = 5;
    EXPECT_TRUE(S().getFullSaveTypesBusVolt());
    EXPECT_FALSE(S().getFullSaveTypesLinePercent());
    EXPECT_TRUE(S().getFullSaveTypesInterfacePercent());
    S().setReportIDBusByFromDlg(2, true);
    EXPECT_EQ(S().values().ReportIDBusBy, TIDType::idNameNumKV);
    S().setReportIDBusByFromDlg(1, false);
    EXPECT_EQ(S().values().ReportIDBusBy, TIDType::idNum);
    // The primary record is a separate one.
    EXPECT_FALSE(TCTGPrimaryOptions::Options().values().ReportCondense);
    EXPECT_EQ(fieldText(*primary, 711), "NO");
}

TEST_F(CTGOptionsTest, LinearAnswersFollowTheMethodAndTheScreeningPass) {
    struct Case {
        int16_t method;
        bool screening;
        TCTGScreenMethod screenMethod;
        bool linear, linearForBase, includePS;
    };
    const Case cases[] = {
        {0, false, TCTGScreenMethod::csmDCPS, false, false, false},
        {1, false, TCTGScreenMethod::csmDCPS, true, true, false},
        {2, false, TCTGScreenMethod::csmDC, true, true, true},
        {0, true, TCTGScreenMethod::csmDCPS, true, false, true},
        {2, true, TCTGScreenMethod::csmDC, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + (c.screening ? " screening" : ""));
        V().CalculationMethod = c.method;
        V().UseScreenCalculationMethod = c.screening;
        V().ScreenMethod = c.screenMethod;
        EXPECT_EQ(S().IsLinearCalculation(), c.linear);
        EXPECT_EQ(S().IsLinearCalculationForBaseCaseViolations(), c.linearForBase);
        EXPECT_EQ(S().IncludePS(), c.includePS);
    }
    V().UseScreenCalculationMethod = false;
    V().IterateOnActionStatus = true;
    V().CalculationMethod = 1;
    EXPECT_EQ(S().UtilizedCalculationMethod(false, false), TCTGCalculationMethod::ccmIteratedDC);
    V().CalculationMethod = 2;
    EXPECT_EQ(S().UtilizedCalculationMethod(true, false), TCTGCalculationMethod::ccmIteratedDCPS);
    V().IterateOnActionStatus = false;
    EXPECT_EQ(S().UtilizedCalculationMethod(false, false), TCTGCalculationMethod::ccmDCPS);
    V().CalculationMethod = 7;
    EXPECT_EQ(S().UtilizedCalculationMethod(false, false), TCTGCalculationMethod::ccmUnknown);
    V().CalculationMethod = 0;
    EXPECT_TRUE(S().GetScreenIncludeVoltageWhenRunningAnalysis(false));
    EXPECT_FALSE(S().GetScreenIncludeVoltageWhenRunningAnalysis(true));
    S().values().AllowCTGUseIncTP = true;
    S().values().CTGUseIncTP = true;
    EXPECT_TRUE(S().UseIncrementalTP());
    S().values().AllowCTGUseIncTP = false;
    EXPECT_FALSE(S().UseIncrementalTP());
    // Both threshold rules of the consistency pass.
    V().BCNeverLessReporting = true;
    V().BCAlwaysMoreReporting = true;
    V().WhatToDoWithBC = 2;
    V().BCLowVolt = 0.01f;
    V().BCLowVoltNeverLess = 0.05f;
    V().BCInterfaceAlwaysMore = 3;
    V().BCInterfaceNeverLess = 8;
    V().BCFlowsAlwaysMore = 50;
    S().ForceBCValueConsistency();
    EXPECT_FLOAT_EQ(V().BCLowVolt, 0.05f);
    EXPECT_FLOAT_EQ(V().BCInterfaceAlwaysMore, 8);
    EXPECT_FLOAT_EQ(V().BCFlowsAlwaysMore, 50);
}

// --- Toggling and what each class offers ---------------------------------------------------

struct ToggleCase {
    uint16_t field;
    int32_t loc;
    const char* from;
    const char* to;
};

TEST_F(CTGOptionsTest, ToggleSteps) {
    const ToggleCase cases[] = {
        {696, 0, "2", "1"},
        {696, 0, "1", "0"},
        {696, 3, "NO", "YES"},
        {701, 0, "8", "0"},
        {701, 0, "4", "5"},
        {757, 0, "DCPS", "AC"},
        {757, 0, "AC", "DC"},
        {769, 0, "Ignore", "ConstVolt"},
        {769, 0, "ConstMvar", "Ignore"},
        {981, 0, "Same as Power Flow", "Area Part Factors"},
        {789, 0, "CHECK", "CHECK"},
        {3981, 0, "PRETTY NAME", "PRETTY NUMBER"},
        {3981, 0, "PRETTY NAME_NUMBER", "NUMBER"},
        {3981, 0, "NUMBER", "PTI"},
        {3981, 0, "NAME_KV", "LABEL"},
        {3981, 0, "LABEL", "PRETTY NAME"},
        {4602, 0, "ScreenOnly", "NO"},
        {4603, 0, "DCPS", "DC"},
        {4630, 1, "NO", "YES"},
        {4095, 0, "YES", "NO"},
        {1143, 0, "NO", "YES"},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + ":" + std::to_string(c.loc) + " " + c.from);
        EXPECT_TRUE(opt->ToggleAllow(c.field, c.loc));
        ASSERT_TRUE(put(*opt, c.field, c.loc, c.from));
        ASSERT_EQ(fieldText(*opt, c.field, c.loc), c.from);
        opt->ToggleToNext(c.field, c.loc);
        EXPECT_EQ(fieldText(*opt, c.field, c.loc), c.to);
    }
    for (auto [f, l] : {std::pair<uint16_t, int32_t>{714, 0},
                        {1144, 0},
                        {1129, 0},
                        {920, 0},
                        {921, 0},
                        {600, 0},
                        {600, 2},
                        {3098, 0},
                        {204, 0},
                        {4604, 0},
                        {1620, 0},
                        {599, 0},
                        {600, 1},
                        {738, 0}})
        EXPECT_FALSE(opt->ToggleAllow(f, l)) << f << ":" << l;
    std::vector<std::string> c;
    opt->ToggleChoices(696, 0, c);
    EXPECT_EQ(c, (std::vector<std::string>{"0", "1", "2"}));
    c.clear();
    opt->ToggleChoices(3981, 0, c);
    EXPECT_EQ(c.size(), 7u);
    c.clear();
    opt->ToggleChoices(594, 0, c);
    EXPECT_EQ(c, (std::vector<std::string>{"YES", "NO", "Default"}));
    CTGSharedValues().DescriptionKind = 0;
    CTGSharedValues().DescriptionVariant = 2;
}

struct AvailCase {
    uint16_t field;
    int32_t loc;
    bool contingency;  // offered by the contingency options
    bool primary;      // offered by the primary options
    int32_t maxLoc;    // for offered ones
};

TEST_F(CTGOptionsTest, FieldsOfferedByEachClass) {
    const AvailCase cases[] = {
        {204, 1, true, false, 1},  {600, 0, true, true, 2},    {600, 2, true, true, 2},
        {600, 1, false, false, 0}, {600, 3, false, false, 0},  {625, 0, false, false, 0},
        {625, 2, true, false, 2},  {4505, 0, false, false, 0}, {4505, 1, true, false, 1},
        {696, 3, true, true, 3},   {4604, 3, true, false, 3},  {697, 2, true, true, 2},
        {920, 0, false, false, 0}, {921, 0, false, false, 0},  {789, 0, false, false, 0},
        {3098, 0, true, true, 0},  {4602, 0, true, false, 0},  {4817, 1, true, true, 1},
        {659, 1, true, true, 1},   {3610, 0, true, true, 0},   {3609, 0, true, false, 0},
        {4842, 0, true, true, 0},  {2753, 1, true, false, 1},  {1621, 0, true, true, 0},
        {4630, 1, true, false, 1}, {981, 0, true, true, 0},    {2124, 0, true, true, 0},
    };
    for (const AvailCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + ":" + std::to_string(c.loc));
        int32_t maxLoc = -1;
        std::string caption = opt->classInfo().SGGetFieldAvail(c.field, c.loc, maxLoc, nullptr);
        EXPECT_EQ(!caption.empty(), c.contingency) << caption;
        if (c.contingency) {
            EXPECT_EQ(maxLoc, c.maxLoc);
        }
        EXPECT_EQ(!primary->classInfo().SGGetFieldAvail(c.field, c.loc).empty(), c.primary);
    }
    // Hidden fields are still read and written by the primary options.
    EXPECT_TRUE(put(*primary, 711, 0, "YES"));
    EXPECT_TRUE(TCTGPrimaryOptions::Options().values().ReportCondense);
    EXPECT_FALSE(S().values().ReportCondense);
    // Blanks are meaningful for file names, filters and the overrides.
    for (uint16_t f : {625, 659, 593, 1765})
        EXPECT_TRUE(opt->classInfo().PutDataAllowBlanksClass(f)) << f;
    for (uint16_t f : {4505, 1621, 714})
        EXPECT_FALSE(opt->classInfo().PutDataAllowBlanksClass(f)) << f;
    EXPECT_EQ(opt->EnterAuthorityLevel(594, 0), kLevelRun);
    EXPECT_EQ(opt->EnterAuthorityLevel(204, 1), kLevelNever);
    EXPECT_FALSE(put(*opt, 204, 0, "x"));
}

// --- More on the overrides ---------------------------------------------------------------

TEST_F(CTGOptionsTest, OverrideValuesFitTheirKindOrFallBackToDefault) {
    const FieldCase cases[] = {
        {599, 1, "12", true, "12"},          {599, 1, "1.5", true, "Default"},
        {600, 3, "0.5", true, "0.5"},        {600, 3, "1,5", true, "Default"},
        {1337, 0, " 0.7 ", true, "0.7"},     {1765, 0, "abc", true, "Default"},
        {738, 0, "0.02", true, "0.02"},      {601, 1, "no way", true, "NO"},
        {1315, 0, "maybe", true, "Default"}, {736, 0, "", true, "Default"},
        {729, 0, "yes", true, "YES"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + ":" + std::to_string(c.loc) + " " + c.text);
        EXPECT_TRUE(put(*opt, c.field, c.loc, c.text));
        EXPECT_EQ(fieldText(*opt, c.field, c.loc), c.readBack);
    }
    // A value that does not fit removed the override it replaced; the names
    // are those of the solution options' field table.
    EXPECT_EQ(fieldText(*opt, 3098),
              "MinVoltSLoad = 0.7, MinLTCSense = 0.02, ChkVars:1 = NO, AllowMultIslands = YES");
    // Removing one override keeps the others in their order.
    EXPECT_TRUE(put(*opt, 1337, 0, "Default"));
    EXPECT_EQ(fieldText(*opt, 1337), "Default");
    EXPECT_EQ(S().values().SolutionOptionFields.get(), "MinLTCSense ChkVars:1 AllowMultIslands");
    EXPECT_EQ(S().values().SolutionOptionValues.get(), "0.02 NO YES");
    EXPECT_EQ(fieldText(*opt, 729), "YES");
    // Unequal item counts read as no override rather than past the values.
    S().values().SolutionOptionValues = "0.02";
    EXPECT_EQ(fieldText(*opt, 729), "Default");
    EXPECT_EQ(fieldText(*opt, 738), "Default");
    EXPECT_EQ(fieldText(*opt, 3098), "");
}

TEST_F(CTGOptionsTest, OneOverridePerFieldWhateverItsName) {
    std::string err;
    S().setCTGSolutionOptions("PUConvergenceTol = 0.01, ConvergenceTol = 0.02, ChkTaps = YES", err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(fieldText(*opt, 600, 1), "0.01");
    EXPECT_EQ(S().values().SolutionOptionValues.get(), "0.01 YES");
    // A text without any item changes nothing and says so.
    EXPECT_TRUE(S().setCTGSolutionOptions(" // only a comment", err));
    EXPECT_EQ(err, "Incorrect format. CTG solution options will not change.");
    EXPECT_EQ(S().values().SolutionOptionValues.get(), "0.01 YES");
}

TEST_F(CTGOptionsTest, SubdataReadBackAndForThePrimaryOptions) {
    std::string err;
    auto& ctg = static_cast<TCTGOptions&>(*opt);
    TStringsLineSource file = TStringsLineSource::fromText(
        "// overrides\nMaxItr,ChkTaps,MVABase\n25,YES,100\n</SUBDATA>\n");
    EXPECT_TRUE(ctg.ReadSubObjectsFromLines(file, ',', &TSimSolutionApplication::Class(), nullptr));
    EXPECT_EQ(S().values().SolutionOptionFields.get(), "MaxItr ChkTaps");
    EXPECT_EQ(S().values().SolutionOptionValues.get(), "25 YES");
    EXPECT_EQ(fieldText(*opt, 594), "YES");

    // The primary options write their own overrides in the same form, and
    // what is written reads back.
    auto& prim = static_cast<TCTGOptions&>(*primary);
    EXPECT_TRUE(put(*primary, 599, 1, "7"));
    std::vector<std::string> lines;
    prim.WriteSubObjects(lines, '\t', &TSimSolutionApplication::Class(), 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "<SUBDATA Sim_Solution_Options>");
    EXPECT_EQ(lines[1], "  MaxItr:1");
    EXPECT_EQ(lines[2], "  7");
    lines.erase(lines.begin());
    TStringsLineSource back(lines);
    EXPECT_TRUE(
        ctg.ReadSubObjectsFromLines(back, '\t', &TSimSolutionApplication::Class(), nullptr));
    EXPECT_EQ(fieldText(*opt, 599, 1), "7");
    EXPECT_EQ(fieldText(*opt, 599), "Default");
    const auto subs = primary->classInfo().SubObjectClasses();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0], &TSimSolutionApplication::Class());
}

TEST_F(CTGOptionsTest, TryingOptionLinesLeavesSharedValuesAsTheyWere) {
    TransientModelsInPowerFlowContingencyAnalysis() = {&TScaleApplication::Class()};
    put(*opt, 2753, 0, "Options");
    TStringsLineSource file = TStringsLineSource::fromText(
        "TSTime,TSModelClass,WhatActuallyOccuredContingencyDescription,CTG_BCFlows\n"
        "20,,LABEL,5\n</SUBDATA>\n");
    std::string err, names, values;
    ConsolidateOptionsFromTextLines(*ApplicationOptionsClassByType(TVmAppType::vmaCTG), err, file,
                                    ',', "</SUBDATA>", names, values);
    EXPECT_EQ(err, "");
    EXPECT_DOUBLE_EQ(CTGSharedValues().TSMaxTimeDelay, 3600.0);
    EXPECT_EQ(CTGSharedValues().TSModelsTrip.size(), 1u);
    EXPECT_EQ(fieldText(*opt, 3981), "PRETTY NAME_NUMBER");
    EXPECT_FLOAT_EQ(V().BCFlows, 0.0f);
    TransientModelsInPowerFlowContingencyAnalysis().clear();
}

}  // namespace
}  // namespace kx::test
