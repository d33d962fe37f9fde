#pragma once

#include "kfx/shapes/Facet.h"

namespace kfx {

/// A facet of exactly four corners, which it makes itself and writes inside its element; it
/// has no boundary line objects (four empty line entries). Area and centroid rest on the
/// triangles (0, 1, 2) and (0, 2, 3).
class Quadrilateral : public Facet {
    KFX_OBJECT(Quadrilateral, Facet)
public:
    /// Four new corners at the origin.
    Quadrilateral();
    /// Four new corners at the positions.
    Quadrilateral(const geometry::Point& p0, const geometry::Point& p1, const geometry::Point& p2,
                  const geometry::Point& p3);
    explicit Quadrilateral(int prototype);
    ~Quadrilateral() override;
    Quadrilateral* create() const override { return new Quadrilateral(); }

    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    bool defaultShown() const override { return true; }
    QString defaultColorText() const override { return QStringLiteral("178, 178, 178, 255"); }

    int numPoints() const override { return 4; }
    int numLines() const override { return 4; }
    /// The four corners lie in one plane (or two of them coincide).
    bool is2d() const;
    /// The area, with the sign of the corners' sense (negative when they run clockwise seen
    /// from +z in the xy plane); 1e30 for corners out of one plane.
    double signedArea() const override;
    /// The area centroid; undefined (1e30) for corners out of one plane.
    geometry::Point centroid() const;
    geometry::Point centre() const override { return centroid(); }
    /// The quadrilateral has collapsed into a segment (within 0.001).
    bool isLine() const;

    /// Corner i (0 to 3). Setting one outside a file read moves the registration to it.
    Point* corner(int i) const;
    void setCorner(int i, Point* point);
    Point* corner0() const { return corner(0); }
    Point* corner1() const { return corner(1); }
    Point* corner2() const { return corner(2); }
    Point* corner3() const { return corner(3); }
    void setCorner0(Point* p) { setCorner(0, p); }
    void setCorner1(Point* p) { setCorner(1, p); }
    void setCorner2(Point* p) { setCorner(2, p); }
    void setCorner3(Point* p) { setCorner(3, p); }

private:
    void makeCorners(const geometry::Point* at);

    kfx::XmlValues quadValues_;
};

} // namespace kfx
