#include "core/files/FileUtils.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/captions/MessageBoxes.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/MessageBoxGate.hpp"
#include "platform/TempFolder.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

namespace fs = std::filesystem;

int32_t CopyFileBufferSize = 8192;

namespace {

std::size_t lastDelimiter(const std::string& path) {
    return path.find_last_of("/\\");
}

}  // namespace

// ---------------------------------------------------------------------------
// Plain text files

TTextFile::~TTextFile() {
    close();
}

bool TTextFile::rewrite(const std::string& name) {
    close();
    file_ = std::fopen(name.c_str(), "wb");
    writing_ = true;
    failed_ = false;
    return file_ != nullptr;
}

bool TTextFile::reset(const std::string& name) {
    close();
    file_ = std::fopen(name.c_str(), "rb");
    writing_ = false;
    failed_ = false;
    return file_ != nullptr;
}

bool TTextFile::writeLine(const std::string& line) {
    if (!file_ || !writing_) return false;
    std::string bytes = platform::utf8ToWindows1252(line);
    bytes += "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    return !failed_;
}

std::string TTextFile::readLine() {
    if (!file_ || writing_) throw EReadError("File not open for input");
    std::string bytes;
    int c;
    while ((c = std::fgetc(file_)) != EOF) {
        if (c == '\n') break;
        if (c == '\r') {
            int d = std::fgetc(file_);
            if (d != '\n' && d != EOF) std::ungetc(d, file_);
            break;
        }
        bytes += static_cast<char>(c);
    }
    if (std::ferror(file_)) throw EReadError("Error reading a text file");
    return platform::windows1252ToUtf8(bytes);
}

bool TTextFile::eof() {
    if (!file_) return true;
    int c = std::fgetc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
}

bool TTextFile::close() {
    if (!file_) return true;
    bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    return ok;
}

// ---------------------------------------------------------------------------
// FileClass

bool FileClass::askUserForName(int32_t fileMode, const std::string& defExt,
                               const std::string& theFilter, const std::string& dlgTitle,
                               std::string& nameOfFile) {
    platform::FileDialogRequest r;
    r.open = fileMode != 0;
    r.defaultExtension = defExt;
    r.filter = theFilter;
    r.title = dlgTitle;
    r.initialName = nameOfFile;
    std::string chosen = nameOfFile;
    if (platform::MessageBoxGate::chooseFile(r, chosen)) {
        nameOfFile = chosen;
        return true;
    }
    nameOfFile.clear();
    return false;
}

bool FileClass::openForWrite(const std::string& name, TTextFile& file, std::string& errorText) {
    if (file.rewrite(name)) return true;
    errorText = "An error occurred while trying to open file " + name + ".";
    return false;
}

bool FileClass::writeStringList(TTextFile& file, const std::vector<std::string>* list) {
    if (!list) return true;
    for (const std::string& s : *list) {
        if (!file.writeLine(s)) return false;
    }
    return true;
}

bool FileClass::writeHeader(TTextFile& file, const std::string& tag, const std::string& text) {
    std::string t = textutil::upper(tag);
    return file.writeLine("<" + t + ">") && file.writeLine(text) && file.writeLine("</" + t + ">");
}

bool FileClass::startData(TTextFile& file) {
    return file.writeLine("<DATA>");
}

bool FileClass::endData(TTextFile& file) {
    return file.writeLine("</DATA>");
}

void FileClass::createFile(const std::string& fname) {
    TTextFile f;
    if (!f.rewrite(fname)) throw EFCreateError("Cannot create file " + fname);
    if (!f.close()) throw EWriteError("Cannot write file " + fname);
}

std::string FileClass::readlnTrim(TTextFile& file) {
    return textutil::trim(file.readLine());
}

bool FileClass::isValidFileName(const std::string& name) {
    return StringClass::isValidInFileName(textutil::trim(name), true, true);
}

TVmFileType FileClass::GetFileTypeFromExt(const std::string& filename) {
    std::string base = extractFileNameUnix(filename);
    std::size_t dot = base.rfind('.');
    std::string ext = textutil::upper(dot == std::string::npos ? std::string() : base.substr(dot));
    for (std::size_t i = 0; i < FileTypes.size(); ++i) {
        if (textutil::upper(FileTypes[i].ext) == ext) return static_cast<TVmFileType>(i);
    }
    return TVmFileType::VmMisc;
}

std::string FileClass::extractFilePathUnix(const std::string& path) {
    std::size_t p = lastDelimiter(path);
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string FileClass::extractFileNameUnix(const std::string& path) {
    std::size_t p = lastDelimiter(path);
    return p == std::string::npos ? path : path.substr(p + 1);
}

char FileClass::determineDirectoryDelimiter(const std::string& path, char preferredDelim) {
    std::size_t p = lastDelimiter(path);
    return p == std::string::npos ? preferredDelim : path[p];
}

bool FileClass::comparePaths(const std::string& path1, const std::string& path2) {
    char d = determineDirectoryDelimiter(path1, '/');
    auto shape = [d](std::string p) {
        if (p.empty() || p.front() != d) p.insert(p.begin(), d);
        if (p.back() != d) p += d;
        return textutil::upper(p);
    };
    return shape(path1) == shape(path2);
}

std::string FileClass::getRelativePath(const std::string& absPath, const std::string& root) {
    std::string a = textutil::trim(absPath), r = textutil::trim(root);
    if (r.empty()) return absPath;
    std::size_t p = a.find(r);
    if (p == std::string::npos) return absPath;
    char d = determineDirectoryDelimiter(a, '/');
    std::size_t from = p + r.size();
    if (r.back() == d) --from;
    return a.substr(from);
}

std::string FileClass::getPathWithEndingSlash(const std::string& path, char preferredSlash) {
    std::string t = textutil::trim(path);
    if (t.empty()) return t;
    char slash = preferredSlash != '\0' ? preferredSlash : determineDirectoryDelimiter(t, '\0');
    if (slash != '\0' && t.back() != slash) t += slash;
    return t;
}

std::string FileClass::expressAsFullURLPath(const std::string& path, bool secure) {
    std::string t = textutil::trim(path);
    if (!textutil::startsWithNoCase(t, "http://") && !textutil::startsWithNoCase(t, "https://")) {
        t = (secure ? "https://" : "http://") + t;
    }
    if (t.empty() || t.back() != '/') t += '/';
    return t;
}

bool FileClass::copyFile(const std::string& source, const std::string& dest,
                         bool overwriteReadOnly) {
    std::error_code ec;
    if (source == dest) return fs::exists(dest, ec);
    if (overwriteReadOnly && fs::exists(dest, ec) && !fs::is_directory(dest, ec)) {
        fs::permissions(dest, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    try {
        CopyFileTo(source, dest);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool FileClass::CheckFileAttrForSave(const std::string& TheFileName, bool NotifyUser) {
    int32_t attr = FileGetAttr(TheFileName);
    if (attr < 0 || (attr & faReadOnly) == 0) return true;
    if (NotifyUser) {
        ShowMessageDlg("Cannot save to file " + textutil::trim(TheFileName) +
                           " -- File is marked in Windows as Read-Only",
                       platform::mtWarning, platform::mbOK, 0, platform::mrOk, true);
    }
    return false;
}

bool FileClass::PathOfFileExists(const std::string& TheFileName) {
    std::string folder = extractFilePathUnix(TheFileName);
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

std::string FileClass::GetFilenameWithoutLeadingForwardSlash(const std::string& TheFileName) {
    if (!TheFileName.empty() && TheFileName.front() == '/') return TheFileName.substr(1);
    return TheFileName;
}

std::string FileClass::GetTempFolderBasedOnProcess() {
    return platform::processTempFolder();
}

// ---------------------------------------------------------------------------
// Copying and attributes

void CopyFileTo(const std::string& Source, const std::string& Dest) {
    std::error_code ec;
    std::string dest = Dest;
    if (fs::exists(dest, ec)) {
        dest = fs::absolute(dest, ec).string();
        if (fs::is_directory(dest, ec)) {
            char d = FileClass::determineDirectoryDelimiter(dest, '/');
            if (dest.back() != d) dest += d;
            dest += FileClass::extractFileNameUnix(Source);
        }
    }
    std::FILE* in = std::fopen(Source.c_str(), "rb");
    if (!in) throw EFOpenError("Cannot open file " + Source);
    // Copying a file onto itself would empty it: there is nothing to do.
    if (fs::exists(dest, ec) && fs::equivalent(Source, dest, ec)) {
        std::fclose(in);
        return;
    }
    // A file marked read-only is not replaced, whoever runs the program.
    int32_t attr = FileGetAttr(dest);
    std::FILE* out = (attr >= 0 && (attr & faReadOnly)) ? nullptr : std::fopen(dest.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        throw EFCreateError("Cannot create file " + dest);
    }
    std::vector<char> block(
        static_cast<std::size_t>(CopyFileBufferSize > 0 ? CopyFileBufferSize : 8192));
    bool failed = false;
    for (;;) {
        std::size_t n = std::fread(block.data(), 1, block.size(), in);
        if (n > 0 && std::fwrite(block.data(), 1, n, out) != n) failed = true;
        if (failed || n < block.size()) break;
    }
    if (std::ferror(in)) failed = true;
    std::fclose(in);
    if (std::fclose(out) != 0) failed = true;
    if (failed) throw EWriteError("Cannot copy file " + Source + " to " + dest);
}

int32_t FileGetAttr(const std::string& name) {
    struct stat st {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0) return -1;
    int32_t attr = 0;
    if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
    std::string base = FileClass::extractFileNameUnix(name);
    if (!base.empty() && base[0] == '.' && base != "." && base != "..") attr |= faHidden;
    if (S_ISDIR(st.st_mode)) {
        attr |= faDirectory;
    } else if (S_ISREG(st.st_mode)) {
        attr |= faArchive;
    } else {
        attr |= faSysFile;
    }
    return attr;
}

bool FileHasAttr(const std::string& name, int32_t attributes) {
    int32_t attr = FileGetAttr(name);
    return attr >= 0 && (attr & attributes) == attributes;
}

}  // namespace kx
