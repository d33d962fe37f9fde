#pragma once

#include "product/WizardData.h"

#include <vector>

namespace vireo {

class PhysicalDefinition;
class Project;
struct WizardMaterial;

/// Builds a reinforced-soil wall: a facing of stacked blocks, one reinforcement layer per block
/// anchored in its block, the reinforced fill between the layers, soil regions A (outer), B
/// (foundation) and C (retained fill), the contacts between blocks and with the soil, the
/// surcharge behind the facing and fixed outer boundaries. Stateless.
class ReinforcedSoilWallBuilder {
public:
    /// The entries the geometry gives its zones and lines.
    struct Entries {
        PhysicalDefinition* soilA = nullptr;
        PhysicalDefinition* soilB = nullptr;
        PhysicalDefinition* soilC = nullptr;
        PhysicalDefinition* facing = nullptr;
        PhysicalDefinition* interfaceB = nullptr;
        PhysicalDefinition* interfaceC = nullptr;
        PhysicalDefinition* frictionless = nullptr;
        PhysicalDefinition* noTension = nullptr;
        PhysicalDefinition* reinforcement = nullptr;
        PhysicalDefinition* pullOut = nullptr;
    };

    /// The whole model, or nothing: refuses (code 9008) a block count that is not a whole number
    /// of at least 2 and lengths that are not positive (widths A and C may be 0). A reinforcement
    /// offset, width C or layer B thickness that does not fit is corrected with a warning.
    static void buildReinforcedSoilWall(Project& project, std::vector<WizardMaterial*>& layers,
                                        WizardMaterial& structure, WizardMaterial& reinforcement,
                                        const ReinforcedSoilWallGeometryData& geometry,
                                        const WizardLoadData& loads);
    /// The unbreakable element that anchors each reinforcement layer in its facing block.
    static void buildPullOutMaterial(Project& project, PhysicalDefinition*& pullOut);
    static void buildGeometry(Project& project, double hb, double wA, double wB, double wC, double so,
                              double ww, double hw, double N, double wRb, double wRt, double q,
                              const Entries& entries);
};

} // namespace vireo
