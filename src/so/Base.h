#pragma once

#include "eng/ZoneView.h"
#include "kfxcore/Color.h"

#include <QString>
#include <memory>
#include <vector>

class SoDrawStyle;
class SoGroup;
class SoMatrixTransform;
class SoNode;
class SoPackedColor;
class SoPickStyle;

namespace kfx {
class Object;
}

namespace so {

class Project;
class ViewSettings;

/// While a view fills the group it hangs in the scene by, the group tells the scene above it
/// nothing: each node added or value set would otherwise go up through every separator over it
/// (each dropping its caches). The scene hears once, when the scope ends and the view is whole.
class QuietBuild {
public:
    explicit QuietBuild(SoGroup* group);
    ~QuietBuild();
    QuietBuild(const QuietBuild&) = delete;
    QuietBuild& operator=(const QuietBuild&) = delete;

private:
    SoGroup* group_;
    bool quietened_;
};

/// A node placed in one of the scene root's shared groups (loads, supports, flow boundaries,
/// construction lines) by the root's add operations. The group stays referenced while the node is
/// in it, so that the node can be taken out even after the scene root went.
class GroupSlot {
public:
    GroupSlot() = default;
    GroupSlot(const GroupSlot&) = delete;
    GroupSlot& operator=(const GroupSlot&) = delete;
    ~GroupSlot() { clear(); }

    /// Takes the node out of its group.
    void clear();
    SoGroup* group() const { return group_; }

private:
    friend class Project;
    /// Takes the node out of the group it was placed in, then adds it to group (none: stays out).
    void place(SoGroup* group, SoNode* node);

    SoGroup* group_ = nullptr;
    SoNode* node_ = nullptr;
};

/// The scene view of a model object: its root group (a plain group, hung under the root group of
/// the parent object's view so that the scene mirrors the model tree), its draw style and its
/// visibility state. A model object owns its view; the view never owns the object.
class Base : public eng::ZoneShapeView {
public:
    /// Visibility states.
    enum State {
        Shown = 0,
        Hidden = 1,
        ShownLocked = 2,
        HiddenLocked = 3,
        HiddenLockedPersistent = 4,
    };
    /// Draw styles (those of SoDrawStyle).
    enum DrawStyle { Filled = 0, Lines = 1, Points = 2, Invisible = 3 };

    explicit Base(kfx::Object* object);
    /// A view of the same object with its own root group and the other view's draw style.
    Base(const Base& other);
    Base& operator=(const Base&) = delete;
    ~Base() override;

    virtual kfx::Object* object() const { return object_; }

    // Visibility.
    void hide() override;
    void hideAttached() override;
    void show() override;
    void showAttached() override;
    virtual bool isHidden() const;
    bool isShown() const override;
    void lockHidden() override;
    virtual void lockHiddenPersistent();
    void lockShown() override;
    virtual bool isLockedHidden() const { return state_ == HiddenLocked || state_ == HiddenLockedPersistent; }
    virtual bool isLockedShown() const { return state_ == ShownLocked; }
    int state() const { return state_; }

    /// Creates the view's own nodes once (subclasses).
    virtual void build() {}
    void resetColors() override {}
    void refreshVisibility() override {}
    virtual void setColor(int red, int green, int blue, int alpha, unsigned kinds);
    virtual void setColor(const kfx::Color& color, unsigned kinds);
    virtual void setColor(unsigned packed, unsigned kinds);
    /// Colour kind 1 default, 2 select, 4 edge; opaque black here.
    virtual kfx::Color color(unsigned kind) const;
    void setThickness(double thickness) override { (void)thickness; }
    virtual void updateColor() {}
    void select() override {}
    void deselect() override {}
    virtual void showEdges() {}
    virtual void hideEdges() {}
    virtual QString name() const;
    virtual void setName(const QString& name);
    virtual void addChild(SoNode* node);
    virtual void addChild(Base* view);
    virtual void removeChild(SoNode* node);
    virtual void removeChild(Base* view);
    bool isSelected() const override { return false; }
    /// Selects the model object on the view's behalf: 0 selected, 2 no selection owner, 3 nothing
    /// to select, 4 refused by the selection.
    virtual int selectObject() { return 3; }
    virtual bool deselectObject() { return false; }
    /// The node the viewer's selection node highlights for this view; none here.
    virtual SoNode* selectionNode() const { return nullptr; }
    /// Makes a pick of the node lead to this view (viewOf) for as long as the view lives. When the
    /// view goes the node leads nowhere: a path that outlives the view (a selection's, a pick's)
    /// must not lead to a view that is gone.
    void leadPicksHere(SoNode* node);
    /// Hangs the root group under the root group of the parent object's view (creating that view
    /// when needed).
    virtual void attachToParent();
    virtual void detachFromParent();
    virtual void insertChild(SoNode* node, int index);
    /// Whether the root group hangs under the parent object's view; views that live in one of the
    /// scene root's groups (construction lines, supports, arrow copies) answer false.
    virtual bool followsModelParent() const { return true; }

    /// The draw style that show puts back, applied at once (1 lines, 2 points, else filled).
    void setDrawStyle(int style);

    /// The settings the view draws with: those of its scene root; a view outside any project
    /// keeps a set of its own.
    ViewSettings& settings() const;

    SoGroup* rootGroup() const { return rootGroup_; }
    SoDrawStyle* drawStyleNode() const { return drawStyleNode_; }
    /// The group the root group hangs in while attached; null otherwise.
    SoGroup* parentGroup() const { return parentGroup_; }

    // The model's requests.
    void addChild(kfx::ObjectView* child) override;
    void detach() override { detachFromParent(); }
    void* sceneNode() const override { return selectionNode(); }
    bool isShape() const override { return false; }
    void redraw() override { update(); }
    void setColor(int kind, const kfx::Color& color) override {
        setColor(color, static_cast<unsigned>(kind));
    }

protected:
    /// A view whose root group is left out of the scene (attached false): the derived class fills
    /// it first and then calls attachToParent, so that the scene hears of the view once.
    Base(kfx::Object* object, bool attach);
    /// Whether a project file is being read (views do not update meanwhile).
    static bool reading();
    /// The scene root of the project the model object belongs to, made when the project has no
    /// view yet; null when the object is in no project or there is no view layer.
    Project* sceneRoot() const;
    void setParentGroup(SoGroup* group);
    /// Hangs the root group of a view whose object has no parent, but is owned by an object of a
    /// shown project, in that project's group of views outside the part tree.
    void attachToOwnersScene();
    /// Draws a view that is plainly hidden (not locked) for as long as it is picked, so that a
    /// boundary or vertex picked in an explorer shows in its select colour; its state stays hidden
    /// for the model, the view toggles and the project file.
    void showWhilePicked();
    /// Hides again what showWhilePicked drew, unless the view has been shown since.
    void endShowWhilePicked();
    bool shownWhilePicked() const { return shownWhilePicked_; }

    kfx::Object* object_ = nullptr;
    int state_ = Shown;
    int restoreStyle_ = Filled;

private:
    void createDrawStyle(const SoDrawStyle* copyOf);

    SoGroup* rootGroup_ = nullptr;
    SoDrawStyle* drawStyleNode_ = nullptr;
    SoGroup* parentGroup_ = nullptr;
    mutable std::unique_ptr<ViewSettings> ownSettings_;
    bool shownWhilePicked_ = false;
    /// The nodes that lead picks here, each referenced until this view goes.
    std::vector<SoNode*> pickNodes_;
    std::size_t pickNodesPruned_ = 0;

protected:
    /// Expires when the view goes: a call into the model that may delete the view (selecting an
    /// object can draw it anew) tells by it whether the view is still there afterwards.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
};

/// The view of a geometric object: a pick style, a colour with a default and a select colour,
/// an edge colour, the selected flag and the link from picking back to the model object.
class Shape : public Base {
public:
    enum ColorKind : unsigned { Default = 1, Select = 2, Edge = 4 };

    explicit Shape(kfx::Object* object);
    Shape(const Shape& other);
    ~Shape() override;

    void update() override = 0;
    void build() override = 0;
    void resetColors() override;
    void refreshVisibility() override;
    using Base::setColor;
    void setColor(unsigned packed, unsigned kinds) override;
    kfx::Color color(unsigned kind) const override;
    void updateColor() override;
    void select() override;
    void deselect() override;
    bool isSelected() const override { return selected_; }
    int selectObject() override;
    bool deselectObject() override;
    /// Resets the colours and names the root group after the model object's class.
    virtual void init();
    virtual unsigned defaultColor() const { return defaultColor_; }
    virtual unsigned selectColor() const { return selectColor_; }
    /// The hue colour of a value as the default colour.
    virtual void setColorValue(double value);
    /// The object selected on the view's behalf (none: the view's object).
    virtual void setObject(kfx::Object* object) { selectionObject_ = object; }
    /// The object set, else the view's object; a shape that makes up a zone (its part's region
    /// lists it) stands for that zone, so that picking a solid, boundary or vertex selects the zone.
    virtual kfx::Object* selectionObject() const;
    /// A support marker at the view's position; only point views draw one.
    virtual void hatch(kfx::Object* support);
    virtual void updateTexture() {}
    /// A view this one is drawn over was selected or deselected.
    virtual void ownerSelected() {}
    virtual void ownerDeselected() {}

    void setPickable(bool pickable);
    void addLinkedShape(Shape* shape);
    void clearLinkedShapes() { linkedShapes_.clear(); }
    const std::vector<Shape*>& linkedShapes() const { return linkedShapes_; }
    bool isBuilt() const { return built_; }

    SoPackedColor* colorNode() const { return colorNode_; }
    SoPackedColor* edgeColorNode() const { return edgeColorNode_; }
    SoPickStyle* pickStyleNode() const { return pickStyleNode_; }

    // The model's requests.
    bool isShape() const override { return true; }
    void refreshColors() override { updateTexture(); }
    void setOwner(kfx::Shape* owner) override;
    void showSupport(const kfx::BaseSupport& support) override;
    /// A view that puts the placement node into its drawing (insertPlacementNode) draws the shape
    /// carried; any other stays at its shape's points.
    void setPlacement(const geometry::Coordinate& placement) override;
    /// The node that carries the drawing; null until a placement other than the global system.
    SoMatrixTransform* placementNode() const { return placementNode_; }

protected:
    /// A shape view left out of the scene (attached false) until the derived class calls
    /// attachToParent, as Base's.
    Shape(kfx::Object* object, bool attach);
    /// Puts the placement node first into each separator that holds the drawing; false when the
    /// view cannot draw its shape carried.
    virtual bool insertPlacementNode(SoMatrixTransform* node) {
        (void)node;
        return false;
    }

    bool built_ = false;
    unsigned defaultColor_ = 0xCC0000FFu;
    unsigned selectColor_ = 0x00CC00FFu;
    bool selected_ = false;

private:
    void createNodes();

    SoPackedColor* colorNode_ = nullptr;
    SoPackedColor* edgeColorNode_ = nullptr;
    SoPickStyle* pickStyleNode_ = nullptr;
    kfx::Object* selectionObject_ = nullptr;
    std::vector<Shape*> linkedShapes_;
    SoMatrixTransform* placementNode_ = nullptr;
};

/// The view that a scene node of a pickable drawing leads to (its user data), or null; null too
/// once that view has gone.
Base* viewOf(const SoNode* node);

} // namespace so
