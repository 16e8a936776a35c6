// The power-flow solution options as the solution application object shows
// them: registered names, the MVA forms of the tolerances, the jumper
// threshold's floor, refusals, loss-sensitivity words, the case reset and
// the option rows.
#include "OptionsTestSupport.hpp"
#include "objects/ObjectSwitches.hpp"
#include "objects/SimSolutionOptions.hpp"
#include "objects/VariableNames.hpp"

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
