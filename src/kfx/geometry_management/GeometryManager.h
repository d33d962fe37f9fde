#pragma once

#include "kfx/object/List.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace geometry {
class Point;
}

namespace kfx {

class ConstructionLine;
class Facet;
class GeometryValidator;
class Line;
class Object;
class Part;
class Point;
class Polygon;
class ProjectRoot;
class Shape;
class StraightLine;

/// The one place where edits that could break the plane model's consistency are made: shared
/// points and lines, line splits where a point falls on a line, merged points, overlapping
/// solids cut into separate solids, solids merged across a deleted line, and the validation of
/// the whole geometry. Objects an edit makes redundant are deactivated and kept until
/// deleteRemovedObjects. Each project owns its manager (ProjectRoot::geometryManager), of its
/// analysis layer's derived class, which overrides the hooks.
class GeometryManager {
public:
    /// A recorded split that can be undone later by merging the split point away again.
    struct DeferredMerge {
        StraightLine* splitLine = nullptr;
        Point* splitPoint = nullptr;
        StraightLine* newLine = nullptr;
        /// Merges the split point away again through the manager that made the split.
        void apply(GeometryManager& manager) const;
    };

    /// What the manager asks of the interface around it; headless, nothing is done.
    class View {
    public:
        virtual ~View() = default;
        /// Refreshes the display style of one object in the design viewer.
        virtual void updateObjectStyle(Object* object) { (void)object; }
        /// Stops and restarts the main form following the selection.
        virtual void disconnectSelection() {}
        virtual void connectSelection() {}
        /// Refreshes the project explorers.
        virtual void updateMainExplorers() {}
    };

    GeometryManager();
    GeometryManager(const GeometryManager&) = delete;
    GeometryManager& operator=(const GeometryManager&) = delete;
    /// Frees its lists; the objects listed are not deleted here.
    virtual ~GeometryManager();

    /// The interface the manager reports to; null (the default) is headless.
    static void setView(View* view);
    static View* view();

    /// The project whose geometry the manager edits and collects; null for none (the collections
    /// are then empty). A project's own manager edits it; a solve that splits its geometry apart
    /// from the model makes another for the same project.
    ProjectRoot* project() const { return project_; }
    /// The interface while the project edited draws views (or there is none); else headless.
    View& shownView() const;
    /// Sets the project edited (not owned; it outlives the manager).
    void setProject(ProjectRoot* project) { project_ = project; }

    // ---- point and line operations ----

    /// The first model point at the position (tolerant), or a new one passed to addPoint. A new
    /// point is put into no part: that is the caller's business.
    virtual Point* findOrCreatePoint(double x, double y, double z);
    /// Hook: a point joined the model. The base refreshes its style.
    virtual void addPoint(Point* point);
    virtual StraightLine* createStraightLine(Point* first, Point* last);
    /// Hook: a line joined the model. The base refreshes its style.
    virtual void addLine(Line* line);
    /// A closed polygon through the points (lines shared where two points already have one);
    /// the list is emptied.
    virtual Polygon* createPolygon(std::vector<Point*> points);
    /// Hook: addLine for each line of the facet; answers the number of lines.
    virtual int addFacet(Facet* facet);
    /// Moves every use of drop over to keep and retires drop and the shapes made redundant.
    /// False, with nothing changed, when the heights differ (exactly) or the merge is refused.
    virtual bool mergePoints(Point* keep, Point* drop);
    /// Splits the line at the point on it; the duplicates the split makes are removed.
    virtual bool splitLineAt(StraightLine* line, Point* point);
    /// Splits the facet along a construction line; the pieces join the facet's part.
    virtual bool splitFacet(Facet* facet, Line* constructionLine);
    /// A line drawn from a point on the facet's outline to a point strictly inside it, as a soil
    /// nail is drawn from the face into the soil: the facet is split along the line carried on to
    /// where it next meets the outline, and that line is split at the inner point, so the inner end
    /// is a vertex of the model. Answers the piece from the outline to the inner point; null, with
    /// no split made, when the points do not lie so, the line leaves the facet before its inner
    /// end, or the split fails.
    StraightLine* splitFacetToInnerPoint(Facet* facet, Point* onOutline, Point* inside);
    /// Where the line from a point on the facet's outline through a point strictly inside it,
    /// carried on past that point, first meets the outline again; false when the points do not
    /// lie so or the segment between them leaves the facet.
    static bool farSideOfFacet(const Facet& facet, const geometry::Point& onOutline,
                               const geometry::Point& inside, geometry::Point& far);
    /// After points were moved by typed coordinates. False when a solid turned inside out or an
    /// overlap arose while overlaps are not allowed. The list is emptied.
    virtual bool checkMovedPoints(std::vector<Point*> points, bool& unchanged);
    /// Deletes a shape so that the remaining outlines stay valid polygons.
    virtual bool deleteShape(Shape* shape);
    /// Merges the point with a coincident model point, or splits the line it lies inside.
    virtual void insertPoint(Point* point, bool& changed);
    /// Accepts or refuses a new polygon; an accepted one has its overlaps resolved and the model's
    /// touching shapes joined (joinTouchingShapes).
    virtual bool checkPolygon(Polygon* polygon, bool& changed);
    virtual void insertLineEnds(StraightLine* line, bool& changed);

    // ---- change texts ----

    virtual QString lineSplitText(Line* line, Line* newLine, Point* point);
    virtual QString deletedText(Object* object);
    virtual QString pointMergedText(Point* dropped, Point* kept);
    virtual QString facetsMergedText(Facet* first, Facet* second, Line* line, Facet* merged);
    virtual QString facetSplitText(Facet* facet, Shape* splitter, std::vector<Facet*> pieces);

    // ---- validation and alignment ----

    /// Throws kfx::Exception "Defective geometry encountered - ..." with the code of the first
    /// defect (1026 is a warning); nothing for a sound model.
    virtual void validate();
    virtual void runValidator(GeometryValidator& validator);
    /// Turns each facet's point list so that line 0 joins points 0 and 1; true when every facet
    /// is ordered afterwards.
    virtual bool alignFacets();
    /// The lines among the shape's observers, in observer order.
    virtual std::vector<Shape*> linesAt(Shape* shape);
    /// Moves the uses of old over to new: lines except removedLine and the listed ones take the
    /// new point; facets lose old with removedLine, or take new; the facets of lines[i] use
    /// replacements[i] in its place.
    virtual void reconnectPoint(Point* old, Point* replacement, Line* removedLine,
                                const std::vector<Line*>& lines, const std::vector<Line*>& replacements);
    /// The pairs of lines at p and at q that would lie on top of each other if p and q merged.
    virtual void linesMeeting(Point* p, Point* q, std::vector<Shape*>& atP, std::vector<Shape*>& atQ);

    // ---- collections (active objects of the current project's parts, in container order) ----

    virtual void collectFacets(std::vector<Facet*>& out, bool include);
    virtual void collectPoints(std::vector<Point*>& out);
    virtual void collectLines(std::vector<Line*>& out);

    // ---- hooks of the derived managers ----

    virtual void editFinished() {}
    virtual void lineSplit(Line* line, Point* point, Line* newLine, Line* duplicate);
    virtual void pointsMerged(Point* kept, Point* dropped, std::vector<Shape*> redundant);
    /// A line that a split made a second copy of is about to go; kept takes its place.
    virtual void duplicateRemoved(Shape* removed, Shape* kept) { (void)removed, (void)kept; }
    virtual void concaveFacetSplit(Object* ignored, Facet* facet, Line* splitLine, Point* newPoint,
                                   Line* secondLine, Line* newLine);
    /// Adds the pieces to the model and, with deleteBoth, deletes the two polygons.
    virtual void overlapResolved(Polygon* first, Polygon* second, std::vector<Polygon*> common,
                                 std::vector<Polygon*> firstPieces, std::vector<Polygon*> secondPieces,
                                 bool deleteBoth);
    virtual void facetSplit(Facet* facet, Shape* splitter, std::vector<Facet*> pieces);
    virtual void collectFacetsOf(Part* part, std::vector<Facet*>& out, bool include);
    virtual void collectPointsOf(Part* part, std::vector<Point*>& out);
    virtual void collectLinesOf(Part* part, std::vector<Line*>& out);
    virtual void polygonAccepted(Polygon* polygon) { (void)polygon; }
    virtual void shapeRemoved(Shape* shape) { (void)shape; }
    /// Adds the merged polygon, retires the two merged ones and reports.
    virtual void mergeObjects(Polygon* first, Polygon* second, Line* commonLine, Polygon* merged);

    // ---- non-virtual ----

    /// Resolves the overlapping pairs when resolve is set; false when an overlap exists while
    /// overlaps are not allowed.
    bool checkOverlapping(bool resolve, bool& changed);
    /// Merges every model point with a coincident one and splits every line at the points inside
    /// it, until a whole pass changes nothing: solids that touch then share their vertices and
    /// boundaries. Sets changed when anything was joined.
    void joinTouchingShapes(bool& changed);
    /// The first model point equal to (x, y, z) other than excluded; null when none.
    Point* findPoint(double x, double y, double z, const Point* excluded = nullptr);
    /// No other solid has exactly the polygon's points.
    bool isDistinctSolid(Polygon* polygon);
    bool findOverlappingPair(Facet*& first, Facet*& second);
    bool mergeFacets(Polygon* first, Polygon* second, Line* commonLine);
    std::vector<Object*> removedObjects() const { return removed_; }
    /// Ends the life of the retired objects (those still used stay, inactive).
    void deleteRemovedObjects();
    /// Every line the line was split into, directly or through splits of its pieces, depth first.
    std::vector<Line*> piecesOf(Line* line) const;
    void clearSplitHistory() { splitHistory_.clear(); }
    /// Applies the deferred merges newest first, then forgets them.
    void applyDeferredMerges();
    void clearDeferredMerges() { deferredMerges_.clear(); }
    void appendDeferredMerge(const DeferredMerge& merge) { deferredMerges_.push_back(merge); }
    void setReporting(bool reporting) { reporting_ = reporting; }
    bool isReporting() const { return reporting_; }
    void setRecordSplits(bool record) { recordSplits_ = record; }
    bool recordsSplits() const { return recordSplits_; }
    void setOverlapsAllowed(bool allowed) { overlapsAllowed_ = allowed; }
    bool overlapsAllowed() const { return overlapsAllowed_; }

    /// Takes over a point or line that a shape let go of while another shape still uses it and
    /// no live part can take it: it is deleted once nothing uses it (deleteRemovedObjects,
    /// releaseOrphans).
    void adoptOrphan(Shape* shape);
    /// Deletes the adopted shapes that are still alive, without a parent and used by nothing;
    /// with all set, every adopted shape that is still alive and without a parent.
    void releaseOrphans(bool all = false);
    /// Keeps a still-used point or line that a shape outside any project let go of, until nothing
    /// uses it (a shape of no project has no manager of its own to hand it to).
    static void adoptOrphanOfNoProject(Shape* shape);
    /// Deletes those of them that nothing uses any more. A project that closes calls it: the
    /// shapes its parts let go of while they were taken apart may have come here.
    static void releaseOrphansOfNoProject();

    // Names the shapes layer already uses.
    /// Passes a new object to addPoint, addLine or addFacet by its kind.
    void addObject(Object* object);
    Point* findPointAt(double x, double y, double z, const Point* excluded) {
        return findPoint(x, y, z, excluded);
    }

    /// Puts a facet that has no owner yet into the part, with the points and lines that nothing
    /// but a facet holds: an edit's new solids take the place of those they came from.
    static void placeInPart(Facet* facet, Part* part);

protected:
    /// Writes the text to the application log when reporting.
    void report(const QString& text) const;
    /// Empties the selection of the project edited: an edit is about to delete what it may hold.
    void clearSelection() const;
    /// Deactivates the object and appends it to the removed-object list.
    void retire(Object* object);
    /// The part that holds the shape (directly or through the shapes holding it); null when none.
    static Part* partOf(Object* object);

private:
    bool overlapsAllowed_ = true;
    bool recordSplits_ = false;
    std::vector<DeferredMerge> deferredMerges_;
    std::vector<Object*> removed_;
    /// Each removed object by the key it had when it was retired: an object deleted meanwhile is
    /// recognised by its key, whatever now lives at its address.
    std::vector<ObjectRef> removedKeys_;
    std::multimap<Line*, Line*> splitHistory_;
    bool reporting_ = true;
    ProjectRoot* project_ = nullptr;
    /// Shapes may be handed to a manager from the threads of two solves at once.
    std::recursive_mutex orphansMutex_;
    std::vector<std::pair<Shape*, ObjectRef>> orphans_;
};

} // namespace kfx
