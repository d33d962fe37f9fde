#pragma once

#include <QTableView>

class QAction;

namespace ovk {

/// A table of values with a context menu to delete a row, insert one below, copy and paste, and
/// Ctrl+C and Ctrl+V. The clipboard holds a block as tab-separated cells, one line per row.
class TableView : public QTableView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);

    virtual void setupTexts();
    virtual bool rowsFixed() const { return rowsFixed_; }
    virtual void setRowsFixed(bool fixed) { rowsFixed_ = fixed; }
    virtual bool isReadOnly() const { return readOnly_; }
    virtual void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    virtual bool pasteGrows() const { return pasteGrows_; }
    virtual void setPasteGrows(bool grows) { pasteGrows_ = grows; }

    /// The text of the block from (top, left) to (bottom, right): every cell followed by a tab,
    /// a line feed between rows.
    QString blockText(int top, int left, int bottom, int right) const;

    /// The rows and columns around the selected cells; false when nothing is selected.
    bool selectionBounds(int& top, int& left, int& bottom, int& right) const;

    QAction* copyAction() const { return copyAction_; }
    QAction* pasteAction() const { return pasteAction_; }

signals:
    void rowInserted(int row);
    void contextMenuPop(int row);

public slots:
    virtual bool removeRow();
    virtual void insertRowBelow();
    virtual void copy();
    virtual void paste();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

    QAction* deleteAction_ = nullptr;
    QAction* insertAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    bool rowsFixed_ = false;
    bool readOnly_ = false;
    bool rowsDeletable_ = true;
    bool rowsInsertable_ = true;
    bool lastRowReserved_ = true;
    bool pasteGrows_ = false;
};

} // namespace ovk
