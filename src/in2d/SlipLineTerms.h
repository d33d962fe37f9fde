#pragma once

#include <memory>
#include <vector>

namespace mpl {
class Constraint;
class Matrix;
class Problem;
class ProblemFactors;
class Variable;
} // namespace mpl

namespace in2d {

/// The equality rows of one calculation point: x, y and rotation equilibrium; each may be null.
struct PointRows {
    mpl::Constraint* x = nullptr;
    mpl::Constraint* y = nullptr;
    mpl::Constraint* rotation = nullptr;
};

/// The displacement-jump variables of one block of a slip-line; each may be null.
struct JumpVariables {
    mpl::Variable* shear = nullptr;    ///< along the start-to-end direction (c, s)
    mpl::Variable* normal = nullptr;   ///< opening, along (−s, c)
    mpl::Variable* rotation = nullptr; ///< anticlockwise, about the midpoint
};

/// What one problem (load case) of the matrix contributes to a slip-line's work terms.
struct ProblemWork {
    mpl::Problem* problem = nullptr;
    /// The problem's work equation; null leaves its terms out.
    mpl::Constraint* workEquation = nullptr;
    /// The zone's self-weight partial factor R_k.
    double selfWeightFactor = 1.0;
    /// Components of the zone's combined load that the adequacy factor does not scale (kN/m, and
    /// kN·m/m for the moment).
    double fx = 0.0;
    double fy = 0.0;
    double mz = 0.0;
};

/// Everything one node pairing of a slip-line writes into the linear program, gathered from the
/// slip-line, its zone and the project. Lengths in m, unit weights in kN/m³.
struct NodePairInput {
    /// 1 calculation points at both ends, 2 twin points at both ends, 3 start twin point and end
    /// calculation point, 4 start calculation point and end twin point.
    int pairing = 1;
    PointRows first;
    PointRows second;
    bool atFirst = true;
    bool atSecond = true;
    JumpVariables jumps;

    double length = 0.0;
    double c = 1.0; ///< unit direction from start to end
    double s = 0.0;

    bool solid = false;
    double unitWeight = 0.0;
    /// Area of the soil column above the slip-line and its first moments about the verticals and
    /// horizontals through the slip-line's midpoint (the column record's fourth to sixth values).
    double columnArea = 0.0;
    double columnMomentX = 0.0;
    double columnMomentY = 0.0;

    double seismicHorizontal = 0.0;
    double seismicVertical = 0.0;
    bool seismicHorizontalAdequacy = false;
    bool seismicVerticalAdequacy = false;
    /// The zone's self weight is scaled by the adequacy factor.
    bool weightAdequacy = false;

    std::vector<ProblemWork> problems;
    /// Whether the zone's fixed and adequacy loads take part (the first pairing only).
    bool fixedLoads = false;
    bool adequacyLoads = false;
    /// The zone's per-problem factor sets: self weight, and the FX, FY and MZ components of the
    /// combined adequacy load. Null or all-zero sets are not used.
    mpl::ProblemFactors* weightFactors = nullptr;
    mpl::ProblemFactors* fxFactors = nullptr;
    mpl::ProblemFactors* fyFactors = nullptr;
    mpl::ProblemFactors* mzFactors = nullptr;
    /// −1, or +1 when the zone carries loads and a solid lies above it.
    double sign = -1.0;

    mpl::Constraint* normalisation = nullptr;
    double normalisationCoefficient = 1.0;

    /// Pore-water force on the segment and its moment about the midpoint.
    double poreForce = 0.0;
    double poreMoment = 0.0;
    /// Rotations active in this build (rotation flag 2 or 3).
    bool rotationsActive = false;
};

/// Adds the compatibility, boundary-load, self-weight, seismic and pore-water terms of one node
/// pairing. Answers the per-problem factor sets it had to make for pore-water terms scaled by
/// the adequacy factor; their coefficients point at them, so the caller keeps them for the solve.
std::vector<std::unique_ptr<mpl::ProblemFactors>> addNodePairTerms(mpl::Matrix& matrix,
                                                                   const NodePairInput& in);

} // namespace in2d
