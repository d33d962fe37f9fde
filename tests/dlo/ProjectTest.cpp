#include "dlo/Project.h"
#include "common/MessengerScope.h"
#include "dlo/ProjectOperations.h"
#include "dlo/Zone.h"
#include "eng/Load.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/Variant.h"
#include "kfx/selection/Selection.h"
#include "ult/DiagnosticMessages.h"
#include "ult/Solver.h"
#include "ult/UltFixture.h"

#include <gtest/gtest.h>

namespace {

/// An application with a new discontinuity project open.
class DloProjectTest : public ulttest::UltTest {
protected:
    void SetUp() override {
        ulttest::UltTest::SetUp();
        dloProject = new dlo::Project();
        app->setProject(dloProject);
        project = dloProject;
    }
    void TearDown() override {
        builder.reset();
        ulttest::UltTest::TearDown();
    }
    /// A square solid with its corner at (x, y), side s.
    void square(double x, double y, double s) {
        if (!builder)
            builder = std::make_unique<eng::ZoneBuilder>(project);
        geometry::Polygon polygon;
        for (auto [px, py] :
             std::vector<std::pair<double, double>>{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}})
            polygon.addPoint(geometry::Point(px, py, 0));
        builder->createSolidZones(polygon);
    }
    dlo::Zone* zoneAt(const geometry::Shape& shape) {
        return dynamic_cast<dlo::Zone*>(builder->zoneContaining(&shape));
    }
    dlo::Zone* lineZone(double x1, double y1, double x2, double y2) {
        return dynamic_cast<dlo::Zone*>(
            builder->zoneContainingLine(geometry::Point(x1, y1, 0), geometry::Point(x2, y2, 0)));
    }
    void adjacency() { dloProject->updateAdjacentBodies(); }
    /// The solid zone of the project (the last one, where there are several).
    dlo::Zone* solidZone() {
        dlo::Zone* solid = nullptr;
        for (dlo::Zone* z : dlo::discontinuityZones(*dloProject))
            if (z->is2D())
                solid = z;
        return solid;
    }

    dlo::Project* dloProject = nullptr;
    std::unique_ptr<eng::ZoneBuilder> builder;
};

/// A discontinuity zone that counts the calls of its hook after a cleared solution.
class HookZone : public dlo::Zone {
public:
    void afterSolutionCleared() override { ++cleared; }
    int cleared = 0;
};

/// A discontinuity project whose zones are hook zones.
class HookProject : public dlo::Project {
public:
    eng::Zone* newZone() override {
        auto* zone = new HookZone();
        parts.add(zone);
        return zone;
    }
};

// The solver's hook after it has cleared the solution reaches the hook of every solid zone, and
// of no other zone; without the model convection option the solver does not call it.
TEST_F(DloProjectTest, TheSolversClearedSolutionReachesTheSolidZones) {
    auto* hooked = new HookProject();
    app->setProject(hooked);
    project = dloProject = hooked;
    square(0.0, 0.0, 1.0);
    square(1.0, 0.0, 1.0);
    const auto expectCalls = [this](int onSolids) {
        int solids = 0;
        for (dlo::Zone* z : dlo::discontinuityZones(*dloProject)) {
            auto* zone = dynamic_cast<HookZone*>(z);
            ASSERT_NE(zone, nullptr);
            solids += z->is2D() ? 1 : 0;
            EXPECT_EQ(zone->cleared, z->is2D() ? onSolids : 0);
        }
        EXPECT_EQ(solids, 2);
    };
    hooked->solver().clearSolution();
    expectCalls(0);
    hooked->setUseModelConvection(true);
    hooked->solver().clearSolution();
    expectCalls(1);
}

// Each project has its own selection: clearing the solution of another project (its unlock, a
// new solve of it) leaves the shown project's, and clearing the shown project's leaves the other's.
TEST_F(DloProjectTest, ClearingAnotherProjectsSolutionLeavesTheWindowsSelection) {
    square(0.0, 0.0, 1.0);
    dlo::Zone* solid = solidZone();
    ASSERT_NE(solid, nullptr);
    auto other = std::make_unique<dlo::Project>();
    ASSERT_FALSE(app->isShown(*other));
    kfx::Selection& selection = dloProject->selection();
    kfx::Selection& others = other->selection();
    ASSERT_NE(&others, &selection);
    ASSERT_TRUE(selection.select(solid));
    ASSERT_TRUE(others.select(other.get()));
    other->solver().clearSolution();
    EXPECT_TRUE(selection.contains(solid)) << "another project's solve leaves it";
    EXPECT_TRUE(others.isEmpty());
    ASSERT_TRUE(others.select(other.get()));
    dloProject->solver().clearSolution();
    EXPECT_FALSE(selection.contains(solid));
    EXPECT_TRUE(others.contains(other.get())) << "the shown project's solve leaves the other's";
}

/// Answers No to every question and counts the questions.
class NoMessenger : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int, int) override {
        ++questions;
        return kfx::NoButtonAnswer;
    }
    void log(const QString&) override {}
    int questions = 0;
};

// Selecting a solid of a large solved model whose solids are not built yet asks first. A No holds
// for the rest of the selection event, and for no longer: once the viewer has cleared the mark
// for the next event, the question is asked again.
TEST_F(DloProjectTest, ANoToBuildingTheSolidsHoldsForOneSelectionEvent) {
    square(0.0, 0.0, 1.0);
    dlo::Zone* solid = solidZone();
    ASSERT_NE(solid, nullptr);
    dloProject->setLoadCaseCount(1);
    dloProject->setCurrentLoadCase(dloProject->loadCase(1));
    dloProject->setRefinement(ult::Settings::layerSettings().animateAfterSolveThreshold() + 1);
    dloProject->setLocked(true);
    NoMessenger no;
    vireo::test::MessengerScope scope(no);
    kfx::Selection& selection = dloProject->selection();

    selection.setDeclinedDuringEvent(false);
    solid->selectView();
    EXPECT_EQ(no.questions, 1);
    EXPECT_TRUE(selection.declinedDuringEvent());
    solid->selectView();
    EXPECT_EQ(no.questions, 1);

    selection.setDeclinedDuringEvent(false);
    solid->selectView();
    EXPECT_EQ(no.questions, 2);
    EXPECT_NE(dloProject->currentLoadCase()->status(), 2);
    selection.reset();
}

// The sub-group "Factor Strength(s)" of "Analysis Options" holds the four options with the group
// keys 1 to 4 and their defaults; the seismic accelerations are neutral at this layer.
TEST_F(DloProjectTest, AnalysisOptionsAndNeutralSeismicValues) {
    kfx::PEAttributes list;
    dloProject->peAttributesFor(list);
    kfx::PEAttrib* options = list.find("Analysis Options");
    ASSERT_NE(options, nullptr);
    kfx::PEAttrib* strength = options->subAttributes().find("Factor Strength(s)");
    ASSERT_NE(strength, nullptr);
    const struct {
        const char* name;
        const char* key;
        double value;
    } rows[] = {{"Solution Tolerance (%)", "1", 1.0},
                {"Automatic Adequacy on Load(s)", "2", 1.0},
                {"Factor on Load(s)", "3", 1.0},
                {"Artificial Cohesion", "4", 0.1}};
    ASSERT_EQ(strength->subAttributes().size(), 4u);
    for (const auto& row : rows) {
        kfx::PEAttrib* a = strength->subAttributes().find(row.name);
        ASSERT_NE(a, nullptr) << row.name;
        EXPECT_EQ(a->group().toQString(), QString(row.key));
        EXPECT_NEAR(a->value(dloProject).toDouble(), row.value, 1e-12) << row.name;
    }
    EXPECT_EQ(dloProject->seismicHorizAccel(), 0.0);
    EXPECT_FALSE(dloProject->seismicHorizAccelAdequacy());
    EXPECT_EQ(dloProject->seismicVertAccel(), 0.0);
    EXPECT_FALSE(dloProject->seismicVertAccelAdequacy());
}

TEST_F(DloProjectTest, TheSolveTypeChangesByItsExactText) {
    kfx::InternalAttributes list;
    dloProject->internalAttributes(list);
    kfx::InternalAttrib* change = nullptr;
    for (kfx::InternalAttrib* a : list)
        if (a->displayName().toQString() == "Change solve type")
            change = a;
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->value(dloProject).toQString(), "Factor Load(s)");
    change->setValue(dloProject, kfx::Variant(QString("Factor strength(s)")), false);
    EXPECT_EQ(dloProject->solveType(), 0);
    change->setValue(dloProject, kfx::Variant(QString("Factor Strength(s)")), false);
    EXPECT_EQ(dloProject->solveType(), 1);
}

// Two squares that share one corner: that vertex joins them only through itself (four
// boundaries, two solids) and is named in the warning; squares sharing an edge give none.
TEST_F(DloProjectTest, SolidsMeetingAtOneVertexAreNamed) {
    square(0.0, 0.0, 1.0);
    square(1.0, 1.0, 1.0);
    adjacency();
    QString names;
    EXPECT_FALSE(dlo::checkSingleVertexConnections(*dloProject, names));
    const geometry::Point corner(1.0, 1.0, 0.0);
    ASSERT_NE(zoneAt(corner), nullptr);
    EXPECT_EQ(names, zoneAt(corner)->link());
}

TEST_F(DloProjectTest, SolidsSharingAnEdgeAreNotNamed) {
    square(0.0, 0.0, 1.0);
    square(1.0, 0.0, 1.0);
    adjacency();
    QString names;
    EXPECT_TRUE(dlo::checkSingleVertexConnections(*dloProject, names));
    EXPECT_TRUE(names.isEmpty());
}

// A loaded boundary warns only with a support that is neither Free nor Free (Evolving); a zone
// whose loads are all zero never does.
TEST_F(DloProjectTest, LoadsOnSupportedBoundariesAreReported) {
    square(0.0, 0.0, 1.0);
    dlo::Zone* top = lineZone(1.0, 1.0, 0.0, 1.0);
    ASSERT_NE(top, nullptr);
    top->load(new eng::AttachedLoad(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, kfx::BaseLoad::Dead));
    top->setSupportTypeCode(4);
    EXPECT_TRUE(dlo::checkLoadsOnFreeBoundaries(*dloProject));
    top->loadAt(0)->setFY(-10.0);
    EXPECT_FALSE(dlo::checkLoadsOnFreeBoundaries(*dloProject));
    for (int free : {0, 6}) {
        top->setSupportTypeCode(free);
        EXPECT_TRUE(dlo::checkLoadsOnFreeBoundaries(*dloProject));
    }
}

// The solids tie to the reference solid through shared boundaries; a solid that touches the
// rest at one vertex only is never tied.
TEST_F(DloProjectTest, SolidsAreTiedThroughSharedBoundaries) {
    square(0.0, 0.0, 1.0);
    square(1.0, 0.0, 1.0);
    adjacency();
    for (dlo::Zone* z : dlo::discontinuityZones(*dloProject))
        z->prepareSolve(run());
    dlo::Zone* first = nullptr;
    for (dlo::Zone* z : dlo::discontinuityZones(*dloProject))
        if (z->is2D() && !first)
            first = z;
    ASSERT_NE(first, nullptr);
    first->setReached(true);
    EXPECT_TRUE(dlo::connectSolids(*dloProject));

    square(3.0, 3.0, 1.0); // apart from the others
    adjacency();
    EXPECT_FALSE(dlo::connectSolids(*dloProject));
}

} // namespace
