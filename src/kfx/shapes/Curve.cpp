/*
 * Carries the behaviour shared by shapes whose form lives in a geometric curve reached through the
 * virtual geometricCurve(). Moves and queries forward to that object, and the moves then call
 * update(). In XML the class adds one level around the line level, and its values wait in
 * curveValues_ between reading and the Apply pass. Entering a pass handles this level before the
 * line level, and leaving runs in the reverse order.
 */
#include "kfx/shapes/Curve.h"

#include "geometry/Line.h"
#include "geometry/MultiArc.h"
#include "geometry/SingleArc.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/SingleArc.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <QDomDocument>

#include <memory>

namespace kfx {

namespace {
const QString curveClass = QStringLiteral("kfx::Curve");
const QString curveTag = QStringLiteral("kfx_Curve");

// Turns a null geometry into an exception before anything is dereferenced. The base
// geometricCurve() returns null, so a class that does not override it throws from every method
// that goes through here.
geometry::Curve& require(geometry::Curve* curve) {
    if (!curve)
        throw Exception("The curve has no geometry");
    return *curve;
}
} // namespace

KFX_DEFINE_OBJECT(Curve, Line)

void Curve::describeAttributes(AttributeSet&) {}

QDomElement Curve::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    if (!isRegistered())
        return QDomElement();
    // The line level is built with useGiven false because the given node may serve as this level's
    // own element. An empty tag name means that the level below produced nothing, and that result
    // is passed up unchanged.
    QDomElement lineLevel = Line::xmlElement(document, given, false);
    if (lineLevel.tagName().isEmpty())
        return lineLevel;
    QDomElement element = useGiven ? given.toElement() : document.createElement(curveTag);
    element.appendChild(lineLevel);
    writeAttributes(element, *this, curveClass, staticXmlAttributes());
    return element;
}

bool Curve::readXml(const QDomElement& element, bool reportUnknown) {
    readAttributes(element, *this, curveClass, curveClass, staticXmlAttributes(), curveValues_, reportUnknown,
                   QString());
    // Relies on the line level being the first child element, which is where xmlElement appends
    // it.
    return Line::readXml(element.firstChildElement(), reportUnknown);
}

void Curve::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, curveClass, curveValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, curveClass);
    Line::enterTreePass(pass, read);
}

void Curve::leaveTreePass(TreePass pass, ReadContext& read) {
    Line::leaveTreePass(pass, read);
    // The call is virtual, so a derived override does the registration. It comes after the line
    // level has finished its own Apply work.
    if (pass == TreePass::Apply)
        addObserver();
}

void Curve::translate(const geometry::Vector& v) {
    require(geometricCurve()).translate(v);
    update();
}

// Unlike the other geometry queries, this one answers 0 instead of throwing when there is no
// geometry.
double Curve::geometryLength() const {
    const geometry::Curve* c = geometricCurve();
    return c ? c->length() : 0.0;
}

void Curve::divideIntoPoints(const unsigned& count, geometry::ParameterPoints& pairs) {
    require(geometricCurve()).divideWithParameters(count, pairs);
}

Curve* Curve::offset(const double& distance) {
    // The unique_ptr frees the shifted geometry on every way out, including the throws below. A
    // null result from the geometry also ends in one of those throws, since dynamic_cast of null
    // gives null.
    std::unique_ptr<geometry::Curve> shifted(require(geometricCurve()).offset(distance));
    if (isA(SingleArc::buildId())) {
        auto* arc = dynamic_cast<geometry::SingleArc*>(shifted.get());
        if (!arc || !arc->firstPoint() || !arc->lastPoint())
            throw Exception("the SingleArc is invalid");
        // Two end points do not fix an arc, so the point at parameter 0.5 is passed as the third
        // one.
        const geometry::Point mid = arc->pointAt(0.5);
        return new SingleArc(*arc->firstPoint(), *arc->lastPoint(), mid);
    }
    auto* chain = dynamic_cast<geometry::PolyLine*>(shifted.get());
    if (!chain)
        throw Exception("The offset curve is not a chain of arcs");
    auto* result = new MultiArc();
    const std::vector<geometry::Point*> points = chain->pointList();
    result->setPoints(points);
    return result;
}

void Curve::setSpanAndRise(const double& span, const double& rise, const bool& keepStart) {
    require(geometricCurve()).setSpanAndRise(span, rise, keepStart);
    update();
}

// Fills the caller's vector and returns that same object. If there is no geometry, the throw comes
// before the assignment and the vector keeps its value.
geometry::Vector& Curve::startTangent(geometry::Vector& out) {
    out = require(geometricCurve()).startDirection();
    return out;
}

geometry::Vector& Curve::endTangent(geometry::Vector& out) {
    out = require(geometricCurve()).endDirection();
    return out;
}

double Curve::chordLength() { return require(geometricCurve()).chordLength(); }
double Curve::rise() { return require(geometricCurve()).rise(); }

void Curve::addObserver() {
    diagnostic("This function is not implemented yet", "kfx::Curve::addObserver", 38, "shape/Curve");
}

void Curve::eraseObserver() {
    diagnostic("This function is not implemented yet", "kfx::Curve::eraseObserver", 43, "shape/Curve");
}

} // namespace kfx
