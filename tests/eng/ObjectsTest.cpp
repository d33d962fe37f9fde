/*
 * Checks the eng object classes one by one: creation by registered name, code and name tables,
 * property rows, XML round trips, copying, cloning and colour changes. Most tests follow one path:
 * set up an object, turn it into a QDomDocument with the fixture's write(), inspect the tags and
 * attributes, then rebuild it with read() and compare. Diagnostics are judged by the change in a
 * running count, so a test takes the count before the step it measures. The colour dialog is
 * replaced by the fixture's recorder, which supplies the answer and keeps the colours offered.
 */
#include "EngFixture.h"

#include "eng/CalculationPoint.h"
#include "eng/Connection.h"
#include "eng/LoadInfo.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/PhysicalDefinition.h"
#include "eng/PhysicalDefinitionSpacer.h"
#include "eng/Registration.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Point.h"

namespace {

class ObjectsTest : public engtest::EngTest {
protected:
    // Returns the visible titles of the property rows an object offers, so a test can ask for a
    // row by the text the user reads.
    static QStringList peNames(const kfx::Object& object) {
        kfx::PEAttributes list;
        object.peAttributesFor(list);
        QStringList names;
        for (kfx::PEAttrib* a : list)
            names << a->displayName().toQString();
        return names;
    }
};

TEST_F(ObjectsTest, EngineeringClassesAreCreatedByName) {
    for (const QString& name : eng::engineeringClassNames()) {
        // Names the class in the failure output, since the assertions below are the same for every
        // pass of the loop.
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(name));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->className().toQString(), name);
    }
    // These two names have no prototype, so the lookup yields null and does not throw.
    for (const char* none : {"eng::Project", "eng::Load"})
        EXPECT_EQ(kfx::Prototype::instance().prototype(none), nullptr) << none;
    EXPECT_EQ(kfx::Settings::level(), "eng");
    EXPECT_NE(kfx::Settings::instance(), nullptr);
}

TEST_F(ObjectsTest, NameTables) {
    EXPECT_EQ(eng::loadCategories().name(5), "Undefined load category");
    // The second argument is the value handed back for an unknown name. Passing 0 while expecting
    // 1 proves that the name was really found.
    EXPECT_EQ(eng::loadCategories().code("Variable Load", 0), 1);
    // Names are listed in code order starting at 1, which is why "Neutral", second in the list,
    // has code 2 below.
    EXPECT_EQ(eng::loadingTypes().names(), (QStringList{"Favourable", "Neutral", "Unfavourable"}));
    EXPECT_EQ(eng::loadingTypes().code("Neutral", 0), 2);
    EXPECT_EQ(eng::loadingTypes().code("Sideways", 1), 1) << "an unknown name keeps the value";
    EXPECT_EQ(eng::waterBoundaryTypes().name(0), "");
    EXPECT_EQ(eng::waterBoundaryTypes().name(4), "Zero diffusive flux");
    EXPECT_EQ(eng::SafetyFactorEntries::actions(),
              (QStringList{"<New...>", "<Delete...>", "{Export...}", "{Import...}", "{Manage...}"}));
}

TEST_F(ObjectsTest, CalculationPointRoundTrip) {
    eng::CalculationPoint point(1.5, -2.0, 0.0);
    kfx::Point plain(0, 0, 0);
    EXPECT_TRUE(point.isCalculationPoint());
    EXPECT_FALSE(plain.isCalculationPoint());
    EXPECT_FALSE(peNames(point).contains(kfx::String::ID)) << "no identification row";
    const QDomDocument document = write(point);
    EXPECT_EQ(document.documentElement().tagName(), "eng_CalculationPoint");
    auto copy = read<eng::CalculationPoint>(document);
    // A fatal assertion, because the lines after it dereference the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->x(), 1.5);
    EXPECT_EQ(copy->y(), -2.0);
}

TEST_F(ObjectsTest, ConnectionRoundTripAndPotentialConnectionsDeleteThroughTheirBase) {
    eng::Connection connection;
    connection.setName("c1");
    const QDomDocument document = write(connection);
    EXPECT_EQ(document.documentElement().tagName(), "eng_Connection");
    // Each class level writes its own element, with the base class nested inside the derived one.
    EXPECT_EQ(document.documentElement().firstChildElement().tagName(), "kfx_Object");
    auto copy = read<eng::Connection>(document);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "c1");

    // Static because a member function of a local class cannot use an automatic variable of the
    // enclosing function.
    static int destroyed = 0;
    struct Candidate : eng::PotentialConnection {
        // The override makes the compiler reject this if the base destructor is not virtual. A
        // virtual one is what lets the reset through a base pointer reach this counter.
        ~Candidate() override { ++destroyed; }
    };
    std::unique_ptr<eng::PotentialConnection> candidate = std::make_unique<Candidate>();
    candidate.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectsTest, DefinitionXml) {
    eng::PhysicalDefinition definition;
    EXPECT_EQ(definition.parent(), nullptr) << "the open project is not made its owner";
    const int before = kfx::diagnosticCount();
    const QDomDocument document = write(definition);
    EXPECT_GT(kfx::diagnosticCount(), before) << "\"NULL color\" is a diagnostic";
    const QDomElement element = document.documentElement();
    EXPECT_EQ(element.tagName(), "eng_PhysicalDefinition");
    EXPECT_EQ(element.attribute("isUsed"), "true");
    EXPECT_EQ(element.attribute("color"), "NULL color");
    // No master was set, so the attribute is left out altogether, unlike color, which is written
    // with a placeholder text.
    EXPECT_FALSE(element.hasAttribute("master"));
    auto copy = read<eng::PhysicalDefinition>(document);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isUsed());
    EXPECT_EQ(copy->color(), nullptr) << "a definition written without a colour reads back without one";
    EXPECT_EQ(write(*copy).documentElement().attribute("color"), "NULL color") << "and writes the same";
    EXPECT_EQ(copy->master(), nullptr);

    // A hand-built element with no attributes at all shows which values reading falls back to. The
    // nested kfx_Object keeps the level structure that written files have.
    QDomDocument bare;
    QDomElement level = bare.createElement("eng_PhysicalDefinition");
    level.appendChild(bare.createElement("kfx_Object"));
    bare.appendChild(level);
    auto defaults = read<eng::PhysicalDefinition>(bare);
    ASSERT_NE(defaults, nullptr);
    EXPECT_TRUE(defaults->isUsed()) << "a missing isUsed leaves the definition used";
    EXPECT_EQ(defaults->color(), nullptr) << "a missing color leaves it without a colour";
}

TEST_F(ObjectsTest, CopyCloneAndColours) {
    eng::PhysicalDefinition master;
    eng::PhysicalDefinition source;
    source.setColorString("1, 2, 3, 4");
    source.setUsed(false);
    source.setSourceImage(":icons/clay.png");
    eng::PhysicalDefinition target;
    eng::PhysicalDefinition targetMaster;
    target.setMaster(&targetMaster);
    // The source has no master at this point; it gets one only after this copy, so that the two
    // cases stay apart.
    target.copyFrom(source);
    EXPECT_EQ(target.master(), &targetMaster) << "a source without master leaves the target's";
    EXPECT_FALSE(target.isUsed());
    EXPECT_EQ(target.colorString(), "1, 2, 3, 4");
    // Equal colour text but separate Color objects. Colours are changed in place, so a shared
    // object would let an edit of one definition show up in the other.
    EXPECT_NE(target.color(), source.color());

    source.setMaster(&master);
    std::unique_ptr<eng::PhysicalDefinition> clone(source.clone());
    EXPECT_NE(clone->master(), nullptr);
    EXPECT_NE(clone->master(), &master) << "the clone gets a clone of the master";
    EXPECT_EQ(clone->sourceImage(), ":icons/clay.png");
    // Name and key identify a single object, so the clone gets its own, while content such as the
    // source image is carried over.
    EXPECT_NE(clone->name(), source.name());
    EXPECT_NE(clone->key(), source.key());

    EXPECT_TRUE(peNames(*clone).contains("Parent Material"));
    // The target's master is targetMaster, which has no master itself, so the row is expected only
    // for a definition that has one.
    EXPECT_FALSE(peNames(target.master() ? master : master).contains("Parent Material"));
    EXPECT_TRUE(peNames(master).contains("Color"));

    eng::PhysicalDefinition a, b;
    a.setColorString("5, 5, 5, 255");
    b.setColorString("5, 5, 5, 255");
    // Keeps the address of the colour object to show later that both changeColor and the dialog
    // command alter this object and do not replace it.
    kfx::Color* held = a.color();
    EXPECT_TRUE(a.changeColor(kfx::Color(9, 9, 9, 255)));
    EXPECT_EQ(a.color(), held) << "changed in place";
    EXPECT_EQ(b.colorString(), "5, 5, 5, 255");
    EXPECT_FALSE(a.changeColor(kfx::Color(9, 9, 9, 255))) << "the same colour changes nothing";

    // The Change command asks the window's colour dialog, opened on the current colour; without
    // a project (no window to ask) or when cancelled nothing changes.
    recorder.chosenColour = kfx::Color(1, 2, 3, 255);
    a.runChangeColor();
    // An answer was ready in the recorder, so an empty list means that the dialog was never
    // opened, not that it was cancelled.
    EXPECT_TRUE(recorder.offeredColours.isEmpty());
    a.setProvisionalProject(project);
    // An empty answer stands for a cancelled dialog: the current colour is offered once, and the
    // definition keeps 9, 9, 9, 255.
    recorder.chosenColour.reset();
    a.runChangeColor();
    EXPECT_EQ(recorder.offeredColours, QStringList{"9, 9, 9, 255"});
    EXPECT_EQ(a.colorString(), "9, 9, 9, 255");
    recorder.chosenColour = kfx::Color(1, 2, 3, 255);
    a.runChangeColor();
    EXPECT_EQ(a.color(), held);
    EXPECT_EQ(a.colorString(), "1, 2, 3, 255");
    EXPECT_EQ(a.iconDestination(), ":icons/destination.png");
    EXPECT_EQ(a.iconSource(), ":icons/sourceMaterial.png");
    EXPECT_EQ(eng::PhysicalDefinition::defaultDefinition3D(), nullptr);
}

TEST_F(ObjectsTest, SpacerRoundTrip) {
    eng::PhysicalDefinitionSpacer spacer;
    eng::PhysicalDefinition plain;
    EXPECT_TRUE(spacer.isSpacer());
    EXPECT_FALSE(plain.isSpacer());
    EXPECT_TRUE(spacer.classId().isA(eng::PhysicalDefinition::buildId()));
    EXPECT_EQ(peNames(spacer), peNames(plain));
    // A spacer has no colour by design: it is written with "NULL color" but without the
    // diagnostic of a definition that lost its colour (a saved wizard model printed dozens).
    const int before = kfx::diagnosticCount();
    const QDomDocument document = write(spacer);
    EXPECT_EQ(kfx::diagnosticCount(), before);
    const QDomElement element = document.documentElement();
    EXPECT_EQ(element.tagName(), "eng_PhysicalDefinitionSpacer");
    // isUsed and color belong to the base class, so they sit on the nested element and not on the
    // spacer's own.
    const QDomElement base = element.firstChildElement();
    EXPECT_EQ(base.tagName(), "eng_PhysicalDefinition");
    EXPECT_EQ(base.attribute("isUsed"), "true");
    EXPECT_EQ(base.attribute("color"), "NULL color");
    auto copy = read<eng::PhysicalDefinition>(document);
    ASSERT_NE(copy, nullptr);
    // Read through the base type, the object is still a spacer, so the template argument does not
    // decide which class is created.
    EXPECT_TRUE(copy->isSpacer());
    EXPECT_EQ(copy->color(), nullptr);
}

} // namespace

namespace {

TEST_F(ObjectsTest, ZoneSetAndLoadCaseRoundTrips) {
    eng::Zone zone;
    zone.setZoneCounter(12);
    auto zoneCopy = read<eng::Zone>(write(zone));
    ASSERT_NE(zoneCopy, nullptr);
    EXPECT_EQ(zoneCopy->zoneCounter(), 12u);

    eng::PartialSafetyFactors set;
    set.setReadOnly(true);
    const QDomDocument setDocument = write(set);
    EXPECT_EQ(setDocument.documentElement().attribute("readOnly"), "true");
    auto setCopy = read<eng::PartialSafetyFactors>(setDocument);
    ASSERT_NE(setCopy, nullptr);
    EXPECT_TRUE(setCopy->isReadOnly());

    eng::PressureLoadInfo definition;
    // The outer tag is that of the concrete load class; the level it shares with other load
    // classes is nested inside.
    const QDomElement written = write(definition).documentElement();
    EXPECT_EQ(written.tagName(), "eng_PressureLoadInfo");
    EXPECT_EQ(written.firstChildElement().tagName(), "eng_LoadInfo");
}

} // namespace
