#include "objects/monitor/AlarmSound.hpp"

namespace kx {

namespace {

std::mutex& serviceMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<IAlarmSoundPlayer>& serviceSlot() {
    static std::shared_ptr<IAlarmSoundPlayer> p = std::make_shared<TSilentAlarmSoundPlayer>();
    return p;
}

}  // namespace

std::shared_ptr<IAlarmSoundPlayer> AlarmSoundService() {
    std::lock_guard<std::mutex> lock(serviceMutex());
    return serviceSlot();
}

void SetAlarmSoundService(std::shared_ptr<IAlarmSoundPlayer> player) {
    std::lock_guard<std::mutex> lock(serviceMutex());
    serviceSlot() = player ? std::move(player) : std::make_shared<TSilentAlarmSoundPlayer>();
}

TRTAlarmSoundManager::TRTAlarmSoundManager(std::shared_ptr<IAlarmSoundPlayer> player,
                                           std::chrono::milliseconds passTimeout,
                                           bool startSuspended)
    : player_(player ? std::move(player) : AlarmSoundService()), passTimeout_(passTimeout) {
    if (!startSuspended) Start();
}

TRTAlarmSoundManager::~TRTAlarmSoundManager() {
    Terminate();
    WaitFor();
}

void TRTAlarmSoundManager::Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { run(); });
}

void TRTAlarmSoundManager::signal(Signal s) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_[s] = true;
    }
    wake_.notify_one();
}

void TRTAlarmSoundManager::PlaySound(const std::string& fileName) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        falarmsoundfilename_ = fileName;
        signalled_[sigPlay] = true;
    }
    wake_.notify_one();
}

void TRTAlarmSoundManager::Done() {
    signal(sigDone);
}

void TRTAlarmSoundManager::Pause() {
    signal(sigPause);
}

void TRTAlarmSoundManager::UnPause() {
    signal(sigUnPause);
}

void TRTAlarmSoundManager::Terminate() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        terminated_ = true;
    }
    wake_.notify_one();
}

void TRTAlarmSoundManager::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

std::string TRTAlarmSoundManager::alarmSoundFileName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return falarmsoundfilename_;
}

int TRTAlarmSoundManager::waitForAny() {
    std::unique_lock<std::mutex> lock(mutex_);
    auto any = [this] {
        if (terminated_) return true;
        for (bool s : signalled_)
            if (s) return true;
        return false;
    };
    wake_.wait_for(lock, passTimeout_, any);
    for (int i = 0; i < sigCount; ++i)
        if (signalled_[i]) {
            signalled_[i] = false;  // auto-reset: the reported signal only
            return i;
        }
    return -1;
}

void TRTAlarmSoundManager::run() {
    try {
        loop();
    } catch (...) {
        // A failing sound service ends the run; the program goes on.
    }
    finished_.store(true);
}

void TRTAlarmSoundManager::loop() {
    bool playing = false;
    bool started = false;
    fpaused_.store(false);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (terminated_) break;
        }
        int which = waitForAny();
        passes_.fetch_add(1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (terminated_) break;
        }
        switch (which) {
            case sigPlay:
                playing = true;
                break;
            case sigDone:
                playing = false;
                break;
            case sigPause:
                fpaused_.store(true);
                break;
            case sigUnPause:
                fpaused_.store(false);
                break;
            default:
                break;
        }
        if (fpaused_.load()) {
            player_->stop();
            started = false;
        } else if (playing) {
            if (!started) player_->playLooped(alarmSoundFileName());
            started = true;
        } else {
            player_->stop();
            started = false;
        }
    }
    // Leaving the loop ends the looped sound this thread started.
    if (started) player_->stop();
}

}  // namespace kx
