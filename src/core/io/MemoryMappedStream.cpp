#include "core/io/MemoryMappedStream.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kx {

namespace {

[[noreturn]] void raiseOSError(int code, const std::string& fileName) {
    throw EOSError(code, "System Error. Code: " + std::to_string(code) + ". " +
                             std::strerror(code) + " (" + fileName + ")");
}

std::string tempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

}  // namespace

int64_t TMappedFileMemoryStream::RoundMemoryDelta(int64_t requested) {
    int64_t delta = 1;
    while (delta < requested && delta < (int64_t{1} << 62))
        delta <<= 1;
    return delta < kMinMemoryDelta ? kMinMemoryDelta : delta;
}

TMappedFileMemoryStream::TMappedFileMemoryStream(int64_t memoryDelta)
    : memoryDelta_(RoundMemoryDelta(memoryDelta)) {
    createOnTempFile();
}

TMappedFileMemoryStream::TMappedFileMemoryStream(const std::string& fileName, TFileMode mode,
                                                 TFileAccess access, TFileShare share,
                                                 int64_t memoryDelta)
    : memoryDelta_(RoundMemoryDelta(memoryDelta)) {
    createOnNamedFile(fileName, mode, access, share);
}

TMappedFileMemoryStream::~TMappedFileMemoryStream() {
    try {
        release();
    } catch (...) {
        // A destructor cannot report; the file is left as the system left it.
    }
}

void TMappedFileMemoryStream::createOnTempFile() {
    mode_ = TFileMode::fmCreate;
    access_ = TFileAccess::faReadWrite;
    share_ = TFileShare::fsNone;
    std::string pattern = tempFolder() + "/kexon-stream-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        throw EInOutError("Cannot create a temporary file in " + tempFolder() + ": " +
                          std::strerror(errno));
    }
    ::close(fd);
    fileName_ = name.data();
    isTempFile_ = true;
    try {
        open(true);
        size_ = 0;
        capacity_ = memoryDelta_;
        map();
    } catch (...) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        ::unlink(fileName_.c_str());
        throw;
    }
}

void TMappedFileMemoryStream::createOnNamedFile(const std::string& fileName, TFileMode mode,
                                                TFileAccess access, TFileShare share) {
    mode_ = mode;
    access_ = access;
    share_ = share;
    fileName_ = fileName;
    isTempFile_ = false;
    open(true);
    map();
}

void TMappedFileMemoryStream::open(bool reset) {
    int flags = O_CLOEXEC | (writable() ? O_RDWR : O_RDONLY);
    switch (mode_) {
        case TFileMode::fmCreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        case TFileMode::fmCreate:
            flags |= O_CREAT | O_TRUNC;
            break;
        case TFileMode::fmOpen:
            break;
        case TFileMode::fmOpenOrCreate:
            flags |= O_CREAT;
            break;
        case TFileMode::fmTruncate:
            flags |= O_TRUNC;
            break;
        case TFileMode::fmAppend:
            flags |= O_CREAT;
            break;
    }
    const int fd = ::open(fileName_.c_str(), flags, 0666);
    if (fd < 0) raiseOSError(errno, fileName_);
    const int lockKind = share_ == TFileShare::fsNone ? LOCK_EX : LOCK_SH;
    if (::flock(fd, lockKind | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        raiseOSError(err, fileName_);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        raiseOSError(err, fileName_);
    }
    const int64_t fileSize = st.st_size;
    if (fileSize == 0 && !writable()) {
        ::close(fd);
        throw EInvalidOperation("Cannot open zero length files for reading.");
    }
    fd_ = fd;
    if (fileSize == 0) {
        capacity_ = memoryDelta_;
    } else {
        // The mapping covers at least the whole file.
        capacity_ = size_ > fileSize ? size_ : fileSize;
    }
    if (reset) {
        size_ = fileSize;
        position_ = 0;
    }
}

void TMappedFileMemoryStream::map() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) raiseOSError(errno, fileName_);
    int64_t length = capacity_ > 0 ? capacity_ : st.st_size;
    if (writable()) {
        if (length > st.st_size && ::ftruncate(fd_, length) != 0) raiseOSError(errno, fileName_);
    } else if (length > st.st_size) {
        // A read-only view past the end of the file would fault when touched.
        length = st.st_size;
        capacity_ = length;
    }
    const int prot = writable() ? (PROT_READ | PROT_WRITE) : PROT_READ;
    void* p = ::mmap(nullptr, static_cast<std::size_t>(length), prot, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) raiseOSError(errno, fileName_);
    memory_ = static_cast<uint8_t*>(p);
    mappedLength_ = length;
}

void TMappedFileMemoryStream::unmap() {
    if (!memory_) return;
    void* p = memory_;
    const int64_t length = mappedLength_;
    memory_ = nullptr;
    mappedLength_ = 0;
    if (::munmap(p, static_cast<std::size_t>(length)) != 0) raiseOSError(errno, fileName_);
}

void TMappedFileMemoryStream::close(bool reset) {
    if (fd_ >= 0) {
        const int fd = fd_;
        fd_ = -1;
        const bool cut = writable() && ::ftruncate(fd, size_) != 0;
        const int err = errno;
        ::close(fd);
        if (cut) raiseOSError(err, fileName_);
    }
    if (reset) {
        size_ = 0;
        capacity_ = 0;
    }
}

void TMappedFileMemoryStream::release() {
    unmap();
    close(true);
    if (isTempFile_) {
        isTempFile_ = false;
        if (::unlink(fileName_.c_str()) != 0 && errno != ENOENT) {
            throw EInOutError("Cannot delete the temporary file " + fileName_ + ": " +
                              std::strerror(errno));
        }
    }
}

void TMappedFileMemoryStream::Clear() {
    release();
    position_ = 0;
    createOnTempFile();
}

std::size_t TMappedFileMemoryStream::Read(void* buffer, std::size_t count) {
    if (!memory_ || position_ < 0 || position_ >= size_ || count == 0) return 0;
    const auto left = static_cast<uint64_t>(size_ - position_);
    const std::size_t n = count < left ? count : static_cast<std::size_t>(left);
    std::memcpy(buffer, memory_ + position_, n);
    position_ += static_cast<int64_t>(n);
    return n;
}

std::size_t TMappedFileMemoryStream::Write(const void* buffer, std::size_t count) {
    if (count == 0 || !writable() || count > static_cast<std::size_t>(INT64_MAX - position_)) {
        return 0;
    }
    const int64_t end = position_ + static_cast<int64_t>(count);
    if (end > size_) SetSize(end);
    std::memcpy(memory_ + position_, buffer, count);
    position_ = end;
    return count;
}

int64_t TMappedFileMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    const int64_t base =
        origin == SeekOrigin::Begin ? 0 : (origin == SeekOrigin::Current ? position_ : size_);
    int64_t p;
    if (__builtin_add_overflow(base, offset, &p)) p = offset < 0 ? 0 : size_;
    position_ = p < 0 ? 0 : (p > size_ ? size_ : p);
    return position_;
}

void TMappedFileMemoryStream::SetSize(int64_t newSize) {
    if (newSize < 0) throw EInvalidOperation("Stream size must not be negative");
    if (newSize > capacity_) {
        if (!writable()) throw EInvalidOperation("Cannot enlarge a stream opened for reading");
        const int64_t steps = (newSize + memoryDelta_ - 1) / memoryDelta_;
        const int64_t newCapacity = steps * memoryDelta_;
        unmap();
        const int64_t oldCapacity = capacity_;
        capacity_ = newCapacity;
        try {
            map();
        } catch (...) {
            capacity_ = oldCapacity;
            try {
                map();
            } catch (...) {
                // Left unmapped: the stream can only be destroyed now.
            }
            throw;
        }
    }
    size_ = newSize;
    if (position_ > size_) position_ = size_;
}

void TMappedFileMemoryStream::LoadFromStream(TStream& source) {
    unmap();
    close(false);
    mode_ = TFileMode::fmCreate;
    access_ = TFileAccess::faReadWrite;
    share_ = TFileShare::fsNone;
    open(false);  // truncates the file
    capacity_ = memoryDelta_;
    map();
    source.SetPosition(0);
    const int64_t n = source.Size();
    const int64_t keep = position_;
    size_ = 0;
    SetSize(n);
    if (n > 0) source.ReadBuffer(memory_, static_cast<std::size_t>(n));
    position_ = keep > size_ ? size_ : keep;
}

void TMappedFileMemoryStream::SaveToStream(TStream& destination) {
    if (size_ != 0) destination.WriteBuffer(memory_, static_cast<std::size_t>(size_));
}

void TMappedFileMemoryStream::LoadFromFile(const std::string& fileName, TFileMode mode,
                                           TFileAccess access, TFileShare share) {
    release();
    position_ = 0;
    createOnNamedFile(fileName, mode, access, share);
}

void TMappedFileMemoryStream::SaveToFile(const std::string& fileName) {
    namespace fs = std::filesystem;
    unmap();
    close(false);
    const TFileMode savedMode = mode_;
    const auto reopen = [&] {
        if (mode_ != TFileMode::fmAppend) mode_ = TFileMode::fmOpen;
        try {
            open(false);
            map();
        } catch (...) {
            mode_ = savedMode;
            throw;
        }
        mode_ = savedMode;
    };
    std::error_code ec;
    const bool same = fs::exists(fileName, ec) && fs::equivalent(fileName_, fileName, ec);
    if (!same) {
        fs::copy_file(fileName_, fileName, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            reopen();  // the data stays where it is
            raiseOSError(ec.value(), fileName);
        }
        if (isTempFile_ && ::unlink(fileName_.c_str()) != 0) {
            const std::string old = fileName_;
            fileName_ = fileName;
            isTempFile_ = false;
            reopen();
            throw EInOutError("Cannot delete the temporary file " + old + ": " +
                              std::strerror(errno));
        }
    }
    fileName_ = fileName;
    isTempFile_ = false;
    reopen();
}

}  // namespace kx
