#pragma once

#include "ovk/TableView.h"

#include <QItemDelegate>
#include <QLineEdit>
#include <QStandardItemModel>
#include <memory>
#include <vector>

namespace kfx {
class GeometryDataRow;
}

namespace ovk {

class GeometryEditor;

/// The coordinate records the geometry editor shows, one per row: where each point was when
/// loaded, where the user puts it, and the point's key.
using CoordinateRecords = std::vector<std::unique_ptr<kfx::GeometryDataRow>>;

/// The x and y of the geometry editor's records, in the current length unit. A change edits the
/// records only; the model changes when the editor applies them.
class GeometryEditorTableModel : public QStandardItemModel {
    Q_OBJECT
public:
    GeometryEditorTableModel(int rows, int columns, QObject* parent = nullptr);

    void setRecords(CoordinateRecords* records) { records_ = records; }
    void setHeaderTexts();
    /// One row per record.
    void fillForEditing();
    /// The records' rows, else the default count (4 when 0), for a shape being drawn.
    void fillForEntry(int defaultRowCount);
    void clearRows();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Takes a number (a double, or a text in the current locale or the C form) for x or y; text
    /// that is no number is refused and changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void valueChanged();

private:
    CoordinateRecords* records_ = nullptr;
};

/// The coordinate table: its own copy and paste of blocks of coordinates, whose rows end with a
/// line feed and whose cells are separated by tabs.
class GeometryEditorTableView : public TableView {
    Q_OBJECT
public:
    explicit GeometryEditorTableView(GeometryEditor* owner);

    /// The block as copyData writes it: visible cells of a row joined by a tab, each row ended by
    /// a line feed.
    QString selectedBlockText();
    /// Pastes the text into the block from the top left of the selection (with the bottom-right
    /// cell) to the bottom-right corner; a run of tabs separates two fields, an empty field leaves
    /// its cell, and the whole paste is refused when a field is no number. False when nothing was
    /// written.
    bool pasteText(const QString& text);

signals:
    void valueChanged();

public slots:
    void copyData();
    void pasteData();
    void paste() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    GeometryEditor* owner_;
    QAction* ownCopy_ = nullptr;
    QAction* ownPaste_ = nullptr;
};

/// The cell editor of the coordinate table.
class GeometryEditorLineEdit : public QLineEdit {
    Q_OBJECT
public:
    GeometryEditorLineEdit(GeometryEditor* editor, const QModelIndex& index, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    GeometryEditor* editor_;
    QPersistentModelIndex index_;
};

/// Opens the cell editor (after a solved project was unlocked) and writes its number back.
class GeometryEditorTableDelegate : public QItemDelegate {
    Q_OBJECT
public:
    GeometryEditorTableDelegate(GeometryEditor* editor, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void valueChanged() const;

private:
    GeometryEditor* editor_;
};

} // namespace ovk
