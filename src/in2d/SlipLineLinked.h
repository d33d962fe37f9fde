#pragma once

#include "in2d/SlipLine.h"

namespace in2d {

/// One of two coincident slip-lines in series on a boundary with an engineered element. The owner
/// (a member of the zone) holds its partner; both write the same compatibility terms, so the
/// jump across the boundary is the sum of theirs. The owner dissipates with the materials before
/// the element in the zone's list, the partner with those after it.
class SlipLineLinked : public SlipLine {
    KFX_OBJECT(SlipLineLinked, SlipLine)
public:
    SlipLineLinked();
    explicit SlipLineLinked(const lo::PotentialConnection& candidate);
    ~SlipLineLinked() override;
    SlipLineLinked* create() const override { return new SlipLineLinked(); }

    /// Takes the partner (owned).
    void setPartner(std::unique_ptr<SlipLineLinked> partner) { partner_ = std::move(partner); }
    SlipLineLinked* partner() const { return partner_.get(); }

    /// With a partner, the zone's free flag; the partner itself is never on a free boundary, so it
    /// gets its rows there.
    bool isOnFreeBoundary() const override;
    /// The partner's terms first (no loads, no boundary flags), then its own. A partner in a zone
    /// with a single material adds nothing.
    void addNodePairTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second, bool atFirst,
                          bool atSecond, dlo::PairingContext& context) override;
    void addLinkCoefficients(mpl::Matrix& matrix, mpl::Constraint* shearRow, mpl::Constraint* normalRow,
                             mpl::Constraint* rotationRow) override;

protected:
    bool isLinked() const override { return true; }
    bool hasPartner() const override { return partner_ != nullptr; }

private:
    std::unique_ptr<SlipLineLinked> partner_;
};

} // namespace in2d
