#include "in2d/GeometryManager.h"

#include "eng/Zone.h"
#include "in2d/Project.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"

#include <algorithm>

namespace in2d {

namespace {
kfx::Polygon* outlineOf(const eng::Zone& zone) { return dynamic_cast<kfx::Polygon*>(zone.firstShape()); }

/// Turns the manager's reporting off for a scope.
class Quiet {
public:
    explicit Quiet(kfx::GeometryManager& manager) : manager_(manager), was_(manager.isReporting()) {
        manager_.setReporting(false);
    }
    ~Quiet() { manager_.setReporting(was_); }

private:
    kfx::GeometryManager& manager_;
    bool was_;
};
} // namespace

GeometryManager::GeometryManager() = default;
GeometryManager::~GeometryManager() = default;

GeometryManager* GeometryManager::instance() {
    std::unique_ptr<kfx::GeometryManager> current = kfx::GeometryManager::install(nullptr);
    if (!current)
        current = std::make_unique<GeometryManager>();
    auto* plane = dynamic_cast<GeometryManager*>(current.get());
    kfx::GeometryManager::install(std::move(current));
    return plane;
}

void GeometryManager::splitSolidsAtWaterTable(Project& project) {
    Quiet quiet(*this);
    crossedSolids_.clear();
    addedZones_.clear();
    derivedZones_.clear();
    originalOutlines_.clear();
    const WaterPressureTable* table = project.waterTable();
    if (!table)
        return;
    // The copy's points are its own: removing it removes them.
    std::unique_ptr<kfx::Polygon, void (*)(kfx::Polygon*)> region(table->distinctPolygon(),
                                                                  [](kfx::Polygon* p) { p->remove(); });
    if (!region)
        return;

    const std::vector<eng::Zone*> before = project.zones();
    std::vector<eng::Zone*> solids;
    for (eng::Zone* zone : before)
        if (zone->is2D() && zone->isActive() && outlineOf(*zone))
            solids.push_back(zone);
    for (eng::Zone* solid : solids) {
        kfx::Polygon* outline = outlineOf(*solid);
        if (!region->overlaps(*outline))
            continue;
        // Wholly inside the region: below the table, nothing to split.
        if (region->containment(*outline) == 2) {
            project.setBelowWaterTable(solid, true);
            continue;
        }
        splitByCutter(project, solid, *region);
    }
    // The region's own points and lines were made for the copy alone.
    region.reset();
    for (eng::Zone* zone : project.zones())
        if (std::find(before.begin(), before.end(), zone) == before.end() &&
            std::find(addedZones_.begin(), addedZones_.end(), zone) == addedZones_.end())
            derivedZones_.push_back(zone);
}

bool GeometryManager::splitByCutter(Project& project, eng::Zone* solid, kfx::Polygon& region) {
    kfx::Polygon* outline = outlineOf(*solid);
    const std::vector<kfx::Point*> before = outline->points();
    std::vector<kfx::Polygon*> inside, outside, regionOwn;
    std::vector<kfx::Polygon::Crossing> crossings;
    if (!outline->decomposeOverlap(region, inside, outside, regionOwn, crossings) || inside.empty()) {
        for (auto* list : {&inside, &outside, &regionOwn})
            for (kfx::Polygon* p : *list)
                delete p;
        return false;
    }
    for (kfx::Polygon* p : regionOwn)
        delete p;
    crossedSolids_.push_back(solid);
    originalOutlines_.push_back(before);
    const auto adopt = [&](kfx::Polygon* piece, bool below) {
        eng::Zone* zone = project.newZone();
        zone->addShape(piece);
        // The piece's points and lines that nothing else holds belong to its zone.
        kfx::GeometryManager::placeInPart(piece, zone);
        zone->copyFrom(solid);
        project.setSourceZone(zone, solid);
        if (below)
            project.setBelowWaterTable(zone, true);
        addedZones_.push_back(zone);
    };
    for (kfx::Polygon* piece : inside)
        adopt(piece, true);
    for (kfx::Polygon* piece : outside)
        adopt(piece, false);
    solid->deactivate();
    return true;
}

void GeometryManager::undoWaterTableSplit(Project& project) {
    Quiet quiet(*this);
    for (eng::Zone* zone : addedZones_) {
        project.setSourceZone(zone, nullptr);
        project.setBelowWaterTable(zone, false);
        if (project.parts.contains(zone)) {
            project.parts.remove(zone);
            delete zone;
        }
    }
    addedZones_.clear();
    for (std::size_t i = 0; i < crossedSolids_.size(); ++i) {
        // Set aside, the split solid's zone is out of the parts but alive; activating puts it back.
        eng::Zone* solid = crossedSolids_[i];
        // Crossing points the split put into the outline leave it again.
        if (kfx::Polygon* outline = outlineOf(*solid))
            for (kfx::Point* p : std::vector<kfx::Point*>(outline->points()))
                if (std::find(originalOutlines_[i].begin(), originalOutlines_[i].end(), p) ==
                    originalOutlines_[i].end())
                    outline->removePoint(p);
        solid->activate();
    }
    for (eng::Zone* zone : derivedZones_)
        if (project.parts.contains(zone)) {
            project.parts.remove(zone);
            delete zone;
        }
    derivedZones_.clear();
    deleteRemovedObjects();
    project.clearBelowWaterTable();
}

} // namespace in2d
