/*
 * Checks coordinate systems against frames whose answers can be worked out by hand. Construction
 * and axis setting come first, then the conversion of points, vectors and rotation matrices
 * between systems, then moves in place, and finally the relative transformation from which signed
 * angles are read back. In the transform calls the receiver is the target system and the last
 * argument the one the input is given in. The two helpers compare componentwise, and their
 * failures do not stop the calling test, so later checks still run.
 */
#include "geometry/Coordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using geometry::Coordinate;
using geometry::Point;
using geometry::Vector;

void expectVector(const Vector& v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x(), x, tol);
    EXPECT_NEAR(v.y(), y, tol);
    EXPECT_NEAR(v.z(), z, tol);
}

void expectRow(const geometry::Matrix& m, int row, double a, double b, double c) {
    EXPECT_NEAR(m.at(row, 0), a, 1e-12);
    EXPECT_NEAR(m.at(row, 1), b, 1e-12);
    EXPECT_NEAR(m.at(row, 2), c, 1e-12);
}

TEST(Coordinate, ConstructionFromTwoVectorsIsRightHanded) {
    // Neither input is a ready axis: (2, 0, 0) is scaled to length one, and of (1, 1, 0) just the
    // part perpendicular to x survives, giving y = (0, 1, 0).
    const Coordinate a(Vector(2, 0, 0), Vector(1, 1, 0), Point(0, 0, 0));
    expectVector(a.xAxis(), 1, 0, 0);
    expectVector(a.yAxis(), 0, 1, 0);
    expectVector(a.zAxis(), 0, 0, 1);
    // With y pointing down, z must flip as well: (1, 0, 0) x (0, -1, 0) = (0, 0, -1).
    const Coordinate b(Vector(1, 0, 0), Vector(0, -1, 0), Point(0, 0, 0));
    expectVector(b.yAxis(), 0, -1, 0);
    expectVector(b.zAxis(), 0, 0, -1);
    // Parallel vectors give a degenerate system with zero y and z axes.
    const Coordinate c(Vector(1, 0, 0), Vector(3, 0, 0), Point(0, 0, 0));
    expectVector(c.yAxis(), 0, 0, 0);
    expectVector(c.zAxis(), 0, 0, 0);
}

TEST(Coordinate, SetAxesNormalisesWithoutOrthogonalising) {
    Coordinate c;
    // These axes are left-handed: the normalised x cross y is (0, -1, 0), yet z stays (0, 1, 0).
    // Unlike the two-vector constructor, setAxes takes z as given and does not derive it.
    c.setAxes(Vector(3, 0, 0), Vector(0, 0, 2), Vector(0, 5, 0));
    expectVector(c.xAxis(), 1, 0, 0);
    expectVector(c.yAxis(), 0, 0, 1);
    expectVector(c.zAxis(), 0, 1, 0);
}

TEST(Coordinate, TransformsBetweenLocalAndGlobal) {
    const Coordinate global;
    const auto identity = global.rotationMatrix(global);
    expectRow(identity, 0, 1, 0, 0);
    expectRow(identity, 1, 0, 1, 0);
    expectRow(identity, 2, 0, 0, 1);

    Coordinate local;
    local.setOrigin(Point(1, 2, 0));
    local.setAxes(Vector(0, 1, 0), Vector(-1, 0, 0), Vector(0, 0, 1));
    // The offset from the local origin is (1, 3, 0) - (1, 2, 0) = (0, 1, 0), which is exactly the
    // local x axis, hence (1, 0, 0).
    const Point p = local.transformPoint(Point(1, 3, 0), global);
    EXPECT_NEAR(p.x(), 1.0, 1e-12);
    EXPECT_NEAR(p.y(), 0.0, 1e-12);
    EXPECT_NEAR(p.z(), 0.0, 1e-12);
    const auto m = local.rotationMatrix(global);
    // Each row is a local axis written in global components, so the matrix takes global components
    // to local ones. The transpose would swap the signs of the 1 and -1 in the first two rows.
    expectRow(m, 0, 0, 1, 0);
    expectRow(m, 1, -1, 0, 0);
    expectRow(m, 2, 0, 0, 1);

    // Into the local system and back returns the vector.
    const Vector v(0.3, -1.7, 2.5);
    const Vector back = global.transformVector(local.transformVector(v, global), local);
    expectVector(back, v.x(), v.y(), v.z());

    // Two systems with global axes but other origins take the general branch and give the identity.
    Coordinate shifted1, shifted2;
    shifted1.setOrigin(Point(1, 0, 0));
    shifted2.setOrigin(Point(0, 4, 0));
    const auto general = shifted1.rotationMatrix(shifted2);
    expectRow(general, 0, 1, 0, 0);
    expectRow(general, 1, 0, 1, 0);
    expectRow(general, 2, 0, 0, 1);
}

TEST(Coordinate, TransformsPointsBetweenTwoLocalSystems) {
    // A point given in one rotated and shifted system lands where the global detour puts it.
    const Coordinate global;
    const Coordinate a(Vector(0, 1, 0), Vector(-1, 0, 0), Point(1, 2, 0));
    const Coordinate b(Vector(1, 1, 0), Vector(-1, 1, 0), Point(-3, 0.5, 1));
    const Point inA(0.7, -0.2, 0.4);
    const Point direct = b.transformPoint(inA, a);
    // inA in global coordinates: origin of a + components along its axes.
    const Point globalPoint = Point(1, 2, 0) + a.xAxis() * 0.7 + a.yAxis() * -0.2 + a.zAxis() * 0.4;
    // The point is (1.2, 2.7, 0.4) in global coordinates. Less b's origin that is (4.2, 2.2,
    // -0.6), and along b's normalised axes about (4.525, -1.414, -0.6).
    const Point viaGlobal = b.transformPoint(globalPoint, global);
    EXPECT_NEAR(direct.x(), viaGlobal.x(), 1e-12);
    EXPECT_NEAR(direct.y(), viaGlobal.y(), 1e-12);
    EXPECT_NEAR(direct.z(), viaGlobal.z(), 1e-12);
}

TEST(Coordinate, MovesIgnoreChangesWithinTheTolerance) {
    Coordinate c;
    c.translate(Vector(1e-9, 0, 0));
    // The comparison is exact on purpose: a tolerance of 1e-12 or wider could hide whether the
    // tiny move was skipped or applied.
    EXPECT_EQ(c.origin().x(), 0.0);
    c.rotate(Point(0, 0, 0), Vector(0, 0, 1), 1e-9);
    EXPECT_EQ(c.xAxis().x(), 1.0);
    // This is the telling check, because the cosine of 1e-9 rounds to 1.0 anyway, while an applied
    // turn would leave 1e-9 here.
    EXPECT_EQ(c.xAxis().y(), 0.0);
    c.translate(Vector(1, 2, 0));
    // Exactly 1.0 also shows that the skipped 1e-9 was not saved up and added to this move.
    EXPECT_EQ(c.origin().x(), 1.0);
    EXPECT_EQ(c.origin().y(), 2.0);
    c.offsetOrigin(Vector(1, 0, 0), 2.0);
    EXPECT_NEAR(c.origin().y(), 0.0, 1e-12); // two to the right of +x
    c.offsetOrigin(Vector(1, 0, 0), -2.0);
    EXPECT_NEAR(c.origin().y(), 2.0, 1e-12);
    // The second offset has undone the first, so the origin is (1, 2) again. A quarter turn about
    // the global origin carries it to (-2, 1) and turns the axes with it.
    c.rotate(Point(0, 0, 0), Vector(0, 0, 1), std::numbers::pi / 2);
    expectVector(c.xAxis(), 0, 1, 0);
    EXPECT_NEAR(c.origin().x(), -2.0, 1e-12);
    EXPECT_NEAR(c.origin().y(), 1.0, 1e-12);
}

TEST(Coordinate, RelativeTransformationKeepsTheSignBothWays) {
    const Coordinate same(Vector(1, 1, 0), Vector(0, 1, 1), Point(1, 2, 3));
    const auto none = same.transformationTo(same);
    EXPECT_NEAR(none.x(), 0.0, 1e-12);
    EXPECT_NEAR(none.rotationX(), 0.0, 1e-12);
    EXPECT_NEAR(none.rotationY(), 0.0, 1e-12);
    EXPECT_NEAR(none.rotationZ(), 0.0, 1e-12);

    struct Case {
        const char* name;
        Vector axis;
        double angle;
    };
    const Case cases[] = {
        {"about z, small", Vector(0, 0, 1), 0.3},
        {"about z, beyond a quarter turn", Vector(0, 0, 1), 2.5},
        {"about x", Vector(1, 0, 0), 0.4},
        {"about y", Vector(0, 1, 0), -0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Coordinate a;
        Coordinate b;
        b.translate(Vector(2, -1, 0.5));
        // Turning about b's own origin leaves that origin at (2, -1, 0.5). The offset checks below
        // depend on this; a turn about the global origin would move it.
        b.rotate(b.origin(), c.axis, c.angle);
        const auto ab = b.transformationTo(a);
        const auto ba = a.transformationTo(b);
        // The axis is a unit coordinate axis, so the dot product picks out the one angle that
        // belongs to it, for example rotationZ for (0, 0, 1).
        const double abAngle =
            c.axis.x() * ab.rotationX() + c.axis.y() * ab.rotationY() + c.axis.z() * ab.rotationZ();
        const double baAngle =
            c.axis.x() * ba.rotationX() + c.axis.y() * ba.rotationY() + c.axis.z() * ba.rotationZ();
        EXPECT_NEAR(abAngle, c.angle, 1e-9);
        EXPECT_NEAR(baAngle, -c.angle, 1e-9);
        EXPECT_NEAR(ab.x(), 2.0, 1e-12);
        // The offset runs along a's axes, which are the global ones, so it is the plain negative
        // of 2. Along b's axes, turned by 0.3 about z, it would be about -1.615.
        EXPECT_NEAR(ba.x(), -2.0, 1e-12);
        EXPECT_NEAR(ab.y(), -1.0, 1e-12);
    }
}

TEST(Coordinate, RelativeTransformationRecoversCompositeRotations) {
    // The other system's axes are this one's turned back about z, then y, then x; the relative
    // transformation gives the three signed angles that turn them onto this system's axes again.
    struct Case {
        double ax, ay, az;
    };
    // Each ay lies strictly within a quarter turn, where the three angles are unique. At a quarter
    // turn about y, the x and z angles could no longer be told apart. The values 2.0, -2.5 and 3.0
    // cover x and z angles beyond a quarter turn.
    const Case cases[] = {{0.3, -0.5, 2.0}, {-2.5, 1.2, -0.4}, {3.0, 0.0, -3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << ", " << c.ay << ", " << c.az);
        Vector axes[3] = {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)};
        for (Vector& v : axes) {
            // The order matters: undoing these turns means x first, then y, then z, each by the
            // positive angle, and another order would give other angles.
            v.rotate(Vector(0, 0, 1), -c.az);
            v.rotate(Vector(0, 1, 0), -c.ay);
            v.rotate(Vector(1, 0, 0), -c.ax);
        }
        Coordinate other;
        other.setAxes(axes[0], axes[1], axes[2]);
        const auto t = Coordinate().transformationTo(other);
        EXPECT_NEAR(t.rotationX(), c.ax, 1e-9);
        EXPECT_NEAR(t.rotationY(), c.ay, 1e-9);
        EXPECT_NEAR(t.rotationZ(), c.az, 1e-9);
    }
}

} // namespace
