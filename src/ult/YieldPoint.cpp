/*
 * Keeps the materials that act at a point together with the constraint lists they supply, and asks
 * those materials for yield ratios and rows. A material takes part only if it also implements
 * YieldCondition, which is found by a cast at each use. Lists enter through
 * YieldCondition::attach, which records the creating material, and yieldEnvelopeReached later uses
 * that record to pick out a material's own rows.
 */
#include "ult/YieldPoint.h"

#include "kfx/app/Project.h"
#include "kfxcore/Diagnostic.h"
#include "ult/ConstraintList.h"
#include "ult/Matrix.h"
#include "ult/YieldCondition.h"

#include <atomic>
#include <cmath>

namespace ult {

namespace {
const QString yieldPointTag = QStringLiteral("ult_YieldPoint");
const QString yieldPointClass = QStringLiteral("ult::YieldPoint");
} // namespace

KFX_DEFINE_OBJECT(YieldPoint, ForcePoint)
KFX_DEFINE_LEVEL_XML(YieldPoint, yieldPointTag, yieldPointClass)

void YieldPoint::describeAttributes(kfx::AttributeSet&) {}

YieldPoint::YieldPoint() {
    materials_ = new Container<kfx::Object>(this, QStringLiteral("Materials"));
    constraintLists_ = new Container<ConstraintList>(this, QStringLiteral("Constraint lists"));
}

// Makes neither container, which is why the destructor tests both pointers.
YieldPoint::YieldPoint(int prototype) : ForcePoint(prototype) {}

YieldPoint::~YieldPoint() {
    // The point is the parent of what it holds: its lists and materials go with it.
    for (Container<ConstraintList>* c : {constraintLists_})
        if (c) {
            // Works on a copy, since clear() empties the container before the objects are deleted.
            // Those with another parent are left alone.
            const std::vector<ConstraintList*> held = c->elements();
            c->clear();
            for (ConstraintList* l : held)
                if (l && l->parent() == static_cast<kfx::Parent*>(this))
                    delete l;
        }
    if (materials_) {
        const std::vector<kfx::Object*> held = materials_->elements();
        materials_->clear();
        for (kfx::Object* m : held)
            if (m && m->parent() == static_cast<kfx::Parent*>(this))
                delete m;
    }
    levelContainers_.clear();
    delete materials_;
    delete constraintLists_;
}

// The counter is shared by all points and rises with each call, so asking the same point twice
// gives two numbers.
int YieldPoint::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

double YieldPoint::yieldRatio() {
    // The result is never below 1.0: ratios of 0.7 and 1.3 give 1.3, and 0.7 alone gives 1.0.
    yieldRatio_ = 1.0;
    for (kfx::Object* m : materials_->elements())
        if (auto* condition = dynamic_cast<YieldCondition*>(m)) {
            const double r = condition->yieldRatio(*this);
            if (r > yieldRatio_)
                yieldRatio_ = r;
        }
    return yieldRatio_;
}

bool YieldPoint::updateConstraintLists() {
    for (kfx::Object* m : materials_->elements())
        if (auto* condition = dynamic_cast<YieldCondition*>(m))
            condition->rebuildConstraintList(*this);
    return false;
}

void YieldCondition::rebuildConstraintList(YieldPoint& point) {
    if (!kfx::Project::isUpdatingViewerAfterOpen())
        return;
    // YieldCondition is not itself an Object, so this casts across to the other base of the
    // material.
    if (auto* material = dynamic_cast<kfx::Object*>(this)) {
        attach(*material, *this, point);
        material->update();
    }
}

void YieldCondition::attach(kfx::Object& material, YieldCondition& condition, YieldPoint& point) {
    if (kfx::Project::isReading())
        return;
    auto* element = dynamic_cast<kfx::Object*>(point.parent());
    ConstraintList* list = condition.constraintList(point, element);
    // A material without rows at the point adds nothing.
    if (!list)
        return;
    // The creator is set only when add() reports success; yieldEnvelopeReached skips lists without
    // one.
    if (point.constraintLists().add(list))
        list->setCreator(&material);
}

bool YieldCondition::yieldEnvelopeReached(const kfx::Object& material, YieldPoint& point) {
    for (ConstraintList* list : point.constraintLists().elements()) {
        if (!list)
            continue;
        const kfx::Object* creator = list->creator();
        if (!creator) {
            kfx::diagnostic("This function needs the Material to have called ConstraintList->creator(this)!",
                            "ult::Material::yieldEnvelopeReached", __LINE__, __FILE__);
            continue;
        }
        if (creator != &material)
            continue;
        // A nonzero dual means the row is binding at the optimum. The sign does not matter, and a
        // dual of 3e-9 counts as zero.
        for (const mpl::Constraint* row : list->rows())
            if (row && std::fabs(row->dual()) > 1e-8)
                return true;
    }
    return false;
}

} // namespace ult
