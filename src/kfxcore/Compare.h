#pragma once

#include <cstdint>
#include <ostream>

namespace kfx {

class BaseLoad;

/// The absolute tolerance of the tolerant comparisons. A computation that needs another one
/// passes it to compare (or snapToTolerance) itself: nothing changes it for other callers.
inline constexpr double tolerance = 1e-6;

/// Marks an undefined or invalid number throughout the model.
inline constexpr double undefinedValue = -1e30;

/// A number that prints in the fixed two-decimal form of printFixed2.
struct Real {
    Real(double v) : value(v) {}
    operator double() const { return value; }
    double value;
};

/// Compares value with reference by the operator text "==", "!=", ">", ">=", "<" or "<=" within
/// the tolerance given; any other text (null included), and any NaN, gives false.
bool compare(double value, const char* op, double reference, double within = tolerance);
/// a == b within the tolerance, b the reference.
inline bool equal(double a, double b, double within = tolerance) { return a <= b + within && a >= b - within; }

// The six rules of compare by name, for callers that know their operator; they compare within the
// tolerance given (the default one unless said) as compare does, and give false for any NaN.

/// value != reference: clearly apart, by more than the tolerance either way.
inline bool notEqual(double value, double reference, double within = tolerance) {
    return value > reference + within || value < reference - within;
}
/// value > reference: clearly greater, by more than the tolerance.
inline bool greater(double value, double reference, double within = tolerance) {
    return value > reference + within;
}
/// value >= reference: not clearly less.
inline bool greaterOrEqual(double value, double reference, double within = tolerance) {
    return value >= reference - within;
}
/// value < reference: clearly less, by more than the tolerance.
inline bool less(double value, double reference, double within = tolerance) {
    return value < reference - within;
}
/// value <= reference: not clearly greater.
inline bool lessOrEqual(double value, double reference, double within = tolerance) {
    return value <= reference + within;
}
/// Snaps a value within the tolerance to 0 or to plus or minus the tolerance.
double snapToTolerance(const double& x, double within = tolerance);
/// Adds one to the truncated integer when the rest exceeds 0.5 (2.5 gives 2, 2.51 gives 3, -2.7
/// gives -2). NaN gives 0; numbers beyond the 64-bit range give the nearest limit.
std::int64_t roundToInt(const double& x);
/// True exactly when -1e30 < x < 1e30.
bool isFinite(const double& x);
/// Rounds to a number of decimals, half away from zero; negative digits round to tens and up. A
/// value too large to carry digits below the kept ones (1e30, NaN, infinity) is returned as it is.
double round(const double& x, int digits);
/// +1 for x >= 0 (and -0), -1 otherwise (and NaN).
double sign(double x);
/// Normalises an undefined number (beyond +-1e30, or NaN) to -1e30.
void checkUndefined(double& x);
/// True when the three force components (kN) each compare "==" with 0.
bool isZeroVector(double fx, double fy, double fz);
/// The same for a load's FX, FY and FZ; false for no load. Defined with the load base, which
/// owns the components.
bool isZeroVector(const BaseLoad* load);
/// Writes a number in the fixed two-decimal field used by console dumps.
std::ostream& printFixed2(std::ostream& os, const Real& x);

} // namespace kfx
