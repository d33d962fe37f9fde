#pragma once

#include "geometry/Point.h"

#include <vector>

namespace kfx {

/// A scalar field over the plane, evaluated at points. factor scales the values shown
/// (scaledValue); value itself is never scaled.
class SpatialFunctionBase {
public:
    virtual ~SpatialFunctionBase() = default;
    virtual double value(const geometry::Point& point) const = 0;
    /// value × factor, as display code reads it.
    double scaledValue(const geometry::Point& point) const { return value(point) * factor_; }
    void setResolution(double resolution) { resolution_ = resolution; }
    double resolution() const { return resolution_; }
    void setFactor(double factor) { factor_ = factor; }
    double factor() const { return factor_; }

private:
    double resolution_ = 0.0;
    double factor_ = 1.0;
};

/// A field given by a formula or a table, evaluated by coordinates (z is not used).
class SpatialFunction : public SpatialFunctionBase {
public:
    double value(const geometry::Point& point) const override {
        return value(point.x(), point.y(), point.z());
    }
    virtual double value(double x, double y, double z) const {
        (void)x;
        (void)y;
        (void)z;
        return 0.0;
    }
    /// A suggested element size for meshing the field.
    virtual double meshSize() const { return 0.0; }
};

/// Bilinear interpolation over a regular grid of node values. Evaluation reads the function's
/// fields only, so it may run on several threads at once.
class SpatialFunctionBilinearGrid : public SpatialFunction {
public:
    /// values[i][j] is the value at x = xOrigin + i·dx, y = yOrigin + j·dy (nx lists of ny
    /// numbers). dx and dy may be negative. A grid needs nx, ny ≥ 2, non-zero finite steps and
    /// nx lists of ny values: anything else throws kfx::Exception and builds nothing.
    SpatialFunctionBilinearGrid(std::vector<std::vector<double>> values, int nx, int ny, double xOrigin,
                                double yOrigin, double dx, double dy);

    using SpatialFunction::value;
    /// The interpolated value; 0 beyond the grid's rectangle by more than the tolerance.
    double value(double x, double y, double z) const override;
    /// min(dx, dy) / 5, with the positive steps.
    double meshSize() const override;

    double xMin() const { return xMin_; }
    double xMax() const { return xMax_; }
    double yMin() const { return yMin_; }
    double yMax() const { return yMax_; }

private:
    /// The cell of a point, clamped to the grid's cells.
    void cellOf(double x, double y, int& i, int& j) const;

    std::vector<std::vector<double>> a0_, a1_, a2_, a3_;
    double x0_ = 0.0, y0_ = 0.0;
    double xMin_ = 0.0, yMin_ = 0.0, xMax_ = 0.0, yMax_ = 0.0;
    double dx_ = 1.0, dy_ = 1.0;
    int nx_ = 0, ny_ = 0;
};

} // namespace kfx
