#include "platform/TempFolder.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kx::platform {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, NameIsVelmoraAndThePidInEightHexDigits) {
    char pid[16];
    std::snprintf(pid, sizeof pid, "%08X", static_cast<unsigned>(::getpid()));
    EXPECT_EQ(processTempFolderName(), userTempFolder() + "/Velmora/" + pid);
    std::string folder = processTempFolder();
    EXPECT_TRUE(fs::is_directory(folder));
    std::ofstream(folder + "/a.txt") << "x";
    EXPECT_TRUE(removeProcessTempFolder());
    EXPECT_FALSE(fs::exists(folder));
}

TEST(TempFolder, IsRemovedWithItsContentWhenTheProgramEnds) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        std::string folder = processTempFolder();
        fs::create_directories(folder + "/nested");
        std::ofstream(folder + "/nested/data.bin") << "payload";
        std::string line = folder + "\n";
        if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(2);
        ::close(fds[1]);
        std::exit(0);  // a normal end runs the clean-up
    }
    ::close(fds[1]);
    std::string folder;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        folder += c;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder, processTempFolderName());
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

}  // namespace
}  // namespace kx::platform
