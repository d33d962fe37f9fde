/*
 * Checks the solid shapes: their volume, bounding box, centroid, point and segment classification,
 * inner nodes, file round trip and links to their points. The tests build solids on points from
 * the fixture or on the corners a hexahedron makes for itself, then compare the answers with
 * values worked out by hand. Links are tested by counting how often a solid stands among the
 * observers of a point, because that registration decides whether a point may be removed and
 * whether it goes when its solid lets go. The file tests write a shape to a DOM document, read it
 * back, and check both the XML levels and the rebuilt links.
 */
#include "PolygonFixture.h"

#include "kfxcore/Compare.h"
#include "kfx/object/Node.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Cylinder.h"
#include "kfx/shapes/Hexahedron.h"
#include "kfx/shapes/Sphere.h"

#include <cmath>
#include <numbers>

using namespace shapetest;

namespace {

// Kept apart from the library's own constants, so the expected volumes don't depend on the code
// under test.
constexpr double solidTestPi = std::numbers::pi;

/// The corner positions of a hexahedron.
std::vector<geometry::Point> cornersOf(const kfx::Hexahedron& h) {
    // Copies coordinates instead of pointers, so the result can be compared with a plain list of
    // positions and stays valid when a corner is later replaced or deleted.
    std::vector<geometry::Point> out;
    for (int i = 0; i < 8; ++i)
        out.emplace_back(h.corner(i)->x(), h.corner(i)->y(), h.corner(i)->z());
    return out;
}

// The tolerance is absolute and applied per axis, which suits the coordinates used here, all of
// them below 10 in size. The text names the failing case, since the helper is called from loops
// and several times in one test.
void expectNear(const geometry::Point& got, const geometry::Point& want, const std::string& what) {
    EXPECT_NEAR(got.x(), want.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), want.y(), 1e-9) << what;
    EXPECT_NEAR(got.z(), want.z(), 1e-9) << what;
}

// Counts occurrences instead of answering yes or no: 1 means linked once, 0 means let go, and 2
// would reveal a solid registered twice on the same point.
int observersOf(const kfx::Shape* shape, const kfx::Shape* observer) {
    int n = 0;
    for (const kfx::Shape* s : shape->observers()->elements())
        n += s == observer ? 1 : 0;
    return n;
}

} // namespace

class SolidTest : public PolygonTest {
protected:
    /// A hexahedron whose corners are test points at the positions, its own corners let go of.
    kfx::Hexahedron* hexahedronOver(const std::vector<geometry::Point>& at) {
        // The caller gets a raw pointer and has to delete it. The list needs at least eight
        // positions, because the index isn't checked.
        auto* h = new kfx::Hexahedron();
        for (int i = 0; i < 8; ++i)
            h->setCorner(i, point(at[i].x(), at[i].y(), at[i].z()));
        return h;
    }
    /// A box with the base (0,0) (4,0) (4,2) (0,6) from z = 0 to z = 2.
    static std::vector<geometry::Point> prism() {
        // The base is a trapezoid with the parallel sides 6 (at x = 0) and 2 (at x = 4), 4 apart,
        // so its area is (6 + 2) / 2 * 4 = 16 and the volume over the height 2 is 32. Corner i + 4
        // lies straight above corner i.
        return {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 6, 0}, {0, 0, 2}, {4, 0, 2}, {4, 2, 2}, {0, 6, 2}};
    }
};

// Goes through the base class pointer, so one loop covers what the three solids must agree on, and
// then checks the cylinder's own formula and box. The solids are locals and so are destroyed
// before the fixture's TearDown runs.
TEST_F(SolidTest, EverySolidIsThreeDimensionalAndShowsItsVolumeReadOnly) {
    kfx::Point* centre = point(1, 2, 3);
    kfx::Sphere sphere;
    sphere.setCentroidPoint(centre);
    sphere.setRadius(2.0);
    kfx::Cylinder cylinder;
    cylinder.setCentroidPoint(centre);
    kfx::Hexahedron cube;
    struct Row {
        kfx::Solid* solid;
        double volume;
        int points, lines;
    };
    // The sphere of radius 2 has 8 * 4π / 3, about 33.51. The cylinder has had neither radius nor
    // height set, so its volume is 0. Sphere and cylinder own up to one point, the centroid, and
    // no lines; the cube has 8 corners and 12 edges.
    for (const Row& r : {Row{&sphere, std::pow(2.0, 3.0) * (solidTestPi * 4.0) / 3.0, 1, 0},
                         Row{&cylinder, 0.0, 1, 0}, Row{&cube, 1.0, 8, 12}}) {
        const std::string name = r.solid->className().toQString().toStdString();
        EXPECT_TRUE(r.solid->is3D()) << name;
        EXPECT_FALSE(r.solid->is2D() || r.solid->is1D() || r.solid->is0D()) << name;
        EXPECT_FALSE(r.solid->reservedQuery()) << name;
        EXPECT_EQ(r.solid->numPoints(), r.points) << name;
        EXPECT_EQ(r.solid->numLines(), r.lines) << name;
        // The volume is read through the attribute rows, the way a property list would get it, and
        // not by calling volume(). A missing row ends the test here, before the pointer is used.
        kfx::PEAttributes rows;
        r.solid->peAttributesFor(rows);
        const kfx::PEAttrib* volume = rows.find("Volume (m<sup>3</sup>");
        ASSERT_NE(volume, nullptr) << name;
        EXPECT_TRUE(volume->isReadOnly()) << name;
        EXPECT_NEAR(volume->value(r.solid).toDouble(), r.volume, 1e-12) << name;
    }
    // The base class can't be made by name: the prototype answers null for it.
    EXPECT_EQ(kfx::Prototype::instance().create("kfx::Solid"), nullptr);

    struct CylinderCase {
        double radius, height, volume;
    };
    // Radius squared times π times height: 0.5 * 0.5 * π * 2 gives π / 2, about 1.5708. In the
    // last row the height 0 makes the volume 0 although the radius is negative.
    for (const CylinderCase& c : {CylinderCase{2.0, 3.0, ((2.0 * 2.0) * solidTestPi) * 3.0},
                                  CylinderCase{1.0, 1.0, 3.141592653589793},
                                  CylinderCase{0.5, 2.0, 1.5707963267948966}, CylinderCase{-1.0, 0.0, 0.0}}) {
        cylinder.setRadius(c.radius);
        cylinder.setHeight(c.height);
        EXPECT_DOUBLE_EQ(cylinder.volume(), c.volume) << c.radius << " " << c.height;
    }
    cylinder.setRadius(1);
    cylinder.setHeight(4);
    // The axis runs along z and the centroid sits at half the height. With the centre (1, 2, 3),
    // radius 1 and height 4, x starts at 1 - 1 = 0, y ends at 2 + 1 = 3, and z spans 3 - 2 = 1 to
    // 3 + 2 = 5.
    const kfx::BoundingBox box = cylinder.boundingBox();
    EXPECT_EQ(box.minX(), 0);
    EXPECT_EQ(box.maxY(), 3);
    EXPECT_EQ(box.minZ(), 1);
    EXPECT_EQ(box.maxZ(), 5);
    // The cylinder answers -1 even for its own centre, while a sphere answers 1 for the same
    // question, so callers can't treat the two results alike.
    EXPECT_EQ(cylinder.classifyPoint(1, 2, 3), -1);
    // Two solids share this one point. Each must appear once, and the later changes of radius and
    // height must not have registered the cylinder again.
    EXPECT_EQ(observersOf(centre, &sphere), 1);
    EXPECT_EQ(observersOf(centre, &cylinder), 1);
}

// Starts with a sphere that has no centroid, which must answer 0 and an empty box, and then uses
// the unit sphere at the origin for all further cases.
TEST_F(SolidTest, ASphereTellsWherePointsAndSegmentsLie) {
    kfx::Sphere sphere;
    EXPECT_EQ(sphere.classifySegment({0, 0, 0}, {1, 0, 0}), 0); // no centroid: nothing to say
    EXPECT_TRUE(sphere.boundingBox().isEmpty());
    sphere.setCentroidPoint(point(0, 0, 0));
    sphere.setRadius(1.0);

    struct PointCase {
        geometry::Point at;
        int flags;
    };
    // The expected results are 1 inside, 7 on the surface and 2 outside. The point (0.6, 0.8, 0)
    // is on the surface because 0.36 + 0.64 = 1, which tests a surface point away from the axes.
    for (const PointCase& c : {PointCase{{0, 0, 0}, 1}, PointCase{{0, 1, 0}, 7}, PointCase{{0.6, 0.8, 0}, 7},
                               PointCase{{0, 0, 1.5}, 2}})
        EXPECT_EQ(sphere.classifyPoint(c.at), c.flags) << c.at;

    struct SegmentCase {
        const char* what;
        geometry::Point p1, p2;
        int flags;
    };
    // A segment that meets the surface nowhere gives 1, whether it lies wholly inside or wholly
    // outside; one that meets it gives 3. A tangent line adds 0x800 even if the contact is beyond
    // the ends: from (1, 1, 0) to (3, 1, 0) the line touches at (0, 1, 0), so the result is 0x801.
    // The last row has no direction at all and must still give an answer.
    const SegmentCase cases[] = {
        {"line misses the ball", {-2, 2, 0}, {2, 2, 0}, 1},
        {"through the ball, ends outside", {-2, 0, 0}, {2, 0, 0}, 3},
        {"ends on the sphere", {-1, 0, 0}, {1, 0, 0}, 3},
        {"ends inside", {-0.5, 0, 0}, {0.5, 0, 0}, 1},
        {"tangent, contact outside the segment", {1, 1, 0}, {3, 1, 0}, 0x801},
        {"tangent, contact between the ends", {-2, 1, 0}, {2, 1, 0}, 0x803},
        {"one end inside, one outside", {0, 0, 0}, {0, 0, 3}, 3},
        {"a single point inside", {0.2, 0, 0}, {0.2, 0, 0}, 1},
    };
    for (const SegmentCase& c : cases)
        EXPECT_EQ(sphere.classifySegment(c.p1, c.p2), c.flags) << c.what;
}

// A sphere has one radius, so uneven factors can't be applied per axis. The test fixes what
// happens to the radius and shows that the shared centroid point itself is moved.
TEST_F(SolidTest, ASphereScalesItsRadiusAndMovesItsCentroid) {
    kfx::Point* centre = point(1, 1, 1);
    kfx::Sphere sphere;
    sphere.setCentroidPoint(centre);
    sphere.setRadius(3.0);
    kfx::BoundingBox box = sphere.boundingBox();
    EXPECT_EQ(box.minX(), -2);
    EXPECT_EQ(box.maxZ(), 4);

    // The radius grows by the mean of the three factors: 3 * (2 + 1 + 1) / 3 = 4. The centroid is
    // scaled per axis about the origin, so (1, 1, 1) becomes (2, 1, 1).
    sphere.scale(2, 1, 1);
    EXPECT_DOUBLE_EQ(sphere.radius(), 4.0);
    EXPECT_EQ(*centre, geometry::Point(2, 1, 1));
    sphere.scale(2, 2, 2);
    EXPECT_DOUBLE_EQ(sphere.radius(), 8.0);
    sphere.translate(1, -1, 0.5);
    EXPECT_DOUBLE_EQ(sphere.radius(), 8.0);
    // The second scaling took the centroid to (4, 2, 2), and the translation adds (1, -1, 0.5).
    // Both the point and the sphere's own answer are compared, so a cached centroid would show up
    // here.
    EXPECT_EQ(*centre, geometry::Point(5, 1, 2.5));
    EXPECT_EQ(sphere.centroid(), geometry::Point(5, 1, 2.5));
}

// The centroid is stored as a key in the attribute "cent" and must be resolved to a point again on
// reading. The observer count after reading shows that the link was made once, not once per step
// of the load.
TEST_F(SolidTest, SpheresAndCylindersComeBackFromAFileLinkedOnceToTheirCentroid) {
    kfx::Point* centre = point(1, 2, 3);
    kfx::Sphere sphere;
    sphere.setCentroidPoint(centre);
    sphere.setRadius(2.5);
    QDomDocument document = write(sphere);
    QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "kfx_Sphere");
    EXPECT_EQ(root.attribute("rad"), "2.5");
    EXPECT_EQ(root.attribute("cent").toInt(), centre->key());
    // Each class level has its own element nested in that of the derived class: Sphere holds
    // Solid, which holds Shape. The Solid level has no attributes but must still be there.
    const QDomElement solidLevel = root.firstChildElement();
    EXPECT_EQ(solidLevel.tagName(), "kfx_Solid");
    EXPECT_TRUE(solidLevel.attributes().isEmpty());
    EXPECT_EQ(solidLevel.firstChildElement().tagName(), "kfx_Shape");
    // The centroid, which nothing holds, is written with the sphere (once) and stays the test's.
    EXPECT_EQ(root.elementsByTagName("kfx_Point").count(), 1);
    EXPECT_EQ(centre->parent(), nullptr);

    auto* back = read<kfx::Sphere>(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->radius(), 2.5);
    ASSERT_NE(back->centroidPoint(), nullptr);
    EXPECT_EQ(back->centroid(), geometry::Point(1, 2, 3));
    EXPECT_EQ(observersOf(back->centroidPoint(), back), 1);
    back->remove(); // its centroid, which nothing else uses, goes with it

    kfx::Cylinder cylinder;
    cylinder.setCentroidPoint(centre);
    cylinder.setRadius(0.5);
    cylinder.setHeight(4);
    document = write(cylinder);
    // The root has to be fetched again, because the earlier handle still refers to the sphere's
    // document.
    root = document.documentElement();
    EXPECT_EQ(root.tagName(), "kfx_Cylinder");
    EXPECT_EQ(root.attribute("hght"), "4");
    auto* again = read<kfx::Cylinder>(document);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->radius(), 0.5);
    EXPECT_EQ(again->height(), 4);
    EXPECT_EQ(again->centroid(), geometry::Point(1, 2, 3));
    EXPECT_EQ(observersOf(again->centroidPoint(), again), 1);
    delete again;

    // Without "rad" and "hght" both stay 0, so the volume shows 0.
    root.removeAttribute("rad");
    // A QDomElement is a handle to the node inside the document, so the attributes removed here
    // are also missing from what the next read gets.
    root.removeAttribute("hght");
    auto* bare = read<kfx::Cylinder>(document);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->volume(), 0.0);
    delete bare;
}

// Fixes the corner order that other code can rely on: corners 0 to 3 lie at y = 0.5 and 4 to 7 at
// y = -0.5, with corner i + 4 opposite corner i.
TEST_F(SolidTest, ANewHexahedronIsTheUnitCube) {
    kfx::Hexahedron cube;
    const std::vector<geometry::Point> expected{{0.5, 0.5, -0.5},  {0.5, 0.5, 0.5},   {-0.5, 0.5, 0.5},
                                                {-0.5, 0.5, -0.5}, {0.5, -0.5, -0.5}, {0.5, -0.5, 0.5},
                                                {-0.5, -0.5, 0.5}, {-0.5, -0.5, -0.5}};
    EXPECT_EQ(cornersOf(cube), expected);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(observersOf(cube.corner(i), &cube), 1) << i;
    const kfx::BoundingBox box = cube.boundingBox();
    EXPECT_EQ(box.minX(), -0.5);
    EXPECT_EQ(box.maxZ(), 0.5);
    EXPECT_EQ(cube.centroid(), geometry::Point(0, 0, 0));
    EXPECT_DOUBLE_EQ(cube.volume(), 1.0);

    struct Inside {
        geometry::Point at;
        bool inside;
    };
    // Inside is meant strictly and with a margin: 0.498 still counts, but 0.4999, which is within
    // the cube by 0.0001, doesn't. Points on a face are outside.
    for (const Inside& c :
         {Inside{{0, 0, 0}, true}, Inside{{0.498, 0, 0}, true}, Inside{{0.4999, 0, 0}, false},
          Inside{{0.5, 0, 0}, false}, Inside{{2, 0, 0}, false}, Inside{{0, -0.4999, 0}, false},
          Inside{{0, 0, 0.498}, true}})
        EXPECT_EQ(cube.isInternal(c.at), c.inside) << c.at;
}

TEST_F(SolidTest, AHexahedronLaysNodesOnAGridStrictlyInside) {
    kfx::Hexahedron cube;
    struct Case {
        double spacing;
        std::size_t count;
        geometry::Point first;
    };
    // A spacing of 0.25 leaves the positions -0.25, 0 and 0.25 on each axis, so 3 * 3 * 3 = 27
    // nodes; 0.3 leaves two per axis, so 8. A spacing wider than the cube, zero or negative must
    // give no nodes instead of looping or failing.
    for (const Case& c :
         {Case{0.25, 27, {-0.25, 0.25, 0.25}}, Case{0.5, 1, {0, 0, 0}}, Case{0.3, 8, {-0.2, 0.2, 0.2}},
          Case{2.0, 0, {}}, Case{0.0, 0, {}}, Case{-0.25, 0, {}}}) {
        kfx::NodeList nodes;
        cube.createInternalPoints(nodes, geometry::Vector(c.spacing, c.spacing, c.spacing), true);
        ASSERT_EQ(nodes.size(), c.count) << c.spacing;
        if (c.count > 0)
            expectNear(*nodes.at(0)->point(), c.first, "first node at spacing " + std::to_string(c.spacing));
    }
    // Fixes the order of the nodes: z runs fastest and falls from 0.25 to -0.25, then x moves up a
    // step and z starts over.
    kfx::NodeList nodes;
    cube.createInternalPoints(nodes, geometry::Vector(0.25, 0.25, 0.25), false);
    expectNear(*nodes.at(1)->point(), {-0.25, 0.25, 0}, "second node");
    expectNear(*nodes.at(2)->point(), {-0.25, 0.25, -0.25}, "third node");
    expectNear(*nodes.at(3)->point(), {0, 0.25, 0.25}, "fourth node");

    // The grid nodes come first and the eight corners follow in corner order, so the list has 1 +
    // 8 entries at a spacing of 0.5.
    kfx::NodeList all;
    cube.createAllInternalPoints(all, geometry::Vector(0.5, 0.5, 0.5));
    ASSERT_EQ(all.size(), 9u);
    expectNear(*all.at(0)->point(), {0, 0, 0}, "grid node");
    for (int i = 0; i < 8; ++i)
        expectNear(*all.at(1 + i)->point(), cornersOf(cube)[i], "corner " + std::to_string(i));
}

TEST_F(SolidTest, AHexahedronOfAnyShapeHasItsCentroidAndVolume) {
    // Weighting the triangle centroids by area gives x = (4 * 8/3 + 12 * 4/3) / 16 = 5/3 and y =
    // (4 * 2/3 + 12 * 8/3) / 16 = 13/6. A plain mean of the corners would give (2, 2), so this
    // base tells the two methods apart.
    kfx::Hexahedron* h = hexahedronOver(prism());
    // Each face's triangles have the areas 4 and 12.
    expectNear(h->centroid(), {5.0 / 3, 13.0 / 6, 1}, "centroid");
    EXPECT_NEAR(h->volume(), 32.0, 1e-12);

    // Corners in the other sense (the faces swapped) enclose the same volume; a skewed box the
    // volume of its base times its height.
    std::vector<geometry::Point> mirrored = prism();
    std::rotate(mirrored.begin(), mirrored.begin() + 4, mirrored.end());
    kfx::Hexahedron* m = hexahedronOver(mirrored);
    EXPECT_NEAR(m->volume(), 32.0, 1e-12);
    // The base is 2 by 3 and the top is shifted by (1, 1) at height 5, so the volume is 6 * 5 =
    // 30. The centroid lies halfway between the face centres (1, 1.5, 0) and (2, 2.5, 5).
    std::vector<geometry::Point> skewed{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0},
                                        {1, 1, 5}, {3, 1, 5}, {3, 4, 5}, {1, 4, 5}};
    kfx::Hexahedron* s = hexahedronOver(skewed);
    EXPECT_NEAR(s->volume(), 30.0, 1e-12);
    expectNear(s->centroid(), {1.5, 2, 2.5}, "skewed centroid");

    // A face with no area has the mean of its corners as its centroid; nothing fails.
    std::vector<geometry::Point> flat(8, geometry::Point(1, 1, 1));
    kfx::Hexahedron* f = hexahedronOver(flat);
    expectNear(f->centroid(), {1, 1, 1}, "collapsed centroid");
    EXPECT_EQ(f->volume(), 0.0);
    EXPECT_FALSE(f->isInternal(geometry::Point(1, 1, 1)));
    kfx::NodeList none;
    f->createAllInternalPoints(none, geometry::Vector(0.1, 0.1, 0.1));
    EXPECT_EQ(none.size(), 8u); // the corners only

    h->translate(1, 0, 0);
    expectNear(h->centroid(), {8.0 / 3, 13.0 / 6, 1}, "moved centroid");
    EXPECT_EQ(h->boundingBox().minX(), 1);
    for (kfx::Hexahedron* x : {h, m, s, f})
        delete x;
}

// Follows the corners through their whole life: made by the hexahedron, replaced, written by the
// part, read back, shared by two hexahedra and finally deleted.
TEST_F(SolidTest, AHexahedronReadFromAFileTakesTheFilesCornersAndLetsItsOwnGo) {
    auto* part = new kfx::Part();
    std::vector<kfx::Point*> corners;
    for (const geometry::Point& at : prism()) {
        corners.push_back(new kfx::Point(at));
        part->addShape(corners.back());
    }
    auto* h = new kfx::Hexahedron();
    // The key list and the key are noted before setCorner, because the corner object may be gone
    // afterwards. Holding the list by shared_ptr keeps it usable for the lookup that proves the
    // corner is gone.
    std::vector<std::pair<std::shared_ptr<kfx::List>, int>> ownKeys;
    for (int i = 0; i < 8; ++i) {
        ownKeys.emplace_back(h->corner(i)->sharedKeyList(), h->corner(i)->key());
        h->setCorner(i, corners[static_cast<std::size_t>(i)]);
    }
    for (const auto& [keys, key] : ownKeys)
        EXPECT_EQ(keys->object(key), nullptr) << "a corner the hexahedron made lingers";
    part->addShape(h);

    const QDomDocument document = write(*part);
    const QDomElement element = document.elementsByTagName("kfx_Hexahedron").at(0).toElement();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(element.attribute(QString("p%1").arg(i)).toInt(),
                  corners[static_cast<std::size_t>(i)]->key());
    EXPECT_EQ(element.elementsByTagName("kfx_Point").count(), 0); // the part writes them

    kfx::Part* back = read<kfx::Part>(document);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->solidsContainer()->count(), 1u);
    auto* h2 = dynamic_cast<kfx::Hexahedron*>(back->solidsContainer()->at(0));
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(cornersOf(*h2), prism());
    for (int i = 0; i < 8; ++i) {
        // The corners must be the part's points and not copies held by the hexahedron, and reading
        // must have linked them once.
        EXPECT_EQ(h2->corner(i)->parent(), static_cast<kfx::Parent*>(back)) << i;
        EXPECT_EQ(observersOf(h2->corner(i), h2), 1) << i;
    }
    // The corners the read hexahedron made went when the file's replaced them: writing it again
    // writes no point of its own.
    const QDomDocument again = write(*back);
    EXPECT_EQ(
        again.elementsByTagName("kfx_Hexahedron").at(0).toElement().elementsByTagName("kfx_Point").count(),
        0);
    EXPECT_EQ(again.elementsByTagName("kfx_Point").count(), 8);

    // A second hexahedron on the face p4..p7 shares four corners: removing the first keeps them.
    auto* next = new kfx::Hexahedron();
    for (int i = 0; i < 4; ++i)
        next->setCorner(i, h2->corner(4 + i));
    back->addShape(next);
    h2->remove();
    EXPECT_EQ(back->solidsContainer()->count(), 1u);
    // The four corners used by h2 alone go with it and the four shared ones stay. The corners that
    // the second hexahedron made for itself are not among the part's points, or the count would be
    // higher.
    EXPECT_EQ(back->pointsContainer()->count(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(observersOf(next->corner(i), next), 1) << i;
    // A part deletes its solids but not its points.
    const std::vector<kfx::Shape*> left = back->pointsContainer()->elements();
    delete back;
    for (kfx::Shape* p : left)
        delete p;
    delete part;
    for (kfx::Point* p : corners)
        delete p;
}

// Replacing a corner must move the registration from the old point to the new one. If the old link
// stayed, the old point would count as used; if the new one were missing, the point could be
// removed while the hexahedron still refers to it.
TEST_F(SolidTest, AHexahedronCornerOverrideIsLinked) {
    kfx::Hexahedron* h = hexahedronOver(prism());
    kfx::Point* old = h->corner(3);
    kfx::Point* replacement = point(0, 5, 0);
    h->setCorner(3, replacement);
    EXPECT_EQ(observersOf(replacement, h), 1);
    EXPECT_EQ(observersOf(old, h), 0);
    replacement->remove(); // refused: the hexahedron uses it
    EXPECT_EQ(h->corner(3), replacement);
    delete h;
    // Deleting the hexahedron has to withdraw its registration, or the point would keep a pointer
    // to a dead observer.
    EXPECT_FALSE(replacement->isObserved());
}
