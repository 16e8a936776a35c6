#include "core/numeric/SmoothSpline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kx {
namespace {

bool isCircle(const TSplineSegment& s) {
    return dynamic_cast<const TSplineSegmentCircle*>(&s) != nullptr;
}
bool isCubic(const TSplineSegment& s) {
    return dynamic_cast<const TSplineSegmentCubic*>(&s) != nullptr;
}
bool isLine(const TSplineSegment& s) {
    return dynamic_cast<const TSplineSegmentLine*>(&s) != nullptr;
}

// Value and slope agree on both sides of every segment boundary (a segment
// of zero length, never the covering one, is passed over).
void expectSmoothJoins(const TSplineFunction& f, double tol) {
    for (int i = 0; i + 1 < f.SegmentCount(); ++i) {
        const TSplineSegment& a = f.Segment(i);
        if (f.Segment(i + 1).XStart == a.XStart) continue;
        int j = i + 1;
        while (j + 1 < f.SegmentCount() && f.Segment(j + 1).XStart == f.Segment(j).XStart)
            ++j;
        const TSplineSegment& b = f.Segment(j);
        const double x = b.XStart;
        EXPECT_NEAR(a.SegmentValue(x), b.SegmentValue(x), tol) << "value at join " << i;
        EXPECT_NEAR(a.SegmentDerivative(x), b.SegmentDerivative(x), tol * 1000)
            << "slope at join " << i;
        EXPECT_NEAR(b.YStart, b.SegmentValue(x), tol) << "start of segment " << i + 1;
    }
}

TEST(SmoothSpline, DroopCharacteristicIsSmoothWithStraightPieces) {
    TSplineFunction f;
    f.ReBuild(1e-6, 1e-6, {0.9, 1.0, 1.1, 1.2}, {1, 1, -1, -1});
    ASSERT_EQ(f.SegmentCount(), 5);
    EXPECT_TRUE(isLine(f.Segment(0)));
    EXPECT_FALSE(isLine(f.Segment(1)));
    EXPECT_TRUE(isLine(f.Segment(2)));
    EXPECT_FALSE(isLine(f.Segment(3)));
    EXPECT_TRUE(isLine(f.Segment(4)));
    expectSmoothJoins(f, 1e-9);

    EXPECT_DOUBLE_EQ(f.Derivative(0.92), 0);
    EXPECT_DOUBLE_EQ(f.Derivative(1.05), -20);
    EXPECT_DOUBLE_EQ(f.Derivative(1.18), 0);
    EXPECT_DOUBLE_EQ(f.Output(0.92), 1);
    EXPECT_NEAR(f.Output(1.05), 0, 1e-12);
    EXPECT_DOUBLE_EQ(f.Output(1.18), -1);

    // Densely sampled, the function has no jumps and stays within the
    // polyline's range.
    double prev = f.Output(0.85);
    for (double x = 0.85; x <= 1.25; x += 1e-5) {
        const double y = f.Output(x);
        EXPECT_LE(std::fabs(y - prev), 20 * 1e-5 + 1e-9) << x;
        EXPECT_LE(y, 1 + 1e-12);
        EXPECT_GE(y, -1 - 1e-12);
        prev = y;
    }
    // Before the first and after the last point: the end lines continued.
    EXPECT_DOUBLE_EQ(f.Output(0.5), 1);
    EXPECT_DOUBLE_EQ(f.Output(2.0), -1);
}

TEST(SmoothSpline, GentleCornersGetCubicsSharpOnesArcs) {
    TSplineFunction gentle;
    // Scaled turn of 10 degrees.
    const double t = std::tan(10 * 3.141592653589793 / 180);
    gentle.ReBuild(1, 1, {0, 10, 20}, {0, 0, 10 * t});
    ASSERT_EQ(gentle.SegmentCount(), 3);
    EXPECT_TRUE(isCubic(gentle.Segment(1)));
    expectSmoothJoins(gentle, 1e-9);

    TSplineFunction sharp;
    const double u = std::tan(14 * 3.141592653589793 / 180);
    sharp.ReBuild(1, 1, {0, 10, 20}, {0, 0, 10 * u});
    EXPECT_TRUE(isCircle(sharp.Segment(1)));
    expectSmoothJoins(sharp, 1e-9);
}

TEST(SmoothSpline, RisingAndValleyCornersStayOnTheCurve) {
    // Corners that turn upward use the lower half of their arc; the arc must
    // still start and end on the straight pieces.
    struct Case {
        std::vector<double> x, y;
    };
    for (const Case& c : std::vector<Case>{{{0, 1, 2}, {0, 0, 1}},
                                           {{0, 1, 2}, {1, 0, 1}},
                                           {{0, 1, 2}, {-1, 0, 0}},
                                           {{0, 1, 2}, {0, 1, 3}},
                                           {{0.9, 1.0, 1.1, 1.2}, {-1, -1, 1, 1}}}) {
        TSplineFunction f;
        f.ReBuild(1e-6, 1e-6, c.x, c.y);
        SCOPED_TRACE(testing::Message() << "y1 " << c.y[1] << " y2 " << c.y[2]);
        EXPECT_TRUE(isCircle(f.Segment(1)));
        expectSmoothJoins(f, 1e-9);
    }
}

TEST(SmoothSpline, CubicMeetsThePiecesWithTheirSlopes) {
    auto c = TSplineSegmentCubic::CreateCurve(1, 1, 0, 0, 1, 1, 2, 1.5);
    EXPECT_NEAR(c->SegmentValue(0), 0, 1e-14);
    EXPECT_NEAR(c->SegmentDerivative(0), 1, 1e-14);
    EXPECT_NEAR(c->SegmentValue(2), 1.5, 1e-14);
    EXPECT_NEAR(c->SegmentDerivative(2), 0.5, 1e-14);
    // Scales and a shifted start change nothing of that.
    auto s = TSplineSegmentCubic::CreateCurve(0.5, 4, 10, 0, 11, 1, 12, 1.5);
    EXPECT_NEAR(s->SegmentValue(10), 0, 1e-12);
    EXPECT_NEAR(s->SegmentDerivative(10), 1, 1e-12);
    EXPECT_NEAR(s->SegmentValue(12), 1.5, 1e-12);
    EXPECT_NEAR(s->SegmentDerivative(12), 0.5, 1e-12);
}

TEST(SmoothSpline, CircleOutsideItsRangeGivesTheCentre) {
    // Flat, then down: centre below the tangent point at x1.
    auto c = TSplineSegmentCircle::CreateCurve(2, 3, 0, 0, 1, 0, 2, -1);
    EXPECT_EQ(c->Sign, 1);
    EXPECT_NEAR(c->SegmentValue(0), 0, 1e-12);
    EXPECT_NEAR(c->SegmentDerivative(0), 0, 1e-12);
    const double far = 1000;
    EXPECT_DOUBLE_EQ(c->SegmentValue(far), 3 * c->yc);
    EXPECT_DOUBLE_EQ(c->SegmentDerivative(far), -1000000.0 * 3 / 2);
}

TEST(SmoothSpline, TwoPointsOnePointAndBadInput) {
    TSplineFunction line;
    line.ReBuild(1, 1, {1, 3}, {2, 6});
    ASSERT_EQ(line.SegmentCount(), 1);
    EXPECT_DOUBLE_EQ(line.Output(0), 0);
    EXPECT_DOUBLE_EQ(line.Output(5), 10);
    EXPECT_DOUBLE_EQ(line.Derivative(2), 2);

    TSplineFunction point;
    point.ReBuild(1, 1, {1}, {4});
    EXPECT_DOUBLE_EQ(point.Output(-3), 4);  // constant, not 0/0
    EXPECT_DOUBLE_EQ(point.Derivative(9), 0);

    TSplineFunction f;
    EXPECT_THROW(f.Output(1), ESplineError);
    EXPECT_THROW(f.Derivative(1), ESplineError);
    EXPECT_THROW(f.ReBuild(1, 1, {}, {}), ESplineError);
    EXPECT_THROW(f.ReBuild(1, 1, {1, 2}, {1}), ESplineError);
    line.ReBuild(1, 1, {1, 3}, {2, 6});
    EXPECT_THROW(line.ReBuild(1, 1, {1, 1, 2}, {0, 1, 2}), ESplineError);
    EXPECT_EQ(line.SegmentCount(), 0);
    EXPECT_THROW(line.ReBuild(1, 1, {1, 3, 2}, {0, 1, 2}), ESplineError);
    EXPECT_THROW(line.ReBuild(1, 1, {1, NAN}, {0, 1}), ESplineError);
}

TEST(SmoothSpline, CoarseScalesMakeCornersMeetWithoutGaps) {
    // Large minimum scales: each corner takes half of the shorter piece, so
    // the line between two corners shrinks to nothing.
    TSplineFunction f;
    f.ReBuild(10, 10, {0, 1, 2, 3}, {0, 1, 0, 1});
    ASSERT_EQ(f.SegmentCount(), 5);
    for (double x = -0.5; x <= 3.5; x += 0.001) {
        ASSERT_TRUE(std::isfinite(f.Output(x))) << x;
        ASSERT_TRUE(std::isfinite(f.Derivative(x))) << x;
    }
    expectSmoothJoins(f, 1e-9);
}

TEST(SmoothSpline, MiddlesOfTheNeighbouringSegments) {
    TSplineFunction one;
    one.ReBuild(1, 1, {0, 1}, {0, 1});
    double down, up;
    one.MiddleAdjacentSegments(0.5, down, up);
    EXPECT_EQ(down, -1e10);
    EXPECT_EQ(up, 1e10);

    TSplineFunction f;
    f.ReBuild(1e-6, 1e-6, {0.9, 1.0, 1.1, 1.2}, {1, 1, -1, -1});
    std::vector<double> s;
    for (int i = 0; i < f.SegmentCount(); ++i)
        s.push_back(f.Segment(i).XStart);
    f.MiddleAdjacentSegments(0.5, down, up);  // before the first segment
    EXPECT_EQ(down, -1e10);
    EXPECT_DOUBLE_EQ(up, (s[0] + s[1]) / 2);
    f.MiddleAdjacentSegments(1.05, down, up);  // in segment 2
    EXPECT_DOUBLE_EQ(down, (s[1] + s[2]) / 2);
    EXPECT_DOUBLE_EQ(up, (s[3] + s[4]) / 2);
    f.MiddleAdjacentSegments(0.92, down, up);  // in segment 0
    EXPECT_EQ(down, -1e10);
    EXPECT_DOUBLE_EQ(up, (s[1] + s[2]) / 2);
    f.MiddleAdjacentSegments(2.0, down, up);  // past the last start
    EXPECT_DOUBLE_EQ(down, (s[3] + s[4]) / 2);
    EXPECT_EQ(up, 1e10);
}

TEST(SmoothSpline, DrawingPointsFollowTheFunction) {
    TSplineFunction f;
    f.ReBuild(1e-6, 1e-6, {0, 1, 2, 2.5}, {0, 0, 1, 1.45});
    ASSERT_EQ(f.SegmentCount(), 5);
    EXPECT_TRUE(isCircle(f.Segment(1)));
    EXPECT_TRUE(isCubic(f.Segment(3)));
    std::vector<double> xs = {7}, ys = {7};
    f.BuildXYValuesForGUI(xs, ys, 3);
    ASSERT_EQ(xs.size(), ys.size());
    EXPECT_DOUBLE_EQ(xs.front(), 0);
    EXPECT_DOUBLE_EQ(xs.back(), 3);
    EXPECT_NEAR(ys.back(), f.Output(3), 1e-12);
    // Lines add one point each, the cubic 50, the arc one per 2 degrees.
    EXPECT_GT(xs.size(), 1u + 3u + 50u + 2u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(ys[i], f.Output(xs[i]), 1e-9) << i;
        if (i > 0) {
            EXPECT_GE(xs[i], xs[i - 1]) << i;
        }
    }

    TSplineFunction empty;
    empty.BuildXYValuesForGUI(xs, ys, 3);
    EXPECT_TRUE(xs.empty());
    EXPECT_TRUE(ys.empty());
}

}  // namespace
}  // namespace kx
