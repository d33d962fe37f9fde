#include "kfx/app/Action.h"
#include "kfx/app/Project.h"
#include "ovk/FileDialog.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/IslandWarningDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace ovk {

namespace {
int exchangeMessage(const QString& text, int kind, int buttons) {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->messageBox(text, kind, buttons, kfx::NoButton, kfx::OkButton)
                       : kfx::OkButton;
}

/// Whether a file was written since the time: it exists, is not empty and is newer.
bool exchangeFileWritten(const QString& fileName, const QDateTime& since) {
    const QFileInfo info(fileName);
    return info.exists() && info.size() > 0 && info.lastModified() >= since;
}

/// An export that left no file is reported: the project's writers may fail without a word. One
/// that wrote its file says so in the status bar.
void exchangeCheckWritten(Form& form, const QString& fileName, const QDateTime& since) {
    if (!exchangeFileWritten(fileName, since)) {
        exchangeMessage(Form::tr("The file %1 could not be written.").arg(fileName), kfx::CriticalMessage,
                        kfx::OkButton);
        return;
    }
    form.showExported(fileName);
}

QDateTime exchangeStartTime() {
    // File times may be kept to the second only.
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec() - 1);
}
} // namespace

void Form::dxfExport() {
    kfx::Project* p = project();
    if (!p)
        return;
    bool withSolution = false;
    if (isSolved()) {
        const int answer = exchangeMessage(
            tr("The project is currently in a solved state. Do you want the exported file to contain "
               "entities generated during the solution process?"),
            kfx::InformationMessage, kfx::YesButton | kfx::NoButtonAnswer);
        QCoreApplication::processEvents();
        withSolution = answer == kfx::YesButton;
    }
    exportDialog_->setCaption(QStringLiteral("Export file"));
    exportDialog_->setFilter(QStringLiteral(
        "DXF - AutoCAD (*.dxf);;ASY - Asymptote (*.asy);;EPS - Encapsulated PostScript (*.eps)"));
    const QString name = exportDialog_->getSaveFileName(defaultFilename(), true);
    if (name.isEmpty())
        return;
    // The dialog settled the name on the format chosen or typed ("drawing.EPS" is PostScript).
    const QString format = exportDialog_->selectedFormat();
    const int kind = format == QLatin1String("eps") ? 2 : format == QLatin1String("asy") ? 1 : 0;
    const QDateTime start = exchangeStartTime();
    if (kind != 0 || withSolution)
        p->exportPlot(kind, name, withSolution);
    else
        p->exportDxf(name);
    exchangeCheckWritten(*this, name, start);
}

QString Form::dxfImport() {
    if (!prepareImport())
        return {};
    importDialog_->setCaption(QStringLiteral("Import from DXF file"));
    importDialog_->setFilter(QStringLiteral("DXF - AutoCAD (*.dxf)"));
    const QString name = QDir::toNativeSeparators(importDialog_->getOpenFileName());
    if (!dxfImport(name))
        return {};
    return name;
}

bool Form::unlockForEdit() {
    kfx::Project* p = project();
    if (!p || !p->isLocked())
        return true;
    bool unlocked = false;
    if (p->askToUnlock(unlocked) || p->isLocked())
        return false;
    // The mechanism and the solved state go from the view before the model changes under them.
    updateMainExplorers();
    if (mainViewer_)
        mainViewer_->updateView();
    return true;
}

bool Form::dxfImport(const QString& fileName) {
    // The project is the one shown once unlocked: unlocking a solved copy shows the model drawn.
    if (!project() || fileName.isEmpty() || !unlockForEdit())
        return false;
    kfx::Project* p = project();
    // The project reports failures itself; a drawing refused for isolated islands is shown how
    // to join them. An import is one undo step; one that did not go through left the project as
    // it was and records none.
    std::unique_ptr<kfx::DefaultAction> step;
    kfx::DefaultAction::start(step, tr("Import Geometry"));
    bool islands = false;
    const bool imported = p->importDxf(fileName, nullptr, &islands);
    if (imported) {
        // The drawing is fitted before the step ends: the state after it keeps the camera, and
        // Redo shows the drawing as the import did, not the view from before it.
        viewer()->updateView();
        viewer()->zoomAll();
        kfx::DefaultAction::end(step);
    } else
        kfx::DefaultAction::cancel(step);
    if (islands) {
        IslandWarningDialog warning(mainWindow);
        warning.exec();
    }
    return imported;
}

void Form::xmlImport() {
    if (!prepareImport())
        return;
    importDialog_->setCaption(QStringLiteral("Import from XML file"));
    importDialog_->setFilter(QStringLiteral("XML (*.xml)"));
    const QString name = QDir::toNativeSeparators(importDialog_->getOpenFileName());
    if (xmlImport(name)) {
        viewer()->updateView();
        viewer()->zoomAll();
    }
}

bool Form::xmlImport(const QString& fileName) {
    if (!project() || fileName.isEmpty() || !unlockForEdit())
        return false;
    kfx::Project* p = project();
    return p && p->importXmlModel(fileName);
}

void Form::lpVariablesExportAct() {
    kfx::Project* p = project();
    if (!isSolved() || !p) {
        exchangeMessage(tr("The project is currently not in a solved state. There is nothing to export."),
                        kfx::InformationMessage, kfx::OkButton);
        return;
    }
    exportDialog_->setCaption(QStringLiteral("Export LP file"));
    exportDialog_->setFilter(QStringLiteral("TXT - Text (*.txt);;"));
    const QString name = exportDialog_->getSaveFileName(defaultFilename(), true);
    if (name.isEmpty())
        return;
    const QDateTime start = exchangeStartTime();
    try {
        p->exportLPVariables(name);
    } catch (const std::exception& error) {
        // The file could not be opened or completed: the export says why, and the old file stays.
        exchangeMessage(QString::fromUtf8(error.what()), kfx::CriticalMessage, kfx::OkButton);
        return;
    }
    exchangeCheckWritten(*this, name, start);
}

void Form::openIvFile() {
    openDialog_->setFilter(QStringLiteral("Inventor files (*.iv)"));
    const QString name = openDialog_->getOpenFileName();
    if (!name.isEmpty() && !viewer()->openIvFile(name))
        exchangeMessage(tr("The file %1 could not be read as an Open Inventor scene.").arg(name),
                        kfx::WarningMessage, kfx::OkButton);
}

void Form::exportAnimation() {
    if (!isSolved())
        return;
    FormViewer* view = viewer();
    if (view->isSoftwareRendering()) {
        exchangeMessage(QCoreApplication::translate("",
                                                    "This functionality is not available when using software "
                                                    "rendering."),
                        kfx::CriticalMessage, kfx::OkButton);
        return;
    }
    const QString filters =
        tr("GIF - Graphics Interchange Format (*.gif);;AVI - Audio Video Interleave (*.avi)");
    QString chosen;
    // The viewer writes a GIF or an AVI by the file's extension: the name is settled on the type
    // chosen, or the one its extension names.
    const QString name =
        FileDialog::saveTarget(FileDialog::ask(nullptr, tr("Save animation of the model to file"),
                                               defaultFilename(), filters, true, &chosen),
                               filters, chosen)
            .fileName;
    if (name.isEmpty())
        return;
    if (view->hasNoAnimationFrames()) {
        // The recording runs the slider over its range: the view is left as it was.
        const int position = magnification();
        runCreateAnimation();
        scaleSlider(position);
    }
    if (!view->exportAnimationFile(name)) {
        exchangeMessage(tr("The file %1 could not be written.").arg(name), kfx::CriticalMessage,
                        kfx::OkButton);
        return;
    }
    showExported(name);
}

void Form::selectBackground() {
    const QString name = backgroundDialog_->getOpenFileName();
    if (name.isEmpty()) {
        showStatusMessage(tr("Background did not change."), 3000);
        return;
    }
    viewer()->setBackgroundImage(name);
    showStatusMessage(tr("Background changed."), 3000);
}

void Form::clearBackground() {
    viewer()->setBackgroundImage(QString());
    showStatusMessage(tr("Background was cleared."), 3000);
}

} // namespace ovk
