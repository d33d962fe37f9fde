/*
 * Draws the model's arcs and curve lines as rational NURBS curves in Open Inventor nodes. An arc
 * given by its centre or by its central angle is cut into three equal steps, and fillArcNurbs()
 * joins these with weighted tangent points into one curve. The views hang a separator under their
 * root group when constructed, make what they draw once in build(), and refill it from the model
 * object in update(). Either of these may come first: update() calls build() while nothing is
 * built, and build() ends in update(). Segment uses the same arc functions but has no model object
 * and keeps its own separator alive.
 */
#include "so/Arcs.h"

#include "kfxcore/Compare.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/SingleArc.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCoordinate4.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

namespace so {

namespace {
double length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
double distance(const geometry::Point& a, const geometry::Point& b) {
    return length(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}
/// p turned about the axis through c parallel to z by the angle (anticlockwise for positive).
geometry::Point turned(const geometry::Point& p, const geometry::Point& c, double angle) {
    const double dx = p.x() - c.x(), dy = p.y() - c.y();
    const double cs = std::cos(angle), sn = std::sin(angle);
    return geometry::Point(c.x() + cs * dx - sn * dy, c.y() + sn * dx + cs * dy, p.z());
}
void lineColours(Shape& view) {
    view.setColor(view.settings().colour(QStringLiteral("lineDefaultColor"), 0x334D33FFu), Shape::Default);
    view.setColor(view.settings().colour(QStringLiteral("lineSelectColor"), 0xC445C4FFu), Shape::Select);
}
} // namespace

// The centre lies on the perpendicular bisector of the chord, k = h / tan(angle / 2) from its
// middle, where h is half the chord. For p = (0, 0), q = (2, 0) and angle pi/2, h = 1 and k = 1,
// so the centre is (1, 1), left of the way from p to q, and the short arc bulges to the right. The
// bisector is taken in the xy plane; z is the mean of both ends.
geometry::Point arcCentre(const geometry::Point& p, const geometry::Point& q, double angle) {
    const double h = distance(p, q) / 2.0;
    const double mx = (p.x() + q.x()) / 2.0, my = (p.y() + q.y()) / 2.0, mz = (p.z() + q.z()) / 2.0;
    const double hx = (p.x() - q.x()) / 2.0, hy = (p.y() - q.y()) / 2.0;
    // Coinciding ends have no bisector, and dividing by h below would fail, so their common point
    // serves as the centre.
    if (!(h > 0.0))
        return geometry::Point(mx, my, mz);
    double k = std::fabs(h / std::tan(angle / 2.0));
    // M_PI is not exactly pi, so the tangent is huge but finite; k is set to 0 to put a half
    // circle's centre on the chord itself.
    if (kfx::compare(angle, "==", M_PI))
        k = 0.0;
    // The centre changes sides both with the sign of the angle and when its size passes pi, so a
    // positive minor arc and a negative major arc share this side.
    if ((angle >= 0.0 && std::fabs(angle) <= M_PI) || (angle < 0.0 && std::fabs(angle) > M_PI))
        return geometry::Point(mx + k * hy / h, my - k * hx / h, mz);
    return geometry::Point(mx - k * hy / h, my + k * hx / h, mz);
}

// By symmetry the tangents meet on the ray from c through the middle of the chord, at r / cos(h)
// from c. With r = 1 and h = 60 degrees the middle is 0.5 from c and the meeting point 2, so f =
// 4. If the middle falls on c there is no ray, and c itself is returned.
geometry::Point arcTangentPoint(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c,
                                double r, double h) {
    const geometry::Point m((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, (a.z() + b.z()) / 2.0);
    const double d = distance(m, c);
    const double f = d > 0.0 ? std::fabs(r / std::cos(h)) / d : 0.0;
    return geometry::Point(c.x() + (m.x() - c.x()) * f, c.y() + (m.y() - c.y()) * f,
                           c.z() + (m.z() - c.z()) * f);
}

void fillArcNurbs(SoCoordinate4* controlPoints, SoNurbsCurve* curve, const geometry::Point& p0,
                  const geometry::Point& p1, const geometry::Point& p2, const geometry::Point& p3,
                  const geometry::Point& centre, double r, double angle) {
    // Each of the three segments spans angle / 3, and h is half of that. Even a full turn keeps h
    // at 60 degrees, where the cosine is still 0.5; a single segment would have no tangent point
    // at a half circle.
    const double h = angle / 6.0;
    const double w = std::fabs(std::cos(h));
    const geometry::Point k1 = arcTangentPoint(p0, p1, centre, r, h);
    const geometry::Point k2 = arcTangentPoint(p1, p2, centre, r, h);
    const geometry::Point k3 = arcTangentPoint(p2, p3, centre, r, h);
    // The points are homogeneous: x, y and z are stored already multiplied by the weight. On-arc
    // points weigh 1 and tangent points cos(h), which makes each quadratic segment exactly
    // circular.
    const auto set = [controlPoints](int i, const geometry::Point& p, double weight) {
        controlPoints->point.set1Value(i, static_cast<float>(p.x() * weight),
                                       static_cast<float>(p.y() * weight), static_cast<float>(p.z() * weight),
                                       static_cast<float>(weight));
    };
    set(0, p0, 1.0);
    set(1, k1, w);
    set(2, p1, 1.0);
    set(3, k2, w);
    set(4, p2, 1.0);
    set(5, k3, w);
    set(6, p3, 1.0);
    controlPoints->point.setNum(7);
    // Ten knots are seven control points plus order three. The triple end knots make the curve
    // start at p0 and end at p3; the double inner ones make it pass through p1 and p2.
    const float knots[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 3};
    curve->knotVector.setValues(0, 10, knots);
    curve->knotVector.setNum(10);
    curve->numControlPoints.setValue(7);
}

void setArcByCentre(SoCoordinate4* controlPoints, SoNurbsCurve* curve, const geometry::Point& start,
                    const geometry::Point& end, const geometry::Point& centre) {
    const double r = distance(start, centre);
    double a = std::atan2(end.y() - centre.y(), end.x() - centre.x()) -
               std::atan2(start.y() - centre.y(), start.x() - centre.x());
    // The difference of two atan2 values is brought into [0, 2 pi), so the arc always runs
    // anticlockwise: from 170 to -170 degrees it is -340, which becomes 20. Ends in the same
    // direction give 0, not a full circle.
    while (a < 0.0)
        a += 2.0 * M_PI;
    // A tiny negative difference plus 2 pi can round to 2 pi itself; this takes it back to 0.
    while (a >= 2.0 * M_PI)
        a -= 2.0 * M_PI;
    fillArcNurbs(controlPoints, curve, start, turned(start, centre, a / 3.0),
                 turned(start, centre, 2.0 * a / 3.0), end, centre, r, a);
}

void setArcByAngle(SoCoordinate4* controlPoints, SoNurbsCurve* curve, const geometry::Point& p,
                   const geometry::Point& q, double angle) {
    const geometry::Point c = arcCentre(p, q, angle);
    const double chord = distance(p, q);
    // Distance in the xy plane of the centre from the line through p and q; 0 means a half circle
    // or coinciding ends.
    const double offLine =
        chord > 0.0 ? std::fabs((q.x() - p.x()) * (c.y() - p.y()) - (q.y() - p.y()) * (c.x() - p.x())) / chord
                    : 0.0;
    double a = 0.0;
    double sigma = 1.0;
    // With the centre on the chord the side test below has no sign to go by, so the direction
    // comes from the angle: pi turns anticlockwise, -pi clockwise.
    if (kfx::compare(offLine, "==", 0.0)) {
        a = std::fabs(angle);
        sigma = angle < M_PI ? -1.0 : 1.0;
    } else {
        // The sign of a marks a major arc and sigma the centre's side; their product is the signed
        // turn from p. For 3 pi/2 from (0, 0) to (2, 0) the centre is (1, -1), on the right, so
        // sigma = -1, a = -3 pi/2 and the turn is +3 pi/2. fillArcNurbs() takes either sign, as it
        // uses only the size of the cosine.
        a = std::fabs(angle) <= M_PI ? std::fabs(angle) : -std::fabs(angle);
        const double turn = (q.x() - p.x()) * (c.y() - p.y()) - (q.y() - p.y()) * (c.x() - p.x());
        sigma = turn > 0.0 ? 1.0 : -1.0;
    }
    fillArcNurbs(controlPoints, curve, p, turned(p, c, sigma * a / 3.0), turned(p, c, 2.0 * sigma * a / 3.0),
                 q, c, distance(p, c), a);
}

// ---- SingleArc ----

SingleArc::SingleArc(kfx::Object* arc) : Shape(arc) {
    arcSeparator_ = new SoSeparator;
    addChild(arcSeparator_);
    setName(QStringLiteral("SingleArc"));
    updateColor();
    build();
    if (!settings().flag(QStringLiteral("viewLines"), true))
        hide();
    // init() calls the virtual resetColors(), so it must run in this constructor: from Shape's
    // own, the general shape colours would be set instead of the line colours. With an object
    // present it also replaces the name set above by the object's type text.
    init();
}

SingleArc::~SingleArc() {
    // The root group holds the only reference to the separator, so it is emptied before
    // removeChild() lets it go. The references released afterwards are those taken in build().
    arcSeparator_->removeAllChildren();
    removeChild(arcSeparator_);
    if (controlPoints_)
        controlPoints_->unref();
    if (curve_)
        curve_->unref();
}

kfx::SingleArc* SingleArc::arc() const { return dynamic_cast<kfx::SingleArc*>(object_); }
void SingleArc::resetColors() { lineColours(*this); }

void SingleArc::build() {
    if (built_)
        return;
    // Set before update() runs, or the two would call each other without end.
    built_ = true;
    arcStyle_ = new SoDrawStyle;
    controlPoints_ = new SoCoordinate4;
    curve_ = new SoNurbsCurve;
    leadPicksHere(curve_);
    arcSeparator_->addChild(arcStyle_);
    arcSeparator_->addChild(controlPoints_);
    arcSeparator_->addChild(curve_);
    controlPoints_->ref();
    curve_->ref();
    update();
}

void SingleArc::update() {
    if (reading())
        return;
    if (!built_)
        build();
    kfx::SingleArc* a = arc();
    // An incomplete arc leaves the curve as it was last drawn.
    if (!a || !a->arc() || !a->arc()->isDefined() || !a->firstPoint() || !a->lastPoint() || !a->centrePoint())
        return;
    setArcByCentre(controlPoints_, curve_, *a->firstPoint(), *a->lastPoint(), *a->centrePoint());
    arcStyle_->style.setValue(SoDrawStyle::LINES);
    arcStyle_->lineWidth.setValue(static_cast<float>(settings().number(QStringLiteral("lineDot"), 2.0)));
}

// ---- MultiArc ----

MultiArc::MultiArc(kfx::Object* multiArc) : Shape(multiArc) {
    separator_ = new SoSeparator;
    addChild(separator_);
    setName(QStringLiteral("MultiArc"));
    updateColor();
    build();
    if (!settings().flag(QStringLiteral("viewLines"), true))
        hide();
    init();
}

kfx::MultiArc* MultiArc::multiArc() const { return dynamic_cast<kfx::MultiArc*>(object_); }
void MultiArc::resetColors() { lineColours(*this); }

void MultiArc::build() {
    kfx::MultiArc* m = multiArc();
    // Without arcs built_ stays false, so a later update() can still build once arcs have been
    // added.
    if (!m || built_ || m->numberOfArcs() == 0)
        return;
    built_ = true;
    for (unsigned i = 0; i < m->numberOfArcs(); ++i)
        if (kfx::SingleArc* a = m->arc(i))
            a->view();
    update();
}

void MultiArc::update() {
    if (reading())
        return;
    kfx::MultiArc* m = multiArc();
    if (!m || m->numberOfArcs() == 0)
        return;
    if (!built_)
        build();
    for (unsigned i = 0; i < m->numberOfArcs(); ++i)
        if (kfx::SingleArc* a = m->arc(i)) {
            a->updateView();
            a->showView();
        }
}

// ---- CurveLine ----

CurveLine::CurveLine(kfx::Object* curveLine) : Shape(curveLine) {
    curveSeparator_ = new SoSeparator;
    addChild(curveSeparator_);
    setName(QStringLiteral("CurveLine"));
    updateColor();
    build();
    if (!settings().flag(QStringLiteral("viewLines"), true))
        hide();
    init();
}

CurveLine::~CurveLine() {
    curveSeparator_->removeAllChildren();
    removeChild(curveSeparator_);
}

kfx::CurveLine* CurveLine::curveLine() const { return dynamic_cast<kfx::CurveLine*>(object_); }
void CurveLine::resetColors() { lineColours(*this); }

void CurveLine::build() {
    kfx::CurveLine* c = curveLine();
    if (built_ || !c || c->numPoints() < 1)
        return;
    built_ = true;
    style_ = new SoDrawStyle;
    controlPoints_ = new SoCoordinate4;
    curve_ = new SoNurbsCurve;
    leadPicksHere(curve_);
    complexity_ = new SoComplexity;
    complexity_->value.setValue(2.0f);
    // Inventor nodes act on the siblings that follow them, so complexity, style and control points
    // come before the curve.
    curveSeparator_->addChild(complexity_);
    curveSeparator_->addChild(style_);
    curveSeparator_->addChild(controlPoints_);
    curveSeparator_->addChild(curve_);
    update();
}

void CurveLine::update() {
    kfx::CurveLine* c = curveLine();
    if (reading() || !c || c->numPoints() < 1)
        return;
    if (!built_)
        build();
    const int n = c->numPoints() - 1;
    std::vector<geometry::Point> points;
    for (int i = 0; i <= n; ++i) {
        const kfx::Point* p = c->point(i);
        // A missing point is replaced by the origin, which keeps the indices and the number of
        // control points in step.
        points.push_back(p ? geometry::Point(p->x(), p->y(), p->z()) : geometry::Point(0, 0, 0));
    }
    for (int i = 0; i <= n; ++i) {
        double w = 1.0;
        // With three points and legs equal within 1 %, the middle weight is half the base over the
        // leg, the cosine of the base angle, which gives a circular arc. For (0, 0), (1, 1), (2,
        // 0) it is 1 / 1.414 = 0.707, a quarter circle. Otherwise the weights stay 1, a plain
        // Bezier curve.
        if (n == 2 && i == 1) {
            const double legA = distance(points[0], points[1]);
            const double legB = distance(points[2], points[1]);
            if (legA > 0.0 && std::fabs(legA - legB) <= 0.01 * legB)
                w = (distance(points[2], points[0]) * 0.5) / legA;
        }
        const geometry::Point& p = points[static_cast<std::size_t>(i)];
        controlPoints_->point.set1Value(i, static_cast<float>(p.x() * w), static_cast<float>(p.y() * w),
                                        static_cast<float>(p.z() * w), static_cast<float>(w));
    }
    // set1Value() only ever grows the field; without this, points of a formerly longer curve would
    // remain.
    controlPoints_->point.setNum(n + 1);
    // n + 1 zeros followed by n + 1 ones make a single Bezier segment of degree n; three points
    // give 0, 0, 0, 1, 1, 1.
    std::vector<float> knots(static_cast<std::size_t>(n + 1), 0.0f);
    knots.resize(static_cast<std::size_t>(2 * (n + 1)), 1.0f);
    curve_->knotVector.setValues(0, static_cast<int>(knots.size()), knots.data());
    curve_->knotVector.setNum(static_cast<int>(knots.size()));
    style_->style.setValue(SoDrawStyle::LINES);
    style_->lineWidth.setValue(static_cast<float>(settings().number(QStringLiteral("lineDot"), 2.0)));
    curve_->numControlPoints.setValue(n + 1);
}

// ---- Segment ----

Segment::Segment(const geometry::Point& first, const geometry::Point& second)
    : first_(first), second_(second) {
    separator_ = new SoSeparator;
    // This reference keeps the separator, and through it the nodes below, alive whether or not a
    // group holds it.
    separator_->ref();
    style_ = new SoDrawStyle;
    style_->lineWidth.setValue(2.0f);
    colour_ = new SoBaseColor;
    colour_->rgb.setValue(0, 0, 0);
    coordinates_ = new SoCoordinate3;
    coordinates_->point.set1Value(0, static_cast<float>(first.x()), static_cast<float>(first.y()),
                                  static_cast<float>(first.z()));
    coordinates_->point.set1Value(1, static_cast<float>(second.x()), static_cast<float>(second.y()),
                                  static_cast<float>(second.z()));
    lineSet_ = new SoLineSet;
    lineSet_->numVertices.setValue(2);
    separator_->addChild(style_);
    separator_->addChild(colour_);
    separator_->addChild(coordinates_);
    separator_->addChild(lineSet_);
}

Segment::~Segment() {
    // A group that still holds the separator is left with an empty one, which draws nothing.
    separator_->removeAllChildren();
    separator_->unref();
}

void Segment::setColor(float red, float green, float blue) { colour_->rgb.setValue(red, green, blue); }
void Segment::hide() { style_->style.setValue(SoDrawStyle::INVISIBLE); }
void Segment::show() { style_->style.setValue(SoDrawStyle::LINES); }

void Segment::makeArc(double angle) {
    // A central angle of 0 is a straight line, whose centre would lie infinitely far away.
    if (kfx::compare(angle, "==", 0.0))
        return;
    auto* controlPoints = new SoCoordinate4;
    auto* curve = new SoNurbsCurve;
    setArcByAngle(controlPoints, curve, first_, second_, angle);
    for (SoNode* n : std::initializer_list<SoNode*>{coordinates_, lineSet_}) {
        const int index = separator_->findChild(n);
        if (index >= 0)
            separator_->removeChild(index);
    }
    // The new nodes follow the style and colour, which stay in place, so setColor(), hide() and
    // show() act on the arc as they did on the line.
    separator_->addChild(controlPoints);
    separator_->addChild(curve);
}

} // namespace so
