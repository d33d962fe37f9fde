#include "ovk/SolveFeedback.h"

#include "kfx/app/Application.h"
#include "ovk/DiagnosticDialog.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/Output.h"

#include <QApplication>

namespace ovk {

void SolveFeedback::pushInfo(const QString& text) {
    if (kfx::Application* app = kfx::Application::instance())
        app->log(text);
}

void SolveFeedback::writeLogLine(const QString& text) {
    if (kfx::Application* app = kfx::Application::instance())
        app->writeLogFile(text);
}

void SolveFeedback::reportError(const QString& text, bool fatalError) {
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(text, fatalError ? kfx::CriticalMessage : kfx::WarningMessage, kfx::OkButton);
    else
        pushInfo(text);
}

void SolveFeedback::startTable(const QStringList& titles) {
    if (kfx::Application* app = kfx::Application::instance())
        app->startOutputTable(titles);
}

void SolveFeedback::addTableRow(const QStringList& cells) {
    if (kfx::Application* app = kfx::Application::instance())
        app->addOutputTableRow(cells);
}

void SolveFeedback::setTableCells(const QStringList& cells, int firstColumn) {
    if (kfx::Application* app = kfx::Application::instance())
        app->setOutputTableCells(cells, firstColumn);
}

void SolveFeedback::keepAlive() { QCoreApplication::processEvents(); }

void SolveFeedback::showStatusMessage(const QString& text, int milliseconds) {
    form_.showStatusMessage(text, milliseconds);
}

void SolveFeedback::showLoadCaseNumber(int number) { form_.setCurrentLoadCase(number); }

void SolveFeedback::markLoadCaseTab(int number) { form_.markSolvedTab(number); }

void SolveFeedback::updateViews() {
    if (FormViewer* viewer = form_.viewer())
        viewer->updateView();
    form_.update();
}

void SolveFeedback::storeCamera() {
    if (FormViewer* viewer = form_.viewer())
        viewer->storeCamera();
}

void SolveFeedback::captureNodesImage() {
    if (FormViewer* viewer = form_.viewer())
        viewer->captureNodesImage();
}

void SolveFeedback::captureSolvedImages() {
    if (FormViewer* viewer = form_.viewer())
        viewer->captureSolvedImages();
}

void SolveFeedback::beep() { QApplication::beep(); }

void SolveFeedback::restoreOverrideCursor() { QApplication::restoreOverrideCursor(); }

bool SolveFeedback::showDiagnosticDialog(const DiagnosticMessages& messages, bool withCancel) {
    const kfx::Application* app = kfx::Application::instance();
    if (kfx::Application::silentMode() || (app && (app->isTestRun() || app->isSilentOrChecking())))
        return true;
    QApplication::restoreOverrideCursor();
    DiagnosticDialog dialog(form_.mainWindow);
    dialog.updateCounts(messages);
    if (withCancel)
        dialog.addCancelButton();
    // The box shows the normal cursor while it is open, whatever set the wait cursor.
    const bool lifted = QApplication::overrideCursor() != nullptr;
    if (lifted)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (lifted)
        QApplication::restoreOverrideCursor();
    return accepted;
}

int SolveFeedback::addFullMessage(const QString& text) {
    QStringList& messages = Output::fullMessages();
    messages << text;
    return static_cast<int>(messages.size()) - 1;
}

} // namespace ovk

namespace ovk {

// The question shows over the window; the form of the model's layer gives the dialog.
int SolveFeedback::askUnitWeightCalculation(const QString& solid) {
    return form_.askUnitWeightCalculation(solid);
}

} // namespace ovk
