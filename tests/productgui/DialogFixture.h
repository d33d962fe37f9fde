#pragma once

#include "eng/Application.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/Settings.h"
#include "kfx/selection/Selection.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace productguitest {

/// Records the boxes the dialogs would show and answers them from a list (OK when it is empty).
class RecordedBoxes : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int, int) override {
        boxes << text;
        return answers.isEmpty() ? kfx::OkButton : answers.takeFirst();
    }
    int messageBoxWithButtons(const QString&, const QString& text, int, const QStringList&, int,
                              int) override {
        boxes << text;
        return buttonAnswer;
    }
    void log(const QString&) override {}
    QStringList boxes;
    QList<int> answers;
    int buttonAnswer = 0;
};

/// An application whose undo snapshots and lock file stay in a folder of the test's own.
class SnapshotFolderApplication : public eng::Application {
public:
    explicit SnapshotFolderApplication(const QString& folder) : folder_(folder) {}
    QString userDataPath() const override { return folder_; }
    QString instanceLockPath() const override { return folder_ + QStringLiteral("/RUNNING.lock"); }

private:
    QString folder_;
};

/// A product project as the current project, the boxes recorded, the undo history empty.
class ProductDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        vireo::registerProductClasses();
        kfx::Settings::qSettings().clear();
        kfx::RecoveryFile::destroy();
        kfx::ActionsStack::resetProcessState();
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<SnapshotFolderApplication>(folder.path());
        project = new vireo::Project();
        app->setProject(project);
    }
    void TearDown() override {
        if (kfx::Selection::exists())
            kfx::Selection::instance().reset();
        app.reset();
        kfx::RecoveryFile::destroy();
        kfx::ActionsStack::resetProcessState();
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
    }
    /// The current project (an undo reopens a snapshot as a new project object).
    static vireo::Project* current() {
        return dynamic_cast<vireo::Project*>(kfx::Application::instance()->project());
    }
    static int undoSteps() { return kfx::ActionsStack::instance().undoCount(); }
    static QString lastUndoText() {
        return kfx::ActionsStack::instance().undoText(undoSteps() - 1).toQString();
    }

    QTemporaryDir folder;
    RecordedBoxes messages;
    std::unique_ptr<SnapshotFolderApplication> app;
    vireo::Project* project = nullptr;
};

} // namespace productguitest
