#pragma once

#include "ult/ApplicationFeedback.h"

namespace ovk {

/// The feedback of a solve the window starts: a stop from the window (the Stop button, Esc) stops
/// this solve alone, never another solve of the process; its log lines go to the application's log
/// (the output pane and the log file), its progress table to the output pane, its errors to
/// message boxes, and keepAlive processes the window's pending events.
class SolveFeedback : public ult::ApplicationFeedback {
public:
    bool isCanceled() const override { return kfx::Feedback::isCanceled(); }
    void pushInfo(const QString& text) override;
};

} // namespace ovk
