#include "core/numeric/PiecewiseLinear.hpp"

#include <cmath>

namespace kx {

namespace {

// Interpolation guards of XtoYSafe and XtoYWithSlope: a segment is used only
// when |width * (x - right end)| exceeds this.
constexpr double kSafeGuard = 1e-7;
constexpr double kSlopeGuard = 1e-8;

}  // namespace

TVmPieceWiseLinearFunctionObject::TVmPieceWiseLinearFunctionObject() : fX(0, true), fY(0, true) {}

TVmPieceWiseLinearFunctionObject::TVmPieceWiseLinearFunctionObject(double firstX, double firstY,
                                                                   bool tExtrapolatePastEnd)
    : fX(0, true), fY(0, true), fExtrapolatePastEnd(tExtrapolatePastEnd) {
    AddPointAtEnd(firstX, firstY, false);
}

// ---- filling ----

void TVmPieceWiseLinearFunctionObject::Clear() {
    fX.Clear();
    fY.Clear();
}

void TVmPieceWiseLinearFunctionObject::SetCount(int32_t aNewCount) {
    fX.SetCount(aNewCount);
    fY.SetCount(aNewCount);
}

void TVmPieceWiseLinearFunctionObject::SetValueQuick(int32_t aIndex, double newXValue,
                                                     double newYValue) {
    // Quick, but an index outside both stores is still never written.
    if (aIndex < 1 || aIndex > fX.Count() || aIndex > fY.Count()) return;
    fX.Vector()[aIndex - 1] = newXValue;
    fY.Vector()[aIndex - 1] = newYValue;
}

void TVmPieceWiseLinearFunctionObject::AddPointAtEnd(double newX, double newY,
                                                     bool allowDuplicates) {
    const int32_t n = Count();
    if (n == 0 || newX > X(n) || (newX == X(n) && allowDuplicates && newY != Y(n))) {
        fX.Add(newX);
        fY.Add(newY);
    }
}

void TVmPieceWiseLinearFunctionObject::AddPointInOrder(double newX, double newY,
                                                       bool allowDuplicates) {
    const int32_t n = Count();
    if (n == 0 || newX > X(n) || (newX == X(n) && newY > Y(n))) {
        fX.Add(newX);
        fY.Add(newY);
        return;
    }
    int32_t p = 1;
    while (p <= n && (newX > X(p) || (newX == X(p) && newY >= Y(p))))
        ++p;
    if (!allowDuplicates && p > 1 && X(p - 1) == newX && Y(p - 1) == newY) return;
    fX.Insert(p, newX);
    fY.Insert(p, newY);
}

void TVmPieceWiseLinearFunctionObject::ScaleAll(double aScaleFactor) {
    ScaleX(aScaleFactor);
    const int32_t n = evalCount();
    double* y = fY.Vector();
    for (int32_t i = 0; i < n; ++i)
        y[i] *= aScaleFactor;
}

void TVmPieceWiseLinearFunctionObject::ScaleX(double local_Scale) {
    double* x = fX.Vector();
    for (int32_t i = 0; i < fX.Count(); ++i)
        x[i] *= local_Scale;
}

void TVmPieceWiseLinearFunctionObject::ScaleY(double local_Scale) {
    double* y = fY.Vector();
    for (int32_t i = 0; i < fY.Count(); ++i)
        y[i] *= local_Scale;
}

void TVmPieceWiseLinearFunctionObject::ForceFirstXValueToSlopeDownToZeroOrBelowAndEndAt11(
    bool Check11) {
    const int32_t n = Count();
    if (n >= 1 && X(1) > 0.0) {
        double newY = 0.0;
        if (n > 1 && X(2) > X(1) && Y(2) > Y(1)) {
            // The first segment continued back to x = 0, held in single
            // precision as the gate curves are.
            newY = static_cast<float>(Y(1) - X(1) * (Y(2) - Y(1)) / (X(2) - X(1)));
        }
        AddPointInOrder(0.0, newY, false);
    }
    const double last = LastX();
    if (Check11 && last > 0.0 && last < 1.0) AddPointInOrder(1.0, 1.0, false);
}

// ---- reading ----

double TVmPieceWiseLinearFunctionObject::X(int32_t index) const {
    return fX.Get(index);
}

double TVmPieceWiseLinearFunctionObject::Y(int32_t index) const {
    return index <= fX.Count() ? fY.Get(index) : 0.0;
}

void TVmPieceWiseLinearFunctionObject::getXYQuick(int32_t aIndex, double& local_X,
                                                  double& local_Y) const {
    local_X = fX.Vector()[aIndex - 1];
    local_Y = fY.Vector()[aIndex - 1];
}

double TVmPieceWiseLinearFunctionObject::getMinY() const {
    const int32_t n = fY.Count();
    if (n == 0) return 0.0;
    const double* y = fY.Vector();
    double m = y[0];
    for (int32_t i = 1; i < n; ++i) {
        if (y[i] < m) m = y[i];
    }
    return m;
}

double TVmPieceWiseLinearFunctionObject::getMaxY() const {
    const int32_t n = fY.Count();
    if (n == 0) return 0.0;
    const double* y = fY.Vector();
    double m = y[0];
    for (int32_t i = 1; i < n; ++i) {
        if (y[i] > m) m = y[i];
    }
    return m;
}

void TVmPieceWiseLinearFunctionObject::GetMinMaxValues(double& local_XMin, double& local_Xmax,
                                                       double& local_Ymin,
                                                       double& local_Ymax) const {
    fX.GetMinMaxValues(local_XMin, local_Xmax);
    fY.GetMinMaxValues(local_Ymin, local_Ymax);
}

double TVmPieceWiseLinearFunctionObject::getMaxYwithX(bool local_UseAbs, double& theX) const {
    const int32_t n = evalCount();
    theX = 0.0;
    if (n == 0) return 0.0;
    const double* x = fX.Vector();
    const double* y = fY.Vector();
    double best = local_UseAbs ? std::fabs(y[0]) : y[0];
    theX = x[0];
    for (int32_t i = 1; i < n; ++i) {
        const double v = local_UseAbs ? std::fabs(y[i]) : y[i];
        if (v > best) {
            best = v;
            theX = x[i];
        }
    }
    return best;
}

bool TVmPieceWiseLinearFunctionObject::AllZeros() const {
    const int32_t n = Count();
    if (n == 0) return true;
    return n == 1 && X(1) == 0.0 && Y(1) == 0.0;
}

bool TVmPieceWiseLinearFunctionObject::UnityGain() const {
    for (int32_t i = 1; i <= Count(); ++i) {
        if (X(i) != Y(i)) return false;
    }
    return true;
}

bool TVmPieceWiseLinearFunctionObject::X_BeforeFirstX(double anX) const {
    return Count() == 0 || anX < X(1);
}

// ---- evaluation ----

// XtoY; with a positive guard, XtoYSafe.
double TVmPieceWiseLinearFunctionObject::xtoY(double anX, double guard) const {
    const int32_t n = evalCount();
    if (n == 0) return anX;
    const double* x = fX.Vector();
    const double* y = fY.Vector();
    if (anX <= x[0]) return y[0];
    if (anX >= x[n - 1]) {
        if (!fExtrapolatePastEnd || n < 2) return y[n - 1];
        const double w = x[n - 1] - x[n - 2];
        if (w > 0.0 && (guard == 0.0 || std::fabs(w * (anX - x[n - 1])) > guard)) {
            return y[n - 1] + (y[n - 1] - y[n - 2]) / w * (anX - x[n - 1]);
        }
        return y[n - 1];
    }
    // Segment i - 1 .. i (1-based): x[i - 1] is store slot i - 2.
    int32_t i = 2;
    while (i < n && anX >= x[i - 1])
        ++i;
    const double w = x[i - 1] - x[i - 2];
    if (w > 0.0 && (guard == 0.0 || std::fabs(w * (anX - x[i - 1])) > guard)) {
        return y[i - 2] + (y[i - 1] - y[i - 2]) / w * (anX - x[i - 2]);
    }
    return y[i - 1];
}

double TVmPieceWiseLinearFunctionObject::XtoY(double anX) const {
    return xtoY(anX, 0.0);
}

double TVmPieceWiseLinearFunctionObject::XtoYSafe(double anX) const {
    return xtoY(anX, kSafeGuard);
}

double TVmPieceWiseLinearFunctionObject::XtoYStartAt(double anX, int32_t aIndex,
                                                     int32_t& aNewIndex) const {
    aNewIndex = aIndex;
    const int32_t n = evalCount();
    if (n == 0) return anX;
    const double* x = fX.Vector();
    const double* y = fY.Vector();
    if (aIndex >= n || anX >= x[n - 1]) return y[n - 1];
    if (aIndex < 1) aIndex = 1;
    if (anX <= x[aIndex - 1]) {
        aNewIndex = aIndex;
        return y[aIndex - 1];
    }
    int32_t i = aIndex + 1;
    while (i < n && anX >= x[i - 1])
        ++i;
    const double w = x[i - 1] - x[i - 2];
    if (w > 0.0) {
        aNewIndex = i - 1;
        return y[i - 2] + (y[i - 1] - y[i - 2]) / w * (anX - x[i - 2]);
    }
    aNewIndex = i;
    return y[i - 1];
}

double TVmPieceWiseLinearFunctionObject::XtoYWithSlope(int32_t astartIndex, double anX,
                                                       int32_t& local_Index,
                                                       double& local_Slope) const {
    local_Index = 0;
    local_Slope = 0.0;
    const int32_t n = evalCount();
    if (n == 0) return anX;
    const double* x = fX.Vector();
    const double* y = fY.Vector();
    if (anX <= x[0]) return y[0];
    if (anX >= x[n - 1]) {
        local_Index = n;
        if (fExtrapolatePastEnd && n > 1) {
            const double w = x[n - 1] - x[n - 2];
            if (std::fabs(w * (anX - x[n - 1])) > kSlopeGuard) {
                local_Slope = (y[n - 1] - y[n - 2]) / w;
                return y[n - 1] + local_Slope * (anX - x[n - 1]);
            }
        }
        return y[n - 1];
    }
    // Here n >= 2 and x[1] < anX < x[n]. The search starts after the caller's
    // index, held within 2..n so that it never leaves the table.
    int32_t i = astartIndex + 1;
    if (i < 2) i = 2;
    if (i > n) i = n;
    while (i < n && anX >= x[i - 1])
        ++i;
    const double w = x[i - 1] - x[i - 2];
    if (w > 0.0 && std::fabs(w * (anX - x[i - 1])) > kSlopeGuard) {
        local_Slope = (y[i - 1] - y[i - 2]) / w;
        local_Index = i - 1;
        return y[i - 2] + local_Slope * (anX - x[i - 2]);
    }
    local_Index = i;
    return y[i - 1];
}

double TVmPieceWiseLinearFunctionObject::YtoX(double aY) const {
    const int32_t n = evalCount();
    if (n == 0) return aY;
    const double* x = fX.Vector();
    const double* y = fY.Vector();
    if (y[n - 1] > y[0]) {
        if (aY <= y[0]) return x[0];
        if (aY >= y[n - 1]) {
            if (!fExtrapolatePastEnd || n < 2) return x[n - 1];
            const double h = y[n - 1] - y[n - 2];
            if (h > 0.0) return x[n - 1] + (x[n - 1] - x[n - 2]) / h * (aY - y[n - 1]);
            return x[n - 1];
        }
        int32_t i = 2;
        while (i < n && aY >= y[i - 1])
            ++i;
        const double h = y[i - 1] - y[i - 2];
        if (h > 0.0) return x[i - 2] + (x[i - 1] - x[i - 2]) / h * (aY - y[i - 2]);
        return x[i - 1];
    }
    if (y[0] > y[n - 1]) {
        if (aY >= y[0]) return x[0];
        if (aY <= y[n - 1]) return x[n - 1];
        int32_t i = 2;
        while (i < n && y[i - 1] >= aY)
            ++i;
        const double h = y[i - 1] - y[i - 2];
        if (h < 0.0) return x[i - 2] + (x[i - 1] - x[i - 2]) / h * (aY - y[i - 2]);
        return x[i - 1];
    }
    return x[0];
}

double TVmPieceWiseLinearFunctionObject::deltaYtoDeltaX_AtY(double local_CurrentY,
                                                            double local_DeltaY) const {
    return YtoX(local_CurrentY + local_DeltaY) - YtoX(local_CurrentY);
}

double TVmPieceWiseLinearFunctionObject::deltaYtoDeltaX_AtX(double local_CurrentX,
                                                            double local_DeltaY) const {
    return deltaYtoDeltaX_AtY(XtoY(local_CurrentX), local_DeltaY);
}

double TVmPieceWiseLinearFunctionObject::XIndex(double aXValue) const {
    const int32_t n = evalCount();
    if (n == 0) return 0.0;
    const double* x = fX.Vector();
    if (aXValue < x[0] || n == 1) return 1.0;
    if (aXValue >= x[n - 1]) return n;
    // Last i below n with x[i] <= aXValue: then x[i] <= aXValue < x[i + 1],
    // so the segment has a positive width.
    int32_t i = 1;
    while (i < n - 1 && x[i] <= aXValue)
        ++i;
    if (aXValue == x[i - 1]) return i;
    return i + (aXValue - x[i - 1]) / (x[i] - x[i - 1]);
}

void TVmPieceWiseLinearFunctionObject::FillVectorsForRange(double aStartX, double aEndX,
                                                           TVmDVector& aXVector,
                                                           TVmDVector& aYVector) const {
    const int32_t n = evalCount();
    if (n == 0) return;
    const double* x = fX.Vector();
    const double* y = fY.Vector();
    if (!(aStartX <= aEndX) || aStartX > x[n - 1] || aEndX < x[0]) return;

    double s;
    if (aXVector.Count() == 0 || aStartX >= aXVector.LastValue()) {
        aXVector.Add(aStartX);
        aYVector.Add(XtoYSafe(aStartX));
        s = XIndex(aStartX);
    } else {
        s = XIndex(aXVector.LastValue());
        if (std::isnan(s)) return;  // the caller's series ends in a NaN
        if (s == std::trunc(s)) {
            const int32_t k = static_cast<int32_t>(s);
            aXVector.Add(x[k - 1]);
            aYVector.Add(y[k - 1]);
        }
    }
    if (aXVector.Count() > 0 && aEndX < aXVector.LastValue()) return;

    const double e = XIndex(aEndX);
    const int32_t ts = static_cast<int32_t>(std::trunc(s));
    const int32_t te = static_cast<int32_t>(std::trunc(e));
    if (ts + 1 > e) {
        aXVector.Add(aEndX);
        aYVector.Add(XtoYSafe(aEndX));
        return;
    }
    for (int32_t k = ts + 1; k <= te; ++k) {
        aXVector.Add(x[k - 1]);
        aYVector.Add(y[k - 1]);
    }
    // The end inside a segment carries the value of the breakpoint before it.
    if (e - te > 1e-4) {
        aXVector.Add(aEndX);
        aYVector.Add(y[te - 1]);
    }
}

}  // namespace kx
