#pragma once

#include "geometry/Point.h"
#include "in2d/Material.h"
#include "in2d/SolveContext.h"
#include "kfx/model/GridValues.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kfx {
class SpatialFunction;
class SpatialValues;
} // namespace kfx
namespace mpl {
class Constraint;
class Factors;
class Matrix;
class ProblemFactors;
class Variable;
} // namespace mpl

namespace in2d {

class MaterialSlipLine;

/// The soil material of the plane model: Mohr-Coulomb with drained parameters c′, φ′ and undrained
/// cu, φu, a drainage behaviour choosing between them per scenario, a linear increase of cu with
/// depth and an optional grid that multiplies the cohesions. A derived material takes its
/// strengths from the material of its entry's parent entry, scaled by its two multipliers.
///
/// Strengths are in kN/m², angles that the user edits in degrees, the static arc angle of the fast
/// rotation mode in radians.
class MaterialMohrCoulomb : public Material, public kfx::GridUser {
    KFX_OBJECT(MaterialMohrCoulomb, Material)
public:
    /// Drainage behaviour codes.
    enum Drainage : int { AlwaysDrained = 0, DrainedUndrained = 1, AlwaysUndrained = 2 };

    /// c′ = cu = 1, φ′ = φu = 0.
    MaterialMohrCoulomb();
    /// c′ = cu = c and φ′ = φu = phi (degrees, checked as by the setters).
    MaterialMohrCoulomb(double c, double phi);
    /// The prototype constructor.
    explicit MaterialMohrCoulomb(int prototype);
    ~MaterialMohrCoulomb() override;
    MaterialMohrCoulomb* create() const override { return new MaterialMohrCoulomb(); }

    /// "in2d_MaterialMohrCoulomb" holding the base material's element. Values read from a file go
    /// through the setters: one out of range is refused and reported, and the value stays.
    ENG_XML_LEVEL

    // ---- stored values ----
    double drainedCohesion() const { return drainedCohesion_; }
    void setDrainedCohesion(const double& c) { drainedCohesion_ = c; }
    double drainedPhi() const { return drainedPhi_; }
    /// Degrees in [0, 90); anything else throws kfx::Exception naming the range.
    void setDrainedPhi(const double& degrees);
    double undrainedCohesion() const { return undrainedCohesion_; }
    void setUndrainedCohesion(const double& c) { undrainedCohesion_ = c; }
    double undrainedPhi() const { return undrainedPhi_; }
    /// Degrees in [0, 90); anything else throws kfx::Exception naming the range.
    void setUndrainedPhi(const double& degrees);
    double storedDatumDepthForCohesion() const { return datumDepthForCohesion_; }
    void setDatumDepthForCohesion(const double& elevation) { datumDepthForCohesion_ = elevation; }
    double storedCohesionGradient() const { return cohesionGradient_; }
    void setCohesionGradient(const double& gradient) { cohesionGradient_ = gradient; }
    double cohesionMultiplier() const { return cohesionMultiplier_; }
    /// At least 0 (a negative value throws kfx::Exception naming the range); above 1 is stored as 1.
    void setCohesionMultiplier(const double& multiplier);
    double tanPhiMultiplier() const { return tanPhiMultiplier_; }
    /// As setCohesionMultiplier.
    void setTanPhiMultiplier(const double& multiplier);
    double fosScalingCohesion() const { return fosScalingCohesion_; }
    void setFosScalingCohesion(const double& scaling) { fosScalingCohesion_ = scaling; }
    double fosScalingPhi() const { return fosScalingPhi_; }
    void setFosScalingPhi(const double& scaling) { fosScalingPhi_ = scaling; }
    /// Radians.
    double fastRotationsAngle() const { return fastRotationsAngle_; }
    void setFastRotationsAngle(const double& radians) { fastRotationsAngle_ = radians; }
    double fastRotationsAngleDegrees() const;
    void setFastRotationsAngleDegrees(const double& degrees);

    /// The drainage code of the first material up the chain that is not derived.
    int drainageBehaviour() const;
    /// Stores the code without checks.
    void setDrainageBehaviour(const int& code) { drainage_ = code; }
    QString drainageBehaviourText() const;
    /// One of the three texts, any letter case; another text changes nothing. A derived material is
    /// not changed and the user is told "The drainage behaviour of a derived material cannot be reset. ".
    void setDrainageBehaviourText(const QString& text);
    /// "Always drained", "Drained/undrained", "Always undrained".
    static const QStringList& drainageBehaviourTypes();
    /// True for drainage 2, or 1 in a short-term scenario.
    bool usesUndrainedStrength(bool longTerm) const;

    /// The strength-override grid of the first material up the chain that is not derived.
    kfx::SpatialValues* spatialValues() const;
    kfx::SpatialValues* ownSpatialValues() const { return spatialValues_; }
    /// Links a grid (not owned; null for none).
    void setSpatialValues(kfx::SpatialValues* values);
    void gridDestroyed(const kfx::GridValues& grid) override;
    QString gridUserName() const override { return name(); }
    /// "True (user-defined grid)" when the material's own grid exists and is enabled, else "False".
    QString strengthGridText() const;
    /// The editor's row shows the text and changes the grid through its "Change..." button only.
    void setStrengthGridText(const QString&) {}
    /// Opens the window's grid dialog on the material's grid, or on a new grid of value 1.0, which
    /// the project takes in only when the dialog accepts it. Nothing without a window.
    void changeStrengthGrid();

    // ---- strengths (derived materials chain through their sources) ----
    double cPrime() const;
    double tanPhiPrime() const;
    /// Radians.
    double phiPrime() const;
    double cu() const;
    double tanPhiU() const;
    double phiU() const;
    /// The source's gradient times the multiplier for a derived material, chained to the root.
    double cohesionGradient() const;
    /// The datum of the first material up the chain that is not derived.
    double datumDepthForCohesion() const;
    /// For every load case in order, the cohesion (c′ long term, cu short term), as one display text.
    QString cohesionsText() const;
    /// The same for the friction angle in degrees.
    QString frictionAnglesText() const;

    void copyValues(const ult::Material& other) override;
    void convertToImperial() override;
    bool showsDiagramAfterSolve() const override { return false; }
    int defaultDiagramAfterSolve() const override { return classDiagramAfterSolve(); }
    int defaultDiagramAfterClick() const override { return classDiagramAfterClick(); }
    static int& classDiagramAfterSolve();
    static int& classDiagramAfterClick();

    // ---- per-problem strengths and factor objects ----
    /// Decides the strength kind of every load case, applies the partial factors, the artificial
    /// cohesion and the strength scaling, and fills the per-problem arrays and factor objects.
    void setupProblemFactors() override;
    /// Strength scaling of a material value at strength factor b with scaling s (0 not factored).
    static double strengthScaling(double b, double s);
    const std::vector<double>& cohesions() const { return cohesions_; }
    const std::vector<double>& cohesionGradients() const { return cohesionGradients_; }
    /// Design tan φ of each problem at the current strength factor.
    const std::vector<double>& tanPhis() const { return tanPhis_; }
    mpl::ProblemFactors* tanPhiFactors() const { return tanPhiFactors_.get(); }
    mpl::ProblemFactors* openingFactors() const { return openingFactors_.get(); }
    mpl::ProblemFactors* rotationFactors() const { return rotationFactors_.get(); }
    mpl::Factors* cohesionFactors() const { return cohesionFactors_.get(); }
    /// The shear and rotation terms of a curved multiplier: the arc's factors (arcShearFactor,
    /// arcRotationFactor), times cos φ where the multipliers are units of jump (jumpUnits).
    mpl::ProblemFactors* arcShearFactors() const { return arcShearFactors_.get(); }
    mpl::ProblemFactors* arcRotationFactors() const { return arcRotationFactors_.get(); }
    /// The terms of a frictional multiplier where it stands for a unit of the jump it makes (at φ
    /// to its line, jumpUnits): shear cos φ, normal sin φ, and the dissipation of a unit of shear
    /// times cos φ. They stay of order one up to 90 degrees, where tan φ does not.
    mpl::ProblemFactors* jumpShearFactors() const { return jumpShearFactors_.get(); }
    mpl::ProblemFactors* jumpNormalFactors() const { return jumpNormalFactors_.get(); }
    mpl::ProblemFactors* jumpDissipationFactors() const { return jumpDissipationFactors_.get(); }
    /// The factors of the dissipation of a multiplier (straight or curved) of this material: the
    /// jump's where the multipliers are units of jump, the cohesion's scale otherwise.
    mpl::Factors* multiplierDissipationFactors() const;
    /// Factor of the boundary-rotation work terms: cohesion scale over friction scale.
    mpl::Factors* cohesionOverFrictionFactors() const { return cohesionOverFrictionFactors_.get(); }
    const kfx::SpatialFunction* strengthFunction() const { return strengthFunction_.get(); }
    /// True when some problem has a non-zero tan φ.
    bool isFrictional() const;
    /// tan φ above which a friction angle counts as steep: tan 60°.
    static constexpr double steepTanPhi = 1.7320508075688772;
    /// Whether the drained or the undrained friction angle (before partial factors) is steeper
    /// than 60 degrees: a layout of such a material may hold no mechanism at all, and its
    /// program's columns differ in scale by tan φ when a multiplier stands for a unit of shear.
    bool hasSteepFriction() const;
    /// Whether the frictional multipliers of the last build stand for units of their jump (a
    /// steep friction angle, or a factor-on-strength search, whose trial strengths reach the
    /// same scales) rather than for units of shear, dilating by tan φ. Set by
    /// setupProblemFactors at the first build of a solve.
    bool jumpUnits() const { return jumpUnits_; }

    // ---- slip-line terms ----
    void buildLP(eng::Connection* connection) override;
    /// Adds two straight multipliers whose terms are set (not added) as the straight block's.
    void changeLP(eng::Connection* connection) override;
    double adjacentDistanceMultiplier() const override { return isFrictional() ? 2.0 : 1.0; }
    int variableTypes(const eng::Zone* zone, bool alongEdge) const override;
    /// The flow rule of one curved segment of angle theta (radians, |theta| ≤ π) and shear sense
    /// sigma: a new multiplier with its shear, normal and rotation coefficients; its dissipation is
    /// the caller's (a unit of straight dissipation with multiplierDissipationFactors). Null for a null
    /// slip-line; throws kfx::Exception beyond ±π.
    mpl::Variable* addArcMultiplier(MaterialSlipLine* slipLine, double theta, double sigma);

    /// Shear factor of a log-spiral arc of angle theta for tan φ = a, per unit chord dissipation:
    /// a·sin θ / sinh(aθ); sin θ/θ for a = 0; 1 for θ = 0.
    static double arcShearFactor(double a, double theta);
    /// Rotation factor (times the chord length) of the same arc: 2a(cosh aθ − cos θ)/sinh aθ;
    /// 4 sin²(θ/2)/θ for a = 0; 0 for θ = 0.
    static double arcRotationFactor(double a, double theta);

    // ---- curved slip-line refinement ----
    /// A candidate arc: violation ratio, angle, normalised shear and moment, shear sense and the
    /// tan φ it was found for.
    struct ArcCandidate {
        double ratio = 0.0;
        double theta = 0.0;
        double tau = 0.0;
        double mu = 0.0;
        int sigma = 1;
        double tanPhi = 0.0;
    };
    /// Violation ratio |Fr(a,θ)·m + Fs(a,θ)·x| of the arc of angle theta.
    static double arcRatio(double x, double m, double a, double theta);
    /// The worst arc for normalised shear x and moment m, snapped to whole degrees.
    static ArcCandidate criticalArc(double x, double m, double a);
    /// The worst arcs of both shear senses, the larger ratio first.
    static std::pair<ArcCandidate, ArcCandidate> arcCandidates(double tau, double mu, double a);
    /// Whether the candidate is usable within the slip-line's arc-angle limits (clamping its angle
    /// and rescoring it when it lies beyond them).
    static bool clampArc(ArcCandidate& candidate, const MaterialSlipLine& slipLine);
    /// Ratio reported for a candidate whose capacity S is negative: beyond the apex of the yield
    /// surface no shear can be carried.
    static constexpr double negativeCapacityViolation = 1e30;

    double potentialViolation(const eng::PotentialConnection* candidate) const override;
    std::unique_ptr<CandidateCheck> candidateCheck() const override;
    /// What a candidate's check reads of the material and the solve: the load case, the
    /// cohesion's scale and datum depth and the rotation flag.
    struct CandidateTerms {
        std::size_t loadCase = 0;
        double cohesionScale = 1.0;
        double datumDepth = 0.0;
        int rotationFlag = 0;
    };
    /// The terms in the current solve; none when its load case has no strengths here.
    std::optional<CandidateTerms> candidateTerms() const;
    /// The violation of a candidate with these figures (its zone set) under those terms.
    double candidateViolation(const CandidateTerms& terms, const CandidateFigures& candidate) const;
    double check(eng::Connection* connection) override;
    void update(eng::Connection* connection) override;
    /// The violation of the worst arc through the slip-line's nodes (rotation mode 2); with add,
    /// a violated arc is added to the program. At least 1.0.
    double arcCheck(MaterialSlipLine* slipLine, bool add);

    // ---- material table rows ----
    /// The derived form when some field is exactly "Mohr-Coulomb (Derived)", else the plain one.
    int importCsvRow(const QStringList& fields, const QStringList& headerFields) override;
    /// As the base, and −1 in place of 1 when the row names an override grid (pendingFunctionKey).
    int importPlainCsvRow(const QStringList& fields, const QStringList& headerFields);
    /// A derived entry of the named parent, with the row's multipliers (capped at 1): 0 when the
    /// name is taken; throws kfx::Exception when no entry has the parent's name.
    int importDerivedCsvRow(const QStringList& fields, const QStringList& headerFields);
    /// The grid key of the last row read, to be resolved against the file's grid section.
    std::optional<int> pendingFunctionKey() const { return pendingFunctionKey_; }

protected:
    QStringList csvHeader() const override;
    QStringList csvFields(kfx::KeyReorder& numbering) const override;
    void readCsvValues(const csv::Row& row) override;
    bool isSameCsvMaterial(const Material& existing) const override;

private:
    /// The shear and normal terms of the two multipliers of a straight slip-line, one for each
    /// sense of sliding.
    void addStraightTerms(mpl::Matrix& matrix, mpl::Variable* p1, mpl::Variable* p2, mpl::Constraint* shear,
                          mpl::Constraint* normal) const;
    /// The design cohesion at the connection for problem i, per unit length (before the grid).
    double straightDissipation(std::size_t i, double length, double depth, double gridIntegral) const;
    /// The integral of the strength grid along a segment at z = 0.
    double gridIntegral(const geometry::Point& a, const geometry::Point& b) const;
    /// The same between (ax, ay) and (bx, by).
    double gridIntegral(double ax, double ay, double bx, double by) const;
    /// Whether the per-problem state must be made afresh: first preparation of a run, or load
    /// cases that no longer match.
    bool needsFirstPreparation(const std::vector<LoadCaseStrength>& cases) const;
    double cohesionScale() const;

    kfx::XmlValues levelValues_;
    double drainedCohesion_ = 1.0;
    double drainedPhi_ = 0.0;
    double undrainedCohesion_ = 1.0;
    double undrainedPhi_ = 0.0;
    double datumDepthForCohesion_ = 0.0;
    double cohesionGradient_ = 0.0;
    double cohesionMultiplier_ = 1.0;
    double tanPhiMultiplier_ = 1.0;
    double fosScalingCohesion_ = 1.0;
    double fosScalingPhi_ = 1.0;
    double fastRotationsAngle_ = 0.017453292519943295;
    int drainage_ = DrainedUndrained;
    kfx::SpatialValues* spatialValues_ = nullptr;
    std::optional<int> pendingFunctionKey_;

    // Per-solve state, made by setupProblemFactors. The factor objects live as long as the
    // material, so no coefficient of a program ever refers to a released one.
    std::vector<double> cohesions_;
    std::vector<double> cohesionGradients_;
    std::vector<double> tanPhis_;
    /// Design tan φ before the strength scaling: what factored coefficients are built with.
    std::vector<double> designTanPhis_;
    std::vector<mpl::Problem*> problems_;
    std::unique_ptr<mpl::ProblemFactors> tanPhiFactors_;
    std::unique_ptr<mpl::ProblemFactors> openingFactors_;
    std::unique_ptr<mpl::ProblemFactors> rotationFactors_;
    std::unique_ptr<mpl::Factors> cohesionFactors_;
    std::unique_ptr<mpl::ProblemFactors> arcShearFactors_;
    std::unique_ptr<mpl::ProblemFactors> arcRotationFactors_;
    std::unique_ptr<mpl::ProblemFactors> jumpShearFactors_;
    std::unique_ptr<mpl::ProblemFactors> jumpNormalFactors_;
    std::unique_ptr<mpl::ProblemFactors> jumpDissipationFactors_;
    bool jumpUnits_ = false;
    std::unique_ptr<mpl::Factors> cohesionOverFrictionFactors_;
    std::unique_ptr<kfx::SpatialFunction> strengthFunction_;
};

} // namespace in2d
