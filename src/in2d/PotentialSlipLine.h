#pragma once

#include "dlo/Node.h"
#include "in2d/MaterialSlipLine.h"
#include "lo/PotentialConnection.h"

namespace in2d {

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

    double length() const override { return lo::PotentialConnection::length(); }
    geometry::Point startPosition() const override;
    geometry::Point endPosition() const override;
    eng::Zone* slipZone() const override;
    DualResultants dualResultants(bool materialCheck) const override;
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
