/*
 * Models a solid given by eight corner points and answers geometric queries on it: volume,
 * centroid, inside test and grid nodes. The queries that need every corner first copy the
 * coordinates through positions and give a fixed answer when one is missing. The face tables tie
 * the code to the corner numbering, so numbering, signs and tables must change together. Grid
 * nodes come from the bounding box and are kept when isInternal accepts them. Reading and writing
 * pass through the shared steps of Solid.
 */
#include "kfx/shapes/Hexahedron.h"

#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Point.h"

#include <QDomDocument>

#include <cmath>

namespace kfx {

namespace {
const QString hexahedronClass = QStringLiteral("kfx::Hexahedron");
const QString hexahedronTag = QStringLiteral("kfx_Hexahedron");

/// The faces in the order the inside test visits them, as (origin, first, second) corners: the
/// outward normal is (first - origin) x (second - origin).
constexpr int faceFrames[6][3] = {{6, 5, 1}, {5, 4, 0}, {4, 7, 3}, {7, 6, 2}, {2, 1, 0}, {7, 4, 5}};
/// The faces with their corners in the order that turns anticlockwise seen from outside.
constexpr int outwardFaces[6][4] = {{3, 2, 1, 0}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                    {7, 6, 2, 3}, {1, 2, 6, 5}, {4, 7, 3, 0}};
/// The signs of the corners about the centre, as placed for a new hexahedron.
constexpr int cornerSigns[8][3] = {{1, 1, -1},  {1, 1, 1},  {-1, 1, 1},  {-1, 1, -1},
                                   {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}};

// Triangle area from the side lengths: sides 3, 4 and 5 give s = 6, q = 36 and area 6. For a
// nearly flat triangle rounding can push q below zero, where the root would be NaN, so that case
// counts as no area.
double heron(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c) {
    const double e1 = a.distance(b), e2 = a.distance(c), e3 = b.distance(c);
    const double s = (e2 + e1 + e3) * 0.5;
    const double q = (s - e1) * s * (s - e2) * (s - e3);
    return q > 0.0 ? std::sqrt(q) : 0.0;
}

/// The area centroid of the face a-b-c-d from its triangles (a, b, c) and (a, c, d); the mean of
/// the corners when both have no area.
geometry::Point faceCentroid(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c,
                             const geometry::Point& d) {
    const geometry::Point c1 = (a + b + c) / 3.0;
    const geometry::Point c2 = (a + c + d) / 3.0;
    const double a1 = heron(a, b, c);
    const double a2 = heron(a, c, d);
    if (a1 + a2 == 0.0)
        return (a + b + c + d) / 4.0;
    // The centroid slides from c1 towards c2 by the second triangle's share of the area: areas 1
    // and 3 give w = 0.75. The test above keeps this division from being 0 / 0.
    const double w = a2 / (a1 + a2);
    return c1 + (c2 - c1) * w;
}

geometry::Vector toVector(const geometry::Point& p) { return p - geometry::Point(0, 0, 0); }
} // namespace

KFX_DEFINE_OBJECT(Hexahedron, Solid)

void Hexahedron::describeAttributes(AttributeSet& lists) {
    using H = Hexahedron;
    // Each index has its own getter and setter instance, since a member pointer cannot carry the
    // corner number. A corner that is read therefore goes through setCorner like one set by a
    // caller.
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<0>, &H::setCornerOf<0>, "p0", hexahedronTag));
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<1>, &H::setCornerOf<1>, "p1", hexahedronTag));
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<2>, &H::setCornerOf<2>, "p2", hexahedronTag));
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<3>, &H::setCornerOf<3>, "p3", hexahedronTag));
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<4>, &H::setCornerOf<4>, "p4", hexahedronTag));
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<5>, &H::setCornerOf<5>, "p5", hexahedronTag));
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<6>, &H::setCornerOf<6>, "p6", hexahedronTag));
    lists.xml.push_back(
        XmlAttributePointer<H, Point>::make(&H::cornerOf<7>, &H::setCornerOf<7>, "p7", hexahedronTag));
}

Hexahedron::Hexahedron() : Solid(std::size_t{8}) {
    // The points go straight into their slots, not through setCorner, and all start at the origin
    // until placeCorners spreads them out.
    for (std::size_t i = 0; i < 8; ++i)
        points_[i] = new Point(0.0, 0.0, 0.0);
    placeCorners(geometry::Point(0, 0, 0), geometry::Vector(1.0, 1.0, 1.0));
    // Adopting the first corner makes the hexahedron's view, which draws the corners it finds:
    // all eight are placed by then.
    for (Point* p : points_)
        adoptReferenced(p); // written with the hexahedron until a part takes it
    addObserver();
}

Hexahedron::Hexahedron(int prototype) : Solid(prototype, std::size_t{8}) {}

// Each corner lies half a size from the centre along each axis, on the side its sign gives. With
// centre 0 and sizes 1, corner 0 has the signs (1, 1, -1) and lands at (0.5, 0.5, -0.5). Missing
// corners are skipped.
void Hexahedron::placeCorners(const geometry::Point& c, const geometry::Vector& sizes) {
    for (std::size_t i = 0; i < 8; ++i)
        if (Point* p = points_[i])
            p->setXYZ(c.x() + cornerSigns[i][0] * sizes.x() * 0.5,
                      c.y() + cornerSigns[i][1] * sizes.y() * 0.5,
                      c.z() + cornerSigns[i][2] * sizes.z() * 0.5);
}

void Hexahedron::setCorner(int i, Point* point) {
    // The range is tested before the cast, as a negative int would turn into a huge unsigned
    // index. An index outside is ignored without a message.
    if (i < 0 || i > 7)
        return;
    setPointAt(static_cast<std::size_t>(i), point);
}

void Hexahedron::activate() {
    if (!isActive())
        Solid::activate();
}

void Hexahedron::deactivate() {
    if (isActive())
        Solid::deactivate();
}

// ---- XML ----

QDomElement Hexahedron::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    return solidLevelElement(document, given, hexahedronTag, hexahedronClass, staticXmlAttributes());
}

bool Hexahedron::readXml(const QDomElement& given, bool reportUnknown) {
    return readSolidLevel(given, reportUnknown, hexahedronTag, hexahedronClass, staticXmlAttributes(),
                          hexahedronValues_);
}

void Hexahedron::enterTreePass(TreePass pass, ReadContext& read) {
    enterSolidLevel(pass, read, hexahedronClass, hexahedronValues_);
}

void Hexahedron::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    forEachInSolidLevel(pass, visit);
}

void Hexahedron::leaveTreePass(TreePass pass, ReadContext& read) { leaveSolidLevel(pass, read); }

// ---- geometry ----

bool Hexahedron::positions(geometry::Point (&out)[8]) const {
    for (std::size_t i = 0; i < 8; ++i) {
        const Point* p = pointAt(i);
        if (!p)
            return false;
        out[i] = geometry::Point(p->x(), p->y(), p->z());
    }
    return true;
}

// Unlike positions, this goes on with the corners that are there when some are missing.
BoundingBox Hexahedron::boundingBox() const {
    BoundingBox box;
    for (const Point* p : points_)
        if (p)
            box.addPoint(geometry::Point(p->x(), p->y(), p->z()));
    return box;
}

geometry::Point Hexahedron::centroid() const {
    geometry::Point P[8];
    if (!positions(P))
        return geometry::Point(1e30, 1e30, 1e30);
    const geometry::Point f1 = faceCentroid(P[0], P[1], P[2], P[3]);
    const geometry::Point f2 = faceCentroid(P[4], P[5], P[6], P[7]);
    // Halfway between the two face centroids. For a new hexahedron these are (0, 0.5, 0) and (0,
    // -0.5, 0), which gives the origin.
    return f1 + (f2 - f1) / 2.0;
}

double Hexahedron::volume() const {
    geometry::Point P[8];
    if (!positions(P))
        return 0.0;
    geometry::Point middle(0, 0, 0);
    for (const geometry::Point& p : P)
        middle = middle + toVector(p) / 8.0;
    // Each face is cut into four triangles about its mean point, so that a face that is not
    // plane is taken the same way from both sides; each triangle spans a tetrahedron with the
    // middle of the solid.
    double sixTimes = 0.0;
    // Neighbouring faces run along their common edge in opposite directions, so the signed volumes
    // add up consistently. The table must keep that. For the unit cube each of the 24 triangles
    // adds 0.25, the sum is 6 and the volume 1.
    for (const auto& face : outwardFaces) {
        const geometry::Point m = (P[face[0]] + P[face[1]] + P[face[2]] + P[face[3]]) / 4.0;
        for (int k = 0; k < 4; ++k) {
            const geometry::Vector a = m - middle;
            const geometry::Vector b = P[face[k]] - middle;
            // The modulo closes the face: the fourth triangle joins corner 3 back to corner 0.
            const geometry::Vector c = P[face[(k + 1) % 4]] - middle;
            sixTimes += a.dot(b.crossProduct(c));
        }
    }
    return std::fabs(sixTimes) / 6.0;
}

bool Hexahedron::isInternal(const geometry::Point& q) {
    geometry::Point P[8];
    if (!positions(P))
        return false;
    for (const auto& frame : faceFrames) {
        const geometry::Point& o = P[frame[0]];
        // Three corners fix the plane of a face; the fourth is not looked at here.
        geometry::Vector n = (P[frame[1]] - o).crossProduct(P[frame[2]] - o);
        n.normalize();
        // With the outward unit normal this product is the signed distance from the plane,
        // negative inside. For the unit cube, (0.498, 0, 0) is 0.002 inside the nearest face and
        // passes, while (0.4995, 0, 0) is only 0.0005 inside and is refused.
        if ((q - o).dot(n) > -0.001)
            return false;
    }
    return true;
}

void Hexahedron::createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool) {
    const double sx = spacing.x(), sy = spacing.y(), sz = spacing.z();
    // The negated comparisons also catch NaN, which fails every ordering test. A zero spacing
    // would make the counts below infinite and the loops endless.
    if (!(sx > 0.0) || !(sy > 0.0) || !(sz > 0.0) || !std::isfinite(sx) || !std::isfinite(sy) ||
        !std::isfinite(sz))
        return;
    const BoundingBox box = boundingBox();
    if (box.isEmpty())
        return;
    // The grid starts at the corner of least x but greatest y and z, so ex points up its axis
    // while ey and ez point down theirs.
    const geometry::Point o(box.minX(), box.maxY(), box.maxZ());
    geometry::Vector ex = geometry::Point(box.maxX(), box.maxY(), box.maxZ()) - o;
    geometry::Vector ey = geometry::Point(box.minX(), box.minY(), box.maxZ()) - o;
    geometry::Vector ez = geometry::Point(box.minX(), box.maxY(), box.minZ()) - o;
    // The counts need the full edge lengths, so they are taken before the vectors are normalized.
    const double ny = std::floor(ey.length() / sy);
    const double nx = std::floor(ex.length() / sx);
    const double nz = std::floor(ez.length() / sz);
    ex.normalize();
    ey.normalize();
    ez.normalize();
    // Starting at 1 and stopping below the count keeps the grid off the box faces. An extent of 1
    // with spacing 0.25 gives the count 4 and steps 1 to 3; spacing 0.3 gives 3 and steps 1 and 2.
    for (double i = 1; i < ny; ++i)
        for (double j = 1; j < nx; ++j)
            for (double k = 1; k < nz; ++k) {
                const geometry::Point q = o + ((ey * (i * sy) + ex * (j * sx)) + ez * (k * sz));
                // The box can be larger than the solid, so each grid point is tested on its own.
                if (isInternal(q))
                    out.addNode(q, false);
            }
}

void Hexahedron::createAllInternalPoints(NodeList& out, const geometry::Vector& spacing) {
    createInternalPoints(out, spacing, false);
    for (Point* p : points_)
        if (p)
            p->createInternalPoints(out, spacing, false);
}

} // namespace kfx
