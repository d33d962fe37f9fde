#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"
#include "ult/YieldCondition.h"

#include <QString>
#include <map>

namespace ult {

/// The base of every material of the analysis layers (written as the level "ult_Material"): the
/// unit weight and the post-solve diagram choices (bit sets: 1 normal stress, 2 shear stress), the
/// copy and imperial conversion of values, and the yield condition at a yield point, for which no
/// material of the system gives rows.
class Material : public kfx::Object, public YieldCondition {
    KFX_OBJECT(Material, kfx::Object)
public:
    /// Unit weight 0, the class defaults of this level for the display settings.
    Material();
    /// The prototype constructor.
    explicit Material(int prototype);
    ~Material() override;
    Material* create() const override { return new Material(); }

    /// "ult_Material" with "uW", "diagramAfterClick" and "diagramAfterSolve".
    ENG_XML_LEVEL

    /// The unit weight in kN/m³ as this level stores it.
    double unitWeight() const { return dryUnitWeight_; }
    void setUnitWeight(const double& weight) { dryUnitWeight_ = weight; }
    /// The dry unit weight in kN/m³; the plane model answers the effective value of a derived
    /// material.
    virtual double dryUnitWeight() const { return dryUnitWeight_; }
    virtual void setDryUnitWeight(const double& weight) { dryUnitWeight_ = weight; }
    double storedDryUnitWeight() const { return dryUnitWeight_; }

    int diagramAfterClick() const { return diagramAfterClick_; }
    void setDiagramAfterClick(const int& diagram) { diagramAfterClick_ = diagram; }
    int diagramAfterSolve() const { return diagramAfterSolve_; }
    void setDiagramAfterSolve(const int& diagram) { diagramAfterSolve_ = diagram; }
    /// One stress component of each set (1, 2 or 4), as the diagram dialog's check boxes show
    /// them; the other bits of the set stay as they are.
    bool clickDiagram1() const { return (diagramAfterClick_ & 1) != 0; }
    void setClickDiagram1(const bool& on) { setBit(diagramAfterClick_, 1, on); }
    bool clickDiagram2() const { return (diagramAfterClick_ & 2) != 0; }
    void setClickDiagram2(const bool& on) { setBit(diagramAfterClick_, 2, on); }
    bool clickDiagram4() const { return (diagramAfterClick_ & 4) != 0; }
    void setClickDiagram4(const bool& on) { setBit(diagramAfterClick_, 4, on); }
    bool solveDiagram1() const { return (diagramAfterSolve_ & 1) != 0; }
    void setSolveDiagram1(const bool& on) { setBit(diagramAfterSolve_, 1, on); }
    bool solveDiagram2() const { return (diagramAfterSolve_ & 2) != 0; }
    void setSolveDiagram2(const bool& on) { setBit(diagramAfterSolve_, 2, on); }
    bool solveDiagram4() const { return (diagramAfterSolve_ & 4) != 0; }
    void setSolveDiagram4(const bool& on) { setBit(diagramAfterSolve_, 4, on); }
    /// The class-wide defaults a new material of the class starts from.
    virtual int defaultDiagramAfterSolve() const { return classDiagramAfterSolve(); }
    virtual int defaultDiagramAfterClick() const { return classDiagramAfterClick(); }
    static int& classDiagramAfterSolve();
    static int& classDiagramAfterClick();

    virtual bool showsDiagramAfterSolve() const { return false; }
    /// Opens the post-solve display dialog; nothing at this level. The "Change..." command of the
    /// editor's "Post-Solve Display" row runs it.
    virtual void showDiagramsDialog() {}
    /// "Normal" (1) or "Shear" (2), long forms "Normal Stress" and "Shear Stress"; 4 has no name;
    /// otherwise "Unknown type".
    virtual QString stressComponentName(int component, bool longForm) const;
    virtual int stressComponentCount() const { return 2; }
    /// "None", or "Click: Normal, Shear; Solve: Shear" from the two bit sets.
    QString diagramOptionsText() const;
    /// The title of the material's diagram choices: "Post-Solve Display (Solids)".
    virtual QString postSolveDisplayGroupName() const;

    /// A new material of the same class, made through the class registry, holding this one's
    /// values (copyValues); null when the class cannot be created by name. The caller owns it.
    virtual Material* clone() const;
    /// Copies the stored unit weight and both display settings.
    virtual void copyValues(const Material& other);
    /// Appends " [Imperial]" to the name and rounds the unit weight to two significant digits
    /// of the current weight-density unit.
    virtual void convertToImperial();

    /// Placed under a yield point outside a file read, the material attaches the list of its
    /// yield condition there (none for the materials of the system).
    void parentChanged(kfx::Parent* newParent) override;

    // Yield condition at a yield point: no material of the system gives rows.
    ConstraintList* constraintList(YieldPoint& point, kfx::Object* element) override;
    virtual ConstraintList* elementConstraintList(YieldPoint&) { return nullptr; }
    virtual ConstraintList* contactElementConstraintList(YieldPoint&, kfx::Object*) { return nullptr; }
    bool yieldEnvelopeReached(YieldPoint& point) const {
        return YieldCondition::yieldEnvelopeReached(*this, point);
    }

protected:
    /// Sets both display settings from the class defaults of the most derived class: each class's
    /// constructor calls it once its own defaults apply.
    void applyDiagramDefaults(int afterSolve, int afterClick) {
        diagramAfterSolve_ = afterSolve;
        diagramAfterClick_ = afterClick;
    }

private:
    static void setBit(int& set, int bit, bool on) { set = on ? (set | bit) : (set & ~bit); }

    kfx::XmlValues levelValues_;
    double dryUnitWeight_ = 0.0;
    int diagramAfterClick_ = 0;
    int diagramAfterSolve_ = 0;
};

} // namespace ult
