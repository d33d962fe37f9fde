#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"

#include <vector>

namespace geometry {
class Polygon;
}
namespace kfx {
class Point;
class StraightLine;
} // namespace kfx

namespace eng {

class Project;
class Zone;

/// Turns outlines into zones of the project: for a polygon, a solid zone holding a facet, a vertex
/// zone for each corner and a boundary zone for each side, sharing the corners and sides it made
/// earlier. This holds what the XML model import needs; the zone layer completes it.
class ZoneBuilder : public kfx::Object {
    KFX_OBJECT(ZoneBuilder, kfx::Object)
public:
    /// A builder adding to the project (the current engineering project when null).
    explicit ZoneBuilder(Project* project = nullptr);
    /// The prototype constructor.
    explicit ZoneBuilder(int prototype);
    ZoneBuilder* create() const override { return new ZoneBuilder(); }

    /// Builds the zones of a closed outline; nothing for fewer than three points. Throws
    /// kfx::Exception without a project.
    virtual void addSolid(const geometry::Polygon& polygon);
    /// Refreshes the display of every zone the builder made.
    virtual void updateViews();
    /// The zones made so far, in order.
    const std::vector<Zone*>& zones() const { return zones_; }

private:
    kfx::Point* pointAt(double x, double y, double z);
    kfx::StraightLine* lineBetween(kfx::Point* a, kfx::Point* b);

    Project* project_ = nullptr;
    std::vector<Zone*> zones_;
    std::vector<kfx::Point*> points_;
    std::vector<kfx::StraightLine*> lines_;
};

} // namespace eng
