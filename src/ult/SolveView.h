#pragma once

#include <QString>
#include <QStringList>

class DiagnosticMessages;

namespace ult {

/// What a solve asks of the interface around it: the status bar, the load-case selector and
/// scenario tabs, the design viewer's camera and snapshots, the beep, the cursor, the diagnostic
/// dialog and the processing of pending events. The interface installs one; without it nothing
/// is shown and pending events are processed by the toolkit's event loop, if there is one.
class SolveView {
public:
    virtual ~SolveView() = default;

    /// Shows the text in the status bar for the time in milliseconds (0: until replaced).
    virtual void showStatusMessage(const QString& text, int milliseconds);
    /// Shows one line of a running solve's progress (a pass ended). Without an interface the
    /// command line prints it; otherwise nothing is shown.
    virtual void showProgress(const QString& line);
    /// Sets the load-case selector to the number without signalling a change.
    virtual void showLoadCaseNumber(int number) { (void)number; }
    /// Marks the scenario tab of that load case and unmarks the others.
    virtual void markLoadCaseTab(int number) { (void)number; }
    /// Updates every registered view of the form.
    virtual void updateViews() {}
    /// The design viewer remembers its camera.
    virtual void storeCamera() {}
    /// The design viewer captures its snapshot with the nodes shown.
    virtual void captureNodesImage() {}
    /// The design viewer captures its pair of images of the solved state.
    virtual void captureSolvedImages() {}
    virtual void beep() {}
    virtual void restoreOverrideCursor() {}
    /// Shows the messages modally over the main window, with an extra Cancel button when asked;
    /// answers whether the dialog was accepted. Without an interface nothing is shown: accepted.
    virtual bool showDiagnosticDialog(const DiagnosticMessages& messages, bool withCancel);
    /// Processes pending interface events (where the stop command reaches a running solve).
    virtual void processEvents();

    /// The installed view, or the headless one. Never null.
    static SolveView& instance();
    /// Installs a view (not owned); null restores the headless one.
    static void setInstance(SolveView* view);

    /// The output pane's long explanation texts; a "fullmsg:N" link shows entry N.
    static QStringList& fullMessages();
};

} // namespace ult
