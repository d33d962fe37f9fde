#pragma once

#include "eng/Connection.h"
#include "in2d/MaterialSlipLine.h"
#include "in2d/SolveContext.h"
#include "lo/Material.h"

#include <functional>

namespace eng {
class Zone;
}
namespace kfx {
class Color;
}

namespace in2d {

class PhysicalDefinition;
namespace csv {
class Row;
}

/// The base of every material of the plane model and, as an object of exactly this class, the
/// rigid material: no slip-line passes through it. Holds the saturated unit weight beside the dry
/// one; a derived material (its entry has a parent entry) answers the unit weights of the first
/// material up the chain that is not derived, whatever it stores itself.
class Material : public lo::Material {
    KFX_OBJECT(Material, lo::Material)
public:
    Material();
    /// The prototype constructor.
    explicit Material(int prototype);
    ~Material() override;
    Material* create() const override { return new Material(); }

    /// "in2d_Material" with "saturatedUnitWeight" and "physicalDefinition" (the owner's key, when
    /// there is one). The stored values are written, never the effective ones.
    ENG_XML_LEVEL

    // Derivation
    /// The owning entry as a plane-model entry, null without one or for an entry of another kind.
    PhysicalDefinition* physicalDefinition() const;
    /// True when the owning entry has a parent entry.
    bool isDerived() const;
    bool isNotDerived() const { return !isDerived(); }
    /// The material of the owning entry's parent entry: null when the material is not derived or
    /// the parent holds no plane-model material.
    Material* sourceMaterial() const;
    /// The first material up the chain of parents that is not derived (this one when it is not).
    const Material& chainRoot() const;
    /// False for a derived material and for an engineered element.
    virtual bool showsUnitWeights() const;

    // Unit weights (kN/m³)
    double dryUnitWeight() const override;
    double saturatedUnitWeight() const;
    void setSaturatedUnitWeight(const double& weight) { saturatedUnitWeight_ = weight; }
    double storedSaturatedUnitWeight() const { return saturatedUnitWeight_; }

    // Post-solve display
    bool showsDiagramAfterSolve() const override { return true; }
    /// Opens the window's post-solve display dialog (PlaneDialogs); nothing without a window.
    void showDiagramsDialog() override;
    int defaultDiagramAfterSolve() const override { return classDiagramAfterSolve(); }
    int defaultDiagramAfterClick() const override { return classDiagramAfterClick(); }
    static int& classDiagramAfterSolve();
    static int& classDiagramAfterClick();
    // In the update after the read of a project file older than format version 3 (the read
    // context's olderFileFormat), enterTreePass resets the display settings (on click 1, after
    // solve 0).

    /// The base's copy, then the saturated unit weight: the effective one of other's source when
    /// other is derived, else other's stored one.
    void copyValues(const ult::Material& other) override;
    /// The base's conversion, then the saturated unit weight rounded in the same way.
    void convertToImperial() override;

    // Solve operations; the rigid material adds, changes and prepares nothing.
    /// Adds the material's terms for a slip-line.
    virtual void buildLP(eng::Connection* connection);
    virtual void changeLP(eng::Connection* connection);
    /// The check value of a slip-line in the program; 1.0, the neutral answer.
    virtual double check(eng::Connection* connection);
    /// The violation of a candidate slip-line; may run on several threads at once, so it only
    /// reads. 0.0: never violated.
    virtual double potentialViolation(const eng::PotentialConnection* candidate) const;
    /// The same check resolved for one violation search (a kind that overrides
    /// potentialViolation overrides this too); here 0.0 for every candidate.
    virtual std::unique_ptr<CandidateCheck> candidateCheck() const;
    virtual void update(eng::Connection* connection);
    /// Joins the solve whose context is given: the zones of a run hand the material the run's
    /// before they prepare it, and every solve operation reads it.
    void setSolveContext(SolveContext::Shared context) { solveContext_ = std::move(context); }
    /// The context of the solve joined last; the neutral one before any.
    const SolveContext& solveContext() const {
        return solveContext_ ? *solveContext_ : SolveContext::neutral();
    }
    /// Prepares the per-problem strengths before the build and at each new strength factor.
    virtual void setupProblemFactors() {}
    virtual double adjacentDistanceMultiplier() const { return 1.0; }
    /// The slip-line variable codes the material needs (1 shear, 2 normal, 32 rotation); none.
    virtual int variableTypes(const eng::Zone* zone, bool alongEdge) const;

    // Material table rows
    /// The kind's header line (when asked) and the material's row.
    using lo::Material::exportCsvRows;
    QStringList exportCsvRows(bool header, kfx::KeyReorder& numbering) const override;
    /// Reads one row (the header's texts lower-cased): 1 when a new entry of the current project
    /// now owns this material, 0 when an entry of that name with the same values is present (the
    /// caller keeps the material). A malformed value throws kfx::Exception and adds nothing.
    int importCsvRow(const QStringList& fields, const QStringList& headerFields) override;

protected:
    virtual QStringList csvHeader() const;
    virtual QStringList csvFields(kfx::KeyReorder& numbering) const;
    /// Reads and stores the kind's values of a row; a malformed one throws before anything is stored.
    virtual void readCsvValues(const csv::Row& row);
    /// Whether an existing entry's material counts as the row's (the colour is compared apart).
    virtual bool isSameCsvMaterial(const Material& existing) const;
    /// Names the material after the first free name (or finds it present) and hands it to a new
    /// entry of the project.
    int adoptCsvRow(const QString& name, const kfx::Color& colour);

private:
    int ownerKey() const;

    SolveContext::Shared solveContext_;
    kfx::XmlValues levelValues_;
    double saturatedUnitWeight_ = 0.0;
};

} // namespace in2d
