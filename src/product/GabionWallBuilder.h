#pragma once

#include "geometry/Point.h"
#include "product/WizardData.h"

#include <vector>

namespace vireo {

class PhysicalDefinition;
class Project;
struct WizardMaterial;

/// Builds a gabion wall: soil A retained behind an embankment, foundation B, backfill C between
/// the wall and the embankment, one solid per gabion with the inter-block contacts between them,
/// the surcharge on the upper surface and fixed outer boundaries. Stateless.
class GabionWallBuilder {
public:
    using GabionLayer = vireo::GabionLayer;
    using Gabion = vireo::Gabion;

    /// One gabion of a build: its corners, the corners of its neighbours that lie on its faces,
    /// and where the ground in front and the crest level meet it (the far point where they do
    /// not).
    struct GabionBlock {
        geometry::Point frontBottom, belowFrontTop, belowBackTop, backBottom, backTop, aboveBackBottom,
            aboveFrontBottom, frontTop, groundPoint, crestPoint;
        double width = 0.0, height = 0.0, offset = 0.0;
    };
    /// Stands for a missing point.
    static geometry::Point farPoint();

    /// The whole model, or nothing: refuses (code 9008) an empty stack, a gabion under 0.01 m
    /// wide or high, offsets below 0 (the bottom gabion's must be 0) and angles that make no
    /// embankment. The depth of the base, the embankment angle and the gabions' offsets are
    /// adjusted where they do not fit, each with a warning.
    static void buildGabionWall(Project& project, std::vector<WizardMaterial*>& layers,
                                WizardMaterial& structure, const GabionWallGeometryData& geometry,
                                const WizardLoadData& loads, bool optimizeNodalLayout);
    /// The geometry; angles in radians. entries: soils A, B, C, the gabions, the C-gabion and
    /// B-gabion interfaces and the two inter-block entries.
    static void buildGeometry(Project& project, double te, double ts, double ha, double hb, double wA,
                              double wB, double tw, double hf, double q, Gabion layers,
                              PhysicalDefinition* soilA, PhysicalDefinition* soilB, PhysicalDefinition* soilC,
                              PhysicalDefinition* gabion, PhysicalDefinition* interfaceC,
                              PhysicalDefinition* frictionContact, PhysicalDefinition* cutoffContact,
                              PhysicalDefinition* interfaceB, bool optimizeNodalLayout);
    /// Sets back every gabion above the first whose back would reach beyond the embankment
    /// line, to 0.01 in front of it; warns once, through the project built.
    static void fitGabionsToEmbankment(const Project& project, Gabion& layers, double tw, double te);
    static std::vector<GabionBlock> createGabionBlocks(const Gabion& layers, double tw, double hf, double ha);
    /// The two weightless materials of the contacts between units: Mohr-Coulomb without
    /// cohesion at the record's inter-block friction angle, and a cutoff without tension
    /// crushing at its crushing strength. Added under free names, so that each wall has its own.
    static void buildInternalInterfaceMaterials(Project& project, const WizardMaterial& structure,
                                                PhysicalDefinition*& friction, PhysicalDefinition*& cutoff);
};

} // namespace vireo
