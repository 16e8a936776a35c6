#pragma once
// The in-place heap sort shared by the vectors and the index sorts. Internal
// to the core library: included only by its .cpp files.
//
// x is a 0-based store seen as positions 1..n; greater(a, b) is true when a
// belongs after b. Nothing moves when no neighbouring pair is out of order,
// so an already ordered store (or index) is left exactly as it is.
#include <cstdint>

namespace kx::detail {

template <typename E, typename Greater>
bool isOrdered(const E* x, int64_t n, Greater greater) {
    for (int64_t i = 0; i + 1 < n; ++i) {
        if (greater(x[i], x[i + 1])) return false;
    }
    return true;
}

template <typename E, typename Greater>
void heapSort(E* x, int64_t n, Greater greater) {
    if (n < 2 || isOrdered(x, n, greater)) return;
    auto a = [x](int64_t k) -> E& { return x[k - 1]; };  // 1-based view
    int64_t l = n / 2 + 1;
    int64_t r = n;
    for (;;) {
        E t;
        if (l > 1) {
            --l;
            t = a(l);
        } else {
            t = a(r);
            a(r) = a(1);
            --r;
            if (r == 1) {
                a(1) = t;
                return;
            }
        }
        int64_t i = l;
        int64_t j = 2 * l;
        while (j <= r) {
            if (j < r && greater(a(j + 1), a(j))) ++j;
            if (!greater(a(j), t)) break;
            a(i) = a(j);
            i = j;
            j = 2 * j;
        }
        a(i) = t;
    }
}

// Key of the integer sorts: s * x in wrapping 32-bit arithmetic.
inline int32_t signedKey32(int32_t x, bool lowToHigh) {
    return lowToHigh ? x : static_cast<int32_t>(0u - static_cast<uint32_t>(x));
}

}  // namespace kx::detail
