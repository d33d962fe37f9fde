/*
 * Models a chord or a circular arc by an ordered list of points, and derives centre, radius, angle
 * and length from them on each call without caching. Two collections work together: pointList_
 * gives the order and may hold points of other shapes, while points_ holds the points that are
 * children of this line. The circle functions build on each other, from tangent to centre to
 * radius to theta, and need exactly three points. When a file is read, the list is put together at
 * the end of the Apply pass, and only then are the points observed.
 */
#include "kfx/shapes/CurveLine.h"

#include "kfx/object/List.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Compare.h"

#include <QDomDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {
const QString curveLineClass = QStringLiteral("kfx::CurveLine");
const QString curveLineTag = QStringLiteral("kfx_CurveLine");
// The answer of circle queries when there are not exactly three points. It is an ordinary finite
// number, so arithmetic on it raises no error; test numIntervals() before using a result.
constexpr double undefined = 1e30;

// Distance in the xy plane, ignoring z. The circle is worked out in x and y only, and centre()
// reports z as 0.
double planar(const geometry::Point& a, const geometry::Point& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}
} // namespace

KFX_DEFINE_OBJECT(CurveLine, Line)

void CurveLine::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(new PEAttributeReadOnly<CurveLine, int>(&CurveLine::numPointsValue, "Points No,",
                                                               String(), "Points number in this PolyLine"));
    lists.pe.push_back(new PEAttributeReadOnly<CurveLine, int>(&CurveLine::orderValue, "Order", String(),
                                                               "The orderof this PolyLine"));
    lists.pe.push_back(new PEAttributeReadOnly<CurveLine, double>(&CurveLine::length, "Cord", String(),
                                                                  "The cord of this PolyLine"));
    lists.pe.push_back(new PEAttributeReadOnly<CurveLine, double>(&CurveLine::radius, "Radius", String(),
                                                                  "The radius of this PolyLine"));
    // The length along the curve (the angle it turns through used to stand here).
    lists.pe.push_back(new PEAttributeReadOnly<CurveLine, double>(&CurveLine::lengthAlong, "The length",
                                                                  String(), "The length of this Line"));
    auto* inner = XmlAttribute<CurveLine, QString>::make(&CurveLine::foreignInnerKeys,
                                                         &CurveLine::setForeignInnerKeys, "iP", curveLineTag);
    inner->setDefault(Variant(QString()));
    lists.xml.push_back(inner);
}

// As soon as one inner point is not in points_, the keys of all inner points are listed, own ones
// included, because leaveTreePass rebuilds the whole middle of the list from this text. With
// points 10, 11, 12, 13, where only 12 belongs elsewhere, the result is "11,12".
QString CurveLine::foreignInnerKeys() const {
    if (pointList_.size() < 3 || !points_)
        return QString();
    bool foreign = false;
    QStringList keys;
    for (std::size_t i = 1; i + 1 < pointList_.size(); ++i) {
        const Point* p = pointList_[i];
        if (!p)
            continue;
        foreign = foreign || !points_->contains(p);
        keys << QString::number(p->key());
    }
    return foreign ? keys.join(',') : QString();
}

CurveLine::CurveLine() : points_(new Container<Point>(this, QStringLiteral("points"))) {}

// Each non-null point goes into pointList_, but only a point without a parent, or already a child
// of this line, goes into points_. The contains test keeps a point passed twice from being added
// to the container twice.
CurveLine::CurveLine(Point* first, Point* second, Point* third) : CurveLine() {
    for (Point* p : {first, second, third})
        if (p) {
            pointList_.push_back(p);
            // A point another shape owns is written by that shape, not twice.
            if (!p->parent() || p->parent() == static_cast<Parent*>(this))
                if (!points_->contains(p))
                    points_->add(p);
        }
    addObserver();
}

// A prototype has no container: points_ keeps its null initial value. This is why other methods
// test points_ before using it.
CurveLine::CurveLine(int prototype) : Line(prototype) {}

CurveLine::~CurveLine() {
    // Observers are taken off first, while both collections still name the points to leave.
    eraseObserver();
    pointList_.clear();
    releaseContainer(points_);
    delete points_;
}

// Does nothing while the line is held or observed. Otherwise it leaves its parent, stops
// observing, and then offers its points for removal. The points are gathered before pointList_ is
// cleared, so the list holds no pointers to them while they are being removed. A point that is in
// both collections appears twice in the gathered list.
void CurveLine::remove() {
    if (holdCount() != 0 || isObserved())
        return;
    if (auto* owner = dynamic_cast<Object*>(parent()))
        owner->removeChild(this);
    eraseObserver();
    std::vector<kfx::Shape*> all(pointList_.begin(), pointList_.end());
    if (points_)
        for (Point* p : points_->elements())
            all.push_back(p);
    pointList_.clear();
    removeEach(all);
    Object::remove();
}

void CurveLine::removeChild(Object* child) {
    if (auto* p = dynamic_cast<Point*>(child))
        dropPoint(p, pointList_, points_);
    Line::removeChild(child);
}

// Drops every occurrence of the shape, since a point may stand in pointList_ more than once. The
// loop repeats until the container reports nothing left to remove.
void CurveLine::forgetShape(kfx::Shape* gone) {
    pointList_.erase(std::remove(pointList_.begin(), pointList_.end(), gone), pointList_.end());
    if (points_)
        if (auto* p = dynamic_cast<Point*>(gone))
            while (points_->remove(p)) {
            }
}

// Swaps every occurrence in the ordered list, then moves the observation from the old point to the
// new one. A null on either side leaves everything as it was.
void CurveLine::replacePoint(Point* old, Point* replacement) {
    if (!old || !replacement)
        return;
    std::replace(pointList_.begin(), pointList_.end(), old, replacement);
    old->observers()->remove(this);
    observe(replacement);
}

// Returns each point once, in order of first appearance: a list A, B, A gives A, B.
std::vector<Point*> CurveLine::definingPoints() const {
    std::vector<Point*> points;
    for (Point* p : pointList_)
        if (p && std::find(points.begin(), points.end(), p) == points.end())
            points.push_back(p);
    return points;
}

BoundingBox CurveLine::boundingBox() const {
    BoundingBox box;
    for (const Point* p : pointList_)
        if (p)
            box.addPoint(*p);
    return box;
}

Point* CurveLine::point(const int& index) const {
    // Must come before the range test: with no points, numPoints() - 1 is -1, which as unsigned is
    // the largest value and would let every index through.
    if (pointList_.empty())
        return nullptr;
    // The unsigned comparison also catches negative indexes. With three points, -1 becomes a huge
    // value above 2, so the first point is returned.
    if (static_cast<unsigned int>(index) > static_cast<unsigned int>(numPoints() - 1))
        return pointList_.front();
    return pointList_[static_cast<std::size_t>(index)];
}

// Inserts in front and does not replace: the former first point stays and moves to index 1. Called
// on a two-point chord, this gives a three-point arc.
void CurveLine::setFirstPoint(Point* point) {
    if (!point)
        return;
    pointList_.insert(pointList_.begin(), point);
    observe(point);
}

// Appends without replacing, so the former last point becomes an inner one.
void CurveLine::setLastPoint(Point* point) {
    if (!point)
        return;
    pointList_.push_back(point);
    observe(point);
}

Point* CurveLine::insertPoint(Point* point, unsigned int index) {
    if (!point)
        return nullptr;
    // Index 0 and indexes beyond the size fall back to 1, so a non-empty list keeps its first
    // point. With A, B, index 2 appends and index 0 gives A, X, B. The min on the next line covers
    // an empty list, where position 1 does not exist yet.
    const unsigned int at = index >= 1 && index <= pointList_.size() ? index : 1;
    pointList_.insert(pointList_.begin() + std::min<std::size_t>(at, pointList_.size()), point);
    observe(point);
    return point;
}

// Covers the ordered points as well as the children, because either collection may hold a point
// that the other lacks.
void CurveLine::addObserver() {
    for (Point* p : definingPoints())
        observe(p);
    if (points_)
        for (Point* p : points_->elements())
            observe(p);
}

void CurveLine::eraseObserver() { leavePoints(pointList_, points_); }

// ---- circle ----

double CurveLine::length() const {
    const Point* a = firstPoint();
    const Point* b = lastPoint();
    return a && b ? a->distance(*b) : 0.0;
}

// Solves two linear equations. The centre is equally far from first and last: 2·cx·(x2 - x1) +
// 2·cy·(y2 - y1) = K. It also lies on the normal to the tangent at the last point: cx + h·cy = l /
// 2. For first (3, 1), control (3, 3) and last (1, 3), h = 0, K = 0 and l = 2, which gives the
// centre (1, 1).
geometry::Point CurveLine::centre() const {
    if (numIntervals() != 2)
        return geometry::Point(undefined, undefined, undefined);
    const double x1 = firstX(), y1 = firstY(), x2 = lastX(), y2 = lastY();
    const geometry::Vector t = tangent(2);
    const double h = t.y() / t.x();
    const double K = (x2 * x2 - x1 * x1) + (y2 * y2 - y1 * y1);
    const double l = 2 * (x2 + h * y2);
    const double cx = (2 * h * K - 2 * (y2 - y1) * l) / (4 * h * (x2 - x1) - 4 * (y2 - y1));
    const double cy = (2 * K - 2 * (x2 - x1) * l) / (4 * (y2 - y1) - 4 * h * (x2 - x1));
    return geometry::Point(cx, cy, 0.0);
}

// Measured to the last point; the first is equally far by the way the centre is found. The example
// at centre() gives 2.
double CurveLine::radius() const {
    if (numIntervals() != 2)
        return undefined;
    return planar(centre(), *lastPoint());
}

// The angle comes from half the chord over the radius. As asin ends at π/2, the result does not
// exceed π. With a chord of 2.828 and a radius of 2 it is 1.571, and geometryLength then gives
// 3.142.
double CurveLine::theta() const {
    if (numIntervals() != 2)
        return undefined;
    return 2 * std::asin(length() / (2 * radius()));
}

double CurveLine::geometryLength() const { return numIntervals() == 2 ? theta() * radius() : undefined; }

// Falls back to the chord because geometryLength() answers 1e30 for a two-point line.
double CurveLine::lengthAlong() const { return numIntervals() == 2 ? geometryLength() : length(); }

// Both vectors run from the end point towards the control point. Valid ends are 0 and 2, the
// indexes in pointList_; centre() uses only end 2.
geometry::Vector CurveLine::tangent(const int& end) const {
    if (numIntervals() == 2 && end == 0)
        return *pointList_[1] - *pointList_[0];
    if (numIntervals() == 2 && end == 2)
        return *pointList_[1] - *pointList_[2];
    return geometry::Vector(undefined, undefined, undefined);
}

// Of the two circle points at this y, returns the one left of the centre.
double CurveLine::findX(const double& y) const {
    if (numIntervals() != 2)
        return undefined;
    const geometry::Point c = centre();
    const double r = radius();
    return c.x() - std::sqrt(r * r - (y - c.y()) * (y - c.y()));
}

// Returns the circle point above the centre. Without three points, centre and radius are all 1e30,
// the two squares cancel for ordinary x, and the result is again 1e30.
double CurveLine::findY(const double& x) const {
    const geometry::Point c = centre();
    const double r = radius();
    return c.y() + std::sqrt(r * r - (x - c.x()) * (x - c.x()));
}

// Compares angles seen from the centre: a point on the arc splits the arc's angle into two parts
// that add up to the whole. In a quarter arc the middle point gives π/4 + π/4 = π/2, so the answer
// is 2. If the sum differs the answer is 1, and 0 means there is no circle to test.
int CurveLine::classifyPoint(const double& x, const double& y, const double& z) {
    if (numIntervals() != 2)
        return 0;
    const geometry::Point q(x, y, z);
    const double c = length();
    const double a = firstPoint()->distance(q);
    const double b = lastPoint()->distance(q);
    const double R = radius();
    return equal(2 * std::asin(c / (2 * R)), 2 * std::asin(b / (2 * R)) + 2 * std::asin(a / (2 * R))) ? 2 : 1;
}

// Uses the law of cosines at the centre. Beta is the angle between P and the first point, alpha
// that between Q and the last point, and 2·gamma the angle of the arc. The answer is 32 when the
// angle between P and Q equals their sum, so P must belong to the first end and Q to the last. For
// the arc at centre(), P (5, 1) and Q (1, 5) give 0 + 0 + π/2 and match.
int CurveLine::classifySegment(const geometry::Point& P, const geometry::Point& Q) {
    if (numIntervals() != 2)
        return 0;
    const double R = radius();
    const geometry::Point C = centre();
    const double c = length();
    const double d = firstPoint()->distance(P);
    const double e = lastPoint()->distance(Q);
    const double f = P.distance(Q);
    const double tP = planar(P, C);
    const double tQ = planar(Q, C);
    const double alpha = std::acos((R * R + tQ * tQ - e * e) / (2 * tQ * R));
    const double beta = std::acos((tP * tP + R * R - d * d) / (2 * tP * R));
    const double gamma = std::asin(c / (2 * R));
    return equal(std::acos((tP * tP + tQ * tQ - f * f) / (2 * tP * tQ)), alpha + beta + 2 * gamma) ? 32 : 0;
}

// Compares whole circles, not the stretches covered: two separate arcs of one circle overlap here.
bool CurveLine::overlap(const Line* other) const {
    const auto* curve = dynamic_cast<const CurveLine*>(other);
    if (numIntervals() != 2 || !curve || curve->numIntervals() != 2)
        return false;
    return centre() == curve->centre() && equal(radius(), curve->radius());
}

bool CurveLine::sameCurve(const Line* other) const {
    const auto* curve = dynamic_cast<const CurveLine*>(other);
    if (!curve || curve->numPoints() != numPoints())
        return false;
    const std::size_t n = pointList_.size();
    // Points are compared by identity, not by coordinates. Each may match at its own index or at
    // the mirrored one, so A, B, C equals C, B, A.
    for (std::size_t i = 0; i < n; ++i)
        if (curve->pointList_[i] != pointList_[i] && curve->pointList_[n - 1 - i] != pointList_[i])
            return false;
    return true;
}

bool CurveLine::copyInto(Line* other, double offset) {
    auto* target = dynamic_cast<CurveLine*>(other);
    if (!target || target == this || numIntervals() != 2)
        return false;
    const geometry::Point C = centre();
    const double R = radius();
    // Scales the distance from the centre, so a positive offset moves outwards. With R = 2 and
    // offset 1, k is 1.5, and an end 2 away from the centre lands 3 away.
    const double k = 1 + offset / R;
    const Point& first = *firstPoint();
    const Point& last = *lastPoint();
    auto* F = new Point(C.x() + k * (first.x() - C.x()), C.y() + k * (first.y() - C.y()), 0.0);
    auto* L = new Point(C.x() + k * (last.x() - C.x()), C.y() + k * (last.y() - C.y()), 0.0);
    // The slope perpendicular to the radius at L, which is the tangent there. M is put on that
    // tangent, half a chord from L. Its distance does not affect the circle, because centre() uses
    // only the slope from the last point to the control point.
    const double a = std::atan(-(L->x() - C.x()) / (L->y() - C.y()));
    const double A = planar(*F, *L);
    auto* M = new Point(L->x() - (A / 2) * std::cos(a), L->y() - (A / 2) * std::sin(a), 0.0);
    // The copy's points are its children, so that they are saved with it.
    target->eraseObserver();
    target->pointList_.clear();
    target->releaseContainer(target->points_);
    // The order F, M, L matters: the circle functions take index 1 as the control point and index
    // 2 as the tangent end.
    for (Point* p : {F, M, L}) {
        target->pointList_.push_back(p);
        target->points_->add(p);
    }
    // Runs after the list is refilled, since it observes whatever the two collections hold at that
    // moment.
    target->addObserver();
    return true;
}

// ---- XML ----

QDomElement CurveLine::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    return nestedLevelElement(document, curveLineTag, curveLineClass, staticXmlAttributes(),
                              [&] { return Line::xmlElement(document, given, false); });
}

bool CurveLine::readXml(const QDomElement& given, bool reportUnknown) {
    return readNestedLevel(given, reportUnknown, curveLineTag, curveLineClass, staticXmlAttributes(),
                           curveLineValues_, QString(),
                           [&](const QDomElement& below) { return Line::readXml(below, reportUnknown); });
}

void CurveLine::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, curveLineClass, curveLineValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, curveLineClass);
    Line::enterTreePass(pass, read);
}

void CurveLine::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Line::forEachInTreePass(pass, visit);
    // The children are visited in these two passes only, after the line level has made its own
    // visits.
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
}

void CurveLine::leaveTreePass(TreePass pass, ReadContext& read) {
    Line::leaveTreePass(pass, read);
    if (pass != TreePass::Apply)
        return;
    // "fP" and "lP" gave the ends; the points read in between (the control point) go between.
    // Inner points that another shape holds are named by key.
    if (points_ && !pointList_.empty()) {
        Point* first = pointList_.front();
        Point* last = pointList_.back();
        std::vector<Point*> list{first};
        if (!foreignInnerKeys_.isEmpty()) {
            for (const QString& text : foreignInnerKeys_.split(',')) {
                bool ok = false;
                const int fileKey = text.trimmed().toInt(&ok);
                auto* p =
                    ok && fileKey > 0 ? dynamic_cast<Point*>(read.searchKey().object(fileKey)) : nullptr;
                // A key that is not a positive number, finds no point, or names one of the ends is
                // reported and skipped; the remaining keys are still used.
                if (p && p != first && p != last)
                    list.push_back(p);
                else
                    XmlAttrib::reportFailure(
                        QString("Attribute \"iP\" of kfx::CurveLine (key %1): key \"%2\" names no point")
                            .arg(key())
                            .arg(text),
                        this);
            }
        } else {
            for (Point* p : points_->elements())
                if (p && p != first && p != last)
                    list.push_back(p);
        }
        // The last point is added only if it differs from the first, so a single point read as
        // both ends is not doubled. Ends 10 and 13 with keys "11,12" give 10, 11, 12, 13.
        if (last != first)
            list.push_back(last);
        pointList_ = list;
    }
    // The text serves this one rebuild, and clearing it keeps a later Apply pass from using old
    // keys. Observing waits until here because the list has only now its final points.
    foreignInnerKeys_.clear();
    addObserver();
}

} // namespace kfx
