/*
 * Cuts straight contacts where they cross, walks the resulting net into closed polygons and, for
 * discontinuities, gives the solids displacements and a deformed placement. The base constructor
 * builds the net: shared points, pieces, a record at each end of a piece, and the records at each
 * point ordered by angle. findPolygonAntiClockWise walks by that order, and assignSolids then
 * reads the polygons it leaves on the records. fixOuterPolygons supplies the known solids from
 * which propagateDisplacements spreads over the pieces, and deform repeats that spread to place
 * the solids.
 */
#include "dlo/LineContactList.h"

#include "dlo/Discontinuity.h"
#include "dlo/Solid.h"
#include "dlo/Zone.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/ShapeView.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "ult/LoadCase.h"

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {
constexpr double twoPi = 6.283185307179586;
/// Upper bound of the pruning passes and of the steps of one face walk.
constexpr int passLimit = 1000000;
} // namespace

bool coincide(const geometry::Point& a, const geometry::Point& b) { return a.coincides(b) == 1; }

LineContact::LineContact(geometry::Point* start, geometry::Point* end)
    : geometry::StraightLine(start, end, true) {}

LineContact::~LineContact() = default;

LineContactList::LineContactList(std::vector<std::unique_ptr<LineContact>> contacts)
    : contacts_(std::move(contacts)) {
    // The steps depend on one another: crossings are looked up among the end points, pieces are
    // cut at the crossings, records are made per piece, and angles are set only for what pruning
    // leaves. Sorting reads those angles, so it comes last.
    collectPoints();
    intersectContacts();
    splitContacts();
    createPairs();
    pruneDanglingSegments();
    removeUnconnectedPoints();
    computePairAngles();
    sortPairs();
}

LineContactList::~LineContactList() = default;

std::vector<SolidPair*> LineContactList::pairsOf(geometry::Point* point) {
    std::vector<SolidPair*> out;
    // The cast relies on createPairs putting only SolidPair records into these lists. A point
    // without a list gives an empty result.
    if (const geometry::Point::LinkList* list = point->linkList())
        for (DiscontinuitySolidPair* p : *list)
            out.push_back(static_cast<SolidPair*>(p));
    return out;
}

geometry::Point* LineContactList::findPoint(const geometry::Point& p) const {
    for (geometry::Point* q : points_)
        if (coincide(*q, p))
            return q;
    return nullptr;
}

void LineContactList::collectPoints() {
    for (const auto& c : contacts_) {
        geometry::Point* p = c->startPoint();
        geometry::Point* q = c->endPoint();
        if (points_.empty()) {
            points_.push_back(p);
            points_.push_back(q);
            continue;
        }
        if (!findPoint(*p))
            points_.push_back(p);
        if (!findPoint(*q))
            points_.push_back(q);
    }
}

namespace {
/// The box a contact spans. Two contacts cross only at a point that lies between the ends of each
/// within the tolerance, so only within both boxes widened by it: contacts whose boxes stand
/// clearly apart are not asked (most pairs of a mechanism's contacts).
struct Span {
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    bool known = false;
    explicit Span(const LineContact& c) {
        const geometry::Point* a = c.startPoint();
        const geometry::Point* b = c.endPoint();
        if (!a || !b)
            return;
        const double ends[2][3] = {{a->x(), a->y(), a->z()}, {b->x(), b->y(), b->z()}};
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(ends[0][k], ends[1][k]);
            high[k] = std::max(ends[0][k], ends[1][k]);
        }
        known = true;
    }
    bool clearlyApartFrom(const Span& other) const {
        // The tolerance a point may lie beyond an end, on each side, with room to spare.
        constexpr double margin = 10.0 * kfx::tolerance;
        if (!known || !other.known)
            return false;
        for (int k = 0; k < 3; ++k)
            if (high[k] + margin < other.low[k] || other.high[k] + margin < low[k])
                return true;
        return false;
    }
};
} // namespace

void LineContactList::intersectContacts() {
    geometry::Point meeting(0.0, 0.0, 0.0);
    std::vector<Span> spans;
    spans.reserve(contacts_.size());
    for (const auto& c : contacts_)
        spans.emplace_back(*c);
    // With no contacts, size() - 1 would wrap round to a huge unsigned bound; adding 1 to i
    // instead avoids that.
    for (std::size_t i = 0; i + 1 < contacts_.size(); ++i)
        for (std::size_t j = i + 1; j < contacts_.size(); ++j) {
            if (spans[i].clearlyApartFrom(spans[j]))
                continue;
            if (contacts_[j]->relativePosition(*contacts_[i], meeting) != 8)
                continue;
            // A crossing at a listed point reuses it, so three contacts through one place share
            // one point object. valuesAtCut relies on this when it looks for the point in each
            // contact by address.
            geometry::Point* at = findPoint(meeting);
            if (!at) {
                ownedCrossings_.push_back(
                    std::make_unique<geometry::Point>(meeting.x(), meeting.y(), meeting.z()));
                at = ownedCrossings_.back().get();
                points_.push_back(at);
                crossingPoints_.push_back(at);
            }
            contacts_[i]->addInternalPoint(at);
            contacts_[j]->addInternalPoint(at);
        }
}

// Cuts each contact at its internal points, sorted first so that neighbours in the list are
// neighbours on the line. A contact from p to q with inner points a and b gives p to a, a to b,
// and q to b: the last piece runs backwards, which sharePieceForces allows for.
void LineContactList::splitContacts() {
    for (const auto& c : contacts_) {
        geometry::Point* p = c->startPoint();
        geometry::Point* q = c->endPoint();
        c->sortInternalPoints();
        const std::vector<geometry::Point*>* inner = c->internalPoints();
        const auto piece = [&](geometry::Point* a, geometry::Point* b) {
            segments_.push_back(std::make_unique<LineContact>(a, b));
            // The solved jumps and forces belong to the whole contact, and this is the way back to
            // it; without it calculateDisplacement gives up.
            segments_.back()->mainLine = c.get();
        };
        if (!inner || inner->empty()) {
            piece(p, q);
            continue;
        }
        piece(p, inner->front());
        for (std::size_t k = 0; k + 1 < inner->size(); ++k)
            piece((*inner)[k], (*inner)[k + 1]);
        piece(q, inner->back());
    }
}

// A record stands for leaving its point along the piece, so a piece's two records come to hold the
// polygons on its two sides. pairs_ owns the records; the points only refer to them.
void LineContactList::createPairs() {
    for (geometry::Point* p : points_)
        p->links().clear();
    for (const auto& s : segments_) {
        pairs_.push_back(std::make_unique<SolidPair>(s.get(), 0.0));
        s->startPoint()->links().push_back(pairs_.back().get());
        pairs_.push_back(std::make_unique<SolidPair>(s.get(), 0.0));
        s->endPoint()->links().push_back(pairs_.back().get());
    }
}

// Makes one pruning pass: a point with a single record is a dead end, so its piece loses both
// records, which may leave the far point a dead end in turn. For a tail A, B, C hanging from a
// polygon at A, with the points listed in that order, piece BC goes in the first pass and AB in
// the next.
bool LineContactList::removePair() {
    bool removed = false;
    for (geometry::Point* p : points_) {
        geometry::Point::LinkList& list = p->links();
        if (list.size() != 1)
            continue;
        LineContact* segment = list.front()->lineContact();
        geometry::Point* far =
            coincide(*p, *segment->startPoint()) ? segment->endPoint() : segment->startPoint();
        geometry::Point::LinkList& farList = far->links();
        auto match = std::find_if(farList.begin(), farList.end(), [segment](DiscontinuitySolidPair* q) {
            return q->lineContact() == segment;
        });
        if (match == farList.end()) {
            kfx::diagnostic("Error in removing lonely node!", "kfx::LineContactList::removePair", 316,
                            __FILE__);
            continue;
        }
        // Only the records go. The piece stays in segments_, and verifyLineContactSolids knows it
        // as pruned by their absence.
        list.clear();
        farList.erase(match);
        removed = true;
    }
    return removed;
}

void LineContactList::pruneDanglingSegments() {
    const auto hasLonelyPoint = [this] {
        return std::any_of(points_.begin(), points_.end(),
                           [](geometry::Point* p) { return p->links().size() == 1; });
    };
    // A pass that removes nothing would be repeated for ever: stop there, and after a bound.
    for (int pass = 0; pass < passLimit; ++pass) {
        if (!removePair() || !hasLonelyPoint())
            break;
    }
}

void LineContactList::removeUnconnectedPoints() {
    // Every point left with fewer than two records leaves the list; the others keep their order.
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [](geometry::Point* p) { return p->links().size() < 2; }),
                  points_.end());
}

// Tells the ends apart by place, so p may be another object at the same spot. It must lie at one
// end: for a point elsewhere the start comes back.
geometry::Point* LineContactList::otherEnd(const geometry::Point* p, const LineContact* segment) {
    return coincide(*p, *segment->startPoint()) ? segment->endPoint() : segment->startPoint();
}

void LineContactList::computePairAngles() {
    for (geometry::Point* p : points_)
        for (DiscontinuitySolidPair* pair : p->links()) {
            const geometry::Point* o = otherEnd(p, pair->lineContact());
            double angle = std::atan2(o->y() - p->y(), o->x() - p->x());
            // Brings the angle into the range from 0 to 2π, so that ascending order runs
            // anticlockwise from the x axis. Straight down is −π/2 from atan2 and becomes 3π/2.
            if (angle < 0.0)
                angle += twoPi;
            pair->set(pair->lineContact(), angle);
        }
}

// Swaps the contents of records, contact and angle, while the record objects stay in place. Keys
// 3.1, 0, 1.6 become 0, 3.1, 1.6 and then 0, 1.6, 3.1. A record's polygon is not swapped along, so
// this has to happen before any walk.
void LineContactList::sortPairs() {
    for (geometry::Point* p : points_) {
        geometry::Point::LinkList& list = p->links();
        for (std::size_t pos = 0; pos < list.size(); ++pos) {
            double smallest = list[pos]->angleKey();
            for (std::size_t k = pos + 1; k < list.size(); ++k)
                smallest = std::min(smallest, list[k]->angleKey());
            for (std::size_t k = 0; k < list.size(); ++k)
                if (list[k]->angleKey() == smallest) {
                    if (k != pos) {
                        LineContact* c = list[k]->lineContact();
                        list[k]->set(list[pos]->lineContact(), list[pos]->angleKey());
                        list[pos]->set(c, smallest);
                    }
                    break;
                }
        }
    }
}

// Picks the record just before the incoming piece in angle order, wrapping to the last, which
// keeps the enclosed area on the left. Arriving at (1, 0) from (0, 0), with pieces at 0, π/2 and
// π, the walk came by π and so turns up along π/2 instead of going straight on. The search is by
// piece, because the walked record belongs to the other end.
SolidPair* LineContactList::nextPair(geometry::Point* current, const SolidPair* walked) const {
    geometry::Point::LinkList& list = current->links();
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k]->lineContact() == walked->lineContact())
            return static_cast<SolidPair*>(k == 0 ? list.back() : list[k - 1]);
    return nullptr;
}

Polygon* LineContactList::createPolygon(Part*, Container<Shape>*) {
    ownedPolygons_.push_back(std::make_unique<Polygon>());
    polygons_.push_back(ownedPolygons_.back().get());
    return polygons_.back();
}

// Starts a walk from each record that has no polygon yet. A lone square has four pieces and eight
// records, and gives two polygons: its inside, anticlockwise with positive area, and its outline,
// clockwise with negative area.
void LineContactList::findPolygonAntiClockWise(Part* zone, Container<Shape>* solids) {
    for (geometry::Point* p : points_)
        for (SolidPair* pair : pairsOf(p))
            if (!pair->solid)
                createSolid(createPolygon(zone, solids), p, pair);
}

// Follows nextPair until it is back at p0, marking the records it uses so that no new walk starts
// from them. A point is added as a vertex when the walk leaves it, so p0 appears once: a triangle
// A, B, C gives just these three.
void LineContactList::createSolid(Polygon* polygon, geometry::Point* p0, SolidPair* pair) {
    const auto addVertex = [polygon](const geometry::Point* p) {
        polygon->addPoint(geometry::Point(p->x(), p->y(), 0.0));
    };
    pair->solid = polygon;
    geometry::Point* current = otherEnd(p0, pair->lineContact());
    addVertex(p0);
    SolidPair* walked = pair;
    for (int steps = 0;; ++steps) {
        if (current->links().empty()) {
            kfx::diagnostic("Error identified in ActiveDiscontinuityList",
                            "kfx::LineContactList::createSolid", 399, __FILE__);
            return;
        }
        SolidPair* next = nextPair(current, walked);
        if (!next)
            return;
        next->solid = polygon;
        addVertex(current);
        current = otherEnd(current, next->lineContact());
        walked = next;
        if (coincide(*current, *p0))
            return;
        // A walk caught in a loop that misses p0 would not end without this bound.
        if (steps >= passLimit) {
            kfx::diagnostic("Problem probably too big", "kfx::LineContactList::createSolid", 413, __FILE__);
            return;
        }
    }
}

void LineContactList::addToPolygon(Polygon*, LineContact*) {}

// Turns the polygons on the records into the two neighbours of each piece. Looking from the point
// along the piece, the record's own polygon lies on the left and that of the record before it,
// wrapping to the last, on the right. At corner (0, 0) of a lone unit square, the piece at angle 0
// gets the inside first and the outline second.
void LineContactList::assignSolids() {
    for (geometry::Point* p : points_) {
        const std::vector<SolidPair*> list = pairsOf(p);
        for (std::size_t k = 0; k < list.size(); ++k) {
            LineContact* segment = list[k]->lineContact();
            if (!segment)
                continue;
            Polygon* s = list[k]->solid;
            if (s)
                addToPolygon(s, segment);
            // The piece comes up again at its other end, where left and right change places.
            // Filling only empty slots keeps the first answer.
            if (!segment->firstSolid)
                segment->firstSolid = s;
            if (!segment->secondSolid)
                segment->secondSolid = (k == 0 ? list.back() : list[k - 1])->solid;
        }
    }
}

void LineContactList::verifyLineContactSolids() {
    // A piece that leads nowhere (a slip-line running on past its last meeting with another) was
    // pruned with its pairs: it parts no solids, and has none to have. A fine layout has such
    // pieces, and each was reported as a fault.
    const auto pruned = [](const LineContact* segment) {
        for (geometry::Point* end : {segment->startPoint(), segment->endPoint()})
            for (const DiscontinuitySolidPair* pair : end->links())
                if (pair->lineContact() == segment)
                    return false;
        return true;
    };
    for (const auto& s : segments_)
        if ((!s->firstSolid || !s->secondSolid) && !pruned(s.get()))
            kfx::diagnostic("LINE CONTACT MUST CONTAIN TWO SOLIDS",
                            "kfx::LineContactList::verifyLineContactSolids", 538, __FILE__);
}

void LineContactList::releasePointLinks() {
    for (geometry::Point* p : points_)
        p->links().clear();
    // The pieces' ends are cleared too, since removeUnconnectedPoints may have taken some off
    // points_. The links point to records owned by this list, so points that outlive it have to be
    // released before it goes.
    for (const auto& s : segments_) {
        s->startPoint()->links().clear();
        s->endPoint()->links().clear();
    }
}

} // namespace kfx

namespace dlo {

namespace {
std::vector<std::unique_ptr<kfx::LineContact>> asBase(std::vector<std::unique_ptr<LineContact>> contacts) {
    std::vector<std::unique_ptr<kfx::LineContact>> out;
    out.reserve(contacts.size());
    for (auto& c : contacts)
        out.push_back(std::move(c));
    return out;
}

/// Upper bound of the passes of the displacement propagation and of the deformed view.
constexpr int propagationLimit = 100000;
} // namespace

LineContact::LineContact(geometry::Point* start, geometry::Point* end, const kfx::Transformation& first,
                         const kfx::Transformation& second, const kfx::Transformation& third,
                         Discontinuity* discontinuity)
    : kfx::LineContact(start, end), first_(first), second_(second), third_(third),
      discontinuity_(discontinuity) {}

LineContact::~LineContact() = default;

LineContactList::LineContactList(std::vector<std::unique_ptr<LineContact>> contacts)
    : kfx::LineContactList(asBase(std::move(contacts))) {
    // Has to follow the base constructor, which cuts the pieces and sets their main lines.
    sharePieceForces();
}

LineContactList::~LineContactList() = default;

namespace {
/// The fraction of the way from the contact's start to its end at which a point of it lies.
double fractionAlong(const kfx::LineContact& contact, const geometry::Point& p) {
    const double length = contact.length();
    // Distance has no sign, so the point is taken to lie on the contact. A contact without length
    // gives 0 instead of a division by zero.
    return length > 0.0 ? contact.startPoint()->distance(p) / length : 0.0;
}
} // namespace

bool LineContactList::valuesAtCut(const geometry::Point* at, EndValues& values) const {
    // At a node of another contact: that node's own values, so the contact that ends there keeps
    // its whole force.
    for (const auto& c : contacts()) {
        const auto* main = dynamic_cast<const LineContact*>(c.get());
        const Discontinuity* d = main ? main->discontinuity() : nullptr;
        if (d && kfx::coincide(*at, *main->startPoint()) && d->endValuesAlong(0.0, values))
            return true;
        if (d && kfx::coincide(*at, *main->endPoint()) && d->endValuesAlong(1.0, values))
            return true;
    }
    // Where contacts cross between their nodes the solve has no values: the mean of those that
    // each crossing contact gives there. The pieces around the crossing share them, so every
    // block the crossing cuts off is in equilibrium, whatever share of its contact's force each
    // piece then takes.
    EndValues sum;
    int count = 0;
    for (const auto& c : contacts()) {
        const auto* main = dynamic_cast<const LineContact*>(c.get());
        const Discontinuity* d = main ? main->discontinuity() : nullptr;
        const std::vector<geometry::Point*>* inner = c->internalPoints();
        EndValues v;
        if (!d || !inner || std::find(inner->begin(), inner->end(), at) == inner->end() ||
            !d->endValuesAlong(fractionAlong(*c, *at), v))
            continue;
        sum.x += v.x;
        sum.y += v.y;
        sum.rotation += v.rotation;
        ++count;
    }
    if (count == 0)
        return false;
    // Two contacts giving 2 and 4 for x at their crossing share the mean, 3.
    values.x = sum.x / count;
    values.y = sum.y / count;
    values.rotation = sum.rotation / count;
    return true;
}

// Works out forces for the pieces of cut contacts only, from the dual values at both ends of each.
// For an uncut contact, or where an end or the discontinuity cannot tell, no entry is made and the
// lookup by piece gives null.
void LineContactList::sharePieceForces() {
    // Kept per point, so that the pieces meeting at a cut work with the same values.
    std::unordered_map<const geometry::Point*, EndValues> cuts;
    for (const auto& piece : segments()) {
        const auto* main = dynamic_cast<const LineContact*>(piece->mainLine);
        const Discontinuity* d = main ? main->discontinuity() : nullptr;
        const std::vector<geometry::Point*>* inner = main ? main->internalPoints() : nullptr;
        if (!d || !inner || inner->empty())
            continue;
        const geometry::Point* from = piece->startPoint();
        const geometry::Point* to = piece->endPoint();
        // The discontinuity expects a piece in its own direction. With one cut at 0.4, the second
        // piece was made from 1.0 to 0.4 and is turned round here.
        if (fractionAlong(*main, *from) > fractionAlong(*main, *to))
            std::swap(from, to);
        const auto valuesAt = [&](const geometry::Point* p, EndValues& v) {
            // At its own nodes a contact keeps its own values; only points in between go through
            // the shared cuts.
            if (kfx::coincide(*p, *main->startPoint()))
                return d->endValuesAlong(0.0, v);
            if (kfx::coincide(*p, *main->endPoint()))
                return d->endValuesAlong(1.0, v);
            auto found = cuts.find(p);
            if (found == cuts.end()) {
                EndValues at;
                if (!valuesAtCut(p, at))
                    return false;
                found = cuts.emplace(p, at).first;
            }
            v = found->second;
            return true;
        };
        EndValues atFrom, atTo;
        kfx::Transformation forces(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        if (valuesAt(from, atFrom) && valuesAt(to, atTo) && d->pieceForces(*from, *to, atFrom, atTo, forces))
            pieceForces_.emplace(piece.get(), forces);
    }
}

const kfx::Transformation* LineContactList::pieceForces(const kfx::LineContact* piece) const {
    const auto found = pieceForces_.find(piece);
    return found == pieceForces_.end() ? nullptr : &found->second;
}

kfx::Polygon* LineContactList::createPolygon(kfx::Part* zone, Container<kfx::Shape>* solids) {
    // The steps after the walk cast this list's polygons to Solid without a check, so whatever is
    // made here has to be a Solid.
    auto* solid = new Solid(dynamic_cast<Zone*>(zone));
    listPolygon(solid);
    if (solids)
        solids->add(solid);
    return solid;
}

void LineContactList::addToPolygon(kfx::Polygon* polygon, kfx::LineContact* segment) {
    if (auto* solid = dynamic_cast<Solid*>(polygon))
        solid->add(segment, pieceForces(segment));
}

// Walks as the base does, then goes by the sign of the area, which is known only once the walk has
// added the vertices. An anticlockwise polygon gets its zone and load arrows; any other, such as
// the clockwise outline round a group of solids, has its view hidden.
void LineContactList::findPolygonAntiClockWise(kfx::Part* zone, Container<kfx::Shape>* solids) {
    for (geometry::Point* p : points())
        for (kfx::SolidPair* pair : pairsOf(p)) {
            // With a single record nextPair would return the piece the walk came by.
            if (p->links().size() < 2) {
                kfx::diagnostic("CAN NOT HAVE CONNECTION TO A POINT LESS THAN TWO",
                                "dlo::LineContactList::findPolygonAntiClockWise", 41, __FILE__);
                continue;
            }
            if (pair->solid)
                continue;
            auto* solid = static_cast<Solid*>(createPolygon(zone, solids));
            createSolid(solid, p, pair);
            solid->close();
            if (auto* view = dynamic_cast<kfx::ShapeView*>(solid->view()))
                view->redraw();
            if (solid->signedArea() > 0.0) {
                solid->setZone(dynamic_cast<Zone*>(zone));
                solid->collectLoadArrows();
            } else if (kfx::ObjectView* view = solid->view()) {
                view->hide();
            }
        }
}

// Clockwise outlines stand for the fixed surroundings. Marked as found with zero displacement,
// they are the known neighbours that the first pass needs, so this goes before
// propagateDisplacements.
void LineContactList::fixOuterPolygons() {
    for (kfx::Polygon* p : polygons())
        if (p->signedArea() < 0.0) {
            auto* solid = static_cast<Solid*>(p);
            solid->setFixed(true);
            solid->setDisplacementFound(true);
            solid->setDisplacement(kfx::Transformation(0.0, 0.0, 0.0, 0.0, 0.0, 0.0));
        }
}

bool LineContactList::hasSolidWithoutDisplacement() const {
    return std::any_of(polygons().begin(), polygons().end(),
                       [](kfx::Polygon* p) { return !static_cast<Solid*>(p)->isDisplacementFound(); });
}

// Sweeps the pieces once and tries the step wherever a known solid borders an unknown one. A solid
// found early in the sweep already serves later pieces, so one sweep may cross several solids. If
// the step fails, the solid stays unknown for another piece to try. A count of 0 tells the callers
// that further sweeps are pointless.
template <class Step> int LineContactList::pass(Step step) {
    int reached = 0;
    for (const auto& c : segments()) {
        auto* a = static_cast<Solid*>(c->firstSolid);
        auto* b = static_cast<Solid*>(c->secondSolid);
        if (!a || !b)
            continue;
        if (a->isDisplacementFound() && !b->isDisplacementFound() && step(*c, *b, *a)) {
            b->setDisplacementFound(true);
            ++reached;
        }
        if (!a->isDisplacementFound() && b->isDisplacementFound() && step(*c, *a, *b)) {
            a->setDisplacementFound(true);
            ++reached;
        }
    }
    return reached;
}

void LineContactList::propagateDisplacements(ult::LoadCase* loadCase) {
    // May be null; then only the largest displacement goes unrecorded.
    loadCase_ = loadCase;
    for (int n = 0; n < propagationLimit && hasSolidWithoutDisplacement(); ++n) {
        const int reached = pass([this](kfx::LineContact& c, Solid& moving, Solid& known) {
            return findStartPoint(c, moving) && calculateDisplacement(c, moving, known);
        });
        // Solids that no contact links to a known solid keep a zero displacement.
        if (reached == 0)
            break;
    }
}

// Finds the solid's edge on the piece and stores its ends in vertex order. If vertices 1 and 2
// touch the piece, the edge runs from 1 to 2. If the first and last of four do, it runs from 3 to
// 0, where the plain search would have given 0 to 1.
bool LineContactList::findStartPoint(kfx::LineContact& c, Solid& s) {
    const int n = s.numPoints();
    const auto onContact = [&c](const kfx::Point* v) {
        return v && (kfx::coincide(*v, *c.startPoint()) || kfx::coincide(*v, *c.endPoint()));
    };
    int b = -1;
    for (int i = 0; i < n; ++i)
        if (onContact(s.point(i))) {
            b = i;
            break;
        }
    int a = b + 1;
    if (b == 0 && n > 0 && onContact(s.point(n - 1))) {
        a = 0;
        b = n - 1;
    }
    if (b == -1) {
        kfx::diagnostic("pointIdentifierStart or pointIdentifierEnd not set!",
                        "dlo::LineContactList::findStartPoint", 266, __FILE__);
        return false;
    }
    s.setReferencePointA(s.point(b));
    s.setReferencePointB(s.point(a));
    return true;
}

// Sets a frame at the middle of the edge that findStartPoint stored, with y along the edge and x
// across it, pointing out of an anticlockwise solid. For an edge from (0, 0) to (2, 0) the origin
// is (1, 0), t is (1, 0) and n is (0, −1), with the solid above.
void LineContactList::createContactCoordinates(kfx::LineContact& c, Solid& moving, Solid& known) {
    const geometry::Point start = *moving.referencePointA();
    const geometry::Point end = *moving.referencePointB();
    const geometry::Point m = geometry::midPoint(start, end);
    const geometry::Vector t = end - m;
    const geometry::Vector k(0.0, 0.0, 1.0);
    const geometry::Vector n(t.y(), -t.x(), 0.0);
    auto frame = std::make_unique<geometry::Coordinate>();
    frame->setOrigin(m);
    frame->setAxes(n, t, k);
    auto own = std::make_unique<geometry::Coordinate>(*frame);
    if (known.isFixed()) {
        c.coordinate = std::move(frame);
    } else {
        // A moving neighbour takes the contact along, so the contact is marked for deformSolid to
        // carry its frame. The records come from assignSolids, and without one the contact gets no
        // frame here.
        for (const SolidContact& record : known.contacts())
            if (record.lineContact == &c) {
                c.coordinate = std::make_unique<geometry::Coordinate>(*frame);
                c.linksMovingSolids = true;
            }
    }
    moving.setCoordinateSystem(std::move(own));
}

bool LineContactList::calculateDisplacement(kfx::LineContact& c, Solid& moving, Solid& known) {
    const auto* main = dynamic_cast<const LineContact*>(c.mainLine);
    if (!main) {
        kfx::diagnostic("NO MAINLINE CONTACT IS FOUND", "dlo::LineContactList::calculateDisplacement", 319,
                        __FILE__);
        return false;
    }
    // The frames are made only for the contact that gives the displacement, so that the deformed
    // view moves each solid in the frame it was found in.
    createContactCoordinates(c, moving, known);
    setSolidDisplacement(*main, moving, known);
    return true;
}

// Stores the contact's jumps as a displacement relative to the known solid, whose own displacement
// is not added: deform places each solid against its already moved neighbour. Rotations change
// sign, and x and y change places; the solid's frame has x across the edge and y along it.
void LineContactList::setSolidDisplacement(const LineContact& l, Solid& moving, Solid& known) {
    const kfx::Transformation& t1 = l.firstTransformation();
    double tx = t1.x(), ty = t1.y(), tz = t1.z();
    double ra = -t1.rotationX(), rb = -t1.rotationY(), rc = -t1.rotationZ();
    // Against a fixed solid the second jumps count too: (1, 2) and (0.5, 0) add up to tx 1.5 and
    // ty 2, stored as (2, 1.5).
    if (known.isFixed()) {
        const kfx::Transformation& t2 = l.secondTransformation();
        tx += t2.x();
        ty += t2.y();
        tz += t2.z();
        ra -= t2.rotationX();
        rb -= t2.rotationY();
        rc -= t2.rotationZ();
    }
    moving.setDisplacement(kfx::Transformation(ty, tx, tz, ra, rb, rc));
    if (!loadCase_)
        return;
    const double d = std::sqrt(tx * tx + ty * ty + tz * tz);
    const double h = std::sqrt(ra * ra + rb * rb + rc * rc);
    double l2 = 0.0;
    // Estimates the movement due to rotation at half the largest box side: a side of 4 and a
    // rotation of 0.01 give 0.02. The larger of this and the translation is reported, not their
    // sum.
    if (h > 0.0) {
        const kfx::BoundingBox a = known.boundingBox();
        const kfx::BoundingBox b = moving.boundingBox();
        const double s = std::max({a.width(), a.height(), b.width(), b.height()});
        l2 = 0.5 * s * h;
    }
    loadCase_->raiseLargestDisplacement(std::max(d, l2));
}

// Drops vertices where an outline runs straight on. This belongs after propagateDisplacements,
// because findStartPoint looks for the ends of pieces among the vertices.
void LineContactList::removeCollinearPoints() {
    for (kfx::Polygon* polygon : polygons()) {
        if (polygon->signedArea() <= 0.0)
            continue;
        for (int i = 0; i < polygon->numPoints();) {
            const int n = polygon->numPoints();
            const kfx::Point* prev = polygon->point(i == 0 ? n - 1 : i - 1);
            kfx::Point* cur = polygon->point(i);
            const kfx::Point* next = polygon->point(i == n - 1 ? 0 : i + 1);
            const double cross = (cur->y() - prev->y()) * (next->x() - cur->x()) -
                                 (next->y() - cur->y()) * (cur->x() - prev->x());
            // At least three vertices stay. For (0, 0), (1, 0), (2, 0) the cross product is 0 and
            // the middle one goes; the next vertex then moves into index i, so i must not advance.
            if (n > 3 && std::fabs(cross) <= 1e-8)
                polygon->removePoint(cur);
            else
                ++i;
        }
    }
}

// Places the solids anew on each call: placements are reset and only copies of the frames are
// moved, so nothing builds up from one factor to the next. The fixed outlines keep their found
// mark and are again where the spread starts.
void LineContactList::deform(double factor, double displayScale) {
    shownFrames_.clear();
    std::vector<Solid*> moving;
    for (kfx::Polygon* p : polygons())
        if (p->signedArea() > 0.0) {
            moving.push_back(static_cast<Solid*>(p));
            moving.back()->setDisplacementFound(false);
            moving.back()->resetPlacement();
        }
    for (int n = 0; n < propagationLimit && hasSolidWithoutDisplacement(); ++n) {
        const int reached =
            pass([this, factor, displayScale](kfx::LineContact& c, Solid& moving, Solid& placed) {
                deformSolid(c, moving, placed, factor, displayScale);
                return true;
            });
        if (reached == 0)
            break;
    }
    shownFrames_.clear();
    for (Solid* s : moving)
        s->showPlacement();
}

// Gives a working copy of a stored frame, made on first request and then reused, so that moves add
// up within one deform while the stored frame keeps its undeformed place.
geometry::Coordinate* LineContactList::shownFrame(const geometry::Coordinate* frame) {
    if (!frame)
        return nullptr;
    return &shownFrames_.try_emplace(frame, *frame).first->second;
}

// Moves a solid twice: by the transformation between the contact's frame and its own, then by its
// scaled displacement. The contact's frame may already have travelled with the placed neighbour,
// so in a chain the first solid's movement reaches the second through it, and the second adds only
// its relative part.
void LineContactList::deformSolid(kfx::LineContact& c, Solid& moving, Solid& placed, double factor,
                                  double displayScale) {
    const kfx::Transformation t = moving.displacement() * displayScale * factor;
    geometry::Coordinate* own = shownFrame(moving.coordinateSystem());
    const auto move = [&](const geometry::Coordinate& frame) {
        const auto carried = [&](const kfx::Transformation& x, double mode) {
            transformShape(frame, moving, x, mode);
            transformCoordinate(frame, own, x, mode);
            // Frames of this solid's other marked contacts travel with it, so that solids placed
            // from it later start from where it now stands. The current contact's frame is left
            // out, because the move is measured in it.
            for (const SolidContact& record : moving.contacts())
                if (record.lineContact && record.lineContact != &c && record.lineContact->linksMovingSolids)
                    transformCoordinate(frame, shownFrame(record.lineContact->coordinate.get()), x, mode);
        };
        if (own)
            carried(frame.transformationTo(*own), 0.0);
        carried(t, 1.0);
    };
    geometry::Coordinate* frame = shownFrame(c.coordinate.get());
    if (!frame)
        return;
    if (placed.isFixed()) {
        move(*frame);
        return;
    }
    for (const SolidContact& record : placed.contacts())
        if (record.lineContact == &c)
            move(*frame);
}

void LineContactList::transformShape(const geometry::Coordinate& frame, Solid& solid,
                                     const kfx::Transformation& t, double mode) {
    const geometry::Point o = frame.origin();
    const auto rotations = [&] {
        solid.rotateAbout(o, frame.xAxis(), t.rotationX());
        solid.rotateAbout(o, frame.yAxis(), t.rotationY());
        solid.rotateAbout(o, frame.zAxis(), t.rotationZ());
    };
    // The order matters, since a turn about o also swings any shift made before it. A point at o
    // shifted by 1 along x and then turned a quarter about z ends on the y axis; turned first, it
    // ends on the x axis. Mode 0 shifts first; otherwise the turns come first, the shifts go by
    // the frame's axes, and t.z() is not used.
    if (mode == 0.0) {
        solid.moveBy(geometry::Vector(t.x(), t.y(), t.z()));
        rotations();
        return;
    }
    rotations();
    solid.offsetPerpendicular(frame.yAxis(), t.x());
    solid.offsetPerpendicular(frame.xAxis(), t.y());
}

// Repeats transformShape step by step on a frame. A change to one has to be made in the other, or
// solids and their frames drift apart.
void LineContactList::transformCoordinate(const geometry::Coordinate& frame, geometry::Coordinate* g,
                                          const kfx::Transformation& t, double mode) {
    if (!g)
        return;
    const geometry::Point o = frame.origin();
    const auto rotations = [&] {
        g->rotate(o, frame.xAxis(), t.rotationX());
        g->rotate(o, frame.yAxis(), t.rotationY());
        g->rotate(o, frame.zAxis(), t.rotationZ());
    };
    if (mode == 0.0) {
        g->translate(geometry::Vector(t.x(), t.y(), t.z()));
        rotations();
        return;
    }
    rotations();
    g->offsetOrigin(frame.yAxis(), t.x());
    g->offsetOrigin(frame.xAxis(), t.y());
}

} // namespace dlo
