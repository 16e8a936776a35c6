#pragma once
// Dense matrix of double-precision complex numbers: the sizing and stream
// rules of the dense base, element, column, normalisation, arithmetic and
// transposition operations in complex form, LU factorisation with
// substitution and inverse, least squares by the normal equations, and the
// Vandermonde matrix of Prony analysis.
#include "core/DenseMatrix.hpp"

namespace kx {

class TVmComplexFullMatrix : public TVmFullMatrixRows<VmDComplex, TVmDCVector> {
  public:
    explicit TVmComplexFullMatrix(const std::string& tName = std::string());
    TVmComplexFullMatrix(const std::string& tName, bool tAlwaysSquare, int32_t tRows,
                         int32_t tCols);
    static std::unique_ptr<TVmComplexFullMatrix> Create(const std::string& tName,
                                                        bool tAlwaysSquare);
    static std::unique_ptr<TVmComplexFullMatrix> Duplicate(
        const std::string& tName, const TVmComplexFullMatrix& SourceMatrix);
    static std::unique_ptr<TVmComplexFullMatrix> Load(TStream& S, int32_t TheVersion);
    void Store(TStream& S, int32_t TheVersion) const;

    // The magnitude of the element (0 outside). SetValueSlow does nothing.
    double GetValueSlow(int32_t TheRow, int32_t TheCol) const override {
        return GetValue(TheRow, TheCol).Magnitude();
    }

    void CopyTo(TVmComplexFullMatrix& Dest) const;
    void Pack();
    int32_t RoundSmallToZero(double aSmallValue);
    int32_t HasZeroRow(double theZeroTol) const;
    double GetMaxColValue(int32_t aColumn, int32_t& MaxPos) const;
    void NormalizeColumn(int32_t theCol);
    void NormalizeColumns();
    void NormalizeColumnInfinity(int32_t theCol);
    void NormalizeColumnsInfinity();

    bool GetColumn(int32_t aCol, TVmDCVector* aVector) const;
    bool SetColumn(int32_t aCol, const TVmDCVector* aVector);
    bool SetColumnDiff(int32_t aCol, const TVmDCVector* aVector1, const TVmDCVector* aVector2);
    bool InsertColumnAtEnd(const TVmDCVector* aVector);
    void InsertColumn(int32_t aColIndex);

    bool Add(const TVmComplexFullMatrix& OtherMatrix, TVmComplexFullMatrix* ResultMatrix = nullptr);
    bool Subtract(const TVmComplexFullMatrix& OtherMatrix,
                  TVmComplexFullMatrix* ResultMatrix = nullptr);
    bool ScalarMultiply(const VmDComplex& ScalarValue,
                        TVmComplexFullMatrix* ResultMatrix = nullptr);
    bool ScalarMultiply(double ScalarValue, TVmComplexFullMatrix* ResultMatrix = nullptr) {
        return ScalarMultiply(VmDComplex{ScalarValue, 0.0}, ResultMatrix);
    }
    bool Multiply(const TVmComplexFullMatrix* OtherMatrix, TVmComplexFullMatrix* ResultMatrix);
    bool VectorMultiplyR(TVmDCVector* TheVector) const;
    bool VectorMultiplyR(const TVmDCVector* TheRHSVector, TVmDCVector* TheResultVector) const;
    bool VectorMultiplyR(const TVmDVector* TheRHSVector, TVmDCVector* TheResultVector) const;
    // Plain transpose (no conjugation); TheObject is not carried over.
    void Transpose(TVmComplexFullMatrix* ResultMatrix = nullptr);

    void ValueCInc(int32_t aRow, int32_t aCol, const VmDComplex& aVmDComplex);
    void ValueCDec(int32_t aRow, int32_t aCol, const VmDComplex& aVmDComplex);

    bool Factor(bool ForceNonSingular, double DiagonalForForceNonSingular);
    // Refuses a permutation with an entry outside 1..RowCount (a failed
    // factorisation leaves such entries), as the real matrix does.
    bool ForwardBackward(TVmDCVector* b) const;
    bool Invert(TVmComplexFullMatrix* ResultMatrix, bool ForceNonSingular,
                double DiagonalForForceNonSingular);
    bool Invert(bool ForceNonSingular, double DiagonalForForceNonSingular) {
        return Invert(nullptr, ForceNonSingular, DiagonalForForceNonSingular);
    }
    // Normal-equation least squares. Returns none when b is missing or of
    // another length than RowCount, or when the normal matrix cannot be
    // factored (a zero column of the matrix).
    std::unique_ptr<TVmDCVector> LeastSquares(const TVmDCVector* b) const;
    std::unique_ptr<TVmDCVector> LeastSquares(const TVmDVector* b) const;

  private:
    bool factorComplex(bool ForceNonSingular, double DiagonalForForceNonSingular);
};

// Matrix of powers z_k^(r-1), r = 1..tRows, for z_k = wR(k) + j wI(k); none
// for missing, empty or unequal vectors.
std::unique_ptr<TVmComplexFullMatrix> ComplexVandermondeMatrix(const TVmDVector* wR,
                                                               const TVmDVector* wI, int32_t tRows);

}  // namespace kx
