#include "kfx/app/ActionsStack.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Shape.h"
#include "ovk/ConstructLinesWizard.h"
#include "ovk/ConstructionLinesSnapGridTab.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"
#include "ovk/FormViewer.h"
#include "ovk/ModelViewer.h"
#include "ovk/ViewWizardPage.h"

#include <QAction>
#include <QInputDialog>
#include <QTimer>
#include <functional>

namespace ovk {

namespace {
/// The hide-reinforcement flag the property editor reads; it agrees with the unchecked
/// "Show reinforcement" action at start.
bool formHideReinforcement = true;
} // namespace

void Form::undo() {
    cancelDrawing();
    // A solved project is asked to unlock first, as every edit asks; the unlock shows the model
    // as drawn, whose history the step is undone in (not the solved copy's).
    if (!unlockForEdit())
        return;
    leaveSolvedCopy();
    kfx::shownHistory().undo(1);
}

void Form::redo() {
    cancelDrawing();
    if (!unlockForEdit())
        return;
    leaveSolvedCopy();
    kfx::shownHistory().redo(1);
}

void Form::updateUndoActions() {
    if (!undoAction)
        return;
    const kfx::ActionsStack& stack = kfx::shownHistory();
    undoAction->setEnabled(stack.undoCount() > 0);
    redoAction->setEnabled(stack.redoCount() > 0);
    updateUndoTips();
}

void Form::markEdited() {
    // An undo snapshot written or read back is no edit of the user's.
    if (kfx::shownHistory().isSnapshotting())
        return;
    if (kfx::Project* p = project())
        p->setModified(true);
    modified(true);
    if (geometryEditor_)
        geometryEditor_->refresh();
    // The rows read the model when painted; a drag moved points under them without a repaint.
    if (auto* properties = dynamic_cast<ModelViewer*>(propertyEditor_))
        properties->refresh();
    // A solid drawn by hand was listed nowhere until something else refreshed the explorers.
    // One edit may take several steps: the explorers are brought up to date once, after it.
    if (!explorersDue_) {
        explorersDue_ = true;
        QTimer::singleShot(0, this, [this] {
            explorersDue_ = false;
            updateMainExplorers();
            editFinished();
        });
    }
}

void Form::updateUndoTips() {
    if (!undoAction)
        return;
    kfx::ActionsStack& stack = kfx::shownHistory();
    try {
        const int u = stack.undoCount();
        const int r = stack.redoCount();
        auto tip = [this](const QString& text, int count) {
            return text + QStringLiteral(" : ") +
                   (count == 1 ? tr("one step remaining") : QString::number(count) + tr(" steps remaining"));
        };
        undoAction->setToolTip(u == 0 ? stack.undoText(-1).toQString()
                                      : tip(stack.undoText(u - 1).toQString(), u));
        redoAction->setToolTip(r == 0 ? stack.redoText(-1).toQString()
                                      : tip(stack.redoText(r - 1).toQString(), r));
    } catch (...) {
        undoAction->setEnabled(false);
        redoAction->setEnabled(false);
        stack.clear();
    }
}

void Form::deleteSelected() { viewer()->deleteSelected(); }

void Form::hideSelected() {
    const std::vector<kfx::Object*> selected = kfx::shownSelection().objects();
    kfx::shownSelection().clear();
    for (kfx::Object* object : selected)
        object->hideView();
}

void Form::selectLevel() {
    kfx::Selection& selection = kfx::shownSelection();
    bool ok = false;
    const int level =
        QInputDialog::getInt(mainWindow, tr("Selection Level"),
                             tr("Set the parent level to select, \nwhen level is zero the same object "
                                "is selected.\notherwise the parent is."),
                             selection.level(), 0, 100, 1, &ok);
    if (ok)
        selection.setLevel(level);
}

void Form::selectAll(bool flag) { selectAllFlag = flag; }

void Form::viewLines() {
    const bool show = viewLinesAction->isChecked();
    std::function<void(kfx::Part*)> visit = [&](kfx::Part* part) {
        if (auto* lines = part->linesContainer())
            for (kfx::Shape* shape : lines->elements())
                if (shape && shape->classId().isA(kfx::Line::buildId()))
                    show ? shape->showView() : shape->hideView();
        if (auto* parts = part->partsContainer())
            for (kfx::Part* sub : parts->elements())
                if (sub)
                    visit(sub);
    };
    if (kfx::Project* p = project())
        for (kfx::Part* part : p->parts.elements())
            visit(part);
    viewLinesAction->setToolTip(show ? tr("Hide line.,") : tr("Show lines."));
    viewLinesAction->setText(show ? tr("Hide lines.") : tr("Show lines."));
    viewLinesAction->setIcon(formIcon(FormIcon::Lines));
}

void Form::showDrawSettingsDialog() {
    auto* page = new ConstructionLinesSnapGridTab();
    page->setSettingsDialogMode(true);
    ViewWizardPage dialog(page, mainWindow);
    dialog.setWindowTitle(tr("Draw Settings"));
    dialog.setMinimumHeight(600);
    dialog.setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    dialog.exec();
}

void Form::viewConstructionLineWizard() {
    constructLinesWizard_.reset();
    constructLinesWizard_ = std::make_unique<ConstructLinesWizard>(mainWindow);
}

void Form::refresh() {
    for (ModelViewer* view : modelViewers_)
        view->refresh();
    updateLoadCaseRange();
}

void Form::update() {
    for (ModelViewer* view : modelViewers_)
        view->update();
    if (mainViewer_)
        mainViewer_->updateView();
}

void Form::updateReinforcement(bool show) {
    formHideReinforcement = !show;
    kfx::shownSelection().clear();
}

} // namespace ovk
