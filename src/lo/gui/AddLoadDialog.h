#pragma once

#include "geometry/Point.h"

#include <QDialog>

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
/// added to the project's current scenario as one undo step.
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
    /// Which scenario gets the load: the current one.
    QLabel* scenarioLabel() const { return scenario_; }

public slots:
    void setVisible(bool visible) override;
    virtual void clickOk();
    virtual void clickCancel();
    virtual void selectSolids() {}
    void changeInputType();
    void changeExisting(const QString& name);
    void validateName();

protected:
    /// Selects the whole text of the name and magnitude fields when they take the focus, so that
    /// what the user types replaces the proposed text.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Creates the load of the resolved load case in the current scenario.
    virtual void createLoads();
    /// The chosen existing load case, or a new one made from the fields and added to the project;
    /// null (after a message) when the chosen existing one cannot be found.
    virtual eng::LoadInfo* resolveLoadCase();
    /// The load case of the dialog's kind with exactly that name, first in project order.
    eng::LoadInfo* loadCaseNamed(const QString& name) const;
    /// The action type and adequacy chosen, set on the load, and the load put into the current
    /// scenario (which becomes its parent); false without a scenario.
    bool placeLoad(eng::Load* load) const;
    /// The first name the kind does not use: the text itself, else text.1, text.2 ...
    QString freshName(const QString& text) const;

private:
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
    QLabel* scenario_ = nullptr;
};

} // namespace lo
