#pragma once
// A stream with the interface of a memory stream whose memory is a file
// mapped into the address space. Without a file name it works on a temporary
// file that it deletes when done; with one it reads and writes that file in
// place. The mapping grows in whole steps and the file is cut back to the
// stream's size when it is closed.
#include <cstdint>
#include <string>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"

namespace kx {

enum class TFileMode { fmCreateNew, fmCreate, fmOpen, fmOpenOrCreate, fmTruncate, fmAppend };
enum class TFileAccess { faRead, faWrite, faReadWrite };
// Enforced with advisory locks: fsNone takes the file exclusively, the
// others share it with streams that share it too.
enum class TFileShare { fsNone, fsRead, fsWrite, fsReadWrite };

// An operating-system call failed; the text carries the system's message.
class EOSError : public Exception {
  public:
    EOSError(int code, const std::string& message) : Exception(message), code_(code) {}
    int ErrorCode() const { return code_; }

  private:
    int code_;
};

// An operation that the stream's state does not allow.
class EInvalidOperation : public Exception {
  public:
    using Exception::Exception;
};

// A temporary file could not be named, created or deleted.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

class TMappedFileMemoryStream : public TStream {
  public:
    static constexpr int64_t kMinMemoryDelta = 16384;

    // On a new temporary file.
    explicit TMappedFileMemoryStream(int64_t memoryDelta = kMinMemoryDelta);
    // On a named file. Write access implies read access: a file must be
    // readable to be mapped. fmAppend opens (or creates) the file like
    // fmOpenOrCreate, positioned at 0.
    TMappedFileMemoryStream(const std::string& fileName, TFileMode mode, TFileAccess access,
                            TFileShare share, int64_t memoryDelta = kMinMemoryDelta);
    ~TMappedFileMemoryStream() override;
    TMappedFileMemoryStream(const TMappedFileMemoryStream&) = delete;
    TMappedFileMemoryStream& operator=(const TMappedFileMemoryStream&) = delete;

    // Releases the file (deleting a temporary one) and starts again, empty,
    // on a new temporary file.
    void Clear();

    // Reads nothing outside [0, Size).
    std::size_t Read(void* buffer, std::size_t count) override;
    // Grows the stream as needed; writes nothing (returns 0) on a stream
    // opened for reading only.
    std::size_t Write(const void* buffer, std::size_t count) override;
    // The result is clamped to [0, Size].
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    int64_t Size() const override { return size_; }
    int64_t Position() const override { return position_; }
    // A position beyond the new end moves to it. Growing past the capacity
    // remaps in whole steps; a negative size, or growth of a stream opened
    // for reading only, raises EInvalidOperation.
    void SetSize(int64_t newSize);

    // Replaces the contents with the whole source (read from its start).
    void LoadFromStream(TStream& source);
    void SaveToStream(TStream& destination);
    // Releases the current file and continues on the named one.
    void LoadFromFile(const std::string& fileName, TFileMode mode, TFileAccess access,
                      TFileShare share);
    // Copies the contents to fileName (overwriting it) and continues on that
    // file with the same size and position. When the copy fails the stream
    // stays on its current file and the error passes to the caller.
    void SaveToFile(const std::string& fileName);

    uint8_t* Memory() { return memory_; }
    const uint8_t* Memory() const { return memory_; }
    int64_t Capacity() const { return capacity_; }
    int64_t MemoryDelta() const { return memoryDelta_; }
    const std::string& FileName() const { return fileName_; }
    bool IsTempFile() const { return isTempFile_; }

    // The growth step for a requested one: the next power of two, at least 16384.
    static int64_t RoundMemoryDelta(int64_t requested);

  private:
    bool writable() const { return access_ != TFileAccess::faRead; }
    void open(bool reset);
    void map();
    void unmap();
    void close(bool reset);
    void release();
    void createOnTempFile();
    void createOnNamedFile(const std::string& fileName, TFileMode mode, TFileAccess access,
                           TFileShare share);

    int64_t memoryDelta_;
    std::string fileName_;
    bool isTempFile_ = false;
    int fd_ = -1;
    uint8_t* memory_ = nullptr;
    int64_t mappedLength_ = 0;
    int64_t size_ = 0;
    int64_t position_ = 0;
    int64_t capacity_ = 0;
    TFileMode mode_ = TFileMode::fmCreate;
    TFileAccess access_ = TFileAccess::faReadWrite;
    TFileShare share_ = TFileShare::fsNone;
};

}  // namespace kx
