/*
 * Holds a line's two end points, each either owned or merely referred to, and builds moves,
 * divisions and plain default geometry on them. The pointer setters refer to the caller's point,
 * while the reference setters write into the present point or adopt a new copy. An owned end that
 * is replaced is set aside instead of being deleted at once. Both ends may be the same point,
 * which the deleting and moving code has to allow for.
 */
#include "geometry/Line.h"

#include "geometry/Matrix.h"
#include "kfxcore/Exception.h"

namespace geometry {

namespace {
const char* const invalidLine = "The Line is invalid";
const char* const nullPoint = " NULL Input Point";
const char* const nullInputs = "Null inputs";
} // namespace

Line::~Line() { clearEnds(); }

void Line::clearEnds() {
    if (ownsFirst_)
        delete first_;
    // When both ends are one point and both flags are set, the first delete has already freed it;
    // without this test it would be deleted twice.
    if (ownsSecond_ && !(ownsFirst_ && second_ == first_))
        delete second_;
    first_ = second_ = nullptr;
    ownsFirst_ = ownsSecond_ = false;
}

// The pointers stay usable; only the duty to delete them is dropped, so a later clearEnds() frees
// neither point.
void Line::releaseEnds() { ownsFirst_ = ownsSecond_ = false; }

void Line::retire(Point* p) {
    if (p)
        retired_.emplace_back(p);
}

void Line::referFirst(Point* p) {
    // Setting the same pointer again must leave ownership as it is; going on would retire a point
    // that is still an end of this line.
    if (p == first_)
        return;
    if (ownsFirst_) {
        if (first_ == second_)
            ownsSecond_ = true; // the shared point stays owned through the second end
        else
            retired_.emplace_back(first_);
    }
    first_ = p;
    ownsFirst_ = false;
}

void Line::referSecond(Point* p) {
    if (p == second_)
        return;
    if (ownsSecond_) {
        if (second_ == first_)
            ownsFirst_ = true;
        else
            retired_.emplace_back(second_);
    }
    second_ = p;
    ownsSecond_ = false;
}

void Line::adoptFirst(Point* p) {
    referFirst(p);
    // Set after referFirst(), which clears the flag when the pointer changes. If p was already the
    // first end, this just turns a reference into ownership.
    ownsFirst_ = true;
}

void Line::adoptSecond(Point* p) {
    referSecond(p);
    ownsSecond_ = true;
}

void Line::requireDefined(const char* message) const {
    // While a file is read a line may count as defined without its end points; an operation
    // that needs them must still refuse.
    if (!isDefined() || !first_ || !second_)
        throw kfx::Exception(message);
}

void Line::assign(const Line& other) {
    if (!other.first_ || !other.second_)
        throw kfx::Exception(nullPoint);
    // Copies coordinates, not pointers: an end that already exists is overwritten in place, so a
    // point shared with other lines moves for them too.
    Line::setFirstPoint(*other.first_);
    Line::setSecondPoint(*other.second_);
    definedCache_ = other.definedCache_;
}

namespace {
// The pauses open on this thread.
thread_local int validationPauses = 0;
} // namespace

bool validationEnabled() { return validationPauses == 0; }

// Pauses nest by counting: with two open, closing the inner one leaves 1 and validation stays off
// until the outer one ends. The count is per thread, so other threads keep validating.
ValidationPause::ValidationPause() { ++validationPauses; }

ValidationPause::~ValidationPause() { --validationPauses; }

bool Line::isDefined() const {
    if (!validationEnabled())
        return true;
    if (definedCache_)
        return true;
    // Only a true result sticks; false is worked out again on the next call, so a line becomes
    // defined once both ends are set. While validation is paused the cache is not touched.
    definedCache_ = first_ && second_;
    return definedCache_;
}

void Line::setFirstPoint(Point* p) {
    if (!p)
        throw kfx::Exception(nullPoint);
    referFirst(p);
    refersToPoints_ = true;
}

void Line::setFirstPoint(const Point& p) {
    if (first_)
        *first_ = p;
    else
        adoptFirst(new Point(p));
}

void Line::setSecondPoint(Point* p) {
    if (!p)
        throw kfx::Exception(nullPoint);
    referSecond(p);
    refersToPoints_ = true;
}

void Line::setSecondPoint(const Point& p) {
    if (second_)
        *second_ = p;
    else
        adoptSecond(new Point(p));
}

Vector Line::direction(const double&) const { return zAxis; }

// Knows the ends only: t at or below 0 gives the first point, t at or above 1 the second, and
// anything strictly between gives the origin.
Point Line::pointAt(const double& t) const {
    requireDefined(invalidLine);
    if (t <= 0.0)
        return *first_;
    if (t >= 1.0)
        return *second_;
    return origin;
}

std::vector<Point> Line::vertices() const { return {}; }

double Line::isAbove(const Point&, bool& covered, bool& atEnd) const {
    covered = atEnd = false;
    return 0.0;
}

void Line::setStartDirection(const Vector* v) {
    if (!v)
        throw kfx::Exception("Null input Vector");
    setStartDirection(*v);
}

void Line::setStartDirection(const Vector&) {}

Vector Line::startDirection() const { return direction(0.0); }

void Line::setEndDirection(const Vector* v) {
    if (!v)
        throw kfx::Exception("Null input Vector");
    setEndDirection(*v);
}

void Line::setEndDirection(const Vector&) {}

Vector Line::endDirection() const { return direction(1.0); }

Line* Line::subLine(const double&, const double&) const { return nullptr; }

void Line::divideIntoPoints(const unsigned& n, std::vector<Point>& list) const {
    requireDefined(invalidLine);
    if (n < 2)
        throw kfx::Exception("number of Points division less than 2");
    // n points enclose n - 1 gaps: n = 5 gives a step of 0.25 and parameters 0, 0.25, 0.5, 0.75
    // and 1. With n = 1 this would divide by zero, hence the check above.
    const double step = 1.0 / (n - 1);
    for (unsigned i = 0; i < n; ++i)
        list.push_back(pointAt(i * step));
}

void Line::divideIntoPoints(const unsigned& n, std::vector<Point*>& list) const {
    requireDefined(invalidLine);
    if (n < 2)
        throw kfx::Exception("number of Points division less than 2");
    const double step = 1.0 / (n - 1);
    // The line keeps no hold on these points; whoever receives the list has to delete them.
    for (unsigned i = 0; i < n; ++i)
        list.push_back(new Point(pointAt(i * step)));
}

void Line::divideIntoLines(const unsigned& n, std::vector<Line*>& list) const {
    requireDefined(invalidLine);
    if (n < 1)
        throw kfx::Exception("number of Lines division less than 1");
    // Here n counts pieces, not points: n = 4 gives the ranges 0 to 0.25, 0.25 to 0.5 and so on up
    // to 1.
    const double step = 1.0 / n;
    for (unsigned c = 0; c < n; ++c)
        list.push_back(subLine(c * step, (c + 1) * step));
}

void Line::scale(const Point* centre, const double* factor) {
    if (!centre || !factor)
        throw kfx::Exception(nullInputs);
    scale(*centre, *factor);
}

void Line::scale(const Point& centre, const double& factor) {
    requireDefined(invalidLine);
    if (factor == 0.0)
        throw kfx::Exception("factor is Zero");
    // centre may be one of this line's own ends, so a copy keeps it fixed while they are written.
    const Point c = centre;
    *first_ = c + (*first_ - c) * factor;
    // A shared point must be scaled once only; with factor 2 a second pass would make it 4.
    if (second_ != first_)
        *second_ = c + (*second_ - c) * factor;
}

void Line::rotate(const Line* axis, const double* angle) {
    if (!axis || !angle)
        throw kfx::Exception(nullInputs);
    rotate(*axis, *angle);
}

void Line::rotate(const Line& axis, const double& angle) {
    if (!axis.first_ || !axis.second_)
        throw kfx::Exception(nullPoint);
    // axis may be this very line, so its centre and direction are taken by value before any end
    // moves.
    const Point centre = *axis.first_;
    const Vector v = *axis.second_ - *axis.first_;
    rotate(centre, v, angle);
}

void Line::rotate(const Point* centre, const Vector* axis, const double* angle) {
    if (!centre || !axis || !angle)
        throw kfx::Exception(nullInputs);
    rotate(*centre, *axis, *angle);
}

void Line::rotate(const Point& centre, const Vector& axis, const double& angle) {
    requireDefined(invalidLine);
    const Matrix m = axis.rotationMatrix(angle);
    const Point c = centre;
    *first_ = c + m * (*first_ - c);
    if (second_ != first_)
        *second_ = c + m * (*second_ - c);
}

void Line::translate(const Vector* v) {
    if (!v)
        throw kfx::Exception(nullInputs);
    translate(*v);
}

void Line::translate(const Vector& v) {
    requireDefined(invalidLine);
    *first_ += v;
    if (second_ != first_)
        *second_ += v;
}

double Line::closestPoint(const Point&, Point&) const { return 0.0; }

bool Line::parameterOf(const Point&, double&) const { return false; }

Point* Line::reverse() {
    std::swap(first_, second_);
    // The flags travel with their pointers, so an owned point is still freed and a referred one
    // still left alone after the swap.
    std::swap(ownsFirst_, ownsSecond_);
    return first_;
}

} // namespace geometry
