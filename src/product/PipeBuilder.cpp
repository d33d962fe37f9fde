// The pipe builder of FootingBuilder.
#include "eng/Zone.h"
#include "geometry/Point.h"
#include "kfx/part/Part.h"
#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vireo {

namespace {

void checkPipe(double dc, double db, double w, double b, double t, int n) {
    for (double value : {dc, db, w, b, t})
        if (!(value > 0) || !std::isfinite(value))
            refuseDimension("The depths and widths of the pipe and its soil must be greater than zero.");
    if (!(b > 2 * t))
        refuseDimension("The pipe diameter (b) should be greater than twice the pipe wall thickness (t).");
    if (n < 1)
        refuseDimension("A quarter of the pipe needs at least one vertex.");
}

void loadLine(const ModelZones& zones, const geometry::Point& a, const geometry::Point& b, bool adequacy,
              int category, double value, int direction) {
    eng::Zone* zone = zones.boundary(a, b);
    zone->setLoadComponent(adequacy, category, normalStress, value);
    zone->setLoadingDirection(direction);
}
} // namespace

void FootingBuilder::buildPipe(Project& project, int kind, std::vector<WizardMaterial*>& layers,
                               WizardMaterial& pipe, const PipeGeometryData& g, const WizardLoadData& loads) {
    (void)kind;
    checkPipe(g.depthAbove, g.depthBelow, g.sideWidth, g.diameter, g.wallThickness, g.quarterVertices);
    if (layers.empty() || !layers.front())
        throw std::out_of_range("The pipe needs the material of its soil");

    ModelBuild build(project, {layers.front(), &pipe});
    project.parts.add(new kfx::Part());
    std::vector<WizardMaterial*> used{layers.front()};
    buildLayerMaterial(project, used, false);
    buildFootingMaterial(project, pipe);
    PhysicalDefinition* soil = projectEntry(project, *layers.front());
    PhysicalDefinition* structure = projectEntry(project, pipe);
    PhysicalDefinition *contact = nullptr, *scratch = nullptr;
    buildInterfaceMaterials(project, used, pipe, soil, nullptr, nullptr, contact, scratch, scratch, false);
    buildPipeModel(project, g.depthAbove, g.depthBelow, g.sideWidth, g.diameter, g.wallThickness,
                   g.quarterVertices, loads.surcharge, g.symmetricalHalfSpace, soil, structure, contact,
                   loads.verticalLoad, loads.horizontalLoad);
    build.commit();
}

void FootingBuilder::buildPipeModel(Project& project, double dc, double db, double w, double b, double t,
                                    int n, double q, bool half, PhysicalDefinition* soil,
                                    PhysicalDefinition* pipe, PhysicalDefinition* interface, double V,
                                    double H) {
    checkPipe(dc, db, w, b, t, n);
    const double R = b / 2, r = R - t;
    const int N = 4 * n;
    const double step = 2 * std::numbers::pi / N, alpha = step / 2;
    const double yc = db + R, Ht = db + b + dc, X = R + w;
    const double L = 2 * r * std::sin(alpha);
    std::vector<geometry::Point> outer, inner;
    for (int k = 0; k < N; ++k) {
        const double theta = alpha + k * step;
        outer.push_back(at(R * std::sin(theta), yc + R * std::cos(theta)));
        inner.push_back(at(r * std::sin(theta), yc + r * std::cos(theta)));
    }
    const geometry::Point outerTop = at(0, yc + R * std::cos(alpha)),
                          outerBottom = at(0, yc - R * std::cos(alpha)),
                          innerTop = at(0, yc + r * std::cos(alpha)),
                          innerBottom = at(0, yc - r * std::cos(alpha));
    const geometry::Point topLeft = at(-X, Ht), topCentre = at(0, Ht), topRight = at(X, Ht),
                          bottomLeft = at(-X, 0), bottomCentre = at(0, 0), bottomRight = at(X, 0);
    const auto o = [&outer](int k) { return outer[static_cast<std::size_t>(k)]; };
    const auto i = [&inner](int k) { return inner[static_cast<std::size_t>(k)]; };

    ModelBuild build(project, {});
    ModelZones zones(project);
    if (!half) {
        std::vector<geometry::Point> leftHalf{outerTop};
        for (int k = N - 1; k >= 2 * n; --k)
            leftHalf.push_back(o(k));
        leftHalf.insert(leftHalf.end(), {outerBottom, innerBottom});
        for (int k = 2 * n; k <= N - 1; ++k)
            leftHalf.push_back(i(k));
        leftHalf.push_back(innerTop);
        zones.solid(leftHalf, pipe);
    }
    std::vector<geometry::Point> rightHalf{outerTop};
    for (int k = 0; k <= 2 * n - 1; ++k)
        rightHalf.push_back(o(k));
    rightHalf.insert(rightHalf.end(), {outerBottom, innerBottom});
    for (int k = 2 * n - 1; k >= 0; --k)
        rightHalf.push_back(i(k));
    rightHalf.push_back(innerTop);
    zones.solid(rightHalf, pipe);

    if (!half) {
        std::vector<geometry::Point> leftBlock{topCentre, outerTop};
        for (int k = N - 1; k >= 2 * n; --k)
            leftBlock.push_back(o(k));
        leftBlock.insert(leftBlock.end(), {outerBottom, bottomCentre, bottomLeft, topLeft});
        zones.solid(leftBlock, soil);
    }
    std::vector<geometry::Point> rightBlock{topCentre, outerTop};
    for (int k = 0; k <= 2 * n - 1; ++k)
        rightBlock.push_back(o(k));
    rightBlock.insert(rightBlock.end(), {outerBottom, bottomCentre, bottomRight, topRight});
    zones.solid(rightBlock, soil);

    if (!half) {
        zones.addMaterial(outerTop, o(N - 1), interface);
        for (int k = N - 1; k >= 2 * n + 1; --k)
            zones.addMaterial(o(k), o(k - 1), interface);
        zones.addMaterial(o(2 * n), outerBottom, interface);
    }
    zones.addMaterial(outerTop, o(0), interface);
    for (int k = 0; k <= 2 * n - 2; ++k)
        zones.addMaterial(o(k), o(k + 1), interface);
    zones.addMaterial(o(2 * n - 1), outerBottom, interface);

    // The wizard asks for a permanent surcharge and variable line loads on the pipe; a design-code
    // scenario factors each by its own category (a favourable variable surcharge would be dropped).
    if (!half)
        loadLine(zones, topLeft, topCentre, false, permanentLoad, q, favourable);
    loadLine(zones, topCentre, topRight, false, permanentLoad, q, favourable);
    if (!half)
        loadLine(zones, i(N - 1), innerTop, true, variableLoad, V / L, unfavourable);
    loadLine(zones, innerTop, i(0), true, variableLoad, V / L, unfavourable);
    if (!half)
        loadLine(zones, i(n - 1), i(n), true, variableLoad, H / L, unfavourable);

    if (half) {
        zones.symmetry(topCentre, outerTop);
        zones.symmetry(outerTop, innerTop);
        zones.symmetry(innerBottom, outerBottom);
        zones.symmetry(outerBottom, bottomCentre);
        zones.fix(bottomCentre, bottomRight);
        zones.fix(bottomRight, topRight);
    } else {
        zones.fix(topLeft, bottomLeft);
        zones.fix(bottomLeft, bottomCentre);
        zones.fix(bottomCentre, bottomRight);
        zones.fix(bottomRight, topRight);
    }
    zones.finish();
    build.commit();
}

} // namespace vireo
