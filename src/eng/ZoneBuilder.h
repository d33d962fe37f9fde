#pragma once

#include "kfx/object/Object.h"
#include "kfx/part/Container.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace geometry {
class Line;
class Point;
class Polygon;
class Shape;
} // namespace geometry
namespace kfx {
class Point;
class Shape;
class StraightLine;
} // namespace kfx

namespace eng {

class Project;
class Zone;
class ZoneProperties;

/// Turns plain geometry into a connected zone model of the project: a vertex zone per distinct
/// point, a boundary zone per distinct straight edge and a solid zone per outline. Points and
/// edges that outlines share are made once and their zones reused, and every vertex and boundary
/// zone lists the zones that meet it as adjacent bodies. The builder remembers what it made; the
/// zones and shapes belong to the project.
class ZoneBuilder : public kfx::Object {
    KFX_OBJECT(ZoneBuilder, kfx::Object)
public:
    /// A builder adding to the project; without one it builds nothing (createZone throws).
    explicit ZoneBuilder(Project* project = nullptr);
    /// The prototype constructor: no lists, no default properties.
    explicit ZoneBuilder(int prototype);
    ~ZoneBuilder() override;
    ZoneBuilder* create() const override { return new ZoneBuilder(); }

    /// A solid zone on a new polygon with the vertex and boundary zones of its corners and edges.
    /// An outline that repeats its first point at the end is taken without the repeat; fewer than
    /// three distinct corners make nothing.
    void createSolidZones(const geometry::Polygon& outline);
    /// The vertex and boundary zones of a closed outline, without a solid.
    void createBoundaryZones(const geometry::Polygon& outline);
    /// The vertex zones at both ends of the line and the boundary zone between them.
    Zone* createLineZones(const geometry::Line& line);
    /// The vertex zone at the position, found or made; point receives the builder's point there.
    Zone* vertexZone(const geometry::Point& position, kfx::Point** point = nullptr);
    /// The boundary zone between two of the builder's points, found or made.
    Zone* boundaryZone(kfx::Point* start, kfx::Point* end, kfx::StraightLine** line = nullptr);
    /// A new zone of the project standing on the shape, with the defaults of its kind. Null, and
    /// no zone left behind, for a shape of no known kind.
    Zone* createZone(kfx::Shape* shape);
    kfx::Point* findPoint(const geometry::Point& position) const;
    kfx::StraightLine* findLine(kfx::Point* a, kfx::Point* b) const;
    /// The first zone made that stands on the point, straight line or polygon.
    Zone* zoneContaining(const geometry::Shape* shape) const;
    Zone* zoneContainingLine(const geometry::Point& a, const geometry::Point& b) const;
    /// Refreshes the display of every zone the builder made.
    void updateViews();
    /// The texts read with a drawing; nothing here.
    virtual void useTexts(const QStringList& texts) { (void)texts; }

    BaseContainer<Zone>* zones() const { return zones_.get(); }
    ZoneProperties* default0DProperties() const { return default0D_.get(); }
    ZoneProperties* default1DProperties() const { return default1D_.get(); }
    ZoneProperties* default2DProperties() const { return default2D_.get(); }
    ZoneProperties* default3DProperties() const { return default3D_.get(); }

    int instanceNumber() const override;

private:
    /// The builder's points of the outline, without a repeated closing point.
    std::vector<geometry::Point> corners(const geometry::Polygon& outline) const;
    Project* project() const;

    Project* project_ = nullptr;
    std::unique_ptr<BaseContainer<Zone>> zones_;
    std::unique_ptr<BaseContainer<kfx::Shape>> polygons_;
    std::unique_ptr<BaseContainer<kfx::Shape>> lines_;
    std::unique_ptr<BaseContainer<kfx::Shape>> points_;
    std::unique_ptr<ZoneProperties> default0D_;
    std::unique_ptr<ZoneProperties> default1D_;
    std::unique_ptr<ZoneProperties> default2D_;
    std::unique_ptr<ZoneProperties> default3D_;
};

} // namespace eng
