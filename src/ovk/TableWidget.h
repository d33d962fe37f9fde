#pragma once

#include <QTableWidget>

namespace ovk {

/// A table of values with spreadsheet-style block copy and paste (cells separated by tabs, rows
/// ended by line feeds), resizing with empty new cells, and headers computed from the origin and
/// spacing fields of the surrounding form ("lineEditOriginX"/"lineEditDX" for the columns,
/// "lineEditOriginY"/"lineEditDY" for the rows; a missing field counts as 1).
class TableWidget : public QTableWidget {
    Q_OBJECT
public:
    explicit TableWidget(QWidget* parent = nullptr);

    /// Copies the selected cells as a block to the clipboard.
    void copySelection();
    /// Pastes the clipboard's block from the current cell; a malformed or too large block is
    /// refused with a message and the table is left unchanged. False when refused.
    bool pasteClipboard();
    /// The block text of the selected cells (what copySelection puts on the clipboard).
    QString selectionText() const;

signals:
    void pasteStarted();
    void pasteFinished();

public slots:
    void adjustNumCols(int n);
    void adjustNumRows(int n);
    void updateColHeaders();
    void updateRowHeaders();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList headerTexts(const char* originName, const char* spacingName, int count) const;
    void refusePaste(const QString& text);
};

} // namespace ovk
