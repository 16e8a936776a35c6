#pragma once
// Change events: one part of the system announces that something changed (a
// power flow was solved, an auxiliary file changed case data) to whatever
// responders registered for that kind of event, without knowing them. Fire
// hands the event to the global dispatcher on a worker thread of a small
// pool and returns at once. Power-system change events of one change type can
// be suppressed in nested fashion, optionally firing once at the end.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

enum TEventType : uint8_t { etAll, etPSChange, etClassChange, etObjChange };
enum TPSChangeType : uint8_t { pscSolution, pscAUXRead };

// Thread misuse and lock failures of the dispatcher.
class EEventError : public Exception {
  public:
    using Exception::Exception;
};

class IVmEvent {
  public:
    virtual ~IVmEvent() = default;
    virtual void Fire() = 0;
    virtual TEventType GetEventType() const = 0;
    virtual void Suppress(bool fireWhenUnsuppressed) = 0;
    virtual void Unsuppress() = 0;
    virtual bool CanFire() const = 0;
};

class IVmPSChangeEvent : public virtual IVmEvent {
  public:
    virtual TPSChangeType GetPSChangeType() const = 0;
};

class IVmEventResponder {
  public:
    virtual ~IVmEventResponder() = default;
    // Runs on a worker thread; work on the user interface goes to the main thread.
    virtual void RespondToEvent(const std::shared_ptr<IVmEvent>& evt) = 0;
};

class IVmEventResponders {
  public:
    virtual ~IVmEventResponders() = default;
    // Main thread only. With etAll among the types the responder joins the
    // etAll list only; a responder already in a list is not added again.
    virtual void AddEventResponder(const std::shared_ptr<IVmEventResponder>& responder,
                                   const std::vector<TEventType>& events) = 0;
    // Main thread only: removes the responder from every list that holds it.
    virtual void RemoveEventResponder(const std::shared_ptr<IVmEventResponder>& responder) = 0;
};

class IVmEventDispatcher {
  public:
    virtual ~IVmEventDispatcher() = default;
    // Worker threads only: calls the responders of the event's type, then
    // those registered for etAll (an etAll event: every list in type order).
    virtual void DispatchEvent(const std::shared_ptr<IVmEvent>& evt) = 0;
};

// Base of the events. An event must be held by a std::shared_ptr to be fired.
class TVmEvent : public virtual IVmEvent, public std::enable_shared_from_this<TVmEvent> {
  public:
    // Unless CanFire says no, queues the dispatch on the event pool and
    // returns at once; the pool holds a reference to the event until the
    // dispatch has ended.
    void Fire() override;
    void Suppress(bool) override {}
    void Unsuppress() override {}
    bool CanFire() const override { return true; }
};

// A power-system change. Suppression belongs to the change type, not to the
// event object: while a type is suppressed every event of that type is
// dropped; the outermost Suppress decides whether one event fires at the end,
// and the object that performs the last Unsuppress is the one fired.
class TVmPSChangeEvent : public TVmEvent, public IVmPSChangeEvent {
  public:
    explicit TVmPSChangeEvent(TPSChangeType changeType) : changeType_(changeType) {}
    TEventType GetEventType() const override { return etPSChange; }
    TPSChangeType GetPSChangeType() const override { return changeType_; }
    void Suppress(bool fireWhenUnsuppressed) override;
    // An Unsuppress without a matching Suppress does nothing.
    void Unsuppress() override;
    bool CanFire() const override;

  private:
    TPSChangeType changeType_;
};

// The global dispatcher and its responder registry.
IVmEventDispatcher& EventDispatcher();
IVmEventResponders& GetEventResponders();

// Waits until every fired event has been dispatched (not from a pool thread).
void WaitForEventDispatches();
// Finishes the queued dispatches and joins the pool's threads; a later Fire
// starts them again. Also done when the program ends.
void ShutdownEventThreads();
// Dispatches that ended with an error raised by a responder, since start-up.
uint64_t FailedEventDispatchCount();

}  // namespace kx
