#pragma once

#include "kfx/object/Id.h"

#include <QItemDelegate>
#include <QTreeView>
#include <vector>

namespace kfx {
class ExplorerAttrib;
class Object;
class Project;
} // namespace kfx

namespace ovk {

class ObjectsViewer;
class TreeModel;
class TreeView;

/// The explorer tree's cell editor: a line edit, or a combo box for a flag or a choice; a read-only
/// column gets a read-only line edit. A locked project is offered for unlocking before any editor
/// opens; unlocked, the editor opens on the same cell of the model as drawn. Editing a cell of the
/// copied block empties the clipboard.
class TreeDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit TreeDelegate(TreeModel* model = nullptr, QObject* parent = nullptr)
        : QItemDelegate(parent), model_(model) {}
    void setModel(TreeModel* model) { model_ = model; }
    void setView(TreeView* view) { view_ = view; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    TreeModel* model_;
    TreeView* view_ = nullptr;
};

/// The explorer's tree: the project, its parts and the shapes of one class with a column per
/// explorer attribute. It keeps the application's selection and its own in step, and exchanges
/// blocks of cells with the clipboard as tab-separated text in the C locale.
class TreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr, bool selectObjects = true);
    ~TreeView() override;

    void setContents(kfx::Project* project, const std::vector<kfx::Id>& partClasses, const kfx::Id& chosen,
                     kfx::ExplorerAttrib* filter, bool columnsFromFirstFiltered, bool projectNode);
    TreeModel* treeModel() const { return model_; }
    TreeDelegate* treeDelegate() const { return delegate_; }
    /// With true, a left-button release fits the window's viewer to the selection while the
    /// viewer tracks the selection.
    void setZoomOnRelease(bool zoom) { zoomOnRelease_ = zoom; }
    bool zoomOnRelease() const { return zoomOnRelease_; }
    /// The objects list under the tree, refilled with the contents of the object last picked.
    void setSubViewer(ObjectsViewer* objects) { subViewer_ = objects; }

    virtual void refreshView();
    virtual void updateColumns();
    /// True when the selected rows are leaves of one parent, whose leaves selectAll then selects.
    virtual bool canSelectAll();
    virtual void resetCopyRange();
    virtual void resetPasteRange();
    /// Whether the cell lies in the block last copied.
    bool inCopiedBlock(const QModelIndex& index) const;
    QString lastCopiedText() const { return lastCopied_; }
    QModelIndexList copiedCorners() const { return {copyTopLeft_, copyBottomRight_}; }
    QModelIndexList pastedCorners() const { return {pasteTopLeft_, pasteBottomRight_}; }
    /// Opens the editor of the object's cell in the column, when the tree lists the object.
    void editCell(const kfx::Object* object, int column);
    /// The header texts, then the texts of every column of every object row, in tree order.
    virtual QList<QStringList> tableData() const;
    /// Splits clipboard text into rows of cells: every line but an empty last one, cells at each
    /// tab, so that an empty cell keeps its place.
    static QList<QStringList> clipboardRows(const QString& text);

signals:
    void valueChanged();

public slots:
    virtual void updateSelection();
    virtual void updateSubViewer(kfx::Object* object);
    virtual void selectObjects();
    virtual void copy();
    /// Writes the clipboard block from the selected cell on, as one undo step. A cell that cannot
    /// take its value, or a locked project left locked, changes nothing; the user is told why.
    virtual void paste();
    virtual void copyDetail();
    virtual void pasteDetail();
    void selectAll() override;
    virtual void selectColumn(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                 const QModelIndex& index) const override;

private:
    struct Block {
        std::vector<QModelIndex> rows; // column-0 cells, in tree order
        int first = 0;
        int last = -1;
        bool empty() const { return rows.empty() || last < first; }
    };
    Block selectedBlock() const;
    QModelIndex cell(const QModelIndex& row, int column) const;
    void warn(const QString& text) const;
    /// Whether a pasted cell text leaves the cell as it is: an empty text where empty is no value
    /// (a number shown empty for "no value", a name).
    bool keepsCell(const QModelIndex& index, const QString& text) const;
    /// Writes rows of (cell, text) as one undo step after checking every cell; false with the
    /// user told why when one is refused.
    bool writeCells(const std::vector<std::pair<QModelIndex, QString>>& cells);
    /// Asks, column by column, before guarded columns are pasted, naming the blocks whose objects
    /// change; the cells of a column the user does not confirm are taken out.
    void confirmGuardedColumns(std::vector<std::pair<QModelIndex, QString>>& cells) const;
    void finishPaste(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    QRect blockRect(const QModelIndex& topLeft, const QModelIndex& bottomRight) const;

    kfx::Project* project_ = nullptr;
    TreeModel* model_ = nullptr;
    TreeDelegate* delegate_ = nullptr;
    std::vector<kfx::Id> partClasses_;
    kfx::Id chosen_;
    kfx::ExplorerAttrib* filter_ = nullptr;
    QPersistentModelIndex copyTopLeft_, copyBottomRight_, pasteTopLeft_, pasteBottomRight_;
    QPersistentModelIndex selectAllParent_;
    QString lastCopied_;
    bool selectObjects_ = true;
    bool zoomOnRelease_ = false;
    ObjectsViewer* subViewer_ = nullptr;
};

} // namespace ovk
