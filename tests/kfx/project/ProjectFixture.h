/*
 * Gives tests a running application with an empty project, a temporary folder and a messenger that
 * records dialogs instead of showing them. SetUp puts fixed version and file tag texts into static
 * settings, creates the application, installs the messenger and opens the project; TearDown undoes
 * this in an order that keeps the messenger installed while the application is destroyed. Tests
 * steer button questions through `answer`, then read what was asked or logged from the recorder's
 * lists.
 */
#pragma once

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/object/List.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ShapeClasses.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace projecttest {

/// Keeps what the project would show a user.
class RecordingMessenger : public kfx::Messenger {
public:
    // Hands back the caller's own default button, so `answer` has no effect on questions that come
    // this way.
    int messageBox(const QString&, const QString& text, int kind, int, int defaultButton) override {
        boxes << text;
        kinds << kind;
        return defaultButton;
    }
    int twoButtonBox(const QString&, const QString& text, const QString&, const QString&) override {
        boxes << text;
        return 0;
    }
    // Boxes and kinds pile up over a test, but captions holds just the buttons of the latest
    // question.
    int messageBoxWithButtons(const QString&, const QString& text, int kind, const QStringList& buttons, int,
                              int) override {
        boxes << text;
        kinds << kind;
        captions = buttons;
        return answer;
    }
    void log(const QString& line) override { lines << line; }
    /// The button messageBoxWithButtons answers.
    int answer = 0;
    QStringList captions;
    QStringList boxes;
    QList<int> kinds;
    QStringList lines;
};

/// An application with an open project, the shape classes registered, no view layer, and a
/// folder for files.
class ProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kfx::registerShapeClasses();
        kfx::Part::registerPrototypes();
    }
    void SetUp() override {
        kfx::Application::versionText() = QStringLiteral("3.6.1.26217");
        kfx::Project::currentFileTag() = QStringLiteral("VIREO_file_V_3_6_1");
        app = std::make_unique<kfx::Application>();
        kfx::Application::setMessenger(&messenger);
        app->setProject(new kfx::Project());
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        app.reset();
        // The static messenger pointer refers to a fixture member, so it has to be cleared before
        // the fixture goes.
        kfx::Application::setMessenger(nullptr);
        kfx::Project::currentFileTag() = kfx::Project::fileFormatTemplate();
        kfx::Application::versionText() = QStringLiteral("0");
    }

    kfx::Project* project() const { return app->project(); }
    QString path(const QString& name) const { return folder.filePath(name); }

public:
    // A file that cannot be opened reads as empty, so compare with non-empty content to prove that
    // it exists.
    static QByteArray readAll(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Comparing the byte count makes a partial write count as a failure.
    static bool writeAll(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

protected:
    RecordingMessenger messenger;
    std::unique_ptr<kfx::Application> app;
    QTemporaryDir folder;
};

} // namespace projecttest
