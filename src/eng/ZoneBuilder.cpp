#include "eng/ZoneBuilder.h"

#include "eng/Project.h"
#include "eng/Zone.h"
#include "geometry/Polygon.h"
#include "kfx/app/Application.h"
#include "kfx/core/Compare.h"
#include "kfx/core/Exception.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

namespace eng {

KFX_DEFINE_OBJECT(ZoneBuilder, kfx::Object)

void ZoneBuilder::describeAttributes(kfx::AttributeSet&) {}

ZoneBuilder::ZoneBuilder(Project* project) : project_(project) {
    if (!project_ && kfx::Application::exists())
        project_ = dynamic_cast<Project*>(kfx::Application::instance()->project());
}

ZoneBuilder::ZoneBuilder(int prototype) : kfx::Object(prototype) {}

kfx::Point* ZoneBuilder::pointAt(double x, double y, double z) {
    for (kfx::Point* p : points_)
        if (kfx::compare(p->x(), "==", x) && kfx::compare(p->y(), "==", y) && kfx::compare(p->z(), "==", z))
            return p;
    auto* point = new kfx::Point(x, y, z);
    Zone* zone = project_->newZone();
    zone->setZoneCounter(project_->nextVertexCounter());
    zone->addShape(point);
    zones_.push_back(zone);
    points_.push_back(point);
    return point;
}

kfx::StraightLine* ZoneBuilder::lineBetween(kfx::Point* a, kfx::Point* b) {
    for (kfx::StraightLine* l : lines_)
        if ((l->firstPoint() == a && l->lastPoint() == b) || (l->firstPoint() == b && l->lastPoint() == a))
            return l;
    auto* line = new kfx::StraightLine(a, b);
    Zone* zone = project_->newZone();
    zone->setZoneCounter(project_->nextBoundaryCounter());
    zone->addShape(line);
    zones_.push_back(zone);
    lines_.push_back(line);
    return line;
}

void ZoneBuilder::addSolid(const geometry::Polygon& polygon) {
    if (polygon.size() < 3)
        return;
    if (!project_)
        throw kfx::Exception("Zones can only be built in an engineering project");
    std::vector<kfx::Point*> corners;
    for (const geometry::Point* p : polygon.points())
        corners.push_back(pointAt(p->x(), p->y(), p->z()));
    auto* facet = new kfx::Facet();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        facet->addPoint(corners[i]);
        facet->addLine(lineBetween(corners[i], corners[(i + 1) % corners.size()]));
    }
    Zone* solid = project_->newZone();
    solid->setZoneCounter(project_->nextSolidCounter());
    solid->addShape(facet);
    zones_.push_back(solid);
    project_->updateAdjacentBodies();
}

void ZoneBuilder::updateViews() {
    for (Zone* zone : zones_)
        zone->updateView();
}

} // namespace eng
