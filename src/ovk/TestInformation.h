#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kfx {
class TestInformation;
}

namespace ovk {

/// Edits a project's regression-test record: when and where it runs, the accepted answer and its
/// tolerance, comments, point checks, and the online benchmark page. OK stores every field (after
/// the point checks were read); Cancel stores nothing.
class TestInformation : public QDialog {
    Q_OBJECT
public:
    /// Edits the record (not owned); without one, the current project's.
    explicit TestInformation(QWidget* parent, kfx::TestInformation* record = nullptr);
    ~TestInformation() override;

    /// The newest test-information dialog, null when none exists.
    static TestInformation* current();

    /// Whether the point checks can be read: each line exactly "x: a y: b Temperature: c
    /// Tolerance: d" with single blanks (an empty line cannot).
    virtual bool checkTemperatureTests();
    /// Escape after a point pick: shows the dialog again. A point check needs the temperature at
    /// the point, which no view of this program reads, so the user is told that none was read.
    /// Nothing happens while the dialog is shown.
    void pointPicked();

    QComboBox* frequent = nullptr;
    QComboBox* mode = nullptr;
    QComboBox* platform = nullptr;
    QComboBox* arch = nullptr;
    QLineEdit* answerAccepted = nullptr;
    QLineEdit* answerTol = nullptr;
    QPlainTextEdit* comments = nullptr;
    QGroupBox* moreGroupBox = nullptr;
    QPlainTextEdit* morePlainText = nullptr;
    QPushButton* pickPointButton = nullptr;
    QCheckBox* failOnDiagnosticWarning = nullptr;
    QGroupBox* onlineGroup = nullptr;
    QLineEdit* testName = nullptr;
    QLineEdit* answerTheory = nullptr;
    QLineEdit* discrepancy = nullptr;
    QLineEdit* section = nullptr;
    QLineEdit* subsection = nullptr;
    QPlainTextEdit* projectComments = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

public slots:
    virtual void save();
    virtual void cancel();
    virtual void calcDiscrepancy();
    virtual void pickPoint();

private:
    void loadInformation();
    kfx::TestInformation* record_ = nullptr;
};

} // namespace ovk
