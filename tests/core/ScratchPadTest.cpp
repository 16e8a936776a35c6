#include "core/numeric/ScratchPad.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kx {
namespace {

TEST(ScratchPad, NestedBorrowersGrowThePoolOneLentPadAtATime) {
    TScratchPadCacheList list(3, ScratchPadClass<TScratchPadListParFacCache>());
    ASSERT_EQ(list.Count(), 3);
    std::vector<TScratchPadCache*> lent;
    for (int i = 0; i < 3; ++i)
        lent.push_back(list.GetAvailableCache());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lent[i], list.Items(i));
        EXPECT_TRUE(lent[i]->InUse);
        EXPECT_FALSE(lent[i]->SetCapZeroOnRelease);
    }
    EXPECT_EQ(list.Count(), 3);
    TScratchPadCache* fourth = list.GetAvailableCache();
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(fourth, list.Items(3));
    EXPECT_TRUE(fourth->InUse);
    EXPECT_TRUE(fourth->SetCapZeroOnRelease);
    EXPECT_NE(dynamic_cast<TScratchPadListParFacCache*>(fourth), nullptr);
    TScratchPadCache* fifth = list.GetAvailableCache();
    EXPECT_EQ(list.Count(), 5);
    EXPECT_NE(fifth, fourth);

    // Given back in the middle: the next borrower gets that pad; the pool
    // never shrinks.
    lent[1]->ReleaseCache();
    EXPECT_EQ(list.GetAvailableCache(), lent[1]);
    EXPECT_EQ(list.Count(), 5);
}

TEST(ScratchPad, PadsArriveEmptyAndReleaseMemoryOnlyWhenAsked) {
    TScratchPadCacheList list(1, ScratchPadClass<TScratchPadVectorParFacCache>());
    auto* pad = list.GetAvailableCacheAs<TScratchPadVectorParFacCache>();
    ASSERT_NE(pad, nullptr);
    TObject objs[5];
    for (TObject& o : objs) {
        pad->theVector.Add(&o);
        pad->ParFacs.Add(0.2);
    }
    pad->ReleaseCache();
    EXPECT_FALSE(pad->InUse);
    // The pool's own pad keeps its grown capacity for the next user.
    auto* again = list.GetAvailableCacheAs<TScratchPadVectorParFacCache>();
    EXPECT_EQ(again, pad);
    EXPECT_EQ(again->theVector.Count(), 0);
    EXPECT_EQ(again->ParFacs.Count(), 0);
    EXPECT_GE(again->theVector.Capacity(), 5);
    EXPECT_GE(again->ParFacs.Capacity(), 5);

    // An extra pad gives its memory back at release.
    auto* extra = list.GetAvailableCacheAs<TScratchPadVectorParFacCache>();
    ASSERT_NE(extra, nullptr);
    for (TObject& o : objs) {
        extra->theVector.Add(&o);
        extra->ParFacs.Add(1);
    }
    extra->ReleaseCache();
    EXPECT_EQ(extra->theVector.Count(), 0);
    EXPECT_EQ(extra->theVector.Capacity(), 0);
    EXPECT_EQ(extra->ParFacs.Capacity(), 0);
}

TEST(ScratchPad, ListPadsAndLentPadsAreLeftAlone) {
    TScratchPadListParFacCache pad(true);
    ASSERT_EQ(pad.GetCache(), &pad);
    int a, b;
    pad.theList = {&a, &b};
    pad.ParFacs.Add(0.5);
    // Lent: nil, contents untouched.
    EXPECT_EQ(pad.GetCache(), nullptr);
    EXPECT_EQ(pad.theList.size(), 2u);
    EXPECT_EQ(pad.ParFacs.Count(), 1);
    pad.ReleaseCache();
    EXPECT_TRUE(pad.theList.empty());
    EXPECT_EQ(pad.theList.capacity(), 0u);
    EXPECT_EQ(pad.ParFacs.Capacity(), 0);

    TScratchPadListCache keep(false);
    keep.GetCache();
    keep.theList.assign(5, &a);
    keep.ReleaseCache();
    EXPECT_TRUE(keep.theList.empty());
    EXPECT_GE(keep.theList.capacity(), 5u);
    // A stale pad is emptied when it is taken, too.
    keep.theList.push_back(&b);
    EXPECT_EQ(keep.GetCache(), &keep);
    EXPECT_TRUE(keep.theList.empty());

    // A pool without a class hands out plain pads.
    TScratchPadCacheList plain(0, nullptr);
    TScratchPadCache* p = plain.GetAvailableCache();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->InUse);
    EXPECT_EQ(plain.GetAvailableCacheAs<TScratchPadListCache>(), nullptr);
    EXPECT_EQ(plain.Count(), 2);
}

}  // namespace
}  // namespace kx
