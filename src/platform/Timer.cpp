#include "platform/Timer.hpp"

namespace kx::platform {

Timer::Timer(MessageLoop& loop) : loop_(loop) {}

Timer::~Timer() {
    if (id_ != 0) loop_.stopTimer(id_);
}

void Timer::restart() {
    if (id_ != 0) {
        loop_.stopTimer(id_);
        id_ = 0;
    }
    if (!enabled_ || interval_ == 0 || !onTimer_) return;
    // The tick holds its own reference to the handler, so a handler may
    // destroy or change its timer while it runs.
    std::shared_ptr<Handler> handler = onTimer_;
    id_ = loop_.startTimer(interval_, [handler] { (*handler)(); });
}

void Timer::setInterval(uint32_t milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    restart();
}

void Timer::setOnTimer(Handler handler) {
    onTimer_ = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
    restart();
}

}  // namespace kx::platform
