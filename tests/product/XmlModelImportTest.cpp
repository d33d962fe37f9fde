/*
 * Imports XML models into a fixture project and checks what they leave there: materials, zones,
 * messages and recorded boxes. Most tests pass inline text through import(), which parses it and
 * hands the document to the importer, while the file test calls run() with paths. entries(),
 * zones() and namesOf() then read the project back, so a test judges the resulting model as well
 * as the returned flag. The last test needs no project and calls the name splitter directly.
 */
#include "ProductFixture.h"

#include "eng/Zone.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfxcore/Color.h"
#include "product/PhysicalDefinition.h"
#include "product/XmlModelImport.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace {

using producttest::ProductTest;
using vireo::PhysicalDefinition;
using vireo::XmlModelImport;

class XmlImport : public ProductTest {
protected:
    // Malformed text fails the test here through the EXPECT, so a false result in a test means
    // that the importer refused a well-formed document.
    bool import(const QString& text) {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(text));
        return importer->runDocument(document);
    }
    /// The entries of the project's list, by name.
    std::vector<PhysicalDefinition*> entries() const {
        std::vector<PhysicalDefinition*> found;
        // The list's order is kept, because the tests find entries by position; entries of another
        // class are left out.
        for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
            if (auto* entry = dynamic_cast<PhysicalDefinition*>(d))
                found.push_back(entry);
        return found;
    }
    // Takes the dimension test as a member pointer, such as &eng::Zone::is2D, and skips parts that
    // are not zones.
    std::vector<eng::Zone*> zones(bool (eng::Zone::*test)() const) const {
        std::vector<eng::Zone*> found;
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && (zone->*test)())
                found.push_back(zone);
        return found;
    }
    static QStringList namesOf(const eng::Zone& zone) {
        QStringList names;
        for (eng::PhysicalDefinition* d : zone.physicalDefinitions()->elements())
            if (d)
                names << d->name();
        return names;
    }

    void SetUp() override {
        // The base set-up comes first because the importer is built on the project, which must
        // exist by then.
        ProductTest::SetUp();
        importer = std::make_unique<XmlModelImport>(*project);
    }
    void TearDown() override {
        // The importer goes before the base tear-down, so it never outlives the set-up it was
        // built on.
        importer.reset();
        ProductTest::TearDown();
    }

    std::unique_ptr<XmlModelImport> importer;
};

// Two unit squares side by side: solids 0..1 and 1..2 along x.
const char* const twoSquares = R"(
<file>
  <MATERIALS>
    <MaterialMohrCoulomb C="Clay" drainedCohesion="8" drainedPhi="24" color="10,20,30,255"/>
    <MaterialMohrCoulomb C="Sand" drainedPhi="33" color=",40,,50,60,255,"/>
    <Material C="Block" uW="24" color="1,2,3"/>
    <MaterialCutoff C="Joint" limitingTensileStress="0" colour="misspelt"/>
  </MATERIALS>
  <SETTINGS defaultBoundaryMaterials="Joint" defaultSolidMaterials=" Clay , Nowhere"/>
  <SOLID><p x="0" y="0"/><p x="1" y="0"/><p x="1" y="1"/><p x="0" y="1"/></SOLID>
  <SOLID materials="Sand"><p x="1" y="0"/><p x="2" y="0"/><p x="2" y="1"/><p x="1" y="1"/></SOLID>
  <BOUNDARY name="top" materials="Block" load="15"><p x="0" y="1"/><p x="1" y="1"/></BOUNDARY>
  <BOUNDARY name="bad"><p x="0" y="0"/><p x="1" y="0"/><p x="1" y="1"/></BOUNDARY>
</file>)";

TEST_F(XmlImport, MaterialsSolidsAndBoundariesAreBuiltWithTheirAssignments) {
    ASSERT_TRUE(import(twoSquares)) << importer->failure().toStdString();
    const std::vector<PhysicalDefinition*> made = entries();
    // One entry for each element of MATERIALS, in file order; the misspelt attribute of "Joint"
    // does not cost it its entry.
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0]->name(), "Clay");
    EXPECT_EQ(made[0]->colorString(), "10, 20, 30, 255");
    // ",40,,50,60,255," has seven parts, three of them empty, which leaves the four numbers a
    // colour needs.
    EXPECT_EQ(made[1]->colorString(), "40, 50, 60, 255") << "empty parts between commas are skipped";
    EXPECT_EQ(made[2]->colorString(), "240, 120, 60, 255") << "three numbers give the default colour";
    auto* clay = dynamic_cast<in2d::MaterialMohrCoulomb*>(made[0]->material());
    ASSERT_TRUE(clay);
    EXPECT_DOUBLE_EQ(clay->drainedCohesion(), 8.0);
    EXPECT_DOUBLE_EQ(clay->drainedPhi(), 24.0);

    const QStringList& messages = importer->messages();
    EXPECT_TRUE(messages.contains("Color color requires four arguments"))
        << messages.join("\n").toStdString();
    EXPECT_TRUE(messages.contains("Cannot find colour in in2d::MaterialCutoff"));
    // Boundaries are numbered from 0, so the second one, with its three points, is reported as 1.
    EXPECT_TRUE(messages.contains("Boundary 1:bad assigned more or less than two points"));
    ASSERT_EQ(recorder.boxes.size(), 1) << "the messages are shown together";

    const std::vector<eng::Zone*> solids = zones(&eng::Zone::is2D);
    ASSERT_EQ(solids.size(), 2u);
    // The setting reads " Clay , Nowhere": the spaces are trimmed and the name without a material
    // adds nothing.
    EXPECT_EQ(namesOf(*solids[0]), QStringList{"Clay"}) << "the default solid materials";
    EXPECT_EQ(namesOf(*solids[1]), QStringList{"Sand"}) << "the solid's own list";
    int interfaces = 0;
    for (eng::Zone* boundary : zones(&eng::Zone::is1D)) {
        const QStringList names = namesOf(*boundary);
        // The squares share just the edge at x = 1, so one boundary has two adjacent bodies. Both
        // solids touch it, yet "Joint" must appear once.
        if (boundary->adjacentBodies()->count() == 2) {
            ++interfaces;
            EXPECT_EQ(names, QStringList{"Joint"}) << "an interface gets the defaults, listed once";
        } else if (names.contains("Block")) {
            // The element named "top" is the one that lists "Block"; its own list replaces the
            // defaults.
            EXPECT_EQ(names, QStringList{"Block"});
            EXPECT_EQ(boundary->loadingDirection(), 1);
        } else {
            // Outer edges that no BOUNDARY element describes get no material: the boundary
            // defaults go to interfaces alone.
            EXPECT_TRUE(names.isEmpty()) << names.join(",").toStdString();
        }
    }
    EXPECT_EQ(interfaces, 1);
}

TEST_F(XmlImport, OnlyMaterialClassesAreCreatedFromAFile) {
    const int partsBefore = project->parts.count();
    // The import still succeeds: an element of a wrong class is skipped with a message and does
    // not fail the file.
    ASSERT_TRUE(import(R"(
        <file><MATERIALS>
          <Project C="Hijack"/>
          <Zone C="Z"/>
          <PhysicalDefinition C="Entry"/>
          <MaterialMohrCoulomb C="Kept"/>
          <!-- a comment -->
        </MATERIALS></file>)"));
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0]->name(), "Kept");
    // Creating a project object from the file could replace the application's current one, so the
    // pointer is compared.
    EXPECT_EQ(kfx::Application::instance()->project(), project) << "no project took over";
    EXPECT_EQ(project->parts.count(), partsBefore);
    for (const char* refused : {"in2d::Project", "in2d::Zone", "in2d::PhysicalDefinition"})
        EXPECT_TRUE(importer->messages().contains(
            QStringLiteral("%1 is not a material class; it was skipped").arg(refused)))
            << refused << "\n"
            << importer->messages().join("\n").toStdString();
    // Three refused classes and one comment make four messages; "Kept" adds none.
    EXPECT_EQ(importer->messages().size(), 4) << "the comment is reported too";
}

// Fills the project with an entry and a triangle first, so that a rollback which removes too much
// shows as clearly as one which removes too little.
TEST_F(XmlImport, AFailedImportLeavesTheProjectAsItWas) {
    auto* existing = new PhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 10.0));
    existing->setName("Existing");
    project->addDefaultPhysicalDefinition(existing);
    ASSERT_TRUE(import(R"(<file><SOLID><p x="5" y="5"/><p x="6" y="5"/><p x="6" y="6"/></SOLID></file>)"));
    const int parts = project->parts.count();
    ASSERT_GT(parts, 0);
    // Cleared so that the count of boxes below covers the failing import alone.
    recorder.boxes.clear();

    // The angle of the second material is out of range: nothing of the file may stay.
    EXPECT_FALSE(import(R"(
        <file><MATERIALS>
          <MaterialMohrCoulomb C="Good" drainedPhi="20"/>
          <MaterialMohrCoulomb C="Bad" drainedPhi="95"/>
        </MATERIALS>
        <SETTINGS defaultSolidMaterials="Good"/>
        <SOLID><p x="0" y="0"/><p x="1" y="0"/><p x="1" y="1"/></SOLID></file>)"));
    EXPECT_FALSE(importer->failure().isEmpty());
    EXPECT_EQ(project->parts.count(), parts);
    // "Good" was valid and came before "Bad", yet it must go too.
    ASSERT_EQ(entries().size(), 1u);
    // Compares pointers: the same object must remain, not an equal copy.
    EXPECT_EQ(entries()[0], existing);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].contains("was unable to open the XML file."));

    // A boundary attribute the zone refuses fails while the zones are built: they go again.
    EXPECT_FALSE(import(R"(
        <file><MATERIALS><MaterialMohrCoulomb C="Good"/></MATERIALS>
        <SOLID><p x="0" y="0"/><p x="1" y="0"/><p x="1" y="1"/></SOLID>
        <BOUNDARY name="b" adequacy="perhaps"><p x="0" y="0"/><p x="1" y="0"/></BOUNDARY></file>)"));
    // Still the count taken before the first failure, so neither failed import left a zone, edge
    // or vertex behind.
    EXPECT_EQ(project->parts.count(), parts);
    EXPECT_EQ(entries().size(), 1u);
    // An equal count would not show a zone that stayed in the list but lost its parent, so each
    // part's parent is checked as well.
    for (kfx::Part* part : project->parts.elements())
        EXPECT_EQ(part->parent(), project) << "the zones that were there stay the project's";
}

TEST_F(XmlImport, FilesThatCannotBeReadAndEmptyNames) {
    EXPECT_FALSE(importer->run(QString()));
    EXPECT_TRUE(recorder.boxes.isEmpty()) << "an empty name gives no message";
    QTemporaryDir folder;
    const QString path = folder.filePath("broken.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both elements are left open, which makes the text malformed.
    file.write("<file><MATERIALS>");
    file.close();
    EXPECT_FALSE(importer->run(path));
    ASSERT_EQ(importer->messages().size(), 2);
    EXPECT_EQ(importer->messages()[0], "Cannot read xml file");
    EXPECT_TRUE(importer->messages()[1].startsWith(path + ": it is not well-formed XML"));
    // 30,000 nested elements ended the program in the XML reader's recursion.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These elements are never closed either, but the message expected below is the one about
    // depth, so the nesting limit has to act before the missing end tags are reported.
    file.write("<file>" + QByteArray("<a>").repeated(30000));
    file.close();
    EXPECT_FALSE(importer->run(path));
    // Two again and not four: a run does not add to the messages of the run before.
    ASSERT_EQ(importer->messages().size(), 2);
    EXPECT_EQ(importer->messages()[1], path + ": its elements are nested more than 200 deep");
    EXPECT_FALSE(importer->run(folder.filePath("missing.xml")));
    // None of the four failed runs, the missing file included, may leave an entry.
    EXPECT_TRUE(entries().empty());
}

TEST(XmlImportLists, NamesAreSplitTrimmedAndLookedUpExactly) {
    std::map<QString, PhysicalDefinition*> table;
    // Made-up addresses serve as identities. This holds only while collectMaterials copies the
    // pointers without reading through them.
    PhysicalDefinition* a = reinterpret_cast<PhysicalDefinition*>(0x10);
    PhysicalDefinition* b = reinterpret_cast<PhysicalDefinition*>(0x20);
    table["Clay"] = a;
    table["Sand"] = b;
    std::vector<PhysicalDefinition*> out;
    // "Sand" gives b, the empty part is skipped, "clay" differs in case, " Clay " is trimmed and
    // gives a, and "Gravel" is not in the table. The result follows the order of the text, not the
    // map's, which would put "Clay" first.
    XmlModelImport::collectMaterials(" Sand,,clay, Clay ,Gravel,", table, out);
    EXPECT_EQ(out, (std::vector<PhysicalDefinition*>{b, a}));
}

} // namespace
