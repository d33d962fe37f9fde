/*
 * Holds the out-of-line definition of the virtual destructor, defaulted here.
 */
#include "geometry/Transformation.h"

namespace kfx {

Transformation::~Transformation() = default;

} // namespace kfx
