#pragma once

namespace geometry {

/// Root of the geometry values (points, lines, polygons and the other shapes).
class Shape {
public:
    Shape() = default;
    virtual ~Shape();

protected:
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;
};

} // namespace geometry
