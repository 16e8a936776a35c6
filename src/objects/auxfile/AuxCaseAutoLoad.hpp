#pragma once
// The auxiliary files that options carried in a case name for loading when
// the case is opened (the file of this case, and the file for any case).
// Such files may hold scripts that delete, rename or write files and end
// the program, so opening a case runs them only when the user's settings
// allow it; otherwise the log says that they were skipped. The case-open
// routine calls LoadCaseAuxiliaryFiles after the case is read.
#include <mutex>
#include <string>

namespace kx {

class TCircularListBoxGeneric;
class TVmGenericDataModel;

namespace platform {
class Settings;
}

// The option values that name the files (environment options).
struct CaseAuxFileOptions {
    bool UseSpecifiedAUXFile = false;         // "AutoLoadAUXThisCaseUse"
    std::string SpecifiedAUXFilePathAndName;  // "AutoLoadAUXThisCase"
    bool DoNotAutoLoadAuxFile = true;         // "AutoLoadAUXAnyCaseNOTUse"
    std::string AuxFile;                      // "AutoLoadAUXAnyCase"
};

// A copy of the option values that any thread may read while another
// thread changes them: every read answers one whole set of values.
class TCaseAuxFileOptionStore {
  public:
    CaseAuxFileOptions snapshot() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }
    void store(const CaseAuxFileOptions& values) {
        std::lock_guard<std::mutex> lock(mutex_);
        values_ = values;
    }

  private:
    mutable std::mutex mutex_;
    CaseAuxFileOptions values_;
};

// The user setting that allows case-carried auxiliary files (off when
// absent).
inline constexpr const char* kCaseAuxFilesSettingsKey = "Software\\Velmora\\Kexon\\Scripting";
inline constexpr const char* kCaseAuxFilesSettingName = "AllowCaseAuxiliaryFiles";
bool CaseAuxiliaryFilesAllowed(const platform::Settings& settings);

// Loads the files the options name (the any-case file, then this case's
// file; names resolved by the model) when the setting allows it, else logs
// that each was skipped. False with the reason when a load failed.
bool LoadCaseAuxiliaryFiles(TVmGenericDataModel* model, const CaseAuxFileOptions& options,
                            const platform::Settings& settings, TCircularListBoxGeneric* log,
                            std::string& errMsg);

}  // namespace kx
