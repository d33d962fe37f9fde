/*
 * Ties a geometric line to two model points that it does not own but observes. The ends are set
 * through the two checked setters, and addObserver and eraseObserver enter and leave the observer
 * lists of whatever ends the line has at that moment. When a point goes away, forgetShape clears
 * the ends that refer to it. The helpers at the end do the same kind of housekeeping for lists of
 * points and shapes.
 */
#include "kfx/shapes/Line.h"

#include "kfx/object/List.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Exception.h"

#include <QDomDocument>

namespace kfx {

namespace {
const QString lineClass = QStringLiteral("kfx::Line");
const QString lineTag = QStringLiteral("kfx_Line");
} // namespace

KFX_DEFINE_OBJECT(Line, kfx::Shape)

void Line::describeAttributes(AttributeSet& lists) {
    // The cast picks the overload that takes a model point.
    lists.xml.push_back(XmlAttributePointer<Line, Point>::make(
        &Line::firstPoint, static_cast<void (Line::*)(Point*)>(&Line::setFirstPoint), "fP", lineTag));
    lists.xml.push_back(
        XmlAttributePointer<Line, Point>::make(&Line::lastPoint, &Line::setLastPoint, "lP", lineTag));
}

Line::Line() = default;
Line::Line(int prototype) : kfx::Shape(prototype) {}

// Leaves the points' observer lists, so that no end keeps a pointer to a deleted line.
Line::~Line() { eraseObserver(); }

QDomElement Line::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    return sharedLevelElement(document, given, useGiven, lineTag, lineClass, staticXmlAttributes());
}

bool Line::readXml(const QDomElement& element, bool reportUnknown) {
    return readSharedLevel(element, reportUnknown, lineClass, staticXmlAttributes(), lineValues_);
}

// Apply works on the values kept in lineValues_, Override does without them. The line's own level
// is handled before the base class's.
void Line::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, lineClass, lineValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, lineClass);
    kfx::Shape::enterTreePass(pass, read);
}

std::vector<Point*> Line::definingPoints() const {
    std::vector<Point*> points;
    // A line whose two ends are the same point lists it once.
    for (Point* p : {firstPoint(), lastPoint()})
        if (p && std::find(points.begin(), points.end(), p) == points.end())
            points.push_back(p);
    return points;
}

void Line::forgetShape(kfx::Shape* gone) {
    if (!gone)
        return;
    // The ends are stored as geometry points, so each is cast to a model point before the
    // addresses are compared. The cast inspects the end itself, which must therefore still exist
    // at this call. Both ends are tested because one point may serve as both.
    if (first_ && dynamic_cast<Point*>(first_) == gone)
        first_ = nullptr;
    if (second_ && dynamic_cast<Point*>(second_) == gone)
        second_ = nullptr;
    definedCache_ = false;
}

void Line::setFirstPoint(Point* point) {
    if (!point && ReadingState::isReading())
        return; // a file without this end: nothing to set
    if (!point)
        throw Exception(" NULL Input Point");
    geometry::Line::setFirstPoint(static_cast<geometry::Point*>(point));
}

void Line::setLastPoint(Point* point) {
    if (!point && ReadingState::isReading())
        return;
    if (!point)
        throw Exception(" NULL Input Point");
    geometry::Line::setSecondPoint(static_cast<geometry::Point*>(point));
}

// Without another line, or with one of its ends missing, the answer is 0.0, which a caller cannot
// tell from lines that meet.
double Line::distance(const Line* other) const {
    const Point* a = other ? other->firstPoint() : nullptr;
    const Point* b = other ? other->lastPoint() : nullptr;
    if (!a || !b)
        return 0.0;
    return distance(a->x(), a->y(), a->z(), b->x(), b->y(), b->z());
}

bool Line::parallel(const Line* other) const {
    const Point* a = other ? other->firstPoint() : nullptr;
    const Point* b = other ? other->lastPoint() : nullptr;
    if (!a || !b)
        return false;
    return parallel(a->x(), a->y(), a->z(), b->x(), b->y(), b->z());
}

void Line::addObserver() {
    for (Point* p : {firstPoint(), lastPoint()})
        observe(p);
}

// Only the present ends are reached: an end replaced before this call is not left here.
void Line::eraseObserver() {
    for (Point* p : {firstPoint(), lastPoint()})
        if (p)
            p->observers()->remove(this);
}

void Line::dropPoint(Point* point, std::vector<Point*>& list, Container<Point>* owned) {
    if (owned)
        owned->remove(point);
    // Takes out every occurrence of the point. Only addresses are compared, so the point is not
    // touched again after the container has let go of it.
    list.erase(std::remove(list.begin(), list.end(), point), list.end());
}

// Only the observer links are cut; the list and the container keep their points.
void Line::leavePoints(const std::vector<Point*>& list, Container<Point>* owned) {
    for (Point* p : list)
        if (p)
            p->observers()->remove(this);
    if (owned)
        for (Point* p : owned->elements())
            if (p)
                p->observers()->remove(this);
}

void Line::removeEach(const std::vector<kfx::Shape*>& shapes) {
    std::vector<kfx::Shape*> distinct;
    for (kfx::Shape* s : shapes)
        if (s && std::find(distinct.begin(), distinct.end(), s) == distinct.end())
            distinct.push_back(s);
    // The references are taken before the first removal, because removing one shape may delete
    // another in the list. With a, b, a and null given, the distinct shapes are a and b; if
    // removing a also deletes b, the check against its reference skips b instead of calling a
    // dangling pointer.
    std::vector<ObjectRef> named;
    for (kfx::Shape* s : distinct)
        named.emplace_back(s);
    for (std::size_t i = 0; i < distinct.size(); ++i)
        if (named[i].key() > 0 && named[i].get() == distinct[i])
            distinct[i]->remove(); // stays while another shape uses it
}

} // namespace kfx
