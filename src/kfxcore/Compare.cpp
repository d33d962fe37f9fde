#include "kfxcore/Compare.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kfx {

bool compare(double value, const char* op, double reference, double tol) {
    if (!op)
        return false;
    if (std::strcmp(op, "==") == 0)
        return equal(value, reference, tol);
    if (std::strcmp(op, "!=") == 0)
        return notEqual(value, reference, tol);
    if (std::strcmp(op, ">") == 0)
        return greater(value, reference, tol);
    if (std::strcmp(op, ">=") == 0)
        return greaterOrEqual(value, reference, tol);
    if (std::strcmp(op, "<") == 0)
        return less(value, reference, tol);
    if (std::strcmp(op, "<=") == 0)
        return lessOrEqual(value, reference, tol);
    return false;
}

bool isZeroVector(double fx, double fy, double fz) {
    return equal(fx, 0.0) && equal(fy, 0.0) && equal(fz, 0.0);
}

double snapToTolerance(const double& x, double tol) {
    if (std::fabs(x) > tol)
        return x;
    if (std::fabs(x) <= tol * 0.5)
        return 0.0;
    return x > 0 ? tol : -tol;
}

std::int64_t roundToInt(const double& x) {
    // Converting NaN or a number beyond the 64-bit range is undefined: give 0 for NaN and the
    // nearest limit for the others.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::isnan(x))
        return 0;
    if (x >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (x < -limit)
        return std::numeric_limits<std::int64_t>::min();
    // Only a rest above one half rounds, and only upward: a negative number keeps its truncated
    // value (-2.7 gives -2). Callers that want the nearest integer on both sides round themselves.
    const auto t = static_cast<std::int64_t>(x);
    return x - static_cast<double>(t) > 0.5 ? t + 1 : t;
}

bool isFinite(const double& x) { return x > -1e30 && x < 1e30; }

double round(const double& x, int digits) {
    if (x == 0.0)
        return x;
    // From 2^52 up a double has no digits below the kept ones: the value is already rounded, and
    // the arithmetic below would only add error (1e30 would turn into 9.9999999999999988e29 and
    // lose its meaning of "undefined") or overflow to infinity.
    if (!(std::fabs(x) * std::pow(10.0, digits) < 4503599627370496.0))
        return x;
    double t = x * std::pow(10.0, digits + 1);
    t += x > 0 ? 5.0 : -5.0;
    t = std::trunc(t / 10.0);
    return t / std::pow(10.0, digits);
}

double sign(double x) { return x >= 0 ? 1.0 : -1.0; }

void checkUndefined(double& x) {
    if (!(x > -1e30 && x < 1e30))
        x = undefinedValue;
}

std::ostream& printFixed2(std::ostream& os, const Real& r) {
    const double x = r.value;
    if (std::fabs(x) >= 10000) {
        os << std::numeric_limits<double>::infinity();
        return os;
    }
    const bool zero = std::fabs(x) < 0.001;
    os << (zero ? ' ' : (x > 0 ? '+' : (x < 0 ? '-' : ' ')));
    // Work in hundredths so that the digits come out exact.
    const double a = zero ? 0.0 : std::floor(std::fabs(x) * 100.0 + 0.5);
    const double hundreds = std::floor(a / 10000.0);
    const double rest = a - hundreds * 10000.0;
    const double tens = std::floor(rest / 1000.0);
    const double units = std::floor((rest - tens * 1000.0) / 100.0);
    const double tenths = std::floor((rest - tens * 1000.0 - units * 100.0) / 10.0);
    const double hundredths = rest - tens * 1000.0 - units * 100.0 - tenths * 10.0;
    if (hundreds == 0)
        os << ' ';
    else
        os << hundreds;
    os << tens << units << '.' << tenths;
    if (hundredths == 0)
        os << ' ';
    else
        os << hundredths;
    return os;
}

} // namespace kfx
