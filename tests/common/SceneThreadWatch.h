#pragma once

// A watch on a scene graph that notes every change made to it from a thread other than the one
// that set the watch (the window's). The scene graph is not safe across threads: a change from a
// solve's worker thread while the window draws can leave the drawing reading a child list in the
// middle of its change. The watch sees a change when it is made, whether or not a frame races it.

#include <Inventor/misc/SoNotification.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <QString>
#include <QStringList>
#include <QThread>

#include <execinfo.h>

#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace vireotest {

class SceneThreadWatch : public SoNodeSensor {
public:
    /// Watches the scene below root from now until the watch goes.
    explicit SceneThreadWatch(SoNode* root) : owner_(QThread::currentThread()) {
        setPriority(0);
        if (root)
            attach(root);
    }
    ~SceneThreadWatch() override { detach(); }

    /// How many changes came from another thread.
    int foreignChanges() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return foreign_;
    }
    /// The call stack of the first of them, without Coin's frames (addresses with the names the
    /// loader knows; a sanitizer build prints each change's stack with lines).
    QString firstForeignStack() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return firstStack_;
    }

    // The watch has no callback of its own: it only looks at who changes the scene.
    void notify(SoNotList*) override {
        if (QThread::currentThread() != owner_) {
            const std::lock_guard<std::mutex> lock(mutex_);
            const bool first = foreign_++ == 0;
            if (first) {
                // Coin's own frames (the notification climbing the graph) are left out.
                void* frames[160];
                const int n = backtrace(frames, 160);
                if (char** names = backtrace_symbols(frames, n)) {
                    QStringList lines;
                    for (int i = 0; i < n; ++i)
                        if (!QString::fromLocal8Bit(names[i]).contains(QLatin1String("libCoin")))
                            lines << QString::fromLocal8Bit(names[i]);
                    firstStack_ = lines.join('\n');
                    free(names);
                }
            }
#if defined(__SANITIZE_ADDRESS__)
            // The sanitizer's own trace names the functions and lines.
            fprintf(stderr, "A scene change came from a thread other than the window's:\n");
            __sanitizer_print_stack_trace();
            fflush(stderr);
#endif
        }
    }

private:
    QThread* owner_;
    mutable std::mutex mutex_;
    int foreign_ = 0;
    QString firstStack_;
};

} // namespace vireotest
