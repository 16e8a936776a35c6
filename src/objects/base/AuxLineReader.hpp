#pragma once
// Line sources of auxiliary files and script texts. A source hands out raw
// lines (without their line end) in order; one line can be put back to be
// taken again. Text is held as UTF-8: a line that is valid UTF-8 is kept as
// it is, any other line is read as Windows-1252, the platform's 8-bit code
// page of these files; a UTF-8 byte-order mark before the first line is
// dropped. CR LF, LF and CR all end a line.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Longest line kept, bytes; the rest of a longer line is dropped.
inline constexpr std::size_t kAuxMaxLineLength = 16u * 1024u * 1024u;

class TAuxLineReader {
  public:
    virtual ~TAuxLineReader() = default;

    // The next raw line; false at the end of the source.
    bool readLine(std::string& line);
    // True when no further line can be read (a line put back counts).
    bool eof();
    // The line is handed out again by the next readLine.
    void pushBack(std::string line);
    // The next line that is neither blank nor a comment (its first
    // non-blank characters are "//"), trimmed; false at the end.
    bool nextNonCommentLine(std::string& line);
    // Number of raw lines taken from the source so far.
    int64_t lineNumber() const { return lineNumber_; }

  protected:
    // The next line from the source; false at its end.
    virtual bool fetchLine(std::string& line) = 0;
    // Converts the raw bytes of a line to UTF-8 (see above).
    void decode(std::string& line);

  private:
    std::optional<std::string> kept_;
    std::optional<std::string> peeked_;
    int64_t lineNumber_ = 0;
    bool first_ = true;
};

// Lines of a file read through a 32 KB buffer.
class TAuxFileLineReader : public TAuxLineReader {
  public:
    TAuxFileLineReader() = default;
    ~TAuxFileLineReader() override;
    TAuxFileLineReader(const TAuxFileLineReader&) = delete;
    TAuxFileLineReader& operator=(const TAuxFileLineReader&) = delete;

    // False when the file cannot be opened for reading.
    bool open(const std::string& fileName);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    // Starts again at the first line.
    void rewind();

  protected:
    bool fetchLine(std::string& line) override;

  private:
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
};

// Lines of a text held in memory.
class TAuxTextLineReader : public TAuxLineReader {
  public:
    explicit TAuxTextLineReader(std::string text) : text_(std::move(text)) {}

  protected:
    bool fetchLine(std::string& line) override;

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

// True when the trimmed line is empty or begins with "//".
bool AuxLineIsComment(std::string_view line);

}  // namespace kx
