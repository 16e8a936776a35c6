// The real vectors: doubles with the sorted mode and the numeric toolbox,
// and singles, which compute in double and store back as singles.
#include <algorithm>
#include <cmath>
#include <new>

#include "core/base/HeapSort.hpp"
#include "core/io/Stream.hpp"
#include "core/numeric/Vectors.hpp"

namespace kx {

namespace {

// Numeric operations shared by the two real classes, over the store x of n
// elements. Sums and statistics run in double.
template <typename E>
struct RealOps {
    static int32_t roundSmallToZero(E* x, int32_t n, E small) {
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (std::fabs(x[i]) < small) {
                x[i] = 0;
                ++k;
            }
        }
        return k;
    }
    static bool nonZero(const E* x, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            if (x[i] != 0) return true;
        }
        return false;
    }
    static int32_t numberZero(const E* x, int32_t n, double tol) {
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i) {
            k += tol != 0 ? std::fabs(static_cast<double>(x[i])) < tol : x[i] == 0;
        }
        return k;
    }
    static void scalarMultiply(E* x, int32_t n, double s) {
        for (int32_t i = 0; i < n; ++i)
            x[i] = static_cast<E>(x[i] * s);
    }
    static void negate(E* x, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            x[i] = 0 - x[i];
    }
    static void increment(E* x, int32_t n, E inc) {
        for (int32_t i = 0; i < n; ++i)
            x[i] = x[i] + inc;
    }
    static double sum(const E* x, int32_t n) {
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i)
            s += x[i];
        return s;
    }
    static double norm2(const E* x, int32_t n) {
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i)
            s += static_cast<double>(x[i]) * x[i];
        return std::sqrt(s);
    }
    static double normInfinity(const E* x, int32_t n) {
        double m = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            double a = std::fabs(static_cast<double>(x[i]));
            if (a > m) m = a;
        }
        return m;
    }
    static double average(const E* x, int32_t n) { return n > 0 ? sum(x, n) / n : 0.0; }
    static double standardDeviation(const E* x, int32_t n) {
        if (n == 0) return 0.0;
        double avg = average(x, n);
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            double d = x[i] - avg;
            s += d * d;
        }
        return std::sqrt(s / n);
    }
    static void normalize(E* x, int32_t n) {
        double m = norm2(x, n);
        if (m == 0) return;
        double f = 1.0 / m;
        for (int32_t i = 0; i < n; ++i)
            x[i] = static_cast<E>(f * x[i]);
    }
    static void normalizeInfinityNorm(E* x, int32_t n) {
        double m = 0.0;
        int32_t p = -1;
        for (int32_t i = 0; i < n; ++i) {
            double a = std::fabs(static_cast<double>(x[i]));
            if (a > m) {
                m = a;
                p = i;
            }
        }
        if (p < 0) return;
        double f = 1.0 / x[p];
        for (int32_t i = 0; i < n; ++i)
            x[i] = static_cast<E>(f * x[i]);
    }
    static int32_t minPos(const E* x, int32_t n) {
        if (n == 0) return 0;
        int32_t p = 0;
        for (int32_t i = 1; i < n; ++i) {
            if (x[i] < x[p]) p = i;
        }
        return p + 1;
    }
    static int32_t maxPos(const E* x, int32_t n, int32_t from = 0) {
        if (n <= from) return 0;
        int32_t p = from;
        for (int32_t i = from + 1; i < n; ++i) {
            if (x[i] > x[p]) p = i;
        }
        return p + 1;
    }
    static int32_t nanPos(const E* x, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            if (std::isnan(x[i])) return i + 1;
        }
        return 0;
    }
    static void stats(const E* x, int32_t n, double& avg, double& sd, double& minValue,
                      double& maxValue, int32_t& minP, int32_t& maxP) {
        avg = average(x, n);
        sd = standardDeviation(x, n);
        minP = minPos(x, n);
        maxP = maxPos(x, n);
        minValue = n > 0 ? x[minP - 1] : 0.0;
        maxValue = n > 0 ? x[maxP - 1] : 0.0;
    }
    static E maxValue(const E* x, int32_t n, int32_t& maxP, bool useAbs) {
        maxP = maxPos(x, n);
        if (n == 0) return 0;
        if (useAbs) {
            int32_t minP = minPos(x, n);
            if (!(std::fabs(x[maxP - 1]) >= std::fabs(x[minP - 1]))) maxP = minP;
        }
        return x[maxP - 1];
    }
    static int32_t findFirst(const E* x, int32_t n, E value, bool isOrdered, bool orGreater) {
        if (!isOrdered) {
            for (int32_t i = 0; i < n; ++i) {
                if (x[i] == value || (orGreater && !(value > x[i]))) return i + 1;
            }
            return -1;
        }
        int32_t lo = 1, hi = n;
        while (lo <= hi) {
            int32_t mid = lo + (hi - lo) / 2;
            E v = x[mid - 1];
            if (v == value) return mid;
            if (v > value) {
                hi = mid - 1;
            } else {
                lo = mid + 1;
            }
        }
        return orGreater ? lo : -1;
    }
    static float findOrderedInterpolate(const E* x, int32_t n, E value, bool& tooSmall,
                                        bool& tooLarge) {
        tooSmall = false;
        tooLarge = false;
        if (n == 0) return -1;
        double result = -1;
        int32_t k = findFirst(x, n, value, true, true);
        if (k <= n && x[k - 1] == value) {
            result = k;
        } else if (k >= 2 && k <= n) {
            result = (k - 1) + (static_cast<double>(value) - x[k - 2]) /
                                   (static_cast<double>(x[k - 1]) - x[k - 2]);
        }
        if (result == -1) {
            tooSmall = value < x[0];
            tooLarge = value > x[n - 1];
        }
        return static_cast<float>(result);
    }
    static double valueInterpolate(const E* x, int32_t n, float index) {
        double a = index;
        if (!(a >= 1 && a <= n)) return 0.0;
        if (a == n) return x[n - 1];
        int32_t k = static_cast<int32_t>(a);
        double f = a - k;
        return (1 - f) * x[k - 1] + f * x[k];
    }
    static bool sorted(const E* x, int32_t n, bool lowToHigh) {
        for (int32_t i = 0; i + 1 < n; ++i) {
            if (lowToHigh ? x[i] > x[i + 1] : x[i + 1] > x[i]) return false;
        }
        return true;
    }
    static void sort(E* x, int32_t n, bool lowToHigh) {
        detail::heapSort(x, n, [lowToHigh](E a, E b) { return lowToHigh ? a > b : b > a; });
    }
};

using DOps = RealOps<double>;
using SOps = RealOps<float>;

void fillIdentity(TVmIVector* index, int32_t n) {
    index->SetCount(n);
    for (int32_t i = 0; i < n; ++i)
        index->Vector()[i] = i + 1;
}

}  // namespace

void HeapSortOrderByValues(int32_t n, bool lowToHigh, TVmIVector* index, const TVmDVector* values) {
    if (!index || !values) return;
    if (n > index->Count()) n = index->Count();
    if (n > values->Count()) n = values->Count();
    if (n < 2) return;
    int32_t* e = index->Vector();
    for (int32_t i = 0; i < n; ++i) {
        if (e[i] < 1 || e[i] > n) {
            for (int32_t k = 0; k < n; ++k)
                e[k] = k + 1;
            break;
        }
    }
    const double* v = values->Vector();
    detail::heapSort(e, n, [v, lowToHigh](int32_t a, int32_t b) {
        return lowToHigh ? v[a - 1] > v[b - 1] : v[b - 1] > v[a - 1];
    });
}

// ---------------------------------------------------------------------------
// TVmDVector: sorted mode

bool TVmDVector::Find(double value, int32_t& index) const {
    int32_t l = 1, h = FCount;
    bool found = false;
    bool ascending = fSortDirection == sdLowToHigh;
    while (l <= h) {
        int32_t i = l + (h - l) / 2;
        double xi = FVector[i - 1];
        if (ascending) {
            if (value > xi) {
                l = i + 1;
            } else {
                h = i - 1;
            }
        } else {
            if (value > xi) {
                h = i - 1;
            } else {
                l = i + 1;
            }
        }
        if (xi == value) {
            found = true;
            if (fDuplicates != dupAccept) {
                index = i;
                return true;
            }
        }
    }
    index = l;
    return found;
}

int32_t TVmDVector::addSorted(double value) {
    int32_t index = 1;
    if (Find(value, index)) {
        if (fDuplicates == dupIgnore) return index;
        if (fDuplicates == dupError) Error(kVectorDuplicatesError, 0);
    }
    Base::Insert(index, value);
    return index;
}

void TVmDVector::sortUnchecked(bool lowToHigh) {
    DOps::sort(FVector, FCount, lowToHigh);
}

void TVmDVector::SetKeepSorted(bool value) {
    if (value == fKeepSorted) return;
    fKeepSorted = value;
    sortUnchecked(fSortDirection == sdLowToHigh);
}

void TVmDVector::SetSortDirection(TSortDirection value) {
    if (value == fSortDirection) return;
    fSortDirection = value;
    if (fKeepSorted) sortUnchecked(value == sdLowToHigh);
}

bool TVmDVector::Sorted(bool lowToHigh) const {
    return DOps::sorted(FVector, FCount, lowToHigh);
}

void TVmDVector::Sort(bool lowToHigh) {
    if (fKeepSorted && !Sorted(lowToHigh)) Error(kSortedVectorError, 0);
    sortUnchecked(lowToHigh);
}

void TVmDVector::GetOrder(bool lowToHigh, TVmIVector* index) const {
    if (!index) return;
    if (index->Count() != FCount || (FCount > 0 && index->Vector()[0] == 0)) {
        fillIdentity(index, FCount);
    }
    HeapSortOrderByValues(FCount, lowToHigh, index, this);
}

void TVmDVector::ApplyOrder(const TVmIVector* index) {
    if (!index || index->Count() != FCount) return;
    std::vector<double> old(FVector, FVector + FCount);
    const int32_t* e = index->Vector();
    for (int32_t i = 0; i < FCount; ++i) {
        int32_t k = e[i];
        FVector[i] = k >= 1 && k <= FCount ? old[k - 1] : 0.0;
    }
}

bool TVmDVector::EqualSpacingLowToHigh(TVmDVector* resultVector) const {
    if (!resultVector || resultVector->Count() == 0) return false;
    int32_t m = resultVector->Count();
    double q = static_cast<double>(FCount) / m;
    bool ascending = Sorted(true);
    TVmIVector order;
    if (!ascending) GetOrder(true, &order);
    double* out = resultVector->Vector();
    for (int32_t i = 1; i <= m; ++i) {
        int32_t rank = static_cast<int32_t>(std::nearbyint(i * q));
        out[i - 1] = ascending ? Get(rank) : Get(order.Get(rank));
    }
    return true;
}

// ---------------------------------------------------------------------------
// TVmDVector: copies and blocks

void TVmDVector::ClearAndFillFast(int32_t initSize) {
    FCount = 0;
    for (int32_t i = 0; i < initSize; ++i)
        Add(0.0);
}

void TVmDVector::CopyToSameSize(TVmDVector* dest) const {
    if (!dest || dest == this) return;
    int32_t n = FCount < dest->Capacity() ? FCount : dest->Capacity();
    if (n > 0) std::copy(FVector, FVector + n, dest->Vector());
}

void TVmDVector::CopyTo(TVmSVector* dest) const {
    if (!dest) return;
    dest->Clear();
    for (int32_t i = 0; i < FCount; ++i)
        dest->Add(static_cast<float>(FVector[i]));
}

void TVmDVector::PushFromVectorToArray(std::vector<double>& values,
                                       int32_t startVectorIndex) const {
    if (startVectorIndex < 1) return;
    int64_t m = static_cast<int64_t>(FCount) - startVectorIndex + 1;
    if (static_cast<int64_t>(values.size()) < m) m = static_cast<int64_t>(values.size());
    if (m <= 0) return;
    std::copy(FVector + startVectorIndex - 1, FVector + startVectorIndex - 1 + m, values.begin());
}

void TVmDVector::PullFromArrayToVector(const std::vector<double>& values,
                                       int32_t startVectorIndex) {
    if (startVectorIndex < 1) return;
    int64_t m = static_cast<int64_t>(FCount) - startVectorIndex + 1;
    if (static_cast<int64_t>(values.size()) < m) m = static_cast<int64_t>(values.size());
    if (m <= 0) return;
    std::copy(values.begin(), values.begin() + m, FVector + startVectorIndex - 1);
}

void TVmDVector::StoreEmpty(TStream& s) {
    s.WriteValue<int32_t>(0);
}

void TVmDVector::LoadEmpty(TStream& s) {
    int32_t n = s.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Stream read error: vector block with a negative count");
    s.RequireRemaining(static_cast<int64_t>(n) * 8, "vector block");
    s.Seek(static_cast<int64_t>(n) * 8, SeekOrigin::Current);
}

// ---------------------------------------------------------------------------
// TVmDVector: numeric operations

int32_t TVmDVector::RoundSmallToZero(double aSmallValue) {
    return DOps::roundSmallToZero(FVector, FCount, aSmallValue);
}
bool TVmDVector::NonZero() const {
    return DOps::nonZero(FVector, FCount);
}
int32_t TVmDVector::NumberZero(double aTol) const {
    return DOps::numberZero(FVector, FCount, aTol);
}

int32_t TVmDVector::GetNumberEqualZero(double tol) const {
    int32_t k = 0;
    for (int32_t i = 0; i < FCount; ++i)
        k += std::fabs(FVector[i]) <= tol;
    return k;
}

void TVmDVector::ScalarMultiply(double theScalar) {
    DOps::scalarMultiply(FVector, FCount, theScalar);
}
void TVmDVector::Negate() {
    DOps::negate(FVector, FCount);
}
void TVmDVector::Increment(double aIncValue) {
    DOps::increment(FVector, FCount, aIncValue);
}

bool TVmDVector::Invert() {
    bool noZero = true;
    for (int32_t i = 0; i < FCount; ++i) {
        if (FVector[i] != 0) {
            FVector[i] = 1 / FVector[i];
        } else {
            noZero = false;
        }
    }
    return noZero;
}

void TVmDVector::VectorAdd(const TVmDVector* aIncVector) {
    if (!aIncVector || aIncVector->Count() != FCount) return;
    const double* y = aIncVector->Vector();
    for (int32_t i = 0; i < FCount; ++i)
        FVector[i] = FVector[i] + y[i];
}

void TVmDVector::VectorAddScaled(const TVmDVector* aIncVector, double aScalar) {
    if (!aIncVector || aIncVector->Count() != FCount) return;
    const double* y = aIncVector->Vector();
    for (int32_t i = 0; i < FCount; ++i)
        FVector[i] = FVector[i] + y[i] * aScalar;
}

void TVmDVector::VectorSubtract(const TVmDVector* aDecVector) {
    if (!aDecVector || aDecVector->Count() != FCount) return;
    const double* y = aDecVector->Vector();
    for (int32_t i = 0; i < FCount; ++i)
        FVector[i] = FVector[i] - y[i];
}

double TVmDVector::Sum() const {
    return DOps::sum(FVector, FCount);
}
double TVmDVector::Norm2() const {
    return DOps::norm2(FVector, FCount);
}
double TVmDVector::NormInfinity() const {
    return DOps::normInfinity(FVector, FCount);
}
double TVmDVector::Average() const {
    return DOps::average(FVector, FCount);
}
double TVmDVector::StandardDeviation() const {
    return DOps::standardDeviation(FVector, FCount);
}
void TVmDVector::Normalize() {
    DOps::normalize(FVector, FCount);
}
void TVmDVector::NormalizeInfinityNorm() {
    DOps::normalizeInfinityNorm(FVector, FCount);
}

void TVmDVector::VectorStats(double& avg, double& sd, double& minValue, double& maxValue,
                             int32_t& minPos, int32_t& maxPos) const {
    DOps::stats(FVector, FCount, avg, sd, minValue, maxValue, minPos, maxPos);
}

int32_t TVmDVector::GetMinPos() const {
    return DOps::minPos(FVector, FCount);
}
int32_t TVmDVector::GetMaxPos() const {
    return DOps::maxPos(FVector, FCount);
}
int32_t TVmDVector::GetNanPos() const {
    return DOps::nanPos(FVector, FCount);
}

double TVmDVector::GetMinValue(int32_t& minPos) const {
    minPos = GetMinPos();
    return Get(minPos);
}

double TVmDVector::GetMaxValue(int32_t& maxPos, bool useAbs) const {
    return DOps::maxValue(FVector, FCount, maxPos, useAbs);
}

int32_t TVmDVector::GetMaxPosStartAt(int32_t startingPos) const {
    if (startingPos < 1) startingPos = 1;
    return DOps::maxPos(FVector, FCount, startingPos - 1);
}

void TVmDVector::GetMinMaxValues(double& minValue, double& maxValue) const {
    minValue = 0.0;
    maxValue = 0.0;
    if (FCount == 0) return;
    minValue = FVector[0];
    maxValue = FVector[0];
    for (int32_t i = 1; i < FCount; ++i) {
        if (FVector[i] < minValue) minValue = FVector[i];
        if (FVector[i] > maxValue) maxValue = FVector[i];
    }
}

int32_t TVmDVector::FindFirst(double theValue, bool isOrdered, bool orGreaterThan) const {
    return DOps::findFirst(FVector, FCount, theValue, isOrdered, orGreaterThan);
}

float TVmDVector::FindOrderedInterpolate(double theValue, bool& tooSmall, bool& tooLarge) const {
    return DOps::findOrderedInterpolate(FVector, FCount, theValue, tooSmall, tooLarge);
}

double TVmDVector::ValueInterpolate(float index) const {
    return DOps::valueInterpolate(FVector, FCount, index);
}

double TVmDVector::DotProduct(const TVmDVector* other) const {
    if (!other || other->Count() != FCount) return 0.0;
    const double* y = other->Vector();
    // Two lanes: odd positions into the first sum, even ones into the second.
    double s1 = 0.0, s2 = 0.0;
    int32_t i = 0;
    for (; i + 1 < FCount; i += 2) {
        s1 += FVector[i] * y[i];
        s2 += FVector[i + 1] * y[i + 1];
    }
    if (i < FCount) s1 += FVector[i] * y[i];
    return s1 + s2;
}

double TVmDVector::Correlation(const TVmDVector* other) const {
    if (!other) return 0.0;
    return Correlation(other, Average(), StandardDeviation(), other->Average(),
                       other->StandardDeviation());
}

double TVmDVector::Correlation(const TVmDVector* other, double avg, double sd) const {
    if (!other) return 0.0;
    return Correlation(other, avg, sd, other->Average(), other->StandardDeviation());
}

double TVmDVector::Correlation(const TVmDVector* other, double avg, double sd, double otherAvg,
                               double otherSd) const {
    if (!other || other->Count() != FCount || FCount == 0 || sd == 0 || otherSd == 0) return 0.0;
    const double* y = other->Vector();
    double s = 0.0;
    for (int32_t i = 0; i < FCount; ++i)
        s += (FVector[i] - avg) * (y[i] - otherAvg);
    return s / FCount / (sd * otherSd);
}

// ---------------------------------------------------------------------------
// TVmSVector

bool TVmSVector::Sorted(bool lowToHigh) const {
    return SOps::sorted(FVector, FCount, lowToHigh);
}
void TVmSVector::Sort(bool lowToHigh) {
    SOps::sort(FVector, FCount, lowToHigh);
}

void TVmSVector::GetOrder(bool lowToHigh, TVmIVector* index) const {
    if (!index) return;
    index->SetCount(FCount);
    int32_t* e = index->Vector();
    if (FCount > 0 && e[0] == 0) {
        for (int32_t i = 0; i < FCount; ++i)
            e[i] = i + 1;
    }
    detail::heapSort(e, FCount, [this, lowToHigh](int32_t a, int32_t b) {
        double va = Get(a), vb = Get(b);
        return lowToHigh ? va > vb : vb > va;
    });
}

void TVmSVector::CopyToSameSize(TVmSVector* dest) const {
    if (!dest || dest == this) return;
    int32_t n = FCount < dest->Capacity() ? FCount : dest->Capacity();
    if (n > 0) std::copy(FVector, FVector + n, dest->Vector());
}

void TVmSVector::CopyTo(TVmDVector* dest) const {
    if (!dest) return;
    dest->Clear();
    for (int32_t i = 0; i < FCount; ++i)
        dest->Add(FVector[i]);
}

int32_t TVmSVector::RoundSmallToZero(float aSmallValue) {
    return SOps::roundSmallToZero(FVector, FCount, aSmallValue);
}
bool TVmSVector::NonZero() const {
    return SOps::nonZero(FVector, FCount);
}
int32_t TVmSVector::NumberZero(double aTol) const {
    return SOps::numberZero(FVector, FCount, aTol);
}
void TVmSVector::ScalarMultiply(double theScalar) {
    SOps::scalarMultiply(FVector, FCount, theScalar);
}
void TVmSVector::Negate() {
    SOps::negate(FVector, FCount);
}
void TVmSVector::Increment(float aIncValue) {
    SOps::increment(FVector, FCount, aIncValue);
}
double TVmSVector::Sum() const {
    return SOps::sum(FVector, FCount);
}
double TVmSVector::Norm2() const {
    return SOps::norm2(FVector, FCount);
}
double TVmSVector::NormInfinity() const {
    return SOps::normInfinity(FVector, FCount);
}
double TVmSVector::Average() const {
    return SOps::average(FVector, FCount);
}
double TVmSVector::StandardDeviation() const {
    return SOps::standardDeviation(FVector, FCount);
}
void TVmSVector::Normalize() {
    SOps::normalize(FVector, FCount);
}
void TVmSVector::NormalizeInfinityNorm() {
    SOps::normalizeInfinityNorm(FVector, FCount);
}

void TVmSVector::VectorStats(double& avg, double& sd, double& minValue, double& maxValue,
                             int32_t& minPos, int32_t& maxPos) const {
    SOps::stats(FVector, FCount, avg, sd, minValue, maxValue, minPos, maxPos);
}

int32_t TVmSVector::GetMinPos() const {
    return SOps::minPos(FVector, FCount);
}
int32_t TVmSVector::GetMaxPos() const {
    return SOps::maxPos(FVector, FCount);
}
int32_t TVmSVector::GetNanPos() const {
    return SOps::nanPos(FVector, FCount);
}

float TVmSVector::GetMinValue(int32_t& minPos) const {
    minPos = GetMinPos();
    return Get(minPos);
}

float TVmSVector::GetMaxValue(int32_t& maxPos, bool useAbs) const {
    return SOps::maxValue(FVector, FCount, maxPos, useAbs);
}

int32_t TVmSVector::FindFirst(float theValue, bool isOrdered, bool orGreaterThan) const {
    return SOps::findFirst(FVector, FCount, theValue, isOrdered, orGreaterThan);
}

float TVmSVector::FindOrderedInterpolate(float theValue, bool& tooSmall, bool& tooLarge) const {
    return SOps::findOrderedInterpolate(FVector, FCount, theValue, tooSmall, tooLarge);
}

float TVmSVector::ValueInterpolate(float index) const {
    return static_cast<float>(SOps::valueInterpolate(FVector, FCount, index));
}

uint16_t TVmSVector::StoreWithMemoryCheck(TStream& s, bool includeCount) const {
    try {
        Store(s, includeCount);
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    } catch (...) {
        return 2;
    }
}

void TVmSVector::StoreWithKey(TStream& s, const TVmIVector& keys) const {
    std::vector<float> block(static_cast<std::size_t>(keys.Count()));
    for (int32_t i = 0; i < keys.Count(); ++i)
        block[i] = Get(keys.Vector()[i]);
    s.WriteBuffer(block.data(), block.size() * sizeof(float));
}

void TVmSVector::LoadWithKey(TStream& s, int32_t theCount, const TVmIVector& keys) {
    s.RequireRemaining(static_cast<int64_t>(keys.Count()) * 4, "keyed vector block");
    Clear();
    SetCount(theCount);
    std::vector<float> block(static_cast<std::size_t>(keys.Count()));
    s.ReadBuffer(block.data(), block.size() * sizeof(float));
    for (int32_t i = 0; i < keys.Count(); ++i) {
        int32_t k = keys.Vector()[i];
        if (k >= 1 && k <= FCount) FVector[k - 1] = block[i];
    }
}

}  // namespace kx
