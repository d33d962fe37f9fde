#pragma once

#include "lo/ReportData.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {
class PhysicalDefinition;
class Zone;
} // namespace eng

namespace kfx {
struct ReportTextPart;
}

namespace in2d {

class DesignFactors;
class PhysicalDefinition;
class Project;
class Zone;

/// The report of a plane geotechnical project: the layout-optimisation sections with the plane
/// model's summary results, solids, settings, water, materials, partial factors on strength,
/// solid loads and free-body diagrams, in a fixed order, each switched by the report options. The
/// plane project makes one and keeps it.
class ReportData : public lo::ReportData {
public:
    /// The heading colour of this layer's sections.
    static const Style sectionHeadingStyle;
    /// Italic black and italic in the unit-note colour.
    static const Style blackNoteStyle;
    static const Style paragraphStyle;

    explicit ReportData(Project& project);
    ~ReportData() override;

    /// The credit line, then every section the options switch on, in order: about, summary
    /// (with the failure mechanism and, for factored strengths, the analysis options), geometry,
    /// water, materials, partial factors, loads, free-body diagrams.
    void generate() override;
    /// Copies the product logo into the format folder; true when the logo exists.
    bool installLogos() override;

    void writeResultsSummary() override;
    /// A note under the scenario table for each scenario that factors loads while some are Neutral.
    void writeUnfactoredNeutralLoads();
    void writeSolids() override;
    void writeSummary() override;
    void writeAbout() override;
    void writeAnalysisSettings() override;
    void writePartialFactorRows(const std::vector<ult::LoadCase*>& group, kfx::ReportTable& table) override;
    void writeSolidLoads() override;

    virtual void writeMaterials();
    virtual void writeCutoffMaterials(const std::vector<PhysicalDefinition*>& entries);
    virtual void writeMohrCoulombMaterials(const std::vector<PhysicalDefinition*>& entries);
    virtual void writeRigidMaterials(const std::vector<PhysicalDefinition*>& entries);
    virtual void writeEngineeredElementMaterials(const std::vector<PhysicalDefinition*>& entries);
    virtual void writeWaterRegimes();
    virtual void writeConstantPotentialRegimes(const std::vector<eng::PhysicalDefinition*>& entries);
    virtual void writeConstantPressureRegimes(const std::vector<eng::PhysicalDefinition*>& entries);
    virtual void writeUnsaturatedRegimes(const std::vector<eng::PhysicalDefinition*>& entries);
    virtual void writeInterpolatedGridRegimes(const std::vector<eng::PhysicalDefinition*>& entries);
    virtual void writeAquicludes(const std::vector<eng::PhysicalDefinition*>& entries);
    virtual kfx::ReportTableRow* writeCohesionFactorRow(kfx::ReportTable& table, ult::LoadCase* s1,
                                                        ult::LoadCase* s2, ult::LoadCase* s3,
                                                        ult::LoadCase* s4);
    virtual void writeFrictionFactorRow(kfx::ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                        ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeUndrainedStrengthFactorRow(kfx::ReportTable& table, ult::LoadCase* s1,
                                                 ult::LoadCase* s2, ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeSolidRow(eng::Zone& zone, kfx::ReportTable& table);
    virtual void writeSolidSelfWeightRow(kfx::ReportTable& table, Zone& zone);
    virtual void writeFreeBodyDiagrams();
    /// For the report scenario: each engineered element's largest axial force and the share of
    /// its rupture strength its tension takes (an element being its pieces joined end to end),
    /// the end forces of every piece, element by element, and the largest of each kind per
    /// material; nothing without a solved element.
    virtual void writeEngineeredElementResults();
    virtual void writeWaterTable();
    virtual void writeRuCoefficient();

    /// The preset name of a target node count with the count: "Medium (500 nodes)".
    static QString nodalDensityText(unsigned int nodes);
    /// The seismic accelerations "0.1* / 0" (a star where the adequacy factor applies), "None"
    /// when both are zero.
    QString seismicText() const;

private:
    /// A value counts as an acceleration unless it is exactly zero (one that is no number counts).
    static bool isAcceleration(double g) { return !(g == 0.0); }
    Project& plane() const;
    /// The report scenario's 1-based number, 0 when there is none.
    int reportScenarioNumber() const;
    /// A regime table: the key, the name and the values the function gives for each entry of
    /// the type (it answers false for an entry of another type, which is left out).
    void writeRegimeTable(const QString& heading, const QStringList& columns,
                          const std::vector<eng::PhysicalDefinition*>& entries,
                          const std::function<bool(const eng::PhysicalDefinition&, QStringList&)>& values);
    void writeStrengthFactorRow(kfx::ReportTable& table, std::initializer_list<kfx::ReportTextPart> label,
                                double (DesignFactors::*factor)() const, ult::LoadCase* s1, ult::LoadCase* s2,
                                ult::LoadCase* s3, ult::LoadCase* s4);
    /// The unit-weight text "dry (saturated)".
    static QString unitWeightText(const PhysicalDefinition& entry);
};

} // namespace in2d
