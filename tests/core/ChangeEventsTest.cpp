#include "core/base/ChangeEvents.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx {
namespace {

// Records which responder saw which event, and on which thread.
struct Record {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

class Responder : public IVmEventResponder {
  public:
    Responder(std::string name, Record& record, bool raise = false)
        : name_(std::move(name)), record_(record), raise_(raise) {}
    void RespondToEvent(const std::shared_ptr<IVmEvent>& evt) override {
        std::string what = "?";
        if (auto ps = std::dynamic_pointer_cast<IVmPSChangeEvent>(evt)) {
            what = ps->GetPSChangeType() == pscSolution ? "solution" : "aux";
        } else if (evt->GetEventType() == etAll) {
            what = "all";
        }
        {
            std::lock_guard lock(record_.mutex);
            record_.calls.push_back(name_ + ":" + what);
            record_.threads.push_back(std::this_thread::get_id());
        }
        if (raise_) throw Exception("responder failed");
    }

  private:
    std::string name_;
    Record& record_;
    bool raise_;
};

class AllEvent : public TVmEvent {
  public:
    TEventType GetEventType() const override { return etAll; }
};

// Registers responders for one test and removes them afterwards.
class ChangeEvents : public ::testing::Test {
  protected:
    std::shared_ptr<Responder> add(const std::string& name, std::vector<TEventType> types,
                                   bool raise = false) {
        auto r = std::make_shared<Responder>(name, record, raise);
        GetEventResponders().AddEventResponder(r, types);
        added.push_back(r);
        return r;
    }
    void TearDown() override {
        WaitForEventDispatches();
        for (auto& r : added)
            GetEventResponders().RemoveEventResponder(r);
    }
    std::vector<std::string> fireAndCollect(const std::shared_ptr<TVmEvent>& evt) {
        evt->Fire();
        WaitForEventDispatches();
        std::lock_guard lock(record.mutex);
        auto calls = record.calls;
        record.calls.clear();
        return calls;
    }
    Record record;
    std::vector<std::shared_ptr<Responder>> added;
};

using Calls = std::vector<std::string>;

TEST_F(ChangeEvents, RespondersAreCalledOnPoolThreadsTypeListFirst) {
    add("all", {etAll});
    add("ps", {etPSChange});
    add("obj", {etObjChange});
    EXPECT_EQ(fireAndCollect(std::make_shared<TVmPSChangeEvent>(pscSolution)),
              (Calls{"ps:solution", "all:solution"}));
    std::lock_guard lock(record.mutex);
    ASSERT_EQ(record.threads.size(), 2u);
    for (auto id : record.threads)
        EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(ChangeEvents, AllTypeEventVisitsEveryListInOrder) {
    add("obj", {etObjChange});
    add("class", {etClassChange});
    add("ps", {etPSChange});
    add("all", {etAll});
    EXPECT_EQ(fireAndCollect(std::make_shared<AllEvent>()),
              (Calls{"all:all", "ps:all", "class:all", "obj:all"}));
}

TEST_F(ChangeEvents, RegistrationRules) {
    auto both = add("both", {etAll, etPSChange});  // etAll list only
    auto twice = add("twice", {etPSChange, etPSChange});
    GetEventResponders().AddEventResponder(twice, {etPSChange});
    EXPECT_EQ(fireAndCollect(std::make_shared<TVmPSChangeEvent>(pscAUXRead)),
              (Calls{"twice:aux", "both:aux"}));
    GetEventResponders().RemoveEventResponder(twice);
    EXPECT_EQ(fireAndCollect(std::make_shared<TVmPSChangeEvent>(pscAUXRead)), (Calls{"both:aux"}));
    add("none", {});
    EXPECT_EQ(fireAndCollect(std::make_shared<TVmPSChangeEvent>(pscAUXRead)), (Calls{"both:aux"}));
}

TEST_F(ChangeEvents, NestedSuppressionFiresOnceAtTheEnd) {
    add("ps", {etPSChange});
    auto outer = std::make_shared<TVmPSChangeEvent>(pscAUXRead);
    auto inner = std::make_shared<TVmPSChangeEvent>(pscAUXRead);
    outer->Suppress(true);
    inner->Suppress(false);  // the outermost call decides
    EXPECT_FALSE(inner->CanFire());
    EXPECT_TRUE(fireAndCollect(std::make_shared<TVmPSChangeEvent>(pscAUXRead)).empty());
    // Another change type is not suppressed.
    EXPECT_EQ(fireAndCollect(std::make_shared<TVmPSChangeEvent>(pscSolution)),
              (Calls{"ps:solution"}));
    inner->Unsuppress();
    WaitForEventDispatches();
    EXPECT_TRUE(record.calls.empty());
    outer->Unsuppress();
    WaitForEventDispatches();
    EXPECT_EQ(record.calls, (Calls{"ps:aux"}));
    record.calls.clear();

    outer->Suppress(false);
    outer->Unsuppress();
    outer->Unsuppress();  // unmatched: ignored, the type stays usable
    WaitForEventDispatches();
    EXPECT_TRUE(record.calls.empty());
    EXPECT_TRUE(outer->CanFire());
    EXPECT_EQ(fireAndCollect(outer), (Calls{"ps:aux"}));
}

TEST_F(ChangeEvents, RaisingResponderEndsItsDispatchAndReleasesTheEvent) {
    add("first", {etPSChange}, true);
    add("later", {etPSChange});
    const uint64_t failuresBefore = FailedEventDispatchCount();
    auto evt = std::make_shared<TVmPSChangeEvent>(pscSolution);
    std::weak_ptr<TVmPSChangeEvent> weak = evt;
    evt->Fire();
    evt.reset();
    WaitForEventDispatches();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(record.calls, (Calls{"first:solution"}));
    EXPECT_EQ(FailedEventDispatchCount(), failuresBefore + 1);
}

TEST_F(ChangeEvents, ThreadMisuseIsRefused) {
    try {
        EventDispatcher().DispatchEvent(std::make_shared<TVmPSChangeEvent>(pscSolution));
        FAIL();
    } catch (const EEventError& e) {
        EXPECT_STREQ(e.what(), "Unexpected DispatchEvent() in main thread!");
    }
    std::string error;
    std::thread other([&] {
        try {
            GetEventResponders().AddEventResponder(std::make_shared<Responder>("x", record),
                                                   {etAll});
        } catch (const EEventError& e) {
            error = e.what();
        }
    });
    other.join();
    EXPECT_EQ(error, "Unexpected AddEventResponder() in alternate thread!");

    TVmPSChangeEvent unowned(pscSolution);
    EXPECT_THROW(unowned.Fire(), EEventError);
}

TEST_F(ChangeEvents, ManyEventsFromManyThreadsAllArriveAndThePoolRestartsAfterShutdown) {
    add("all", {etAll});
    std::vector<std::thread> firing;
    for (int t = 0; t < 4; ++t) {
        firing.emplace_back([] {
            for (int i = 0; i < 50; ++i)
                std::make_shared<TVmPSChangeEvent>(pscSolution)->Fire();
        });
    }
    for (auto& t : firing)
        t.join();
    WaitForEventDispatches();
    EXPECT_EQ(record.calls.size(), 200u);
    record.calls.clear();
    ShutdownEventThreads();
    EXPECT_EQ(fireAndCollect(std::make_shared<TVmPSChangeEvent>(pscSolution)),
              (Calls{"all:solution"}));
}

}  // namespace
}  // namespace kx
