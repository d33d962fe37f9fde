/*
 * Ties a layout-optimisation model to its settings, its file form and its solve. The nodal density
 * is held as two coupled values, a target number of nodes and a scale factor; one flag says which
 * of them leads, and the setters derive the other from it. A build first notes the zones' filled
 * states and local multipliers, and reset() puts them back, so the two belong together. Snap and
 * grid values pass between the project, the session's settings and the file, and a file's values
 * take over once it has been read. The factories supply the layout types that the base classes
 * handle through their own interfaces.
 */
#include "lo/Project.h"

#include "eng/Load.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/ZoneBuilder.h"
#include "kfx/geometry_management/concaveHandler.h"
#include "kfx/model/BaseRegion.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/units/Units.h"
#include "lo/Export.h"
#include "lo/GeometryManager.h"
#include "lo/Material.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"
#include "lo/Registration.h"
#include "lo/Scenario.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"
#include "ult/Solver.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <limits>

namespace lo {

namespace {
const QString projectTag = QStringLiteral("lo_Project");
const QString projectClass = QStringLiteral("lo::Project");
constexpr int lengthQuantity = 0;
constexpr double centredGrid = 0.5;
constexpr double gridFromTheEdge = 1.0;
constexpr int fixedSupport = 4;
constexpr double smallestScaleFactor = 0.001;

// Binds a key straight to a data member. No setter takes part, so reading such a key does not by
// itself recompute the coupled nodal values.
template <class T> kfx::XmlAttrib* direct(T Project::*member, const char* name) {
    return new kfx::XmlAttributeDirect<Project, T>(member, name, projectTag);
}

// Binds a key to one field of the snap and grid values. The field is captured by value because the
// returned attribute outlives this call.
template <class T> kfx::XmlAttrib* snapValue(T SnapGridValues::*field, const char* name) {
    return new kfx::XmlAttribute<Project, T>([field](const Project& p) { return p.snapGrid().*field; },
                                             [field](Project& p, const T& v) {
                                                 // The whole set is copied, changed in one field and
                                                 // handed back, so that setSnapGrid() stays the way
                                                 // in and the other fields keep their values.
                                                 SnapGridValues values = p.snapGrid();
                                                 values.*field = v;
                                                 p.setSnapGrid(values);
                                             },
                                             name, projectTag);
}
} // namespace

KFX_DEFINE_OBJECT(Project, ult::Project)

QDomElement Project::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // A project that is not registered yields a null element, which the caller has to expect.
    if (!isRegistered())
        return QDomElement();
    // The file receives the snap and grid values in use.
    readSettings();
    // The base classes' element comes first because write() takes it as an argument and joins it
    // with this level's own attributes.
    const QDomElement below = Super::xmlElement(document, given, false);
    return kfx::level::write(*this, document, projectTag, projectClass, staticXmlAttributes(), below,
                             levelContainers_);
}

// Reads this level's attributes and leaves the lower element to the base class through the
// callback. The lower levels are asked to report unknown content whatever reportUnknown says here.
bool Project::readXml(const QDomElement& element, bool reportUnknown) {
    return kfx::level::read(
        *this, element, reportUnknown, projectTag, projectClass, staticXmlAttributes(), levelValues_,
        [this](const QDomElement& lower) { return Super::readXml(lower, true); }, levelContainers_);
}

void Project::overrideOwnLevel(kfx::ReadContext& read) { overrideAttributes(read, *this, projectClass); }
KFX_DEFINE_LEVEL_APPLY(Project)
KFX_DEFINE_LEVEL_TREE(Project)

void Project::describeAttributes(kfx::AttributeSet& lists) {
    using kfx::XmlAttribute;
    // Both functions ignore the project they are given: the value lives in a setting shared by the
    // whole process, so reading this key changes it for other open projects too.
    auto* centred =
        new XmlAttribute<Project, bool>([](const Project&) { return isCentralizeGridInSolids(); },
                                        [](Project&, const bool& v) { setCentralizeGridInSolids(v); },
                                        "isCentralizeGridInSolids", projectTag);
    centred->setDefault(kfx::Variant(true));
    lists.xml.push_back(centred);
    auto* simplification =
        XmlAttribute<Project, double>::make(&Project::simplificationFactor, &Project::setSimplificationFactor,
                                            "simplificationFactor", projectTag);
    simplification->setDefault(kfx::Variant(0.0));
    simplification->setRange(kfx::ValueRange::between(0.0, 1e6));
    lists.xml.push_back(simplification);
    // The key is the name used in the file and differs from the property's name; it has to stay as
    // spelt for existing files to be read.
    auto* adaptive = XmlAttribute<Project, bool>::make(&Project::adaptiveConnectionAdding,
                                                       &Project::setAdaptiveConnectionAdding,
                                                       "sAdaptiveConnectionAdding", projectTag);
    adaptive->setDefault(kfx::Variant(true));
    lists.xml.push_back(adaptive);
    // These two keys go in without their setters: for setViaNumPoints it means that the flag alone
    // changes, and the nodal values follow at the next setRefinement(), setGlobalMultiplier() or
    // updateNodalScaling().
    lists.xml.push_back(direct(&Project::useGCD_, "useGCD"));
    lists.xml.push_back(direct(&Project::setViaNumPoints_, "setViaNumPoints"));
    // The nodal density: a target number of nodes, or the multiplier of the nodes' spacing.
    lists.xml.push_back(
        (new XmlAttribute<Project, unsigned int>(
             [](const Project& p) { return p.refinement(); },
             [](Project& p, const unsigned int& n) { p.setRefinement(n); }, "refinement", projectTag))
            ->ranged(kfx::ranges::count()));
    lists.xml.push_back(XmlAttribute<Project, double>::make(&Project::globalMultiplier,
                                                            &Project::setGlobalMultiplier, "globalMultiplier",
                                                            projectTag)
                            ->ranged(kfx::ValueRange::above(0.0, 1e6)));

    // The snap and grid keys, named by the XML-name rule from their declared names: the snap
    // kinds (bits), the snap's reach and marker, the grid's spacing (m), extents and intervals.
    const kfx::ValueRange viewSetting = kfx::ValueRange::between(0.0, 1e6);
    lists.xml.push_back(snapValue(&SnapGridValues::snap, "snap"));
    lists.xml.push_back(
        snapValue(&SnapGridValues::snapTypes, "snapTypes")->ranged(kfx::ValueRange::between(0, 65535)));
    lists.xml.push_back(snapValue(&SnapGridValues::snapSensitivity, "snapSensitivity")->ranged(viewSetting));
    lists.xml.push_back(snapValue(&SnapGridValues::snapMarkerSize, "snapMarkerSize")->ranged(viewSetting));
    lists.xml.push_back(snapValue(&SnapGridValues::showGrid, "showGrid"));
    lists.xml.push_back(snapValue(&SnapGridValues::autoCalculateExtents, "AutocalculateGridextents"));
    lists.xml.push_back(
        snapValue(&SnapGridValues::xSpacing, "_i_x__i_Spacing")->ranged(kfx::ranges::length()));
    lists.xml.push_back(
        snapValue(&SnapGridValues::ySpacing, "_i_y__i_Spacing")->ranged(kfx::ranges::length()));
    lists.xml.push_back(
        snapValue(&SnapGridValues::minExtentX, "minxofgrid")->ranged(kfx::ranges::coordinate()));
    lists.xml.push_back(
        snapValue(&SnapGridValues::minExtentY, "minyofgrid")->ranged(kfx::ranges::coordinate()));
    lists.xml.push_back(
        snapValue(&SnapGridValues::maxExtentX, "maxxofgrid")->ranged(kfx::ranges::coordinate()));
    lists.xml.push_back(
        snapValue(&SnapGridValues::maxExtentY, "maxyofgrid")->ranged(kfx::ranges::coordinate()));
    lists.xml.push_back(snapValue(&SnapGridValues::xIntervals, "_i_x__i_intervals")->ranged(viewSetting));
    lists.xml.push_back(snapValue(&SnapGridValues::yIntervals, "_i_y__i_intervals")->ranged(viewSetting));

    // Property editor: the nodal density with its two coupled values, and four switches.
    const QStringList densities = nodalDensityChoices();
    // The stored values equal the shown names, because setNodalDensity() looks its row up by name.
    std::vector<kfx::Variant> values;
    for (const QString& name : densities)
        values.emplace_back(name);
    auto* density = new kfx::PEAttributeEnum<Project, QString>(&Project::nodalDensity,
                                                               &Project::setNodalDensity, densities, values,
                                                               "Nodal Density", "1", nodalDensityTooltip());
    auto* target =
        new kfx::PEAttribute<Project, int>(&Project::targetNumber, &Project::setTargetNumberOfNodes,
                                           "Target Number", "2", targetNumberTooltip());
    auto* scale = new kfx::PEAttribute<Project, double>(&Project::shownScaleFactor, &Project::setScaleFactor,
                                                        "Scale Factor", "3", scaleFactorTooltip());
    lists.pe.push_back(density);
    lists.pe.push_back(target);
    lists.pe.push_back(scale);
    // Target and scale factor are shown under the density, since changing one of the three can
    // change the others. The casts are needed because the two pointers have different template
    // types and the braced list must have a single one.
    for (kfx::PEAttrib* coupled : {static_cast<kfx::PEAttrib*>(target), static_cast<kfx::PEAttrib*>(scale)}) {
        coupled->setParentGroup(density);
        density->add(coupled);
    }
    lists.dynamicPE.push_back(new kfx::PEAttribute<Project, bool>(
        &Project::centralizeGrid, &Project::setCentralizeGrid, "Centralize Nodes?", kfx::String(),
        "Centralize grid of nodes within solid geometry objects."));
    lists.dynamicPE.push_back(new kfx::PEAttribute<Project, double>(
        &Project::simplificationFactor, &Project::setSimplificationFactor, "Simplification Factor",
        kfx::String(), "Simplification factor used to simplify layout."));
    lists.dynamicPE.push_back(new kfx::PEAttribute<Project, bool>(
        &Project::adaptiveConnectionAdding, &Project::setAdaptiveConnectionAdding, "Adaptive Solution?",
        kfx::String(),
        "Specify whether or not to add connections between nodes adaptively during the solution process "
        "(usually more efficient to use this)."));
    lists.dynamicPE.push_back(new kfx::PEAttribute<Project, bool>(
        &Project::filterLinksFlag, &Project::setFilterLinksFlag, "Filter links", kfx::String(),
        "Filter links in potential connection list."));
}

// Builds the help table from the density rows, so that a changed target shows up here without
// further edits. The row for Medium, for example, reads 500.
QString Project::nodalDensityTooltip() {
    QString rows;
    for (const NodalDensity& d : nodalDensityTable()) {
        // The last row is recognised by its address, not its name. The loop must therefore run by
        // reference, and the user-defined row must stay at the end of the table.
        const bool custom = &d == &nodalDensityTable().back();
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(QString::fromLatin1(d.name),
                         custom ? QStringLiteral("User Defined") : QString::number(d.target));
    }
    return QStringLiteral("Determines how closely the nodes are spaced during an analysis by modifying the "
                          "<b>Target Number</b>.<br><table align=\"center\" border=\"1\" cellspacing=\"3\">"
                          "<tr><th>Setting</th><th>Target Number</th></tr>") +
           rows +
           QStringLiteral(
               "</table><br>A finer <a href=\"sec:analysisNodes\">nodal density</a> will improve the "
               "accuracy of the result but may take more time to solve.");
}

namespace {
const char* const spacingFormula =
    "<p align=\"center\">Actual Nodal Spacing = Baseline Nodal Spacing / Scale Factor</p>";
const char* const targetDrivesNote =
    "Modifying the <b>Target Number</b> will automatically cause the <b>Scale Factor</b> to change.";
} // namespace

QString Project::targetNumberTooltip() {
    return QStringLiteral("The total number of nodes that the software will attempt to use when solving the "
                          "problem.<br>Altering this value changes the <b>Scale Factor</b> applied to the "
                          "<b>Baseline Nodal Spacing</b> and thus the <b>Actual Nodal Spacing</b>:") +
           QString::fromLatin1(spacingFormula) +
           QStringLiteral("<i>Note:<ol><li>The <b>Actual Nodal Spacing</b> is calculated to achieve the "
                          "<b>Target Number</b> of nodes and cannot be set by the user.</li><li>") +
           QString::fromLatin1(targetDrivesNote) + QStringLiteral("</li></ol></i>");
}

QString Project::scaleFactorTooltip() {
    return QStringLiteral(
               "A global factor used to scale the <b>Baseline Nodal Spacing</b> to achieve (or alter) "
               "the <b>Target Number</b> of nodes.") +
           QString::fromLatin1(spacingFormula) +
           QStringLiteral(
               "i.e. doubling the <b>Scale Factor</b> causes the number of nodes used along boundaries "
               "to double and the number of nodes used in solids to quadruple.<br><i>Note: ") +
           QString::fromLatin1(targetDrivesNote) + QStringLiteral("</i>");
}

// Neither flag has an effect here. The typed null picks the overload that takes a calculation
// point, so the node starts without one.
kfx::Node* Project::OwnNodeFactory::createNode(bool, bool) {
    return project_.createNode(static_cast<eng::CalculationPoint*>(nullptr));
}

// The layout classes are registered before anything else is set up. The starting target is the
// second density row, 500 nodes. The built-in factor sets added last are provisional:
// afterUpdate() removes them when a file brings sets of its own.
Project::Project(int formulation) : ult::Project(formulation) {
    registerLayoutClasses();
    setRefinement(nodalDensityTable()[1].target);
    // This writes a setting shared by the process, so making another project switches centring
    // back on for the projects already open.
    setCentralizeGridInSolids(true);
    readSettings();
    eng::PartialSafetyFactors::addBuiltInSets(partialSafetyFactors());
}

Project::~Project() {
    selection().clear();
    setLocked(false);
    levelContainers_.clear();
}

int Project::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

// ---- ground-structure settings ----

const std::vector<NodalDensity>& Project::nodalDensityTable() {
    // Row order carries meaning: the second row gives both the starting target and the filter pass
    // threshold, and the last row is the user-defined one. The final number of a row is its target
    // number of nodes.
    static const std::vector<NodalDensity> table{{"Coarse", 1, 250},
                                                 {"Medium", 2, 500},
                                                 {"Fine", 3, 1000},
                                                 {"Very Fine", 4, 2000},
                                                 {"Custom", 0, 100}};
    return table;
}

QStringList Project::nodalDensityChoices() {
    QStringList names;
    for (const NodalDensity& row : nodalDensityTable())
        names << QString::fromLatin1(row.name);
    return names;
}

// Largest target, 500 with the present table, at which useFilterPass() may still answer yes. It
// follows the second density row, so editing that row moves this limit as well.
unsigned int Project::filterPassThreshold() {
    static const unsigned int threshold = static_cast<unsigned int>(nodalDensityTable()[1].target);
    return threshold;
}

// Stores the target and, when the target leads, derives the scale factor from it. When the scale
// factor leads it just stores n, which is what ends the exchange with setGlobalMultiplier().
void Project::setRefinement(const unsigned int& n) {
    refinement_ = n;
    if (!setViaNumPoints_)
        return;
    const double target = static_cast<double>(n);
    globalMultiplier_ = calculationMultiplier(&target);
    // The target was missed from above: the factor is already at its floor of 0.001 and the model
    // still needs more nodes than asked for. With a target of 10 and 14 nodes at that factor, this
    // is true; buildProblem() then warns.
    scalingFellShort_ = globalMultiplier_ <= smallestScaleFactor &&
                        evaluateCalculationMultiplier(&globalMultiplier_) > target;
}

void Project::setTargetNumberOfNodes(const int& n) {
    // Refusing zero and negatives also protects the cast below, where -1 would turn into a huge
    // unsigned target.
    if (n <= 0)
        return;
    // The flag has to change before setRefinement() runs, or the new target would be stored
    // without a new scale factor.
    setViaNumPoints_ = true;
    setRefinement(static_cast<unsigned int>(n));
}

// Mirror image of setRefinement(). When the scale factor leads, the number of nodes it gives
// becomes the refinement; when the target leads, the value is merely stored and the next
// setRefinement() replaces it.
void Project::setGlobalMultiplier(const double& m) {
    globalMultiplier_ = m;
    if (setViaNumPoints_)
        return;
    const int count = evaluateCalculationMultiplier(&m);
    setRefinement(static_cast<unsigned int>(count));
}

void Project::setScaleFactor(const double& v) {
    // Written as a negation so that NaN is refused along with zero and negative values; a plain v
    // <= 0 would let NaN through.
    if (!(v > 0.0))
        return;
    // Hands the lead to the scale factor first, otherwise setGlobalMultiplier() would return
    // before counting the nodes.
    setViaNumPoints_ = false;
    setGlobalMultiplier(v);
}

// Not a plain getter: on an unlocked project it brings the coupled values up to date with the
// present geometry before answering. On a locked one it returns the stored factor, so the values
// of the solved state are not disturbed.
double Project::scaleFactor() {
    if (!isLocked())
        updateNodalScaling();
    return globalMultiplier_;
}

// Feeds the leading value back through its own setter, which recomputes the other one; needed
// after the geometry has changed. The setters receive a reference to the very member they assign,
// so they must not alter it before they have read it.
void Project::updateNodalScaling() {
    if (setViaNumPoints_)
        setRefinement(refinement_);
    else
        setGlobalMultiplier(globalMultiplier_);
}

// Names the row whose target equals the refinement: 1000 gives Fine. A number in no row, such as
// 750, gives Custom, and so does 100, the target of the Custom row itself.
QString Project::nodalDensity() const {
    for (const NodalDensity& row : nodalDensityTable())
        if (static_cast<double>(row.target) == static_cast<double>(refinement_))
            return QString::fromLatin1(row.name);
    return QStringLiteral("Custom");
}

// Choosing a density is the same as entering its target, so the target takes the lead; Custom
// starts from 100 nodes. A name that is in no row changes nothing.
void Project::setNodalDensity(const QString& name) {
    for (const NodalDensity& row : nodalDensityTable())
        if (name == QLatin1String(row.name)) {
            setViaNumPoints_ = true;
            setRefinement(static_cast<unsigned int>(row.target));
            // The target and scale factor shown beside the density have changed with it, so the
            // explorers are updated too.
            explorersRefresh();
            return;
        }
}

void Project::explorersRefresh() {
    // The explorers show the project the window shows.
    if (kfx::ApplicationServices* app = services(); app && app->isShown(*this))
        app->updateExplorers();
}

// The exact comparison holds because the setter stores this same constant, and 0.5 has an exact
// binary form. A factor of any other value counts as not centred.
bool Project::isCentralizeGridInSolids() { return kfx::concaveHandler::gridCentreFactor == centredGrid; }

void Project::setCentralizeGridInSolids(const bool& centred) {
    kfx::concaveHandler::gridCentreFactor = centred ? centredGrid : gridFromTheEdge;
}

void Project::setAdaptiveConnectionAdding(const bool& adaptive) { adaptiveConnectionAdding_ = adaptive; }

void Project::setUseGCD(const bool& use) { useGCD_ = use; }

// Collects the settings a zone needs into a value of its own, so that a zone can be given them
// without access to the project.
Zone::Options Project::zoneOptions() const {
    Zone::Options options;
    options.useGCD = useGCD();
    options.filterLinks = filterLinks_;
    options.adaptiveConnectionAdding = adaptiveConnectionAdding_;
    options.searchThreads = searchThreads_;
    options.candidatesPerThread = candidatesPerSearchThread_;
    return options;
}

// ---- snap and grid ----

SnapGridValues Project::startingSnapGrid() {
    SnapGridValues v;
    v.snap = true;
    v.snapTypes = 62;
    v.snapSensitivity = 0.5;
    v.snapMarkerSize = 3;
    v.showGrid = false;
    v.autoCalculateExtents = true;
    v.minExtentX = 0.0;
    v.minExtentY = 0.0;
    // Imperial lengths pass through the unit scale, metric ones are used directly. Before scaling,
    // both grids span five spacings: 15 / 3 and 5 / 1.
    if (kfx::Units::imperial()) {
        v.xSpacing = v.ySpacing = kfx::Units::scale(3.0, lengthQuantity);
        v.maxExtentX = v.maxExtentY = kfx::Units::scale(15.0, lengthQuantity);
        v.xIntervals = v.yIntervals = 3;
    } else {
        v.xSpacing = v.ySpacing = 1.0;
        v.maxExtentX = v.maxExtentY = 5.0;
        v.xIntervals = v.yIntervals = 10;
    }
    return v;
}

// Takes the session's values over the project's own. The constructor and xmlElement() both call
// it, so values set on the project without writeSettings() are replaced at the next save.
void Project::readSettings() { snapGrid_ = Settings::layerSettings().snapGrid(); }

void Project::writeSettings() { Settings::layerSettings().useSnapGrid(snapGrid_); }

void Project::resetSnapAndGridSettings() {
    // Values that came from a file survive the reset and are written to the session again;
    // otherwise the starting values are used.
    if (!readFromFile_)
        snapGrid_ = startingSnapGrid();
    writeSettings();
}

// ---- factories ----

kfx::Node* Project::createNode() { return createNode(static_cast<eng::CalculationPoint*>(nullptr)); }

Node* Project::createNode(eng::CalculationPoint* point) {
    // The cast gives null for a null point as well as for a point that is not of the ult type, and
    // the node is made in both cases.
    return new Node(dynamic_cast<ult::CalculationPoint*>(point));
}

eng::Zone* Project::newZone() {
    auto* zone = new Zone();
    // The check comes before the zone enters the parts list, so a refused zone can be deleted here
    // without leaving a dangling entry. The caller must expect null.
    if (!zone->classId().isA(kfx::Part::buildId())) {
        delete zone;
        return nullptr;
    }
    parts.add(zone);
    return zone;
}

ult::LoadCase* Project::createLoadCase() {
    auto* made = new Scenario(this);
    made->setName(ult::LoadCase::defaultName(0, this));
    return made;
}

PhysicalDefinition* Project::createPhysicalDefinition(std::unique_ptr<Material> material) {
    auto* made = new PhysicalDefinition(std::move(material));
    made->setProvisionalProject(this);
    return made;
}

std::unique_ptr<eng::ZoneBuilder> Project::createZoneBuilder() {
    return std::make_unique<eng::ZoneBuilder>(this);
}

// ---- physical definitions ----

PhysicalDefinition* Project::physicalDefinition(const QString& name) const {
    // The cast is there to reach the list from a const method; the list is just read. Of several
    // definitions whose materials share a name, the first in list order is returned, and entries
    // without a material are skipped.
    auto& list = const_cast<Project*>(this)->defaultPhysicalDefinitions();
    for (unsigned int i = 0; i < list.count(); ++i) {
        auto* entry = dynamic_cast<PhysicalDefinition*>(list.at(i));
        if (entry && entry->material() && entry->material()->name() == name)
            return entry;
    }
    return nullptr;
}

// ---- zones ----

int Project::numberOfZones() const {
    int n = 0;
    for (kfx::Part* part : parts.elements())
        if (dynamic_cast<Zone*>(part))
            ++n;
    return n;
}

// Pairs the point zones at the two ends of an internal boundary, in both directions. It first
// gathers the ends of every such boundary and then turns the pairs into a lookup by vertex.
std::map<eng::Zone*, eng::Zone*> Project::vertexZoneMap() const {
    // Ordered by the boundaries' keys, a stable order of the model.
    auto byKey = [](const eng::Zone* a, const eng::Zone* b) {
        // The address settles ties. Without it, two different boundaries with equal keys would
        // count as one map entry and their ends would be mixed up.
        return a->key() < b->key() || (a->key() == b->key() && a < b);
    };
    std::map<eng::Zone*, std::pair<eng::Zone*, eng::Zone*>, decltype(byKey)> ends(byKey);
    for (kfx::Part* part : parts.elements()) {
        auto* vertex = dynamic_cast<Zone*>(part);
        if (!vertex || !vertex->is0D() || !vertex->adjacentBodies())
            continue;
        for (kfx::Part* body : vertex->adjacentBodies()->elements()) {
            auto* boundary = dynamic_cast<Zone*>(body);
            if (!boundary || !boundary->isInternalBoundary())
                continue;
            auto found = ends.find(boundary);
            // The first vertex met opens the pair and the next one takes the second place.
            if (found == ends.end())
                ends.emplace(boundary, std::make_pair(vertex, nullptr));
            else
                found->second.second = vertex;
        }
    }
    std::map<eng::Zone*, eng::Zone*> partners;
    for (const auto& [boundary, pair] : ends) {
        // emplace() leaves an existing entry alone, so a vertex that ends several boundaries keeps
        // the partner from the one with the lowest key. This is why the order of the map above
        // matters.
        partners.emplace(pair.first, pair.second);
        partners.emplace(pair.second, pair.first);
    }
    return partners;
}

// ---- scenarios ----

std::vector<int> Project::scenarioPartialFactorIndices() const {
    // One index per scenario in load case order; load cases of other types add no entry. A
    // scenario whose set is not found in the project's list is reported as 0, the first set.
    std::vector<int> indices;
    auto* self = const_cast<Project*>(this);
    for (ult::LoadCase* loadCase : self->loadCases().elements())
        if (auto* scenario = dynamic_cast<Scenario*>(loadCase)) {
            eng::PartialSafetyFactors* set = scenario->partialSafetyFactors();
            indices.push_back(static_cast<int>(self->indexOfPartialSafetyFactors(set).value_or(0)));
        }
    return indices;
}

bool Project::resetScenarioPartialFactors(int index) {
    for (ult::LoadCase* loadCase : loadCases().elements())
        if (auto* scenario = dynamic_cast<Scenario*>(loadCase)) {
            // Compares by the set's position in the project's list, as
            // scenarioPartialFactorIndices() does, so a scenario without a listed set is treated
            // as using index 0. A match sends the scenario to the first set.
            eng::PartialSafetyFactors* set = scenario->partialSafetyFactors();
            if (static_cast<int>(indexOfPartialSafetyFactors(set).value_or(0)) == index)
                scenario->setPsfIndex(0);
        }
    return false;
}

void Project::dropFactorSetCommands() {
    // Position i of the result holds the new index of the set that was at i, or -1 if it was
    // dropped. Without a -1 no index has shifted and the scenarios need no change.
    const std::vector<int> positions = eng::PartialSafetyFactors::dropCommandEntries(partialSafetyFactors());
    if (std::find(positions.begin(), positions.end(), -1) == positions.end())
        return;
    // A scenario keeps the set it named; one that named a command entry takes the first set.
    for (ult::LoadCase* loadCase : loadCases().elements())
        if (auto* scenario = dynamic_cast<Scenario*>(loadCase)) {
            // With positions 0, -1, 1, a scenario at index 2 moves to 1, while one at index 1
            // named the dropped entry and goes to 0. An index past the end of the old list is left
            // as it is.
            const unsigned index = scenario->psfIndex();
            if (index < positions.size())
                scenario->setPsfIndex(std::max(positions[index], 0));
        }
}

// ---- solve ----

void Project::exportLPVariables(const QString& fileName) { lo::exportLPVariables(*this, fileName); }

// Both conditions count: a target of 500 with adaptive adding on gives true, while 501, or
// adaptive adding off, gives false.
bool Project::useFilterPass() const {
    return refinement_ <= filterPassThreshold() && adaptiveConnectionAdding_;
}

// Notes what the build may change, brings the nodal values up to date with the geometry, warns if
// the target cannot be met, and then lets the base class build.
bool Project::buildProblem() {
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part)) {
            // emplace() keeps the value noted first, so a second build without a reset() in
            // between does not replace the original state with one left by the first build. Zones
            // without a region have no filled state to note.
            if (zone->region())
                filledBeforeBuild_.emplace(zone->region(), zone->region()->isFilled());
            multiplierBeforeBuild_.emplace(zone, zone->adjacentDistanceLocalMultiplier());
        }
    updateNodalScaling();
    if (kfx::ApplicationServices* own = services(); scalingFellShort_ && own)
        own->log(
            QCoreApplication::translate(
                "lo::Project",
                "Warning: the target number of nodes (%1) is below the number of nodes the model needs at "
                "its "
                "vertices and boundaries. The smallest scale factor, %2, was used: the nodes are few and the "
                "answer may be poor. Raise the target number of nodes.")
                .arg(refinement_)
                .arg(smallestScaleFactor));
    return ult::Project::buildProblem();
}

// An iteration without a solver counts as the first. The project is unlocked once the geometry has
// evolved, since the previous solution no longer describes it.
void Project::finishEvolvingIteration() {
    const ult::Solver* solver = existingSolver();
    evolveGeometry(solver ? solver->evolvingIteration() : 1);
    markUnsolved();
}

// Undoes what buildProblem() noted, then resets the base class. The candidate lists are emptied
// too, which releases their entries and candidate objects.
void Project::reset() {
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part)) {
            zone->pcl().clear();
            // A region or zone that was not there at the last build has no entry and keeps its
            // present state. The maps are searched with pointers from the current parts and never
            // walked, so a stale key in them is not dereferenced.
            if (kfx::BaseRegion* region = zone->region())
                if (const auto kept = filledBeforeBuild_.find(region); kept != filledBeforeBuild_.end())
                    region->restoreFilled(kept->second);
            if (const auto kept = multiplierBeforeBuild_.find(zone); kept != multiplierBeforeBuild_.end())
                zone->setAdjacentDistanceLocalMultiplier(kept->second);
        }
    // Emptied so that the next build notes fresh values; because emplace() keeps old entries,
    // leftovers would otherwise be restored in place of later edits.
    filledBeforeBuild_.clear();
    multiplierBeforeBuild_.clear();
    ult::Project::reset();
}

void Project::drawnEnds(const kfx::Line& line, kfx::Point*& first, kfx::Point*& last) const {
    first = line.firstPoint();
    last = line.lastPoint();
}

void Project::drawnOutline(const kfx::Polygon& polygon, std::vector<kfx::Point*>& points,
                           std::vector<kfx::Line*>& lines) const {
    points = polygon.points();
    lines = polygon.lines();
}

// Unlocking is what makes scaleFactor() recompute the coupled nodal values again.
void Project::markUnsolved() { setLocked(false); }

void Project::updateView() {
    ult::Project::updateView();
    std::vector<Zone*> zones;
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part))
            zones.push_back(zone);
    // Hiding and showing each zone redraws its view; a project that draws no views (the solve's
    // copy) has only the zones' own update to run.
    if (drawsViews()) {
        // Hides the whole set before showing the first one again, hence two loops.
        for (Zone* zone : zones)
            zone->setShown(false);
        for (Zone* zone : zones)
            zone->setShown(true);
    }
    for (Zone* zone : zones)
        zone->eng::Zone::updateView();
}

// ---- file hooks ----

void Project::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    // The base class finishes the pass first, so the steps below work on what it has completed.
    Super::leaveTreePass(pass, read);
    if (pass == kfx::TreePass::Update)
        afterUpdate();
    else if (pass == kfx::TreePass::PostRead)
        // The zones know their regions only from their own post-read step on: before it, no solid
        // finds its vertices and boundaries, and a boundary read from a file would draw its
        // support as if it bordered no solid until the first solve rebuilt the lists.
        updateAdjacentBodies();
}

void Project::afterUpdate() {
    // The constructor put the built-in sets in the list, so a count above builtInCount means that
    // the file added its own. The flag limits this to the first update; later, a long list of the
    // file's own sets would pass the same test.
    if (!builtInSetsReplaced_) {
        builtInSetsReplaced_ = true;
        if (partialSafetyFactors().count() >
            static_cast<unsigned int>(eng::PartialSafetyFactors::builtInCount))
            eng::PartialSafetyFactors::removeBuiltInSets(partialSafetyFactors());
    }
    // Runs after the built-in sets have gone, so that the positions it works with are those in the
    // list that remains.
    dropFactorSetCommands();
    // The file's snap and grid values are the session's from now on.
    readFromFile_ = true;
    writeSettings();
}

void Project::cleanUp() {
    auto& list = defaultPhysicalDefinitions();
    // Works on a copy and empties the list first, so that the loop is not disturbed if removing a
    // definition reaches back to the list.
    const std::vector<eng::PhysicalDefinition*> held = list.elements();
    list.clear();
    for (eng::PhysicalDefinition* definition : held)
        if (definition)
            definition->remove();
}

// ---- zone keywords of a drawing ----

void applyZoneTokens(eng::Zone* zone, const QStringList& tokens) {
    // Tokens are a name and further fields joined by underscores, in any letter case: SUPPORT_X,
    // RESOLUTION_Y_0.5 or FX_10. Unknown names and tokens with too few fields are skipped, and the
    // remaining tokens still apply.
    if (!zone)
        return;
    for (const QString& token : tokens) {
        const QStringList parts = token.split(QLatin1Char('_'), Qt::KeepEmptyParts, Qt::CaseSensitive);
        if (parts.size() < 2)
            continue;
        const QString name = parts[0].toUpper();
        const QString axis = parts[1].toUpper();
        if (name == QLatin1String("SUPPORT")) {
            // The type is set before the support is asked for, and it is set whatever the axis
            // says. Several tokens add up: SUPPORT_X followed by SUPPORT_Y calls fixX() and then
            // fixY().
            zone->setSupportTypeCode(fixedSupport);
            kfx::BaseSupport* support = zone->support();
            if (!support)
                continue;
            if (axis == QLatin1String("X"))
                support->fixX();
            else if (axis == QLatin1String("Y"))
                support->fixY();
            else if (axis == QLatin1String("Z"))
                support->fixZ();
        } else if (name == QLatin1String("RESOLUTION")) {
            // This keyword needs a third field for its value, and the zone must have a region to
            // carry the spacing.
            if (parts.size() < 3 || !zone->region())
                continue;
            const double value = parts[2].toDouble();
            // Each axis sets its own component of the spacing; a negative one is refused.
            if (value < 0.0)
                continue;
            if (axis == QLatin1String("X"))
                zone->region()->setResX(value);
            else if (axis == QLatin1String("Y"))
                zone->region()->setResY(value);
            else if (axis == QLatin1String("Z"))
                zone->region()->setResZ(value);
        } else if (name == QLatin1String("FX") || name == QLatin1String("FY") ||
                   name == QLatin1String("FZ")) {
            // A load token changes the zone's first load and does not create one. The axis is part
            // of the name here, so the second field is the value: FX_10 calls setFX(10), and
            // negative values are accepted.
            if (zone->numberOfLoads() == 0)
                continue;
            eng::AttachedLoad* load = zone->loadAt(0);
            if (!load)
                continue;
            const double value = parts[1].toDouble();
            if (name == QLatin1String("FX"))
                load->setFX(value);
            else if (name == QLatin1String("FY"))
                load->setFY(value);
            else
                load->setFZ(value);
        }
    }
}

void Project::validateGeometry() {
    // Layout checks run when the manager is of the layout type; with any other manager the base
    // class validates instead.
    if (GeometryManager* manager = geometryManager())
        manager->validate();
    else
        ult::Project::validateGeometry();
}

GeometryManager* Project::geometryManager() {
    // Null when the project holds a manager of another type, so callers have to test the result.
    return dynamic_cast<GeometryManager*>(&kfx::ProjectRoot::geometryManager());
}

// Supplies the layout type that the cast in geometryManager() looks for; with another type,
// validateGeometry() would fall back to the base class.
std::unique_ptr<kfx::GeometryManager> Project::newGeometryManager() {
    return std::make_unique<GeometryManager>();
}

} // namespace lo
