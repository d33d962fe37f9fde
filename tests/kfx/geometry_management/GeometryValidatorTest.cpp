#include "GeometryFixture.h"

#include "kfx/geometry_management/GeometryValidator.h"
#include "kfx/object/List.h"
#include "kfxcore/Exception.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

namespace geometrytest {
namespace {

class ValidatorTest : public GeometryTest {
public:
    /// A solid whose lines stay with the solid, out of the part's lines: only the solid checks
    /// see its outline.
    kfx::Polygon* solidWithoutLines(const std::vector<XY>& corners) {
        std::vector<kfx::Point*> ps;
        for (const XY& c : corners)
            ps.push_back(point(c.first, c.second));
        kfx::Polygon* p = manager().createPolygon(ps);
        part->addShape(p);
        return p;
    }
    /// An exempt sliver whose corners run clockwise, held as given (a closed outline is turned).
    void clockwiseSliver() {
        auto* sliver = new kfx::Polygon();
        for (const XY& c : std::vector<XY>{{0, 0}, {2, 0}, {1, -1e-13}})
            sliver->addPoint(point(c.first, c.second));
        sliver->setInsideOutAllowed(true);
        part->addShape(sliver);
        ASSERT_LT(sliver->signedArea(), 0.0);
    }
    int validate() {
        kfx::GeometryValidator validator;
        return validator.validate(manager());
    }
};

struct Case {
    const char* name;
    std::function<void(ValidatorTest&)> build;
    int code;
    const char* logged; ///< a text the log must hold, or null
};

TEST_F(ValidatorTest, FirstDefectInTheFixedOrderGivesItsCode) {
    const double side = [] { return std::sqrt(0.1); }();
    const std::vector<Case> cases = {
        {"empty model", [](ValidatorTest&) {}, -1, nullptr},
        {"points 5e-7 apart",
         [](ValidatorTest& t) {
             t.loosePoint(0, 0);
             t.loosePoint(5e-7, 0);
         },
         1018, nullptr},
        {"a 1e-7 line between model points is a coincidence first",
         [](ValidatorTest& t) { t.line(t.loosePoint(0, 0), t.loosePoint(1e-7, 0)); }, 1018, nullptr},
        {"a zero-length line whose ends are no model points",
         [](ValidatorTest& t) {
             t.part->addShape(new kfx::StraightLine(geometry::Point(0, 0, 0), geometry::Point(1e-7, 0, 0)));
         },
         1019, nullptr},
        {"two lines on the same ends, opposite ways",
         [](ValidatorTest& t) {
             kfx::Point* a = t.point(0, 0);
             kfx::Point* b = t.point(1, 0);
             t.line(a, b);
             t.line(b, a);
         },
         1020, nullptr},
        {"an X without a point at the crossing",
         [](ValidatorTest& t) {
             t.line(t.point(0, 0), t.point(2, 2));
             t.line(t.point(0, 2), t.point(2, 0));
         },
         1021, nullptr},
        {"a T meeting at the end of one line",
         [](ValidatorTest& t) {
             t.line(t.point(0, 0), t.point(2, 0));
             t.line(t.point(1, 0), t.point(1, 2));
         },
         -1, nullptr},
        {"an outline crossing itself",
         [](ValidatorTest& t) {
             t.solidWithoutLines({{0, 0}, {1, 1}, {1, 0}, {0, 1}})->setName("Solid 12");
         },
         1022, "Illegal attempt to turn Solid <a href=\"zone:K\">12</a> inside out."},
        {"an exempt sliver running anticlockwise",
         [](ValidatorTest& t) {
             t.solid({{0, 0}, {2, 0}, {1, 1e-13}})->setInsideOutAllowed(true);
         },
         1023, nullptr},
        // A clockwise outline has a negative area without a root: it passes the zero-area check,
        // and alone it is refused as a model far too small.
        {"an exempt sliver running clockwise, alone", [](ValidatorTest& t) { t.clockwiseSliver(); }, 1024,
         nullptr},
        {"an exempt sliver running clockwise, beside a solid",
         [](ValidatorTest& t) {
             t.solid(square(5, 5, 1));
             t.clockwiseSliver();
         },
         -1, nullptr},
        {"total area 1e-4", [](ValidatorTest& t) { t.solid(square(0, 0, 0.01)); }, 1024, nullptr},
        {"total area 0.1", [side](ValidatorTest& t) { t.solid(square(0, 0, side)); }, 1026, nullptr},
        {"total area 0.25", [](ValidatorTest& t) { t.solid(square(0, 0, 0.5)); }, -1, nullptr},
        {"two solids on the same points",
         [](ValidatorTest& t) {
             t.solid(square(0, 0, 1))->setName("Solid 1");
             t.solid(square(0, 0, 1))->setName("Solid 2");
         },
         1025,
         "Solid <a href=\"zone:K\">1</a> and Solid <a href=\"zone:K\">2</a> coincide. Please delete one "
         "before "
         "solving."},
        {"a solid inside another",
         [](ValidatorTest& t) {
             t.solid(square(0, 0, 2))->setName("Solid 1");
             t.solid(square(0.5, 0.5, 1))->setName("Solid 2");
         },
         1025, "Solid <a href=\"zone:K\">1</a> and Solid <a href=\"zone:K\">2</a> overlap."},
        {"overlapping solids of a small model warn first",
         [](ValidatorTest& t) {
             t.solid(square(0, 0, 0.4));
             t.solid(square(0.1, 0.1, 0.2));
         },
         1026, nullptr},
        {"coincident points before overlapping solids",
         [](ValidatorTest& t) {
             t.solid(square(0, 0, 2));
             t.solid(square(0.5, 0.5, 1));
             t.loosePoint(2, 2 + 5e-7);
         },
         1018, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.build(*this);
        EXPECT_EQ(validate(), c.code);
        if (c.logged) {
            // Links carry the object's key, which depends on what the case built.
            QString text = log();
            text.replace(QRegularExpression(QStringLiteral("zone:\\d+")), QStringLiteral("zone:K"));
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.logged))) << log().toStdString();
        }
    }
}

/// A manager that leaves the solids named "Table" out of a collection asked without its include
/// flag, as a derived manager leaves parts such as a water table out of the overlap test.
class LeavesOutTables : public kfx::GeometryManager {
public:
    void collectFacets(std::vector<kfx::Facet*>& out, bool include) override {
        flags.push_back(include);
        std::vector<kfx::Facet*> all;
        kfx::GeometryManager::collectFacets(all, include);
        for (kfx::Facet* f : all)
            if (include || f->name() != QLatin1String("Table"))
                out.push_back(f);
    }
    std::vector<bool> flags;
};

// Only the overlap test collects the solids without the include flag: a solid the manager leaves
// out of it may overlap another, while every other check still sees it.
TEST_F(ValidatorTest, OnlyTheOverlapTestCollectsTheSolidsWithoutTheIncludeFlag) {
    LeavesOutTables tables;
    tables.setProject(project);
    solid(square(0, 0, 2))->setName("Soil");
    solid(square(0.5, 0.5, 1))->setName("Table");
    kfx::GeometryValidator validator;
    EXPECT_EQ(validator.validate(manager()), 1025) << "the project's own manager sees the overlap";
    EXPECT_EQ(validator.validate(tables), -1);
    ASSERT_FALSE(tables.flags.empty());
    EXPECT_FALSE(tables.flags.back()) << "the overlap test, last";
    EXPECT_EQ(std::count(tables.flags.begin(), tables.flags.end(), false), 1);

    // The other checks see the solid left out of the overlap test: its zero area is refused.
    kfx::Polygon* sliver = solid({{5, 5}, {7, 5}, {6, 5 + 1e-13}});
    sliver->setName("Table");
    sliver->setInsideOutAllowed(true);
    EXPECT_EQ(validator.validate(tables), 1023);
}

TEST_F(ValidatorTest, ManagerThrowsTheCodeWithItsTextAndOnlyTheSmallAreaWarns) {
    EXPECT_NO_THROW(manager().validate());

    solid({{0, 0}, {2, 0}, {1, 1e-13}})->setInsideOutAllowed(true);
    try {
        manager().validate();
        FAIL() << "a zero-area solid passed";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 1023);
        EXPECT_FALSE(e.isWarning());
        EXPECT_STREQ(e.message(), "Defective geometry encountered - zero area solid.");
    }

    TearDown();
    SetUp();
    solid(square(0, 0, 0.3));
    try {
        manager().validate();
        FAIL() << "a small model passed";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 1026);
        EXPECT_TRUE(e.isWarning());
        EXPECT_TRUE(
            QString::fromUtf8(e.message())
                .startsWith("Defective geometry encountered - the total area of the problem is small"));
    }
}

TEST_F(ValidatorTest, MessagesAndLinks) {
    kfx::GeometryValidator validator;
    bool warning = false;
    EXPECT_EQ(validator.message(1020, warning), "two coincident boundaries encountered.");
    EXPECT_FALSE(warning);
    EXPECT_EQ(validator.message(1017, warning), "");
    EXPECT_FALSE(warning);
    EXPECT_FALSE(validator.message(1026, warning).isEmpty());
    EXPECT_TRUE(warning);

    kfx::Point* p = point(0, 0);
    p->setName("Corner");
    EXPECT_EQ(kfx::GeometryValidator::objectLink(*p, "Solid"), "Corner");
    p->setName("Solid 7 ");
    const int key = p->key();
    EXPECT_EQ(kfx::GeometryValidator::objectLink(*p, "Solid"),
              QStringLiteral("Solid <a href=\"zone:%1\">7</a>").arg(key));
    // A name cannot change the markup; the link selects the object by its key.
    p->setName("Solid <b>Clay</b> & \"A\"");
    EXPECT_EQ(
        kfx::GeometryValidator::objectLink(*p, "Solid"),
        QStringLiteral("Solid <a href=\"zone:%1\">&lt;b&gt;Clay&lt;/b&gt; &amp; &quot;A&quot;</a>").arg(key));
}

} // namespace
} // namespace geometrytest
