/*
 * Draws a line through two model points as a two-point line set under its own separator. The
 * constructor places the view in the scene through slot_ and builds the nodes once; update() then
 * copies the points' positions into them. Later updates rewrite those two coordinates and, when
 * the line's group has changed, move the view there first.
 */
#include "so/ConstructionLine.h"

#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

namespace so {

// The base constructor attaches by its own rule, so that is undone first; attachToParent() then
// puts the view into its construction-line group.
ConstructionLine::ConstructionLine(kfx::Object* line) : Facet(line) {
    Base::detachFromParent();
    lineSeparator_ = new SoSeparator;
    addChild(lineSeparator_);
    attachToParent();
    setName(QStringLiteral("Line"));
    updateColor();
    build();
    if (!settings().flag(QStringLiteral("viewLines"), true))
        hide();
    init();
    update();
}

// The slot is given up first, while the nodes still exist. lineSeparator_ is a plain pointer kept
// alive by its parent, so it must not be used after removeChild().
ConstructionLine::~ConstructionLine() {
    detachFromParent();
    lineSeparator_->removeAllChildren();
    removeChild(lineSeparator_);
}

kfx::ConstructionLine* ConstructionLine::line() const {
    return dynamic_cast<kfx::ConstructionLine*>(object_);
}

void ConstructionLine::attachToParent() {
    if (Project* root = sceneRoot()) {
        detachFromParent();
        root->addConstructionLine(this, slot_);
    }
}

void ConstructionLine::detachFromParent() {
    Project::removeConstructionLine(slot_);
    Base::detachFromParent();
}

void ConstructionLine::build() {
    if (built_)
        return;
    // Set before the update() below, which would otherwise call build() again and recurse.
    built_ = true;
    lineStyle_ = new SoDrawStyle;
    lineStyle_->linePattern.setValue(0xFF18);
    lineSeparator_->addChild(lineStyle_);
    coordinates_ = new SoCoordinate3;
    lineSeparator_->addChild(coordinates_);
    lineSet_ = new SoIndexedLineSet;
    const int32_t indices[] = {0, 1, -1};
    lineSet_->coordIndex.setValues(0, 3, indices);
    lineSeparator_->addChild(lineSet_);
    leadPicksHere(lineSet_);
    update();
}

void ConstructionLine::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::ConstructionLine* l = line();
    if (!l || !l->firstPoint() || !l->lastPoint())
        return;
    // A view made before its line joined a project, or whose line changed between finite and
    // infinite, takes its place in the scene root now.
    if (isShown())
        if (Project* root = sceneRoot(); root && slot_.group() != root->constructionLineGroup(this))
            root->addConstructionLine(this, slot_);
    const kfx::Point* p1 = l->firstPoint();
    const kfx::Point* p2 = l->lastPoint();
    double ax = p1->x(), ay = p1->y(), bx = p2->x(), by = p2->y();
    // For points (0, 0) and (10, 0) the middle is (5, 0) and the direction (-1, 0), so the ends
    // become (-99995, 0) and (100005, 0).
    if (l->isInfinitView()) {
        const double mx = (ax + bx) / 2.0, my = (ay + by) / 2.0;
        double dx = ax - bx, dy = ay - by, dz = p1->z() - p2->z();
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (length > 0.0) {
            dx /= length;
            dy /= length;
        } else {
            // Coinciding points have no direction: both ends fall on the middle, without a
            // division by zero.
            dx = dy = 0.0;
        }
        ax = mx + 100000.0 * dx;
        ay = my + 100000.0 * dy;
        bx = mx - 100000.0 * dx;
        by = my - 100000.0 * dy;
    }
    coordinates_->point.set1Value(0, static_cast<float>(ax), static_cast<float>(ay), 0.01f);
    coordinates_->point.set1Value(1, static_cast<float>(bx), static_cast<float>(by), 0.01f);
    coordinates_->point.setNum(2);
    lineStyle_->linePattern.setValue(0xFF18);
}

} // namespace so
