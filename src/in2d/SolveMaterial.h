#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"

#include <QString>
#include <map>

namespace in2d {

/// The solve level of every material (written as the level "ult_Material"): the dry unit weight and the
/// post-solve display settings (bit sets: 1 normal stress, 2 shear stress).
class SolveMaterial : public kfx::Object {
    KFX_OBJECT(SolveMaterial, kfx::Object)
public:
    /// Dry unit weight 0, the class defaults of this level for the display settings.
    SolveMaterial();
    /// The prototype constructor.
    explicit SolveMaterial(int prototype);
    ~SolveMaterial() override;
    SolveMaterial* create() const override { return new SolveMaterial(); }

    /// "ult_Material" with "uW", "diagramAfterClick" and "diagramAfterSolve".
    ENG_XML_LEVEL

    /// The dry unit weight in kN/m³ as this level stores it; the plane model answers the effective
    /// value of a derived material.
    virtual double dryUnitWeight() const { return dryUnitWeight_; }
    virtual void setDryUnitWeight(const double& weight) { dryUnitWeight_ = weight; }
    double storedDryUnitWeight() const { return dryUnitWeight_; }

    int diagramAfterClick() const { return diagramAfterClick_; }
    void setDiagramAfterClick(const int& diagram) { diagramAfterClick_ = diagram; }
    int diagramAfterSolve() const { return diagramAfterSolve_; }
    void setDiagramAfterSolve(const int& diagram) { diagramAfterSolve_ = diagram; }
    /// The class-wide defaults a new material of the class starts from.
    virtual int defaultDiagramAfterSolve() const { return classDiagramAfterSolve(); }
    virtual int defaultDiagramAfterClick() const { return classDiagramAfterClick(); }
    static int& classDiagramAfterSolve();
    static int& classDiagramAfterClick();

    virtual bool showsDiagramAfterSolve() const { return false; }
    /// Opens the post-solve display dialog; nothing at this level.
    virtual void showDiagramsDialog() {}
    /// "Normal" (1) or "Shear" (2), long forms "Normal Stress" and "Shear Stress"; otherwise
    /// "Unknown type".
    virtual QString stressComponentName(int component, bool longForm) const;
    static QString postSolveDisplayGroupName() { return QStringLiteral("Post-Solve Display"); }

    /// A new material of the same class, made through the class registry, holding this one's
    /// values (copyValues); null when the class cannot be created by name. The caller owns it.
    virtual SolveMaterial* clone() const;
    /// Copies the stored dry unit weight and both display settings.
    virtual void copyValues(const SolveMaterial& other);
    /// Appends " [Imperial]" to the name and rounds the dry unit weight to two significant digits
    /// of the current weight-density unit.
    virtual void convertToImperial();

protected:
    /// Sets both display settings from the class defaults of the most derived class: each class's
    /// constructor calls it once its own defaults apply.
    void applyDiagramDefaults(int afterSolve, int afterClick) {
        diagramAfterSolve_ = afterSolve;
        diagramAfterClick_ = afterClick;
    }

private:
    std::map<QString, QString> levelValues_;
    double dryUnitWeight_ = 0.0;
    int diagramAfterClick_ = 0;
    int diagramAfterSolve_ = 0;
};

} // namespace in2d
