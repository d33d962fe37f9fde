#include "eng/Zone.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Registration.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/ContainerOfContainers.h"
#include "kfx/shapes/Shape.h"

#include <algorithm>

namespace eng {

KFX_DEFINE_OBJECT(Zone, kfx::Part)
ENG_DEFINE_XML_LEVEL(Zone, kfx::Part, "eng::Zone", levelValues_)

void Zone::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(
        new kfx::XmlAttributeDirect<Zone, unsigned int>(&Zone::zoneCounter_, "zoneCounter", "eng_Zone"));
    lists.xml.back()->setDefault(kfx::Variant(0u));
}

Zone::Zone() {
    // Zones nested in a zone are its sub-parts.
    if (partContainers() && partsContainer())
        partContainers()->add(partsContainer());
}
Zone::Zone(int prototype) : kfx::Part(prototype) {}
Zone::~Zone() { AmbiguousCopies::zones().erase(this); }

std::vector<kfx::Shape*> Zone::regionShapes() const {
    std::vector<kfx::Shape*> shapes;
    if (!shapeContainers())
        return shapes;
    for (IteratorOfIterators<kfx::Shape> it(shapeContainers()); !it.atEnd(); ++it)
        if (kfx::Shape* shape = *it)
            shapes.push_back(shape);
    return shapes;
}

kfx::Shape* Zone::firstShape() const {
    const std::vector<kfx::Shape*> shapes = regionShapes();
    return shapes.empty() ? nullptr : shapes.front();
}

namespace {
template <class Test> bool everyShape(const std::vector<kfx::Shape*>& shapes, Test test) {
    return !shapes.empty() && std::all_of(shapes.begin(), shapes.end(), test);
}
} // namespace

bool Zone::is0D() const {
    return everyShape(regionShapes(), [](const kfx::Shape* s) { return s->is0D(); });
}
bool Zone::is1D() const {
    return everyShape(regionShapes(), [](const kfx::Shape* s) { return s->is1D(); });
}
bool Zone::is2D() const {
    return everyShape(regionShapes(), [](const kfx::Shape* s) { return s->is2D(); });
}
bool Zone::is3D() const {
    return everyShape(regionShapes(), [](const kfx::Shape* s) { return s->is3D(); });
}

template <class F> bool Zone::everyNestedZone(F visit) const {
    if (!partContainers())
        return true;
    for (IteratorOfIterators<kfx::Part> it(partContainers()); !it.atEnd(); ++it)
        if (auto* zone = dynamic_cast<Zone*>(*it); zone && !visit(*zone))
            return false;
    return true;
}

bool Zone::allTrueConst(bool (Zone::*test)() const) const {
    if (!(this->*test)())
        return false;
    return everyNestedZone([test](const Zone& z) { return z.allTrueConst(test); });
}

bool Zone::allTrue(bool (Zone::*test)()) {
    if (!(this->*test)())
        return false;
    return everyNestedZone([test](Zone& z) { return z.allTrue(test); });
}

void Zone::forAllConst(void (Zone::*operation)() const) const {
    (this->*operation)();
    everyNestedZone([operation](const Zone& z) {
        z.forAllConst(operation);
        return true;
    });
}

void Zone::forAll(void (Zone::*operation)()) {
    (this->*operation)();
    everyNestedZone([operation](Zone& z) {
        z.forAll(operation);
        return true;
    });
}

unsigned int Zone::sumInt(unsigned int (Zone::*count)() const) const {
    unsigned int sum = (this->*count)();
    everyNestedZone([&](const Zone& z) {
        sum += z.sumInt(count);
        return true;
    });
    return sum;
}

double Zone::sumDouble(double (Zone::*value)()) {
    double sum = (this->*value)();
    everyNestedZone([&](Zone& z) {
        sum += z.sumDouble(value);
        return true;
    });
    return sum;
}

bool Zone::isExternalBoundary() const { return is1D() && adjacentBodies_.size() != 2; }

void Zone::addPhysicalDefinition(PhysicalDefinition* definition) {
    if (definition)
        physicalDefinitions_.push_back(definition);
}

void Zone::removePhysicalDefinition(const PhysicalDefinition* definition) {
    std::erase(physicalDefinitions_, definition);
}

} // namespace eng
