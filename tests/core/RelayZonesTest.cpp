#include "core/numeric/RelayZones.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kx {
namespace {

TVmTimeStamp atMicroSeconds(int32_t minutes, int32_t us) {
    TVmTimeStamp t;
    t.Minutes = minutes;
    t.MicroSeconds = us;
    return t;
}

// Point at a distance along an angle in degrees.
struct Pt {
    double r, x;
};
Pt polar(double mag, double deg) {
    return {mag * std::cos(deg * kDegToRad), mag * std::sin(deg * kDegToRad)};
}

TEST(RelayGeometry, ImpedanceAngleConvention) {
    EXPECT_DOUBLE_EQ(ImpedanceAngleDegrees(1, 1), 45);
    EXPECT_DOUBLE_EQ(ImpedanceAngleDegrees(-1, 0), 180);
    EXPECT_DOUBLE_EQ(ImpedanceAngleDegrees(1, -1), 315);
    EXPECT_DOUBLE_EQ(ImpedanceAngleDegrees(0, 0), 90);
    EXPECT_DOUBLE_EQ(ImpedanceAngleDegrees(0, -2), 90);  // R = 0 counts as 90
    EXPECT_DOUBLE_EQ(ImpedanceMagnitude(3, -4), 5);
}

TEST(RelayCirclesZone, OffsetCircleStrictInsideTest) {
    TTxImpedanceRelayCirclesZone z(0.1, 75, 1, 0, 0);
    EXPECT_EQ(z.Shape(), txirsCircle);
    EXPECT_NEAR(z.SqrRadiusZ(), 0.25, 1e-15);
    EXPECT_FALSE(z.InsideZone(0, 0));  // on the circle: not inside
    const Pt mid = polar(0.5, 75);
    EXPECT_TRUE(z.InsideZone(mid.r, mid.x));
    EXPECT_TRUE(z.InsideZone(polar(0.99, 75).r, polar(0.99, 75).x));
    EXPECT_FALSE(z.InsideZone(polar(1.01, 75).r, polar(1.01, 75).x));
    EXPECT_FALSE(z.InsideZone(1, 0));
    // Reverse reach offsets the circle behind the origin.
    TTxImpedanceRelayCirclesZone off(0.1, 90, 1, 0.5, 0);
    EXPECT_TRUE(off.InsideZone(0, -0.4));
    EXPECT_FALSE(off.InsideZone(0, -0.6));
    EXPECT_NEAR(off.CenterX1(), 0.25, 1e-15);
}

TEST(RelayCirclesZone, WidthChoosesCircleLensOrTomato) {
    // Axis along +R from -0 to 2 (reach 2): half length 1, centre (1, 0).
    struct Case {
        double width;
        TTxImpedanceRelayCirclesShape shape;
    };
    for (const Case& c : std::vector<Case>{{0, txirsCircle},
                                           {2.0015, txirsCircle},
                                           {1.9985, txirsCircle},
                                           {1.997, txirsLens},
                                           {1.0, txirsLens},
                                           {4.0, txirsTomato},
                                           {-1.0, txirsLens}}) {
        TTxImpedanceRelayCirclesZone z(0, 0, 2, 0, c.width);
        EXPECT_EQ(z.Shape(), c.shape) << c.width;
        // Both reach points lie on the boundary: just inside on the axis.
        EXPECT_TRUE(z.InsideZone(0.001, 0)) << c.width;
        EXPECT_TRUE(z.InsideZone(1.999, 0)) << c.width;
        EXPECT_FALSE(z.InsideZone(2.001, 0)) << c.width;
        EXPECT_FALSE(z.InsideZone(-0.001, 0)) << c.width;
        // The total width across the axis at its middle is |width| (2 for a
        // circle).
        const double half = c.shape == txirsCircle ? 1.0 : std::fabs(c.width) / 2;
        EXPECT_TRUE(z.InsideZone(1, half - 0.001)) << c.width;
        EXPECT_TRUE(z.InsideZone(1, -(half - 0.001))) << c.width;
        EXPECT_FALSE(z.InsideZone(1, half + 0.001)) << c.width;
        EXPECT_FALSE(z.InsideZone(1, -(half + 0.001))) << c.width;
    }
}

TEST(RelayCirclesZone, DistanceRelayConstructor) {
    // Internal angle 90: width = reach + reverse reach, a circle.
    auto a = TTxImpedanceRelayCirclesZone::CreateDR(0.1, 60, 1, 0.2, 90, 0, 0);
    EXPECT_EQ(a->Shape(), txirsCircle);
    EXPECT_EQ(a->ZoneDir(), 0);
    EXPECT_NEAR(a->SqrRadiusZ(), 0.36, 1e-12);
    // Internal angle 120: width (1.2) / tan 60 degrees, a lens.
    auto b = TTxImpedanceRelayCirclesZone::CreateDR(0.1, 60, 1, 0.2, 120, 0, 0);
    EXPECT_EQ(b->Shape(), txirsLens);
    // Shape 3: circle of radius Wt/2 about the origin, whatever the angle.
    for (double angle : {0.0, 75.0, 200.0}) {
        auto c = TTxImpedanceRelayCirclesZone::CreateDR(0.1, angle, 2, 5, 30, 0, 3);
        EXPECT_EQ(c->Shape(), txirsCircle);
        EXPECT_NEAR(c->CenterR1(), 0, 1e-15);
        EXPECT_NEAR(c->CenterX1(), 0, 1e-15);
        EXPECT_NEAR(c->SqrRadiusZ(), 1, 1e-15);
    }
    // Reverse zone: the angle turns by 180 degrees.
    auto r = TTxImpedanceRelayCirclesZone::CreateDR(0.1, 75, 1, 0, 90, 1, 0);
    EXPECT_EQ(r->ZoneDir(), 1);
    const Pt back = polar(-0.5, 75);
    EXPECT_TRUE(r->InsideZone(back.r, back.x));
    EXPECT_FALSE(r->InsideZone(-back.r, -back.x));
}

TEST(RelayReactanceZones, CircleCutAndPureReactanceLine) {
    TTxImpedanceRelayCirclesZoneWithReactanceConstraint z(0.1, 90, 2, 0, 0, 1.5);
    EXPECT_TRUE(z.InsideZone(0, 1.4));
    EXPECT_FALSE(z.InsideZone(0, 1.6));  // inside the circle, above the line
    EXPECT_FALSE(z.InsideZone(0, 1.5));
    EXPECT_FALSE(z.InsideZone(0, -0.1));  // below the line, outside the circle

    TTxZoneWithReactanceConstraint below(0.1, 0.5, 1);
    EXPECT_TRUE(below.InsideZone(99, 0.49));
    EXPECT_FALSE(below.InsideZone(99, 0.5));
    TTxZoneWithReactanceConstraint above(0.1, 0.5, 0);
    EXPECT_TRUE(above.InsideZone(-99, 0.5));
    EXPECT_FALSE(above.InsideZone(-99, 0.49));
}

TEST(RelayRectangleZone, AxisAndBandLimits) {
    // Axis at 90 degrees: along = X, across = -R. Forward 2, reverse 0.5,
    // width 1 with 0.25 to the right (R > 0 side).
    TTxImpedanceRelayRectangleZone z(0.1, 90, 2, 0.5, 1, 0.25);
    EXPECT_DOUBLE_EQ(z.RReverse(), -0.5);
    EXPECT_DOUBLE_EQ(z.XForward(), 0.75);
    EXPECT_DOUBLE_EQ(z.XReverse(), -0.25);
    EXPECT_TRUE(z.InsideZone(0, 1.9));
    EXPECT_FALSE(z.InsideZone(0, 2.1));
    EXPECT_TRUE(z.InsideZone(0, -0.4));
    EXPECT_FALSE(z.InsideZone(0, -0.6));
    EXPECT_TRUE(z.InsideZone(0.2, 1));
    EXPECT_FALSE(z.InsideZone(0.3, 1));
    EXPECT_TRUE(z.InsideZone(-0.7, 1));
    EXPECT_FALSE(z.InsideZone(-0.8, 1));
}

TEST(RelayRectangleZone, ReverseDistanceZoneKeepsTheBandWidth) {
    auto fwd = TTxImpedanceRelayRectangleZone::CreateDR(0.1, 75, 1, 0, 45, 0.4, 0);
    auto rev = TTxImpedanceRelayRectangleZone::CreateDR(0.1, 75, 1, 0, 45, 0.4, 1);
    const double h = 0.4 * std::sin(75 * kDegToRad);
    EXPECT_NEAR(fwd->XForward(), h, 1e-15);
    EXPECT_NEAR(rev->XForward(), h, 1e-15);
    EXPECT_NEAR(rev->XReverse(), -h, 1e-15);
    EXPECT_EQ(rev->ZoneDir(), 1);
    const Pt back = polar(-0.5, 75);
    EXPECT_TRUE(rev->InsideZone(back.r, back.x));
    EXPECT_FALSE(fwd->InsideZone(back.r, back.x));
    // Across the axis: inside just within h, outside just beyond, both sides.
    for (double side : {1.0, -1.0}) {
        const Pt across = polar(side * (h - 0.01), 75 + 90);
        EXPECT_TRUE(rev->InsideZone(back.r + across.r, back.x + across.x));
        const Pt beyond = polar(side * (h + 0.01), 75 + 90);
        EXPECT_FALSE(rev->InsideZone(back.r + beyond.r, back.x + beyond.x));
    }
    auto tooShort = TTxImpedanceRelayRectangleZone::CreateDR(0.1, 75, 0.4, 0, 45, 0.4, 1);
    EXPECT_FALSE(tooShort->InsideZone(back.r, back.x));
}

TEST(RelayLoadEncroachment, OutsideOnlyInTheLoadRegions) {
    TTxLOADENRelayCirclesZone z(0.1, 2, 3, 30, -30, 150, -150);
    EXPECT_DOUBLE_EQ(z.NFAngle(), 330);
    EXPECT_DOUBLE_EQ(z.NRAngle(), 210);
    struct Case {
        double mag, deg;
        bool inside;
    };
    for (const Case& c : std::vector<Case>{{4, 0, false},
                                           {4, 180, false},
                                           {4, 90, true},
                                           {4, 270, true},
                                           {1.9, 0, true},
                                           {2.5, 0, false},
                                           {2.5, 180, true},  // reverse radius is 3
                                           {1, 350, true},
                                           {2.5, 340, false},
                                           {2.5, 200, true},
                                           {3.5, 200, false}}) {
        const Pt p = polar(c.mag, c.deg);
        EXPECT_EQ(z.InsideZone(p.r, p.x), c.inside) << c.mag << " at " << c.deg;
    }
}

TEST(RelayDirectionalElement, HalfPlaneAroundTheCharacteristicAngle) {
    struct Case {
        double angle, point;
        bool inside;
    };
    for (const Case& c : std::vector<Case>{{75, 0, true},
                                           {75, 160, true},
                                           {75, 170, false},
                                           {75, 300, false},
                                           {-60, 300, true},
                                           {-60, 20, true},
                                           {-60, 120, false},
                                           {200, 200, true},
                                           {200, 20, false},
                                           // At exactly 90 degrees the element is the
                                           // upper half-plane, not the whole plane.
                                           {90, 90, true},
                                           {90, 10, true},
                                           {90, 270, false},
                                           {90, 350, false}}) {
        TTxDIRECLEMRelayCirclesZone z(0.1, c.angle);
        const Pt p = polar(1, c.point);
        EXPECT_EQ(z.InsideZone(p.r, p.x), c.inside) << c.angle << " / " << c.point;
    }
    TTxDIRECLEMRelayCirclesZone z(0.1, -60);
    EXPECT_DOUBLE_EQ(z.PFAngle(), 30);
    EXPECT_DOUBLE_EQ(z.NFAngle(), 210);
}

TEST(RelayMinValueZone, LowerLimit) {
    TTxRelayMinValueZone z(0.1, 0.8);
    EXPECT_TRUE(z.InsideZone(0.79, 100));
    EXPECT_FALSE(z.InsideZone(0.8, -100));
}

TEST(RelayBlinder, RightLeftUpDownAndNone) {
    TTxImpedanceRelayLinearBlinder right(2, 0.3, 90);
    EXPECT_EQ(right.BlinderType(), txirlbRight);
    EXPECT_TRUE(right.InsideBlinderRegion(0.31, 0));
    EXPECT_FALSE(right.InsideBlinderRegion(0.3, 0));
    EXPECT_FALSE(right.InsideBlinderRegion(0.29, 5));
    TTxImpedanceRelayLinearBlinder left(-2, 0.3, 90);
    EXPECT_TRUE(left.InsideBlinderRegion(0.29, 0));
    EXPECT_FALSE(left.InsideBlinderRegion(0.31, 0));
    TTxImpedanceRelayLinearBlinder up(1, 0.3, 0);
    EXPECT_TRUE(up.InsideBlinderRegion(-7, 0.31));
    EXPECT_FALSE(up.InsideBlinderRegion(7, 0.3));
    TTxImpedanceRelayLinearBlinder down(-1, 0.3, 0);
    EXPECT_TRUE(down.InsideBlinderRegion(7, 0.29));
    EXPECT_FALSE(down.InsideBlinderRegion(7, 0.31));
    // A right blinder tilted to 45 degrees: the line R - X = 0.3.
    TTxImpedanceRelayLinearBlinder tilted(2, 0.3, 45);
    EXPECT_TRUE(tilted.InsideBlinderRegion(1.31, 1));
    EXPECT_FALSE(tilted.InsideBlinderRegion(1.29, 1));
    TTxImpedanceRelayLinearBlinder none(0, 0.3, 90);
    EXPECT_EQ(none.BlinderType(), txirlbNone);
    EXPECT_FALSE(none.InsideBlinderRegion(5, 5));
    EXPECT_FALSE(none.InsideBlinderRegion(-5, -5));
}

TEST(RelayPickupTimer, TimesInsideAndResetsOutside) {
    TTxImpedanceRelayCirclesZone z(0.1, 90, 1, 0, 0);
    EXPECT_EQ(z.PickupTime_MicroSeconds(), 100000);
    const double inR = 0, inX = 0.5, outR = 5, outX = 5;
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 0), 0, false), 1);
    EXPECT_EQ(z.InsideZoneTime().Minutes, 7);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 50000), 0, false), 1);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 99999), 0, false), 1);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 100000), 0, false), 2);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 200000), 0, false), 2);
    // Outside resets at once; re-entry restarts the timing.
    EXPECT_EQ(z.UpdateZone(outR, outX, atMicroSeconds(7, 210000), 0, false), 0);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 220000), 0, false), 1);
    EXPECT_EQ(z.InsideZoneTime().MicroSeconds, 220000);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 300000), 0, false), 1);
    // Forced outside by blinders even though the point is inside.
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 310000), 0, true), 0);
    // The timing crosses a minute boundary.
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(7, 59950000), 0, false), 1);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(8, 49999), 0, false), 1);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(8, 50000), 0, false), 2);
    // A larger signal set by the relay model is kept.
    z.SetZoneSignal(3);
    EXPECT_EQ(z.UpdateZone(inR, inX, atMicroSeconds(8, 60000), 0, false), 3);
    EXPECT_TRUE(z.UpdateZoneForReclose(inR, inX));
    EXPECT_FALSE(z.UpdateZoneForReclose(outR, outX));
}

TEST(RelayPickupTimer, PickupTimeIsSinglePrecisionFloored) {
    EXPECT_EQ(TTxRelayMinValueZone(0.02, 1).PickupTime_MicroSeconds(), 19999);
    EXPECT_EQ(TTxRelayMinValueZone(0.1, 1).PickupTime_MicroSeconds(), 100000);
    EXPECT_EQ(TTxRelayMinValueZone(1e12, 1).PickupTime_MicroSeconds(), INT32_MAX);
    // A zero pickup time picks up on the first update inside.
    TTxRelayMinValueZone z(0, 1);
    EXPECT_EQ(z.UpdateZone(0, 0, atMicroSeconds(1, 5), 0, false), 2);
}

TEST(RelaySnapshot, RecordLayoutRoundTripAndDamagedStreams) {
    TTxRelayMinValueZone z(0.1, 1);
    z.SetZoneSignal(2);
    z.SetBreakerSignal(5);
    z.SetInsideZoneTime(atMicroSeconds(1035594720, 1234567));
    z.SetTripInitiateTime(atMicroSeconds(-3, 59999999));

    TMemoryStream old;
    TTxRelayZone::StoreSnapshotFields(&z, old, 326);
    EXPECT_EQ(old.Size(), 0);

    TMemoryStream nil;
    TTxRelayZone::StoreSnapshotFields(nullptr, nil, 327);
    EXPECT_EQ(nil.Bytes(), std::vector<uint8_t>{0});

    TMemoryStream s;
    TTxRelayZone::StoreSnapshotFields(&z, s, 327);
    const std::vector<uint8_t> expected = {1,    2,    5,            // flags
                                           0x87, 0xD6, 0x12, 0x00,   // 1234567
                                           0xE0, 0xEB, 0xB9, 0x3D,   // 1035594720
                                           0xFF, 0x86, 0x93, 0x03,   // 59999999
                                           0xFD, 0xFF, 0xFF, 0xFF};  // -3
    EXPECT_EQ(s.Bytes(), expected);

    TTxRelayMinValueZone back(0.1, 1);
    s.SetPosition(0);
    TTxRelayZone::SetToSnapshotFields(&back, s, 400, ZeroTimeStamp());
    EXPECT_EQ(back.ZoneSignal(), 2);
    EXPECT_EQ(back.BreakerSignal(), 5);
    EXPECT_EQ(back.InsideZoneTime().Minutes, 1035594720);
    EXPECT_EQ(back.InsideZoneTime().MicroSeconds, 1234567);
    EXPECT_EQ(back.TripInitiateTime().Minutes, -3);
    EXPECT_EQ(back.TripInitiateTime().MicroSeconds, 59999999);
    EXPECT_EQ(s.Remaining(), 0);

    // A nil target consumes the record all the same.
    s.SetPosition(0);
    TTxRelayZone::SetToSnapshotFields(nullptr, s, 327, ZeroTimeStamp());
    EXPECT_EQ(s.Remaining(), 0);

    // Below the version nothing is read.
    s.SetPosition(0);
    TTxRelayZone::SetToSnapshotFields(&back, s, 326, ZeroTimeStamp());
    EXPECT_EQ(s.Position(), 0);

    // A truncated record fails and leaves the zone as it was.
    std::vector<uint8_t> cut(expected.begin(), expected.end() - 3);
    TMemoryStream shortStream(cut);
    TTxRelayMinValueZone untouched(0.1, 1);
    EXPECT_THROW(TTxRelayZone::SetToSnapshotFields(&untouched, shortStream, 327, ZeroTimeStamp()),
                 EReadError);
    EXPECT_EQ(untouched.ZoneSignal(), 0);
    EXPECT_EQ(untouched.BreakerSignal(), 0);
    TMemoryStream empty;
    EXPECT_THROW(TTxRelayZone::SetToSnapshotFields(&untouched, empty, 327, ZeroTimeStamp()),
                 EReadError);

    // InitializeValues clears the timer state.
    back.InitializeValues();
    EXPECT_EQ(back.ZoneSignal(), 0);
    EXPECT_EQ(back.BreakerSignal(), 0);
    EXPECT_EQ(back.InsideZoneTime().Minutes, 0);
    EXPECT_EQ(back.TripInitiateTime().MicroSeconds, 0);
}

TEST(RelayBranchCircle, CircleThroughTheOriginOnAScaledDiameter) {
    auto check = MakeBranchGLMImpRelayZone(0.02, 0.2, 80);  // diameter (0.016, 0.16)
    EXPECT_TRUE((*check)(0.008, 0.08));
    EXPECT_TRUE((*check)(0.015, 0.15));
    EXPECT_FALSE((*check)(0.017, 0.17));
    EXPECT_FALSE((*check)(0, 0));  // on the circle
    EXPECT_FALSE((*check)(-0.01, 0.0));
    auto shared = check;
    EXPECT_EQ(check.use_count(), 2);
}

}  // namespace
}  // namespace kx
