#pragma once

// What the recording messengers of the solve tests share: the rows of the solve's pass table.

#include <QList>
#include <QStringList>

namespace testsupport {

/// Sets the cells of the table's last row from the column given, widening the row as needed.
inline void setLastRowCells(QList<QStringList>& rows, const QStringList& cells, int firstColumn) {
    if (rows.isEmpty())
        return;
    QStringList& row = rows.last();
    while (row.size() < firstColumn + cells.size())
        row << QString();
    for (int k = 0; k < cells.size(); ++k)
        row[firstColumn + k] = cells[k];
}

} // namespace testsupport
