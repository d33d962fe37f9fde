#pragma once

#include "geometry/Point.h"
#include "ovk/BaseViewer.h"
#include "ovk/SnapPoints.h"

#include <Inventor/lists/SoPickedPointList.h>
#include <memory>
#include <set>
#include <vector>

class QActionGroup;
class QKeyEvent;
class QMenu;
class QToolBar;
class SoSeparator;
class SoSwitch;

namespace kfx {
class DefaultAction;
class Facet;
class GeometryManager;
class Project;
class Line;
class Point;
class Polygon;
class Shape;
class StraightLine;
class ConstructionLine;
} // namespace kfx

namespace ovk {

class ConstructionGrid;
class LineSeparator;
class RectangleSeparator;
class SnapMarker;

/// The two-dimensional design viewer: the base viewer with a drawing mode (vertices, lines that
/// may split a solid, polygons, rectangles, construction lines, picked positions), snapping and
/// the ortho constraint, the construction grid, dragging of the selection and deletion, each
/// edit validated and recorded as one undo step.
class BaseDesignViewer : public BaseViewer {
    Q_OBJECT
public:
    /// Drawing kinds.
    enum DrawKind {
        Vertex = 10,
        Line = 11,
        ConstructionLineKind = 12,
        PolygonKind = 13,
        PointPosition = 15,
        LinePosition = 16
    };

    BaseDesignViewer(QWidget* parent, ViewerHost* host);
    ~BaseDesignViewer() override;

    /// The design viewer of the current form; null without one.
    static BaseDesignViewer* instance();

    // Accessors used by the form and the dialogs.
    QAction* drawAction() const { return drawAction_; }
    QToolBar* drawToolBar() const { return drawToolBar_; }
    QMenu* drawMenu() const { return drawMenu_; }
    /// The exclusive group of the drawing tools.
    QActionGroup* drawActionGroup() const { return drawActionGroup_; }
    QMenu* solidMenu() const { return solidMenu_; }
    QMenu* constructionLineMenu() const { return constructionLineMenu_; }
    ConstructionGrid* constructionGrid() const { return constructionGrid_.get(); }
    geometry::Point chosenPointPosition() const { return chosenPointPosition_; }
    std::pair<geometry::Point, geometry::Point> chosenLine() const { return chosenLine_; }
    bool positionChosen() const { return positionChosen_; }
    /// Drawing, dragging or a picked selection under way: the project cannot be saved.
    bool isEditing() const;
    int drawKind() const { return drawKind_; }
    int polygonKind() const { return polygonKind_; }
    int constructionLineKind() const { return constructionLineKind_; }
    const std::vector<kfx::Point*>& drawnPoints() const { return drawnPoints_; }
    kfx::Polygon* drawnPolygon() const { return drawnPolygon_; }
    SnapCandidate* currentSnap() const { return currentSnap_; }
    kfx::Line* snappedLine() const { return snappedLine_; }
    kfx::Shape* dragTarget() const { return dragTarget_; }
    SoSeparator* rubberBandRoot() const { return rubberBandRoot_; }
    SoSeparator* extraObjectsRoot() const { return extraObjectsRoot_; }
    SoSwitch* gridSwitch() const { return gridSwitch_; }
    SnapMarker* marker(int kind) const;
    SnapMarker* shownMarker() const { return shownMarker_; }
    QAction* action(const char* name) const;

    // Overrides.
    kfx::Shape* pickObject(const QPoint& position) override;
    void commitDrawing() override;
    void setMode(const int& mode) override;
    QImage& renderImage(QImage& image, const unsigned& width, const unsigned& height, QPointF* topLeft,
                        QPointF* bottomRight, bool transparentBackground, bool useCameraOrientation,
                        bool skipOnScreen) override;
    bool exportToEps(const QString& fileName) override;
    void updateView() override;
    void clearScene() override;
    void applySnapGridSettings() override;
    void updateObjectStyle(kfx::Shape* shape) override;

    // Snapping and ortho.
    virtual void snap(int x, int y, double wx, double wy, double wz, int mask, kfx::Point* excluded);
    /// The snap of a load's position: as snap, and besides what the pick at (x, y) met, the
    /// model's vertices and lines near the world position, a vertex before anything else.
    void snapPlacement(int x, int y, double wx, double wy, double wz);
    double viewScale() const;
    std::vector<kfx::Point*> snapExclusions() const;
    void findIntersectionPoints(const std::vector<kfx::Line*>& construction,
                                const std::vector<kfx::Line*>& lines);
    void findPerpendicularPoints(const std::vector<kfx::Line*>& lines,
                                 const std::vector<kfx::Line*>& construction);
    bool gridSnap(double wx, double wy, double wz);
    bool lineSnap(double wx, double wy, double wz, const std::vector<kfx::Line*>& lines,
                  const std::vector<kfx::Line*>& construction);
    void showSnapMarker(const SnapCandidate& candidate);
    void hideSnapMarker();
    void constrainOrtho(double& x, double& y, double& z) const;
    void setSnapEnabled(const bool& on);
    void setOrthoEnabled(const bool& on);
    void setSnapTypes(const int& types) { snapTypes_ = types; }
    void setSnapSensitivity(const double& sensitivity) { snapSensitivity_ = sensitivity; }
    void setSnapMarkerSize(const float& size);
    bool snapEnabled() const { return snapEnabled_; }
    bool orthoEnabled() const { return orthoEnabled_; }
    int snapTypes() const { return snapTypes_; }
    double snapSensitivity() const { return snapSensitivity_; }

    // Events, picking, dragging, deleting.
    SoPickedPointList pickAt(int x, int y, float radius, bool pickAll);
    void classifyPicked(const SoPickedPointList& picked, std::vector<kfx::Point*>& points,
                        std::vector<kfx::Line*>& lines, std::vector<kfx::Line*>& construction,
                        std::vector<kfx::Facet*>& facets, kfx::Shape* excluded) const;
    bool canDrag(kfx::Shape* shape) const;
    void startDrag(QMouseEvent* event);
    void collectMovedPoints();
    void moveMovedPoints(double dx, double dy);
    void restoreDraggedPoints();
    /// The position on a line the dragged vertex lay on before the drag (the line through its
    /// old position and the line's other end) when the pointer is within the snap distance of
    /// one: a vertex dragged along its own straight edge stays on it.
    bool snapToOwnLine(double wx, double wy, double& sx, double& sy) const;
    /// Records the drag as one "Move" step; false when the points ended where they started.
    bool pushMoveAction();
    /// The model vertex drawn within a few pixels of a device position (the nearest), or null.
    /// A vertex is drawn about a pixel wide: the lines and faces through it would take every
    /// pick of the ray.
    kfx::Point* vertexNear(int x, int y);
    /// Deletes the selected shapes, validated; one undo step, or none when refused.
    void deleteSelection();
    void setDragEnabled(const bool& on) { dragEnabled_ = on; }
    bool isDragEnabled() const { return dragEnabled_; }
    void setTrackEnabled(const bool& on);
    void setHoverEnabled(const bool& on);
    void setContinueLines(const bool& on) { continueLines_ = on; }
    void setSplitSolids(const bool& on) { splitSolids_ = on; }
    void setDragSelectedOnly(const bool& on) { dragSelectedOnly_ = on; }
    virtual void highlightUnderCursor(int x, int y, double wx, double wy, double wz);
    virtual void updateHover(int x, int y, double wx, double wy, double wz);

    // Drawing.
    virtual kfx::Point* pointForClick(int x, int y, double& wx, double& wy, double& wz, bool snapOn, int mask,
                                      bool create);
    virtual kfx::Point* pointForSnap(double x, double y, double z, SnapCandidate& candidate);
    virtual bool createPolygon();
    virtual void mouseLeftPressedDrawPolygon(int x, int y, double wx, double wy, double wz);
    virtual void addPointAt(int x, int y, double wx, double wy, double wz);
    virtual bool hasContextMenu(int kind) const { return kind == ConstructionLineKind; }
    virtual bool createsFreeGeometry() const { return false; }
    /// Redraws the post-solve diagrams of the selected shapes after a diagram choice changed;
    /// nothing here.
    virtual void redrawSelectedDiagrams() {}
    /// The manager of the shown project's geometry edits.
    kfx::GeometryManager& geometryManager() const;
    void mouseLeftPressedDrawPoint(int x, int y, double wx, double wy, double wz);
    kfx::StraightLine* mouseLeftPressedDrawStraightLine(int x, int y, double wx, double wy, double wz,
                                                        kfx::Point** clicked = nullptr);
    void mouseLeftPressedDrawCustomConstructionLine(double wx, double wy, double wz);
    void createHVConstructionLine(double wx, double wy, double wz);
    /// Why a click of the vertex or line tool (kind) placed nothing, snapping with the mask.
    QString noPointReason(int kind, int mask) const;
    /// The reason a line from p0 to p1 cannot split a solid; empty when it split one. A line from
    /// a solid's edge to a point inside it ends there: the solid is split along it as far as its
    /// far edge and the inner end becomes a vertex (endsInside is then set).
    QString splitSolid(kfx::Point* p0, kfx::Point* p1, bool* endsInside = nullptr);
    /// Whether a line's end placed where no snap reached lies inside a solid or exactly on its
    /// outline, where the line tool takes it as it is.
    bool takesFreeLineEnd(double wx, double wy, double wz);
    /// splitSolid for a line with its inner end strictly inside the solid and its outer end on the
    /// solid's outline (null when it is not).
    QString splitSolidToInnerEnd(kfx::Facet* solid, kfx::Point* outer, kfx::Point* inner, bool* endsInside);
    /// The last message shown to the user by a drawing or deletion (tests and logs).
    const QString& lastMessage() const { return lastMessage_; }

signals:
    void drawModeActivated();
    void drawModeDeactivated();
    /// A contour plot of type 1, 2 or 3 was asked for.
    void contourPlotRequested(int type);

public slots:
    virtual void cancel();
    void addPointPositionMode(QAction* sender);
    void addLinePositionMode(QAction* sender);
    void drawMode(bool on);
    virtual void drawPointMode(bool on);
    void drawLineMode(bool on);
    void drawCustomPolygonMode(bool on);
    void drawRectPolygonMode(bool on);
    void drawHConstructionLineMode(bool on);
    void drawVConstructionLineMode(bool on);
    void drawCustomConstructionLineMode(bool on);
    void clearAllConstructionLines();
    void addPoint();
    void getAngle();
    void getHVCoordinate();
    virtual void finish();
    void exit();
    void clearActionsSeparator() override;
    void plotContour1() { emit contourPlotRequested(1); }
    void plotContour2() { emit contourPlotRequested(2); }
    void plotContour3() { emit contourPlotRequested(3); }

protected:
    void processEvent(QEvent* event) override;
    void viewAll() override;
    virtual void mousePressEvent(QMouseEvent* event);
    virtual void mouseMoveEvent(QMouseEvent* event);
    virtual void mouseReleaseEvent(QMouseEvent* event);
    virtual void keyPressEvent(QKeyEvent* event);
    virtual void mouseLeftPressedDrawMode(QMouseEvent* event);
    virtual void mouseRightPressedDrawMode(QMouseEvent* event);
    virtual void dragStep(int x, int y, double wx, double wy, double wz);
    virtual void hoverEnter(kfx::Shape*) {}
    virtual void hoverLeave(kfx::Shape*) {}
    virtual void clickHovered(kfx::Shape*) {}
    virtual void dragStarted() {}
    virtual void dragFinished() {}
    void finishDrag();
    /// Esc during a drag: the points go back to where the drag found them and nothing is
    /// recorded.
    void cancelDrag();
    /// A plain click near a vertex selects the vertex in place of what the selection node picked.
    void selectInsteadOfPick(kfx::Point* vertex);
    /// Forgets the snap point the last search found (a subclass that refuses it).
    void dropSnap() { currentSnap_ = nullptr; }

private:
    void buildActions();
    void startDrawing(QAction* action, int kind, const char* undoText);
    /// Drops the drawing under way (the undo bracket, the rubber band, provisional points and
    /// polygon, snap helpers) without leaving the drawing mode.
    void cancelDrawing();
    void removeDrawnPoints();
    /// Ends the vertex tool's hold on its point: deleted when it was never placed.
    void dropDrawnPoint();
    void removeSnapHelpers();
    void addRubberLine(double x, double y, double z, bool infinite, int kind);
    void addRubberRectangle(double x, double y, double z);
    void message(const QString& text, int kind = 0);
    QPoint devicePosition(const QPoint& widget) const;
    bool worldPosition(const QPoint& widget, double& x, double& y, double& z) const;
    kfx::Project* project() const;

    geometry::Point dragStart_{0, 0, 0};
    int drawKind_ = 0;
    kfx::Polygon* drawnPolygon_ = nullptr;
    kfx::Point* drawnPoint_ = nullptr;
    /// The left button went down in the Draw mode.
    bool pressDrew_ = false;
    std::unique_ptr<ConstructionGrid> constructionGrid_;
    SoSwitch* gridSwitch_ = nullptr;
    geometry::Point lastPosition_{0, 0, 0};
    geometry::Point anchorPosition_{0, 0, 0};
    geometry::Point orthoPosition_{0, 0, 0};
    std::vector<kfx::Point*> drawnPoints_;
    std::vector<std::unique_ptr<PerpendicularPoint>> perpendicularPoints_;
    std::vector<std::unique_ptr<kfx::Point>> snapHelperPoints_;
    std::vector<kfx::Line*> perpendicularLines_;
    std::vector<std::unique_ptr<IntersectionPoint>> intersectionPoints_;
    std::vector<kfx::Line*> drawnLines_;
    std::set<kfx::Point*> movedPoints_;
    /// The straight lines at a single dragged vertex as they lay when the drag started.
    std::vector<std::pair<geometry::Point, geometry::Point>> ownLines_;
    kfx::Shape* dragTarget_ = nullptr;
    /// The world position of the snap query under way: the pointer the candidates are measured
    /// from.
    geometry::Point snapPosition_{0, 0, 0};
    SnapCandidate* currentSnap_ = nullptr;
    std::vector<std::unique_ptr<SnapCandidate>> snapCandidates_;
    std::unique_ptr<kfx::Point> lineSnapPoint_;
    kfx::Line* snappedLine_ = nullptr;
    std::unique_ptr<kfx::Point> gridSnapPoint_;
    SoSeparator* rubberBandRoot_ = nullptr;
    SoSeparator* extraObjectsRoot_ = nullptr;
    LineSeparator* rubberLine_ = nullptr;
    RectangleSeparator* rubberRectangle_ = nullptr;
    QPoint widgetPressPosition_;
    QPoint widgetMovePosition_;
    int constructionLineKind_ = 0;
    int polygonKind_ = 0;
    bool snapEnabled_ = true;
    int snapTypes_ = 22;
    double snapSensitivity_ = 0.1;
    bool dragEnabled_ = true;
    bool hoverEnabled_ = false;
    bool dragSelectedOnly_ = true;
    bool orthoEnabled_ = false;
    bool dragMoved_ = false;
    /// The pending "Move" bracket was started by the drag under way.
    bool moveStarted_ = false;
    /// The left press found a shape it may not drag because it is not selected; a drag from
    /// there says to select it first.
    bool pressedUnselected_ = false;
    bool continueLines_ = true;
    bool splitSolids_ = false;
    SnapMarker* markers_[5] = {};
    SnapMarker* shownMarker_ = nullptr;
    QAction* drawAction_ = nullptr;
    QAction* verticalAction_ = nullptr;
    QAction* horizontalAction_ = nullptr;
    QAction* customLineAction_ = nullptr;
    QAction* clearConstructionLinesAction_ = nullptr;
    QAction* drawRectangleAction_ = nullptr;
    QAction* polygonAction_ = nullptr;
    QActionGroup* drawActionGroup_ = nullptr;
    QAction* lineAction_ = nullptr;
    QAction* vertexAction_ = nullptr;
    QAction* lastDrawAction_ = nullptr;
    QAction* plotContourActions_[3] = {};
    QAction* addPointAction_ = nullptr;
    QAction* setAngleAction_ = nullptr;
    QAction* setCoordinateAction_ = nullptr;
    QAction* cancelAction_ = nullptr;
    QAction* finishAction_ = nullptr;
    QAction* drawExitAction_ = nullptr;
    QToolBar* drawToolBar_ = nullptr;
    QMenu* drawMenu_ = nullptr;
    QMenu* drawContextMenu_ = nullptr;
    QMenu* solidMenu_ = nullptr;
    QMenu* constructionLineMenu_ = nullptr;
    bool placingTypedPoint_ = false;
    bool restoreSnapLevel_ = false;
    double snapLevel_ = 0.0;
    double savedSnapLevel_ = 0.0;
    std::unique_ptr<kfx::DefaultAction> pendingAction_;
    /// Edits nothing: the manager drawing uses while no project is shown.
    mutable std::unique_ptr<kfx::GeometryManager> withoutProject_;
    geometry::Point chosenPointPosition_{0, 0, 0};
    std::pair<geometry::Point, geometry::Point> chosenLine_{geometry::Point(0, 0, 0),
                                                            geometry::Point(0, 0, 0)};
    bool positionChosen_ = false;
    bool awaitingFirstLineEnd_ = true;
    bool rectangleRemembered_ = false;
    QString lastMessage_;
};

/// Raised while a snap query runs for the vertex kind.
bool& placingVertex();

} // namespace ovk
