#include "lo/ModelState.h"

#include "kfx/object/List.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/GeometryManager.h"
#include "lo/Project.h"
#include "lo/Zone.h"

#include <algorithm>

namespace lo {

namespace {
std::vector<kfx::Shape*> shapesOf(BaseContainer<kfx::Shape>* container) {
    return container ? container->elements() : std::vector<kfx::Shape*>();
}

/// Sets the ends of a line, moving its registration from the old ends to the new ones.
void setEnds(kfx::Line& line, kfx::Point* first, kfx::Point* last) {
    kfx::Point* oldFirst = line.firstPoint();
    kfx::Point* oldLast = line.lastPoint();
    auto* straight = dynamic_cast<kfx::StraightLine*>(&line);
    if ((oldFirst == first && oldLast == last) || !straight || !first || !last)
        return;
    for (kfx::Point* end : {oldFirst, oldLast})
        if (end && end != first && end != last && end->observers()->contains(&line))
            end->observers()->remove(&line);
    // A line takes ends only while it has none.
    straight->clearPoints();
    straight->setFirstPoint(first);
    straight->setLastPoint(last);
    line.observe(first);
    line.observe(last);
}

void setActive(kfx::Object& object, bool active) {
    if (object.isActive() == active)
        return;
    if (active)
        object.activate();
    else
        object.deactivate();
}
} // namespace

ModelState::Held ModelState::hold(kfx::Object* object) {
    Held held;
    held.object = object;
    held.ref = kfx::ObjectRef(object);
    held.key = held.ref.key();
    held.active = object->isActive();
    return held;
}

bool ModelState::alive(const Held& held) {
    // An object without a key cannot be looked up: it is taken to be there, since the edit keeps
    // what it retires.
    if (!held.object)
        return false;
    return held.key == 0 || held.ref.get() == held.object;
}

ModelState::ModelState(Project& project) : project_(project) {
    lastKey_ = project_.keys()->lastKey();
    lastUnplacedKey_ = kfx::List::unplaced()->lastKey();
    counters_ = {project_.vertexCounter(), project_.boundaryCounter(), project_.solidCounter()};
    for (kfx::Part* part : project_.parts.elements()) {
        parts_.push_back(hold(part));
        objects_.push_back(part);
        if (auto* zone = dynamic_cast<Zone*>(part))
            take(*zone);
    }
    std::sort(objects_.begin(), objects_.end());
}

void ModelState::take(Zone& zone) {
    ZoneState z;
    z.held = hold(&zone);
    z.supportType = zone.supportTypeCode();
    if (zone.adjacentBodies())
        z.adjacent = zone.adjacentBodies()->elements();
    zones_.push_back(z);
    for (auto* container : {zone.pointsContainer(), zone.linesContainer(), zone.facetsContainer()})
        for (kfx::Shape* shape : shapesOf(container)) {
            objects_.push_back(shape);
            if (auto* point = dynamic_cast<kfx::Point*>(shape))
                points_.push_back({hold(point), geometry::Point(point->x(), point->y(), point->z())});
            else if (auto* line = dynamic_cast<kfx::Line*>(shape))
                lines_.push_back({hold(line), line->firstPoint(), line->lastPoint()});
            else if (auto* facet = dynamic_cast<kfx::Facet*>(shape))
                facets_.push_back({hold(facet), facet->points(), facet->lines()});
        }
}

bool ModelState::known(const kfx::Object* object) const {
    return std::binary_search(objects_.begin(), objects_.end(), object);
}

void ModelState::removeNewShapes(const std::vector<Held>& made) {
    // Solids first, then lines, then points, over all the zones, so that nothing goes while a
    // shape that stays or is still to go uses it. Removing a line takes along the end points
    // nothing else uses, and a zone whose last shape goes may go with it: each zone and shape is
    // looked up again before it is touched.
    using Kind = Container<kfx::Shape>* (kfx::Part::*)() const;
    const auto sweep = [this](const Held& zone, Kind kind, bool all) {
        if (!alive(zone))
            return;
        auto* part = static_cast<kfx::Part*>(zone.object);
        for (kfx::Shape* shape : std::vector<kfx::Shape*>(shapesOf((part->*kind)())))
            if (alive(zone) && (part->*kind)() && (part->*kind)()->contains(shape) && (all || !known(shape)))
                shape->remove();
    };
    for (Kind kind : {&kfx::Part::facetsContainer, &kfx::Part::linesContainer, &kfx::Part::pointsContainer}) {
        for (const Held& zone : made)
            sweep(zone, kind, true);
        for (const ZoneState& z : zones_)
            sweep(z.held, kind, false);
    }
}

void ModelState::restore() {
    GeometryManager* manager = project_.geometryManager();
    // Positions first, then the ends of the lines and the outlines of the solids.
    for (const PointState& s : points_)
        if (alive(s.held)) {
            auto* point = static_cast<kfx::Point*>(s.held.object);
            if (point->x() != s.at.x() || point->y() != s.at.y() || point->z() != s.at.z())
                point->setPoint(s.at);
        }
    for (const LineState& s : lines_)
        if (alive(s.held))
            setEnds(*static_cast<kfx::Line*>(s.held.object), s.first, s.last);
    for (const FacetState& s : facets_) {
        if (!alive(s.held))
            continue;
        auto* facet = static_cast<kfx::Facet*>(s.held.object);
        if (facet->points() == s.points && facet->lines() == s.lines)
            continue;
        for (kfx::Point* p : std::vector<kfx::Point*>(facet->points()))
            facet->removePoint(p);
        for (kfx::Line* l : std::vector<kfx::Line*>(facet->lines()))
            facet->removeLine(l);
        for (kfx::Point* p : s.points)
            facet->kfx::Facet::addPoint(p);
        for (kfx::Line* l : s.lines)
            facet->kfx::Facet::addLine(l);
    }
    // The zones made since go with their shapes, whether still in the model or already taken out
    // of it; the shapes made since in the zones that stay go too. Nothing that stays uses them any
    // more.
    std::vector<Held> made;
    const auto isMade = [&made](const kfx::Object* o) {
        return std::any_of(made.begin(), made.end(), [o](const Held& h) { return h.object == o; });
    };
    for (kfx::Part* part : project_.parts.elements())
        if (!known(part) && dynamic_cast<Zone*>(part))
            made.push_back(hold(part));
    // A zone made since sits in the project's list once it joined the project, else among the
    // objects in no project; one of another project is never taken.
    const std::pair<const kfx::List*, int> lists[] = {{project_.keys().get(), lastKey_},
                                                      {kfx::List::unplaced().get(), lastUnplacedKey_}};
    for (const auto& [registry, last] : lists)
        for (int key = last + 1; key <= registry->lastKey(); ++key)
            if (auto* zone = dynamic_cast<Zone*>(registry->object(key)))
                if (const kfx::ProjectContext* in = zone->owningProject();
                    (!in || in == &project_) && !known(zone) && !isMade(zone))
                    made.push_back(hold(zone));
    removeNewShapes(made);
    for (const Held& zone : made)
        if (alive(zone))
            static_cast<kfx::Part*>(zone.object)->remove();
    // Active states, support types, adjacency, and the order of the parts.
    for (const ZoneState& s : zones_) {
        if (!alive(s.held))
            continue;
        auto* zone = static_cast<Zone*>(s.held.object);
        setActive(*zone, s.held.active);
        if (zone->supportTypeCode() != s.supportType) {
            zone->setSupportTypeCode(s.supportType);
            zone->updateBoundaryLabel();
        }
        if (zone->adjacentBodies() && zone->adjacentBodies()->elements() != s.adjacent) {
            zone->clearAdjacentBodies();
            for (kfx::Part* body : s.adjacent)
                zone->addAdjacentBody(body);
        }
    }
    for (const auto& s : points_)
        if (alive(s.held))
            setActive(*s.held.object, s.held.active);
    for (const auto& s : lines_)
        if (alive(s.held))
            setActive(*s.held.object, s.held.active);
    for (const auto& s : facets_)
        if (alive(s.held))
            setActive(*s.held.object, s.held.active);
    std::vector<kfx::Part*> order;
    for (const Held& part : parts_)
        if (alive(part))
            order.push_back(static_cast<kfx::Part*>(part.object));
    if (project_.parts.elements() != order) {
        project_.parts.clear();
        for (kfx::Part* part : order)
            project_.parts.add(part);
    }
    // The numbers of the zones made since are free again, as they were.
    const char* const counterNames[] = {"vertexCounter", "boundaryCounter", "solidCounter"};
    for (std::size_t i = 0; i < counters_.size(); ++i)
        if (kfx::XmlAttrib* counter = eng::Project::staticXmlAttributes().find(counterNames[i]))
            counter->setValue(&project_, kfx::Variant(counters_[i]), false);
    // What the edit retired is in use again and stays (the manager deletes only what nothing
    // uses); what it made and retired went with its zone.
    if (manager)
        manager->deleteRemovedObjects();
    for (const auto& s : points_)
        if (alive(s.held))
            static_cast<kfx::Point*>(s.held.object)->update();
    for (const auto& s : lines_)
        if (alive(s.held))
            static_cast<kfx::Line*>(s.held.object)->update();
    for (const auto& s : facets_)
        if (alive(s.held))
            static_cast<kfx::Facet*>(s.held.object)->update();
    for (const ZoneState& s : zones_)
        if (alive(s.held))
            static_cast<Zone*>(s.held.object)->updateView();
}

} // namespace lo
