#pragma once

#include <functional>

namespace kfx {

/// The views (scene nodes, the window and its seams) live on the application's thread. A solve the
/// window starts runs on a worker thread: there the model is headless, as on the command line (no
/// object makes, changes or finds a view, and the window's seams are not reached), and the window
/// brings its views up to date when the solve is back.

/// Whether the calling thread is the one the views live on; true without an application object.
bool isViewThread();

/// Runs the call on the views' thread: at once when called there, else queued to it (in the order
/// of the calls). Without an application object it runs at once.
void runOnViewThread(std::function<void()> call);

/// Runs the call on the views' thread and waits until it ran: at once when called there. The
/// views' thread must not be waiting for the caller.
void runOnViewThreadAndWait(const std::function<void()>& call);

} // namespace kfx
