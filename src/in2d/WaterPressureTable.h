#pragma once

#include "geometry/BoundingBox.h"
#include "geometry/Point.h"
#include "kfxcore/Color.h"
#include "kfx/model/ClassLevel.h"
#include "kfx/part/Container.h"
#include "kfx/part/Part.h"

#include <functional>
#include <vector>

namespace kfx {
class Line;
class Point;
class Polygon;
class PolygonWaterTable;
} // namespace kfx

namespace in2d {

/// The project's water table: a chain of user points drawn over the model, kept in x order and
/// closed into a water polygon whose upper boundary is the water line, extended horizontally 5 %
/// of the zones' width beyond them, and whose lower edge lies below the model. It supplies the
/// profile from which the project builds the hydrostatic pore-pressure field.
///
/// The table holds each user point while it is in its working list, so that the polygon's
/// removal leaves the points alone; a point the table lets go of is removed unless another shape
/// still uses it.
class WaterPressureTable : public kfx::Part {
    KFX_OBJECT(WaterPressureTable, kfx::Part)
public:
    WaterPressureTable();
    /// The prototype constructor.
    explicit WaterPressureTable(int prototype);
    ~WaterPressureTable() override;
    WaterPressureTable* create() const override { return new WaterPressureTable(); }

    /// "in2d_WaterPressureTable" holding the part's element and "_userPoints_container" with the
    /// user points in working order (written by beforeWrite, read back by afterRead).
    KFX_LEVEL_XML_OPERATIONS
    /// After the update that follows a read: afterRead.
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;

    // Building and replacing the points
    /// Appends the point (nothing when it is a user point already); no sort, no rebuild.
    void addUserPoint(kfx::Point* p);
    /// Keeps a rubber-band line of the drawing until the polygon is built.
    void addTempTopLevelLine(kfx::Line* l);
    /// Sorts the points by x (stable) and builds the polygon, corners, water lines and the user
    /// polygon; nothing without points.
    void createPolygon();
    /// Removes the polygon and lets go of every point and line; the table stays in the project.
    void clear();
    /// clear, a new point per position, createPolygon; nothing for an empty list.
    void setPoints(const std::vector<geometry::Point>& points);
    /// clear, a new point per (x, y) with z 0, createPolygon.
    void setCoordinates(const std::vector<std::pair<double, double>>& xy);
    std::vector<std::pair<double, double>> coordinates() const;
    /// Rebuilds from fresh copies of the points.
    void rebuild();

    // Editing a built table
    void insertUserPoint(kfx::Point* p);
    /// Inserts p after existing (at the front when p lies before the first point); false when
    /// existing is not a user point. No sort, no rebuild.
    bool insertUserPointAfter(kfx::Point* existing, kfx::Point* p);
    void addTopLevelLine(kfx::Line* l);
    /// Takes p out of the working list (and l out of the water lines); the caller has merged it.
    void removeUserPoint(kfx::Point* p, kfx::Line* l);
    /// Typed coordinates of user points are taken while the points keep their order along x;
    /// the corners follow. Any other point of the table is placed by the table itself.
    bool takesEditedPoints() const override { return true; }
    bool takeEditedPoints(const std::vector<kfx::Point*>& moved) override;
    void setEditing(bool editing) { isEditing_ = editing; }
    bool isEditing() const { return isEditing_; }
    void setTableSelected(bool selected) { isSelected_ = selected; }
    bool isTableSelected() const { return isSelected_; }

    // Queries
    bool hasPolygon() const { return polygon_ && isBuilt_; }
    virtual bool isDefined() const { return hasPolygon() && !userPoints_.empty(); }
    int userPointCount() const { return static_cast<int>(userPoints_.size()); }
    const std::vector<kfx::Point*>& userPoints() const { return userPoints_; }
    bool isUserPoint(const kfx::Point* p) const;
    /// Some user point lies at the position (tolerant comparison of x, y and z).
    bool hasUserPointAt(const geometry::Point& p) const;
    bool isTopLevelLine(const kfx::Line* l) const;
    const std::vector<kfx::Line*>& topLevelLines() const { return topLevelLines_; }
    bool isOwnPolygon(const kfx::Polygon* polygon) const;
    /// Whether the shape is the table's: its polygon or user polygon, one of their points or lines,
    /// or a line of the drawing in progress.
    bool isOwnShape(const kfx::Shape* shape) const;
    bool isAscending() const;
    bool isBeforeFirstPoint(const kfx::Point* p) const;
    kfx::Polygon* userPolygon() const { return userPolygon_; }
    kfx::PolygonWaterTable* polygon() const { return polygon_; }
    double bottomLevel() const { return bottomLevel_; }

    // For the analysis
    /// The water line in increasing x: the left extension (when it lies left of the first point),
    /// the user points, the right extension. Empty without user points.
    std::vector<geometry::Point> profile() const;
    /// True when two consecutive user points lie less than 3 degrees from vertical.
    bool hasNearVerticalSegment() const;
    /// A new closed polygon through the water polygon's distinct points (z 0), or null when the
    /// table is not defined. The caller owns it and removes it.
    kfx::Polygon* distinctPolygon() const;

    // Persistence hooks
    /// Copies the working points into the stored list.
    bool beforeWrite();
    /// Takes the stored points back into the working list and builds the polygon.
    void afterRead();

    // Display (the design view styles the views from these)
    /// The table's colours follow the project's water switch.
    kfx::Color polygonColor() const;
    kfx::Color lineColor() const;
    kfx::Color userPointColor() const;
    static kfx::Color userPointSelectionColor() { return kfx::Color(200, 0, 255, 255); }
    /// Whether the water drawing already lies in front of (or behind) the drawing plane.
    bool isDepthOffsetApplied() const;
    /// Moves the polygon's points 0.02 off the drawing plane, to the side the settings choose.
    void applyDepthOffset();
    /// The project's water switch changed: the views are restyled.
    void activeStateChanged(bool active);
    /// The marker of a user point: a dot, or a cylinder of the height and radius.
    struct Marker {
        bool dot = false;
        double height = 0.0;
        double radius = 0.0;
    };
    /// The marker of a user point; a default marker for a point that is not one.
    Marker marker(const kfx::Point* p) const;
    /// Width of the water lines: the line width setting times the characteristic length.
    double topLevelLineWidth() const;
    /// The length the drawing's sizes are shares of: the diagonal of the zones' extent.
    double characteristicLength() const;
    /// Display thickness of the water lines.
    static constexpr double lineThickness = 0.13;
    void setTopLevelLinesPickable(bool pickable);
    bool topLevelLinesPickable() const { return topLevelLinesPickable_; }
    /// The markers can be picked exactly when the water table is switched on; the region under
    /// the water line never is.
    bool isPickable() const { return isActive(); }
    /// Every marker as a dot or a cylinder scaled by the characteristic length.
    void updateUserPointDisplay();
    /// Depth offset, corners, markers, line widths and the user polygon again.
    void refreshDisplay();
    void showView() override;
    void hideView() override;
    void selectView() override;
    void deselectView() override;

    /// What the table reads of its project: the water switch, the box of the zones and the
    /// display settings. The plane project installs its own; the defaults are a switched-on table,
    /// no zones, the water drawn on top and cylinder markers of size 1.
    struct Environment {
        std::function<bool()> isWaterTableActive;
        std::function<kfx::BoundingBox()> zoneBoundingBox;
        bool isWaterTableOnTop = true;
        bool waterUserPointIsDot = false;
        double waterUserPointSize = 1.0;
        double lineWidth = 2.0;
        double pointDefaultHeight = 0.11;
    };
    static Environment& environment();

private:
    void positionCorners();
    void collectTopLevelLines();
    void buildUserPolygon();
    void deleteTempTopLevelLines();
    /// Shows or hides the views of the polygon, its points and its lines.
    void showParts(bool shown);
    /// Stops holding the point and removes it unless another shape still uses it.
    void letGo(kfx::Point* p);
    bool isActive() const;
    /// A marker of the drawing: a dot when the settings ask for one, else a cylinder.
    Marker drawingMarker(bool forceCylinder) const;

    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    ::Container<kfx::Point>* storedUserPoints_ = nullptr;
    std::vector<kfx::Point*> userPoints_;
    std::vector<kfx::Line*> topLevelLines_;
    std::vector<kfx::Line*> tempTopLevelLines_;
    kfx::PolygonWaterTable* polygon_ = nullptr;
    kfx::Polygon* userPolygon_ = nullptr;
    kfx::Point* topLeft_ = nullptr;
    kfx::Point* topRight_ = nullptr;
    kfx::Point* bottomLeft_ = nullptr;
    kfx::Point* bottomRight_ = nullptr;
    double bottomLevel_ = 0.0;
    bool isSelected_ = false;
    bool inClear_ = false;
    bool isBuilt_ = false;
    bool isEditing_ = false;
    bool topLevelLinesPickable_ = false;
    std::map<const kfx::Point*, Marker> markers_;
};

} // namespace in2d
