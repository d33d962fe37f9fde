// Random programs changed step by step between solves, the way the adaptive refinement changes
// them (appended rows and columns, changed and added coefficients, right-hand sides, removals,
// scaling, two load cases with per-problem activity and factors, free columns that equality rows
// define, as a slip-line's jumps are defined by its multipliers). After every step each load
// case is solved incrementally and on a matrix built afresh from the same description, in both
// brands; the answers must agree, and every optimum is verified without the solver: primal
// feasibility, reduced costs recomputed from the row prices, dual signs, and the dual objective
// equal to the primal one.

#include "mpl/Matrix.h"

#include "mpl/support/LpCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace mpl {
namespace {

constexpr int nProblems = 2;

/// The program as the test means it, independent of any matrix.
struct Description {
    struct Row {
        char type = 'L';
        double rhs = 0.0;
        bool removed = false;
        bool partial = false;
        bool defining = false; ///< defines a free column: stays, and keeps its right-hand side 0
        bool active[nProblems] = {true, true};
    };
    struct Entry {
        double value = 0.0;
        bool factored = false;
    };
    struct Column {
        double lower = 0.0;
        double upper = 0.0;
        double cost = 0.0;
        bool costFactored = false;    ///< the objective coefficient follows the load case
        std::map<int, Entry> entries; ///< by row index of the description
        bool removed = false;
        bool defined = false; ///< a free column its defining row pins to the other columns
        bool active[nProblems] = {true, true};
    };
    std::vector<Row> rows;
    std::vector<Column> columns;
    double factor[nProblems] = {1.0, 1.5}; ///< per load case
    double factor1 = 1.0;                  ///< common multiplier of the load-case factors
    double scale[nProblems] = {1.0, 2.0};
};

/// A matrix holding a description: built at once, or kept up to date operation by operation.
struct Built {
    ProblemFactors factors;
    std::unique_ptr<Matrix> m;
    Problem* problems[nProblems] = {};
    std::vector<Constraint*> rows;  ///< by row index of the description; null when not built
    std::vector<Variable*> columns; ///< by column index of the description

    Built(int brand, const Description& d) : m(std::make_unique<Matrix>()) {
        m->createBackEnd(brand);
        problems[0] = m->firstProblem();
        for (int p = 1; p < nProblems; ++p)
            problems[p] = m->addProblem();
        for (int p = 0; p < nProblems; ++p) {
            factors.add(problems[p], d.factor[p]);
            problems[p]->setScale(d.scale[p]);
        }
        factors.setFactor1(d.factor1);
    }
    Constraint* addRow(const Description::Row& r) {
        Constraint* row = m->addConstraint(r.type, r.rhs, 0, !r.partial);
        for (int p = 0; p < nProblems; ++p)
            if (r.partial && r.active[p])
                row->activate(problems[p]);
        rows.push_back(row);
        return row;
    }
    void setEntry(Variable* v, int row, const Description::Entry& e) {
        m->addCoefficient(v, rows[row], e.value, e.factored ? &factors : nullptr);
    }
    Variable* addColumn(const Description::Column& c) {
        Variable* v = m->addVariable(c.lower, c.upper);
        m->addCoefficient(v, m->objectiveRow(), c.cost, c.costFactored ? &factors : nullptr);
        for (const auto& [row, e] : c.entries)
            if (rows[row])
                setEntry(v, row, e);
        for (int p = 0; p < nProblems; ++p)
            if (!c.active[p])
                v->deactivate(problems[p]);
        columns.push_back(v);
        return v;
    }
};

/// A whole fresh matrix of the description: removed rows and columns are left out.
std::unique_ptr<Built> buildFresh(int brand, const Description& d) {
    auto b = std::make_unique<Built>(brand, d);
    for (const auto& r : d.rows) {
        if (r.removed)
            b->rows.push_back(nullptr);
        else
            b->addRow(r);
    }
    for (const auto& c : d.columns) {
        if (c.removed)
            b->columns.push_back(nullptr);
        else
            b->addColumn(c);
    }
    return b;
}

struct Outcome {
    int status = 0;
    double result = 0.0;
};

/// Dual objective from the row prices and reduced costs the solve stored: row prices times the
/// right-hand sides of the active rows, reduced costs times the bound they price.
double dualObjective(const Built& b, const Description& d, int p) {
    Problem* problem = b.problems[p];
    double dual = 0.0;
    for (std::size_t i = 0; i < d.rows.size(); ++i)
        if (b.rows[i] && (!d.rows[i].partial || d.rows[i].active[p]))
            dual += b.rows[i]->dual(problem) * d.rows[i].rhs;
    for (std::size_t j = 0; j < d.columns.size(); ++j) {
        const Description::Column& c = d.columns[j];
        if (!b.columns[j])
            continue;
        const double rc = b.columns[j]->reducedCost(problem);
        const double lower = c.active[p] ? c.lower : 0.0;
        const double upper = c.active[p] ? c.upper : 0.0;
        if (rc > 0 && std::fabs(lower) < 1e27)
            dual += rc * lower;
        if (rc < 0 && std::fabs(upper) < 1e27)
            dual += rc * upper;
    }
    return dual;
}

Outcome solve(Built& b, const Description& d, int p, const std::string& where) {
    b.m->setCurrentProblem(b.problems[p]);
    testing::internal::CaptureStdout();
    Outcome o;
    o.result = b.m->solve();
    testing::internal::GetCapturedStdout();
    o.status = b.m->status();
    if (o.status == Optimal) {
        const test::LpReport r = test::checkLp(*b.m, b.problems[p]);
        const double raw = o.result / d.scale[p];
        const double tol = 1e-7 * (1 + std::fabs(raw));
        EXPECT_LE(r.maxPrimalViolation, 1e-7) << where << r.firstProblem;
        EXPECT_NEAR(r.objective, raw, tol) << where;
        EXPECT_LE(r.maxReducedCostError, 1e-7) << where;
        EXPECT_LE(r.maxDualSignError, 1e-7) << where;
        EXPECT_NEAR(dualObjective(b, d, p), raw, tol) << where;
    }
    return o;
}

void expectSame(const Outcome& a, const Outcome& b, const std::string& where) {
    EXPECT_EQ(a.status, b.status) << where;
    if (a.status == Optimal && b.status == Optimal) {
        EXPECT_NEAR(a.result, b.result, 1e-7 * (1 + std::fabs(a.result))) << where;
    }
}

/// Runs one scenario on one brand and returns every incremental outcome in order. Each is also
/// compared with a fresh solve of the same description on the same brand.
std::vector<Outcome> runScenario(int brand, unsigned seed, bool demanding) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto pick = [&](int n) { return static_cast<int>(unit(rng) * n) % n; };
    Description d;
    Built inc(brand, d);
    Matrix* const live = inc.m.get();
    std::vector<Outcome> outcomes;

    // Rows keep x = 0 feasible ('L' with rhs >= 0, 'G' with rhs <= 0, 'E' with rhs 0) and every
    // column has finite bounds or is pinned by its defining row to columns that have, so each
    // load case has an optimum.
    auto newRow = [&] {
        Description::Row r;
        const double u = unit(rng);
        r.type = u < 0.5 ? 'L' : (u < 0.85 ? 'G' : 'E');
        r.rhs = r.type == 'L' ? 3.0 * unit(rng) : (r.type == 'G' ? -3.0 * unit(rng) : 0.0);
        if (demanding && r.type == 'G' && unit(rng) < 0.3)
            r.rhs = 2.0 * unit(rng);
        r.partial = unit(rng) < 0.15;
        if (r.partial)
            r.active[pick(nProblems)] = false;
        d.rows.push_back(r);
        inc.addRow(r);
    };
    auto liveRow = [&]() -> int {
        for (int tries = 0; tries < 20; ++tries) {
            const int i = pick(static_cast<int>(d.rows.size()));
            if (!d.rows[i].removed)
                return i;
        }
        return -1;
    };
    auto liveColumn = [&]() -> int {
        for (int tries = 0; tries < 20; ++tries) {
            const int j = pick(static_cast<int>(d.columns.size()));
            if (!d.columns[j].removed)
                return j;
        }
        return -1;
    };
    auto newColumn = [&] {
        Description::Column c;
        const double u = unit(rng);
        c.lower = u < 0.15 ? -1.0 - unit(rng) : 0.0;
        c.upper = 1.0 + 3.0 * unit(rng);
        c.cost = 2.0 * unit(rng) - 1.2;
        c.costFactored = unit(rng) < 0.25;
        for (int k = 0; k < 4; ++k) {
            const int row = liveRow();
            if (row >= 0)
                c.entries[row] = {2.0 * unit(rng) - 1.0, unit(rng) < 0.2};
        }
        if (unit(rng) < 0.15)
            c.active[pick(nProblems)] = false;
        d.columns.push_back(c);
        inc.addColumn(c);
    };

    // A free column v with −v + Σ a_j x_j = 0 in a new row, over held columns with finite bounds,
    // and entries of its own in other rows; sometimes with a cost of its own.
    auto newDefinedColumn = [&] {
        Description::Row r;
        r.type = 'E';
        r.defining = true;
        d.rows.push_back(r);
        inc.addRow(r);
        const int row = static_cast<int>(d.rows.size()) - 1;
        for (int t = 0; t < 3; ++t) {
            const int col = liveColumn();
            if (col < 0 || d.columns[col].defined || d.columns[col].entries.count(row))
                continue;
            const Description::Entry e{2.0 * unit(rng) - 1.0, unit(rng) < 0.2};
            d.columns[col].entries[row] = e;
            inc.setEntry(inc.columns[col], row, e);
        }
        Description::Column c;
        c.lower = -1e30;
        c.upper = 1e30;
        c.cost = unit(rng) < 0.5 ? 0.0 : 2.0 * unit(rng) - 1.0;
        c.defined = true;
        c.entries[row] = {-1.0, false};
        for (int k = 0; k < 3; ++k) {
            const int other = liveRow();
            if (other >= 0 && other != row && !d.rows[other].defining)
                c.entries[other] = {2.0 * unit(rng) - 1.0, unit(rng) < 0.2};
        }
        d.columns.push_back(c);
        inc.addColumn(c);
    };

    for (int i = 0; i < 12; ++i)
        newRow();
    for (int j = 0; j < 25; ++j)
        newColumn();
    for (int j = 0; j < 4; ++j)
        newDefinedColumn();

    for (int step = 0; step < 10; ++step) {
        const std::string where = std::string(brand == BrandClp ? "Clp" : "Mosek") + " seed " +
                                  std::to_string(seed) + " step " + std::to_string(step);
        for (int p = 0; p < nProblems; ++p) {
            const Outcome o = solve(inc, d, p, where + " incremental p" + std::to_string(p));
            outcomes.push_back(o);
            {
                const auto fresh = buildFresh(brand, d);
                expectSame(o, solve(*fresh, d, p, where + " fresh p" + std::to_string(p)),
                           where + " incremental vs fresh p" + std::to_string(p));
            }
        }

        // Changes before the next solve, in random order and number.
        const int changes = 3 + pick(6);
        for (int k = 0; k < changes; ++k) {
            const int kind = pick(11);
            const int j = liveColumn();
            const int i = liveRow();
            if (j < 0 || i < 0)
                continue;
            // A defined column keeps its defining entry, and a defining row stays.
            if ((d.columns[j].defined && (kind == 2 || kind == 3 || kind == 5)) ||
                (d.rows[i].defining && (kind == 4 || kind == 5)))
                continue;
            Description::Column& c = d.columns[j];
            Variable* v = inc.columns[j];
            switch (kind) {
            case 0: // new rows, with entries of held columns
                for (int n = 0; n < 2; ++n) {
                    newRow();
                    const int row = static_cast<int>(d.rows.size()) - 1;
                    for (int t = 0; t < 3; ++t) {
                        const int col = liveColumn();
                        if (col < 0 || d.columns[col].entries.count(row))
                            continue;
                        const Description::Entry e{2.0 * unit(rng) - 1.0, unit(rng) < 0.2};
                        d.columns[col].entries[row] = e;
                        inc.setEntry(inc.columns[col], row, e);
                    }
                }
                break;
            case 1: // new columns
                newColumn();
                newColumn();
                break;
            case 2: { // a coefficient set to a new value (sometimes 0), or a new one in a held row
                const double value = unit(rng) < 0.2 ? 0.0 : 2.0 * unit(rng) - 1.0;
                auto found = c.entries.find(i);
                if (found != c.entries.end()) {
                    found->second.value = value;
                    live->setCoefficient(v, inc.rows[i], value);
                } else if (value != 0.0) {
                    c.entries[i] = {value, false};
                    live->addCoefficient(v, inc.rows[i], value);
                }
                break;
            }
            case 3: { // added to an existing coefficient
                auto found = c.entries.find(i);
                if (found == c.entries.end())
                    break;
                const double delta = unit(rng) - 0.5;
                found->second.value += delta;
                live->addCoefficient(v, inc.rows[i], delta);
                break;
            }
            case 4: { // right-hand side
                Description::Row& r = d.rows[i];
                r.rhs = r.type == 'L' ? 3.0 * unit(rng) : (r.type == 'G' ? -3.0 * unit(rng) : 0.0);
                if (demanding && r.type == 'G' && unit(rng) < 0.4)
                    r.rhs = 2.0 * unit(rng);
                if (r.type == 'E' && unit(rng) < 0.5)
                    break;
                live->changeRhs(inc.rows[i], r.rhs);
                break;
            }
            case 5: // removals
                if (unit(rng) < 0.5) {
                    d.rows[i].removed = true;
                    live->removeConstraint(inc.rows[i]);
                    inc.rows[i] = nullptr;
                } else {
                    c.removed = true;
                    live->removeVariable(v);
                    inc.columns[j] = nullptr;
                }
                break;
            case 6: { // a column scaled, objective coefficient included
                const double f = 0.5 + unit(rng);
                c.cost *= f;
                for (auto& [row, e] : c.entries)
                    e.value *= f;
                live->scaleVariableCoefficients(v, f);
                break;
            }
            case 7: { // a row scaled
                const double f = 0.5 + unit(rng);
                for (auto& col : d.columns)
                    if (!col.removed)
                        if (auto found = col.entries.find(i); found != col.entries.end())
                            found->second.value *= f;
                live->scaleRowCoefficients(inc.rows[i], f);
                break;
            }
            case 8: { // load-case activity and factors
                const int p = pick(nProblems);
                if (c.active[p] && unit(rng) < 0.5) {
                    c.active[p] = false;
                    v->deactivate(inc.problems[p]);
                } else if (!c.active[p]) {
                    c.active[p] = true;
                    v->activate(inc.problems[p]);
                }
                Description::Row& r = d.rows[i];
                if (r.partial && !r.active[p]) {
                    r.active[p] = true;
                    inc.rows[i]->activate(inc.problems[p]);
                }
                d.factor1 = 0.5 + unit(rng);
                inc.factors.setFactor1(d.factor1);
                break;
            }
            case 10:
                newDefinedColumn();
                break;
            default: { // objective coefficient
                c.cost = 2.0 * unit(rng) - 1.2;
                live->setCoefficient(v, live->objectiveRow(), c.cost);
                break;
            }
            }
        }
    }
    return outcomes;
}

TEST(Differential, IncrementalEqualsFreshInBothBrands) {
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
        const std::vector<Outcome> clp = runScenario(BrandClp, seed, false);
        const std::vector<Outcome> mosek = runScenario(BrandMosek, seed, false);
        ASSERT_EQ(clp.size(), mosek.size());
        int optimal = 0;
        int nonZero = 0;
        for (std::size_t k = 0; k < clp.size(); ++k) {
            expectSame(clp[k], mosek[k], "seed " + std::to_string(seed) + " solve " + std::to_string(k));
            optimal += clp[k].status == Optimal;
            nonZero += std::fabs(clp[k].result) > 1e-3;
        }
        EXPECT_EQ(optimal, static_cast<int>(clp.size())) << "every step keeps an optimum";
        EXPECT_GE(nonZero, static_cast<int>(clp.size()) - 2) << "the optima are not trivial";
    }
}

// Rows that 0 does not satisfy: some steps have no feasible point. Infeasible verdicts must
// agree as well, and an optimum after an infeasible step must be the fresh one.
TEST(Differential, InfeasibleStepsAgreeInBothBrands) {
    int counts[2] = {0, 0};
    for (unsigned seed : {21u, 22u, 23u, 24u, 25u, 26u}) {
        const std::vector<Outcome> clp = runScenario(BrandClp, seed, true);
        const std::vector<Outcome> mosek = runScenario(BrandMosek, seed, true);
        ASSERT_EQ(clp.size(), mosek.size());
        for (std::size_t k = 0; k < clp.size(); ++k) {
            expectSame(clp[k], mosek[k], "seed " + std::to_string(seed) + " solve " + std::to_string(k));
            counts[0] += clp[k].status == Optimal;
            counts[1] += clp[k].status == Infeasible;
        }
    }
    EXPECT_GT(counts[0], 10);
    EXPECT_GT(counts[1], 10);
}

} // namespace
} // namespace mpl
