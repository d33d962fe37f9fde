#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace ult {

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

    /// Candidates strictly above it become violators; 1.000001 at start, never lower.
    static double threshold;
    static constexpr double minimumThreshold = 1.000001;
    /// The violators of the current pass; the solve loop empties it at the end of the pass.
    static std::vector<std::unique_ptr<Violator>> violators;
    /// Largest value first; equal values by tie key.
    static void sortViolators();
    /// Threshold back to its start value, the list empty.
    static void reset();

private:
    double value_;
};

/// The next strength factor of the factor-on-strength search as a candidate of a pass: adding it
/// hands the multiplier to the project and lets every zone apply it.
class ProjectViolator : public Violator {
public:
    /// multiplier: the reciprocal of the factor on strength to try next; the violation is
    /// 1000 times value.
    ProjectViolator(double multiplier, double value) : Violator(value * 1000.0), multiplier_(multiplier) {}
    void add() override;
    double multiplier() const { return multiplier_; }

private:
    double multiplier_;
};

/// What the violation search shares with the solve loop: the running maximum of the current
/// pass and whether members come from the zones' potential connection lists.
struct SearchState {
    /// Running maximum violation of the current search (1.0 at the start of every pass).
    static double maxViolation;
    /// Stores and answers the new running maximum.
    static double setMaxViolation(double value) { return maxViolation = value; }
    /// Members are made from the potential connection lists (true by default).
    static bool useConnectivityList;
    /// Cleared before each filter pass; a zone's filter sets it when it found something to act on.
    static bool filterChanged;
    /// Set by the solve loop between the searches of one pass, which all look at the same
    /// solution: a zone may then take its candidates' violations from its previous search
    /// instead of evaluating them again. False outside those searches.
    static bool sameSolution;
    /// Start values.
    static void reset();
};

} // namespace ult
