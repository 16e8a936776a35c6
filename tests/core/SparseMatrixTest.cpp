#include "core/numeric/SparseMatrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "core/files/MatrixMarket.hpp"
#include "core/numeric/Vectors.hpp"

using namespace kx;

namespace {

std::vector<int32_t> rowPerm(const TSparMat& m) {
    std::vector<int32_t> v;
    for (int32_t k = 1; k <= m.fn; ++k)
        v.push_back(m.RowPerm->Get(k));
    return v;
}

std::vector<int32_t> rowColumns(const TSparMat& m, int32_t r) {
    std::vector<int32_t> v;
    for (TMatEle* p = m.Row(r)->Head; p; p = p->next)
        v.push_back(p->col);
    return v;
}

// Builds a symmetric-pattern graph matrix, rows in ascending column order.
std::unique_ptr<TSparMat> graphMatrix(int32_t n,
                                      const std::vector<std::pair<int32_t, int32_t>>& edges) {
    std::vector<std::vector<int32_t>> cols(static_cast<size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i)
        cols[i].push_back(i);
    for (auto [a, b] : edges) {
        cols[a].push_back(b);
        cols[b].push_back(a);
    }
    auto m = std::make_unique<TSparMat>(n);
    for (int32_t i = 1; i <= n; ++i) {
        std::sort(cols[i].begin(), cols[i].end());
        for (int32_t c : cols[i])
            m->Row(i)->AddAtEnda(new TMatEle(i, c, i == c ? 4.0 : -1.0));
    }
    return m;
}

// Dense Gaussian elimination with partial pivoting; a is n x n row-major.
std::vector<double> denseSolve(std::vector<double> a, std::vector<double> b) {
    const size_t n = b.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i * n + k]) > std::fabs(a[p * n + k])) p = i;
        if (p != k) {
            for (size_t j = 0; j < n; ++j)
                std::swap(a[k * n + j], a[p * n + j]);
            std::swap(b[k], b[p]);
        }
        for (size_t i = k + 1; i < n; ++i) {
            double l = a[i * n + k] / a[k * n + k];
            for (size_t j = k; j < n; ++j)
                a[i * n + j] -= l * a[k * n + j];
            b[i] -= l * b[k];
        }
    }
    for (size_t k = n; k-- > 0;) {
        double s = b[k];
        for (size_t j = k + 1; j < n; ++j)
            s -= a[k * n + j] * b[j];
        b[k] = s / a[k * n + k];
    }
    return b;
}

TVmDVector vec(const std::vector<double>& v) {
    TVmDVector r = TVmDVector::CreateAndFill(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        r.Put(static_cast<int32_t>(i) + 1, v[i]);
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Ordering

TEST(SparseOrdering, ChainStarAndRing) {
    auto chain = graphMatrix(3, {{1, 2}, {2, 3}});
    chain->SMAddFillTinney2();
    EXPECT_EQ(rowPerm(*chain), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(chain->SMCount(), 7);

    auto star = graphMatrix(4, {{1, 2}, {1, 3}, {1, 4}});
    star->SMAddFillTinney2();
    EXPECT_EQ(rowPerm(*star), (std::vector<int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(star->SMCount(), 10);

    auto ring = graphMatrix(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    ring->SMAddFillTinney2();
    EXPECT_EQ(rowPerm(*ring), (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(ring->SMCount(), 14);  // 12 + the one fill pair
    ASSERT_NE(ring->SMHasEntry(1, 3), nullptr);
    ASSERT_NE(ring->SMHasEntry(3, 1), nullptr);
    EXPECT_EQ(ring->SMGetValue(1, 3), 0.0);
    EXPECT_EQ(rowColumns(*ring, 1), (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(ring->Row(1)->diag, ring->Row(1)->Tail);
    EXPECT_FALSE(ring->SymPointersSet);
}

TEST(SparseOrdering, FillPriorityDefersAFlaggedRow) {
    // Ring with row 4 flagged: it heads bucket 3 but has unflagged neighbours.
    auto ring = graphMatrix(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    ring->Row(4)->FillPriority = 1;
    ring->SMAddFillTinney2();
    auto order = rowPerm(*ring);
    EXPECT_EQ(order.front(), 3);
    EXPECT_EQ(order.back(), 4);

    // Every row flagged: each passes the test and the order is the plain one.
    auto all = graphMatrix(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    for (int32_t r = 1; r <= 4; ++r)
        all->Row(r)->FillPriority = 1;
    all->SMAddFillTinney2();
    EXPECT_EQ(rowPerm(*all), (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST(SparseOrdering, GivenOrderAndNaturalOrder) {
    auto ring = graphMatrix(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    ring->SMAddFillNoOrdering();
    EXPECT_EQ(rowPerm(*ring), (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_NE(ring->SMHasEntry(2, 4), nullptr);  // eliminating 1 joins 2 and 4
    EXPECT_EQ(rowColumns(*ring, 4), (std::vector<int32_t>{1, 2, 3, 4}));

    auto bad = graphMatrix(3, {{1, 2}});
    TVmIVector order = TVmIVector::CreateAndFill(3);
    order.Put(1, 1);
    order.Put(2, 1);
    order.Put(3, 3);
    EXPECT_THROW(bad->SMAddFillGivenOrder(order), ESparseMatrixError);
}

TEST(SparseOrdering, SymbolicEliminationOfOneRow) {
    // Eliminating row 4 of the ring joins its neighbours 1 and 3.
    auto ring = graphMatrix(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    TVmBVector eliminated = TVmBVector::CreateAndFill(4), present = TVmBVector::CreateAndFill(4);
    eliminated.Put(4, true);
    ring->SMAddFillForRow(4, eliminated, present);
    EXPECT_EQ(ring->SMCount(), 14);
    EXPECT_EQ(ring->Row(1)->Head->col, 3);  // fill-in goes to the head
    EXPECT_EQ(ring->Row(3)->Head->col, 1);
    for (int32_t c = 1; c <= 4; ++c)
        EXPECT_FALSE(present.Get(c));
    ring->SMAddFillForRow(4, eliminated, present);  // nothing new the second time
    EXPECT_EQ(ring->SMCount(), 14);
}

TEST(SparseOrdering, OneByOneMatrix) {
    TSparMat m(1);
    m.SMSetValue(1, 1, 4.0, true, false, false);
    m.SMAddFillTinney2();
    EXPECT_EQ(rowPerm(m), (std::vector<int32_t>{1}));
    int32_t er = -1, ep = -1;
    EXPECT_EQ(m.SMFactor(er, ep), 0);
    EXPECT_EQ(m.SMGetValue(1, 1), 4.0);  // only the backward step divides
    TVmDVector b = vec({2.0});
    m.SMForwrdVmD(b);
    m.SMBackwrdVmD(b, er, ep);
    EXPECT_DOUBLE_EQ(b.Get(1), 0.5);
}

// ---------------------------------------------------------------------------
// Factorisation and solve against a dense solve

struct RandomCase {
    int32_t n;
    int32_t extraPerRow;
    bool symmetricPattern;
    unsigned seed;
};

class SparseRandomSolve : public ::testing::TestWithParam<RandomCase> {};

TEST_P(SparseRandomSolve, MatchesDenseSolveAndRefactors) {
    const RandomCase c = GetParam();
    std::mt19937 rng(c.seed);
    std::uniform_int_distribution<int32_t> pick(1, c.n);
    std::uniform_real_distribution<double> val(-1.0, 1.0);
    const size_t n = static_cast<size_t>(c.n);
    TSparMat m(c.n);
    std::vector<TMatEle*> refs;
    std::vector<std::pair<int32_t, int32_t>> where;
    auto put = [&](int32_t i, int32_t j) {
        if (m.SMHasEntry(i, j)) return;
        refs.push_back(m.SMSetValue(i, j, 0.0, true, false, false));
        where.emplace_back(i, j);
    };
    for (int32_t i = 1; i <= c.n; ++i)
        put(i, i);
    for (int32_t i = 1; i <= c.n; ++i)
        for (int32_t e = 0; e < c.extraPerRow; ++e) {
            int32_t j = pick(rng);
            put(i, j);
            if (c.symmetricPattern) put(j, i);
        }
    m.SMAddFillTinney2();

    for (int round = 0; round < 2; ++round) {
        // New values through the kept references; rows diagonally dominant.
        std::vector<double> a(n * n, 0.0);
        m.SMZeroOut();
        for (size_t k = 0; k < refs.size(); ++k) {
            auto [i, j] = where[k];
            double v = i == j ? 0.0 : val(rng);
            refs[k]->value() = v;
            a[static_cast<size_t>(i - 1) * n + static_cast<size_t>(j - 1)] = v;
        }
        for (size_t k = 0; k < refs.size(); ++k) {
            auto [i, j] = where[k];
            if (i != j) continue;
            double s = 1.0;
            for (size_t q = 0; q < n; ++q)
                s += std::fabs(a[static_cast<size_t>(i - 1) * n + q]);
            refs[k]->value() = s;
            a[static_cast<size_t>(i - 1) * n + static_cast<size_t>(i - 1)] = s;
        }
        std::vector<double> b(n);
        for (auto& x : b)
            x = val(rng);
        const std::vector<double> expect = denseSolve(a, b);

        int32_t er = -1, ep = -1;
        ASSERT_EQ(m.SMFactor(er, ep), 0);
        EXPECT_EQ(er, 0);
        EXPECT_TRUE(m.SMFactored);
        TVmDVector x = vec(b);
        m.SMForwrdVmD(x);
        m.SMBackwrdVmD(x, er, ep);
        EXPECT_EQ(er, 0);
        for (size_t i = 0; i < n; ++i)
            EXPECT_NEAR(x.Get(static_cast<int32_t>(i) + 1), expect[i],
                        1e-10 * (1 + std::fabs(expect[i])));

        // The transposed factorisation solves A^T y = b.
        if (c.symmetricPattern) {
            std::vector<double> at(n * n);
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j < n; ++j)
                    at[j * n + i] = a[i * n + j];
            const std::vector<double> expectT = denseSolve(at, b);
            m.SMTranspose(true);
            TVmDVector y = vec(b);
            m.SMForwrdVmD(y);
            m.SMBackwrdVmD(y, er, ep);
            for (size_t i = 0; i < n; ++i)
                EXPECT_NEAR(y.Get(static_cast<int32_t>(i) + 1), expectT[i],
                            1e-10 * (1 + std::fabs(expectT[i])));
            EXPECT_TRUE(m.SMTransposed);
            m.SMReset();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SparseRandomSolve,
                         ::testing::Values(RandomCase{2, 1, true, 1}, RandomCase{5, 1, true, 2},
                                           RandomCase{12, 2, false, 3}, RandomCase{40, 2, true, 4},
                                           RandomCase{80, 3, false, 5},
                                           RandomCase{200, 2, true, 6}));

TEST(SparseFactor, MatrixMarketFixtureSolves) {
    TMatrixMarketData d;
    std::string err;
    ASSERT_TRUE(ReadMatrixMarketFile(std::string(KX_TEST_DATA_DIR) + "/sparse/small.mtx", d, err))
        << err;
    ASSERT_EQ(d.rows, 6);
    ASSERT_EQ(d.values.size(), 19u);
    TSparMat m(d.rows);
    std::vector<double> a(36, 0.0);
    for (size_t k = 0; k < d.values.size(); ++k) {
        m.SMSetValue(d.rowIndex[k], d.colIndex[k], d.values[k], true, false, true);
        a[static_cast<size_t>(d.rowIndex[k] - 1) * 6 + static_cast<size_t>(d.colIndex[k] - 1)] +=
            d.values[k];
    }
    m.SMAddFillTinney2();
    // The missing mirror (4,3) was added so that the pattern is symmetric.
    ASSERT_NE(m.SMHasEntry(4, 3), nullptr);
    int32_t er, ep;
    ASSERT_EQ(m.SMFactor(er, ep), 0);
    std::vector<double> b{1, 2, 3, 4, 5, 6};
    auto expect = denseSolve(a, b);
    TVmDVector x = vec(b);
    m.SMForwrdVmD(x);
    m.SMBackwrdVmD(x, er, ep);
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_NEAR(x.Get(i), expect[static_cast<size_t>(i - 1)], 1e-12);

    // The product gives back b before factorisation; a copy holds the same
    // values and comes back ordered.
    TSparMat m3(6);
    for (size_t k = 0; k < d.values.size(); ++k)
        m3.SMSetValue(d.rowIndex[k], d.colIndex[k], d.values[k], true, false, true);
    m3.SMAddFillTinney2();
    TVmDVector xs = vec(expect), bb = TVmDVector::CreateAndFill(6);
    m3.SMMultiplyVmD(xs, bb);
    for (int32_t i = 1; i <= 6; ++i)
        EXPECT_NEAR(bb.Get(i), b[static_cast<size_t>(i - 1)], 1e-12);
    auto copy = TSparMat::CreateCopy(m3);
    ASSERT_NE(copy->RowPerm, nullptr);
    for (size_t k = 0; k < d.values.size(); ++k)
        EXPECT_EQ(copy->SMGetValue(d.rowIndex[k], d.colIndex[k]),
                  m3.SMGetValue(d.rowIndex[k], d.colIndex[k]));
}

// ---------------------------------------------------------------------------
// Pivots

TEST(SparsePivot, ZeroPivotIsReplacedWhenUsedAndReported) {
    auto make = [] {
        auto m = graphMatrix(3, {{1, 2}, {2, 3}});  // eliminated 1, 2, 3
        m->SMSetValue(1, 1, 0.0, false, false, false);
        m->SMAddFillTinney2();
        return m;
    };
    auto m = make();
    int32_t er = -1, ep = -1;
    EXPECT_EQ(m->SMFactor(er, ep), 1);
    EXPECT_EQ(er, 2);  // the later row that used the pivot
    EXPECT_EQ(ep, 3);  // the dimension
    EXPECT_EQ(m->SMGetValue(1, 1), 1e-7);

    auto c = make();
    TVmIVector list;
    EXPECT_EQ(c->SMFactorAndCorrectZerosOnDiagonal(er, ep, &list), 1);
    EXPECT_EQ(er, 0);
    EXPECT_EQ(c->SMGetValue(1, 1), 1.0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(1), 1);  // a position, not a row number
}

TEST(SparsePivot, ToleranceIsStrictAndNotANumberCounts) {
    auto m = graphMatrix(3, {{1, 2}, {2, 3}});
    m->SMSetValue(1, 1, 1e-7, false, false, false);
    m->SMAddFillTinney2();
    int32_t er, ep;
    EXPECT_EQ(m->SMFactor(er, ep), 0);
    EXPECT_EQ(m->SMGetValue(1, 1), 1e-7);

    auto n = graphMatrix(3, {{1, 2}, {2, 3}});
    n->SMSetValue(3, 3, std::nan(""), false, false, false);
    n->SMAddFillTinney2();
    EXPECT_EQ(n->SMFactor(er, ep), 1);
}

TEST(SparsePivot, BackwardReplacesTinyPivotOnce) {
    TSparMat m(1);
    m.SMSetValue(1, 1, 1e-9, true, false, false);
    m.SMAddFillTinney2();
    int32_t er, ep;
    EXPECT_EQ(m.SMFactor(er, ep), 1);
    EXPECT_EQ(er, 0);
    TVmDVector b = vec({1.0});
    m.SMForwrdVmD(b);
    m.SMBackwrdVmD(b, er, ep);
    EXPECT_EQ(er, 1);
    EXPECT_EQ(ep, 1);
    EXPECT_EQ(m.SMGetValue(1, 1), 1e-7);
    b.Put(1, 1.0);
    m.SMBackwrdVmD(b, er, ep);
    EXPECT_EQ(er, 0);
}

TEST(SparsePivot, DiagonalRepairAndLift) {
    TSparMat m(3);
    m.SMSetValue(1, 1, -0.0, true, false, false);
    m.SMSetValue(2, 2, std::nan(""), true, false, false);
    m.SMSetValue(3, 1, 2.0, true, false, false);  // row 3 has no diagonal
    int32_t zeros = 0;
    m.SMCheckDiagonal(zeros);
    EXPECT_EQ(zeros, 2);
    EXPECT_EQ(m.SMGetValue(1, 1), 1.0);
    EXPECT_TRUE(std::isnan(m.SMGetValue(2, 2)));
    EXPECT_EQ(m.SMGetValue(3, 3), 1.0);
    EXPECT_TRUE(m.SMSetDiag());

    TSparMat t(3);
    t.SMSetValue(1, 1, 0.001, true, false, false);
    t.SMSetValue(1, 2, -4.0, true, false, false);
    t.SMSetValue(1, 3, 0.5, true, false, false);
    t.SMSetValue(2, 2, -0.01, true, false, false);
    t.SMSetValue(2, 1, 0.5, true, false, false);
    t.SMSetDiag();
    t.TweakPossibleZeroDiagonals({{1, 0}, {2, 0}});
    EXPECT_EQ(t.SMGetValue(1, 1), static_cast<double>(0.5f * 0.005f));
    EXPECT_EQ(t.SMGetValue(2, 2), -0.01);
}

// ---------------------------------------------------------------------------
// Factor paths

TEST(SparsePath, RingPathsAndFastSubstitution) {
    auto ring = graphMatrix(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    ring->SMAddFillTinney2();
    int32_t er, ep;
    ASSERT_EQ(ring->SMFactor(er, ep), 0);
    auto path = [&] {
        std::vector<int32_t> v;
        for (TFPathEle* e = ring->FPathHD; e; e = e->next)
            v.push_back(e->num);
        return v;
    };
    ring->SMFactorPathAdd(4, true);
    EXPECT_EQ(path(), (std::vector<int32_t>{4, 3, 2, 1}));
    ring->SMFactorPathAdd(2, true);
    EXPECT_EQ(path(), (std::vector<int32_t>{2, 1}));
    ring->SMFactorPathAdd(3, false);
    EXPECT_EQ(path(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(ring->FPathEnd->num, 1);
    EXPECT_FALSE(ring->InPath->Get(4));

    TMathUnitIntegerList rows;
    rows.Add(1);
    ring->SMFactorPathBuild(&rows);
    EXPECT_EQ(path(), (std::vector<int32_t>{1}));
    ring->SMFactorPathBuild(nullptr);
    EXPECT_EQ(path(), (std::vector<int32_t>{1}));

    // A unit injection at row 3: the path rows agree with the full solve.
    TMathUnitIntegerList inj;
    inj.Add(3);
    TVmDVector fast = vec({0, 0, 1, 0});
    ring->SMFastForwrdVmD(fast, true, &inj);
    EXPECT_TRUE(ring->SMFastBackwrdVmD(fast, er, ep));
    TVmDVector full = vec({0, 0, 1, 0});
    ring->SMForwrdVmD(full);
    ring->SMBackwrdVmD(full, er, ep);
    for (TFPathEle* e = ring->FPathHD; e; e = e->next)
        EXPECT_NEAR(fast.Get(e->num), full.Get(e->num), 1e-14);

    ring->SMFactorPathDestroy();
    EXPECT_EQ(ring->FPathHD, nullptr);
    for (int32_t r = 1; r <= 4; ++r)
        EXPECT_FALSE(ring->InPath->Get(r));
    EXPECT_THROW(ring->SMFactorPathAdd(5, true), ESparseMatrixError);
}

TEST(SparsePath, FastBackwardReportsATinyPivot) {
    TSparMat m(1);
    m.SMSetValue(1, 1, 0.0, true, false, false);
    m.SMAddFillTinney2();
    int32_t er, ep;
    m.SMFactor(er, ep);
    TMathUnitIntegerList rows;
    rows.Add(1);
    TVmDVector b = vec({1.0});
    m.SMFastForwrdVmD(b, true, &rows);
    EXPECT_FALSE(m.SMFastBackwrdVmD(b, er, ep));
    EXPECT_EQ(er, 1);
    EXPECT_EQ(ep, 1);
}

// ---------------------------------------------------------------------------
// Storage

TEST(SparseStorage, SizesGrowthAndInsertion) {
    TSparMat z(0), neg(-3);
    EXPECT_EQ(z.fn, 0);
    EXPECT_EQ(neg.fn, 0);
    EXPECT_EQ(z.SMCount(), 0);
    EXPECT_NE(z.Row(0), nullptr);
    EXPECT_THROW(z.Row(1), ESparseMatrixError);

    TSparMat m(3);
    EXPECT_EQ(m.SMSetValue(5, 2, 1.0, false, false, false), nullptr);
    EXPECT_EQ(m.fn, 3);
    EXPECT_NE(m.SMSetValue(5, 2, 1.0, true, false, false), nullptr);
    EXPECT_EQ(m.fn, 5);
    // A column beyond the dimension grows the matrix; a column below 1 raises.
    m.SMSetValue(1, 7, 2.0, true, false, false);
    EXPECT_EQ(m.fn, 7);
    EXPECT_THROW(m.SMSetValue(1, 0, 2.0, true, false, false), ESparseMatrixError);
    EXPECT_THROW(m.SMAdd(1, -1, 2.0, false), ESparseMatrixError);

    TSparMat s(9);
    for (int32_t c : {1, 4, 7})
        s.SMSetValue(1, c, c, true, true, false);
    s.SMSetValue(1, 5, 5, true, true, false);
    s.SMSetValue(1, 9, 9, true, true, false);
    EXPECT_EQ(rowColumns(s, 1), (std::vector<int32_t>{1, 4, 5, 7, 9}));
    EXPECT_EQ(s.Row(1)->Tail->col, 9);
    EXPECT_TRUE(s.SMRemove(1, 9));
    EXPECT_EQ(s.Row(1)->Tail->col, 7);
    EXPECT_FALSE(s.SMRemove(1, 9));
}

TEST(SparseStorage, MirrorsDiagonalAndTranspose) {
    TSparMat m(2);
    m.SMSetValueSym(1, 2, 3.0, true, false, false);
    TMatEle* a = m.SMHasEntry(1, 2);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->sym, m.SMHasEntry(2, 1));
    m.SMSetValueSym(1, 2, 1.5, true, false, true);
    EXPECT_EQ(m.SMGetValue(1, 2), 4.5);
    EXPECT_EQ(m.SMGetValue(2, 1), 4.5);
    a->IncLocSym(0.5);
    EXPECT_EQ(m.SMGetValue(2, 1), 5.0);

    EXPECT_FALSE(m.SMSetDiag());
    m.SMSetValue(1, 1, 2.0, true, false, false);
    EXPECT_EQ(m.SMGetValueDiag(1), 2.0);
    m.SMSetValueDiag(1, 9.0);  // diag reference not set yet: nothing happens
    EXPECT_EQ(m.SMGetValueDiag(1), 2.0);
    m.SMSetValue(2, 2, 2.0, true, false, false);
    EXPECT_TRUE(m.SMSetDiag());
    m.SMIncValueDiag(1, 1.0);
    EXPECT_EQ(m.SMGetValueDiag(1), 3.0);

    TSparMat t(2);
    t.SMSetValue(1, 2, 7.0, true, false, false);  // no mirror
    t.SMSetValue(2, 1, 0.0, false, false, false);
    t.SMTranspose(false);
    EXPECT_EQ(t.SMGetValue(1, 2), 7.0);
    EXPECT_TRUE(t.SMTransposed);
}

TEST(SparseStorage, UnorderedOrBrokenMatricesAreRefused) {
    TSparMat m(2);
    m.SMSetValue(1, 1, 1.0, true, false, false);
    m.SMSetValue(2, 2, 1.0, true, false, false);
    int32_t er, ep;
    EXPECT_THROW(m.SMFactor(er, ep), ESparseMatrixError);

    m.SMAddFillTinney2();
    TVmDVector shortB = vec({1.0});
    EXPECT_THROW(m.SMForwrdVmD(shortB), ESparseMatrixError);
    // An element added after ordering breaks the sorted layout: refused
    // rather than solved wrongly.
    m.SMSetValue(1, 2, 1.0, true, false, false);
    EXPECT_THROW(m.SMFactor(er, ep), ESparseMatrixError);
    m.SMAddFillTinney2();
    EXPECT_EQ(m.SMFactor(er, ep), 0);

    // The same column twice in a row (SMAdd does not look for it): refused.
    TSparMat dup(2);
    dup.SMAdd(1, 1, 1.0, false);
    dup.SMAdd(1, 1, 2.0, false);
    dup.SMAdd(2, 2, 1.0, false);
    dup.SMAddFillTinney2();
    EXPECT_THROW(dup.SMFactor(er, ep), ESparseMatrixError);

    // An element whose column lies outside, put in through a row list.
    TSparMat o(2);
    o.SMSetValue(1, 1, 1.0, true, false, false);
    o.SMSetValue(2, 2, 1.0, true, false, false);
    o.Row(1)->AddAtEnda(new TMatEle(1, 3, 1.0));
    EXPECT_THROW(o.SMAddFillTinney2(), ESparseMatrixError);
}

TEST(SparseStorage, TextDumps) {
    TSparMat m(2);
    m.SMSetValue(1, 1, 1.5, true, false, false);
    m.SMSetValue(1, 2, 5e-7, true, false, false);
    m.SMSetValue(2, 2, -2.25, true, false, false);
    std::ostringstream w;
    m.SMWrite(w);
    EXPECT_EQ(
        w.str(),
        "    2     2\n    1     2    0.00000\n    1     1    1.50000\n    2     2   -2.25000\n");

    std::ostringstream named, plain;
    m.SMWriteMatlab(named, "Jac", 12, 6, true, 5e-7);
    EXPECT_EQ(named.str(), "Jac = sparse(2);\nJac(1,1)=    1.500000;\nJac(2,2)=   -2.250000;\n");
    m.SMWriteMatlab(plain, "", 8, 2, false, 0);
    EXPECT_EQ(plain.str(), "    1     2     0.00\n    1     1     1.50\n    2     2    -2.25\n");

    std::ostringstream e;
    m.SMWriteMatlabInExpNot(e, "Jac", 7, 5, true, 5e-7);
    EXPECT_EQ(e.str(), "Jac = sparse(2);\nJac(1,1)=1.500000E+00000;\nJac(2,2)=-2.250000E+00000;\n");

    const std::string file = ::testing::TempDir() + "/sparse_dump.txt";
    m.DumpToFile(file);
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all,
              "1,2,5.00000000000000E-007\n1,1,1.50000000000000E+000\n2,2,-2.25000000000000E+000\n");
    std::remove(file.c_str());
    EXPECT_FALSE(m.SMReadFromDisk(file));
}

// ---------------------------------------------------------------------------
// Matrix Market reader

TEST(MatrixMarket, SymmetricAndPatternForms) {
    TMatrixMarketData d;
    std::string err;
    ASSERT_TRUE(ParseMatrixMarket(
        "%%MatrixMarket matrix coordinate real symmetric\n% c\n3 3 2\n1 1 2.5\n3 1 -1e-3\n", d,
        err))
        << err;
    ASSERT_EQ(d.values.size(), 3u);
    EXPECT_EQ(d.rowIndex[2], 1);
    EXPECT_EQ(d.colIndex[2], 3);
    EXPECT_EQ(d.values[2], -1e-3);
    ASSERT_TRUE(ParseMatrixMarket(
        "%%MatrixMarket matrix coordinate pattern general\n2 2 1\n2 1\n\n", d, err))
        << err;
    EXPECT_EQ(d.values[0], 1.0);
}

TEST(MatrixMarket, DamagedFilesFail) {
    const char* bad[] = {
        "",
        "%%MatrixMarket matrix array real general\n2 2\n1\n2\n3\n4\n",
        "%%MatrixMarket matrix coordinate complex general\n1 1 1\n1 1 1 0\n",
        "%%MatrixMarket matrix coordinate real general\n",
        "%%MatrixMarket matrix coordinate real general\n2 x 1\n1 1 1\n",
        "%%MatrixMarket matrix coordinate real general\n0 2 1\n1 1 1\n",
        "%%MatrixMarket matrix coordinate real general\n2 2 2000000000\n1 1 1\n",
        "%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n",
        "%%MatrixMarket matrix coordinate real general\n2 2 1\n3 1 1\n",
        "%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 abc\n",
        "%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 nan\n",
        "%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 1 7\n",
        "%%MatrixMarket matrix coordinate real general\n2 2 1\n1 1 1\n2 2 1\n",
        "%%MatrixMarket matrix coordinate real symmetric\n2 2 1\n1 2 1\n",
    };
    for (const char* t : bad) {
        TMatrixMarketData d;
        std::string err;
        EXPECT_FALSE(ParseMatrixMarket(t, d, err)) << t;
        EXPECT_FALSE(err.empty());
        EXPECT_TRUE(d.values.empty());
    }
    std::string withZero("%%MatrixMarket matrix coordinate real general\n1 1 1\n1 1 1\n", 58);
    withZero[50] = '\0';
    TMatrixMarketData d;
    std::string err;
    EXPECT_FALSE(ParseMatrixMarket(withZero, d, err));
    EXPECT_FALSE(ReadMatrixMarketFile("/nonexistent/file.mtx", d, err));
}
