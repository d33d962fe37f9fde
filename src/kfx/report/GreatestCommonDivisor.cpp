#include "kfx/report/GreatestCommonDivisor.h"

#include <cstdint>

namespace kfx {

int greatestCommonDivisor(int a, int b) {
    // Magnitudes in unsigned arithmetic: the steps below give no divisor for a negative value and
    // would not end for a positive a with an odd negative b.
    std::uint32_t u = a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
    std::uint32_t v = b < 0 ? 0u - static_cast<std::uint32_t>(b) : static_cast<std::uint32_t>(b);
    if (u == 0)
        return static_cast<int>(v);
    if (v == 0)
        return static_cast<int>(u);
    int shift = 0;
    while (((u | v) & 1u) == 0) {
        u >>= 1;
        v >>= 1;
        ++shift;
    }
    // Ends when the two odd values meet: u - v is then 0.
    while (u > 0) {
        if ((u & 1u) == 0)
            u >>= 1;
        else if ((v & 1u) == 0)
            v >>= 1;
        else if (u >= v)
            u = (u - v) >> 1;
        else
            v = (v - u) >> 1;
    }
    return static_cast<int>(v << shift);
}

} // namespace kfx
