#pragma once

#include "geometry/MultiArc.h"
#include "kfx/shapes/Curve.h"

#include <memory>
#include <vector>

namespace kfx {

class SingleArc;

/// A chain of tangent-continuous arcs through an ordered list of model points, built from the
/// highest point with a horizontal tangent (an arch profile). The points are its children in
/// the "points" container; the geometric chain works on copies of their coordinates and is
/// rebuilt by update.
class MultiArc : public Curve {
    KFX_OBJECT(MultiArc, Curve)
public:
    MultiArc();
    explicit MultiArc(int prototype);
    ~MultiArc() override;
    MultiArc* create() const override { return new MultiArc(); }

    // In the update after a file was read (enterTreePass): the chain is built from the points read.
    KFX_SHAPE_XML_OPERATIONS
    /// Applying the values read, the levels below before the points.
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    void removeChild(Object* child) override;

    /// Rebuilds the geometric chain from the current points; the points themselves stay.
    void rebuild();
    /// Rebuilds the chain first when a point moved since it was built.
    void update() override;
    /// Its points: moving a selection moves them, and the chain is rebuilt through them.
    std::vector<Point*> definingPoints() const override;
    /// Replaces the points by new ones at the given positions and rebuilds the chain.
    void setPoints(const std::vector<geometry::Point*>& points);
    /// A single arc over arc number index of the chain, kept by the multi-arc until the next
    /// rebuild; null when the multi-arc is not the child of a part.
    SingleArc* arc(unsigned int index);
    unsigned int numberOfArcs() const;
    Container<Point>* points() const { return points_; }

    BoundingBox boundingBox() const override { return BoundingBox(); }
    int numPoints() const override;
    bool copyInto(Line*) override { return false; }
    void setFirstPoint(Point* point) override;
    void setLastPoint(Point* point) override;
    /// The first and last of the points.
    Point* firstPoint() const override;
    Point* lastPoint() const override;
    void addObserver() override {}
    void eraseObserver() override {}
    Point* startPoint() override { return firstPoint(); }
    Point* endPoint() override { return lastPoint(); }
    /// The chain keeps its mid point as a plain geometric point: null.
    Point* midPoint() override { return nullptr; }
    geometry::Curve* geometricCurve() override { return chain_.get(); }
    const geometry::Curve* geometricCurve() const override { return chain_.get(); }
    geometry::MultiArc* chain() const { return chain_.get(); }

private:
    /// The number of arcs a chain through the points as they are now has (the chain itself is
    /// rebuilt only after a read, so it may lag behind a moved point).
    unsigned int archs() const;
    void setArchs(const unsigned int&) {}

    kfx::XmlValues multiValues_;
    Container<Point>* points_ = nullptr;
    std::unique_ptr<geometry::MultiArc> chain_;
    /// Where the points were when the chain was last built.
    std::vector<geometry::Point> builtFrom_;
    std::vector<std::unique_ptr<SingleArc>> arcs_;
};

} // namespace kfx
