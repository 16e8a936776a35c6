#pragma once
// File and path helpers (FileClass, class-level only), the platform's plain
// text file, file copying, read-only checks and the process's temporary
// folder. Paths may use either delimiter, / or \; the helpers that care find
// the delimiter a path already uses. The Boolean helpers report failure by
// their result; createFile, readlnTrim and CopyFileTo raise.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Exception.hpp"
#include "core/text/GlobalEnums.hpp"

namespace kx {

// A file could not be opened / created.
class EFOpenError : public Exception {
  public:
    using Exception::Exception;
};
class EFCreateError : public Exception {
  public:
    using Exception::Exception;
};

// File attribute bits, as the platform names them. Read-only is a file
// without the owner's write permission; hidden is a name that begins with a
// point; system is anything but a regular file or folder; archive is a
// regular file.
inline constexpr int32_t faReadOnly = 0x01;
inline constexpr int32_t faHidden = 0x02;
inline constexpr int32_t faSysFile = 0x04;
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;

// Block size of CopyFileTo, bytes (module setting).
extern int32_t CopyFileBufferSize;

// The platform's plain text file: 8-bit Windows-1252 text, a CR LF after
// each line written; reading accepts CR LF, LF or CR.
class TTextFile {
  public:
    TTextFile() = default;
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Creates or empties the file; false when that fails.
    bool rewrite(const std::string& name);
    // Opens for reading; false when that fails.
    bool reset(const std::string& name);
    bool isOpen() const { return file_ != nullptr; }
    // False when the file is not open for writing or the write fails.
    bool writeLine(const std::string& line);
    // The next line ("" at the end); raises EReadError when the file is not
    // open for reading or reading fails.
    std::string readLine();
    bool eof();
    // False when pending output could not be written.
    bool close();

  private:
    std::FILE* file_ = nullptr;
    bool writing_ = false;
    bool failed_ = false;
};

class FileClass {
  public:
    // An open (fileMode non-zero) or save dialog; false with an empty name
    // when nothing was chosen (always so headless).
    static bool askUserForName(int32_t fileMode, const std::string& defExt,
                               const std::string& theFilter, const std::string& dlgTitle,
                               std::string& nameOfFile);
    static bool openForWrite(const std::string& name, TTextFile& file, std::string& errorText);
    // No list: true at once.
    static bool writeStringList(TTextFile& file, const std::vector<std::string>* list);
    static bool writeHeader(TTextFile& file, const std::string& tag, const std::string& text);
    static bool startData(TTextFile& file);
    static bool endData(TTextFile& file);
    // Creates (or empties) the file; raises EFCreateError.
    static void createFile(const std::string& fname);
    static std::string readlnTrim(TTextFile& file);

    // Every character of the trimmed name may stand in a file name with
    // its extension and path.
    static bool isValidFileName(const std::string& name);
    static std::string extractFilePathUnix(const std::string& path);
    static std::string extractFileNameUnix(const std::string& path);
    static char determineDirectoryDelimiter(const std::string& path, char preferredDelim);
    static bool comparePaths(const std::string& path1, const std::string& path2);
    static std::string getRelativePath(const std::string& absPath, const std::string& root);
    static std::string getPathWithEndingSlash(const std::string& path, char preferredSlash);
    static std::string expressAsFullURLPath(const std::string& path, bool secure);
    // Copies source to dest; any error gives false. A source and dest of the
    // same text give whether dest exists.
    static bool copyFile(const std::string& source, const std::string& dest,
                         bool overwriteReadOnly);
    // The first entry of the file type table whose extension matches the
    // name's (ASCII case ignored); VmMisc when none does.
    static TVmFileType GetFileTypeFromExt(const std::string& filename);
    // True when the file does not exist or is not read-only; otherwise false,
    // after a message box when NotifyUser is set.
    static bool CheckFileAttrForSave(const std::string& TheFileName, bool NotifyUser);
    static bool PathOfFileExists(const std::string& TheFileName);
    static std::string GetFilenameWithoutLeadingForwardSlash(const std::string& TheFileName);
    // The process's temporary folder, created when missing; it is removed
    // when the program ends.
    static std::string GetTempFolderBasedOnProcess();
};

// Copies a file in blocks of CopyFileBufferSize bytes. Into an existing
// folder the file keeps its name. Raises EFOpenError "Cannot open file
// <source>", EFCreateError "Cannot create file <dest>" (also for a read-only
// destination) and EWriteError when the copy cannot be completed.
void CopyFileTo(const std::string& Source, const std::string& Dest);

// True when the file's attributes can be read and include every given bit.
bool FileHasAttr(const std::string& name, int32_t attributes);
// The attribute bits of the file; -1 when it does not exist.
int32_t FileGetAttr(const std::string& name);

}  // namespace kx
