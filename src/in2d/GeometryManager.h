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
class Facet;
class Part;
class Point;
class Polygon;
} // namespace kfx

namespace in2d {

class Project;

/// The geometry manager of the plane model. Around a solve it splits the solids along the water
/// table, so that every solid lies wholly above or wholly below it, or puts vertices into the
/// boundaries whose engineered elements may fail between their vertices; it undoes what it did
/// when the project is reset. One manager records one of these edits at a time.
class GeometryManager : public lo::GeometryManager {
public:
    GeometryManager();
    ~GeometryManager() override;

    /// The water table's drawing is not the model's geometry: deleting its polygon clears the
    /// table; its points and lines are not deleted here (deleting an edge merged its corners under
    /// the table, which then drew from points that were gone).
    bool deleteShape(kfx::Shape* shape) override;
    /// The water table's part gives its polygon only to a collection asked with the include flag:
    /// the overlap test, asked without it, never takes the region below the water line for a solid
    /// over the soil.
    void collectFacetsOf(kfx::Part* part, std::vector<kfx::Facet*>& out, bool include) override;

    /// Marks the solids wholly below the water table's region and splits each solid the region
    /// crosses into pieces inside (marked below) and outside it: each piece becomes a zone whose
    /// source is the split solid, and the split solid's zone is set aside until the undo. Nothing
    /// happens without a water table or its region.
    void splitSolidsAtWaterTable(Project& project);
    /// Removes what the last split added, brings the split solids' zones back and clears every
    /// below-water-table mark.
    void undoWaterTableSplit(Project& project);

    /// Puts a vertex at every node position inside each boundary whose engineered element is
    /// subdivided at nodes (at the boundary's nodal spacing in the solve) and splits the boundary
    /// there: each piece is a boundary of its own with the support, loads and materials of the
    /// boundary it came from, so that the element may break or bend at every node. A model point
    /// at a position is used again. The points each zone got are listed by the zone.
    void insertEngineeredElementPoints(Project& project);
    /// Takes out what insertEngineeredElementPoints put in: the zones, points and lines it made go,
    /// and the lines, outlines, supports, adjacency, zone numbers and parts' order are those of
    /// before.
    void removeEngineeredElementPoints(Project& project);

    /// The zones of the solids the last split crossed (set aside while the split stands).
    const std::vector<eng::Zone*>& crossedSolids() const { return crossedSolids_; }
    /// The zones the last split added (the pieces), in order.
    const std::vector<eng::Zone*>& addedZones() const { return addedZones_; }
    /// The project's parts in their order before this manager's edit; empty once it is undone.
    const std::vector<kfx::Part*>& partsBefore() const { return partsOrder_; }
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
    /// Gives the lines the splits cut their drawn ends again and takes out of the outlines the
    /// points and pieces of lines the splits put in.
    void restoreDrawnLinesAndOutlines();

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
    /// Each zone's adjacent bodies and support before the engineered-element points went in.
    struct ZoneState {
        eng::Zone* zone = nullptr;
        std::vector<kfx::Part*> adjacent;
        int support = 0;
    };
    std::vector<ZoneState> zoneStates_;
    /// The project's zone counters before the split: the undo gives its numbers back, so that the
    /// next split names its zones as this one did.
    eng::Project::ZoneCounters counters_;
    /// The project's parts in order before the split: the undo puts the solids it set aside back
    /// in their places.
    std::vector<kfx::Part*> partsOrder_;
};

} // namespace in2d
