#pragma once

// What the dialog tests of the plane model and of the product share: a messenger that records
// the boxes a dialog would show and answers them from a queue, and an application whose undo
// snapshots and lock file stay in a folder of the test's own (so that undo works in a test).

#include "eng/Application.h"
#include "kfx/app/Messenger.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vireo::test {

class RecordedBoxes : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int kind, int, int) override {
        boxes << text;
        kinds << kind;
        return answers.isEmpty() ? kfx::OkButton : answers.takeFirst();
    }
    int messageBoxWithButtons(const QString&, const QString& text, int kind, const QStringList&, int,
                              int) override {
        boxes << text;
        kinds << kind;
        return buttonAnswer;
    }
    void log(const QString&) override {}

    QStringList boxes;
    /// The kind of each box (warning, critical, question, information).
    QList<int> kinds;
    /// The answers of the next boxes, in order; OK once they are used up.
    QList<int> answers;
    /// The button (from 0) a box with text buttons answers.
    int buttonAnswer = 0;
};

class SnapshotFolderApplication : public eng::Application {
public:
    explicit SnapshotFolderApplication(const QString& folder) : folder_(folder) {}
    QString userDataPath() const override { return folder_; }
    QString instanceLockPath() const override { return folder_ + QStringLiteral("/RUNNING.lock"); }

private:
    QString folder_;
};

} // namespace vireo::test
