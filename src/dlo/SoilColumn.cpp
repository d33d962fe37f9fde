#include "dlo/SoilColumn.h"

#include <array>
#include <cmath>
#include <vector>

namespace dlo {

namespace {

/// A corner of a clipped part: left unset until written, unlike a pair.
struct Corner {
    double first, second;
};

/// Keeps the part of the polygon (n corners) where side(p) ≥ 0 (side is affine, so a crossing lies
/// where it changes sign), written to out, which has room for 2n corners; answers the corners
/// written. A concave polygon may come out with zero-width bridges; they add no area.
template <typename From, typename Side>
std::size_t clip(const From* polygon, std::size_t n, Corner* out, Side side) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const From& p = polygon[i];
        const From& q = polygon[(i + 1) % n];
        const double sp = side(p);
        const double sq = side(q);
        if (sp >= 0.0)
            out[written++] = {p.first, p.second};
        if ((sp >= 0.0) != (sq >= 0.0)) {
            const double t = sp / (sp - sq);
            out[written++] = {p.first + t * (q.first - p.first), p.second + t * (q.second - p.second)};
        }
    }
    return written;
}

/// Corners of the outlines whose clipped parts fit on the stack: a clip at most doubles its
/// polygon, and three clips take room for eight times the outline.
constexpr std::size_t stackOutline = 16;

} // namespace

std::array<double, 6> soilColumn(const Outline& outline, double xa, double ya, double xb, double yb) {
    std::array<double, 6> column{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const double dx = xb - xa;
    if (outline.size() < 3 || dx == 0.0)
        return column;
    const double x1 = std::min(xa, xb);
    const double x2 = std::max(xa, xb);
    const double slope = (yb - ya) / dx;
    // The scan weighs every candidate: the three clips work in two buffers on the stack (on the
    // heap for a large outline) rather than in a new vector each.
    const std::size_t n = outline.size();
    std::array<Corner, 8 * stackOutline> first;
    std::array<Corner, 4 * stackOutline> second;
    std::vector<Corner> large;
    Corner* a = first.data();
    Corner* b = second.data();
    if (n > stackOutline) {
        large.resize(12 * n);
        a = large.data();
        b = a + 8 * n;
    }
    std::size_t size = clip(outline.data(), n, a, [x1](const auto& p) { return p.first - x1; });
    size = clip(a, size, b, [x2](const auto& p) { return x2 - p.first; });
    size = clip(b, size, a, [&](const auto& p) { return p.second - (ya + slope * (p.first - xa)); });
    const Corner* part = a;
    // The outline's sense (anticlockwise positive) gives the sign of the sums below.
    double sense = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const auto& p = outline[i];
        const auto& q = outline[(i + 1) % outline.size()];
        sense += p.first * q.second - q.first * p.second;
    }
    if (size < 3 || sense == 0.0)
        return column;
    double area = 0.0, firstX = 0.0, firstY = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        const Corner& p = part[i];
        const Corner& q = part[(i + 1) % size];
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
