#pragma once

#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/ShownProject.h"
#include "kfx/app/UndoFolder.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ShapeClasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace undotest {

/// Keeps the boxes the undo history would show and answers questions with a chosen button.
class RecordingMessenger : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int, int defaultButton) override {
        boxes << text;
        return boxAnswer != 0 ? boxAnswer : defaultButton;
    }
    int messageBoxWithButtons(const QString&, const QString& text, int, const QStringList&, int,
                              int) override {
        boxes << text;
        return answer;
    }
    void log(const QString& text) override { logs << text; }
    int answer = 0;
    QStringList logs;
    /// The button a message box answers; 0 for its default.
    int boxAnswer = 0;
    QStringList boxes;
};

/// An application whose user data folder is a folder of the test's own.
class DataFolderApplication : public kfx::Application {
public:
    explicit DataFolderApplication(const QString& folder) : folder_(folder) {}
    QString userDataPath() const override { return folder_; }
    /// Other programs and tests running at the same time hold their own lock, not this run's.
    QString instanceLockPath() const override { return folder_ + QStringLiteral("/RUNNING.lock"); }

private:
    QString folder_;
};

/// The x coordinate of a point as an editable attribute.
class PointX : public kfx::InterfaceAttrib {
public:
    PointX() : kfx::InterfaceAttrib(kfx::String("X")) {}
    bool setValue(kfx::Base* object, const kfx::Variant& value, bool) override {
        auto* point = dynamic_cast<kfx::Point*>(object);
        if (point)
            point->setX(value.toDouble());
        return point != nullptr;
    }
    bool isReadOnly() const override { return false; }
    QString valueTypeName() const override { return QStringLiteral("double"); }
    QString ownerTypeName() const override { return QStringLiteral("kfx::Point"); }
};

/// A fresh undo history, an application with an empty project and a user data folder of its own.
class UndoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kfx::registerShapeClasses();
        kfx::Part::registerPrototypes();
    }
    void SetUp() override {
        ASSERT_TRUE(temporary.isValid());
        dataFolder = QDir(temporary.path()).filePath(QStringLiteral("Corvane/TEST"));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        kfx::Application::versionText() = QStringLiteral("3.6.1.26217");
        kfx::Project::currentFileTag() = QStringLiteral("VIREO_file_V_3_6_1");
        startRun(dataFolder);
    }
    void TearDown() override {
        endRun();
        kfx::Project::currentFileTag() = kfx::Project::fileFormatTemplate();
        kfx::Application::versionText() = QStringLiteral("0");
    }

    /// A new run: a new application, with an undo folder and an auto-save of its own.
    void startRun(const QString& folder) {
        app = std::make_unique<DataFolderApplication>(folder);
        kfx::Application::setMessenger(&messenger);
        app->setProject(new kfx::Project());
    }
    /// An orderly end of the run.
    void endRun() {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }

    kfx::Project* project() const { return app->project(); }
    kfx::ActionsStack& stack() const { return project()->history(); }

    /// A part of the current project holding points at the given x (y = 0).
    kfx::Part* addPart(std::initializer_list<double> xs) {
        auto* part = new kfx::Part();
        part->parent(project());
        part->activate();
        for (double x : xs)
            part->addShape(new kfx::Point(x, 0, 0));
        return part;
    }
    /// The current project as the plain project file saving writes.
    QByteArray savedBytes() {
        const QString file = QDir(temporary.path()).filePath(QStringLiteral("compare.vireo"));
        EXPECT_TRUE(project()->save(file, false));
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir temporary;
    QString dataFolder;
    RecordingMessenger messenger;
    std::unique_ptr<DataFolderApplication> app;
};

} // namespace undotest
