#include "kfx/object/ReadContext.h"
#include "kfx/object/ReadingState.h"

#include <QDomDocument>

namespace kfx {

namespace {
// Each thread runs at most one read at a time; a read that starts another one inside it (a tree
// read while a file is opened) binds the inner one until it ends.
thread_local ReadContext* runningRead = nullptr;
} // namespace

ReadContext::~ReadContext() = default;

void ReadContext::setReleasedDocument(const QDomDocument* document) {
    releasedDocument_ = document ? std::make_unique<QDomDocument>(*document) : nullptr;
}

ReadContext* ReadContext::current() { return runningRead; }

ReadContext::Running::Running(ReadContext& read) : previous_(std::exchange(runningRead, &read)) {}

ReadContext::Running::~Running() { runningRead = previous_; }

bool ReadingState::isReading() { return runningRead && runningRead->reading(); }

bool ReadingState::isPostReadRunning() { return runningRead && runningRead->postReadRunning(); }

} // namespace kfx
