/*
 * Keeps a flat outline as two parallel lists, points_ and lines_, where line i normally joins
 * point i to point i + 1 and the last line closes back to point 0. The edits keep the two lists in
 * step and register the facet as an observer of its shapes, while the queries treat the outline as
 * a closed loop by wrapping indices. Geometry without a parent can be held in referencedObjects_,
 * and on destruction it is released or passed to another facet that still uses it. Saved
 * attributes are read first and applied in a later tree pass. Concave splitting has to run before
 * internal points can be created, because it installs the handler that makes them.
 */
#include "kfx/shapes/Facet.h"

#include "geometry/Transformation.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/ConstructionLine.h"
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
#include <numbers>

namespace kfx {

namespace {
// Writing, reading, applying and overriding attributes share this class key, so the values found
// by one step are the ones looked up by the next.
const QString facetClass = QStringLiteral("kfx::Facet");
const QString facetTag = QStringLiteral("kfx_Facet");
constexpr double facetPi = std::numbers::pi;

// Checks the observer list before removing, so the call does no harm for a null shape or for one
// that this facet has already left.
template <class T> void leave(kfx::Shape* shape, T* observed) {
    if (observed && observed->observers()->contains(shape))
        observed->observers()->remove(shape);
}

// Takes a plain copy of the position, so that geometry built from it does not refer to the Point
// object. The pointer must not be null.
geometry::Point at(const geometry::Point* p) { return geometry::Point(p->x(), p->y(), p->z()); }

/// The vector turned a quarter turn anticlockwise about z.
geometry::Vector quarterTurn(const geometry::Vector& v) { return geometry::Vector(-v.y(), v.x(), v.z()); }

// One correction is enough because callers pass the difference of two atan2 results, which stays
// within two full turns. For example 3.5 becomes 3.5 - 6.283 = -2.783, while 1.0 is returned as it
// is.
double wrapAngle(double d) {
    if (d < -facetPi)
        d += 2 * facetPi;
    if (d > facetPi)
        d -= 2 * facetPi;
    return d;
}
} // namespace

KFX_DEFINE_OBJECT(Facet, kfx::Shape)

void Facet::describeAttributes(AttributeSet& lists) {
    auto* ofPnts = XmlAttribute<Facet, bool>::make(&Facet::ofPoints, &Facet::setOfPoints, "ofPnts", facetTag);
    // The default functions supply the value that counts as unset for the attribute, so each one
    // must be kept consistent with its getter and setter.
    ofPnts->setDefaultFunction(&Facet::defaultOfPoints);
    lists.xml.push_back(ofPnts);
    auto* thk = XmlAttribute<Facet, double>::make(&Facet::thickness, &Facet::setThickness, "thk", facetTag);
    thk->setDefaultFunction(&Facet::defaultThickness);
    thk->setRange(ranges::length());
    lists.xml.push_back(thk);
    auto* thkF = XmlAttribute<Facet, double>::make(&Facet::thicknessFactor, &Facet::setThicknessFactor,
                                                   "thkF", facetTag);
    thkF->setDefaultFunction(&Facet::defaultThicknessFactor);
    thkF->setRange(ValueRange::between(0.0, 1e6));
    lists.xml.push_back(thkF);
    // Registers "clk" as an obsolete attribute of this tag; no getter or setter of the facet is
    // tied to it.
    lists.xml.push_back(new XmlAttributeObsolete("clk", facetTag));
    lists.pe.push_back(new PEAttribList<Facet, Point>(&Facet::pointCount, &Facet::pointAt, "Points"));
}

Facet::Facet() = default;
Facet::Facet(int prototype) : kfx::Shape(prototype) {}

Facet::~Facet() {
    // The facet must leave the observer lists before it releases geometry: heirOf walks those
    // lists, and nothing deleted below may still be reached through them.
    detachFromPointsAndLines();
    releaseHeldGeometry();
}

namespace {
/// Another facet built on the shape, directly or through a line: it keeps the shape when the
/// facet that held it goes.
Facet* heirOf(kfx::Shape* shape, const Facet* leaving) {
    // Direct users are looked for first. The second pass goes one step further, from the shape to
    // a line observing it and from there to a facet observing that line, which finds a facet that
    // shares a point just through its edge.
    for (kfx::Shape* s : shape->observers()->elements())
        if (auto* f = dynamic_cast<Facet*>(s); f && f != leaving)
            return f;
    for (kfx::Shape* s : shape->observers()->elements())
        if (dynamic_cast<Line*>(s))
            for (kfx::Shape* t : s->observers()->elements())
                if (auto* f = dynamic_cast<Facet*>(t); f && f != leaving)
                    return f;
    return nullptr;
}
} // namespace

void Facet::releaseHeldGeometry() {
    // Only called on the way out, after the facet left its points' and lines' observers: what is
    // deleted below must not stay listed.
    points_.clear();
    lines_.clear();
    // Geometry that a part took over is no longer this facet's to delete; geometry that another
    // facet still uses passes to that facet.
    const auto sort = [this](bool linesOnly) {
        // Collects the points that are still this facet's own, so that the first release can spare
        // them while the lines go.
        std::vector<Object*> points;
        // Runs over a copy of the list, because handing objects over during the loop may change
        // the original.
        for (XmlIO* io : std::vector<XmlIO*>(referencedObjects_)) {
            auto* object = dynamic_cast<Object*>(io);
            if (!object)
                continue;
            // A parent other than this facet means that ownership has moved on, so the object is
            // dropped from the held list without being deleted.
            if (object->parent() != static_cast<Parent*>(this)) {
                handOver(object);
                continue;
            }
            auto* shape = dynamic_cast<kfx::Shape*>(object);
            // An observed shape is passed on just when another facet can be found; if its
            // observers lead to no facet, it stays here and is released with the rest.
            if (shape && shape->isObserved())
                if (Facet* heir = heirOf(shape, this)) {
                    // The handover comes first because holdGeometry refuses an object that still
                    // has a parent.
                    handOver(object);
                    heir->holdGeometry(object);
                    continue;
                }
            if (linesOnly && dynamic_cast<Point*>(object))
                points.push_back(object);
        }
        return points;
    };
    // Lines first: a line that goes lets go of the points it used.
    releaseReferencedExcept(sort(true));
    // Sorted again because the lines released above no longer observe their points, so the search
    // for heirs can now give a different answer. The returned list is not needed: the points still
    // held go in the release that follows.
    sort(false);
    releaseReferenced();
}

void Facet::holdOutline() {
    for (Point* p : points_)
        holdGeometry(p);
    for (Line* l : lines_)
        holdGeometry(l);
}

// Takes ownership of parentless objects and ignores the others, so geometry that belongs to a part
// stays with that part. The search in the list keeps an object from being adopted twice, which
// would release it twice.
void Facet::holdGeometry(Object* object) {
    if (!object || object->parent())
        return;
    if (std::find(referencedObjects_.begin(), referencedObjects_.end(), object) != referencedObjects_.end())
        return;
    adoptReferenced(object);
}

void Facet::setThickness(const double& thickness) {
    thickness_ = thickness;
    // While a file is being read the value is stored without an update, since the rest of the
    // facet may not be in place yet.
    if (!ReadingState::isReading())
        update();
}

void Facet::setThicknessFactor(const double& factor) {
    thicknessFactor_ = factor;
    if (!ReadingState::isReading())
        update();
}

QDomElement Facet::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    return sharedLevelElement(document, given, useGiven, facetTag, facetClass, staticXmlAttributes());
}

// Puts the values found into facetValues_ and does not touch the members; enterTreePass sets them
// later, in the Apply pass.
bool Facet::readXml(const QDomElement& element, bool reportUnknown) {
    return readSharedLevel(element, reportUnknown, facetClass, staticXmlAttributes(), facetValues_);
}

// The facet's own level is handled before the base class gets the same pass. Passes other than
// Apply and Override go straight to the base class.
void Facet::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, facetClass, facetValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, facetClass);
    kfx::Shape::enterTreePass(pass, read);
}

// ---- removal and observers ----

void Facet::remove() {
    // A facet that is held or observed stays as it is, so callers can ask for removal without
    // checking first. Points and lines rely on the same kind of request further down.
    if (holdCount() != 0 || isObserved())
        return;
    if (auto* owner = dynamic_cast<Object*>(parent()))
        owner->removeChild(this);
    // The facet must stop observing its shapes before asking them to go, or it would itself count
    // as a user that keeps them.
    detachFromPointsAndLines();
    // The lists are emptied first: the points and lines asked to go below may be deleted.
    std::vector<Point*> points;
    std::vector<Line*> lines;
    points.swap(points_);
    lines.swap(lines_);
    // Remembers the shapes already asked. The test compares addresses and does not look into the
    // shape, so a shape that is listed twice and was deleted by the first request is not touched
    // again.
    std::vector<Shape*> asked;
    const auto ask = [&asked](Shape* s) {
        if (!s || std::find(asked.begin(), asked.end(), s) != asked.end())
            return;
        asked.push_back(s);
        s->remove();
    };
    // Points are asked before lines. A point that a line still observes can refuse at this stage.
    for (Point* p : points)
        ask(p);
    if (lines.size() == 2)
        ask(lines[0]);
    else
        for (Line* l : lines)
            ask(l);
    kfx::Shape::remove();
}

// Registers the facet with the shapes already in its lists; addPoint, addLine and the insert
// methods do this one shape at a time.
void Facet::addObserver() {
    for (Point* p : points_)
        observe(p);
    for (Line* l : lines_)
        observe(l);
}

void Facet::detachFromPointsAndLines() {
    for (Point* p : points_)
        leave(this, p);
    for (Line* l : lines_)
        leave(this, l);
}

// Gives the points in outline order without nulls or repeats. An outline listed as A, B, A, C
// yields A, B, C, so positions here need not match those in points_.
std::vector<Point*> Facet::definingPoints() const {
    std::vector<Point*> points;
    for (Point* p : points_)
        if (p && std::find(points.begin(), points.end(), p) == points.end())
            points.push_back(p);
    return points;
}

// Null entries are skipped, and a facet without points gives an empty box, which createGridPoints
// tests for.
BoundingBox Facet::boundingBox() const {
    BoundingBox box;
    for (const Point* p : points_)
        if (p)
            box.addPoint(*p);
    return box;
}

// Erases every occurrence by comparing addresses. It does not unregister the facet as an observer,
// so it suits a shape that is itself going away.
void Facet::forgetShape(kfx::Shape* gone) {
    points_.erase(std::remove(points_.begin(), points_.end(), gone), points_.end());
    lines_.erase(std::remove(lines_.begin(), lines_.end(), gone), lines_.end());
}

// ---- lists ----

void Facet::addPoint(Point* point) {
    points_.push_back(point);
    observe(point);
}

void Facet::addLine(Line* line) {
    lines_.push_back(line);
    observe(line);
}

// An index outside the list gives the first point, which lets loops close the outline by asking
// for point(i + 1): with four points, point(4) is point(0). A negative index also gives the first
// point, not the last.
Point* Facet::point(int index) const {
    if (points_.empty())
        return nullptr;
    if (index < 0 || index >= numPoints())
        return points_.front();
    return points_[static_cast<std::size_t>(index)];
}

int Facet::pointIndex(const Point* point) const {
    const auto it = std::find(points_.begin(), points_.end(), point);
    return it == points_.end() ? -1 : static_cast<int>(it - points_.begin());
}

// The index wraps by the number of points, not of lines, to match point(). While the outline is
// being built there can be fewer lines than points, and such a position gives null.
Line* Facet::line(int index) const {
    if (points_.empty())
        return nullptr;
    if (index < 0 || index >= numPoints())
        index = 0;
    if (index >= numLines())
        return nullptr;
    return lines_[static_cast<std::size_t>(index)];
}

int Facet::lineIndex(const Line* line) const {
    const auto it = std::find(lines_.begin(), lines_.end(), line);
    return it == lines_.end() ? -1 : static_cast<int>(it - lines_.begin());
}

// Steps around the closed outline, so with four points 3 is followed by 0. Unlike point(), an
// index out of range is reported as -1 and not wrapped.
int Facet::nextPointIndex(int i) const {
    const int n = numPoints();
    if (i < 0 || i >= n)
        return -1;
    return i == n - 1 ? 0 : i + 1;
}

int Facet::previousPointIndex(int i) const {
    const int n = numPoints();
    if (i < 0 || i >= n)
        return -1;
    return i == 0 ? n - 1 : i - 1;
}

void Facet::removeLine(Line* line) {
    // A line that is not listed has index -1, which as unsigned becomes a huge number, so the
    // single comparison with the size below also catches that case.
    const auto k = static_cast<unsigned>(lineIndex(line));
    leave(this, line);
    if (k < lines_.size()) {
        lines_.erase(lines_.begin() + k);
        return;
    }
    diagnostic(QString("You cannot remove line number %1 from %2 lines.").arg(k).arg(lines_.size()),
               "kfx::Facet::removeLine", __LINE__, __FILE__);
}

void Facet::removePoint(Point* point) {
    const auto k = static_cast<unsigned>(pointIndex(point));
    leave(this, point);
    if (k < points_.size()) {
        points_.erase(points_.begin() + k);
        return;
    }
    diagnostic(QString("You cannot remove point number %1 from %2 points.").arg(k).arg(points_.size()),
               "kfx::Facet::removePoint", __LINE__, __FILE__);
}

void Facet::insertPoint(Point* point, int index) {
    observe(point);
    // Positions outside the list are pulled to its ends, and an index equal to the number of
    // points appends.
    index = std::clamp(index, 0, numPoints());
    points_.insert(points_.begin() + index, point);
}

void Facet::insertLine(Line* line, int index) {
    observe(line);
    index = std::clamp(index, 0, numLines());
    lines_.insert(lines_.begin() + index, line);
}

void Facet::splitLine(Line* line, Point* at, Line* newLine) {
    const int k = lineIndex(line);
    insertPoint(at, k + 1);
    if (!newLine)
        return;
    const int n = numPoints();
    const int a = pointIndex(newLine->firstPoint());
    const int b = pointIndex(newLine->lastPoint());
    const int last = n - 1;
    int place;
    // The closing line joins the last and the first point, so the smaller index, 0, would wrongly
    // put it at the front. It belongs at the end.
    if ((a == 0 && b == last) || (a == last && b == 0))
        place = last;
    else {
        // An end that is not in the outline counts as n + 1, larger than any real index, so the
        // minimum picks the end that is known. If both are unknown the minimum exceeds n and no
        // line is inserted.
        const int ia = a < 0 ? n + 1 : a;
        const int ib = b < 0 ? n + 1 : b;
        place = std::min(ia, ib);
        if (place > n)
            return; // neither end is a point of this facet
    }
    insertLine(newLine, place);
}

void Facet::replaceLine(Line* old, Line* replacement) {
    const int li = lineIndex(old);
    if (li < 0 || !replacement)
        return;
    lines_[static_cast<std::size_t>(li)] = replacement;
    // The same line may still stand at another position, and then the facet has to go on observing
    // it.
    if (lineIndex(old) < 0)
        leave(this, old);
    observe(replacement);
}

// Removes an edge from the outline while line i keeps starting at point i. In the usual case,
// taking out entry k of both lists is enough; the first point together with the closing line needs
// a shift.
void Facet::removePointAndLine(Point* point, Line* line) {
    const int k = lineIndex(line);
    // A local index that hides the constant of the same name inside this method.
    const int facetPi = pointIndex(point);
    if (facetPi == 0 && k >= 0 && k == numLines() - 1) {
        removePoint(point);
        if (points_.size() >= 2)
            std::rotate(points_.rbegin(), points_.rbegin() + 1, points_.rend());
        removeLine(line);
        return;
    }
    removePoint(point);
    removeLine(line);
}

void Facet::replacePoint(Point* old, Point* replacement) {
    const int facetPi = pointIndex(old);
    if (facetPi < 0 || !replacement)
        return;
    points_[static_cast<std::size_t>(facetPi)] = replacement;
    // Keeps observing the old point if the outline passes through it a second time.
    if (pointIndex(old) < 0)
        leave(this, old);
    observe(replacement);
}

// Tests whether the two lists are in step, judged by the first line alone. Its direction does not
// matter, so a line running from point 1 to point 0 also passes.
bool Facet::firstLineJoinsFirstPoints() const {
    if (numLines() != numPoints() || numPoints() < 2 || !lines_[0])
        return false;
    const Point* a = lines_[0]->firstPoint();
    const Point* b = lines_[0]->lastPoint();
    return (points_[0] == a || points_[0] == b) && (points_[1] == a || points_[1] == b);
}

bool Facet::alignPointsWithLines() {
    if (firstLineJoinsFirstPoints())
        return true;
    if (points_.size() < 2)
        return false;
    // Tries one shift, which moves the last point to the front: A, B, C becomes C, A, B. The
    // shifted order is kept whatever the second test says.
    std::rotate(points_.rbegin(), points_.rbegin() + 1, points_.rend());
    return firstLineJoinsFirstPoints();
}

// ---- geometry queries ----

double Facet::signedArea() const {
    // Cross products of positions taken from the first point, so that an outline far from the
    // origin keeps its digits; the same sum as from the origin for a closed outline.
    std::vector<const Point*> ps;
    for (const Point* p : points_)
        if (p)
            ps.push_back(p);
    if (ps.size() < 3)
        return 0.0;
    // In the XY plane the fixed normal makes the sign tell the direction: positive for
    // anticlockwise, negative for clockwise. Other planes use the outline's own normal.
    const geometry::Vector n = isInXYPlane() ? geometry::Vector(0, 0, 1) : normal();
    geometry::Vector S;
    const geometry::Point& o = *ps.front();
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const geometry::Vector a = *ps[i] - o;
        const geometry::Vector b = *ps[(i + 1) % ps.size()] - o;
        // Adds twice the area of the triangle formed with the first point. For (0,0), (2,0),
        // (2,3), (0,3) the terms are 0, 6, 6 and 0, and half of 12 gives the area 6.
        S += a.crossProduct(b);
    }
    return 0.5 * n.dot(S);
}

bool Facet::isAntiClockwise() const {
    std::vector<geometry::Point*> ps;
    for (Point* p : points_)
        if (p)
            ps.push_back(p);
    return geometry::isAntiClockwise(ps);
}

// Tests with the tolerance of equal(), so tiny z values still count as lying in the plane. An
// outline without points also gives true.
bool Facet::isInXYPlane() const {
    for (const Point* p : points_)
        if (p && !equal(p->z(), 0.0))
            return false;
    return true;
}

// Crosses two directions from the first point, one towards the next points and one towards the
// last points. Fewer than two points give a zero vector.
geometry::Vector Facet::normal() const {
    const int n = numPoints();
    if (n < 2)
        return geometry::Vector();
    const geometry::Point p0 = at(point(0));
    geometry::Vector u = at(point(1)) - p0;
    // Skips points that coincide with the first one, as they give no direction.
    for (int j = 2; equal(u.length(), 0.0) && j <= n; ++j)
        u = at(point(j)) - p0;
    geometry::Vector w = at(point(n - 1)) - p0;
    // Moves back from the last point until the second direction differs from the first, since
    // parallel vectors have a zero cross product. This matters when the last point lies in line
    // with the first edge.
    for (int i = n - 2; w.isParallel(u) && i > 1; --i)
        w = at(point(i)) - p0;
    geometry::Vector result = u.crossProduct(w);
    result.normalize();
    return result;
}

// Adds up the angles under which the edges are seen from p. From the middle of a square the four
// edges give a quarter turn each, so the sum is a full turn; from outside the parts cancel to 0.
// Points on the boundary count as outside, and z must equal that of the first point exactly.
bool Facet::contains(const geometry::Point& p) const {
    if (points_.empty() || !points_.front())
        return false;
    if (p.z() != points_.front()->z())
        return false;
    double sum = 0.0;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point* a = points_[i];
        const Point* b = points_[(i + 1) % n];
        if (!a || !b)
            continue;
        if (p == *a || p == *b)
            return false;
        const double d = wrapAngle(std::atan2(a->y() - p.y(), a->x() - p.x()) -
                                   std::atan2(b->y() - p.y(), b->x() - p.x()));
        // An edge seen under half a turn has p between its ends, so p lies on the boundary.
        if (equal(std::fabs(d), facetPi))
            return false;
        sum += d;
    }
    return !equal(sum, 0.0);
}

// Finds the edge through p and the position along it, from 0 at its start up to but excluding 1. A
// vertex therefore belongs to the edge that starts there and not to the one that ends there. The
// outputs are left alone when nothing is found.
bool Facet::edgeAt(const geometry::Point& p, int& edgeIndex, double& t) const {
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point* a = points_[i];
        const Point* b = points_[(i + 1) % n];
        if (!a || !b)
            continue;
        const geometry::StraightLine segment(at(a), at(b));
        double f = 0.0;
        if (segment.parameterOf(p, f) && greaterOrEqual(f, 0.0) && less(f, 1.0)) {
            edgeIndex = static_cast<int>(i);
            t = f;
            return true;
        }
    }
    return false;
}

bool Facet::isOnBoundary(const geometry::Point& p) const {
    int i = 0;
    double t = 0.0;
    return edgeAt(p, i, t);
}

// Returns the edge as a pair of point indices, so the closing edge of a square gives 3 and 0. Both
// are -1 when no edge holds p.
bool Facet::findEdge(const geometry::Point& p, int& i, int& j) const {
    i = j = -1;
    const int n = numPoints();
    for (int b = 0; b < n; ++b) {
        const int next = b + 1 == n ? 0 : b + 1;
        const Point* q = point(b);
        const Point* r = point(next);
        if (q && r && p.isOnSegment(*q, *r, false)) {
            i = b;
            j = next;
            return true;
        }
    }
    return false;
}

// Finds the longest straight stretch of outline around a and b. It first needs one single edge
// that holds both, then widens the stretch at either end while the direct connection of the new
// ends still holds them. If points 0, 1, 2 are in line and both lie on edge 0-1, the result is 0
// and 2.
bool Facet::straightRun(const geometry::Point& a, const geometry::Point& b, int& first, int& last) const {
    first = last = -1;
    const int n = numPoints();
    if (n < 2)
        return false;
    const auto prev = [n](int k) { return k == 0 ? n - 1 : k - 1; };
    const auto next = [n](int k) { return k == n - 1 ? 0 : k + 1; };
    const auto holds = [&](int i, int j) {
        const Point* q = point(i);
        const Point* r = point(j);
        return q && r && a.isOnSegment(*q, *r, false) && b.isOnSegment(*q, *r, false);
    };
    int c = 0;
    for (; c < n; ++c)
        if (holds(c, next(c)))
            break;
    if (c == n)
        return false;
    first = c;
    last = next(c);
    // The step limit ends the search after one trip around the outline, even if the test were to
    // succeed for every point.
    for (int steps = 0; steps < n - 1 && holds(prev(first), last); ++steps)
        first = prev(first);
    for (int steps = 0; steps < n - 1 && holds(first, next(last)); ++steps)
        last = next(last);
    return true;
}

int Facet::longestEdgeIndex() const {
    const int n = numPoints();
    if (n < 2)
        return 0;
    double best = point(0)->distance(*point(1));
    int result = 0;
    for (int i = 1; i < n; ++i) {
        const double l = point(i)->distance(*point(i + 1));
        // The strict comparison keeps the earliest of several equally long edges.
        if (best < l) {
            result = i;
            best = l;
        }
    }
    return result;
}

// Edges of zero length and edges with a null end are left out, so a position in the result need
// not equal the index of a line. Results are appended to what out already holds.
void Facet::edges(std::vector<geometry::StraightLine>& out) const {
    const int n = numPoints();
    for (int i = 0; i < n; ++i) {
        const Point* a = point(i);
        const Point* b = point(i + 1);
        if (!a || !b || a->distance(*b) == 0.0)
            continue;
        out.emplace_back(at(a), at(b));
    }
}

// An outline is valid when no two edges that are not neighbours meet and when its area is not
// zero.
bool Facet::isValid() const {
    std::vector<geometry::StraightLine> E;
    edges(E);
    const std::size_t m = E.size();
    if (m >= 3) {
        for (std::size_t i = 0; i + 2 < m; ++i)
            for (std::size_t j = i + 2; j < m; ++j) {
                // The first and last edge share the closing vertex and are neighbours. With five
                // edges, edge 0 is thus compared with 2 and 3 but not with 4.
                if (i == 0 && j == m - 1)
                    continue;
                geometry::Point c;
                if (E[i].intersection(E[j], c) && c.isBetween(*E[i].firstPoint(), *E[i].secondPoint()) &&
                    c.isBetween(*E[j].firstPoint(), *E[j].secondPoint()))
                    return false;
            }
    }
    // The magnitude: a clockwise outline has a negative area and is as valid as an
    // anticlockwise one, and a degenerate one fails whichever way it runs.
    return !equal(std::sqrt(std::fabs(signedArea())), 0.0);
}

// Tells two or more crossings from fewer, so the count stops at two and 1 is also the answer when
// nothing is crossed.
int Facet::segmentCrossings(const geometry::Point& p1, const geometry::Point& p2) const {
    int count = 0;
    const int n = numPoints();
    for (int i = 0; i < n && count < 2; ++i) {
        const Point* a = point(i);
        const Point* b = point(i + 1);
        if (a && b && p1.segmentsIntersect(p2, *a, *b) == 8)
            ++count;
    }
    return count < 2 ? 1 : 2;
}

// Gives the first hit in the order of lines_, which need not be the one nearest to p1. Lines that
// are not straight or not defined are passed over, and out changes just on success.
bool Facet::segmentIntersection(const geometry::Point& p1, const geometry::Point& p2,
                                geometry::Point& out) const {
    for (Line* l : lines_) {
        auto* straight = dynamic_cast<StraightLine*>(l);
        if (!straight || !straight->isDefined())
            continue;
        geometry::Point c;
        if (straight->check(p1, p2, c) == 8) {
            out = c;
            return true;
        }
    }
    return false;
}

// Shifts the edges sideways by d and returns the new corners; positive d goes inwards for both
// directions of the outline. The corner (0,0) of an axis-parallel square in the positive quadrant
// moves to (1,1) for d = 1. Null points are skipped, so the result can be shorter than points_.
std::vector<geometry::Point>& Facet::offsetOutline(std::vector<geometry::Point>& out, double d) const {
    std::vector<geometry::Point> P;
    std::vector<geometry::Point*> refs;
    for (Point* p : points_)
        if (p) {
            P.push_back(at(p));
            refs.push_back(p);
        }
    const bool anti = geometry::isAntiClockwise(refs);
    out.clear();
    const std::size_t m = P.size();
    for (std::size_t i = 0; i < m; ++i) {
        const geometry::Point& r = P[i];
        geometry::Point prev = P[i == 0 ? m - 1 : i - 1];
        geometry::Point next = P[i + 1 == m ? 0 : i + 1];
        if (anti)
            std::swap(prev, next);
        geometry::Vector b = prev - r;
        geometry::Vector a = next - r;
        b.normalize();
        a.normalize();
        geometry::Vector v;
        // The previous point coincides with this one and gives no direction, so the shift is taken
        // square to the other edge.
        if (b == geometry::Vector()) {
            v = quarterTurn(-a);
            v.setLength(d);
        } else if (a == geometry::Vector() || a.isParallel(b)) {
            v = quarterTurn(b);
            v.setLength(d);
        } else {
            v = b + a;
            geometry::Vector uv = v, ub = b;
            uv.normalize();
            ub.normalize();
            // The sine of the angle between bisector and edge. Dividing by it lengthens the shift
            // so that the edges, not the corner, move by d: at a right angle s is 0.707, and d = 1
            // gives a length of 1.414.
            const double s = uv.crossProduct(ub).length();
            v.setLength(d / s);
            const double turn = wrapAngle(std::atan2(r.y() - prev.y(), r.x() - prev.x()) -
                                          std::atan2(next.y() - r.y(), next.x() - r.x()));
            // At an inward corner the sum of the two directions points out of the facet, so it is
            // reversed.
            if (turn < 0)
                v = -v;
        }
        out.push_back(r + v);
    }
    return out;
}

// ---- internal points ----

const std::vector<ConcaveHandler::Part>& Facet::splitConcave(const std::vector<geometry::Point>& outline) {
    // The old handler goes first, so a failed split cannot leave createInternalPoints working on
    // an earlier outline.
    concaveHandler_.reset();
    if (!ConcaveHandler::factory())
        throw Exception("Concave solids cannot be split: no concave handler is installed.");
    concaveHandler_ = ConcaveHandler::factory()(outline);
    if (!concaveHandler_)
        throw Exception("Concave solids cannot be split: no concave handler is installed.");
    try {
        return concaveHandler_->split();
    } catch (const Exception& e) {
        // Codes 1002 and 1003 are thrown again under the same code with a translated text that
        // names this facet. Other exceptions pass through unchanged.
        if (e.code() == 1002)
            throw Exception(
                QCoreApplication::translate(
                    "kfx::Facet",
                    "Maximum number of concave parts in %1 - This is normally due to numerical tolerance "
                    "issues relating to almost collinear elements in the boundary of the specified Solid. "
                    "Rounding the coordinates to a reasonable accuracy eg 4 to 6 significant figures will "
                    "normally resolve this issue.")
                    .arg(name())
                    .toUtf8()
                    .constData(),
                1002);
        if (e.code() == 1003)
            throw Exception(QCoreApplication::translate(
                                "kfx::Facet", "Missing boundary in concave area splitting algorithm for %1.")
                                .arg(name())
                                .toUtf8()
                                .constData(),
                            1003);
        throw;
    }
}

void Facet::splitConcave() {
    std::vector<geometry::Point> outline;
    for (const Point* p : points_)
        if (p)
            outline.push_back(at(p));
    splitConcave(outline);
}

void Facet::createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool flag) {
    // Without an earlier splitConcave there is no handler, and the call adds nothing.
    if (!concaveHandler_)
        return;
    concaveHandler_->createInternalNodes(out, spacing.x(), spacing.y(), flag);
}

// Collects points for the area first, then for the outline's points and its lines, and appends
// them in that order.
void Facet::createAllInternalPoints(NodeList& out, const geometry::Vector& spacing) {
    createInternalPoints(out, spacing, false);
    for (Point* p : points_)
        if (p)
            p->createInternalPoints(out, spacing, false);
    for (Line* l : lines_)
        if (l)
            l->createInternalPoints(out, spacing, false);
}

double Facet::fillPointsNumber(const geometry::Vector& spacing) {
    (void)spacing;
    diagnostic("The fillPointsNumber is not needed for facets, use concaveHandler instead",
               "kfx::Facet::fillPointsNumber", __LINE__, __FILE__);
    return 0.0;
}

// Lays a grid over the bounding box and keeps the inner grid points that lie well inside the
// outline. An empty box or a spacing that is not positive yields no points and still returns true.
bool Facet::createGridPoints(std::vector<geometry::Point>& out, const geometry::Vector& spacing) const {
    const BoundingBox box = boundingBox();
    if (box.isEmpty() || spacing.x() <= 0.0 || spacing.y() <= 0.0)
        return true;
    const double w = box.width();
    const double h = box.height();
    // Rounds to the nearest number of steps and adds one for the grid lines. A width of 10 with
    // spacing 3 gives 4.83, cut to 4 lines, so the real step is 10 / 3. The minimum of 2 avoids
    // dividing by zero below and leaves no inner points.
    const int nx = std::max(2, static_cast<int>(w / spacing.x() + 1.5));
    const int ny = std::max(2, static_cast<int>(h / spacing.y() + 1.5));
    const double dx = w / (nx - 1);
    const double dy = h / (ny - 1);
    const double ex = 0.618 * dx;
    const double ey = 0.618 * dy;
    for (int i = 1; i <= ny - 2; ++i)
        for (int j = 1; j <= nx - 2; ++j) {
            const geometry::Point c(box.minX() + dx * j, box.minY() + dy * i, 0.0);
            // The four points around the candidate must be inside as well, which keeps grid points
            // away from the boundary. They have z = 0, and contains compares z with the first
            // point exactly.
            if (contains(c) && contains(geometry::Point(c.x() + ex, c.y() + ey, 0.0)) &&
                contains(geometry::Point(c.x() - ex, c.y() + ey, 0.0)) &&
                contains(geometry::Point(c.x() + ex, c.y() - ey, 0.0)) &&
                contains(geometry::Point(c.x() - ex, c.y() - ey, 0.0)))
                out.push_back(c);
        }
    return true;
}

// ---- intersections ----

bool Facet::commonSegment(const Facet& other, Line& line, int a, int b) const {
    struct Pair {
        const Point* q;
        const Point* f;
        const Point* r;
        const Point* s;
    };
    std::vector<Pair> pairs;
    if (a > 0 && b > 0) {
        const Line* mine = a - 1 < numLines() ? lines_[static_cast<std::size_t>(a - 1)] : nullptr;
        const Line* theirs =
            b - 1 < other.numLines() ? other.lines_[static_cast<std::size_t>(b - 1)] : nullptr;
        if (mine && theirs)
            pairs.push_back(
                {mine->firstPoint(), mine->lastPoint(), theirs->firstPoint(), theirs->lastPoint()});
    } else if (a == 0 && b == 0) {
        for (int i = 0; i < numLines(); ++i)
            for (int j = 0; j < other.numLines(); ++j)
                pairs.push_back({point(i), point(i + 1), other.point(j), other.point(j + 1)});
    } else {
        return false; // one line number alone names no pair
    }
    const auto set = [&line](const Point* first, const Point* second) {
        // The line is cleared first, so that both ends take the stretch's points.
        line.eraseObserver();
        if (auto* straight = dynamic_cast<StraightLine*>(&line))
            straight->clearPoints();
        // The ends are existing points of the two facets, not copies, so the line shares them from
        // here on.
        line.setFirstPoint(const_cast<Point*>(first));
        line.setLastPoint(const_cast<Point*>(second));
        return true;
    };
    // Distance from x to the nearer end of the other edge; it is 0 when x coincides with that end.
    const auto dmin = [](const Point* x, const Point* r, const Point* s) {
        return std::min(x->distance(*r), x->distance(*s));
    };
    for (const Pair& p : pairs) {
        if (!p.q || !p.f || !p.r || !p.s)
            continue;
        const int Q = p.q->positionOnSegment(*p.r, *p.s);
        const int F = p.f->positionOnSegment(*p.r, *p.s);
        if ((Q & 1) || (F & 1))
            continue;
        if ((Q & 2) && (F & 2))
            return set(p.f, p.q);
        if ((Q & 8) && (F & 8)) {
            if (notEqual(std::fabs(dmin(p.q, p.r, p.s) - dmin(p.f, p.r, p.s)), p.q->distance(*p.f)))
                return set(p.r, p.s);
            continue;
        }
        if ((Q & 2) && (F & 8)) {
            if (dmin(p.q, p.r, p.s) != 0.0)
                return set(p.r, p.q);
            if ((p.r->positionOnSegment(*p.q, *p.f) & 2) && (p.s->positionOnSegment(*p.q, *p.f) & 2))
                return set(p.r, p.q);
            continue;
        }
        if ((Q & 8) && (F & 2)) {
            if (dmin(p.f, p.r, p.s) != 0.0)
                return set(p.f, p.s);
            if ((p.r->positionOnSegment(*p.q, *p.f) & 2) && (p.s->positionOnSegment(*p.q, *p.f) & 2))
                return set(p.f, p.s);
        }
    }
    return false;
}

// Runs several tests because contains does not count the boundary. Vertices inside the other facet
// are tried first, then edges that cross, then edge midpoints, and finally shared vertices.
bool Facet::overlaps(const Facet& other) const {
    const int n = numPoints();
    const int m = other.numPoints();
    for (int k = 0; k < n; ++k)
        if (point(k) && other.contains(*point(k)))
            return true;
    for (int j = 0; j < m; ++j)
        if (other.point(j) && contains(*other.point(j)))
            return true;
    for (int k = 0; k < n; ++k) {
        const geometry::StraightLine e(at(point(k)), at(point(k + 1)));
        for (int j = 0; j < m; ++j) {
            const geometry::StraightLine g(at(other.point(j)), at(other.point(j + 1)));
            geometry::Point c;
            double t = 0.0, u = 0.0;
            // Both parameters must lie strictly between 0 and 1, so facets that merely touch at a
            // vertex or along an edge are not taken as crossing here.
            if (e.isDefined() && g.isDefined() && e.intersection(g, c) && e.parameterOf(c, t) &&
                g.parameterOf(c, u) && t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0)
                return true;
        }
    }
    // An edge can run through the other facet from one vertex to another without a vertex inside
    // or a proper crossing; its midpoint shows it.
    for (int k = 0; k < n; ++k)
        if (other.contains(geometry::midPoint(*point(k), *point(k + 1))))
            return true;
    for (int j = 0; j < m; ++j)
        if (contains(geometry::midPoint(*other.point(j), *other.point(j + 1))))
            return true;
    // Two identical triangles pass none of the tests above, as their vertices and midpoints lie on
    // each other's boundary. Three shared corners settle it, whereas neighbours with one common
    // edge share just two. Positions are compared in x and y.
    int common = 0;
    for (int k = 0; k < n && common < 3; ++k)
        for (int j = 0; j < m && common < 3; ++j)
            if (point(k)->x() == other.point(j)->x() && point(k)->y() == other.point(j)->y())
                ++common;
    return common >= 3;
}

std::vector<Facet::Crossing> Facet::intersections(const Line& line) const {
    return crossingsOfLine(line.firstPoint(), line.lastPoint());
}

std::vector<Facet::Crossing> Facet::crossingsOfLine(Point* s, Point* e) const {
    if (!s || !e)
        return {};
    // The facet's vertices and the line's own ends are reused; only a crossing inside an edge is
    // a new point.
    return walkCrossings(at(s), at(e), [s, e](CrossingAt where, const geometry::Point& c, Point* vertex) {
        switch (where) {
        case CrossingAt::Vertex:
            return vertex;
        case CrossingAt::Start:
            return s;
        case CrossingAt::End:
            return e;
        case CrossingAt::Inside:
            break;
        }
        // The result mixes existing points with new ones. A caller that frees points must tell
        // them apart, since the facet does not keep track of those made here.
        return new Point(c);
    });
}

// Here each crossing is a newly made point, even at a vertex, because a plain geometric line has
// no Point objects to reuse.
std::vector<Facet::Crossing> Facet::intersections(const geometry::StraightLine& line) const {
    if (!line.isDefined())
        return {};
    return walkCrossings(at(line.firstPoint()), at(line.secondPoint()),
                         [](CrossingAt, const geometry::Point& c, Point*) { return new Point(c); });
}

// Goes through the edges in order and records each crossing with the index of its edge. The
// caller's make function decides which Point stands for the place.
std::vector<Facet::Crossing> Facet::walkCrossings(const geometry::Point& s, const geometry::Point& e,
                                                  const CrossingMaker& make) const {
    std::vector<Crossing> out;
    if (points_.empty())
        return out;
    const geometry::Vector dir = e - s;
    const geometry::StraightLine L(s, e);
    const std::size_t n = points_.size();
    for (int i = 0; i < numLines(); ++i) {
        Point* a = points_[static_cast<std::size_t>(i) % n];
        Point* b = points_[(static_cast<std::size_t>(i) + 1) % n];
        if (!a || !b)
            continue;
        const geometry::StraightLine E(at(a), at(b));
        const geometry::Vector edge = *b - *a;
        double t = 0.0;
        if (edge.isParallel(dir)) {
            // Along the edge: its first vertex when it lies on the line, the line's start when it
            // lies inside the edge.
            if (L.parameterOf(*a, t) && greaterOrEqual(t, 0.0) && less(t, 1.0))
                out.emplace_back(make(CrossingAt::Vertex, at(a), a), i);
            if (E.parameterOf(s, t) && greater(t, 0.0) && less(t, 1.0))
                out.emplace_back(make(CrossingAt::Start, s, a), i);
            continue;
        }
        geometry::Point c;
        // The range excludes the end of the edge. A vertex between edges 0 and 1 has t = 1 on the
        // first and t = 0 on the second, so it is reported once, with edge 1.
        if (!L.intersection(E, c) || !E.parameterOf(c, t) || !greaterOrEqual(t, 0.0) || !less(t, 1.0))
            continue;
        CrossingAt where = CrossingAt::Inside;
        // The vertex is tested first, so a line that starts or ends exactly on a vertex is
        // reported with the facet's point.
        if (equal(t, 0.0))
            where = CrossingAt::Vertex;
        else if (c == s)
            where = CrossingAt::Start;
        else if (c == e)
            where = CrossingAt::End;
        out.emplace_back(make(where, c, a), i);
    }
    return out;
}

std::vector<int> Facet::collinearEdges(const geometry::StraightLine& line) const {
    std::vector<int> out;
    if (!line.isDefined() || points_.empty())
        return out;
    const geometry::Vector dir = *line.secondPoint() - *line.firstPoint();
    const std::size_t n = points_.size();
    for (int i = 0; i < numLines(); ++i) {
        const Point* a = points_[static_cast<std::size_t>(i) % n];
        const Point* b = points_[(static_cast<std::size_t>(i) + 1) % n];
        double t = 0.0;
        // A parallel edge whose first point lies on the line lies on it as a whole, so one point
        // is enough to test.
        if (a && b && (*b - *a).isParallel(dir) && line.parameterOf(*a, t))
            out.push_back(i);
    }
    return out;
}

// Cuts the line at the outline and appends the stretches inside the facet. The return value tells
// whether the line met the outline, so true can come with no stretch at all, as when it runs along
// an edge of a square.
bool Facet::clip(const geometry::StraightLine& line, std::vector<geometry::StraightLine>& out) const {
    if (!line.isDefined() || points_.empty())
        return false;
    const geometry::Vector dir = *line.secondPoint() - *line.firstPoint();
    std::vector<geometry::Point> C;
    const std::size_t n = points_.size();
    for (int i = 0; i < numLines(); ++i) {
        const Point* a = points_[static_cast<std::size_t>(i) % n];
        const Point* b = points_[(static_cast<std::size_t>(i) + 1) % n];
        if (!a || !b)
            continue;
        double t = 0.0;
        if ((*b - *a).isParallel(dir)) {
            if (line.parameterOf(*a, t))
                C.push_back(at(a));
            continue;
        }
        const geometry::StraightLine E(at(a), at(b));
        geometry::Point c;
        if (line.intersection(E, c) && E.parameterOf(c, t) && greaterOrEqual(t, 0.0) && less(t, 1.0))
            C.push_back(c);
    }
    if (C.empty())
        return false;
    // The crossings lie on one line, so sorting by one coordinate orders them along it. A vertical
    // line has equal x values and is sorted by y.
    const bool byX = notEqual(C.front().x(), C.back().x());
    std::stable_sort(C.begin(), C.end(), [byX](const geometry::Point& p, const geometry::Point& q) {
        return byX ? p.x() < q.x() : p.y() < q.y();
    });
    // The midpoint decides whether a stretch is inside. A line across both arms of a U has four
    // crossings and three stretches, and the middle one falls in the gap and is dropped. Stretches
    // along an edge drop out too, since the boundary is not inside.
    for (std::size_t k = 0; k + 1 < C.size(); ++k)
        if (contains(geometry::midPoint(C[k], C[k + 1])))
            out.emplace_back(C[k], C[k + 1]);
    return true;
}

// ---- edits ----

namespace {
double squaredRotation(const Transformation& t) {
    return t.rotationX() * t.rotationX() + t.rotationY() * t.rotationY() + t.rotationZ() * t.rotationZ();
}
} // namespace

void Facet::updatePositionPoints(const Transformation& t) {
    // The displacement last applied is undone before the new one is applied, so that applying
    // one twice leaves the facet where the first time put it.
    if (const Transformation* last = transformation()) {
        // The old shift is taken back before the old rotation, the reverse of the order in which
        // the new ones are applied below. The limit is on the square, so lengths up to 1e-5 are
        // ignored.
        if (last->dot(*last) > 1e-10)
            translate(-last->x(), -last->y(), -last->z());
        if (squaredRotation(*last) > 1e-10)
            rotate(centre(), -last->rotationX(), -last->rotationY(), -last->rotationZ());
        *transformation() = t;
    } else {
        setTransformation(std::make_unique<Transformation>(t));
    }
    if (squaredRotation(t) > 1e-10)
        rotate(centre(), t.rotationX(), t.rotationY(), t.rotationZ());
    if (t.dot(t) > 1e-10)
        translate(t.x(), t.y(), t.z());
    kfx::Shape::updatePositionPoints(t);
}

void Facet::offsetPoints(const geometry::Vector& direction, double d) {
    for (Point* p : points_)
        if (p)
            p->offset(direction, d);
}

// Moves a point on the boundary by d into the facet. At the corner (0,0) of the square up to
// (4,4), d = 1 gives (0.707, 0.707): d is measured along the bisector, not from the edges. The
// point stays unchanged when false is returned.
bool Facet::moveInside(geometry::Point& p, double d) const {
    int k = 0;
    double t = 0.0;
    if (!edgeAt(p, k, t))
        return false;
    const std::size_t n = points_.size();
    const std::size_t uk = static_cast<std::size_t>(k);
    // The edge before the one found, wrapping to the last edge when k is 0; the sum of both edges'
    // normals gives the direction.
    geometry::Vector b = *points_[uk] - *points_[(uk + n - 1) % n];
    geometry::Vector a = *points_[(uk + 1) % n] - *points_[uk];
    a.normalize();
    b.normalize();
    geometry::Vector v = quarterTurn(a) + quarterTurn(b);
    v.normalize();
    const geometry::Point c1(p.x() + v.x() * d, p.y() + v.y() * d, 0.0);
    const geometry::Point c2(p.x() - v.x() * d, p.y() - v.y() * d, 0.0);
    // The quarter turn points inwards for an anticlockwise outline and outwards for a clockwise
    // one, so both sides are tried. Both can fail, for instance when d is larger than the facet is
    // wide.
    if (contains(c1))
        p.setXYZ(c1.x(), c1.y(), c1.z());
    else if (contains(c2))
        p.setXYZ(c2.x(), c2.y(), c2.z());
    else
        return false;
    return true;
}

} // namespace kfx
