#pragma once

#include "in2d/gui/Form.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QMenu;

namespace kfx {
class StraightLine;
}
namespace so {
class ColouredGrid;
}

namespace vireo {

class Application;
class DesignViewer;
class Project;
class ProjectSelectorDialog;
class StrengthPreview;
class WaterExplorer;
class Wizard;

/// The product's main form: the plane-model form with the solve-type box (one undo step per
/// change), the water-table toggle, and the opening of a project that drops unused void materials.
class Form : public in2d::Form {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    void createActions() override;
    void createToolBars() override;
    void createMenus() override;
    /// The base docks, then the water regime explorer tabbed with them in the left area.
    void createDockWindows() override;
    void enableEditing(bool on) override;
    /// The product's design viewer behind the viewer facade.
    ovk::FormViewer* createViewer(int* argument) override;
    /// The product design viewer; null with the stand-in viewer.
    DesignViewer* productViewer() const;
    /// Writes the scenario page's starting sets and scenario into the current product project.
    void setDefaultScenarios() override;
    /// The product's preferences, with the water table's tab.
    ovk::Preferences* createPreferences() override;
    /// The solve actions, and with them the previews.
    void enableSolveActions(bool on) override;

    /// Shows the project and sets the solve-type box from it (also after an undo replaced it).
    void showObject(kfx::Project* project) override;

    /// The current project when it is a product project, else null.
    static vireo::Project* productProject();
    /// When no zone uses a void material, removes the project's void entries named "Void" (an
    /// entry of another kind that carries the name stays). Answers how many were removed.
    static int removeUnusedVoidMaterials(vireo::Project& project);

    /// The wizard of a kind the form keeps so that its values can be offered again; null when none
    /// was made. The project wizards fill it through viewWizard.
    virtual QWidget* wizardOfKind(int kind) const;
    /// Shows the wizard of a kind (0 vertically loaded footing ... 10 sheet-pile wall): the one
    /// kept from before with its values when the selector asks for them, else a new one at its
    /// defaults. Cancelling it brings the selector back.
    virtual void viewWizard(int kind, bool usePreviousValues);
    /// The wizard shown last, whose scenarios page the scenario manager shows; null once a
    /// project was opened from a file.
    vireo::Wizard* currentWizard() const;

    ProjectSelectorDialog* projectSelector() const { return projectSelector_; }
    WaterExplorer* waterExplorer() const { return waterExplorer_; }

    /// 0 none, 1 long-term strength, 2 short-term strength, 3 water pressure.
    int previewMode() const { return previewMode_; }
    bool isNotPreviewing() const override { return previewMode_ == 0; }
    /// The preview shown, or null.
    const StrengthPreview* preview() const { return preview_.get(); }
    /// The lines the water preview draws red where the pore pressures on the two sides of a
    /// boundary disagree.
    const std::vector<std::unique_ptr<kfx::StraightLine>>& mismatchLines() const { return mismatchLines_; }
    /// Shows the strengths of the solids for a long-term or short-term analysis; a solved project
    /// is unlocked first only when the user agrees. Answers whether the preview is shown.
    bool previewStrength(bool longTerm);
    /// Shows the pore-water pressures of the solids; the same question first.
    bool previewWaterPressure();
    /// The hover text of the preview at a point of the model, shown at the cursor.
    QString showPointInfo(double x, double y);
    void showCoordinates(double x, double y) override;
    /// The unsolved state, without the preview.
    void setUnsolvedState() override;

    QAction* showWaterTableAction = nullptr;
    QAction* newWaterRegimeAction = nullptr;
    QAction* exportWaterRegimesAction = nullptr;
    QAction* importWaterRegimesAction = nullptr;
    QMenu* previewStrengthMenu = nullptr;
    QAction* previewShortTermAction = nullptr;
    QAction* previewLongTermAction = nullptr;
    QAction* previewWaterPressureAction = nullptr;
    QComboBox* solveTypeBox = nullptr;

public slots:
    /// File > New: the save question, then the project selector over the open project, which
    /// stays until a kind is chosen (Cancel returns to it as it was).
    void newProject() override;
    void viewProjectSelectorDialog() override;
    void projectSelectorDialogOk() override;
    void checkPreviousWizard(int row) override;
    /// After the selector built or started a project: the explorers and the fresh project's state.
    virtual void refreshAfterNewProject();
    bool openProject(const QString& fileName) override;
    void resetUi() override;
    /// Sets the solve-type box from the project without signalling a change.
    void updateSolveType();
    /// The solve-type box changed by the user: an undoable change of the project's solve type.
    virtual void solveTypeChanged(int index);
    void showWaterTable(bool on);
    /// Runs the new material dialog modally.
    void viewCreateNewMaterialDialog() override;
    /// Runs the new water regime dialog modally.
    virtual void viewCreateNewWaterRegimeDialog();
    /// The scenarios and partial factor sets of the project in a modal dialog; its OK is one undo
    /// step. A solved project is unlocked first only when the user agrees.
    void viewScenarioManager() override;
    /// Lists the water regimes again.
    virtual void updateWaterPhysicalDefinitionExplorer();
    void previewStrengthShortTermAct() { previewStrength(false); }
    void previewStrengthLongTermAct() { previewStrength(true); }
    void previewWaterPressureAct() { previewWaterPressure(); }
    /// Shows the preview's grids with grey contours and its legend.
    void showContours();
    void resetViewToggles() override;

private slots:
    /// A scenarios page closed without OK leaves no undo bracket for the next page that applies.
    void clearScenarioUndo();

private:
    ProjectSelectorDialog* projectSelector_ = nullptr;
    /// Set while File > New shows the selector over the open project.
    bool selectorOverOpenProject_ = false;
    WaterExplorer* waterExplorer_ = nullptr;
    bool startPreview();
    void showPreview(std::unique_ptr<StrengthPreview> preview);
    /// Draws red, as extra lines of the viewer, the boundaries whose neighbours' pore pressures
    /// disagree.
    void showWaterPressureMismatches(vireo::Project& p);
    void removePreview();
    int previewMode_ = 0;
    std::unique_ptr<StrengthPreview> preview_;
    std::vector<so::ColouredGrid*> previewGrids_;
    /// The red lines of the water preview where the pressures of neighbouring zones disagree.
    std::vector<std::unique_ptr<kfx::StraightLine>> mismatchLines_;
    bool solidsHiddenByPreview_ = false;
    /// The wizard made last for each kind, kept so that its values can be offered again.
    std::array<QPointer<QWidget>, 11> wizards_{};
    QPointer<vireo::Wizard> currentWizard_;
};

/// Makes the product's window for the application, installs it as the application's form and
/// opens the file named on the command line in it. The window shows until the application's event
/// loop ends; the caller keeps it alive until then.
std::unique_ptr<Form> openWindow(Application& application);

} // namespace vireo
