#pragma once
// The abstract byte stream under every binary block of the system, with a
// memory and a file implementation. Positions and sizes are byte counts.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

enum class SeekOrigin { Begin, Current, End };

class TStream {
  public:
    virtual ~TStream() = default;

    // Reads up to count bytes; returns how many were read.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes up to count bytes; returns how many were written.
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    // Moves the position; returns the new position.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
    virtual int64_t Size() const = 0;
    virtual int64_t Position() const = 0;

    void SetPosition(int64_t pos) { Seek(pos, SeekOrigin::Begin); }
    // Bytes between the position and the end (0 when past the end).
    int64_t Remaining() const {
        int64_t r = Size() - Position();
        return r > 0 ? r : 0;
    }

    // Reads exactly count bytes or raises EReadError without consuming
    // anything the caller could mistake for data.
    void ReadBuffer(void* buffer, std::size_t count);
    // Writes exactly count bytes or raises EWriteError.
    void WriteBuffer(const void* buffer, std::size_t count);

    // Raises EReadError when fewer than count bytes remain. Readers call this
    // with count * element size before allocating room for a counted block.
    void RequireRemaining(int64_t count, const char* what = "block") const;

    // Plain little-endian scalars (the machine's own layout).
    template <typename T>
    T ReadValue() {
        T v{};
        ReadBuffer(&v, sizeof(T));
        return v;
    }
    template <typename T>
    void WriteValue(const T& v) {
        WriteBuffer(&v, sizeof(T));
    }
};

// A growable in-memory stream.
class TMemoryStream : public TStream {
  public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t Size() const override { return static_cast<int64_t>(data_.size()); }
    int64_t Position() const override { return pos_; }

    void SetSize(int64_t size);
    void Clear() {
        data_.clear();
        pos_ = 0;
    }
    const std::vector<uint8_t>& Bytes() const { return data_; }
    std::vector<uint8_t>& Bytes() { return data_; }
    const uint8_t* Memory() const { return data_.data(); }

  private:
    std::vector<uint8_t> data_;
    int64_t pos_ = 0;
};

// A stream over a file on disk.
enum class FileMode { OpenRead, OpenReadWrite, Create };

class TFileStream : public TStream {
  public:
    // Raises kx::Exception with the file name and reason when the file
    // cannot be opened or created.
    TFileStream(const std::string& fileName, FileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t Size() const override;
    int64_t Position() const override;

    const std::string& FileName() const { return fileName_; }

  private:
    std::string fileName_;
    std::FILE* file_ = nullptr;
};

}  // namespace kx
