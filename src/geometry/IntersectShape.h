#pragma once

#include "geometry/BoundingBox.h"
#include "geometry/Point.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace geometry {

/// The part every shape of an imported drawing shares: whether it takes part in intersections and
/// loops, whether it may bound a solid of the plane model, and its layer with the keywords of the
/// layer text. Embedded as the second base of each concrete class.
class IntersectShape {
public:
    /// Kind 1: point-like; kind 2: line.
    explicit IntersectShape(std::int32_t kind);
    virtual ~IntersectShape();
    IntersectShape(const IntersectShape&) = default;
    IntersectShape& operator=(const IntersectShape&) = default;

    virtual void setIntersectEnabled(bool enabled) { intersect_ = enabled; }
    /// For a line: it takes part in intersections and loops. For a node: it still has links.
    virtual bool isIntersectEnabled() const { return intersect_; }
    virtual void set2dEnabled(bool enabled) { twoD_ = enabled; }
    /// False when no solid of the plane model may be made from a loop through this shape.
    virtual bool is2dEnabled() const { return twoD_; }
    virtual kfx::BoundingBox boundingBox() const = 0;
    /// Moves by (dx, dy, 0), then scales about the coordinate origin by factor.
    virtual void translateAndScale(double dx, double dy, double factor) = 0;

    /// Stores the layer text and its keywords (the text split at "__"). The keyword "DISABLE_2D"
    /// clears the 2D flag and "NO_INTERSECT" the intersect flag (recognised in any case; only
    /// exact matches leave the keyword list). A cleared flag is never set again here.
    void setLayer(const QString& text);
    QString layer() const { return layer_; }
    QStringList keywords() const { return keywords_; }
    std::int32_t kind() const { return kind_; }
    /// The node number of a network node (its index in the node list).
    std::uint32_t number() const { return number_; }
    void setNumber(std::uint32_t n) { number_ = n; }

protected:
    bool intersect_ = false;
    std::uint32_t number_ = 0;
    QString layer_ = QStringLiteral("0");
    bool twoD_ = true;
    QStringList keywords_;
    std::int32_t kind_;
};

/// A POINT entity of an imported drawing; points never intersect.
class PointShape : public Point, public IntersectShape {
public:
    PointShape(double x, double y, double z);
    ~PointShape() override;

    kfx::BoundingBox boundingBox() const override;
    /// x += dx, y += dy, then each coordinate times factor unless factor is within the tolerance of
    /// 1; a zero factor puts the point at the origin.
    void translateAndScale(double dx, double dy, double factor) override;
};

} // namespace geometry
