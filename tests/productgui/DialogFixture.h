/*
 * Gives dialog tests a fresh product project inside an application whose snapshots go to a
 * temporary folder. SetUp and TearDown both clear the settings, recovery file and undo history,
 * which belong to the process and would otherwise carry over from one test to the next.
 */
#pragma once

#include "common/DialogTestSupport.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/Settings.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace productguitest {

using RecordedBoxes = vireo::test::RecordedBoxes;
using SnapshotFolderApplication = vireo::test::SnapshotFolderApplication;

/// A product project as the current project, the boxes recorded, the undo history empty.
class ProductDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        vireo::registerProductClasses();
        kfx::Settings::qSettings().clear();
        kfx::RecoveryFile::destroy();
        kfx::ActionsStack::resetProcessState();
        // Set before the application and project are made, so their messages are recorded too.
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<SnapshotFolderApplication>(folder.path());
        project = new vireo::Project();
        app->setProject(project);
    }
    void TearDown() override {
        // The selection is emptied while the objects it may refer to still exist.
        kfx::shownSelection().reset();
        app.reset();
        kfx::RecoveryFile::destroy();
        kfx::ActionsStack::resetProcessState();
        // The messenger is a member of this fixture, so the pointer must not outlast it.
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
    }
    /// The current project (an undo reopens a snapshot as a new project object).
    static vireo::Project* current() {
        return dynamic_cast<vireo::Project*>(kfx::Application::instance()->project());
    }
    static int undoSteps() { return kfx::ActionsStack::instance().undoCount(); }
    // Needs at least one undo step, since it reads the entry at undoSteps() - 1.
    static QString lastUndoText() {
        return kfx::ActionsStack::instance().undoText(undoSteps() - 1).toQString();
    }

    QTemporaryDir folder;
    RecordedBoxes messages;
    std::unique_ptr<SnapshotFolderApplication> app;
    // The project SetUp made; after an undo, use current() instead.
    vireo::Project* project = nullptr;
};

} // namespace productguitest
