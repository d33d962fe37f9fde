#pragma once

#include "geometry/BoundingBox.h"
#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/ObjectView.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/NodeFactory.h"
#include "kfx/shapes/ShapeView.h"
#include "kfxcore/Color.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/// The XML operations that every shape class level declares: write, read, and its own step in
/// the tree passes (applying the values read and the overrides to the level).
#define KFX_SHAPE_XML_OPERATIONS                                                                             \
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;                 \
    bool readXml(const QDomElement& element, bool reportUnknown) override;                                   \
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;

namespace kfx {

class Line;
class Node;
class Point;
class PointPosition;
class ProjectRoot;
class Shape;
class Transformation;

/// The index of the load case the views show, the open project's current one; the per-load-case
/// lists of the shapes are indexed by it. A project's solve reads its own (ult::Project).
int currentLoadCaseIndex();
void setCurrentLoadCaseIndex(int index);

/// One row of the geometry editor's coordinate table.
class GeometryDataRow {
public:
    GeometryDataRow() = default;
    /// Old and new coordinates from the point, key from its key list.
    explicit GeometryDataRow(const Point& point);
    GeometryDataRow(double newX, double newY) : newX(newX), newY(newY) {}

    /// Applies the new coordinates: 0 nothing changed, 1 the point moved, 2 a point was made.
    int apply();
    /// The point of the key in the key list that held it, or null once it went.
    Point* point() const;
    /// Puts the old coordinates back.
    void revert();

    double oldX = 0.0;
    double oldY = 0.0;
    double newX = 0.0;
    double newY = 0.0;
    int key = -1;

private:
    ObjectRef named_;
};

/// Nodes made inside shapes. An owning list deletes its nodes when cleared or destroyed.
class NodeList {
public:
    /// Nodes come from the factory given (not owned; it must outlive the list's filling), or are
    /// plain nodes when it is null.
    explicit NodeList(bool owning = true, NodeFactory* factory = nullptr)
        : owning_(owning), factory_(factory) {}
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;
    ~NodeList() { clear(); }

    /// The name a node gets when none is given.
    static QString defaultNodeName() { return QStringLiteral("No_name"); }
    /// The factory the list's nodes come from (not owned); null makes plain nodes.
    void setFactory(NodeFactory* factory) { factory_ = factory; }
    /// A new node from the list's factory at (x, y, z), with the default name, zero values and no
    /// load records, appended.
    Node* addNode(double x, double y, double z, bool flag);
    Node* addNode(const geometry::Point& at, bool flag) { return addNode(at.x(), at.y(), at.z(), flag); }
    /// As above with a name, three values and load records. A first value that disagrees with
    /// the resultant of the first load record is reported; the node is kept as given.
    Node* addNode(double x, double y, double z, bool flag, const QString& name, double value0, double value1,
                  double value2, const std::vector<LoadResultant>& loads);
    void clear();
    std::size_t size() const { return nodes_.size(); }
    Node* at(std::size_t i) const { return nodes_.at(i); }
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    bool owning_;
    NodeFactory* factory_ = nullptr;
    std::vector<Node*> nodes_;
};

/// The base of every drawable shape of model geometry: colours kept in the model, observers
/// (the shapes built on this one), the transform family, internal points and point positions.
/// Unsupported operations answer neutral values.
class Shape : public Object {
    KFX_OBJECT(Shape, Object)
public:
    /// Gives up an object this shape owns and writes with itself (a point it took because nothing
    /// held it), so that a part taking the object over is its only owner and writer.
    void handOver(Object* object);
    Shape();
    /// The prototype constructor: inactive, no key.
    explicit Shape(int prototype);
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    ~Shape() override;
    Shape* create() const override { return new Shape(); }

    // Object
    /// Refused while held or observed; otherwise leaves the parent and is deleted.
    void remove() override;
    void print(QTextStream& stream) const override;
    KFX_SHAPE_XML_OPERATIONS
    std::vector<Shape*> shapes() const override { return {const_cast<Shape*>(this)}; }
    Object* keyOwner() override { return parentShape_; }
    Object* selectionOwner() override { return parentShape_; }
    std::vector<XmlIO*>* containers() override { return &containers_; }
    std::vector<XmlIO*>* childObjects() override { return &referencedObjects_; }
    /// A shape sits under a part or under the shape that holds it.
    bool acceptsParent(const Parent* candidate) const override;
    /// Lets go of a child object that is being removed from the model.
    void removeChild(Object* child) override;
    /// Makes the view through the view seam and hands it the shape's colours and owner.
    void createView() override;
    int instanceNumber() const override;
    /// Redraws the shape after its observers (Algorithms of the shape base).
    void update() override;
    /// The shape that stands for this object.
    virtual Shape* shape() { return this; }

    // Observers
    /// The shapes built on this one, made on first use. Never deletes its elements.
    BaseContainer<Shape>* observers();
    const BaseContainer<Shape>* observers() const;
    bool isObserved() const { return observers_ && observers_->count() > 0; }
    /// Registers this shape among target's observers, once; nothing for a null target.
    void observe(Shape* target) {
        if (target && !target->observers()->contains(this))
            target->observers()->add(this);
    }
    /// Registers the shape with the shapes it is built on.
    virtual void addObserver() {}
    /// Takes the shape out of the observers of the shapes it is built on.
    virtual void eraseObserver() {}
    /// A shape this one uses is being destroyed: forget it.
    virtual void forgetShape(Shape* gone) { (void)gone; }
    int holdCount() const { return holdCount_; }
    void hold() { ++holdCount_; }
    void release() { --holdCount_; }

    // Geometry
    virtual BoundingBox boundingBox() const { return BoundingBox(); }
    virtual geometry::Point centre() const { return geometry::Point(); }
    virtual int numPoints() const { return 0; }
    /// The distinct points that a transform of this shape moves, in order.
    virtual std::vector<Point*> definingPoints() const { return {}; }
    virtual int classifyLine(const Line& line);
    virtual int classifySegment(const geometry::Point& a, const geometry::Point& b) {
        (void)a;
        (void)b;
        return 0;
    }
    virtual int classifyPoint(const geometry::Point& p) { return classifyPoint(p.x(), p.y(), p.z()); }
    virtual int classifyPoint(const double& x, const double& y, const double& z) {
        (void)x;
        (void)y;
        (void)z;
        return 0;
    }
    virtual int crossLine(const Line& line);
    virtual int crossSegment(const geometry::Point& a, const geometry::Point& b) {
        (void)a;
        (void)b;
        return 0;
    }
    virtual bool is0D() const { return false; }
    virtual bool is1D() const { return false; }
    virtual bool is2D() const { return false; }
    virtual bool is3D() const { return false; }

    // Transforms: each form ends in transform; the points are those of definingPoints, each
    // moved once per call.
    virtual void translate(const double& dx, const double& dy, const double& dz);
    /// Axis codes: 1 x, 2 y, 4 z; any other code does nothing.
    virtual void translateAlong(const int& axis, const double& distance);
    virtual void translate(const geometry::Vector& v);
    /// False (and nothing moves) for a centre that is not defined.
    virtual bool scale(const double& sx, const double& sy, const double& sz, const geometry::Point& centre);
    virtual void scale(const double& sx, const double& sy, const double& sz);
    virtual void scaleAlong(const int& axis, const double& factor);
    virtual void scale(const double& factor, const geometry::Point& centre);
    virtual void scale(const double& factor);
    virtual bool rotate(const geometry::Point& centre, const double& ax, const double& ay, const double& az);
    virtual void rotate(const double& ax, const double& ay, const double& az, const double& cx,
                        const double& cy, const double& cz);
    virtual void rotate(const double& ax, const double& ay, const double& az);
    virtual void rotateAbout(const int& axis, const double& angle);
    /// Translation, scale (about the origin) and rotations about x, y and z (radians) applied
    /// once to each defining point; then update(). Shapes that do not move this way override it.
    virtual void transform(const double& tx, const double& ty, const double& tz, const double& sx,
                           const double& sy, const double& sz, const double& ax, const double& ay,
                           const double& az);
    /// Transforms several shapes together: every distinct point among their defining points
    /// moves once, then each shape updates. What the move command of the viewer uses.
    static void transformAll(const std::vector<Shape*>& shapes, const double& tx, const double& ty,
                             const double& tz, const double& sx, const double& sy, const double& sz,
                             const double& ax, const double& ay, const double& az);
    static void translateAll(const std::vector<Shape*>& shapes, const double& dx, const double& dy,
                             const double& dz) {
        transformAll(shapes, dx, dy, dz, 1, 1, 1, 0, 0, 0);
    }

    /// Recomputes the point positions of the current load case.
    virtual void updatePositionPoints(const Transformation& transformation);
    virtual bool isInternal(const geometry::Point& p);
    virtual double fillPointsNumber(const geometry::Vector& spacing);
    virtual void createInternalPoints(NodeList& out, const geometry::Vector& spacing, bool flag);
    virtual void createAllInternalPoints(NodeList& out, const geometry::Vector& spacing);
    virtual bool samplePoints(std::vector<geometry::Point>& out, const geometry::Vector& spacing) {
        (void)out;
        (void)spacing;
        return true;
    }
    virtual void replacePoint(Point* old, Point* replacement) {
        (void)old;
        (void)replacement;
    }

    // Colours
    virtual QString defaultColorText() const { return QStringLiteral("0, 255, 0, 255"); }
    virtual QString defaultSelectColorText() const { return QStringLiteral("250, 50, 250, 170"); }
    virtual QString defaultEdgeColorText() const { return QStringLiteral("0, 0, 255, 255"); }
    virtual int defaultStatus() const { return 1; }
    /// The view colours as texts (the model's values; the defaults until set).
    QString defaultColorValue() const;
    QString selectColorValue() const;
    QString edgeColorValue() const;
    /// Set a view colour from its text. A text that is not four integers 0..255 separated by
    /// commas throws kfx::Exception and changes nothing. While a file is read a point of the plain
    /// point class takes none: its colours come from its settings or the shape that holds it.
    void setDefaultColorText(const QString& text);
    void setSelectColorText(const QString& text);
    void setEdgeColorText(const QString& text);
    /// View kind 1 default, 2 selection, 4 edge; any other kind sets nothing. Then update().
    void setColor(const Color& color, int kind);
    /// The view colour of a kind (1, 2, 4) as the model keeps it: the shape's own colour, else
    /// the default of its colour attribute.
    Color viewColor(int kind) const;
    /// Whether the shape has a colour of a view kind of its own (set, read or a material's);
    /// without one its view draws the colour of its settings.
    bool hasOwnColor(int kind) const { return stored(kind).has_value(); }
    /// What a file that gives no colour of a view kind leaves: the base drops the shape's own
    /// colour (set, read or a material's), so that its view shows the colour of its settings.
    virtual void takeDefaultColor(int kind);
    /// Parses "r, g, b, a"; false when the text is not four integers 0..255.
    static bool parseColor(const QString& text, Color& out);

    // Colour lists: kind 1, 2, anything else the main list. The lists do not own the colours.
    void addColor(Color* color, int index, int kind);
    bool removeColor(const Color* color, int kind);
    void removeAllColors();
    std::vector<Color*>::const_iterator colorsBegin(int kind) const;
    std::vector<Color*>::const_iterator colorsEnd(int kind) const;
    int numColors(int kind) const;

    int status() const { return status_; }
    void setStatus(const int& status) { status_ = status; }

    /// The owner shape, the shape itself unless changed; picking the view selects it.
    Shape* parentShape() const { return parentShape_; }
    virtual void setParentShape(Shape* owner);

    /// The point positions of the current load case (made on first use).
    Container<PointPosition>* positionPoints();
    static Container<PointPosition>* newPositionPointsContainer(Shape* shape);

    virtual void setGeometryData(const std::vector<GeometryDataRow*>& rows) { (void)rows; }
    /// New rows, owned by the caller.
    virtual std::vector<GeometryDataRow*> geometryData() { return {}; }

    /// Places markers of the load view at the shape's internal points, spaced a tenth of the
    /// model's characteristic length, each with the colour as its default colour and moved by
    /// the offset. Facets get none; without a load view nothing is made.
    /// The diagonal of the box of the project's model (construction lines left out), 1 for an
    /// empty model or without a project.
    static double characteristicLength(ProjectRoot* project);
    void showInternalMarkers(LoadView* loadView, const Color& colour, const geometry::Vector& offset);
    /// Deletes the marker views; what took them (a block of a mechanism) finds them gone.
    void deleteInternalPoints();
    /// Places a node marker of the analysis in the shape, which owns it from then on.
    void addInternalMarker(MarkerView* marker) {
        if (marker)
            internalPoints_.emplace_back(marker);
    }
    /// The markers the shape owns, in the order placed.
    std::vector<MarkerView*> internalMarkers() const;

    Transformation* transformation() const { return transformation_.get(); }
    void setTransformation(std::unique_ptr<Transformation> t);

protected:
    /// The markers as their owner holds them, for handing out links to them.
    const std::vector<std::shared_ptr<MarkerView>>& ownedMarkers() const { return internalPoints_; }

    // The XML steps of a class level. A shared level writes its attributes into the element it
    // shares with the shape level; a nested level is an element of its own that holds the level
    // below it as its first child, then its attributes and the shape's children.
    /// A shared level's element (the given one with useGiven); null while the class is not
    /// registered.
    QDomElement sharedLevelElement(QDomDocument& document, QDomNode& given, bool useGiven, const QString& tag,
                                   const QString& className, const XmlAttributes& own);
    /// Reads a shared level's attributes, then the shape level from the same element.
    bool readSharedLevel(const QDomElement& element, bool reportUnknown, const QString& className,
                         const XmlAttributes& own, kfx::XmlValues& values);
    /// A nested level's element around lower(), the level below; null while the class is not
    /// registered, and the level below itself when that is empty.
    template <class Lower>
    QDomElement nestedLevelElement(QDomDocument& document, const QString& tag, const QString& className,
                                   const XmlAttributes& own, Lower lower);
    /// Reads a nested level: its element is the given one or the first descendant with the tag
    /// (false when there is none); its attributes go into values, lower reads the level below from
    /// the first child, then the children after it are read.
    template <class Lower>
    bool readNestedLevel(const QDomElement& given, bool reportUnknown, const QString& tag,
                         const QString& className, const XmlAttributes& own,
                         kfx::XmlValues& values, const QString& aliasTag, Lower lower);
    /// For the duration of one write, the points among these that nothing holds: they are
    /// written inside the shape's element (the first shape of a save to claim one writes it) but
    /// stay unowned, as saving changes nothing in the model. Reading the file back, the shape
    /// that wrote such a point owns it.
    class LoosePointsScope {
    public:
        LoosePointsScope(Shape& shape, std::initializer_list<Point*> points);
        ~LoosePointsScope() { shape_.loosePoints_.clear(); }
        LoosePointsScope(const LoosePointsScope&) = delete;
        LoosePointsScope& operator=(const LoosePointsScope&) = delete;

    private:
        Shape& shape_;
    };

    /// Writes the children of the shape's containers and referenced objects under element.
    void writeChildren(QDomDocument& document, QDomElement& element);
    /// Reads the child elements after the first: containers by tag, other objects created by
    /// class name and kept (owned) as referenced objects. The objects owned so far are let go of
    /// first unless keepOwned is set (a shape that made its own points keeps them until the
    /// file's points replace them).
    void readChildren(const QDomElement& element, bool keepOwned = false);
    /// Goes on to the containers, then the referenced objects (a level's children in the apply and
    /// override passes).
    void visitChildren(const TreeVisit& visit);
    /// Objects this shape made or read and owns: deleted with the shape unless another shape
    /// still observes them (they are then released).
    void adoptReferenced(Object* object);
    /// Leaves target's observers; nothing when this shape is not among them.
    void unobserve(Shape* target);
    /// Puts item in place i of the list (grown to hold it) and observes it. The item it replaces
    /// is let go of once it is no longer in the list, and deleted when this shape owns it and
    /// nothing else uses it: a former corner neither stays observed nor lingers.
    template <class T> void relink(std::vector<T*>& list, std::size_t i, T* item);
    /// Deletes an object this shape owns once nothing uses it.
    void dropOwned(Shape* old);
    void releaseReferenced();
    /// A point or shape this one let go of while another shape still uses it: the part this shape
    /// sits in (directly or through the shapes holding it) takes it over, so that it keeps one
    /// owner. Outside a live part the geometry manager keeps it until nothing uses it.
    void passOnStillUsed(Shape* released);
    /// Releases the owned objects that are not among those kept (as releaseReferenced).
    void releaseReferencedExcept(const std::vector<Object*>& kept);
    /// Deletes the objects of the shape's own containers whose parent is this shape and that no
    /// shape observes; the others are released.
    template <class T> void releaseContainer(BaseContainer<T>* container);
    /// The colour of a kind pushed to the view.
    void pushColor(int kind);

    kfx::XmlValues shapeValues_;
    std::vector<XmlIO*> containers_;
    std::vector<XmlIO*> referencedObjects_;

private:
    std::vector<Color*>* list(int kind);
    const std::vector<Color*>* list(int kind) const;
    std::optional<Color>& stored(int kind);
    const std::optional<Color>& stored(int kind) const;
    /// The text of the view colour of a kind: the shape's own colour's, else its default's.
    QString colorValue(int kind) const;
    void setColorText(int kind, const QString& text);

    int status_ = 1;
    std::unique_ptr<Transformation> transformation_;
    std::unique_ptr<std::vector<Color*>> mainColors_;
    std::unique_ptr<std::vector<Color*>> colors2_;
    std::unique_ptr<std::vector<Color*>> colors1_;
    std::unique_ptr<BaseContainer<Shape>> observers_;
    int holdCount_ = 0;
    Shape* parentShape_ = nullptr;
    /// Owned here alone; a holder that may outlive a marker keeps a weak reference
    /// (MarkerLink), which ends when the shape redraws its load or goes.
    std::vector<std::shared_ptr<MarkerView>> internalPoints_;
    std::vector<Container<PointPosition>*> positionPointsByLoadCase_;
    std::optional<Color> defaultColor_;
    std::optional<Color> selectColor_;
    std::optional<Color> edgeColor_;
    std::vector<Object*> owned_;
    /// Points written with the shape in the running write only (see LoosePointsScope).
    std::vector<Object*> loosePoints_;
    bool updating_ = false;
};

template <class Lower>
QDomElement Shape::nestedLevelElement(QDomDocument& document, const QString& tag, const QString& className,
                                      const XmlAttributes& own, Lower lower) {
    if (!isRegistered())
        return QDomElement();
    QDomElement below = lower();
    if (below.tagName().isEmpty())
        return below;
    QDomElement element = document.createElement(tag);
    element.appendChild(below);
    writeAttributes(element, *this, className, own);
    writeChildren(document, element);
    return element;
}

template <class Lower>
bool Shape::readNestedLevel(const QDomElement& given, bool reportUnknown, const QString& tag,
                            const QString& className, const XmlAttributes& own,
                            kfx::XmlValues& values, const QString& aliasTag, Lower lower) {
    const QDomElement element = given.tagName() == tag ? given : XmlIO::findElement(tag, given);
    if (element.isNull())
        return false;
    readAttributes(element, *this, className, className, own, values, reportUnknown, aliasTag);
    const bool ok = lower(element.firstChildElement());
    readChildren(element);
    return ok;
}

template <class T> void Shape::relink(std::vector<T*>& list, std::size_t i, T* item) {
    if (list.size() <= i)
        list.resize(i + 1, nullptr);
    T* old = list[i];
    if (old == item)
        return;
    list[i] = item;
    observe(item);
    if (!old || std::find(list.begin(), list.end(), old) != list.end())
        return;
    unobserve(old);
    dropOwned(old);
}

template <class T> void Shape::releaseContainer(BaseContainer<T>* container) {
    if (!container)
        return;
    const std::vector<T*> held = container->elements();
    while (container->count() > 0)
        container->remove(container->at(0));
    std::vector<T*> seen;
    for (T* element : held) {
        if (!element || std::find(seen.begin(), seen.end(), element) != seen.end())
            continue;
        seen.push_back(element);
        if (element->parent() != static_cast<Parent*>(this))
            continue;
        element->clearParent();
        if (!element->isObserved())
            delete element;
        else if constexpr (std::is_base_of_v<Shape, T>)
            passOnStillUsed(element);
    }
}

} // namespace kfx
