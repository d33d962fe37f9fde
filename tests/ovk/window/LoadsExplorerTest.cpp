// The read-only table of load cases.

#include "ovk/LoadsExplorer.h"
#include "eng/Application.h"
#include "eng/LoadInfo.h"
#include "eng/Project.h"

#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Reads a project into the explorer's table three times: without load cases, with two of them, and
// while the explorer is hidden. The table is compared only after readProject() has been called
// again.
TEST(LoadsExplorer, ListsEachLoadCaseWithItsPatternUnitAndCategoryAndOnlyWhenShown) {
    eng::Application app;
    auto* project = new eng::Project();
    app.setProject(project);
    ovk::LoadsExplorer explorer;
    explorer.show();
    explorer.readProject();
    EXPECT_EQ(explorer.table()->rowCount(), 0);
    EXPECT_EQ(explorer.table()->horizontalHeaderItem(4)->text(), "Load Type");

    eng::LoadInfo* line = eng::LoadInfo::newLoadInfo(2, "Traffic");
    line->setValue(12.5);
    line->setCategory(2);
    project->loadInfos().add(line);
    project->loadInfos().add(eng::LoadInfo::newLoadInfo(1, ""));
    explorer.readProject();
    ASSERT_EQ(explorer.table()->rowCount(), 2);
    QStringList first;
    for (int c = 0; c < 6; ++c)
        first << explorer.table()->item(0, c)->text();
    // Type 2 reads as Line and category 2 as Accidental; the unit keeps its surrounding spaces.
    // The second load case, given no category here, reads as Permanent.
    EXPECT_EQ(first, (QStringList{"Traffic", "Line", "12.5", " kN/m ", "Accidental", ""}));
    EXPECT_EQ(explorer.table()->item(1, 4)->text(), "Permanent");
    EXPECT_FALSE(explorer.table()->item(0, 2)->flags() & Qt::ItemIsEditable);

    // The project still holds both load cases, so the drop from 2 rows to 0 comes from hiding
    // alone.
    explorer.hide();
    explorer.readProject();
    EXPECT_EQ(explorer.table()->rowCount(), 0);
}

} // namespace
