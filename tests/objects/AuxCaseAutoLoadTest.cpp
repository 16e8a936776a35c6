#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AuxFixture.hpp"
#include "objects/auxfile/AuxCaseAutoLoad.hpp"
#include "platform/Settings.hpp"

namespace kx::auxtest {
namespace {

class AuxCaseAutoLoadTest : public AuxTest {};

TEST_F(AuxCaseAutoLoadTest, CaseFilesLoadOnlyWhenTheUserAllowsIt) {
    dir.write("case.aux",
              "SCRIPT { WriteTextToFile(\"ran.txt\", yes); }\n"
              "DATA (AuxPart, [PartNumber, PartID])\n{\n1 A\n}\n");
    dir.write("any.aux", "DATA (AuxPart, [PartNumber, PartID])\n{\n2 B\n}\n");
    platform::Settings settings(dir.file("settings.ini"));
    CaseAuxFileOptions options;
    options.UseSpecifiedAUXFile = true;
    options.SpecifiedAUXFilePathAndName = dir.file("case.aux");
    options.DoNotAutoLoadAuxFile = false;
    options.AuxFile = dir.file("any.aux");

    std::string error;
    EXPECT_FALSE(CaseAuxiliaryFilesAllowed(settings));
    EXPECT_TRUE(LoadCaseAuxiliaryFiles(&model, options, settings, &log, error));
    EXPECT_TRUE(model.parts.empty());
    EXPECT_FALSE(dir.exists("ran.txt"));
    EXPECT_TRUE(anyRowContains(log, "Auxiliary file " + dir.file("case.aux") +
                                        " named by the case"
                                        " options was skipped"));
    EXPECT_TRUE(
        anyRowContains(log, dir.file("any.aux") + " named by the case options was skipped"));

    settings.writeBool(kCaseAuxFilesSettingsKey, kCaseAuxFilesSettingName, true);
    log.Clear();
    EXPECT_TRUE(LoadCaseAuxiliaryFiles(&model, options, settings, &log, error)) << error;
    EXPECT_NE(model.find(1, "A"), nullptr);
    EXPECT_NE(model.find(2, "B"), nullptr);
    EXPECT_TRUE(dir.exists("ran.txt"));
    // Options that name no file, or switch the files off, load nothing.
    model.parts.clear();
    options.UseSpecifiedAUXFile = false;
    options.DoNotAutoLoadAuxFile = true;
    EXPECT_TRUE(LoadCaseAuxiliaryFiles(&model, options, settings, &log, error));
    EXPECT_TRUE(model.parts.empty());
}

TEST(AuxCaseAutoLoadStoreTest, ReadersOnOtherThreadsSeeWholeValueSets) {
    TCaseAuxFileOptionStore store;
    CaseAuxFileOptions a, b;
    a.AuxFile = std::string(200, 'a');
    a.SpecifiedAUXFilePathAndName = "first";
    b.AuxFile = std::string(300, 'b');
    b.SpecifiedAUXFilePathAndName = "second";
    store.store(a);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!done) {
                CaseAuxFileOptions s = store.snapshot();
                bool isA = s.AuxFile == a.AuxFile && s.SpecifiedAUXFilePathAndName == "first";
                bool isB = s.AuxFile == b.AuxFile && s.SpecifiedAUXFilePathAndName == "second";
                if (!isA && !isB) ++torn;
            }
        });
    for (int i = 0; i < 20000; ++i)
        store.store(i % 2 ? a : b);
    done = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
}  // namespace kx::auxtest
