#include "core/DenseMatrix.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "core/DenseMatrixAlgo.hpp"
#include "core/DenseMatrixText.hpp"
#include "core/Stream.hpp"

namespace kx {

namespace {

constexpr int64_t kMaxStreamElements = 1LL << 31;  // sane limit of one stored matrix
constexpr int32_t kMaxEmptyRows = 1 << 20;         // rows of a stored matrix without columns

inline bool isZeroE(double x) {
    return x == 0.0;
}
inline bool isZeroE(float x) {
    return x == 0.0f;
}
inline bool isZeroE(const VmDComplex& z) {
    return z.re == 0.0 && z.im == 0.0;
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
// TVmFullMatrixRows

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::SetRowCapacity(int32_t value) {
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

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::SetColCapacity(int32_t value) {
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

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::deleteRowRange(int32_t a, int32_t b) {
    for (auto& row : fRows)
        row->DeleteRange(a, b);
}

template <typename E, typename RowT>
E TVmFullMatrixRows<E, RowT>::GetValue(int32_t TheRow, int32_t TheCol) const {
    if (TheRow < 1 || TheRow > fRowCount || TheCol < 1 || TheCol > fColCount) return E{};
    return GetValueFast(TheRow, TheCol);
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::SetValue(int32_t TheRow, int32_t TheCol, E TheValue) {
    if (TheRow < 1 || TheCol < 1) return;
    if (TheRow > fRowCount) SetRowCount(TheRow);
    if (TheCol > fColCount) SetColCount(TheCol);
    SetValueFast(TheRow, TheCol, TheValue);
}

template <typename E, typename RowT>
RowT* TVmFullMatrixRows<E, RowT>::rowGrow(int32_t TheRow) {
    if (TheRow < 1) return nullptr;
    if (TheRow > fRowCount) SetRowCount(TheRow);
    return rowAt(TheRow);
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::ZeroOut() {
    for (int32_t i = 1; i <= fRowCount; ++i)
        std::fill(rowData(i), rowData(i) + fColCount, E{});
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::SetDiagValues(E TheDiagValue) {
    for (int32_t i = 1; i <= MinRowCountColCount(); ++i)
        rowData(i)[i - 1] = TheDiagValue;
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::InterchangeColumns(int32_t firstCol, int32_t secondCol) {
    if (firstCol < 1 || firstCol > fColCount || secondCol < 1 || secondCol > fColCount) return;
    for (int32_t i = 1; i <= fRowCount; ++i)
        std::swap(rowData(i)[firstCol - 1], rowData(i)[secondCol - 1]);
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::SquareTranspose() {
    const int32_t n = std::min(fRowCount, fColCount);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = i + 1; j <= n; ++j)
            std::swap(rowData(i)[j - 1], rowData(j)[i - 1]);
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::storeElements(TStream& S) const {
    for (int32_t i = 1; i <= fRowCount; ++i)
        S.WriteBuffer(rowData(i), sizeof(E) * static_cast<size_t>(fColCount));
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::loadElements(TStream& S) {
    for (int32_t i = 1; i <= fRowCount; ++i)
        S.ReadBuffer(rowData(i), sizeof(E) * static_cast<size_t>(fColCount));
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::copyElementsTo(TVmFullMatrixRows& dest) const {
    dest.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        std::copy(rowData(i), rowData(i) + fColCount, dest.rowData(i));
}

template <typename E, typename RowT>
void TVmFullMatrixRows<E, RowT>::transposeInto(TVmFullMatrixRows& dest) const {
    dest.SetCount(fColCount, fRowCount);
    for (int32_t i = 1; i <= fRowCount; ++i) {
        const E* r = rowData(i);
        for (int32_t j = 1; j <= fColCount; ++j)
            dest.rowData(j)[i - 1] = r[j - 1];
    }
}

template class TVmFullMatrixRows<double, TVmDVector>;
template class TVmFullMatrixRows<float, TVmSVector>;
template class TVmFullMatrixRows<VmDComplex, TVmDCVector>;

// Shared by the element classes: reads the stored matrix after its flags.
namespace DenseMatrixText {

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

// ---------------------------------------------------------------------------
// TVmFullMatrix: construction and streams

TVmFullMatrix::TVmFullMatrix(const std::string& tName) {
    Name = tName;
}

TVmFullMatrix::TVmFullMatrix(const std::string& tName, bool tAlwaysSquare, int32_t tRows,
                             int32_t tCols) {
    Name = tName;
    fAlwaysSquare = tAlwaysSquare;
    fRows.reserve(static_cast<size_t>(std::max(tRows, 0)));
    SetCount(tRows < 0 ? 1 : tRows, tCols < 0 ? 1 : tCols);
}

std::unique_ptr<TVmFullMatrix> TVmFullMatrix::Create(const std::string& tName, bool tAlwaysSquare) {
    auto m = std::make_unique<TVmFullMatrix>(tName, false, 1, 1);
    m->SetAlwaysSquare(tAlwaysSquare);
    return m;
}

std::unique_ptr<TVmFullMatrix> TVmFullMatrix::Duplicate(const std::string& tName,
                                                        const TVmFullMatrix& SourceMatrix) {
    auto m = std::make_unique<TVmFullMatrix>(tName);
    m->fAlwaysSquare = SourceMatrix.fAlwaysSquare;
    SourceMatrix.copyElementsTo(*m);
    return m;
}

void TVmFullMatrix::Store(TStream& S, int32_t TheVersion) const {
    uint8_t flags = storeHeader(S, TheVersion, true);
    if (flags & 2) {
        S.WriteValue<double>(GetValueFast(1, 1));
        return;
    }
    S.WriteValue<int32_t>(fRowCount);
    S.WriteValue<int32_t>(fColCount);
    storeElements(S);
    if (flags & 8) storePerm(S);
}

void TVmFullMatrix::StoreEmpty(TStream& S, int32_t TheVersion) const {
    uint8_t flags = storeHeader(S, TheVersion, false);
    if (flags & 2) {
        S.WriteValue<double>(GetValueFast(1, 1));
        return;
    }
    S.WriteValue<int32_t>(0);
    S.WriteValue<int32_t>(0);
}

std::unique_ptr<TVmFullMatrix> TVmFullMatrix::Load(TStream& S, int32_t TheVersion) {
    auto m = std::make_unique<TVmFullMatrix>(std::string(), false, 1, 1);
    uint8_t flags = S.ReadValue<uint8_t>();
    if (flags & 0xF0) throw EReadError("Matrix: unknown flags");
    if (flags & 1) m->Name = DenseMatrixText::readName(S, TheVersion > 264);
    m->fAlwaysSquare = (flags & 4) != 0;
    if (flags & 2) {
        m->SetValueFast(1, 1, S.ReadValue<double>());
        return m;
    }
    int32_t rows = S.ReadValue<int32_t>();
    int32_t cols = S.ReadValue<int32_t>();
    DenseMatrixText::checkedElementBytes(S, rows, cols, sizeof(double));
    m->SetCount(rows, cols);
    m->loadElements(S);
    if (flags & 8) m->loadPerm(S);
    return m;
}

void TVmFullMatrix::LoadEmpty(TStream& S, int32_t TheVersion) {
    uint8_t flags = S.ReadValue<uint8_t>();
    if (flags & 1) DenseMatrixText::readName(S, TheVersion > 264);
    if (flags & 2) {
        S.ReadValue<double>();
        return;
    }
    int32_t rows = S.ReadValue<int32_t>();
    int32_t cols = S.ReadValue<int32_t>();
    int64_t bytes = DenseMatrixText::checkedElementBytes(S, rows, cols, sizeof(double));
    S.Seek(bytes, SeekOrigin::Current);
    if (flags & 8) {
        int32_t n = S.ReadValue<int32_t>();
        if (n < 0) throw EReadError("Matrix permutation: negative count");
        S.RequireRemaining(static_cast<int64_t>(n) * 4, "matrix permutation");
        S.Seek(static_cast<int64_t>(n) * 4, SeekOrigin::Current);
    }
}

std::unique_ptr<TVmFullMatrix> TVmFullMatrix::LoadFromTextFile(
    const std::string& aFileName, int32_t aColCount, bool HasColHeader,
    std::vector<std::string>* aColHeader) {
    auto m = std::make_unique<TVmFullMatrix>(std::string(), false, 1, 1);
    std::vector<std::string> lines;
    if (!DenseMatrixText::readLines(aFileName, lines)) return m;
    if (aColCount < 0) aColCount = 0;
    m->SetCount(1, aColCount);
    int32_t row = 1;
    bool headerSeen = false;
    for (const std::string& raw : lines) {
        if (DenseMatrixText::isCommentLine(raw, "#")) continue;
        std::vector<std::string> tokens = DenseMatrixText::tokenize(raw, ',', '\'');
        if (HasColHeader && !headerSeen) {
            headerSeen = true;
            if (aColHeader && static_cast<int32_t>(tokens.size()) >= aColCount) {
                aColHeader->assign(tokens.begin(), tokens.begin() + aColCount);
            }
            continue;
        }
        if (static_cast<int32_t>(tokens.size()) < aColCount || tokens.empty()) continue;
        m->SetCount(row, aColCount);
        for (int32_t i = 1; i <= aColCount; ++i)
            m->SetValueFast(row, i,
                            DenseMatrixText::textToReal(tokens[static_cast<size_t>(i - 1)], 0.0));
        ++row;
    }
    return m;
}

void TVmFullMatrix::DumpFile(const std::string& FileName) const {
    std::ofstream F(FileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!F) throw EWriteError("Cannot create file " + FileName);
    if (fRowCount == 0) {
        F << Name << " = null matrix\n";
    } else {
        for (int32_t i = 1; i <= fRowCount; ++i)
            for (int32_t j = 1; j <= fColCount; ++j)
                F << Name << '(' << i << ',' << j
                  << ")=" << DenseMatrixText::fixed(GetValueFast(i, j), 10, 5) << ";\n";
    }
    F.flush();
    if (!F) throw EWriteError("Write error on file " + FileName);
}

void TVmFullMatrix::CopyTo(TVmFullMatrix& Dest) const {
    if (&Dest == this) return;
    copyElementsTo(Dest);
    Dest.TheObject = TheObject;
}

// ---------------------------------------------------------------------------
// Rows

bool TVmFullMatrix::MoveRow(int32_t aOldRow, int32_t aNewRow) {
    if (aOldRow < 1 || aOldRow > fRowCount || aNewRow < 1 || aNewRow > fRowCount) return false;
    std::copy(rowData(aOldRow), rowData(aOldRow) + fColCapacity, rowData(aNewRow));
    return true;
}

void TVmFullMatrix::IncRowValues(int32_t aRow, double aValue) {
    if (aRow < 1 || aRow > fRowCount) return;
    rowAt(aRow)->Increment(aValue);
}

void TVmFullMatrix::RowIncrement(int32_t aRow, double aValue) {
    if (TVmDVector* r = Row(aRow)) r->Increment(aValue);
}

double TVmFullMatrix::RowAverage(int32_t aRow) const {
    return aRow >= 1 && aRow <= fRowCount ? rowAt(aRow)->Average() : 0.0;
}

void TVmFullMatrix::RowStats(int32_t aRow, double& Avg, double& SD, double& MinValue,
                             double& MaxValue, int32_t& MinCol, int32_t& MaxCol) const {
    if (aRow < 1 || aRow > fRowCount) {
        Avg = SD = MinValue = MaxValue = 0.0;
        MinCol = MaxCol = 0;
        return;
    }
    rowAt(aRow)->VectorStats(Avg, SD, MinValue, MaxValue, MinCol, MaxCol);
}

double TVmFullMatrix::GetMinRowValue(int32_t aRow, int32_t& MinPos) const {
    if (aRow < 1 || aRow > fRowCount) {
        MinPos = 0;
        return 0.0;
    }
    return rowAt(aRow)->GetMinValue(MinPos);
}

double TVmFullMatrix::GetMaxRowValue(int32_t aRow, int32_t& MaxPos, bool UseAbs) const {
    if (aRow < 1 || aRow > fRowCount) {
        MaxPos = 0;
        return 0.0;
    }
    return rowAt(aRow)->GetMaxValue(MaxPos, UseAbs);
}

double TVmFullMatrix::GetMaxColValue(int32_t aColumn, int32_t& MaxPos, bool UseAbs) const {
    return DenseMatrixAlgo::getMaxColValue(*this, aColumn, MaxPos, UseAbs);
}

// ---------------------------------------------------------------------------
// Columns

bool TVmFullMatrix::GetColumn(int32_t aCol, TVmDVector* aVmDVector) const {
    return DenseMatrixAlgo::getColumn(*this, aCol, aVmDVector);
}

bool TVmFullMatrix::SetColumn(int32_t aCol, const TVmDVector* aVmDVector) {
    return DenseMatrixAlgo::setColumn(*this, aCol, aVmDVector);
}

bool TVmFullMatrix::SetColumnDiff(int32_t aCol, const TVmDVector* aVmVector1,
                                  const TVmDVector* aVmVector2) {
    return DenseMatrixAlgo::setColumnDiff(*this, aCol, aVmVector1, aVmVector2);
}

bool TVmFullMatrix::MoveColumn(int32_t aOldCol, int32_t aNewCol) {
    if (aOldCol < 1 || aOldCol > fColCount || aNewCol < 1 || aNewCol > fColCount) return false;
    for (int32_t i = 1; i <= fRowCount; ++i)
        rowData(i)[aNewCol - 1] = rowData(i)[aOldCol - 1];
    return true;
}

bool TVmFullMatrix::InsertColumnAtEnd(const TVmDVector* aVmDVector) {
    return DenseMatrixAlgo::insertColumnAtEnd(*this, aVmDVector);
}

void TVmFullMatrix::InsertColumn(int32_t aColIndex) {
    DenseMatrixAlgo::insertColumn(*this, aColIndex);
}

// ---------------------------------------------------------------------------
// Whole-matrix operations

void TVmFullMatrix::Pack() {
    int32_t lastRow = 0, lastCol = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            if (!isZeroE(GetValueFast(i, j))) {  // a NaN counts as non-zero
                lastRow = i;
                lastCol = std::max(lastCol, j);
            }
    SetCapacity(lastRow, lastCol);
    if (fAlwaysSquare) SetAlwaysSquare(true);
}

int32_t TVmFullMatrix::RoundSmallToZero(double aSmallValue) {
    int32_t n = 0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        n += rowAt(i)->RoundSmallToZero(aSmallValue);
    return n;
}

std::unique_ptr<TVmFullMatrix> TVmFullMatrix::Sign() const {
    auto s = std::make_unique<TVmFullMatrix>(Name, false, fRowCount, fColCount);
    s->fAlwaysSquare = fAlwaysSquare;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j) {
            double v = GetValueFast(i, j);
            s->SetValueFast(i, j, v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0));
        }
    return s;
}

int32_t TVmFullMatrix::HasZeroRow(double theZeroTol) const {
    return DenseMatrixAlgo::hasZeroRow(*this, theZeroTol);
}

bool TVmFullMatrix::GetNanPos(int32_t& aRow, int32_t& aCol) const {
    return DenseMatrixAlgo::getNanPos(*this, aRow, aCol);
}

bool TVmFullMatrix::GetMetrics(double& aAvg, double& aMinValue, double& aMaxValue, int32_t& aCount,
                               int32_t& aMinRow, int32_t& aMinCol, int32_t& aMaxRow,
                               int32_t& aMaxCol) const {
    if (fColCount < 1 || fRowCount < 1) {
        aCount = 0;
        aAvg = aMinValue = aMaxValue = 0.0;
        aMinRow = aMinCol = aMaxRow = aMaxCol = 0;
        return false;
    }
    aCount = fRowCount * fColCount;
    double sum = 0.0;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j) {
            double v = GetValueFast(i, j);
            sum += v;
            if (i == 1 && j == 1) {
                aMinValue = aMaxValue = v;
                aMinRow = aMinCol = aMaxRow = aMaxCol = 1;
            } else if (v < aMinValue) {
                aMinValue = v;
                aMinRow = i;
                aMinCol = j;
            } else if (v > aMaxValue) {
                aMaxValue = v;
                aMaxRow = i;
                aMaxCol = j;
            }
        }
    aAvg = sum / aCount;
    return true;
}

void TVmFullMatrix::NormalizeColumn(int32_t theCol) {
    DenseMatrixAlgo::normalizeColumn(*this, theCol, false);
}

void TVmFullMatrix::NormalizeColumns() {
    for (int32_t j = 1; j <= fColCount; ++j)
        NormalizeColumn(j);
}

void TVmFullMatrix::NormalizeColumnInfinity(int32_t theCol) {
    DenseMatrixAlgo::normalizeColumn(*this, theCol, true);
}

void TVmFullMatrix::NormalizeColumnsInfinity() {
    for (int32_t j = 1; j <= fColCount; ++j)
        NormalizeColumnInfinity(j);
}

bool TVmFullMatrix::CorrelationByRow(int32_t aRowIndex, TVmDVector* aResultVector) const {
    if (fRowCount < 1 || fColCount < 1 || !aResultVector || aRowIndex < 1 || aRowIndex > fRowCount)
        return false;
    aResultVector->SetCount(fRowCount);
    auto stats = [&](int32_t r, double& mean, double& sd) {
        const double* x = rowData(r);
        double s = 0.0;
        for (int32_t j = 0; j < fColCount; ++j)
            s += x[j];
        mean = s / fColCount;
        double q = 0.0;
        for (int32_t j = 0; j < fColCount; ++j)
            q += (x[j] - mean) * (x[j] - mean);
        sd = std::sqrt(q / fColCount);
    };
    double m, s;
    stats(aRowIndex, m, s);
    const double* x = rowData(aRowIndex);
    for (int32_t r = 1; r <= fRowCount; ++r) {
        double c = 0.0;
        if (r == aRowIndex) {
            c = 1.0;
        } else if (s != 0) {
            double m2, s2;
            stats(r, m2, s2);
            if (s2 != 0) {
                const double* y = rowData(r);
                double acc = 0.0;
                for (int32_t j = 0; j < fColCount; ++j)
                    acc += (x[j] - m) * (y[j] - m2);
                c = acc / fColCount / (s * s2);
            }
        }
        aResultVector->Vector()[r - 1] = c;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Interpolation and sorted search

double TVmFullMatrix::ValueColInterpolate(int32_t iRow, double aCol) const {
    return DenseMatrixAlgo::valueColInterpolate(*this, iRow, aCol);
}

double TVmFullMatrix::ValueInterpolate(double aRow, double aCol) const {
    return DenseMatrixAlgo::valueInterpolate(*this, aRow, aCol);
}

double TVmFullMatrix::FindRowPosSorted(int32_t aCol, double aValue) const {
    return DenseMatrixAlgo::findRowPosSorted(*this, aCol, aValue);
}

bool TVmFullMatrix::FindValueIndexSorted(int32_t aColIndex, int32_t aColData, double aValueIndex,
                                         double& aValue) const {
    return DenseMatrixAlgo::findValueIndexSorted(*this, aColIndex, aColData, aValueIndex, aValue);
}

// ---------------------------------------------------------------------------
// Arithmetic

bool TVmFullMatrix::Add(const TVmFullMatrix& OtherMatrix, TVmFullMatrix* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmFullMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j, GetValueFast(i, j) + OtherMatrix.GetValueFast(i, j));
    return true;
}

bool TVmFullMatrix::Subtract(const TVmFullMatrix& OtherMatrix, TVmFullMatrix* ResultMatrix) {
    if (OtherMatrix.fRowCount != fRowCount || OtherMatrix.fColCount != fColCount) return false;
    TVmFullMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j, GetValueFast(i, j) - OtherMatrix.GetValueFast(i, j));
    return true;
}

bool TVmFullMatrix::ScalarMultiply(double ScalarValue, TVmFullMatrix* ResultMatrix) {
    TVmFullMatrix& R = ResultMatrix ? *ResultMatrix : *this;
    R.SetCount(fRowCount, fColCount);
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            R.SetValueFast(i, j, GetValueFast(i, j) * ScalarValue);
    return true;
}

bool TVmFullMatrix::Multiply(const TVmFullMatrix* OtherMatrix, TVmFullMatrix* ResultMatrix) {
    if (!OtherMatrix) return false;
    if (OtherMatrix->IsScalar())
        return ScalarMultiply(OtherMatrix->GetValueFast(1, 1), ResultMatrix);
    if (!ResultMatrix || fColCount != OtherMatrix->fRowCount) return false;
    // The product cannot be formed in place over one of its operands.
    if (ResultMatrix == this || ResultMatrix == OtherMatrix) return false;
    const int32_t n = OtherMatrix->fColCount;
    ResultMatrix->SetCount(fRowCount, n);
    ResultMatrix->ZeroOut();
    for (int32_t i = 1; i <= fRowCount; ++i) {
        double* r = ResultMatrix->rowData(i);
        const double* a = rowData(i);
        for (int32_t k = 1; k <= fColCount; ++k) {
            const double aik = a[k - 1];
            const double* b = OtherMatrix->rowData(k);
            for (int32_t j = 0; j < n; ++j)
                r[j] += aik * b[j];
        }
    }
    return true;
}

bool TVmFullMatrix::DiagonalMultiply(const TVmDVector* diagVector) {
    if (!diagVector || diagVector->Count() != fColCount) return false;
    for (int32_t i = 1; i <= fRowCount; ++i)
        for (int32_t j = 1; j <= fColCount; ++j)
            rowData(i)[j - 1] *= diagVector->Vector()[j - 1];
    return true;
}

bool TVmFullMatrix::TransposeMultiply(const TVmFullMatrix* OtherMatrix,
                                      std::unique_ptr<TVmFullMatrix>& ResultMatrix) {
    if (!OtherMatrix) return false;
    if (OtherMatrix->IsScalar())
        return ScalarMultiply(OtherMatrix->GetValueFast(1, 1), ResultMatrix.get());
    if (OtherMatrix->fColCount != fColCount) return false;
    if (!ResultMatrix) ResultMatrix = std::make_unique<TVmFullMatrix>("TransposeMultiply");
    return TransposeMultiply(OtherMatrix, *ResultMatrix);
}

bool TVmFullMatrix::TransposeMultiply(const TVmFullMatrix* OtherMatrix,
                                      TVmFullMatrix& ResultMatrix) {
    if (!OtherMatrix) return false;
    if (OtherMatrix->IsScalar())
        return ScalarMultiply(OtherMatrix->GetValueFast(1, 1), &ResultMatrix);
    if (OtherMatrix->fColCount != fColCount) return false;
    TVmFullMatrix tmp;
    tmp.SetCount(fRowCount, OtherMatrix->fRowCount);
    for (int32_t r = 1; r <= fRowCount; ++r)
        for (int32_t s = 1; s <= OtherMatrix->fRowCount; ++s) {
            const double* a = rowData(r);
            const double* b = OtherMatrix->rowData(s);
            double acc = 0.0;
            for (int32_t c = 0; c < fColCount; ++c)
                acc += a[c] * b[c];
            tmp.SetValueFast(r, s, acc);
        }
    tmp.copyElementsTo(ResultMatrix);
    return true;
}

bool TVmFullMatrix::TransposePreMultiply(const TVmFullMatrix* OtherMatrix,
                                         TVmFullMatrix* ResultMatrix) const {
    if (!OtherMatrix || !ResultMatrix || OtherMatrix->fRowCount != fRowCount) return false;
    TVmFullMatrix tmp;
    tmp.SetCount(OtherMatrix->fColCount, fColCount);
    for (int32_t c = 1; c <= OtherMatrix->fColCount; ++c)
        for (int32_t d = 1; d <= fColCount; ++d) {
            double acc = 0.0;
            for (int32_t r = 1; r <= fRowCount; ++r)
                acc += OtherMatrix->GetValueFast(r, c) * GetValueFast(r, d);
            tmp.SetValueFast(c, d, acc);
        }
    tmp.copyElementsTo(*ResultMatrix);
    return true;
}

bool TVmFullMatrix::VectorMultiplyR(TVmDVector* TheVector) const {
    if (!TheVector || TheVector->Count() != fColCount) return false;
    std::vector<double> x(TheVector->Vector(), TheVector->Vector() + fColCount);
    TheVector->SetCount(fRowCount);
    for (int32_t i = 1; i <= fRowCount; ++i) {
        double acc = 0.0;
        const double* a = rowData(i);
        for (int32_t j = 0; j < fColCount; ++j)
            acc += a[j] * x[static_cast<size_t>(j)];
        TheVector->Vector()[i - 1] = acc;
    }
    return true;
}

bool TVmFullMatrix::VectorMultiplyR(const TVmDVector* TheRHSVector, TVmDVector* TheResultVector,
                                    bool ZeroFirst) const {
    if (!TheRHSVector || !TheResultVector) return false;
    std::vector<double> x(static_cast<size_t>(fColCount));
    for (int32_t j = 1; j <= fColCount; ++j)
        x[static_cast<size_t>(j - 1)] = TheRHSVector->Get(j);
    TheResultVector->SetCount(fRowCount);
    if (ZeroFirst) TheResultVector->ZeroOut();
    for (int32_t i = 1; i <= fRowCount; ++i) {
        double acc = 0.0;
        const double* a = rowData(i);
        for (int32_t j = 0; j < fColCount; ++j)
            acc += a[j] * x[static_cast<size_t>(j)];
        TheResultVector->Vector()[i - 1] += acc;
    }
    return true;
}

bool TVmFullMatrix::VectorMultiplyR(const TVmDVector* TheRHSVector, TVmSVector* TheResultVector,
                                    bool ZeroFirst) const {
    if (!TheRHSVector || !TheResultVector) return false;
    TheResultVector->SetCount(fRowCount);
    if (ZeroFirst) TheResultVector->ZeroOut();
    for (int32_t i = 1; i <= fRowCount; ++i) {
        float r = TheResultVector->Vector()[i - 1];
        const double* a = rowData(i);
        for (int32_t j = 1; j <= fColCount; ++j)
            r = static_cast<float>(r + a[j - 1] * TheRHSVector->Get(j));
        TheResultVector->Vector()[i - 1] = r;
    }
    return true;
}

bool TVmFullMatrix::VectorMultiplyL(TVmDVector* TheVector) const {
    if (!TheVector || TheVector->Count() != fRowCount) return false;
    std::vector<double> x(TheVector->Vector(), TheVector->Vector() + fRowCount);
    TheVector->SetCount(fColCount);
    TheVector->ZeroOut();
    for (int32_t i = 1; i <= fRowCount; ++i) {
        const double* a = rowData(i);
        for (int32_t j = 0; j < fColCount; ++j)
            TheVector->Vector()[j] += x[static_cast<size_t>(i - 1)] * a[j];
    }
    return true;
}

bool TVmFullMatrix::VectorMultiplyL(const TVmDVector* TheLHSVector,
                                    TVmDVector* TheResultVector) const {
    if (!TheLHSVector || !TheResultVector) return false;
    std::vector<double> x(static_cast<size_t>(fRowCount));
    for (int32_t i = 1; i <= fRowCount; ++i)
        x[static_cast<size_t>(i - 1)] = TheLHSVector->Get(i);
    TheResultVector->SetCount(fColCount);
    TheResultVector->ZeroOut();
    for (int32_t i = 1; i <= fRowCount; ++i) {
        const double* a = rowData(i);
        for (int32_t j = 0; j < fColCount; ++j)
            TheResultVector->Vector()[j] += x[static_cast<size_t>(i - 1)] * a[j];
    }
    return true;
}

// ---------------------------------------------------------------------------
// Transposition

void TVmFullMatrix::Transpose(TVmFullMatrix* ResultMatrix) {
    if (ResultMatrix && ResultMatrix != this) {
        transposeInto(*ResultMatrix);
        ResultMatrix->TheObject = TheObject;
        return;
    }
    TVmFullMatrix tmp(Name);
    tmp.fAlwaysSquare = fAlwaysSquare;
    transposeInto(tmp);
    tmp.copyElementsTo(*this);
}

bool TVmFullMatrix::TransposeSomeRows(int32_t aStartRow, int32_t aEndRow,
                                      std::unique_ptr<TVmFullMatrix>& ResultMatrix) {
    if (aEndRow < aStartRow) std::swap(aStartRow, aEndRow);
    if (aStartRow < 1 || aEndRow > fRowCount) return false;
    if (!ResultMatrix) ResultMatrix = std::make_unique<TVmFullMatrix>();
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

}  // namespace kx
