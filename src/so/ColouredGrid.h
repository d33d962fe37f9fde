#pragma once

#include "cg/Node.h"
#include "geometry/Point.h"
#include "so/Base.h"

#include <memory>
#include <optional>
#include <vector>

class SoSeparator;
class SoSwitch;

namespace cg {
class DelaunayTriangulation;
}

namespace kfx {
class GridValues;
class Polygon;
class Shape;
class SpatialFunctionBase;
} // namespace kfx

namespace so {

class Segment;

/// A mesh node carrying one value.
class Node : public cg::Node {
public:
    Node(const geometry::Point& point, double value) : point_(point), value_(value) {}
    geometry::Point& point() override { return point_; }
    const geometry::Point& point() const override { return point_; }
    double value() const { return value_; }

private:
    geometry::Point point_;
    double value_;
};

/// A value at a point, as the coloured grid takes it.
struct ValuePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double value = 0.0;
};

/// A field of values drawn as a coloured surface of triangles, with contour lines at eleven levels
/// and crosses at grid points: the view of a grid of values, and the result plots of the analysis.
/// Without a base colour the values run along the hue scale (blue-violet to red); with one they
/// are shades of it between a minimum and a maximum.
class ColouredGrid : public Shape {
public:
    explicit ColouredGrid(kfx::Object* object);
    ~ColouredGrid() override;

    /// Whether the single-colour shade of 0 is white (else a pale tint).
    static bool& whiteAtZero();
    /// The hue colour of v clamped to 0 … 1: hue (1 − v) × 250°.
    static void hueColor(double v, float& red, float& green, float& blue);
    /// The base colour (0 … 255) shaded by x in 0 … 1: x = 1 the colour itself, x = 0 a pale tint.
    static void shadeColor(double x, int& red, int& green, int& blue);

    void build() override;
    /// The view of a grid of values: its function over the rectangle it covers.
    void update() override;
    void ownerSelected() override;
    void ownerDeselected() override;
    kfx::GridValues* gridValues() const;

    /// Triangulates scattered values (restricted to the boundary shapes when any are given).
    void setValues(const std::vector<ValuePoint>& values, Shape* owner,
                   const std::vector<kfx::Shape*>& boundary, const kfx::Color* baseColour);
    /// The function over the polygon, with eleven contour levels.
    void plotFunction(kfx::Polygon& polygon, Shape* owner, const kfx::SpatialFunctionBase& function,
                      const kfx::Color* baseColour);
    void addPolygon(const std::vector<ValuePoint>& points, Shape* owner, const kfx::Color* baseColour);
    void addTriangle(const ValuePoint& a, const ValuePoint& b, const ValuePoint& c, Shape* owner,
                     const kfx::Color* baseColour);
    void range(double& minimum, double& maximum) const {
        minimum = rangeMin_;
        maximum = rangeMax_;
    }
    void setContourColor(float red, float green, float blue);
    /// A cross at every point of the grid of values.
    void markGridPoints();

    /// A grid without model object over the values; the caller owns it.
    static ColouredGrid* createFromValues(const std::vector<ValuePoint>& values, Shape* owner,
                                          const std::vector<kfx::Shape*>& boundary,
                                          const kfx::Color* baseColour);
    /// A grid without model object of the function over the polygon in the fixed range.
    static ColouredGrid* createForPolygon(kfx::Polygon& polygon, Shape* owner,
                                          const kfx::SpatialFunctionBase& function, double minimum,
                                          double maximum, const kfx::Color* baseColour);
    static void deleteGrid(ColouredGrid* grid) { delete grid; }

    SoSwitch* surfaceSwitch() const { return surfaceSwitch_; }
    SoSwitch* contourSwitch() const { return contourSwitch_; }
    int contourCount() const { return static_cast<int>(contours_.size()); }

private:
    struct Contour {
        std::unique_ptr<Segment> segment;
        float red, green, blue;
    };
    /// The colour of a value in the single-colour scale over the grid's range (0 … 1 each).
    void shadedColour(double value, const kfx::Color& base, float& r, float& g, float& b) const;

    SoSeparator* gridSeparator_ = nullptr;
    SoSeparator* surfaceSeparator_ = nullptr;
    SoSeparator* contourSeparator_ = nullptr;
    SoSwitch* surfaceSwitch_ = nullptr;
    SoSwitch* contourSwitch_ = nullptr;
    std::vector<Contour> contours_;
    std::unique_ptr<cg::DelaunayTriangulation> triangulation_;
    std::vector<std::unique_ptr<Node>> nodes_;
    double rangeMin_ = 0.0;
    double rangeMax_ = 0.0;
    bool rangeFixed_ = false;
    Shape* ownerShape_ = nullptr;
};

} // namespace so
