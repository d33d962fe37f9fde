#pragma once

#include "kfx/core/Feedback.h"

namespace ult {

/// The feedback the solves of this layer hand the solver layer: a stop comes from the
/// application's stop request as well as from cancel(), keepAlive processes pending interface
/// events through the installed solve view, messages go to the application's log, the progress
/// table to its output table (both on the console on the command line) and errors to its message
/// boxes (log lines on the command line).
class ApplicationFeedback : public kfx::Feedback {
public:
    bool isCanceled() const override;
    void pushInfo(const QString& text) override;
    void reportError(const QString& text, bool fatalError = false) override;
    void startTable(const QStringList& titles) override;
    void addTableRow(const QStringList& cells) override;
    void setTableCells(const QStringList& cells, int firstColumn) override;
    void keepAlive() override;
};

} // namespace ult
