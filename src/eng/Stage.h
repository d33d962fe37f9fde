#pragma once

#include <QElapsedTimer>
#include <QTime>

namespace eng {

/// A timed stage of a solve: its timer runs from its creation or its last restart.
class Stage {
public:
    /// Starts the timer and records the start time.
    Stage();
    virtual ~Stage() = default;

    /// Restarts the timer and records the start time again.
    void restart();
    /// Records the end time; answers the elapsed milliseconds.
    qint64 stop();
    /// The elapsed milliseconds.
    qint64 elapsed() const { return timer_.elapsed(); }
    QTime startTime() const { return startTime_; }
    /// Null until the stage is stopped.
    QTime endTime() const { return endTime_; }

private:
    QElapsedTimer timer_;
    QTime startTime_;
    QTime endTime_;
};

} // namespace eng
