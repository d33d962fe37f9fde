#pragma once

#include "geometry/BoundingBox.h"
#include "kfx/object/Object.h"
#include "kfx/part/Container.h"
#include "kfx/part/ContainerOfContainers.h"
#include "kfx/part/Shape.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QTextStream;

namespace kfx {

class ObjectView;
class Point;
class Region;

/// A model object that owns geometry: named containers of sub-parts, points, lines, facets,
/// solids and other shapes, written and read with it in the project file. It deletes its facets,
/// solids and sub-parts; points, lines and other shapes are owned elsewhere and only released.
/// The base of the zones of the analysis layers.
class Part : public Object {
    KFX_OBJECT(Part, Object)
public:
    Part();
    /// The prototype constructor: no containers, no bounding box; only creates parts.
    explicit Part(int prototype);
    ~Part() override;
    Part* create() const override { return new Part(); }

    /// Registers the prototype of the part so that files naming it can be read. Runs before
    /// main; safe to call again.
    static void registerPrototypes();
    /// The name given to the DOM documents of project files ("Corvane").
    static const QString& documentName();
    /// A new editor list: the static then the dynamic editor descriptors of kfx::Part that are not
    /// hidden (those of kfx::Object are not included). The caller owns it.
    static PEAttributes* visiblePEAttributes();
    /// Default names number parts on their own, apart from other objects.
    int instanceNumber() const override;

    // Tree
    /// Leaves the project's parts and its parent part (a parent that removes itself when empty
    /// may then go too), drops out of the selection and is destroyed.
    void remove() override;
    /// Adds a sub-part; its parent becomes this part unless it already has one.
    virtual Part* addPart(Part* part);
    /// Adds a shape to the container of its family; null (and nothing added) for no shape.
    Shape* addShape(Object* shape);
    /// Erases the child from the container of its family; it keeps its parent link so that it can
    /// rejoin when activated (the link is cleared if this part dies first). When that leaves a
    /// part that removes itself when empty with nothing, the part is removed and the child's
    /// parent link cleared.
    void removeChild(Object* child) override;
    /// A part sits only under another part or under the project.
    bool acceptsParent(const Parent* candidate) const override;
    /// Joins the parent part, or the project's parts when the parent is the project.
    void activate() override;
    /// Leaves the parent part, or the project's parts.
    void deactivate() override;
    /// Number of objects held in the six containers.
    virtual unsigned int containedObjectNumber() const;
    void setDelIfEmpty(bool flag) { delIfEmpty_ = flag; }
    /// True while the destructor runs: nothing may be added to the part any more.
    bool isDestroying() const { return destroying_; }
    bool delIfEmpty() const { return delIfEmpty_; }

    Container<Part>* partsContainer() const { return parts_; }
    Container<Shape>* pointsContainer() const { return points_; }
    Container<Shape>* linesContainer() const { return lines_; }
    Container<Shape>* facetsContainer() const { return facets_; }
    Container<Shape>* solidsContainer() const { return solids_; }
    Container<Shape>* shapesContainer() const { return shapes_; }
    /// Points, lines, facets, solids and shapes, in this order: what the shape walks visit.
    ContainerOfContainers<Shape>* shapeContainers() const { return shapeContainers_; }
    /// Containers whose parts the part walks visit; derived classes add theirs.
    ContainerOfContainers<Part>* partContainers() const { return partContainers_; }
    std::vector<XmlIO*>* containers() override { return &containers_; }
    std::vector<XmlIO*>* childObjects() override { return &childObjects_; }

    // Walks. The part walks visit the parts of the part containers, in container order.
    /// False at the first part whose f answers false.
    template <class A> bool allPartsTrue(bool (Part::*f)(A), A a);
    template <class A> bool allPartsTrue(bool (Part::*f)(A) const, A a);
    template <class A, class B> bool allPartsTrue(bool (Part::*f)(A, B), A a, B b);
    /// f on this part, then recursively on every part of the part containers; false at the
    /// first false.
    virtual bool allTrueRecursive(bool (Part::*f)());
    virtual void forAllRecursive(void (Part::*f)());
    void forAllRecursive(void (*f)(Part*));
    /// f on every shape whose class is of the identity, here and in every part below.
    virtual void forEachShapeOfTypeRecursive(void (Shape::*f)(), const Id& id);
    virtual void forEachShapeRecursive(void (Shape::*f)() const) const;
    virtual void forEachShapeRecursive(void (Shape::*f)());
    virtual void forEachShapeOfType(void (Shape::*f)(), const Id& id);
    virtual void forEachShape(void (Shape::*f)() const) const;
    virtual void forEachShape(void (Shape::*f)());
    /// g on the view of this part and of every part below (views made on demand).
    virtual void forEachView(void (*g)(ObjectView*, void*), void* argument);
    virtual void forEachView(void (*g)(ObjectView*));

    // Geometry
    /// Recomputes the cached box from the shapes and merges it into every ancestor part's box.
    virtual void computeBoundingBox();
    /// The cached box, as last computed (null in a prototype).
    virtual BoundingBox* boundingBox() { return boundingBox_.get(); }
    /// Whether every shape lies in the plane z = 0 (an empty part does not).
    virtual bool isInXYPlane();

    /// The region over which the part places its nodes: null for a plain part; zones answer
    /// theirs.
    virtual Region* region() const { return nullptr; }
    /// Whether the part places its own points when their coordinates are typed (a water table),
    /// rather than the model's geometry checks.
    virtual bool takesEditedPoints() const { return false; }
    /// Takes points of the part moved to typed coordinates; false refuses the move, and the
    /// caller puts them back.
    virtual bool takeEditedPoints(const std::vector<Point*>& moved) {
        (void)moved;
        return false;
    }

    // Load cases
    /// The object of the load case with that index; null when the part has none. An index past
    /// the objects throws std::out_of_range.
    Object* currentLoadCaseObject(unsigned int loadCase) const;
    /// Takes ownership of the objects, one per load case (replacing those held).
    void setLoadCaseObjects(std::vector<Object*> objects);
    virtual void clearLoadCaseObjects();
    virtual void viewDeformation() {}

    // Export: the project stores its open stream in exportStream() and applies an adapter to
    // every part with forAllRecursive.
    static QTextStream*& exportStream();
    static void callExportCsvRow(Part* part);
    static void callExportGsaRow(Part* part);
    static void callExportCylinderScript(Part* part);
    static void callExportLineScript(Part* part);
    virtual void exportCsvRow(QTextStream& stream) { (void)stream; }
    virtual void exportGsaRow(QTextStream& stream) { (void)stream; }
    virtual void exportCylinderScript(QTextStream& stream) { (void)stream; }
    virtual void exportLineScript(QTextStream& stream) { (void)stream; }

    void print(QTextStream& stream) const override;

    // XML
    /// "kfx_Part" holding the object level, "delIfEmpty" when set, the non-empty containers and
    /// the child objects.
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;
    /// Reads the "kfx_Part" element of the given one; containers append what they read.
    bool readXml(const QDomElement& element, bool reportUnknown) override;
    /// The tree passes go on to the containers, then the child objects; the pass before a read
    /// goes no further than the part, which runs beforeRead on what it holds.
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void enterTreePass(TreePass pass, ReadContext& read) override;

    /// The attributes of the part's own element as last read.
    const kfx::XmlValues& partValues() const { return partValues_; }

private:
    /// Calls visit(part) on each part of the part containers, in container order, until it
    /// answers false; answers whether every call answered true.
    template <class F> bool everyPart(F visit) const;
    /// Calls visit(part) on each part of the part containers, in container order.
    template <class F> void eachPart(F visit) const {
        everyPart([&visit](Part& p) {
            visit(p);
            return true;
        });
    }
    /// Calls visit(shape) on each shape of the shape containers, in container order.
    template <class F> void eachShape(F visit) const;

    /// Erases the object from the container of its family; false when it was not there.
    bool eraseFromContainer(Object* object);
    /// Every container, then every child object.
    template <class F> void forEachHeld(F f);
    /// The parent, when it is a part still alive.
    Part* parentPart() const;
    /// Deletes the elements of a container, taking each out of the selection first.
    template <class T> void deleteElements(BaseContainer<T>* container);

    /// Forgets an object released by removeChild (it is held again, or it is going away).
    void forgetReleased(const Object* object);

    /// Objects erased by removeChild that kept this part as their parent, so that they can rejoin
    /// it when activated again. The destructor clears the links of those still alive: a link to a
    /// destroyed part would be followed when they are destroyed themselves.
    std::vector<Object*> released_;
    kfx::XmlValues partValues_;
    std::vector<XmlIO*> containers_;
    std::vector<XmlIO*> childObjects_;
    /// Child objects made while reading, owned by the part.
    std::vector<std::unique_ptr<Object>> readChildren_;
    std::unique_ptr<std::vector<Object*>> loadCaseObjects_;
    std::unique_ptr<BoundingBox> boundingBox_;
    Container<Part>* parts_ = nullptr;
    Container<Shape>* points_ = nullptr;
    Container<Shape>* lines_ = nullptr;
    Container<Shape>* facets_ = nullptr;
    Container<Shape>* solids_ = nullptr;
    Container<Shape>* shapes_ = nullptr;
    ContainerOfContainers<Shape>* shapeContainers_ = nullptr;
    ContainerOfContainers<Part>* partContainers_ = nullptr;
    bool delIfEmpty_ = false;
    bool destroying_ = false;
};

template <class F> bool Part::everyPart(F visit) const {
    if (!partContainers_)
        return true;
    for (IteratorOfIterators<Part> it(partContainers_); !it.atEnd(); ++it)
        if (Part* p = *it; p && !visit(*p))
            return false;
    return true;
}

template <class F> void Part::eachShape(F visit) const {
    if (!shapeContainers_)
        return;
    for (IteratorOfIterators<Shape> it(shapeContainers_); !it.atEnd(); ++it)
        if (Shape* s = *it)
            visit(*s);
}

template <class A> bool Part::allPartsTrue(bool (Part::*f)(A), A a) {
    return everyPart([&](Part& p) { return (p.*f)(a); });
}

template <class A> bool Part::allPartsTrue(bool (Part::*f)(A) const, A a) {
    return everyPart([&](Part& p) { return (p.*f)(a); });
}

template <class A, class B> bool Part::allPartsTrue(bool (Part::*f)(A, B), A a, B b) {
    return everyPart([&](Part& p) { return (p.*f)(a, b); });
}

} // namespace kfx
