#include "product/Examples.h"
#include "common/HeapInUse.h"
#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "geometry/Point.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialDeBuhan.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/SlipLine.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/Zone.h"
#include "kfx/app/ConsoleFeedback.h"
#include "kfx/app/Messenger.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/Id.h"
#include "kfx/object/Prototype.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Polygon.h"
#include "kfxcore/Exception.h"
#include "kfx/shapes/Point.h"
#include "product/Application.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "ult/DiagnosticMessages.h"
#include "ult/SolveRequest.h"
#include "ult/SolveRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString&) override {}
    QStringList boxes;
};

/// What one example put into its project beyond a new project's contents.
struct Census {
    QStringList addedMaterials;
    int solids = 0, vertices = 0, boundaries = 0;
    int supported = 0;
    /// Boundaries that carry a material (interfaces).
    int withMaterial = 0;
    /// The loads multiplied by the adequacy factor: category and normal stress.
    QList<QPair<int, double>> adequacyLoads;
    double lowest = 1e300, highest = -1e300;
};

/// The product's application with a fresh product project, as the program runs.
class Examples : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&quiet);
        vireo::Application::prepare();
        app = std::make_unique<vireo::Application>(QStringList{"vireo"});
        fresh();
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }

    /// A new project in place of the open one, made while none is open.
    void fresh() {
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        libraryCount = project->defaultPhysicalDefinitions().count();
    }

    /// Saves the open project through the normal save into a scratch folder and opens the file
    /// again as the project; false when either step fails.
    bool saveAndOpenAgain() {
        QTemporaryDir folder;
        const QString path = folder.filePath("anchor.vireo");
        if (!folder.isValid() || !project->save(path, false) || !app->openProjectFile(path))
            return false;
        project = dynamic_cast<vireo::Project*>(app->project());
        return project != nullptr;
    }

    Census census() const {
        Census c;
        const auto& all = project->defaultPhysicalDefinitions().elements();
        for (std::size_t i = static_cast<std::size_t>(libraryCount); i < all.size(); ++i)
            c.addedMaterials << all[i]->name();
        for (kfx::Part* part : project->parts.elements()) {
            auto* zone = dynamic_cast<eng::Zone*>(part);
            if (!zone)
                continue;
            c.solids += zone->is2D();
            c.vertices += zone->is0D();
            c.boundaries += zone->is1D();
            if (zone->is0D())
                if (const auto* point = dynamic_cast<const kfx::Point*>(zone->firstShape())) {
                    c.lowest = std::min(c.lowest, point->y());
                    c.highest = std::max(c.highest, point->y());
                }
            if (!zone->is1D())
                continue;
            c.supported += zone->supportTypeCode() != 0;
            c.withMaterial += zone->physicalDefinitions() && zone->physicalDefinitions()->count() > 0;
            if (zone->loads())
                for (eng::AttachedLoad* load : zone->loads()->elements())
                    if (load && load->adequacy() && load->FY() != 0.0)
                        c.adequacyLoads << qMakePair(load->loadCategory(), load->FY());
        }
        return c;
    }

    Quiet quiet;
    std::unique_ptr<vireo::Application> app;
    vireo::Project* project = nullptr;
    int libraryCount = 0;
};

struct ExampleCase {
    const char* fileName;
    QStringList materials;
    int solids, vertices, boundaries, supported, withMaterial;
    int loadCategory;
    double loadValue;
};

TEST_F(Examples, EachExampleBuildsItsModel) {
    const double crownLoad = 1.0 / std::sin(M_PI / 16);
    const ExampleCase cases[] = {
        // The library holds "Concrete" already: the example's own gets a free name.
        {"simpleGravityWall.vireo",
         {"Weightless cohesive soil", "Concrete (2)", "Interface"},
         2,
         6,
         7,
         3,
         1,
         0,
         1.0},
        {"constructedSlope.vireo",
         {"Strong cohesive soil", "Weak cohesive soil", "Concrete (2)", "Interface"},
         7,
         17,
         23,
         6,
         0,
         1,
         1.0},
        // The corner (L, 0) below the soil lies on no solid: seven vertices.
        {"anchor.vireo", {"Anchor soil", "Anchor plate"}, 2, 7, 8, 5, 0, 1, 1.0},
        {"doubleAnchor.vireo",
         {"Footing soil", "Footing", "Smooth", "Tension Cutoff"},
         2,
         14,
         15,
         4,
         8,
         1,
         -10.0},
        {"trenchedPipe.vireo", {"Cohesive soil", "Pipe", "Interface"}, 2, 15, 16, 4, 2, 1, crownLoad},
    };
    ASSERT_EQ(vireo::exampleProjects().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ExampleCase& e = cases[i];
        const vireo::ExampleProject& example = vireo::exampleProjects()[i];
        SCOPED_TRACE(e.fileName);
        ASSERT_STREQ(example.fileName, e.fileName);
        fresh();
        example.build(*project);
        const Census c = census();
        EXPECT_EQ(c.addedMaterials, e.materials);
        EXPECT_EQ(c.solids, e.solids);
        EXPECT_EQ(c.vertices, e.vertices);
        EXPECT_EQ(c.boundaries, e.boundaries);
        EXPECT_EQ(c.supported, e.supported);
        EXPECT_EQ(c.withMaterial, e.withMaterial);
        ASSERT_EQ(c.adequacyLoads.size(), 1) << "one load carries the adequacy factor";
        EXPECT_EQ(c.adequacyLoads[0].first, e.loadCategory);
        EXPECT_NEAR(c.adequacyLoads[0].second, e.loadValue, 1e-9);
        EXPECT_GE(c.lowest, 0.0) << "nothing below the base of the model";
        EXPECT_TRUE(quiet.boxes.isEmpty()) << quiet.boxes.join('\n').toStdString();
    }
}

// The constructed slope gave its boundaries the nodal spacing of its solids, twice what the check
// before a solve recommends: every one of its 23 boundaries was flagged, and a solve from the
// window stopped for the diagnostics. No shipped example stops a solve with a warning or an
// error, at any nodal density a user picks from the list.
TEST_F(Examples, NoShippedExampleStopsASolveForItsChecks) {
    for (const vireo::ExampleProject& example : vireo::exampleProjects()) {
        for (const unsigned nodes : {250u, 500u, 1000u, 2000u}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 nodes").arg(example.fileName).arg(nodes).toStdString());
            fresh();
            ASSERT_TRUE(
                app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(example.fileName)));
            project = dynamic_cast<vireo::Project*>(app->project());
            ASSERT_TRUE(project);
            project->setRefinement(nodes);
            DiagnosticMessages messages;
            project->checkBeforeSolve(messages);
            QStringList found;
            for (const int level : {DiagnosticMessages::Warning, DiagnosticMessages::Error})
                for (const QString& text : messages.texts(level))
                    found << text;
            EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
        }
    }
}

// The report showed the solve's negated answer as the adequacy factor. The solve's result holds
// the factor the project stores, positive, as the application keeps it for the report.
TEST_F(Examples, TheReportedFactorIsTheOneTheSolveStored) {
    ASSERT_TRUE(
        app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo")));
    project = dynamic_cast<vireo::Project*>(app->project());
    ASSERT_TRUE(project);
    project->setRefinement(8);
    const kfx::SolveResult result = app->solveProject(nullptr);
    ASSERT_TRUE(result.hasAnswer());
    EXPECT_NEAR(result.adequacyFactor, 3.0, 1e-4);
    EXPECT_EQ(result.adequacyFactor, project->answer());
    EXPECT_EQ(app->lastResult().adequacyFactor, project->answer());
    EXPECT_EQ(app->lastResult().criticalScenario, project->activeLoadCaseNumber());
}

// The window solves a copy of the project it shows, written by the project's own writer to memory
// and read back without views. Any digit the writer dropped, any state the file does not hold,
// would give the copy another answer than the model drawn: the copy writes back to the very bytes
// of its original, its solve leaves the original as it was, and every factor equals the one of a
// solve of the original itself, to the last bit.
TEST_F(Examples, ACopySolveGivesTheDirectSolvesFactorsBitForBit) {
    for (const vireo::ExampleProject& example : vireo::exampleProjects()) {
        SCOPED_TRACE(example.fileName);
        fresh();
        ASSERT_TRUE(app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(example.fileName)));
        project = dynamic_cast<vireo::Project*>(app->project());
        ASSERT_TRUE(project);
        project->setRefinement(60);
        const QByteArray drawn = project->writtenBytes();
        QString why;
        std::unique_ptr<kfx::Project> copy = project->copyWithoutViews(&why);
        ASSERT_TRUE(copy) << why.toStdString();
        EXPECT_FALSE(copy->drawsViews());
        EXPECT_NE(app->project(), copy.get());
        EXPECT_EQ(copy->writtenBytes(), drawn);

        kfx::ConsoleFeedback console(*app);
        ult::SolveRequest request;
        request.project = copy.get();
        request.feedback = &console;
        const ult::SolveOutcome copied = ult::solve(request);
        ASSERT_TRUE(copied.result.hasAnswer());
        EXPECT_TRUE(copy->isLocked());
        EXPECT_FALSE(project->isLocked());
        EXPECT_EQ(project->writtenBytes(), drawn) << "the copy's solve changed the original";

        const kfx::SolveResult direct = app->solveProject(nullptr);
        ASSERT_TRUE(direct.hasAnswer());
        EXPECT_EQ(copied.result.adequacyFactor, direct.adequacyFactor);
        EXPECT_EQ(copied.result.criticalScenario, direct.criticalScenario);
        ASSERT_EQ(copied.result.scenarios.size(), direct.scenarios.size());
        for (std::size_t k = 0; k < direct.scenarios.size(); ++k) {
            EXPECT_EQ(copied.result.scenarios[k].status, direct.scenarios[k].status) << "scenario " << k + 1;
            EXPECT_EQ(copied.result.scenarios[k].adequacyFactor, direct.scenarios[k].adequacyFactor)
                << "scenario " << k + 1;
        }
        EXPECT_EQ(copied.resultText, project->resultText());
    }
}

// The product sets the slip-lines' least motion to 0.0001 when it starts, in the settings of its
// layer, but the slip-lines read the ultimate-limit layer's own object, which kept 0.01: a line that
// moved less than 0.01 was drawn still. A solve holds the product's value, and its slip-lines use it.
TEST_F(Examples, RegressionTheSlipLinesOfASolveUseTheProductsLeastMotion) {
    ASSERT_TRUE(
        app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("simpleGravityWall.vireo")));
    project = dynamic_cast<vireo::Project*>(app->project());
    ASSERT_TRUE(project);
    project->setRefinement(8);
    ASSERT_TRUE(app->solveProject(nullptr).hasAnswer());
    ASSERT_NE(project->solveRun(), nullptr);
    EXPECT_EQ(project->solveRun()->options().minimumForce, 0.0001);
    int lines = 0;
    for (kfx::Part* part : project->parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part))
            for (const auto& member : zone->connections())
                if (auto* line = dynamic_cast<const in2d::SlipLine*>(member.get())) {
                    EXPECT_EQ(line->minimumForce(), 0.0001);
                    ++lines;
                }
    EXPECT_GT(lines, 0);
}

TEST_F(Examples, TheMaterialsOfTheExamplesHaveTheirStrengths) {
    vireo::buildDoubleAnchorExample(*project, 2, 2.0, 1.0, 2.0, 1.0, 1.0, 0.1, 1.0, 1.0, 5.0);
    vireo::buildTrenchedPipeExample(*project, 1.0, 1.5, 0.0, 1.0, 1.0, 2.0, 2.0, 2.0, 1.0, 4, 0.1, 0.5, 1.0);
    auto* cutoff =
        dynamic_cast<in2d::MaterialCutoff*>(project->productDefinition("Tension Cutoff")->material());
    ASSERT_TRUE(cutoff);
    EXPECT_EQ(cutoff->limitingTensileStress(), 0.0);
    EXPECT_EQ(cutoff->limitingCompressiveStress(), 1e30);
    auto* clay =
        dynamic_cast<in2d::MaterialMohrCoulomb*>(project->productDefinition("Cohesive soil")->material());
    ASSERT_TRUE(clay);
    EXPECT_EQ(clay->undrainedCohesion(), 1.0);
    EXPECT_EQ(clay->datumDepthForCohesion(), 5.0) << "e + D + y0";
    EXPECT_EQ(clay->saturatedUnitWeight(), 1.5);
    auto* smooth = dynamic_cast<in2d::MaterialMohrCoulomb*>(project->productDefinition("Smooth")->material());
    ASSERT_TRUE(smooth);
    EXPECT_EQ(smooth->undrainedCohesion(), 0.0);
    EXPECT_EQ(smooth->saturatedUnitWeight(), 1.0);
    EXPECT_EQ(smooth->dryUnitWeight(), 0.0);
}

// With no plate the block of the double anchor reached below the base of the model.
TEST_F(Examples, TheDoubleAnchorStacksItsElementsAboveTheBase) {
    struct Stack {
        int n;
        double top;
        int smooth, vertices;
    };
    for (const Stack& s : {Stack{1, 5.0, 4, 10}, Stack{2, 7.0, 8, 14}, Stack{3, 9.0, 12, 18}}) {
        SCOPED_TRACE(s.n);
        fresh();
        vireo::buildDoubleAnchorExample(*project, s.n, 2.0, 1.0, 2.0, 1.0, 1.0, 0.1, 1.0, 1.0, 5.0);
        const Census c = census();
        EXPECT_EQ(c.solids, 2);
        EXPECT_EQ(c.highest, s.top);
        EXPECT_EQ(c.lowest, 0.0);
        EXPECT_EQ(c.vertices, s.vertices);
        EXPECT_EQ(c.withMaterial, s.smooth) << "Smooth between anchor and soil";
    }
    EXPECT_THROW(vireo::buildDoubleAnchorExample(*project, 0, 2.0, 1.0, 2.0, 1.0, 1.0, 0.1, 1.0, 1.0, 5.0),
                 kfx::Exception);
}

TEST_F(Examples, TheShippedFilesOpenAsProductProjectsWithTheirModels) {
    for (const vireo::ExampleProject& example : vireo::exampleProjects()) {
        SCOPED_TRACE(example.fileName);
        fresh();
        example.build(*project);
        const Census built = census();
        ASSERT_TRUE(app->openProjectFile(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(example.fileName)));
        project = dynamic_cast<vireo::Project*>(app->project());
        ASSERT_TRUE(project) << "read into a product project";
        // Each was titled "New Project".
        EXPECT_EQ(project->title(), QString::fromLatin1(example.title));
        const Census read = census();
        EXPECT_EQ(read.solids, built.solids);
        EXPECT_EQ(read.vertices, built.vertices);
        EXPECT_EQ(read.boundaries, built.boundaries);
        EXPECT_EQ(read.supported, built.supported);
        EXPECT_EQ(read.withMaterial, built.withMaterial);
        EXPECT_EQ(read.adequacyLoads, built.adequacyLoads);
        // The new project the file is read into holds the library already; the file brings its own.
        EXPECT_EQ(read.addedMaterials, built.addedMaterials);
        EXPECT_EQ(project->defaultPhysicalDefinitions().count(),
                  static_cast<unsigned>(libraryCount + built.addedMaterials.size()));
        for (const QString& name : vireo::PhysicalDefinition::defaultMaterialNames())
            EXPECT_NE(project->productDefinition(name), nullptr) << name.toStdString();
    }
}

/// The file with `count` more loads on its first solid zone, each of no force, named by its number
/// and keyed past the file's keys: a large project of real objects that solves as the file does.
QByteArray withGeneratedLoads(const QByteArray& file, int count) {
    const QString text = QString::fromUtf8(file);
    // The attributes of an element may stand in any order.
    const QRegularExpression solid(
        QStringLiteral(R"re(<kfx_Object(?=[^>]*\sC="vireo::Zone)[^>]*\sk="(\d+)"[^>]*/>)re"
                       R"re(\s*<facets_container>\s*<kfx_Polygon[^>]*>\s*<kfx_Facet[^>]*\sk="(\d+)")re"));
    const QRegularExpressionMatch zone = solid.match(text);
    if (!zone.hasMatch())
        return {};
    int key = 0;
    const QRegularExpression keys(QStringLiteral(R"re( k="(\d+)")re"));
    for (auto it = keys.globalMatch(text); it.hasNext();)
        key = std::max(key, it.next().captured(1).toInt());
    QString loads;
    for (int i = 0; i < count; ++i)
        loads +=
            QStringLiteral("<eng_AttachedLoad affectedZone=\"%1\"><eng_Load loadCategory=\"Permanent Load\">"
                           "<kfx_BaseLoad type=\"1\" useLocalCoordSys=\"true\" MX=\"0\" adequacy=\"false\" "
                           "MY=\"0\" MZ=\"0\" FX=\"0\" FY=\"0\" FZ=\"0\" direction=\"2\" loadedObject=\"%2\">"
                           "<kfx_Object k=\"%3\" P=\"%1\" C=\"Generated load %4\"/></kfx_BaseLoad></eng_Load>"
                           "</eng_AttachedLoad>\n")
                .arg(zone.captured(1), zone.captured(2))
                .arg(key + 1 + i)
                .arg(i);
    const QString opening = QStringLiteral("<Loads_container>");
    const int at = text.indexOf(opening, zone.capturedEnd());
    return at < 0 ? QByteArray()
                  : (text.left(at + opening.size()) + loads + text.mid(at + opening.size())).toUtf8();
}

// Opening lets go of each object's part of the file's tree as soon as the object has read it; a
// project of many objects must still come back whole, each object read once and in file order.
TEST_F(Examples, AProjectOfThousandsOfLoadsOpensWhole) {
    const QString example = QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(QStringLiteral("anchor.vireo"));
    QFile source(example);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const int count = 6000;
    const QByteArray large = withGeneratedLoads(source.readAll(), count);
    ASSERT_GT(large.size(), 1024 * 1024);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.vireo"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(large) == large.size());
    file.close();

    const auto loadNames = [this] {
        QStringList names;
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && zone->loads())
                for (eng::AttachedLoad* load : zone->loads()->elements())
                    names << (load ? load->name() : QStringLiteral("(none)"));
        return names;
    };
    ASSERT_TRUE(app->openProjectFile(example));
    project = dynamic_cast<vireo::Project*>(app->project());
    ASSERT_TRUE(project);
    const Census plain = census();
    const QStringList plainLoads = loadNames();

    ASSERT_TRUE(app->openProjectFile(path));
    project = dynamic_cast<vireo::Project*>(app->project());
    ASSERT_TRUE(project);
    const Census read = census();
    EXPECT_EQ(read.solids, plain.solids);
    EXPECT_EQ(read.vertices, plain.vertices);
    EXPECT_EQ(read.boundaries, plain.boundaries);
    EXPECT_EQ(read.adequacyLoads, plain.adequacyLoads);
    const QStringList names = loadNames();
    ASSERT_EQ(names.size(), plainLoads.size() + count);
    const QStringList generated = names.filter(QStringLiteral("Generated load "));
    ASSERT_EQ(generated.size(), count);
    for (int i = 0; i < count; i += 997)
        EXPECT_EQ(generated[i], QStringLiteral("Generated load %1").arg(i));
    EXPECT_EQ(generated.last(), QStringLiteral("Generated load %1").arg(count - 1));
    QStringList own;
    for (const QString& name : names)
        if (!name.startsWith(QLatin1String("Generated load ")))
            own << name;
    EXPECT_EQ(own, plainLoads) << "the file's own loads are read as they were";
}

using vireo::test::heapInUse;

// A project that opened a file of a newer version (which names the versions that may read it in
// its "support" element) kept a handle to that element, and with it all the element held: markup
// beside the versions stayed in memory for as long as the project was open (tens of MB for a file
// of a few MB). Once a project is open, nothing of its file's tree is left.
TEST_F(Examples, RegressionNothingOfTheFilesTreeIsHeldOnceTheProjectIsOpen) {
    if (heapInUse() < 0)
        GTEST_SKIP() << "the allocator tells no heap in use here";
    const QString example = QDir(QStringLiteral(VIREO_EXAMPLES)).filePath(QStringLiteral("anchor.vireo"));
    QFile source(example);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    // The same file as a newer version writes it; its support names this version.
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral("<((\\w+)_file_V_\\w+)>")).match(QString::fromUtf8(text));
    ASSERT_TRUE(root.hasMatch());
    const QByteArray tag = root.captured(1).toUtf8();
    const QByteArray newer = root.captured(2).toUtf8() + "_file_V_99_0_0";
    ASSERT_TRUE(text.contains("<" + tag + " compatability=\"0\"/>"));
    text.replace("<" + tag + ">", "<" + newer + ">").replace("</" + tag + ">", "</" + newer + ">");
    const QByteArray support = "<support>";
    const int at = text.indexOf(support);
    ASSERT_GE(at, 0);
    // 5,000 elements of 20 attributes: about 19 MB of tree.
    text.insert(at + support.size(), QByteArray("<j a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" "
                                                "i=\"\" j=\"\" k=\"\" l=\"\" m=\"\" n=\"\" o=\"\" p=\"\" "
                                                "q=\"\" r=\"\" s=\"\" t=\"\"/>")
                                         .repeated(5000));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dense.vireo"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();

    // Each open in place of the same project, so that the heap holds one of them at a time.
    ASSERT_TRUE(app->openProjectFile(example));
    ASSERT_TRUE(app->openProjectFile(example));
    const long long plain = heapInUse();
    ASSERT_TRUE(app->openProjectFile(path));
    const long long dense = heapInUse();
    project = dynamic_cast<vireo::Project*>(app->project());
    ASSERT_TRUE(project);
    EXPECT_EQ(census().solids, 2);
    EXPECT_LT(dense - plain, 4LL << 20) << "bytes held beyond the plain project's";
}

// The library of a project made while another is open took the open one as parent, and saving
// after that one was closed followed the link into the deleted project.
TEST_F(Examples, AProjectMadeWhileAnotherIsOpenSavesAfterThatOneIsClosed) {
    auto* next = new vireo::Project();
    app->setProject(next);
    project = next;
    vireo::buildAnchorExample(*project, 6.0, 0.1, 0.5, 4.0);
    ASSERT_TRUE(saveAndOpenAgain());
    EXPECT_EQ(census().addedMaterials, (QStringList{"Anchor soil", "Anchor plate"}));
}

// A click on a block of a solved mechanism shows the normal stress of a rigid material and the
// shear stress of a cutoff or Mohr-Coulomb one; the library's materials start so too. A material
// whose setting is "none" keeps it through the file although its class would choose another.
TEST_F(Examples, NewMaterialsShowTheProductsDiagramOnClickAndFilesKeepTheirOwn) {
    in2d::Material rigid;
    in2d::MaterialCutoff cutoff(0.0, 1e30);
    in2d::MaterialMohrCoulomb clay(1.0, 0.0);
    in2d::MaterialSoilNail nail;
    in2d::MaterialDeBuhan masonry;
    const std::pair<const ult::Material*, int> news[] = {
        {&rigid, 1}, {&cutoff, 2}, {&clay, 2}, {&nail, 0}, {&masonry, 0}};
    for (const auto& [material, click] : news) {
        SCOPED_TRACE(material->className().toQString().toStdString());
        EXPECT_EQ(material->diagramAfterClick(), click);
        EXPECT_EQ(material->defaultDiagramAfterClick(), click);
        EXPECT_EQ(material->diagramAfterSolve(), 0);
    }
    const std::pair<const char*, int> library[] = {{"Concrete", 2},
                                                   {"No-Tension Cutoff", 2},
                                                   {"Rigid", 1},
                                                   {"Masonry", 0},
                                                   {"Sheet Pile Wall (Rigid)", 4}};
    for (const auto& [name, click] : library) {
        SCOPED_TRACE(name);
        ASSERT_NE(project->productDefinition(name), nullptr);
        EXPECT_EQ(project->productDefinition(name)->material()->diagramAfterClick(), click);
    }

    vireo::buildAnchorExample(*project, 6.0, 0.1, 0.5, 4.0);
    project->productDefinition("Anchor soil")->material()->setDiagramAfterClick(0);
    project->productDefinition("Rigid")->material()->setDiagramAfterClick(0);
    project->productDefinition("Anchor plate")->material()->setDiagramAfterClick(3);
    ASSERT_TRUE(saveAndOpenAgain());
    const std::pair<const char*, int> read[] = {
        {"Anchor soil", 0}, {"Rigid", 0}, {"Anchor plate", 3}, {"Concrete", 2}, {"No-Tension Cutoff", 2}};
    for (const auto& [name, click] : read) {
        SCOPED_TRACE(name);
        ASSERT_NE(project->productDefinition(name), nullptr);
        EXPECT_EQ(project->productDefinition(name)->material()->diagramAfterClick(), click);
    }
}

TEST_F(Examples, TheProductSetsItsColoursAndWaterMarkers) {
    const auto& colors = vireo::Application::standardColors();
    struct Row {
        std::size_t index;
        int red, green, blue;
    };
    for (const Row& r : {Row{0, 230, 175, 170}, Row{35, 95, 80, 105}, Row{36, 0, 0, 0},
                         Row{41, 255, 255, 255}, Row{47, 128, 0, 255}}) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(colors[r.index].red, r.red);
        EXPECT_EQ(colors[r.index].green, r.green);
        EXPECT_EQ(colors[r.index].blue, r.blue);
    }
    EXPECT_EQ(in2d::WaterPressureTable::environment().pointDefaultHeight, 0.01);
}

// A shape without a colour of its own writes its default's text as it stands: each default must
// be the text its colour writes, or a copy would read another colour than the file's.
TEST_F(Examples, EveryShapesDefaultColoursAreWrittenAsTheirColoursWriteThemselves) {
    int shapes = 0;
    for (const QString& name : kfx::Prototype::instance().classNames()) {
        const auto* shape = dynamic_cast<const kfx::Shape*>(kfx::Prototype::instance().prototype(name));
        if (!shape)
            continue;
        ++shapes;
        SCOPED_TRACE(name.toStdString());
        for (const QString& text :
             {shape->defaultColorText(), shape->defaultSelectColorText(), shape->defaultEdgeColorText()}) {
            kfx::Color read;
            ASSERT_TRUE(kfx::Shape::parseColor(text, read)) << text.toStdString();
            EXPECT_EQ(read.toString(), text);
        }
    }
    EXPECT_GT(shapes, 5);
}

// The names the product gives its classes are the ones a user reads, and an unnamed object of the
// class is named after them; where two classes share one, the later names the class it stands for.
TEST_F(Examples, TheProductNamesItsClassesAsTheUserReadsThem) {
    const std::pair<const kfx::Id*, const char*> names[] = {
        {&kfx::ConstructionLine::buildId(), "Construction Line"},
        {&kfx::Point::buildId(), "Point"},
        {&kfx::Polygon::buildId(), "Water Table"},
        {&kfx::GridValues::buildId(), "Grid"},
        {&in2d::WaterObject::buildId(), "Dry"},
        {&in2d::WaterObjectConstantPressure::buildId(), "Constant Pressure"},
        {&in2d::WaterObjectSpatialFunction::buildId(), "Interpolated Grid"},
        {&in2d::Zone::buildId(), "Geometry Object"},
    };
    for (const auto& [id, name] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(id->name().toQString(), QString::fromUtf8(name));
    }
    const kfx::CaseInsensitiveHash& aliases = kfx::CaseInsensitiveHash::classAliases();
    EXPECT_EQ(aliases.lookup("Node"), "ult::CalculationPoint");
    EXPECT_EQ(aliases.lookup("Material"), "in2d::PhysicalDefinition");
    EXPECT_EQ(aliases.lookup("Grid"), "kfx::GridValues");
    kfx::Point unnamed(1.0, 2.0, 0.0);
    EXPECT_TRUE(unnamed.name().startsWith("Point ")) << unnamed.name().toStdString();
}

} // namespace
