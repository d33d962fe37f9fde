/*
 * Implements the engineering layer over kfx::Project: its XML level, the walks over the zones
 * among its parts, and the counts, node estimates and adjacency derived from them. Most zone
 * operations go through eachZone, which skips parts that are not zones and stops when the visitor
 * answers false. Reading has two stages: readXml collects this level's values and creates the
 * child objects, and the tree passes apply the values afterwards. Counting zones can only raise
 * the zone counters, while restoreZoneCounters can also bring them down. Adjacency is rebuilt as a
 * whole by updateAdjacentBodies, so changed geometry needs another call.
 */
#include "eng/Project.h"

#include "eng/LoadInfo.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "geometry/Calculations.h"
#include "kfx/app/Application.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
const char* const projectQualifiedName = "eng::Project";
const char* const projectTag = "eng_Project";
constexpr int knifeEdgeSupport = 8;
constexpr int freeSupport = 0;
// Lower bound of what calculationMultiplier takes from the equation, which keeps zero and negative
// roots out.
constexpr double smallestMultiplier = 0.001;

// Looks texts up under the fixed context "eng::Project"; a translation filed under another context
// is not found.
QString tr(const char* text) { return QCoreApplication::translate("eng::Project", text); }

/// The zone that holds a shape, or null.
Zone* holder(kfx::Shape* shape) { return shape ? dynamic_cast<Zone*>(shape->parent()) : nullptr; }
} // namespace

KFX_DEFINE_OBJECT(Project, kfx::Project)

void Project::describeAttributes(kfx::AttributeSet& lists) {
    // The three counters are described alike, as unsigned attributes of the project element with 0
    // as default.
    for (auto [member, name] : {std::pair{&Project::vertexCounter_, "vertexCounter"},
                                std::pair{&Project::boundaryCounter_, "boundaryCounter"},
                                std::pair{&Project::solidCounter_, "solidCounter"}}) {
        auto* counter = new kfx::XmlAttributeDirect<Project, unsigned int>(member, name, projectTag);
        counter->setDefault(kfx::Variant(0u));
        counter->setRange(kfx::ranges::count());
        lists.xml.push_back(counter);
    }
}

Project::Project()
    : defaultPhysicalDefinitions_(std::make_unique<Container<PhysicalDefinition>>(
          this, QStringLiteral("defaultPhysicalDefinitions"))),
      psfs_(std::make_unique<Container<PartialSafetyFactors>>(this, QStringLiteral("psfs"))),
      vertexBoundingBox_(std::make_unique<kfx::BoundingBox>()),
      loadInfos_(std::make_unique<Container<LoadInfo>>(this, QStringLiteral("LoadInfos"))) {}

// The lists are emptied while the project's members still exist. childObjects_ goes before
// readChildren_ because it holds plain pointers to objects that readChildren_ owns.
Project::~Project() {
    clearLoadInfos();
    psfs_->deleteAll();
    defaultPhysicalDefinitions_->deleteAll();
    childObjects_.clear();
    readChildren_.clear();
}

// ---- XML ----

QDomElement Project::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The base level's element has to come first inside this one: readXml hands the first child to
    // kfx::Project and takes each later sibling for a container or a child object.
    QDomElement element = xml::wrap(document, kfx::Project::xmlElement(document, given, false), *this,
                                    projectQualifiedName, staticXmlAttributes());
    if (element.isNull() || element.tagName().isEmpty())
        return element;
    QDomNode node = element;
    // Empty containers are left out of the document, so a reader cannot count on finding an
    // element for each container.
    for (kfx::XmlIO* container : containers_)
        if (container && !container->isEmpty())
            container->xmlElement(document, node, false);
    for (kfx::XmlIO* child : childObjects_)
        if (child)
            element.appendChild(child->xmlElement(document, node, false));
    return element;
}

bool Project::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        xml::read(given, *this, projectQualifiedName, staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    // The answer is that of the base level alone; a sibling that is skipped below gets reported
    // but does not make the read fail.
    const bool result = kfx::Project::readXml(element.firstChildElement(), reportUnknown);
    for (QDomElement sibling = element.firstChildElement().nextSiblingElement(); !sibling.isNull();
         sibling = sibling.nextSiblingElement()) {
        // Containers are matched by tag before the tag is tried as a class name, so a container's
        // tag never reaches the prototype lookup.
        const auto container = kfx::XmlIO::findContainer(&containers_, kfx::String(sibling.tagName()));
        if (container != containers_.end()) {
            (*container)->readXml(sibling, true);
            continue;
        }
        // The tag eng_PressureLoad becomes the class name eng::PressureLoad. Each underscore is
        // taken for a separator, so a class stored this way must have none in its own name.
        const QString className = QString(sibling.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(className));
        // A project element inside a project would make a second root.
        if (!object || dynamic_cast<kfx::Project*>(object.get())) {
            kfx::XmlIO::reportUnrecognizedProperty(projectQualifiedName, sibling.tagName(),
                                                   QStringLiteral("element skipped"));
            continue;
        }
        object->readXml(sibling, true);
        // childObjects_ sets the order for saving and for the tree passes, readChildren_ owns the
        // object. The plain pointer must be taken first, since the move on the next line empties
        // the unique_ptr.
        childObjects_.push_back(object.get());
        readChildren_.push_back(std::move(object));
    }
    return result;
}

void Project::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    // Applying the values read and the overrides, this level comes first, then the project levels
    // below with what they hold, then this level's containers and children (forEachInTreePass).
    if (pass == kfx::TreePass::Apply)
        kfx::Object::applyAttributes(read, *this, projectQualifiedName, levelValues_);
    else if (pass == kfx::TreePass::Override)
        kfx::Object::overrideAttributes(read, *this, projectQualifiedName);
    else
        kfx::Project::enterTreePass(pass, read);
}

void Project::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    if (pass != kfx::TreePass::Apply && pass != kfx::TreePass::Override) {
        kfx::Project::forEachInTreePass(pass, visit);
        return;
    }
    // Visits the kfx::Project level of this same object, not another object, before anything the
    // project holds.
    visit.level<kfx::Project>(*this);
    // Both loops use an index and read the size afresh, so a visit that appends to the vector
    // neither breaks the loop nor hides the new entry.
    for (std::size_t i = 0; i < containers_.size(); ++i)
        visit(*containers_[i]);
    for (std::size_t i = 0; i < childObjects_.size(); ++i)
        visit(*childObjects_[i]);
}

// Mirrors enterTreePass: the base level did not enter the Apply and Override passes there, so it
// must not leave them here.
void Project::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass != kfx::TreePass::Apply && pass != kfx::TreePass::Override)
        kfx::Project::leaveTreePass(pass, read);
}

// ---- zone walks ----

template <class F> void Project::eachZone(F visit) const {
    // The count is read afresh after every part, so that zones appended meanwhile are visited.
    for (unsigned int i = 0; i < parts.count(); ++i)
        if (auto* zone = dynamic_cast<Zone*>(parts.at(i)))
            if (!visit(*zone))
                return;
}

// The assignment inside the visitor records the verdict and also serves as the signal to go on, so
// the walk ends at the first zone that fails. A project without zones answers true.
bool Project::allZonesTrueConst(bool (Zone::*test)() const) const {
    bool all = true;
    eachZone([&](const Zone& zone) { return all = zone.allTrueConst(test); });
    return all;
}

// Zones after the first failure are not tested, which matters here because a test that is not
// const may change the zone it runs on.
bool Project::allZonesTrue(bool (Zone::*test)()) {
    bool all = true;
    eachZone([&](Zone& zone) { return all = zone.allTrue(test); });
    return all;
}

void Project::forAllZonesConst(void (Zone::*operation)() const) const {
    eachZone([&](const Zone& zone) {
        zone.forAllConst(operation);
        return true;
    });
}

// Looks only at zones that are directly in parts. When several share the name, the first in the
// order of parts is the answer; null when there is none.
kfx::Part* Project::findZone(const QString& name) {
    Zone* found = nullptr;
    eachZone([&](Zone& zone) {
        if (zone.name() == name)
            found = &zone;
        return found == nullptr;
    });
    return found;
}

void Project::forAllZones(void (Zone::*operation)()) {
    eachZone([&](Zone& zone) {
        zone.forAll(operation);
        return true;
    });
}

void Project::forAllZones(void (Zone::*operation)(SolveRun&), SolveRun& run) {
    eachZone([&](Zone& zone) {
        zone.forAll(operation, run);
        return true;
    });
}

unsigned int Project::sumOverZonesInt(unsigned int (Zone::*count)() const) const {
    unsigned int sum = 0;
    eachZone([&](const Zone& zone) {
        sum += zone.sumInt(count);
        return true;
    });
    return sum;
}

double Project::sumOverZonesDouble(double (Zone::*value)()) {
    double sum = 0.0;
    eachZone([&](Zone& zone) {
        sum += zone.sumDouble(value);
        return true;
    });
    return sum;
}

Zone* Project::newZone() {
    auto* zone = new Zone();
    parts.add(zone);
    return zone;
}

// ---- counting ----

unsigned int Project::countZones(bool (Zone::*test)() const, unsigned int* counter) {
    // The count and the counter are separate results. Three matching zones numbered 1, 2 and 5
    // give a count of 3 and raise the counter to 5, while a counter already at 7 stays at 7.
    unsigned int count = 0;
    eachZone([&](const Zone& zone) {
        if ((zone.*test)()) {
            ++count;
            if (counter)
                *counter = std::max(*counter, zone.zoneCounter());
        }
        return true;
    });
    return count;
}

// Puts the kept values back, then raises each counter to the highest number in use by the zones
// present. A kept vertex counter of 4 with a vertex zone numbered 6 ends at 6, so the counter does
// not fall behind existing zones.
void Project::restoreZoneCounters(const ZoneCounters& kept) {
    vertexCounter_ = kept.vertex;
    boundaryCounter_ = kept.boundary;
    solidCounter_ = kept.solid;
    eachZone([this](const Zone& zone) {
        // Zones that are neither vertex, boundary nor solid have no counter to restore.
        unsigned int* counter = zone.is0D()   ? &vertexCounter_
                                : zone.is1D() ? &boundaryCounter_
                                : zone.is2D() ? &solidCounter_
                                              : nullptr;
        if (counter)
            *counter = std::max(*counter, zone.zoneCounter());
        return true;
    });
}

// Asking for a number also raises the matching counter, so these methods are not const and a call
// has an effect even when its result is dropped. Only the 3D count leaves the counters alone.
unsigned int Project::numberOf0DZones() { return countZones(&Zone::is0D, &vertexCounter_); }
unsigned int Project::numberOf1DZones() { return countZones(&Zone::is1D, &boundaryCounter_); }
unsigned int Project::numberOf2DZones() { return countZones(&Zone::is2D, &solidCounter_); }
unsigned int Project::numberOf3DZones() { return countZones(&Zone::is3D, nullptr); }

void Project::updateBoundingBox() {
    kfx::Project::updateBoundingBox();
    // The box must start empty, or vertices that were moved or deleted would keep it too large.
    // Only vertex zones whose first shape is a point extend it.
    vertexBoundingBox_->reset();
    eachZone([&](const Zone& zone) {
        if (zone.is0D())
            if (auto* point = dynamic_cast<kfx::Point*>(zone.firstShape()))
                vertexBoundingBox_->addPoint(*point);
        return true;
    });
}

// The load cases are cleared before the base class opens the file, so they are gone even when
// opening fails.
bool Project::openDocument(const QString& fileName) {
    clearLoadInfos();
    return kfx::Project::openDocument(fileName);
}

// ---- physical definitions ----

PhysicalDefinition* Project::addDefaultPhysicalDefinition(PhysicalDefinition* definition) {
    defaultPhysicalDefinitions_->add(definition);
    return definition;
}

bool Project::removeVoidPhysicalDefinitions() {
    // The loop below runs over a copy of the list, because removing from the container while
    // walking its own elements would upset the iteration. The result is true once at least one
    // entry named "Void" was taken out.
    bool removed = false;
    for (PhysicalDefinition* definition :
         std::vector<PhysicalDefinition*>(defaultPhysicalDefinitions_->elements()))
        if (definition && definition->name() == QLatin1String("Void"))
            removed |= defaultPhysicalDefinitions_->remove(definition) != nullptr;
    return removed;
}

// A definition is in use when a zone lists it or lists one whose master it is. The walk stops at
// the first zone that uses it, and the definition then stays in the list.
bool Project::removeDefaultPhysicalDefinition(PhysicalDefinition* definition) {
    bool used = false;
    eachZone([&](const Zone& zone) {
        for (const PhysicalDefinition* listed : zone.physicalDefinitions()->elements())
            if (listed == definition || (listed && listed->master() == definition))
                used = true;
        return !used;
    });
    if (used) {
        // Only the message depends on the application services; without them the removal is still
        // refused.
        if (kfx::ApplicationServices* own = services())
            own->messageBox(tr("Cannot delete this as it is being used in the project."),
                            kfx::InformationMessage, kfx::OkButton);
        return false;
    }
    defaultPhysicalDefinitions_->remove(definition);
    return true;
}

// ---- partial safety factor sets ----

PartialSafetyFactors* Project::partialSafetyFactorsAt(unsigned int index) {
    // The index is unsigned, so the upper bound is the only one to test. With an empty list even
    // index 0 throws.
    if (index >= psfs_->count())
        throw kfx::Exception("Index out of range\n");
    return psfs_->at(index);
}

// Compares addresses, not contents, so an equal copy of a set is not found. The position suits
// partialSafetyFactorsAt until the list changes.
std::optional<unsigned int> Project::indexOfPartialSafetyFactors(const PartialSafetyFactors* set) const {
    for (unsigned int i = 0; i < psfs_->count(); ++i)
        if (psfs_->at(i) == set)
            return i;
    return std::nullopt;
}

bool Project::addPartialSafetyFactors(PartialSafetyFactors* set) { return psfs_->add(set); }

// False means that the set is read-only and was kept. True does not tell whether the list held the
// set.
bool Project::removePartialSafetyFactors(PartialSafetyFactors* set) {
    if (set && set->isReadOnly())
        return false;
    psfs_->remove(set);
    return true;
}

void Project::removeUserPartialSafetyFactors() {
    // The sets are collected first, since removing them during the walk over elements() would
    // change the list being iterated.
    std::vector<PartialSafetyFactors*> user;
    for (PartialSafetyFactors* set : psfs_->elements())
        if (set && !set->isReadOnly())
            user.push_back(set);
    for (PartialSafetyFactors* set : user) {
        psfs_->remove(set);
        set->remove();
    }
}

// ---- load cases ----

void Project::clearLoadInfos() { loadInfos_->deleteAll(); }

// ---- node counts ----

namespace {
/// The expected node count as a polynomial of the multiplier m: a·m² + b·m + c. Its terms scale
/// with the model's size as area, length and number, so a model drawn ten times larger takes a
/// tenth of the multiplier and the same nodes at ten times the spacing.
struct NodeTerms {
    double a = 0.0; // solid zones: grows with the square of the multiplier
    double b = 0.0; // boundary zones
    double c = 0.0; // vertex zones, and what the boundaries' counts hold whatever the density
};
} // namespace

// Sums over zones of every dimension, whereas nodeTerms leaves out those that are neither vertex,
// boundary nor solid.
double Project::numPotentialPoints() const {
    double sum = 0.0;
    eachZone([&](const Zone& zone) {
        sum += zone.numberOfPotentialNodes();
        return true;
    });
    return sum;
}

// Sorts each zone's nodes by the power of the multiplier they grow with. A boundary with 12
// potential nodes and an offset of 2 adds 10 to b and 2 to c.
static NodeTerms nodeTerms(const Project& project) {
    NodeTerms terms;
    for (unsigned int i = 0; i < project.parts.count(); ++i) {
        const auto* zone = dynamic_cast<const Zone*>(project.parts.at(i));
        if (!zone)
            continue;
        const double n = zone->numberOfPotentialNodes();
        if (zone->is0D()) {
            terms.c += n;
        } else if (zone->is1D()) {
            const double fixed = zone->potentialNodeOffset();
            terms.b += n - fixed;
            terms.c += fixed;
        } else if (zone->is2D())
            terms.a += n;
    }
    return terms;
}

// Solves a·m² + b·m + c = target for m. With a = 100, b = 50, c = 10 and a target of 160, the
// roots are 1 and -1.5, and the answer is 1.
double Project::calculationMultiplier(const double* target) const {
    const NodeTerms t = nodeTerms(*this);
    // With no solid or boundary nodes the count does not depend on the multiplier, so there is
    // nothing to solve.
    if (t.a == 0.0 && t.b == 0.0)
        return 1.0;
    double r1 = 0.0, r2 = 0.0, re = 0.0, im = 0.0;
    const int kind = geometry::Calculations::solveQuadraticEquation(t.a, t.b, t.c - *target, r1, r2, re, im);
    // No real root: the vertices and boundaries alone take more nodes than the target. The
    // smallest multiplier it is, which the build's warning tells the user.
    if (kind == 4)
        return smallestMultiplier;
    // The larger root is the usable one, as the other is negative when a is positive and the
    // target exceeds c. A root the solver leaves unset is still 0 and loses to the lower bound.
    return std::max({r1, r2, smallestMultiplier});
}

// Evaluates the same polynomial forwards and drops the fraction. With a = 100, b = 50, c = 10 and
// a multiplier of 0.55 the sum is 67.75, and the answer is 67.
int Project::evaluateCalculationMultiplier(const double* multiplier) const {
    const NodeTerms t = nodeTerms(*this);
    const double m = *multiplier;
    return static_cast<int>(std::trunc((m * m * t.a + m * t.b) + t.c));
}

// ---- adjacency ----

void Project::updateAdjacentBodies() {
    // The walk below only adds links, so the old ones must go first, or neighbours that no longer
    // touch would stay linked.
    forAllZones(&Zone::clearAdjacentBodies);
    eachZone([](Zone& zone) {
        if (zone.is2D()) {
            if (auto* facet = dynamic_cast<kfx::Facet*>(zone.firstShape())) {
                // Points and lines whose parent is not a zone have no holder and are passed over.
                for (int i = 0; i < facet->numPoints(); ++i)
                    if (Zone* vertex = holder(facet->point(i)))
                        vertex->addAdjacentBody(&zone);
                for (int i = 0; i < facet->numLines(); ++i)
                    if (Zone* boundary = holder(facet->line(i))) {
                        boundary->addAdjacentBody(&zone);
                        boundary->updateBoundaryLabel();
                    }
            }
        } else if (zone.is1D()) {
            if (auto* line = dynamic_cast<kfx::Line*>(zone.firstShape())) {
                for (kfx::Point* end : {line->firstPoint(), line->lastPoint()})
                    if (Zone* vertex = holder(end))
                        vertex->addAdjacentBody(&zone);
                // This also reaches boundaries that border no solid zone, whose labels the facet
                // branch above does not update.
                zone.updateBoundaryLabel();
            }
        }
        return true;
    });
    // A separate walk, so that isExternalBoundary is asked only after the adjacent bodies of all
    // zones are in place. External boundaries lose a knife-edge support here; other boundaries
    // keep theirs.
    eachZone([](Zone& zone) {
        if (zone.is1D() && zone.isExternalBoundary() && zone.supportTypeCode() == knifeEdgeSupport)
            zone.setSupportTypeCode(freeSupport);
        return true;
    });
}

void Project::viewDeformationOfParts() {
    // Goes over parts directly instead of through eachZone, because parts that are not zones take
    // part as well.
    for (unsigned int i = 0; i < parts.count(); ++i)
        if (kfx::Part* part = parts.at(i))
            part->viewDeformation();
}

} // namespace eng
