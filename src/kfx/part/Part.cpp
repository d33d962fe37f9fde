/*
 * Implements the part node of the model tree: it adds and releases children, walks shapes and
 * sub-parts, keeps a bounding box, and writes and reads itself as XML. Shapes are sorted into
 * containers by class, and adding and erasing must agree on that sorting. A child that is erased
 * but keeps its parent link is noted in released_, so that it can rejoin later and the destructor
 * can cut the link. Reading fills the containers and child objects first; the tree passes then
 * carry the stored attribute values on. A prototype has null containers, which is why many methods
 * test for null before using them.
 */
#include "kfx/part/Part.h"

#include "kfx/object/List.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/Registration.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Diagnostic.h"

#include <QDomDocument>
#include <QDomElement>
#include <QTextStream>

#include <algorithm>
#include <atomic>

namespace kfx {

namespace {

const QString partClass = QStringLiteral("kfx::Part");
const QString partTag = QStringLiteral("kfx_Part");

/// Takes an object that is about to be deleted out of the selection and its highlight.
void dropSelection(Object* object) {
    // Deselecting and forgetting are separate steps: the object's own flag is cleared first, then
    // whichever selection still lists the object drops its pointer.
    if (object && object->isSelected())
        object->deselect();
    if (Selection* selection = object ? Selection::holding(*object) : nullptr)
        selection->forget(object);
}

} // namespace

KFX_DEFINE_OBJECT(Part, Object)

void Part::describeAttributes(AttributeSet& lists) {
    auto* delIfEmpty = new XmlAttributeDirect<Part, bool>(&Part::delIfEmpty_, "delIfEmpty", partTag);
    delIfEmpty->setDefault(Variant(false));
    lists.xml.push_back(delIfEmpty);

    // The count goes through a pointer to a virtual method, so the editor shows a derived class's
    // number when it overrides containedObjectNumber.
    lists.pe.push_back(new PEAttributeReadOnly<Part, unsigned int>(&Part::containedObjectNumber,
                                                                   "Number of contained objects"));
}

PEAttributes* Part::visiblePEAttributes() {
    Object::createAttributeLists();
    auto* list = new PEAttributes();
    attributes::appendVisible(*list, createAttributeLists().pe);
    attributes::appendVisible(*list, createAttributeLists().dynamicPE);
    return list;
}

int Part::instanceNumber() const {
    // Every call uses up a number, even on the same part: the first call answers 1, the next 2.
    // The counter is shared by all parts, and being atomic it gives no number twice across
    // threads.
    static std::atomic<int> counter{0};
    return ++counter;
}

const QString& Part::documentName() {
    static const QString name = QStringLiteral("Corvane");
    return name;
}

Part::Part() : boundingBox_(std::make_unique<BoundingBox>()) {
    parts_ = new Container<Part>(this, QStringLiteral("parts"));
    lines_ = new Container<Shape>(this, QStringLiteral("lines"));
    facets_ = new Container<Shape>(this, QStringLiteral("facets"));
    points_ = new Container<Shape>(this, QStringLiteral("points"));
    solids_ = new Container<Shape>(this, QStringLiteral("solids"));
    shapes_ = new Container<Shape>(this, QStringLiteral("shapes"));
    shapeContainers_ = new ContainerOfContainers<Shape>(QStringLiteral("BaseContainer"));
    // This order is the order in which the shape walks visit, and it differs from the order of
    // construction above.
    for (BaseContainer<Shape>* c : {points_, lines_, facets_, solids_, shapes_})
        shapeContainers_->add(c);
    // Starts with no container in it, parts_ included: eachPart and everyPart reach only the
    // containers added to this group later.
    partContainers_ = new ContainerOfContainers<Part>(QStringLiteral("BaseContainer"));
}

// The container pointers keep their null initializers and the bounding box stays null. The
// destructor runs on such a part too, so it has to test each pointer it follows.
Part::Part(int prototype) : Object(prototype) {}

template <class T> void Part::deleteElements(BaseContainer<T>* container) {
    // All elements leave the selection while they are still alive; only then does deleteAll
    // destroy them, so the selection is never left with a pointer to a deleted one.
    for (T* element : container->elements())
        dropSelection(element);
    container->deleteAll();
}

Part::~Part() {
    // Set before anything else, because parentPart() answers null for a parent with this flag.
    // Sub-parts deleted further down therefore do not call back into this half-destroyed part.
    destroying_ = true;
    // Only objects a key list still holds are alive to be told; the others are gone or were never
    // registered. One released here is held by the list of the part's project, or by the list of
    // objects in no project when it never joined the project's.
    const List* lists[] = {keyList(), List::unplaced().get()};
    const auto registered = [&lists](const Object* o) {
        const auto* base = static_cast<const Base*>(o);
        return std::any_of(std::begin(lists), std::end(lists),
                           [base](const List* list) { return list && list->objectAtBase(base) == base; });
    };
    // The order of the two tests matters: o may point to a deleted object, so it is followed only
    // once a list has confirmed it. The parent test spares an object that has since moved to
    // another parent.
    for (Object* o : released_)
        if (registered(o) && o->parent() == static_cast<Parent*>(this))
            o->clearParent();
    released_.clear();
    // Nothing may keep reaching a destroyed part: the project's list of parts and the parent's
    // container let go of it.
    if (ProjectRoot* project = owningProjectAs<ProjectRoot>())
        while (project->topLevelParts().remove(this)) {
        }
    // Removal repeats until the container finds nothing more, so a part listed twice leaves no
    // second entry. For a parent that is itself being destroyed, parentPart() is null and this
    // step is skipped.
    if (Part* owner = parentPart()) {
        owner->forgetReleased(this);
        if (owner->parts_)
            while (owner->parts_->remove(this)) {
            }
    }

    // The groups let go of the containers before any of those is emptied or deleted, so no group
    // refers to a deleted container.
    if (shapeContainers_)
        shapeContainers_->removeAll();
    if (partContainers_)
        partContainers_->removeAll();
    if (facets_)
        deleteElements(facets_);
    if (solids_)
        deleteElements(solids_);
    if (parts_) {
        // A sub-part read as a child object and then added to the parts is deleted once.
        for (std::unique_ptr<Object>& owned : readChildren_)
            if (auto* p = dynamic_cast<Part*>(owned.get()); p && parts_->contains(p))
                (void)owned.release();
        // Parts read as child objects but absent from parts_ were not released above; they are
        // deleted when readChildren_ is cleared at the end.
        deleteElements(parts_);
    }
    // Points, lines and other shapes live on; they must not keep pointing at this part.
    for (Container<Shape>* c : {points_, lines_, shapes_}) {
        if (!c)
            continue;
        for (Shape* s : c->elements())
            if (s && s->parent() == static_cast<Parent*>(this))
                s->clearParent();
    }
    delete shapes_;
    delete lines_;
    delete facets_;
    delete solids_;
    delete points_;
    boundingBox_.reset();
    delete shapeContainers_;
    delete partContainers_;
    delete parts_;
    // Called from a destructor, this virtual call runs the version of Part, whatever a derived
    // class overrides. A derived class with load case data of its own must free it in its own
    // destructor.
    clearLoadCaseObjects();
    containers_.clear();
    childObjects_.clear();
    readChildren_.clear();
}

void Part::registerPrototypes() {
    static const ClassRegistration rows[] = {
        {"kfx::Part", &makePrototype<Part>},
    };
    // The static initializer runs the registration once; later calls find it done and do nothing.
    static const bool done = kfx::registerClasses(rows) > 0;
    (void)done;
}

Part* Part::parentPart() const {
    auto* owner = dynamic_cast<Part*>(const_cast<Parent*>(parent()));
    // Null covers three cases: no parent, a parent that is not a part (the project), and a parent
    // part already in its destructor.
    return owner && !owner->destroying_ ? owner : nullptr;
}

// ---- tree ----

void Part::remove() {
    if (ProjectRoot* project = owningProjectAs<ProjectRoot>())
        project->topLevelParts().remove(this);
    // Leave the parent as well, or it would go on holding (and later delete) a dead part. The
    // parent may remove itself when this was its last child.
    if (Part* owner = parentPart())
        owner->removeChild(this);
    dropSelection(this);
    // The part must have been made with new, and neither caller nor override may touch it after
    // this call. The destructor repeats the leaving steps, which matters for parts deleted without
    // remove().
    delete this;
}

Part* Part::addPart(Part* part) {
    if (parts_ && part) {
        // A part belongs to one parent part, which deletes it; held by a second one as well, it
        // would leave that one pointing at a deleted part.
        Part* owner = part->parentPart();
        if (owner && owner != this && owner->parts_ && owner->parts_->contains(part)) {
            diagnostic(QStringLiteral("The part already belongs to another part and was not added"),
                       "kfx::Part::addPart", __LINE__, __FILE__);
            return nullptr;
        }
        // A part that is held again is no longer a released one. Its entry goes before it is
        // added, so released_ lists only objects outside the containers.
        forgetReleased(part);
        parts_->add(part);
    }
    return part;
}

void Part::forgetReleased(const Object* object) {
    released_.erase(std::remove(released_.begin(), released_.end(), object), released_.end());
}

Shape* Part::addShape(Object* object) {
    auto* shape = dynamic_cast<Shape*>(object);
    // The constructor makes all containers together, so a null points_ means a prototype, where
    // none of them exists.
    if (!shape || !points_)
        return nullptr;
    forgetReleased(shape);
    // A point or line a shape took because nothing held it moves to the part: one owner,
    // written once, still named by its key where the shape uses it.
    if (auto* holder = dynamic_cast<Shape*>(shape->parent()))
        holder->handOver(shape);
    // The first matching class decides, and shapes_ takes what matches none. eraseFromContainer
    // tests the same classes in the same order; a new family has to be added to both, or its
    // shapes would be looked for in the wrong container.
    if (shape->isA(Point::buildId())) {
        points_->add(shape);
    } else if (shape->isA(Line::buildId()))
        lines_->add(shape);
    else if (shape->isA(Facet::buildId()))
        facets_->add(shape);
    else if (shape->isA(Solid::buildId()))
        solids_->add(shape);
    else
        shapes_->add(shape);
    return shape;
}

bool Part::eraseFromContainer(Object* object) {
    if (!object || !parts_)
        return false;
    // Parts are settled before the cast to Shape. The result tells whether the object was really
    // held, which removeChild needs to know.
    if (object->isA(Part::buildId()))
        return parts_->remove(static_cast<Part*>(object)) != nullptr;
    auto* shape = dynamic_cast<Shape*>(object);
    if (!shape)
        return false;
    if (shape->isA(Point::buildId()))
        return points_->remove(shape) != nullptr;
    if (shape->isA(Line::buildId()))
        return lines_->remove(shape) != nullptr;
    if (shape->isA(Facet::buildId()))
        return facets_->remove(shape) != nullptr;
    if (shape->isA(Solid::buildId()))
        return solids_->remove(shape) != nullptr;
    return shapes_->remove(shape) != nullptr;
}

void Part::removeChild(Object* child) {
    const bool erased = eraseFromContainer(child);
    if (!erased) {
        forgetReleased(child); // a released child going away tells its parent
    } else if (child->parent() == static_cast<Parent*>(this) &&
               std::find(released_.begin(), released_.end(), child) == released_.end()) {
        // Noted only while the child still names this part as parent, and only once, since the
        // destructor uses the list to clear exactly such links.
        released_.push_back(child);
    }
    // Requiring erased means that a child this part never held cannot trigger the removal.
    // Example: with the flag set and one line left, erasing the line brings the count to 0 and the
    // part goes; with a point still held the count is 1 and it stays.
    if (delIfEmpty_ && erased && containedObjectNumber() == 0) {
        remove(); // this part is gone from here on
        // Only child may be used here, as this has been deleted. The destructor clears the link
        // only for registered children, so this call covers the others.
        child->clearParent();
    }
}

bool Part::acceptsParent(const Parent* candidate) const {
    return dynamic_cast<const Part*>(candidate) || dynamic_cast<const ProjectRoot*>(candidate);
}

void Part::activate() {
    Parent* owner = parent();
    if (auto* part = dynamic_cast<Part*>(owner)) {
        // The test for membership keeps a repeated activation from adding the part twice. Going
        // through addPart also takes it off the parent's list of released objects.
        if (part->parts_ && !part->parts_->contains(this))
            part->addPart(this);
    } else if (auto* project = dynamic_cast<ProjectRoot*>(owner)) {
        if (!project->topLevelParts().contains(this))
            project->topLevelParts().add(this);
    }
    Object::activate();
}

void Part::deactivate() {
    Parent* owner = parent();
    if (auto* part = dynamic_cast<Part*>(owner))
        part->removeChild(this);
    else if (auto* project = dynamic_cast<ProjectRoot*>(owner))
        project->topLevelParts().remove(this);
    // The parent may have deleted itself in removeChild when this was its last child, so owner
    // must not be used from here on.
    Object::deactivate();
}

// Counts direct children only: a part with 2 points and one sub-part that holds 5 lines answers 3.
unsigned int Part::containedObjectNumber() const {
    unsigned int n = 0;
    for (const BaseContainer<Part>* c : {parts_})
        n += c ? c->count() : 0;
    for (const BaseContainer<Shape>* c : {points_, lines_, facets_, solids_, shapes_})
        n += c ? c->count() : 0;
    return n;
}

// ---- walks ----

bool Part::allTrueRecursive(bool (Part::*f)()) {
    // The part itself is asked first; if it answers false, none below it is asked.
    return (this->*f)() && everyPart([f](Part& p) { return p.allTrueRecursive(f); });
}

void Part::forAllRecursive(void (Part::*f)()) {
    (this->*f)();
    eachPart([f](Part& p) { p.forAllRecursive(f); });
}

void Part::forAllRecursive(void (*f)(Part*)) {
    // The part's containers are walked after f returns, so f must not delete the part it is given.
    f(this);
    eachPart([f](Part& p) { p.forAllRecursive(f); });
}

void Part::forEachShapeOfType(void (Shape::*f)(), const Id& id) {
    eachShape([f, &id](Shape& s) {
        if (s.isA(id))
            (s.*f)();
    });
}

void Part::forEachShape(void (Shape::*f)() const) const {
    eachShape([f](Shape& s) { (s.*f)(); });
}

void Part::forEachShape(void (Shape::*f)()) {
    eachShape([f](Shape& s) { (s.*f)(); });
}

void Part::forEachShapeOfTypeRecursive(void (Shape::*f)(), const Id& id) {
    forEachShapeOfType(f, id);
    eachPart([f, &id](Part& p) { p.forEachShapeOfTypeRecursive(f, id); });
}

void Part::forEachShapeRecursive(void (Shape::*f)() const) const {
    forEachShape(f);
    eachPart([f](const Part& p) { p.forEachShapeRecursive(f); });
}

void Part::forEachShapeRecursive(void (Shape::*f)()) {
    forEachShape(f);
    eachPart([f](Part& p) { p.forEachShapeRecursive(f); });
}

void Part::forEachView(void (*g)(ObjectView*, void*), void* argument) {
    g(view(), argument);
    eachPart([g, argument](Part& p) { p.forEachView(g, argument); });
}

void Part::forEachView(void (*g)(ObjectView*)) {
    g(view());
    eachPart([g](Part& p) { p.forEachView(g); });
}

// ---- geometry ----

void Part::computeBoundingBox() {
    if (!boundingBox_)
        return;
    // The box is rebuilt from this part's own shapes; boxes of sub-parts are not merged in here.
    // They arrive only when a sub-part computes its own box and adds it to its ancestors. A later
    // call on this part drops them again until the sub-parts are recomputed.
    boundingBox_->reset();
    for (BaseContainer<Shape>* c : {points_, lines_, facets_, solids_, shapes_})
        for (Shape* s : c->elements())
            if (s)
                boundingBox_->addBox(s->boundingBox());
    // Ancestors only grow: they are not recomputed here. The walk ends at the project.
    for (Parent* up = parent(); up; up = up->parent()) {
        if (dynamic_cast<ProjectRoot*>(up))
            break;
        // Example: if this part's top falls from z = 10 to z = 4, an ancestor box that reached 10
        // still reaches 10 until the ancestor itself is recomputed.
        if (auto* ancestor = dynamic_cast<Part*>(up); ancestor && ancestor->boundingBox_)
            ancestor->boundingBox_->addBox(*boundingBox_);
    }
}

bool Part::isInXYPlane() {
    computeBoundingBox();
    // The comparison is exact, without tolerance. Shapes all at z = 3 have equal limits but fail
    // the last test, and a range from 0 to 2 fails the first. Asking also refreshes the cached box
    // and enlarges those of the ancestors.
    return boundingBox_ && boundingBox_->minZ() == boundingBox_->maxZ() && boundingBox_->minZ() == 0.0;
}

// ---- load cases ----

Object* Part::currentLoadCaseObject(unsigned int loadCase) const {
    if (!loadCaseObjects_)
        return nullptr;
    return loadCaseObjects_->at(loadCase);
}

void Part::setLoadCaseObjects(std::vector<Object*> objects) {
    // The held objects are deleted before the new ones are stored, so the new vector must not
    // contain any of them.
    clearLoadCaseObjects();
    loadCaseObjects_ = std::make_unique<std::vector<Object*>>(std::move(objects));
}

void Part::clearLoadCaseObjects() {
    if (!loadCaseObjects_)
        return;
    for (Object* o : *loadCaseObjects_)
        delete o;
    loadCaseObjects_.reset();
}

// ---- export ----

QTextStream*& Part::exportStream() {
    // One pointer serves all parts, and it is returned by reference so that the caller can set it.
    // While it is null, the export adapters do nothing.
    static QTextStream* stream = nullptr;
    return stream;
}

void Part::callExportCsvRow(Part* part) {
    // The adapter has the plain function signature that forAllRecursive takes, and the virtual
    // call inside lets each class write its own row.
    if (part && exportStream())
        part->exportCsvRow(*exportStream());
}

void Part::callExportGsaRow(Part* part) {
    if (part && exportStream())
        part->exportGsaRow(*exportStream());
}

void Part::callExportCylinderScript(Part* part) {
    if (part && exportStream())
        part->exportCylinderScript(*exportStream());
}

void Part::callExportLineScript(Part* part) {
    if (part && exportStream())
        part->exportLineScript(*exportStream());
}

void Part::print(QTextStream& stream) const {
    Object::print(stream);
    stream << className().toQString() << '\n';
}

// ---- XML ----

template <class F> void Part::forEachHeld(F f) {
    // Indexes, not iterators: a hook may register further containers or child objects.
    for (std::size_t i = 0; i < containers_.size(); ++i)
        if (XmlIO* c = containers_[i])
            f(c);
    for (std::size_t i = 0; i < childObjects_.size(); ++i)
        if (XmlIO* o = childObjects_[i])
            f(o);
}

QDomElement Part::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    QDomElement objectLevel = Object::xmlElement(document, given, false);
    // Without a tag on the object level there is nothing to wrap, so the untagged element is
    // handed back and no part element is made.
    if (objectLevel.tagName().isEmpty())
        return objectLevel;
    QDomElement element = document.createElement(partTag);
    // The object level has to be the first child, because readXml looks for it there.
    element.appendChild(objectLevel);
    writeAttributes(element, *this, partClass, staticXmlAttributes());
    for (XmlIO* c : containers_) {
        if (!c || (c->isContainer() && c->isEmpty()))
            continue;
        QDomElement written = c->xmlElement(document, given, false);
        element.appendChild(written);
    }
    for (XmlIO* o : childObjects_) {
        if (o)
            element.appendChild(o->xmlElement(document, given, false));
    }
    return element;
}

bool Part::readXml(const QDomElement& given, bool reportUnknown) {
    beforeReadAll();
    const QDomElement element = XmlIO::findElement(partTag, given);
    if (element.isNull())
        return false;
    const QString reportName = buildId().name().isEmpty() ? partClass : buildId().name().toQString();
    // The values are also kept in partValues_, from which enterTreePass applies them in the Apply
    // pass.
    readAttributes(element, *this, partClass, reportName, staticXmlAttributes(), partValues_, reportUnknown,
                   partTag);

    // The first child is the object level. In a file that lacks it, the first child is one of the
    // containers: taking that for the object level would drop what it holds without a word.
    const QDomElement first = element.firstChildElement();
    QDomElement rest = first.nextSiblingElement();
    bool result = false;
    if (!first.isNull() && XmlIO::findContainer(&containers_, String(first.tagName())) != containers_.end()) {
        XmlIO::reportUnrecognizedProperty(reportName, QStringLiteral("kfx_Object"),
                                          QStringLiteral("missing, defaults used"));
        result = Object::readXml(QDomElement(), true);
        // The first child is itself a container here, so the loop below starts with it instead of
        // its next sibling.
        rest = first;
    } else {
        result = Object::readXml(first, true);
    }
    childObjects_.clear();
    for (QDomElement sibling = rest; !sibling.isNull(); sibling = sibling.nextSiblingElement()) {
        auto container = XmlIO::findContainer(&containers_, String(sibling.tagName()));
        if (container != containers_.end()) {
            (*container)->readXml(sibling, true);
            continue;
        }
        // Tags spell the class with an underscore for each pair of colons: "kfx_Part" becomes
        // "kfx::Part", the name under which the prototype is registered.
        const QString className = QString(sibling.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        Object* object = Prototype::instance().create(className);
        if (!object) {
            detail::reportSkippedElement(partTag, sibling.tagName(),
                                         QStringLiteral("unknown class, element skipped"), "Part::readXml");
            continue;
        }
        object->readXml(sibling, true);
        // readChildren_ owns the object, while childObjects_ only points to it for the tree passes
        // and for writing it back.
        readChildren_.emplace_back(object);
        childObjects_.push_back(object);
        // The part owns what it read: its "P" only checks that.
        object->parent(this);
    }
    return result;
}

void Part::enterTreePass(TreePass pass, ReadContext& read) {
    // The values of the part's own element are handled before those of the object level.
    if (pass == TreePass::Apply)
        applyAttributes(read, *this, partClass, partValues_);
    else if (pass == TreePass::Override)
        overrideAttributes(read, *this, partClass);
    Object::enterTreePass(pass, read);
    if (pass == TreePass::BeforeRead)
        forEachHeld([](XmlIO* x) { x->beforeRead(); });
}

void Part::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    Object::forEachInTreePass(pass, visit);
    // enterTreePass already runs beforeRead on the held objects in this pass, so visiting them
    // here would reach them a second time.
    if (pass == TreePass::BeforeRead)
        return;
    forEachHeld([&visit](XmlIO* x) { visit(*x); });
}

namespace {
// Files name parts by class: the prototype is there before main, as for every creatable class.
[[maybe_unused]] const bool partRegistered = (Part::registerPrototypes(), true);
} // namespace

} // namespace kfx
