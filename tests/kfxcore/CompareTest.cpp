/*
 * The tests pin down how numbers are compared, rounded and marked as undefined. Comparisons come
 * as compare() with an operator text and as named predicates, and both use a small tolerance that
 * a caller may replace for one call. Magnitudes from 1e30 up and NaN count as undefined, and
 * checkUndefined() folds them into the one marker -1e30. The rounding functions differ in how they
 * treat halves and negative numbers, so they cannot be swapped for one another.
 */
#include "kfxcore/Compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

struct CompareCase {
    double value;
    const char* op;
    double reference;
    bool expected;
};

TEST(Compare, OperatorsAtTheStartTolerance) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers closer than the tolerance are equal, so neither ">" nor "<" holds between them:
    // 1.0000005 equals 1.0, while 1.000002 is greater. An operator text that is not known exactly,
    // such as "=", "== " or a null pointer, gives false rather than an error. So does NaN, even
    // with "!=", where the built-in operator would give true.
    const CompareCase cases[] = {
        {1.0000005, "==", 1.0, true}, {1.0000005, ">", 1.0, false}, {1.000002, ">", 1.0, true},
        {1.0, ">=", 1.0000009, true}, {1.0, "<", 1.0000009, false}, {1.0, "<", 1.000002, true},
        {1.0, "<=", 0.9999991, true}, {1.0, "<=", 0.999998, false}, {1.0, "!=", 1.0000009, false},
        {1.0, "!=", 1.000002, true},  {1.0, "=", 1.0, false},       {1.0, "", 1.0, false},
        {1.0, "== ", 1.0, false},     {nan, "==", nan, false},      {nan, "!=", 1.0, false},
        {1.0, "!=", nan, false},      {nan, ">=", 0.0, false},      {0.0, "<", nan, false},
        {1.0, nullptr, 1.0, false},
    };
    // Streaming a null character pointer is undefined, so the message puts a text in its place.
    for (const auto& c : cases)
        EXPECT_EQ(kfx::compare(c.value, c.op, c.reference), c.expected)
            << c.value << " " << (c.op ? c.op : "(null)") << " " << c.reference;
}

// The named predicates the model calls in place of an operator text: each rule at the edges of the
// start tolerance, and every one false for NaN ("!=" included).
TEST(Compare, NamedPredicatesAtTheToleranceEdges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For ordinary numbers exactly one of eq, gt and lt holds, and ge and le are that one or eq.
    // With NaN all six are false, so !greater(a, b) does not mean lessOrEqual(a, b).
    const struct {
        double a, b;
        bool eq, ne, gt, ge, lt, le;
    } cases[] = {
        {1.0, 1.0, true, false, false, true, false, true},
        {1.0000009, 1.0, true, false, false, true, false, true},
        {1.000002, 1.0, false, true, true, true, false, false},
        {0.9999991, 1.0, true, false, false, true, false, true},
        {0.999998, 1.0, false, true, false, false, true, true},
        {nan, 1.0, false, false, false, false, false, false},
        {1.0, nan, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfx::equal(c.a, c.b), c.eq) << c.a << " == " << c.b;
        EXPECT_EQ(kfx::notEqual(c.a, c.b), c.ne) << c.a << " != " << c.b;
        EXPECT_EQ(kfx::greater(c.a, c.b), c.gt) << c.a << " > " << c.b;
        EXPECT_EQ(kfx::greaterOrEqual(c.a, c.b), c.ge) << c.a << " >= " << c.b;
        EXPECT_EQ(kfx::less(c.a, c.b), c.lt) << c.a << " < " << c.b;
        EXPECT_EQ(kfx::lessOrEqual(c.a, c.b), c.le) << c.a << " <= " << c.b;
    }
    // Another tolerance holds for the call that gives it.
    EXPECT_FALSE(kfx::greater(1.0005, 1.0, 0.001));
    EXPECT_TRUE(kfx::greater(1.002, 1.0, 0.001));
    EXPECT_TRUE(kfx::greater(1.0005, 1.0));
}

TEST(Compare, ZeroForceVectorWithinTheTolerance) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The test goes by component, not by length: 1e-6, -1e-6, 5e-7 has a length of 1.5e-6 and is
    // still zero. The tolerance itself is included, and a NaN component makes the vector nonzero.
    struct {
        double fx, fy, fz;
        bool zero;
    } cases[] = {
        {0, 0, 0, true},      {1e-6, -1e-6, 5e-7, true}, {0, 2e-6, 0, false},
        {0, 0, -3e-6, false}, {1.0, 0, 0, false},        {0, 0, nan, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfx::isZeroVector(c.fx, c.fy, c.fz), c.zero) << c.fx << " " << c.fy << " " << c.fz;
}

// Another tolerance is the caller's argument: it holds for that comparison alone, so that a
// comparison on another thread at the same moment keeps the default.
TEST(Compare, AnotherToleranceHoldsForItsOwnCallOnly) {
    EXPECT_TRUE(kfx::compare(1.0005, "==", 1.0, 0.001));
    EXPECT_FALSE(kfx::compare(1.0005, ">", 1.0, 0.001));
    // From zero up to the tolerance, a value goes to the nearer end: 6e-4 is above half of 0.001
    // and becomes 0.001, while 4e-4 becomes 0.
    EXPECT_EQ(kfx::snapToTolerance(6e-4, 0.001), 0.001);
    EXPECT_EQ(kfx::snapToTolerance(4e-4, 0.001), 0.0);
    // The same numbers again without the argument; a tolerance kept from the calls above would
    // turn these results round.
    EXPECT_FALSE(kfx::compare(1.0005, "==", 1.0));
    EXPECT_TRUE(kfx::compare(1.0005, ">", 1.0));
    EXPECT_EQ(kfx::snapToTolerance(6e-4), 6e-4);
}

TEST(Compare, SnapRoundSignAndUndefined) {
    EXPECT_EQ(kfx::snapToTolerance(7e-7), 1e-6);
    EXPECT_EQ(kfx::snapToTolerance(-4e-7), 0.0);
    // The sign is kept when snapping outward, and a value above the tolerance, as in the next
    // check, is returned untouched.
    EXPECT_EQ(kfx::snapToTolerance(-7e-7), -1e-6);
    EXPECT_EQ(kfx::snapToTolerance(2e-6), 2e-6);

    // A rest of exactly one half does not round up, so 2.5 gives 2, unlike round() below, which
    // takes halves away from zero.
    EXPECT_EQ(kfx::roundToInt(2.5), 2);
    EXPECT_EQ(kfx::roundToInt(2.51), 3);
    // Only a rest above one half rounds, upward: a negative number keeps its truncated value.
    EXPECT_EQ(kfx::roundToInt(-2.7), -2);
    EXPECT_EQ(kfx::roundToInt(-2.5), -2);
    EXPECT_EQ(kfx::roundToInt(-2.3), -2);
    EXPECT_EQ(kfx::roundToInt(-28.999999999999996), -28);
    // Out of the integer range: no undefined conversion, the nearest limit.
    EXPECT_EQ(kfx::roundToInt(std::nan("")), 0);
    EXPECT_EQ(kfx::roundToInt(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(kfx::roundToInt(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(kfx::roundToInt(-std::numeric_limits<double>::infinity()),
              std::numeric_limits<std::int64_t>::min());

    // Digits count decimals here, and a negative count rounds left of the point: 1234.5 at -1
    // gives 1230.
    struct {
        double x;
        int digits;
        double expected;
    } rounds[] = {{0.0, 3, 0.0},  {0.125, 2, 0.13},   {-0.5, 0, -1.0},      {1234.5, -1, 1230.0},
                  {1e-7, 3, 0.0}, {1.2345, 3, 1.235}, {-1.2345, 3, -1.235}, {1.23449, 3, 1.234}};
    for (const auto& r : rounds)
        EXPECT_DOUBLE_EQ(kfx::round(r.x, r.digits), r.expected) << r.x << " to " << r.digits;
    // Values that carry no digits below the kept ones come back exactly, so the undefined marker
    // stays undefined and large whole numbers stay whole.
    const double inf = std::numeric_limits<double>::infinity();
    // 4503599627370497 is 2^52 + 1, where doubles have no fraction left. Adding a half before
    // truncating would move it to the next even number.
    struct {
        double x;
        int digits;
    } unchanged[] = {{1e30, 4},
                     {-1e30, 4},
                     {-1e30, 8},
                     {1e30, 9},
                     {123456789012345680.0, 6},
                     {1e300, 10},
                     {inf, 2},
                     {-inf, 0},
                     {4503599627370497.0, 0}};
    for (const auto& u : unchanged)
        EXPECT_EQ(kfx::round(u.x, u.digits), u.x) << u.x << " to " << u.digits;
    EXPECT_TRUE(std::isnan(kfx::round(std::nan(""), 2)));
    // The chain a stored result may go through: rounding, then the check, must still end in an
    // undefined value.
    double marker = kfx::round(-1e30, 4);
    kfx::checkUndefined(marker);
    EXPECT_FALSE(kfx::isFinite(marker));

    // This is not the standard library's test: 1e30 is a finite double, yet it counts as undefined
    // here.
    EXPECT_FALSE(kfx::isFinite(1e30));
    EXPECT_TRUE(kfx::isFinite(9.99e29));
    EXPECT_FALSE(kfx::isFinite(std::nan("")));
    // There is no zero result: both zeros count as positive. NaN gives -1, as it fails any test
    // for being at least 0.
    EXPECT_EQ(kfx::sign(0.0), 1.0);
    EXPECT_EQ(kfx::sign(-0.0), 1.0);
    EXPECT_EQ(kfx::sign(std::nan("")), -1.0);

    for (double x : {1e30, -2e30, std::nan("")}) {
        // checkUndefined() changes its argument in place, so it needs a variable of its own.
        double y = x;
        kfx::checkUndefined(y);
        EXPECT_EQ(y, -1e30);
    }
    double ok = 123;
    kfx::checkUndefined(ok);
    EXPECT_EQ(ok, 123);
}

TEST(Compare, FixedTwoDecimalForm) {
    // A value that shows as zero gets no sign. 0.005 rounds up to 0.01 and has one. 99.999 carries
    // over to 100 and is then written with one decimal, while 123.456 keeps two.
    struct {
        double x;
        const char* text;
    } cases[] = {{0, "  00.0 "},        {0.0005, "  00.0 "},  {0.005, "+ 00.01"},   {5.25, "+ 05.25"},
                 {-3.14159, "- 03.14"}, {123.456, "+123.46"}, {1234.5, "+1234.5 "}, {99.999, "+100.0 "}};
    for (const auto& c : cases) {
        std::ostringstream os;
        kfx::printFixed2(os, kfx::Real(c.x));
        EXPECT_EQ(os.str(), c.text) << c.x;
    }
    std::ostringstream inf;
    kfx::printFixed2(inf, kfx::Real(12000));
    std::ostringstream expected;
    // 12000 is too large for this form and prints as infinity. The expected text comes from a
    // stream as well, because the spelling of infinity is up to the library.
    expected << std::numeric_limits<double>::infinity();
    EXPECT_EQ(inf.str(), expected.str());
}

} // namespace
