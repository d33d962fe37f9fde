/*
 * Candidate members are kept as bare node pairs in a list, and objects are made from them only on
 * request. A candidate's violation is the largest that the zone's definitions report, and the scan
 * writes these values into a caller's array by list index. Adding a violator turns its pair into a
 * connection of the zone, or refreshes the terms of an existing one. Clearing a candidate's nodes
 * also blanks its list entry, so indexes held elsewhere keep their meaning.
 */
#include "lo/PotentialConnection.h"

#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "lo/Connection.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"

#include <cmath>
#include <new>
#include <string>

namespace lo {

double PotentialConnection::violation(const Zone& zone) const {
    if (!start_ || !end_)
        return 0.0;
    const std::vector<const PhysicalDefinition*> definitions = zone.layoutDefinitions();
    return violation(definitions.data(), definitions.size());
}

// Takes the definitions as an array, so one zone lookup can serve many candidates.
double PotentialConnection::violation(const PhysicalDefinition* const* definitions, std::size_t count) const {
    if (!start_ || !end_)
        return 0.0;
    // Starting from zero means the result is never negative: checks of 0.2, 0.7 and 0.5 give 0.7,
    // and no definitions give 0.
    double r = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = definitions[i]->check(*this);
        if (d > r)
            r = d;
    }
    return r;
}

double PotentialConnection::length() const {
    if (!start_ || !end_)
        return 1e30;
    // Point::distance's arithmetic, without its temporary vector: the first members' build asks
    // it of every candidate.
    const ult::CalculationPoint* a = start_->calculationPoint();
    const ult::CalculationPoint* b = end_->calculationPoint();
    const double dx = a->x() - b->x();
    const double dy = a->y() - b->y();
    const double dz = a->z() - b->z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool PotentialConnection::isWithinLength(double limit) const {
    if (kfx::lessOrEqual(length(), limit))
        return true;
    // A pair longer than the limit still passes when both nodes lie on one boundary.
    return start_->onSameBoundary(*end_, nullptr);
}

geometry::Point PotentialConnection::midPoint() const {
    const ult::CalculationPoint* a = start_->calculationPoint();
    const ult::CalculationPoint* b = end_->calculationPoint();
    return geometry::Point((a->x() + b->x()) * 0.5, (a->y() + b->y()) * 0.5, (a->z() + b->z()) * 0.5);
}

void PotentialConnection::coordinates(double& x1, double& y1, double& z1, double& x2, double& y2,
                                      double& z2) const {
    const ult::CalculationPoint* a = start_->calculationPoint();
    const ult::CalculationPoint* b = end_->calculationPoint();
    x1 = a->x();
    y1 = a->y();
    z1 = a->z();
    x2 = b->x();
    y2 = b->y();
    z2 = b->z();
}

double PotentialConnection::direction(const geometry::Point* end, bool yComponent) const {
    const ult::CalculationPoint* a = start_->calculationPoint();
    const ult::CalculationPoint* b = end_->calculationPoint();
    const double l = a->distance(*b);
    const double d = yComponent ? b->y() - a->y() : b->x() - a->x();
    if (!end)
        return std::fabs(d) / l;
    if (end == a)
        return d / l;
    if (end == b)
        return -d / l;
    return 0.0;
}

double PotentialConnection::directionX(const geometry::Point* end) const { return direction(end, false); }
double PotentialConnection::directionY(const geometry::Point* end) const { return direction(end, true); }

void PotentialConnection::clearNodes() {
    start_ = nullptr;
    end_ = nullptr;
    if (list_)
        list_->clearEntry(index_);
}

PCL::~PCL() = default;

bool PCL::add(Node* start, Node* end) {
    try {
        // The zone decides whether the pair is a candidate; the list keeps only the pair.
        if (!zone_->makesPotentialConnection(start, end))
            return false;
        entries_.push_back({start, end});
        return true;
    } catch (const std::bad_alloc&) {
        const std::string text = "Could not add new potential connection to memory (cannot store more than " +
                                 std::to_string(entries_.size()) +
                                 " potential connections). The analysis cannot go on with an incomplete set "
                                 "of potential connections.";
        throw kfx::Exception(text.c_str());
    }
}

// Makes the object on first request and keeps it, so repeated calls return the same one, owned by
// the list. The index must be in range. The call can change the cache although it is const, so
// concurrent calls need guarding.
PotentialConnection* PCL::at(int i) const {
    auto found = objects_.find(i);
    if (found != objects_.end())
        return found->second.get();
    const Entry& e = entries_[static_cast<std::size_t>(i)];
    std::unique_ptr<PotentialConnection> p(zone_->createPotentialConnection(e.start, e.end));
    if (!p)
        return nullptr;
    point(*p, i);
    return objects_.emplace(i, std::move(p)).first->second.get();
}

// Returns an object the caller owns, which is neither cached nor tied to the list. An unusable
// hint restarts the search at entry 0; null means no entry has a start node.
std::unique_ptr<PotentialConnection> PCL::makeProbe(int hint) const {
    std::size_t i = hint >= 0 && hint < size() && isWaiting(hint) ? static_cast<std::size_t>(hint) : 0;
    while (i < entries_.size() && !entries_[i].start)
        ++i;
    if (i == entries_.size())
        return nullptr;
    return std::unique_ptr<PotentialConnection>(
        zone_->createPotentialConnection(entries_[i].start, entries_[i].end));
}

void PCL::clearEntry(int i) {
    if (i < 0 || i >= size())
        return;
    // The slot is blanked, not erased, so later indexes stay valid.
    entries_[static_cast<std::size_t>(i)] = {nullptr, nullptr};
    auto found = objects_.find(i);
    if (found != objects_.end()) {
        // Set directly, because clearNodes() would call back into this method.
        found->second->start_ = nullptr;
        found->second->end_ = nullptr;
    }
}

// Pointers obtained from at() dangle after this.
void PCL::clear() {
    objects_.clear();
    entries_.clear();
    entries_.shrink_to_fit();
}

bool CandidateScan::violations(const PCL& list, int first, int last, double* values) const {
    for (int i = first; i < last; ++i) {
        double v = 0.0;
        if (list.isWaiting(i) && !violation(list.startNode(i), list.endNode(i), v))
            return false;
        // Values are relative to the range: with first 100, entry 102 goes to values[2]. Entries
        // no longer waiting get 0.
        values[i - first] = v;
    }
    return true;
}

void PCViolator::add() {
    if (candidate_) {
        if (!candidate_->startNode())
            return;
        if (Zone* zone = candidate_->startNode()->zone())
            zone->appendConnection(zone->createConnection(*candidate_));
        return;
    }
    // The range tests must precede isWaiting(), which is given the index.
    if (!list_ || index_ < 0 || index_ >= list_->size() || !list_->isWaiting(index_))
        return;
    Zone* zone = list_->startNode(index_)->zone();
    if (!zone)
        return;
    // A passing object for the entry: clearing its nodes clears the entry (and the list's own
    // object for it, if one was asked for).
    std::unique_ptr<PotentialConnection> passing = list_->makeProbe(index_);
    if (!passing)
        return;
    // The entry is waiting, so the probe holds exactly this pair; tying it to the index lets the
    // entry be cleared through it.
    list_->point(*passing, index_);
    zone->appendConnection(zone->createConnection(*passing));
}

void CViolator::add() { candidate_->updateLPTerms(); }

} // namespace lo
