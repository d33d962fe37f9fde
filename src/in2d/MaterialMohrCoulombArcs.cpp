// The Mohr-Coulomb material's answers to the adaptive refinement: violations of candidate
// slip-lines and the search for the worst circular arc through a slip-line's nodes.
#include "in2d/MaterialMohrCoulomb.h"

#include "in2d/MaterialSlipLine.h"
#include "kfxcore/Compare.h"
#include "mpl/Matrix.h"
#include "mpl/Variable.h"

#include <cmath>

namespace in2d {

namespace {

constexpr double materialMohrCoulombArcsDegree = M_PI / 180.0;
constexpr double negativeShearFactor = 4.603338725;
constexpr int iterationLimit = 100;
constexpr double convergence = 0.001;
/// A member's capacity within this fraction of its cohesion and friction terms is at the apex of
/// the yield surface: the program's duals are good to about 1e-9 of their terms.
constexpr double apexTolerance = 1e-9;

/// The ratio of a straight candidate: the shear itself when positive, reduced when negative.
double straightRatio(double x) { return x > 0 ? std::fabs(x) : std::fabs(x) / negativeShearFactor; }

} // namespace

double MaterialMohrCoulomb::arcRatio(double x, double m, double a, double theta) {
    return std::fabs(arcRotationFactor(a, theta) * m + arcShearFactor(a, theta) * x);
}

MaterialMohrCoulomb::ArcCandidate MaterialMohrCoulomb::criticalArc(double x, double m, double a) {
    ArcCandidate candidate;
    candidate.tau = x;
    candidate.mu = m;
    candidate.tanPhi = a;
    auto straight = [&] {
        candidate.theta = 0.0;
        candidate.ratio = straightRatio(x);
        return candidate;
    };
    if (std::fabs(x) * 1e-6 >= std::fabs(m))
        return straight();

    const double w = 2.0 * m;
    double theta = 1.5 * std::atan2(w, x);
    bool converged = false;
    for (int iteration = 0; iteration < iterationLimit && !converged; ++iteration) {
        double step = 0.0;
        if (a < 0.001) {
            const double co = std::cos(theta), si = std::sin(theta);
            const double p = w * theta * co - theta * x * si;
            const double q = w * co - x * si;
            const double k = (w + theta * x) * co - (x - w * theta) * si - w;
            step = (-p - std::sqrt(p * p - 4.0 * q * k)) / (2.0 * q);
        } else {
            const double s = m >= 0 ? 1.0 : -1.0;
            const double h = s * std::fabs(theta) * a;
            const double sh = std::sinh(h), ch = std::cosh(h), co = std::cos(theta), si = std::sin(theta);
            const double u = (co * sh - ch * si * a) * a;
            const double v = sh * sh;
            const double W = (co * ch * a + sh * si - a) * 2.0 * a;
            const double Z = 2.0 * sh * ch * a;
            const double numerator = u * x / v + W * m / v;
            const double denominator = (((-sh * si * (a * a + 1.0) * a * v - u * Z) * x) +
                                        ((sh * 2.0 * a * co * (a * a + 1.0) * v - W * Z) * m)) /
                                       (v * v);
            step = -numerator / denominator;
        }
        if (!std::isfinite(step))
            break;
        theta += step;
        converged = std::fabs(step) <= convergence;
    }
    // A search that fails (no real root, no convergence) finds no arc.
    if (!converged || !std::isfinite(theta))
        return straight();
    theta = std::clamp(theta, -M_PI, M_PI);

    // Whole degrees; a tie goes to the upper one.
    const double lower =
        std::max(std::floor(theta / materialMohrCoulombArcsDegree), -180.0) * materialMohrCoulombArcsDegree;
    const double upper =
        std::min(std::ceil(theta / materialMohrCoulombArcsDegree), 180.0) * materialMohrCoulombArcsDegree;
    auto ratio = [&](double angle) {
        return kfx::equal(angle, 0.0) ? std::fabs(x) : arcRatio(x, m, a, angle);
    };
    candidate.theta = ratio(lower) > ratio(upper) ? lower : upper;
    candidate.ratio = ratio(candidate.theta);
    return candidate;
}

std::pair<MaterialMohrCoulomb::ArcCandidate, MaterialMohrCoulomb::ArcCandidate>
MaterialMohrCoulomb::arcCandidates(double tau, double mu, double a) {
    ArcCandidate first = criticalArc(tau, mu, a);
    first.sigma = 1;
    ArcCandidate second = criticalArc(-tau, mu, a);
    second.theta = -second.theta;
    second.tau = tau;
    second.sigma = -1;
    if (second.ratio > first.ratio)
        std::swap(first, second);
    return {first, second};
}

namespace {
/// Whether the slip-line's own variables have left the program: a member that crossed another was
/// split at the crossing, its pieces carry its mechanism, and an arc added to it could never move.
bool isSplitMember(const MaterialSlipLine& slipLine, mpl::Problem* problem) {
    const mpl::Variable* shear = slipLine.componentVariable(Shear);
    return problem && shear && !shear->isActive(problem);
}

/// Keeps the candidate's angle within the slip-line's limits: false when no angle on its side is
/// allowed; changed tells whether the angle was cut back.
bool fitAngle(MaterialMohrCoulomb::ArcCandidate& candidate, const MaterialSlipLine& slipLine, bool& changed) {
    changed = false;
    if (kfx::equal(candidate.theta, 0.0))
        return true;
    const auto [negative, positive] = slipLine.arcAngleLimits();
    if ((positive == 0.0 && candidate.theta > 0) || (negative == 0.0 && candidate.theta < 0))
        return false;
    if (candidate.theta > 0 && candidate.theta > positive) {
        candidate.theta = positive;
        changed = true;
    } else if (candidate.theta < 0 && candidate.theta < -negative) {
        candidate.theta = -negative;
        changed = true;
    }
    return true;
}
} // namespace

bool MaterialMohrCoulomb::clampArc(ArcCandidate& candidate, const MaterialSlipLine& slipLine) {
    if (candidate.ratio <= 1.0)
        return false;
    bool changed = false;
    if (!fitAngle(candidate, slipLine, changed))
        return false;
    if (!changed)
        return true;
    candidate.ratio = arcRatio(candidate.tau, candidate.mu, candidate.tanPhi, candidate.theta);
    return candidate.ratio > 1.0;
}

double MaterialMohrCoulomb::potentialViolation(const eng::PotentialConnection* connection) const {
    const auto* candidate = dynamic_cast<const MaterialCandidate*>(connection);
    if (!candidate || !candidate->slipZone())
        return 1.0;
    const std::optional<CandidateTerms> terms = candidateTerms();
    return terms ? candidateViolation(*terms, CandidateFigures::of(*candidate)) : 0.0;
}

std::optional<MaterialMohrCoulomb::CandidateTerms> MaterialMohrCoulomb::candidateTerms() const {
    const SolveContext& context = solveContext();
    const int k = context.currentLoadCase();
    if (k < 0 || static_cast<std::size_t>(k) >= cohesions_.size())
        return std::nullopt;
    CandidateTerms terms;
    terms.loadCase = static_cast<std::size_t>(k);
    terms.cohesionScale = cohesionScale();
    terms.datumDepth = datumDepthForCohesion();
    terms.rotationFlag = context.rotationFlag();
    return terms;
}

double MaterialMohrCoulomb::candidateViolation(const CandidateTerms& terms, const CandidateFigures& c) const {
    const std::size_t k = terms.loadCase;
    const double length = c.length;
    const DualResultants& dual = c.dual;
    const double integral = gridIntegral(c.start.x, c.start.y, c.end.x, c.end.y);
    const double depth = terms.datumDepth - c.midPosition().y;
    const double capacity =
        terms.cohesionScale * straightDissipation(k, length, depth, integral) - dual.normal * tanPhis_[k];
    // Past the apex of the yield surface no shear at all can be carried.
    if (capacity < 0.0)
        return negativeCapacityViolation;
    if (capacity == 0.0)
        return 0.0;
    if (terms.rotationFlag == 2)
        return arcCandidates(dual.shear / capacity, dual.moment / (capacity * length), tanPhis_[k])
            .first.ratio;
    return capacity < std::fabs(dual.shear) ? std::fabs(dual.shear / capacity) : 0.0;
}

namespace {
class MohrCoulombCandidateCheck final : public CandidateCheck {
public:
    MohrCoulombCandidateCheck(const MaterialMohrCoulomb& material,
                              const MaterialMohrCoulomb::CandidateTerms& terms)
        : material_(material), terms_(terms) {}
    double violation(const CandidateFigures& c) const override {
        return material_.candidateViolation(terms_, c);
    }

private:
    const MaterialMohrCoulomb& material_;
    MaterialMohrCoulomb::CandidateTerms terms_;
};
} // namespace

std::unique_ptr<CandidateCheck> MaterialMohrCoulomb::candidateCheck() const {
    const std::optional<CandidateTerms> terms = candidateTerms();
    if (!terms)
        return constantCandidateCheck(0.0);
    return std::make_unique<MohrCoulombCandidateCheck>(*this, *terms);
}

double MaterialMohrCoulomb::check(eng::Connection* connection) {
    return arcCheck(slipLineOf(connection), false);
}

void MaterialMohrCoulomb::update(eng::Connection* connection) {
    arcCheck(slipLineOf(connection), true);
}

double MaterialMohrCoulomb::arcCheck(MaterialSlipLine* slipLine, bool add) {
    const SolveContext& context = solveContext();
    if (context.rotationFlag() != 2 || !slipLine || !slipLine->slipZone())
        return 1.0;
    const int k = context.currentLoadCase();
    if (k < 0 || static_cast<std::size_t>(k) >= cohesions_.size())
        return 1.0;
    const auto index = static_cast<std::size_t>(k);
    if (isSplitMember(*slipLine, index < problems_.size() ? problems_[index] : nullptr))
        return 1.0;
    const DualResultants dual = slipLine->dualResultants(true);
    const double length = slipLine->length();
    const double integral = gridIntegral(slipLine->startPosition(), slipLine->endPosition());
    const double depth = datumDepthForCohesion() - slipLine->midPosition().y();
    // The same strength as a candidate through the same nodes.
    const double cohesion =
        cohesionScale() * straightDissipation(static_cast<std::size_t>(k), length, depth, integral);
    const double friction = tanPhis_[k] * dual.normal;
    const double capacity = cohesion - friction;
    // Every multiplier the member already has in the program bounds its shear, normal and rotation
    // by this capacity, so at an optimum it is not negative: near zero it is the round-off of a
    // member left at the apex of the yield surface (open, carrying nothing), on either side of
    // zero, and the forces divided by it are round-off over round-off. No arc could change that,
    // and one added on every pass would hold the loop until its pass limit.
    if (capacity <= apexTolerance * (std::fabs(cohesion) + std::fabs(friction)))
        return 1.0;
    auto [first, second] =
        arcCandidates(dual.shear / capacity, dual.moment / (capacity * length), tanPhis_[k]);

    ArcCandidate taken;
    bool found = false;
    for (ArcCandidate* c : {&first, &second})
        if (clampArc(*c, *slipLine)) {
            taken = *c;
            found = true;
            break;
        }
    if (!found)
        return 1.0;

    if (add && taken.ratio > 1.0) {
        mpl::Variable* v = addArcMultiplier(slipLine, taken.theta, -taken.sigma);
        if (mpl::Matrix* matrix = context.matrix())
            for (std::size_t i = 0; i < cohesions_.size(); ++i)
                if (mpl::Constraint* work = context.workEquation(problems_[i]))
                    matrix->addCoefficient(v, work, straightDissipation(i, length, depth, integral),
                                           multiplierDissipationFactors());
    }
    return taken.ratio > 1.0 ? taken.ratio : 1.0;
}

} // namespace in2d
