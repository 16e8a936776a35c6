// Grids, queue, linked paths and index sorts built around the vectors.
#include <gtest/gtest.h>

#include <vector>

#include "core/numeric/IndexHeapSort.hpp"
#include "core/numeric/SparseVectorPath.hpp"
#include "core/numeric/VectorMatrix.hpp"

namespace kx {
namespace {

struct Counted : TObject {
    explicit Counted(int* freed) : freedCount(freed) {}
    ~Counted() override { ++*freedCount; }
    int* freedCount;
};

TEST(VectorMatrix, ObjectGridIgnoresOutsideCellsAndFreesOnlyWhenOwning) {
    int freed = 0;
    {
        TVmFullMatrixOfObjects grid(2, 3, true);
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.ColCount(), 3);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(grid.getObject(r, c), nullptr);
        auto* a = new Counted(&freed);
        grid.setObject(2, 4, a);
        grid.setObject(3, 1, a);
        EXPECT_EQ(grid.getObject(1, 4), nullptr);
        EXPECT_EQ(grid.getObject(0, 1), nullptr);
        grid.setObject(2, 3, a);
        grid.setObject(1, 1, a);  // the same object twice is freed once
        grid.setObject(1, 2, new Counted(&freed));
        EXPECT_EQ(grid.getObject(2, 3), a);
    }
    EXPECT_EQ(freed, 2);
    Counted kept(&freed);
    {
        TVmFullMatrixOfObjects grid(1, 1, false);
        grid.setObject(1, 1, &kept);
    }
    EXPECT_EQ(freed, 2);
}

TEST(VectorMatrix, VectorGridCreatesListsOnDemand) {
    int freed = 0;
    {
        TVmFullMatrixOfVectors grid(2, 2, true);
        auto* a = new Counted(&freed);
        grid.AddObject(1, 1, a);
        grid.AddObject(1, 1, a);
        grid.AddObject(2, 2, a);
        grid.AddObject(2, 3, a);  // outside: ignored
        ASSERT_NE(grid.ElementVector(1, 1), nullptr);
        EXPECT_EQ(grid.ElementVector(1, 1)->Count(), 2);
        EXPECT_EQ(grid.ElementVector(1, 2), nullptr);
        EXPECT_EQ(grid.ElementVector(2, 3), nullptr);
    }
    EXPECT_EQ(freed, 1);
    Counted kept(&freed);
    {
        TVmFullMatrixOfVectors grid(1, 1, false);
        grid.AddObject(1, 1, &kept);
    }
    EXPECT_EQ(freed, 1);
}

TEST(FastQueue, FirstInFirstOut) {
    TObject a, b, c;
    TFastQueue q;
    EXPECT_EQ(q.Pop(), nullptr);
    q.Push(&a);
    q.Push(&b);
    q.Push(&c);
    EXPECT_EQ(q.Peek(), &a);
    EXPECT_EQ(q.Count(), 3);
    EXPECT_EQ(q.Pop(), &a);
    EXPECT_EQ(q.Pop(), &b);
    q.Push(&a);
    EXPECT_EQ(q.Pop(), &c);
    EXPECT_EQ(q.Pop(), &a);
    q.Push(&a);
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    EXPECT_EQ(q.Peek(), nullptr);
}

TEST(SparseVectorPath, WalksBothWays) {
    TSparseVectorPath path(9);
    EXPECT_EQ(path.HeadCol, 9);
    EXPECT_EQ(path.PathHd, nullptr);
    path.Add(4);
    path.Add(7);
    path.AddAtBeginning(2);
    std::vector<int32_t> forward, backward;
    for (PathPtr p = path.PathHd; p; p = p->next)
        forward.push_back(p->num);
    for (PathPtr p = path.PathEnd; p; p = p->prev)
        backward.push_back(p->num);
    EXPECT_EQ(forward, (std::vector<int32_t>{2, 4, 7}));
    EXPECT_EQ(backward, (std::vector<int32_t>{7, 4, 2}));

    TSparseVectorPath front(1);
    front.AddAtBeginning(5);
    EXPECT_EQ(front.PathHd, front.PathEnd);

    TSparseVectorElement e(3, 0.1f, -2.0f);
    EXPECT_EQ(e.Index, 3);
    EXPECT_EQ(e.tempint, 0);
    EXPECT_EQ(e.Value.re, static_cast<double>(0.1f));
    EXPECT_EQ(e.Value.im, -2.0);
}

TEST(MathUnitIntegerList, KeepsDistinctValuesAscending) {
    TMathUnitIntegerList list;
    EXPECT_FALSE(list.Find(5));
    for (int32_t v : {5, 3, 9, 3})
        list.Add(v);
    std::vector<int32_t> chain;
    for (auto* e = list.Head; e; e = e->Next)
        chain.push_back(e->TheInt);
    EXPECT_EQ(chain, (std::vector<int32_t>{3, 5, 9}));
    EXPECT_EQ(list.Count, 3);
    EXPECT_TRUE(list.Find(5));
    EXPECT_FALSE(list.Find(4));
    EXPECT_FALSE(list.Find(10));
    list.Clear();
    EXPECT_EQ(list.Head, nullptr);
    EXPECT_EQ(list.Count, 0);
}

std::vector<int32_t> entries(const TVmIVector& v) {
    return std::vector<int32_t>(v.Vector(), v.Vector() + v.Count());
}

TVmIVector indexOf(std::initializer_list<int32_t> e) {
    TVmIVector v;
    for (int32_t x : e)
        v.Add(x);
    return v;
}

TEST(IndexHeapSort, SortsTheIndexNotTheKeys) {
    TVmDVector values;
    for (double x : {3.0, 1.0, 2.0})
        values.Add(x);
    TVmIVector up = indexOf({1, 2, 3});
    HeapSortIndexByValues(3, true, up, values);
    EXPECT_EQ(entries(up), (std::vector<int32_t>{2, 3, 1}));
    TVmIVector down = indexOf({1, 2, 3});
    HeapSortIndexByValues(3, false, down, values);
    EXPECT_EQ(entries(down), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(values.Get(1), 3.0);

    // Only entries 1..n move; n beyond the index is limited.
    TVmIVector part = indexOf({1, 2, 3});
    HeapSortIndexByValues(2, true, part, values);
    EXPECT_EQ(entries(part), (std::vector<int32_t>{2, 1, 3}));
    TVmIVector all = indexOf({1, 2, 3});
    HeapSortIndexByValues(10, true, all, values);
    EXPECT_EQ(entries(all), (std::vector<int32_t>{2, 3, 1}));

    // An ordered index with equal keys is left as it is.
    TVmIVector ints;
    for (int32_t x : {7, 7, 1})
        ints.Add(x);
    TVmIVector tie = indexOf({3, 2, 1});
    HeapSortIndexByIntegers(3, true, tie, ints);
    EXPECT_EQ(entries(tie), (std::vector<int32_t>{3, 2, 1}));
    TVmIVector desc = indexOf({1, 2, 3});
    HeapSortIndexByIntegers(3, false, desc, ints);
    EXPECT_EQ(ints.Get(desc.Get(3)), 1);
}

TEST(IndexHeapSort, TextsInLinguisticOrder) {
    std::vector<std::string> texts = {"b", "A", "a"};
    TVmIVector idx = indexOf({0, 1, 2});
    HeapSortIndexByTexts(3, false, idx, texts, false);
    EXPECT_EQ(idx.Get(3), 0);
    TVmIVector cs = indexOf({0, 1, 2});
    HeapSortIndexByTexts(3, false, cs, texts, true);
    EXPECT_EQ(entries(cs), (std::vector<int32_t>{2, 1, 0}));
    TVmIVector rev = indexOf({0, 1, 2});
    HeapSortIndexByTexts(3, true, rev, texts, true);
    EXPECT_EQ(entries(rev), (std::vector<int32_t>{0, 1, 2}));

    EXPECT_LT(CompareTextsLinguistic("abc", "ABD", false), 0);
    EXPECT_EQ(CompareTextsLinguistic("\u00C9t\u00E9", "\u00E9T\u00C9", false), 0);
    EXPECT_GT(CompareTextsLinguistic("ab", "a", true), 0);
    EXPECT_LT(CompareTextsLinguistic("ab", "Ab", true), 0);
}

}  // namespace
}  // namespace kx
