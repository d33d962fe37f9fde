#pragma once

#include "dlo/EndValues.h"
#include "geometry/Transformation.h"
#include "lo/Connection.h"
#include "lo/ConnectionLPBlock.h"

namespace ult {
class CalculationPoint;
class Matrix;
} // namespace ult

namespace dlo {

class Node;
class Zone;

/// What every pairing of a discontinuity's terms shares: copies of the zone's flags, whether the
/// end nodes share a zone through their twin points, whether the zone's loads take part (the
/// first pairing only) and the zone's load sign.
struct PairingContext {
    Zone* zone = nullptr;
    bool free = false;
    bool symmetry = false;
    bool twinShared = false;
    /// The zone's fixed and adequacy load resultants enter this pairing.
    bool loads = false;
    double sign = -1.0;
};

/// The node pairings of a discontinuity's terms: calculation points at both ends, twin points at
/// both ends, the start's twin point with the end's calculation point, and the reverse.
enum class Pairing : int { Points = 1, Twins = 2, StartTwin = 3, EndTwin = 4 };

/// A potential discontinuity (slip-line) between two nodes of one discontinuity zone: the member
/// of the discontinuity layout's linear program. Beside the main block of the ground structure it
/// has a twin block, used when both end nodes carry twin points on a common zone. When it is
/// attached to its zone it makes its blocks; its terms go pairing by pairing to a hook that the
/// concrete slip-line implements. Never made by class name.
class Discontinuity : public lo::Connection {
    KFX_OBJECT(Discontinuity, lo::Connection)
public:
    Discontinuity(lo::Node* start, lo::Node* end);
    explicit Discontinuity(const lo::PotentialConnection& candidate);
    Discontinuity();
    ~Discontinuity() override;
    Discontinuity* create() const override { return nullptr; }

    /// Makes the LP blocks when the discontinuity gets its zone, then the object behaviour.
    void parentChanged(kfx::Parent* newParent) override;
    /// Pairings 1, then 2 when the ends share a twin zone, 3 when the start has a twin point and 4
    /// when the end has one; only the first carries the zone's loads.
    void addLPTerms() override;
    /// 1.0 on a symmetry boundary; otherwise the largest of 1.0 and the checks of the zone's
    /// layout-optimisation definitions.
    double violation() const override;
    /// The same with the definitions of the listing zone when it is the discontinuity's zone.
    double violation(const lo::Zone& listing,
                     const std::vector<const lo::PhysicalDefinition*>& definitions) const override;
    /// Lets the zone's layout-optimisation definitions renew their terms (not on symmetry).
    virtual void updateMaterialTerms();
    void updateLPTerms() override { updateMaterialTerms(); }
    /// Marks the variables of both blocks removed; the rows stay.
    void removeLPVariables() override;
    /// Whether the end nodes share a zone through their twin points.
    virtual bool hasTwinZone() const;
    bool usesBoundaryLayout() const override { return hasTwinZone(); }
    /// A discontinuity intersection (numbers 1.0 and 2.0) with another discontinuity; null for
    /// any other member. The caller owns it.
    lo::Intersection* intersection(const lo::Connection& other) const override;

    // ---- hooks of the concrete slip-line ----
    /// Ties this discontinuity to two coincident ones of the adjacent solids; nothing here.
    virtual void linkCoincident(Discontinuity* first, Discontinuity* second);
    /// The solved jumps of the main block, of the twin block, and the forces across the
    /// discontinuity (shear, normal, moment as x, y and rotation about z); null here.
    virtual const kfx::Transformation* firstTransformation() const { return nullptr; }
    virtual const kfx::Transformation* secondTransformation() const { return nullptr; }
    virtual const kfx::Transformation* thirdTransformation() const { return nullptr; }
    /// The dual values at the point a fraction t (0 at the start node, 1 at the end node) along
    /// the discontinuity, straight between those of its end nodes; false where it cannot tell (here).
    virtual bool endValuesAlong(double t, EndValues& values) const;
    /// The forces across the piece of this discontinuity from `from` to `to` (in its own direction)
    /// whose ends carry the given dual values: shear, normal and moment about the piece's middle
    /// as x, y and rotation about z, as the third transformation gives them for the whole; false
    /// where it cannot tell (here).
    virtual bool pieceForces(const geometry::Point& from, const geometry::Point& to, const EndValues& atFrom,
                             const EndValues& atTo, kfx::Transformation& forces) const;
    /// Chooses the two points and end flags of a pairing and calls addNodePairTerms.
    virtual void addTermsOfType(int type, PairingContext& context);
    /// Adds the terms of one pairing; nothing here. Compatibility terms go to the first point's
    /// rows only with atFirst, to the second's only with atSecond.
    virtual void addNodePairTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second,
                                  bool atFirst, bool atSecond, PairingContext& context);
    virtual ult::CalculationPoint* startTwinPoint() const;
    virtual ult::CalculationPoint* endTwinPoint() const;
    /// The zone's free flag of the solve.
    virtual bool isOnFreeBoundary() const;

    /// The compatibility terms of a pairing: the shear, normal and rotation jumps of the block
    /// the pairing uses (the twin block for pairing 2) in the x, y and rotation rows of the points.
    void addCompatibilityTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second,
                               bool atFirst, bool atSecond, bool twinShared);

    /// The twin-block variable of a kind code; null when the block is empty or the kind absent.
    mpl::Variable* twinVariable(int kind) const;
    const lo::ConnectionLPBlock& twinBlock() const { return twin_; }
    /// The variable of a kind in the block that a pairing uses.
    mpl::Variable* pairingVariable(int type, int kind, bool twinShared) const;
    /// The owning zone as a discontinuity zone; null when it is none.
    Zone* discontinuityZone() const;
    /// The program of the run the member's zone was prepared for; null before.
    ult::Matrix* program() const;

private:
    void createBlocks();

    lo::ConnectionLPBlock twin_;
    bool blocksMade_ = false;
    // As lo::Connection keeps its zone: the parent at the last change and its cast.
    const kfx::Parent* zoneParent_ = nullptr;
    Zone* zone_ = nullptr;
};

} // namespace dlo
