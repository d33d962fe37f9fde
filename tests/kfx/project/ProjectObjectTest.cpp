/*
 * Checks the project object through its public interface: its initial state, the title in the
 * property editor, its bounding box, locking and the deletion of parts. The tests work on the
 * project that the fixture opens, and the locking test reads the recording messenger to see
 * whether a question was asked. Static switches changed here, such as silent mode, outlive a
 * single test and have to be put back.
 */
#include "ProjectFixture.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/StraightLine.h"

namespace {

using projecttest::ProjectTest;
using ProjectObjectTest = ProjectTest;

TEST_F(ProjectObjectTest, ANewProjectIsEmptyUnsavedAndUnlocked) {
    kfx::Project& p = *project();
    EXPECT_EQ(p.title(), "New Project");
    EXPECT_EQ(p.parts.count(), 0u);
    EXPECT_FALSE(p.isSaved());
    EXPECT_FALSE(p.isLocked());
    EXPECT_TRUE(p.isViewerUpdateEnabled());
    EXPECT_EQ(p.characteristicLength(), 1.0);
    // The result is no sign of success: setting the flag gives false here and clearing it gives
    // true.
    EXPECT_FALSE(p.setModified(true));
    EXPECT_TRUE(p.isModified());
    EXPECT_TRUE(p.setModified(false));
    EXPECT_TRUE(p.isSaved());
}

// The property editor edits the title as the project's name.
TEST_F(ProjectObjectTest, TheEditorShowsTheTitleAsTheProjectName) {
    kfx::Project& p = *project();
    kfx::PEAttributes rows;
    p.peAttributesFor(rows);
    kfx::PEAttrib* name = rows.find("Project Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->group().toQString(), "2");
    EXPECT_EQ(name->description().toQString(),
              "A title for this project.<br/><br/><i>Note: this does not have to be the same as the 'save "
              "name' of the file.</i>");
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_EQ(name->value(&p).toQString(), "New Project");
    EXPECT_TRUE(name->setValue(&p, kfx::Variant(QStringLiteral("Quay wall")), false));
    EXPECT_EQ(p.title(), "Quay wall");
}

TEST_F(ProjectObjectTest, TheCharacteristicLengthIsThePlaneDiagonalOfTheParts) {
    kfx::Project& p = *project();
    p.updateBoundingBox();
    EXPECT_TRUE(p.boundingBox().isEmpty());
    EXPECT_EQ(p.characteristicLength(), 1.0);
    auto* part = new kfx::Part();
    part->parent(&p);
    part->activate();
    part->addShape(new kfx::Point(0, 0, 0));
    // The plane diagonal is sqrt(3*3 + 4*4) = 5; the height of 7 must not enter it, but it does
    // stop the project from being two-dimensional.
    part->addShape(new kfx::Point(3, 4, 7));
    p.updateBoundingBox();
    EXPECT_DOUBLE_EQ(p.characteristicLength(), 5.0);
    EXPECT_FALSE(p.isTwoDimensional());
}

TEST_F(ProjectObjectTest, UnlockingAsksUnlessToldNotTo) {
    kfx::Project& p = *project();
    bool unlocked = true;
    EXPECT_FALSE(p.askToUnlock(unlocked)); // not locked: nothing asked
    EXPECT_FALSE(unlocked);
    EXPECT_TRUE(messenger.boxes.isEmpty());
    int resets = 0;
    p.onReset = [&] { ++resets; };
    p.setLocked(true);
    // The answer is an index into the captions, so 2 is "No". A refusal makes askToUnlock return
    // true, while the argument tells whether the project was unlocked.
    messenger.answer = 2; // No
    EXPECT_TRUE(p.askToUnlock(unlocked));
    EXPECT_FALSE(unlocked);
    EXPECT_TRUE(p.isLocked());
    EXPECT_EQ(messenger.captions, QStringList({"Yes", "  Yes (do not ask again)  ", "No"}));
    messenger.answer = 1; // Yes, do not ask again
    EXPECT_FALSE(p.askToUnlock(unlocked));
    EXPECT_TRUE(unlocked);
    EXPECT_FALSE(p.isLocked());
    EXPECT_EQ(resets, 1);
    // After "do not ask again" a second lock is lifted without a question, so the box count stays
    // at 2.
    p.setLocked(true);
    EXPECT_FALSE(p.askToUnlock(unlocked));
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(messenger.boxes.size(), 2);
    // In silent mode every unlock is logged, never asked.
    kfx::Project::askBeforeUnlocking() = true;
    // Asking has just been switched on again, so the missing question comes from silent mode and
    // not from the earlier answer.
    kfx::Application::setSilentMode(true);
    p.setLocked(true);
    EXPECT_FALSE(p.askToUnlock(unlocked));
    // Silent mode is static, so it is switched off right after the call that needs it.
    kfx::Application::setSilentMode(false);
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(messenger.boxes.size(), 2);
    EXPECT_TRUE(app->outputText().contains("[[ Project is unlocked ]]"));
}

TEST_F(ProjectObjectTest, SavingUnlocksASolvedProject) {
    kfx::Project& p = *project();
    p.setLocked(true);
    ASSERT_TRUE(p.save(path("s.vireo"), true));
    EXPECT_FALSE(p.isLocked());
}

TEST_F(ProjectObjectTest, DeletePartsDeletesThePartsAndTheirShapes) {
    kfx::Project& p = *project();
    auto* part = new kfx::Part();
    part->parent(&p);
    part->activate();
    auto* a = new kfx::Point(0, 0, 0);
    auto* b = new kfx::Point(1, 0, 0);
    part->addShape(a);
    part->addShape(b);
    part->addShape(new kfx::StraightLine(a, b));
    auto* sub = new kfx::Part();
    part->addPart(sub);
    sub->addShape(new kfx::Point(5, 5, 0));
    // Adds up both registries, so an object that merely moved from the project's keys to the
    // unplaced list would not pass as deleted.
    const auto registered = [&p] { return p.keys()->size() + kfx::List::unplaced()->size(); };
    const int before = registered();
    p.deleteParts();
    EXPECT_EQ(p.parts.count(), 0u);
    // The six are two parts, three points and one line. The line shares its end points with the
    // part's own shapes, and these must be counted out once.
    EXPECT_EQ(registered(), before - 6);
    EXPECT_TRUE(p.keys()->isConsistent());
    EXPECT_TRUE(kfx::List::unplaced()->isConsistent());
}

} // namespace
