/*
 * Carries what shapes have in common: XML reading and writing, ownership of child objects, updates
 * through observers, transforms, position points per load case and view colours. A change of
 * geometry or colour ends in update(), which brings the observers up to date before the shape
 * itself and does nothing while a file is read. Reading runs in two steps: readXml() collects the
 * attribute values, and enterTreePass() sets them later. Children stand in two lists, one for what
 * is written and visited and one for what the shape deletes, and the methods that add or remove a
 * child keep both in step. The load case index is shared by all shapes and selects the container
 * that positionPoints() returns.
 */
#include "kfx/shapes/Shape.h"

#include "geometry/Transformation.h"
#include "kfx/app/Settings.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/List.h"
#include "kfx/object/Node.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PointPosition.h"
#include "kfx/shapes/ShapeClasses.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <QDomDocument>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include <atomic>
#include <cmath>
#include <typeinfo>

namespace kfx {

namespace {
const QString shapeClass = QStringLiteral("kfx::Shape");
const QString shapeTag = QStringLiteral("kfx_Shape");
const char* const shapeSource = "shape/Shape";
// The load case the views show; a solve on another thread may set it for the open project.
std::atomic<int> loadCaseIndex{0};

// The setting facetDefaultColor, read from the store on first use.
Color facetDefaultColor() {
    // Kept for the rest of the run once read, so a later change of the setting does not reach this
    // function.
    static std::optional<unsigned int> packed;
    if (!packed)
        packed = Settings::qSettings().value(Settings::key("facetDefaultColor"), 0xEBEBEBFFu).toUInt();
    return Color(*packed);
}

bool isDefinedPoint(const geometry::Point& p) { return p.isDefined(); }

// One shared vector, so that colorsBegin() and colorsEnd() return iterators of the same container
// when a list is missing; iterators of two different vectors may not be compared.
const std::vector<Color*>& noColors() {
    static const std::vector<Color*> none;
    return none;
}

// A view colour. An element without it leaves the shape without a colour of that kind of its
// own, rather than with the attribute's default: the default is what the file does not write,
// not the colour the view draws.
class ViewColorAttribute : public XmlAttribute<Shape, QString> {
public:
    ViewColorAttribute(int kind, QString (Shape::*getter)() const, void (Shape::*setter)(const QString&),
                       const char* name)
        : XmlAttribute<Shape, QString>(AttributeAccess<Shape, QString>::getter(getter),
                                       AttributeAccess<Shape, QString>::setter(setter), name, shapeTag),
          kind_(kind) {}
    // Forgets the shape's own colour instead of storing the default text, so that viewColor()
    // falls back to the default of the class. An object that is not a shape is refused with false.
    bool setToDefault(Base* object, bool notify) override {
        auto* shape = dynamic_cast<Shape*>(object);
        if (!shape)
            return false;
        shape->takeDefaultColor(kind_);
        if (notify)
            this->notify(object);
        return true;
    }

private:
    // 1 for the default colour, 2 for the selection colour, 4 for the edge colour: the same
    // numbers that stored() and pushColor() take.
    int kind_;
};
} // namespace

int currentLoadCaseIndex() { return loadCaseIndex; }
// A negative index becomes 0, because positionPoints() turns the index into an unsigned vector
// position.
void setCurrentLoadCaseIndex(int index) { loadCaseIndex = index < 0 ? 0 : index; }

// ---- geometry editor rows and node lists ----

GeometryDataRow::GeometryDataRow(const Point& point)
    : oldX(point.x()), oldY(point.y()), newX(point.x()), newY(point.y()), key(point.key()), named_(&point) {}

// The point counts only while the reference still carries the key the row was made with; a key of
// 0 or a point that is gone gives null, and apply() then makes a new point.
Point* GeometryDataRow::point() const {
    return key != 0 && named_.key() == key ? dynamic_cast<Point*>(named_.get()) : nullptr;
}

// Returns 2 when a new point was made, 1 when the existing one moved and 0 when nothing differed.
// A new point lies at z = 0, and the row takes over its key, so that the next apply() finds it.
int GeometryDataRow::apply() {
    Point* p = point();
    if (!p) {
        auto* made = new Point(newX, newY, 0.0);
        named_ = ObjectRef(made);
        key = made->key();
        return 2;
    }
    // Both coordinates are set before the single update(), so observers do not see a point with
    // only x moved.
    bool changed = false;
    if (p->x() != newX) {
        p->setX(newX);
        changed = true;
    }
    if (p->y() != newY) {
        p->setY(newY);
        changed = true;
    }
    if (!changed)
        return 0;
    p->update();
    return 1;
}

// apply() leaves oldX and oldY alone, so this goes back to the position from before the edits,
// however often they were applied. A row whose point is gone does nothing.
void GeometryDataRow::revert() {
    if (Point* p = point()) {
        p->setX(oldX);
        p->setY(oldY);
        p->update();
    }
}

Node* NodeList::addNode(double x, double y, double z, bool flag) {
    return addNode(x, y, z, flag, defaultNodeName(), 0.0, 0.0, 0.0, {});
}

Node* NodeList::addNode(double x, double y, double z, bool flag, const QString& name, double value0,
                        double value1, double value2, const std::vector<LoadResultant>& loads) {
    // Stands in when the list has no factory of its own; it lives only for this call, so the node
    // must not depend on it afterwards.
    NodeFactory plain;
    NodeFactory& factory = factory_ ? *factory_ : plain;
    Node* node = factory.createNode(flag, false);
    if (!node)
        throw Exception("The node factory made no node");
    node->setX(x);
    node->setY(y);
    node->setZ(z);
    factory.setName(*node, name);
    node->setValue0(value0);
    node->setValue1(value1);
    node->setValue2(value2);
    factory.setLoads(*node, loads);
    // The node joins the list before its value is checked, so a mismatch is only reported and the
    // node is still returned.
    nodes_.push_back(node);
    // The first value is the resultant the first load record integrates; a node whose value
    // disagrees is reported, and its position is left as given.
    const double value = node->value0();
    // The check needs at least one load record and a value other than 0; it compares the value
    // with the fourth number of the first record.
    if (!loads.empty() && value != 0.0 && notEqual(1000.0 * value, 1000.0 * loads.front()[3]))
        diagnostic(QString("The value %1 of node %2 differs from the resultant %3 of its first load record")
                       .arg(value)
                       .arg(name)
                       .arg(loads.front()[3]),
                   "kfx::NodeList::addNode", __LINE__, shapeSource);
    return node;
}

// Only an owning list deletes its nodes; otherwise the pointers are just forgotten and the nodes
// live on.
void NodeList::clear() {
    if (owning_)
        for (Node* n : nodes_)
            delete n;
    nodes_.clear();
}

// ---- class skeleton ----

KFX_DEFINE_OBJECT(Shape, Object)

void Shape::describeAttributes(AttributeSet& lists) {
    auto* stat = XmlAttribute<Shape, int>::make(&Shape::status, &Shape::setStatus, "stat", shapeTag);
    stat->setDefaultFunction(&Shape::defaultStatus);
    stat->setRange(ValueRange());
    lists.xml.push_back(stat);
    // The first argument is the colour kind. The getter gives the default text while the shape has
    // no colour of its own, so an unset colour compares equal to the attribute's default.
    auto* dCol = new ViewColorAttribute(1, &Shape::defaultColorValue, &Shape::setDefaultColorText, "dCol");
    dCol->setDefaultFunction(&Shape::defaultColorText);
    lists.xml.push_back(dCol);
    auto* sCol = new ViewColorAttribute(2, &Shape::selectColorValue, &Shape::setSelectColorText, "sCol");
    sCol->setDefaultFunction(&Shape::defaultSelectColorText);
    lists.xml.push_back(sCol);
    auto* eCol = new ViewColorAttribute(4, &Shape::edgeColorValue, &Shape::setEdgeColorText, "eCol");
    eCol->setDefaultFunction(&Shape::defaultEdgeColorText);
    lists.xml.push_back(eCol);
    // A missing or unknown owner leaves the shape its own owner, so that it stays selectable.
    lists.xml.push_back(new XmlAttributePointer<Shape, Shape>(
        [](const Shape& s) { return s.parentShape(); },
        [](Shape& s, Shape* owner) { s.setParentShape(owner ? owner : &s); }, "thisObject", shapeTag));
}

// A shape starts as its own owner; setParentShape() replaces that when it belongs to a larger one.
Shape::Shape() : parentShape_(this) {}

Shape::Shape(int prototype) : Object(prototype), parentShape_(this) {}

Shape::~Shape() {
    // Nothing may keep reaching this shape: its observers and the shapes it owns let go of it.
    if (observers_) {
        // Copied and released before anyone is told, so that forgetShape() finds no observer list
        // here to change while the loop runs.
        const std::vector<Shape*> watching = observers_->elements();
        observers_.reset();
        for (Shape* s : watching)
            if (s)
                s->forgetShape(this);
    }
    deleteInternalPoints();
    for (Container<PointPosition>* c : positionPointsByLoadCase_) {
        if (!c)
            continue;
        // The positions are taken out of the container before they are deleted, so the container
        // holds no dangling pointers when it is deleted in turn.
        const std::vector<PointPosition*> positions = c->elements();
        while (c->count() > 0)
            c->remove(c->at(0));
        for (PointPosition* p : positions) {
            p->detach();
            delete p;
        }
        delete c;
    }
    // Has to come before releaseReferenced(), which calls removeChild(), and that walks these
    // containers, deleted by now.
    positionPointsByLoadCase_.clear();
    releaseReferenced();
}

// Each call hands out the next number for the class, starting at 1, so two calls on the same shape
// give two different numbers.
int Shape::instanceNumber() const {
    static std::map<QString, int> counters;
    return ++counters[className().toQString()];
}

void Shape::print(QTextStream& stream) const {
    Object::print(stream);
    stream << className().toQString() << '\n';
}

// A shape that is held or observed stays where it is, without any message to the caller. Otherwise
// the parent drops its pointers first, before Object::remove() goes on.
void Shape::remove() {
    if (holdCount_ != 0 || isObserved())
        return;
    if (auto* owner = dynamic_cast<Object*>(parent()))
        owner->removeChild(this);
    Object::remove();
}

// ---- XML ----

QDomElement Shape::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    // An unregistered shape gives a null element, which writeChildren() recognises and leaves out.
    if (!isRegistered())
        return QDomElement();
    QDomElement element = useGiven ? given.toElement() : document.createElement(shapeTag);
    writeAttributes(element, *this, shapeClass, staticXmlAttributes());
    // Copies of a QDomNode refer to the same node, so the base level writes into this very
    // element.
    QDomNode node = element;
    Object::xmlElement(document, node, true);
    return element;
}

// The values go into shapeValues_ and reach the shape only in the Apply pass. The base level gets
// false for reportUnknown, so the request to report unknown attributes is not repeated there.
bool Shape::readXml(const QDomElement& element, bool reportUnknown) {
    readAttributes(element, *this, shapeClass, shapeClass, staticXmlAttributes(), shapeValues_, reportUnknown,
                   QString());
    return Object::readXml(element, false);
}

// The values of this level are set before those of Object; a pass other than Apply and Override
// goes straight to the base.
void Shape::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, shapeClass, shapeValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, shapeClass);
    Object::enterTreePass(pass, read);
}

// Serves derived classes that add only attributes: their own are written first, then those of
// Shape into the same element. The call of Shape::xmlElement() is qualified because a virtual call
// would lead back to the derived class.
QDomElement Shape::sharedLevelElement(QDomDocument& document, QDomNode& given, bool useGiven,
                                      const QString& tag, const QString& className,
                                      const XmlAttributes& own) {
    if (!isRegistered())
        return QDomElement();
    QDomElement element = useGiven ? given.toElement() : document.createElement(tag);
    writeAttributes(element, *this, className, own);
    QDomNode node = element;
    Shape::xmlElement(document, node, true);
    return element;
}

// The reading counterpart of sharedLevelElement(): the derived class passes its own attribute list
// and value store, and the levels below read the same element.
bool Shape::readSharedLevel(const QDomElement& element, bool reportUnknown, const QString& className,
                            const XmlAttributes& own, kfx::XmlValues& values) {
    readAttributes(element, *this, className, className, own, values, reportUnknown, QString());
    return Shape::readXml(element, false);
}

void Shape::writeChildren(QDomDocument& document, QDomElement& element) {
    QDomNode node = element;
    // Empty containers are left out, so a shape without position points writes no element for
    // them.
    for (XmlIO* c : containers_)
        if (c && !(c->isContainer() && c->isEmpty()))
            c->xmlElement(document, node, false);
    for (XmlIO* o : referencedObjects_) {
        if (!o)
            continue;
        // An object with writing switched off is left out but stays a child of this shape.
        if (auto* object = dynamic_cast<Object*>(o); object && !object->isWriteEnabled())
            continue;
        QDomElement child = o->xmlElement(document, node, false);
        if (!child.isNull() && !child.tagName().isEmpty())
            element.appendChild(child);
    }
    // Read back, such a point belongs to this shape: it says so, as the points the shape owns do.
    for (Object* o : loosePoints_) {
        QDomElement child = o->xmlElement(document, node, false);
        if (child.isNull() || child.tagName().isEmpty())
            continue;
        child.setAttribute(QStringLiteral("P"), QString::number(key()));
        element.appendChild(child);
    }
}

Shape::LoosePointsScope::LoosePointsScope(Shape& shape, std::initializer_list<Point*> points)
    : shape_(shape) {
    // The list from an earlier write is dropped even when the shape is unregistered and nothing
    // new is collected.
    shape_.loosePoints_.clear();
    if (!shape_.isRegistered())
        return;
    // Takes only points that nobody owns and that this shape does not already write as a child,
    // each of them once. The claim comes last in the condition, so that a point turned down by an
    // earlier test is not claimed and can still be written elsewhere.
    for (Point* p : points)
        if (p && !p->parent() &&
            std::find(shape_.referencedObjects_.begin(), shape_.referencedObjects_.end(),
                      static_cast<XmlIO*>(p)) == shape_.referencedObjects_.end() &&
            std::find(shape_.loosePoints_.begin(), shape_.loosePoints_.end(), p) ==
                shape_.loosePoints_.end() &&
            XmlIO::WriteSession::claim(p))
            shape_.loosePoints_.push_back(p);
}

// With keepOwned false the present children are let go first, so that reading replaces them; with
// true the children read are added to them.
void Shape::readChildren(const QDomElement& element, bool keepOwned) {
    if (!keepOwned)
        releaseReferenced();
    for (QDomElement child = element.firstChildElement().nextSiblingElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // A tag that names one of the shape's containers is read into that container; any other
        // tag is taken as the class of a new child.
        auto container = XmlIO::findContainer(&containers_, String(child.tagName()));
        if (container != containers_.end()) {
            (*container)->readXml(child, true);
            continue;
        }
        // The tag kfx_Shape becomes kfx::Shape, the form in which the prototypes are looked up.
        const QString className = QString(child.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        Object* object = Prototype::instance().create(className);
        // An unknown class costs only its own element: it is reported, and the elements after it
        // are still read.
        if (!object) {
            XmlAttrib::reportFailure(QString("%1: element %2 of an unknown class was skipped")
                                         .arg(this->className().toQString(), child.tagName()),
                                     this);
            continue;
        }
        object->readXml(child, true);
        adoptReferenced(object);
    }
}

void Shape::visitChildren(const TreeVisit& visit) {
    // Goes by index and asks for the size each time, so the loop stays valid if a visit appends
    // children; iterators would not survive the vector growing.
    for (std::size_t i = 0; i < containers_.size(); ++i)
        if (containers_[i])
            visit(*containers_[i]);
    for (std::size_t i = 0; i < referencedObjects_.size(); ++i)
        if (referencedObjects_[i])
            visit(*referencedObjects_[i]);
}

// Makes this shape the parent and the one that deletes the object. There is no test for
// duplicates, so the object must not be among the children already.
void Shape::adoptReferenced(Object* object) {
    if (!object)
        return;
    referencedObjects_.push_back(object);
    owned_.push_back(object);
    object->parent(this);
}

// Looks at the observer list directly, since observers() would create one for a target that has
// none.
void Shape::unobserve(Shape* target) {
    if (target && target->observers_ && target->observers_->contains(this))
        target->observers_->remove(this);
}

// Deletes a shape that this one has stopped using, but only if it is its parent, owns it and
// nothing observes it any more. Callers therefore end their own observation with unobserve()
// first, or the shape is kept.
void Shape::dropOwned(Shape* old) {
    if (!old || old->parent() != static_cast<Parent*>(this) ||
        std::find(owned_.begin(), owned_.end(), old) == owned_.end() || old->isObserved())
        return;
    // Takes the shape out of both lists and clears its parent before the delete, so no pointer to
    // it remains here.
    handOver(old);
    delete old;
}

// Gives up ownership without deleting: from here on the caller answers for the object. One that
// this shape does not own is left untouched.
void Shape::handOver(Object* object) {
    if (!object || std::find(owned_.begin(), owned_.end(), object) == owned_.end())
        return;
    owned_.erase(std::remove(owned_.begin(), owned_.end(), object), owned_.end());
    referencedObjects_.erase(std::remove(referencedObjects_.begin(), referencedObjects_.end(), object),
                             referencedObjects_.end());
    if (object->parent() == static_cast<Parent*>(this))
        object->clearParent();
}

bool Shape::acceptsParent(const Parent* candidate) const {
    return dynamic_cast<const Part*>(candidate) || dynamic_cast<const Shape*>(candidate);
}

// Only forgets the child; it neither deletes it nor clears its parent. Calls that need more, such
// as releaseReferencedExcept(), do so themselves.
void Shape::removeChild(Object* child) {
    // A position whose point leaves the model goes with it.
    for (Container<PointPosition>* c : positionPointsByLoadCase_) {
        if (!c)
            continue;
        // Works on a copy, since a position may leave the container while its point is removed;
        // the contains() test then skips positions that are already gone. The containers of all
        // load cases are searched, not just the current one.
        const std::vector<PointPosition*> positions = c->elements();
        for (PointPosition* p : positions)
            if (p && c->contains(p))
                p->removeChild(child);
    }
    owned_.erase(std::remove(owned_.begin(), owned_.end(), child), owned_.end());
    referencedObjects_.erase(std::remove(referencedObjects_.begin(), referencedObjects_.end(), child),
                             referencedObjects_.end());
}

// Finds a new keeper for a shape that others still observe. The nearest part up the parent chain
// gets it; a shape that has a parent already needs none and is skipped.
void Shape::passOnStillUsed(Shape* released) {
    if (!released || released->parent())
        return;
    // Limits the walk up, so that it ends even if the parent chain runs in a circle.
    std::size_t steps = parentChainBound(this);
    for (Parent* up = parent(); up && steps > 0; up = up->parent(), --steps) {
        if (auto* part = dynamic_cast<Part*>(up)) {
            if (!part->isDestroying() && part->pointsContainer()) {
                part->addShape(released);
                return;
            }
            // Parts further up are not tried: when the nearest one is being destroyed or has no
            // points container, the geometry manager takes the shape.
            break;
        }
    }
    // No live part can take it: the geometry manager of the shape's project keeps it until nothing
    // uses it.
    if (auto* project = owningProjectAs<ProjectRoot>())
        project->geometryManager().adoptOrphan(released);
    else
        GeometryManager::adoptOrphanOfNoProject(released);
}

void Shape::releaseReferenced() { releaseReferencedExcept({}); }

// Lets go of all owned children except those in kept. Children that another shape still observes
// are passed on; the others are deleted.
void Shape::releaseReferencedExcept(const std::vector<Object*>& kept) {
    std::vector<Object*> owned;
    for (Object* o : owned_)
        if (std::find(kept.begin(), kept.end(), o) == kept.end())
            owned.push_back(o);
    // All of them leave the lists before the first is deleted, so a destructor that reaches back
    // to this shape meets no half-deleted sibling there.
    for (Object* o : owned)
        removeChild(o);
    for (Object* o : owned) {
        if (auto* s = dynamic_cast<Shape*>(o)) {
            // This shape's own observation must end before isObserved() is asked, or it would
            // count as a use by another and the child would never be deleted.
            if (s->observers_)
                s->observers_->remove(this);
            // passOnStillUsed() ignores a shape that has a parent, so the link has to be cut
            // first.
            if (s->parent() == static_cast<Parent*>(this))
                s->clearParent();
            if (s->isObserved()) {
                passOnStillUsed(s); // another shape still uses it: it stays alive
                continue;
            }
        }
        delete o;
    }
}

// ---- observers and updates ----

BaseContainer<Shape>* Shape::observers() {
    // The list is made on first request, so shapes that nobody asks about carry only a null
    // pointer; code that must not create it reads observers_ itself.
    if (!observers_)
        observers_ = std::make_unique<BaseContainer<Shape>>(QStringLiteral("BaseContainer"));
    return observers_.get();
}

const BaseContainer<Shape>* Shape::observers() const { return const_cast<Shape*>(this)->observers(); }

// Chooses one of four ways: nothing while a file is read, a posted update when updates are not
// immediate, a refresh of the views alone when updating is disabled, and otherwise the full chain
// through the observers.
void Shape::update() {
    if (ReadingState::isReading())
        return;
    if (!Object::isImmediateUpdate()) {
        postUpdate();
        return;
    }
    if (!Object::isUpdateEnabled()) {
        updateView();
        if (observers_)
            for (Shape* s : observers_->elements())
                if (s)
                    s->postViewUpdate();
        return;
    }
    if (updating_)
        return; // an observer chain that leads back here
    updating_ = true;
    if (observers_) {
        // An observer's update may remove other observers or the whole list, so the loop runs over
        // a copy and calls only those that are still registered.
        const std::vector<Shape*> watching = observers_->elements();
        for (Shape* s : watching)
            if (s && observers_ && observers_->contains(s))
                s->update();
    }
    updating_ = false;
    // The shape's own update comes after its observers have finished theirs, and outside the guard
    // against circular chains.
    Object::update();
}

void Shape::createView() {
    Object::createView();
    if (auto* v = dynamic_cast<ShapeView*>(currentView())) {
        v->setOwner(parentShape_);
        // A new view has the colours of its settings; only the shape's own colours replace them.
        for (int kind : {1, 2, 4})
            if (stored(kind))
                pushColor(kind);
    }
}

// The view keeps an owner of its own, so both have to change together; a view made later takes the
// owner in createView().
void Shape::setParentShape(Shape* owner) {
    parentShape_ = owner;
    if (auto* v = dynamic_cast<ShapeView*>(currentView()))
        v->setOwner(owner);
}

// ---- classification ----

int Shape::classifyLine(const Line& line) {
    const Point* a = line.firstPoint();
    const Point* b = line.lastPoint();
    // A line that lacks an end point gives 0 without any geometry being looked at.
    if (!a || !b)
        return 0;
    return classifySegment(*a, *b);
}

int Shape::crossLine(const Line& line) {
    const Point* a = line.firstPoint();
    const Point* b = line.lastPoint();
    if (!a || !b)
        return 0;
    return crossSegment(*a, *b);
}

// ---- transforms ----

void Shape::translate(const double& dx, const double& dy, const double& dz) {
    transform(dx, dy, dz, 1, 1, 1, 0, 0, 0);
}

// The axes are numbered 1 for x, 2 for y and 4 for z. They do not combine: 3 moves nothing, just
// like any other number.
void Shape::translateAlong(const int& axis, const double& d) {
    if (axis == 1)
        transform(d, 0, 0, 1, 1, 1, 0, 0, 0);
    else if (axis == 2)
        transform(0, d, 0, 1, 1, 1, 0, 0, 0);
    else if (axis == 4)
        transform(0, 0, d, 1, 1, 1, 0, 0, 0);
}

void Shape::translate(const geometry::Vector& v) { transform(v.x(), v.y(), v.z(), 1, 1, 1, 0, 0, 0); }

// Moves the centre to the origin, scales there and moves back. With factor 2 about x = 1, a point
// at x = 3 goes to 2, then 4, then 5. Each step is a complete transform with its own updates. An
// undefined centre changes nothing and returns false.
bool Shape::scale(const double& sx, const double& sy, const double& sz, const geometry::Point& c) {
    if (!isDefinedPoint(c))
        return false;
    transform(-c.x(), -c.y(), -c.z(), 1, 1, 1, 0, 0, 0);
    transform(0, 0, 0, sx, sy, sz, 0, 0, 0);
    transform(c.x(), c.y(), c.z(), 1, 1, 1, 0, 0, 0);
    return true;
}

void Shape::scale(const double& sx, const double& sy, const double& sz) {
    transform(0, 0, 0, sx, sy, sz, 0, 0, 0);
}

void Shape::scaleAlong(const int& axis, const double& f) {
    if (axis == 1)
        transform(0, 0, 0, f, 1, 1, 0, 0, 0);
    else if (axis == 2)
        transform(0, 0, 0, 1, f, 1, 0, 0, 0);
    else if (axis == 4)
        transform(0, 0, 0, 1, 1, f, 0, 0, 0);
}

// Does nothing while the work after a read is running; the overload with three factors has no such
// test and also tells the caller whether it scaled.
void Shape::scale(const double& f, const geometry::Point& c) {
    if (ReadingState::isPostReadRunning() || !isDefinedPoint(c))
        return;
    scale(f, f, f, c);
}

void Shape::scale(const double& f) { transform(0, 0, 0, f, f, f, 0, 0, 0); }

// Uses the same three steps as scaling about a point: centre to the origin, turn, and back.
// Leaving out the last step would leave the shape displaced by the centre.
bool Shape::rotate(const geometry::Point& c, const double& ax, const double& ay, const double& az) {
    if (!isDefinedPoint(c))
        return false;
    transform(-c.x(), -c.y(), -c.z(), 1, 1, 1, 0, 0, 0);
    transform(0, 0, 0, 1, 1, 1, ax, ay, az);
    transform(c.x(), c.y(), c.z(), 1, 1, 1, 0, 0, 0);
    return true;
}

void Shape::rotate(const double& ax, const double& ay, const double& az, const double& cx, const double& cy,
                   const double& cz) {
    transform(-cx, -cy, -cz, 1, 1, 1, 0, 0, 0);
    transform(0, 0, 0, 1, 1, 1, ax, ay, az);
    transform(cx, cy, cz, 1, 1, 1, 0, 0, 0);
}

void Shape::rotate(const double& ax, const double& ay, const double& az) {
    transform(0, 0, 0, 1, 1, 1, ax, ay, az);
}

// Takes the axis numbers of translateAlong(); a number other than 1, 2 or 4 turns nothing.
void Shape::rotateAbout(const int& axis, const double& angle) {
    if (axis == 1)
        transform(0, 0, 0, 1, 1, 1, angle, 0, 0);
    else if (axis == 2)
        transform(0, 0, 0, 1, 1, 1, 0, angle, 0);
    else if (axis == 4)
        transform(0, 0, 0, 1, 1, 1, 0, 0, angle);
}

void Shape::transform(const double& tx, const double& ty, const double& tz, const double& sx,
                      const double& sy, const double& sz, const double& ax, const double& ay,
                      const double& az) {
    transformAll({this}, tx, ty, tz, sx, sy, sz, ax, ay, az);
}

void Shape::transformAll(const std::vector<Shape*>& shapes, const double& tx, const double& ty,
                         const double& tz, const double& sx, const double& sy, const double& sz,
                         const double& ax, const double& ay, const double& az) {
    // A point shared by several of the shapes moves once.
    std::vector<Point*> points;
    // Collects the defining points of all shapes without repeats. If two lines share a corner and
    // move by 5, the corner moves by 5 and not by 10.
    for (Shape* s : shapes) {
        if (!s)
            continue;
        for (Point* p : s->definingPoints())
            if (p && std::find(points.begin(), points.end(), p) == points.end())
                points.push_back(p);
    }
    // All points move before any update runs, so that observers work from the final positions. The
    // qualified call changes the coordinates alone.
    for (Point* p : points)
        p->geometry::Point::transform(tx, ty, tz, sx, sy, sz, ax, ay, az);
    for (Point* p : points)
        p->update();
    // Shapes of dimension zero are left out, since the points have had their update in the loop
    // before.
    for (Shape* s : shapes)
        if (s && !s->is0D())
            s->update();
    // A shape that keeps moved points as its own children without watching them (a multi-arc)
    // follows them too.
    std::vector<Shape*> owners;
    // Owners that are among the given shapes were updated above; the others are collected first,
    // so that each is updated once however many of its points moved.
    for (Point* p : points)
        if (auto* owner = dynamic_cast<Shape*>(p->parent()))
            if (std::find(shapes.begin(), shapes.end(), owner) == shapes.end() &&
                std::find(owners.begin(), owners.end(), owner) == owners.end())
                owners.push_back(owner);
    for (Shape* s : owners)
        s->update();
}

// ---- internal points ----

void Shape::updatePositionPoints(const Transformation&) {
    PointPosition::updateAll(positionPoints(), nullptr);
}

bool Shape::isInternal(const geometry::Point&) {
    diagnostic("This function does not work yet", "kfx::Shape::isInternal", __LINE__, shapeSource);
    return false;
}

double Shape::fillPointsNumber(const geometry::Vector&) {
    diagnostic("This function does not work yet", "kfx::Shape::fillPointsNumber", __LINE__, shapeSource);
    return 0.0;
}

void Shape::createInternalPoints(NodeList&, const geometry::Vector&, bool) {
    diagnostic("This function does not work yet", "kfx::Shape::createInternalPoints", __LINE__, shapeSource);
}

void Shape::createAllInternalPoints(NodeList&, const geometry::Vector&) {
    diagnostic("This function does not work yet", "kfx::Shape::createAllInternalPoints", __LINE__,
               shapeSource);
}

// The diagonal of the model's box in the xy plane, with depth left out: a box 3 wide and 4 high
// gives 5. Without a project or with an empty box it is 1.0, so spacings made from it do not
// become zero.
double Shape::characteristicLength(ProjectRoot* project) {
    BoundingBox box;
    if (project)
        box = ConstructionLine::modelBox(*project);
    if (box.isEmpty())
        return 1.0;
    return std::sqrt(box.width() * box.width() + box.height() * box.height());
}

void Shape::showInternalMarkers(LoadView* loadView, const Color& colour, const geometry::Vector& offset) {
    if (!loadView)
        return; // no view layer: nothing to draw
    // The markers stand a tenth of the model's diagonal apart: 5 for a diagonal of 50. Axes that
    // the shape does not extend along get a spacing of 0.
    const double spacingLength = 0.1 * characteristicLength(owningProjectAs<ProjectRoot>());
    geometry::Vector spacing(1, 1, 1);
    if (is1D())
        spacing = geometry::Vector(1, 0, 0);
    if (is2D())
        spacing = geometry::Vector(1, 1, 0);
    if (is3D())
        spacing = geometry::Vector(1, 1, 1);
    spacing = spacing * spacingLength;
    // Facets get no markers from this method.
    if (isA(Facet::buildId()))
        return;
    NodeList nodes(true);
    createAllInternalPoints(nodes, spacing);
    for (Node* node : nodes.nodes()) {
        MarkerView* marker = loadView->createMarker();
        if (!marker)
            continue;
        marker->setColor(1, colour);
        marker->setTranslation(
            geometry::Point(node->x() + offset.x(), node->y() + offset.y(), node->z() + offset.z()));
        // The shape shares ownership of the marker until deleteInternalPoints(). Showing the
        // markers again without that call adds a second set to the first.
        internalPoints_.emplace_back(marker);
    }
}

void Shape::deleteInternalPoints() {
    // Taken out first: a marker's view may reach the shape while it goes.
    std::vector<std::shared_ptr<MarkerView>> gone;
    gone.swap(internalPoints_);
    // Only a shape of a project that draws views has markers.
    for (std::shared_ptr<MarkerView>& marker : gone)
        marker.reset();
}

std::vector<MarkerView*> Shape::internalMarkers() const {
    std::vector<MarkerView*> out;
    out.reserve(internalPoints_.size());
    for (const std::shared_ptr<MarkerView>& marker : internalPoints_)
        out.push_back(marker.get());
    return out;
}

void Shape::setTransformation(std::unique_ptr<Transformation> t) { transformation_ = std::move(t); }

Container<PointPosition>* Shape::newPositionPointsContainer(Shape* shape) {
    return new Container<PointPosition>(shape, QStringLiteral("positionPoints"), false);
}

// Containers are made when first asked for. With load case 3 and an empty vector it grows to four
// entries, of which only the last gets a container; the null entries are why other loops over the
// vector test each one.
Container<PointPosition>* Shape::positionPoints() {
    const auto index = static_cast<std::size_t>(currentLoadCaseIndex());
    if (positionPointsByLoadCase_.size() <= index)
        positionPointsByLoadCase_.resize(index + 1, nullptr);
    if (!positionPointsByLoadCase_[index])
        positionPointsByLoadCase_[index] = newPositionPointsContainer(this);
    return positionPointsByLoadCase_[index];
}

// ---- colours ----

bool Shape::parseColor(const QString& text, Color& out) {
    // Four comma-separated whole numbers, each read in place (the defaults of every shape are
    // read this way each time the shape is written).
    int values[4];
    // In "178, 178, 178, 255" the commas stand at 3, 8 and 13, so the parts start at 0, 4, 9 and
    // 14; trimming removes the leading blanks.
    int from = 0;
    for (int i = 0; i < 4; ++i) {
        const int comma = text.indexOf(QLatin1Char(','), from);
        // The first three numbers must have a comma after them and the fourth must not, so texts
        // with three or five numbers are refused. On failure out keeps its old value.
        if ((i < 3) != (comma >= 0))
            return false;
        const QStringRef part = text.midRef(from, comma < 0 ? -1 : comma - from);
        bool ok = false;
        values[i] = part.trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 255)
            return false;
        from = comma + 1;
    }
    out = Color(values[0], values[1], values[2], values[3]);
    return true;
}

// Returns the member itself, so callers can set or reset it through the reference. A kind other
// than 2 and 4 means the default colour.
std::optional<Color>& Shape::stored(int kind) {
    return kind == 2 ? selectColor_ : (kind == 4 ? edgeColor_ : defaultColor_);
}
const std::optional<Color>& Shape::stored(int kind) const {
    return kind == 2 ? selectColor_ : (kind == 4 ? edgeColor_ : defaultColor_);
}

// The shape's own colour wins; otherwise the default text of the class is parsed. Nothing is
// stored, so the shape still counts as having no colour of its own.
Color Shape::viewColor(int kind) const {
    if (const std::optional<Color>& c = stored(kind))
        return *c;
    Color fallback;
    parseColor(kind == 2 ? defaultSelectColorText()
                         : (kind == 4 ? defaultEdgeColorText() : defaultColorText()),
               fallback);
    return fallback;
}

void Shape::takeDefaultColor(int kind) {
    if (!stored(kind))
        return;
    stored(kind).reset();
    if (auto* v = dynamic_cast<ShapeView*>(currentView())) {
        // Resetting affects the whole view, so the colours of the other kinds that the shape does
        // own have to be sent again.
        v->resetColors();
        for (int k : {1, 2, 4})
            if (stored(k))
                pushColor(k);
    }
}

QString Shape::colorValue(int kind) const {
    if (const std::optional<Color>& c = stored(kind))
        return c->toString();
    // Each default is written as its colour writes itself: the text is the colour's.
    return kind == 2 ? defaultSelectColorText() : (kind == 4 ? defaultEdgeColorText() : defaultColorText());
}
QString Shape::defaultColorValue() const { return colorValue(1); }
QString Shape::selectColorValue() const { return colorValue(2); }
QString Shape::edgeColorValue() const { return colorValue(4); }

void Shape::setColorText(int kind, const QString& text) {
    // A plain point read from a file draws the colours of its settings or of the shape that holds
    // it (a water table colours its points again once read); points of derived classes keep theirs.
    if (ReadingState::isReading() && typeid(*this) == typeid(Point))
        return;
    // Parsed into a local first, so a text that is not a colour throws and leaves the old colour
    // in place.
    Color c;
    if (!parseColor(text, c))
        throw Exception(QString("\"%1\" is not a colour").arg(text).toUtf8().constData());
    stored(kind) = c;
    pushColor(kind);
    if (!ReadingState::isReading())
        update();
}

void Shape::setDefaultColorText(const QString& text) { setColorText(1, text); }
void Shape::setSelectColorText(const QString& text) { setColorText(2, text); }
void Shape::setEdgeColorText(const QString& text) { setColorText(4, text); }

void Shape::pushColor(int kind) {
    if (auto* v = dynamic_cast<ShapeView*>(currentView()))
        v->setColor(kind, viewColor(kind));
}

// Another kind than 1, 2 or 4 stores nothing, but the update still runs.
void Shape::setColor(const Color& color, int kind) {
    if (kind == 1 || kind == 2 || kind == 4) {
        stored(kind) = color;
        pushColor(kind);
    }
    update();
}

// Kind 1 and kind 2 have lists of their own, and any other kind means the main list. The result is
// null until addColor() has made the list.
std::vector<Color*>* Shape::list(int kind) {
    return kind == 1 ? colors1_.get() : (kind == 2 ? colors2_.get() : mainColors_.get());
}
const std::vector<Color*>* Shape::list(int kind) const { return const_cast<Shape*>(this)->list(kind); }

// The list keeps the pointer, not a copy, and the methods here never delete a colour; it has to
// live as long as it is listed.
void Shape::addColor(Color* color, int index, int kind) {
    if (!color)
        return;
    std::unique_ptr<std::vector<Color*>>& slot = kind == 1 ? colors1_ : (kind == 2 ? colors2_ : mainColors_);
    if (!slot)
        slot = std::make_unique<std::vector<Color*>>();
    if (mainColors_)
        for (const Color* c : *mainColors_)
            if (c && *c == *color)
                return;
    // An index outside the list appends: with three entries, -1, 3 and 7 all add at the end, while
    // 0 inserts in front.
    if (index < 0 || index >= static_cast<int>(slot->size()))
        slot->push_back(color);
    else
        slot->insert(slot->begin() + index, color);
    // The only colour in a facet's list also becomes its default colour, so the facet is drawn in
    // it; further colours leave the default alone.
    if (slot->size() == 1 && isA(Facet::buildId())) {
        defaultColor_ = *color;
        pushColor(1);
    }
    if (auto* v = dynamic_cast<ShapeView*>(currentView()))
        v->refreshColors();
}

bool Shape::removeColor(const Color* color, int kind) {
    std::vector<Color*>* l = list(kind);
    if (!l) {
        diagnostic("The Colors vector isn't initialized!", "kfx::Shape::removeColor", __LINE__, shapeSource);
        return false;
    }
    bool erased = false;
    // Compares colours by value, so an equal colour at another address matches, and only the first
    // match goes. A null colour removes nothing.
    for (auto it = l->begin(); color && it != l->end(); ++it) {
        if (*it && **it == *color) {
            l->erase(it);
            erased = true;
            break;
        }
    }
    // A facet whose list is empty has no listed colour left to show and returns to the colour from
    // the settings.
    if (l->empty() && isA(Facet::buildId())) {
        defaultColor_ = facetDefaultColor();
        pushColor(1);
    }
    if (auto* v = dynamic_cast<ShapeView*>(currentView()))
        v->refreshColors();
    return erased;
}

void Shape::removeAllColors() {
    if (colors1_)
        colors1_->clear();
    if (colors2_)
        colors2_->clear();
    // Only a facet that has had a main list returns to the colour from the settings; clearing the
    // other two lists leaves its default colour as it is.
    if (mainColors_) {
        mainColors_->clear();
        if (isA(Facet::buildId())) {
            defaultColor_ = facetDefaultColor();
            pushColor(1);
        }
    }
    if (auto* v = dynamic_cast<ShapeView*>(currentView()))
        v->redraw();
}

// A missing list is reported and gives an empty range, so a loop up to colorsEnd() runs zero
// times. Changing the list in between makes the iterators invalid.
std::vector<Color*>::const_iterator Shape::colorsBegin(int kind) const {
    const std::vector<Color*>* l = list(kind);
    if (!l) {
        diagnostic("The Colors vector isn't initialized!", "kfx::Shape::colorsBegin", __LINE__, shapeSource);
        return noColors().begin();
    }
    return l->begin();
}

std::vector<Color*>::const_iterator Shape::colorsEnd(int kind) const {
    const std::vector<Color*>* l = list(kind);
    if (!l) {
        diagnostic("The Colors vector isn't initialized!", "kfx::Shape::colorsEnd", __LINE__, shapeSource);
        return noColors().end();
    }
    return l->end();
}

// A list that was never made counts as 0 without a report, so this can be asked before
// colorsBegin().
int Shape::numColors(int kind) const {
    const std::vector<Color*>* l = list(kind);
    return l ? static_cast<int>(l->size()) : 0;
}

// Files name shapes by class: the prototypes are there before main, as for every creatable class.
[[maybe_unused]] const bool shapesRegistered = (registerShapeClasses(), true);

} // namespace kfx
