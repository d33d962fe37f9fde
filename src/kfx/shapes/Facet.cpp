#include "kfx/shapes/Facet.h"

#include "kfx/app/Project.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"

#include <QDomDocument>

#include <algorithm>

namespace kfx {

namespace {
const QString facetClass = QStringLiteral("kfx::Facet");
const QString facetTag = QStringLiteral("kfx_Facet");

template <class T> void leave(kfx::Shape* shape, T* observed) {
    if (observed)
        observed->observers()->remove(shape);
}
} // namespace

KFX_DEFINE_OBJECT(Facet, kfx::Shape)

void Facet::describeAttributes(AttributeSet& lists) {
    auto* thk = XmlAttribute<Facet, double>::make(&Facet::thickness, &Facet::setThickness, "thk", facetTag);
    thk->setDefaultFunction(&Facet::defaultThickness);
    lists.xml.push_back(thk);
    auto* thkF = XmlAttribute<Facet, double>::make(&Facet::thicknessFactor, &Facet::setThicknessFactor,
                                                   "thkF", facetTag);
    thkF->setDefaultFunction(&Facet::defaultThicknessFactor);
    lists.xml.push_back(thkF);
}

Facet::Facet() = default;
Facet::Facet(int prototype) : kfx::Shape(prototype) {}

Facet::~Facet() {
    for (Point* p : points_)
        leave(this, p);
    for (Line* l : lines_)
        leave(this, l);
}

void Facet::setThickness(const double& thickness) {
    thickness_ = thickness;
    if (!Project::isReading())
        update();
}

void Facet::setThicknessFactor(const double& factor) {
    thicknessFactor_ = factor;
    if (!Project::isReading())
        update();
}

QDomElement Facet::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    return sharedLevelElement(document, given, useGiven, facetTag, facetClass, staticXmlAttributes());
}

bool Facet::readXml(const QDomElement& element, bool reportUnknown) {
    return readSharedLevel(element, reportUnknown, facetClass, staticXmlAttributes(), facetValues_);
}

bool Facet::applyXml() {
    applyAttributes(*this, facetClass, facetValues_);
    return kfx::Shape::applyXml();
}

void Facet::applyOverrides() {
    overrideAttributes(*this, facetClass);
    kfx::Shape::applyOverrides();
}

std::vector<Point*> Facet::definingPoints() const {
    std::vector<Point*> points;
    for (Point* p : points_)
        if (p && std::find(points.begin(), points.end(), p) == points.end())
            points.push_back(p);
    return points;
}

BoundingBox Facet::boundingBox() const {
    BoundingBox box;
    for (const Point* p : points_)
        if (p)
            box.addPoint(*p);
    return box;
}

void Facet::forgetShape(kfx::Shape* gone) {
    points_.erase(std::remove(points_.begin(), points_.end(), gone), points_.end());
    lines_.erase(std::remove(lines_.begin(), lines_.end(), gone), lines_.end());
}

void Facet::addPoint(Point* point) {
    points_.push_back(point);
    observe(point);
}

void Facet::addLine(Line* line) {
    lines_.push_back(line);
    observe(line);
}

Point* Facet::point(int index) const {
    if (points_.empty())
        return nullptr;
    if (index < 0 || index >= numPoints())
        return points_.front();
    return points_[static_cast<std::size_t>(index)];
}

int Facet::pointIndex(const Point* point) const {
    const auto it = std::find(points_.begin(), points_.end(), point);
    return it == points_.end() ? -1 : static_cast<int>(it - points_.begin());
}

Line* Facet::line(int index) const {
    if (index < 0 || index >= numLines())
        return nullptr;
    return lines_[static_cast<std::size_t>(index)];
}

int Facet::lineIndex(const Line* line) const {
    const auto it = std::find(lines_.begin(), lines_.end(), line);
    return it == lines_.end() ? -1 : static_cast<int>(it - lines_.begin());
}

double Facet::signedArea() const {
    double twice = 0.0;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point* a = points_[i];
        const Point* b = points_[(i + 1) % n];
        twice += a->x() * b->y() - b->x() * a->y();
    }
    return twice / 2;
}

void Facet::splitLine(Line* line, Point* at, Line* newLine) {
    const int li = lineIndex(line);
    if (li < 0)
        return;
    const int pi = std::min(li + 1, numPoints());
    points_.insert(points_.begin() + pi, at);
    lines_.insert(lines_.begin() + li + 1, newLine);
    observe(at);
    observe(newLine);
}

void Facet::replaceLine(Line* old, Line* replacement) {
    const int li = lineIndex(old);
    if (li < 0 || !replacement)
        return;
    lines_[static_cast<std::size_t>(li)] = replacement;
    leave(this, old);
    observe(replacement);
}

void Facet::removePointAndLine(Point* point, Line* line) {
    const int pi = pointIndex(point);
    const int li = lineIndex(line);
    const bool rotate = pi == 0 && li == numLines() - 1;
    if (pi >= 0)
        points_.erase(points_.begin() + pi);
    if (li >= 0)
        lines_.erase(lines_.begin() + li);
    if (rotate && !points_.empty())
        std::rotate(points_.rbegin(), points_.rbegin() + 1, points_.rend());
    if (pointIndex(point) < 0)
        leave(this, point);
    if (lineIndex(line) < 0)
        leave(this, line);
}

void Facet::replacePoint(Point* old, Point* replacement) {
    const int pi = pointIndex(old);
    if (pi < 0 || !replacement)
        return;
    points_[static_cast<std::size_t>(pi)] = replacement;
    leave(this, old);
    observe(replacement);
}

KFX_DEFINE_OBJECT(Solid, kfx::Shape)
void Solid::describeAttributes(AttributeSet&) {}

void addSolid(BoundingBox& box, const Solid& solid) { box.addBall(solid.centroid(), solid.radius()); }

} // namespace kfx
