#pragma once
// The user's temporary folder and the temporary folder private to the
// running process: "Velmora/" and the process identifier as 8 upper-case
// hexadecimal digits, under the user's temporary folder. The private folder
// is created on first use and removed, with everything in it, when the
// program ends normally.
#include <string>

namespace kx::platform {

// $TMPDIR when set and an existing folder, else /tmp; with symbolic links
// resolved and no trailing slash.
std::string userTempFolder();

// The name of the process's folder, created or not.
std::string processTempFolderName();

// The process's folder, created with every missing parent when it does not
// exist. Raises kx::Exception when it cannot be created. The first call
// arranges for the folder to be removed when the program ends.
std::string processTempFolder();

// Removes the process's folder and everything in it now; true when nothing
// of it is left.
bool removeProcessTempFolder();

}  // namespace kx::platform
