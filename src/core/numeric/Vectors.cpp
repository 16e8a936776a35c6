#include "core/numeric/Vectors.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "core/base/HeapSort.hpp"
#include "core/io/Stream.hpp"

namespace kx {

static_assert(std::endian::native == std::endian::little,
              "vector blocks are written as the in-memory little-endian bytes");

// ---------------------------------------------------------------------------
// TVmVectorBase

int32_t TVmVectorBase::GrownCapacity(int32_t capacity) {
    int64_t c = capacity;
    int64_t d = c > 64 ? c / 4 : (c > 8 ? 16 : 4);
    int64_t next = c + d;
    return next > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(next);
}

void TVmVectorBase::Grow() {
    int32_t next = GrownCapacity(FCapacity);
    if (next == FCapacity) throw std::bad_alloc();
    SetCapacity(next);
}

void TVmVectorBase::Clear() {
    SetCount(0);
    SetCapacity(0);
}

void TVmVectorBase::SetCount(int32_t newCount) {
    if (newCount < 0) newCount = 0;
    if (newCount > FCapacity) SetCapacity(newCount);
    for (int32_t i = FCount; i > newCount; --i)
        Delete(i);
    FCount = newCount;
}

void TVmVectorBase::SetCountFast(int32_t newCount) {
    if (newCount < 0) newCount = 0;
    if (newCount > FCapacity) SetCapacity(newCount);
    FCount = newCount;
}

void TVmVectorBase::Error(const std::string& msg, int32_t data) {
    std::string text;
    text.reserve(msg.size() + 12);
    for (std::size_t i = 0; i < msg.size(); ++i) {
        if (msg[i] == '%' && i + 1 < msg.size()) {
            if (msg[i + 1] == 'd') {
                text += std::to_string(data);
                ++i;
                continue;
            }
            if (msg[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
        }
        text += msg[i];
    }
    throw EVectorError(text);
}

// ---------------------------------------------------------------------------
// TVmTypedVector

namespace {

inline bool inRange(int32_t index, int32_t count) {
    return static_cast<uint32_t>(index - 1) < static_cast<uint32_t>(count);
}

template <typename T>
inline bool elementEqual(const T& a, const T& b) {
    return a == b;
}
inline bool elementEqual(const VmDComplex& a, const VmDComplex& b) {
    return a.IsEqual(b);
}

// How an element is held in a stream block: the in-memory bytes, except that
// a flag reads any non-zero byte as true and a reference read back from a
// stream is nil (an address is meaningful only inside the writing process).
template <typename T>
struct ElementCodec {
    using Raw = T;
    static T decode(const Raw& r) { return r; }
};
template <>
struct ElementCodec<bool> {
    using Raw = uint8_t;
    static bool decode(Raw r) { return r != 0; }
};
template <>
struct ElementCodec<TObject*> {
    using Raw = uint64_t;
    static TObject* decode(Raw) { return nullptr; }
};

}  // namespace

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::resizeStore(int32_t value) {
    if (value == 0) {
        std::free(FVector);
        FVector = nullptr;
        FCapacity = 0;
        return;
    }
    void* p = std::realloc(FVector, static_cast<std::size_t>(value) * sizeof(T));
    if (!p) throw std::bad_alloc();
    FVector = static_cast<T*>(p);
    if (value > FCapacity) {
        std::memset(static_cast<void*>(FVector + FCapacity), 0,
                    static_cast<std::size_t>(value - FCapacity) * sizeof(T));
    }
    FCapacity = value;
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::SetCapacity(int32_t value) {
    if (value < FCount || value == FCapacity) return;
    resizeStore(value);
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::appendZerosUpTo(int32_t index) {
    Derived* self = static_cast<Derived*>(this);
    while (FCount < index)
        self->Add(T{});
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::Insert(int32_t index, T value) {
    if (index < 1 || index > FCount + 1) return;
    if (FCount == FCapacity) Grow();
    if (index <= FCount) {
        std::memmove(static_cast<void*>(FVector + index), FVector + index - 1,
                     static_cast<std::size_t>(FCount - index + 1) * sizeof(T));
    }
    FVector[index - 1] = value;
    ++FCount;
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::Delete(int32_t index) {
    if (!inRange(index, FCount)) return;
    if (index < FCount) {
        std::memmove(static_cast<void*>(FVector + index - 1), FVector + index,
                     static_cast<std::size_t>(FCount - index) * sizeof(T));
    }
    --FCount;
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::DeleteRange(int32_t indexStart, int32_t indexEnd) {
    if (indexStart < 1 || indexStart > indexEnd || indexEnd > FCount) return;
    if (indexEnd < FCount) {
        std::memmove(static_cast<void*>(FVector + indexStart - 1), FVector + indexEnd,
                     static_cast<std::size_t>(FCount - indexEnd) * sizeof(T));
    }
    FCount -= indexEnd - indexStart + 1;
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::Pack() {
    for (int32_t i = FCount; i >= 1; --i) {
        if (i <= FCount && elementEqual(FVector[i - 1], T{})) Delete(i);
    }
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::ClearAndFill(int32_t initSize) {
    Clear();
    Derived* self = static_cast<Derived*>(this);
    for (int32_t i = 0; i < initSize; ++i)
        self->Add(T{});
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::CopyTo(Derived* dest) const {
    if (!dest || dest == this) return;
    dest->Clear();
    for (int32_t i = 0; i < FCount; ++i)
        dest->Add(FVector[i]);
}

template <typename T, typename Derived>
bool TVmTypedVector<T, Derived>::IsEqualTo(const Derived* other) const {
    if (!other || other->Count() != FCount) return false;
    const T* b = other->Vector();
    for (int32_t i = 0; i < FCount; ++i) {
        if (!elementEqual(FVector[i], b[i])) return false;
    }
    return true;
}

template <typename T, typename Derived>
int32_t TVmTypedVector<T, Derived>::IndexOf(T value) const {
    for (int32_t i = 0; i < FCount; ++i) {
        if (elementEqual(FVector[i], value)) return i + 1;
    }
    return 0;
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::ZeroOut() {
    if (FCount > 0) {
        std::memset(static_cast<void*>(FVector), 0, static_cast<std::size_t>(FCount) * sizeof(T));
    }
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::Store(TStream& s, bool includeCount) const {
    if (includeCount) s.WriteValue<int32_t>(FCount);
    s.WriteBuffer(FVector, static_cast<std::size_t>(FCount) * sizeof(T));
}

template <typename T, typename Derived>
void TVmTypedVector<T, Derived>::Load(TStream& s, bool useSetSize, int32_t setSize) {
    using Codec = ElementCodec<T>;
    using Raw = typename Codec::Raw;
    Clear();
    int32_t n = useSetSize ? (setSize > 0 ? setSize : 0) : s.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Stream read error: vector block with a negative count");
    s.RequireRemaining(static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(Raw)), "vector block");
    SetCapacity(n);
    Derived* self = static_cast<Derived*>(this);
    constexpr int32_t kChunk = 1024;
    Raw chunk[kChunk];
    for (int32_t done = 0; done < n;) {
        int32_t m = n - done < kChunk ? n - done : kChunk;
        s.ReadBuffer(chunk, static_cast<std::size_t>(m) * sizeof(Raw));
        for (int32_t i = 0; i < m; ++i)
            self->Add(Codec::decode(chunk[i]));
        done += m;
    }
}

template <typename T, typename Derived>
Derived TVmTypedVector<T, Derived>::CreateAndFill(int32_t initSize, bool autoSize) {
    Derived v(initSize, false);
    for (int32_t i = 0; i < initSize; ++i)
        v.Add(T{});
    v.AutoSize = autoSize;
    return v;
}

template <typename T, typename Derived>
Derived TVmTypedVector<T, Derived>::CopyCreate(const Derived& source, bool autoSize) {
    Derived v(source.Count(), false);
    const T* src = source.Vector();
    for (int32_t i = 0; i < source.Count(); ++i)
        v.Add(src[i]);
    v.AutoSize = autoSize;
    return v;
}

template <typename T, typename Derived>
Derived TVmTypedVector<T, Derived>::CreateAndLoad(bool autoSize, TStream& s, bool useSetSize,
                                                  int32_t setSize) {
    Derived v(0, autoSize);
    v.Load(s, useSetSize, setSize);
    return v;
}

// ---------------------------------------------------------------------------
// Sorting shared by the integer-like classes

namespace {

template <typename T>
void sortIntegers(T* x, int32_t n, bool lowToHigh) {
    detail::heapSort(x, n, [lowToHigh](T a, T b) {
        return detail::signedKey32(static_cast<int32_t>(a), lowToHigh) >
               detail::signedKey32(static_cast<int32_t>(b), lowToHigh);
    });
}

template <typename T>
bool sortedIntegers(const T* x, int32_t n, bool lowToHigh) {
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (lowToHigh ? x[i] > x[i + 1] : x[i + 1] > x[i]) return false;
    }
    return true;
}

// Index preparation of the single, integer, word and byte vectors: the
// index takes the count; a first entry of 0 means "start from 1..n".
template <typename IndexVector>
void prepareIndex(IndexVector* index, int32_t n) {
    index->SetCount(n);
    auto* e = index->Vector();
    if (n > 0 && e[0] == 0) {
        for (int32_t i = 0; i < n; ++i)
            e[i] = static_cast<typename IndexVector::ElementType>(i + 1);
    }
}

template <typename IndexVector, typename Vec>
void orderIntegersByIndex(const Vec& values, bool lowToHigh, IndexVector* index) {
    if (!index) return;
    int32_t n = values.Count();
    prepareIndex(index, n);
    detail::heapSort(index->Vector(), n, [&values, lowToHigh](auto a, auto b) {
        return detail::signedKey32(static_cast<int32_t>(values.Get(a)), lowToHigh) >
               detail::signedKey32(static_cast<int32_t>(values.Get(b)), lowToHigh);
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// TVmDCVector

void TVmDCVector::CopyTo(TVmDCVector* dest) const {
    if (!dest || dest == this) return;
    if (dest->Count() == FCount) {
        if (FCount > 0) {
            std::memcpy(static_cast<void*>(dest->Vector()), FVector,
                        static_cast<std::size_t>(FCount) * sizeof(VmDComplex));
        }
        return;
    }
    Base::CopyTo(dest);
}

int32_t TVmDCVector::RoundSmallToZero(double aSmallValue) {
    int32_t k = 0;
    for (int32_t i = 0; i < FCount; ++i) {
        VmDComplex& z = FVector[i];
        if (z.re * z.re + z.im * z.im < aSmallValue) {
            z = {0.0, 0.0};
            ++k;
        }
    }
    return k;
}

void TVmDCVector::ScalarMultiply(double theScalar) {
    for (int32_t i = 0; i < FCount; ++i)
        FVector[i].ScaleInPlace(theScalar);
}

void TVmDCVector::VectorAddSelf(const TVmDCVector* other) {
    if (!other) return;
    int32_t n = other->Count() < FCount ? other->Count() : FCount;
    const VmDComplex* y = other->Vector();
    for (int32_t i = 0; i < n; ++i)
        FVector[i].Inc(y[i]);
}

VmDComplex TVmDCVector::Sum() const {
    VmDComplex s{0.0, 0.0};
    for (int32_t i = 0; i < FCount; ++i)
        s.Inc(FVector[i]);
    return s;
}

int32_t TVmDCVector::GetMinPos() const {
    if (FCount == 0) return 0;
    int32_t p = 1;
    double m = FVector[0].Magnitude();
    for (int32_t i = 1; i < FCount; ++i) {
        double v = FVector[i].Magnitude();
        if (v < m) {
            m = v;
            p = i + 1;
        }
    }
    return p;
}

int32_t TVmDCVector::GetMaxPos() const {
    if (FCount == 0) return 0;
    int32_t p = 1;
    double m = FVector[0].Magnitude();
    for (int32_t i = 1; i < FCount; ++i) {
        double v = FVector[i].Magnitude();
        if (v > m) {
            m = v;
            p = i + 1;
        }
    }
    return p;
}

bool TVmDCVector::Sorted(bool lowToHigh) const {
    for (int32_t i = 0; i + 1 < FCount; ++i) {
        double a = FVector[i].Magnitude(), b = FVector[i + 1].Magnitude();
        if (lowToHigh ? a > b : b > a) return false;
    }
    return true;
}

void TVmDCVector::Sort(bool lowToHigh) {
    detail::heapSort(FVector, FCount, [lowToHigh](const VmDComplex& a, const VmDComplex& b) {
        return lowToHigh ? a.Magnitude() > b.Magnitude() : b.Magnitude() > a.Magnitude();
    });
}

double TVmDCVector::GetMaxPart(int32_t& pos, bool& hasNan, const TVmDVector* scalarVector) const {
    pos = 0;
    hasNan = false;
    double m = 0.0;
    const double* w =
        scalarVector && scalarVector->Count() == FCount ? scalarVector->Vector() : nullptr;
    for (int32_t i = 0; i < FCount; ++i) {
        const VmDComplex& z = FVector[i];
        if (std::isnan(z.re) || std::isnan(z.im)) {
            hasNan = true;
            pos = i + 1;
            return m;
        }
        double a = std::fabs(z.re), b = std::fabs(z.im);
        if (w) {
            a *= w[i];
            b *= w[i];
        }
        if (a > m) {
            m = a;
            pos = i + 1;
        }
        if (b > m) {
            m = b;
            pos = i + 1;
        }
    }
    return m;
}

int32_t TVmDCVector::FindFirst(const VmDComplex& theValue, bool isOrdered,
                               bool orGreaterThan) const {
    double target = theValue.Magnitude();
    if (!isOrdered) {
        for (int32_t i = 0; i < FCount; ++i) {
            if (FVector[i].IsEqual(theValue)) return i + 1;
            if (orGreaterThan && FVector[i].Magnitude() >= target) return i + 1;
        }
        return -1;
    }
    if (FCount == 0) return -1;
    auto x = [this](int32_t i) -> const VmDComplex& { return FVector[i - 1]; };
    int32_t lo = 1, hi = FCount;
    int32_t mid = static_cast<int32_t>((static_cast<double>(lo) + hi) * 0.5);
    for (int32_t k = 0; k < 32 && !x(mid).IsEqual(theValue) && hi - lo > 1; ++k) {
        if (x(mid).Magnitude() > target) {
            hi = mid;
        } else {
            lo = mid;
        }
        mid = static_cast<int32_t>((static_cast<double>(lo) + hi) * 0.5);
    }
    int32_t result = -1;
    if (x(mid).IsEqual(theValue)) {
        result = mid;
    } else if (x(hi).IsEqual(theValue)) {
        result = hi;
    }
    if (orGreaterThan) {
        if (x(mid).Magnitude() > target) {
            result = mid;
        } else if (x(hi).Magnitude() > target) {
            result = hi;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// TVmIVector

bool TVmIVector::NonZero() const {
    for (int32_t i = 0; i < FCount; ++i) {
        if (FVector[i] != 0) return true;
    }
    return false;
}

int32_t TVmIVector::NumberZero() const {
    int32_t k = 0;
    for (int32_t i = 0; i < FCount; ++i)
        k += FVector[i] == 0;
    return k;
}

bool TVmIVector::IsAllNonZero() const {
    return NumberZero() == 0;
}

void TVmIVector::ScalarMultiply(int32_t theScalar) {
    for (int32_t i = 0; i < FCount; ++i) {
        FVector[i] = static_cast<int32_t>(static_cast<uint32_t>(FVector[i]) *
                                          static_cast<uint32_t>(theScalar));
    }
}

int32_t TVmIVector::Sum() const {
    uint32_t s = 0;
    for (int32_t i = 0; i < FCount; ++i)
        s += static_cast<uint32_t>(FVector[i]);
    return static_cast<int32_t>(s);
}

int32_t TVmIVector::GetMinPos() const {
    if (FCount == 0) return 0;
    int32_t p = 0;
    for (int32_t i = 1; i < FCount; ++i) {
        if (FVector[i] < FVector[p]) p = i;
    }
    return p + 1;
}

int32_t TVmIVector::GetMaxPos() const {
    if (FCount == 0) return 0;
    int32_t p = 0;
    for (int32_t i = 1; i < FCount; ++i) {
        if (FVector[i] > FVector[p]) p = i;
    }
    return p + 1;
}

int32_t TVmIVector::GetMinValue(int32_t& minPos) const {
    minPos = GetMinPos();
    return Get(minPos);
}

float TVmIVector::GetMaxValue(int32_t& maxPos, bool useAbs) const {
    maxPos = GetMaxPos();
    if (useAbs) {
        int32_t minPos = GetMinPos();
        double hi = std::fabs(static_cast<double>(Get(maxPos)));
        double lo = std::fabs(static_cast<double>(Get(minPos)));
        if (lo > hi) maxPos = minPos;
    }
    return static_cast<float>(Get(maxPos));
}

int32_t TVmIVector::FindFirst(int32_t theValue, bool isOrdered) const {
    if (!isOrdered) {
        for (int32_t i = 0; i < FCount; ++i) {
            if (FVector[i] == theValue) return i + 1;
        }
        return -1;
    }
    int32_t lo = 1, hi = FCount;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int32_t v = FVector[mid - 1];
        if (v == theValue) return mid;
        if (theValue < v) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return -1;
}

void TVmIVector::Remove(int32_t aValue, bool isOrdered) {
    int32_t p = FindFirst(aValue, isOrdered);
    if (p > 0) Delete(p);
}

int32_t TVmIVector::IndexOfSorted(int32_t value) const {
    if (FCount == 0 || value > FVector[FCount - 1] || value < FVector[0]) return 0;
    int32_t lo = 1, hi = FCount;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int32_t v = FVector[mid - 1];
        if (v == value) return mid;
        if (v < value) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return 0;
}

int32_t TVmIVector::InsertSortedIndex(int32_t value) const {
    if (FCount == 0) return 1;
    if (value > FVector[FCount - 1]) return FCount + 1;
    if (value < FVector[0]) return 1;
    int32_t lo = 1, hi = FCount, mid = 1;
    do {
        mid = lo + (hi - lo) / 2;
        if (FVector[mid - 1] < value) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    } while (FVector[mid - 1] != value && hi >= lo);
    return FVector[mid - 1] < value ? mid + 1 : mid;
}

bool TVmIVector::Sorted(bool lowToHigh) const {
    return sortedIntegers(FVector, FCount, lowToHigh);
}
void TVmIVector::Sort(bool lowToHigh) {
    sortIntegers(FVector, FCount, lowToHigh);
}
void TVmIVector::GetOrder(bool lowToHigh, TVmIVector* index) const {
    orderIntegersByIndex(*this, lowToHigh, index);
}

void TVmIVector::LoadEmpty(TStream& s) {
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Stream read error: vector block with a negative count");
    s.RequireRemaining(static_cast<int64_t>(n) * 4, "vector block");
    s.Seek(static_cast<int64_t>(n) * 4, SeekOrigin::Current);
}

// ---------------------------------------------------------------------------
// TVmWVector

bool TVmWVector::NonZero() const {
    for (int32_t i = 0; i < FCount; ++i) {
        if (FVector[i] != 0) return true;
    }
    return false;
}

int32_t TVmWVector::NumberZero() const {
    int32_t k = 0;
    for (int32_t i = 0; i < FCount; ++i)
        k += FVector[i] == 0;
    return k;
}

double TVmWVector::Sum() const {
    double s = 0.0;
    for (int32_t i = 0; i < FCount; ++i)
        s += FVector[i];
    return s;
}

int32_t TVmWVector::GetMinPos() const {
    if (FCount == 0) return 0;
    int32_t p = 0;
    for (int32_t i = 1; i < FCount; ++i) {
        if (FVector[i] < FVector[p]) p = i;
    }
    return p + 1;
}

int32_t TVmWVector::GetMaxPos() const {
    if (FCount == 0) return 0;
    int32_t p = 0;
    for (int32_t i = 1; i < FCount; ++i) {
        if (FVector[i] > FVector[p]) p = i;
    }
    return p + 1;
}

int32_t TVmWVector::FindFirst(uint16_t theValue, bool isOrdered, bool orGreaterThan) const {
    if (!isOrdered) {
        for (int32_t i = 0; i < FCount; ++i) {
            if (FVector[i] == theValue || (orGreaterThan && !(theValue > FVector[i]))) return i + 1;
        }
        return -1;
    }
    int32_t lo = 1, hi = FCount;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        uint16_t v = FVector[mid - 1];
        if (v == theValue) return mid;
        if (v > theValue) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return orGreaterThan ? lo : -1;
}

bool TVmWVector::Sorted(bool lowToHigh) const {
    return sortedIntegers(FVector, FCount, lowToHigh);
}
void TVmWVector::Sort(bool lowToHigh) {
    sortIntegers(FVector, FCount, lowToHigh);
}
void TVmWVector::GetOrder(bool lowToHigh, TVmIVector* index) const {
    orderIntegersByIndex(*this, lowToHigh, index);
}

void TVmWVector::StoreWithKey(TStream& s, const TVmIVector& keys) const {
    std::vector<uint16_t> block(static_cast<std::size_t>(keys.Count()));
    for (int32_t i = 0; i < keys.Count(); ++i)
        block[i] = Get(keys.Vector()[i]);
    s.WriteBuffer(block.data(), block.size() * sizeof(uint16_t));
}

void TVmWVector::LoadWithKey(TStream& s, int32_t theCount, const TVmIVector& keys) {
    s.RequireRemaining(static_cast<int64_t>(keys.Count()) * 2, "keyed vector block");
    Clear();
    SetCount(theCount);
    std::vector<uint16_t> block(static_cast<std::size_t>(keys.Count()));
    s.ReadBuffer(block.data(), block.size() * sizeof(uint16_t));
    for (int32_t i = 0; i < keys.Count(); ++i) {
        int32_t k = keys.Vector()[i];
        if (k >= 1 && k <= FCount) FVector[k - 1] = block[i];
    }
}

// ---------------------------------------------------------------------------
// TVmByteVector

bool TVmByteVector::Sorted(bool lowToHigh) const {
    return sortedIntegers(FVector, FCount, lowToHigh);
}
void TVmByteVector::Sort(bool lowToHigh) {
    sortIntegers(FVector, FCount, lowToHigh);
}
void TVmByteVector::GetOrder(bool lowToHigh, TVmByteVector* index) const {
    orderIntegersByIndex(*this, lowToHigh, index);
}

// ---------------------------------------------------------------------------
// TVmBVector

void TVmBVector::SetAll(bool aValue) {
    for (int32_t i = 0; i < FCount; ++i)
        FVector[i] = aValue;
}

void TVmBVector::AddMultiple(uint16_t aCount, bool value) {
    for (uint16_t i = 0; i < aCount; ++i)
        Add(value);
}

// ---------------------------------------------------------------------------
// TVmVector

int32_t TVmVector::Remove(TObject* item) {
    int32_t p = IndexOf(item);
    if (p > 0) Delete(p);
    return p;
}

void TVmVector::QuickPack() {
    int32_t k = 0;
    for (int32_t i = 0; i < FCount; ++i) {
        if (FVector[i]) FVector[k++] = FVector[i];
    }
    SetCount(k);
}

void TVmVector::FreeAllObjects() {
    for (int32_t i = FCount; i >= 1; --i) {
        TObject* o = Get(i);
        Put(i, nullptr);
        delete o;
    }
}

void TVmVector::FreeAllObjectsAndClear() {
    FreeAllObjects();
    Clear();
}

void TVmVector::ClearAndFill(int32_t initSize, bool firstDeleteObjects) {
    if (firstDeleteObjects) {
        FreeAllObjectsAndClear();
    } else {
        Clear();
    }
    for (int32_t i = 0; i < initSize; ++i)
        Add(nullptr);
}

namespace {

void quickSortReferences(TObject** x, int32_t l, int32_t r, TVmVectorSortCompare compare) {
    // x is seen 1-based: position p at x[p - 1].
    int32_t i = l;
    do {
        i = l;
        int32_t j = r;
        TObject* p = x[(l + r) / 2 - 1];
        do {
            while (compare(x[i - 1], p) < 0)
                ++i;
            while (compare(x[j - 1], p) > 0)
                --j;
            if (i <= j) {
                TObject* t = x[i - 1];
                x[i - 1] = x[j - 1];
                x[j - 1] = t;
                ++i;
                --j;
            }
        } while (i <= j);
        if (l < j) quickSortReferences(x, l, j, compare);
        l = i;
    } while (i < r);
}

}  // namespace

void TVmVector::Sort(TVmVectorSortCompare compare) {
    if (FCount > 0 && compare) quickSortReferences(FVector, 1, FCount, compare);
}

bool TVmVector::IsSortedCheck(TVmVectorSortCompare compare) const {
    for (int32_t i = 0; i + 1 < FCount; ++i) {
        if (compare(FVector[i], FVector[i + 1]) > 0) return false;
    }
    return true;
}

int32_t TVmVector::GetIndexWithInsertPosSorted(TVmVectorSortCompare compare, TObject* theObject,
                                               int32_t& insertPosition) const {
    int32_t n = FCount;
    if (n == 0 || !theObject) {
        insertPosition = 1;
        return -1;
    }
    auto x = [this](int32_t i) { return FVector[i - 1]; };
    if (compare(theObject, x(n)) > 0) {
        insertPosition = n + 1;
        return -1;
    }
    if (compare(theObject, x(1)) < 0) {
        insertPosition = 1;
        return -1;
    }
    int32_t lo = 1, hi = n, mid = (lo + hi) / 2;
    while (compare(theObject, x(mid)) != 0 && lo < hi) {
        if (compare(x(mid), theObject) > 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
        mid = (lo + hi) / 2;
    }
    if (compare(theObject, x(mid)) == 0) {
        insertPosition = mid;
        return mid;
    }
    insertPosition = compare(x(mid), theObject) > 0 ? mid : mid + 1;
    return -1;
}

int32_t TVmVector::InsertSorted(TVmVectorSortCompare compare, TObject* theObject,
                                bool& wasInserted) {
    wasInserted = false;
    if (!theObject) return -1;
    int32_t insertPosition = 1;
    int32_t found = GetIndexWithInsertPosSorted(compare, theObject, insertPosition);
    if (found > 0) return found;
    Insert(insertPosition, theObject);
    wasInserted = true;
    return insertPosition;
}

template class TVmTypedVector<double, TVmDVector>;
template class TVmTypedVector<float, TVmSVector>;
template class TVmTypedVector<VmDComplex, TVmDCVector>;
template class TVmTypedVector<int32_t, TVmIVector>;
template class TVmTypedVector<uint16_t, TVmWVector>;
template class TVmTypedVector<uint8_t, TVmByteVector>;
template class TVmTypedVector<bool, TVmBVector>;
template class TVmTypedVector<TObject*, TVmVector>;

}  // namespace kx
