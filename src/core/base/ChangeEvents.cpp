#include "core/base/ChangeEvents.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "platform/MessageLoop.hpp"

namespace kx {

namespace {

// A small pool of worker threads for event dispatches. Threads start on
// demand; shutdown drains the queue and joins them.
class EventThreadPool {
  public:
    static constexpr std::size_t kMaxWorkers = 2;

    ~EventThreadPool() { Shutdown(); }

    void Submit(std::function<void()> task) {
        std::unique_lock lock(mutex_);
        queue_.push_back(std::move(task));
        if (idle_ == 0 && workers_.size() < kMaxWorkers) {
            workers_.emplace_back([this] { work(); });
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        if (isWorker(lock))
            throw EEventError("Cannot wait for event dispatches on an event thread");
        done_.wait(lock, [this] { return queue_.empty() && active_ == 0; });
    }

    void Shutdown() {
        std::vector<std::thread> workers;
        {
            std::unique_lock lock(mutex_);
            if (isWorker(lock))
                throw EEventError("Cannot stop the event threads from an event thread");
            stopping_ = true;
            wake_.notify_all();
        }
        // Workers drain the queue before they leave; tasks they queue meanwhile
        // may start no new thread, so join in a loop until none is left.
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                workers.swap(workers_);
            }
            if (workers.empty()) break;
            for (std::thread& t : workers)
                t.join();
            workers.clear();
        }
        std::unique_lock lock(mutex_);
        stopping_ = false;
        ids_.clear();
    }

  private:
    bool isWorker(std::unique_lock<std::mutex>&) const {
        return std::find(ids_.begin(), ids_.end(), std::this_thread::get_id()) != ids_.end();
    }

    void work() {
        std::unique_lock lock(mutex_);
        ids_.push_back(std::this_thread::get_id());
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (queue_.empty()) break;  // stopping and drained
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            ++active_;
            lock.unlock();
            task();
            task = nullptr;  // release what the task holds before reporting idle
            lock.lock();
            --active_;
            if (queue_.empty() && active_ == 0) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    std::vector<std::thread::id> ids_;
    std::size_t idle_ = 0;
    std::size_t active_ = 0;
    bool stopping_ = false;
};

// A lock taken with a time limit (a mutex and a flag, which thread checkers
// follow better than a timed mutex).
class TimedLock {
  public:
    bool TryLockFor(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (!freed_.wait_for(lock, limit, [this] { return !held_; })) return false;
        held_ = true;
        return true;
    }
    void Unlock() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        freed_.notify_one();
    }

  private:
    std::mutex mutex_;
    std::condition_variable freed_;
    bool held_ = false;
};

class TVmEventDispatcher : public IVmEventDispatcher, public IVmEventResponders {
  public:
    void AddEventResponder(const std::shared_ptr<IVmEventResponder>& responder,
                           const std::vector<TEventType>& events) override {
        requireMainThread();
        if (!responder) return;
        auto lock = acquire();
        const bool all = std::find(events.begin(), events.end(), etAll) != events.end();
        if (all) {
            addTo(etAll, responder);
        } else {
            for (TEventType t : events)
                addTo(t, responder);
        }
    }

    void RemoveEventResponder(const std::shared_ptr<IVmEventResponder>& responder) override {
        requireMainThread();
        auto lock = acquire();
        for (auto& list : lists_) {
            list.erase(std::remove(list.begin(), list.end(), responder), list.end());
        }
    }

    void DispatchEvent(const std::shared_ptr<IVmEvent>& evt) override {
        if (platform::MessageLoop::isMainThread()) {
            throw EEventError("Unexpected DispatchEvent() in main thread!");
        }
        if (!evt) return;
        std::array<std::vector<std::shared_ptr<IVmEventResponder>>, 4> snapshot;
        {
            auto lock = acquire();
            snapshot = lists_;
        }
        const TEventType t = evt->GetEventType();
        if (t == etAll) {
            for (const auto& list : snapshot)
                respond(list, evt);
        } else {
            respond(snapshot[t], evt);
            respond(snapshot[etAll], evt);
        }
    }

  private:
    static void requireMainThread() {
        if (!platform::MessageLoop::isMainThread()) {
            throw EEventError("Unexpected AddEventResponder() in alternate thread!");
        }
    }

    struct Held {
        TimedLock& lock;
        ~Held() { lock.Unlock(); }
    };
    Held acquire() {
        if (!lock_.TryLockFor(std::chrono::milliseconds(10000))) {
            throw EEventError("FResponderListLock Failure: 1");  // the time-out wait result
        }
        return Held{lock_};
    }

    void addTo(TEventType t, const std::shared_ptr<IVmEventResponder>& responder) {
        if (t > etObjChange) return;
        auto& list = lists_[t];
        if (std::find(list.begin(), list.end(), responder) == list.end()) list.push_back(responder);
    }

    static void respond(const std::vector<std::shared_ptr<IVmEventResponder>>& list,
                        const std::shared_ptr<IVmEvent>& evt) {
        for (const auto& r : list)
            r->RespondToEvent(evt);
    }

    TimedLock lock_;
    std::array<std::vector<std::shared_ptr<IVmEventResponder>>, 4> lists_;
};

// Everything the events share. The pool is stopped first when the program
// ends, so no dispatch runs against a dispatcher that is gone.
struct EventsUnit {
    TVmEventDispatcher dispatcher;
    std::shared_mutex psLock;
    std::array<int32_t, 8> suppressCount{};
    uint8_t pendingMask = 0;
    std::atomic<uint64_t> failedDispatches{0};
    EventThreadPool pool;

    ~EventsUnit() {
        try {
            pool.Shutdown();
        } catch (...) {
        }
    }
};

EventsUnit& unit() {
    static EventsUnit u;
    return u;
}

}  // namespace

IVmEventDispatcher& EventDispatcher() {
    return unit().dispatcher;
}
IVmEventResponders& GetEventResponders() {
    return unit().dispatcher;
}

void WaitForEventDispatches() {
    unit().pool.WaitIdle();
}
void ShutdownEventThreads() {
    unit().pool.Shutdown();
}
uint64_t FailedEventDispatchCount() {
    return unit().failedDispatches.load();
}

void TVmEvent::Fire() {
    if (!CanFire()) return;
    std::shared_ptr<TVmEvent> self = weak_from_this().lock();
    if (!self) throw EEventError("An event must be held by a shared pointer to be fired");
    EventsUnit& u = unit();
    std::shared_ptr<IVmEvent> evt = std::move(self);
    u.pool.Submit([evt = std::move(evt), &u]() mutable {
        try {
            u.dispatcher.DispatchEvent(evt);
        } catch (...) {
            // A responder's error ends this dispatch only.
            ++u.failedDispatches;
        }
        evt.reset();
    });
}

void TVmPSChangeEvent::Suppress(bool fireWhenUnsuppressed) {
    EventsUnit& u = unit();
    std::unique_lock lock(u.psLock);
    const uint8_t bit = static_cast<uint8_t>(1u << (changeType_ & 7));
    int32_t& count = u.suppressCount[changeType_ & 7];
    if (count == 0) {
        u.pendingMask = fireWhenUnsuppressed ? (u.pendingMask | bit) : (u.pendingMask & ~bit);
    }
    ++count;
}

void TVmPSChangeEvent::Unsuppress() {
    EventsUnit& u = unit();
    bool fire = false;
    {
        std::unique_lock lock(u.psLock);
        const uint8_t bit = static_cast<uint8_t>(1u << (changeType_ & 7));
        int32_t& count = u.suppressCount[changeType_ & 7];
        if (count <= 0) return;
        --count;
        if (count == 0 && (u.pendingMask & bit)) {
            u.pendingMask = static_cast<uint8_t>(u.pendingMask & ~bit);
            fire = true;
        }
    }
    // Fired outside the lock: Fire asks CanFire, which takes it for reading.
    if (fire) Fire();
}

bool TVmPSChangeEvent::CanFire() const {
    EventsUnit& u = unit();
    std::shared_lock lock(u.psLock);
    return u.suppressCount[changeType_ & 7] == 0;
}

}  // namespace kx
