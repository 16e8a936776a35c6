#pragma once
// The alarm sound thread of a data model. It keeps an alarm sound playing in
// a loop while an alarm calls for it; the main thread starts, stops, pauses
// and resumes that sound through four requests that return at once. The
// thread wakes for a request or at least once a second; while nothing plays
// it asks the sound service to stop at every pass, which also ends a sound
// that the same process started through the service.
//
// The sound itself goes to a sound player. A headless machine has no sound
// device: the default player plays nothing, but the thread, its requests and
// its loop are the same.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kx {

// The sound service: loops a wave file asynchronously or stops the sound.
class IAlarmSoundPlayer {
  public:
    virtual ~IAlarmSoundPlayer() = default;
    virtual void playLooped(const std::string& fileName) = 0;
    virtual void stop() = 0;
};

// The player of a machine without a sound device: plays nothing.
class TSilentAlarmSoundPlayer : public IAlarmSoundPlayer {
  public:
    void playLooped(const std::string&) override {}
    void stop() override {}
};

// The process's sound service: what the alarm threads of the data models
// and the monitor dialog's test sound play through, so that the stop
// request of an idle alarm thread also ends a sound another part of the
// program started. Silent until a player is installed; installing a null
// player restores the silent one.
std::shared_ptr<IAlarmSoundPlayer> AlarmSoundService();
void SetAlarmSoundService(std::shared_ptr<IAlarmSoundPlayer> player);

class TRTAlarmSoundManager {
  public:
    // The wake-up signals, in the order in which a wait reports them.
    enum Signal : int { sigPlay = 0, sigDone = 1, sigPause = 2, sigUnPause = 3, sigCount = 4 };

    // Creates the manager and, unless `startSuspended`, starts its thread at
    // once. `passTimeout` is the longest wait of one pass (one second). The
    // sound goes to `player`, or to the process's sound service when null.
    // A player that fails (throws) ends the thread's run, as a failed wait
    // does; the requests are then still taken and change nothing.
    explicit TRTAlarmSoundManager(
        std::shared_ptr<IAlarmSoundPlayer> player = nullptr,
        std::chrono::milliseconds passTimeout = std::chrono::milliseconds(1000),
        bool startSuspended = false);
    // Asks the thread to end and waits for it.
    ~TRTAlarmSoundManager();
    TRTAlarmSoundManager(const TRTAlarmSoundManager&) = delete;
    TRTAlarmSoundManager& operator=(const TRTAlarmSoundManager&) = delete;

    // Starts a thread created suspended; nothing when it runs.
    void Start();

    // The requests; each returns at once and may come from any thread.
    void PlaySound(const std::string& fileName);
    void Done();
    void Pause();
    void UnPause();
    // Asks the loop to end at its next pass (which comes at once).
    void Terminate();
    // Waits for the thread to end (after Terminate).
    void WaitFor();

    bool paused() const { return fpaused_.load(); }
    void setPaused(bool on) { fpaused_.store(on); }
    std::string alarmSoundFileName() const;
    bool running() const { return thread_.joinable() && !finished_.load(); }
    // Passes of the loop so far (each wait that returned).
    int64_t passes() const { return passes_.load(); }

  private:
    void signal(Signal s);
    void run();
    void loop();
    // Waits for any signal or the pass time-out; the lowest signalled
    // position is reported and reset; -1 for a time-out.
    int waitForAny();

    std::shared_ptr<IAlarmSoundPlayer> player_;
    std::chrono::milliseconds passTimeout_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool signalled_[sigCount] = {false, false, false, false};
    bool terminated_ = false;
    std::string falarmsoundfilename_;
    std::atomic<bool> fpaused_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int64_t> passes_{0};
    std::thread thread_;
};

}  // namespace kx
