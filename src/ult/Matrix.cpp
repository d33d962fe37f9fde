#include "ult/Matrix.h"

#include "kfx/core/Diagnostic.h"
#include "ult/Project.h"

#include <sstream>

namespace ult {

namespace {
Matrix* liveMatrix = nullptr;
std::uint64_t lastGeneration = 0;

QString address(const void* p) {
    std::ostringstream text;
    text << p;
    return QString::fromStdString(text.str());
}
} // namespace

Matrix* Matrix::instance() {
    if (!liveMatrix)
        liveMatrix = new Matrix();
    return liveMatrix;
}

Matrix* Matrix::existing() { return liveMatrix; }

void Matrix::destroy() { delete liveMatrix; }

bool Matrix::isLive(std::uint64_t generation) {
    return liveMatrix && generation != 0 && liveMatrix->generation_ == generation;
}

Matrix::Matrix() : generation_(++lastGeneration) {
    liveMatrix = this;
    setFeedback(&feedback_);
    // The base constructor made the first problem without reaching addProblem of this class.
    addProblemVariables(currentProblem() ? currentProblem() : firstProblem());
}

Matrix::~Matrix() {
    setFeedback(nullptr);
    if (liveMatrix == this)
        liveMatrix = nullptr;
}

void Matrix::reset() {
    mpl::Matrix::reset();
    lambdas_.clear();
    unitVariables_.clear();
    workEquations_.clear();
    lambdaScales_.clear();
    generation_ = ++lastGeneration;
}

mpl::Problem* Matrix::addProblem() {
    mpl::Problem* problem = mpl::Matrix::addProblem();
    addProblemVariables(problem);
    return problem;
}

mpl::Constraint* Matrix::resetObjective() { return mpl::Matrix::resetObjective(); }

mpl::Problem* Matrix::addProblemVariables(mpl::Problem* problem) {
    if (!problem)
        return nullptr;
    const int formulation = Project::formulation();
    if (formulation == 2) {
        mpl::Variable* lambda = addVariable(-mpl::infinity, mpl::infinity, 0, false);
        lambda->setName("lambda");
        lambda->activate(problem);
        addCoefficient(lambda, objectiveRow(), 1.0);
        lambdas_.emplace_back(problem, lambda);
        mpl::Variable* unit = addVariable(1.0, 1.0, 0, false);
        unit->activate(problem);
        unitVariables_.emplace_back(problem, unit);
        return problem;
    }
    if (formulation == 4) {
        mpl::Variable* lambda = addVariable(-mpl::infinity, mpl::infinity, 0, false);
        lambda->setName("lambda");
        lambda->activate(problem);
        lambdas_.emplace_back(problem, lambda);
        mpl::Constraint* work = addConstraint('E', 0.0, 0, false);
        work->activate(problem);
        workEquations_.emplace_back(problem, work);
        addCoefficient(lambda, work, -1.0);
        addCoefficient(lambda, objectiveRow(), 1.0);
        return problem;
    }
    return nullptr;
}

mpl::Variable* Matrix::lambda(const mpl::Problem* problem) const {
    for (const auto& [p, v] : lambdas_)
        if (p == problem)
            return v;
    kfx::diagnostic(QStringLiteral("Could not find lambda variable for the problem ") + address(problem),
                    "ult::Matrix::lambda", __LINE__, __FILE__);
    return nullptr;
}

mpl::Constraint* Matrix::workEquation(const mpl::Problem* problem) const {
    for (const auto& [p, c] : workEquations_)
        if (p == problem)
            return c;
    kfx::diagnostic(QStringLiteral("Could not find eork equation constraint for the problem ") +
                        address(problem),
                    "ult::Matrix::workEquation", __LINE__, __FILE__);
    return nullptr;
}

mpl::Variable* Matrix::unitVariable(const mpl::Problem* problem) const {
    for (const auto& [p, v] : unitVariables_)
        if (p == problem)
            return v;
    return nullptr;
}

void Matrix::scaleLambda(const mpl::Problem* problem, double s) {
    mpl::Variable* column = lambda(problem);
    if (!column)
        return;
    setVariableCoefficients(column, s);
    for (auto& [p, scale] : lambdaScales_)
        if (p == problem) {
            scale *= s;
            return;
        }
    lambdaScales_.emplace_back(problem, s);
}

double Matrix::lambdaScale(const mpl::Problem* problem) const {
    for (const auto& [p, scale] : lambdaScales_)
        if (p == problem)
            return scale;
    return 1.0;
}

double Matrix::adequacyValue(mpl::Problem* problem) const {
    mpl::Variable* column = lambda(problem);
    return column ? column->value(problem) * problem->scale() * lambdaScale(problem) : 0.0;
}

} // namespace ult
