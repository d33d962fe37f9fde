#pragma once

#include "eng/CalculationPoint.h"
#include "ult/Matrix.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kfx {
class BaseLoad;
}
namespace mpl {
class Constraint;
}

namespace ult {

/// A point at which the LP has equilibrium equations: one equality row per component chosen by
/// the mask "xTerms" (1 FX, 2 FY, 4 FZ, 8 MX, 16 MY, 32 MZ; the code is the row's tag). After a
/// solve the dual of each row is the point's solved component. Made again for every solve and
/// never written to a project file. The rows belong to the program they were made in: once it is
/// reset or gone the point answers no row until it makes new ones.
class CalculationPoint : public eng::CalculationPoint {
    KFX_OBJECT(CalculationPoint, eng::CalculationPoint)
public:
    CalculationPoint();
    /// A point at (x, y, z) with the mask stored; its rows are made by createConstraints.
    CalculationPoint(double x, double y, double z, unsigned mask);
    /// The prototype constructor.
    explicit CalculationPoint(int prototype);
    ~CalculationPoint() override;
    CalculationPoint* create() const override { return new CalculationPoint(); }

    /// The point's own output, then the class name on a line of its own.
    void print(QTextStream& stream) const override;

    /// Writes nothing: calculation points are not part of a project file.
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;

    /// Makes the rows of the stored mask in the program.
    virtual void createConstraints(Matrix& program) { setXTerms(program, xTerms_); }
    /// Adds FX, FY and FZ of the load to the right-hand sides of the rows tagged 1, 2 and 4.
    virtual void addLoad(const kfx::BaseLoad& load);
    /// The solved component of a code (refreshing its cached value); 1e30 for a code not in the table.
    virtual double solvedComponent(unsigned code) const;
    /// The first row tagged code; null when there is none (or its matrix was replaced).
    virtual mpl::Constraint* constraint(int code) const;
    /// The rows, in increasing code order; empty once their matrix was replaced.
    virtual std::vector<mpl::Constraint*> constraints() const;
    /// Appends a row of a program (the rows of another program are dropped first); the mask is
    /// not changed. A row that no program holds is refused (null).
    virtual mpl::Constraint* addConstraint(mpl::Constraint* row);
    /// Stores the mask; the rows stay as they are.
    virtual void storeXTerms(const unsigned& mask) { xTerms_ = static_cast<int>(mask); }
    virtual int xTerms() const { return xTerms_; }
    /// Replaces the point's list by one new row per set bit of the mask in the program (the rows
    /// made before stay in their program).
    virtual void setXTerms(Matrix& program, int mask);
    /// Stores the mask and, while the point's rows are reached, makes its rows again in their
    /// program.
    void replaceXTerms(int mask);

    mpl::Constraint* constraintX() const { return (xTerms_ & 1) ? constraint(1) : nullptr; }
    mpl::Constraint* constraintY() const { return (xTerms_ & 2) ? constraint(2) : nullptr; }
    mpl::Constraint* constraintZ() const { return (xTerms_ & 4) ? constraint(4) : nullptr; }
    /// The dual of the row of the code in the current problem; 0 without the row.
    double solvedX() const { return solvedOf(1); }
    double solvedY() const { return solvedOf(2); }
    double solvedZ() const { return solvedOf(4); }

    /// The cached value of a code after refreshing it from its row, when there is one.
    double refreshed(int code) const;
    void storeCached(int code, double value);

    void activate() override;

private:
    double solvedOf(int code) const;
    /// Index of a code in the cached values; -1 for a code not in the table.
    static int slot(int code);

    int xTerms_ = 0;
    mutable std::array<double, 6> cached_{};
    std::vector<mpl::Constraint*> constraints_;
    Matrix::Link program_;
};

} // namespace ult
