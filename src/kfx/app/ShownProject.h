#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace kfx {

class ActionsStack;
class Project;
class Selection;

/// What the window follows of the project the application shows: that project's own selection
/// and undo history, and their changes relayed by signals that stay connected whichever project
/// is shown. The application owns it and moves it on whenever it shows another project; the
/// window's way of selecting (level, type filter, tracking) moves on with it. Interface thread
/// only.
class ShownProject : public QObject {
    Q_OBJECT

public:
    ShownProject();
    ~ShownProject() override;

    /// The shown project's selection; while no project is shown, one that holds the window's way
    /// of selecting and nothing of any project.
    Selection& selection() const;
    /// The shown project's undo history; while no project is shown, an empty one of no project.
    ActionsStack& history() const;
    /// Follows the project now shown (null: none); emits selectionChanged when that is another
    /// selection than the one followed before, and historyChanged when it is another history.
    void follow(Project* project);

signals:
    /// The shown project's selection changed, or another project's selection is shown.
    void selectionChanged();
    /// The shown project's history changed (ActionsStack::changed), or another project's history
    /// is shown.
    void historyChanged();
    /// The shown project's history took an action, or finished an undo or a redo.
    void actionPushed();
    void undoFinished();
    void redoFinished();

private:
    void followSelection(Project* project);
    void followHistory(Project* project);

    QPointer<Selection> followed_;
    std::unique_ptr<Selection> idle_;
    QMetaObject::Connection relay_;
    QPointer<ActionsStack> followedHistory_;
    std::unique_ptr<ActionsStack> idleHistory_;
    std::vector<QMetaObject::Connection> historyRelays_;
};

/// The window's view of the shown project: the application's. Only the interface calls it; model
/// code reaches its own project.
ShownProject& shownProject();
/// The selection of the project the window shows (shownProject().selection()).
Selection& shownSelection();
/// The undo history of the project the window shows (shownProject().history()).
ActionsStack& shownHistory();

} // namespace kfx
