/*
 * Holds the list of points a three-dimensional shape is built on and does the work its subclasses
 * share: observing and releasing those points, writing and reading XML, and the tree passes. A
 * place in the list can be null or repeat a point, so work that must happen once per point starts
 * from definingPoints. Reading collects attribute values, the Apply pass sets them later, and the
 * solid registers with its points as that pass leaves the level. A subclass forwards to the
 * solid-level helpers, which call this class's own versions by qualified name.
 */
#include "kfx/shapes/Solid.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/shapes/Point.h"

#include <QDomDocument>
#include <QTextStream>

#include <algorithm>

namespace kfx {

namespace {
const QString solidClass = QStringLiteral("kfx::Solid");
const QString solidTag = QStringLiteral("kfx_Solid");
} // namespace

KFX_DEFINE_OBJECT(Solid, kfx::Shape)

void Solid::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(new PEAttributeReadOnly<Solid, double>(
        &Solid::volume, "Volume (m<sup>3</sup>", "Volume (m<sup>3</sup>", "The volume of this solid"));
}

Solid::Solid(std::size_t count) : points_(count, nullptr) {}
Solid::Solid(int prototype, std::size_t count) : kfx::Shape(prototype), points_(count, nullptr) {}

// During destruction the call resolves to this class's removeObserver, since any subclass part is
// already gone.
Solid::~Solid() { removeObserver(); }

void Solid::print(QTextStream& stream) const { kfx::Shape::print(stream); }

// Drops empty places and repeats and keeps the order of first use: places A, null, B, A give A, B.
std::vector<Point*> Solid::definingPoints() const {
    std::vector<Point*> out;
    for (Point* p : points_)
        if (p && std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    return out;
}

void Solid::addObserver() {
    for (Point* p : points_)
        observe(p);
}

void Solid::removeObserver() {
    for (Point* p : points_)
        unobserve(p);
}

void Solid::forgetShape(kfx::Shape* gone) {
    // A shape that is not a point casts to null, and replacing null by null changes nothing.
    // Places are emptied rather than erased, so the other points keep their index.
    std::replace(points_.begin(), points_.end(), static_cast<Point*>(dynamic_cast<Point*>(gone)),
                 static_cast<Point*>(nullptr));
}

void Solid::remove() {
    if (holdCount() != 0 || isObserved())
        return;
    if (auto* owner = dynamic_cast<Object*>(parent()))
        owner->removeChild(this);
    // The solid has to leave the observer lists before the points are asked to go, or it would
    // still count as a user of each.
    removeObserver();
    // The list is copied while the places are still filled, and without repeats, so a point
    // standing in two places is not asked again after it may have been deleted.
    const std::vector<Point*> used = definingPoints();
    // With the places empty, the destructor's removeObserver meets no point that has already gone.
    std::fill(points_.begin(), points_.end(), nullptr);
    for (Point* p : used)
        p->remove();
    kfx::Shape::remove();
}

// ---- XML ----

QDomElement Solid::solidLevelElement(QDomDocument& document, QDomNode& given, const QString& tag,
                                     const QString& className, const XmlAttributes& own) {
    // pointAt gives null past the end, so a solid with fewer than eight points can use the same
    // list. The scope is a named object because it must last until the element is built.
    const LoosePointsScope loose(*this, {pointAt(0), pointAt(1), pointAt(2), pointAt(3), pointAt(4),
                                         pointAt(5), pointAt(6), pointAt(7)});
    // The qualified call matters: a virtual one would return to the subclass's xmlElement, which
    // led here, and recurse without end.
    return nestedLevelElement(document, tag, className, own,
                              [&] { return Solid::xmlElement(document, given, false); });
}

bool Solid::readSolidLevel(const QDomElement& given, bool reportUnknown, const QString& tag,
                           const QString& className, const XmlAttributes& own,
                           kfx::XmlValues& values) {
    const QDomElement element = given.tagName() == tag ? given : XmlIO::findElement(tag, given);
    if (element.isNull())
        return false;
    readAttributes(element, *this, className, className, own, values, reportUnknown, tag);
    // A failure in the nested level is kept for the result, but the children are still read.
    const bool ok = Solid::readXml(element.firstChildElement(), reportUnknown);
    readChildren(element, true);
    return ok;
}

QDomElement Solid::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // The solid level holds the shape part and nothing else: what the solid owns is written by
    // the level of its class.
    if (!isRegistered())
        return QDomElement();
    // The nested shape part is built first, because an empty element from it means this level
    // writes nothing either.
    QDomElement below = kfx::Shape::xmlElement(document, given, false);
    if (below.tagName().isEmpty())
        return below;
    QDomElement element = document.createElement(solidTag);
    element.appendChild(below);
    writeAttributes(element, *this, solidClass, staticXmlAttributes());
    return element;
}

bool Solid::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = given.tagName() == solidTag ? given : XmlIO::findElement(solidTag, given);
    if (element.isNull())
        return false;
    readAttributes(element, *this, solidClass, solidClass, staticXmlAttributes(), solidValues_, reportUnknown,
                   QString());
    return kfx::Shape::readXml(element.firstChildElement(), reportUnknown);
}

void Solid::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, solidClass, solidValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, solidClass);
    kfx::Shape::enterTreePass(pass, read);
}

void Solid::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    kfx::Shape::forEachInTreePass(pass, visit);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
}

void Solid::leaveTreePass(TreePass pass, ReadContext& read) {
    kfx::Shape::leaveTreePass(pass, read);
    if (pass == TreePass::Apply)
        addObserver();
}

void Solid::enterSolidLevel(TreePass pass, ReadContext& read, const QString& className,
                            const kfx::XmlValues& values) {
    // The Solid step is skipped on Apply because forEachInSolidLevel passes that level to the
    // visit itself.
    if (pass == TreePass::Apply) {
        // The levels below take their values in forEachInTreePass, after this level.
        applyAttributes(read, *this, className, values);
        return;
    }
    if (pass == TreePass::Override)
        overrideAttributes(read, *this, className);
    Solid::enterTreePass(pass, read);
}

void Solid::forEachInSolidLevel(TreePass pass, const TreeVisit& visit) {
    if (pass == TreePass::Apply) {
        visit.level<Solid>(*this);
        visitChildren(visit);
        return;
    }
    Solid::forEachInTreePass(pass, visit);
    if (pass == TreePass::Override)
        visitChildren(visit);
}

void Solid::leaveSolidLevel(TreePass pass, ReadContext& read) {
    // As on entry, Apply leaves out the Solid step; only the registration with the points remains
    // to be done here.
    if (pass == TreePass::Apply) {
        addObserver();
        return;
    }
    Solid::leaveTreePass(pass, read);
    if (pass == TreePass::Override)
        addObserver();
}

} // namespace kfx
