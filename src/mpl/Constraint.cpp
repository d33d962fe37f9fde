/*
 * Keeps one record per problem for a row, holding whether the row is active there and its price.
 * The records are appended when a matrix takes the row or gains a problem, and the other methods
 * find them by problem pointer through entry. Without a record the row reads as inactive with
 * price 0, and writes are ignored.
 */
#include "mpl/Constraint.h"

#include "mpl/Matrix.h"

namespace mpl {

Constraint::Constraint(const char& defaultActive) : defaultActive_(defaultActive != 0) {
    entries_.reserve(4);
}

Constraint::Constraint(char type, double rhs, int number, const int& status, const char& defaultActive)
    : type_(type), rhs_(rhs), number_(number), defaultActive_(defaultActive != 0), status_(status) {
    entries_.reserve(4);
}

Constraint::~Constraint() {
    // firstEntry_ is a member of the row and must not be deleted; the other entries came from new
    // in addProblem.
    for (ProblemEntry* e : entries_)
        if (e != &firstEntry_)
            delete e;
}

void Constraint::addAllProblems() {
    if (!matrix_)
        return;
    for (Problem* p : matrix_->problems())
        addProblem(p);
}

void Constraint::addProblem(Problem* problem) {
    ProblemEntry* e = entries_.empty() && !firstEntry_.problem ? &firstEntry_ : new ProblemEntry;
    e->problem = problem;
    e->active = defaultActive_;
    entries_.push_back(e);
    // The bit stays set when activate later turns the row on.
    if (!defaultActive_)
        status_ |= ConstraintPartial;
}

Constraint::ProblemEntry* Constraint::entry(Problem* problem) {
    // The entry of the first problem, when it is in use, is the first of the list.
    if (problem && firstEntry_.problem == problem)
        return &firstEntry_;
    for (ProblemEntry* e : entries_)
        if (e->problem == problem)
            return e;
    return nullptr;
}

const Constraint::ProblemEntry* Constraint::entry(Problem* problem) const {
    return const_cast<Constraint*>(this)->entry(problem);
}

void Constraint::activate(Problem* problem) {
    if (ProblemEntry* e = entry(problem))
        e->active = true;
}

bool Constraint::isActive(Problem* problem) const {
    const ProblemEntry* e = entry(problem);
    return e && e->active;
}

// A row without a matrix has no current problem to fall back on, so the search then runs with
// null.
static Problem* orCurrent(Problem* problem, const Matrix* matrix) {
    if (problem)
        return problem;
    return matrix ? matrix->currentProblem() : nullptr;
}

double Constraint::dual(Problem* problem) const {
    const ProblemEntry* e = entry(orCurrent(problem, matrix_));
    return e ? e->dual : 0.0;
}

void Constraint::setDual(double value, Problem* problem) {
    if (ProblemEntry* e = entry(orCurrent(problem, matrix_)))
        e->dual = value;
}

} // namespace mpl
