// A soil's strength grid edited through the window's grid dialog (as the form shows it for the
// model): a new grid joins the project and the material on OK only.

#include "in2d/plane/PlaneFixture.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "kfx/model/GridValues.h"
#include "ovk/GridInterpolationDialog.h"
#include "ovk/TableWidget.h"

#include <QApplication>
#include <QTimer>

namespace {

/// The window's grid dialog.
class GridWindow : public planetest::Quiet {
public:
    kfx::GridValues* editGrid(kfx::GridValues& grid, kfx::GridKind kind, bool isNew) override {
        return ovk::GridInterpolationDialog::edit(nullptr, grid, kind, isNew);
    }
};

class GridDialogsTest : public planetest::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        kfx::Application::setMessenger(&window);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kfx::Application::setMessenger(&quiet);
        PlaneTest::TearDown();
    }
    GridWindow window;
    /// Answers the grid dialog once it shows: the first value becomes 2, then OK or Cancel.
    static void answerGridDialog(bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<ovk::GridInterpolationDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->tableWidgetGrid->item(0, 0)->setText(QStringLiteral("2"));
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
    }
};

TEST_F(GridDialogsTest, ANewStrengthGridJoinsTheProjectAndTheMaterialOnOkOnly) {
    auto* clay = dynamic_cast<in2d::MaterialMohrCoulomb*>(soil("Clay")->material());
    ASSERT_NE(clay, nullptr);
    answerGridDialog(false);
    clay->changeStrengthGrid();
    EXPECT_EQ(clay->spatialValues(), nullptr);
    EXPECT_EQ(project->spatialValues.count(), 0u);

    answerGridDialog(true);
    clay->changeStrengthGrid();
    auto* grid = dynamic_cast<kfx::GridValues*>(clay->spatialValues());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(project->spatialValues.count(), 1u);
    EXPECT_EQ(grid->nodeTable()[0][0], 2.0);
    EXPECT_EQ(grid->nodeTable()[1][1], 1.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The grid the material has is edited in place.
    answerGridDialog(true);
    clay->changeStrengthGrid();
    EXPECT_EQ(clay->spatialValues(), grid);
    EXPECT_EQ(project->spatialValues.count(), 1u);
}

} // namespace
