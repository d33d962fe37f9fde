#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace ult {

class Project;

/// A candidate of an adaptive pass whose violation of the last solution exceeds the threshold:
/// a potential member to add, or an existing member whose terms are to be updated.
class Violator {
public:
    /// The order among equal values: the key of the zone, the kind of candidate and its position
    /// in the zone. Independent of threads and of memory addresses.
    using TieKey = std::tuple<int, int, std::int64_t>;

    explicit Violator(double value) : value_(value) {}
    virtual ~Violator() = default;
    Violator(const Violator&) = delete;
    Violator& operator=(const Violator&) = delete;

    virtual double value() const { return value_; }
    /// How strongly the candidate is violated; the list is ordered by it, largest first.
    double violation() const { return value(); }
    virtual bool isViolated() const { return value_ > 0.0; }
    /// Acts on the candidate; nothing in the base.
    virtual void add() {}
    virtual TieKey tieKey() const { return {0, 0, 0}; }

    /// The lowest threshold of a run (SolveRun::threshold): candidates strictly above it become
    /// violators.
    static constexpr double minimumThreshold = 1.000001;

private:
    double value_;
};

/// The next strength factor of the factor-on-strength search as a candidate of a pass: adding it
/// hands the multiplier to the project and lets every zone apply it.
class ProjectViolator : public Violator {
public:
    /// multiplier: the reciprocal of the factor on strength to try next for the project; the
    /// violation is 1000 times value.
    ProjectViolator(Project& project, double multiplier, double value)
        : Violator(value * 1000.0), project_(project), multiplier_(multiplier) {}
    void add() override;
    double multiplier() const { return multiplier_; }

private:
    Project& project_;
    double multiplier_;
};

/// What the violation search of one run shares with its solve loop: the running maximum of the
/// current pass and whether members come from the zones' potential connection lists.
struct SearchState {
    /// Running maximum violation of the current search (1.0 at the start of every pass).
    double maxViolation = 1.0;
    /// Stores and answers the new running maximum.
    double setMaxViolation(double value) { return maxViolation = value; }
    /// Members are made from the potential connection lists (true by default).
    bool useConnectivityList = true;
    /// Cleared before each filter pass; a zone's filter sets it when it found something to act on.
    bool filterChanged = false;
    /// Set by the solve loop between the searches of one pass, which all look at the same
    /// solution: a zone may then take its candidates' violations from its previous search
    /// instead of evaluating them again. False outside those searches.
    bool sameSolution = false;
    /// Cleared by a zone whose connections could not be made; set before the zones make theirs.
    bool connectionsSucceeded = true;
};

} // namespace ult
