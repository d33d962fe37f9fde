#pragma once

#include "kfx/object/BaseBase.h"

#include <QString>
#include <functional>
#include <memory>
#include <typeindex>

namespace kfx {

class Object;

/// What a model object asks of its view (the scene-graph wrapper the view layer builds). The
/// model only calls these; the view layer implements them. Defaults do nothing.
class ObjectView : public BaseBase {
public:
    ~ObjectView() override = default;

    virtual void show() {}
    virtual void hide() {}
    virtual void showAttached() {}
    virtual void hideAttached() {}
    virtual bool isShown() const { return false; }
    /// Display state 2: shown and locked.
    virtual void lockShown() {}
    /// Display state 3: hidden and locked.
    virtual void lockHidden() {}
    virtual void addChild(ObjectView* child) { (void)child; }
    /// Detaches from the parent view.
    virtual void detach() {}
    /// The scene node the design viewer selects; opaque to the model.
    virtual void* sceneNode() const { return nullptr; }

    /// Views of shapes: highlight and visibility.
    virtual bool isShape() const { return false; }
    virtual void select() {}
    virtual void deselect() {}
    virtual bool isSelected() const { return false; }
    virtual void refreshVisibility() {}
};

/// The design viewer's scene selection, as model objects use it.
class ViewerSelection {
public:
    virtual ~ViewerSelection() = default;
    virtual void add(ObjectView& view) = 0;
    virtual void remove(ObjectView& view) = 0;
    /// Appends the object to the viewer's list of picked objects (the list its delete command
    /// works on) unless the list holds it already.
    virtual void addPickedObject(Object& object) { (void)object; }
    /// Clears every selection mark of the viewer (the selection is being cleared).
    virtual void deselectAll() {}
};

/// What the view layer keeps of the model's loads as a whole: the range of their magnitudes, to
/// which it scales every load arrow. The view layer installs one with the view registry.
class LoadRange {
public:
    virtual ~LoadRange() = default;
    /// A load's components (kN), as they are after a change.
    virtual void registerLoad(double fx, double fy, double fz) = 0;
};

/// The seam through which model objects get views: the view layer registers one factory per
/// object type at start-up. Without a factory for a type (or any of its base types) the answer is
/// "no view" and the model goes on.
class ViewFactory {
public:
    using Maker = std::function<ObjectView*(Object&)>;

    /// Registers (or replaces) the factory of a type; a null maker removes it.
    static void registerView(std::type_index type, Maker maker);
    /// A new view for the object from the factory of its class or nearest registered base class;
    /// null when none. The caller owns it.
    static ObjectView* create(Object& object);
    static void clear();

    /// Whether objects make views at all: off until an application object turns it on.
    static bool viewsEnabled();
    static void setViewsEnabled(bool enabled);

    /// The viewer's scene selection, null without a viewer. Not owned.
    static void setViewerSelection(ViewerSelection* selection);
    static ViewerSelection* viewerSelection();

    /// The view layer's range of load magnitudes (null: none is kept). clear() removes it too.
    static void setLoadRange(std::unique_ptr<LoadRange> range);
    static LoadRange* loadRange();
};

/// The camera of the design viewer as the load cases use it: each case keeps its own view text
/// and 3D setting. The window's viewer gives its camera to the application, and a load case
/// reaches it through its project's services only while the window shows that project; without
/// one nothing is stored or applied.
class ViewerCamera {
public:
    virtual ~ViewerCamera() = default;
    /// The current camera as a view text.
    virtual QString saveView() const = 0;
    /// Applies a view text to the camera.
    virtual void importView(const QString& view) = 0;
    virtual bool is3D() const = 0;
    virtual void set3D(bool on) = 0;
};

} // namespace kfx
