/*
 * Moves the evolving boundaries of a project by one time step and keeps account of the area gained
 * or lost. Project::evolveGeometry() drives it: collect() turns connection jumps into records, one
 * per node with up to two edges, plan() turns the records into a list of moves, and apply() edits
 * the model from that list. BoundaryRepair then links the external boundaries into a chain and
 * cuts off loops. Records refer to each other by index and keep the positions from before the
 * step, so planning and inserting both work on the unmoved geometry.
 */
#include "lo/GeometryEvolution.h"

#include "kfx/app/Application.h"
#include "kfx/model/Region.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Exception.h"
#include "lo/Connection.h"
#include "lo/GeometryManager.h"
#include "lo/ModelState.h"
#include "lo/Node.h"
#include "lo/Project.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"

#include <QCoreApplication>
#include <cmath>
#include <set>

namespace lo {

namespace {
// Both constants are compared with supportTypeCode(): 6 selects the boundaries that move, 0 the
// external boundaries that evolvingFeed() takes into account.
constexpr int freeSupport = 0;
constexpr int freeEvolvingSupport = 6;

[[noreturn]] void fail(const QString& text) { throw kfx::Exception(text.toUtf8().constData()); }

QString nodeText(const char* pattern, const geometry::Point& p) {
    return QString::fromLatin1(pattern).arg(p.x()).arg(p.y());
}

// Null when the zone's first shape is missing or is not a straight line, so callers check the
// result or pass it on as an edge without a line.
kfx::StraightLine* lineOf(const eng::Zone& zone) {
    return dynamic_cast<kfx::StraightLine*>(zone.firstShape());
}

bool isEvolvingBoundary(const Zone& zone) {
    return zone.is1D() && zone.supportTypeCode() == freeEvolvingSupport;
}

// Iterates over a copy of the part list, so a visitor may add or remove parts without invalidating
// the loop.
template <class F> void eachZone(Project& project, F visit) {
    for (kfx::Part* part : std::vector<kfx::Part*>(project.parts.elements()))
        if (auto* zone = dynamic_cast<Zone*>(part))
            visit(*zone);
}

std::vector<Zone*> adjacentZones(const Zone& zone) {
    std::vector<Zone*> out;
    if (zone.adjacentBodies())
        for (kfx::Part* body : zone.adjacentBodies()->elements())
            if (auto* z = dynamic_cast<Zone*>(body))
                out.push_back(z);
    return out;
}

// Holds every node at which one of the zone's connections starts or ends, including nodes between
// the two ends of the boundary. Callers use it to pick out a solid's connections that lie along
// the boundary: both of their nodes must be in the set.
std::set<const Node*> endNodesOf(const Zone& zone) {
    std::set<const Node*> nodes;
    for (const auto& c : zone.connections()) {
        nodes.insert(c->startNode());
        nodes.insert(c->endNode());
    }
    return nodes;
}

// The coordinates are compared exactly, without a tolerance. A node finds its vertex in vertices_
// only if its x, y and z equal those of the point.
std::tuple<double, double, double> keyOf(const geometry::Point& p) { return {p.x(), p.y(), p.z()}; }

geometry::Point moved(const geometry::Point& p, const geometry::Vector& d) {
    return geometry::Point(p.x() + d.x(), p.y() + d.y(), p.z() + d.z());
}
} // namespace

GeometryEvolution::GeometryEvolution(Project& project) : project_(project) {
    // The vertex points at the ends of evolving boundaries, by their exact positions.
    eachZone(project_, [&](Zone& zone) {
        if (!zone.is0D())
            return;
        auto* point = dynamic_cast<kfx::Point*>(zone.firstShape());
        if (!point)
            return;
        for (Zone* body : adjacentZones(zone))
            if (isEvolvingBoundary(*body))
                vertices_[keyOf(*point)] = point;
    });
}

// A solid's connection counts when both its nodes belong to the boundary. Records are added to and
// never cleared here, so a second call on the same object would register the same edges again and
// run into the limit of two per node.
void GeometryEvolution::collect(double timeStep) {
    eachZone(project_, [&](Zone& boundary) {
        if (!isEvolvingBoundary(boundary))
            return;
        kfx::StraightLine* line = lineOf(boundary);
        const std::set<const Node*> ends = endNodesOf(boundary);
        for (Zone* solid : adjacentZones(boundary)) {
            if (!solid->is2D())
                continue;
            for (const auto& c : solid->connections())
                if (ends.count(c->startNode()) && ends.count(c->endNode()))
                    addConnection(*c, line, timeStep);
        }
    });
}

// Nodes that share a calculation point share one record, which is how connections on either side
// of a node meet in it; a node without such a point stands for itself. The result is an index
// because push_back may move the records and invalidate references.
int GeometryEvolution::recordOf(const Node* node) {
    const void* identity = node->calculationPoint() ? static_cast<const void*>(node->calculationPoint())
                                                    : static_cast<const void*>(node);
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].identity == identity)
            return static_cast<int>(i);
    Record record;
    record.identity = identity;
    record.position = geometry::Point(node->x(), node->y(), node->z());
    records_.push_back(record);
    return static_cast<int>(records_.size()) - 1;
}

void GeometryEvolution::addConnection(const Connection& connection, kfx::StraightLine* line,
                                      double timeStep) {
    geometry::Vector jump, atStart, atEnd;
    connection.displacementJumps(jump, atStart, atEnd);
    // The threshold applies to the jumps before scaling, and one long end is enough to keep the
    // connection. A jump of 0.002 with a time step of 0.1 is registered as 0.0002, and
    // planPointMove() later drops it as too short.
    if (atStart.length() < shortest && atEnd.length() < shortest)
        return;
    atStart *= timeStep;
    atEnd *= timeStep;
    const int start = recordOf(connection.startNode());
    const int end = recordOf(connection.endNode());
    // Each end gets its own displacement and names the other end as its neighbour, so one
    // connection fills one edge slot in two records.
    addEdge(start, end, line, atStart);
    addEdge(end, start, line, atEnd);
}

void GeometryEvolution::addEdge(int record, int neighbour, kfx::StraightLine* line,
                                const geometry::Vector& displacement) {
    Record& r = records_[static_cast<std::size_t>(record)];
    // Takes the first free slot. A slot counts as used once it has a neighbour, even if its line
    // is null. A node on a boundary has at most one connection on each side, so a third edge is
    // refused.
    for (Edge& edge : r.edges)
        if (edge.empty()) {
            edge.line = line;
            edge.neighbour = neighbour;
            edge.displacement = displacement;
            return;
        }
    fail(nodeText("This node (%1, %2) has already two edges and cannot add a third one!", r.position));
}

// ---- planning ----

void GeometryEvolution::plan() {
    // Clearing both lists lets the plan be made again from the same records without meeting its
    // own earlier split points.
    moves_.clear();
    plannedSplits_.clear();
    for (std::size_t i = 0; i < records_.size(); ++i)
        computeMovement(static_cast<int>(i));
}

void GeometryEvolution::planPointMove(kfx::Point* point, const geometry::Vector& displacement) {
    if (displacement.length() < shortest)
        return;
    Move move;
    move.point = point;
    move.displacement = displacement;
    moves_.push_back(move);
}

// Plans a new point 0.0001 from the node towards its neighbour: for a node at (2, 0) with its
// neighbour at (5, 0) that is (2.0001, 0). The move keeps the record and edge instead of a point,
// since the point is created only by splitAt().
void GeometryEvolution::planSplit(int record, int edge, bool moves, const geometry::Vector& displacement) {
    const Record& r = records_[static_cast<std::size_t>(record)];
    const Edge& e = r.edges[edge];
    const geometry::Point& neighbour = records_[static_cast<std::size_t>(e.neighbour)].position;
    geometry::Vector towards(r.position, neighbour);
    towards.setLength(insertDistance);
    const geometry::Point q = moved(r.position, towards);
    // The point must fall on the boundary, apart from its ends and from the other new points.
    bool fits = e.line && e.line->firstPoint() && e.line->lastPoint() &&
                q.isOnSegment(*e.line->firstPoint(), *e.line->lastPoint(), false) &&
                q != *e.line->firstPoint() && q != *e.line->lastPoint();
    const auto range = plannedSplits_.equal_range(e.line);
    for (auto it = range.first; fits && it != range.second; ++it)
        fits = it->second != q;
    // A null line, a line lacking an end point, a point off the line and a point already planned
    // on that line all end here, while the model is still unchanged.
    if (!fits)
        fail(nodeText("Could not split this node (%1, %2)", r.position));
    plannedSplits_.emplace(e.line, q);
    Move move;
    move.record = record;
    move.edge = edge;
    move.moves = moves && displacement.length() >= shortest;
    move.displacement = displacement;
    moves_.push_back(move);
}

// Plans a split only where the displacement would bend the boundary. Take a neighbour in direction
// (1, 0). A displacement of (0.5, 0) has cosine 1 and runs along the boundary, so nothing is
// planned. One of (0, 0.5) has cosine 0 and needs a new point. One of (-0.5, 0) has cosine -1 and
// needs one too, unless this is the only edge of a vertex.
void GeometryEvolution::moveAlongEdge(int record, int edge, bool loneVertexEdge) {
    const Record& r = records_[static_cast<std::size_t>(record)];
    const Edge& e = r.edges[edge];
    if (e.displacement.length() < shortest)
        return;
    const geometry::Vector towards(r.position, records_[static_cast<std::size_t>(e.neighbour)].position);
    const double c = towards.cosAngle(e.displacement);
    const bool alongTowards = std::fabs(c - 1.0) <= 1e-6;
    const bool straightAway = c <= awayCosine + 1e-6;
    if (!alongTowards && (!loneVertexEdge || !straightAway))
        planSplit(record, edge, true, e.displacement);
}

void GeometryEvolution::computeMovement(int index) {
    const Record& r = records_[static_cast<std::size_t>(index)];
    const Edge& first = r.edges[0];
    const Edge& second = r.edges[1];
    if (first.empty())
        fail(nodeText("This node (%1, %2) has no evolving movement at all!", r.position));
    const geometry::Vector& e1 = first.displacement;
    const geometry::Vector& e2 = second.displacement;
    const auto vertex = vertices_.find(keyOf(r.position));
    if (vertex != vertices_.end()) {
        kfx::Point* v = vertex->second;
        // Both sides shift by the same amount, so moving the vertex carries both edges along
        // without a new point.
        if (e1 == e2) {
            planPointMove(v, e1);
            return;
        }
        if (second.empty()) {
            moveAlongEdge(index, 0, true);
            return;
        }
        // Each edge is shifted by its own displacement, and the vertex goes to where the shifted
        // lines meet. With the vertex at (0, 0), neighbours at (4, 0) and (0, 3), e1 = (0, 0.1)
        // and e2 = (0.2, 0), the lines y = 0.1 and x = 0.2 meet at (0.2, 0.1), which is the
        // vertex's displacement.
        const geometry::Point& n1 = records_[static_cast<std::size_t>(first.neighbour)].position;
        const geometry::Point& n2 = records_[static_cast<std::size_t>(second.neighbour)].position;
        const geometry::StraightLine l1(moved(r.position, e1), moved(n1, e1));
        const geometry::StraightLine l2(moved(r.position, e2), moved(n2, e2));
        if (!l1.isParallelTo(l2)) {
            geometry::Point x;
            if (!l1.intersection(l2, x))
                fail(QStringLiteral("Cannot find intersection between two lines!"));
            // The meeting point is accepted only if, on both lines, it is closer to the shifted
            // node than to the shifted neighbour. Nearly parallel lines can meet far away, and the
            // vertex would be thrown past the end of an edge.
            if (x.distance(moved(r.position, e1)) < x.distance(moved(n1, e1)) &&
                x.distance(moved(r.position, e2)) < x.distance(moved(n2, e2))) {
                planPointMove(v, geometry::Vector(r.position, x));
                return;
            }
        }
        // Reached when the shifted lines are parallel or meet too far off. Displacements less than
        // 0.001 apart are averaged; otherwise the vertex follows the second edge and a new point
        // on the first edge takes that edge's displacement.
        if ((e2 - e1).length() < shortest) {
            planPointMove(v, (e1 + e2) * 0.5);
        } else {
            moveAlongEdge(index, 0, false);
            planPointMove(v, e2);
        }
        return;
    }
    // Off a vertex, equal displacements on both sides leave no bend at this node, so no point is
    // needed here.
    if (e1 == e2)
        return;
    if (second.empty()) {
        planSplit(index, 0, false, geometry::Vector(0.0, 0.0, 0.0));
        moveAlongEdge(index, 0, false);
    } else {
        // The two sides move differently, so each can get its own point, one on either side of the
        // node.
        moveAlongEdge(index, 0, false);
        moveAlongEdge(index, 1, false);
    }
}

// ---- applying ----

kfx::Point* GeometryEvolution::splitAt(const Record& record, const Edge& edge) {
    // Computes the position exactly as planSplit() did, from the recorded positions, so the point
    // lands where the plan checked it.
    const geometry::Point& neighbour = records_[static_cast<std::size_t>(edge.neighbour)].position;
    geometry::Vector towards(record.position, neighbour);
    towards.setLength(insertDistance);
    auto* point = new kfx::Point(moved(record.position, towards));
    point->madeFor(&project_);
    GeometryManager* manager = project_.geometryManager();
    if (manager)
        manager->shownView().updateObjectStyle(point);
    eng::Zone* zone = project_.newZone();
    if (zone) {
        zone->addShape(point, true);
        zone->updateView();
    }
    // An earlier move of the same step may already have cut this line, for instance when both of
    // its ends need a new point. The split is then tried on each straight piece until one accepts
    // the point. Without a manager no split is possible and the step fails.
    bool split = manager && manager->splitLineAt(edge.line, point);
    if (!split && manager)
        for (kfx::Line* piece : manager->piecesOf(edge.line))
            if (auto* straight = dynamic_cast<kfx::StraightLine*>(piece);
                straight && manager->splitLineAt(straight, point)) {
                split = true;
                break;
            }
    if (!split)
        fail(nodeText("Could not split this node (%1, %2)", record.position));
    return point;
}

void GeometryEvolution::apply() {
    GeometryManager* manager = project_.geometryManager();
    if (manager)
        manager->clearSplitHistory();
    // The model as it was, to be put back whole should any later edit or the validation fail.
    ModelState before(project_);
    try {
        // Translations are gathered and run only after the last insertion. Moving a point at once
        // would shift the lines next to it, and later points, placed from the old positions, would
        // no longer lie on them.
        std::vector<std::pair<kfx::Point*, geometry::Vector>> translations;
        for (const Move& move : moves_) {
            kfx::Point* point = move.point;
            if (!point) {
                const Record& r = records_[static_cast<std::size_t>(move.record)];
                point = splitAt(r, r.edges[move.edge]);
                // A point planned to stay is inserted but gets no translation, so it holds the
                // boundary at its old place.
                if (!move.moves)
                    continue;
            }
            translations.emplace_back(point, move.displacement);
        }
        for (const auto& [point, displacement] : translations)
            point->translate(displacement);
        BoundaryRepair repair(project_);
        // Shapes taken out by merges must survive until the step can no longer fail, because
        // restore() may need them back. They are deleted after the try block.
        repair.setKeepRemoved(true);
        repair.chainExternalBoundaries();
        repair.fixBoundaryOverlaps();
    } catch (...) {
        before.restore();
        throw;
    }
    // The step stands: what it took out of the model goes for good.
    if (manager)
        manager->deleteRemovedObjects();
}

// ---- boundary repair ----

void BoundaryRepair::chainExternalBoundaries() {
    chain_.clear();
    std::vector<Record> candidates;
    eachZone(project_, [&](Zone& zone) {
        if (!zone.is1D() || !zone.isActive() || !zone.isExternalBoundary())
            return;
        kfx::StraightLine* line = lineOf(zone);
        if (!line)
            return;
        candidates.push_back({&zone, line, line->firstPoint(), line->lastPoint(), false});
    });
    const std::size_t n = candidates.size();
    // Each pass appends at most one record and then starts over, since erase() invalidates the
    // iterator and an earlier candidate may fit the new end. Take A from 1 to 2, C from 4 to 3 and
    // B from 2 to 3, in that order: the passes append A, then B, then C with its ends swapped. As
    // many passes as candidates are enough; whatever is left cannot be linked.
    for (std::size_t pass = 0; pass < n; ++pass)
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (appendToChain(*it)) {
                candidates.erase(it);
                break;
            }
    if (!candidates.empty())
        throw kfx::Exception(QStringLiteral("There is/are %1 external boundaries unlinked!")
                                 .arg(candidates.size())
                                 .toUtf8()
                                 .constData());
}

// The first record is accepted as it is and sets the direction of the chain. Later ones must touch
// its back end, compared by position and not by pointer, so boundaries with separate point objects
// still link. The swap changes only this function's copy of the record.
bool BoundaryRepair::appendToChain(Record record) {
    if (chain_.empty()) {
        chain_.push_back(record);
        return true;
    }
    const kfx::Point* end = chain_.back().end;
    if (!end || !record.start || !record.end)
        return false;
    if (*record.start == *end) {
        chain_.push_back(record);
        return true;
    }
    if (*record.end == *end) {
        std::swap(record.start, record.end);
        chain_.push_back(record);
        return true;
    }
    return false;
}

void BoundaryRepair::fixBoundaryOverlaps() {
    project_.markUnsolved();
    GeometryManager* manager = project_.geometryManager();
    if (manager)
        manager->setReporting(false);
    const int m = static_cast<int>(chain_.size());
    try {
        // Compares each piece with those at least two places before it, as direct neighbours share
        // an end. In a closed outline the last piece also touches the first, so that pair is
        // skipped. Four pieces give the pairs (2, 0) and (3, 1); three give none.
        for (int i = 2; i < m; ++i)
            for (int j = (i == m - 1 ? 1 : 0); j <= i - 2; ++j) {
                // Only the earlier piece needs this check: cuts made so far reach at most piece i
                // - 2, so piece i is still in the outline.
                if (chain_[static_cast<std::size_t>(j)].removed)
                    continue;
                Record& a = chain_[static_cast<std::size_t>(j)];
                Record& b = chain_[static_cast<std::size_t>(i)];
                const geometry::StraightLine segmentA(*a.start, *a.end);
                const geometry::StraightLine segmentB(*b.start, *b.end);
                geometry::Point x;
                if (segmentA.relativePosition(segmentB, x) != 8)
                    continue;
                // Two pieces of the outline that meet at an end they share do not cross: after a
                // loop at the start of the chain is cut, the piece that survives it starts where
                // the last piece ends.
                const bool sharedEnd = [&] {
                    for (const kfx::Point* p : {a.start, a.end})
                        for (const kfx::Point* q : {b.start, b.end})
                            if ((p == q || *p == *q) && x == *p)
                                return true;
                    return false;
                }();
                if (sharedEnd)
                    continue;
                // The loop between the pieces collapses in two steps: the later piece now starts
                // at the crossing, and the ends of pieces j to i - 2 are merged into the start of
                // piece j. For j = 0 and i = 3, pieces 0 and 1 go, and piece 2 is left to join the
                // start of piece 0 to the crossing.
                b.start->setPoint(x);
                b.start->update();
                for (int k = j; k <= i - 2; ++k) {
                    Record& cut = chain_[static_cast<std::size_t>(k)];
                    cut.removed = true;
                    bool merged = false;
                    kfx::Point* dropped = cut.end;
                    // A merge that throws is treated like one that is refused: it is logged, the
                    // piece stays marked as removed, and the cut goes on.
                    try {
                        merged = manager && manager->mergePoints(a.start, dropped);
                    } catch (...) {
                        merged = false;
                    }
                    // The chain names the kept point where it named the merged one.
                    if (merged)
                        for (Record& r : chain_) {
                            if (r.start == dropped)
                                r.start = a.start;
                            if (r.end == dropped)
                                r.end = a.start;
                        }
                    if (kfx::ApplicationServices* services = project_.services(); !merged && services)
                        services->log(QStringLiteral("Could not merge two points"));
                    if (manager && !keepRemoved_)
                        manager->deleteRemovedObjects();
                }
            }
    } catch (const kfx::Exception& e) {
        if (kfx::ApplicationServices* services = project_.services())
            services->messageBox(QStringLiteral("Could not fix boundaries overlap after evolving due to %1")
                                     .arg(QString::fromUtf8(e.what())),
                                 kfx::CriticalMessage);
    } catch (...) {
        if (kfx::ApplicationServices* services = project_.services())
            services->messageBox(
                QStringLiteral("Could not fix boundaries overlap after evolving due to complex geometry!"),
                kfx::CriticalMessage);
    }
    // Exceptions from the cutting were reported above and not passed on, so reporting is switched
    // on again and the geometry is validated in that case too. An exception from validate() does
    // leave this function, and apply() then restores the model.
    if (manager) {
        // The merges are done: the user is told of the geometry's changes again from here on.
        manager->setReporting(true);
        manager->validate();
    }
}

// ---- the project's step ----

double Project::evolvingArea() const {
    double area = 0.0;
    for (kfx::Part* part : parts.elements())
        if (auto* zone = dynamic_cast<Zone*>(part); zone && zone->is2D() && !zone->isRigid())
            if (auto* facet = dynamic_cast<kfx::Facet*>(zone->firstShape()))
                area += std::fabs(facet->signedArea());
    return area;
}

// Sums the areas that the boundary jumps sweep during the step. The counted boundaries are
// external ones with support code 0 and internal ones between a rigid and a non-rigid body. Parts
// that go into the non-rigid body are summed in feedIn as a value of zero or less, the others in
// feedOut, and the result is their net sum. Either pointer may be null.
double Project::evolvingFeed(double timeStep, double* feedIn, double* feedOut) const {
    double in = 0.0, out = 0.0;
    for (kfx::Part* part : parts.elements()) {
        auto* boundary = dynamic_cast<Zone*>(part);
        if (!boundary || !boundary->is1D())
            continue;
        Zone* rigid = nullptr;
        Zone* soil = nullptr;
        for (Zone* body : adjacentZones(*boundary))
            if (body->is2D())
                (body->isRigid() ? rigid : soil) = body;
        const bool qualifies =
            soil && ((boundary->isExternalBoundary() && boundary->supportTypeCode() == freeSupport) ||
                     (rigid && boundary->isInternalBoundary()));
        if (!qualifies)
            continue;
        kfx::StraightLine* line = lineOf(*boundary);
        auto* polygon = dynamic_cast<kfx::Facet*>(soil->firstShape());
        if (!line || !polygon || !line->firstPoint() || !line->lastPoint())
            continue;
        const std::set<const Node*> ends = endNodesOf(*boundary);
        const geometry::Point middle((line->firstPoint()->x() + line->lastPoint()->x()) / 2,
                                     (line->firstPoint()->y() + line->lastPoint()->y()) / 2,
                                     (line->firstPoint()->z() + line->lastPoint()->z()) / 2);
        for (const auto& c : soil->connections()) {
            if (!ends.count(c->startNode()) || !ends.count(c->endNode()))
                continue;
            geometry::Vector jump, atStart, atEnd;
            c->displacementJumps(jump, atStart, atEnd);
            const geometry::Vector d(*c->startPoint(), *c->endPoint());
            // Length of the jump times the sine of its angle to the connection times the
            // connection's length. A jump of 0.02 with sine 1 over a length of 3 gives 0.06, or
            // 0.03 after a time step of 0.5.
            double a = jump.length() * jump.sinAngle(d) * c->length();
            if (jump.length() > 0.0) {
                // A probe of length 0.001 from the middle of the boundary along the jump tells the
                // direction: if it lands inside the non-rigid body, the sign is turned.
                geometry::Vector probe = jump;
                probe.setLength(GeometryEvolution::shortest);
                if (polygon->contains(moved(middle, probe)))
                    a = -a;
            }
            (a < 0.0 ? in : out) += a;
        }
    }
    in *= timeStep;
    out *= timeStep;
    if (feedIn)
        *feedIn = in;
    if (feedOut)
        *feedOut = out;
    return in + out;
}

void Project::evolveGeometry(unsigned int iteration) {
    const double dt = evolutionTimeStep();
    GeometryEvolution evolution(*this);
    evolution.collect(dt);
    // The area and the feed must be taken before apply(), because both are read from the geometry
    // that the step changes.
    const double before = evolvingArea();
    if (iteration == 1)
        referenceArea_ = before;
    double feedIn = 0.0, feedOut = 0.0;
    evolvingFeed(dt, &feedIn, &feedOut);
    // Planned in full first: a failure of the plan leaves the model untouched.
    evolution.plan();
    // A trial run whose chain is thrown away: an outline that cannot be linked stops the step
    // before any edit. apply() builds its own chain from the moved boundaries.
    BoundaryRepair(*this).chainExternalBoundaries();
    evolution.apply();
    const double after = evolvingArea();
    // Adding the feed takes the expected change back out, so the total should match the area
    // before the step. With 100 before, feeds of -0.5 and 0.2 and 100.3 after, the total is 100
    // and the logged change is 0%.
    const double total = after + feedIn + feedOut;
    if (kfx::ApplicationServices* services = this->services()) {
        services->log(
            QStringLiteral(
                "At iteration %1: Original area = %2, new area = %3 (%4, feed in: %5, feed out: %6): "
                "Change in area = %7% ")
                .arg(iteration)
                .arg(before)
                .arg(total)
                .arg(after)
                .arg(feedIn)
                .arg(feedOut)
                .arg((total - before) / before * 100.0, 0, 'g', 3));
        services->log(QStringLiteral("In all previous %1 iteration(s), total change in area = %2%")
                          .arg(iteration)
                          .arg((total - referenceArea_) / referenceArea_ * 100.0, 0, 'g', 3));
    }
    // Carries the expected area to the next iteration: in the same example the reference goes from
    // 100 to 100.3. The second log line thus shows the deviation accumulated since iteration 1,
    // which sets the reference.
    referenceArea_ = referenceArea_ - feedIn - feedOut;
}

} // namespace lo
