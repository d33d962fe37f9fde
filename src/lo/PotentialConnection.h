#pragma once

#include "eng/Connection.h"
#include "geometry/Point.h"
#include "ult/Violator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lo {

class Node;
class Zone;
class Connection;
class PhysicalDefinition;

/// A pair of nodes that may become a member. Holds only its two nodes (cleared once it has
/// become a member) and computes everything else from their points on demand.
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
    void clearNodes() {
        start_ = nullptr;
        end_ = nullptr;
    }

private:
    double direction(const geometry::Point* end, bool yComponent) const;
    Node* start_;
    Node* end_;
};

/// The potential connection list of a zone: candidates in creation order, owned.
class PCL {
public:
    explicit PCL(Zone* zone) : zone_(zone) {}
    virtual ~PCL();
    PCL(const PCL&) = delete;
    PCL& operator=(const PCL&) = delete;

    /// The zone's new candidate for the two nodes, appended; null when the zone makes none.
    /// Running out of memory throws kfx::Exception: a truncated list would make the factor wrong.
    virtual PotentialConnection* add(Node* start, Node* end);
    int size() const { return static_cast<int>(entries_.size()); }
    PotentialConnection* at(int i) const { return entries_[static_cast<std::size_t>(i)].get(); }
    std::size_t capacity() const { return entries_.capacity(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    /// Deletes every candidate.
    void clear() { entries_.clear(); }

private:
    Zone* zone_;
    std::vector<std::unique_ptr<PotentialConnection>> entries_;
};

/// A candidate above the threshold: adding it makes the member.
class PCViolator : public ult::Violator {
public:
    /// value = violation × 1000.
    PCViolator(PotentialConnection* candidate, double violation, TieKey key = {})
        : ult::Violator(violation * 1000.0), candidate_(candidate), key_(key) {}
    void add() override;
    TieKey tieKey() const override { return key_; }
    PotentialConnection* candidate() const { return candidate_; }

private:
    PotentialConnection* candidate_;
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
