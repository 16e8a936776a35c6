// The numeric side of the sparse matrix: the contiguous factor layout, the
// LU factorisation, forward and backward substitution, the repair of weak
// diagonals and the factor paths of sparse right-hand sides.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/numeric/SparseMatrix.hpp"
#include "core/numeric/Vectors.hpp"

namespace kx {

namespace {

constexpr double kPivotTolerance = 1e-7;

// True for a pivot that must be replaced: below the tolerance in magnitude,
// or not a number.
inline bool tinyPivot(double d) {
    return !(std::fabs(d) >= kPivotTolerance);
}

}  // namespace

// ---------------------------------------------------------------------------
// The contiguous factor layout

void TSparMat::releasePlanValues() {
    // Move every value back into its element before the layout goes away.
    for (int32_t r = 1; r <= fn; ++r)
        for (TMatEle* p = fRow[r]->Head; p; p = p->next)
            if (p->pv_ != &p->own_) {
                p->own_ = *p->pv_;
                p->pv_ = &p->own_;
            }
}

void TSparMat::buildPlan() {
    FactorPlan np;
    const int32_t n = fn;
    auto fail = [&](const std::string& why) {
        releasePlanValues();
        plan_ = FactorPlan();
        plan_.reason = why;
    };
    if (!RowPerm || RowPerm->Count() < n) return fail("the matrix was never ordered");
    np.perm.resize(static_cast<size_t>(n));
    np.pos.assign(static_cast<size_t>(n), -1);
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = RowPerm->Get(k + 1);
        if (r < 1 || r > n || np.pos[r - 1] >= 0)
            return fail("the elimination order is not a permutation");
        np.perm[k] = r - 1;
        np.pos[r - 1] = k;
    }
    np.beg.resize(static_cast<size_t>(n));
    np.dia.resize(static_cast<size_t>(n));
    np.end.resize(static_cast<size_t>(n));
    std::vector<TMatEle*> ele;
    ele.reserve(plan_.col.size());
    np.col.reserve(plan_.col.size());
    size_t s = 0;
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = np.perm[k];
        TSparMatLL* L = fRow[r + 1].get();
        np.beg[r] = static_cast<int32_t>(s);
        np.dia[r] = -1;
        int32_t lastPos = -1;
        for (TMatEle* p = L->Head; p; p = p->next) {
            int32_t c = p->col - 1;
            if (c < 0 || c >= n)
                return fail("element (" + std::to_string(r + 1) + "," + std::to_string(p->col) +
                            ") lies outside the matrix");
            int32_t cp = np.pos[c];
            if (cp <= lastPos)
                return fail("row " + std::to_string(r + 1) +
                            (cp == lastPos ? " holds a column twice"
                                           : " is not sorted by elimination order"));
            lastPos = cp;
            if (c == r) {
                if (L->diag != p)
                    return fail("the diagonal reference of row " + std::to_string(r + 1) +
                                " is not set");
                np.dia[r] = static_cast<int32_t>(s);
            }
            np.col.push_back(c);
            ele.push_back(p);
            ++s;
        }
        if (np.dia[r] < 0) return fail("row " + std::to_string(r + 1) + " has no diagonal element");
        np.end[r] = static_cast<int32_t>(s);
    }
    // Every update of the elimination must land on an entry the row holds.
    std::vector<int32_t> mark(static_cast<size_t>(n), -1);
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = np.perm[k];
        for (int32_t p = np.beg[r]; p < np.end[r]; ++p)
            mark[np.col[p]] = r;
        for (int32_t p = np.beg[r]; p < np.dia[r]; ++p) {
            int32_t c = np.col[p];
            for (int32_t q = np.dia[c] + 1; q < np.end[c]; ++q)
                if (mark[np.col[q]] != r)
                    return fail("the fill-in is incomplete at (" + std::to_string(r + 1) + "," +
                                std::to_string(np.col[q] + 1) + "); order the matrix again");
        }
    }
    // Move the values into the layout; elements point at their slots.
    const size_t total = ele.size();
    np.val.resize(total);
    for (size_t i = 0; i < total; ++i) {
        np.val[i] = *ele[i]->pv_;
        ele[i]->pv_ = &np.val[i];
    }
    np.valid = true;
    np.stamp = stamp_;
    plan_ = std::move(np);  // the value buffer keeps its address
}

const TSparMat::FactorPlan& TSparMat::requirePlan() {
    if (!plan_.valid || plan_.stamp != stamp_) {
        if (!RowPerm) throw ESparseMatrixError("Sparse matrix: the matrix was never ordered");
        buildPlan();
        if (!plan_.valid) throw ESparseMatrixError("Sparse matrix: " + plan_.reason);
    }
    return plan_;
}

// ---------------------------------------------------------------------------
// Factorisation

template <bool Obs>
int32_t TSparMat::factorNumeric(int32_t& errRow, int32_t& errPos, bool correct, TVmIVector* list,
                                bool initialIter, const TVmIVector* pseudo, TVmIVector* obsList) {
    const FactorPlan& P = requirePlan();
    double* w = swrData();
    const int32_t n = fn;
    const int32_t* perm = P.perm.data();
    const int32_t* beg = P.beg.data();
    const int32_t* dia = P.dia.data();
    const int32_t* end = P.end.data();
    const int32_t* col = P.col.data();
    double* v = plan_.val.data();
    errRow = 0;
    errPos = 0;
    int32_t count = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t r = perm[k];
        const int32_t b = beg[r], d = dia[r], e = end[r];
        for (int32_t p = b; p < e; ++p)
            w[col[p]] = v[p];
        for (int32_t p = b; p < d; ++p) {
            const int32_t c = col[p];
            const int32_t dc = dia[c];
            double piv = v[dc];
            if (tinyPivot(piv)) {
                errRow = r + 1;
                errPos = n;
                v[dc] = kPivotTolerance;
                piv = kPivotTolerance;
            }
            const double l = w[c] / piv;
            w[c] = l;
            const int32_t ec = end[c];
            for (int32_t q = dc + 1; q < ec; ++q)
                w[col[q]] -= l * v[q];
        }
        for (int32_t p = b; p < e; ++p) {
            const int32_t c = col[p];
            v[p] = w[c];
            w[c] = 0.0;
        }
        if (tinyPivot(v[d])) {
            if constexpr (Obs) {
                // Observability: tag the pivot with its position.
                TMatEle* pe = fRow[r + 1]->diag;
                if (pe) pe->testInt = k + 1;
                bool setOne = initialIter;
                if (!setOne && pseudo) {
                    for (int32_t i = 1; i <= pseudo->Count(); ++i)
                        if (pseudo->Get(i) == k + 1) {
                            setOne = true;
                            break;
                        }
                }
                if (setOne) v[d] = 1.0;
                obsList->Add(k + 1);
                ++count;
            } else {
                ++count;
                if (correct) {
                    v[d] = 1.0;
                    if (list) list->Add(k + 1);
                }
            }
        }
    }
    SMFactored = true;
    return count;
}

int32_t TSparMat::SMFactor(int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    return SMFactorGeneralFunction(local_ErrorRow, local_ErrorPos, false, nullptr);
}

int32_t TSparMat::SMFactorAndCorrectZerosOnDiagonal(int32_t& local_ErrorRow,
                                                    int32_t& local_ErrorPos,
                                                    TVmIVector* ZeroDiagonalIndexList) {
    return SMFactorGeneralFunction(local_ErrorRow, local_ErrorPos, true, ZeroDiagonalIndexList);
}

int32_t TSparMat::SMFactorGeneralFunction(int32_t& local_ErrorRow, int32_t& local_ErrorPos,
                                          bool CorrectZeroDiagonal,
                                          TVmIVector* ZeroDiagonalIndexList) {
    return factorNumeric<false>(local_ErrorRow, local_ErrorPos, CorrectZeroDiagonal,
                                ZeroDiagonalIndexList, false, nullptr, nullptr);
}

int32_t TSparMat::SMFactorObs(bool InitialIter, const TVmIVector* isPseudoIndex,
                              int32_t& local_ErrorRow, int32_t& local_ErrorPos,
                              TVmIVector& ZeroDiagonalIndexList) {
    return factorNumeric<true>(local_ErrorRow, local_ErrorPos, false, nullptr, InitialIter,
                               isPseudoIndex, &ZeroDiagonalIndexList);
}

// ---------------------------------------------------------------------------
// Substitution

void TSparMat::ForwardRaw(double* b) const {
    const FactorPlan& P = plan_;
    const int32_t* perm = P.perm.data();
    const int32_t* beg = P.beg.data();
    const int32_t* dia = P.dia.data();
    const int32_t* col = P.col.data();
    const double* v = P.val.data();
    for (int32_t k = 0; k < fn; ++k) {
        const int32_t r = perm[k];
        double s = b[r];
        for (int32_t p = beg[r], d = dia[r]; p < d; ++p)
            s -= v[p] * b[col[p]];
        b[r] = s;
    }
}

int32_t TSparMat::BackwardRaw(double* b, int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    const FactorPlan& P = plan_;
    const int32_t* perm = P.perm.data();
    const int32_t* dia = P.dia.data();
    const int32_t* end = P.end.data();
    const int32_t* col = P.col.data();
    double* v = plan_.val.data();
    local_ErrorRow = 0;
    int32_t replaced = 0;
    for (int32_t k = fn - 1; k >= 0; --k) {
        const int32_t r = perm[k];
        const int32_t d = dia[r];
        double s = b[r];
        for (int32_t p = d + 1, e = end[r]; p < e; ++p)
            s -= v[p] * b[col[p]];
        double piv = v[d];
        if (tinyPivot(piv)) {
            v[d] = kPivotTolerance;
            piv = kPivotTolerance;
            local_ErrorRow = r + 1;
            local_ErrorPos = k + 1;
            ++replaced;
        }
        b[r] = s / piv;
    }
    return replaced;
}

void TSparMat::SMForwrdVmD(TVmDVector& B) {
    requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError("SMForwrdVmD: the right-hand side is shorter than the matrix");
    ForwardRaw(B.Vector());
}

void TSparMat::SMBackwrdVmD(TVmDVector& B, int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError("SMBackwrdVmD: the right-hand side is shorter than the matrix");
    BackwardRaw(B.Vector(), local_ErrorRow, local_ErrorPos);
}

void TSparMat::SMMultiplyVmD(TVmDVector& X, TVmDVector& B) {
    if (!RowPerm) throw ESparseMatrixError("SMMultiplyVmD: the matrix was never ordered");
    for (int32_t k = 1; k <= fn; ++k) {
        int32_t r = RowPerm->Get(k);
        if (r < 1 || r > fn) continue;
        double s = 0.0;
        for (TMatEle* p = fRow[r]->Head; p; p = p->next)
            s += p->value() * X.Get(p->col);
        B.Put(r, s);
    }
}

// ---------------------------------------------------------------------------
// Diagonal repair

void TSparMat::SMCheckDiagonal(int32_t& DiagonalZeros) {
    SMCheckDiagonalSEObs(DiagonalZeros, nullptr);
}

void TSparMat::SMCheckDiagonalSEObs(int32_t& DiagonalZeros,
                                    std::vector<TMatEle*>* ZeroDiagonalIndexList) {
    DiagonalZeros = 0;
    for (int32_t r = 1; r <= fn; ++r) {
        TMatEle* d = fRow[r]->HasEntry(r);
        if (d) {
            if (d->value() == 0.0) {
                d->value() = 1.0;
                ++DiagonalZeros;
                if (ZeroDiagonalIndexList) ZeroDiagonalIndexList->push_back(d);
            }
        } else {
            fRow[r]->AddAtEnda(new TMatEle(r, r, 1.0));
            ++DiagonalZeros;
        }
    }
    SMSetDiag();
}

void TSparMat::SMCheckDiagonalForFault() {
    for (int32_t r = 1; r <= fn; ++r) {
        TMatEle* d = fRow[r]->HasEntry(r);
        if (d) {
            if (d->value() == 0.0) d->value() = 1e-5;
        } else {
            fRow[r]->AddAtEnda(new TMatEle(r, r, 1e-5));
        }
    }
    SMSetDiag();
}

void TSparMat::TweakPossibleZeroDiagonals(const std::map<int32_t, uint8_t>& thePossibleZeroDiags) {
    for (const auto& kv : thePossibleZeroDiags) {
        int32_t r = kv.first;
        TSparMatLL* L = Row(r);
        if (!L->diag) continue;
        float m = 1e20f;
        for (TMatEle* p = L->Head; p; p = p->next) {
            if (p == L->diag) continue;
            float a = static_cast<float>(std::fabs(p->value()));
            if (a > 1e-8f && a < m) m = a;
        }
        float t = m * 0.005f;
        if (static_cast<double>(t) > std::fabs(L->diag->value()))
            L->diag->value() = static_cast<double>(t);
    }
}

// ---------------------------------------------------------------------------
// Factor paths

void TSparMat::SMFactorPathDestroy() {
    TFPathEle* p = FPathHD;
    bool* f = InPath ? InPath->Vector() : nullptr;
    while (p) {
        TFPathEle* nx = p->next;
        if (f && p->num >= 1 && p->num <= InPath->Count()) f[p->num - 1] = false;
        delete p;
        p = nx;
    }
    FPathHD = nullptr;
    FPathEnd = nullptr;
}

void TSparMat::SMFactorPathAdd(int32_t TheRow, bool Initialize) {
    if (!InPath) InPath = std::make_unique<TVmBVector>(TVmBVector::CreateAndFill(fn));
    if (Initialize) SMFactorPathDestroy();
    Row(TheRow);  // raises for an index outside 0..fn
    bool* f = InPath->Vector();
    const bool wasEmpty = FPathHD == nullptr;
    TFPathEle* first = nullptr;
    TFPathEle* last = nullptr;
    int32_t c = TheRow;
    while (c >= 1 && c <= fn && !f[c - 1]) {
        auto* e = new TFPathEle(c, last);
        if (!first) first = e;
        last = e;
        f[c - 1] = true;
        if (wasEmpty) FPathEnd = e;
        TMatEle* d = fRow[c]->diag;
        if (!d)
            throw ESparseMatrixError("SMFactorPathAdd: row " + std::to_string(c) +
                                     " has no diagonal reference");
        c = d->next ? d->next->col : 0;
    }
    if (!first) return;
    if (!wasEmpty) {
        last->next = FPathHD;
        FPathHD->prev = last;
    }
    FPathHD = first;
}

void TSparMat::SMFactorPathBuild(const TMathUnitIntegerList* RowList) {
    if (!RowList) return;
    bool firstEntry = true;
    for (auto* e = RowList->Head; e; e = e->Next) {
        SMFactorPathAdd(e->TheInt, firstEntry);
        firstEntry = false;
    }
}

void TSparMat::SMFastForwrdVmD(TVmDVector& B, bool BuildFactorPath,
                               const TMathUnitIntegerList* RowList) {
    if (BuildFactorPath) SMFactorPathBuild(RowList);
    const FactorPlan& P = requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError("SMFastForwrdVmD: the right-hand side is shorter than the matrix");
    if (!FPathHD) return;
    double* b = B.Vector();
    const bool* f = InPath->Vector();
    for (TFPathEle* e = FPathHD; e; e = e->next) {
        const int32_t r = e->num - 1;
        double s = b[r];
        for (int32_t p = P.beg[r], d = P.dia[r]; p < d; ++p) {
            const int32_t c = P.col[p];
            if (f[c]) s -= P.val[p] * b[c];
        }
        b[r] = s;
    }
}

bool TSparMat::SMFastBackwrdVmD(TVmDVector& B, int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    const FactorPlan& P = requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError(
            "SMFastBackwrdVmD: the right-hand side is shorter than the matrix");
    local_ErrorRow = 0;
    local_ErrorPos = 0;
    if (!FPathEnd) return true;
    double* b = B.Vector();
    const bool* f = InPath->Vector();
    double* v = plan_.val.data();
    for (TFPathEle* e = FPathEnd; e; e = e->prev) {
        const int32_t r = e->num - 1;
        const int32_t d = P.dia[r];
        double s = b[r];
        for (int32_t p = d + 1, en = P.end[r]; p < en; ++p) {
            const int32_t c = P.col[p];
            if (f[c]) s -= v[p] * b[c];
        }
        if (tinyPivot(v[d])) {
            v[d] = kPivotTolerance;
            local_ErrorRow = r + 1;
            local_ErrorPos = P.pos[r] + 1;
        }
        b[r] = s / v[d];
    }
    return local_ErrorRow == 0;
}

}  // namespace kx
