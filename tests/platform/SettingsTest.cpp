#include "platform/Settings.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Exception.hpp"

namespace kx::platform {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kx_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(SettingsTest, ValuesOfEveryKindRoundTripThroughTheFile) {
    const std::string key = "Software\\Velmora\\Kexon\\Options";
    const std::string odd = "line one\nline=two [x] 100% \xC3\xA9\t";
    {
        Settings s(file("user/settings.ini"));
        s.writeString(key, "Name", odd);
        s.writeString(key, "", "default value");
        s.writeInteger(key, "Count", -9000000000LL);
        s.writeBool(key, "Flag", true);
        s.writeBinary(key, "Blob", {0x00, 0xFF, 0x10});
        s.writeString(key + "\\Sub", "x", "y");
    }
    Settings r(file("user/settings.ini"));
    // Keys and names compare without regard to case; stray backslashes do not matter.
    EXPECT_EQ(r.readString("\\software\\VELMORA\\kexon\\options\\", "name"), odd);
    EXPECT_EQ(r.readString(key, ""), "default value");
    EXPECT_EQ(r.readInteger(key, "Count"), -9000000000LL);
    EXPECT_TRUE(r.readBool(key, "Flag"));
    EXPECT_EQ(r.readBinary(key, "Blob"), (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(r.valueKind(key, "Blob"), SettingKind::Binary);
    EXPECT_EQ(r.valueNames(key), (std::vector<std::string>{"Name", "", "Count", "Flag", "Blob"}));
    EXPECT_EQ(r.subKeyNames("Software\\Velmora\\Kexon"), std::vector<std::string>{"Options"});
    // Wrong kind or missing value: the caller's default.
    EXPECT_EQ(r.readInteger(key, "Name", 5), 5);
    EXPECT_EQ(r.readString(key, "Missing", "d"), "d");
    EXPECT_EQ(r.skippedLines(), 0);
    // Only the settings file and its lock file are left, no temporary files.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_ / "user")) {
        ++files;
        EXPECT_TRUE(e.path().filename() == "settings.ini" ||
                    e.path().filename() == "settings.ini.lock")
            << e.path();
    }
    EXPECT_EQ(files, 2);
}

TEST_F(SettingsTest, DeletingValuesAndKeys) {
    Settings s(file("settings.ini"));
    s.writeInteger("A\\B", "v", 1);
    s.writeInteger("A\\B\\C", "w", 2);
    s.writeInteger("A\\BC", "z", 3);
    EXPECT_TRUE(s.deleteValue("a\\b", "V"));
    EXPECT_FALSE(s.deleteValue("a\\b", "V"));
    EXPECT_TRUE(s.keyExists("A\\B"));
    EXPECT_TRUE(s.deleteKey("A\\B"));
    EXPECT_FALSE(s.keyExists("A\\B\\C"));
    EXPECT_TRUE(s.keyExists("A\\BC"));  // a key that only shares the prefix stays
    Settings r(file("settings.ini"));
    EXPECT_FALSE(r.keyExists("A\\B"));
    EXPECT_EQ(r.readInteger("A\\BC", "z"), 3);
}

TEST_F(SettingsTest, MachineFileAnswersOnlyForKeysTheUserLacks) {
    {
        std::ofstream m(file("machine.ini"));
        m << "[Software\\Velmora\\Kexon\\Paths]\nData=str:/srv/data\nLevel=int:4\n"
             "[Software\\Velmora\\Kexon\\Other]\nX=int:1\n";
    }
    Settings s(file("user.ini"), file("machine.ini"));
    EXPECT_EQ(s.readString("Software\\Velmora\\Kexon\\Paths", "Data"), "/srv/data");
    s.writeInteger("Software\\Velmora\\Kexon\\Paths", "Level", 9);
    // The user's key now exists: the machine file is no longer consulted for it.
    EXPECT_EQ(s.readInteger("Software\\Velmora\\Kexon\\Paths", "Level"), 9);
    EXPECT_EQ(s.readString("Software\\Velmora\\Kexon\\Paths", "Data", "none"), "none");
    EXPECT_EQ(s.readInteger("Software\\Velmora\\Kexon\\Other", "X"), 1);
    // The machine file is never written.
    std::ifstream m(file("machine.ini"));
    std::string all((std::istreambuf_iterator<char>(m)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("int:9"), std::string::npos);
}

TEST_F(SettingsTest, DamagedLinesAreSkippedAndTheRestIsRead) {
    {
        std::ofstream u(file("settings.ini"), std::ios::binary);
        u << "orphan=int:1\n[K]\r\nGood=int:7\r\nBad=int:7x\nNoKind=abc\nHex=bin:0g\n"
             "Esc=str:%4\n[broken\nAfter=int:2\n[K2]\nS=str:a%3Db\n";
        u.write("\0\0", 2);
    }
    Settings s(file("settings.ini"));
    EXPECT_EQ(s.readInteger("K", "Good"), 7);
    EXPECT_EQ(s.readString("K2", "S"), "a=b");
    EXPECT_FALSE(s.valueExists("K", "Bad"));
    EXPECT_FALSE(s.valueExists("K", "After"));
    EXPECT_EQ(s.skippedLines(), 8);
}

TEST_F(SettingsTest, AWriteThatFailsRaisesAndKeepsTheOldValue) {
    std::ofstream(file("plain")) << "x";
    // A folder below a plain file cannot exist, not even for root.
    Settings s(file("plain/sub/settings.ini"));
    EXPECT_THROW(s.writeInteger("K", "v", 1), EWriteError);
    EXPECT_FALSE(s.valueExists("K", "v"));
    Settings none("");
    EXPECT_THROW(none.writeInteger("K", "v", 1), EWriteError);
}

TEST_F(SettingsTest, ConcurrentReadersOnlyEverSeeWholeValues) {
    const std::string path = file("settings.ini");
    Settings writer(path);
    writer.writeBinary("K", "Pattern", std::vector<uint8_t>(4096, 0));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, reads{0};
    // One reader shares the writer's object, another has its own (as another
    // process would) and reads the file again whenever it changes.
    Settings other(path);
    auto reader = [&](Settings& s) {
        while (!stop) {
            auto v = s.readBinary("K", "Pattern");
            if (v.size() != 4096) ++torn;
            for (uint8_t b : v) {
                if (b != v[0]) {
                    ++torn;
                    break;
                }
            }
            ++reads;
        }
    };
    std::thread r1(reader, std::ref(writer)), r2(reader, std::ref(other));
    for (int i = 1; i <= 200; ++i) {
        writer.writeBinary("K", "Pattern", std::vector<uint8_t>(4096, static_cast<uint8_t>(i)));
    }
    stop = true;
    r1.join();
    r2.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(other.readBinary("K", "Pattern"), std::vector<uint8_t>(4096, 200));
}

TEST_F(SettingsTest, UserFolderFollowsTheEnvironment) {
    auto keep = [](const char* n) {
        const char* v = std::getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto home = keep("KEXON_HOME"), xdg = keep("XDG_CONFIG_HOME");
    ::setenv("KEXON_HOME", "/k/home", 1);
    ::setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
    EXPECT_EQ(Settings::userFolder(), "/k/home");
    EXPECT_EQ(Settings::defaultUserFile(), "/k/home/settings.ini");
    ::unsetenv("KEXON_HOME");
    EXPECT_EQ(Settings::userFolder(), "/x/cfg/kexon");
    ::unsetenv("XDG_CONFIG_HOME");
    if (const char* h = std::getenv("HOME")) {
        EXPECT_EQ(Settings::userFolder(), std::string(h) + "/.config/kexon");
    }
    if (home) ::setenv("KEXON_HOME", home->c_str(), 1);
    if (xdg) ::setenv("XDG_CONFIG_HOME", xdg->c_str(), 1);
}

}  // namespace
}  // namespace kx::platform
