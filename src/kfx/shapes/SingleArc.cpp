/*
 * Ties a geometric arc to the model points it runs through and keeps the two in step. The
 * geometric arc holds the points with the centre, plane, start vector and angle; the shape reads
 * its points back from there and observes them, so code that swaps the arc or its points takes the
 * observers off while the old points can still be reached. An update compares the arc with its
 * points and derives it again, or drops its definition when that fails. A file read collects the
 * values, applies them to the points and then to the arc with deriving paused, and checks the
 * result in the update pass.
 */
#include "kfx/shapes/SingleArc.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <QDomDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {
const QString arcClass = QStringLiteral("kfx::SingleArc");
const QString arcTag = QStringLiteral("kfx_SingleArc");

// Reports a query that an arc does not answer.
void notImplemented(const char* function, int line,
                    const char* message = "This function is not implemented yet") {
    diagnostic(message, function, line, "shape/SingleArc");
}

// Three numbers joined by ","; false (nothing read) for fewer than three parts.
bool readTriple(const QString& text, double& x, double& y, double& z) {
    const QStringList parts = text.split(',');
    if (parts.size() < 3)
        return false;
    x = parts[0].trimmed().toDouble();
    y = parts[1].trimmed().toDouble();
    z = parts[2].trimmed().toDouble();
    return true;
}

// The inverse of readTriple; digits counts significant digits, so 0.70710678 written with 6
// becomes 0.707107.
QString triple(double x, double y, double z, int digits) {
    return QString::number(x, 'g', digits) + "," + QString::number(y, 'g', digits) + "," +
           QString::number(z, 'g', digits);
}
} // namespace

KFX_DEFINE_OBJECT(SingleArc, Curve)

void SingleArc::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(PEAttributePointerReadOnly<SingleArc, Point>::make(&SingleArc::firstPoint,
                                                                          "First point of this arch"));
    lists.pe.push_back(
        PEAttributePointerReadOnly<SingleArc, Point>::make(&SingleArc::lastPoint, "Last point of this arch"));
    lists.pe.push_back(PEAttributePointerReadOnly<SingleArc, Point>::make(&SingleArc::middlePoint,
                                                                          "mid point of this arch"));
    lists.pe.push_back(
        new PEAttributeReadOnly<SingleArc, double>(&SingleArc::riseValue, "rise", String(), "Arch rise"));
    lists.pe.push_back(new PEAttributeReadOnly<SingleArc, double>(&SingleArc::chordValue, "chord length",
                                                                  String(), "Chord length of this arch"));
    lists.pe.push_back(new PEAttribute<SingleArc, double>(&SingleArc::angle, &SingleArc::setAngle, "angle",
                                                          String(), "Angle of this arch"));
    lists.pe.push_back(new PEAttribute<SingleArc, QString>(&SingleArc::planVectorText,
                                                           &SingleArc::setPlanVectorText, "planVector"));
    lists.pe.push_back(new PEAttribute<SingleArc, QString>(&SingleArc::startVectorText,
                                                           &SingleArc::setStartVectorText, "startVector"));
    // Of what the arc derives, only the centre and the plane vector go to the file; the start
    // vector and the angle are in the property list alone.
    lists.xml.push_back(XmlAttribute<SingleArc, QString>::make(&SingleArc::centreText,
                                                               &SingleArc::setCentreText, "cPStr", arcTag));
    lists.xml.push_back(XmlAttributePointer<SingleArc, Point>::make(&SingleArc::firstPoint,
                                                                    &SingleArc::setFirstPoint, "fP", arcTag));
    lists.xml.push_back(XmlAttributePointer<SingleArc, Point>::make(&SingleArc::lastPoint,
                                                                    &SingleArc::setLastPoint, "lP", arcTag));
    // Written as stored: saving must not move the middle point (re-placing it at half the angle
    // drifts a little with every save).
    lists.xml.push_back(XmlAttributePointer<SingleArc, Point>::make(
        &SingleArc::storedMiddle, &SingleArc::setMiddlePoint, "cMP", arcTag));
    lists.xml.push_back(XmlAttribute<SingleArc, QString>::make(
        &SingleArc::planVectorText, &SingleArc::setPlanVectorText, "pVec", arcTag));
}

// During a file read the arc stays without points and observers, since the points named in the
// file arrive later through the setters.
SingleArc::SingleArc() : arc_(new geometry::SingleArc()), ownsArc_(true) {
    if (ReadingState::isReading())
        return;
    auto* first = new Point(0.0, 0.0, 0.0);
    auto* last = new Point(0.0, 0.0, 0.0);
    auto* middle = new Point(0.0, 0.0, 0.0);
    for (Point* p : {first, last, middle})
        ownPoint(p);
    // The geometric arc takes the end before the start, so swapping the first two arguments would
    // reverse the arc.
    arc_->setPoints(last, first, middle, nullptr);
    addObserver();
}

// The wrapped arc must outlive its use here: the destructor leaves it alone. Where this class
// later puts a fresh arc in its place, it sets ownsArc_ and does not delete the wrapped one.
SingleArc::SingleArc(geometry::SingleArc* arc) : arc_(arc), ownsArc_(false) { addObserver(); }

SingleArc::SingleArc(const geometry::Point& first, const geometry::Point& last, const geometry::Point& middle)
    : arc_(new geometry::SingleArc()), ownsArc_(true) {
    auto* a = new Point(first.x(), first.y(), first.z());
    auto* b = new Point(last.x(), last.y(), last.z());
    auto* m = new Point(middle.x(), middle.y(), middle.z());
    for (Point* p : {a, b, m})
        ownPoint(p);
    arc_->setPoints(b, a, m, nullptr);
    // An arc without a first point after setPoints has not taken the points, so the constructor
    // fails instead of giving a shape without an arc.
    if (!arc_->firstPoint())
        throw Exception("the SingleArc is invalid");
    // Moves the middle point to half the angle. For ends (1,0) and (-1,0) with (0.6,0.8) given as
    // the middle, the arc is the upper half of the unit circle and the middle point goes to (0,1).
    midPoint();
    addObserver();
}

// A prototype has no geometric arc: arc_ stays null, the point accessors answer null and the
// destructor finds nothing to release.
SingleArc::SingleArc(int prototype) : Curve(prototype) {}

SingleArc::~SingleArc() {
    // Must come before the delete, because the observed points are found through arc_.
    eraseObserver();
    if (ownsArc_)
        delete arc_;
    arc_ = nullptr;
}

void SingleArc::forgetShape(kfx::Shape* gone) {
    if (!arc_ || !gone)
        return;
    // The geometric arc would go on reaching a destroyed point.
    if (firstPoint() == gone || lastPoint() == gone || storedMiddle() == gone) {
        // The points that stay must not keep an arc that no longer uses them.
        eraseObserver();
        if (ownsArc_)
            delete arc_;
        // The new arc is empty: the surviving points are not carried over, so the shape has no
        // ends until points are set again.
        arc_ = new geometry::SingleArc();
        ownsArc_ = true;
    }
}

void SingleArc::replacePoint(Point* old, Point* replacement) {
    if (!arc_ || !old || !replacement || old == replacement)
        return;
    // All three are read before anything changes, because the arc is their only store.
    Point* first = firstPoint();
    Point* last = lastPoint();
    Point* middle = storedMiddle();
    if (old != first && old != last && old != middle)
        return;
    // A point that fills two of the three places is replaced in both.
    const auto swap = [&](Point* p) { return p == old ? replacement : p; };
    eraseObserver();
    if (first && last && middle)
        arc_->setPoints(swap(last), swap(first), swap(middle), nullptr);
    // Reads the points back from the arc, so the observers end up on the points it really holds,
    // whether or not it took the replacement.
    addObserver();
}

void SingleArc::update() {
    // Goes before the base update, which then works with an arc that matches its points.
    followPoints();
    Curve::update();
}

void SingleArc::followPoints() {
    if (ReadingState::isReading() || !arc_)
        return;
    Point* first = firstPoint();
    Point* last = lastPoint();
    Point* middle = storedMiddle();
    if (!first || !last)
        return;
    // Whether the derived arc still starts at its first point and ends on its circle at the last.
    const auto follows = [&] {
        // An arc without a centre has nothing that its points could contradict, so it counts as
        // following them and is left as it is.
        const geometry::Point* centre = static_cast<const geometry::SingleArc*>(arc_)->centre();
        if (!centre)
            return true;
        const geometry::Vector start = arc_->radiusVector();
        const double radius = start.length();
        // Relative for large arcs and absolute for small ones: a radius of 50 allows 5e-8, a
        // radius of 0.2 allows 1e-9.
        const double tolerance = 1e-9 * std::max(1.0, radius);
        // The first point is compared as a vector, not only by its distance. With the centre at
        // the origin and the start vector (1,0), a first point moved to (0,1) is still on the
        // circle but differs by about 1.41, so the arc is derived again.
        return (start - (*first - *centre)).length() <= tolerance &&
               std::abs((*last - *centre).length() - radius) <= tolerance;
    };
    try {
        // An arc that still fits is not derived again, so repeated updates leave it untouched.
        if (follows())
            return;
        if (middle) {
            arc_->setPoints(last, first, middle, nullptr);
            // Checked a second time because the geometric arc may keep its former state when the
            // points give no valid arc. That case, a missing middle point and an exception all end
            // in dropDefinition.
            if (follows())
                return;
        }
    } catch (const std::exception&) {
    }
    // Keeping the old centre and plane would save an arc that its points contradict, and that
    // reads back differently.
    diagnostic("The arc cannot pass through its moved points", "kfx::SingleArc::update", __LINE__,
               "shape/SingleArc");
    dropDefinition();
}

void SingleArc::dropDefinition() {
    // The points are fetched and the observers removed while the old arc still exists, since both
    // go through it.
    Point* first = firstPoint();
    Point* last = lastPoint();
    Point* middle = storedMiddle();
    eraseObserver();
    auto* fresh = new geometry::SingleArc();
    {
        // The fresh arc takes the points as they stand, deriving nothing from them yet.
        const geometry::ValidationPause quiet;
        if (first)
            fresh->setFirstPoint(static_cast<geometry::Point*>(first));
        // The geometric arc calls the last point its second point.
        if (last)
            fresh->setSecondPoint(static_cast<geometry::Point*>(last));
        if (middle)
            fresh->setMidPoint(middle);
    }
    if (ownsArc_)
        delete arc_;
    // The old arc is released only once the fresh one holds the points. From here the shape owns
    // its arc, even if it wrapped another object's before.
    arc_ = fresh;
    ownsArc_ = true;
    addObserver();
}

Point* SingleArc::storedMiddle() const {
    if (!arc_)
        return nullptr;
    // The cast to const picks the overload that only reads; the other one would move the point. A
    // middle point that is no model point comes back as null.
    return dynamic_cast<Point*>(
        const_cast<geometry::Point*>(static_cast<const geometry::SingleArc*>(arc_)->midPoint()));
}

// ---- points ----

Point* SingleArc::firstPoint() const { return arc_ ? dynamic_cast<Point*>(arc_->firstPoint()) : nullptr; }
Point* SingleArc::lastPoint() const { return arc_ ? dynamic_cast<Point*>(arc_->lastPoint()) : nullptr; }

void SingleArc::setFirstPoint(Point* point) {
    if (!point && ReadingState::isReading())
        return; // a file without this end: nothing to set
    if (!point)
        throw Exception(" NULL Input Point");
    // The old point loses its observer only if it has no other role in the arc; a point that is
    // also the last or the middle one must go on reporting to it.
    if (Point* old = firstPoint(); old && old != lastPoint() && old != storedMiddle())
        old->observers()->remove(this);
    arc_->setFirstPoint(static_cast<geometry::Point*>(point));
    // During a read no observer is added, as the points are still being put in place.
    if (!ReadingState::isReading())
        addObserver();
}

void SingleArc::setLastPoint(Point* point) {
    if (!point && ReadingState::isReading())
        return;
    // A null end is accepted silently only while reading; anywhere else it is an error of the
    // caller.
    if (!point)
        throw Exception(" NULL Input Point");
    if (Point* old = lastPoint(); old && old != firstPoint() && old != storedMiddle())
        old->observers()->remove(this);
    arc_->setSecondPoint(static_cast<geometry::Point*>(point));
    if (!ReadingState::isReading())
        addObserver();
}

Point* SingleArc::midPoint() {
    if (!arc_)
        return nullptr;
    // Calls the non-const overload, so asking for the point can move it; storedMiddle is the query
    // without that effect.
    return dynamic_cast<Point*>(arc_->midPoint());
}

Point* SingleArc::middlePoint() const {
    if (!arc_)
        return nullptr;
    // A valid arc re-places its middle point at half the angle first.
    try {
        // Although the method is const, this call can move the middle point, as arc_ points to a
        // non-const arc. An arc that is undefined or throws keeps its point where it is, and the
        // stored one is answered.
        if (arc_->firstPoint() && arc_->lastPoint() && arc_->isDefined())
            arc_->midPoint();
    } catch (const std::exception&) {
    }
    return dynamic_cast<Point*>(
        const_cast<geometry::Point*>(static_cast<const geometry::SingleArc*>(arc_)->midPoint()));
}

void SingleArc::setMiddlePoint(Point* point) {
    if (!arc_)
        return;
    // Same rule as for the ends: a point with a second role keeps its observer. Unlike the end
    // setters, this one hands a null point on to the geometric arc instead of throwing.
    if (Point* old = storedMiddle(); old && old != firstPoint() && old != lastPoint())
        old->observers()->remove(this);
    arc_->setMidPoint(point);
    if (!ReadingState::isReading())
        addObserver();
}

void SingleArc::setPoints(Point* last, Point* first, Point* middle) {
    // The old points must be released before the arc forgets them; afterwards they could no longer
    // be found through it.
    eraseObserver();
    arc_->setPoints(last, first, middle, nullptr);
    // The points the arc made for itself and no longer uses would be saved as strays.
    releaseReferencedExcept({firstPoint(), lastPoint(), middlePoint()});
    addObserver();
}

Point* SingleArc::centrePoint() {
    const geometry::Point* c = arc_ ? arc_->centre() : nullptr;
    if (!c)
        return nullptr;
    // One point is made on the first call and moved on later ones. The caller must not delete it,
    // and its coordinates are those of the latest call.
    if (!centre_)
        centre_ = std::make_unique<Point>(c->x(), c->y(), c->z());
    else
        centre_->setXYZ(c->x(), c->y(), c->z());
    return centre_.get();
}

// The middle point is observed too: a point that defines the arc is not removed under it, and
// its destruction reaches the arc.
void SingleArc::addObserver() {
    // The points come from arc_, so this has to run after the arc has received them.
    for (Point* p : {firstPoint(), lastPoint(), storedMiddle()})
        observe(p);
}

void SingleArc::eraseObserver() {
    // Has to run before arc_ is replaced or its points change, or the old points would go on
    // notifying this shape.
    for (Point* p : {firstPoint(), lastPoint(), storedMiddle()})
        if (p)
            p->observers()->remove(this);
}

// ---- measures ----

BoundingBox SingleArc::boundingBox() const {
    BoundingBox box;
    if (!arc_)
        return box;
    const geometry::Point* first = arc_->firstPoint();
    const geometry::Point* last = arc_->lastPoint();
    if (first)
        box.addPoint(*first);
    if (last)
        box.addPoint(*last);
    if (!first || !last)
        return box;
    // The arc reaches beyond its end points where it passes the leftmost, rightmost, lowest or
    // highest point of its circle: the box takes in each of those that lies on the arc, so that
    // the crown of an arc is inside the model's extent.
    try {
        if (!arc_->isDefined())
            return box;
        const geometry::Point* c = arc_->centre();
        const double r = arc_->radius();
        // A nearly straight arc can have a radius that is not finite; the box then stays that of
        // the two ends.
        if (!c || !std::isfinite(r) || r <= 0.0)
            return box;
        const geometry::Vector axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const geometry::Vector& d : axes) {
            const geometry::Point q(c->x() + r * d.x(), c->y() + r * d.y(), c->z() + r * d.z());
            double t = 0.0;
            // Takes a candidate only if its parameter lies between the ends. For the upper half of
            // the unit circle (0,1) has parameter 0.5 and is added, while (0,-1) is left out. The
            // margin of 1e-9 keeps an extreme point that coincides with an end from being lost to
            // rounding.
            if (arc_->parameterOf(q, t) && t >= -1e-9 && t <= 1.0 + 1e-9)
                box.addPoint(q);
        }
    } catch (const std::exception&) {
        // An invalid arc is bounded by its end points.
    }
    return box;
}

void SingleArc::transform(const double&, const double&, const double&, const double&, const double&,
                          const double&, const double&, const double&, const double&) {
    // Only reports: the points stay where they are. The arc is moved through its defining points
    // instead.
    notImplemented("kfx::SingleArc::transform", 224);
}

std::vector<Point*> SingleArc::definingPoints() const {
    std::vector<Point*> points;
    // A point with two roles is listed once, so that moving the list does not move it twice.
    // Pointers are compared, not places: three separate points at the origin are all listed.
    for (Point* p : {firstPoint(), lastPoint(), storedMiddle()})
        if (p && std::find(points.begin(), points.end(), p) == points.end())
            points.push_back(p);
    return points;
}

Point* SingleArc::point(const int&) const {
    // The null must be tested by the caller; the points are reached through firstPoint, lastPoint
    // and storedMiddle.
    notImplemented("kfx::SingleArc::point", 240);
    return nullptr;
}

double SingleArc::theta() const {
    notImplemented("kfx::SingleArc::theta", 275, "Not implemented yet");
    return 0.0;
}

geometry::Vector SingleArc::tangent(const int&) const {
    // The zero vector has no direction and cannot be normalised.
    notImplemented("kfx::SingleArc::tangent", 281);
    return geometry::Vector(0, 0, 0);
}

double SingleArc::findX(const double&) const {
    notImplemented("kfx::SingleArc::findX", 289);
    return 0.0;
}

double SingleArc::findY(const double&) const {
    notImplemented("kfx::SingleArc::findY", 295);
    return 0.0;
}

double SingleArc::findZ(const double&) const {
    notImplemented("kfx::SingleArc::findZ", 301);
    return 0.0;
}

double SingleArc::cosX(const geometry::Point*) const {
    notImplemented("kfx::SingleArc::cosX", 307);
    return 0.0;
}

double SingleArc::cosY(const geometry::Point*) const {
    notImplemented("kfx::SingleArc::cosY", 313);
    return 0.0;
}

double SingleArc::cosZ(const geometry::Point*) const {
    notImplemented("kfx::SingleArc::cosZ", 319);
    return 0.0;
}

double SingleArc::distance(const double&, const double&, const double&) const {
    // The 0 stands for no answer, not for a point that lies on the arc.
    notImplemented("kfx::SingleArc::distance", 325);
    return 0.0;
}

double SingleArc::distance(const double&, const double&, const double&, const double&, const double&,
                           const double&) const {
    notImplemented("kfx::SingleArc::distance", 331);
    return 0.0;
}

bool SingleArc::parallel(const double&, const double&, const double&, const double&, const double&,
                         const double&) const {
    notImplemented("kfx::SingleArc::parallel", 337);
    return false;
}

bool SingleArc::overlap(const Line*) const {
    notImplemented("kfx::SingleArc::overlap", 343);
    return false;
}

int SingleArc::check(const Line*, geometry::Point&) {
    // The output point is left as the caller passed it.
    notImplemented("kfx::SingleArc::check", 349);
    return 0;
}

bool SingleArc::findContact(Line*, Line*) {
    notImplemented("kfx::SingleArc::findContact", 355);
    return false;
}

// The two lengths differ: half a circle of radius 1 has length 2 here and about 3.14 from
// geometryLength.
double SingleArc::length() const { return arc_ ? arc_->chordLength() : 0.0; }
double SingleArc::geometryLength() const { return arc_ ? arc_->length() : 0.0; }
// Needs a geometric arc, which a prototype lacks; the same holds for the rise and the angle.
double SingleArc::radius() const { return arc_->radius(); }
double SingleArc::chordLength() { return arc_ ? arc_->chordLength() : 0.0; }
double SingleArc::rise() { return arc_->rise(); }
// The const form of rise, which is what the read-only property binds to.
double SingleArc::riseValue() const { return arc_->rise(); }
double SingleArc::chordValue() const { return arc_ ? arc_->chordLength() : 0.0; }
double SingleArc::angle() const { return arc_->angle(); }

void SingleArc::setAngle(const double& angle) {
    arc_->setAngle(angle);
    // The update compares the changed arc with its points and passes the change on. It is left out
    // during a read, when the points may not have their places yet.
    if (!ReadingState::isReading())
        update();
}

// ---- texts ----

QString SingleArc::centreText() const {
    const geometry::Point* c = arc_ ? arc_->centre() : nullptr;
    if (!c)
        return QString();
    // A double needs 17 significant digits to read back unchanged, so 20 keep the centre exact;
    // the vector texts are rounded to 6.
    return triple(c->x(), c->y(), c->z(), 20);
}

void SingleArc::setCentreText(const QString& text) {
    double x, y, z;
    // A text with fewer than three parts leaves the centre as it was.
    if (arc_ && readTriple(text, x, y, z))
        arc_->setCentre(geometry::Point(x, y, z));
}

QString SingleArc::planVectorText() const {
    const geometry::Vector n = arc_->normal();
    return triple(n.x(), n.y(), n.z(), 6);
}

void SingleArc::setPlanVectorText(const QString& text) {
    double x, y, z;
    if (arc_ && readTriple(text, x, y, z))
        arc_->setNormal(geometry::Vector(x, y, z));
}

QString SingleArc::startVectorText() const {
    // The vector from the centre to the first point, as followPoints compares it.
    const geometry::Vector s = arc_->radiusVector();
    return triple(s.x(), s.y(), s.z(), 6);
}

void SingleArc::setStartVectorText(const QString& text) {
    double x, y, z;
    if (arc_ && readTriple(text, x, y, z))
        arc_->setRadiusVector(geometry::Vector(x, y, z));
}

// ---- XML ----

QDomElement SingleArc::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // A point of the arc that nothing holds would be named in the file but not written: it is
    // written with the arc, which does not take it.
    LoosePointsScope loose(*this, {firstPoint(), lastPoint(), storedMiddle()});
    // The element of the base class is nested inside this one. The loose-points scope above has to
    // stay alive until this call returns, as the points are written within it.
    return nestedLevelElement(document, arcTag, arcClass, staticXmlAttributes(),
                              [&] { return Curve::xmlElement(document, given, false); });
}

bool SingleArc::readXml(const QDomElement& given, bool reportUnknown) {
    // The values of this level are only collected in arcValues_ here; forEachInTreePass sets them
    // on the arc in the Apply pass.
    return readNestedLevel(given, reportUnknown, arcTag, arcClass, staticXmlAttributes(), arcValues_,
                           QString(), [&](const QDomElement& below) {
                               const bool ok = Curve::readXml(below, reportUnknown);
                               // The arc is replaced after the levels below are read, and whatever
                               // their result, so that the values are later applied to an empty
                               // arc with nothing left from before the read.
                               eraseObserver();
                               if (ownsArc_)
                                   delete arc_;
                               arc_ = new geometry::SingleArc();
                               ownsArc_ = true;
                               return ok;
                           });
}

void SingleArc::enterTreePass(TreePass pass, ReadContext& read) {
    // Applying the values read, the arc's levels follow its points (forEachInTreePass).
    if (pass == TreePass::Apply)
        return;
    if (pass == TreePass::Override)
        overrideAttributes(read, *this, arcClass);
    Curve::enterTreePass(pass, read);
    if (pass != TreePass::Update || !readPending_)
        return;
    // Set when the Apply pass ends and cleared here before the check, so the check runs once per
    // read and not in later update passes.
    readPending_ = false;
    // Every point has its place now: an arc its points do not follow is derived again from them.
    followPoints();
    // Fetched after followPoints, which may have put another arc in place.
    Point* first = firstPoint();
    Point* last = lastPoint();
    Point* middle = storedMiddle();
    bool defined = false;
    try {
        // Three points in a row define no arc, whatever centre the file gives.
        const bool inRow = first && last && middle && *first != *last &&
                           (*middle - *first).crossProduct(*last - *first).isZero();
        // A zero cross product means a row: (0,0), (2,0), (4,0) give (2,0) x (4,0) = 0. Coinciding
        // ends would give zero for every middle point, so inRow leaves them out and isDefined
        // decides about them.
        defined = arc_ && first && last && middle && !inRow && arc_->isDefined();
    } catch (const std::exception&) {
        defined = false;
    }
    if (defined)
        return;
    XmlAttrib::reportFailure(
        QString("%1 (key %2): its points define no arc (an end or the middle point is "
                "missing, or they lie in a row); it was kept without its centre and plane")
            .arg(className().toQString())
            .arg(key()),
        this);
    // Runs after the report and keeps the points, so the shape can still be edited, while a later
    // save writes no centre that they contradict.
    dropDefinition();
}

void SingleArc::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    if (pass == TreePass::Apply) {
        // The points first, so that the arc is set from where they are.
        visitChildren(visit);
        // While the attributes of a file are applied the arc derives nothing.
        const geometry::ValidationPause quiet;
        // The pause above lasts until the return, so it also covers the base level applied next.
        applyAttributes(visit.read(), *this, arcClass, arcValues_);
        visit.level<Curve>(*this);
        return;
    }
    // In the Override pass the order is reversed: the levels of the arc come first and its
    // children after them.
    Curve::forEachInTreePass(pass, visit);
    if (pass == TreePass::Override)
        visitChildren(visit);
}

void SingleArc::leaveTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply) {
        // Tells the next Update pass to check the arc; it cannot be done here, as other points may
        // not have their places yet.
        readPending_ = true;
        return;
    }
    Curve::leaveTreePass(pass, read);
}

} // namespace kfx
