// A weightless undrained (Tresca) bar standing on a rigid base, pulled up by a tension on its top
// that the adequacy factor scales. The bar meets the base across a smooth boundary (c = 0, φ = 0):
// it slides there freely but cannot lift off, since a purely cohesive discontinuity has no
// dilation and so no opening. The cheapest mechanism shears the bar across a straight line at 45°:
// the upper part moves along it, so a pull P does work P/√2 against c·B·√2 and P = 2·c·B. Should
// the base or a slip-line open for nothing, the bar would come up without resistance.

#include "PlaneModel.h"
#include "in2d/MaterialSlipLine.h"
#include "in2d/SlipLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double width = 1.0;
constexpr double height = 2.0;
constexpr double cohesion = 1.0;

/// The bar, its base (strong, fixed below and at its sides) and the smooth boundary between them.
void buildBar(in2d::Project& project, bool smoothBase, in2d::Zone*& between) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* soil = builder.mohrCoulomb(QStringLiteral("Soil"), cohesion, 0.0, 0.0);
    in2d::PhysicalDefinition* base = builder.mohrCoulomb(QStringLiteral("Base"), 1000.0, 0.0, 0.0);
    ASSERT_TRUE(builder.solid({{0, 0}, {width, 0}, {width, height}, {0, height}}, soil));
    ASSERT_TRUE(builder.solid({{0, -1}, {width, -1}, {width, 0}, {0, 0}}, base));
    ASSERT_TRUE(builder.support(0, -1, width, -1, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(0, -1, 0, 0, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(width, -1, width, 0, eng::Zone::FixedSupport));
    if (smoothBase) {
        in2d::PhysicalDefinition* smooth = builder.mohrCoulomb(QStringLiteral("Smooth"), 0.0, 0.0, 0.0);
        between = builder.boundary(0, 0, width, 0);
        ASSERT_NE(between, nullptr);
        between->addPhysicalDefinition(smooth);
    }
    ASSERT_TRUE(builder.pressure(0, height, width, height, -1.0, true));
}

/// The largest opening of a slip-line through the solids or along the given boundary, per unit of
/// the largest shear. (Free and loaded edges open onto the void as they may.)
double largestOpening(in2d::Project& project, const eng::Zone* interface) {
    double opening = 0.0, shear = 0.0;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && (zone->is2D() || zone == interface))
            for (const auto& c : zone->connections())
                if (auto* line = dynamic_cast<in2d::SlipLine*>(c.get())) {
                    opening = std::max(opening, std::fabs(line->normalDisplacement()));
                    shear = std::max(shear, std::fabs(line->shearDisplacement()));
                }
    return shear > 0.0 ? opening / shear : opening;
}

struct Case {
    const char* name;
    bool smoothBase;
    int rotation;
};

TEST(Tension, ATrescaBarPulledOffASmoothBaseShearsAcrossItAndNeverOpens) {
    const Case cases[] = {
        {"smooth base, rotations off", true, in2d::Project::RotationNone},
        {"smooth base, rotations along edges", true, in2d::Project::RotationAlongEdges},
        {"smooth base, rotations on", true, in2d::Project::RotationFull},
        {"bar and base joined, rotations along edges", false, in2d::Project::RotationAlongEdges},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        planemodel::Session session;
        in2d::Project& project = *session.project;
        in2d::Zone* between = nullptr;
        buildBar(project, k.smoothBase, between);
        project.setRotationFlag(k.rotation);
        const planemodel::SolveResult r = planemodel::solve(project, 40);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        const double exact = 2.0 * cohesion * width;
        EXPECT_GE(r.factor, exact - 1e-6) << "an upper bound is never below the exact load";
        EXPECT_LE(r.factor, exact * 1.02);
        EXPECT_LT(largestOpening(project, between), 1e-6) << "a purely cohesive slip-line has no dilation";
    }
}

} // namespace

namespace {

/// Whether the point lies inside the outline or on one of its edges.
bool insideOrOn(const planemodel::Outline& outline, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const auto [xi, yi] = outline[i];
        const auto [xj, yj] = outline[j];
        const double cross = (xj - xi) * (y - yi) - (yj - yi) * (x - xi);
        if (std::fabs(cross) < 1e-9 && std::min(xi, xj) - 1e-9 <= x && x <= std::max(xi, xj) + 1e-9 &&
            std::min(yi, yj) - 1e-9 <= y && y <= std::max(yi, yj) + 1e-9)
            return true;
        if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi))
            inside = !inside;
    }
    return inside;
}

// The shipped double anchor (two elements; the same figures as the example) drawn with the model's
// own classes: a thin shaft with a plate and a block, in a soil whose outline is notched around
// them. The mouth of each notch lies on the soil's straight left side. A soil slip-line along such
// a mouth runs through the anchor, not the soil, and would let the shaft pull out through plate
// and block at the soil's strength (the factor 6 = 2·(1 + 2)·c/0.5 of the example).
TEST(Tension, NoSlipLineOfTheDoubleAnchorsSoilRunsThroughTheAnchor) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    auto* soil = builder.mohrCoulomb(QStringLiteral("Footing soil"), 1.0, 0.0, 0.0);
    auto* footing = builder.mohrCoulomb(QStringLiteral("Footing"), 1000.0, 0.0, 0.0);
    auto* smooth = builder.mohrCoulomb(QStringLiteral("Smooth"), 0.0, 0.0, 0.0);
    const double cS = 0.05, cP = 0.5, cB = 0.5, cM = 2.5, A = 3, T = 7, L = 1, hP = 1, hB = 2, h0 = 1;
    const planemodel::Outline ground{{cS, T}, {cM, T}, {cM, 0},      {cS, 0},
                                     {cS, L}, {cP, L}, {cP, L + hP}, {cS, L + hP},
                                     {cS, A}, {cB, A}, {cB, A + hB}, {cS, A + hB}};
    const planemodel::Outline anchor{{0, T},       {cS, T},      {cS, A + hB}, {cB, A + hB}, {cB, A}, {cS, A},
                                     {cS, L + hP}, {cP, L + hP}, {cP, L},      {cS, L},      {0, h0}};
    in2d::Zone* groundZone = builder.solid(ground, soil);
    ASSERT_TRUE(groundZone);
    ASSERT_TRUE(builder.solid(anchor, footing));
    const double edges[8][4] = {
        {cS, T, cS, A + hB}, {cS, A + hB, cB, A + hB}, {cB, A + hB, cB, A}, {cB, A, cS, A},
        {cS, A, cS, L + hP}, {cS, L + hP, cP, L + hP}, {cP, L + hP, cP, L}, {cP, L, cS, L}};
    for (const auto& e : edges) {
        in2d::Zone* z = builder.boundary(e[0], e[1], e[2], e[3]);
        ASSERT_NE(z, nullptr);
        z->addPhysicalDefinition(smooth);
    }
    ASSERT_TRUE(builder.pressure(0, T, cS, T, -10.0, true));
    ASSERT_TRUE(builder.support(0, T, 0, h0, eng::Zone::SymmetrySupport));
    ASSERT_TRUE(builder.support(cS, h0, cS, 0, eng::Zone::SymmetrySupport));
    ASSERT_TRUE(builder.support(cM, T, cM, 0, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(cM, 0, cS, 0, eng::Zone::FixedSupport));
    const planemodel::SolveResult r = planemodel::solveFirstPass(project, 40);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    int lines = 0;
    for (const auto& c : groundZone->connections())
        if (auto* line = dynamic_cast<in2d::SlipLine*>(c.get())) {
            ++lines;
            const geometry::Point p = line->startPosition(), q = line->endPosition();
            EXPECT_TRUE(insideOrOn(ground, (p.x() + q.x()) / 2, (p.y() + q.y()) / 2))
                << "(" << p.x() << ", " << p.y() << ")-(" << q.x() << ", " << q.y() << ")";
        }
    EXPECT_GT(lines, 0);
}

} // namespace
