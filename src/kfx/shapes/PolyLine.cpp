/*
 * Keeps a chain of lines in two forms: plain lists that give the order of the chain, and
 * containers that own the members no other shape owns and carry them to and from the file.
 * Building calls fill both forms, while after a file is read the Update pass fills the lists from
 * the containers. The polyline registers as observer of its points and lines, and has to leave
 * them before it lets them go. Queries such as point() and geometryLength() are answered by
 * walking the lines in order.
 */
#include "kfx/shapes/PolyLine.h"

#include "kfx/object/List.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/CurveLine.h"

#include <QDomDocument>

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {
const QString polyClass = QStringLiteral("kfx::PolyLine");
const QString polyTag = QStringLiteral("kfx_PolyLine");

// Compares addresses, drops null and keeps the order of first appearance. Callers collecting
// points and lines together name the type, as in addOnce<kfx::Shape>, because T could not be
// deduced from a Shape list and a Point.
template <class T> void addOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}
} // namespace

KFX_DEFINE_OBJECT(PolyLine, Line)

void PolyLine::describeAttributes(AttributeSet&) {}

PolyLine::PolyLine()
    : points_(new Container<Point>(this, QStringLiteral("points"))),
      linesC_(new Container<Line>(this, QStringLiteral("lines"))) {}

// A prototype gets no containers: points_ and linesC_ stay null, which is why keepPoint(),
// keepLine() and the tree passes test them.
PolyLine::PolyLine(int prototype) : Line(prototype) {}

PolyLine::~PolyLine() {
    // The observers are left while the lists still name the members; after the two clears nothing
    // reached during the release finds an old entry.
    eraseObserver();
    pointList_.clear();
    lines_.clear();
    // Lines first: a line going releases the points it used.
    releaseContainer(linesC_);
    releaseContainer(points_);
    delete linesC_;
    delete points_;
}

void PolyLine::keepPoint(Point* point) {
    if (!point || !points_ || points_->contains(point))
        return;
    if (point->parent() && point->parent() != static_cast<Parent*>(this))
        return; // owned and written by another shape
    points_->add(point);
}

void PolyLine::keepLine(Line* line) {
    if (!line || !linesC_ || linesC_->contains(line))
        return;
    if (line->parent() && line->parent() != static_cast<Parent*>(this))
        return;
    linesC_->add(line);
}

// Adds the end point of the line but not its start, which is expected to be in the chain already.
// Appending P0-P1 and then P1-P2 to an empty polyline lists P1 and P2. Whether the line really
// joins the previous one is not checked.
Line* PolyLine::appendLine(Line* line) {
    if (!line)
        return nullptr;
    lines_.push_back(line);
    Point* last = line->lastPoint();
    if (last)
        pointList_.push_back(last);
    observe(line);
    observe(last);
    keepLine(line);
    keepPoint(last);
    return line;
}

// The mirror of appendLine(): the start point of the line goes to the front of the point list, and
// its end point is not added.
Line* PolyLine::prependLine(Line* line) {
    if (!line)
        return nullptr;
    lines_.insert(lines_.begin(), line);
    Point* first = line->firstPoint();
    if (first)
        pointList_.insert(pointList_.begin(), first);
    observe(line);
    observe(first);
    keepLine(line);
    keepPoint(first);
    return line;
}

// The middle point is set back from end by half the chord length along the given slope. With start
// (0, 0), end (4, 0) and slope 1, L is 4 and the middle is about (2.59, -1.41). An infinite slope
// is accepted: atan gives a right angle. pointList_ is not extended here.
CurveLine* PolyLine::appendCurveLine(Point* start, Point* end, double slope) {
    const double L = std::hypot(end->x() - start->x(), end->y() - start->y());
    const double theta = std::atan(slope);
    auto* middle = new Point(end->x() - (L / 2) * std::cos(theta), end->y() - (L / 2) * std::sin(theta), 0.0);
    auto* curve = new CurveLine(start, middle, end);
    lines_.push_back(curve);
    keepLine(curve);
    return curve;
}

Line* PolyLine::line(unsigned int index) const {
    if (index == 0 || index > lines_.size())
        return nullptr;
    return lines_[index - 1];
}

Point* PolyLine::firstPoint() const { return lines_.empty() ? nullptr : lines_.front()->firstPoint(); }
Point* PolyLine::lastPoint() const { return lines_.empty() ? nullptr : lines_.back()->lastPoint(); }

// A joint shared by two lines counts once for each of them: two lines of 3 points give 5. An empty
// chain gives -1.
int PolyLine::numIntervals() const {
    int n = 0;
    for (const Line* l : lines_)
        n += l->numPoints();
    return n - 1;
}

// With two lines of 3 points, index 2 is the end of the first line, 3 the start of the second and
// 4 its middle point. An index outside the range falls back to the first point of the first line;
// an empty chain answers null.
Point* PolyLine::point(const int& index) const {
    if (lines_.empty())
        return nullptr;
    int count = 0;
    for (const Line* l : lines_) {
        const int n = l->numPoints();
        if (index >= count && index < count + n)
            return l->point(index - count);
        count += n;
    }
    return lines_.front()->point(0);
}

double PolyLine::geometryLength() const {
    double total = 0.0;
    for (const Line* l : lines_)
        total += l->geometryLength();
    return total;
}

std::vector<Point*> PolyLine::definingPoints() const {
    std::vector<Point*> points;
    for (const Line* l : lines_)
        for (Point* p : l->definingPoints())
            addOnce(points, p);
    return points;
}

// Exchanges the entry in the point list and moves the observation over; the lines themselves are
// not touched here.
void PolyLine::replacePoint(Point* old, Point* replacement) {
    if (!old || !replacement)
        return;
    std::replace(pointList_.begin(), pointList_.end(), old, replacement);
    old->observers()->remove(this);
    observe(replacement);
}

void PolyLine::forgetShape(kfx::Shape* gone) {
    pointList_.erase(std::remove(pointList_.begin(), pointList_.end(), gone), pointList_.end());
    lines_.erase(std::remove(lines_.begin(), lines_.end(), gone), lines_.end());
    if (auto* p = dynamic_cast<Point*>(gone); p && points_)
        points_->remove(p);
    if (auto* l = dynamic_cast<Line*>(gone); l && linesC_)
        linesC_->remove(l);
}

void PolyLine::addObserver() {
    std::vector<kfx::Shape*> watched;
    for (Point* p : pointList_)
        addOnce<kfx::Shape>(watched, p);
    if (points_)
        for (Point* p : points_->elements())
            addOnce<kfx::Shape>(watched, p);
    for (Line* l : lines_)
        addOnce<kfx::Shape>(watched, l);
    if (linesC_)
        for (Line* l : linesC_->elements())
            addOnce<kfx::Shape>(watched, l);
    // Gathering first means that a member named by both a list and a container is observed through
    // a single call.
    for (kfx::Shape* s : watched)
        observe(s);
}

void PolyLine::eraseObserver() {
    leavePoints(pointList_, points_);
    for (Line* l : lines_)
        if (l)
            l->observers()->remove(this);
    if (linesC_)
        for (Line* l : linesC_->elements())
            if (l)
                l->observers()->remove(this);
}

bool PolyLine::copyInto(Line* other, double offset) {
    auto* target = dynamic_cast<PolyLine*>(other);
    // A copy onto itself is refused because the loop appends to the target's list while it
    // iterates over this one. A curve whose offset copy fails is skipped, and the answer is still
    // true.
    if (!target || target == this)
        return false;
    for (Line* l : lines_) {
        auto* curve = dynamic_cast<CurveLine*>(l);
        if (!curve)
            continue;
        auto* copy = new CurveLine();
        if (!curve->copyInto(copy, offset)) {
            delete copy;
            continue;
        }
        target->lines_.push_back(copy);
        target->linesC_->add(copy);
        if (!copy->observers()->contains(target))
            copy->observers()->add(target);
    }
    return true;
}

// The a values come from this polyline, with n passed as the z coordinate; the b values come from
// the other shape, with z = 1. The three tested combinations exclude one another, so their order
// does not matter. A null other leaves both b values 0 and therefore always ends in 64.
int PolyLine::segmentRelation(kfx::Shape* other, double x1, double y1, int n, double x2, double y2) {
    const double z = n;
    const int a1 = classifyPoint(x1, y1, z), a2 = classifyPoint(x2, y2, z);
    const int b1 = other ? other->classifyPoint(x1, y1, 1.0) : 0;
    const int b2 = other ? other->classifyPoint(x2, y2, 1.0) : 0;
    if ((a1 == 2 || a1 == 4) && (b2 == 1 || b2 == 4))
        return 8;
    if (a1 == 1 && a2 == 2 && b2 == 1)
        return 16;
    if (a1 == 2 && b1 == 1 && b2 == 2)
        return 32;
    return 64;
}

int PolyLine::crossesPolyLine(const PolyLine* other) const {
    if (!other)
        return 4;
    for (const Line* mine : lines_)
        for (const Line* theirs : other->lines_)
            if (mine->overlap(theirs))
                return 1;
    return 4;
}

bool PolyLine::extractBetween(PolyLine* target, Point* a, Point* b) {
    if (!target || !a || !b)
        return false;
    // Copied because target may be this polyline, whose list would then grow during the loop.
    const std::vector<Line*> lines = lines_;
    for (Line* l : lines) {
        const geometry::Point C = l->centre();
        Point* P = l->firstPoint();
        Point* Q = l->lastPoint();
        const bool onA = (l->classifyPoint(*a) & 2) != 0;
        const bool onB = (l->classifyPoint(*b) & 2) != 0;
        // The tangent of a circle about C is perpendicular to the radius: for C = (0, 0) and an
        // end at (3, 4) the slope is -3/4. An end level with C divides by zero and gives an
        // infinite slope, which appendCurveLine() takes as vertical.
        const auto slope = [&C](const geometry::Point& end) {
            return -(end.x() - C.x()) / (end.y() - C.y());
        };
        // Four cases by which cut points the line carries: from a to b, from a to its end, from
        // its start to b, or the whole line when it lies in the stretch. The cut ends become new
        // points at z = 0, while the line's own ends are shared with the target. Pieces of no
        // length are left out.
        if (onA && onB) {
            if (*a != *b)
                target->appendCurveLine(new Point(a->x(), a->y(), 0), new Point(b->x(), b->y(), 0),
                                        slope(*b));
        } else if (onA) {
            if (*a != *Q)
                target->appendCurveLine(new Point(a->x(), a->y(), 0), Q, slope(*Q));
        } else if (onB) {
            if (*P != *b)
                target->appendCurveLine(P, new Point(b->x(), b->y(), 0), slope(*b));
        } else if ((l->classifySegment(*a, *b) & 32) != 0) {
            if (*P != *Q)
                target->appendCurveLine(P, Q, slope(*Q));
        }
    }
    return true;
}

bool PolyLine::gatherChildren() {
    for (Point* p : pointList_)
        keepPoint(p);
    for (Line* l : lines_)
        keepLine(l);
    return true;
}

void PolyLine::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, polyClass, polyValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, polyClass);
    Line::enterTreePass(pass, read);
    if (pass != TreePass::Update)
        return;
    if (points_)
        for (Point* p : points_->elements())
            addOnce(pointList_, p);
    if (linesC_)
        for (Line* l : linesC_->elements())
            addOnce(lines_, l);
    // Adds end points that another shape owns and that are therefore missing from the container.
    // The observers follow last, when both lists are complete.
    for (Line* l : lines_)
        addOnce(pointList_, l->lastPoint());
    addObserver();
}

void PolyLine::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Line::forEachInTreePass(pass, visit);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
    // The lines of the chain are updated once it is complete.
    if (pass == TreePass::Update)
        for (std::size_t i = 0; i < lines_.size(); ++i)
            visit(*lines_[i]);
}

void PolyLine::leaveTreePass(TreePass pass, ReadContext& read) {
    Line::leaveTreePass(pass, read);
    if (pass == TreePass::Apply)
        addObserver();
}

void PolyLine::remove() {
    // Refuses while something holds or observes the polyline. Otherwise it tells the owner, stops
    // observing, and gathers the members before the lists are cleared. Leaving the observers has
    // to come before removeEach(): a member that tests isObserved(), as this method does, would
    // otherwise still see the polyline. Object::remove() is called directly, passing over the one
    // in Line.
    if (holdCount() != 0 || isObserved())
        return;
    if (auto* owner = dynamic_cast<Object*>(parent()))
        owner->removeChild(this);
    eraseObserver();
    std::vector<kfx::Shape*> all;
    for (Point* p : pointList_)
        addOnce<kfx::Shape>(all, p);
    for (Line* l : lines_)
        addOnce<kfx::Shape>(all, l);
    for (Point* p : points_->elements())
        addOnce<kfx::Shape>(all, p);
    for (Line* l : linesC_->elements())
        addOnce<kfx::Shape>(all, l);
    pointList_.clear();
    lines_.clear();
    removeEach(all);
    Object::remove();
}

void PolyLine::removeChild(Object* child) {
    if (auto* p = dynamic_cast<Point*>(child))
        dropPoint(p, pointList_, points_);
    if (auto* l = dynamic_cast<Line*>(child)) {
        if (linesC_)
            linesC_->remove(l);
        lines_.erase(std::remove(lines_.begin(), lines_.end(), l), lines_.end());
    }
    Line::removeChild(child);
}

QDomElement PolyLine::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    return nestedLevelElement(document, polyTag, polyClass, staticXmlAttributes(), [&] {
        // Gathered just before the base class writes, so that members without an owner are in the
        // containers by then.
        gatherChildren();
        return Line::xmlElement(document, given, false);
    });
}

bool PolyLine::readXml(const QDomElement& given, bool reportUnknown) {
    return readNestedLevel(given, reportUnknown, polyTag, polyClass, staticXmlAttributes(), polyValues_,
                           QString(),
                           [&](const QDomElement& below) { return Line::readXml(below, reportUnknown); });
}

} // namespace kfx
