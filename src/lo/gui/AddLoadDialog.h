#pragma once

#include "geometry/Point.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace eng {
class Load;
class LoadInfo;
} // namespace eng

namespace lo {

/// Gives the model a point load (kind 1), a line load (kind 2) or, through AddPressureDialog,
/// pressure loads (kind 3): the load joins an existing load case of its kind or a new one, and is
/// added to every scenario of the project or to the one chosen, as one undo step.
class AddLoadDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { PointKind = 1, LineKind = 2, PressureKind = 3 };

    /// The picked point (kind 1) or the two points of the picked line (kind 2), in internal units.
    AddLoadDialog(int kind, QWidget* parent = nullptr, const geometry::Point& first = geometry::Point(),
                  const geometry::Point& second = geometry::Point());
    ~AddLoadDialog() override;

    int kind() const { return kind_; }
    /// True when no load case of the dialog's kind in the current project has the name (any case).
    bool isNameUnique(const QString& name) const;

    QRadioButton* existingButton() const { return existing_; }
    QRadioButton* newButton() const { return new_; }
    QComboBox* existingBox() const { return existingBox_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* magnitudeEdit() const { return magnitude_; }
    QComboBox* loadTypeBox() const { return loadType_; }
    QComboBox* actionTypeBox() const { return actionType_; }
    QComboBox* adequacyBox() const { return adequacy_; }
    QLineEdit* positionField(int i) const { return positions_[i]; }
    QLineEdit* positionText() const { return positionStr_; }
    QPushButton* selectButton() const { return select_; }
    QDialogButtonBox* buttonBox() const { return buttons_; }
    /// The unit of the magnitude, in the current units.
    QLabel* unitLabel() const { return unit_; }
    /// The scenarios that get the load: "All scenarios", then each scenario by name; shown when
    /// the project has more than one.
    QComboBox* scenarioBox() const { return scenarioBox_; }
    /// Says which scenarios get the load and which do not.
    QLabel* scenarioLabel() const { return scenario_; }

public slots:
    void setVisible(bool visible) override;
    virtual void clickOk();
    virtual void clickCancel();
    virtual void selectSolids() {}
    void changeInputType();
    void changeExisting(const QString& name);
    void validateName();
    void changeScenario(int index);
    /// Closing with Escape ends this use of the dialog as Cancel does.
    void reject() override;

protected:
    /// Selects the whole text of the name and magnitude fields when they take the focus, so that
    /// what the user types replaces the proposed text; keeps the scenario text's lines in view.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Creates the load of the resolved load case in the scenarios chosen.
    virtual void createLoads();
    /// The chosen existing load case, or a new one made from the fields and added to the project;
    /// null (after a message) when the chosen existing one cannot be found.
    virtual eng::LoadInfo* resolveLoadCase();
    /// The load case of the dialog's kind with exactly that name, first in project order.
    eng::LoadInfo* loadCaseNamed(const QString& name) const;
    /// Loads made by `make`, each with the action type and adequacy chosen, put into the chosen
    /// scenario or into every one (a project without a scenario gets its first); each scenario
    /// becomes its load's parent. Answers how many were placed.
    int placeLoads(const std::function<std::unique_ptr<eng::Load>()>& make) const;
    /// The next use of the dialog starts on every scenario again.
    void forgetScenarioChoice();
    /// The first name the kind does not use: the text itself, else text.1, text.2 ...
    QString freshName(const QString& text) const;

private:
    /// Fills the scenario choice from the project, keeping the choice made.
    void fillScenarios();
    void updateScenarioText();
    /// Grows the dialog to the lines the scenario text needs at its width.
    void fitHeight();

    int kind_;
    QRadioButton* existing_ = nullptr;
    QRadioButton* new_ = nullptr;
    QComboBox* existingBox_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* magnitude_ = nullptr;
    QComboBox* loadType_ = nullptr;
    QComboBox* actionType_ = nullptr;
    QComboBox* adequacy_ = nullptr;
    QLineEdit* positions_[4] = {};
    /// The picked coordinates (m) the position fields propose: taken as they are while a field
    /// still shows its proposal, so that a snapped position is not rounded to the digits shown.
    double proposedPositions_[4] = {};
    QLabel* positionLabels_[5] = {};
    QLineEdit* positionStr_ = nullptr;
    QPushButton* select_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QLabel* unit_ = nullptr;
    QComboBox* scenarioBox_ = nullptr;
    QLabel* scenario_ = nullptr;
    /// The scenario chosen, from 1, or ult::Project::allLoadCases; kept while the dialog is hidden
    /// to pick solids, so that the choice survives "Change...".
    int scenarioChoice_ = 0;
};

} // namespace lo
