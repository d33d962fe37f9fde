/*
 * Manages the members and the display scale of a load case, which keeps its visual parts and its
 * solids in two containers. Membership is not the same as ownership: the parent link of a member
 * decides whether it is destroyed with the case. The deformation scale is read from the case or
 * from one value shared by all cases, as a shared switch says.
 */
#include "kfx/model/LoadCase.h"

#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Shape.h"

#include <algorithm>
#include <atomic>

namespace kfx {

namespace {
const QString caseTag = QStringLiteral("kfx_LoadCase");
const QString caseClass = QStringLiteral("kfx::LoadCase");
} // namespace

KFX_DEFINE_OBJECT(LoadCase, Object)
KFX_DEFINE_LEVEL_IO(LoadCase, caseTag, caseClass)
KFX_DEFINE_LEVEL_CONTAINERS(LoadCase)

void LoadCase::describeAttributes(AttributeSet& lists) {
    lists.xml.push_back(
        XmlAttribute<LoadCase, QString>::make(&LoadCase::name, &LoadCase::setName, "name", caseTag));
}

bool& LoadCase::perCaseView() {
    // One switch for all cases. It is returned by reference, so callers change it through the
    // result.
    static bool perCase = true;
    return perCase;
}

double& LoadCase::globalDeformationScale() {
    static double scale = 0.0;
    return scale;
}

LoadCase::LoadCase() {
    visualParts_ = new Container<Object>(this, QStringLiteral("visualParts"));
    solids_ = new Container<Shape>(this, QStringLiteral("solids"));
}

LoadCase::LoadCase(int prototype) : Object(prototype) {}

LoadCase::~LoadCase() {
    // The case holds what was put or read into its containers: members still linked to it go
    // with it, others are only let go of.
    for (Container<Shape>* c : {solids_})
        if (c) {
            // The members are copied and the container emptied before the first delete, so that
            // the loop does not depend on a container which a dying member might change.
            const std::vector<Shape*> held = c->elements();
            c->clear();
            for (Shape* s : held)
                if (s && s->parent() == static_cast<Parent*>(this))
                    delete s;
        }
    if (visualParts_) {
        const std::vector<Object*> held = visualParts_->elements();
        visualParts_->clear();
        for (Object* o : held)
            if (o && o->parent() == static_cast<Parent*>(this))
                delete o;
    }
    levelContainers_.clear();
    delete visualParts_;
    delete solids_;
}

void LoadCase::applyOwnLevel(ReadContext& read) {
    level::apply(read, *this, staticXmlAttributes(), levelValues_);
}

void LoadCase::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass != TreePass::Apply) {
        // In the Override pass this level acts before the object level; in the Apply pass below it
        // acts after it.
        if (pass == TreePass::Override)
            overrideOwnLevel(read);
        Object::enterTreePass(pass, read);
        return;
    }
    // The object level's identification is this name as well: the object level takes its values
    // first, and a level without "name" keeps the name the case had.
    const String before = name_;
    Object::enterTreePass(pass, read);
    if (levelValues_.find(QStringLiteral("name")) == levelValues_.end())
        name_ = before;
    applyOwnLevel(read);
}

int LoadCase::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void LoadCase::removeChild(Object* child) {
    // Repeats until no entry is left, in case the child was added more than once. The child is
    // only let go of here, not destroyed.
    if (visualParts_)
        while (visualParts_->remove(child)) {
        }
    if (auto* shape = dynamic_cast<Shape*>(child); shape && solids_)
        while (solids_->remove(shape)) {
        }
}

void LoadCase::reset() {
    if (visualParts_)
        visualParts_->clear();
    if (solids_) {
        // Removing one shape can change the container, so a copy is walked, and shapes that have
        // meanwhile left the container are skipped.
        const std::vector<Shape*> held = solids_->elements();
        for (Shape* s : held)
            if (s && solids_->contains(s))
                s->remove();
        solids_->clear();
    }
    status_ = 0;
    deformationScale_ = 0.0;
    // This value is shared, so resetting one case also resets the scale the others show while the
    // switch is off.
    globalDeformationScale() = 0.0;
}

double LoadCase::deformationScale() const {
    return perCaseView() ? deformationScale_ : globalDeformationScale();
}

void LoadCase::setDeformationScale(const double& scale) {
    // The case's own scale is stored in both modes, so it is in force again once the switch
    // returns to per-case view.
    deformationScale_ = scale;
    if (!perCaseView())
        globalDeformationScale() = scale;
}

} // namespace kfx
