/*
 * Gathers the state of a plane model and answers for it to the editor, the project file, the solve
 * and the water objects. Zones live in the parts list; for a solve, up to two splits replace some
 * of them with pieces, and the lookups map the pieces back to what the user drew. The
 * engineered-element points go in before the water-table split and come out after it, and each
 * split counts as present only while both its flag and its manager are set. A process-wide list of
 * live projects decides whose water settings are installed. Reading a file stores raw values first
 * and repairs the links between objects afterwards.
 */
#include "in2d/Project.h"

#include "dlo/Zone.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/Solution.h"
#include "eng/Zone.h"
#include "in2d/DesignFactors.h"
#include "in2d/GeometryManager.h"
#include "in2d/Node.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Registration.h"
#include "in2d/ReportData.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"
#include "in2d/SolveRun.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegistration.h"
#include "in2d/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/model/ClassLevel.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfxcore/Exception.h"
#include "mpl/Problem.h"
#include "mpl/Variable.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/Solver.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace in2d {

namespace {
const QString projectTag = QStringLiteral("in2d_Project");
const QString projectClass = QStringLiteral("in2d::Project");

/// The project's answers to the materials.
class ProjectContext : public SolveContext {
public:
    // Only the reference is stored, so each answer is read from the project at the moment of the
    // question and follows later changes of the flags or the solve type. Nothing may ask the
    // context once the project has gone.
    explicit ProjectContext(const Project& project) : project_(project) {}
    int rotationFlag() const override { return project_.rotationFlag(); }
    double strengthFactor() const override { return project_.strengthFactor(); }
    int solveType() const override { return project_.solveType(); }
    double artificialCohesion() const override { return project_.artificialCohesion(); }
    std::vector<LoadCaseStrength> loadCases() const override { return project_.scenarioStrengths(); }
    int currentLoadCase() const override {
        // A negative index means that no load case is current; the materials then get 0, the first
        // entry of loadCases().
        const int index = project_.currentLoadCaseIndex();
        return index < 0 ? 0 : index;
    }
    mpl::Matrix* matrix() const override { return project_.matrix(); }
    mpl::Constraint* workEquation(const mpl::Problem* problem) const override {
        const ult::Matrix* m = project_.matrix();
        return m ? m->workEquation(problem) : nullptr;
    }
    int iterationCount() const override {
        const ult::Solver* solver = project_.existingSolver();
        const eng::Solution* log = solver ? solver->solution() : nullptr;
        // Before a solver and its log exist the count is 0, so a material can ask at any stage of
        // the solve.
        return log ? log->numberOfIterations() : 0;
    }
    double seismicHorizAccel() const override { return project_.seismicHorizAccel(); }
    bool seismicHorizAccelAdequacy() const override { return project_.seismicHorizAccelAdequacy(); }
    double seismicVertAccel() const override { return project_.seismicVertAccel(); }
    bool seismicVertAccelAdequacy() const override { return project_.seismicVertAccelAdequacy(); }
    double currentAdequacy() const override {
        const ult::Matrix* m = project_.matrix();
        mpl::Problem* problem = m ? m->currentProblem() : nullptr;
        // Without a matrix or a current problem the adequacy reads 0.0, while the normalisation
        // coefficient below falls back to 1.0, which leaves a product unchanged.
        return problem ? m->adequacyValue(problem) : 0.0;
    }
    mpl::Constraint* normalisationRow() const override {
        const ult::Matrix* m = project_.matrix();
        return m ? m->normalisationRow() : nullptr;
    }
    double normalisationCoefficient() const override {
        const ult::Matrix* m = project_.matrix();
        return m ? m->normalisationCoefficient() : 1.0;
    }
    /// The water switch of the project: on, the zones take their unit weights by their water state.
    bool waterTableActive() const override { return project_.isWaterTableActive(); }

private:
    const Project& project_;
};

/// The plane projects alive, oldest first. Water objects held by no project read the newest one's
/// water datum and settings; when it goes, the newest one left installs its own settings again. Projects are
/// made and dropped on more than one thread, so the list and the installed settings change under the lock.
std::vector<const Project*>& liveProjects() {
    // Built on first use, so it exists whenever the first project is made. It owns none of the
    // projects: the constructor adds the pointer and the destructor takes it out. Callers hold
    // liveProjectsMutex() for as long as they use the reference.
    static std::vector<const Project*> live;
    return live;
}

// A std::mutex cannot be locked twice by one thread. Code that runs with it held, such as
// installWaterSettings, must therefore not call newestWaterDatum, which takes it again.
std::mutex& liveProjectsMutex() {
    static std::mutex mutex;
    return mutex;
}

QString textOf(const std::vector<std::pair<int, QString>>& table, int code, const QString& undefined) {
    // The tables keep the untranslated text, which doubles as the translation key, and translation
    // happens at each call. A code that the table lacks gives the caller's own text for it.
    for (const auto& [c, text] : table)
        if (c == code)
            return QCoreApplication::translate("in2d::Project", text.toUtf8().constData());
    return undefined;
}

/// The code of the first entry with this text (the untranslated or the translated text).
std::optional<int> codeOf(const std::vector<std::pair<int, QString>>& table, const QString& text) {
    // A code has meaning only within its table: "True" gives 2 in the rotation table but 1 in the
    // long-term table. Unknown text gives no value, and the setters that use this then leave the
    // project as it was.
    for (const auto& [c, t] : table)
        if (t == text || QCoreApplication::translate("in2d::Project", t.toUtf8().constData()) == text)
            return c;
    return std::nullopt;
}
} // namespace

KFX_DEFINE_OBJECT(Project, dlo::Project)
KFX_DEFINE_LEVEL_APPLY(Project)

void Project::describeAttributes(kfx::AttributeSet& lists) {
    using Text = kfx::XmlAttribute<Project, QString>;
    using Flag = kfx::XmlAttribute<Project, bool>;
    using Number = kfx::XmlAttribute<Project, double>;
    auto& xml = lists.xml;
    xml.push_back(Text::make(&Project::titleText, &Project::setTitle, "Name", projectTag));
    xml.push_back(Text::make(&Project::referenceText, &Project::setReferenceText, "reference", projectTag));
    xml.push_back(Text::make(&Project::locationText, &Project::setLocationText, "location", projectTag));
    xml.push_back(
        Text::make(&Project::mapReferenceText, &Project::setMapReferenceText, "MapReference", projectTag));
    xml.push_back(Text::make(&Project::engineerText, &Project::setEngineerText, "engineer", projectTag));
    xml.push_back(
        Text::make(&Project::organizationText, &Project::setOrganizationText, "organization", projectTag));
    xml.push_back(Text::make(&Project::commentsText, &Project::setComments, "comments", projectTag));
    // The water table's key, written only when there is a table.
    xml.push_back(kfx::XmlAttributePointer<Project, WaterPressureTable>::make(
        &Project::waterTable, &Project::setWaterTable, "waterTable", projectTag));
    // While a file is being read, this setter only stores the flag, because the water table may
    // not have been read yet. fixUpAfterRead passes the state on to the table.
    xml.push_back(Flag::make(&Project::isWaterTableActive, &Project::setWaterTableActive,
                             "isWaterTableActive", projectTag));
    auto* useRu =
        Flag::make(&Project::useRuCoefficient, &Project::setUseRuCoefficient, "useRuCoefficient", projectTag);
    useRu->setDefault(kfx::Variant(false));
    xml.push_back(useRu);
    auto* average = Number::make(&Project::ruAverageUnitWeight, &Project::setRuAverageUnitWeight,
                                 "ruAverageUnitWeight", projectTag);
    average->setDefault(kfx::Variant(0.0));
    average->setRange(kfx::ranges::unitWeight());
    xml.push_back(average);
    // The pore pressure as a part of the vertical stress.
    auto* ru = Number::make(&Project::ru, &Project::setRu, "ru", projectTag);
    ru->setDefault(kfx::Variant(0.0));
    ru->setRange(kfx::ranges::fraction());
    xml.push_back(ru);
    // Bound straight to the field with no setter between, so the range is what keeps a value from
    // a file within the codes that rotationFlagTypes can name.
    xml.push_back(
        (new kfx::XmlAttributeDirect<Project, int>(&Project::rotationFlag_, "rotationFlag", projectTag))
            ->ranged(kfx::ValueRange::between(RotationNone, RotationFast)));
    // The base accelerations (g), either way.
    const kfx::ValueRange acceleration = kfx::ValueRange::within(10.0);
    xml.push_back(Number::make(&Project::seismicHorizAccel, &Project::setSeismicHorizAccel,
                               "seismicHorizAccel", projectTag)
                      ->ranged(acceleration));
    // The getter can answer true for a flag stored as false while a strength solve is under way.
    // seismicAdequacy returns the stored value during a save, so that the file keeps the user's
    // choice.
    xml.push_back(Flag::make(&Project::seismicHorizAccelAdequacy, &Project::setSeismicHorizAccelAdequacy,
                             "seismicHorizAccelAdequacy", projectTag));
    xml.push_back(Number::make(&Project::seismicVertAccel, &Project::setSeismicVertAccel, "seismicVertAccel",
                               projectTag)
                      ->ranged(acceleration));
    xml.push_back(Flag::make(&Project::seismicVertAccelAdequacy, &Project::setSeismicVertAccelAdequacy,
                             "seismicVertAccelAdequacy", projectTag));
    xml.push_back(Number::make(&Project::waterDatum, &Project::setWaterDatum, "waterDatum", projectTag)
                      ->ranged(kfx::ranges::coordinate()));
    describeEditorAttributes(lists);
}

void Project::describeEditorAttributes(kfx::AttributeSet& lists) {
    using Group = kfx::PEAttribGroup<Project>;
    using TextRow = kfx::PEAttribute<Project, QString>;
    // Each choice uses its text as its value too, so the setters receive text and find the code
    // through codeOf. The codes themselves do not appear in the editor rows.
    const auto variants = [](const QStringList& texts) {
        std::vector<kfx::Variant> values;
        for (const QString& t : texts)
            values.emplace_back(t);
        return values;
    };
    const auto texts = [](const std::vector<std::pair<int, QString>>& table) {
        QStringList list;
        for (const auto& [code, text] : table)
            list << text;
        return list;
    };
    // Puts the row in the dynamic list and not in lists.pe. A row goes into one of the two lists,
    // so do not push it again after this call.
    const auto dynamic = [&lists](kfx::PEAttrib* row) {
        row->setDynamic(true);
        lists.dynamicPE.push_back(row);
    };
    // The editor shows a row that has a parent group only among that group's sub-attributes.
    const auto under = [](kfx::PEAttrib* group, kfx::PEAttrib* row) {
        // Links the two both ways but registers neither: the caller still has to put the row in
        // lists.pe or pass it to dynamic().
        row->setParentGroup(group);
        group->add(row);
    };

    auto* details =
        new Group("Project Details", "2",
                  "Define general information about the project:<br/><ul><li>Reference Number</li><li>"
                  "Location</li><li>Map Reference</li><li>Engineer</li><li>Organization</li><li>"
                  "Comments</li><li>Tags</li>");
    lists.pe.push_back(details);
    using Getter = QString (Project::*)() const;
    using Setter = void (Project::*)(const QString&);
    // The rows differ only in texts and accessors, so the accessors are held as pointers to
    // members and one loop builds all the attributes. The sort strings order the rows under their
    // group.
    const struct {
        const char* name;
        const char* sort;
        const char* tip;
        Getter get;
        Setter set;
    } rows[] = {
        {"Reference Number", "1", "A reference number for this project.", &Project::referenceText,
         &Project::setReferenceText},
        {"Location", "2", "The physical location of the project.", &Project::locationText,
         &Project::setLocationText},
        {"Map Reference", "3", "The map reference number for the project location.",
         &Project::mapReferenceText, &Project::setMapReferenceText},
        {"Engineer", "4", "Name of the engineer responsible for this project.", &Project::engineerText,
         &Project::setEngineerText},
        {"Organization", "5", "Name of the organization responsible for this project.",
         &Project::organizationText, &Project::setOrganizationText},
        {"Comments", "6", "Comments.", &Project::commentsText, &Project::setComments},
        {"Tags", "7", "Tags.", &Project::tagsText, &Project::setTags},
    };
    for (const auto& row : rows) {
        auto* attribute = new TextRow(row.get, row.set, row.name, row.sort, row.tip);
        under(details, attribute);
        lists.pe.push_back(attribute);
    }

    const QStringList rotations = texts(rotationFlagTypes());
    dynamic(new kfx::PEAttributeEnum<Project, QString>(
        &Project::rotationFlagText, &Project::setRotationFlagText, rotations, variants(rotations),
        "Model Rotations", "6",
        "Specify whether or not <a href=\"sec:analysisModesRotations\">rotational</a> failure mechanisms "
        "should be "
        "modelled."));
    const QStringList states = texts(waterTableStates());
    auto* water = new kfx::PEAttributeEnum<Project, QString>(
        &Project::waterActiveText, &Project::setWaterActiveText, states, variants(states), "Water", "4",
        "Indicates whether <a href=\"sec:waterRegime\">water</a> is taken into account during the analysis.");
    lists.pe.push_back(water);
    auto* table = new Group("Water Table", "4b",
                            "Define properties for the <a href=\"sec:waterRegime\">water table</a> (or "
                            "<i>r<sub>u</sub></i>  reference surface), if defined.");
    under(water, table);
    lists.pe.push_back(table);
    auto* useRu =
        new kfx::PEAttribute<Project, bool>(&Project::useRuCoefficient, &Project::setUseRuCoefficient,
                                            "Use r<sub>u</sub> Coefficient", "waterTable_1",
                                            "Use an <i>r<sub>u</sub></i> coefficient in pore pressure "
                                            "calculations rather than hydrostatic pressures.");
    auto* average =
        new kfx::PEAttribute<Project, double>(&Project::ruAverageUnitWeight, &Project::setRuAverageUnitWeight,
                                              "Av. Fill Unit Weight (#F_V)", "waterTable_2",
                                              "Average unit weight (weight density) of fill to be used in "
                                              "<i>r<sub>u</sub></i> calculations (#F_V).",
                                              4);
    auto* ru = new kfx::PEAttribute<Project, double>(
        &Project::ru, &Project::setRu, "r<sub>u</sub> Coefficient", "waterTable_3",
        "Value of <i>r<sub>u</sub></i> coefficient.<br/><br/>Water pressure is given "
        "by:<br/><br/><i>r<sub>u</sub>"
        "</i> x Average Fill Unit Weight x Depth Below <i>r<sub>u</sub></i> Reference Surface<br/><br/>The "
        "<b><i>"
        "r<sub>u</sub></i> Reference Surface</b> is defined by the water table and generally this would be "
        "drawn "
        "coincident with the soil surface.");
    for (kfx::PEAttrib* row : std::initializer_list<kfx::PEAttrib*>{useRu, average, ru}) {
        under(table, row);
        lists.pe.push_back(row);
    }
    auto* local =
        new Group("Local Water Regimes", "4c",
                  "Display where <a href=\"sec:waterForSolids\">local water regimes</a> are applied.");
    under(water, local);
    lists.pe.push_back(local);
    auto* applied = new kfx::PEAttributeReadOnly<Project, QString>(&Project::waterRegimeSolidsText,
                                                                   "Applied to", QString(),
                                                                   "Lists where local water regimes are "
                                                                   "applied.");
    under(local, applied);
    lists.pe.push_back(applied);
    auto* datum = new kfx::PEAttribute<Project, double>(
        &Project::waterDatum, &Project::setWaterDatum, "Water Potential Datum (#L)", "4d",
        "Level (y-coordinate) of <a href=\"sec:typesOfRegimeCPot\">water potential datum</a>. This is used "
        "as the "
        "reference datum for water regime models involving water potentials. Default is 0.0",
        0);
    under(water, datum);
    dynamic(datum);

    const QStringList longTerm = texts(longTermTypes());
    auto* drained = new kfx::PEAttributeEnum<Project, QString>(
        &Project::longTermText, &Project::setLongTermText, longTerm, variants(longTerm), "Long Term Analysis",
        "5",
        "When a <a href=\"sec:analysisModesShortLongStability\">long term</a> (typically drained) analysis "
        "is being "
        "performed, this should be set to 'true'.<br/><br/>This parameter can also be set on a per-scenario "
        "basis in "
        "the Scenario Manager. A value of 'Varies' indicates that there are multiple scenarios with "
        "different long "
        "term/short term settings. Changing this parameter to True or False when multiple scenarios are "
        "defined will "
        "change the settings for all scenarios.");
    // Takes "Varies" out of the choices unless the scenarios really differ, since a user cannot
    // apply it as a setting.
    drained->exclusionFunction(&Project::hiddenLongTermChoices);
    dynamic(drained);

    auto* seismic =
        new Group("Seismic Actions", "Z",
                  "Define whether <a href=\"sec:seismicParameters\">seismic</a> ground accelerations are "
                  "present.");
    lists.pe.push_back(seismic);
    kfx::PEAttrib* seismicRows[] = {
        new kfx::PEAttribute<Project, double>(
            &Project::seismicHorizAccel, &Project::setSeismicHorizAccel,
            "Horizontal Accel. k<sub>h</sub> (g)", "1",
            "<a href=\"sec:seismicParameters\">Horizontal base acceleration</a> (units: g). Specify a "
            "positive value "
            "for a left-to-right base acceleration (i.e. likely to lead to right-to-left soil movements)."),
        new kfx::PEAttribute<Project, bool>(
            &Project::seismicHorizAccelAdequacy, &Project::setSeismicHorizAccelAdequacy,
            "Adequacy (on k<sub>h</sub>)", "2",
            "State whether or not the adequacy factor is to be applied to the specified horizontal base "
            "acceleration. "
            "Note: when in 'Factor strength(s)' mode this value may be overridden."),
        new kfx::PEAttribute<Project, double>(
            &Project::seismicVertAccel, &Project::setSeismicVertAccel, "Vertical Accel. k<sub>v</sub> (g)",
            "3",
            "<a href=\"sec:seismicParameters\">Vertical base acceleration</a> (units: g). Specify a positive "
            "value "
            "for a upward base acceleration (i.e. likely to lead to downward soil movements)."),
        new kfx::PEAttribute<Project, bool>(
            &Project::seismicVertAccelAdequacy, &Project::setSeismicVertAccelAdequacy,
            "Adequacy (on k<sub>v</sub>)", "4",
            "State whether or not the adequacy factor is to be applied to the specified vertical base "
            "acceleration. "
            "Note: when in 'Factor strength(s)' mode this value may be overridden."),
    };
    for (kfx::PEAttrib* row : seismicRows) {
        under(seismic, row);
        dynamic(row);
    }
}

// ---- choice tables ----

const std::vector<std::pair<int, QString>>& Project::rotationFlagTypes() {
    // The project file stores the code, not the text, so a code must keep its meaning. A new
    // choice needs a new code, and the range of the rotationFlag attribute has to cover it.
    static const std::vector<std::pair<int, QString>> table{{0, QStringLiteral("False")},
                                                            {1, QStringLiteral("Along edges")},
                                                            {2, QStringLiteral("True")},
                                                            {3, QStringLiteral("True (fast)")}};
    return table;
}

const std::vector<std::pair<int, QString>>& Project::waterTableStates() {
    // The codes run against the flag: enabled is 0 and disabled is 1. waterActiveText and
    // setWaterActiveText both convert, so a change here has to be made in both.
    static const std::vector<std::pair<int, QString>> table{{0, QStringLiteral("Enabled")},
                                                            {1, QStringLiteral("Disabled")}};
    return table;
}

const std::vector<std::pair<int, QString>>& Project::longTermTypes() {
    static const std::vector<std::pair<int, QString>> table{
        {0, QStringLiteral("False")}, {1, QStringLiteral("True")}, {2, QStringLiteral("Varies")}};
    return table;
}

// ---- life ----

Project::Project() {
    // The water classes too: a program that never names them would otherwise leave their
    // registration out of the link, and the regimes of every file it opens would be skipped.
    registerWaterClasses();
    kfx::Project::currentFileTag() = fileVersionTag();
    // The project is still being built here. That is all right because the context's constructor
    // only stores the reference and asks nothing yet.
    context_ = std::make_shared<in2d::ProjectContext>(*this);
    {
        // Installing the settings and joining the list happen under one lock, which keeps the rule
        // that the installed settings belong to the last project in the list. The destructor
        // relies on that rule to decide whether it has to hand them on.
        const std::lock_guard<std::mutex> lock(liveProjectsMutex());
        installWaterSettings();
        liveProjects().push_back(this);
    }
    // The new regimes are recognised by their position. With 5 definitions before the call and 8
    // after it, those at 5, 6 and 7 are noted as this project's own defaults, which
    // dropDefaultWaterRegimes may later remove. This needs new definitions to be added at the end.
    const std::size_t before = defaultPhysicalDefinitions().count();
    WaterPhysicalDefinition::createDefaultWaterRegimes(*this);
    for (std::size_t i = before; i < defaultPhysicalDefinitions().count(); ++i)
        defaultWaterRegimes_.push_back(defaultPhysicalDefinitions().at(static_cast<unsigned>(i)));
    setReportData(std::make_unique<ReportData>(*this));
}

// Starts with the object itself, so a project passed in is its own answer. Otherwise the nearest
// project up the chain of parents is returned, or null when the object is null or no project holds
// it.
const Project* Project::holding(const kfx::Parent* object) {
    for (const kfx::Parent* p = object; p; p = p->parent())
        if (const auto* project = dynamic_cast<const Project*>(p))
            return project;
    return nullptr;
}

// Only the first shape of each zone counts, and zones without one are skipped. A model with no
// shapes gives the box as it was constructed. The water environment calls this whenever it needs
// the extent, so the box follows the geometry as it stands.
kfx::BoundingBox Project::zonesBoundingBox() const {
    kfx::BoundingBox box;
    for (eng::Zone* zone : zones())
        if (kfx::Shape* shape = zone->firstShape())
            box.addBox(shape->boundingBox());
    return box;
}

// The unit weight type and the formulation are read from the project at this call, whereas the
// context goes on asking the project during the run.
std::unique_ptr<ult::SolveRun> Project::makeSolveRun(int brand) const {
    return std::make_unique<SolveRun>(brand, context_, Settings::of(this).unitWeightCalculationType(),
                                      formulation());
}

// Removes the regimes that the constructor made, except those that a zone still refers to, which
// would be left with a dangling pointer. A regime is deleted only if the container really held it,
// so one that has already been removed elsewhere is not deleted again. The list is emptied in
// either case, which makes a second call do nothing.
void Project::dropDefaultWaterRegimes() {
    for (eng::PhysicalDefinition* regime : defaultWaterRegimes_) {
        bool held = false;
        for (const eng::Zone* zone : zones())
            if (zone->physicalDefinitions())
                for (const eng::PhysicalDefinition* d : zone->physicalDefinitions()->elements())
                    held = held || d == regime;
        if (!held && defaultPhysicalDefinitions().remove(regime))
            delete regime;
    }
    defaultWaterRegimes_.clear();
}

// Reading the datum under the lock keeps the newest project alive meanwhile, because its
// destructor must take the same lock before it does anything else. With no project open the datum
// is 0.0.
double Project::newestWaterDatum() {
    const std::lock_guard<std::mutex> lock(liveProjectsMutex());
    const auto& live = liveProjects();
    return live.empty() ? 0.0 : live.back()->waterDatum_;
}

// Call this with liveProjectsMutex() held. The two functions capture this project and are
// evaluated when asked, so they follow later changes and must be replaced before the project dies.
// The three display settings are values taken now, and a later change to them does not arrive
// through this call.
void Project::installWaterSettings() const {
    WaterPressureTable::Environment& environment = WaterPressureTable::environment();
    environment.isWaterTableActive = [this] { return waterTableActive_; };
    environment.zoneBoundingBox = [this] { return zonesBoundingBox(); };
    Settings& settings = Settings::of(this);
    environment.isWaterTableOnTop = settings.isWaterTableOnTop();
    environment.waterUserPointIsDot = settings.waterUserPointIsDot();
    environment.waterUserPointSize = settings.waterUserPointSize();
}

std::unique_ptr<kfx::GeometryManager> Project::newGeometryManager() {
    return std::make_unique<GeometryManager>();
}

Project::~Project() {
    // A project dropped while another stays open (a file that failed to open, a preview) hands the
    // water settings back: the open project's datum and water-table switch, not the defaults.
    {
        const std::lock_guard<std::mutex> lock(liveProjectsMutex());
        auto& live = liveProjects();
        // Must be found before the erase, which changes what is last. With A and B open, dropping
        // B finds it installed and gives the settings back to A; dropping A finds B last, so B's
        // settings stay untouched.
        const bool installed = !live.empty() && live.back() == this;
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        if (installed) {
            // Clears the environment even when other projects remain, so that no function
            // capturing this project survives it. If no project is left, these defaults stand.
            WaterPressureTable::environment() = WaterPressureTable::Environment();
            if (!live.empty())
                live.back()->installWaterSettings();
        }
    }
    // A solved project is unlocked first: the mechanism's blocks still hold the load arrows of
    // the zones the water-table split made, so they must go before the split is undone.
    if (isLocked()) {
        // An exception leaving a destructor would end the program, so a failed unlock is swallowed
        // and the rest of the teardown still runs.
        try {
            setLocked(false);
        } catch (...) {
        }
    }
    // Solids set aside by a water-table split come back, so that the parts delete them.
    if (waterTableGeometryInserted_ && waterTableSplit_)
        waterTableSplit_->undoWaterTableSplit(*this);
    // The manager and its flag go together, since isSolvePiece, drawnEnds and the other lookups
    // use the split only while both are set. The next steps then see a model without this split.
    waterTableSplit_.reset();
    waterTableGeometryInserted_ = false;
    // Comes after the water-table split is undone because the points went in first: the two edits
    // have to be unwound in the reverse order of their making.
    removeEngineeredElementPoints();
    elementSplit_.reset();
    // The parts delete what they still hold, so the table has to leave them before it is deleted
    // here, or it would be deleted twice.
    releaseWaterTable();
    if (waterTable_) {
        // The field is null before the delete starts, so nothing that runs during it can reach the
        // half-destroyed table through the project.
        WaterPressureTable* table = waterTable_;
        waterTable_ = nullptr;
        delete table;
    }
    levelContainers_.clear();
}

// Numbers the calls, not the projects: the first call in the process gives 1, the next 2, even on
// the same project. A caller that needs the number again has to keep it. The atomic counter keeps
// the numbers distinct across threads.
int Project::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

// Takes the table out of the parts but neither deletes it nor clears the field. The callers do
// what their case needs next: replace the pointer, set it to null or delete the table.
void Project::releaseWaterTable() {
    if (waterTable_ && parts.contains(waterTable_))
        parts.remove(waterTable_);
}

// ---- XML: reading starts without a water table; the fix-up runs after the file is applied ----

QDomElement Project::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The lower levels are written first, and their element is then passed on with this level's
    // attributes. An unregistered project has already returned an empty element.
    const QDomElement below = Super::xmlElement(document, given, false);
    return kfx::level::write(*this, document, projectTag, projectClass, staticXmlAttributes(), below,
                             levelContainers_);
}

void Project::overrideOwnLevel(kfx::ReadContext& read) { overrideAttributes(read, *this, projectClass); }

KFX_DEFINE_LEVEL_ENTER(Project)

bool Project::readXml(const QDomElement& element, bool reportUnknown) {
    // The file's "waterTable" brings back its own table; the one held now is let go of.
    releaseWaterTable();
    // Follows the release, which finds the table through this field. Clearing it before the read
    // means that a file without a "waterTable" key leaves the project with no table.
    waterTable_ = nullptr;
    // A file that holds water regimes brings its own defaults: those made with the project go.
    if (!element.elementsByTagName(QStringLiteral("in2d_WaterPhysicalDefinition")).isEmpty())
        dropDefaultWaterRegimes();
    return kfx::level::read(
        *this, element, reportUnknown, projectTag, projectClass, staticXmlAttributes(), levelValues_,
        [this](const QDomElement& lower) { return Super::readXml(lower, true); }, levelContainers_);
}

void Project::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    // This level's containers take their values with it, after the levels below, but no other
    // pass goes on to them.
    Super::forEachInTreePass(pass, visit);
    // The base call above has already visited the lower levels, so their values are in place when
    // this level's containers take theirs.
    if (pass == kfx::TreePass::Apply)
        kfx::level::forEach(levelContainers_, [&visit](kfx::XmlIO& c) { visit(c); });
}

void Project::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    Super::leaveTreePass(pass, read);
    if (pass == kfx::TreePass::Update) {
        // A table read while the file was being read holds only its pointer: it joins the parts
        // now, once the pass has been through them.
        if (waterTable_ && !parts.contains(waterTable_))
            parts.add(waterTable_);
    } else if (pass == kfx::TreePass::PostRead) {
        fixUpAfterRead();
    }
}

void Project::fixUpAfterRead() {
    // setWaterTableActive kept the state from the table during the read, since the flag and the
    // table can arrive in either order. The table is told here, when both are known.
    if (waterTable_)
        waterTable_->activeStateChanged(waterTableActive_);
    // Counting raises each zone counter to the zones present, so new names repeat none.
    numberOf0DZones();
    numberOf1DZones();
    numberOf2DZones();
    // Null entries advance the position too. With an empty second entry, the third load case is
    // still given the default name for position 3, so names agree with places in the list.
    int position = 0;
    for (ult::LoadCase* loadCase : loadCases().elements()) {
        ++position;
        if (!loadCase)
            continue;
        loadCase->setDefaultName(position);
        auto* scenario = dynamic_cast<Scenario*>(loadCase);
        // Load cases that are not scenarios have no set to add. The test goes by name as well as
        // by pointer, so a set is not added when the list already has another of the same name.
        DesignFactors* set = scenario ? scenario->planeDesignFactors() : nullptr;
        // A set the scenario names but the project's list lacks joins the list; no null entry.
        if (set && designFactorsNumber(set->name()) < 0 && !designFactorsContainer().contains(set))
            designFactorsContainer().add(set);
    }
    dropNoneFactorSet();
}

void Project::dropNoneFactorSet() {
    // The scenario manager's "<None>" means no set; earlier versions wrote it among the sets, with
    // factors of -1. No scenario can use it.
    for (eng::DesignFactors* set : designFactorsContainer().elements()) {
        if (!set || set->name() != QLatin1String(eng::PartialSafetyFactors::noneText))
            continue;
        // A set that some load case still points to is kept whatever its name, because deleting it
        // would leave that case with a dangling pointer.
        const std::vector<ult::LoadCase*> cases = loadCases().elements();
        if (std::any_of(cases.begin(), cases.end(),
                        [set](ult::LoadCase* c) { return c && c->designFactors() == set; }))
            continue;
        designFactorsContainer().remove(set);
        delete set;
    }
}

// ---- details ----

QString Project::referenceText() const { return reference().toQString(); }
// These pairs adapt the project details, held as kfx::String, to the QString signatures that the
// file attributes and editor rows take as member pointers. The getters for comments, title and
// tags need no conversion and have no setter here, as the existing setters already fit.
void Project::setReferenceText(const QString& text) { setReference(kfx::String(text)); }
QString Project::locationText() const { return location().toQString(); }
void Project::setLocationText(const QString& text) { setLocation(kfx::String(text)); }
QString Project::mapReferenceText() const { return mapReference().toQString(); }
void Project::setMapReferenceText(const QString& text) { setMapReference(kfx::String(text)); }
QString Project::engineerText() const { return engineer().toQString(); }
void Project::setEngineerText(const QString& text) { setEngineer(kfx::String(text)); }
QString Project::organizationText() const { return organization().toQString(); }
void Project::setOrganizationText(const QString& text) { setOrganization(kfx::String(text)); }
QString Project::commentsText() const { return comments(); }
QString Project::titleText() const { return title(); }
QString Project::tagsText() const { return tags(); }

// ---- rotations and water ----

QString Project::rotationFlagText() const {
    return textOf(rotationFlagTypes(), rotationFlag_, QStringLiteral("Undefined rotation flag"));
}

void Project::setRotationFlagText(const QString& text) {
    // Text that matches no entry leaves the flag unchanged.
    if (const auto code = codeOf(rotationFlagTypes(), text))
        rotationFlag_ = *code;
}

void Project::setWaterTableActive(const bool& active) {
    // Stored before the table is told, because the installed environment reads this field: if the
    // table asks for the state while it handles the change, it gets the new one.
    waterTableActive_ = active;
    if (!kfx::Project::isReading())
        if (waterTable_)
            waterTable_->activeStateChanged(active);
}

QString Project::waterActiveText() const {
    return textOf(waterTableStates(), waterTableActive_ ? 0 : 1, QStringLiteral("Undefined"));
}

void Project::setWaterActiveText(const QString& text) {
    if (const auto code = codeOf(waterTableStates(), text))
        setWaterTableActive(*code == 0);
}

void Project::setWaterTable(WaterPressureTable* table) {
    // During a read only the pointer is kept, and leaveTreePass adds the table to the parts after
    // the update pass has gone through them. Adding it here would change that list in the middle
    // of the read.
    if (kfx::Project::isReading()) {
        waterTable_ = table;
        return;
    }
    // The old table only leaves the parts; it is not deleted here. Passing null therefore leaves
    // the project without a table, and passing the table already held takes it out and puts it
    // back.
    releaseWaterTable();
    waterTable_ = table;
    if (table && !parts.contains(table))
        parts.add(table);
}

// ---- seismic adequacy ----

bool Project::seismicAdequacy(bool stored) const {
    // Must come first, or a save made during a strength solve would write the temporary answer.
    // For a stored false in a locked strength solve with automatic adequacy, the solve and the
    // editor see true and the file gets false.
    if (isSavingFile())
        return stored;
    // While this project is solved for a factor on strength, its seismic loads count as
    // adequacy loads of their own accord.
    if (isLocked() && solveType() == FactorStrengths && automaticAdequacyOnLoads())
        return true;
    return stored;
}

bool Project::seismicHorizAccelAdequacy() const { return seismicAdequacy(seismicHorizAdequacy_); }
bool Project::seismicVertAccelAdequacy() const { return seismicAdequacy(seismicVertAdequacy_); }

// ---- scenarios ----

std::vector<Scenario*> Project::scenarios() const {
    // Load cases of other types are left out, so a position in this list need not be the load
    // case's number. scenarioStrengths walks all the load cases for that reason.
    std::vector<Scenario*> found;
    for (ult::LoadCase* loadCase : const_cast<Project*>(this)->loadCases().elements())
        if (auto* scenario = dynamic_cast<Scenario*>(loadCase))
            found.push_back(scenario);
    return found;
}

int Project::longTermState() const {
    bool anyLong = false;
    bool anyShort = false;
    // Each scenario sets one of the two marks. Two long-term scenarios and one short-term give 2,
    // "Varies"; all long-term gives 1; all short-term, or no scenario at all, gives 0.
    for (const Scenario* s : scenarios())
        (s->isLongTerm() ? anyLong : anyShort) = true;
    if (anyLong && anyShort)
        return 2;
    return anyLong ? 1 : 0;
}

void Project::setScenariosLongTerm(int state) {
    // State 2 describes a mixture and cannot be applied to a scenario, so choosing "Varies"
    // changes nothing. States 0 and 1 overwrite the setting of every scenario.
    if (state != 0 && state != 1)
        return;
    for (Scenario* s : scenarios())
        s->setIsLongTerm(state == 1);
}

QString Project::longTermText() const {
    return textOf(longTermTypes(), longTermState(), QStringLiteral("Undefined scenario type"));
}

void Project::setLongTermText(const QString& text) {
    if (const auto code = codeOf(longTermTypes(), text))
        setScenariosLongTerm(*code);
}

QStringList Project::hiddenLongTermChoices() const {
    return longTermState() == 2 ? QStringList() : QStringList{QStringLiteral("Varies")};
}

ult::LoadCase* Project::createLoadCase() {
    auto* made = new Scenario(this);
    made->setName(ult::LoadCase::defaultName(0, this));
    return made;
}

eng::Zone* Project::newZone() {
    auto* zone = new Zone();
    // The zone joins the parts at once and is deleted with them, so the caller must not delete the
    // pointer it gets back.
    parts.add(zone);
    return zone;
}

lo::Node* Project::createNode(eng::CalculationPoint* point) {
    // A point of another type fails the cast, and the node is then made with a null point.
    return new Node(dynamic_cast<ult::CalculationPoint*>(point));
}

eng::DesignFactors* Project::createDesignFactors() { return new DesignFactors(); }

// ---- lookups ----

bool Project::isMismatchedBoundary(const QString& link) const {
    for (const eng::Zone* zone : mismatchedBoundaries_)
        if (zone && zone->link() == link)
            return true;
    return false;
}

PhysicalDefinition* Project::physicalDefinition(const QString& name) const {
    // The first definition with the name decides. If it is not a plane definition the result is
    // null, even when a later entry of the same name would be one.
    for (eng::PhysicalDefinition* d : const_cast<Project*>(this)->defaultPhysicalDefinitions().elements())
        if (d && d->name() == name)
            return dynamic_cast<PhysicalDefinition*>(d);
    return nullptr;
}

QStringList Project::physicalDefinitionNamesOfType(const QString& typeText) const {
    QStringList names;
    for (eng::PhysicalDefinition* d : const_cast<Project*>(this)->defaultPhysicalDefinitions().elements())
        if (auto* entry = dynamic_cast<PhysicalDefinition*>(d);
            entry && entry->materialTypeText() == typeText)
            names << entry->name();
    return names;
}

bool Project::pointsCoincide(const geometry::Point& a, const geometry::Point& b) const {
    // The tolerance applies to each axis separately. For a characteristic length of 10 it is 0.01,
    // so points 0.009 apart in both x and y coincide although they are about 0.0127 apart. The
    // comparison is strict: with a characteristic length of 0 not even a point and itself
    // coincide.
    const double d = 1e-3 * characteristicLength();
    return std::fabs(a.x() - b.x()) < d && std::fabs(a.y() - b.y()) < d && std::fabs(a.z() - b.z()) < d;
}

// ---- zones ----

std::vector<eng::Zone*> Project::zones() const {
    // Collected afresh from the parts at each call, so during a solve the list holds the pieces of
    // a split and not the solids set aside for them.
    std::vector<eng::Zone*> found;
    for (kfx::Part* part : const_cast<Project*>(this)->parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part))
            found.push_back(zone);
    return found;
}

std::vector<Zone*> Project::planeZones() const {
    std::vector<Zone*> found;
    for (kfx::Part* part : const_cast<Project*>(this)->parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part))
            found.push_back(zone);
    return found;
}

std::vector<eng::Zone*> Project::sourceSolids() const {
    std::vector<eng::Zone*> found;
    for (eng::Zone* zone : zones()) {
        if (!zone->is2D())
            continue;
        // Pieces count as the solid they were cut from. With A cut into three pieces and B uncut
        // the result is A and B, in the order in which they are first met, and numberOf2DZones
        // reports 2.
        eng::Zone* source = sourceZone(zone);
        eng::Zone* solid = source ? source : zone;
        if (std::find(found.begin(), found.end(), solid) == found.end())
            found.push_back(solid);
    }
    return found;
}

unsigned int Project::numberOf2DZones() {
    // Called for its effect, which is to raise the zone counter used for new names; its result is
    // not used. The number returned is that of the solids as the user knows them.
    eng::Project::numberOf2DZones();
    return static_cast<unsigned int>(sourceSolids().size());
}

unsigned int Project::numberOf0DZones() {
    eng::Project::numberOf0DZones();
    const std::vector<eng::Zone*> all = zones();
    // Pieces made by a split are left out, so the count stays that of the user's own zones during
    // a solve.
    return static_cast<unsigned int>(std::count_if(all.begin(), all.end(), [this](const eng::Zone* zone) {
        return zone->is0D() && !isSolvePiece(zone);
    }));
}

unsigned int Project::numberOf1DZones() {
    eng::Project::numberOf1DZones();
    const std::vector<eng::Zone*> all = zones();
    return static_cast<unsigned int>(std::count_if(all.begin(), all.end(), [this](const eng::Zone* zone) {
        return zone->is1D() && !isSolvePiece(zone);
    }));
}

std::vector<Zone*> Project::piecesOf(const eng::Zone* solid) const {
    // An uncut solid is returned as its own single piece, so callers can treat both cases alike.
    // The solid must not be null: sourceZone gives null for a zone with no source, and all of
    // those would match.
    std::vector<Zone*> pieces;
    for (Zone* zone : planeZones())
        if (sourceZone(zone) == solid)
            pieces.push_back(zone);
    if (pieces.empty())
        if (auto* own = dynamic_cast<Zone*>(const_cast<eng::Zone*>(solid)))
            pieces.push_back(own);
    return pieces;
}

void Project::updateNodalScaling() {
    // While the solve's geometry is in, the scaling stays as it was set before, so the added
    // points and pieces do not change it.
    if (!solveGeometryInserted())
        dlo::Project::updateNodalScaling();
}

namespace {
/// Whether the point lies on the segment a-b, within a millionth of the segment's reach.
bool liesOn(const kfx::Point* a, const kfx::Point* b, double x, double y) {
    if (!a || !b)
        return false;
    const double dx = b->x() - a->x();
    const double dy = b->y() - a->y();
    const double length2 = dx * dx + dy * dy;
    // Grows with the segment's length and the size of the coordinates, as rounding errors do. The
    // 1.0 keeps it above zero near the origin. For a segment from (0,0) to (4,0) and the point
    // (1,0) it is 6e-6.
    const double tolerance = 1e-6 * (std::sqrt(length2) + std::fabs(a->x()) + std::fabs(a->y()) +
                                     std::fabs(x) + std::fabs(y) + 1.0);
    // Has to precede the division by length2 below. A segment without length is treated as a
    // point.
    if (length2 == 0.0)
        return std::hypot(x - a->x(), y - a->y()) <= tolerance;
    // The place of the point's projection along the segment, 0 at a and 1 at b. On the segment
    // from (0,0) to (4,0), the point (1,0) gives 4/16 = 0.25, while (5,0) gives 1.25 and is
    // refused. The tolerance does not extend the ends, only the distance sideways.
    const double t = ((x - a->x()) * dx + (y - a->y()) * dy) / length2;
    if (t < 0.0 || t > 1.0)
        return false;
    return std::hypot(x - (a->x() + t * dx), y - (a->y() + t * dy)) <= tolerance;
}
} // namespace

eng::Zone* Project::userZoneOf(eng::Zone* zone) const {
    // A zone that is not a piece stands for itself, and null gives null. The steps below go from
    // the surest link to the weakest: recorded source, drawn line through the piece, neighbouring
    // solid.
    if (!zone || !isSolvePiece(zone))
        return zone;
    if (eng::Zone* source = sourceZone(zone))
        return source;
    // Where the piece lies: the middle of its line, or its point.
    double x = 0.0;
    double y = 0.0;
    kfx::Shape* shape = zone->firstShape();
    if (const auto* line = dynamic_cast<const kfx::Line*>(shape);
        line && line->firstPoint() && line->lastPoint()) {
        // The middle is used because an end of the piece may be shared with other boundaries, so
        // it could lie on several drawn lines at once.
        x = 0.5 * (line->firstPoint()->x() + line->lastPoint()->x());
        y = 0.5 * (line->firstPoint()->y() + line->lastPoint()->y());
    } else if (const auto* point = dynamic_cast<const kfx::Point*>(shape)) {
        x = point->x();
        y = point->y();
    } else {
        return zone;
    }
    // A boundary the user drew, as drawn, that runs through it.
    for (eng::Zone* candidate : zones()) {
        if (!candidate->is1D() || isSolvePiece(candidate))
            continue;
        const auto* line = dynamic_cast<const kfx::Line*>(candidate->firstShape());
        if (!line)
            continue;
        kfx::Point* first = nullptr;
        kfx::Point* last = nullptr;
        // The ends as drawn are needed because a split can change the ends of the user's own line.
        // Tested against its present ends, a piece cut from it could seem to lie outside.
        drawnEnds(*line, first, last);
        if (liesOn(first, last, x, y))
            return candidate;
    }
    // Else a line or corner of the cut: the solid whose pieces it borders.
    if (BaseContainer<kfx::Part>* bodies = zone->adjacentBodies())
        for (kfx::Part* body : bodies->elements())
            if (auto* solid = dynamic_cast<eng::Zone*>(body); solid && solid->is2D())
                if (eng::Zone* source = sourceZone(solid))
                    return source;
    // Nothing matched, so the piece stands for itself. The result is therefore null only when null
    // was passed in.
    return zone;
}

std::vector<Zone*> Project::solvePiecesOf(const eng::Zone* zone) const {
    std::vector<Zone*> pieces;
    // With neither split in place there are no pieces, and the search below, which runs through
    // the zones again for each candidate, is skipped.
    if (!(waterTableGeometryInserted_ && waterTableSplit_) &&
        !(engineeredElementPointsInserted_ && elementSplit_))
        return pieces;
    // Unlike piecesOf, this also finds pieces of lines and points, through userZoneOf, and it does
    // not return the zone itself when it is uncut.
    for (Zone* candidate : planeZones())
        if (candidate != zone && isSolvePiece(candidate) && userZoneOf(candidate) == zone)
            pieces.push_back(candidate);
    return pieces;
}

std::vector<kfx::Part*> Project::userParts() const {
    const std::vector<kfx::Part*>& standing = parts.elements();
    if (!(waterTableGeometryInserted_ && waterTableSplit_) &&
        !(engineeredElementPointsInserted_ && elementSplit_))
        return standing;
    std::vector<kfx::Part*> found;
    for (kfx::Part* part : standing) {
        auto* zone = dynamic_cast<eng::Zone*>(part);
        if (!zone || !isSolvePiece(zone)) {
            found.push_back(part);
            continue;
        }
        // Each piece is replaced by its source, once however many pieces it has. A piece without a
        // recorded source, such as one along a cut, is left out.
        eng::Zone* source = sourceZone(zone);
        if (source && std::find(found.begin(), found.end(), source) == found.end())
            found.push_back(source);
    }
    // The first split took the parts' order of the model as drawn; a part made since follows.
    const GeometryManager* first =
        engineeredElementPointsInserted_ && elementSplit_ ? elementSplit_.get() : waterTableSplit_.get();
    if (!first)
        return found;
    const std::vector<kfx::Part*>& drawn = first->partsBefore();
    std::unordered_map<const kfx::Part*, std::size_t> places;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        places.emplace(drawn[i], i);
    // A part that was not in the drawn model ranks after all that were. With A, B and C drawn, B
    // cut and D made since, the ranks are 0, 1, 2 and 3, so B returns to its place and D comes
    // last. The stable sort keeps several new parts in the order they were found.
    const auto rank = [&places, end = drawn.size()](const kfx::Part* part) {
        const auto place = places.find(part);
        return place == places.end() ? end : place->second;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&rank](kfx::Part* a, kfx::Part* b) { return rank(a) < rank(b); });
    return found;
}

kfx::Part* Project::userPartOf(kfx::Part* part) const {
    if (auto* zone = dynamic_cast<eng::Zone*>(part))
        return userZoneOf(zone);
    return part;
}

bool Project::isSolvePiece(const eng::Zone* zone) const {
    // The flag is needed beside the pointer because removeEngineeredElementPoints keeps its
    // manager for the next solve. Without the flag, that manager would still be asked after its
    // points had gone.
    return (waterTableGeometryInserted_ && waterTableSplit_ && waterTableSplit_->madeZone(zone)) ||
           (engineeredElementPointsInserted_ && elementSplit_ && elementSplit_->madeZone(zone));
}

// The engineered-element points go in first and come out last: what they recorded is the model
// as drawn, what the water-table split recorded is the model with the points in.
void Project::drawnEnds(const kfx::Line& line, kfx::Point*& first, kfx::Point*& last) const {
    // Asks the oldest record first. If this split did not touch the line, the water-table split is
    // asked next, and if that has no record either, the base class gives the ends.
    if (engineeredElementPointsInserted_ && elementSplit_ && elementSplit_->drawnEnds(&line, first, last))
        return;
    if (!waterTableGeometryInserted_ || !waterTableSplit_ || !waterTableSplit_->drawnEnds(&line, first, last))
        dlo::Project::drawnEnds(line, first, last);
}

void Project::drawnOutline(const kfx::Polygon& polygon, std::vector<kfx::Point*>& points,
                           std::vector<kfx::Line*>& lines) const {
    // Takes the same order as drawnEnds: the first split that has a record of the polygon fills
    // both lists, and the base class does so when neither has one.
    if (engineeredElementPointsInserted_ && elementSplit_ &&
        elementSplit_->drawnOutline(&polygon, points, lines))
        return;
    if (!waterTableGeometryInserted_ || !waterTableSplit_ ||
        !waterTableSplit_->drawnOutline(&polygon, points, lines))
        dlo::Project::drawnOutline(polygon, points, lines);
}

void Project::setBelowWaterTable(const eng::Zone* zone, bool below) {
    // The zone's own flag decides its saturated weight.
    if (auto* plane = dynamic_cast<Zone*>(const_cast<eng::Zone*>(zone)))
        plane->setBelowWaterTable(below);
    // The set and the zone's flag record the same state and have to change together. The set also
    // takes zones that are not plane zones, which have no such flag.
    if (below)
        belowWaterTable_.insert(zone);
    else
        belowWaterTable_.erase(zone);
}

void Project::clearBelowWaterTable() {
    belowWaterTable_.clear();
    for (Zone* zone : planeZones())
        zone->setBelowWaterTable(false);
}

void Project::setSourceZone(eng::Zone* piece, eng::Zone* source) {
    // A null source removes the entry. The map goes by address, so the entry of a piece should be
    // cleared before the piece is deleted; otherwise a new zone at the same address would inherit
    // its source.
    if (source)
        sourceZones_[piece] = source;
    else
        sourceZones_.erase(piece);
}

eng::Zone* Project::sourceZone(const eng::Zone* piece) const {
    const auto found = sourceZones_.find(piece);
    return found == sourceZones_.end() ? nullptr : found->second;
}

// ---- engineered-element points ----

void Project::createEngineeredElementPoints() {
    // Taken before the early returns, so the count is updated on each call, also when no zone
    // needs points.
    engineeredElementPartCount_ = static_cast<int>(parts.count());
    if (engineeredElementPointsInserted_)
        return;
    // Only active zones that subdivide their element call for points. Without one, no manager is
    // made and the flag stays off.
    bool any = false;
    for (Zone* zone : planeZones())
        any = any || (zone->isActive() && zone->subdividesEngineeredElement());
    if (!any)
        return;
    // The edit changes this project's geometry alone, whichever project the window shows.
    if (!elementSplit_) {
        elementSplit_ = std::make_unique<GeometryManager>();
        elementSplit_->setProject(this);
    }
    // Set before the points go in, so that lookups made during the edit already ask this manager.
    // The removal clears it first for the matching reason: from then on the project answers
    // without the record being undone.
    engineeredElementPointsInserted_ = true;
    elementSplit_->insertEngineeredElementPoints(*this);
}

void Project::removeEngineeredElementPoints() {
    if (!engineeredElementPointsInserted_)
        return;
    engineeredElementPointsInserted_ = false;
    if (elementSplit_)
        elementSplit_->removeEngineeredElementPoints(*this);
}

// ---- the solve context ----

std::vector<LoadCaseStrength> Project::scenarioStrengths() const {
    std::vector<LoadCaseStrength> cases;
    // Makes one entry for each load case, including null ones and those that are not scenarios, so
    // that entry i belongs to load case i and the index from currentLoadCase() fits. Such entries,
    // and scenarios without a factor set, keep the default values of LoadCaseStrength where
    // nothing is assigned.
    for (ult::LoadCase* loadCase : const_cast<Project*>(this)->loadCases().elements()) {
        LoadCaseStrength strength;
        strength.problem = loadCase ? loadCase->problem() : nullptr;
        if (const auto* scenario = dynamic_cast<const Scenario*>(loadCase)) {
            strength.longTerm = scenario->isLongTerm();
            if (const DesignFactors* set = scenario->planeDesignFactors()) {
                strength.partialFactorCohesion = set->partialFactorCohesion();
                strength.partialFactorTanPhi = set->partialFactorTanPhi();
                strength.partialFactorUndrainedCohesion = set->partialFactorUndrainedCohesion();
            }
        }
        cases.push_back(strength);
    }
    return cases;
}

} // namespace in2d
