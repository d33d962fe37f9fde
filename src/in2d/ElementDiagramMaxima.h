#pragma once

namespace in2d {

/// The largest absolute end values of each kind (kN/m, kNm/m) over the engineered elements of one
/// solve and all its load cases: the scale of their diagrams. Each solved project keeps its own
/// (Project::elementDiagramMaxima); all 0 before a solve.
struct ElementDiagramMaxima {
    double maxAxialForce = 0.0;
    double maxShearForce = 0.0;
    double maxMoment = 0.0;
};

} // namespace in2d
