#include "objects/automation/AutomationStreams.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "platform/MessageLoop.hpp"
#include "platform/TempFolder.hpp"

namespace kx {

void CopyAutomationStream(TStream& source, TStream& target) {
    std::vector<uint8_t> block(kAutomationStreamBlock);
    for (;;) {
        std::size_t got = source.Read(block.data(), block.size());
        if (got > 0) target.Write(block.data(), got);
        if (got < block.size()) break;
    }
}

TNamedLock::TNamedLock(std::string name) : name_(std::move(name)) {}

std::string TNamedLock::path() const {
    std::string file;
    for (char c : name_)
        file += c == '/' ? '_' : c;
    return platform::userTempFolder() + "/" + file + ".lock";
}

namespace {

// A stream over a file opened for reading.
std::unique_ptr<TStream> openForReading(const std::string& fileName) {
    try {
        return std::make_unique<TFileStream>(fileName, FileMode::OpenRead);
    } catch (const Exception&) {
        return nullptr;
    }
}

class TCorvaneCOMData : public ICorvaneCOMData {
  public:
    TCorvaneCOMData(std::string fileName, std::shared_ptr<TNamedLock> sync)
        : filename_(std::move(fileName)), sync_(std::move(sync)) {
        // The loop lives on the object's own thread; the creator waits until
        // it is published.
        thread_ = std::thread([this] {
            platform::MessageLoop loop;
            {
                std::lock_guard<std::mutex> g(startMutex_);
                loop_ = &loop;
                startCv_.notify_one();
            }
            loop.run();
            loop.close();
        });
        std::unique_lock<std::mutex> g(startMutex_);
        startCv_.wait(g, [this] { return loop_ != nullptr; });
    }

    ~TCorvaneCOMData() override {
        loop_->send([this] { releaseLock(); });
        std::error_code ec;
        std::filesystem::remove(filename_, ec);
        loop_->quit();
        thread_.join();
    }

    int32_t GetData(std::unique_ptr<TStream>& streamOut) override {
        streamOut.reset();
        try {
            return loop_->send([this, &streamOut]() -> int32_t {
                if (!acquireLock()) return autoresult::kUnexpected;
                streamOut = openForReading(filename_);
                if (streamOut) return autoresult::kOk;
                releaseLock();
                return autoresult::kFileMissing;
            });
        } catch (const std::exception&) {
            streamOut.reset();
            return autoresult::kUnexpected;
        }
    }

  private:
    // Waits until no other holder has the lock.
    bool acquireLock() {
        if (lockFd_ >= 0) return true;
        int fd = ::open(sync_->path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        while (::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                ::close(fd);
                return false;
            }
        lockFd_ = fd;
        return true;
    }
    void releaseLock() {
        if (lockFd_ < 0) return;
        ::flock(lockFd_, LOCK_UN);
        ::close(lockFd_);
        lockFd_ = -1;
    }

    std::string filename_;
    std::shared_ptr<TNamedLock> sync_;
    int lockFd_ = -1;
    std::mutex startMutex_;
    std::condition_variable startCv_;
    platform::MessageLoop* loop_ = nullptr;
    std::thread thread_;
};

}  // namespace

std::shared_ptr<ICorvaneCOMData> CreateCorvaneCOMData(const std::string& fileName,
                                                      std::shared_ptr<TNamedLock> sync) {
    return std::make_shared<TCorvaneCOMData>(fileName, std::move(sync));
}

}  // namespace kx
