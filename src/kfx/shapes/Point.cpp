#include "kfx/shapes/Point.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"

#include <QDomDocument>

#include <algorithm>

namespace kfx {

namespace {
const QString pointClass = QStringLiteral("kfx::Point");
const QString pointTag = QStringLiteral("kfx_Point");
} // namespace

KFX_DEFINE_OBJECT(Point, kfx::Shape)

void Point::describeAttributes(AttributeSet& lists) {
    auto* peX = new PEAttributeReadOnly<Point, double>(&Point::x, "<i>x</i> (#L)", String(),
                                                       "<i>x</i> coordinate of this point.", 2);
    auto* peY = new PEAttributeReadOnly<Point, double>(&Point::y, "<i>y</i> (#L)", String(),
                                                       "<i>y</i> coordinate of this point.", 2);
    peX->readOnlyFunction(&Point::coordinatesReadOnly);
    peY->readOnlyFunction(&Point::coordinatesReadOnly);
    lists.pe.push_back(peX);
    lists.pe.push_back(peY);
    auto* x = XmlAttribute<Point, double>::make(&Point::x, &Point::setX, "x", pointTag);
    x->setDefault(Variant(0.0));
    x->setRange(ranges::coordinate());
    lists.xml.push_back(x);
    auto* y = XmlAttribute<Point, double>::make(&Point::y, &Point::setY, "y", pointTag);
    y->setDefault(Variant(0.0));
    y->setRange(ranges::coordinate());
    lists.xml.push_back(y);
    auto* z = new XmlAttribute<Point, double>([](const Point& p) { return p.z(); },
                                              [](Point& p, const double& v) { p.setZ(v); }, "z", pointTag);
    z->setDefault(Variant(0.0));
    z->setRange(ranges::coordinate());
    lists.xml.push_back(z);
}

Point::Point() : geometry::Point(0.0, 0.0, 0.0) {}
Point::Point(const double& x, const double& y, const double& z) : geometry::Point(x, y, z) {}
Point::Point(const Point* other) : geometry::Point(static_cast<const geometry::Point*>(other)) {}
Point::Point(const geometry::Point& p) : geometry::Point(p) {}
Point::Point(int prototype) : kfx::Shape(prototype), geometry::Point(0.0, 0.0, 0.0) {}

Point::~Point() {
    // The shapes built on this point must not keep its address.
    if (isObserved()) {
        const std::vector<kfx::Shape*> users = observers()->elements();
        for (kfx::Shape* s : users)
            if (s)
                s->forgetShape(this);
    }
}

// ---- XML: the point, shape and object levels share one element ----

QDomElement Point::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    return sharedLevelElement(document, given, useGiven, pointTag, pointClass, staticXmlAttributes());
}

bool Point::readXml(const QDomElement& element, bool reportUnknown) {
    return readSharedLevel(element, reportUnknown, pointClass, staticXmlAttributes(), pointValues_);
}

void Point::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, pointClass, pointValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, pointClass);
    kfx::Shape::enterTreePass(pass, read);
}

// ---- geometry ----

BoundingBox Point::boundingBox() const {
    BoundingBox box;
    box.addPoint(*this);
    return box;
}

int Point::classifySegment(const geometry::Point& a, const geometry::Point& b) {
    return positionOnSegment(a, b);
}

int Point::classifyPoint(const double& px, const double& py, const double& pz) {
    return equal(x(), px) && equal(y(), py) && equal(z(), pz) ? 1 : 2;
}

void Point::transform(const double& tx, const double& ty, const double& tz, const double& sx,
                      const double& sy, const double& sz, const double& ax, const double& ay,
                      const double& az) {
    geometry::Point::transform(tx, ty, tz, sx, sy, sz, ax, ay, az);
    update();
}

void Point::createInternalPoints(NodeList& out, const geometry::Vector&, bool flag) {
    out.addNode(x(), y(), z(), flag);
}

void Point::setGeometryData(const std::vector<GeometryDataRow*>& rows) {
    if (rows.size() > 1) {
        diagnostic("Zone geometry data must be one row of data", "kfx::Point::setGeometryData", 576,
                   "shape/Point");
        return;
    }
    if (rows.empty() || !rows.front())
        return;
    geometry::Point::setX(rows.front()->newX);
    geometry::Point::setY(rows.front()->newY);
    update();
}

geometry::Vector Point::displacement() {
    if (!displacement_)
        displacement_ = std::make_unique<geometry::Vector>(0.0, 0.0, 0.0);
    return *displacement_;
}

void Point::setDisplacement(const geometry::Vector& d) {
    if (displacement_)
        kfx::Shape::translate(-displacement_->x(), -displacement_->y(), -displacement_->z());
    else
        displacement_ = std::make_unique<geometry::Vector>(0.0, 0.0, 0.0);
    *displacement_ = d;
    kfx::Shape::translate(d.x(), d.y(), d.z());
}

// ---- merging ----

namespace {
// A line f of the receiving point r and a line g of the absorbed point a double each other when
// their far ends are one point: after the merge both would join r to it. (Comparing any end of
// one with any end of the other also matched a second line between a and r with every line of r.)
const Point* farEnd(const Line* l, const Point* from) {
    return l->firstPoint() == from ? l->lastPoint() : l->firstPoint();
}
bool doubled(const Line* f, const Point* r, const Line* g, const Point* a) {
    const Point* end = farEnd(f, r);
    return end && end == farEnd(g, a) && end != r && end != a;
}

// The straight lines that end at the point. Only these can be doubles of each other: an arc, a
// curve line or a chain between the same two points is another line, and a point may lie inside
// a curve without being one of its ends.
std::vector<Line*> linesOf(const Point* point, const BaseContainer<kfx::Shape>* observers) {
    std::vector<Line*> lines;
    for (kfx::Shape* s : observers->elements())
        if (auto* l = dynamic_cast<StraightLine*>(s))
            if (l->firstPoint() == point || l->lastPoint() == point)
                lines.push_back(l);
    return lines;
}
} // namespace

bool Point::merge(Point* other, std::vector<kfx::Shape*>& removed) {
    if (!other || other == this)
        return false;
    BaseContainer<kfx::Shape>* mine = observers();
    BaseContainer<kfx::Shape>* theirs = other->observers();
    StraightLine* joining = StraightLine::commonLine(this, other);

    if (joining) {
        for (kfx::Shape* s : joining->observers()->elements())
            if (s && s->is2D() && s->numPoints() < 4)
                return false;
        if (mine->count() == 1 && theirs->count() == 1)
            return false;
        removed.push_back(joining);
        // Every line of the absorbed point that doubles a line of the receiving point goes, not
        // only the last one found: a point joined to both by two lines would otherwise come out
        // of the merge joined to the receiving point twice.
        std::vector<Line*> kept;
        std::vector<Line*> twins;
        for (Line* g : linesOf(other, theirs)) {
            if (g == joining)
                continue;
            for (Line* f : linesOf(this, mine))
                if (f != g && f != joining && doubled(f, this, g, other)) {
                    kept.push_back(f);
                    twins.push_back(g);
                    break;
                }
        }
        const auto isTwin = [&twins](const kfx::Shape* s) {
            return std::find(twins.begin(), twins.end(), s) != twins.end();
        };
        const std::vector<kfx::Shape*> users = theirs->elements();
        for (kfx::Shape* s : users) {
            if (!s)
                continue;
            if (s->is1D() && s != joining && !isTwin(s)) {
                s->replacePoint(other, this);
                s->update();
            } else if (s->is2D()) {
                auto* facet = dynamic_cast<Facet*>(s);
                if (facet && joining->observers()->contains(facet))
                    facet->removePointAndLine(other, joining);
                else
                    s->replacePoint(other, this);
                s->update();
            }
        }
        for (std::size_t i = 0; i < twins.size(); ++i) {
            const std::vector<kfx::Shape*> facets = twins[i]->observers()->elements();
            for (kfx::Shape* s : facets)
                if (auto* facet = dynamic_cast<Facet*>(s)) {
                    facet->replaceLine(twins[i], kept[i]);
                    facet->update();
                }
            removed.push_back(twins[i]);
        }
        return true;
    }

    for (kfx::Shape* s : mine->elements())
        if (s && s->is2D() && theirs->contains(s))
            return false;
    std::vector<Line*> kept;
    std::vector<Line*> twins;
    for (Line* f : linesOf(this, mine))
        for (Line* g : linesOf(other, theirs))
            if (doubled(f, this, g, other)) {
                kept.push_back(f);
                twins.push_back(g);
            }
    const std::vector<kfx::Shape*> users = theirs->elements();
    for (kfx::Shape* s : users) {
        if (!s)
            continue;
        if (dynamic_cast<StraightLine*>(s) && std::find(twins.begin(), twins.end(), s) != twins.end())
            continue;
        s->replacePoint(other, this);
        s->update();
    }
    for (std::size_t i = 0; i < twins.size(); ++i) {
        const std::vector<kfx::Shape*> facets = twins[i]->observers()->elements();
        for (kfx::Shape* s : facets)
            if (auto* facet = dynamic_cast<Facet*>(s)) {
                facet->replaceLine(twins[i], kept[i]);
                facet->update();
            }
        if (std::find(removed.begin(), removed.end(), twins[i]) == removed.end())
            removed.push_back(twins[i]);
    }
    return true;
}

} // namespace kfx
