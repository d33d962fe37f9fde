/*
 * Holds a field known at the nodes of a rectangular grid and answers its value at a point and its
 * integrals along a straight segment. The constructor turns the node values into four coefficients
 * per cell, so that inside a cell the field is a0 + a1·p + a2·q + a3·p·q, with p and q measured
 * from the cell's lowest corner. Later calls find the cell with cellOf and use the coefficients;
 * the node values are not kept. A line integral splits the segment at the grid lines and adds up
 * closed integrals of the pieces.
 */
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/SpatialFunction.h"

#include <algorithm>
#include <cmath>

namespace kfx {

SpatialFunctionBilinearGrid::SpatialFunctionBilinearGrid(std::vector<std::vector<double>> values, int nx,
                                                         int ny, double xOrigin, double yOrigin, double dx,
                                                         double dy)
    : nx_(nx), ny_(ny) {
    // Two nodes each way give at least one cell, which keeps the upper bound nx - 2 of the clamp
    // in cellOf from falling below 0. The finiteness tests also reject NaN steps, which would pass
    // dx != 0.0.
    if (nx < 2 || ny < 2 || !(std::isfinite(dx) && dx != 0.0) || !(std::isfinite(dy) && dy != 0.0) ||
        !std::isfinite(xOrigin) || !std::isfinite(yOrigin))
        throw Exception("A grid needs at least 2 x 2 nodes and non-zero steps.");
    if (values.size() != static_cast<std::size_t>(nx) ||
        std::any_of(values.begin(), values.end(), [ny](const std::vector<double>& column) {
            return column.size() != static_cast<std::size_t>(ny);
        }))
        throw Exception("The grid values do not match the number of nodes.");

    // Normalise the directions: afterwards x0, y0 are the lowest coordinates, the steps are
    // positive and v[i][j] is the value at (x0 + i·dx, y0 + j·dy).
    const bool flipX = dx < 0.0;
    const bool flipY = dy < 0.0;
    // With xOrigin = 10, dx = -2 and nx = 4 the lowest coordinate is 10 - 6 = 4, and v(0, j) reads
    // column 3.
    x0_ = flipX ? xOrigin + (nx - 1) * dx : xOrigin;
    y0_ = flipY ? yOrigin + (ny - 1) * dy : yOrigin;
    dx_ = std::fabs(dx);
    dy_ = std::fabs(dy);
    auto v = [&](int i, int j) {
        return values[static_cast<std::size_t>(flipX ? nx - 1 - i : i)]
                     [static_cast<std::size_t>(flipY ? ny - 1 - j : j)];
    };

    const auto cells = [&] {
        return std::vector<std::vector<double>>(static_cast<std::size_t>(nx - 1),
                                                std::vector<double>(static_cast<std::size_t>(ny - 1), 0.0));
    };
    a0_ = cells();
    a1_ = cells();
    a2_ = cells();
    a3_ = cells();
    for (int i = 0; i + 1 < nx; ++i)
        for (int j = 0; j + 1 < ny; ++j) {
            const double c00 = v(i, j), c10 = v(i + 1, j), c01 = v(i, j + 1), c11 = v(i + 1, j + 1);
            const auto si = static_cast<std::size_t>(i);
            const auto sj = static_cast<std::size_t>(j);
            a0_[si][sj] = c00;
            a1_[si][sj] = (c10 - c00) / dx_;
            a2_[si][sj] = (c01 - c00) / dy_;
            // Corners c00 = 1, c10 = 3, c01 = 2, c11 = 8 with steps 2 and 1 give a1 = 1, a2 = 1,
            // a3 = 2, and the far corner comes back as 1 + 2 + 1 + 4 = 8.
            a3_[si][sj] = (c00 - c10 - c01 + c11) / (dx_ * dy_);
        }
    xMin_ = x0_;
    yMin_ = y0_;
    xMax_ = x0_ + (nx - 1) * dx_;
    yMax_ = y0_ + (ny - 1) * dy_;
    setDomain(xMin_, yMin_, xMax_, yMax_);
}

void SpatialFunctionBilinearGrid::cellOf(double x, double y, int& i, int& j) const {
    // A point on the upper border lands one cell too far and is clamped back into the last cell.
    // The conversion to int comes before the clamp, so callers must rule out NaN and coordinates
    // far off the grid first.
    i = std::clamp(static_cast<int>(std::floor((x - x0_) / dx_)), 0, nx_ - 2);
    j = std::clamp(static_cast<int>(std::floor((y - y0_) / dy_)), 0, ny_ - 2);
}

double SpatialFunctionBilinearGrid::value(double x, double y, double) const {
    if (less(x, xMin_) || greater(x, xMax_) || less(y, yMin_) || greater(y, yMax_))
        return 0.0;
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.0;
    int i = 0;
    int j = 0;
    cellOf(x, y, i, j);
    const double p = x - (x0_ + i * dx_);
    const double q = y - (y0_ + j * dy_);
    const auto si = static_cast<std::size_t>(i);
    const auto sj = static_cast<std::size_t>(j);
    return a1_[si][sj] * p + a0_[si][sj] + a2_[si][sj] * q + a3_[si][sj] * p * q;
}

double SpatialFunctionBilinearGrid::meshSize() const { return std::min(dx_, dy_) / 5.0; }

// Integrates the field (r) and s times the field (m0) over 0 ≤ s ≤ l, from offset (p, q) in the
// cell along the unit direction (cx, cy). F = 1, G = 3, H = 0 and l = 2 give 8 and 10.
void SpatialFunctionBilinearGrid::integrateInCell(int i, int j, double p, double q, double cx, double cy,
                                                  double l, double& r, double& m0) const {
    const auto si = static_cast<std::size_t>(i);
    const auto sj = static_cast<std::size_t>(j);
    const double A0 = a0_[si][sj], A1 = a1_[si][sj], A2 = a2_[si][sj], A3 = a3_[si][sj];
    // Along the piece the field is F + G·s + H·s².
    const double F = A0 + A1 * p + A2 * q + A3 * p * q;
    const double G = A1 * cx + A2 * cy + A3 * (q * cx + p * cy);
    const double H = A3 * cx * cy;
    r = ((H / 3 * l + G / 2) * l + F) * l;
    m0 = ((H / 4 * l + G / 3) * l + F / 2) * l * l;
}

// The moment is taken about the segment's midpoint, and load nearer the second point counts
// positive. Since the grid is a rectangle, two ends inside mean that the whole segment is inside.
bool SpatialFunctionBilinearGrid::integrateAlongLine(double& resultant, double& moment, double x1, double y1,
                                                     double, double x2, double y2, double) const {
    resultant = 0.0;
    moment = 0.0;
    const auto inside = [&](double x, double y) {
        return x >= xMin_ && x <= xMax_ && y >= yMin_ && y <= yMax_;
    };
    if (!inside(x1, y1) || !inside(x2, y2))
        return false;

    // Walk from the end with the smaller x.
    double sign = 1.0;
    double xS = x1, yS = y1, xE = x2, yE = y2;
    if (x1 > x2) {
        std::swap(xS, xE);
        std::swap(yS, yE);
        // Walking backwards mirrors the distances about the midpoint, so the moment changes sign
        // and the resultant does not.
        sign = -1.0;
    }
    const double L = std::hypot(xE - xS, yE - yS);
    if (equal(L, 0.0))
        return true;
    const double cx = (xE - xS) / L;
    const double cy = (yE - yS) / L;
    int i1 = 0, j1 = 0, i2 = 0, j2 = 0;
    cellOf(xS, yS, i1, j1);
    cellOf(xE, yE, i2, j2);

    // The points where the segment crosses grid lines, ordered by their distance s from the
    // start; equal distances keep the order of listing.
    struct Crossing {
        double x, y, s;
        int i = 0, j = 0;
        double p = 0.0, q = 0.0;
    };
    std::vector<Crossing> crossings;
    crossings.reserve(static_cast<std::size_t>((i2 - i1) + std::abs(j2 - j1) + 1));
    for (int k = i1 + 1; k <= i2; ++k) {
        const double x = x0_ + k * dx_;
        const double s = (x - xS) / cx;
        crossings.push_back({x, yS + s * cy, s});
    }
    const auto insertHorizontal = [&](int k) {
        const double y = y0_ + k * dy_;
        const double s = (y - yS) / cy;
        const Crossing c{xS + s * cx, y, s};
        const auto at =
            std::find_if(crossings.begin(), crossings.end(), [&](const Crossing& o) { return o.s > s; });
        crossings.insert(at, c);
    };
    if (j1 < j2)
        for (int k = j1 + 1; k <= j2; ++k)
            insertHorizontal(k);
    else
        for (int k = j1; k >= j2 + 1; --k)
            insertHorizontal(k);

    // Each crossing starts a piece lying in the cell of the piece's midpoint.
    for (std::size_t n = 0; n < crossings.size(); ++n) {
        Crossing& c = crossings[n];
        const double nextX = n + 1 < crossings.size() ? crossings[n + 1].x : xE;
        const double nextY = n + 1 < crossings.size() ? crossings[n + 1].y : yE;
        cellOf((c.x + nextX) / 2, (c.y + nextY) / 2, c.i, c.j);
        c.p = c.x - (x0_ + c.i * dx_);
        c.q = c.y - (y0_ + c.j * dy_);
    }
    // The end point closes the last piece. It also gives a segment that stays in one cell its
    // crossings[0], with s = L.
    crossings.push_back({xE, yE, L});

    double R = 0.0, M0 = 0.0;
    integrateInCell(i1, j1, ((xS - x0_) / dx_ - i1) * dx_, ((yS - y0_) / dy_ - j1) * dy_, cx, cy,
                    crossings[0].s, R, M0);
    resultant = R;
    // M0 refers to the start, so it is shifted to the midpoint: a constant field of 1 over L = 4
    // has R = 4 and M0 = 8, leaving 8 - 2·4 = 0.
    moment = M0 - L / 2 * R;
    for (std::size_t n = 0; n + 1 < crossings.size(); ++n) {
        const Crossing& c = crossings[n];
        integrateInCell(c.i, c.j, c.p, c.q, cx, cy, crossings[n + 1].s - c.s, R, M0);
        resultant += R;
        moment += M0 + (c.s - L / 2) * R;
    }
    moment *= sign;
    return true;
}

} // namespace kfx
