// The solution line of a solved slip-line in the design view.

#include "in2d/SlipLine.h"
#include "in2d/SolveContext.h"
#include "in2d/Zone.h"
#include "kfxcore/Compare.h"
#include "lo/Node.h"
#include "lo/Scenario.h"
#include "lo/SolutionLine.h"
#include "ult/Project.h"

#include <cmath>

namespace in2d {

namespace {
// Rotation flags for which solvedAppearance computes an arc; with any other flag the line stays
// straight in the connection colour.
constexpr int shownFullRotations = 2;
constexpr int shownFastRotations = 3;
/// The limits of the arc angle under fast rotations (radians).
constexpr double shownFastLimit = M_PI / 18.0;
/// Below this arc angle (radians) the line is drawn straight.
constexpr double smallestShownArc = 1e-4;
const kfx::Color arcAtLimit(0, 255, 0, 255);
const kfx::Color inactiveColour(0, 0, 0, 255);

geometry::Point placeOf(const lo::Node& node) { return geometry::Point(node.x(), node.y(), node.z()); }
} // namespace

void SlipLine::showSolution() {
    const lo::Node* a = startNode();
    const lo::Node* b = endNode();
    const Zone* z = planeZone();
    const ult::Project* project = z ? z->solvedProject() : nullptr;
    auto* scenario = project ? dynamic_cast<lo::Scenario*>(project->currentLoadCase()) : nullptr;
    // Without both end nodes, a solved project and a scenario that holds lines, nothing is created
    // and the slip-line keeps its display shape as it was.
    if (!a || !b || !scenario || !scenario->lines())
        return;
    auto* line = new lo::SolutionLine(placeOf(*a), placeOf(*b), this, project);
    scenario->lines()->add(line);
    // Must come before the colouring below, since colorActive looks the line up through
    // displayShape().
    setDisplayShape(line);
    if (hasTwinZone()) {
        colorActive();
        line->keepOutOfSight();
    } else {
        line->showView();
    }
}

SlipLine::Appearance SlipLine::solvedAppearance() const {
    Appearance out{lo::Connection::color(), 0.0};
    const Zone* z = planeZone();
    const lo::Node* a = startNode();
    const auto* home = a ? dynamic_cast<const eng::Zone*>(a->parent()) : nullptr;
    // Arcs need a start node whose parent is a two-dimensional zone; otherwise the default look is
    // returned.
    if (!z || !home || !home->is2D())
        return out;
    const int flag = z->solveContext().rotationFlag();
    double lower = 0.0, upper = 0.0;
    if (flag == shownFullRotations) {
        psiLimits(lower, upper);
    } else if (flag == shownFastRotations) {
        lower = -shownFastLimit;
        upper = shownFastLimit;
    } else {
        return out;
    }
    const double psi = arcAngle(rotation(), shearDisplacement(), length(), lower, upper);
    // The threshold also guards the limit test: with both limits 0, an angle of 0 would equal them
    // and turn the line green. Under fast rotations the limits are ±π/18, about ±0.1745, so 0.1745
    // reaches the limit and is green, 0.05 is an arc in the connection colour, and 0.00005 stays
    // straight.
    if (std::fabs(psi) > smallestShownArc) {
        out.arcAngle = psi;
        if (kfx::compare(psi, "<=", lower) || kfx::compare(psi, ">=", upper))
            out.colour = arcAtLimit;
    }
    return out;
}

void SlipLine::colorActive() {
    lo::SolutionLine* shown = displayShape();
    Line* own = line();
    if (!shown && !own)
        return;
    const Appearance look = solvedAppearance();
    if (shown) {
        shown->setColor(look.colour, 1);
        if (look.arcAngle != 0.0)
            shown->setArcAngle(look.arcAngle);
    }
    // The own line takes an angle of 0 too, which clears an arc left from an earlier colouring.
    if (own) {
        own->colour = look.colour;
        own->arcAngle = look.arcAngle;
    }
}

void SlipLine::colorInactive() {
    // A twin zone's line keeps the colour showSolution gave it.
    if (hasTwinZone())
        return;
    if (lo::SolutionLine* shown = displayShape())
        shown->setColor(inactiveColour, 1);
    if (Line* own = line())
        own->colour = inactiveColour;
}

} // namespace in2d
