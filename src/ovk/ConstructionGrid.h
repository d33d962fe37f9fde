#pragma once

#include "geometry/BoundingBox.h"
#include "so/GridOverlay.h"
#include "so/ViewSettings.h"

#include <memory>

class SoSeparator;

namespace ovk {

/// The design viewer's construction and snap grid: major lines at a spacing with minor lines
/// between them, over typed extents or the model's box rounded out to whole spacings. Its overlay
/// draws it; grid snapping reads its spacings and intervals.
class ConstructionGrid : public so::GridSource {
public:
    /// A grid that starts from the settings' snap-grid keys.
    explicit ConstructionGrid(const so::ViewSettings& settings);
    ~ConstructionGrid() override;
    ConstructionGrid(const ConstructionGrid&) = delete;
    ConstructionGrid& operator=(const ConstructionGrid&) = delete;

    void setShowGrid(const bool& show) { showGrid_ = show; }
    bool showGrid() const override { return showGrid_; }
    void setAutoCalculateExtents(const bool& on) { autoCalculateExtents_ = on; }
    bool autoCalculateExtents() const { return autoCalculateExtents_; }
    /// One typed bound; ignored while the extents follow the model.
    void setMinExtentX(const double& v);
    void setMinExtentY(const double& v);
    void setMaxExtentX(const double& v);
    void setMaxExtentY(const double& v);
    void setExtents(const kfx::BoundingBox& box);
    /// The model's box rounded out to whole spacings when automatic, else the typed box.
    kfx::BoundingBox extents() const override;
    /// The extents the grid would take from the model with automatic extents on, whether or not
    /// they are on; the grid itself is left as it is.
    kfx::BoundingBox modelExtents() const;
    /// Spacings below 0.1 are stored as 0.1.
    void setXSpacing(const double& spacing);
    void setYSpacing(const double& spacing);
    double xSpacing() const { return xSpacing_; }
    double ySpacing() const { return ySpacing_; }
    /// One foot with automatic extents in imperial units, else the stored spacing.
    double effectiveXSpacing() const;
    double effectiveYSpacing() const;
    /// Counts of 0 or less are stored as 1.
    void setXIntervals(const int& n) { xIntervals_ = n <= 0 ? 1 : n; }
    void setYIntervals(const int& n) { yIntervals_ = n <= 0 ? 1 : n; }
    int xIntervals() const override { return xIntervals_; }
    int yIntervals() const override { return yIntervals_; }
    double drawSpacingX() const override;
    double drawSpacingY() const override;
    /// The spacing itself while the extent holds fewer than 100 of it; otherwise a power of ten one
    /// decade below the extent (in feet, times one foot, in imperial units).
    double readableSpacing(double length, double spacing) const;
    /// Takes the extents from the current project's box (refreshed); an empty box changes nothing.
    void extentsFromModel() const;
    /// The extents rounded outward: at least one spacing beyond them on each side.
    void computeGridBox() const;
    /// Reloads the extents when automatic and rebuilds or hides the drawing.
    void update();
    SoSeparator* node() const;
    so::GridOverlay& overlay() const { return *overlay_; }
    const kfx::BoundingBox& gridBox() const { return gridBox_; }

private:
    /// Imperial grids of automatic extents are laid out in feet.
    bool imperial_ = false;
    double xSpacing_ = 0.2;
    double ySpacing_ = 0.2;
    int xIntervals_ = 4;
    int yIntervals_ = 4;
    bool showGrid_ = false;
    mutable kfx::BoundingBox extentsBox_;
    mutable kfx::BoundingBox gridBox_;
    bool autoCalculateExtents_ = false;
    std::unique_ptr<so::GridOverlay> overlay_;
};

/// The snap of one coordinate to the grid: the nearest of the major line toward zero, the minor
/// lines after it and the next major line (ties keep the one nearer zero). False when the spacing
/// is not positive, cannot move the coordinate, or there are no intervals.
bool snapToGrid(double w, double spacing, int intervals, double& snapped);

/// The pointer moved only horizontally or vertically from the anchor: horizontal within 45° of
/// the x axis (boundaries included), vertical otherwise; unchanged on the anchor.
void constrainOrtho(double anchorX, double anchorY, double& x, double& y);

} // namespace ovk
