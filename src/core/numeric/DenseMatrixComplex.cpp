#include "core/numeric/DenseMatrixComplex.hpp"

#include <cmath>

namespace kx {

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
