#pragma once
// The message loop of a thread: the stand-in for the window-message queue and
// the queue of calls to the main thread. Any thread may post a call (it runs
// later, on the loop's thread, in the order posted) or send one (the caller
// waits for the loop's thread to run it and gets its result or its error).
// Windows are message handlers registered with the loop under a handle;
// timers deliver their ticks through the loop as well.
//
// The process has one main loop, bound to the thread that started the
// program (MessageLoop::main()). Further loops may be created for other
// threads; each is bound to the thread that constructs it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace kx::platform {

// Identifies a registered window (message handler); 0 is no window.
using WindowHandle = uint64_t;
// Identifies a running timer of a loop; 0 is no timer.
using TimerId = uint64_t;

class MessageLoop {
  public:
    using Task = std::function<void()>;
    using ExceptionHandler = std::function<void(std::exception_ptr)>;
    using MessageHandler = std::function<intptr_t(uint32_t msg, intptr_t wParam, intptr_t lParam)>;

    // A loop bound to the calling thread.
    MessageLoop();
    // Discards the calls still queued; a thread waiting in send() for one of
    // them gets an error instead of waiting for ever.
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The process's main loop, bound to the thread that started the program.
    // It lives until the process ends.
    static MessageLoop& main();
    // True on the thread the main loop is bound to.
    static bool isMainThread();

    // Binds the loop to the calling thread (for a program whose main loop runs
    // on another thread than the one that started it).
    void bindToCurrentThread();
    bool isLoopThread() const;
    std::thread::id ownerThread() const;

    // Queues the call and returns at once. Calls run in the order they were
    // posted. Returns false when the loop is closed (the call is dropped).
    bool post(Task task);
    // Runs the call at once on the loop's thread; from any other thread posts
    // it and returns at once.
    void queueCall(Task task);
    // Runs the call on the loop's thread and waits for it; on the loop's own
    // thread it runs directly. An error raised by the call is raised again in
    // the caller; a loop closed before the call ran raises kx::Exception.
    void sendTask(const Task& task);

    template <class F>
    auto send(F&& fn) -> std::invoke_result_t<F&> {
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<R>) {
            sendTask([&fn] { fn(); });
        } else {
            std::optional<R> result;
            sendTask([&fn, &result] { result.emplace(fn()); });
            return std::move(*result);
        }
    }

    // Runs the calls queued now and the timers that are due, on the loop's
    // thread; returns how many calls and ticks ran. Calls queued meanwhile
    // wait for the next round.
    std::size_t processPending();
    // Processes calls and timers until quit() is called; returns the exit
    // code handed to quit().
    int run();
    // Processes calls and timers until done() answers true (checked after
    // each round, and at least every 10 ms while the loop idles) or the
    // timeout passes; returns done()'s last answer.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Asks run() to return after the round in progress; from any thread.
    void quit(int exitCode = 0);
    // Wakes a loop that waits for work, so that it checks its conditions.
    void wake();
    // Stops accepting calls and drops those still queued.
    void close();
    bool closed() const;
    // Calls queued and not yet run.
    std::size_t pendingCalls() const;

    // Receives the errors that posted calls, messages and timer ticks raise.
    // By default they are written to standard error and the loop goes on.
    void setExceptionHandler(ExceptionHandler handler);

    // Windows: message handlers addressed by handle. A message posted to a
    // window that is unregistered before delivery is dropped.
    WindowHandle registerWindow(MessageHandler handler);
    void unregisterWindow(WindowHandle window);
    bool postMessage(WindowHandle window, uint32_t msg, intptr_t wParam, intptr_t lParam);
    // The window's answer; 0 when there is no such window.
    intptr_t sendMessage(WindowHandle window, uint32_t msg, intptr_t wParam, intptr_t lParam);
    void setMainWindow(WindowHandle window);
    WindowHandle mainWindow() const;

    // Timers: the callback runs on the loop's thread every interval (the
    // first time one interval after the start). An interval of 0 starts
    // nothing and returns 0.
    TimerId startTimer(uint32_t intervalMs, Task callback);
    void stopTimer(TimerId timer);
    std::size_t timerCount() const;

  private:
    struct TimerEntry {
        int64_t dueUs = 0;
        int64_t intervalUs = 0;
        std::shared_ptr<Task> callback;
    };

    void runGuarded(const Task& task);
    std::size_t fireDueTimers();
    // Waits until a call is queued, quit is asked, a timer is due or the
    // deadline passes (monotonic microseconds; negative for none).
    void waitForWork(int64_t deadlineUs);

    std::atomic<std::thread::id> owner_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool closed_ = false;
    bool quitRequested_ = false;
    // Rises with every change a waiting loop must look at (calls, timers).
    uint64_t wakeSeq_ = 0;
    int exitCode_ = 0;
    ExceptionHandler exceptionHandler_;
    std::map<WindowHandle, std::shared_ptr<MessageHandler>> windows_;
    WindowHandle nextWindow_ = 1;
    WindowHandle mainWindow_ = 0;
    std::map<TimerId, TimerEntry> timers_;
    TimerId nextTimer_ = 1;
};

}  // namespace kx::platform
