#pragma once

#include "dlo/Discontinuity.h"
#include "in2d/MaterialSlipLine.h"

#include <cmath>
#include <memory>
#include <vector>

namespace mpl {
class Matrix;
class ProblemFactors;
} // namespace mpl
namespace ult {
class ConstraintList;
}

namespace in2d {

class Zone;

/// A potential discontinuity of the plane model between two nodes of one zone: writes its
/// compatibility terms at the nodes, the work of its zone's boundary loads, of the soil column's
/// self weight, of seismic body forces and of pore water, split between the work equations and
/// the normalisation row, and lets its zone's materials add their strength terms. After a solve
/// it reads its displacements and forces back. Never written to a project file.
class SlipLine : public dlo::Discontinuity, public MaterialSlipLine {
    KFX_OBJECT(SlipLine, dlo::Discontinuity)
public:
    SlipLine();
    SlipLine(lo::Node* start, lo::Node* end);
    explicit SlipLine(const lo::PotentialConnection& candidate);
    ~SlipLine() override;
    SlipLine* create() const override { return new SlipLine(); }
    /// A slip-line is a result of a solve: its values are read, never edited.
    bool isLocked() const override { return true; }

    // ---- LP assembly ----
    void addNodePairTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second, bool atFirst,
                          bool atSecond, dlo::PairingContext& context) override;
    /// Three link rows stating that this slip-line's jumps equal the sum of the twin-block jumps of
    /// the coincident slip-lines of the adjacent solids.
    void linkCoincident(dlo::Discontinuity* first, dlo::Discontinuity* second) override;
    /// −1 for each own main-block variable in its link row.
    virtual void addLinkCoefficients(mpl::Matrix& matrix, mpl::Constraint* shearRow,
                                     mpl::Constraint* normalRow, mpl::Constraint* rotationRow);
    /// A new plastic multiplier (0 to unlimited); the slip-line keeps no reference.
    mpl::Variable* newMultiplier();
    mpl::Variable* shearVariable() const;
    mpl::Variable* normalVariable() const;
    mpl::Variable* rotationVariable() const;
    bool hasRotationVariable() const;
    /// The shear, normal force and moment on the segment for the current solution.
    void evaluateForces(double& shear, double& normal, double& moment, bool materialCheck) const;

    // ---- results ----
    double shearDisplacement() const;
    double normalDisplacement() const;
    double rotation() const;
    double twinShearDisplacement() const;
    double twinNormalDisplacement() const;
    double twinRotation() const;
    /// Shear force of the duals minus the shear link row's dual.
    double shearForce() const;
    /// Normal force of the duals plus the normal link row's dual.
    double normalForce() const;
    double moment() const;
    double shearStress() const;
    double normalStress() const;
    geometry::Vector relativeDisplacement() const;
    void relativeDisplacements(geometry::Vector& centre, geometry::Vector& atStart,
                               geometry::Vector& atEnd) const;
    QString relativeDisplacementText() const;
    QString relativeDisplacementsText() const;
    const kfx::Transformation* firstTransformation() const override;
    const kfx::Transformation* secondTransformation() const override;
    const kfx::Transformation* thirdTransformation() const override;
    bool endValuesAlong(double t, dlo::EndValues& values) const override;
    bool pieceForces(const geometry::Point& from, const geometry::Point& to, const dlo::EndValues& atFrom,
                     const dlo::EndValues& atTo, kfx::Transformation& forces) const override;
    /// Displacement above the setting "minimumForce", or (with allowTwin) on a twin zone.
    bool isActive(bool allowTwin, bool excludeTwin) const override;
    /// The setting "minimumForce" as the last solve of the line's project started with it; before
    /// any, the project's setting.
    double minimumForce() const;
    lo::Intersection* intersection(const lo::Connection& other) const override;
    const ult::ConstraintList* linkRows() const { return linkRows_.get(); }

    // ---- arcs ----
    /// (max(−π, −maxPsiLeft), min(π, maxPsiRight)).
    void psiLimits(double& lower, double& upper) const;
    void maxPsi(double& left, double& right) const;
    /// The arc of the LP-variable export record: the angle 2·asin((L/2)/R) the slip-line would
    /// subtend as an arc of radius R = sign(δ/θ)·√((L/2)² + (δ/θ)²), with δ the shear
    /// displacement and θ the rotation. Without a rotation the line is straight (angle 0, radius
    /// infinite); a line that neither slips nor rotates has no arc (angle 0 and radius 0).
    struct RecordArc {
        double psi = 0.0;
        double radius = 0.0;
    };
    static RecordArc recordArc(double length, double shear, double rotation);
    /// The arc angle of the solved slip-line within the limits.
    static double arcAngle(double rotation, double shear, double length, double lower, double upper);
    /// The angle the solved curved slip-line subtends, positive when its centre lies left of the
    /// chord from its start node to its end node.
    double plotArcAngle() const;

    // ---- solution display ----
    /// A solution line between the ends in the current load case's lines (hidden on a twin zone,
    /// which colours it as active).
    void showSolution() override;
    /// The connection colour, or green for an arc at a limit of its angle; the arc under full or
    /// fast rotations in a solid.
    void colorActive() override;
    /// Black, except on a twin zone.
    void colorInactive() override;
    struct Appearance {
        kfx::Color colour;
        double arcAngle = 0.0;
    };
    /// What an active slip-line looks like in the current solution.
    Appearance solvedAppearance() const;

    // ---- plot ----
    /// Draws the displayed slip-line: curved (with a rotation, in a solid) as an arc of value 1
    /// when it moves (by its own jumps or its twin block's) and 0 when it does not, otherwise as
    /// a line carrying the slip that moves, with scale 1 when it moves and 0 when it does not.
    void plot(kfx::FileWriter& writer) const override;

    // ---- as the materials see it ----
    double length() const override;
    geometry::Point startPosition() const override;
    geometry::Point endPosition() const override;
    eng::Zone* slipZone() const override;
    int zoneDimension() const override;
    mpl::Constraint* constraint(int code) const override;
    mpl::Variable* newPlasticMultiplier() override { return newMultiplier(); }
    std::pair<double, double> arcAngleLimits() const override;
    DualResultants dualResultants(bool materialCheck) const override;
    mpl::Variable* componentVariable(int code) const override { return variable(code); }
    mpl::Variable* frameVariable(int code) const override { return twinVariable(code); }
    /// For a slip-line of a solid along an edge of the solid's outline: true when the solid lies
    /// on its right (it runs against an anticlockwise outline, or with a clockwise one). False
    /// for every other slip-line.
    bool boundarySense() const override;

    // ---- records ----
    std::ostream& exportLPVariables(std::ostream& out) const override;

protected:
    /// The zone as a plane zone; null when it is none.
    Zone* planeZone() const;
    /// The own terms of one pairing (the linked slip-line calls it after its partner's).
    void addOwnTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second, bool atFirst,
                     bool atSecond, dlo::PairingContext& context);
    /// Whether this is a linked slip-line (its material entries follow the pair's split).
    virtual bool isLinked() const { return false; }
    virtual bool hasPartner() const { return false; }
    /// Whether the slip-line of a solid lies along an edge of the solid's outline, on a boundary
    /// or vertex zone both its nodes share, and runs clockwise around the solid (against the edge
    /// of an anticlockwise outline, with it on a clockwise one). The signs of its displacement
    /// vectors and the turn of its transformations follow it.
    virtual bool isReversed() const;

private:
    void computePsiLimits() const;
    /// Scans the straight boundaries adjacent to the slip-line's solid (see ArcLimits) and writes
    /// its lines to the application's log.
    void limitPsiByBoundaries() const;
    double valueOf(mpl::Variable* variable) const;

    std::unique_ptr<ult::ConstraintList> linkRows_;
    std::vector<std::unique_ptr<mpl::ProblemFactors>> factorSets_;
    mutable bool psiLimitsComputed_ = false;
    mutable double maxPsiLeft_ = 2 * M_PI;
    mutable double maxPsiRight_ = 2 * M_PI;
    mutable std::unique_ptr<kfx::Transformation> transformations_[3];
};

} // namespace in2d
