#pragma once

#include <memory>
#include <vector>

namespace mpl {
class Constraint;
class Matrix;
class Problem;
} // namespace mpl

namespace eng {
class SolveRun;
}

namespace in2d {

/// What the strengths of one load case depend on.
struct LoadCaseStrength {
    /// Long-term (drained) scenario.
    bool longTerm = true;
    double partialFactorCohesion = 1.0;
    double partialFactorTanPhi = 1.0;
    double partialFactorUndrainedCohesion = 1.0;
    /// The load case's problem in the program's matrix.
    mpl::Problem* problem = nullptr;
};

/// What the materials read of the running analysis: the project's settings, its load cases in
/// order, the solve log and the program's matrix. The plane project hands its own to every solve
/// run it makes; the zones and materials prepared for the run keep it (Zone::solveContext,
/// Material::solveContext). Without one the answers are those of a project with no load case and
/// no matrix (neutral()).
class SolveContext {
public:
    virtual ~SolveContext() = default;

    /// 0 "False", 1 "Along edges", 2 "True", 3 "True (fast)".
    virtual int rotationFlag() const { return 0; }
    /// The reciprocal of the trial factor on strength; 1 outside the factor-on-strength search.
    virtual double strengthFactor() const { return 1.0; }
    /// 0 "Factor Load(s)", 1 "Factor Strength(s)".
    virtual int solveType() const { return 0; }
    virtual double artificialCohesion() const { return 0.0; }
    /// The load cases in the order of the matrix's problems.
    virtual std::vector<LoadCaseStrength> loadCases() const { return {}; }
    /// Index of the current load case.
    virtual int currentLoadCase() const { return 0; }
    /// Iterations recorded in the log of the solver run; 0 at the build of every run.
    virtual int iterationCount() const { return 0; }
    virtual mpl::Matrix* matrix() const { return nullptr; }
    /// The work-equation row of a problem, null when there is none.
    virtual mpl::Constraint* workEquation(const mpl::Problem* problem) const {
        (void)problem;
        return nullptr;
    }

    /// Rotations active in the build (rotation flag 2 or 3, as recorded when the problem was built).
    virtual bool rotationsActive() const { return rotationFlag() == 2 || rotationFlag() == 3; }
    /// Seismic accelerations (fractions of g) and whether the adequacy factor scales them.
    virtual double seismicHorizAccel() const { return 0.0; }
    virtual bool seismicHorizAccelAdequacy() const { return false; }
    virtual double seismicVertAccel() const { return 0.0; }
    virtual bool seismicVertAccelAdequacy() const { return false; }
    /// The adequacy factor of the current load case in the current solution (minus its variable).
    virtual double currentAdequacy() const { return 0.0; }
    /// The single normalisation row of the build and the coefficient of its terms.
    virtual mpl::Constraint* normalisationRow() const { return nullptr; }
    virtual double normalisationCoefficient() const { return 1.0; }
    /// Whether water is taken into account (the project's water switch).
    virtual bool waterTableActive() const { return false; }

    /// How zones and materials keep the context of the run they were prepared for.
    using Shared = std::shared_ptr<const SolveContext>;
    /// The answers of a project with no load case and no matrix.
    static const SolveContext& neutral();
    /// A context its caller keeps alive, in the shared form (owning nothing).
    static Shared borrowed(const SolveContext& context) { return Shared(Shared(), &context); }
    /// The context of a run; the neutral one for a run made without one (or null). Never null.
    static Shared of(const eng::SolveRun* run);
};

} // namespace in2d
