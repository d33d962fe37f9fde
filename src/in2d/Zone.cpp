/*
 * Implements the plane zone, a solid, boundary or vertex that holds an ordered list of materials
 * and water regimes and takes part in the solve. On a boundary with an engineered element, spacers
 * split that list into first side, element and second side, and the editing methods keep this
 * layout. For a solve, prepareSolve sets the context and makes the element helper, filling joins
 * elements at vertices and gives nodes their water levels, createConnection makes slip lines, and
 * clearSolution drops the helper. The zone's pore pressure field feeds the node check, the face
 * values and the water forces.
 */
#include "in2d/Zone.h"

#include "dlo/LineContactList.h"
#include "dlo/Solid.h"
#include "eng/DesignFactors.h"
#include "eng/Load.h"
#include "eng/PhysicalDefinitionSpacer.h"
#include "eng/Project.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/MaterialVoid.h"
#include "in2d/Node.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PoreWaterPressure.h"
#include "in2d/PotentialSlipLine.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"
#include "in2d/SlipLineLinked.h"
#include "in2d/SolveContext.h"
#include "in2d/SolveRun.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/ZoneElementSite.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/Application.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/model/Region.h"
#include "kfx/model/SpatialValues.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/ReadContext.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/units/Units.h"
#include "lo/PhysicalDefinition.h"
#include "ult/CalculationPoint.h"
#include "ult/LoadCase.h"
#include "ult/SolveRun.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace in2d {

KFX_DEFINE_OBJECT(Zone, dlo::Zone)

namespace {

QString zoneText(const char* text) { return QCoreApplication::translate("in2d::Zone", text); }

// Gives null for a null entry and for one that is not an in2d material entry, so callers also use
// it as the test for a material.
const PhysicalDefinition* planeMaterial(const eng::PhysicalDefinition* d) {
    return dynamic_cast<const PhysicalDefinition*>(d);
}

bool isElement(const eng::PhysicalDefinition* d) {
    const PhysicalDefinition* m = planeMaterial(d);
    return m && m->isSoilNail();
}

} // namespace

Zone::Zone(kfx::Part* parent) : dlo::Zone(parent) {}

Zone::Zone(int prototype) : dlo::Zone(prototype) {}

// Reset by hand, so that the element goes before its site whatever order the two members are
// declared in.
Zone::~Zone() {
    // The element refers to its site.
    zoneSoilNail_.reset();
}

// ---- assignment list ----

std::vector<eng::PhysicalDefinition*> Zone::entries() const {
    // The result is a copy, and empty when the zone has no list. Callers can therefore loop
    // without a null test and may change the zone's list while they hold it.
    return physicalDefinitions() ? physicalDefinitions()->elements()
                                 : std::vector<eng::PhysicalDefinition*>();
}

void Zone::setEntries(const std::vector<eng::PhysicalDefinition*>& list) {
    if (!physicalDefinitions())
        return;
    // The whole list is replaced: emptied, then filled in the order given. The editing methods
    // below work this way, taking a copy from entries(), changing it and handing it back here.
    physicalDefinitions()->clear();
    for (eng::PhysicalDefinition* d : list)
        physicalDefinitions()->add(d);
}

std::vector<PhysicalDefinition*> Zone::materials() const {
    std::vector<PhysicalDefinition*> found;
    for (eng::PhysicalDefinition* d : entries())
        if (auto* m = dynamic_cast<PhysicalDefinition*>(d))
            found.push_back(m);
    return found;
}

kfx::Id Zone::materialClass() const { return PhysicalDefinition::buildId(); }

bool Zone::isWaterRegime(const eng::PhysicalDefinition* definition) {
    return dynamic_cast<const WaterPhysicalDefinition*>(definition) != nullptr;
}

WaterPhysicalDefinition* Zone::firstWaterPhysicalDefinition() const {
    for (eng::PhysicalDefinition* d : entries())
        if (auto* regime = dynamic_cast<WaterPhysicalDefinition*>(d))
            return regime;
    return nullptr;
}

// Finds the indexes of the first and last spacer, or leaves both at -1 and returns false when
// there is none. The list [a, S, e, S, a] gives first 1 and last 3, so last - first - 1 is the
// number of entries between them, here one. A lone spacer gives the same index twice.
bool Zone::spacers(int& first, int& last) const {
    first = last = -1;
    const std::vector<eng::PhysicalDefinition*> list = entries();
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[static_cast<std::size_t>(i)] && list[static_cast<std::size_t>(i)]->isSpacer()) {
            if (first < 0)
                first = i;
            last = i;
        }
    return first >= 0;
}

bool Zone::edgeReversed() const {
    bool horizontal = false, reversed = false;
    edgeOrientation(horizontal, reversed);
    return reversed;
}

// Tells whether an entry may be added, without adding it. Water regimes are decided here alone.
// For everything else the base class is asked first and its refusal stands; the rules for
// elements, voids and rigid materials can then only tighten its answer.
int Zone::checkAddPhysicalDefinition(eng::PhysicalDefinition* definition, QString& message, int listKind) {
    if (isWaterRegime(definition)) {
        if (is2D()) {
            for (eng::PhysicalDefinition* d : entries())
                if (isWaterRegime(d)) {
                    message =
                        zoneText("This object already contains a Water Regime. Do you want to replace the "
                                 "existing one?)");
                    return AskReplace;
                }
            return Add;
        }
        // The text is appended to what the message already holds, while the other branches here
        // replace it.
        message += QLatin1Char('\n') + zoneText("A Water Regime can only be applied to a Solid object.");
        return Refused;
    }
    const int code = dlo::Zone::checkAddPhysicalDefinition(definition, message, listKind);
    if (code == Refused)
        return code;
    // The rules below concern in2d materials, so any other entry keeps the answer of the base
    // class.
    const PhysicalDefinition* entry = planeMaterial(definition);
    if (!entry)
        return code;
    if (entry->isSoilNail() && !is1D()) {
        message = zoneText("An Engineered Element material can only be applied to a Boundary object.");
        return Refused;
    }
    if (entry->isVoid() && !is2D()) {
        message = zoneText("A void material can only be applied to a Solid object.");
        return Refused;
    }
    // An entry the base class reports as already present keeps that code, so adding the same
    // element again does not raise the question about replacing it.
    if (entry->isSoilNail() && hasEngineeredElement() && code != AlreadyPresent) {
        message = zoneText("An Engineered Element material is already used on this Boundary object.");
        return AskReplace;
    }
    if (entry->isRigid() && !is2D()) {
        message = zoneText("A Rigid material can only be applied to a Solid object.");
        return Refused;
    }
    return code;
}

// Adds an entry and keeps the spacer layout. An element splits the list in two, a plain material
// goes to both sides of a list already split, and an entry that is not a material is simply added.
// The line style is refreshed only on the material paths, since nothing else can bring in an
// element.
void Zone::addPhysicalDefinition(eng::PhysicalDefinition* definition) {
    if (!definition || !physicalDefinitions())
        return;
    if (!dynamic_cast<lo::PhysicalDefinition*>(definition) && !planeMaterial(definition) &&
        !definition->isSpacer() && !isWaterRegime(definition))
        kfx::diagnostic("Cannot add spacer.", "in2d::Zone::addPhysicalDefinition", __LINE__, __FILE__);
    if (!planeMaterial(definition)) {
        physicalDefinitions()->add(definition);
        return;
    }
    int first = -1, last = -1;
    const bool hasSpacers = spacers(first, last);
    if (isElement(definition)) {
        if (hasSpacers)
            kfx::diagnostic("You cannot have multi engineered elements yet.",
                            "in2d::Zone::addPhysicalDefinition", __LINE__, __FILE__);
        // What was there before serves both sides of the element, so it is kept in full and
        // repeated. Adding e to [a, b] gives [a, b, S, e, S, a, b].
        std::vector<eng::PhysicalDefinition*> old = entries();
        std::vector<eng::PhysicalDefinition*> list = old;
        eng::PhysicalDefinition* spacers[2] = {};
        for (eng::PhysicalDefinition*& spacer : spacers) {
            auto made = std::make_unique<eng::PhysicalDefinitionSpacer>();
            spacer = made.get();
            // The list holds plain pointers, so something else must own the spacer. That is the
            // project being solved when there is one, otherwise the zone itself through
            // ownedSpacers_. The pointer is read before the ownership moves.
            if (eng::Project* project = solvedProject())
                project->addDefaultPhysicalDefinition(made.release());
            else
                ownedSpacers_.push_back(std::move(made));
        }
        list.push_back(spacers[0]);
        list.push_back(definition);
        list.push_back(spacers[1]);
        list.insert(list.end(), old.begin(), old.end());
        setEntries(list);
    } else if (!hasSpacers) {
        physicalDefinitions()->add(definition);
    } else {
        // The material goes next to the spacer on each side, so the two sides mirror each other:
        // adding b to [a, S, e, S, a] gives [a, b, S, e, S, b, a]. Each call looks the spacers up
        // again, because the first insertion shifts the last spacer by one.
        insertBeforeFirstSpacer(definition);
        insertAfterLastSpacer(definition);
    }
    updateLineStyle();
}

// Removes an entry and keeps the spacer layout. Without spacers, or for a plain material, the base
// class does the removal. Taking out an element depends on how many entries lie between the
// spacers: the last one takes the spacers with it, one of two leaves them in place.
void Zone::removePhysicalDefinition(eng::PhysicalDefinition* definition) {
    if (!definition || !physicalDefinitions())
        return;
    int first = -1, last = -1;
    if (!spacers(first, last)) {
        dlo::Zone::removePhysicalDefinition(definition);
        updateLineStyle();
        return;
    }
    if (!planeMaterial(definition)) {
        kfx::diagnostic("Cannot remove spacer.", "in2d::Zone::removePhysicalDefinition", __LINE__, __FILE__);
        return;
    }
    if (!isElement(definition)) {
        dlo::Zone::removePhysicalDefinition(definition);
        updateLineStyle();
        return;
    }
    const std::vector<eng::PhysicalDefinition*> list = entries();
    // A gap of 2 means that one entry lies between the spacers, so its removal ends the split.
    if (last - first == 2) {
        // The two sides join again: the first side's entries in their order, each once, then the
        // entries of the second side not among them. The first material decides the unit weight,
        // so the order is kept.
        std::vector<eng::PhysicalDefinition*> joined;
        auto add = [&joined](eng::PhysicalDefinition* d) {
            if (std::find(joined.begin(), joined.end(), d) == joined.end())
                joined.push_back(d);
        };
        // The loops stop short of the first spacer and start after the last, so the spacers and
        // the element drop out of the list. For example [a, b, S, e, S, b, c] becomes [a, b, c].
        for (int i = 0; i < first; ++i)
            add(list[static_cast<std::size_t>(i)]);
        for (std::size_t i = static_cast<std::size_t>(last) + 1; i < list.size(); ++i)
            add(list[i]);
        setEntries(joined);
    } else if (last - first == 3) {
        // A gap of 3 means two entries between the spacers. One remains after this, so the spacers
        // and both sides stay as they are.
        physicalDefinitions()->remove(definition);
    } else {
        // Reached for any other gap: 0 for a lone spacer, 1 for two spacers side by side, 4 or
        // more for at least three entries between them.
        throw kfx::Exception("Incorrect number of engineered elements on a boundary!", 7014);
    }
    updateLineStyle();
}

void Zone::insertBeforeFirstSpacer(eng::PhysicalDefinition* definition) {
    int first = -1, last = -1;
    if (!definition || !spacers(first, last))
        return;
    std::vector<eng::PhysicalDefinition*> list = entries();
    // The index is that of the spacer itself, so the new entry lands directly before it, behind
    // those already on the first side. A list without spacers was left unchanged above.
    list.insert(list.begin() + first, definition);
    setEntries(list);
}

void Zone::insertAfterLastSpacer(eng::PhysicalDefinition* definition) {
    int first = -1, last = -1;
    if (!definition || !spacers(first, last))
        return;
    std::vector<eng::PhysicalDefinition*> list = entries();
    // One past the spacer, so the new entry comes ahead of those already on the second side.
    list.insert(list.begin() + last + 1, definition);
    setEntries(list);
}

void Zone::removeFirstOccurrence(eng::PhysicalDefinition* definition) {
    std::vector<eng::PhysicalDefinition*> list = entries();
    auto found = std::find(list.begin(), list.end(), definition);
    if (found == list.end())
        return;
    list.erase(found);
    setEntries(list);
}

// Searches from the back, so on a split boundary a material present on both sides is taken from
// the second one, and the first keeps its copy. Its counterpart removeFirstOccurrence does the
// reverse.
void Zone::removeLastOccurrence(eng::PhysicalDefinition* definition) {
    std::vector<eng::PhysicalDefinition*> list = entries();
    auto found = std::find(list.rbegin(), list.rend(), definition);
    if (found == list.rend())
        return;
    // The base of a reverse iterator lies one past its element, hence the step with std::next
    // before the conversion. For a in [a, S, e, S, a] the search stops at index 4, and index 4 is
    // what gets erased.
    list.erase(std::next(found).base());
    setEntries(list);
}

// Edge 1 is the part of the list before the first spacer, or the part after the last one when the
// edge is reversed; edge 2 is the opposite part. The add and remove methods must make the same
// choice, or an entry added to one edge would be removed from the other.
void Zone::addEdge1PhysicalDefinition(eng::PhysicalDefinition* definition) {
    edgeReversed() ? insertAfterLastSpacer(definition) : insertBeforeFirstSpacer(definition);
}

void Zone::addEdge2PhysicalDefinition(eng::PhysicalDefinition* definition) {
    edgeReversed() ? insertBeforeFirstSpacer(definition) : insertAfterLastSpacer(definition);
}

// Adds a further element to a boundary that is already split, and does nothing without spacers;
// the first element has to come through addPhysicalDefinition, which makes them. Inserting at the
// last spacer's index puts the new one behind the elements present: [S, e, S] with f gives [S, e,
// f, S].
void Zone::addEngineeredElement(eng::PhysicalDefinition* definition) {
    int first = -1, last = -1;
    if (!definition || !spacers(first, last))
        return;
    std::vector<eng::PhysicalDefinition*> list = entries();
    list.insert(list.begin() + last, definition);
    setEntries(list);
}

void Zone::removeEdge1PhysicalDefinition(eng::PhysicalDefinition* definition) {
    edgeReversed() ? removeLastOccurrence(definition) : removeFirstOccurrence(definition);
}

void Zone::removeEdge2PhysicalDefinition(eng::PhysicalDefinition* definition) {
    edgeReversed() ? removeFirstOccurrence(definition) : removeLastOccurrence(definition);
}

// Goes through the general removal, so that the two sides join again when the last element is
// taken out.
void Zone::removeEngineeredElement(eng::PhysicalDefinition* definition) {
    removePhysicalDefinition(definition);
}

// Clears by kind. The argument is only a sample: a water regime clears the water regimes and
// leaves the rest, and any other entry clears the materials and leaves the water regimes. Null
// clears everything through the base class.
void Zone::clearPhysicalDefinitions(eng::PhysicalDefinition* kind) {
    if (!kind) {
        dlo::Zone::clearPhysicalDefinitions();
        return;
    }
    std::vector<eng::PhysicalDefinition*> kept;
    const bool water = isWaterRegime(kind);
    for (eng::PhysicalDefinition* d : entries()) {
        // Spacers go together with the materials, because they only mark the place of an element
        // and none is left to separate.
        const bool drop = water ? isWaterRegime(d) : (planeMaterial(d) || (d && d->isSpacer()));
        if (!drop)
            kept.push_back(d);
    }
    setEntries(kept);
    for (kfx::Shape* shape : shapes())
        if (shape && (shape->is1D() || shape->is2D()))
            shape->removeAllColors();
}

// Gives the index of the first element in the list, or -1. Only a boundary can answer yes; a solid
// or a vertex is turned away before its list is read.
bool Zone::hasEngineeredElement(int& index) const {
    index = -1;
    if (!is1D())
        return false;
    const std::vector<eng::PhysicalDefinition*> list = entries();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (isElement(list[i])) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

PhysicalDefinition* Zone::soilNailMaterial() const {
    for (PhysicalDefinition* m : materials())
        if (m->isSoilNail())
            return m;
    return nullptr;
}

// True only when the boundary's first shape is a straight line and the element's material allows
// failure between vertices. createEngineeredElementPoints relies on this test before it splits
// anything.
bool Zone::subdividesEngineeredElement() const {
    if (!is1D() || !dynamic_cast<const kfx::StraightLine*>(firstShape()))
        return false;
    const PhysicalDefinition* entry = soilNailMaterial();
    const auto* element = entry ? dynamic_cast<const MaterialSoilNail*>(entry->material()) : nullptr;
    return element && element->isFailureBetweenVertices();
}

// Splits the boundary at positions inside it, so that the element gets points between its ends.
// The points from an earlier call are forgotten first, even if nothing is split this time; those
// made now are recorded from the line's last end towards its first.
void Zone::createEngineeredElementPoints(kfx::GeometryManager& manager, double resolutionMultiplier) {
    engineeredElementPoints_.clear();
    auto* line = dynamic_cast<kfx::StraightLine*>(firstShape());
    // Written as a negated comparison so that a multiplier that is not a number is turned away
    // along with zero and negative ones, before it is used as a divisor.
    if (!subdividesEngineeredElement() || !line || !region() || !(resolutionMultiplier > 0.0))
        return;
    // A larger multiplier gives a finer spacing: a region resolution of 10 with a multiplier of 2
    // passes 5.
    const std::vector<geometry::Point> positions =
        line->internalPointPositions(region()->resolution() / resolutionMultiplier);
    const int support = supportTypeCode();
    // The line keeps its first end at each split and the new piece takes the rest: from the last
    // position to the first, the line left always holds the positions still to come.
    for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
        kfx::Point* point = manager.findOrCreatePoint(at->x(), at->y(), at->z());
        // Read before the split. Afterwards the line ends at the new point, and the piece to be
        // found below runs from that point to this old end.
        kfx::Point* last = line->lastPoint();
        // A position that falls on either end would leave a piece with no length, so it is passed
        // over, as is one where the split fails.
        if (!point || point == line->firstPoint() || point == last || !manager.splitLineAt(line, point))
            continue;
        engineeredElementPoints_.push_back(point);
        // A boundary split between two solids is freed: the piece and the line keep the support
        // the user gave.
        if (kfx::StraightLine* piece = kfx::StraightLine::commonLine(point, last))
            if (auto* zone = dynamic_cast<eng::Zone*>(piece->parent()); zone && zone != this)
                zone->setSupportTypeCode(support);
    }
    if (supportTypeCode() != support)
        setSupportTypeCode(support);
}

// Finds the solids on the left and right of the boundary, looking from its first point to its
// last. The direction in which a solid's polygon runs along the boundary, taken with the sign of
// its area, decides the side. One solid is enough for true, as at the outer edge of a model; the
// other pointer then stays null.
bool Zone::adjacentSolidsOfEngineeredElement(Zone*& left, Zone*& right) const {
    left = right = nullptr;
    if (!is1D() || !hasEngineeredElement() || !adjacentBodies())
        return false;
    auto* line = dynamic_cast<kfx::Line*>(firstShape());
    if (!line || !line->firstPoint() || !line->lastPoint())
        return false;
    const kfx::Point* a = line->firstPoint();
    const kfx::Point* b = line->lastPoint();
    for (kfx::Part* part : adjacentBodies()->elements()) {
        auto* solid = dynamic_cast<Zone*>(part);
        if (!solid || !solid->is2D())
            continue;
        auto* polygon = dynamic_cast<kfx::Polygon*>(solid->firstShape());
        if (!polygon)
            continue;
        const int n = polygon->numPoints();
        int at = -1;
        for (int i = 0; i < n; ++i)
            if (polygon->point(i) == a)
                at = i;
        // An adjacent solid must have the boundary's first point as a corner, with the last point
        // directly before or after it. Anything else means the geometry is inconsistent and ends
        // in one of the two exceptions.
        if (at < 0)
            throw kfx::Exception("Encountered a problem reading solids adjacent to engineered element!",
                                 12010);
        // The added n keeps the index from going negative. With four corners and the first point
        // at 0, the one before is (0 + 4 - 1) % 4 = 3 and the one after is 1.
        const bool against = polygon->point((at + n - 1) % n) == b;
        const bool with = polygon->point((at + 1) % n) == b;
        if (!against && !with)
            throw kfx::Exception("Encountered a problem reading solids adjacent to engineered element!",
                                 12011);
        const double area = polygon->signedArea();
        // With a positive area, a polygon that runs from the first point to the last lies on the
        // left, and one that runs the other way lies on the right. A negative area swaps the two.
        if ((against && area > 0) || (with && !(area > 0)))
            right = solid;
        else
            left = solid;
        if (left && right)
            return true;
    }
    return left || right;
}

// Tells whether the two sides of the element hold different materials where a solid lies on only
// one side. Repeats and order do not matter, so [a, b, S, e, S, b, a] counts as equal.
bool Zone::engineeredElementInterfacesDiffer() const {
    int index = -1;
    if (!is1D() || !hasEngineeredElement(index))
        return false;
    std::vector<const eng::PhysicalDefinition*> before, after;
    const std::vector<eng::PhysicalDefinition*> list = entries();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!planeMaterial(list[i]) || static_cast<int>(i) == index)
            continue;
        auto& side = static_cast<int>(i) < index ? before : after;
        if (std::find(side.begin(), side.end(), list[i]) == side.end())
            side.push_back(list[i]);
    }
    Zone* left = nullptr;
    Zone* right = nullptr;
    // With a solid on both sides, or on neither, the question does not arise and the answer is
    // false whatever the lists hold.
    if (!adjacentSolidsOfEngineeredElement(left, right) || (left && right))
        return false;
    // The lists come in by value, so sorting them for the comparison leaves the originals alone.
    auto same = [](std::vector<const eng::PhysicalDefinition*> x,
                   std::vector<const eng::PhysicalDefinition*> y) {
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        return x == y;
    };
    return !same(before, after);
}

bool Zone::isRigid() const {
    const std::vector<PhysicalDefinition*> list = materials();
    // Needed because std::all_of is true for an empty range, which would make a zone without
    // entries rigid.
    if (entries().empty())
        return false;
    return std::all_of(list.begin(), list.end(), [](const PhysicalDefinition* m) { return m->isRigid(); });
}

void Zone::updateLineStyle() {
    if (is1D())
        setShowsEngineeredElement(hasEngineeredElement());
}

// ---- attached loads ----

void Zone::onParentChanged() {
    // During a read the loads are not made here; leaveTreePass replaces them afterwards where that
    // is needed.
    if (!kfx::Project::isReading())
        createAttachedLoads();
}

void Zone::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    dlo::Zone::leaveTreePass(pass, read);
    if (pass != kfx::TreePass::Update)
        return;
    Container<eng::AttachedLoad>* list = loads();
    if (list && list->count() > 0 && list->at(0) && list->at(0)->name() == QLatin1String("Project")) {
        // Emptied first because createAttachedLoads leaves a list of the full length alone and
        // would otherwise keep the old loads. The new ones are then tied to the zone's shape,
        // which creating them does not do.
        list->deleteAll();
        createAttachedLoads();
        for (eng::AttachedLoad* load : list->elements())
            if (load)
                load->setLoadedObject(firstShape());
    }
    updateLineStyle();
    if (read.olderFileFormat())
        convertOldElementList();
}

// Brings a boundary from an older file, where the element stands among the other entries without
// spacers, into the split layout. A list that has spacers already is left as it is.
void Zone::convertOldElementList() {
    int first = -1, last = -1;
    int element = -1;
    if (!is1D() || spacers(first, last) || !hasEngineeredElement(element))
        return;
    const std::vector<eng::PhysicalDefinition*> old = entries();
    eng::PhysicalDefinition* elementEntry = nullptr;
    std::vector<eng::PhysicalDefinition*> others;
    for (eng::PhysicalDefinition* d : old) {
        if (!elementEntry && isElement(d))
            elementEntry = d;
        else
            others.push_back(d);
    }
    if (!elementEntry)
        return;
    // The others go back first and the element last, because addPhysicalDefinition copies to both
    // sides whatever the list holds at that moment. So [a, e, b] becomes [a, b] and then [a, b, S,
    // e, S, a, b].
    setEntries({});
    for (eng::PhysicalDefinition* d : others)
        addPhysicalDefinition(d);
    addPhysicalDefinition(elementEntry);
}

void Zone::createAttachedLoads() {
    Container<eng::AttachedLoad>* list = loads();
    // A list of the full length is kept with its values, so calling this again is harmless to what
    // the user entered. Any other length is cleared and built anew.
    if (!list || list->count() == numberOfAttachedLoads)
        return;
    list->deleteAll();
    const struct {
        int category;
        const char* name;
        bool adequacy;
        const char* text;
    } rows[] = {{0, "Permanent", false, "1"}, {1, "Variable", true, "2"}, {2, "Accidental", false, "3"}};
    for (const auto& row : rows) {
        auto* load = new eng::AttachedLoad(this, 0, 0, 0, 0, 0, 0, 1);
        load->setLoadCategory(row.category);
        load->setName(zoneText(row.name));
        load->setAdequacy(row.adequacy);
        load->setText(kfx::String(QString::fromLatin1(row.text)));
        load->setSecondText(kfx::String());
        list->add(load);
    }
}

// ---- solve ----

int Zone::freeComponents() const { return solveContext().rotationFlag() != 0 ? 35 : 3; }

// Readies the zone for one run. The order counts: the run and its context are set first, each
// material gets the context before its factors are worked out, the element helper is made anew,
// and the base class prepares last with all of this in place.
void Zone::prepareSolve(eng::SolveRun& run) {
    // The materials' problem factors below already belong to the run.
    setSolveRun(&run);
    solveContext_ = SolveContext::of(&run);
    for (PhysicalDefinition* m : materials())
        if (Material* material = m->material()) {
            material->setSolveContext(solveContext_);
            material->setupProblemFactors();
        }
    zoneSoilNail_.reset();
    jointX_ = jointY_ = nullptr;
    if (is1D() && soilNailMaterial()) {
        // The site is made once and kept for later solves, while the element that refers to it is
        // replaced each time.
        if (!elementSite_)
            elementSite_ = std::make_unique<ZoneElementSite>(*this);
        zoneSoilNail_ = std::make_unique<ZoneSoilNail>(elementSite_.get());
    }
    dlo::Zone::prepareSolve(run);
}

// The joint is put together after the base class has filled the zone, and it does not affect the
// result returned.
bool Zone::fill() {
    const bool filled = dlo::Zone::fill();
    assembleElementJoint();
    return filled;
}

// At a vertex, collects the elements of the boundaries that meet there and joins them, keeping the
// two joint pointers for the solve. On any other zone, or at a vertex without adjacent bodies,
// both pointers stay null.
void Zone::assembleElementJoint() {
    jointX_ = jointY_ = nullptr;
    if (!is0D() || !adjacentBodies())
        return;
    const auto* vertex = dynamic_cast<const geometry::Point*>(firstShape());
    if (!vertex)
        return;
    std::vector<ZoneSoilNail*> elements;
    for (kfx::Part* part : adjacentBodies()->elements())
        if (auto* boundary = dynamic_cast<Zone*>(part);
            boundary && boundary->is1D() && boundary->zoneSoilNail())
            elements.push_back(boundary->zoneSoilNail());
    // The namespace is spelled out because the member function of the same name would hide the
    // free one.
    const ElementJoint joint = in2d::assembleElementJoint(*vertex, elements);
    jointX_ = joint.x;
    jointY_ = joint.y;
}

void Zone::completeConnections() {
    if (zoneSoilNail_)
        zoneSoilNail_->setUpElement();
}

// Each slip line added inside a solid is offered to the elements of all the project's boundaries,
// since any of them may have to be tied to it. The count of elements set up is tested first, so a
// model without elements never pays for that search.
void Zone::connectionAppended(lo::Connection* c) {
    if (!is2D() || ZoneSoilNail::setUpCount() == 0)
        return;
    auto* added = dynamic_cast<MaterialSlipLine*>(c);
    eng::Project* project = solvedProject();
    if (!added || !project)
        return;
    for (kfx::Part* part : project->parts.elements())
        if (auto* boundary = dynamic_cast<Zone*>(part); boundary && boundary->zoneSoilNail())
            boundary->zoneSoilNail()->tieSlipLine(added);
}

void Zone::clearSolution() {
    dlo::Zone::clearSolution();
    // The element's line is deleted through the helper, so this has to happen before the helper
    // itself is released.
    if (zoneSoilNail_)
        zoneSoilNail_->deleteElementLine();
    zoneSoilNail_.reset();
    jointX_ = jointY_ = nullptr;
}

void Zone::updateForLoadCases() {
    dlo::Zone::updateForLoadCases();
    if (zoneSoilNail_ && soilNailMaterial())
        zoneSoilNail_->updateHandleDiagram(false);
    if (!is2D())
        return;
    // A rigid material (a wall, a footing) may ask for its stress diagrams after every solve: the
    // zone's blocks of the current load case are identified and each draws them.
    const std::vector<PhysicalDefinition*> list = materials();
    const bool wanted = std::any_of(list.begin(), list.end(), [](const PhysicalDefinition* m) {
        return m && m->isRigid() && m->diagramAfterSolve() != 0;
    });
    // Leaves before createSolids, so the blocks are only worked out when a material wants its
    // diagrams.
    if (!wanted)
        return;
    createSolids();
    const ult::Project* project = solvedProject();
    const dlo::LineContactList* contacts =
        project ? lineContactList(project->currentLoadCaseIndex()) : nullptr;
    if (!contacts)
        return;
    for (kfx::Polygon* polygon : contacts->polygons())
        if (auto* solid = dynamic_cast<dlo::Solid*>(polygon); solid && solid->zone()) {
            // Diagrams from an earlier update are taken off before the new ones are drawn.
            solid->removeDiagrams();
            solid->showDiagrams(false);
        }
}

void Zone::viewDeformation(double scale) {
    if (zoneSoilNail_)
        zoneSoilNail_->showDeformation(scale);
    dlo::Zone::viewDeformation(scale);
}

namespace {
/// The zones a solve's split made that stand for the zone while the split stands (the pieces of a
/// solid, the cut inside it, the pieces of a boundary); none for a zone of no such split.
std::vector<Zone*> solvePiecesFor(Zone& zone) {
    // A piece asked about itself gives an empty list, so the selection methods go one level down
    // at most.
    const Project* project = zone.owningProjectAs<Project>();
    return project && !project->isSolvePiece(&zone) ? project->solvePiecesOf(&zone) : std::vector<Zone*>();
}
} // namespace

void Zone::selectView() {
    // A solid set aside is drawn by its pieces alone.
    if (isActive()) {
        dlo::Zone::selectView();
        if (zoneSoilNail_)
            zoneSoilNail_->selectView();
    }
    for (Zone* piece : solvePiecesFor(*this)) {
        // The qualified call runs the base version alone. The override would test the piece's own
        // active state and look for pieces again.
        piece->dlo::Zone::selectView();
        if (piece->zoneSoilNail_)
            piece->zoneSoilNail_->selectView();
    }
}

void Zone::deselectView() {
    if (isActive()) {
        dlo::Zone::deselectView();
        if (zoneSoilNail_)
            zoneSoilNail_->deselectView();
    }
    for (Zone* piece : solvePiecesFor(*this)) {
        piece->dlo::Zone::deselectView();
        if (piece->zoneSoilNail_)
            piece->zoneSoilNail_->deselectView();
    }
}

// A piece made by a solve stands for the user's zone. When that zone is already in its selection,
// the piece is not selected as well and 0 is returned.
int Zone::select() {
    kfx::Object* owner = selectionOwner();
    if (owner && owner != this)
        if (const kfx::Selection* holder = kfx::Selection::holding(*owner); holder && holder->contains(owner))
            return 0;
    return dlo::Zone::select();
}

bool Zone::deselect() {
    kfx::Object* owner = selectionOwner();
    // The user's zone is in no selection here, so only the highlighting of this piece has to be
    // removed.
    if (owner && owner != this && !kfx::Selection::holding(*owner)) {
        dlo::Zone::deselectView();
        return true;
    }
    return dlo::Zone::deselect();
}

// Gives the user's zone for a piece and the zone itself otherwise, never null. Callers therefore
// compare the result with this to find out whether they are dealing with a piece.
kfx::Object* Zone::selectionOwner() {
    if (const Project* project = owningProjectAs<Project>())
        if (eng::Zone* user = project->userZoneOf(this))
            return user;
    return this;
}

void Zone::applyStrengthFactor() {
    for (PhysicalDefinition* m : materials())
        if (m->material())
            m->material()->setupProblemFactors();
}

void Zone::addNodeConstraints(ult::CalculationPoint* point) {
    if (!point)
        return;
    // The terms are stored before the constraints are created, and also when there is no program
    // matrix to create them in.
    point->storeXTerms(solveContext().rotationFlag() != 0 ? 7u : 3u);
    if (ult::Matrix* matrix = program())
        point->createConstraints(*matrix);
}

// Decides how the differing unit weights of several materials are combined. The cases are tried in
// order: test runs and command-line solves take the maximum, a zone outside a locked solve follows
// the settings, and a solve uses the choice stored in its run, asking only if none has been made.
int Zone::chooseUnitWeightCalculation(const Zone& zone) {
    // No one is asked in a self-test, a check of an expected answer or a command-line solve.
    kfx::ApplicationServices* app = zone.services();
    if (app && (app->isTestRun() || app->hasExpectedAnswer()))
        return Settings::UseMaximum;
    if (app && app->isExecuteMode()) {
        app->log(QStringLiteral("[[ ") +
                 QCoreApplication::translate("in2d::Zone", "Maximum weight has been used for %1")
                     .arg(zone.objectIdText().toQString()) +
                 QStringLiteral(" ]]\n"));
        return Settings::UseMaximum;
    }
    // In a solve, the run's choice; outside one nobody is asked.
    ult::Project* project = zone.solvedProject();
    auto* run = project && project->isLocked() ? dynamic_cast<SolveRun*>(project->solveRun()) : nullptr;
    if (!run) {
        const int type = Settings::of(project).unitWeightCalculationType();
        return type == Settings::AskUser ? Settings::UseMaximum : type;
    }
    int type = run->unitWeightChoice();
    if (type == Settings::AskUser) {
        // The question belongs to the solve being built: its feedback asks it (the window shows
        // the dialog), and the answer serves the rest of the run. Nobody is asked in a silent run.
        if (kfx::Application::silentMode())
            return Settings::UseMaximum;
        type = run->feedback().askUnitWeightCalculation(zone.objectIdText().toQString());
        // An answer outside the range from UseMaximum to UseMinimum counts as declined. It is not
        // stored, and a usable value is still returned so that the caller can finish its sum after
        // the cancel.
        if (type < Settings::UseMaximum || type > Settings::UseMinimum) {
            // A declined question stops the solve being built.
            run->feedback().cancel();
            return Settings::UseMaximum;
        }
        // Kept in the run, so the question is put once even though computeUnitWeights comes here
        // twice per zone and many zones may need the answer.
        run->setUnitWeightChoice(type);
    }
    return type;
}

// Picks the dry or the saturated weight of one material. Saturated mode always gives the saturated
// one. Otherwise an active water table decides: a water regime with a water object answers through
// allowsDryUnitWeight, and without one the zone's position below the table does. With no active
// table the dry weight is used.
double Zone::materialUnitWeight(const PhysicalDefinition& entry, bool saturatedMode,
                                bool waterTableActive) const {
    const Material* m = entry.material();
    if (!m)
        return 0.0;
    bool saturated = saturatedMode;
    if (waterTableActive) {
        const WaterPhysicalDefinition* regime = firstWaterPhysicalDefinition();
        if (regime && regime->waterObject())
            saturated = !regime->waterObject()->allowsDryUnitWeight();
        else
            saturated = belowWaterTable_;
        saturated = saturated || saturatedMode;
    }
    return saturated ? m->saturatedUnitWeight() : m->dryUnitWeight();
}

// Reduces the weights of all the materials to one. Only a solid with at least two materials of
// different weight needs the choice of method; every other zone takes the weight of its first
// material, so nobody is asked without need.
double Zone::mixedUnitWeight(bool saturatedMode, bool waterTableActive) const {
    const std::vector<PhysicalDefinition*> list = materials();
    if (list.empty())
        return 0.0;
    std::vector<double> weights;
    for (const PhysicalDefinition* m : list)
        weights.push_back(materialUnitWeight(*m, saturatedMode, waterTableActive));
    std::sort(weights.begin(), weights.end());
    // The first material is evaluated again instead of reading the vector, because sorting has
    // lost the order of the list. The sorted ends are the lowest and the highest, so comparing
    // them shows whether any weights differ.
    if (!is2D() || list.size() < 2 || weights.front() == weights.back())
        return materialUnitWeight(*list.front(), saturatedMode, waterTableActive);
    // Weights of 16, 18 and 23 give 23 for case 1, the mean 57 / 3 = 19 for case 2 and 16 for case
    // 3.
    switch (chooseUnitWeightCalculation(*this)) {
    case 1:
        return weights.back();
    case 2: {
        double sum = 0.0;
        for (double w : weights)
            sum += w;
        return sum / static_cast<double>(weights.size());
    }
    case 3:
        return weights.front();
    default:
        return 0.0;
    }
}

void Zone::computeUnitWeights(bool waterTableActive) {
    unitWeight_ = mixedUnitWeight(false, waterTableActive);
    saturatedUnitWeight_ = mixedUnitWeight(true, waterTableActive);
}

double Zone::loadPartialFactor(const eng::AttachedLoad& load, ult::LoadCase& loadCase) {
    return eng::DesignFactors::loadFactor(loadCase.designFactors(), loadingDirection(), load.loadCategory());
}

// Takes the direction from the load itself, whereas loadPartialFactor takes the loading direction
// of the zone.
double Zone::pressurePartialFactor(const eng::Load& load, ult::LoadCase& loadCase) {
    return eng::DesignFactors::loadFactor(loadCase.designFactors(), load.direction(), load.loadCategory());
}

double Zone::selfWeightPartialFactor(ult::LoadCase& loadCase) {
    return eng::DesignFactors::selfWeightFactor(loadCase.designFactors(), loadingDirection());
}

// ---- water ----

void Zone::setPoreWaterPressure(std::unique_ptr<PoreWaterPressure> field) {
    // The zone owns the field. Setting another one, or null, destroys the one before, so pointers
    // to it must not be kept across this call.
    poreWaterPressure_ = std::move(field);
}

namespace {
/// The plane zone's face columns in value order: name, unit text, whether the diagram texts show
/// it (the stresses), and its colour.
struct PlaneFaceColumn {
    const char* name;
    const char* unit;
    bool inDiagram;
    int red, green, blue;
};
// The rows stand in the order in which faceValues pushes its values, ten of each. A row added,
// removed or moved here needs the same change there, or the values appear under the wrong heading.
// The names are only marked for translation here and are translated in faceColumns.
constexpr PlaneFaceColumn planeFaceColumns[] = {
    {QT_TRANSLATE_NOOP("in2d::Zone", "Normal Stress"), "(#P)", true, 0, 0, 200},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Shear Stress"), "(#P)", true, 0, 67, 200},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Normal Force"), "(#F_L)", false, 0, 0, 255},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Shear Force"), "(#F_L)", false, 0, 67, 255},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Horizontal Equilibrium Term"), "(#F_L)", false, 0, 67, 255},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Vertical Equilibrium Term"), "(#F_L)", false, 0, 67, 255},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Water Pressure"), "(#P)", true, 0, 0, 200},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Normal Effective Stress"), "(#P)", true, 0, 67, 200},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Water Force"), "(#F_L)", false, 0, 0, 255},
    {QT_TRANSLATE_NOOP("in2d::Zone", "Normal Effective Force"), "(#F_L)", false, 0, 67, 255},
};
constexpr int stressQuantity = 8;
constexpr int forcePerWidthQuantity = 7;
} // namespace

// Appends to the columns received, so those stay in front. faceValues appends to its own list in
// the same way, which keeps the two aligned.
std::vector<dlo::FaceColumn> Zone::faceColumns(std::vector<dlo::FaceColumn> columns) const {
    for (const PlaneFaceColumn& c : planeFaceColumns) {
        dlo::FaceColumn column;
        column.name = QCoreApplication::translate("in2d::Zone", c.name);
        column.unit = kfx::Units::replaceTags(QString::fromLatin1(c.unit));
        column.inTable = true;
        column.inDiagram = c.inDiagram;
        column.colour = kfx::Color(c.red, c.green, c.blue, 80);
        columns.push_back(column);
    }
    return columns;
}

std::vector<dlo::FaceColumnValue> Zone::faceValues(std::vector<dlo::FaceColumnValue> values,
                                                   const dlo::LineContact*,
                                                   const dlo::FaceSegment& segment) const {
    // The water pushes on the face whichever side the block lies: its force is the pressure summed
    // along the segment, compression positive. The normal force takes the water pressure in, so
    // the effective force is what is left of it.
    const double water =
        poreWaterPressure_ ? poreWaterPressure_->forceBetweenPoints(segment.from, segment.to) : 0.0;
    const double length = segment.length;
    const double normalStress = segment.normalStress;
    const double shearStress = segment.shearStress;
    // A segment without length gets no pressure, which avoids a division by zero. With a length of
    // 2, a water force of 30, a normal force of 50 and a normal stress of 25, the pressure is 15,
    // the effective stress 10 and the effective force 20.
    const double waterPressure = length > 0.0 ? water / length : 0.0;
    values.push_back({normalStress, stressQuantity});
    values.push_back({shearStress, stressQuantity});
    values.push_back({segment.normal, forcePerWidthQuantity});
    values.push_back({segment.shear, forcePerWidthQuantity});
    values.push_back({segment.horizontal, forcePerWidthQuantity});
    values.push_back({segment.vertical, forcePerWidthQuantity});
    values.push_back({waterPressure, stressQuantity});
    values.push_back({normalStress - waterPressure, stressQuantity});
    values.push_back({water, forcePerWidthQuantity});
    values.push_back({segment.normal - water, forcePerWidthQuantity});
    return values;
}

// The result tells whether the zone has a field, not whether there is any force. A field that
// vanishes returns true with both values at zero, and the integration is skipped.
bool Zone::poreWaterResultant(const Node& a, const Node& b, double& force, double& moment) const {
    force = moment = 0.0;
    if (!poreWaterPressure_)
        return false;
    if (!poreWaterPressure_->vanishes())
        poreWaterPressure_->forceAndMomentBetweenNodes(&a, &b, force, moment);
    return true;
}

void Zone::waterTableIntegrals(double x, double& area, double& moment) const {
    area = moment = 0.0;
    if (poreWaterPressure_)
        poreWaterPressure_->waterLevelIntegrals(x, area, moment);
}

// Gives the pore pressure on a boundary at a given x, by finding the y of the line there and
// asking the field at that point. A zone that is not a boundary, or an x beyond its ends, throws.
double Zone::porePressure(double x) const {
    if (!is1D())
        throw kfx::Exception("porePressure called with non 1D zone.", 7008);
    const auto* line = dynamic_cast<const kfx::Line*>(firstShape());
    const kfx::Point* a = line ? line->firstPoint() : nullptr;
    const kfx::Point* b = line ? line->lastPoint() : nullptr;
    if (!a || !b)
        throw kfx::Exception("x-coordinate does not lie on 1D zone in porePressure.", 7010);
    double y = 0.0;
    if (kfx::equal(a->x(), b->x())) {
        if (!kfx::equal(x, a->x()))
            throw kfx::Exception("x-coordinate does not lie on 1D zone in porePressure.", 7010);
        // Each point of a vertical line has the same x, so the middle stands for all: ends at y 2
        // and 6 give 4. Handling this case apart also keeps the slope formula below from dividing
        // by zero.
        y = (a->y() + b->y()) / 2;
    } else {
        const double low = std::min(a->x(), b->x());
        const double high = std::max(a->x(), b->x());
        if (kfx::compare(x, "<", low) || kfx::compare(x, ">", high))
            throw kfx::Exception("x-coordinate does not lie on 1D zone in porePressure.", 7010);
        // Linear interpolation between the ends. From (0, 2) to (4, 6), an x of 1 gives 2 + 1 * 4
        // / 4 = 3.
        y = a->y() + (x - a->x()) * (b->y() - a->y()) / (b->x() - a->x());
    }
    if (!poreWaterPressure_) {
        kfx::diagnostic("NULL porewater pressure object encountered", "in2d::Zone::porePressure", __LINE__,
                        __FILE__);
        return 0.0;
    }
    return poreWaterPressure_->porePressureAtPoint(geometry::Point(x, y, 0.0));
}

// The integrals depend on the node's x alone and are stored on the node. Without a pressure field
// they are set to zero, and a node of another class is passed over.
void Zone::setNodeWaterLevel(lo::Node* n) {
    if (auto* node = dynamic_cast<Node*>(n)) {
        double area = 0.0, moment = 0.0;
        waterTableIntegrals(node->x(), area, moment);
        node->setWaterTableIntegrals(area, moment);
    }
}

void Zone::setNodeWaterLevels() {
    for (lo::Node* n : nodes())
        setNodeWaterLevel(n);
}

void Zone::nodeAdded(lo::Node* node) {
    dlo::Zone::nodeAdded(node);
    // Covers nodes that join after the pass over all nodes in completeFill, which would otherwise
    // have no level of their own.
    setNodeWaterLevel(node);
}

void Zone::completeFill() {
    // The levels are on the nodes before the pressures are checked and before the base class
    // completes the fill.
    setNodeWaterLevels();
    checkWaterPressuresAtNodes();
    dlo::Zone::completeFill();
}

namespace {
/// The plane zone that holds a node: the zone it was adopted by, else the zone it was made for.
const Zone* holdingZone(const Node& node) {
    if (const auto* zone = dynamic_cast<const Zone*>(node.parent()))
        return zone;
    return dynamic_cast<const Zone*>(node.homeZone());
}
} // namespace

// Compares, at each node of a solid, the pressure of this zone's field with that of the zone
// holding the node's parent. It keeps and returns the links of the zones that disagree, separated
// by commas, or an empty text when all agree.
QString Zone::checkWaterPressuresAtNodes() {
    nodeWaterPressureMismatches_.clear();
    if (!is2D() || !poreWaterPressure_)
        return nodeWaterPressureMismatches_;
    // An aquiclude regime is exempt from the comparison, so differences from its neighbours are
    // not reported.
    if (const WaterPhysicalDefinition* regime = firstWaterPhysicalDefinition())
        if (regime->waterObject() && regime->waterObject()->regimeType() == WaterObject::Aquiclude)
            return nodeWaterPressureMismatches_;
    QStringList links;
    for (lo::Node* n : nodes()) {
        const Node* parent = nullptr;
        if (const auto* node = dynamic_cast<const Node*>(n))
            parent = node->onedparents().first;
        else if (n)
            kfx::diagnostic("in2d::Zone::checkWaterPressuresAtNodes: zones don't cast to vireo level",
                            "in2d::Zone::checkWaterPressuresAtNodes", __LINE__, __FILE__);
        if (!parent)
            continue;
        const Zone* other = holdingZone(*parent);
        if (!other) {
            kfx::diagnostic("in2d::Zone::checkWaterPressuresAtNodes: zones don't cast to vireo level",
                            "in2d::Zone::checkWaterPressuresAtNodes", __LINE__, __FILE__);
            continue;
        }
        const PoreWaterPressure* otherField = other->poreWaterPressure();
        // One differing node is enough to name a zone, so its other nodes are not compared again.
        if (!otherField || links.contains(other->link()))
            continue;
        // The cast needs no check: a parent was found above only because this node is an in2d
        // node.
        const auto* node = static_cast<const Node*>(n);
        if (kfx::compare(poreWaterPressure_->porePressureAtNode(node),
                         "!=", otherField->porePressureAtNode(parent)))
            links << other->link();
    }
    const auto* project = dynamic_cast<const Project*>(solvedProject());
    QStringList unreported;
    for (const QString& link : links)
        if (!project || !project->isMismatchedBoundary(link))
            unreported << link;
    nodeWaterPressureMismatches_ = unreported.join(QStringLiteral(", "));
    return nodeWaterPressureMismatches_;
}

// Makes a node on the same calculation point as the source, with its records, values and segments,
// and marks it as shared. The home zone set here is what holdingZone falls back on when the node's
// parent is not a plane zone. The caller receives the node as a plain pointer.
lo::Node* Zone::createNodeCopy(lo::Node* source, bool) {
    auto copy = std::make_unique<Node>(source->calculationPoint());
    if (source->records())
        copy->setRecords(*source->records());
    copy->setValue0(source->value0());
    copy->setValue1(source->value1());
    copy->setValue2(source->value2());
    copy->setSegments(source->segments());
    copy->setShared(true);
    copy->setHomeZone(this);
    if (const auto* plane = dynamic_cast<const Node*>(source))
        copy->setWaterTableIntegrals(plane->waterTableArea(), plane->waterTableMoment());
    return copy.release();
}

// ---- members ----

lo::Connection* Zone::createConnection(lo::PotentialConnection& candidate) {
    lo::Connection* made = nullptr;
    // On a boundary with an element, one candidate gives two linked slip lines. The first owns the
    // second as its partner and is the only one returned, so the partner gets its parent here.
    if (zoneSoilNail_) {
        auto owner = std::make_unique<SlipLineLinked>(candidate);
        auto partner = std::make_unique<SlipLineLinked>(candidate);
        partner->parent(this);
        owner->setPartner(std::move(partner));
        made = owner.release();
    } else {
        made = new SlipLine(candidate);
    }
    // Done last, because the slip lines are built from the candidate.
    candidate.clearNodes();
    return made;
}

lo::Connection* Zone::createConnection(lo::Node* a, lo::Node* b) { return new SlipLine(a, b); }

lo::PotentialConnection* Zone::createPotentialConnection(lo::Node* a, lo::Node* b) {
    return new PotentialSlipLine(a, b);
}

std::unique_ptr<lo::CandidateScan>
Zone::makeCandidateScan(const std::vector<const lo::PhysicalDefinition*>& definitions) const {
    // Holds one check per definition in the same order, with a null entry where there is nothing
    // to check, as for a missing material.
    std::vector<std::unique_ptr<CandidateCheck>> checks;
    checks.reserve(definitions.size());
    for (const lo::PhysicalDefinition* definition : definitions) {
        if (const auto* entry = dynamic_cast<const PhysicalDefinition*>(definition)) {
            const Material* material = entry->material();
            checks.push_back(material ? material->candidateCheck() : nullptr);
        } else if (dynamic_cast<const WaterPhysicalDefinition*>(definition)) {
            checks.push_back(nullptr); // water never violates
        } else {
            // A definition of any other kind gives up the whole scan, and the checks gathered so
            // far are dropped.
            return nullptr;
        }
    }
    return std::make_unique<SlipLineScan>(*this, std::move(checks));
}

// Gives the forces on a cut between two points by evaluating a temporary slip line between the
// nodes there. Both points must fall on nodes of this zone, and on different ones; otherwise it
// returns false and leaves the three results untouched.
bool Zone::cutForces(const geometry::Point& from, const geometry::Point& to, double& shear, double& normal,
                     double& moment) const {
    const auto nodeAt = [this](const geometry::Point& p) -> lo::Node* {
        for (lo::Node* node : nodes())
            if (node && kfx::compare(p.distance(geometry::Point(node->x(), node->y(), node->z())), "==", 0.0))
                return node;
        return nullptr;
    };
    lo::Node* a = nodeAt(from);
    lo::Node* b = nodeAt(to);
    if (!a || !b || a == b)
        return false;
    PotentialSlipLine(a, b).lineForces(shear, normal, moment, false);
    return true;
}

std::array<double, 4> Zone::slipLineShearDissipation() const {
    std::array<double, 4> sums{0.0, 0.0, 0.0, 0.0};
    if (!is1D() && !is2D())
        return sums;
    for (const auto& c : connections())
        if (const auto* line = dynamic_cast<const SlipLine*>(c.get())) {
            double shear = 0, normal = 0, moment = 0;
            line->evaluateForces(shear, normal, moment, true);
            // Only the first of the four sums is filled; the others stay at zero. The absolute
            // value keeps slip in opposite directions from cancelling: -0.02 * 50 adds 1.
            sums[0] += std::fabs(line->shearDisplacement() * shear);
        }
    return sums;
}

// Work done by the first attached load of the category over the boundary's slip lines; later loads
// of that category are not looked at. A line of length 2 with shear displacement 0.1 and normal
// displacement 0.05, under fx 10 and fy 4, adds 2 * (1 - 0.2) = 1.6.
double Zone::attachedLoadWork(int category) const {
    if (!is1D() || !loads())
        return 0.0;
    for (const eng::AttachedLoad* load : loads()->elements()) {
        if (!load || load->loadCategory() != category)
            continue;
        const double fx = load->FX(), fy = load->FY();
        if (fx == 0.0 && fy == 0.0)
            return 0.0;
        double work = 0.0;
        for (const auto& c : connections())
            if (const auto* line = dynamic_cast<const SlipLine*>(c.get()))
                work += line->length() * (line->shearDisplacement() * fx - line->normalDisplacement() * fy);
        return work;
    }
    return 0.0;
}

// Mode 0 asks about the grid of the water regime, mode 1 about the grids of the materials, and any
// other mode answers true. A zone that reads no grid counts as covered, as does one whose grid
// gives no function to test with.
bool Zone::isCoveredByGrid(int mode) const {
    kfx::Shape* shape = firstShape();
    if (mode == 0) {
        if (is0D())
            return true;
        const WaterPhysicalDefinition* regime = firstWaterPhysicalDefinition();
        const auto* gridded =
            regime ? dynamic_cast<const WaterObjectSpatialFunction*>(regime->waterObject()) : nullptr;
        if (!gridded || gridded->regimeType() != WaterObject::InterpolatedGrid || !gridded->spatialValues())
            return true;
        std::unique_ptr<kfx::SpatialFunction> function = gridded->spatialValues()->createSpatialFunction();
        return !function || !shape || function->covers(shape);
    }
    if (mode != 1)
        return true;
    // Every material that reads a grid needs it over the whole zone; one uncovered grid is enough
    // to refuse.
    for (const PhysicalDefinition* entry : materials()) {
        const auto* mc = dynamic_cast<const MaterialMohrCoulomb*>(entry->material());
        kfx::SpatialValues* grid = mc ? mc->spatialValues() : nullptr;
        if (!grid || !grid->isEnabled())
            continue;
        std::unique_ptr<kfx::SpatialFunction> function = grid->createSpatialFunction();
        if (function && shape && !function->covers(shape))
            return false;
    }
    return true;
}

// ---- what the project's checks and summaries ask ----

std::vector<Material*> Zone::materialObjects() const {
    // Entries without a material are left out, so the methods below can use each pointer without a
    // null test.
    std::vector<Material*> found;
    for (PhysicalDefinition* entry : materials())
        if (Material* m = entry->material())
            found.push_back(m);
    return found;
}

std::vector<MaterialMohrCoulomb*> Zone::mohrCoulombMaterials() const {
    std::vector<MaterialMohrCoulomb*> found;
    for (Material* m : materialObjects())
        if (auto* mc = dynamic_cast<MaterialMohrCoulomb*>(m))
            found.push_back(mc);
    return found;
}

const MaterialSoilNail* Zone::engineeredElementMaterial() const {
    for (const Material* m : materialObjects())
        if (const auto* element = dynamic_cast<const MaterialSoilNail*>(m))
            return element;
    return nullptr;
}

bool Zone::hasNoAdequacyLoad(const Project& project) const {
    // A seismic acceleration counts only when it is not zero and carries the adequacy factor, and
    // only for a solid. Either direction is enough for the answer no.
    if (is2D() && ((project.seismicHorizAccel() != 0.0 && project.seismicHorizAccelAdequacy()) ||
                   (project.seismicVertAccel() != 0.0 && project.seismicVertAccelAdequacy())))
        return false;
    return hasNoAdequacyContribution();
}

bool Zone::hasUnitWeight() const {
    for (const Material* m : materialObjects())
        if (!kfx::equal(m->dryUnitWeight(), 0.0) || !kfx::equal(m->saturatedUnitWeight(), 0.0))
            return true;
    return false;
}

bool Zone::actsDrained(const MaterialMohrCoulomb& material, bool longTerm) {
    return !material.usesUndrainedStrength(longTerm);
}

// Compares cohesion alone, cPrime when drained and cu when undrained; friction plays no part in
// the tests for strong and weak materials.
double Zone::strength(const MaterialMohrCoulomb& material, bool longTerm) {
    return actsDrained(material, longTerm) ? material.cPrime() : material.cu();
}

// One material without strength in one scenario is enough. Drained, both cPrime and tanPhiPrime
// must be zero; undrained, both cu and its gradient, so a cu of 0 with a gradient of 2 still
// counts as strength.
bool Zone::hasZeroStrengthMaterial(const Project& project) const {
    for (const Scenario* scenario : project.scenarios())
        for (const MaterialMohrCoulomb* mc : mohrCoulombMaterials()) {
            const bool zero = actsDrained(*mc, scenario->isLongTerm())
                                  ? mc->cPrime() == 0.0 && mc->tanPhiPrime() == 0.0
                                  : mc->cu() == 0.0 && mc->cohesionGradient() == 0.0;
            if (zero)
                return true;
        }
    return false;
}

bool Zone::hasVoidMaterial() const {
    for (const Material* m : materialObjects())
        if (dynamic_cast<const MaterialVoid*>(m))
            return true;
    return false;
}

bool Zone::hasMaterialOfClass(const kfx::Id& classId) const {
    // Matches the class id itself, unlike the cast in hasVoidMaterial, which also accepts derived
    // classes.
    for (const Material* m : materialObjects())
        if (m->classId() == classId)
            return true;
    return false;
}

std::vector<Zone*> Zone::adjacentPlaneSolids() const {
    std::vector<Zone*> found;
    if (auto* bodies = adjacentBodies())
        for (kfx::Part* part : bodies->elements())
            if (auto* solid = dynamic_cast<Zone*>(part); solid && solid->is2D())
                found.push_back(solid);
    return found;
}

bool Zone::hasStrongMaterial(bool longTerm) const {
    for (const Material* m : materialObjects()) {
        // A material of the plain base class counts as strong without a look at any value.
        if (m->classId() == Material::buildId())
            return true;
        // The limit is inclusive, as is the 500 in hasWeakMaterial. A strength of 1000 lies
        // between the two and is neither strong nor weak.
        if (auto* mc = dynamic_cast<const MaterialMohrCoulomb*>(m); mc && strength(*mc, longTerm) >= 2500.0)
            return true;
    }
    return false;
}

bool Zone::hasWeakMaterial(bool longTerm) const {
    for (const MaterialMohrCoulomb* mc : mohrCoulombMaterials())
        if (strength(*mc, longTerm) <= 500.0)
            return true;
    return false;
}

// Looks for a boundary with no material of its own where strong and weak material meet in the
// adjacent solids.
bool Zone::separatesStrongAndWeak() const {
    if (!is1D() || !materialObjects().empty())
        return false;
    const std::vector<Zone*> solids = adjacentPlaneSolids();
    // Both flags start afresh for each term, so a strength that is high in the long term is never
    // paired with one that is low in the short term.
    for (bool longTerm : {true, false}) {
        bool strong = false;
        bool weak = false;
        for (const Zone* solid : solids) {
            strong = strong || solid->hasStrongMaterial(longTerm);
            weak = weak || solid->hasWeakMaterial(longTerm);
        }
        if (strong && weak)
            return true;
    }
    return false;
}

} // namespace in2d
