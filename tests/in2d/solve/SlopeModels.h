#pragma once

// Slopes, a vertical cut and a rigid footing on heavy sand, drawn as an engineer draws them
// through the plane model's classes, with their closed-form or published answers. Header only,
// for the solve tests and the solve benchmark alike (see PlaneModel.h).

#include "PlaneModel.h"
#include "in2d/Material.h"

#include <cmath>

namespace slopemodels {

/// A block of Tresca soil (cu, gamma) on a fixed base with a fixed back and a free vertical face;
/// the adequacy factor scales its weight, so gamma H / cu at collapse is the factor times
/// gamma H / cu. Optionally with ground in front of the face and soil below its toe.
struct VerticalCut {
    double width = 15.0;
    double height = 10.0;
    double cohesion = 200.0;
    double unitWeight = 20.0;
    double groundInFront = 0.0;
    double soilBelowToe = 0.0;

    /// gamma H / cu of the factor a solve gives.
    double stabilityNumber(double factor) const { return factor * unitWeight * height / cohesion; }
};

inline in2d::Zone* build(in2d::Project& project, const VerticalCut& cut) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* soil =
        builder.mohrCoulomb(QStringLiteral("Clay"), cut.cohesion, 0.0, cut.unitWeight,
                            in2d::MaterialMohrCoulomb::AlwaysUndrained);
    const double x0 = cut.groundInFront;
    const double xb = x0 + cut.width;
    const double yb = -cut.soilBelowToe;
    const double h = cut.height;
    planemodel::Outline outline;
    if (cut.groundInFront > 0.0 || cut.soilBelowToe > 0.0)
        outline = {{0, yb}, {xb, yb}, {xb, h}, {x0, h}, {x0, 0}, {0, 0}};
    else
        outline = {{x0, 0}, {xb, 0}, {xb, h}, {x0, h}};
    in2d::Zone* solid = builder.solid(outline, soil);
    if (!solid)
        return nullptr;
    solid->setAdequacy(true);
    builder.support(0, yb, xb, yb, eng::Zone::FixedSupport);
    builder.support(xb, yb, xb, h, eng::Zone::FixedSupport);
    if (cut.groundInFront > 0.0 && cut.soilBelowToe > 0.0)
        builder.support(0, yb, 0, 0, eng::Zone::FixedSupport);
    return solid;
}

/// A dry slope of height H at angle beta on a foundation: flat ground in front of the toe and
/// behind the crest, soil below the toe, a fixed base and fixed sides. Drained Mohr-Coulomb soil.
struct Slope {
    double height = 10.0;
    double run = 20.0; ///< horizontal length of the slope face
    double inFront = 10.0;
    double behind = 15.0;
    double belowToe = 5.0;
    double cohesion = 3.0;
    double phiDegrees = 19.6;
    double unitWeight = 20.0;
    bool factorOnStrength = true;
};

/// The c' = 3 kPa, phi' = 19.6 degrees slope of 2:1, 10 m high (factor on strength close to 1).
inline Slope twoToOneSlope() { return Slope{}; }

/// A cohesionless slope 5 m high at 20 degrees, phi = 30 degrees, 5 m of flat ground on either
/// side and 3 m of soil below the toe: its critical mechanism is the infinite slope's shallow
/// slide, whose factor on strength is tan phi / tan beta.
inline Slope sandSlope() {
    Slope s;
    s.height = 5.0;
    s.run = 5.0 / std::tan(20.0 * M_PI / 180.0);
    s.inFront = 5.0;
    s.behind = 5.0;
    s.belowToe = 3.0;
    s.cohesion = 0.0;
    s.phiDegrees = 30.0;
    s.unitWeight = 18.0;
    return s;
}

inline double infiniteSlopeFactor(const Slope& s) {
    return std::tan(s.phiDegrees * M_PI / 180.0) / (s.height / s.run);
}

inline in2d::Zone* build(in2d::Project& project, const Slope& s) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* soil =
        builder.mohrCoulomb(QStringLiteral("Soil"), s.cohesion, s.phiDegrees, s.unitWeight,
                            in2d::MaterialMohrCoulomb::AlwaysDrained);
    const double toe = s.inFront;
    const double crest = toe + s.run;
    const double end = crest + s.behind;
    const double base = -s.belowToe;
    in2d::Zone* solid =
        builder.solid({{0, base}, {end, base}, {end, s.height}, {crest, s.height}, {toe, 0}, {0, 0}}, soil);
    if (!solid)
        return nullptr;
    builder.support(0, base, end, base, eng::Zone::FixedSupport);
    builder.support(end, base, end, s.height, eng::Zone::FixedSupport);
    builder.support(0, base, 0, 0, eng::Zone::FixedSupport);
    if (s.factorOnStrength)
        project.setSolveType(ult::Project::FactorStrengths);
    else
        solid->setAdequacy(true);
    return solid;
}

/// A smooth rigid strip footing of half width b, weightless, on cohesionless heavy soil with no
/// surcharge, as a half model: a rigid block on the soil across a boundary without strength, the
/// centre line a symmetry boundary, a unit pressure on the block that the adequacy factor scales.
/// The factor is then q = 0.5 gamma B N_gamma with B = 2b.
struct RigidFooting {
    double halfWidth = 1.0;
    double width = 6.0; ///< of the soil, from the centre line
    double depth = 3.0;
    double thickness = 0.5;
    double phiDegrees = 30.0;
    double unitWeight = 1.0;

    double bearingFactor(double factor) const { return factor / (unitWeight * halfWidth); }
};

/// N_gamma of a smooth rigid strip footing (the method of characteristics, exact to the digits given).
inline double smoothNGamma(double phiDegrees) {
    if (phiDegrees == 30.0)
        return 7.653;
    if (phiDegrees == 40.0)
        return 42.52;
    return 0.0;
}

inline in2d::Zone* build(in2d::Project& project, const RigidFooting& f) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* sand = builder.mohrCoulomb(
        QStringLiteral("Sand"), 0.0, f.phiDegrees, f.unitWeight, in2d::MaterialMohrCoulomb::AlwaysDrained);
    in2d::PhysicalDefinition* smooth = builder.mohrCoulomb(QStringLiteral("Smooth"), 0.0, 0.0, 0.0,
                                                           in2d::MaterialMohrCoulomb::AlwaysDrained);
    auto rigid = std::make_unique<in2d::Material>();
    rigid->setName(QStringLiteral("Footing"));
    auto* footing = new in2d::PhysicalDefinition(std::move(rigid));
    footing->setName(QStringLiteral("Footing"));
    footing->setColor(std::make_unique<kfx::Color>(120, 120, 120, 255));
    project.addDefaultPhysicalDefinition(footing);

    const double b = f.halfWidth, w = f.width, d = -f.depth, t = f.thickness;
    in2d::Zone* soil = builder.solid({{0, d}, {w, d}, {w, 0}, {b, 0}, {0, 0}}, sand);
    in2d::Zone* block = builder.solid({{0, 0}, {b, 0}, {b, t}, {0, t}}, footing);
    if (!soil || !block)
        return nullptr;
    builder.support(0, d, 0, 0, eng::Zone::SymmetrySupport);
    builder.support(0, 0, 0, t, eng::Zone::SymmetrySupport);
    builder.support(0, d, w, d, eng::Zone::FixedSupport);
    builder.support(w, d, w, 0, eng::Zone::FixedSupport);
    if (in2d::Zone* base = builder.boundary(0, 0, b, 0))
        base->addPhysicalDefinition(smooth);
    builder.pressure(0, t, b, t, 1.0, true);
    return soil;
}

} // namespace slopemodels
