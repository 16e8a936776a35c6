#pragma once
// The typed, growable, 1-based vectors on which almost every collection of
// the system rests.
//
// Contract shared by every class: positions run 1..Count(); a read outside
// gives the element type's zero; writes, inserts, removals and exchanges
// outside are ignored, except that Put past the end first appends zeros when
// AutoSize is set. Each class owns one contiguous store (Vector(): element i
// at slot i-1) that hot loops may use directly after sizing the vector; the
// address is valid until the next capacity change. Only the sorted mode of
// TVmDVector raises errors (EVectorError).
//
// Capacity grows by 4 up to 8, by 16 up to 64, then by a quarter: from an
// empty vector 4, 8, 12, 28, 44, 60, 76, 95, 118, 147, 183, ...
// Slots beyond Count are not cleared by removals; slots gained by growth are
// zero.
//
// The vectors take no locks; each instance is used by one thread at a time.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "core/numeric/Complex.hpp"
#include "platform/Exception.hpp"
#include "core/base/RootObject.hpp"

namespace kx {

class TStream;

// Raised by the sorted mode of TVmDVector.
class EVectorError : public Exception {
  public:
    using Exception::Exception;
};

enum TSortDirection : uint8_t { sdLowToHigh, sdHighToLow };
enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

// Negative when item1 sorts before item2, 0 when equal, positive when after.
using TVmVectorSortCompare = int32_t (*)(TObject* item1, TObject* item2);

inline constexpr const char* kSortedVectorError = "Operation not allowed on sorted vector.";
inline constexpr const char* kVectorDuplicatesError = "Vector does not allow duplicates";

class TVmVectorBase : public TObject {
  public:
    // When true, Put at a position beyond Count first appends zeros up to it.
    bool AutoSize = false;

    ~TVmVectorBase() override = default;

    int32_t Count() const { return FCount; }
    // Raises the capacity when needed; when shrinking, calls the virtual
    // Delete for every surplus position, last first. Does not clear slots.
    void SetCount(int32_t newCount);
    int32_t Capacity() const { return FCapacity; }
    // Resizes the store to exactly value slots (nothing when value < Count
    // or value = Capacity); new slots are zero; 0 releases the store.
    virtual void SetCapacity(int32_t value) = 0;
    // Raises the capacity by the growth rule.
    virtual void Grow();
    // SetCount(0), then SetCapacity(0).
    virtual void Clear();
    virtual void Delete(int32_t index) = 0;
    virtual void DeleteRange(int32_t indexStart, int32_t indexEnd) = 0;
    // Raises the capacity when needed and sets Count; removes, moves and
    // clears nothing.
    void SetCountFast(int32_t newCount);

    // The capacity that the growth rule gives after the given one.
    static int32_t GrownCapacity(int32_t capacity);
    // Raises EVectorError with msg, its "%d" replaced by data.
    [[noreturn]] static void Error(const std::string& msg, int32_t data);

  protected:
    TVmVectorBase() = default;
    TVmVectorBase(const TVmVectorBase&) = delete;
    TVmVectorBase& operator=(const TVmVectorBase&) = delete;
    TVmVectorBase(TVmVectorBase&& other) noexcept
        : TObject(), AutoSize(other.AutoSize), FCount(other.FCount), FCapacity(other.FCapacity) {
        other.FCount = 0;
        other.FCapacity = 0;
    }

    int32_t FCount = 0;
    int32_t FCapacity = 0;
};

// The store and the element operations shared by the eight concrete classes.
// Derived is the concrete class: operations that append (CopyTo, Load,
// ClearAndFill, Put with AutoSize) go through Derived::Add, so a class with
// its own add rules (sorted TVmDVector, TVmVector) keeps them.
template <typename T, typename Derived>
class TVmTypedVector : public TVmVectorBase {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    using ElementType = T;

    ~TVmTypedVector() override { std::free(FVector); }

    // Direct, unchecked access to the store: element i lives in slot i-1.
    T* Vector() const { return FVector; }

    T Get(int32_t index) const {
        return static_cast<uint32_t>(index - 1) < static_cast<uint32_t>(FCount) ? FVector[index - 1]
                                                                                : T{};
    }
    void Put(int32_t index, T value) {
        if (index > FCount && AutoSize) appendZerosUpTo(index);
        if (static_cast<uint32_t>(index - 1) < static_cast<uint32_t>(FCount))
            FVector[index - 1] = value;
    }
    // Appends at Count + 1 and returns the new position.
    int32_t Add(T value) {
        if (FCount == FCapacity) Grow();
        FVector[FCount] = value;
        return ++FCount;
    }
    // Valid for 1 <= index <= Count + 1; moves index..Count up by one.
    void Insert(int32_t index, T value);
    void Delete(int32_t index) override;
    void DeleteRange(int32_t indexStart, int32_t indexEnd) override;
    void Exchange(int32_t index1, int32_t index2) {
        if (static_cast<uint32_t>(index1 - 1) >= static_cast<uint32_t>(FCount) ||
            static_cast<uint32_t>(index2 - 1) >= static_cast<uint32_t>(FCount))
            return;
        T t = FVector[index1 - 1];
        FVector[index1 - 1] = FVector[index2 - 1];
        FVector[index2 - 1] = t;
    }
    // Removes every element equal to the zero value, from Count down to 1.
    void Pack();
    // Clear, then initSize zeros appended with Add.
    void ClearAndFill(int32_t initSize);
    // Destination's Clear, then every element appended with its Add.
    void CopyTo(Derived* dest) const;
    // Same count and every pair exactly equal (a NaN never equals).
    bool IsEqualTo(const Derived* other) const;
    // First position holding an element equal to value; 0 when none.
    int32_t IndexOf(T value) const;
    // Every element of 1..Count := zero.
    void ZeroOut();
    void SetCapacity(int32_t value) override;
    // Grows when full; returns the vector itself.
    Derived* Expand() {
        if (FCount == FCapacity) Grow();
        return static_cast<Derived*>(this);
    }

    // Writes the count (when includeCount) and the elements, little-endian.
    void Store(TStream& s, bool includeCount) const;
    // Clear, then n elements read (n from the stream unless useSetSize) and
    // appended with Add. Raises EReadError, before allocating, when the
    // count is negative or the stream holds fewer bytes than it needs.
    void Load(TStream& s, bool useSetSize = false, int32_t setSize = 0);

    // Capacity initSize, initSize zeros appended, then AutoSize set.
    static Derived CreateAndFill(int32_t initSize, bool autoSize = false);
    // Capacity = source count, every source element appended, then AutoSize.
    static Derived CopyCreate(const Derived& source, bool autoSize = false);
    // An empty vector with AutoSize, then Load.
    static Derived CreateAndLoad(bool autoSize, TStream& s, bool useSetSize = false,
                                 int32_t setSize = 0);

  protected:
    explicit TVmTypedVector(int32_t initSize, bool autoSize) {
        resizeStore(initSize > 0 ? initSize : 0);
        AutoSize = autoSize;
    }
    TVmTypedVector(TVmTypedVector&& other) noexcept
        : TVmVectorBase(std::move(other)), FVector(other.FVector) {
        other.FVector = nullptr;
    }
    TVmTypedVector& operator=(TVmTypedVector&& other) noexcept {
        if (this != &other) {
            std::free(FVector);
            FVector = other.FVector;
            FCount = other.FCount;
            FCapacity = other.FCapacity;
            AutoSize = other.AutoSize;
            other.FVector = nullptr;
            other.FCount = 0;
            other.FCapacity = 0;
        }
        return *this;
    }

    void appendZerosUpTo(int32_t index);
    void resizeStore(int32_t value);

    T* FVector = nullptr;
};

class TVmIVector;
class TVmSVector;

// Vector of doubles, with a sorted mode and the fuller numeric toolbox.
class TVmDVector : public TVmTypedVector<double, TVmDVector> {
    using Base = TVmTypedVector<double, TVmDVector>;

  public:
    explicit TVmDVector(int32_t initSize = 0, bool autoSize = false) : Base(initSize, autoSize) {}
    TVmDVector(TVmDVector&& other) noexcept = default;
    TVmDVector& operator=(TVmDVector&& other) noexcept = default;

    // Sorted mode: Add places values by binary search under the duplicates
    // policy; Put, Insert and a reordering Sort raise EVectorError.
    bool KeepSorted() const { return fKeepSorted; }
    void SetKeepSorted(bool value);
    TSortDirection SortDirection() const { return fSortDirection; }
    void SetSortDirection(TSortDirection value);
    TDuplicates Duplicates() const { return fDuplicates; }
    void SetDuplicates(TDuplicates value) { fDuplicates = value; }

    void Put(int32_t index, double value) {
        if (fKeepSorted) Error(kSortedVectorError, 0);
        Base::Put(index, value);
    }
    int32_t Add(double value) { return fKeepSorted ? addSorted(value) : Base::Add(value); }
    void Insert(int32_t index, double value) {
        if (fKeepSorted) Error(kSortedVectorError, 0);
        Base::Insert(index, value);
    }
    // Binary search behind the sorted Add: true when an equal element was
    // met; index receives its position or the insert position.
    bool Find(double value, int32_t& index) const;

    bool Sorted(bool lowToHigh) const;
    void Sort(bool lowToHigh);
    void GetOrder(bool lowToHigh, TVmIVector* index) const;
    void ApplyOrder(const TVmIVector* index);
    bool EqualSpacingLowToHigh(TVmDVector* resultVector) const;

    // Count := 0 without releasing the store, then initSize zeros added.
    void ClearAndFillFast(int32_t initSize);
    // Elements 1..Count into the destination's store; its Count untouched.
    void CopyToSameSize(TVmDVector* dest) const;
    using Base::CopyTo;
    void CopyTo(TVmSVector* dest) const;
    void PushFromVectorToArray(std::vector<double>& values, int32_t startVectorIndex) const;
    void PullFromArrayToVector(const std::vector<double>& values, int32_t startVectorIndex);

    int32_t RoundSmallToZero(double aSmallValue);
    bool NonZero() const;
    int32_t NumberZero(double aTol) const;
    int32_t GetNumberEqualZero(double tol) const;
    void ScalarMultiply(double theScalar);
    void Negate();
    void Increment(double aIncValue);
    bool Invert();
    void VectorAdd(const TVmDVector* aIncVector);
    void VectorAddScaled(const TVmDVector* aIncVector, double aScalar);
    void VectorSubtract(const TVmDVector* aDecVector);
    double Sum() const;
    double Norm2() const;
    double NormInfinity() const;
    double Average() const;
    double StandardDeviation() const;
    void Normalize();
    void NormalizeInfinityNorm();
    double FirstValue() const { return FCount > 0 ? FVector[0] : 0.0; }
    double LastValue() const { return FCount > 0 ? FVector[FCount - 1] : 0.0; }
    void VectorStats(double& avg, double& sd, double& minValue, double& maxValue, int32_t& minPos,
                     int32_t& maxPos) const;
    int32_t GetMinPos() const;
    int32_t GetMaxPos() const;
    int32_t GetNanPos() const;
    double GetMinValue(int32_t& minPos) const;
    double GetMaxValue(int32_t& maxPos, bool useAbs) const;
    int32_t GetMaxPosStartAt(int32_t startingPos) const;
    void GetMinMaxValues(double& minValue, double& maxValue) const;
    int32_t FindFirst(double theValue, bool isOrdered, bool orGreaterThan) const;
    float FindOrderedInterpolate(double theValue, bool& tooSmall, bool& tooLarge) const;
    double ValueInterpolate(float index) const;
    double DotProduct(const TVmDVector* other) const;
    double Correlation(const TVmDVector* other) const;
    double Correlation(const TVmDVector* other, double avg, double sd) const;
    double Correlation(const TVmDVector* other, double avg, double sd, double otherAvg,
                       double otherSd) const;

    // The block of an empty vector: a count of 0.
    static void StoreEmpty(TStream& s);
    // Reads a count and skips that many doubles.
    static void LoadEmpty(TStream& s);

  private:
    int32_t addSorted(double value);
    void sortUnchecked(bool lowToHigh);

    bool fKeepSorted = false;
    TSortDirection fSortDirection = sdLowToHigh;
    TDuplicates fDuplicates = dupIgnore;
};

// Vector of singles: the compact series store; computes in double.
class TVmSVector : public TVmTypedVector<float, TVmSVector> {
    using Base = TVmTypedVector<float, TVmSVector>;

  public:
    explicit TVmSVector(int32_t initSize = 0, bool autoSize = false) : Base(initSize, autoSize) {}
    TVmSVector(TVmSVector&& other) noexcept = default;
    TVmSVector& operator=(TVmSVector&& other) noexcept = default;

    bool Sorted(bool lowToHigh) const;
    void Sort(bool lowToHigh);
    void GetOrder(bool lowToHigh, TVmIVector* index) const;

    void CopyToSameSize(TVmSVector* dest) const;
    using Base::CopyTo;
    void CopyTo(TVmDVector* dest) const;

    int32_t RoundSmallToZero(float aSmallValue);
    bool NonZero() const;
    int32_t NumberZero(double aTol) const;
    void ScalarMultiply(double theScalar);
    void Negate();
    void Increment(float aIncValue);
    double Sum() const;
    double Norm2() const;
    double NormInfinity() const;
    double Average() const;
    double StandardDeviation() const;
    void Normalize();
    void NormalizeInfinityNorm();
    float FirstValue() const { return FCount > 0 ? FVector[0] : 0.0f; }
    float LastValue() const { return FCount > 0 ? FVector[FCount - 1] : 0.0f; }
    void VectorStats(double& avg, double& sd, double& minValue, double& maxValue, int32_t& minPos,
                     int32_t& maxPos) const;
    int32_t GetMinPos() const;
    int32_t GetMaxPos() const;
    int32_t GetNanPos() const;
    float GetMinValue(int32_t& minPos) const;
    float GetMaxValue(int32_t& maxPos, bool useAbs) const;
    int32_t FindFirst(float theValue, bool isOrdered, bool orGreaterThan) const;
    float FindOrderedInterpolate(float theValue, bool& tooSmall, bool& tooLarge) const;
    float ValueInterpolate(float index) const;

    // Store, returning 0 when all was written, 1 when memory ran out and 2
    // for any other failure; the failure is not raised.
    uint16_t StoreWithMemoryCheck(TStream& s, bool includeCount) const;
    // One element per key entry k: element k, or 0 when k is outside 1..Count.
    void StoreWithKey(TStream& s, const TVmIVector& keys) const;
    // Clear, Count := theCount zeros, then one element read per key entry
    // and stored at that position when it lies in 1..theCount.
    void LoadWithKey(TStream& s, int32_t theCount, const TVmIVector& keys);
};

// Vector of complex numbers.
class TVmDCVector : public TVmTypedVector<VmDComplex, TVmDCVector> {
    using Base = TVmTypedVector<VmDComplex, TVmDCVector>;

  public:
    explicit TVmDCVector(int32_t initSize = 0, bool autoSize = false) : Base(initSize, autoSize) {}
    TVmDCVector(TVmDCVector&& other) noexcept = default;
    TVmDCVector& operator=(TVmDCVector&& other) noexcept = default;

    // Block copy when both counts are equal, otherwise as the contract says.
    void CopyTo(TVmDCVector* dest) const;
    // Zeroes each element whose squared magnitude is below aSmallValue.
    int32_t RoundSmallToZero(double aSmallValue);
    void ScalarMultiply(double theScalar);
    // x[i] += y[i] for i in 1..Count; the other must hold at least Count.
    void VectorAddSelf(const TVmDCVector* other);
    VmDComplex Sum() const;
    int32_t GetMinPos() const;
    int32_t GetMaxPos() const;
    bool Sorted(bool lowToHigh) const;
    void Sort(bool lowToHigh);
    // The largest absolute real or imaginary part, optionally weighted.
    double GetMaxPart(int32_t& pos, bool& hasNan, const TVmDVector* scalarVector) const;
    int32_t FindFirst(const VmDComplex& theValue, bool isOrdered, bool orGreaterThan) const;
};

// Vector of 32-bit integers; also the index type of the unit.
class TVmIVector : public TVmTypedVector<int32_t, TVmIVector> {
    using Base = TVmTypedVector<int32_t, TVmIVector>;

  public:
    explicit TVmIVector(int32_t initSize = 0, bool autoSize = false) : Base(initSize, autoSize) {}
    TVmIVector(TVmIVector&& other) noexcept = default;
    TVmIVector& operator=(TVmIVector&& other) noexcept = default;

    bool NonZero() const;
    int32_t NumberZero() const;
    bool IsAllNonZero() const;
    void ScalarMultiply(int32_t theScalar);
    int32_t Sum() const;
    int32_t GetMinPos() const;
    int32_t GetMaxPos() const;
    int32_t GetMinValue(int32_t& minPos) const;
    float GetMaxValue(int32_t& maxPos, bool useAbs) const;
    int32_t FindFirst(int32_t theValue, bool isOrdered) const;
    void Remove(int32_t aValue, bool isOrdered);
    // Position of value in an ascending vector, 0 when absent.
    int32_t IndexOfSorted(int32_t value) const;
    // Where value keeps an ascending vector ascending (the caller inserts).
    int32_t InsertSortedIndex(int32_t value) const;
    bool Sorted(bool lowToHigh) const;
    void Sort(bool lowToHigh);
    void GetOrder(bool lowToHigh, TVmIVector* index) const;

    // Reads a count and skips that many integers.
    static void LoadEmpty(TStream& s);
};

// Vector of 16-bit unsigned words.
class TVmWVector : public TVmTypedVector<uint16_t, TVmWVector> {
    using Base = TVmTypedVector<uint16_t, TVmWVector>;

  public:
    explicit TVmWVector(int32_t initSize = 0, bool autoSize = false) : Base(initSize, autoSize) {}
    TVmWVector(TVmWVector&& other) noexcept = default;
    TVmWVector& operator=(TVmWVector&& other) noexcept = default;

    bool NonZero() const;
    int32_t NumberZero() const;
    double Sum() const;
    int32_t GetMinPos() const;
    int32_t GetMaxPos() const;
    int32_t FindFirst(uint16_t theValue, bool isOrdered, bool orGreaterThan) const;
    bool Sorted(bool lowToHigh) const;
    void Sort(bool lowToHigh);
    void GetOrder(bool lowToHigh, TVmIVector* index) const;
    void StoreWithKey(TStream& s, const TVmIVector& keys) const;
    void LoadWithKey(TStream& s, int32_t theCount, const TVmIVector& keys);
};

// Vector of bytes.
class TVmByteVector : public TVmTypedVector<uint8_t, TVmByteVector> {
    using Base = TVmTypedVector<uint8_t, TVmByteVector>;

  public:
    explicit TVmByteVector(int32_t initSize = 0, bool autoSize = false)
        : Base(initSize, autoSize) {}
    TVmByteVector(TVmByteVector&& other) noexcept = default;
    TVmByteVector& operator=(TVmByteVector&& other) noexcept = default;

    bool Sorted(bool lowToHigh) const;
    void Sort(bool lowToHigh);
    // The index is a byte vector, so at most 255 elements are ordered.
    void GetOrder(bool lowToHigh, TVmByteVector* index) const;
};

// Vector of Boolean flags (one byte each).
class TVmBVector : public TVmTypedVector<bool, TVmBVector> {
    using Base = TVmTypedVector<bool, TVmBVector>;

  public:
    explicit TVmBVector(int32_t initSize = 0, bool autoSize = false) : Base(initSize, autoSize) {}
    TVmBVector(TVmBVector&& other) noexcept = default;
    TVmBVector& operator=(TVmBVector&& other) noexcept = default;

    void SetAll(bool aValue);
    // Appends aCount copies of value.
    void AddMultiple(uint16_t aCount, bool value);
    // Flags have no order to sort by: does nothing.
    void Sort(TVmVectorSortCompare) {}
};

// Vector of object references, never owned (only FreeAllObjects and its
// relatives free the referenced objects). Typed lists of other subsystems
// derive from it; Clear, Delete, DeleteRange, FreeAllObjects and
// InsertSorted stay virtual for them.
class TVmVector : public TVmTypedVector<TObject*, TVmVector> {
    using Base = TVmTypedVector<TObject*, TVmVector>;

  public:
    explicit TVmVector(int32_t initSize = 0, bool autoSize = false) : Base(initSize, autoSize) {}
    TVmVector(TVmVector&& other) noexcept = default;
    TVmVector& operator=(TVmVector&& other) noexcept = default;

    // Without allowDuplicates, an object already held is not added again
    // and the position of its first occurrence is returned.
    int32_t Add(TObject* theObj, bool allowDuplicates = true) {
        if (!allowDuplicates) {
            int32_t p = IndexOf(theObj);
            if (p > 0) return p;
        }
        return Base::Add(theObj);
    }
    // IndexOf, but -1 when absent.
    int32_t FindFirst(TObject* theObj) const {
        int32_t p = IndexOf(theObj);
        return p > 0 ? p : -1;
    }
    // Deletes the first occurrence; returns its position, 0 when absent.
    int32_t Remove(TObject* item);
    // Removes the nil entries keeping the order (one forward pass).
    void QuickPack();
    // Sets every entry to nil and frees its object, last first.
    virtual void FreeAllObjects();
    void FreeAllObjectsAndClear();
    void ClearAndFill(int32_t initSize, bool firstDeleteObjects = false);
    void Sort(TVmVectorSortCompare compare);
    bool IsSortedCheck(TVmVectorSortCompare compare) const;
    // On a vector sorted by compare: the position of an equal entry or -1;
    // insertPosition receives where theObject belongs.
    int32_t GetIndexWithInsertPosSorted(TVmVectorSortCompare compare, TObject* theObject,
                                        int32_t& insertPosition) const;
    virtual int32_t InsertSorted(TVmVectorSortCompare compare, TObject* theObject,
                                 bool& wasInserted);
};

// Orders the first n entries of index by the values they point to. When an
// entry lies outside 1..n, the index restarts as 1..n first. n is limited to
// the counts of both vectors.
void HeapSortOrderByValues(int32_t n, bool lowToHigh, TVmIVector* index, const TVmDVector* values);

extern template class TVmTypedVector<double, TVmDVector>;
extern template class TVmTypedVector<float, TVmSVector>;
extern template class TVmTypedVector<VmDComplex, TVmDCVector>;
extern template class TVmTypedVector<int32_t, TVmIVector>;
extern template class TVmTypedVector<uint16_t, TVmWVector>;
extern template class TVmTypedVector<uint8_t, TVmByteVector>;
extern template class TVmTypedVector<bool, TVmBVector>;
extern template class TVmTypedVector<TObject*, TVmVector>;

}  // namespace kx
