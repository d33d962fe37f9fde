/*
 * Shows a project's objects as a tree with a grid of attribute cells, and turns edits, copies and
 * pastes into model changes. setContents builds a new TreeModel and hands it to both the view and
 * the delegate, so it comes before any other use. Selection runs two ways: updateSelection brings
 * the shared selection into the tree, and selectObjects sends the picked cells back. Pastes
 * collect cells, ask about guarded columns, then write everything as one undo step or nothing.
 * Copied and pasted blocks are remembered by their corner cells, which drawRow frames.
 */
#include "ovk/TreeView.h"
#include "kfx/app/ShownProject.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/Object.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Diagnostic.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/ListDelegate.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/TreeModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace ovk {

namespace {

// The delegate and the free functions are translated in the view's context too, so that all texts
// here are looked up in one place.
QString treeViewTr(const char* text) { return QCoreApplication::translate("ovk::TreeView", text); }

/// The block an object lies in, as a paste's question names it: its parent's name under the
/// project, otherwise its grandparent's and its parent's names.
QString treeBlockName(const kfx::Object* object) {
    // An object without an object parent gets an empty block name. An object in part "A" of the
    // project gives "A"; one in shape "S" of that part gives "A/S".
    const auto* parent = dynamic_cast<const kfx::Object*>(object->parent());
    if (!parent)
        return {};
    const auto* grandparent = dynamic_cast<const kfx::Object*>(parent->parent());
    if (!grandparent || dynamic_cast<const kfx::Project*>(grandparent))
        return parent->name();
    return grandparent->name() + QLatin1Char('/') + parent->name();
}

// Null when there is no application or when its current form is of another class, so callers test
// the result before using it.
Form* treeViewForm() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<Form*>(application->currentForm()) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Cell editor

QWidget* TreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    // The view's constructor creates the delegate without a model; until setContents supplies one,
    // no cell can be edited.
    if (!model_)
        return nullptr;
    kfx::Application* application = kfx::Application::instance();
    if (kfx::Project* project = application ? application->project() : nullptr;
        project && project->isLocked()) {
        // The row's object is taken before the unlock. The unlock shows the model as drawn and the
        // tree takes a new model of its rows; an editor on this index would edit the solved copy's
        // row in the old model, which goes at the next turn of the event loop.
        const Tree* node = model_->node(index);
        kfx::Object* object = node ? node->object() : nullptr;
        const int column = index.column();
        bool unlocked = false;
        project->askToUnlock(unlocked);
        // Whatever the answer, this call ends without an editor, because the index it was given
        // belongs to the rows of the locked project.
        if (!unlocked || !view_)
            return nullptr;
        // The editor opens on the same cell of the object as drawn, once the view has taken in
        // the new rows.
        kfx::Object* drawn = application->drawnObjectOf(object);
        // The view is the timer's context object, so the call is dropped if the view is destroyed
        // first. editCell looks the object up again in the rows of that moment and does nothing
        // when it has none.
        if (drawn)
            QTimer::singleShot(0, view_, [view = view_, drawn, column] { view->editCell(drawn, column); });
        return nullptr;
    }
    const Tree* node = model_->node(index);
    kfx::Object* object = node ? node->object() : nullptr;
    if (!object)
        return nullptr;
    // Rows outside the chosen class, such as parts above the listed shapes, have only their name
    // to edit, in column 0. The attribute columns do not apply to them, so this test must come
    // before the attribute is used.
    if (!object->isA(model_->chosenClass())) {
        if (index.column() != 0)
            return nullptr;
        return new QLineEdit(parent);
    }
    // Read-only is tested before the kind of column, so a read-only command or choice column also
    // gets a plain text field. The text can still be selected and copied, and setModelData writes
    // nothing from such a field.
    const kfx::ExplorerAttrib* attribute = model_->column(index.column());
    const bool readOnly = attribute->isReadOnly() || attribute->isReadOnlyFor(object);
    if (readOnly) {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    }
    if (attribute->type() == kfx::InterfaceAttrib::FunctionValue) {
        // A command column: its button runs the command on this row's object.
        kfx::BaseObjectFunction* function = attribute->objectFunction();
        // The function comes from the column's attribute and not from the row, so it must be
        // pointed at this row's object before its button can be pressed.
        if (function)
            function->setObject(object);
        auto* editor = new ObjectFunctionEditor(function, parent);
        editor->lineEdit()->hide();
        // The button needs three things: a function, that function's consent for this object, and
        // an unlocked object.
        editor->button()->setEnabled(function && function->checkEnable(object) && !object->isLocked());
        return editor;
    }
    // A locked object (a read-only material, a solved project) shows its values without taking
    // new ones; a choice column keeps its list.
    if (node->data(index.column()).type() == QVariant::Bool) {
        // The combo box is created empty; setEditorData fills in the two choices. Disabling it is
        // also what tells setModelData to leave the value alone.
        auto* combo = new QComboBox(parent);
        combo->setEnabled(!object->isLocked());
        return combo;
    }
    if (attribute->columnKind() == kfx::ExplorerAttrib::EnumerationColumn)
        return new QComboBox(parent);
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setReadOnly(object->isLocked());
    return edit;
}

// Editors start from the displayed text, so confirming without a change hands the model the value
// it already shows, which it does not write.
void TreeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString shown = index.data(Qt::DisplayRole).toString();
    if (auto* function = qobject_cast<ObjectFunctionEditor*>(editor)) {
        function->lineEdit()->setText(shown);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(shown);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->clear();
        const kfx::ExplorerAttrib* attribute = model_->column(index.column());
        if (attribute->columnKind() == kfx::ExplorerAttrib::EnumerationColumn) {
            // The choices are asked for with the row's object, so two rows of one column may offer
            // different lists. A shown text that is not among them gives index -1, which leaves
            // nothing chosen.
            combo->addItems(attribute->enumItems(model_->node(index)->object()));
            combo->setCurrentIndex(combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
        } else {
            // The order matters: false is entry 0 and true is entry 1, and setModelData reads the
            // position back, because the texts change with the language.
            combo->addItems({treeViewTr("false"), treeViewTr("true")});
            combo->setCurrentIndex(index.data(Qt::DisplayRole).toBool() ? 1 : 0);
        }
    }
    // Opening an editor inside the copied block ends that copy: the clipboard is emptied and the
    // frame's corners are forgotten, since the cells may soon differ from what was copied.
    if (view_ && view_->inCopiedBlock(index)) {
        QApplication::clipboard()->clear();
        view_->resetCopyRange();
    }
    if (view_)
        view_->refreshView();
}

void TreeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    QVariant value;
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // A read-only field must not reach setData, which could otherwise ask to unlock the
        // project or report a refusal for a cell that was only looked at.
        if (edit->isReadOnly())
            return;
        value = edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (!combo->isEnabled())
            return;
        // A choice column is stored by its text, a yes/no column by its position, where entry 1
        // means true.
        if (model_->column(index.column())->columnKind() == kfx::ExplorerAttrib::EnumerationColumn)
            value = combo->currentText();
        else
            value = combo->currentIndex() == 1;
    } else {
        // Other editors carry no value to store; a command acts through its button.
        return;
    }
    // Going through the model keeps the edit undoable and lets the model ask its questions and
    // explain a refusal.
    model->setData(index, value, Qt::EditRole);
}

// Draws the grid after the normal cell: a line below it and one on its trailing side, mirrored for
// right-to-left layouts. Saving and restoring the painter keeps the gray pen from leaking into
// whatever is painted next.
void TreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(QPen(Qt::gray, 1, Qt::SolidLine));
    const QRect r = option.rect;
    if (QApplication::isLeftToRight()) {
        // The line starts 1000 pixels before the cell so that it also crosses the indentation,
        // which lies outside the cell's rectangle. Painting clips what falls outside the view.
        painter->drawLine(r.left() - 1000, r.bottom(), r.right(), r.bottom());
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    } else {
        painter->drawLine(r.right() + 1000, r.bottom(), r.left(), r.bottom());
        painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
    }
    painter->restore();
}

QSize TreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QItemDelegate::sizeHint(option, index) + QSize(5, 5);
}

// The editor ends one pixel short on the right and at the bottom, which keeps the grid lines drawn
// by paint visible around it in left-to-right layouts.
void TreeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QItemDelegate::updateEditorGeometry(editor, option, index);
    if (index.isValid())
        editor->setGeometry(editor->geometry().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------------
// View

TreeView::TreeView(QWidget* parent, bool selectObjects) : QTreeView(parent), selectObjects_(selectObjects) {
    delegate_ = new TreeDelegate(nullptr, this);
    delegate_->setView(this);
    setItemDelegate(delegate_);
    // A header emits sectionClicked only while its sections are clickable, and the connection to
    // selectColumn below depends on that signal.
    header()->setSectionsClickable(true);
    setAnimated(false);
    setAlternatingRowColors(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Selection goes by single cells, which copy and paste rely on to know their columns;
    // selectColumn does nothing under any other behavior.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(header(), &QHeaderView::sectionClicked, this, &TreeView::selectColumn);
}

// The model has no parent object, so the view deletes it. It is detached first, so that the view
// no longer refers to it while it is being destroyed.
TreeView::~TreeView() {
    setModel(nullptr);
    delete model_;
}

// An object may be shown by several rows; the first in tree order is edited. A missing object, an
// object without a row or a column outside the row does nothing, which matters because the call
// from createEditor arrives after the rows were rebuilt.
void TreeView::editCell(const kfx::Object* object, int column) {
    if (!model_ || !object || column < 0)
        return;
    const QModelIndexList rows = model_->objectIndexes(object);
    if (rows.isEmpty())
        return;
    const QModelIndex cell = model_->index(rows.front().row(), column, rows.front().parent());
    if (!cell.isValid() || column >= model_->columnCount(rows.front().parent()))
        return;
    setCurrentIndex(cell);
    edit(cell);
}

// Replaces the whole model instead of changing it. The copy and paste corners point into the old
// model, so they are dropped first. The new model is filled before setModel attaches it, so the
// view meets it complete. updateSelection comes last, because setModel gives the view a new, empty
// selection model.
void TreeView::setContents(kfx::Project* project, const std::vector<kfx::Id>& partClasses,
                           const kfx::Id& chosen, kfx::ExplorerAttrib* filter, bool columnsFromFirstFiltered,
                           bool projectNode) {
    filter_ = filter;
    resetCopyRange();
    resetPasteRange();
    partClasses_ = partClasses;
    chosen_ = chosen;
    project_ = project;
    TreeModel* old = model_;
    model_ = new TreeModel();
    delegate_->setModel(model_);
    model_->setContents(project, partClasses, chosen, filter, columnsFromFirstFiltered, projectNode);
    setModel(model_);
    // An edit of the old model may be what asked for this rebuild: it goes once that edit is done.
    if (old)
        old->deleteLater();
    connect(model_, &TreeModel::valueChanged, this, &TreeView::valueChanged);
    if (model_->rowCount() > 0)
        expand(model_->index(0, 0));
    updateSelection();
}

void TreeView::refreshView() {
    setAlternatingRowColors(true);
    show();
}

// Without a chosen class there are no attributes to take columns from, so the call does nothing.
void TreeView::updateColumns() {
    if (!model_ || chosen_ == kfx::Id())
        return;
    model_->updateColumns(chosen_);
    // New columns reset the model, which folds every row: the top row opens again, as new
    // contents have it, so that what the project holds stays in sight.
    if (model_->rowCount() > 0)
        expand(model_->index(0, 0));
}

// Copies the shared selection into the tree, leaving out objects that are not of the chosen class.
// An object shown by several rows is selected in each of them, in column 0. It does not call
// selectObjects, so nothing is sent back from here.
void TreeView::updateSelection() {
    if (!selectionModel() || !model_)
        return;
    selectionModel()->clearSelection();
    for (kfx::Object* object : kfx::shownSelection().objects())
        if (object && object->isA(chosen_))
            for (const QModelIndex& index : model_->objectIndexes(object))
                selectionModel()->select(index, QItemSelectionModel::Select);
}

// Makes the objects of the selected cells the shared selection. With no cell selected, the shared
// selection stays as it was.
void TreeView::selectObjects() {
    if (!selectObjects_ || !selectionModel())
        return;
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;
    resetPasteRange();
    refreshView();
    Form* form = treeViewForm();
    // The form is told to disconnect before the selection is cleared and refilled, and to
    // reconnect afterwards, so that the steps in between are not answered one by one. update()
    // stands between the two reconnecting calls; keep that order.
    if (form) {
        form->disconnectedSelectionExplorers();
        form->disconnectSelection();
    }
    kfx::Selection& selection = kfx::shownSelection();
    selection.clear();
    // Several cells of one row lead to the same object, and it must select itself only once: cells
    // of A, A and B give A, B. Rows without an object are skipped.
    std::vector<kfx::Object*> picked;
    for (const QModelIndex& index : cells)
        if (kfx::Object* object = model_->node(index)->object();
            object && std::find(picked.begin(), picked.end(), object) == picked.end())
            picked.push_back(object);
    // Each object selects itself, so that its view shows it selected in the design view too.
    for (kfx::Object* object : picked)
        object->select();
    if (form)
        form->connectSelection();
    selection.update();
    if (form)
        form->connectedSelectionExplorers();
    // The sub-viewer shows one object even when many are picked: that of the last cell in the
    // selection model's list, which need not be the lowest row.
    updateSubViewer(model_->node(cells.last())->object());
}

void TreeView::updateSubViewer(kfx::Object* object) {
    if (!subViewer_)
        return;
    ObjectsModel* objects = subViewer_->objectsModel();
    if (!objects) {
        kfx::diagnostic("The objects view has no model", "ovk::TreeView::updateSubViewer", __LINE__,
                        __FILE__);
        return;
    }
    // Rows are cleared even for a null object, so passing null empties the sub-viewer.
    objects->clearRows();
    if (object) {
        objects->setObject(object);
        objects->fill();
    }
}

// Selects the column's cells in every row showing an object, replacing the current cell selection,
// then passes their objects on. The name column is excluded, and cells the model marks as not
// selectable are skipped.
void TreeView::selectColumn(int column) {
    if (column == 0 || selectionBehavior() != QAbstractItemView::SelectItems || !model_)
        return;
    selectionModel()->clearSelection();
    for (const QModelIndex& index : model_->columnIndexes(column))
        if (model_->flags(index) & Qt::ItemIsSelectable)
            selectionModel()->select(index, QItemSelectionModel::Select);
    selectObjects();
}

// Succeeds only if the selected rows are all leaves under one common parent, and remembers that
// parent for selectAll. The old answer is wiped first, so after a false result selectAll does
// nothing. Call this before each selectAll.
bool TreeView::canSelectAll() {
    selectAllParent_ = QPersistentModelIndex();
    const QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.isEmpty())
        return false;
    const QModelIndex candidate = cells.first().parent();
    for (const QModelIndex& index : cells) {
        // Children are looked up under the cell in column 0, whichever column was actually
        // selected in the row.
        const QModelIndex name = index.sibling(index.row(), 0);
        if (model_->rowCount(name) > 0 || name.parent() != candidate)
            return false;
    }
    selectAllParent_ = candidate;
    return true;
}

void TreeView::selectAll() {
    if (!selectAllParent_.isValid() || !model_)
        return;
    const int rows = model_->rowCount(selectAllParent_);
    const int columns = model_->columnCount(selectAllParent_);
    if (rows == 0 || columns == 0)
        return;
    // The range is added to the selection without clearing it and covers every column of every
    // sibling row, hidden columns included.
    selectionModel()->select(QItemSelection(model_->index(0, 0, selectAllParent_),
                                            model_->index(rows - 1, columns - 1, selectAllParent_)),
                             QItemSelectionModel::Select);
    selectObjects();
}

// Forgets only the marked corners; the clipboard keeps its text unless the caller clears it as
// well.
void TreeView::resetCopyRange() {
    copyTopLeft_ = QPersistentModelIndex();
    copyBottomRight_ = QPersistentModelIndex();
}

void TreeView::resetPasteRange() {
    pasteTopLeft_ = QPersistentModelIndex();
    pasteBottomRight_ = QPersistentModelIndex();
}

QModelIndex TreeView::cell(const QModelIndex& row, int column) const {
    return row.sibling(row.row(), column);
}

// Widens the selected cells to a block: all columns from the leftmost to the rightmost, but only
// the rows that have a selected cell. Cells at row 2, column 1 and row 5, column 3 give columns 1
// to 3 of rows 2 and 5; rows 3 and 4 stay out. With no selection the block is empty, which callers
// test first.
TreeView::Block TreeView::selectedBlock() const {
    Block block;
    if (!model_ || !selectionModel())
        return block;
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return block;
    block.first = cells.first().column();
    block.last = block.first;
    std::vector<QModelIndex> names;
    for (const QModelIndex& index : cells) {
        block.first = std::min(block.first, index.column());
        block.last = std::max(block.last, index.column());
        names.push_back(cell(index, 0));
    }
    // Rows in the order the tree shows them.
    for (const QModelIndex& name : model_->columnIndexes(0))
        if (std::find(names.begin(), names.end(), name) != names.end())
            block.rows.push_back(name);
    return block;
}

bool TreeView::inCopiedBlock(const QModelIndex& index) const {
    if (!copyTopLeft_.isValid() || !copyBottomRight_.isValid() || !model_)
        return false;
    if (index.column() < copyTopLeft_.column() || index.column() > copyBottomRight_.column())
        return false;
    // Rows are compared by their place in the whole tree, because row numbers start again under
    // each parent. With the block at places 4 to 6 and columns 1 to 3, the cell at place 5, column
    // 2 is inside. A row that is not listed has place -1 and is rejected.
    const QModelIndexList rows = model_->columnIndexes(0);
    const int at = static_cast<int>(rows.indexOf(cell(index, 0)));
    return at >= rows.indexOf(cell(copyTopLeft_, 0)) && at <= rows.indexOf(cell(copyBottomRight_, 0)) &&
           at >= 0;
}

void TreeView::warn(const QString& text) const {
    if (kfx::Application* application = kfx::Application::instance())
        application->messageBox(text, kfx::WarningMessage);
}

// Splits tab-separated text into rows of cells, accepting both kinds of line ending. "a\tb\r\nc\n"
// gives the rows (a, b) and (c). Empty text gives no rows, while an empty line in the middle stays
// as a row with one empty cell.
QList<QStringList> TreeView::clipboardRows(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only an empty last piece (after a final newline) is no row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> rows;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

// A blank pasted cell means "leave as it is" for a name and wherever the model refuses a blank.
// Where the model accepts a blank, it is written like any other text.
bool TreeView::keepsCell(const QModelIndex& index, const QString& text) const {
    return text.trimmed().isEmpty() && (index.column() == 0 || !model_->refusal(index, text).isEmpty());
}

void TreeView::copy() {
    const Block block = selectedBlock();
    if (block.empty()) {
        warn(treeViewTr("Cannot copy data from more than one area."));
        return;
    }
    QString text;
    for (const QModelIndex& row : block.rows) {
        // Hidden columns give neither text nor tab, and paste skips them in the same way. Columns
        // 1 to 3 with column 2 hidden give "a\tc" for a row.
        for (int c = block.first; c <= block.last; ++c) {
            if (isColumnHidden(c))
                continue;
            text += model_->data(cell(row, c)).toString();
            if (c < block.last)
                text += QLatin1Char('\t');
        }
        text += QLatin1Char('\n');
    }
    // The corners tell drawRow where to draw the frame, and lastCopied_ tells it whether the
    // clipboard still holds this copy.
    copyTopLeft_ = cell(block.rows.front(), block.first);
    copyBottomRight_ = cell(block.rows.back(), block.last);
    lastCopied_ = text;
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    refreshView();
}

// Copies all columns after the name for the selected rows, whichever other columns are selected.
// The selection must include the name column; otherwise the clipboard is emptied.
void TreeView::copyDetail() {
    const Block block = selectedBlock();
    if (block.empty() || !model_) {
        warn(treeViewTr("Cannot copy data from more than one area."));
        return;
    }
    if (block.first != 0) {
        lastCopied_.clear();
        QApplication::clipboard()->setText(QString(), QClipboard::Clipboard);
        return;
    }
    QString text;
    int last = 0;
    for (const QModelIndex& row : block.rows) {
        const int n = model_->node(row)->columnCount();
        last = std::max(last, n - 1);
        // Unlike in copy, a hidden column keeps its tab, so each row has one cell for every column
        // after the name. Four columns with column 1 hidden give "\tb\tc", three cells, the count
        // by which pasteDetail recognizes such a row.
        for (int j = 1; j < n; ++j) {
            if (!isColumnHidden(j))
                text += model_->node(row)->data(j).toString();
            if (j < n - 1)
                text += QLatin1Char('\t');
        }
        text += QLatin1Char('\n');
    }
    copyTopLeft_ = cell(block.rows.front(), 1);
    copyBottomRight_ = cell(block.rows.back(), last);
    lastCopied_ = text;
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
    refreshView();
}

// Writes all the cells or none. Values are checked first, then a locked project is unlocked, then
// all writes go into one undo group. True also covers the case where nothing needed to change;
// false means the model's values were left as they were.
bool TreeView::writeCells(const std::vector<std::pair<QModelIndex, QString>>& block) {
    // Columns that cannot be written keep their values, as a cell edit would.
    std::vector<std::pair<QModelIndex, QString>> cells;
    std::copy_if(block.begin(), block.end(), std::back_inserter(cells),
                 [this](const auto& c) { return !model_->isReadOnlyCell(c.first); });
    // All cells are checked before the first is written. A text the model would refuse is still
    // let through when the cell already shows it, since nothing will be written there.
    for (const auto& [index, text] : cells) {
        const QString why = model_->refusal(index, text);
        if (!why.isEmpty() && !model_->showsValue(index, text)) {
            warn(treeViewTr("Nothing was pasted: %1").arg(why));
            return false;
        }
    }
    // Stopping here avoids an unlock question and an undo group for a paste that changes nothing.
    const bool changes = std::any_of(
        cells.begin(), cells.end(), [this](const auto& c) { return !model_->showsValue(c.first, c.second); });
    if (!changes)
        return true;
    // The cells' objects and columns are taken before an unlock, which rebuilds the explorers.
    struct Target {
        kfx::Object* object;
        int column;
        QString text;
    };
    std::vector<Target> targets;
    bool unlockedNow = false;
    if (project_ && project_->isLocked()) {
        // Only cells that really change are kept. The comparison needs the index, and the indexes
        // are of no use once the unlock has rebuilt the rows.
        for (const auto& [index, text] : cells)
            if (!model_->showsValue(index, text))
                targets.push_back(
                    {model_->node(index) ? model_->node(index)->object() : nullptr, index.column(), text});
        bool unlocked = false;
        project_->askToUnlock(unlocked);
        if (!unlocked)
            return false;
        // The rows showed the solved copy, which the unlock set aside: the model as drawn changes.
        unlockedNow = true;
        kfx::Application* application = kfx::Application::instance();
        for (Target& target : targets)
            if (application)
                target.object = application->drawnObjectOf(target.object);
    }
    kfx::ActionsStack& stack = kfx::shownHistory();
    // The count is taken before the group opens, so the rollback can tell whether the paste left a
    // step. With 5 steps before and two cells written before a refusal, the count is 6 and one
    // undo takes both back. If it is still 5, an undo would remove the user's previous step
    // instead.
    const int stepsBefore = stack.undoCount();
    stack.openGroup(kfx::String(treeViewTr("Paste")));
    QString why;
    bool written = true;
    if (unlockedNow) {
        // After an unlock the cells are reached by object and column, as their indexes belong to
        // the earlier rows.
        for (const Target& target : targets)
            if (!(written = model_->writeTo(target.object, target.column, target.text, &why)))
                break;
    } else {
        for (const auto& [index, text] : cells)
            if (!(written = model_->write(index, text, &why)))
                break;
    }
    // The group is closed on success and on refusal alike, and before the undo, which takes it
    // back as one step.
    stack.closeGroup();
    if (!written) {
        // Take back the cells already written, so that a refused paste changes nothing.
        if (stack.undoCount() > stepsBefore)
            stack.undo();
        warn(treeViewTr("Nothing was pasted: %1").arg(why));
        return false;
    }
    return true;
}

void TreeView::finishPaste(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    selectionModel()->clearSelection();
    pasteTopLeft_ = topLeft;
    pasteBottomRight_ = bottomRight;
    // A selection range needs both corners under one parent. When a paste ran across several
    // parents, only the first row is selected, up to the last cell's column.
    if (topLeft.isValid() && bottomRight.isValid())
        selectionModel()->select(QItemSelection(topLeft, bottomRight.parent() == topLeft.parent()
                                                             ? bottomRight
                                                             : cell(topLeft, bottomRight.column())),
                                 QItemSelectionModel::Select);
    // When either corner of the paste falls in the copied block, the copy no longer matches its
    // source, so its frame and the clipboard are cleared.
    if (copyTopLeft_.isValid() && topLeft.isValid() &&
        (inCopiedBlock(topLeft) || inCopiedBlock(bottomRight))) {
        resetCopyRange();
        QApplication::clipboard()->clear();
    }
    refreshView();
    if (Form* form = treeViewForm())
        form->refresh();
    emit valueChanged();
}

// Writes the clipboard from the first selected row downwards among its siblings, however few cells
// are selected. With 3 siblings left, 5 lines lose their last 2; with 3 columns left, a fourth
// value is dropped.
void TreeView::paste() {
    const QList<QStringList> lines = clipboardRows(QApplication::clipboard()->text(QClipboard::Clipboard));
    const Block block = selectedBlock();
    if (block.empty() || !model_) {
        warn(treeViewTr("Cannot paste data to more than one area."));
        return;
    }
    // The block reaches to the last sibling of its first row and to the last column.
    std::vector<QModelIndex> rows;
    const QModelIndex first = block.rows.front();
    for (int r = first.row(); r < model_->rowCount(first.parent()); ++r)
        rows.push_back(model_->index(r, 0, first.parent()));
    const int lastColumn = model_->columnCount(first) - 1;
    std::vector<std::pair<QModelIndex, QString>> cells;
    QModelIndex bottomRight;
    for (int r = 0; r < static_cast<int>(rows.size()) && r < lines.size(); ++r) {
        const QStringList& values = lines[r];
        // next counts values and c counts columns; only visible columns use up a value. Starting
        // at column 2 with column 3 hidden, the values a and b go to columns 2 and 4.
        int next = 0;
        for (int c = block.first; c <= lastColumn && next < values.size(); ++c) {
            if (isColumnHidden(c))
                continue;
            const QModelIndex target = cell(rows[static_cast<std::size_t>(r)], c);
            // The value is used up even if its cell is then kept, so the values after a blank stay
            // in their own columns.
            const QString& text = values[next++];
            if (keepsCell(target, text))
                continue;
            cells.emplace_back(target, text);
            bottomRight = target;
        }
    }
    // Guarded columns are asked about before anything is written. If every cell is taken out,
    // writeCells succeeds with nothing to do and finishPaste gets invalid corners, which clears
    // the paste marks.
    confirmGuardedColumns(cells);
    if (!writeCells(cells))
        return;
    finishPaste(cells.empty() ? QModelIndex() : cells.front().first, bottomRight);
}

// Asks once per guarded column instead of once per cell. Declining removes that column's cells
// from the paste and lets the others go on. Without an application nobody can be asked and the
// list stays whole.
void TreeView::confirmGuardedColumns(std::vector<std::pair<QModelIndex, QString>>& cells) const {
    kfx::Application* application = kfx::Application::instance();
    if (!application)
        return;
    // A cell that keeps its value changes nothing and is not asked about.
    const auto asked = [this](const std::pair<QModelIndex, QString>& c) {
        return model_->isGuarded(c.first) && !model_->showsValue(c.first, c.second);
    };
    std::vector<int> columns;
    for (const auto& c : cells)
        if (asked(c) && std::find(columns.begin(), columns.end(), c.first.column()) == columns.end())
            columns.push_back(c.first.column());
    std::vector<int> refused;
    for (int column : columns) {
        // The objects the column would change, by block, blocks in the order first met.
        std::vector<std::pair<QString, QStringList>> blocks;
        for (const auto& c : cells) {
            if (c.first.column() != column || !asked(c))
                continue;
            const kfx::Object* object = model_->node(c.first)->object();
            const QString block = treeBlockName(object);
            auto at =
                std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.first == block; });
            if (at == blocks.end())
                at = blocks.insert(blocks.end(), {block, {}});
            at->second << object->name();
        }
        QString text = TreeModel::columnName(model_->column(column)) + QStringLiteral("\n\n") +
                       treeViewTr("Affected block(s):") + QLatin1Char('\n');
        for (const auto& [block, names] : blocks) {
            // Everything is joined with commas, then the first comma becomes a colon: block
            // "Part1" with the names A and B gives "Part1: A, B".
            QString line = (QStringList{block} + names).join(QStringLiteral(", "));
            if (const int comma = static_cast<int>(line.indexOf(QLatin1Char(','))); comma >= 0)
                line.replace(comma, 1, QLatin1Char(':'));
            text += line + QLatin1Char('\n');
        }
        // Any answer other than OK counts as declined, including closing the question.
        if (application->messageBox(text, kfx::WarningMessage, kfx::OkButton | kfx::CancelButton) !=
            kfx::OkButton)
            refused.push_back(column);
    }
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&refused](const auto& c) {
                                   return std::find(refused.begin(), refused.end(), c.first.column()) !=
                                          refused.end();
                               }),
                cells.end());
}

// Writes only the selected rows and never the name column, unlike paste, which runs on to the last
// sibling.
void TreeView::pasteDetail() {
    const QList<QStringList> lines = clipboardRows(QApplication::clipboard()->text(QClipboard::Clipboard));
    const Block block = selectedBlock();
    if (block.empty() || !model_) {
        warn(treeViewTr("Cannot paste data to more than one area."));
        return;
    }
    std::vector<int> visible;
    for (int c = 1; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            visible.push_back(c);
    std::vector<std::pair<QModelIndex, QString>> cells;
    QModelIndex bottomRight;
    for (std::size_t r = 0; r < block.rows.size() && !lines.isEmpty(); ++r) {
        const QStringList& values = lines[static_cast<int>(r % static_cast<std::size_t>(lines.size()))];
        // Copied details hold one cell for every column after the name, hidden ones left empty:
        // such a row goes back column by column. Other text fills the visible columns in order.
        const Tree* row = model_->node(block.rows[r]);
        // For a row of 4 columns, 3 values go to columns 1, 2 and 3, and the one for a hidden
        // column is skipped. With 2 values and column 2 hidden, they fill the visible columns 1
        // and 3.
        const bool everyColumn = row && values.size() == row->columnCount() - 1;
        for (int j = 0; j < values.size(); ++j) {
            int column = 0;
            if (everyColumn) {
                column = j + 1;
                if (isColumnHidden(column))
                    continue;
            } else if (j < static_cast<int>(visible.size())) {
                column = visible[static_cast<std::size_t>(j)];
            } else {
                // Values beyond the last visible column are dropped.
                break;
            }
            const QModelIndex target = cell(block.rows[r], column);
            if (keepsCell(target, values[j]))
                continue;
            cells.emplace_back(target, values[j]);
            bottomRight = target;
        }
    }
    confirmGuardedColumns(cells);
    if (!writeCells(cells))
        return;
    finishPaste(cells.empty() ? QModelIndex() : cells.front().first, bottomRight);
}

// Gives the header labels as the first row, then one row for each object row in tree order. Hidden
// columns are included, and a row is as long as its own node's column count, so rows may differ in
// length.
QList<QStringList> TreeView::tableData() const {
    QList<QStringList> out;
    if (!model_)
        return out;
    QStringList headers;
    for (int c = 0; c < header()->count(); ++c)
        headers << model_->headerData(c, Qt::Horizontal).toString();
    out << headers;
    for (const QModelIndex& name : model_->columnIndexes(0)) {
        QStringList row;
        const Tree* node = model_->node(name);
        for (int c = 0; c < node->columnCount(); ++c)
            row << node->data(c).toString();
        out << row;
    }
    return out;
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    Form* form = treeViewForm();
    // Pending coordinates are offered before the base class handles the press, which may move the
    // current cell.
    offerPendingCoordinates();
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        if (form)
            form->clearSelectionInExplorers();
        // The pressed cell is selected again after the form's call to clear the explorers, so that
        // a click leaves it highlighted.
        if (currentIndex().isValid())
            selectionModel()->select(currentIndex(), QItemSelectionModel::Select);
    }
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The objects are picked on release, not on press, so dragging over many cells changes the
    // shared selection once, at the end.
    selectObjects();
    // Fitting the view comes after selectObjects, so that it works on the objects just picked.
    if (!zoomOnRelease_ || !kfx::shownSelection().track())
        return;
    if (Form* form = treeViewForm())
        if (FormViewer* viewer = form->viewer())
            viewer->fitSelection();
}

// Arrow keys and similar move the cell selection without the mouse, so it is passed on here too.
void TreeView::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    selectObjects();
}

// In right-to-left layouts later columns lie further left, so the left edge comes from the
// bottom-right cell and the right edge from the top-left one. Cells at 50 to 99 and 150 to 199
// give 50 to 199 either way. An invalid corner gives an empty rectangle.
QRect TreeView::blockRect(const QModelIndex& topLeft, const QModelIndex& bottomRight) const {
    if (!topLeft.isValid() || !bottomRight.isValid())
        return {};
    const QRect a = visualRect(topLeft);
    const QRect b = visualRect(bottomRight);
    if (QApplication::isRightToLeft())
        return QRect(QPoint(b.left(), a.top()), QPoint(a.right(), b.bottom()));
    return QRect(a.topLeft(), b.bottomRight());
}

void TreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                       const QModelIndex& index) const {
    if (!project_)
        return;
    // Exceptions must not leave a paint handler, since Qt does not support them passing through
    // its event loop.
    try {
        painter->setPen(QPen(Qt::gray, 1, Qt::SolidLine));
        QTreeView::drawRow(painter, options, index);
        // The copy frame shows only while the clipboard still holds the copied text, so copying
        // something elsewhere removes it at the next repaint. Both frames are drawn again with
        // each row, after the row itself, so that the background of a later row does not cover
        // them.
        const QString clip = QApplication::clipboard()->text(QClipboard::Clipboard);
        if (!clip.isEmpty() && clip == lastCopied_) {
            painter->setPen(QPen(Qt::black, 2, Qt::DashLine));
            painter->drawRect(blockRect(copyTopLeft_, copyBottomRight_));
        }
        painter->setPen(QPen(Qt::black, 2, Qt::SolidLine));
        painter->drawRect(blockRect(pasteTopLeft_, pasteBottomRight_));
    } catch (const std::exception&) {
        // A row whose node cannot answer is left unpainted; the next rows still are.
    }
}

} // namespace ovk
