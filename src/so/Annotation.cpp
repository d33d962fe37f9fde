/*
 * Draws loads and supports as Open Inventor nodes: a force becomes a cone and a cylinder, a
 * support up to three cones, one per fixed direction. Annotation holds the position and the use
 * flags per load case; Arrow and Support create their shapes once in build() and afterwards change
 * only field values in update(). For an arrow, placeArrow() takes its sizes from ArrowSizes, the
 * components from drawnForce() and the rotation from turnOnto(). Clones of an arrow register with
 * their source, which passes selection on to them. Arrows also share static state: the list of
 * live arrows, the range of magnitudes and the last drawn length.
 */
#include "so/Annotation.h"

#include "kfx/model/BaseLoad.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/object/Object.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cmath>

namespace so {

// Finds the angles that turn the +y axis, along which Inventor cones and cylinders stand, onto
// (dx, dy, dz). They hold for a turn about z first, then y, then x. For (1, 0, 0) they are 0, 0
// and -pi/2; for (-1, 0, 0) ay becomes pi, which flips the same z turn to the other side.
void axisAngles(double dx, double dy, double dz, bool zeroX, double& ax, double& ay, double& az) {
    ax = std::atan2(dz, dy);
    // Turning back by ax brings the vector into the xy plane: dyp becomes the length of (dy, dz)
    // and dzp is zero but for rounding.
    const double dyp = std::cos(-ax) * dy - std::sin(-ax) * dz;
    const double dzp = std::sin(-ax) * dy + std::cos(-ax) * dz;
    // With dx at zero, atan2 would see only the rounding left in dzp and could return a quarter
    // turn; zeroX suppresses that. Without it the extra turn is about the shape's own axis, which
    // a cone does not show.
    ay = zeroX && kfx::compare(dx, "==", 0.0) ? 0.0 : std::atan2(dzp, dx);
    az = std::atan2(-(std::sin(-ay) * dzp + std::cos(-ay) * dx), dyp);
}

// Gives the force components in global axes. Local components are turned only for a straight line;
// on another shape they pass unchanged, and with no loaded shape the result is zero.
void drawnForce(const kfx::BaseLoad& load, double& fx, double& fy, double& fz) {
    fx = load.FX();
    fy = load.FY();
    fz = load.FZ();
    if (!load.useLocalCoordSys())
        return;
    if (auto* line = dynamic_cast<kfx::StraightLine*>(load.loadedObject())) {
        // If either end point stays null, the components keep their unturned values.
        kfx::Point* first = nullptr;
        kfx::Point* last = nullptr;
        bool clockwise = false;
        line->orientedPoints(first, last, clockwise);
        if (first && last) {
            const geometry::Vector u = kfx::StraightLine::normal(first, last, clockwise);
            // x axis: u turned by -pi/2 about z; y axis: -u.
            fx = load.FX() * u.y() - load.FY() * u.x();
            // With u = (0, 1) the local x axis is (1, 0) and the local y axis (0, -1), so FX = 3,
            // FY = -5 gives fx = 3, fy = 5: a negative FY points along the normal. FZ is not
            // turned.
            fy = -load.FX() * u.x() - load.FY() * u.y();
        }
    } else if (!dynamic_cast<kfx::Shape*>(load.loadedObject())) {
        fx = fy = fz = 0.0;
    }
}

// Sets the three rotation nodes and returns the unit vector of the force, which placeArrow() needs
// to step back from the tip. A zero force yields a zero vector instead of a division by zero.
void turnOnto(SoRotationXYZ* const (&rotations)[3], double fx, double fy, double fz, double& ux, double& uy,
              double& uz) {
    double ax = 0, ay = 0, az = 0;
    axisAngles(fx, fy, fz, false, ax, ay, az);
    rotations[0]->angle.setValue(static_cast<float>(ax));
    rotations[1]->angle.setValue(static_cast<float>(ay));
    rotations[2]->angle.setValue(static_cast<float>(az));
    const double length = std::sqrt(fx * fx + fy * fy + fz * fz);
    ux = length > 0 ? fx / length : 0;
    uy = length > 0 ? fy / length : 0;
    uz = length > 0 ? fz / length : 0;
}

// Sizes follow the characteristic length of the shown project, so arrows keep their proportion to
// the model. With the default settings and L = 10, s is 1.75 and the head 4.375 high.
ArrowSizes ArrowSizes::current(const ViewSettings& settings) {
    ArrowSizes a;
    const double L = so::Project::shownCharacteristicLength();
    a.s = settings.number(QStringLiteral("arrowScale"), 1.0) * L * 0.175;
    a.head = settings.number(QStringLiteral("arrowConeHeight"), 2.5) * a.s;
    a.radius = settings.number(QStringLiteral("arrowConeRadius"), 1.5) * a.s;
    a.shaft = settings.number(QStringLiteral("arrowCylinderHeight"), 0.01) * a.s * 0.2;
    a.shaftRadius = settings.number(QStringLiteral("arrowCylinderRadius"), 5.0) * a.s;
    return a;
}

// Head plus shaft of the arrow placed last, shared by all arrows; an arrow of zero force leaves it
// as it was.
double& lastArrowLength() {
    static double length = 0.0;
    return length;
}

// ---- Annotation ----

Annotation::Annotation(kfx::Object* object) : so::Shape(object), geometry::Point(0.0, 0.0, 0.0) {
    annotationSeparator_ = new SoSeparator;
    addChild(annotationSeparator_);
    setName(QStringLiteral("Arrow"));
    updateColor();
    // Set before init() so that Annotation::update() does not build again. Derived classes
    // therefore cannot rely on this flag and test their own nodes in build().
    built_ = true;
    init();
}

// The copy starts at the origin with no load case marked as used; only the base shape's state and
// the scale come from the other annotation.
Annotation::Annotation(const Annotation& other)
    : so::Shape(other), geometry::Point(0.0, 0.0, 0.0), kfx::MarkerView(), scale_(other.scale_) {
    annotationSeparator_ = new SoSeparator;
    addChild(annotationSeparator_);
    setName(QStringLiteral("Arrow"));
    updateColor();
    built_ = true;
    init();
}

Annotation::~Annotation() { removeChild(annotationSeparator_); }

Annotation* Annotation::clone() const { return new Annotation(*this); }

void Annotation::update() {
    if (!built_)
        build();
}

void Annotation::moveBy(double dx, double dy, double dz) { setXYZ(x() + dx, y() + dy, z() + dz); }

void Annotation::setUsedInCurrentLoadCase(bool used) { setTaken(kfx::currentLoadCaseIndex(), used); }
bool Annotation::isUsedInCurrentLoadCase() const { return isTaken(kfx::currentLoadCaseIndex()); }

// A negative index or one beyond the stored flags counts as not taken.
bool Annotation::isTaken(int loadCase) const {
    return loadCase >= 0 && static_cast<std::size_t>(loadCase) < usedByLoadCase_.size() &&
           usedByLoadCase_[static_cast<std::size_t>(loadCase)];
}

// The list grows on demand: marking case 3 on an empty list makes four entries, with 0 to 2 false.
// A negative index is ignored.
void Annotation::setTaken(int loadCase, bool taken) {
    if (loadCase < 0)
        return;
    if (usedByLoadCase_.size() <= static_cast<std::size_t>(loadCase))
        usedByLoadCase_.resize(static_cast<std::size_t>(loadCase) + 1, false);
    usedByLoadCase_[static_cast<std::size_t>(loadCase)] = taken;
}

// ---- Arrow ----

std::vector<Arrow*>& Arrow::allArrows() {
    static std::vector<Arrow*> all;
    return all;
}
double& Arrow::largestMagnitude() {
    static double value = 0.0;
    return value;
}
double& Arrow::smallestMagnitude() {
    static double value = 1e30;
    return value;
}

void Arrow::updateAll() {
    // Iterates over a copy, since a change to the shared list during an update would invalidate
    // the iterators.
    const std::vector<Arrow*> all = allArrows();
    for (Arrow* a : all)
        a->update();
}

void Arrow::registerLoad(double fx, double fy, double fz) {
    registerMagnitude(std::sqrt(fx * fx + fy * fy + fz * fz));
}

// Widens the shared range and redraws every arrow when a bound moves. A first magnitude of 5 sets
// both bounds and so redraws twice; a following 3 moves only the lower one. Zero can never become
// the smallest magnitude.
void Arrow::registerMagnitude(double m) {
    if (m > largestMagnitude()) {
        largestMagnitude() = m;
        updateAll();
    }
    if (m > 0.0 && m < smallestMagnitude()) {
        smallestMagnitude() = m;
        updateAll();
    }
}

void Arrow::construct() {
    arrowSeparator_ = new SoSeparator;
    // The arrow's own reference keeps the node alive whether or not it has a parent; the
    // destructor releases it.
    arrowSeparator_->ref();
    allArrows().push_back(this);
    setName(QStringLiteral("Arrow"));
}

Arrow::Arrow(kfx::Object* load) : Annotation(load) {
    construct();
    updateColor();
    update();
    init();
    setPickable(false);
}

// Makes a copy that is drawn in the scene: unlike the constructor from a load, it attaches the
// arrow's separator and enters itself with the project root. It also joins the source's copies_,
// through which selection reaches it.
Arrow::Arrow(Arrow* source) : Annotation(*source), source_(source) {
    Base::detachFromParent();
    construct();
    addChild(arrowSeparator_);
    if (Project* root = sceneRoot())
        root->addLoad(this, loadSlot_);
    updateColor();
    update();
    init();
    source->copies_.push_back(this);
    so::Shape::setColor(source->defaultColor(), Default);
    so::Shape::setColor(source->selectColor(), Select);
    setDrawStyle(Filled);
}

// Undoes the registrations made on construction. Leaving this arrow in allArrows() or in its
// source's copies_ would let updateAll() or select() call a destroyed object.
Arrow::~Arrow() {
    Project::removeLoad(loadSlot_);
    auto& all = allArrows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (headSeparator_) {
        headSeparator_->removeAllChildren();
        shaftSeparator_->removeAllChildren();
    }
    arrowSeparator_->removeAllChildren();
    removeChild(arrowSeparator_);
    arrowSeparator_->unref();
    if (source_) {
        auto& siblings = source_->copies_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // The copies belong to the shapes that placed them; they only forget their template.
    for (Arrow* copy : copies_)
        copy->source_ = nullptr;
}

// The const_cast is needed because the new arrow adds itself to this one's copies_.
Annotation* Arrow::clone() const { return new Arrow(const_cast<Arrow*>(this)); }

// Shifts only the drawing; the arrow's own coordinates stay. The node is made at the first
// non-zero shift, and a later zero shift resets it instead of removing it.
void Arrow::setShownOffset(const geometry::Vector& by) {
    kfx::MarkerView::setShownOffset(by);
    if (!shownShift_) {
        if (by.x() == 0.0 && by.y() == 0.0 && by.z() == 0.0)
            return;
        shownShift_ = new SoTranslation;
        // At index 0 it comes before the head and shaft separators and so moves both, even if
        // build() runs later.
        arrowSeparator_->insertChild(shownShift_, 0);
    }
    shownShift_->translation.setValue(static_cast<float>(by.x()), static_cast<float>(by.y()),
                                      static_cast<float>(by.z()));
}

// Creates the nodes once; headSeparator_ tells whether they exist, because the base constructor
// has already set built_.
void Arrow::build() {
    if (headSeparator_) {
        built_ = true;
        return;
    }
    built_ = true;
    headSeparator_ = new SoSeparator;
    shaftSeparator_ = new SoSeparator;
    cone_ = new SoCone;
    leadPicksHere(cone_);
    cylinder_ = new SoCylinder;
    leadPicksHere(cylinder_);
    headTranslation_ = new SoTranslation;
    shaftTranslation_ = new SoTranslation;
    for (int i = 0; i < 3; ++i) {
        rotations_[i] = new SoRotationXYZ;
        // The values 0, 1 and 2 are the X, Y and Z axes of SoRotationXYZ.
        rotations_[i]->axis.setValue(i);
    }
    arrowSeparator_->addChild(headSeparator_);
    arrowSeparator_->addChild(shaftSeparator_);
    headSeparator_->addChild(headTranslation_);
    shaftSeparator_->addChild(shaftTranslation_);
    // Head and shaft share the rotation nodes, so one set of angles turns both. Inventor applies
    // the transform nearest the shape first, hence z, y, x and then the translation, as
    // axisAngles() expects.
    for (SoRotationXYZ* r : rotations_) {
        headSeparator_->addChild(r);
        shaftSeparator_->addChild(r);
    }
    headSeparator_->addChild(cone_);
    shaftSeparator_->addChild(cylinder_);
}

void Arrow::update() {
    if (reading())
        return;
    if (!headSeparator_)
        build();
    if (!object_)
        return;
    placeArrow();
    // A selected owner has its arrow selected again after each redraw.
    kfx::Object* owner = object_->selectionOwner();
    if (const kfx::Selection* selection = owner ? kfx::Selection::holding(*owner) : nullptr;
        selection && selection->contains(owner))
        select();
}

void Arrow::placeArrow() {
    const auto* load = dynamic_cast<const kfx::BaseLoad*>(object_);
    if (!load)
        return;
    if (kfx::compare(load->FX(), "==", 0.0) && kfx::compare(load->FY(), "==", 0.0) &&
        kfx::compare(load->FZ(), "==", 0.0)) {
        // A zero force has no direction, so the shapes shrink to nothing while their nodes stay
        // for a later update.
        cone_->bottomRadius.setValue(0);
        cone_->height.setValue(0);
        cylinder_->radius.setValue(0);
        cylinder_->height.setValue(0);
        return;
    }
    const ArrowSizes a = ArrowSizes::current(settings());
    cylinder_->radius.setValue(static_cast<float>(a.shaftRadius));
    cone_->bottomRadius.setValue(static_cast<float>(a.radius));
    cone_->height.setValue(static_cast<float>(a.head));
    cylinder_->height.setValue(static_cast<float>(a.shaft));
    const double h = cone_->height.getValue(), c = cylinder_->height.getValue();
    lastArrowLength() = h + c;
    double fx = 0, fy = 0, fz = 0, ux = 0, uy = 0, uz = 0;
    drawnForce(*load, fx, fy, fz);
    turnOnto(rotations_, fx, fy, fz, ux, uy, uz);
    const double px = x(), py = y(), pz = z();
    // Inventor centres both shapes on their origin, so stepping back half the head's height puts
    // the tip on the point. With h = 2, c = 4 and a force along +x at the origin, the head is
    // centred at x = -1 and the shaft at -4, reaching from -6 to the head's base at -2.
    headTranslation_->translation.setValue(static_cast<float>(px - h / 2 * ux),
                                           static_cast<float>(py - h / 2 * uy),
                                           static_cast<float>(pz - h / 2 * uz));
    const double back = h / 2 + (h + c) / 2;
    shaftTranslation_->translation.setValue(static_cast<float>(px - back * ux),
                                            static_cast<float>(py - back * uy),
                                            static_cast<float>(pz - back * uz));
}

// Selection goes from a source to its copies, not back from a copy to its source.
void Arrow::select() {
    Annotation::select();
    for (Arrow* copy : copies_)
        copy->select();
}

void Arrow::deselect() {
    Annotation::deselect();
    for (Arrow* copy : copies_)
        copy->deselect();
}

// ---- Support ----

void Support::construct() {
    supportSeparator_ = new SoSeparator;
    addChild(supportSeparator_);
    Base::detachFromParent();
    if (Project* root = sceneRoot())
        root->addSupport(this, supportSlot_);
    setName(QStringLiteral("Support"));
    updateColor();
    update();
    init();
}

Support::Support(kfx::Object* support) : Annotation(support) { construct(); }
Support::Support(const Support& other) : Annotation(other) { construct(); }

Support::~Support() {
    Project::removeSupport(supportSlot_);
    for (SoSeparator* s : coneSeparators_)
        if (s)
            s->removeAllChildren();
    supportSeparator_->removeAllChildren();
    removeChild(supportSeparator_);
}

// Each direction gets its own separator, which keeps its rotations and translation from affecting
// the other cones; position_ stands before them and moves all three.
void Support::build() {
    if (position_) {
        built_ = true;
        return;
    }
    built_ = true;
    position_ = new SoTranslation;
    supportSeparator_->addChild(position_);
    for (int i = 0; i < 3; ++i) {
        coneSeparators_[i] = new SoSeparator;
        cones_[i] = new SoCone;
        leadPicksHere(cones_[i]);
        coneTranslations_[i] = new SoTranslation;
        // Taken by reference so that the new nodes are stored in the array.
        for (SoRotation*& r : rotations_[i])
            r = new SoRotation;
        supportSeparator_->addChild(coneSeparators_[i]);
        for (SoRotation* r : rotations_[i])
            coneSeparators_[i]->addChild(r);
        coneSeparators_[i]->addChild(coneTranslations_[i]);
        coneSeparators_[i]->addChild(cones_[i]);
    }
}

void Support::update() {
    if (reading())
        return;
    if (!position_)
        build();
    // A cone points along +y. The turn about z points the first one along +x and the turn about x
    // points the third along +z; the second needs none.
    rotations_[0][2]->rotation.setValue(SbVec3f(0, 0, 1), static_cast<float>(M_PI * -0.5));
    rotations_[2][0]->rotation.setValue(SbVec3f(1, 0, 0), static_cast<float>(M_PI * 0.5));
    position_->translation.setValue(static_cast<float>(x()), static_cast<float>(y()),
                                    static_cast<float>(z()));
    for (int i = 0; i < 3; ++i)
        coneTranslations_[i]->translation.setValue(0.0f, -0.5f * cones_[i]->height.getValue(), 0.0f);
    placeCones();
}

// Shows a cone for each fixed direction and shrinks the others to zero size. If the object is not
// a support, all three vanish.
void Support::placeCones() {
    const auto* support = dynamic_cast<const kfx::BaseSupport*>(object_);
    const bool fixed[3] = {support && support->isXFixed(), support && support->isYFixed(),
                           support && support->isZFixed()};
    const float height = static_cast<float>(settings().number(QStringLiteral("supportConeHeight"), 0.15));
    const float radius = static_cast<float>(settings().number(QStringLiteral("supportConeRadius"), 0.1));
    for (int i = 0; i < 3; ++i) {
        cones_[i]->height.setValue(fixed[i] ? height : 0.0f);
        cones_[i]->bottomRadius.setValue(fixed[i] ? radius : 0.0f);
        // Repeated here because the height has just changed: at 0.15 the centre lies at -0.075,
        // which keeps the apex on the support point.
        coneTranslations_[i]->translation.setValue(0.0f, -0.5f * cones_[i]->height.getValue(), 0.0f);
    }
}

// Makes picks on the cones lead to another view; a null view clears their user data instead. Cones
// not yet built are skipped.
void Support::setPickTarget(Base* view) {
    for (SoCone* c : cones_)
        if (c && view)
            view->leadPicksHere(c);
        else if (c)
            c->setUserData(nullptr);
}

} // namespace so
