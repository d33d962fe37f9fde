#pragma once

namespace kfx {

/// The greatest common divisor of two non-negative integers by Stein's binary method (halving
/// and subtracting, no division). The divisor of 0 and n is n, that of 0 and 0 is 0. A negative
/// argument is taken by its magnitude. Keeps no state: safe on several threads at once.
int greatestCommonDivisor(int a, int b);

} // namespace kfx
