#include "core/numeric/PiecewiseLinear.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kx {
namespace {

using Points = std::vector<std::pair<double, double>>;

// A function filled straight into its vectors, as owners do.
TVmPieceWiseLinearFunctionObject table(const Points& pts, bool extrapolate = false) {
    TVmPieceWiseLinearFunctionObject f;
    f.SetExtrapolatePastEnd(extrapolate);
    for (const auto& [x, y] : pts) {
        f.XVector().Add(x);
        f.YVector().Add(y);
    }
    return f;
}

Points pointsOf(const TVmPieceWiseLinearFunctionObject& f) {
    Points p;
    for (int32_t i = 1; i <= f.Count(); ++i)
        p.emplace_back(f.X(i), f.Y(i));
    return p;
}

TEST(PiecewiseLinear, EmptyFunctionIsTheIdentity) {
    TVmPieceWiseLinearFunctionObject f;
    int32_t idx;
    double slope;
    EXPECT_EQ(f.XtoY(3.5), 3.5);
    EXPECT_EQ(f.XtoYSafe(-2), -2);
    EXPECT_EQ(f.XtoYStartAt(7, 3, idx), 7);
    EXPECT_EQ(idx, 3);
    EXPECT_EQ(f.XtoYWithSlope(0, 4, idx, slope), 4);
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(f.YtoX(9), 9);
    EXPECT_EQ(f.FirstX(), 0);
    EXPECT_EQ(f.LastY(), 0);
    EXPECT_EQ(f.getMinY(), 0);
    double theX = 5;
    EXPECT_EQ(f.getMaxYwithX(false, theX), 0);
    EXPECT_EQ(theX, 0);
    EXPECT_EQ(f.XIndex(3), 0);
    EXPECT_TRUE(f.AllZeros());
    EXPECT_TRUE(f.UnityGain());
    EXPECT_TRUE(f.X_BeforeFirstX(-1e300));
    EXPECT_EQ(f.X(1), 0);
}

TEST(PiecewiseLinear, OnePointIsConstant) {
    for (bool ext : {false, true}) {
        TVmPieceWiseLinearFunctionObject f(2, 7, ext);
        EXPECT_EQ(f.Count(), 1);
        for (double x : {-10.0, 2.0, 10.0}) {
            EXPECT_EQ(f.XtoY(x), 7);
            EXPECT_EQ(f.XtoYSafe(x), 7);
        }
        EXPECT_EQ(f.YtoX(100), 2);
        EXPECT_EQ(f.XIndex(5), 1);
    }
}

TEST(PiecewiseLinear, XtoYInsideAtBreakpointsOutsideAndAtSteps) {
    // A vertical step at x = 1.
    const auto f = table({{0, 0}, {1, 1}, {1, 2}, {2, 3}});
    struct Case {
        double x, y;
    };
    for (const Case& c :
         std::vector<Case>{{-5, 0}, {0, 0}, {0.5, 0.5}, {1, 2}, {1.5, 2.5}, {2, 3}, {9, 3}}) {
        EXPECT_DOUBLE_EQ(f.XtoY(c.x), c.y) << c.x;
        EXPECT_DOUBLE_EQ(f.XtoYSafe(c.x), c.y) << c.x;
    }

    auto g = table({{0, 0}, {10, 10}}, true);
    EXPECT_DOUBLE_EQ(g.XtoY(12), 12);
    EXPECT_DOUBLE_EQ(g.XtoY(-5), 0);
    g.SetExtrapolatePastEnd(false);
    EXPECT_DOUBLE_EQ(g.XtoY(12), 10);
    EXPECT_DOUBLE_EQ(g.XtoY(-5), 0);

    // A step at the very end is not extrapolated: its width is zero.
    const auto h = table({{0, 0}, {1, 1}, {1, 5}}, true);
    EXPECT_DOUBLE_EQ(h.XtoY(3), 5);
}

TEST(PiecewiseLinear, SafeFormDoesNotInterpolateTinySegments) {
    // Segment of width 1e-5: |w * (x - right end)| stays below 1e-7.
    const auto f = table({{0, 0}, {1, 1}, {1 + 1e-5, 3}, {2, 4}}, true);
    EXPECT_DOUBLE_EQ(f.XtoYSafe(1 + 0.5e-5), 3);
    EXPECT_NEAR(f.XtoY(1 + 0.5e-5), 2, 1e-9);
    // Extrapolation just past the end also takes the end value.
    EXPECT_DOUBLE_EQ(f.XtoYSafe(2 + 1e-8), 4);
    EXPECT_NEAR(f.XtoYSafe(3), 4 + (1 / (1 - 1e-5)), 1e-12);
}

TEST(PiecewiseLinear, DirectlyFilledUnsortedTablesStayFinite) {
    // Out of order and repeated x values: no division by a zero or negative
    // width, every result is one of the table's own values or interpolated.
    const auto f = table({{0, 0}, {5, 10}, {3, 20}, {3, 30}, {8, 40}}, true);
    for (double x = -1; x <= 10; x += 0.25) {
        EXPECT_TRUE(std::isfinite(f.XtoY(x))) << x;
        EXPECT_TRUE(std::isfinite(f.XtoYSafe(x))) << x;
        EXPECT_TRUE(std::isfinite(f.YtoX(x * 4))) << x;
        EXPECT_TRUE(std::isfinite(f.XIndex(x))) << x;
        int32_t idx;
        double slope;
        EXPECT_TRUE(std::isfinite(f.XtoYWithSlope(0, x, idx, slope))) << x;
        EXPECT_TRUE(std::isfinite(f.XtoYStartAt(x, 1, idx))) << x;
    }
    EXPECT_DOUBLE_EQ(f.XtoY(4), 8);
    EXPECT_DOUBLE_EQ(f.XtoY(6), 36);

    // More x than y values: evaluation uses the breakpoints both hold.
    TVmPieceWiseLinearFunctionObject g = table({{0, 0}, {1, 1}});
    g.XVector().Add(2);
    g.XVector().Add(3);
    EXPECT_EQ(g.Count(), 4);
    EXPECT_DOUBLE_EQ(g.XtoY(5), 1);
    EXPECT_EQ(g.Y(3), 0);
    EXPECT_EQ(g.XIndex(9), 2);
}

TEST(PiecewiseLinear, SearchFromAHint) {
    const auto f = table({{0, 0}, {1, 10}, {2, 30}, {4, 50}});
    int32_t next = -1;
    EXPECT_DOUBLE_EQ(f.XtoYStartAt(1.5, 1, next), 20);
    EXPECT_EQ(next, 2);
    EXPECT_DOUBLE_EQ(f.XtoYStartAt(3, next, next), 40);
    EXPECT_EQ(next, 3);
    EXPECT_DOUBLE_EQ(f.XtoYStartAt(-1, 0, next), 0);  // hint below 1 counts as 1
    EXPECT_EQ(next, 1);
    EXPECT_DOUBLE_EQ(f.XtoYStartAt(9, 2, next), 50);  // beyond the end: no extrapolation
    EXPECT_EQ(next, 2);
    EXPECT_DOUBLE_EQ(f.XtoYStartAt(1, 4, next), 50);  // hint at the end
    EXPECT_EQ(next, 4);
    const auto step = table({{0, 0}, {1, 1}, {1, 5}, {2, 6}});
    EXPECT_DOUBLE_EQ(step.XtoYStartAt(1, 1, next), 5);
    EXPECT_EQ(next, 3);
}

TEST(PiecewiseLinear, ValueWithSlopeThroughASchedule) {
    auto f = table({{0, 0}, {1, 10}, {2, 30}, {4, 50}}, true);
    int32_t idx;
    double slope;
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(0, 1.5, idx, slope), 20);
    EXPECT_EQ(idx, 2);
    EXPECT_DOUBLE_EQ(slope, 20);
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(idx, 3, idx, slope), 40);
    EXPECT_EQ(idx, 3);
    EXPECT_DOUBLE_EQ(slope, 10);
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(idx, 6, idx, slope), 70);
    EXPECT_EQ(idx, 4);
    EXPECT_DOUBLE_EQ(slope, 10);
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(0, -1, idx, slope), 0);
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(slope, 0);
    // At a breakpoint: the segment after it.
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(0, 2, idx, slope), 30);
    EXPECT_EQ(idx, 3);
    EXPECT_DOUBLE_EQ(slope, 10);
    // Within 1e-8 / width of a segment's right end: that end, flat.
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(0, 2 - 1e-10, idx, slope), 30);
    EXPECT_EQ(idx, 3);
    EXPECT_EQ(slope, 0);
    // Start indices outside the table are held inside it.
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(-7, 0.5, idx, slope), 5);
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(99, 3, idx, slope), 40);
    f.SetExtrapolatePastEnd(false);
    EXPECT_DOUBLE_EQ(f.XtoYWithSlope(0, 6, idx, slope), 50);
    EXPECT_EQ(slope, 0);
}

TEST(PiecewiseLinear, InverseOfRisingFallingAndFlatFunctions) {
    auto rising = table({{0, 0}, {1, 10}, {3, 20}}, true);
    EXPECT_DOUBLE_EQ(rising.YtoX(5), 0.5);
    EXPECT_DOUBLE_EQ(rising.YtoX(15), 2);
    EXPECT_DOUBLE_EQ(rising.YtoX(-3), 0);
    EXPECT_DOUBLE_EQ(rising.YtoX(25), 4);
    rising.SetExtrapolatePastEnd(false);
    EXPECT_DOUBLE_EQ(rising.YtoX(25), 3);
    EXPECT_DOUBLE_EQ(rising.deltaYtoDeltaX_AtY(5, 10), 1.5);
    EXPECT_DOUBLE_EQ(rising.deltaYtoDeltaX_AtX(0.5, 10), 1.5);

    const auto falling = table({{0, 10}, {10, 0}}, true);
    EXPECT_DOUBLE_EQ(falling.YtoX(-5), 10);
    EXPECT_DOUBLE_EQ(falling.YtoX(15), 0);
    EXPECT_DOUBLE_EQ(falling.YtoX(2.5), 7.5);
    const auto fallingSteps = table({{0, 10}, {1, 10}, {2, 4}, {3, 0}});
    EXPECT_DOUBLE_EQ(fallingSteps.YtoX(7), 1.5);
    EXPECT_DOUBLE_EQ(fallingSteps.YtoX(2), 2.5);

    const auto flat = table({{2, 5}, {3, 9}, {4, 5}});
    EXPECT_DOUBLE_EQ(flat.YtoX(7), 2);
}

TEST(PiecewiseLinear, FractionalBreakpointIndex) {
    const auto f = table({{0, 0}, {10, 1}, {30, 2}});
    struct Case {
        double x, index;
    };
    for (const Case& c :
         std::vector<Case>{{5, 1.5}, {20, 2.5}, {10, 2}, {40, 3}, {30, 3}, {-1, 1}, {0, 1}}) {
        EXPECT_DOUBLE_EQ(f.XIndex(c.x), c.index) << c.x;
    }
    const auto step = table({{0, 0}, {5, 1}, {5, 2}, {10, 3}});
    EXPECT_DOUBLE_EQ(step.XIndex(5), 3);
    EXPECT_DOUBLE_EQ(step.XIndex(7.5), 3.5);
}

TEST(PiecewiseLinear, AddingPointsKeepsTheOrder) {
    TVmPieceWiseLinearFunctionObject f(5, 0, false);
    f.AddPointAtEnd(5, 1, false);  // same x without duplicates: ignored
    EXPECT_EQ(f.Count(), 1);
    f.AddPointAtEnd(5, 0, true);  // same point: ignored
    EXPECT_EQ(f.Count(), 1);
    f.AddPointAtEnd(5, 1, true);  // vertical step
    EXPECT_EQ(pointsOf(f), (Points{{5, 0}, {5, 1}}));
    f.AddPointAtEnd(4, 1, true);  // before the end: ignored
    EXPECT_EQ(f.Count(), 2);

    TVmPieceWiseLinearFunctionObject g;
    for (auto [x, y] : Points{{3, 1}, {1, 5}, {2, 2}, {2, 1}, {2, 3}, {0, 0}, {4, 4}}) {
        g.AddPointInOrder(x, y, false);
    }
    EXPECT_EQ(pointsOf(g), (Points{{0, 0}, {1, 5}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, 4}}));
    g.AddPointInOrder(2, 2, false);  // an existing point
    EXPECT_EQ(g.Count(), 7);
    g.AddPointInOrder(2, 2, true);  // inserted after it
    EXPECT_EQ(pointsOf(g),
              (Points{{0, 0}, {1, 5}, {2, 1}, {2, 2}, {2, 2}, {2, 3}, {3, 1}, {4, 4}}));
    g.AddPointInOrder(4, 4, false);
    EXPECT_EQ(g.Count(), 8);
    g.AddPointInOrder(4, 4, true);
    EXPECT_EQ(g.Count(), 9);
}

TEST(PiecewiseLinear, ReadersAndPredicates) {
    auto f = table({{0, 2}, {1, -7}, {2, 7}, {3, 1}});
    EXPECT_EQ(f.getMinY(), -7);
    EXPECT_EQ(f.getMaxY(), 7);
    double theX;
    EXPECT_EQ(f.getMaxYwithX(false, theX), 7);
    EXPECT_EQ(theX, 2);
    EXPECT_EQ(f.getMaxYwithX(true, theX), 7);  // |-7| first
    EXPECT_EQ(theX, 1);
    double xmin, xmax, ymin, ymax;
    f.GetMinMaxValues(xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 3);
    EXPECT_EQ(ymin, -7);
    EXPECT_EQ(ymax, 7);
    EXPECT_EQ(f.X(0), 0);
    EXPECT_EQ(f.Y(5), 0);
    EXPECT_EQ(f.Y(2), -7);
    double qx, qy;
    f.getXYQuick(3, qx, qy);
    EXPECT_EQ(qx, 2);
    EXPECT_EQ(qy, 7);
    EXPECT_FALSE(f.X_BeforeFirstX(0));
    EXPECT_TRUE(f.X_BeforeFirstX(-0.1));

    EXPECT_FALSE(table({{0, 0}, {1, 0}}).AllZeros());
    EXPECT_TRUE(table({{0, 0}}).AllZeros());
    EXPECT_FALSE(table({{0, 1}}).AllZeros());
    EXPECT_TRUE(table({{0, 0}, {2, 2}}).UnityGain());
    EXPECT_FALSE(table({{0, 0}, {2, 2.5}}).UnityGain());

    f.ScaleAll(2);
    EXPECT_EQ(pointsOf(f), (Points{{0, 4}, {2, -14}, {4, 14}, {6, 2}}));
    f.ScaleX(0.5);
    f.ScaleY(-1);
    EXPECT_EQ(pointsOf(f), (Points{{0, -4}, {1, 14}, {2, -14}, {3, -2}}));
    f.SetValueQuick(2, 1.5, 0);
    f.SetValueQuick(9, 9, 9);  // outside: nothing written
    EXPECT_EQ(pointsOf(f), (Points{{0, -4}, {1.5, 0}, {2, -14}, {3, -2}}));
    f.SetCount(2);
    EXPECT_EQ(pointsOf(f), (Points{{0, -4}, {1.5, 0}}));
    f.Clear();
    EXPECT_EQ(f.Count(), 0);
}

TEST(PiecewiseLinear, ForceStartAtZeroAndEndAtOneOne) {
    auto a = table({{0.2, 0.1}, {0.6, 0.5}});
    a.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(true);
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(a.X(1), 0);
    EXPECT_EQ(a.Y(1), static_cast<double>(-0.1f));
    EXPECT_EQ(pointsOf(a)[3], (std::pair<double, double>{1, 1}));

    auto b = table({{0.2, 0.5}, {0.6, 0.1}});
    b.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(true);
    EXPECT_EQ(pointsOf(b), (Points{{0, 0}, {0.2, 0.5}, {0.6, 0.1}, {1, 1}}));

    auto c = table({{0, 0.2}, {0.5, 0.6}});
    c.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(false);
    EXPECT_EQ(pointsOf(c), (Points{{0, 0.2}, {0.5, 0.6}}));
    auto d = table({{-0.1, 0.2}, {1.5, 0.6}});
    d.ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(true);
    EXPECT_EQ(d.Count(), 2);
}

TEST(PiecewiseLinear, FillVectorsChainsFunctionsIntoOneSeries) {
    const auto f = table({{0, 0}, {10, 10}, {20, 0}, {30, 5}});
    TVmDVector xs(0, true), ys(0, true);
    auto series = [&] {
        Points p;
        for (int32_t i = 1; i <= xs.Count(); ++i)
            p.emplace_back(xs.Get(i), ys.Get(i));
        return p;
    };
    // Start and end inside segments: the end takes the breakpoint's value.
    f.FillVectorsForRange(5, 25, xs, ys);
    EXPECT_EQ(series(), (Points{{5, 5}, {10, 10}, {20, 0}, {25, 0}}));
    // No breakpoint within the range: interpolated ends.
    xs.Clear();
    ys.Clear();
    f.FillVectorsForRange(11, 12, xs, ys);
    EXPECT_EQ(series(), (Points{{11, 9}, {12, 8}}));
    // Continue a series that ends at a breakpoint of this function.
    xs.Clear();
    ys.Clear();
    xs.Add(-5);
    ys.Add(1);
    xs.Add(10);
    ys.Add(99);
    f.FillVectorsForRange(5, 20, xs, ys);
    EXPECT_EQ(series(), (Points{{-5, 1}, {10, 99}, {10, 10}, {20, 0}}));
    // An end before the series' last value stops after the start, which
    // repeats the breakpoint the series ends on.
    f.FillVectorsForRange(5, 8, xs, ys);
    EXPECT_EQ(series(), (Points{{-5, 1}, {10, 99}, {10, 10}, {20, 0}, {20, 0}}));
    const auto before = series();
    // Ranges outside the function, reversed or NaN add nothing.
    for (auto [s, e] : Points{{31, 40}, {-9, -1}, {8, 5}, {NAN, 5}, {1, NAN}}) {
        f.FillVectorsForRange(s, e, xs, ys);
        EXPECT_EQ(series(), before) << s << " " << e;
    }
    TVmPieceWiseLinearFunctionObject empty;
    empty.FillVectorsForRange(-1, 1, xs, ys);
    EXPECT_EQ(series(), before);
}

}  // namespace
}  // namespace kx
