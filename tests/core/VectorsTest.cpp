// What the individual vector classes add to the shared contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/numeric/Vectors.hpp"

namespace kx {
namespace {

template <typename V>
V make(std::initializer_list<typename V::ElementType> values) {
    V v;
    for (auto x : values)
        v.Add(x);
    return v;
}

template <typename V>
std::vector<typename V::ElementType> items(const V& v) {
    return std::vector<typename V::ElementType>(v.Vector(), v.Vector() + v.Count());
}

using D = std::vector<double>;
using I = std::vector<int32_t>;

// ---------------------------------------------------------------------------
// Sorted mode of TVmDVector

TEST(SortedDVector, DuplicateRulesPlaceAndFilter) {
    struct Case {
        TSortDirection dir;
        TDuplicates dup;
        std::vector<double> adds;
        std::vector<double> result;
        int32_t lastPosition;
    };
    const Case cases[] = {
        {sdLowToHigh, dupIgnore, {3, 1, 2, 3}, {1, 2, 3}, 3},
        {sdHighToLow, dupIgnore, {1, 3, 2, 3}, {3, 2, 1}, 1},
        {sdLowToHigh, dupAccept, {3, 1, 2, 3}, {1, 2, 3, 3}, 3},
        {sdHighToLow, dupAccept, {1, 3, 2, 2}, {3, 2, 2, 1}, 3},
    };
    for (const Case& c : cases) {
        TVmDVector v;
        v.SetKeepSorted(true);
        v.SetSortDirection(c.dir);
        v.SetDuplicates(c.dup);
        int32_t last = 0;
        for (double x : c.adds)
            last = v.Add(x);
        EXPECT_EQ(items(v), c.result);
        EXPECT_EQ(last, c.lastPosition);
    }

    TVmDVector e;
    e.SetKeepSorted(true);
    e.SetDuplicates(dupError);
    e.Add(2);
    try {
        e.Add(2);
        FAIL() << "duplicate accepted";
    } catch (const EVectorError& err) {
        EXPECT_STREQ(err.what(), "Vector does not allow duplicates");
    }
    EXPECT_EQ(items(e), D({2}));
}

TEST(SortedDVector, RefusesPutInsertAndReorderingSort) {
    TVmDVector v = make<TVmDVector>({3, 1, 2});
    v.SetKeepSorted(true);
    EXPECT_EQ(items(v), D({1, 2, 3}));
    try {
        v.Put(1, 0);
        FAIL() << "Put accepted";
    } catch (const EVectorError& err) {
        EXPECT_STREQ(err.what(), "Operation not allowed on sorted vector.");
    }
    EXPECT_THROW(v.Insert(1, 0), EVectorError);
    EXPECT_THROW(v.Sort(false), EVectorError);
    EXPECT_NO_THROW(v.Sort(true));
    EXPECT_EQ(items(v), D({1, 2, 3}));

    v.SetSortDirection(sdHighToLow);  // re-sorts while sorted
    EXPECT_EQ(items(v), D({3, 2, 1}));
    v.Delete(1);  // allowed, order not restored
    EXPECT_EQ(items(v), D({2, 1}));

    // Loading and filling go through the sorted Add.
    TMemoryStream s;
    make<TVmDVector>({2, 1, 2}).Store(s, true);
    s.SetPosition(0);
    TVmDVector loaded;
    loaded.SetKeepSorted(true);
    loaded.Load(s);
    EXPECT_EQ(items(loaded), D({1, 2}));
    loaded.ClearAndFill(5);
    EXPECT_EQ(items(loaded), D({0}));

    TVmDVector dest;
    dest.SetKeepSorted(true);
    make<TVmDVector>({5, 4, 5}).CopyTo(&dest);
    EXPECT_EQ(items(dest), D({4, 5}));
}

// ---------------------------------------------------------------------------
// Sorts and orders

TEST(VectorSort, HeapSortAndIndexOrders) {
    TVmDVector d = make<TVmDVector>({3, 1, 2});
    d.Sort(true);
    EXPECT_EQ(items(d), D({1, 2, 3}));
    d.Sort(false);
    EXPECT_EQ(items(d), D({3, 2, 1}));
    EXPECT_TRUE(d.Sorted(false));
    EXPECT_FALSE(d.Sorted(true));
    EXPECT_TRUE(make<TVmDVector>({1, 1, 2}).Sorted(true));

    TVmDVector values = make<TVmDVector>({30, 10, 20});
    TVmIVector index;
    values.GetOrder(true, &index);
    EXPECT_EQ(items(index), I({2, 3, 1}));
    EXPECT_EQ(items(values), D({30, 10, 20}));
    values.GetOrder(false, &index);
    EXPECT_EQ(items(index), I({1, 3, 2}));
    values.ApplyOrder(&index);
    EXPECT_EQ(items(values), D({30, 20, 10}));

    // An index with entries outside 1..n restarts as 1..n.
    TVmIVector wild = make<TVmIVector>({5, 1, 9});
    HeapSortOrderByValues(3, true, &wild, &values);
    EXPECT_EQ(items(wild), I({3, 2, 1}));

    // The integer classes sort with their own keys.
    TVmIVector iv = make<TVmIVector>({5, -2, 9, 0});
    iv.Sort(true);
    EXPECT_EQ(items(iv), I({-2, 0, 5, 9}));
    TVmWVector wv = make<TVmWVector>({500, 2, 40000});
    wv.Sort(false);
    EXPECT_EQ(items(wv), (std::vector<uint16_t>{40000, 500, 2}));
    TVmIVector wo;
    make<TVmWVector>({7, 3, 5}).GetOrder(true, &wo);
    EXPECT_EQ(items(wo), I({2, 3, 1}));
    TVmByteVector bo;
    make<TVmByteVector>({9, 200, 1}).GetOrder(false, &bo);
    EXPECT_EQ(items(bo), (std::vector<uint8_t>{2, 1, 3}));
    TVmIVector so;
    make<TVmSVector>({2.5f, -1.f, 0.f}).GetOrder(true, &so);
    EXPECT_EQ(items(so), I({2, 3, 1}));

    // Complex vectors sort by magnitude.
    TVmDCVector c = make<TVmDCVector>({{0, 3}, {1, 0}, {-2, 0}});
    c.Sort(true);
    EXPECT_EQ(c.Get(1).re, 1);
    EXPECT_EQ(c.Get(2).re, -2);
    EXPECT_EQ(c.Get(3).im, 3);
}

TEST(VectorSort, LargeRandomSortsMatchTheStandardOrder) {
    TVmIVector v;
    uint32_t seed = 12345;
    std::vector<int32_t> ref;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1103515245u + 12345u;
        int32_t x = static_cast<int32_t>(seed >> 8) % 500 - 250;
        v.Add(x);
        ref.push_back(x);
    }
    TVmDVector d;
    for (int32_t x : ref)
        d.Add(x);
    TVmIVector order;
    d.GetOrder(true, &order);
    v.Sort(true);
    std::sort(ref.begin(), ref.end());
    EXPECT_EQ(items(v), ref);
    for (int32_t i = 1; i <= 1000; ++i)
        EXPECT_EQ(d.Get(order.Get(i)), ref[i - 1]);
}

// ---------------------------------------------------------------------------
// Real vectors

TEST(RealVector, SearchesAndInterpolation) {
    TVmDVector v = make<TVmDVector>({1, 2, 3});
    EXPECT_EQ(v.FindFirst(2.5, true, true), 3);
    EXPECT_EQ(v.FindFirst(2.5, true, false), -1);
    EXPECT_EQ(v.FindFirst(2.5, false, true), 3);
    EXPECT_EQ(v.FindFirst(9, true, true), 4);
    EXPECT_EQ(v.FindFirst(2, true, false), 2);

    struct Case {
        double value;
        float result;
        bool tooSmall, tooLarge;
    };
    for (Case c : {Case{2.5, 2.5f, false, false}, Case{0.5, -1, true, false},
                   Case{3.5, -1, false, true}, Case{2, 2, false, false}}) {
        bool small = true, large = true;
        EXPECT_EQ(v.FindOrderedInterpolate(c.value, small, large), c.result) << c.value;
        EXPECT_EQ(small, c.tooSmall);
        EXPECT_EQ(large, c.tooLarge);
    }

    TVmDVector w = make<TVmDVector>({10, 20});
    EXPECT_DOUBLE_EQ(w.ValueInterpolate(1.25f), 12.5);
    EXPECT_EQ(w.ValueInterpolate(2), 20);
    EXPECT_EQ(w.ValueInterpolate(2.5f), 0);
    EXPECT_EQ(w.ValueInterpolate(std::nanf("")), 0);

    TVmSVector s = make<TVmSVector>({1, 2, 3});
    bool small, large;
    EXPECT_EQ(s.FindOrderedInterpolate(1.5f, small, large), 1.5f);
    EXPECT_EQ(s.FindFirst(5, false, true), -1);
}

TEST(RealVector, StatisticsAndExtremes) {
    TVmDVector v = make<TVmDVector>({1, 3});
    EXPECT_EQ(v.StandardDeviation(), 1);
    EXPECT_EQ(v.Average(), 2);

    int32_t p = 0;
    TVmDVector m = make<TVmDVector>({2, -5, 3});
    EXPECT_EQ(m.GetMaxValue(p, true), -5);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(m.GetMaxValue(p, false), 3);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(m.GetMinValue(p), -5);
    EXPECT_EQ(m.GetMaxPosStartAt(4), 0);
    EXPECT_EQ(m.GetMaxPosStartAt(2), 3);

    double avg, sd, lo, hi;
    int32_t loPos, hiPos;
    make<TVmDVector>({4, 1, 9, 1, 9}).VectorStats(avg, sd, lo, hi, loPos, hiPos);
    EXPECT_EQ(avg, 4.8);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 9);
    EXPECT_EQ(loPos, 2);
    EXPECT_EQ(hiPos, 3);
    TVmDVector().VectorStats(avg, sd, lo, hi, loPos, hiPos);
    EXPECT_EQ(avg + sd + lo + hi + loPos + hiPos, 0);

    TVmDVector nz = make<TVmDVector>({0.1, 0.05, -0.2, 0});
    EXPECT_EQ(nz.NumberZero(0), 1);
    EXPECT_EQ(nz.NumberZero(0.1), 2);
    EXPECT_EQ(nz.GetNumberEqualZero(0.1), 3);
    EXPECT_EQ(nz.RoundSmallToZero(0.1), 2);
    EXPECT_EQ(items(nz), D({0.1, 0, -0.2, 0}));

    double nan = std::numeric_limits<double>::quiet_NaN();
    TVmDVector withNan = make<TVmDVector>({1, nan, 5});
    EXPECT_EQ(withNan.GetNanPos(), 2);
    EXPECT_EQ(withNan.IndexOf(nan), 0);
    EXPECT_EQ(withNan.FindFirst(3, false, true), 2);
    EXPECT_EQ(withNan.GetMaxPos(), 3);
    EXPECT_TRUE(make<TVmDVector>({0, nan}).NonZero());
    EXPECT_FALSE(withNan.IsEqualTo(&withNan));
}

TEST(RealVector, ArithmeticAndNormalisation) {
    TVmDVector v = make<TVmDVector>({2, -4, 4});
    v.NormalizeInfinityNorm();
    EXPECT_EQ(items(v), D({-0.5, 1, -1}));
    TVmDVector z = make<TVmDVector>({0, 0});
    z.NormalizeInfinityNorm();
    z.Normalize();
    EXPECT_EQ(items(z), D({0, 0}));

    TVmDVector n = make<TVmDVector>({3, 4});
    EXPECT_EQ(n.Norm2(), 5);
    EXPECT_EQ(n.NormInfinity(), 4);
    n.Normalize();
    EXPECT_DOUBLE_EQ(n.Get(1), 0.6);

    TVmDVector inv = make<TVmDVector>({2, 0, -4});
    EXPECT_FALSE(inv.Invert());
    EXPECT_EQ(items(inv), D({0.5, 0, -0.25}));

    TVmDVector a = make<TVmDVector>({1, 2, 3});
    TVmDVector b = make<TVmDVector>({4, 5, 6});
    EXPECT_EQ(a.DotProduct(&b), 32);
    EXPECT_EQ(a.DotProduct(nullptr), 0);
    a.VectorAddScaled(&b, 2);
    EXPECT_EQ(items(a), D({9, 12, 15}));
    a.VectorSubtract(&b);
    a.VectorAdd(&b);
    a.VectorAdd(&z);  // count differs: nothing
    EXPECT_EQ(items(a), D({9, 12, 15}));
    a.Increment(1);
    a.ScalarMultiply(0.5);
    a.Negate();
    EXPECT_EQ(items(a), D({-5, -6.5, -8}));

    EXPECT_DOUBLE_EQ(b.Correlation(&a), -1.0);
    EXPECT_EQ(b.Correlation(make<TVmDVector>({1, 1, 1}).Expand()), 0);

    TVmDVector src = make<TVmDVector>({5, 1, 4, 2, 3});
    TVmDVector r5 = TVmDVector::CreateAndFill(5);
    TVmDVector r2 = TVmDVector::CreateAndFill(2);
    EXPECT_TRUE(src.EqualSpacingLowToHigh(&r5));
    EXPECT_TRUE(src.EqualSpacingLowToHigh(&r2));
    EXPECT_EQ(items(r5), D({1, 2, 3, 4, 5}));
    EXPECT_EQ(items(r2), D({2, 5}));
    EXPECT_FALSE(src.EqualSpacingLowToHigh(nullptr));

    std::vector<double> arr(2);
    src.PushFromVectorToArray(arr, 4);
    EXPECT_EQ(arr, D({2, 3}));
    src.PullFromArrayToVector(D({7, 8, 9}), 4);
    EXPECT_EQ(items(src), D({5, 1, 4, 7, 8}));
    src.PullFromArrayToVector(D({7}), 0);
    EXPECT_EQ(src.Count(), 5);

    TVmDVector same = TVmDVector::CreateAndFill(5);
    src.CopyToSameSize(&same);
    EXPECT_EQ(items(same), items(src));
    TVmSVector single;
    src.CopyTo(&single);
    EXPECT_EQ(single.Get(5), 8.0f);
    single.Put(1, 0.1f);
    TVmDVector back;
    single.CopyTo(&back);
    EXPECT_EQ(back.Get(1), static_cast<double>(0.1f));
}

// ---------------------------------------------------------------------------
// Integer, word, flag and complex vectors

TEST(IntegerVector, SortedSearchesAndWrappingArithmetic) {
    TVmIVector v = make<TVmIVector>({1, 2, 3});
    for (int32_t x : {1, 2, 3})
        EXPECT_EQ(v.IndexOfSorted(x), x);
    EXPECT_EQ(v.IndexOfSorted(4), 0);
    EXPECT_EQ(make<TVmIVector>({5}).IndexOfSorted(5), 1);
    EXPECT_EQ(TVmIVector().IndexOfSorted(5), 0);

    TVmIVector odd = make<TVmIVector>({1, 3, 5});
    EXPECT_EQ(odd.InsertSortedIndex(4), 3);
    EXPECT_EQ(odd.InsertSortedIndex(0), 1);
    EXPECT_EQ(odd.InsertSortedIndex(9), 4);
    EXPECT_EQ(odd.InsertSortedIndex(3), 2);
    EXPECT_EQ(odd.InsertSortedIndex(2), 2);

    TVmIVector r = make<TVmIVector>({5, 7, 7});
    EXPECT_EQ(r.FindFirst(7, false), 2);
    EXPECT_EQ(r.FindFirst(6, true), -1);
    EXPECT_EQ(r.FindFirst(5, true), 1);
    r.Remove(7, false);
    EXPECT_EQ(items(r), I({5, 7}));

    int32_t p = 0;
    EXPECT_EQ(make<TVmIVector>({3, -9}).GetMaxValue(p, true), -9.0f);
    EXPECT_EQ(p, 2);
    TVmIVector big = make<TVmIVector>({std::numeric_limits<int32_t>::max(), 1});
    EXPECT_EQ(big.Sum(), std::numeric_limits<int32_t>::min());
    big.ScalarMultiply(2);
    EXPECT_EQ(big.Get(1), -2);
    EXPECT_FALSE(make<TVmIVector>({1, 0}).IsAllNonZero());
    EXPECT_TRUE(TVmIVector().IsAllNonZero());
    EXPECT_EQ(make<TVmIVector>({0, 4, 0}).NumberZero(), 2);

    TVmWVector w = make<TVmWVector>({10, 20, 30});
    EXPECT_EQ(w.FindFirst(25, true, true), 3);
    EXPECT_EQ(w.FindFirst(25, true, false), -1);
    EXPECT_EQ(w.Sum(), 60.0);
}

TEST(FlagVector, FillsAndPacks) {
    TVmBVector b;
    b.AddMultiple(3, true);
    EXPECT_EQ(items(b), (std::vector<bool>{true, true, true}));
    b.Put(2, false);
    b.Pack();
    EXPECT_EQ(items(b), (std::vector<bool>{true, true}));
    b.SetAll(false);
    EXPECT_EQ(items(b), (std::vector<bool>{false, false}));
}

TEST(ComplexVector, MagnitudeRulesAndBlockCopy) {
    TVmDCVector small = make<TVmDCVector>({{0.05, 0.05}, {0.2, 0}});
    EXPECT_EQ(small.RoundSmallToZero(0.01), 1);
    EXPECT_TRUE(small.Get(1).IsZero());
    EXPECT_EQ(small.Get(2).re, 0.2);

    TVmDCVector m = make<TVmDCVector>({{1, -3}, {2, 2}});
    int32_t pos = 0;
    bool hasNan = true;
    EXPECT_EQ(m.GetMaxPart(pos, hasNan, nullptr), 3);
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(hasNan);
    TVmDVector weights = make<TVmDVector>({1, 2});
    EXPECT_EQ(m.GetMaxPart(pos, hasNan, &weights), 4);
    EXPECT_EQ(pos, 2);
    TVmDCVector n = make<TVmDCVector>({{1, 1}, {std::nan(""), 0}, {5, 0}});
    EXPECT_EQ(n.GetMaxPart(pos, hasNan, nullptr), 1);
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(hasNan);

    TVmDCVector o = make<TVmDCVector>({{1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(o.FindFirst({2, 0}, true, true), 3);
    EXPECT_EQ(o.FindFirst({2, 0}, true, false), 2);
    EXPECT_EQ(o.FindFirst({0, 2}, false, false), -1);
    EXPECT_EQ(o.FindFirst({0, 2}, false, true), 2);
    EXPECT_EQ(o.IndexOf({3, 0}), 3);
    EXPECT_EQ(o.GetMaxPos(), 3);
    EXPECT_EQ(o.Sum().re, 6);

    // Equal counts copy the store as one block, without clearing.
    TVmDCVector dest = TVmDCVector::CreateAndFill(3);
    dest.SetCapacity(10);
    o.CopyTo(&dest);
    EXPECT_TRUE(dest.IsEqualTo(&o));
    EXPECT_EQ(dest.Capacity(), 10);
    dest.VectorAddSelf(&o);
    EXPECT_EQ(dest.Get(3).re, 6);
}

// ---------------------------------------------------------------------------
// Object vector

struct Keyed : TObject {
    explicit Keyed(int k, int* freed = nullptr) : key(k), freedCount(freed) {}
    ~Keyed() override {
        if (freedCount) ++*freedCount;
    }
    int key;
    int* freedCount;
};

int32_t byKey(TObject* a, TObject* b) {
    return static_cast<Keyed*>(a)->key - static_cast<Keyed*>(b)->key;
}

std::vector<int> keys(const TVmVector& v) {
    std::vector<int> k;
    for (int32_t i = 1; i <= v.Count(); ++i)
        k.push_back(static_cast<Keyed*>(v.Get(i))->key);
    return k;
}

TEST(ObjectVector, DuplicatesSearchesAndPacking) {
    Keyed a(1), b(2);
    TVmVector v;
    EXPECT_EQ(v.Add(&a, false), 1);
    EXPECT_EQ(v.Add(&a, false), 1);
    EXPECT_EQ(v.Count(), 1);
    v.Add(&a);
    EXPECT_EQ(v.Count(), 2);
    EXPECT_EQ(v.IndexOf(&b), 0);
    EXPECT_EQ(v.FindFirst(&b), -1);
    EXPECT_EQ(v.Remove(&b), 0);
    EXPECT_EQ(v.Remove(&a), 1);
    EXPECT_EQ(v.Count(), 1);

    TVmVector p;
    p.Add(&a);
    p.Add(nullptr);
    p.Add(&b);
    p.Add(nullptr);
    TVmVector q = TVmVector::CopyCreate(p);
    p.Pack();
    q.QuickPack();
    EXPECT_EQ(keys(p), (std::vector<int>{1, 2}));
    EXPECT_TRUE(q.IsEqualTo(&p));
}

TEST(ObjectVector, FreesOnlyOnRequest) {
    int freed = 0;
    {
        TVmVector v;
        v.Add(new Keyed(1, &freed));
        v.Add(nullptr);
        v.Add(new Keyed(2, &freed));
        v.FreeAllObjects();
        EXPECT_EQ(freed, 2);
        EXPECT_EQ(v.Count(), 3);
        for (int32_t i = 1; i <= 3; ++i)
            EXPECT_EQ(v.Get(i), nullptr);
        v.FreeAllObjects();
        EXPECT_EQ(freed, 2);

        v.ClearAndFill(1);
        v.Put(1, new Keyed(3, &freed));
        v.ClearAndFill(2, true);
        EXPECT_EQ(freed, 3);
        EXPECT_EQ(v.Count(), 2);
    }
    Keyed kept(4, &freed);
    {
        TVmVector v;
        v.Add(&kept);
        v.Clear();
    }
    EXPECT_EQ(freed, 3);
}

TEST(ObjectVector, SortsAndSortedInsertion) {
    Keyed k0(0), k1(1), k2(2), k3(3), k3b(3), k5(5);
    TVmVector v;
    for (Keyed* k : {&k3, &k1, &k2})
        v.Add(k);
    EXPECT_FALSE(v.IsSortedCheck(byKey));
    v.Sort(byKey);
    EXPECT_EQ(keys(v), (std::vector<int>{1, 2, 3}));
    v.Delete(2);

    bool inserted = false;
    EXPECT_EQ(v.InsertSorted(byKey, &k2, inserted), 2);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(v.InsertSorted(byKey, &k3b, inserted), 3);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(v.Get(3), &k3);
    EXPECT_EQ(v.InsertSorted(byKey, nullptr, inserted), -1);
    v.Delete(2);

    int32_t at = 0;
    EXPECT_EQ(v.GetIndexWithInsertPosSorted(byKey, &k0, at), -1);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(v.GetIndexWithInsertPosSorted(byKey, &k5, at), -1);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(v.GetIndexWithInsertPosSorted(byKey, &k2, at), -1);
    EXPECT_EQ(at, 2);

    v.Add(&k1);
    EXPECT_FALSE(v.IsSortedCheck(byKey));
    v.Delete(3);
    v.Insert(1, &k1);
    EXPECT_TRUE(v.IsSortedCheck(byKey));

    // A larger shuffled list ends in key order.
    std::vector<Keyed> many;
    for (int i = 0; i < 200; ++i)
        many.emplace_back((i * 73) % 200);
    TVmVector big;
    for (Keyed& k : many)
        big.Add(&k);
    big.Sort(byKey);
    EXPECT_TRUE(big.IsSortedCheck(byKey));
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// ---------------------------------------------------------------------------
// Stream blocks beyond the shared round trip

std::vector<uint8_t> bytesOf(std::initializer_list<double> values) {
    std::vector<uint8_t> out;
    for (double v : values) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        out.insert(out.end(), b, b + 8);
    }
    return out;
}

std::vector<float> singlesOf(const TMemoryStream& s) {
    std::vector<float> out(s.Bytes().size() / 4);
    std::memcpy(out.data(), s.Memory(), out.size() * 4);
    return out;
}

TEST(VectorBlocks, LayoutWithAndWithoutCount) {
    TMemoryStream s;
    make<TVmDVector>({1.5, -2.0}).Store(s, true);
    std::vector<uint8_t> expected = {2, 0, 0, 0};
    for (uint8_t b : bytesOf({1.5, -2.0}))
        expected.push_back(b);
    EXPECT_EQ(s.Bytes(), expected);

    TMemoryStream none;
    TVmDVector().Store(none, false);
    EXPECT_EQ(none.Size(), 0);
    TVmDVector::StoreEmpty(none);
    EXPECT_EQ(none.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));

    // Skipping blocks leaves the stream behind them; a lying count fails.
    s.SetPosition(0);
    TVmDVector::LoadEmpty(s);
    EXPECT_EQ(s.Remaining(), 0);
    TMemoryStream ints;
    make<TVmIVector>({1, 2, 3}).Store(ints, true);
    StreamWriteByte(9, ints);
    ints.SetPosition(0);
    TVmIVector::LoadEmpty(ints);
    EXPECT_EQ(ints.Remaining(), 1);
    ints.SetPosition(0);
    EXPECT_THROW(TVmDVector::LoadEmpty(ints), EReadError);

    // Flags store as 0/1 and read any non-zero byte as true.
    TMemoryStream flags(std::vector<uint8_t>{3, 0, 0, 0, 0, 1, 7});
    TVmBVector b;
    b.Load(flags);
    EXPECT_EQ(items(b), (std::vector<bool>{false, true, true}));
    TMemoryStream out;
    b.Store(out, false);
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0, 1, 1}));
}

TEST(VectorBlocks, KeyedBlocks) {
    TVmIVector keys = make<TVmIVector>({3, 0, 1, 7});
    TMemoryStream s;
    make<TVmSVector>({10, 20, 30}).StoreWithKey(s, keys);
    EXPECT_EQ(singlesOf(s), (std::vector<float>{30, 0, 10, 0}));

    TMemoryStream in;
    StreamWriteSingle(5, in);
    StreamWriteSingle(6, in);
    in.SetPosition(0);
    TVmSVector loaded = make<TVmSVector>({1, 1, 1, 1, 1, 1});
    loaded.LoadWithKey(in, 4, make<TVmIVector>({2, 9}));
    EXPECT_EQ(items(loaded), (std::vector<float>{0, 5, 0, 0}));

    TMemoryStream w;
    make<TVmWVector>({7, 8}).StoreWithKey(w, make<TVmIVector>({2, 2, -1}));
    EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{8, 0, 8, 0, 0, 0}));
    w.SetPosition(0);
    TVmWVector wl;
    wl.LoadWithKey(w, 3, make<TVmIVector>({3, 1, 2}));
    EXPECT_EQ(items(wl), (std::vector<uint16_t>{8, 0, 8}));

    // A key list longer than the stream fails before anything changes.
    TMemoryStream shortStream(std::vector<uint8_t>{1, 0});
    EXPECT_THROW(wl.LoadWithKey(shortStream, 3, make<TVmIVector>({1, 2})), EReadError);
    EXPECT_EQ(items(wl), (std::vector<uint16_t>{8, 0, 8}));
}

// A stream that refuses every write, or runs out of memory while writing.
class RefusingStream : public TMemoryStream {
  public:
    explicit RefusingStream(bool outOfMemory) : outOfMemory_(outOfMemory) {}
    std::size_t Write(const void*, std::size_t) override {
        if (outOfMemory_) throw std::bad_alloc();
        return 0;
    }

  private:
    bool outOfMemory_;
};

TEST(VectorBlocks, StoreWithMemoryCheckReportsInsteadOfRaising) {
    TVmSVector v = make<TVmSVector>({1, 2});
    TMemoryStream ok;
    EXPECT_EQ(v.StoreWithMemoryCheck(ok, true), 0);
    EXPECT_EQ(ok.Size(), 12);
    RefusingStream oom(true), refused(false);
    EXPECT_EQ(v.StoreWithMemoryCheck(oom, true), 1);
    EXPECT_EQ(v.StoreWithMemoryCheck(refused, true), 2);
}

}  // namespace
}  // namespace kx
