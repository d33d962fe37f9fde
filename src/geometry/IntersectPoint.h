#pragma once

#include "geometry/IntersectShape.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace geometry {

class IntersectLine;

/// A pair of lines joined at a network node, as the loop search may take it.
struct IntersectLink {
    /// A turn from one line into the other.
    static constexpr std::int32_t turn = 0;
    /// Straight through: the two parts of one cut line.
    static constexpr std::int32_t straight = 5;

    IntersectLine* first;
    IntersectLine* second;
    bool available = true;
    std::int32_t kind = turn;
    std::int32_t useCount = 0;
    /// On its first use the loop came in along first and left along second.
    bool firstIncoming = false;
};

/// A node of the intersection network: a point where lines meet, with the links between them.
/// The node is active while it has links (its intersect flag).
class IntersectPoint : public Point, public IntersectShape {
public:
    IntersectPoint(double x, double y, double z);
    ~IntersectPoint() override;
    IntersectPoint(const IntersectPoint&) = delete;
    IntersectPoint& operator=(const IntersectPoint&) = delete;

    kfx::BoundingBox boundingBox() const override;
    void translateAndScale(double dx, double dy, double factor) override;

    /// Links p and q here; null, and nothing made, when they are linked here already (either order).
    IntersectLink* addLink(IntersectLine* p, IntersectLine* q);
    /// One link fewer counted; the node becomes inactive when none is left.
    void releaseLink();
    /// Removes and deletes the link; the count is not changed.
    void removeLink(IntersectLink* link);
    std::uint32_t nodeNumber() const { return number(); }
    void setNodeNumber(std::uint32_t n) { setNumber(n); }
    /// Every link reference to oldLine now refers to newLine.
    void replaceLine(IntersectLine* newLine, IntersectLine* oldLine);
    const std::vector<std::unique_ptr<IntersectLink>>& links() const { return links_; }
    IntersectLink* link(std::size_t i) const { return links_.at(i).get(); }
    /// Links added minus links released.
    std::int32_t linkCount() const { return linkCount_; }

private:
    std::vector<std::unique_ptr<IntersectLink>> links_;
    std::int32_t linkCount_ = 0;
};

} // namespace geometry
