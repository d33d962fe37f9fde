#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kfx {
class Shape;
}

namespace ovk {

class BaseDesignViewer;

/// What the viewers ask of the window that hosts them: its status bar, its toggles, its
/// geometry editor and explorers, and where dialogs go. The main form implements it; the
/// defaults do nothing, so a viewer works without a form (tests, pictures).
class ViewerHost {
public:
    virtual ~ViewerHost() = default;

    /// The parent of dialogs; null without a window.
    virtual QWidget* mainWindow() { return nullptr; }
    /// The central widget's rectangle in the main window (the rotation guide's size); an empty
    /// rectangle means the viewer's own widget.
    virtual QRect centralWidgetGeometry() { return {}; }
    /// The design viewer of the form.
    virtual BaseDesignViewer* designViewer() { return nullptr; }
    /// The scenarios' tab bar below the view; null without one.
    virtual QWidget* scenarioTabBar() { return nullptr; }

    virtual void showStatusMessage(const QString& text, int timeout) { (void)text, (void)timeout; }
    /// The model coordinates under the pointer (m).
    virtual void showCursorPosition(double x, double y) { (void)x, (void)y; }
    virtual void hideSelected() {}
    /// Whether the model is busy elsewhere (a solve runs on it): the viewer then only moves its
    /// camera and picks, selects, edits and snaps nothing.
    virtual bool modelBusy() { return false; }
    /// The Delete command; false when the form has none (the viewer then deletes itself).
    virtual bool deleteSelected() { return false; }
    /// Makes the TRACK, DRAG, ORTHO and SNAP toggles visible.
    virtual void showEditToggles() {}
    /// Sets the SNAP toggle (without switching snapping back through it).
    virtual void setSnapToggle(bool checked) { (void)checked; }
    virtual void disconnectSelectionExplorers() {}
    virtual void connectSelectionExplorers() {}
    virtual void clearSelectionInExplorers() {}
    /// Whether the analysis nodes are shown, and showing or hiding them.
    virtual bool nodesShown() { return false; }
    virtual void toggleNodesVisibility(bool shown) { (void)shown; }
    virtual void showConstructionLines(bool shown) { (void)shown; }
    /// The project's file name without its extension, or a folder, for save dialogs.
    virtual QString defaultFilename() { return {}; }
    virtual void updateMainExplorers() {}

    // The geometry editor.
    /// Offers to apply pending edits before a selection gesture.
    virtual void applyPendingGeometryEdits() {}
    /// Shows a new shape for entry (kind 2 rectangle by corners, 4 polygon) with rows.
    virtual void editNewShape(kfx::Shape* shape, int kind, int rows) { (void)shape, (void)kind, (void)rows; }
    /// Shows one shape's coordinates.
    virtual void showShape(kfx::Shape* shape) { (void)shape; }
    /// Back to editing the selection, the table emptied.
    virtual void editSelection() {}
    /// Shows the rows again after a point was added.
    virtual void refreshGeometryEditor() {}
    /// Whether the editor shows the shape; forgets and hides it.
    virtual bool geometryEditorShows(kfx::Shape* shape) {
        (void)shape;
        return false;
    }
    virtual void closeGeometryEditor() {}
    /// The Pause key asks the window to stop what it runs; false when no window took the request.
    virtual bool requestStop() { return false; }
};

} // namespace ovk
