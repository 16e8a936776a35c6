#pragma once
// The log and message texts of the object base, the auxiliary-file and the
// scripting code. Each text is looked up in the caption files by unit and
// key; without an entry the caption lookups answer the program's built-in
// English wording (core/CaptionTexts.cpp), and only a key the program does
// not know keeps the lookup's fall-back form.
#include <string>
#include <string_view>

namespace kx {

// Units under which the texts are filed.
inline constexpr std::string_view kAuxDefsUnit = "AuxFileCustomDefs";
inline constexpr std::string_view kAuxFileUnit = "auxfilecustom";
inline constexpr std::string_view kDataModelUnit = "VmDataModel";
inline constexpr std::string_view kDataModelHolderUnit = "VmDataModelHolder";
inline constexpr std::string_view kInterfaceDataUnit = "InterfaceDataCustom";

// The log text of (unit, key).
std::string auxLogText(std::string_view unit, std::string_view key);
// Piece n of a log text filed in pieces, under the key "key:n".
std::string auxLogPiece(std::string_view unit, std::string_view key, int n);
// The message-box text of (unit, key).
std::string auxMsgText(std::string_view unit, std::string_view key);
// The dialog and button text of (unit, key).
std::string auxBmcText(std::string_view unit, std::string_view key);

}  // namespace kx
