#include "geometry/Curve.h"

namespace geometry {

Curve::Curve() : midPoint_(new Point(origin)), ownsMidPoint_(true) {}

Curve::~Curve() {
    if (ownsMidPoint_)
        delete midPoint_;
    midPoint_ = nullptr;
}

void Curve::setMidPoint(Point* p) {
    if (p == midPoint_)
        return;
    if (ownsMidPoint_)
        retired_.emplace_back(midPoint_);
    midPoint_ = p;
    ownsMidPoint_ = false;
}

void Curve::adoptMidPoint(Point* p) {
    setMidPoint(p);
    ownsMidPoint_ = p != nullptr;
}

Point& Curve::ensureMidPoint() {
    if (!midPoint_)
        adoptMidPoint(new Point(origin));
    return *midPoint_;
}

} // namespace geometry
