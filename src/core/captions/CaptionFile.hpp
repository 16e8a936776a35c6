#pragma once
// Caption files and the process-wide caption list.
//
// The captions come from one file beside the program: 'VmLang_EN.BIN'
// (binary, little-endian) or, when that is absent, 'VmLang_EN.xml' (root
// element "VmLangXML"). The system only reads caption files. The caption list
// is created and loaded on the first call of GetCaptionList, once, even when
// several threads ask at the same time; afterwards it is only read.
#include <cstdint>
#include <string>

#include "core/captions/CaptionList.hpp"

namespace kx {

class TStream;

// Magic number at the start of a binary caption file.
inline constexpr int32_t kCaptionFileMagic = 1302007;
// Newest binary caption file version this reader understands.
inline constexpr int32_t kCaptionFileMaxVersion = 8;

// Reads a binary caption file into TheList (its nine lists are cleared
// first). oneLanguage: false for file type 1 (both languages), true
// otherwise. Returns false with a status text when the file is missing,
// not a caption file, of a newer version, or damaged (entries read before
// the damage stay in the lists).
bool ReadCaptionBinaryFile(const std::string& fileName, TVmCaptionList& TheList, bool& oneLanguage,
                           std::string& status, int32_t& version);
// The same from a stream, read from its position to its end.
bool ReadCaptionBinaryStream(TStream& S, TVmCaptionList& TheList, bool& oneLanguage,
                             std::string& status, int32_t& version);

// Reads an XML caption file into TheList, adding to what it holds. Returns
// false with a status text at the first malformed element; entries added
// before it stay.
bool ReadCaptionXMLFile(const std::string& fileName, TVmCaptionList& TheList, bool& oneLanguage,
                        std::string& status, int32_t& version);
// The same from XML text held in memory.
bool ReadCaptionXMLText(const std::string& xmlText, TVmCaptionList& TheList, bool& oneLanguage,
                        std::string& status, int32_t& version);

// When the directory exists, stores it as the caption file directory with a
// trailing '/'; otherwise leaves the directory unchanged.
void SetCaptionFileDirectory(const std::string& directory);
std::string GetCaptionFileDirectory();
// The full name of the binary caption file.
std::string GetCaptionFileName();
// Directory of the running program, caption file name beside it, language
// selector 1.
void InitCaptionFileName();
// Reads the binary caption file, else the XML file of the same name, into
// the process-wide list. Results are not reported to the caller; the status
// text of the last load is kept for diagnostics.
void LoadCaptionFile();
// The same for a given binary file name and list: the binary file when it
// exists, else the file of the same name with "xml" in place of "BIN", else
// nothing (false, empty status).
bool LoadCaptionFileFrom(const std::string& binaryFileName, TVmCaptionList& TheList,
                         std::string& status);
std::string GetLastCaptionLoadStatus();

// The process-wide caption list; created, named and loaded on the first call.
TVmCaptionList& GetCaptionList();

// 1 selects the primary texts of the entries; any other value the secondary
// ones (with the primary text where the secondary one is empty).
int32_t GetCaptionLanguageSelector();
void SetCaptionLanguageSelector(int32_t selector);

}  // namespace kx
