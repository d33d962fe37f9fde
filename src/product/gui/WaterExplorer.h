#pragma once

#include <QDockWidget>

class QAction;
class QListWidget;

namespace vireo {

/// The dock that lists the project's water regimes beside the materials: a new regime through
/// the new water regime dialog, and the regimes exchanged with CSV files. An import is one undo
/// step, and a file with any refused row is refused whole with its reasons.
class WaterExplorer : public QDockWidget {
    Q_OBJECT
public:
    explicit WaterExplorer(QWidget* parent = nullptr);
    ~WaterExplorer() override;

    /// "water regime" and "water regimes", translated.
    static QString itemWord();
    static QString itemsWord();

    /// Reads the regimes of a CSV file into the current project; answers how many were added (0
    /// for a file that could not be opened or was refused, each reported).
    int importFile(const QString& path);
    /// Writes the current project's regimes to a CSV file (replaced whole, or left as it was when
    /// writing fails, which is reported); false when nothing was written.
    bool exportFile(const QString& path);

    QListWidget* listWidget() const { return list_; }
    QAction* newAction() const { return new_; }
    QAction* importAction() const { return import_; }
    QAction* exportAction() const { return export_; }

public slots:
    /// Lists the current project's water regimes with their colours.
    void refresh();
    /// Runs the new water regime dialog, then lists the regimes again.
    void newPhysicalDefinition();
    /// Asks for a file and imports it.
    void importObjects();
    /// Asks for a file and exports to it.
    void exportObjects();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QListWidget* list_ = nullptr;
    QAction* new_ = nullptr;
    QAction* import_ = nullptr;
    QAction* export_ = nullptr;
};

} // namespace vireo
