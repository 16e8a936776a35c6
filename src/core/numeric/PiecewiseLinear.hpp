#pragma once
// The system's table function: an ordered list of breakpoints (x, y) read by
// linear interpolation. Governor, exciter, machine and relay models keep their
// nonlinear characteristics in it and evaluate it in every integration step,
// so the evaluation operations work on the vectors' stores directly, search
// linearly (from the start or from a caller's hint) and allocate nothing.
//
// Invariant kept by the insertion operations: both vectors have the same
// count and x never decreases. Two breakpoints may share an x (a vertical
// step). Callers that fill the vectors directly keep the invariant
// themselves; evaluation of a table that breaks it stays finite (it never
// divides by a zero-length segment) and never reads past either vector.
// Indices are 1-based; an empty function is the identity.
#include <cstdint>

#include "core/base/RootObject.hpp"
#include "core/numeric/Vectors.hpp"

namespace kx {

class TVmPieceWiseLinearFunctionObject : public TObject {
  public:
    // Empty function, extrapolation off.
    TVmPieceWiseLinearFunctionObject();
    // Starts with the one point (firstX, firstY).
    TVmPieceWiseLinearFunctionObject(double firstX, double firstY, bool tExtrapolatePastEnd);
    static TVmPieceWiseLinearFunctionObject CreateEmpty() { return {}; }

    TVmPieceWiseLinearFunctionObject(const TVmPieceWiseLinearFunctionObject&) = delete;
    TVmPieceWiseLinearFunctionObject& operator=(const TVmPieceWiseLinearFunctionObject&) = delete;
    TVmPieceWiseLinearFunctionObject(TVmPieceWiseLinearFunctionObject&&) noexcept = default;
    TVmPieceWiseLinearFunctionObject& operator=(TVmPieceWiseLinearFunctionObject&&) noexcept =
        default;

    // The breakpoint vectors (AutoSize on); callers may fill them directly.
    TVmDVector& XVector() { return fX; }
    TVmDVector& YVector() { return fY; }
    const TVmDVector& XVector() const { return fX; }
    const TVmDVector& YVector() const { return fY; }

    // When set, XtoY, XtoYSafe, XtoYWithSlope and YtoX continue the last
    // segment beyond the last breakpoint.
    bool ExtrapolatePastEnd() const { return fExtrapolatePastEnd; }
    void SetExtrapolatePastEnd(bool v) { fExtrapolatePastEnd = v; }

    // ---- filling ----
    void Clear();
    void SetCount(int32_t aNewCount);
    // The caller guarantees 1 <= aIndex <= Count.
    void SetValueQuick(int32_t aIndex, double newXValue, double newYValue);
    // Appends when empty or newX is beyond the last x; at the last x only with
    // allowDuplicates and a different y (a vertical step). Otherwise nothing.
    void AddPointAtEnd(double newX, double newY, bool allowDuplicates);
    // Inserts keeping x ascending (points of equal x by ascending y); without
    // allowDuplicates an exact copy of an existing point is not inserted.
    void AddPointInOrder(double newX, double newY, bool allowDuplicates);
    void ScaleAll(double aScaleFactor);
    void ScaleX(double local_Scale);
    void ScaleY(double local_Scale);
    // For normalised gate curves: adds a point at x = 0 on the first segment
    // continued back (or y = 0), and with Check11 the point (1, 1) when the
    // last x lies between 0 and 1.
    void ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(bool Check11);

    // ---- reading ----
    int32_t Count() const { return fX.Count(); }
    // 0 outside 1..Count.
    double X(int32_t index) const;
    double Y(int32_t index) const;
    // No range test.
    void getXYQuick(int32_t aIndex, double& local_X, double& local_Y) const;
    double FirstX() const { return fX.FirstValue(); }
    double FirstY() const { return fY.FirstValue(); }
    double LastX() const { return fX.LastValue(); }
    double LastY() const { return fY.LastValue(); }
    double getMinY() const;
    double getMaxY() const;
    void GetMinMaxValues(double& local_XMin, double& local_Xmax, double& local_Ymin,
                         double& local_Ymax) const;
    // Largest y (largest |y| with local_UseAbs, returned as the magnitude) and
    // its x; the first occurrence wins; 0 and x = 0 when empty.
    double getMaxYwithX(bool local_UseAbs, double& theX) const;
    // No breakpoint, or the single breakpoint (0, 0).
    bool AllZeros() const;
    // Every breakpoint has x = y (true when empty).
    bool UnityGain() const;
    bool X_BeforeFirstX(double anX) const;

    // ---- evaluation (no allocation) ----
    double XtoY(double anX) const;
    // XtoY that does not interpolate over a segment whose product of width and
    // distance from its right end is 1e-7 or less; it takes the right end's y.
    double XtoYSafe(double anX) const;
    // Searches forward from the caller's hint aIndex (no extrapolation);
    // aNewIndex receives the hint for the next call.
    double XtoYStartAt(double anX, int32_t aIndex, int32_t& aNewIndex) const;
    // Value and the slope used; searches forward from astartIndex (0 from the
    // beginning); local_Index receives the segment's left breakpoint.
    double XtoYWithSlope(int32_t astartIndex, double anX, int32_t& local_Index,
                         double& local_Slope) const;
    // Inverse of a monotonic function (a falling one is not extrapolated).
    double YtoX(double aY) const;
    double deltaYtoDeltaX_AtY(double local_CurrentY, double local_DeltaY) const;
    double deltaYtoDeltaX_AtX(double local_CurrentX, double local_DeltaY) const;
    // Fractional breakpoint position of an x: 1 below the first, Count beyond
    // the last; 0 for an empty function.
    double XIndex(double aXValue) const;
    // Appends the function's samples over [aStartX, aEndX] to two caller
    // vectors, continuing a series that earlier functions began.
    void FillVectorsForRange(double aStartX, double aEndX, TVmDVector& aXVector,
                             TVmDVector& aYVector) const;

  private:
    // Breakpoints usable for evaluation: both vectors hold them.
    int32_t evalCount() const { return fX.Count() < fY.Count() ? fX.Count() : fY.Count(); }
    double xtoY(double anX, double guard) const;

    TVmDVector fX;
    TVmDVector fY;
    bool fExtrapolatePastEnd = false;
};

}  // namespace kx
