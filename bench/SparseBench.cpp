// kexon-bench-sparse FILE.mtx [repeats]
//
// Orders, factors and solves a Matrix Market matrix with the project's sparse
// LU (Tinney ordering, numeric refactor with the ordering reused) and, in the
// same run, with SuiteSparse KLU (analyse once, refactor, solve), and prints
// one line:
//   n= nnz= fill= klu_fill= order_ms= factor_ms= solve_ms= klu_factor_ms=
//   klu_solve_ms= residual=
// Times are medians over repeated runs. fill counts the entries of L and U
// together (diagonal once): for our matrix every element after ordering, for
// KLU lnz + unz - n + the entries of its off-diagonal blocks. Our factor time
// includes refilling the values (zeroing and writing A through the kept
// element references), the work a caller does before every refactor; KLU's
// refactor reads its values from the compressed arrays directly. residual is
// max |A x - b| of our solution.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/files/MatrixMarket.hpp"
#include "core/numeric/SparseMatrix.hpp"
#include "core/numeric/Vectors.hpp"

extern "C" {
#include <klu.h>
}

using namespace kx;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

struct Assembled {
    int32_t n = 0;
    // Compressed columns with duplicates summed (KLU's input form).
    std::vector<int> Ap, Ai;
    std::vector<double> Ax;
};

Assembled assemble(const TMatrixMarketData& d) {
    Assembled a;
    a.n = d.rows;
    const size_t m = d.values.size();
    std::vector<size_t> idx(m);
    for (size_t i = 0; i < m; ++i)
        idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](size_t x, size_t y) {
        if (d.colIndex[x] != d.colIndex[y]) return d.colIndex[x] < d.colIndex[y];
        return d.rowIndex[x] < d.rowIndex[y];
    });
    a.Ap.assign(static_cast<size_t>(a.n) + 1, 0);
    for (size_t t = 0; t < m; ++t) {
        size_t i = idx[t];
        int r = d.rowIndex[i] - 1, c = d.colIndex[i] - 1;
        if (!a.Ai.empty() && t > 0 && d.colIndex[idx[t - 1]] - 1 == c && a.Ai.back() == r) {
            a.Ax.back() += d.values[i];
            continue;
        }
        a.Ai.push_back(r);
        a.Ax.push_back(d.values[i]);
        a.Ap[static_cast<size_t>(c) + 1]++;
    }
    for (int c = 0; c < a.n; ++c)
        a.Ap[static_cast<size_t>(c) + 1] += a.Ap[static_cast<size_t>(c)];
    return a;
}

// Builds our matrix; refs[k] is the element of the k-th compressed entry.
std::unique_ptr<TSparMat> build(const Assembled& a, std::vector<TMatEle*>& refs) {
    auto m = std::make_unique<TSparMat>(a.n);
    refs.assign(a.Ax.size(), nullptr);
    for (int c = 0; c < a.n; ++c)
        for (int p = a.Ap[static_cast<size_t>(c)]; p < a.Ap[static_cast<size_t>(c) + 1]; ++p)
            refs[static_cast<size_t>(p)] =
                m->SMSetValue(a.Ai[static_cast<size_t>(p)] + 1, c + 1, a.Ax[static_cast<size_t>(p)],
                              true, false, false);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.mtx [repeats]\n", argv[0]);
        return 2;
    }
    int repeats = argc > 2 ? std::atoi(argv[2]) : 101;
    if (repeats < 1) repeats = 1;
    TMatrixMarketData data;
    std::string error;
    if (!ReadMatrixMarketFile(argv[1], data, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (data.rows != data.cols) {
        std::fprintf(stderr, "%s: the matrix is not square\n", argv[1]);
        return 1;
    }
    const Assembled a = assemble(data);
    const int n = a.n;
    const size_t nnz = a.Ax.size();

    // Right-hand side b = A x0 for a known x0.
    std::vector<double> x0(static_cast<size_t>(n)), b(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        x0[static_cast<size_t>(i)] = 1.0 + 0.1 * (i % 7);
    for (int c = 0; c < n; ++c)
        for (int p = a.Ap[static_cast<size_t>(c)]; p < a.Ap[static_cast<size_t>(c) + 1]; ++p)
            b[static_cast<size_t>(a.Ai[static_cast<size_t>(p)])] +=
                a.Ax[static_cast<size_t>(p)] * x0[static_cast<size_t>(c)];

    // ---- ours: ordering (fresh matrix each time) --------------------------
    std::vector<TMatEle*> refs;
    std::vector<double> orderTimes;
    const int orderRepeats = std::max(3, std::min(11, repeats));
    std::unique_ptr<TSparMat> m;
    for (int t = 0; t < orderRepeats; ++t) {
        m = build(a, refs);
        auto t0 = Clock::now();
        m->SMAddFillTinney2();
        orderTimes.push_back(msSince(t0));
    }
    const int32_t fill = m->SMCount();

    // ---- ours: refill + numeric factor, then solve --------------------------
    std::vector<double> factorTimes, solveTimes;
    TVmDVector x = TVmDVector::CreateAndFill(n);
    int32_t errRow = 0, errPos = 0, bad = 0;
    for (int t = 0; t < repeats; ++t) {
        auto t0 = Clock::now();
        m->SMZeroOut();
        for (size_t k = 0; k < nnz; ++k)
            refs[k]->value() += a.Ax[k];
        bad = m->SMFactor(errRow, errPos);
        factorTimes.push_back(msSince(t0));
        std::copy(b.begin(), b.end(), x.Vector());
        t0 = Clock::now();
        m->SMForwrdVmD(x);
        m->SMBackwrdVmD(x, errRow, errPos);
        solveTimes.push_back(msSince(t0));
    }
    double residual = 0.0;
    {
        std::vector<double> ax(static_cast<size_t>(n), 0.0);
        const double* xv = x.Vector();
        for (int c = 0; c < n; ++c)
            for (int p = a.Ap[static_cast<size_t>(c)]; p < a.Ap[static_cast<size_t>(c) + 1]; ++p)
                ax[static_cast<size_t>(a.Ai[static_cast<size_t>(p)])] +=
                    a.Ax[static_cast<size_t>(p)] * xv[c];
        for (int i = 0; i < n; ++i)
            residual = std::max(residual,
                                std::fabs(ax[static_cast<size_t>(i)] - b[static_cast<size_t>(i)]));
    }
    if (bad > 0 || errRow != 0)
        std::fprintf(stderr, "warning: %d small pivots (last row %d)\n", bad, errRow);

    // ---- KLU ------------------------------------------------------------------
    klu_common common;
    klu_defaults(&common);
    std::vector<int> Ap(a.Ap), Ai(a.Ai);
    std::vector<double> Ax(a.Ax);
    klu_symbolic* sym = klu_analyze(n, Ap.data(), Ai.data(), &common);
    if (!sym) {
        std::fprintf(stderr, "klu_analyze failed (status %d)\n", common.status);
        return 1;
    }
    klu_numeric* num = klu_factor(Ap.data(), Ai.data(), Ax.data(), sym, &common);
    if (!num) {
        std::fprintf(stderr, "klu_factor failed (status %d)\n", common.status);
        klu_free_symbolic(&sym, &common);
        return 1;
    }
    const long kluFill = static_cast<long>(num->lnz) + num->unz - n + num->nzoff;
    std::vector<double> kluFactorTimes, kluSolveTimes;
    std::vector<double> kx(static_cast<size_t>(n));
    for (int t = 0; t < repeats; ++t) {
        auto t0 = Clock::now();
        if (!klu_refactor(Ap.data(), Ai.data(), Ax.data(), sym, num, &common)) {
            std::fprintf(stderr, "klu_refactor failed (status %d)\n", common.status);
            return 1;
        }
        kluFactorTimes.push_back(msSince(t0));
        std::copy(b.begin(), b.end(), kx.begin());
        t0 = Clock::now();
        klu_solve(sym, num, n, 1, kx.data(), &common);
        kluSolveTimes.push_back(msSince(t0));
    }
    klu_free_numeric(&num, &common);
    klu_free_symbolic(&sym, &common);

    std::printf(
        "n=%d nnz=%zu fill=%d klu_fill=%ld order_ms=%.3f factor_ms=%.3f solve_ms=%.3f "
        "klu_factor_ms=%.3f "
        "klu_solve_ms=%.3f residual=%.3e\n",
        n, nnz, fill, kluFill, median(orderTimes), median(factorTimes), median(solveTimes),
        median(kluFactorTimes), median(kluSolveTimes), residual);
    return 0;
}
