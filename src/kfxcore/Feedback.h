#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

namespace kfx {

/// What a long operation (a solve, a pass, one linear program) reports to whoever started it, and
/// how it learns that it should stop: the caller makes one, hands it down, and may ask it to stop
/// from any thread. The operation polls isCanceled() between its steps and calls keepAlive() on
/// its own thread so that the caller can keep an interface responsive. The command line and the
/// window each install their own; this base keeps the stop flag and the progress and drops the
/// messages.
class Feedback {
public:
    Feedback() = default;
    virtual ~Feedback() = default;
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    /// Asks the operation to stop. Safe from any thread.
    void cancel() { canceled_.store(true); }
    /// Whether a stop was asked. Safe from any thread.
    virtual bool isCanceled() const { return canceled_.load(); }
    /// Clears an earlier stop request before the next operation.
    void resetCanceled() { canceled_.store(false); }

    /// Progress of the operation in per cent (0 to 100; values outside are clamped).
    void setProgress(double percent);
    double progress() const { return progress_.load(); }

    /// Running progress text, line ends included (a line per pass ended): the command line prints
    /// it as it stands; an interface may show it or leave it.
    virtual void pushProgressText(const QString& text) { (void)text; }
    /// A line for the log (no trailing line end needed).
    virtual void pushInfo(const QString& text) { (void)text; }
    /// Shows the text in the status bar for the time in milliseconds (0: until replaced); nothing
    /// where there is none.
    virtual void showStatusMessage(const QString& text, int milliseconds) {
        (void)text;
        (void)milliseconds;
    }
    /// A line for the log file alone: the plain-text form of what the table shows in the output
    /// pane and on the console, and lines the status bar alone would show.
    virtual void writeLogLine(const QString& text) { (void)text; }
    /// A failure the user should see; a fatal one ended the operation.
    virtual void reportError(const QString& text, bool fatalError = false) {
        (void)fatalError;
        pushInfo(text);
    }
    /// A notice the user should read that needs no answer and stops nothing (a setting replaced
    /// by a valid value and the operation gone on with it): an information box in a window, a
    /// line of the log elsewhere.
    virtual void reportInformation(const QString& text) { pushInfo(text); }
    /// The operation's table of progress rows (a solve's passes): a new table with its titles, a
    /// row, and cells of the last row from the column given (counted from 0).
    virtual void startTable(const QStringList& titles) { (void)titles; }
    virtual void addTableRow(const QStringList& cells) { (void)cells; }
    virtual void setTableCells(const QStringList& cells, int firstColumn) {
        (void)cells;
        (void)firstColumn;
    }
    /// Called now and then by the operation on its own thread: the place to process pending
    /// interface events. It never blocks for long.
    virtual void keepAlive() {}

private:
    std::atomic<bool> canceled_{false};
    std::atomic<double> progress_{0.0};
};

} // namespace kfx
