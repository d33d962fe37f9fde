/*
 * Ties a calculation point to equality rows in a Matrix and reads its results from the duals of
 * those rows. setXTerms() creates one tagged row per mask bit, addLoad() puts forces on the
 * right-hand sides, and refreshed() fetches the duals. Stored row pointers are used only while
 * program_ still reaches its matrix; after that, refreshed() answers from cached_.
 */
#include "ult/CalculationPoint.h"

#include "kfx/model/BaseLoad.h"
#include "kfx/object/XmlAttrib.h"
#include "mpl/Constraint.h"
#include "ult/Matrix.h"

#include <QTextStream>

namespace ult {

namespace {
const QString pointTag = QStringLiteral("ult_CalculationPoint");
// Entry i belongs to code 1 << i, the same order slot() uses: dValMX has index 3 and code 8.
const char* const componentKeys[6] = {"dValFX", "dValFY", "dValFZ", "dValMX", "dValMY", "dValMZ"};
} // namespace

KFX_DEFINE_OBJECT(CalculationPoint, eng::CalculationPoint)

void CalculationPoint::describeAttributes(kfx::AttributeSet& lists) {
    // Reading an attribute takes the current dual where a row exists, while setting one fills only
    // the cache.
    for (int i = 0; i < 6; ++i) {
        const int code = 1 << i;
        lists.xml.push_back((new kfx::XmlAttribute<CalculationPoint, double>(
                                 [code](const CalculationPoint& p) { return p.refreshed(code); },
                                 [code](CalculationPoint& p, const double& v) { p.storeCached(code, v); },
                                 componentKeys[i], pointTag))
                                ->ranged(kfx::ValueRange()));
    }
    // One bit per column the point adds.
    lists.xml.push_back(
        (new kfx::XmlAttribute<CalculationPoint, int>(
             [](const CalculationPoint& p) { return p.xTerms(); },
             [](CalculationPoint& p, const int& mask) { p.replaceXTerms(mask); }, "xTerms", pointTag))
            ->ranged(kfx::ValueRange::between(0, 65535)));
}

CalculationPoint::CalculationPoint() = default;

// Records the mask alone; rows appear once setXTerms() gets a matrix.
CalculationPoint::CalculationPoint(double x, double y, double z, unsigned mask)
    : eng::CalculationPoint(x, y, z), xTerms_(static_cast<int>(mask)) {}

CalculationPoint::CalculationPoint(int prototype) : eng::CalculationPoint(prototype) {}

CalculationPoint::~CalculationPoint() = default;

void CalculationPoint::print(QTextStream& stream) const {
    eng::CalculationPoint::print(stream);
    stream << className().toQString() << '\n';
}

QDomElement CalculationPoint::xmlElement(QDomDocument&, QDomNode&, bool) { return QDomElement(); }

// Accepts single bits from 1 to 32: code 8 gives 3, while 3 or 64 gives -1.
int CalculationPoint::slot(int code) {
    for (int i = 0; i < 6; ++i)
        if (code == (1 << i))
            return i;
    return -1;
}

void CalculationPoint::setXTerms(Matrix& program, int mask) {
    constraints_.clear();
    program_ = program.link();
    // Mask 5 creates rows tagged 1 and 4. The counter is wider than int so that it can pass the
    // highest mask bit without overflow.
    for (long long c = 1; c <= mask; c <<= 1)
        if (mask & c) {
            auto* row = new mpl::Constraint('E', 0.0, 0, 0, true);
            row->setTag(static_cast<int>(c));
            program.appendConstraint(row);
            constraints_.push_back(row);
        }
    xTerms_ = mask;
}

void CalculationPoint::replaceXTerms(int mask) {
    // The mask is recorded even when no matrix is reached; rows are rebuilt only when one is.
    storeXTerms(static_cast<unsigned>(mask));
    if (Matrix* program = Matrix::reached(program_))
        setXTerms(*program, mask);
}

std::vector<mpl::Constraint*> CalculationPoint::constraints() const {
    return Matrix::reached(program_) ? constraints_ : std::vector<mpl::Constraint*>();
}

mpl::Constraint* CalculationPoint::constraint(int code) const {
    if (!Matrix::isReached(program_))
        return nullptr;
    for (mpl::Constraint* row : constraints_)
        if (row->tag() == code)
            return row;
    return nullptr;
}

mpl::Constraint* CalculationPoint::addConstraint(mpl::Constraint* row) {
    auto* program = dynamic_cast<Matrix*>(row ? row->matrix() : nullptr);
    if (!program)
        return nullptr;
    // All kept rows belong to one matrix, so a row from another matrix first drops the earlier
    // pointers. The row must already be in its matrix, as it is not appended here.
    if (Matrix::reached(program_) != program) {
        constraints_.clear();
        program_ = program->link();
    }
    constraints_.push_back(row);
    return row;
}

void CalculationPoint::addLoad(const kfx::BaseLoad& load) {
    Matrix* matrix = Matrix::reached(program_);
    if (!matrix)
        return;
    // Loads add up: 3 and then 2 on the same row raise its right-hand side by 5. Rows with other
    // tags keep theirs.
    for (mpl::Constraint* row : constraints_) {
        if (row->tag() == 1)
            matrix->changeRhs(row, row->rhs() + load.FX());
        else if (row->tag() == 2)
            matrix->changeRhs(row, row->rhs() + load.FY());
        else if (row->tag() == 4)
            matrix->changeRhs(row, row->rhs() + load.FZ());
    }
}

double CalculationPoint::refreshed(int code) const {
    const int i = slot(code);
    if (i < 0)
        return 1e30;
    // Copying the dual lets the last value read outlive the matrix.
    if (const mpl::Constraint* row = constraint(code))
        cached_[static_cast<std::size_t>(i)] = row->dual();
    return cached_[static_cast<std::size_t>(i)];
}

void CalculationPoint::storeCached(int code, double value) {
    if (const int i = slot(code); i >= 0)
        cached_[static_cast<std::size_t>(i)] = value;
}

double CalculationPoint::solvedComponent(unsigned code) const {
    // Testing the upper bound first keeps the cast to int in range.
    if (code > 32 || slot(static_cast<int>(code)) < 0)
        return 1e30;
    return refreshed(static_cast<int>(code));
}

double CalculationPoint::solvedOf(int code) const {
    // Unlike refreshed(), this never uses the cache: a component outside the mask or without a
    // reachable row counts as 0.
    if (!(xTerms_ & code))
        return 0.0;
    const mpl::Constraint* row = constraint(code);
    return row ? row->dual() : 0.0;
}

void CalculationPoint::activate() {
    if (isActive())
        return;
    eng::CalculationPoint::activate();
}

} // namespace ult
