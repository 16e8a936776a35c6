#pragma once
// The text file that auxiliary files, CSV tables and script output are
// written to: lines end with CR LF, text is written in Windows-1252 (the
// 8-bit code page of these files; a character it cannot hold becomes "?"),
// and output goes through a 32 KB buffer that is written only when full and
// at closing. A failed write raises EInOutError.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

// An input/output error of a text file.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

class TAuxOutputFile {
  public:
    TAuxOutputFile() = default;
    // Closes the file; a write error at this point is lost (call close()).
    ~TAuxOutputFile();
    TAuxOutputFile(const TAuxOutputFile&) = delete;
    TAuxOutputFile& operator=(const TAuxOutputFile&) = delete;

    // Creates or empties the file; raises EInOutError when it cannot.
    void rewrite(const std::string& fileName);
    // Opens the file for appending (creating it when missing); raises.
    void append(const std::string& fileName);
    bool isOpen() const { return file_ != nullptr; }
    const std::string& fileName() const { return name_; }

    void writeLine(const std::string& line);
    void writeLines(const std::vector<std::string>& lines);
    // Writes what is buffered and closes; raises EInOutError when the output
    // could not be written. Closing a closed file does nothing.
    void close();

  private:
    void open(const std::string& fileName, const char* mode);
    std::FILE* file_ = nullptr;
    std::string name_;
    std::vector<char> buffer_;
};

}  // namespace kx
