/*
 * Checks how a polygon is written to its XML element and read back, including the older form with
 * four named points, command-line overrides and absent lists. Most tests write a polygon with
 * write(), look at attributes and child elements, then rebuild it with read() and compare. Points
 * and lines of the polygon's own are nested in its element, while those held by a part appear only
 * as keys. Polygons that are read go to keep() once they are known not to be null.
 */
#include "PolygonFixture.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/object/XmlIO.h"

using namespace shapetest;

namespace {
// A parse error fails the test but does not stop it; the document is returned either way.
QDomDocument parse(const QString& text) {
    QDomDocument document;
    EXPECT_TRUE(document.setContent(text));
    return document;
}
} // namespace

TEST_F(PolygonTest, APolygonOfItsOwnPointsComesBackFromItsElement) {
    auto* p = keep(new kfx::Polygon());
    // Given coordinates instead of a kfx::Point, the polygon makes the points itself, which is why
    // they are written inside its element.
    for (XY xy : std::vector<XY>{{0, 0}, {2, 0}, {2, 1}, {0, 1}})
        p->addPoint(geometry::Point(xy.first, xy.second, 0));
    p->close();
    p->setThickness(3.5);
    const QDomDocument document = write(*p);
    const QDomElement root = document.documentElement();
    ASSERT_EQ(root.tagName(), "kfx_Polygon");
    EXPECT_FALSE(root.attribute("points").isEmpty());
    EXPECT_FALSE(root.attribute("lines").isEmpty());
    const QDomElement facet = root.firstChildElement();
    EXPECT_EQ(facet.tagName(), "kfx_Facet");
    EXPECT_EQ(facet.attribute("clk"), "-1");
    EXPECT_EQ(facet.attribute("thk"), "3.5");
    EXPECT_FALSE(facet.hasAttribute("ofPnts"));
    EXPECT_FALSE(facet.hasAttribute("thkF"));
    EXPECT_TRUE(facet.hasAttribute("k"));
    EXPECT_EQ(root.elementsByTagName("kfx_Point").count(), 4);
    EXPECT_EQ(root.elementsByTagName("kfx_StraightLine").count(), 4);

    auto* back = read<kfx::Polygon>(document);
    ASSERT_NE(back, nullptr);
    keep(back);
    EXPECT_EQ(corners(*back), corners(*p));
    ASSERT_EQ(back->numLines(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(back->point(i)->observers()->contains(back));
        // Reading builds new points even though the originals, with their keys, are still alive.
        EXPECT_NE(back->point(i), p->point(i));
    }
    EXPECT_TRUE(back->firstLineJoinsFirstPoints());
    EXPECT_EQ(back->thickness(), 3.5);
    // A second save gives the same file.
    EXPECT_EQ(write(*back).toString(), write(*back).toString());
}

TEST_F(PolygonTest, TheOldFourPointFormIsJoinedInTheOrderOfItsNames) {
    // The corners stand in the element in reverse order of their names.
    const QDomDocument document = parse(R"(
        <kfx_Polygon p4="4" p3="3" p2="2" p1="1">
          <kfx_Facet k="9"/>
          <kfx_Point k="1" x="0" y="0"/>
          <kfx_Point k="2" x="1" y="0"/>
          <kfx_Point k="3" x="1" y="1"/>
          <kfx_Point k="4" x="0" y="1"/>
        </kfx_Polygon>)");
    auto* p = read<kfx::Polygon>(document);
    ASSERT_NE(p, nullptr);
    keep(p);
    EXPECT_EQ(corners(*p), (std::vector<XY>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    ASSERT_EQ(p->numLines(), 4); // rebuilt after the read
    EXPECT_EQ(p->line(3)->firstPoint(), p->point(0));
    EXPECT_EQ(p->line(3)->lastPoint(), p->point(3));
    // Joined in the order of the attributes, p4 to p1, the corners would run clockwise and the
    // area would be negative.
    EXPECT_GT(p->signedArea(), 0);
}

TEST_F(PolygonTest, AnOverriddenListReplacesTheListInsteadOfAppending) {
    auto* p = keep(new kfx::Polygon());
    for (XY xy : std::vector<XY>{{0, 0}, {1, 0}, {1, 1}})
        p->addPoint(geometry::Point(xy.first, xy.second, 0));
    p->close();
    const QDomDocument document = write(*p);
    // The command line names the polygon and its points by their keys in the file.
    const int fileKey = document.documentElement().firstChildElement().attribute("k").toInt();
    const QStringList points = document.documentElement().attribute("points").split(',');
    ASSERT_EQ(points.size(), 3);
    kfx::PropertyOverrides overrides;
    // Names the first and last point only. Appending to the list in the file would give 3 + 2 = 5
    // points instead of 2.
    overrides.addPropertyOverride(fileKey, "points", points[0] + "," + points[2]);
    kfx::ReadContext context(overrides);
    auto* back = read<kfx::Polygon>(document, &context);
    ASSERT_NE(back, nullptr);
    keep(back);
    ASSERT_EQ(back->numPoints(), 2);
    EXPECT_EQ(*back->point(0), geometry::Point(0, 0, 0));
    EXPECT_EQ(*back->point(1), geometry::Point(1, 1, 0));
    // The line list is not overridden, so the edges 1-2 and 0-2 from the file still end at this
    // point.
    EXPECT_EQ(back->point(1)->observers()->count(), 3u); // two edges and the polygon, once
}

TEST_F(PolygonTest, PartPointsAreNamedByKeyOnly) {
    kfx::Part part;
    std::vector<kfx::Point*> held;
    for (XY xy : std::vector<XY>{{0, 0}, {1, 0}, {1, 1}}) {
        held.push_back(new kfx::Point(xy.first, xy.second, 0.0));
        part.addShape(held.back());
    }
    kfx::Polygon* p = polygonOver(held);
    // The lines go to the part as well; otherwise the polygon would have to write them itself.
    for (int i = 0; i < p->numLines(); ++i)
        part.addShape(p->line(i));
    const QDomElement root = write(*p).documentElement();
    EXPECT_EQ(root.elementsByTagName("kfx_Point").count(), 0);
    EXPECT_EQ(root.elementsByTagName("kfx_StraightLine").count(), 0);
    EXPECT_EQ(root.attribute("points"),
              QString("%1,%2,%3").arg(held[0]->key()).arg(held[1]->key()).arg(held[2]->key()));
    // Deleted by hand while the part still exists, and taken off the fixture's list so that
    // TearDown does not delete it again.
    polygons.erase(std::find(polygons.begin(), polygons.end(), p));
    delete p;
    // Lines go before points, since a point refuses remove() while a shape is built on it. Both
    // loops run over copies because remove() changes the containers.
    const std::vector<kfx::Shape*> lines = part.linesContainer()->elements();
    for (kfx::Shape* s : lines)
        s->remove();
    const std::vector<kfx::Shape*> left = part.pointsContainer()->elements();
    for (kfx::Shape* s : left)
        s->remove();
}

TEST_F(PolygonTest, AMissingListIsReportedAndLeavesTheListAsItIs) {
    auto* empty = keep(new kfx::Polygon());
    const QDomDocument document = write(*empty);
    EXPECT_FALSE(document.documentElement().hasAttribute("points"));
    EXPECT_FALSE(document.documentElement().hasAttribute("lines"));

    // Only the increase is checked, as earlier diagnostics may already have been counted.
    const int before = kfx::diagnosticCount();
    testing::internal::CaptureStdout();
    auto* back = read<kfx::Polygon>(document);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(back, nullptr);
    keep(back);
    EXPECT_EQ(back->numPoints(), 0);
    EXPECT_EQ(back->numLines(), 0);
    // One report for each of the two lists that the element lacks.
    EXPECT_EQ(kfx::diagnosticCount() - before, 2);
    for (const char* list : {"Point", "Line"}) {
        const std::string expected = std::string("No default value for XmlAttribList in function "
                                                 "kfx::XmlAttribList<class kfx::Polygon,class kfx::") +
                                     list + ">::setDefaultVal";
        EXPECT_NE(printed.find(expected), std::string::npos) << printed;
    }

    // Asking a list for its default is reported too and answers -1; the list stays as it is.
    kfx::XmlAttrib* points = kfx::Polygon::staticXmlAttributes().find("points");
    ASSERT_NE(points, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(points->defaultValue(back).toInt(), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("::getDefaultVal"), std::string::npos);
    kfx::Polygon* square = polygon({{0, 0}, {1, 0}, {1, 1}});
    // The capture keeps the report out of the test output. The call answers true, yet the three
    // points stay as they were.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(points->setToDefault(square, false));
    (void)testing::internal::GetCapturedStdout();
    EXPECT_EQ(square->numPoints(), 3);
}
