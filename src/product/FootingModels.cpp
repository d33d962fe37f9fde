// The footing builders of FootingBuilder: vertically and laterally loaded footings with their
// column, and the simple footing on the surface.
#include "eng/Zone.h"
#include "geometry/Point.h"
#include "geometry/Polygon.h"
#include "kfx/part/Part.h"
#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <cmath>
#include <stdexcept>

namespace vireo {

namespace {

/// Refuses a length that must be more than zero (a field left empty reads as 0).
void requirePositive(double value, const char* what) {
    // Written as !(value > 0) so that NaN, which fails every ordering comparison, is refused too;
    // infinity would pass that test and needs isfinite.
    if (!(value > 0) || !std::isfinite(value))
        throw kfx::Exception(
            QStringLiteral("The %1 must be greater than zero.").arg(QLatin1String(what)).toUtf8().constData(),
            FootingBuilder::InvalidDimension);
}

// Checks the length of the list and the first count pointers, so the builders can dereference
// those without tests of their own. Later entries are not looked at and may be null.
void requireLayers(const std::vector<WizardMaterial*>& layers, std::size_t count) {
    if (layers.size() < count)
        throw std::out_of_range("The wizard gave fewer material layers than the model uses");
    for (std::size_t i = 0; i < count; ++i)
        if (!layers[i])
            throw std::out_of_range("The wizard gave fewer material layers than the model uses");
}

/// The pressure p on the boundary, scaled by the adequacy factor and unfavourable. The wizard asks
/// for the column's loads as variable line loads, so they are variable loads: a design-code
/// scenario applies its variable-load factor to them (as a permanent load they went unfactored,
/// and a factor on them came out too high by that factor).
void designPressure(const ModelZones& zones, const geometry::Point& a, const geometry::Point& b, double p) {
    eng::Zone* zone = zones.boundary(a, b);
    zone->setLoadComponent(true, variableLoad, normalStress, p);
    zone->setLoadingDirection(unfavourable);
}

/// An unloaded, favourable ground surface.
void zeroSurfaceLoad(const ModelZones& zones, const geometry::Point& a, const geometry::Point& b) {
    eng::Zone* zone = zones.boundary(a, b);
    zone->setLoadComponent(false, permanentLoad, normalStress, 0.0);
    zone->setLoadingDirection(favourable);
}

void structureSolid(ModelZones& zones, const std::vector<geometry::Point>& corners,
                    PhysicalDefinition* entry) {
    zones.solid(corners, entry)->setLoadingDirection(unfavourable);
}
} // namespace

// Checks the dimensions before the ModelBuild starts, then adds the materials, looks up their
// entries and hands them to the half or the full model. The order matters: the interface materials
// take the soil and structure entries as arguments, and the models take the filled Entries. An
// exception leaves before commit() is reached.
void FootingBuilder::buildFooting(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                                  WizardMaterial& footing, const FootingParameters& parameters,
                                  const WizardLoadData& loads) {
    if (kind != VerticallyLoadedFooting && kind != LaterallyLoadedFooting)
        throw kfx::Exception(
            "A footing with a column is built for a vertically or laterally loaded footing only.",
            InvalidDimension);
    const double b = parameters.footingWidth, w = parameters.soilWidth, hcl = parameters.coverLayerThickness,
                 hml = parameters.midLayerThickness, hbl = parameters.baseLayerThickness;
    double bc = parameters.columnWidth;
    requirePositive(b, "footing width");
    requirePositive(bc, "column width");
    requirePositive(w, "soil width");
    // Only the full laterally loaded model reads the right hand width; the others use soilWidth
    // alone, so a value missing here must not stop them.
    if (kind == LaterallyLoadedFooting && !parameters.halfSpace)
        requirePositive(parameters.rightSoilWidth, "right hand soil width");
    requirePositive(hml, "thickness of the mid layer");
    requirePositive(hbl, "thickness of the base layer");
    if (!(hcl >= 0) || !std::isfinite(hcl))
        throw kfx::Exception("The thickness of the cover layer must not be negative.", InvalidDimension);
    // The model functions repeat this exact test on hcl, so even a very thin cover counts as a
    // third layer. If the tests differed, a model could use layer2 and interface2 without their
    // having been filled.
    const bool thirdLayer = hcl != 0.0;
    requireLayers(layers, thirdLayer ? 3 : 2);

    // The outlines rely on the column being narrower than the footing, which leaves some footing
    // top on each side. The change comes before pv is worked out, so the total load is kept: with
    // b = 2, bc = 2.5 and a vertical load of 100, bc becomes 1 and pv 100.
    if (bc >= b) {
        warn(project,
             "Warning: Entered value of column width exceeds or equals footing width. Value of column width "
             "has "
             "been adjusted to half of the footing width.");
        bc = b / 2;
    }

    // The third layer is null when the wizard gave only two. The model functions open a ModelBuild
    // of their own with no materials and commit it before this one commits.
    ModelBuild build(project, {layers[0], layers[1], layers.size() > 2 ? layers[2] : nullptr, &footing});
    project.parts.add(new kfx::Part());
    buildLayerMaterial(project, layers, thirdLayer);
    buildFootingMaterial(project, footing);
    Entries entries;
    entries.layer0 = projectEntry(project, *layers[0]);
    entries.layer1 = projectEntry(project, *layers[1]);
    entries.layer2 = thirdLayer ? projectEntry(project, *layers[2]) : nullptr;
    entries.structure = projectEntry(project, footing);
    buildInterfaceMaterials(project, layers, footing, entries.layer0, entries.layer1, entries.layer2,
                            entries.interface0, entries.interface1, entries.interface2, thirdLayer);

    // The loads become pressures on the edge they act on. The horizontal load is divided by bc as
    // well, because the column stands bc high above the ground (y4 = y3 + bc). A vertical load of
    // 300 on bc = 0.5 gives pv = 600.
    const double pv = loads.verticalLoad / bc;
    const double ph = kind == LaterallyLoadedFooting ? loads.horizontalLoad / bc : 0.0;
    if (parameters.halfSpace)
        buildHalfFootingModel(project, entries, b, bc, w, hcl, hml, hbl, pv);
    else if (kind == VerticallyLoadedFooting)
        buildFullFootingModel(project, entries, b, bc, w, w, hcl, hml, hbl, pv, 0.0);
    else
        buildFullFootingModel(project, entries, b, bc, w, parameters.rightSoilWidth, hcl, hml, hbl, pv, ph);
    build.commit();
}

// Puts x = 0 on the footing's axis and y = 0 at the model's bottom. The levels are the footing's
// underside y1, its top y2, the ground y3 and the column's top y4: hbl = 3, hml = 0.5, hcl = 1 and
// bc = 0.5 give 3, 3.5, 4.5 and 5. wL and wR count from the footing's edges, not from its axis.
void FootingBuilder::buildFullFootingModel(Project& project, const Entries& e, double b, double bc, double wL,
                                           double wR, double hcl, double hml, double hbl, double pv,
                                           double ph) {
    const bool third = hcl != 0.0;
    const double y1 = hbl, y2 = hbl + hml, y3 = y2 + hcl, y4 = y3 + bc;
    const double xL = -(b / 2 + wL), xR = b / 2 + wR;
    const double c = bc / 2, f = b / 2;

    ModelBuild build(project, {});
    ModelZones zones(project);
    // With a cover layer the column's sides get a corner at ground level, which parts the buried
    // length with interface2 from the free length that takes ph. Without one, y3 equals y2 and the
    // corner would be there twice.
    std::vector<geometry::Point> column{at(-c, y4), at(c, y4)};
    if (third)
        column.push_back(at(c, y3));
    column.insert(column.end(), {at(c, y2), at(-c, y2)});
    if (third)
        column.push_back(at(-c, y3));
    structureSolid(zones, column, e.structure);
    // The corners at -c and c lie within the footing's top edge and split it into the part under
    // the column and the two parts beside it, which get interface2 under a cover layer.
    structureSolid(zones, {at(-f, y2), at(-c, y2), at(c, y2), at(f, y2), at(f, y1), at(-f, y1)}, e.structure);

    std::vector<geometry::Point> right;
    if (third)
        right.push_back(at(f, y3));
    right.insert(right.end(), {at(xR, y3), at(xR, y1), at(f, y1), at(f, y2)});
    zones.solid(right, e.layer1);
    std::vector<geometry::Point> left{at(xL, y3)};
    if (third)
        left.push_back(at(-f, y3));
    left.insert(left.end(), {at(-f, y2), at(-f, y1), at(xL, y1)});
    zones.solid(left, e.layer1);
    zones.solid({at(xL, y1), at(-f, y1), at(f, y1), at(xR, y1), at(xR, 0), at(xL, 0)}, e.layer0);

    // Each interface entry goes with the soil it touches: interface0 with the base layer,
    // interface1 with the mid layer and interface2 with the cover layer.
    zones.addMaterial(at(f, y1), at(-f, y1), e.interface0);
    zones.addMaterial(at(f, y2), at(f, y1), e.interface1);
    zones.addMaterial(at(-f, y2), at(-f, y1), e.interface1);
    if (third) {
        zones.solid({at(c, y3), at(f, y3), at(f, y2), at(c, y2)}, e.layer2);
        zones.solid({at(-f, y3), at(-c, y3), at(-c, y2), at(-f, y2)}, e.layer2);
        zones.addMaterial(at(c, y3), at(c, y2), e.interface2);
        zones.addMaterial(at(-c, y3), at(-c, y2), e.interface2);
        zones.addMaterial(at(c, y2), at(f, y2), e.interface2);
        zones.addMaterial(at(-c, y2), at(-f, y2), e.interface2);
    }
    designPressure(zones, at(c, y4), at(-c, y4), pv);
    zones.fix(at(xR, y3), at(xR, y1));
    zones.fix(at(xL, y3), at(xL, y1));
    zones.fix(at(xR, y1), at(xR, 0));
    zones.fix(at(xL, y1), at(xL, 0));
    zones.fix(at(xR, 0), at(xL, 0));
    // The column's left side above the ground (y3 is y2 without a cover layer).
    designPressure(zones, at(-c, y4), at(-c, y3), ph);
    zones.finish();
    build.commit();
}

// Builds the part right of the axis on the same levels as the full model. pv is a pressure and
// needs no halving: 600 on half of a column 0.5 wide carries 150, half of a load of 300.
void FootingBuilder::buildHalfFootingModel(Project& project, const Entries& e, double b, double bc, double w,
                                           double hcl, double hml, double hbl, double pv) {
    const bool third = hcl != 0.0;
    const double y1 = hbl, y2 = hbl + hml, y3 = y2 + hcl, y4 = y3 + bc;
    const double xR = b / 2 + w;
    const double c = bc / 2, f = b / 2;

    ModelBuild build(project, {});
    ModelZones zones(project);
    std::vector<geometry::Point> column{at(0, y4), at(c, y4)};
    if (third)
        column.push_back(at(c, y3));
    column.insert(column.end(), {at(c, y2), at(0, y2)});
    structureSolid(zones, column, e.structure);
    structureSolid(zones, {at(0, y2), at(c, y2), at(f, y2), at(f, y1), at(0, y1)}, e.structure);
    std::vector<geometry::Point> side;
    if (third)
        side.push_back(at(f, y3));
    side.insert(side.end(), {at(xR, y3), at(xR, y1), at(f, y1), at(f, y2)});
    zones.solid(side, e.layer1);
    zones.solid({at(0, y1), at(f, y1), at(xR, y1), at(xR, 0), at(0, 0)}, e.layer0);

    zones.addMaterial(at(0, y1), at(f, y1), e.interface0);
    zones.addMaterial(at(f, y2), at(f, y1), e.interface1);
    if (third) {
        zones.solid({at(c, y3), at(f, y3), at(f, y2), at(c, y2)}, e.layer2);
        zones.addMaterial(at(c, y3), at(c, y2), e.interface2);
        zones.addMaterial(at(c, y2), at(f, y2), e.interface2);
    }
    designPressure(zones, at(0, y4), at(c, y4), pv);
    // The corners at y2 and y1 cut the axis into three edges, in the column, the footing and the
    // base layer, and each needs the condition.
    zones.symmetry(at(0, y4), at(0, y2));
    zones.symmetry(at(0, 0), at(0, y1));
    zones.symmetry(at(0, y1), at(0, y2));
    zones.fix(at(xR, y3), at(xR, y1));
    zones.fix(at(xR, y1), at(xR, 0));
    zones.fix(at(xR, 0), at(0, 0));
    zones.finish();
    build.commit();
}

// Two fields are read differently than in buildFooting: midLayerThickness is the thickness of the
// footing itself and baseLayerThickness that of the soil under it. With no column, the load is
// spread over the whole footing width b.
void FootingBuilder::buildSimpleFooting(Project& project, std::vector<WizardMaterial*>& layers,
                                        WizardMaterial& footing, const FootingParameters& parameters,
                                        const WizardLoadData& loads) {
    const double b = parameters.footingWidth, w = parameters.soilWidth, hf = parameters.midLayerThickness,
                 hsl = parameters.baseLayerThickness;
    requirePositive(b, "footing width");
    requirePositive(w, "soil width");
    requirePositive(hf, "footing thickness");
    requirePositive(hsl, "thickness of the soil layer");
    requireLayers(layers, 1);

    ModelBuild build(project, {layers[0], &footing});
    // Holds the first layer alone, so further layers from the wizard make no materials here.
    std::vector<WizardMaterial*> used{layers[0]};
    buildLayerMaterial(project, used, false);
    buildFootingMaterial(project, footing);
    Entries entries;
    entries.layer0 = projectEntry(project, *layers[0]);
    entries.structure = projectEntry(project, footing);
    PhysicalDefinition *unused1 = nullptr, *unused2 = nullptr;
    buildInterfaceMaterials(project, used, footing, entries.layer0, nullptr, nullptr, entries.interface0,
                            unused1, unused2, false);
    buildSimpleFootingModel(project, entries, b, w, hf, hsl, parameters.halfSpace, loads.verticalLoad / b);
    build.commit();
}

// The footing stands on the ground: y1 is the surface and y2 the footing's top. left is the axis
// in the half model and the footing's left edge in the full one, which lets both share the code
// for the footing, its interface and its load.
void FootingBuilder::buildSimpleFootingModel(Project& project, const Entries& e, double b, double w,
                                             double hf, double hsl, bool halfSpace, double pv) {
    const double y1 = hsl, y2 = hsl + hf, xS = b / 2 + w, f = b / 2;
    const double left = halfSpace ? 0.0 : -f;

    ModelBuild build(project, {});
    ModelZones zones(project);
    structureSolid(zones, {at(left, y2), at(f, y2), at(f, y1), at(left, y1)}, e.structure);
    if (halfSpace)
        zones.solid({at(0, y1), at(f, y1), at(xS, y1), at(xS, 0), at(0, 0)}, e.layer0);
    else
        zones.solid({at(-xS, y1), at(-f, y1), at(f, y1), at(xS, y1), at(xS, 0), at(-xS, 0)}, e.layer0);
    zones.addMaterial(at(left, y1), at(f, y1), e.interface0);
    designPressure(zones, at(left, y2), at(f, y2), pv);
    // In the half model symmetry on the axis, one edge in the footing and one in the soil, takes
    // the place of the left hand support.
    if (halfSpace) {
        zones.symmetry(at(0, y2), at(0, y1));
        zones.symmetry(at(0, y1), at(0, 0));
        zones.fix(at(xS, y1), at(xS, 0));
        zones.fix(at(0, 0), at(xS, 0));
    } else {
        zones.fix(at(xS, y1), at(xS, 0));
        zones.fix(at(xS, 0), at(-xS, 0));
        zones.fix(at(-xS, 0), at(-xS, y1));
    }
    zeroSurfaceLoad(zones, at(f, y1), at(xS, y1));
    if (!halfSpace)
        zeroSurfaceLoad(zones, at(-xS, y1), at(-f, y1));
    zones.finish();
    build.commit();
}

// Both polygons take the points q6 to q1 in the same order, so they share the zigzag border
// exactly. With pa at (0, 2), pb at (4, 2), pd at (0, 0) and f = 0.25, the border runs between x =
// 1 and x = 3 at the heights 1.5, 1 and 0.5. At f = 0.5 x1 equals x2 and the zigzag shrinks to a
// straight line.
void FootingBuilder::splitSerpentine(geometry::Polygon& a, geometry::Polygon& b, const geometry::Point& pa,
                                     const geometry::Point& pb, const geometry::Point& pc,
                                     const geometry::Point& pd, double f) {
    const double width = pb.x() - pa.x();
    const double x1 = pa.x() + f * width, x2 = pa.x() + (1 - f) * width;
    const double h = pa.y() - pd.y();
    const geometry::Point q1 = at(x1, 0.75 * h), q2 = at(x2, 0.75 * h), q3 = at(x2, 0.5 * h),
                          q4 = at(x1, 0.5 * h), q5 = at(x1, 0.25 * h), q6 = at(x2, 0.25 * h);
    for (const geometry::Point& p : {pb, pc, q6, q5, q4, q3, q2, q1})
        a.addPoint(p);
    for (const geometry::Point& p : {pc, q6, q5, q4, q3, q2, q1, pa, pd})
        b.addPoint(p);
}

} // namespace vireo
