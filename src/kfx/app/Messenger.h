#pragma once

#include "kfxcore/Color.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace kfx {

class GridValues;
class ReportOptionsData;
class TestInformation;

/// The dialogs of a layer above that the window shows. Such a layer declares its interface
/// deriving virtually from this one; the window's form implements it, and the layer's model finds
/// it through Messenger::layerDialogs (null without a window: the model then takes what the
/// command line takes).
class LayerDialogs {
public:
    virtual ~LayerDialogs() = default;
};

/// What a grid dialog edits: a strength multiplier grid or a pore-pressure grid.
enum class GridKind { Strength, Pressure };

/// Where the application sends what it would show a user: message boxes, the output pane and the
/// dialogs and questions the model needs. The interface registers one that opens dialogs and
/// fills the pane; without it (command line, tests) boxes become log lines, the pane is absent and
/// every question gets the answer the command line gives.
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
    /// Paints the window at once, before a long operation that holds up its event loop (so that a
    /// dialog just closed leaves no unpainted hole). Nothing without a window.
    virtual void repaintWindow() {}

    /// An information box whose details are plain text, never read as markup. The default shows
    /// one box with the details escaped below the text.
    virtual void informationWithDetails(const QString& title, const QString& text,
                                        const QString& plainDetails);

    // ---- dialogs the model asks for ----

    /// The colour dialog, opened on the colour: the colour chosen, nothing when cancelled.
    /// Headless, nothing is chosen.
    virtual std::optional<Color> chooseColor(const Color& initial) {
        (void)initial;
        return std::nullopt;
    }
    /// The grid dialog on a grid; isNew: the caller made the grid for the dialog and keeps it only
    /// when it is accepted. Answers the accepted grid, null when cancelled. Headless, null.
    virtual GridValues* editGrid(GridValues& grid, GridKind kind, bool isNew) {
        (void)grid, (void)kind, (void)isNew;
        return nullptr;
    }
    /// The support dialog: fixes or frees the translations of the selected zones' supports (a
    /// support of the type "Customized"). Nothing headless.
    virtual void editCustomizedSupports() {}
    /// Shows the property editor's rows again (an edit changed which rows it has). Nothing
    /// headless.
    virtual void refreshPropertyEditor() {}
    /// The editor of a file's regression-test information; false when cancelled. Headless the
    /// record stays as read: true.
    virtual bool editTestInformation(TestInformation& record) {
        (void)record;
        return true;
    }
    /// The available size of the screen that holds the main window; 1024 x 768 without one.
    virtual QSize availableScreenSize() const { return QSize(1024, 768); }
    /// The name of the application's widget style; empty without an interface.
    virtual QString currentStyleName() const { return QString(); }

    /// The window's dialogs of a layer above, as that layer declares them (D derives from
    /// LayerDialogs); null when the window shows none of them (headless).
    template <class D> D* layerDialogs() { return dynamic_cast<D*>(windowDialogs()); }
    /// What holds the layers' dialogs: the window's form in the interface; this messenger itself
    /// when it implements them; else null.
    virtual LayerDialogs* windowDialogs() { return dynamic_cast<LayerDialogs*>(this); }
};

} // namespace kfx
