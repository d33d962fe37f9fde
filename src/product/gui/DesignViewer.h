#pragma once

#include "geometry/Point.h"
#include "in2d/gui/DesignViewer.h"

#include <memory>
#include <vector>

class QAction;

namespace kfx {
class DefaultAction;
}

namespace in2d {
class WaterPressureTable;
}

namespace vireo {

class SolidDisplayMenu;

/// The product's design viewer: the plane-model viewer in which the engineer draws the water table
/// (a new one point by point, or further points into the one there is; the whole drawing is one
/// undo step, and a new drawing cancelled leaves no water table), clears it, and after a solve
/// right-presses a block or engineered element for its "Solid Display Type" menu.
class DesignViewer : public in2d::DesignViewer {
    Q_OBJECT
public:
    DesignViewer(QWidget* parent, ovk::ViewerHost* host);
    ~DesignViewer() override;

    /// Whether the water table is being drawn.
    bool isDrawingWater() const { return drawingWater; }
    bool isEditingWater() const { return editingWater; }
    /// Whether a water table was drawn (or built) since it was last cleared.
    bool isWaterTableDrawn() const { return waterTableDrawn; }
    void setWaterTableDrawn(bool drawn) { waterTableDrawn = drawn; }
    /// The menu shown by a right press over a solved block or engineered element.
    SolidDisplayMenu& solidDisplay() const { return *solidDisplayMenu_; }
    QAction* clearWaterTableActionOf() const { return clearWaterTableAction; }

    /// Places a water-table point at a model position (m) while the water table is drawn; what a
    /// left press in the view does. False when not drawing.
    bool placeWaterPoint(double x, double y);
    /// The right press outside drawing: prepares the menu for what lies at the widget position;
    /// false (the press goes to the viewer) when there is no menu for it.
    bool prepareSolidMenu(const QPoint& position);

    /// The 3D view is granted only to a solved project; a request on an unsolved one shows the
    /// plane view. In the 3D view the water table's region is hidden and cannot be picked, and
    /// nothing can be selected.
    void showSolution(bool on) override;
    /// Whether the 3D view was granted by the last request.
    bool is3dViewShown() const { return view3dShown_; }
    /// Water-table points are offered as snap points only while the settings allow it, and never
    /// while the model's points are dragged.
    void snap(int x, int y, double wx, double wy, double wz, int mask, kfx::Point* excluded) override;
    /// The water table selected with its region loses its mark, and its region's points theirs,
    /// when the view's selection is cleared.
    void selectionCleared() override;

public slots:
    /// Enters (true) or leaves (false) water-table drawing; the "Water Table" action's toggle.
    virtual void drawWater(bool on);
    void updateView() override;
    /// Clears the project's water table as one undo step "Clear Water Table".
    void clearWaterTable();
    QAction* drawWaterTableAction() const { return waterTableAction; }
    /// Ends the water drawing keeping what was drawn (a double click); other drawings as the base.
    void finish() override;
    /// Escape: a new water table being drawn is discarded; other drawings as the base.
    void cancel() override;

protected:
    void processEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseLeftPressedDrawMode(QMouseEvent* event) override;
    /// A drag of the model's points begins and ends: meanwhile the water table is kept out of the
    /// edit, so that a corner dropped on one of its points is not merged into the water table.
    void dragStarted() override;
    void dragFinished() override;

private:
    in2d::WaterPressureTable* waterTable(bool create) const;
    /// The drawn points become the project's water table.
    void showDrawnWater();
    /// The water table's drawing made (when new), shown and brought up to date.
    void showWater(in2d::WaterPressureTable& table);
    void redrawScene();
    void leaveWater();
    /// Solution lines, engineered elements, the water table and the solved blocks laid out for the
    /// plane view or raised for the 3D view.
    void raiseFor3dView(double markerSize, double height);

    QAction* waterTableAction = nullptr;
    QAction* clearWaterTableAction = nullptr;
    bool drawingWater = false;
    bool editingWater = false;
    bool discardOnExit = false;
    bool waterTableDrawn = false;
    bool savedSnapToWaterTable = true;
    bool view3dShown_ = false;
    bool draggingGeometry_ = false;
    /// The points of a new water table in the order they were placed (m).
    std::vector<geometry::Point> drawnWater_;
    std::unique_ptr<kfx::DefaultAction> waterAction_;
    std::unique_ptr<SolidDisplayMenu> solidDisplayMenu_;
};

} // namespace vireo
