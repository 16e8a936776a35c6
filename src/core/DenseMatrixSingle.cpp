#include "core/DenseMatrixSingle.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/DenseMatrixAlgo.hpp"
#include "core/DenseMatrixText.hpp"
#include "core/Stream.hpp"

namespace kx {

TVmFullSingleMatrix::TVmFullSingleMatrix(const std::string& tName) {
    Name = tName;
}

TVmFullSingleMatrix::TVmFullSingleMatrix(const std::string& tName, bool tAlwaysSquare,
                                         int32_t tRows, int32_t tCols) {
    Name = tName;
    fAlwaysSquare = tAlwaysSquare;
    SetCount(tRows < 0 ? 1 : tRows, tCols < 0 ? 1 : tCols);
}

std::unique_ptr<TVmFullSingleMatrix> TVmFullSingleMatrix::Create(const std::string& tName,
                                                                 bool tAlwaysSquare) {
    auto m = std::make_unique<TVmFullSingleMatrix>(tName, false, 1, 1);
    m->SetAlwaysSquare(tAlwaysSquare);
    return m;
}

std::unique_ptr<TVmFullSingleMatrix> TVmFullSingleMatrix::Duplicate(
    const std::string& tName, const TVmFullSingleMatrix& SourceMatrix) {
    auto m = std::make_unique<TVmFullSingleMatrix>(tName);
    m->fAlwaysSquare = SourceMatrix.fAlwaysSquare;
    SourceMatrix.copyElementsTo(*m);
    return m;
}

void TVmFullSingleMatrix::Store(TStream& S, int32_t TheVersion) const {
    uint8_t flags = storeHeader(S, TheVersion, true);
    if (flags & 2) {
        S.WriteValue<float>(GetValueFast(1, 1));
        return;
    }
    S.WriteValue<int32_t>(fRowCount);
    S.WriteValue<int32_t>(fColCount);
    storeElements(S);
    if (flags & 8) storePerm(S);
}

std::unique_ptr<TVmFullSingleMatrix> TVmFullSingleMatrix::Load(TStream& S, int32_t TheVersion) {
    auto m = std::make_unique<TVmFullSingleMatrix>(std::string(), false, 1, 1);
    uint8_t flags = S.ReadValue<uint8_t>();
    if (flags & 0xF0) throw EReadError("Matrix: unknown flags");
    if (flags & 1) m->Name = DenseMatrixText::readName(S, TheVersion > 264);
    m->fAlwaysSquare = (flags & 4) != 0;
    if (flags & 2) {
        m->SetValueFast(1, 1, S.ReadValue<float>());
        return m;
    }
    int32_t rows = S.ReadValue<int32_t>();
    int32_t cols = S.ReadValue<int32_t>();
    DenseMatrixText::checkedElementBytes(S, rows, cols, sizeof(float));
    m->SetCount(rows, cols);
    m->loadElements(S);
    if (flags & 8) m->loadPerm(S);
    return m;
}

void TVmFullSingleMatrix::StoreJustElements(TStream& S) const {
    storeElements(S);
}

void TVmFullSingleMatrix::LoadJustElements(TStream& S) {
    if (fRowCount < 1 || fColCount < 1) return;
    S.RequireRemaining(static_cast<int64_t>(fRowCount) * fColCount * 4, "matrix elements");
    loadElements(S);
}

void TVmFullSingleMatrix::DumpFile(const std::string& FileName) const {
    std::ofstream F(FileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!F) throw EWriteError("Cannot create file " + FileName);
    if (fRowCount == 0) {
        F << Name << " = null matrix\n";
    } else {
        for (int32_t i = 1; i <= fRowCount; ++i)
            for (int32_t j = 1; j <= fColCount; ++j)
                F << Name << '(' << i << ',' << j
                  << ")=" << DenseMatrixText::fixed(static_cast<double>(GetValueFast(i, j)), 10, 5)
                  << ";\n";
    }
    F.flush();
    if (!F) throw EWriteError("Write error on file " + FileName);
}

void TVmFullSingleMatrix::CopyTo(TVmFullSingleMatrix& Dest) const {
    if (&Dest == this) return;
    copyElementsTo(Dest);
    Dest.TheObject = TheObject;
}

void TVmFullSingleMatrix::IncRowValues(int32_t aRow, float aValue) {
    if (aRow >= 1 && aRow <= fRowCount) rowAt(aRow)->Increment(aValue);
}

void TVmFullSingleMatrix::RowIncrement(int32_t aRow, float aValue) {
    if (TVmSVector* r = Row(aRow)) r->Increment(aValue);
}

float TVmFullSingleMatrix::RowAverage(int32_t aRow) const {
    return aRow >= 1 && aRow <= fRowCount ? static_cast<float>(rowAt(aRow)->Average()) : 0.0f;
}

void TVmFullSingleMatrix::RowStats(int32_t aRow, double& Avg, double& SD, double& MinValue,
                                   double& MaxValue, int32_t& MinCol, int32_t& MaxCol) const {
    if (aRow < 1 || aRow > fRowCount) {
        Avg = SD = MinValue = MaxValue = 0.0;
        MinCol = MaxCol = 0;
        return;
    }
    rowAt(aRow)->VectorStats(Avg, SD, MinValue, MaxValue, MinCol, MaxCol);
}

float TVmFullSingleMatrix::GetMinRowValue(int32_t aRow, int32_t& MinPos) const {
    if (aRow < 1 || aRow > fRowCount) {
        MinPos = 0;
        return 0.0f;
    }
    return rowAt(aRow)->GetMinValue(MinPos);
}

float TVmFullSingleMatrix::GetMaxRowValue(int32_t aRow, int32_t& MaxPos, bool UseAbs) const {
    if (aRow < 1 || aRow > fRowCount) {
        MaxPos = 0;
        return 0.0f;
    }
    return rowAt(aRow)->GetMaxValue(MaxPos, UseAbs);
}

bool TVmFullSingleMatrix::GetColumn(int32_t aCol, TVmSVector* aVector) const {
    return DenseMatrixAlgo::getColumn(*this, aCol, aVector);
}
bool TVmFullSingleMatrix::SetColumn(int32_t aCol, const TVmSVector* aVector) {
    return DenseMatrixAlgo::setColumn(*this, aCol, aVector);
}
bool TVmFullSingleMatrix::SetColumnDiff(int32_t aCol, const TVmSVector* aVector1,
                                        const TVmSVector* aVector2) {
    if (!aVector1 || !aVector2 || aCol < 1 || aCol > fColCount || aVector1->Count() != fRowCount ||
        aVector2->Count() != fRowCount)
        return false;
    for (int32_t i = 1; i <= fRowCount; ++i)
        SetValueFast(i, aCol,
                     static_cast<float>(static_cast<double>(aVector1->Vector()[i - 1]) -
                                        aVector2->Vector()[i - 1]));
    return true;
}
bool TVmFullSingleMatrix::InsertColumnAtEnd(const TVmSVector* aVector) {
    return DenseMatrixAlgo::insertColumnAtEnd(*this, aVector);
}
void TVmFullSingleMatrix::InsertColumn(int32_t aColIndex) {
    DenseMatrixAlgo::insertColumn(*this, aColIndex);
}

void TVmFullSingleMatrix::Pack() {
    int32_t lastRow = 0, lastCol = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            if (GetValueFast(i, j) != 0.0f) {
                lastRow = i;
                lastCol = std::max(lastCol, j);
            }
    SetCapacity(lastRow, lastCol);
    if (fAlwaysSquare) SetAlwaysSquare(true);
}

int32_t TVmFullSingleMatrix::RoundSmallToZero(float aSmallValue) {
    int32_t n = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        n += rowAt(i)->RoundSmallToZero(aSmallValue);
    return n;
}

std::unique_ptr<TVmFullSingleMatrix> TVmFullSingleMatrix::Sign() const {
    auto s = std::make_unique<TVmFullSingleMatrix>(Name, false, fRowCount, fColCount);
    s->fAlwaysSquare = fAlwaysSquare;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j) {
            float v = GetValueFast(i, j);
            s->SetValueFast(i, j, v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f));
        }
    return s;
}

int32_t TVmFullSingleMatrix::HasZeroRow(float theZeroTol) const {
    return DenseMatrixAlgo::hasZeroRow(*this, theZeroTol);
}

bool TVmFullSingleMatrix::GetNanPos(int32_t& aRow, int32_t& aCol) const {
    return DenseMatrixAlgo::getNanPos(*this, aRow, aCol);
}

void TVmFullSingleMatrix::NormalizeColumn(int32_t theCol) {
    DenseMatrixAlgo::normalizeColumn(*this, theCol, false);
}
void TVmFullSingleMatrix::NormalizeColumns() {
    for (int32_t j = 1; j <= fColCount; ++j)
        NormalizeColumn(j);
}
void TVmFullSingleMatrix::NormalizeColumnInfinity(int32_t theCol) {
    DenseMatrixAlgo::normalizeColumn(*this, theCol, true);
}
void TVmFullSingleMatrix::NormalizeColumnsInfinity() {
    for (int32_t j = 1; j <= fColCount; ++j)
        NormalizeColumnInfinity(j);
}

bool TVmFullSingleMatrix::Add(const TVmFullSingleMatrix& OtherMatrix,
                              TVmFullSingleMatrix* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmFullSingleMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j,
                           static_cast<float>(static_cast<double>(GetValueFast(i, j)) +
                                              OtherMatrix.GetValueFast(i, j)));
    return true;
}

bool TVmFullSingleMatrix::Subtract(const TVmFullSingleMatrix& OtherMatrix,
                                   TVmFullSingleMatrix* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmFullSingleMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j,
                           static_cast<float>(static_cast<double>(GetValueFast(i, j)) -
                                              OtherMatrix.GetValueFast(i, j)));
    return true;
}

void TVmFullSingleMatrix::Transpose(TVmFullSingleMatrix* ResultMatrix) {
    if (ResultMatrix && ResultMatrix != this) {
        transposeInto(*ResultMatrix);
        ResultMatrix->TheObject = TheObject;
        return;
    }
    TVmFullSingleMatrix tmp(Name);
    tmp.fAlwaysSquare = fAlwaysSquare;
    transposeInto(tmp);
    tmp.copyElementsTo(*this);
}

bool TVmFullSingleMatrix::TransposeSomeRows(int32_t aStartRow, int32_t aEndRow,
                                            std::unique_ptr<TVmFullSingleMatrix>& ResultMatrix) {
    if (aEndRow < aStartRow) std::swap(aStartRow, aEndRow);
    if (aStartRow < 1 || aEndRow > fRowCount) return false;
    if (!ResultMatrix) ResultMatrix = std::make_unique<TVmFullSingleMatrix>();
    if (aStartRow == 1 && aEndRow == fRowCount) {
        Transpose(ResultMatrix.get());
        return true;
    }
    ResultMatrix->SetCount(fColCount, aEndRow - aStartRow + 1);
    for (int32_t r = aStartRow; r <= aEndRow; ++r)
        for (int32_t c = 1; c <= fColCount; ++c)
            ResultMatrix->SetValueFast(c, r - aStartRow + 1, GetValueFast(r, c));
    return true;
}

float TVmFullSingleMatrix::ValueColInterpolate(int32_t iRow, float aCol) const {
    return static_cast<float>(DenseMatrixAlgo::valueColInterpolate(*this, iRow, aCol));
}
float TVmFullSingleMatrix::ValueInterpolate(float aRow, float aCol) const {
    return static_cast<float>(DenseMatrixAlgo::valueInterpolate(*this, aRow, aCol));
}
float TVmFullSingleMatrix::FindRowPosSorted(int32_t aCol, float aValue) const {
    return static_cast<float>(DenseMatrixAlgo::findRowPosSorted(*this, aCol, aValue));
}
bool TVmFullSingleMatrix::FindValueIndexSorted(int32_t aColIndex, int32_t aColData,
                                               float aValueIndex, float& aValue) const {
    double v = 0.0;
    bool ok = DenseMatrixAlgo::findValueIndexSorted(*this, aColIndex, aColData, aValueIndex, v);
    aValue = static_cast<float>(v);
    return ok;
}

}  // namespace kx
