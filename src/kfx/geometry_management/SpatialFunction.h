#pragma once

#include "geometry/Point.h"

#include <memory>
#include <vector>

namespace cg {
class CTDelaunay;
}

namespace kfx {

class Polygon;
class Shape;

/// A scalar field over the plane. Evaluation (value, valueRange, integrateAlongLine, covers) reads
/// the function's fields only and keeps its working data in the call: pore pressures are
/// evaluated on the worker threads of the violation search without a lock.
class SpatialFunctionBase {
public:
    virtual ~SpatialFunctionBase() = default;

    virtual double value(const geometry::Point& point) const = 0;
    /// The smallest and largest value × factor over the vertices of a mesh of the shape (a facet),
    /// with an element size of max(resolution, larger box side / 100). A mesher passed in keeps
    /// the mesh for the caller; without one a temporary mesher is used. With no vertices min is
    /// 1e30 and max −1e30; a bound within the tolerance of 0 is reported as exactly 0.
    virtual void valueRange(double& min, double& max, Shape* shape, cg::CTDelaunay* mesh) const;
    /// Deletes a function made with new that nothing else owns.
    virtual void remove() { delete this; }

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

/// One constant value everywhere.
class SpatialFunctionConstant : public SpatialFunctionBase {
public:
    explicit SpatialFunctionConstant(double value) : value_(value) {}
    double value(const geometry::Point&) const override { return value_; }
    /// The constant as min and max, whatever the shape, mesh and factor.
    void valueRange(double& min, double& max, Shape* shape, cg::CTDelaunay* mesh) const override;

private:
    double value_;
};

/// A field given by a formula or a table, evaluated by coordinates (z is not used), with exact
/// integration along straight segments.
///
/// Integration along the segment P1 → P2 of length L, s measured from P1: resultant = ∫ f ds and
/// moment = ∫ (s − L/2) f ds, the first moment about the midpoint, positive towards P2.
class SpatialFunction : public SpatialFunctionBase {
public:
    SpatialFunction();
    ~SpatialFunction() override;
    SpatialFunction(const SpatialFunction&) = delete;
    SpatialFunction& operator=(const SpatialFunction&) = delete;

    double value(const geometry::Point& point) const override {
        return value(point.x(), point.y(), point.z());
    }
    virtual double value(double x, double y, double z) const;
    /// False, with both outputs 0 unless the kind says otherwise, when the function cannot
    /// integrate the segment.
    virtual bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double z1,
                                    double x2, double y2, double z2) const;
    /// A suggested element size for meshing the field; 0 when the field suggests none.
    virtual double meshSize() const { return 0.0; }

    /// Whether the function is defined over the whole shape: true without a domain; otherwise
    /// every point of a polygon, or both ends of a straight line, lie inside the domain or on its
    /// boundary (other shapes are covered).
    bool covers(Shape* shape) const;
    bool hasDomain() const { return domain_ != nullptr; }
    const Polygon* domain() const { return domain_.get(); }

protected:
    /// Takes the rectangle outside which the function is not defined.
    void setDomain(double xMin, double yMin, double xMax, double yMax);

private:
    struct Remover {
        void operator()(Polygon* polygon) const;
    };
    std::unique_ptr<Polygon, Remover> domain_;
};

/// a·x² + b·y² + c·x·y + d·x + e·y + g.
class SpatialFunctionQuadratic : public SpatialFunction {
public:
    SpatialFunctionQuadratic(double a, double b, double c, double d, double e, double g)
        : a_(a), b_(b), c_(c), d_(d), e_(e), g_(g) {}
    using SpatialFunction::value;
    double value(double x, double y, double z) const override;
    /// Exact; a zero-length segment gives 0 and 0.
    bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double z1, double x2,
                            double y2, double z2) const override;

private:
    double a_, b_, c_, d_, e_, g_;
};

/// Bilinear interpolation over a regular grid of node values.
class SpatialFunctionBilinearGrid : public SpatialFunction {
public:
    /// values[i][j] is the value at x = xOrigin + i·dx, y = yOrigin + j·dy (nx lists of ny
    /// numbers). dx and dy may be negative. A grid needs nx, ny ≥ 2, non-zero finite steps and
    /// nx lists of ny values: anything else throws kfx::Exception and builds nothing. The grid's
    /// rectangle becomes the function's domain.
    SpatialFunctionBilinearGrid(std::vector<std::vector<double>> values, int nx, int ny, double xOrigin,
                                double yOrigin, double dx, double dy);

    using SpatialFunction::value;
    /// The interpolated value; 0 beyond the grid's rectangle by more than the tolerance, the edge
    /// cell's extrapolation within it.
    double value(double x, double y, double z) const override;
    /// Exact, walking only the cells the segment crosses. False with 0 and 0 when an end lies
    /// outside the rectangle (no tolerance).
    bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double z1, double x2,
                            double y2, double z2) const override;
    /// min(dx, dy) / 5, with the positive steps.
    double meshSize() const override;

    double xMin() const { return xMin_; }
    double xMax() const { return xMax_; }
    double yMin() const { return yMin_; }
    double yMax() const { return yMax_; }

private:
    /// The cell of a point, clamped to the grid's cells.
    void cellOf(double x, double y, int& i, int& j) const;
    /// Resultant and first moment about the start of a straight piece inside one cell, starting
    /// at the local offsets (p, q) with direction (cx, cy) and length l.
    void integrateInCell(int i, int j, double p, double q, double cx, double cy, double l, double& r,
                         double& m0) const;

    std::vector<std::vector<double>> a0_, a1_, a2_, a3_;
    double x0_ = 0.0, y0_ = 0.0;
    double xMin_ = 0.0, yMin_ = 0.0, xMax_ = 0.0, yMax_ = 0.0;
    double dx_ = 1.0, dy_ = 1.0;
    int nx_ = 0, ny_ = 0;
};

/// a·y + b.
class SpatialFunctionYLinear : public SpatialFunction {
public:
    SpatialFunctionYLinear(double a, double b) : a_(a), b_(b) {}
    void set(double a, double b) {
        a_ = a;
        b_ = b;
    }
    using SpatialFunction::value;
    double value(double x, double y, double z) const override;
    bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double z1, double x2,
                            double y2, double z2) const override;

private:
    double a_, b_;
};

/// Pore pressure above the water table hw scaled by an exponential saturation law:
/// −γw·(y − hw)·(Sr + (1 − Sr)·exp(k·(y − yc))) with yc = hw + hc and k = −aFactor·γw. It is 0 at
/// hw and −γw·hc at yc, the hydrostatic value there. Pressures in kPa, levels in metres.
class SpatialFunctionUnsaturated : public SpatialFunction {
public:
    SpatialFunctionUnsaturated(double hw, double hc, double Sr, double aFactor, double gammaW) {
        set(hw, hc, Sr, aFactor, gammaW);
    }
    void set(double hw, double hc, double Sr, double aFactor, double gammaW);
    using SpatialFunction::value;
    double value(double x, double y, double z) const override;
    /// Exact. With k = 0 (aFactor or γw 0) the saturation is 1 everywhere and the integral is the
    /// hydrostatic one; a zero-length segment gives 0 and 0.
    bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double z1, double x2,
                            double y2, double z2) const override;

    double hw() const { return hw_; }
    double yc() const { return yc_; }
    double k() const { return k_; }

private:
    double hw_ = 0.0, yc_ = 0.0, Sr_ = 0.0, oneMinusSr_ = 1.0, aFactor_ = 0.0, gammaW_ = 0.0, k_ = 0.0;
};

/// One field below the level ys and another at and above it. The two fields are not owned.
class SpatialFunctionBiVertical : public SpatialFunction {
public:
    SpatialFunctionBiVertical(const SpatialFunction* lower, const SpatialFunction* upper, double ys)
        : lower_(lower), upper_(upper), ys_(ys) {}
    void set(const SpatialFunction* lower, const SpatialFunction* upper, double ys) {
        lower_ = lower;
        upper_ = upper;
        ys_ = ys;
    }
    using SpatialFunction::value;
    /// The lower field below ys, the upper one at ys and above; 0 where the field is missing.
    double value(double x, double y, double z) const override;
    /// A segment at or below ys (also one lying exactly at ys) takes the lower field, one at or
    /// above the upper; a crossing segment is split at ys. False when a piece's integral is.
    bool integrateAlongLine(double& resultant, double& moment, double x1, double y1, double z1, double x2,
                            double y2, double z2) const override;

private:
    const SpatialFunction* lower_;
    const SpatialFunction* upper_;
    double ys_;
};

} // namespace kfx
