#pragma once

#include "in2d/Material.h"

namespace in2d {

/// Masonry as a homogeneous material whose strength comes from its mortar joints: friction and
/// cohesion of the horizontal and of the vertical bed-joints, and the bond pattern's aspect and
/// interlock ratios. Its terms are built once per slip-line and never factored on strength.
class MaterialDeBuhan : public Material {
    KFX_OBJECT(MaterialDeBuhan, Material)
public:
    /// Friction 0.6 on both joints, no cohesion, interlock 0.5, aspect 0.3.
    MaterialDeBuhan() : MaterialDeBuhan(0.6, 0.6, 0.3, 0.5, 0.0, 0.0) {}
    MaterialDeBuhan(double frictionHorizontal, double frictionVertical, double aspectRatio,
                    double interlockRatio, double cohesionHorizontal, double cohesionVertical);
    /// The prototype constructor.
    explicit MaterialDeBuhan(int prototype);
    ~MaterialDeBuhan() override;
    MaterialDeBuhan* create() const override { return new MaterialDeBuhan(); }

    /// "in2d_MaterialDeBuhan" with the six parameters, always written.
    ENG_XML_LEVEL

    double frictionHorizontal() const { return frictionHorizontal_; }
    void setFrictionHorizontal(const double& v) { frictionHorizontal_ = v; }
    double frictionVertical() const { return frictionVertical_; }
    void setFrictionVertical(const double& v) { frictionVertical_ = v; }
    double aspectRatio() const { return aspectRatio_; }
    void setAspectRatio(const double& v) { aspectRatio_ = v; }
    double interlockRatio() const { return interlockRatio_; }
    void setInterlockRatio(const double& v) { interlockRatio_ = v; }
    /// Limiting cohesive strengths of the bed-joints (kPa).
    double cohesionHorizontal() const { return cohesionHorizontal_; }
    void setCohesionHorizontal(const double& v) { cohesionHorizontal_ = v; }
    double cohesionVertical() const { return cohesionVertical_; }
    void setCohesionVertical(const double& v) { cohesionVertical_ = v; }

    bool showsDiagramAfterSolve() const override { return false; }
    int defaultDiagramAfterSolve() const override { return classDiagramAfterSolve(); }
    int defaultDiagramAfterClick() const override { return classDiagramAfterClick(); }
    static int& classDiagramAfterSolve();
    static int& classDiagramAfterClick();
    /// The base copy, then the six parameters when other is masonry too.
    void copyValues(const ult::Material& other) override;
    /// The base conversion, then both cohesions rounded to two significant digits of the
    /// current stress unit.
    void convertToImperial() override;

    /// Shear, normal and rotation (35), whatever the zone and the rotation setting.
    int variableTypes(const eng::Zone* zone, bool alongEdge) const override;
    /// The masonry terms of a slip-line: its own jump (shear, normal, rotation) enters the
    /// slip-line's three rows beside the other materials' terms, and is tied through six strain
    /// rows and four consistency rows to twelve multipliers (six per end) that dissipate in the
    /// work equation of every problem. Throws kfx::Exception when the slip-line lacks one of its
    /// three rows.
    void buildLP(eng::Connection* connection) override;
    /// 1.0 for every candidate.
    double potentialViolation(const eng::PotentialConnection* candidate) const override;
    std::unique_ptr<CandidateCheck> candidateCheck() const override;
    /// Masonry strengths are not factored: in the factor-on-strength solve type this logs, once
    /// per solver run, that they are unaffected.
    void setupProblemFactors() override;
    /// The text of that warning for the named material.
    static QString unfactoredWarning(const QString& name);

    /// No lines: masonry has no row in the material table.
    using Material::exportCsvRows;
    QStringList exportCsvRows(bool header, kfx::KeyReorder& numbering) const override;
    /// Masonry has no row format: throws kfx::Exception saying so, and adds nothing.
    int importCsvRow(const QStringList& fields, const QStringList& headerFields) override;

private:
    kfx::XmlValues levelValues_;
    double frictionHorizontal_ = 0.6;
    double frictionVertical_ = 0.6;
    double aspectRatio_ = 0.3;
    double interlockRatio_ = 0.5;
    double cohesionHorizontal_ = 0.0;
    double cohesionVertical_ = 0.0;
};

} // namespace in2d
