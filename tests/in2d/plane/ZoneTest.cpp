#include "PlaneFixture.h"

#include "common/MessengerScope.h"
#include "eng/Load.h"
#include "eng/PhysicalDefinitionSpacer.h"
#include "in2d/MaterialEntries.h"
#include "in2d/Settings.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfxcore/Exception.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadContext.h"
#include "lo/LayoutDialogs.h"
#include "lo/VariableLayout.h"
#include "ult/SolveFeedback.h"

#include <map>
#include <tuple>

namespace {

using planetest::PlaneTest;

class PlaneZoneTest : public PlaneTest {};

TEST_F(PlaneZoneTest, AnEngineeredElementSplitsTheListIntoTwoSides) {
    rectangle(0, 0, 10, 5);
    in2d::Zone* top = boundary(0, 5, 10, 5);
    ASSERT_TRUE(top);
    auto* m1 = soil("M1");
    auto* m2 = soil("M2");
    top->addPhysicalDefinition(m1);
    top->addPhysicalDefinition(m2);
    auto* nail = element();
    top->addPhysicalDefinition(nail);
    EXPECT_EQ(names(*top), QStringList({"M1", "M2", "|", "Nail", "|", "M1", "M2"}));
    EXPECT_TRUE(top->hasEngineeredElement());
    EXPECT_TRUE(top->showsEngineeredElement());
    auto* m3 = soil("M3");
    top->addPhysicalDefinition(m3);
    EXPECT_EQ(names(*top), QStringList({"M1", "M2", "M3", "|", "Nail", "|", "M3", "M1", "M2"}));
    top->removeFirstOccurrence(m1);
    EXPECT_EQ(names(*top), QStringList({"M2", "M3", "|", "Nail", "|", "M3", "M1", "M2"}));
}

// A file older than version 3 lists a boundary's engineered element among its materials, with
// no spacers: the update after reading lays the list out as adding the element does now, once.
// A file of the current version is read as written.
TEST_F(PlaneZoneTest, AnOlderFilesElementBoundaryIsLaidOutAfterReading) {
    rectangle(0, 0, 10, 5);
    in2d::Zone* top = boundary(0, 5, 10, 5);
    ASSERT_TRUE(top);
    auto* m1 = soil("M1");
    auto* nail = element();
    auto* m2 = soil("M2");
    struct Case {
        bool older;
        QStringList after;
    };
    const Case cases[] = {
        {false, {"M1", "Nail", "M2"}},
        {true, {"M1", "M2", "|", "Nail", "|", "M1", "M2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.older ? "older file" : "current file");
        top->physicalDefinitions()->clear();
        for (eng::PhysicalDefinition* d : std::vector<eng::PhysicalDefinition*>{m1, nail, m2})
            top->physicalDefinitions()->add(d); // as the file listed them
        kfx::ReadContext read;
        read.setOlderFileFormat(c.older);
        const kfx::ReadContext::Running running(read);
        top->updateAll();
        EXPECT_EQ(names(*top), c.after);
        top->updateAll();
        EXPECT_EQ(names(*top), c.after) << "a later update leaves the list alone";
    }
    top->removePhysicalDefinition(nail);
    EXPECT_EQ(names(*top), QStringList({"M1", "M2"}));
}

// The single attached load named "Project" that an older file gives a zone makes way for the
// zone's three standard loads, which act on the zone's shape.
TEST_F(PlaneZoneTest, AnOlderFilesProjectLoadBecomesTheStandardLoads) {
    in2d::Zone* top = (rectangle(0, 0, 10, 5), boundary(0, 5, 10, 5));
    ASSERT_TRUE(top);
    top->loads()->deleteAll();
    auto* old = new eng::AttachedLoad(top, 0.0, 0.0, -5.0, 0.0, 0.0, 0.0, 1);
    old->setName("Project");
    top->loads()->add(old);
    top->updateAll();
    ASSERT_EQ(top->loads()->count(), 3u);
    const char* expected[] = {"Permanent", "Variable", "Accidental"};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(top->loads()->at(i)->name(), expected[i]);
        EXPECT_EQ(top->loads()->at(i)->loadedObject(), top->firstShape());
    }
    top->loads()->at(0)->setFZ(-2.0);
    top->updateAll();
    EXPECT_EQ(top->loads()->at(0)->FZ(), -2.0) << "the standard loads stay as they are";
}

TEST_F(PlaneZoneTest, RemovingTheElementKeepsTheOrderOfTheFirstSide) {
    // The first material of a boundary decides its unit weight: joining the two sides must not
    // reorder them. First side M3, M1, M2 (in that order), second side adds M4.
    rectangle(0, 0, 10, 5);
    in2d::Zone* top = boundary(0, 5, 10, 5);
    std::vector<in2d::PhysicalDefinition*> made;
    for (const char* n : {"M2", "M1", "M3", "M4"})
        made.push_back(soil(n));
    top->addPhysicalDefinition(made[2]);
    top->addPhysicalDefinition(made[1]);
    top->addPhysicalDefinition(made[0]);
    auto* nail = element();
    top->addPhysicalDefinition(nail);
    top->addEdge2PhysicalDefinition(made[3]);
    top->removePhysicalDefinition(nail);
    EXPECT_EQ(names(*top), QStringList({"M3", "M1", "M2", "M4"}));
    EXPECT_FALSE(top->showsEngineeredElement());
}

TEST_F(PlaneZoneTest, BrokenSpacerLayoutIsRefusedUnchanged) {
    rectangle(0, 0, 10, 5);
    in2d::Zone* top = boundary(0, 5, 10, 5);
    auto* nail = element();
    top->addPhysicalDefinition(soil("M1"));
    top->addPhysicalDefinition(nail);
    top->addEngineeredElement(soil("M2"));
    top->addEngineeredElement(soil("M3")); // three entries between the spacers
    const QStringList before = names(*top);
    try {
        top->removePhysicalDefinition(nail);
        FAIL();
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 7014);
    }
    EXPECT_EQ(names(*top), before);
}

TEST_F(PlaneZoneTest, AssignmentCheckCodes) {
    in2d::Zone* solid = rectangle(0, 0, 10, 5);
    in2d::Zone* top = boundary(0, 5, 10, 5);
    auto* nail = element();
    auto rigid = new in2d::PhysicalDefinition(std::make_unique<in2d::Material>());
    project->addDefaultPhysicalDefinition(rigid);
    QString text;
    EXPECT_EQ(solid->checkAddPhysicalDefinition(nail, text, 0), in2d::Zone::Refused);
    EXPECT_EQ(text, "An Engineered Element material can only be applied to a Boundary object.");
    EXPECT_EQ(top->checkAddPhysicalDefinition(rigid, text, 0), in2d::Zone::Refused);
    EXPECT_EQ(text, "A Rigid material can only be applied to a Solid object.");
    EXPECT_EQ(top->checkAddPhysicalDefinition(nail, text, 0), in2d::Zone::Add);
    top->addPhysicalDefinition(nail);
    auto* second = element();
    EXPECT_EQ(top->checkAddPhysicalDefinition(second, text, 0), in2d::Zone::AskReplace);
    EXPECT_EQ(text, "An Engineered Element material is already used on this Boundary object.");
    EXPECT_EQ(top->checkAddPhysicalDefinition(nail, text, 0), in2d::Zone::AlreadyPresent);
    EXPECT_EQ(solid->checkAddPhysicalDefinition(rigid, text, 0), in2d::Zone::Add);
}

TEST_F(PlaneZoneTest, ThreeAttachedLoadsOnlyTheVariableScaled) {
    in2d::Zone* top = (rectangle(0, 0, 10, 5), boundary(0, 5, 10, 5));
    top->createAttachedLoads();
    ASSERT_EQ(top->loads()->count(), 3u);
    const char* expected[] = {"Permanent", "Variable", "Accidental"};
    for (unsigned i = 0; i < 3; ++i) {
        eng::AttachedLoad* load = top->loads()->at(i);
        EXPECT_EQ(load->name(), expected[i]);
        EXPECT_EQ(load->loadCategory(), static_cast<int>(i));
        EXPECT_EQ(load->adequacy(), i == 1);
        EXPECT_EQ(load->FX(), 0.0);
    }
    top->createAttachedLoads(); // already three: kept
    EXPECT_EQ(top->loads()->count(), 3u);
}

TEST_F(PlaneZoneTest, SlipLineKindsOfEachZoneKind) {
    // support, rotation flag, kinds of the interior layout
    in2d::Zone* solid = rectangle(0, 0, 10, 5);
    in2d::Zone* side = boundary(0, 0, 0, 5);
    auto* sand = soil("Sand");
    solid->addPhysicalDefinition(sand);
    const struct {
        const char* support;
        int rotation;
        int kinds;
    } cases[] = {{"Free", 0, 3}, {"Free", 1, 35}, {"Symmetry", 2, 1}, {"Simple", 2, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.support << row.rotation);
        context.rotation = row.rotation;
        side->setSupportType(kfx::String(QString::fromLatin1(row.support)));
        side->prepareSolve(*run);
        ASSERT_TRUE(side->variableLayout(false));
        int mask = 0;
        for (int code : lo::VariableLayout::codes)
            if (side->variableLayout(false)->position(code) >= 0)
                mask |= code;
        EXPECT_EQ(mask, row.kinds);
    }
    // An ordinary zone takes the kinds its materials ask for.
    context.rotation = 0;
    solid->prepareSolve(*run);
    int mask = 0;
    for (int code : lo::VariableLayout::codes)
        if (solid->variableLayout(false)->position(code) >= 0)
            mask |= code;
    EXPECT_EQ(mask, sand->variableTypes(solid, false));
}

/// A solid of two soils of differing unit weights (18 and 20) in an analysis project of an
/// application made with the arguments given; while the project is locked, its solve run reports
/// to the test's feedback, which answers the unit-weight question as told.
class UnitWeightTest : public PlaneTest {
protected:
    /// The feedback of the solve: answers the question (-1: as a solve without a window does) and
    /// keeps the solids it was asked about.
    class Asking : public ult::SolveFeedback {
    public:
        int askUnitWeightCalculation(const QString& solid) override {
            asked << solid;
            return answer < 0 ? ult::SolveFeedback::askUnitWeightCalculation(solid) : answer;
        }
        int answer = -1;
        QStringList asked;
    };

    void SetUp() override {
        PlaneTest::SetUp();
        start({});
    }
    void TearDown() override {
        in2d::Settings& settings = in2d::Settings::layerSettings();
        settings.setUnitWeightCalculationType(in2d::Settings::UseMaximum);
        settings.writeUnitWeightCalculationType();
        PlaneTest::TearDown();
    }
    /// A new application with those arguments after the program's name, and the solid in a new
    /// analysis project of it.
    void start(const QStringList& arguments) {
        builder.reset();
        app.reset();
        project = nullptr;
        app = std::make_unique<eng::Application>(QStringList{"vireo"} + arguments);
        analysis = new planetest::ContextProject(context);
        app->setProject(analysis);
        builder = std::make_unique<eng::ZoneBuilder>(analysis);
        solid = rectangle(0, 0, 10, 5);
        ASSERT_NE(solid, nullptr);
        for (auto [name, weight] : {std::pair{"Light", 18.0}, std::pair{"Heavy", 20.0}}) {
            auto material = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 30.0);
            material->setDryUnitWeight(weight);
            auto* entry = new in2d::PhysicalDefinition(std::move(material));
            entry->setName(QString::fromLatin1(name));
            analysis->addDefaultPhysicalDefinition(entry);
            solid->addPhysicalDefinition(entry);
        }
        analysis->resetMatrix();
    }
    /// A solve being built, its run started now: the project locked, the run reporting to the
    /// feedback.
    void solving(Asking& feedback) {
        analysis->setLocked(false);
        analysis->resetMatrix();
        analysis->setLocked(true);
        analysis->solveRun()->setFeedback(&feedback);
    }

    planetest::ContextProject* analysis = nullptr;
    in2d::Zone* solid = nullptr;
};

// Without a choice stored, the question belongs to the solve being built: its feedback asks it
// (the window's dialog) and the answer serves the rest of that run; declining it stops that
// solve. A set choice decides alone, and outside a solve nobody is asked: the largest weight is
// used. The run reads the setting once, when it starts, and never writes it.
TEST_F(UnitWeightTest, TheChoiceComesFromTheSettingOrTheSolvesQuestion) {
    in2d::Settings& settings = in2d::Settings::layerSettings();
    const struct {
        const char* name;
        int setting;
        bool inSolve;
        int answer; ///< of the question; -1 as a solve without a window answers
        double expected;
        bool stopped;
        bool asked;
    } cases[] = {
        {"the maximum, set", 1, true, 3, 20.0, false, false},
        {"the mean, set", 2, true, 3, 19.0, false, false},
        {"the minimum, set", 3, false, 1, 18.0, false, false},
        {"unset, asked: the minimum", 0, true, 3, 18.0, false, true},
        {"unset, the question declined", 0, true, 0, 20.0, true, true},
        {"unset, a solve that shows nothing: the maximum", 0, true, -1, 20.0, false, true},
        {"unset, outside a solve nobody is asked", 0, false, 3, 20.0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analysis->setLocked(false);
        settings.setUnitWeightCalculationType(c.setting);
        Asking feedback;
        feedback.answer = c.answer;
        if (c.inSolve)
            solving(feedback);
        solid->computeUnitWeights();
        EXPECT_DOUBLE_EQ(solid->unitWeight(), c.expected);
        EXPECT_EQ(feedback.isCanceled(), c.stopped);
        EXPECT_EQ(feedback.asked, c.asked ? QStringList{solid->objectIdText().toQString()} : QStringList{});
        if (c.inSolve && !c.stopped) {
            // The setting changed meanwhile (another solve's question, the dialog) leaves this
            // run's choice, and the question is not asked again in it.
            settings.setUnitWeightCalculationType(c.setting == 2 ? 3 : 2);
            solid->computeUnitWeights();
            EXPECT_DOUBLE_EQ(solid->unitWeight(), c.expected) << "the choice of the run";
            EXPECT_EQ(feedback.asked.size(), c.asked ? 1 : 0);
        } else {
            EXPECT_EQ(settings.unitWeightCalculationType(), c.setting);
        }
        analysis->solveRun()->setFeedback(nullptr);
    }

    // Equal weights ask nothing.
    auto* other = rectangle(20, 0, 30, 5);
    for (eng::PhysicalDefinition* entry : solid->entries())
        if (entry->name() == "Light")
            other->addPhysicalDefinition(entry);
    settings.setUnitWeightCalculationType(0);
    Asking feedback;
    solving(feedback);
    other->computeUnitWeights();
    EXPECT_TRUE(feedback.asked.isEmpty());
    EXPECT_DOUBLE_EQ(other->unitWeight(), 18.0);
    analysis->solveRun()->setFeedback(nullptr);
}

// The command line answers the question itself: the largest weight, said in its output, whatever
// the setting; no one is asked, not even the solve's feedback. A self-test takes the largest too.
TEST_F(UnitWeightTest, TheCommandLineTakesTheMaximumAndSaysSoWithoutAsking) {
    for (const QStringList& arguments : {QStringList{"-x", "f.vireo"}, QStringList{"-selftest"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        start(arguments);
        in2d::Settings::layerSettings().setUnitWeightCalculationType(0);
        Asking feedback;
        feedback.answer = 3;
        solving(feedback);
        solid->computeUnitWeights();
        EXPECT_DOUBLE_EQ(solid->unitWeight(), 20.0);
        EXPECT_TRUE(feedback.asked.isEmpty());
        EXPECT_FALSE(feedback.isCanceled());
        const QString said =
            "[[ Maximum weight has been used for " + solid->objectIdText().toQString() + " ]]";
        EXPECT_EQ(app->outputText().contains(said), arguments.contains("-x"))
            << app->outputText().toStdString();
        analysis->solveRun()->setFeedback(nullptr);
        kfx::Application::setSilentMode(false);
    }
}

TEST_F(PlaneZoneTest, TheEditorListsWaterRegimesPerSideOfAnEngineeredElement) {
    // The rectangle's edges run anticlockwise: the bottom and top horizontally (right, then
    // left), the two sides upwards. "Right"/"Top" sort first (key 1), "Left"/"Bottom" last (3).
    rectangle(0, 0, 10, 5);
    using Label = std::pair<QString, QString>;
    const struct {
        double x1, y1, x2, y2;
        Label edge1, edge2;
    } labels[] = {
        {0, 0, 10, 0, {"Top", "1"}, {"Bottom", "3"}},
        {10, 5, 0, 5, {"Bottom", "3"}, {"Top", "1"}},
        {10, 0, 10, 5, {"Left", "3"}, {"Right", "1"}},
    };
    for (const auto& row : labels) {
        in2d::Zone* line = boundary(row.x1, row.y1, row.x2, row.y2);
        ASSERT_TRUE(line);
        line->updateEdgeNames();
        EXPECT_EQ(in2d::Zone::waterEdge1Label(), row.edge1) << row.x1 << "," << row.y1;
        EXPECT_EQ(in2d::Zone::waterEdge2Label(), row.edge2) << row.x1 << "," << row.y1;
    }

    // [M1, W, |, Nail, |, M1, W] on the bottom (not reversed: Edge 1 is the first side).
    in2d::Zone* bottom = boundary(0, 0, 10, 0);
    auto* m1 = soil("M1");
    in2d::WaterPhysicalDefinition water;
    bottom->addPhysicalDefinition(m1);
    bottom->addPhysicalDefinition(&water);
    bottom->addPhysicalDefinition(element());
    ASSERT_EQ(bottom->entries().size(), 7u);
    ASSERT_EQ(bottom->entries()[6], &water);
    bottom->updateEdgeNames();
    EXPECT_TRUE(bottom->showsEdgeWaterRegimes());
    EXPECT_EQ(bottom->numberOfWaterPhysicalDefinitions(), 2);
    EXPECT_EQ(bottom->numberOfEdge1WaterPhysicalDefinitions(), 1);
    EXPECT_EQ(bottom->edge1WaterPhysicalDefinitionAt(0), &water);
    EXPECT_EQ(bottom->numberOfEdge2WaterPhysicalDefinitions(), 1);
    EXPECT_EQ(bottom->engineeredElementWaterRegimesText(), "0 water regimes assigned...");
    EXPECT_EQ(bottom->edge1WaterRegimesText(), "1 water regime assigned...");
    EXPECT_EQ(bottom->numberOfEdge1PhysicalDefinitions(), 1);
    EXPECT_EQ(bottom->numberOfEngineeredElements(), 1);
    EXPECT_THROW(bottom->engineeredElementWaterPhysicalDefinitionAt(0), kfx::Exception);
    bottom->clearPhysicalDefinitions(static_cast<eng::PhysicalDefinition*>(nullptr));
}

// What the property editor and the explorer show of each kind of plane zone: the loads and the
// loading type of a boundary in its "Loading" group, the loading type and adequacy of a solid in
// its "Self Weight Loading" group, "Support Type" on external boundaries only, the water regimes
// beside the materials of each side of an engineered element, and the solids' "Water Regime"
// column. Every list row's "Change..." opens the material dialog on its list.
TEST_F(PlaneZoneTest, TheEditorGroupsTheZonesEntriesAndChangesItsLists) {
    in2d::Zone* left = rectangle(0, 0, 10, 5);
    rectangle(10, 0, 20, 5);
    in2d::Zone* top = boundary(0, 5, 10, 5);
    in2d::Zone* shared = boundary(10, 0, 10, 5);
    in2d::Zone* bottom = boundary(0, 0, 10, 0);
    ASSERT_TRUE(left && top && shared && bottom);
    bottom->addPhysicalDefinition(soil("M1"));
    bottom->addPhysicalDefinition(element());
    bottom->updateEdgeNames();

    const auto editor = [](const in2d::Zone* zone) {
        kfx::PEAttributes list;
        zone->peAttributesFor(list);
        std::map<QString, kfx::PEAttrib*> rows;
        for (kfx::PEAttrib* a : list) {
            const QString group = a->parentGroup() ? a->parentGroup()->displayName().toQString() + "/" : "";
            rows[group + a->displayName().toQString()] = a;
        }
        return rows;
    };
    const struct {
        const char* what;
        in2d::Zone* zone;
        QStringList shown, absent, columnsShown, columnsAbsent;
    } cases[] = {
        {"solid",
         left,
         {"Water Regime", "Self Weight Loading/Loading Type", "Self Weight Loading/Adequacy"},
         {"Loads", "Loading/Loads", "Loading Type", "Adequacy", "Support Type"},
         {"Water Regime"},
         {"Support Type"}},
        {"free external boundary",
         top,
         {"Loading/Loads", "Loading/Loading Type", "Support Type"},
         {"Loads", "Loading Type", "Water Regime", "Self Weight Loading/Adequacy"},
         {"Support Type"},
         {"Water Regime"}},
        {"internal boundary", shared, {"Loading/Loads"}, {"Support Type", "Loads"}, {"Support Type"}, {}},
        {"boundary with an engineered element",
         bottom,
         {"Material/Edge 1", "Material/Edge 2", "Material/Engineered Element", "Water Regime/Edge 1",
          "Water Regime/Edge 2", "Water Regime/Engineered Element"},
         {"Loads"},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = editor(c.zone);
        for (const QString& name : c.shown)
            EXPECT_TRUE(rows.count(name)) << name.toStdString();
        for (const QString& name : c.absent)
            EXPECT_FALSE(rows.count(name)) << name.toStdString();
        kfx::ExplorerAttributes columns;
        c.zone->explorerAttributesFor(columns);
        for (const QString& name : c.columnsShown)
            EXPECT_TRUE(columns.find(name)) << name.toStdString();
        for (const QString& name : c.columnsAbsent)
            EXPECT_FALSE(columns.find(name)) << name.toStdString();
    }

    // The explorer's water regime of a solid.
    EXPECT_EQ(left->waterRegimeColumnText().toQString(), "-");
    auto wet = std::make_unique<in2d::WaterObject>();
    wet->setName("Wet");
    in2d::WaterPhysicalDefinition water(std::move(wet));
    left->addPhysicalDefinition(&water);
    EXPECT_EQ(left->waterRegimeColumnText().toQString(), "Wet");

    // "Change..." asks the window's material dialog on the row's list.
    struct Window : planetest::Quiet, lo::LayoutDialogs {
        void editZoneEntries(lo::Zone& zone, const lo::Zone::MaterialDialogRequest& r) override {
            asked.emplace_back(&zone, r.classId, r.listKind, r.waterMode);
        }
        bool chooseDxfImportOptions(const dxf::ImportedShapes&, const kfx::BoundingBox&, const QStringList&,
                                    lo::DxfImportOptions&) override {
            return true;
        }
        std::vector<std::tuple<const lo::Zone*, const kfx::Id*, int, bool>> asked;
    } window;
    const vireo::test::MessengerScope shown(window);
    auto& asked = window.asked;
    const kfx::Id* material = &in2d::PhysicalDefinition::buildId();
    const kfx::Id* regime = &in2d::WaterPhysicalDefinition::buildId();
    const struct {
        in2d::Zone* zone;
        const char* row;
        const kfx::Id* classId;
        int listKind;
        bool waterMode;
    } actions[] = {
        {left, "Water Regime", regime, 0, true},
        // The tip of a solid's and a plain boundary's material list offers the Change button:
        // there was none (a material could only be dragged on).
        {left, "Material", material, 0, false},
        {top, "Material", material, 0, false},
        {bottom, "Material/Edge 1", material, 1, false},
        {bottom, "Material/Edge 2", material, 2, false},
        {bottom, "Material/Engineered Element", material, 3, false},
        {bottom, "Water Regime/Edge 1", regime, 1, true},
        {bottom, "Water Regime/Edge 2", regime, 2, true},
        {bottom, "Water Regime/Engineered Element", regime, 3, true},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.row);
        const auto rows = editor(a.zone);
        ASSERT_TRUE(rows.count(a.row));
        kfx::BaseObjectFunction* change = rows.at(a.row)->objectFunction();
        ASSERT_TRUE(change);
        EXPECT_EQ(change->name(), "Change...");
        EXPECT_TRUE(change->checkEnable(a.zone));
        asked.clear();
        change->run(a.zone);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(std::get<0>(asked[0]), a.zone);
        EXPECT_EQ(std::get<1>(asked[0]), a.classId);
        EXPECT_EQ(std::get<2>(asked[0]), a.listKind);
        EXPECT_EQ(std::get<3>(asked[0]), a.waterMode);
    }
    // On an object that is no plane zone the action stays disabled and does nothing.
    kfx::BaseObjectFunction* change = editor(left).at("Water Regime")->objectFunction();
    asked.clear();
    EXPECT_FALSE(change->checkEnable(&water));
    change->run(&water);
    EXPECT_TRUE(asked.empty());
    left->clearPhysicalDefinitions(&water);
    bottom->clearPhysicalDefinitions(static_cast<eng::PhysicalDefinition*>(nullptr));
}

// The support types offered: all for solids; an outer boundary can be fixed, free or a line of
// symmetry, as every shipped example's boundaries are (it was offered neither Fixed, Free nor
// Symmetry, and a model drawn by hand could not be supported); one between two solids is free.
// "Support Type" offers only those.
TEST_F(PlaneZoneTest, SupportTypesOfferedByZoneKind) {
    in2d::Zone* left = rectangle(0, 0, 10, 5);
    rectangle(10, 0, 20, 5);
    const QStringList all = kfx::BaseSupport::typeTexts();
    const QStringList external{"Free", "Symmetry", "Fixed"};
    const QStringList internal{"Free"};
    const struct {
        const char* what;
        in2d::Zone* zone;
        QStringList offered;
    } cases[] = {
        {"solid", left, all},
        {"external boundary", boundary(0, 5, 10, 5), external},
        {"internal boundary", boundary(10, 0, 10, 5), internal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.zone);
        EXPECT_EQ(c.zone->supportTypeNames(), c.offered);
        QStringList rest = all;
        for (const QString& text : c.offered)
            rest.removeAll(text);
        EXPECT_EQ(c.zone->excludedSupportTypes(), rest);
    }
}

TEST_F(PlaneZoneTest, MidPointStressesOfABoundaryUnderTwoLayers) {
    // Layers 3 m of 18 kN/m³ over 2 m of 20 kN/m³ above the boundary y = 5; without water the
    // effective stress is the total. The walk goes up from the boundary's midpoint x = 4.
    in2d::Zone* lower = rectangle(0, 0, 8, 5);
    in2d::Zone* middle = rectangle(0, 5, 8, 7);
    in2d::Zone* upper = rectangle(0, 7, 8, 10);
    ASSERT_TRUE(lower && middle && upper);
    project->updateAdjacentBodies();
    middle->setUnitWeights(20.0, 20.0);
    upper->setUnitWeights(18.0, 18.0);
    const struct {
        double x1, y1, x2, y2, total;
    } cases[] = {{0, 5, 8, 5, 94.0}, {0, 7, 8, 7, 54.0}, {0, 10, 8, 10, 0.0}};
    for (const auto& row : cases) {
        in2d::Zone* line = boundary(row.x1, row.y1, row.x2, row.y2);
        ASSERT_TRUE(line);
        double total = -1, pore = -1, effective = -1;
        line->midPointStresses(total, pore, effective);
        EXPECT_NEAR(total, row.total, 1e-9) << row.y1;
        EXPECT_EQ(pore, 0.0);
        EXPECT_NEAR(effective, row.total, 1e-9);
    }
    double total = 0, pore = 0, effective = 0;
    try {
        lower->midPointStresses(total, pore, effective);
        ADD_FAILURE() << "a solid has no midpoint stresses";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 7009);
        EXPECT_STREQ(e.message(), "midPointStresses called with non 1D zone.");
    }
}

TEST(MaterialEntriesTest, LinkedPairSplitsTheEntriesAtTheElement) {
    planetest::ElementEntry nail;
    in2d::PhysicalDefinition a, b, c;
    eng::PhysicalDefinitionSpacer s1, s2;
    const std::vector<eng::PhysicalDefinition*> list = {&a, &c, &s1, &nail, &s2, &b};
    const struct {
        const char* name;
        in2d::MaterialEntryChoice choice;
        std::vector<eng::PhysicalDefinition*> asked;
    } cases[] = {
        {"owner", {true, true, false, false, false}, {&a, &c}},
        {"partner", {true, false, false, false, false}, {&b}},
        {"owner on a free boundary", {true, true, false, true, true}, {&a, &c}},
        {"owner, all sides", {true, true, true, false, false}, {&a, &c, &b}},
        {"partner, all sides", {true, false, true, false, false}, {&a, &c, &b}},
        {"plain", {false, false, false, false, false}, {&a, &c, &nail, &b}},
        {"plain on a free boundary", {false, false, false, true, false}, {}},
        {"plain on a symmetry boundary", {false, false, false, false, true}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(in2d::materialEntries(list, row.choice), row.asked);
    }
}

} // namespace

namespace {

class GridCoverageTest : public planetest::PlaneTest {};

TEST_F(GridCoverageTest, EveryStrengthGridMustCoverTheZone) {
    // A grid over the whole solid (0,0)-(10,5) and one over its corner (0,4)-(1,5) only. The
    // zone is covered only when every material's grid covers it, whichever is tested last.
    in2d::Zone* solid = rectangle(0, 0, 10, 5);
    auto makeGrid = [](double width, double height) {
        auto grid = std::make_unique<kfx::GridValues>(true, 1.0);
        grid->setXOrigin(0.0);
        grid->setYOrigin(5.0);
        grid->setDx(width);
        grid->setDy(-height);
        grid->setEnabled(true);
        return grid;
    };
    auto whole = makeGrid(10, 5);
    auto corner = makeGrid(1, 1);
    auto* coarse = soil("Corner");
    auto* fine = soil("Whole");
    dynamic_cast<in2d::MaterialMohrCoulomb*>(coarse->material())->setSpatialValues(corner.get());
    dynamic_cast<in2d::MaterialMohrCoulomb*>(fine->material())->setSpatialValues(whole.get());
    solid->addPhysicalDefinition(coarse);
    solid->addPhysicalDefinition(fine);
    EXPECT_FALSE(solid->isCoveredByGrid(1));
    solid->removePhysicalDefinition(coarse);
    EXPECT_TRUE(solid->isCoveredByGrid(1));
    corner->setEnabled(false); // a grid out of use is not read
    solid->addPhysicalDefinition(coarse);
    EXPECT_TRUE(solid->isCoveredByGrid(1));
    dynamic_cast<in2d::MaterialMohrCoulomb*>(coarse->material())->setSpatialValues(nullptr);
    dynamic_cast<in2d::MaterialMohrCoulomb*>(fine->material())->setSpatialValues(nullptr);
}

} // namespace
