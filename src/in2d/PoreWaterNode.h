#pragma once

#include "geometry/Point.h"

#include <utility>

namespace eng {
class Zone;
}

namespace in2d {

class PoreWaterPressure;

/// What the pore-water-pressure fields read of a node of the plane model: its position, the
/// water-level integrals its zone stored on it, its 1D parent nodes and their zones' fields. The
/// plane node derives from it.
class PoreWaterNode {
public:
    virtual ~PoreWaterNode() = default;

    /// x, y and z of the node's point (m).
    virtual geometry::Point waterPosition() const = 0;
    /// The node's 1D parent nodes (nodes of neighbouring zones at the same position), either null.
    virtual std::pair<const PoreWaterNode*, const PoreWaterNode*> onedparentNodes() const {
        return {nullptr, nullptr};
    }
    /// The zone that owns the node, compared as an object; null when there is none.
    virtual const eng::Zone* waterZone() const { return nullptr; }
    /// The field of the node's zone: null when the zone is not a plane zone or holds no field.
    virtual const PoreWaterPressure* zonePorePressureObject() const { return nullptr; }

    /// W and Wm of the zone's field at the node's x (0 and 0 until set).
    double waterLevelIntegral() const { return waterLevelIntegral_; }
    double waterLevelMoment() const { return waterLevelMoment_; }
    void setWaterLevelIntegrals(double integral, double moment) {
        waterLevelIntegral_ = integral;
        waterLevelMoment_ = moment;
    }

    /// The integral over x of (water level − segment height) from this node to other.
    double headAreaTo(const PoreWaterNode& other) const;
    /// The first moment about the mid-abscissa of (water level − segment height) over x, from this
    /// node to other.
    double headMomentTo(const PoreWaterNode& other) const;

private:
    double waterLevelIntegral_ = 0.0;
    double waterLevelMoment_ = 0.0;
};

} // namespace in2d
