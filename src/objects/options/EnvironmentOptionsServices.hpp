#pragma once
// Process-wide settings that the environment options read and write but do
// not keep in their record: the outage blinking of oneline objects, the
// rotation timer of the shortcut actions and the oneline browsing path.
// Only what the environment options need of them lives here; the oneline
// windows that use them come later and attach through the notifier.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx {

class TStream;

// Blinking of outaged objects on onelines: interval (ms), colour (RGB, red
// in the lowest byte) and whether blinking is on.
class TVmOutageBlinkingInfo {
  public:
    // Blinking off, one second, white.
    TVmOutageBlinkingInfo() = default;
    TVmOutageBlinkingInfo(bool active, int32_t interval, int32_t color)
        : interval_(interval), color_(color), active_(active) {}

    static int32_t getDefaultInterval() { return 1000; }
    static int32_t getDefaultColor() { return 0xFFFFFF; }

    int32_t getInterval() const { return interval_; }
    int32_t getColor() const { return color_; }
    bool isActive() const { return active_; }
    void setInterval(int32_t ms) { interval_ = ms; }
    void setColor(int32_t c) { color_ = c; }
    void activate(bool on) { active_ = on; }
    // An interval of 0 or less never blinks.
    bool shouldBlink() const { return interval_ > 0; }

    // The 9-byte record: interval (4), colour (4), active (1), little-endian.
    void store(TStream& s) const;
    // Reads that record; raises EReadError when fewer than 9 bytes remain.
    static TVmOutageBlinkingInfo load(TStream& s, int32_t version);

    // Tells every blink timer to take the new settings (the notifier set by
    // the display code; nothing happens while none is set).
    static void notifyAllBlinkTimers();
    static void setBlinkTimerNotifier(std::function<void()> notifier);

  private:
    int32_t interval_ = 1000;
    int32_t color_ = 0xFFFFFF;
    bool active_ = false;
};

// The process-wide blinking settings; null while there are none. They exist
// from start-up; replacing them with null (tests, shutdown) is allowed.
TVmOutageBlinkingInfo* GlobalOutageBlinkingInfo();
void SetGlobalOutageBlinkingInfo(std::unique_ptr<TVmOutageBlinkingInfo> info);

// The rotation timer of the shortcut action list: the onelines rotate
// while it runs. Delay in whole seconds (held in milliseconds).
class TVmShortCutActionList {
  public:
    // Timer interval in ms divided by 1000, truncated.
    uint32_t TimerDelay() const { return intervalMs_ / 1000; }
    void setTimerDelay(uint32_t seconds) { intervalMs_ = seconds * 1000; }
    bool TimerEnabled() const { return enabled_; }
    void setTimerEnabled(bool on) { enabled_ = on; }

  private:
    uint32_t intervalMs_ = 1000;  // created with the timer's default of one second
    bool enabled_ = false;
};

TVmShortCutActionList& ShortCutActions();

// The folders searched for oneline files. As one text the folders are
// joined by "|"; blanks belong to the items; an item holding "|" or a
// single quote is enclosed in single quotes with inner quotes doubled.
class TWideFileNameBrowsingPath {
  public:
    std::vector<std::string> items;
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& text);
};

TWideFileNameBrowsingPath& OnelineBrowsingPath();

}  // namespace kx
