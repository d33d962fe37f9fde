#pragma once

#include <QString>
#include <QStringList>

namespace kfx {

class ReportOptionsData;

/// Where the application sends what it would show a user: message boxes and the output pane. The
/// interface registers one that opens dialogs and fills the pane; without it (command line,
/// tests) boxes become log lines and the pane is absent.
class Messenger {
public:
    virtual ~Messenger() = default;

    /// Shows a message. Kind 0 warning, 1 critical, 2 question, other values information.
    /// Answers the standard button pressed; the default answers the default button (or the
    /// buttons when there is none).
    virtual int messageBox(const QString& title, const QString& text, int kind, int buttons,
                           int defaultButton);

    /// Shows a text with two button captions; answers 0 for the first, non-zero for the second.
    /// Headless, the first.
    virtual int twoButtonBox(const QString& title, const QString& text, const QString& first,
                             const QString& second);

    /// Shows a text with up to three button captions; answers the number (0 to 2) of the button
    /// pressed. The default asks twoButtonBox with the first two.
    virtual int messageBoxWithButtons(const QString& title, const QString& text, int kind,
                                      const QStringList& buttons, int defaultButton, int escapeButton);

    /// Appends a logged line to the output pane (HTML allowed). Nothing without a pane.
    virtual void log(const QString& line);

    /// The output pane's table: whether a pane exists, a new table with that many columns, a row
    /// (the first row of a table just started, otherwise appended) and the last row's cells from a
    /// column on.
    virtual bool hasOutputPane() const { return false; }
    virtual void startTable(int /*columns*/) {}
    virtual void addTableRow(const QStringList& /*cells*/) {}
    virtual void setTableCells(const QStringList& /*cells*/, int /*firstColumn*/) {}
    /// Empties the output pane (a project was made or ended).
    virtual void clearOutput() {}

    /// Lets the user change the report options (sections, scenario) before a report is written;
    /// false when the user cancelled. Headless, the options stay as they are: true.
    virtual bool editReportOptions(ReportOptionsData& options) {
        (void)options;
        return true;
    }

    /// Shows the wait cursor over the whole application until restoreOverrideCursor.
    virtual void setWaitCursor() {}
    /// Takes away the wait cursor (of an operation that ended or failed).
    virtual void restoreOverrideCursor() {}
};

} // namespace kfx
