// The previews of the product's window: a solved project is unlocked for a preview only when the
// user agrees, a preview locks the project until it is unlocked, and unlocking takes it away.

#include "DialogFixture.h"
#include "WindowFixture.h"

#include "kfx/app/Messenger.h"
#include "ovk/ObjectsModel.h"
#include "product/StrengthPreview.h"
#include "product/gui/CreateNewWaterRegimeDialog.h"
#include "product/gui/WaterExplorer.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

using productguitest::example;

class PreviewForm : public productguitest::Window {
protected:
    void TearDown() override {
        kfx::Application::setMessenger(previous);
        Window::TearDown();
    }
    vireo::Project* openedExample() {
        start();
        if (!form->openProject(example("simpleGravityWall.vireo")))
            return nullptr;
        previous = &kfx::Application::messenger();
        kfx::Application::setMessenger(&boxes);
        return vireo::Form::productProject();
    }
    productguitest::RecordedBoxes boxes;
    kfx::Messenger* previous = nullptr;
};

TEST_F(PreviewForm, ASolvedProjectIsPreviewedOnlyOnceUnlockedAndUnlockingEndsThePreview) {
    vireo::Project* p = openedExample();
    ASSERT_NE(p, nullptr);
    kfx::Project::askBeforeUnlocking() = true;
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
    EXPECT_TRUE(p->isLocked()) << "a preview is read-only";
    EXPECT_EQ(form->previewMode(), static_cast<int>(vireo::PreviewMode::ShortTermStrength));
    ASSERT_NE(form->preview(), nullptr);
    EXPECT_FALSE(form->isNotPreviewing());
    EXPECT_FALSE(form->preview()->entries.empty());

    // Another preview replaces it after the same question.
    ASSERT_TRUE(form->previewStrength(true));
    EXPECT_EQ(form->previewMode(), static_cast<int>(vireo::PreviewMode::LongTermStrength));

    p->setLocked(false);
    EXPECT_EQ(form->previewMode(), 0);
    EXPECT_EQ(form->preview(), nullptr);
    EXPECT_TRUE(form->isNotPreviewing());
}

TEST_F(PreviewForm, TheWaterPreviewShowsThePressuresOrWarnsWithoutWaterModelling) {
    vireo::Project* p = openedExample();
    ASSERT_NE(p, nullptr);
    kfx::Project::askBeforeUnlocking() = false;
    p->setWaterTableActive(true);
    ASSERT_TRUE(form->previewWaterPressure());
    EXPECT_EQ(form->previewMode(), static_cast<int>(vireo::PreviewMode::WaterPressure));
    ASSERT_NE(form->preview(), nullptr);
    for (const vireo::PreviewEntry& entry : form->preview()->entries) {
        if (entry.valid) {
            EXPECT_EQ(entry.colour.toQColor(), vireo::StrengthPreview::waterColour().toQColor());
        }
    }
    p->setLocked(false);
    EXPECT_EQ(form->previewMode(), 0);

    p->setWaterTableActive(false);
    p->setLocked(true);
    EXPECT_FALSE(form->previewWaterPressure());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0],
              "Modelling of water is disabled in the project. Please enable it to view the water "
              "pressure distribution.");
    EXPECT_TRUE(p->isLocked()) << "not unlocked for nothing";
    EXPECT_EQ(form->previewMode(), 0);
}

TEST_F(PreviewForm, TheWaterExplorerListsTheFilesRegimesAndANewOneAfterItsDialog) {
    vireo::Project* p = openedExample();
    ASSERT_NE(p, nullptr);
    vireo::WaterExplorer* explorer = form->waterExplorer();
    ASSERT_NE(explorer, nullptr);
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
    const auto answered = productguitest::answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<vireo::CreateNewWaterRegimeDialog*>(modal);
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
