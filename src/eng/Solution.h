#pragma once

#include "eng/Iteration.h"
#include "eng/Stage.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace kfx {
class Feedback;
}

namespace eng {

/// The log of one solve: a stage timed from the start of the run, with one record per pass of
/// the solve loop and the best result of a batch solve.
class Solution : public QObject, public Stage {
    Q_OBJECT
public:
    Solution();
    ~Solution() override;

    /// A new record with the number; it becomes the current one.
    Iteration* addIteration(const int& number);
    /// The record with the number; null for a number below 1 or one no record carries.
    Iteration* iteration(const int& number) const;
    int numberOfIterations() const { return static_cast<int>(iterations_.size()); }
    /// Every record, in the order the passes added them.
    const std::vector<std::unique_ptr<Iteration>>& iterations() const { return iterations_; }
    /// The record added last, or null.
    Iteration* currentIteration() const { return current_; }

    double result() const { return result_; }
    void setResult(const double& result) { result_ = result; }

    /// The header of the iteration table: its column titles joined by tabs.
    static QString header();
    /// The table row of the current record (the number of records first).
    QString currentRow() const;
    /// The status-bar text of the current record: "The answer = " and its value.
    QString answerText() const;

    /// Stops the current record and writes its row to the output's log (after the header for the
    /// first record) and its answer to its status bar. Without a record nothing is written.
    void updateOutput(kfx::Feedback& output);

private:
    std::vector<std::unique_ptr<Iteration>> iterations_;
    Iteration* current_ = nullptr;
    double result_ = -1e30;
};

} // namespace eng
