#pragma once

#include "ult/UltFixture.h"

#include "common/TableRows.h"

#include "eng/Solution.h"
#include "mpl/Constraint.h"
#include "mpl/Problem.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"
#include "ult/Violator.h"
#include "ult/Zone.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace solvetest {

/// Records what the application logs and writes into the output table. As in the output pane, a
/// line ends the open table, and a row without one is a plain line ("a, b, c"): those are kept in
/// plainRows.
class RecordingMessenger : public ulttest::QuietMessenger {
public:
    void log(const QString& line) override {
        lines << line;
        tableOpen = false;
    }
    bool hasOutputPane() const override { return true; }
    void startTable(int) override {
        rows.clear();
        tableOpen = true;
    }
    void addTableRow(const QStringList& cells) override {
        rows << cells;
        if (!tableOpen)
            plainRows << cells.join(QStringLiteral(", "));
    }
    void setTableCells(const QStringList& cells, int firstColumn) override {
        testsupport::setLastRowCells(rows, cells, firstColumn);
    }
    bool logged(const QString& text) const {
        for (const QString& l : lines)
            if (l.contains(text))
                return true;
        return false;
    }
    QStringList lines;
    QList<QStringList> rows;
    QStringList plainRows;
    bool tableOpen = false;
};

/// A solve's feedback whose keepAlive runs a test's hook; its lines and table go to the recorder
/// given, as the application's would.
class HookView : public ult::SolveFeedback {
public:
    explicit HookView(RecordingMessenger& recorder) : recorder_(recorder) {}
    void pushInfo(const QString& text) override { recorder_.log(text); }
    void writeLogLine(const QString& text) override { logFileLines << text; }
    void startTable(const QStringList& titles) override {
        recorder_.startTable(static_cast<int>(titles.size()));
        recorder_.addTableRow(titles);
    }
    void addTableRow(const QStringList& cells) override { recorder_.addTableRow(cells); }
    void setTableCells(const QStringList& cells, int firstColumn) override {
        recorder_.setTableCells(cells, firstColumn);
    }
    void keepAlive() override {
        ++calls;
        if (hook)
            hook(calls);
    }
    bool showDiagnosticDialog(const DiagnosticMessages&, bool) override {
        ++dialogs;
        return accept;
    }
    void beep() override { ++beeps; }
    void reportInformation(const QString& text) override { informed << text; }
    void reportError(const QString& text, bool) override { warned << text; }
    std::function<void(int)> hook;
    /// What was told the user as information and as a warning or error.
    QStringList informed;
    QStringList warned;
    /// The lines meant for the log file alone.
    QStringList logFileLines;
    int calls = 0;
    int dialogs = 0;
    int beeps = 0;
    bool accept = true;

private:
    RecordingMessenger& recorder_;
};

/// A candidate mechanism of the hand-made LP: its dissipation c (divided by the factor on
/// strength) and its load work w in load case 1 (times the load case's load multiplier).
struct Candidate {
    double c;
    double w;
    /// The load case (by index) whose rows alone the column enters; -1 for every load case.
    int onlyCase = -1;
};

/// A zone whose LP is the kinematic problem "minimise lambda = sum c_k x_k subject to
/// sum w_k x_k = 1, x >= 0" per load case, with the candidates as columns. Its optimum is
/// min c_k / w_k. Only the first candidates are columns at the start; the violation search
/// prices the others with the dual of the normalisation row, as a ground structure does.
class LpZone : public ult::Zone {
public:
    std::vector<Candidate> candidates;
    /// Load multiplier of each load case (by index); 1 when missing.
    std::vector<double> loadMultipliers;
    std::size_t initial = 5;
    bool fillSucceeds = true;
    /// The dual of each solve, as the search read it.
    std::vector<double> duals;

    bool hasMaterial = true;
    bool supported = true;

    bool hasNoSupport() const override { return !supported; }
    int numberOfPhysicalDefinitions() const override { return hasMaterial ? 1 : 0; }

    int completeFills = 0;
    int searches = 0;

    void completeFill() override { ++completeFills; }
    bool fill() override {
        if (!fillSucceeds)
            return false;
        ult::Matrix* m = program();
        normRows.clear();
        columns.clear();
        columns.resize(candidates.size(), nullptr);
        for (mpl::Problem* p : m->problems()) {
            mpl::Constraint* row = m->addConstraint('E', 1.0, 0, false);
            row->activate(p);
            normRows.push_back({p, row});
        }
        for (std::size_t k = 0; k < std::min(initial, candidates.size()); ++k)
            addColumn(k);
        return true;
    }
    int numberOfConnections() const override {
        int n = 0;
        for (auto* c : columns)
            n += c ? 1 : 0;
        return n;
    }
    double maxViolation() const override {
        ++const_cast<LpZone*>(this)->searches;
        ult::SearchState& state = run()->search();
        double m = state.maxViolation;
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (!columns[k])
                m = std::max(m, ratio(k));
        return state.setMaxViolation(m);
    }
    void updateViolationList() override;
    void applyStrengthFactor() override {
        ult::Matrix* m = program();
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (columns[k])
                for (std::size_t i = 0; i < normRows.size(); ++i)
                    if (candidates[k].onlyCase < 0 || static_cast<std::size_t>(candidates[k].onlyCase) == i)
                        m->setCoefficient(columns[k], m->workEquation(normRows[i].first), cost(k));
    }
    void addColumn(std::size_t k) {
        ult::Matrix* m = program();
        mpl::Variable* v = m->addVariable(0.0, mpl::infinity);
        for (std::size_t i = 0; i < normRows.size(); ++i) {
            if (candidates[k].onlyCase >= 0 && static_cast<std::size_t>(candidates[k].onlyCase) != i)
                continue;
            auto [p, row] = normRows[i];
            m->addCoefficient(v, row, candidates[k].w * multiplier(i));
            m->addCoefficient(v, m->workEquation(p), cost(k));
        }
        columns[k] = v;
    }
    bool isColumn(std::size_t k) const { return k < columns.size() && columns[k] != nullptr; }
    /// As the duals of a degenerate optimum can: once nothing else is violated, every search
    /// judges one more candidate violated, one that ties with the best (cost 1.5 for work 1 with
    /// the standard candidates) and so cannot lower the optimum.
    bool tiesJudgedViolated = false;
    /// Appends a candidate and makes its column at once.
    void addCandidateColumn(const Candidate& c) {
        candidates.push_back(c);
        columns.push_back(nullptr);
        addColumn(candidates.size() - 1);
    }

private:
    double multiplier(std::size_t i) const { return i < loadMultipliers.size() ? loadMultipliers[i] : 1.0; }
    double cost(std::size_t k) const {
        auto* project = dynamic_cast<ult::Project*>(kfx::Application::instance()->project());
        return candidates[k].c * (project ? project->strengthFactor() : 1.0);
    }
    /// The candidate's violation: the load work it would do at the current price over its
    /// dissipation; above 1 it lowers the optimum.
    double ratio(std::size_t k) const {
        ult::Matrix* m = program();
        mpl::Problem* current = m->currentProblem();
        for (std::size_t i = 0; i < normRows.size(); ++i)
            if (normRows[i].first == current) {
                const double y = std::fabs(normRows[i].second->dual(current));
                const double c = cost(k);
                return c > 0.0 ? y * candidates[k].w * multiplier(i) / c : (y > 0.0 ? 1e30 : 0.0);
            }
        return 0.0;
    }

    std::vector<std::pair<mpl::Problem*, mpl::Constraint*>> normRows;
    std::vector<mpl::Variable*> columns;
    friend class ColumnViolator;
};

/// A candidate above the threshold: adding it makes its column.
class ColumnViolator : public ult::Violator {
public:
    ColumnViolator(LpZone& zone, std::size_t k, double ratio)
        : ult::Violator(ratio * 1000.0), zone_(zone), k_(k) {}
    void add() override { zone_.addColumn(k_); }
    TieKey tieKey() const override { return {0, 0, static_cast<std::int64_t>(k_)}; }

private:
    LpZone& zone_;
    std::size_t k_;
};

/// A candidate judged violated that ties with the best: adding it makes a column of cost 1.5 for
/// work 1.
class TieViolator : public ult::Violator {
public:
    explicit TieViolator(LpZone& zone) : ult::Violator(2.0), zone_(zone) {}
    void add() override { zone_.addCandidateColumn({1.5, 1.0}); }

private:
    LpZone& zone_;
};

inline void LpZone::updateViolationList() {
    ult::SolveRun& solve = *run();
    double m = solve.search().maxViolation;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (columns[k])
            continue;
        const double r = ratio(k);
        m = std::max(m, r);
        if (r > solve.threshold())
            solve.violators().push_back(std::make_unique<ColumnViolator>(*this, k, r));
    }
    if (tiesJudgedViolated && solve.violators().empty()) {
        solve.violators().push_back(std::make_unique<TieViolator>(*this));
        m = std::max(m, solve.violators().back()->violation());
    }
    solve.search().setMaxViolation(m);
}

/// Candidates with costs between 2 and 5 and one of cost 1.5 far down the list, all with load
/// work 1: the optimum of load case 1 is 1.5, and the first columns hold none of the best ones.
inline std::vector<Candidate> standardCandidates(std::size_t count = 40) {
    std::vector<Candidate> out;
    for (std::size_t k = 0; k < count; ++k)
        out.push_back({2.0 + 3.0 * std::fabs(std::sin(1.3 * static_cast<double>(k) + 0.4)), 1.0});
    out[count - 7].c = 1.5;
    return out;
}

/// An ultimate-limit project with one LP zone, the layer's solve state reset, a recording
/// messenger and a hook view installed.
class SolveTest : public ulttest::UltTest {
protected:
    void SetUp() override {
        ulttest::UltTest::SetUp();
        kfx::Application::setMessenger(&recorder);
        kfx::Application::setSilentMode(true);
        zone = new LpZone();
        zone->candidates = standardCandidates();
        project->parts.add(zone);
        solver = &project->solver();
        solver->setFeedback(&view);
    }
    void TearDown() override {
        solver->setFeedback(nullptr);
        if (ult::SolveRun* run = project->solveRun())
            run->setFeedback(nullptr);
        kfx::Application::setSilentMode(false);
        ulttest::UltTest::TearDown();
    }
    /// Solves through the solver's start, as the application does.
    void solve() { solver->start(); }
    double answer() const { return project->answer(); }

    RecordingMessenger recorder;
    HookView view{recorder};
    LpZone* zone = nullptr;
    ult::Solver* solver = nullptr;
};

} // namespace solvetest
