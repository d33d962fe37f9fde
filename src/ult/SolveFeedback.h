#pragma once

#include "kfxcore/Feedback.h"

#include <QString>
#include <QStringList>

class DiagnosticMessages;

namespace ult {

/// The feedback of one solve of this layer: progress, stop and messages (kfx::Feedback), and what
/// the interface shows while the solve runs: the load-case selector and scenario
/// tabs, the design viewer's camera and snapshots, the beep, the cursor and the diagnostic dialog.
/// Whoever starts a solve gives it one (the window its own, the command line a relay to its
/// console); this base shows nothing, never stops unless cancelled and accepts every dialog.
class SolveFeedback : public kfx::Feedback {
public:
    /// One line of a running solve's progress (a pass ended): the progress text, line end added.
    virtual void showProgress(const QString& line) { pushProgressText(line + QLatin1Char('\n')); }
    /// Sets the load-case selector to the number without signalling a change.
    virtual void showLoadCaseNumber(int number) { (void)number; }
    /// Marks the scenario tab of that load case and unmarks the others.
    virtual void markLoadCaseTab(int number) { (void)number; }
    /// Updates every view of the project solved.
    virtual void updateViews() {}
    /// The design viewer remembers its camera.
    virtual void storeCamera() {}
    /// The design viewer captures its snapshot with the nodes shown.
    virtual void captureNodesImage() {}
    /// The design viewer captures its pair of images of the solved state.
    virtual void captureSolvedImages() {}
    virtual void beep() {}
    virtual void restoreOverrideCursor() {}
    /// Shows the messages of the checks before the solve, with an extra Cancel button when asked
    /// (the cursor the solve set is lifted first); answers whether they were accepted. Nothing is
    /// shown here: accepted.
    virtual bool showDiagnosticDialog(const DiagnosticMessages& messages, bool withCancel);
    /// Keeps a long explanation that a "fullmsg:N" link of the output shows; answers its N.
    virtual int addFullMessage(const QString& text);

    /// Asks, while the solve is built, how a solid whose materials have differing unit weights
    /// takes its one unit weight (solid: its identification text): 1 the maximum, 2 the mean, 3
    /// the minimum, 0 when the user declined (the solve then stops). Nobody is asked here: the
    /// maximum, as the command line takes it.
    virtual int askUnitWeightCalculation(const QString& solid) {
        (void)solid;
        return 1;
    }

    /// The explanations kept by addFullMessage, in order.
    const QStringList& fullMessages() const { return fullMessages_; }

private:
    QStringList fullMessages_;
};

/// A solve's feedback that passes its progress, messages, table and stop on to a plain feedback
/// (the command line's console, an application's log) and shows nothing else. A stop asked of
/// either stops the solve.
class RelayFeedback : public SolveFeedback {
public:
    /// Relays to the feedback given (not owned; it outlives the relay).
    explicit RelayFeedback(kfx::Feedback& target) : target_(target) {}

    bool isCanceled() const override { return SolveFeedback::isCanceled() || target_.isCanceled(); }
    void pushProgressText(const QString& text) override { target_.pushProgressText(text); }
    void pushInfo(const QString& text) override { target_.pushInfo(text); }
    void writeLogLine(const QString& text) override { target_.writeLogLine(text); }
    void reportError(const QString& text, bool fatalError = false) override {
        target_.reportError(text, fatalError);
    }
    void reportInformation(const QString& text) override { target_.reportInformation(text); }
    void startTable(const QStringList& titles) override { target_.startTable(titles); }
    void addTableRow(const QStringList& cells) override { target_.addTableRow(cells); }
    void setTableCells(const QStringList& cells, int firstColumn) override {
        target_.setTableCells(cells, firstColumn);
    }
    void keepAlive() override { target_.keepAlive(); }
    /// No one is there to read the dialog: its warnings become lines of the output, as the
    /// window shows them before the solve, and the solve goes on.
    bool showDiagnosticDialog(const DiagnosticMessages& messages, bool withCancel) override;

private:
    kfx::Feedback& target_;
};

} // namespace ult
