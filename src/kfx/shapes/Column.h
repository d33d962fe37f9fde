#pragma once

#include "kfx/shapes/Quadrilateral.h"

namespace kfx {

/// A quadrilateral given by the middle of its bottom edge (the base point), a height and a
/// width; each update rebuilds corners 0, 2 and 3 from the base point, corner 1 and the height.
/// The class is never created by name and never written.
class Column : public Quadrilateral {
    KFX_OBJECT(Column, Quadrilateral)
public:
    Column();
    explicit Column(int prototype);
    ~Column() override;
    Column* create() const override { return new Column(); }

    KFX_SHAPE_XML_OPERATIONS
    /// Deferred while updates are queued; otherwise the corners follow the base point.
    void update() override;

    Point* basePoint() const { return basePoint_; }
    /// The base point is referred to, not owned.
    void setBasePoint(Point* point) { basePoint_ = point; }
    double height() const { return height_; }
    void setHeight(const double& height);
    double width() const { return width_; }
    void setWidth(const double& width);

private:
    kfx::XmlValues columnValues_;
    Point* basePoint_ = nullptr;
    double width_ = 0.0;
    double height_ = 0.0;
};

} // namespace kfx
