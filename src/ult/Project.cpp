/*
 * Keeps the load cases and design-factor sets of an ultimate-limit project, creating, finding and
 * deleting them, and registers the project's solve options for its XML file. Both sorts are
 * numbered from 1 towards callers but from 0 inside their containers, and the current load case is
 * remembered as an index from 0. Load cases point at design-factor sets, so shrinking or tearing
 * down has to clear or remove the pointer before the set goes. The solver is made on first use,
 * and views are told of a new current load case only while this project is the one shown.
 */
#include "ult/Project.h"

#include "eng/DesignFactors.h"
#include "eng/Load.h"
#include "eng/Solver.h"
#include "eng/Zone.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "ult/FOSFinder.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/ProjectSignals.h"
#include "ult/Settings.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"
#include "ult/ZoneBoundLoad.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>

namespace ult {

namespace {
const QString projectTag = QStringLiteral("ult_Project");
const QString projectClass = QStringLiteral("ult::Project");

// For messages about numbers counted from 1: n = 5 with 3 load cases reads "Index 5 is out of
// range 1 - 3".
QString outOfRange(unsigned n, int count) {
    return QStringLiteral("Index %1 is out of range 1 - %2").arg(n).arg(count);
}
} // namespace

KFX_DEFINE_OBJECT(Project, eng::Project)
KFX_DEFINE_LEVEL_XML(Project, projectTag, projectClass)

void Project::describeAttributes(kfx::AttributeSet& lists) {
    using kfx::XmlAttribute;
    // The number itself is the attribute's value, 0 for FactorLoads and 1 for FactorStrengths, so
    // renumbering the enum would change what existing project files mean.
    auto* solveType = XmlAttribute<Project, int>::make(&Project::solveType, &Project::setSolveType,
                                                       "solveType", projectTag);
    solveType->setDefault(kfx::Variant(0));
    solveType->setRange(kfx::ValueRange::oneOf({FactorLoads, FactorStrengths}));
    lists.xml.push_back(solveType);
    // The setters of this option and the next three take a pointer, so small lambdas adapt them to
    // the attribute's accessor form.
    auto* tolerance = new XmlAttribute<Project, double>(
        [](const Project& p) { return p.factorStrengthTolerance(); },
        [](Project& p, const double& v) { p.setFactorStrengthTolerance(&v); }, "factorStrengthTolerance",
        projectTag);
    tolerance->setDefault(kfx::Variant(1.0));
    tolerance->setRange(kfx::ValueRange::between(0, 100)); // per cent
    lists.xml.push_back(tolerance);
    auto* adequacy =
        new XmlAttribute<Project, bool>([](const Project& p) { return p.useSystemAdequacyForFOS(); },
                                        [](Project& p, const bool& v) { p.setUseSystemAdequacyForFOS(&v); },
                                        "useSystemAdequacyForFOS", projectTag);
    adequacy->setDefault(kfx::Variant(true));
    lists.xml.push_back(adequacy);
    auto* cohesion =
        new XmlAttribute<Project, double>([](const Project& p) { return p.artificialCohesion(); },
                                          [](Project& p, const double& v) { p.setArtificialCohesion(&v); },
                                          "artificialStrengthIntercept", projectTag);
    cohesion->setDefault(kfx::Variant(0.1));
    cohesion->setRange(kfx::ranges::strength());
    lists.xml.push_back(cohesion);
    auto* target = new XmlAttribute<Project, double>(
        [](const Project& p) { return p.targetLoadFactor(); },
        [](Project& p, const double& v) { p.setTargetLoadFactor(&v); }, "targetAF", projectTag);
    target->setDefault(kfx::Variant(1.0));
    target->setRange(kfx::ValueRange::between(0, kfx::ranges::largestFactor));
    lists.xml.push_back(target);
    // Bound straight to the member, so no setter runs on access. Any value but 0 makes
    // isEvolving() true for the project.
    auto* evolving = new kfx::XmlAttributeDirect<Project, unsigned int>(&Project::evolvingIterationNo_,
                                                                        "evolvingIterationNo", projectTag);
    evolving->setDefault(kfx::Variant(0u));
    evolving->setRange(kfx::ranges::count());
    lists.xml.push_back(evolving);
    auto* convection = new kfx::XmlAttributeDirect<Project, bool>(&Project::useModelConvection_,
                                                                  "useModelConvection", projectTag);
    convection->setDefault(kfx::Variant(false));
    lists.xml.push_back(convection);
}

// The qualified name picks the process-wide index in kfx instead of the member function of the
// same name; the index each project keeps for itself stays as it is.
void Project::resetProcessState() { kfx::setCurrentLoadCaseIndex(-1); }

// The two containers are plain pointers that the destructor deletes by hand, because their
// elements must go in a fixed order. No solver, run or load case exists yet.
Project::Project(int formulation) : formulation_(formulation) {
    designFactors_ = new Container<eng::DesignFactors>(this, QStringLiteral("designFactors"));
    loadCases_ = new Container<LoadCase>(this, QStringLiteral("loadCases"));
    signals_ = std::make_unique<ProjectSignals>(*this);
}

// The order matters: the solver first, then the run with its program, then the load cases, and
// last the sets they point at.
Project::~Project() {
    Solver::release(std::move(solver_));
    // The program goes before the zones that keep rows and columns of it.
    run_.reset();
    // Load cases first: they refer to the design-factor sets.
    for (Container<LoadCase>* c : {loadCases_})
        if (c) {
            // The elements are copied out first, since clear() empties the container; deleting
            // after it means the container never lists a deleted load case.
            const std::vector<LoadCase*> held = c->elements();
            c->clear();
            for (LoadCase* l : held)
                delete l;
        }
    if (designFactors_) {
        const std::vector<eng::DesignFactors*> held = designFactors_->elements();
        designFactors_->clear();
        for (eng::DesignFactors* d : held)
            delete d;
    }
    // This list holds bare pointers, so emptying it deletes nothing; it is done before the
    // containers themselves are deleted.
    levelContainers_.clear();
    delete loadCases_;
    delete designFactors_;
}

int Project::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void Project::setSolveType(const int& type) { solveType_ = type; }

// Starts from the present type, so an unknown text sets the same value again. The virtual setter
// is called in either case.
void Project::solveTypeAttrib(const QString& name) {
    int type = solveType_;
    if (name == solveTypeText(FactorLoads))
        type = FactorLoads;
    else if (name == solveTypeText(FactorStrengths))
        type = FactorStrengths;
    else
        kfx::diagnostic("Unknown type", "ult::Project::solveTypeAttrib", __LINE__, __FILE__);
    setSolveType(type);
}

// These texts are also the keys solveTypeAttrib compares with, so they must stay untranslated;
// solveTypeName gives the ones for display.
QString Project::solveTypeText(int type) {
    switch (type) {
    case FactorLoads:
        return QStringLiteral("Factor Load(s)");
    case FactorStrengths:
        return QStringLiteral("Factor Strength(s)");
    default:
        return QStringLiteral("Unknown type");
    }
}

QString Project::solveTypeName(int type) {
    switch (type) {
    case FactorLoads:
        return QCoreApplication::translate("ult::Project", "Factor Load(s)");
    case FactorStrengths:
        return QCoreApplication::translate("ult::Project", "Factor Strength(s)");
    default:
        return QString();
    }
}

void Project::updateView() {
    eng::Project::updateView();
    // Asks without a diagnostic, because a project that has no load case yet is updated too.
    if (LoadCase* current = currentLoadCaseIfAny())
        current->showLoads();
}

int Project::loadCaseCount() const { return static_cast<int>(loadCases_->count()); }

LoadCase* Project::loadCase(const unsigned& n) const {
    // 0 has to be refused before the subtraction, as n - 1 is unsigned and would wrap to a huge
    // index.
    if (n >= 1 && n <= loadCases_->count())
        return loadCases_->at(n - 1);
    kfx::diagnostic(outOfRange(n, loadCaseCount()), "ult::Project::loadCase", __LINE__, __FILE__);
    return nullptr;
}

LoadCase* Project::createLoadCase() {
    auto* made = new LoadCase(this);
    made->setName(LoadCase::defaultName(0, this));
    return made;
}

void Project::setLoadCaseCount(const unsigned& n) {
    if (n < loadCases_->count()) {
        // n < count means there is at least one load case, so index 0 exists here even when n is
        // 0.
        loadCases_->at(0)->makeCurrent();
        while (loadCases_->count() > n) {
            // Always takes the element at n, since later ones move down after each removal: with 4
            // load cases and n = 2, index 2 is removed twice and the first two stay.
            LoadCase* doomed = loadCases_->at(n);
            loadCases_->remove(doomed);
            // An index at or past n would point beyond the cases that remain, so it goes back to
            // 0. When n is 0 that index finds nothing until a load case is added.
            if (currentLoadCaseIfAny() == doomed || currentLoadCaseIndex_ >= static_cast<int>(n))
                setCurrentLoadCaseIndex(0);
            delete doomed;
        }
    }
    // Each load case is added before the next is made, because its default name follows from the
    // project's count.
    while (loadCases_->count() < n)
        loadCases_->add(createLoadCase());
}

void Project::makeFirstLoadCase() {
    if (loadCaseCount() > 0)
        return;
    setLoadCaseCount(1);
    // Only an empty container is filled: asking for a count of 1 otherwise would delete every set
    // after the first.
    if (designFactorsCount() == 0)
        setDesignFactorsCount(1);
    loadCase(1)->setDesignFactors(designFactors(1));
    loadCase(1)->makeCurrent();
}

std::vector<eng::Load*> Project::addLoad(int number,
                                         const std::function<std::unique_ptr<eng::Load>()>& make) {
    // A project without a load case is about to get its first.
    if (number != allLoadCases && (number < 1 || number > std::max(1, loadCaseCount())))
        throw kfx::Exception("Index out of range\n");
    makeFirstLoadCase();
    std::vector<eng::Load*> added;
    for (int n = 1; n <= loadCaseCount(); ++n) {
        if (number != allLoadCases && n != number)
            continue;
        // make runs once per chosen load case, so no two share a load; a null result skips that
        // load case.
        std::unique_ptr<eng::Load> load = make();
        if (!load)
            continue;
        LoadCase* target = loadCase(static_cast<unsigned>(n));
        // The pointer is released only after the container has taken the load, so an exception
        // from add still frees it.
        target->loads().add(load.get());
        added.push_back(load.release());
        // Only the current load case is drawn: the loads of another come into view with it.
        if (target != currentLoadCase()) {
            target->view();
            target->hideView();
        }
    }
    return added;
}

QStringList Project::loadCaseNames() const {
    QStringList names;
    for (LoadCase* l : loadCases_->elements())
        names << l->name();
    return names;
}

QString Project::firstLoadCaseName() const {
    return loadCases_->count() > 0 ? loadCases_->at(0)->name() : QString();
}

// The stored index is not checked against the count when it is set, so this lookup does it; an
// index of 2 with 2 load cases gives null.
LoadCase* Project::currentLoadCaseIfAny() const {
    const int index = currentLoadCaseIndex_;
    if (index < 0 || index >= loadCaseCount())
        return nullptr;
    return loadCases_->at(static_cast<unsigned>(index));
}

LoadCase* Project::currentLoadCase() const {
    LoadCase* current = currentLoadCaseIfAny();
    if (!current)
        kfx::diagnostic("No ult load case corresponds to the current mpl problem in the matrix",
                        "ult::Project::currentLoadCase", __LINE__, __FILE__);
    return current;
}

int Project::setCurrentLoadCase(LoadCase* loadCase) {
    setCurrentLoadCaseIndex(loadCase ? loadCases_->indexOf(loadCase) : -1);
    return currentLoadCaseIndex_;
}

void Project::setCurrentLoadCaseIndex(int index) {
    // Any negative index is stored as -1, the one value for "none".
    currentLoadCaseIndex_ = index >= 0 ? index : -1;
    // The views show the load case of the open project only.
    if (services() && services()->isShown(*this))
        kfx::setCurrentLoadCaseIndex(currentLoadCaseIndex_);
}

void Project::clearLoadInfos() {
    // The load cases and their loads go before the base clears the load definitions.
    setLoadCaseCount(0);
    eng::Project::clearLoadInfos();
}

int Project::designFactorsCount() const { return static_cast<int>(designFactors_->count()); }

eng::DesignFactors* Project::designFactors(const unsigned& n) const {
    if (n >= 1 && n <= designFactors_->count())
        return designFactors_->at(n - 1);
    kfx::diagnostic(outOfRange(n, designFactorsCount()), "ult::Project::designFactors", __LINE__, __FILE__);
    return nullptr;
}

eng::DesignFactors* Project::createDesignFactors() { return new eng::DesignFactors(); }

void Project::setDesignFactorsCount(const unsigned& n) {
    while (designFactors_->count() > n) {
        // As with load cases, the element at n is taken until n are left: 3 sets shrunk to 1 lose
        // index 1 twice.
        eng::DesignFactors* doomed = designFactors_->at(n);
        designFactors_->remove(doomed);
        // No load case may keep pointing at a set that is gone.
        for (LoadCase* l : loadCases_->elements())
            if (l->designFactors() == doomed)
                l->setDesignFactors(nullptr);
        delete doomed;
    }
    while (designFactors_->count() < n)
        designFactors_->add(createDesignFactors());
}

int Project::designFactorsNumber(const QString& name) const {
    for (unsigned i = 0; i < designFactors_->count(); ++i)
        if (designFactors_->at(i)->name() == name)
            return static_cast<int>(i) + 1;
    return -1;
}

void Project::copyZoneLoads(eng::Zone* copy, eng::Zone* source) {
    // Inserting the pair is also the test for a repeat. It is recorded even when no load is found,
    // so a later call for the same pair copies nothing until clearCopiedZonePairs.
    if (!copy || !source || !copiedZonePairs_.insert({copy, source}).second)
        return;
    for (LoadCase* loadCase : loadCases_->elements()) {
        // A copy of the list, because the loop adds loads to the same container.
        const std::vector<eng::Load*> loads = loadCase->loads().elements();
        for (eng::Load* load : loads) {
            if (!load || boundZone(load) != source)
                continue;
            // A load without a definition has nothing to be copied from.
            eng::Load* made = copyBoundLoadFor(*load, copy);
            // Null means there was nothing to copy; the other loads still follow.
            if (!made)
                continue;
            made->setDirection(load->direction());
            made->setAdequacy(load->adequacy());
            loadCase->loads().add(made);
        }
        loadCase->showLoads();
    }
}

bool Project::updateZonePressureLoads(eng::Zone* zone) {
    for (LoadCase* loadCase : loadCases_->elements())
        for (eng::Load* load : loadCase->loads().elements())
            if (isPressureLoad(load) && boundZone(load) == zone)
                load->update();
    return false;
}

Solver& Project::solver() {
    // Made late, so a project that is never solved has no solver; callers that must not create one
    // use solverIfMade or existingSolver.
    if (!solver_)
        solver_ = std::make_unique<Solver>(*this);
    return *solver_;
}

eng::Solver* Project::solverIfMade() const { return solver_.get(); }

void Project::reset() {
    // An unlocked project is edited again: its mechanism, blocks and per-case shapes go (unless
    // an evolving solve keeps them for its next iteration), else they stay drawn and pickable
    // over the model being edited.
    if (solver_)
        solver_->clearSolution();
    eng::Project::reset();
}

} // namespace ult
