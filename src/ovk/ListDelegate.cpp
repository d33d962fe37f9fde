/*
 * Edits and paints the rows of a two-column property tree, with names in column 0 and values in
 * column 1. createEditor() picks a widget by the row's value type, setEditorData() fills it and
 * remembers what it put there, and setModelData() compares against that memory so that an
 * untouched cell writes nothing. eventFilter() decides when a value is committed. The remembered
 * editor, value and text describe a single open cell, so filling must come before committing, and
 * a second editor would overwrite them.
 */
#include "ovk/ListDelegate.h"

#include "kfx/app/Application.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/Object.h"
#include "kfx/object/ObjectFunction.h"
#include "ovk/ListItem.h"
#include "ovk/NumericEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

namespace ovk {

namespace {

QString listDelegateTr(const char* text) { return QCoreApplication::translate("ovk::ListDelegate", text); }

// These numbers are compared with ListItem::valueType() and must stay in step with it; any other
// value gets a read-only line.
enum CellType {
    BoolCell = 1,
    NumberCell = 2,
    ChoiceCell = 3,
    TextCell = 4,
    LongTextCell = 5,
    FunctionCell = 6
};

// The cast is unchecked: the model has to store a ListItem pointer in each valid index. Callers
// test for null, which stands for an invalid index.
ListItem* rowOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<ListItem*>(index.internalPointer()) : nullptr;
}

QLineEdit* readOnlyLine(QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setReadOnly(true);
    return line;
}

bool isChoiceRow(const ListItem* row) {
    return row && row->attribute() && row->attribute()->groupType() == kfx::PEAttrib::Enumeration;
}

/// The number the user typed, in the model's units; none when the text is no number.
bool typedNumber(const NumericEditor* editor, double& value) {
    if (!editor->isNumber())
        return false;
    // A field with a quantity converts its own number; without one (a negative id) the text is
    // parsed in the user's locale, so "1,5" is 1.5 where the comma is the decimal sign.
    if (editor->quantity() >= 0) {
        value = editor->value();
    } else {
        bool ok = false;
        value = QLocale().toDouble(editor->text(), &ok);
        if (!ok)
            return false;
    }
    // Infinity and NaN parse as numbers but are turned down here. The output may already be
    // written then, so callers must go by the result.
    return std::isfinite(value);
}

/// Says why a typed value was not taken, once the editor has closed (a message box while the
/// value is committed would commit it again).
void tellRefused(const QString& text) {
    // The zero timer fires on a later pass of the event loop; the text is captured by value
    // because the caller's string is gone by then.
    QTimer::singleShot(0, [text] {
        if (kfx::Application* application = kfx::Application::instance())
            application->messageBox(text, kfx::WarningMessage, kfx::OkButton);
    });
}

/// The value stored for a choice: the value listed with its text, or the text itself.
kfx::Variant choiceValue(const kfx::PEAttrib* attribute, const QString& text) {
    const std::vector<kfx::Variant> values = attribute->enumValues();
    // The text's position in the items selects the value. With items A, B, C and values 10, 20,
    // the choice B gives 20, while C has no value and is stored as the text "C"; an unlisted text
    // gives -1 and is also stored as text.
    const int at = static_cast<int>(attribute->items().indexOf(text));
    return at >= 0 && static_cast<std::size_t>(at) < values.size() ? values[static_cast<std::size_t>(at)]
                                                                   : kfx::Variant(text);
}

} // namespace

// The click handler keeps the bare function pointer, so the function must outlive this widget. A
// null function leaves a button without text or action.
ObjectFunctionEditor::ObjectFunctionEditor(kfx::BaseObjectFunction* function, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    lineEdit_ = new QLineEdit(this);
    lineEdit_->setFrame(false);
    button_ = new QToolButton(this);
    const QString text = function ? function->name() : QString();
    button_->setText(text);
    // Eight pixels per character: a name of five letters gives a button 40 wide.
    button_->setFixedWidth(8 * static_cast<int>(text.size()));
    layout->addWidget(lineEdit_);
    layout->addWidget(button_);
    layout->setAlignment(Qt::AlignRight);
    // Focus given to the cell's editor lands on the button, so the keyboard can press it.
    setFocusProxy(button_);
    if (function)
        connect(button_, &QToolButton::clicked, this, [function] { function->exec(); });
}

ListDelegate::ListDelegate(QObject* parent) : QItemDelegate(parent) {
    // Every closing, whether signalled here or by the base class, clears the remembered editor, so
    // the commit and close methods never act on a closed one.
    connect(this, &QAbstractItemDelegate::closeEditor, this, &ListDelegate::editorClosed);
}

void ListDelegate::editorClosed() { currentEditor_ = nullptr; }

void ListDelegate::comboItemChanged(const QString&) {}

void ListDelegate::commitCurrentEditor() {
    if (currentEditor_)
        emit commitData(currentEditor_);
}

void ListDelegate::closeCurrentEditor() {
    if (!currentEditor_)
        return;
    QWidget* editor = currentEditor_;
    // Cleared before the signal, so that code reacting to it finds no open editor and cannot close
    // it twice; the local copy still names the widget to close.
    currentEditor_ = nullptr;
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The triangle points down when expanded, otherwise in the reading direction: right for
// left-to-right layouts, left for the others.
QPixmap ListDelegate::groupRowIcon(bool expanded, bool selected, bool leftToRight) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = selected ? QColor(255, 255, 255) : QColor(64, 64, 64);
    p.setPen(QPen(selected ? QColor(48, 96, 160) : ink, 1));
    p.setBrush(ink);
    QPolygonF triangle;
    if (expanded)
        triangle << QPointF(3, 5) << QPointF(13, 5) << QPointF(8, 11);
    else if (leftToRight)
        triangle << QPointF(5, 3) << QPointF(11, 8) << QPointF(5, 13);
    else
        triangle << QPointF(11, 3) << QPointF(5, 8) << QPointF(11, 13);
    p.drawPolygon(triangle);
    return pixmap;
}

QColor ListDelegate::colourOfText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Opaque black is the fallback, part by part. "10, 300, x" gives red 10, green capped at 255,
    // blue still 0 because "x" does not parse, and alpha 255 because it is absent.
    int rgba[4] = {0, 0, 0, 255};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const uint v = parts[i].trimmed().toUInt(&ok);
        if (ok)
            rgba[i] = static_cast<int>(std::min(v, 255u));
    }
    return QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

QWidget* ListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    // Forgets the previous cell first, so that a refusal just below does not leave an old editor
    // remembered.
    currentEditor_ = nullptr;
    ListItem* row = rowOf(index);
    if (!row || index.column() != 1 || !row->attribute())
        return nullptr;
    const int type = row->valueType();
    const bool locked = row->isLocked();
    QWidget* editor = nullptr;
    switch (type) {
    case BoolCell:
        // A locked row shows its value as plain text, which setEditorData() fills through its
        // read-only branch.
        editor = locked ? static_cast<QWidget*>(readOnlyLine(parent)) : new QComboBox(parent);
        break;
    case NumberCell: {
        auto* numeric = new NumericEditor(parent, 0);
        numeric->setQuantity(row->attribute()->quantityId());
        if (locked) {
            if (auto* line = numeric->editor())
                line->setReadOnly(true);
            if (auto* button = numeric->findChild<QToolButton*>())
                button->setEnabled(false);
        }
        editor = numeric;
        break;
    }
    case ChoiceCell:
        if (locked) {
            editor = readOnlyLine(parent);
        } else {
            auto* combo = new QComboBox(parent);
            combo->setFocusPolicy(Qt::NoFocus);
            // A read-only choice keeps its combo box, disabled, where other read-only rows get a
            // text line; the replacement after the switch skips choices for this reason.
            combo->setEnabled(!row->attribute()->isReadOnly());
            // A choice is stored as soon as the user makes it, so that the rows that follow
            // from it (a nodal density's target number) show it while the cell is still open.
            // The commit waits until the list has closed: storing may rebuild the rows.
            auto* self = const_cast<ListDelegate*>(this);
            connect(combo, qOverload<int>(&QComboBox::activated), self,
                    [self, chosen = QPointer<QComboBox>(combo)] {
                        QMetaObject::invokeMethod(
                            self,
                            [self, chosen] {
                                // The cell may have been closed before the queued call runs; the
                                // guarded pointer is then null and nothing is committed.
                                if (chosen)
                                    emit self->commitData(chosen);
                            },
                            Qt::QueuedConnection);
                    });
            editor = combo;
        }
        break;
    case TextCell:
    case LongTextCell: {
        auto* line = new QLineEdit(parent);
        line->setReadOnly(locked);
        editor = line;
        break;
    }
    case FunctionCell: {
        kfx::BaseObjectFunction* function = row->attribute()->objectFunction();
        // The function is tied to the row's first object before the button exists, so a click
        // cannot run it with the object of an earlier row.
        if (function && !row->objects().empty())
            function->setObject(row->objects().front());
        auto* functionEditor = new ObjectFunctionEditor(function, parent);
        // A flagged function is disabled when the row stands for several objects; for a single
        // object the flag makes no difference.
        functionEditor->setEnabled(!(row->objects().size() > 1 && function && function->flag()));
        functionEditor->lineEdit()->hide();
        functionEditor->button()->setEnabled(!locked);
        editor = functionEditor;
        break;
    }
    default:
        currentEditor_ = readOnlyLine(parent);
        return currentEditor_;
    }
    // Checked after the switch so that one test covers the types above. The widget just made has
    // not been handed out yet and can be deleted directly.
    if (row->isReadOnly() && type != ChoiceCell) {
        delete editor;
        editor = readOnlyLine(parent);
    }
    editor->installEventFilter(const_cast<ListDelegate*>(this));
    currentEditor_ = editor;
    return editor;
}

void ListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    ListItem* row = rowOf(index);
    if (!row)
        return;
    // The value at the time of filling; setModelData() compares text rows with it.
    currentValue_ = row->value();
    const QString text = isChoiceRow(row) && !row->isMixed()
                             ? ListItem::choiceText(row->attribute(), currentValue_)
                             : currentValue_.toDisplayString().toQString();
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Read-only lines take the text whatever the value type, and return before startEdit is
    // emitted, so merely looking at a value does not count as an edit.
    if (line && line->isReadOnly()) {
        line->setText(text);
        filledText_ = text;
        return;
    }
    switch (row->valueType()) {
    case BoolCell:
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The view may fill an open editor again when the data changes, so old entries are
            // removed first. The index doubles as the value: 0 is false, 1 is true, and 2 exists
            // only for a mixed row.
            combo->clear();
            combo->addItems({listDelegateTr("False"), listDelegateTr("True")});
            if (row->isMixed()) {
                combo->addItem(listDelegateTr("False/True"));
                combo->setCurrentIndex(2);
            } else {
                combo->setCurrentIndex(currentValue_.toQVariant().toBool() ? 1 : 0);
            }
        }
        break;
    case NumberCell:
        if (auto* numeric = qobject_cast<NumericEditor*>(editor)) {
            bool shown = false;
            // Tells whether the display text reads as a number in the user's locale; together with
            // a value that is not itself numeric, this selects the branch that enters the number
            // unconverted.
            const double shownValue = QLocale().toDouble(text, &shown);
            if (row->isMixed())
                numeric->setText(text);
            else if (numeric->quantity() >= 0 && shown && !currentValue_.isNumber())
                // A row of a quantity reads as its text in the units shown (converted by the
                // descriptor already): it goes in as it stands, not converted a second time.
                numeric->setNumber(shownValue);
            else if (numeric->quantity() >= 0)
                numeric->setValue(row->modelValue().toDouble(), 6);
            else
                numeric->setNumber(row->modelValue().toDouble());
            // Read back from the field, which may format the number differently from the text
            // above; comparing with that text could make an untouched field look edited.
            filledText_ = numeric->text();
            if (auto* inner = numeric->editor())
                inner->selectAll();
        }
        break;
    case ChoiceCell:
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Keeps the clearing and refilling from being signalled as changes of the selection.
            const QSignalBlocker blocker(combo);
            combo->clear();
            const kfx::Object* first = row->objects().empty() ? nullptr : row->objects().front();
            combo->addItems(row->attribute()->enumItems(first));
            if (row->isMixed()) {
                // The mixed text goes in as an extra last entry, and setModelData() recognises it
                // by that position and does not store it.
                combo->addItem(text);
                combo->setCurrentIndex(combo->count() - 1);
            } else {
                // A text missing from the list gives index -1: the box shows no selection, and
                // setModelData() skips it until the user picks an entry.
                combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            }
            filledText_ = combo->currentText();
        }
        break;
    case FunctionCell:
        if (auto* functionEditor = qobject_cast<ObjectFunctionEditor*>(editor))
            functionEditor->lineEdit()->setText(text);
        break;
    default:
        if (line)
            line->setText(text);
        break;
    }
    emit startEdit(index);
}

void ListDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    ListItem* row = rowOf(index);
    // Read-only choice rows pass this test, but their combo box is disabled, so its text still
    // equals the filled one and nothing is written.
    if (row && (!row->isReadOnly() || isChoiceRow(row)) && !row->isLocked()) {
        switch (row->valueType()) {
        case BoolCell:
            // Only indexes 0 and 1 are stored. Leaving a mixed row on its third entry lets the
            // objects keep their differing values.
            if (auto* combo = qobject_cast<QComboBox*>(editor);
                combo && combo->currentIndex() >= 0 && combo->currentIndex() <= 1)
                row->setValue(kfx::Variant(combo->currentIndex() == 1));
            break;
        case NumberCell:
            // The typed number is stored as typed; a field left as it was filled writes nothing.
            if (auto* numeric = qobject_cast<NumericEditor*>(editor);
                numeric && numeric->text() != filledText_) {
                double value = 0.0;
                // Copied before store(), which may rebuild the rows, so the message does not need
                // the row afterwards.
                const QString name = row->displayName();
                // Text that is no number never reaches the row. A number that does is reported
                // only when it was written but not held, and the message then gives the value now
                // shown.
                if (!typedNumber(numeric, value))
                    tellRefused(listDelegateTr("\"%1\" is not a number: %2 keeps its value.")
                                    .arg(numeric->text().trimmed(), name));
                else if (const ListItem::Stored stored = row->store(kfx::Variant(value));
                         stored.wrote && !stored.held)
                    tellRefused(listDelegateTr("%1 cannot be %2: the value was refused and %1 is %3.")
                                    .arg(name, numeric->text().trimmed(), stored.shown));
            }
            break;
        case ChoiceCell:
            if (auto* combo = qobject_cast<QComboBox*>(editor);
                combo && combo->currentIndex() >= 0 && combo->currentText() != filledText_ &&
                !(row->isMixed() && combo->currentIndex() == combo->count() - 1)) {
                row->setValue(choiceValue(row->attribute(), combo->currentText()));
                // Stored once: the commit when the cell is left writes nothing more.
                filledText_ = combo->currentText();
            }
            break;
        case TextCell:
        case LongTextCell:
            // Text equal to the filled value writes nothing, so opening and leaving a row does not
            // store its display text over the value.
            if (auto* line = qobject_cast<QLineEdit*>(editor);
                line && line->text() != currentValue_.toDisplayString().toQString())
                row->setValue(kfx::Variant(line->text()));
            break;
        default:
            break;
        }
    }
    // Emitted even when nothing was written, so a receiver cannot take it as proof of a change.
    emit valueChanged();
}

void ListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QItemDelegate::sizeHint(option, index) + QSize(5, 5);
}

bool ListDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The commit must come before the close, which ends the editor's life in the view.
            // Returning true keeps the base class from handling the same key again.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    if (editor && event->type() == QEvent::FocusOut) {
        // A list or a numeric field keeps focus inside; only a real leave commits.
        if (!editor->isAncestorOf(QApplication::focusWidget()))
            emit commitData(editor);
        // Swallowed in either case: the base class would close the editor on losing focus, whereas
        // here it stays open after the commit. When the application has no focus widget, the
        // ancestor test is false and the value is committed too.
        return true;
    }
    return QItemDelegate::eventFilter(object, event);
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    ListItem* row = rowOf(index);
    // Grey marks values that cannot be edited, but the name of a row with children keeps its
    // normal colour in column 0.
    if (row && (row->isReadOnly() || row->isLocked()) && (!row->hasChildren() || index.column() == 1))
        cell.palette.setBrush(QPalette::Text, QBrush(Qt::darkGray));
    // The base class paints first, so the swatch, name, lines and icon below lie on top of its
    // background and selection.
    QItemDelegate::paint(painter, cell, index);
    painter->save();
    painter->setPen(QPen(Qt::gray, 1));
    // The swatch covers the text just painted, which is also where its colour comes from.
    if (row && row->attribute() && row->attribute()->groupType() == kfx::PEAttrib::Colour &&
        index.column() == 1)
        painter->fillRect(cell.rect, colourOfText(index.data().toString()));
    const bool selected = view_ && view_->selectionModel() && view_->selectionModel()->isSelected(index);
    // An open editor counts as focus, since it takes the focus away from the tree. White replaces
    // the grey set above, and it affects only the name drawn below, because the base painting is
    // finished.
    if (selected && (view_->hasFocus() || currentEditor_))
        cell.palette.setBrush(QPalette::Text, QBrush(Qt::white));
    if (index.column() == 0 && row) {
        // Names may contain markup, so they are laid out as HTML instead of being drawn as plain
        // text.
        QTextDocument document;
        document.setHtml(row->displayName());
        painter->save();
        painter->translate(cell.rect.topLeft() + QPoint(1, 1));
        // The painter has been moved to the cell, so the clip starts from zero. A row with
        // children gives up 20 pixels on the right: in a cell 100 wide the name ends before x 81,
        // where the left-to-right icon begins.
        const QRect clip =
            cell.rect.translated(-cell.rect.topLeft()).adjusted(0, -1, row->hasChildren() ? -20 : -1, 0);
        painter->setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = cell.palette;
        context.palette.setColor(QPalette::Text, cell.palette.color(QPalette::Text));
        document.documentLayout()->draw(painter, context);
        // Removes the shift and the clip; the lines and the icon use the view's coordinates.
        painter->restore();
        const bool leftToRight = QApplication::isLeftToRight();
        if (leftToRight)
            painter->drawLine(cell.rect.topRight(), cell.rect.bottomRight());
        else
            painter->drawLine(cell.rect.topLeft(), cell.rect.bottomLeft());
        // A top-level group row shows whether it is open at its outer edge.
        if (view_ && row->hasChildren() && row->parentRow() && !row->parentRow()->parentRow()) {
            // The view keeps the open state on the row's first column, so that index is asked.
            const bool expanded = view_->isExpanded(index.sibling(index.row(), 0));
            const QPixmap icon = groupRowIcon(expanded, selected && view_->hasFocus(), leftToRight);
            painter->drawPixmap(
                leftToRight ? QPoint(cell.rect.right() - 18, cell.rect.top()) : cell.rect.topLeft(), icon);
        }
    }
    // The rule under the row runs 1000 pixels past the cell's outer edge, so that it also crosses
    // the indentation of nested rows.
    if (QApplication::isLeftToRight())
        painter->drawLine(cell.rect.left() - 1000, cell.rect.bottom(), cell.rect.right(), cell.rect.bottom());
    else
        painter->drawLine(cell.rect.right() + 1000, cell.rect.bottom(), cell.rect.left(), cell.rect.bottom());
    painter->restore();
}

} // namespace ovk
