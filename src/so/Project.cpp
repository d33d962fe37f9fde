/*
 * Builds the fixed skeleton of the model scene under the root group and lets views hang their
 * nodes into its shared groups. Loads, supports and flow boundaries sit under switches that are
 * turned on and off, while plot groups and construction lines are put into or taken out of their
 * parent group. The project holds its own reference to each shared group, so a group outside the
 * scene keeps its content until it is shown again. writeScene() sends the same root group through
 * Coin's write actions into memory and from there into a file.
 */
#include "so/Project.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/model/LoadCase.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Shape.h"
#include "so/Line.h"
#include "so/ViewSettings.h"

#include <Inventor/SoOutput.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/actions/SoToVRML2Action.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>

#include <QSaveFile>
#include <cstdlib>

namespace so {

namespace {
// A null argument or a node that is not a child changes nothing, so the hide methods may be called
// repeatedly.
void removeFrom(SoGroup* group, SoNode* node) {
    const int index = group && node ? group->findChild(node) : -1;
    if (index >= 0)
        group->removeChild(index);
}

// A Coin group accepts the same node twice; the lookup prevents that, since a second entry would
// be drawn again and would outlast one removeFrom().
void addUnlessChild(SoGroup* group, SoNode* node) {
    if (group && node && group->findChild(node) < 0)
        group->addChild(node);
}

// SoOutput calls this when its buffer is full. It has to stay in the malloc family, because
// writeScene() allocates the first block with malloc and releases the last one with free.
void* growBuffer(void* buffer, size_t size) { return std::realloc(buffer, size); }
} // namespace

Project::Project(kfx::Project* project) : Base(project) {
    if (project)
        setName(project->typeText().toQString());
    // Coin nodes start with a count of zero and are deleted when their last reference goes.
    // Without this reference, taking a group out of its parent to hide it would destroy it.
    const auto make = [](SoGroup*& group) {
        group = new SoGroup;
        group->ref();
    };
    make(auxiliaryGroup_);
    make(loadsGroup_);
    make(supportsGroup_);
    make(overlaysGroup_);
    make(constructionLinesGroup_);
    make(infiniteLinesGroup_);
    make(flowGroup_);
    for (SoGroup*& g : plotGroups_)
        make(g);
    loadsSwitch_ = new SoSwitch;
    supportsSwitch_ = new SoSwitch;
    flowSwitch_ = new SoSwitch;
    loadsSwitch_->addChild(loadsGroup_);
    supportsSwitch_->addChild(supportsGroup_);
    flowSwitch_->addChild(flowGroup_);
    // A new SoSwitch draws no child, so each is set to child 0, its group, to start visible.
    for (SoSwitch* s : {loadsSwitch_, supportsSwitch_, flowSwitch_}) {
        s->whichChild.setValue(0);
        overlaysGroup_->addChild(s);
    }
    // The infinite lines hang inside the construction lines, so hiding the construction lines
    // hides them too.
    constructionLinesGroup_->addChild(infiniteLinesGroup_);
    emptyLineTexture_ = makeLineTexture();
    emptyLineTexture_->ref();
    lineTextureComplexity_ = makeLineTextureComplexity();
    lineTextureComplexity_->ref();
    rootGroup()->addChild(auxiliaryGroup_);
    rootGroup()->addChild(overlaysGroup_);
    if (settings().flag(QStringLiteral("showConstructionLines"), false))
        rootGroup()->addChild(constructionLinesGroup_);
}

// Gives back only the references taken in the constructor. The switches have none of their own
// here; they live as children of the overlays group.
Project::~Project() {
    for (SoGroup* g :
         {loadsGroup_, supportsGroup_, overlaysGroup_, infiniteLinesGroup_, constructionLinesGroup_,
          auxiliaryGroup_, plotGroups_[0], plotGroups_[1], plotGroups_[2], plotGroups_[3], flowGroup_})
        g->unref();
    emptyLineTexture_->unref();
    lineTextureComplexity_->unref();
}

double Project::shownCharacteristicLength() {
    kfx::Application* application = kfx::Application::instance();
    return kfx::Shape::characteristicLength(application ? application->project() : nullptr);
}

// Climbs from the object itself through its parents and stops at the first project. A null object,
// a chain without a project or a project without a view of this type gives null.
Project* Project::of(const kfx::Object* object) {
    const kfx::Parent* at = object;
    while (at) {
        if (const auto* project = dynamic_cast<const kfx::Project*>(at))
            return dynamic_cast<Project*>(project->currentView());
        at = at->parent();
    }
    return nullptr;
}

// Zero or less counts as not set. A model of characteristic length 20 then gives 20 / 400 = 0.05.
double Project::pixelSize() const {
    return pixelSize_ > 0.0 ? pixelSize_ : kfx::Shape::characteristicLength(project()) / 400.0;
}

kfx::Project* Project::project() const { return dynamic_cast<kfx::Project*>(object_); }

void Project::update() {
    if (reading())
        return;
    if (kfx::Project* p = project())
        p->forEachShape(&kfx::Shape::updateView);
}

// Both arguments are checked before anything is allocated, so the early returns have nothing to
// release.
bool Project::writeScene(int format, const QString& fileName) {
    if (format != 0 && format != 1) {
        kfx::diagnostic(QStringLiteral("Unknown scene format %1").arg(format), "so::Project::writeScene",
                        __LINE__, "Project");
        return false;
    }
    if (fileName.isEmpty() || fileName == QLatin1String("UNDEFINED")) {
        kfx::diagnostic("The scene cannot be written without a file name", "so::Project::writeScene",
                        __LINE__, "Project");
        return false;
    }
    // The temporary separator is referenced before an action runs on it, because an action takes
    // and drops a reference of its own and would otherwise delete it.
    auto* scene = new SoSeparator;
    scene->ref();
    scene->addChild(rootGroup());
    SoOutput output;
    // The block starts at 1024 bytes and may move as it grows, so the pointer to read and free is
    // the one getBuffer() returns later.
    output.setBuffer(std::malloc(1024), 1024, growBuffer);
    SoNode* written = scene;
    SoToVRML2Action* toVrml = nullptr;
    if (format == 1) {
        toVrml = new SoToVRML2Action;
        toVrml->apply(scene);
        written = toVrml->getVRML2SceneGraph();
        // Keeps the converted graph alive while it is written; the matching unref comes before the
        // action is deleted.
        written->ref();
        // Replaces the Inventor header line, by which a VRML reader would not recognise the file.
        output.setHeaderString("#VRML V2.0 utf8");
    }
    SoWriteAction writer(&output);
    writer.apply(written);
    void* buffer = nullptr;
    size_t size = 0;
    output.getBuffer(buffer, size);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). After a
    // failed open or a short write commit() is not reached, and an existing file keeps its old
    // content.
    QSaveFile file(fileName);
    bool ok =
        file.open(QIODevice::WriteOnly) &&
        file.write(static_cast<const char*>(buffer), static_cast<qint64>(size)) == static_cast<qint64>(size);
    ok = ok && file.commit();
    std::free(buffer);
    if (toVrml) {
        written->unref();
        delete toVrml;
    }
    scene->unref();
    if (!ok)
        kfx::diagnostic(QStringLiteral("The scene could not be written to %1").arg(fileName),
                        "so::Project::writeScene", __LINE__, "Project");
    return ok;
}

void Project::addAuxiliary(Base* view) {
    if (view)
        auxiliaryGroup_->addChild(view->rootGroup());
}

void Project::addLoad(Base* view, GroupSlot& slot) {
    if (view)
        slot.place(loadsGroup_, view->rootGroup());
}

void Project::addSupport(Base* view, GroupSlot& slot) {
    if (view)
        slot.place(supportsGroup_, view->rootGroup());
}

void Project::addSupportNode(SoNode* node, GroupSlot& slot) { slot.place(supportsGroup_, node); }

void Project::addFlowNode(SoNode* node, GroupSlot& slot) { slot.place(flowGroup_, node); }

void Project::addConstructionLine(Base* view, GroupSlot& slot) {
    if (view)
        slot.place(constructionLineGroup(view), view->rootGroup());
}

// A null view, or one whose object is not a construction line, falls to the ordinary
// construction-lines group.
SoGroup* Project::constructionLineGroup(const Base* view) const {
    auto* line = view ? dynamic_cast<kfx::ConstructionLine*>(view->object()) : nullptr;
    return line && line->isInfinitView() ? infiniteLinesGroup_ : constructionLinesGroup_;
}

SoGroup* Project::plotGroup(int index) const {
    return index >= 0 && index < 4 ? plotGroups_[index] : nullptr;
}

void Project::addToPlotGroup(Base* view, int index) {
    if (view && plotGroup(index))
        plotGroup(index)->addChild(view->rootGroup());
}

void Project::addNodeToPlotGroup(SoNode* node, int index) {
    if (node && plotGroup(index))
        plotGroup(index)->addChild(node);
}

// Only the contents go; a plot group that is shown stays in the scene and can be filled again.
void Project::clearGroups() {
    for (SoGroup* g : plotGroups_)
        g->removeAllChildren();
}

// The constructor does not attach the plot groups, so their content appears only after this call.
// An index outside 0 to 3 gives a null group and is ignored.
void Project::showGroup(int index) { addUnlessChild(rootGroup(), plotGroup(index)); }
void Project::hideGroup(int index) { removeFrom(rootGroup(), plotGroup(index)); }
// The switch leaves the group's children alone, so loads can be added or removed while hidden.
void Project::showLoads() { loadsSwitch_->whichChild.setValue(0); }
void Project::hideLoads() { loadsSwitch_->whichChild.setValue(SO_SWITCH_NONE); }
void Project::showSupports() { supportsSwitch_->whichChild.setValue(0); }
void Project::hideSupports() { supportsSwitch_->whichChild.setValue(SO_SWITCH_NONE); }
void Project::showFlowBoundaries() { flowSwitch_->whichChild.setValue(0); }
void Project::hideFlowBoundaries() { flowSwitch_->whichChild.setValue(SO_SWITCH_NONE); }
void Project::showConstructionLines() { addUnlessChild(rootGroup(), constructionLinesGroup_); }
void Project::hideConstructionLines() { removeFrom(rootGroup(), constructionLinesGroup_); }
bool Project::constructionLinesShown() const {
    return constructionLinesGroup_ && rootGroup() && rootGroup()->findChild(constructionLinesGroup_) >= 0;
}
// Has a visible effect only while the construction-lines group is itself in the scene.
void Project::showInfiniteLines() { addUnlessChild(constructionLinesGroup_, infiniteLinesGroup_); }
void Project::hideInfiniteLines() { removeFrom(constructionLinesGroup_, infiniteLinesGroup_); }

Part::Part(kfx::Part* part) : Base(part) {
    if (part)
        setName(part->typeText().toQString());
}

kfx::Part* Part::part() const { return dynamic_cast<kfx::Part*>(object_); }

LoadCase::LoadCase(kfx::Object* loadCase) : Base(loadCase) {
    if (loadCase)
        setName(loadCase->typeText().toQString());
}

kfx::LoadCase* LoadCase::loadCase() const { return dynamic_cast<kfx::LoadCase*>(object_); }

} // namespace so
