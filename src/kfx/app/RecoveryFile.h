#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace kfx {

class Application;

/// Writes the project the window shows every few minutes to "recovery.bak" in this run's undo
/// folder, so that work survives a crash or a power cut, and offers what an abnormally ended run
/// left. The file is written atomically (an interrupted auto-save keeps the previous one) and is
/// removed only after the project was saved, when its project's history is cleared, or at a
/// normal end. One per run, owned by the application. Interface thread only.
class RecoveryFile : public QObject {
    Q_OBJECT

public:
    /// Starts the timer from the settings.
    explicit RecoveryFile(Application& application);
    ~RecoveryFile() override;

    /// Starts the timer from the settings enableAutoSave and minutesToAutoSave, or stops it; a
    /// running timer of that interval keeps its time. Intervals are kept between one minute and
    /// the longest the timer accepts.
    void updateTimer();
    bool isTimerActive() const { return timer_.isActive(); }
    /// The timer's interval in milliseconds.
    int timerInterval() const { return timer_.interval(); }
    /// Milliseconds until the next auto-save; -1 when the timer is off.
    int remainingTime() const { return timer_.remainingTime(); }

    /// "recovery.bak".
    static QString fileName();
    /// The undo folder of this run, a separator and the file name; empty without an undo folder.
    QString filePath() const;
    /// Deletes the recovery file of this run, read-only or not; a missing file is no error.
    void remove();
    /// After the project was saved from the interface: records the time of the save and removes
    /// the recovery file, which the saved file now supersedes.
    void projectSaved();
    /// Whether the rescue of the undo folders found work of an earlier run (rescued once a run).
    bool recoveredWorkExists();
    /// The newest rescued copy; empty when none was made.
    QString latestRecoveredFile() const;
    /// The project's own file that the newest rescued copy was worked on as; empty when it had
    /// none (never saved) or the file is gone.
    QString latestRecoveredProjectFile() const;

    /// The auto-save: writes the current project unless there is none, it is locked (solved) or
    /// the main window cannot save now, and says so in the log. True when the file was written.
    bool autoSave();

public slots:
    /// The timer's handler; nothing escapes it.
    void doAutoSave();

private:
    Application& application_;
    QTimer timer_;
};

} // namespace kfx
