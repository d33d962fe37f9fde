#pragma once

#include "so/Base.h"
#include "so/LabelBoard.h"

class SoComplexity;
class SoGroup;
class SoSwitch;
class SoTexture2;

namespace kfx {
class LoadCase;
class Part;
class Project;
} // namespace kfx

namespace so {

/// The view of the project and the root of the model scene. Besides the part views it keeps the
/// groups that views of one kind share, so that they are shown and hidden together: loads,
/// supports, flow boundaries, construction lines (infinite ones apart), four plot groups and the
/// views of objects outside the part tree.
class Project : public Base {
public:
    explicit Project(kfx::Project* project);
    ~Project() override;

    /// The scene root of the project an object belongs to (the object itself, or the project its
    /// chain of parents ends in): the project's view, when it has one.
    static Project* of(const kfx::Object* object);
    /// The characteristic length of the model the window shows (1 without one): the scale of
    /// arrows, hatching and markers.
    static double shownCharacteristicLength();

    /// Redraws the view of every shape of the project.
    void update() override;
    kfx::Project* project() const;

    /// Writes the scene as Inventor ASCII (format 0) or VRML 2.0 (format 1), atomically. False,
    /// with a diagnostic, for another format, no name ("UNDEFINED" or empty) or a file that
    /// cannot be written.
    bool writeScene(int format, const QString& fileName);

    void addAuxiliary(Base* view);

    // The shared groups. A view puts a node into one of them through a slot of its own, which
    // keeps the group referenced while the node is in it: the remove operations take the node out
    // again through the slot alone, also after the scene root went.

    /// Puts a load view's root group into the loads group.
    void addLoad(Base* view, GroupSlot& slot);
    static void removeLoad(GroupSlot& slot) { slot.clear(); }
    /// Puts a support view's root group into the supports group.
    void addSupport(Base* view, GroupSlot& slot);
    static void removeSupport(GroupSlot& slot) { slot.clear(); }
    /// Puts a node (a boundary's support hatch) into the supports group.
    void addSupportNode(SoNode* node, GroupSlot& slot);
    static void removeSupportNode(GroupSlot& slot) { slot.clear(); }
    /// Puts a node (a boundary's flow hatch) into the flow-boundaries group.
    void addFlowNode(SoNode* node, GroupSlot& slot);
    static void removeFlowNode(GroupSlot& slot) { slot.clear(); }
    /// Puts a construction-line view's root group into constructionLineGroup(view), moving it
    /// from the group it was in.
    void addConstructionLine(Base* view, GroupSlot& slot);
    static void removeConstructionLine(GroupSlot& slot) { slot.clear(); }
    /// The group of a construction-line view: the infinite-lines group when its line is drawn
    /// infinitely long, otherwise the construction-lines group.
    SoGroup* constructionLineGroup(const Base* view) const;
    void addToPlotGroup(Base* view, int index);
    void addNodeToPlotGroup(SoNode* node, int index);
    /// Empties the four plot groups.
    void clearGroups();
    void showGroup(int index);
    void hideGroup(int index);
    void showLoads();
    void hideLoads();
    void showSupports();
    void hideSupports();
    void showFlowBoundaries();
    void hideFlowBoundaries();
    void showConstructionLines();
    void hideConstructionLines();
    /// Whether the construction lines are in the scene.
    bool constructionLinesShown() const;
    void showInfiniteLines();
    void hideInfiniteLines();

    SoGroup* auxiliaryGroup() const { return auxiliaryGroup_; }
    SoGroup* loadsGroup() const { return loadsGroup_; }
    SoGroup* supportsGroup() const { return supportsGroup_; }
    SoGroup* flowGroup() const { return flowGroup_; }
    SoGroup* overlaysGroup() const { return overlaysGroup_; }
    SoGroup* constructionLinesGroup() const { return constructionLinesGroup_; }
    SoGroup* infiniteLinesGroup() const { return infiniteLinesGroup_; }
    SoSwitch* loadsSwitch() const { return loadsSwitch_; }
    SoSwitch* supportsSwitch() const { return supportsSwitch_; }
    SoSwitch* flowSwitch() const { return flowSwitch_; }
    /// The model length of a few pixels at the viewer's zoom, which load outlines keep clear by;
    /// a 400th of the model size until a viewer sets it.
    double pixelSize() const;
    void setPixelSize(double size) { pixelSize_ = size; }

    /// Whether every polygon of the scene is drawn as a prism (the solution's bodies); the caller
    /// updates the views.
    bool solidDisplay() const { return solidDisplay_; }
    void setSolidDisplay(bool on) { solidDisplay_ = on; }

    /// Whether updates of the scene's line views redraw their boundary hatches (off during a drag).
    bool hatchesShown() const { return hatchesShown_; }
    void setHatchesShown(bool shown) { hatchesShown_ = shown; }

    /// Plot group 0 to 3; null for another index.
    SoGroup* plotGroup(int index) const;

    /// A texture without an image, put by every line view of the scene that has no colours where
    /// its own would go: it keeps a texture of a group above from showing on the line. Nothing
    /// gives it an image; a line that gets colours puts a texture of its own in its place.
    SoTexture2* emptyLineTexture() const { return emptyLineTexture_; }
    /// The texture quality of the line views' textures, shared by every line view of the scene.
    SoComplexity* lineTextureComplexity() const { return lineTextureComplexity_; }

    /// Where the scene's diagram labels stand on screen, clear of one another.
    LabelBoard& labelBoard() { return labelBoard_; }

private:
    SoGroup* auxiliaryGroup_ = nullptr;
    SoGroup* loadsGroup_ = nullptr;
    SoGroup* supportsGroup_ = nullptr;
    SoSwitch* loadsSwitch_ = nullptr;
    SoSwitch* supportsSwitch_ = nullptr;
    SoGroup* overlaysGroup_ = nullptr;
    SoGroup* constructionLinesGroup_ = nullptr;
    SoGroup* infiniteLinesGroup_ = nullptr;
    SoGroup* flowGroup_ = nullptr;
    SoSwitch* flowSwitch_ = nullptr;
    SoGroup* plotGroups_[4] = {};
    SoTexture2* emptyLineTexture_ = nullptr;
    SoComplexity* lineTextureComplexity_ = nullptr;
    double pixelSize_ = 0.0;
    bool solidDisplay_ = false;
    bool hatchesShown_ = true;
    LabelBoard labelBoard_;
};

/// The view of a part: a named group that collects the views of the part's shapes.
class Part : public Base {
public:
    explicit Part(kfx::Part* part);
    kfx::Part* part() const;
};

/// The view of a load case: a named group under which the views of the load case's own objects
/// hang, so that they are shown and hidden together.
class LoadCase : public Base {
public:
    explicit LoadCase(kfx::Object* loadCase);
    kfx::LoadCase* loadCase() const;
};

} // namespace so
