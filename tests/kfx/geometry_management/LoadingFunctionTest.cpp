/*
 * Builds a load line from a few points and compares what it returns with integrals worked out by
 * hand. A result holds six numbers: the first three are values of the line at x, the last three
 * are running integrals from the left end. The line is first assigned and then rebuilt from the
 * same points, after which values, jumps, clearances and chord areas can be read. The later tests
 * make such functions from solid outlines and hand them to area handlers, where the integrals of
 * one handler carry on into its neighbour. Failures are told apart by the code of the exception.
 */
#include "kfx/geometry_management/LoadingFunction.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/AreaHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using kfx::LoadingAreaFunction;
using kfx::LoadMoments;

// Gives each pair the height z = 0, so the tests can write outlines as plain x, y pairs.
std::vector<geometry::Point> line(std::initializer_list<std::pair<double, double>> points) {
    std::vector<geometry::Point> out;
    for (const auto& p : points)
        out.emplace_back(p.first, p.second, 0.0);
    return out;
}

// Runs the two steps in the order used throughout: assignLine takes the points, then rebuild works
// on the same points. An exception from either step passes through to the caller, which is how the
// tests for bad input see its code.
std::unique_ptr<LoadingAreaFunction> built(const std::vector<geometry::Point>& points, bool single = false) {
    auto f = std::make_unique<LoadingAreaFunction>();
    f->assignLine(points, single);
    f->rebuild(points);
    return f;
}

// Returns -2 when the call throws nothing, so that a thrown code of 0 can be told from success. An
// exception of another type is not caught here and ends the test as a failure.
int loadingFunctionTestCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const kfx::Exception& e) {
        return e.code();
    }
    return -2;
}

// Values by hand: y = 1 on [0, 2], y = x − 1 on [2, 4]; the integrals of y, x·y and y²/2.
TEST(LoadingFunctionTest, ALineIsIntegratedFromItsLeftEnd) {
    const auto f = built(line({{0, 1}, {2, 1}, {4, 3}}));
    struct Case {
        double x;
        LoadMoments expected;
    };
    // For x = 3 the flat part gives 2, 2 and 1, and the sloping part from 2 to 3 adds 1.5, 23/6
    // and 7/6. The area is therefore 2 + 1.5 = 3.5, while the three leading entries all equal the
    // height 3 − 1 = 2.
    const Case cases[] = {
        {0.0, {1, 1, 1, 0, 0, 0}},
        {1.0, {1, 1, 1, 1, 0.5, 0.5}},
        {3.0, {2, 2, 2, 3.5, 2 + 23.0 / 6, 1 + 7.0 / 6}},
        {4.0, {3, 3, 3, 6, 2 + 38.0 / 3, 1 + 26.0 / 6}},
    };
    for (const Case& c : cases) {
        const LoadMoments v = f->valueAt(c.x, true);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-12) << "x = " << c.x << ", value " << i;
    }
    EXPECT_EQ(f->breakpoints().size(), 3u);
    // The length is measured along the line, not along x: 2 for the flat part and √(2² + 2²) = √8
    // for the slope.
    EXPECT_NEAR(f->length(), 2 + std::sqrt(8.0), 1e-12);
}

TEST(LoadingFunctionTest, AVerticalSegmentIsAJumpAtItsBreakpoint) {
    const auto f = built(line({{0, 1}, {2, 1}, {2, 3}, {4, 3}}));
    // Four points give three breakpoints, because the two points at x = 2 share one entry that
    // keeps a height for each side.
    ASSERT_EQ(f->breakpoints().size(), 3u);
    const auto& jump = f->breakpoints().at(2.0);
    EXPECT_EQ(jump.left, 1.0);
    EXPECT_EQ(jump.right, 3.0);
    EXPECT_EQ(jump.jumpHeight, 2.0);
    EXPECT_EQ(jump.jumpSign, 1.0);
    EXPECT_EQ(jump.factor, 0.0);
    // At the jump the first and third entries are the height 3 on the right, and the second is the
    // height 1 on the left.
    const LoadMoments v = f->valueAt(2.0, true);
    EXPECT_EQ(v[0], 3.0);
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], 3.0);
    // The vertical segment has no width and adds no area: 2 · 1 up to the jump, then 2 · 3 more,
    // giving 8 at x = 4.
    EXPECT_EQ(v[3], 2.0);
    EXPECT_NEAR(f->valueAt(4.0, true)[3], 8.0, 1e-12);
    // Clearance: positive below the line, zero inside the jump, negative above.
    EXPECT_NEAR(f->clearance(1.0, 0.5), 0.5, 1e-12);
    EXPECT_NEAR(f->clearance(2.0, 2.0), 0.0, 1e-12);
    EXPECT_NEAR(f->clearance(3.0, 4.0), -1.0, 1e-12);
}

TEST(LoadingFunctionTest, OutsideTheLineStrictEvaluationThrowsAndTheOtherGivesTheEnds) {
    const auto f = built(line({{0, 1}, {2, 1}, {4, 3}}));
    // The two sides have codes of their own: 1014 to the left of the line and 1013 to the right.
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { f->valueAt(-1.0, true); }), 1014);
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { f->valueAt(5.0, true); }), 1013);
    // Left of the line nothing has been integrated yet, so all six entries are zero. Right of it
    // the heights drop to zero but the integral keeps its full value of 6.
    EXPECT_EQ(f->valueAt(-1.0, false), LoadMoments{});
    const LoadMoments beyond = f->valueAt(5.0, false);
    EXPECT_EQ(beyond[0], 0.0);
    EXPECT_EQ(beyond[2], 0.0);
    EXPECT_NEAR(beyond[3], 6.0, 1e-12);

    // With the single flag set, one point gets past the check on the number of points and fails
    // later with 1024. Without the flag the same point already fails with 0.
    EXPECT_EQ(loadingFunctionTestCodeOf([] {
                  built(line({{1, 1}}), true);
              }),
              1024)
        << "one breakpoint cannot bound an area";
    EXPECT_EQ(loadingFunctionTestCodeOf([] { built(line({{1, 1}}), false); }), 0) << "too few points";
    EXPECT_EQ(loadingFunctionTestCodeOf([] { built({}, true); }), 0) << "no points";
}

TEST(LoadingFunctionTest, ImposedIntegralsShiftEveryBreakpointAndMatchingUsesTheTolerance) {
    const auto f = built(line({{0, 1}, {2, 1}, {4, 3}}));
    const auto g = built(line({{0, 1}, {2, 1}, {4, 3}}));
    // The leading three nines have no effect. The area at x = 3 was 3.5, so asking for 10 moves
    // the running area by 6.5 at every breakpoint, and differences between two positions stay as
    // they were.
    f->setValueAt(3.0, {9, 9, 9, 10, 20, 30});
    const LoadMoments v = f->valueAt(3.0, false);
    EXPECT_NEAR(v[0], 2.0, 1e-12) << "the line's values stay";
    EXPECT_NEAR(v[3], 10.0, 1e-12);
    EXPECT_NEAR(v[4], 20.0, 1e-12);
    EXPECT_NEAR(v[5], 30.0, 1e-12);
    EXPECT_NEAR(f->valueAt(4.0, false)[3] - f->valueAt(0.0, false)[3], 6.0, 1e-12);
    EXPECT_FALSE(f->matches(*g));

    const auto h = built(line({{0, 1}, {2, 1}, {4, 3}}));
    h->setValueAt(0.0, {0, 0, 0, 1e-10, 0, 0});
    EXPECT_TRUE(h->matches(*g)) << "a thousandth of the tolerance";
    h->setValueAt(0.0, {0, 0, 0, 2e-9, 0, 0});
    EXPECT_FALSE(h->matches(*g));
    // This line has two breakpoints against three in the other, and matching then throws with code
    // 0 instead of returning false.
    const auto shorter = built(line({{0, 1}, {4, 3}}));
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { (void)shorter->matches(*g); }), 0);
}

TEST(LoadingFunctionTest, ChordIntegralsAreTheAreaBetweenTheLineAndTheChord) {
    const auto f = built(line({{0, 1}, {2, 1}, {4, 3}}));
    LoadMoments out{};
    // The chord runs along the line's own sloping part, so nothing lies between the two and all
    // six entries come out as zero.
    f->segmentValueAt(out, 2.0, 1.0, 4.0, 3.0, true);
    for (double v : out)
        EXPECT_NEAR(v, 0.0, 1e-12) << "a chord on the line";
    // The chord from (0, 0) to (4, 0): the whole area, its moment about x = 2 and about y = 0.
    f->segmentValueAt(out, 0.0, 0.0, 4.0, 0.0, true);
    EXPECT_NEAR(out[3], 6.0, 1e-12);
    // Moving the moment from x = 0 to x = 2 takes off twice the area: 44/3 − 12 = 8/3.
    EXPECT_NEAR(out[4], (2 + 38.0 / 3) - 2 * 6.0, 1e-12);
    EXPECT_NEAR(out[5], 1 + 26.0 / 6, 1e-12);
    // With the crossover flag set, the chord that was integrated just before is refused with code
    // 0.
    f->setCrossover(true);
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { f->segmentValueAt(out, 0, 0, 4, 0, true); }), 0);
}

TEST(LoadingFunctionTest, ZoneLoadingFunctionsMakeWeightedAreaFunctions) {
    static_assert(std::has_virtual_destructor_v<kfx::ZoneLoadingFunction>);
    std::unique_ptr<kfx::ZoneLoadingFunction> self = std::make_unique<kfx::ZoneLoadingSelfFunction>(18.0);
    // The top edge rises from 1 to 3 over a width of 4, so the area is 8. The weight of 18 is kept
    // as a separate factor and does not enter the integral.
    const auto trapezoid = line({{0, 0}, {4, 0}, {4, 3}, {0, 1}});
    const auto f = self->createForPolygon(trapezoid);
    EXPECT_EQ(f->weightFactor(), 18.0);
    EXPECT_NEAR(f->valueAt(4.0, true)[3], 8.0, 1e-12);
    // The x values of these corners run 0, 4, 2, 3, 1, so the outline turns back on itself more
    // than once between left and right.
    EXPECT_EQ(loadingFunctionTestCodeOf([&] {
                  self->createForPolygon(line({{0, 0}, {4, 0}, {2, 3}, {3, 1}, {1, 2}}));
              }),
              1017);

    // The base class can be constructed, but each of the three calls on it throws with code 0, so
    // a usable function has to come from a derived class.
    const kfx::ZoneLoadingFunction base;
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { base.createForPolygon(trapezoid); }), 0);
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { base.createForLine(trapezoid); }), 0);
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { base.valueBetween({}, {}, {}, {}); }), 0);
}

TEST(LoadingFunctionTest, AnAreaHandlerContinuesItsIntegralsFromAnother) {
    kfx::ZoneLoadingSelfFunction self(20.0);
    // The left solid is 2 wide and 4 high, area 8; the right one is 3 wide and 1 high, area 3.
    // They meet at x = 2, where the integrals are handed over.
    const auto left = line({{0, 0}, {2, 0}, {2, 4}, {0, 4}});
    const auto right = line({{2, 0}, {5, 0}, {5, 1}, {2, 1}});
    kfx::AreaHandler a, b;
    a.addLoad(self.createForPolygon(left));
    a.setPolygon(left);
    b.addLoad(self.createForPolygon(right));
    b.setPolygon(right);
    // Both the handler's own area and its load moments must be carried over. check() compares the
    // two, so shifting just one of them makes it throw, as the last step shows.
    b.setAreaAt(2.0, a.areaAt(2.0));
    b.setLoadMomentsAt(2.0, a.loadMomentsAt(2.0));
    EXPECT_NO_THROW(b.check());
    EXPECT_NEAR(b.areaAt(5.0)[0], 8.0 + 3.0, 1e-12);
    // One load was added, so there is one set of moments. Its area of 11 is unweighted, although
    // the function was made with a weight of 20.
    ASSERT_EQ(b.loadMomentsAt(5.0).size(), 1u);
    EXPECT_NEAR(b.loadMomentsAt(5.0)[0][3], 11.0, 1e-12);
    // Loads shifted apart from the handler's own line no longer match it.
    b.setLoadMomentsAt(2.0, {{0, 0, 0, 100, 0, 0}});
    EXPECT_EQ(loadingFunctionTestCodeOf([&] { b.check(); }), 0);
}

} // namespace
