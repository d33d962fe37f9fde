/*
 * Gives a table view row editing and block copy and paste through four actions shared by the
 * context menu and the shortcuts. Each action calls a virtual slot; the slots work on whatever
 * model is set, taking the current cell for row changes and the selected cells for the clipboard.
 * Which actions are enabled is decided from the flags at the moment the context menu opens.
 */
#include "ovk/TableView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

namespace ovk {

TableView::TableView(QWidget* parent) : QTableView(parent) {
    deleteAction_ = new QAction(this);
    insertAction_ = new QAction(this);
    copyAction_ = new QAction(this);
    pasteAction_ = new QAction(this);
    copyAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    pasteAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    // WidgetShortcut fires only while this table itself has the focus; a wider context would also
    // catch the keys meant for other widgets of the window. The addAction() calls are needed as
    // well, since a shortcut works only for an action that belongs to a widget.
    copyAction_->setShortcutContext(Qt::WidgetShortcut);
    pasteAction_->setShortcutContext(Qt::WidgetShortcut);
    addAction(copyAction_);
    addAction(pasteAction_);
    connect(deleteAction_, &QAction::triggered, this, [this] { removeRow(); });
    connect(insertAction_, &QAction::triggered, this, [this] { insertRowBelow(); });
    connect(copyAction_, &QAction::triggered, this, [this] { copy(); });
    connect(pasteAction_, &QAction::triggered, this, [this] { paste(); });
    setupTexts();
}

void TableView::setupTexts() {
    deleteAction_->setText(tr("Delete row"));
    insertAction_->setText(tr("Insert row below"));
    copyAction_->setText(tr("Copy"));
    pasteAction_->setText(tr("Paste"));
}

bool TableView::removeRow() {
    const QModelIndex current = currentIndex();
    return current.isValid() && model() && model()->removeRow(current.row());
}

void TableView::insertRowBelow() {
    if (!model())
        return;
    const QModelIndex current = currentIndex();
    // Without a current cell the row goes to the top; with row 2 current it is inserted at 3.
    const int position = current.isValid() ? current.row() + 1 : 0;
    model()->insertRow(position);
    emit rowInserted(position);
}

QString TableView::blockText(int top, int left, int bottom, int right) const {
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            text += model()->index(r, c).data(Qt::DisplayRole).toString() + QLatin1Char('\t');
        if (r < bottom)
            text += QLatin1Char('\n');
    }
    return text;
}

// Takes the smallest rectangle around the selection: cells (1,3) and (4,0) give rows 1 to 4 and
// columns 0 to 3, so copy() also takes the unselected cells between them. The outputs are left
// unwritten when the result is false.
bool TableView::selectionBounds(int& top, int& left, int& bottom, int& right) const {
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty() || !model())
        return false;
    top = bottom = selected.front().row();
    left = right = selected.front().column();
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    return true;
}

// With nothing selected, an empty text replaces what the clipboard held.
void TableView::copy() {
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool any = selectionBounds(top, left, bottom, right);
    QApplication::clipboard()->setText(any ? blockText(top, left, bottom, right) : QString());
}

void TableView::paste() {
    if (!model())
        return;
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    int top = selected.isEmpty() ? 0 : selected.front().row();
    int left = selected.isEmpty() ? 0 : selected.front().column();
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        left = std::min(left, index.column());
    }
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // Counts one row more than the block covers: 3 lines pasted at row 4 of a 5-row table give 4 +
    // 3 - 5 + 1 = 3 new rows, and the last of the 8 stays below the block. Without pasteGrows_,
    // lines past the end are dropped by the bounds test below.
    const int missing = top + static_cast<int>(lines.size()) - model()->rowCount() + 1;
    if (pasteGrows_ && missing > 0)
        model()->insertRows(model()->rowCount(), missing);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < fields.size(); ++j) {
            const int r = top + i, c = left + j;
            if (r < model()->rowCount() && c < model()->columnCount())
                model()->setData(model()->index(r, c), fields[j], Qt::EditRole);
        }
    }
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
    // The row is -1 without a current cell. The signal goes out before the flags are read, so a
    // directly connected receiver can still change them for this menu.
    const int row = currentIndex().row();
    emit contextMenuPop(row);
    QMenu menu(this);
    menu.addAction(deleteAction_);
    menu.addAction(insertAction_);
    menu.addAction(copyAction_);
    menu.addAction(pasteAction_);
    pasteAction_->setEnabled(!readOnly_);
    // The first case that fits wins: fixed rows, then a reserved last row, and only then the
    // read-only, deletable and insertable flags.
    if (rowsFixed_) {
        deleteAction_->setEnabled(false);
        insertAction_->setEnabled(false);
    } else if (model() && row == model()->rowCount() - 1 && lastRowReserved_) {
        deleteAction_->setEnabled(false);
        insertAction_->setEnabled(false);
    } else {
        deleteAction_->setEnabled(!readOnly_ && rowsDeletable_);
        insertAction_->setEnabled(rowsInsertable_);
    }
    menu.exec(event->globalPos());
}

} // namespace ovk
