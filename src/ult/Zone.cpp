/*
 * Connects an engineering zone to the load cases of its project. prepareSolve turns attached and
 * pressure loads into one fixed and one adequacy resultant per load case, stored at the load
 * case's position and read back through index-checked accessors; the same pass fills factors keyed
 * by mathematical problem. Virtual partial-factor methods let derived zones change the weighting
 * without touching that loop. Once results exist, the zone shifts its calculation points for
 * display and tests its yield points, descending into nested zones first. Solve data lives until
 * the next prepareSolve or clearSolution.
 */
#include "ult/Zone.h"

#include "eng/Load.h"
#include "kfx/app/Project.h"
#include "kfxcore/Exception.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/StraightLine.h"
#include "mpl/Coefficient.h"
#include "ult/CalculationPoint.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveRun.h"
#include "ult/YieldPoint.h"
#include "ult/ZoneBoundLoad.h"

#include <atomic>

namespace ult {

namespace {
const QString zoneTag = QStringLiteral("ult_Zone");
const QString zoneClass = QStringLiteral("ult::Zone");
} // namespace

// The run's project takes precedence over the owning one, so load cases and settings come from the
// project being solved even where the two differ.
Project* Zone::solvedProject() const {
    const SolveRun* solve = run();
    if (solve && solve->project())
        return solve->project();
    // The project whose parts hold the zone, directly or through a part or zone it is nested in.
    return owningProjectAs<Project>();
}

KFX_DEFINE_OBJECT(Zone, eng::Zone)
KFX_DEFINE_LEVEL_IO(Zone, zoneTag, zoneClass)
KFX_DEFINE_LEVEL_APPLY(Zone)
KFX_DEFINE_LEVEL_TREE(Zone)

void Zone::describeAttributes(kfx::AttributeSet&) {}

Zone::Zone(eng::PhysicalDefinition* definition) : eng::Zone(definition) {
    // Kept in this level's own list: the engineering zone's containers stay as they are.
    materials_ = new Container<kfx::Object>(this, QStringLiteral("Materials"), false);
    // This list holds a second raw pointer to the container; ownership stays with materials_,
    // which the destructor deletes.
    levelContainers_.push_back(materials_);
}

// A prototype has no materials container: materials_ stays null, which is why the methods below
// test it. materials() dereferences it and must not be called on a prototype.
Zone::Zone(int prototype) : eng::Zone(prototype) {}

Zone::~Zone() {
    // The loads on the zone are held by its own project's load cases; a zone in no project has
    // none on it.
    if (Project* project = owningProjectAs<Project>())
        for (LoadCase* loadCase : project->loadCases().elements())
            loadCase->removeZoneLoads(this);
    // The pointers are copied out first because clear() empties the list they come from. Clearing
    // before deleting means the container holds no pointer to a destroyed material, and the parent
    // test spares objects that belong to someone else.
    if (materials_) {
        const std::vector<kfx::Object*> held = materials_->elements();
        materials_->clear();
        for (kfx::Object* m : held)
            if (m && m->parent() == static_cast<kfx::Parent*>(this))
                delete m;
    }
    levelContainers_.clear();
    delete materials_;
}

// Every call advances one counter shared by all zones, so asking twice gives two numbers, starting
// at 1. The atomic keeps concurrent callers from getting the same one.
int Zone::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void Zone::removeChild(kfx::Object* child) {
    if (materials_)
        materials_->remove(child);
    eng::Zone::removeChild(child);
}

unsigned int Zone::containedObjectNumber() const {
    return eng::Zone::containedObjectNumber() + (materials_ ? materials_->count() : 0u);
}

SolveRun* Zone::run() const { return SolveRun::of(solveRun()); }

Matrix* Zone::program() const { return solveRun() ? &run()->matrix() : nullptr; }

void Zone::prepareSolve(eng::SolveRun& run) {
    eng::Zone::prepareSolve(run);
    // The lists below are appended to, so old entries must go first: preparing twice for two load
    // cases would otherwise leave four entries and shift the meaning of the indices.
    releaseSolveData();
    Project* project = solvedProject();
    selfWeightProblemFactors_ = std::make_unique<mpl::ProblemFactors>();
    adequacyFxProblemFactors_ = std::make_unique<mpl::ProblemFactors>();
    adequacyFyProblemFactors_ = std::make_unique<mpl::ProblemFactors>();
    adequacyMzProblemFactors_ = std::make_unique<mpl::ProblemFactors>();
    // Set even without a project. The factor objects then exist but are empty, and the indexed
    // accessors throw for any index because their lists have no entries.
    prepared_ = true;
    if (project) {
        // When set, every load goes to the adequacy resultant; otherwise only live loads do. With
        // a live load of 5 and another type of 8, both along FY and with factor 1.0, the usual
        // split is adequacy 5 and fixed 8; with this flag it is 13 and 0.
        const bool allAdequacy =
            project->solveType() == Project::FactorStrengths && project->useSystemAdequacyForFOS();
        const bool withLoads = loadsEnterAnalysis();
        for (LoadCase* loadCase : project->loadCases().elements()) {
            auto adequacyLoad = std::make_unique<eng::AttachedLoad>();
            auto fixedLoad = std::make_unique<eng::AttachedLoad>();
            for (eng::AttachedLoad* load : loads()->elements()) {
                if (!load || !withLoads)
                    continue;
                // The zone's own loads are never changed: a factored copy is added.
                kfx::BaseLoad factored(load->FX(), load->FY(), load->FZ(), load->MX(), load->MY(), load->MZ(),
                                       load->type());
                factored.scale(loadPartialFactor(*load, *loadCase));
                const bool scaled = allAdequacy || load->type() == kfx::BaseLoad::Live;
                (scaled ? adequacyLoad : fixedLoad)->add(factored);
            }
            // The pressure loads of this load case on a solid this zone bounds from above.
            for (eng::Load* load : loadCase->loads().elements()) {
                // A null solid skips the load: the zone's loads are switched off, the load is no
                // pressure load, or it is bound to no zone. FZ is negated because
                // pressureComponents expects a downward pressure as positive, so FZ = -10 enters
                // as q = 10.
                eng::Zone* solid = withLoads && isPressureLoad(load) ? boundZone(load) : nullptr;
                double shear = 0.0, normal = 0.0;
                if (!solid || !pressureComponents(*solid, -load->FZ(), shear, normal))
                    continue;
                kfx::BaseLoad factored(shear, normal, 0.0, 0.0, 0.0, 0.0, load->type());
                factored.scale(pressurePartialFactor(*load, *loadCase));
                const bool scaled = allAdequacy || load->type() == kfx::BaseLoad::Live;
                (scaled ? adequacyLoad : fixedLoad)->add(factored);
            }
            const double selfWeight = selfWeightPartialFactor(*loadCase);
            // The three lists grow by one entry per load case, in the project's order; that shared
            // position is the index the accessors take.
            selfWeightFactors_.push_back(selfWeight);
            mpl::Problem* problem = loadCase->problem();
            selfWeightProblemFactors_->add(problem, selfWeight);
            // Only the adequacy resultant is registered per problem, and only its in-plane
            // components and moment. The fixed resultant is reached through fixedLoad().
            adequacyFxProblemFactors_->add(problem, adequacyLoad->FX());
            adequacyFyProblemFactors_->add(problem, adequacyLoad->FY());
            adequacyMzProblemFactors_->add(problem, adequacyLoad->MZ());
            adequacyLoads_.push_back(std::move(adequacyLoad));
            fixedLoads_.push_back(std::move(fixedLoad));
        }
    }
    // A snapshot: a later geometry change shows only after the next preparation, and releasing the
    // solve data leaves the sign as it was.
    solidAboveSign_ = isSolidAbove() ? 1.0 : -1.0;
}

double Zone::pressurePartialFactor(const eng::Load&, LoadCase&) { return 1.0; }

bool Zone::pressureComponents(const eng::Zone& solid, double q, double& shear, double& normal) const {
    if (!is1D() || !solid.is2D() || !isFreeBoundary() || !isAdjacentBody(&solid))
        return false;
    // The first straight line of non-zero length decides for the whole zone; other shapes and
    // degenerate lines are passed over. With none usable the answer is false.
    for (kfx::Shape* shape : shapes()) {
        const auto* line = dynamic_cast<const kfx::StraightLine*>(shape);
        kfx::Point* first = nullptr;
        kfx::Point* last = nullptr;
        bool clockwise = false;
        if (!line)
            continue;
        line->orientedPoints(first, last, clockwise);
        if (!first || !last || first->distance(*last) <= 0.0)
            continue;
        // A boundary's loads hold a shear along the boundary (the outward normal turned by -pi/2)
        // and a normal stress into the solid: a downward pressure q has q times the components of
        // the solid's outward normal.
        const geometry::Vector outward = kfx::StraightLine::normal(first, last, clockwise);
        // Rejects vertical sides and undersides; the small tolerance keeps rounding in a vertical
        // line's normal from counting as facing up.
        if (outward.y() <= 1e-9)
            return false;
        // For an outward normal (0.6, 0.8) and q = 10, shear is 6 and normal is 8.
        shear = q * outward.x();
        normal = q * outward.y();
        return true;
    }
    return false;
}

void Zone::clearSolution() {
    eng::Zone::clearSolution();
    releaseSolveData();
}

// Pointers from the problem-factor getters and references from fixedLoad() or adequacyLoad()
// dangle after this call. It is harmless to repeat, as on a zone that was not prepared.
void Zone::releaseSolveData() {
    fixedLoads_.clear();
    adequacyLoads_.clear();
    selfWeightFactors_.clear();
    selfWeightProblemFactors_.reset();
    adequacyFxProblemFactors_.reset();
    adequacyFyProblemFactors_.reset();
    adequacyMzProblemFactors_.reset();
    prepared_ = false;
}

namespace {
// The index counts from 0 but the message from 1: index 2 with two load cases reports scenario 3,
// prepared for 2.
void checkIndex(bool prepared, std::size_t index, std::size_t count) {
    if (!prepared || index >= count)
        throw kfx::Exception(
            QStringLiteral("The zone has no solve data for scenario %1: it was prepared for %2 scenario(s).")
                .arg(index + 1)
                .arg(count)
                .toUtf8()
                .constData(),
            -1, false);
}
} // namespace

const eng::AttachedLoad& Zone::fixedLoad(std::size_t index) const {
    checkIndex(prepared_, index, fixedLoads_.size());
    return *fixedLoads_[index];
}

const eng::AttachedLoad& Zone::adequacyLoad(std::size_t index) const {
    checkIndex(prepared_, index, adequacyLoads_.size());
    return *adequacyLoads_[index];
}

double Zone::selfWeightFactor(std::size_t index) const {
    checkIndex(prepared_, index, selfWeightFactors_.size());
    return selfWeightFactors_[index];
}

double Zone::loadPartialFactor(const eng::AttachedLoad&, LoadCase&) { return 1.0; }

double Zone::selfWeightPartialFactor(LoadCase&) { return 1.0; }

// The forced answer is derived on each call and not stored, so the zone's own flag shows again as
// soon as the project is unlocked or its mode changes.
bool Zone::adequacy() const {
    const Project* project = solvedProject();
    if (project && !project->isSavingFile() && project->isLocked() &&
        project->solveType() == Project::FactorStrengths && project->useSystemAdequacyForFOS())
        return true;
    return eng::Zone::adequacy();
}

// Walks a copy of each list, so a visitor may add or remove shapes without invalidating the loop.
// Containers that are null are skipped.
template <class F> void Zone::eachShape(F visit) const {
    for (Container<kfx::Shape>* c :
         {pointsContainer(), linesContainer(), facetsContainer(), solidsContainer(), shapesContainer()})
        if (c)
            for (kfx::Shape* s : std::vector<kfx::Shape*>(c->elements()))
                if (s)
                    visit(s);
}

template <class F> void Zone::eachNestedZone(F visit) const {
    if (Container<kfx::Part>* parts = partsContainer())
        for (kfx::Part* p : std::vector<kfx::Part*>(parts->elements()))
            if (auto* zone = dynamic_cast<Zone*>(p))
                visit(*zone);
}

void Zone::updateDeformedDisplay(double* scale) {
    eachNestedZone([scale](Zone& zone) { zone.updateDeformedDisplay(scale); });
    // A null scale counts as 0, which makes every shift zero, so no point is displaced.
    const double c = Settings::of(solvedProject()).displacementScaleFactor() * (scale ? *scale : 0.0);
    if (Container<kfx::Shape>* points = pointsContainer())
        for (kfx::Shape* s : points->elements()) {
            auto* point = dynamic_cast<CalculationPoint*>(s);
            if (!point)
                continue;
            // Bit k of the mask says whether the point has a term along axis k; axes without one
            // stay 0. A solved component of 4 with c = 0.1 gives a shift of 0.5 * 4 * 0.1 = 0.2.
            const int mask = point->xTerms();
            double d[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 3; ++k)
                if (mask & (1 << k))
                    d[k] = 0.5 * point->solvedComponent(1u << k) * c;
            if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > 1e-10)
                point->setDisplacement(geometry::Vector(d[0], d[1], d[2]));
        }
}

bool Zone::checkYieldPoint(kfx::Shape* shape, double threshold, bool add) {
    auto* point = dynamic_cast<YieldPoint*>(shape);
    if (!point)
        return false;
    // The ratio is recomputed on each call, so it is read once and kept. From 3.0 upwards it is
    // lowered by 2: 3.5 is judged and recorded as 1.5, while 3.0 becomes 1.0 and does not pass a
    // threshold of 1.00001.
    double r = point->yieldRatio();
    if (r >= 3.0)
        r -= 2.0;
    // Written as a negated comparison so that a NaN ratio also counts as not violated.
    if (!(r > threshold))
        return false;
    if (add)
        point->updateConstraintLists();
    // Only ever raises the stored violation, so the order in which points are visited does not
    // matter; a fresh maximum needs the reset in hasViolatedYieldPoints.
    if (violation() < r)
        setViolation(r);
    return true;
}

bool Zone::hasViolatedYieldPoints() {
    setViolation(0.0);
    bool any = false;
    // The call stands before "|| any" so that short-circuiting cannot skip it: each nested zone
    // must still reset and refill its own violation after one has been found. The line below
    // follows the same order for the points.
    eachNestedZone([&any](Zone& zone) { any = zone.hasViolatedYieldPoints() || any; });
    eachShape([&](kfx::Shape* s) { any = checkYieldPoint(s, 1.00001, false) || any; });
    return any;
}

// Does not reset the violation first, so a maximum left by hasViolatedYieldPoints is kept or
// raised.
void Zone::addViolatedYieldPoints() {
    eachNestedZone([](Zone& zone) { zone.addViolatedYieldPoints(); });
    eachShape([this](kfx::Shape* s) { checkYieldPoint(s, 1.00001, true); });
}

bool Zone::updatePressureLoadViews() {
    if (Project* project = solvedProject())
        project->updateZonePressureLoads(this);
    return false;
}

// Without a project only the base settings are copied, since zone-bound loads are reached through
// the project. The cast is there because copyZoneLoads takes a non-const zone.
void Zone::copyFrom(const eng::Zone* source) {
    eng::Zone::copyFrom(source);
    if (Project* project = solvedProject())
        project->copyZoneLoads(this, const_cast<eng::Zone*>(source));
}

} // namespace ult
