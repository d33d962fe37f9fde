/*
 * Holds a column's coefficients and its per-problem results, and records what has changed for a
 * later transfer. A new coefficient is built by makeCoefficient and appended by adopt, while a
 * change to an existing one is noted in changed_. Results go through the record that properties
 * finds, and a null problem stands for the matrix's current one in the value and reduced cost
 * methods. Where a coefficient's memory comes from depends on whether a matrix holds the column
 * yet, and the destructor relies on that order.
 */
#include "mpl/Variable.h"

#include "mpl/Coefficient.h"
#include "mpl/Matrix.h"

#include <new>
#include <utility>

namespace mpl {

namespace {
Problem* problemOrCurrent(Problem* problem, const Matrix* matrix) {
    if (problem)
        return problem;
    return matrix ? matrix->currentProblem() : nullptr;
}
} // namespace

Variable::Variable(const char& defaultActive) : defaultActive_(defaultActive != 0) {
    properties_.reserve(4);
    coefficients_.reserve(4);
}

Variable::Variable(double lower, double upper, const int& flags, const char& defaultActive)
    : defaultActive_(defaultActive != 0), upper_(upper), lower_(lower), flags_(flags) {
    properties_.reserve(4);
    coefficients_.reserve(4);
}

Variable::~Variable() {
    // The first heapCoefficients_ entries were allocated singly and are deleted. The later ones
    // lie in the matrix's storage, so only their destructors run and the memory stays with the
    // matrix.
    for (std::size_t k = 0; k < coefficients_.size(); ++k) {
        if (k < static_cast<std::size_t>(heapCoefficients_))
            delete coefficients_[k];
        else
            coefficients_[k]->~Coefficient();
    }
    for (Properties* p : properties_)
        if (p != &firstProperties_)
            delete p;
}

void Variable::addProblem(Problem* problem) {
    // The embedded record serves the first problem and saves an allocation; it must never be
    // deleted, hence the address test in the destructor.
    if (properties_.empty() && !firstProperties_.problem) {
        firstProperties_.problem = problem;
        firstProperties_.active = defaultActive_;
        properties_.push_back(&firstProperties_);
    } else {
        properties_.push_back(new Properties(problem, defaultActive_));
    }
    if (!defaultActive_)
        flags_ |= VariablePartial;
}

// Each result must be appended to coefficients_ in order of creation, because the destructor tells
// heap from storage by position alone.
template <typename C, typename... Args> C* Variable::makeCoefficient(Args&&... args) {
    if (!matrix_) {
        ++heapCoefficients_;
        return new C(std::forward<Args>(args)...);
    }
    return new (matrix_->coefficientStorage_.allocate(sizeof(C), alignof(C))) C(std::forward<Args>(args)...);
}

void Variable::addAllProblems() {
    if (!matrix_)
        return;
    // The call is virtual, so a derived column creates records of its own type.
    for (Problem* p : matrix_->problems())
        addProblem(p);
}

Variable::Properties* Variable::properties(Problem* problem) const {
    // The record of the first problem, when it is in use, is the first of the list.
    if (problem && firstProperties_.problem == problem)
        return const_cast<Properties*>(&firstProperties_);
    for (Properties* p : properties_)
        if (p->problem == problem)
            return p;
    return nullptr;
}

void Variable::activate(Problem* problem) {
    // VariablePartial stays set even when this makes the column active in every problem again.
    if (Properties* p = properties(problem))
        p->active = true;
}

void Variable::deactivate(Problem* problem) {
    if (Properties* p = properties(problem)) {
        p->active = false;
        flags_ |= VariablePartial;
    }
}

bool Variable::isActive(Problem* problem) const {
    const Properties* p = properties(problem);
    return p && p->active;
}

void Variable::setValue(double x, Problem* problem) {
    problem = problemOrCurrent(problem, matrix_);
    // With scale 4, x = 10 is stored as 2.5 and value() returns 10. The scale is read only once a
    // record has been found, so a missing problem is harmless.
    if (Properties* p = properties(problem))
        p->value = x / problem->scale();
}

double Variable::value(Problem* problem) const {
    problem = problemOrCurrent(problem, matrix_);
    const Properties* p = properties(problem);
    return p ? p->getValue() * problem->scale() : 0.0;
}

void Variable::setReducedCost(double value, Problem* problem) {
    if (Properties* p = properties(problemOrCurrent(problem, matrix_)))
        p->reducedCost = value;
}

void Variable::setSolution(double x, double reducedCost, Problem* problem) {
    problem = problemOrCurrent(problem, matrix_);
    if (Properties* p = properties(problem)) {
        p->value = x / problem->scale();
        // Unlike the value, the reduced cost is stored without scaling.
        p->reducedCost = reducedCost;
    }
}

double Variable::reducedCost(Problem* problem) const {
    const Properties* p = properties(problemOrCurrent(problem, matrix_));
    return p ? p->reducedCost : 0.0;
}

Coefficient* Variable::coefficient(const Constraint* row) const {
    for (Coefficient* c : coefficients_)
        if (c->row() == row)
            return c;
    return nullptr;
}

double Variable::storedValueOf(double value) const {
    return matrix_ && !matrix_->coefficientValuesEnabled() ? 0.0 : value;
}

void Variable::adopt(Coefficient* c, Constraint* row, double value) {
    c->set(row, storedValueOf(value));
    c->setColumn(this);
    // Appending keeps the new coefficients at the tail: with 5 coefficients and a count of 2, the
    // new ones are at indices 3 and 4.
    coefficients_.push_back(c);
    ++newCoefficientCount_;
}

Coefficient* Variable::addCoefficient(Constraint* row, double value, Factors* factors, double scalar) {
    // The test is on the value passed in, not the stored one, so a nonzero value still creates its
    // entry while the matrix stores zeros for the pattern.
    if (value == 0.0)
        return nullptr;
    // An existing coefficient keeps its type, and factors and scalar are ignored: 2 stored plus 3
    // added gives 5, and null is returned.
    if (Coefficient* c = coefficient(row)) {
        c->set(row, storedValueOf(c->storedValue() + value));
        changed_.push_back(c);
        return nullptr;
    }
    Coefficient* c = nullptr;
    if (factors) {
        c = makeCoefficient<FactoredCoefficient>(factors, scalar);
        flags_ |= VariableFactored;
    } else {
        c = makeCoefficient<Coefficient>();
    }
    adopt(c, row, value);
    return c;
}

Coefficient* Variable::setCoefficient(Constraint* row, double value) {
    if (Coefficient* c = coefficient(row)) {
        c->set(row, storedValueOf(value));
        // Two changes to one coefficient list it twice in changed_.
        changed_.push_back(c);
        return nullptr;
    }
    auto* c = makeCoefficient<Coefficient>();
    adopt(c, row, value);
    return c;
}

double Variable::averageCoefficient() const {
    if (coefficients_.empty())
        return 0.0;
    double sum = 0.0;
    for (const Coefficient* c : coefficients_)
        sum += c->currentValue();
    return sum / static_cast<double>(coefficients_.size());
}

} // namespace mpl
