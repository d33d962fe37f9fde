#include "kfx/app/ConsoleFeedback.h"

#include "kfx/app/Application.h"
#include "kfx/app/Console.h"

#include <atomic>

namespace kfx {

void ConsoleFeedback::pushProgressText(const QString& text) {
    if (application_.isExecuteMode())
        application_.writeConsole(text);
}

void ConsoleFeedback::pushInfo(const QString& text) { application_.log(text); }

void ConsoleFeedback::writeLogLine(const QString& text) { application_.writeLogFile(text); }

void ConsoleFeedback::reportError(const QString& text, bool) { application_.log(text); }

void ConsoleFeedback::reportInformation(const QString& text) {
    // No one is there to answer a box: in execute mode the application's information box is its
    // bracketed line, otherwise the text is a line of the log.
    if (application_.isExecuteMode())
        application_.messageBox(text, InformationMessage, OkButton);
    else
        application_.log(text);
}

void ConsoleFeedback::startTable(const QStringList& titles) { application_.startOutputTable(titles); }

void ConsoleFeedback::addTableRow(const QStringList& cells) { application_.addOutputTableRow(cells); }

void ConsoleFeedback::setTableCells(const QStringList& cells, int firstColumn) {
    application_.setOutputTableCells(cells, firstColumn);
}

namespace {
// A signal handler reaches its state only through objects of static duration; the feedback's stop
// flag is a lock-free atomic, so setting it is safe inside the handler.
std::atomic<Feedback*> interruptTarget{nullptr};
volatile std::sig_atomic_t interruptCount = 0;
static_assert(std::atomic<Feedback*>::is_always_lock_free);

extern "C" void onInterrupt(int) {
    interruptCount = interruptCount + 1;
    if (Feedback* feedback = interruptTarget.load())
        feedback->cancel();
}
} // namespace

InterruptStop::InterruptStop(Feedback& feedback) {
    Feedback* none = nullptr;
    if (!interruptTarget.compare_exchange_strong(none, &feedback))
        return;
    interruptCount = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // The first interrupt asks for the stop; the handler then gives way, so that a second one
    // ends a run that does not stop.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    installed_ = sigaction(SIGINT, &action, &previous_) == 0;
    if (!installed_)
        interruptTarget.store(nullptr);
}

InterruptStop::~InterruptStop() {
    if (!installed_)
        return;
    sigaction(SIGINT, &previous_, nullptr);
    interruptTarget.store(nullptr);
}

bool InterruptStop::interrupted() const { return installed_ && interruptCount > 0; }

} // namespace kfx
