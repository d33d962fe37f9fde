/*
 * Keeps a region's flagged shapes, its nodal resolution and its filled flag, and answers point
 * queries by combining what the listed shapes report. Shapes are held by plain pointer and an
 * entry may hold null, so the loops that call into shapes test the pointer first. Both the pe and
 * the XML attributes change the resolution through the same setters, so one rule guards both
 * routes. Deriving classes supply the points and can take the effective node distance from
 * spacing().
 */
#include "kfx/model/BaseRegion.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace kfx {

namespace {
const QString baseTag = QStringLiteral("kfx_BaseRegion");
const QString baseClass = QStringLiteral("kfx::BaseRegion");
} // namespace

KFX_DEFINE_OBJECT(BaseRegion, Object)
KFX_DEFINE_LEVEL_XML(BaseRegion, baseTag, baseClass)

void BaseRegion::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(new PEAttributeReadOnly<BaseRegion, bool>(&BaseRegion::isFilled, "Filled"));
    lists.pe.push_back(new PEAttribute<BaseRegion, double>(&BaseRegion::resX, &BaseRegion::setResX,
                                                           "Resolution: x", String(),
                                                           "Nodal resolution in the x-direction"));
    lists.pe.push_back(new PEAttribute<BaseRegion, double>(&BaseRegion::resY, &BaseRegion::setResY,
                                                           "Resolution: y", String(),
                                                           "Nodal resolution in the y-direction"));
    lists.pe.push_back(new PEAttribute<BaseRegion, double>(&BaseRegion::resZ, &BaseRegion::setResZ,
                                                           "Resolution: z", String(),
                                                           "Nodal resolution in the z-direction"));

    using X = XmlAttribute<BaseRegion, double>;
    lists.xml.push_back(
        X::make(&BaseRegion::resX, &BaseRegion::setResX, "ResX", baseTag)->ranged(ranges::length()));
    lists.xml.push_back(
        X::make(&BaseRegion::resY, &BaseRegion::setResY, "ResY", baseTag)->ranged(ranges::length()));
    lists.xml.push_back(
        X::make(&BaseRegion::resZ, &BaseRegion::setResZ, "ResZ", baseTag)->ranged(ranges::length()));
    // Bound to the member itself, so reading XML can set the flag although the pe entry above is
    // read-only.
    lists.xml.push_back(new XmlAttributeDirect<BaseRegion, bool>(&BaseRegion::filled_, "isFilled", baseTag));
}

BaseRegion::BaseRegion(Part* owner) : owner_(owner) {}

// The object's own project wins over the owner's. A prototype has no owner_, so for it only the
// first lookup can give a project.
ProjectContext* BaseRegion::owningProject() const {
    if (ProjectContext* own = Object::owningProject())
        return own;
    return owner_ ? owner_->owningProject() : nullptr;
}

BaseRegion::BaseRegion(int prototype) : Object(prototype), resolution_(0.0, 0.0, 0.0) {}

BaseRegion::~BaseRegion() {
    // The list is copied and emptied before any shape is asked to go, so a removeShape() call
    // arriving meanwhile finds nothing to erase and cannot invalidate this loop.
    const std::vector<ShapeEntry> entries = shapes_;
    shapes_.clear();
    for (const ShapeEntry& e : entries)
        if (e.shape)
            e.shape->remove();
    levelContainers_.clear();
}

// Each call, not each object, takes the next number, starting at 1. The counter is shared by all
// regions and atomic, so calls from several threads get different numbers.
int BaseRegion::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void BaseRegion::addShape(Shape* shape, bool included) { shapes_.push_back(ShapeEntry{shape, included}); }

// Later entries move down, so an index kept for shape(index) may name another shape afterwards.
void BaseRegion::removeShape(const Shape* shape) {
    std::erase_if(shapes_, [shape](const ShapeEntry& e) { return e.shape == shape; });
}

std::vector<Shape*> BaseRegion::shapes() const {
    std::vector<Shape*> list;
    for (const ShapeEntry& e : shapes_)
        list.push_back(e.shape);
    return list;
}

Shape* BaseRegion::shape(unsigned int index) const {
    // The vector's own operator[] does not check its index. With an empty list, even index 0
    // throws.
    if (index >= shapes_.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return shapes_[index].shape;
}

// The shapes and the multiplier survive: with a multiplier of 2, spacing() gives (0.5, 0.5, 0.5)
// after a reset.
void BaseRegion::reset() {
    filled_ = false;
    resolution_ = geometry::Vector(1.0, 1.0, 1.0);
}

void BaseRegion::setResX(const double& v) {
    // NaN fails this comparison and is dropped; an early return on v < 0.0 would let it through.
    // Zero is stored.
    if (v >= 0.0)
        resolution_.setX(v);
}

void BaseRegion::setResY(const double& v) {
    if (v >= 0.0)
        resolution_.setY(v);
}

void BaseRegion::setResZ(const double& v) {
    if (v >= 0.0)
        resolution_.setZ(v);
}

geometry::Vector BaseRegion::spacing() const { return resolution_ / multiplier_; }

// Looks at the shape alone: the included flag plays no part, so callers that care must test it
// themselves.
bool BaseRegion::isUsable(const ShapeEntry& entry) {
    return entry.shape && entry.shape->boundingBox().isValid();
}

bool BaseRegion::check(const Line& line, Shape* shape) {
    const Point* start = line.firstPoint();
    const Point* end = line.lastPoint();
    if (!start || !end)
        return check(geometry::Point(), geometry::Point(), shape);
    return check(geometry::Point(start->x(), start->y(), start->z()),
                 geometry::Point(end->x(), end->y(), end->z()), shape);
}

bool BaseRegion::check(const geometry::Point& start, const geometry::Point& end, Shape* shape) {
    diagnostic("This function does not work yet!!", "kfx::BaseRegion::check", __LINE__, __FILE__);
    if (shape)
        return true;
    int acc = 0;
    for (const ShapeEntry& e : shapes_)
        if (!e.included && e.shape)
            acc |= e.shape->classifySegment(start, end);
    return (acc & 2) == 0 && (acc & 4) == 0;
}

// The included shapes intersect rather than add up: if one reports 1 and another 4, acc is 5 and
// the point is refused. With no included shape acc stays 0, which is refused too.
bool BaseRegion::contains(double x, double y, double z, Shape* shape) {
    if (shape)
        return shape->isInternal(geometry::Point(x, y, z));
    int acc = 0;
    for (const ShapeEntry& e : shapes_) {
        if (!e.shape)
            continue;
        const int c = e.shape->classifyPoint(x, y, z);
        // An excluded shape decides at once, wherever it stands in the list; its other bits are
        // never merged into acc.
        if (!e.included && (c & 1))
            return false;
        if (e.included)
            acc |= c;
    }
    return (acc & 1) != 0 && (acc & 4) == 0;
}

void BaseRegion::showView() {
    for (const ShapeEntry& e : shapes_)
        if (e.shape)
            e.shape->showView();
}

void BaseRegion::hideView() {
    for (const ShapeEntry& e : shapes_)
        if (e.shape)
            e.shape->hideView();
}

} // namespace kfx
