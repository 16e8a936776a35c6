#pragma once
// The few platform and core services of files, dialogs and program modes
// that the auxiliary-file and script code uses, behind plain functions (the
// core headers that declare them cannot be included beside the object
// base's headers).
#include <cstdint>
#include <string>

namespace kx::auxplatform {

// False when the file exists and may not be written (a message box says so
// when notify is set).
bool checkFileAttrForSave(const std::string& fileName, bool notify);
// An open (open true) or save dialog; false when nothing was chosen.
bool askUserForName(bool open, const std::string& defaultExtension, const std::string& filter,
                    const std::string& title, const std::string& initialDirectory,
                    std::string& fileName);
uint8_t programMode();
uint8_t programSubMode();
void setProgramSubMode(uint8_t mode);
void saveProgramSubMode();
void restoreProgramSubMode();
// True when a temporary file can be made in the folder.
bool isDirectoryWriteable(const std::string& folder);

}  // namespace kx::auxplatform
