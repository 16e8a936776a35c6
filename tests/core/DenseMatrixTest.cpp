#include "core/numeric/DenseMatrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>

#include "core/numeric/DenseMatrixComplex.hpp"
#include "core/numeric/DenseMatrixSingle.hpp"
#include "core/io/Stream.hpp"

using namespace kx;

namespace {

TVmFullMatrix mat(std::initializer_list<std::initializer_list<double>> rows,
                  const std::string& name = "") {
    TVmFullMatrix m(name);
    int32_t r = 0;
    for (auto& row : rows) {
        ++r;
        int32_t c = 0;
        for (double v : row)
            m.SetValue(r, ++c, v);
    }
    return m;
}

TVmDVector dvec(std::initializer_list<double> v) {
    TVmDVector r;
    for (double x : v)
        r.Add(x);
    return r;
}

std::string readFile(const std::string& f) {
    std::ifstream in(f);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// ---------------------------------------------------------------------------
// Sizes

TEST(DenseBase, SizingRules) {
    TVmFullMatrix a("", true, 3, 5);
    EXPECT_EQ(a.RowCount(), 3);
    EXPECT_EQ(a.ColCount(), 5);
    a.SetValue(1, 1, 7.0);
    a.SetAlwaysSquare(true);
    EXPECT_EQ(a.RowCount(), 5);
    EXPECT_EQ(a.ColCount(), 5);
    EXPECT_EQ(a.GetValue(5, 5), 0.0);
    EXPECT_EQ(a.GetValue(1, 1), 7.0);

    TVmFullMatrix b("n", false, -2, 0);
    EXPECT_EQ(b.RowCount(), 1);
    EXPECT_EQ(b.ColCount(), 0);

    TVmFullMatrix c;
    c.SetCount(0, 5);
    EXPECT_EQ(c.RowCount(), 0);
    EXPECT_EQ(c.ColCount(), 5);
    c.SetValue(2, 1, 3.0);
    EXPECT_EQ(c.RowCount(), 2);
    EXPECT_EQ(c.ColCount(), 5);
    EXPECT_EQ(c.GetValue(2, 1), 3.0);
    EXPECT_FALSE(c.SetCount(-1, 3));
    EXPECT_EQ(c.RowCount(), 2);

    TVmFullMatrix d = mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    d.SetCapacity(4, 2);
    EXPECT_EQ(d.RowCount(), 4);
    EXPECT_EQ(d.ColCount(), 2);
    EXPECT_EQ(d.GetValue(4, 1), 0.0);
    EXPECT_EQ(d.GetValue(2, 2), 5.0);

    TVmFullMatrix e("", false, 4, 5);
    for (int32_t j = 1; j <= 5; ++j)
        e.SetValue(1, j, j);
    e.DeleteColumns(2, 3);
    EXPECT_EQ(e.ColCount(), 3);
    EXPECT_EQ(e.GetValue(1, 2), 4.0);
    EXPECT_EQ(e.GetValue(1, 3), 5.0);
    e.DeleteColumns(0, 1);
    e.DeleteColumns(2, 9);
    EXPECT_EQ(e.ColCount(), 3);
    e.RowPerm = std::make_unique<TVmIVector>(TVmIVector::CreateAndFill(4));
    e.DeleteColumns(1, 3);
    EXPECT_EQ(e.RowCount(), 0);
    EXPECT_EQ(e.ColCount(), 0);
    EXPECT_EQ(e.RowPerm, nullptr);

    EXPECT_EQ(d.GetValue(0, 1), 0.0);
    EXPECT_EQ(d.GetValue(5, 1), 0.0);
    d.SetValue(0, 1, 9.0);
    EXPECT_EQ(d.RowCount(), 4);
}

TEST(DenseBase, StreamRoundTripAndDamagedStreams) {
    TVmFullMatrix a = mat({{4, 7}, {2, 6}}, "A");
    a.SetAlwaysSquare(true);
    ASSERT_TRUE(a.Factor(false, 0));
    TMemoryStream s;
    a.Store(s, 300);
    s.SetPosition(0);
    auto b = TVmFullMatrix::Load(s, 300);
    EXPECT_EQ(b->Name, "A");
    EXPECT_TRUE(b->AlwaysSquare());
    ASSERT_NE(b->RowPerm, nullptr);
    TVmDVector x = dvec({1, 0});
    ASSERT_TRUE(b->ForwardBackward(&x));  // a loaded factorisation solves
    EXPECT_NEAR(x.Get(1), 0.6, 1e-12);
    EXPECT_NEAR(x.Get(2), -0.2, 1e-12);
    EXPECT_EQ(s.Position(), s.Size());

    // LoadEmpty skips exactly what Store wrote; StoreEmpty writes no permutation.
    s.SetPosition(0);
    TVmFullMatrix::LoadEmpty(s, 300);
    EXPECT_EQ(s.Position(), s.Size());
    TMemoryStream e;
    a.StoreEmpty(e, 300);
    EXPECT_EQ(e.Bytes()[0], 1 | 4);
    EXPECT_EQ(e.Size(), 1 + 4 + 1 + 8);

    // A 1 x 1 matrix: the flag, no name, the element.
    TMemoryStream one;
    mat({{2.5}}).Store(one, 300);
    EXPECT_EQ(one.Size(), 1 + 8);
    one.SetPosition(0);
    EXPECT_EQ(TVmFullMatrix::Load(one, 300)->GetValue(1, 1), 2.5);

    // Counts larger than the stream, truncated elements, bad permutation.
    auto damaged = [](std::vector<uint8_t> bytes) {
        TMemoryStream d(std::move(bytes));
        EXPECT_THROW(TVmFullMatrix::Load(d, 300), EReadError);
    };
    damaged({0, 0xff, 0xff, 0xff, 0x7f, 2, 0, 0, 0});
    damaged({0, 2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff});
    damaged({0, 0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0});
    damaged({0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2});
    {
        TMemoryStream p;
        p.WriteValue<uint8_t>(8);
        p.WriteValue<int32_t>(2);
        p.WriteValue<int32_t>(2);
        for (int i = 0; i < 4; ++i)
            p.WriteValue<double>(1.0);
        p.WriteValue<int32_t>(2);
        p.WriteValue<int32_t>(1);
        p.WriteValue<int32_t>(99);
        p.SetPosition(0);
        EXPECT_THROW(TVmFullMatrix::Load(p, 300), EReadError);
    }
    {
        TMemoryStream p;
        p.WriteValue<uint8_t>(8);
        p.WriteValue<int32_t>(1);
        p.WriteValue<int32_t>(2);
        p.WriteValue<double>(1.0);
        p.WriteValue<double>(1.0);
        p.WriteValue<int32_t>(1000000);
        p.SetPosition(0);
        EXPECT_THROW(TVmFullMatrix::Load(p, 300), EReadError);
    }
}

// ---------------------------------------------------------------------------
// Real matrix operations

TEST(DenseReal, MetricsSearchAndInterpolation) {
    TVmFullMatrix m = mat({{1, -2}, {5, 5}});
    double avg, mn, mx;
    int32_t cnt, r1, c1, r2, c2;
    ASSERT_TRUE(m.GetMetrics(avg, mn, mx, cnt, r1, c1, r2, c2));
    EXPECT_EQ(cnt, 4);
    EXPECT_DOUBLE_EQ(avg, 2.25);
    EXPECT_EQ(mn, -2);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(c1, 2);
    EXPECT_EQ(mx, 5);
    EXPECT_EQ(r2, 2);
    EXPECT_EQ(c2, 1);

    int32_t pos;
    TVmFullMatrix col = mat({{-5}, {3}});
    EXPECT_EQ(col.GetMaxColValue(1, pos, false), 3);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(col.GetMaxColValue(1, pos, true), -5);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(mat({{3}, {-5}}).GetMaxColValue(1, pos, true), -5);
    EXPECT_EQ(pos, 2);

    TVmFullMatrix t = mat({{1, 10}, {2, 20}, {4, 40}, {8, 80}});
    struct {
        double v, pos;
    } cases[] = {{3, 2.5}, {1.5, 1.5}, {0, 1}, {9, 4}, {4, 3}};
    for (auto c : cases)
        EXPECT_DOUBLE_EQ(t.FindRowPosSorted(1, c.v), c.pos) << c.v;
    double v;
    ASSERT_TRUE(t.FindValueIndexSorted(1, 2, 3, v));
    EXPECT_DOUBLE_EQ(v, 30);
    t.FindValueIndexSorted(1, 2, 100, v);
    EXPECT_DOUBLE_EQ(v, 80);
    t.FindValueIndexSorted(1, 2, 0, v);
    EXPECT_DOUBLE_EQ(v, 10);

    TVmFullMatrix g = mat({{1, 2}, {3, 4}});
    EXPECT_DOUBLE_EQ(g.ValueInterpolate(1.5, 1.5), 2.5);
    EXPECT_DOUBLE_EQ(g.ValueInterpolate(1.5, 1), 2);
    EXPECT_DOUBLE_EQ(g.ValueInterpolate(1, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(g.ValueInterpolate(0, 0), 1);
    EXPECT_DOUBLE_EQ(g.ValueInterpolate(3, 3), 4);
    EXPECT_DOUBLE_EQ(mat({{1, 2, 4}}).ValueColInterpolate(1, 2.5), 3);

    EXPECT_EQ(mat({{1, 0}, {0, 0}}).HasZeroRow(1e-9), 2);
    EXPECT_EQ(mat({{1, 0}, {0, 1}}).HasZeroRow(1e-9), -1);
}

TEST(DenseReal, ColumnsPackAndArithmetic) {
    TVmFullMatrix a = mat({{1, 2}});
    a.InsertColumn(1);
    EXPECT_EQ(a.ColCount(), 3);
    EXPECT_EQ(a.GetValue(1, 1), 0);
    EXPECT_EQ(a.GetValue(1, 3), 2);
    TVmFullMatrix b = mat({{1, 2}});
    b.InsertColumn(9);
    EXPECT_EQ(b.GetValue(1, 3), 0);
    EXPECT_EQ(b.GetValue(1, 2), 2);

    TVmFullMatrix c = mat({{1, 2}, {3, 4}});
    TVmDVector three = dvec({5, 6, 7});
    EXPECT_TRUE(c.InsertColumnAtEnd(&three));
    EXPECT_EQ(c.RowCount(), 3);
    EXPECT_EQ(c.ColCount(), 3);
    TVmFullMatrix d = mat({{1, 2}, {3, 4}});
    TVmDVector one = dvec({5});
    EXPECT_FALSE(d.InsertColumnAtEnd(&one));
    EXPECT_EQ(d.ColCount(), 3);
    EXPECT_EQ(d.GetValue(1, 3), 0);

    TVmFullMatrix p = mat({{0, 5, 0}, {3, 0, 0}, {0, 0, 0}});
    p.Pack();
    EXPECT_EQ(p.RowCount(), 2);
    EXPECT_EQ(p.ColCount(), 2);
    EXPECT_EQ(p.GetValue(1, 2), 5);

    TVmFullMatrix s = mat({{1, 2}, {3, 4}});
    TVmFullMatrix scalar = mat({{2}});
    EXPECT_TRUE(s.Multiply(&scalar, nullptr));
    EXPECT_EQ(s.GetValue(2, 2), 8);
    TVmFullMatrix other = mat({{1, 0}, {0, 1}});
    EXPECT_FALSE(s.Multiply(&other, nullptr));
    TVmFullMatrix prod;
    ASSERT_TRUE(s.Multiply(&other, &prod));
    EXPECT_EQ(prod.GetValue(2, 1), 6);

    TVmFullMatrix big("", false, 5, 5);
    ASSERT_TRUE(mat({{1, 2}}).Subtract(mat({{1, 1}}), &big));
    EXPECT_EQ(big.RowCount(), 1);
    EXPECT_EQ(big.ColCount(), 2);
    EXPECT_EQ(big.GetValue(1, 2), 1);

    TVmFullMatrix q = mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    std::unique_ptr<TVmFullMatrix> r;
    ASSERT_TRUE(q.TransposeSomeRows(3, 2, r));
    EXPECT_EQ(r->RowCount(), 3);
    EXPECT_EQ(r->ColCount(), 2);
    EXPECT_EQ(r->GetValue(1, 1), 4);
    EXPECT_EQ(r->GetValue(3, 2), 9);
    EXPECT_FALSE(q.TransposeSomeRows(2, 5, r));

    TVmDVector v = dvec({1, 1, 1});
    ASSERT_TRUE(q.VectorMultiplyR(&v));
    EXPECT_EQ(v.Count(), 4);
    EXPECT_EQ(v.Get(4), 33);
}

TEST(DenseReal, DumpAndTextFile) {
    const std::string f = ::testing::TempDir() + "/dense_dump.txt";
    mat({{1.5, -2}}, "A").DumpFile(f);
    EXPECT_EQ(readFile(f), "A(1,1)=   1.50000;\nA(1,2)=  -2.00000;\n");
    TVmFullMatrix empty("A");
    empty.DumpFile(f);
    EXPECT_EQ(readFile(f), "A = null matrix\n");

    {
        std::ofstream out(f);
        out << "# comment\na,b,c\n1,2,3\n4,5\n6,7,8,9\n";
    }
    std::vector<std::string> header;
    auto m = TVmFullMatrix::LoadFromTextFile(f, 3, true, &header);
    EXPECT_EQ(header, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(m->RowCount(), 2);
    ASSERT_EQ(m->ColCount(), 3);
    EXPECT_EQ(m->GetValue(2, 3), 8);
    std::remove(f.c_str());
    auto missing = TVmFullMatrix::LoadFromTextFile(f, 3, true, nullptr);
    EXPECT_EQ(missing->RowCount(), 1);
    EXPECT_EQ(missing->ColCount(), 1);
}

// ---------------------------------------------------------------------------
// LU and inverse

TEST(DenseLU, FactorSolveAndInvert) {
    TVmFullMatrix a = mat({{1, 2}, {3, 4}});
    ASSERT_TRUE(a.Factor(false, 0));
    EXPECT_EQ(a.RowPerm->Get(1), 2);
    EXPECT_EQ(a.RowPerm->Get(2), 2);
    TVmDVector b = dvec({5, 6, 99});
    ASSERT_TRUE(a.ForwardBackward(&b));
    EXPECT_NEAR(b.Get(1), -4, 1e-12);
    EXPECT_NEAR(b.Get(2), 4.5, 1e-12);
    EXPECT_EQ(b.Get(3), 99);  // beyond RowCount: untouched

    TVmFullMatrix tie = mat({{1, 1}, {1, -1}});
    ASSERT_TRUE(tie.Factor(false, 0));
    EXPECT_EQ(tie.RowPerm->Get(1), 2);

    TVmFullMatrix s = mat({{5}});
    EXPECT_TRUE(s.Factor(false, 0));
    EXPECT_EQ(s.RowPerm, nullptr);
    TVmDVector x1 = dvec({10});
    EXPECT_TRUE(s.ForwardBackward(&x1));
    EXPECT_EQ(x1.Get(1), 2);
    TVmFullMatrix z = mat({{0}});
    EXPECT_FALSE(z.ForwardBackward(&x1));

    TVmFullMatrix inv = mat({{4, 7}, {2, 6}});
    TVmFullMatrix res;
    ASSERT_TRUE(inv.Invert(&res, false, 0));
    const double expect[2][2] = {{0.6, -0.7}, {-0.2, 0.4}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(res.GetValue(i + 1, j + 1), expect[i][j], 1e-12);
    EXPECT_EQ(inv.GetValue(1, 2), 7);  // the source is untouched
    TVmFullMatrix sing = mat({{1, 2}, {2, 4}});
    EXPECT_FALSE(sing.Invert(false, 0));
}

TEST(DenseLU, FailedFactorisationIsRefused) {
    TVmFullMatrix zeroRow = mat({{1, 2}, {0, 1e-10}});
    EXPECT_FALSE(zeroRow.Factor(false, 0));
    EXPECT_EQ(zeroRow.GetValue(2, 2), 1e-10);  // untouched
    TVmDVector b = dvec({1, 2});
    EXPECT_FALSE(zeroRow.ForwardBackward(&b));
    EXPECT_EQ(b.Get(1), 1);

    TVmFullMatrix ones = mat({{1, 1}, {1, 1}});
    EXPECT_FALSE(ones.Factor(false, 0));
    EXPECT_EQ(ones.GetValue(2, 2), 1e-15);
    EXPECT_FALSE(ones.ForwardBackward(&b));  // permutation holds a 0
    EXPECT_EQ(b.Get(2), 2);

    TVmFullMatrix forced = mat({{1, 1}, {1, 1}});
    EXPECT_TRUE(forced.Factor(true, 1.0));
    EXPECT_TRUE(forced.ForwardBackward(&b));
    EXPECT_TRUE(std::isfinite(b.Get(1)));

    EXPECT_FALSE(mat({{1, 2, 3}}).Factor(false, 0));
}

// ---------------------------------------------------------------------------
// SVD, pseudo-inverse, least squares

TEST(DenseSVD, DecompositionTrimAndPseudoInverse) {
    TVmFullMatrix a = mat({{1, 2}, {3, 4}, {5, 7}});
    std::unique_ptr<TVmDVector> W;
    std::unique_ptr<TVmFullMatrix> V;
    auto u2 = TVmFullMatrix::Duplicate("U", a);
    u2->SVDcomp(W, V);
    ASSERT_EQ(W->Count(), 2);
    EXPECT_GE(W->Get(1), 0);
    EXPECT_GE(W->Get(2), 0);
    EXPECT_EQ(V->RowCount(), 2);
    EXPECT_EQ(V->Name, "V");
    TVmFullMatrix back;
    ASSERT_TRUE(u2->SVDReconstruct(W.get(), V.get(), &back));
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 2; ++j)
            EXPECT_NEAR(back.GetValue(i, j), a.GetValue(i, j), 1e-12);

    // The 8 x 7 test matrix has rank 2: trimming at 1 % keeps two values.
    TVmFullMatrix t;
    t.SVDSetTestMatrix();
    t.SVDcomp(W, V);
    ASSERT_TRUE(t.SVDTrim(0.01, true, W.get(), V.get()));
    EXPECT_EQ(W->Count(), 2);
    EXPECT_EQ(t.ColCount(), 2);
    EXPECT_EQ(V->RowCount(), 7);
    EXPECT_EQ(V->ColCount(), 2);

    TVmFullMatrix wide = mat({{1, 0, 0}, {0, 2, 0}});
    std::unique_ptr<TVmFullMatrix> pinv;
    wide.PseudoInverse(pinv);
    ASSERT_EQ(pinv->RowCount(), 3);
    ASSERT_EQ(pinv->ColCount(), 2);
    EXPECT_NEAR(pinv->GetValue(1, 1), 1.0, 1e-12);
    EXPECT_NEAR(pinv->GetValue(2, 2), 0.5, 1e-12);
    EXPECT_NEAR(pinv->GetValue(3, 1), 0.0, 1e-12);
}

TEST(DenseSVD, LeastSquaresAndLinearPrediction) {
    TVmFullMatrix a = mat({{1, 1}, {1, 2}, {1, 3}});
    TVmDVector b = dvec({1, 2, 2});
    auto x = a.LeastSquares(&b);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->Get(1), 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(x->Get(2), 0.5, 1e-12);
    TVmDVector shortB = dvec({1, 2});
    EXPECT_EQ(a.LeastSquares(&shortB), nullptr);

    TVmDVector line = dvec({1, 3, 5, 7, 9, 11});
    std::unique_ptr<TVmDVector> c;
    double off = 7;
    ASSERT_TRUE(FitLinearPrediction(2, &line, false, c, off));
    EXPECT_NEAR(c->Get(1), 2.0, 1e-9);
    EXPECT_NEAR(c->Get(2), -1.0, 1e-9);
    EXPECT_EQ(off, 0.0);
    TVmDVector two = dvec({1, 2});
    EXPECT_FALSE(FitLinearPrediction(2, &two, false, c, off));

    std::unique_ptr<TVmFullMatrix> Q, R;
    TVmIVector perm(0, true);
    ASSERT_TRUE(a.QR_Givens(false, Q, R, &perm));
    TVmFullMatrix qr;
    ASSERT_TRUE(Q->Multiply(R.get(), &qr));
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 2; ++j)
            EXPECT_NEAR(qr.GetValue(i, j), a.GetValue(i, perm.Get(j)), 1e-12);
}

// ---------------------------------------------------------------------------
// Eigen analysis

TEST(DenseEigen, RotationDiagonalAndPolynomial) {
    TVmFullMatrix rot = mat({{0, 1}, {-1, 0}});
    TVmDVector wr, wi;
    ASSERT_TRUE(rot.DoEigenValuesAndVectors(&wr, &wi, nullptr, nullptr, nullptr));
    EXPECT_NEAR(wr.Get(1), 0, 1e-12);
    EXPECT_NEAR(std::fabs(wi.Get(1)), 1, 1e-12);
    EXPECT_NEAR(wi.Get(1) + wi.Get(2), 0, 1e-12);

    TVmFullMatrix d = mat({{1, 0, 0}, {0, 5, 0}, {0, 0, -2}});
    TVmFullMatrix left, right, part;
    ASSERT_TRUE(d.DoEigenValuesAndVectors(&wr, &wi, &left, &right, &part));
    for (int32_t k = 1; k <= 3; ++k) {
        int32_t diagPos = wr.Get(k) == 1 ? 1 : (wr.Get(k) == 5 ? 2 : 3);
        for (int32_t r = 1; r <= 3; ++r)
            EXPECT_NEAR(part.GetValue(r, k), r == diagPos ? 1.0 : 0.0, 1e-12);
    }
    TVmFullMatrix notSquare = mat({{1, 2}});
    EXPECT_FALSE(notSquare.DoEigenValuesAndVectors(&wr, &wi, nullptr, nullptr, nullptr));

    TVmDVector coeff = dvec({-3, 2});
    std::unique_ptr<TVmDVector> r, i;
    ASSERT_TRUE(PolynomialRoots(&coeff, r, i));
    double lo = std::min(r->Get(1), r->Get(2)), hi = std::max(r->Get(1), r->Get(2));
    EXPECT_NEAR(lo, 1, 1e-12);
    EXPECT_NEAR(hi, 2, 1e-12);
    TVmDVector none;
    EXPECT_FALSE(PolynomialRoots(&none, r, i));
    EXPECT_EQ(r, nullptr);

    // The older path: a matrix with eigenvalues 1, 1 and 3.
    TVmFullMatrix o = mat({{2, 1, 0}, {1, 2, 0}, {0, 0, 1}});
    TVmDVector hr(0, true), hi2(0, true);
    ASSERT_TRUE(o.old_DoEigenValues(&hr, &hi2));
    std::vector<double> ev{hr.Get(1), hr.Get(2), hr.Get(3)};
    std::sort(ev.begin(), ev.end());
    EXPECT_NEAR(ev[0], 1, 1e-12);
    EXPECT_NEAR(ev[1], 1, 1e-12);
    EXPECT_NEAR(ev[2], 3, 1e-12);
}

// ---------------------------------------------------------------------------
// Complex and single precision

TEST(DenseComplex, FactorSolveInvertAndLeastSquares) {
    TVmComplexFullMatrix a("", false, 2, 2);
    a.SetValue(1, 1, {1, 1});
    a.SetValue(1, 2, {2, 0});
    a.SetValue(2, 1, {3, 0});
    a.SetValue(2, 2, {0, 4});
    // b = A (1, j)
    TVmDCVector x = TVmDCVector::CreateAndFill(2);
    x.Put(1, {1, 0});
    x.Put(2, {0, 1});
    TVmDCVector b;
    a.VectorMultiplyR(&x, &b);
    ASSERT_TRUE(a.Factor(false, 0));
    ASSERT_TRUE(a.ForwardBackward(&b));
    EXPECT_NEAR(b.Get(1).re, 1, 1e-12);
    EXPECT_NEAR(b.Get(1).im, 0, 1e-12);
    EXPECT_NEAR(b.Get(2).re, 0, 1e-12);
    EXPECT_NEAR(b.Get(2).im, 1, 1e-12);

    TVmComplexFullMatrix s("", false, 1, 1);
    s.SetValue(1, 1, {0, 2});
    TVmDCVector four = TVmDCVector::CreateAndFill(1);
    four.Put(1, {4, 0});
    ASSERT_TRUE(s.ForwardBackward(&four));
    EXPECT_NEAR(four.Get(1).im, -2, 1e-12);
    ASSERT_TRUE(s.Invert(false, 0));
    EXPECT_NEAR(s.GetValue(1, 1).im, -0.5, 1e-12);
    EXPECT_EQ(s.GetValueSlow(1, 1), 0.5);

    TVmComplexFullMatrix l("", false, 3, 2);
    for (int32_t r = 1; r <= 3; ++r) {
        l.SetValue(r, 1, {1, 0});
        l.SetValue(r, 2, {static_cast<double>(r), 0});
    }
    TVmDVector rb = dvec({1, 2, 2});
    auto sol = l.LeastSquares(&rb);
    ASSERT_NE(sol, nullptr);
    EXPECT_NEAR(sol->Get(1).re, 2.0 / 3.0, 1e-9);
    EXPECT_NEAR(sol->Get(2).re, 0.5, 1e-9);
    EXPECT_NEAR(sol->Get(1).im, 0, 1e-12);
    EXPECT_EQ(l.GetValue(3, 2).re, 3);

    TVmComplexFullMatrix ones("", false, 2, 2);
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 2; ++c)
            ones.SetValue(r, c, {1, 0});
    EXPECT_FALSE(ones.Factor(false, 0));
    EXPECT_FALSE(ones.ForwardBackward(&b));

    TVmComplexFullMatrix h("", false, 1, 1);
    h.SetValue(1, 1, {0.06, 0.08});
    EXPECT_EQ(h.HasZeroRow(0.1), 1);
}

TEST(DenseComplex, VandermondeAndStream) {
    TVmDVector wr = dvec({0, 2}), wi = dvec({1, 0});
    auto v = ComplexVandermondeMatrix(&wr, &wi, 3);
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->GetValue(2, 1).im, 1, 1e-12);
    EXPECT_NEAR(v->GetValue(3, 1).re, -1, 1e-12);
    EXPECT_NEAR(v->GetValue(3, 2).re, 4, 1e-12);
    TVmDVector shorter = dvec({1});
    EXPECT_EQ(ComplexVandermondeMatrix(&wr, &shorter, 3), nullptr);

    TMemoryStream s;
    v->Store(s, 300);
    EXPECT_EQ(s.Size(), 1 + 8 + 3 * 2 * 16);
    s.SetPosition(0);
    auto back = TVmComplexFullMatrix::Load(s, 300);
    EXPECT_EQ(back->GetValue(3, 2).re, v->GetValue(3, 2).re);
}

TEST(DenseShared, ElementRulesOfTheThreeMatrices) {
    // Column norms: 2-norm and largest magnitude, per element type.
    TVmFullMatrix r = mat({{3, 3}, {-4, -4}});
    r.NormalizeColumn(1);
    r.NormalizeColumnInfinity(2);
    EXPECT_DOUBLE_EQ(r.GetValue(1, 1), 0.6);
    EXPECT_DOUBLE_EQ(r.GetValue(2, 1), -0.8);
    EXPECT_DOUBLE_EQ(r.GetValue(1, 2), 0.75);
    EXPECT_DOUBLE_EQ(r.GetValue(2, 2), -1.0);

    TVmFullSingleMatrix f("", false, 2, 1);
    f.SetValue(1, 1, 3.0f);
    f.SetValue(2, 1, -4.0f);
    f.NormalizeColumns();
    EXPECT_FLOAT_EQ(f.GetValue(1, 1), 0.6f);
    EXPECT_FLOAT_EQ(f.GetValue(2, 1), -0.8f);
    EXPECT_EQ(f.HasZeroRow(0.5f), -1);
    f.SetValue(3, 1, 0.25f);
    EXPECT_EQ(f.HasZeroRow(0.5f), 3);

    TVmComplexFullMatrix z("", false, 2, 2);
    z.SetValue(1, 1, {3, 0});
    z.SetValue(2, 1, {0, 4});
    z.SetValue(1, 2, {3, 0});
    z.SetValue(2, 2, {0, -4});
    z.NormalizeColumn(1);
    z.NormalizeColumnInfinity(2);
    EXPECT_NEAR(z.GetValue(1, 1).re, 0.6, 1e-15);
    EXPECT_NEAR(z.GetValue(2, 1).im, 0.8, 1e-15);
    EXPECT_NEAR(z.GetValue(1, 2).re, 0.75, 1e-15);
    EXPECT_NEAR(z.GetValue(2, 2).im, -1.0, 1e-15);
    z.NormalizeColumn(3);  // outside: nothing happens

    // Copies and transposes of the real matrices keep TheObject; those of
    // the complex matrix do not.
    TObject* owner = reinterpret_cast<TObject*>(&r);
    r.TheObject = owner;
    TVmFullMatrix rc, rt;
    r.CopyTo(rc);
    r.Transpose(&rt);
    EXPECT_EQ(rc.TheObject, owner);
    EXPECT_EQ(rt.TheObject, owner);
    f.TheObject = owner;
    TVmFullSingleMatrix ft;
    f.Transpose(&ft);
    EXPECT_EQ(ft.TheObject, owner);
    EXPECT_EQ(ft.ColCount(), 3);
    z.TheObject = owner;
    TVmComplexFullMatrix zc, zt;
    z.CopyTo(zc);
    z.Transpose(&zt);
    EXPECT_EQ(zc.TheObject, nullptr);
    EXPECT_EQ(zt.TheObject, nullptr);
    EXPECT_NEAR(zt.GetValue(1, 2).im, 0.8, 1e-15);
}

TEST(DenseSingle, RoundingAndBareElements) {
    TVmFullSingleMatrix m;
    m.SetValueSlow(1, 1, 0.1);
    EXPECT_EQ(m.GetValueSlow(1, 1), static_cast<double>(0.1f));
    EXPECT_NE(m.GetValueSlow(1, 1), 0.1);

    TVmFullSingleMatrix a("", false, 2, 3);
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            a.SetValue(r, c, static_cast<float>(r * 10 + c));
    TMemoryStream s;
    a.StoreJustElements(s);
    EXPECT_EQ(s.Size(), 24);
    TVmFullSingleMatrix b("", false, 3, 2);
    s.SetPosition(0);
    b.LoadJustElements(s);
    EXPECT_EQ(b.GetValue(2, 1), 13.0f);
    EXPECT_EQ(b.GetValue(3, 2), 23.0f);
    TVmFullSingleMatrix c("", false, 5, 5);
    s.SetPosition(0);
    EXPECT_THROW(c.LoadJustElements(s), EReadError);

    EXPECT_EQ(a.RowFast(0), nullptr);
    TVmFullSingleMatrix col("", false, 4, 1);
    const float vals[] = {1, 2, 4, 8};
    for (int32_t r = 1; r <= 4; ++r)
        col.SetValue(r, 1, vals[r - 1]);
    EXPECT_FLOAT_EQ(col.FindRowPosSorted(1, 3), 2.5f);
    TVmFullSingleMatrix row("", false, 1, 3);
    row.SetValue(1, 1, 1);
    row.SetValue(1, 2, 2);
    row.SetValue(1, 3, 4);
    EXPECT_FLOAT_EQ(row.ValueColInterpolate(1, 2.5f), 3.0f);
}
