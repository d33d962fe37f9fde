#include "kfx/model/Region.h"

#include "kfxcore/Diagnostic.h"
#include "kfx/part/Part.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/shapes/Facet.h"

#include <atomic>
#include <cmath>

namespace kfx {

namespace {
const QString regionTag = QStringLiteral("kfx_Region");
const QString regionClass = QStringLiteral("kfx::Region");
} // namespace

KFX_DEFINE_OBJECT(Region, BaseRegion)
KFX_DEFINE_LEVEL_XML(Region, regionTag, regionClass)

void Region::describeAttributes(AttributeSet&) {}

Region::Region(Part* owner, const QString& name) : BaseRegion(owner), name_(name) {}

Region::Region(const QString& name) : BaseRegion(static_cast<Part*>(nullptr)), name_(name) {
    setResolution(geometry::Vector(0.0, 0.0, 0.0));
}

Region::Region(int prototype) : BaseRegion(prototype) {}

Region::~Region() {
    points_.reset();
    levelContainers_.clear();
}

int Region::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

QString Region::name() const {
    if (!name_.isEmpty())
        return name_.toQString();
    return className().toQString().replace(QStringLiteral("::"), QStringLiteral("_"));
}

void Region::reset() {
    BaseRegion::reset();
    clearPoints();
}

namespace {
/// The node factory of the project that holds the shape, or of the region's project for a shape
/// not (yet) held by one; null, for plain nodes, outside any project.
NodeFactory* nodeFactoryFor(const Object* shape, const Object& region) {
    ProjectRoot* project = shape ? shape->owningProjectAs<ProjectRoot>() : nullptr;
    if (!project)
        project = region.owningProjectAs<ProjectRoot>();
    return project ? &project->nodeFactory() : nullptr;
}
} // namespace

bool Region::fillPoints(bool flag) {
    clearPoints();
    for (const ShapeEntry& e : shapeEntries()) {
        if (!e.included)
            continue;
        if (!isUsable(e))
            return false;
        points_->setFactory(nodeFactoryFor(e.shape, *this));
        e.shape->createInternalPoints(*points_, spacing(), flag);
    }
    setFilled(true);
    return true;
}

bool Region::fillFromConcaveHandler() {
    clearPoints();
    const geometry::Vector s = spacing();
    // The callers split the facet first; a region without a first shape, or whose first shape
    // has no handler, makes no nodes and says so instead of reading a handler that is not there.
    auto* facet = shapeEntries().empty() ? nullptr : dynamic_cast<Facet*>(shapeEntries().front().shape);
    ConcaveHandler* handler = facet ? facet->getConcaveHandler() : nullptr;
    if (!handler)
        return false;
    points_->setFactory(nodeFactoryFor(facet, *this));
    handler->createInternalNodes(*points_, s.x(), s.y(), false);
    setFilled(true);
    return true;
}

void Region::prepareConcaveHandlers() {
    for (const ShapeEntry& e : shapeEntries()) {
        if (!e.included)
            continue;
        if (!isUsable(e))
            return;
        if (auto* facet = dynamic_cast<Facet*>(e.shape))
            facet->splitConcave();
    }
}

ConcaveHandler* Region::concaveHandler() {
    for (const ShapeEntry& e : shapeEntries()) {
        if (!e.included)
            continue;
        if (!isUsable(e))
            return nullptr;
        auto* facet = dynamic_cast<Facet*>(e.shape);
        return facet ? facet->getConcaveHandler() : nullptr;
    }
    return nullptr;
}

double Region::numPotentialPoints(bool applyMultiplier) {
    return numPotentialPointsAt(applyMultiplier ? resolutionMultiplier() : 1.0);
}

double Region::numPotentialPointsAt(double multiplier) {
    double result = 0.0;
    for (const ShapeEntry& e : shapeEntries()) {
        if (!e.included)
            continue;
        if (!isUsable(e))
            return 0.0;
        const geometry::Vector s = resolution() / multiplier;
        if (auto* facet = dynamic_cast<Facet*>(e.shape)) {
            const double area = std::fabs(facet->signedArea());
            const double p = s.x() * s.y();
            if (p != 0.0) {
                result = area / p;
            } else {
                result = 1.0;
                diagnostic("Number of potential nodes is wrong becasue the code to get the area is done for "
                           "XY plane",
                           "kfx::Region::numPotentialPoints", __LINE__, __FILE__);
            }
        } else {
            result = e.shape->fillPointsNumber(s);
        }
    }
    return result;
}

Object* Region::keyOwner() {
    // A region sits in no container of its own: the part that has it is found among the top-level
    // parts of the project its own parent belongs to.
    ProjectRoot* project = owningProjectAs<ProjectRoot>();
    if (!project)
        return nullptr;
    for (Part* part : project->topLevelParts().elements())
        if (part && part->region() == this)
            return part;
    return nullptr;
}

} // namespace kfx
