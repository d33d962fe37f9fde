// The application's services as the window's solve reaches them from its worker thread.

#include "WidgetTestSupport.h"

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/object/ViewThread.h"
#include "ovk/SolveServices.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The window's messenger as a widget would be: it records what it was told and on which thread.
class ThreadRecorder : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int, int) override {
        threads.insert(QThread::currentThread());
        boxes << text;
        return answer;
    }
    void log(const QString& line) override {
        threads.insert(QThread::currentThread());
        lines << line;
    }
    bool hasOutputPane() const override { return true; }
    void startTable(int) override { threads.insert(QThread::currentThread()); }
    void addTableRow(const QStringList& cells) override {
        threads.insert(QThread::currentThread());
        rows << cells.join('|');
    }
    QSet<QThread*> threads;
    QStringList boxes;
    QStringList lines;
    QStringList rows;
    int answer = kfx::OkButton;
};

// The window's solve runs on a worker thread, and the window's messenger is a widget: what the
// worker tells the application through the services of the copy it solves reaches the messenger
// on the application's thread, lines and rows in their order, and a box is answered there while
// the worker waits for the answer.
TEST(SolveServices, AWorkerThreadsLinesRowsAndBoxesReachTheMessengerOnTheApplicationsThread) {
    ThreadRecorder pane;
    pane.answer = kfx::NoButton;
    ovktest::UndoSession session(&pane);
    ASSERT_TRUE(session.isValid());
    kfx::ViewThreadRelay viewThread;
    ovk::SolveServices services(*session.app(), viewThread);
    int answer = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int i = 0; i < 50; ++i)
            services.log(QStringLiteral("line %1").arg(i));
        services.startOutputTable({"Pass", "Value"});
        services.addOutputTableRow({"1", "2.5"});
        services.dialogs().log("through the dialogs");
        answer = services.messageBox("Go on?", kfx::QuestionMessage, kfx::YesButton | kfx::NoButton, 0,
                                     kfx::OkButton);
        services.log("after the box");
    }));
    worker->start();
    // The worker waits for its box: the application's thread serves it while the worker runs.
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker->wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, kfx::NoButton);
    EXPECT_EQ(pane.boxes, QStringList{"Go on?"});
    EXPECT_EQ(pane.threads, QSet<QThread*>{QThread::currentThread()});
    ASSERT_EQ(pane.lines.size(), 52);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(pane.lines[i].contains(QStringLiteral("line %1<").arg(i))) << pane.lines[i].toStdString();
    EXPECT_EQ(pane.lines[50], "through the dialogs");
    EXPECT_TRUE(pane.lines.last().contains("after the box"));
    EXPECT_EQ(pane.rows, (QStringList{"Pass|Value", "1|2.5"}));
    // The copy is not the project the window shows: the worker never reaches the explorers or
    // the camera.
    EXPECT_EQ(services.cameraShowing(*session.app()->project()), nullptr);
}

} // namespace
