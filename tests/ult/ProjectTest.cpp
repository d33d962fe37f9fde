#include "UltFixture.h"

#include "eng/FreeLoad.h"
#include "kfx/object/ObjectView.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "mpl/Matrix.h"
#include "mpl/Problem.h"
#include "ult/Zone.h"

#include <set>

namespace {

using ulttest::UltTest;

QDomElement projectLevel(const QDomDocument& document) {
    return document.documentElement().tagName() == "ult_Project"
               ? document.documentElement()
               : document.documentElement().firstChildElement("ult_Project");
}

// A new project writes none of the seven options; each option that differs from its default is
// the only one written; the tolerance and the automatic-adequacy flag store nothing at this
// layer, so setting them writes nothing.
TEST_F(UltTest, ProjectWritesOnlyOptionsThatDifferFromTheirDefaults) {
    const QStringList keys = {
        "solveType", "factorStrengthTolerance", "useSystemAdequacyForFOS", "artificialStrengthIntercept",
        "targetAF",  "evolvingIterationNo",     "useModelConvection"};
    QDomElement level = projectLevel(write(*project));
    ASSERT_FALSE(level.isNull());
    for (const QString& key : keys) {
        EXPECT_FALSE(level.hasAttribute(key)) << key.toStdString();
    }
    EXPECT_EQ(level.firstChildElement().tagName(), "eng_Project");

    struct Case {
        const char* key;
        std::function<void(ult::Project&)> set;
        const char* text; ///< null: nothing written
    };
    const std::vector<Case> cases = {
        {"solveType", [](ult::Project& p) { p.setSolveType(1); }, "1"},
        {"factorStrengthTolerance",
         [](ult::Project& p) {
             const double v = 5.0;
             p.setFactorStrengthTolerance(&v);
         },
         nullptr},
        {"useSystemAdequacyForFOS",
         [](ult::Project& p) {
             const bool v = false;
             p.setUseSystemAdequacyForFOS(&v);
         },
         nullptr},
        {"artificialStrengthIntercept",
         [](ult::Project& p) {
             const double v = 0.5;
             p.setArtificialCohesion(&v);
         },
         "0.5"},
        {"targetAF",
         [](ult::Project& p) {
             const double v = 1.5;
             p.setTargetLoadFactor(&v);
         },
         "1.5"},
        {"evolvingIterationNo", [](ult::Project& p) { p.setEvolvingIterationNo(3); }, "3"},
        {"useModelConvection", [](ult::Project& p) { p.setUseModelConvection(true); }, "true"},
    };
    for (const Case& c : cases) {
        auto fresh = std::make_unique<ult::Project>(4);
        c.set(*fresh);
        level = projectLevel(write(*fresh));
        for (const QString& key : keys) {
            const bool expected = c.text && key == c.key;
            EXPECT_EQ(level.hasAttribute(key), expected) << c.key << " / " << key.toStdString();
        }
        if (c.text) {
            EXPECT_EQ(level.attribute(c.key), QString::fromLatin1(c.text)) << c.key;
        }
    }
}

// Reading an element applies the options it carries and sets the missing ones to their defaults;
// the containers come back in order with the load case naming its design-factor set.
TEST_F(UltTest, ProjectReadsOptionsContainersAndTheSetOfEachLoadCase) {
    auto source = std::make_unique<ult::Project>(4);
    app->setProject(source.release());
    project = static_cast<ult::Project*>(app->project());
    project->setSolveType(1);
    const double target = 2.5;
    project->setTargetLoadFactor(&target);
    project->setDesignFactorsCount(2);
    project->designFactors(1)->setName("DA1");
    project->designFactors(2)->setName("DA2");
    project->setLoadCaseCount(2);
    project->loadCase(2)->setDesignFactors(project->designFactors(2));
    const QDomDocument document = write(*project);

    QDomElement level = projectLevel(document);
    QStringList children;
    for (QDomElement e = level.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName();
    EXPECT_EQ(children, QStringList({"eng_Project", "designFactors_container", "loadCases_container"}));
    const QDomElement secondCase =
        level.firstChildElement("loadCases_container").firstChildElement("ult_LoadCase").nextSiblingElement();
    EXPECT_EQ(secondCase.attribute("factors").toInt(), project->designFactors(2)->key());
    EXPECT_FALSE(level.firstChildElement("loadCases_container")
                     .firstChildElement("ult_LoadCase")
                     .hasAttribute("factors"));

    // Without "targetAF" the target load factor goes back to its default.
    QDomDocument edited = document.cloneNode(true).toDocument();
    projectLevel(edited).removeAttribute("targetAF");
    auto read = std::make_unique<ult::Project>(4);
    const double other = 7.0;
    read->setTargetLoadFactor(&other);
    ASSERT_TRUE(kfx::Project::readTree(*read, edited.documentElement()));
    EXPECT_EQ(read->solveType(), 1);
    EXPECT_EQ(read->targetLoadFactor(), 1.0);
    ASSERT_EQ(read->designFactorsCount(), 2);
    ASSERT_EQ(read->loadCaseCount(), 2);
    EXPECT_EQ(read->designFactors(2)->name(), "DA2");
    EXPECT_EQ(read->loadCase(1)->designFactors(), nullptr);
    EXPECT_EQ(read->loadCase(2)->designFactors(), read->designFactors(2));
    EXPECT_EQ(read->loadCase(2)->designFactorsName(), "DA2");
}

// Shrinking the design-factor sets must not leave a load case pointing at a deleted set.
TEST_F(UltTest, DeletingADesignFactorSetUnlinksTheLoadCasesThatNameIt) {
    project->setDesignFactorsCount(3);
    project->setLoadCaseCount(2);
    project->loadCase(1)->setDesignFactors(project->designFactors(1));
    project->loadCase(2)->setDesignFactors(project->designFactors(3));
    project->setDesignFactorsCount(1);
    EXPECT_EQ(project->designFactorsCount(), 1);
    EXPECT_EQ(project->loadCase(1)->designFactors(), project->designFactors(1));
    EXPECT_EQ(project->loadCase(2)->designFactors(), nullptr);
    EXPECT_EQ(project->loadCase(2)->designFactorsName(), QString());
    // Writing reads nothing of the deleted set.
    const QDomDocument document = write(*project);
    EXPECT_FALSE(document.toString().isEmpty());
}

TEST_F(UltTest, LoadCasesAreNumberedAndCountedFromOne) {
    const int before = kfx::diagnosticCount();
    EXPECT_EQ(project->loadCase(1), nullptr);
    EXPECT_EQ(project->designFactors(1), nullptr);
    EXPECT_EQ(kfx::diagnosticCount(), before + 2);

    project->setLoadCaseCount(1);
    EXPECT_EQ(project->loadCase(1)->name(), "Scenario 1");
    project->setLoadCaseCount(3);
    EXPECT_EQ(project->loadCaseNames(), QStringList({"Scenario 1", "Scenario 2", "Scenario 3"}));
    EXPECT_EQ(ult::LoadCase::defaultName(0, project), "Scenario 4");
    EXPECT_EQ(ult::LoadCase::defaultName(7), "Scenario 7");
    project->loadCase(3)->makeCurrent();
    project->setLoadCaseCount(1);
    EXPECT_EQ(project->loadCaseCount(), 1);
    EXPECT_EQ(project->currentLoadCase(), project->loadCase(1));
    EXPECT_EQ(project->firstLoadCaseName(), "Scenario 1");

    project->setDesignFactorsCount(2);
    project->designFactors(2)->setName("Set B");
    EXPECT_EQ(project->designFactorsNumber("Set B"), 2);
    EXPECT_EQ(project->designFactorsNumber("none"), -1);
}

// A load case of another project is not one of this project's: making it current leaves none
// current (-1), and then the current load case is no one's, with a diagnostic, while the quiet
// look-up answers null without one. Every index read stays usable: the number is 0, and a load
// case made current again is found.
TEST_F(UltTest, AnUnknownLoadCaseLeavesNoneCurrentAndTheLookUpSaysSo) {
    project->setLoadCaseCount(2);
    ult::Project other(4);
    other.setLoadCaseCount(1);
    EXPECT_EQ(project->setCurrentLoadCase(project->loadCase(2)), 1);
    EXPECT_EQ(project->currentLoadCaseNumber(), 2);

    const struct {
        const char* what;
        ult::LoadCase* made;
    } unknown[] = {{"another project's", other.loadCase(1)}, {"none", nullptr}};
    for (const auto& c : unknown) {
        SCOPED_TRACE(c.what);
        project->setCurrentLoadCase(project->loadCase(2));
        EXPECT_EQ(project->setCurrentLoadCase(c.made), -1);
        EXPECT_EQ(project->currentLoadCaseIndex(), -1);
        EXPECT_EQ(project->currentLoadCaseNumber(), 0);
        int before = kfx::diagnosticCount();
        EXPECT_EQ(project->currentLoadCaseIfAny(), nullptr);
        EXPECT_EQ(kfx::diagnosticCount(), before);
        testing::internal::CaptureStdout();
        EXPECT_EQ(project->currentLoadCase(), nullptr);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(kfx::diagnosticCount(), before + 1);
        EXPECT_EQ(printed.rfind("kfx::Error: No ult load case corresponds to the current mpl problem in the "
                                "matrix in function ult::Project::currentLoadCase in line ",
                                0),
                  0u)
            << printed;
        // The views keep an index they can use.
        EXPECT_GE(kfx::currentLoadCaseIndex(), 0);
        project->updateView();
        EXPECT_EQ(kfx::diagnosticCount(), before + 1) << "a view asks quietly";
    }
    project->loadCase(1)->makeCurrent();
    EXPECT_EQ(project->currentLoadCaseIndex(), 0);
    EXPECT_EQ(project->currentLoadCase(), project->loadCase(1));

    // A load case not below the count is none either.
    project->setCurrentLoadCaseIndex(2);
    const int before = kfx::diagnosticCount();
    testing::internal::CaptureStdout();
    EXPECT_EQ(project->currentLoadCase(), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
}

// A load is put into the load case chosen or into every one, each getting a load of its own; a
// project that was never solved has no load case and gets its first, as a solve makes it.
TEST_F(UltTest, ALoadGoesIntoTheLoadCaseChosenOrEachOneGetsItsOwn) {
    int made = 0;
    const auto point = [&made] {
        ++made;
        return std::make_unique<eng::PointLoad>(nullptr, geometry::Point(made, 0, 0));
    };
    const auto counts = [this] {
        std::vector<unsigned> n;
        for (ult::LoadCase* l : project->loadCases().elements())
            n.push_back(l->loads().count());
        return n;
    };
    ASSERT_EQ(project->loadCaseCount(), 0);
    std::vector<eng::Load*> added = project->addLoad(ult::Project::allLoadCases, point);
    ASSERT_EQ(project->loadCaseCount(), 1);
    EXPECT_EQ(project->currentLoadCase(), project->loadCase(1));
    ASSERT_NE(project->loadCase(1)->designFactors(), nullptr);
    EXPECT_EQ(project->loadCase(1)->designFactors(), project->designFactors(1));
    EXPECT_EQ(added, project->loadCase(1)->loads().elements());

    project->setLoadCaseCount(3);
    added = project->addLoad(ult::Project::allLoadCases, point);
    ASSERT_EQ(added.size(), 3u);
    for (unsigned n = 1; n <= 3; ++n)
        EXPECT_EQ(project->loadCase(n)->loads().elements().back(), added[n - 1]) << n;
    EXPECT_EQ(std::set<eng::Load*>(added.begin(), added.end()).size(), 3u) << "a load of its own each";

    added = project->addLoad(2, point);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(project->loadCase(2)->loads().elements().back(), added[0]);
    EXPECT_EQ(counts(), (std::vector<unsigned>{2, 2, 1}));

    const int before = made;
    for (int outside : {-1, 4}) {
        EXPECT_THROW(project->addLoad(outside, point), kfx::Exception) << outside;
        EXPECT_EQ(made, before) << "nothing made";
    }
    EXPECT_EQ(counts(), (std::vector<unsigned>{2, 2, 1}));
}

TEST_F(UltTest, SolveTypeNamesAndTexts) {
    project->solveTypeAttrib("Factor Strength(s)");
    EXPECT_EQ(project->solveType(), 1);
    EXPECT_EQ(project->solveTypeAttribText(), "Factor Strength(s)");
    const int before = kfx::diagnosticCount();
    project->solveTypeAttrib("Factor everything");
    EXPECT_EQ(project->solveType(), 1);
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    EXPECT_EQ(ult::Project::solveTypeText(7), "Unknown type");
    EXPECT_EQ(ult::Project::solveTypeName(7), QString());
    EXPECT_EQ(ult::Project::solveTypeName(0), "Factor Load(s)");
}

// The first load case made after a new project takes the matrix's first problem at every build;
// the others, and all of them once it is gone, add one each. Before a build and after a reset a
// load case has no adequacy factor and the unit scale.
TEST_F(UltTest, LoadCasesTakeTheirProblemsAtEachBuild) {
    project->setLoadCaseCount(2);
    ult::LoadCase* first = project->loadCase(1);
    EXPECT_EQ(first->adequacyFactor(), 0.0);
    EXPECT_EQ(first->problemScale(), 1.0);
    for (int build = 0; build < 2; ++build) {
        project->resetMatrix();
        ult::Matrix* matrix = project->matrix();
        for (ult::LoadCase* l : project->loadCases().elements())
            l->attachProblem(*matrix);
        EXPECT_EQ(matrix->problems().size(), 2u);
        EXPECT_EQ(first->problem(), matrix->firstProblem());
    }
    first->problem()->setObjective(-1.5);
    first->problem()->setScale(2.0);
    EXPECT_EQ(first->adequacyFactor(), -3.0);
    first->reset();
    EXPECT_EQ(first->problem(), nullptr);
    EXPECT_EQ(first->adequacyFactor(), 0.0);
    EXPECT_EQ(first->problemScale(), 1.0);

    // With the first load case deleted, every load case adds a problem.
    project->loadCases().remove(first);
    delete first;
    project->setLoadCaseCount(2);
    project->resetMatrix();
    for (ult::LoadCase* l : project->loadCases().elements())
        l->attachProblem(*project->matrix());
    EXPECT_EQ(project->matrix()->problems().size(), 3u);
}

// A new project has the formulation it was made with, no current load case, and its first load
// case takes the first problem; and its solves take the interior-point brand whatever the stored
// brand is.
TEST_F(UltTest, ANewProjectResetsTheLayerStateAndSolvesWithTheInteriorPointBrand) {
    kfx::Settings::qSettings().setValue(kfx::Settings::key("defaultOptimizerBrand"), 5);
    project->setLoadCaseCount(2);
    project->loadCase(2)->makeCurrent();
    app->setProject(new ult::Project(2));
    auto* fresh = static_cast<ult::Project*>(app->project());
    EXPECT_EQ(fresh->formulation(), 2);
    EXPECT_EQ(fresh->currentLoadCase(), nullptr);
    fresh->setLoadCaseCount(1);
    EXPECT_TRUE(fresh->loadCase(1)->usesInitialProblem());
    EXPECT_EQ(ult::Settings::instance()->defaultOptimizerBrand(), 5);
    fresh->resetMatrix();
    EXPECT_EQ(fresh->matrix()->brand(), mpl::BrandMosek);
}

/// Counts the runs of its post-solve hook.
class CountingZone : public ult::Zone {
public:
    int updates = 0;
    void updateForLoadCases() override { ++updates; }
};

// After a solve each load case updates the zones of its own project, and only the project the
// window shows moves the views' current load case: a project solved beside the open one used to
// run the hook on the open project's zones and leave its own zones as they were.
TEST_F(UltTest, LoadCasesOfAProjectBesideTheShownOneUpdateTheirOwnZones) {
    auto* shownZone = new CountingZone();
    project->parts.add(shownZone);
    project->setLoadCaseCount(2);
    project->setCurrentLoadCaseIndex(1);
    ASSERT_EQ(kfx::currentLoadCaseIndex(), 1);

    ult::Project beside;
    auto* besideZone = new CountingZone();
    beside.parts.add(besideZone);
    beside.setLoadCaseCount(3);
    ASSERT_EQ(besideZone->solvedProject(), &beside);
    beside.updateLoadCases();
    EXPECT_EQ(besideZone->updates, 3) << "once for each of its load cases";
    EXPECT_EQ(shownZone->updates, 0);
    EXPECT_EQ(kfx::currentLoadCaseIndex(), 1) << "the views show the open project's case";
    beside.setCurrentLoadCaseIndex(2);
    EXPECT_EQ(beside.currentLoadCase(), beside.loadCase(3));
    EXPECT_EQ(kfx::currentLoadCaseIndex(), 1);

    project->updateLoadCases();
    EXPECT_EQ(shownZone->updates, 2);
    EXPECT_EQ(besideZone->updates, 3);
}

/// The window's camera: its view text and 3D setting.
struct Camera : kfx::ViewerCamera {
    QString saveView() const override { return view; }
    void importView(const QString& text) override { view = text; }
    bool is3D() const override { return threeD; }
    void set3D(bool on) override { threeD = on; }
    QString view = QStringLiteral("window view");
    bool threeD = true;
};

// Each load case keeps the camera's view while the window shows its project. A case of a project
// the window does not show neither takes the window's view when it goes nor moves the camera when
// it comes.
TEST_F(UltTest, OnlyTheLoadCasesOfTheShownProjectKeepAndRestoreTheCamerasView) {
    Camera camera;
    app->setViewerCamera(&camera);
    project->setLoadCaseCount(2);
    auto other = std::make_unique<ult::Project>(4);
    other->setLoadCaseCount(2);
    ASSERT_EQ(other->services(), app.get()) << "the other project is the application's too";

    other->loadCase(1)->deactivate();
    EXPECT_EQ(other->loadCase(1)->savedView(), "");
    EXPECT_FALSE(other->loadCase(1)->view3D());
    other->loadCase(2)->setSavedView(QStringLiteral("other view"));
    other->loadCase(2)->makeCurrent();
    EXPECT_EQ(camera.view, "window view");
    EXPECT_TRUE(camera.threeD);

    project->loadCase(1)->deactivate();
    EXPECT_EQ(project->loadCase(1)->savedView(), "window view");
    EXPECT_TRUE(project->loadCase(1)->view3D());
    project->loadCase(2)->setSavedView(QStringLiteral("second view"));
    project->loadCase(2)->makeCurrent();
    EXPECT_EQ(camera.view, "second view");
    EXPECT_FALSE(camera.threeD);

    app->setViewerCamera(nullptr);
}

} // namespace
