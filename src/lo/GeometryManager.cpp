/*
 * Keeps the zones of the layout model in step with its shapes as these are added, split, merged
 * and removed. Adding a shape leads through ensureZone, which puts it in a new zone; the split and
 * merge handlers then pass the source's settings on through copySettings. Adjacent bodies tie
 * vertices, boundaries and solids together, and their count decides when a boundary becomes free
 * or a leftover zone is deactivated, so handlers refresh adjacency before they test it. Zones that
 * took differing settings collect in a member list until reportMultipleSourceObjects shows and
 * empties it.
 */
#include "lo/GeometryManager.h"

#include "eng/LoadInfo.h"
#include "eng/PhysicalDefinition.h"
#include "eng/PressureLoad.h"
#include "eng/Project.h"
#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/model/Region.h"
#include "kfx/object/List.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/GeometryValidator.h"
#include "lo/Zone.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace lo {

namespace {
// The support type code treated as Free: freeIfBetweenSolids sets it, and duplicateRemoved takes a
// zone with another code as having a support worth keeping.
constexpr int geometryManagerFreeSupport = 0;

// Null when the manager has no project or one of another kind; the callers test for this and then
// do nothing.
eng::Project* layoutProjectOf(const kfx::GeometryManager& manager) {
    return dynamic_cast<eng::Project*>(manager.project());
}

// A shape belongs to a zone when its direct parent is one. A null shape, a shape without a parent
// and a shape held by another shape all give null, so callers can chain lookups such as
// zoneOf(line->firstPoint()) without testing the point first.
eng::Zone* zoneOf(kfx::Object* shape) { return shape ? dynamic_cast<Zone*>(shape->parent()) : nullptr; }

QString link(kfx::Object* shape) {
    eng::Zone* zone = zoneOf(shape);
    return zone ? zone->linkWithName() : QString();
}

int adjacentCount(const eng::Zone* zone) {
    return zone && zone->adjacentBodies() ? static_cast<int>(zone->adjacentBodies()->count()) : 0;
}

/// Whether solids lie on both sides of the boundary zone's straight line. Two solids on one side
/// of it (a drawn or imported solid laid over a solid of the model while their overlap is
/// resolved) do not make it an inner boundary: the one whose place the other takes goes, and the
/// boundary keeps its support. A boundary that is no straight line, or whose solids cannot be
/// placed on a side, counts its solids.
bool liesBetweenSolids(const eng::Zone& zone) {
    // With fewer than two solids there is nothing to lie between. A missing zone or body list
    // counts as zero.
    if (adjacentCount(&zone) <= 1)
        return false;
    const auto* line = dynamic_cast<const kfx::StraightLine*>(zone.firstShape());
    if (!line || !line->firstPoint() || !line->lastPoint())
        return true;
    const kfx::Point& a = *line->firstPoint();
    const kfx::Point& b = *line->lastPoint();
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    // Written as a negation so that a length that is not a number is caught too, as well as zero;
    // the divisions by length below rely on it.
    if (!(length > 0.0))
        return true;
    // Two points just off the middle of the line, one on each side.
    const double step = 1e-4 * length;
    // The offset is perpendicular to the line and scales with its length. For a line from (0, 0)
    // to (10, 0) the step is 0.001 and the middle (5, 0), so left is (5, 0.001) and right is (5,
    // -0.001). Swapping the end points swaps the two sides, which does not change the result.
    const double mx = 0.5 * (a.x() + b.x()), my = 0.5 * (a.y() + b.y());
    const geometry::Point left(mx - dy / length * step, my + dx / length * step, a.z());
    const geometry::Point right(mx + dy / length * step, my - dx / length * step, a.z());
    bool onLeft = false, onRight = false;
    for (kfx::Part* part : zone.adjacentBodies()->elements()) {
        const auto* body = dynamic_cast<const eng::Zone*>(part);
        const auto* facet = body ? dynamic_cast<const kfx::Facet*>(body->firstShape()) : nullptr;
        if (!facet)
            return true;
        // A solid that contains neither test point cannot be placed, and the count of solids then
        // decides. Otherwise the sides add up over the solids: two solids that both contain only
        // the left point leave onRight false, so the line is not between them.
        const bool l = facet->contains(left), r = facet->contains(right);
        if (!l && !r)
            return true;
        onLeft = onLeft || l;
        onRight = onRight || r;
    }
    return onLeft && onRight;
}

void removeAdjacent(eng::Zone* from, eng::Zone* zone) {
    if (from && zone)
        from->removeAdjacentBody(zone);
}

void addAdjacent(eng::Zone* to, eng::Zone* zone) {
    // The test for an existing entry keeps a body from being listed twice. A doubled entry would
    // raise adjacentCount, which would make a boundary with one solid look like one with two and
    // keep deactivateZone from seeing a count of zero.
    if (to && zone && to->adjacentBodies() && !to->adjacentBodies()->contains(zone))
        to->addAdjacentBody(zone);
}

/// The pressure and self-weight loads of every load case that act on the zone: each pressure
/// load by the name of its load definition, each self-weight load as "Self-weight Load".
QStringList loadingOf(const kfx::GeometryManager& manager, const eng::Zone& zone) {
    QStringList names;
    auto* p = dynamic_cast<ult::Project*>(layoutProjectOf(manager));
    if (!p)
        return names;
    // Loads are collected per load case without removing repeats: a zone with self-weight in two
    // load cases yields "Self-weight Load" twice. Loads of other kinds are passed over, and a
    // pressure load without a definition adds an empty name.
    for (ult::LoadCase* loadCase : p->loadCases().elements())
        for (eng::Load* load : loadCase->loads().elements()) {
            if (auto* pressure = dynamic_cast<eng::PressureLoad*>(load);
                pressure && pressure->affectedZone() == &zone)
                names << (pressure->info() ? pressure->info()->name() : QString());
            else if (auto* weight = dynamic_cast<eng::SelfWeightLoad*>(load);
                     weight && weight->affectedZone() == &zone)
                names << QStringLiteral("Self-weight Load");
        }
    return names;
}
} // namespace

// ---- shapes join zones ----

void GeometryManager::addPoint(kfx::Point* point) {
    kfx::GeometryManager::addPoint(point);
    ensureZone(point, eng::PhysicalDefinition::defaultDefinition0D());
}

void GeometryManager::addLine(kfx::Line* line) {
    kfx::GeometryManager::addLine(line);
    ensureZone(line, eng::PhysicalDefinition::defaultDefinition1D());
}

int GeometryManager::addFacet(kfx::Facet* facet) {
    // Unlike points and lines, a facet gets its zone before the base class adds it, so the base
    // code already finds the facet in a zone.
    ensureZone(facet, eng::PhysicalDefinition::defaultDefinition2D());
    return kfx::GeometryManager::addFacet(facet);
}

bool GeometryManager::needsZone(kfx::Shape* shape) const { return shape != nullptr; }

void GeometryManager::ensureZone(kfx::Shape* shape, eng::PhysicalDefinition* definition) {
    // A shape that already has a zone is left as it is, which makes repeated calls harmless but
    // also means a split piece still sitting in its source's zone gets no new one. That is why
    // lineSplit and facetSplit detach such pieces first.
    if (!shape || zoneOf(shape))
        return;
    // A point or line that a solid holds for want of an owner is taken over by its zone.
    if (auto* holder = dynamic_cast<kfx::Shape*>(shape->parent()))
        holder->handOver(shape);
    // Whatever still has a parent after the hand-over belongs to something else and must not be
    // put into a second owner.
    if (shape->parent())
        return;
    eng::Project* p = layoutProjectOf(*this);
    if (!p)
        return;
    eng::Zone* zone = p->newZone();
    if (!zone)
        return;
    zone->addShape(shape, true);
    if (definition)
        zone->addPhysicalDefinition(definition);
    zone->updateView();
}

void GeometryManager::updateZoneViews() {
    if (eng::Project* p = layoutProjectOf(*this))
        for (kfx::Part* part : p->parts.elements())
            if (auto* zone = dynamic_cast<Zone*>(part); zone && zone->isActive())
                zone->updateView();
}

void GeometryManager::updateAdjacency() {
    if (eng::Project* p = layoutProjectOf(*this))
        p->updateAdjacentBodies();
}

double GeometryManager::boundarySpacing(const geometry::Vector& r) const {
    // The factor is about 0.354, so for equal x and y spacing the result is half of it: (2, 2) has
    // a diagonal of 2.828 and gives 1. The z component plays no part.
    return std::sqrt(r.x() * r.x() + r.y() * r.y()) * (std::sqrt(0.5) * 0.5);
}

void GeometryManager::freeIfBetweenSolids(eng::Zone* zone) {
    if (!zone || !liesBetweenSolids(*zone))
        return;
    // A boundary that is already free returns here, so calling this again after a further edit
    // neither reports nor refreshes anything. The test relies on the adjacent bodies, so they must
    // be up to date before the call.
    const int support = zone->supportTypeCode();
    if (support == geometryManagerFreeSupport)
        return;
    // The old support's name has to be read before the code is overwritten, since the message
    // names it.
    const QString had = zone->supportType().toQString();
    zone->setSupportTypeCode(geometryManagerFreeSupport);
    zone->updateBoundaryLabel();
    // A support that goes changes what the model stands on: the user is told which one.
    report(zone->linkWithName() +
           QCoreApplication::translate("lo::GeometryManager",
                                       " now lies between two solids: its support (%1) has been removed and "
                                       "it is Free.")
               .arg(had));
}

bool GeometryManager::Settings::operator==(const Settings& o) const {
    return resolution == o.resolution && definitions == o.definitions && supportType == o.supportType;
}

GeometryManager::Settings GeometryManager::settingsOf(const eng::Zone& zone) {
    Settings s;
    if (zone.region())
        s.resolution = zone.region()->resolution();
    // The definitions are kept as pointers in their order, so two zones compare as equal when they
    // refer to the same definition objects in the same sequence, not when separate definitions
    // happen to have equal contents.
    for (int i = 0; i < zone.numberOfPhysicalDefinitions(); ++i)
        s.definitions.push_back(zone.physicalDefinitionAt(static_cast<unsigned>(i)));
    s.supportType = zone.supportTypeCode();
    return s;
}

void GeometryManager::copySettings(eng::Zone* zone, const eng::Zone* source) {
    // A null source is simply skipped, so callers with two possible sources can pass both without
    // testing them. Copying a zone onto itself would add nothing and is skipped as well.
    if (!zone || !source || zone == source)
        return;
    if (zone->key() == 0)
        zone->registerKey();
    // Example: a common piece takes settings from solid a, then from solid b. The first call finds
    // no earlier record and stores those of a; the second compares b with that record and lists
    // the zone if they differ. Two sources with equal settings leave it unlisted.
    const Settings from = settingsOf(*source);
    // A zone that already took settings from another source, whose settings differ, is listed.
    const auto isZone = [zone](const kfx::ObjectRef& named) { return named.get() == zone; };
    // The new settings are compared with every record kept for this zone, so a third source is
    // checked against both earlier ones. The none_of test keeps the zone from being listed more
    // than once.
    for (const auto& [named, earlier] : copiedFrom_)
        if (isZone(named) && !(earlier == from) &&
            std::none_of(multipleSource_.begin(), multipleSource_.end(), isZone))
            multipleSource_.emplace_back(zone);
    zone->copyFrom(source);
    copiedFrom_.emplace_back(kfx::ObjectRef(zone), from);
}

std::vector<eng::Zone*> GeometryManager::multipleSourceZones() const {
    std::vector<eng::Zone*> zones;
    // A reference that no longer leads to an object gives null, which the cast passes on, so such
    // zones drop out of the result.
    for (const kfx::ObjectRef& named : multipleSource_)
        if (auto* zone = dynamic_cast<eng::Zone*>(static_cast<kfx::Base*>(named.get())))
            zones.push_back(zone);
    return zones;
}

// ---- texts ----

QString GeometryManager::lineSplitText(kfx::Line* line, kfx::Line* newLine, kfx::Point* point) {
    // The text needs links to all three zones; if one is missing, or reporting is off, the result
    // is empty rather than a sentence with gaps.
    if (!isReporting() || !zoneOf(line) || !zoneOf(newLine) || !zoneOf(point))
        return QString();
    return QStringLiteral("Boundary has been split into ") + link(line) + QStringLiteral(" and ") +
           link(newLine) + QStringLiteral(" by ") + link(point) + QStringLiteral(".");
}

QString GeometryManager::deletedText(kfx::Object* object) {
    eng::Zone* zone = zoneOf(object);
    if (!isReporting() || !zone)
        return QString();
    return zone->objectIdText().toQString() + QStringLiteral(" has been deleted.");
}

QString GeometryManager::pointMergedText(kfx::Point* dropped, kfx::Point* kept) {
    if (!isReporting() || !zoneOf(dropped) || !zoneOf(kept))
        return QString();
    return QStringLiteral("Vertex has been merged into ") + link(kept) + QStringLiteral(".");
}

QString GeometryManager::facetsMergedText(kfx::Facet* first, kfx::Facet* second, kfx::Line* line,
                                          kfx::Facet* merged) {
    if (!isReporting() || !zoneOf(first) || !zoneOf(second) || !zoneOf(line) || !zoneOf(merged))
        return QString();
    return QStringLiteral("Solids have been merged into ") + link(merged) +
           QStringLiteral(" by deleting a boundary.");
}

QString GeometryManager::facetSplitText(kfx::Facet* facet, kfx::Shape* splitter,
                                        std::vector<kfx::Facet*> pieces) {
    if (!isReporting() || !facet || !zoneOf(splitter))
        return QString();
    QString text = QStringLiteral("Solid has been split into ");
    // Each piece adds its own trailing space, and later ones are preceded by "and ". Pieces A and
    // B cut by C read "Solid has been split into A and B by C."
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("and ");
        text += link(pieces[i]) + QStringLiteral(" ");
    }
    return text + QStringLiteral("by ") + link(splitter) + QStringLiteral(".");
}

// ---- validation ----

void GeometryManager::validate() {
    updateAdjacency();
    GeometryValidator validator;
    runValidator(validator);
}

// ---- zones follow the edits ----

void GeometryManager::lineSplit(kfx::Line* line, kfx::Point* point, kfx::Line* newLine,
                                kfx::Line* duplicate) {
    (void)point, (void)duplicate;
    eng::Zone* old = zoneOf(line);
    if (!old)
        return;
    // The holder of the split line took the new piece: the piece gets a zone of its own.
    if (newLine && zoneOf(newLine) == old && old->firstShape() != newLine) {
        // Without this, addLine would find the piece already in a zone and leave it there, and the
        // clearing of definitions below would strip the zone of the original line. The firstShape
        // test spares a zone whose own main shape is this line.
        old->removeChild(newLine);
        newLine->clearParent();
    }
    addLine(newLine);
    eng::Zone* fresh = zoneOf(newLine);
    if (fresh) {
        // A zone made by ensureZone starts with the default definition, so it is emptied before
        // the settings of the split line are copied in.
        fresh->clearPhysicalDefinitions();
        copySettings(fresh, old);
    }
    updateAdjacency();
    line->update();
    // Both halves border the same solids after the split, so both are tested, after adjacency has
    // been rebuilt. A null fresh zone is tolerated by freeIfBetweenSolids and by the test that
    // follows.
    for (eng::Zone* zone : {fresh, old}) {
        freeIfBetweenSolids(zone);
        if (zone)
            zone->updateView();
    }
}

void GeometryManager::duplicateRemoved(kfx::Shape* removed, kfx::Shape* kept) {
    eng::Zone* from = zoneOf(removed);
    eng::Zone* to = zoneOf(kept);
    if (!from || !to || from == to)
        return;
    // A zone has something to lose when it has a support other than Free or a load that is not
    // zero. If the removed one has neither, nothing happens; if only the removed one has, the kept
    // zone takes it over; if both have, the kept zone wins.
    const auto carries = [](const eng::Zone& zone) {
        return zone.supportTypeCode() != geometryManagerFreeSupport || zone.hasNonZeroLoad();
    };
    if (!carries(*from))
        return;
    if (!carries(*to)) {
        to->clearPhysicalDefinitions();
        to->copyFrom(from);
        to->updateBoundaryLabel();
        to->updateView();
        return;
    }
    if (settingsOf(*to) == settingsOf(*from))
        return;
    report(to->linkWithName() + QCoreApplication::translate(
                                    "lo::GeometryManager",
                                    " takes the place of %1, which lay on it: it keeps its own support (%2), "
                                    "loads and materials, and those of %1 (support %3) are not used.")
                                    .arg(from->objectIdText().toQString(), to->supportType().toQString(),
                                         from->supportType().toQString()));
}

void GeometryManager::pointsMerged(kfx::Point* kept, kfx::Point* dropped,
                                   std::vector<kfx::Shape*> redundant) {
    updateAdjacency();
    if (!zoneOf(kept) || !zoneOf(dropped))
        return;
    deactivateZone(zoneOf(dropped));
    for (kfx::Shape* shape : redundant) {
        if (eng::Zone* zone = zoneOf(shape))
            deactivateZone(zone);
        // The line joining the two merged points shrinks to nothing, so there is no remaining line
        // to look for in its place.
        if (shape == kfx::StraightLine::commonLine(kept, dropped))
            continue;
        if (auto* line = dynamic_cast<kfx::Line*>(shape)) {
            // Merging D into K makes line D-A redundant beside K-A. Here other is A, and the
            // common line of A and K is the one that remains; it may now have a solid on each side
            // and must then lose its support.
            kfx::Point* other = line->firstPoint() == dropped ? line->lastPoint() : line->firstPoint();
            if (kfx::StraightLine* common = kfx::StraightLine::commonLine(other, kept))
                if (eng::Zone* zone = zoneOf(common); zone && adjacentCount(zone) > 1) {
                    freeIfBetweenSolids(zone);
                    zone->updateView();
                }
        }
    }
}

void GeometryManager::concaveFacetSplit(kfx::Object* ignored, kfx::Facet* facet, kfx::Line* splitLine,
                                        kfx::Point* newPoint, kfx::Line* secondLine, kfx::Line* newLine) {
    kfx::GeometryManager::concaveFacetSplit(ignored, facet, splitLine, newPoint, secondLine, newLine);
    eng::Zone* newSolid = zoneOf(facet);
    eng::Zone* oldSolid = nullptr;
    // The facet passed in is the new solid. The old one is found as another facet that uses the
    // new line, since the line is the edge the two share.
    if (newLine)
        for (kfx::Shape* user : newLine->observers()->elements())
            if (user != facet && dynamic_cast<kfx::Facet*>(user))
                oldSolid = zoneOf(user);
    if (newSolid && oldSolid) {
        newSolid->clearPhysicalDefinitions();
        copySettings(newSolid, oldSolid);
        newSolid->updateView();
    }
    eng::Zone* boundary = zoneOf(newLine);
    // The new boundary takes its nodal spacing from a neighbour at its first point. The loop stops
    // at the first other line found there, even if that line has no zone or region to copy from. A
    // zone for newLine implies that newLine is not null.
    if (boundary && boundary->region() && newLine->firstPoint())
        for (kfx::Shape* user : newLine->firstPoint()->observers()->elements())
            if (user != newLine && dynamic_cast<kfx::Line*>(user)) {
                if (eng::Zone* other = zoneOf(user); other && other->region())
                    boundary->region()->setResolution(other->region()->resolution());
                break;
            }
    updateAdjacency();
    freeIfBetweenSolids(boundary);
    if (isReporting() && oldSolid && newSolid) {
        QString text = QStringLiteral("Concave Solid has been split into ") + oldSolid->linkWithName() +
                       QStringLiteral(" and ") + newSolid->linkWithName() + QStringLiteral(".<br>");
        // Without a new point no existing boundary was cut, so this part of the message is left
        // out.
        if (newPoint)
            text += link(newPoint) + QStringLiteral(" has been created.<br>") +
                    QStringLiteral("Boundary has been split into ") + link(splitLine) +
                    QStringLiteral(" and ") + link(secondLine) + QStringLiteral(" by ") + link(newPoint) +
                    QStringLiteral(".<br>");
        text += link(newLine) + QStringLiteral(" has been created.<br>");
        report(text);
    }
}

void GeometryManager::facetSplit(kfx::Facet* facet, kfx::Shape* splitter, std::vector<kfx::Facet*> pieces) {
    // The split solid's zone took the pieces: each piece gets a zone of its own, which then takes
    // the solid's settings (left in the solid's zone, the pieces were no solids of their own, and
    // clearing their zone's settings to copy them cleared the solid's).
    if (eng::Zone* solid = zoneOf(facet))
        for (kfx::Facet* piece : pieces)
            if (piece && zoneOf(piece) == solid && solid->firstShape() != piece) {
                solid->removeChild(piece);
                piece->clearParent();
            }
    kfx::GeometryManager::facetSplit(facet, splitter, pieces);
    if (eng::Zone* solid = zoneOf(facet)) {
        for (kfx::Facet* piece : pieces)
            if (eng::Zone* zone = zoneOf(piece)) {
                zone->clearPhysicalDefinitions();
                copySettings(zone, solid);
                zone->updateView();
            }
        if (eng::Zone* line = zoneOf(splitter); line && line->region() && solid->region())
            line->region()->setResolution(
                geometry::Vector(boundarySpacing(solid->region()->resolution()), 0, 0));
    }
    // The solid is retired after its pieces have taken its settings and the splitter its spacing.
    // shapeRemoved follows and still uses the facet's zone, points and lines to clear the
    // adjacency around it.
    retire(facet);
    shapeRemoved(facet);
    report(facetSplitText(facet, splitter, pieces));
}

void GeometryManager::overlapResolved(kfx::Polygon* first, kfx::Polygon* second,
                                      std::vector<kfx::Polygon*> common,
                                      std::vector<kfx::Polygon*> firstPieces,
                                      std::vector<kfx::Polygon*> secondPieces, bool deleteBoth) {
    eng::Zone* a = zoneOf(first);
    eng::Zone* b = zoneOf(second);
    // Every piece gets a zone of its own with the settings of its sources, before the sources go.
    for (kfx::Polygon* piece : common) {
        // Runs over a copy of the point list, so the loop stays valid if adding a point to the
        // model changes the piece's own list.
        for (kfx::Point* p : std::vector<kfx::Point*>(piece->points())) {
            shownView().updateObjectStyle(p);
            p->showView();
            addPoint(p);
        }
        if (!a && !b)
            continue;
        addFacet(piece);
        eng::Zone* zone = zoneOf(piece);
        if (!zone)
            continue;
        zone->clearPhysicalDefinitions();
        // Where both solids exist, the second copy is what lets copySettings notice differing
        // sources and list the piece. With one solid, the other call does nothing.
        copySettings(zone, a);
        copySettings(zone, b);
        if (!(a && b) && zone->region()) {
            // A line of the second solid that now cuts through the first is a boundary across a
            // solid.
            const double s = boundarySpacing(zone->region()->resolution());
            for (int i = 0; i < piece->numLines(); ++i) {
                kfx::Line* line = piece->line(i);
                eng::Zone* lineZone = zoneOf(line);
                // Picks edges that come from the second polygon and are not edges of the first.
                // Their spacing is half of boundarySpacing: a region resolution of (2, 2) gives s
                // = 1 and sets 0.5.
                if (lineZone && lineZone->region() && second && second->lineIndex(line) >= 0 &&
                    (!first || first->lineIndex(line) < 0))
                    lineZone->region()->setResolution(geometry::Vector(0.5 * s, 0, 0));
            }
        }
    }
    for (auto [pieces, source] : {std::make_pair(&firstPieces, a), std::make_pair(&secondPieces, b)}) {
        if (!source)
            continue;
        for (kfx::Polygon* piece : *pieces) {
            addFacet(piece);
            if (eng::Zone* zone = zoneOf(piece)) {
                zone->clearPhysicalDefinitions();
                copySettings(zone, source);
            }
            for (int i = 0; i < piece->numLines(); ++i) {
                if (kfx::Line* l = piece->line(i))
                    l->showView();
                if (kfx::Point* p = piece->point(i))
                    p->showView();
            }
        }
    }
    if (deleteBoth) {
        clearSelection();
        deleteShape(first);
        deleteShape(second);
    }
    // Adjacency is rebuilt after the sources are deleted; otherwise they would still count as
    // solids beside the edges of the common pieces, and the test below could free the wrong
    // boundaries.
    updateAdjacency();
    if (deleteBoth)
        for (kfx::Polygon* piece : common)
            for (int i = 0; i < piece->numLines(); ++i)
                freeIfBetweenSolids(zoneOf(piece->line(i)));
    updateZoneViews();
}

void GeometryManager::polygonAccepted(kfx::Polygon* polygon) {
    updateAdjacency();
    if (!polygon)
        return;
    for (int i = 0; i < polygon->numLines(); ++i)
        freeIfBetweenSolids(zoneOf(polygon->line(i)));
}

void GeometryManager::shapeRemoved(kfx::Shape* shape) {
    if (auto* line = dynamic_cast<kfx::Line*>(shape)) {
        if (eng::Zone* zone = zoneOf(line)) {
            removeAdjacent(zoneOf(line->firstPoint()), zone);
            removeAdjacent(zoneOf(line->lastPoint()), zone);
        }
    } else if (auto* facet = dynamic_cast<kfx::Facet*>(shape)) {
        if (eng::Zone* zone = zoneOf(facet)) {
            for (int i = 0; i < facet->numPoints(); ++i)
                removeAdjacent(zoneOf(facet->point(i)), zone);
            for (int i = 0; i < facet->numLines(); ++i)
                removeAdjacent(zoneOf(facet->line(i)), zone);
        }
        // An edge that no other active shape uses goes out of use with the facet, so it is also
        // taken off its end vertices. An edge shared with an active neighbouring solid stays
        // listed there.
        for (int i = 0; i < facet->numLines(); ++i) {
            kfx::Line* line = facet->line(i);
            eng::Zone* zone = zoneOf(line);
            if (!line || !zone)
                continue;
            bool usedElsewhere = false;
            for (kfx::Shape* user : line->observers()->elements())
                usedElsewhere = usedElsewhere || (user != facet && user->isActive());
            if (!usedElsewhere) {
                removeAdjacent(zoneOf(line->firstPoint()), zone);
                removeAdjacent(zoneOf(line->lastPoint()), zone);
            }
        }
    }
}

void GeometryManager::mergeObjects(kfx::Polygon* first, kfx::Polygon* second, kfx::Line* commonLine,
                                   kfx::Polygon* merged) {
    // The source zones are looked up before the base merge runs, so the copies below do not depend
    // on what the merge does to the parents of the two polygons.
    eng::Zone* a = zoneOf(first);
    eng::Zone* b = zoneOf(second);
    kfx::GeometryManager::mergeObjects(first, second, commonLine, merged);
    if (eng::Zone* zone = zoneOf(merged)) {
        copySettings(zone, a);
        copySettings(zone, b);
        zone->updateView();
    }
    if (eng::Zone* line = zoneOf(commonLine); line && commonLine) {
        removeAdjacent(zoneOf(commonLine->firstPoint()), line);
        removeAdjacent(zoneOf(commonLine->lastPoint()), line);
    }
}

// ---- zones out of and back into the model ----

void GeometryManager::deactivateZone(eng::Zone* zone) {
    // A zone without a region or shapes has nothing to take out, and firstShape would have nothing
    // to return.
    if (!zone || !zone->region() || zone->region()->numberOfShapes() == 0)
        return;
    kfx::Shape* shape = zone->firstShape();
    zone->deactivate();
    if (shape)
        shape->deactivate();
    if (auto* line = dynamic_cast<kfx::Line*>(shape)) {
        // The zone is taken off the vertex before the count is read, so the vertex goes with its
        // last user. The recursion ends there, since a point has no parts of its own to follow.
        for (kfx::Point* end : {line->firstPoint(), line->lastPoint()})
            if (eng::Zone* vertex = zoneOf(end)) {
                removeAdjacent(vertex, zone);
                if (adjacentCount(vertex) == 0)
                    deactivateZone(vertex);
            }
        line->update();
    } else if (auto* facet = dynamic_cast<kfx::Facet*>(shape)) {
        // Vertices are cleared of the solid first. For a lone square, each boundary then drops to
        // zero bodies and is deactivated, and each vertex counts 2, 1, 0 as its two boundaries go,
        // leaving with the second one.
        for (int i = 0; i < facet->numPoints(); ++i)
            removeAdjacent(zoneOf(facet->point(i)), zone);
        for (int i = 0; i < facet->numLines(); ++i)
            if (eng::Zone* boundary = zoneOf(facet->line(i))) {
                removeAdjacent(boundary, zone);
                if (adjacentCount(boundary) == 0)
                    deactivateZone(boundary);
            }
    }
}

void GeometryManager::reactivateZone(eng::Zone* zone) {
    if (!zone || !zone->region() || zone->region()->numberOfShapes() == 0)
        return;
    kfx::Shape* shape = zone->firstShape();
    zone->activate();
    if (shape)
        shape->activate();
    if (auto* line = dynamic_cast<kfx::Line*>(shape)) {
        // Mirrors deactivateZone. Adjacency is restored at both ends whether or not the vertex is
        // active, while the recursion is entered just for inactive ones.
        for (kfx::Point* end : {line->firstPoint(), line->lastPoint()})
            if (eng::Zone* vertex = zoneOf(end)) {
                addAdjacent(vertex, zone);
                if (!vertex->isActive())
                    reactivateZone(vertex);
            }
        line->update();
    } else if (auto* facet = dynamic_cast<kfx::Facet*>(shape)) {
        // The points only regain the solid as a neighbour here; inactive vertices come back
        // through the boundaries reactivated in the next loop.
        for (int i = 0; i < facet->numPoints(); ++i)
            addAdjacent(zoneOf(facet->point(i)), zone);
        for (int i = 0; i < facet->numLines(); ++i)
            if (eng::Zone* boundary = zoneOf(facet->line(i))) {
                addAdjacent(boundary, zone);
                if (!boundary->isActive())
                    reactivateZone(boundary);
            }
    }
}

// ---- zones made from several sources ----

void GeometryManager::reportMultipleSourceObjects() {
    // The record of sources is dropped even when there is nothing to report, so settings copied
    // before this call are not compared with those copied by later edits.
    copiedFrom_.clear();
    if (multipleSource_.empty())
        return;
    const QString text =
        QStringLiteral(
            "<p>Objects (e.g. solids or boundaries) have been created, the properties of which have "
            "more than one possible source.</p><p>Properties that may be affected are the nodal "
            "spacing, loading and %1s.</p><p>Please check to ensure that the appropriate properties "
            "and loading have been used.</p>")
            .arg(QStringLiteral("physical definition"));
    QStringList details{QStringLiteral("The following have been created:\n")};
    const std::vector<eng::Zone*> zones = multipleSourceZones();
    // The list is emptied before the box is shown and also when its zones are all gone, so the
    // same zones are not reported again by the next call.
    multipleSource_.clear();
    if (zones.empty())
        return;
    for (eng::Zone* zone : zones) {
        QString block = QStringLiteral("Object: %1\n").arg(zone->idString().toQString());
        if (zone->region())
            block += QStringLiteral(" - Nodal Spacing: x=%1, y=%2\n")
                         .arg(zone->region()->resX())
                         .arg(zone->region()->resY());
        const QStringList loading = loadingOf(*this, *zone);
        if (zone->numberOfLoads() > 0 || !loading.isEmpty())
            block += QStringLiteral(" - Loading: %1\n").arg(loading.join(QStringLiteral(", ")));
        if (zone->numberOfPhysicalDefinitions() > 0)
            if (eng::PhysicalDefinition* first = zone->physicalDefinitionAt(0))
                block +=
                    QStringLiteral(" - %1: %2\n").arg(QStringLiteral("Physical Definition"), first->name());
        details << block;
    }
    const QString plain = details.join(QStringLiteral("\n")).trimmed();
    // Without a project or its services no message is shown, yet the list has already been
    // forgotten by then.
    kfx::ProjectRoot* edited = project();
    if (kfx::ApplicationServices* services = edited ? edited->services() : nullptr)
        services->informationWithDetails(text, plain);
}

} // namespace lo
