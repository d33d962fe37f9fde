// The slope builder of FootingBuilder.
#include "eng/Zone.h"
#include "geometry/Point.h"
#include "in2d/WaterPressureTable.h"
#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <memory>
#include <stdexcept>

namespace vireo {

namespace {

/// Refuses the first dimension the slope cannot be built with; a value that is not a number
/// fails its check.
void checkSlope(double hs, double dt, double wt, double ws, double wc) {
    if (!(hs > 0))
        throw kfx::Exception("Invalid (negative) slope height in general Slope Wizard.",
                             FootingBuilder::InvalidSlopeHeight);
    if (!(dt > 0))
        throw kfx::Exception("Invalid (negative) toe depth in general Slope Wizard.",
                             FootingBuilder::InvalidToeDepth);
    // A toe or crest of no width would make two corners of the solid one.
    if (!(wt > 0))
        throw kfx::Exception("Invalid toe width in general Slope Wizard.", FootingBuilder::InvalidToeWidth);
    if (!(ws >= 0))
        throw kfx::Exception("Invalid (negative) slope width in general Slope Wizard.",
                             FootingBuilder::InvalidSlopeWidth);
    if (!(wc > 0))
        throw kfx::Exception("Invalid (negative) crest width in general Slope Wizard.",
                             FootingBuilder::InvalidCrestWidth);
}
} // namespace

void FootingBuilder::buildSlope(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                                const SlopeGeometryData& slope, const WizardLoadData& loads) {
    (void)kind;
    if (layers.empty() || !layers.front())
        throw std::out_of_range("The slope needs the material of layer A");
    checkSlope(slope.hs, slope.dt, slope.wt, slope.ws, slope.wc);
    ModelBuild build(project, {layers.front()});
    std::vector<WizardMaterial*> used{layers.front()};
    buildLayerMaterial(project, used, false);
    PhysicalDefinition* soil = projectEntry(project, *layers.front());
    buildSlopeModel(project, slope.hs, slope.dt, slope.wt, slope.ws, slope.wc, slope.dwt, slope.wwt,
                    slope.wwc, slope.dwc, soil, loads.surcharge, slope.modelWaterTable);
    build.commit();
}

void FootingBuilder::buildSlopeModel(Project& project, double hs, double dt, double wt, double ws, double wc,
                                     double dwt, double wwt, double wwc, double dwc, PhysicalDefinition* soil,
                                     double q, bool modelWaterTable) {
    checkSlope(hs, dt, wt, ws, wc);
    const double xR = wt + ws + wc;
    double xA = wt + wwt;
    double xB = wt + ws + wwc;
    if (xA > xB) {
        warn(project,
             "The specified x-coordinates of the water table do not increase monotonically. Water table "
             "coordinates have been adjusted.");
        xA = xB = (xA + xB) * 0.5;
    }
    const geometry::Point A = at(0, dt), B = at(wt, dt), C = at(wt + ws, dt + hs), D = at(xR, dt + hs),
                          E = at(xR, 0), F = at(0, 0);
    const geometry::Point W1 = at(0, dt - dwt), W2 = at(xA, dt - dwt), W3 = at(xB, dt + hs - dwc),
                          W4 = at(xR, dt + hs - dwc);

    ModelBuild build(project, {});
    ModelZones zones(project);
    eng::Zone* ground = zones.solid({A, B, C, D, E, F}, soil);
    ground->setAdequacy(true);
    // The wizard asks for a variable surcharge: unfavourable, so that a design-code scenario applies
    // its variable-load factor to it (a neutral load is never factored).
    eng::Zone* crest = zones.boundary(C, D);
    crest->setLoadComponent(true, variableLoad, normalStress, q);
    crest->setLoadingDirection(unfavourable);
    zones.fix(D, E);
    zones.fix(E, F);
    zones.fix(F, A);
    zones.finish();

    if (modelWaterTable) {
        std::vector<geometry::Point> points;
        if (xA > 0)
            points.push_back(W1);
        points.push_back(W2);
        if (W3 != W2)
            points.push_back(W3);
        if (xR > xB)
            points.push_back(W4);
        auto table = std::make_unique<in2d::WaterPressureTable>();
        in2d::WaterPressureTable* earlier = project.waterTable();
        // The last step: a table that replaces another is what the build leaves behind.
        project.setWaterTable(table.release());
        project.waterTable()->setPoints(points);
        delete earlier;
    }
    build.commit();
}

} // namespace vireo
