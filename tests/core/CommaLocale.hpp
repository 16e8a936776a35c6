#pragma once
// A comma-decimal C locale for tests that show that number texts do not
// depend on the process locale: an installed German or French locale, or
// one compiled once with localedef into a folder under the temporary
// directory (shared by the test processes, LOCPATH pointing at it).
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kx::testing {

inline bool localeIsComma(const char* name) {
    const char* saved = std::setlocale(LC_ALL, nullptr);
    std::string restore = saved ? saved : "C";
    bool comma = false;
    if (std::setlocale(LC_ALL, name)) comma = std::localeconv()->decimal_point[0] == ',';
    std::setlocale(LC_ALL, restore.c_str());
    return comma;
}

// The locale name to pass to setlocale, or "" when none can be had.
inline std::string commaDecimalLocale() {
    static const std::string name = [] {
        for (const char* n : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (localeIsComma(n)) return std::string(n);
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base =
            fs::temp_directory_path(ec) / ("kx-comma-locale-" + std::to_string(::getuid()));
        const fs::path target = base / "de_DE.UTF-8";
        if (!fs::exists(target / "LC_NUMERIC", ec)) {
            const fs::path work = base.string() + ".tmp" + std::to_string(::getpid());
            fs::create_directories(work, ec);
            const std::string cmd = "localedef -i de_DE -f UTF-8 '" +
                                    (work / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) {
                fs::create_directories(base, ec);
                fs::rename(work / "de_DE.UTF-8", target, ec);
            }
            fs::remove_all(work, ec);
        }
        if (!fs::exists(target / "LC_NUMERIC", ec)) return std::string();
        ::setenv("LOCPATH", base.c_str(), 1);
        return localeIsComma("de_DE.UTF-8") ? std::string("de_DE.UTF-8") : std::string();
    }();
    return name;
}

// Switches the process to the comma locale for a scope.
class ScopedCommaLocale {
  public:
    ScopedCommaLocale() {
        const char* saved = std::setlocale(LC_ALL, nullptr);
        saved_ = saved ? saved : "C";
        const std::string name = commaDecimalLocale();
        active_ = !name.empty() && std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~ScopedCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool active() const { return active_; }

  private:
    std::string saved_;
    bool active_ = false;
};

}  // namespace kx::testing
