/*
 * Lets a curve hold a mid point that is either its own or borrowed, and merges the parameter lists
 * of two divisions.
 */
#include "geometry/Curve.h"

#include "kfxcore/Compare.h"

#include <algorithm>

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
    // Set after setMidPoint, which clears the flag for a new pointer; null leaves nothing to own.
    ownsMidPoint_ = p != nullptr;
}

Point& Curve::ensureMidPoint() {
    if (!midPoint_)
        adoptMidPoint(new Point(origin));
    return *midPoint_;
}

std::vector<double> Curve::mergeParameters(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ts(a);
    ts.insert(ts.end(), b.begin(), b.end());
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
    std::vector<double> kept;
    // Compared with the sorted neighbour, dropped or not, so a run of closely spaced values
    // shrinks to its first.
    for (std::size_t i = 0; i < ts.size(); ++i)
        if (i == 0 || kfx::greater(ts[i], ts[i - 1]))
            kept.push_back(ts[i]);
    return kept;
}

} // namespace geometry
