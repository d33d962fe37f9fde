/*
 * Adds free columns to an LP for the upper bits of a point's mask and keeps pointers to them. The
 * point also holds a link to the program that received the columns, and variables answers with
 * them only while that program is reached.
 */
#include "ult/ForcePoint.h"

#include "kfx/object/XmlAttrib.h"
#include "mpl/Variable.h"
#include "ult/Matrix.h"

#include <atomic>

namespace ult {

namespace {
const QString forcePointTag = QStringLiteral("ult_ForcePoint");
const QString pointClass = QStringLiteral("ult::ForcePoint");
} // namespace

KFX_DEFINE_OBJECT(ForcePoint, kfx::Point)
KFX_DEFINE_LEVEL_XML(ForcePoint, forcePointTag, pointClass)

void ForcePoint::describeAttributes(kfx::AttributeSet& lists) {
    // One bit per column the point adds.
    lists.xml.push_back(kfx::XmlAttribute<ForcePoint, int>::make(&ForcePoint::xTerms, &ForcePoint::setXTerms,
                                                                 "xTerms", forcePointTag)
                            ->ranged(kfx::ValueRange::between(0, 65535)));
    lists.xml.push_back(
        kfx::XmlAttribute<ForcePoint, int>::make(&ForcePoint::id, &ForcePoint::setId, "id", forcePointTag)
            ->ranged(kfx::ValueRange()));
}

ForcePoint::ForcePoint()
    : variables_(std::make_unique<BaseContainer<mpl::Variable>>(QStringLiteral("variables"))) {}

// Makes no container, which is why createVariables and variables both check for one.
ForcePoint::ForcePoint(int prototype) : kfx::Point(prototype) {}

ForcePoint::~ForcePoint() { levelContainers_.clear(); }

int ForcePoint::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void ForcePoint::createVariables(Matrix& program) {
    const int mask = xTerms_;
    Matrix* matrix = &program;
    if (!variables_)
        variables_ = std::make_unique<BaseContainer<mpl::Variable>>(QStringLiteral("variables"));
    // Pointers into another or a reset program are dropped before the link is renewed; for the
    // same program the earlier ones stay.
    if (Matrix::reached(program_) != matrix) {
        variables_->clear();
        program_ = program.link();
    }
    // Bits 0 to 3 make no column here. A mask of 48 gives two, tagged 16 and 32.
    for (int p = 4; p <= 15; ++p) {
        const int bit = 1 << p;
        if (!(mask & bit))
            continue;
        // Unbounded on both sides, so the solved value may take either sign.
        auto* column = new mpl::Variable(-mpl::infinity, mpl::infinity, 0);
        column->setKind(1);
        matrix->appendVariable(column);
        column->setTag(bit);
        variables_->add(column);
    }
}

std::vector<mpl::Variable*> ForcePoint::variables() const {
    if (!variables_ || !Matrix::reached(program_))
        return {};
    return variables_->elements();
}

} // namespace ult
