// The previews of the product's window: a solved project is unlocked for a preview only when the
// user agrees, a preview locks the project until it is unlocked, and unlocking takes it away.

#include "DialogFixture.h"
#include "WindowFixture.h"

#include "eng/Zone.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/app/Messenger.h"
#include "kfxcore/Color.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/units/Units.h"
#include "ovk/ObjectsModel.h"
#include "product/StrengthPreview.h"
#include "product/gui/CreateNewWaterRegimeDialog.h"
#include "product/gui/WaterExplorer.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <algorithm>

namespace {

using productguitest::example;

// Works on an example project opened in a real window, with the message boxes replaced by a
// recorder that also gives the answers. A preview locks the project just as a solution does, so
// the tests unlock it before they edit anything.
class PreviewForm : public productguitest::Window {
protected:
    void TearDown() override {
        // The application holds a pointer to this fixture's recorder, so the earlier messenger
        // goes back before the window is taken down and the recorder is destroyed.
        kfx::Application::setMessenger(previous);
        Window::TearDown();
    }
    // Gives null when the example cannot be opened, so callers assert on the result first. The
    // recorder goes in only after opening, and its count therefore starts at zero for the test
    // itself.
    vireo::Project* openedExample() {
        start();
        if (!form->openProject(example("simpleGravityWall.vireo")))
            return nullptr;
        previous = &kfx::Application::messenger();
        kfx::Application::setMessenger(&boxes);
        return vireo::Form::productProject();
    }
    QString statusText() const { return static_cast<QMainWindow*>(window())->statusBar()->currentMessage(); }
    productguitest::RecordedBoxes boxes;
    kfx::Messenger* previous = nullptr;
    const QString solvedText = QStringLiteral("Solved. You must click 'Unlock' before editing properties.");
};

TEST_F(PreviewForm, ASolvedProjectIsPreviewedOnlyOnceUnlockedAndUnlockingEndsThePreview) {
    vireo::Project* p = openedExample();
    ASSERT_NE(p, nullptr);
    kfx::Project::askBeforeUnlocking() = true;
    // Locking stands in for solving: the project counts as solved without a solver run.
    p->setLocked(true);

    // "No": the solution stays and nothing is shown.
    boxes.buttonAnswer = 2;
    EXPECT_FALSE(form->previewStrength(false));
    EXPECT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(p->isLocked());
    EXPECT_EQ(form->previewMode(), 0);
    EXPECT_EQ(form->preview(), nullptr);

    boxes.buttonAnswer = 0;
    ASSERT_TRUE(form->previewStrength(false));
    // The project is unlocked to drop the solution and locked again by the preview, so the lock
    // alone does not tell the two apart; the status text and the preview mode do.
    EXPECT_TRUE(p->isLocked()) << "a preview is read-only";
    EXPECT_NE(statusText(), solvedText) << "a preview is no solution";
    EXPECT_EQ(form->previewMode(), static_cast<int>(vireo::PreviewMode::ShortTermStrength));
    ASSERT_NE(form->preview(), nullptr);
    EXPECT_FALSE(form->isNotPreviewing());
    EXPECT_FALSE(form->preview()->entries.empty());

    // Another preview replaces it after the same question.
    ASSERT_TRUE(form->previewStrength(true));
    EXPECT_EQ(form->previewMode(), static_cast<int>(vireo::PreviewMode::LongTermStrength));

    // Unlocking is the only thing done here, so the window itself has to notice it and drop the
    // preview.
    p->setLocked(false);
    EXPECT_EQ(form->previewMode(), 0);
    EXPECT_EQ(form->preview(), nullptr);
    EXPECT_TRUE(form->isNotPreviewing());
}

TEST_F(PreviewForm, TheWaterPreviewShowsThePressuresOrWarnsWithoutWaterModelling) {
    vireo::Project* p = openedExample();
    ASSERT_NE(p, nullptr);
    // With the question switched off no box comes from unlocking, so the single box counted at the
    // end can only be the warning.
    kfx::Project::askBeforeUnlocking() = false;
    p->setWaterTableActive(true);
    ASSERT_TRUE(form->previewWaterPressure());
    EXPECT_EQ(form->previewMode(), static_cast<int>(vireo::PreviewMode::WaterPressure));
    EXPECT_NE(statusText(), solvedText) << "a preview is no solution";
    ASSERT_NE(form->preview(), nullptr);
    for (const vireo::PreviewEntry& entry : form->preview()->entries) {
        // Only entries marked valid have to carry the water colour; the others are left unchecked.
        if (entry.valid) {
            EXPECT_EQ(entry.colour.toQColor(), vireo::StrengthPreview::waterColour().toQColor());
        }
    }
    p->setLocked(false);
    EXPECT_EQ(form->previewMode(), 0);

    p->setWaterTableActive(false);
    // Locked after water is switched off, to show that the refusal comes before any unlocking: a
    // preview that cannot be shown must not cost the user the solution.
    p->setLocked(true);
    EXPECT_FALSE(form->previewWaterPressure());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0],
              "Modelling of water is disabled in the project. Please enable it to view the water "
              "pressure distribution.");
    EXPECT_TRUE(p->isLocked()) << "not unlocked for nothing";
    EXPECT_EQ(form->previewMode(), 0);
}

TEST_F(PreviewForm, TheWaterPreviewShowsTheWaterAboveTheGroundAndMarksBoundariesWhosePressuresDisagree) {
    vireo::Project* p = openedExample();
    ASSERT_NE(p, nullptr);
    kfx::Project::askBeforeUnlocking() = false;
    // The limits start far outside any model, so the first bounding box replaces them all.
    double left = 1e30, right = -1e30, top = -1e30;
    eng::Zone* firstSolid = nullptr;
    // Takes the extent of all two-dimensional zones that have a shape, and remembers the first of
    // them to be given its own pressure later.
    for (eng::Zone* zone : p->zones())
        if (zone->is2D() && zone->firstShape()) {
            const kfx::BoundingBox box = zone->firstShape()->boundingBox();
            left = std::min(left, box.minX());
            right = std::max(right, box.maxX());
            top = std::max(top, box.maxY());
            if (!firstSolid)
                firstSolid = zone;
        }
    ASSERT_NE(firstSolid, nullptr);
    // Water standing 1 m over the model, stepping up 1 m at the middle by a vertical piece.
    const double middle = (left + right) / 2.0;
    if (!p->waterTable())
        p->setWaterTable(new in2d::WaterPressureTable());
    // The step is 0.0005 wide instead of truly vertical, which keeps the x values rising from
    // point to point.
    p->waterTable()->setCoordinates(
        {{left, top + 1.0}, {middle, top + 1.0}, {middle + 0.0005, top + 2.0}, {right, top + 2.0}});
    p->setWaterTableActive(true);
    ASSERT_TRUE(form->previewWaterPressure());
    const vireo::StrengthPreview* preview = form->preview();
    ASSERT_NE(preview, nullptr);
    int strips = 0;
    for (const vireo::PreviewEntry& entry : preview->entries)
        if (!entry.zone) {
            ++strips;
            EXPECT_GT(entry.shape->boundingBox().width(), 0.001) << "the vertical piece has no strip";
            EXPECT_TRUE(entry.valid);
        }
    // At least one strip is expected for each of the two water levels.
    EXPECT_GE(strips, 2);
    // Above the ground and under the water the water's own pressure is read.
    const QString text = preview->pointText((left + middle) / 2.0, top + 0.5);
    EXPECT_TRUE(text.endsWith(kfx::Units::replaceTags("Water Pressure: 4.905 (#P)"))) << text.toStdString();
    EXPECT_TRUE(form->mismatchLines().empty()) << "every solid takes the water table's pressures";
    p->setLocked(false);

    // A solid with a pressure of its own disagrees with its neighbours along their boundaries.
    auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
    regime->setName(QStringLiteral("Perched"));
    regime->setConstantPressure(50.0);
    auto* entry = new in2d::WaterPhysicalDefinition(std::move(regime));
    entry->setColor(std::make_unique<kfx::Color>(10, 20, 30, 255));
    // The definition is handed to the project before the zone refers to it.
    p->addDefaultPhysicalDefinition(entry);
    firstSolid->addPhysicalDefinition(entry);
    // The zone now has 50 throughout, while its neighbours still take their pressures from the
    // water table, so the two sides of a shared boundary differ.
    ASSERT_TRUE(form->previewWaterPressure());
    const std::size_t marked = form->mismatchLines().size();
    // The window must mark exactly as many boundaries as the project reports; the check for more
    // than zero keeps two empty lists from passing.
    EXPECT_EQ(marked, p->mismatchedWaterPressureBoundaries().size());
    EXPECT_GT(marked, 0u);
    p->setLocked(false);
    EXPECT_TRUE(form->mismatchLines().empty()) << "unlocking takes the marks away";
}

TEST_F(PreviewForm, TheWaterExplorerListsTheFilesRegimesAndANewOneAfterItsDialog) {
    vireo::Project* p = openedExample();
    ASSERT_NE(p, nullptr);
    vireo::WaterExplorer* explorer = form->waterExplorer();
    ASSERT_NE(explorer, nullptr);
    // Reads the model anew on every call, so the same lambda serves before and after the dialog.
    // Without a model it gives an empty list.
    const auto names = [explorer] {
        QStringList listed;
        ovk::ObjectsModel* model = explorer->objectsViewer()->objectsModel();
        for (int row = 0; model && row < model->rowCount(); ++row)
            listed << model->objectAt(row)->name();
        return listed;
    };
    const QStringList listed = names();
    EXPECT_TRUE(listed.contains("Zero Pore Pressure")) << listed.join(',').toStdString();
    ASSERT_TRUE(form->newWaterRegimeAction->isEnabled());
    EXPECT_TRUE(form->toolsMenu->actions().contains(form->newWaterRegimeAction));

    const int before = static_cast<int>(listed.size());
    // The answer is arranged before the action is triggered, because the dialog is answered while
    // trigger() is still running. The flag returned tells afterwards whether a dialog came up at
    // all.
    const auto answered = productguitest::answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<vireo::CreateNewWaterRegimeDialog*>(modal);
        // Any other modal is rejected, so the test goes on and fails at the count below instead of
        // waiting for an answer.
        if (!dialog)
            return static_cast<QDialog*>(modal)->reject();
        dialog->lineEditWaterName->setText("Perched water");
        dialog->ok();
    });
    form->newWaterRegimeAction->trigger();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(names().size(), before + 1);
    EXPECT_TRUE(names().contains("Perched water"));
}

} // namespace
