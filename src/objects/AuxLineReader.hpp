#pragma once
// The line reader through which objects read the sub-data of their data
// rows in auxiliary files: it answers the next line that is neither blank
// nor a comment (beginning with "//"), trimmed.
#include <cstddef>
#include <string>
#include <vector>

namespace kx {

class TAuxLineReader {
  public:
    virtual ~TAuxLineReader() = default;
    // False at the end of the file.
    virtual bool nextLine(std::string& line) = 0;
};

// A line reader over lines held in memory.
class TAuxLineReaderOverLines : public TAuxLineReader {
  public:
    explicit TAuxLineReaderOverLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool nextLine(std::string& line) override;

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

}  // namespace kx
