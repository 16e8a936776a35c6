#pragma once
// Internal: element-wise algorithms shared by the real and the
// single-precision dense matrices (arithmetic in 8-byte reals, results
// stored in the matrix's element type). Not a public interface.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kx {
namespace DenseMatrixAlgo {

template <typename M>
double valueColInterpolate(const M& A, int32_t iRow, double aCol) {
    if (iRow < 1 || iRow > A.RowCount() || A.ColCount() < 1) return 0.0;
    aCol = std::clamp(aCol, 1.0, static_cast<double>(A.ColCount()));
    int32_t c = static_cast<int32_t>(aCol);
    double f = aCol - c;
    double a = A.GetValueFast(iRow, c);
    if (f == 0.0) return a;
    return a + (A.GetValueFast(iRow, c + 1) - a) * f;
}

template <typename M>
double valueInterpolate(const M& A, double aRow, double aCol) {
    if (A.RowCount() < 1 || A.ColCount() < 1) return 0.0;
    aRow = std::clamp(aRow, 1.0, static_cast<double>(A.RowCount()));
    aCol = std::clamp(aCol, 1.0, static_cast<double>(A.ColCount()));
    int32_t r = static_cast<int32_t>(aRow), c = static_cast<int32_t>(aCol);
    double fr = aRow - r, fc = aCol - c;
    double a = A.GetValueFast(r, c);
    if (fr == 0.0 && fc == 0.0) return a;
    if (fc == 0.0) return a + fr * (A.GetValueFast(r + 1, c) - a);
    if (fr == 0.0) return a + fc * (A.GetValueFast(r, c + 1) - a);
    return (a * (c + 1 - aCol) + A.GetValueFast(r, c + 1) * fc) * (r + 1 - aRow) +
           (A.GetValueFast(r + 1, c) * (c + 1 - aCol) + A.GetValueFast(r + 1, c + 1) * fc) * fr;
}

template <typename M>
double findRowPosSorted(const M& A, int32_t aCol, double aValue) {
    const int32_t n = A.RowCount();
    if (aCol < 1 || aCol > A.ColCount() || n < 1) return 0.0;
    if (aValue <= A.GetValueFast(1, aCol)) return 1.0;
    if (aValue >= A.GetValueFast(n, aCol)) return n;
    int32_t lo = 1, hi = n;
    while (hi - lo > 1) {
        int32_t mid = (lo + hi) / 2;
        double v = A.GetValueFast(mid, aCol);
        if (v == aValue) return mid;
        if (aValue < v) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    double d = A.GetValueFast(hi, aCol) - A.GetValueFast(lo, aCol);
    return d > 0 ? lo + (aValue - A.GetValueFast(lo, aCol)) / d : lo;
}

template <typename M>
bool findValueIndexSorted(const M& A, int32_t aColIndex, int32_t aColData, double aValueIndex,
                          double& aValue) {
    aValue = 0.0;
    if (aColData < 1 || aColData > A.ColCount() || A.RowCount() < 1) return false;
    double p = findRowPosSorted(A, aColIndex, aValueIndex);
    if (p < 1) return false;
    int32_t r = static_cast<int32_t>(p);
    if (r < A.RowCount()) {
        double a = A.GetValueFast(r, aColData);
        aValue = a + (A.GetValueFast(r + 1, aColData) - a) * (p - r);
    } else {
        aValue = A.GetValueFast(r, aColData);
    }
    return true;
}

template <typename M>
void normalizeColumn(M& A, int32_t theCol, bool infinity) {
    using E = typename M::Element;
    if (theCol < 1 || theCol > A.ColCount()) return;
    double norm = 0.0;
    for (int32_t i = 1; i <= A.RowCount(); ++i) {
        double v = A.GetValueFast(i, theCol);
        if (infinity) {
            norm = std::max(norm, std::fabs(v));
        } else {
            norm += v * v;
        }
    }
    if (!infinity) norm = std::sqrt(norm);
    if (norm > 0)
        for (int32_t i = 1; i <= A.RowCount(); ++i)
            A.SetValueFast(i, theCol, static_cast<E>(A.GetValueFast(i, theCol) / norm));
}

// The largest value of a column (with useAbs the one of largest magnitude,
// returned with its sign) and its row, the first on ties.
template <typename M>
double getMaxColValue(const M& A, int32_t aColumn, int32_t& MaxPos, bool UseAbs) {
    MaxPos = 0;
    if (aColumn < 1 || aColumn > A.ColCount() || A.RowCount() < 1) return 0.0;
    double best = A.GetValueFast(1, aColumn);
    MaxPos = 1;
    for (int32_t i = 2; i <= A.RowCount(); ++i) {
        double v = A.GetValueFast(i, aColumn);
        if (UseAbs ? std::fabs(v) > std::fabs(best) : v > best) {
            best = v;
            MaxPos = i;
        }
    }
    return best;
}

template <typename M>
int32_t hasZeroRow(const M& A, double theZeroTol) {
    for (int32_t i = 1; i <= A.RowCount(); ++i) {
        bool zero = true;
        for (int32_t j = 1; j <= A.ColCount() && zero; ++j)
            zero = std::fabs(A.GetValueFast(i, j)) <= theZeroTol;
        if (zero) return i;
    }
    return -1;
}

template <typename M>
bool getNanPos(const M& A, int32_t& aRow, int32_t& aCol) {
    for (int32_t i = 1; i <= A.RowCount(); ++i)
        for (int32_t j = 1; j <= A.ColCount(); ++j)
            if (std::isnan(A.GetValueFast(i, j))) {
                aRow = i;
                aCol = j;
                return true;
            }
    aRow = 0;
    return false;
}

// Column operations over any element type.
template <typename M, typename V>
bool getColumn(const M& A, int32_t aCol, V* v) {
    if (!v || aCol < 1 || aCol > A.ColCount()) return false;
    v->SetCount(A.RowCount());
    for (int32_t i = 1; i <= A.RowCount(); ++i)
        v->Vector()[i - 1] = A.GetValueFast(i, aCol);
    return true;
}

template <typename M, typename V>
bool setColumn(M& A, int32_t aCol, const V* v) {
    if (!v || aCol < 1 || aCol > A.ColCount() || v->Count() != A.RowCount()) return false;
    for (int32_t i = 1; i <= A.RowCount(); ++i)
        A.SetValueFast(i, aCol, v->Vector()[i - 1]);
    return true;
}

template <typename M, typename V>
bool setColumnDiff(M& A, int32_t aCol, const V* v1, const V* v2) {
    using E = typename M::Element;
    if (!v1 || !v2 || aCol < 1 || aCol > A.ColCount() || v1->Count() != A.RowCount() ||
        v2->Count() != A.RowCount())
        return false;
    for (int32_t i = 1; i <= A.RowCount(); ++i)
        A.SetValueFast(i, aCol, static_cast<E>(v1->Vector()[i - 1] - v2->Vector()[i - 1]));
    return true;
}

template <typename M, typename V>
bool insertColumnAtEnd(M& A, const V* v) {
    if (!v || v->Count() == 0) return false;
    if (v->Count() > A.RowCount()) A.SetRowCount(v->Count());
    A.SetColCount(A.ColCount() + 1);
    return setColumn(A, A.ColCount(), v);
}

template <typename M>
void insertColumn(M& A, int32_t aColIndex) {
    using E = typename M::Element;
    if (aColIndex < 1 || aColIndex > A.ColCount() + 1) aColIndex = A.ColCount() + 1;
    A.SetColCount(A.ColCount() + 1);
    for (int32_t i = 1; i <= A.RowCount(); ++i) {
        for (int32_t j = A.ColCount(); j > aColIndex; --j)
            A.SetValueFast(i, j, A.GetValueFast(i, j - 1));
        A.SetValueFast(i, aColIndex, E{});
    }
}

}  // namespace DenseMatrixAlgo
}  // namespace kx
