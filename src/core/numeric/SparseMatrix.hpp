#pragma once
// Square sparse matrix of doubles with Tinney (scheme 2, minimum degree)
// ordering, fill-in, in-place LU factorisation and substitution.
//
// Elements live in one singly linked list per row (1-based rows and columns)
// and keep their identity for the life of the matrix: callers hold element
// references and rewrite values through them between factorisations.
//
// Storage of values: an element's value is reached through value(). Until the
// matrix is ordered it lives inside the element; ordering moves every value
// into one contiguous array laid out row by row in elimination order (the
// "factor plan"), and the element keeps a pointer to its slot. The numeric
// factorisation and the substitutions then run on contiguous memory, allocate
// nothing, and still read and write exactly the values the elements show.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.hpp"
#include "core/numeric/SparseVectorPath.hpp"

namespace kx {

class TVmDVector;
class TVmIVector;
class TVmBVector;

// Caller errors of the sparse matrix: a row or column outside the matrix, a
// factorisation or solve on a matrix that was never ordered, a short vector.
class ESparseMatrixError : public Exception {
  public:
    using Exception::Exception;
};

// Raises ESparseMatrixError "Sparse matrix index out of bounds (index), valid
// 0..n".
[[noreturn]] void RaiseSparseIndexError(int32_t index, int32_t n);

// One matrix element.
class TMatEle {
  public:
    TMatEle(int32_t trow, int32_t tcol, double tvalue) : row(trow), col(tcol), own_(tvalue) {}
    // Fill-in element: value 0.
    static TMatEle* QCreate(int32_t trow, int32_t tcol) { return new TMatEle(trow, tcol, 0.0); }
    TMatEle(const TMatEle&) = delete;
    TMatEle& operator=(const TMatEle&) = delete;

    int32_t row;
    int32_t col;
    TMatEle* sym = nullptr;   // mirror element (col, row), or none
    TMatEle* next = nullptr;  // following element of the row list
    int32_t testInt = 0;      // position tag of the observability factorisation

    double& value() { return *pv_; }
    double value() const { return *pv_; }
    // Adds tvalue to this element and to its mirror (which must exist).
    void IncLocSym(double tvalue);

  private:
    friend class TSparMat;
    double* pv_ = &own_;
    double own_;
};

// One row (or, while rows are being sorted, column) list. Owns its elements.
class TSparMatLL {
  public:
    TSparMatLL() = default;
    TSparMatLL(const TSparMatLL&) = delete;
    TSparMatLL& operator=(const TSparMatLL&) = delete;
    ~TSparMatLL();

    TMatEle* Head = nullptr;
    TMatEle* diag = nullptr;
    TMatEle* Tail = nullptr;
    uint8_t FillPriority = 0;

    int32_t Count() const;
    TMatEle* HasEntry(int32_t aCol) const;
    TMatEle* Add(TMatEle* p);
    TMatEle* AddAtEnda(TMatEle* p);
    TMatEle* AddSortedbyCol(TMatEle* p);
    bool RemoveByCol(int32_t tcol);
    TMatEle* SetValue(int32_t trow, int32_t tcol, double tvalue, bool insert, bool sorted,
                      bool inc);
    void SetValueDiag(double tValue);
    void IncValueDiag(double tIncValue);
    // Scatter into and gather from a dense work vector indexed by column.
    // Columns outside the vector raise ESparseMatrixError.
    void LoadSWRbyCol(TVmDVector& SWR) const;
    void UnloadSWRbyCol(TVmDVector& SWR);
    void LoadBSWRbyCol(TVmBVector& BSWR) const;
    void UnloadBSWRbyCol(TVmBVector& BSWR) const;
    void ZeroOut();
    void Negate();
    double Sum() const;
    // One line per element: row in 5, column in 5, value fixed 5 decimals in 10.
    void Write(std::ostream& F) const;

  private:
    friend class TSparMat;
    void touch() {
        if (stamp_) ++*stamp_;
    }
    uint64_t* stamp_ = nullptr;  // structure counter of the owning matrix
};

// One entry of a factor path.
class TFPathEle {
  public:
    TFPathEle(int32_t tnum, TFPathEle* tprev);
    int32_t num;
    TFPathEle* next = nullptr;
    TFPathEle* prev = nullptr;
};

class TSparMat {
  public:
    // CreateKnownSize: tn rows (0 when not positive).
    explicit TSparMat(int32_t tn, int32_t tTheMatrixType = 0);
    // CreateCopy: same dimension, type and elements, ordered with
    // SMAddFillTinney2 and with its diagonal references set.
    static std::unique_ptr<TSparMat> CreateCopy(const TSparMat& OrigSparMat);
    TSparMat(const TSparMat&) = delete;
    TSparMat& operator=(const TSparMat&) = delete;
    virtual ~TSparMat();

    // ---- fields -----------------------------------------------------------
    int32_t fn = 0;
    std::unique_ptr<TVmIVector> RowPerm;  // position -> row, once ordered
    std::unique_ptr<TVmDVector> SWR;      // dense work row
    bool SWRInitialized = false;
    TFPathEle* FPathHD = nullptr;
    TFPathEle* FPathEnd = nullptr;
    std::unique_ptr<TVmBVector> InPath;
    bool SMBuilt = false;
    bool SMFactored = false;
    bool SMTransposed = false;
    bool SymPointersSet = false;
    int32_t TheMatrixType = 0;

    // ---- storage (rows 0..fn; index 0 exists and is never used) -----------
    void SetN(int32_t NewN);
    TSparMatLL* Row(int32_t RowIndex) const;
    TMatEle* SMAdd(int32_t trow, int32_t tcol, double tvalue, bool sorted);
    TMatEle* SMSetValue(int32_t trow, int32_t tcol, double tvalue, bool insert, bool sorted,
                        bool inc);
    void SMSetValueSym(int32_t trow, int32_t tcol, double tvalue, bool insert, bool sorted,
                       bool inc);
    void SMInitSym(int32_t trow, int32_t tcol, TMatEle*& sym1, TMatEle*& sym2);
    void SMAddAtEndSym(int32_t trow, int32_t tcol, bool local_CheckFirst, TMatEle*& sym1,
                       TMatEle*& sym2);
    bool SMRemove(int32_t trow, int32_t tcol);
    TMatEle* SMHasEntry(int32_t aRow, int32_t aCol) const;
    TMatEle* SMGetMatrixElement(int32_t trow, int32_t tcol) const { return SMHasEntry(trow, tcol); }
    TMatEle* SMGetMatrixDiagElement(int32_t trow) const { return SMHasEntry(trow, trow); }
    double SMGetValue(int32_t trow, int32_t tcol) const;
    double SMGetValueDiag(int32_t trow) const { return SMGetValue(trow, trow); }
    void SMSetValueDiag(int32_t trow, double tValue);
    void SMIncValueDiag(int32_t trow, double tIncValue);
    bool SMSetDiag();
    void SMSetDiagValues(double TheValue);
    void SMZeroOut();
    void SMNegate();
    int32_t SMCount() const;
    void SMReset();
    void SMRemoveLowerTriangularMatrix();
    void SMSetSymPointers();
    void SMTranspose(bool Factored);

    // ---- text dumps ---------------------------------------------------------
    void SMWrite(std::ostream& F) const;
    void SMWriteMatlab(std::ostream& F, const std::string& Name, int32_t Width, int32_t Decimals,
                       bool OnlyLarge, double Threshold) const;
    void SMWriteMatlabInExpNot(std::ostream& F, const std::string& Name, int32_t Precision,
                               int32_t Digits, bool OnlyLarge, double Threshold) const;
    void DumpToFile(const std::string& FileName) const;
    bool SMReadFromDisk(const std::string& FileName);

    // ---- ordering -----------------------------------------------------------
    void SMAddFillTinney2();
    void SMAddFillNoOrdering();
    void SMAddFillGivenOrder(const TVmIVector& Ordering);
    void SMAddFillForRow(int32_t TheRow, TVmBVector& Eliminated, TVmBVector& Present);
    void SMOrderRows();
    void SMInitColumn();
    void SMChangeLinkType(std::vector<std::unique_ptr<TSparMatLL>>& OldHead,
                          std::vector<std::unique_ptr<TSparMatLL>>& NewHead);
    void SMDeleteAllColumns();
    void SMInitializeSWR();

    // ---- diagonal repair before ordering -----------------------------------
    void SMCheckDiagonal(int32_t& DiagonalZeros);
    void SMCheckDiagonalSEObs(int32_t& DiagonalZeros, std::vector<TMatEle*>* ZeroDiagonalIndexList);
    void SMCheckDiagonalForFault();
    void TweakPossibleZeroDiagonals(const std::map<int32_t, uint8_t>& thePossibleZeroDiags);

    // ---- factorisation and substitution -------------------------------------
    // Results: the number of rows whose own pivot ended below 1e-7 in
    // magnitude (or was not a number). ErrorRow/ErrorPos name the last row
    // that met such a pivot of an earlier row.
    int32_t SMFactor(int32_t& local_ErrorRow, int32_t& local_ErrorPos);
    int32_t SMFactorAndCorrectZerosOnDiagonal(int32_t& local_ErrorRow, int32_t& local_ErrorPos,
                                              TVmIVector* ZeroDiagonalIndexList);
    int32_t SMFactorGeneralFunction(int32_t& local_ErrorRow, int32_t& local_ErrorPos,
                                    bool CorrectZeroDiagonal, TVmIVector* ZeroDiagonalIndexList);
    int32_t SMFactorObs(bool InitialIter, const TVmIVector* isPseudoIndex, int32_t& local_ErrorRow,
                        int32_t& local_ErrorPos, TVmIVector& ZeroDiagonalIndexList);
    void SMForwrdVmD(TVmDVector& B);
    void SMForwrdVmDObs(const TVmIVector* ZeroDiagonalIndexList, TVmDVector& B) {
        (void)ZeroDiagonalIndexList, SMForwrdVmD(B);
    }
    void SMBackwrdVmD(TVmDVector& B, int32_t& local_ErrorRow, int32_t& local_ErrorPos);
    void SMMultiplyVmD(TVmDVector& X, TVmDVector& B);

    // ---- factor paths -------------------------------------------------------
    void SMFactorPathBuild(const TMathUnitIntegerList* RowList);
    void SMFactorPathAdd(int32_t TheRow, bool Initialize);
    void SMFactorPathDestroy();
    void SMFastForwrdVmD(TVmDVector& B, bool BuildFactorPath, const TMathUnitIntegerList* RowList);
    // Backward substitution along the path. A pivot below 1e-7 is replaced by
    // 1e-7 and reported: ErrorRow/ErrorPos name the last such row and its
    // elimination position (both 0 when none); the result is false then.
    bool SMFastBackwrdVmD(TVmDVector& B, int32_t& local_ErrorRow, int32_t& local_ErrorPos);

    // Raw access for code that drives the solver without the vector classes
    // (benchmarks, batched solves): b has fn entries, 0-based.
    void ForwardRaw(double* b) const;
    // Returns the number of pivots replaced; ErrorRow/ErrorPos as above.
    int32_t BackwardRaw(double* b, int32_t& local_ErrorRow, int32_t& local_ErrorPos);

    // Number of elements held in the factor layout (L and U with the
    // diagonal), or SMCount before ordering.
    int32_t FactorNonZeros() const { return SMCount(); }

  protected:
    std::vector<std::unique_ptr<TSparMatLL>> fRow;
    std::vector<std::unique_ptr<TSparMatLL>> Column;

  private:
    // Contiguous layout of an ordered matrix: rows in elimination order, each
    // row sorted by elimination position; 0-based rows and columns.
    struct FactorPlan {
        bool valid = false;
        uint64_t stamp = 0;
        std::string reason;                  // why the layout could not be built
        std::vector<int32_t> perm;           // position -> row
        std::vector<int32_t> pos;            // row -> position
        std::vector<int32_t> beg, dia, end;  // per row: first, diagonal, one past last slot
        std::vector<int32_t> col;            // per slot
        std::vector<double> val;             // per slot
    };

    void initRows(int32_t from, int32_t to);
    void checkColumn(int32_t tcol) const;
    void finishOrdering();
    void buildAdjacency(std::vector<std::vector<int32_t>>& adj);
    void orderByMinimumDegree(std::vector<std::vector<int32_t>>& adj, std::vector<int32_t>& order,
                              std::vector<std::vector<int32_t>>& fills);
    void fillForOrder(std::vector<std::vector<int32_t>>& adj, const std::vector<int32_t>& order,
                      std::vector<std::vector<int32_t>>& fills);
    void buildPlan();
    void releasePlanValues();
    const FactorPlan& requirePlan();
    double* swrData();
    template <bool Obs>
    int32_t factorNumeric(int32_t& errRow, int32_t& errPos, bool correct, TVmIVector* list,
                          bool initialIter, const TVmIVector* pseudo, TVmIVector* obsList);

    uint64_t stamp_ = 1;
    FactorPlan plan_;
};

}  // namespace kx
