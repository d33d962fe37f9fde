/*
 * Checks load definitions, the loads bound to them, and the partial factors that scale loads. A
 * definition holds its value in metric units; a load made from it copies value, name and category,
 * and turns a positive value into a negative FZ, since positive means downward. Texts and property
 * rows are made from those metric numbers in the units and locale current at the call, so the
 * tests switch these shared settings, look at the text and switch back. File tests write an object
 * to a document, sometimes edit it, and read it into a new object, where links between objects are
 * found again by key.
 */
#include "EngFixture.h"

#include "eng/DesignFactors.h"
#include "eng/FreeLoad.h"
#include "eng/Load.h"
#include "eng/LoadInfo.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/PressureLoad.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Exception.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Point.h"
#include "kfx/units/Units.h"

#include <QLocale>
#include <QSettings>
#include <cmath>
#include <vector>

namespace {

// Adds a switch for the units and a one-zone model to the engineering fixture. The units live in
// settings shared by the whole process, so they outlast a test unless they are put back.
class LoadTest : public engtest::EngTest {
protected:
    void TearDown() override {
        // A failed ASSERT leaves the test body at once and skips its own reset, so metric units
        // with rounded values are restored here as well, or the next test would start in imperial
        // ones.
        setUnits(false, true);
        engtest::EngTest::TearDown();
    }
    static void setUnits(bool imperial, bool rounded) {
        // The two switches are stored by different routes: the unit system through its setter, the
        // rounding straight under its settings key. Rounding matters only for the value a new
        // definition starts with, as the first test shows.
        kfx::Settings::instance()->setImperialUnits(imperial);
        kfx::Settings::qSettings().setValue(kfx::Settings::key("isRoundedUnitValues"), rounded);
    }
    /// One unit square; answers its solid zone.
    eng::Zone* square() {
        // The builder works on the fixture's project, so the square becomes the zone whose
        // location text is "S1" in the tests below.
        eng::ZoneBuilder builder(project);
        geometry::Polygon outline;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
            outline.addPoint(geometry::Point(x, y, 0));
        builder.createSolidZones(outline);
        // The outline also serves to look the zone up, so the zones have to be created from it
        // first.
        return builder.zoneContaining(&outline);
    }
};

// ---- definitions and loads ----

TEST_F(LoadTest, DefinitionsOfEachKind) {
    // The imperialValue is the metric size of a round imperial load, as a new definition keeps
    // metric numbers in either unit system.
    struct Case {
        int shape;
        const char* name;
        const char* word;
        double imperialValue;
        const char *metricUnit, *imperialUnit;
    };
    // The starting values are 100 lb, 100 lb/ft and 10 psf: 10 psf at 0.0478803 kN/m² each is
    // 0.478803, and 100 lb at 0.00444822 kN each is 0.444822.
    const Case cases[] = {
        {1, "Point Load", "Point", 0.444822, "kN", "lb"},
        {2, "Line Load", "Line", 1.45939, "kN/m", "lb/ft"},
        {3, "Pressure Load", "Pressure", 0.478803, "kN/m\u00b2 (kPa)", "psf (lb/ft\u00b2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty name asks for the default name of the shape; a name that is given is kept, as
        // the "named" definition below shows.
        std::unique_ptr<eng::LoadInfo> info(eng::LoadInfo::newLoadInfo(c.shape, QString()));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name(), c.name);
        EXPECT_EQ(info->shape(), c.shape);
        EXPECT_EQ(info->shapeName(), c.word);
        EXPECT_EQ(info->value(), 1.0);
        EXPECT_EQ(info->category(), 0);
        EXPECT_EQ(info->unitString(), QString::fromUtf8(c.metricUnit));
        EXPECT_EQ(eng::LoadInfo::defaultLoadNameFor(c.shape), c.name);

        // With imperial units and rounding both on, a new definition starts at a round imperial
        // value instead of 1 metric unit. The unit label is asked while the switch is on, because
        // it follows the current units.
        setUnits(true, true);
        std::unique_ptr<eng::LoadInfo> rounded(eng::LoadInfo::newLoadInfo(c.shape, "named"));
        EXPECT_EQ(rounded->name(), "named");
        EXPECT_DOUBLE_EQ(rounded->value(), c.imperialValue);
        EXPECT_EQ(rounded->unitString(), QString::fromUtf8(c.imperialUnit));
        // Rounding off: the definition starts at 1.0 metric even though the units are imperial.
        setUnits(true, false);
        std::unique_ptr<eng::LoadInfo> plain(eng::LoadInfo::newLoadInfo(c.shape, QString()));
        EXPECT_EQ(plain->value(), 1.0);
        // The next case begins with metric checks, so the units go back at the end of each pass.
        setUnits(false, true);
    }
    // Shapes run from 1 to 3. A number on either side gives a null pointer and no exception, so a
    // caller has to test the result.
    EXPECT_EQ(eng::LoadInfo::newLoadInfo(0, "x"), nullptr);
    EXPECT_EQ(eng::LoadInfo::newLoadInfo(4, "x"), nullptr);
}

TEST_F(LoadTest, ValuesShowInTheCurrentUnits) {
    struct Case {
        int shape;
        double value;
        const char *metric, *imperial;
    };
    // The stored number stays metric and the text alone is converted: 12.5 kN/m² divided by
    // 0.0478803 is 261.068 psf, and 10 kN divided by 0.00444822 is 2248.09 lb.
    const Case cases[] = {
        {3, 12.5, "12.5", "261.068"},
        {1, 10.0, "10", "2248.09"},
        {2, 10.0, "10", "685.218"},
    };
    eng::Zone* zone = square();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        std::unique_ptr<eng::LoadInfo> info(eng::LoadInfo::newLoadInfo(c.shape, QString()));
        info->setValue(c.value);
        EXPECT_EQ(info->valueString(), c.metric);
        setUnits(true, true);
        EXPECT_EQ(info->valueString(), c.imperial);
        // Only a pressure load is bound to a zone, so the zone's name and its first shape are
        // checked for this case alone.
        if (c.shape == 3) {
            eng::PressureLoad load(info.get(), zone);
            EXPECT_EQ(load.FZ(), -12.5) << "positive downward";
            EXPECT_EQ(load.valueString().toQString(), "261.068");
            // The same load object now answers in metric, so its text is made at the call and not
            // kept from its construction.
            setUnits(false, true);
            EXPECT_EQ(load.valueString().toQString(), "12.5");
            EXPECT_EQ(load.locationString().toQString(), "S1");
            EXPECT_EQ(load.affectedShape(), zone->firstShape());
            kfx::PEAttributes list;
            load.peAttributesFor(list);
            // Rows are found by their displayed name, which contains the unit. The tag is
            // therefore replaced under the same units as those in force when the list was filled.
            kfx::PEAttrib* value = list.find(kfx::String(kfx::Units::replaceTags("Value (#P)")));
            ASSERT_TRUE(value) << "the read-only value row";
            EXPECT_TRUE(value->isReadOnly());
        }
        setUnits(false, true);
    }
}

TEST_F(LoadTest, BindingAndUnbindingLoads) {
    eng::Zone* zone = square();
    std::unique_ptr<eng::LoadInfo> info(eng::LoadInfo::newLoadInfo(3, "Surcharge"));
    // Value and category are set before the load is made, because the load copies them in its
    // constructor and does not follow later changes.
    info->setValue(10.0);
    info->setCategory(eng::Load::Variable);
    // Made with new because it is deleted further down, to see its entries leave the definition's
    // list.
    auto* pressure = new eng::PressureLoad(info.get(), zone);
    EXPECT_EQ(pressure->FZ(), -10.0);
    EXPECT_EQ(pressure->name(), "Surcharge");
    EXPECT_EQ(pressure->loadCategory(), 1);
    EXPECT_EQ(pressure->loadCategoryText().toQString(), "Variable Load");
    // Nobody called addLoad here: the constructor enters the load in its definition's list.
    ASSERT_EQ(info->numberOfLoads(), 1);
    EXPECT_EQ(info->loadAt(0), pressure);
    // With one load in the list, index 1 is just past the end and throws instead of answering
    // null.
    EXPECT_THROW(info->loadAt(1), kfx::Exception);

    // Declared after the definition, so it is destroyed before it and can still take itself off a
    // living list. Its text is the fixed "Self Weight", whatever value the definition has.
    eng::SelfWeightLoad selfWeight(info.get(), zone);
    EXPECT_EQ(selfWeight.valueString().toQString(), "Self Weight");
    EXPECT_EQ(selfWeight.locationString().toQString(), "S1");
    // Neither a definition nor a zone is required; without a zone the location text is empty.
    EXPECT_EQ(eng::SelfWeightLoad(nullptr, nullptr).locationString().toQString(), "");
    EXPECT_EQ(info->numberOfLoads(), 2);

    info->setValue(2.0);
    EXPECT_EQ(pressure->FZ(), -10.0) << "a bound load keeps what it copied";

    // A load listed without a link back (as a file may hold it) is taken off when it goes.
    auto* unlinked = new eng::AttachedLoad(0, 1, 0, 0, 0, 0, 1);
    info->addLoad(unlinked);
    // The pressure load is already listed by its constructor, so this second entry makes four:
    // pressure, self weight, the unlinked load and pressure again.
    info->addLoad(pressure);
    EXPECT_EQ(info->numberOfLoads(), 4);
    delete unlinked;
    // Takes off both entries of this load, the one from its constructor and the one added by hand.
    // A single entry left behind would point to a deleted object.
    delete pressure;
    ASSERT_EQ(info->numberOfLoads(), 1);
    EXPECT_EQ(info->loadAt(0), &selfWeight);

    eng::SelfWeightLoad orphan(nullptr, zone);
    EXPECT_EQ(orphan.FZ(), 0.0) << "no definition: the defaults of a load";
    // Categories run from 0 to 2; a number outside gives this text and no exception.
    EXPECT_EQ(eng::Load::categoryText(3).toQString(), "Undefined load category");
    EXPECT_EQ(eng::Load::categoryText(-1).toQString(), "Undefined load category");
    // The text has to match a category's name exactly. One that does not match leaves the category
    // as it was, here 0.
    orphan.setLoadCategoryText(kfx::String("accidental load"));
    EXPECT_EQ(orphan.loadCategory(), 0) << "case matters";
    orphan.setLoadCategoryText(kfx::String("Accidental Load"));
    EXPECT_EQ(orphan.loadCategory(), 2);
}

TEST_F(LoadTest, DefinitionsAndTheirLoadsRoundTripThroughTheProjectFile) {
    eng::Zone* zone = square();
    eng::LoadInfo* info = eng::LoadInfo::newLoadInfo(2, "Traffic");
    info->setValue(4.5);
    info->setCategory(2);
    // The definition is handed over as a plain pointer and is in the project's list from here on,
    // so the test does not delete it.
    project->loadInfos().add(info);
    // This constructor takes no zone and starts with the components, so the second number is FY.
    // The odd -4.5 lets the load be recognised after reading.
    auto* load = new eng::AttachedLoad(0, -4.5, 0, 0, 0, 0, 1);
    // The load goes to the zone as well as to the definition: the zone's element holds it in the
    // file, while the definition only names its key.
    zone->load(load);
    info->addLoad(load);
    project->loadInfos().add(eng::LoadInfo::newLoadInfo(1, QString()));

    const QDomDocument document = write(*project);
    const QDomElement line = document.elementsByTagName("eng_LineLoadInfo").at(0).toElement();
    // The file nests one element per class level: the derived class's element is outside, and the
    // members of eng_LoadInfo are attributes of the child.
    const QDomElement level = line.firstChildElement("eng_LoadInfo");
    EXPECT_EQ(level.attribute("value"), "4.5");
    EXPECT_EQ(level.attribute("shape"), "2");
    EXPECT_EQ(level.attribute("category"), "2");
    EXPECT_EQ(level.attribute("usedInLoads"), QString::number(load->key()));
    // The second definition has no loads, and its element then leaves the attribute out instead of
    // writing it empty.
    EXPECT_FALSE(document.elementsByTagName("eng_PointLoadInfo")
                     .at(0)
                     .firstChildElement()
                     .hasAttribute("usedInLoads"));

    auto* copy = new eng::Project();
    app->setProject(copy);
    // The fixture's pointer follows the application, so that it names the project that is now
    // open.
    project = copy;
    ASSERT_TRUE(kfx::Project::readTree(*copy, document.documentElement()));
    ASSERT_EQ(copy->loadInfos().count(), 2u);
    auto* readLine = dynamic_cast<eng::LineLoadInfo*>(copy->loadInfos().at(0));
    ASSERT_TRUE(readLine);
    EXPECT_EQ(readLine->name(), "Traffic");
    EXPECT_EQ(readLine->value(), 4.5);
    EXPECT_EQ(readLine->category(), 2);
    // The file gave only a key, so one listed load means that the key was matched to the load read
    // with the zone.
    ASSERT_EQ(readLine->numberOfLoads(), 1);
    EXPECT_EQ(readLine->loadAt(0)->FY(), -4.5);
    EXPECT_TRUE(dynamic_cast<eng::Zone*>(readLine->loadAt(0)->parent())) << "the load read back in its zone";
    EXPECT_EQ(copy->loadInfos().at(1)->name(), "Point Load");
}

// ---- free and attached loads ----

TEST_F(LoadTest, PointAndLineLoadsSayWhereAndHowMuch) {
    std::unique_ptr<eng::LoadInfo> force(eng::LoadInfo::newLoadInfo(1, QString()));
    force->setValue(10.0);
    eng::PointLoad point(force.get(), geometry::Point(1, -2.5, 0));
    EXPECT_EQ(point.FZ(), -10.0);
    EXPECT_EQ(point.locationString().toQString(), "(1.000000,-2.500000)");
    EXPECT_EQ(point.valueString().toQString(), "10");
    setUnits(true, true);
    // Coordinates are stored in metres and shown in feet: 1 / 0.3048 is 3.280840 and -2.5 / 0.3048
    // is -8.202100.
    EXPECT_EQ(point.locationString().toQString(), "(3.280840,-8.202100)");
    EXPECT_EQ(point.valueString().toQString(), "2248.09");
    // Typed text is read in the current units too, so 2 means 2 ft, which is 0.6096 m.
    EXPECT_TRUE(point.setLocation("(2,3)"));
    EXPECT_NEAR(point.point()->x(), 0.6096, 1e-12);
    setUnits(false, true);

    struct Case {
        const char* text;
        bool accepted;
        double x, y;
    };
    // The cases run in order on one point. A refused text leaves the point alone, so "(7)" and ""
    // expect the 0 and 4 that "(abc,4)" left. A part that is no number counts as 0, and a third
    // number is ignored.
    const Case cases[] = {
        {"(2,3)", true, 2, 3}, {"2,3", true, 2, 3}, {"(abc,4)", true, 0, 4},
        {"(7)", false, 0, 4},  {"", false, 0, 4},   {"(5,6,9)", true, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(point.setLocation(c.text), c.accepted);
        EXPECT_EQ(point.point()->x(), c.x);
        EXPECT_EQ(point.point()->y(), c.y);
        // Even "(5,6,9)" leaves z at 0, as the text sets x and y only.
        EXPECT_EQ(point.point()->z(), 0.0);
    }

    kfx::PEAttributes list;
    point.peAttributesFor(list);
    EXPECT_TRUE(list.find(kfx::String(kfx::Units::replaceTags("Value (#F)"))));
}

/// Makes the locale the default for the scope (the tests run in the C locale).
class DefaultLocale {
public:
    // The member saved_ is built before this body runs, so it holds the locale that was the
    // default until now.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }
    // A copy would set the saved locale back a second time, at the end of its own scope, so
    // copying is ruled out.
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale saved_;
};

// A line load's location text names both ends apart by " - "; each end reads back as the user's
// locale writes it. A decimal-comma locale writes "2,000000" and keeps its coordinates apart by
// ";"; a locale that groups thousands writes none inside a coordinate, where the group separator
// read as the coordinate separator.
TEST_F(LoadTest, ALineLoadsLocationTextReadsBackInTheLocaleItIsShownIn) {
    std::unique_ptr<eng::LoadInfo> perLength(eng::LoadInfo::newLoadInfo(2, QString()));
    perLength->setValue(10.0);
    struct Case {
        const char* locale;
        bool imperial;
        geometry::Point start, end;
        const char* text;
    };
    // In the imperial case 2 m is 6.561680 ft and -1.5 m is -4.921260 ft. The value 1234.5 is
    // there because it is large enough for a thousands separator, which must not appear.
    const Case cases[] = {
        {"C", false, {0, 0, 0}, {2, -1.5, 0}, "(0.000000,0.000000) - (2.000000,-1.500000)"},
        {"C", true, {0, 0, 0}, {2, -1.5, 0}, "(0.000000,0.000000) - (6.561680,-4.921260)"},
        {"en_GB", false, {1234.5, -2, 0}, {-3, 0.25, 0}, "(1234.500000,-2.000000) - (-3.000000,0.250000)"},
        {"de_DE", false, {0, 0, 0}, {2, -1.5, 0}, "(0,000000;0,000000) - (2,000000;-1,500000)"},
        {"de_DE", false, {1234.5, -2, 0}, {-3, 0.25, 0}, "(1234,500000;-2,000000) - (-3,000000;0,250000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.imperial ? " imperial" : " metric"));
        // Restored at the end of each pass, and also when an ASSERT leaves the test early.
        const DefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
        setUnits(c.imperial, true);
        eng::LineLoad line(perLength.get(), c.start, c.end);
        const QString text = line.locationString().toQString();
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // Moved away and back by its own text: both ends where they were, to 6 decimals shown.
        ASSERT_TRUE(line.setLocation(c.imperial ? "(1,1) - (2,2)" : "(9,9) - (8,8)"));
        // The ends were moved first, because a setLocation that did nothing would otherwise pass
        // the checks below.
        ASSERT_TRUE(line.setLocation(text));
        // The text is exact to its sixth decimal. In imperial units that is a millionth of a foot,
        // which is 0.3048e-6 m.
        const double tolerance = c.imperial ? 0.3048e-6 : 1e-6;
        EXPECT_NEAR(line.point1()->x(), c.start.x(), tolerance);
        EXPECT_NEAR(line.point1()->y(), c.start.y(), tolerance);
        EXPECT_NEAR(line.point2()->x(), c.end.x(), tolerance);
        EXPECT_NEAR(line.point2()->y(), c.end.y(), tolerance);
        setUnits(false, true);
    }
}

TEST_F(LoadTest, ALineLoadTakesBothEndsFromATextOrNeither) {
    std::unique_ptr<eng::LoadInfo> perLength(eng::LoadInfo::newLoadInfo(2, QString()));
    perLength->setValue(10.0);
    // Both ends start at z = 5, so that the checks for 0 further down show that an accepted text
    // puts them on z = 0.
    eng::LineLoad line(perLength.get(), geometry::Point(0, 0, 5), geometry::Point(2, 0, 5));
    EXPECT_EQ(line.valueString().toQString(), "10");
    setUnits(true, true);
    EXPECT_EQ(line.valueString().toQString(), "685.218");
    EXPECT_TRUE(line.setLocation("(1,-2) - (3,-4)"));
    // The numbers are read as feet: 1 ft is 0.3048 m and -4 ft is -1.2192 m.
    EXPECT_NEAR(line.point1()->x(), 0.3048, 1e-12);
    EXPECT_NEAR(line.point2()->y(), -1.2192, 1e-12);
    setUnits(false, true);

    struct Case {
        const char* text;
        bool accepted;
        double x1, y1, x2, y2;
    };
    // The first case must stay first: the refused ones after it expect its coordinates 1, -2, 3,
    // -4. For "(1,2) - (3)" this shows that a good first end is not taken when the second is bad.
    const Case cases[] = {
        {"(1,-2) - (3,-4)", true, 1, -2, 3, -4},
        {"(5,6)-(7,8)", false, 1, -2, 3, -4}, // no spaced separator: one end only
        {"(1,2),(3,4)", false, 1, -2, 3, -4}, // the ends are not told apart by a comma
        {"(1,2) - (3)", false, 1, -2, 3, -4}, // the second end has one number
        {"", false, 1, -2, 3, -4},
        {"(abc,1) - (2,x)", true, 0, 1, 2, 0}, // a part that is no number reads as 0
        {"1;2 - 3;4", true, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(line.setLocation(c.text), c.accepted);
        EXPECT_EQ(line.point1()->x(), c.x1);
        EXPECT_EQ(line.point1()->y(), c.y1);
        EXPECT_EQ(line.point2()->x(), c.x2);
        EXPECT_EQ(line.point2()->y(), c.y2);
        EXPECT_EQ(line.point1()->z(), 0.0);
        EXPECT_EQ(line.point2()->z(), 0.0);
    }

    // A line load made without arguments already has two ends at the origin, so one coordinate can
    // be set at once, and the other three stay 0.
    eng::LineLoad bare;
    bare.setX1(4.0);
    EXPECT_EQ(bare.locationString().toQString(), "(4.000000,0.000000) - (0.000000,0.000000)");
}

// The property editor offers a line load its value and, in a "Position" group, x1, x2, y1, y2:
// each moves one coordinate of one end. The load's components are not offered apart: its size
// is its downward value.
TEST_F(LoadTest, ALineLoadsRowsAreItsValueAndItsFourCoordinates) {
    std::unique_ptr<eng::LoadInfo> perLength(eng::LoadInfo::newLoadInfo(2, QString()));
    perLength->setValue(10.0);
    eng::LineLoad line(perLength.get(), geometry::Point(0, 0, 0), geometry::Point(2, 0, 0));
    kfx::PEAttributes rows;
    line.peAttributesFor(rows);
    QStringList names;
    // Hidden rows are left out, since the test is about what a user gets to see.
    for (const kfx::PEAttrib* row : rows)
        if (!row->isHidden())
            names << row->displayName().toQString();
    for (const char* absent : {"Fx", "Fy", "Fz", "Fz downward", "Mx", "My", "Mz"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(absent))) << absent;
    // The row's name contains the unit of a force per length, so it is built from the tag and not
    // spelled out.
    const QString value = kfx::Units::replaceTags(QStringLiteral("Value (#F_L)"));
    ASSERT_TRUE(names.contains(value)) << names.join(',').toStdString();
    ASSERT_TRUE(names.contains("Position"));

    kfx::PEAttrib* group = rows.find(kfx::String("Position"));
    ASSERT_NE(group, nullptr);
    QStringList members;
    for (const kfx::PEAttrib* member : group->subAttributes())
        members << member->displayName().toQString();
    const QString metre = kfx::Units::currentLabel(0);
    // The order counts: the edits below pick their row by its index in this list, with both x
    // before both y.
    EXPECT_EQ(members, (QStringList{"x<sub>1</sub> (" + metre + ")", "x<sub>2</sub> (" + metre + ")",
                                    "y<sub>1</sub> (" + metre + ")", "y<sub>2</sub> (" + metre + ")"}));

    // The row writes to the object passed in. The value is entered as positive downward, so it
    // comes back unchanged from fzDownward.
    ASSERT_TRUE(rows.find(kfx::String(value))->setValue(&line, kfx::Variant(12.5), false));
    EXPECT_EQ(line.fzDownward(), 12.5);
    // The edits build on each other. Index 1 is x2, so the first gives 0, 0, 3, 0; index 2 is y1,
    // which adds -1; then x1 becomes 0.5 and y2 becomes 4. An edit that touched a second
    // coordinate would show in its pass.
    const struct {
        int member;
        double value;
        double x1, y1, x2, y2;
    } edits[] = {
        {1, 3.0, 0, 0, 3, 0}, {2, -1.0, 0, -1, 3, 0}, {0, 0.5, 0.5, -1, 3, 0}, {3, 4.0, 0.5, -1, 3, 4}};
    for (const auto& e : edits) {
        SCOPED_TRACE(members.at(e.member).toStdString());
        kfx::PEAttrib* row = group->subAttributes().find(kfx::String(members.at(e.member)));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->setValue(&line, kfx::Variant(e.value), false));
        EXPECT_EQ(line.x1(), e.x1);
        EXPECT_EQ(line.y1(), e.y1);
        EXPECT_EQ(line.x2(), e.x2);
        EXPECT_EQ(line.y2(), e.y2);
    }
    EXPECT_EQ(line.fzDownward(), 12.5) << "moving an end leaves the value";
}

TEST_F(LoadTest, FreeLoadsRoundTripWithTheirOwnPoints) {
    std::unique_ptr<eng::LoadInfo> force(eng::LoadInfo::newLoadInfo(1, "P"));
    eng::PointLoad point(force.get(), geometry::Point(4, 5, 0));
    // Zero is the value a writer might leave out as a default, so it is the one that shows the
    // attribute is written regardless.
    point.setValue(0.0);
    const QDomDocument document = write(point);
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "eng_PointLoad");
    // The load's own element names its point by key, while the members of the free load are in the
    // child element.
    EXPECT_EQ(root.attribute("point"), QString::number(point.point()->key()));
    EXPECT_EQ(root.firstChildElement().tagName(), "eng_FreeLoad");
    EXPECT_EQ(root.firstChildElement().attribute("value"), "0") << "always written";
    auto copy = read<eng::PointLoad>(document);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->point());
    // The copy has a point of its own, so moving one load cannot move the other.
    EXPECT_NE(copy->point(), point.point());
    EXPECT_EQ(copy->point()->x(), 4.0);
    EXPECT_EQ(copy->locationString().toQString(), "(4.000000,5.000000)");
    // A point made by the constructor and kept beside the one from the file would make this 2.
    EXPECT_EQ(copy->numberOfOwnedObjects(), 1u) << "no second point is made while reading";
}

// A line load's file element holds its two points as children and names them in "point1" and
// "point2": read back it has those two and no more. An end the element does not name, or names by
// a key no object has, is missing; the load still shows its force per length
// and writes no key for it.
TEST_F(LoadTest, ALineLoadReadFromItsFileHasTheTwoPointsItHeld) {
    std::unique_ptr<eng::LoadInfo> perLength(eng::LoadInfo::newLoadInfo(2, "Crest"));
    // A negative value acts upward; its sign has to survive in the text and in the file.
    perLength->setValue(-10.0);
    eng::LineLoad line(perLength.get(), geometry::Point(18, 10.5, 0), geometry::Point(22, 12.5, 0));
    EXPECT_EQ(line.valueString().toQString(), "-10");
    const QDomDocument document = write(line);
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "eng_LineLoad");
    EXPECT_EQ(root.attribute("point1"), QString::number(line.point1()->key()));
    EXPECT_EQ(root.attribute("point2"), QString::number(line.point2()->key()));
    QStringList children;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children << child.tagName();
    EXPECT_EQ(children, (QStringList{"eng_FreeLoad", "kfx_Point", "kfx_Point"}));

    // The column point2 has three meanings: null removes the attribute, the empty text leaves it
    // as written, and anything else replaces the key.
    const struct {
        const char* name;
        const char* point2; // null: the attribute left out
        bool secondEnd;
    } cases[] = {{"whole", "", true}, {"no point2", nullptr, false}, {"dangling point2", "999999", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies of a QDomDocument share their nodes, so only a deep clone keeps one case's edit
        // out of the next.
        QDomDocument edited = document.cloneNode(true).toDocument();
        QDomElement element = edited.documentElement();
        if (!c.point2)
            element.removeAttribute("point2");
        else if (*c.point2)
            element.setAttribute("point2", QString::fromLatin1(c.point2));
        auto copy = read<eng::LineLoad>(edited);
        ASSERT_TRUE(copy);
        // Both point elements are still in the document in all three cases, so two objects are
        // read and owned even where the load cannot name one of them as its end.
        EXPECT_EQ(copy->numberOfOwnedObjects(), 2u) << "no point made besides those read";
        ASSERT_NE(copy->point1(), nullptr);
        EXPECT_NE(copy->point1(), line.point1());
        EXPECT_EQ(copy->x1(), 18.0);
        EXPECT_EQ(copy->y1(), 10.5);
        EXPECT_EQ(copy->point2() != nullptr, c.secondEnd);
        // The definition is not part of this document, so the value text comes from what the load
        // itself wrote.
        EXPECT_EQ(copy->valueString().toQString(), "-10");
        if (c.secondEnd) {
            EXPECT_EQ(copy->locationString().toQString(), "(18.000000,10.500000) - (22.000000,12.500000)");
            continue;
        }
        // Without its second end: no text, no move, and an edit of that end changes nothing.
        EXPECT_EQ(copy->locationString().toQString(), "");
        // The text is well formed, but with one end missing the whole move is refused, and x1
        // stays at 18.
        EXPECT_FALSE(copy->setLocation("(1,2) - (3,4)"));
        EXPECT_EQ(copy->x1(), 18.0);
        // Setting a coordinate of a missing end does nothing, and reading it gives 0, so a caller
        // who needs to know has to ask point2 for null.
        copy->setX2(5.0);
        EXPECT_EQ(copy->x2(), 0.0);
        const QDomElement again = write(*copy).documentElement();
        EXPECT_TRUE(again.hasAttribute("point1"));
        EXPECT_FALSE(again.hasAttribute("point2"));
    }
}

// Deleting a line load lets its ends go: an end still held elsewhere stays.
TEST_F(LoadTest, DeletingALineLoadLeavesAnEndStillUsedElsewhere) {
    // A null definition is accepted; this test needs only the two ends.
    auto line = std::make_unique<eng::LineLoad>(nullptr, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    kfx::Point* kept = line->point2();
    // The hold has to be taken while the line still exists, as it is what keeps the point alive
    // through the reset.
    kept->hold();
    line.reset();
    EXPECT_EQ(kept->x(), 1.0) << "the held end is still there";
    // With the line gone the test is the one that still holds the point, so it gives up its hold
    // and removes the point itself.
    kept->release();
    kept->remove();
}

// Only a load that keeps its components as values of its own offers them in the property editor:
// a boundary's attached load. The others take their size from their definition (or the zone's
// weight), and a component typed for them would act nowhere.
TEST_F(LoadTest, OnlyAnAttachedLoadOffersItsComponents) {
    eng::Zone* zone = square();
    std::unique_ptr<eng::LoadInfo> force(eng::LoadInfo::newLoadInfo(1, "P"));
    std::unique_ptr<eng::LoadInfo> pressure(eng::LoadInfo::newLoadInfo(3, "Q"));
    eng::PointLoad point(force.get(), geometry::Point(0, 0, 0));
    eng::LineLoad line(nullptr, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    eng::PressureLoad onSolid(pressure.get(), zone);
    eng::SelfWeightLoad weight(nullptr, zone);
    eng::AttachedLoad attached(zone, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 2);
    // The loads are seen through their base class, so each row runs the peAttributesFor of the
    // load's own class.
    const struct {
        const char* kind;
        const kfx::Object* load;
        bool offers;
    } cases[] = {{"point", &point, false},
                 {"line", &line, false},
                 {"pressure", &onSolid, false},
                 {"self weight", &weight, false},
                 {"attached", &attached, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        kfx::PEAttributes rows;
        c.load->peAttributesFor(rows);
        // All seven names are checked for each load: either the whole group is offered or none of
        // it.
        for (const char* component : {"Fx", "Fy", "Fz", "Fz downward", "Mx", "My", "Mz"})
            EXPECT_EQ(rows.find(kfx::String(component)) != nullptr, c.offers) << component;
    }
}

TEST_F(LoadTest, AttachedLoadsStandForTheirZone) {
    eng::Zone* zone = square();
    // This constructor takes the zone first, then the six components and the kind. The -12.5 in FZ
    // is shown as "12.5", because the text gives the downward size.
    auto* load = new eng::AttachedLoad(zone, 0.0, 0.0, -12.5, 0.0, 0.0, 0.0, 2);
    zone->load(load);
    EXPECT_EQ(load->affectedZone(), zone);
    EXPECT_EQ(load->keyOwner(), zone);
    EXPECT_EQ(load->valueString().toQString(), "12.5");
    EXPECT_EQ(load->locationString().toQString(), "S1");
    EXPECT_TRUE(load->adequacy()) << "kind 2 is scaled by the adequacy factor";

    // A copy gets a key of its own and no parent, so it can live on the stack, yet it still
    // answers for the zone of the original.
    const eng::AttachedLoad copy(*load);
    EXPECT_EQ(copy.affectedZone(), zone) << "the copy keeps the zone link";
    EXPECT_EQ(copy.parent(), nullptr) << "but not the parent";
    EXPECT_NE(copy.key(), load->key());
    EXPECT_EQ(copy.FZ(), -12.5);
    EXPECT_TRUE(copy.adequacy());
}

// ---- partial factors ----

TEST_F(LoadTest, FactorsFollowTheZonesLoadingDirectionAndTheLoadsCategory) {
    // The six factors all differ, so a mixed-up direction or category cannot give the right number
    // by chance.
    eng::DesignFactors set;
    set.setFavourablePermanent(0.9);
    set.setUnfavourablePermanent(1.35);
    set.setFavourableVariable(0.1);
    set.setUnfavourableVariable(1.5);
    set.setFavourableAccidental(0.2);
    set.setUnfavourableAccidental(1.1);
    struct Case {
        int direction, category;
        double factor;
    };
    // Direction 0 picks the favourable factors and 1 the unfavourable ones; the category then
    // picks permanent, variable or accidental. Any other direction tested gives 1.0 without a look
    // at the category, which is why the pair 2, 7 is accepted.
    const Case cases[] = {
        {0, 0, 0.9}, {0, 1, 0.1}, {0, 2, 0.2}, {1, 0, 1.35}, {1, 1, 1.5}, {1, 2, 1.1},
        {2, 0, 1.0}, {2, 1, 1.0}, {2, 2, 1.0}, {2, 7, 1.0},  {5, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("direction %1, category %2").arg(c.direction).arg(c.category).toStdString());
        EXPECT_EQ(eng::DesignFactors::loadFactor(&set, c.direction, c.category), c.factor);
    }
    // Self weight takes no category: it uses the permanent factor of the direction.
    EXPECT_EQ(eng::DesignFactors::selfWeightFactor(&set, 0), 0.9);
    EXPECT_EQ(eng::DesignFactors::selfWeightFactor(&set, 1), 1.35);
    EXPECT_EQ(eng::DesignFactors::selfWeightFactor(nullptr, 2), 1.0) << "a neutral zone reads no set";
    // For a zone with a direction, a category beyond 2 throws, and so does a missing set on the
    // next line. Only a neutral zone gets by without them.
    EXPECT_THROW(eng::DesignFactors::loadFactor(&set, 1, 3), kfx::Exception) << "the load would vanish";
    EXPECT_THROW(eng::DesignFactors::loadFactor(nullptr, 0, 0), kfx::Exception);

    // The load's own direction field plays no part: the zone's direction decides.
    eng::AttachedLoad load(0, -1, 0, 0, 0, 0, 1);
    load.setLoadCategory(eng::Load::Variable);
    // Taken from this field, the variable load would get 0.1; the zone's unfavourable direction
    // gives 1.5.
    load.setDirection(kfx::BaseLoad::Favourable);
    eng::Zone* zone = square();
    zone->setLoadingDirection(eng::Zone::Unfavourable);
    EXPECT_EQ(eng::DesignFactors::loadFactor(&set, zone->loadingDirection(), load.loadCategory()), 1.5);
}

TEST_F(LoadTest, DesignFactorsAreAlwaysWrittenAndBadTextIsRefused) {
    eng::DesignFactors set;
    QDomDocument plain = write(set);
    const QDomElement element = plain.documentElement();
    EXPECT_EQ(element.tagName(), "eng_DesignFactors");
    // The names have blanks here, and xmlName turns them into the form used in the file. All six
    // are present in a set that was never changed, each with the default of 1.
    for (const char* key : {"favourable permanent", "favourable variable", "favourable accidental",
                            "unfavourable permanent", "unfavourable variable", "unfavourable accidental"})
        EXPECT_EQ(element.attribute(kfx::String(key).xmlName().toQString()), "1") << key;

    // The 0 and the 100 are the two ends of the accepted range and have to be read back, not
    // refused.
    set.setUnfavourablePermanent(1.35);
    set.setFavourableVariable(0.0);
    set.setUnfavourableAccidental(100.0);
    auto copy = read<eng::DesignFactors>(write(set));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->unfavourablePermanent(), 1.35);
    EXPECT_EQ(copy->favourableVariable(), 0.0);
    EXPECT_EQ(copy->unfavourableAccidental(), 100.0);

    // A negative factor turns a load round: refused, naming the set, the factor and the value.
    kfx::XmlAttrib::clearFailures();
    // The setter takes the negative number and it is written to the file; the check comes on
    // reading, where the factor keeps its default of 1.0.
    set.setUnfavourableAccidental(-1.0);
    copy = read<eng::DesignFactors>(write(set));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->unfavourableAccidental(), 1.0) << "the value is not taken";
    EXPECT_TRUE(kfx::XmlAttrib::failures().join(' ').contains(
        "the value \"-1\" of unfavourableaccidental is refused: it takes a number from 0 to 100"))
        << kfx::XmlAttrib::failures().join('\n').toStdString();

    // The set still holds the -1 from above, so this document has a refused factor besides the two
    // edits made here.
    QDomDocument partial = write(set);
    QDomElement e = partial.documentElement();
    // Blanks are left out of attribute names in the file.
    e.removeAttribute("unfavourablevariable");
    e.setAttribute("favourableaccidental", "lots");
    auto partly = read<eng::DesignFactors>(partial);
    ASSERT_TRUE(partly);
    EXPECT_EQ(partly->unfavourableVariable(), 1.0) << "a missing factor keeps its value";
    EXPECT_EQ(partly->favourableAccidental(), 1.0) << "text that is no number is refused";
    EXPECT_TRUE(kfx::XmlAttrib::failures().join(' ').contains("lots"));
    // One refused factor does not spoil the rest: the good ones of the same element are taken.
    EXPECT_EQ(partly->unfavourablePermanent(), 1.35);
}

TEST_F(LoadTest, PartialSafetyFactorSets) {
    BaseContainer<eng::PartialSafetyFactors> sets("psfs");
    eng::PartialSafetyFactors::addBuiltInSets(sets);
    ASSERT_EQ(sets.count(), 1u) << "the selector's commands are no sets";
    EXPECT_EQ(eng::PartialSafetyFactors::builtInCount, 1);
    EXPECT_EQ(sets.at(0)->factorSetName(), "Unity");
    EXPECT_EQ(sets.at(0)->factor(2, 1), 1.0);
    EXPECT_TRUE(sets.at(0)->isReadOnly());
    EXPECT_EQ(sets.at(0)->material(), 1.0);

    // Files of earlier versions hold the commands as sets: they are dropped, the others keep order.
    BaseContainer<eng::PartialSafetyFactors> older("psfs");
    // The commands stand between two real sets, so "Mine" has to move up when they go.
    for (const char* name :
         {"Unity", "<New...>", "<Delete...>", "{Export...}", "{Import...}", "{Manage...}", "Mine"})
        older.add(new eng::PartialSafetyFactors(name, 1.0, 1.0, 1.0));
    // The answer maps each old index to its new one, with -1 for a dropped entry, so that stored
    // indices can be carried over: "Mine" was at 6 and is now at 1.
    EXPECT_EQ(eng::PartialSafetyFactors::dropCommandEntries(older),
              (std::vector<int>{0, -1, -1, -1, -1, -1, 1}));
    ASSERT_EQ(older.count(), 2u);
    EXPECT_EQ(older.at(1)->factorSetName(), "Mine");
    // The two sets left were made with new above, so they are deleted before the container forgets
    // their pointers.
    for (eng::PartialSafetyFactors* set : older.elements())
        delete set;
    older.clear();

    // The three numbers are the factors of categories 0, 1 and 2, and each one is used for all
    // three effects.
    eng::PartialSafetyFactors code("EC7", 1.35, 1.5, 0.0);
    for (int effect = 0; effect < 3; ++effect) {
        EXPECT_EQ(code.factor(effect, 0), 1.35);
        EXPECT_EQ(code.factor(effect, 1), 1.5);
        EXPECT_EQ(code.factor(effect, 2), 0.0);
    }
    const QDomDocument document = write(code);
    EXPECT_EQ(document.documentElement().attributes().count(), 13) << "every attribute, always";
    auto copy = read<eng::PartialSafetyFactors>(document);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->factorSetName(), "EC7");
    EXPECT_EQ(copy->factor(1, 0), 1.35);
    EXPECT_FALSE(copy->isReadOnly());

    // Built by hand with two attributes only, to see what a set has when a file says nothing about
    // the rest.
    QDomDocument sparse;
    QDomElement element = sparse.createElement("eng_PartialSafetyFactors");
    element.setAttribute("name", "Mine");
    element.setAttribute("NeutralVariable", "1.3");
    element.appendChild(sparse.createElement("kfx_Object"));
    sparse.appendChild(element);
    auto mine = read<eng::PartialSafetyFactors>(sparse);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->factorSetName(), "Mine");
    // The attribute NeutralVariable is effect 0 with category 1. The same category under effect 1
    // keeps its default of 1.0.
    EXPECT_EQ(mine->factor(0, 1), 1.3);
    EXPECT_EQ(mine->factor(1, 1), 1.0);
    EXPECT_EQ(mine->material(), 1.0);
    EXPECT_FALSE(mine->isReadOnly() || mine->varyFavUnfav());

    // Built-in sets cannot be removed through the project; after a file's sets they are dropped.
    for (eng::PartialSafetyFactors* set : sets.elements())
        project->addPartialSafetyFactors(set);
    // The project has the pointers now, so the local list only lets go of them and nothing is
    // deleted here.
    sets.clear();
    // Removing a built-in set is refused with false, and the set stays until removeBuiltInSets
    // takes it out.
    EXPECT_FALSE(project->removePartialSafetyFactors(project->partialSafetyFactorsAt(0)));
    auto* user = new eng::PartialSafetyFactors();
    project->addPartialSafetyFactors(user);
    eng::PartialSafetyFactors::removeBuiltInSets(project->partialSafetyFactors());
    ASSERT_EQ(project->partialSafetyFactors().count(), 1u);
    // What is left is the very object that was added, so the user's set moved to index 0 and was
    // not replaced by a copy.
    EXPECT_EQ(project->partialSafetyFactorsAt(0), user);
    EXPECT_EQ(user->factorSetName(), "User");
}

} // namespace
