/*
 * Moves the window from one project's selection to another's, with an idle selection standing in
 * while no project is shown.
 */
#include "kfx/app/ShownProject.h"

#include "kfx/app/Project.h"
#include "kfx/selection/Selection.h"

namespace kfx {

ShownProject::ShownProject() : idle_(std::make_unique<Selection>()) { idle_->setShown(true); }

ShownProject::~ShownProject() {
    if (followed_)
        followed_->setShown(false);
}

Selection& ShownProject::selection() const { return followed_ ? *followed_ : *idle_; }

void ShownProject::follow(Project* project) {
    Selection& before = selection();
    Selection& now = project ? project->selection() : *idle_;
    if (&now == &before)
        return;
    now.takeModeOf(before);
    before.setShown(false);
    now.setShown(true);
    disconnect(relay_);
    // Null for the idle selection: selection() then falls back to idle_, as it does when a
    // followed Selection is destroyed and the QPointer clears itself.
    followed_ = project ? &now : nullptr;
    if (followed_)
        relay_ = connect(followed_.data(), &Selection::changed, this, &ShownProject::selectionChanged);
    // What the window shows of the selection is out of date, whatever either one holds.
    emit selectionChanged();
}

} // namespace kfx
