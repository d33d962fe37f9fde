#pragma once

#include "geometry/BoundingBox.h"

#include <memory>
#include <vector>

class SoBaseColor;
class SoComplexity;
class SoCoordinate3;
class SoDrawStyle;
class SoFont;
class SoIndexedLineSet;
class SoPickStyle;
class SoSeparator;

namespace so {

/// What the overlay draws from: the construction grid's values.
class GridSource {
public:
    virtual ~GridSource() = default;
    virtual bool showGrid() const = 0;
    virtual kfx::BoundingBox extents() const = 0;
    /// The major spacings the lines and labels are drawn at (m).
    virtual double drawSpacingX() const = 0;
    virtual double drawSpacingY() const = 0;
    /// Minor intervals per major spacing.
    virtual int xIntervals() const = 0;
    virtual int yIntervals() const = 0;
};

/// The grid positions of one axis: the first major position at or one step below the lower end,
/// found by division (no stepping from the coordinate), and whether the spacing can draw at all:
/// a spacing that is not positive, too small to move the coordinates, or that would give more
/// than a million lines draws nothing.
struct GridAxis {
    bool usable = false;
    double first = 0.0;
    static GridAxis of(double lower, double upper, double spacing, int intervals);
};

/// The construction grid's drawing: dashed minor lines, solid major lines, heavy axes through
/// the origin and a coordinate label at every major line, just above the model plane. The labels
/// are upright text of a fixed size on screen, left of the grid and below it, thinned out when
/// the lines stand closer on screen than the labels need. Never pickable.
class GridOverlay {
public:
    explicit GridOverlay(const GridSource& grid);
    ~GridOverlay();
    GridOverlay(const GridOverlay&) = delete;
    GridOverlay& operator=(const GridOverlay&) = delete;

    SoSeparator* root() const { return root_; }
    /// Rebuilds the lines and labels when the grid is shown; hides them otherwise.
    void update();
    /// Makes the lines and labels invisible; they stay as they are.
    void hide();
    void clearLabels();

    SoCoordinate3* majorCoordinates() const { return majorCoords_; }
    SoIndexedLineSet* majorLines() const { return majorLines_; }
    SoCoordinate3* minorCoordinates() const { return minorCoords_; }
    SoIndexedLineSet* minorLines() const { return minorLines_; }
    SoCoordinate3* axesCoordinates() const { return axesCoords_; }
    SoIndexedLineSet* axesLines() const { return axesLines_; }
    SoSeparator* labelHolder() const { return labelHolder_; }
    SoDrawStyle* majorStyle() const { return majorStyle_; }

private:
    void rebuild();

    const GridSource& grid_;
    SoSeparator* root_ = nullptr;
    SoPickStyle* pickStyle_ = nullptr;
    SoSeparator* majorSeparator_ = nullptr;
    SoDrawStyle* majorStyle_ = nullptr;
    SoBaseColor* majorColor_ = nullptr;
    SoCoordinate3* majorCoords_ = nullptr;
    SoIndexedLineSet* majorLines_ = nullptr;
    SoSeparator* axesSeparator_ = nullptr;
    SoDrawStyle* axesStyle_ = nullptr;
    SoCoordinate3* axesCoords_ = nullptr;
    SoBaseColor* axesColor_ = nullptr;
    SoIndexedLineSet* axesLines_ = nullptr;
    SoSeparator* minorSeparator_ = nullptr;
    SoDrawStyle* minorStyle_ = nullptr;
    SoBaseColor* minorColor_ = nullptr;
    SoCoordinate3* minorCoords_ = nullptr;
    SoIndexedLineSet* minorLines_ = nullptr;
    SoSeparator* labelSeparator_ = nullptr;
    SoSeparator* labelHolder_ = nullptr;
    SoDrawStyle* labelStyle_ = nullptr;
    SoBaseColor* labelColor_ = nullptr;
    SoFont* font_ = nullptr;
    SoComplexity* complexity_ = nullptr;
    std::vector<SoSeparator*> xLabels_;
    struct LabelRow;
    struct LabelPlacement;
    std::unique_ptr<LabelRow> leftRow_;
    std::unique_ptr<LabelRow> belowRow_;
    std::vector<std::unique_ptr<LabelPlacement>> placements_;
};

} // namespace so
