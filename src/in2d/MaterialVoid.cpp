/*
 * Supplies the object, attribute and XML-level definitions of a material that describes no
 * attributes.
 */
#include "in2d/MaterialVoid.h"

namespace in2d {

KFX_DEFINE_OBJECT(MaterialVoid, Material)

void MaterialVoid::describeAttributes(kfx::AttributeSet&) {}

MaterialVoid::~MaterialVoid() = default;

ENG_DEFINE_XML_LEVEL(MaterialVoid, Material, "in2d::MaterialVoid", levelValues_)

} // namespace in2d
