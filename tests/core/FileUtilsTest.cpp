#include "core/files/FileUtils.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/captions/MessageBoxes.hpp"

namespace kx {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kx_files_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        oldSink_ = platform::MessageBoxGate::setLogSink(
            [this](const std::string& l) { boxes_.push_back(l); });
    }
    void TearDown() override {
        platform::MessageBoxGate::setLogSink(oldSink_);
        fs::remove_all(dir_);
    }
    std::string path(const std::string& n) const { return (dir_ / n).string(); }
    fs::path dir_;
    std::vector<std::string> boxes_;
    platform::MessageBoxGate::LogSink oldSink_;
};

TEST(FileClass, PathTexts) {
    EXPECT_EQ(FileClass::extractFilePathUnix("C:\\a\\b/c.txt"), "C:\\a\\b/");
    EXPECT_EQ(FileClass::extractFileNameUnix("C:\\a\\b/c.txt"), "c.txt");
    EXPECT_EQ(FileClass::extractFileNameUnix("plain"), "plain");
    EXPECT_EQ(FileClass::determineDirectoryDelimiter("a/b\\c", '/'), '\\');
    EXPECT_EQ(FileClass::determineDirectoryDelimiter("abc", '/'), '/');
    EXPECT_TRUE(FileClass::comparePaths("a/b", "/A/B/"));
    EXPECT_FALSE(FileClass::comparePaths("a/b", "a\\b"));
    EXPECT_EQ(FileClass::getRelativePath("C:\\a\\b\\c.txt", "C:\\a"), "\\b\\c.txt");
    EXPECT_EQ(FileClass::getRelativePath("C:\\a\\b\\c.txt", "C:\\a\\"), "\\b\\c.txt");
    EXPECT_EQ(FileClass::getRelativePath(" x/y ", "q"), " x/y ");
    EXPECT_EQ(FileClass::getPathWithEndingSlash(" name ", '\0'), "name");
    EXPECT_EQ(FileClass::getPathWithEndingSlash("name", '\\'), "name\\");
    EXPECT_EQ(FileClass::getPathWithEndingSlash("a/b", '\0'), "a/b/");
    EXPECT_EQ(FileClass::getPathWithEndingSlash("  ", '/'), "");
    EXPECT_EQ(FileClass::expressAsFullURLPath(" host/x ", false), "http://host/x/");
    EXPECT_EQ(FileClass::expressAsFullURLPath("HTTPS://host/", false), "HTTPS://host/");
    EXPECT_EQ(FileClass::expressAsFullURLPath("host", true), "https://host/");
    EXPECT_EQ(FileClass::GetFilenameWithoutLeadingForwardSlash("/a/b"), "a/b");
    EXPECT_EQ(FileClass::GetFilenameWithoutLeadingForwardSlash("a"), "a");
}

TEST(FileClass, FileTypeFromTheExtensionAndValidNames) {
    auto saved = FileTypes;
    for (std::size_t i = 0; i < FileTypes.size(); ++i)
        FileTypes[i].ext = ".t" + std::to_string(i);
    FileTypes[static_cast<std::size_t>(TVmFileType::VmAUX)].ext = ".aux";
    EXPECT_EQ(FileClass::GetFileTypeFromExt("/x/case.AUX"), TVmFileType::VmAUX);
    EXPECT_EQ(FileClass::GetFileTypeFromExt("noext"), TVmFileType::VmMisc);
    EXPECT_EQ(FileClass::GetFileTypeFromExt("dir.aux/file"), TVmFileType::VmMisc);
    // An entry without extension matches a name without one.
    FileTypes[3].ext = "";
    EXPECT_EQ(FileClass::GetFileTypeFromExt("noext"), static_cast<TVmFileType>(3));
    FileTypes = saved;
    EXPECT_TRUE(FileClass::isValidFileName("  C:\\dir\\case.pwb  "));
    EXPECT_FALSE(FileClass::isValidFileName("a?b"));
}

TEST_F(FileUtilsTest, TextFilesAreEightBitWithCrLf) {
    TTextFile f;
    std::string error;
    ASSERT_TRUE(FileClass::openForWrite(path("out.aux"), f, error));
    std::vector<std::string> list = {"caf\xC3\xA9", "x"};
    EXPECT_TRUE(FileClass::writeHeader(f, "bus", "Text"));
    EXPECT_TRUE(FileClass::startData(f));
    EXPECT_TRUE(FileClass::writeStringList(f, &list));
    EXPECT_TRUE(FileClass::writeStringList(f, nullptr));
    EXPECT_TRUE(FileClass::endData(f));
    EXPECT_TRUE(f.close());
    EXPECT_EQ(readFile(path("out.aux")),
              "<BUS>\r\nText\r\n</BUS>\r\n<DATA>\r\ncaf\xE9\r\nx\r\n</DATA>\r\n");
    ASSERT_TRUE(f.reset(path("out.aux")));
    EXPECT_EQ(FileClass::readlnTrim(f), "<BUS>");
    EXPECT_FALSE(f.writeLine("refused"));
    EXPECT_FALSE(FileClass::openForWrite(path("no/such/dir/x"), f, error));
    EXPECT_EQ(error, "An error occurred while trying to open file " + path("no/such/dir/x") + ".");
    EXPECT_THROW(FileClass::createFile(path("no/such/dir/x")), EFCreateError);
    FileClass::createFile(path("empty"));
    EXPECT_EQ(fs::file_size(path("empty")), 0u);
}

TEST_F(FileUtilsTest, CopyingFilesFoldersAndReadOnlyTargets) {
    std::string big(20000, 'q');  // more than two blocks
    std::ofstream(path("src.bin"), std::ios::binary) << big;
    fs::create_directories(path("folder"));
    CopyFileTo(path("src.bin"), path("folder"));
    EXPECT_EQ(readFile(path("folder/src.bin")), big);
    // A copy onto itself copies nothing and answers whether the file exists.
    EXPECT_TRUE(FileClass::copyFile(path("src.bin"), path("src.bin"), false));
    EXPECT_FALSE(FileClass::copyFile(path("nope"), path("nope"), false));
    EXPECT_EQ(readFile(path("src.bin")), big);
    // Nor does a second name of the same file empty it.
    CopyFileTo(path("src.bin"), (dir_ / "." / "src.bin").string());
    EXPECT_EQ(readFile(path("src.bin")), big);
    // A read-only destination is replaced only when asked to.
    std::ofstream(path("ro.bin")) << "old";
    fs::permissions(path("ro.bin"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(FileHasAttr(path("ro.bin"), faReadOnly));
    EXPECT_FALSE(FileClass::copyFile(path("src.bin"), path("ro.bin"), false));
    EXPECT_EQ(readFile(path("ro.bin")), "old");
    EXPECT_TRUE(FileClass::copyFile(path("src.bin"), path("ro.bin"), true));
    EXPECT_EQ(readFile(path("ro.bin")), big);
    try {
        CopyFileTo(path("missing"), path("x"));
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path("missing"));
    }
    EXPECT_THROW(CopyFileTo(path("src.bin"), path("no/dir/x")), EFCreateError);
}

TEST_F(FileUtilsTest, AttributesAndSaveChecks) {
    EXPECT_TRUE(FileClass::CheckFileAttrForSave(path("absent"), true));
    std::ofstream(path(".hidden")) << "x";
    EXPECT_TRUE(FileHasAttr(path(".hidden"), faHidden | faArchive));
    EXPECT_FALSE(FileHasAttr(path(".hidden"), faDirectory));
    EXPECT_TRUE(FileHasAttr(dir_.string(), faDirectory));
    EXPECT_FALSE(FileHasAttr(path("absent"), 0));
    fs::permissions(path(".hidden"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(FileClass::CheckFileAttrForSave(path(".hidden"), false));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(FileClass::CheckFileAttrForSave(path(".hidden"), true));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("Cannot save to file " + path(".hidden") +
                             " -- File is marked in Windows as Read-Only"),
              std::string::npos);
    EXPECT_TRUE(FileClass::PathOfFileExists(path("anything.txt")));
    EXPECT_FALSE(FileClass::PathOfFileExists(path("no/anything.txt")));
    std::string chosen = "x";
    EXPECT_FALSE(FileClass::askUserForName(1, ".aux", "", "Open", chosen));
    EXPECT_EQ(chosen, "");
}

}  // namespace
}  // namespace kx
