/*
 * Runs a bracketing root search over trial factors on strength. initialise must come first, as it
 * sets up the brackets and counters that step reads and updates. Each step checks an outcome
 * against the brackets, lets the rule for that outcome propose the next factor, and then stores
 * the solved factor as the new low or high bracket. The rules also leave a frame (base_, lower_,
 * upper_) from which perturb picks another trial when a result cannot be used. The search ends on
 * a hit, a narrow bracket, a one-sided verdict or a used-up limit, and estimate words the answer
 * for a narrow bracket.
 */
#include "ult/FOSFinder.h"

#include "kfxcore/Exception.h"
#include "kfxcore/Feedback.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

// Used for two tests on load factors: whether two are equal relative to their size, and whether
// both are practically zero.
constexpr double eps = 1e-6;
/// The search gives up after this many continued steps.
constexpr int maximumIterations = 50;
/// Per-outcome limit of results that are all locked or all unstable.
constexpr int sameVerdictLimit = 8;
// Indexed by stage_. Each fraction serves twice, first towards upper_ and then towards lower_,
// before the stage moves on.
constexpr double perturbationFractions[] = {0.05, 0.1, 0.2, 0.4, 0.8, 0.5, 0.3};

QString number(double value, int digits = 6) { return QString::number(value, 'g', digits); }

void inform(kfx::Feedback* feedback, const QString& text) {
    if (feedback)
        feedback->reportInformation(text);
}

} // namespace

QString FOSFinder::tr(const char* text) { return QCoreApplication::translate("FOSFinder", text); }

void FOSFinder::initialise(double targetLoadFactor, double tolerance, bool frictionOnly, double growth,
                           bool useSystemAdequacyForFOS, kfx::Feedback* feedback) {
    useSystemAdequacyForFOS_ = useSystemAdequacyForFOS;
    target_ = targetLoadFactor;
    // Written as a negated comparison so that a NaN target is replaced as well; the tolerance test
    // below does the same.
    if (!(targetLoadFactor >= 0.0)) {
        target_ = 1.0;
        inform(feedback,
               tr("<p>Negative target load factor specified.</p><p>A value of 1.0 will be used for this "
                  "solve.</p>"));
    }
    tolerance_ = tolerance;
    if (!(tolerance > 0.0 && tolerance < 1.0)) {
        tolerance_ = 0.01;
        inform(feedback, tr("<p>Solution tolerance for Factor on Strength analysis set outside the range "
                            "0-100%.</p><p>A value of 1.0 will be used for this solve.</p>"));
    }
    frictionOnly_ = frictionOnly;
    growth_ = growth;
    // The low side starts valid at factor 0 as if locked, so there is always a lower point to
    // bisect towards. The high side is invalid until a trial gives one.
    low_ = {0.0, 0.0, true, Locked};
    high_ = {0.0, 0.0, false, Unstable};
    iterations_ = 1;
    stage_ = unknownAttempts_ = lockedCount_ = unstableCount_ = 0;
    // This frame matters when the very first solve gives no usable result: the next trials are
    // then 1.05 and 0.975, whatever factor was solved first.
    base_ = 1.0;
    upper_ = 2.0;
    lower_ = 0.5;
    up_ = true;
    solved_ = narrow_ = done_ = undetermined_ = false;
    hadSolved_ = hadUnstable_ = hadLocked_ = false;
}

// Builds a final record without touching the search state, so the brackets can still be read after
// the end.
FOSFinder::StepResult FOSFinder::end(double F, int status, bool found, double nextFactor,
                                     const QString& message) const {
    StepResult r;
    r.continueSearch = false;
    r.found = found;
    r.factor = F;
    r.nextFactor = nextFactor;
    r.status = status;
    r.message = message;
    return r;
}

FOSFinder::StepResult FOSFinder::step(double F, double lf, int outcome) {
    // For friction-only problems the secant limits are in effect set by the brackets alone, since
    // a growth of a million hardly restrains a step.
    const double G = frictionOnly_ ? 1e6 : growth_;
    solved_ = false;

    // At a factor limit no factor was found: the result carries none, so that nothing can take
    // the 0 it holds for a factor on strength.
    if (F <= minimumFactor && ((outcome == Solved && lf < target_) || outcome == Unstable))
        return end(F, NotConverged, false, 0.0,
                   tr("Unable to find factor on strength solution above minimum search threshold of %1. "
                      "Last solution found is displayed.")
                       .arg(number(minimumFactor)));
    // At the upper limit, a load factor above the target or a locked result would call for a still
    // larger factor, so the search stops here.
    if (F >= maximumFactor && ((outcome == Solved && lf > target_) || outcome == Locked))
        return end(F, NotConverged, false, 0.0,
                   tr("Unable to find factor on strength solution below maximum search threshold of %1. "
                      "Last solution found is displayed.")
                       .arg(number(maximumFactor)));

    const QString unstableText = tr("Problem appears to be UNSTABLE at any factor on strength.");
    const QString lockedText = tr("Problem appears to be LOCKED at any factor on strength.");
    double next = F;
    bool inconsistent = false;
    bool failed = false;
    switch (outcome) {
    case Solved:
        // As the factor rises, outcomes are expected in the order locked, solved, unstable. A
        // solved result above an unstable one or below a locked one breaks that order and is
        // handled like an unknown result.
        if (low_.outcome == Unstable || high_.outcome == Locked) {
            inconsistent = true;
            break;
        }
        {
            bool flat = false;
            next = solvedRule(F, lf, G, flat);
            // The relative test accepts 0.9999996 for a target of 1. It can never hold for a
            // target of 0, where its limit is 0 too, so a load factor and target both under 1e-6
            // count as a hit.
            solved_ = flat || std::fabs(lf - target_) < 5e-7 * target_ || (lf < 1e-6 && target_ < 1e-6);
        }
        if (solved_)
            next = F;
        resetPerturbation();
        undetermined_ = false;
        hadSolved_ = true;
        break;
    case Unstable:
        if (high_.outcome == Locked) {
            inconsistent = true;
            break;
        }
        next = unstableRule(F, G);
        resetPerturbation();
        undetermined_ = false;
        hadUnstable_ = true;
        // Counts only while no other usable outcome has been seen. With a limit of 8, the ninth
        // unstable result ends the search.
        if (!hadLocked_ && !hadSolved_ && ++unstableCount_ > sameVerdictLimit)
            return end(F, UnstableAtAnyFactor, false, 0.0, unstableText);
        break;
    case Locked:
        if (low_.outcome == Unstable) {
            inconsistent = true;
            break;
        }
        // A locked result means the factor must rise: halfway to the high bracket if there is one,
        // otherwise by the growth. With a growth of 2, factor 1 leads to 2, with a frame from 1 to
        // 4.
        if (high_.valid) {
            next = (high_.factor + F) / 2.0;
            base_ = next;
            lower_ = F;
            upper_ = high_.factor;
        } else {
            next = F * growth_;
            base_ = next;
            lower_ = F;
            upper_ = 2.0 * next;
        }
        resetPerturbation();
        undetermined_ = false;
        hadLocked_ = true;
        if (!hadUnstable_ && !hadSolved_ && ++lockedCount_ > sameVerdictLimit)
            return end(F, LockedAtAnyFactor, false, 0.0, lockedText);
        break;
    default:
        inconsistent = true;
        break;
    }

    if (inconsistent) {
        // Tells a result that contradicts the brackets from one the solve itself gave as
        // undetermined; only the first is flagged as failed.
        failed = outcome != Undetermined;
        undetermined_ = true;
        if (!perturb(next)) {
            StepResult r = end(F, RepeatedlyUndetermined, false, 0.0,
                               tr("Solver is repeatedly finding UNKNOWN results.<br><br>This may be due to "
                                  "the problem solution being at a singularity which can occur for friction "
                                  "only problems. In such a case, re-solving with a small cohesion included "
                                  "in the problem can resolve the issue."));
            r.failed = failed;
            return r;
        }
    }

    // An unusable result says nothing about where the answer lies, so the brackets and the end
    // tests are left alone. Such steps are limited by perturb instead.
    if (!undetermined_) {
        // The direction of the proposal decides the side: if the next factor is larger, the answer
        // lies above F and F becomes the low bracket.
        if (next > F) {
            const bool wasUnstable = low_.outcome == Unstable;
            low_ = {F, lf, true, outcome};
            // While the low bracket is unstable, solved and locked results are refused as
            // inconsistent. With the adequacy flag set, the next low point is stored as solved
            // with load factor 0, so they are accepted again.
            if (wasUnstable && useSystemAdequacyForFOS_)
                low_ = {F, 0.0, true, Solved};
        } else {
            high_ = {F, lf, true, outcome};
        }
        // With a tolerance of 0.01, brackets 1.5 and 1.51 are narrow because 1.515 exceeds 1.51.
        // The starting low factor of 0 can never pass this test.
        narrow_ = low_.valid && high_.valid && (1.0 + tolerance_) * low_.factor > high_.factor;
        done_ = solved_ || narrow_ || iterations_ > maximumIterations;
    }

    if (!done_) {
        ++iterations_;
        StepResult r;
        r.continueSearch = true;
        r.found = false;
        r.factor = F;
        r.nextFactor = next;
        r.status = Continues;
        r.failed = failed;
        return r;
    }

    // The order matters: a hit wins over a narrow bracket, and a bracket reached with one kind of
    // verdict only is reported as that verdict, not as an estimate.
    StepResult r;
    if (solved_)
        r = end(F, SolvedAtTarget, true, F, QString());
    else if (narrow_ && hadUnstable_ && !hadLocked_ && !hadSolved_)
        r = end(F, UnstableAtAnyFactor, false, 0.0, unstableText);
    else if (narrow_ && hadLocked_ && !hadUnstable_ && !hadSolved_)
        r = end(F, LockedAtAnyFactor, false, 0.0, lockedText);
    else if (narrow_)
        r = estimate(F, lf, outcome, next);
    else {
        r = end(F, NotConverged, false, 0.0,
                tr("Number of solve attempts exceeded maximum allowable in Factor on Strength search "
                   "iteration."));
        ++iterations_;
    }
    r.failed = r.failed || failed;
    return r;
}

double FOSFinder::solvedRule(double F, double lf, double G, bool& flat) {
    flat = false;
    const Bracket& L = low_;
    const Bracket& H = high_;
    double next = F;
    const bool below = lf < target_;
    // Uses as many solved points as there are: three give the inverse-quadratic step, two a
    // secant.
    if (L.outcome == Solved) {
        if (H.valid && H.outcome == Solved)
            next = inverseQuadraticStep(L.factor, L.loadFactor, F, lf, H.factor, H.loadFactor, target_, eps,
                                        flat);
        else
            next = secantStep(L.factor, L.loadFactor, F, lf, target_, eps, L.factor, L.valid, H.factor,
                              H.valid, G, flat);
    } else {
        // Without a solved neighbour below, F is paired with a solved high bracket. Failing that,
        // it bisects towards the side the load factor points to, since one below the target means
        // F is too large. With no high bracket, friction-only problems jump to the ratio of load
        // factor to target: 1.5 against 1 gives 1.5. Others halve the distance to the low bracket
        // or grow.
        if (H.valid && H.outcome == Solved)
            next = secantStep(F, lf, H.factor, H.loadFactor, target_, eps, L.factor, L.valid, H.factor, true,
                              G, flat);
        else if (H.valid)
            next = below ? (F + L.factor) / 2.0 : (F + H.factor) / 2.0;
        else if (frictionOnly_)
            next = target_ <= 0.0 ? 1e6 : std::min(1e6, lf / target_);
        else
            next = below ? (F + L.factor) / 2.0 : F * growth_;
    }
    // Leaves the frame for perturb around the proposal, reaching from F to the bracket on the
    // other side. Without a high bracket, twice the proposal stands in for it.
    base_ = next;
    if (below) {
        upper_ = F;
        lower_ = L.factor;
    } else {
        lower_ = F;
        upper_ = H.valid ? H.factor : 2.0 * next;
    }
    return next;
}

double FOSFinder::unstableRule(double F, double G) {
    double next;
    if (high_.valid && high_.outcome == Solved) {
        bool flat = false;
        // The unstable point enters the secant with a load factor of 0.
        next = secantStep(F, 0.0, high_.factor, high_.loadFactor, target_, eps, low_.factor, low_.valid,
                          high_.factor, high_.valid, G, flat);
    } else {
        // Moves halfway to the low bracket but never shrinks by more than the growth. For F 4, low
        // 0 and growth 1.5 the candidates are 2 and 2.67, and 2.67 is taken.
        next = std::max((F + low_.factor) / 2.0, F / growth_);
    }
    base_ = next;
    lower_ = low_.factor;
    upper_ = F;
    return next;
}

double FOSFinder::secantStep(double x1, double y1, double x2, double y2, double T, double eps,
                             double lowBound, bool lowValid, double highBound, bool highValid, double G,
                             bool& flat) {
    flat = false;
    // The step may go past x2 by the growth at most, and only nine tenths of the way to a known
    // high bound: x2 1, growth 2 and bound 1.5 give 1.45. The lower limit mirrors this. If the
    // bound is the point itself, the limit is that point, so the step cannot leave the bracket.
    double U = x2 * G;
    if (highValid)
        U = std::min(U, x2 + 0.9 * (highBound - x2));
    double L = x1 / G;
    if (lowValid)
        L = std::max(x1 - 0.9 * (x1 - lowBound), x1 / G);
    // Nearly equal load factors would make the division below meaningless. If both lie on one side
    // of the target, the step goes to the limit on the side where the answer must be; only when
    // they match the target is the curve reported flat, which ends the search as solved.
    if (std::fabs(y1 + y2) * eps / 2.0 > std::fabs(y1 - y2) || (std::fabs(y1) < eps && std::fabs(y2) < eps)) {
        if (y2 > T)
            return U;
        if (y1 < T)
            return L;
        flat = true;
        return (x1 + x2) / 2.0;
    }
    // Straight line through both points: (1, 1.4) and (2, 0.8) with target 1 give 1.667.
    double next = x1 + (y1 - T) * (x2 - x1) / (y1 - y2);
    if (next > U)
        next = U;
    else if (next < L)
        next = L;
    const double width = std::fabs(x2 - x1);
    // A proposal hugging one end would barely shrink the bracket. If the load factors also differ
    // clearly, the midpoint is taken: (1, 1.02) and (2, 0.2) with target 1 propose 1.024, which
    // becomes 1.5.
    const bool nearEnd = (next > x1 && std::fabs(next - x1) < 0.1 * width) ||
                         (next < x2 && std::fabs(x2 - next) < 0.1 * width);
    if (nearEnd && std::fabs(y2 - y1) > std::max(0.2 * T, 0.01))
        next = (x1 + x2) / 2.0;
    return next;
}

double FOSFinder::inverseQuadraticStep(double x0, double y0, double x1, double y1, double x2, double y2,
                                       double T, double eps, bool& flat) {
    // Judged from the outer points only. The step is still computed, but the caller ends the
    // search at its own factor when this is set.
    flat =
        std::fabs(y0 + y2) * eps / 2.0 > std::fabs(y0 - y2) || (std::fabs(y0) < eps && std::fabs(y2) < eps);
    // The points must come in increasing order of x, with the factor just solved in the middle;
    // the correction is measured from there. For (1, 1.4), (1.5, 1.1), (2, 0.8) and target 1, r is
    // -0.5, s 0.25 and t -2, giving 1.667 as a straight line would.
    const double r = (y1 - T) / (y2 - T);
    const double s = (y1 - T) / (y0 - T);
    const double t = (y0 - T) / (y2 - T);
    double next =
        x1 + s * (t * (r - t) * (x2 - x1) - (1.0 - r) * (x1 - x0)) / ((t - 1.0) * (r - 1.0) * (s - 1.0));
    // A NaN (a point at the target) fails both comparisons: it takes the bisection too.
    if (!(next < x2 && next > x0))
        next = T > y1 ? (x0 + x1) / 2.0 : (x1 + x2) / 2.0;
    // The same guard against creeping as in the secant step, applied to each half separately.
    const double m = std::max(0.2 * T, 0.01);
    if (std::fabs(next - x0) < 0.1 * std::fabs(x1 - x0) && std::fabs(y1 - y0) > m)
        next = (x0 + x1) / 2.0;
    else if (std::fabs(next - x2) < 0.1 * std::fabs(x2 - x1) && std::fabs(y2 - y1) > m)
        next = (x1 + x2) / 2.0;
    return next;
}

bool FOSFinder::perturb(double& next) {
    ++unknownAttempts_;
    const double fraction = perturbationFractions[std::min(stage_, 6)];
    if (up_) {
        // With base 1, upper 2 and lower 0.5, successive calls give 1.05, 0.975, 1.1 and 0.95,
        // moving outwards on alternating sides.
        next = base_ + (upper_ - base_) * fraction;
        up_ = false;
    } else {
        next = base_ + (lower_ - base_) * fraction;
        up_ = true;
        ++stage_;
    }
    // Two limits apply. The stage is reset by each usable result, so the fourteenth unusable one
    // in a row fails; the attempt count runs on through the whole search and fails at the
    // twenty-fourth.
    return stage_ <= 6 && unknownAttempts_ <= 23;
}

FOSFinder::StepResult FOSFinder::estimate(double F, double lf, int outcome, double next) {
    const Bracket& L = low_;
    const Bracket& H = high_;
    // These pairs contradict the expected order of outcomes, so no estimate can be given. The four
    // pairs left are worded below.
    if (L.outcome == Solved && H.outcome == Locked)
        throw kfx::Exception(
            "Factor on Strength bracketed above by LOCKED solution in Factor on Strength search iteration.",
            1032);
    if (L.outcome == Locked && H.outcome == Locked)
        throw kfx::Exception("Factor on Strength bracketed above and below by LOCKED solution in Factor on "
                             "Strength search iteration.",
                             1031);
    if (L.outcome == Unstable)
        throw kfx::Exception(
            "Factor on Strength bracketed below by UNSTABLE solution in Factor on Strength search iteration.",
            1033);

    const double m = (H.factor + L.factor) / 2.0;
    // Half the bracket width as a percentage of its midpoint: 1.5 and 1.51 give about 0.33.
    const double pct = ((H.factor - m) * 100.0 / m + (m - L.factor) * 100.0 / m) / 2.0;
    // A bracket of no width or a proposal that is not positive gives no estimate to report.
    if (!(pct > 0.0) || !(next > 0.0) || !std::isfinite(pct) || !std::isfinite(next))
        return end(F, NotConverged, false, 0.0,
                   tr("Number of solve attempts exceeded maximum allowable in Factor on Strength search "
                      "iteration."));
    // The narrower the bracket, the more digits are kept. At 0.33 percent d is 5, and for a
    // proposal of 1.5067 e becomes -3, so the unit is 0.001 and the estimate 1.507.
    const int d = 2 - static_cast<int>(std::floor(std::log10(pct * 0.01)));
    const int e = static_cast<int>(std::log10(next) + 1.0 - d);
    const double unit = std::pow(10.0, e);
    next = std::floor(next / unit + 0.5) * unit;

    const QString nextText = number(next, d);
    const QString pctText = number(pct, 2);
    int status = 0;
    QString message;
    if (L.outcome == Solved && H.outcome == Unstable) {
        status = BracketedSolvedUnstable;
        message =
            tr("<p>The Factor on Strength has been bracketed to lie between:</p><p>Low: %1 (Load Factor = "
               "%2)<br/>High: %3 (UNSTABLE)</p><p>The estimated Factor on Strength is:</p><p><b>%4</b> "
               "&plusmn; %5%</p>")
                .arg(number(L.factor), number(L.loadFactor), number(H.factor), nextText, pctText);
    } else if (L.outcome == Solved && H.outcome == Solved) {
        status = BracketedSolvedSolved;
        message =
            tr("<p>The Factor on Strength has been bracketed to lie between:</p><p>Low: %1 (Load Factor = "
               "%2)<br/>High: %3 (Load Factor = %4)</p><p>The estimated Factor on Strength "
               "is:</p><p><b>%5</B> "
               "&plusmn; %6%</p>")
                .arg(number(L.factor), number(L.loadFactor), number(H.factor), number(H.loadFactor), nextText,
                     pctText);
    } else if (L.outcome == Locked && H.outcome == Solved) {
        status = BracketedLockedSolved;
        message =
            tr("<p>The Factor on Strength has been bracketed to lie between:</p>Low: %1 (LOCKED)<br/>High: "
               "%2 (Load Factor = %3)</p><p>The estimated Factor on Strength is:</p><p><b>%4</B> &plusmn; "
               "%5%</p>")
                .arg(number(L.factor), number(H.factor), number(H.loadFactor), nextText, pctText);
    } else {
        status = BracketedLockedUnstable;
        message =
            tr("<p>The Factor on Strength has been bracketed to lie between:</p>Low: %1 (LOCKED)<br/>High: "
               "%2 (UNSTABLE)</p><p>The estimated Factor on Strength is:</p><p><b>%3</b> &plusmn; %4%</p>")
                .arg(number(L.factor), number(H.factor), nextText, pctText);
    }
    // The closing note depends on the last solve, not on the brackets: only a solved trial has a
    // mechanism, and it belongs to that trial's load factor rather than to the estimate.
    if (outcome == Solved && status == BracketedSolvedUnstable)
        message +=
            tr("<p>Note the mechanism displayed corresponds to a Load factor of %1</p>").arg(number(lf));
    else if (outcome == Solved && status == BracketedSolvedSolved)
        message +=
            tr("<p>Note that the mechanism displayed corresponds to a Load Factor of %1</p>").arg(number(lf));
    else if (outcome == Solved && status == BracketedLockedSolved)
        message +=
            tr("<p>Note the displayed mechanism corresponds to a Load Factor of %1</p>").arg(number(lf));
    else
        message +=
            tr("<p>A failure mechanism is not available for this result. However a Factor Load(s) analysis "
               "can be undertaken, using the identified Factor on Strength. Click <a "
               "href=sec:modellingGuideAdequacyFactorMethodTwo>here</a> for further information.</p>");
    // The rounded estimate travels as the next factor, while the record's factor remains the trial
    // last solved.
    return end(F, status, true, next, message);
}
