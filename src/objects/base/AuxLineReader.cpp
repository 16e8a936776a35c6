#include "objects/base/AuxLineReader.hpp"

#include "core/text/TextUtil.hpp"
#include "platform/TextCodec.hpp"

namespace kx {

bool AuxLineIsComment(std::string_view line) {
    std::string t = textutil::trim(line);
    return t.empty() || t.compare(0, 2, "//") == 0;
}

void TAuxLineReader::decode(std::string& line) {
    if (first_) {
        first_ = false;
        if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    }
    if (!platform::isValidUtf8(line)) line = platform::windows1252ToUtf8(line);
}

bool TAuxLineReader::readLine(std::string& line) {
    if (kept_) {
        line = std::move(*kept_);
        kept_.reset();
        return true;
    }
    if (peeked_) {
        line = std::move(*peeked_);
        peeked_.reset();
        return true;
    }
    if (!fetchLine(line)) return false;
    decode(line);
    ++lineNumber_;
    return true;
}

bool TAuxLineReader::eof() {
    if (kept_ || peeked_) return false;
    std::string line;
    if (!fetchLine(line)) return true;
    decode(line);
    ++lineNumber_;
    peeked_ = std::move(line);
    return false;
}

void TAuxLineReader::pushBack(std::string line) {
    // A line put back comes before a line that eof() looked ahead at.
    kept_ = std::move(line);
}

bool TAuxLineReader::nextNonCommentLine(std::string& line) {
    std::string raw;
    while (readLine(raw)) {
        if (AuxLineIsComment(raw)) continue;
        line = textutil::trim(raw);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------

TAuxFileLineReader::~TAuxFileLineReader() {
    close();
}

bool TAuxFileLineReader::open(const std::string& fileName) {
    close();
    file_ = std::fopen(fileName.c_str(), "rb");
    if (!file_) return false;
    buffer_.resize(32 * 1024);
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
    return true;
}

void TAuxFileLineReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void TAuxFileLineReader::rewind() {
    if (file_) std::rewind(file_);
}

bool TAuxFileLineReader::fetchLine(std::string& line) {
    line.clear();
    if (!file_) return false;
    int c = std::fgetc(file_);
    if (c == EOF) return false;
    while (c != EOF) {
        if (c == '\n') break;
        if (c == '\r') {
            int d = std::fgetc(file_);
            if (d != '\n' && d != EOF) std::ungetc(d, file_);
            break;
        }
        if (line.size() < kAuxMaxLineLength) line.push_back(static_cast<char>(c));
        c = std::fgetc(file_);
    }
    return true;
}

bool TAuxTextLineReader::fetchLine(std::string& line) {
    line.clear();
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        line = text_.substr(pos_, kAuxMaxLineLength);
        pos_ = text_.size();
        return true;
    }
    line = text_.substr(pos_, std::min(end - pos_, kAuxMaxLineLength));
    pos_ = end + 1;
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return true;
}

}  // namespace kx
