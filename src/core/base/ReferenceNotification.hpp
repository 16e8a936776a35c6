#pragma once
// Reference notifications: an object that others hold references to carries a
// publisher that tells its subscribers when it changes (ntObjectChange) or
// goes away (ntFree). Notifications can be paused globally or for chosen
// subscriber or publisher classes; paused ones are queued without duplicates
// and delivered when the pause ends. Main thread only; no locking.
//
// Lifetime rules: every subscriber and controller derives from
// TReferenceObject. A subscriber that is destroyed leaves every publisher it
// subscribed to and its queued notifications are dropped, so no publisher
// keeps a dangling subscriber. A subscriber that receives ntFree must not use
// the controller pointer other than to compare it: the controller is being
// destroyed (or, when the notification was queued by a pause, already gone).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Exception.hpp"
#include "core/base/RootObject.hpp"

namespace kx {

enum TNotificationType : uint8_t { ntInvalid, ntFree, ntObjectChange };

class EReferenceNotificationError : public Exception {
  public:
    using Exception::Exception;
};

// Identity of a class for class pauses: pausing a class also pauses every
// class whose chain of parents reaches it.
struct TReferenceClass {
    const char* Name = "";
    const TReferenceClass* Parent = nullptr;
};

// Passed through to subscribers with context; compared by identity.
using TNotificationContext = std::shared_ptr<void>;

class TReferenceNotificationPublisher;

// Root of every object that publishes or subscribes.
class TReferenceObject : public TObject {
  public:
    TReferenceObject() = default;
    // A copy is a new object: it has no subscriptions of its own.
    TReferenceObject(const TReferenceObject& other) noexcept : TObject(other) {}
    TReferenceObject& operator=(const TReferenceObject&) noexcept { return *this; }
    // Leaves every publisher this object subscribed to and drops the
    // notifications queued for it.
    ~TReferenceObject() override;

    // The class used by class pauses; null means the object is never paused by class.
    virtual const TReferenceClass* ReferenceClass() const { return nullptr; }

  private:
    friend class TReferenceNotificationPublisher;
    std::unique_ptr<std::vector<TReferenceNotificationPublisher*>> subscriptions_;
};

class IReferenceNotificationSubscriber {
  public:
    virtual ~IReferenceNotificationSubscriber() = default;
    virtual void ObjectNotify(TReferenceObject* controller, TNotificationType notification) = 0;
};

class IReferenceNotificationSubscriberWithContext {
  public:
    virtual ~IReferenceNotificationSubscriberWithContext() = default;
    virtual void ObjectNotifyWithContext(TReferenceObject* controller,
                                         TNotificationType notification,
                                         const TNotificationContext& context) = 0;
};

class IReferenceNotificationPublisher {
  public:
    virtual ~IReferenceNotificationPublisher() = default;
    virtual void ReferenceSubscribe(TReferenceObject* obj) = 0;
    virtual void ReferenceUnsubscribe(TReferenceObject* obj) = 0;
};

// Offered by controllers that want to know when their last subscriber left
// (they may destroy their publisher from it).
class IReferenceNotificationPublisherEvents {
  public:
    virtual ~IReferenceNotificationPublisherEvents() = default;
    virtual void LastSubscriberRemoved() = 0;
};

class TReferenceNotificationPublisher : public IReferenceNotificationPublisher {
  public:
    // A null controller raises "Controller must support IInterface.".
    explicit TReferenceNotificationPublisher(TReferenceObject* controller);
    // Sends ntFree to every subscriber (under the pause rules). An error a
    // subscriber raises here is dropped so that every subscriber still learns of it.
    ~TReferenceNotificationPublisher() override;
    TReferenceNotificationPublisher(const TReferenceNotificationPublisher&) = delete;
    TReferenceNotificationPublisher& operator=(const TReferenceNotificationPublisher&) = delete;

    // The object must offer one of the two subscriber interfaces. A second
    // subscription of the same object changes nothing.
    void ReferenceSubscribe(TReferenceObject* obj) override;
    void ReferenceUnsubscribe(TReferenceObject* obj) override;
    void ReferenceNotify(TNotificationType notification);
    void ReferenceNotifyWithContext(TNotificationType notification, TNotificationContext context);

    TReferenceObject* Controller() const { return controller_; }
    int32_t SubscriberCount() const;
    bool HasSubscriber(const TReferenceObject* obj) const;

    // ---- class-wide pause state ----
    static void PauseNotifications();
    // Only the unpause that brings the count to 0 delivers what was queued.
    static void UnpauseNotifications();
    static void PauseNotificationsForSubscriberClasses(
        std::initializer_list<const TReferenceClass*> classes);
    static void UnpauseNotificationsForSubscriberClasses(
        std::initializer_list<const TReferenceClass*> classes);
    static void PauseNotificationsForPublisherClasses(
        std::initializer_list<const TReferenceClass*> classes);
    static void UnpauseNotificationsForPublisherClasses(
        std::initializer_list<const TReferenceClass*> classes);
    // Delivers the queued notifications not held by a class pause, and those
    // held whose controller class is theClass, even while paused globally.
    static void HandleNotificationsForClass(const TReferenceClass* theClass);
    // Runs once after the next delivery's subscribers were called.
    static void RegisterPostNotificationAction(std::function<void()> action);
    static int32_t PauseCount();
    static std::size_t QueuedNotificationCount();

  private:
    friend class TReferenceObject;
    void deliver(TNotificationType notification, const TNotificationContext& context,
                 bool keepGoingOnErrors);
    bool insertSubscriber(TReferenceObject* obj);
    bool removeSubscriber(TReferenceObject* obj);
    // Called when a subscriber is destroyed.
    void dropSubscriber(TReferenceObject* obj);
    const TReferenceClass* controllerClass();

    bool destroying_ = false;
    std::unique_ptr<std::vector<TReferenceObject*>> list_;  // sorted by address
    TReferenceObject* controller_;
    const TReferenceClass* controllerClass_;
    std::shared_ptr<bool> alive_;
};

}  // namespace kx
