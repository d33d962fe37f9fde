/*
 * Fills the shape list: the raw pointer is taken before std::move empties the owner; null is
 * ignored.
 */
#include "dxf/ImportedShapes.h"

#include "geometry/IntersectShape.h"

namespace dxf {

ImportedShapes::ImportedShapes() = default;

ImportedShapes::~ImportedShapes() = default;

void ImportedShapes::add(std::unique_ptr<geometry::IntersectShape> shape) {
    if (!shape)
        return;
    shapes.push_back(shape.get());
    owned_.push_back(std::move(shape));
}

} // namespace dxf
