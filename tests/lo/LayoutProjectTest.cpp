// The layout-optimisation project: the coupling of nodal density, target number and scale factor,
// the project file's "lo_Project" keys, the snap and grid values, the zone keywords of a drawing,
// the vertex partner map and the scenario operations on partial-safety-factor sets.
#include "LayoutFixture.h"

#include "eng/Load.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "kfxcore/Exception.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/units/Units.h"
#include "lo/Scenario.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace {

using lotest::LayoutTest;

QDomElement projectLevel(const QDomDocument& document) {
    return document.documentElement().tagName() == "lo_Project"
               ? document.documentElement()
               : document.documentElement().firstChildElement("lo_Project");
}

class ProjectTest : public LayoutTest {
protected:
    /// The solid zone of a w × h rectangle at the origin, with its boundaries and vertices.
    void rectangle(double w, double h, double spacing = 1.0) {
        builder = std::make_unique<eng::ZoneBuilder>(project);
        geometry::Polygon polygon;
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {w, 0}, {w, h}, {0, h}})
            polygon.addPoint(geometry::Point(x, y, 0));
        builder->createSolidZones(polygon);
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && zone->region())
                zone->region()->setResolution(geometry::Vector(spacing, spacing, spacing));
    }
    int nodesAt(double m) const { return project->evaluateCalculationMultiplier(&m); }
    /// The multiplier the solid's region was last filled at.
    double solidMultiplier() const {
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && zone->is2D() && zone->region())
                return zone->region()->resolutionMultiplier();
        return 0.0;
    }
    void TearDown() override {
        builder.reset();
        LayoutTest::TearDown();
    }
    std::unique_ptr<eng::ZoneBuilder> builder;
};

TEST_F(ProjectTest, ANewProjectHoldsTheStartingChoices) {
    EXPECT_EQ(project->refinement(), 500u);
    EXPECT_EQ(project->globalMultiplier(), 1.0);
    EXPECT_TRUE(project->setViaNumPoints());
    EXPECT_FALSE(project->useGCD());
    EXPECT_TRUE(project->adaptiveConnectionAdding());
    EXPECT_EQ(project->simplificationFactor(), 0.0);
    EXPECT_EQ(project->factorStrengthTolerance(), 1.0);
    EXPECT_TRUE(project->useSystemAdequacyForFOS());
    EXPECT_EQ(project->nodalDensity(), "Medium");
    EXPECT_EQ(lo::Project::nodalDensityChoices(),
              QStringList({"Coarse", "Medium", "Fine", "Very Fine", "Custom"}));
    EXPECT_TRUE(lo::Project::isCentralizeGridInSolids());
    EXPECT_TRUE(project->isEmpty());

    // Switching the centring off lasts until the next project is made.
    lo::Project::setCentralizeGridInSolids(false);
    EXPECT_FALSE(lo::Project::isCentralizeGridInSolids());
    lo::Project another;
    EXPECT_TRUE(lo::Project::isCentralizeGridInSolids());

    // The filter pass: a target of at most 500 with adaptive adding.
    EXPECT_TRUE(project->useFilterPass());
    project->setTargetNumberOfNodes(501);
    EXPECT_FALSE(project->useFilterPass());
    project->setTargetNumberOfNodes(500);
    project->setAdaptiveConnectionAdding(false);
    EXPECT_FALSE(project->useFilterPass());
}

TEST_F(ProjectTest, DensityTargetAndScaleFactorFollowEachOther) {
    rectangle(10, 10);
    EXPECT_FALSE(project->isEmpty());
    // Each step: what is set, then the density name, the target, the driver and the node count the
    // scale factor gives (checked against the target while the target drives).
    struct Step {
        const char* what;
        std::function<void(lo::Project&)> set;
        const char* density;
        unsigned int target;
        bool targetDrives;
    };
    const std::vector<Step> steps = {
        {"Fine", [](lo::Project& p) { p.setNodalDensity("Fine"); }, "Fine", 1000, true},
        {"target 750", [](lo::Project& p) { p.setTargetNumberOfNodes(750); }, "Custom", 750, true},
        {"target 2000", [](lo::Project& p) { p.setTargetNumberOfNodes(2000); }, "Very Fine", 2000, true},
        {"Custom", [](lo::Project& p) { p.setNodalDensity("Custom"); }, "Custom", 100, true},
        {"unknown name", [](lo::Project& p) { p.setNodalDensity("fine"); }, "Custom", 100, true},
        {"target 0", [](lo::Project& p) { p.setTargetNumberOfNodes(0); }, "Custom", 100, true},
        {"target -5", [](lo::Project& p) { p.setTargetNumberOfNodes(-5); }, "Custom", 100, true},
        {"Coarse", [](lo::Project& p) { p.setNodalDensity("Coarse"); }, "Coarse", 250, true},
    };
    for (const Step& s : steps) {
        s.set(*project);
        EXPECT_EQ(project->nodalDensity(), QString::fromLatin1(s.density)) << s.what;
        EXPECT_EQ(project->refinement(), s.target) << s.what;
        EXPECT_EQ(project->setViaNumPoints(), s.targetDrives) << s.what;
        const double m = project->scaleFactor();
        EXPECT_NEAR(nodesAt(m), static_cast<double>(s.target), 1.0) << s.what;
    }

    // The scale factor drives: the target follows it; a solid's count grows with its square.
    const int atOne = nodesAt(1.0);
    const int atTwo = nodesAt(2.0);
    EXPECT_GT(atTwo, 3 * atOne) << "solids quadruple, boundaries double";
    project->setScaleFactor(2.0);
    EXPECT_FALSE(project->setViaNumPoints());
    EXPECT_EQ(project->globalMultiplier(), 2.0);
    EXPECT_EQ(project->refinement(), static_cast<unsigned int>(atTwo));
    project->setScaleFactor(0.0);
    project->setScaleFactor(-1.0);
    EXPECT_EQ(project->globalMultiplier(), 2.0);
    // Choosing a density makes the target drive again.
    project->setNodalDensity("Coarse");
    EXPECT_TRUE(project->setViaNumPoints());
    EXPECT_NEAR(nodesAt(project->scaleFactor()), 250.0, 1.0);
    // A locked project shows the scale factor of its solve.
    const double solved = project->globalMultiplier();
    project->setLocked(true);
    project->setRefinement(2000);
    project->setTargetNumberOfNodes(2000);
    EXPECT_NE(project->globalMultiplier(), solved);
}

TEST_F(ProjectTest, ATargetBelowTheVertexNodesTakesTheSmallestScaleAndTheSolveSaysSo) {
    rectangle(10, 10);
    recorder.lines.clear();
    project->setTargetNumberOfNodes(2);
    EXPECT_EQ(project->globalMultiplier(), 0.001);
    EXPECT_TRUE(project->scalingFellShort());
    project->buildProblem();
    EXPECT_EQ(solidMultiplier(), 0.001);
    EXPECT_TRUE(recorder.lines.join("\n").contains("target number of nodes (2)"))
        << recorder.lines.join("\n").toStdString();

    project->setTargetNumberOfNodes(500);
    recorder.lines.clear();
    project->buildProblem();
    EXPECT_FALSE(project->scalingFellShort());
    EXPECT_FALSE(recorder.lines.join("\n").contains("target number of nodes"));
    EXPECT_EQ(solidMultiplier(), project->globalMultiplier());
}

TEST_F(ProjectTest, TheProjectFileKeepsTheGroundStructureAndSnapKeys) {
    project->setTargetNumberOfNodes(1000);
    project->setUseGCD(true);
    lo::SnapGridValues values = project->snapGrid();
    values.xSpacing = 0.75;
    values.snapTypes = 30;
    project->setSnapGrid(values);
    lo::Settings::layerSettings().useSnapGrid(values);
    const QDomDocument document = write(*project);
    const QDomElement level = projectLevel(document);
    ASSERT_FALSE(level.isNull());
    EXPECT_EQ(level.firstChildElement().tagName(), "ult_Project");
    EXPECT_EQ(level.attribute("refinement"), "1000");
    EXPECT_EQ(level.attribute("useGCD"), "true");
    EXPECT_EQ(level.attribute("setViaNumPoints"), "true");
    EXPECT_TRUE(level.hasAttribute("globalMultiplier"));
    for (const char* key : {"isCentralizeGridInSolids", "simplificationFactor", "sAdaptiveConnectionAdding"})
        EXPECT_FALSE(level.hasAttribute(key)) << key << ": at its default";
    for (const char* key :
         {"snap", "snapTypes", "snapSensitivity", "snapMarkerSize", "showGrid", "AutocalculateGridextents",
          "_i_x__i_Spacing", "_i_y__i_Spacing", "minxofgrid", "minyofgrid", "maxxofgrid", "maxyofgrid",
          "_i_x__i_intervals", "_i_y__i_intervals"})
        EXPECT_TRUE(level.hasAttribute(key)) << key;
    EXPECT_EQ(level.attribute("_i_x__i_Spacing"), "0.75");

    // A file with the scale factor driving and without the centring key.
    QDomDocument edited = document.cloneNode(true).toDocument();
    QDomElement editedLevel = projectLevel(edited);
    editedLevel.setAttribute("setViaNumPoints", "false");
    editedLevel.setAttribute("globalMultiplier", "1.5");
    editedLevel.setAttribute("sAdaptiveConnectionAdding", "false");
    editedLevel.removeAttribute("snapTypes");
    lo::Project::setCentralizeGridInSolids(false);
    auto read = std::make_unique<lo::Project>(4);
    lo::SnapGridValues before = read->snapGrid();
    before.snapTypes = 7;
    read->setSnapGrid(before);
    ASSERT_TRUE(kfx::Project::readTree(*read, edited.documentElement()));
    EXPECT_TRUE(lo::Project::isCentralizeGridInSolids()) << "a file without the key centres the grid";
    EXPECT_FALSE(read->setViaNumPoints());
    EXPECT_EQ(read->globalMultiplier(), 1.5);
    EXPECT_FALSE(read->adaptiveConnectionAdding());
    EXPECT_TRUE(read->useGCD());
    EXPECT_EQ(read->snapGrid().xSpacing, 0.75);
    EXPECT_EQ(read->snapGrid().snapTypes, 7) << "a missing key keeps the value it had";
}

TEST_F(ProjectTest, SnapAndGridValuesOfAFileStandAndTheStoreChangesOnlyByTheUser) {
    // An empty store gives the store defaults.
    const lo::SnapGridValues defaults;
    EXPECT_EQ(project->snapGrid(), defaults);
    EXPECT_EQ(defaults.snapTypes, 22);
    EXPECT_EQ(defaults.xSpacing, 0.2);

    // The form takes up a new project: the starting values, for this session only.
    project->resetSnapAndGridSettings();
    const lo::SnapGridValues start = project->snapGrid();
    EXPECT_EQ(start.snapTypes, 62);
    EXPECT_EQ(start.snapSensitivity, 0.5);
    EXPECT_EQ(start.snapMarkerSize, 3);
    EXPECT_TRUE(start.autoCalculateExtents);
    EXPECT_EQ(start.xSpacing, 1.0);
    EXPECT_EQ(start.maxExtentX, 5.0);
    EXPECT_EQ(start.minExtentY, 0.0);
    EXPECT_EQ(start.xIntervals, 10);
    EXPECT_EQ(lo::Settings::layerSettings().snapGrid(), start);
    EXPECT_FALSE(kfx::Settings::qSettings().contains(kfx::Settings::key("snapTypes")));

    // A saved project with its own values, opened and taken up by the form: the file's values stand.
    lo::SnapGridValues own = start;
    own.xSpacing = 2.5;
    own.snapTypes = 6;
    project->setSnapGrid(own);
    lo::Settings::layerSettings().useSnapGrid(own);
    const QDomDocument document = write(*project);
    lo::Settings::layerSettings().useSnapGrid(defaults);
    auto opened = std::make_unique<lo::Project>(4);
    ASSERT_TRUE(kfx::Project::readTree(*opened, document.documentElement()));
    EXPECT_EQ(lo::Settings::layerSettings().snapGrid(), own) << "the file's values are the session's";
    opened->resetSnapAndGridSettings();
    EXPECT_EQ(opened->snapGrid(), own);
    EXPECT_EQ(lo::Settings::layerSettings().snapGrid(), own);
    EXPECT_FALSE(kfx::Settings::qSettings().contains(kfx::Settings::key("xSpacing")))
        << "opening and taking up a file leave the user's stored settings alone";

    // The user's own change is stored (the grid's visibility only for the session).
    lo::SnapGridValues chosen = own;
    chosen.showGrid = true;
    lo::Settings::layerSettings().setSnapGrid(chosen);
    EXPECT_EQ(kfx::Settings::qSettings().value(kfx::Settings::key("xSpacing")).toDouble(), 2.5);
    EXPECT_FALSE(kfx::Settings::qSettings().contains(kfx::Settings::key("showGrid")));

    // Imperial starting values: 3 and 15 in feet.
    kfx::Settings::instance()->setImperialUnits(true);
    const lo::SnapGridValues imperial = lo::Project::startingSnapGrid();
    EXPECT_NEAR(imperial.xSpacing, 3 * 0.3048, 1e-12);
    EXPECT_NEAR(imperial.maxExtentY, 15 * 0.3048, 1e-12);
    EXPECT_EQ(imperial.yIntervals, 3);
    kfx::Settings::instance()->setImperialUnits(false);
}

TEST_F(ProjectTest, ZoneKeywordsOfADrawing) {
    rectangle(2, 1);
    lo::Zone* edge = nullptr;
    for (kfx::Part* part : project->parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && zone->is1D() && !edge)
            edge = zone;
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(edge->support(), nullptr);
    ASSERT_NE(edge->region(), nullptr);
    edge->region()->setResolution(geometry::Vector(1, 1, 1));

    lo::applyZoneTokens(edge, {"SUPPORT", "OTHER_X", "support_q"});
    EXPECT_EQ(edge->support()->isXFixed(), false);
    EXPECT_EQ(edge->supportTypeCode(), 4) << "an axis other than X, Y, Z still sets the type";
    lo::applyZoneTokens(edge, {"support_x", "SUPPORT_Y"});
    EXPECT_TRUE(edge->support()->isXFixed());
    EXPECT_TRUE(edge->support()->isYFixed());
    EXPECT_FALSE(edge->support()->isZFixed());

    struct Case {
        const char* token;
        geometry::Vector expected;
    } cases[] = {{"RESOLUTION_X_-1", {1, 1, 1}},
                 {"RESOLUTION_X", {1, 1, 1}},
                 {"RESOLUTION_X_0.25", {0.25, 1, 1}},
                 {"resolution_y_0.5", {0.25, 0.5, 1}},
                 {"RESOLUTION_Z_0.125", {0.25, 0.5, 0.125}},
                 {"RESOLUTION_Q_9", {0.25, 0.5, 0.125}}};
    for (const Case& c : cases) {
        lo::applyZoneTokens(edge, {c.token});
        const geometry::Vector r = edge->region()->resolution();
        EXPECT_EQ(r.x(), c.expected.x()) << c.token;
        EXPECT_EQ(r.y(), c.expected.y()) << c.token << ": each axis sets its own spacing";
        EXPECT_EQ(r.z(), c.expected.z()) << c.token;
    }
    lo::applyZoneTokens(nullptr, {"SUPPORT_X"});
    lo::applyZoneTokens(edge, {"FX_12.5"}); // a zone without loads is left unchanged
    EXPECT_EQ(edge->numberOfLoads(), 0);
}

TEST_F(ProjectTest, ScenariosOnPartialFactorSetsAndTheBuiltInSetsOfAFile) {
    project->setLoadCaseCount(3);
    auto scenario = [&](unsigned n) { return dynamic_cast<lo::Scenario*>(project->loadCase(n)); };
    ASSERT_NE(scenario(1), nullptr) << "the project's load cases are scenarios";
    project->addPartialSafetyFactors(new eng::PartialSafetyFactors());
    const int userIndex = static_cast<int>(project->partialSafetyFactors().count()) - 1;
    project->addPartialSafetyFactors(new eng::PartialSafetyFactors("Other", 1.0, 1.0, 1.0));
    const int otherIndex = userIndex + 1;
    scenario(2)->setPsfIndex(userIndex);
    scenario(3)->setPsfIndex(otherIndex);
    EXPECT_EQ(project->scenarioPartialFactorIndices(), std::vector<int>({0, userIndex, otherIndex}));
    EXPECT_FALSE(project->resetScenarioPartialFactors(userIndex));
    EXPECT_EQ(project->scenarioPartialFactorIndices(), std::vector<int>({0, 0, otherIndex}));

    // The file's sets replace the built-in ones once.
    const unsigned int builtIn = static_cast<unsigned int>(eng::PartialSafetyFactors::builtInCount);
    ASSERT_EQ(project->partialSafetyFactors().count(), builtIn + 2);
    const QDomDocument document = write(*project);
    auto read = std::make_unique<lo::Project>(4);
    ASSERT_TRUE(kfx::Project::readTree(*read, document.documentElement()));
    EXPECT_EQ(read->partialSafetyFactors().count(), builtIn + 2);
    read->updateAll();
    EXPECT_EQ(read->partialSafetyFactors().count(), builtIn + 2) << "a second update removes nothing";
}

TEST_F(ProjectTest, VertexPartnersAcrossInternalBoundaries) {
    // Two squares side by side: the middle boundary is internal, its two vertices are partners.
    eng::ZoneBuilder builder(project);
    for (double x0 : {0.0, 1.0}) {
        geometry::Polygon polygon;
        for (auto [x, y] : std::vector<std::pair<double, double>>{{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}})
            polygon.addPoint(geometry::Point(x, y, 0));
        builder.createSolidZones(polygon);
    }
    project->updateAdjacentBodies();
    const geometry::Point a(1, 0, 0), b(1, 1, 0);
    auto* bottom = builder.zoneContaining(&a);
    auto* top = builder.zoneContaining(&b);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    const auto partners = project->vertexZoneMap();
    ASSERT_EQ(partners.count(bottom), 1u);
    EXPECT_EQ(partners.at(bottom), top);
    EXPECT_EQ(partners.at(top), bottom);
    EXPECT_EQ(partners.size(), 2u) << "external boundaries pair nothing";
}

} // namespace

namespace {

/// A window that counts the refreshes of its explorers.
class ExplorerCountingWindow : public kfx::MainForm {
public:
    bool openProject(const QString&) override { return false; }
    int runEventLoop() override { return 0; }
    void updateMainExplorers() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(ProjectTest, ANamedDensityHasTheWindowRefreshItsExplorersAndAnUnknownNameDoesNot) {
    project->setNodalDensity("Fine"); // no window: nothing to refresh, nothing fails
    ExplorerCountingWindow window;
    ASSERT_TRUE(app->form(&window));
    const struct {
        const char* name;
        int refreshes;
    } cases[] = {{"Coarse", 1}, {"fine", 0}, {"Very Fine", 1}, {"", 0}};
    for (const auto& c : cases) {
        window.refreshes = 0;
        project->setNodalDensity(c.name);
        EXPECT_EQ(window.refreshes, c.refreshes) << c.name;
    }
    app->releaseForm(&window);
}

} // namespace

namespace {

// The window's LP-variable export reaches the project through the framework's project: the
// layout-optimisation project writes the file, one section per boundary and solid (the vertices
// have none). It used to answer with the framework's empty operation, and the window reported
// every export as a file that could not be written. A file that cannot be opened is refused
// with code 1025 and nothing is left behind.
TEST_F(ProjectTest, TheLPVariableExportOfTheWindowWritesTheFile) {
    rectangle(2, 1);
    QTemporaryDir dir;
    const QString name = dir.filePath("lp.txt");
    kfx::Project& framework = *project;
    framework.exportLPVariables(name);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.front(), "//exportLPVariables output file.");
    EXPECT_EQ(lines.back(), "//End of file");
    EXPECT_EQ(lines.filter(QRegularExpression("^Zone:")).size(), 5) << "one solid and four boundaries";

    const QString missing = dir.filePath("missing/lp.txt");
    try {
        framework.exportLPVariables(missing);
        FAIL() << "a file that cannot be opened was reported as written";
    } catch (const kfx::Exception& error) {
        EXPECT_EQ(error.code(), 1025);
    }
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
