#pragma once

#include <QDockWidget>
#include <QTextBrowser>
#include <QTextCursor>

class QAction;
class QMainWindow;
class QMenu;
class QTextFrame;
class QTextTable;

namespace ovk {

/// The text of the output pane. It never navigates: an activated link is dispatched by the pane's
/// link protocol and the shown text stays.
class TextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TextBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}

public slots:
    /// The link protocol: "dialog:DiagnosticDialog" opens the diagnostic dialog, "fullmsg:N" shows
    /// long message N, "msg:" shows the text after it, "sec:" opens the help at that key, "zone:K"
    /// selects the object with key K, and any other text selects the zone of that name.
    void setSource(const QUrl& url) override;
};

/// The dock at the bottom of the main window that shows the application's log, result tables and
/// links. Writers never touch it: the application's log and table operations reach it through the
/// form's messenger.
class Output : public QDockWidget {
    Q_OBJECT
public:
    explicit Output(QMainWindow* mainWindow);
    ~Output() override;

    /// The link protocol of every rich text of the window (see TextBrowser::setSource).
    static void dispatchLink(const QUrl& url);
    /// The long texts reachable from "fullmsg:" links; emptied with the pane.
    static QStringList& fullMessages();

    QString plainText() const;
    void startTable(int columns);
    void addRow(const QStringList& cells);
    void setRowCells(const QStringList& cells, int firstColumn);
    TextBrowser* browser() const { return browser_; }
    QTextTable* openTable() const { return table_; }
    QAction* copyAction() const { return copyAction_; }
    QAction* selectAllAction() const { return selectAllAction_; }
    QAction* clearAction() const { return clearAction_; }
    QSize sizeHint() const override { return {200, 100}; }

public slots:
    void clear();
    void selectAll();
    void copy();
    void addText(const QString& text);
    void resetUi();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void scrollToBottom();

    TextBrowser* browser_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* selectAllAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QTextTable* table_ = nullptr;
    QTextCursor cursor_;
    QTextFrame* rootFrame_ = nullptr;
    bool firstRowPending_ = true;
};

} // namespace ovk
