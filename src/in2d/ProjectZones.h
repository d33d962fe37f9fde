#pragma once
// The plane queries of one zone that the project's checks, set-up and summaries ask, answered from
// the zone's list of physical definitions and the project's state.

#include "in2d/WaterSeam.h"
#include "kfx/object/Id.h"

#include <vector>

namespace eng {
class PhysicalDefinition;
class Zone;
} // namespace eng

namespace in2d {

class Material;
class MaterialMohrCoulomb;
class Project;

namespace zones {

/// The plane materials of the zone's list, in order (entries without one are skipped).
std::vector<Material*> materials(const eng::Zone& zone);
std::vector<MaterialMohrCoulomb*> mohrCoulombMaterials(const eng::Zone& zone);
/// The zone's plane material entries, in order.
std::vector<eng::PhysicalDefinition*> materialEntries(const eng::Zone& zone);
/// The first water regime of the zone's list, null when it has none.
const WaterRegimeEntry* waterRegime(const eng::Zone& zone);
/// The engineered-element parameters of the first entry that has them, null when none.
const EngineeredElementParameters* engineeredElement(const eng::Zone& zone);

bool isVertex(const eng::Zone& zone);
bool isBoundary(const eng::Zone& zone);
bool isSolid(const eng::Zone& zone);

/// Neither the zone's own adequacy flag nor an adequacy load; for a solid a seismic acceleration
/// scaled by the adequacy factor counts as adequacy applied.
bool hasNoAdequacyLoad(const eng::Zone& zone, const Project& project);
/// Some material has a dry or saturated unit weight other than 0.
bool hasUnitWeight(const eng::Zone& zone);
/// A Mohr-Coulomb material whose strength in use is zero in some scenario of the project.
bool hasZeroStrengthMaterial(const eng::Zone& zone, const Project& project);
bool hasVoidMaterial(const eng::Zone& zone);
bool hasMaterialOfClass(const eng::Zone& zone, const kfx::Id& classId);
/// A boundary without material between a strong (structural) and a weak (soil) material.
bool separatesStrongAndWeak(const eng::Zone& zone);
/// The solids adjacent to the zone, in adjacency order.
std::vector<eng::Zone*> adjacentSolids(const eng::Zone& zone);
/// Strength of a Mohr-Coulomb material in long-term or short-term terms.
double strength(const MaterialMohrCoulomb& material, bool longTerm);
/// Whether the material acts drained in a scenario of the sense.
bool actsDrained(const MaterialMohrCoulomb& material, bool longTerm);

} // namespace zones
} // namespace in2d
