#pragma once
// A periodic timer whose ticks run on a message loop's thread (by default
// the main loop), like a window timer: it ticks every Interval milliseconds
// while it is enabled, has an interval above 0 and has a handler. Changing
// the interval or the handler of a running timer starts its period anew.
// A timer belongs to its loop's thread: create, change and destroy it there.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/MessageLoop.hpp"

namespace kx::platform {

class Timer {
  public:
    using Handler = std::function<void()>;

    explicit Timer(MessageLoop& loop = MessageLoop::main());
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    uint32_t interval() const { return interval_; }
    void setInterval(uint32_t milliseconds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void setOnTimer(Handler handler);
    // True while ticks are scheduled on the loop.
    bool running() const { return id_ != 0; }

  private:
    void restart();

    MessageLoop& loop_;
    uint32_t interval_ = 1000;
    bool enabled_ = true;
    std::shared_ptr<Handler> onTimer_;
    TimerId id_ = 0;
};

}  // namespace kx::platform
