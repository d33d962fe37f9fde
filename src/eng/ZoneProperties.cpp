/*
 * Registers the settings with the property editor and implements the constructors, the instance
 * counter and the rounding setter. The editor is handed the class's own getters and setters, so an
 * edit of one component goes through setResX, setResY or setResZ straight into resolution_,
 * without the rounding that setResolution applies.
 */
#include "eng/ZoneProperties.h"

#include "eng/PhysicalDefinition.h"
#include "kfxcore/Compare.h"
#include "kfx/object/PEAttribute.h"

#include <atomic>

namespace eng {

KFX_DEFINE_OBJECT(ZoneProperties, kfx::Object)

void ZoneProperties::describeAttributes(kfx::AttributeSet& lists) {
    lists.pe.push_back(kfx::PEAttributePointerReadOnly<ZoneProperties, PhysicalDefinition>::make(
        &ZoneProperties::physicalDefinition, "PhysicalDefinition..."));
    lists.pe.push_back(new kfx::PEAttribute<ZoneProperties, int>(
        &ZoneProperties::supportType, &ZoneProperties::setSupportType, "Support", kfx::String(),
        "Defines the type of support given to this Boundary. For external Boundaries this may be 'Fixed', "
        "'Free' or 'Symmetry'."));
    lists.pe.push_back(new kfx::PEAttribute<ZoneProperties, double>(
        &ZoneProperties::resX, &ZoneProperties::setResX, "Resolution: x", kfx::String(),
        "Nodal resolution in the x-direction"));
    lists.pe.push_back(new kfx::PEAttribute<ZoneProperties, double>(
        &ZoneProperties::resY, &ZoneProperties::setResY, "Resolution: y", kfx::String(),
        "Nodal resolution in the y-direction"));
    lists.pe.push_back(new kfx::PEAttribute<ZoneProperties, double>(
        &ZoneProperties::resZ, &ZoneProperties::setResZ, "Resolution: z", kfx::String(),
        "Nodal resolution in the z-direction"));
}

ZoneProperties::ZoneProperties() = default;

// Zero is set explicitly because the member initializer would give (1, 1, 1); the definition
// pointer and support code keep their initializers.
ZoneProperties::ZoneProperties(int prototype) : kfx::Object(prototype), resolution_(0.0, 0.0, 0.0) {}

// The number counts calls, not objects, and starts at 1. The atomic increment gives concurrent
// callers different numbers.
int ZoneProperties::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void ZoneProperties::setResolution(const geometry::Vector& resolution) {
    // Rounding removes floating-point noise, so 0.1 + 0.2 is stored like 0.3.
    constexpr int digits = 10;
    resolution_ = geometry::Vector(kfx::round(resolution.x(), digits), kfx::round(resolution.y(), digits),
                                   kfx::round(resolution.z(), digits));
}

} // namespace eng
