// The dense matrix base and the body shared by the real, single and complex
// matrices, instantiated here for the three element types.
#include "core/numeric/DenseMatrix.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric/DenseMatrixComplex.hpp"
#include "core/numeric/DenseMatrixSingle.hpp"
#include "core/numeric/DenseMatrixText.hpp"
#include "core/io/Stream.hpp"

namespace kx {

namespace {

constexpr double kZeroRowTolerance = 1e-9;
constexpr double kSmallPivot = 1e-7;
constexpr double kFailedPivot = 1e-15;

// ---- the element rules where the real and the complex matrices differ -----

// Copies and transposes of the real matrices keep the reference to their
// object; those of the complex matrix do not.
template <typename E>
constexpr bool kHandsOnTheObject = !std::is_same_v<E, VmDComplex>;

inline bool isZero(double x) {
    return x == 0.0;  // a NaN counts as non-zero
}
inline bool isZero(const VmDComplex& z) {
    return z.IsZero();
}

// The value a sum or difference of elements is formed in: 8-byte reals for
// the real element types, the complex number itself for complex ones.
inline double widened(double x) {
    return x;
}
inline const VmDComplex& widened(const VmDComplex& z) {
    return z;
}

inline double magnitude(double x) {
    return std::fabs(x);
}
inline double magnitude(const VmDComplex& z) {
    return z.Magnitude();
}

template <typename E>
E fromReal(double x) {
    return static_cast<E>(x);
}
template <>
VmDComplex fromReal<VmDComplex>(double x) {
    return VmDComplex{x, 0.0};
}

inline double reciprocal(double x) {
    return 1.0 / x;
}
inline VmDComplex reciprocal(const VmDComplex& z) {
    return z.Reciprocal();
}

// The solution of the 1 x 1 system a x = rhs.
template <typename E>
E solveOneByOne(E rhs, E a) {
    return rhs / a;
}
template <>
VmDComplex solveOneByOne<VmDComplex>(VmDComplex rhs, VmDComplex a) {
    return rhs.Multiply(a.Reciprocal());
}

// Element within the tolerance of zero: by absolute value for the reals, by
// squared magnitude against the squared tolerance for complex numbers.
inline bool withinTolerance(double x, double tol) {
    return std::fabs(x) <= tol;
}
inline bool withinTolerance(const VmDComplex& z, double tol) {
    return z.MagnitudeSquared() <= tol * tol;
}

// The largest magnitude among the first n elements of a row, NaNs skipped.
template <typename E>
double largestMagnitude(const E* row, int32_t n) {
    double big = 0.0;
    for (int32_t j = 0; j < n; ++j)
        if (std::fabs(row[j]) > big) big = std::fabs(row[j]);
    return big;
}
template <>
double largestMagnitude<VmDComplex>(const VmDComplex* row, int32_t n) {
    double big2 = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double m2 = row[j].MagnitudeSquared();
        if (m2 > big2) big2 = m2;
    }
    return std::sqrt(big2);
}

// The column norms. The reals sum squares (2-norm) or take the largest
// absolute value (infinity norm) and divide by the norm; the complex matrix
// works on squared magnitudes, takes the root at the end and scales by the
// norm's reciprocal.
inline double normTerm(double x, bool infinity) {
    return infinity ? std::fabs(x) : x * x;
}
inline double normTerm(const VmDComplex& z, bool) {
    return z.MagnitudeSquared();
}
template <typename E>
double normFrom(double accumulated, bool infinity) {
    return infinity ? accumulated : std::sqrt(accumulated);
}
template <>
double normFrom<VmDComplex>(double accumulated, bool) {
    return std::sqrt(accumulated);
}
template <typename E>
E dividedByNorm(E x, double norm) {
    return static_cast<E>(x / norm);
}
template <>
VmDComplex dividedByNorm<VmDComplex>(VmDComplex z, double norm) {
    return z.Scale(1.0 / norm);
}

}  // namespace

// ---------------------------------------------------------------------------
// TVmFullMatrixBasic

TVmFullMatrixBasic::~TVmFullMatrixBasic() = default;

TVmFullMatrixBasic::TVmFullMatrixBasic(TVmFullMatrixBasic&& other) noexcept
    : RowPerm(std::move(other.RowPerm)),
      Name(std::move(other.Name)),
      TheObject(other.TheObject),
      fRowCapacity(other.fRowCapacity),
      fColCapacity(other.fColCapacity),
      fRowCount(other.fRowCount),
      fColCount(other.fColCount),
      fAlwaysSquare(other.fAlwaysSquare),
      fFactorFailed(other.fFactorFailed) {
    other.fRowCapacity = other.fColCapacity = other.fRowCount = other.fColCount = 0;
}

TVmFullMatrixBasic& TVmFullMatrixBasic::operator=(TVmFullMatrixBasic&& other) noexcept {
    if (this != &other) {
        RowPerm = std::move(other.RowPerm);
        Name = std::move(other.Name);
        TheObject = other.TheObject;
        fRowCapacity = other.fRowCapacity;
        fColCapacity = other.fColCapacity;
        fRowCount = other.fRowCount;
        fColCount = other.fColCount;
        fAlwaysSquare = other.fAlwaysSquare;
        fFactorFailed = other.fFactorFailed;
        other.fRowCapacity = other.fColCapacity = other.fRowCount = other.fColCount = 0;
    }
    return *this;
}

void TVmFullMatrixBasic::SetRowCount(int32_t value) {
    if (value != fRowCapacity) SetRowCapacity(value);
}

void TVmFullMatrixBasic::SetColCount(int32_t value) {
    if (value < 0) return;
    fColCount = value;
    if (value != fColCapacity) SetColCapacity(value);
}

void TVmFullMatrixBasic::SetAlwaysSquare(bool value) {
    fAlwaysSquare = value;
    if (value) {
        int32_t n = std::max(fRowCount, fColCount);
        SetCount(n, n);
    }
}

bool TVmFullMatrixBasic::SetCount(int32_t tRowCount, int32_t tColCount) {
    if (tRowCount < 0 || tColCount < 0) return false;
    SetRowCount(tRowCount);
    SetColCount(tColCount);
    return true;
}

void TVmFullMatrixBasic::SetCapacity(int32_t tRowCapacity, int32_t tColCapacity) {
    SetColCapacity(tColCapacity);
    SetRowCapacity(tRowCapacity);
    if (fColCount > fColCapacity) fColCount = fColCapacity;
    if (fRowCount > fRowCapacity) fRowCount = fRowCapacity;
}

void TVmFullMatrixBasic::AddNewRows(int32_t newRows) {
    SetRowCapacity(fRowCount + newRows);
}

void TVmFullMatrixBasic::DeleteColumns(int32_t aStartCol, int32_t aEndCol) {
    if (aStartCol < 1 || aStartCol > aEndCol || aEndCol > fColCount) return;
    if (aStartCol == 1 && aEndCol == fColCount) {
        Clear();
        return;
    }
    deleteRowRange(aStartCol, aEndCol);
    SetColCount(fColCount - (aEndCol - aStartCol + 1));
}

void TVmFullMatrixBasic::Clear() {
    SetCount(0, 0);
    RowPerm.reset();
    fFactorFailed = false;
}

double TVmFullMatrixBasic::GetValueSlow(int32_t, int32_t) const {
    return 0.0;
}

void TVmFullMatrixBasic::SetValueSlow(int32_t, int32_t, double) {}

uint8_t TVmFullMatrixBasic::storeHeader(TStream& S, int32_t TheVersion, bool withPerm) const {
    uint8_t flags = 0;
    if (!Name.empty()) flags |= 1;
    if (IsScalar()) flags |= 2;
    if (fAlwaysSquare) flags |= 4;
    if (withPerm && RowPerm) flags |= 8;
    S.WriteValue<uint8_t>(flags);
    if (flags & 1) DenseMatrixText::writeName(Name, S, TheVersion > 264);
    return flags;
}

void TVmFullMatrixBasic::storePerm(TStream& S) const {
    RowPerm->Store(S, true);
}

void TVmFullMatrixBasic::loadPerm(TStream& S) {
    int32_t n = S.ReadValue<int32_t>();
    if (n < 0) throw EReadError("Matrix permutation: negative count");
    S.RequireRemaining(static_cast<int64_t>(n) * 4, "matrix permutation");
    auto perm = std::make_unique<TVmIVector>(n);
    const int32_t bound = std::max(fRowCount, n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t v = S.ReadValue<int32_t>();
        if (v < 0 || v > bound) throw EReadError("Matrix permutation: entry out of range");
        perm->Add(v);
    }
    RowPerm = std::move(perm);
}

// ---------------------------------------------------------------------------
// TVmDenseMatrix: construction and streams

template <typename E, typename RowT, typename Derived>
TVmDenseMatrix<E, RowT, Derived>::TVmDenseMatrix(const std::string& tName) {
    Name = tName;
}

template <typename E, typename RowT, typename Derived>
TVmDenseMatrix<E, RowT, Derived>::TVmDenseMatrix(const std::string& tName, bool tAlwaysSquare,
                                                 int32_t tRows, int32_t tCols) {
    Name = tName;
    fAlwaysSquare = tAlwaysSquare;
    fRows.reserve(static_cast<size_t>(std::max(tRows, 0)));
    SetCount(tRows < 0 ? 1 : tRows, tCols < 0 ? 1 : tCols);
}

template <typename E, typename RowT, typename Derived>
std::unique_ptr<Derived> TVmDenseMatrix<E, RowT, Derived>::Create(const std::string& tName,
                                                                  bool tAlwaysSquare) {
    auto m = std::make_unique<Derived>(tName, false, 1, 1);
    m->SetAlwaysSquare(tAlwaysSquare);
    return m;
}

template <typename E, typename RowT, typename Derived>
std::unique_ptr<Derived> TVmDenseMatrix<E, RowT, Derived>::Duplicate(const std::string& tName,
                                                                     const Derived& SourceMatrix) {
    auto m = std::make_unique<Derived>(tName);
    m->fAlwaysSquare = SourceMatrix.fAlwaysSquare;
    SourceMatrix.copyElementsTo(*m);
    return m;
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::Store(TStream& S, int32_t TheVersion) const {
    uint8_t flags = storeHeader(S, TheVersion, true);
    if (flags & 2) {
        S.WriteValue<E>(GetValueFast(1, 1));
        return;
    }
    S.WriteValue<int32_t>(fRowCount);
    S.WriteValue<int32_t>(fColCount);
    storeElements(S);
    if (flags & 8) storePerm(S);
}

template <typename E, typename RowT, typename Derived>
std::unique_ptr<Derived> TVmDenseMatrix<E, RowT, Derived>::Load(TStream& S, int32_t TheVersion) {
    auto m = std::make_unique<Derived>(std::string(), false, 1, 1);
    uint8_t flags = S.ReadValue<uint8_t>();
    if (flags & 0xF0) throw EReadError("Matrix: unknown flags");
    if (flags & 1) m->Name = DenseMatrixText::readName(S, TheVersion > 264);
    m->fAlwaysSquare = (flags & 4) != 0;
    if (flags & 2) {
        m->SetValueFast(1, 1, S.ReadValue<E>());
        return m;
    }
    int32_t rows = S.ReadValue<int32_t>();
    int32_t cols = S.ReadValue<int32_t>();
    DenseMatrixText::checkedElementBytes(S, rows, cols, sizeof(E));
    m->SetCount(rows, cols);
    m->loadElements(S);
    if (flags & 8) m->loadPerm(S);
    return m;
}

// ---------------------------------------------------------------------------
// TVmDenseMatrix: storage and elements

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::SetRowCapacity(int32_t value) {
    if (value < 0 || value == fRowCapacity) return;
    if (value > fRowCapacity) {
        fRows.reserve(static_cast<size_t>(value));
        while (static_cast<int32_t>(fRows.size()) < value) {
            auto row = std::make_unique<RowT>(fColCapacity);
            for (int32_t j = 0; j < fColCapacity; ++j)
                row->Add(E{});
            fRows.push_back(std::move(row));
        }
    } else {
        while (static_cast<int32_t>(fRows.size()) > value)
            fRows.pop_back();
        fRows.shrink_to_fit();
    }
    fRowCount = static_cast<int32_t>(fRows.size());
    fRowCapacity = value;
    if (value == 0) {
        fColCount = 0;
        fColCapacity = 0;
    }
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::SetColCapacity(int32_t value) {
    if (value < 0 || value == fColCapacity) return;
    for (auto& row : fRows) {
        if (value > fColCapacity) {
            if (row->Capacity() < value) row->SetCapacity(value);
            while (row->Count() < value)
                row->Add(E{});
        } else {
            row->DeleteRange(value + 1, row->Count());
        }
    }
    fColCapacity = value;
    if (fColCount > value) fColCount = value;
    if (value == 0) SetRowCapacity(0);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::deleteRowRange(int32_t a, int32_t b) {
    for (auto& row : fRows)
        row->DeleteRange(a, b);
}

template <typename E, typename RowT, typename Derived>
E TVmDenseMatrix<E, RowT, Derived>::GetValue(int32_t TheRow, int32_t TheCol) const {
    if (TheRow < 1 || TheRow > fRowCount || TheCol < 1 || TheCol > fColCount) return E{};
    return GetValueFast(TheRow, TheCol);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::SetValue(int32_t TheRow, int32_t TheCol, E TheValue) {
    if (TheRow < 1 || TheCol < 1) return;
    if (TheRow > fRowCount) SetRowCount(TheRow);
    if (TheCol > fColCount) SetColCount(TheCol);
    SetValueFast(TheRow, TheCol, TheValue);
}

template <typename E, typename RowT, typename Derived>
RowT* TVmDenseMatrix<E, RowT, Derived>::rowGrow(int32_t TheRow) {
    if (TheRow < 1) return nullptr;
    if (TheRow > fRowCount) SetRowCount(TheRow);
    return rowAt(TheRow);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::ZeroOut() {
    for (int32_t i = 1; i <= fRowCount; ++i)
        std::fill(rowData(i), rowData(i) + fColCount, E{});
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::SetDiagValues(E TheDiagValue) {
    for (int32_t i = 1; i <= MinRowCountColCount(); ++i)
        rowData(i)[i - 1] = TheDiagValue;
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::InterchangeColumns(int32_t firstCol, int32_t secondCol) {
    if (firstCol < 1 || firstCol > fColCount || secondCol < 1 || secondCol > fColCount) return;
    for (int32_t i = 1; i <= fRowCount; ++i)
        std::swap(rowData(i)[firstCol - 1], rowData(i)[secondCol - 1]);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::SquareTranspose() {
    const int32_t n = std::min(fRowCount, fColCount);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j)
            std::swap(rowData(i)[j - 1], rowData(j)[i - 1]);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::storeElements(TStream& S) const {
    for (int32_t i = 1; i <= fRowCount; ++i)
        S.WriteBuffer(rowData(i), sizeof(E) * static_cast<size_t>(fColCount));
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::loadElements(TStream& S) {
    for (int32_t i = 1; i <= fRowCount; ++i)
        S.ReadBuffer(rowData(i), sizeof(E) * static_cast<size_t>(fColCount));
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::copyElementsTo(TVmDenseMatrix& dest) const {
    dest.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        std::copy(rowData(i), rowData(i) + fColCount, dest.rowData(i));
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::transposeInto(TVmDenseMatrix& dest) const {
    dest.SetCount(fColCount, fRowCount);
    for (int32_t i = 1; i <= fRowCount; ++i) {
        const E* r = rowData(i);
        for (int32_t j = 1; j <= fColCount; ++j)
            dest.rowData(j)[i - 1] = r[j - 1];
    }
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::CopyTo(Derived& Dest) const {
    if (&Dest == this) return;
    copyElementsTo(Dest);
    if constexpr (kHandsOnTheObject<E>) Dest.TheObject = TheObject;
}

// ---------------------------------------------------------------------------
// TVmDenseMatrix: whole-matrix operations

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::Pack() {
    int32_t lastRow = 0, lastCol = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            if (!isZero(GetValueFast(i, j))) {
                lastRow = i;
                lastCol = std::max(lastCol, j);
            }
    SetCapacity(lastRow, lastCol);
    if (fAlwaysSquare) SetAlwaysSquare(true);
}

template <typename E, typename RowT, typename Derived>
int32_t TVmDenseMatrix<E, RowT, Derived>::RoundSmallToZero(Tolerance aSmallValue) {
    int32_t n = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        n += rowAt(i)->RoundSmallToZero(aSmallValue);
    return n;
}

template <typename E, typename RowT, typename Derived>
int32_t TVmDenseMatrix<E, RowT, Derived>::HasZeroRow(Tolerance theZeroTol) const {
    for (int32_t i = 1; i <= fRowCount; ++i) {
        bool zero = true;
        for (int32_t j = 1; j <= fColCount && zero; ++j)
            zero = withinTolerance(GetValueFast(i, j), theZeroTol);
        if (zero) return i;
    }
    return -1;
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::normalizeColumn(int32_t theCol, bool infinity) {
    if (theCol < 1 || theCol > fColCount) return;
    double accumulated = 0.0;
    for (int32_t i = 1; i <= fRowCount; ++i) {
        const double term = normTerm(GetValueFast(i, theCol), infinity);
        accumulated = infinity ? std::max(accumulated, term) : accumulated + term;
    }
    if (!(accumulated > 0)) return;
    const double norm = normFrom<E>(accumulated, infinity);
    for (int32_t i = 1; i <= fRowCount; ++i)
        SetValueFast(i, theCol, dividedByNorm(GetValueFast(i, theCol), norm));
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::NormalizeColumn(int32_t theCol) {
    normalizeColumn(theCol, false);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::NormalizeColumns() {
    for (int32_t j = 1; j <= fColCount; ++j)
        normalizeColumn(j, false);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::NormalizeColumnInfinity(int32_t theCol) {
    normalizeColumn(theCol, true);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::NormalizeColumnsInfinity() {
    for (int32_t j = 1; j <= fColCount; ++j)
        normalizeColumn(j, true);
}

// ---------------------------------------------------------------------------
// TVmDenseMatrix: columns

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::GetColumn(int32_t aCol, RowT* aVector) const {
    if (!aVector || aCol < 1 || aCol > fColCount) return false;
    aVector->SetCount(fRowCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        aVector->Vector()[i - 1] = GetValueFast(i, aCol);
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::SetColumn(int32_t aCol, const RowT* aVector) {
    if (!aVector || aCol < 1 || aCol > fColCount || aVector->Count() != fRowCount) return false;
    for (int32_t i = 1; i <= fRowCount; ++i)
        SetValueFast(i, aCol, aVector->Vector()[i - 1]);
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::SetColumnDiff(int32_t aCol, const RowT* aVector1,
                                                     const RowT* aVector2) {
    if (!aVector1 || !aVector2 || aCol < 1 || aCol > fColCount || aVector1->Count() != fRowCount ||
        aVector2->Count() != fRowCount)
        return false;
    for (int32_t i = 1; i <= fRowCount; ++i)
        SetValueFast(i, aCol,
                     static_cast<E>(widened(aVector1->Vector()[i - 1]) -
                                    widened(aVector2->Vector()[i - 1])));
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::InsertColumnAtEnd(const RowT* aVector) {
    if (!aVector || aVector->Count() == 0) return false;
    if (aVector->Count() > fRowCount) SetRowCount(aVector->Count());
    SetColCount(fColCount + 1);
    return SetColumn(fColCount, aVector);
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::InsertColumn(int32_t aColIndex) {
    if (aColIndex < 1 || aColIndex > fColCount + 1) aColIndex = fColCount + 1;
    SetColCount(fColCount + 1);
    for (int32_t i = 1; i <= fRowCount; ++i) {
        for (int32_t j = fColCount; j > aColIndex; --j)
            SetValueFast(i, j, GetValueFast(i, j - 1));
        SetValueFast(i, aColIndex, E{});
    }
}

// ---------------------------------------------------------------------------
// TVmDenseMatrix: arithmetic and transposition

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::Add(const Derived& OtherMatrix, Derived* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmDenseMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j,
                           static_cast<E>(widened(GetValueFast(i, j)) +
                                          widened(OtherMatrix.GetValueFast(i, j))));
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::Subtract(const Derived& OtherMatrix, Derived* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmDenseMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j,
                           static_cast<E>(widened(GetValueFast(i, j)) -
                                          widened(OtherMatrix.GetValueFast(i, j))));
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::ScalarMultiply(E ScalarValue, Derived* ResultMatrix) {
    TVmDenseMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j, GetValueFast(i, j) * ScalarValue);
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::Multiply(const Derived* OtherMatrix, Derived* ResultMatrix) {
    if (!OtherMatrix) return false;
    if (OtherMatrix->IsScalar())
        return ScalarMultiply(OtherMatrix->GetValueFast(1, 1), ResultMatrix);
    if (!ResultMatrix || fColCount != OtherMatrix->fRowCount) return false;
    // The product cannot be formed in place over one of its operands.
    if (ResultMatrix == this || ResultMatrix == OtherMatrix) return false;
    const int32_t n = OtherMatrix->fColCount;
    ResultMatrix->SetCount(fRowCount, n);
    ResultMatrix->ZeroOut();
    // Row by row: each element of the result sums its products in the
    // order of k.
    for (int32_t i = 1; i <= fRowCount; ++i) {
        E* r = ResultMatrix->rowData(i);
        const E* a = rowData(i);
        for (int32_t k = 1; k <= fColCount; ++k) {
            const E aik = a[k - 1];
            const E* b = OtherMatrix->rowData(k);
            for (int32_t j = 0; j < n; ++j)
                r[j] = r[j] + aik * b[j];
        }
    }
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::VectorMultiplyR(RowT* TheVector) const {
    if (!TheVector || TheVector->Count() != fColCount) return false;
    std::vector<E> x(TheVector->Vector(), TheVector->Vector() + fColCount);
    TheVector->SetCount(fRowCount);
    for (int32_t i = 1; i <= fRowCount; ++i) {
        E acc{};
        const E* a = rowData(i);
        for (int32_t j = 0; j < fColCount; ++j)
            acc = acc + a[j] * x[static_cast<size_t>(j)];
        TheVector->Vector()[i - 1] = acc;
    }
    return true;
}

template <typename E, typename RowT, typename Derived>
void TVmDenseMatrix<E, RowT, Derived>::Transpose(Derived* ResultMatrix) {
    if (ResultMatrix && ResultMatrix != this) {
        transposeInto(*ResultMatrix);
        if constexpr (kHandsOnTheObject<E>) ResultMatrix->TheObject = TheObject;
        return;
    }
    Derived tmp(Name);
    tmp.fAlwaysSquare = fAlwaysSquare;
    transposeInto(tmp);
    tmp.copyElementsTo(*this);
}

// ---------------------------------------------------------------------------
// TVmDenseMatrix: LU factorisation (Crout's order, scaled partial pivoting),
// substitution and inverse

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::factorInto(bool ForceNonSingular, double Diagonal,
                                                  TVmIVector& perm) {
    const int32_t n = fRowCount;
    std::vector<double> s(static_cast<size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i) {
        const double big = largestMagnitude(rowData(i), n);
        if (big < kZeroRowTolerance) return false;
        s[static_cast<size_t>(i)] = 1.0 / big;
    }
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i < j; ++i) {
            E* ri = rowData(i);
            E sum = ri[j - 1];
            for (int32_t k = 1; k < i; ++k)
                sum = sum - ri[k - 1] * rowData(k)[j - 1];
            ri[j - 1] = sum;
        }
        double big = 0.0;
        int32_t imax = 0;
        for (int32_t i = j; i <= n; ++i) {
            E* ri = rowData(i);
            E sum = ri[j - 1];
            for (int32_t k = 1; k < j; ++k)
                sum = sum - ri[k - 1] * rowData(k)[j - 1];
            ri[j - 1] = sum;
            double d = s[static_cast<size_t>(i)] * magnitude(sum);
            if (d >= big) {
                big = d;
                imax = i;
            }
        }
        // Every candidate not a number: no pivot row exists for the column.
        if (imax == 0) return false;
        if (imax != j) {
            std::swap_ranges(rowData(imax), rowData(imax) + n, rowData(j));
            s[static_cast<size_t>(imax)] = s[static_cast<size_t>(j)];
        }
        perm.Put(j, imax);
        E* rj = rowData(j);
        if (!(magnitude(rj[j - 1]) >= kSmallPivot)) {
            if (ForceNonSingular) {
                rj[j - 1] = fromReal<E>(Diagonal);
            } else {
                rj[j - 1] = fromReal<E>(kFailedPivot);
                return false;
            }
        }
        if (j < n) {
            const E inv = reciprocal(rj[j - 1]);
            for (int32_t i = j + 1; i <= n; ++i)
                rowData(i)[j - 1] = rowData(i)[j - 1] * inv;
        }
    }
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::Factor(bool ForceNonSingular,
                                              double DiagonalForForceNonSingular) {
    if (!IsSquare()) return false;
    if (IsScalar()) return true;
    RowPerm = std::make_unique<TVmIVector>(TVmIVector::CreateAndFill(fRowCount));
    fFactorFailed = !factorInto(ForceNonSingular, DiagonalForForceNonSingular, *RowPerm);
    return !fFactorFailed;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::ForwardBackward(RowT* b) const {
    if (!b || b->Count() < fRowCount) return false;
    if (IsScalar()) {
        const E v = GetValueFast(1, 1);
        if (isZero(v)) return false;
        b->Vector()[0] = solveOneByOne(b->Vector()[0], v);
        return true;
    }
    const int32_t n = fRowCount;
    if (!RowPerm || RowPerm->Count() != n || !IsSquare() || fFactorFailed) return false;
    const int32_t* perm = RowPerm->Vector();
    // A failed factorisation leaves 0 entries (a loaded one too): refuse it
    // instead of reading outside the vector.
    for (int32_t i = 0; i < n; ++i)
        if (perm[i] < 1 || perm[i] > n) return false;
    E* x = b->Vector();
    int32_t ii = 0;
    for (int32_t i = 1; i <= n; ++i) {
        int32_t p = perm[i - 1];
        E sum = x[p - 1];
        x[p - 1] = x[i - 1];
        if (ii != 0) {
            const E* r = rowData(i);
            for (int32_t k = ii; k < i; ++k)
                sum = sum - r[k - 1] * x[k - 1];
        } else if (!isZero(sum)) {
            ii = i;
        }
        x[i - 1] = sum;
    }
    for (int32_t i = n; i >= 1; --i) {
        const E* r = rowData(i);
        E sum = x[i - 1];
        for (int32_t k = i + 1; k <= n; ++k)
            sum = sum - r[k - 1] * x[k - 1];
        x[i - 1] = sum / r[i - 1];
    }
    return true;
}

template <typename E, typename RowT, typename Derived>
bool TVmDenseMatrix<E, RowT, Derived>::Invert(Derived* ResultMatrix, bool ForceNonSingular,
                                              double DiagonalForForceNonSingular) {
    TVmDenseMatrix* R = ResultMatrix ? static_cast<TVmDenseMatrix*>(ResultMatrix) : this;
    if (R != this) CopyTo(*ResultMatrix);
    if (!R->Factor(ForceNonSingular, DiagonalForForceNonSingular)) return false;
    Derived work(R->Name, false, R->fRowCount, R->fColCount);
    work.fAlwaysSquare = R->fAlwaysSquare;
    RowT e = RowT::CreateAndFill(R->fRowCount);
    for (int32_t c = 1; c <= R->fColCount; ++c) {
        e.ZeroOut();
        e.Put(c, fromReal<E>(1.0));
        R->ForwardBackward(&e);
        work.SetColumn(c, &e);
    }
    // The inverse replaces the factors; the real matrices take the working
    // matrix's (empty) object reference with it.
    work.CopyTo(static_cast<Derived&>(*R));
    return true;
}

template class TVmDenseMatrix<double, TVmDVector, TVmFullMatrix>;
template class TVmDenseMatrix<float, TVmSVector, TVmFullSingleMatrix>;
template class TVmDenseMatrix<VmDComplex, TVmDCVector, TVmComplexFullMatrix>;

// ---------------------------------------------------------------------------
// Shared by the element classes: reads the stored matrix after its flags.

namespace DenseMatrixText {

namespace {
constexpr int64_t kMaxStreamElements = 1LL << 31;  // sane limit of one stored matrix
constexpr int32_t kMaxEmptyRows = 1 << 20;         // rows of a stored matrix without columns
}  // namespace

int64_t checkedElementBytes(TStream& S, int32_t rows, int32_t cols, size_t elementSize) {
    if (rows < 0 || cols < 0) throw EReadError("Matrix: negative row or column count");
    const int64_t count = static_cast<int64_t>(rows) * cols;
    if (count > kMaxStreamElements) throw EReadError("Matrix: too many elements");
    // Rows without columns need no bytes but each is still an allocation.
    if (cols == 0 && rows > kMaxEmptyRows) throw EReadError("Matrix: row count out of range");
    const int64_t bytes = count * static_cast<int64_t>(elementSize);
    S.RequireRemaining(bytes, "matrix elements");
    return bytes;
}

}  // namespace DenseMatrixText

}  // namespace kx
