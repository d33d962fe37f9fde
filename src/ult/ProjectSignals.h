#pragma once

#include <QObject>

namespace ult {

class Project;

/// The signals of a project's batch solve of its load cases, each connected (directly) to the
/// project's own output operation.
class ProjectSignals : public QObject {
    Q_OBJECT
public:
    explicit ProjectSignals(Project& project);

signals:
    void output_results_header();
    void output_result(const int loadCaseCounter, const int iterationCount, const double result,
                       const double violation);
    void output_end_load_case();
    void output_iteration_limit_warning();

public slots:
    double solve_LP(int anal_type = 0);
    double solve_LP_iterative();
    void solve();

private slots:
    void outputResultsHeaderP();
    void outputResultsP(int loadCaseCounter, int iterationCount, double result, double violation);
    void outputEndOfLoadCase();
    void outputIterationLimitWarning();

private:
    Project& project_;
};

} // namespace ult
