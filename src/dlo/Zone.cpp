/*
 * Sets a zone up for the linear program, then turns the solved members into moving solids that can
 * be drawn and selected. Control runs through prepareSolve, completeFill and createConnections
 * before there is a solution, and through createSolids and viewDeformation after it. The outline
 * kept by completeFill feeds the soil-column methods, and a cache of listed columns lives only as
 * long as that outline. The flags and the contact lists are both indexed by load case, and a list
 * counts only while its flag is true. Building new members lowers all the flags, so solids must be
 * created again before anything is drawn deformed.
 */
#include "dlo/Zone.h"

#include "dlo/Discontinuity.h"
#include "dlo/LineContactList.h"
#include "dlo/Node.h"
#include "dlo/Project.h"
#include "dlo/Solid.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/object/Registration.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Shape.h"
#include "ult/CalculationPoint.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/Violator.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace dlo {

namespace {
// Support type codes as supportTypeCode() returns them. The two free codes decide whether a load
// enters the analysis; the fixed and symmetry codes keep a zone visible while the deformed
// mechanism is drawn.
constexpr int supportFree = 0;
constexpr int supportSymmetry = 1;
constexpr int supportFixed = 4;
constexpr int supportFreeEvolving = 6;

// Only the first shape is looked at. The result is null when the zone has no shapes or when that
// shape is not a polygon, so callers must test it.
kfx::Polygon* regionPolygon(const Zone& zone) {
    const std::vector<kfx::Shape*> list = zone.shapes();
    return list.empty() ? nullptr : dynamic_cast<kfx::Polygon*>(list.front());
}

// Stands in for a transformation that a discontinuity does not have, so that createSolids can give
// each contact three of them.
const kfx::Transformation zeroTransformation(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

/// The status of a load case whose solids have been built.
constexpr int solidsBuilt = 2;
} // namespace

KFX_DEFINE_OBJECT(Zone, lo::Zone)
ENG_DEFINE_XML_LEVEL(Zone, lo::Zone, "dlo::Zone", levelValues_)

void Zone::describeAttributes(kfx::AttributeSet&) {}

namespace {
// The prototypes through which the framework can make these two classes from their names.
const kfx::ClassRegistration discontinuityClasses[] = {
    {"dlo::Zone", &kfx::makePrototype<Zone>},
    {"dlo::Node", &kfx::makePrototype<Node>},
};
// The comma expression discards what the registration returns and yields true, which lets the call
// run as the initialiser of a constant when the program starts.
[[maybe_unused]] const bool registered = (kfx::registerClasses(discontinuityClasses), true);
} // namespace

Zone::Zone(kfx::Part* parent) : lo::Zone(parent) {}

Zone::Zone(int prototype) : lo::Zone(prototype) {}

// Defined here and not in the header, because destroying the contact lists needs the complete
// LineContactList type, which the header only declares.
Zone::~Zone() = default;

// The project being solved takes precedence; without one the application's current index is used.
// Callers allow for a negative result: createConnections raises it to 0 and createSolids does
// nothing.
int Zone::currentLoadCaseIndex() const {
    const ult::Project* project = solvedProject();
    return project ? project->currentLoadCaseIndex() : kfx::currentLoadCaseIndex();
}

// ---------------------------------------------------------------- solve hooks

void Zone::prepareSolve(eng::SolveRun& run) {
    // The reached mark belongs to one solve, so each preparation starts with it cleared.
    reached_ = false;
    lo::Zone::prepareSolve(run);
    // A new layout replaces the last one at each preparation, so a pointer obtained earlier from
    // twinLayout() does not outlive this line.
    twinLayout_ = std::make_unique<lo::VariableLayout>();
    twinLayout_->fill(freeComponents());
}

void Zone::completeFill() {
    lo::Zone::completeFill();
    // The kept columns were worked out from the old outline and must go with it. Their entries are
    // matched by end points alone, so a changed outline would otherwise go unnoticed.
    outline_.clear();
    listedColumns_.clear();
    // Zones that are not 2D keep an empty outline, which is the sign by which the column methods
    // fall back to the nodes or report that they have none.
    if (is2D())
        if (kfx::Polygon* polygon = regionPolygon(*this))
            for (const kfx::Point* p : polygon->points())
                if (p)
                    outline_.emplace_back(p->x(), p->y());
    createTwinPoints();
}

void Zone::createConnections() {
    // A negative index is treated as 0, so the flags have at least one entry after this step.
    const int index = std::max(0, currentLoadCaseIndex());
    if (solidsCreated_.size() <= static_cast<std::size_t>(index))
        solidsCreated_.resize(static_cast<std::size_t>(index) + 1, false);
    // Every load case loses its flag, not just the current one, since the new members replace
    // those that all earlier lists were built from.
    std::fill(solidsCreated_.begin(), solidsCreated_.end(), false);
    // One normalisation row per program, shared by every zone.
    const auto ensureRow = [this] {
        // The first zone to get here adds the row and later zones find it in place. The row must
        // exist before either branch below creates its connections.
        ult::Matrix* matrix = program();
        if (!matrix)
            throw kfx::Exception("No linear program for the members of a zone");
        if (!matrix->normalisationRow())
            matrix->setNormalisationRow(
                matrix->addConstraint('E', matrix->normalisationCoefficient(), 0, true));
    };
    // With a connectivity list, the candidates are collected first and the members are then made
    // from them; otherwise the members are made directly.
    if (usesConnectivityList()) {
        createPotentialConnectionList();
        ensureRow();
        createConnectionsFromPotentialConnectionList();
    } else {
        ensureRow();
        createConnectionsNotFromPotentialConnectionList();
    }
}

// The copy stands on the source's calculation point, and twinOwner later reads that point's
// parent. Marking it shared with this zone as home is what lets a neighbouring solid recognise it
// in createTwinPoints, while this zone passes it over. The source must have records, as they are
// dereferenced. The caller takes ownership of the result.
lo::Node* Zone::createNodeCopy(lo::Node* source, bool) {
    auto copy = std::make_unique<Node>(source->calculationPoint());
    copy->setRecords(*source->records());
    copy->setValue0(source->value0());
    copy->setValue1(source->value1());
    copy->setValue2(source->value2());
    copy->setSegments(source->segments());
    copy->setShared(true);
    copy->setHomeZone(this);
    return copy.release();
}

// ---------------------------------------------------------------- twin points

void Zone::createTwinPoints() {
    if (!is2D())
        return;
    for (lo::Node* n : nodes()) {
        auto* node = dynamic_cast<Node*>(n);
        // Twin points go on the outline: the copies of the nodes of the solid's boundaries and
        // vertices, whose home zone is the zone that made them. The twin blocks of the outline
        // members carry the solid's displacement relative to its neighbours, which the boundaries'
        // link rows tie to the boundary members. An interior node takes none: the twin blocks
        // between interior nodes would form a free mechanism that carries weight at no cost.
        if (!node || !node->isShared() || node->homeZone() == this)
            continue;
        auto made = std::make_unique<ult::CalculationPoint>(node->x(), node->y(), 0.0, 0u);
        // Ownership moves into the zone here; the plain pointer that comes back is used for the
        // rest of the set-up and is then held by the node.
        ult::CalculationPoint* point = addExtraCalculationPoint(std::move(made));
        point->parent(this);
        addNodeConstraints(point);
        if (kfx::ObjectView* v = point->view())
            v->lockHidden();
        node->setTwinPoint(point);
    }
}

lo::Zone* Zone::commonTwinZone(const lo::Node* a, const lo::Node* b) const {
    return commonZoneOfTwinOwners(twinOwner(a), twinOwner(b));
}

// The owner is the parent of the node's own calculation point, not of its twin point, whose parent
// is the solid that made it. For a copied node this leads back to the boundary or vertex it came
// from.
lo::Zone* Zone::twinOwner(const lo::Node* node) {
    if (!twinPointOf(node))
        return nullptr;
    const ult::CalculationPoint* p = node->calculationPoint();
    return p ? dynamic_cast<lo::Zone*>(const_cast<kfx::Parent*>(p->parent())) : nullptr;
}

// Works out which zone a member between two outline nodes lies along, given the owners of its
// ends. The tests run from the closest relation to the loosest, and null means that no shared zone
// was found.
lo::Zone* Zone::commonZoneOfTwinOwners(lo::Zone* zA, lo::Zone* zB) {
    if (!zA || !zB)
        return nullptr;
    if (zA == zB)
        return zA;
    // Covers a vertex and a boundary that touch. With a vertex as zA and a boundary as zB, is1D()
    // is false for zA, so the boundary zB is returned; with the two swapped, the boundary is
    // returned again.
    if (zA->isAdjacentBody(zB) || zB->isAdjacentBody(zA))
        return zA->is1D() ? zA : zB;
    // Covers a member that spans a whole side, from one vertex to another. The first 1D neighbour
    // of zA that also touches zB is the side between them.
    if (zA->is0D() && zB->is0D() && zA->adjacentBodies())
        for (kfx::Part* body : zA->adjacentBodies()->elements()) {
            auto* boundary = dynamic_cast<lo::Zone*>(body);
            if (boundary && boundary->is1D() && zB->isAdjacentBody(boundary))
                return boundary;
        }
    return nullptr;
}

// ---------------------------------------------------------------- for the project

void Zone::addSelfWeightFunction() {
    if (!is2D())
        return;
    // The unit weight is copied into the function now, so a later change of the soil has no effect
    // on it. Each call appends another function; clearLoadingFunctions must come first if only one
    // is wanted.
    loadingFunctions_.push_back(std::make_unique<LoadingFunction>(unitWeight()));
    hasLoadingFunctions_ = true;
}

void Zone::clearLoadingFunctions() {
    loadingFunctions_.clear();
    hasLoadingFunctions_ = false;
}

// A zone without a non-zero load, or without a support, counts as free, so the support code is
// read only when both exist.
bool Zone::loadIsOnFreeBoundary() const {
    if (!hasNonZeroLoad() || !support())
        return true;
    const int code = supportTypeCode();
    return code == supportFree || code == supportFreeEvolving;
}

void Zone::linkAdjacentDiscontinuities() {
    if (!is1D() || connections().empty() || !adjacentBodies())
        return;
    // Only the first member is compared, and its two end points stand for the boundary's whole
    // length in the search below.
    auto* c = dynamic_cast<Discontinuity*>(connections().front().get());
    if (!c)
        return;
    const ult::CalculationPoint* p = c->startPoint();
    const ult::CalculationPoint* q = c->endPoint();
    Discontinuity* first = nullptr;
    Discontinuity* second = nullptr;
    for (kfx::Part* body : adjacentBodies()->elements()) {
        auto* solid = dynamic_cast<Zone*>(body);
        if (!solid || !solid->is2D())
            continue;
        for (const auto& member : solid->connections()) {
            auto* d = dynamic_cast<Discontinuity*>(member.get());
            if (!d)
                continue;
            // Ends are compared by the identity of their calculation points, not by coordinates,
            // and in either direction, because a solid may run the same segment from q to p.
            const bool same =
                (d->startPoint() == p && d->endPoint() == q) || (d->startPoint() == q && d->endPoint() == p);
            if (!same)
                continue;
            if (!first) {
                first = d;
            } else {
                second = d;
                break;
            }
        }
    }
    // Runs even when fewer than two matches were found; a missing one is passed as null. A
    // boundary with a solid on one side only gives a first and a null second.
    c->linkCoincident(first, second);
}

// ---------------------------------------------------------------- soil columns

ColumnRecord Zone::nodeColumnIntegrals(const lo::Node& a, const lo::Node& b) const {
    // The nodes keep the running integrals of the region's upper line up to their abscissa; the
    // column is what lies between that line and the straight segment joining the nodes.
    const kfx::Node::Residual r = a.residualTo(b);
    // The first three entries stay zero because the slip-lines read only the last three.
    return {0.0, 0.0, 0.0, r[3], r[4], r[5]};
}

std::vector<ColumnRecord> Zone::loadingColumnIntegrals(const lo::Node& a, const lo::Node& b) const {
    // An empty result means that no weight is applied at all, which differs from a record of zeros
    // for each loading function.
    if (isSolidOnEvolvingBoundary())
        return {};
    // The integrals come from the nodes here, not from the outline, and a region without a concave
    // handler is treated as an error and not as zero weight.
    auto* r = dynamic_cast<kfx::Region*>(region());
    if (!r || !r->concaveHandler())
        throw kfx::Exception("Missing concave handler.", 0);
    std::vector<ColumnRecord> out;
    const ColumnRecord column = nodeColumnIntegrals(a, b);
    for (const auto& f : loadingFunctions_) {
        ColumnRecord weighted = column;
        // Only the area and the two moments are scaled. An area of 3 under a unit weight of 20
        // gives 60, and a second loading function starts again from 3, since each works on its own
        // copy.
        for (std::size_t i = 3; i < 6; ++i)
            weighted[i] *= f->unitWeight();
        out.push_back(weighted);
    }
    return out;
}

ColumnRecord Zone::columnIntegrals(const lo::Node& a, const lo::Node& b) const {
    // A column of soil, never of weight: the slip-lines multiply by the unit weight themselves.
    if (is2D() && !outline_.empty())
        return soilColumn(outline_, a.x(), a.y(), b.x(), b.y());
    return nodeColumnIntegrals(a, b);
}

void Zone::keepListedColumns(std::size_t entries) const {
    // An unchanged length keeps the stored columns from one scan to the next. After completeFill
    // has emptied the list, the lengths differ and fresh entries are made.
    if (listedColumns_.size() == entries)
        return;
    // NaN compares unequal to everything, itself included, so an entry that starts with it can
    // never pass for a match before it has been worked out.
    constexpr double unset = std::numeric_limits<double>::quiet_NaN();
    listedColumns_.assign(entries, ListedColumn{unset, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
}

ColumnRecord Zone::listedColumnIntegrals(std::size_t index, const lo::Node& a, const lo::Node& b) const {
    // An index beyond the room made is still answered correctly, only without being stored. The
    // list is never resized here, which would move entries that other threads are using.
    if (!is2D() || outline_.empty() || index >= listedColumns_.size())
        return columnIntegrals(a, b);
    ListedColumn& kept = listedColumns_[index];
    const double xa = a.x(), ya = a.y(), xb = b.x(), yb = b.y();
    // The comparison is exact on purpose: a node that has moved by any amount forces a new
    // calculation. The ends are also matched in order, so the same segment asked for from b to a
    // is worked out again.
    if (kept.xa == xa && kept.ya == ya && kept.xb == xb && kept.yb == yb)
        return {0.0, 0.0, 0.0, kept.area, kept.momentX, kept.momentY};
    const ColumnRecord column = soilColumn(outline_, xa, ya, xb, yb);
    kept = {xa, ya, xb, yb, column[3], column[4], column[5]};
    return column;
}

bool Zone::columnIntegralsBetween(const geometry::Point& a, const geometry::Point& b,
                                  ColumnRecord& column) const {
    if (!is2D() || outline_.empty())
        return false;
    column = soilColumn(outline_, a.x(), a.y(), b.x(), b.y());
    return true;
}

std::vector<FaceColumnValue> Zone::faceValues(std::vector<FaceColumnValue> values, const LineContact*,
                                              const FaceSegment&) const {
    return values;
}

// The three results are left untouched, so a caller may read them only after true.
bool Zone::cutForces(const geometry::Point&, const geometry::Point&, double&, double&, double&) const {
    return false;
}

// ---------------------------------------------------------------- mechanism

LineContactList* Zone::createLineContactList(std::vector<std::unique_ptr<LineContact>> contacts) {
    // The caller owns the returned list; createSolids puts it into a unique_ptr at once. An
    // override must likewise return an object made with new.
    return new LineContactList(std::move(contacts));
}

LineContactList* Zone::lineContactList(int index) const {
    // After a new build the list of an earlier solve refers to solids that are gone.
    if (!solidsCreated(index) || static_cast<std::size_t>(index) >= lineContactLists_.size())
        return nullptr;
    return lineContactLists_[static_cast<std::size_t>(index)].get();
}

bool Zone::solidsCreated(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < solidsCreated_.size() &&
           solidsCreated_[static_cast<std::size_t>(index)];
}

void Zone::clearSolution() {
    // The lists go before the base class drops the members, because their contacts hold pointers
    // to those discontinuities.
    lineContactLists_.clear();
    solidsCreated_.clear();
    lo::Zone::clearSolution();
}

void Zone::createSolids() {
    if (!is2D())
        return;
    const int index = currentLoadCaseIndex();
    // The flag makes repeated calls harmless: the solids go into the load case's shared
    // collection, and a second pass for the same load case would search for them again.
    if (index < 0 || solidsCreated(index))
        return;
    ult::Project* project = solvedProject();
    ult::LoadCase* loadCase = project ? project->currentLoadCase() : nullptr;
    if (!loadCase || !loadCase->solids())
        return;
    std::vector<std::unique_ptr<LineContact>> contacts;
    for (const auto& member : connections()) {
        auto* d = dynamic_cast<Discontinuity*>(member.get());
        // Only members active in the solution bound a solid; the others are left out, so the
        // regions they separate move as one.
        if (!d || !d->isActive(true, false))
            continue;
        const kfx::Transformation* t1 = d->firstTransformation();
        const kfx::Transformation* t2 = d->secondTransformation();
        const kfx::Transformation* t3 = d->thirdTransformation();
        contacts.push_back(
            std::make_unique<LineContact>(d->startPoint(), d->endPoint(), t1 ? *t1 : zeroTransformation,
                                          t2 ? *t2 : zeroTransformation, t3 ? *t3 : zeroTransformation, d));
    }
    std::unique_ptr<LineContactList> list(createLineContactList(std::move(contacts)));
    // The steps build on each other: polygons are found first, solids are then assigned to the
    // contacts, and displacements can be propagated only across contacts whose solids are known.
    list->findPolygonAntiClockWise(this, loadCase->solids());
    list->assignSolids();
    list->verifyLineContactSolids();
    list->fixOuterPolygons();
    list->propagateDisplacements(loadCase);
    list->removeCollinearPoints();
    list->releasePointLinks();
    const auto i = static_cast<std::size_t>(index);
    if (lineContactLists_.size() <= i)
        lineContactLists_.resize(i + 1);
    lineContactLists_[i] = std::move(list);
    if (solidsCreated_.size() <= i)
        solidsCreated_.resize(i + 1, false);
    // Raised last, so that an exception in any step above leaves the load case marked as not built
    // and a later call can try again.
    solidsCreated_[i] = true;
}

namespace {
/// The views of the solids of the mechanism built for the zone in its solved project's current
/// load case; none before they are built, or for a zone of a project not solved.
std::vector<kfx::ObjectView*> drawnSolidsOf(const Zone& zone) {
    // The load case holds the solids of all zones together, so they are filtered by their zone,
    // and those without a view are passed over.
    std::vector<kfx::ObjectView*> views;
    const Project* project = zone.owningProjectAs<Project>();
    const ult::LoadCase* loadCase = project && project->isLocked() ? project->currentLoadCase() : nullptr;
    if (!loadCase || loadCase->status() != solidsBuilt || !loadCase->solids())
        return views;
    for (kfx::Shape* shape : loadCase->solids()->elements())
        if (auto* solid = dynamic_cast<Solid*>(shape); solid && solid->zone() == &zone && solid->hasView())
            views.push_back(solid->view());
    return views;
}
} // namespace

void Zone::selectView() {
    lo::Zone::selectView();
    Project* project = owningProjectAs<Project>();
    if (!project || !project->isLocked())
        return;
    ult::LoadCase* loadCase = project->currentLoadCase();
    if (loadCase && loadCase->status() == solidsBuilt) {
        // The highlight alone: the free-body diagrams are a selected solid's own.
        for (kfx::ObjectView* view : drawnSolidsOf(*this))
            view->select();
        return;
    }
    if (!loadCase)
        return;
    // The question is asked only above the threshold; a model exactly at it goes straight on.
    if (project->refinement() > ult::Settings::of(project).animateAfterSolveThreshold()) {
        // One No holds for the rest of the selection event (a box may select many zones).
        kfx::Selection& selection = project->selection();
        // An earlier No leaves this zone with its plain selection and builds nothing.
        if (selection.declinedDuringEvent())
            return;
        kfx::ApplicationServices* own = services();
        // Without application services there is nobody to ask, and the answer is taken as Yes.
        const int answer =
            own ? own->messageBox(QCoreApplication::translate(
                                      "dlo::Zone", "Calculations to allow the identification of solids "
                                                   "and the display of diagrams may take some time. Do "
                                                   "you wish to proceed?"),
                                  3, kfx::YesButton | kfx::NoButtonAnswer, kfx::YesButton, kfx::YesButton)
                : kfx::YesButton;
        if (answer == kfx::NoButtonAnswer) {
            selection.setDeclinedDuringEvent(true);
            return;
        }
    }
    // Scale 0 shows the solids where they stand, undisplaced. The zone's own highlight, set at the
    // start, is then taken off again.
    project->viewDeformation(0.0);
    deselectView();
}

void Zone::deselectView() {
    lo::Zone::deselectView();
    for (kfx::ObjectView* view : drawnSolidsOf(*this))
        view->deselect();
}

void Zone::showForDeformation(double scale) {
    // NaN counts as a non-zero scale. A zone without a support is treated as free and is therefore
    // hidden.
    if (scale != 0.0 || std::isnan(scale)) {
        const int code = support() ? supportTypeCode() : supportFree;
        if (code != supportFixed && code != supportSymmetry)
            hideView();
        return;
    }
    showView();
    kfx::Polygon* polygon = regionPolygon(*this);
    ult::Project* project = solvedProject();
    // In a locked project the polygon's pickable state is left as it is; viewDeformation settles
    // it afterwards for a solid zone.
    if (polygon && !(project && project->isLocked()))
        polygon->setPickable(true);
}

void Zone::viewDeformation() {
    ult::Project* project = solvedProject();
    // This module's own project type supplies its view scale; any other project supplies its
    // deformation scale, and no project at all gives 0.
    if (const auto* own = dynamic_cast<const Project*>(project))
        viewDeformation(own->viewScale());
    else
        viewDeformation(project ? project->deformationScale() : 0.0);
}

void Zone::viewDeformation(double scale) {
    ult::Matrix* matrix = program();
    if (!matrix || matrix->status() != mpl::Optimal)
        return;
    // Done before the 2D test so that boundaries and vertices are shown or hidden too, although
    // only solid zones go on to draw a mechanism.
    showForDeformation(scale);
    if (!is2D())
        return;
    ult::Project* project = solvedProject();
    ult::LoadCase* loadCase = project ? project->currentLoadCaseIfAny() : nullptr;
    if (!loadCase || loadCase->status() != solidsBuilt)
        return;
    const int index = currentLoadCaseIndex();
    LineContactList* list = lineContactList(index);
    kfx::Polygon* polygon = regionPolygon(*this);
    // The load case can be marked as built while this zone has no valid list, for instance after
    // its flags were lowered. The polygon is then made pickable so that the zone can still be
    // selected.
    if (!list) {
        if (polygon)
            polygon->setPickable(true);
        kfx::diagnostic("The solids have not been created for this zone/loadcase",
                        "dlo::Zone::viewDeformation", __LINE__, __FILE__);
        return;
    }
    list->deform(scale, loadCase->displacementScale());
    if (polygon) {
        // The moved solids now represent the zone, so its undeformed polygon stops taking picks.
        polygon->setPickable(false);
        updateColor();
    }
}

} // namespace dlo
