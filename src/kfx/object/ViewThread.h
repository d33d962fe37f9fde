#pragma once

#include <functional>

namespace kfx {

/// The views (scene nodes, the window and its seams) live on the application's thread. A solve the
/// window starts runs on a worker thread on a copy of the project that draws no views: the model
/// never asks which thread it is on. The interface relays what the worker tells the window to
/// the window's thread with these.

/// Whether the calling thread is the one the views live on; true without an application object.
bool isViewThread();

/// Runs the call on the views' thread: at once when called there, else queued to it (in the order
/// of the calls). Without an application object it runs at once.
void runOnViewThread(std::function<void()> call);

/// Runs the call on the views' thread and waits until it ran: at once when called there. The
/// views' thread must not be waiting for the caller.
void runOnViewThreadAndWait(const std::function<void()>& call);

} // namespace kfx
