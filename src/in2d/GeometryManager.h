#pragma once

#include "eng/Project.h"
#include "lo/GeometryManager.h"

#include <memory>
#include <vector>

namespace eng {
class Zone;
}
namespace kfx {
class Line;
class Part;
class Point;
class Polygon;
} // namespace kfx

namespace in2d {

class Project;

/// The geometry manager of the plane model. Around a solve it splits the solids along the water
/// table, so that every solid lies wholly above or wholly below it, and undoes the split when the
/// project is reset.
class GeometryManager : public lo::GeometryManager {
public:
    GeometryManager();
    ~GeometryManager() override;

    /// The process's manager as a plane manager: one is made when none exists; null when a manager
    /// of another class was made first.
    static GeometryManager* instance();

    /// Marks the solids wholly below the water table's region and splits each solid the region
    /// crosses into pieces inside (marked below) and outside it: each piece becomes a zone whose
    /// source is the split solid, and the split solid's zone is set aside until the undo. Nothing
    /// happens without a water table or its region.
    void splitSolidsAtWaterTable(Project& project);
    /// Removes what the last split added, brings the split solids' zones back and clears every
    /// below-water-table mark.
    void undoWaterTableSplit(Project& project);

    /// The zones of the solids the last split crossed (set aside while the split stands).
    const std::vector<eng::Zone*>& crossedSolids() const { return crossedSolids_; }
    /// The zones the last split added (the pieces), in order.
    const std::vector<eng::Zone*>& addedZones() const { return addedZones_; }
    /// Whether the zone is one the split made (a piece of a solid, a piece of a boundary, a
    /// boundary along the cut or a vertex where it crosses), while the split stands.
    bool madeZone(const eng::Zone* zone) const;
    /// The ends of a line as they were drawn, before the split cut it; false for a line the
    /// split did not find.
    bool drawnEnds(const kfx::Line* line, kfx::Point*& first, kfx::Point*& last) const;
    /// The outline of a solid as it was drawn; false for an outline the split did not find.
    bool drawnOutline(const kfx::Polygon* polygon, std::vector<kfx::Point*>& points,
                      std::vector<kfx::Line*>& lines) const;

private:
    /// Splits one solid by the region into zones of its pieces, with boundary and vertex zones for
    /// the lines and corners of the cut; false when the polygons give no pieces or the solid lies
    /// wholly inside the region (it is marked below the table then).
    bool splitByCutter(Project& project, eng::Zone* solid, kfx::Polygon& region);

    std::vector<eng::Zone*> crossedSolids_;
    std::vector<eng::Zone*> addedZones_;
    /// Further zones the edits of the split made (the vertices at the crossing points).
    std::vector<eng::Zone*> derivedZones_;
    /// The solids' outlines and their lines' ends before the split, put back by the undo.
    struct Outline {
        kfx::Polygon* polygon = nullptr;
        std::vector<kfx::Point*> points;
        std::vector<kfx::Line*> lines;
    };
    struct LineEnds {
        kfx::Line* line = nullptr;
        kfx::Point* first = nullptr;
        kfx::Point* last = nullptr;
    };
    std::vector<Outline> outlines_;
    std::vector<LineEnds> lineEnds_;
    /// The project's zone counters before the split: the undo gives its numbers back, so that the
    /// next split names its zones as this one did.
    eng::Project::ZoneCounters counters_;
    /// The project's parts in order before the split: the undo puts the solids it set aside back
    /// in their places.
    std::vector<kfx::Part*> partsOrder_;
};

} // namespace in2d
