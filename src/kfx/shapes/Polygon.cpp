/*
 * Maintains a closed outline of points and the lines joining them, and computes how two outlines
 * overlap, split and merge. Building goes through addPoint(), which links to the previous point,
 * and close(), which adds the last line and starts observing. Overlap and split turn outlines into
 * vertex lists with the crossings inserted, mark where one enters or leaves the other, and trace
 * pieces by switching lists at the crossings. Tracing uses up these marks, so they are saved and
 * restored between walks. Crossing points may be made merely for a query, and what no outline,
 * owner or observer took is deleted at the end. Points and lines can be shared between polygons,
 * so ownership is tested before anything is let go.
 */
#include "kfx/shapes/Polygon.h"

#include "geometry/Matrix.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/List.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/shapes/GeometryManager.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <QDomDocument>

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {
const QString polygonClass = QStringLiteral("kfx::Polygon");
const QString polygonTag = QStringLiteral("kfx_Polygon");

// Copies the coordinates into a plain geometric point, free of owner and observers. The argument
// must not be null.
geometry::Point polygonAt(const geometry::Point* p) { return geometry::Point(p->x(), p->y(), p->z()); }
// Compares positions, not addresses; a null on either side answers false.
bool samePlace(const geometry::Point* a, const geometry::Point* b) { return a && b && *a == *b; }

/// Points made for a query that no outline, part or shape took: deleted again.
void deleteLoosePoints(const std::vector<Point*>& made, const Facet& a, const Facet& b) {
    // One point can appear in several crossings, so those already handled are remembered and no
    // point is deleted twice.
    std::vector<Point*> seen;
    for (Point* p : made) {
        if (!p || std::find(seen.begin(), seen.end(), p) != seen.end())
            continue;
        seen.push_back(p);
        // A point stays when it is a corner of either outline, has an owner or is observed.
        if (a.pointIndex(p) >= 0 || b.pointIndex(p) >= 0 || p->parent() || p->isObserved())
            continue;
        delete p;
    }
}

/// Whether the outline's points make a polygon: three or more, no position twice, some area.
bool outlineMakesPolygon(const Polygon::VertexList& outline) {
    if (outline.size() <= 2)
        return false;
    // The prototype form serves as a scratch outline for the area, so that this check leaves no
    // real polygon behind. Three points on one line pass the count and the position test but fail
    // here with area 0.
    Polygon probe(1);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Point* p = outline[i]->point;
        for (std::size_t j = 0; j < i; ++j)
            if (samePlace(outline[j]->point, p))
                return false;
        probe.appendPoint(p);
    }
    return !equal(probe.signedArea(), 0.0);
}
} // namespace

KFX_DEFINE_OBJECT(Polygon, Facet)

void Polygon::describeAttributes(AttributeSet& lists) {
    // Ties the attributes "points" and "lines" to a counter, an indexed getter and a setter, which
    // the reading and writing of the lists go through.
    lists.xml.push_back(XmlAttribList<Polygon, Point>::make(&Polygon::numPoints, &Polygon::pointAt,
                                                            &Polygon::setPointAt, "points", polygonTag));
    lists.xml.push_back(XmlAttribList<Polygon, Line>::make(&Polygon::numLines, &Polygon::lineAt,
                                                           &Polygon::setLineAt, "lines", polygonTag));
}

Polygon::Polygon() = default;
Polygon::Polygon(int prototype) : Facet(prototype) {}

Polygon::~Polygon() {
    // The outline is detached from its points and lines first, while they still exist, and the
    // held objects are released after that.
    detachFromPointsAndLines();
    releaseHeldGeometry();
}

// ---- XML ----

void Polygon::setPointAt(Point* point, int index) {
    (void)index;
    // The index is not used: values are appended in the order they arrive. This is why a list has
    // to be cleared before a new one is applied.
    if (point)
        appendPoint(point);
}

void Polygon::setLineAt(Line* line, int index) {
    (void)index;
    if (line)
        appendLine(line);
}

// The list is swapped out before the loop, so the polygon already has no points while it leaves
// their observers. The contains() test lets a point that was listed twice be left just once.
void Polygon::clearPointList() {
    std::vector<Point*> old;
    old.swap(points_);
    for (Point* p : old)
        if (p && pointIndex(p) < 0 && p->observers()->contains(this))
            p->observers()->remove(this);
}

void Polygon::clearLineList() {
    std::vector<Line*> old;
    old.swap(lines_);
    for (Line* l : old)
        if (l && l->observers()->contains(this))
            l->observers()->remove(this);
}

// Puts the held objects into the order in which they are written: owned points in outline order,
// then owned lines, then owned objects the lists no longer name. With an owned P1, a P2 that
// belongs to a neighbour and an owned line L1, the result is P1, L1.
bool Polygon::prepareXmlChildren() {
    std::vector<Object*> listed;
    for (Point* p : points_)
        listed.push_back(p);
    for (Line* l : lines_)
        listed.push_back(l);
    std::vector<XmlIO*> order;
    for (Object* o : listed) {
        if (!o)
            continue;
        // Holding is asked for first; the parent test that follows decides whether the object
        // really belongs to this polygon.
        holdGeometry(o);
        if (o->parent() == static_cast<Parent*>(this) &&
            std::find(order.begin(), order.end(), o) == order.end())
            order.push_back(o);
    }
    // Held objects that the lists no longer name are let go of by a part that took them; the
    // others follow the listed ones.
    for (XmlIO* io : referencedObjects_) {
        auto* o = dynamic_cast<Object*>(io);
        if (o && o->parent() == static_cast<Parent*>(this) &&
            std::find(order.begin(), order.end(), io) == order.end())
            order.push_back(io);
    }
    // Works on a copy because handOver() may change referencedObjects_. Objects that have another
    // parent are passed on here, before the list is replaced by the new order.
    for (XmlIO* io : std::vector<XmlIO*>(referencedObjects_)) {
        auto* o = dynamic_cast<Object*>(io);
        if (o && o->parent() != static_cast<Parent*>(this))
            handOver(o);
    }
    referencedObjects_ = order;
    return true;
}

QDomElement Polygon::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // A polygon that is not registered yields a null element and its children are left as they
    // are.
    if (!isRegistered())
        return QDomElement();
    prepareXmlChildren();
    return nestedLevelElement(document, polygonTag, polygonClass, staticXmlAttributes(),
                              [&] { return Facet::xmlElement(document, given, false); });
}

bool Polygon::readXml(const QDomElement& given, bool reportUnknown) {
    XmlIO::initPolygonAliases();
    const bool ok = readNestedLevel(
        given, reportUnknown, polygonTag, polygonClass, staticXmlAttributes(), polygonValues_, polygonTag,
        [&](const QDomElement& below) { return Facet::readXml(below, reportUnknown); });
    // The old four-point form: its corners are joined in the order of their names, which the
    // attribute order of a document does not give.
    const QDomElement element = given.tagName() == polygonTag ? given : XmlIO::findElement(polygonTag, given);
    QStringList corners;
    for (const char* name : {"p1", "p2", "p3", "p4"})
        if (element.hasAttribute(name))
            corners << element.attribute(name);
    if (!corners.isEmpty()) {
        // An existing "points" list stays in front of the corners: points="3" with p1="7" and
        // p2="9" becomes "3,7,9". This replaces the value stored by the level read above, and the
        // Apply pass then treats it like a list in the present form.
        QStringList all;
        if (element.hasAttribute("points") && !element.attribute("points").isEmpty())
            all << element.attribute("points");
        all << corners;
        polygonValues_["points"] = all.join(",");
    }
    return ok;
}

void Polygon::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply) {
        // A list read from the file replaces the list; it is never appended to what is there.
        if (auto it = polygonValues_.find("points"); it != polygonValues_.end() && !it->second.isEmpty())
            clearPointList();
        if (auto it = polygonValues_.find("lines"); it != polygonValues_.end() && !it->second.isEmpty())
            clearLineList();
        applyAttributes(read, *this, polygonClass, polygonValues_);
    } else if (pass == TreePass::Override) {
        const PropertyOverrides& overrides = read.propertyOverrides();
        // The same rule as for the file: a nonempty override replaces the list, and an empty one
        // leaves it standing.
        if (!overrides.overrideValue(read.searchKey(), this, "points").isEmpty())
            clearPointList();
        if (!overrides.overrideValue(read.searchKey(), this, "lines").isEmpty())
            clearLineList();
        overrideAttributes(read, *this, polygonClass);
    }
    Facet::enterTreePass(pass, read);
}

void Polygon::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Facet::forEachInTreePass(pass, visit);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
    if (pass == TreePass::Update)
        for (std::size_t i = 0; i < referencedObjects_.size(); ++i)
            if (XmlIO* io = referencedObjects_[i])
                visit(*io);
}

void Polygon::leaveTreePass(TreePass pass, ReadContext& read) {
    Facet::leaveTreePass(pass, read);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        addObserver();
    // An outline that came with points but without lines gets its lines at the end of the Update
    // pass.
    if (pass == TreePass::Update)
        rebuildLines();
}

// ---- building ----

Point* Polygon::addPoint(const geometry::Point& position) {
    auto* p = new Point(position);
    // The new point is held before it enters the outline, so this polygon is its owner from the
    // start.
    holdGeometry(p);
    addPoint(p);
    return p;
}

// Appends the point and joins it to its predecessor. After the third point n is 3, and index 1
// names the second point as the start of the new line. The first point makes no line, and the
// closing line waits for close().
void Polygon::addPoint(Point* point) {
    appendPoint(point);
    const int n = numPoints();
    if (n > 1)
        addLine(point, n - 2);
}

void Polygon::addLine(Point* point, const int& index) {
    if (index < 0 || index >= numPoints())
        return;
    Point* from = points_[static_cast<std::size_t>(index)];
    // An existing line between the two points is reused, so polygons with a common edge share one
    // line object. A line made here is held by this polygon; a reused one keeps its owner. An
    // index outside the outline is ignored.
    StraightLine* line = StraightLine::commonLine(from, point);
    if (!line) {
        line = new StraightLine(from, point);
        holdGeometry(line);
    }
    appendLine(line);
}

void Polygon::close() {
    const int n = numPoints();
    // With fewer than three points nothing happens: no closing line, no observers and no update.
    if (n <= 2)
        return;
    // If a new line is needed it runs from the first point to the last, against the direction of
    // the outline. Code that needs the direction of an edge should take it from the point order,
    // not from the line.
    addLine(points_.back(), 0);
    addObserver();
    update();
}

// Takes points and lines as given, in outline order. No missing line is made and the match between
// the two lists is not checked.
void Polygon::addPointsAndLines(const std::vector<Point*>& points, const std::vector<Line*>& lines) {
    for (Point* p : points)
        appendPoint(p);
    for (Line* l : lines)
        appendLine(l);
    addObserver();
    update();
}

void Polygon::rebuildLines() {
    // Existing lines are left alone, so this can be called again without doubling them. Four
    // points without lines give three joining lines and the closing one; two points give one line,
    // with no observers and no update.
    if (!lines_.empty())
        return;
    const int n = numPoints();
    for (int i = 1; i < n; ++i)
        addLine(points_[static_cast<std::size_t>(i)], i - 1);
    if (n < 3)
        return;
    addLine(points_[static_cast<std::size_t>(n - 1)], 0);
    addObserver();
    update();
}

void Polygon::add() {
    diagnostic("Only implemented in derived class!", "kfx::Polygon::add", __LINE__, __FILE__);
}

// ---- queries ----

bool Polygon::containsShape(const kfx::Shape& shape) const {
    // A polygon is tested by its corners and a straight line by its two ends; a position on the
    // boundary counts as contained. Shapes of other kinds are answered with true without a test.
    std::vector<geometry::Point> positions;
    if (auto* polygon = dynamic_cast<const Polygon*>(&shape)) {
        for (int i = 0; i < polygon->numPoints(); ++i)
            if (const Point* p = polygon->point(i))
                positions.push_back(polygonAt(p));
    } else if (auto* line = dynamic_cast<const StraightLine*>(&shape)) {
        for (const Point* p : {line->firstPoint(), line->lastPoint()})
            if (p)
                positions.push_back(polygonAt(p));
    } else {
        return true;
    }
    for (const geometry::Point& p : positions)
        if (!isOnBoundary(p) && !contains(p))
            return false;
    return true;
}

// Compares addresses and direction: in an outline that goes from a to b, the pair (a, b) is found
// and (b, a) is not, unless the outline also runs back that way.
bool Polygon::hasDirectedEdge(const Point* first, const Point* second) const {
    for (int i = 0; i < numPoints(); ++i)
        if (point(i) == first && point(i + 1) == second)
            return true;
    return false;
}

// Tries every pair of corners by position, so two separate points at one place count as common.
// The entries are ordered by the index in this polygon and carry this polygon's point.
void Polygon::commonPoints(const Polygon& other, std::vector<CommonPoint>& out) const {
    const int n = numPoints();
    const int m = other.numPoints();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            if (samePlace(point(i), other.point(j)))
                out.push_back({i, j, point(i)});
}

void Polygon::collectNodesInSolid(Facet& solid, std::vector<MarkerLink>& nodes) const {
    const int n = solid.numPoints();
    // A plane needs three corners; without them, or without markers, nothing is collected.
    if (n < 3 || ownedMarkers().empty())
        return;
    const auto position = [&solid](int i) {
        const Point* p = solid.point(i);
        return p ? geometry::Point(p->x(), p->y(), p->z()) : geometry::Point(0, 0, 0);
    };
    const geometry::Point p0 = position(0);
    const geometry::Vector a = position(1) - p0;
    // The last vertex, counted from the end, off the line of the first edge gives the plane.
    geometry::Vector b = position(n - 1) - p0;
    // The search stops at corner 2, because corner 1 already spans the first edge. While b is
    // parallel to that edge the cross product would give no normal.
    for (int k = n - 2; b.isParallel(a) && k > 1; --k)
        b = position(k) - p0;
    geometry::Vector normal = a.crossProduct(b);
    normal.normalize();
    const int loadCase = currentLoadCaseIndex();
    for (const std::shared_ptr<MarkerView>& node : ownedMarkers()) {
        // A marker taken for the current load case is passed over. Together with setTaken() below
        // this gives it to the first solid that claims it.
        if (!node || node->isTaken(loadCase))
            continue;
        // The local point polygonAt hides the helper function of the same name within this loop.
        const geometry::Point polygonAt = node->translation();
        const double d = normal.dot(polygonAt - p0);
        // Moving back along the normal by d puts the marker into the plane of the solid before the
        // inside test. For a plane z = 0 and a marker at (1, 1, 0.5), d is 0.5 and (1, 1, 0) is
        // tested.
        if (!solid.isInternal(polygonAt - normal * d))
            continue;
        nodes.push_back(node);
        node->setTaken(loadCase, true);
    }
}

bool Polygon::setLinePoints(std::vector<geometry::Point> table) {
    if (!table.empty() && table.size() != 2 * static_cast<std::size_t>(std::max(numLines(), 0)))
        return false;
    linePoints_ = std::move(table);
    return true;
}

const geometry::Point* Polygon::firstLinePoint(unsigned int i) const {
    const auto lines = static_cast<std::size_t>(std::max(numLines(), 0));
    // A table that no longer fits the present number of lines is treated as absent. The pointer
    // refers into the table and does not outlast the next setLinePoints().
    if (linePoints_.size() != 2 * lines || i >= lines)
        return nullptr;
    return &linePoints_[i];
}

const geometry::Point* Polygon::secondLinePoint(unsigned int i) const {
    const auto lines = static_cast<std::size_t>(std::max(numLines(), 0));
    if (linePoints_.size() != 2 * lines || i >= lines)
        return nullptr;
    return &linePoints_[lines + i];
}

// Computes the area centroid in a local frame, so that the outline may lie in a tilted plane: e
// runs along the first edge, n is the normal and u completes the frame. No points at all give 1e30
// in each coordinate.
geometry::Point Polygon::centroid() const {
    const int N = numPoints();
    if (N == 0)
        return geometry::Point(1e30, 1e30, 1e30);
    std::vector<geometry::Vector> P;
    for (int i = 0; i < N; ++i) {
        const Point* p = point(i);
        P.emplace_back(p->x(), p->y(), p->z());
    }
    const auto Pi = [&](int i) { return P[static_cast<std::size_t>(((i % N) + N) % N)]; };
    geometry::Vector e = Pi(1) - Pi(0);
    geometry::Vector c = Pi(N - 1) - Pi(0);
    // Looks backwards for a corner off the line of the first edge, since a parallel c would make
    // the normal vanish.
    for (int k = N - 2; c.isParallel(e) && k >= 2; --k)
        c = Pi(k) - Pi(0);
    geometry::Vector n = e.crossProduct(c);
    geometry::Vector u = n.crossProduct(e);
    e.normalize();
    u.normalize();
    n.normalize();
    std::vector<double> x(static_cast<std::size_t>(N)), y(x.size()), z(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = e.dot(P[i]);
        y[i] = u.dot(P[i]);
        z[i] = n.dot(P[i]);
    }
    double A = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::size_t j = (i + 1) % x.size();
        A += 0.5 * (x[i] * y[j] - x[j] * y[i]);
    }
    // The division by 6 A below is impossible without area, so the mean of the corners is used:
    // for x = 0, 2 and 4 it is 2.
    if (equal(A, 0.0)) {
        geometry::Vector sum;
        for (const geometry::Vector& v : P)
            sum += v;
        return geometry::Point(sum.x() / N, sum.y() / N, sum.z() / N);
    }
    double cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::size_t j = (i + 1) % x.size();
        const double cross = x[i] * y[j] - x[j] * y[i];
        // The sign of A cancels in the quotient, so either orientation gives the same centroid.
        // For the triangle (0, 0), (3, 0), (0, 3), A is 4.5 and one edge has a nonzero cross
        // product, 9. Then cx is 3 * 9 / 27 = 1, and cy is 1 as well.
        cx += (x[i] + x[j]) * cross;
        cy += (y[i] + y[j]) * cross;
    }
    cx /= 6 * A;
    cy /= 6 * A;
    // The corners lie in one plane, so they share the coordinate along the normal and the first
    // one serves for all.
    const double cz = z[0];
    // Back from the local frame: the transpose of the rows e, u, n.
    const geometry::Vector g = e * cx + u * cy + n * cz;
    return geometry::Point(g.x(), g.y(), g.z());
}

bool Polygon::is2d() const {
    diagnostic("This function does not work yet", "kfx::Polygon::is2d", __LINE__, __FILE__);
    return true;
}

// The rows are allocated here and no pointer to them is kept, so they pass to the caller. Null
// entries of the outline give no row.
std::vector<GeometryDataRow*> Polygon::geometryData() {
    std::vector<GeometryDataRow*> rows;
    for (Point* p : points_)
        if (p)
            rows.push_back(new GeometryDataRow(*p));
    return rows;
}

// The number of rows decides the way: as many rows as points moves the existing points in x and y
// and leaves z alone, another number rebuilds the outline with new points at z = 0. Fewer than two
// rows are ignored.
void Polygon::setGeometryData(const std::vector<GeometryDataRow*>& rows) {
    const std::size_t M = rows.size();
    const std::size_t N = points_.size();
    if (M < 2)
        return;
    const bool wasTwo = N == 2;
    if (M == N) {
        for (std::size_t i = 0; i < N; ++i)
            if (points_[i] && rows[i]) {
                points_[i]->setX(rows[i]->newX);
                points_[i]->setY(rows[i]->newY);
            }
    } else {
        // The old points and lines are let go of and asked to go through their own removal: one
        // that a neighbour shares stays.
        detachFromPointsAndLines();
        std::vector<Point*> oldPoints;
        std::vector<Line*> oldLines;
        // The lists are emptied before the removals, so that a removal reporting back to this
        // polygon finds none of the old members.
        oldPoints.swap(points_);
        oldLines.swap(lines_);
        std::vector<kfx::Shape*> asked;
        const auto ask = [&asked](kfx::Shape* s) {
            // A shape may be gone after its first remove(), so it must not be asked a second time.
            // The address is compared, not followed.
            if (!s || std::find(asked.begin(), asked.end(), s) != asked.end())
                return;
            asked.push_back(s);
            s->remove();
        };
        for (Point* p : oldPoints)
            ask(p);
        for (Line* l : oldLines)
            ask(l);
        for (GeometryDataRow* r : rows)
            if (r)
                addPoint(geometry::Point(r->newX, r->newY, 0.0));
        // addPoint() has joined the points in a row; from three points on the outline is also
        // closed and observed, as in close().
        if (numPoints() > 2) {
            addLine(points_.back(), 0);
            addObserver();
            update();
        }
    }
    // The updates that follow are bracketed as one deferred group; the end call below has to stay
    // paired with this one. Points come before lines, and the polygon is updated last.
    Object::beginDeferredUpdate();
    if (wasTwo && M == N) {
        for (int i = 0; i < 2; ++i)
            if (point(i))
                point(i)->update();
        if (line(0))
            line(0)->update();
    } else {
        for (Point* p : points_)
            if (p)
                p->update();
        for (Line* l : lines_)
            if (l)
                l->update();
    }
    update();
    Object::endDeferredUpdate();
}

// ---- orientation and vertex lists ----

double Polygon::signedArea() const { return Facet::signedArea(); }

// Finds where the edges of the two outlines meet and records for each place the edge of this
// polygon, the edge of the other and the point. The points may be newly made; the caller has to
// keep them or pass them to deleteLoosePoints().
void Polygon::edgeIntersections(const Facet& other, std::vector<Crossing>& crossings) const {
    // The other's edge is a plain segment between copies of its end positions; its end points
    // themselves are only read, so no point of the other polygon changes owner or observer.
    const int nb = other.numPoints();
    if (nb == 0)
        return;
    for (int k = 0; k < other.numLines(); ++k) {
        Point* s = other.point(k);
        Point* e = other.point((k + 1) % nb);
        if (!s || !e)
            continue;
        const geometry::StraightLine segment(polygonAt(s), polygonAt(e));
        for (const Facet::Crossing& pair : crossingsOfLine(s, e)) {
            double t = 0.0;
            // The start of an edge belongs to it and the end does not. A meeting at the corner
            // between edges 2 and 3 has t = 1 on edge 2 and is dropped there, and has t = 0 on
            // edge 3, where it is recorded; it is thus not counted twice.
            if (segment.parameterOf(*pair.first, t) && greaterOrEqual(t, 0.0) && less(t, 1.0)) {
                crossings.push_back({pair.second, k, pair.first});
                continue;
            }
            if (pair.first != s && pair.first != e && pointIndex(pair.first) < 0)
                delete pair.first; // made for this edge and not kept
        }
    }
}

// Lists the corners of the facet, each followed by the crossings on the edge that starts there,
// ordered along the edge. For an edge from (0, 0) to (4, 0) with crossings at x = 3 and x = 1, the
// parameters 0.75 and 0.25 come out as corner, 0.25, 0.75. The pairs are used up, and the vertices
// must be freed with deleteVertices().
void Polygon::fillVertexList(const Facet& facet, std::vector<Facet::Crossing>& pairs, VertexList& list) {
    const int N = facet.numPoints();
    for (int c = 0; c < N; ++c) {
        auto* v = new Vertex{facet.point(c), NONE, nullptr, false, true};
        list.push_back(v);
        const geometry::StraightLine s(polygonAt(facet.point(c)), polygonAt(facet.point((c + 1) % N)));
        std::vector<std::pair<Point*, double>> run;
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second != c) {
                ++it;
                continue;
            }
            double t = 0.0;
            s.parameterOf(*it->first, t);
            // A crossing at the start of the edge is the corner itself, so the corner is marked
            // and no second vertex is made.
            if (equal(t, 0.0))
                v->isIntersection = true;
            else {
                auto place =
                    std::find_if(run.begin(), run.end(), [t](const auto& e) { return !(e.second < t); });
                run.insert(place, {it->first, t});
            }
            it = pairs.erase(it);
        }
        for (const auto& e : run)
            list.push_back(new Vertex{e.first, NONE, nullptr, true, true});
    }
}

// The result borrows the vertices of the list; they must not be deleted through it.
Polygon::VertexList Polygon::intersectionVertices(const VertexList& list) {
    VertexList out;
    for (Vertex* v : list)
        if (v->isIntersection)
            out.push_back(v);
    return out;
}

// Compares the crossings as rings, starting at the place of the first one in a. P, Q, R against R,
// P, Q agrees with start 1; against R, Q, P it does not. Two crossings agree in either order.
bool Polygon::haveSameOrder(const VertexList& a, const VertexList& b) {
    const VertexList IA = intersectionVertices(a);
    const VertexList IB = intersectionVertices(b);
    if (IA.empty())
        return IB.empty();
    std::size_t start = IB.size();
    for (std::size_t j = 0; j < IB.size(); ++j)
        if (samePlace(IB[j]->point, IA.front()->point)) {
            start = j;
            break;
        }
    if (start == IB.size() || IA.size() != IB.size())
        return false;
    for (std::size_t i = 0; i < IA.size(); ++i)
        if (!samePlace(IA[i]->point, IB[(start + i) % IB.size()]->point))
            return false;
    return true;
}

// Reverses the order of the pointers and leaves the vertices as they are, so it has to run before
// directions are determined.
void Polygon::reverseVertexList(VertexList& list) { std::reverse(list.begin(), list.end()); }

// Judges the vertex by the midpoints of the stretches before and after it, seen from the other
// outline. Going from outside to inside gives EN, from inside to outside EX. Touching from outside
// gives ENEX, touching from inside EXEN, and running along the boundary on both sides NONE.
void Polygon::Vertex::classify(const Facet& other, const Vertex& previous, const Vertex& next) {
    enum Where { BOUNDARY, INSIDE, OUTSIDE };
    const auto where = [&other](const geometry::Point& m) {
        if (other.contains(m))
            return INSIDE;
        int i = 0;
        double t = 0.0;
        return other.edgeAt(m, i, t) ? BOUNDARY : OUTSIDE;
    };
    const Where w1 = where((polygonAt(previous.point) + polygonAt(point)) / 2.0);
    const Where w2 = where((polygonAt(point) + polygonAt(next.point)) / 2.0);
    // The enumerators index this table, the row being the stretch before and the column the one
    // after, so their order must match it. Outside then boundary and boundary then inside are both
    // EN, so one entry can show up as two EN vertices in a row.
    static constexpr int table[3][3] = {{NONE, EN, EX},  // before on the boundary
                                        {EX, EXEN, EX},  // before inside
                                        {EN, EN, ENEX}}; // before outside
    direction = table[w1][w2];
}

void Polygon::classifyVertices(const Facet& other, VertexList& list) {
    const std::size_t n = list.size();
    // The neighbours are taken around the ring and include plain corners, so both midpoints lie on
    // an edge of the walked outline. Vertices that are no intersection keep NONE.
    for (std::size_t i = 0; i < n; ++i)
        if (list[i]->isIntersection)
            list[i]->classify(other, *list[(i + n - 1) % n], *list[(i + 1) % n]);
}

// Partners are matched by position. The tracing later uses these links to change from one outline
// to the other.
void Polygon::linkVertexLists(VertexList& a, VertexList& b) {
    for (Vertex* v : a)
        for (Vertex* w : b)
            if (samePlace(v->point, w->point)) {
                v->partner = w;
                w->partner = v;
                break;
            }
}

// A vertex that enters and leaves at one place is doubled, so that each copy has a single
// direction the walk can follow. ENEX becomes EN followed by EX, and EXEN becomes EX followed by
// EN. The partner is doubled too, and the two copies are linked to each other.
void Polygon::splitTouchingVertices(VertexList& a, VertexList& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        Vertex* v = a[i];
        if (v->direction != ENEX && v->direction != EXEN)
            continue;
        const auto wi = std::find(b.begin(), b.end(), v->partner);
        if (wi == b.end())
            continue;
        Vertex* w = *wi;
        auto* v2 = new Vertex(*v);
        auto* w2 = new Vertex(*w);
        v2->partner = w2;
        w2->partner = v2;
        if (v->direction == ENEX) {
            v->direction = EN;
            v2->direction = EX;
        } else {
            v->direction = EX;
            v2->direction = EN;
        }
        if (w->direction == ENEX) {
            w->direction = EN;
            w2->direction = EX;
        } else {
            w->direction = EX;
            w2->direction = EN;
        }
        b.insert(wi + 1, w2);
        a.insert(a.begin() + static_cast<long>(i) + 1, v2);
        ++i; // the copy is not examined again
    }
}

// The walks overwrite directions with NONE, so they must be saved before the first walk if the
// lists are to be traced again.
void Polygon::saveDirections(const VertexList& list, std::list<int>& saved) {
    for (const Vertex* v : list)
        saved.push_back(v->direction);
}

void Polygon::restoreDirections(VertexList& list, const std::list<int>& saved) {
    auto it = saved.begin();
    for (Vertex* v : list) {
        if (it == saved.end())
            break;
        v->direction = *it++;
        // findStartVertex() also withdraws vertices through this flag, so restoring the directions
        // alone would not bring back all starts.
        v->available = true;
    }
}

// Turning entries into exits lets the same tracing yield the parts outside the other outline
// instead of the common ones.
void Polygon::swapDirections(VertexList& list) {
    for (Vertex* v : list) {
        switch (v->direction) {
        case EN:
            v->direction = EX;
            break;
        case EX:
            v->direction = EN;
            break;
        case ENEX:
            v->direction = EXEN;
            break;
        case EXEN:
            v->direction = ENEX;
            break;
        default:
            break;
        }
    }
}

// Frees the vertices; the points they refer to are not touched.
void Polygon::deleteVertices(VertexList& list) {
    for (Vertex* v : list)
        delete v;
    list.clear();
}

// Prepares both outlines for tracing. The order is binding: reversing comes before classifying
// because directions depend on the way of walking, and linking comes before splitting because the
// split looks up partners. With fewer than two crossings it answers false and leaves the lists
// untouched, but the crossings are still the caller's to dispose of.
bool Polygon::buildVertexLists(const Facet& other, VertexList& mine, VertexList& theirs,
                               std::vector<Crossing>& crossings) const {
    crossings.clear();
    edgeIntersections(other, crossings);
    if (crossings.size() < 2)
        return false;
    std::vector<Facet::Crossing> pairsA, pairsB;
    for (const Crossing& c : crossings) {
        pairsA.emplace_back(c.point, c.edgeOfThis);
        pairsB.emplace_back(c.point, c.edgeOfOther);
    }
    fillVertexList(*this, pairsA, mine);
    fillVertexList(other, pairsB, theirs);
    if (!haveSameOrder(mine, theirs))
        reverseVertexList(theirs);
    classifyVertices(other, mine);
    classifyVertices(*this, theirs);
    linkVertexLists(mine, theirs);
    splitTouchingVertices(mine, theirs);
    return true;
}

// ---- tracing ----

QString Polygon::tr(const char* source) { return QCoreApplication::translate("kfx::Polygon", source); }

// Picks where the next piece starts, or the end when no start is left. Where one passage shows as
// several vertices of direction d in a row, the other ones are withdrawn so that they do not start
// a piece again. The calling loops come to an end because a walk sets its start vertex to NONE.
Polygon::VertexList::iterator Polygon::findStartVertex(VertexList& L, int d) {
    const std::size_t n = L.size();
    std::size_t vi = n;
    for (std::size_t i = 0; i < n; ++i)
        if (L[i]->available && (L[i]->direction == d || L[i]->direction == ENEX || L[i]->direction == EXEN)) {
            vi = i;
            break;
        }
    if (vi == n)
        return L.end();
    Vertex* v = L[vi];
    const auto firstNotNoneAfter = [&](std::size_t from) {
        for (std::size_t k = from + 1; k < n; ++k)
            if (L[k]->direction != NONE)
                return k;
        return n;
    };
    const auto markRun = [&](std::size_t from) {
        for (std::size_t k = from; k < n && (L[k]->direction == EX || L[k]->direction == NONE); ++k)
            L[k]->available = false;
    };
    if (v->direction == EN) {
        // Of two EN vertices in a row the later one is taken: the first merely reaches the
        // boundary, the second goes inside.
        const std::size_t w = firstNotNoneAfter(vi);
        if (w < n && L[w]->direction == d) {
            v->available = false;
            return L.begin() + static_cast<long>(w);
        }
    } else if (v->direction == EX) {
        bool allNoneBefore = true;
        for (std::size_t k = 0; k < vi; ++k)
            allNoneBefore = allNoneBefore && L[k]->direction == NONE;
        // This is the first directed vertex in the list, but on the ring its run may have begun at
        // the end of the list. With EX, EN, NONE, EX and d = EX the start moves from index 0 to
        // index 3, and index 0 is withdrawn.
        if (vi == 0 || allNoneBefore) {
            std::size_t e = n - 1;
            while (e > 0 && L[e]->direction == NONE)
                --e;
            if (e == 0) {
                markRun(vi + 1);
            } else if (L[e]->direction == d) {
                v->available = false;
                markRun(e + 1);
                return L.begin() + static_cast<long>(e);
            } else {
                markRun(vi + 1);
            }
        } else {
            // An EX run inside the list starts at its first vertex, since EX is walked backwards;
            // the next one is withdrawn.
            const std::size_t w = firstNotNoneAfter(vi);
            if (w < n && L[w]->direction == d)
                L[w]->available = false;
        }
    }
    return L.begin() + static_cast<long>(vi);
}

// Follows one list from p and collects the passed vertices in O until the outline has to change to
// the other list. It returns the place of that vertex or of T, and the end of the list on failure.
// EN is walked forwards and EX backwards. Used directions are set to NONE, so the list is altered.
Polygon::VertexList::iterator Polygon::walkVertexList(VertexList& L, VertexList& O, VertexList::iterator p,
                                                      const Vertex* T, ApplicationServices* messages) {
    if (p == L.end() || L.empty())
        return L.end();
    const std::size_t size = L.size();
    const std::size_t n = size + 1;
    std::size_t idx = static_cast<std::size_t>(p - L.begin());
    const auto append = [&O](Vertex* v) {
        // A point that already ends or begins the outline is not added again.
        if (!O.empty() && (v->point == O.back()->point || v->point == O.front()->point))
            return;
        O.push_back(v);
    };
    const auto fail = [&L, messages](const char* message) {
        if (messages)
            messages->log(tr(message));
        return L.end();
    };
    const auto pos = [&L](std::size_t i) { return L.begin() + static_cast<long>(i); };
    Vertex* v = L[idx];
    if (O.empty() || (!samePlace(v->point, O.back()->point) && v->point != O.front()->point))
        O.push_back(v);
    const int d = v->direction;
    if (d != EN && d != EX)
        return L.end();
    const int same = d;
    const int opposite = d == EN ? EX : EN;
    const char* runMessage = d == EN
                                 ? "Error while iterating vertex list, all vertices are with EN direction."
                                 : "Error while iterating vertex list, all vertices are with EX direction.";
    const char* noneMessage = "Error while iterating vertex list, all vertices are with NONE direction.";
    const auto step = [&](std::size_t i) { return d == EN ? (i + 1) % size : (i + size - 1) % size; };
    v->direction = NONE;
    idx = step(idx);
    // Counts the steps; reaching n means that the ring was passed without a place to change, and
    // the walk gives up rather than circle forever.
    std::size_t j = 2;
    while (true) {
        if (L[idx] == T)
            return pos(idx);
        // More vertices of the same direction belong to the same passage: they are collected and
        // used up before the search for the opposite one begins.
        if (L[idx]->direction == same) {
            if (j >= n)
                return fail(runMessage);
            append(L[idx]);
            L[idx]->direction = NONE;
            idx = step(idx);
            ++j;
            continue;
        }
        if (j >= n)
            return fail(runMessage);
        while (true) {
            const int cd = L[idx]->direction;
            // The vertex where the walk stops is not collected here. The next walk starts at its
            // partner, which has the same position, and collects that one.
            if (cd == opposite || cd == ENEX || cd == EXEN) {
                if (j >= n)
                    return fail(noneMessage);
                if (cd == opposite)
                    L[idx]->direction = NONE;
                return pos(idx);
            }
            if (j >= n)
                return fail(noneMessage);
            append(L[idx]);
            idx = step(idx);
            if (L[idx] == T)
                return pos(idx);
            ++j;
        }
    }
}

// Builds one closed outline by alternating between the lists. Take squares (0, 0)-(2, 2) as A and
// (1, 1)-(3, 3) as B, both anticlockwise. From the EN vertex (2, 1), A gives (2, 1), (2, 2) up to
// the exit at (1, 2); B goes on with (1, 2), (1, 1) and arrives at the partner of the start. The
// outline is the common unit square.
bool Polygon::traceBoundary(VertexList::iterator s, VertexList& A, VertexList& B, VertexList& O,
                            ApplicationServices* messages) {
    if (s == A.end())
        return false;
    const Vertex* T = *s;
    VertexList* current = &A;
    VertexList* other = &B;
    VertexList::iterator position = s;
    std::size_t k = 0;
    // An upper bound on the changes between the lists, so that inconsistent links end in false
    // instead of an endless loop.
    const std::size_t limit = A.size() + B.size() + 1;
    while (k < limit) {
        const VertexList::iterator c = walkVertexList(*current, O, position, T, messages);
        if (c == current->end())
            return false;
        if (c != position && *c == T)
            return true;
        const auto partner = std::find(other->begin(), other->end(), (*c)->partner);
        // Without a partner in the other list the outline cannot be continued.
        if (!(*c)->partner || partner == other->end())
            return false;
        position = partner;
        std::swap(current, other);
        ++k;
        if (*position == T)
            return k < limit;
    }
    return false;
}

Polygon* Polygon::polygonFromVertices(const VertexList& outline) {
    // Checked on the positions first, so that a rejected outline leaves nothing behind in the
    // model: no polygon, no line and no registration with the points.
    if (!outlineMakesPolygon(outline))
        return nullptr;
    // The polygon is made with new and handed to the caller. Lines are shared where the points
    // already have one, through addPoint() and close().
    auto* polygon = new Polygon();
    // Made for the project of the points it is traced along (the copy a solve cuts draws none).
    for (const Vertex* v : outline)
        if (const ProjectContext* project = v->point ? v->point->owningProject() : nullptr) {
            polygon->madeFor(project);
            break;
        }
    for (Vertex* v : outline)
        polygon->addPoint(v->point);
    polygon->close();
    return polygon;
}

void discardPolygon(Polygon* polygon) {
    if (!polygon)
        return;
    // The polygon leaves its points and lines before it is removed. The pointer must not be used
    // afterwards.
    polygon->detachFromPointsAndLines();
    polygon->remove();
}

// ---- overlap, decomposition, split, merge ----

std::unique_ptr<Polygon> Polygon::anticlockwiseView(const Facet& facet) {
    // A null answer means that the facet can be used as it is: it already runs anticlockwise, has
    // no area, or has too few points.
    if (facet.numPoints() < 3 || !(facet.signedArea() < 0.0))
        return nullptr;
    // A temporary outline over the same points, the other way round: the prototype form takes no
    // key, and appending observes nothing.
    auto view = std::make_unique<Polygon>(1);
    const int n = facet.numPoints();
    const int lines = facet.numLines();
    for (int k = 0; k < n; ++k)
        view->appendPoint(facet.point(n - 1 - k));
    for (int k = 0; k < lines; ++k) {
        // Edge k of the view joins the old corners n - 1 - k and n - 2 - k, which is the old edge
        // n - 2 - k. For four corners the lines come in the order 2, 1, 0, 3. A line the facet
        // lacks is passed as null.
        const int i = ((n - 2 - k) % n + n) % n;
        view->appendLine(i < lines ? facet.lines()[static_cast<std::size_t>(i)] : nullptr);
    }
    return view;
}

// Answers 2 when the other outline lies in this one, 1 when this one lies in the other and 0
// otherwise. With at most one crossing a single corner settles it. Two or more crossings answer 0,
// as the outlines then have to be traced.
int Polygon::containment(const Facet& other) const {
    std::vector<Crossing> X;
    edgeIntersections(other, X);
    std::vector<Point*> made;
    for (const Crossing& c : X)
        made.push_back(c.point);
    const auto inside = [](const Facet& f, const Point* p) { return p && f.contains(*p); };
    int answer = 0;
    if (X.size() == 1) {
        // The single meeting place may be the tested corner itself, so a second corner is tried as
        // well.
        if (inside(*this, other.point(0)) || inside(*this, other.point(1)))
            answer = 2;
        else if (inside(other, point(0)) || inside(other, point(1)))
            answer = 1;
    } else if (X.empty()) {
        if (inside(*this, other.point(0)))
            answer = 2;
        else if (inside(other, point(0)))
            answer = 1;
    }
    deleteLoosePoints(made, *this, other);
    return answer;
}

bool Polygon::overlaps(const Facet& other) const {
    if (!dynamic_cast<const Polygon*>(&other))
        return Facet::overlaps(other);
    const BoundingBox a = boundingBox();
    const BoundingBox f = other.boundingBox();
    // Boxes that merely touch are not rejected here; the outlines decide.
    if (a.maxX() < f.minX() || a.minX() > f.maxX() || a.maxY() < f.minY() || a.minY() > f.maxY())
        return false;
    // Both outlines are read the same way round; the query works on temporary vertex lists and
    // makes no polygon, line or registration.
    const std::unique_ptr<Polygon> viewA = anticlockwiseView(*this);
    const std::unique_ptr<Polygon> viewB = anticlockwiseView(other);
    const Polygon& A = viewA ? *viewA : *this;
    const Facet& B = viewB ? static_cast<const Facet&>(*viewB) : other;
    VertexList LA, LB;
    std::vector<Crossing> X;
    bool answer = false;
    if (A.buildVertexLists(B, LA, LB, X)) {
        bool failed = false;
        int kept = 0;
        for (auto s = findStartVertex(LA, EN); s != LA.end(); s = findStartVertex(LA, EN)) {
            VertexList outline;
            if (!traceBoundary(s, LA, LB, outline, services())) {
                failed = true;
                break;
            }
            // Traced outlines without area, as from a common edge or corner, do not count as
            // overlap.
            if (outlineMakesPolygon(outline))
                ++kept;
        }
        answer = !failed && kept > 0;
    } else {
        // The lists can be refused merely for having fewer than two crossings; then one outline
        // may still lie wholly inside the other.
        answer = X.size() < 2 && containment(other) != 0;
    }
    deleteVertices(LA);
    deleteVertices(LB);
    std::vector<Point*> made;
    for (const Crossing& c : X)
        made.push_back(c.point);
    // Tested against the two real outlines, not the temporary views, and after the vertices that
    // refer to the points are gone.
    deleteLoosePoints(made, *this, other);
    return answer;
}

namespace {
/// Makes the point a vertex of the facet's outline when it lies inside one of its edges.
void insertIntoBoundary(GeometryManager& manager, Facet& facet, Point* p) {
    int i = 0;
    double t = 0.0;
    // The ends of the edge are excluded, so a point at an existing corner does not split a line
    // into a piece of no length.
    if (!facet.edgeAt(*p, i, t) || !greater(t, 0.0) || !less(t, 1.0))
        return;
    if (auto* line = dynamic_cast<StraightLine*>(facet.line(i)))
        manager.splitLineAt(line, p);
}

/// For a cutter that is not part of the model: every place where the two outlines meet takes one
/// point, this outline's own where it has one there, so that the pieces are made of this outline's
/// points and reuse its lines. A crossing that is one of the cutter's corners, inside an edge of
/// this outline, becomes a point of its own: the cutter's points never enter the model.
void shareOutlinePoints(const Polygon& outline, const Polygon& cutter, Polygon::VertexList& mine,
                        Polygon::VertexList& theirs, std::vector<Polygon::Crossing>& crossings) {
    // Changes the vertices of both lists and the crossings together, so that nothing refers to the
    // old point when it is deleted below.
    const auto replace = [&](Point* from, Point* to) {
        for (Polygon::VertexList* list : {&mine, &theirs})
            for (Polygon::Vertex* v : *list)
                if (v->point == from)
                    v->point = to;
        for (Polygon::Crossing& c : crossings)
            if (c.point == from)
                c.point = to;
    };
    std::vector<Point*> settled;
    for (Polygon::Crossing& c : crossings) {
        Point* made = c.point;
        // Points that belong to the outline, or were settled in an earlier turn, need no further
        // work. The replacement also changes later crossings, which then end here.
        if (!made || outline.pointIndex(made) >= 0 ||
            std::find(settled.begin(), settled.end(), made) != settled.end())
            continue;
        Point* target = nullptr;
        for (Point* p : outline.points())
            if (samePlace(p, made)) {
                target = p;
                break;
            }
        if (!target)
            for (Point* p : settled)
                if (samePlace(p, made)) {
                    target = p;
                    break;
                }
        // A place is matched first with the outline's own points, then with crossings settled
        // before. If neither has one and the point is a corner of the cutter, a copy is made.
        const bool cutters = cutter.pointIndex(made) >= 0;
        if (!target && cutters)
            target = new Point(made->x(), made->y(), made->z());
        if (target) {
            replace(made, target);
            // The replaced point is deleted unless it is a corner of the cutter, has an owner or
            // is observed.
            if (!cutters && !made->parent() && !made->isObserved())
                delete made;
        } else {
            target = made;
        }
        settled.push_back(target);
    }
    // The cutter's corners where this outline has a point (its own or a crossing) take that point.
    for (Polygon::Vertex* w : theirs) {
        if (!w->point || cutter.pointIndex(w->point) < 0)
            continue;
        for (const Polygon::Vertex* v : mine)
            if (samePlace(v->point, w->point)) {
                w->point = v->point;
                break;
            }
    }
}

/// The point a cut made, or the model point already polygonAt its place (the cut point is then deleted).
Point* settle(GeometryManager& manager, Point* cut) {
    // The cut itself is passed along with its position. When a point is found there the cut is
    // deleted, so the caller must go on with the returned pointer.
    Point* existing = manager.findPointAt(cut->x(), cut->y(), cut->z(), cut);
    if (!existing)
        return cut;
    delete cut;
    return existing;
}
} // namespace

namespace {
/// The crossing case: the common parts are the outlines traced from where A enters B, A's own parts
/// those traced from where A leaves B, B's own parts those from where B leaves A; the directions
/// are restored between the three walks. Frees both lists. False when a walk cannot close.
bool traceOverlapParts(Polygon::VertexList& LA, Polygon::VertexList& LB, std::vector<Polygon*>& C,
                       std::vector<Polygon*>& PA, std::vector<Polygon*>& PB, ApplicationServices* messages) {
    const auto family = [messages](Polygon::VertexList& first, Polygon::VertexList& second, int d,
                                   std::vector<Polygon*>& out) {
        // Traces one piece after another from the vertices of direction d. Outlines that make no
        // polygon are dropped without ending the loop, while a walk that cannot close ends it with
        // false.
        for (auto s = Polygon::findStartVertex(first, d); s != first.end();
             s = Polygon::findStartVertex(first, d)) {
            Polygon::VertexList outline;
            if (!Polygon::traceBoundary(s, first, second, outline, messages))
                return false;
            if (Polygon* p = Polygon::polygonFromVertices(outline))
                out.push_back(p);
        }
        return true;
    };
    std::list<int> savedA, savedB;
    Polygon::saveDirections(LA, savedA);
    Polygon::saveDirections(LB, savedB);
    bool ok = family(LA, LB, Polygon::EN, C);
    if (ok) {
        Polygon::restoreDirections(LA, savedA);
        Polygon::restoreDirections(LB, savedB);
        // For the squares (0, 0)-(2, 2) and (1, 1)-(3, 3), swapping makes (2, 1) an EX of A. The
        // walk goes backwards over (2, 0), (0, 0) and (0, 2) to (1, 2), then along B over (1, 1)
        // back to the start: the L-shaped rest of A, with area 3.
        Polygon::swapDirections(LA);
        ok = family(LA, LB, Polygon::EX, PA);
    }
    if (ok) {
        Polygon::restoreDirections(LA, savedA);
        Polygon::restoreDirections(LB, savedB);
        Polygon::swapDirections(LB);
        ok = family(LB, LA, Polygon::EX, PB);
    }
    // Freed before the result is examined, so neither the failure return nor the exception leaks
    // the lists. Polygons made up to then remain in the caller's vectors.
    Polygon::deleteVertices(LA);
    Polygon::deleteVertices(LB);
    if (!ok)
        return false;
    if (PA.empty() && PB.empty())
        throw Exception("Failed to create new solid, apologies for the inconvenience. Please try again.");
    return true;
}

/// The index of the cut nearest the target.
std::size_t nearestCut(const std::vector<Facet::Crossing>& cuts, const Point* target) {
    // Needs at least one cut. Of cuts at equal distance the first one wins.
    std::size_t best = 0;
    double bestD = cuts[0].first->distance(*target);
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        const double d = cuts[k].first->distance(*target);
        if (less(d, bestD)) {
            best = k;
            bestD = d;
        }
    }
    return best;
}

/// The outline's own point at the edge's start where the cut lies on it (the cut, when nothing else
/// holds it, is deleted); otherwise the cut.
Point* outlinePointAtCut(const Polygon& outline, int edge, Point* cut) {
    Point* v = outline.point(edge);
    // A cut that already is the outline's point is returned at once, before the deletion below
    // could reach it.
    if (!v || !samePlace(v, cut) || v == cut)
        return cut;
    if (!cut->parent() && !cut->isObserved())
        delete cut;
    return v;
}

/// Where the line through the inner polygon's first two points cuts the outer outline: the cuts
/// nearest those points (the only two when there are two), settled on model points and made
/// vertices of the outline. False, with every cut deleted, when the line cuts it fewer than twice.
bool cutOuterAlongInner(Polygon& outer, const Polygon& inner, GeometryManager& manager, Point*& o,
                        Point*& t) {
    const geometry::StraightLine cutLine(polygonAt(inner.point(0)), polygonAt(inner.point(1)));
    std::vector<Facet::Crossing> cuts = outer.intersections(cutLine);
    const auto dropCuts = [&cuts](const Point* keep1, const Point* keep2) {
        for (auto& c : cuts)
            if (c.first != keep1 && c.first != keep2)
                delete c.first;
    };
    if (cuts.size() < 2) {
        dropCuts(nullptr, nullptr);
        return false;
    }
    // With exactly two cuts there is nothing to choose. With more, as in an outline with recesses,
    // the cuts nearest the two inner points are taken.
    const std::size_t io = cuts.size() > 2 ? nearestCut(cuts, inner.point(0)) : 0;
    const std::size_t it = cuts.size() > 2 ? nearestCut(cuts, inner.point(1)) : 1;
    o = cuts[io].first;
    t = cuts[it].first;
    const int edgeO = cuts[io].second;
    const int edgeT = cuts[it].second;
    dropCuts(o, t);
    o = settle(manager, o);
    t = t == o ? o : settle(manager, t);
    // The edge numbers were taken from the outline before it changes, so this lookup has to come
    // before the insertions, which can shift them.
    o = outlinePointAtCut(outer, edgeO, o);
    t = outlinePointAtCut(outer, edgeT, t);
    manager.addObject(o);
    manager.addObject(t);
    insertIntoBoundary(manager, outer, o);
    insertIntoBoundary(manager, outer, t);
    return true;
}

/// Which ends of an outline were dropped for lying on one line with their neighbours.
struct DroppedEnds {
    bool first = false;
    bool last = false;
};

/// Drops the last point, then the first, of an open outline of three or more where it makes no
/// corner with its neighbours (the outline closes from last to first).
DroppedEnds dropStraightEnds(std::vector<Point*>& K) {
    DroppedEnds d;
    if (K.size() < 3)
        return d;
    Point* a = K.front();
    Point* b = K[1];
    Point* y = K[K.size() - 2];
    Point* z = K.back();
    // Both angles are measured before anything is dropped, so dropping the last point does not
    // influence the decision about the first.
    d.last = equal(z->angleBetween(*y, *a), 0.0);
    d.first = equal(a->angleBetween(*b, *z), 0.0);
    if (d.last)
        K.pop_back();
    if (d.first)
        K.erase(K.begin());
    return d;
}

// Joins the points in order and closes the outline. Unlike polygonFromVertices() it makes no check
// of the positions.
Polygon* closedPolygon(const std::vector<Point*>& points) {
    auto* polygon = new Polygon();
    for (Point* p : points)
        polygon->addPoint(p);
    polygon->close();
    return polygon;
}

/// The containment case: the inner polygon is the common part, and the outer one is cut in two
/// along the line through the inner one's first edge. False when they do not nest or the line
/// does not cut the outer outline at two separate points.
bool cutAroundContained(Polygon& self, Polygon& other, std::vector<Polygon*>& C, std::vector<Polygon*>& PA,
                        std::vector<Polygon*>& PB, GeometryManager& manager) {
    const int g = self.containment(other);
    if (g == 0)
        return false;
    // Containment answers 1 when self is the inner one; the pieces of the outer polygon then
    // belong to the other side, PB.
    Polygon& inner = g == 1 ? self : other;
    Polygon& outer = g == 1 ? other : self;
    std::vector<Polygon*>& outerParts = g == 1 ? PB : PA;
    Point* o = nullptr;
    Point* t = nullptr;
    if (inner.numPoints() < 2 || !cutOuterAlongInner(outer, inner, manager, o, t))
        return false;
    const int N = outer.numPoints();
    const int Eo = outer.pointIndex(o);
    const int Et = outer.pointIndex(t);
    // Two separate corners are needed to divide the outline. Otherwise cut points that nothing has
    // taken are deleted and the case is given up.
    if (Eo < 0 || Et < 0 || Eo == Et) {
        for (Point* p : {o, t})
            if (p && !p->parent() && !p->isObserved() && outer.pointIndex(p) < 0)
                delete p;
        return false;
    }
    // The outline's two halves: forward from o to t, and back from o to t.
    std::vector<Point*> F{o};
    // With N = 6, Eo = 1 and Et = 4, the forward half becomes corners 1, 2, 3, 4 and the backward
    // half 1, 0, 5, 4. Both contain o and t, whose connection closes each of them.
    for (int k = (Eo + 1) % N;; k = (k + 1) % N) {
        F.push_back(outer.point(k));
        if (k == Et)
            break;
    }
    if (outer.point(Et) != t)
        F.push_back(t);
    std::vector<Point*> S;
    if (outer.point(Eo) != o)
        S.push_back(o);
    for (int k = Eo; k != Et; k = (k - 1 + N) % N)
        S.push_back(outer.point(k));
    S.push_back(t);
    const DroppedEnds dF = dropStraightEnds(F);
    const DroppedEnds dS = dropStraightEnds(S);
    Polygon* P1 = closedPolygon(F);
    Polygon* P2 = closedPolygon(S);
    // A point dropped from one half still splits the other half's closing line.
    const auto splitLast = [&manager](Polygon* P, Point* at) {
        if (auto* l = dynamic_cast<StraightLine*>(P->lines().empty() ? nullptr : P->lines().back()))
            manager.splitLineAt(l, at);
    };
    if (dF.first && !F.empty())
        splitLast(P2, F.front());
    if (dS.first && !S.empty())
        splitLast(P1, S.front());
    if (dF.last && !F.empty())
        splitLast(P2, F.back());
    if (dS.last && !S.empty())
        splitLast(P1, S.back());
    outerParts.push_back(P1);
    outerParts.push_back(P2);
    // The common part is a new polygon over the points of the inner one, which itself remains as
    // it is.
    C.push_back(closedPolygon(inner.points()));
    return true;
}
} // namespace

bool Polygon::decomposeOverlap(Polygon& other, std::vector<Polygon*>& C, std::vector<Polygon*>& PA,
                               std::vector<Polygon*>& PB, std::vector<Crossing>& X, GeometryManager& manager,
                               bool cutOther) {
    // Both outlines are walked anticlockwise, so that either orientation gives the same solids.
    const std::unique_ptr<Polygon> viewA = anticlockwiseView(*this);
    const std::unique_ptr<Polygon> viewB = anticlockwiseView(other);
    const Polygon& A = viewA ? *viewA : *this;
    const Polygon& B = viewB ? *viewB : other;
    VertexList LA, LB;
    const bool found = A.buildVertexLists(B, LA, LB, X);
    // Has to come before the crossings are entered in the model, so that none of the cutter's own
    // points gets there.
    if (!cutOther)
        shareOutlinePoints(*this, other, LA, LB, X);
    for (const Crossing& c : X) {
        manager.addObject(c.point);
        // The original outlines are split here, not the views. The traced pieces come afterwards,
        // so that addLine() can find the halves of a split edge through commonLine(). The vertex
        // lists stay usable because they refer to points and not to lines.
        insertIntoBoundary(manager, *this, c.point);
        if (cutOther)
            insertIntoBoundary(manager, other, c.point);
    }
    // This call frees both vertex lists itself; on the other way they are freed here, before the
    // nested case is tried.
    if (found)
        return traceOverlapParts(LA, LB, C, PA, PB, services());
    deleteVertices(LA);
    deleteVertices(LB);
    return cutAroundContained(*this, other, C, PA, PB, manager);
}

bool Polygon::splitByLine(const StraightLine& L, std::vector<Polygon*>& R) const {
    std::vector<Facet::Crossing> cuts = intersections(L);
    std::vector<Point*> made;
    for (const auto& c : cuts)
        made.push_back(c.first);
    // The returns go through this helper, so cut points that nothing took are deleted on success
    // and on failure alike.
    const auto finish = [&](bool answer) {
        deleteLoosePoints(made, *this, *this);
        return answer;
    };
    if (cuts.size() < 2 || !L.firstPoint() || !L.lastPoint())
        return finish(false);
    const geometry::StraightLine seg(polygonAt(L.firstPoint()), polygonAt(L.lastPoint()));
    VertexList LL;
    std::vector<Facet::Crossing> kept;
    for (const auto& c : cuts) {
        double t = 0.0;
        // Both ends of the line count, so a cut exactly at an end is valid; cuts on its extension
        // are left out.
        if (seg.parameterOf(*c.first, t) && greaterOrEqual(t, 0.0) && lessOrEqual(t, 1.0)) {
            kept.push_back(c);
            LL.push_back(new Vertex{c.first, NONE, nullptr, true, true});
        }
    }
    if (kept.size() <= 1) {
        deleteVertices(LL);
        return finish(false);
    }
    VertexList LP;
    fillVertexList(*this, kept, LP);
    classifyVertices(*this, LL);
    // The line is open, so its first and last cut must not see each other as neighbours. Each
    // stands in for its own missing neighbour, which makes that side count as boundary: a line
    // passing through the inside then starts with EN and ends with EX.
    LL.front()->classify(*this, *LL.front(), *LL[1]);
    LL.back()->classify(*this, *LL[LL.size() - 2], *LL.back());
    // Without an entry the line does not pass through the inside, and there is nothing to split.
    bool entering = false;
    for (const Vertex* v : LL)
        entering = entering || v->direction == EN;
    bool ok = entering;
    if (ok) {
        linkVertexLists(LP, LL);
        // The outline takes over the directions of the line, so that a walk along it stops at the
        // cuts. For the square (0, 0)-(4, 4) with cuts at (2, 0) EN and (2, 4) EX, the first
        // family gives (2, 0), (4, 0), (4, 4), (2, 4). After the swap the second family gives the
        // left half.
        for (Vertex* v : LP)
            if (v->partner)
                v->direction = v->partner->direction;
        std::list<int> savedP, savedL;
        saveDirections(LP, savedP);
        saveDirections(LL, savedL);
        const auto family = [&]() {
            for (auto s = findStartVertex(LP, EN); s != LP.end(); s = findStartVertex(LP, EN)) {
                VertexList outline;
                if (!traceBoundary(s, LP, LL, outline, services()))
                    return false;
                if (Polygon* p = polygonFromVertices(outline))
                    R.push_back(p);
            }
            return true;
        };
        ok = family();
        if (ok) {
            restoreDirections(LP, savedP);
            restoreDirections(LL, savedL);
            swapDirections(LP);
            ok = family();
        }
    }
    deleteVertices(LP);
    deleteVertices(LL);
    // Cut points made here that pieces use are kept by the first piece that uses them.
    for (Point* p : made) {
        // New cut points need an owner before finish() looks for loose ones. The first piece that
        // uses the point takes it; the ends of the line and corners of this outline are left as
        // they are.
        if (p == L.firstPoint() || p == L.lastPoint() || pointIndex(p) >= 0 || p->parent())
            continue;
        for (Polygon* piece : R)
            if (piece->pointIndex(p) >= 0) {
                piece->holdGeometry(p);
                break;
            }
    }
    return finish(ok && !R.empty());
}

bool Polygon::mergeAtCommonEdge(const Polygon& other, Polygon*& merged) const {
    std::vector<CommonPoint> common;
    commonPoints(other, common);
    // Exactly two common corners are accepted, and they must be neighbours in both outlines. On
    // refusal merged is not touched.
    if (common.size() != 2)
        return false;
    const int n = numPoints();
    const int m = other.numPoints();
    const int i0 = common[0].indexInThis, i1 = common[1].indexInThis;
    const int j0 = common[0].indexInOther, j1 = common[1].indexInOther;
    const bool neighboursHere = i1 == (i0 + 1) % n || i0 == (i1 + 1) % n;
    const bool neighboursThere = j1 == (j0 + 1) % m || j0 == (j1 + 1) % m;
    if (!neighboursHere || !neighboursThere)
        return false;
    int a, b, ja, jb;
    // Orders the pair so that b follows a in this outline; ja and jb are the same two places in
    // the other.
    if (i1 == (i0 + 1) % n) {
        a = i0, b = i1, ja = j0, jb = j1;
    } else {
        a = i1, b = i0, ja = j1, jb = j0;
    }
    auto* M = new Polygon();
    for (int k = b; k != a; k = (k + 1) % n)
        M->addPoint(point(k));
    // The other outline is walked from a to b the long way round, away from the common edge. With
    // n = m = 4, a = 1, b = 2, ja = 0 and jb = 3, this polygon gives corners 2, 3, 0 and the other
    // gives 0, 1, 2. The result has six corners, and the common edge is gone.
    const bool backwards = jb == (ja + 1) % m;
    for (int k = ja; k != jb; k = backwards ? (k - 1 + m) % m : (k + 1) % m)
        M->addPoint(other.point(k));
    if (M->numPoints() > 2)
        M->close();
    // The new polygon passes to the caller; the two source polygons are still there and have to be
    // dealt with separately.
    merged = M;
    M->update();
    return true;
}

} // namespace kfx
