// The contract every vector class shares, run over all eight classes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/io/Stream.hpp"
#include "core/numeric/Vectors.hpp"

namespace kx {
namespace {

TObject gObjects[16];

// A distinct, non-zero sample value k (k >= 1) of each element type.
template <typename V>
typename V::ElementType sample(int k);
template <>
double sample<TVmDVector>(int k) {
    return k + 0.5;
}
template <>
float sample<TVmSVector>(int k) {
    return k + 0.25f;
}
template <>
VmDComplex sample<TVmDCVector>(int k) {
    return {static_cast<double>(k), -static_cast<double>(k)};
}
template <>
int32_t sample<TVmIVector>(int k) {
    return k * 7;
}
template <>
uint16_t sample<TVmWVector>(int k) {
    return static_cast<uint16_t>(k * 3);
}
template <>
uint8_t sample<TVmByteVector>(int k) {
    return static_cast<uint8_t>(k);
}
template <>
bool sample<TVmBVector>(int) {
    return true;
}
template <>
TObject* sample<TVmVector>(int k) {
    return &gObjects[k % 16];
}

template <typename T>
bool same(const T& a, const T& b) {
    return a == b;
}
bool same(const VmDComplex& a, const VmDComplex& b) {
    return a.IsEqual(b);
}

template <typename V>
class VectorContract : public ::testing::Test {
  protected:
    using E = typename V::ElementType;
    // A vector holding sample(1..n).
    static V filled(int n) {
        V v;
        for (int k = 1; k <= n; ++k)
            v.Add(sample<V>(k));
        return v;
    }
    static bool holds(const V& v, const std::vector<int>& ks) {
        if (v.Count() != static_cast<int32_t>(ks.size())) return false;
        for (std::size_t i = 0; i < ks.size(); ++i) {
            E want = ks[i] == 0 ? E{} : sample<V>(ks[i]);
            if (!same(v.Get(static_cast<int32_t>(i + 1)), want)) return false;
        }
        return true;
    }
};

using AllVectors = ::testing::Types<TVmDVector, TVmSVector, TVmDCVector, TVmIVector, TVmWVector,
                                    TVmByteVector, TVmBVector, TVmVector>;
TYPED_TEST_SUITE(VectorContract, AllVectors);

TYPED_TEST(VectorContract, ReadsOutsideTheRangeGiveZeroAndWritesThereAreIgnored) {
    using V = TypeParam;
    using E = typename V::ElementType;
    V v = this->filled(3);
    for (int32_t i : {0, -5, 4, 1000})
        EXPECT_TRUE(same(v.Get(i), E{})) << i;

    v.Put(6, sample<V>(9));
    v.Put(0, sample<V>(9));
    v.Insert(0, sample<V>(9));
    v.Insert(5, sample<V>(9));
    v.Delete(0);
    v.Delete(4);
    v.Exchange(1, 4);
    v.DeleteRange(2, 4);
    v.DeleteRange(3, 2);
    EXPECT_TRUE(this->holds(v, {1, 2, 3}));

    v.Insert(4, sample<V>(4));  // Count + 1 appends
    v.Insert(1, sample<V>(5));
    v.Exchange(1, 2);
    EXPECT_TRUE(this->holds(v, {1, 5, 2, 3, 4}));
}

TYPED_TEST(VectorContract, PutPastTheEndExtendsOnlyWithAutoSize) {
    using V = TypeParam;
    V v = this->filled(2);
    v.AutoSize = true;
    v.Put(5, sample<V>(9));
    EXPECT_TRUE(this->holds(v, {1, 2, 0, 0, 9}));
    v.Put(-1, sample<V>(9));
    EXPECT_EQ(v.Count(), 5);
}

TYPED_TEST(VectorContract, CapacityFollowsTheGrowthRule) {
    using V = TypeParam;
    V v;
    EXPECT_EQ(v.Capacity(), 0);
    std::vector<int32_t> seen;
    for (int k = 1; k <= 183; ++k) {
        v.Add(sample<V>(k));
        if (seen.empty() || seen.back() != v.Capacity()) seen.push_back(v.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147, 183}));
    EXPECT_EQ(TVmVectorBase::GrownCapacity(64), 80);

    v.SetCapacity(v.Count() - 1);  // below Count: nothing
    EXPECT_EQ(v.Capacity(), 183);
    v.SetCapacity(200);
    EXPECT_EQ(v.Capacity(), 200);
    v.Clear();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.Capacity(), 0);
    EXPECT_EQ(v.Vector(), nullptr);
}

TYPED_TEST(VectorContract, RemovalsLeaveTheVacatedSlotsAlone) {
    using V = TypeParam;
    V v = this->filled(10);
    v.DeleteRange(3, 5);
    EXPECT_TRUE(this->holds(v, {1, 2, 6, 7, 8, 9, 10}));

    v.Delete(v.Count());
    v.SetCountFast(v.Count() + 1);
    EXPECT_TRUE(this->holds(v, {1, 2, 6, 7, 8, 9, 10}));

    v.SetCount(2);  // shrink through Delete, slots kept
    EXPECT_EQ(v.Count(), 2);
    v.SetCountFast(4);
    EXPECT_TRUE(this->holds(v, {1, 2, 6, 7}));

    // Slots gained by growth are zero.
    v.SetCount(v.Capacity() + 3);
    EXPECT_TRUE(same(v.Get(v.Count()), typename V::ElementType{}));
    v.SetCount(-3);
    EXPECT_EQ(v.Count(), 0);
}

TYPED_TEST(VectorContract, PackFillCopyAndCompare) {
    using V = TypeParam;
    V v;
    v.Add({});
    v.Add(sample<V>(5));
    v.Add({});
    v.Add(sample<V>(7));
    v.Pack();
    EXPECT_TRUE(this->holds(v, {5, 7}));

    V filled = V::CreateAndFill(3, true);
    EXPECT_EQ(filled.Count(), 3);
    EXPECT_EQ(filled.Capacity(), 3);
    EXPECT_TRUE(filled.AutoSize);
    EXPECT_TRUE(this->holds(filled, {0, 0, 0}));

    V copy = V::CopyCreate(v);
    EXPECT_TRUE(copy.IsEqualTo(&v));
    EXPECT_EQ(copy.Capacity(), 2);
    v.CopyTo(&filled);
    EXPECT_TRUE(this->holds(filled, {5, 7}));
    filled.Put(2, sample<V>(6));
    EXPECT_EQ(filled.IsEqualTo(&v), same(sample<V>(6), sample<V>(7)));
    EXPECT_FALSE(v.IsEqualTo(nullptr));
    v.CopyTo(static_cast<V*>(nullptr));

    v.ClearAndFill(2);
    EXPECT_TRUE(this->holds(v, {0, 0}));
    EXPECT_EQ(v.Expand(), &v);
}

TYPED_TEST(VectorContract, StreamBlockRoundTripsAndRefusesShortStreams) {
    using V = TypeParam;
    using E = typename V::ElementType;
    V v = this->filled(5);
    TMemoryStream s;
    v.Store(s, true);
    ASSERT_EQ(s.Size(), static_cast<int64_t>(4 + 5 * sizeof(E)));
    int32_t count = 0;
    std::memcpy(&count, s.Memory(), 4);
    EXPECT_EQ(count, 5);

    s.SetPosition(0);
    V back = V::CreateAndLoad(false, s);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(back.Count(), 5);
    if constexpr (!std::is_same_v<V, TVmVector>) {
        EXPECT_TRUE(back.IsEqualTo(&v));
    }

    // Without a count the caller supplies the size.
    TMemoryStream bare;
    v.Store(bare, false);
    EXPECT_EQ(bare.Size(), static_cast<int64_t>(5 * sizeof(E)));
    bare.SetPosition(0);
    back.Load(bare, true, 3);
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(bare.Position(), static_cast<int64_t>(3 * sizeof(E)));

    // A count larger than the bytes left, a negative count, a cut block.
    for (int32_t bad : {6, -1, 0x7fffffff}) {
        TMemoryStream d(std::vector<uint8_t>(s.Bytes()));
        std::memcpy(d.Bytes().data(), &bad, 4);
        EXPECT_THROW(back.Load(d), EReadError) << bad;
    }
    TMemoryStream cut(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().end() - 1));
    EXPECT_THROW(back.Load(cut), EReadError);
    bare.SetPosition(0);
    EXPECT_THROW(back.Load(bare, true, 6), EReadError);
}

}  // namespace
}  // namespace kx
