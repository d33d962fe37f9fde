/*
 * Passes a solve's feedback on to the running application: stop queries, log text, errors and the
 * progress table. Table calls do nothing without an application instance, while errors then fall
 * back to the log.
 */
#include "ult/ApplicationFeedback.h"

#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "ult/SolveView.h"

namespace ult {

bool ApplicationFeedback::isCanceled() const {
    return kfx::Feedback::isCanceled() || kfx::Application::isStopRequested();
}

void ApplicationFeedback::pushInfo(const QString& text) {
    // Held until the function returns, so the log call runs under the output lock.
    const auto lock = kfx::Application::lockOutput();
    kfx::Application::messenger().log(text);
}

void ApplicationFeedback::reportError(const QString& text, bool fatalError) {
    // The fatal flag only changes the message box; the log line is the same either way.
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(text, fatalError ? 1 : 0, 1024);
    else
        pushInfo(text);
}

void ApplicationFeedback::startTable(const QStringList& titles) {
    if (kfx::Application* app = kfx::Application::instance())
        app->startOutputTable(titles);
}

void ApplicationFeedback::addTableRow(const QStringList& cells) {
    if (kfx::Application* app = kfx::Application::instance())
        app->addOutputTableRow(cells);
}

void ApplicationFeedback::setTableCells(const QStringList& cells, int firstColumn) {
    if (kfx::Application* app = kfx::Application::instance())
        app->setOutputTableCells(cells, firstColumn);
}

void ApplicationFeedback::keepAlive() { SolveView::instance().processEvents(); }

} // namespace ult
