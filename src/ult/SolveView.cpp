/*
 * Supplies what a solve's view does when no interface is installed, and holds the pointer by which
 * instance() picks the view.
 */
#include "ult/SolveView.h"

#include "eng/Services.h"
#include "kfx/app/Application.h"
#include "kfx/app/Console.h"

#include <QCoreApplication>

namespace ult {

namespace {
SolveView headless;
SolveView* installed = nullptr;
} // namespace

void SolveView::showStatusMessage(const QString& text, int milliseconds) {
    eng::services::showStatusMessage(text, milliseconds);
}

void SolveView::showProgress(const QString& line) {
    const kfx::Application* app = kfx::Application::instance();
    if (app && app->isExecuteMode())
        kfx::Console::write(line + QLatin1Char('\n'));
}

bool SolveView::showDiagnosticDialog(const DiagnosticMessages&, bool) { return true; }

void SolveView::processEvents() {
    // Without an application object there is no event dispatching to run.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

SolveView& SolveView::instance() { return installed ? *installed : headless; }

// The pointer is not owned, so a view must be uninstalled before it is destroyed.
void SolveView::setInstance(SolveView* view) { installed = view; }

QStringList& SolveView::fullMessages() {
    // One list serves the whole process and keeps its entries between solves until a caller clears
    // it.
    static QStringList messages;
    return messages;
}

} // namespace ult
