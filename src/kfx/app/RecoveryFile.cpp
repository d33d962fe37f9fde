#include "kfx/app/RecoveryFile.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/InteractionModeGuard.h"
#include "kfx/app/Project.h"
#include "kfx/app/Settings.h"
#include "kfx/app/UndoFolder.h"
#include "kfxcore/Diagnostic.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cstdio>
#include <limits>

namespace kfx {

namespace {
void line(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

RecoveryFile::RecoveryFile(Application& application) : application_(application) {
    timer_.setSingleShot(false);
    // Kept to the minute the settings give: a coarse timer drifts by seconds either way.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RecoveryFile::doAutoSave);
    updateTimer();
}

RecoveryFile::~RecoveryFile() = default;

void RecoveryFile::updateTimer() {
    Settings* settings = Settings::instance();
    if (settings && !settings->enableAutoSave()) {
        timer_.stop();
        return;
    }
    const int minutes = settings ? settings->minutesToAutoSave() : 5;
    const double milliseconds = static_cast<double>(static_cast<quint32>(minutes)) * 60.0 * 1000.0;
    constexpr int longest = std::numeric_limits<int>::max();
    int interval = 0;
    if (minutes < 1) {
        // An interval of no time would save without pause; one minute is the shortest.
        interval = 60 * 1000;
    } else if (milliseconds > static_cast<double>(longest)) {
        diagnostic("The autorecovery file save interval is too long - please reduce it.",
                   "kfx::RecoveryFile::updateTimer", __LINE__, "..\\kernel\\RecoveryFile");
        interval = longest;
    } else {
        interval = minutes * 60 * 1000;
    }
    // Every edit asks for the timer: a running one keeps its time, or work done at a steady pace
    // was never auto-saved.
    if (timer_.isActive() && timer_.interval() == interval)
        return;
    timer_.start(interval);
}

QString RecoveryFile::fileName() { return Project::recoveryFileName(); }

QString RecoveryFile::filePath() const {
    const QString folder = application_.undoFolder().path();
    if (folder.isEmpty())
        return QString();
    return folder + QDir::separator() + fileName();
}

void RecoveryFile::remove() {
    if (!application_.hasUndoFolder())
        return;
    const QString path = filePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.exists())
        return;
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    file.remove();
}

void RecoveryFile::projectSaved() {
    if (Settings* settings = Settings::instance())
        settings->setMostRecentSaveTime(QDateTime::currentDateTimeUtc());
    remove();
}

bool RecoveryFile::recoveredWorkExists() { return application_.undoFolder().recoverUndoFiles(); }

QString RecoveryFile::latestRecoveredFile() const {
    const QStringList copies =
        application_.hasUndoFolder() ? application_.undoFolder().recoveryCopies() : QStringList();
    return copies.isEmpty() ? QString() : copies.last();
}

QString RecoveryFile::latestRecoveredProjectFile() const {
    return ActionsStack::projectFileOfCopy(latestRecoveredFile());
}

bool RecoveryFile::autoSave() {
    Application* application = &application_;
    Project* project = application->project();
    if (!project || project->isLocked())
        return false;
    if (MainForm* form = application->currentForm(); form && !form->canSave())
        return false;
    const QString path = filePath();
    if (path.isEmpty())
        return false;
    line("Save the current project to auto recovery file");
    InteractionModeGuard guard(
        InteractionModeGuard::autoSave,
        QCoreApplication::translate("kfx::RecoveryFile", "Creating autosave file, please wait..."));
    // The file holds the shown project's work from now on: closing that project forgets it.
    project->history().recordProjectFile(application->currentFileName());
    application->undoFolder().setWorkOf(&project->history());
    bool ok = false;
    try {
        // Written to a temporary file and renamed: an interrupted save keeps the previous one.
        ok = project->saveDocument(path, true);
    } catch (...) {
        line("The auto save crashed!");
        return false;
    }
    if (!ok) {
        line("The auto save failed: the recovery file could not be written.");
        application->log(
            QCoreApplication::translate("kfx::RecoveryFile", "The auto-save failed: %1 could not be written.")
                .arg(QDir::toNativeSeparators(path)));
    } else {
        application->log(
            QCoreApplication::translate("kfx::RecoveryFile", "Auto-saved the project to %1 at %2")
                .arg(QDir::toNativeSeparators(path),
                     QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("HH:mm:ss"))));
    }
    return ok;
}

void RecoveryFile::doAutoSave() {
    try {
        (void)autoSave();
    } catch (...) {
    }
}

} // namespace kfx
