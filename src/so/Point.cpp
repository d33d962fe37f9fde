/*
 * Draws a model point as a dot, a sphere or a cylinder, with the nodes made once in build and
 * swapped under one separator. Model changes arrive through update, which writes the position into
 * the nodes of the current kind and passes it on to the support marker. The showAs methods go
 * through switchTo, which detaches the old nodes, changes the kind and attaches the new ones, in
 * that order because both steps read markerKind_. The swapped nodes carry a reference of their
 * own, so they survive while out of the scene.
 */
#include "so/Point.h"

#include "kfx/shapes/Point.h"
#include "so/Annotation.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <cmath>

namespace so {

namespace {
// One node serves all point views; its own reference keeps it alive when the last separator
// holding it goes.
SoComplexity* sharedComplexity() {
    static SoComplexity* complexity = [] {
        auto* c = new SoComplexity;
        c->ref();
        return c;
    }();
    return complexity;
}
} // namespace

// Made whole out of the scene, and hung in once unless it starts hidden.
Point::Point(kfx::Object* point) : Shape(point, false) {
    markerSeparator_ = new SoSeparator;
    addChild(markerSeparator_);
    markerSeparator_->addChild(sharedComplexity());
    radius_ = settings().number(QStringLiteral("pointDefaultRadius"), 0.1);
    height_ = settings().number(QStringLiteral("pointDefaultHeight"), 0.11);
    setName(QStringLiteral("Point"));
    // A build that still finds Unset hangs in the dot, whatever pointIsDot says.
    markerKind_ = Unset;
    updateColor();
    update();
    if (!settings().flag(QStringLiteral("viewPoints"), false))
        hide();
    init();
    if (!isHidden())
        attachToParent();
}

Point::~Point() {
    supportMarker_.reset();
    markerSeparator_->removeAllChildren();
    // The references taken in build; the nodes are null if build never ran. vertexProperty_ is not
    // listed because pointSet_'s field holds it.
    for (SoNode* n : std::initializer_list<SoNode*>{pointSet_, translation_, sphere_, rotation_, cylinder_})
        if (n)
            n->unref();
    removeChild(markerSeparator_);
}

kfx::Point* Point::point() const { return dynamic_cast<kfx::Point*>(object_); }

void Point::select() {
    Shape::select();
    showWhilePicked();
}

void Point::deselect() {
    Shape::deselect();
    endShowWhilePicked();
}

void Point::resetColors() {
    setColor(settings().colour(QStringLiteral("pointDefaultColor"), 0x00FF00FFu), Default);
    setColor(settings().colour(QStringLiteral("pointSelectColor"), 0xC445C4FFu), Select);
}

void Point::build() {
    built_ = true;
    vertexProperty_ = new SoVertexProperty;
    pointSet_ = new SoPointSet;
    translation_ = new SoTranslation;
    rotation_ = new SoRotation;
    sphere_ = new SoSphere;
    cylinder_ = new SoCylinder;
    auto* markerStyle = new SoDrawStyle;
    markerStyle->pointSize.setValue(10.0f);
    markerSeparator_->addChild(markerStyle);
    for (SoNode* n : std::initializer_list<SoNode*>{pointSet_, sphere_, translation_, rotation_, cylinder_})
        n->ref();
    // SoCylinder stands along y; a quarter turn about x brings its axis onto z.
    rotation_->rotation.setValue(SbVec3f(1, 0, 0), static_cast<float>(M_PI * 0.5));
    for (SoNode* n : std::initializer_list<SoNode*>{pointSet_, sphere_, cylinder_})
        leadPicksHere(n);
    if (settings().flag(QStringLiteral("pointIsDot"), true) || markerKind_ == Unset) {
        markerKind_ = Dot;
        markerSeparator_->addChild(pointSet_);
    }
}

void Point::update() {
    // Returns before building, so a view can exist with its nodes still null; the destructor and
    // attachMarker allow for that.
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::Point* p = point();
    if (!p)
        return;
    const float x = static_cast<float>(p->x()), y = static_cast<float>(p->y()),
                z = static_cast<float>(p->z());
    if (markerKind_ != Dot) {
        translation_->translation.setValue(x, y, z);
        sphere_->radius.setValue(static_cast<float>(radius_));
        cylinder_->radius.setValue(static_cast<float>(radius_));
        cylinder_->height.setValue(static_cast<float>(height_));
        setDrawStyle(Filled);
    } else {
        vertexProperty_->vertex.set1Value(0, x, y, z);
        pointSet_->vertexProperty.setValue(vertexProperty_);
        setDrawStyle(Points);
    }
    if (supportMarker_) {
        supportMarker_->setXYZ(p->x(), p->y(), p->z());
        supportMarker_->update();
    }
}

void Point::detachMarker() {
    const auto drop = [this](SoNode* n) {
        const int index = n ? markerSeparator_->findChild(n) : -1;
        if (index >= 0)
            markerSeparator_->removeChild(index);
    };
    switch (markerKind_) {
    case Dot:
        drop(pointSet_);
        break;
    case Sphere:
        drop(translation_);
        drop(sphere_);
        break;
    case Cylinder:
        drop(translation_);
        drop(rotation_);
        drop(cylinder_);
        break;
    default:
        break;
    }
}

void Point::attachMarker() {
    if (!built_)
        build();
    switch (markerKind_) {
    case Dot:
        // build, if called just above, may have hung the dot in already.
        if (markerSeparator_->findChild(pointSet_) < 0)
            markerSeparator_->addChild(pointSet_);
        break;
    case Sphere:
        markerSeparator_->addChild(translation_);
        markerSeparator_->addChild(sphere_);
        break;
    case Cylinder:
        // The translation must come first, since each transform acts in the frame of those before
        // it. With the rotation ahead, a point at (0, 1, 0) would be drawn at (0, 0, 1).
        markerSeparator_->addChild(translation_);
        markerSeparator_->addChild(rotation_);
        markerSeparator_->addChild(cylinder_);
        break;
    default:
        break;
    }
    update();
}

void Point::switchTo(int kind) {
    if (markerKind_ == kind)
        return;
    detachMarker();
    markerKind_ = kind;
    attachMarker();
}

void Point::showAsDot() { switchTo(Dot); }
void Point::showAsSphere() { switchTo(Sphere); }
void Point::showAsCylinder() { switchTo(Cylinder); }

void Point::setRadius(double radius) {
    if (radius == radius_)
        return;
    // This tests the stored radius, not the new one. From 0.1, setRadius(1500) stores 0 and keeps
    // the marker kind; a following setRadius(0.2) switches to the dot and leaves 0 stored.
    if (radius_ == 0.0) {
        showAsDot();
        return;
    }
    if (radius >= 1000.0 || radius < 0.0)
        radius = 0.0;
    radius_ = radius;
    update();
}

// Only the cylinder uses the height, but it is stored for any marker, and attachMarker's update
// applies it after a later switch.
void Point::setHeight(double height) {
    if (height == height_)
        return;
    height_ = height;
    update();
}

void Point::hatch(kfx::Object* support) {
    supportMarker_.reset();
    supportMarker_ = std::make_unique<Support>(support);
    supportMarker_->setPickTarget(this);
    // Without a model point the marker gets its position from a later update, as it does when the
    // point moves.
    if (const kfx::Point* p = point())
        supportMarker_->setXYZ(p->x(), p->y(), p->z());
}

} // namespace so
