#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "kfxcore/Color.h"
#include "kfx/object/ObjectView.h"

#include <memory>
#include <vector>

namespace geometry {
class Coordinate;
}

namespace kfx {

class Shape;

/// What a shape asks of its scene view beyond the plain object view. The view layer implements
/// it; the shape keeps the colours of its own and pushes them to the view, so nothing depends on
/// a view. Where the shape has no colour of its own, the view draws that of its settings.
class ShapeView : public ObjectView {
public:
    bool isShape() const override { return true; }
    /// View colour kinds: 1 default, 2 selection, 4 edge.
    virtual void setColor(int kind, const Color& color) {
        (void)kind;
        (void)color;
    }
    /// Takes the colours that the view settings give (those of every kind the view keeps).
    virtual void resetColors() {}
    /// The shape's colour lists changed.
    virtual void refreshColors() {}
    virtual void redraw() {}
    /// The shape that picking this view selects.
    virtual void setOwner(Shape* owner) { (void)owner; }
    /// A marker view: its position (m).
    virtual void setTranslation(const geometry::Point& at) { (void)at; }
    /// The width of the drawn lines (pixels).
    virtual void setLineWidth(double width) { (void)width; }
    /// A line drawn as a circular arc through its ends that subtends the angle (radians).
    virtual void setArcAngle(double angle) { (void)angle; }
    /// A line drawn as a band of that width (m) along it.
    virtual void setBandWidth(double width) { (void)width; }
    /// The thickness of a drawn solid (m).
    virtual void setThickness(double thickness) { (void)thickness; }
    /// A facet drawn as a solid: its face extruded by its thickness along the view normal.
    virtual void setExtruded(bool on) { (void)on; }
    /// Draws the shape carried rigidly, as a displaced mechanism draws its blocks: each point p
    /// where p lands when the global system is carried onto the placement. The global system
    /// draws the shape at its own points, which the placement never changes.
    virtual void setPlacement(const geometry::Coordinate& placement) { (void)placement; }
};

/// A marker drawn at an internal point of a shape (the arrows of a distributed load). It keeps
/// its position and one "taken" flag per load case, which the model reads and sets; a view layer
/// that keeps them elsewhere overrides the accessors. The shape that placed a marker owns it.
class MarkerView {
public:
    virtual ~MarkerView() = default;
    /// View colour kinds: 1 default, 2 selection, 4 edge.
    virtual void setColor(int kind, const Color& color) {
        (void)kind;
        (void)color;
    }
    /// Moves the marker (m).
    virtual void setTranslation(const geometry::Point& at) { position_ = at; }
    /// The marker's position (m).
    virtual geometry::Point translation() const { return position_; }
    /// Whether the marker was taken for a segment in the load case.
    virtual bool isTaken(int loadCase) const {
        return loadCase >= 0 && static_cast<std::size_t>(loadCase) < taken_.size() && taken_[loadCase];
    }
    virtual void setTaken(int loadCase, bool taken) {
        if (loadCase < 0)
            return;
        if (taken_.size() <= static_cast<std::size_t>(loadCase))
            taken_.resize(loadCase + 1, false);
        taken_[loadCase] = taken;
    }
    /// Draws the marker shifted from its position (m), as a displaced block carries its load
    /// arrows; the position, which the model reads, stays. A zero shift draws it at its position.
    virtual void setShownOffset(const geometry::Vector& by) { shownOffset_ = by; }
    geometry::Vector shownOffset() const { return shownOffset_; }

private:
    geometry::Point position_{0.0, 0.0, 0.0};
    std::vector<bool> taken_;
    geometry::Vector shownOffset_{0.0, 0.0, 0.0};
};

/// A marker held by something other than the shape that owns it (the block of a collapse
/// mechanism that carries a load arrow): empty once the shape has deleted the marker, as it does
/// whenever it redraws its load.
using MarkerLink = std::weak_ptr<MarkerView>;

/// The view of a distributed load, as the shapes use it: it makes the marker views placed along
/// the loaded shape.
class LoadView {
public:
    virtual ~LoadView() = default;
    /// A new marker; the caller owns it. Null when the view makes none.
    virtual MarkerView* createMarker() = 0;
    /// The length (m) of the load arrows as the views draw them now, from the view settings.
    virtual double arrowLength() const { return 1.0; }
};

} // namespace kfx
