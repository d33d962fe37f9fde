#include "product/ReinforcedSoilWallBuilder.h"

#include "eng/Zone.h"
#include "geometry/Point.h"
#include "in2d/MaterialSoilNail.h"
#include "kfxcore/Color.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "kfx/part/Part.h"
#include "product/FootingBuilder.h"
#include "product/GabionWallBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <cmath>
#include <stdexcept>

namespace vireo {

namespace {
constexpr int pullOutForceDiagram = 1;

void checkWall(double hb, double wA, double wB, double wC, double so, double ww, double hw, double N,
               double wRb, double wRt) {
    for (double value : {hb, wB, so, ww, hw, wRb, wRt})
        if (!(value > 0) || !std::isfinite(value))
            refuseDimension(
                "The thicknesses, widths, heights and lengths of the reinforced-soil wall must be greater "
                "than "
                "zero.");
    if (!(wA >= 0) || !(wC >= 0) || !std::isfinite(wA) || !std::isfinite(wC))
        refuseDimension("The widths of layer A and of region C must not be negative.");
    if (!(N >= 2) || N != std::floor(N) || N > 1e6)
        refuseDimension("The number of blocks must be a whole number of at least 2.");
}

eng::Zone* region(ModelZones& zones, const std::vector<geometry::Point>& corners, PhysicalDefinition* entry) {
    eng::Zone* zone = zones.solid(corners);
    zone->addPhysicalDefinition(entry);
    return zone;
}

void lineMaterial(const ModelZones& zones, const geometry::Point& a, const geometry::Point& b,
                  PhysicalDefinition* entry) {
    eng::Zone* zone = zones.boundary(a, b);
    if (entry)
        zone->addPhysicalDefinition(entry);
}
} // namespace

void ReinforcedSoilWallBuilder::buildReinforcedSoilWall(
    Project& project, std::vector<WizardMaterial*>& layers, WizardMaterial& structure,
    WizardMaterial& reinforcement, const ReinforcedSoilWallGeometryData& g, const WizardLoadData& loads) {
    checkWall(g.layerBThickness, g.layerAWidth, g.layerBWidth, g.layerCWidth, g.reinforcementOffset,
              g.wallWidth, g.blockHeight, g.numberOfBlocks, g.reinforcementLengthBase,
              g.reinforcementLengthTop);
    if (layers.size() < 3 || !layers[0] || !layers[1] || !layers[2])
        throw std::out_of_range("The wizard gave fewer material layers than the model uses");

    ModelBuild build(project, {layers[0], layers[1], layers[2], &structure, &reinforcement});
    project.parts.add(new kfx::Part());
    FootingBuilder::buildLayerMaterial(project, layers, true);
    FootingBuilder::buildFootingMaterial(project, structure);
    FootingBuilder::buildReinforcementMaterial(project, reinforcement);
    Entries e;
    e.soilA = FootingBuilder::projectEntry(project, *layers[0]);
    e.soilB = FootingBuilder::projectEntry(project, *layers[1]);
    e.soilC = FootingBuilder::projectEntry(project, *layers[2]);
    e.facing = FootingBuilder::projectEntry(project, structure);
    PhysicalDefinition* unused = nullptr;
    FootingBuilder::buildInterfaceMaterials(project, layers, structure, e.soilA, e.soilB, e.soilC, unused,
                                            e.interfaceB, e.interfaceC, true);
    e.reinforcement = FootingBuilder::projectEntry(project, reinforcement);
    buildPullOutMaterial(project, e.pullOut);
    GabionWallBuilder::buildInternalInterfaceMaterials(project, structure, e.frictionless, e.noTension);
    buildGeometry(project, g.layerBThickness, g.layerAWidth, g.layerBWidth, g.layerCWidth,
                  g.reinforcementOffset, g.wallWidth, g.blockHeight, g.numberOfBlocks,
                  g.reinforcementLengthBase, g.reinforcementLengthTop, loads.surcharge, e);
    build.commit();
}

void ReinforcedSoilWallBuilder::buildPullOutMaterial(Project& project, PhysicalDefinition*& pullOut) {
    auto element = std::make_unique<in2d::MaterialSoilNail>();
    element->setName(QStringLiteral("Reinforcement Pull-Out"));
    element->setSlipFactor(1e30);
    element->setSlipFactorStressMultiplier(0.0);
    element->setBearingFactor(1e30);
    element->setBearingFactorStressMultiplier(0.0);
    element->setMp(1e30);
    element->setTensileLimit(1e30);
    element->setFailureBetweenVertices(true);
    element->setDiagramAfterSolve(pullOutForceDiagram);
    auto entry = std::make_unique<PhysicalDefinition>(std::move(element));
    entry->setColor(std::make_unique<kfx::Color>(135, 0, 0, 255));
    pullOut = FootingBuilder::addEntry(project, std::move(entry));
}

void ReinforcedSoilWallBuilder::buildGeometry(Project& project, double hb, double wA, double wB, double wC,
                                              double so, double ww, double hw, double N, double wRb,
                                              double wRt, double q, const Entries& e) {
    checkWall(hb, wA, wB, wC, so, ww, hw, N, wRb, wRt);
    double C = wC, delta = 0.0;
    if (wA == 0) {
        C = wC + 0.01;
        delta = 0.01;
    }
    if (so > hw / 2) {
        so = hw / 2;
        warn(project,
             "Warning: Value entered for the reinforcement offset (s<span style=\" font-size:large; "
             "vertical-align:sub;\">o</span>) is greater than half the height of the facing panels. Value "
             "has been "
             "adjusted to provide a valid geometry.");
    }
    if (C + wRt < wRb) {
        C = wRb - wRt + delta;
        warn(project, "Warning: Value entered for width C (w<span style=\" font-size:large; "
                      "vertical-align:sub;\">c</span>) "
                      "is too small. Value has been adjusted to provide a valid geometry.");
    }
    if (hw / 2 - so >= hb) {
        hb = hw / 2 - so + 0.01;
        warn(project,
             "Warning: Value entered for thickness of layer B (h<span style=\" font-size:large; "
             "vertical-align:sub;\">b</span>) is smaller than the required value. Value been adjusted to "
             "provide a "
             "valid geometry.");
    }

    // Region C closes at the top when it has no width there, and at the base when the lowest
    // reinforcement reaches its far side; taken from the corrected width.
    const bool topClosed = wRt >= wRb && C == 0;
    const bool baseClosed = kfx::greaterOrEqual(wRb, C + wRt);
    const int blocks = static_cast<int>(N);
    const double Y = (N - 0.5) * hw;
    const double step = (wRt - wRb) / (N - 1);
    const double XC = C + wRt, XA = XC + wA;
    const bool embedded = hw / 2 > so;
    // Each layer's length from the base one; the top layer ends exactly at w_Rt, and the lowest
    // on region A when it reaches it.
    const auto length = [&](int i) {
        if (i == blocks - 1)
            return wRt;
        if (i == 0 && baseClosed)
            return XC;
        return wRb + i * step;
    };
    const auto yb = [hw](int i) { return (i - 0.5) * hw; };
    const auto yc = [hw](int i) { return i * hw; };
    const auto yt = [hw](int i) { return (i + 0.5) * hw; };

    const geometry::Point P1 = at(XC, Y), P2 = at(XA, Y), P3 = at(-wB - ww, -so), P4 = at(-ww, -so),
                          P5 = at(-ww, -hw / 2), P6 = at(0, -hw / 2), P7 = at(0, -so), P8 = at(XC, -so),
                          P9 = at(XA, -so), P10 = at(-wB - ww, -so - hb), P11 = at(XA, -so - hb),
                          P12 = at(wRt, Y), P13 = baseClosed ? P8 : at(wRb, -so);

    std::vector<geometry::Point> regionA{P1, P2, P9, P8};
    std::vector<geometry::Point> regionB{P3, P4};
    if (embedded)
        regionB.insert(regionB.end(), {P5, P6});
    regionB.push_back(P7);
    if (!baseClosed)
        regionB.push_back(P13);
    regionB.push_back(P8);
    if (wA != 0)
        regionB.push_back(P9);
    regionB.insert(regionB.end(), {P11, P10});
    std::vector<geometry::Point> regionC;
    if (!topClosed)
        regionC.insert(regionC.end(), {P12, P1});
    if (!baseClosed)
        regionC.insert(regionC.end(), {P8, P13});

    ModelBuild build(project, {});
    ModelZones zones(project);
    for (int i = 0; i < blocks; ++i) {
        std::vector<geometry::Point> lower{at(-ww, yb(i)), at(0, yb(i))};
        if (i == 0 && embedded)
            lower.push_back(P7);
        lower.insert(lower.end(), {at(0, yc(i)), at(-ww, yc(i))});
        if (i == 0 && embedded)
            lower.push_back(P4);
        region(zones, lower, e.facing);
        region(zones, {at(-ww, yc(i)), at(0, yc(i)), at(0, yt(i)), at(-ww, yt(i))}, e.facing);
    }

    region(zones, {P7, P13, at(length(0), 0), at(0, 0)}, e.soilC)->setAdequacy(true);
    for (int i = 0; i < blocks; ++i) {
        const geometry::Point end = at(length(i), yc(i));
        if (i < blocks - 1)
            region(zones, {at(0, yc(i)), end, at(length(i + 1), yc(i + 1)), at(0, yc(i + 1)), at(0, yt(i))},
                   e.soilC)
                ->setAdequacy(true);
        else
            region(zones, {at(0, yc(i)), end, P12, at(0, Y)}, e.soilC)->setAdequacy(true);
        if ((i == blocks - 1 && topClosed) || (i == 0 && baseClosed)) {
            regionA.push_back(end);
            regionC.push_back(end);
        } else if (C == 0 && kfx::equal(length(i), wRt)) {
            regionA.push_back(end);
        } else {
            regionC.push_back(end);
        }
    }
    if (wA != 0)
        region(zones, regionA, e.soilA)->setAdequacy(true);
    region(zones, regionB, e.soilB);
    if (!(topClosed && baseClosed))
        region(zones, regionC, e.soilC);

    lineMaterial(zones, P7, at(0, 0), e.interfaceC);
    for (int i = 0; i < blocks; ++i) {
        if (i > 0) {
            lineMaterial(zones, at(-ww, yb(i)), at(0, yb(i)), e.frictionless);
            lineMaterial(zones, at(-ww, yb(i)), at(0, yb(i)), e.noTension);
            lineMaterial(zones, at(0, yb(i)), at(0, yc(i)), e.interfaceC);
        }
        lineMaterial(zones, at(0, yc(i)), at(0, yt(i)), e.interfaceC);
        lineMaterial(zones, at(0, yc(i)), at(length(i), yc(i)), e.reinforcement);
        lineMaterial(zones, at(-ww, yc(i)), at(0, yc(i)), e.pullOut);
    }
    lineMaterial(zones, P5, P6, e.interfaceB);
    if (embedded) {
        lineMaterial(zones, P4, P5, e.interfaceB);
        lineMaterial(zones, P6, P7, e.interfaceB);
    }

    const auto surcharge = [&](const geometry::Point& a, const geometry::Point& b) {
        eng::Zone* surface = zones.boundary(a, b);
        surface->setLoadComponent(true, variableLoad, normalStress, q);
        surface->setLoadingDirection(unfavourable);
    };
    if (C > 0) {
        surcharge(P12, P1);
        surcharge(at(0, Y), P12);
    } else {
        surcharge(at(0, Y), P1);
    }
    zones.fix(P3, P10);
    zones.fix(P10, P11);
    zones.fix(P11, P9);
    zones.fix(P9, P2);
    zones.finish();
    build.commit();
}

} // namespace vireo
