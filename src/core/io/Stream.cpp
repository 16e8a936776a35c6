#include "core/io/Stream.hpp"

#include <cerrno>
#include <cstring>

namespace kx {

void TStream::ReadBuffer(void* buffer, std::size_t count) {
    if (count == 0) return;
    std::size_t got = Read(buffer, count);
    if (got != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
    if (count == 0) return;
    std::size_t put = Write(buffer, count);
    if (put != count) throw EWriteError("Stream write error");
}

void TStream::RequireRemaining(int64_t count, const char* what) const {
    if (count < 0 || count > Remaining()) {
        throw EReadError(std::string("Stream read error: ") + what + " of " +
                         std::to_string(count) + " bytes exceeds the " +
                         std::to_string(Remaining()) + " bytes left");
    }
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    if (pos_ >= Size()) return 0;
    std::size_t avail = static_cast<std::size_t>(Size() - pos_);
    std::size_t n = count < avail ? count : avail;
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += static_cast<int64_t>(n);
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0) return 0;
    std::size_t end = static_cast<std::size_t>(pos_) + count;
    if (end > data_.size()) data_.resize(end);
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ = static_cast<int64_t>(end);
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? pos_ : Size();
    int64_t p = base + offset;
    pos_ = p < 0 ? 0 : p;
    return pos_;
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<std::size_t>(size < 0 ? 0 : size));
    if (pos_ > Size()) pos_ = Size();
}

TFileStream::TFileStream(const std::string& fileName, FileMode mode) : fileName_(fileName) {
    const char* m = mode == FileMode::OpenRead        ? "rb"
                    : mode == FileMode::OpenReadWrite ? "r+b"
                                                      : "w+b";
    file_ = std::fopen(fileName.c_str(), m);
    if (!file_) {
        throw Exception("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
    }
}

TFileStream::~TFileStream() {
    if (file_) std::fclose(file_);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
    return std::fread(buffer, 1, count, file_);
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
    return std::fwrite(buffer, 1, count, file_);
}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) {
    int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                 : origin == SeekOrigin::Current ? SEEK_CUR
                                                 : SEEK_END;
    if (fseeko(file_, offset, whence) != 0) return Position();
    return Position();
}

int64_t TFileStream::Size() const {
    off_t cur = ftello(file_);
    fseeko(file_, 0, SEEK_END);
    off_t end = ftello(file_);
    fseeko(file_, cur, SEEK_SET);
    return end;
}

int64_t TFileStream::Position() const {
    return ftello(file_);
}

}  // namespace kx
