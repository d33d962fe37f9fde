#pragma once

#include <vector>

namespace mpl {

class Constraint;
class Matrix;
class Problem;
class Variable;

/// The entry of one column in one row.
class Coefficient {
public:
    Coefficient() = default;
    virtual ~Coefficient() = default;
    Coefficient(const Coefficient&) = delete;
    Coefficient& operator=(const Coefficient&) = delete;

    /// The effective value (for a factored coefficient, in the matrix's current problem).
    virtual double value() const { return value_; }
    /// The second value accessor; the same as value().
    virtual double currentValue() const { return value_; }
    /// Whether the value depends on the problem solved (FactoredCoefficient): the back ends send
    /// such coefficients again for each problem.
    virtual bool isFactored() const { return false; }
    /// Multiplies the stored value and records the coefficient as changed in its column, so that
    /// a back end that already holds the column receives the new value.
    virtual void scale(double factor);

    /// Stores the row and the value; the column passes 0 while its matrix builds only the pattern
    /// of rows (CoefficientResetter).
    void set(Constraint* row, double value);
    Constraint* row() const { return row_; }
    /// Detaches the coefficient from a row that is being deleted; back ends skip it from then on.
    void clearRow() { row_ = nullptr; }
    /// The stored value, before any factor.
    double storedValue() const { return value_; }

    /// The column that owns this coefficient (null for a free-standing one).
    Variable* column() const { return column_; }
    void setColumn(Variable* column) { column_ = column; }

private:
    double value_ = 0.0;
    Constraint* row_ = nullptr;
    Variable* column_ = nullptr;
};

/// Multipliers of factored coefficients. The plain form answers factor1 for every problem.
class Factors {
public:
    Factors() = default;
    virtual ~Factors() = default;

    /// The factor in the problem current (may be null); extra (may be null) is the coefficient's
    /// scalar.
    virtual double value(Problem* current, double* extra) const;

    double factor1() const { return factor1_; }
    double factor2() const { return factor2_; }
    double factor3() const { return factor3_; }
    void setFactor1(double f) { factor1_ = f; }
    void setFactor2(double f) { factor2_ = f; }
    void setFactor3(double f) { factor3_ = f; }

private:
    double factor1_ = 1.0;
    double factor2_ = 1.0;
    double factor3_ = 1.0;
};

/// Factors with one entry per problem: a constant, or a callback of six constants.
class ProblemFactors : public Factors {
public:
    /// Callback (a, b, c, d, e, f, extra) → factor.
    using Function = double (*)(double*, double*, double*, double*, double*, double*, double*);

    struct Entry {
        Problem* problem = nullptr;
        Function callback = nullptr;
        double c[6] = {0, 0, 0, 0, 0, 0};
    };

    ProblemFactors();
    ~ProblemFactors() override;
    ProblemFactors(const ProblemFactors&) = delete;
    ProblemFactors& operator=(const ProblemFactors&) = delete;

    /// The factor of the problem current.
    double value(Problem* current, double* extra) const override;

    /// Appends a constant factor for a problem (a second entry for the same problem is never found).
    void add(Problem* problem, double factor);
    /// Appends a callback entry; the constants are copied.
    void addFunction(Problem* problem, Function callback, const double& c1, const double& c2,
                     const double& c3, const double& c4, const double& c5, const double& c6);
    /// The factor of a problem; 1.0 with a developer diagnostic when it has no entry.
    double factor(Problem* problem, double* extra = nullptr) const;

    /// Removes every entry; the factors and their users stay. The all-zero flag is set again.
    void clear();
    /// True while every constant added is exactly 0.
    bool allZero() const { return allZero_; }
    const std::vector<Entry*>& entries() const { return entries_; }

private:
    std::vector<Entry*> entries_;
    bool allZero_ = true;
};

/// A coefficient whose value is its stored value times the factor of its factors object.
class FactoredCoefficient : public Coefficient {
public:
    FactoredCoefficient() = default;
    FactoredCoefficient(Factors* factors, double scalar) : factors_(factors), scalar_(scalar) {}

    /// Stored value times the factor for the current problem of the column's matrix (times 1
    /// without a factors object).
    double value() const override;
    double currentValue() const override { return value(); }
    bool isFactored() const override { return true; }

    Factors* factors() const { return factors_; }
    double scalar() const { return scalar_; }

private:
    Factors* factors_ = nullptr;
    mutable double scalar_ = 0.0;
};

/// While it lives, the columns of one matrix store 0 for every coefficient they create or change:
/// only the pattern of rows is built. The matrix's earlier state comes back when it ends (resetters
/// nest), and other matrices (another solve's) keep their values. Null guards nothing.
class CoefficientResetter {
public:
    explicit CoefficientResetter(Matrix* matrix);
    ~CoefficientResetter();
    CoefficientResetter(const CoefficientResetter&) = delete;
    CoefficientResetter& operator=(const CoefficientResetter&) { return *this; }

private:
    Matrix* matrix_;
};

} // namespace mpl
