// The solid-level edits of the geometry manager: deleting shapes, merging solids, accepting a new
// polygon, resolving overlaps, re-checking moved points, splitting and aligning facets.

#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/geometry_management/GeometryValidator.h"
#include "kfx/part/Part.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kfx {

namespace {
const char* const solidsSource = "GeometryManagerSolids.cpp";
const QString overlapFailure =
    QStringLiteral("Error in overlap checking, two or more solids exist in the same space.");

/// Many more resolutions than any model has pairs of solids: a resolution that keeps making
/// overlapping pieces must not loop for ever.
constexpr int maxResolutions = 10000;

/// An outline over the points for the geometric tests only: it registers with nothing, takes no
/// key and makes no line, so building and dropping it leaves the model exactly as it was.
std::unique_ptr<Polygon> scratchOutline(const std::vector<Point*>& points) {
    auto outline = std::make_unique<Polygon>(1);
    for (Point* p : points)
        outline->appendPoint(p);
    return outline;
}

// Counts every facet that uses the shape but hands out only the first two. The references stay
// untouched when fewer are found, so callers set them to null beforehand and go by the count.
int facetsAmongObservers(Shape* shape, Facet*& first, Facet*& second) {
    int count = 0;
    for (Shape* s : shape->observers()->elements())
        if (auto* f = dynamic_cast<Facet*>(s)) {
            if (count == 0)
                first = f;
            else if (count == 1)
                second = f;
            ++count;
        }
    return count;
}

// Compares by pointer. The point passed must be an end of the line, because for any other point
// the answer is simply the line's first point.
Point* otherEnd(Line* line, Point* end) {
    return line->firstPoint() == end ? line->lastPoint() : line->firstPoint();
}

// Ends are compared by identity, so two lines that end in different points at the same position do
// not share an end here.
bool shareAnEnd(Line* a, Line* b) {
    return a->firstPoint() == b->firstPoint() || a->lastPoint() == b->lastPoint() ||
           a->firstPoint() == b->lastPoint() || a->lastPoint() == b->firstPoint();
}
} // namespace

// ---- deleting ----

bool GeometryManager::deleteShape(Shape* shape) {
    // The kind of shape decides the way of deletion, and false means the deletion was refused.
    // Points and lines on an outline are merged away instead of cut out, so the facets around them
    // stay closed.
    if (!shape)
        return false;
    if (auto* point = dynamic_cast<Point*>(shape)) {
        // A corner can be dissolved only where at most two lines meet. With three or more there is
        // no single pair of neighbours to join in its place.
        std::vector<Shape*> lines = linesAt(point);
        if (lines.size() > 2)
            return false;
        if (lines.empty()) {
            // A point that no shape uses goes; one that another kind of shape uses stays.
            if (point->isObserved())
                return false;
            // The hook runs before remove, while the shape is still whole for a derived manager to
            // look at.
            shapeRemoved(point);
            point->remove();
            return true;
        }
        if (lines.size() == 1) {
            // The end of a line: the line goes, and with it the ends nothing else uses, as when
            // the line itself is deleted.
            auto* line = dynamic_cast<StraightLine*>(lines.front());
            Facet* f1 = nullptr;
            Facet* f2 = nullptr;
            // Only a loose straight line may go this way. A line that bounds a facet is refused,
            // as is a line of another kind.
            if (!line || facetsAmongObservers(line, f1, f2) != 0)
                return false;
            return deleteShape(line);
        }
        auto* l1 = static_cast<Line*>(lines.front());
        auto* l2 = static_cast<Line*>(lines.back());
        Point* a = otherEnd(l1, point);
        Point* b = otherEnd(l2, point);
        if (!a || !b)
            return false;
        // Dropping the corner replaces the path a-point-b by the direct line a-b, so this triangle
        // is the area that changes sides. With the corner at (1, 1), a at (0, 0) and b at (2, 0),
        // a model point at (1, 0.5) would end up on the wrong side of the outline and blocks the
        // deletion.
        const std::unique_ptr<Polygon> triangle = scratchOutline({point, a, b});
        bool allowed = true;
        // An outline that is not valid, as when the three points lie in a row, skips the search
        // and goes straight to the merge.
        if (triangle->isValid()) {
            std::vector<Point*> points;
            collectPoints(points);
            for (Point* p : points) {
                if (p == point || p == a || p == b)
                    continue;
                int edge = 0;
                double t = 0.0;
                // The edge test catches points on the border itself, such as (1, 0) on the new
                // line in the example above, where t is 0.5. The strict bounds on t leave out the
                // triangle's corners.
                if (triangle->contains(*p) ||
                    (triangle->edgeAt(*p, edge, t) && greater(t, 0.0) && less(t, 1.0))) {
                    allowed = false;
                    break;
                }
            }
        }
        // The neighbour a is kept and the corner dropped: the line between them collapses and the
        // other line then runs from a to b. mergePoints can still refuse, for instance when the
        // heights differ.
        return allowed && mergePoints(a, point);
    }
    if (auto* construction = dynamic_cast<ConstructionLine*>(shape)) {
        // The end points the construction-line part holds go with the line once nothing else
        // uses them; points the line owns go with it.
        std::vector<Point*> partEnds;
        // The parent and the ends are read before the line is removed. The search below keeps an
        // end from being listed, and so removed, twice when both ends are the same point.
        Parent* part = construction->parent();
        for (Point* end : {construction->firstPoint(), construction->lastPoint()})
            if (end && part && end->parent() == part &&
                std::find(partEnds.begin(), partEnds.end(), end) == partEnds.end())
                partEnds.push_back(end);
        if (ProjectRoot* project = this->project())
            project->removeConstructionLine(construction);
        construction->remove();
        // Asked only after the line is gone, because until then the line itself counts as a user
        // of its ends.
        for (Point* end : partEnds)
            if (!end->isObserved())
                end->remove();
        return true;
    }
    if (auto* line = dynamic_cast<StraightLine*>(shape)) {
        Facet* f1 = nullptr;
        Facet* f2 = nullptr;
        const int facets = facetsAmongObservers(line, f1, f2);
        Point* first = line->firstPoint();
        Point* last = line->lastPoint();
        if (facets == 0) {
            shapeRemoved(line);
            line->remove();
            return true;
        }
        if (facets == 1) {
            // On the border of a single facet the line goes together with both its ends. For a
            // pentagon A B C D E and the line B-C the outline left is A D E. It is tested before
            // the first merge, so a refusal here leaves the model untouched.
            std::vector<Point*> rest;
            for (Point* p : f1->points())
                if (p != first && p != last)
                    rest.push_back(p);
            if (!scratchOutline(rest)->isValid())
                return false;
            if (!mergePoints(first, last))
                return false;
            // Counted again after the merge, which took a point out of the facet. In the pentagon
            // the outline is now A B D E, the point after B is D, and merging B into D leaves A D
            // E.
            const int n = f1->numPoints();
            Point* next = nullptr;
            for (int i = 0; i + 1 < n; ++i)
                if (f1->point(i) == first) {
                    next = f1->point(i + 1);
                    break;
                }
            // The loop stops one short of the end so that i + 1 stays in range. When the kept
            // point is the last in the list, its successor is therefore point 0.
            if (!next)
                next = f1->point(0);
            return mergePoints(next, first);
        }
        if (facets == 2) {
            auto* p1 = dynamic_cast<Polygon*>(f1);
            auto* p2 = dynamic_cast<Polygon*>(f2);
            if (!p1 || !p2)
                return false;
            // The two solids may have nothing in common but this line and its ends. If they also
            // shared a neighbouring edge, joining them across one line would leave the other as a
            // seam inside the merged solid.
            for (int i = 0; i < p1->numPoints(); ++i) {
                Point* p = p1->point(i);
                if (p != first && p != last && p2->pointIndex(p) != -1)
                    return false;
                Line* l = p1->line(i);
                if (l && l != line && p2->lineIndex(l) != -1)
                    return false;
            }
            return mergeFacets(p1, p2, line);
        }
        // Three or more facets on one line give no unique pair to merge, so the line stays.
        return false;
    }
    if (auto* facet = dynamic_cast<Facet*>(shape)) {
        shapeRemoved(facet);
        facet->remove();
        return true;
    }
    return false;
}

// ---- merging solids ----

bool GeometryManager::mergeFacets(Polygon* first, Polygon* second, Line* commonLine) {
    if (!first || !second)
        return false;
    // The joined outline is made first, and mergeObjects swaps it for the two solids only once it
    // exists.
    Polygon* merged = nullptr;
    if (!first->mergeAtCommonEdge(*second, merged) || !merged)
        return false;
    mergeObjects(first, second, commonLine, merged);
    return true;
}

void GeometryManager::mergeObjects(Polygon* first, Polygon* second, Line* commonLine, Polygon* merged) {
    // The part is looked up while both solids are still in their places. The first solid's part
    // wins, and the second's is used only when the first has none.
    placeInPart(merged, partOf(first) ? partOf(first) : partOf(second));
    addFacet(merged);
    // The two solids are retired, not deleted, so the hooks and the report text below can still
    // read them.
    retire(first);
    retire(second);
    shapeRemoved(first);
    shapeRemoved(second);
    report(facetsMergedText(first, second, commonLine, merged));
}

// ---- a new polygon ----

bool GeometryManager::isDistinctSolid(Polygon* polygon) {
    if (!polygon)
        return false;
    const std::size_t n = static_cast<std::size_t>(polygon->numPoints());
    std::vector<Facet*> facets;
    collectFacets(facets, true);
    for (Facet* f : facets) {
        auto* other = dynamic_cast<Polygon*>(f);
        if (!other || other == polygon)
            continue;
        std::vector<Polygon::CommonPoint> common;
        polygon->commonPoints(*other, common);
        // Both counts must agree. A square whose four corners are all corners of a hexagon has
        // four points in common with it, but the hexagon has six, so the two are distinct. The
        // order of the points plays no part.
        if (common.size() == n && static_cast<std::size_t>(other->numPoints()) == n)
            return false;
    }
    return true;
}

bool GeometryManager::findOverlappingPair(Facet*& first, Facet*& second) {
    std::vector<Facet*> facets;
    collectFacets(facets, true);
    // Answers the first pair in collection order and leaves the references alone when there is
    // none. Writing i + 1 < size instead of subtracting from the unsigned size keeps an empty list
    // from wrapping round. Each pair is tested at most once, so four facets need up to six tests.
    for (std::size_t i = 0; i + 1 < facets.size(); ++i)
        for (std::size_t j = i + 1; j < facets.size(); ++j)
            if (facets[i]->overlaps(*facets[j])) {
                first = facets[i];
                second = facets[j];
                return true;
            }
    return false;
}

bool GeometryManager::checkPolygon(Polygon* polygon, bool& changed) {
    if (!polygon)
        return false;
    // The overlap search sees only facets collected from the project's parts, so the polygon must
    // already be in a part for its overlaps to be found. The first reason that applies is the one
    // reported.
    QString refusal;
    Facet* a = nullptr;
    Facet* b = nullptr;
    if (!polygon->isValid())
        refusal = QStringLiteral("Illegal action: attempt to create invalid solid");
    else if (!isDistinctSolid(polygon))
        refusal =
            QStringLiteral("You cannot create solids that coincide entirely with existing solids. Note that "
                           "you may apply multiple material properties to a single object.");
    else if (!overlapsAllowed_ && findOverlappingPair(a, b))
        refusal = QStringLiteral("Illegal action: attempt to overlap solids");
    if (!refusal.isEmpty()) {
        report(refusal);
        // The refused polygon is taken out of the model here, so a caller that gets false must not
        // go on using it.
        deleteShape(polygon);
        return false;
    }
    // The hook comes before the overlaps are resolved, because the polygon may afterwards have
    // been replaced by its pieces.
    polygonAccepted(polygon);

    // Each round resolves one pair and then searches afresh: the pieces of two solids can still
    // overlap a third, and the old pointers are no longer good.
    for (int round = 0; findOverlappingPair(a, b); ++round) {
        auto* first = dynamic_cast<Polygon*>(a);
        auto* second = dynamic_cast<Polygon*>(b);
        std::vector<Polygon*> common, firstPieces, secondPieces;
        std::vector<Polygon::Crossing> crossings;
        // Besides the limit on rounds, the loop gives up when either facet is not a polygon or the
        // pair cannot be decomposed. The polygon stays accepted even then.
        if (round >= maxResolutions || !first || !second ||
            !first->decomposeOverlap(*second, common, firstPieces, secondPieces, crossings, *this)) {
            report(overlapFailure);
            diagnostic(overlapFailure, "kfx::GeometryManager::checkPolygon", __LINE__, solidsSource);
            break;
        }
        clearSelection();
        // Both solids of the pair are deleted in this call, and one of them can be the polygon
        // being checked. Nothing after this loop may therefore touch it.
        overlapResolved(first, second, common, firstPieces, secondPieces, true);
        changed = true;
    }

    // Runs even when no overlap was found, since solids that merely touch also have to share their
    // points and lines.
    joinTouchingShapes(changed);
    return true;
}

void GeometryManager::joinTouchingShapes(bool& changed) {
    // Each change can make another point coincide or fall on a line: start over until a whole
    // pass changes nothing.
    for (bool again = true; again;) {
        again = false;
        std::vector<Point*> points;
        collectPoints(points);
        for (Point* p : points) {
            // A separate flag for each point tells whether this very call changed something, while
            // the caller's flag is only ever set, never cleared.
            bool pointChanged = false;
            insertPoint(p, pointChanged);
            if (pointChanged) {
                changed = true;
                again = true;
                // The list of points is stale after a change, as the merge may have retired points
                // in it, so it is collected anew.
                break;
            }
        }
    }
}

// ---- overlaps ----

bool GeometryManager::checkOverlapping(bool resolve, bool& changed) {
    Facet* a = nullptr;
    Facet* b = nullptr;
    // A forbidden overlap is answered before anything is altered, whether or not resolving was
    // asked for.
    if (findOverlappingPair(a, b) && !overlapsAllowed_)
        return false;
    if (!resolve)
        return true;
    for (int round = 0; findOverlappingPair(a, b); ++round) {
        auto* first = dynamic_cast<Polygon*>(a);
        auto* second = dynamic_cast<Polygon*>(b);
        std::vector<Polygon*> common, firstPieces, secondPieces;
        std::vector<Polygon::Crossing> crossings;
        if (round >= maxResolutions || !first || !second ||
            !first->decomposeOverlap(*second, common, firstPieces, secondPieces, crossings, *this)) {
            report(overlapFailure);
            diagnostic(overlapFailure, "kfx::GeometryManager::checkOverlapping", __LINE__, solidsSource);
            // False is kept for an overlap that is not allowed. A pair that cannot be resolved is
            // reported and still answered with true.
            return true;
        }
        overlapResolved(first, second, common, firstPieces, secondPieces, true);
        changed = true;
    }
    return true;
}

void GeometryManager::overlapResolved(Polygon* first, Polygon* second, std::vector<Polygon*> common,
                                      std::vector<Polygon*> firstPieces, std::vector<Polygon*> secondPieces,
                                      bool deleteBoth) {
    // The pieces take the places of the solids they came from: the common pieces and the first's
    // own pieces go to the first's part, the second's to the second's.
    Part* firstPart = partOf(first);
    Part* secondPart = partOf(second);
    // A solid without a part borrows the other's. When neither has one, both stay null.
    if (!firstPart)
        firstPart = secondPart;
    if (!secondPart)
        secondPart = firstPart;
    for (Polygon* polygon : common) {
        // Runs over a copy, so that a hook that alters the polygon's points cannot upset the loop.
        // The corners made where the two outlines cross lie on the common pieces, which is why
        // these points are passed to addPoint.
        for (Point* p : std::vector<Point*>(polygon->points())) {
            shownView().updateObjectStyle(p);
            p->showView();
            addPoint(p);
        }
        // Placed before addFacet, so that the hooks already find the piece in its part.
        placeInPart(polygon, firstPart);
        addFacet(polygon);
    }
    for (Polygon* polygon : firstPieces) {
        placeInPart(polygon, firstPart);
        addFacet(polygon);
    }
    for (Polygon* polygon : secondPieces) {
        placeInPart(polygon, secondPart);
        addFacet(polygon);
    }
    for (const std::vector<Polygon*>* list : {&firstPieces, &secondPieces})
        for (Polygon* polygon : *list)
            for (int i = 0; i < polygon->numLines(); ++i) {
                if (Line* l = polygon->line(i))
                    l->showView();
                if (Point* p = polygon->point(i))
                    p->showView();
            }
    // The old solids go last: their parts have been read by now, and the points and lines they
    // share with the pieces are in use by the pieces.
    if (deleteBoth) {
        clearSelection();
        deleteShape(first);
        deleteShape(second);
    }
}

// ---- moved points ----

bool GeometryManager::checkMovedPoints(std::vector<Point*> points, bool& unchanged) {
    // Both checks come before any joining or resolving, so after false from either of them this
    // method has not yet merged or split anything.
    GeometryValidator validator;
    if (!validator.checkSolids(*this))
        return false;
    bool ignored = false;
    if (!checkOverlapping(false, ignored))
        return false;
    bool merged = false;
    // Only the moved points are inserted, once each, unlike joinTouchingShapes, which goes on
    // until the whole model is settled.
    for (Point* p : points)
        insertPoint(p, merged);
    // The vector was passed by value, so this empties only the local copy. Any list the caller
    // holds may still name points that were merged away above.
    points.clear();
    bool resolved = false;
    // Searched again because the joins above can move outlines and so bring about new overlaps.
    checkOverlapping(true, resolved);
    unchanged = !merged && !resolved;
    return true;
}

// ---- splitting and aligning ----

bool GeometryManager::splitFacet(Facet* facet, Line* splitter) {
    auto* polygon = dynamic_cast<Polygon*>(facet);
    if (!polygon || !splitter || !splitter->firstPoint() || !splitter->lastPoint())
        return false;
    std::vector<Polygon*> pieces;
    bool split = false;
    if (auto* straight = dynamic_cast<StraightLine*>(splitter)) {
        split = polygon->splitByLine(*straight, pieces);
    } else {
        // A construction line splits as the straight line through its two points; the stand-in
        // goes again at once.
        auto* line = new StraightLine(splitter->firstPoint(), splitter->lastPoint());
        split = polygon->splitByLine(*line, pieces);
        delete line;
    }
    if (!split) {
        // A failed split can still have produced some pieces. They are in no part yet and are
        // discarded here, while the facet stays as it was.
        for (Polygon* piece : pieces)
            discardPolygon(piece);
        return false;
    }
    // Read before the facet is retired. The pieces then stand in the same part by the time the
    // facetSplit hook runs, with the old facet still active.
    Part* part = partOf(facet);
    std::vector<Facet*> facets;
    for (Polygon* piece : pieces) {
        placeInPart(piece, part);
        facets.push_back(piece);
    }
    facetSplit(facet, splitter, facets);
    // The pieces stand in the facet's place: it leaves the model with the next clean-up.
    retire(facet);
    shapeRemoved(facet);
    return true;
}

// Works in the x-y plane only: the far point takes its z from the outline point. The far argument
// is written on success alone.
bool GeometryManager::farSideOfFacet(const Facet& facet, const geometry::Point& onOutline,
                                     const geometry::Point& inside, geometry::Point& far) {
    const auto onEdge = [&facet](const geometry::Point& p) {
        for (int i = 0; i < facet.numLines(); ++i) {
            const Line* edge = facet.line(i);
            if (edge && edge->firstPoint() && edge->lastPoint() &&
                p.isOnSegment(*edge->firstPoint(), *edge->lastPoint(), true))
                return true;
        }
        return false;
    };
    // The test against the edges is needed besides contains, so that an inner point lying on the
    // outline is refused.
    if (!onEdge(onOutline) || onEdge(inside) || !facet.contains(inside))
        return false;
    // Along the ray from the outline point, s = 1 at the inner point.
    const double rx = inside.x() - onOutline.x(), ry = inside.y() - onOutline.y();
    double nearest = 0.0;
    bool found = false;
    for (int i = 0; i < facet.numLines(); ++i) {
        const Line* edge = facet.line(i);
        if (!edge || !edge->firstPoint() || !edge->lastPoint())
            continue;
        const Point& c = *edge->firstPoint();
        const Point& d = *edge->lastPoint();
        const double qx = d.x() - c.x(), qy = d.y() - c.y();
        // The cross product of the ray and the edge. Near zero they are parallel, or the edge has
        // no length, and there is no single crossing; the neighbouring edges supply it instead.
        const double denominator = rx * qy - ry * qx;
        if (std::fabs(denominator) < 1e-15)
            continue;
        // Solves outline point + s * r = c + t * q. In the square from (0, 0) to (4, 4), with the
        // outline point (0, 2) and the inner point (1, 2), the edge from (4, 0) to (4, 4) gives s
        // = 4 and t = 0.5, so the far point is (4, 2).
        const double wx = c.x() - onOutline.x(), wy = c.y() - onOutline.y();
        const double s = (wx * qy - wy * qx) / denominator;
        const double t = (wx * ry - wy * rx) / denominator;
        // The bounds on t include both ends, so a ray through a corner is not lost between two
        // edges. Requiring s above zero drops the edge the ray starts on and everything behind it.
        if (!compare(t, ">=", 0.0) || !compare(t, "<=", 1.0) || !compare(s, ">", 0.0))
            continue;
        // An edge met between the two points: the segment leaves the facet on its way in.
        if (!compare(s, ">", 1.0))
            return false;
        // In a concave facet the ray can leave and enter again. The nearest crossing ends the
        // stretch that holds the inner point.
        if (!found || s < nearest) {
            nearest = s;
            found = true;
        }
    }
    if (!found)
        return false;
    far = geometry::Point(onOutline.x() + nearest * rx, onOutline.y() + nearest * ry, onOutline.z());
    return true;
}

StraightLine* GeometryManager::splitFacetToInnerPoint(Facet* facet, Point* onOutline, Point* inside) {
    geometry::Point farPosition;
    if (!facet || !onOutline || !inside || !farSideOfFacet(*facet, *onOutline, *inside, farPosition))
        return nullptr;
    // May answer a point that already exists, such as a corner of the facet. If it is the starting
    // point itself, the line would have no length, so none is made.
    Point* far = findOrCreatePoint(farPosition.x(), farPosition.y(), farPosition.z());
    StraightLine* line = far && far != onOutline ? createStraightLine(onOutline, far) : nullptr;
    if (!line) {
        // A point made just now has no user and goes again; an existing one that shapes use stays.
        if (far && !far->isObserved())
            far->remove();
        return nullptr;
    }
    bool changed = false;
    insertLineEnds(line, changed);
    if (!splitFacet(facet, line)) {
        line->remove();
        return nullptr;
    }
    // The split solid goes before the line is split: what the line's split refreshes about the
    // solids beside it must not meet the solid the pieces replace.
    deleteRemovedObjects();
    if (!splitLineAt(line, inside))
        return nullptr;
    // splitLineAt answers only whether it worked, so the piece wanted is looked up by its two
    // ends.
    return StraightLine::commonLine(onOutline, inside);
}

bool GeometryManager::alignFacets() {
    std::vector<Facet*> facets;
    collectFacets(facets, true);
    bool ordered = true;
    // Goes on after a failure, so that every facet that can be aligned is.
    for (Facet* f : facets)
        if (!f->alignPointsWithLines())
            ordered = false;
    return ordered;
}

// ---- reconnecting points ----

void GeometryManager::linesMeeting(Point* p, Point* q, std::vector<Shape*>& atP, std::vector<Shape*>& atQ) {
    // The line between p and q vanishes in a merge, so it is left out. In a triangle p, q, r the
    // lines p-r and q-r share r and would coincide, so they form a pair. Entries with the same
    // index in the two lists belong together.
    Shape* joining = StraightLine::commonLine(p, q);
    for (Shape* a : linesAt(p))
        for (Shape* b : linesAt(q)) {
            if (a == b || a == joining || b == joining)
                continue;
            if (shareAnEnd(static_cast<Line*>(a), static_cast<Line*>(b))) {
                atP.push_back(a);
                atQ.push_back(b);
            }
        }
}

void GeometryManager::reconnectPoint(Point* old, Point* replacement, Line* removedLine,
                                     const std::vector<Line*>& lines,
                                     const std::vector<Line*>& replacements) {
    if (!old || !replacement)
        return;
    // A copy, because replacing a point changes the very observer list being walked.
    const std::vector<Shape*> users = old->observers()->elements();
    for (Shape* s : users) {
        if (auto* line = dynamic_cast<StraightLine*>(s)) {
            // The listed lines are about to be replaced by their counterparts, so they keep the
            // old point.
            if (line != removedLine && std::find(lines.begin(), lines.end(), line) == lines.end()) {
                line->replacePoint(old, replacement);
                line->update();
            }
        } else if (auto* facet = dynamic_cast<Facet*>(s); facet && removedLine) {
            // A facet A B C D that loses the line B-C, with C replaced by B, must become A B D:
            // putting B in the place of C would list it twice. Facets without that line just
            // exchange the point.
            if (!removedLine->observers()->contains(facet))
                facet->replacePoint(old, replacement);
            else
                facet->removePointAndLine(old, removedLine);
            facet->update();
        }
    }
    // The lists are matched by index, and surplus entries in the longer one are ignored. This
    // comes after the points are exchanged.
    for (std::size_t i = 0; i < lines.size() && i < replacements.size(); ++i) {
        if (!lines[i])
            continue;
        // Copied for the same reason as the users above: replaceLine takes the facet off this
        // line's observers.
        const std::vector<Shape*> facets = lines[i]->observers()->elements();
        for (Shape* s : facets)
            if (auto* facet = dynamic_cast<Facet*>(s)) {
                facet->replaceLine(lines[i], replacements[i]);
                facet->update();
            }
    }
}

} // namespace kfx
