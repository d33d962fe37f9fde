// The colours a view draws: those of the scene's settings, unless the shape has a colour of its
// own (set by a command, read from a file, or a material's). The model's attribute defaults are
// what a file leaves out; a view never draws them for want of a colour of its own.

#include "SceneFixture.h"

#include "common/XmlTrees.h"
#include "kfx/part/PartShapes.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Color.h"
#include "so/Base.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoPackedColor.h>
#include <QDomDocument>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using sotest::SceneTest;

/// The packed colours a shape's view draws with: plain, selected, and its edge colour.
struct Drawn {
    unsigned plain = 0;
    unsigned selected = 0;
    unsigned edge = 0;
};

std::string hex(unsigned packed) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%08X", packed);
    return text;
}

/// What the shape's view draws, read from its colour node as the scene holds it, once plain and
/// once selected (the view is left deselected).
Drawn drawn(kfx::Shape& shape) {
    auto* view = dynamic_cast<so::Shape*>(shape.view());
    if (!view) {
        ADD_FAILURE() << "no shape view";
        return {};
    }
    Drawn d;
    d.plain = view->colorNode()->orderedRGBA[0];
    view->select();
    d.selected = view->colorNode()->orderedRGBA[0];
    view->deselect();
    d.edge = view->edgeColorNode()->orderedRGBA[0];
    EXPECT_EQ(view->colorNode()->orderedRGBA[0], d.plain) << "deselecting brings the plain colour back";
    return d;
}

/// A unit square with its lower left corner at (x, 0).
kfx::Polygon* square(double x) {
    auto* polygon = new kfx::Polygon();
    for (auto [px, py] : std::vector<std::pair<double, double>>{{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}})
        polygon->addPoint(geometry::Point(px, py, 0));
    polygon->close();
    return polygon;
}

enum class Kind { Point, StraightLine, SingleArc, CurveLine, Polygon, Quadrilateral };

struct ShapeCase {
    const char* name;
    Kind kind;
    /// The settings of the default and select colours of its view class, and their defaults.
    const char* defaultKey;
    const char* selectKey;
    unsigned plain;
    unsigned selected;
};

const ShapeCase shapeCases[] = {
    {"point", Kind::Point, "pointDefaultColor", "pointSelectColor", 0x00FF00FFu, 0xC445C4FFu},
    {"straight line", Kind::StraightLine, "lineDefaultColor", "lineSelectColor", 0x334D33FFu, 0xC445C4FFu},
    {"single arc", Kind::SingleArc, "lineDefaultColor", "lineSelectColor", 0x334D33FFu, 0xC445C4FFu},
    {"curve line", Kind::CurveLine, "lineDefaultColor", "lineSelectColor", 0x334D33FFu, 0xC445C4FFu},
    {"polygon", Kind::Polygon, "facetDefaultColor", "facetSelectColor", 0xEBEBEBFFu, 0xFA32FAFFu},
    {"quadrilateral", Kind::Quadrilateral, "facetDefaultColor", "facetSelectColor", 0xEBEBEBFFu, 0xFA32FAFFu},
};

class ViewColours : public SceneTest {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        so::ViewSettings::resetRun();
    }
    /// A new shape of the kind in the part, its view not made yet.
    kfx::Shape* make(Kind kind) {
        switch (kind) {
        case Kind::Point:
            return add(new kfx::Point(1, 2, 0));
        case Kind::StraightLine:
            return add(new kfx::StraightLine(add(new kfx::Point(0, 0, 0)), add(new kfx::Point(3, 0, 0))));
        case Kind::SingleArc:
            return add(new kfx::SingleArc(geometry::Point(1, 0, 0), geometry::Point(-1, 0, 0),
                                          geometry::Point(0, 1, 0)));
        case Kind::CurveLine:
            return add(new kfx::CurveLine(add(new kfx::Point(0, 0, 0)), add(new kfx::Point(1, 1, 0)),
                                          add(new kfx::Point(2, 0, 0))));
        case Kind::Polygon:
            return add(square(0));
        case Kind::Quadrilateral:
            return add(new kfx::Quadrilateral(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0),
                                              geometry::Point(2, 1, 0), geometry::Point(0, 1, 0)));
        }
        return nullptr;
    }
};

// Each view class draws the colours of its settings: with the settings' defaults, and with other
// values set (a point's default green is also the model's default, so only a changed setting
// tells the two apart).
TEST_F(ViewColours, ANewViewDrawsTheColoursOfItsSettings) {
    for (const ShapeCase& c : shapeCases) {
        SCOPED_TRACE(c.name);
        kfx::Shape* shape = make(c.kind);
        const Drawn d = drawn(*shape);
        EXPECT_EQ(hex(d.plain), hex(c.plain));
        EXPECT_EQ(hex(d.selected), hex(c.selected));
    }
    // For the run: a shape drawn before it is in a project (a polygon made of its points) takes
    // its view's settings from the run too.
    const std::pair<const char*, unsigned> changed[] = {
        {"pointDefaultColor", 0x10203040u}, {"lineDefaultColor", 0x11223344u},
        {"facetDefaultColor", 0x12345678u}, {"pointSelectColor", 0x01020304u},
        {"lineSelectColor", 0x05060708u},   {"facetSelectColor", 0x090A0B0Cu}};
    for (auto [key, packed] : changed)
        so::ViewSettings::assignForRun(key, packed);
    for (const ShapeCase& c : shapeCases) {
        SCOPED_TRACE(std::string(c.name) + " with changed settings");
        kfx::Shape* shape = make(c.kind);
        const Drawn d = drawn(*shape);
        EXPECT_EQ(hex(d.plain), hex(sceneSettings().colour(c.defaultKey, 0)));
        EXPECT_EQ(hex(d.selected), hex(sceneSettings().colour(c.selectKey, 0)));
    }
}

// A colour of the shape's own wins over the settings, whether it was set before the view was made
// or after; the kinds it has none of stay the settings'. A construction line draws in its own grey.
TEST_F(ViewColours, AShapesOwnColourWinsOverTheSettings) {
    const kfx::Color own(10, 20, 30, 255), edge(1, 2, 3, 255);
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "set before the view" : "set after the view");
        for (const ShapeCase& c : shapeCases) {
            SCOPED_TRACE(c.name);
            kfx::Shape* shape = make(c.kind);
            if (before)
                shape->setColor(own, 1);
            else
                shape->view();
            shape->setColor(edge, 4);
            if (!before)
                shape->setColor(own, 1);
            const Drawn d = drawn(*shape);
            EXPECT_EQ(hex(d.plain), hex(own.toHex()));
            EXPECT_EQ(hex(d.selected), hex(c.selected)) << "the select colour stays the settings'";
            EXPECT_EQ(hex(d.edge), hex(edge.toHex()));
        }
    }
    auto* construction =
        new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), false);
    const Drawn d = drawn(*construction);
    EXPECT_EQ(hex(d.plain), hex(0xC8C8C8FFu));
    EXPECT_EQ(hex(d.selected), hex(0xFA32FAFFu));
}

// A shape that drops a colour of its own (a file read again without it) gives its view the
// settings' colour of that kind back and keeps its other own colours.
TEST_F(ViewColours, DroppingAnOwnColourGivesTheViewItsSettingsColourBack) {
    const kfx::Color own(10, 20, 30, 255), select(40, 50, 60, 255);
    for (const ShapeCase& c : {shapeCases[1], shapeCases[4]}) {
        SCOPED_TRACE(c.name);
        kfx::Shape* shape = make(c.kind);
        shape->setColor(own, 1);
        shape->setColor(select, 2);
        shape->takeDefaultColor(1);
        const Drawn d = drawn(*shape);
        EXPECT_EQ(hex(d.plain), hex(c.plain));
        EXPECT_EQ(hex(d.selected), hex(select.toHex()));
        EXPECT_EQ(shape->defaultColorValue(), shape->defaultColorText()) << "nothing of it is saved";
    }
}

// A polygon draws its first material's colour; when its last material goes it draws the setting
// facetDefaultColor again.
TEST_F(ViewColours, APolygonDrawsItsMaterialsColourAndTheSettingsWithoutOne) {
    kfx::Color clay(160, 82, 45, 255), sand(230, 200, 120, 255);
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "view made before the material" : "material given before the view");
        kfx::Polygon* polygon = add(square(viewFirst ? 0 : 5));
        if (viewFirst)
            polygon->view();
        polygon->addColor(&clay, -1, 0);
        polygon->addColor(&sand, -1, 0);
        EXPECT_EQ(hex(drawn(*polygon).plain), hex(clay.toHex()));
        polygon->removeColor(&clay, 0);
        polygon->removeColor(&sand, 0);
        EXPECT_EQ(hex(drawn(*polygon).plain), hex(0xEBEBEBFFu));
    }
}

// Shapes saved while drawn and read back: one without colours draws the settings' colours, one
// with a colour of its own keeps it; the file stores that one colour, and writing the shapes read
// stores it again and no other.
TEST_F(ViewColours, AFileKeepsTheColoursItStoresAndLeavesTheOthersToTheSettings) {
    const kfx::Color own(10, 20, 30, 255);
    add(square(0));
    kfx::Polygon* coloured = add(square(5));
    coloured->setColor(own, 1);
    add(new kfx::StraightLine(add(new kfx::Point(0, 3, 0)), add(new kfx::Point(4, 3, 0))));
    const QDomDocument file = vireo_test::writeTree(*part);
    kfx::Part* read = vireo_test::readTree<kfx::Part>(file);
    ASSERT_NE(read, nullptr);
    read->parent(project);
    read->activate();
    std::vector<kfx::Polygon*> polygons;
    kfx::StraightLine* line = nullptr;
    std::vector<kfx::Point*> points;
    kfx::forEachShape(*read, [&](kfx::Shape& s) {
        if (auto* p = dynamic_cast<kfx::Polygon*>(&s))
            polygons.push_back(p);
        else if (auto* l = dynamic_cast<kfx::StraightLine*>(&s))
            line = l;
        else if (auto* p = dynamic_cast<kfx::Point*>(&s); p && p->y() == 3)
            points.push_back(p);
    });
    ASSERT_EQ(polygons.size(), 2u);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(points.size(), 2u);
    if (polygons[0]->point(0)->x() > polygons[1]->point(0)->x())
        std::swap(polygons[0], polygons[1]);
    EXPECT_EQ(hex(drawn(*polygons[0]).plain), hex(0xEBEBEBFFu)) << "a polygon without a colour";
    EXPECT_EQ(hex(drawn(*polygons[0]).selected), hex(0xFA32FAFFu));
    EXPECT_EQ(hex(drawn(*polygons[1]).plain), hex(own.toHex())) << "the file's colour stays";
    EXPECT_EQ(hex(drawn(*line).plain), hex(0x334D33FFu));
    EXPECT_EQ(hex(drawn(*line).selected), hex(0xC445C4FFu));
    for (kfx::Point* p : points)
        EXPECT_EQ(hex(drawn(*p).selected), hex(0xC445C4FFu));

    // Written again, the shapes store the colours the first file stored, and no others.
    const QDomDocument again = vireo_test::writeTree(*read);
    const auto colourAttributes = [](const QDomDocument& document) {
        QStringList found;
        std::function<void(const QDomElement&)> visit = [&](const QDomElement& e) {
            for (const char* name : {"dCol", "sCol", "eCol"})
                if (e.hasAttribute(name))
                    found << e.tagName() + " " + name + "=" + e.attribute(name);
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                visit(c);
        };
        visit(document.documentElement());
        found.sort();
        return found;
    };
    const QStringList stored = colourAttributes(file);
    EXPECT_EQ(stored.size(), 1) << stored.join("; ").toStdString();
    EXPECT_EQ(colourAttributes(again), stored);
}

} // namespace
