#include "objects/auxfile/AuxOutputFile.hpp"

#include <cerrno>
#include <cstring>

#include "platform/TextCodec.hpp"

namespace kx {

namespace {

std::string errnoText() {
    return std::strerror(errno);
}

}  // namespace

TAuxOutputFile::~TAuxOutputFile() {
    if (file_) std::fclose(file_);
}

void TAuxOutputFile::open(const std::string& fileName, const char* mode) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    name_ = fileName;
    file_ = std::fopen(fileName.c_str(), mode);
    if (!file_) throw EInOutError("Cannot open file " + fileName + ": " + errnoText());
    buffer_.resize(32 * 1024);
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
}

void TAuxOutputFile::rewrite(const std::string& fileName) {
    open(fileName, "wb");
}

void TAuxOutputFile::append(const std::string& fileName) {
    open(fileName, "ab");
}

void TAuxOutputFile::writeLine(const std::string& line) {
    if (!file_) throw EInOutError("File not open for writing");
    std::string bytes = platform::utf8ToWindows1252(line);
    bytes += "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw EInOutError("Cannot write file " + name_ + ": " + errnoText());
}

void TAuxOutputFile::writeLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        writeLine(l);
}

void TAuxOutputFile::close() {
    if (!file_) return;
    bool failed = std::ferror(file_) != 0;
    if (std::fclose(file_) != 0) failed = true;
    file_ = nullptr;
    if (failed) throw EInOutError("Cannot write file " + name_ + ": " + errnoText());
}

}  // namespace kx
