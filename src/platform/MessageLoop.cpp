#include "platform/MessageLoop.hpp"

#include <algorithm>
#include <iostream>
#include <vector>

#include "platform/Clock.hpp"
#include "platform/Exception.hpp"

namespace kx::platform {

namespace {

// Taken while the program starts, before main() runs, on the thread that
// starts the program.
const std::thread::id gStartupThread = std::this_thread::get_id();

// How often runUntil() looks at its condition while nothing else happens.
constexpr int64_t kPollSliceUs = 10000;

void writeToStandardError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::cerr << "Error in a queued call: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "Error in a queued call\n";
    }
}

}  // namespace

MessageLoop::MessageLoop() : owner_(std::this_thread::get_id()) {}

MessageLoop::~MessageLoop() {
    close();
}

MessageLoop& MessageLoop::main() {
    // Never destroyed: timers and windows of static objects may still talk to
    // it while the program ends.
    static MessageLoop* loop = [] {
        auto* l = new MessageLoop();
        l->owner_ = gStartupThread;
        return l;
    }();
    return *loop;
}

bool MessageLoop::isMainThread() {
    return main().isLoopThread();
}

void MessageLoop::bindToCurrentThread() {
    owner_ = std::this_thread::get_id();
}

bool MessageLoop::isLoopThread() const {
    return owner_.load() == std::this_thread::get_id();
}

std::thread::id MessageLoop::ownerThread() const {
    return owner_.load();
}

bool MessageLoop::post(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return false;
        queue_.push_back(std::move(task));
        ++wakeSeq_;
    }
    wake_.notify_all();
    return true;
}

void MessageLoop::queueCall(Task task) {
    if (isLoopThread()) {
        task();
    } else {
        post(std::move(task));
    }
}

namespace {

// What a waiting sender learns of its call. The call's error travels by
// move, so only the sender's thread ever releases it.
struct SendState {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ran = false;
    std::exception_ptr error;
};

// Owned by the queued call: when the call is destroyed, run or dropped
// unrun by a closing loop, the waiting sender is woken.
struct SendCompletion {
    std::shared_ptr<SendState> state;
    ~SendCompletion() {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->done = true;
        state->finished.notify_all();
    }
};

}  // namespace

void MessageLoop::sendTask(const Task& task) {
    if (isLoopThread()) {
        task();
        return;
    }
    auto state = std::make_shared<SendState>();
    auto completion = std::make_shared<SendCompletion>();
    completion->state = state;
    bool queued = post([completion, &task] {
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(completion->state->mutex);
        completion->state->ran = true;
        completion->state->error = std::move(error);
    });
    completion.reset();
    if (!queued) throw Exception("The message loop is closed; the call was not run");
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->finished.wait(lock, [&] { return state->done; });
        if (!state->ran) throw Exception("The message loop closed before the call was run");
        error = std::move(state->error);
    }
    if (error) std::rethrow_exception(error);
}

void MessageLoop::runGuarded(const Task& task) {
    try {
        task();
    } catch (...) {
        ExceptionHandler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            handler = exceptionHandler_;
        }
        if (handler) {
            handler(std::current_exception());
        } else {
            writeToStandardError(std::current_exception());
        }
    }
}

std::size_t MessageLoop::processPending() {
    std::size_t ran = 0;
    std::size_t budget;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        budget = queue_.size();
    }
    while (budget-- > 0) {
        Task task;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) break;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        runGuarded(task);
        ++ran;
    }
    return ran + fireDueTimers();
}

std::size_t MessageLoop::fireDueTimers() {
    std::vector<TimerId> due;
    int64_t now = monotonicMicroseconds();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [id, entry] : timers_) {
            if (entry.dueUs <= now) due.push_back(id);
        }
    }
    std::size_t fired = 0;
    for (TimerId id : due) {
        std::shared_ptr<Task> callback;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = timers_.find(id);
            // Stopped by an earlier tick of this round.
            if (it == timers_.end()) continue;
            it->second.dueUs = monotonicMicroseconds() + it->second.intervalUs;
            callback = it->second.callback;
        }
        runGuarded(*callback);
        ++fired;
    }
    return fired;
}

void MessageLoop::waitForWork(int64_t deadlineUs) {
    std::unique_lock<std::mutex> lock(mutex_);
    int64_t until = deadlineUs;
    for (const auto& [id, entry] : timers_) {
        if (until < 0 || entry.dueUs < until) until = entry.dueUs;
    }
    const uint64_t seq = wakeSeq_;
    auto ready = [this, seq] { return !queue_.empty() || quitRequested_ || wakeSeq_ != seq; };
    if (ready()) return;
    if (until < 0) {
        wake_.wait(lock, ready);
        return;
    }
    int64_t now = monotonicMicroseconds();
    if (until <= now) return;
    wake_.wait_for(lock, std::chrono::microseconds(until - now), ready);
}

int MessageLoop::run() {
    for (;;) {
        processPending();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (quitRequested_) {
                quitRequested_ = false;
                return exitCode_;
            }
        }
        waitForWork(-1);
    }
}

bool MessageLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    int64_t deadline = monotonicMicroseconds() + timeout.count() * 1000;
    for (;;) {
        processPending();
        if (done()) return true;
        int64_t now = monotonicMicroseconds();
        if (now >= deadline) return done();
        waitForWork(std::min(deadline, now + kPollSliceUs));
    }
}

void MessageLoop::quit(int exitCode) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitRequested_ = true;
        exitCode_ = exitCode;
        ++wakeSeq_;
    }
    wake_.notify_all();
}

void MessageLoop::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wakeSeq_;
    }
    wake_.notify_all();
}

void MessageLoop::close() {
    std::deque<Task> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
        timers_.clear();
    }
    // Dropped outside the lock: destroying a sent call wakes its waiter.
    dropped.clear();
    wake_.notify_all();
}

bool MessageLoop::closed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

std::size_t MessageLoop::pendingCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void MessageLoop::setExceptionHandler(ExceptionHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    exceptionHandler_ = std::move(handler);
}

WindowHandle MessageLoop::registerWindow(MessageHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    WindowHandle h = nextWindow_++;
    windows_[h] = std::make_shared<MessageHandler>(std::move(handler));
    return h;
}

void MessageLoop::unregisterWindow(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    windows_.erase(window);
    if (mainWindow_ == window) mainWindow_ = 0;
}

bool MessageLoop::postMessage(WindowHandle window, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (windows_.find(window) == windows_.end()) return false;
    }
    return post([this, window, msg, wParam, lParam] {
        std::shared_ptr<MessageHandler> handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = windows_.find(window);
            if (it == windows_.end()) return;
            handler = it->second;
        }
        (*handler)(msg, wParam, lParam);
    });
}

intptr_t MessageLoop::sendMessage(WindowHandle window, uint32_t msg, intptr_t wParam,
                                  intptr_t lParam) {
    return send([this, window, msg, wParam, lParam]() -> intptr_t {
        std::shared_ptr<MessageHandler> handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = windows_.find(window);
            if (it == windows_.end()) return 0;
            handler = it->second;
        }
        return (*handler)(msg, wParam, lParam);
    });
}

void MessageLoop::setMainWindow(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    mainWindow_ = window;
}

WindowHandle MessageLoop::mainWindow() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mainWindow_;
}

TimerId MessageLoop::startTimer(uint32_t intervalMs, Task callback) {
    if (intervalMs == 0 || !callback) return 0;
    TimerId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return 0;
        id = nextTimer_++;
        TimerEntry entry;
        entry.intervalUs = static_cast<int64_t>(intervalMs) * 1000;
        entry.dueUs = monotonicMicroseconds() + entry.intervalUs;
        entry.callback = std::make_shared<Task>(std::move(callback));
        timers_.emplace(id, std::move(entry));
        ++wakeSeq_;
    }
    // A waiting loop must shorten its wait to the new timer.
    wake_.notify_all();
    return id;
}

void MessageLoop::stopTimer(TimerId timer) {
    std::shared_ptr<Task> callback;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = timers_.find(timer);
        if (it == timers_.end()) return;
        callback = std::move(it->second.callback);
        timers_.erase(it);
    }
    // The callback is released outside the lock (it may own objects whose
    // destruction talks to the loop).
}

std::size_t MessageLoop::timerCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timers_.size();
}

}  // namespace kx::platform
