/*
 * Fills a dock widget's table with one row per load of the current project. The constructor only
 * makes the empty table; readProject() clears it and builds it anew, so later changes to the
 * project do not show until that slot runs again.
 */
#include "ovk/LoadsExplorer.h"

#include "eng/LoadInfo.h"
#include "eng/Project.h"
#include "kfx/app/Application.h"
#include "kfx/units/Units.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ovk {

LoadsExplorer::LoadsExplorer(QWidget* parent) : QDockWidget(parent) {
    setObjectName(QStringLiteral("LoadsExplorer"));
    table_ = new QTableWidget(this);
    setWidget(table_);
    setWindowTitle(tr("Loads"));
}

void LoadsExplorer::readProject() {
    table_->clear();
    // QTableWidget::clear() keeps the row and column counts, so they are set to zero separately.
    table_->setRowCount(0);
    table_->setColumnCount(0);
    kfx::Application* application = kfx::Application::instance();
    auto* project = application ? dynamic_cast<eng::Project*>(application->project()) : nullptr;
    if (!project || !isVisible())
        return;
    table_->setColumnCount(6);
    table_->setHorizontalHeaderLabels(
        {tr("Name"), tr("Pattern"), tr("Value"), tr("Units"), tr("Load Type"), QString()});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    const std::vector<eng::LoadInfo*> cases = project->loadInfos().elements();
    table_->setRowCount(static_cast<int>(cases.size()));
    table_->setAlternatingRowColors(true);
    const QStringList patterns{tr("Point"), tr("Line"), tr("Pressure")};
    const QStringList categories{tr("Permanent"), tr("Variable"), tr("Accidental")};
    for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
        const eng::LoadInfo* load = cases[static_cast<std::size_t>(row)];
        table_->setRowHeight(row, 21);
        // A null entry keeps its row with blank cells, so row numbers still match positions in the
        // list.
        QStringList texts{QString(), QString(), QString(), QString(), QString(), QString()};
        if (load) {
            const int quantity = load->valueQuantity();
            texts[0] = load->name();
            // Shapes count from 1 and categories from 0. QStringList::value() gives an empty
            // string outside the list: shape 1 reads "Point", shape 4 stays blank.
            texts[1] = patterns.value(load->shape() - 1);
            texts[2] = kfx::Units::formatQuantity(load->value(), quantity);
            texts[3] = QStringLiteral(" %1 ").arg(kfx::Units::currentLabel(quantity));
            texts[4] = categories.value(load->category());
        }
        for (int column = 0; column < 6; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // The table takes ownership of the item and deletes it at the next clear().
            table_->setItem(row, column, item);
        }
    }
}

} // namespace ovk
