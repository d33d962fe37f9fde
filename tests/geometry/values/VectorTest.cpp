/*
 * Pins geometry::Vector's angles, parallel tests, rotations, projection and scaling, and
 * kfx::Transformation's scaling and assignment, to hand-worked values. Vector results go through
 * expectNear, while failures are compared by their exact message through thrownMessage, so
 * rewording a message breaks a test. The tests share no state and can run in any order.
 */
#include "geometry/Vector.h"
#include "ThrownMessage.h"
#include "geometry/Matrix.h"
#include "geometry/Point.h"
#include "geometry/StraightLine.h"
#include "geometry/Transformation.h"
#include "kfxcore/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using geometry::Vector;

namespace {

constexpr double vectorTestPi = std::numbers::pi;

using valuetest::thrownMessage;

// A tolerance of 0 demands equality, and a NaN component fails at any tolerance.
void expectNear(const Vector& v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x(), x, tol);
    EXPECT_NEAR(v.y(), y, tol);
    EXPECT_NEAR(v.z(), z, tol);
}

// Angles are counted one way round the normal, from 0 up to a full turn: from x to -y about +z is
// 3π/2, not π/2. Reversing the normal turns π/2 into 3π/2, while its length (5 in the last case)
// has no effect.
TEST(Vector, AngleAboutANormal) {
    const Vector x(1, 0, 0);
    struct {
        Vector to, normal;
        double angle;
    } cases[] = {
        {{0, 1, 0}, geometry::zAxis, vectorTestPi / 2}, {{0, -1, 0}, geometry::zAxis, 3 * vectorTestPi / 2},
        {{-1, 0, 0}, geometry::zAxis, vectorTestPi},    {{2, 0, 0}, geometry::zAxis, 0},
        {{0, 1, 0}, {0, 0, -1}, 3 * vectorTestPi / 2},  {{1, 1, 0}, {0, 0, 5}, vectorTestPi / 4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(x.angle(c.to, c.normal), c.angle, 1e-12);
    // A length of 1e-7 already counts as zero, although the vector has a nonzero component.
    EXPECT_EQ(thrownMessage([] { (void)Vector(0, 0, 1e-7).angle(Vector(1, 0, 0), geometry::zAxis); }),
              "Undefined angle (zero vector)");
    EXPECT_EQ(thrownMessage([] { (void)Vector(1, 0, 0).angle(Vector(0, 0, 1), geometry::zAxis); }),
              "The two vectors are not in the plane defined by the plan vector.");
}

// A zero vector survives normalize and setLength unchanged, but unit answers NaN components, so
// callers of unit must rule out zero themselves.
TEST(Vector, NormalizeUnitAndSetLength) {
    Vector z(0, 0, 0);
    EXPECT_NO_THROW(z.normalize());
    expectNear(z, 0, 0, 0, 0);
    EXPECT_TRUE(std::isnan(z.unit().x()));
    Vector v(3, 4, 0);
    // (3, 4, 0) already has length 5, so scaling must give it back.
    v.setLength(5);
    expectNear(v, 3, 4, 0);
    z.setLength(5);
    expectNear(z, 0, 0, 0, 0);
    EXPECT_EQ(thrownMessage([] { (void)(Vector(1, 0, 0) / 0.0); }), "Divide By Zero");
    EXPECT_EQ(thrownMessage([] { Vector::applyMatrix(nullptr, Vector(1, 0, 0).rotationMatrix(1)); }),
              " NULL Input Vector");
}

// 5e-4 is about the angle in radians between the first pair: within the tolerance of isParallel,
// beyond that of isParallelStrict. A zero vector is parallel to x in both tests, yet
// isPerpendicular throws for it.
TEST(Vector, ParallelAndPerpendicular) {
    EXPECT_TRUE(Vector(1, 0, 0).isParallel(Vector(1, 5e-4, 0)));
    EXPECT_FALSE(Vector(1, 0, 0).isParallelStrict(Vector(1, 5e-4, 0)));
    EXPECT_TRUE(Vector(1, 0, 0).isParallel(Vector(0, 0, 0)));
    EXPECT_TRUE(Vector(1, 0, 0).isParallelStrict(Vector(0, 0, 0)));
    EXPECT_TRUE(Vector(1, 0, 0).isParallel(Vector(-3, 0, 0)));
    EXPECT_TRUE(Vector(1, 0, 0).isPerpendicular(Vector(0, 2, 0)));
    EXPECT_EQ(thrownMessage([] { (void)Vector(1, 0, 0).isPerpendicular(Vector(0, 0, 0)); }),
              "Undefined angle (zero vector)");
    // The cast selects the overload that takes a pointer.
    EXPECT_EQ(thrownMessage([] { (void)Vector(1, 0, 0).isParallel(static_cast<const Vector*>(nullptr)); }),
              " NULL Input vector");
}

// Rotation is right-handed about the axis, whose length does not matter. In the last case a true
// turn by 1e-9 would shift x and y by about 1e-9, more than the 1e-12 allowed, so so small an
// angle must leave the vector as it is.
TEST(Vector, Rotations) {
    struct {
        Vector v, axis;
        double angle;
        Vector expected;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}, vectorTestPi / 2, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, vectorTestPi, {-1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, vectorTestPi, {0, 0, -1}}, // a true half turn about x
        {{0, 1, 0}, {1, 0, 0}, vectorTestPi, {0, -1, 0}},
        {{1, 2, 3}, {0, 0, 7}, vectorTestPi, {-1, -2, 3}},
        {{0, 1, 0}, {1, 0, 0}, vectorTestPi / 2, {0, 0, 1}},
        {{1, 1, 0}, {0, 0, 1}, 1e-9, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        Vector v = c.v;
        v.rotate(c.axis, c.angle);
        expectNear(v, c.expected.x(), c.expected.y(), c.expected.z());
    }
    EXPECT_EQ(thrownMessage([] { (void)Vector(0, 0, 0).rotationMatrix(1.0); }),
              "Undefined angle (zero vector)");
}

// A product of identity shows that rows stay orthonormal even for axes that are not of unit
// length, such as (1, 2, 3). It says nothing of the sense of rotation, which the Rotations test
// fixes.
TEST(Vector, RotationMatrixTimesTransposeIsIdentity) {
    const Vector axes[] = {{0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {-1, 0.5, 0}};
    const double angles[] = {0.3, vectorTestPi, -2.0, vectorTestPi / 2, 1e-13};
    for (const auto& a : axes)
        for (double t : angles) {
            const geometry::Matrix m = a.rotationMatrix(t);
            const geometry::Matrix i = m * m.transpose();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(i.at(r, c), r == c ? 1.0 : 0.0, 1e-14);
        }
}

TEST(Vector, ConstructionProjectionAndAlgebra) {
    const geometry::StraightLine line(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    // The vector of a line runs from its second point to its first, hence -1.
    expectNear(Vector(line), -1, 0, 0, 0);
    expectNear(Vector(1, 1, 0).projection(Vector(2, 0, 0)), 1, 0, 0);
    // Projecting on a zero vector gives exactly zero instead of dividing by its length.
    expectNear(Vector(1, 1, 0).projection(Vector(0, 0, 0)), 0, 0, 0, 0);
    expectNear(Vector(1, 0, 0).crossProduct(Vector(0, 1, 0)), 0, 0, 1, 0);
    EXPECT_EQ(Vector(1, 2, 3) * Vector(4, 5, 6), 32.0);
    // The cross product of these two points along -z, yet the sine is positive.
    EXPECT_NEAR(Vector(0, 1, 0).sinAngle(Vector(1, 1, 0)), std::sqrt(0.5), 1e-15);
    EXPECT_EQ(Vector(0, 1, 0).sinAngle(Vector(0, 0, 0)), 0.0);
    Vector r(1.2345, 2.3456, -3.4567);
    // round changes the vector in place; the value it returns here is the rounded z.
    EXPECT_NEAR(r.round(2), -3.46, 1e-12);
    EXPECT_NEAR(r.x(), 1.23, 1e-12);
}

// The fourth argument scales y and the fifth x: factors 2, 3, 4 turn (1, 1, 1) into (3, 2, 4). The
// three 99s must leave no trace in the result.
TEST(Vector, TransformScalesYWithTheFirstFactor) {
    Vector v(1, 1, 1);
    v.transform(99, 99, 99, 2, 3, 4, 0, 0, 0);
    expectNear(v, 3, 2, 4, 0);
    v = Vector(1, 0, 0);
    v.transform(0, 0, 0, 1, 1, 1, 0, 0, vectorTestPi / 2);
    expectNear(v, 0, 1, 0);
}

TEST(Transformation, ScaledByMinusOneIsTheInverse) {
    const kfx::Transformation t(1, 2, 3, 0.1, 0.2, 0.3);
    // Scaling by -1 negates each of the six values separately, which is exact in floating point,
    // so equality can be asked for.
    const kfx::Transformation inv = t * -1.0;
    expectNear(inv, -1, -2, -3, 0);
    EXPECT_EQ(inv.rotationX(), -0.1);
    EXPECT_EQ(inv.rotationY(), -0.2);
    EXPECT_EQ(inv.rotationZ(), -0.3);
    // u starts with zeros, so 0.3 and 2.0 can only come from the assignment, which must copy
    // rotations and coordinates alike.
    kfx::Transformation u(0, 0, 0, 0, 0, 0);
    u = t;
    EXPECT_EQ(u.rotationZ(), 0.3);
    EXPECT_EQ(u.y(), 2.0);
}

} // namespace
