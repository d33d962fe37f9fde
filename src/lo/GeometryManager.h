#pragma once

#include "geometry/Vector.h"
#include "kfx/geometry_management/GeometryManager.h"

#include <QString>
#include <functional>
#include <vector>

namespace eng {
class PhysicalDefinition;
class Zone;
} // namespace eng

namespace lo {

class Zone;

/// The geometry manager of the layout-optimisation model: every point, line and solid of the
/// model belongs to a zone (vertex, boundary, solid); zones follow the splits and merges of their
/// shapes, keep their adjacency, and a boundary that comes to lie between two solids becomes
/// free. Messages speak of vertices, boundaries and solids.
class GeometryManager : public kfx::GeometryManager {
public:
    GeometryManager() = default;

    void addPoint(kfx::Point* point) override;
    void addLine(kfx::Line* line) override;
    int addFacet(kfx::Facet* facet) override;

    QString lineSplitText(kfx::Line* line, kfx::Line* newLine, kfx::Point* point) override;
    QString deletedText(kfx::Object* object) override;
    QString pointMergedText(kfx::Point* dropped, kfx::Point* kept) override;
    QString facetsMergedText(kfx::Facet* first, kfx::Facet* second, kfx::Line* line,
                             kfx::Facet* merged) override;
    QString facetSplitText(kfx::Facet* facet, kfx::Shape* splitter, std::vector<kfx::Facet*> pieces) override;

    /// Updates the adjacency, then the validator of this model (the base checks).
    void validate() override;

    void lineSplit(kfx::Line* line, kfx::Point* point, kfx::Line* newLine, kfx::Line* duplicate) override;
    void pointsMerged(kfx::Point* kept, kfx::Point* dropped, std::vector<kfx::Shape*> redundant) override;
    /// The boundary kept takes the support, loads and materials of the copy that goes when it
    /// has none of its own (a drawn or imported line laid on a boundary of the model); where both
    /// have their own and they differ, the change is reported.
    void duplicateRemoved(kfx::Shape* removed, kfx::Shape* kept) override;
    void concaveFacetSplit(kfx::Object* ignored, kfx::Facet* facet, kfx::Line* splitLine,
                           kfx::Point* newPoint, kfx::Line* secondLine, kfx::Line* newLine) override;
    void facetSplit(kfx::Facet* facet, kfx::Shape* splitter, std::vector<kfx::Facet*> pieces) override;
    void overlapResolved(kfx::Polygon* first, kfx::Polygon* second, std::vector<kfx::Polygon*> common,
                         std::vector<kfx::Polygon*> firstPieces, std::vector<kfx::Polygon*> secondPieces,
                         bool deleteBoth) override;
    void polygonAccepted(kfx::Polygon* polygon) override;
    void shapeRemoved(kfx::Shape* shape) override;
    void mergeObjects(kfx::Polygon* first, kfx::Polygon* second, kfx::Line* commonLine,
                      kfx::Polygon* merged) override;

    /// Whether a shape without a zone makes the geometry invalid; every shape here.
    virtual bool needsZone(kfx::Shape* shape) const;
    /// Updates the view of every active zone of the project.
    virtual void updateZoneViews();
    /// Puts a shape without a zone into a new zone of the project with the definition (when given).
    virtual void ensureZone(kfx::Shape* shape, eng::PhysicalDefinition* definition);
    /// Takes a zone out of the model with its adjacency; end vertices or boundaries left alone go too.
    virtual void deactivateZone(eng::Zone* zone);
    /// Puts a zone back with its adjacency, and the inactive zones at its ends or edges.
    virtual void reactivateZone(eng::Zone* zone);
    /// Rebuilds every zone's adjacent bodies.
    virtual void updateAdjacency();
    /// The nodal spacing of a boundary cut through a solid of that region resolution.
    virtual double boundarySpacing(const geometry::Vector& resolution) const;

    /// The zone copies the settings of the source; a zone that takes settings from two sources
    /// that differ is listed for reportMultipleSourceObjects.
    void copySettings(eng::Zone* zone, const eng::Zone* source);
    /// When zones took settings from more than one source: an information box with the text
    /// (rich) and the list of them as its details (plain text, names never read as markup); then
    /// the list is forgotten.
    void reportMultipleSourceObjects();
    /// The zones listed so far that still exist.
    std::vector<eng::Zone*> multipleSourceZones() const;

private:
    /// Frees a zone lying between solids: support Free and its label refreshed. A support taken
    /// away is reported, naming the boundary and the support it had.
    void freeIfBetweenSolids(eng::Zone* zone);

    /// The settings a zone was copied from: kept as values, since a source may go before the
    /// report is made.
    struct Settings {
        geometry::Vector resolution;
        std::vector<const eng::PhysicalDefinition*> definitions;
        int supportType = 0;
        bool operator==(const Settings&) const;
    };
    static Settings settingsOf(const eng::Zone& zone);

    /// Zones by reference: a zone deleted meanwhile is recognised, whatever now lives at its
    /// address.
    std::vector<kfx::ObjectRef> multipleSource_;
    std::vector<std::pair<kfx::ObjectRef, Settings>> copiedFrom_;
};

} // namespace lo
