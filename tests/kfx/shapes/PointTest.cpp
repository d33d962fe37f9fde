/*
 * Checks the ordering, XML form, colours, displacement and removal of points, lines and a facet,
 * and the positions that tie a point to a line. The round trips turn an object into a DOM document
 * through the fixture's write, build a new object from it with read, and then compare values and
 * recorded failures. PositionTest adds a line between two movable points; its tests create a
 * position, move an end and ask for an update. The current load case and the view registrations
 * live outside the tested objects, so the tests that set them also reset or clear them.
 */
#include "ShapeFixture.h"

#include "common/PlainFacet.h"
#include "geometry/Transformation.h"
#include "kfxcore/Color.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/object/ReadContext.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PointPosition.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/StraightLine.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <vector>

namespace {

using shapetest::ShapeTest;

TEST_F(ShapeTest, PointsAtTheSameCoordinatesStayDistinctInKeyOrder) {
    struct ByPosition {
        bool operator()(const kfx::Point* a, const kfx::Point* b) const { return *a < *b; }
    };
    kfx::Point first(1, 2, 0), second(1, 2, 0), left(0, 5, 0);
    // The expected order below rests on the first point having the smaller key, so the test stops
    // here if that does not hold.
    ASSERT_LT(first.key(), second.key());
    // Inserted in either order, the set holds all three: by coordinates, then by key.
    for (bool reversed : {false, true}) {
        // A std::set drops an element that compares equivalent to one it holds. Were only
        // coordinates compared, one of the two points at (1, 2, 0) would be lost; the key breaks
        // the tie, and left comes first because its x is 0.
        std::set<kfx::Point*, ByPosition> points;
        if (reversed)
            points = {&second, &left, &first};
        else
            points = {&first, &second, &left};
        EXPECT_EQ(std::vector<kfx::Point*>(points.begin(), points.end()),
                  (std::vector<kfx::Point*>{&left, &first, &second}));
    }
    // The set needs a strict order: a point must not come before itself, and of two points only
    // one may come before the other.
    EXPECT_FALSE(first < first);
    EXPECT_TRUE(first < second && !(second < first));
}

TEST_F(ShapeTest, PointWritesOnlyCoordinatesThatDifferFromZero) {
    kfx::Point origin(0.0, 0.0, 0.0);
    const QDomElement o = write(origin).documentElement();
    EXPECT_EQ(o.tagName(), "kfx_Point");
    EXPECT_FALSE(o.hasAttribute("x") || o.hasAttribute("y") || o.hasAttribute("z"));

    kfx::Point p(2.5, 0.0, -1.0);
    const QDomDocument doc = write(p);
    const QDomElement e = doc.documentElement();
    EXPECT_EQ(e.attribute("x"), "2.5");
    EXPECT_FALSE(e.hasAttribute("y"));
    EXPECT_EQ(e.attribute("z"), "-1");
    // The document has no y, so the 0.0 expected below shows that a missing coordinate reads as
    // zero.
    std::unique_ptr<kfx::Point> back(read<kfx::Point>(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x(), 2.5);
    EXPECT_EQ(back->y(), 0.0);
    EXPECT_EQ(back->z(), -1.0);
}

// Without a view the colours were answered as "No color when Viewer() is NULL" and saved so. The
// file keeps a shape's own colours; reading them back, a plain point leaves them to its settings
// (or to the shape that holds it) while a shape of another class takes them.
TEST_F(ShapeTest, ColoursAndStatusSurviveAHeadlessRoundTrip) {
    // With no colours of its own the point still answers default texts, but writes none of them:
    // an attribute in the file therefore means that the colour or status was set.
    kfx::Point p(1.0, 2.0, 3.0);
    EXPECT_EQ(p.defaultColorValue(), "0, 255, 0, 255");
    EXPECT_EQ(p.edgeColorValue(), "204, 204, 204, 255");
    const QDomElement plain = write(p).documentElement();
    for (const char* name : {"dCol", "sCol", "eCol", "stat"})
        EXPECT_FALSE(plain.hasAttribute(name)) << name;

    kfx::StraightLine line;
    // The list type is spelled out because a point pointer and a line pointer give the loop no
    // common element type to deduce.
    for (kfx::Shape* shape : std::initializer_list<kfx::Shape*>{&p, &line}) {
        shape->setDefaultColorText("10, 20, 30, 40");
        shape->setSelectColorText("1, 2, 3, 4");
        shape->setEdgeColorText("5, 6, 7, 8");
        shape->setStatus(7);
    }

    const QDomDocument doc = write(p);
    EXPECT_EQ(doc.documentElement().attribute("dCol"), "10, 20, 30, 40");
    EXPECT_EQ(doc.documentElement().attribute("eCol"), "5, 6, 7, 8");
    std::unique_ptr<kfx::Point> back(read<kfx::Point>(doc));
    ASSERT_TRUE(back);
    // The kinds are 1 for the default colour, 2 for the select colour and 4 for the edge colour,
    // the same numbers a view receives in setColor.
    EXPECT_FALSE(back->hasOwnColor(1) || back->hasOwnColor(2) || back->hasOwnColor(4));
    EXPECT_EQ(back->defaultColorValue(), "0, 255, 0, 255");
    EXPECT_EQ(back->selectColorValue(), "250, 50, 250, 170");
    EXPECT_EQ(back->edgeColorValue(), "204, 204, 204, 255");
    EXPECT_EQ(back->status(), 7);
    // A point that no other shape holds is its own parent shape.
    EXPECT_EQ(back->parentShape(), back.get());

    std::unique_ptr<kfx::StraightLine> lineBack(read<kfx::StraightLine>(write(line)));
    ASSERT_TRUE(lineBack);
    EXPECT_EQ(lineBack->defaultColorValue(), "10, 20, 30, 40");
    EXPECT_EQ(lineBack->selectColorValue(), "1, 2, 3, 4");
    EXPECT_EQ(lineBack->edgeColorValue(), "5, 6, 7, 8");
    EXPECT_EQ(lineBack->status(), 7);
    // Colours that the point left aside while being read do not count as failures.
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty());

    // Outside a read a plain point takes a colour as any shape does.
    back->setDefaultColorText("10, 20, 30, 40");
    EXPECT_EQ(back->defaultColorValue(), "10, 20, 30, 40");
}

TEST_F(ShapeTest, AColourTextThatIsNoColourIsReportedAndTheDefaultKept) {
    QDomDocument doc;
    QDomElement e = doc.createElement("kfx_StraightLine");
    QDomElement line = doc.createElement("kfx_Line");
    // The colour attributes sit on the nested kfx_Line element, not on the kfx_StraightLine
    // element around it. One text holds no numbers and the other only three, so each adds one
    // failure while the line itself is still created.
    line.setAttribute("dCol", "No color when Viewer() is NULL");
    line.setAttribute("eCol", "1, 2, 3");
    e.appendChild(line);
    doc.appendChild(e);
    std::unique_ptr<kfx::StraightLine> back(read<kfx::StraightLine>(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->defaultColorValue(), "51, 77, 51, 255");
    EXPECT_EQ(back->edgeColorValue(), "204, 204, 204, 255");
    EXPECT_EQ(kfx::XmlAttrib::failures().size(), 2);
    // The same kind of bad text throws when it is set directly, where a read only records it; here
    // 300 is above 255.
    EXPECT_THROW(back->setDefaultColorText("300, 0, 0, 255"), kfx::Exception);
}

TEST(ShapeColorText, TakesFourWholeNumbersFromZeroTo255) {
    struct Case {
        const char* text;
        bool read;
        int red, green, blue, alpha;
    };
    // Blanks around a number and a leading plus are accepted. Too few or too many fields, an empty
    // field, a fraction, two numbers in one field and values outside 0 to 255 are refused.
    const Case cases[] = {
        {"1, 2, 3, 4", true, 1, 2, 3, 4},
        {"  0 ,255,  7 , 9 ", true, 0, 255, 7, 9},
        {"+5,0,0,0", true, 5, 0, 0, 0},
        {"1, 2, 3", false, 0, 0, 0, 0},
        {"1, 2, 3, 4, 5", false, 0, 0, 0, 0},
        {"1, 2, 3, 4,", false, 0, 0, 0, 0},
        {",1, 2, 3", false, 0, 0, 0, 0},
        {"1,, 3, 4", false, 0, 0, 0, 0},
        {"256, 0, 0, 0", false, 0, 0, 0, 0},
        {"0, 0, 0, -1", false, 0, 0, 0, 0},
        {"1.5, 0, 0, 0", false, 0, 0, 0, 0},
        {"1 2, 0, 0, 0", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The nines are a marker: after a refused text they must still be there, which shows that
        // parseColor leaves its output alone unless the whole text is good.
        kfx::Color read(9, 9, 9, 9);
        ASSERT_EQ(kfx::Shape::parseColor(QString::fromLatin1(c.text), read), c.read);
        if (c.read)
            EXPECT_EQ(read.toString(), kfx::Color(c.red, c.green, c.blue, c.alpha).toString());
        else
            EXPECT_EQ(read.toString(), "9, 9, 9, 9");
    }
}

TEST_F(ShapeTest, DisplacementReplacesThePreviousOne) {
    kfx::Point p(1.0, 1.0, 0.0);
    EXPECT_EQ(p.displacement().length(), 0.0);
    EXPECT_EQ(p.x(), 1.0);
    p.setDisplacement(geometry::Vector(1, 0, 0));
    // Setting the same vector twice must give 1 + 1 = 2, not 3. The coordinates include the
    // displacement, and the zero vector below brings back the original 1.
    p.setDisplacement(geometry::Vector(1, 0, 0));
    EXPECT_DOUBLE_EQ(p.x(), 2.0);
    p.setDisplacement(geometry::Vector(0, 0, 0));
    EXPECT_DOUBLE_EQ(p.x(), 1.0);
}

TEST_F(ShapeTest, PointClassifiesSegmentsAndPoints) {
    const geometry::Point a(0, 0, 0), b(2, 0, 0);
    struct Case {
        double x, y;
        int code;
    } cases[] = {{0, 0, 6}, {1, 0, 2}, {3, 0, 8}, {1, 1, 1}};
    for (const Case& c : cases) {
        kfx::Point p(c.x, c.y, 0);
        EXPECT_EQ(p.classifySegment(a, b), c.code) << c.x << "," << c.y;
    }
    kfx::Point p(1, 2, 3);
    // Coordinates that differ by 1e-8 still count as the same place (1), while a difference of 0.1
    // does not (2).
    EXPECT_EQ(p.classifyPoint(1 + 1e-8, 2 - 1e-8, 3), 1);
    EXPECT_EQ(p.classifyPoint(1.1, 2, 3), 2);
    const kfx::BoundingBox box = p.boundingBox();
    // Zero width does not make a box empty: one point already fills it.
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(box.width(), 0.0);
    EXPECT_EQ(p.numPoints(), 1);
    EXPECT_EQ(p.fillPointsNumber(geometry::Vector(1, 0, 0)), 1.0);
}

TEST_F(ShapeTest, GeometryDataOfAPointTakesOneRowOnly) {
    kfx::Point p(1, 2, 3);
    kfx::GeometryDataRow a(5, 6), b(7, 8);
    // The diagnostic count is not specific to this point, so the test compares it with its value
    // before the call.
    const int before = kfx::diagnosticCount();
    // Two rows for one point are refused as a whole: one diagnostic is added and x stays 1. The
    // single row below sets x and y from its two values and leaves z at 3.
    p.setGeometryData({&a, &b});
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    EXPECT_EQ(p.x(), 1.0);
    p.setGeometryData({&a});
    EXPECT_EQ(p.x(), 5.0);
    EXPECT_EQ(p.y(), 6.0);
    EXPECT_EQ(p.z(), 3.0);
}

TEST_F(ShapeTest, AnObservedShapeIsNotRemoved) {
    auto* a = new kfx::Point(0, 0, 0);
    auto* b = new kfx::Point(1, 0, 0);
    auto* line = new kfx::StraightLine(a, b);
    // Keys and key lists are fetched while the points exist. After the line's removal a and b must
    // not be dereferenced, so their absence is checked by looking up the keys.
    const int keyA = a->key();
    const int keyB = b->key();
    const auto keysA = a->sharedKeyList(), keysB = b->sharedKeyList();
    // The line still observes the point, so this call has to leave it alive; the next line reads
    // it again.
    a->remove();
    EXPECT_TRUE(a->observers()->contains(line));
    line->remove(); // the line was the points' only user: they go with it
    EXPECT_EQ(keysA->object(keyA), nullptr);
    EXPECT_EQ(keysB->object(keyB), nullptr);
}

TEST_F(ShapeTest, ColourListsAndFacetDefaultColour) {
    vireo_test::PlainFacet facet;
    kfx::Color red(255, 0, 0, 255), blue(0, 0, 255, 255);
    // Removing a colour from a facet that has none answers false, and its list is an empty range.
    EXPECT_FALSE(facet.removeColor(&red, 1));
    EXPECT_EQ(facet.colorsBegin(2), facet.colorsEnd(2));
    facet.addColor(&red, -1, 0);
    EXPECT_EQ(facet.defaultColorValue(), "255, 0, 0, 255");
    facet.addColor(&red, -1, 1); // already in the main list
    EXPECT_EQ(facet.numColors(1), 0);
    // List 1 refuses a colour that list 0 already holds, as red showed, but not one it holds
    // itself: adding blue twice gives two entries.
    facet.addColor(&blue, -1, 1);
    facet.addColor(&blue, -1, 1);
    EXPECT_EQ(facet.numColors(1), 2);
    EXPECT_TRUE(facet.removeColor(&red, 0));
    // With red gone from list 0 the facet falls back to its built-in colour, although list 1 still
    // holds two blues. Setting a colour of kind 3 does not change that either.
    EXPECT_EQ(facet.defaultColorValue(), "235, 235, 235, 255");
    facet.setColor(red, 3);
    EXPECT_EQ(facet.defaultColorValue(), "235, 235, 235, 255");
}

TEST_F(ShapeTest, FacetThicknessIsKeptWithoutAView) {
    vireo_test::PlainFacet facet;
    facet.setThickness(0.75);
    facet.setThicknessFactor(2.0);
    const QDomDocument doc = write(facet);
    EXPECT_EQ(doc.documentElement().attribute("thk"), "0.75");
    vireo_test::PlainFacet back;
    kfx::ReadContext context;
    const kfx::ReadContext::Running running(context);
    // The context stays in its reading state until both steps are done: readXml takes in the
    // element, then applyXml follows, and only after that are the values compared.
    context.setReading(true);
    back.readXml(doc.documentElement(), true);
    back.applyXml();
    context.setReading(false);
    EXPECT_EQ(back.thickness(), 0.75);
    EXPECT_EQ(back.thicknessFactor(), 2.0);
}

TEST_F(ShapeTest, ScaleAboutAnUndefinedCentreMovesNothing) {
    kfx::Point p(1, 1, 0);
    // The qualified call runs the version in Shape itself, whatever a derived class overrides. A
    // centre coordinate of 1e30 counts as undefined, so the call answers false and x stays 1;
    // about the origin x becomes 1 * 2 = 2.
    EXPECT_FALSE(p.kfx::Shape::scale(2, 2, 2, geometry::Point(1e30, 0, 0)));
    EXPECT_EQ(p.x(), 1.0);
    EXPECT_TRUE(p.kfx::Shape::scale(2, 2, 2, geometry::Point(0, 0, 0)));
    EXPECT_EQ(p.x(), 2.0);
}

TEST_F(ShapeTest, PositionPointsAreKeptPerLoadCase) {
    kfx::Point p(0, 0, 0);
    kfx::setCurrentLoadCaseIndex(3);
    ASSERT_NE(p.positionPoints(), nullptr);
    // Asking twice under the same load case must give the same container, not a fresh one for each
    // call.
    EXPECT_EQ(p.positionPoints(), p.positionPoints());
    kfx::setCurrentLoadCaseIndex(0);
    EXPECT_NE(p.positionPoints(), nullptr);
}

// Gives each test a line from a (4, 0) to b (0, 0). The points are members declared before the
// line, whose initializer takes their addresses, and TearDown deletes the line while both points
// still exist.
class PositionTest : public ShapeTest {
protected:
    kfx::Point a{4, 0, 0};
    kfx::Point b{0, 0, 0};
    kfx::StraightLine* line = new kfx::StraightLine(&a, &b);
    void TearDown() override {
        delete line;
        ShapeTest::TearDown();
    }
};

TEST_F(PositionTest, PointOnTheSegmentFollowsByParameter) {
    auto* p = new kfx::Point(2, 0, 0);
    auto* pos = kfx::PointPosition::create(line->positionPoints(), &a, &b, p, line, true, true);
    EXPECT_EQ(pos->type(), 0);
    // The parameter runs from 0 at b to 1 at a, so x = 2 on a line of length 4 gives 0.5. After a
    // moves to x = 6 the point lands at 0.5 * 6 = 3.
    EXPECT_DOUBLE_EQ(pos->parameter(), 0.5);
    a.setX(6);
    line->updatePositionPoints(kfx::Transformation(0, 0, 0, 0, 0, 0));
    EXPECT_DOUBLE_EQ(p->x(), 3.0);
    delete p; // the position goes with its point's removal only; here the line's container keeps it
}

// A point on the line beyond an end was classified by its end distance and put back off the line.
TEST_F(PositionTest, PointBeyondAnEndStaysOnTheLine) {
    kfx::Point p(6, 0, 0);
    auto* pos = kfx::PointPosition::create(line->positionPoints(), &a, &b, &p, line, false, true);
    EXPECT_EQ(pos->type(), 0);
    // Past a the parameter simply exceeds 1: 6 / 4 = 1.5. With a at (4, 4) the point goes to 1.5 *
    // (4, 4) = (6, 6).
    EXPECT_DOUBLE_EQ(pos->parameter(), 1.5);
    a.setXYZ(4, 4, 0);
    pos->updatePercentagePoint(false);
    EXPECT_DOUBLE_EQ(p.x(), 6.0);
    EXPECT_DOUBLE_EQ(p.y(), 6.0);
    // An inactive position leaves its point alone: with a at (0, 8) an update would otherwise move
    // x from 6 to 0.
    pos->setActive(false);
    a.setXYZ(0, 8, 0);
    pos->updatePercentagePoint(false);
    EXPECT_DOUBLE_EQ(p.x(), 6.0);
    kfx::PointPosition::updateAll(line->positionPoints(), nullptr);
}

TEST_F(PositionTest, PointOffTheLineFollowsATranslation) {
    kfx::Point p(1, 2, 0);
    auto* pos = kfx::PointPosition::create(line->positionPoints(), &a, &b, &p, line, false, true);
    // Type 1 marks a point beside the segment. Both ends move by (1, 1), so the point goes from
    // (1, 2) to (2, 3).
    EXPECT_EQ(pos->type(), 1);
    a.setXYZ(5, 1, 0);
    b.setXYZ(1, 1, 0);
    pos->updatePercentagePoint(false);
    EXPECT_NEAR(p.x(), 2.0, 1e-9);
    EXPECT_NEAR(p.y(), 3.0, 1e-9);
}

// A point off the line and beyond an end was put back on the perpendicular through that end at
// its distance from it: it jumped at the first update although nothing had moved.
TEST_F(PositionTest, PointOffTheLineBeyondAnEndKeepsItsPlaceFromThatEnd) {
    kfx::Point p(-1, 1, 0); // the line runs from a (4, 0) to b (0, 0): p is beyond b, off the line
    auto* pos = kfx::PointPosition::create(line->positionPoints(), &a, &b, &p, line, false, true);
    EXPECT_EQ(pos->type(), 2);
    // The second value is the distance from the nearer end b: the offset (-1, 1) has length
    // sqrt(2).
    EXPECT_NEAR(pos->value2(), std::sqrt(2.0), 1e-12);
    pos->updatePercentagePoint(false);
    EXPECT_NEAR(p.x(), -1.0, 1e-12);
    EXPECT_NEAR(p.y(), 1.0, 1e-12);
    // Turned a quarter about b together with the line: a from (4, 0) to (0, 4).
    a.setXYZ(0, 4, 0);
    // The offset from b turns with the line, from (-1, 1) to (-1, -1); b is still at the origin,
    // so that is also the new place.
    pos->updatePercentagePoint(false);
    EXPECT_NEAR(p.x(), -1.0, 1e-12);
    EXPECT_NEAR(p.y(), -1.0, 1e-12);
    // Moved with both ends.
    a.setXYZ(2, 5, 0);
    b.setXYZ(2, 1, 0);
    // The line keeps its direction here, so the offset stays (-1, -1) and is added to the new b:
    // (2, 1) gives (1, 0).
    pos->updatePercentagePoint(false);
    EXPECT_NEAR(p.x(), 1.0, 1e-12);
    EXPECT_NEAR(p.y(), 0.0, 1e-12);
}

TEST_F(PositionTest, RemovingThePositionedPointDeletesItsPosition) {
    auto* p = new kfx::Point(1, 0, 0);
    p->parent(line);
    // The container belongs to the line, so it can still be counted after the point is removed.
    auto* positions = line->positionPoints();
    kfx::PointPosition::create(positions, &a, &b, p, line, false, true);
    ASSERT_EQ(positions->count(), 1u);
    p->remove(); // its parent, the line, hands the removal on to the position
    EXPECT_EQ(positions->count(), 0u);
}

} // namespace

namespace {

using UnknownTest = shapetest::ShapeTest;

TEST_F(UnknownTest, UnknownAttributesAreRecordedAndAbstractClassesNotCreated) {
    QDomDocument doc;
    QDomElement e = doc.createElement("kfx_Point");
    e.setAttribute("x", "1");
    e.setAttribute("colour", "red");
    doc.appendChild(e);
    std::unique_ptr<kfx::Point> back(read<kfx::Point>(doc));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x(), 1.0);
    // An unknown attribute does not stop the read. It leaves one row of class, attribute and
    // value, and the known x leaves none.
    const QList<QStringList> rows = kfx::XmlIO::unrecognizedProperties();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{"kfx::Point", "colour", "red"}));
    for (const char* name : {"kfx::Shape", "kfx::Line", "kfx::Curve"})
        EXPECT_EQ(kfx::Prototype::instance().create(name), nullptr) << name;
    for (const char* name : {"kfx::Point", "kfx::StraightLine", "kfx::ConstructionLine", "kfx::SingleArc",
                             "kfx::MultiArc", "kfx::PolyLine", "kfx::CurveLine"}) {
        // Each created object must report exactly the class asked for, so a name bound to another
        // class's prototype would show up here.
        std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->className().toQString(), QString(name));
    }
}

} // namespace

namespace {

/// What the view layer would build; records what the model hands it.
class RecordingView : public kfx::ShapeView {
public:
    void setColor(int kind, const kfx::Color& color) override { colors[kind] = color.toString(); }
    void setOwner(kfx::Shape* shape) override { owner = shape; }
    std::map<int, QString> colors;
    kfx::Shape* owner = nullptr;
};

// A new view keeps the colours of its settings for the kinds the shape has none of its own: the
// model's defaults are what a file leaves out, not what the view draws.
TEST_F(UnknownTest, ViewsComeThroughTheSeamWithTheShapesOwnColours) {
    kfx::Point bare(0, 0, 0);
    EXPECT_EQ(bare.view(), nullptr); // no view layer: the model goes on
    // The view is registered for kfx::Shape, yet the straight line below gets it: a registration
    // for a base class serves derived shapes too.
    kfx::ViewFactory::registerView(typeid(kfx::Shape), [](kfx::Object&) { return new RecordingView(); });
    kfx::StraightLine line(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    line.setEdgeColorText("1, 2, 3, 4");
    auto* view = dynamic_cast<RecordingView*>(line.view());
    // Cleared before the assertion, which leaves the test when it fails, so that the registration
    // cannot reach later tests. The view already made stays with the line.
    kfx::ViewFactory::clear();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->owner, &line);
    EXPECT_EQ(view->colors.count(1), 0u) << "the default colour is the view's own";
    EXPECT_EQ(view->colors.count(2), 0u) << "the select colour is the view's own";
    EXPECT_EQ(view->colors[4], "1, 2, 3, 4");
    // Once the view exists, a newly set colour reaches it at once, without the view being built
    // again.
    line.setSelectColorText("9, 9, 9, 9");
    EXPECT_EQ(view->colors[2], "9, 9, 9, 9");
}

} // namespace
