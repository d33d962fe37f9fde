#include "ult/LoadCase.h"

#include "eng/DesignFactors.h"
#include "eng/Load.h"
#include "eng/Zone.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/shapes/Shape.h"
#include "mpl/Problem.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Zone.h"
#include "ult/ZoneBoundLoad.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace ult {

namespace {
const QString caseTag = QStringLiteral("ult_LoadCase");
const QString caseClass = QStringLiteral("ult::LoadCase");

/// The project that holds the load case; null for a case in no project (made and not yet added):
/// such a case has no program, no zones and no project to make it current in.
Project* projectOf(const LoadCase& loadCase) { return loadCase.owningProjectAs<Project>(); }

/// The camera of the window's view of the project; null while the window shows another.
kfx::ViewerCamera* cameraShowing(const Project* project) {
    const kfx::ApplicationServices* services = project ? project->services() : nullptr;
    return services ? services->cameraShowing(*project) : nullptr;
}

/// Removes every shape from the container; each shape's remove operation deletes it.
void dropShapes(Container<kfx::Shape>* shapes) {
    if (!shapes)
        return;
    const std::vector<kfx::Shape*> held = shapes->elements();
    shapes->clear();
    for (kfx::Shape* s : held)
        if (s)
            s->remove();
}
} // namespace

KFX_DEFINE_OBJECT(LoadCase, kfx::LoadCase)
KFX_DEFINE_LEVEL_XML(LoadCase, caseTag, caseClass)

void LoadCase::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(new kfx::XmlAttributePointerDirect<LoadCase, eng::DesignFactors>(&LoadCase::factors_,
                                                                                         "factors", caseTag));
}

LoadCase::LoadCase() : LoadCase(nullptr) {}

LoadCase::LoadCase(const kfx::ProjectContext* madeForProject) {
    madeFor(madeForProject);
    solveDiagramsPart_ = std::make_unique<kfx::Part>();
    solveDiagramsPart_->parent(this);
    solveDiagrams_ = new Container<kfx::Shape>(solveDiagramsPart_.get(), QStringLiteral("solve_diagrams"));
    clickDiagramsPart_ = std::make_unique<kfx::Part>();
    clickDiagramsPart_->parent(this);
    clickDiagrams_ = new Container<kfx::Shape>(clickDiagramsPart_.get(), QStringLiteral("click_diagrams"));
    setName(defaultName(0));
    loads_ = new Container<eng::Load>(this, QStringLiteral("Loads"));
}

LoadCase::LoadCase(int prototype) : kfx::LoadCase(prototype) {}

LoadCase::~LoadCase() {
    if (loads_) {
        const std::vector<eng::Load*> held = loads_->elements();
        loads_->clear();
        for (eng::Load* l : held)
            delete l;
    }
    dropShapes(solveDiagrams_);
    dropShapes(clickDiagrams_);
    levelContainers_.clear();
    delete loads_;
    delete solveDiagrams_;
    delete clickDiagrams_;
    clickDiagramsPart_.reset();
    solveDiagramsPart_.reset();
}

int LoadCase::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void LoadCase::parentChanged(kfx::Parent* newParent) {
    kfx::LoadCase::parentChanged(newParent);
    if (auto* project = dynamic_cast<Project*>(newParent))
        usesInitialProblem_ = project->takeInitialProblem();
}

QString LoadCase::defaultName(int number, const Project* project) {
    if (number == 0)
        number = (project ? project->loadCaseCount() : 0) + 1;
    return QCoreApplication::translate("ult::LoadCase", "%1 %2")
        .arg(QStringLiteral("Scenario"), 0, QLatin1Char(' '))
        .arg(number, 0, 10, QLatin1Char(' '));
}

double LoadCase::solutionValue() { return problem_ ? problem_->objective() * problem_->scale() : 0.0; }

double LoadCase::problemScale() const { return problem_ ? problem_->scale() : 1.0; }

void LoadCase::attachProblem(Matrix& program) {
    problem_ = usesInitialProblem_ ? program.firstProblem() : program.addProblem();
    setStatus(0);
}

void LoadCase::makeCurrent() {
    kfx::Object::activate();
    // A problem of a replaced program is gone: only the project's program's problems are made
    // current.
    if (Matrix* matrix = projectOf(*this) ? projectOf(*this)->matrix() : nullptr;
        problem_ && matrix &&
        std::find(matrix->problems().begin(), matrix->problems().end(), problem_) != matrix->problems().end())
        matrix->setCurrentProblem(problem_);
    if (Project* project = projectOf(*this)) {
        if (LoadCase* current = project->currentLoadCaseIfAny(); current && current != this)
            current->deactivate();
        project->setCurrentLoadCase(this);
    }
    // The camera shows the open project; a load case of another project leaves it alone.
    if (perCaseView())
        if (kfx::ViewerCamera* camera = cameraShowing(projectOf(*this))) {
            if (!savedView().isEmpty())
                camera->importView(savedView());
            camera->set3D(view3D());
        }
    showLoads();
    showView();
}

void LoadCase::deactivate() {
    // Only a case of the project the camera shows keeps the camera's view.
    if (perCaseView())
        if (kfx::ViewerCamera* camera = cameraShowing(projectOf(*this))) {
            setSavedView(camera->saveView());
            setView3D(camera->is3D());
        }
    // Only the view goes: a load case that is not current is still part of the project, and an
    // inactive object is left out of the project file and of the undo snapshots.
    hideView();
}

void LoadCase::reset() {
    dropShapes(solveDiagrams_);
    dropShapes(clickDiagrams_);
    problem_ = nullptr;
    kfx::LoadCase::reset();
}

int LoadCase::updateStatus() {
    Matrix* matrix = projectOf(*this) ? projectOf(*this)->matrix() : nullptr;
    if (!matrix || matrix->status() != mpl::Optimal)
        return 1;
    setDeformationScale(0.0);
    largestDisplacement_ = 0.0;
    Project* project = projectOf(*this);
    if (project)
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<Zone*>(part))
                zone->createSolids();
    setStatus(2);
    if (largestDisplacement_ > 0.0 && project) {
        const kfx::BoundingBox& box = project->boundingBox();
        const double diagonal = std::hypot(box.maxX() - box.minX(), box.maxY() - box.minY());
        displacementScale_ = diagonal * 0.03 / std::max(1e-6, largestDisplacement_);
    }
    return 2;
}

QString LoadCase::designFactorsName() const { return factors_ ? factors_->name() : QString(); }

void LoadCase::showLoads() {
    // A load read from a file has no view yet: showing it makes one.
    for (eng::Load* l : loads_->elements())
        if (l)
            l->setShown(true);
}

void LoadCase::removeZoneLoads(eng::Zone* zone) {
    const std::vector<eng::Load*> held = loads_->elements();
    for (eng::Load* l : held) {
        if (boundZone(l) == zone) {
            loads_->remove(l);
            delete l;
        }
    }
}

void LoadCase::setSolveDiagramsVisible(const bool& visible) {
    if (visible)
        solveDiagramsPart_->showView();
    else
        solveDiagramsPart_->hideView();
}

void LoadCase::resetDisplacementScales(Project& project) {
    for (LoadCase* l : project.loadCases().elements())
        l->displacementScale_ = 0.0;
}

void LoadCase::updateZones() {
    if (Project* project = projectOf(*this))
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<Zone*>(part))
                zone->updateForLoadCases();
}

} // namespace ult
