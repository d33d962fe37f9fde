#pragma once

#include "kfx/geometry_management/LoadingFunction.h"

#include <array>
#include <memory>
#include <vector>

namespace kfx {

/// The area functions of one subzone of a solid (or of one outline edge cut by a subzone split):
/// its own upper line with unit weight, and one area function per zone load, in the zone's order.
class AreaHandler {
public:
    AreaHandler();
    AreaHandler(const AreaHandler&) = delete;
    AreaHandler& operator=(const AreaHandler&) = delete;
    ~AreaHandler();

    /// Takes the function (null entries are kept and skipped).
    void addLoad(std::unique_ptr<LoadingAreaFunction> function);
    void clearLoads();
    /// The own function over the upper line of the polygon; throws kfx::Exception 1017 when that
    /// line turns back in x.
    void setPolygon(const std::vector<geometry::Point>& points);
    /// Throws kfx::Exception when the first load's integrals differ from the own function's.
    void check() const;
    /// The load functions' evaluations at x, in order (null entries give none).
    std::vector<LoadMoments> loadMomentsAt(double x) const;
    /// Area under the upper line up to x and its two first moments.
    std::array<double, 3> areaAt(double x) const;
    void setAreaAt(double x, const std::array<double, 3>& values);
    /// Shifts load i so that its integrals at x are list[i]'s.
    void setLoadMomentsAt(double x, const std::vector<LoadMoments>& list);

    LoadingAreaFunction& own() { return *own_; }
    const LoadingAreaFunction& own() const { return *own_; }
    const std::vector<std::unique_ptr<LoadingAreaFunction>>& loads() const { return loads_; }

private:
    std::vector<std::unique_ptr<LoadingAreaFunction>> loads_;
    std::unique_ptr<LoadingAreaFunction> own_;
};

} // namespace kfx
