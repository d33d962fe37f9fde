#pragma once

#include "kfx/object/List.h"
#include "kfx/shapes/StraightLine.h"

namespace lo {

class Connection;

/// The line a member of the solved mechanism draws just above the model plane: a straight line
/// between the member's ends that keeps its own line width (pixels) and arc angle (radians; 0
/// straight), which it hands to its view when one is made, so that a line made during a solve
/// off the views' thread shows as drawn once its view is realised. Picking it selects the member
/// while the member exists.
class SolutionLine : public kfx::StraightLine {
public:
    /// The height above the model plane at which members draw their lines (m).
    static constexpr double height = 0.01;
    /// The width of a solution line (pixels).
    static constexpr double solutionWidth = 4.0;

    /// Between (x, y, height) of the two points given, made for the project that will hold it (a
    /// solve's copy draws no views: the line makes its view when the copy is shown).
    SolutionLine(const geometry::Point& start, const geometry::Point& end, const Connection* member,
                 const kfx::ProjectContext* madeForProject = nullptr);

    kfx::Object* selectionOwner() override;
    void createView() override;
    /// Hides the line for good: showing it (as its scenario shows its lines) leaves it hidden,
    /// also when its view is made later (after a solve off the views' thread).
    void keepOutOfSight();
    bool isKeptOutOfSight() const { return outOfSight_; }
    void showView() override;
    void placeView(kfx::Parent* parent) override;
    /// A member's line is drawn without its end points: they are the line's own geometry, not
    /// nodes of the model, and a dot at both ends of every line swamps the mechanism.
    bool drawsChildView(const kfx::Object& child) const override;

    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    double arcAngle() const { return arcAngle_; }
    /// A non-zero angle draws the line as a circular arc through its ends subtending it, positive
    /// bulging to the right of the start-to-end direction.
    void setArcAngle(double angle);

private:
    void pushStyle();

    kfx::ObjectRef member_;
    double lineWidth_ = solutionWidth;
    double arcAngle_ = 0.0;
    bool outOfSight_ = false;
};

} // namespace lo
