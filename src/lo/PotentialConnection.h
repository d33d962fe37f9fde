#pragma once

#include "eng/Connection.h"
#include "geometry/Point.h"
#include "ult/Violator.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lo {

class Node;
class Zone;
class Connection;
class PhysicalDefinition;
class PCL;

/// A pair of nodes that may become a member. Holds only its two nodes (cleared once it has
/// become a member) and computes everything else from their points on demand. A candidate is
/// fully described by its two nodes: its zone's list keeps only the pairs, and a candidate object
/// can stand for any entry of the list in turn (see PCL).
class PotentialConnection : public eng::PotentialConnection {
public:
    PotentialConnection(Node* start, Node* end) : start_(start), end_(end) {}
    ~PotentialConnection() override = default;

    Node* startNode() const { return start_; }
    Node* endNode() const { return end_; }

    /// The largest check of the zone's layout-optimisation definitions, never below 0; 0 without
    /// nodes. Safe for concurrent calls on different candidates.
    virtual double violation(const Zone& zone) const;
    /// The same over definitions collected in advance (no allocation, no casts).
    double violation(const PhysicalDefinition* const* definitions, std::size_t count) const;
    /// Distance of the node points; 1e30 without nodes.
    double length() const;
    /// Length at most limit (tolerant), or both nodes on one boundary.
    bool isWithinLength(double limit) const;
    geometry::Point midPoint() const;
    void coordinates(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) const;
    /// The unit direction's x (or y) component seen from the given end point: from the start
    /// point, from the end point reversed, with no point its absolute value, any other point 0.
    double directionX(const geometry::Point* end) const;
    double directionY(const geometry::Point* end) const;
    /// Forgets both nodes; a candidate standing for an entry of a list clears that entry too.
    void clearNodes();

private:
    friend class PCL;
    double direction(const geometry::Point* end, bool yComponent) const;
    Node* start_;
    Node* end_;
    /// The list entry this object stands for, if any.
    PCL* list_ = nullptr;
    int index_ = -1;
};

/// The potential connection list of a zone: candidates in creation order. An entry is only its
/// two nodes (16 bytes; both null once the candidate has become a member), so that lists of tens
/// of millions of candidates stay small. Candidate objects of the zone's own type are made only
/// where one is asked for: at() keeps one per entry asked for, and the violation search re-points
/// one object per thread at entry after entry.
class PCL {
public:
    explicit PCL(Zone* zone) : zone_(zone) {}
    virtual ~PCL();
    PCL(const PCL&) = delete;
    PCL& operator=(const PCL&) = delete;

    /// Appends the pair when the zone makes a candidate for it; false when it makes none.
    /// Running out of memory throws kfx::Exception: a truncated list would make the factor wrong.
    virtual bool add(Node* start, Node* end);
    int size() const { return static_cast<int>(entries_.size()); }
    Node* startNode(int i) const { return entries_[static_cast<std::size_t>(i)].start; }
    Node* endNode(int i) const { return entries_[static_cast<std::size_t>(i)].end; }
    /// Whether entry i still waits (has not become a member).
    bool isWaiting(int i) const { return entries_[static_cast<std::size_t>(i)].start != nullptr; }
    /// The candidate object standing for entry i, made on first request and kept until the list
    /// is cleared; clearing its nodes clears the entry. Not for concurrent use.
    PotentialConnection* at(int i) const;
    /// A new candidate object of the zone's type, not yet standing for any entry, made for entry
    /// hint when it waits, else for the first waiting entry; null when none waits or the zone
    /// makes none.
    std::unique_ptr<PotentialConnection> makeProbe(int hint = -1) const;
    /// Points the probe at entry i (safe for concurrent calls on different probes).
    void point(PotentialConnection& probe, int i) const {
        const Entry& e = entries_[static_cast<std::size_t>(i)];
        probe.start_ = e.start;
        probe.end_ = e.end;
        probe.list_ = const_cast<PCL*>(this);
        probe.index_ = i;
    }
    std::size_t capacity() const { return entries_.capacity(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    /// Bytes held per entry by the list itself.
    static constexpr std::size_t bytesPerEntry() { return sizeof(Entry); }
    /// Deletes every candidate.
    void clear();

private:
    friend class PotentialConnection;
    struct Entry {
        Node* start;
        Node* end;
    };
    void clearEntry(int i);

    Zone* zone_;
    std::vector<Entry> entries_;
    mutable std::unordered_map<int, std::unique_ptr<PotentialConnection>> objects_;
};

/// The violation check of one zone's waiting candidates, resolved once for a whole search: what
/// the zone's kinds, materials and the current solution give every candidate alike is read
/// before the search, so that its threads only compute. It judges a pair of nodes exactly as a
/// candidate object of the zone standing for them would (PotentialConnection::violation).
class CandidateScan {
public:
    virtual ~CandidateScan() = default;
    /// The violation of the candidate between the two nodes into value; false when the scan
    /// cannot judge that pair (the search then asks a candidate object). Only reads: safe for
    /// concurrent calls.
    virtual bool violation(const Node* start, const Node* end, double& value) const = 0;
    /// The violations of the list's entries first .. last - 1 into values[0 .. last - first), 0
    /// for an entry that waits no more; false when the scan cannot judge one of them (values are
    /// then incomplete). Here violation() for each entry; a scan may judge a run of entries in
    /// one go, as the list keeps each node's pairs together. Only reads: safe for concurrent calls.
    virtual bool violations(const PCL& list, int first, int last, double* values) const;
};

/// A candidate above the threshold: adding it makes the member.
class PCViolator : public ult::Violator {
public:
    /// value = violation × 1000.
    PCViolator(PotentialConnection* candidate, double violation, TieKey key = {})
        : ult::Violator(violation * 1000.0), candidate_(candidate), key_(key) {}
    /// The same for entry index of a list, without making a candidate object for it.
    PCViolator(const PCL& list, int index, double violation, TieKey key = {})
        : ult::Violator(violation * 1000.0), list_(&list), index_(index), key_(key) {}
    void add() override;
    TieKey tieKey() const override { return key_; }
    /// The candidate object (for a list entry, the list's object for it).
    PotentialConnection* candidate() const {
        return candidate_ ? candidate_ : list_ ? list_->at(index_) : nullptr;
    }

private:
    PotentialConnection* candidate_ = nullptr;
    const PCL* list_ = nullptr;
    int index_ = -1;
    TieKey key_;
};

/// A member above the threshold: adding it updates its terms.
class CViolator : public ult::Violator {
public:
    CViolator(Connection* candidate, double violation, TieKey key = {})
        : ult::Violator(violation * 1000.0), candidate_(candidate), key_(key) {}
    void add() override;
    TieKey tieKey() const override { return key_; }
    Connection* candidate() const { return candidate_; }

private:
    Connection* candidate_;
    TieKey key_;
};

} // namespace lo
