#include "so/Base.h"

#include "geometry/Coordinate.h"
#include "kfx/app/Project.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/object/Object.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Diagnostic.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoPickStyle.h>

#include <algorithm>
#include <sstream>

namespace so {

// ---- Base ----

QuietBuild::QuietBuild(SoGroup* group) : group_(group), quietened_(group && group->isNotifyEnabled()) {
    if (quietened_)
        group_->enableNotify(FALSE);
}

QuietBuild::~QuietBuild() {
    if (!quietened_)
        return;
    group_->enableNotify(TRUE);
    group_->touch();
}

// A view's group is whole before it hangs in its parent's: its style goes in first.
Base::Base(kfx::Object* object) : Base(object, true) {}

Base::Base(kfx::Object* object, bool attach) : object_(object) {
    rootGroup_ = new SoGroup;
    rootGroup_->ref();
    createDrawStyle(nullptr);
    if (attach)
        attachToParent();
}

Base::Base(const Base& other)
    : eng::ZoneShapeView(other), object_(other.object_), state_(other.state_),
      restoreStyle_(other.restoreStyle_) {
    rootGroup_ = new SoGroup;
    rootGroup_->ref();
    createDrawStyle(other.drawStyleNode_);
    attachToParent();
}

void Base::createDrawStyle(const SoDrawStyle* copyOf) {
    drawStyleNode_ = new SoDrawStyle;
    if (copyOf) {
        drawStyleNode_->style.setValue(copyOf->style.getValue());
        drawStyleNode_->pointSize.setValue(copyOf->pointSize.getValue());
        drawStyleNode_->lineWidth.setValue(copyOf->lineWidth.getValue());
    } else {
        const ViewSettings& values = settings();
        drawStyleNode_->style.setValue(values.integer(QStringLiteral("drawStyle"), 0));
        drawStyleNode_->lineWidth.setValue(
            values.lineWidthLimits().clamp(values.number(QStringLiteral("lineWidth"), 2.0)));
        drawStyleNode_->pointSize.setValue(
            values.pointSizeLimits().clamp(values.number(QStringLiteral("pointSize"), 2.0)));
    }
    rootGroup_->addChild(drawStyleNode_);
}

Base::~Base() {
    for (SoNode* node : pickNodes_) {
        if (node->getUserData() == static_cast<Base*>(this))
            node->setUserData(nullptr);
        node->unref();
    }
    const int index = rootGroup_->findChild(drawStyleNode_);
    if (index >= 0)
        rootGroup_->removeChild(index);
    detachFromParent();
    rootGroup_->unref();
}

void Base::leadPicksHere(SoNode* node) {
    if (!node)
        return;
    node->setUserData(this);
    // A view that draws itself anew makes new nodes: those that only this list still holds are
    // in no scene and no path, and are let go once the list has doubled. A view's own building
    // links its few nodes before it adds them, far below the size at which that happens.
    if (pickNodes_.size() >= 64 && pickNodes_.size() >= 2 * pickNodesPruned_) {
        const auto unused = std::remove_if(pickNodes_.begin(), pickNodes_.end(), [this](SoNode* n) {
            if (n->getRefCount() > 1)
                return false;
            if (n->getUserData() == static_cast<Base*>(this))
                n->setUserData(nullptr);
            n->unref();
            return true;
        });
        pickNodes_.erase(unused, pickNodes_.end());
        pickNodesPruned_ = pickNodes_.size();
    }
    node->ref();
    pickNodes_.push_back(node);
}

bool Base::reading() { return kfx::Project::isReading(); }

ViewSettings& Base::settings() const {
    // A scene root keeps the settings of its scene; asking the project for its view here would
    // make a second root while the first is being built. (Only a project is its own context.)
    if (!object_ || !object_->projectContext())
        if (Project* root = sceneRoot(); root && root != this)
            return root->settings();
    if (!ownSettings_)
        ownSettings_ = std::make_unique<ViewSettings>();
    return *ownSettings_;
}

Project* Base::sceneRoot() const {
    // As with the parent's view, the project's view is made when it does not exist yet.
    // The project is the first of the chain that is its own context: asked level by level, the
    // cast across the libraries' classes cost more than the view it looked for.
    for (kfx::Parent* at = object_; at; at = at->parent())
        if (kfx::ProjectContext* context = at->projectContext()) {
            auto* project = dynamic_cast<kfx::Project*>(context);
            return project ? dynamic_cast<Project*>(project->view()) : nullptr;
        }
    return nullptr;
}

// ---- GroupSlot ----

void GroupSlot::place(SoGroup* group, SoNode* node) {
    clear();
    if (!group || !node)
        return;
    group->ref();
    node->ref();
    group->addChild(node);
    group_ = group;
    node_ = node;
}

void GroupSlot::clear() {
    if (!group_)
        return;
    const int index = group_->findChild(node_);
    if (index >= 0)
        group_->removeChild(index);
    node_->unref();
    group_->unref();
    group_ = nullptr;
    node_ = nullptr;
}

void Base::hide() {
    if (state_ != HiddenLockedPersistent)
        state_ = Hidden;
    drawStyleNode_->style.setValue(SoDrawStyle::INVISIBLE);
    detachFromParent();
}

void Base::hideAttached() {
    if (state_ != HiddenLockedPersistent)
        state_ = Hidden;
    drawStyleNode_->style.setValue(SoDrawStyle::INVISIBLE);
}

void Base::show() {
    if (state_ != Hidden)
        return;
    drawStyleNode_->style.setValue(restoreStyle_);
    state_ = Shown;
    shownWhilePicked_ = false;
    attachToParent();
}

void Base::showWhilePicked() {
    if (state_ != Hidden)
        return;
    shownWhilePicked_ = true;
    drawStyleNode_->style.setValue(restoreStyle_);
    attachToParent();
}

void Base::endShowWhilePicked() {
    if (!shownWhilePicked_)
        return;
    shownWhilePicked_ = false;
    if (state_ == Hidden) {
        drawStyleNode_->style.setValue(SoDrawStyle::INVISIBLE);
        detachFromParent();
    }
}

void Base::showAttached() {
    if (state_ != Hidden)
        return;
    drawStyleNode_->style.setValue(restoreStyle_);
    state_ = Shown;
}

bool Base::isHidden() const {
    return state_ == Hidden || state_ == HiddenLocked || state_ == HiddenLockedPersistent;
}
bool Base::isShown() const { return state_ == Shown || state_ == ShownLocked; }

void Base::lockHidden() {
    state_ = Shown;
    hide();
    state_ = HiddenLocked;
}

void Base::lockHiddenPersistent() {
    state_ = Shown;
    hide();
    state_ = HiddenLockedPersistent;
}

void Base::lockShown() {
    state_ = Hidden;
    show();
    state_ = ShownLocked;
}

void Base::setColor(int red, int green, int blue, int alpha, unsigned kinds) {
    setColor(kfx::Color(red, green, blue, alpha), kinds);
}

void Base::setColor(const kfx::Color& color, unsigned kinds) { setColor(color.toHex(), kinds); }
void Base::setColor(unsigned, unsigned) {}

kfx::Color Base::color(unsigned) const { return kfx::Color(0, 0, 0, 255); }

QString Base::name() const { return QString::fromUtf8(rootGroup_->getName().getString()); }
void Base::setName(const QString& name) { rootGroup_->setName(SbName(name.toUtf8().constData())); }

void Base::addChild(SoNode* node) {
    if (node && rootGroup_->findChild(node) < 0)
        rootGroup_->addChild(node);
}

void Base::addChild(Base* view) {
    if (!view)
        return;
    addChild(view->rootGroup());
    if (view->parentGroup_ != rootGroup_) {
        if (view->parentGroup_) {
            const int index = view->parentGroup_->findChild(view->rootGroup());
            if (index >= 0)
                view->parentGroup_->removeChild(index);
        }
        view->setParentGroup(rootGroup_);
    }
}

void Base::addChild(kfx::ObjectView* child) {
    auto* view = dynamic_cast<Base*>(child);
    if (!view || !view->followsModelParent())
        return;
    // A child its parent draws itself hangs nowhere.
    if (object_ && view->object() && !object_->drawsChildView(*view->object()))
        return;
    addChild(view);
}

void Base::removeChild(SoNode* node) {
    const int index = node ? rootGroup_->findChild(node) : -1;
    if (index >= 0)
        rootGroup_->removeChild(index);
}

void Base::removeChild(Base* view) {
    if (!view)
        return;
    removeChild(view->rootGroup());
    if (view->parentGroup_ == rootGroup_)
        view->setParentGroup(nullptr);
}

void Base::setParentGroup(SoGroup* group) {
    if (group == parentGroup_)
        return;
    if (group)
        group->ref();
    if (parentGroup_)
        parentGroup_->unref();
    parentGroup_ = group;
}

void Base::attachToParent() {
    if (!object_ || !followsModelParent())
        return;
    auto* parent = dynamic_cast<kfx::Object*>(object_->parent());
    if (!parent) {
        attachToOwnersScene();
        return;
    }
    if (!parent->drawsChildView(*object_))
        return;
    auto* parentView = dynamic_cast<Base*>(parent->view());
    if (!parentView || parentView == this)
        return;
    parentView->addChild(this);
}

void Base::attachToOwnersScene() {
    // An object outside the part tree that is drawn for one inside it (an engineered element's
    // line) hangs with the views of such objects, shown while its owner's project is: under the
    // owner's own view it would go with the owner's zone whenever the deformed mechanism hides it.
    kfx::Object* owner = object_->keyOwner();
    if (!owner || owner == object_)
        return;
    auto* project = owner->owningProjectAs<kfx::Project>();
    Project* root = project ? dynamic_cast<Project*>(project->currentView()) : nullptr;
    SoGroup* group = root ? root->auxiliaryGroup() : nullptr;
    if (!group || group == parentGroup_)
        return;
    detachFromParent();
    group->addChild(rootGroup_);
    setParentGroup(group);
}

void Base::detachFromParent() {
    // The group the root hangs in is kept referenced while attached, so that it can be left even
    // when the parent's view went first.
    if (!parentGroup_)
        return;
    const int index = parentGroup_->findChild(rootGroup_);
    if (index >= 0)
        parentGroup_->removeChild(index);
    setParentGroup(nullptr);
}

void Base::insertChild(SoNode* node, int index) {
    if (node)
        rootGroup_->insertChild(node, index);
}

void Base::setDrawStyle(int style) {
    restoreStyle_ = style;
    drawStyleNode_->style.setValue(
        style == Lines ? SoDrawStyle::LINES : (style == Points ? SoDrawStyle::POINTS : SoDrawStyle::FILLED));
}

// ---- Shape ----

Shape::Shape(kfx::Object* object) : Shape(object, true) {}

// The shape's nodes go into its group before the group hangs in the scene.
Shape::Shape(kfx::Object* object, bool attach) : Base(object, false) {
    createNodes();
    if (attach)
        attachToParent();
}

Shape::Shape(const Shape& other) : Base(other) {
    defaultColor_ = other.defaultColor_;
    selectColor_ = other.selectColor_;
    createNodes();
}

void Shape::createNodes() {
    QuietBuild quiet(rootGroup());
    pickStyleNode_ = new SoPickStyle;
    addChild(pickStyleNode_);
    colorNode_ = new SoPackedColor;
    colorNode_->ref();
    addChild(colorNode_);
    edgeColorNode_ = new SoPackedColor;
    edgeColorNode_->ref();
    colorNode_->orderedRGBA.setValue(defaultColor_);
}

Shape::~Shape() {
    removeChild(colorNode_);
    removeChild(edgeColorNode_);
    removeChild(pickStyleNode_);
    colorNode_->unref();
    edgeColorNode_->unref();
    if (placementNode_)
        placementNode_->unref();
}

void Shape::resetColors() {
    setColor(settings().colour(QStringLiteral("defaultColor"), 0x00FF00FFu), Default);
    setColor(settings().colour(QStringLiteral("selectColor"), 0xFA32FAFFu), Select);
    setColor(settings().colour(QStringLiteral("edgeColor"), 0xFF0000FFu), Edge);
}

void Shape::refreshVisibility() {
    if (isHidden()) {
        const bool picked = shownWhilePicked();
        hide();
        // Hiding again keeps a picked view drawn.
        if (picked)
            showWhilePicked();
    } else if (isShown()) {
        show();
    }
}

void Shape::setColor(unsigned packed, unsigned kinds) {
    if (kinds & Default)
        defaultColor_ = packed;
    if (kinds & Select)
        selectColor_ = packed;
    if (kinds & Edge)
        edgeColorNode_->orderedRGBA.setValue(packed);
    updateColor();
}

kfx::Color Shape::color(unsigned kind) const {
    if (kind & Default)
        return kfx::Color(defaultColor_);
    if (kind & Select)
        return kfx::Color(selectColor_);
    if (kind & Edge)
        return kfx::Color(static_cast<unsigned>(edgeColorNode_->orderedRGBA[0]));
    return kfx::Color(0, 0, 0, 255);
}

void Shape::updateColor() {
    // The colour is set again at each colour change of a view being made: an unchanged one would
    // only notify the scene.
    const unsigned shown = selected_ ? selectColor_ : defaultColor_;
    if (colorNode_->orderedRGBA.getNum() == 1 && colorNode_->orderedRGBA[0] == shown)
        return;
    colorNode_->orderedRGBA.setValue(shown);
}

void Shape::select() {
    colorNode_->orderedRGBA.setValue(selectColor_);
    selected_ = true;
    for (Shape* linked : linkedShapes_)
        linked->ownerSelected();
}

void Shape::deselect() {
    colorNode_->orderedRGBA.setValue(defaultColor_);
    selected_ = false;
    for (Shape* linked : linkedShapes_)
        linked->ownerDeselected();
}

namespace {
/// The part that holds the shape and whose region lists it; null when the shape makes up no zone.
kfx::Part* zoneMadeOf(kfx::Shape* shape) {
    // A shape sits in one of its part's containers, or in a shape that such a container holds.
    int steps = 8;
    for (kfx::Parent* up = shape->parent(); up && steps > 0; up = up->parent(), --steps) {
        auto* part = dynamic_cast<kfx::Part*>(up);
        if (!part)
            continue;
        const kfx::Region* region = part->region();
        if (!region || part->isDestroying())
            return nullptr;
        for (const kfx::BaseRegion::ShapeEntry& entry : region->shapeEntries())
            if (entry.shape == shape)
                return part;
        return nullptr;
    }
    return nullptr;
}
} // namespace

kfx::Object* Shape::selectionObject() const {
    if (selectionObject_ && selectionObject_ != object_)
        return selectionObject_;
    if (auto* shape = dynamic_cast<kfx::Shape*>(object_))
        if (kfx::Part* zone = zoneMadeOf(shape))
            return zone;
    return object_;
}

int Shape::selectObject() {
    kfx::Object* target = selectionObject();
    if (!target)
        return 3;
    if (selected_)
        return 0;
    // Selecting may draw the object anew and delete this view (an engineered element replaces
    // the diagram that was clicked): nothing of the view is touched once it has gone.
    const std::weak_ptr<const void> alive = lifetime();
    const int result = target->select();
    if (result != 0 || alive.expired())
        return result;
    selected_ = true;
    return 0;
}

bool Shape::deselectObject() {
    kfx::Object* target = selectionObject();
    if (!target || !selected_)
        return false;
    const std::weak_ptr<const void> alive = lifetime();
    if (!target->deselect())
        return false;
    if (!alive.expired())
        selected_ = false;
    return true;
}

void Shape::init() {
    resetColors();
    if (!object_) {
        std::ostringstream address;
        address << static_cast<const void*>(this);
        kfx::diagnostic(QStringLiteral("This so shape %1 does not have object")
                            .arg(QString::fromStdString(address.str())),
                        "so::Shape::init", 126, "Shape");
        return;
    }
    setName(object_->typeText().toQString());
}

void Shape::setColorValue(double value) {
    kfx::Color c;
    c.setFromValue(value);
    defaultColor_ = c.toHex();
    updateColor();
}

void Shape::hatch(kfx::Object*) {
    kfx::diagnostic("This shape does not view support hatches, nothing will be shown", "so::Shape::hatch",
                    439, "Shape");
}

void Shape::setPickable(bool pickable) {
    pickStyleNode_->style.setValue(pickable ? SoPickStyle::SHAPE : SoPickStyle::UNPICKABLE);
}

void Shape::addLinkedShape(Shape* shape) {
    if (shape)
        linkedShapes_.push_back(shape);
}

void Shape::setOwner(kfx::Shape* owner) { setObject(owner); }

namespace {
/// Exactly the global system: the drawing stays at the shape's points.
bool atStart(const geometry::Coordinate& c) {
    const geometry::Point o = c.origin();
    const geometry::Vector x = c.xAxis(), y = c.yAxis(), z = c.zAxis();
    return o.x() == 0.0 && o.y() == 0.0 && o.z() == 0.0 && x.x() == 1.0 && x.y() == 0.0 && x.z() == 0.0 &&
           y.x() == 0.0 && y.y() == 1.0 && y.z() == 0.0 && z.x() == 0.0 && z.y() == 0.0 && z.z() == 1.0;
}
} // namespace

void Shape::setPlacement(const geometry::Coordinate& placement) {
    if (!placementNode_) {
        if (atStart(placement))
            return;
        auto* node = new SoMatrixTransform;
        node->ref();
        if (!insertPlacementNode(node)) {
            node->unref();
            return;
        }
        placementNode_ = node;
    }
    // Coin multiplies row vectors: the rows are the images of the axes, then the origin.
    const geometry::Vector x = placement.xAxis(), y = placement.yAxis(), z = placement.zAxis();
    const geometry::Point o = placement.origin();
    const auto f = [](double v) { return static_cast<float>(v); };
    placementNode_->matrix.setValue(SbMatrix(f(x.x()), f(x.y()), f(x.z()), 0.0f, f(y.x()), f(y.y()), f(y.z()),
                                             0.0f, f(z.x()), f(z.y()), f(z.z()), 0.0f, f(o.x()), f(o.y()),
                                             f(o.z()), 1.0f));
}

void Shape::showSupport(const kfx::BaseSupport& support) { hatch(const_cast<kfx::BaseSupport*>(&support)); }

Base* viewOf(const SoNode* node) { return node ? static_cast<Base*>(node->getUserData()) : nullptr; }

} // namespace so
