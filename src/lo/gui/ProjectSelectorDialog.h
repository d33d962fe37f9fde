#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace lo {

/// The "New Project" chooser: a list of project kinds under "Quick Create", a check box for
/// reusing the values entered in a kind's wizard before, OK and Cancel. The list is empty here; the
/// product fills it and wires OK, double-click and row changes to its form. Escape and Cancel
/// close the project that was being started; a chooser shown over an open project (File > New)
/// leaves that project as it was.
class ProjectSelectorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectSelectorDialog(QWidget* parent = nullptr);
    ~ProjectSelectorDialog() override;

    QListWidget* listWidget() const { return list_; }
    QCheckBox* usePreviousValuesCheckBox() const { return usePrevious_; }
    QPushButton* okPushButton() const { return ok_; }
    QPushButton* cancelPushButton() const { return cancel_; }

    /// Makes the first row current and shows the dialog.
    void showWithFirstSelected();
    /// Whether the project the window shows was started for this showing (true by default):
    /// Escape and Cancel then close it. False while the chooser stands over an open project that
    /// stays until a kind is chosen.
    void setProjectStarted(bool started) { projectStarted_ = started; }
    bool projectStarted() const { return projectStarted_; }

public slots:
    void keyPressEvent(QKeyEvent* event) override;
    virtual void wizardProjectSelected() {}
    void blankProjectSelected();
    void cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QGroupBox* group_ = nullptr;
    QListWidget* list_ = nullptr;
    QCheckBox* usePrevious_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool projectStarted_ = true;
    /// Hides the chooser and closes the project that was started for it.
    void dismiss();
};

} // namespace lo
