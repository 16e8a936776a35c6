#pragma once
// A polyline turned into a function with a continuous first derivative: the
// straight pieces stay and each corner becomes a short cubic or circular arc
// tangent to both pieces. The voltage-droop reactive-power equations use it
// for their Q-V characteristics (x is the voltage, y the reactive power, hence
// the V and Q scales); it also fills point lists for drawing the curve.
#include <memory>
#include <vector>

#include "platform/Exception.hpp"

namespace kx {

// A spline function was built from unusable points or evaluated while empty.
class ESplineError : public Exception {
  public:
    using Exception::Exception;
};

class TSplineSegment {
  public:
    TSplineSegment() = default;
    TSplineSegment(double xStart, double yStart) : XStart(xStart), YStart(yStart) {}
    virtual ~TSplineSegment() = default;
    TSplineSegment(const TSplineSegment&) = delete;
    TSplineSegment& operator=(const TSplineSegment&) = delete;

    virtual double SegmentValue(double x) const;
    virtual double SegmentDerivative(double x) const;

    // First point of the segment, unscaled.
    double XStart = 0.0;
    double YStart = 0.0;
};

class TSplineSegmentLine : public TSplineSegment {
  public:
    // Line from (x1, y1) towards (x2, y2); a zero-length piece is flat.
    TSplineSegmentLine(double x1, double y1, double x2, double y2);
    double SegmentValue(double x) const override;
    double SegmentDerivative(double x) const override;

    double Slope = 0.0;
};

// A corner curve from point 1 to point 2, tangent there to the pieces through
// the corner point 0. Works in scaled coordinates X = x / Vscale,
// Y = y / Qscale.
class TSplineSegmentCurve : public TSplineSegment {
  public:
    // Appends the curve's drawing points after (Prev_X, Prev_Y) up to and
    // including (Next_X, Next_Y).
    virtual void BuildXYValuesForGUI(std::vector<double>& XValues, std::vector<double>& YValues,
                                     double Prev_X, double Prev_Y, double Next_X,
                                     double Next_Y) const = 0;
};

class TSplineSegmentCubic : public TSplineSegmentCurve {
  public:
    // The cubic Hermite curve from (x1, y1) to (x2, y2) with the end slopes of
    // the pieces through the corner (x0, y0).
    static std::unique_ptr<TSplineSegmentCubic> CreateCurve(double theVscale, double theQscale,
                                                            double x1, double y1, double x0,
                                                            double y0, double x2, double y2);
    double SegmentValue(double x) const override;
    double SegmentDerivative(double x) const override;
    void BuildXYValuesForGUI(std::vector<double>& XValues, std::vector<double>& YValues,
                             double Prev_X, double Prev_Y, double Next_X,
                             double Next_Y) const override;

    double Vscale = 1.0;
    double Qscale = 1.0;
    double Xshift = 0.0;
    double A = 0.0;
    double B = 0.0;
    double C = 0.0;
    double D = 0.0;
};

class TSplineSegmentCircle : public TSplineSegmentCurve {
  public:
    // The circle through (x1, y1) and (x2, y2) tangent there to the pieces
    // through the corner (x0, y0).
    static std::unique_ptr<TSplineSegmentCircle> CreateCurve(double theVscale, double theQscale,
                                                             double x1, double y1, double x0,
                                                             double y0, double x2, double y2);
    double SegmentValue(double x) const override;
    double SegmentDerivative(double x) const override;
    void BuildXYValuesForGUI(std::vector<double>& XValues, std::vector<double>& YValues,
                             double Prev_X, double Prev_Y, double Next_X,
                             double Next_Y) const override;

    double Vscale = 1.0;
    double Qscale = 1.0;
    // 1: upper half of the circle (the curve bends down), -1: lower half.
    double Sign = 1.0;
    double xc = 0.0;
    double yc = 0.0;
    double R2 = 0.0;
};

// Orders segments by XStart.
struct TSplineSegmentComparer {
    static int Compare(const TSplineSegment& Left, const TSplineSegment& Right) {
        if (Left.XStart > Right.XStart) return 1;
        if (Left.XStart < Right.XStart) return -1;
        return 0;
    }
};

class TSplineFunction {
  public:
    TSplineFunction() = default;
    TSplineFunction(const TSplineFunction&) = delete;
    TSplineFunction& operator=(const TSplineFunction&) = delete;

    // Rebuilds the segments from the polyline. Raises ESplineError (leaving
    // the function empty) for no points, lists of different counts or x
    // values that do not increase.
    void ReBuild(double MinQscale, double MinVscale, const std::vector<double>& XValues,
                 const std::vector<double>& YValues);

    // Value and slope of the segment that covers X; raise ESplineError when
    // the function is empty. Allocate nothing.
    double Output(double X) const;
    double Derivative(double X) const;

    // Middles of the neighbouring segments, to keep a Newton step within one
    // segment on each side; -1e10 and 1e10 where there is none.
    void MiddleAdjacentSegments(double X, double& DownX, double& UpX) const;

    // Clears both lists and fills them with points along the whole function up
    // to Last_X.
    void BuildXYValuesForGUI(std::vector<double>& XValues, std::vector<double>& YValues,
                             double Last_X) const;

    int SegmentCount() const { return static_cast<int>(Segments.size()); }
    const TSplineSegment& Segment(int index) const { return *Segments[index]; }

  private:
    const TSplineSegment& findSegment(double x) const;

    // Ordered by XStart (TSplineSegmentComparer).
    std::vector<std::unique_ptr<TSplineSegment>> Segments;
};

}  // namespace kx
