#pragma once

#include "geometry/Triangle.h"
#include "kfx/shapes/Facet.h"

namespace kfx {

/// A three-cornered facet that is also a plain geometric triangle. Its corners are the first
/// three entries of the facet's point list; the geometric part's own corner references stay
/// empty. It names its corners and lines in its element, so that they come back on reading.
class Triangle : public geometry::Triangle, public Facet {
    KFX_OBJECT(Triangle, Facet)
public:
    /// Three empty corner entries and three empty line entries, for the caller to fill.
    Triangle();
    explicit Triangle(int prototype);
    ~Triangle() override;
    Triangle* create() const override { return new Triangle(); }

    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    bool defaultShown() const override { return true; }

    int numPoints() const override { return 3; }
    int numLines() const override { return 3; }
    /// The mean of the three corners; undefined (1e30) while a corner is missing.
    geometry::Point centroid() const override;
    geometry::Point centre() const override { return centroid(); }
    /// Heron's formula on the corners; 0 while a corner is missing.
    double area() const override;
    double signedDistance(const geometry::Point& q) const override { return planeDistance(q); }
    /// Signed distance of q from the corners' plane along (c0 - c2) x (c1 - c2).
    double planeDistance(const geometry::Point& q) const;
    /// The area with the sign of the corners' sense: negative when they run clockwise.
    double signedArea() const override;
    bool is2d() const { return true; }
    void setFlag(const bool& flag) { flag_ = flag; }
    bool flag() const { return flag_; }

    /// The list attributes' element access.
    Line* lineAt(int index) const {
        return index >= 0 && index < static_cast<int>(lines_.size()) ? lines_[static_cast<std::size_t>(index)]
                                                                     : nullptr;
    }
    Point* cornerAt(int index) const {
        return index >= 0 && index < static_cast<int>(points_.size())
                   ? points_[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int cornerCount() const { return static_cast<int>(points_.size()); }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    void setCornerAt(Point* point, int index);
    void setLineAt(Line* line, int index);
    Point* firstCorner() const { return cornerAt(0); }
    Point* secondCorner() const { return cornerAt(1); }
    Point* thirdCorner() const { return cornerAt(2); }

private:
    bool corners(geometry::Point& a, geometry::Point& b, geometry::Point& c) const;

    kfx::XmlValues triangleValues_;
    bool flag_ = false;
};

} // namespace kfx
