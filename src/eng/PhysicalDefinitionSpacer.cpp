/*
 * Defines the object and XML level of a spacer entry, which adds no attributes to those of
 * PhysicalDefinition.
 */
#include "eng/PhysicalDefinitionSpacer.h"

namespace eng {

KFX_DEFINE_OBJECT(PhysicalDefinitionSpacer, PhysicalDefinition)
ENG_DEFINE_XML_LEVEL(PhysicalDefinitionSpacer, PhysicalDefinition, "eng::PhysicalDefinitionSpacer",
                     levelValues_)

void PhysicalDefinitionSpacer::describeAttributes(kfx::AttributeSet&) {}

} // namespace eng
