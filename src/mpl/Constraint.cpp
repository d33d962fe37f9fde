#include "mpl/Constraint.h"

#include "mpl/Matrix.h"

namespace mpl {

Constraint::Constraint(const char& defaultActive) : defaultActive_(defaultActive != 0) { addAllProblems(); }

Constraint::Constraint(char type, double rhs, int number, const int& status, const char& defaultActive)
    : type_(type), rhs_(rhs), number_(number), defaultActive_(defaultActive != 0), status_(status) {
    addAllProblems();
}

Constraint::~Constraint() {
    for (ProblemEntry* e : entries_)
        delete e;
}

void Constraint::addAllProblems() {
    entries_.reserve(4);
    if (!globalMatrix)
        return;
    for (Problem* p : globalMatrix->problems())
        addProblem(p);
}

void Constraint::addProblem(Problem* problem) {
    auto* e = new ProblemEntry;
    e->problem = problem;
    e->active = defaultActive_;
    entries_.push_back(e);
    if (!defaultActive_)
        status_ |= ConstraintPartial;
}

Constraint::ProblemEntry* Constraint::entry(Problem* problem) {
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

static Problem* orCurrent(Problem* problem) {
    if (problem)
        return problem;
    return globalMatrix ? globalMatrix->currentProblem() : nullptr;
}

double Constraint::dual(Problem* problem) const {
    const ProblemEntry* e = entry(orCurrent(problem));
    return e ? e->dual : 0.0;
}

void Constraint::setDual(double value, Problem* problem) {
    if (ProblemEntry* e = entry(orCurrent(problem)))
        e->dual = value;
}

} // namespace mpl
