/*
 * Runs KFX_DEFINE_OBJECT for Shape under Object and for four shapes under Shape; their
 * describeAttributes() methods leave the given set untouched.
 */
#include "kfx/part/Shape.h"

namespace kfx {

KFX_DEFINE_OBJECT(Shape, Object)
void Shape::describeAttributes(AttributeSet&) {}

KFX_DEFINE_OBJECT(Point, Shape)
void Point::describeAttributes(AttributeSet&) {}

KFX_DEFINE_OBJECT(Line, Shape)
void Line::describeAttributes(AttributeSet&) {}

KFX_DEFINE_OBJECT(Facet, Shape)
void Facet::describeAttributes(AttributeSet&) {}

KFX_DEFINE_OBJECT(Solid, Shape)
void Solid::describeAttributes(AttributeSet&) {}

} // namespace kfx
