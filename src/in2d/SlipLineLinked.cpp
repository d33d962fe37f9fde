/*
 * Makes a pair of coincident slip-lines assemble as one: the owner hands each assembly call to its
 * partner first and then adds its own contribution to the same rows. Without a partner only the
 * own contribution remains, and the line never counts as lying on a free boundary.
 */
#include "in2d/SlipLineLinked.h"

#include "in2d/Zone.h"
#include "mpl/Matrix.h"

namespace in2d {

KFX_DEFINE_OBJECT(SlipLineLinked, SlipLine)

void SlipLineLinked::describeAttributes(kfx::AttributeSet&) {}

SlipLineLinked::SlipLineLinked() = default;

SlipLineLinked::SlipLineLinked(const lo::PotentialConnection& candidate) : SlipLine(candidate) {}

SlipLineLinked::~SlipLineLinked() = default;

bool SlipLineLinked::isOnFreeBoundary() const { return partner_ && SlipLine::isOnFreeBoundary(); }

void SlipLineLinked::addNodePairTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second,
                                      bool atFirst, bool atSecond, dlo::PairingContext& context) {
    if (partner_) {
        // The flags are cleared on a copy, so the owner's own terms still see the caller's flags
        // and the loads enter once per pair.
        dlo::PairingContext plain = context;
        plain.free = plain.symmetry = plain.twinShared = false;
        plain.loads = false;
        partner_->addNodePairTerms(type, first, second, atFirst, atSecond, plain);
        addOwnTerms(type, first, second, atFirst, atSecond, context);
        return;
    }
    const Zone* z = planeZone();
    // A null zone does not stop the terms; only a count of exactly one does.
    if (z && z->numberOfMaterials() == 1)
        return;
    addOwnTerms(type, first, second, atFirst, atSecond, context);
}

void SlipLineLinked::addLinkCoefficients(mpl::Matrix& matrix, mpl::Constraint* shearRow,
                                         mpl::Constraint* normalRow, mpl::Constraint* rotationRow) {
    if (partner_)
        partner_->addLinkCoefficients(matrix, shearRow, normalRow, rotationRow);
    SlipLine::addLinkCoefficients(matrix, shearRow, normalRow, rotationRow);
}

} // namespace in2d
