/*
 * Sets the toolkit up as this product in two stages. Before construction, prepare() writes
 * process-wide names and the short-key table, which the base constructor's command-line parsing
 * relies on. The constructor then loads the interface translation and sets the solve defaults and
 * the display names, unless the command line has already finished the run. Much of this state is
 * static, so it outlives the object and is shared by whatever else runs in the process. After that
 * the class supplies projects, keeps the latest solve result and writes the report.
 */
#include "product/Application.h"

#include "dlo/Solid.h"
#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/Node.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/Settings.h"
#include "in2d/SlipLine.h"
#include "in2d/SlipLineLinked.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPotential.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"
#include "kfx/model/BaseLoad.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/Id.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/Registration.h"
#include "ult/CalculationPoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vireo {

namespace {
// Looks the text up under the context "vireo::Application", so a translation file has to list
// these texts under that same name. With no match the English text comes back unchanged.
QString tr(const char* text) { return QCoreApplication::translate("vireo::Application", text); }

// Diagram codes of the block materials: bits of the stress components shown.
constexpr int normalStressDiagram = 1;
constexpr int shearStressDiagram = 2;
} // namespace

const QList<QPair<QString, QString>>& Application::commandLineAliases() {
    static const QList<QPair<QString, QString>> aliases{
        {"name", "name"},
        {"rotate", "rotationFlag"},
        {"water", "isWaterTableActive"},
        {"drained", "isLongTerm"},
        {"seisacch", "seismicHorizAccel"},
        {"seisaccv", "seismicVertAccel"},
        {"seisaqh", "seismicHorizAccelAdequacy"},
        {"seisaqv", "seismicVertAccelAdequacy"},
        {"cdash", "drainedCohesion"},
        {"phidash", "drainedPhi"},
        {"cu", "undrainedCohesion"},
        {"uw", "uW"},
        {"satuw", "saturatedUnitWeight"},
        {"drain", "drainageBehaviour"},
        {"master", "master"},
        {"cmult", "CohesionMultiplier"},
        {"phimult", "tanPhiMultiplier"},
        {"csig", "limitingCompressiveStress"},
        {"tsig", "limitingTensileStress"},
        {"tc", "slipFactor"},
        {"tq", "slipFactorStressMultiplier"},
        {"nc", "bearingFactor"},
        {"nq", "bearingFactorStressMultiplier"},
        {"mp", "mp"},
        {"tlim", "tensileLimit"},
        {"clim", "compLimit"},
        {"subdiv", "isFailureBetweenVertices"},
        {"pot", "potential"},
        {"gammaw", "gammaWFactor"},
        {"press", "constantPressure"},
        {"xorig", "xOrigin"},
        {"yorig", "yOrigin"},
        {"x", "x"},
        {"y", "y"},
        {"val", "value"},
        {"shear", "FX"},
        {"norm", "FY"},
        {"aq", "adequacy"},
        {"resx", "ResX"},
        {"supp", "SupportType"},
        {"resy", "ResY"},
    };
    return aliases;
}

void Application::initCommandLineAliases() {
    kfx::CaseInsensitiveHash& table = kfx::CaseInsensitiveHash::propertyAliases();
    // Both sides go in as lower case: "cmult" is stored with "cohesionmultiplier", not with the
    // mixed-case spelling of the list.
    for (const auto& [key, attribute] : commandLineAliases())
        table.insert(key.toLower(), attribute.toLower());
}

void Application::prepare() {
    registerProductClasses();
    kfx::Application::versionText() = version();
    kfx::Application::setApplicationName(QStringLiteral("vireo"));
    QCoreApplication::setApplicationVersion(version());
    kfx::Application::setDisplayName(QStringLiteral("Corvane:VIREO"));
    kfx::Application::projectFileExtension() = QStringLiteral("vireo");
    kfx::Application::settingsApplicationName() = QStringLiteral("VIREO3.x");
    kfx::Settings::storeApplicationName() = QStringLiteral("VIREO3.x");
    // The per-user folder is Corvane/VIREO.
    kfx::Application::layerName() = QStringLiteral("vireo");
    // The product keeps no log file of its own beside the run's outputs.
    kfx::Application::loggingEnabled() = false;
    initCommandLineAliases();
}

Application::Application(const QStringList& arguments) : ult::Application(arguments) {
    // The base constructor has parsed the arguments by now. When they already ended the run, the
    // translation, settings and defaults below are left untouched.
    if (finishedByCommandLine())
        return;
    in2d::Settings::layerSettings();
    kfx::Settings::setLevel(QStringLiteral("in2d"));
    // The tool that writes the shipped examples runs silent: its files are the same whatever
    // language its user reads.
    if (!silentMode())
        if (kfx::Settings* settings = kfx::Settings::instance())
            loadInterfaceTranslation(settings->language(), translationFolders());
    initSettings();
    // Has to follow the loading of the translation: the aliases are stored as finished texts, so a
    // language loaded later does not change them.
    initDefaults();
}

Application::~Application() = default;

void Application::initSettings() {
    // Repeats the value from prepare(), so that logging is off here whatever the base constructor
    // did in between.
    kfx::Application::loggingEnabled() = false;
    // Markers of water-table points stand lower than the settings store says.
    in2d::WaterPressureTable::environment().pointDefaultHeight = 0.01;
    kfx::BaseLoad::defaultUseLocalCoordSys() = true;
}

// For the first 36 entries the index is 3 * hue + shade, both counted from 0: entry 4, {110, 128,
// 71}, is the medium shade of the second hue. Keep the order when editing. The array has a fixed
// size, so a dropped entry would still compile and leave a black one at the end.
const std::array<Application::StandardColor, 48>& Application::standardColors() {
    static const std::array<StandardColor, 48> colors{{
        {230, 175, 170}, {139, 98, 92},   {78, 46, 40},    {170, 200, 110}, {110, 128, 71},  {70, 80, 45},
        {222, 184, 135}, {172, 115, 65},  {139, 69, 13},   {170, 214, 146}, {110, 138, 94},  {70, 88, 60},
        {220, 200, 150}, {147, 134, 100}, {76, 69, 51},    {150, 214, 186}, {110, 129, 112}, {51, 72, 62},
        {240, 240, 195}, {161, 151, 113}, {108, 90, 59},   {147, 211, 214}, {122, 150, 152}, {76, 109, 111},
        {235, 245, 165}, {136, 140, 96},  {70, 70, 50},    {145, 175, 215}, {94, 115, 140},  {60, 75, 90},
        {198, 194, 83},  {133, 130, 55},  {90, 88, 37},    {185, 160, 205}, {131, 112, 136}, {95, 80, 105},
        {0, 0, 0},       {50, 50, 50},    {100, 100, 100}, {150, 150, 150}, {200, 200, 200}, {255, 255, 255},
        {230, 0, 0},     {255, 218, 67},  {100, 190, 0},   {0, 128, 255},   {255, 0, 255},   {128, 0, 255},
    }};
    return colors;
}

void Application::initDefaults() {
    // Set for the run, so that stored preferences of another version do not change the solve.
    if (in2d::Settings* settings = in2d::Settings::instance()) {
        // Without a settings instance these two limits are skipped, while the names and diagrams
        // below are still set.
        settings->setMaxIterations(150.0);
        settings->setMinimumForce(0.0001);
    }
    // Pairs the address of a class's own id with its display name, so that setAlias changes the id
    // the class hands out and not a copy. Names may repeat, as "Material" and "Node" do here, so
    // an alias cannot serve to identify a class.
    const QList<QPair<kfx::Id*, QString>> names{
        {&in2d::WaterPressureTable::buildId(), tr("Water Pressure Table")},
        {&in2d::SlipLine::buildId(), tr("Slip-line")},
        {&in2d::SlipLineLinked::buildId(), QStringLiteral("Paired slip-line")},
        {&in2d::Node::buildId(), QStringLiteral("Node")},
        {&in2d::Zone::buildId(), QStringLiteral("Geometry Object")},
        {&vireo::PhysicalDefinition::buildId(), QStringLiteral("Material")},
        {&in2d::PhysicalDefinition::buildId(), QStringLiteral("Material")},
        {&in2d::WaterPhysicalDefinition::buildId(), tr("Water regime")},
        {&in2d::Project::buildId(), QStringLiteral("Project")},
        {&in2d::ZoneSoilNail::buildId(), QStringLiteral("Engineered Element")},
        {&dlo::Solid::buildId(), QStringLiteral("Block")},
        {&ult::CalculationPoint::buildId(), QStringLiteral("Node")},
        {&kfx::ConstructionLine::buildId(), QStringLiteral("Construction Line")},
        {&kfx::Point::buildId(), QStringLiteral("Point")},
        {&kfx::Polygon::buildId(), tr("Water Table")},
        {&kfx::GridValues::buildId(), tr("Grid")},
        // The water regimes' kinds by the names of the regime type list.
        {&in2d::WaterObject::buildId(), tr("Dry")},
        {&in2d::WaterObjectConstantPressure::buildId(), tr("Constant Pressure")},
        {&in2d::WaterObjectAquiclude::buildId(), tr("Aquiclude")},
        {&in2d::WaterObjectConstantPotential::buildId(), tr("Constant Potential")},
        {&in2d::WaterObjectSpatialFunction::buildId(), tr("Interpolated Grid")},
    };
    for (const auto& [id, name] : names)
        id->setAlias(kfx::String(name));
    // What a click on a block of a solved mechanism shows: rigid materials their normal stress,
    // cutoff and Mohr-Coulomb materials their shear stress.
    in2d::Material::classDiagramAfterClick() = normalStressDiagram;
    in2d::MaterialCutoff::classDiagramAfterClick() = shearStressDiagram;
    in2d::MaterialMohrCoulomb::classDiagramAfterClick() = shearStressDiagram;
}

QString Application::translationFileName(const QString& language) {
    static const QRegularExpression code(QStringLiteral("^([a-z]{2,3})(_[a-z]{2})?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // "de" gives "vireo_de" and "pt_BR" gives "vireo_pt_BR". "en_GB" gives an empty name because
    // its first group is "en", and "../de" gives one because the pattern allows nothing but
    // letters and one underscore.
    const QRegularExpressionMatch match = code.match(language);
    if (!match.hasMatch() || match.captured(1).compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return QString();
    // The code keeps the case it was given in: "DE" asks for "vireo_DE", which a case-sensitive
    // file system does not find as "vireo_de".
    return QStringLiteral("vireo_") + language;
}

QStringList Application::translationFolders() const {
    // The order decides which file wins: one in the user's folder replaces one of the same name
    // beside the program, and that one replaces the built-in one.
    return {QDir(userDataPath()).filePath(QStringLiteral("translations")),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QStringLiteral(":/languages/applications/vireo")};
}

QString Application::loadInterfaceTranslation(const QString& language, const QStringList& folders) {
    const QString fileName = translationFileName(language);
    if (fileName.isEmpty()) {
        // Dropping the current translation matters when the language changes during a run: going
        // from German to English would otherwise leave the German texts in place.
        unloadTranslation();
        return QString();
    }
    for (const QString& folder : folders) {
        // Only the exact file: the toolkit's fall-back to shorter names would take "vireo" itself
        // for a language that has no file.
        if (!QFileInfo(QDir(folder).filePath(fileName + QStringLiteral(".qm"))).isFile())
            continue;
        // A file that exists but cannot be loaded does not end the search; the next folder gets
        // its turn.
        if (loadTranslation(fileName, folder))
            return folder;
    }
    unloadTranslation();
    return QString();
}

// No pointer to the new project is kept here, so the caller takes charge of it.
kfx::Project* Application::createProject() { return new Project(); }

kfx::SolveResult Application::solveProject(kfx::Project& project, kfx::Feedback* feedback,
                                           QString* resultText) {
    // Cleared first, so that a solve that throws does not leave the result of an earlier project
    // to be read through lastResult().
    lastResult_ = kfx::SolveResult();
    // The qualified name calls the base version; an unqualified call with these arguments would
    // come back to this override without end.
    lastResult_ = ult::Application::solveProject(project, feedback, resultText);
    return lastResult_;
}

bool Application::writeReport(const QString& fileName) {
    kfx::Project* current = project();
    // A missing project and a project without report data end the same way: one message and false.
    kfx::ReportData* report = current ? current->reportData() : nullptr;
    if (!report) {
        log(tr("There is no project to report on."));
        return false;
    }
    // Exceptions derived from std::exception become a log message and false, so the caller has
    // just the return value to check. A plain false from the report is passed on without a message
    // from here.
    try {
        if (!report->writeReport(kfx::ReportData::Rtf, fileName, false))
            return false;
    } catch (const std::exception& error) {
        // The file name and the error are escaped so that characters such as & are not read as
        // markup. Both go into one arg() call, which fills the places in a single pass: a "%2"
        // inside a file name stays as it is, where chained calls would replace it.
        log(tr("The report %1 could not be written: %2")
                .arg(fileName.toHtmlEscaped(), QString::fromUtf8(error.what()).toHtmlEscaped()));
        return false;
    }
    log(tr("The report was written to %1.").arg(fileName.toHtmlEscaped()));
    return true;
}

} // namespace vireo
