/*
 * Extends the linear program with the columns and rows that each problem needs for its load
 * factor, and remembers them in lists searched by problem pointer. Adding a problem creates these
 * entries according to the formulation; only 2 and 4 have any. Scales applied to a lambda column
 * are recorded so that adequacyValue can include them in its result. One optional extra column,
 * shared by the problems, can meet the normalisation row by itself, and restsOnNoMechanism tells
 * whether a solution uses it. A reset empties all of this and invalidates the links handed out
 * before.
 */
#include "ult/Matrix.h"

#include "kfxcore/Diagnostic.h"
#include "ult/Project.h"

#include <cmath>
#include <sstream>

namespace ult {

namespace {
/// Where the two lookups report a problem without its entry: the place the diagnostic has always
/// named, kept so that logs compared across versions match.
constexpr const char* lookupFile = ".\\Matrix";
constexpr int lambdaLine = 50;
constexpr int workEquationLine = 90;

QString address(const void* p) {
    std::ostringstream text;
    text << p;
    return QString::fromStdString(text.str());
}
} // namespace

// The link holds a weak reference to the token, so it yields null once the matrix is destroyed or
// reset, even if a matrix still lives at the same address.
Matrix* Matrix::reached(const Link& link) {
    const std::shared_ptr<Matrix* const> target = link.lock();
    return target ? *target : nullptr;
}

Matrix::Matrix(int formulation) : formulation_(formulation), token_(std::make_shared<Matrix* const>(this)) {
    setFeedback(&feedback_);
    // The base constructor made the first problem without reaching addProblem of this class.
    addProblemVariables(currentProblem() ? currentProblem() : firstProblem());
}

// Detaches feedback_ before the members and then the base part are destroyed.
Matrix::~Matrix() { setFeedback(nullptr); }

void Matrix::reset() {
    mpl::Matrix::reset();
    // The lists hold plain pointers to rows, columns and problems of the program just reset, so
    // they must be emptied with it. The formulation is kept.
    lambdas_.clear();
    unitVariables_.clear();
    workEquations_.clear();
    lambdaScales_.clear();
    normalisationRow_ = nullptr;
    normalisationCoefficient_ = 1.0;
    factorScale_ = 1.0;
    hasFactorScale_ = false;
    noMechanism_ = nullptr;
    noMechanismRow_ = nullptr;
    noMechanismFull_ = 0.0;
    setNoMechanismColumn(false);
    // Replacing the token drops its only lasting owner, which expires every link taken before the
    // reset.
    token_ = std::make_shared<Matrix* const>(this);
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
    const int formulation = formulation_;
    if (formulation == 2) {
        // Free in sign, with coefficient 1 in the objective row, so the objective gains exactly
        // the value of lambda.
        mpl::Variable* lambda = addVariable(-mpl::infinity, mpl::infinity, 0, false);
        lambda->setName("lambda");
        lambda->activate(problem);
        addCoefficient(lambda, objectiveRow(), 1.0);
        lambdas_.emplace_back(problem, lambda);
        // Equal bounds fix this column at 1, so its coefficient in a row acts as a constant term
        // of that row.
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
        // With lambda entered at -1 and a right side of 0, the equality makes lambda the sum of
        // the row's other terms: if they add up to 3.5, lambda is 3.5.
        mpl::Constraint* work = addConstraint('E', 0.0, 0, false);
        work->activate(problem);
        workEquations_.emplace_back(problem, work);
        addCoefficient(lambda, work, -1.0);
        addCoefficient(lambda, objectiveRow(), 1.0);
        return problem;
    }
    // Any other formulation adds nothing. The null answers only that; addProblem still returns the
    // problem it made.
    return nullptr;
}

mpl::Variable* Matrix::lambda(const mpl::Problem* problem) const {
    for (const auto& [p, v] : lambdas_)
        if (p == problem)
            return v;
    kfx::diagnostic(QStringLiteral("Could not find lambda variable for the problem ") + address(problem),
                    "ult::Matrix::lambda", lambdaLine, lookupFile);
    return nullptr;
}

// Only formulation 4 fills this list; under any other, each call reports a diagnostic and returns
// null.
mpl::Constraint* Matrix::workEquation(const mpl::Problem* problem) const {
    for (const auto& [p, c] : workEquations_)
        if (p == problem)
            return c;
    kfx::diagnostic(QStringLiteral("Could not find eork equation constraint for the problem ") +
                        address(problem),
                    "ult::Matrix::workEquation", workEquationLine, lookupFile);
    return nullptr;
}

mpl::Variable* Matrix::unitVariable(const mpl::Problem* problem) const {
    for (const auto& [p, v] : unitVariables_)
        if (p == problem)
            return v;
    // Unlike the two lookups above, a miss is silent here.
    return nullptr;
}

void Matrix::scaleLambda(const mpl::Problem* problem, double s) {
    mpl::Variable* column = lambda(problem);
    if (!column)
        return;
    setVariableCoefficients(column, s);
    for (auto& [p, scale] : lambdaScales_)
        if (p == problem) {
            // Repeated scalings multiply: 2 and then 5 are recorded as 10.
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

// A column value of 0.5 with problem scale 4 and lambda scale 10 gives 20. A problem without a
// lambda column gives 0, after the diagnostic from lambda.
double Matrix::adequacyValue(mpl::Problem* problem) const {
    mpl::Variable* column = lambda(problem);
    return column ? column->value(problem) * problem->scale() * lambdaScale(problem) : 0.0;
}

// Averages the sizes of the nonzero, finite coefficients in the problem's work row: 2, -4 and 0
// give 3. It searches the lists itself, so a problem without a work row gives 0 with no
// diagnostic.
double Matrix::meanWorkTerm(const mpl::Problem* problem) const {
    const mpl::Constraint* work = nullptr;
    const mpl::Variable* factor = nullptr;
    for (const auto& [p, c] : workEquations_)
        if (p == problem)
            work = c;
    for (const auto& [p, v] : lambdas_)
        if (p == problem)
            factor = v;
    if (!work)
        return 0.0;
    double sum = 0.0;
    int count = 0;
    for (const mpl::Variable* v : variables()) {
        // Lambda and the no-mechanism column are left out, so the mean reflects only the other
        // columns of the row.
        if (!v || v == factor || v == noMechanism_)
            continue;
        for (const mpl::Coefficient* c : v->coefficients()) {
            if (c->row() != work)
                continue;
            const double x = std::fabs(c->currentValue());
            if (x > 0.0 && std::isfinite(x)) {
                sum += x;
                ++count;
            }
        }
    }
    return count ? sum / count : 0.0;
}

void Matrix::setFactorScale(double value) {
    // Written as a negated comparison so that NaN is rejected too; a rejected value leaves the
    // previous scale in place.
    if (!(value > 0.0) || !std::isfinite(value))
        return;
    factorScale_ = value;
    hasFactorScale_ = true;
}

void Matrix::addNoMechanismColumn(mpl::Constraint* normalisation, double factor) {
    // At most one such column exists until the next reset; further calls do nothing.
    if (noMechanism_ || !normalisation)
        return;
    // Taken before the column joins the row, so its own coefficient does not affect the mean.
    const double mean = averageCoefficientInRow(normalisation);
    const double k = std::isfinite(mean) && mean > 0.0 ? mean : 1.0;
    // The value at which the column alone satisfies the row: right side 10 and k 2 give 5. With
    // factor 1000 and problem scale 4, the work coefficient is then 1000 / (4 * 5) = 50; at 5 the
    // column adds 250, reported as 1000.
    const double full = normalisation->rhs() / k;
    if (!(full > 0.0) || !std::isfinite(full))
        return;
    mpl::Variable* column = addVariable(0.0, mpl::infinity);
    column->setName("noMechanism");
    addCoefficient(column, normalisation, k);
    // At its full value the column adds factor / scale to the problem's objective, which the
    // problem reports times its scale.
    for (mpl::Problem* problem : problems())
        if (mpl::Constraint* work = workEquation(problem))
            addCoefficient(column, work, factor / (problem->scale() * full));
    noMechanism_ = column;
    noMechanismRow_ = normalisation;
    noMechanismFull_ = full;
    setNoMechanismColumn(true);
}

bool Matrix::restsOnNoMechanism(mpl::Problem* problem) const {
    if (!noMechanism_ || !problem)
        return false;
    // The full value is worked out again from the row's present right side and coefficient, since
    // either may differ from when the column was added. The stored value serves if that gives
    // nothing positive and finite.
    double full = noMechanismFull_;
    if (const mpl::Coefficient* k = noMechanism_->coefficient(noMechanismRow_)) {
        const double now = noMechanismRow_->rhs() / k->value();
        if (std::isfinite(now) && now > 0.0)
            full = now;
    }
    // The threshold is relative, so tiny solver residues do not count: with a full value of 5, the
    // column must exceed 0.000005.
    return noMechanism_->value(problem) > 1e-6 * full;
}

} // namespace ult
