/*
 * Builds the Coin nodes that draw a load as arrows, and registers the view that makes them. An
 * arrow is modelled once, with its tip at the origin, in the constructor; after that, moving it
 * sets a translation node, recolouring it a material node, and showing or hiding it the switch at
 * its root. createMarker() hangs new arrows under the view's content() and fixes their direction
 * and length at that moment.
 */
#include "dlo/gui/LoadViews.h"

#include "eng/Load.h"
#include "eng/ZoneView.h"
#include "kfx/shapes/Shape.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <typeindex>

namespace dlo {

namespace {
/// The head's length as a share of the arrow's.
constexpr double headShare = 0.25;

// Drops z and normalises the rest: (3, -4, 7) has length 5 and gives (0.6, -0.8, 0). The negated
// test also sends a NaN length to the downward default, so no division by zero or NaN follows.
geometry::Vector planeDirection(const geometry::Vector& force) {
    const double length = std::hypot(force.x(), force.y());
    if (!(length > 0.0))
        return geometry::Vector(0.0, -1.0, 0.0);
    return geometry::Vector(force.x() / length, force.y() / length, 0.0);
}
} // namespace

LoadArrowView::LoadArrowView(SoGroup& parent, const geometry::Vector& direction, double length)
    : parent_(&parent), direction_(planeDirection(direction)) {
    // The destructor searches this group, so it has to live at least as long as the arrow.
    parent_->ref();
    root_ = new SoSwitch;
    // Coin nodes start with a count of zero; without this reference, removing the switch from the
    // parent would delete it while root_ is still in use.
    root_->ref();
    auto* arrow = new SoSeparator;
    root_->addChild(arrow);
    root_->whichChild.setValue(0);
    // Material and translation come before the shapes because Coin applies a property node to the
    // siblings traversed after it.
    material_ = new SoMaterial;
    arrow->addChild(material_);
    place_ = new SoTranslation;
    arrow->addChild(place_);

    // Tip at the origin, tail a length back along the direction.
    const double dx = direction_.x(), dy = direction_.y();
    const double head = headShare * length;
    // Half the head's width, at right angles to the direction. For length 1 pointing straight
    // down, head is 0.25 and nx is 0.125: the shaft runs from (0, 1) to (0, 0.25) and the head's
    // base corners are (0.125, 0.25) and (-0.125, 0.25).
    const double nx = -dy * head / 2, ny = dx * head / 2;
    const auto at = [](double x, double y) {
        return SbVec3f(static_cast<float>(x), static_cast<float>(y), 0.0f);
    };
    auto* shaft = new SoSeparator;
    auto* shaftPoints = new SoCoordinate3;
    shaftPoints->point.set1Value(0, at(-dx * length, -dy * length));
    shaftPoints->point.set1Value(1, at(-dx * head, -dy * head));
    shaft->addChild(shaftPoints);
    auto* line = new SoLineSet;
    line->numVertices.setValue(2);
    shaft->addChild(line);
    arrow->addChild(shaft);
    auto* tip = new SoSeparator;
    auto* tipPoints = new SoCoordinate3;
    tipPoints->point.set1Value(0, at(0.0, 0.0));
    tipPoints->point.set1Value(1, at(-dx * head + nx, -dy * head + ny));
    tipPoints->point.set1Value(2, at(-dx * head - nx, -dy * head - ny));
    tip->addChild(tipPoints);
    auto* triangle = new SoFaceSet;
    triangle->numVertices.setValue(3);
    tip->addChild(triangle);
    arrow->addChild(tip);

    // Opaque green until a caller sets another colour; material_ must exist by now.
    setColor(1, kfx::Color(0, 255, 0, 255));
    parent_->addChild(root_);
}

LoadArrowView::~LoadArrowView() {
    // The index is negative when the group no longer holds the arrow, for example after its
    // children were removed; then only the references are given back.
    const int index = parent_->findChild(root_);
    if (index >= 0)
        parent_->removeChild(index);
    root_->unref();
    parent_->unref();
}

void LoadArrowView::setTranslation(const geometry::Point& at) {
    kfx::MarkerView::setTranslation(at);
    place_->translation.setValue(static_cast<float>(at.x()), static_cast<float>(at.y()),
                                 static_cast<float>(at.z()));
}

void LoadArrowView::setColor(int kind, const kfx::Color& color) {
    if (kind != 1)
        return;
    material_->diffuseColor.setValue(color.red() / 255.0f, color.green() / 255.0f, color.blue() / 255.0f);
    material_->transparency.setValue(1.0f - color.alpha() / 255.0f);
}

void LoadArrowView::show() { root_->whichChild.setValue(0); }

void LoadArrowView::hide() { root_->whichChild.setValue(SO_SWITCH_NONE); }

bool LoadArrowView::isShown() const { return root_->whichChild.getValue() == 0; }

// load_ is bound before update() runs, since createMarker() reads the force through it.
LoadArrowsView::LoadArrowsView(eng::Load& load) : load_(load) { update(); }

kfx::MarkerView* LoadArrowsView::createMarker() {
    const auto& size = eng::ZoneInterface::arrowSize();
    // Read anew for each marker, so a changed size affects later arrows and leaves existing ones
    // as they are.
    const double length = size ? size() : 0.05 * kfx::Shape::characteristicLength();
    return new LoadArrowView(*content(), load_.force(), length);
}

void registerLoadViews() {
    if (!SoDB::isInitialized())
        SoDB::init();
    // The static_cast relies on the factory calling this function only for objects registered
    // under the type index of eng::Load.
    kfx::ViewFactory::registerView(std::type_index(typeid(eng::Load)), [](kfx::Object& object) {
        return new LoadArrowsView(static_cast<eng::Load&>(object));
    });
}

} // namespace dlo
