#include "platform/TempFolder.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/Exception.hpp"

namespace kx::platform {

namespace fs = std::filesystem;

namespace {

void removeAtExit() {
    removeProcessTempFolder();
}

}  // namespace

std::string userTempFolder() {
    std::error_code ec;
    fs::path folder = "/tmp";
    if (const char* env = std::getenv("TMPDIR"); env && *env && fs::is_directory(env, ec)) {
        folder = env;
    }
    fs::path resolved = fs::weakly_canonical(folder, ec);
    std::string s = (ec ? folder : resolved).string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string processTempFolderName() {
    char pid[16];
    std::snprintf(pid, sizeof pid, "%08X", static_cast<unsigned>(::getpid()));
    return userTempFolder() + "/Velmora/" + pid;
}

std::string processTempFolder() {
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(removeAtExit); });
    std::string name = processTempFolderName();
    std::error_code ec;
    fs::create_directories(name, ec);
    if (!fs::is_directory(name)) {
        throw Exception("Cannot create the temporary folder " + name +
                        (ec ? ": " + ec.message() : std::string()));
    }
    return name;
}

bool removeProcessTempFolder() {
    std::string name = processTempFolderName();
    std::error_code ec;
    fs::remove_all(name, ec);
    return !fs::exists(name, ec);
}

}  // namespace kx::platform
