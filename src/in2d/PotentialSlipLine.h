#pragma once

#include "dlo/Node.h"
#include "in2d/LineForces.h"
#include "in2d/MaterialSlipLine.h"
#include "lo/PotentialConnection.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ult {
class CalculationPoint;
}

namespace in2d {

class Node;
class Zone;

/// A candidate slip-line between two nodes of a plane zone, outside the linear program. The
/// adaptive solve asks its zone's materials how far the forces that the current solution puts on
/// it exceed their strength; the most violated candidates become slip-lines.
class PotentialSlipLine : public lo::PotentialConnection, public MaterialCandidate {
public:
    PotentialSlipLine(lo::Node* start, lo::Node* end) : lo::PotentialConnection(start, end) {}
    ~PotentialSlipLine() override = default;

    /// Shear, normal force and moment (per unit width) on the segment from the duals of the
    /// current solution and the dead loads. No start node: all 0; no calculation point or zero
    /// length: left as the caller set them. Only reads: runs on the search's worker threads.
    void lineForces(double& shear, double& normal, double& moment, bool materialCheck) const;
    /// The dual values a fraction t of the way from the start node to the end node, straight
    /// between theirs; false without both nodes.
    bool endDualsAlong(double t, EndDuals& duals) const;
    /// The forces, as lineForces gives them for the whole, across the piece of the segment from
    /// `from` to `to` (in the segment's direction) whose ends carry the given dual values: the
    /// column above the piece from the solid's outline. False outside a solid, for a piece of no
    /// length, or with weight but no outline kept.
    bool pieceForces(const geometry::Point& from, const geometry::Point& to, const EndDuals& atFrom,
                     const EndDuals& atTo, double& shear, double& normal, double& moment) const;

    double length() const override { return lo::PotentialConnection::length(); }
    geometry::Point startPosition() const override;
    geometry::Point endPosition() const override;
    eng::Zone* slipZone() const override;
    DualResultants dualResultants(bool materialCheck) const override;
};

/// The violation check of a plane zone's candidate slip-lines for one search: the zone's solve
/// settings, the materials' checks and the duals at each of the zone's nodes are read once, and
/// each candidate's forces are computed from them as PotentialSlipLine::lineForces computes them.
class SlipLineScan final : public lo::CandidateScan {
public:
    /// checks: one per layout definition of the zone, in order; null for one without material.
    SlipLineScan(const Zone& zone, std::vector<std::unique_ptr<CandidateCheck>> checks);
    bool violation(const lo::Node* start, const lo::Node* end, double& value) const override;
    bool violations(const lo::PCL& list, int first, int last, double* values) const override;

private:
    struct End {
        const ult::CalculationPoint* point = nullptr;
        const Node* node = nullptr;
        CandidateFigures::Position position;
        EndDuals duals;
        /// The index of the node's twin owner among the scan's owners; -1 for none.
        int twinOwner = -1;
    };
    /// The violation of the candidate between the nodes a and b, whose ends these are; false
    /// where the scan cannot judge it. entry: the candidate's index in the zone's list, or -1
    /// (as a size_t) for a pair asked for alone.
    bool judge(const End& start, const End& end, const lo::Node& a, const lo::Node& b, double& value,
               std::size_t entry) const;
    /// Whether the segment between the ends may carry a moment.
    bool rotationAllowed(const End& start, const End& end) const;
    /// The end of the node, null for a node this scan cannot judge. Every candidate asks it
    /// twice, so it is an open-addressed table of the node addresses, probed in place.
    const End* endOf(const lo::Node* node) const;
    /// The slot of the node in slots_: its own, or the empty one where it would go.
    std::size_t slotOf(const lo::Node* node) const;
    const Zone& zone_;
    std::vector<std::unique_ptr<CandidateCheck>> checks_;
    LineForceInput common_;
    int rotationFlag_ = 0;
    bool readsFigures_ = false;
    std::vector<End> ends_;
    /// Per slot, the node and one past the index of its end (0 for an empty slot); a power of
    /// two of them, at least twice as many as ends.
    std::vector<std::pair<const lo::Node*, std::uint32_t>> slots_;
    std::size_t ownerCount_ = 0;
    /// Row-major over pairs of twin owners: whether they share a zone.
    std::vector<char> sharedOwners_;
};

/// The crossing of two slip-lines, with three values that nothing reads yet (zero).
class Intersection : public dlo::Intersection {
public:
    explicit Intersection(const dlo::Intersection& crossing) : dlo::Intersection(crossing) {}
    void setValues(double a, double b, double c) {
        values_[0] = a;
        values_[1] = b;
        values_[2] = c;
    }
    const double* values() const { return values_; }

private:
    double values_[3] = {0.0, 0.0, 0.0};
};

} // namespace in2d
