#include "ovk/TableWidget.h"

#include "ovk/BaseForm.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>

namespace ovk {

TableWidget::TableWidget(QWidget* parent) : QTableWidget(parent) {}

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

bool TableWidget::pasteClipboard() {
    emit pasteStarted();
    const QString text = QApplication::clipboard()->text();
    QStringList entries = text.split(QRegularExpression(QStringLiteral("[\n\t]")));
    while (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    const int rows = static_cast<int>(text.count(QLatin1Char('\n')));
    // Without a line feed there is no row: the paste stops before any division by the rows.
    if (rows == 0 || entries.size() % rows != 0) {
        refusePaste(tr("Invalid clipboard data, unable to perform paste operation."));
        return false;
    }
    const int columns = static_cast<int>(entries.size()) / rows;
    if (columns > columnCount()) {
        refusePaste(tr("Invalid clipboard data, using too many columns."));
        return false;
    }
    if (rows > rowCount()) {
        refusePaste(tr("Invalid clipboard data, using too many rows."));
        return false;
    }
    const int r0 = std::max(0, currentRow());
    const int c0 = std::max(0, currentColumn());
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < columns; ++i)
            if (r0 + k < rowCount() && c0 + i < columnCount())
                setItem(r0 + k, c0 + i, new QTableWidgetItem(entries[k * columns + i]));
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
