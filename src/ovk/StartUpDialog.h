#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ovk {

/// The greeting at start: a new project, an existing one or a recent one. It only collects the
/// choice; the form carries it out. Its check box turns it off for later starts.
class StartUpDialog : public QDialog {
    Q_OBJECT
public:
    explicit StartUpDialog(QWidget* parent = nullptr);

    virtual void retranslate();

    QRadioButton* newProjectRadioButton() const { return newProject_; }
    QRadioButton* openProjectRadioButton() const { return openProject_; }
    QRadioButton* openRecentFileRadioButton() const { return openRecent_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QListWidget* recentFilesListWidget() const { return recent_; }
    QCheckBox* showDlgCheckBox() const { return showAgain_; }

public slots:
    void keyPressEvent(QKeyEvent* event) override;
    virtual void okClicked();
    virtual void cancelClicked();
    void openRecentFileRadioButtonToggled();
    void recentFileClicked();
    void showDlgCheckBoxStateChanged(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* header_ = nullptr;
    QRadioButton* newProject_ = nullptr;
    QRadioButton* openProject_ = nullptr;
    QRadioButton* openRecent_ = nullptr;
    QListWidget* recent_ = nullptr;
    QCheckBox* showAgain_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QGroupBox* group_ = nullptr;
};

} // namespace ovk
