/*
 * Builds ready-made two-dimensional models inside a Project and saves them to files. Material
 * entries go into the project through FootingBuilder::addEntry, closed outlines become solid
 * zones, and the edges between outline corners are then looked up to receive interfaces, loads and
 * supports. Solids therefore have to exist before their edges are asked for, and a lookup that
 * finds nothing throws. Where an example is split in two, one function makes the entries and a
 * geometry function takes them as pointers, so the same shape can be built with other entries. The
 * save functions install a new project in the application before filling it.
 */
#include "product/Examples.h"

#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "eng/ZoneProperties.h"
#include "geometry/Point.h"
#include "geometry/Polygon.h"
#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/app/Application.h"
#include "kfxcore/Color.h"
#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/WizardInput.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace vireo {

namespace {
// Takes over the material. The name and weights go in first because the move into the entry leaves
// the local pointer empty.
std::unique_ptr<PhysicalDefinition> entryOf(std::unique_ptr<in2d::Material> material, const QString& name,
                                            double dryWeight, double saturatedWeight, int red, int green,
                                            int blue) {
    material->setName(name);
    material->setDryUnitWeight(dryWeight);
    material->setSaturatedUnitWeight(saturatedWeight);
    auto entry = std::make_unique<PhysicalDefinition>(std::move(material));
    entry->setColor(std::make_unique<kfx::Color>(red, green, blue, 255));
    return entry;
}

// One weight serves as both the dry and the saturated unit weight. Entries whose two weights
// differ go through entryOf directly, as the double anchor's do with 0 and 1.
std::unique_ptr<PhysicalDefinition> soilEntry(const QString& name, double c, double phi, double weight,
                                              int red, int green, int blue) {
    return entryOf(std::make_unique<in2d::MaterialMohrCoulomb>(c, phi), name, weight, weight, red, green,
                   blue);
}

// Starts from a copy of the source entry and sets both strength multipliers to 1, so the contact
// begins at the full strength of the soil. A caller that wants another contact strength changes
// the multiplier afterwards, as the trenched pipe does.
std::unique_ptr<PhysicalDefinition> interfaceEntry(const PhysicalDefinition& source) {
    auto entry = std::make_unique<PhysicalDefinition>(source);
    // For a material of another type the cast gives null, and the copy then differs from its
    // source only in colour.
    if (auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material())) {
        soil->setCohesionMultiplier(1.0);
        soil->setTanPhiMultiplier(1.0);
        soil->setName(QStringLiteral("Interface"));
    }
    entry->setColor(std::make_unique<kfx::Color>(100, 200, 200, 255));
    return entry;
}

// Adds to whatever the polygon already holds, so it expects a fresh one. The list must run round
// the outline in order.
void fill(geometry::Polygon& polygon, std::initializer_list<geometry::Point> points) {
    for (const geometry::Point& p : points)
        polygon.addPoint(p);
}

/// Adds the solid of the outline and gives it the entry.
eng::Zone* solid(eng::ZoneBuilder& builder, const std::vector<geometry::Point>& points,
                 PhysicalDefinition* entry) {
    const geometry::Polygon polygon(points);
    builder.createSolidZones(polygon);
    eng::Zone* zone = builder.zoneContaining(&polygon);
    if (!zone)
        throw kfx::Exception("An example solid was not built");
    // A null entry leaves the zone without a material, for the caller to add later, as the anchor
    // example does.
    if (entry)
        zone->physicalDefinitions()->add(entry);
    return zone;
}

// Throws rather than returning null, so callers can chain directly on the result. The two points
// are neighbouring corners of an outline already built; a point added to or removed from an
// outline therefore means changing the lookups along that edge too.
eng::Zone* boundary(const eng::ZoneBuilder& builder, const geometry::Point& a, const geometry::Point& b) {
    eng::Zone* zone = builder.zoneContainingLine(a, b);
    if (!zone)
        throw kfx::Exception("An example boundary was not built");
    return zone;
}
} // namespace

// The surcharge is 0 here and the surface zone handed back is not needed, so it ends in a local
// variable.
void buildSimpleGravityWallExample(Project& project, double H, double W, double B, double S) {
    PhysicalDefinition* soil = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Weightless cohesive soil"), 1.0, 0.0, 0.0, 69, 255, 119));
    PhysicalDefinition* wall = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Concrete"), 10000.0, 0.0, 24.0, 200, 200, 200));
    PhysicalDefinition* interface = FootingBuilder::addEntry(project, interfaceEntry(*soil));
    eng::Zone* surface = nullptr;
    buildSimpleGravityWallGeometry(project, H, W, B, S, 0.0, soil, wall, interface, surface);
}

// Adds the three entries without testing for null, unlike the double anchor and pipe geometries,
// where the contact entry may be null. The surface argument is set only once the solids and the
// front edge have been found, so after an earlier exception it still holds the caller's value.
void buildSimpleGravityWallGeometry(Project& project, double H, double W, double B, double S, double q,
                                    PhysicalDefinition* soil, PhysicalDefinition* wall,
                                    PhysicalDefinition* interface, eng::Zone*& surface) {
    eng::ZoneBuilder builder(&project);
    // The wall takes the corners a, b, e, d and the backfill b, c, f, e, so both share the edge
    // b-e. With H = 1, W = 0.5, B = 2 and S = 0.1, c would lie at (2.5, 1.2); the shipped S = 0
    // puts it at (2.5, 1).
    const geometry::Point a(0, H, 0), b(W, H, 0), c(W + B, H + B * S, 0), d(0, 0, 0), e(W, 0, 0),
        f(W + B, 0, 0);
    geometry::Polygon backfill;
    fill(backfill, {b, c, f, e});
    geometry::Polygon wallOutline;
    fill(wallOutline, {a, b, e, d});
    builder.createSolidZones(backfill);
    builder.createSolidZones(wallOutline);

    eng::Zone* backfillZone = builder.zoneContaining(&backfill);
    eng::Zone* wallZone = builder.zoneContaining(&wallOutline);
    if (!backfillZone || !wallZone)
        throw kfx::Exception("An example solid was not built");
    backfillZone->physicalDefinitions()->add(soil);
    wallZone->physicalDefinitions()->add(wall);
    // The edge b-e is the back of the wall, where it meets the backfill; the interface applies to
    // this edge alone.
    boundary(builder, b, e)->physicalDefinitions()->add(interface);

    // A unit stress acts on the free face of the wall, on the side away from the backfill.
    eng::Zone* front = boundary(builder, a, d);
    front->setLoadComponent(true, permanentLoad, normalStress, 1.0);
    front->setLoadingDirection(unfavourable);
    surface = boundary(builder, b, c);
    // Set even when q is 0, so the zone handed back already carries its load component.
    surface->setLoadComponent(false, permanentLoad, normalStress, q);
    surface->setLoadingDirection(favourable);

    // The wall's base gets a different support from the backfill's base and far end, which are
    // both fixed.
    boundary(builder, d, e)->setSupportTypeCode(symmetrySupport);
    boundary(builder, c, f)->setSupportTypeCode(fixedSupport);
    boundary(builder, e, f)->setSupportTypeCode(fixedSupport);
    builder.updateViews();
}

void buildConstructedSlopeExample(Project& project) {
    PhysicalDefinition* strong = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Strong cohesive soil"), 100.0, 0.0, 20.0, 69, 23, 219));
    PhysicalDefinition* weak = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Weak cohesive soil"), 20.0, 0.0, 18.0, 69, 83, 219));
    PhysicalDefinition* concrete = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Concrete"), 10000.0, 0.0, 24.0, 200, 200, 200));
    // Offered to the user; the example assigns it nowhere.
    FootingBuilder::addEntry(project, interfaceEntry(*strong));

    // The outlines that follow are stacked from the base up. Where a neighbour's corner falls on a
    // straight edge, the point is listed in that edge's outline as well: (12, 5) ends the wall's
    // base on the layer top from (10, 5) to (22, 5), and (14, 10) and (18, 10) mark the ends of
    // the footing. This makes adjoining outlines meet corner to corner.
    eng::ZoneBuilder builder(&project);
    // Boundaries at half the solids' spacing (m), as the check before a solve recommends: at the
    // solids' own spacing every boundary is flagged and the window's solve stops for it.
    geometry::Vector boundaryResolution(1.0, 0.0, 0.0);
    boundaryResolution.setLength(0.5);
    builder.default1DProperties()->setResolution(boundaryResolution);
    builder.default2DProperties()->setResolution(geometry::Vector(1.0, 1.0, 0.0));

    solid(builder, std::vector<geometry::Point>{at(0, 0), at(4, 2), at(22, 2), at(22, 0)}, strong);
    // The weak layer, one unit thick between the heights 2 and 3.
    solid(builder, std::vector<geometry::Point>{at(4, 2), at(6, 3), at(22, 3), at(22, 2)}, weak);
    solid(builder, std::vector<geometry::Point>{at(6, 3), at(10, 5), at(12, 5), at(22, 5), at(22, 3)},
          strong);
    solid(builder,
          std::vector<geometry::Point>{at(12, 5), at(12, 9), at(14, 10), at(18, 10), at(22, 10), at(22, 5)},
          strong);
    solid(builder, std::vector<geometry::Point>{at(18, 10), at(18, 10.5), at(22, 12.5), at(22, 10)}, strong);
    // The retaining wall: 4 high, 2 wide at its base and 1 wide at its top, with a sloping front
    // and a vertical back at x = 12.
    solid(builder, std::vector<geometry::Point>{at(10, 5), at(11, 9), at(12, 9), at(12, 5)}, concrete);
    solid(builder, std::vector<geometry::Point>{at(14, 10), at(14, 10.5), at(18, 10.5), at(18, 10)},
          concrete);

    // The base is one edge, but the right side is five, one for each solid that ends at x = 22.
    // Changing a layer's height there means changing its pair here, or the lookup throws.
    const std::pair<geometry::Point, geometry::Point> rightAndBase[] = {
        {at(0, 0), at(22, 0)},  {at(22, 0), at(22, 2)},  {at(22, 2), at(22, 3)},
        {at(22, 3), at(22, 5)}, {at(22, 5), at(22, 10)}, {at(22, 10), at(22, 12.5)}};
    for (const auto& [a, b] : rightAndBase)
        boundary(builder, a, b)->setSupportTypeCode(fixedSupport);
    // The top of the footing, 4 wide, carries the unit load.
    boundary(builder, at(14, 10.5), at(18, 10.5))->setLoadComponent(true, variableLoad, normalStress, 1.0);
    builder.updateViews();
}

void buildAnchorExample(Project& project, double H, double t, double b, double L) {
    eng::ZoneBuilder builder(&project);
    // The point (b, t) lies on the straight bottom of the soil and splits it: from 0 to b the soil
    // rests on the plate, from b to L it gets a fixed support of its own. With the shipped H = 6,
    // t = 0.1, b = 0.5 and L = 4, the plate is 0.5 by 0.1 under soil 4 wide and 5.9 high.
    const std::vector<geometry::Point> soil{at(0, H), at(L, H), at(L, t), at(b, t), at(0, t)};
    const std::vector<geometry::Point> plate{at(0, t), at(b, t), at(b, 0), at(0, 0)};
    eng::Zone* soilZone = solid(builder, soil, nullptr);
    eng::Zone* plateZone = solid(builder, plate, nullptr);

    // Names make the entries tell apart in the lists; a project holds each name once.
    PhysicalDefinition* groundEntry = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Anchor soil"), 1.0, 0.0, 1.0, 69, 255, 119));
    PhysicalDefinition* plateEntry = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Anchor plate"), 10000.0, 0.0, 1.0, 121, 121, 121));
    soilZone->physicalDefinitions()->add(groundEntry);
    plateZone->physicalDefinitions()->add(plateEntry);

    // The load acts on the underside of the plate, which therefore has no support; both of the
    // plate's vertical sides get the symmetry support below.
    boundary(builder, at(0, 0), at(b, 0))->setLoadComponent(true, variableLoad, normalStress, 1.0);
    boundary(builder, at(0, H), at(0, t))->setSupportTypeCode(symmetrySupport);
    boundary(builder, at(0, t), at(0, 0))->setSupportTypeCode(symmetrySupport);
    boundary(builder, at(b, t), at(b, 0))->setSupportTypeCode(symmetrySupport);
    boundary(builder, at(L, H), at(L, t))->setSupportTypeCode(fixedSupport);
    boundary(builder, at(L, t), at(b, t))->setSupportTypeCode(fixedSupport);
    builder.updateViews();
}

void buildDoubleAnchorExample(Project& project, int n, double hB, double hP, double hS, double g, double h0,
                              double wS, double wP, double wB, double wM) {
    PhysicalDefinition* soil =
        FootingBuilder::addEntry(project, entryOf(std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 0.0),
                                                  QStringLiteral("Footing soil"), 0.0, 1.0, 145, 236, 236));
    PhysicalDefinition* footing =
        FootingBuilder::addEntry(project, entryOf(std::make_unique<in2d::MaterialMohrCoulomb>(1000.0, 0.0),
                                                  QStringLiteral("Footing"), 0.0, 1.0, 170, 170, 170));
    PhysicalDefinition* smooth =
        FootingBuilder::addEntry(project, entryOf(std::make_unique<in2d::MaterialMohrCoulomb>(0.0, 0.0),
                                                  QStringLiteral("Smooth"), 0.0, 1.0, 10, 170, 17));
    auto cutoff = std::make_unique<in2d::MaterialCutoff>(0.0, 1e30);
    // Moving a unique_ptr passes on the object without relocating it, so this plain pointer can
    // still set the limits after entryOf has taken the material. It is last used before the entry
    // itself goes to the project.
    in2d::MaterialCutoff* limits = cutoff.get();
    auto cutoffEntry = entryOf(std::move(cutoff), QStringLiteral("Tension Cutoff"), 0.0, 0.0, 30, 30, 30);
    limits->setLimitingTensileStress(0.0);
    limits->setLimitingCompressiveStress(1e30);
    // The returned pointer is dropped because no zone of this example takes the cutoff.
    FootingBuilder::addEntry(project, std::move(cutoffEntry));

    eng::Zone* surface = nullptr;
    buildDoubleAnchorGeometry(project, n, hB, hP, hS, g, h0, wS, wP, wB, wM, 0.0, soil, footing, smooth,
                              surface);
}

// Builds the soil and the anchor as two outlines that trace the same stepped profile in opposite
// directions. A null smooth entry leaves the contact without an interface, but its edges are still
// looked up and must exist.
void buildDoubleAnchorGeometry(Project& project, int n, double hB, double hP, double hS, double g, double h0,
                               double wS, double wP, double wB, double wM, double q, PhysicalDefinition* soil,
                               PhysicalDefinition* footing, PhysicalDefinition* smooth, eng::Zone*& surface) {
    if (n < 1)
        throw kfx::Exception("A double anchor needs at least one anchor element");
    // Widths are halved because only the side x >= 0 is modelled.
    const double cS = wS / 2, cP = wP / 2, cB = wB / 2, cM = wM / 2;
    // A is the bottom of the block and T the ground surface. The shipped n = 2, hP = g = h0 = 1
    // and hB = hS = 2 give A = 3 and T = 7: one plate from 1 to 2, a gap up to 3, and the block
    // from 3 to 5. With n = 0, A would be -1.
    const double A = (hP + g) * (n - 1) + h0;
    const double T = A + hB + hS;
    // Bottoms of the plates, lowest first.
    std::vector<double> bottoms;
    for (int j = 0; j <= n - 2; ++j)
        bottoms.push_back((hP + g) * j + h0);

    // Runs along the surface, down the far side, back along the base and then up the anchor's
    // profile, which is why the plates are taken lowest first and the block last.
    std::vector<geometry::Point> ground{at(cS, T), at(cM, T), at(cM, 0), at(cS, 0)};
    for (double L : bottoms)
        for (const geometry::Point& p : {at(cS, L), at(cP, L), at(cP, L + hP), at(cS, L + hP)})
            ground.push_back(p);
    for (const geometry::Point& p : {at(cS, A), at(cB, A), at(cB, A + hB), at(cS, A + hB)})
        ground.push_back(p);

    // Goes down the same profile from the top of the shaft, so the plates are taken in reverse.
    // With n = 1 there are no plates, A equals h0, and the outline closes straight from the
    // underside of the block.
    std::vector<geometry::Point> anchor{at(0, T),       at(cS, T), at(cS, A + hB),
                                        at(cB, A + hB), at(cB, A), at(cS, A)};
    for (auto L = bottoms.rbegin(); L != bottoms.rend(); ++L)
        for (const geometry::Point& p : {at(cS, *L + hP), at(cP, *L + hP), at(cP, *L), at(cS, *L)})
            anchor.push_back(p);
    anchor.push_back(at(0, h0));

    eng::ZoneBuilder builder(&project);
    solid(builder, ground, soil);
    solid(builder, anchor, footing);

    auto smoothOn = [&](const geometry::Point& a, const geometry::Point& b) {
        eng::Zone* zone = boundary(builder, a, b);
        if (smooth)
            zone->physicalDefinitions()->add(smooth);
    };
    smoothOn(at(cS, T), at(cS, A + hB));
    smoothOn(at(cS, A + hB), at(cB, A + hB));
    smoothOn(at(cB, A + hB), at(cB, A));
    smoothOn(at(cB, A), at(cS, A));
    // Holds the underside of the element just passed, so each turn can cover the piece of shaft
    // down to the next plate. In the shipped case the shaft piece runs from 3 to 2, followed by
    // the plate's top, tip and underside, and above becomes 1.
    double above = A;
    for (auto L = bottoms.rbegin(); L != bottoms.rend(); ++L) {
        smoothOn(at(cS, above), at(cS, *L + hP));
        smoothOn(at(cS, *L + hP), at(cP, *L + hP));
        smoothOn(at(cP, *L + hP), at(cP, *L));
        smoothOn(at(cP, *L), at(cS, *L));
        above = *L;
    }

    // The negative sign pulls where the other examples push. The factor spreads a unit stress over
    // the block's width onto the narrower shaft: with wB = 1 and wS = 0.1 the stress is -10, and
    // over the half shaft of 0.05 it gives 0.5, the same force as 1 over the half block of 0.5. wS
    // must not be zero.
    boundary(builder, at(0, T), at(cS, T))->setLoadComponent(true, variableLoad, normalStress, -wB / wS);
    surface = boundary(builder, at(cS, T), at(cM, T));
    surface->setLoadComponent(false, permanentLoad, normalStress, q);

    boundary(builder, at(0, T), at(0, h0))->setSupportTypeCode(symmetrySupport);
    // The strip below the shaft, from x = 0 to cS, belongs to neither outline, so under the anchor
    // the soil's own left edge at cS takes the symmetry support.
    boundary(builder, at(cS, h0), at(cS, 0))->setSupportTypeCode(symmetrySupport);
    boundary(builder, at(cM, T), at(cM, 0))->setSupportTypeCode(fixedSupport);
    boundary(builder, at(cM, 0), at(cS, 0))->setSupportTypeCode(fixedSupport);
    builder.updateViews();
}

void buildTrenchedPipeExample(Project& project, double cohesion, double soilWeight, double cohesionGradient,
                              double pipeWeight, double interfaceCohesionMultiplier, double e, double y0,
                              double d, double D, int k, double h, double a, double b) {
    auto clay = std::make_unique<in2d::MaterialMohrCoulomb>(cohesion, 0.0);
    // The datum is a height in model coordinates; the shipped e = 2, D = 1 and y0 = 2 put it at 5.
    clay->setDatumDepthForCohesion(e + D + y0);
    clay->setCohesionGradient(cohesionGradient);
    PhysicalDefinition* soil =
        FootingBuilder::addEntry(project, entryOf(std::move(clay), QStringLiteral("Cohesive soil"),
                                                  soilWeight, soilWeight, 69, 255, 119));
    PhysicalDefinition* pipe =
        FootingBuilder::addEntry(project, entryOf(std::make_unique<in2d::Material>(), QStringLiteral("Pipe"),
                                                  pipeWeight, pipeWeight, 200, 200, 200));
    auto interface = interfaceEntry(*soil);
    // Replaces the multiplier of 1 that interfaceEntry has just set, and does so before the entry
    // goes to the project.
    if (auto* contact = dynamic_cast<in2d::MaterialMohrCoulomb*>(interface->material()))
        contact->setCohesionMultiplier(interfaceCohesionMultiplier);
    PhysicalDefinition* contact = FootingBuilder::addEntry(project, std::move(interface));
    buildTrenchedPipeGeometry(project, y0, d, D, k, h, a, b, 1.0, soil, pipe, contact);
}

// Works out the pipe's facets, then the level where soil and pipe part, and puts that contact
// point into both outlines so that they share every edge below it. A null interface leaves those
// edges without a contact entry.
void buildTrenchedPipeGeometry(Project& project, double y0, double d, double D, int k, double h, double a,
                               double b, double V, PhysicalDefinition* soil, PhysicalDefinition* pipe,
                               PhysicalDefinition* interface) {
    if (k < 1 || D <= 0)
        throw kfx::Exception("A trenched pipe needs a diameter and at least one facet per quarter");
    const double M = D / 2;
    const double yc = y0 + M;
    // The angle of one facet, with 4k facets to the full circle: 22.5 degrees for k = 4.
    const double delta = 2 * std::numbers::pi / (4 * k);
    std::vector<geometry::Point> rim;
    for (int i = 0; i < 2 * k; ++i) {
        // Angles run from the top of the pipe down its right side. The half step puts the vertices
        // at 11.25, 33.75 and so on to 168.75 degrees for k = 4, so a flat facet is centred on the
        // axis at the top and at the bottom.
        const double theta = (i + 0.5) * delta;
        rim.push_back(at(M * std::sin(theta), yc + M * std::cos(theta)));
    }
    // Crown and invert are the midpoints of those flat facets, so they lie slightly inside the
    // circle: for D = 1, y0 = 2 and k = 4 at about 2.990 and 2.010 instead of 3 and 2.
    const geometry::Point crown = at(0, yc + M * std::cos(delta / 2));
    const geometry::Point invert = at(0, yc - M * std::cos(delta / 2));

    // Keeps h / M below 1, so that asin stays in its domain and alpha below 90 degrees.
    if (h >= M)
        h = 0.99 * M;
    const double alpha = std::asin(h / M);
    const double beta = std::acos((alpha + std::sin(alpha) * std::cos(alpha) * (1 + 2 * a * b)) /
                                  (2 * std::sin(alpha) * (1 + a * b)));
    // yf is the level of the soil surface away from the pipe, and yt the level where the circle
    // has the half-width h. The terms in beta cancel, so yt equals y0 + M * (1 - cos(alpha)). With
    // the shipped values yf is about 2.0056, yt about 2.0101, and the berm ends at x = 0.2.
    const double yf = y0 + M * (1 - std::cos(beta));
    const double yt = yf + M * (std::cos(beta) - std::cos(alpha));
    const double foot = h * (1 + b);

    // The first rim vertex below the contact level; the contact point lies on the facet above it.
    std::size_t below = 0;
    while (below < rim.size() && rim[below].y() >= yt)
        ++below;
    // An h too small for the facets ends here, because the contact level then falls below the
    // bottom facet. In the shipped case h must exceed M * sin(delta / 2), about 0.0975; 0.1
    // passes, 0.09 throws. An h of 0 makes beta NaN, every comparison with yt fails, below stays
    // 0, and it throws as well.
    if (below == 0 || below == rim.size())
        throw kfx::Exception("The pipe's contact level lies outside its rim");
    const geometry::Point& upper = rim[below - 1];
    const geometry::Point& lower = rim[below];
    // The loop left upper at or above yt and lower below it, so the divisor is positive and s lies
    // from 0 up to 1. As C is on the straight facet and not on the circle, its x is about 0.0987
    // in the shipped case, a little under h.
    const double s = (upper.y() - yt) / (upper.y() - lower.y());
    const geometry::Point C = at(upper.x() + s * (lower.x() - upper.x()), yt);

    // C is inserted between its two neighbouring vertices. Otherwise the pipe would have one long
    // edge where the soil outline starts partway along it.
    std::vector<geometry::Point> pipeOutline{crown};
    pipeOutline.insert(pipeOutline.end(), rim.begin(), rim.begin() + static_cast<std::ptrdiff_t>(below));
    pipeOutline.push_back(C);
    pipeOutline.insert(pipeOutline.end(), rim.begin() + static_cast<std::ptrdiff_t>(below), rim.end());
    pipeOutline.push_back(invert);

    // From C down the rim to the invert, down the axis, along the base, up the far side and back
    // along the surface to the foot of the berm; the closing edge back to C is the berm's slope.
    std::vector<geometry::Point> soilOutline{C};
    soilOutline.insert(soilOutline.end(), rim.begin() + static_cast<std::ptrdiff_t>(below), rim.end());
    for (const geometry::Point& p : {invert, at(0, 0), at(M + d, 0), at(M + d, yf), at(foot, yf)})
        soilOutline.push_back(p);

    eng::ZoneBuilder builder(&project);
    solid(builder, pipeOutline, pipe);
    solid(builder, soilOutline, soil);

    // Walks the shared edges from C to the last rim vertex; the half facet from there to the
    // invert follows after the loop.
    geometry::Point previous = C;
    for (std::size_t i = below; i < rim.size(); ++i) {
        eng::Zone* contact = boundary(builder, previous, rim[i]);
        if (interface)
            contact->physicalDefinitions()->add(interface);
        previous = rim[i];
    }
    if (eng::Zone* last = boundary(builder, previous, invert); interface)
        last->physicalDefinitions()->add(interface);

    // The loaded edge is half of the top facet. Dividing V by the facet's full width puts V / 2 on
    // the modelled half: for V = 1, M = 0.5 and k = 4 the width is about 0.195 and the stress
    // about 5.13.
    boundary(builder, crown, rim.front())
        ->setLoadComponent(true, variableLoad, normalStress, V / (2 * M * std::sin(delta / 2)));
    boundary(builder, crown, invert)->setSupportTypeCode(symmetrySupport);
    boundary(builder, invert, at(0, 0))->setSupportTypeCode(symmetrySupport);
    boundary(builder, at(0, 0), at(M + d, 0))->setSupportTypeCode(fixedSupport);
    boundary(builder, at(M + d, 0), at(M + d, yf))->setSupportTypeCode(fixedSupport);
    builder.updateViews();
}

// The list is built on the first call and shared from then on. The lambdas capture nothing, which
// lets them convert to the plain function pointer in ExampleProject.
const std::vector<ExampleProject>& exampleProjects() {
    static const std::vector<ExampleProject> examples{
        {"simpleGravityWall.vireo", "Simple Gravity Wall",
         [](Project& p) { buildSimpleGravityWallExample(p, 1.0, 0.5, 2.0, 0.0); }},
        {"constructedSlope.vireo", "Constructed Slope", [](Project& p) { buildConstructedSlopeExample(p); }},
        {"anchor.vireo", "Anchor", [](Project& p) { buildAnchorExample(p, 6.0, 0.1, 0.5, 4.0); }},
        // Two elements, the block and one plate: with none the block would reach below the base.
        {"doubleAnchor.vireo", "Double Anchor",
         [](Project& p) { buildDoubleAnchorExample(p, 2, 2.0, 1.0, 2.0, 1.0, 1.0, 0.1, 1.0, 1.0, 5.0); }},
        {"trenchedPipe.vireo", "Trenched Pipe",
         [](Project& p) {
             buildTrenchedPipeExample(p, 1.0, 1.5, 0.0, 1.0, 1.0, 2.0, 2.0, 2.0, 1.0, 4, 0.1, 0.5, 1.0);
         }},
    };
    return examples;
}

// An exception from the example's builder is not caught here and reaches the caller; the return
// value reports only the save.
bool saveExampleProject(kfx::Application& application, const ExampleProject& example,
                        const QString& fileName) {
    auto* project = new Project();
    application.setProject(project);
    example.build(*project);
    project->setTitle(QString::fromLatin1(example.title));
    return project->save(fileName, false);
}

// The position in the list is the kind's number, so a new kind needs its name at the matching
// place.
const QStringList& projectKindNames() {
    static const QStringList names{"verticallyLoadedFooting",
                                   "laterallyLoadedFooting",
                                   "simpleFooting",
                                   "gravityWall",
                                   "stemWall",
                                   "pipeline",
                                   "proppedWall",
                                   "slope",
                                   "gabionWall",
                                   "reinforcedSoilWall",
                                   "sheetPileWall"};
    return names;
}

// Unlike saveExampleProject, turns a standard exception from the wizard's build into a log entry
// and false. The partly built project is still the application's project at that point.
bool saveWizardModel(kfx::Application& application, int kind, const QString& fileName) {
    auto* project = new Project();
    application.setProject(project);
    try {
        WizardInput input(kind);
        input.build(*project);
    } catch (const std::exception& failure) {
        application.log(QString::fromUtf8(failure.what()));
        return false;
    }
    // The analysis settings follow the build, so they are the values that reach the saved file.
    project->setTargetNumberOfNodes(500);
    project->setSolveType(kind == Slope ? 1 : 0);
    return project->save(fileName, false);
}

} // namespace vireo
