#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kfx {

/// The views (scene nodes, the window and its seams) live on the application's thread. A solve the
/// window starts runs on a worker thread on a copy of the project that draws no views: the model
/// never asks which thread it is on. The interface relays what the worker tells the window to
/// the window's thread with a ViewThreadRelay.

/// Whether the calling thread is the one the views live on; true without an application object.
bool isViewThread();

/// Runs calls of another thread on the views' thread, in the order they were handed over. Made on
/// the views' thread, it outlives every thread that hands it calls. A call and all that its caller
/// did before handing it over pass through the relay's own lock (never only through the toolkit's
/// event queue), and so does the end of a call that its caller waits for: whatever a call reads or
/// writes of its caller's is ordered with the caller's own reads and writes before and after.
class ViewThreadRelay : public QObject {
    Q_OBJECT
public:
    ViewThreadRelay();
    ~ViewThreadRelay() override;

    /// Runs the call on the views' thread: at once when called there, else queued to it (in the
    /// order of the calls). Without an application object it runs at once.
    void run(std::function<void()> call);
    /// Runs the call on the views' thread and waits until it ran (or threw): at once when called
    /// there. The views' thread must not be waiting for the caller.
    void runAndWait(const std::function<void()>& call);

private:
    /// Runs the first call queued (on the views' thread).
    Q_INVOKABLE void runNext();
    struct Queued {
        std::function<void()> call;
        /// Set once the call ran, for a caller that waits for it; null for one that does not.
        bool* ran = nullptr;
    };
    void hand(Queued queued);
    /// Lets the caller waiting for a call go on (none when ran is null).
    void release(bool* ran);

    std::mutex mutex_;
    std::condition_variable ran_;
    std::deque<Queued> calls_;
};

} // namespace kfx
