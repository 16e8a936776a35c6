#pragma once
// Dense 1-based matrices: the common base (sizes, capacities, name, row
// permutation, stream form), the one body shared by the real, single and
// complex matrices (row storage, streams, columns, arithmetic,
// transposition, LU factorisation and inverse), the layer shared by the two
// real-valued matrices (row statistics, interpolation, sorted search), and
// the real matrix TVmFullMatrix with its own products, singular value
// decomposition, QR and least squares, and eigen analysis.
//
// Each row is a vector of the element type holding exactly ColCapacity
// elements; RowCount always equals RowCapacity. Reads outside the counts
// give 0, writes beyond them grow the matrix, writes below 1 are ignored.
// Operations report success as a Boolean and write no message.
//
// The template bodies are in DenseMatrix.cpp (the shared body) and
// DenseMatrixReal.cpp (the real-valued layer), instantiated there for the
// element types, so that the headers hold declarations only.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/numeric/Vectors.hpp"

namespace kx {

class TStream;

// Raised by the singular value decomposition when it does not converge.
class EMatrixError : public Exception {
  public:
    using Exception::Exception;
};

class TVmFullMatrixBasic {
  public:
    virtual ~TVmFullMatrixBasic();
    TVmFullMatrixBasic(const TVmFullMatrixBasic&) = delete;
    TVmFullMatrixBasic& operator=(const TVmFullMatrixBasic&) = delete;
    // A moved-from matrix is empty.
    TVmFullMatrixBasic(TVmFullMatrixBasic&& other) noexcept;
    TVmFullMatrixBasic& operator=(TVmFullMatrixBasic&& other) noexcept;

    std::unique_ptr<TVmIVector> RowPerm;  // set by a factorisation
    std::string Name;
    TObject* TheObject = nullptr;  // any object, not owned, never read here

    int32_t RowCount() const { return fRowCount; }
    int32_t ColCount() const { return fColCount; }
    int32_t RowCapacity() const { return fRowCapacity; }
    int32_t ColCapacity() const { return fColCapacity; }
    bool AlwaysSquare() const { return fAlwaysSquare; }
    void SetRowCount(int32_t value);
    void SetColCount(int32_t value);
    virtual void SetRowCapacity(int32_t value) = 0;
    virtual void SetColCapacity(int32_t value) = 0;
    // Setting true squares the matrix up at once.
    void SetAlwaysSquare(bool value);

    bool SetCount(int32_t tRowCount, int32_t tColCount);
    void SetCapacity(int32_t tRowCapacity, int32_t tColCapacity);
    bool IsSquare() const { return fRowCount == fColCount; }
    bool IsScalar() const { return fRowCount == 1 && fColCount == 1; }
    int32_t MinRowCountColCount() const { return fRowCount < fColCount ? fRowCount : fColCount; }
    void AddNewRows(int32_t newRows);
    void DeleteColumns(int32_t aStartCol, int32_t aEndCol);
    void Clear();

    // Element as an 8-byte real, for code that handles every class alike.
    virtual double GetValueSlow(int32_t TheRow, int32_t TheCol) const;
    virtual void SetValueSlow(int32_t TheRow, int32_t TheCol, double theValue);

  protected:
    TVmFullMatrixBasic() = default;
    // Deletes columns a..b (1-based, inside the capacity) of every row.
    virtual void deleteRowRange(int32_t a, int32_t b) = 0;
    // Writes the flags, the name and either the scalar or the counts; the
    // element class then writes the elements. Returns the flag byte.
    uint8_t storeHeader(TStream& S, int32_t TheVersion, bool withPerm) const;
    void storePerm(TStream& S) const;
    // Reads a permutation block (count and entries), checked against the
    // stream and the row count.
    void loadPerm(TStream& S);

    int32_t fRowCapacity = 0;
    int32_t fColCapacity = 0;
    int32_t fRowCount = 0;
    int32_t fColCount = 0;
    bool fAlwaysSquare = false;
    // Set when the last factorisation failed: its factors are partial and
    // a substitution with them is refused.
    bool fFactorFailed = false;
};

// The body shared by the dense matrices of element type E, whose rows are
// vectors of type RowT; Derived is the concrete matrix, the type of the
// operands and results. Sums and differences are formed in 8-byte reals for
// the real element types (complex for the complex one) and stored in E.
//
// The products, the LU factorisation, the substitution and the inverse are
// offered by the real and the complex matrix only, which publish them.
template <typename E, typename RowT, typename Derived>
class TVmDenseMatrix : public TVmFullMatrixBasic {
  public:
    using Element = E;
    using RowType = RowT;
    // Tolerance arguments: 4-byte for the single-precision matrix, 8-byte
    // otherwise (a bound on the magnitude for the complex matrix).
    using Tolerance = std::conditional_t<std::is_same_v<E, float>, float, double>;

    // CreateEmpty: 0 x 0.
    explicit TVmDenseMatrix(const std::string& tName = std::string());
    // CreateKnownSize: negative counts are taken as 1.
    TVmDenseMatrix(const std::string& tName, bool tAlwaysSquare, int32_t tRows, int32_t tCols);
    // Create: a 1 x 1 matrix holding 0, then AlwaysSquare set.
    static std::unique_ptr<Derived> Create(const std::string& tName, bool tAlwaysSquare);
    static std::unique_ptr<Derived> Duplicate(const std::string& tName,
                                              const Derived& SourceMatrix);
    // Reads the stream form; raises EReadError on a damaged or short stream.
    static std::unique_ptr<Derived> Load(TStream& S, int32_t TheVersion);
    void Store(TStream& S, int32_t TheVersion) const;

    void SetRowCapacity(int32_t value) override;
    void SetColCapacity(int32_t value) override;

    E GetValue(int32_t TheRow, int32_t TheCol) const;
    void SetValue(int32_t TheRow, int32_t TheCol, E TheValue);
    E GetValueFast(int32_t TheRow, int32_t TheCol) const {
        return fRows[TheRow - 1]->Vector()[TheCol - 1];
    }
    void SetValueFast(int32_t TheRow, int32_t TheCol, E TheValue) {
        fRows[TheRow - 1]->Vector()[TheCol - 1] = TheValue;
    }
    E ScalarValue() const { return fRowCount > 0 && fColCount > 0 ? GetValueFast(1, 1) : E{}; }

    // The real matrices hand their TheObject on to the copy; the complex
    // matrix does not.
    void CopyTo(Derived& Dest) const;
    void ZeroOut();
    void SetDiagValues(E TheDiagValue);
    void InterchangeColumns(int32_t firstCol, int32_t secondCol);
    // Square matrices only: exchanges (i, j) and (j, i) in place.
    void SquareTranspose();

    // Shrinks the matrix to the last row and column holding a non-zero (a
    // NaN counts as non-zero).
    void Pack();
    int32_t RoundSmallToZero(Tolerance aSmallValue);
    // The first row whose every element is within the tolerance of 0, or -1.
    int32_t HasZeroRow(Tolerance theZeroTol) const;
    void NormalizeColumn(int32_t theCol);
    void NormalizeColumns();
    void NormalizeColumnInfinity(int32_t theCol);
    void NormalizeColumnsInfinity();

    bool GetColumn(int32_t aCol, RowT* aVector) const;
    bool SetColumn(int32_t aCol, const RowT* aVector);
    bool SetColumnDiff(int32_t aCol, const RowT* aVector1, const RowT* aVector2);
    bool InsertColumnAtEnd(const RowT* aVector);
    void InsertColumn(int32_t aColIndex);

    // Arithmetic; a result of none means this matrix itself.
    bool Add(const Derived& OtherMatrix, Derived* ResultMatrix = nullptr);
    bool Subtract(const Derived& OtherMatrix, Derived* ResultMatrix = nullptr);
    // Plain transpose (no conjugation); the real matrices hand TheObject on.
    void Transpose(Derived* ResultMatrix = nullptr);

  protected:
    // ---- published by the real and the complex matrix ------------------------
    bool ScalarMultiply(E ScalarValue, Derived* ResultMatrix = nullptr);
    // ResultMatrix must be a third matrix; a 1 x 1 other matrix scales.
    bool Multiply(const Derived* OtherMatrix, Derived* ResultMatrix);
    bool VectorMultiplyR(RowT* TheVector) const;
    bool Factor(bool ForceNonSingular, double DiagonalForForceNonSingular);
    // Refuses (false, b unchanged) a short b, a missing or mis-sized
    // permutation, one with an entry outside 1..RowCount (as a failed Factor
    // leaves it), a matrix that is not square, and a 1 x 1 matrix holding 0.
    bool ForwardBackward(RowT* b) const;
    bool Invert(Derived* ResultMatrix, bool ForceNonSingular, double DiagonalForForceNonSingular);
    bool Invert(bool ForceNonSingular, double DiagonalForForceNonSingular) {
        return Invert(nullptr, ForceNonSingular, DiagonalForForceNonSingular);
    }

    // ---- storage --------------------------------------------------------------
    void deleteRowRange(int32_t a, int32_t b) override;
    // Row i (1-based, must exist); no growth.
    RowT* rowAt(int32_t i) const { return fRows[static_cast<size_t>(i - 1)].get(); }
    E* rowData(int32_t i) const { return fRows[static_cast<size_t>(i - 1)]->Vector(); }
    // Row through the growth rule of Row(): none below 1, grows beyond.
    RowT* rowGrow(int32_t TheRow);
    void storeElements(TStream& S) const;
    void loadElements(TStream& S);
    void copyElementsTo(TVmDenseMatrix& dest) const;
    void transposeInto(TVmDenseMatrix& dest) const;
    // LU factorisation in place (Crout's order, scaled partial pivoting) of
    // the square matrix, the pivot rows written to perm. False when a row
    // is all but zero or a pivot is too small and not forced.
    bool factorInto(bool ForceNonSingular, double Diagonal, TVmIVector& perm);

    std::vector<std::unique_ptr<RowT>> fRows;

  private:
    void normalizeColumn(int32_t theCol, bool infinity);
};

// The operations of the two real-valued matrices (8-byte and 4-byte
// elements): row statistics, the sign pattern, partial transposition,
// interpolation and the search of sorted columns. Computations run in
// 8-byte reals; results are returned in the element type.
template <typename E, typename RowT, typename Derived>
class TVmRealDenseMatrix : public TVmDenseMatrix<E, RowT, Derived> {
    using Base = TVmDenseMatrix<E, RowT, Derived>;

  public:
    using Base::Base;

    double GetValueSlow(int32_t TheRow, int32_t TheCol) const override {
        return this->GetValue(TheRow, TheCol);
    }
    void SetValueSlow(int32_t TheRow, int32_t TheCol, double theValue) override {
        this->SetValue(TheRow, TheCol, static_cast<E>(theValue));
    }
    // One line "Name(i,j)=value;" per element (10 wide, 5 decimals), or
    // "Name = null matrix" for a matrix without rows. Raises EWriteError.
    void DumpFile(const std::string& FileName) const;

    RowT* Row(int32_t TheRow) { return this->rowGrow(TheRow); }
    void IncRowValues(int32_t aRow, E aValue);
    void RowIncrement(int32_t aRow, E aValue);
    E RowAverage(int32_t aRow) const;
    void RowStats(int32_t aRow, double& Avg, double& SD, double& MinValue, double& MaxValue,
                  int32_t& MinCol, int32_t& MaxCol) const;
    E GetMinRowValue(int32_t aRow, int32_t& MinPos) const;
    E GetMaxRowValue(int32_t aRow, int32_t& MaxPos, bool UseAbs) const;
    // The largest value of a column (with UseAbs the one of largest
    // magnitude, returned with its sign) and its row, the first on ties.
    E GetMaxColValue(int32_t aColumn, int32_t& MaxPos, bool UseAbs) const;
    bool FillInColVector(int32_t TheCol, RowT* theColVector) const {
        return this->GetColumn(TheCol, theColVector);
    }

    std::unique_ptr<Derived> Sign() const;
    bool GetNanPos(int32_t& aRow, int32_t& aCol) const;
    bool TransposeSomeRows(int32_t aStartRow, int32_t aEndRow,
                           std::unique_ptr<Derived>& ResultMatrix);

    E ValueColInterpolate(int32_t iRow, E aCol) const;
    E ValueInterpolate(E aRow, E aCol) const;
    E FindRowPosSorted(int32_t aCol, E aValue) const;
    bool FindValueIndexSorted(int32_t aColIndex, int32_t aColData, E aValueIndex, E& aValue) const;

  private:
    double findRowPos(int32_t aCol, double aValue) const;
};

class TVmFullMatrix : public TVmRealDenseMatrix<double, TVmDVector, TVmFullMatrix> {
    using Base = TVmRealDenseMatrix<double, TVmDVector, TVmFullMatrix>;

  public:
    using Base::Base;
    using Base::Factor;
    using Base::ForwardBackward;
    using Base::Invert;
    using Base::Multiply;
    using Base::ScalarMultiply;
    using Base::VectorMultiplyR;

    static void LoadEmpty(TStream& S, int32_t TheVersion);
    // Comma-separated numbers; see the description of the text form.
    static std::unique_ptr<TVmFullMatrix> LoadFromTextFile(const std::string& aFileName,
                                                           int32_t aColCount, bool HasColHeader,
                                                           std::vector<std::string>* aColHeader);
    void StoreEmpty(TStream& S, int32_t TheVersion) const;

    TVmDVector* RowFast(int32_t TheRow) const { return rowAt(TheRow); }
    bool MoveRow(int32_t aOldRow, int32_t aNewRow);
    bool MoveColumn(int32_t aOldCol, int32_t aNewCol);

    bool GetMetrics(double& aAvg, double& aMinValue, double& aMaxValue, int32_t& aCount,
                    int32_t& aMinRow, int32_t& aMinCol, int32_t& aMaxRow, int32_t& aMaxCol) const;
    bool CorrelationByRow(int32_t aRowIndex, TVmDVector* aResultVector) const;

    bool DiagonalMultiply(const TVmDVector* diagVector);
    // A * B^T; an empty ResultMatrix receives a new matrix (owned by the caller).
    bool TransposeMultiply(const TVmFullMatrix* OtherMatrix,
                           std::unique_ptr<TVmFullMatrix>& ResultMatrix);
    bool TransposeMultiply(const TVmFullMatrix* OtherMatrix, TVmFullMatrix& ResultMatrix);
    // B^T * A into ResultMatrix.
    bool TransposePreMultiply(const TVmFullMatrix* OtherMatrix, TVmFullMatrix* ResultMatrix) const;
    bool VectorMultiplyR(const TVmDVector* TheRHSVector, TVmDVector* TheResultVector,
                         bool ZeroFirst) const;
    bool VectorMultiplyR(const TVmDVector* TheRHSVector, TVmSVector* TheResultVector,
                         bool ZeroFirst) const;
    bool VectorMultiplyL(TVmDVector* TheVector) const;
    bool VectorMultiplyL(const TVmDVector* TheLHSVector, TVmDVector* TheResultVector) const;

    // ---- LU factorisation -----------------------------------------------------
    bool FactorReturnRowPerm(bool ForceNonSingular, double DiagonalForForceNonSingular,
                             TVmIVector* RowPermVect);

    // ---- singular values, QR, least squares ---------------------------------
    // The matrix becomes U; W receives the singular values and V the n x n
    // right factor. Raises EMatrixError after 30 iterations without
    // convergence.
    void SVDcomp(std::unique_ptr<TVmDVector>& W, std::unique_ptr<TVmFullMatrix>& V);
    bool SVDTrim(double aMinSV, bool AssumeRatio, TVmDVector* W, TVmFullMatrix* V);
    bool SVDReconstruct(const TVmDVector* W, const TVmFullMatrix* V, TVmFullMatrix* A) const;
    void SVDSetTestMatrix();
    void PseudoInverse(std::unique_ptr<TVmFullMatrix>& pInv, double Tol = 1e-8) const;
    bool QR_Givens(bool returnQt, std::unique_ptr<TVmFullMatrix>& Q,
                   std::unique_ptr<TVmFullMatrix>& R, TVmIVector* permV) const;
    std::unique_ptr<TVmDVector> LeastSquares(const TVmDVector* b) const;

    // ---- eigen analysis -------------------------------------------------------
    // Eigenvalues (and optionally eigenvectors and participation factors)
    // through ALGLIB. Returns false when nothing was done or when ALGLIB
    // reports that its iteration did not converge (outputs then untouched).
    bool DoEigenValuesAndVectors(TVmDVector* wR, TVmDVector* wI, TVmFullMatrix* leftVectorM,
                                 TVmFullMatrix* rightVectorM, TVmFullMatrix* partFactM) const;
    void CopySquareToReal2DArray(std::vector<std::vector<double>>& a2DArray) const;
    void CopySquareFromReal2DArray(int32_t nrowcol,
                                   const std::vector<std::vector<double>>& a2DArray);
    bool old_DoEigenValues(TVmDVector* wR, TVmDVector* wI);
    bool DoBalance();
    bool DoElmHes(bool withBalance);
    bool DoHQR(TVmDVector* wR, TVmDVector* wI);
};

// Fits linear-prediction coefficients x(t) ~ sum_c C(c) x(t - c).
bool FitLinearPrediction(int32_t aOrder, const TVmDVector* theMeasVector, bool includeOffset,
                         std::unique_ptr<TVmDVector>& theCVector, double& aC0_Offset);
// Roots of x^n + c(1) x^(n-1) + ... + c(n) as companion-matrix eigenvalues.
// Returns false (wR, wI none) for a missing or empty vector or when the
// eigenvalue iteration does not converge.
bool PolynomialRoots(const TVmDVector* theCVector, std::unique_ptr<TVmDVector>& wR,
                     std::unique_ptr<TVmDVector>& wI);

extern template class TVmDenseMatrix<double, TVmDVector, TVmFullMatrix>;
extern template class TVmRealDenseMatrix<double, TVmDVector, TVmFullMatrix>;

}  // namespace kx
