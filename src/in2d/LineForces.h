#pragma once

#include "dlo/EndValues.h"

namespace in2d {

/// Dual values of the equilibrium rows at one end of a candidate slip-line: x, y and rotation,
/// summed over the end's calculation point and its twin point.
using EndDuals = dlo::EndValues;

/// What the forces on a straight segment between two nodes depend on, for the current load case.
struct LineForceInput {
    EndDuals start;
    EndDuals end;
    double length = 0.0;
    double c = 1.0; ///< unit direction from start to end
    double s = 0.0;
    /// Whether the segment may carry a moment (by the rotation flag and the zone).
    bool rotationAllowed = false;
    /// Rotations active in the build (rotation flag 2 or 3): the segment's own weight lever.
    bool rotationsActive = false;

    /// 3 solid, 2 boundary, 1 vertex.
    int zoneDimension = 3;
    double unitWeight = 0.0;
    /// Soil column above the segment: area and first moments (zero outside solids).
    double columnArea = 0.0;
    double columnMomentX = 0.0;
    double columnMomentY = 0.0;
    /// The zone's self-weight partial factor R of the load case.
    double selfWeightFactor = 1.0;
    /// The current adequacy factor λ (minus the solved adequacy variable).
    double adequacy = 0.0;
    /// The zone's self weight is scaled by the adequacy factor.
    bool weightAdequacy = false;

    double seismicHorizontal = 0.0;
    double seismicVertical = 0.0;
    bool seismicHorizontalAdequacy = false;
    bool seismicVerticalAdequacy = false;

    /// Pore-water force on the segment; ignored without a field.
    bool hasPoreWater = false;
    double poreForce = 0.0;
    /// Forces as the material checks see them.
    bool materialCheck = false;
};

/// Shear, normal force and moment (per unit width) that the duals and the dead loads put on the
/// segment. Only reads its input: safe on the violation search's worker threads.
void lineForces(const LineForceInput& in, double& shear, double& normal, double& moment);

} // namespace in2d
