#pragma once

// Waiting for a solve the window started: it runs on a worker thread and ends with the window's
// own handling of its outcome, on the window's thread.

#include "ovk/Form.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace vireotest {

/// Serves the window's events until the solve the form started has ended and its outcome is
/// shown; false when it still ran after the time given (ms). True at once when none runs.
inline bool waitForSolve(ovk::Form& form, int milliseconds = 900000) {
    if (!form.isRunningSolve())
        return true;
    QEventLoop loop;
    QObject::connect(&form, &ovk::Form::solveFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return !form.isRunningSolve();
}

} // namespace vireotest
