#include "kfx/geometry_management/SpatialFunction.h"

#include "kfx/core/Compare.h"
#include "kfx/core/Exception.h"

#include <algorithm>
#include <cmath>

namespace kfx {

SpatialFunctionBilinearGrid::SpatialFunctionBilinearGrid(std::vector<std::vector<double>> values, int nx,
                                                         int ny, double xOrigin, double yOrigin, double dx,
                                                         double dy)
    : nx_(nx), ny_(ny) {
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
            a3_[si][sj] = (c00 - c10 - c01 + c11) / (dx_ * dy_);
        }
    xMin_ = x0_;
    yMin_ = y0_;
    xMax_ = x0_ + (nx - 1) * dx_;
    yMax_ = y0_ + (ny - 1) * dy_;
}

void SpatialFunctionBilinearGrid::cellOf(double x, double y, int& i, int& j) const {
    i = std::clamp(static_cast<int>(std::floor((x - x0_) / dx_)), 0, nx_ - 2);
    j = std::clamp(static_cast<int>(std::floor((y - y0_) / dy_)), 0, ny_ - 2);
}

double SpatialFunctionBilinearGrid::value(double x, double y, double) const {
    if (compare(x, "<", xMin_) || compare(x, ">", xMax_) || compare(y, "<", yMin_) || compare(y, ">", yMax_))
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

} // namespace kfx
