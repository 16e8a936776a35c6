#include "core/numeric/RelayZones.hpp"

#include <cmath>
#include <limits>

namespace kx {

namespace {

void writeInt32LE(TStream& s, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    s.WriteBuffer(b, 4);
}

int32_t readInt32LE(const uint8_t* b) {
    const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(u);
}

// Bytes of a present zone's record after the presence byte.
constexpr int64_t kSnapshotBodySize = 1 + 1 + 8 + 8;

// Floor of seconds * 10^6 as Int32; a NaN gives 0 and values beyond the
// Int32 range are held at its ends rather than wrapping.
int32_t pickupMicroSeconds(float seconds) {
    const double us = std::floor(static_cast<double>(seconds) * 1e6);
    if (std::isnan(us)) return 0;
    if (us >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (us <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(us);
}

double positiveAngle(double a) {
    return a < 0.0 ? a + 360.0 : a;
}

}  // namespace

double ImpedanceAngleDegrees(double R, double X) {
    if (R == 0.0) return 90.0;
    return positiveAngle(std::atan2(X, R) * kRadToDeg);
}

double ImpedanceMagnitude(double R, double X) {
    return std::sqrt(R * R + X * X);
}

TRelayCirclesGeometry RelayCirclesGeometry(double theAngle, double theRForward, double theRReverse,
                                           double theWidth) {
    TRelayCirclesGeometry g;
    const double h = (theRForward + theRReverse) / 2.0;
    const double o = (theRForward - theRReverse) / 2.0;
    const double w = std::fabs(theWidth);
    const double sum = theRForward + theRReverse;
    const double ratio = std::fabs(sum) > 1e-5 ? std::fabs(w / sum) : 1.0;
    const double a = theAngle * kDegToRad;
    const double midR = o * std::cos(a);
    const double midX = o * std::sin(a);
    if (w == 0.0 || std::fabs(ratio - 1.0) < 0.001) {
        g.Shape = txirsCircle;
        g.Radius = h;
        g.CenterR1 = g.CenterR2 = midR;
        g.CenterX1 = g.CenterX2 = midX;
        return g;
    }
    g.Shape = ratio > 1.0 ? txirsTomato : txirsLens;
    const double s = w / 2.0;
    const double hh = h * h / s;
    g.Radius = (s + hh) / 2.0;
    const double d = std::fabs(s - hh) / 2.0;
    const double n = a + 90.0 * kDegToRad;
    const double dR = d * std::cos(n);
    const double dX = d * std::sin(n);
    g.CenterR1 = midR + dR;
    g.CenterX1 = midX + dX;
    g.CenterR2 = midR - dR;
    g.CenterX2 = midX - dX;
    return g;
}

// ---- base zone ----

TTxRelayZone::TTxRelayZone(float thePickupTime)
    : fPickupTime_MicroSeconds(pickupMicroSeconds(thePickupTime)) {
    InitializeValues();
    fInsideZone = false;
    fWillTrip = false;
}

bool TTxRelayZone::InsideZone(double, double) const {
    return false;
}

void TTxRelayZone::InitializeValues() {
    fZoneSignal = 0;
    fBreakerSignal = 0;
    fInsideZoneTime = ZeroTimeStamp();
    fTripInitiateTime = ZeroTimeStamp();
}

uint8_t TTxRelayZone::UpdateZone(double Value_A, double Value_B, const TVmTimeStamp& fSimTime,
                                 int32_t /*usedTimeStep*/, bool ForceOutsideZoneDueToBlinders) {
    if (ForceOutsideZoneDueToBlinders || !InsideZone(Value_A, Value_B)) {
        fZoneSignal = 0;
        return fZoneSignal;
    }
    if (fZoneSignal == 0) fInsideZoneTime = fSimTime;
    if (!TimeStampElapsedAtLeast(fSimTime, fInsideZoneTime, fPickupTime_MicroSeconds)) {
        fZoneSignal = 1;
    } else if (fZoneSignal <= 1) {
        fZoneSignal = 2;
    }
    return fZoneSignal;
}

bool TTxRelayZone::UpdateZoneForReclose(double Value_A, double Value_B) const {
    return InsideZone(Value_A, Value_B);
}

void TTxRelayZone::StoreSnapshotFields(const TTxRelayZone* theRelayZone, TStream& theStream,
                                       int32_t theTXVersion) {
    if (theTXVersion < kRelayZoneSnapshotMinVersion) return;
    const uint8_t present = theRelayZone != nullptr ? 1 : 0;
    theStream.WriteBuffer(&present, 1);
    if (theRelayZone == nullptr) return;
    theStream.WriteBuffer(&theRelayZone->fZoneSignal, 1);
    theStream.WriteBuffer(&theRelayZone->fBreakerSignal, 1);
    writeInt32LE(theStream, theRelayZone->fInsideZoneTime.MicroSeconds);
    writeInt32LE(theStream, theRelayZone->fInsideZoneTime.Minutes);
    writeInt32LE(theStream, theRelayZone->fTripInitiateTime.MicroSeconds);
    writeInt32LE(theStream, theRelayZone->fTripInitiateTime.Minutes);
}

void TTxRelayZone::SetToSnapshotFields(TTxRelayZone* theRelayZone, TStream& theStream,
                                       int32_t theTXVersion,
                                       const TVmTimeStamp& /*local_SimTime*/) {
    if (theTXVersion < kRelayZoneSnapshotMinVersion) return;
    uint8_t present = 0;
    theStream.ReadBuffer(&present, 1);
    if (present == 0) return;
    theStream.RequireRemaining(kSnapshotBodySize, "relay zone snapshot");
    uint8_t b[kSnapshotBodySize];
    theStream.ReadBuffer(b, sizeof(b));
    if (theRelayZone == nullptr) return;
    theRelayZone->fZoneSignal = b[0];
    theRelayZone->fBreakerSignal = b[1];
    theRelayZone->fInsideZoneTime.MicroSeconds = readInt32LE(b + 2);
    theRelayZone->fInsideZoneTime.Minutes = readInt32LE(b + 6);
    theRelayZone->fTripInitiateTime.MicroSeconds = readInt32LE(b + 10);
    theRelayZone->fTripInitiateTime.Minutes = readInt32LE(b + 14);
}

// ---- circles ----

TTxImpedanceRelayCirclesZone::TTxImpedanceRelayCirclesZone(double thePickupTime, double theAngle,
                                                           double theRForward, double theRReverse,
                                                           double theWidth)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {
    const TRelayCirclesGeometry g =
        RelayCirclesGeometry(theAngle, theRForward, theRReverse, theWidth);
    fShape = g.Shape;
    fSqrRadiusZ = g.Radius * g.Radius;
    fCenterR1 = g.CenterR1;
    fCenterX1 = g.CenterX1;
    fCenterR2 = g.CenterR2;
    fCenterX2 = g.CenterX2;
}

std::unique_ptr<TTxImpedanceRelayCirclesZone> TTxImpedanceRelayCirclesZone::CreateDR(
    double thePickupTime, double theAngle, double theWt, double theRReverse,
    double theInternalAngle, int32_t ZoneDir, int32_t theShape) {
    const double angle = ZoneDir == 1 ? theAngle + 180.0 : theAngle;
    double forward, reverse, width;
    if (theShape == 3) {
        forward = theWt / 2.0;
        reverse = theWt / 2.0;
        width = theWt;
    } else {
        forward = theWt;
        reverse = theRReverse;
        if (theInternalAngle == 90.0) {
            width = theWt + theRReverse;
        } else {
            width = (theWt + theRReverse) / std::tan(theInternalAngle / 2.0 * kDegToRad);
        }
    }
    auto zone = std::make_unique<TTxImpedanceRelayCirclesZone>(thePickupTime, angle, forward,
                                                               reverse, width);
    zone->fZoneDir = ZoneDir;
    return zone;
}

bool TTxImpedanceRelayCirclesZone::InsideZone(double Value_A, double Value_B) const {
    const double a1 = Value_A - fCenterR1;
    const double b1 = Value_B - fCenterX1;
    const double d1 = a1 * a1 + b1 * b1;
    if (fShape == txirsCircle) return fSqrRadiusZ > d1;
    const double a2 = Value_A - fCenterR2;
    const double b2 = Value_B - fCenterX2;
    const double d2 = a2 * a2 + b2 * b2;
    if (fShape == txirsLens) return fSqrRadiusZ > d1 && fSqrRadiusZ > d2;
    return fSqrRadiusZ > d1 || fSqrRadiusZ > d2;
}

TTxImpedanceRelayCirclesZoneWithReactanceConstraint::
    TTxImpedanceRelayCirclesZoneWithReactanceConstraint(double thePickupTime, double theAngle,
                                                        double theRForward, double theRReverse,
                                                        double theWidth,
                                                        double theReactanceConstraint)
    : TTxImpedanceRelayCirclesZone(thePickupTime, theAngle, theRForward, theRReverse, theWidth),
      fReactanceConstraint(theReactanceConstraint) {}

bool TTxImpedanceRelayCirclesZoneWithReactanceConstraint::InsideZone(double Value_A,
                                                                     double Value_B) const {
    return TTxImpedanceRelayCirclesZone::InsideZone(Value_A, Value_B) &&
           Value_B < fReactanceConstraint;
}

// ---- reactance line ----

TTxZoneWithReactanceConstraint::TTxZoneWithReactanceConstraint(double thePickupTime,
                                                               double theReactanceConstraint,
                                                               int32_t ZoneDir)
    : TTxRelayZone(static_cast<float>(thePickupTime)),
      fReactanceConstraint(theReactanceConstraint),
      fZoneDir(ZoneDir) {}

bool TTxZoneWithReactanceConstraint::InsideZone(double, double Value_B) const {
    if (fZoneDir == 1) return Value_B < fReactanceConstraint;
    return Value_B >= fReactanceConstraint;
}

// ---- rectangle ----

TTxImpedanceRelayRectangleZone::TTxImpedanceRelayRectangleZone(double thePickupTime,
                                                               double theAngle, double theRForward,
                                                               double theRReverse, double theWidth,
                                                               double theWidthRight)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {
    const double t = theAngle * kDegToRad;
    fSinAngle = std::sin(-t);
    fCosAngle = std::cos(-t);
    fRForward = theRForward;
    fRReverse = -theRReverse;
    fXForward = theWidth - theWidthRight;
    fXReverse = -theWidthRight;
}

std::unique_ptr<TTxImpedanceRelayRectangleZone> TTxImpedanceRelayRectangleZone::CreateDR(
    double thePickupTime, double theAngle, double theWt, double theRReverse,
    double /*theInternalAngle*/, double theRB, int32_t ZoneDir) {
    const double angle = ZoneDir == 1 ? theAngle + 180.0 : theAngle;
    const double h = std::fabs(theRB * std::sin(angle * kDegToRad));
    // A band of h on each side of the axis: total width 2h, h of it on the right.
    auto zone = std::make_unique<TTxImpedanceRelayRectangleZone>(thePickupTime, angle, theWt,
                                                                 theRReverse, 2.0 * h, h);
    zone->fZoneDir = ZoneDir;
    return zone;
}

bool TTxImpedanceRelayRectangleZone::InsideZone(double Value_A, double Value_B) const {
    const double a = Value_A * fCosAngle - Value_B * fSinAngle;
    const double b = Value_A * fSinAngle + Value_B * fCosAngle;
    return fRReverse < a && a < fRForward && fXReverse < b && b < fXForward;
}

// ---- load encroachment ----

TTxLOADENRelayCirclesZone::TTxLOADENRelayCirclesZone(double thePickupTime, double theRForward,
                                                     double theRReverse, double thePosAngelF,
                                                     double theNegAngelF, double thePosAngelR,
                                                     double theNegAngelR)
    : TTxRelayZone(static_cast<float>(thePickupTime)),
      fRadiusFZ(theRForward),
      fRadiusNZ(theRReverse),
      fPFAngle(positiveAngle(thePosAngelF)),
      fNFAngle(positiveAngle(theNegAngelF)),
      fPRAngle(positiveAngle(thePosAngelR)),
      fNRAngle(positiveAngle(theNegAngelR)) {}

bool TTxLOADENRelayCirclesZone::InsideZone(double Value_A, double Value_B) const {
    const double angle = ImpedanceAngleDegrees(Value_A, Value_B);
    const double mag = ImpedanceMagnitude(Value_A, Value_B);
    if (angle <= fPFAngle || angle >= fNFAngle) return mag < fRadiusFZ;
    if (fPRAngle <= angle && angle <= fNRAngle) return mag < fRadiusNZ;
    return true;
}

// ---- directional element ----

TTxDIRECLEMRelayCirclesZone::TTxDIRECLEMRelayCirclesZone(double thePickupTime, double thePosAngelF)
    : TTxRelayZone(static_cast<float>(thePickupTime)) {
    const double phi = positiveAngle(thePosAngelF);
    fPFAngle = phi + 90.0;
    if (fPFAngle > 360.0) fPFAngle -= 360.0;
    fNFAngle = phi - 90.0;
    if (fNFAngle < 0.0) fNFAngle += 360.0;
}

bool TTxDIRECLEMRelayCirclesZone::InsideZone(double Value_A, double Value_B) const {
    if (!(fPFAngle > 0.0 && fPFAngle <= 360.0)) return false;
    const double angle = ImpedanceAngleDegrees(Value_A, Value_B);
    if (!(ImpedanceMagnitude(Value_A, Value_B) >= fRadiusFZ)) return false;
    // The sector runs from NFAngle (exclusive) counterclockwise to PFAngle
    // (inclusive); it wraps through 0 degrees when NFAngle lies above PFAngle.
    // A characteristic angle of exactly 90 degrees gives NFAngle 0 below
    // PFAngle 180: no wrap, the upper half-plane.
    if (fNFAngle < fPFAngle) return angle <= fPFAngle && angle > fNFAngle;
    return angle <= fPFAngle || angle > fNFAngle;
}

// ---- minimum value ----

TTxRelayMinValueZone::TTxRelayMinValueZone(double thePickupTime, double theMinValue)
    : TTxRelayZone(static_cast<float>(thePickupTime)), fMinValue(theMinValue) {}

bool TTxRelayMinValueZone::InsideZone(double Value_A, double) const {
    return Value_A < fMinValue;
}

// ---- linear blinder ----

TTxImpedanceRelayLinearBlinder::TTxImpedanceRelayLinearBlinder(int32_t theTypeByInt,
                                                               double theIntercept,
                                                               double theRotation)
    : fSinAngle(std::sin(-theRotation * kDegToRad)),
      fCosAngle(std::cos(-theRotation * kDegToRad)),
      fIntercept(theIntercept) {
    switch (theTypeByInt) {
        case -2:
            fType = txirlbLeft;
            break;
        case -1:
            fType = txirlbDown;
            break;
        case 1:
            fType = txirlbUp;
            break;
        case 2:
            fType = txirlbRight;
            break;
        default:
            fType = txirlbNone;
            break;
    }
}

bool TTxImpedanceRelayLinearBlinder::InsideBlinderRegion(double Value_A, double Value_B) const {
    switch (fType) {
        case txirlbRight:
        case txirlbLeft: {
            const double u = (Value_A - fIntercept) * fSinAngle + Value_B * fCosAngle;
            return fType == txirlbRight ? u < 0.0 : u > 0.0;
        }
        case txirlbUp:
        case txirlbDown: {
            const double v = Value_A * fSinAngle + (Value_B - fIntercept) * fCosAngle;
            return fType == txirlbUp ? v > 0.0 : v < 0.0;
        }
        case txirlbNone:
            break;
    }
    return false;
}

std::shared_ptr<const TBranchImpedanceCircleCheck> MakeBranchGLMImpRelayZone(double R, double X,
                                                                             double Percent) {
    const double cR = R / 2.0 * Percent / 100.0;
    const double cX = X / 2.0 * Percent / 100.0;
    return std::make_shared<const TBranchImpedanceCircleCheck>(cR, cX, cR * cR + cX * cX);
}

}  // namespace kx
