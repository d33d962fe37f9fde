#include "dlo/SoilColumn.h"

#include <cmath>

namespace dlo {

namespace {

using Corner = std::pair<double, double>;

/// Keeps the part of the polygon where side(p) ≥ 0 (side is affine, so a crossing lies where it
/// changes sign). A concave polygon may come out with zero-width bridges; they add no area.
template <typename Side> std::vector<Corner> clip(const std::vector<Corner>& polygon, Side side) {
    std::vector<Corner> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& p = polygon[i];
        const Corner& q = polygon[(i + 1) % n];
        const double sp = side(p);
        const double sq = side(q);
        if (sp >= 0.0)
            out.push_back(p);
        if ((sp >= 0.0) != (sq >= 0.0)) {
            const double t = sp / (sp - sq);
            out.emplace_back(p.first + t * (q.first - p.first), p.second + t * (q.second - p.second));
        }
    }
    return out;
}

} // namespace

std::array<double, 6> soilColumn(const Outline& outline, double xa, double ya, double xb, double yb) {
    std::array<double, 6> column{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const double dx = xb - xa;
    if (outline.size() < 3 || dx == 0.0)
        return column;
    const double x1 = std::min(xa, xb);
    const double x2 = std::max(xa, xb);
    const double slope = (yb - ya) / dx;
    std::vector<Corner> part(outline.begin(), outline.end());
    part = clip(part, [x1](const Corner& p) { return p.first - x1; });
    part = clip(part, [x2](const Corner& p) { return x2 - p.first; });
    part = clip(part, [&](const Corner& p) { return p.second - (ya + slope * (p.first - xa)); });
    // The outline's sense (anticlockwise positive) gives the sign of the sums below.
    double sense = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Corner& p = outline[i];
        const Corner& q = outline[(i + 1) % outline.size()];
        sense += p.first * q.second - q.first * p.second;
    }
    if (part.size() < 3 || sense == 0.0)
        return column;
    double area = 0.0, firstX = 0.0, firstY = 0.0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const Corner& p = part[i];
        const Corner& q = part[(i + 1) % part.size()];
        const double cross = p.first * q.second - q.first * p.second;
        area += cross;
        firstX += (p.first + q.first) * cross;
        firstY += (p.second + q.second) * cross;
    }
    const double orientation = sense > 0.0 ? 1.0 : -1.0;
    area *= orientation / 2.0;
    firstX *= orientation / 6.0;
    firstY *= orientation / 6.0;
    const double travel = dx > 0.0 ? 1.0 : -1.0;
    const double xm = (xa + xb) / 2.0;
    const double ym = (ya + yb) / 2.0;
    column[3] = travel * area;
    column[4] = travel * (firstX - xm * area);
    column[5] = travel * (firstY - ym * area);
    return column;
}

} // namespace dlo
