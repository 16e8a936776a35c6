#pragma once
// Operating zones of the line relay models in the impedance plane, with the
// zone pickup timer and its snapshot record, the linear blinder, and the
// one-circle impedance check of the generic limit monitors.
//
// Value_A and Value_B are the resistance and reactance of the apparent
// impedance in the relay's own unit (per unit or ohms); the minimum-value zone
// uses Value_A alone. Angles at every interface are in degrees.
#include <cstdint>
#include <memory>

#include "core/io/Stream.hpp"
#include "core/text/TimeStamp.hpp"

namespace kx {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;

// Snapshot records of relay zones exist from this engine stream version on.
inline constexpr int32_t kRelayZoneSnapshotMinVersion = 327;

enum TTxImpedanceRelayCirclesShape : uint8_t { txirsCircle, txirsLens, txirsTomato };

enum TTxImpedanceRelayLinearBlinderType : uint8_t {
    txirlbRight,
    txirlbLeft,
    txirlbUp,
    txirlbDown,
    txirlbNone
};

// Angle of the impedance point (R, X) in degrees, in [0, 360); R = 0 counts as
// 90 degrees (also at the origin).
double ImpedanceAngleDegrees(double R, double X);
// sqrt(R^2 + X^2).
double ImpedanceMagnitude(double R, double X);

// Shape, common radius and the two centres of an offset circle, lens or tomato
// characteristic with the given angle, forward and reverse reach and width.
struct TRelayCirclesGeometry {
    TTxImpedanceRelayCirclesShape Shape = txirsCircle;
    double Radius = 0.0;
    double CenterR1 = 0.0;
    double CenterX1 = 0.0;
    double CenterR2 = 0.0;
    double CenterX2 = 0.0;
};
TRelayCirclesGeometry RelayCirclesGeometry(double theAngle, double theRForward, double theRReverse,
                                           double theWidth);

// Base of every zone: the pickup timer and the state the relay model keeps.
class TTxRelayZone {
  public:
    // thePickupTime in seconds; kept as whole microseconds, floored.
    explicit TTxRelayZone(float thePickupTime);
    virtual ~TTxRelayZone() = default;
    TTxRelayZone(const TTxRelayZone&) = delete;
    TTxRelayZone& operator=(const TTxRelayZone&) = delete;

    // True when the impedance lies inside the zone's characteristic.
    virtual bool InsideZone(double Value_A, double Value_B) const;

    // Zone and breaker signal 0, both time stamps zero.
    void InitializeValues();
    // The pickup timer: 0 outside (or forced outside by blinders), 1 inside
    // while timing, 2 once the pickup time has passed inside. usedTimeStep is
    // not used. Returns the new zone signal.
    uint8_t UpdateZone(double Value_A, double Value_B, const TVmTimeStamp& fSimTime,
                       int32_t usedTimeStep, bool ForceOutsideZoneDueToBlinders);
    // InsideZone alone, without touching the timer.
    bool UpdateZoneForReclose(double Value_A, double Value_B) const;

    // Timer state as a snapshot record (nothing below version 327). A nil zone
    // writes the single byte 0.
    static void StoreSnapshotFields(const TTxRelayZone* theRelayZone, TStream& theStream,
                                    int32_t theTXVersion);
    // Reads the record written above; the values are assigned only when
    // theRelayZone is not nil, the bytes are consumed either way. Raises
    // EReadError on a short stream.
    static void SetToSnapshotFields(TTxRelayZone* theRelayZone, TStream& theStream,
                                    int32_t theTXVersion, const TVmTimeStamp& local_SimTime);

    int32_t PickupTime_MicroSeconds() const { return fPickupTime_MicroSeconds; }
    uint8_t ZoneSignal() const { return fZoneSignal; }
    void SetZoneSignal(uint8_t v) { fZoneSignal = v; }
    const TVmTimeStamp& InsideZoneTime() const { return fInsideZoneTime; }
    void SetInsideZoneTime(const TVmTimeStamp& v) { fInsideZoneTime = v; }
    uint8_t BreakerSignal() const { return fBreakerSignal; }
    void SetBreakerSignal(uint8_t v) { fBreakerSignal = v; }
    bool isInsideZone() const { return fInsideZone; }
    void SetInsideZone(bool v) { fInsideZone = v; }
    bool WillTrip() const { return fWillTrip; }
    void SetWillTrip(bool v) { fWillTrip = v; }
    const TVmTimeStamp& TripInitiateTime() const { return fTripInitiateTime; }
    void SetTripInitiateTime(const TVmTimeStamp& v) { fTripInitiateTime = v; }

  protected:
    int32_t fPickupTime_MicroSeconds = 0;
    uint8_t fZoneSignal = 0;
    TVmTimeStamp fInsideZoneTime{};
    uint8_t fBreakerSignal = 0;
    bool fInsideZone = false;
    bool fWillTrip = false;
    TVmTimeStamp fTripInitiateTime{};
};

// Offset circle, lens (intersection of two circles) or tomato (union).
class TTxImpedanceRelayCirclesZone : public TTxRelayZone {
  public:
    TTxImpedanceRelayCirclesZone(double thePickupTime, double theAngle, double theRForward,
                                 double theRReverse, double theWidth);
    // From distance-relay settings: ZoneDir 1 (reverse) turns the angle by 180
    // degrees; theShape 3 gives a circle of radius theWt/2 about the origin.
    static std::unique_ptr<TTxImpedanceRelayCirclesZone> CreateDR(
        double thePickupTime, double theAngle, double theWt, double theRReverse,
        double theInternalAngle, int32_t ZoneDir, int32_t theShape);

    bool InsideZone(double Value_A, double Value_B) const override;

    TTxImpedanceRelayCirclesShape Shape() const { return fShape; }
    double SqrRadiusZ() const { return fSqrRadiusZ; }
    double CenterR1() const { return fCenterR1; }
    double CenterX1() const { return fCenterX1; }
    double CenterR2() const { return fCenterR2; }
    double CenterX2() const { return fCenterX2; }
    int32_t ZoneDir() const { return fZoneDir; }

  protected:
    TTxImpedanceRelayCirclesShape fShape = txirsCircle;
    double fSqrRadiusZ = 0.0;
    double fCenterR1 = 0.0;
    double fCenterX1 = 0.0;
    double fCenterR2 = 0.0;
    double fCenterX2 = 0.0;
    int32_t fZoneDir = 0;
};

// Circles zone cut by a reactance line: also Value_B < the constraint.
class TTxImpedanceRelayCirclesZoneWithReactanceConstraint : public TTxImpedanceRelayCirclesZone {
  public:
    TTxImpedanceRelayCirclesZoneWithReactanceConstraint(double thePickupTime, double theAngle,
                                                        double theRForward, double theRReverse,
                                                        double theWidth,
                                                        double theReactanceConstraint);
    bool InsideZone(double Value_A, double Value_B) const override;
    double ReactanceConstraint() const { return fReactanceConstraint; }

  private:
    double fReactanceConstraint;
};

// Pure reactance line: below it for ZoneDir 1, at or above it otherwise.
class TTxZoneWithReactanceConstraint : public TTxRelayZone {
  public:
    TTxZoneWithReactanceConstraint(double thePickupTime, double theReactanceConstraint,
                                   int32_t ZoneDir);
    bool InsideZone(double Value_A, double Value_B) const override;
    double ReactanceConstraint() const { return fReactanceConstraint; }
    int32_t ZoneDir() const { return fZoneDir; }

  private:
    double fReactanceConstraint;
    int32_t fZoneDir;
};

// Rectangle along the zone angle: open intervals along and across the axis.
class TTxImpedanceRelayRectangleZone : public TTxRelayZone {
  public:
    TTxImpedanceRelayRectangleZone(double thePickupTime, double theAngle, double theRForward,
                                   double theRReverse, double theWidth, double theWidthRight);
    // From distance-relay settings: a band of half-width |theRB sin angle| on
    // each side of the axis; theInternalAngle is not used.
    static std::unique_ptr<TTxImpedanceRelayRectangleZone> CreateDR(double thePickupTime,
                                                                    double theAngle, double theWt,
                                                                    double theRReverse,
                                                                    double theInternalAngle,
                                                                    double theRB, int32_t ZoneDir);

    bool InsideZone(double Value_A, double Value_B) const override;

    double SinAngle() const { return fSinAngle; }
    double CosAngle() const { return fCosAngle; }
    double RForward() const { return fRForward; }
    double RReverse() const { return fRReverse; }
    double XForward() const { return fXForward; }
    double XReverse() const { return fXReverse; }
    int32_t ZoneDir() const { return fZoneDir; }

  private:
    double fSinAngle = 0.0;
    double fCosAngle = 1.0;
    double fRForward = 0.0;
    double fRReverse = 0.0;
    double fXForward = 0.0;
    double fXReverse = 0.0;
    int32_t fZoneDir = 0;
};

// Load encroachment: outside only in the forward and reverse load regions
// (the sectors beyond their radii).
class TTxLOADENRelayCirclesZone : public TTxRelayZone {
  public:
    TTxLOADENRelayCirclesZone(double thePickupTime, double theRForward, double theRReverse,
                              double thePosAngelF, double theNegAngelF, double thePosAngelR,
                              double theNegAngelR);
    bool InsideZone(double Value_A, double Value_B) const override;

    double RadiusFZ() const { return fRadiusFZ; }
    double RadiusNZ() const { return fRadiusNZ; }
    double PFAngle() const { return fPFAngle; }
    double NFAngle() const { return fNFAngle; }
    double PRAngle() const { return fPRAngle; }
    double NRAngle() const { return fNRAngle; }

  private:
    double fRadiusFZ;
    double fRadiusNZ;
    double fPFAngle;
    double fNFAngle;
    double fPRAngle;
    double fNRAngle;
};

// Directional element: the half-plane within +-90 degrees of the
// characteristic angle.
class TTxDIRECLEMRelayCirclesZone : public TTxRelayZone {
  public:
    TTxDIRECLEMRelayCirclesZone(double thePickupTime, double thePosAngelF);
    bool InsideZone(double Value_A, double Value_B) const override;

    double RadiusFZ() const { return fRadiusFZ; }
    double PFAngle() const { return fPFAngle; }
    double NFAngle() const { return fNFAngle; }

  private:
    double fRadiusFZ = 0.0;
    double fPFAngle;
    double fNFAngle;
};

// Plain lower limit on a scalar: inside when Value_A < MinValue.
class TTxRelayMinValueZone : public TTxRelayZone {
  public:
    TTxRelayMinValueZone(double thePickupTime, double theMinValue);
    bool InsideZone(double Value_A, double Value_B) const override;
    double MinValue() const { return fMinValue; }

  private:
    double fMinValue;
};

// A region of the impedance plane that relay models combine with zones.
class TTxRelayBlinder {
  public:
    virtual ~TTxRelayBlinder() = default;
    virtual bool InsideBlinderRegion(double Value_A, double Value_B) const = 0;
};

// Half-plane bounded by a line through (intercept, 0) (right, left) or
// (0, intercept) (up, down) at the rotation angle from the R axis.
class TTxImpedanceRelayLinearBlinder : public TTxRelayBlinder {
  public:
    // theTypeByInt: -2 left, -1 down, 1 up, 2 right, any other none.
    TTxImpedanceRelayLinearBlinder(int32_t theTypeByInt, double theIntercept, double theRotation);
    bool InsideBlinderRegion(double Value_A, double Value_B) const override;

    TTxImpedanceRelayLinearBlinderType BlinderType() const { return fType; }
    double Intercept() const { return fIntercept; }

  private:
    double fSinAngle;
    double fCosAngle;
    TTxImpedanceRelayLinearBlinderType fType;
    double fIntercept;
};

// Circle through the origin whose diameter is a fraction of a branch
// impedance; holds strictly inside.
class TBranchImpedanceCircleCheck {
  public:
    TBranchImpedanceCircleCheck(double centerR, double centerX, double sqrRadius)
        : fCenterR(centerR), fCenterX(centerX), fSqrRadius(sqrRadius) {}
    bool operator()(double R, double X) const {
        const double dr = R - fCenterR;
        const double dx = X - fCenterX;
        return fSqrRadius > dr * dr + dx * dx;
    }

  private:
    double fCenterR;
    double fCenterX;
    double fSqrRadius;
};

// The check for the circle whose diameter is (R, X) * Percent / 100, shared by
// reference counting.
std::shared_ptr<const TBranchImpedanceCircleCheck> MakeBranchGLMImpRelayZone(double R, double X,
                                                                             double Percent);

}  // namespace kx
