// The power-flow solution options as the solution application object shows
// them: registered names, the MVA forms of the tolerances, the jumper
// threshold's floor, refusals, loss-sensitivity words, the case reset and
// the option rows.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>

#include "OptionsTestSupport.hpp"
#include "objects/auxfile/AuxFileData.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/model/CaseDataModel.hpp"
#include "objects/base/ObjectSwitches.hpp"
#include "objects/options/SimSolutionOptions.hpp"
#include "objects/base/VariableNames.hpp"

namespace kx::test {
namespace {

class SimSolutionApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        sol = ApplicationOptionsClassByType(TVmAppType::vmaSOL);
        ASSERT_NE(sol, nullptr);
        sol->initFieldsFromFactory();
        app = CaseModelGetApplication(list, TVmAppType::vmaSOL);
        ASSERT_NE(app, nullptr);
    }
    // Writes a variable by its registered name through the application.
    bool write(const std::string& name, const std::string& text, std::string* msg = nullptr) {
        uint16_t f = 0;
        int32_t l = 0;
        EXPECT_TRUE(FindFieldForObjectByVariableName(app, name, f, l)) << name;
        std::string m;
        bool ok = app->PutDataWithMessage(f, l, text, m);
        if (msg) *msg = m;
        return ok;
    }
    std::string read(const std::string& name, int digits = 0, int decimals = 6) {
        uint16_t f = 0;
        int32_t l = 0;
        EXPECT_TRUE(FindFieldForObjectByVariableName(app, name, f, l)) << name;
        return fieldText(*app, f, l, digits, decimals);
    }

    const TApplicationOptionsClass* sol = nullptr;
    TApplicationList list;
    TApplicationClass* app = nullptr;
};

TEST_F(SimSolutionApplicationTest, TolerancesInMVAFollowTheBase) {
    EXPECT_EQ(app->classInfo().objectName(), "Sim_Solution_Options");
    EXPECT_EQ(read("MVABase", 0, 1), "100.0");
    EXPECT_EQ(read("PUConvergenceTol", 0, 4), "0.0010");
    EXPECT_EQ(read("MVAConvergenceTol", 0, 2), "0.10");
    EXPECT_TRUE(write("MVAConvergenceTol", "1"));
    EXPECT_EQ(read("PUConvergenceTol", 0, 4), "0.0100");
    // A new base keeps the per-unit value; the MVA form follows.
    EXPECT_TRUE(write("MVABase", "200"));
    EXPECT_EQ(read("PUConvergenceTol", 0, 4), "0.0100");
    EXPECT_EQ(read("MVAConvergenceTol", 0, 2), "2.00");
}

TEST_F(SimSolutionApplicationTest, RulesOfSingleOptions) {
    std::string msg;
    EXPECT_FALSE(write("MaxItr", "0", &msg));
    EXPECT_EQ(read("MaxItr"), "50");
    EXPECT_FALSE(TSimSolutionOptions::setMaxIterations(0, msg));
    EXPECT_EQ(msg, "Maximum number of iterations must be greater than 0");

    EXPECT_TRUE(write("ZBRThreshold", "0.00001"));
    EXPECT_EQ(read("ZBRThreshold", 0, 6), "0.00005");
    EXPECT_TRUE(write("ZBRThreshold", "0", &msg));
    EXPECT_EQ(msg, "");
    EXPECT_EQ(read("ZBRThreshold", 0, 6), "0.00005");

    const std::pair<const char*, const char*> words[] = {{"Selected Areas", "Selected Areas"},
                                                         {"Superarea/Area", "Superarea/Area"},
                                                         {"S", "Superarea/Area"},
                                                         {"island", "Island"},
                                                         {"U", "User-Specified"}};
    for (auto [in, out] : words) {
        EXPECT_TRUE(write("LossSenseFunc", in)) << in;
        EXPECT_EQ(read("LossSenseFunc"), out) << in;
    }
}

TEST_F(SimSolutionApplicationTest, CaseResetRestoresCaseOptionsOnly) {
    EXPECT_TRUE(write("MaxItr", "7"));
    EXPECT_TRUE(write("LogMWColor", "255"));
    ResetCaseSpecificOptionsForCaseOpen();
    EXPECT_EQ(read("MaxItr"), "50");
    EXPECT_EQ(read("LogMWColor"), "255");
    sol->initFieldsFromFactory();
    EXPECT_EQ(read("LogMWColor"), "16711680");
}

// The options as the option table of the power-flow solution lists them:
// variable name, factory text, a text other than the factory one, and what
// resets the option ('c' the case reset, 'f' only the factory reset, 'n'
// neither). Every option is written through its registered name, then the
// case reset and the factory reset are run as a case open and an options
// dialog run them.
struct SolutionOptionRow {
    const char* name;
    const char* factory;
    const char* other;
    char reset;
};
constexpr SolutionOptionRow kSolutionOptionTable[] = {
    {"MaxItrVoltLoop", "20", "7", 'c'},
    {"ZBRThreshold", "0.0002", "0.001", 'n'},
    {"AGCTolerance", "0.05", "0.2", 'c'},
    {"PUConvergenceTol", "0.001", "0.02", 'c'},
    {"AGCToleranceMVA", "5", "30", 'c'},
    {"MVAConvergenceTol", "0.1", "3", 'c'},
    {"DynAssignSlack", "YES", "NO", 'c'},
    {"EvalSolutionIsland", "NO", "YES", 'c'},
    {"ChkVarImmediately", "NO", "YES", 'c'},
    {"ChkVarBackoffImmediately", "YES", "NO", 'c'},
    {"ChkPhaseShifters", "YES", "NO", 'c'},
    {"ChkShunts", "YES", "NO", 'c'},
    {"ChkTaps", "YES", "NO", 'c'},
    {"ChkDFACTS", "NO", "YES", 'n'},
    {"ChkSVCs", "YES", "NO", 'c'},
    {"ShuntInner", "YES", "NO", 'c'},
    {"LTCTapBalance", "YES", "NO", 'c'},
    {"ConsolidationUse", "NO", "YES", 'c'},
    {"CloseCBToEnergizeShunts", "NO", "YES", 'c'},
    {"DisableOptMult", "NO", "YES", 'c'},
    {"FlatStartInit", "NO", "YES", 'c'},
    {"MinVoltILoad", "0.5", "0.25", 'c'},
    {"MinVoltSLoad", "0.7", "0.3", 'c'},
    {"MaxItr", "50", "9", 'c'},
    {"EnforceGenMWLimits", "YES", "NO", 'c'},
    {"DisableGenMVRCheck", "NO", "YES", 'c'},
    {"MinLTCSense", "0.01", "0.5", 'c'},
    {"ModelPSDiscrete", "NO", "YES", 'c'},
    {"PreventOscillations", "YES", "NO", 'c'},
    {"DoOneIteration", "NO", "YES", 'c'},
    {"MVABase", "100", "250", 'c'},
    {"MvarSharingAllocation", "RegPerc", "MinMaxRange", 'c'},
    {"TransformerStepping", "Coordinated", "Self", 'c'},
    {"ChkMWAGC", "YES", "NO", 'c'},
    {"EconDispPenaltyFactors", "YES", "NO", 'c'},
    {"EconDispEnforceConvex", "NO", "YES", 'c'},
    {"LossSenseFunc", "None", "Area", 'c'},
    {"CTGInterfaceEnforcement", "PowerFlow", "CTG", 'c'},
    {"DisableRestoreSolution", "NO", "YES", 'f'},
    {"DisableRestoreState", "NO", "YES", 'f'},
    {"DCApprox", "NO", "YES", 'c'},
    {"DCMvarComp", "NO", "YES", 'c'},
    {"DCXFCorrIgnore", "YES", "NO", 'c'},
    {"DCPhaseIgnore", "YES", "NO", 'c'},
    {"DCModelType", "RIgnore", "XIgnore", 'c'},
    {"DCLossComp", "NO", "YES", 'c'},
    {"DisableAngleRotation", "NO", "YES", 'c'},
    {"DisableAngleSmoothing", "NO", "YES", 'c'},
    {"DisableXFTapWrongSign", "YES", "NO", 'c'},
    {"MWAGCAreaIsland", "Use Area/SuperArea ACE", "Gen Part Factors", 'c'},
    {"MWAGCIGName", "", "North Group", 'c'},
    {"MWAGCIGUseContantPF", "NO", "YES", 'c'},
    {"MWAGCIGPowerFact", "1", "0.9", 'c'},
    {"MWAGCIGQMult", "1", "0.4", 'c'},
    {"MWAGCIGOnlyAGCAble", "NO", "YES", 'c'},
    {"MWAGCIGEnforceGenMWLimits", "NO", "YES", 'c'},
    {"MWAGCIGPositiveLoad", "NO", "YES", 'c'},
    {"LogID", "Numbers", "Both", 'c'},
    {"LogNomkV", "NO", "YES", 'c'},
    {"LogMWSuppress", "NO", "YES", 'f'},
    {"LogMvarSuppress", "NO", "YES", 'f'},
    {"LogLTCSuppress", "NO", "YES", 'f'},
    {"LogPhaseSuppress", "NO", "YES", 'f'},
    {"LogShuntSuppress", "NO", "YES", 'f'},
    {"LogOPFLPSuppress", "YES", "NO", 'c'},
    {"LogMWColor", "16711680", "255", 'f'},
    {"LogMvarColor", "8388736", "255", 'f'},
    {"LogLTCColor", "32768", "255", 'f'},
    {"LogPhaseColor", "8388863", "255", 'f'},
    {"LogShuntColor", "33023", "255", 'f'},
    {"LogOPFLPColor", "16711680", "255", 'f'},
};

// Numbers compare as numbers (seven significant digits), texts as texts.
bool sameOptionText(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    double x = std::strtod(a.c_str(), &endA);
    double y = std::strtod(b.c_str(), &endB);
    if (!a.empty() && !b.empty() && *endA == '\0' && *endB == '\0')
        return std::fabs(x - y) <= 1e-6 * std::max(std::fabs(x), std::fabs(y));
    return a == b;
}

TEST_F(SimSolutionApplicationTest, EveryOptionOfTheTableHasItsFactoryValueAndReset) {
    ASSERT_EQ(std::size(kSolutionOptionTable), 71u);
    // Off to a known state: the start value of the D-FACTS switch and the
    // jumper threshold set at start-up.
    ASSERT_TRUE(write("ChkDFACTS", "NO"));
    ASSERT_TRUE(write("ZBRThreshold", "0.0002"));
    ResetCaseSpecificOptionsForCaseOpen();
    sol->initFieldsFromFactory();
    for (const SolutionOptionRow& r : kSolutionOptionTable)
        EXPECT_PRED2(sameOptionText, read(r.name, 0, 7), r.factory) << r.name;

    for (const SolutionOptionRow& r : kSolutionOptionTable)
        EXPECT_TRUE(write(r.name, r.other)) << r.name;
    std::map<std::string, std::string> changed;
    for (const SolutionOptionRow& r : kSolutionOptionTable) {
        changed[r.name] = read(r.name, 0, 7);
        // DCMvarComp always reads NO; every other option took the new text.
        if (std::string(r.name) != "DCMvarComp") {
            EXPECT_FALSE(sameOptionText(changed[r.name], r.factory)) << r.name;
        }
    }

    ResetCaseSpecificOptionsForCaseOpen();
    for (const SolutionOptionRow& r : kSolutionOptionTable)
        EXPECT_PRED2(sameOptionText, read(r.name, 0, 7), r.reset == 'c' ? r.factory : changed[r.name])
            << r.name << " after the case reset";

    sol->initFieldsFromFactory();
    for (const SolutionOptionRow& r : kSolutionOptionTable)
        EXPECT_PRED2(sameOptionText, read(r.name, 0, 7), r.reset == 'n' ? changed[r.name] : r.factory)
            << r.name << " after the factory reset";

    EXPECT_TRUE(write("ChkDFACTS", "NO"));
    EXPECT_TRUE(write("ZBRThreshold", "0.0002"));
}

// The DC model reads 1 as "XIgnore"; a text that starts with neither 0, 1,
// R nor X falls back to "RIgnore".
TEST_F(SimSolutionApplicationTest, DCModelTypeWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"XIgnore", "XIgnore"}, {"GIgnore", "RIgnore"}, {"1", "XIgnore"}, {"x", "XIgnore"},
        {"0", "RIgnore"},       {"X", "XIgnore"},       {"Q", "RIgnore"},
    };
    for (auto [in, out] : cases) {
        EXPECT_TRUE(write("DCModelType", in)) << in;
        EXPECT_EQ(read("DCModelType"), out) << in;
    }
    // A blank text leaves the model as it is.
    EXPECT_TRUE(write("DCModelType", "XIgnore"));
    EXPECT_TRUE(write("DCModelType", "  "));
    EXPECT_EQ(read("DCModelType"), "XIgnore");
}

TEST_F(SimSolutionApplicationTest, OptionRowsOfferOnlyTheMVAFormsOfTheTolerances) {
    std::vector<TApplicationClassOption*> rows;
    app->GetListOfOptions(rows);
    bool mva = false;
    for (auto* r : rows) {
        EXPECT_FALSE(r->MySGFieldType == 600 && (r->MyBusLoc == 0 || r->MyBusLoc == 1));
        mva = mva || (r->MySGFieldType == 600 && r->MyBusLoc == 2);
    }
    EXPECT_TRUE(mva);
    TApplicationClassOption* row = app->FindOptionByName("MVAConvergenceTol");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(put(*row, kOptionRowValue, 0, "1"));
    EXPECT_EQ(read("PUConvergenceTol", 0, 4), "0.0100");
}

// Option rows show numbers with seven significant digits, however small:
// a tiny tolerance written as an option row reads back unchanged.
TEST_F(SimSolutionApplicationTest, OptionRowsKeepSevenSignificantDigits) {
    TApplicationClassOption* row = app->FindOptionByName("MVAConvergenceTol");
    ASSERT_NE(row, nullptr);
    const std::pair<const char*, const char*> shown[] = {
        {"0.1", "0.1"},
        {"2.50", "2.5"},
        {"0.333333333333", "0.3333333"},
        {"0.00000123456789", "0.000001234568"},
        {"1.234567e-12", "0.000000000001234567"},
        {"7e-21", "0.000000000000000000007"},
    };
    for (auto [in, out] : shown) {
        ASSERT_TRUE(write("MVAConvergenceTol", in)) << in;
        EXPECT_EQ(fieldText(*row, kOptionRowValue), out) << in;
    }

    ASSERT_TRUE(write("MVAConvergenceTol", "1.234567e-12"));
    TVmDataModel model;
    TApplicationClass* modelApp = CaseApplicationList(model).item(TVmAppType::vmaSOL);
    if (!modelApp) {
        std::vector<std::string> none;
        KeyLookup key;
        key.values = &none;
        key.objectType = &app->classInfo();
        modelApp = dynamic_cast<TApplicationClass*>(model.findObjectFromKeyFields(key));
    }
    ASSERT_NE(modelApp, nullptr);
    TApplicationClassOption* modelRow = modelApp->FindOptionByName("MVAConvergenceTol");
    ASSERT_NE(modelRow, nullptr);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kx_option_rows_" + std::to_string(::getpid()) + ".aux");
    {
        TAuxOutputFile out;
        ASSERT_TRUE(TCustomAuxFileData::openAuxOutputFileScript(out, file.string(), false, false));
        std::vector<TVmObject*> rows{modelRow};
        std::string error;
        ASSERT_TRUE(TCustomAuxFileData::writeToFile(out, &model, &modelRow->classInfo(), nullptr,
                                                    &rows, nullptr, -1, -1, false, error, false))
            << error;
        out.close();
    }
    ASSERT_TRUE(write("MVAConvergenceTol", "1"));
    std::string error;
    EXPECT_TRUE(TCustomAuxFileData::ReadAuxFile(
        file.string(), &model, TCreateIfNotFoundOption::cinfNever, nullptr, nullptr, error))
        << error;
    std::filesystem::remove(file);
    EXPECT_DOUBLE_EQ(TSimSolutionOptions::values().ConvergenceTol, 1.234567e-14);
}

// Trying option lines on the solution options restores the record exactly,
// also values a text round trip would change (the jumper threshold's floor,
// a tolerance beyond the written decimals).
TEST_F(SimSolutionApplicationTest, ConsolidateKeepsTheExactSolutionRecord) {
    EXPECT_TRUE(write("PUConvergenceTol", "0.0000000000001"));
    const std::string before = read("PUConvergenceTol", 0, 15);
    TStringsLineSource file =
        TStringsLineSource::fromText("MaxItr PUConvergenceTol\n9 0.5\n</SUBDATA>\n");
    std::string error, names, values;
    ConsolidateOptionsFromTextLines(*sol, error, file, ' ', "</SUBDATA>", names, values);
    EXPECT_EQ(error, "");
    EXPECT_EQ(names, "MaxItr PUConvergenceTol");
    EXPECT_EQ(read("MaxItr"), "50");
    EXPECT_EQ(read("PUConvergenceTol", 0, 15), before);
}

}  // namespace
}  // namespace kx::test
