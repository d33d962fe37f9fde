#include "kfx/app/ShownProject.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/selection/Selection.h"

namespace kfx {

ShownProject::ShownProject()
    : idle_(std::make_unique<Selection>()), idleHistory_(std::make_unique<ActionsStack>()) {
    idle_->setShown(true);
}

ShownProject::~ShownProject() {
    if (followed_)
        followed_->setShown(false);
    for (const QMetaObject::Connection& relay : historyRelays_)
        disconnect(relay);
}

Selection& ShownProject::selection() const { return followed_ ? *followed_ : *idle_; }

ActionsStack& ShownProject::history() const { return followedHistory_ ? *followedHistory_ : *idleHistory_; }

void ShownProject::follow(Project* project) {
    followHistory(project);
    followSelection(project);
}

void ShownProject::followSelection(Project* project) {
    Selection& before = selection();
    Selection& now = project ? project->selection() : *idle_;
    if (&now == &before)
        return;
    now.takeModeOf(before);
    before.setShown(false);
    now.setShown(true);
    disconnect(relay_);
    followed_ = project ? &now : nullptr;
    if (followed_)
        relay_ = connect(followed_.data(), &Selection::changed, this, &ShownProject::selectionChanged);
    // What the window shows of the selection is out of date, whatever either one holds.
    emit selectionChanged();
}

void ShownProject::followHistory(Project* project) {
    ActionsStack& now = project ? project->history() : *idleHistory_;
    if (&now == &history())
        return;
    for (const QMetaObject::Connection& relay : historyRelays_)
        disconnect(relay);
    historyRelays_.clear();
    followedHistory_ = project ? &now : nullptr;
    historyRelays_.push_back(connect(&now, &ActionsStack::changed, this, &ShownProject::historyChanged));
    historyRelays_.push_back(connect(&now, &ActionsStack::pushed, this, &ShownProject::actionPushed));
    historyRelays_.push_back(connect(&now, &ActionsStack::undoFinished, this, &ShownProject::undoFinished));
    historyRelays_.push_back(connect(&now, &ActionsStack::redoFinished, this, &ShownProject::redoFinished));
    // What the window shows of Undo and Redo is another project's.
    emit historyChanged();
}

ShownProject& shownProject() {
    if (Application* application = Application::instance())
        return application->shown();
    // Window code run without an application (some widget tests) follows no project.
    static ShownProject withoutApplication;
    return withoutApplication;
}

Selection& shownSelection() { return shownProject().selection(); }

ActionsStack& shownHistory() { return shownProject().history(); }

} // namespace kfx
