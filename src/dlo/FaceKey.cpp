/*
 * Lays out a solid's face key in pixels, without drawing it. The vertices are first placed in the
 * standard box to see whether two short neighbouring edges crowd a corner. If so the box grows,
 * and only then are the final vertices, face mid points and angles taken from it.
 */
#include "dlo/FaceKey.h"

#include "dlo/Settings.h"
#include "dlo/Solid.h"
#include "dlo/Zone.h"
#include "geometry/Vector.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>

namespace dlo {

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double baseBox = 130.0;
constexpr double tightEdge = 30.0;

double length(const QPointF& v) { return std::hypot(v.x(), v.y()); }

/// Both edges at the vertex are short and the turn from the incoming to the outgoing edge is at
/// most half a turn.
bool isTight(const QPointF& previous, const QPointF& at, const QPointF& next, double& shortest) {
    const QPointF in = at - previous;
    const QPointF out = next - at;
    const double e1 = length(in);
    const double e2 = length(out);
    // A repeated vertex gives an edge of length zero, which has no direction to measure a turn
    // from, so it does not count as tight.
    if (!(e1 < tightEdge && e2 < tightEdge) || e1 <= 0.0 || e2 <= 0.0)
        return false;
    double turn = 0.0;
    try {
        turn = geometry::Vector(in.x(), in.y(), 0.0)
                   .angle(geometry::Vector(out.x(), out.y(), 0.0), geometry::Vector(0.0, 0.0, 1.0));
    } catch (const kfx::Exception&) {
        return false;
    }
    if (turn > pi)
        return false;
    shortest = std::min({shortest, e1, e2});
    return true;
}
} // namespace

FaceKeyLayout faceKeyLayout(const Solid& solid, const std::vector<QPointF>& normalised) {
    FaceKeyLayout layout;
    lo::Settings& settings = Settings::layerSettings();
    layout.showNormal = settings.showNormal();
    layout.showShear = settings.showShear();
    layout.showMoment = settings.showMoment();
    const int n = std::min(solid.numPoints(), static_cast<int>(normalised.size()));
    if (n == 0)
        return layout;

    std::vector<QPointF> inBox;
    for (int k = 0; k < n; ++k)
        inBox.emplace_back(baseBox * normalised[k].x(), baseBox - baseBox * normalised[k].y());
    double shortest = 1e30;
    bool tight = false;
    for (int k = 0; k < n; ++k)
        if (isTight(inBox[k == 0 ? n - 1 : k - 1], inBox[k], inBox[k + 1 == n ? 0 : k + 1], shortest))
            tight = true;
    if (tight) {
        // A shortest edge of 20 pixels scales the box by 1.5 to 195 and the canvas to 265; one of
        // 5 pixels asks for 6 but stops at 3, giving 390 and 460.
        layout.box = baseBox * std::min(tightEdge / shortest, 3.0);
        layout.canvas = layout.box + 70.0;
    }

    const double S = layout.box;
    for (int k = 0; k < n; ++k)
        layout.vertices.emplace_back(FaceKeyLayout::margin + S * normalised[k].x(),
                                     FaceKeyLayout::margin + S - S * normalised[k].y());
    // Reversing the point order turns each edge by half a turn, which this offset cancels. A
    // bottom edge run left to right (anticlockwise solid) gives 0 + 180, and run right to left 180
    // + 0.
    const double offset = solid.signedArea() >= 0.0 ? 180.0 : 0.0;
    for (int k = 0; k < n; ++k) {
        const int next = k + 1 == n ? 0 : k + 1;
        const QPointF& a = layout.vertices[k];
        const QPointF& b = layout.vertices[next];
        FaceKeyLayout::Face face;
        face.name = Solid::faceName(k);
        face.mid = (a + b) / 2.0;
        const double edge = length(b - a);
        double alpha = edge > 0.0 ? std::asin(std::clamp((b.y() - a.y()) / edge, -1.0, 1.0)) : 0.0;
        // The arcsine alone covers only edges running to the right.
        if (kfx::less(b.x(), a.x()))
            alpha = pi - alpha;
        while (kfx::less(alpha, 0.0))
            alpha += 2.0 * pi;
        while (kfx::greaterOrEqual(alpha, 2.0 * pi))
            alpha -= 2.0 * pi;
        face.angle = offset + alpha * 180.0 / pi;
        face.momentPositive = solid.faceStresses(k, next, false).moment > 0.0;
        layout.faces.push_back(face);
    }
    return layout;
}

} // namespace dlo
