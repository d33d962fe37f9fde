#include "kfx/object/ViewThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace kfx {

bool isViewThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

ViewThreadRelay::ViewThreadRelay() = default;

// Calls still queued go with the invocations that announced them (the toolkit drops a deleted
// object's posted events).
ViewThreadRelay::~ViewThreadRelay() = default;

void ViewThreadRelay::hand(Queued queued) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(queued));
    }
    // One queued invocation per call, by the method's name: the toolkit makes and frees the event
    // that carries it, and nothing of this thread's making is read on the views' thread before
    // runNext has taken the lock (an application's event filter reads every event it is given).
    QMetaObject::invokeMethod(this, "runNext", Qt::QueuedConnection);
}

void ViewThreadRelay::run(std::function<void()> call) {
    if (!call)
        return;
    if (isViewThread()) {
        call();
        return;
    }
    hand({std::move(call), nullptr});
}

void ViewThreadRelay::runAndWait(const std::function<void()>& call) {
    if (!call)
        return;
    if (isViewThread()) {
        call();
        return;
    }
    bool ran = false;
    hand({[&call] { call(); }, &ran});
    std::unique_lock<std::mutex> lock(mutex_);
    ran_.wait(lock, [&ran] { return ran; });
}

void ViewThreadRelay::runNext() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (calls_.empty())
        return;
    Queued next = std::move(calls_.front());
    calls_.pop_front();
    lock.unlock();
    // The waiting caller goes on however the call ends, once nothing here refers to its call.
    try {
        next.call();
    } catch (...) {
        next.call = nullptr;
        release(next.ran);
        throw;
    }
    next.call = nullptr;
    release(next.ran);
}

void ViewThreadRelay::release(bool* ran) {
    if (!ran)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        *ran = true;
    }
    ran_.notify_all();
}

} // namespace kfx
