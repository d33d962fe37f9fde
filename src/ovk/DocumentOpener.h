#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QProcess;

namespace ovk {

/// Opens written files with the desktop's application for them, without waiting for it. Each
/// opener runs in a process group of its own; whatever of it still runs when this object goes
/// (the program closing) is ended, so that a handler that never shows a window (a headless
/// office suite, say) does not outlive the program.
class DocumentOpener : public QObject {
    Q_OBJECT
public:
    /// program: the opener, given the file name as its last argument; empty for the desktop's
    /// (xdg-open).
    explicit DocumentOpener(QObject* parent = nullptr, QString program = QString(),
                            QStringList arguments = QStringList());
    ~DocumentOpener() override;

    /// Starts the opener on the file and returns at once; false when it could not be started.
    bool open(const QString& fileName);
    /// Ends every opener that still runs, with all it started.
    void endAll();
    /// The process ids of the openers started and still running.
    std::vector<qint64> running() const;

private:
    QString program_;
    QStringList arguments_;
    struct Opened {
        QProcess* process; ///< owned by this object as its child
        qint64 pid;
        bool ownGroup; ///< it leads a process group of its own
    };
    std::vector<Opened> processes_;
};

} // namespace ovk
