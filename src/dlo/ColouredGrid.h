#pragma once

#include "kfxcore/Color.h"

#include <array>
#include <vector>

namespace eng {
class Project;
}

namespace dlo {

/// One value of a contour plot at a point (m).
struct ContourSample {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double value = 0.0;
};

/// What the scene draws for a contour plot: the samples triangulated in the plane of the model,
/// with their value range (the scene colours them).
class ColouredGrid {
public:
    explicit ColouredGrid(std::vector<ContourSample> samples);

    const std::vector<ContourSample>& samples() const { return samples_; }
    /// Anticlockwise triangles of sample indices; none for fewer than three samples or samples
    /// on one line.
    const std::vector<std::array<int, 3>>& triangles() const { return triangles_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

private:
    std::vector<ContourSample> samples_;
    std::vector<std::array<int, 3>> triangles_;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
};

/// The samples of a contour plot: every calculation point of the nodes of the solid
/// discontinuity zones, once each, in zone and node order, with the dual of its equilibrium row
/// of the component (1 horizontal, 2 vertical, 3 out of plane); 0 where the point has no such row
/// and for any other component.
std::vector<ContourSample> contourSamples(const eng::Project& project, int component);

/// The scene groups of the design view as the contour plot uses them. The design viewer that asks
/// for a plot passes its own; without one a plot is computed and not drawn.
class ContourDisplay {
public:
    virtual ~ContourDisplay() = default;
    /// Empties the four scene groups.
    virtual void clearGroups() = 0;
    /// Adds a drawing of the grid to the scene group of the index.
    virtual void addColouredGrid(const ColouredGrid& grid, int group) = 0;
};

} // namespace dlo
