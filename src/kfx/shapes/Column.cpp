/*
 * Keeps an upright quadrilateral in line with its base point, its lower right corner and its
 * height. Setting the height or width stores the value and, outside file reading, runs update,
 * which either posts itself for later or moves the corners and hands on to Quadrilateral.
 * Attributes read from XML wait in columnValues_ until the Apply pass.
 */
#include "kfx/shapes/Column.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadingState.h"
#include "kfx/shapes/Point.h"

#include <QDomDocument>

namespace kfx {

namespace {
const QString columnClass = QStringLiteral("kfx::Column");
const QString columnTag = QStringLiteral("kfx_Column");
} // namespace

KFX_DEFINE_OBJECT(Column, Quadrilateral)

void Column::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(PEAttributePointerReadOnly<Column, Point>::make(
        &Column::basePoint, "Base Point", "The point in the middle of the bottom edge"));
    lists.pe.push_back(new PEAttribute<Column, double>(&Column::height, &Column::setHeight, "Height",
                                                       "Height", "Column height"));
    lists.pe.push_back(
        new PEAttribute<Column, double>(&Column::width, &Column::setWidth, "Width", "Width", "Column width"));
}

Column::Column() = default;
Column::Column(int prototype) : Quadrilateral(prototype) {}
Column::~Column() = default;

void Column::setHeight(const double& height) {
    height_ = height;
    // During reading just the value is stored, so a half-read column does not move its corners.
    if (!ReadingState::isReading())
        update();
}

void Column::setWidth(const double& width) {
    width_ = width;
    if (!ReadingState::isReading())
        update();
}

void Column::update() {
    if (!Object::isImmediateUpdate()) {
        postUpdate();
        return;
    }
    Point* c0 = corner(0);
    Point* c1 = corner(1);
    Point* c2 = corner(2);
    Point* c3 = corner(3);
    // If the base point or a corner is missing, the corners stay where they are, but the
    // quadrilateral's own update still runs.
    if (basePoint_ && c0 && c1 && c2 && c3) {
        const geometry::Point b(basePoint_->x(), basePoint_->y(), basePoint_->z());
        const geometry::Point p1(c1->x(), c1->y(), c1->z());
        // Corner 0 mirrors corner 1 through the base point: base x 5 and corner 1 at x 8 give 2 *
        // 5 - 8 = 2. With y 0 and height 3, corners 2 and 3 become (8, 3) and (2, 3).
        c0->setX(2 * b.x() - p1.x());
        c0->setY(2 * b.y() - p1.y());
        c0->setZ(0.0);
        c2->setX(p1.x());
        c2->setY(p1.y() + height_);
        // Read back from the corners, so that corner 3 rises by the same difference that corner 2
        // really shows.
        height_ = c2->y() - c1->y();
        c3->setX(c0->x());
        c3->setY(c0->y() + height_);
    }
    Quadrilateral::update();
}

QDomElement Column::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    return nestedLevelElement(document, columnTag, columnClass, staticXmlAttributes(),
                              [&] { return Quadrilateral::xmlElement(document, given, false); });
}

bool Column::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = given.tagName() == columnTag ? given : XmlIO::findElement(columnTag, given);
    if (element.isNull())
        return false;
    readAttributes(element, *this, columnClass, columnClass, staticXmlAttributes(), columnValues_,
                   reportUnknown, QString());
    // The quadrilateral's level is the first element nested in this one, and its result decides
    // the return value.
    return Quadrilateral::readXml(element.firstChildElement(), reportUnknown);
}

void Column::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, columnClass, columnValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, columnClass);
    Quadrilateral::enterTreePass(pass, read);
}

} // namespace kfx
