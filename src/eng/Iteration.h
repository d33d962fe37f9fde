#pragma once

#include "eng/Stage.h"

#include <QString>
#include <cstdint>

namespace eng {

/// The step of the factor-on-strength search taken after a pass, kept whole with the pass.
struct SearchStep {
    /// A further solve with a new strength factor is asked for.
    bool solveAgain = false;
    bool secondFlag = false;
    /// Both equal the strength factor in force when no step was taken; the second sets the
    /// strength factor of the next solve.
    double first = 1.0;
    double second = 1.0;
    /// 0 when no step was taken.
    std::int32_t code = 0;
    /// The pass failed (its status becomes 8).
    bool failed = false;
    /// Empty when no step was taken.
    QString message;
};

/// One pass of the solve loop: the value of its solve, its status and the strength factor in
/// force, with the columns of the iteration table. The measures nothing records stay 0.
class Iteration : public Stage {
public:
    Iteration() = default;
    ~Iteration() override = default;

    void updateOutput() override {}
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
