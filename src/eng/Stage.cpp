/*
 * Measures with timer_, which stop() leaves running, so elapsed() keeps growing afterwards.
 */
#include "eng/Stage.h"

namespace eng {

Stage::Stage() { restart(); }

void Stage::restart() {
    timer_.start();
    startTime_ = QTime::currentTime();
}

qint64 Stage::stop() {
    endTime_ = QTime::currentTime();
    return timer_.elapsed();
}

} // namespace eng
