#include "core/DenseMatrixComplex.hpp"

#include <algorithm>
#include <cmath>

#include "core/DenseMatrixAlgo.hpp"
#include "core/DenseMatrixText.hpp"
#include "core/Stream.hpp"

namespace kx {

namespace {
constexpr double kZeroRowTolerance = 1e-9;
constexpr double kSmallPivot = 1e-7;
constexpr double kFailedPivot = 1e-15;
}  // namespace

TVmComplexFullMatrix::TVmComplexFullMatrix(const std::string& tName) {
    Name = tName;
}

TVmComplexFullMatrix::TVmComplexFullMatrix(const std::string& tName, bool tAlwaysSquare,
                                           int32_t tRows, int32_t tCols) {
    Name = tName;
    fAlwaysSquare = tAlwaysSquare;
    SetCount(tRows < 0 ? 1 : tRows, tCols < 0 ? 1 : tCols);
}

std::unique_ptr<TVmComplexFullMatrix> TVmComplexFullMatrix::Create(const std::string& tName,
                                                                   bool tAlwaysSquare) {
    auto m = std::make_unique<TVmComplexFullMatrix>(tName, false, 1, 1);
    m->SetAlwaysSquare(tAlwaysSquare);
    return m;
}

std::unique_ptr<TVmComplexFullMatrix> TVmComplexFullMatrix::Duplicate(
    const std::string& tName, const TVmComplexFullMatrix& SourceMatrix) {
    auto m = std::make_unique<TVmComplexFullMatrix>(tName);
    m->fAlwaysSquare = SourceMatrix.fAlwaysSquare;
    SourceMatrix.copyElementsTo(*m);
    return m;
}

void TVmComplexFullMatrix::Store(TStream& S, int32_t TheVersion) const {
    uint8_t flags = storeHeader(S, TheVersion, true);
    if (flags & 2) {
        S.WriteValue<VmDComplex>(GetValueFast(1, 1));
        return;
    }
    S.WriteValue<int32_t>(fRowCount);
    S.WriteValue<int32_t>(fColCount);
    storeElements(S);
    if (flags & 8) storePerm(S);
}

std::unique_ptr<TVmComplexFullMatrix> TVmComplexFullMatrix::Load(TStream& S, int32_t TheVersion) {
    auto m = std::make_unique<TVmComplexFullMatrix>(std::string(), false, 1, 1);
    uint8_t flags = S.ReadValue<uint8_t>();
    if (flags & 0xF0) throw EReadError("Matrix: unknown flags");
    if (flags & 1) m->Name = DenseMatrixText::readName(S, TheVersion > 264);
    m->fAlwaysSquare = (flags & 4) != 0;
    if (flags & 2) {
        m->SetValueFast(1, 1, S.ReadValue<VmDComplex>());
        return m;
    }
    int32_t rows = S.ReadValue<int32_t>();
    int32_t cols = S.ReadValue<int32_t>();
    DenseMatrixText::checkedElementBytes(S, rows, cols, sizeof(VmDComplex));
    m->SetCount(rows, cols);
    m->loadElements(S);
    if (flags & 8) m->loadPerm(S);
    return m;
}

void TVmComplexFullMatrix::CopyTo(TVmComplexFullMatrix& Dest) const {
    if (&Dest != this) copyElementsTo(Dest);
}

void TVmComplexFullMatrix::Pack() {
    int32_t lastRow = 0, lastCol = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            if (!GetValueFast(i, j).IsZero()) {
                lastRow = i;
                lastCol = std::max(lastCol, j);
            }
    SetCapacity(lastRow, lastCol);
    if (fAlwaysSquare) SetAlwaysSquare(true);
}

int32_t TVmComplexFullMatrix::RoundSmallToZero(double aSmallValue) {
    int32_t n = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        n += rowAt(i)->RoundSmallToZero(aSmallValue);
    return n;
}

int32_t TVmComplexFullMatrix::HasZeroRow(double theZeroTol) const {
    const double tol2 = theZeroTol * theZeroTol;
    for (int32_t i = 1; i <= fRowCount; ++i) {
        bool zero = true;
        for (int32_t j = 1; j <= fColCount && zero; ++j)
            zero = GetValueFast(i, j).MagnitudeSquared() <= tol2;
        if (zero) return i;
    }
    return -1;
}

double TVmComplexFullMatrix::GetMaxColValue(int32_t aColumn, int32_t& MaxPos) const {
    MaxPos = 0;
    if (aColumn < 1 || aColumn > fColCount || fRowCount < 1) return 0.0;
    double best = -1.0;
    for (int32_t i = 1; i <= fRowCount; ++i) {
        double m2 = GetValueFast(i, aColumn).MagnitudeSquared();
        if (m2 > best) {
            best = m2;
            MaxPos = i;
        }
    }
    return std::sqrt(best);
}

void TVmComplexFullMatrix::NormalizeColumn(int32_t theCol) {
    if (theCol < 1 || theCol > fColCount) return;
    double s = 0.0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        s += GetValueFast(i, theCol).MagnitudeSquared();
    if (s > 0) {
        double f = 1.0 / std::sqrt(s);
        for (int32_t i = 1; i <= fRowCount; ++i)
            SetValueFast(i, theCol, GetValueFast(i, theCol).Scale(f));
    }
}

void TVmComplexFullMatrix::NormalizeColumns() {
    for (int32_t j = 1; j <= fColCount; ++j)
        NormalizeColumn(j);
}

void TVmComplexFullMatrix::NormalizeColumnInfinity(int32_t theCol) {
    if (theCol < 1 || theCol > fColCount) return;
    double m2 = 0.0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        m2 = std::max(m2, GetValueFast(i, theCol).MagnitudeSquared());
    if (m2 > 0) {
        double f = 1.0 / std::sqrt(m2);
        for (int32_t i = 1; i <= fRowCount; ++i)
            SetValueFast(i, theCol, GetValueFast(i, theCol).Scale(f));
    }
}

void TVmComplexFullMatrix::NormalizeColumnsInfinity() {
    for (int32_t j = 1; j <= fColCount; ++j)
        NormalizeColumnInfinity(j);
}

bool TVmComplexFullMatrix::GetColumn(int32_t aCol, TVmDCVector* aVector) const {
    return DenseMatrixAlgo::getColumn(*this, aCol, aVector);
}
bool TVmComplexFullMatrix::SetColumn(int32_t aCol, const TVmDCVector* aVector) {
    return DenseMatrixAlgo::setColumn(*this, aCol, aVector);
}
bool TVmComplexFullMatrix::SetColumnDiff(int32_t aCol, const TVmDCVector* aVector1,
                                         const TVmDCVector* aVector2) {
    return DenseMatrixAlgo::setColumnDiff(*this, aCol, aVector1, aVector2);
}
bool TVmComplexFullMatrix::InsertColumnAtEnd(const TVmDCVector* aVector) {
    return DenseMatrixAlgo::insertColumnAtEnd(*this, aVector);
}
void TVmComplexFullMatrix::InsertColumn(int32_t aColIndex) {
    DenseMatrixAlgo::insertColumn(*this, aColIndex);
}

bool TVmComplexFullMatrix::Add(const TVmComplexFullMatrix& OtherMatrix,
                               TVmComplexFullMatrix* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmComplexFullMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j, GetValueFast(i, j).Add(OtherMatrix.GetValueFast(i, j)));
    return true;
}

bool TVmComplexFullMatrix::Subtract(const TVmComplexFullMatrix& OtherMatrix,
                                    TVmComplexFullMatrix* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmComplexFullMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j, GetValueFast(i, j).Subtract(OtherMatrix.GetValueFast(i, j)));
    return true;
}

bool TVmComplexFullMatrix::ScalarMultiply(const VmDComplex& ScalarValue,
                                          TVmComplexFullMatrix* ResultMatrix) {
    TVmComplexFullMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j, GetValueFast(i, j).Multiply(ScalarValue));
    return true;
}

bool TVmComplexFullMatrix::Multiply(const TVmComplexFullMatrix* OtherMatrix,
                                    TVmComplexFullMatrix* ResultMatrix) {
    if (!OtherMatrix) return false;
    if (OtherMatrix->IsScalar())
        return ScalarMultiply(OtherMatrix->GetValueFast(1, 1), ResultMatrix);
    if (!ResultMatrix || fColCount != OtherMatrix->fRowCount) return false;
    if (ResultMatrix == this || ResultMatrix == OtherMatrix) return false;
    const int32_t n = OtherMatrix->fColCount;
    ResultMatrix->SetCount(fRowCount, n);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= n; ++j) {
            VmDComplex acc{0.0, 0.0};
            for (int32_t k = 1; k <= fColCount; ++k)
                acc.Inc(GetValueFast(i, k).Multiply(OtherMatrix->GetValueFast(k, j)));
            ResultMatrix->SetValueFast(i, j, acc);
        }
    return true;
}

bool TVmComplexFullMatrix::VectorMultiplyR(TVmDCVector* TheVector) const {
    if (!TheVector || TheVector->Count() != fColCount) return false;
    std::vector<VmDComplex> x(TheVector->Vector(), TheVector->Vector() + fColCount);
    TheVector->SetCount(fRowCount);
    for (int32_t i = 1; i <= fRowCount; ++i) {
        VmDComplex acc{0.0, 0.0};
        for (int32_t j = 1; j <= fColCount; ++j)
            acc.Inc(GetValueFast(i, j).Multiply(x[static_cast<size_t>(j - 1)]));
        TheVector->Vector()[i - 1] = acc;
    }
    return true;
}

bool TVmComplexFullMatrix::VectorMultiplyR(const TVmDCVector* TheRHSVector,
                                           TVmDCVector* TheResultVector) const {
    if (!TheRHSVector || !TheResultVector) return false;
    std::vector<VmDComplex> x(static_cast<size_t>(fColCount));
    for (int32_t j = 1; j <= fColCount; ++j)
        x[static_cast<size_t>(j - 1)] = TheRHSVector->Get(j);
    TheResultVector->SetCount(fRowCount);
    TheResultVector->ZeroOut();
    for (int32_t i = 1; i <= fRowCount; ++i) {
        VmDComplex acc{0.0, 0.0};
        for (int32_t j = 1; j <= fColCount; ++j)
            acc.Inc(GetValueFast(i, j).Multiply(x[static_cast<size_t>(j - 1)]));
        TheResultVector->Vector()[i - 1] = acc;
    }
    return true;
}

bool TVmComplexFullMatrix::VectorMultiplyR(const TVmDVector* TheRHSVector,
                                           TVmDCVector* TheResultVector) const {
    if (!TheRHSVector || !TheResultVector) return false;
    TVmDCVector x = TVmDCVector::CreateAndFill(fColCount);
    for (int32_t j = 1; j <= fColCount; ++j)
        x.Put(j, VmDComplex{TheRHSVector->Get(j), 0.0});
    return VectorMultiplyR(&x, TheResultVector);
}

void TVmComplexFullMatrix::Transpose(TVmComplexFullMatrix* ResultMatrix) {
    if (ResultMatrix && ResultMatrix != this) {
        transposeInto(*ResultMatrix);
        return;
    }
    TVmComplexFullMatrix tmp(Name);
    tmp.fAlwaysSquare = fAlwaysSquare;
    transposeInto(tmp);
    tmp.copyElementsTo(*this);
}

void TVmComplexFullMatrix::ValueCInc(int32_t aRow, int32_t aCol, const VmDComplex& aVmDComplex) {
    if (aRow < 1 || aRow > fRowCount) return;
    TVmDCVector* r = rowAt(aRow);
    r->Put(aCol, r->Get(aCol).Add(aVmDComplex));
}

void TVmComplexFullMatrix::ValueCDec(int32_t aRow, int32_t aCol, const VmDComplex& aVmDComplex) {
    if (aRow < 1 || aRow > fRowCount) return;
    TVmDCVector* r = rowAt(aRow);
    r->Put(aCol, r->Get(aCol).Subtract(aVmDComplex));
}

bool TVmComplexFullMatrix::Factor(bool ForceNonSingular, double DiagonalForForceNonSingular) {
    if (!IsSquare()) return false;
    if (IsScalar()) return true;
    fFactorFailed = !factorComplex(ForceNonSingular, DiagonalForForceNonSingular);
    return !fFactorFailed;
}

bool TVmComplexFullMatrix::factorComplex(bool ForceNonSingular,
                                         double DiagonalForForceNonSingular) {
    const int32_t n = fRowCount;
    RowPerm = std::make_unique<TVmIVector>(TVmIVector::CreateAndFill(n));
    std::vector<double> s(static_cast<size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i) {
        double big2 = 0.0;
        for (int32_t j = 1; j <= n; ++j) {
            double m2 = GetValueFast(i, j).MagnitudeSquared();
            if (m2 > big2) big2 = m2;
        }
        if (std::sqrt(big2) < kZeroRowTolerance) return false;
        s[static_cast<size_t>(i)] = 1.0 / std::sqrt(big2);
    }
    auto a = [this](int32_t i, int32_t j) -> VmDComplex& { return rowData(i)[j - 1]; };
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i < j; ++i) {
            VmDComplex sum = a(i, j);
            for (int32_t k = 1; k < i; ++k)
                sum.Dec(a(i, k).Multiply(a(k, j)));
            a(i, j) = sum;
        }
        double big = 0.0;
        int32_t imax = 0;
        for (int32_t i = j; i <= n; ++i) {
            VmDComplex sum = a(i, j);
            for (int32_t k = 1; k < j; ++k)
                sum.Dec(a(i, k).Multiply(a(k, j)));
            a(i, j) = sum;
            double d = s[static_cast<size_t>(i)] * sum.Magnitude();
            if (d >= big) {
                big = d;
                imax = i;
            }
        }
        if (imax == 0) return false;
        if (imax != j) {
            std::swap_ranges(rowData(imax), rowData(imax) + n, rowData(j));
            s[static_cast<size_t>(imax)] = s[static_cast<size_t>(j)];
        }
        RowPerm->Put(j, imax);
        if (!(a(j, j).Magnitude() >= kSmallPivot)) {
            if (ForceNonSingular) {
                a(j, j) = VmDComplex{DiagonalForForceNonSingular, 0.0};
            } else {
                a(j, j) = VmDComplex{kFailedPivot, 0.0};
                return false;
            }
        }
        if (j < n) {
            VmDComplex inv = a(j, j).Reciprocal();
            for (int32_t i = j + 1; i <= n; ++i)
                a(i, j) = a(i, j).Multiply(inv);
        }
    }
    return true;
}

bool TVmComplexFullMatrix::ForwardBackward(TVmDCVector* b) const {
    if (!b || b->Count() < fRowCount) return false;
    if (IsScalar()) {
        VmDComplex v = GetValueFast(1, 1);
        if (v.IsZero()) return false;
        b->Vector()[0] = b->Vector()[0].Multiply(v.Reciprocal());
        return true;
    }
    const int32_t n = fRowCount;
    if (!RowPerm || RowPerm->Count() != n || !IsSquare() || fFactorFailed) return false;
    const int32_t* perm = RowPerm->Vector();
    for (int32_t i = 0; i < n; ++i)
        if (perm[i] < 1 || perm[i] > n) return false;
    VmDComplex* x = b->Vector();
    int32_t ii = 0;
    for (int32_t i = 1; i <= n; ++i) {
        int32_t p = perm[i - 1];
        VmDComplex sum = x[p - 1];
        x[p - 1] = x[i - 1];
        if (ii != 0) {
            for (int32_t k = ii; k < i; ++k)
                sum.Dec(GetValueFast(i, k).Multiply(x[k - 1]));
        } else if (!sum.IsZero()) {
            ii = i;
        }
        x[i - 1] = sum;
    }
    for (int32_t i = n; i >= 1; --i) {
        VmDComplex sum = x[i - 1];
        for (int32_t k = i + 1; k <= n; ++k)
            sum.Dec(GetValueFast(i, k).Multiply(x[k - 1]));
        x[i - 1] = sum.Divide(GetValueFast(i, i));
    }
    return true;
}

bool TVmComplexFullMatrix::Invert(TVmComplexFullMatrix* ResultMatrix, bool ForceNonSingular,
                                  double DiagonalForForceNonSingular) {
    TVmComplexFullMatrix* R = ResultMatrix ? ResultMatrix : this;
    if (R != this) CopyTo(*R);
    if (!R->Factor(ForceNonSingular, DiagonalForForceNonSingular)) return false;
    TVmComplexFullMatrix work(R->Name, false, R->fRowCount, R->fColCount);
    work.fAlwaysSquare = R->fAlwaysSquare;
    TVmDCVector e = TVmDCVector::CreateAndFill(R->fRowCount);
    for (int32_t c = 1; c <= R->fColCount; ++c) {
        e.ZeroOut();
        e.Put(c, VmDComplex{1.0, 0.0});
        R->ForwardBackward(&e);
        work.SetColumn(c, &e);
    }
    work.CopyTo(*R);
    return true;
}

std::unique_ptr<TVmDCVector> TVmComplexFullMatrix::LeastSquares(const TVmDCVector* b) const {
    if (!b || b->Count() != fRowCount || fRowCount < 1 || fColCount < 1) return nullptr;
    TVmComplexFullMatrix At;
    transposeInto(At);
    auto x = std::make_unique<TVmDCVector>();
    At.VectorMultiplyR(b, x.get());
    TVmComplexFullMatrix N("", true, fColCount, fColCount);
    At.Multiply(this, &N);
    // A zero column makes the normal matrix fail before any pivot is forced;
    // no solution is passed off then.
    if (!N.Factor(true, 1e-8)) return nullptr;
    if (!N.ForwardBackward(x.get())) return nullptr;
    return x;
}

std::unique_ptr<TVmDCVector> TVmComplexFullMatrix::LeastSquares(const TVmDVector* b) const {
    if (!b) return nullptr;
    TVmDCVector cb = TVmDCVector::CreateAndFill(b->Count());
    for (int32_t i = 1; i <= b->Count(); ++i)
        cb.Put(i, VmDComplex{b->Get(i), 0.0});
    return LeastSquares(&cb);
}

std::unique_ptr<TVmComplexFullMatrix> ComplexVandermondeMatrix(const TVmDVector* wR,
                                                               const TVmDVector* wI,
                                                               int32_t tRows) {
    if (!wR || !wI || wR->Count() == 0 || wR->Count() != wI->Count()) return nullptr;
    const int32_t n = wR->Count();
    auto m = std::make_unique<TVmComplexFullMatrix>("", true, tRows, n);
    for (int32_t k = 1; k <= n; ++k) {
        VmDComplex z{wR->Get(k), wI->Get(k)};
        if (tRows >= 1) m->SetValueFast(1, k, VmDComplex{1.0, 0.0});
        for (int32_t r = 2; r <= tRows; ++r)
            m->SetValueFast(r, k, z.Power(static_cast<double>(r - 1)));
    }
    return m;
}

}  // namespace kx
