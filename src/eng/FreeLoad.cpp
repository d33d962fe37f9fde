/*
 * Converts positions between metres and the location texts a user types, and gives point and line
 * loads their property rows and their XML form. A load is written as nested elements: its own
 * level holds the base level as first child element, followed by the points it owns. Reading takes
 * this apart in the same order and leaves the point pointers null until the level's attributes are
 * applied, so the accessors accept a missing point. In both load classes owned_ carries the
 * ownership, while the named point pointers only refer to objects in it.
 */
#include "eng/FreeLoad.h"

#include "eng/XmlLevel.h"
#include "kfx/app/Project.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/shapes/Point.h"
#include "kfx/units/Units.h"

#include <QLocale>
#include <atomic>

namespace eng {

namespace {
const QString freeTag = QStringLiteral("eng_FreeLoad");
const QString freeClass = QStringLiteral("eng::FreeLoad");
const QString pointTag = QStringLiteral("eng_PointLoad");
const QString pointClass = QStringLiteral("eng::PointLoad");
const QString lineTag = QStringLiteral("eng_LineLoad");
const QString lineClass = QStringLiteral("eng::LineLoad");
constexpr int lengthQuantity = 0;
constexpr int forceQuantity = 6;
constexpr int forcePerLengthQuantity = 7;
// The coordinates' rows convert by quantity (length, m or ft): the metre's unit id (2) would be
// taken for the volume quantity.
constexpr int metreUnit = lengthQuantity;
// Marks a coordinate without a real value. It bypasses unit conversion in both directions, since a
// scaled 1e30 would no longer compare equal to it.
constexpr double undefined = 1e30;

/// The user's locale as location texts use it: no group separators, which would read as the
/// separator of the coordinates.
QLocale userLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

/// The separator of the two coordinates of a point: "," unless the locale writes a decimal comma.
QChar coordinateSeparator(const QLocale& locale) {
    return locale.decimalPoint() == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

QString coordinateText(const QLocale& locale, double metres) {
    // Written with 6 significant digits instead of 6 decimals, the marker stays short and reads
    // back as exactly 1e30, which coordinateOf recognises again.
    if (metres == undefined)
        return locale.toString(metres, 'g', 6);
    return locale.toString(kfx::Units::unscale(metres, lengthQuantity), 'f', 6);
}

/// A number as the user typed it (their locale, else the C locale; else 0), in metres.
double coordinateOf(const QLocale& locale, const QString& text) {
    bool ok = false;
    double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed());
    return value == undefined ? value : kfx::Units::scale(value, lengthQuantity);
}

/// The parts of a location text without its brackets: split at ";" when the text holds one (as a
/// decimal-comma locale writes it), else at ",".
QStringList locationParts(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    // In a decimal-comma locale "(1,5;2,25)" must give "1,5" and "2,25", so a semicolon takes
    // precedence over the commas. "(1.5,2.25)" holds none and is split at its comma. Empty parts
    // are kept: "(,3)" still has two parts, and the first reads as 0.
    const QChar separator = plain.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    return plain.split(separator, Qt::KeepEmptyParts);
}

/// The separator of the two ends of a line load's location text; the spaces keep a minus sign
/// inside a coordinate from splitting it.
const QString endSeparator = QStringLiteral(" - ");

/// Writes a level of a load that owns child objects: its attributes, then the children.
QDomElement writeOwning(kfx::Object& object, QDomDocument& document, const QString& tag,
                        const QString& className, const kfx::XmlAttributes& own, const QDomElement& below,
                        const std::vector<kfx::XmlIO*>& containers, const std::vector<kfx::XmlIO*>& owned) {
    // The base level has to come before the owned children, because readXml takes the first child
    // element as the base level and readOwned starts at the second.
    QDomElement element = kfx::level::write(object, document, tag, className, own, below, containers);
    // Without an element there is nothing to append to, so the children are not written either.
    if (element.isNull() || element.tagName().isEmpty())
        return element;
    // xmlElement takes a QDomNode by reference, which a QDomElement cannot bind to as such. The
    // copy refers to the same node of the document.
    QDomNode node = element;
    for (kfx::XmlIO* child : owned)
        if (child)
            element.appendChild(child->xmlElement(document, node, false));
    return element;
}

/// Reads the children after the level's first child element as objects made by class name.
void readOwned(const QDomElement& element, std::vector<kfx::XmlIO*>& owned, kfx::Object& owner) {
    // The first child element is the base level, which the caller has already read. For an element
    // without children the start is null and the loop does not run.
    for (QDomElement child = element.firstChildElement().nextSiblingElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // Undoes the naming of the tags: eng_PointLoad becomes eng::PointLoad. Every underscore is
        // replaced, so a class whose own name holds one could not be found this way.
        const QString className = QString(child.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        kfx::Object* object = kfx::Prototype::instance().create(className);
        if (!object) {
            // An unknown element is reported and passed over; the siblings after it are still
            // read.
            kfx::XmlIO::reportUnrecognizedProperty(owner.className().toQString(), child.tagName(),
                                                   QStringLiteral("element skipped"));
            continue;
        }
        object->readXml(child, true);
        owned.push_back(object);
    }
}

/// Lets every owned point go: deleted unless something else still uses it.
void releaseOwned(std::vector<kfx::XmlIO*>& owned) {
    // The list is emptied before the first remove, so nothing that runs during the removal finds a
    // pointer in it to an object already gone. Callers null their named point pointers first for
    // the same reason, as those refer to the same objects.
    const std::vector<kfx::XmlIO*> children = owned;
    owned.clear();
    for (kfx::XmlIO* child : children)
        if (auto* object = dynamic_cast<kfx::Object*>(child))
            object->remove();
}
} // namespace

// ---- FreeLoad ----

KFX_DEFINE_OBJECT(FreeLoad, Load)
KFX_DEFINE_LEVEL_IO(FreeLoad, freeTag, freeClass)
KFX_DEFINE_LEVEL_TREE(FreeLoad)

void FreeLoad::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back((new kfx::XmlAttributeDirect<FreeLoad, double>(&FreeLoad::value_, "value", freeTag))
                            ->ranged(kfx::ranges::magnitude()));
}

void FreeLoad::applyOwnLevel(kfx::ReadContext& read) {
    // "value" has no default: a missing one keeps the value.
    kfx::level::noteLevel(read, *this, staticXmlAttributes());
    for (kfx::XmlAttrib* attribute : staticXmlAttributes()) {
        // An attribute present but empty is treated like a missing one and leaves the member as it
        // is.
        const auto it = levelValues_.find(attribute->name().toQString());
        if (it != levelValues_.end() && !it->second.isEmpty())
            attribute->setXmlValue(this, kfx::Variant(it->second), false);
    }
}

FreeLoad::FreeLoad() = default;
FreeLoad::FreeLoad(int prototype) : Load(prototype) {}
// The container holds plain pointers, so clearing it deletes nothing it refers to.
FreeLoad::~FreeLoad() { levelContainers_.clear(); }

// Despite being const, each call uses up a number: the first returns 1, the next 2. The counter is
// shared by the whole class and atomic, so concurrent calls get different numbers. PointLoad and
// LineLoad count separately with counters of their own.
int FreeLoad::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

QString FreeLoad::formatLocation(const geometry::Point& point) {
    const QLocale locale = userLocale();
    return QLatin1Char('(') + coordinateText(locale, point.x()) + coordinateSeparator(locale) +
           coordinateText(locale, point.y()) + QLatin1Char(')');
}

bool FreeLoad::parseLocation(const QString& text, geometry::Point& position) {
    const QStringList parts = locationParts(text);
    // Checked before position is assigned, so the caller's point survives a refused text. Parts
    // after the second are ignored.
    if (parts.size() < 2)
        return false;
    const QLocale locale = userLocale();
    position = geometry::Point(coordinateOf(locale, parts[0]), coordinateOf(locale, parts[1]), 0.0);
    return true;
}

kfx::String FreeLoad::downwardText(int quantity) const {
    return kfx::String(kfx::Units::formatQuantity(fzDownward(), quantity, 1.0, 'g', 6));
}

// ---- PointLoad ----

KFX_DEFINE_OBJECT(PointLoad, FreeLoad)

void PointLoad::describeAttributes(kfx::AttributeSet& lists) {
    // The row is typed on FreeLoad because the accessors are members of that class. LineLoad
    // builds the same row with another label and quantity.
    lists.pe.push_back(new kfx::PEAttribute<FreeLoad, double>(
        &FreeLoad::downwardValue, &FreeLoad::setDownwardValue, "Value (#F)", "A0",
        "Point load (positive downward)", forceQuantity));
    auto* position = new kfx::PEAttribGroup<PointLoad>("Position", "Position", "Position...");
    position->setDynamic(true);
    position->setExpanded(true);
    lists.dynamicPE.push_back(position);
    auto* x = new kfx::PEAttribute<PointLoad, double>(
        &PointLoad::x, &PointLoad::setX, "x (#L)", "x (#L)",
        "The <i>x</i> coordinate of the point load in this load case.", metreUnit);
    auto* y = new kfx::PEAttribute<PointLoad, double>(
        &PointLoad::y, &PointLoad::setY, "y (#L)", "y (#L)",
        "The <i>y</i> coordinate of the point load in this load case.", metreUnit);
    // Each row is entered twice, in its group and in the flat dynamic list, and the group itself
    // stands in that list ahead of its rows.
    for (auto* coordinate : {x, y}) {
        coordinate->setDynamic(true);
        coordinate->setParentGroup(position);
        position->add(coordinate);
        lists.dynamicPE.push_back(coordinate);
    }
    // Only the reference to the point is an attribute. The point itself is written as a child
    // element by writeOwning.
    lists.xml.push_back(
        new kfx::XmlAttributePointerDirect<PointLoad, kfx::Point>(&PointLoad::point_, "point", pointTag));
}

PointLoad::PointLoad(LoadInfo* info, const geometry::Point& position) {
    setInfo(info);
    // While a project is being read no point is made here, as the file's child elements supply it.
    // point_ then stays null until the attributes are applied.
    if (!kfx::Project::isReading()) {
        point_ = new kfx::Point(position.x(), position.y(), position.z());
        owned_.push_back(point_);
    }
}

PointLoad::PointLoad() : PointLoad(nullptr, geometry::Point(0.0, 0.0, 0.0)) {}

// Makes no point and binds no definition, so owned_ is empty and point_ null.
PointLoad::PointLoad(int prototype) : FreeLoad(prototype) {}

PointLoad::~PointLoad() {
    point_ = nullptr;
    releaseOwned(owned_);
    levelContainers_.clear();
}

int PointLoad::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

QDomElement PointLoad::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // An unregistered load yields a null element, and its base level is not built.
    if (!isRegistered())
        return QDomElement();
    const QDomElement below = FreeLoad::xmlElement(document, given, false);
    return writeOwning(*this, document, pointTag, pointClass, staticXmlAttributes(), below, levelContainers_,
                       owned_);
}

bool PointLoad::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        xml::read(given, *this, pointClass, staticXmlAttributes(), levelValues_, reportUnknown);
    // Leaves before the owned objects are touched: a load whose element is refused keeps the point
    // it had.
    if (element.isNull())
        return false;
    const bool result = FreeLoad::readXml(element.firstChildElement(), true);
    // The point comes from the file: one made by the constructor goes.
    point_ = nullptr;
    releaseOwned(owned_);
    // Has to follow the release, which would otherwise remove the objects just read. point_ is
    // still null on return; it is an attribute of this level and is set from levelValues_ in
    // applyOwnLevel.
    readOwned(element, owned_, *this);
    return result;
}

void PointLoad::applyOwnLevel(kfx::ReadContext& read) {
    kfx::level::apply(read, *this, staticXmlAttributes(), levelValues_);
}

void PointLoad::overrideOwnLevel(kfx::ReadContext& read) { overrideAttributes(read, *this, pointClass); }

KFX_DEFINE_LEVEL_ENTER(PointLoad)

void PointLoad::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    FreeLoad::forEachInTreePass(pass, visit);
    // The owned points are visited after the base level's members and in whichever pass is
    // running.
    for (kfx::XmlIO* child : owned_)
        visit(*child);
}

kfx::String PointLoad::locationString() const {
    return point_ ? kfx::String(formatLocation(*point_)) : kfx::String();
}

kfx::String PointLoad::valueString() const { return downwardText(forceQuantity); }

bool PointLoad::setLocation(const QString& text) {
    geometry::Point position;
    // Both conditions are tested before the point is moved, so a refused text changes nothing.
    // parseLocation is not called for a load without a point.
    if (!point_ || !parseLocation(text, position))
        return false;
    point_->setPoint(position);
    point_->changed();
    return true;
}

double PointLoad::x() const { return point_ ? point_->x() : 0.0; }
double PointLoad::y() const { return point_ ? point_->y() : 0.0; }

void PointLoad::setX(const double& x) {
    if (point_)
        point_->setX(x);
}

void PointLoad::setY(const double& y) {
    if (point_)
        point_->setY(y);
}

// ---- LineLoad ----

KFX_DEFINE_OBJECT(LineLoad, FreeLoad)

void LineLoad::describeAttributes(kfx::AttributeSet& lists) {
    lists.pe.push_back(new kfx::PEAttribute<FreeLoad, double>(
        &FreeLoad::downwardValue, &FreeLoad::setDownwardValue, "Value (#F_L)", "A0",
        "Line load (positive downward)", forcePerLengthQuantity));
    auto* position = new kfx::PEAttribGroup<LineLoad>("Position", "Position", "Position...");
    position->setDynamic(true);
    position->setExpanded(true);
    lists.dynamicPE.push_back(position);
    // Ordered x1, x2, y1, y2; each moves one coordinate of one end.
    const struct {
        const char* name;
        double (LineLoad::*get)() const;
        void (LineLoad::*set)(const double&);
        const char* description;
    } coordinates[] = {
        {"x<sub>1</sub> (#L)", &LineLoad::x1, &LineLoad::setX1, "x<sub>1</sub> in this load case."},
        {"x<sub>2</sub> (#L)", &LineLoad::x2, &LineLoad::setX2, "x<sub>2</sub> in this load case."},
        {"y<sub>1</sub> (#L)", &LineLoad::y1, &LineLoad::setY1, "y<sub>1</sub> in this load case."},
        {"y<sub>2</sub> (#L)", &LineLoad::y2, &LineLoad::setY2, "y<sub>2</sub> in this load case."},
    };
    for (const auto& c : coordinates) {
        auto* row =
            new kfx::PEAttribute<LineLoad, double>(c.get, c.set, c.name, c.name, c.description, metreUnit);
        row->setDynamic(true);
        row->setParentGroup(position);
        position->add(row);
        lists.dynamicPE.push_back(row);
    }
    lists.xml.push_back(
        new kfx::XmlAttributePointerDirect<LineLoad, kfx::Point>(&LineLoad::point1_, "point1", lineTag));
    lists.xml.push_back(
        new kfx::XmlAttributePointerDirect<LineLoad, kfx::Point>(&LineLoad::point2_, "point2", lineTag));
}

LineLoad::LineLoad(LoadInfo* info, const geometry::Point& start, const geometry::Point& end) {
    setInfo(info);
    // Both ends are made or neither is. They enter owned_ in the order start, end, which is also
    // the order in which the child elements are written.
    if (!kfx::Project::isReading()) {
        point1_ = new kfx::Point(start.x(), start.y(), start.z());
        point2_ = new kfx::Point(end.x(), end.y(), end.z());
        owned_.push_back(point1_);
        owned_.push_back(point2_);
    }
}

LineLoad::LineLoad() : LineLoad(nullptr, geometry::Point(0.0, 0.0, 0.0), geometry::Point(0.0, 0.0, 0.0)) {}

LineLoad::LineLoad(int prototype) : FreeLoad(prototype) {}

LineLoad::~LineLoad() {
    point1_ = point2_ = nullptr;
    releaseOwned(owned_);
    levelContainers_.clear();
}

int LineLoad::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

QDomElement LineLoad::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    const QDomElement below = FreeLoad::xmlElement(document, given, false);
    return writeOwning(*this, document, lineTag, lineClass, staticXmlAttributes(), below, levelContainers_,
                       owned_);
}

bool LineLoad::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        xml::read(given, *this, lineClass, staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    const bool result = FreeLoad::readXml(element.firstChildElement(), true);
    // The pointers are nulled before the objects they refer to are released, and remain null until
    // applyOwnLevel sets them from the file's point1 and point2.
    point1_ = point2_ = nullptr;
    releaseOwned(owned_);
    readOwned(element, owned_, *this);
    return result;
}

void LineLoad::applyOwnLevel(kfx::ReadContext& read) {
    kfx::level::apply(read, *this, staticXmlAttributes(), levelValues_);
}

void LineLoad::overrideOwnLevel(kfx::ReadContext& read) { overrideAttributes(read, *this, lineClass); }

KFX_DEFINE_LEVEL_ENTER(LineLoad)

void LineLoad::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    FreeLoad::forEachInTreePass(pass, visit);
    for (kfx::XmlIO* child : owned_)
        visit(*child);
}

kfx::String LineLoad::locationString() const {
    if (!point1_ || !point2_)
        return kfx::String();
    return kfx::String(formatLocation(*point1_) + endSeparator + formatLocation(*point2_));
}

kfx::String LineLoad::valueString() const { return downwardText(forcePerLengthQuantity); }

bool LineLoad::setLocation(const QString& text) {
    // "(0,0) - (5,-2)" splits into "(0,0)" and "(5,-2)", as the minus sign of -2 has no spaces
    // around it. A text typed without the spaces stays in one piece and is refused.
    const QStringList ends = text.split(endSeparator, Qt::KeepEmptyParts);
    geometry::Point start, end;
    // The order of the tests matters: the size is checked before ends[1] is used, and both ends
    // are parsed into locals before either point moves. A bad second end therefore cannot leave
    // the line half moved.
    if (!point1_ || !point2_ || ends.size() < 2 || !parseLocation(ends[0], start) ||
        !parseLocation(ends[1], end))
        return false;
    point1_->setPoint(start);
    point1_->changed();
    point2_->setPoint(end);
    point2_->changed();
    return true;
}

namespace {
// Axis 0 is x and any other value is y. These two helpers hold the null check for the eight
// accessors below, so a line with one missing end can still be shown and edited at the other.
double coordinate(const kfx::Point* point, int axis) {
    if (!point)
        return 0.0;
    return axis == 0 ? point->x() : point->y();
}

void moveCoordinate(kfx::Point* point, int axis, double value) {
    if (!point)
        return;
    if (axis == 0)
        point->setX(value);
    else
        point->setY(value);
}
} // namespace

double LineLoad::x1() const { return coordinate(point1_, 0); }
double LineLoad::y1() const { return coordinate(point1_, 1); }
double LineLoad::x2() const { return coordinate(point2_, 0); }
double LineLoad::y2() const { return coordinate(point2_, 1); }
void LineLoad::setX1(const double& x) { moveCoordinate(point1_, 0, x); }
void LineLoad::setY1(const double& y) { moveCoordinate(point1_, 1, y); }
void LineLoad::setX2(const double& x) { moveCoordinate(point2_, 0, x); }
void LineLoad::setY2(const double& y) { moveCoordinate(point2_, 1, y); }

} // namespace eng
