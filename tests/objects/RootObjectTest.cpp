// Life cycle of the root object: reference notification, enabled formats
// and display objects flagged when the object goes.
#include <gtest/gtest.h>

#include "ObjectTestSupport.hpp"

namespace kx::test {
namespace {

class Holder : public TReferenceObject, public IReferenceNotificationSubscriber {
  public:
    void ObjectNotify(TReferenceObject* controller, TNotificationType n) override {
        if (n == ntFree) freed.push_back(controller);
    }
    std::vector<TReferenceObject*> freed;
};

class Screen : public TScreenObjectLink {
  public:
    void FlaggedForDeletion(bool on) override { flagged = on; }
    void SetTheLink(TVmObject* obj) override { link = obj; }
    bool flagged = false;
    TVmObject* link = reinterpret_cast<TVmObject*>(1);
};

TEST(RootObjectTest, PublisherIsCreatedOnDemandAndReleasedWithItsLastSubscriber) {
    ensureRegistered();
    Holder holder;
    auto obj = makeVm<TPlain>();
    EXPECT_FALSE(obj->hasReferencePublisher());
    TVmObject::ManageReferences(&holder, nullptr, obj.get());
    EXPECT_TRUE(obj->hasReferencePublisher());
    TVmObject::ManageReferences(&holder, obj.get(), nullptr);
    EXPECT_FALSE(obj->hasReferencePublisher());
    TVmObject::ManageReferences(&holder, nullptr, obj.get());
    EXPECT_TRUE(obj->hasReferencePublisher());
    TVmObject* raw = obj.get();
    obj.reset();
    ASSERT_EQ(holder.freed.size(), 1u);
    EXPECT_EQ(holder.freed[0], raw);
}

TEST(RootObjectTest, FreedFormatsLeaveTheEnabledList) {
    ensureRegistered();
    TPlain obj;
    auto f1 = makeVm<TPlain>();
    auto f2 = makeVm<TPlain>();
    obj.enableDynamicFormat(f1.get());
    obj.enableDynamicFormat(f2.get());
    obj.enableDynamicFormat(f1.get());
    ASSERT_EQ(obj.EnabledDynamicFormats()->size(), 2u);
    f1.reset();
    ASSERT_EQ(obj.EnabledDynamicFormats()->size(), 1u);
    EXPECT_EQ((*obj.EnabledDynamicFormats())[0], f2.get());
    f2.reset();
    EXPECT_EQ(obj.EnabledDynamicFormats(), nullptr);
}

TEST(RootObjectTest, DestructionFlagsDisplayObjectsAndCleansTheModel) {
    ensureRegistered();
    Screen a, b;
    TestModel model;
    TGen* g = model.addGen(1, "1");
    model.objectLabels()->addLabelObject("L", g, true);
    g->addScreenObjectToFlag(&a);
    g->addScreenObjectToFlag(&b);
    model.gens.clear();  // the owner runs the tear-down before the destructor
    EXPECT_TRUE(a.flagged);
    EXPECT_TRUE(b.flagged);
    EXPECT_EQ(a.link, nullptr);
    EXPECT_EQ(model.objectLabels()->getAssociatedVmObject(&TGen::Class(), "L"), nullptr);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

TEST(RootObjectTest, SecondaryFilterExplanationsAndMaintainerPreFiltering) {
    ensureRegistered();
    EXPECT_EQ(TGen::Class().SecondaryAdvancedFilterClassExplanation(&TPlain::Class()),
              "FILADV_EXP::Plain/Gen");
    EXPECT_EQ(TGen::Class().SecondaryDeviceFilterClassExplanation(&TPlain::Class()),
              "FILDEV_EXP::Plain/Gen");
    SwitchesGuard guard;
    objectSwitches().UseDataMaintainerFiltering = false;
    EXPECT_FALSE(TGen::Class().ClassIsBeingDataMaintainerPreFiltered());
    objectSwitches().UseDataMaintainerFiltering = true;
    EXPECT_TRUE(TGen::Class().ClassIsBeingDataMaintainerPreFiltered());
    EXPECT_FALSE(TPlain::Class().ClassIsBeingDataMaintainerPreFiltered());
}

}  // namespace
}  // namespace kx::test
