#pragma once

#include "eng/Stage.h"

#include <QString>
#include <cstdint>

namespace eng {

/// The record of one step of the factor-on-strength search, kept whole with the pass that took
/// it. The search object of the ultimate-limit layer fills it.
struct SearchStep {
    /// The search wants another solve at nextFactor.
    bool continueSearch = false;
    /// The search has a factor to report in nextFactor.
    bool found = false;
    /// The factor on strength the step was given.
    double factor = 1.0;
    /// The next factor to solve; when the search ends, its result (0 when nothing was found).
    double nextFactor = 1.0;
    /// Search status code; 0 while the search goes on or when no step was taken.
    std::int32_t status = 0;
    /// The solve contradicted the brackets (the pass is marked as a solver error).
    bool failed = false;
    /// Empty, or the HTML text of the way the search ended.
    QString message;
};

/// One pass of the solve loop: the value of its solve, its status and the strength factor in
/// force, with the columns of the iteration table. The measures nothing records stay 0.
class Iteration : public Stage {
public:
    Iteration() = default;
    ~Iteration() override = default;

    virtual int number() const { return number_; }
    virtual double totalVolume() const { return totalVolume_; }
    /// The value of the pass's solve, as the solve loop stored it.
    virtual double upperBound() const { return upperBound_; }
    virtual double addedConnections() const { return addedConnections_; }
    virtual double constraints() const { return constraints_; }
    virtual double variables() const { return variables_; }
    virtual double beta() const { return beta_; }
    virtual double strengthFactor() const { return strengthFactor_; }
    virtual SearchStep searchStep() const { return searchStep_; }
    /// The solution status code of the pass (1 solved).
    virtual int status() const { return status_; }
    virtual int sortTime() const { return sortTime_; }
    virtual int solveTime() const { return solveTime_; }
    virtual int displayTime() const { return displayTime_; }

    void setNumber(const int& number) { number_ = number; }
    void setUpperBound(const double& value) { upperBound_ = value; }
    void setStrengthFactor(const double& factor) { strengthFactor_ = factor; }
    void setSearchStep(const SearchStep& step) { searchStep_ = step; }
    void setStatus(const int& status) { status_ = status; }

private:
    int number_ = 0;
    double totalVolume_ = 0.0;
    double upperBound_ = 0.0;
    double addedConnections_ = 0.0;
    double constraints_ = 0.0;
    double variables_ = 0.0;
    double beta_ = 0.0;
    double strengthFactor_ = 1.0;
    SearchStep searchStep_;
    int sortTime_ = 0;
    int solveTime_ = 0;
    int displayTime_ = 0;
    int status_ = 0;
};

} // namespace eng
