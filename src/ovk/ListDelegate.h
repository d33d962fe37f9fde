#pragma once

#include "kfx/object/Variant.h"

#include <QItemDelegate>
#include <QPointer>

class QLineEdit;
class QToolButton;
class QTreeView;

namespace kfx {
class BaseObjectFunction;
}

namespace ovk {

class ListItem;

/// The editor of a command attribute: a button that runs the command on the row's object.
class ObjectFunctionEditor : public QWidget {
    Q_OBJECT
public:
    ObjectFunctionEditor(kfx::BaseObjectFunction* function, QWidget* parent);
    QLineEdit* lineEdit() const { return lineEdit_; }
    QToolButton* button() const { return button_; }

private:
    QLineEdit* lineEdit_ = nullptr;
    QToolButton* button_ = nullptr;
};

/// The cell editors of the property list, chosen by the value type of the row's attribute (a
/// true/false list, a numeric field, a list of choices, a text field, a command button), and the
/// painting of its cells. Every value is written on commit only, through the row, as one undo
/// step for all of the row's objects.
class ListDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit ListDelegate(QObject* parent = nullptr);

    void setView(QTreeView* view) { view_ = view; }
    QWidget* currentEditor() const { return currentEditor_; }
    /// Commits the open editor's value; closeCurrentEditor closes it.
    void commitCurrentEditor();
    void closeCurrentEditor();

    bool eventFilter(QObject* object, QEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    /// The 16-pixel mark of a top-level group row: open or closed (pointing into the row from
    /// its outer edge), in its selected form on a selected row of a focused list.
    static QPixmap groupRowIcon(bool expanded, bool selected, bool leftToRight);
    /// The colour of a value "r, g, b, a": missing parts 0, alpha 255.
    static QColor colourOfText(const QString& text);

signals:
    void startEdit(const QModelIndex& index) const;
    void valueChanged() const;

public slots:
    void editorClosed();
    /// The choice of a list is written when the editor is committed; nothing here.
    void comboItemChanged(const QString& text);

private:
    QTreeView* view_ = nullptr;
    mutable QPointer<QWidget> currentEditor_;
    mutable kfx::Variant currentValue_;
    /// The text the editor was filled with, to tell an edit from a value left alone.
    mutable QString filledText_;
};

} // namespace ovk
