/*
 * Answers questions about a single zone, chiefly by walking its list of physical definitions on
 * each call; nothing is cached, so an answer follows the zone's present state. The list is
 * narrowed in steps: materialEntries keeps the plane entries, materials takes the material out of
 * each, and mohrCoulombMaterials filters those by type. The yes/no queries loop over these vectors
 * and stop at the first hit, so an empty zone gives false. The pointers handed out are borrowed.
 */
#include "in2d/ProjectZones.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialVoid.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "kfx/core/Compare.h"

namespace in2d::zones {

// The elements are typed as the base class, yet each one has passed the cast to the plane
// PhysicalDefinition. Callers rely on that, so the filter must not be loosened.
std::vector<eng::PhysicalDefinition*> materialEntries(const eng::Zone& zone) {
    std::vector<eng::PhysicalDefinition*> found;
    const int n = zone.numberOfPhysicalDefinitions();
    for (int i = 0; i < n; ++i)
        if (auto* entry =
                dynamic_cast<PhysicalDefinition*>(zone.physicalDefinitionAt(static_cast<unsigned>(i))))
            found.push_back(entry);
    return found;
}

std::vector<Material*> materials(const eng::Zone& zone) {
    std::vector<Material*> found;
    // The static_cast holds only because materialEntries admits nothing but plane entries.
    for (eng::PhysicalDefinition* d : materialEntries(zone))
        if (Material* m = static_cast<PhysicalDefinition*>(d)->material())
            found.push_back(m);
    return found;
}

std::vector<MaterialMohrCoulomb*> mohrCoulombMaterials(const eng::Zone& zone) {
    std::vector<MaterialMohrCoulomb*> found;
    for (Material* m : materials(zone))
        if (auto* mc = dynamic_cast<MaterialMohrCoulomb*>(m))
            found.push_back(mc);
    return found;
}

const WaterRegimeEntry* waterRegime(const eng::Zone& zone) {
    const int n = zone.numberOfPhysicalDefinitions();
    for (int i = 0; i < n; ++i)
        if (auto* regime =
                dynamic_cast<const WaterRegimeEntry*>(zone.physicalDefinitionAt(static_cast<unsigned>(i))))
            return regime;
    return nullptr;
}

// The cast tests the material object itself, so the result points into that material and lives no
// longer than it does.
const EngineeredElementParameters* engineeredElement(const eng::Zone& zone) {
    for (Material* m : materials(zone))
        if (auto* element = dynamic_cast<const EngineeredElementParameters*>(m))
            return element;
    return nullptr;
}

bool isVertex(const eng::Zone& zone) { return zone.is0D(); }
bool isBoundary(const eng::Zone& zone) { return zone.is1D(); }
bool isSolid(const eng::Zone& zone) { return zone.is2D(); }

// With a horizontal acceleration of 0.1 and its adequacy flag set, a solid gives false at once.
// With 0.0 the flag has no effect, and the zone's own answer decides, as it does for vertices and
// boundaries.
bool hasNoAdequacyLoad(const eng::Zone& zone, const Project& project) {
    if (isSolid(zone) && ((project.seismicHorizAccel() != 0.0 && project.seismicHorizAccelAdequacy()) ||
                          (project.seismicVertAccel() != 0.0 && project.seismicVertAccelAdequacy())))
        return false;
    return zone.hasNoAdequacyContribution();
}

bool hasUnitWeight(const eng::Zone& zone) {
    for (const Material* m : materials(zone))
        if (!kfx::equal(m->dryUnitWeight(), 0.0) || !kfx::equal(m->saturatedUnitWeight(), 0.0))
            return true;
    return false;
}

bool actsDrained(const MaterialMohrCoulomb& material, bool longTerm) {
    return !material.usesUndrainedStrength(longTerm);
}

// Only the cohesion term counts: a drained material with c' of 0 has strength 0 here, however
// large its friction.
double strength(const MaterialMohrCoulomb& material, bool longTerm) {
    return actsDrained(material, longTerm) ? material.cPrime() : material.cu();
}

bool hasZeroStrengthMaterial(const eng::Zone& zone, const Project& project) {
    for (const Scenario* scenario : project.scenarios())
        for (const MaterialMohrCoulomb* mc : mohrCoulombMaterials(zone)) {
            // Both terms must be exactly 0. A drained material with c' = 0 and tan phi' = 0.5
            // still has strength.
            const bool zero = actsDrained(*mc, scenario->isLongTerm())
                                  ? mc->cPrime() == 0.0 && mc->tanPhiPrime() == 0.0
                                  : mc->cu() == 0.0 && mc->cohesionGradient() == 0.0;
            if (zero)
                return true;
        }
    return false;
}

bool hasVoidMaterial(const eng::Zone& zone) {
    for (const Material* m : materials(zone))
        if (dynamic_cast<const MaterialVoid*>(m))
            return true;
    return false;
}

bool hasMaterialOfClass(const eng::Zone& zone, const kfx::Id& classId) {
    for (const Material* m : materials(zone))
        if (m->classId() == classId)
            return true;
    return false;
}

std::vector<eng::Zone*> adjacentSolids(const eng::Zone& zone) {
    std::vector<eng::Zone*> found;
    if (auto* bodies = zone.adjacentBodies())
        for (kfx::Part* part : bodies->elements())
            if (auto* other = dynamic_cast<eng::Zone*>(part); other && other->is2D())
                found.push_back(other);
    return found;
}

namespace {
/// The rigid base material, or a Mohr-Coulomb strength of at least 2500.
bool hasStrongMaterial(const eng::Zone& zone, bool longTerm) {
    for (const Material* m : materials(zone)) {
        // Compares class ids because a cast to Material would succeed for every element of this
        // list.
        if (m->classId() == Material::buildId())
            return true;
        if (auto* mc = dynamic_cast<const MaterialMohrCoulomb*>(m); mc && strength(*mc, longTerm) >= 2500.0)
            return true;
    }
    return false;
}
bool hasWeakMaterial(const eng::Zone& zone, bool longTerm) {
    for (const MaterialMohrCoulomb* mc : mohrCoulombMaterials(zone))
        if (strength(*mc, longTerm) <= 500.0)
            return true;
    return false;
}
} // namespace

// A strength above 500 and below 2500 is neither strong nor weak.
bool separatesStrongAndWeak(const eng::Zone& zone) {
    if (!isBoundary(zone) || !materials(zone).empty())
        return false;
    const std::vector<eng::Zone*> solids = adjacentSolids(zone);
    for (bool longTerm : {true, false}) {
        // The flags restart for each term, so strong and weak must occur in the same one. Strong
        // only in the long term beside weak only in the short term does not count.
        bool strong = false;
        bool weak = false;
        for (const eng::Zone* solid : solids) {
            strong = strong || hasStrongMaterial(*solid, longTerm);
            weak = weak || hasWeakMaterial(*solid, longTerm);
        }
        if (strong && weak)
            return true;
    }
    return false;
}

} // namespace in2d::zones
