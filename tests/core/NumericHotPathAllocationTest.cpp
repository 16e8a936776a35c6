// The evaluation paths that the engine and the power flow call in every step
// or iteration allocate nothing. Counted through a replacement of the global
// operator new (weak, so that another replacement in the binary wins
// silently; the test then skips). Sanitizer builds keep their own allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/numeric/ConverterMath.hpp"
#include "core/numeric/Numeric.hpp"
#include "core/numeric/PiecewiseLinear.hpp"
#include "core/numeric/RelayZones.hpp"
#include "core/numeric/ScratchPad.hpp"
#include "core/numeric/SmoothSpline.hpp"

#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<long> gOperatorNewCalls{0};
}
__attribute__((weak)) void* operator new(std::size_t n) {
    gOperatorNewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace kx {
namespace {

long newCalls() {
#if !defined(__SANITIZE_ADDRESS__)
    return gOperatorNewCalls.load();
#else
    return -1;
#endif
}

TEST(NumericHotPaths, EvaluationAllocatesNothing) {
    {
        const long before = newCalls();
        int* probe = new int(3);
        asm volatile("" : : "g"(probe) : "memory");  // keep the allocation
        delete probe;
        if (before < 0 || newCalls() == before) GTEST_SKIP() << "allocation counting unavailable";
    }
    TVmPieceWiseLinearFunctionObject table(0, 0, true);
    for (int i = 1; i <= 20; ++i)
        table.AddPointAtEnd(i, i * i, false);
    TSplineFunction spline;
    spline.ReBuild(1e-3, 1e-3, {0.9, 1.0, 1.1, 1.2}, {1, 1, -1, -1});
    TTxImpedanceRelayCirclesZone zone(0.05, 75, 1, 0.2, 0.6);
    TTxDIRECLEMRelayCirclesZone direction(0, 75);
    TTxImpedanceRelayLinearBlinder blinder(2, 0.3, 80);
    TScratchPadCacheList pads(2, ScratchPadClass<TScratchPadListParFacCache>());
    {
        // Warm the pads to their working size once.
        auto* p = static_cast<TScratchPadListParFacCache*>(pads.GetAvailableCache());
        for (int i = 0; i < 64; ++i) {
            p->theList.push_back(&table);
            p->ParFacs.Add(i);
        }
        p->ReleaseCache();
    }

    const long before = newCalls();
    double sink = 0;
    int32_t hint = 0, idx = 0;
    double slope = 0;
    TVmTimeStamp now;
    for (int step = 0; step < 2000; ++step) {
        const double x = -1 + step * 0.011;
        sink += table.XtoY(x) + table.XtoYSafe(x) + table.XIndex(x) + table.YtoX(x * 10);
        sink += table.XtoYStartAt(x, hint, hint);
        sink += table.XtoYWithSlope(idx > 0 ? idx : 0, x, idx, slope) + slope;
        const double v = 0.85 + step * 0.0002;
        sink += spline.Output(v) + spline.Derivative(v);
        double down, up;
        spline.MiddleAdjacentSegments(v, down, up);
        now.MicroSeconds = step * 1000;
        sink += zone.UpdateZone(0.1, 0.3, now, 1000, blinder.InsideBlinderRegion(0.1, 0.3));
        sink += direction.InsideZone(x, 0.5) ? 1 : 0;
        auto* p = static_cast<TScratchPadListParFacCache*>(pads.GetAvailableCache());
        for (int i = 0; i < 64; ++i) {
            p->theList.push_back(&table);
            p->ParFacs.Add(i * 0.5);
        }
        p->ReleaseCache();
        sink += ConverterTanPhi(0.3, 1, 10, 100, 2, 50) + NormalizeAngleRadians(x * 7);
    }
    EXPECT_EQ(newCalls(), before);
    EXPECT_TRUE(std::isfinite(sink));
}

}  // namespace
}  // namespace kx
