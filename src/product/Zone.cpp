/*
 * Defines the product's zone class; its default constructor registers the product classes, while
 * the prototype constructor does not.
 */
#include "product/Zone.h"

#include "product/Registration.h"

namespace vireo {

KFX_DEFINE_OBJECT(Zone, in2d::Zone)

void Zone::describeAttributes(kfx::AttributeSet&) {}

Zone::Zone() { registerProductClasses(); }

Zone::Zone(int prototype) : in2d::Zone(prototype) {}

Zone::~Zone() = default;

ENG_DEFINE_XML_LEVEL(Zone, in2d::Zone, "vireo::Zone", levelValues_)

} // namespace vireo
