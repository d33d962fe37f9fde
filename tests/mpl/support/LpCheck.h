#pragma once

// Checks a solve of an mpl::Matrix without the solver: feasibility of the values against the
// rows and bounds the matrix describes for a problem, the objective recomputed from the
// values, and reduced costs recomputed from the row duals.

#include "mpl/Matrix.h"

#include <cmath>
#include <sstream>
#include <string>

namespace mpl::test {

struct LpReport {
    double objective = 0.0; ///< sum of objective coefficients times values
    double maxPrimalViolation = 0.0;
    double maxReducedCostError = 0.0; ///< |reported reduced cost - (c - A'y)|
    double maxDualSignError = 0.0;    ///< how far a dual prices a bound that is not binding-capable
    std::string firstProblem;
};

inline bool infiniteBound(double b) { return std::fabs(b) >= 1e27; }

/// Recomputes everything for one problem; factored values are read with that problem current.
inline LpReport checkLp(Matrix& m, Problem* p) {
    Problem* saved = m.currentProblem();
    m.setCurrentProblem(p);
    LpReport r;
    auto note = [&](double violation, const std::string& what) {
        if (violation > r.maxPrimalViolation) {
            r.maxPrimalViolation = violation;
            r.firstProblem = what;
        }
    };
    std::vector<double> activity(m.numConstraints(), 0.0);
    std::vector<double> aty(m.numVariables(), 0.0);
    for (int j = 0; j < m.numVariables(); ++j) {
        Variable* v = m.variables()[j];
        if (!v)
            continue;
        const double x = v->value(p);
        const bool active = !(v->flags() & VariablePartial) || v->isActive(p);
        double lower = active ? v->lower() : 0.0;
        double upper = active ? v->upper() : 0.0;
        if (!infiniteBound(lower))
            note(lower - x, "column below lower bound");
        if (!infiniteBound(upper))
            note(x - upper, "column above upper bound");
        for (Coefficient* c : v->coefficients()) {
            Constraint* row = c->row();
            if (!row)
                continue;
            if (row == m.objectiveRow()) {
                r.objective += c->value() * x;
                aty[j] -= c->value(); // holds -(c - A'y) until the end
                continue;
            }
            activity[row->number()] += c->value() * x;
            aty[j] += c->value() * row->dual(p);
        }
        const double reduced = -aty[j];
        r.maxReducedCostError = std::max(r.maxReducedCostError, std::fabs(reduced - v->reducedCost(p)));
        // A positive reduced cost prices the lower bound, a negative one the upper bound.
        if (reduced > 0 && infiniteBound(lower))
            r.maxDualSignError = std::max(r.maxDualSignError, reduced);
        if (reduced < 0 && infiniteBound(upper))
            r.maxDualSignError = std::max(r.maxDualSignError, -reduced);
    }
    for (int i = 0; i < m.numConstraints(); ++i) {
        Constraint* row = m.constraints()[i];
        if (!row)
            continue;
        const bool active = !(row->status() & ConstraintPartial) || row->isActive(p);
        const double a = activity[row->number()];
        const double y = row->dual(p);
        if (!active) {
            r.maxDualSignError = std::max(r.maxDualSignError, std::fabs(y));
            continue;
        }
        std::ostringstream what;
        what << "row " << i << " (" << row->type() << ")";
        if (row->type() == 'G' || row->type() == 'E')
            note(row->rhs() - a, what.str());
        if (row->type() == 'L' || row->type() == 'E')
            note(a - row->rhs(), what.str());
        // Minimisation: a >= row has a non-negative price, a <= row a non-positive one.
        if (row->type() == 'G')
            r.maxDualSignError = std::max(r.maxDualSignError, -y);
        if (row->type() == 'L')
            r.maxDualSignError = std::max(r.maxDualSignError, y);
    }
    m.setCurrentProblem(saved);
    return r;
}

} // namespace mpl::test
