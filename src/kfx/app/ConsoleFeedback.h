#pragma once

#include "kfxcore/Feedback.h"

#include <csignal>

namespace kfx {

class Application;

/// The feedback of a solve run from the command line: its lines and its table of passes go to the
/// application's log and console, its progress text to the console in execute mode, its errors
/// are log lines (no one is there to answer a box), and only its own stop request stops it (an
/// interrupt, see InterruptStop). It processes no interface events.
class ConsoleFeedback : public Feedback {
public:
    explicit ConsoleFeedback(Application& application) : application_(application) {}

    void pushProgressText(const QString& text) override;
    void pushInfo(const QString& text) override;
    void writeLogLine(const QString& text) override;
    void reportError(const QString& text, bool fatalError = false) override;
    /// The application's information box in execute mode (a bracketed line of the log and the
    /// console), else a line of the log; never a box.
    void reportInformation(const QString& text) override;
    void startTable(const QStringList& titles) override;
    void addTableRow(const QStringList& cells) override;
    void setTableCells(const QStringList& cells, int firstColumn) override;

private:
    Application& application_;
};

/// While it lives, an interrupt (Ctrl+C, SIGINT) asks the feedback given to stop, and a second one
/// ends the process as an interrupt always did. The handler before it is restored when it goes.
/// One at a time: a second one made while another lives leaves the interrupt to the first.
class InterruptStop {
public:
    explicit InterruptStop(Feedback& feedback);
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

    /// Whether an interrupt came while it lived.
    bool interrupted() const;

private:
    bool installed_ = false;
    struct sigaction previous_ {};
};

} // namespace kfx
