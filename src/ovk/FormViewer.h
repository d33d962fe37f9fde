#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace kfx {
class Project;
class ProjectInterface;
} // namespace kfx

namespace ovk {

/// What the main form asks of its viewer: the widget it places in the central widget, the actions
/// its menus and tool bars show, the scene, camera, animation frames and drawing state its
/// commands use. The design viewer's facade serves it; the stand-in serves it without OpenGL.
/// Every operation has a do-nothing default, so a missing capability is never a failure.
class FormViewer {
public:
    virtual ~FormViewer() = default;

    /// The widget shown in the central widget; owned by the viewer.
    virtual QWidget* widget() = 0;
    /// Installs the form's part of the model's seams (the project's interface); null removes it.
    virtual void setFormInterfaces(kfx::ProjectInterface* project) = 0;

    virtual void resetUi() {}
    /// The viewer's actions by their texts: "Click", "Lasso", "Rectangle", "Select", "Zoom", "Pan",
    /// "Rotate", "Rotate About x", "Rotate About y", "Rotate About z", "Zoom All", "Zoom In",
    /// "Zoom Out", "Top", "Bottom", "Left", "Right", "Front", "Back", "Show Global Axis",
    /// "Toggle Perspective", "Show Axis"; null when the viewer has none.
    virtual QAction* action(const QString& text) {
        (void)text;
        return nullptr;
    }
    /// The 3D-view toggle.
    virtual QAction* view3DAction() { return nullptr; }
    /// The action whose trigger saves an image of the view.
    virtual QAction* saveImageAction() { return nullptr; }
    /// The enabling of the 3D-view and perspective-camera actions.
    virtual void setViewActionsEnabled(bool enabled) { (void)enabled; }
    /// The design viewer's draw menu and tool bar, and the drawing actions and sub-menus that the
    /// form switches as one group.
    virtual QMenu* drawMenu() { return nullptr; }
    virtual QToolBar* drawToolBar() { return nullptr; }
    virtual QList<QAction*> drawingActions() { return {}; }
    /// The enabled state of the "Vertex" drawing action.
    virtual bool isVertexToolEnabled() { return false; }

    // Scene and camera.
    /// Shows the project's scene (null: deselects everything and clears the scene).
    virtual void showProject(kfx::Project* project) { (void)project; }
    virtual void updateView() {}
    virtual void zoomAll() {}
    virtual void frontView() {}
    virtual void repaintViewer() {}
    virtual void storeCamera() {}
    virtual void restoreCamera() {}
    /// The snapshots a solve takes: the model with its nodes before it, the solved state after a
    /// pass.
    virtual void captureNodesImage() {}
    virtual void captureSolvedImages() {}
    /// Whether those snapshots are taken at all (the animation's settings ask for them).
    virtual bool takesNodesImage() const { return false; }
    virtual bool takesSolvedImages() const { return false; }
    virtual void fitSelection() {}
    virtual void deselectAll() {}
    /// Reads an Open Inventor scene in place of the one read before; false when unreadable.
    virtual bool openIvFile(const QString& fileName) {
        (void)fileName;
        return false;
    }
    /// Shows a picture behind the model; an empty or missing file removes it.
    virtual void setBackgroundImage(const QString& fileName) { (void)fileName; }

    // Animation frames.
    virtual void clearAnimationFrames() {}
    /// No frames were recorded for the current load case.
    virtual bool hasNoAnimationFrames() { return true; }
    virtual void recordAnimationFrame() {}
    /// Writes the frames to a GIF or AVI file by its ending; false when nothing was written.
    virtual bool exportAnimationFile(const QString& fileName) {
        (void)fileName;
        return false;
    }
    /// The process-wide animation rendering flag the image rendering reads.
    virtual void setAnimationRendering(bool on) { (void)on; }
    /// Animations cannot be made under software rendering.
    virtual bool isSoftwareRendering() { return false; }

    // Drawing and editing state.
    /// Points of an unfinished drawing pending, drawing mode on, or a drag under way.
    virtual bool isDrawing() { return false; }
    virtual void cancelDrawing() {}
    /// The validated delete of the selected objects.
    virtual void deleteSelected() {}
    virtual void setDragEnabled(bool on) { (void)on; }
    /// Whether objects can be dragged in the viewer.
    virtual bool isDragEnabled() { return true; }
    virtual void setTrack(bool on) { (void)on; }
    virtual void setOrtho(bool on) { (void)on; }
    virtual void setSnap(bool on) { (void)on; }
    /// Shows or hides the construction grid; false when the viewer has none.
    virtual bool setGridShown(bool on) {
        (void)on;
        return false;
    }
    /// Adds or removes the construction-line group of the scene; false without a scene.
    virtual bool showConstructionLines(bool on) {
        (void)on;
        return false;
    }
    virtual bool showSpotlight(bool on) {
        (void)on;
        return false;
    }
};

} // namespace ovk
