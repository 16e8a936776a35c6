#pragma once
// What the automation object offers for exchanging whole files as streams:
// the result codes of its stream methods, the file data objects that hand a
// file of the server to a client and delete it when the client lets go,
// and the system-wide lock that lets one served file be open at a time.
#include <cstdint>
#include <memory>
#include <string>

namespace kx {

class TStream;

// Result codes of the stream methods.
namespace autoresult {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000Eu);
inline constexpr int32_t kReadFault = static_cast<int32_t>(0x8003001Eu);
inline constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t kUnexpected = static_cast<int32_t>(0x8000FFFFu);
// No case to save.
inline constexpr int32_t kNoCase = static_cast<int32_t>(0x80040000u);
// The case could not be opened.
inline constexpr int32_t kOpenRefused = static_cast<int32_t>(0x80040001u);
// The file is missing or not readable.
inline constexpr int32_t kFileMissing = static_cast<int32_t>(0x80040002u);
// The folder is missing.
inline constexpr int32_t kFolderMissing = static_cast<int32_t>(0x80040003u);
}  // namespace autoresult

// Block size of every stream copy.
inline constexpr std::size_t kAutomationStreamBlock = 4096;

// Copies the source from its position to its end into the target in blocks
// of 4096 bytes, reading until a read returns less than a full block.
// Raises EReadError when a read fails.
void CopyAutomationStream(TStream& source, TStream& target);

// A lock of count one shared by every process of the computer under one
// name (a lock file in the user's temporary folder). A process that ends
// while holding it releases it.
class TNamedLock {
  public:
    explicit TNamedLock(std::string name);
    const std::string& name() const { return name_; }
    // The lock file's path.
    std::string path() const;

  private:
    std::string name_;
};

// The name of the automation object's lock.
inline constexpr const char* kDataStreamSyncName = "CorvaneCOMData sync";

// A file handed to a client. GetData waits for the lock, then answers a
// stream over the file, keeping the lock until the data object goes away;
// when the last reference goes, the lock is released and the file deleted.
// Every call runs on the data object's own thread.
class ICorvaneCOMData {
  public:
    virtual ~ICorvaneCOMData() = default;
    virtual int32_t GetData(std::unique_ptr<TStream>& streamOut) = 0;
};

// A data object for the file on a thread of its own.
std::shared_ptr<ICorvaneCOMData> CreateCorvaneCOMData(const std::string& fileName,
                                                      std::shared_ptr<TNamedLock> sync);

}  // namespace kx
