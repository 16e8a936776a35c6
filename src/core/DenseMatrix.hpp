#pragma once
// Dense 1-based matrices: the common base (sizes, capacities, name, row
// permutation, stream form), the row storage shared by the element classes,
// and the real matrix TVmFullMatrix with its element, column, statistics,
// arithmetic and transposition operations, its LU factorisation and inverse,
// singular value decomposition, QR and least squares, and eigen analysis.
//
// Each row is a vector of the element type holding exactly ColCapacity
// elements; RowCount always equals RowCapacity. Reads outside the counts
// give 0, writes beyond them grow the matrix, writes below 1 are ignored.
// Operations report success as a Boolean and write no message.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vectors.hpp"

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

// Row storage of one element type.
template <typename E, typename RowT>
class TVmFullMatrixRows : public TVmFullMatrixBasic {
  public:
    using Element = E;
    using RowType = RowT;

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

    void ZeroOut();
    void SetDiagValues(E TheDiagValue);
    void InterchangeColumns(int32_t firstCol, int32_t secondCol);
    // Square matrices only: exchanges (i, j) and (j, i) in place.
    void SquareTranspose();

  protected:
    TVmFullMatrixRows() = default;
    void deleteRowRange(int32_t a, int32_t b) override;
    // Row i (1-based, must exist); no growth.
    RowT* rowAt(int32_t i) const { return fRows[static_cast<size_t>(i - 1)].get(); }
    E* rowData(int32_t i) const { return fRows[static_cast<size_t>(i - 1)]->Vector(); }
    // Row through the growth rule of Row(): none below 1, grows beyond.
    RowT* rowGrow(int32_t TheRow);
    void storeElements(TStream& S) const;
    void loadElements(TStream& S);
    void copyElementsTo(TVmFullMatrixRows& dest) const;
    void transposeInto(TVmFullMatrixRows& dest) const;

    std::vector<std::unique_ptr<RowT>> fRows;
};

class TVmFullMatrix : public TVmFullMatrixRows<double, TVmDVector> {
  public:
    // CreateEmpty: 0 x 0.
    explicit TVmFullMatrix(const std::string& tName = std::string());
    // CreateKnownSize: negative counts are taken as 1.
    TVmFullMatrix(const std::string& tName, bool tAlwaysSquare, int32_t tRows, int32_t tCols);
    // Create: a 1 x 1 matrix holding 0, then AlwaysSquare set.
    static std::unique_ptr<TVmFullMatrix> Create(const std::string& tName, bool tAlwaysSquare);
    static std::unique_ptr<TVmFullMatrix> Duplicate(const std::string& tName,
                                                    const TVmFullMatrix& SourceMatrix);
    // Reads the stream form; raises EReadError on a damaged or short stream.
    static std::unique_ptr<TVmFullMatrix> Load(TStream& S, int32_t TheVersion);
    static void LoadEmpty(TStream& S, int32_t TheVersion);
    // Comma-separated numbers; see the description of the text form.
    static std::unique_ptr<TVmFullMatrix> LoadFromTextFile(const std::string& aFileName,
                                                           int32_t aColCount, bool HasColHeader,
                                                           std::vector<std::string>* aColHeader);
    void Store(TStream& S, int32_t TheVersion) const;
    void StoreEmpty(TStream& S, int32_t TheVersion) const;
    void DumpFile(const std::string& FileName) const;

    double GetValueSlow(int32_t TheRow, int32_t TheCol) const override {
        return GetValue(TheRow, TheCol);
    }
    void SetValueSlow(int32_t TheRow, int32_t TheCol, double theValue) override {
        SetValue(TheRow, TheCol, theValue);
    }

    void CopyTo(TVmFullMatrix& Dest) const;
    TVmDVector* Row(int32_t TheRow) { return rowGrow(TheRow); }
    TVmDVector* RowFast(int32_t TheRow) const { return rowAt(TheRow); }
    bool MoveRow(int32_t aOldRow, int32_t aNewRow);
    void IncRowValues(int32_t aRow, double aValue);
    void RowIncrement(int32_t aRow, double aValue);
    double RowAverage(int32_t aRow) const;
    void RowStats(int32_t aRow, double& Avg, double& SD, double& MinValue, double& MaxValue,
                  int32_t& MinCol, int32_t& MaxCol) const;
    double GetMinRowValue(int32_t aRow, int32_t& MinPos) const;
    double GetMaxRowValue(int32_t aRow, int32_t& MaxPos, bool UseAbs) const;
    double GetMaxColValue(int32_t aColumn, int32_t& MaxPos, bool UseAbs) const;

    bool GetColumn(int32_t aCol, TVmDVector* aVmDVector) const;
    bool FillInColVector(int32_t TheCol, TVmDVector* theColVector) const {
        return GetColumn(TheCol, theColVector);
    }
    bool SetColumn(int32_t aCol, const TVmDVector* aVmDVector);
    bool SetColumnDiff(int32_t aCol, const TVmDVector* aVmVector1, const TVmDVector* aVmVector2);
    bool MoveColumn(int32_t aOldCol, int32_t aNewCol);
    bool InsertColumnAtEnd(const TVmDVector* aVmDVector);
    void InsertColumn(int32_t aColIndex);

    void Pack();
    int32_t RoundSmallToZero(double aSmallValue);
    std::unique_ptr<TVmFullMatrix> Sign() const;
    int32_t HasZeroRow(double theZeroTol) const;
    bool GetNanPos(int32_t& aRow, int32_t& aCol) const;
    bool GetMetrics(double& aAvg, double& aMinValue, double& aMaxValue, int32_t& aCount,
                    int32_t& aMinRow, int32_t& aMinCol, int32_t& aMaxRow, int32_t& aMaxCol) const;
    void NormalizeColumn(int32_t theCol);
    void NormalizeColumns();
    void NormalizeColumnInfinity(int32_t theCol);
    void NormalizeColumnsInfinity();
    bool CorrelationByRow(int32_t aRowIndex, TVmDVector* aResultVector) const;

    double ValueColInterpolate(int32_t iRow, double aCol) const;
    double ValueInterpolate(double aRow, double aCol) const;
    double FindRowPosSorted(int32_t aCol, double aValue) const;
    bool FindValueIndexSorted(int32_t aColIndex, int32_t aColData, double aValueIndex,
                              double& aValue) const;

    // Arithmetic; a result of none means this matrix itself.
    bool Add(const TVmFullMatrix& OtherMatrix, TVmFullMatrix* ResultMatrix = nullptr);
    bool Subtract(const TVmFullMatrix& OtherMatrix, TVmFullMatrix* ResultMatrix = nullptr);
    bool ScalarMultiply(double ScalarValue, TVmFullMatrix* ResultMatrix = nullptr);
    // ResultMatrix must be a third matrix; a 1 x 1 other matrix scales.
    bool Multiply(const TVmFullMatrix* OtherMatrix, TVmFullMatrix* ResultMatrix);
    bool DiagonalMultiply(const TVmDVector* diagVector);
    // A * B^T; an empty ResultMatrix receives a new matrix (owned by the caller).
    bool TransposeMultiply(const TVmFullMatrix* OtherMatrix,
                           std::unique_ptr<TVmFullMatrix>& ResultMatrix);
    bool TransposeMultiply(const TVmFullMatrix* OtherMatrix, TVmFullMatrix& ResultMatrix);
    // B^T * A into ResultMatrix.
    bool TransposePreMultiply(const TVmFullMatrix* OtherMatrix, TVmFullMatrix* ResultMatrix) const;
    bool VectorMultiplyR(TVmDVector* TheVector) const;
    bool VectorMultiplyR(const TVmDVector* TheRHSVector, TVmDVector* TheResultVector,
                         bool ZeroFirst) const;
    bool VectorMultiplyR(const TVmDVector* TheRHSVector, TVmSVector* TheResultVector,
                         bool ZeroFirst) const;
    bool VectorMultiplyL(TVmDVector* TheVector) const;
    bool VectorMultiplyL(const TVmDVector* TheLHSVector, TVmDVector* TheResultVector) const;

    void Transpose(TVmFullMatrix* ResultMatrix = nullptr);
    bool TransposeSomeRows(int32_t aStartRow, int32_t aEndRow,
                           std::unique_ptr<TVmFullMatrix>& ResultMatrix);

    // ---- LU factorisation and inverse ---------------------------------------
    bool Factor(bool ForceNonSingular, double DiagonalForForceNonSingular);
    bool FactorReturnRowPerm(bool ForceNonSingular, double DiagonalForForceNonSingular,
                             TVmIVector* RowPermVect);
    // Refuses (false, b unchanged) a short b, a missing or mis-sized
    // permutation, one with an entry outside 1..RowCount (as a failed Factor
    // leaves it), a matrix that is not square, and a 1 x 1 matrix holding 0.
    bool ForwardBackward(TVmDVector* b) const;
    bool Invert(TVmFullMatrix* ResultMatrix, bool ForceNonSingular,
                double DiagonalForForceNonSingular);
    bool Invert(bool ForceNonSingular, double DiagonalForForceNonSingular) {
        return Invert(nullptr, ForceNonSingular, DiagonalForForceNonSingular);
    }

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

  private:
    bool factorCore(bool ForceNonSingular, double Diagonal, TVmIVector& perm);
};

// Fits linear-prediction coefficients x(t) ~ sum_c C(c) x(t - c).
bool FitLinearPrediction(int32_t aOrder, const TVmDVector* theMeasVector, bool includeOffset,
                         std::unique_ptr<TVmDVector>& theCVector, double& aC0_Offset);
// Roots of x^n + c(1) x^(n-1) + ... + c(n) as companion-matrix eigenvalues.
// Returns false (wR, wI none) for a missing or empty vector or when the
// eigenvalue iteration does not converge.
bool PolynomialRoots(const TVmDVector* theCVector, std::unique_ptr<TVmDVector>& wR,
                     std::unique_ptr<TVmDVector>& wI);

extern template class TVmFullMatrixRows<double, TVmDVector>;
extern template class TVmFullMatrixRows<float, TVmSVector>;
extern template class TVmFullMatrixRows<VmDComplex, TVmDCVector>;

}  // namespace kx
