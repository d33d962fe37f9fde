/*
 * Stores the water table outline as one XML level wrapped around the polygon's level, and lists
 * the edges used for its self-crossing test. Writing builds the polygon level first; reading
 * unwraps this level and hands the rest down. Values read are kept in waterValues_ until the Apply
 * pass sets them on the object.
 */
#include "kfx/shapes/PolygonWaterTable.h"

#include "kfx/shapes/Point.h"

#include <QDomDocument>

namespace kfx {

namespace {
const QString waterClass = QStringLiteral("kfx::PolygonWaterTable");
const QString waterTag = QStringLiteral("kfx_PolygonWaterTable");
} // namespace

KFX_DEFINE_OBJECT(PolygonWaterTable, Polygon)

void PolygonWaterTable::describeAttributes(AttributeSet&) {}

PolygonWaterTable::PolygonWaterTable() = default;
PolygonWaterTable::PolygonWaterTable(int prototype) : Polygon(prototype) {}
PolygonWaterTable::~PolygonWaterTable() = default;

QDomElement PolygonWaterTable::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The polygon level gathers and writes the points and lines; this level has no children.
    const QDomElement below = Polygon::xmlElement(document, given, false);
    // An empty tag name means the polygon level produced nothing, so no wrapper is made around it.
    if (below.tagName().isEmpty())
        return below;
    QDomElement element = document.createElement(waterTag);
    element.appendChild(below);
    writeAttributes(element, *this, waterClass, staticXmlAttributes());
    return element;
}

bool PolygonWaterTable::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = given.tagName() == waterTag ? given : XmlIO::findElement(waterTag, given);
    if (element.isNull())
        return false;
    readAttributes(element, *this, waterClass, waterClass, staticXmlAttributes(), waterValues_, reportUnknown,
                   QString());
    // The polygon level is expected as the first child element, which is where xmlElement puts it.
    return Polygon::readXml(element.firstChildElement(), reportUnknown);
}

void PolygonWaterTable::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, waterClass, waterValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, waterClass);
    Polygon::enterTreePass(pass, read);
}

void PolygonWaterTable::edges(std::vector<geometry::StraightLine>& out) const {
    const int n = numPoints();
    // With seven points, i = 0 and i = 4 are passed over, so edges 0-1 and 4-5 are left out. An
    // edge with a null end or no length adds nothing either.
    for (int i = 0; i < n; ++i) {
        if (i == 0 || i == n - 3)
            continue;
        const Point* a = point(i);
        const Point* b = point(i + 1);
        if (!a || !b || a->distance(*b) == 0.0)
            continue;
        out.emplace_back(geometry::Point(a->x(), a->y(), a->z()), geometry::Point(b->x(), b->y(), b->z()));
    }
}

} // namespace kfx
