// The per-problem strengths of a Mohr-Coulomb material and the terms it adds to the program for a
// slip-line: straight, rotating, curved and boundary-rotation multipliers.
#include "in2d/MaterialMohrCoulomb.h"

#include "eng/Zone.h"
#include "in2d/MaterialSlipLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/model/SpatialValues.h"
#include "mpl/Matrix.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {

/// sin x / x, 1 at 0.
double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; }

/// x / sinh x, 1 at 0 and 0 where sinh overflows.
double xOverSinh(double x) {
    if (x == 0.0)
        return 1.0;
    const double s = std::sinh(x);
    return std::isinf(s) ? 0.0 : x / s;
}

// Factor functions of the factor objects: (base1·u1, base2·u2, base3·u3, u4, u5, u6, scalar).
double openingFactor(double* a, double*, double*, double*, double*, double*, double*) {
    // 1/2 − 1/(exp(πa) + 1), written without the cancellation at small a.
    return 0.5 * std::tanh(M_PI * *a / 2.0);
}

double rotationFactor(double* a, double* q, double*, double*, double*, double*, double*) {
    if (std::fabs(*a) <= kfx::tolerance)
        return *q * M_PI / 4.0;
    return *q * 0.5 * std::tanh(M_PI * *a / 2.0) / *a;
}

// A frictional multiplier of a steep material is the length of the jump it makes, which leaves its
// line at φ: its terms are those of a unit of shear times cos φ = 1 / √(1 + a²). Written with tan φ
// as its factor the normal term is tan φ and the shear term 1, and near 90 degrees the program's
// columns differed in scale by tan φ (57,000 at 89.999 degrees). On ordinary angles the unit of
// shear stays: its programs solved up to five times faster than the same programs in units of
// jump (a footing on sand at 2,000 nodes, 11.9 s against 57 s).
double jumpShearFunction(double* a, double*, double*, double*, double*, double*, double*) {
    return 1.0 / std::hypot(1.0, *a);
}

double jumpNormalFunction(double* a, double*, double*, double*, double*, double*, double*) {
    return *a / std::hypot(1.0, *a);
}

double jumpDissipationFunction(double* a, double* q, double*, double*, double*, double*, double*) {
    return *q / std::hypot(1.0, *a);
}

double arcShearFunction(double* a, double*, double*, double*, double*, double*, double* theta) {
    return MaterialMohrCoulomb::arcShearFactor(*a, theta ? *theta : 0.0);
}

double arcRotationFunction(double* a, double*, double*, double*, double*, double*, double* theta) {
    return MaterialMohrCoulomb::arcRotationFactor(*a, theta ? *theta : 0.0);
}

double arcJumpShearFunction(double* a, double*, double*, double*, double*, double*, double* theta) {
    return MaterialMohrCoulomb::arcShearFactor(*a, theta ? *theta : 0.0) / std::hypot(1.0, *a);
}

double arcJumpRotationFunction(double* a, double*, double*, double*, double*, double*, double* theta) {
    return MaterialMohrCoulomb::arcRotationFactor(*a, theta ? *theta : 0.0) / std::hypot(1.0, *a);
}

/// The fast-rotation length limit: 2000·sin(α/2)/(1 − cos(α/2)) with α = 10°.
const double fastRotationLengthLimit =
    2000.0 * std::sin(0.17453292519943295 / 2) / (1.0 - std::cos(0.17453292519943295 / 2));

/// Compares the stable forms of the arc factors with the textbook ones where those are well
/// conditioned; a mismatch means the factors are wrong and the build must stop.
void checkArcFactors(double a, double theta) {
    const double x = a * theta;
    if (std::fabs(theta) < 0.01 || std::fabs(x) < 0.01 || std::fabs(x) > 300.0)
        return;
    const double fs = a * std::sin(theta) / std::sinh(x);
    const double fr = 2.0 * a * (std::cosh(x) - std::cos(theta)) / std::sinh(x);
    if (std::fabs(fs - MaterialMohrCoulomb::arcShearFactor(a, theta)) > 1e-9 * std::max(1.0, std::fabs(fs)) ||
        std::fabs(fr - MaterialMohrCoulomb::arcRotationFactor(a, theta)) >
            1e-9 * std::max(1.0, std::fabs(fr)))
        throw kfx::Exception("Mismatch ttanphi/u calculation\n", 0);
}

mpl::Variable* newMultiplier(mpl::Matrix& matrix) { return matrix.addVariable(0.0, mpl::infinity, 0, true); }

} // namespace

// ---- arc factors ----

double MaterialMohrCoulomb::arcShearFactor(double a, double theta) {
    // a·sin θ / sinh(aθ) = (sin θ / θ)·(aθ / sinh aθ): no 0/0 at θ = 0 or a = 0.
    return sinc(theta) * xOverSinh(a * theta);
}

double MaterialMohrCoulomb::arcRotationFactor(double a, double theta) {
    // 2a(cosh aθ − cos θ)/sinh aθ with cosh x − cos y = 2 sinh²(x/2) + 2 sin²(y/2):
    // 2a·tanh(aθ/2) + 4 sin²(θ/2)·a/sinh(aθ), the second term as 2 sin(θ/2)·sinc(θ/2)·(aθ/sinh aθ).
    const double half = theta / 2.0;
    return 2.0 * a * std::tanh(a * half) + 2.0 * std::sin(half) * sinc(half) * xOverSinh(a * theta);
}

// ---- per-problem strengths ----

double MaterialMohrCoulomb::strengthScaling(double b, double s) {
    if (b > 1.0)
        return (b - 1.0) * s + 1.0;
    return 1.0 / ((1.0 / b - 1.0) * s + 1.0);
}

bool MaterialMohrCoulomb::isFrictional() const { return tanPhiFactors_ && !tanPhiFactors_->allZero(); }

bool MaterialMohrCoulomb::hasSteepFriction() const {
    return tanPhiPrime() > steepTanPhi || tanPhiU() > steepTanPhi;
}

mpl::Factors* MaterialMohrCoulomb::multiplierDissipationFactors() const {
    return jumpUnits_ && isFrictional() ? static_cast<mpl::Factors*>(jumpDissipationFactors_.get())
                                        : cohesionFactors_.get();
}

double MaterialMohrCoulomb::cohesionScale() const {
    return cohesionFactors_ ? cohesionFactors_->factor1() : 1.0;
}

bool MaterialMohrCoulomb::needsFirstPreparation(const std::vector<LoadCaseStrength>& cases) const {
    if (!tanPhiFactors_ || problems_.size() != cases.size())
        return true;
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (problems_[i] != cases[i].problem)
            return true;
    return false;
}

void MaterialMohrCoulomb::setupProblemFactors() {
    const SolveContext& context = solveContext();
    const std::vector<LoadCaseStrength> cases = context.loadCases();
    const std::size_t n = cases.size();
    const double b = context.strengthFactor();
    const double c = strengthScaling(b, fosScalingCohesion_);
    const double d = strengthScaling(b, fosScalingPhi_);

    // A build outside a solver run (the node preview) finds the log of the last run, and load
    // cases may have been added since: the state is made afresh whenever it does not match.
    const bool first = context.iterationCount() == 0 || needsFirstPreparation(cases);
    if (first) {
        cohesions_.assign(n, 0.0);
        cohesionGradients_.assign(n, 0.0);
        tanPhis_.assign(n, 0.0);
        designTanPhis_.assign(n, 0.0);
        problems_.assign(n, nullptr);
        // The factor objects are refilled, never replaced: coefficients of an earlier program
        // still point at them.
        for (auto* factors :
             {&tanPhiFactors_, &openingFactors_, &rotationFactors_, &arcShearFactors_, &arcRotationFactors_,
              &jumpShearFactors_, &jumpNormalFactors_, &jumpDissipationFactors_}) {
            if (*factors)
                (*factors)->clear();
            else
                *factors = std::make_unique<mpl::ProblemFactors>();
        }
        if (!cohesionFactors_)
            cohesionFactors_ = std::make_unique<mpl::Factors>();
        if (!cohesionOverFrictionFactors_)
            cohesionOverFrictionFactors_ = std::make_unique<mpl::Factors>();
        // The grid that multiplies the cohesions: a derived material's is its source's, as the
        // report, the strength preview and the coverage check read it.
        strengthFunction_.reset();
        if (kfx::SpatialValues* grid = spatialValues(); grid && grid->isEnabled())
            strengthFunction_ = grid->createSpatialFunction();
        jumpUnits_ = hasSteepFriction() || context.solveType() == 1;
    }

    for (mpl::ProblemFactors* factors :
         {tanPhiFactors_.get(), openingFactors_.get(), arcShearFactors_.get(), arcRotationFactors_.get(),
          jumpShearFactors_.get(), jumpNormalFactors_.get()})
        factors->setFactor1(d);
    cohesionFactors_->setFactor1(c);
    for (mpl::ProblemFactors* factors : {rotationFactors_.get(), jumpDissipationFactors_.get()}) {
        factors->setFactor1(d);
        factors->setFactor2(c);
    }
    cohesionOverFrictionFactors_->setFactor1(c / d);

    const double floor = context.solveType() == 1 ? context.artificialCohesion() : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const LoadCaseStrength& loadCase = cases[i];
        double cohesion = 0.0;
        double tanPhi = 0.0;
        if (usesUndrainedStrength(loadCase.longTerm)) {
            cohesion = cu() / loadCase.partialFactorUndrainedCohesion;
            tanPhi = tanPhiU();
            cohesionGradients_[i] = cohesionGradient() / loadCase.partialFactorUndrainedCohesion;
        } else {
            cohesion = cPrime() / loadCase.partialFactorCohesion;
            tanPhi = tanPhiPrime();
            cohesionGradients_[i] = 0.0;
        }
        cohesions_[i] = cohesion > floor ? cohesion : floor;
        designTanPhis_[i] = tanPhi / loadCase.partialFactorTanPhi;
        tanPhis_[i] = designTanPhis_[i] * d;
        if (first) {
            // Registered unscaled: the first base carries the strength scaling.
            const double t = designTanPhis_[i];
            mpl::Problem* problem = loadCase.problem;
            problems_[i] = problem;
            tanPhiFactors_->add(problem, t);
            openingFactors_->addFunction(problem, &openingFactor, t, 0, 0, 0, 0, 0);
            rotationFactors_->addFunction(problem, &rotationFactor, t, 1, 0, 0, 0, 0);
            arcShearFactors_->addFunction(problem, jumpUnits_ ? &arcJumpShearFunction : &arcShearFunction, t,
                                          0, 0, 0, 0, 0);
            arcRotationFactors_->addFunction(
                problem, jumpUnits_ ? &arcJumpRotationFunction : &arcRotationFunction, t, 0, 0, 0, 0, 0);
            jumpShearFactors_->addFunction(problem, &jumpShearFunction, t, 0, 0, 0, 0, 0);
            jumpNormalFactors_->addFunction(problem, &jumpNormalFunction, t, 0, 0, 0, 0, 0);
            jumpDissipationFactors_->addFunction(problem, &jumpDissipationFunction, t, 1, 0, 0, 0, 0);
        }
    }
}

double MaterialMohrCoulomb::straightDissipation(std::size_t i, double length, double depth,
                                                double integral) const {
    if (strengthFunction_)
        return std::max(integral * cohesions_[i], 0.0);
    return std::max(depth * cohesionGradients_[i] + cohesions_[i], 0.0) * length;
}

double MaterialMohrCoulomb::gridIntegral(const geometry::Point& a, const geometry::Point& b) const {
    if (!strengthFunction_)
        return 0.0;
    return gridIntegral(a.x(), a.y(), b.x(), b.y());
}

double MaterialMohrCoulomb::gridIntegral(double ax, double ay, double bx, double by) const {
    if (!strengthFunction_)
        return 0.0;
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return 0.0;
    // Three-point Gauss rule on pieces no longer than a fifth of the grid's mesh size.
    const double mesh = strengthFunction_->meshSize();
    int pieces = mesh > 0.0 ? static_cast<int>(std::ceil(length / mesh)) : 16;
    pieces = std::clamp(pieces, 16, 20000);
    static const double nodes[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
    static const double weights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    double sum = 0.0;
    for (int p = 0; p < pieces; ++p)
        for (int g = 0; g < 3; ++g) {
            const double s = (p + 0.5 + nodes[g] / 2.0) / pieces;
            sum += weights[g] / 2.0 * strengthFunction_->value(ax + s * dx, ay + s * dy, 0.0);
        }
    return sum * length / pieces;
}

// ---- slip-line terms ----

// "Along edges" rotates the slip-lines of boundaries and those along a solid's edges, as the
// force check of a candidate does. A rotating straight slip-line stands for a half-turn arc
// between its ends that no geometry bounds; inside a solid such arcs of long slip-lines leave the
// soil, and a footing that the translating and the rotating layouts both carry at 481 came out at
// 326 with every candidate in the LP (and at 481 from the adaptive solve, which never sees them).
int MaterialMohrCoulomb::variableTypes(const eng::Zone* zone, bool alongEdge) const {
    const int mode = solveContext().rotationFlag();
    if (mode == 2 || mode == 3 || (mode == 1 && (alongEdge || (zone && zone->is1D()))))
        return in2d::Shear | in2d::Normal | in2d::Rotation;
    return isFrictional() ? (in2d::Shear | in2d::Normal) : in2d::Shear;
}

mpl::Variable* MaterialMohrCoulomb::addArcMultiplier(MaterialSlipLine* slipLine, double theta, double sigma) {
    if (!slipLine)
        return nullptr;
    mpl::Matrix* matrix = solveContext().matrix();
    if (!matrix)
        throw kfx::Exception("No program to add a curved slip-line to.", 0);
    if (!(std::fabs(theta) <= M_PI))
        throw kfx::Exception("Illegal curved slipline geometry requested.", 0);
    mpl::Variable* v = newMultiplier(*matrix);
    const double length = slipLine->length();
    mpl::Constraint* shear = slipLine->constraint(in2d::Shear);
    mpl::Constraint* normal = slipLine->constraint(in2d::Normal);
    mpl::Constraint* rotation = slipLine->constraint(in2d::Rotation);
    const bool frictional = isFrictional();
    if (frictional)
        for (double t : designTanPhis_)
            checkArcFactors(t * tanPhiFactors_->factor1(), theta);
    if (shear) {
        if (frictional) {
            matrix->addCoefficient(v, shear, sigma, arcShearFactors_.get(), theta);
        } else {
            const double s = arcShearFactor(0.0, theta);
            if (std::fabs(theta) >= 0.01 && !kfx::equal(s, std::sin(theta) / theta))
                throw kfx::Exception("Mismatch ttanphi/u calculation\n", 0);
            matrix->addCoefficient(v, shear, sigma * s);
        }
    }
    if (normal && frictional)
        matrix->addCoefficient(v, normal, 1.0, jumpUnits_ ? jumpNormalFactors_.get() : tanPhiFactors_.get());
    if (rotation) {
        if (frictional) {
            matrix->addCoefficient(v, rotation, sigma / length, arcRotationFactors_.get(), theta);
        } else {
            const double r = arcRotationFactor(0.0, theta);
            if (std::fabs(theta) >= 0.01 &&
                !kfx::equal(r, 4.0 * std::sin(theta / 2) * std::sin(theta / 2) / theta))
                throw kfx::Exception("Mismatch tanphi/u calculation\n", 0);
            matrix->addCoefficient(v, rotation, sigma * r / length);
        }
    }
    return v;
}

void MaterialMohrCoulomb::addStraightTerms(mpl::Matrix& matrix, mpl::Variable* p1, mpl::Variable* p2,
                                           mpl::Constraint* shear, mpl::Constraint* normal) const {
    if (!isFrictional() || !jumpUnits_) {
        // Each multiplier is a unit of shear one way, dilating by tan φ.
        matrix.addCoefficient(p1, shear, 1.0);
        matrix.addCoefficient(p2, shear, -1.0);
        if (normal && isFrictional()) {
            matrix.addCoefficient(p1, normal, 1.0, tanPhiFactors_.get());
            matrix.addCoefficient(p2, normal, 1.0, tanPhiFactors_.get());
        }
        return;
    }
    // Each multiplier slides one way and dilates at φ, as a unit of jump.
    matrix.addCoefficient(p1, shear, 1.0, jumpShearFactors_.get());
    matrix.addCoefficient(p2, shear, -1.0, jumpShearFactors_.get());
    if (normal) {
        matrix.addCoefficient(p1, normal, 1.0, jumpNormalFactors_.get());
        matrix.addCoefficient(p2, normal, 1.0, jumpNormalFactors_.get());
    }
}

void MaterialMohrCoulomb::buildLP(eng::Connection* connection) {
    auto* line = slipLineOf(connection);
    if (!line)
        return;
    const SolveContext& context = solveContext();
    mpl::Matrix* matrix = context.matrix();
    if (!matrix)
        return;
    const int mode = context.rotationFlag();
    const int dimension = line->zoneDimension();
    const double length = line->length();
    mpl::Constraint* shear = line->constraint(in2d::Shear);
    mpl::Constraint* normal = line->constraint(in2d::Normal);
    mpl::Constraint* rotation = line->constraint(in2d::Rotation);
    const double integral = gridIntegral(line->startPosition(), line->endPosition());
    const double depth = datumDepthForCohesion() - line->midPosition().y();
    const bool frictional = isFrictional();
    const std::size_t n = cohesions_.size();

    // The work of a multiplier that dissipates like a unit of straight shear, in every problem.
    auto addDissipation = [&](mpl::Variable* v, double scale, mpl::Factors* factors) {
        for (std::size_t i = 0; i < n; ++i)
            if (mpl::Constraint* work = context.workEquation(problems_[i]))
                matrix->addCoefficient(v, work, straightDissipation(i, length, depth, integral) * scale,
                                       factors);
    };
    auto addArcs = [&](double theta) {
        for (double sigma : {1.0, -1.0})
            addDissipation(addArcMultiplier(line, theta, sigma), 1.0, multiplierDissipationFactors());
    };

    if (mode == 0 || mode == 1 || dimension == 2) {
        const bool rotates = mode == 1 && dimension == 3 && rotation;
        if (shear) {
            mpl::Variable* p1 = line->newPlasticMultiplier();
            mpl::Variable* p2 = line->newPlasticMultiplier();
            addStraightTerms(*matrix, p1, p2, shear, normal);
            addDissipation(p1, 1.0, multiplierDissipationFactors());
            addDissipation(p2, 1.0, multiplierDissipationFactors());
        }
        if (rotates) {
            mpl::Variable* r1 = newMultiplier(*matrix);
            mpl::Variable* r2 = newMultiplier(*matrix);
            matrix->addCoefficient(r1, rotation, 1.0);
            matrix->addCoefficient(r2, rotation, -1.0);
            if (normal && frictional) {
                matrix->addCoefficient(r1, normal, length, openingFactors_.get(), M_PI);
                matrix->addCoefficient(r2, normal, length, openingFactors_.get(), M_PI);
            }
            addDissipation(r1, length, rotationFactors_.get());
            addDissipation(r2, length, rotationFactors_.get());
        }
    }

    if (mode == 2 && dimension == 3 && rotation) {
        const auto [lo, hi] = line->arcAngleRange();
        double theta1 = 0.0, theta2 = M_PI;
        if (kfx::greater(lo, -M_PI)) {
            theta1 = lo;
            theta2 = kfx::less(hi, M_PI) ? hi : lo + M_PI;
        } else if (kfx::less(hi, M_PI)) {
            theta2 = hi;
            theta1 = hi - M_PI;
        }
        addArcs(theta1);
        addArcs(theta2);
    }

    if (mode == 3 && dimension == 3 && rotation) {
        const auto [lo, hi] = line->arcAngleRange();
        const double psi = fastRotationsAngle_;
        const bool shortEnough = length < fastRotationLengthLimit;
        addArcs(kfx::greater(-lo, psi) && shortEnough ? -psi : 0.0);
        addArcs(kfx::greater(hi, psi) && shortEnough ? psi : 0.0);
    }

    if (dimension == 2 && rotation && n > 0 && frictional) {
        // A boundary opening by rotation about one end: the cohesion over the friction, both
        // factored, times L²/2 per unit rotation.
        mpl::Variable* b1 = newMultiplier(*matrix);
        mpl::Variable* b2 = newMultiplier(*matrix);
        matrix->addCoefficient(b1, rotation, 1.0);
        matrix->addCoefficient(b2, rotation, -1.0);
        for (std::size_t i = 0; i < n; ++i) {
            double m = strengthFunction_ ? integral * cohesions_[i] / length
                                         : depth * cohesionGradients_[i] + cohesions_[i];
            m = std::max(m, 0.0);
            if (designTanPhis_[i] == 0.0) {
                b1->deactivate(problems_[i]);
                b2->deactivate(problems_[i]);
                continue;
            }
            if (mpl::Constraint* work = context.workEquation(problems_[i])) {
                const double value = m / designTanPhis_[i] * length * length / 2.0;
                matrix->addCoefficient(b1, work, value, cohesionOverFrictionFactors_.get());
                matrix->addCoefficient(b2, work, value, cohesionOverFrictionFactors_.get());
            }
        }
        if (normal) {
            matrix->addCoefficient(b1, normal, length / 2.0);
            matrix->addCoefficient(b2, normal, length / 2.0);
        }
    }
}

void MaterialMohrCoulomb::changeLP(eng::Connection* connection) {
    auto* line = slipLineOf(connection);
    if (!line)
        return;
    const SolveContext& context = solveContext();
    mpl::Matrix* matrix = context.matrix();
    if (!matrix)
        return;
    mpl::Constraint* shear = line->constraint(in2d::Shear);
    mpl::Constraint* normal = line->constraint(in2d::Normal);
    mpl::Variable* p1 = line->newPlasticMultiplier();
    mpl::Variable* p2 = line->newPlasticMultiplier();
    if (!shear)
        return;
    addStraightTerms(*matrix, p1, p2, shear, normal);
    const double length = line->length();
    const double integral = gridIntegral(line->startPosition(), line->endPosition());
    const double depth = datumDepthForCohesion() - line->midPosition().y();
    for (std::size_t i = 0; i < cohesions_.size(); ++i)
        if (mpl::Constraint* work = context.workEquation(problems_[i])) {
            const double d = straightDissipation(i, length, depth, integral);
            matrix->addCoefficient(p1, work, d, multiplierDissipationFactors());
            matrix->addCoefficient(p2, work, d, multiplierDissipationFactors());
        }
}

} // namespace in2d
