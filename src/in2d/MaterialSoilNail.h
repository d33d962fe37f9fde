#pragma once

#include "in2d/Material.h"

#include <memory>
#include <vector>

namespace mpl {
class Factors;
}

namespace in2d {

class MaterialSlipLine;
class ZoneSoilNail;

/// The material of an engineered element (soil nail, anchor, geotextile, sheet pile) lying along a
/// boundary and moving as a rigid body: its pull-out and lateral resistance against the soil (a
/// constant part and a part per unit vertical effective stress), its own strengths in tension,
/// compression and bending, and how the factor on strength scales each of them. It adds nothing
/// through the ordinary slip-line build: the element hands it every segment (buildInterfaceLP),
/// and the joints at the element's ends read its strengths and factor objects.
class MaterialSoilNail : public Material {
    KFX_OBJECT(MaterialSoilNail, Material)
public:
    MaterialSoilNail();
    /// The prototype constructor.
    explicit MaterialSoilNail(int prototype);
    ~MaterialSoilNail() override;
    MaterialSoilNail* create() const override { return new MaterialSoilNail(); }

    /// "in2d_MaterialSoilNail" with the thirteen values; the four scalings and the partial-factor
    /// flag only when they differ from their defaults.
    ENG_XML_LEVEL

    /// Pull-out resistance: Tc (kPa, per unit length and width) and Tq (per unit σ'v).
    double slipFactor() const { return slipFactor_; }
    void setSlipFactor(const double& v) { slipFactor_ = v; }
    double slipFactorStressMultiplier() const { return slipStress_; }
    void setSlipFactorStressMultiplier(const double& v) { slipStress_ = v; }
    /// Lateral resistance: Nc (kPa) and Nq.
    double bearingFactor() const { return bearingFactor_; }
    void setBearingFactor(const double& v) { bearingFactor_ = v; }
    double bearingFactorStressMultiplier() const { return bearingStress_; }
    void setBearingFactorStressMultiplier(const double& v) { bearingStress_ = v; }
    /// Rupture strength R and compression strength C (kN/m), plastic moment Mp (kNm/m); 1e30
    /// for unlimited.
    double tensileLimit() const { return tensileLimit_; }
    void setTensileLimit(const double& v) { tensileLimit_ = v; }
    double compLimit() const { return compLimit_; }
    void setCompLimit(const double& v) { compLimit_ = v; }
    double mp() const { return mp_; }
    void setMp(const double& v) { mp_ = v; }
    /// The element is subdivided at intermediate nodes.
    bool isFailureBetweenVertices() const { return failureBetweenVertices_; }
    void setFailureBetweenVertices(const bool& v) { failureBetweenVertices_ = v; }
    double fosScalingSlip() const { return fosSlip_; }
    void setFosScalingSlip(const double& v) { fosSlip_ = v; }
    double fosScalingBearing() const { return fosBearing_; }
    void setFosScalingBearing(const double& v) { fosBearing_ = v; }
    double fosScalingTensileLimit() const { return fosTensile_; }
    void setFosScalingTensileLimit(const double& v) { fosTensile_ = v; }
    double fosScalingCompressiveLimit() const { return fosCompressive_; }
    void setFosScalingCompressiveLimit(const double& v) { fosCompressive_ = v; }
    /// Divide Tc, Nc by each load case's partial factor on cohesion and Tq, Nq by that on tan φ'.
    bool applyPartialFactors() const { return applyPartialFactors_; }
    void setApplyPartialFactors(const bool& v) { applyPartialFactors_ = v; }

    /// The per-load-case resistances and the four factor values for the current strength factor.
    /// At the first build of a solver run (or when the load cases changed) the arrays are made
    /// afresh; later calls only change their values.
    void setupProblemFactors() override;
    /// Tc, Tq, Nc, Nq of load case j as the last set-up left them (0 beyond the arrays).
    double slipFactorOf(std::size_t j) const;
    double slipStressOf(std::size_t j) const;
    double bearingFactorOf(std::size_t j) const;
    double bearingStressOf(std::size_t j) const;
    /// Factor objects of the pull-out, lateral, rupture and compression terms; null before the
    /// first set-up.
    mpl::Factors* slipFactors() const { return factors_[0].get(); }
    mpl::Factors* bearingFactors() const { return factors_[1].get(); }
    mpl::Factors* tensileLimitFactors() const { return factors_[2].get(); }
    mpl::Factors* compLimitFactors() const { return factors_[3].get(); }

    /// The interface rows of one element segment: for each side whose solid slip-line is given
    /// (a1 on the first side, against the element's partner slip-line; a2 on the second, against
    /// e itself), axial, normal and rotation rows tie the motion of the solid along the segment,
    /// less the slip of the element's slip-line on that face, to the element's rigid motion, less
    /// the slip the pull-out and lateral slacks pay for (σ'v, T and N as the element computed
    /// them). Throws kfx::Exception 7001, adding nothing, when a1 and a2 do not join the same two
    /// nodes in the same direction.
    virtual void buildInterfaceLP(const ZoneSoilNail& element, MaterialSlipLine* e, MaterialSlipLine* a1,
                                  MaterialSlipLine* a2, const double* sigma, const double* T,
                                  const double* N);
    /// The three interface rows of one side of segment e: the motion of the solid of slip-line A
    /// against the model's fixed frame (its frame variables) and the jump of the element's own
    /// slip-line Q of that face (the partner on the first side, e on the second; null leaves its
    /// terms out) against the element's motion, which is absolute too, so that elements joined at
    /// a vertex share one frame whatever their solids do. Nothing without A or when A carries no
    /// frame variable.
    void buildInterfaceSide(const ZoneSoilNail& element, MaterialSlipLine* e, MaterialSlipLine* A,
                            MaterialSlipLine* Q, const double* sigma, const double* T, const double* N);

    /// Shear and normal (3).
    int variableTypes(const eng::Zone* zone, bool alongEdge) const override;
    /// Component 1 "Tensile Force" ("Tension" short), 2 "Shear Force" ("Shear"), 4 "Moment".
    QString stressComponentName(int component, bool longForm) const override;
    int stressComponentCount() const override { return 3; }
    QString postSolveDisplayGroupName() const override;
    int defaultDiagramAfterSolve() const override { return classDiagramAfterSolve(); }
    int defaultDiagramAfterClick() const override { return classDiagramAfterClick(); }
    static int& classDiagramAfterSolve();
    static int& classDiagramAfterClick();
    bool showsUnitWeights() const override { return false; }
    /// The base copy, then all thirteen values when other is an engineered element too.
    void copyValues(const ult::Material& other) override;
    /// The base conversion, then Tc, Nc, Mp, R and C rounded to two significant digits of their
    /// display units (unlimited stays unlimited).
    void convertToImperial() override;

    /// What a table import tells when it read a table written by version 1, whose pull-out and
    /// lateral columns were exchanged, with two differing values in them.
    static QString reversedHeadingsText();

protected:
    QStringList csvHeader() const override;
    QStringList csvFields(kfx::KeyReorder& numbering) const override;
    void readCsvValues(const csv::Row& row) override;
    bool isSameCsvMaterial(const Material& existing) const override;

private:
    kfx::XmlValues levelValues_;
    double slipFactor_ = 0.0;
    double bearingFactor_ = 0.0;
    double slipStress_ = 0.0;
    double bearingStress_ = 0.0;
    double tensileLimit_ = 1e30;
    double compLimit_ = 1e30;
    double mp_ = 1e30;
    bool failureBetweenVertices_ = false;
    double fosSlip_ = 0.0;
    double fosBearing_ = 0.0;
    double fosTensile_ = 0.0;
    double fosCompressive_ = 0.0;
    bool applyPartialFactors_ = false;

    // Solve-time state, rebuilt at the first set-up of a run.
    std::vector<double> tc_, tq_, nc_, nq_;
    std::vector<const void*> problems_;
    /// Made at the first set-up and kept for the material's life, so that coefficients of the
    /// last program never point at a released object.
    std::unique_ptr<mpl::Factors> factors_[4];
};

} // namespace in2d
