#include "in2d/MaterialSlipLine.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
geometry::Point halfway(const geometry::Point& a, const geometry::Point& b) {
    return geometry::Point((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}
} // namespace

geometry::Point MaterialSlipLine::midPosition() const { return halfway(startPosition(), endPosition()); }

geometry::Point MaterialCandidate::midPosition() const { return halfway(startPosition(), endPosition()); }

std::pair<double, double> MaterialSlipLine::arcAngleRange() const {
    const auto [a, b] = arcAngleLimits();
    return {std::max(-M_PI, -a), std::min(M_PI, b)};
}

} // namespace in2d
