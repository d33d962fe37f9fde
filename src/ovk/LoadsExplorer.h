#pragma once

#include <QDockWidget>

class QTableWidget;

namespace ovk {

/// A read-only table of the project's load cases: name, pattern, value in the current unit of
/// its quantity, the unit and the load category. A form that wants one attaches it.
class LoadsExplorer : public QDockWidget {
    Q_OBJECT
public:
    explicit LoadsExplorer(QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }

public slots:
    /// Rebuilds the table from the current project; a hidden explorer is only cleared.
    void readProject();

private:
    QTableWidget* table_ = nullptr;
};

} // namespace ovk
