#pragma once

#include "kfx/object/Object.h"
#include "geometry/BoundingBox.h"

namespace kfx {

/// A drawable piece of geometry held by a part. Parts sort shapes into their containers by the
/// class families below; the shape classes of the model derive from them.
class Shape : public Object {
    KFX_OBJECT(Shape, Object)
public:
    Shape() = default;
    /// The prototype constructor: an inactive object without key.
    explicit Shape(int prototype) : Object(prototype) {}
    Shape* create() const override { return new Shape(); }

    /// The extent of the shape (m); empty for a shape without geometry.
    virtual BoundingBox boundingBox() const { return BoundingBox(); }
};

/// The family of point shapes (kept in a part's "points").
class Point : public Shape {
    KFX_OBJECT(Point, Shape)
public:
    Point() = default;
    explicit Point(int prototype) : Shape(prototype) {}
    Point* create() const override { return new Point(); }
};

/// The family of line shapes (kept in a part's "lines").
class Line : public Shape {
    KFX_OBJECT(Line, Shape)
public:
    Line() = default;
    explicit Line(int prototype) : Shape(prototype) {}
    Line* create() const override { return new Line(); }
};

/// The family of facets (kept in a part's "facets", which the part deletes).
class Facet : public Shape {
    KFX_OBJECT(Facet, Shape)
public:
    Facet() = default;
    explicit Facet(int prototype) : Shape(prototype) {}
    Facet* create() const override { return new Facet(); }
};

/// The family of solids (kept in a part's "solids", which the part deletes).
class Solid : public Shape {
    KFX_OBJECT(Solid, Shape)
public:
    Solid() = default;
    explicit Solid(int prototype) : Shape(prototype) {}
    Solid* create() const override { return new Solid(); }
};

} // namespace kfx
