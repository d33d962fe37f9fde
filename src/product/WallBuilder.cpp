// The gravity and stem wall builders of FootingBuilder.
#include "eng/Zone.h"
#include "geometry/Point.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "kfx/part/Part.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace vireo {

namespace {

/// The surcharge q on the retained surface of gradient a: a vertical pressure of q per unit
/// length of the surface, scaled by the adequacy factor.
void surcharge(const ModelZones& zones, const geometry::Point& from, const geometry::Point& to, double a,
               double q) {
    // k is the cosine of the surface's angle and k * a its sine, so the two components together
    // keep the magnitude q at any gradient. For a = 0.176 (10 degrees) and q = 5, k is 0.985 and
    // the components are about -0.87 and 4.92.
    const double k = 1.0 / std::sqrt(1.0 + a * a);
    zones.surcharge(from, to, -k * a * q, k * q);
}

/// A finer nodal layout under the wall: layer C's spacing halved, and the lines around layer C
/// given half of the wall base's spacing.
void refine(const ModelZones& zones, eng::Zone& layerC, const geometry::Point& toe,
            const geometry::Point& heel,
            const std::vector<std::pair<geometry::Point, geometry::Point>>& lines) {
    // Read before the loop because the line from toe to heel is itself among the lines passed in;
    // read inside the loop, it would already be halved. The line must exist by now, as the result
    // of boundary is used without a check.
    const double s = 0.5 * zones.boundary(toe, heel)->baselineSpacingX();
    layerC.setBaselineSpacingX(0.5 * layerC.baselineSpacingX());
    layerC.setBaselineSpacingY(0.5 * layerC.baselineSpacingY());
    for (const auto& [a, b] : lines)
        zones.boundary(a, b)->setBaselineSpacingX(s);
}
} // namespace

// Checks the dimensions before the part and the materials are added, then hands plain numbers to
// the model builder of the kind. The material entries are looked up after the materials are built,
// since the interfaces and the solids both take them.
void FootingBuilder::buildWall(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                               WizardMaterial& wall, const WallGeometryData& g, const WizardLoadData& loads,
                               bool optimizeNodalLayout) {
    if (kind != GravityWall && kind != StemWall)
        refuseDimension("A wall of this kind is not built from the wall's dimensions.");
    const bool stem = kind == StemWall;
    double hbl = g.layerBThickness;
    const double hcl = g.layerCThickness, wB = g.layerBWidth, wA = g.layerAWidth, hw = g.wallHeight,
                 bw1 = g.outerSectionWidth, bw2 = g.centreSectionWidth, bw3 = g.innerSectionWidth;
    // A gravity wall's record holds -1 here by default, which the check for negative values below
    // would refuse, so 0 takes its place.
    const double hbw = stem ? g.heelHeight : 0.0;
    // The negated comparison also refuses NaN, for which every ordering comparison is false;
    // isfinite then catches infinity.
    for (double value : {hbl, hcl, wB, wA, hw, bw1, bw2, bw3, hbw})
        if (!(value >= 0) || !std::isfinite(value))
            refuseDimension("The dimensions of the wall and its soil layers must not be negative.");
    const double a = std::tan(std::numbers::pi * g.slopeAngle / 180.0);
    // The tangent repeats every 180 degrees, so without this limit 135 degrees would pass as a
    // gradient of -1. The negated form refuses NaN as well.
    if (!(std::abs(g.slopeAngle) < 90.0))
        refuseDimension("The slope angle must lie between -90 and 90 degrees.");
    // At zero width the right boundary would fall on the heel, leaving the line between them
    // without length.
    if (!(wA > 0))
        refuseDimension("The width of layer A must be greater than zero.");
    if (!(bw2 > 0))
        refuseDimension("The width of the centre wall section must be greater than zero.");
    if (!stem && !(hw > 0))
        refuseDimension("The height of a gravity wall must be greater than zero.");
    if (stem && !(wB > 0))
        refuseDimension("The width of layer B in front of a stem wall must be greater than zero.");
    // Without layer C two materials are enough, and a third in the list may be null.
    const bool thirdLayer = hcl > 0;
    if (layers.size() < (thirdLayer ? 3u : 2u) || !layers[0] || !layers[1] || (thirdLayer && !layers[2]))
        throw std::out_of_range("The wizard gave fewer material layers than the model uses");

    // Layer B is measured up from the underside of the wall, so a stem wall's limit includes its
    // base: 6.0 + 0.8 = 6.8 m with the defaults.
    const double limit = stem ? hw + hbw : hw;
    if (hbl > limit) {
        warn(project,
             "Warning: Entered value of layer B thickness exceeds height of wall. Value of layer B thickness "
             "has "
             "been adjusted to equal height of wall.");
        // Takes limit itself because the model builders recognise ground level with the wall's top
        // by exact equality; the stem wall's builder forms the same sum hw + hbw again.
        hbl = limit;
    }

    // Opened before the part and materials are added and committed as the last step, so an
    // exception in between leaves it uncommitted. The model builder called below opens and commits
    // a ModelBuild of its own inside this one.
    ModelBuild build(project, {layers[0], layers[1], layers.size() > 2 ? layers[2] : nullptr, &wall});
    project.parts.add(new kfx::Part());
    buildLayerMaterial(project, layers, thirdLayer);
    buildFootingMaterial(project, wall);
    Entries e;
    e.layer0 = projectEntry(project, *layers[0]);
    e.layer1 = projectEntry(project, *layers[1]);
    // Null without layer C; the model builders use this entry only when hcl is greater than zero,
    // which is the same condition.
    e.layer2 = thirdLayer ? projectEntry(project, *layers[2]) : nullptr;
    e.structure = projectEntry(project, wall);
    buildInterfaceMaterials(project, layers, wall, e.layer0, e.layer1, e.layer2, e.interface0, e.interface1,
                            e.interface2, thirdLayer);
    const double q = loads.surcharge;
    if (stem)
        buildStemWallModel(project, a, hbl, hcl, wB, wA, hw, hbw, bw1, bw2, bw3, q, e, optimizeNodalLayout);
    else
        buildGravityWallModel(project, a, hbl, hcl, wB, wA, hw, bw1, bw2, bw3, q, e, optimizeNodalLayout);
    build.commit();
}

// Places the origin at the bottom left corner of the model and the wall base at height hcl. The
// corner points are computed once and reused, so neighbouring solids meet along the same lines,
// and interfaces, fixings and spacings can then be given by a line's end points.
void FootingBuilder::buildGravityWallModel(Project& project, double a, double hbl, double hcl, double wB,
                                           double wA, double hw, double bw1, double bw2, double bw3, double q,
                                           const Entries& e, bool optimizeNodalLayout) {
    if (!(hw > 0))
        refuseDimension("The height of a gravity wall must be greater than zero.");
    const double c = hcl;
    const bool flagTop = hbl == hw;
    const double xt = wB + bw1 + bw2;
    // Height of the retained surface above the wall base at the right boundary, following the
    // gradient from the back of the crest. With the defaults it is 8.25 * 0.176 + 4, about 5.45 m.
    double F = (wA + bw3) * a + hw;
    double xr = 0.0;
    if (F < 0) {
        // The surface drops to base level before the right boundary, so the boundary moves in to
        // that point. F below zero implies a negative a, so the division is defined: xt = 3.5, hw
        // = 4 and a = -1 give xr = 7.5.
        xr = xt - hw / a;
        F = 0;
        if (xt + bw3 >= xr) {
            warn(
                project,
                "Warning: Entered value of slope angle is less than angle of wall inner face. Value of slope "
                "angle has been adjusted");
            // The boundary must lie beyond the heel, or the soil would cut into the wall's back.
            // The gradient is then recomputed to match, as the surcharge uses it: bw3 = 0.25 and
            // hw = 4 give a run of 0.275 and a = -14.5.
            xr = xt + 1.1 * bw3;
            a = hw / (xt - xr);
        }
    } else {
        xr = xt + bw3 + wA;
    }
    // frontGround lies on the sloping front face, found by proportion: wB = 2, bw1 = 0.5, hw = 4
    // and hbl = 1 give x = 2.125.
    const geometry::Point rightSurface = at(xr, c + F), crestFront = at(wB + bw1, c + hw),
                          crestBack = at(xt, c + hw), leftSurface = at(0, c + hbl),
                          frontGround = at(hbl == 0 ? wB : wB + hbl * bw1 / hw, c + hbl), leftBase = at(0, c),
                          toe = at(wB, c), heel = at(xt + bw3, c), rightBase = at(xr, c),
                          bottomLeft = at(0, 0), bottomRight = at(xr, 0);
    // With neither a width in front nor a sloping front face, layer B would have no area, whatever
    // its thickness.
    const bool layerB = hbl > 0 && (wB > 0 || bw1 > 0);

    ModelBuild build(project, {});
    ModelZones zones(project);
    // The front ground is a corner of the wall wherever layer B meets its front face below the
    // crest, so that the two share the line.
    std::vector<geometry::Point> wall{toe};
    if (layerB && !flagTop)
        wall.push_back(frontGround);
    wall.insert(wall.end(), {crestFront, crestBack, heel});
    zones.solid(wall, e.structure);

    std::vector<geometry::Point> retained{crestBack, rightSurface};
    // When F is zero, rightSurface and rightBase are the same point, which must not be listed
    // twice; for the same reason there is no right-hand side to fix further down.
    if (F > 0)
        retained.push_back(rightBase);
    retained.push_back(heel);
    zones.solid(retained, e.layer0);
    zones.addMaterial(crestBack, heel, e.interface0);

    if (layerB) {
        const geometry::Point front = flagTop ? crestFront : frontGround;
        std::vector<geometry::Point> inFront{leftSurface, front};
        // At zero width toe and leftBase coincide, and layer B is a triangle under the sloping
        // face.
        if (wB > 0)
            inFront.push_back(toe);
        inFront.push_back(leftBase);
        zones.solid(inFront, e.layer1);
        zones.addMaterial(front, toe, e.interface1);
        zones.fix(leftSurface, leftBase);
    }

    if (hcl > 0) {
        // Toe and heel are corners of layer C although they lie on its straight top edge, so that
        // the wall base is a line of its own for the interface and the spacing.
        std::vector<geometry::Point> foundation{leftBase};
        if (wB > 0)
            foundation.push_back(toe);
        foundation.insert(foundation.end(), {heel, rightBase, bottomRight, bottomLeft});
        eng::Zone* layerC = zones.solid(foundation, e.layer2);
        zones.addMaterial(toe, heel, e.interface2);
        if (optimizeNodalLayout) {
            std::vector<std::pair<geometry::Point, geometry::Point>> lines;
            if (wB > 0)
                lines.emplace_back(leftBase, toe);
            lines.insert(lines.end(), {{toe, heel},
                                       {heel, rightBase},
                                       {rightBase, bottomRight},
                                       {bottomRight, bottomLeft},
                                       {bottomLeft, leftBase}});
            refine(zones, *layerC, toe, heel, lines);
        }
    }

    surcharge(zones, crestBack, rightSurface, a, q);
    if (hcl > 0) {
        zones.fix(leftBase, bottomLeft);
        zones.fix(bottomLeft, bottomRight);
        zones.fix(bottomRight, rightBase);
    } else {
        // The line from leftBase to toe exists without layer C only as the bottom of layer B, so
        // it is fixed under the same conditions.
        if (hbl > 0 && wB > 0)
            zones.fix(leftBase, toe);
        zones.fix(toe, heel);
        zones.fix(heel, rightBase);
    }
    if (F > 0)
        zones.fix(rightBase, rightSurface);
    zones.finish();
    build.commit();
}

// Works like the gravity wall's builder, but the wall has a base with a toe and a heel. Soil
// resting on the base is split off into triangles, and corners that coincide when the toe or heel
// has no width are left out.
void FootingBuilder::buildStemWallModel(Project& project, double a, double hbl, double hcl, double wB,
                                        double wA, double hw, double hbw, double bw1, double bw2, double bw3,
                                        double q, const Entries& e, bool optimizeNodalLayout) {
    if (!(wB > 0))
        refuseDimension("The width of layer B in front of a stem wall must be greater than zero.");
    // Must come before the heel height is adjusted, which is a share of hw: with both entered as
    // zero, hw becomes 5 and hbw 1.
    if (hw == 0) {
        warn(project,
             "Warning: Entered value of wall height cannot be zero. Value of wall height has been adjusted");
        hw = 5;
    }
    if (hbw == 0) {
        warn(
            project,
            "Warning: Entered value wall heel height cannot be zero. Value of heel height has been adjusted");
        hbw = 0.2 * hw;
    }
    const double H = hw + hbw;
    const double c = hcl;
    // These flags mark where two corner points coincide, and they decide below which corners are
    // listed and which lines carry an interface.
    const bool flagTop = hbl == H, flagFoot = hbl == hbw, noToe = bw1 == 0, noHeel = bw3 == 0;
    const double xs = wB + bw1 + bw2;
    double D = (wA + bw3) * a + H;
    double xr = 0.0;
    if (D < 0) {
        D = 0;
        xr = xs - H / a;
        if (xs + bw3 >= xr) {
            warn(project,
                 "Warning: Entered value of slope angle provides insufficient soil to cover back of wall. "
                 "Value "
                 "of slope angle has been adjusted");
            // The line from the stem's top to the heel's top edge is extended down to base level
            // and the run widened by a tenth. With bw3 = 3.5, H = 6.8 and hw = 6 the run is 4.36,
            // so the surface passes the heel's top level at 3.85, beyond the heel.
            xr = xs + 1.1 * bw3 * H / hw;
            a = hw / (xs - xr);
        }
    } else {
        xr = xs + bw3 + wA;
    }
    const geometry::Point rightSurface = at(xr, c + D), stemTopFront = at(wB + bw1, c + H),
                          stemTopBack = at(xs, c + H), leftSurface = at(0, c + hbl),
                          frontGround = at(hbl <= hbw ? wB : wB + bw1, c + hbl), toeTop = at(wB, c + hbw),
                          stemFrontFoot = at(wB + bw1, c + hbw), stemBackFoot = at(xs, c + hbw),
                          heelTop = at(xs + bw3, c + hbw), leftBase = at(0, c), toe = at(wB, c),
                          heel = at(xs + bw3, c), rightBase = at(xr, c), bottomLeft = at(0, 0),
                          bottomRight = at(xr, 0);

    ModelBuild build(project, {});
    ModelZones zones(project);
    std::vector<geometry::Point> wall{toe};
    // The front ground joins the outline in walking order: here on the toe's vertical face, or
    // further down on the stem's face when it is above the base. Level with the toe's top or the
    // wall's top, it is a corner already listed.
    if (hbl < hbw && kfx::notEqual(hbl, 0.0))
        wall.push_back(frontGround);
    wall.push_back(toeTop);
    if (!noToe)
        wall.push_back(stemFrontFoot);
    if (hbl > hbw && !flagTop)
        wall.push_back(frontGround);
    wall.insert(wall.end(), {stemTopFront, stemTopBack});
    if (!noHeel)
        wall.push_back(stemBackFoot);
    wall.insert(wall.end(), {heelTop, heel});
    zones.solid(wall, e.structure);

    std::vector<geometry::Point> retained{stemTopBack, rightSurface};
    if (D > 0)
        retained.push_back(rightBase);
    // Closes along the straight line from heelTop to the stem's top; the soil between that line
    // and the stem is added separately when there is a heel.
    retained.insert(retained.end(), {heel, heelTop});
    zones.solid(retained, e.layer0);
    if (noHeel) {
        zones.addMaterial(stemTopBack, heelTop, e.interface0);
    } else {
        // The triangle of soil on the heel. Its sloping side is soil against soil and gets no
        // interface; the stem's back and the heel's top do.
        zones.solid({stemTopBack, stemBackFoot, heelTop}, e.layer0);
        zones.addMaterial(stemTopBack, stemBackFoot, e.interface0);
        zones.addMaterial(stemBackFoot, heelTop, e.interface0);
    }
    zones.addMaterial(heelTop, heel, e.interface0);

    if (kfx::greater(hbl, 0.0)) {
        const geometry::Point corner = flagTop ? stemTopFront : flagFoot ? toeTop : frontGround;
        // The matching triangle on the toe: with the defaults its corners are (3.5, 2.5), (3.5,
        // 1.8) and (2.5, 1.8). The solid in front then runs from corner to toeTop and down to toe.
        if (hbl > hbw && !noToe)
            zones.solid({corner, stemFrontFoot, toeTop}, e.layer1);
        std::vector<geometry::Point> inFront{leftSurface, corner};
        if (hbl > hbw)
            inFront.push_back(toeTop);
        inFront.insert(inFront.end(), {toe, leftBase});
        zones.solid(inFront, e.layer1);
        if (hbl > hbw) {
            if (noToe) {
                zones.addMaterial(corner, toeTop, e.interface1);
            } else {
                zones.addMaterial(corner, stemFrontFoot, e.interface1);
                zones.addMaterial(stemFrontFoot, toeTop, e.interface1);
            }
            zones.addMaterial(toeTop, toe, e.interface1);
        } else {
            // The ground does not rise above the base, so layer B touches the wall only on the
            // toe's vertical face.
            zones.addMaterial(flagFoot ? toeTop : frontGround, toe, e.interface1);
        }
        zones.fix(leftSurface, leftBase);
    }

    if (hcl > 0) {
        eng::Zone* layerC = zones.solid({leftBase, toe, heel, rightBase, bottomRight, bottomLeft}, e.layer2);
        zones.addMaterial(toe, heel, e.interface2);
        if (optimizeNodalLayout)
            refine(zones, *layerC, toe, heel,
                   {{leftBase, toe},
                    {toe, heel},
                    {heel, rightBase},
                    {rightBase, bottomRight},
                    {bottomRight, bottomLeft},
                    {bottomLeft, leftBase}});
    }

    surcharge(zones, stemTopBack, rightSurface, a, q);
    if (hcl > 0) {
        zones.fix(leftBase, bottomLeft);
        zones.fix(bottomLeft, bottomRight);
        zones.fix(bottomRight, rightBase);
    } else {
        if (hbl > 0)
            zones.fix(leftBase, toe);
        zones.fix(toe, heel);
        zones.fix(heel, rightBase);
    }
    if (D > 0)
        zones.fix(rightBase, rightSurface);
    zones.finish();
    build.commit();
}

} // namespace vireo
