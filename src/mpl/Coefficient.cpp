/*
 * Works out the effective value of a matrix entry: the stored value, multiplied for a factored
 * coefficient by a factor that follows the matrix's current problem. FactoredCoefficient::value
 * passes that problem to its factors object, and ProblemFactors searches its entries for it and
 * evaluates a constant or a callback. scale reports the change to the owning column, while set
 * only stores.
 */
#include "mpl/Coefficient.h"

#include "kfxcore/Diagnostic.h"
#include "mpl/Matrix.h"
#include "mpl/Variable.h"

namespace mpl {

void Coefficient::set(Constraint* row, double value) {
    row_ = row;
    value_ = value;
}

// A count, not a flag: two nested guards take it through 1, 2, 1, 0, so the outer one still holds
// when the inner one ends.
CoefficientResetter::CoefficientResetter(Matrix* matrix) : matrix_(matrix) {
    if (matrix_)
        ++matrix_->patternOnly_;
}

CoefficientResetter::~CoefficientResetter() {
    if (matrix_)
        --matrix_->patternOnly_;
}

void Coefficient::scale(double factor) {
    value_ *= factor;
    if (column_)
        column_->markChanged(this);
}

double Factors::value(Problem*, double*) const { return factor1_; }

ProblemFactors::ProblemFactors() { entries_.reserve(10); }

ProblemFactors::~ProblemFactors() {
    for (Entry* e : entries_)
        delete e;
}

double ProblemFactors::value(Problem* current, double* extra) const { return factor(current, extra); }

void ProblemFactors::clear() {
    for (Entry* e : entries_)
        delete e;
    entries_.clear();
    allZero_ = true;
}

void ProblemFactors::add(Problem* problem, double factor) {
    auto* e = new Entry;
    e->problem = problem;
    e->c[0] = factor;
    entries_.push_back(e);
    // Written this way round, the test also clears the flag for a NaN factor.
    if (!(factor == 0.0))
        allZero_ = false;
}

void ProblemFactors::addFunction(Problem* problem, Function callback, const double& c1, const double& c2,
                                 const double& c3, const double& c4, const double& c5, const double& c6) {
    auto* e = new Entry;
    e->problem = problem;
    e->callback = callback;
    const double c[6] = {c1, c2, c3, c4, c5, c6};
    for (int i = 0; i < 6; ++i) {
        e->c[i] = c[i];
        if (!(c[i] == 0.0))
            allZero_ = false;
    }
    entries_.push_back(e);
}

double ProblemFactors::factor(Problem* problem, double* extra) const {
    double extraValue = extra ? *extra : 0.0;
    for (Entry* e : entries_) {
        if (e->problem != problem)
            continue;
        if (!e->callback)
            return factor1() * e->c[0];
        double a = factor1() * e->c[0];
        double b = factor2() * e->c[1];
        double c = factor3() * e->c[2];
        // The callback gets the address of the last three constants in the entry itself, so what
        // it writes there stays for later calls; extraValue is a copy, so the caller's scalar does
        // not change.
        return e->callback(&a, &b, &c, &e->c[3], &e->c[4], &e->c[5], &extraValue);
    }
    kfx::diagnostic("Could not find factor in ProblemFactors (problem passed to function not recognised)",
                    "mpl::ProblemFactors::factor", 90, "ProblemFactors");
    return 1.0;
}

double FactoredCoefficient::value() const {
    const double stored = Coefficient::value();
    if (!factors_)
        return stored;
    const Matrix* matrix = column() ? column()->matrix() : nullptr;
    // With factor1 = 2, a constant entry of 3 and a stored value of 5 the result is 2 * 3 * 5 =
    // 30.
    return factors_->value(matrix ? matrix->currentProblem() : nullptr, &scalar_) * stored;
}

} // namespace mpl
