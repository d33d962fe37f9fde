// The plane project: its file element, options, pre-solve check, set-up, summaries and reset.

#include "in2d/Project.h"
#include "ProjectFixture.h"
#include "common/XmlTrees.h"
#include "dlo/Node.h"
#include "dlo/Project.h"
#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "in2d/DesignFactors.h"
#include "in2d/GeometryManager.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialVoid.h"
#include "in2d/Node.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PoreWaterPressure.h"
#include "in2d/PoreWaterPressureLinear.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegistration.h"
#include "in2d/Zone.h"
#include "kfx/model/Region.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "ult/SolveRun.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

namespace {

using in2dtest::Outline;

/// Counts the work the test gives a boundary's loads.
class WorkProject : public in2d::Project {
public:
    // Filled by a test before it asks for a summary. A zone with no entry counts as having done no
    // work, so a test that leaves the map empty reports zero throughout.
    std::map<const eng::Zone*, double> work;
    // Answers for category 0 and gives 0 for the others, so that a load entered once in the map is
    // counted once when the project sums over categories. The work line test relies on this: 2.5
    // and 0.25 must come out as 2.75.
    double attachedLoadWork(const eng::Zone* zone, int category) const override {
        // Looks the zone up with find because the method is const, and because operator[] would
        // insert an entry for each zone asked about.
        const auto found = work.find(zone);
        return found == work.end() || category != 0 ? 0.0 : found->second;
    }
};

// Takes WorkProject as the project class, so the fixture's project pointer gives the tests direct
// access to the work map. Tests that read a file back make a plain in2d::Project and hand that to
// the application instead; from then on they leave the fixture's pointer alone.
class ProjectTest : public in2dtest::ProjectFixture<WorkProject> {
protected:
    // Makes a named Mohr-Coulomb entry held by the project. The weight is set on the material
    // before entry() takes it over, since the local pointer is empty after the move.
    in2d::PhysicalDefinition* soil(const QString& name, double c, double phi, double weight = 20.0) {
        auto material = std::make_unique<in2d::MaterialMohrCoulomb>(c, phi);
        material->setDryUnitWeight(weight);
        return entry(name, std::move(material));
    }
    /// Two unit squares side by side, soil of 10 kPa and 20 kN/m³ in both, the left one adequate.
    void twoSquares() {
        // The two outlines share the edge from (1,0) to (1,1). The builder makes that edge and its
        // two corners once, which is why the zone counts expected further down are lower than two
        // separate squares would give.
        left = solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        right = solid({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
        auto* s = soil("Clay", 10, 0);
        // Both solids refer to the same definition object, so a change to the material reaches
        // both squares.
        left->addPhysicalDefinition(s);
        right->addPhysicalDefinition(s);
        // Adequacy goes on one square alone, so that the summary test can tell a solid that is
        // scaled from one that is not.
        left->setAdequacy(true);
    }
    // Gives -1 both for a zone that is not a plane zone and for a plane zone without a field. The
    // kinds report codes from 0 upwards, the base class itself giving 0, so -1 cannot be mistaken
    // for a field.
    static int fieldType(const eng::Zone* zone) {
        const auto* plane = dynamic_cast<const in2d::Zone*>(zone);
        const in2d::PoreWaterPressure* field = plane ? plane->poreWaterPressure() : nullptr;
        return field ? field->pressureType() : -1;
    }
    /// The messages whose text starts with the prefix.
    static std::vector<in2dtest::Message> starting(const in2dtest::Messages& messages,
                                                   const QString& prefix) {
        std::vector<in2dtest::Message> found;
        for (const auto& m : messages)
            if (m.text.startsWith(prefix))
                found.push_back(m);
        return found;
    }
};

// ---- options and file ----

TEST_F(ProjectTest, ANewProjectHasTheDocumentedOptionsAndWritesFifteenOfItsEighteenKeys) {
    EXPECT_EQ(project->rotationFlag(), 1);
    EXPECT_EQ(project->rotationFlagText(), "Along edges");
    EXPECT_EQ(project->waterActiveText(), "Enabled");
    EXPECT_TRUE(project->seismicHorizAccelAdequacy());
    EXPECT_TRUE(project->seismicVertAccelAdequacy());
    EXPECT_EQ(project->seismicHorizAccel(), 0.0);
    EXPECT_FALSE(project->useRuCoefficient());
    EXPECT_EQ(project->waterTable(), nullptr);
    EXPECT_TRUE(dynamic_cast<in2d::Scenario*>(project->createLoadCase()) != nullptr);
    // The caller owns a new set until a container takes it. This one is not added to the project,
    // so the smart pointer has to delete it; the tests that use a set add it to
    // designFactorsContainer() instead.
    std::unique_ptr<eng::DesignFactors> set(project->createDesignFactors());
    EXPECT_EQ(dynamic_cast<in2d::DesignFactors*>(set.get())->name(), "User");

    const QDomDocument document = vireo_test::writeTree(*project);
    const QDomElement element = document.documentElement();
    ASSERT_EQ(element.tagName(), "in2d_Project");
    for (const char* key :
         {"Name", "reference", "location", "MapReference", "engineer", "organization", "comments",
          "isWaterTableActive", "rotationFlag", "seismicHorizAccel", "seismicHorizAccelAdequacy",
          "seismicVertAccel", "seismicVertAccelAdequacy", "waterDatum"})
        EXPECT_TRUE(element.hasAttribute(key)) << key;
    // These keys are absent while there is no water table and the ru options are untouched. A
    // reader therefore has to cope without them, which the next test checks by removing keys from
    // a full file.
    for (const char* key : {"useRuCoefficient", "ruAverageUnitWeight", "ru", "waterTable"})
        EXPECT_FALSE(element.hasAttribute(key)) << key;
    EXPECT_EQ(element.firstChildElement().tagName(), "dlo_Project");
}

TEST_F(ProjectTest, AllEighteenKeysComeBackFromTheFile) {
    // The options whose starting values the test above shows all get a different value here. If a
    // key were dropped in writing or reading, the project read back would show its starting value
    // and the comparison would fail.
    project->setTitle("Dam");
    project->setReference(kfx::String("R-7"));
    project->setLocation(kfx::String("Glen"));
    project->setMapReference(kfx::String("NT 123"));
    project->setEngineer(kfx::String("A. Engineer"));
    project->setOrganization(kfx::String("Corvane"));
    project->setComments("checked");
    in2d::WaterPressureTable* table = waterTable({{0, 1}, {4, 1}});
    ASSERT_TRUE(table->hasPolygon());
    // Read before the table is switched off, because the switch restyles the same polygon. Read
    // afterwards, it would equal the new colour and the comparison below could not show a change.
    const int activeRed = table->polygon()->viewColor(1).red();
    project->setWaterTableActive(false);
    project->setUseRuCoefficient(true);
    project->setRuAverageUnitWeight(19.5);
    project->setRu(0.25);
    project->setRotationFlag(3);
    project->setSeismicHorizAccel(0.15);
    project->setSeismicHorizAccelAdequacy(false);
    project->setSeismicVertAccel(-0.05);
    project->setSeismicVertAccelAdequacy(false);
    project->setWaterDatum(-2.5);
    EXPECT_NE(table->polygon()->viewColor(1).red(), activeRed) << "the table is restyled outside a file read";

    const QDomDocument document = vireo_test::writeTree(*project);
    // Counts the attributes of the root element alone; what the base layers write sits in child
    // elements and does not enter the number.
    EXPECT_EQ(document.documentElement().attributes().count(), 18);

    auto* back = new in2d::Project();
    app->setProject(back);
    ASSERT_TRUE(kfx::Project::readTree(*back, document.documentElement()));
    EXPECT_EQ(back->title(), "Dam");
    EXPECT_EQ(back->reference().toQString(), "R-7");
    EXPECT_EQ(back->location().toQString(), "Glen");
    EXPECT_EQ(back->mapReference().toQString(), "NT 123");
    EXPECT_EQ(back->engineer().toQString(), "A. Engineer");
    EXPECT_EQ(back->organization().toQString(), "Corvane");
    EXPECT_EQ(back->comments(), "checked");
    ASSERT_NE(back->waterTable(), nullptr);
    // The table must be back in the parts list as well as behind the waterTable() pointer;
    // restoring the pointer alone would leave it out of everything that walks the parts.
    EXPECT_EQ(back->parts.indexOf(back->waterTable()) >= 0, true);
    EXPECT_FALSE(back->isWaterTableActive());
    EXPECT_TRUE(back->useRuCoefficient());
    EXPECT_EQ(back->ruAverageUnitWeight(), 19.5);
    EXPECT_EQ(back->ru(), 0.25);
    EXPECT_EQ(back->rotationFlagText(), "True (fast)");
    EXPECT_EQ(back->seismicHorizAccel(), 0.15);
    EXPECT_FALSE(back->seismicHorizAccelAdequacy());
    EXPECT_EQ(back->seismicVertAccel(), -0.05);
    EXPECT_FALSE(back->seismicVertAccelAdequacy());
    EXPECT_EQ(back->waterDatum(), -2.5);
    EXPECT_TRUE(kfx::XmlIO::unrecognizedProperties().isEmpty());

    // Missing keys: those with a default take it, the others keep the constructor's value.
    QDomDocument sparse = document.cloneNode(true).toDocument();
    // The sparse document is a deep clone, so removing keys here leaves the full document as it
    // was. Two of the removed keys held values other than their defaults, rotation 3 and an
    // inactive table, so a default seen after the read cannot have come from the file.
    for (const char* key : {"rotationFlag", "isWaterTableActive", "useRuCoefficient", "ru"})
        sparse.documentElement().removeAttribute(key);
    auto* third = new in2d::Project();
    app->setProject(third);
    // Set before the read on purpose: ending at 0.0 shows that the read writes the default for a
    // missing key and does not just leave the value it finds.
    third->setRu(0.4);
    ASSERT_TRUE(kfx::Project::readTree(*third, sparse.documentElement()));
    EXPECT_EQ(third->rotationFlag(), 1);
    EXPECT_TRUE(third->isWaterTableActive());
    EXPECT_FALSE(third->useRuCoefficient());
    EXPECT_EQ(third->ru(), 0.0);
}

// A project beside the open one checks names against what it holds itself: a material name the
// open project uses is free in it, one it uses already is refused, and its new scenarios are
// numbered by its own count.
TEST_F(ProjectTest, AProjectBesideTheOpenOneNamesByWhatItHolds) {
    entry("Clay", std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 0.0));
    project->setLoadCaseCount(3);
    in2d::Project beside;
    auto* first = new in2d::PhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>(5.0, 0.0));
    // The entry joins the project before it is named, so the name check runs against the list of
    // the project that holds it.
    beside.addDefaultPhysicalDefinition(first);
    first->setName("Clay");
    EXPECT_EQ(first->name(), "Clay") << "the open project's name is free beside it";
    auto* second = new in2d::PhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>(6.0, 0.0));
    beside.addDefaultPhysicalDefinition(second);
    // Gives the entry an accepted name first. A refused name raises no error and leaves the old
    // one in place, so the refusal can be seen only if there is a known earlier name to compare
    // with.
    second->setName("Silt");
    second->setName("Clay");
    EXPECT_EQ(second->name(), "Silt") << "a name the project holds is refused";

    // The open project already has three scenarios. Names that start again at 1 show that its
    // count plays no part here.
    beside.setLoadCaseCount(2);
    EXPECT_EQ(beside.loadCaseNames(), QStringList({"Scenario 1", "Scenario 2"}));
}

// A definition made for the project beside the open one (derived from one of its entries, a
// duplicate of one, or made by the project) belongs to that project from the start: its name is
// checked against that project's entries, not the open one's, and the list it joins is that
// project's. They used to take the open project as their own until a list took them in.
TEST_F(ProjectTest, ADefinitionMadeForAProjectBesideTheOpenOneIsThatProjects) {
    // One name for each case below. Every case leaves its definition in the project beside, so a
    // name used by an earlier case would no longer be free there for a later one.
    for (const char* name : {"Clay", "Silt", "Loam"})
        entry(name, std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 0.0));
    in2d::Project beside;
    auto* sand = new in2d::PhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>(0.0, 30.0));
    beside.addDefaultPhysicalDefinition(sand);
    sand->setName("Sand");

    struct Case {
        const char* name;
        std::function<lo::PhysicalDefinition*()> make;
        QString openName; // a name the open project uses and the project beside does not
    };
    // Each definition is made inside the loop, not when the table is built, so a failure while
    // making it is reported under the name of its case and the definitions of the earlier cases
    // are already in the list by then.
    const Case cases[] = {
        {"derived from an entry", [&] { return new in2d::PhysicalDefinition(*sand); }, "Clay"},
        {"duplicate of an entry", [&] { return sand->duplicate(); }, "Silt"},
        {"made by the project",
         [&] {
             return beside.createPhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 0.0));
         },
         "Loam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lo::PhysicalDefinition* made = c.make();
        ASSERT_NE(made, nullptr);
        // Checked before the definition is added to the list. After the addition the list itself
        // could have set the project, and the check would no longer show that the definition
        // belonged there from the start.
        EXPECT_EQ(made->holdingProject(), &beside);
        made->setName(c.openName);
        EXPECT_EQ(made->name(), c.openName) << "the open project's name is free beside it";
        // "Sand" is held by the project beside and not by the open one, so a check against the
        // wrong project would accept it. The name must stay what the line before set.
        made->setName("Sand");
        EXPECT_EQ(made->name(), c.openName) << "a name of the project beside is refused";
        beside.addDefaultPhysicalDefinition(made);
        EXPECT_TRUE(beside.defaultPhysicalDefinitions().contains(made));
        EXPECT_FALSE(project->defaultPhysicalDefinitions().contains(made));
        EXPECT_EQ(made->holdingProject(), &beside);
    }
}

// Each project fills its zones with its own analysis layer's nodes, whichever project the
// application shows: a layout-optimisation project beside the open plane project makes nodes of
// its layer, not plane nodes with pore-water records.
TEST_F(ProjectTest, EachProjectFillsItsZonesWithItsOwnKindOfNode) {
    const Outline rectangle{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    solid(rectangle);
    eng::Zone* shown = boundary(0, 0, 2, 0);
    dlo::Project beside;
    // Declared after the project it draws into, so it is destroyed before that project when the
    // test ends.
    eng::ZoneBuilder besideBuilder(&beside);
    geometry::Polygon polygon;
    for (auto [x, y] : rectangle)
        polygon.addPoint(geometry::Point(x, y, 0));
    // Drawn through its own builder because the fixture's solid() draws into the open project.
    // Both projects get the same rectangle, so the kind of node is the difference that counts.
    besideBuilder.createSolidZones(polygon);
    eng::Zone* besideZone =
        besideBuilder.zoneContainingLine(geometry::Point(0, 0, 0), geometry::Point(2, 0, 0));
    ASSERT_TRUE(shown && besideZone);
    // Makes sure the two zones really belong to different projects; otherwise the two cases would
    // test the same thing.
    ASSERT_NE(besideZone->owningProject(), shown->owningProject());

    struct Case {
        const char* name;
        eng::Zone* zone;
        bool planeNodes;
    };
    for (const Case& c :
         {Case{"shown plane project", shown, true}, Case{"project beside it", besideZone, false}}) {
        SCOPED_TRACE(c.name);
        kfx::Region* region = c.zone->region();
        ASSERT_NE(region, nullptr);
        region->setResolution(geometry::Vector(0.5, 0.5, 0.5));
        ASSERT_TRUE(region->fillPoints(false));
        // Without this check a region that filled no points would pass, since the loop below would
        // have nothing to look at.
        ASSERT_FALSE(region->points().nodes().empty());
        for (kfx::Node* node : region->points().nodes()) {
            // Holds in both cases: a plane node is also a layout node. The next check is the one
            // that tells the two layers apart, so both are needed.
            EXPECT_NE(dynamic_cast<dlo::Node*>(node), nullptr);
            EXPECT_EQ(dynamic_cast<in2d::Node*>(node) != nullptr, c.planeNodes);
        }
    }
}

TEST_F(ProjectTest, AfterReadingTheZoneCountersCoverTheZonesAndScenariosTakeTheirDefaultNames) {
    twoSquares();
    scenario(true)->setName("Odd");
    scenario(false)->setName("Odder");
    QDomDocument document = vireo_test::writeTree(*project);
    // The counters sit in the element of the engineering layer, nested inside the root, so it is
    // searched for by tag name and not read from the root.
    QDomElement eng = document.elementsByTagName("eng_Project").at(0).toElement();
    // With the counters gone, the values after the read can come only from the zones in the file.
    for (const char* key : {"vertexCounter", "boundaryCounter", "solidCounter"})
        eng.removeAttribute(key);
    auto* back = new in2d::Project();
    app->setProject(back);
    ASSERT_TRUE(kfx::Project::readTree(*back, document.documentElement()));
    // Two squares have 8 corners and 8 edges. The shared edge takes away 2 corners and 1 edge,
    // which leaves 6 vertices and 7 boundaries for the 2 solids.
    EXPECT_EQ(back->vertexCounter(), 6u);
    EXPECT_EQ(back->boundaryCounter(), 7u);
    EXPECT_EQ(back->solidCounter(), 2u);
    const std::vector<in2d::Scenario*> read = back->scenarios();
    ASSERT_EQ(read.size(), 2u);
    // The names "Odd" and "Odder" are replaced by numbered ones in file order, while the long-term
    // flag of the first scenario survives. Position, not name, therefore identifies a scenario
    // after a read.
    EXPECT_EQ(read[0]->name(), "Scenario 1");
    EXPECT_EQ(read[1]->name(), "Scenario 2");
    EXPECT_TRUE(read[0]->isLongTerm());
}

TEST_F(ProjectTest, ChoiceTextsSetKnownCodesAndKeepTheValueForUnknownOnes) {
    project->setRotationFlagText("True");
    EXPECT_EQ(project->rotationFlag(), 2);
    project->setRotationFlagText("Sideways");
    EXPECT_EQ(project->rotationFlag(), 2);
    // The numeric setter takes a code without checking its range, unlike the text setter, which
    // ignores a text it does not know. Code that reads the flag has to expect values outside 0 to
    // 3.
    project->setRotationFlag(7);
    EXPECT_EQ(project->rotationFlagText(), "Undefined rotation flag");
    project->setWaterActiveText("Disabled");
    EXPECT_FALSE(project->isWaterTableActive());
    project->setWaterActiveText("Maybe");
    EXPECT_FALSE(project->isWaterTableActive());
}

// Points coincide within a thousandth of the model's size, whatever that size is.
TEST_F(ProjectTest, PointsCoincideWithinAThousandthOfTheModelsSize) {
    solid({{0, 0}, {6, 0}, {6, 8}, {0, 8}});
    // The tolerance follows the stored bounding box, so the box must be brought up to date after
    // drawing and before points are compared. A box 6 by 8 has a diagonal of 10, which gives a
    // tolerance of 0.01.
    project->updateBoundingBox();
    EXPECT_TRUE(project->pointsCoincide({0, 0, 0}, {0.0099, 0, 0})) << "10 across";
    // A distance of exactly 0.01 already counts as apart, so the limit itself is excluded.
    EXPECT_FALSE(project->pointsCoincide({0, 0, 0}, {0, 0.01, 0}));
    // Widened to 606 by 800, about 1,004 across.
    solid({{6, 0}, {606, 0}, {606, 800}, {6, 800}});
    project->updateBoundingBox();
    // The diagonal is now about 1,003.6, so the tolerance is about 1.0036: 1.0 falls inside it and
    // 1.01 outside. The second distance is taken along z, which shows that all three coordinates
    // count even in a plane model.
    EXPECT_TRUE(project->pointsCoincide({0, 0, 0}, {1.0, 0, 0})) << "1,004 across";
    EXPECT_FALSE(project->pointsCoincide({0, 0, 0}, {0, 0, 1.01}));
}

TEST_F(ProjectTest, TheEditorShowsTheProjectRowsAndHidesVariesUnlessTheScenariosDiffer) {
    kfx::PEAttributes rows;
    // Both calls add to the same list, the second for the rows that depend on the project's state,
    // so the names are collected after both have run.
    project->peAttributesFor(rows);
    project->dynamicPEAttributes(rows);
    QStringList names;
    kfx::PEAttrib* longTerm = nullptr;
    for (kfx::PEAttrib* row : rows) {
        names << row->displayName().toQString();
        if (row->displayName().toQString() == "Long Term Analysis")
            longTerm = row;
    }
    for (const char* name : {"Project Name", "Project Details", "Reference Number", "Tags", "Model Rotations",
                             "Water", "Water Table", "Use r<sub>u</sub> Coefficient", "Applied to",
                             "Long Term Analysis", "Seismic Actions", "Adequacy (on k<sub>v</sub>)"})
        EXPECT_TRUE(names.contains(name)) << name << " in " << names.join("|").toStdString();
    ASSERT_TRUE(longTerm);
    // The row works out its choices from the project each time it is asked. The same row object
    // therefore offers "Varies" once two scenarios differ, without the rows being built again.
    EXPECT_EQ(longTerm->enumItems(project), (QStringList{"False", "True"}));
    scenario(true);
    scenario(false);
    EXPECT_EQ(longTerm->enumItems(project), (QStringList{"False", "True", "Varies"}));
}

TEST_F(ProjectTest, TheLongTermStateOverScenarios) {
    EXPECT_EQ(project->longTermState(), 0) << "no scenario counts as short term";
    in2d::Scenario* a = scenario(true);
    in2d::Scenario* b = scenario(false);
    // The state is 0 when all are short term, 1 when all are long term and 2 when they are mixed.
    EXPECT_EQ(project->longTermState(), 2);
    EXPECT_EQ(project->longTermText(), "Varies");
    EXPECT_TRUE(project->hiddenLongTermChoices().isEmpty());
    // "Varies" describes a mixture and cannot be applied to a single scenario, so setting it must
    // change nothing. "True" below sets every scenario, after which "Varies" is hidden again.
    project->setLongTermText("Varies");
    EXPECT_TRUE(a->isLongTerm());
    EXPECT_FALSE(b->isLongTerm());
    project->setLongTermText("True");
    EXPECT_TRUE(b->isLongTerm());
    EXPECT_EQ(project->longTermState(), 1);
    EXPECT_EQ(project->hiddenLongTermChoices(), QStringList{"Varies"});
}

TEST_F(ProjectTest, SeismicAdequacyIsForcedOnOnlyWhileLockedInAFactorStrengthSolve) {
    // Both stored values are turned off first, so a true answer below can come only from the
    // forcing.
    project->setSeismicHorizAccelAdequacy(false);
    project->setSeismicVertAccelAdequacy(false);
    project->setSolveType(ult::Project::FactorStrengths);
    // The solve type alone is not enough; the project must also be locked. The stored value is
    // still what is returned here.
    EXPECT_FALSE(project->seismicHorizAccelAdequacy());
    project->setLocked(true);
    EXPECT_TRUE(project->seismicHorizAccelAdequacy());
    EXPECT_TRUE(project->seismicVertAccelAdequacy());
    // The forcing changes the answer and not the stored value: as soon as one of its conditions
    // goes, here the automatic adequacy and below the solve type, the stored false shows again.
    project->setAutomaticAdequacyOnLoads(false);
    EXPECT_FALSE(project->seismicHorizAccelAdequacy());
    project->setAutomaticAdequacyOnLoads(true);
    project->setSolveType(ult::Project::FactorLoads);
    EXPECT_FALSE(project->seismicVertAccelAdequacy());
    project->setLocked(false);
}

// The scenario's design factors reach the materials through the project.
TEST_F(ProjectTest, ACohesionOfTenWithFactorOneAndAQuarterGivesEight) {
    in2d::Scenario* longTerm = scenario(true);
    auto* set = dynamic_cast<in2d::DesignFactors*>(project->createDesignFactors());
    // The container takes over the new set before the scenario refers to it.
    project->designFactorsContainer().add(set);
    set->setPartialFactorCohesion(1.25);
    longTerm->setDesignFactors(set);
    in2d::PhysicalDefinition* clay = soil("Clay", 10, 0);
    auto& mc = *dynamic_cast<in2d::MaterialMohrCoulomb*>(clay->material());
    // As a zone of the project's run hands it the run's context.
    project->resetMatrix();
    mc.setSolveContext(in2d::SolveContext::of(project->solveRun()));
    // The material is given no scenario directly; it finds the factor through the run's context,
    // which must therefore be set first. The strength is divided by the factor: 10 / 1.25 = 8.
    mc.setupProblemFactors();
    ASSERT_EQ(mc.cohesions().size(), 1u);
    EXPECT_DOUBLE_EQ(mc.cohesions()[0], 8.0);
}

// ---- set-up and reset ----

TEST_F(ProjectTest, RotationSwitchesFollowTheRotationFlag) {
    const struct {
        int flag;
        bool active, full, fast;
    } cases[] = {
        {0, false, false, false}, {1, false, false, false}, {2, true, true, false}, {3, true, false, true}};
    for (const auto& c : cases) {
        project->setRotationFlag(c.flag);
        // The switches are worked out by the build from the flag, so each case builds before
        // asking and resets afterwards to leave the next one an unbuilt project. Full and fast
        // exclude each other, and either one makes rotations active.
        project->buildProblem();
        EXPECT_EQ(project->rotationsActive(), c.active) << c.flag;
        EXPECT_EQ(project->fullRotations(), c.full) << c.flag;
        EXPECT_EQ(project->fastRotations(), c.fast) << c.flag;
        project->reset();
    }
    EXPECT_EQ(in2d::Settings::layerSettings().unitWeightCalculationType(), 0)
        << "asked again at the next build";
}

// Splitting members at their crossings would take their arcs out of the program and raise the
// factor pass after pass, so with full or fast rotations the solve never ends with a filter pass;
// otherwise the layout's own rule holds (a target of at most 500 nodes with adaptive adding).
TEST_F(ProjectTest, FullAndFastRotationsNeverAskForAFilterPass) {
    // Flag 7 is no known rotation mode. It counts as neither full nor fast, so the layout's own
    // rule decides. The pair 500 and 501 marks the limit, with 500 still included.
    const struct {
        int flag;
        int target;
        bool adaptive;
        bool filterPass;
    } cases[] = {
        {0, 500, true, true}, {1, 500, true, true},  {2, 500, true, false},  {3, 500, true, false},
        {2, 60, true, false}, {1, 501, true, false}, {1, 500, false, false}, {7, 500, true, true},
    };
    for (const auto& c : cases) {
        project->setRotationFlag(c.flag);
        project->setTargetNumberOfNodes(c.target);
        project->setAdaptiveConnectionAdding(c.adaptive);
        // No build is needed here: the answer follows from the options as they stand.
        EXPECT_EQ(project->useFilterPass(), c.filterPass)
            << "rotation " << c.flag << ", target " << c.target << ", adaptive " << c.adaptive;
    }
}

TEST_F(ProjectTest, PoreFieldsFollowTheWaterSettingsAndAreReleasedByReset) {
    using Type = in2d::PoreWaterPressure::Type;
    twoSquares();
    // The table lies a metre above the squares, so it crosses neither of them and the zones drawn
    // by the test keep their fields themselves instead of passing them to split pieces.
    waterTable({{-1, 2}, {3, 2}});
    project->setUseRuCoefficient(true);
    project->setRu(0.2);
    // The point tested below lies at y = 0.5, which is 1.5 m under the table, so a multiplier of 4
    // gives 4 × 1.5 = 6.
    project->setRuAverageUnitWeight(20);
    project->buildProblem();
    ASSERT_EQ(fieldType(left), Type::Linear);
    // ru 0.2 × 20 kN/m³ = 4 per metre below the table at y = 2.
    EXPECT_DOUBLE_EQ(dynamic_cast<in2d::Zone*>(left)->poreWaterPressure()->porePressureAtPoint({0.5, 0.5, 0}),
                     6.0);
    EXPECT_EQ(fieldType(boundary(0, 0, 1, 0)), Type::Linear);
    const geometry::Point corner(0, 0, 0);
    EXPECT_EQ(fieldType(builder->zoneContaining(&corner)), -1) << "vertices get no field";
    project->reset();
    EXPECT_EQ(fieldType(left), -1);

    project->setWaterTableActive(false);
    project->buildProblem();
    // The ru option is still on at this point. Without an active table it brings no table field,
    // and solid and boundary both fall back to a constant one.
    EXPECT_EQ(fieldType(left), Type::ConstantPressure);
    EXPECT_EQ(fieldType(boundary(1, 0, 1, 1)), Type::ConstantPressure);
    project->reset();

    // A regime of the solid's own gives its field; the boundary it shares with the other solid
    // takes it, a free boundary on its top the water table's.
    project->setWaterTableActive(true);
    auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
    regime->setConstantPressure(15.0);
    regime->setName("Perched");
    auto* perched = new in2d::WaterPhysicalDefinition(std::move(regime));
    project->addDefaultPhysicalDefinition(perched);
    right->addPhysicalDefinition(perched);
    project->buildProblem();
    // Valid between a build and a reset, because it uses the zone's field without testing for
    // null. One point serves for every zone passed in, as a constant field has the same value
    // everywhere, even off the boundary asked about.
    const auto pressure = [](const eng::Zone* zone) {
        return dynamic_cast<const in2d::Zone*>(zone)->poreWaterPressure()->porePressureAtPoint({1.5, 0.5, 0});
    };
    EXPECT_EQ(fieldType(right), Type::ConstantPressure);
    EXPECT_DOUBLE_EQ(pressure(right), 15.0);
    EXPECT_DOUBLE_EQ(pressure(boundary(1, 0, 1, 1)), 15.0);
    EXPECT_EQ(fieldType(boundary(1, 1, 2, 1)), Type::Linear);
    project->reset();

    // A point inserted out of x order without a rebuild leaves the table not monotonic.
    in2d::WaterPressureTable* table = project->waterTable();
    // The table's points have x = -1 and 3. Putting x = 1 after the second gives the order -1, 3,
    // 1, which the build refuses with an exception. The reset that follows then runs on a build
    // that stopped part way.
    ASSERT_TRUE(table->insertUserPointAfter(table->userPoints()[1], new kfx::Point(1, 0, 0)));
    EXPECT_THROW(project->buildProblem(), kfx::Exception);
    project->reset();
}

// Parts removed between the build and the reset used to stop the reset with "Index out of range"
// before the pore-water-pressure fields were released.
TEST_F(ProjectTest, AResetAfterPartsWereRemovedStillReleasesThePoreFields) {
    twoSquares();
    project->buildProblem();
    ASSERT_NE(fieldType(left), -1);
    // Fixes the starting point of the test: the build has recorded as many parts as the list
    // holds. Once parts are removed, the recorded number is larger than the list, and a reset that
    // counts by it would run past the end.
    EXPECT_EQ(project->engineeredElementPartCount(), static_cast<int>(project->parts.count()));
    for (int i = 0; i < 3; ++i) {
        kfx::Part* last = project->parts.at(project->parts.count() - 1);
        // Taken out of the list before it is deleted, so that the list does not keep a pointer to
        // a deleted part.
        project->parts.remove(last);
        delete last;
    }
    EXPECT_NO_THROW(project->reset());
    for (const in2d::Zone* zone : project->planeZones())
        EXPECT_EQ(zone->poreWaterPressure(), nullptr) << zone->link().toStdString();
}

TEST_F(ProjectTest, TheWaterTableSplitIsUndoneByReset) {
    twoSquares();
    // Level 0.5 over the left square, falling below the model before the right one: the left
    // square is crossed, the right one stays dry.
    waterTable({{-1, 0.5}, {0.9, 0.5}, {1.0, -0.5}});
    // Both counts are taken before the build, because the split adds parts and may add corners to
    // the polygon. The reset has to bring back exactly these numbers.
    const std::size_t partsBefore = project->parts.count();
    const std::size_t leftCorners = dynamic_cast<kfx::Polygon*>(left->firstShape())->points().size();

    project->buildProblem();
    EXPECT_TRUE(project->waterTableGeometryInserted());
    const in2d::GeometryManager* manager = project->waterTableSplit();
    ASSERT_NE(manager, nullptr);
    // Between x = 0.9 and 1.0 the level falls from 0.5 to -0.5 and passes the base of the model at
    // x = 0.95. The wet part thus ends inside the left square, and the line never enters the right
    // one.
    ASSERT_EQ(manager->crossedSolids().size(), 1u);
    EXPECT_EQ(manager->crossedSolids()[0], left);
    ASSERT_EQ(manager->addedZones().size(), 2u);
    EXPECT_TRUE(project->isBelowWaterTable(manager->addedZones()[0])) << "the inside piece comes first";
    EXPECT_FALSE(project->isBelowWaterTable(manager->addedZones()[1]));
    EXPECT_FALSE(project->isBelowWaterTable(right));
    EXPECT_TRUE(dynamic_cast<in2d::Zone*>(manager->addedZones()[0])->isBelowWaterTable())
        << "the zone's own flag decides its saturated weight";
    // While the split lasts, the original solid is switched off and its two pieces take its place,
    // so the same ground is not counted twice. sourceZone() leads from a piece back to the solid
    // that was drawn.
    EXPECT_FALSE(left->isActive());
    EXPECT_EQ(project->sourceZone(manager->addedZones()[0]), left);
    // Three solids are active, two pieces and the right square, but they come from two drawn
    // solids.
    EXPECT_EQ(project->sourceSolids().size(), 2u) << "the pieces stand for the solid they came from";
    EXPECT_EQ(fieldType(manager->addedZones()[0]), in2d::PoreWaterPressure::Linear);
    EXPECT_EQ(fieldType(manager->addedZones()[1]), in2d::PoreWaterPressure::ConstantPressure);

    project->reset();
    EXPECT_FALSE(project->waterTableGeometryInserted());
    EXPECT_TRUE(left->isActive());
    EXPECT_EQ(project->parts.count(), partsBefore);
    EXPECT_EQ(dynamic_cast<kfx::Polygon*>(left->firstShape())->points().size(), leftCorners);
    EXPECT_FALSE(project->isBelowWaterTable(left));
    EXPECT_EQ(fieldType(left), -1);
}

TEST_F(ProjectTest, ASolidWhollyBelowTheTableIsMarkedNotSplit) {
    twoSquares();
    waterTable({{-1, 5}, {3, 5}});
    project->buildProblem();
    EXPECT_TRUE(project->isBelowWaterTable(left));
    EXPECT_TRUE(project->isBelowWaterTable(right));
    // The split object exists even when nothing was cut, so a non-null pointer does not mean that
    // pieces were added; the list of added zones tells that.
    ASSERT_NE(project->waterTableSplit(), nullptr);
    EXPECT_TRUE(project->waterTableSplit()->addedZones().empty());
    project->reset();
    EXPECT_FALSE(project->isBelowWaterTable(left));
    // The project's own record and the flag on the zone are separate, and the reset must clear
    // both. A flag left on the zone would give it its saturated weight in a later build.
    EXPECT_FALSE(dynamic_cast<in2d::Zone*>(left)->isBelowWaterTable());
}

TEST_F(ProjectTest, ANewProjectHasTheDefaultRegimesAndGivesTheWaterClassesItsSettings) {
    std::vector<in2d::WaterPhysicalDefinition*> regimes;
    // The list holds every default definition, whatever its kind, so the water regimes are picked
    // out by their type.
    for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
        if (auto* regime = dynamic_cast<in2d::WaterPhysicalDefinition*>(d))
            regimes.push_back(regime);
    ASSERT_EQ(regimes.size(), 2u);
    EXPECT_EQ(regimes[0]->name(), "Zero Pore Pressure");
    EXPECT_EQ(regimes[1]->name(), "Aquiclude");
    EXPECT_TRUE(regimes[0]->isReadOnly() && regimes[1]->isReadOnly());

    project->setWaterDatum(-2.5);
    EXPECT_EQ(in2d::WaterObject::installedWaterDatum(), -2.5);
    project->setWaterTableActive(false);
    // The environment holds a callable that may be empty, so it is checked before it is called. It
    // asks the project in use each time, which is why the change made just above is seen.
    ASSERT_TRUE(in2d::WaterPressureTable::environment().isWaterTableActive);
    EXPECT_FALSE(in2d::WaterPressureTable::environment().isWaterTableActive());

    // A file holding the defaults does not add them twice.
    const QDomDocument document = vireo_test::writeTree(*project);
    // A new project already has the two regimes when the read begins, and the file holds them as
    // well. The count must therefore stay at 2 and not reach 4.
    auto* back = new in2d::Project();
    app->setProject(back);
    ASSERT_TRUE(kfx::Project::readTree(*back, document.documentElement()));
    int read = 0;
    for (eng::PhysicalDefinition* d : back->defaultPhysicalDefinitions().elements())
        if (auto* regime = dynamic_cast<in2d::WaterPhysicalDefinition*>(d)) {
            ++read;
            ASSERT_NE(regime->waterObject(), nullptr);
            EXPECT_EQ(regime->waterObject()->waterDatum(), -2.5)
                << "the project holding the regime gives the datum";
        }
    EXPECT_EQ(read, 2);
    EXPECT_EQ(in2d::WaterObject::installedWaterDatum(), -2.5) << "the project in use gives the datum";
}

// ---- summaries ----

TEST_F(ProjectTest, TheWorkLineReportsTheWorkOfTheExternalLoads) {
    twoSquares();
    in2d::Scenario* s = scenario(true);
    // No solve runs in this test; the scenario is marked as solved by hand so that the notes have
    // a result to report on.
    s->setSolvedStatus(1);
    project->work[boundary(0, 1, 1, 1)] = 2.5;
    project->work[boundary(1, 1, 2, 1)] = 0.25;
    project->postSolveNotes();
    ASSERT_FALSE(recorder.lines.isEmpty());
    EXPECT_EQ(recorder.lines.last().toStdString(),
              "<html><body><br>WORK DONE: within material 0, by external loads 2.75.</br></body></html>");
}

TEST_F(ProjectTest, PartialFactorWarningsNameTheScenarioByItsPosition) {
    twoSquares();
    eng::Zone* top = boundary(0, 1, 1, 1);
    top->setLoadingDirection(0);
    auto* set = dynamic_cast<in2d::DesignFactors*>(project->createDesignFactors());
    project->designFactorsContainer().add(set);
    set->setFavourablePermanent(0.9);
    // The first and third scenarios share the same factors, but only the third is marked as
    // solved. The warning must name number 3, its place in the list, although the scenario between
    // them has no factors of its own.
    scenario(true)->setDesignFactors(set);
    scenario(true);
    in2d::Scenario* third = scenario(true);
    third->setDesignFactors(set);
    third->setSolvedStatus(1);
    project->work[top] = 1.0;
    project->postSolveNotes();
    ASSERT_FALSE(recorder.lines.isEmpty());
    EXPECT_TRUE(
        recorder.lines.last().contains("WARNING: The Permanent load on boundary " + top->link() +
                                       "  is NOT favourable, but the partial factor for favourable loading "
                                       "has been applied. (Scenario 3)<br>"))
        << recorder.lines.last().toStdString();
    EXPECT_EQ(in2d::Project::partialFactorWarning("Variable", "B1 ", false, false, "1"), "");
}

TEST_F(ProjectTest, TheAdequacySummaryListsWhatTheAdequacyFactorScales) {
    twoSquares();
    // The summary comes through the solve loop's hook at the end of its checks.
    const auto summary = [this] {
        // Each call collects into a new list, so the number of messages belongs to that one call
        // and not to the sum of both.
        DiagnosticMessages list;
        project->addSolveSummary(list);
        return in2dtest::listed(list);
    };
    in2dtest::Messages messages = summary();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              "Adequacy applied to:<br> - Self-weight of 1 Solid(s): " + left->link() +
                  "<br>Has adequacy been applied as required? (normally to one or more Boundary "
                  "load(s) or Solid(s))");
    EXPECT_EQ(messages[0].level, 0);
    // Without a material the right square brings two messages, one for the missing material and
    // one for zero self-weight. The seismic acceleration adds no message of its own: it becomes a
    // line within the first, because its adequacy is on by default. That makes three in all.
    right->clearPhysicalDefinitions();
    project->setSeismicHorizAccel(0.1);
    messages = summary();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[0].text.contains(" - Seismic body forces in the x direction(s)<br>"));
    EXPECT_EQ(messages[1].text, "1 Solid(s) with no material applied (" + right->link() +
                                    "). A Solid with no material applied will be modelled as rigid with zero "
                                    "self-weight.");
    EXPECT_EQ(messages[1].level, 1);
    EXPECT_EQ(messages[2].text, "1 Solid(s) with zero self weight (" + right->link() +
                                    "). Have correct self weights been set for all Solids?");
}

// A drawing of the model left the water table out: in the drawing exchange plot it is its own
// layer of lines through its points while it is active; the zones keep their layers.
TEST_F(ProjectTest, RegressionThePlotDrawsTheActiveWaterTableOnItsOwnLayer) {
    twoSquares();
    // Three points give two line segments, which is the number of lines expected on the table's
    // layer.
    waterTable({{-1, 0.5}, {1, 0.6}, {3, 0.5}});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto layers = [&](const char* name) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        project->exportPlot(0, file, false);
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromLatin1(read.readAll()).split('\n');
        QStringList found;
        // A DXF file alternates lines of group code and value: code 0 starts an entity and code 8
        // names its layer. Four lines in a row, "0", "LINE", "8" and the name, therefore give the
        // layer of one line. The bound i + 3 keeps the window inside the list, and a file of fewer
        // than four lines yields nothing.
        for (int i = 0; i + 3 < lines.size(); ++i)
            if (lines[i] == "0" && lines[i + 1] == "LINE" && lines[i + 2] == "8")
                found << lines[i + 3];
        return found;
    };
    const QStringList active = layers("active.dxf");
    EXPECT_EQ(active.count("Water table"), 2) << active.join(", ").toStdString();
    // Every line that is not part of the table must still be on the model's layer, so the table
    // has not moved any geometry to another one.
    EXPECT_EQ(active.count("Model"), active.size() - 2) << "the geometry as before";
    project->setWaterTableActive(false);
    EXPECT_EQ(layers("inactive.dxf").count("Water table"), 0);
}

} // namespace
