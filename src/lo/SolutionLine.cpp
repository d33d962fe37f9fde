/*
 * Draws a member's line at a fixed height and keeps its style and hidden state apart from the
 * view, which may not exist yet. Setters store the value and push it at once if there is a view;
 * otherwise createView pushes it later.
 */
#include "lo/SolutionLine.h"

#include "kfx/shapes/Point.h"
#include "kfx/shapes/ShapeView.h"
#include "lo/Connection.h"

namespace lo {

namespace {
// The z of the given point is dropped: (2, 3, 5) becomes (2, 3, 0.01).
geometry::Point raised(const geometry::Point& p) {
    return geometry::Point(p.x(), p.y(), SolutionLine::height);
}
} // namespace

SolutionLine::SolutionLine(const geometry::Point& start, const geometry::Point& end, const Connection* member,
                           const kfx::ProjectContext* madeForProject)
    : kfx::StraightLine(raised(start), raised(end), madeForProject), member_(member) {}

kfx::Object* SolutionLine::selectionOwner() {
    if (kfx::Object* member = member_.get())
        return member;
    return kfx::StraightLine::selectionOwner();
}

void SolutionLine::createView() {
    // The base call comes first, since pushStyle needs the current view.
    kfx::StraightLine::createView();
    pushStyle();
}

void SolutionLine::keepOutOfSight() {
    // The flag outlasts this call: showView and placeView test it later.
    outOfSight_ = true;
    hideView();
}

void SolutionLine::showView() {
    if (!outOfSight_)
        kfx::StraightLine::showView();
}

void SolutionLine::placeView(kfx::Parent* parent) {
    kfx::StraightLine::placeView(parent);
    if (outOfSight_)
        hideView();
}

bool SolutionLine::drawsChildView(const kfx::Object& child) const {
    return !dynamic_cast<const kfx::Point*>(&child);
}

void SolutionLine::setLineWidth(double width) {
    lineWidth_ = width;
    pushStyle();
}

void SolutionLine::setArcAngle(double angle) {
    arcAngle_ = angle;
    pushStyle();
}

void SolutionLine::pushStyle() {
    auto* view = dynamic_cast<kfx::ShapeView*>(currentView());
    // Without a view nothing is lost, as the fields hold the style until createView runs.
    if (!view)
        return;
    view->setLineWidth(lineWidth_);
    if (arcAngle_ != 0.0)
        view->setArcAngle(arcAngle_);
    view->redraw();
}

} // namespace lo
