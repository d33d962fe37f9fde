/*
 * Adds block copy and paste to a table of items, resizes it, and labels its headers with evenly
 * spaced numbers. The copy and paste keys are routed to the clipboard methods, other keys to the
 * base table. A paste is checked in full before its first cell is written. The resize slots end by
 * rebuilding the headers, whose start and step are read from the form at that moment, so a later
 * edit of those fields needs another call of the update slots.
 */
#include "ovk/TableWidget.h"

#include "ovk/BaseForm.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <algorithm>
#include <vector>

namespace ovk {

TableWidget::TableWidget(QWidget* parent) : QTableWidget(parent) {}

// Sorts the cells by row, then column, because the selection comes in no promised order. Gaps get
// no placeholder: cells (0,0), (0,2) and (1,1) give a line of two and a line of one, which
// pasteClipboard() refuses as not rectangular.
QString TableWidget::selectionText() const {
    QModelIndexList cells = selectedIndexes();
    std::sort(cells.begin(), cells.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    QString text;
    for (int i = 0; i < cells.size(); ++i) {
        text += cells[i].data(Qt::DisplayRole).toString();
        const bool sameRow = i + 1 < cells.size() && cells[i + 1].row() == cells[i].row();
        text += sameRow ? QLatin1Char('\t') : QLatin1Char('\n');
    }
    return text;
}

void TableWidget::copySelection() {
    if (selectedIndexes().isEmpty())
        return;
    QApplication::clipboard()->setText(selectionText());
}

void TableWidget::refusePaste(const QString& text) {
    QMessageBox::critical(BaseForm::mainWindowWidget(), tr("Error"), text, QMessageBox::Ok);
}

// A refused paste has already emitted pasteStarted(); pasteFinished() follows only a completed
// one.
bool TableWidget::pasteClipboard() {
    emit pasteStarted();
    // One row per line, the last one with or without its line feed, whichever line ends the
    // program that copied the block wrote.
    QString text = QApplication::clipboard()->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Left in, the final line feed of a block two columns wide would split off a row with one
    // empty field and fail the rectangle test.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    std::vector<QStringList> block;
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            block.push_back(line.split(QLatin1Char('\t')));
    const int rows = static_cast<int>(block.size());
    const int columns = rows > 0 ? static_cast<int>(block.front().size()) : 0;
    // The first line sets the width. all_of() is true for an empty block, hence the separate test
    // of rows.
    const bool rectangular = std::all_of(block.begin(), block.end(),
                                         [columns](const QStringList& row) { return row.size() == columns; });
    if (rows == 0 || !rectangular) {
        refusePaste(tr("Invalid clipboard data, unable to perform paste operation."));
        return false;
    }
    // The block is measured against the whole table, not the room beyond the current cell; the
    // loop clips the rest. In a 4 by 4 table, a 3 by 3 block pasted at (2,2) passes and fills 2 by
    // 2 cells.
    if (columns > columnCount()) {
        refusePaste(tr("Invalid clipboard data, using too many columns."));
        return false;
    }
    if (rows > rowCount()) {
        refusePaste(tr("Invalid clipboard data, using too many rows."));
        return false;
    }
    // Both are -1 without a current cell; the paste then starts at (0,0).
    const int r0 = std::max(0, currentRow());
    const int c0 = std::max(0, currentColumn());
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < columns; ++i)
            if (r0 + k < rowCount() && c0 + i < columnCount())
                setItem(r0 + k, c0 + i, new QTableWidgetItem(block[k][i]));
    emit pasteFinished();
    return true;
}

void TableWidget::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return;
    }
    // Other keys move and edit as in any table.
    QTableWidget::keyPressEvent(event);
}

// Works at the right edge, so the remaining cells keep their places. New cells get empty items
// because insertColumn() creates none, and item() would return null for them.
void TableWidget::adjustNumCols(int n) {
    while (columnCount() > n)
        removeColumn(columnCount() - 1);
    while (columnCount() < n) {
        const int column = columnCount();
        insertColumn(column);
        for (int row = 0; row < rowCount(); ++row)
            setItem(row, column, new QTableWidgetItem(QString()));
    }
    updateColHeaders();
}

void TableWidget::adjustNumRows(int n) {
    while (rowCount() > n)
        removeRow(rowCount() - 1);
    while (rowCount() < n) {
        const int row = rowCount();
        insertRow(row);
        for (int column = 0; column < columnCount(); ++column)
            setItem(row, column, new QTableWidgetItem(QString()));
    }
    updateRowHeaders();
}

// Searches for the fields, at any depth, below the parent of this table's parent. With neither
// field found, the headers count 1, 2, 3; text that is no number in the user's locale counts as 0.
QStringList TableWidget::headerTexts(const char* originName, const char* spacingName, int count) const {
    QWidget* form = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    auto fieldValue = [form](const char* name) {
        QLineEdit* field = form ? form->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
        if (!field)
            return 1.0;
        bool ok = false;
        const double value = QLocale().toDouble(field->text(), &ok);
        return ok ? value : 0.0;
    };
    double value = fieldValue(originName);
    const double spacing = fieldValue(spacingName);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        // Origin 2 and spacing 0.5 give 2, 2.5, 3.
        texts << QLocale().toString(value, 'g', 6);
        value += spacing;
    }
    return texts;
}

void TableWidget::updateColHeaders() {
    setHorizontalHeaderLabels(headerTexts("lineEditOriginX", "lineEditDX", columnCount()));
}

void TableWidget::updateRowHeaders() {
    setVerticalHeaderLabels(headerTexts("lineEditOriginY", "lineEditDY", rowCount()));
}

} // namespace ovk
