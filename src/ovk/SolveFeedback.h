#pragma once

#include "kfx/object/ViewThread.h"
#include "ult/SolveFeedback.h"

namespace ovk {

class Form;

/// The feedback of a solve the window starts: a stop from the window (the Stop button, Esc) stops
/// this solve alone, never another solve of the process; its log lines go to the application's log
/// (the output pane and the log file), its progress table to the output pane, its errors to
/// message boxes; it shows the solve in the form (status bar, load-case selector, scenario tabs,
/// viewer snapshots, the checks' dialog). The solve runs on a worker thread: what it shows reaches
/// the window's thread by queued calls, and the snapshots and the dialog make the solve wait for
/// the window's answer.
class SolveFeedback : public ult::SolveFeedback {
public:
    /// The feedback of the form's solves (the form outlives it).
    explicit SolveFeedback(Form& form) : form_(form) {}

    void pushInfo(const QString& text) override;
    void writeLogLine(const QString& text) override;
    void reportError(const QString& text, bool fatalError = false) override;
    /// An information box with the single button OK.
    void reportInformation(const QString& text) override;
    void startTable(const QStringList& titles) override;
    void addTableRow(const QStringList& cells) override;
    void setTableCells(const QStringList& cells, int firstColumn) override;
    void keepAlive() override;

    void showStatusMessage(const QString& text, int milliseconds) override;
    void showLoadCaseNumber(int number) override;
    void markLoadCaseTab(int number) override;
    void updateViews() override;
    void storeCamera() override;
    void captureNodesImage() override;
    void captureSolvedImages() override;
    void beep() override;
    void restoreOverrideCursor() override;
    /// Shows the dialog over the main window, unless no one is there to answer it (a silent or
    /// checking run, a self-test): then the messages are accepted.
    bool showDiagnosticDialog(const DiagnosticMessages& messages, bool withCancel) override;
    /// The output pane's "fullmsg:" list.
    int addFullMessage(const QString& text) override;
    /// The window's unit-weight question (Form::askUnitWeightCalculation).
    int askUnitWeightCalculation(const QString& solid) override;

    /// What the worker hands the window's thread, in its order: this feedback's calls, the
    /// application's services as the copy reaches them, and the end of the solve.
    kfx::ViewThreadRelay& viewThread() { return viewThread_; }

private:
    bool showDiagnosticDialogHere(const DiagnosticMessages& messages, bool withCancel);

    Form& form_;
    kfx::ViewThreadRelay viewThread_;
};

} // namespace ovk
