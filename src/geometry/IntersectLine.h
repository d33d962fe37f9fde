#pragma once

#include "geometry/IntersectShape.h"
#include "geometry/StraightLine.h"

#include <cstdint>

namespace geometry {

class IntersectPoint;

/// A LINE entity of an imported drawing: a straight segment whose first end is the lower one (of
/// two ends at the same height, the left one), with its place in the intersection network.
class IntersectLine : public StraightLine, public IntersectShape {
public:
    /// Owns ordered copies of a and b; takes part in intersections.
    IntersectLine(const Point& a, const Point& b);
    ~IntersectLine() override;

    kfx::BoundingBox boundingBox() const override;
    /// Moves both ends by (dx, dy, 0) and scales them about the origin; ends that land within the
    /// tolerance of the origin are put exactly on it. A factor of exactly 0 throws "factor is Zero"
    /// and an undefined line "The Line is invalid", both before anything moves.
    void translateAndScale(double dx, double dy, double factor) override;

    /// Same end points, in either order (tolerant).
    bool isSameSegment(const IntersectLine& other) const;
    /// Where this line meets the other: for parallel lines an end of this line that lies on the
    /// other segment, else an end of the other that lies on this one (the other lies within
    /// this line), otherwise the meeting point of the infinite lines (which may lie outside
    /// both segments). False when they do not meet.
    bool intersectionWith(const IntersectLine& other, Point& out) const;
    /// Merges a newly read collinear line into this kept one. True when the other adds nothing and
    /// is to be dropped (possibly after this line took its extent and layer); false when both stay,
    /// this line trimmed so that they no longer overlap.
    bool absorb(const IntersectLine& other);
    /// This line cut at the node: a new line from this line's first end to the node is returned
    /// (owned by the caller) and this line becomes the part from the node to its second end.
    IntersectLine* splitAt(IntersectPoint* node);

    std::uint32_t lineNumber() const { return lineNumber_; }
    void setLineNumber(std::uint32_t n) { lineNumber_ = n; }
    IntersectPoint* startNode() const { return startNode_; }
    IntersectPoint* endNode() const { return endNode_; }
    void setStartNode(IntersectPoint* node) { startNode_ = node; }
    void setEndNode(IntersectPoint* node) { endNode_ = node; }
    void setInLoop(bool inLoop) { inLoop_ = inLoop; }
    bool isInLoop() const { return inLoop_; }

private:
    bool onSegment(const Point& p) const;

    std::uint32_t lineNumber_ = 0;
    bool inLoop_ = false;
    IntersectPoint* startNode_ = nullptr;
    IntersectPoint* endNode_ = nullptr;
};

} // namespace geometry
