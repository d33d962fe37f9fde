/*
 * Describes a flat facet by a centre point it refers to and a radius, and works out its box,
 * centroid, area and inside test from these two. The centre pointer ties the methods together: the
 * circle observes that point, so replacing or dropping it ends the observation first, unless the
 * point itself is going. Reading takes steps: readXml keeps the attribute values in circleValues_,
 * the Apply pass sets them on the circle, and leaving that pass observes the centre.
 */
#include "kfx/shapes/Circle.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Point.h"
#include "kfxcore/Compare.h"

#include <QDomDocument>

#include <cmath>
#include <numbers>

namespace kfx {

namespace {
const QString circleClass = QStringLiteral("kfx::Circle");
const QString circleTag = QStringLiteral("kfx_Circle");
} // namespace

KFX_DEFINE_OBJECT(Circle, Facet)

void Circle::describeAttributes(AttributeSet& lists) {
    auto* radius = XmlAttribute<Circle, double>::make(&Circle::radius, &Circle::setRadius, "rad", circleTag);
    radius->setRange(ranges::length());
    lists.xml.push_back(radius);
    lists.xml.push_back(XmlAttributePointer<Circle, Point>::make(
        &Circle::centroidPoint, &Circle::setCentroidPoint, "cent", circleTag));
    // The view thickness and its factor stand on the circle's element too, as on its facet's.
    auto* thk =
        XmlAttribute<Circle, double>::make(&Circle::thickness, &Circle::setThickness, "thk", circleTag);
    thk->setDefaultFunction(&Circle::defaultThickness);
    thk->setRange(ranges::length());
    lists.xml.push_back(thk);
    auto* thkF = XmlAttribute<Circle, double>::make(&Circle::thicknessFactor, &Circle::setThicknessFactor,
                                                    "thkF", circleTag);
    thkF->setDefaultFunction(&Circle::defaultThicknessFactor);
    thkF->setRange(ValueRange::between(0.0, 1e6));
    lists.xml.push_back(thkF);
    lists.pe.push_back(new PEAttribute<Circle, double>(&Circle::radius, &Circle::setRadius, "The radius",
                                                       "The radius", "The radius of this Circle"));
    lists.pe.push_back(PEAttributePointerReadOnly<Circle, Point>::make(&Circle::centroidPoint, "The centroid",
                                                                       "The centroid of this Circle"));
}

Circle::Circle() = default;
Circle::Circle(int prototype) : Facet(prototype) {}
// Without this the centre would go on listing an observer that no longer exists.
Circle::~Circle() { detachFromPointsAndLines(); }

void Circle::remove() {
    if (holdCount() != 0 || isObserved())
        return;
    if (auto* owner = dynamic_cast<Object*>(parent()))
        owner->removeChild(this);
    detachFromPointsAndLines();
    // The observation has ended and the member is cleared before the centre's own removal, because
    // this circle would otherwise still count as a user of the point.
    Point* centre = centre_;
    centre_ = nullptr;
    if (centre)
        centre->remove();
    kfx::Shape::remove();
}

void Circle::addObserver() { observe(centre_); }

// The membership test lets a repeated call do nothing, as when the destructor follows a direct
// call. The pointer itself stays set.
void Circle::detachFromPointsAndLines() {
    if (centre_ && centre_->observers()->contains(this))
        centre_->observers()->remove(this);
}

// Drops the pointer without detaching, so that neither remove nor the destructor reaches a point
// that is gone.
void Circle::forgetShape(kfx::Shape* gone) {
    if (gone == centre_)
        centre_ = nullptr;
}

void Circle::setCentroidPoint(Point* point) {
    // Setting the same centre again leaves the existing observation as it is.
    if (point == centre_)
        return;
    detachFromPointsAndLines();
    centre_ = point;
    addObserver();
}

QDomElement Circle::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // A centre that nothing holds is written with the circle, so that the file keeps it.
    const LoosePointsScope loose(*this, {centre_});
    return nestedLevelElement(document, circleTag, circleClass, staticXmlAttributes(),
                              [&] { return Facet::xmlElement(document, given, false); });
}

bool Circle::readXml(const QDomElement& given, bool reportUnknown) {
    return readNestedLevel(given, reportUnknown, circleTag, circleClass, staticXmlAttributes(), circleValues_,
                           QString(),
                           [&](const QDomElement& below) { return Facet::readXml(below, reportUnknown); });
}

void Circle::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, circleClass, circleValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, circleClass);
    Facet::enterTreePass(pass, read);
}

void Circle::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    // The facet's part of the pass comes first; children are visited just in the two passes that
    // set values.
    Facet::forEachInTreePass(pass, visit);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        visitChildren(visit);
}

void Circle::leaveTreePass(TreePass pass, ReadContext& read) {
    Facet::leaveTreePass(pass, read);
    if (pass == TreePass::Apply || pass == TreePass::Override)
        addObserver();
}

BoundingBox Circle::boundingBox() const {
    BoundingBox box;
    // A negative radius gives the same box as its positive value: centre x 1 with radius -2 spans
    // -1 to 3.
    if (centre_)
        box.addBall(geometry::Point(centre_->x(), centre_->y(), centre_->z()), std::fabs(radius_));
    return box;
}

geometry::Point Circle::centroid() const {
    // 1e30 on each axis marks a circle without a centre and must not be used as a position.
    if (!centre_)
        return geometry::Point(1e30, 1e30, 1e30);
    return geometry::Point(centre_->x(), centre_->y(), centre_->z());
}

double Circle::signedArea() const { return std::numbers::pi * radius_ * radius_; }

bool Circle::isInternal(const geometry::Point& p) {
    if (!centre_)
        return false;
    // With radius 2, a point at distance 1 is inside and one at distance 2 is not.
    return less((p - *centre_).length(), radius_);
}

} // namespace kfx
