// Decompositions of the real dense matrix: the singular value decomposition
// (Golub-Reinsch), QR by Givens rotations and least squares, and eigen
// analysis (ALGLIB, and the older balance / Hessenberg / shifted-QR path).
// The LU factorisation is the one of the shared dense body.
#include <libalglib/linalg.h>

#include <algorithm>
#include <cmath>

#include "core/numeric/DenseMatrix.hpp"

namespace kx {

namespace {

inline double signOf(double a, double b) {
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}
inline double hypotenuse(double a, double b) {
    return std::sqrt(a * a + b * b);
}

}  // namespace

// ---------------------------------------------------------------------------
// LU factorisation into a caller's permutation

bool TVmFullMatrix::FactorReturnRowPerm(bool ForceNonSingular, double DiagonalForForceNonSingular,
                                        TVmIVector* RowPermVect) {
    // The algorithm reads n x n elements: refuse what it cannot read.
    if (!RowPermVect || !IsSquare() || fRowCount < 1) return false;
    return factorInto(ForceNonSingular, DiagonalForForceNonSingular, *RowPermVect);
}

// ---------------------------------------------------------------------------
// Singular value decomposition

namespace {

// The working state of the singular value decomposition (Golub-Reinsch,
// 1-based): the m x n matrix a, which becomes U, the n x n right factor v,
// the singular values w and the superdiagonal rv1 of the bidiagonal form.
class SvdWork {
  public:
    SvdWork(std::vector<double*> aRows, std::vector<double*> vRows, int32_t m, int32_t n, double* w)
        : aRows_(std::move(aRows)),
          vRows_(std::move(vRows)),
          w_(w),
          m_(m),
          n_(n),
          rv1_(static_cast<size_t>(n) + 1, 0.0) {}

    // Householder reduction to bidiagonal form; records the norm estimate
    // against which values count as negligible.
    void bidiagonalize();
    // The right-hand transformations into v.
    void accumulateRight();
    // The left-hand transformations into a.
    void accumulateLeft();
    // Diagonalises the bidiagonal form by shifted QR steps; the singular
    // values come out non-negative. Raises EMatrixError after 30 steps on
    // one value.
    void diagonalize();

  private:
    double& a(int32_t i, int32_t j) { return aRows_[static_cast<size_t>(i - 1)][j - 1]; }
    double& v(int32_t i, int32_t j) { return vRows_[static_cast<size_t>(i - 1)][j - 1]; }
    double& w(int32_t i) { return w_[i - 1]; }
    double& rv1(int32_t i) { return rv1_[static_cast<size_t>(i)]; }
    bool negligible(double x) const { return x + anorm_ == anorm_; }
    // The start l of the block that ends at k, with nm = l - 1; cancel
    // tells whether rv1(l) is still to be cancelled (w(nm) is negligible).
    int32_t splitPoint(int32_t k, int32_t& nm, bool& cancel);
    void cancelSuperdiagonal(int32_t l, int32_t nm, int32_t k);
    // One QR step with the shift from the trailing 2 x 2 block of l..k.
    void shiftedStep(int32_t l, int32_t k);

    std::vector<double*> aRows_;
    std::vector<double*> vRows_;
    double* w_;
    const int32_t m_, n_;
    std::vector<double> rv1_;
    double anorm_ = 0.0;
};

void SvdWork::bidiagonalize() {
    const int32_t m = m_, n = n_;
    double g = 0.0, scale = 0.0, s, f, h;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t l = i + 1;
        rv1(i) = scale * g;
        g = s = scale = 0.0;
        if (i <= m) {
            for (int32_t k = i; k <= m; ++k)
                scale += std::fabs(a(k, i));
            if (scale != 0.0) {
                for (int32_t k = i; k <= m; ++k) {
                    a(k, i) /= scale;
                    s += a(k, i) * a(k, i);
                }
                f = a(i, i);
                g = -signOf(std::sqrt(s), f);
                h = f * g - s;
                a(i, i) = f - g;
                for (int32_t j = l; j <= n; ++j) {
                    s = 0.0;
                    for (int32_t k = i; k <= m; ++k)
                        s += a(k, i) * a(k, j);
                    f = s / h;
                    for (int32_t k = i; k <= m; ++k)
                        a(k, j) += f * a(k, i);
                }
                for (int32_t k = i; k <= m; ++k)
                    a(k, i) *= scale;
            }
        }
        w(i) = scale * g;
        g = s = scale = 0.0;
        if (i <= m && i != n) {
            for (int32_t k = l; k <= n; ++k)
                scale += std::fabs(a(i, k));
            if (scale != 0.0) {
                for (int32_t k = l; k <= n; ++k) {
                    a(i, k) /= scale;
                    s += a(i, k) * a(i, k);
                }
                f = a(i, l);
                g = -signOf(std::sqrt(s), f);
                h = f * g - s;
                a(i, l) = f - g;
                for (int32_t k = l; k <= n; ++k)
                    rv1(k) = a(i, k) / h;
                for (int32_t j = l; j <= m; ++j) {
                    s = 0.0;
                    for (int32_t k = l; k <= n; ++k)
                        s += a(j, k) * a(i, k);
                    for (int32_t k = l; k <= n; ++k)
                        a(j, k) += s * rv1(k);
                }
                for (int32_t k = l; k <= n; ++k)
                    a(i, k) *= scale;
            }
        }
        anorm_ = std::max(anorm_, std::fabs(w(i)) + std::fabs(rv1(i)));
    }
}

void SvdWork::accumulateRight() {
    const int32_t n = n_;
    double g = 0.0;
    int32_t l = n;
    for (int32_t i = n; i >= 1; --i) {
        if (i < n) {
            if (g != 0.0) {
                for (int32_t j = l; j <= n; ++j)
                    v(j, i) = (a(i, j) / a(i, l)) / g;
                for (int32_t j = l; j <= n; ++j) {
                    double s = 0.0;
                    for (int32_t k = l; k <= n; ++k)
                        s += a(i, k) * v(k, j);
                    for (int32_t k = l; k <= n; ++k)
                        v(k, j) += s * v(k, i);
                }
            }
            for (int32_t j = l; j <= n; ++j)
                v(i, j) = v(j, i) = 0.0;
        }
        v(i, i) = 1.0;
        if (std::fabs(rv1(i)) < 1e-100) rv1(i) = 0.0;
        g = rv1(i);
        l = i;
    }
}

void SvdWork::accumulateLeft() {
    const int32_t m = m_, n = n_;
    for (int32_t i = std::min(m, n); i >= 1; --i) {
        const int32_t l = i + 1;
        double g = w(i);
        for (int32_t j = l; j <= n; ++j)
            a(i, j) = 0.0;
        if (g != 0.0) {
            g = 1.0 / g;
            for (int32_t j = l; j <= n; ++j) {
                double s = 0.0;
                for (int32_t k = l; k <= m; ++k)
                    s += a(k, i) * a(k, j);
                double f = (s / a(i, i)) * g;
                for (int32_t k = i; k <= m; ++k)
                    a(k, j) += f * a(k, i);
            }
            for (int32_t j = i; j <= m; ++j)
                a(j, i) *= g;
        } else {
            for (int32_t j = i; j <= m; ++j)
                a(j, i) = 0.0;
        }
        ++a(i, i);
    }
}

int32_t SvdWork::splitPoint(int32_t k, int32_t& nm, bool& cancel) {
    cancel = true;
    nm = 0;
    int32_t l = k;
    for (; l >= 1; --l) {
        nm = l - 1;
        if (negligible(std::fabs(rv1(l)))) {
            cancel = false;
            break;
        }
        if (negligible(std::fabs(w(nm)))) break;
    }
    return l;
}

void SvdWork::cancelSuperdiagonal(int32_t l, int32_t nm, int32_t k) {
    double c = 0.0, s = 1.0;
    for (int32_t i = l; i <= k; ++i) {
        double f = s * rv1(i);
        rv1(i) = c * rv1(i);
        if (negligible(std::fabs(f))) continue;
        double g = w(i);
        double h = hypotenuse(f, g);
        w(i) = h;
        h = 1.0 / h;
        c = g * h;
        s = -f * h;
        for (int32_t j = 1; j <= m_; ++j) {
            double y = a(j, nm), z = a(j, i);
            a(j, nm) = y * c + z * s;
            a(j, i) = z * c - y * s;
        }
    }
}

void SvdWork::shiftedStep(int32_t l, int32_t k) {
    double z = w(k);
    double x = w(l);
    const int32_t nm = k - 1;
    double y = w(nm);
    double g = rv1(nm);
    double h = rv1(k);
    double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
    g = hypotenuse(f, 1.0);
    f = ((x - z) * (x + z) + h * ((y / (f + signOf(g, f))) - h)) / x;
    double c = 1.0, s = 1.0;
    for (int32_t j = l; j <= nm; ++j) {
        int32_t i = j + 1;
        g = rv1(i);
        y = w(i);
        h = s * g;
        g = c * g;
        z = hypotenuse(f, h);
        rv1(j) = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (int32_t jj = 1; jj <= n_; ++jj) {
            x = v(jj, j);
            z = v(jj, i);
            v(jj, j) = x * c + z * s;
            v(jj, i) = z * c - x * s;
        }
        z = hypotenuse(f, h);
        w(j) = z;
        if (z != 0.0) {
            z = 1.0 / z;
            c = f * z;
            s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int32_t jj = 1; jj <= m_; ++jj) {
            y = a(jj, j);
            z = a(jj, i);
            a(jj, j) = y * c + z * s;
            a(jj, i) = z * c - y * s;
        }
    }
    rv1(l) = 0.0;
    rv1(k) = f;
    w(k) = x;
}

void SvdWork::diagonalize() {
    for (int32_t k = n_; k >= 1; --k) {
        for (int32_t its = 1; its <= 30; ++its) {
            bool cancel = true;
            int32_t nm = 0;
            const int32_t l = splitPoint(k, nm, cancel);
            if (cancel) cancelSuperdiagonal(l, nm, k);
            if (l == k) {
                // Converged: the value is made non-negative.
                const double z = w(k);
                if (z < 0.0) {
                    w(k) = -z;
                    for (int32_t j = 1; j <= n_; ++j)
                        v(j, k) = -v(j, k);
                }
                break;
            }
            if (its == 30) throw EMatrixError("no convergence in 30 SVDCMP iterations");
            shiftedStep(l, k);
        }
    }
}

}  // namespace

void TVmFullMatrix::SVDcomp(std::unique_ptr<TVmDVector>& W, std::unique_ptr<TVmFullMatrix>& V) {
    const int32_t m = fRowCount, n = fColCount;
    W = std::make_unique<TVmDVector>(TVmDVector::CreateAndFill(n, true));
    V = std::make_unique<TVmFullMatrix>("V", false, n, n);
    V->fAlwaysSquare = true;
    std::vector<double*> aRows, vRows;
    for (int32_t i = 1; i <= m; ++i)
        aRows.push_back(rowData(i));
    for (int32_t i = 1; i <= n; ++i)
        vRows.push_back(V->rowData(i));
    SvdWork work(std::move(aRows), std::move(vRows), m, n, W->Vector());
    work.bidiagonalize();
    work.accumulateRight();
    work.accumulateLeft();
    work.diagonalize();
}

bool TVmFullMatrix::SVDTrim(double aMinSV, bool AssumeRatio, TVmDVector* W, TVmFullMatrix* V) {
    if (!W || !V) return false;
    double threshold = aMinSV;
    if (AssumeRatio) {
        int32_t pos = 0;
        threshold = aMinSV * std::fabs(W->GetMaxValue(pos, true));
    }
    const int32_t n = fColCount;
    if (W->Count() != n || V->fRowCount != n || V->fColCount != n) return false;
    int32_t k = 0;
    for (int32_t j = 1; j <= n; ++j) {
        if (W->Get(j) >= threshold) {
            ++k;
            if (j != k) {
                W->Put(k, W->Get(j));
                MoveColumn(j, k);
                V->MoveColumn(j, k);
            }
        }
    }
    SetColCount(k);
    W->SetCount(k);
    V->SetColCount(k);
    return true;
}

bool TVmFullMatrix::SVDReconstruct(const TVmDVector* W, const TVmFullMatrix* V,
                                   TVmFullMatrix* A) const {
    if (!W || !V || !A || W->Count() != fColCount || V->fColCount != fColCount) return false;
    A->SetCount(fRowCount, V->fRowCount);
    for (int32_t r = 1; r <= fRowCount; ++r)
        for (int32_t c = 1; c <= V->fRowCount; ++c) {
            double acc = 0.0;
            for (int32_t i = 1; i <= fColCount; ++i)
                acc += GetValueFast(r, i) * W->Get(i) * V->GetValueFast(c, i);
            A->SetValueFast(r, c, acc);
        }
    return true;
}

void TVmFullMatrix::SVDSetTestMatrix() {
    SetCount(8, 7);
    for (int32_t r = 1; r <= 8; ++r)
        for (int32_t c = 1; c <= 7; ++c)
            SetValueFast(r, c, r + c - 1);
}

void TVmFullMatrix::PseudoInverse(std::unique_ptr<TVmFullMatrix>& pInv, double Tol) const {
    if (!pInv) pInv = std::make_unique<TVmFullMatrix>("pinv");
    pInv->SetCount(fColCount, fRowCount);
    auto temp = Duplicate("temp", *this);
    std::unique_ptr<TVmDVector> W;
    std::unique_ptr<TVmFullMatrix> V;
    temp->SVDcomp(W, V);
    for (int32_t i = 1; i <= W->Count(); ++i) {
        double wi = W->Get(i);
        W->Put(i, std::fabs(wi) > Tol ? 1.0 / wi : 0.0);
    }
    V->DiagonalMultiply(W.get());
    V->TransposeMultiply(temp.get(), *pInv);
}

// ---------------------------------------------------------------------------
// QR by Givens rotations and least squares

bool TVmFullMatrix::QR_Givens(bool returnQt, std::unique_ptr<TVmFullMatrix>& Q,
                              std::unique_ptr<TVmFullMatrix>& R, TVmIVector* permV) const {
    const int32_t m = fRowCount, n = fColCount;
    if (m == 0 || n == 0) return false;
    Q = std::make_unique<TVmFullMatrix>("Q", false, m, m);
    Q->SetDiagValues(1.0);
    R = Duplicate("R", *this);
    std::vector<double> norm;
    if (permV) {
        permV->SetCount(std::max(permV->Count(), n));
        norm.assign(static_cast<size_t>(n) + 1, 0.0);
        for (int32_t j = 1; j <= n; ++j) {
            permV->Put(j, j);
            double s = 0.0;
            for (int32_t i = 1; i <= m; ++i)
                s += GetValueFast(i, j) * GetValueFast(i, j);
            norm[static_cast<size_t>(j)] = s < 1e-9 ? 0.0 : s;
        }
    }
    for (int32_t j = 1; j <= std::min(m, n); ++j) {
        if (permV) {
            int32_t p = j;
            for (int32_t k = j + 1; k <= n; ++k)
                if (norm[static_cast<size_t>(k)] > norm[static_cast<size_t>(p)]) p = k;
            if (p != j) {
                std::swap(norm[static_cast<size_t>(p)], norm[static_cast<size_t>(j)]);
                R->InterchangeColumns(p, j);
                int32_t t = permV->Get(p);
                permV->Put(p, permV->Get(j));
                permV->Put(j, t);
            }
        }
        for (int32_t i = j + 1; i <= m; ++i) {
            double rij = R->GetValueFast(i, j);
            if (rij == 0.0) continue;
            double rjj = R->GetValueFast(j, j);
            double r = std::sqrt(rjj * rjj + rij * rij);
            double c = rjj / r, s = rij / r;
            double* Rj = R->rowData(j);
            double* Ri = R->rowData(i);
            for (int32_t k = 0; k < n; ++k) {
                double a = Rj[k], b = Ri[k];
                Rj[k] = c * a + s * b;
                Ri[k] = -s * a + c * b;
            }
            Ri[j - 1] = 0.0;
            double* Qj = Q->rowData(j);
            double* Qi = Q->rowData(i);
            for (int32_t k = 0; k < m; ++k) {
                double a = Qj[k], b = Qi[k];
                Qj[k] = c * a + s * b;
                Qi[k] = -s * a + c * b;
            }
        }
        if (permV)
            for (int32_t k = j + 1; k <= n; ++k)
                norm[static_cast<size_t>(k)] -= R->GetValueFast(j, k) * R->GetValueFast(j, k);
    }
    if (!returnQt) Q->SquareTranspose();
    return true;
}

std::unique_ptr<TVmDVector> TVmFullMatrix::LeastSquares(const TVmDVector* b) const {
    const int32_t m = fRowCount, n = fColCount;
    TVmIVector perm(0, true);
    std::unique_ptr<TVmFullMatrix> Q, R;
    if (!QR_Givens(true, Q, R, &perm)) return nullptr;
    if (!b || b->Count() != m) return nullptr;
    std::vector<double> y(static_cast<size_t>(m) + 1, 0.0);
    for (int32_t i = 1; i <= m; ++i) {
        double acc = 0.0;
        for (int32_t k = 1; k <= m; ++k)
            acc += Q->GetValueFast(i, k) * b->Get(k);
        y[static_cast<size_t>(i)] = acc;
    }
    R->RoundSmallToZero(1e-9);
    std::vector<double> x(static_cast<size_t>(n) + 1, 0.0);
    for (int32_t i = std::min(m, n); i >= 1; --i) {
        double s = y[static_cast<size_t>(i)];
        for (int32_t k = n; k >= i + 1; --k)
            s -= R->GetValueFast(i, k) * x[static_cast<size_t>(k)];
        double d = R->GetValueFast(i, i);
        x[static_cast<size_t>(i)] = d != 0.0 ? s / d : 0.0;
    }
    auto result = std::make_unique<TVmDVector>(TVmDVector::CreateAndFill(n));
    for (int32_t i = 1; i <= n; ++i)
        result->Put(perm.Get(i), x[static_cast<size_t>(i)]);
    return result;
}

bool FitLinearPrediction(int32_t aOrder, const TVmDVector* theMeasVector, bool includeOffset,
                         std::unique_ptr<TVmDVector>& theCVector, double& aC0_Offset) {
    if (!theMeasVector || aOrder <= 0) return false;
    const int32_t N = theMeasVector->Count(), p = aOrder;
    if (N < p + 1) return false;
    if (!includeOffset) aC0_Offset = 0.0;
    // With the offset a column of ones joins the model: x(t) ~ c0 + sum.
    const int32_t cols = includeOffset ? p + 1 : p;
    TVmFullMatrix A("", false, N - p, cols);
    TVmDVector y = TVmDVector::CreateAndFill(N - p);
    for (int32_t r = 1; r <= N - p; ++r) {
        for (int32_t c = 1; c <= p; ++c)
            A.SetValueFast(r, c, theMeasVector->Get(r + p - c));
        if (includeOffset) A.SetValueFast(r, p + 1, 1.0);
        y.Put(r, theMeasVector->Get(p + r));
    }
    auto sol = A.LeastSquares(&y);
    if (!sol) return false;
    if (includeOffset) {
        aC0_Offset = sol->Get(p + 1);
        sol->SetCount(p);
    }
    theCVector = std::move(sol);
    return true;
}

// ---------------------------------------------------------------------------
// Eigen analysis

void TVmFullMatrix::CopySquareToReal2DArray(std::vector<std::vector<double>>& a2DArray) const {
    if (!IsSquare()) return;
    const int32_t n = fRowCount;
    a2DArray.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n)));
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c = 1; c <= n; ++c)
            a2DArray[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = GetValueFast(r, c);
}

void TVmFullMatrix::CopySquareFromReal2DArray(int32_t nrowcol,
                                              const std::vector<std::vector<double>>& a2DArray) {
    if (nrowcol <= 0) return;
    if (fRowCount != nrowcol || fColCount != nrowcol) SetCount(nrowcol, nrowcol);
    for (int32_t r = 1; r <= nrowcol; ++r)
        for (int32_t c = 1; c <= nrowcol; ++c) {
            const auto& row = a2DArray[static_cast<size_t>(r - 1)];
            SetValueFast(
                r, c,
                static_cast<size_t>(c - 1) < row.size() ? row[static_cast<size_t>(c - 1)] : 0.0);
        }
}

bool TVmFullMatrix::DoEigenValuesAndVectors(TVmDVector* wR, TVmDVector* wI,
                                            TVmFullMatrix* leftVectorM, TVmFullMatrix* rightVectorM,
                                            TVmFullMatrix* partFactM) const {
    if (!wR || !wI || !IsSquare() || fRowCount < 1) return false;
    const int32_t n = fRowCount;
    int vneeded = 0;
    if (partFactM || (leftVectorM && rightVectorM)) {
        vneeded = 3;
    } else if (leftVectorM) {
        vneeded = 2;
    } else if (rightVectorM) {
        vneeded = 1;
    }
    alglib::real_2d_array a, vl, vr;
    alglib::real_1d_array wr, wi;
    a.setlength(n, n);
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c = 1; c <= n; ++c)
            a(r - 1, c - 1) = GetValueFast(r, c);
    bool converged = false;
    try {
        converged = alglib::rmatrixevd(a, n, vneeded, wr, wi, vl, vr);
    } catch (const alglib::ap_error&) {
        converged = false;
    }
    // A decomposition that did not converge is reported, never passed off
    // as a result.
    if (!converged) return false;
    wR->SetCount(n);
    wI->SetCount(n);
    for (int32_t i = 1; i <= n; ++i) {
        wR->Put(i, wr[i - 1]);
        wI->Put(i, wi[i - 1]);
    }
    auto fill = [n](TVmFullMatrix* M, const alglib::real_2d_array& src) {
        M->SetCount(n, n);
        for (int32_t r = 1; r <= n; ++r)
            for (int32_t c = 1; c <= n; ++c)
                M->SetValueFast(r, c, src(r - 1, c - 1));
    };
    if (leftVectorM) fill(leftVectorM, vl);
    if (rightVectorM) fill(rightVectorM, vr);
    if (partFactM) {
        partFactM->SetCount(n, n);
        int32_t k = 1;
        while (k <= n) {
            if (std::fabs(wI->Get(k)) < 1e-12 || k == n) {
                for (int32_t r = 1; r <= n; ++r)
                    partFactM->SetValueFast(r, k, std::fabs(vl(r - 1, k - 1) * vr(r - 1, k - 1)));
                k += 1;
            } else {
                for (int32_t r = 1; r <= n; ++r) {
                    VmDComplex L{vl(r - 1, k - 1), vl(r - 1, k)};
                    VmDComplex R{vr(r - 1, k - 1), vr(r - 1, k)};
                    double p = L.Multiply(R).Magnitude();
                    partFactM->SetValueFast(r, k, p);
                    partFactM->SetValueFast(r, k + 1, p);
                }
                k += 2;
            }
        }
        partFactM->NormalizeColumns();
    }
    return true;
}

bool TVmFullMatrix::DoBalance() {
    if (!IsSquare() || fRowCount < 1) return false;
    const int32_t n = fRowCount;
    bool done = false;
    while (!done) {
        done = true;
        for (int32_t i = 1; i <= n; ++i) {
            double c = 0.0, r = 0.0;
            for (int32_t j = 1; j <= n; ++j)
                if (j != i) {
                    c += std::fabs(GetValueFast(j, i));
                    r += std::fabs(GetValueFast(i, j));
                }
            if (c != 0.0 && r != 0.0) {
                double f = 1.0, s = c + r;
                while (c < r / 2) {
                    f *= 2;
                    c *= 4;
                }
                while (c > r) {
                    f /= 2;
                    c /= 4;
                }
                if ((c + r) / f < 0.95 * s) {
                    done = false;
                    double g = 1.0 / f;
                    for (int32_t j = 1; j <= n; ++j)
                        rowData(i)[j - 1] *= g;
                    for (int32_t j = 1; j <= n; ++j)
                        rowData(j)[i - 1] *= f;
                }
            }
        }
    }
    return true;
}

bool TVmFullMatrix::DoElmHes(bool withBalance) {
    if (!IsSquare() || fRowCount < 1) return false;
    if (withBalance) DoBalance();
    const int32_t n = fRowCount;
    auto a = [this](int32_t i, int32_t j) -> double& { return rowData(i)[j - 1]; };
    for (int32_t m = 2; m < n; ++m) {
        double x = 0.0;
        int32_t i = m;
        for (int32_t j = m; j <= n; ++j)
            if (std::fabs(a(j, m - 1)) > std::fabs(x)) {
                x = a(j, m - 1);
                i = j;
            }
        if (i != m) {
            for (int32_t j = m - 1; j <= n; ++j)
                std::swap(a(i, j), a(m, j));
            for (int32_t j = 1; j <= n; ++j)
                std::swap(a(j, i), a(j, m));
        }
        if (x != 0.0) {
            for (i = m + 1; i <= n; ++i) {
                double y = a(i, m - 1);
                if (y != 0.0) {
                    y /= x;
                    a(i, m - 1) = y;
                    for (int32_t j = m; j <= n; ++j)
                        a(i, j) -= y * a(m, j);
                    for (int32_t j = 1; j <= n; ++j)
                        a(j, m) += y * a(j, i);
                }
            }
        }
    }
    return true;
}

bool TVmFullMatrix::DoHQR(TVmDVector* wR, TVmDVector* wI) {
    if (!IsSquare() || fRowCount < 1 || !wR || !wI) return false;
    const int32_t n = fRowCount;
    auto a = [this](int32_t i, int32_t j) -> double& { return rowData(i)[j - 1]; };
    double anorm = 0.0;
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = std::max(i - 1, 1); j <= n; ++j)
            anorm += std::fabs(a(i, j));
    int32_t nn = n;
    double t = 0.0, p = 0.0, q = 0.0, r = 0.0, s, w, x, y, z;
    while (nn >= 1) {
        int32_t its = 0, l;
        do {
            for (l = nn; l >= 2; --l) {
                s = std::fabs(a(l - 1, l - 1)) + std::fabs(a(l, l));
                if (s == 0.0) s = anorm;
                if (std::fabs(a(l, l - 1)) + s == s) {
                    a(l, l - 1) = 0.0;
                    break;
                }
            }
            x = a(nn, nn);
            if (l == nn) {
                wR->Put(nn, x + t);
                wI->Put(nn, 0.0);
                --nn;
            } else {
                y = a(nn - 1, nn - 1);
                w = a(nn, nn - 1) * a(nn - 1, nn);
                if (l == nn - 1) {
                    p = 0.5 * (y - x);
                    q = p * p + w;
                    z = std::sqrt(std::fabs(q));
                    x += t;
                    if (q >= 0.0) {
                        z = p + signOf(z, p);
                        wR->Put(nn - 1, x + z);
                        wR->Put(nn, x + z);
                        if (z != 0.0) wR->Put(nn, x - w / z);
                        wI->Put(nn - 1, 0.0);
                        wI->Put(nn, 0.0);
                    } else {
                        wR->Put(nn - 1, x + p);
                        wR->Put(nn, x + p);
                        wI->Put(nn - 1, -z);
                        wI->Put(nn, z);
                    }
                    nn -= 2;
                } else {
                    if (its == 30) return false;
                    if (its == 10 || its == 20) {
                        t += x;
                        for (int32_t i = 1; i <= nn; ++i)
                            a(i, i) -= x;
                        s = std::fabs(a(nn, nn - 1)) + std::fabs(a(nn - 1, nn - 2));
                        y = x = 0.75 * s;
                        w = -0.4375 * s * s;
                    }
                    ++its;
                    int32_t m;
                    for (m = nn - 2; m >= l; --m) {
                        z = a(m, m);
                        r = x - z;
                        s = y - z;
                        p = (r * s - w) / a(m + 1, m) + a(m, m + 1);
                        q = a(m + 1, m + 1) - z - r - s;
                        r = a(m + 2, m + 1);
                        s = std::fabs(p) + std::fabs(q) + std::fabs(r);
                        p /= s;
                        q /= s;
                        r /= s;
                        if (m == l) break;
                        double u = std::fabs(a(m, m - 1)) * (std::fabs(q) + std::fabs(r));
                        double v = std::fabs(p) * (std::fabs(a(m - 1, m - 1)) + std::fabs(z) +
                                                   std::fabs(a(m + 1, m + 1)));
                        if (u + v == v) break;
                    }
                    for (int32_t i = m + 2; i <= nn; ++i) {
                        a(i, i - 2) = 0.0;
                        if (i != m + 2) a(i, i - 3) = 0.0;
                    }
                    for (int32_t k = m; k <= nn - 1; ++k) {
                        if (k != m) {
                            p = a(k, k - 1);
                            q = a(k + 1, k - 1);
                            r = 0.0;
                            if (k != nn - 1) r = a(k + 2, k - 1);
                            x = std::fabs(p) + std::fabs(q) + std::fabs(r);
                            if (x != 0.0) {
                                p /= x;
                                q /= x;
                                r /= x;
                            }
                        }
                        s = signOf(std::sqrt(p * p + q * q + r * r), p);
                        if (s != 0.0) {
                            if (k == m) {
                                if (l != m) a(k, k - 1) = -a(k, k - 1);
                            } else {
                                a(k, k - 1) = -s * x;
                            }
                            p += s;
                            x = p / s;
                            y = q / s;
                            z = r / s;
                            q /= p;
                            r /= p;
                            for (int32_t j = k; j <= nn; ++j) {
                                p = a(k, j) + q * a(k + 1, j);
                                if (k != nn - 1) {
                                    p += r * a(k + 2, j);
                                    a(k + 2, j) -= p * z;
                                }
                                a(k + 1, j) -= p * y;
                                a(k, j) -= p * x;
                            }
                            int32_t mmin = nn < k + 3 ? nn : k + 3;
                            for (int32_t i = l; i <= mmin; ++i) {
                                p = x * a(i, k) + y * a(i, k + 1);
                                if (k != nn - 1) {
                                    p += z * a(i, k + 2);
                                    a(i, k + 2) -= p * r;
                                }
                                a(i, k + 1) -= p * q;
                                a(i, k) -= p;
                            }
                        }
                    }
                }
            }
        } while (l < nn - 1);
    }
    return true;
}

bool TVmFullMatrix::old_DoEigenValues(TVmDVector* wR, TVmDVector* wI) {
    if (!DoElmHes(true)) return false;
    return DoHQR(wR, wI);
}

bool PolynomialRoots(const TVmDVector* theCVector, std::unique_ptr<TVmDVector>& wR,
                     std::unique_ptr<TVmDVector>& wI) {
    if (!theCVector || theCVector->Count() == 0) {
        wR.reset();
        wI.reset();
        return false;
    }
    const int32_t n = theCVector->Count();
    TVmFullMatrix A("", false, n, n);
    for (int32_t i = 1; i < n; ++i)
        A.SetValueFast(i, i + 1, 1.0);
    for (int32_t k = 1; k <= n; ++k)
        A.SetValueFast(n, k, -theCVector->Get(n - k + 1));
    wR = std::make_unique<TVmDVector>(TVmDVector::CreateAndFill(n));
    wI = std::make_unique<TVmDVector>(TVmDVector::CreateAndFill(n));
    if (!A.DoEigenValuesAndVectors(wR.get(), wI.get(), nullptr, nullptr, nullptr)) {
        wR.reset();
        wI.reset();
        return false;
    }
    return true;
}

}  // namespace kx
