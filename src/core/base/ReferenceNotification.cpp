#include "core/base/ReferenceNotification.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kx {

namespace {

using Address = std::uintptr_t;
Address addr(const void* p) {
    return reinterpret_cast<Address>(p);
}

struct TPausedNotification {
    TReferenceObject* TheSubscriber;
    TReferenceObject* TheController;
    const TReferenceClass* TheControllerClass;
    TNotificationType TheNotification;
    TNotificationContext TheContext;
};

using RecordKey = std::tuple<Address, Address, int, Address>;
RecordKey keyOf(const TPausedNotification& r) {
    return {addr(r.TheSubscriber), addr(r.TheController), r.TheNotification,
            addr(r.TheContext.get())};
}

using PairKey = std::pair<Address, Address>;  // (controller, subscriber)

class TClassPauseSet {
  public:
    void Pause(const TReferenceClass* c) {
        ++counts_[c];
        paused_.clear();
        notPaused_.clear();
    }
    bool Unpause(const TReferenceClass* c) {
        paused_.clear();
        notPaused_.clear();
        auto it = counts_.find(c);
        if (it == counts_.end()) return false;
        if (--it->second > 0) return false;
        counts_.erase(it);
        return true;
    }
    bool IsPaused(const TReferenceClass* c) {
        if (c == nullptr) return false;
        if (paused_.count(c)) return true;
        if (notPaused_.count(c)) return false;
        if (counts_.empty()) return false;
        std::vector<const TReferenceClass*> visited;
        for (const TReferenceClass* k = c; k != nullptr; k = k->Parent) {
            visited.push_back(k);
            if (counts_.count(k)) {
                paused_.insert(visited.begin(), visited.end());
                return true;
            }
            if (visited.size() > 4096) break;  // a cycle in a class chain
        }
        notPaused_.insert(visited.begin(), visited.end());
        return false;
    }

  private:
    std::unordered_map<const TReferenceClass*, int32_t> counts_;
    std::unordered_set<const TReferenceClass*> paused_;
    std::unordered_set<const TReferenceClass*> notPaused_;
};

// The class-wide state. Created on first use and never destroyed, so that
// objects destroyed during program exit still find it.
struct State {
    int32_t pauseCount = 0;
    std::deque<TPausedNotification> queue;
    std::set<RecordKey> queued;
    std::set<PairKey> unsubscribedWhilePaused;
    std::deque<std::function<void()>> actions;
    TClassPauseSet subscriberClasses;
    TClassPauseSet publisherClasses;
    // Records taken out of the queue by running flushes (nested flushes stack).
    std::vector<std::deque<TPausedNotification>*> flushing;
};

State& state() {
    static State* s = new State;
    return *s;
}

bool offersSubscriber(TReferenceObject* obj) {
    return obj != nullptr && (dynamic_cast<IReferenceNotificationSubscriberWithContext*>(obj) ||
                              dynamic_cast<IReferenceNotificationSubscriber*>(obj));
}

void callSubscriber(TReferenceObject* sub, TReferenceObject* controller, TNotificationType n,
                    const TNotificationContext& context) {
    if (auto* w = dynamic_cast<IReferenceNotificationSubscriberWithContext*>(sub)) {
        w->ObjectNotifyWithContext(controller, n, context);
    } else if (auto* s = dynamic_cast<IReferenceNotificationSubscriber*>(sub)) {
        s->ObjectNotify(controller, n);
    }
}

void enqueue(TPausedNotification record) {
    State& st = state();
    if (st.queued.insert(keyOf(record)).second) st.queue.push_back(std::move(record));
}

// Drops queued (and in-flush) records that match.
template <typename Pred>
void purgeRecords(Pred match) {
    State& st = state();
    const auto sweep = [&](std::deque<TPausedNotification>& q) {
        for (auto it = q.begin(); it != q.end();) {
            if (match(*it)) {
                st.queued.erase(keyOf(*it));
                it = q.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(st.queue);
    for (auto* q : st.flushing)
        sweep(*q);
}

void runPostNotificationActions() {
    State& st = state();
    while (!st.actions.empty()) {
        std::function<void()> action = std::move(st.actions.front());
        st.actions.pop_front();
        action();
    }
}

void flushPausedNotifications(const TReferenceClass* forced) {
    State& st = state();
    if (st.pauseCount != 0 && forced == nullptr) return;
    std::deque<TPausedNotification> pending;
    pending.swap(st.queue);
    std::set<PairKey> dropped;
    dropped.swap(st.unsubscribedWhilePaused);
    st.flushing.push_back(&pending);
    struct Finish {
        State& st;
        std::deque<TPausedNotification>& pending;
        ~Finish() {
            st.flushing.pop_back();
            // Whatever an error left undelivered goes back to the front of the queue.
            while (!pending.empty()) {
                st.queue.push_front(std::move(pending.back()));
                pending.pop_back();
            }
        }
    } finish{st, pending};

    while (!pending.empty()) {
        TPausedNotification r = std::move(pending.front());
        pending.pop_front();
        const PairKey pair{addr(r.TheController), addr(r.TheSubscriber)};
        if (dropped.count(pair) || st.unsubscribedWhilePaused.count(pair) ||
            !offersSubscriber(r.TheSubscriber)) {
            st.queued.erase(keyOf(r));
            continue;
        }
        const bool held = (st.subscriberClasses.IsPaused(r.TheSubscriber->ReferenceClass()) ||
                           st.publisherClasses.IsPaused(r.TheControllerClass)) &&
                          r.TheControllerClass != forced;
        if (held) {
            st.queue.push_back(std::move(r));  // stays in the set of queued records
            continue;
        }
        st.queued.erase(keyOf(r));
        callSubscriber(r.TheSubscriber, r.TheController, r.TheNotification, r.TheContext);
    }
}

}  // namespace

TReferenceObject::~TReferenceObject() {
    purgeRecords([this](const TPausedNotification& r) { return r.TheSubscriber == this; });
    State& st = state();
    for (auto it = st.unsubscribedWhilePaused.begin(); it != st.unsubscribedWhilePaused.end();) {
        it = it->second == addr(this) ? st.unsubscribedWhilePaused.erase(it) : std::next(it);
    }
    if (!subscriptions_) return;
    // One at a time from the live list: a publisher destroyed meanwhile has
    // already taken itself out of it.
    while (subscriptions_ && !subscriptions_->empty()) {
        TReferenceNotificationPublisher* p = subscriptions_->back();
        subscriptions_->pop_back();
        p->dropSubscriber(this);
    }
}

TReferenceNotificationPublisher::TReferenceNotificationPublisher(TReferenceObject* controller)
    : controller_(controller), controllerClass_(nullptr), alive_(std::make_shared<bool>(true)) {
    if (controller == nullptr) {
        throw EReferenceNotificationError("Controller must support IInterface.");
    }
    controllerClass_ = controller->ReferenceClass();
}

TReferenceNotificationPublisher::~TReferenceNotificationPublisher() {
    destroying_ = true;
    // Changes queued for a controller that goes away would hand subscribers a
    // dead object; its ntFree supersedes them.
    TReferenceObject* controller = controller_;
    purgeRecords([controller](const TPausedNotification& r) {
        return r.TheController == controller && r.TheNotification != ntFree;
    });
    try {
        deliver(ntFree, nullptr, true);
    } catch (...) {
        // Only a post-notification action can get here; the publisher still goes.
    }
    if (list_) {
        for (TReferenceObject* sub : *list_) {
            auto& subs = *sub->subscriptions_;
            subs.erase(std::remove(subs.begin(), subs.end(), this), subs.end());
        }
    }
    list_.reset();
    *alive_ = false;
}

const TReferenceClass* TReferenceNotificationPublisher::controllerClass() {
    // During destruction the controller may be half torn down: keep the class
    // read while it was whole.
    if (!destroying_) controllerClass_ = controller_->ReferenceClass();
    return controllerClass_;
}

bool TReferenceNotificationPublisher::insertSubscriber(TReferenceObject* obj) {
    if (!list_) list_ = std::make_unique<std::vector<TReferenceObject*>>();
    auto it = std::lower_bound(
        list_->begin(), list_->end(), obj,
        [](TReferenceObject* a, TReferenceObject* b) { return addr(a) < addr(b); });
    if (it != list_->end() && *it == obj) return false;
    list_->insert(it, obj);
    if (!obj->subscriptions_) {
        obj->subscriptions_ = std::make_unique<std::vector<TReferenceNotificationPublisher*>>();
    }
    obj->subscriptions_->push_back(this);
    return true;
}

bool TReferenceNotificationPublisher::removeSubscriber(TReferenceObject* obj) {
    if (!list_) return false;
    auto it = std::lower_bound(
        list_->begin(), list_->end(), obj,
        [](TReferenceObject* a, TReferenceObject* b) { return addr(a) < addr(b); });
    if (it == list_->end() || *it != obj) return false;
    list_->erase(it);
    if (obj->subscriptions_) {
        auto& subs = *obj->subscriptions_;
        auto s = std::find(subs.begin(), subs.end(), this);
        if (s != subs.end()) subs.erase(s);
    }
    return true;
}

bool TReferenceNotificationPublisher::HasSubscriber(const TReferenceObject* obj) const {
    return list_ && std::binary_search(list_->begin(), list_->end(), obj,
                                       [](const TReferenceObject* a, const TReferenceObject* b) {
                                           return addr(a) < addr(b);
                                       });
}

int32_t TReferenceNotificationPublisher::SubscriberCount() const {
    return list_ ? static_cast<int32_t>(list_->size()) : 0;
}

void TReferenceNotificationPublisher::ReferenceSubscribe(TReferenceObject* obj) {
    if (destroying_) {
        throw EReferenceNotificationError(
            "Cannot subscribe to reference notification publisher during destruction");
    }
    if (!offersSubscriber(obj)) {
        throw EReferenceNotificationError(
            "Subscribing object must support IReferenceNotificationSubscriber or "
            "IReferenceNotificationSubscriberWithContext");
    }
    insertSubscriber(obj);
}

void TReferenceNotificationPublisher::ReferenceUnsubscribe(TReferenceObject* obj) {
    if (destroying_) {
        throw EReferenceNotificationError(
            "Cannot unsubscribe from reference notification publisher during destruction");
    }
    if (!offersSubscriber(obj)) {
        throw EReferenceNotificationError(
            "Unsubscribing object must support IReferenceNotificationSubscriberor "
            "IReferenceNotificationSubscriberWithContext");
    }
    State& st = state();
    if (st.pauseCount >= 1 || st.subscriberClasses.IsPaused(obj->ReferenceClass()) ||
        st.publisherClasses.IsPaused(controllerClass())) {
        st.unsubscribedWhilePaused.insert({addr(controller_), addr(obj)});
    }
    if (removeSubscriber(obj) && list_->empty()) {
        list_.reset();
        // May destroy this publisher: nothing of it is used afterwards.
        if (auto* events = dynamic_cast<IReferenceNotificationPublisherEvents*>(controller_)) {
            events->LastSubscriberRemoved();
        }
    }
}

void TReferenceNotificationPublisher::dropSubscriber(TReferenceObject* obj) {
    if (!removeSubscriber(obj)) return;
    if (destroying_ || !list_->empty()) return;
    list_.reset();
    if (auto* events = dynamic_cast<IReferenceNotificationPublisherEvents*>(controller_)) {
        events->LastSubscriberRemoved();
    }
}

void TReferenceNotificationPublisher::ReferenceNotify(TNotificationType notification) {
    if (destroying_) {
        throw EReferenceNotificationError(
            "Cannot send notification from reference notification publisher during destruction");
    }
    deliver(notification, nullptr, false);
}

void TReferenceNotificationPublisher::ReferenceNotifyWithContext(TNotificationType notification,
                                                                 TNotificationContext context) {
    if (destroying_) {
        throw EReferenceNotificationError(
            "Cannot send notification from reference notification publisher during destruction");
    }
    deliver(notification, context, false);
}

void TReferenceNotificationPublisher::deliver(TNotificationType n,
                                              const TNotificationContext& context,
                                              bool keepGoingOnErrors) {
    State& st = state();
    const TReferenceClass* cc = controllerClass();
    TReferenceObject* controller = controller_;
    // Subscribers may leave, die or destroy this publisher while being called:
    // walk a copy and check each one is still subscribed before calling it.
    const std::vector<TReferenceObject*> snapshot =
        list_ ? *list_ : std::vector<TReferenceObject*>{};
    const std::shared_ptr<bool> alive = alive_;
    if (st.pauseCount >= 1 || st.publisherClasses.IsPaused(cc)) {
        for (TReferenceObject* sub : snapshot)
            enqueue({sub, controller, cc, n, context});
    } else {
        for (TReferenceObject* sub : snapshot) {
            if (!*alive) break;
            if (!HasSubscriber(sub)) continue;
            if (st.subscriberClasses.IsPaused(sub->ReferenceClass())) {
                enqueue({sub, controller, cc, n, context});
                continue;
            }
            if (keepGoingOnErrors) {
                try {
                    callSubscriber(sub, controller, n, context);
                } catch (...) {
                    // Every subscriber must still learn of the notification.
                }
            } else {
                callSubscriber(sub, controller, n, context);
            }
        }
    }
    runPostNotificationActions();
}

void TReferenceNotificationPublisher::PauseNotifications() {
    ++state().pauseCount;
}

void TReferenceNotificationPublisher::UnpauseNotifications() {
    State& st = state();
    if (st.pauseCount <= 0) return;
    --st.pauseCount;
    flushPausedNotifications(nullptr);
}

void TReferenceNotificationPublisher::PauseNotificationsForSubscriberClasses(
    std::initializer_list<const TReferenceClass*> classes) {
    for (const TReferenceClass* c : classes)
        state().subscriberClasses.Pause(c);
}

void TReferenceNotificationPublisher::UnpauseNotificationsForSubscriberClasses(
    std::initializer_list<const TReferenceClass*> classes) {
    bool any = false;
    for (const TReferenceClass* c : classes)
        any = state().subscriberClasses.Unpause(c) || any;
    if (any) flushPausedNotifications(nullptr);
}

void TReferenceNotificationPublisher::PauseNotificationsForPublisherClasses(
    std::initializer_list<const TReferenceClass*> classes) {
    for (const TReferenceClass* c : classes)
        state().publisherClasses.Pause(c);
}

void TReferenceNotificationPublisher::UnpauseNotificationsForPublisherClasses(
    std::initializer_list<const TReferenceClass*> classes) {
    bool any = false;
    for (const TReferenceClass* c : classes)
        any = state().publisherClasses.Unpause(c) || any;
    if (any) flushPausedNotifications(nullptr);
}

void TReferenceNotificationPublisher::HandleNotificationsForClass(const TReferenceClass* theClass) {
    flushPausedNotifications(theClass);
}

void TReferenceNotificationPublisher::RegisterPostNotificationAction(std::function<void()> action) {
    if (action) state().actions.push_back(std::move(action));
}

int32_t TReferenceNotificationPublisher::PauseCount() {
    return state().pauseCount;
}

std::size_t TReferenceNotificationPublisher::QueuedNotificationCount() {
    return state().queue.size();
}

}  // namespace kx
