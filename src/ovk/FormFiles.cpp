#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/RecentFiles.h"
#include "kfx/app/RecoveryFile.h"
#include "kfx/app/Settings.h"
#include "ovk/FileDialog.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace ovk {

void Form::openProject() {
    // The open project stays until another has opened: a cancelled choice, or a file that does
    // not open, leaves it as it was.
    if (!mayReplaceProject())
        return;
    cancelDrawing();
    const QString name = openDialog_ ? openDialog_->getOpenFileName() : QString();
    if (name.isEmpty())
        return;
    openProject(name);
    updateMainExplorers();
}

bool Form::openProject(const QString& name) {
    if (name.isEmpty() || !kfx::Application::exists())
        return false;
    // The project keeps its file by its full path: a name given relative to the folder the
    // program started in stays right wherever the program works later, and is one recent entry.
    const QString fileName = kfx::RecentFiles::canonicalPath(name);
    // The file is read into a fresh project; the one open now stays when reading fails.
    if (!kfx::Project::openAsCurrent(fileName))
        return false;
    kfx::Project* opened = project();
    setFileName(fileName);
    modified(false);
    addRecentFile(fileName);
    showObject(opened);
    updateLoadCaseRange();
    const bool locked = opened && opened->isLocked();
    solvedFlag = locked;
    enableFileActions(true);
    enableEditActions(true);
    enableDrawingTools(!locked);
    enableSolveActions(!locked);
    enableSolutionActions(locked);
    enableReport(locked);
    viewer()->updateView();
    // A file that keeps its camera opens as it was saved; the others show the whole model.
    if (!(opened && opened->cameraRestored()))
        viewer()->zoomAll();
    return true;
}

void Form::openRecentFile() {
    auto* action = qobject_cast<QAction*>(sender());
    if (action)
        openRecentFileByName(action->data().toString());
}

void Form::openRecentFileByName(const QString& fileName) {
    if (!mayReplaceProject())
        return;
    if (QFile::exists(fileName)) {
        openProject(fileName);
        return;
    }
    kfx::Application* application = kfx::Application::instance();
    const int answer =
        application
            ? application->messageBox(tr("The file '%1' does not exist. Do you want to remove the reference "
                                         "from the 'recent' list?")
                                          .arg(fileName),
                                      kfx::WarningMessage, kfx::YesButton | kfx::NoButtonAnswer,
                                      kfx::NoButton, kfx::OkButton)
            : kfx::OkButton;
    if (answer == kfx::YesButton) {
        kfx::RecentFiles().removeFile(fileName);
        updateRecentFiles();
    }
}

bool Form::openRecoveryFile() {
    std::fputs("Opening the recovery file\n", stdout);
    std::fflush(stdout);
    kfx::Application* application = kfx::Application::instance();
    if (!application)
        return false;
    kfx::RecoveryFile& recovery = application->recoveryFile();
    const QString recovered = recovery.latestRecoveredFile();
    const QString own = recovery.latestRecoveredProjectFile();
    // The rescued copy stays where it is until the user saves the work or the run ends normally:
    // if opening fails, or this run ends abnormally too, the next start offers it again.
    if (recovered.isEmpty() || !openProject(recovered))
        return false;
    recovery.remove();
    // The rescued work is never saved over the rescued copy: it comes back under the file it was
    // worked on as, or a fresh default name when it had none; it is unsaved work, so closing it
    // asks first.
    if (own.isEmpty()) {
        makeUniqueDefaultFileName();
        setFileName(defaultFileName());
    } else {
        setFileName(own);
    }
    updateWindowTitle();
    if (kfx::Project* p = project())
        p->setModified(true);
    modified(true);
    return true;
}

void Form::saveProject() {
    cancelDrawing();
    if (fileName().isEmpty()) {
        saveAsProject();
        return;
    }
    kfx::Project* p = project();
    if (p && p->save(fileName(), false)) {
        modified(false);
        addRecentFile(fileName());
    }
}

void Form::saveAsProject() {
    cancelDrawing();
    if (!saveDialog_)
        return;
    const QString saved = savedFileName();
    const QString name = saveDialog_->getSaveFileName(saved, !saved.isEmpty());
    if (name.isEmpty())
        return;
    const bool compress =
        saveDialog_->selectedFilter().contains(QLatin1String("compress"), Qt::CaseInsensitive);
    kfx::Project* p = project();
    if (!p || !p->save(name, compress))
        return;
    setFileName(name);
    modified(false);
    addRecentFile(name);
}

QString Form::defaultFilename() {
    const QString name = fileName();
    if (name.isEmpty()) {
        kfx::Settings* settings = kfx::Settings::instance();
        return settings ? settings->homePath() : QString();
    }
    const int dot = static_cast<int>(name.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : name.left(dot);
}

QString Form::savedFileName() const {
    const QFileInfo file(fileName());
    return !fileName().isEmpty() && file.isFile() ? QDir::cleanPath(file.absoluteFilePath()) : QString();
}

QString Form::proposedPath(const QString& name) const {
    const QString saved = savedFileName();
    QString folder = saved.isEmpty() ? QString() : QFileInfo(saved).absolutePath();
    if (folder.isEmpty())
        if (kfx::Settings* settings = kfx::Settings::instance())
            folder = settings->homePath();
    return QDir(folder).filePath(name);
}

QString Form::exportedText(const QString& fileName) {
    return tr("Exported to %1").arg(QDir::toNativeSeparators(fileName));
}

void Form::showExported(const QString& fileName) {
    showStatusMessage(exportedText(fileName), exportedMessageTime);
}

void Form::exitApplication() { QApplication::closeAllWindows(); }

} // namespace ovk
