// QV-curve options: factory values, the voltage rules, file-name setters,
// keyword fields, tracked limits and the solution-option block.
#include <filesystem>

#include "OptionsTestSupport.hpp"
#include "core/captions/MessageLog.hpp"
#include "objects/options/OptionsQV.hpp"

namespace kx::test {
namespace {

class QVOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureOptionsRegistered();
        TQVOptions::initFieldsFromFactory();
        opt = ApplicationOptionsClassByType(TVmAppType::vmaQVC)->createInstance();
    }
    VmPtr<TApplicationOptions> opt;
};

TEST_F(QVOptionsTest, FactoryValuesAndValidation) {
    EXPECT_EQ(opt->classInfo().objectName(), "QVCurve_Options");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(fieldText(*opt, 511).rfind(cwd, 0), 0u);
    EXPECT_EQ(fieldText(*opt, 512), "QV_");
    EXPECT_EQ(fieldText(*opt, 513), ".TXT");
    EXPECT_EQ(fieldText(*opt, 1074), "QVoutput.dat");
    EXPECT_EQ(fieldText(*opt, 786), "Default");
    EXPECT_EQ(fieldText(*opt, 2983), "YES");
    EXPECT_EQ(fieldText(*opt, 4361), "Contingency");

    std::string msg;
    EXPECT_TRUE(opt->validate(msg));
    ASSERT_TRUE(TQVOptions::setMinVolt(1.1, msg));
    EXPECT_FALSE(opt->validate(msg));
    EXPECT_EQ(msg, "The maximum voltage must be greater than the minimum voltage.");
    for (double bad : {0.0, -0.1}) {
        EXPECT_FALSE(TQVOptions::setMinVolt(bad, msg));
        EXPECT_EQ(msg, "The minimum voltage must be greater than zero.");
    }
    EXPECT_FALSE(TQVOptions::setMaxVolt(0, msg));
    EXPECT_EQ(msg, "The maximum voltage must be greater than zero.");
    EXPECT_FALSE(TQVOptions::setStepSize(0, msg));
    EXPECT_TRUE(TQVOptions::setStepSize(0.001, msg));
    EXPECT_FALSE(putWithMessage(*opt, 506, 0, "-1", msg));
    EXPECT_FLOAT_EQ(QVDefaults().qvDefaultStepSize, 0.001f);
}

TEST_F(QVOptionsTest, FileNameSetters) {
    struct Ext {
        const char* written;
        bool ok;
        const char* stored;
    } exts[] = {{"txt", true, ".txt"},
                {".TXT", true, ".TXT"},
                {".html", true, ".htm"},
                {"html", true, ".html"},
                {"a:b", false, ".html"}};
    for (const Ext& e : exts) {
        std::string msg;
        EXPECT_EQ(TQVOptions::setFileExt(e.written, msg), e.ok) << e.written;
        EXPECT_EQ(QVDefaults().qvDefaultExtension.get(), e.stored) << e.written;
    }
    std::string msg;
    EXPECT_FALSE(TQVOptions::setFilePrefix("qv.run", msg));
    EXPECT_NE(msg.find("The specified file prefix is invalid."), std::string::npos);
    EXPECT_TRUE(TQVOptions::setOutputFileName("/tmp/results/qv.dat", msg));
    EXPECT_FALSE(TQVOptions::setOutputFileName("a|b.dat", msg));
    EXPECT_EQ(msg, "The output file name a|b.dat is invalid.");

    const std::string dir = std::filesystem::temp_directory_path().string();
    EXPECT_TRUE(TQVOptions::setFileDirectory(dir, msg));
    EXPECT_EQ(QVDefaults().qvDefaultDirectory.get().back(), '/');
    // A folder that does not exist is taken when its name is sound (it may
    // name the model's fields); a name that cannot be a folder is not.
    EXPECT_FALSE(TQVOptions::setFileDirectory(dir + "/bad|folder", msg));
    EXPECT_NE(msg.find("does not exist. You must create it first."), std::string::npos);
}

TEST_F(QVOptionsTest, KeywordFieldsAndTrackedLimits) {
    struct Case {
        uint16_t field;
        const char* written;
        const char* read;
    } cases[] = {
        {1150, "QSync Reserves", "QSyncReserve"},
        {1150, "QTotal", "QTotal"},
        {1150, "Yes", "QSync"},
        {1150, "No", "QTotal"},
        {1150, "maybe", "QTotal"},
        {5059, "Both", "Before"},
        {5059, "after", "After"},
        {4361, "CTG", "Contingency"},
        {4361, "slack", "Slack"},
        {4361, "contingency", "Contingency"},
        {784, "-3", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(put(*opt, c.field, 0, c.written)) << c.written;
        EXPECT_EQ(fieldText(*opt, c.field), c.read) << c.written;
    }
    EXPECT_EQ(opt->SGGetField(784, 0, 0, 0), "   0");
    EXPECT_FALSE(TQVOptions::shouldAutoIdentifyBuses());
    EXPECT_TRUE(put(*opt, 785, 0, "2"));
    EXPECT_TRUE(TQVOptions::shouldAutoIdentifyBuses());
    opt->ToggleToNext(5059, 0);
    EXPECT_EQ(fieldText(*opt, 5059), "Before");
    QVDefaults().qvDefaultSolutionOptionWhen = TQVWhenToApplySolutionOption::qvwtasoBoth;
    EXPECT_EQ(TQVOptions::getSolutionOptionWhen(), TQVWhenToApplySolutionOption::qvwtasoBefore);

    EXPECT_TRUE(put(*opt, 1618, 4, "YES"));
    EXPECT_TRUE(put(*opt, 1618, 5, "MyLTCs"));
    EXPECT_TRUE(QVDefaults().qvTrackLims[2]);
    EXPECT_EQ(QVDefaults().qvTrackLimsFilter[2].get(), "MyLTCs");
    EXPECT_TRUE(opt->ToggleAllow(1618, 4));
    EXPECT_FALSE(opt->ToggleAllow(1618, 5));
    EXPECT_TRUE(put(*opt, 1618, 10, "YES"));
}

TEST_F(QVOptionsTest, SolutionOptionBlock) {
    std::vector<std::string> lines;
    opt->WriteSubObjects(lines, ' ', &TSimSolutionApplication::Class(), 0);
    EXPECT_TRUE(lines.empty());

    TCircularListBoxGeneric log(nullptr, false);
    auto& q = dynamic_cast<TQVOptions&>(*opt);
    QVDefaults().qvDefaultSolutionOptionFields = "MaxItr";
    auto bad = TStringsLineSource::fromText("NoSuchOption\n5\n</SUBDATA>\n");
    EXPECT_TRUE(q.ReadSubObjectsFromLines(bad, ' ', &TSimSolutionApplication::Class(), &log));
    EXPECT_EQ(QVDefaults().qvDefaultSolutionOptionFields.get(), "MaxItr");
    ASSERT_GE(log.ItemsCount(), 1);
    EXPECT_NE(log.Item(0).find("does not contain the proper format."), std::string::npos);
    auto other = TStringsLineSource::fromText("</SUBDATA>\n");
    EXPECT_FALSE(q.ReadSubObjectsFromLines(other, ' ', &TQVOptions::Class(), &log));

    QVDefaults().qvDefaultSolutionOptionValues = "25";
    opt->WriteSubObjects(lines, ';', &TSimSolutionApplication::Class(), 2);
    const std::vector<std::string> expected = {"  <SUBDATA Sim_Solution_Options>", "    MaxItr",
                                               "    25", "  </SUBDATA>"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace kx::test
