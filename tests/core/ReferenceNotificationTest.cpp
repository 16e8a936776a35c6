#include "core/base/ReferenceNotification.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kx {
namespace {

using Publisher = TReferenceNotificationPublisher;

const TReferenceClass kGridClass{"Grid", nullptr};
const TReferenceClass kBusGridClass{"BusGrid", &kGridClass};
const TReferenceClass kDialogClass{"Dialog", nullptr};
const TReferenceClass kBusClass{"Bus", nullptr};
const TReferenceClass kGenClass{"Gen", nullptr};

std::vector<std::string>* gLog = nullptr;

const char* typeName(TNotificationType n) {
    return n == ntFree ? "free" : n == ntObjectChange ? "change" : "invalid";
}

// A controller: an object with a publisher, like a case object.
class Controller : public TReferenceObject, public IReferenceNotificationPublisherEvents {
  public:
    explicit Controller(std::string name, const TReferenceClass* cls = &kBusClass)
        : name(std::move(name)), cls_(cls), publisher(std::make_unique<Publisher>(this)) {}
    ~Controller() override { publisher.reset(); }
    const TReferenceClass* ReferenceClass() const override { return cls_; }
    void LastSubscriberRemoved() override { ++lastRemoved; }
    std::string name;
    const TReferenceClass* cls_;
    std::unique_ptr<Publisher> publisher;
    int lastRemoved = 0;
};

class Subscriber : public TReferenceObject, public IReferenceNotificationSubscriber {
  public:
    explicit Subscriber(std::string name, const TReferenceClass* cls = &kGridClass)
        : name(std::move(name)), cls_(cls) {}
    const TReferenceClass* ReferenceClass() const override { return cls_; }
    void ObjectNotify(TReferenceObject* controller, TNotificationType n) override {
        // Only compare the controller pointer: on ntFree it is going away.
        std::string from = "?";
        for (auto* c : known) {
            if (c == controller) from = names[c];
        }
        if (gLog) gLog->push_back(name + "<" + from + ":" + typeName(n));
        if (onNotify) onNotify(controller, n);
    }
    void knows(Controller& c) {
        known.push_back(&c);
        names[&c] = c.name;
    }
    std::string name;
    const TReferenceClass* cls_;
    std::vector<TReferenceObject*> known;
    std::map<TReferenceObject*, std::string> names;
    std::function<void(TReferenceObject*, TNotificationType)> onNotify;
};

class ContextSubscriber : public TReferenceObject,
                          public IReferenceNotificationSubscriber,
                          public IReferenceNotificationSubscriberWithContext {
  public:
    void ObjectNotify(TReferenceObject*, TNotificationType) override { ++plain; }
    void ObjectNotifyWithContext(TReferenceObject*, TNotificationType,
                                 const TNotificationContext& c) override {
        contexts.push_back(c);
    }
    int plain = 0;
    std::vector<TNotificationContext> contexts;
};

class NotASubscriber : public TReferenceObject {};

class ReferenceNotifications : public ::testing::Test {
  protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override {
        gLog = nullptr;
        EXPECT_EQ(Publisher::PauseCount(), 0);
        EXPECT_EQ(Publisher::QueuedNotificationCount(), 0u);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ReferenceNotifications, SubscribingTwiceNeedsOneUnsubscribe) {
    Controller bus("bus");
    Subscriber grid("grid");
    grid.knows(bus);
    bus.publisher->ReferenceSubscribe(&grid);
    bus.publisher->ReferenceSubscribe(&grid);
    EXPECT_EQ(bus.publisher->SubscriberCount(), 1);
    bus.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(log, (Log{"grid<bus:change"}));
    bus.publisher->ReferenceUnsubscribe(&grid);
    EXPECT_EQ(bus.publisher->SubscriberCount(), 0);
    EXPECT_EQ(bus.lastRemoved, 1);
    bus.publisher->ReferenceUnsubscribe(&grid);
    EXPECT_EQ(bus.lastRemoved, 1);
}

TEST_F(ReferenceNotifications, MisuseIsReportedWithTheSystemTexts) {
    try {
        Publisher p(nullptr);
        FAIL();
    } catch (const EReferenceNotificationError& e) {
        EXPECT_STREQ(e.what(), "Controller must support IInterface.");
    }
    Controller bus("bus");
    NotASubscriber plain;
    try {
        bus.publisher->ReferenceSubscribe(&plain);
        FAIL();
    } catch (const EReferenceNotificationError& e) {
        EXPECT_STREQ(e.what(),
                     "Subscribing object must support IReferenceNotificationSubscriber or "
                     "IReferenceNotificationSubscriberWithContext");
    }
    try {
        bus.publisher->ReferenceUnsubscribe(&plain);
        FAIL();
    } catch (const EReferenceNotificationError& e) {
        EXPECT_STREQ(e.what(),
                     "Unsubscribing object must support IReferenceNotificationSubscriberor "
                     "IReferenceNotificationSubscriberWithContext");
    }
    EXPECT_EQ(bus.publisher->SubscriberCount(), 0);
}

TEST_F(ReferenceNotifications, SubscriberLearnsOfFreeWhenThePublisherDies) {
    Subscriber a("a"), b("b");
    std::vector<std::string> errors;
    {
        Controller bus("bus");
        a.knows(bus);
        b.knows(bus);
        bus.publisher->ReferenceSubscribe(&a);
        bus.publisher->ReferenceSubscribe(&b);
        Publisher* p = bus.publisher.get();
        a.onNotify = [&](TReferenceObject*, TNotificationType) {
            for (auto step : {0, 1, 2}) {
                try {
                    if (step == 0) p->ReferenceSubscribe(&b);
                    if (step == 1) p->ReferenceUnsubscribe(&a);
                    if (step == 2) p->ReferenceNotify(ntObjectChange);
                } catch (const EReferenceNotificationError& e) {
                    errors.push_back(e.what());
                }
            }
        };
    }
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"a<bus:free", "b<bus:free"}));
    EXPECT_EQ(errors,
              (Log{"Cannot subscribe to reference notification publisher during destruction",
                   "Cannot unsubscribe from reference notification publisher during destruction",
                   "Cannot send notification from reference notification publisher during "
                   "destruction"}));
}

TEST_F(ReferenceNotifications, SubscriberThatDiesFirstIsUnsubscribed) {
    Controller bus("bus"), gen("gen", &kGenClass);
    auto grid = std::make_unique<Subscriber>("grid");
    Subscriber other("other");
    other.knows(bus);
    bus.publisher->ReferenceSubscribe(grid.get());
    gen.publisher->ReferenceSubscribe(grid.get());
    bus.publisher->ReferenceSubscribe(&other);
    grid.reset();
    EXPECT_EQ(bus.publisher->SubscriberCount(), 1);
    EXPECT_EQ(gen.publisher->SubscriberCount(), 0);
    EXPECT_EQ(gen.lastRemoved, 1);
    bus.publisher->ReferenceNotify(ntObjectChange);
    gen.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(log, (Log{"other<bus:change"}));

    // Dying while paused drops the notifications queued for it.
    auto late = std::make_unique<Subscriber>("late");
    bus.publisher->ReferenceSubscribe(late.get());
    Publisher::PauseNotifications();
    bus.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(Publisher::QueuedNotificationCount(), 2u);
    late.reset();
    EXPECT_EQ(Publisher::QueuedNotificationCount(), 1u);
    Publisher::UnpauseNotifications();
    EXPECT_EQ(log, (Log{"other<bus:change", "other<bus:change"}));
}

TEST_F(ReferenceNotifications, PausedNotificationsQueueWithoutDuplicates) {
    Controller bus("bus");
    Subscriber grid("grid");
    grid.knows(bus);
    bus.publisher->ReferenceSubscribe(&grid);
    Publisher::PauseNotifications();
    Publisher::PauseNotifications();
    bus.publisher->ReferenceNotify(ntObjectChange);
    bus.publisher->ReferenceNotify(ntObjectChange);
    bus.publisher->ReferenceNotify(ntFree);
    bus.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(Publisher::QueuedNotificationCount(), 2u);
    Publisher::UnpauseNotifications();
    EXPECT_TRUE(log.empty());  // still paused once
    Publisher::UnpauseNotifications();
    EXPECT_EQ(log, (Log{"grid<bus:change", "grid<bus:free"}));
    Publisher::UnpauseNotifications();  // at 0: nothing
    EXPECT_EQ(Publisher::PauseCount(), 0);
}

TEST_F(ReferenceNotifications, UnsubscribingWhilePausedDropsTheQueuedNotifications) {
    Controller bus("bus");
    Subscriber a("a"), b("b");
    a.knows(bus);
    b.knows(bus);
    bus.publisher->ReferenceSubscribe(&a);
    bus.publisher->ReferenceSubscribe(&b);
    Publisher::PauseNotifications();
    bus.publisher->ReferenceNotify(ntObjectChange);
    bus.publisher->ReferenceUnsubscribe(&a);
    Publisher::UnpauseNotifications();
    EXPECT_EQ(log, (Log{"b<bus:change"}));
}

TEST_F(ReferenceNotifications, SubscriberClassPausesReachDerivedClasses) {
    Controller bus("bus");
    Subscriber grid("grid", &kGridClass), busGrid("busGrid", &kBusGridClass),
        dialog("dialog", &kDialogClass);
    for (Subscriber* s : {&grid, &busGrid, &dialog}) {
        s->knows(bus);
        bus.publisher->ReferenceSubscribe(s);
    }
    Publisher::PauseNotificationsForSubscriberClasses({&kGridClass});
    bus.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(log, (Log{"dialog<bus:change"}));
    Publisher::UnpauseNotificationsForSubscriberClasses({&kGridClass});
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"busGrid<bus:change", "dialog<bus:change", "grid<bus:change"}));

    // Pausing again after an unpause pauses the descendants again.
    log.clear();
    Publisher::PauseNotificationsForSubscriberClasses({&kGridClass, &kDialogClass});
    bus.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_TRUE(log.empty());
    Publisher::UnpauseNotificationsForSubscriberClasses({&kGridClass, &kDialogClass});
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ReferenceNotifications, PublisherClassPausesAndForcedHandling) {
    Controller bus("bus", &kBusClass), gen("gen", &kGenClass);
    Subscriber grid("grid", &kGridClass);
    grid.knows(bus);
    grid.knows(gen);
    bus.publisher->ReferenceSubscribe(&grid);
    gen.publisher->ReferenceSubscribe(&grid);

    Publisher::PauseNotificationsForPublisherClasses({&kBusClass});
    bus.publisher->ReferenceNotify(ntObjectChange);
    gen.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(log, (Log{"grid<gen:change"}));
    Publisher::UnpauseNotificationsForPublisherClasses({&kBusClass});
    EXPECT_EQ(log, (Log{"grid<gen:change", "grid<bus:change"}));

    // A forced flush delivers records of its controller class although the
    // subscriber class is still paused.
    log.clear();
    Publisher::PauseNotificationsForSubscriberClasses({&kGridClass});
    bus.publisher->ReferenceNotify(ntObjectChange);
    gen.publisher->ReferenceNotify(ntObjectChange);
    Publisher::HandleNotificationsForClass(&kBusClass);
    EXPECT_EQ(log, (Log{"grid<bus:change"}));
    Publisher::UnpauseNotificationsForSubscriberClasses({&kGridClass});
    EXPECT_EQ(log, (Log{"grid<bus:change", "grid<gen:change"}));
}

TEST_F(ReferenceNotifications, PostNotificationActionRunsOnceAfterTheSubscribers) {
    Controller bus("bus");
    Subscriber grid("grid");
    grid.knows(bus);
    bus.publisher->ReferenceSubscribe(&grid);
    Publisher::RegisterPostNotificationAction([&] {
        log.push_back("action");
        Publisher::RegisterPostNotificationAction([&] { log.push_back("nested action"); });
    });
    bus.publisher->ReferenceNotify(ntObjectChange);
    bus.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(log, (Log{"grid<bus:change", "action", "nested action", "grid<bus:change"}));
}

TEST_F(ReferenceNotifications, ContextReachesTheSubscriberThatTakesIt) {
    Controller bus("bus");
    ContextSubscriber s;
    bus.publisher->ReferenceSubscribe(&s);
    auto ctx = std::make_shared<int>(42);
    bus.publisher->ReferenceNotifyWithContext(ntObjectChange, ctx);
    bus.publisher->ReferenceNotify(ntObjectChange);
    ASSERT_EQ(s.contexts.size(), 2u);
    EXPECT_EQ(s.contexts[0].get(), ctx.get());
    EXPECT_EQ(s.contexts[1], nullptr);
    EXPECT_EQ(s.plain, 0);
}

TEST_F(ReferenceNotifications, SubscribersDyingDuringDeliveryAreSkipped) {
    Controller bus("bus");
    auto victim = std::make_unique<Subscriber>("victim");
    auto killer = std::make_unique<Subscriber>("killer");
    victim->knows(bus);
    killer->knows(bus);
    // Whichever is called first destroys the other (addresses decide the order).
    killer->onNotify = [&](TReferenceObject*, TNotificationType) { victim.reset(); };
    victim->onNotify = [&](TReferenceObject*, TNotificationType) { killer.reset(); };
    bus.publisher->ReferenceSubscribe(victim.get());
    bus.publisher->ReferenceSubscribe(killer.get());
    bus.publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(bus.publisher->SubscriberCount(), 1);
}

TEST_F(ReferenceNotifications, ControllerDestroyedDuringDeliveryStillFreesEveryone) {
    auto bus = std::make_unique<Controller>("bus");
    Subscriber a("a"), b("b");
    a.knows(*bus);
    b.knows(*bus);
    bus->publisher->ReferenceSubscribe(&a);
    bus->publisher->ReferenceSubscribe(&b);
    const auto kill = [&](TReferenceObject*, TNotificationType n) {
        if (n == ntObjectChange) bus.reset();
    };
    a.onNotify = kill;
    b.onNotify = kill;
    bus->publisher->ReferenceNotify(ntObjectChange);
    EXPECT_EQ(bus, nullptr);
    std::sort(log.begin(), log.end());
    ASSERT_EQ(log.size(), 3u);  // one change, then ntFree to both
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.ends_with(":free"); }),
              2);
}

TEST_F(ReferenceNotifications, PublisherDyingWhilePausedDeliversOnlyItsFree) {
    Subscriber grid("grid");
    auto bus = std::make_unique<Controller>("bus");
    grid.knows(*bus);
    bus->publisher->ReferenceSubscribe(&grid);
    Publisher::PauseNotifications();
    bus->publisher->ReferenceNotify(ntObjectChange);
    bus.reset();
    Publisher::UnpauseNotifications();
    EXPECT_EQ(log, (Log{"grid<bus:free"}));
}

}  // namespace
}  // namespace kx
