#pragma once
// Dense matrix of 4-byte reals, for large tables where half the memory of
// the real matrix matters. The sizing and stream rules of the dense base
// and a subset of the real matrix's operations (arithmetic in 8-byte reals,
// results stored rounded), plus streaming of the bare elements.
#include "core/DenseMatrix.hpp"
#include "core/DenseMatrixAlgo.hpp"

namespace kx {

class TVmFullSingleMatrix : public TVmFullMatrixRows<float, TVmSVector> {
  public:
    explicit TVmFullSingleMatrix(const std::string& tName = std::string());
    TVmFullSingleMatrix(const std::string& tName, bool tAlwaysSquare, int32_t tRows, int32_t tCols);
    static std::unique_ptr<TVmFullSingleMatrix> Create(const std::string& tName,
                                                       bool tAlwaysSquare);
    static std::unique_ptr<TVmFullSingleMatrix> Duplicate(const std::string& tName,
                                                          const TVmFullSingleMatrix& SourceMatrix);
    static std::unique_ptr<TVmFullSingleMatrix> Load(TStream& S, int32_t TheVersion);
    void Store(TStream& S, int32_t TheVersion) const;
    // RowCount x ColCount 4-byte elements, row by row, nothing else.
    void StoreJustElements(TStream& S) const;
    // Reads into the present size; raises EReadError when the stream holds
    // fewer bytes than the elements need (nothing is read then).
    void LoadJustElements(TStream& S);
    void DumpFile(const std::string& FileName) const;

    double GetValueSlow(int32_t TheRow, int32_t TheCol) const override {
        return GetValue(TheRow, TheCol);
    }
    void SetValueSlow(int32_t TheRow, int32_t TheCol, double theValue) override {
        SetValue(TheRow, TheCol, static_cast<float>(theValue));
    }

    void CopyTo(TVmFullSingleMatrix& Dest) const;
    TVmSVector* Row(int32_t TheRow) { return rowGrow(TheRow); }
    // None for a row outside 1..RowCount.
    TVmSVector* RowFast(int32_t TheRow) const {
        return TheRow >= 1 && TheRow <= fRowCount ? rowAt(TheRow) : nullptr;
    }
    void IncRowValues(int32_t aRow, float aValue);
    void RowIncrement(int32_t aRow, float aValue);
    float RowAverage(int32_t aRow) const;
    void RowStats(int32_t aRow, double& Avg, double& SD, double& MinValue, double& MaxValue,
                  int32_t& MinCol, int32_t& MaxCol) const;
    float GetMinRowValue(int32_t aRow, int32_t& MinPos) const;
    float GetMaxRowValue(int32_t aRow, int32_t& MaxPos, bool UseAbs) const;
    float GetMaxColValue(int32_t aColumn, int32_t& MaxPos, bool UseAbs) const {
        return static_cast<float>(DenseMatrixAlgo::getMaxColValue(*this, aColumn, MaxPos, UseAbs));
    }

    bool GetColumn(int32_t aCol, TVmSVector* aVector) const;
    bool FillInColVector(int32_t TheCol, TVmSVector* theColVector) const {
        return GetColumn(TheCol, theColVector);
    }
    bool SetColumn(int32_t aCol, const TVmSVector* aVector);
    bool SetColumnDiff(int32_t aCol, const TVmSVector* aVector1, const TVmSVector* aVector2);
    bool InsertColumnAtEnd(const TVmSVector* aVector);
    void InsertColumn(int32_t aColIndex);

    void Pack();
    int32_t RoundSmallToZero(float aSmallValue);
    std::unique_ptr<TVmFullSingleMatrix> Sign() const;
    int32_t HasZeroRow(float theZeroTol) const;
    bool GetNanPos(int32_t& aRow, int32_t& aCol) const;
    void NormalizeColumn(int32_t theCol);
    void NormalizeColumns();
    void NormalizeColumnInfinity(int32_t theCol);
    void NormalizeColumnsInfinity();

    bool Add(const TVmFullSingleMatrix& OtherMatrix, TVmFullSingleMatrix* ResultMatrix = nullptr);
    bool Subtract(const TVmFullSingleMatrix& OtherMatrix,
                  TVmFullSingleMatrix* ResultMatrix = nullptr);
    void Transpose(TVmFullSingleMatrix* ResultMatrix = nullptr);
    bool TransposeSomeRows(int32_t aStartRow, int32_t aEndRow,
                           std::unique_ptr<TVmFullSingleMatrix>& ResultMatrix);

    float ValueColInterpolate(int32_t iRow, float aCol) const;
    float ValueInterpolate(float aRow, float aCol) const;
    float FindRowPosSorted(int32_t aCol, float aValue) const;
    bool FindValueIndexSorted(int32_t aColIndex, int32_t aColData, float aValueIndex,
                              float& aValue) const;
};

}  // namespace kx
