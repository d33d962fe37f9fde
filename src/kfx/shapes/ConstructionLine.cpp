/*
 * Builds auxiliary lines that reach across the whole model, and keeps their numbering, grey colour
 * and place in the project. A new line copies its two points, stretches them to the enlarged model
 * box, and then hands itself and the points to the construction-line part. A line read from a file
 * gets its values in the Apply pass instead, and PostRead moves end points still inside the line
 * to its part. Constructors and destructor share one counter, which must stay balanced.
 */
#include "kfx/shapes/ConstructionLine.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/part/ProjectRoot.h"

#include <QDomDocument>

#include <algorithm>
#include <cmath>

namespace kfx {

namespace {
const QString constructionClass = QStringLiteral("kfx::ConstructionLine");
const QString constructionTag = QStringLiteral("kfx_ConstructionLine");
const QString partName = QStringLiteral("Construction Lines");
// Goes up for lines made by the project constructor or the default constructor, not for
// prototypes; counted_ remembers which lines must take it down again.
int counter = 0;

// A member always written; an element without it leaves the member as constructed.
template <class T> class KeptWhenMissing : public XmlAttributeDirect<ConstructionLine, T> {
public:
    using XmlAttributeDirect<ConstructionLine, T>::XmlAttributeDirect;
    bool setToDefault(Base*, bool) override { return true; }
};
} // namespace

KFX_DEFINE_OBJECT(ConstructionLine, Line)

void ConstructionLine::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(new PEAttributeReadOnly<ConstructionLine, String>(
        &ConstructionLine::idText, "Object ID", "001_longName", "A unique identifier."));
    lists.xml.push_back(
        (new KeptWhenMissing<unsigned int>(&ConstructionLine::number_, "number", constructionTag))
            ->ranged(ranges::count()));
    lists.xml.push_back(
        new KeptWhenMissing<bool>(&ConstructionLine::infinitView_, "infinitView", constructionTag));
}

int ConstructionLine::lineCounter() { return counter; }

ConstructionLine::ConstructionLine(ProjectRoot* project, const geometry::Point& first,
                                   const geometry::Point& second, const bool& infinitView)
    : infinitView_(infinitView), counted_(true) {
    // A display number, not an identifier: the counter goes down when a line is deleted, so a
    // number can be given again.
    number_ = static_cast<unsigned int>(++counter);
    auto* a = new Point(first.x(), first.y(), first.z());
    auto* b = new Point(second.x(), second.y(), second.z());
    ownPoint(a);
    ownPoint(b);
    // The qualified calls go straight to the geometry base, so the observation is set up
    // separately by addObserver, after extendToModel has moved the points.
    geometry::Line::setFirstPoint(static_cast<geometry::Point*>(a));
    geometry::Line::setSecondPoint(static_cast<geometry::Point*>(b));
    extendToModel(project);
    addObserver();
    // The part holds the line and both its points; without a project the line keeps them.
    if (project) {
        Part* part = constructionLinesPart(*project);
        part->addShape(this);
        part->addShape(a);
        part->addShape(b);
    }
    setColor(Color(200, 200, 200, 255), 1);
}

void ConstructionLine::update() {
    Line::update();
    if (ReadingState::isReading())
        return;
    const Color grey(200, 200, 200, 255);
    // Both tests are needed: a line may show this grey without having a colour of its own, and
    // then it still has to be given one.
    if (!hasOwnColor(1) || viewColor(1) != grey)
        setColor(grey, 1); // runs update again, which then finds the grey
}

void ConstructionLine::takeDefaultColor(int kind) {
    if (kind == 1)
        setDefaultColorText(defaultColorText());
    else
        Line::takeDefaultColor(kind);
}

// Lines read from a file are counted too, so that the counter never drops below the lines alive
// and a new line's number stays positive.
ConstructionLine::ConstructionLine() : counted_(true) { ++counter; }

// A prototype leaves counted_ false, so its destruction does not lower the counter.
ConstructionLine::ConstructionLine(int prototype) : Line(prototype) {}

ConstructionLine::~ConstructionLine() {
    if (counted_)
        --counter;
    eraseObserver();
}

Part* ConstructionLine::constructionLinesPart(ProjectRoot& project) {
    return project.constructionLinesPart();
}

// Merges freshly computed part boxes. The construction-line part is left out by pointer and by
// name, so that earlier lines cannot stretch the box for later ones; asking with
// constructionLinesPartIfAny avoids making that part just to skip it.
BoundingBox ConstructionLine::modelBox(ProjectRoot& project) {
    BoundingBox box;
    for (Part* p : project.topLevelParts().elements()) {
        if (!p || p == project.constructionLinesPartIfAny() || p->name() == partName)
            continue;
        p->computeBoundingBox();
        if (const BoundingBox* b = p->boundingBox())
            box.addBox(*b);
    }
    return box;
}

// Stretches the line until both ends lie on the border of the enlarged box, changing x and y but
// not z. For points (0, 0) and (1, 2) without a model, the box runs from -11 to 11 on both axes;
// the slope is 2, so the ends become (-5.5, -11) and (5.5, 11).
void ConstructionLine::extendToModel(ProjectRoot* project) {
    Point* p1 = firstPoint();
    Point* p2 = lastPoint();
    if (!p1 || !p2)
        return;
    BoundingBox box;
    if (project)
        box = modelBox(*project);
    // The margins come from the model's box alone, before the points widen it: a model from 0 to
    // 100 with a point at 150 ends at 160.
    double mx = 0.1 * box.width();
    double my = 0.1 * box.height();
    double xmin = box.minX(), xmax = box.maxX(), ymin = box.minY(), ymax = box.maxY();
    if (box.isEmpty()) {
        xmin = ymin = -10;
        xmax = ymax = 10;
        mx = my = 1;
    }
    const double x1 = p1->x(), y1 = p1->y(), x2 = p2->x(), y2 = p2->y();
    // Taking in both points makes sure that the line really crosses the box, even when it was
    // drawn outside the model.
    xmin = std::min({xmin, x1, x2});
    ymin = std::min({ymin, y1, y2});
    xmax = std::max({xmax, x1, x2});
    ymax = std::max({ymax, y1, y2});
    xmin -= mx;
    xmax += mx;
    ymin -= my;
    ymax += my;
    // A vertical line has no finite slope, so it is handled before the division below. The first
    // point goes to the bottom whichever was lower.
    if (std::fabs(x1 - x2) < 1e-10) {
        p1->setY(ymin);
        p2->setY(ymax);
        return;
    }
    // A horizontal line would give slope 0, by which the border crossings below divide.
    if (std::fabs(y1 - y2) < 1e-10) {
        p1->setX(xmin);
        p2->setX(xmax);
        return;
    }
    const double m = (y2 - y1) / (x2 - x1);
    const double c = y1 - m * x1;
    const double yAtXmin = m * xmin + c, yAtXmax = m * xmax + c;
    const double xAtYmin = (ymin - c) / m, xAtYmax = (ymax - c) / m;
    double fx, fy, lx, ly;
    // Finds the left end. A line that leaves through the bottom or top before reaching the left
    // border stops there: slope -2 through the origin in the box from -11 to 11 has y 22 at the
    // left, so the end is (-5.5, 11).
    if (yAtXmin < ymin)
        fx = xAtYmin, fy = ymin;
    else if (xAtYmin < xmin)
        fx = xmin, fy = yAtXmin;
    else if (yAtXmin > ymax)
        fx = xAtYmax, fy = ymax;
    else
        fx = xmin, fy = yAtXmin;
    // The same choice for the right end. The second point takes it even if it was the left one
    // before, so the line's direction can turn round.
    if (yAtXmax > ymax)
        lx = xAtYmax, ly = ymax;
    else if (xAtYmax > xmax)
        lx = xmax, ly = yAtXmax;
    else if (yAtXmax < ymin)
        lx = xAtYmin, ly = ymin;
    else
        lx = xmax, ly = yAtXmax;
    p1->setY(fy);
    p1->setX(fx);
    p2->setY(ly);
    p2->setX(lx);
}

void ConstructionLine::selectView() {
    if (ViewerSelection* viewer = mayHaveView() ? ViewFactory::viewerSelection() : nullptr)
        viewer->addPickedObject(*this);
    Line::selectView();
}

String ConstructionLine::idText() const { return String("Construction Line CL" + QString::number(number_)); }
String ConstructionLine::shortName() const { return String("CL" + QString::number(number_)); }

geometry::Point ConstructionLine::centre() const {
    // Without both ends there is no middle; 1e30 on each axis marks that.
    if (!first_ || !second_)
        return geometry::Point(1e30, 1e30, 1e30);
    return geometry::Point(first_->x(), first_->y(), first_->z()) + (*second_ - *first_) * 0.5;
}

// End 1 gives the vector from the second point to the first, other values the reverse. It keeps
// the line's full length: from (0, 0) to (4, 0), end 1 gives (-4, 0, 0).
geometry::Vector ConstructionLine::tangent(const int& end) const {
    if (!first_ || !second_)
        return geometry::Vector(0, 0, 0);
    return end == 1 ? *first_ - *second_ : *second_ - *first_;
}

// Each call makes new rows, one for each end point present, so a line without points gives an
// empty list.
std::vector<GeometryDataRow*> ConstructionLine::geometryData() {
    std::vector<GeometryDataRow*> rows;
    for (Point* p : {firstPoint(), lastPoint()})
        if (p)
            rows.push_back(new GeometryDataRow(*p));
    return rows;
}

// ---- XML ----

QDomElement ConstructionLine::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    return nestedLevelElement(document, constructionTag, constructionClass, staticXmlAttributes(),
                              [&] { return Line::xmlElement(document, given, false); });
}

bool ConstructionLine::readXml(const QDomElement& given, bool reportUnknown) {
    return readNestedLevel(given, reportUnknown, constructionTag, constructionClass, staticXmlAttributes(),
                           constructionValues_, QString(),
                           [&](const QDomElement& below) { return Line::readXml(below, reportUnknown); });
}

void ConstructionLine::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply) {
        // The levels below take their values in forEachInTreePass, after this level.
        applyAttributes(read, *this, constructionClass, constructionValues_);
        return;
    }
    if (pass == TreePass::Override)
        overrideAttributes(read, *this, constructionClass);
    Line::enterTreePass(pass, read);
}

void ConstructionLine::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    // The children come before the Line level, so that they have taken their values when that
    // level takes its own. Since Line is visited as a level of its own here, the enter and leave
    // methods skip their Line calls in this pass.
    if (pass == TreePass::Apply) {
        visitChildren(visit);
        visit.level<Line>(*this);
        return;
    }
    Line::forEachInTreePass(pass, visit);
    if (pass == TreePass::Override)
        visitChildren(visit);
}

void ConstructionLine::leaveTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply) {
        addObserver();
        return;
    }
    Line::leaveTreePass(pass, read);
    // Older files wrote the end points inside the line's element: the part it sits in takes
    // them, so that they are written with the part from now on.
    if (pass != TreePass::PostRead)
        return;
    if (auto* part = dynamic_cast<Part*>(parent()))
        for (Point* end : {firstPoint(), lastPoint()})
            if (end && end->parent() == static_cast<Parent*>(this))
                part->addShape(end);
    // The post-open update: the line's own grey, whatever colour the file gave it.
    update();
}

} // namespace kfx
