/*
 * Shows and edits the coordinate rows as a two-column table over a list the editor owns. The list
 * holds model units and the cells show the user's unit, so data unscales on the way out and
 * setData scales on the way in. Typed text passes from the line edit through the delegate to
 * setData, pasted text through pasteText to setData, and both routes signal the editor to turn
 * Apply on; no shape is changed here. A table row may have no record behind it: it shows blank
 * until setData adds one.
 */
#include "ovk/GeometryEditorTable.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/shapes/Shape.h"
#include "kfx/units/Units.h"
#include "ovk/GeometryEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <optional>

namespace ovk {

namespace {

constexpr int lengthQuantity = 0;

QString geometryTableTr(const char* text) {
    return QCoreApplication::translate("ovk::GeometryEditorTableModel", text);
}

/// A coordinate typed or pasted: the current locale, else the C form; false for anything else.
bool coordinateOf(const QString& text, double& value) {
    bool ok = false;
    value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value);
}

/// A solved project is asked to unlock; true when it is (or was) unlocked.
bool projectEditable(bool& justUnlocked) {
    // Tells an unlock made just now from a project that was open already, because the unlock may
    // reload the rows the caller is pointing at.
    justUnlocked = false;
    kfx::Application* application = kfx::Application::instance();
    kfx::Project* project = application ? application->project() : nullptr;
    if (!project || !project->isLocked())
        return true;
    bool unlocked = false;
    project->askToUnlock(unlocked);
    justUnlocked = unlocked;
    return unlocked;
}

} // namespace

// ---------------------------------------------------------------------------------------------

GeometryEditorTableModel::GeometryEditorTableModel(int rows, int columns, QObject* parent)
    : QStandardItemModel(rows, columns, parent) {}

void GeometryEditorTableModel::setHeaderTexts() {
    const QString unit = kfx::Units::label(lengthQuantity);
    setHorizontalHeaderLabels({geometryTableTr("x %1").arg(unit), geometryTableTr("y %1").arg(unit)});
}

void GeometryEditorTableModel::fillForEditing() {
    removeRows(0, rowCount());
    const int n = records_ ? static_cast<int>(records_->size()) : 0;
    insertRows(0, n);
    // The max keeps the last row from becoming -1 for an empty list; three records give rows 0 to
    // 2.
    emit dataChanged(index(0, 0), index(std::max(n - 1, 0), 1));
}

void GeometryEditorTableModel::fillForEntry(int defaultRowCount) {
    removeRows(0, rowCount());
    int n = records_ ? static_cast<int>(records_->size()) : 0;
    // Two records give two rows. With none, the default count applies, or four rows when it is 0;
    // they stay without records until a value is written.
    if (n == 0)
        n = defaultRowCount > 0 ? defaultRowCount : 4;
    insertRows(0, n);
}

void GeometryEditorTableModel::clearRows() { removeRows(0, rowCount()); }

QVariant GeometryEditorTableModel::data(const QModelIndex& index, int role) const {
    // Only the display role is served, also to the delegate when it opens a cell. Rows past the
    // end of the list give an empty value, which shows as a blank cell.
    if (role != Qt::DisplayRole || !index.isValid() || !records_ ||
        index.row() >= static_cast<int>(records_->size()))
        return {};
    const kfx::GeometryDataRow& record = *(*records_)[static_cast<std::size_t>(index.row())];
    const double value = index.column() == 0 ? record.newX : record.newY;
    return kfx::Units::unscale(value, lengthQuantity);
}

bool GeometryEditorTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !records_ || index.column() > 1)
        return false;
    // An unchanged value gives false and no signal, so writing a cell's own value back does not
    // count as a change here.
    if (value == data(index, Qt::DisplayRole))
        return false;
    double shown = 0.0;
    if (value.type() == QVariant::Double)
        shown = value.toDouble();
    else if (!coordinateOf(value.toString(), shown))
        return false;
    // Writing past the list adds one record at (0, 0), and the index is held to the last record:
    // with two records, a value for row 5 goes to record 2, so the list has no gaps.
    if (index.row() >= static_cast<int>(records_->size()))
        records_->push_back(std::make_unique<kfx::GeometryDataRow>(0.0, 0.0));
    const std::size_t row = std::min(static_cast<std::size_t>(index.row()), records_->size() - 1);
    kfx::GeometryDataRow& record = *(*records_)[row];
    (index.column() == 0 ? record.newX : record.newY) = kfx::Units::scale(shown, lengthQuantity);
    emit dataChanged(index, index);
    emit valueChanged();
    return true;
}

// ---------------------------------------------------------------------------------------------

GeometryEditorTableView::GeometryEditorTableView(GeometryEditor* owner) : TableView(owner), owner_(owner) {
    ownCopy_ = new QAction(tr("Copy"), this);
    ownPaste_ = new QAction(tr("Paste"), this);
    connect(ownCopy_, &QAction::triggered, this, &GeometryEditorTableView::copyData);
    connect(ownPaste_, &QAction::triggered, this, &GeometryEditorTableView::pasteData);
    verticalHeader()->hide();
    setAlternatingRowColors(true);
}

// Widens the selection to its bounding rectangle, so the highlight matches what is copied: cells
// (0,0) and (2,1) give three lines of two fields. Hidden columns are left out, and each line ends
// in a line feed.
QString GeometryEditorTableView::selectedBlockText() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!selectionBounds(top, left, bottom, right))
        return {};
    selectionModel()->select(QItemSelection(model()->index(top, left), model()->index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
    QString text;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            if (!isColumnHidden(c))
                cells << model()->index(r, c).data(Qt::DisplayRole).toString();
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void GeometryEditorTableView::copyData() {
    const QString text = selectedBlockText();
    if (text.isEmpty())
        return;
    QApplication::clipboard()->setText(text);
    show();
}

// Reads the whole text before it writes a cell, so a bad field leaves the table as it was. Needs a
// current cell and a table with rows.
bool GeometryEditorTableView::pasteText(const QString& text) {
    if (!model() || !currentIndex().isValid() || model()->rowCount() == 0 || model()->columnCount() == 0)
        return false;
    QStringList lines = text.split(QLatin1Char('\n'));
    // The part after a copied block's final line feed is no row.
    if (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    // An empty field keeps its column and leaves its cell as it is (it is no coordinate 0).
    std::vector<std::vector<std::optional<double>>> rows;
    // A run of tabs is one separator: a line of tab and 5 gives an empty field and 5, so the first
    // column is skipped, while 1, two tabs and 2 give two fields, not three.
    static const QRegularExpression tabs(QStringLiteral("\t+"));
    for (const QString& line : lines) {
        std::vector<std::optional<double>> fields;
        QString cleaned = line;
        cleaned.remove(QLatin1Char('\r'));
        for (const QString& field : cleaned.split(tabs, Qt::KeepEmptyParts)) {
            if (field.trimmed().isEmpty()) {
                fields.emplace_back();
                continue;
            }
            bool ok = false;
            // The C form is read whatever the user's locale, so pasted numbers need a decimal
            // point.
            const double value = QLocale::c().toDouble(field.trimmed(), &ok);
            if (!ok || !std::isfinite(value)) {
                if (kfx::Application* application = kfx::Application::instance())
                    application->messageBox(
                        tr("The pasted text holds \"%1\", which is no number: nothing was pasted.")
                            .arg(field),
                        kfx::CriticalMessage);
                return false;
            }
            fields.push_back(value);
        }
        rows.push_back(std::move(fields));
    }
    if (rows.empty())
        return false;
    // The block starts at the top left of the selection taken together with the table's
    // bottom-right cell: at the selected cell, or at that corner when nothing is selected.
    int top = model()->rowCount() - 1;
    int left = model()->columnCount() - 1;
    if (selectionModel())
        for (const QModelIndex& selected : selectionModel()->selectedIndexes()) {
            top = std::min(top, selected.row());
            left = std::min(left, selected.column());
        }
    // Four rows, a start at row 2 and three lines need 2 + 3 - 4 = 1 more row.
    const int needed = top + static_cast<int>(rows.size()) - model()->rowCount();
    if (needed > 0)
        model()->insertRows(model()->rowCount(), needed);
    bool wrote = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int column = left;
        for (const std::optional<double>& value : rows[i]) {
            // Hidden columns use up no field, and fields beyond the last column are dropped.
            while (column < model()->columnCount() && isColumnHidden(column))
                ++column;
            if (column >= model()->columnCount())
                break;
            // setData stands before the || so that it runs for each value even after an earlier
            // one was written.
            if (value)
                wrote = model()->setData(model()->index(top + static_cast<int>(i), column), *value,
                                         Qt::EditRole) ||
                        wrote;
            ++column;
        }
    }
    clearSelection();
    show();
    // Sent even when no cell changed; the return value tells the two apart.
    emit valueChanged();
    return wrote;
}

void GeometryEditorTableView::pasteData() { pasteText(QApplication::clipboard()->text()); }

void GeometryEditorTableView::paste() {
    TableView::paste();
    if (owner_)
        owner_->enableApply();
}

void GeometryEditorTableView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuPop(currentIndex().row());
    QMenu menu(this);
    menu.addAction(ownCopy_);
    menu.addAction(ownPaste_);
    menu.exec(event->globalPos());
}

// ---------------------------------------------------------------------------------------------

GeometryEditorLineEdit::GeometryEditorLineEdit(GeometryEditor* editor, const QModelIndex& index,
                                               QWidget* parent)
    : QLineEdit(parent), editor_(editor), index_(index) {}

void GeometryEditorLineEdit::keyPressEvent(QKeyEvent* event) {
    // Turns Apply on while the user is still typing, before the cell commits. A key whose text
    // equals the whole cell text does not count, such as 5 in a cell that shows 5.
    if (editor_ && event->key() != Qt::Key_Enter && event->text() != index_.data(Qt::DisplayRole).toString())
        editor_->enableApply();
    QLineEdit::keyPressEvent(event);
}

GeometryEditorTableDelegate::GeometryEditorTableDelegate(GeometryEditor* editor, QObject* parent)
    : QItemDelegate(parent), editor_(editor) {}

QWidget* GeometryEditorTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                   const QModelIndex& index) const {
    bool justUnlocked = false;
    // No editor opens after a fresh unlock, since the index may refer to rows that were reloaded;
    // the user starts the edit again.
    if (!projectEditable(justUnlocked) || justUnlocked)
        return nullptr;
    return new GeometryEditorLineEdit(editor_, index, parent);
}

void GeometryEditorTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A blank cell keeps this 0 and opens as zero with five decimals.
        double value = 0.0;
        const QVariant shown = index.data(Qt::DisplayRole);
        if (shown.isValid() && !coordinateOf(shown.toString(), value))
            value = shown.toDouble();
        line->setText(QLocale().toString(value, 'f', 5));
    }
}

void GeometryEditorTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                               const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    double value = 0.0;
    if (!coordinateOf(line->text(), value)) {
        // Said once the cell has closed: a message box while the cell commits would commit it again.
        const QString text = GeometryEditor::tr("\"%1\" is not a coordinate: the cell keeps its value.")
                                 .arg(line->text().trimmed());
        // The text is captured by value because the line edit may be gone when the timer fires.
        QTimer::singleShot(0, [text] {
            if (kfx::Application* application = kfx::Application::instance())
                application->messageBox(text, kfx::WarningMessage, kfx::OkButton);
        });
        return;
    }
    // The typed number, not its five-decimal text, which would drop the digits after the fifth.
    // A commit whose five-decimal text differs from the cell's text (2.50000 for 2.5) counts as a
    // change for Apply, as the text would have.
    const bool changed = model->setData(index, value, Qt::EditRole);
    if (changed || QLocale().toString(value, 'f', 5) != index.data(Qt::DisplayRole).toString())
        emit valueChanged();
    // Without a fixed row count, a commit in the last row adds a blank one below: in a four-row
    // table, writing row 3 makes a fifth, so entry can go on.
    if (editor_ && editor_->mode() == GeometryEditor::EntryMode && editor_->defaultRowCount() == 0 &&
        index.row() == model->rowCount() - 1)
        model->insertRow(model->rowCount());
}

bool GeometryEditorTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                              const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key pressed on the last row, before an editor opens, adds the next row as a commit
        // there does, but only where the cell can be edited.
        if (editor_ && editor_->mode() == GeometryEditor::EntryMode && editor_->defaultRowCount() == 0 &&
            index.row() == model->rowCount() - 1 && (index.flags() & Qt::ItemIsEditable))
            model->insertRow(model->rowCount());
        // F2 is the usual edit key and changes no value, so it does not turn Apply on.
        if (key->key() != Qt::Key_F2 && key->text() != index.data(Qt::DisplayRole).toString())
            emit valueChanged();
    }
    return QItemDelegate::editorEvent(event, model, option, index);
}

} // namespace ovk
