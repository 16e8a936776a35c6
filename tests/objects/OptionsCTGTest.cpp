// Contingency options: record, setters, derived answers, the field protocol
// with its keywords and older integer forms, and the solution-option
// overrides (one by one, as text, and as a SUBDATA section).
#include <cmath>

#include "OptionsTestSupport.hpp"
#include "core/MessageLog.hpp"
#include "objects/OptionsCTG.hpp"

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
    // The primary class takes no procedures.
    TCTGPrimaryOptions::Options().AddProcForChange("Form", [&] { ++calls; });
    TCTGPrimaryOptions::Options().SetIterateOnActionStatus(true);
    EXPECT_EQ(calls, 1);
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
    EXPECT_EQ(S().getSolutionOptionValues(), "YES");
    EXPECT_TRUE(put(*opt, 594, 0, "default"));
    EXPECT_EQ(S().getSolutionOptionFields(), "");
    EXPECT_EQ(S().getSolutionOptionValues(), "");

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
    EXPECT_EQ(S().getSolutionOptionFields(), "");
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
    S().setSolutionOptionValues("");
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

}  // namespace
}  // namespace kx::test
