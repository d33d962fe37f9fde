/*
 * Lets materials dragged from an explorer be dropped on the view and assigned to the zone under
 * the pointer. Entering clears the shown selection, each move picks the object below the pointer
 * and highlights it, and leaving removes the highlight. The handlers share target_, the object
 * highlighted last, which is null while there is nothing to drop on. A drop takes target_ over,
 * resets it, and passes it with the dragged definitions to assignToZoneOf, whose result decides
 * whether the event is accepted.
 */
#include "lo/gui/MainWidget.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "lo/Zone.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/Form.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/Viewer.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <algorithm>
#include <memory>

namespace lo {

namespace {

// The translation context is the base class's, so the texts are looked up under "ovk::MainWidget"
// and not under this namespace.
QString dropTr(const char* text) { return QCoreApplication::translate("ovk::MainWidget", text); }

// Null without an application as well as without a project, so callers test the result before
// asking for the lock.
kfx::Project* dropProject() {
    return kfx::Application::exists() ? kfx::Application::instance()->project() : nullptr;
}

/// A vertex takes no material: points are never drop targets.
bool isVertexShape(const kfx::Object* object) { return dynamic_cast<const kfx::Point*>(object) != nullptr; }

/// Says in the window's status bar why a drop assigned nothing: the pointer may have left the
/// boundary by a pixel, onto the solid beside it or onto nothing.
void sayRefused(const QString& why) {
    if (ovk::Form* form = ovk::Form::current())
        form->showStatusMessage(why, 5000);
}

} // namespace

MainWidget::MainWidget(QMainWindow* mainWindow) : ovk::MainWidget(mainWindow) {}

// Keeps the order of the drag; records whose object is null or no physical definition fail the
// cast and are left out.
std::vector<eng::PhysicalDefinition*> MainWidget::draggedDefinitions(const QMimeData& data) {
    std::vector<eng::PhysicalDefinition*> found;
    for (const ovk::ObjectsModel::DraggedRecord& record : ovk::ObjectsModel::draggedRecords(data))
        if (auto* d = dynamic_cast<eng::PhysicalDefinition*>(record.object))
            found.push_back(d);
    return found;
}

// Resets the pointer alone. The highlight stays on the object, so a handler that has to remove it
// calls deselectView first.
void MainWidget::forgetTarget() { target_ = nullptr; }

void MainWidget::dragEnterEvent(QDragEnterEvent* event) {
    // With a locked project the selection stays as it is and the base class never sees the event.
    if (kfx::Project* project = dropProject(); project && project->isLocked())
        return;
    kfx::shownSelection().clear();
    forgetTarget();
    ovk::MainWidget::dragEnterEvent(event);
}

void MainWidget::dragMoveEvent(QDragMoveEvent* event) {
    ovk::MainWidget::dragMoveEvent(event);
    if (!event->mimeData()->hasFormat(explorerDragFormat()))
        return;
    kfx::Object* picked = nullptr;
    if (ovk::Form* form = ovk::Form::current())
        if (auto* facade = dynamic_cast<ovk::Viewer*>(form->viewer())) {
            // The pick takes a position on the drawing itself, as a click does: measured from the
            // viewer's frame it lies two pixels off the pointer, beside a boundary drawn one pixel
            // wide.
            QWidget* area = facade->designViewer ? facade->designViewer->getGLWidget() : nullptr;
            if (!area)
                area = facade->widget();
            // The event's position is relative to this widget, so it goes through global
            // coordinates to reach those of the drawing area.
            if (area)
                picked = facade->pickObject(area->mapFromGlobal(mapToGlobal(event->pos())));
        }
    // Over nothing or over a vertex the previous target is given up too, so a drop here cannot
    // reach an object the pointer has already left.
    if (!picked || isVertexShape(picked)) {
        if (target_)
            target_->deselectView();
        forgetTarget();
        return;
    }
    // Moves within the same object change nothing. On a change the old target is deselected before
    // the new one is selected, which keeps one highlight at a time.
    if (picked != target_) {
        if (target_)
            target_->deselectView();
        picked->selectView();
        target_ = picked;
    }
}

void MainWidget::dragLeaveEvent(QDragLeaveEvent* event) {
    if (target_)
        target_->deselectView();
    forgetTarget();
    event->accept();
}

bool MainWidget::assignToZoneOf(kfx::Object* target,
                                const std::vector<eng::PhysicalDefinition*>& definitions) {
    if (target && isVertexShape(target)) {
        sayRefused(dropTr("Nothing assigned: a vertex takes no material; drop it on a boundary or a solid."));
        return false;
    }
    // The parent is tried first because a picked shape can belong to a zone; the cast of the
    // target itself covers a zone passed directly.
    auto* zone = target ? dynamic_cast<Zone*>(target->parent()) : nullptr;
    if (!zone)
        zone = dynamic_cast<Zone*>(target);
    if (!zone) {
        sayRefused(dropTr("Nothing assigned: drop the material on a boundary or a solid."));
        return false;
    }
    kfx::Application* app = kfx::Application::exists() ? kfx::Application::instance() : nullptr;
    bool replace = false;
    for (eng::PhysicalDefinition* d : definitions) {
        QString message;
        const int answer = zone->checkAddPhysicalDefinition(d, message, 0);
        // Answers 1 and 2 refuse, 3 and 4 ask the user first, and other values go straight on to
        // the assignment.
        if (answer == 1 || answer == 2) {
            // The zone's own words, in the status bar as well once the box is gone.
            const QString why = message.trimmed().isEmpty()
                                    ? dropTr("Nothing assigned: this object does not take %1.").arg(d->name())
                                    : message.trimmed();
            if (app)
                app->messageBox(message.trimmed().isEmpty() ? why : message, kfx::CriticalMessage);
            sayRefused(why);
            return false;
        }
        if (answer == 3 || answer == 4) {
            // Buttons: [Add,] Replace (the default), Cancel.
            const QString add = dropTr("Add"), swap = dropTr("Replace"), cancel = dropTr("Cancel");
            // Without an application no question can be asked and the first button counts as
            // chosen: Add for answer 4, Replace for answer 3.
            const int chosen = !app          ? 0
                               : answer == 4 ? app->messageBoxWithButtons(message, kfx::QuestionMessage, add,
                                                                          swap, cancel, 1, 2)
                                             : app->messageBoxWithButtons(message, kfx::QuestionMessage, swap,
                                                                          cancel, QString(), 0, 1);
            // The same index means different buttons: 1 is Replace for answer 4 but Cancel for
            // answer 3. An index outside the list gives an empty text, which counts as Cancel.
            const QString text = answer == 4 ? QStringList{add, swap, cancel}.value(chosen)
                                             : QStringList{swap, cancel}.value(chosen);
            if (text == cancel || text.isEmpty())
                return false;
            if (text == swap)
                replace = true;
        }
        // Started after the question, so that a refusal or Cancel returns without leaving this
        // pass's action open.
        std::unique_ptr<kfx::DefaultAction> action;
        kfx::DefaultAction::start(action, dropTr("Change Object Properties"));
        // Replacing takes out only entries on the same side of isWater as this definition; the
        // others stay in the zone.
        if (replace)
            for (eng::PhysicalDefinition* old : zone->listedEntries(0, d->isWater()))
                zone->assignEntry(old, 0, false);
        // Each pass offers the whole dragged list, so definitions the zone already lists are
        // skipped.
        for (eng::PhysicalDefinition* each : definitions)
            if (std::vector<eng::PhysicalDefinition*> held = zone->listedEntries(0, each->isWater());
                std::find(held.begin(), held.end(), each) == held.end())
                zone->assignEntry(each, 0, true);
        kfx::DefaultAction::end(action);
    }
    zone->updateColor();
    kfx::shownSelection().clear();
    // The Solids and Boundaries tables show what the zone now holds.
    if (ovk::Form* form = ovk::Form::current())
        form->updateMainExplorers();
    return true;
}

void MainWidget::dropEvent(QDropEvent* event) {
    if (kfx::Project* project = dropProject(); project && project->isLocked()) {
        bool unlocked = false;
        project->askToUnlock(unlocked);
        // The lock itself is read again after the question; if it still holds, the drop ends here.
        if (project->isLocked()) {
            event->ignore();
            return;
        }
    }
    // Must come before the target is exchanged below, since the highlight was set on this very
    // object.
    if (target_)
        target_->deselectView();
    kfx::Object* target = target_;
    // A target of the solved copy that an unlock set aside stands for its object as drawn.
    if (kfx::Application::exists())
        target = kfx::Application::instance()->drawnObjectOf(target);
    forgetTarget();
    if (!event->mimeData()->hasFormat(explorerDragFormat())) {
        event->ignore();
        return;
    }
    // Qt gives a null source for a drag from another application, and the cast also turns away
    // widgets that are no objects viewer.
    auto* source = dynamic_cast<ovk::BaseObjectsViewer*>(event->source());
    if (!source)
        return;
    // A copy, since a move would tell the source that its own item may be removed.
    event->setDropAction(Qt::CopyAction);
    if (!source->isObjectsDragEnabled())
        return;
    if (!assignToZoneOf(target, draggedDefinitions(*event->mimeData()))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace lo
