#pragma once

#include "eng/Iteration.h"

#include <QString>

namespace kfx {
class Feedback;
}

/// The factor-on-strength search: turns the outcomes of solves at trial factors on strength F
/// into a one-dimensional root search for the F at which the load factor meets the target. It
/// keeps a low and a high bracket, proposes the next F by secant or inverse-quadratic
/// interpolation, moves F away from points with no usable result, and ends with the factor found,
/// an estimate between two brackets, or a verdict.
class FOSFinder {
public:
    using StepResult = eng::SearchStep;

    /// Outcomes of a solve as the step takes them.
    enum Outcome { Locked = 0, Solved = 1, Unstable = 2, Undetermined = 3 };
    /// Search status codes of a step's record.
    enum Status {
        Continues = 0,
        LockedAtAnyFactor = 1,
        SolvedAtTarget = 2,
        BracketedSolvedSolved = 3,
        UnstableAtAnyFactor = 4,
        RepeatedlyUndetermined = 5,
        BracketedLockedSolved = 6,
        BracketedSolvedUnstable = 7,
        BracketedLockedUnstable = 8,
        NotConverged = 9
    };

    /// The factor limits of the search.
    static constexpr double minimumFactor = 1e-6;
    static constexpr double maximumFactor = 1e6;

    FOSFinder() = default;

    /// Sets the target load factor (a negative one becomes 1.0), the relative tolerance (outside
    /// (0, 1) it becomes 0.01), whether the problem is friction only, the growth of one-sided
    /// steps and the project's automatic-adequacy flag; both replacements are told the user
    /// through the feedback given (a solve run's), when there is one.
    void initialise(double targetLoadFactor, double tolerance, bool frictionOnly, double growth,
                    bool useSystemAdequacyForFOS, kfx::Feedback* feedback = nullptr);

    /// One step: the factor just solved, the solve's load factor and its outcome.
    StepResult step(double factor, double loadFactor, int outcome);

    /// Next factor and flat flag of a secant step through (x1, y1), (x2, y2) towards the target,
    /// kept inside the limits set by the growth G and the valid bounds.
    static double secantStep(double x1, double y1, double x2, double y2, double target, double eps,
                             double lowBound, bool lowValid, double highBound, bool highValid, double G,
                             bool& flat);
    /// Next factor and flat flag of an inverse-quadratic step through three points.
    static double inverseQuadraticStep(double x0, double y0, double x1, double y1, double x2, double y2,
                                       double target, double eps, bool& flat);

    double target() const { return target_; }
    /// The factors the answer is known to lie above and below; false while that side is unknown.
    bool hasLowBracket() const { return low_.valid && low_.factor > 0.0; }
    bool hasHighBracket() const { return high_.valid; }
    double lowBracket() const { return low_.factor; }
    double highBracket() const { return high_.factor; }
    double tolerance() const { return tolerance_; }
    int iterations() const { return iterations_; }

private:
    struct Bracket {
        double factor = 0.0;
        double loadFactor = 0.0;
        bool valid = false;
        int outcome = Locked;
    };

    /// Moves F within the perturbation frame; false when the attempts are used up.
    bool perturb(double& next);
    void resetPerturbation() {
        stage_ = 0;
        up_ = true;
    }
    double solvedRule(double F, double lf, double G, bool& flat);
    double unstableRule(double F, double G);
    /// Ends with the estimate between the brackets.
    StepResult estimate(double F, double lf, int outcome, double next);
    StepResult end(double F, int status, bool found, double nextFactor, const QString& message) const;
    static QString tr(const char* text);

    int iterations_ = 0;
    int stage_ = 0;
    int unknownAttempts_ = 0;
    int lockedCount_ = 0;
    int unstableCount_ = 0;
    double target_ = 0.0;
    double tolerance_ = 0.0;
    double growth_ = 0.0;
    bool frictionOnly_ = false;
    bool useSystemAdequacyForFOS_ = false;
    Bracket low_;
    Bracket high_;
    double base_ = 0.0;
    double upper_ = 0.0;
    double lower_ = 0.0;
    bool up_ = false;
    bool solved_ = false;
    bool narrow_ = false;
    bool done_ = false;
    bool undetermined_ = false;
    bool hadSolved_ = false;
    bool hadUnstable_ = false;
    bool hadLocked_ = false;
};
