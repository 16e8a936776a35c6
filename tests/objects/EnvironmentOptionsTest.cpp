// The environment options: checked setters, the outage blinking and its
// case-file record, the resets, and the fields with their text forms.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"
#include "core/text/GlobalEnums.hpp"
#include "core/io/Stream.hpp"
#include "objects/options/EnvironmentOptions.hpp"
#include "platform/MessageBoxGate.hpp"

namespace kx::test {
namespace {

using E = TSimEnvironmentOptions;

class EnvironmentOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureRegistered();
        objectSwitches().PutDataShowMessages = false;
        E::initFieldsFromFactory();
        SetGlobalOutageBlinkingInfo(std::make_unique<TVmOutageBlinkingInfo>());
        OnelineBrowsingPath().items.clear();
        savedMode_ = GetProgramMode();
    }
    void TearDown() override {
        E::initFieldsFromFactory();
        SetGlobalOutageBlinkingInfo(std::make_unique<TVmOutageBlinkingInfo>());
        TVmOutageBlinkingInfo::setBlinkTimerNotifier(nullptr);
        platform::MessageBoxGate::setMessagePresenter(nullptr);
        SetProgramMode(savedMode_);
    }
    std::string read(uint16_t field, int32_t loc = 0, int32_t digits = 0, int32_t decimals = 0) {
        return opt.SGGetField(field, loc, digits, decimals);
    }

    SwitchesGuard guard;
    TSimEnvironmentOptions opt;
    uint8_t savedMode_ = 0;
};

// --- Checked setters -----------------------------------------------------------

struct SetterCase {
    const char* name;
    std::function<bool(std::string&)> call;
    bool accepted;
    const char* error;  // expected refusal text
};

TEST_F(EnvironmentOptionsTest, CheckedSettersAcceptOrRefuseWithTheirTexts) {
    const SetterCase cases[] = {
        {"recent files 0", [](std::string& e) { return E::setUsedFileList(0, e); }, false,
         "Number of Recently Used File List Entries must be greater than 0"},
        {"recent files 256 is 0 in a byte",
         [](std::string& e) { return E::setUsedFileList(256, e); }, false,
         "Number of Recently Used File List Entries must be greater than 0"},
        {"display units 2", [](std::string& e) { return E::setUnitsForDisplay(2, e); }, false,
         "2 not a valid Power Units for Display setting"},
        {"clock style 3", [](std::string& e) { return E::setClockStyle(3, e); }, false,
         "3 not a valid Clock Style setting"},
        {"measurement 2", [](std::string& e) { return E::setMeasurementSystem(2, e); }, false,
         "2 not a valid Measurement System setting"},
        {"paste option -1", [](std::string& e) { return E::setOnelinePasteOption(-1, e); }, false,
         "-1 not a valid paste option"},
        {"save onelines 3", [](std::string& e) { return E::setSaveOnelinesWhenSaveCase(3, e); },
         false, "3 not a valid Prompt on Save Oneline setting"},
        {"oneline links 3", [](std::string& e) { return E::setOpenOnelineLinksBy(3, e); }, false,
         "3 not a valid Open Oneline Links setting"},
        {"transformer symbol 2", [](std::string& e) { return E::setTransformerSymbol(2, e); },
         false, "2 not a valid Transformer Symbol setting"},
        {"screen font 0", [](std::string& e) { return E::setMinScreenFont(0, e); }, false,
         "Minimum screen font size must be greater than 0"},
        {"copy font -1", [](std::string& e) { return E::setMinCopyFont(-1, e); }, false,
         "Minimum copy font size must be greater than 0"},
        {"navigation time 5.0", [](std::string& e) { return E::setLineNavigationTime(5.0f, e); },
         true, ""},
        {"navigation time 5.01", [](std::string& e) { return E::setLineNavigationTime(5.01f, e); },
         false, "Line Navigation Arrows time setting must be between 0.0 and 5.0"},
        {"pixel size 20.5", [](std::string& e) { return E::setLineNavigationPixelSize(20.5f, e); },
         false, "Line Navigation Arrows Pixel Size setting must be between 0.0 and 20.0"},
        {"archive delimiter backslash",
         [](std::string& e) { return E::setArchiveFileDelim("\\", e); }, false,
         "\\ is not valid in file name"},
        {"archive delimiter colon", [](std::string& e) { return E::setArchiveFileDelim(":", e); },
         false, ": is not valid in file name"},
        {"archive delimiter hyphen", [](std::string& e) { return E::setArchiveFileDelim("-", e); },
         true, ""},
        {"label delimiter blank",
         [](std::string& e) { return E::setHDBExport_LabelDelim("  ", e); }, false, nullptr},
        {"aux file with a wildcard",
         [](std::string& e) { return E::setSpecifiedAUXFilePathAndName("c*.aux", e); }, false,
         nullptr},
    };
    for (const SetterCase& c : cases) {
        E::initFieldsFromFactory();
        const TSimEnvironmentDefaults before = E::values();
        std::string error = "untouched";
        EXPECT_EQ(c.call(error), c.accepted) << c.name;
        if (!c.accepted) {
            if (c.error) {
                EXPECT_EQ(error, c.error) << c.name;
            }
            // A refusal leaves the whole record as it was.
            EXPECT_EQ(E::values().UsedFileList, before.UsedFileList) << c.name;
            EXPECT_EQ(E::values().ArchiveFileDelim, before.ArchiveFileDelim) << c.name;
            EXPECT_EQ(E::values().LineNavigationTime, before.LineNavigationTime) << c.name;
            EXPECT_EQ(E::values().HDBExport_LabelDelim, before.HDBExport_LabelDelim) << c.name;
            EXPECT_EQ(E::values().SpecifiedAUXFilePathAndName, before.SpecifiedAUXFilePathAndName);
        }
    }
}

TEST_F(EnvironmentOptionsTest, SettersThatReshapeTheirValue) {
    std::string e;
    EXPECT_TRUE(E::setUsedFileList(51, e));
    EXPECT_EQ(E::values().UsedFileList, 50);
    EXPECT_TRUE(E::setHDBExport_LabelDelim("  #x", e));
    EXPECT_EQ(E::values().HDBExport_LabelDelim, u'#');
    EXPECT_TRUE(E::setHDBExport_TranslateDCSystem(3));
    EXPECT_EQ(E::values().HDBExport_TranslateDCSystem, 2);
    EXPECT_TRUE(E::setMaxArchiveFileNum(260));
    EXPECT_EQ(E::values().MaxArchiveFileNum, 4);
    e = "old";
    EXPECT_TRUE(E::setMainOneline("north.vmd", e));
    EXPECT_EQ(e, "");
}

// --- Outage blinking -----------------------------------------------------------

TEST_F(EnvironmentOptionsTest, BlinkingWithoutSettingsAnswersTheDefaults) {
    SetGlobalOutageBlinkingInfo(nullptr);
    SetProgramMode(1);
    EXPECT_EQ(E::getBlinkingInfoInterval(), 1000);
    EXPECT_EQ(E::getBlinkingInfoColor(), 0xFFFFFF);
    EXPECT_FALSE(E::shouldShowOutagedObjectsBlinking());
    // Field 1185:1 reads NO and a write is accepted without effect.
    EXPECT_EQ(read(1185, 1), "NO ");
    EXPECT_TRUE(opt.PutData(1185, 1, "YES"));
    EXPECT_EQ(read(1185, 1), "NO ");
}

TEST_F(EnvironmentOptionsTest, BlinkingIsShownOnlyInRunModeAndChangesNotify) {
    int notified = 0;
    TVmOutageBlinkingInfo::setBlinkTimerNotifier([&] { ++notified; });
    E::setBlinkingInfo(true, 500, 255);
    EXPECT_EQ(notified, 1);
    SetProgramMode(0);
    EXPECT_FALSE(E::shouldShowOutagedObjectsBlinking());
    SetProgramMode(1);
    EXPECT_TRUE(E::shouldShowOutagedObjectsBlinking());
    // Colour and interval alone do not notify; the active flag does.
    E::setBlinkingInfoColor(7);
    E::setBlinkingInfoInterval(800);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(opt.PutData(1185, 1, "NO"));
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(E::getBlinkingInfoActive());
    E::setBlinkingInfoDefaults();
    EXPECT_EQ(E::getBlinkingInfoInterval(), 1000);
    EXPECT_EQ(E::getBlinkingInfoColor(), 0xFFFFFF);
}

TEST_F(EnvironmentOptionsTest, BlinkingRecordIsNineBytesAndReadsBack) {
    E::setBlinkingInfo(true, 0x01020304, 0x00A0B0C0);
    TMemoryStream s;
    E::storeBlinkingInfo(s, 0);
    EXPECT_EQ(bytesOf(s),
              (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0xC0, 0xB0, 0xA0, 0x00, 1}));
    E::setBlinkingInfoDefaults();
    s.SetPosition(0);
    E::loadBlinkingInfo(s, 0);
    EXPECT_EQ(E::getBlinkingInfoInterval(), 0x01020304);
    EXPECT_EQ(E::getBlinkingInfoColor(), 0x00A0B0C0);
    EXPECT_TRUE(E::getBlinkingInfoActive());

    // Without settings the default record is still written, so a reader
    // always finds the 9 bytes; a cut record is refused.
    SetGlobalOutageBlinkingInfo(nullptr);
    TMemoryStream d;
    E::storeBlinkingInfo(d, 0);
    EXPECT_EQ(bytesOf(d), (std::vector<uint8_t>{0xE8, 0x03, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}));
    TMemoryStream cut(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_THROW(E::loadBlinkingInfo(cut, 0), Exception);
}

// --- Resets --------------------------------------------------------------------

TEST_F(EnvironmentOptionsTest, CaseResetAndFactoryReset) {
    std::string e;
    E::setMainOneline("north.vmd", e);
    E::values().DoNotAutoLoadAuxFile = false;
    E::setUnitsForDisplay(1, e);
    E::values().ShowLog = false;
    E::setDisplayAXDFileANYCase("any.axd", e);
    E::values().SetGenMWToMinWhenOpenedFromOneline = true;
    E::resetCaseSpecificOptions();
    EXPECT_EQ(E::values().MainOneline, "");
    EXPECT_TRUE(E::values().DoNotAutoLoadAuxFile);
    EXPECT_EQ(E::values().UnitsForDisplay, 0);
    EXPECT_FALSE(E::values().ShowLog);
    EXPECT_EQ(E::values().DisplayAXDFileANYCase, "any.axd");
    E::initFieldsFromFactory();
    EXPECT_TRUE(E::values().ShowLog);
    EXPECT_EQ(E::values().ArchiveFileDelim, "_");
    EXPECT_EQ(E::values().HDBExport_LabelDelim, u'$');
    EXPECT_EQ(E::values().AutoLoadInterval, 30);
    // Members without a factory value keep theirs.
    EXPECT_EQ(E::values().DisplayAXDFileANYCase, "any.axd");
    EXPECT_TRUE(E::values().SetGenMWToMinWhenOpenedFromOneline);
}

// --- Fields --------------------------------------------------------------------

struct WriteCase {
    uint16_t field;
    int32_t loc;
    const char* text;
    bool accepted;
    const char* readBack;  // the field's text afterwards (width 0)
};

TEST_F(EnvironmentOptionsTest, FieldWritesAndTheirTexts) {
    const WriteCase cases[] = {
        {609, 0, "2", false, "0"},   // refused units
        {609, 0, "abc", true, "0"},  // not a number: the present value again
        {610, 0, "2", true, "2"},
        {4858, 0, "1", true, "1"},
        {4858, 0, "x", true, "1"},   // keeps the present paste option
        {3528, 0, "x", true, "10"},  // fixed default
        {2259, 0, "x", true, "30"},  // fixed default of the rotation delay
        {4211, 0, "", true, "1"},
        {622, 1, "Never", true, "Never"},
        {622, 1, "prompt", true, "Prompt"},
        {622, 1, "   ", true, "Prompt"},  // blank leaves the value
        {622, 1, "Sometimes", true, "Always"},
        {4631, 0, "always", true, "Always"},
        {4631, 0, "Maybe", true, "Always"},  // unknown first letter leaves the value
        {4631, 0, "N", true, "Never"},
        {1137, 0, "  -  ", true, "-"},  // written as given, read trimmed
        {1137, 0, "a/b", false, "-"},
        {4223, 0, " #", true, "#"},
        {4223, 0, "  ", false, "#"},
        {1566, 0, "case.aux", true, "case.aux"},
        {1566, 0, "bad|name.aux", false, "case.aux"},
        {1566, 3, "x.aux", true, ""},  // a location the field does not have
        {1185, 2, "YES", true, "YES"},
        {3560, 0, "^CB;Breaker", true, "^CB;Breaker"},
        {623, 0, "0", false, "3.5"},
        {101, 7, "NO", true, "NO "},  // one location: the location is ignored
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(opt.PutData(c.field, c.loc, c.text), c.accepted)
            << c.field << ":" << c.loc << " " << c.text;
        EXPECT_EQ(read(c.field, c.loc, 0, 1), c.readBack)
            << c.field << ":" << c.loc << " " << c.text;
    }
    EXPECT_EQ(E::values().SaveOnelinesWhenSaveCase, 0);
    EXPECT_FALSE(E::values().DisableAGCWhenManuallyChangingGenMW);
}

TEST_F(EnvironmentOptionsTest, BlinkIntervalInSecondsRoundsToEven) {
    for (auto [ms, text] : {std::pair{1500, "2"}, {2500, "2"}, {3500, "4"}, {499, "0"}}) {
        E::setBlinkingInfoInterval(ms);
        EXPECT_EQ(read(1585), text) << ms;
    }
    EXPECT_TRUE(opt.PutData(1585, 0, "0.25"));
    EXPECT_EQ(E::getBlinkingInfoInterval(), 250);
    EXPECT_TRUE(opt.PutData(1585, 0, "2"));
    EXPECT_EQ(E::getBlinkingInfoInterval(), 2000);
    // A number beyond what milliseconds can hold is kept within range.
    EXPECT_TRUE(opt.PutData(1585, 0, "1e300"));
    EXPECT_EQ(E::getBlinkingInfoInterval(), INT32_MAX);
}

TEST_F(EnvironmentOptionsTest, WidthsAndBrowsingPath) {
    E::values().AutoSaveBaseCaseOnLoad = 2;
    EXPECT_EQ(read(1674, 0, 8, 0), "2");  // always one character wide
    EXPECT_EQ(read(609, 0, 3, 0), "  0");
    EXPECT_TRUE(opt.PutData(4629, 0, "C:\\one| two |'a|b'|'it''s'"));
    EXPECT_EQ(OnelineBrowsingPath().items,
              (std::vector<std::string>{"C:\\one", " two ", "a|b", "it's"}));
    EXPECT_EQ(read(4629), "C:\\one| two |'a|b'|'it''s'");
}

TEST_F(EnvironmentOptionsTest, TogglesChoicesAndAvailability) {
    struct ToggleCase {
        uint16_t field;
        int32_t loc;
        const char* before;
        const char* after;
    };
    const ToggleCase toggles[] = {
        {610, 0, "2", "0"},          {610, 0, "0", "1"},      {4631, 0, "Prompt", "Never"},
        {622, 1, "Never", "Always"}, {622, 0, "", ""},        {609, 0, "1", "0"},
        {602, 0, "YES", "NO "},      {1565, 1, "NO ", "YES"}, {4019, 0, "", ""},
        {1674, 0, "5", "0"},
    };
    for (const ToggleCase& t : toggles) {
        if (*t.before) {
            ASSERT_TRUE(opt.PutData(t.field, t.loc, t.before)) << t.field;
        }
        opt.ToggleToNext(t.field, t.loc);
        EXPECT_EQ(read(t.field, t.loc), t.after) << t.field << ":" << t.loc;
    }
    // Toggling 4019 at any location flips the translation file switch.
    EXPECT_TRUE(E::values().DoTranslationAUXFirstLoad);
    EXPECT_EQ(E::values().DefaultOneline, "");  // toggling 622:0 changed nothing

    EXPECT_FALSE(opt.ToggleAllow(622, 0));
    EXPECT_TRUE(opt.ToggleAllow(622, 1));
    EXPECT_FALSE(opt.ToggleAllow(1185, 3));
    EXPECT_TRUE(opt.ToggleAllow(1565, 7));
    EXPECT_FALSE(opt.ToggleAllow(620, 0));
    std::vector<std::string> ch;
    opt.ToggleChoices(622, 0, ch);
    EXPECT_EQ(ch, (std::vector<std::string>{"Prompt", "Never", "Always"}));
    opt.ToggleChoices(4631, 0, ch);
    EXPECT_EQ(ch, (std::vector<std::string>{"Never", "Always", "Prompt"}));
    opt.ToggleChoices(1674, 0, ch);
    EXPECT_EQ(ch, (std::vector<std::string>{"0", "1", "2"}));
    opt.ToggleChoices(1185, 4, ch);
    EXPECT_TRUE(ch.empty());

    const ClassInfo& c = TSimEnvironmentOptions::Class();
    EXPECT_EQ(c.objectName(), "Sim_Environment_Options");
    int32_t maxLoc = -1;
    c.SGGetFieldAvail(1566, 0, maxLoc);
    EXPECT_EQ(maxLoc, 2);
    c.SGGetFieldAvail(4019, 0, maxLoc);
    EXPECT_EQ(maxLoc, 1);
    EXPECT_EQ(c.SGGetFieldAvail(3528, 0), "");  // read and written, not offered
    EXPECT_EQ(opt.EnterAuthorityLevel(3528, 0), 1000);
    EXPECT_EQ(opt.EnterAuthorityLevel(4224, 0), 1000);
    EXPECT_TRUE(opt.ToggleAllow(4224, 0));
    // 4224 has no member: it reads and writes as the root does.
    TPlain plain;
    EXPECT_EQ(read(4224), plain.SGGetField(4224, 0, 0, 0));
    EXPECT_EQ(opt.PutData(4224, 0, "YES"), plain.PutData(4224, 0, "YES"));
}

TEST_F(EnvironmentOptionsTest, RefusedWriteShowsTheSetterTextWhileMessagesAreOn) {
    std::vector<std::string> shown;
    platform::MessageBoxGate::setMessagePresenter([&](const platform::MessageBoxRequest& r) {
        shown.push_back(r.text);
        return platform::mrOk;
    });
    EXPECT_FALSE(opt.PutData(609, 0, "2"));
    EXPECT_TRUE(shown.empty());
    objectSwitches().PutDataShowMessages = true;
    EXPECT_FALSE(opt.PutData(609, 0, "2"));
    EXPECT_FALSE(opt.PutData(610, 0, "3"));
    EXPECT_EQ(shown, (std::vector<std::string>{"2 not a valid Power Units for Display setting",
                                               "3 not a valid Clock Style setting"}));
}

}  // namespace
}  // namespace kx::test
