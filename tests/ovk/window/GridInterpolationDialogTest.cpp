// The grid dialog: the table a grid opens as, an OK that changes nothing, a change as one undo
// step with the typed numbers stored exactly, a cancelled preview, the strength switch and Reset,
// and a locked project left locked.

#include "WidgetTestSupport.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/ShownProject.h"
#include "kfx/model/GridValues.h"
#include "kfx/selection/Selection.h"
#include "ovk/GridInterpolationDialog.h"
#include "ovk/TableWidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Puts one grid into the project of an undo session, opens the dialog on it, sets the widgets from
// code and compares the grid and the undo count afterwards. The session has to exist first,
// because project() and steps() both depend on it. Where a test judges what reached the grid, the
// dialog sits in an inner block and is destroyed before the comparison. Tables take row before
// column, while nodeTable() is indexed column first.
class GridDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<ovktest::UndoSession>(&messages);
        ASSERT_TRUE(session->isValid());
        // A 3 x 4 grid at (10, 20) with steps 2 and -1.5 whose values need more than six digits.
        grid = new kfx::GridValues(false, 0.0);
        grid->setXOrigin(10);
        grid->setYOrigin(20);
        grid->setDx(2);
        grid->setDy(-1.5);
        grid->setNx(3);
        grid->setNy(4);
        // Twelve values, each distinct: column 2, row 3 holds 1234567.8 + 20 + 3 = 1234590.8, so a
        // swapped row and column would show.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 4; ++r)
                grid->addValue(new kfx::GridValue(r, c, 1234567.8 + 10 * c + r));
        project()->spatialValues.add(grid);
    }
    void TearDown() override { session.reset(); }
    kfx::Project* project() const { return session->app()->project(); }
    int steps() const { return kfx::shownHistory().undoCount(); }
    // Writes into the existing item without opening a cell editor, so the row and column must lie
    // inside the current table.
    static void setCell(ovk::GridInterpolationDialog& dialog, int row, int column, const QString& text) {
        dialog.tableWidgetGrid->item(row, column)->setText(text);
    }

    // Declared before the session, which keeps working with its address, so it is destroyed after
    // it.
    ovktest::RecordingMessenger messages;
    std::unique_ptr<ovktest::UndoSession> session;
    kfx::GridValues* grid = nullptr;
};

TEST_F(GridDialogTest, AGridOpensAsItsTableAndOkWithoutAnEditRecordsNothing) {
    // A copy by value, since the dialog gets the pointer to the grid itself.
    const kfx::GridValues before(*grid);
    {
        ovk::GridInterpolationDialog dialog(nullptr, grid, ovk::GridInterpolationDialog::PressureGrid, false);
        ASSERT_EQ(dialog.tableWidgetGrid->columnCount(), 3);
        ASSERT_EQ(dialog.tableWidgetGrid->rowCount(), 4);
        // Headers are node coordinates: 10 + 2 * 2 = 14 across, and 20 + 3 * -1.5 = 15.5 down.
        EXPECT_EQ(dialog.tableWidgetGrid->horizontalHeaderItem(2)->text(), "14");
        EXPECT_EQ(dialog.tableWidgetGrid->verticalHeaderItem(3)->text(), "15.5");
        EXPECT_FALSE(dialog.checkBoxEnableAll->isCheckable());
        EXPECT_EQ(dialog.buttonBox->buttons().size(), 2);
        EXPECT_EQ(dialog.spinBoxXDivs->minimum(), 2);
        EXPECT_EQ(dialog.spinBoxXDivs->maximum(), 999);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(*grid, before);
    EXPECT_EQ(steps(), 0);
}

TEST_F(GridDialogTest, AChangeIsOneUndoStepThatStoresTheTypedNumbersExactly) {
    {
        ovk::GridInterpolationDialog dialog(nullptr, grid, ovk::GridInterpolationDialog::PressureGrid, false);
        setCell(dialog, 1, 2, QStringLiteral("123456.78"));
        // A fourth column appears at index 3, filled with 0, and the number typed in column 2 has
        // to survive the resize.
        dialog.spinBoxXDivs->setValue(4);
        EXPECT_EQ(dialog.tableWidgetGrid->item(0, 3)->text(), "0");
        kfx::GridValues* handedBack = nullptr;
        // Queued before exec(), which blocks: the timer fires once the dialog's own event loop
        // runs. Without it the test would wait for a user.
        QTimer::singleShot(0, &dialog, &ovk::GridInterpolationDialog::accept);
        EXPECT_EQ(dialog.exec(handedBack), QDialog::Accepted);
        EXPECT_EQ(handedBack, grid);
    }
    EXPECT_EQ(grid->nx(), 4);
    const std::vector<std::vector<double>> nodes = grid->nodeTable();
    // Table cell (1, 2) is nodes[2][1]. The comparison is exact on purpose: 1234567.8 passed
    // through six-digit text would come back as 1234570.
    EXPECT_EQ(nodes[2][1], 123456.78);
    EXPECT_EQ(nodes[0][0], 1234567.8) << "values left alone keep every digit";
    EXPECT_EQ(nodes[3][0], 0.0);
    // The typed cell and the new column count together make a single step.
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(kfx::shownHistory().undoText(0).toQString(), "Change Grid");
}

TEST_F(GridDialogTest, CancelAfterAPreviewLeavesTheGridAsItWas) {
    const kfx::GridValues before(*grid);
    {
        ovk::GridInterpolationDialog dialog(nullptr, grid, ovk::GridInterpolationDialog::PressureGrid, false);
        setCell(dialog, 0, 0, QStringLiteral("5"));
        dialog.lineEditDX->setText(QStringLiteral("3"));
        // setText() does not emit editingFinished, so the signal is sent by hand to make the
        // dialog take up the new step.
        emit dialog.lineEditDX->editingFinished();
        ASSERT_NE(dialog.workingCopy(), nullptr);
        EXPECT_EQ(dialog.workingCopy()->dx(), 3.0) << "the preview follows the controls";
        EXPECT_EQ(dialog.workingCopy()->nodeTable()[0][0], 5.0);
        dialog.reject();
    }
    EXPECT_EQ(*grid, before);
    EXPECT_EQ(steps(), 0);
}

TEST_F(GridDialogTest, TheStrengthSwitchAndResetReachTheGridOnOk) {
    {
        ovk::GridInterpolationDialog dialog(nullptr, grid, ovk::GridInterpolationDialog::StrengthGrid, false);
        EXPECT_TRUE(dialog.checkBoxEnableAll->isCheckable());
        EXPECT_TRUE(dialog.checkBoxEnableAll->isChecked());
        dialog.checkBoxEnableAll->setChecked(false);
        dialog.accept();
    }
    // Only the switch changed; size and values below must be as they were.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(grid->nx(), 3);
    EXPECT_EQ(grid->nodeTable()[0][0], 1234567.8);
    {
        ovk::GridInterpolationDialog dialog(nullptr, grid, ovk::GridInterpolationDialog::StrengthGrid, false);
        QPushButton* reset = dialog.buttonBox->button(QDialogButtonBox::Reset);
        ASSERT_NE(reset, nullptr);
        reset->click();
        // The grid was disabled by the first dialog, so a checked box here comes from Reset and
        // not from the grid.
        EXPECT_TRUE(dialog.checkBoxEnableAll->isChecked());
        EXPECT_EQ(dialog.tableWidgetGrid->columnCount(), 2);
        EXPECT_EQ(dialog.lineEditDY->text(), "-1");
        dialog.accept();
    }
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(grid->nx(), 2);
    EXPECT_EQ(grid->ny(), 2);
    EXPECT_EQ(grid->xOrigin(), 0.0);
    EXPECT_EQ(grid->dy(), -1.0);
    EXPECT_EQ(grid->nodeTable(), (std::vector<std::vector<double>>{{1, 1}, {1, 1}}));
    // One step for each accepted dialog; pressing Reset adds none of its own.
    EXPECT_EQ(steps(), 2);
}

TEST_F(GridDialogTest, ALockedProjectLeftLockedKeepsTheGridAndGivesUpANewOne) {
    project()->setLocked(true);
    kfx::Project::askBeforeUnlocking() = true;
    messages.buttonAnswer = 2; // No
    const kfx::GridValues before(*grid);
    {
        ovk::GridInterpolationDialog dialog(nullptr, grid, ovk::GridInterpolationDialog::PressureGrid, false);
        setCell(dialog, 0, 0, QStringLiteral("5"));
        dialog.accept();
        EXPECT_EQ(dialog.grid(), grid);
    }
    EXPECT_EQ(*grid, before);
    kfx::GridValues fresh(true, 0.0);
    ovk::GridInterpolationDialog dialog(nullptr, &fresh, ovk::GridInterpolationDialog::PressureGrid, true);
    setCell(dialog, 0, 0, QStringLiteral("5"));
    // Starts non-null so that the null found below proves exec() cleared it. The result is still
    // Accepted, so a caller has to look at the pointer to learn that the new grid was given up.
    kfx::GridValues* handedBack = &fresh;
    QTimer::singleShot(0, &dialog, &ovk::GridInterpolationDialog::accept);
    EXPECT_EQ(dialog.exec(handedBack), QDialog::Accepted);
    EXPECT_EQ(handedBack, nullptr);
    EXPECT_EQ(steps(), 0);
}

} // namespace
