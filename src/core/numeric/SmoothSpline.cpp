#include "core/numeric/SmoothSpline.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric/Numeric.hpp"

namespace kx {

namespace {

// A corner whose scaled direction turns by more than this (12 degrees) gets
// a circular arc, a gentler one a cubic.
constexpr double kCircleTurnAngle = 0.20943951023931953;
// Drawing step along a circular arc (2 degrees).
constexpr double kArcDrawStep = 0.03490658503988659;

}  // namespace

double TSplineSegment::SegmentValue(double) const {
    return 0.0;
}
double TSplineSegment::SegmentDerivative(double) const {
    return 0.0;
}

// ---- line ----

TSplineSegmentLine::TSplineSegmentLine(double x1, double y1, double x2, double y2)
    : TSplineSegment(x1, y1) {
    const double dx = x2 - x1;
    Slope = dx != 0.0 ? (y2 - y1) / dx : 0.0;
}

double TSplineSegmentLine::SegmentValue(double x) const {
    return YStart + Slope * (x - XStart);
}
double TSplineSegmentLine::SegmentDerivative(double) const {
    return Slope;
}

// ---- cubic ----

std::unique_ptr<TSplineSegmentCubic> TSplineSegmentCubic::CreateCurve(double theVscale,
                                                                      double theQscale, double x1,
                                                                      double y1, double x0,
                                                                      double y0, double x2,
                                                                      double y2) {
    auto c = std::make_unique<TSplineSegmentCubic>();
    c->Vscale = theVscale;
    c->Qscale = theQscale;
    c->XStart = x1;
    c->YStart = y1;
    x1 /= theVscale;
    x0 /= theVscale;
    x2 /= theVscale;
    y1 /= theQscale;
    y0 /= theQscale;
    y2 /= theQscale;
    c->Xshift = x1;
    x1 -= c->Xshift;
    x0 -= c->Xshift;
    x2 -= c->Xshift;

    const double s1 = (y0 - y1) / (x0 - x1);
    const double s2 = (y0 - y2) / (x0 - x2);
    const double S = s1 + s2;
    const double dS = s1 - s2;
    const double L = x1 - x2;
    const double H = y1 - y2;
    const double mid = (x1 + x2) / 2.0;

    // Hermite cubic about the midpoint of the chord...
    const double a0 = (y1 + y2) / 2.0 - L * dS / 8.0;
    const double b0 = 1.5 * H / L - S / 4.0;
    const double c0 = 0.5 * dS / L;
    const double d0 = S / (L * L) - 2.0 * H / (L * L * L);
    // ...expanded to powers of the shifted coordinate.
    c->A = a0 - b0 * mid + c0 * mid * mid - d0 * mid * mid * mid;
    c->B = b0 - 2.0 * c0 * mid + 3.0 * d0 * mid * mid;
    c->C = c0 - 3.0 * d0 * mid;
    c->D = d0;
    return c;
}

double TSplineSegmentCubic::SegmentValue(double x) const {
    const double t = x / Vscale - Xshift;
    return Qscale * (A + t * (B + t * (C + t * D)));
}

double TSplineSegmentCubic::SegmentDerivative(double x) const {
    const double t = x / Vscale - Xshift;
    return (B + t * (2.0 * C + t * 3.0 * D)) * Qscale / Vscale;
}

void TSplineSegmentCubic::BuildXYValuesForGUI(std::vector<double>& XValues,
                                              std::vector<double>& YValues, double Prev_X,
                                              double /*Prev_Y*/, double Next_X,
                                              double /*Next_Y*/) const {
    for (int i = 1; i <= 50; ++i) {
        const double x = Prev_X + (i / 50.0) * (Next_X - Prev_X);
        XValues.push_back(x);
        YValues.push_back(SegmentValue(x));
    }
}

// ---- circle ----

std::unique_ptr<TSplineSegmentCircle> TSplineSegmentCircle::CreateCurve(double theVscale,
                                                                        double theQscale, double x1,
                                                                        double y1, double x0,
                                                                        double y0, double x2,
                                                                        double y2) {
    auto c = std::make_unique<TSplineSegmentCircle>();
    c->Vscale = theVscale;
    c->Qscale = theQscale;
    c->XStart = x1;
    c->YStart = y1;
    x1 /= theVscale;
    x0 /= theVscale;
    x2 /= theVscale;
    y1 /= theQscale;
    y0 /= theQscale;
    y2 /= theQscale;

    // The centre is where the normals at points 1 and 2 meet; flat and
    // vertical pieces have their own forms to avoid infinite slopes.
    if (y0 == y1) {
        c->xc = x1;
        c->yc = y2 - (x0 - x2) / (y0 - y2) * (x1 - x2);
        c->R2 = (y1 - c->yc) * (y1 - c->yc);
    } else if (y0 == y2) {
        c->xc = x2;
        c->yc = y1 - (x0 - x1) / (y0 - y1) * (x2 - x1);
        c->R2 = (y2 - c->yc) * (y2 - c->yc);
    } else if (x0 == x1) {
        c->yc = y1;
        c->xc = x2 - (y0 - y2) / (x0 - x2) * (y1 - y2);
        c->R2 = (x1 - c->xc) * (x1 - c->xc);
    } else if (x0 == x2) {
        c->yc = y2;
        c->xc = x1 - (y0 - y1) / (x0 - x1) * (y2 - y1);
        c->R2 = (x2 - c->xc) * (x2 - c->xc);
    } else {
        const double h = (y0 - y1) / (x0 - x1);
        const double g = (y0 - y2) / (x0 - x2);
        c->xc = (h * (g * y2 + x2) - g * (h * y1 + x1)) / (h - g);
        c->yc = (h * y1 + x1 - (g * y2 + x2)) / (h - g);
        c->R2 = (x1 - c->xc) * (x1 - c->xc) + (y1 - c->yc) * (y1 - c->yc);
    }
    // The arc lies on the lower half of its circle when the polyline turns
    // left at the corner (the slope rises), on the upper half when it turns
    // right. Taking the side from the turn keeps the curve on its end points
    // for rising as well as falling characteristics.
    const double turn = (x0 - x1) * (y2 - y0) - (y0 - y1) * (x2 - x0);
    c->Sign = turn > 0.0 ? -1.0 : 1.0;
    return c;
}

double TSplineSegmentCircle::SegmentValue(double x) const {
    const double u = x / Vscale - xc;
    const double r = R2 - u * u;
    if (r > 0.0) return Qscale * (yc + Sign * std::sqrt(r));
    return Qscale * yc;
}

double TSplineSegmentCircle::SegmentDerivative(double x) const {
    const double u = x / Vscale - xc;
    const double r = R2 - u * u;
    if (r > 0.0) return Qscale / Vscale * (-Sign * u / std::sqrt(r));
    return -1000000.0 * Qscale / Vscale;
}

void TSplineSegmentCircle::BuildXYValuesForGUI(std::vector<double>& XValues,
                                               std::vector<double>& YValues, double Prev_X,
                                               double Prev_Y, double Next_X, double Next_Y) const {
    const double a1 = std::atan2(Prev_Y / Qscale - yc, Prev_X / Vscale - xc);
    double a2 = std::atan2(Next_Y / Qscale - yc, Next_X / Vscale - xc);
    const double radius = std::sqrt(R2);
    // Clockwise along the upper half, counterclockwise along the lower; the end
    // angle is unwrapped so that the walk reaches it.
    const double step = Sign > 0.0 ? -kArcDrawStep : kArcDrawStep;
    if (Sign > 0.0 && a2 > a1) a2 -= kTwoPi;
    if (Sign < 0.0 && a2 < a1) a2 += kTwoPi;
    const int maxSteps = static_cast<int>(kTwoPi / kArcDrawStep) + 1;
    for (int i = 1; i <= maxSteps; ++i) {
        const double a = a1 + i * step;
        if (Sign > 0.0 ? a <= a2 : a >= a2) break;
        XValues.push_back((xc + radius * std::cos(a)) * Vscale);
        YValues.push_back((yc + radius * std::sin(a)) * Qscale);
    }
    XValues.push_back(Next_X);
    YValues.push_back(Next_Y);
}

// ---- function ----

void TSplineFunction::ReBuild(double MinQscale, double MinVscale,
                              const std::vector<double>& XValues,
                              const std::vector<double>& YValues) {
    Segments.clear();
    const std::size_t n = XValues.size();
    if (n == 0 || YValues.size() != n) {
        throw ESplineError("Spline points: need at least one point and as many y as x values");
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (!(XValues[i] > XValues[i - 1])) {
            throw ESplineError("Spline points: x values must increase");
        }
    }
    const std::vector<double>& x = XValues;
    const std::vector<double>& y = YValues;
    double a = x[0];
    double b = y[0];
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double dx1 = x[k] - x[k - 1];
        const double dy1 = y[k] - y[k - 1];
        const double dx2 = x[k + 1] - x[k];
        const double dy2 = y[k + 1] - y[k];

        double V = 0.1 * std::min(std::fabs(dx1), std::fabs(dx2));
        if (V < MinVscale) V = MinVscale;
        double Q = 0.1 * (std::fabs(dy1) + std::fabs(dy2));
        if (Q < MinQscale) Q = MinQscale;
        // Only two flat pieces with no minimum Q scale leave Q at 0; any
        // positive scale serves them.
        if (!(Q > 0.0)) Q = 1.0;

        double p1 = dx1 / V, q1 = dy1 / Q, p2 = dx2 / V, q2 = dy2 / Q;
        double L1 = std::hypot(p1, q1);
        double L2 = std::hypot(p2, q2);
        const double m = std::min(L1, L2);
        if (m < 2.0) {
            // The shorter scaled piece becomes exactly 2 units long.
            V *= m / 2.0;
            Q *= m / 2.0;
            const double f = 2.0 / m;
            p1 *= f;
            q1 *= f;
            p2 *= f;
            q2 *= f;
            L1 *= f;
            L2 *= f;
        }
        // One scaled unit on each side of the corner.
        const double l = x[k] - dx1 / L1;
        const double mm = y[k] - dy1 / L1;
        const double a2 = x[k] + dx2 / L2;
        const double b2 = y[k] + dy2 / L2;

        Segments.push_back(std::make_unique<TSplineSegmentLine>(a, b, l, mm));
        if (std::fabs(std::atan2(q2, p2) - std::atan2(q1, p1)) > kCircleTurnAngle) {
            Segments.push_back(TSplineSegmentCircle::CreateCurve(V, Q, l, mm, x[k], y[k], a2, b2));
        } else {
            Segments.push_back(TSplineSegmentCubic::CreateCurve(V, Q, l, mm, x[k], y[k], a2, b2));
        }
        a = a2;
        b = b2;
    }
    Segments.push_back(std::make_unique<TSplineSegmentLine>(a, b, x[n - 1], y[n - 1]));
}

const TSplineSegment& TSplineFunction::findSegment(double x) const {
    if (Segments.empty()) throw ESplineError("Spline function has no segments");
    // Last segment whose start is at or before x; the first one before them all.
    auto it = std::upper_bound(
        Segments.begin(), Segments.end(), x,
        [](double v, const std::unique_ptr<TSplineSegment>& s) { return v < s->XStart; });
    if (it == Segments.begin()) return *Segments.front();
    return **(it - 1);
}

double TSplineFunction::Output(double X) const {
    return findSegment(X).SegmentValue(X);
}

double TSplineFunction::Derivative(double X) const {
    return findSegment(X).SegmentDerivative(X);
}

void TSplineFunction::MiddleAdjacentSegments(double X, double& DownX, double& UpX) const {
    UpX = 1e10;
    DownX = -1e10;
    const std::size_t n = Segments.size();
    if (n < 2) return;
    auto start = [this](std::size_t i) { return Segments[i]->XStart; };
    if (X < start(0)) {
        UpX = (start(0) + start(1)) / 2.0;
        return;
    }
    std::size_t i = 1;
    while (i < n && start(i) < X)
        ++i;
    if (i == n) {
        DownX = (start(n - 2) + start(n - 1)) / 2.0;
        return;
    }
    if (i >= 2) DownX = (start(i - 2) + start(i - 1)) / 2.0;
    if (i + 1 < n) UpX = (start(i) + start(i + 1)) / 2.0;
}

void TSplineFunction::BuildXYValuesForGUI(std::vector<double>& XValues,
                                          std::vector<double>& YValues, double Last_X) const {
    XValues.clear();
    YValues.clear();
    if (Segments.empty()) return;
    XValues.push_back(Segments.front()->XStart);
    YValues.push_back(Segments.front()->SegmentValue(Segments.front()->XStart));
    for (std::size_t i = 0; i < Segments.size(); ++i) {
        double endX, endY;
        if (i + 1 < Segments.size()) {
            endX = Segments[i + 1]->XStart;
            endY = Segments[i + 1]->SegmentValue(endX);
        } else {
            endX = Last_X;
            endY = Segments[i]->SegmentValue(endX);
        }
        if (auto* curve = dynamic_cast<const TSplineSegmentCurve*>(Segments[i].get())) {
            curve->BuildXYValuesForGUI(XValues, YValues, XValues.back(), YValues.back(), endX,
                                       endY);
        } else {
            XValues.push_back(endX);
            YValues.push_back(endY);
        }
    }
}

}  // namespace kx
