#include "objects/auxfile/AuxPlatform.hpp"

#include "core/files/FileUtils.hpp"
#include "core/text/GlobalEnums.hpp"
#include "core/text/StringClass.hpp"

namespace kx::auxplatform {

bool checkFileAttrForSave(const std::string& fileName, bool notify) {
    return FileClass::CheckFileAttrForSave(fileName, notify);
}

bool askUserForName(bool open, const std::string& defaultExtension, const std::string& filter,
                    const std::string& title, const std::string& initialDirectory,
                    std::string& fileName) {
    std::string name = initialDirectory.empty() ? fileName : initialDirectory + "/";
    if (!FileClass::askUserForName(open ? 1 : 0, defaultExtension, filter, title, name))
        return false;
    fileName = name;
    return !fileName.empty();
}

uint8_t programMode() {
    return GetProgramMode();
}

uint8_t programSubMode() {
    return GetProgramSubMode();
}

void setProgramSubMode(uint8_t mode) {
    SetProgramSubMode(mode);
}

void saveProgramSubMode() {
    SaveProgramSubMode();
}

void restoreProgramSubMode() {
    RestoreProgramSubMode();
}

bool isDirectoryWriteable(const std::string& folder) {
    return StringClass::IsDirectoryWriteable(folder);
}

}  // namespace kx::auxplatform
