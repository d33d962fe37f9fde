#pragma once

#include "ShapeFixture.h"

#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace shapetest {

using XY = std::pair<double, double>;

/// Polygons over points that the test keeps; everything is deleted in a safe order at the end
/// (polygons first, then the points).
class PolygonTest : public ShapeTest {
protected:
    void TearDown() override {
        for (auto it = polygons.rbegin(); it != polygons.rend(); ++it)
            delete *it;
        polygons.clear();
        for (kfx::Point* p : points)
            delete p;
        points.clear();
        ShapeTest::TearDown();
    }

    kfx::Point* point(double x, double y, double z = 0.0) {
        points.push_back(new kfx::Point(x, y, z));
        return points.back();
    }
    /// A closed polygon over test points at the corners.
    kfx::Polygon* polygon(const std::vector<XY>& corners) {
        std::vector<kfx::Point*> ps;
        for (const XY& c : corners)
            ps.push_back(point(c.first, c.second));
        return polygonOver(ps);
    }
    kfx::Polygon* polygonOver(const std::vector<kfx::Point*>& ps) {
        auto* p = keep(new kfx::Polygon());
        for (kfx::Point* q : ps)
            p->addPoint(q);
        p->close();
        return p;
    }
    kfx::Polygon* keep(kfx::Polygon* p) {
        polygons.push_back(p);
        return p;
    }
    static std::vector<XY> corners(const kfx::Facet& f) {
        std::vector<XY> out;
        for (int i = 0; i < f.numPoints(); ++i)
            out.emplace_back(f.point(i)->x(), f.point(i)->y());
        return out;
    }
    /// The corners turned so that the smallest comes first and running anticlockwise: two
    /// outlines of one solid compare equal whatever their start and sense.
    static std::vector<XY> normalised(const kfx::Facet& f) {
        std::vector<XY> c = corners(f);
        if (f.signedArea() < 0)
            std::reverse(c.begin(), c.end());
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        return c;
    }
    static std::vector<XY> normalised(std::vector<XY> c, bool anticlockwise) {
        if (!anticlockwise)
            std::reverse(c.begin(), c.end());
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        return c;
    }

    std::vector<kfx::Polygon*> polygons;
    std::vector<kfx::Point*> points;
};

} // namespace shapetest
