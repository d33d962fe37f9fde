#include "dlo/Project.h"

#include "dlo/Node.h"
#include "dlo/ProjectOperations.h"
#include "dlo/Settings.h"
#include "dlo/Solid.h"
#include "dlo/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/object/InternalAttribute.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/ShapeView.h"
#include "ult/CalculationPoint.h"
#include "ult/DiagnosticMessages.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"

#include <QCoreApplication>

namespace dlo {

KFX_DEFINE_OBJECT(Project, lo::Project)
ENG_DEFINE_XML_LEVEL(Project, lo::Project, "dlo::Project", levelValues_)

void Project::describeAttributes(kfx::AttributeSet& lists) {
    using Group = kfx::PEAttribGroup<Project>;
    auto* options = new Group("Analysis Options", kfx::String(),
                              "Set general <a href=\"sec:analysisModesFactorType\">analysis options</a>");
    lists.pe.push_back(options);
    auto* strength =
        new Group("Factor Strength(s)", "2",
                  "Set parameters that control how the <a href=\"sec:analysisModesFactorType\">factor "
                  "on strength(s)</a> is computed.");
    strength->setParentGroup(options);
    options->add(strength);
    const auto add = [&](kfx::PEAttrib* attribute) {
        attribute->setParentGroup(strength);
        strength->add(attribute);
    };
    add(new kfx::PEAttribute<Project, double>(
        &Project::solutionTolerance, &Project::setSolutionTolerance, "Solution Tolerance (%)", "1",
        "<p>Relative percentage tolerance on <a href=\"sec:analysisModesFactorType\">factor of strength</a> "
        "solution when in \"Factor Strength(s)\" solution mode (default value: 1.0).</p><p>e.g. set the "
        "value to "
        "1.0 to terminate the analysis when the solution is bracketed such that the upper solution is within "
        "1% "
        "of the lower solution.</p>"));
    add(new kfx::PEAttribute<Project, bool>(
        &Project::automaticAdequacy, &Project::setAutomaticAdequacy, "Automatic Adequacy on Load(s)", "2",
        "<p><b>ADVANCED FEATURE</b> (Default value: True).</p><p>When set to true, the software will use the "
        "automatic global \"adequacy on load\" settings to search for a <a "
        "href=\"sec:analysisModesFactorType\">factor of strength</a>.</p><p>When set to false, the software "
        "will "
        "use the existing user-defined \"adequacy on load\" settings.</p>"));
    add(new kfx::PEAttribute<Project, double>(
        &Project::factorOnLoads, &Project::setFactorOnLoads, "Factor on Load(s)", "3",
        "<p><b>ADVANCED FEATURE</b> (Default value: 1.0).</p><p>This is the target \"adequacy on loads\" "
        "value "
        "that is used when searching for the \"adequacy on strength\" when in <a "
        "href=\"sec:analysisModesFactorType\">Factor Strength(s)</a> mode.</p><p>Normally this parameter "
        "would "
        "be set at 1.0 so that the factored strength that requires no change to loading is determined.</p>"));
    add(new kfx::PEAttribute<Project, double>(
        &Project::artificialCohesionValue, &Project::setArtificialCohesionValue, "Artificial Cohesion", "4",
        "<p><b>ADVANCED FEATURE</b> (Default value: 0.1 kPa).</p><p>Adds a (generally small) cohesion to "
        "purely "
        "frictional materials when undertaking a Factor Strength(s) analysis. This has the effect of "
        "improving "
        "convergence towards a solution and ensuring that a failure mechanism is identified. (For Imperial "
        "unit "
        "users note that 0.1 kPa = 2.1 psf)"));
    lists.internal.push_back(new kfx::InternalAttribute<Project, QString>(
        &Project::solveTypeName, &Project::setSolveTypeName,
        QCoreApplication::translate("ult::Project", "Change solve type")));
}

Project::Project(int formulation) : lo::Project(formulation) { Settings::layerSettings(); }

Project::~Project() = default;

bool Project::connectToMarkedSolid(Zone* zone) { return zone && dlo::connectToMarkedSolid(*this, *zone); }

void Project::buildSolidChains() { dlo::buildSolidChains(*this, vertexZoneMap()); }

void Project::checkBeforeSolve(DiagnosticMessages& messages) {
    ult::Project::checkBeforeSolve(messages);
    // A layout the machine cannot hold is refused before any of it is built.
    const double multiplier = scaleFactor();
    const QString tooLarge =
        layoutTooLarge(layoutSize(*this, multiplier), memoryAvailable(), refinement(), scalingFellShort());
    if (!tooLarge.isEmpty())
        messages.add(tooLarge, DiagnosticMessages::Error);
    for (const QString& text : discontinuityWarnings(*this, static_cast<int>(refinement())))
        messages.add(text, DiagnosticMessages::Warning);
}

void Project::createConnections() {
    ult::Project::createConnections();
    buildSolidChains();
    if (!connectSolids(*this))
        if (kfx::ApplicationServices* own = services())
            own->messageBox(QCoreApplication::translate("dlo::Project",
                                                        "One or more disconnected solids identified - "
                                                        "unexpected results may be encountered."),
                            0, kfx::OkButton, kfx::NoButton, kfx::OkButton);
}

bool Project::scaleProblem(int attempt) { return scaleNormalisationRow(*this, attempt); }

void Project::allowNoMechanism() {
    if (ult::Matrix* matrix = this->matrix())
        matrix->addNoMechanismColumn(matrix->normalisationRow(), noMechanismFactor());
}

eng::Zone* Project::newZone() {
    auto* zone = new Zone();
    parts.add(zone);
    return zone;
}

lo::Node* Project::createNode(eng::CalculationPoint* point) {
    return new Node(dynamic_cast<ult::CalculationPoint*>(point));
}

void Project::addSelfWeightLoadingFunctions() {
    for (Zone* z : discontinuityZones(*this))
        z->addSelfWeightFunction();
}

void Project::clearLoadingFunctions() {
    for (Zone* z : discontinuityZones(*this))
        z->clearLoadingFunctions();
}

void Project::refreshZoneProperties() {
    for (Zone* z : discontinuityZones(*this))
        z->refreshProperties();
}

void Project::afterSolutionCleared() {
    for (Zone* z : discontinuityZones(*this))
        if (z->is2D())
            z->afterSolutionCleared();
}

void Project::setZonesPickable(bool pickable) {
    for (Zone* z : discontinuityZones(*this)) {
        const std::vector<kfx::Shape*> shapes = z->shapes();
        auto* polygon = shapes.empty() ? nullptr : dynamic_cast<kfx::Polygon*>(shapes.front());
        if (!polygon)
            continue;
        polygon->setPickable(pickable);
        if (pickable)
            z->updateColor();
    }
}

void Project::currentLoadCaseChanged() {
    ult::LoadCase* lc = currentLoadCase();
    // The blocks of the other load cases leave the view with their load case: the load arrows
    // they carried are drawn where the model has them, until this load case's blocks take theirs.
    for (ult::LoadCase* other : loadCases().elements())
        if (other && other != lc && other->solids())
            for (kfx::Shape* shape : other->solids()->elements())
                if (auto* block = dynamic_cast<Solid*>(shape))
                    for (kfx::MarkerView* arrow : block->loadArrows())
                        arrow->setShownOffset(geometry::Vector(0.0, 0.0, 0.0));
    if (!lc || !isLocked())
        return;
    if (lc->status() != 2)
        setZonesPickable(true);
    // This load case's own result at rest: its blocks (built now when it has none yet, at every
    // nodal density: building them takes a small part of a solve) in place of the model's zones,
    // or the model itself when it has no mechanism.
    viewDeformation(0.0);
}

void Project::update_display(double value) { viewDeformation(value * 0.01); }

void Project::viewDeformation(const double& scale) {
    viewScale_ = scale;
    ult::Project::viewDeformation(scale);
}

void Project::reset() {
    // Blocks drawn displaced go back while their solution still exists: the load arrows they
    // carried return to the model with them, and nothing is drawn from the cleared solution.
    if (viewScale_ != 0.0) {
        ult::LoadCase* lc = currentLoadCase();
        if (lc && lc->status() == 2)
            viewDeformation(0.0);
        viewScale_ = 0.0;
    }
    lo::Project::reset();
    // The model is edited undeformed again: the zones a deformed solution hid are shown.
    for (Zone* z : discontinuityZones(*this))
        z->showForDeformation(0.0);
    hideKeptShapes();
    setZonesPickable(true);
}

void Project::showSolved() {
    if (!hiddenShapesKept_)
        keepHiddenShapes();
    lo::Project::showSolved();
}

namespace {

/// Every shape of the zone that its display operations reach: its region's and its own.
template <class F> void eachZoneShape(const Zone& zone, F visit) {
    for (kfx::Shape* shape : zone.shapes())
        if (shape)
            visit(*shape);
    if (ContainerOfContainers<kfx::Shape>* own = zone.shapeContainers())
        for (IteratorOfIterators<kfx::Shape> it(own); !it.atEnd(); ++it)
            if (kfx::Shape* shape = *it)
                visit(*shape);
}

} // namespace

void Project::keepHiddenShapes() {
    // A model keeps some shapes hidden while it is edited (the boundaries and vertices of a read
    // file that carries no shown flag for them). The solution's display shows or hides every zone
    // as a whole; this is what the reset puts back.
    hiddenBeforeSolve_.clear();
    for (Zone* z : discontinuityZones(*this))
        eachZoneShape(*z, [this](kfx::Shape& shape) {
            if (shape.hasView() && !shape.isShown())
                hiddenBeforeSolve_.emplace(&shape, shape.key());
        });
    hiddenShapesKept_ = true;
}

void Project::hideKeptShapes() {
    if (!hiddenShapesKept_)
        return;
    const auto wasHidden = [this](const kfx::Shape& shape) {
        return hiddenBeforeSolve_.count({&shape, shape.key()}) > 0;
    };
    for (Zone* z : discontinuityZones(*this))
        eachZoneShape(*z, [&wasHidden](kfx::Shape& shape) {
            if (shape.isShown() && wasHidden(shape))
                shape.hideView();
        });
    hiddenBeforeSolve_.clear();
    hiddenShapesKept_ = false;
}

ColouredGrid Project::plotContour(int component, ContourDisplay* display) {
    if (display)
        display->clearGroups();
    ColouredGrid grid(contourSamples(*this, component));
    if (display)
        display->addColouredGrid(grid, 0);
    return grid;
}

} // namespace dlo
