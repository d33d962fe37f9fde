#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ovk {

/// Edits the project's options of a factor-on-strength analysis: the tolerance of the factor
/// search, the factor kept on the loads meanwhile, the artificial cohesion and whether the
/// adequacy on loads is applied automatically. The main form keeps one and shows it on demand.
class AnalysisOptions : public QDialog {
    Q_OBJECT
public:
    explicit AnalysisOptions(QWidget* parent = nullptr);

    /// Fills the controls from the current project and shows the dialog, always on its standard
    /// view.
    virtual void showOptions();

    QLineEdit* toleranceEditor() const { return tolerance_; }
    QLineEdit* targetFactorEditor() const { return targetFactor_; }
    QLineEdit* artificialCohesionEditor() const { return artificialCohesion_; }
    QCheckBox* adequacyBox() const { return adequacy_; }
    QPushButton* advancedButton() const { return advanced_; }
    QStackedWidget* pages() const { return pages_; }

public slots:
    virtual void toggleAdvanced();
    /// Writes the controls into the current project; an empty field or one that is no number
    /// writes 0.
    virtual void applySettings();
    /// Puts the controls back to their defaults; the project changes only with OK.
    virtual void resetUi();

private:
    QLineEdit* tolerance_ = nullptr;
    QLineEdit* targetFactor_ = nullptr;
    QLineEdit* artificialCohesion_ = nullptr;
    QCheckBox* adequacy_ = nullptr;
    QPushButton* advanced_ = nullptr;
    QStackedWidget* pages_ = nullptr;
};

} // namespace ovk
