#include "ovk/SolveFeedback.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/ViewThread.h"
#include "ovk/DiagnosticDialog.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/Output.h"

#include <QApplication>

namespace ovk {

// What the solve tells the application reaches it on the window's thread, in the order told.
void SolveFeedback::pushInfo(const QString& text) {
    viewThread_.run([text] {
        if (kfx::Application* app = kfx::Application::instance())
            app->log(text);
    });
}

void SolveFeedback::writeLogLine(const QString& text) {
    viewThread_.run([text] {
        if (kfx::Application* app = kfx::Application::instance())
            app->writeLogFile(text);
    });
}

void SolveFeedback::reportError(const QString& text, bool fatalError) {
    viewThread_.runAndWait([&] {
        if (kfx::Application* app = kfx::Application::instance())
            app->messageBox(text, fatalError ? kfx::CriticalMessage : kfx::WarningMessage, kfx::OkButton);
    });
}

void SolveFeedback::reportInformation(const QString& text) {
    viewThread_.runAndWait([&] {
        if (kfx::Application* app = kfx::Application::instance())
            app->messageBox(text, kfx::InformationMessage, kfx::OkButton);
    });
}

void SolveFeedback::startTable(const QStringList& titles) {
    viewThread_.run([titles] {
        if (kfx::Application* app = kfx::Application::instance())
            app->startOutputTable(titles);
    });
}

void SolveFeedback::addTableRow(const QStringList& cells) {
    viewThread_.run([cells] {
        if (kfx::Application* app = kfx::Application::instance())
            app->addOutputTableRow(cells);
    });
}

void SolveFeedback::setTableCells(const QStringList& cells, int firstColumn) {
    viewThread_.run([cells, firstColumn] {
        if (kfx::Application* app = kfx::Application::instance())
            app->setOutputTableCells(cells, firstColumn);
    });
}

void SolveFeedback::keepAlive() {
    // The window's solve runs on a thread of its own: the window's events are the window's.
}

void SolveFeedback::showStatusMessage(const QString& text, int milliseconds) {
    viewThread_.run([this, text, milliseconds] { form_.showStatusMessage(text, milliseconds); });
}

void SolveFeedback::showLoadCaseNumber(int number) {
    viewThread_.run([this, number] { form_.setCurrentLoadCase(number); });
}

void SolveFeedback::markLoadCaseTab(int number) {
    viewThread_.run([this, number] { form_.markSolvedTab(number); });
}

void SolveFeedback::updateViews() {
    // Off the window's thread the views wait for the solve to come back (the window updates them).
    if (!kfx::isViewThread())
        return;
    if (FormViewer* viewer = form_.viewer())
        viewer->updateView();
    form_.update();
}

void SolveFeedback::storeCamera() {
    viewThread_.run([this] {
        if (FormViewer* viewer = form_.viewer())
            viewer->storeCamera();
    });
}

void SolveFeedback::captureNodesImage() {
    // A snapshot draws the model: the solve waits while the views catch up with it and are drawn.
    viewThread_.runAndWait([this] {
        FormViewer* viewer = form_.viewer();
        if (!viewer || !viewer->takesNodesImage())
            return;
        if (kfx::Project* project = form_.project())
            project->realiseViews();
        viewer->captureNodesImage();
    });
}

void SolveFeedback::captureSolvedImages() {
    viewThread_.runAndWait([this] {
        FormViewer* viewer = form_.viewer();
        if (!viewer || !viewer->takesSolvedImages())
            return;
        if (kfx::Project* project = form_.project())
            project->realiseViews();
        viewer->captureSolvedImages();
    });
}

void SolveFeedback::beep() {
    viewThread_.run([] { QApplication::beep(); });
}

void SolveFeedback::restoreOverrideCursor() {
    viewThread_.run([] { QApplication::restoreOverrideCursor(); });
}

bool SolveFeedback::showDiagnosticDialog(const DiagnosticMessages& messages, bool withCancel) {
    bool accepted = true;
    viewThread_.runAndWait([&] { accepted = showDiagnosticDialogHere(messages, withCancel); });
    return accepted;
}

bool SolveFeedback::showDiagnosticDialogHere(const DiagnosticMessages& messages, bool withCancel) {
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
    int number = 0;
    viewThread_.runAndWait([&] {
        QStringList& messages = Output::fullMessages();
        messages << text;
        number = static_cast<int>(messages.size()) - 1;
    });
    return number;
}

} // namespace ovk

namespace ovk {

// The question shows over the window; the form of the model's layer gives the dialog.
int SolveFeedback::askUnitWeightCalculation(const QString& solid) {
    int answer = 0;
    viewThread_.runAndWait([&] { answer = form_.askUnitWeightCalculation(solid); });
    return answer;
}

} // namespace ovk
