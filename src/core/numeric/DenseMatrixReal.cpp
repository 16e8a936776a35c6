// The layer of the two real-valued dense matrices (instantiated here for
// the 8-byte and the 4-byte matrix) and the operations of the real matrix
// that have no counterpart in the others: the streams without elements, the
// comma-separated text form, row and column moves, metrics, correlation and
// its further products.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/numeric/DenseMatrix.hpp"
#include "core/numeric/DenseMatrixSingle.hpp"
#include "core/numeric/DenseMatrixText.hpp"
#include "core/io/Stream.hpp"
#include "core/text/StringClass.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

// ---------------------------------------------------------------------------
// TVmRealDenseMatrix: dump and rows

template <typename E, typename RowT, typename Derived>
void TVmRealDenseMatrix<E, RowT, Derived>::DumpFile(const std::string& FileName) const {
    std::ofstream F(FileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!F) throw EWriteError("Cannot create file " + FileName);
    if (this->fRowCount == 0) {
        F << this->Name << " = null matrix\n";
    } else {
        for (int32_t i = 1; i <= this->fRowCount; ++i)
            for (int32_t j = 1; j <= this->fColCount; ++j)
                F << this->Name << '(' << i << ',' << j << ")="
                  << textutil::formatFixed(static_cast<double>(this->GetValueFast(i, j)), 10, 5)
                  << ";\n";
    }
    F.flush();
    if (!F) throw EWriteError("Write error on file " + FileName);
}

template <typename E, typename RowT, typename Derived>
void TVmRealDenseMatrix<E, RowT, Derived>::IncRowValues(int32_t aRow, E aValue) {
    if (aRow >= 1 && aRow <= this->fRowCount) this->rowAt(aRow)->Increment(aValue);
}

template <typename E, typename RowT, typename Derived>
void TVmRealDenseMatrix<E, RowT, Derived>::RowIncrement(int32_t aRow, E aValue) {
    if (RowT* r = Row(aRow)) r->Increment(aValue);
}

template <typename E, typename RowT, typename Derived>
E TVmRealDenseMatrix<E, RowT, Derived>::RowAverage(int32_t aRow) const {
    return aRow >= 1 && aRow <= this->fRowCount ? static_cast<E>(this->rowAt(aRow)->Average())
                                                : E{};
}

template <typename E, typename RowT, typename Derived>
void TVmRealDenseMatrix<E, RowT, Derived>::RowStats(int32_t aRow, double& Avg, double& SD,
                                                    double& MinValue, double& MaxValue,
                                                    int32_t& MinCol, int32_t& MaxCol) const {
    if (aRow < 1 || aRow > this->fRowCount) {
        Avg = SD = MinValue = MaxValue = 0.0;
        MinCol = MaxCol = 0;
        return;
    }
    this->rowAt(aRow)->VectorStats(Avg, SD, MinValue, MaxValue, MinCol, MaxCol);
}

template <typename E, typename RowT, typename Derived>
E TVmRealDenseMatrix<E, RowT, Derived>::GetMinRowValue(int32_t aRow, int32_t& MinPos) const {
    if (aRow < 1 || aRow > this->fRowCount) {
        MinPos = 0;
        return E{};
    }
    return this->rowAt(aRow)->GetMinValue(MinPos);
}

template <typename E, typename RowT, typename Derived>
E TVmRealDenseMatrix<E, RowT, Derived>::GetMaxRowValue(int32_t aRow, int32_t& MaxPos,
                                                       bool UseAbs) const {
    if (aRow < 1 || aRow > this->fRowCount) {
        MaxPos = 0;
        return E{};
    }
    return this->rowAt(aRow)->GetMaxValue(MaxPos, UseAbs);
}

template <typename E, typename RowT, typename Derived>
E TVmRealDenseMatrix<E, RowT, Derived>::GetMaxColValue(int32_t aColumn, int32_t& MaxPos,
                                                       bool UseAbs) const {
    MaxPos = 0;
    if (aColumn < 1 || aColumn > this->fColCount || this->fRowCount < 1) return E{};
    double best = this->GetValueFast(1, aColumn);
    MaxPos = 1;
    for (int32_t i = 2; i <= this->fRowCount; ++i) {
        double v = this->GetValueFast(i, aColumn);
        if (UseAbs ? std::fabs(v) > std::fabs(best) : v > best) {
            best = v;
            MaxPos = i;
        }
    }
    return static_cast<E>(best);
}

// ---------------------------------------------------------------------------
// TVmRealDenseMatrix: sign, NaN search, partial transposition

template <typename E, typename RowT, typename Derived>
std::unique_ptr<Derived> TVmRealDenseMatrix<E, RowT, Derived>::Sign() const {
    auto s = std::make_unique<Derived>(this->Name, false, this->fRowCount, this->fColCount);
    s->fAlwaysSquare = this->fAlwaysSquare;
    for (int32_t i = 1; i <= this->fRowCount; ++i)
        for (int32_t j = 1; j <= this->fColCount; ++j) {
            const E v = this->GetValueFast(i, j);
            s->SetValueFast(i, j, v > 0 ? E(1) : (v < 0 ? E(-1) : E(0)));
        }
    return s;
}

template <typename E, typename RowT, typename Derived>
bool TVmRealDenseMatrix<E, RowT, Derived>::GetNanPos(int32_t& aRow, int32_t& aCol) const {
    for (int32_t i = 1; i <= this->fRowCount; ++i)
        for (int32_t j = 1; j <= this->fColCount; ++j)
            if (std::isnan(this->GetValueFast(i, j))) {
                aRow = i;
                aCol = j;
                return true;
            }
    aRow = 0;
    return false;
}

template <typename E, typename RowT, typename Derived>
bool TVmRealDenseMatrix<E, RowT, Derived>::TransposeSomeRows(
    int32_t aStartRow, int32_t aEndRow, std::unique_ptr<Derived>& ResultMatrix) {
    if (aEndRow < aStartRow) std::swap(aStartRow, aEndRow);
    if (aStartRow < 1 || aEndRow > this->fRowCount) return false;
    if (!ResultMatrix) ResultMatrix = std::make_unique<Derived>();
    if (aStartRow == 1 && aEndRow == this->fRowCount) {
        this->Transpose(ResultMatrix.get());
        return true;
    }
    ResultMatrix->SetCount(this->fColCount, aEndRow - aStartRow + 1);
    for (int32_t r = aStartRow; r <= aEndRow; ++r)
        for (int32_t c = 1; c <= this->fColCount; ++c)
            ResultMatrix->SetValueFast(c, r - aStartRow + 1, this->GetValueFast(r, c));
    return true;
}

// ---------------------------------------------------------------------------
// TVmRealDenseMatrix: interpolation and sorted search (in 8-byte reals)

template <typename E, typename RowT, typename Derived>
E TVmRealDenseMatrix<E, RowT, Derived>::ValueColInterpolate(int32_t iRow, E aColumn) const {
    if (iRow < 1 || iRow > this->fRowCount || this->fColCount < 1) return E{};
    const double aCol =
        std::clamp(static_cast<double>(aColumn), 1.0, static_cast<double>(this->fColCount));
    int32_t c = static_cast<int32_t>(aCol);
    double f = aCol - c;
    double a = this->GetValueFast(iRow, c);
    if (f == 0.0) return static_cast<E>(a);
    return static_cast<E>(a + (this->GetValueFast(iRow, c + 1) - a) * f);
}

template <typename E, typename RowT, typename Derived>
E TVmRealDenseMatrix<E, RowT, Derived>::ValueInterpolate(E aRowPos, E aColPos) const {
    if (this->fRowCount < 1 || this->fColCount < 1) return E{};
    const double aRow =
        std::clamp(static_cast<double>(aRowPos), 1.0, static_cast<double>(this->fRowCount));
    const double aCol =
        std::clamp(static_cast<double>(aColPos), 1.0, static_cast<double>(this->fColCount));
    int32_t r = static_cast<int32_t>(aRow), c = static_cast<int32_t>(aCol);
    double fr = aRow - r, fc = aCol - c;
    auto at = [this](int32_t i, int32_t j) -> double { return this->GetValueFast(i, j); };
    double a = at(r, c);
    if (fr == 0.0 && fc == 0.0) return static_cast<E>(a);
    if (fc == 0.0) return static_cast<E>(a + fr * (at(r + 1, c) - a));
    if (fr == 0.0) return static_cast<E>(a + fc * (at(r, c + 1) - a));
    return static_cast<E>((a * (c + 1 - aCol) + at(r, c + 1) * fc) * (r + 1 - aRow) +
                          (at(r + 1, c) * (c + 1 - aCol) + at(r + 1, c + 1) * fc) * fr);
}

template <typename E, typename RowT, typename Derived>
double TVmRealDenseMatrix<E, RowT, Derived>::findRowPos(int32_t aCol, double aValue) const {
    const int32_t n = this->fRowCount;
    if (aCol < 1 || aCol > this->fColCount || n < 1) return 0.0;
    if (aValue <= this->GetValueFast(1, aCol)) return 1.0;
    if (aValue >= this->GetValueFast(n, aCol)) return n;
    int32_t lo = 1, hi = n;
    while (hi - lo > 1) {
        int32_t mid = (lo + hi) / 2;
        double v = this->GetValueFast(mid, aCol);
        if (v == aValue) return mid;
        if (aValue < v) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    // The difference is formed in the element type.
    double d = this->GetValueFast(hi, aCol) - this->GetValueFast(lo, aCol);
    return d > 0 ? lo + (aValue - this->GetValueFast(lo, aCol)) / d : lo;
}

template <typename E, typename RowT, typename Derived>
E TVmRealDenseMatrix<E, RowT, Derived>::FindRowPosSorted(int32_t aCol, E aValue) const {
    return static_cast<E>(findRowPos(aCol, aValue));
}

template <typename E, typename RowT, typename Derived>
bool TVmRealDenseMatrix<E, RowT, Derived>::FindValueIndexSorted(int32_t aColIndex, int32_t aColData,
                                                                E aValueIndex, E& aValue) const {
    aValue = E{};
    if (aColData < 1 || aColData > this->fColCount || this->fRowCount < 1) return false;
    double p = findRowPos(aColIndex, aValueIndex);
    if (p < 1) return false;
    int32_t r = static_cast<int32_t>(p);
    if (r < this->fRowCount) {
        double a = this->GetValueFast(r, aColData);
        aValue = static_cast<E>(a + (this->GetValueFast(r + 1, aColData) - a) * (p - r));
    } else {
        aValue = this->GetValueFast(r, aColData);
    }
    return true;
}

template class TVmRealDenseMatrix<double, TVmDVector, TVmFullMatrix>;
template class TVmRealDenseMatrix<float, TVmSVector, TVmFullSingleMatrix>;

// ---------------------------------------------------------------------------
// TVmFullMatrix: streams without elements and the text form

void TVmFullMatrix::StoreEmpty(TStream& S, int32_t TheVersion) const {
    uint8_t flags = storeHeader(S, TheVersion, false);
    if (flags & 2) {
        S.WriteValue<double>(GetValueFast(1, 1));
        return;
    }
    S.WriteValue<int32_t>(0);
    S.WriteValue<int32_t>(0);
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
        if (StringClass::LineIsComment(raw, "#")) continue;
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

// ---------------------------------------------------------------------------
// TVmFullMatrix: moves, metrics, correlation

bool TVmFullMatrix::MoveRow(int32_t aOldRow, int32_t aNewRow) {
    if (aOldRow < 1 || aOldRow > fRowCount || aNewRow < 1 || aNewRow > fRowCount) return false;
    std::copy(rowData(aOldRow), rowData(aOldRow) + fColCapacity, rowData(aNewRow));
    return true;
}

bool TVmFullMatrix::MoveColumn(int32_t aOldCol, int32_t aNewCol) {
    if (aOldCol < 1 || aOldCol > fColCount || aNewCol < 1 || aNewCol > fColCount) return false;
    for (int32_t i = 1; i <= fRowCount; ++i)
        rowData(i)[aNewCol - 1] = rowData(i)[aOldCol - 1];
    return true;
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
// TVmFullMatrix: further products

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

}  // namespace kx
