#pragma once

#include "kfxcore/Feedback.h"
#include "mpl/Matrix.h"

#include <memory>
#include <utility>
#include <vector>

namespace ult {

/// The linear program of the ultimate-limit layer: the math-programming matrix with one free
/// load-factor variable "lambda" per problem (one problem per load case) and, in formulation 4,
/// one work equation per problem: (load work added by the layers above) - lambda = 0, with lambda
/// in the objective, so that the optimum of a problem is its adequacy factor. Owned by the solve
/// run of one project (SolveRun); a reset or its end ends every row and column it held. Its solves
/// report to the run's feedback; until it has one, to a feedback that drops everything.
class Matrix : public mpl::Matrix {
public:
    /// A program of the load-factor formulation given (2 or 4 add entries per problem).
    explicit Matrix(int formulation = 4);
    ~Matrix() override;
    /// The load-factor formulation of the program.
    int formulation() const { return formulation_; }

    /// A new problem with its lambda (and work equation, per the formulation).
    /// Empties the matrix as the base does; everything kept of it before is no longer reached.
    void reset() override;
    mpl::Problem* addProblem() override;
    mpl::Constraint* resetObjective() override;

    /// Makes the per-problem entries of the formulation for the problem; null when the
    /// formulation adds nothing (only 2 and 4 do).
    mpl::Problem* addProblemVariables(mpl::Problem* problem);
    /// The load-factor variable of a problem; null, with a diagnostic, when it has none.
    mpl::Variable* lambda(const mpl::Problem* problem) const;
    /// The work equation of a problem; null, with a diagnostic, when it has none.
    mpl::Constraint* workEquation(const mpl::Problem* problem) const;
    /// The unit variable of a problem (formulation 2); null when it has none.
    mpl::Variable* unitVariable(const mpl::Problem* problem) const;

    /// Multiplies every coefficient of the problem's load-factor column by s (to scale the LP)
    /// and remembers it: the column's value is then the adequacy factor divided by s.
    void scaleLambda(const mpl::Problem* problem, double s);
    /// The product of the scales the problem's load-factor column was given; 1 when none.
    double lambdaScale(const mpl::Problem* problem) const;
    /// The adequacy factor of the problem's last solution: its load-factor column's value times
    /// the problem's scale (that of its normalisation) and the column's own scale; 0 when the
    /// problem has no load-factor column.
    double adequacyValue(mpl::Problem* problem) const;

    /// The row that holds the work of the adequacy loads at a fixed value (made by the layer that
    /// normalises the mechanism); null until it is made. It belongs to this program: a reset or a
    /// new matrix has none.
    mpl::Constraint* normalisationRow() const { return normalisationRow_; }
    void setNormalisationRow(mpl::Constraint* row) { normalisationRow_ = row; }
    /// The right-hand side given to the normalisation row and the factor of every term in it;
    /// 1.0 until a rescaling changes it.
    double normalisationCoefficient() const { return normalisationCoefficient_; }
    void setNormalisationCoefficient(double value) { normalisationCoefficient_ = value; }

    /// The mean size of the terms of a problem's work equation (the strengths and the work of the
    /// loads the adequacy factor leaves alone), without its load-factor and "no mechanism"
    /// columns; 0 when it has none (or the problem has no work equation).
    double meanWorkTerm(const mpl::Problem* problem) const;
    /// The size of adequacy factor at which the program's terms stand in balance: the mean work
    /// term over the mean term of the adequacy loads, as the program stood when the layer that
    /// normalises the mechanism first scaled it. Scaling the adequacy loads by s divides it by s,
    /// as it divides the answer, and scaling the strengths and weights multiplies both alike: the
    /// plausibility bounds of a solved value are taken relative to it, so that a load of 1e8 or a
    /// cohesion of 1e9 is answered as a load of 1 is. 1 until it is set; only a positive, finite
    /// value is taken.
    double factorScale() const { return factorScale_; }
    void setFactorScale(double value);
    bool hasFactorScale() const { return hasFactorScale_; }

    /// Adds the column that stands for "no mechanism": it alone
    /// meets the normalisation row and does, in every problem's work equation, the work of an
    /// adequacy factor `factor`. A layout in which no mechanism reaches that factor then has an
    /// optimum on this column instead of being infeasible, whose proof costs many solves. Its
    /// coefficient in the row is the mean of the row's, so the column keeps the program's scale.
    /// Once per matrix; later calls change nothing.
    void addNoMechanismColumn(mpl::Constraint* normalisation, double factor);
    bool hasNoMechanismColumn() const { return noMechanism_ != nullptr; }
    /// Whether the problem's last solution rests on the "no mechanism" column: no mechanism of
    /// the layout gives an adequacy factor below the column's. False without the column. Measured
    /// against the column's full value as the normalisation row now stands (a rescaling of the
    /// row moves it).
    bool restsOnNoMechanism(mpl::Problem* problem) const;

    /// What an object that keeps rows or columns of this program holds to reach it again: the
    /// link lapses when the program is reset or destroyed, so that nothing of an earlier program
    /// is touched. A default link reaches nothing.
    using Link = std::weak_ptr<Matrix* const>;
    Link link() const { return token_; }
    /// The program a link reaches; null once it lapsed.
    static Matrix* reached(const Link& link);
    /// Whether the link still reaches its program. Only reads the link (no count is taken), so
    /// that many threads reading duals at once do not contend for it.
    static bool isReached(const Link& link) { return !link.expired(); }

private:
    int formulation_ = 4;
    std::vector<std::pair<const mpl::Problem*, mpl::Variable*>> lambdas_;
    std::vector<std::pair<const mpl::Problem*, mpl::Variable*>> unitVariables_;
    std::vector<std::pair<const mpl::Problem*, mpl::Constraint*>> workEquations_;
    std::vector<std::pair<const mpl::Problem*, double>> lambdaScales_;
    mpl::Constraint* normalisationRow_ = nullptr;
    double normalisationCoefficient_ = 1.0;
    double factorScale_ = 1.0;
    bool hasFactorScale_ = false;
    mpl::Variable* noMechanism_ = nullptr;
    mpl::Constraint* noMechanismRow_ = nullptr;
    /// The column's value when it alone meets the normalisation row, as the column was added.
    double noMechanismFull_ = 0.0;
    std::shared_ptr<Matrix* const> token_;
    kfx::Feedback feedback_;
};

} // namespace ult
