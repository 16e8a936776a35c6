#pragma once
// Dense matrix of double-precision complex numbers: the sizing and stream
// rules of the dense base, element, column, normalisation, arithmetic and
// transposition operations in complex form, LU factorisation with
// substitution and inverse, least squares by the normal equations, and the
// Vandermonde matrix of Prony analysis.
#include "core/numeric/DenseMatrix.hpp"

namespace kx {

class TVmComplexFullMatrix : public TVmDenseMatrix<VmDComplex, TVmDCVector, TVmComplexFullMatrix> {
    using Base = TVmDenseMatrix<VmDComplex, TVmDCVector, TVmComplexFullMatrix>;

  public:
    using Base::Base;
    using Base::Factor;
    using Base::ForwardBackward;
    using Base::Invert;
    using Base::Multiply;
    using Base::ScalarMultiply;
    using Base::VectorMultiplyR;

    // The magnitude of the element (0 outside). SetValueSlow does nothing.
    double GetValueSlow(int32_t TheRow, int32_t TheCol) const override {
        return GetValue(TheRow, TheCol).Magnitude();
    }

    // The largest magnitude of a column and its row, the first on ties.
    double GetMaxColValue(int32_t aColumn, int32_t& MaxPos) const;

    bool ScalarMultiply(double ScalarValue, TVmComplexFullMatrix* ResultMatrix = nullptr) {
        return ScalarMultiply(VmDComplex{ScalarValue, 0.0}, ResultMatrix);
    }
    bool VectorMultiplyR(const TVmDCVector* TheRHSVector, TVmDCVector* TheResultVector) const;
    bool VectorMultiplyR(const TVmDVector* TheRHSVector, TVmDCVector* TheResultVector) const;

    void ValueCInc(int32_t aRow, int32_t aCol, const VmDComplex& aVmDComplex);
    void ValueCDec(int32_t aRow, int32_t aCol, const VmDComplex& aVmDComplex);

    // Normal-equation least squares. Returns none when b is missing or of
    // another length than RowCount, or when the normal matrix cannot be
    // factored (a zero column of the matrix).
    std::unique_ptr<TVmDCVector> LeastSquares(const TVmDCVector* b) const;
    std::unique_ptr<TVmDCVector> LeastSquares(const TVmDVector* b) const;
};

// Matrix of powers z_k^(r-1), r = 1..tRows, for z_k = wR(k) + j wI(k); none
// for missing, empty or unequal vectors.
std::unique_ptr<TVmComplexFullMatrix> ComplexVandermondeMatrix(const TVmDVector* wR,
                                                               const TVmDVector* wI, int32_t tRows);

extern template class TVmDenseMatrix<VmDComplex, TVmDCVector, TVmComplexFullMatrix>;

}  // namespace kx
