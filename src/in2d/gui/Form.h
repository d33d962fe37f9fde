#pragma once

#include "in2d/PlaneDialogs.h"
#include "lo/gui/Form.h"

namespace in2d {

class Project;

/// The main form of the plane model: the analysis form with the hooks the product's form fills
/// (the preview state, the project selector's choice and the wizard it brings back).
class Form : public lo::Form, public PlaneDialogs {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    // The plane model's dialogs, over this window.
    /// The post-solve display dialog of the material.
    void showDiagramsDialog(Material& material) override;
    /// The unit-weight dialog.
    int askUnitWeightCalculation(const QString& solid) override;

    /// The current project when it is a plane-model project, else null.
    static in2d::Project* planeProject();
    /// The symbol and line sizes that suit a plane model of soil, as the current values for the
    /// rest of the run (the stored preferences are kept, except the water table's point marker,
    /// which is stored): arrows a few hundredths of the model's diagonal long, points as small
    /// spheres. Every arrow already drawn is redrawn.
    static void applyDrawingSizes();
    /// The property-editor rows as a plane model of soil shows them, made once for the rest of
    /// the run on the class attribute lists: no z, no member or shape rows, no load type and
    /// no out-of-plane components, and a boundary load's Fx and Fy shown as the shear and normal
    /// stress on its boundary. Making it again changes nothing.
    static void adjustPropertyAttributes();

    /// The solved state, with the solution shown in 3D when the 3D view is on.
    void setSolvedState() override;
    /// The unsolved state: the solution hidden, the front view, the 3D actions off.
    void setUnsolvedState() override;

    /// Shows the grid's values as a colour map in the design view with a legend of the title
    /// (its parts split at ", " into lines) and the range of the values, converted from kN/m² to
    /// the current pressure unit with convertUnits. A grid not in use shows nothing. The grid
    /// must outlive its display or be hidden first (hideSpatialValues).
    void showSpatialValues(kfx::GridValues& grid, const QString& title, bool convertUnits) override;
    /// Takes the shown grid's colour map and legend away; nothing when none is shown.
    void hideSpatialValues() override;
    /// The grid whose colour map is on show; null when none.
    const kfx::GridValues* shownGrid() const { return shownGrid_; }
    /// Whether the legend of the shown grid is in the current pressure unit.
    bool valuesConverted() const { return valuesConverted_; }

    /// The plane-model design viewer behind the viewer facade.
    ovk::FormViewer* createViewer(int* argument) override;

    /// The plane model's property editor dock.
    QObject* createPropertyEditor() override;
    /// The material explorer dock.
    lo::PhysicalDefinitionExplorer* createPhysicalDefinitionExplorer() override;

    /// Whether no preview of strengths or pressures is shown; always here.
    virtual bool isNotPreviewing() const { return true; }

public slots:
    /// The "Do not show this again" box of the water-table tip: true turns the tip off for good.
    void setShowTipDialog(bool doNotShowAgain);
    /// Starts what the project selector's chosen row offers; nothing here.
    virtual void projectSelectorDialogOk() {}
    /// Brings back the wizard of a selector row; nothing here.
    virtual void checkPreviousWizard(int row) { (void)row; }

private:
    kfx::GridValues* shownGrid_ = nullptr;
    bool valuesConverted_ = false;
};

} // namespace in2d
