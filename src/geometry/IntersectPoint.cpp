/*
 * Keeps a node's links in a list and its active flag in step with a separate count. Adding a link
 * raises both, releasing one lowers only the count, and removing one shortens only the list, so a
 * released link can stay stored while the node is already inactive.
 */
#include "geometry/IntersectPoint.h"

#include <algorithm>

namespace geometry {

IntersectPoint::IntersectPoint(double x, double y, double z) : Point(x, y, z), IntersectShape(1) {}

IntersectPoint::~IntersectPoint() = default;

kfx::BoundingBox IntersectPoint::boundingBox() const {
    kfx::BoundingBox box;
    box.addPoint(*this);
    return box;
}

void IntersectPoint::translateAndScale(double dx, double dy, double factor) {
    transform(dx, dy, 0.0, factor, factor, factor, 0.0, 0.0, 0.0);
}

IntersectLink* IntersectPoint::addLink(IntersectLine* p, IntersectLine* q) {
    // The pair is compared in both orders: after (p, q), a call with (q, p) returns null and
    // leaves the count alone.
    for (const auto& l : links_)
        if ((l->first == p && l->second == q) || (l->first == q && l->second == p))
            return nullptr;
    links_.push_back(std::make_unique<IntersectLink>(IntersectLink{p, q}));
    ++linkCount_;
    if (linkCount_ > 0)
        setIntersectEnabled(true);
    return links_.back().get();
}

void IntersectPoint::releaseLink() {
    --linkCount_;
    if (linkCount_ <= 0)
        setIntersectEnabled(false);
}

void IntersectPoint::removeLink(IntersectLink* link) {
    links_.erase(
        std::remove_if(links_.begin(), links_.end(), [link](const auto& l) { return l.get() == link; }),
        links_.end());
}

void IntersectPoint::replaceLine(IntersectLine* newLine, IntersectLine* oldLine) {
    for (auto& l : links_) {
        if (l->first == oldLine)
            l->first = newLine;
        else if (l->second == oldLine)
            l->second = newLine;
    }
}

} // namespace geometry
