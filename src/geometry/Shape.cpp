#include "geometry/Shape.h"

namespace geometry {

Shape::~Shape() = default;

} // namespace geometry
