/*
 * Collects the program's messages in a dockable text pane, as paragraphs or as rows of a table,
 * and acts on the links in them. Writers call startTable and then addRow; addText closes the open
 * table, and addRow without one falls back to plain text. One cursor, the root frame and the open
 * table are kept between calls and all point into the browser's document, so clear has to renew
 * them. A clicked link goes from the browser's setSource to dispatchLink, which opens a message
 * box, a help topic, the diagnostic view or a project object.
 */
#include "ovk/Output.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "ovk/Form.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cstdio>

namespace ovk {

// ---------------------------------------------------------------------------------------------
// Link protocol

namespace {
void outputDisplayMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information,
                    QCoreApplication::translate("kfx::Project", "%1").arg(kfx::Application::displayName()),
                    text, QMessageBox::Ok, BaseForm::mainWindowWidget());
    box.setTextFormat(Qt::RichText);
    // The box would wait for an answer, so in silent mode the function leaves before showing it.
    if (kfx::Application::silentMode())
        return;
    box.exec();
}
} // namespace

// Clicked links arrive here because the browser opens links itself. The base class is not called,
// as it would load the link as a new document in place of the output.
void TextBrowser::setSource(const QUrl& url) {
    Output::dispatchLink(url);
    moveCursor(QTextCursor::EndOfLine, QTextCursor::MoveAnchor);
}

void Output::dispatchLink(const QUrl& url) {
    const QString link = url.toString();
    Form* form = Form::current();
    if (link.contains(QLatin1String("dialog:DiagnosticDialog")) && form)
        form->viewDiagnosticAct();
    // Tested before "msg:", which is contained in it. The number is an index from 0: "fullmsg:3"
    // shows the fourth stored message.
    if (link.contains(QLatin1String("fullmsg:"))) {
        QString number = link;
        number.remove(QStringLiteral("fullmsg:"));
        const unsigned n = number.toUInt();
        const QStringList& messages = Output::fullMessages();
        // A number too large for int turns negative in the cast, which the first test catches.
        if (static_cast<int>(n) >= 0 && static_cast<int>(n) < messages.size()) {
            outputDisplayMessage(messages[static_cast<int>(n)]);
        } else {
            std::fputs("Error showing fullMessage\n", stdout);
            std::fflush(stdout);
        }
    } else if (link.contains(QLatin1String("msg:"))) {
        // Decoding gives readable text: "msg:Hello%20world" has the path "Hello world".
        QString text = url.path(QUrl::FullyDecoded);
        text.remove(QStringLiteral("msg:"));
        outputDisplayMessage(text);
    }
    // Separate from the tests above, so a link without "sec:" reaches the project even when a
    // message was shown for it.
    if (link.contains(QLatin1String("sec:"))) {
        if (form)
            form->showHelpTopic(link);
    } else if (kfx::Project* project = Form::project()) {
        project->objectLinkActivated(link);
    }
}

// ---------------------------------------------------------------------------------------------
// Output

QStringList& Output::fullMessages() {
    // Created at first use and shared by all Output objects; callers get a reference and can
    // change the list itself.
    static QStringList messages;
    return messages;
}

Output::Output(QMainWindow* mainWindow) : QDockWidget(tr("Output"), mainWindow) {
    setObjectName(QStringLiteral("Output"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    mainWindow->addDockWidget(Qt::BottomDockWidgetArea, this);

    browser_ = new TextBrowser();
    QFont font(QStringLiteral("lucida"), 9);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::System);
    browser_->setFont(font);
    browser_->setMinimumHeight(120);
    // Leaves right clicks to the parent, so that contextMenuEvent of the dock shows the menu.
    browser_->setContextMenuPolicy(Qt::NoContextMenu);
    // The dock takes ownership of the browser, which was created without a parent.
    setWidget(browser_);
    browser_->setReadOnly(true);
    browser_->setUndoRedoEnabled(true);
    browser_->setFocusPolicy(Qt::StrongFocus);
    browser_->setOpenLinks(true);

    cursor_ = browser_->textCursor();
    cursor_.movePosition(QTextCursor::Start);
    rootFrame_ = browser_->document()->rootFrame();

    menu_ = new QMenu(this);
    copyAction_ = new QAction(this);
    selectAllAction_ = new QAction(this);
    clearAction_ = new QAction(this);
    connect(copyAction_, &QAction::triggered, this, &Output::copy);
    // Copy follows the browser's selection. The signal comes only on a change, so the action
    // starts out disabled.
    connect(browser_, &QTextBrowser::copyAvailable, copyAction_, &QAction::setEnabled);
    copyAction_->setEnabled(false);
    connect(selectAllAction_, &QAction::triggered, this, &Output::selectAll);
    connect(clearAction_, &QAction::triggered, this, &Output::clear);
    menu_->addAction(copyAction_);
    menu_->addSeparator();
    menu_->addAction(selectAllAction_);
    menu_->addSeparator();
    menu_->addAction(clearAction_);
    // Sets the texts of the actions and therefore has to wait until they exist. It can be called
    // again to renew the texts.
    resetUi();
}

Output::~Output() = default;

void Output::resetUi() {
    setWindowTitle(tr("Output"));
    copyAction_->setText(QCoreApplication::translate("QObject", "&Copy"));
    copyAction_->setShortcut(QKeySequence(tr("Ctrl+C")));
    selectAllAction_->setText(tr("Select &All"));
    selectAllAction_->setShortcut(QKeySequence(tr("Ctrl+A")));
    clearAction_->setText(tr("C&lear All"));
}

void Output::clear() {
    browser_->clear();
    // Clearing the document destroys its frames and tables, so the cursor and root frame are
    // fetched anew and the table is forgotten.
    cursor_ = browser_->textCursor();
    cursor_.movePosition(QTextCursor::Start);
    rootFrame_ = browser_->document()->rootFrame();
    table_ = nullptr;
    // The links that refer to these messages are gone with the text, and numbering starts again at
    // 0.
    fullMessages().clear();
}

void Output::selectAll() { browser_->selectAll(); }

void Output::copy() { browser_->copy(); }

QString Output::plainText() const { return browser_->toPlainText(); }

void Output::scrollToBottom() {
    QScrollBar* bar = browser_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void Output::addText(const QString& text) {
    // Ends the open table: later rows need a new startTable, or they are written as text.
    if (table_) {
        cursor_ = rootFrame_->lastCursorPosition();
        table_ = nullptr;
    }
    browser_->append(text);
    scrollToBottom();
}

void Output::startTable(int columns) {
    if (columns <= 0)
        return;
    // The table goes after everything written so far.
    cursor_ = rootFrame_->lastCursorPosition();
    cursor_.insertFrame(QTextFrameFormat());
    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setCellPadding(7);
    format.setMargin(0);
    format.setAlignment(Qt::AlignLeft);
    // The table is created with one empty row, and firstRowPending_ notes that this row is still
    // unused.
    table_ = cursor_.insertTable(1, columns, format);
    QTextTableFormat frame = table_->format();
    frame.setBorder(0);
    frame.setPadding(0);
    frame.setMargin(0);
    table_->setFormat(frame);
    firstRowPending_ = true;
    scrollToBottom();
}

void Output::addRow(const QStringList& cells) {
    if (!table_) {
        addText(cells.join(QStringLiteral(", ")));
        return;
    }
    // After startTable the first call finds one row, still pending, and fills row 0. The second
    // also finds one row, but no longer pending, so it inserts row 1.
    int row = table_->rows();
    if (row == 1 && firstRowPending_) {
        firstRowPending_ = false;
        row = 0;
    } else {
        table_->insertRows(row, 1);
    }
    // The edit block belongs to the document, not to the cursor, so cursor_ may be reassigned
    // before the block ends.
    cursor_.beginEditBlock();
    for (int i = 0; i < table_->columns(); ++i) {
        cursor_ = table_->cellAt(row, i).firstCursorPosition();
        // Missing cells become empty, and cells beyond the last column are dropped.
        cursor_.insertHtml(i < cells.size() ? cells[i] : QString());
    }
    cursor_.endEditBlock();
    // A single cell spans the whole row, as for a heading.
    if (cells.size() == 1)
        table_->mergeCells(row, 0, 1, table_->columns());
    scrollToBottom();
}

void Output::setRowCells(const QStringList& cells, int firstColumn) {
    if (!table_)
        return;
    const int row = table_->rows() - 1;
    // Works on the last row and clips to the table: three cells from column 2 on in a table of
    // four columns fill columns 2 and 3, and the third is dropped. A negative firstColumn skips
    // the leading cells instead.
    const int end = std::min(table_->columns(), firstColumn + static_cast<int>(cells.size()));
    for (int i = std::max(0, firstColumn); i < end; ++i) {
        cursor_ = table_->cellAt(row, i).firstCursorPosition();
        // Inserted at the start of the cell, so text already there stays and follows the new text.
        cursor_.insertHtml(cells[i - firstColumn]);
    }
}

void Output::contextMenuEvent(QContextMenuEvent* event) { menu_->exec(event->globalPos()); }

} // namespace ovk
