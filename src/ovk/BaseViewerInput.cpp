/*
 * Turns the Qt events of the 3D view into interaction modes, camera moves and selection, and draws
 * the rotation guide and the colour legend over the scene. Events arrive in processEvent, go to
 * one handler per kind, and are then treated according to currentMode_: Select passes them on to
 * the scene's selection node, while the camera modes work from the change in the normalised
 * pointer position. Picks come back through the selection node's callbacks, which keep the node,
 * the application's selection and the pick order in step. The mode methods compare with the mode
 * being left, so each assigns currentMode_ after its clean-up. While the guide is on, the
 * pointer's place relative to its circles decides which rotation a drag performs.
 */
#include "kfx/app/Application.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Compare.h"
#include "ovk/BaseSelection.h"
#include "ovk/BaseViewer.h"
#include "ovk/BaseViewerP.h"
#include "ovk/CameraOperations.h"
#include "ovk/LassoDialog.h"
#include "so/Base.h"
#include "so/ColouredGrid.h"
#include "so/ViewSettings.h"

#include <Inventor/Qt/SoQtCursor.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ovk {

// The field grows when i lies past its end, so callers can build a text line by line. A shorter
// new text needs the field emptied first, or old lines stay below it.
void setTextLine(SoText2* text, int i, const QString& line) {
    text->string.set1Value(i, line.toUtf8().constData());
}

// ---- modes ----

void BaseViewer::setMode(const int& mode) {
    // The mode is stored before the action is triggered, so a mode method run by that action
    // already finds the new value here: modeSwitched sees no change and leaveGuideModes does not
    // see the mode that was left.
    currentMode_ = mode;
    // The order must follow the values of the Mode enum, since the mode is the index: 6 is
    // Rotate3D, after the three axis rotations. Draw (9) lies outside the table and is just
    // stored.
    QAction* actions[] = {selectAction,  panAction,      rotateAction, rotateXAction, rotateYAction,
                          rotateZAction, rotate3DAction, seekAction,   zoomAction};
    if (mode >= 0 && mode <= 8 && actions[mode])
        actions[mode]->trigger();
}

// Must run before currentMode_ is assigned; afterwards the two would be equal and the hook would
// not be called.
void BaseViewer::modeSwitched(int mode) {
    if (mode != currentMode_)
        clearActionsSeparator();
}

// Takes the guide away when one of the modes that use it (Rotate to RotateZ, 2 to 5) is left. It
// looks at the old mode, so callers run it before they assign the new one.
void BaseViewer::leaveGuideModes() {
    if (currentMode_ >= Rotate && currentMode_ <= RotateZ) {
        if (guideShown_)
            drawGuide(true);
        guideMode_ = false;
    }
}

// Enters select mode with the kind of picking the selection node has now: the matching action is
// triggered first, then the mode is changed.
void BaseViewer::selectModeAction() {
    QAction* kind = lassoType() == 1 ? lassoAction : (lassoType() == 2 ? rectangleAction : clickAction);
    if (kind)
        kind->trigger();
    selectMode();
}

void BaseViewer::selectMode() {
    modeSwitched(Select);
    if (currentMode_ >= Rotate && currentMode_ <= RotateZ) {
        guideMode_ = false;
        if (guideShown_ && centralWidth_ > 0)
            drawGuide(true);
    }
    // With viewing off, SoQt hands events to the scene graph instead of using them to move the
    // camera, which is how clicks reach the selection node.
    setViewing(FALSE);
    currentMode_ = Select;
    resetViewerCursor();
}

void BaseViewer::panMode() {
    modeSwitched(Pan);
    if (selectionDragActive_)
        closeLasso();
    leaveGuideModes();
    setViewing(TRUE);
    // Seek mode may still be on when panning follows it, as both run with viewing on.
    setSeekMode(FALSE);
    currentMode_ = Pan;
    setComponentCursor(SoQtCursor::getPanCursor());
}

void BaseViewer::rotateMode() {
    modeSwitched(Rotate);
    if (selectionDragActive_)
        closeLasso();
    // Set before the guide is drawn, because updateGuideGeometry draws it only in guide mode.
    guideMode_ = true;
    // guideEnabled_ is off while chooseRotateSubMode or guideMove switch modes, so that a mere
    // change of the kind of rotation does not draw the guide again.
    if (guideEnabled_ && !guideShown_)
        updateGuideGeometry();
    mouseDown_ = false;
    currentMode_ = Rotate;
    // The cursor is set on the GL widget itself, not through SoQt's component cursor, so
    // resetViewerCursor has to undo both.
    getGLWidget()->setCursor(rotateCursor_);
}

// The rotations about one axis: the guide is hidden while they last.
void BaseViewer::axisRotationMode(int mode, const QCursor& cursor) {
    modeSwitched(mode);
    if (selectionDragActive_)
        closeLasso();
    // Chosen from a menu, an axis rotation hides the guide and leaves guide mode. Chosen by the
    // pointer's place on the guide, it runs with guideEnabled_ off, and both the drawing and
    // guideMode_ stay as they are.
    if (guideEnabled_ && guideShown_)
        drawGuide(true);
    if (guideEnabled_)
        guideMode_ = false;
    mouseDown_ = false;
    currentMode_ = mode;
    getGLWidget()->setCursor(cursor);
}

void BaseViewer::rotateXMode() { axisRotationMode(RotateX, rotateXCursor_); }

void BaseViewer::rotateYMode() { axisRotationMode(RotateY, rotateYCursor_); }

void BaseViewer::rotateZMode() { axisRotationMode(RotateZ, rotateZCursor_); }

// Turns the camera with the same free rotation as Rotate but without the guide. Its value lies
// outside the range Rotate to RotateZ, so mouse moves go straight to handleModeEvent.
void BaseViewer::rotate3DMode() {
    modeSwitched(Rotate3D);
    if (selectionDragActive_)
        closeLasso();
    if (guideEnabled_ && guideShown_)
        drawGuide(true);
    guideMode_ = false;
    mouseDown_ = false;
    currentMode_ = Rotate3D;
    getGLWidget()->setCursor(rotateCursor_);
}

void BaseViewer::seekMode() {
    modeSwitched(Seek);
    if (selectionDragActive_)
        closeLasso();
    leaveGuideModes();
    setViewing(TRUE);
    setSeekMode(TRUE);
    currentMode_ = Seek;
    setComponentCursor(SoQtCursor(SoQtCursor::CROSSHAIR));
}

void BaseViewer::zoomMode() {
    modeSwitched(Zoom);
    if (selectionDragActive_)
        closeLasso();
    leaveGuideModes();
    setViewing(TRUE);
    currentMode_ = Zoom;
    setComponentCursor(SoQtCursor::getZoomCursor());
}

void BaseViewer::resetViewerCursor() {
    setComponentCursor(SoQtCursor(SoQtCursor::DEFAULT));
    // Removes the cursor that the rotation modes put directly on the GL widget; otherwise it would
    // keep covering the component cursor.
    if (getGLWidget())
        getGLWidget()->unsetCursor();
}

// ---- events ----

SbVec2f BaseViewer::normalised(const QPoint& position) const {
    // Qt gives positions in logical pixels and the GL size counts device pixels, hence the ratio.
    // Dividing by size minus one maps the last pixel to 1: at ratio 2 and 801 device pixels of
    // width, x = 200 gives 400 / 800 = 0.5. The lower limit of 1 avoids a division by zero in a
    // view that has no extent yet.
    const SbVec2s size = getGLSize();
    const double r = getGLWidget() ? getGLWidget()->devicePixelRatioF() : 1.0;
    const float w = static_cast<float>(std::max(size[0] - 1, 1)),
                h = static_cast<float>(std::max(size[1] - 1, 1));
    return SbVec2f(static_cast<float>(r * position.x()) / w, 1.0f - static_cast<float>(r * position.y()) / h);
}

QPointF BaseViewer::centreOffset(const QPoint& global) const {
    QWidget* gl = getGLWidget();
    const QPoint local = gl ? gl->mapFromGlobal(global) : global;
    const double r = gl ? gl->devicePixelRatioF() : 1.0;
    const SbVec2s size = getGLSize();
    // The y offset grows downwards here, unlike in normalised. The halves are whole numbers: a
    // width of 801 puts the centre at 400.
    return QPointF(r * local.x() - size[0] / 2, r * local.y() - size[1] / 2);
}

// Key, wheel and mouse events are taken over here and reach the render area only where a handler
// passes them on; the other events go there directly.
void BaseViewer::processEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        keyPressed(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
            ctrlHeld = false;
        break;
    case QEvent::Wheel:
        wheelTurned(static_cast<QWheelEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
        mousePressed(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        mouseMoved(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        mouseReleased(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonDblClick:
        mouseDoubleClicked(static_cast<QMouseEvent*>(event));
        break;
    default:
        passOn(event);
        break;
    }
    // Handled after the event was passed on, so that the render area has already dealt with its
    // new size when the guide is measured again.
    if (event->type() == QEvent::Resize) {
        updateGuideGeometry();
        // Hidden and shown again, the tab bar lays itself out anew for the view's new size.
        if (QWidget* tabs = host_->scenarioTabBar(); tabs && tabs->isVisible()) {
            tabs->hide();
            tabs->show();
        }
    }
}

/// Ctrl+H hides the selection; the other keys zoom, move the camera, clear or delete the selection
/// and ask a running solve to stop.
void BaseViewer::keyPressed(QKeyEvent* key) {
    // Taken only when Control is the sole modifier. Pressing Control itself arrives here too,
    // because Qt reports the modifiers as they are just after the key went down. Other Control
    // combinations end here without effect, so Control with an arrow key does not move the camera.
    if (key->modifiers() == Qt::ControlModifier) {
        if (key->key() == Qt::Key_H)
            host_->hideSelected();
        if (key->key() == Qt::Key_Control)
            ctrlHeld = true;
        return;
    }
    switch (key->key()) {
    case Qt::Key_Asterisk:
        privatePart_->zoomAll();
        break;
    case Qt::Key_Plus:
        privatePart_->zoomIn();
        break;
    case Qt::Key_Minus:
        privatePart_->zoomOut();
        break;
    case Qt::Key_Escape:
        closeLasso();
        kfx::shownSelection().clear();
        kfx::shownSelection().hasChanged();
        break;
    case Qt::Key_Delete:
        // The order list holds plain pointers to shapes, so it is emptied once the host reports
        // that the selected objects were deleted.
        if (host_->deleteSelected())
            selectionOrder_.clear();
        break;
    case Qt::Key_Pause:
        // The application-wide stop flag is raised only when the host did not take the request
        // itself.
        if (!host_->requestStop())
            kfx::Application::setStopRequested(true);
        break;
    case Qt::Key_Home:
        privatePart_->resetView();
        break;
    case Qt::Key_Left:
        privatePart_->moveCameraLeft();
        break;
    case Qt::Key_Up:
        privatePart_->moveCameraUp();
        break;
    case Qt::Key_Right:
        privatePart_->moveCameraRight();
        break;
    case Qt::Key_Down:
        privatePart_->moveCameraDown();
        break;
    default:
        break;
    }
}

/// Zooms about the pointer: the point under it stays where it is.
void BaseViewer::wheelTurned(QWheelEvent* wheel) {
    const SbVec2s size = getGLSize();
    const double r = getGLWidget() ? getGLWidget()->devicePixelRatioF() : 1.0;
    const QPointF p = wheel->position();
    const double w = std::max<short>(1, size[0]), h = std::max<short>(1, size[1]);
    // The pointer's offset from the centre as a fraction of the view: 0 in the middle, 0.5 at the
    // right edge.
    const float nx = static_cast<float>((r * p.x() - w / 2) / w);
    const float ny = static_cast<float>((r * p.y() - h / 2) / h);
    // One wheel step is 120 units. A step away from the user at the default zoomSpeed of 8 gives
    // -1 * 0.0625 * 0.5 * 8 = -0.25.
    const float z = -wheel->angleDelta().y() / 120.0f * 0.0625f * 0.5f * zoomSpeed;
    // The zoom has to stand between the two opposite moves: the first uses the old scale and the
    // second the new one, and their difference is what holds the point under the pointer.
    privatePart_->moveCamera(-nx, ny);
    privatePart_->zoomCamera(getCamera(), z);
    privatePart_->moveCamera(nx, -ny);
}

/// The left button starts a selection drag or a seek, the right one opens the context menu, the
/// middle one pans until it is released.
void BaseViewer::mousePressed(QMouseEvent* mouse) {
    // The drag's starting point: handleModeEvent works from the difference to this position, and
    // without it the first move would jump from wherever the pointer was last recorded.
    normalisedPointer_ = normalised(mouse->pos());
    mouseDown_ = true;
    if (mouse->button() == Qt::LeftButton) {
        if (currentMode_ == Select) {
            // A free lasso is made with several presses and stays active between them. Its first
            // press position is kept, because updateLassoAppearance measures the direction from
            // there.
            if (!selectionDragActive_) {
                pressPosition_ = mouse->globalPos();
                selectionDragActive_ = true;
            }
            pointerPosition_ = mouse->globalPos();
            passOn(mouse);
        } else if (currentMode_ == Seek) {
            modePress(mouse);
        }
    } else if (mouse->button() == Qt::RightButton) {
        mouseDown_ = false;
        resetViewerCursor();
        if (currentMode_ == Select)
            passOn(mouse);
        showContextMenu(mouse);
    } else if (mouse->button() == Qt::MiddleButton) {
        // On the guide the current mode may be one of the axis rotations, which just reflects
        // where the pointer is, so plain Rotate is remembered as the mode to return to.
        modeBeforePan_ = guideMode_ ? Rotate : currentMode_;
        setMode(Pan);
    }
}

void BaseViewer::mouseMoved(QMouseEvent* mouse) {
    // Runs in every mode, before the move is given to the mode's own handling.
    updateCursorPosition(mouse->pos());
    if (currentMode_ == Select) {
        pointerPosition_ = mouse->globalPos();
        updateLassoAppearance(mouse->globalPos(), mouse->buttons());
        passOn(mouse);
    } else if (currentMode_ >= Rotate && currentMode_ <= RotateZ && guideMode_) {
        guideMove(mouse);
    } else if (mouse->buttons() == Qt::LeftButton ||
               (mouse->buttons() == Qt::MiddleButton && currentMode_ == Pan)) {
        // Reached only with exactly one button held: the left one, or the middle one while
        // panning. With two buttons down the camera does not follow.
        handleModeEvent(mouse->pos());
    }
}

void BaseViewer::mouseReleased(QMouseEvent* mouse) {
    mouseDown_ = false;
    if (currentMode_ == Select) {
        // The bookkeeping must come before the event is passed on. The selection node makes its
        // picks on the release, and clearing the application's selection afterwards would throw
        // the new picks away.
        if (mouse->button() == Qt::LeftButton)
            leftReleaseInSelectMode();
        passOn(mouse);
    } else if (currentMode_ >= Rotate && currentMode_ <= RotateZ && guideMode_) {
        guideRelease(mouse);
    } else if (mouse->button() == Qt::MiddleButton && currentMode_ == Pan) {
        // Ends the pan begun by the middle button and goes back to the mode stored at its press.
        setMode(modeBeforePan_);
    }
}

/// In select mode a double click starts a selection drag, or ends the one under way.
void BaseViewer::mouseDoubleClicked(QMouseEvent* mouse) {
    if (currentMode_ != Select)
        return;
    mouseDown_ = true;
    if (!selectionDragActive_) {
        pressPosition_ = mouse->globalPos();
        selectionDragActive_ = true;
    } else {
        selectionDragActive_ = false;
    }
    pointerPosition_ = mouse->globalPos();
    passOn(mouse);
}

// Applies one step of a drag to the camera, from the last recorded pointer position to this one.
// Modes without a drag of their own, such as Seek, just record the position.
void BaseViewer::handleModeEvent(const QPoint& position) {
    const SbVec2s size = getGLSize();
    const float w = size[0], h = size[1];
    const SbVec2f prev = normalisedPointer_;
    SbVec2f cur = normalised(position);
    // Stored before the correction below, so that the next step starts from the true pointer
    // position and not from the stretched one.
    normalisedPointer_ = cur;
    // Equal pixel distances should turn the camera equally in both directions, so the longer
    // side's movement is scaled up. In a view of 1600 by 800, 160 pixels are 0.1 across and 0.2
    // upwards; the correction makes the first 0.1 / 800 * 1600 = 0.2 as well.
    if (currentMode_ >= Rotate && currentMode_ <= RotateZ) {
        if (h < w)
            cur[0] = (cur[0] - prev[0]) / h * w + prev[0];
        else if (h > w)
            cur[1] = (cur[1] - prev[1]) / w * h + prev[1];
    }
    SoCamera* camera = getCamera();
    switch (currentMode_) {
    case Pan:
        camera::pan(camera, getGLAspectRatio(), cur, prev);
        break;
    case Rotate:
    case Rotate3D:
        camera::rotateFree(camera, cur, prev);
        break;
    case RotateX:
        camera::rotateAboutX(camera, cur, prev);
        break;
    case RotateY:
        camera::rotateAboutY(camera, cur, prev);
        break;
    case RotateZ: {
        const SbVec2f p = prev * 0.5f, q = cur * 0.5f;
        // The larger part of the movement decides whether x or y of the pointer is compared below.
        // A tie counts as horizontal.
        const bool vertical = std::fabs(p[1] - q[1]) > std::fabs(p[0] - q[0]);
        const bool right = vertical ? static_cast<float>(position.x()) >= w / 2.0f
                                    : static_cast<float>(position.y()) < h / 2.0f;
        camera::rotateAboutZ(camera, p, q, right, guideShown_);
        break;
    }
    case Zoom:
        // Dragging up by a tenth of the view's height gives 0.1 * 8 = 0.8 at the default speed.
        privatePart_->zoomCamera(camera, (cur[1] - prev[1]) * zoomSpeed);
        break;
    default:
        break;
    }
}

void BaseViewer::modePress(QMouseEvent* event) {
    const SbVec2s size = getGLSize();
    seekToPoint(
        SbVec2s(static_cast<short>(event->pos().x()), static_cast<short>(size[1] - event->pos().y())));
}

// ---- selection ----

int BaseViewer::lassoType() const {
    switch (selectionNode_->lassoType.getValue()) {
    case SoExtSelection::LASSO:
        return 1;
    case SoExtSelection::RECTANGLE:
        return 2;
    default:
        return 0;
    }
}

void BaseViewer::singleSelection() {
    selectionNode_->policy.setValue(SoSelection::SINGLE);
    settings().store(QStringLiteral("singleSelection"), true);
}

void BaseViewer::multipleSelection() {
    selectionNode_->policy.setValue(SoSelection::SHIFT);
    settings().store(QStringLiteral("singleSelection"), false);
}

void BaseViewer::click() {
    // Must come before the type changes: closeLasso ends a lasso only while the node still reports
    // the free lasso.
    closeLasso();
    selectionNode_->lassoType.setValue(SoExtSelection::NOLASSO);
    settings().store(QStringLiteral("lassoType"), 0);
}

void BaseViewer::rectangle() {
    closeLasso();
    selectionNode_->lassoType.setValue(SoExtSelection::RECTANGLE);
    // Sets the policy on the node alone; the stored singleSelection setting keeps its value.
    selectionNode_->policy.setValue(SoSelection::SHIFT);
    settings().store(QStringLiteral("lassoType"), 2);
}

void BaseViewer::lasso() {
    // The dialog appears unless the setting turns it off; a missing setting counts as on.
    if (settings().flag(QStringLiteral("showLassoDialog"), true))
        lassoDialog_->show();
    selectionNode_->lassoType.setValue(SoExtSelection::LASSO);
    selectionNode_->policy.setValue(SoSelection::SHIFT);
    settings().store(QStringLiteral("lassoType"), 1);
}

void BaseViewer::deselectAll() {
    // The node reports the paths it drops to deselectionCallback, which takes their shapes off the
    // order list one by one. The list is emptied afterwards as well, since that callback can skip
    // a view.
    selectionNode_->deselectAll();
    selectionOrder_.clear();
    selectionCleared();
}

// Ends the selection drag under way. For the free lasso it also gives the render area an
// artificial right-button press; for the other types clearing the flag is enough.
void BaseViewer::closeLasso() {
    if (lassoType() == 1 && getGLWidget()) {
        popupSuppressed_ = true;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        // Sent with passOn and not through processEvent, so mousePressed does not see it and opens
        // no context menu.
        passOn(&press);
        popupSuppressed_ = false;
    }
    selectionDragActive_ = false;
}

void BaseViewer::selectViewNode(so::Base* view) {
    if (view && view->selectionNode())
        selectionNode_->select(view->selectionNode());
}

void BaseViewer::deselectViewNode(so::Base* view) {
    if (view && view->selectionNode())
        selectionNode_->deselect(view->selectionNode());
}

// Switches to clicking for a while and remembers whether the rectangle was in use. The flag is set
// but not reset here, so suspending twice still lets one restore bring the rectangle back.
void BaseViewer::suspendRectangleSelection() {
    if (lassoType() == 2)
        rectangleSuspended_ = true;
    if (clickAction)
        clickAction->trigger();
}

void BaseViewer::restoreRectangleSelection() {
    if (rectangleSuspended_ && rectangleAction)
        rectangleAction->trigger();
    // Cleared even when nothing was triggered, so that a later restore without a suspend has no
    // effect.
    rectangleSuspended_ = false;
}

void BaseViewer::addToSelectionOrder(kfx::Shape* shape) {
    // A shape is listed once: picking it again keeps its first place in the order.
    if (shape && !selectionOrder_.contains(shape))
        selectionOrder_.append(shape);
}

void BaseViewer::removeFromSelectionOrder(kfx::Shape* shape) {
    if (shape)
        selectionOrder_.removeAll(shape);
}

// Run by the selection node for a path it has just selected. It carries the pick over to the
// object behind the path and to the pick order, or takes it back out of the node.
void BaseViewer::selectionCallback(void* data, SoPath* path) {
    auto* self = static_cast<BaseViewer*>(data);
    kfx::shownSelection().setChangePending(true);
    if (!self->selectionAllowed_) {
        // The pick is taken back before anything hears of it.
        SoSelection* node = self->selectionNode_;
        // The callback is taken off while the node is corrected, otherwise the correction would be
        // handled as if the user had deselected the object.
        node->removeDeselectionCallback(&BaseViewer::deselectionCallback, self);
        node->deselect(path);
        node->addDeselectionCallback(&BaseViewer::deselectionCallback, self);
        return;
    }
    so::Base* view = path ? so::viewOf(path->getTail()) : nullptr;
    // A view already marked selected needs nothing more, which also ends the round when the node
    // was changed through selectViewNode for an object selected elsewhere.
    if (!view || view->isSelected())
        return;
    // With Control held, a view that was deselected earlier in the same gesture is not selected
    // again. Without this, an object met twice in one gesture would flip back.
    if (self->ctrlHeld && std::find(self->gestureDeselected_.begin(), self->gestureDeselected_.end(), view) !=
                              self->gestureDeselected_.end())
        return;
    const int result = view->selectObject();
    // Selecting may draw the object anew (an engineered element draws its diagram again, in place
    // of the one clicked): the drawing picked, and its view, may be gone now.
    if (so::viewOf(path->getTail()) != view)
        return;
    // Recorded only after the check above, so the list does not take up a view that selecting has
    // just removed.
    self->gestureSelected_.push_back(view);
    auto* shape = dynamic_cast<kfx::Shape*>(view->object());
    if (shape && result == 0) {
        self->addToSelectionOrder(shape);
    } else if (result == 4) {
        // For this result the path leaves the node again, and the shape does not enter the pick
        // order.
        SoSelection* node = self->selectionNode_;
        node->removeDeselectionCallback(&BaseViewer::deselectionCallback, self);
        node->toggle(path);
        node->addDeselectionCallback(&BaseViewer::deselectionCallback, self);
    }
}

// The counterpart of selectionCallback: it unmarks the object and takes its shape off the pick
// order. Here Control protects what the same gesture selected.
void BaseViewer::deselectionCallback(void* data, SoPath* path) {
    auto* self = static_cast<BaseViewer*>(data);
    kfx::shownSelection().setChangePending(true);
    so::Base* view = path ? so::viewOf(path->getTail()) : nullptr;
    if (!view || !view->isSelected())
        return;
    if (self->ctrlHeld && std::find(self->gestureSelected_.begin(), self->gestureSelected_.end(), view) !=
                              self->gestureSelected_.end())
        return;
    view->deselectObject();
    // As in the selection callback: deselecting may take the drawing and its view away.
    if (so::viewOf(path->getTail()) != view)
        return;
    self->gestureDeselected_.push_back(view);
    if (auto* shape = dynamic_cast<kfx::Shape*>(view->object()))
        self->removeFromSelectionOrder(shape);
}

void BaseViewer::startCallback(void* data, SoSelection*) {
    auto* self = static_cast<BaseViewer*>(data);
    // The node calls this before it changes the selection. Edits still pending for a single
    // selected object are applied now, while it is still the selected one.
    if (kfx::shownSelection().size() == 1)
        self->host_->applyPendingGeometryEdits();
}

// Settles the selection once the node has finished a gesture: it announces what is selected, or
// empties the application's selection and the explorers when nothing is left.
void BaseViewer::finishCallback(void* data, SoSelection* node) {
    auto* self = static_cast<BaseViewer*>(data);
    const int n = node->getNumSelected();
    if (n > 0) {
        kfx::shownSelection().hasChanged();
        // A single path can be in the node while its object is unmarked, for example when
        // selectionCallback skipped it because of the Control rule. It is marked here, so node and
        // object agree.
        if (n == 1)
            if (so::Base* view = so::viewOf(node->getPath(0)->getTail()))
                if (!view->isSelected()) {
                    view->selectObject();
                    // The selection may have drawn the object anew, without this view.
                    if (so::viewOf(node->getPath(0)->getTail()) == view)
                        if (auto* shape = dynamic_cast<kfx::Shape*>(view->object()))
                            self->addToSelectionOrder(shape);
                }
        self->selectionFinished();
    } else {
        // The explorers are disconnected while both sides are cleared, so that emptying one is not
        // reported back as a change made in the other. They have to be connected again before the
        // update.
        self->host_->disconnectSelectionExplorers();
        kfx::shownSelection().clear();
        self->host_->clearSelectionInExplorers();
        self->host_->connectSelectionExplorers();
        // The form heard nothing while disconnected: a Control-click that took the last object off
        // would leave the property editor on it.
        kfx::shownSelection().update();
        self->selectionCleared();
    }
}

void BaseViewer::leftReleaseInSelectMode() {
    // The free lasso goes on after a release, since it is drawn with several clicks; click and
    // rectangle end with it.
    if (lassoType() != 1)
        selectionDragActive_ = false;
    // A new gesture begins with this release, as the node makes its picks when the event is passed
    // on next. Entries left from the previous one would block Control-clicks on the same objects.
    gestureSelected_.clear();
    gestureDeselected_.clear();
    const int n = selectionNode_->getNumSelected();
    const int s = kfx::shownSelection().size();
    // Without Control the old selection gives way to the coming pick. With Control it is kept,
    // unless the node holds nothing while the application still has objects: n = 0 and s = 3
    // clears, n = 2 and s = 3 does not.
    if (!ctrlHeld || (s > n && n == 0)) {
        host_->disconnectSelectionExplorers();
        kfx::shownSelection().clear();
        host_->clearSelectionInExplorers();
        host_->connectSelectionExplorers();
        kfx::shownSelection().update();
    }
}

void BaseViewer::updateLassoAppearance(const QPoint& global, Qt::MouseButtons held) {
    if (held == Qt::NoButton && lassoType() != 1)
        return;
    // Drawn to the left, the region also takes objects it merely touches; drawn to the right,
    // those that lie wholly inside. A pointer straight above or below the press counts as to the
    // right.
    if (global.x() < pressPosition_.x()) {
        selectionNode_->lassoPolicy.setValue(SoExtSelection::PART);
        selectionNode_->setLassoColor(SbColor(0, 0.8f, 0.3f));
        selectionNode_->setOverlayLassoPattern(0xF0F0);
    } else {
        selectionNode_->lassoPolicy.setValue(SoExtSelection::FULL);
        selectionNode_->setLassoColor(SbColor(1, 0, 0));
        selectionNode_->setOverlayLassoPattern(0xE7E8);
    }
}

// ---- rotation guide ----

void BaseViewer::updateGuideGeometry() {
    const QRect central = host_->centralWidgetGeometry();
    const SbVec2s size = getGLSize();
    // The guide is sized to the main window's central area. Without one, the GL area's own size is
    // used.
    centralWidth_ = central.isEmpty() ? size[0] : central.width();
    centralHeight_ = central.isEmpty() ? size[1] : central.height();
    if (guideMode_) {
        drawGuide(false);
        guideBuilt_ = true;
    }
}

// Sizes and places the guide's five circles, a large ring and four small handles on it, then shows
// or hides them. The nodes are made on the first call and later just adjusted.
void BaseViewer::drawGuide(bool hide) {
    // The ring fits the shorter side less the margin: a central area of 1000 by 700 gives 700 -
    // 100 = 600. In a very small area it shrinks to 0 and not below.
    guideDiameter_ = std::max(0.0f, std::min(centralWidth_, centralHeight_) - guideMargin_);
    const float a = getGLAspectRatio();
    // One factor stays 1 and the other enlarges the shorter side's direction, which keeps the
    // circles round: an aspect ratio of 2 gives sx = 1 and sy = 2, a ratio of 0.5 gives sx = 2 and
    // sy = 1.
    const float sx = a < 1.0f ? 1.0f / a : 1.0f;
    const float sy = a > 1.0f ? a : 1.0f;
    // Divided by the handle's own scale because the translation stands below the scale node and is
    // multiplied by it again. With a ring of 600 in a width of 1000, the handle ends up at 600 /
    // 1000 = 0.6, which is also the x scale of the large ring, so the handles sit on the ring.
    circleOffsetX_ = centralWidth_ > 0 ? guideDiameter_ * (1.0f / (sx * 0.045f)) / centralWidth_ : 0.0f;
    circleOffsetY_ = centralHeight_ > 0 ? guideDiameter_ * (1.0f / (sy * 0.045f)) / centralHeight_ : 0.0f;
    if (!guideBuilt_ && !guideCircles_[0]) {
        auto* complexity = new SoComplexity;
        complexity->type.setValue(SoComplexity::SCREEN_SPACE);
        complexity->value.setValue(1.0f);
        guideDrawStyle_ = new SoDrawStyle;
        guideDrawStyle_->lineWidth.setValue(1.0f);
        auto* red = new SoBaseColor;
        red->rgb.setValue(1, 0, 0);
        auto* turn = new SoRotation;
        // A cylinder stands along y; a quarter turn about x points it at the viewer, so its side
        // is seen end-on as a circle.
        turn->rotation.setValue(SbVec3f(1, 0, 0), 1.5707964f);
        largeCircleScale_ = new SoScale;
        smallCircleScale_ = new SoScale;
        for (int i = 0; i < 5; ++i) {
            guideCircles_[i] = new SoSeparator;
            guideCircleOffsets_[i] = new SoTranslation;
            auto* cylinder = new SoCylinder;
            cylinder->parts.setValue(SoCylinder::SIDES);
            guideCircles_[i]->addChild(complexity);
            // One style node is shared by the five circles, so a single change of style shows or
            // hides the whole guide.
            guideCircles_[i]->addChild(guideDrawStyle_);
            guideCircles_[i]->addChild(red);
            guideCircles_[i]->addChild(turn);
            // The scale comes before the translation, so the offsets are in scaled units; swapping
            // the two would misplace the handles.
            guideCircles_[i]->addChild(i == 0 ? largeCircleScale_ : smallCircleScale_);
            guideCircles_[i]->addChild(guideCircleOffsets_[i]);
            guideCircles_[i]->addChild(cylinder);
        }
        for (SoSeparator* s : guideCircles_)
            guideRoot_->addChild(s);
    }
    smallCircleScale_->scaleFactor.setValue(0.045f * sx, 0.001f, 0.045f * sy);
    largeCircleScale_->scaleFactor.setValue(0.045f * sx * circleOffsetX_, 0.001f,
                                            0.045f * sy * circleOffsetY_);
    // Along the cylinder's axis the scale is 0.001, so -999 becomes a depth of -0.999.
    guideCircleOffsets_[0]->translation.setValue(0, -999, 0);
    guideCircleOffsets_[1]->translation.setValue(circleOffsetX_, -999, 0);
    guideCircleOffsets_[2]->translation.setValue(-circleOffsetX_, -999, 0);
    guideCircleOffsets_[3]->translation.setValue(0, -999, circleOffsetY_);
    guideCircleOffsets_[4]->translation.setValue(0, -999, -circleOffsetY_);
    guideDrawStyle_->style.setValue(hide ? SoDrawStyle::INVISIBLE : SoDrawStyle::LINES);
    guideShown_ = !hide;
}

// Tests the handles at the right and left ends of the ring, half a diameter from the centre. The
// hit radius grows with the central width: 22 pixels at 670, 44 at 1340.
bool BaseViewer::horizontalHandleHit(const QPoint& global) const {
    const QPointF d = centreOffset(global);
    const double l = centralWidth_ * 22.0 / 670.0;
    const double D = guideDiameter_;
    const double a = d.x() - D / 2, b = d.x() + D / 2;
    return a * a + d.y() * d.y() < l * l || b * b + d.y() * d.y() < l * l;
}

// The same test for the handles at the top and bottom, with the radius taken from the central
// height.
bool BaseViewer::verticalHandleHit(const QPoint& global) const {
    const QPointF d = centreOffset(global);
    const double l = centralHeight_ * 22.0 / 670.0;
    const double D = guideDiameter_;
    const double a = d.y() - D / 2, b = d.y() + D / 2;
    return d.x() * d.x() + a * a < l * l || d.x() * d.x() + b * b < l * l;
}

bool BaseViewer::outsideGuide(const QPoint& global) const {
    const QPointF d = centreOffset(global);
    // Rounded down to whole pixels; a pointer exactly on this radius counts as outside.
    const double R = std::floor(guideDiameter_ / 2);
    return d.x() * d.x() + d.y() * d.y() >= R * R;
}

// Picks the rotation for a pointer position: the top and bottom handles turn about x, the side
// handles about y, outside the ring about z, inside it freely. The handles are tested first
// because they straddle the ring and would otherwise count as inside or outside.
void BaseViewer::chooseRotateSubMode(const QPoint& global) {
    // Switched off so that the mode methods below neither hide nor redraw the guide; it must be
    // switched on again before returning.
    guideEnabled_ = false;
    if (verticalHandleHit(global))
        rotateXMode();
    else if (horizontalHandleHit(global))
        rotateYMode();
    else if (outsideGuide(global))
        rotateZMode();
    else
        rotateMode();
    guideMode_ = true;
    guideEnabled_ = true;
}

void BaseViewer::guideMove(QMouseEvent* event) {
    // With no button held, moving only chooses the rotation the next drag will perform.
    if (event->buttons() == Qt::NoButton) {
        chooseRotateSubMode(event->globalPos());
        return;
    }
    // A free or z rotation changes into the other as the drag crosses the ring. A drag begun on a
    // handle keeps its axis until the release.
    if (currentMode_ == Rotate || currentMode_ == RotateZ) {
        guideEnabled_ = false;
        if (outsideGuide(event->globalPos()))
            rotateZMode();
        else
            rotateMode();
        // The mode methods clear this flag, but the button is still down.
        mouseDown_ = true;
        guideMode_ = true;
        guideEnabled_ = true;
        handleModeEvent(event->pos());
    } else if (event->buttons() == Qt::LeftButton) {
        handleModeEvent(event->pos());
    }
}

void BaseViewer::guideRelease(QMouseEvent* event) {
    if (currentMode_ >= Rotate && currentMode_ <= RotateZ && guideMode_)
        chooseRotateSubMode(event->globalPos());
    else if (event->button() == Qt::MiddleButton && currentMode_ == Pan)
        setMode(modeBeforePan_);
}

// ---- legend and texts ----

void BaseViewer::buildLegend() {
    legendSwitch_ = new SoSwitch;
    legendSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    auto* body = new SoSeparator;
    legendSwitch_->addChild(body);
    body->addChild(overlayFont_);
    auto* frame = new SoSeparator;
    auto* frameColour = new SoBaseColor;
    frameColour->rgb.setValue(0.753f, 0.753f, 0.753f);
    auto* frameStyle = new SoDrawStyle;
    frameStyle->lineWidth.setValue(2.0f);
    auto* frameCoords = new SoCoordinate3;
    // With the default height of 0.8 the frame reaches from -0.95 up to -0.15.
    const float top = legendHeight_ - 0.95f;
    const SbVec3f corners[5] = {
        {-0.98f, -0.95f, 0}, {-0.98f, top, 0}, {-0.95f, top, 0}, {-0.95f, -0.95f, 0}, {-0.98f, -0.95f, 0}};
    frameCoords->point.setValues(0, 5, corners);
    auto* frameLines = new SoLineSet;
    frameLines->numVertices.setValue(5);
    frame->addChild(frameColour);
    frame->addChild(frameStyle);
    frame->addChild(frameCoords);
    frame->addChild(frameLines);
    body->addChild(frame);
    auto* origin = new SoTranslation;
    origin->translation.setValue(-0.98f, -0.95f, 0);
    body->addChild(origin);
    auto* coords = new SoCoordinate3;
    // Points 0 to 49 climb the right edge and 50 to 99 come down the left one, so the indices in
    // sequence run counterclockwise round the strip. Points i and 99 - i lie at the same height,
    // which the colouring relies on.
    for (int j = 0; j < 50; ++j) {
        coords->point.set1Value(j, 0.03f, legendHeight_ / 49.0f * j, 0);
        coords->point.set1Value(99 - j, 0.0f, legendHeight_ / 49.0f * j, 0);
    }
    body->addChild(coords);
    auto* hints = new SoShapeHints;
    hints->vertexOrdering.setValue(SoShapeHints::COUNTERCLOCKWISE);
    hints->shapeType.setValue(SoShapeHints::SOLID);
    hints->faceType.setValue(SoShapeHints::UNKNOWN_FACE_TYPE);
    body->addChild(hints);
    auto* binding = new SoMaterialBinding;
    // Each corner takes its own colour, and the strip blends between neighbouring rows.
    binding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    body->addChild(binding);
    legendMaterial_ = new SoMaterial;
    for (int i = 0; i < 100; ++i)
        legendMaterial_->diffuseColor.set1Value(i, 1, 1, 1);
    body->addChild(legendMaterial_);
    auto* strip = new SoIndexedFaceSet;
    for (int i = 0; i < 100; ++i) {
        strip->coordIndex.set1Value(i, i);
        strip->materialIndex.set1Value(i, i);
    }
    // The end mark closes the single face of 100 corners; the material indices carry the same mark
    // to stay parallel.
    strip->coordIndex.set1Value(100, -1);
    strip->materialIndex.set1Value(100, -1);
    body->addChild(strip);
    auto* black = new SoMaterial;
    black->diffuseColor.setValue(0, 0, 0);
    body->addChild(black);
    auto* labelsAt = new SoTranslation;
    labelsAt->translation.setValue(0.04f, -0.01f, 0);
    body->addChild(labelsAt);
    legendLabels_ = new SoSeparator;
    body->addChild(legendLabels_);
    auto* titleAt = new SoTranslation;
    // Translations within one separator add up: from the strip's foot the title lands at x = 0.04
    // - 0.042 = -0.002 and y = -0.01 + 0.8 + 0.15 = 0.94. The labels do not shift it, as they sit
    // in a separator of their own.
    titleAt->translation.setValue(-0.042f, legendHeight_ + 0.15f, 0);
    body->addChild(titleAt);
    legendTitle_ = new SoText2;
    legendTitle_->justification.setValue(SoText2::LEFT);
    body->addChild(legendTitle_);
    auto* after = new SoTranslation;
    after->translation.setValue(0, 0.15f, 0);
    body->addChild(after);
    rootSeparator_->addChild(legendSwitch_);

    textBlockSwitch_ = new SoSwitch;
    textBlockSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    auto* block = new SoSeparator;
    auto* blockAt = new SoTranslation;
    blockAt->translation.setValue(-0.98f, -0.87f, 0);
    auto* blockColour = new SoBaseColor;
    blockColour->rgb.setValue(0, 0, 0);
    textBlock_ = new SoText2;
    textBlock_->justification.setValue(SoText2::LEFT);
    block->addChild(blockAt);
    block->addChild(blockColour);
    block->addChild(overlayFont_);
    block->addChild(textBlock_);
    textBlockSwitch_->addChild(block);
    rootSeparator_->addChild(textBlockSwitch_);
}

void BaseViewer::niceTicks(double& first, double& last, double& step) {
    // Written as a negation so that NaN is refused too; the three values are then left untouched.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    // Brings the step to a number from 1 up to 10 and takes the nearest candidate: 0.257 becomes
    // 2.57, then 2.5, and so a step of 0.25. On a tie the smaller candidate stays: 3.75 gives 2.5.
    const double e = std::floor(std::log10(step));
    const double b = std::pow(10.0, -e);
    const double candidates[] = {1, 2, 2.5, 5, 10};
    double best = candidates[0];
    for (double c : candidates)
        if (std::fabs(c - step * b) < std::fabs(best - step * b))
            best = c;
    step = std::pow(10.0, e) * best;
    // The bounds rounded to the step's decade, then brought inside the range by one step: 0.13 to
    // 2.7 by 0.25 gives 0.35 (0.1 and one step) and 2.7.
    double f = std::floor(first * b) / b;
    if (first > f)
        f += step;
    double l = std::ceil(last * b) / b;
    if (l > last)
        l -= step;
    first = f;
    last = l;
}

void BaseViewer::showLegend(const QString& title, double minimum, double maximum,
                            const kfx::Color* baseColour) {
    legendLabels_->removeAllChildren();
    const QStringList parts = title.split(QStringLiteral(", "), Qt::KeepEmptyParts);
    const int n = parts.size();
    const int k = std::abs(3 - n);
    // Emptied first, or lines of a longer earlier title would remain.
    legendTitle_->string.setNum(0);
    for (int i = 0; i < k; ++i)
        setTextLine(legendTitle_, i, QString());
    for (int i = 0; i < n; ++i)
        setTextLine(legendTitle_, k + i, parts[i]);
    legendSwitch_->whichChild.setValue(SO_SWITCH_ALL);
    textBlockSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    const auto label = [this](double offset, const QString& text) {
        // Each label has its own separator, so its offset counts from the strip's foot and not
        // from the label before.
        auto* sep = new SoSeparator;
        auto* at = new SoTranslation;
        at->translation.setValue(0, static_cast<float>(offset), 0);
        auto* words = new SoText2;
        words->justification.setValue(SoText2::LEFT);
        words->string.setValue(text.toUtf8().constData());
        sep->addChild(at);
        sep->addChild(words);
        legendLabels_->addChild(sep);
    };
    // The strip runs from the minimum at its foot to the maximum at its head, as the labels stand
    // and as the coloured grid scales its values: the colour beside a label is that value's (over
    // the rounded ticks it would not be).
    const double lo = minimum, hi = maximum;
    const bool constant = minimum == maximum;
    if (!constant) {
        // Aims at about ten intervals before the step is rounded.
        double f = minimum, l = maximum, s = (maximum - minimum) / 10.0;
        niceTicks(f, l, s);
        // The labels are counted from the first rather than summed, and a residue of the steps
        // beside zero reads 0.
        for (int k = 0; k <= 1000; ++k) {
            double v = f + k * s;
            if (!kfx::lessOrEqual(v, maximum))
                break;
            if (std::fabs(v) < 1e-9 * s)
                v = 0.0;
            // Placed in proportion to the value: in a range from 0 to 10, the label 5 stands at
            // 0.4 of a height of 0.8.
            label((v - minimum) * legendHeight_ / (maximum - minimum), QString::number(v, 'g', 6));
        }
    } else {
        // A range of one value has no scale to divide by, so it gets one label at half height and
        // a single colour over the whole strip.
        label(legendHeight_ * 0.5,
              minimum >= 1e30 ? QStringLiteral("Infinity") : QString::number(minimum, 'g', 6));
    }
    for (int i = 0; i < 50; ++i) {
        const double t = constant ? 1.0 : i / 49.0;
        float r = 0, g = 0, b = 0;
        if (baseColour) {
            double x = t;
            bool swap = false;
            // Below zero, values are shaded by their share of the minimum and above it by their
            // share of the maximum, so both sides deepen away from zero. From -2 to 4, the foot
            // has x = 1 and the middle, with the value 1, has x = 0.25. Green and blue are
            // exchanged for the negative part to set it apart.
            if (lo < 0.0) {
                const double v = (hi - lo) * t + lo;
                x = v < 0.0 ? v / lo : (hi != 0.0 ? v / hi : 1.0);
                swap = v < 0.0;
            }
            int red = baseColour->red(), green = baseColour->green(), blue = baseColour->blue();
            so::ColouredGrid::shadeColor(x, red, green, blue);
            if (swap)
                std::swap(green, blue);
            r = red / 255.0f;
            g = green / 255.0f;
            b = blue / 255.0f;
        } else {
            so::ColouredGrid::hueColor(t, r, g, b);
        }
        legendMaterial_->diffuseColor.set1Value(i, r, g, b);
        // The partner at the same height on the other edge gets the same colour, so the strip
        // changes only upwards.
        legendMaterial_->diffuseColor.set1Value(99 - i, r, g, b);
    }
}

// Returns the strip to the white it was built with and drops the labels; whether the legend is
// shown does not change.
void BaseViewer::clearLegend() {
    legendLabels_->removeAllChildren();
    for (int i = 0; i < 100; ++i)
        legendMaterial_->diffuseColor.set1Value(i, 1, 1, 1);
}

void BaseViewer::hideLegend() {
    legendSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    textBlockSwitch_->whichChild.setValue(SO_SWITCH_NONE);
}

void BaseViewer::showTextBlock(const QString& text) {
    // Legend and text block replace each other: showing one switches the other off, as showLegend
    // does in turn.
    legendSwitch_->whichChild.setValue(SO_SWITCH_NONE);
    textBlockSwitch_->whichChild.setValue(SO_SWITCH_ALL);
    const QStringList parts = text.split(QStringLiteral(", "));
    textBlock_->string.setNum(0);
    for (int i = 0; i < parts.size(); ++i)
        setTextLine(textBlock_, i, parts[i]);
}

void BaseViewer::setTopRightText(const QString& text) { setTextLine(topRightText_, 0, text); }

// Symbol and text go to the same line of two separate text nodes, which lets them differ in
// colour. A negative line is ignored.
void BaseViewer::setKeyLine(int line, const QString& symbol, const QString& text) {
    if (line < 0)
        return;
    setTextLine(keySymbols_, line, symbol);
    setTextLine(keyTexts_, line, text);
}

void BaseViewer::clearKey() {
    keySymbols_->string.setNum(0);
    keyTexts_->string.setNum(0);
}

QStringList BaseViewer::keyLines() const {
    QStringList lines;
    // The texts decide the number of lines; a line with no symbol entry is returned as its text
    // alone.
    for (int i = 0; i < keyTexts_->string.getNum(); ++i) {
        const QString symbol = i < keySymbols_->string.getNum()
                                   ? QString::fromUtf8(keySymbols_->string[i].getString())
                                   : QString();
        lines << symbol + QString::fromUtf8(keyTexts_->string[i].getString());
    }
    return lines;
}
// The text block uses the same font node, so its size changes along with the legend's.
void BaseViewer::setLegendFontSize(float size) { overlayFont_->size.setValue(size); }
void BaseViewer::setTitleFontSize(float size) { titleFont_->size.setValue(size); }

} // namespace ovk
