#include "kfx/object/ViewThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace kfx {

bool isViewThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void runOnViewThread(std::function<void()> call) {
    if (!call)
        return;
    if (isViewThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

void runOnViewThreadAndWait(const std::function<void()>& call) {
    if (!call)
        return;
    if (isViewThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&call] { call(); }, Qt::BlockingQueuedConnection);
}

} // namespace kfx
