#pragma once

#include "kfx/shapes/Solid.h"

namespace kfx {

/// A solid of eight corners p0 to p7 and six four-cornered faces. p0-p1-p2-p3 run along one face
/// and p4-p5-p6-p7 along the opposite one in the same sense, p4 facing p0; the corners need not
/// form a box. A new hexahedron makes its own corners at the unit cube about the origin; reading a
/// file points them at the file's points.
class Hexahedron : public Solid {
    KFX_OBJECT(Hexahedron, Solid)
public:
    /// Eight corners of its own at the unit cube about the origin.
    Hexahedron();
    explicit Hexahedron(int prototype);
    Hexahedron* create() const override { return new Hexahedron(); }

    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    void activate() override;
    void deactivate() override;

    /// Corner i (0 to 7), null outside.
    Point* corner(int i) const { return i >= 0 ? pointAt(static_cast<std::size_t>(i)) : nullptr; }
    /// Sets corner i and links it; a former corner is let go of (and deleted when the hexahedron
    /// made or read it and nothing else uses it).
    void setCorner(int i, Point* point);
    template <int I> Point* cornerOf() const { return corner(I); }
    template <int I> void setCornerOf(Point* point) { setCorner(I, point); }

    /// The enclosed volume: the faces, each cut into four triangles about its mean point, summed
    /// as signed tetrahedra with the mean of the corners; its magnitude, so that corners in the
    /// other sense give the same volume.
    double volume() const override;
    bool reservedQuery() const override { return false; }
    int numLines() const override { return 12; }
    BoundingBox boundingBox() const override;
    /// The midpoint of the area centroids of the faces p0-p1-p2-p3 and p4-p5-p6-p7 (the centre
    /// of a parallelepiped); undefined (1e30) while a corner is missing.
    geometry::Point centroid() const override;
    /// At least 0.001 inside every face plane. False while a corner is missing or a face has no
    /// normal.
    bool isInternal(const geometry::Point& q) override;
    /// Nodes on the grid of the spacings strictly inside the bounding box that lie inside;
    /// nothing for a spacing that is not positive.
    void createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool flag) override;
    /// The grid nodes, then one node at each corner, p0 first.
    void createAllInternalPoints(NodeList& out, const geometry::Vector& spacing) override;

private:
    /// Puts the corners at the box of the sizes about the centre.
    void placeCorners(const geometry::Point& centre, const geometry::Vector& sizes);
    bool positions(geometry::Point (&out)[8]) const;

    kfx::XmlValues hexahedronValues_;
};

} // namespace kfx
