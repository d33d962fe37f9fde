#pragma once

#include "in2d/Material.h"

namespace in2d {

/// A slip-line material without shear strength of its own: it dissipates only by opening against
/// a limiting tensile stress and by closing against a limiting compressive stress (kPa; the exact
/// value 1e30 means no limit). Its limits are never factored on strength.
class MaterialCutoff : public Material {
    KFX_OBJECT(MaterialCutoff, Material)
public:
    /// No tensile strength, no compressive limit.
    MaterialCutoff() : MaterialCutoff(0.0, 1e30) {}
    /// The limits, checked as by the setters.
    MaterialCutoff(double tensile, double compressive);
    /// The prototype constructor.
    explicit MaterialCutoff(int prototype);
    ~MaterialCutoff() override;
    MaterialCutoff* create() const override { return new MaterialCutoff(); }

    /// "in2d_MaterialCutoff" with "limitingTensileStress" and "limitingCompressiveStress", always
    /// written. Values read from a file go through the setters.
    ENG_XML_LEVEL

    double limitingTensileStress() const { return tensile_; }
    /// At least 0 (0 is the no-tension cutoff); a negative limit would pay the mechanism for
    /// opening, so it throws kfx::Exception naming the range.
    void setLimitingTensileStress(const double& stress);
    double limitingCompressiveStress() const { return compressive_; }
    /// At least 0, as the tensile limit.
    void setLimitingCompressiveStress(const double& stress);

    bool showsDiagramAfterSolve() const override { return false; }
    int defaultDiagramAfterSolve() const override { return classDiagramAfterSolve(); }
    int defaultDiagramAfterClick() const override { return classDiagramAfterClick(); }
    static int& classDiagramAfterSolve();
    static int& classDiagramAfterClick();
    void copyValues(const ult::Material& other) override;
    /// The base conversion, then both limits rounded to two significant digits of the current
    /// stress unit (no limit stays no limit).
    void convertToImperial() override;

    /// Normal (2) only; with rotations also rotation (34): always in modes 2 and 3, in mode 1 for
    /// slip-lines along edges and in boundaries.
    int variableTypes(const eng::Zone* zone, bool alongEdge) const override;
    /// Opening and closing multipliers of the slip-line, paired at its ends on a boundary that
    /// rotates.
    void buildLP(eng::Connection* connection) override;
    /// How far the normal resultant on a candidate exceeds a limit; 0 within both.
    double potentialViolation(const eng::PotentialConnection* candidate) const override;
    std::unique_ptr<CandidateCheck> candidateCheck() const override;
    /// The violation of a candidate of that length and normal resultant.
    double normalViolation(double length, double normal) const;

protected:
    QStringList csvHeader() const override;
    QStringList csvFields(kfx::KeyReorder& numbering) const override;
    void readCsvValues(const csv::Row& row) override;
    bool isSameCsvMaterial(const Material& existing) const override;

private:
    kfx::XmlValues levelValues_;
    double tensile_ = 0.0;
    double compressive_ = 1e30;
};

} // namespace in2d
