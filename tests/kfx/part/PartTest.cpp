/*
 * Tests parts as the holders of shapes and sub-parts: which container a shape lands in, how tree
 * passes and walks spread, how bounding boxes grow, who deletes what, and how a part is written to
 * XML and read back. The fixture opens an application with a project for each test, and the shape
 * classes at the top count their calls or carry coordinates so that effects can be checked.
 * Ownership runs through all of it: parts delete their sub-parts, facets and solids, while points,
 * lines and other shapes go into the fixture's loose list. TearDown therefore deletes the
 * remaining parts first, then the loose objects, then the application. Reading takes two steps,
 * readXml to build the tree and applyXml to move the stored values into the members.
 */
#include "kfx/part/Part.h"
#include "kfx/object/ReadContext.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/List.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/Registration.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Sphere.h"

#include <QDomDocument>
#include <QTextStream>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace parttest {

/// Writes one class level of a test shape around the object level, as model classes do.
template <class C> class Level : public C {
public:
    using C::C;
    // The qualified calls to kfx::Object skip whatever C itself would write, so the result has two
    // levels: the test class's element with the object level inside it.
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool) override {
        QDomElement objectLevel = kfx::Object::xmlElement(document, given, false);
        // An element without a tag name means the object level produced nothing to wrap, so it is
        // handed back as it is and no test level is built around it.
        if (objectLevel.tagName().isEmpty())
            return objectLevel;
        QDomElement element = document.createElement(this->tagName().toQString());
        // The object level has to be the first child, because readXml passes firstChildElement()
        // on as the object level.
        element.appendChild(objectLevel);
        kfx::Object::writeAttributes(element, *this, this->className().toQString(), this->ownXml());
        return element;
    }
    // Reading puts this level's attributes into levelValues and leaves the members alone; they
    // change later, in the Apply pass.
    bool readXml(const QDomElement& given, bool reportUnknown) override {
        const QDomElement element = kfx::XmlIO::findElement(this->tagName().toQString(), given);
        kfx::Object::readAttributes(element, *this, this->className().toQString(),
                                    this->className().toQString(), this->ownXml(), levelValues, reportUnknown,
                                    QString());
        return kfx::Object::readXml(element.firstChildElement(), true);
    }
    // Applying the values read, the test level and the object level take theirs, as they were
    // written; the other passes are the shape's.
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override {
        // C's own handling is bypassed for Apply, just as xmlElement and readXml bypass C's level.
        // The test level's values are applied before the object level's.
        if (pass != kfx::TreePass::Apply) {
            C::enterTreePass(pass, read);
            return;
        }
        kfx::Object::applyAttributes(read, *this, this->className().toQString(), levelValues);
        kfx::Object::enterTreePass(pass, read);
    }
    // During Apply nothing held is visited through this level, matching enterTreePass, which does
    // not enter C for that pass either.
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override {
        if (pass != kfx::TreePass::Apply)
            C::forEachInTreePass(pass, visit);
    }
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override {
        if (pass != kfx::TreePass::Apply)
            C::leaveTreePass(pass, read);
    }
    virtual const kfx::XmlAttributes& ownXml() const = 0;
    // Attribute values of the test level, filled by readXml and used up by the Apply pass in
    // enterTreePass. The object level keeps its own values elsewhere.
    kfx::XmlValues levelValues;
};

/// A point with coordinates (m).
class Dot : public Level<kfx::Point> {
    KFX_OBJECT(Dot, kfx::Point)
public:
    Dot() = default;
    Dot(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // A single int picks this prototype constructor, not a coordinate, so a Dot at a position
    // needs all three arguments.
    explicit Dot(int prototype) : Level<kfx::Point>(prototype) {}
    Dot* create() const override { return new Dot(); }
    // A point's box has no extent: minimum and maximum coincide on each axis. Dot(1, 2, 0) gives z
    // from 0 to 0, which is what lets a part of such points count as lying in the XY plane.
    kfx::BoundingBox boundingBox() const override { return {x, y, z, x, y, z}; }
    const kfx::XmlAttributes& ownXml() const override { return staticXmlAttributes(); }
    double x = 0, y = 0, z = 0;
};
KFX_DEFINE_OBJECT(Dot, kfx::Point)
void Dot::describeAttributes(kfx::AttributeSet& lists) {
    // The first entry spells out std::pair so that the list's element type can be deduced; the two
    // plain braces after it convert to that type.
    for (auto [member, name] : {std::pair{&Dot::x, "x"}, {&Dot::y, "y"}, {&Dot::z, "z"}}) {
        auto* a = new kfx::XmlAttributeDirect<Dot, double>(member, name, "parttest_Dot");
        // The default equals the member initialisers, so a Dot read without a coordinate agrees
        // with a freshly made one.
        a->setDefault(kfx::Variant(0.0));
        lists.xml.push_back(a);
    }
}

// Defines a countable shape class of the given family. visits counts calls of update(), while
// updates and postReads count entered tree passes, so the two ways of reaching a shape stay apart.
// A direct beforeRead() adds 1 but an entered BeforeRead pass adds 100, so an expected count of 1
// also proves that the pass form did not arrive. Apply and Override alone go on to Level; the
// other passes end at the counters.
#define PARTTEST_SHAPE(Name, Family)                                                                         \
    class Name : public Level<Family> {                                                                      \
        KFX_OBJECT(Name, Family)                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        explicit Name(int prototype) : Level<Family>(prototype) {}                                           \
        Name* create() const override { return new Name(); }                                                 \
        const kfx::XmlAttributes& ownXml() const override { return staticXmlAttributes(); }                  \
        int visits = 0;                                                                                      \
        void update() override { ++visits; }                                                                 \
        /* Tree hooks that a holding part passes on; the "All" form of the read hook must not come. */       \
        int updates = 0, postReads = 0, beforeReads = 0;                                                     \
        void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override {                            \
            updates += pass == kfx::TreePass::Update;                                                        \
            postReads += pass == kfx::TreePass::PostRead;                                                    \
            beforeReads += pass == kfx::TreePass::BeforeRead ? 100 : 0;                                      \
            if (pass == kfx::TreePass::Apply || pass == kfx::TreePass::Override)                             \
                Level<Family>::enterTreePass(pass, read);                                                    \
        }                                                                                                    \
        void beforeRead() override { ++beforeReads; }                                                        \
    };                                                                                                       \
    KFX_DEFINE_OBJECT(Name, Family)                                                                          \
    void Name::describeAttributes(kfx::AttributeSet&) {}

// The family given here decides the container that addShape chooses. Label derives straight from
// kfx::Shape, so it stands for shapes that fit none of the special families.
PARTTEST_SHAPE(Edge, kfx::Line)
PARTTEST_SHAPE(Tile, kfx::Facet)
PARTTEST_SHAPE(Block, kfx::Sphere)
PARTTEST_SHAPE(Label, kfx::Shape)

/// A part whose sub-parts the part walks reach, as the zones of the analysis layers register them.
class Zone : public kfx::Part {
    KFX_OBJECT(Zone, kfx::Part)
public:
    // Adding the zone's own sub-part container to partContainers() is what lets the recursive
    // walks descend from zone to zone. The prototype constructor below does not do this.
    Zone() { partContainers()->add(partsContainer()); }
    explicit Zone(int prototype) : kfx::Part(prototype) {}
    Zone* create() const override { return new Zone(); }
    // The comparison is strict: a zone of depth 1 is deeper than 0 but not deeper than 1.
    bool isDeeperThan(int level) const { return depth > level; }
    // Both ends count as inside. It is left non-const, so that together with isDeeperThan the
    // tests cover const and non-const member functions with one and two arguments.
    bool within(int low, int high) { return depth >= low && depth <= high; }
    int depth = 0;
};
KFX_DEFINE_OBJECT(Zone, kfx::Part)
void Zone::describeAttributes(kfx::AttributeSet&) {}

} // namespace parttest

namespace {

using kfx::Part;
using parttest::Block;
using parttest::Dot;
using parttest::Edge;
using parttest::Label;
using parttest::Tile;
using parttest::Zone;

/// An application with an open project; the classes of the tests registered.
class PartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // kfx::Part is registered before main; only the test classes are registered here, once for
        // every suite derived from this one.
        static const kfx::ClassRegistration rows[] = {
            {"parttest::Dot", &kfx::makePrototype<Dot>},     {"parttest::Edge", &kfx::makePrototype<Edge>},
            {"parttest::Tile", &kfx::makePrototype<Tile>},   {"parttest::Block", &kfx::makePrototype<Block>},
            {"parttest::Label", &kfx::makePrototype<Label>}, {"parttest::Zone", &kfx::makePrototype<Zone>},
        };
        // A function-local static is initialised on the first call only. Derived suites such as
        // NestedWalks run this function again, and without the static they would register the same
        // classes twice.
        static const int registered = kfx::registerClasses(rows);
        (void)registered;
    }
    void SetUp() override {
        app = std::make_unique<kfx::Application>();
        project = new kfx::Project();
        app->setProject(project);
        // The list of unrecognised properties is shared by the whole process. It is emptied here
        // because some tests expect it to be empty or look at its first entry.
        kfx::XmlIO::clearUnrecognizedProperties();
    }
    void TearDown() override {
        // The loop runs over a copy of the list, since each deleted part takes itself out of
        // project->parts and would otherwise change the vector being walked.
        for (Part* p : std::vector<Part*>(project->parts.elements()))
            delete p;
        // Loose objects go after the parts, so a part being destroyed can still clear the parent
        // links of the shapes it held.
        for (kfx::Object* o : loose)
            delete o;
        // The application goes last, because parts leave the project's list while they are being
        // deleted and need the project for that.
        app.reset();
    }
    /// A top-level part of the project.
    Part* topPart() {
        // The parent link comes before activate(), since activating enters the part into the list
        // of the parent it is linked to. The part then belongs to the project's list, and TearDown
        // deletes it if the test has not.
        auto* part = new Part();
        part->parent(project);
        part->activate();
        return part;
    }
    /// Points, lines and other shapes are not deleted by their part: the test owns them.
    template <class T, class... A> T* loosely(A... args) {
        // The round brackets allow an int argument to become a double, as with the depth that
        // zone() passes for x; braces would reject that as narrowing.
        T* t = new T(args...);
        loose.push_back(t);
        return t;
    }
    static QString text(const QDomElement& element) {
        QString out;
        QTextStream stream(&out);
        element.save(stream, 1);
        return out;
    }
    /// The element without the attributes that hold keys, which a second read renumbers.
    static QString withoutKeys(QDomElement element) {
        // A QDomElement is a handle to shared data, so the keys are stripped from a deep clone.
        // Working on the argument itself would remove them from the caller's document as well.
        QDomElement copy = element.cloneNode(true).toElement();
        // A std::function held by name lets the lambda call itself for child elements, so that
        // keys are removed at each depth.
        std::function<void(QDomElement)> strip = [&](QDomElement e) {
            e.removeAttribute("k");
            e.removeAttribute("P");
            e.removeAttribute("C");
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                strip(c);
        };
        strip(copy);
        return text(copy);
    }

    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
    // Objects that no part deletes. Entering a facet, a solid or a sub-part that a part still
    // holds would lead to a second deletion.
    std::vector<kfx::Object*> loose;
};

TEST_F(PartTest, NewPartIsEmptyAndWritesOnlyItsLevels) {
    Part* part = topPart();
    EXPECT_EQ(part->containedObjectNumber(), 0u);
    EXPECT_EQ(project->parts.count(), 1u);
    QDomDocument document;
    QDomElement root = document.createElement("root");
    document.appendChild(root);
    const QDomElement element = part->xmlElement(document, root, false);
    EXPECT_EQ(element.tagName(), "kfx_Part");
    EXPECT_FALSE(element.hasAttribute("delIfEmpty"));
    // The object level is the single child: containers that hold nothing leave no element behind,
    // and a false delIfEmpty leaves no attribute.
    ASSERT_EQ(element.childNodes().count(), 1);
    EXPECT_EQ(element.firstChildElement().tagName(), "kfx_Object");

    int visited = 0;
    // The walk takes a plain function pointer, so the lambda may not capture. The static pointer
    // carries the local counter in and is set again on each run.
    static int* counter = nullptr;
    counter = &visited;
    part->forAllRecursive(+[](Part*) { ++*counter; });
    EXPECT_EQ(visited, 1);
    EXPECT_FALSE(part->isInXYPlane()) << "an empty box is not in any plane";
}

TEST_F(PartTest, ShapesGoToTheContainerOfTheirFamily) {
    Part* part = topPart();
    Dot* p1 = loosely<Dot>();
    Dot* p2 = loosely<Dot>();
    Edge* line = loosely<Edge>();
    // Facets and solids are made with plain new, because the part deletes them itself; the points,
    // the line and the label go through loosely().
    auto* facet = new Tile();
    auto* solid = new Block();
    Label* label = loosely<Label>();
    for (kfx::Object* s : std::initializer_list<kfx::Object*>{p1, line, p2, facet, solid, label})
        EXPECT_EQ(part->addShape(s), s);
    // A part is not a shape, so addShape refuses it with null. The count of six further down shows
    // that it was not stored anywhere either.
    EXPECT_EQ(part->addShape(loosely<Part>()), nullptr);
    EXPECT_EQ(part->pointsContainer()->elements(), (std::vector<kfx::Shape*>{p1, p2}));
    EXPECT_EQ(part->linesContainer()->elements(), (std::vector<kfx::Shape*>{line}));
    EXPECT_EQ(part->facetsContainer()->count(), 1u);
    EXPECT_EQ(part->solidsContainer()->count(), 1u);
    EXPECT_EQ(part->shapesContainer()->elements(), (std::vector<kfx::Shape*>{label}));
    EXPECT_EQ(part->containedObjectNumber(), 6u);
    EXPECT_EQ(facet->parent(), static_cast<kfx::Parent*>(part));

    // Only the line family is visited.
    const int lineVisits = line->visits;
    // Counts are taken after all shapes were added, so the checks measure the one walk below and
    // hold whatever adding did to the counters.
    const int facetVisits = facet->visits;
    const int labelVisits = label->visits;
    part->forEachShapeOfType(&kfx::Shape::update, kfx::Line::buildId());
    EXPECT_EQ(line->visits, lineVisits + 1);
    EXPECT_EQ(facet->visits, facetVisits);
    EXPECT_EQ(label->visits, labelVisits);
    std::vector<kfx::Shape*> order;
    for (IteratorOfIterators<kfx::Shape> it(part->shapeContainers()); !it.atEnd(); ++it)
        order.push_back(*it);
    // The order follows the containers, not the calls: the line was added between p1 and p2, yet
    // both points come first.
    EXPECT_EQ(order, (std::vector<kfx::Shape*>{p1, p2, line, facet, solid, label}));
}

TEST_F(PartTest, TreeHooksReachEverythingHeld) {
    Part* top = topPart();
    auto* sub = new Part();
    top->addPart(sub);
    Edge* own = loosely<Edge>();
    Edge* nested = loosely<Edge>();
    auto* tile = new Tile();
    top->addShape(own);
    sub->addShape(nested);
    sub->addShape(tile);
    // The label is put straight into the child objects without addShape, so the hooks are also
    // tested on something held outside the shape containers.
    top->childObjects()->push_back(loosely<Label>());
    auto* child = static_cast<Label*>(top->childObjects()->back());

    EXPECT_TRUE(top->treeQueryAll());
    top->updateAll();
    top->postReadAll();
    top->beforeReadAll();
    // The read hook reaches what this part holds; a sub-part runs it for its own when it reads.
    const struct {
        // The counts are updates, postReads and beforeReads in that order. own and child are held
        // by top and see all three; nested and tile sit in sub and miss the last.
        kfx::Shape* shape;
        std::array<int, 3> counts;
    } expected[] = {{own, {1, 1, 1}}, {child, {1, 1, 1}}, {nested, {1, 1, 0}}, {tile, {1, 1, 0}}};
    for (const auto& e : expected) {
        std::array<int, 3> counts{};
        if (auto* edge = dynamic_cast<Edge*>(e.shape))
            counts = {edge->updates, edge->postReads, edge->beforeReads};
        else if (auto* t = dynamic_cast<Tile*>(e.shape))
            counts = {t->updates, t->postReads, t->beforeReads};
        else if (auto* l = dynamic_cast<Label*>(e.shape))
            counts = {l->updates, l->postReads, l->beforeReads};
        EXPECT_EQ(counts, e.counts) << e.shape->className().toStdString();
    }
    // The label is in the loose list as well, so top lets go of it before TearDown deletes either
    // of them.
    top->childObjects()->clear();
}

/// A part that notes where each tree pass enters and leaves it and which read it carries; one may
/// give its own holder a further part while the update is in it.
class JournalPart : public Part {
public:
    // The journal is kept by reference, so all parts of a test write into one list and their
    // entries show the overall order.
    JournalPart(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override {
        Part::enterTreePass(pass, read);
        journal_.push_back("enter " + name_);
        reads.push_back(&read);
        // Clearing late after use makes the addition happen once. The holder has to be a Part, as
        // the result of the cast is used unchecked, so late suits sub-parts and not a top-level
        // part.
        if (pass == kfx::TreePass::Update && late) {
            dynamic_cast<Part*>(parent())->addPart(late);
            late = nullptr;
        }
    }
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override {
        Part::leaveTreePass(pass, read);
        journal_.push_back("leave " + name_);
    }
    Part* late = nullptr;
    // Addresses of the contexts seen, one for each pass entered. They are compared as pointers and
    // not followed.
    std::vector<const kfx::ReadContext*> reads;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// A tree pass enters an object, goes through what it holds in order, and leaves it; a part
// appended to a container while the pass is in it is reached; every step carries the pass's read.
// The pass before a read goes no further than the part that starts reading.
TEST_F(PartTest, ATreePassEntersAnObjectThenWhatItHoldsThenLeavesIt) {
    std::vector<std::string> journal;
    auto* top = new JournalPart("top", journal);
    top->parent(project);
    top->activate();
    auto* a = new JournalPart("a", journal);
    auto* b = new JournalPart("b", journal);
    auto* inner = new JournalPart("inner", journal);
    top->addPart(a);
    top->addPart(b);
    a->addPart(inner);
    // a adds late to top while top's container [a, b] is being walked. The container becomes [a,
    // b, late], so late must come after b and before top is left.
    a->late = new JournalPart("late", journal);
    kfx::ReadContext read;
    top->runTreePass(kfx::TreePass::Update, read);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter top", "enter a", "enter inner", "leave inner", "leave a",
                                        "enter b", "leave b", "enter late", "leave late", "leave top"}));
    // One entry in each list means that the part was entered exactly once, and with the caller's
    // own context, not a copy.
    for (const JournalPart* p : {top, a, b, inner})
        EXPECT_EQ(p->reads, (std::vector<const kfx::ReadContext*>{&read}));

    journal.clear();
    top->beforeReadAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter top", "leave top"}));
}

TEST_F(PartTest, BoundingBoxAndPlane) {
    Part* part = topPart();
    auto* sub = new Part();
    part->addPart(sub);
    sub->addShape(loosely<Dot>(1.0, 2.0, 0.0));
    sub->addShape(loosely<Dot>(-1.0, 5.0, 0.0));
    // The two points span x from -1 to 1 and y from 2 to 5, while z stays at 0, so the box is
    // flat.
    EXPECT_TRUE(sub->isInXYPlane());
    EXPECT_EQ(part->boundingBox()->maxY(), 5.0) << "merged into the parent's box";
    EXPECT_EQ(part->boundingBox()->minX(), -1.0);
    // An erased point keeps its parent link, so it must not outlive the part.
    auto raised = std::make_unique<Dot>(0.0, 0.0, 1.0);
    sub->addShape(raised.get());
    EXPECT_FALSE(sub->isInXYPlane());
    sub->removeChild(raised.get());
    // Taking the point out is followed by an explicit recomputation. sub's own box is rebuilt from
    // its remaining points and falls back to z = 0, while part's box is merged into and keeps the
    // 1.
    sub->computeBoundingBox();
    EXPECT_EQ(part->boundingBox()->maxZ(), 1.0) << "ancestors only grow";
    EXPECT_EQ(sub->boundingBox()->maxZ(), 0.0);
}

TEST_F(PartTest, RemoveChildHonoursDelIfEmpty) {
    Part* keeper = topPart();
    Part* vanishing = topPart();
    vanishing->setDelIfEmpty(true);
    Dot* kept = loosely<Dot>();
    Dot* last = loosely<Dot>();
    keeper->addShape(kept);
    vanishing->addShape(last);

    vanishing->removeChild(loosely<Dot>()); // not held: nothing happens
    EXPECT_TRUE(project->parts.contains(vanishing));

    keeper->removeChild(kept);
    EXPECT_TRUE(project->parts.contains(keeper));
    // The part lives on, so the removed point still names it as parent. Below, last loses its link
    // because its part was destroyed.
    EXPECT_EQ(kept->parent(), static_cast<kfx::Parent*>(keeper)) << "keeps its parent link";

    vanishing->removeChild(last); // the part removes and destroys itself
    // vanishing is dangling from here on; its address may be compared but not followed.
    EXPECT_FALSE(project->parts.contains(vanishing));
    EXPECT_EQ(project->parts.count(), 1u);
    EXPECT_EQ(last->parent(), nullptr);
}

TEST_F(PartTest, RemovedSubPartLeavesItsParent) {
    Part* top = topPart();
    auto* sub = new Part();
    top->addPart(sub);
    auto* subSub = new Part();
    sub->addPart(subSub);
    subSub->addShape(new Tile());
    // The count covers direct children: sub counts as one, and neither subSub nor the tile inside
    // it is added.
    ASSERT_EQ(top->containedObjectNumber(), 1u);
    // remove() also destroys the part, and with it subSub and the tile. sub serves just as an
    // address in the check below.
    sub->remove();
    EXPECT_EQ(top->containedObjectNumber(), 0u);
    EXPECT_FALSE(top->partsContainer()->contains(sub));
    // Deleting the parent now must not reach the removed part again (checked by the sanitizers).
    delete top;
    EXPECT_EQ(project->parts.count(), 0u) << "a deleted part leaves the project's parts";

    // A chain of parts that remove themselves when empty folds up to the top.
    Part* outer = topPart();
    outer->setDelIfEmpty(true);
    auto* inner = new Part();
    outer->addPart(inner);
    // Removing inner leaves outer empty, and since outer has delIfEmpty set it removes itself in
    // turn, which takes it out of the project's list.
    inner->remove();
    EXPECT_EQ(project->parts.count(), 0u);
}

TEST_F(PartTest, RegressionASubPartIsHeldByOneParentPartOnly) {
    Part* first = topPart();
    Part* second = topPart();
    auto* sub = new Part();
    ASSERT_EQ(first->addPart(sub), sub);
    // The refusal depends on sub already having another parent part. Were it accepted, both parts
    // would delete it.
    EXPECT_EQ(second->addPart(sub), nullptr);
    EXPECT_FALSE(second->partsContainer()->contains(sub));
    EXPECT_EQ(first->addPart(sub), sub) << "adding again to its own parent is harmless";
    // The parent deletes the sub-part; the other part must not reach it afterwards (sanitizers).
    delete first;
    EXPECT_EQ(second->containedObjectNumber(), 0u);
    delete second;
}

TEST_F(PartTest, ReleasedChildrenOutliveTheirPart) {
    // Declared first, so they are destroyed after the part, as an undo history keeps them.
    auto dot = std::make_unique<Dot>();
    auto sub = std::make_unique<Part>();
    Part* top = topPart();
    top->addPart(sub.get());
    top->addShape(dot.get());

    sub->deactivate();
    EXPECT_FALSE(top->partsContainer()->contains(sub.get()));
    EXPECT_EQ(sub->parent(), static_cast<kfx::Parent*>(top)) << "kept to rejoin";
    sub->activate();
    EXPECT_TRUE(top->partsContainer()->contains(sub.get()));
    // sub has to be out of the container again before top is deleted, because top deletes the
    // sub-parts it still holds and the unique_ptr would then delete sub a second time.
    sub->deactivate();
    top->removeChild(dot.get());
    EXPECT_EQ(dot->parent(), static_cast<kfx::Parent*>(top));

    delete top;
    // Both children had already left their containers but still pointed at top. Its destruction
    // has to find them all the same and clear their links.
    EXPECT_EQ(dot->parent(), nullptr);
    EXPECT_EQ(sub->parent(), nullptr);
    // Destroying them now must not reach the dead part (checked by the sanitizers).
}

TEST_F(PartTest, ChildrenHeldTwiceAreDeletedOnce) {
    Part* top = topPart();
    auto* twice = new Part();
    top->addPart(twice);
    // Adding a part twice to the same parent stores two entries for one object, so deleting the
    // parent must tell objects from entries.
    top->addPart(twice);
    auto* tile = new Tile();
    top->addShape(tile);
    top->addShape(tile);
    auto* leaving = new Part();
    top->addPart(leaving);
    top->addPart(leaving);
    leaving->remove();
    EXPECT_FALSE(top->partsContainer()->contains(leaving)) << "no copy of a destroyed part is left";
    // The two entries left are both for twice; the two for leaving went together.
    EXPECT_EQ(top->partsContainer()->count(), 2u);
    delete top; // the sanitizers see any second deletion
    EXPECT_EQ(project->parts.count(), 0u);
}

TEST_F(PartTest, DeletedChildrenLeaveTheSelection) {
    Part* part = topPart();
    auto* facet = new Tile();
    auto* sub = new Part();
    part->addShape(facet);
    part->addPart(sub);
    Dot* point = loosely<Dot>();
    part->addShape(point);
    auto& selection = project->selection();
    ASSERT_TRUE(selection.select(facet));
    ASSERT_TRUE(selection.select(sub));
    ASSERT_TRUE(selection.select(part));
    // Just the part is removed, yet facet and sub must leave the selection too, since they are
    // destroyed along with it.
    part->remove();
    EXPECT_TRUE(selection.objects().empty());
    EXPECT_EQ(point->parent(), nullptr) << "a surviving point does not point at the dead part";
    EXPECT_EQ(project->parts.count(), 0u);

    // A selected sub-part removed on its own leaves the selection and its parent.
    Part* top = topPart();
    auto* selectedSub = new Part();
    top->addPart(selectedSub);
    auto* held = new Tile();
    selectedSub->addShape(held);
    ASSERT_TRUE(selection.select(selectedSub));
    ASSERT_TRUE(selection.select(held));
    selectedSub->remove();
    EXPECT_TRUE(selection.objects().empty());
    EXPECT_EQ(top->partsContainer()->count(), 0u);
}

TEST_F(PartTest, NestedPartsRoundTripThroughXml) {
    Part* top = topPart();
    top->setDelIfEmpty(true);
    top->addShape(loosely<Dot>(1.0, 2.0, 0.0));
    top->addShape(loosely<Dot>(3.5, -4.0, 0.0));
    top->addShape(loosely<Edge>());
    top->addShape(new Tile());
    auto* sub = new Part();
    top->addPart(sub);
    sub->addShape(new Block());
    sub->addShape(loosely<Dot>(0.25, 0.0, 7.0));
    auto* subSub = new Part();
    sub->addPart(subSub);
    subSub->addShape(new Tile());
    subSub->addShape(loosely<Label>());

    QDomDocument document;
    QDomElement root = document.createElement("root");
    document.appendChild(root);
    const QDomElement written = top->xmlElement(document, root, false);
    root.appendChild(written);
    EXPECT_EQ(written.attribute("delIfEmpty"), "true");
    QStringList tags;
    for (QDomElement c = written.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        tags << c.tagName();
    // There is no solids_container, as top itself holds no solid; the block sits in sub. The
    // points are written last here, although the shape iterator visits them first.
    EXPECT_EQ(tags, (QStringList{"kfx_Object", "parts_container", "lines_container", "facets_container",
                                 "points_container"}));

    auto* copy = new Part();
    copy->parent(project);
    // The context and the Running object on it are set up before readXml and stay in scope to the
    // end of the test, so they cover both reading and applying.
    kfx::ReadContext context;
    const kfx::ReadContext::Running running(context);
    ASSERT_TRUE(copy->readXml(written, true));
    // Until this call the values read are merely stored. A Dot, for instance, keeps its x in
    // levelValues and takes it over in the Apply pass.
    ASSERT_TRUE(copy->applyXml());
    EXPECT_TRUE(copy->delIfEmpty());
    ASSERT_EQ(copy->pointsContainer()->count(), 2u);
    auto* first = dynamic_cast<Dot*>(copy->pointsContainer()->at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 1.0);
    EXPECT_EQ(first->parent(), static_cast<kfx::Parent*>(copy)) << "parent resolved from the file key";
    ASSERT_EQ(copy->partsContainer()->count(), 1u);
    Part* subCopy = copy->partsContainer()->at(0);
    EXPECT_EQ(subCopy->parent(), static_cast<kfx::Parent*>(copy));
    ASSERT_EQ(subCopy->pointsContainer()->count(), 1u);
    EXPECT_EQ(static_cast<Dot*>(subCopy->pointsContainer()->at(0))->z, 7.0);
    ASSERT_EQ(subCopy->partsContainer()->count(), 1u);
    Part* subSubCopy = subCopy->partsContainer()->at(0);
    EXPECT_EQ(subSubCopy->parent(), static_cast<kfx::Parent*>(subCopy));
    EXPECT_EQ(subSubCopy->facetsContainer()->count(), 1u);
    EXPECT_EQ(subSubCopy->shapesContainer()->count(), 1u);
    // Each child found its container, so none was left over to be kept as a plain child object.
    EXPECT_TRUE(copy->childObjects()->empty());
    EXPECT_TRUE(kfx::XmlIO::unrecognizedProperties().isEmpty());

    QDomDocument again;
    QDomElement againRoot = again.createElement("root");
    again.appendChild(againRoot);
    // Writing the copy again must give the same text as the first writing, apart from the keys,
    // which makes this check cover attributes and order at all depths.
    EXPECT_EQ(withoutKeys(copy->xmlElement(again, againRoot, false)), withoutKeys(written));

    // The test owns the shapes that parts do not delete.
    for (Part* p : {copy, subCopy, subSubCopy})
        for (auto* c : {p->pointsContainer(), p->linesContainer(), p->shapesContainer()})
            for (kfx::Shape* s : c->elements())
                loose.push_back(s);
    delete copy;
}

TEST_F(PartTest, ReadingAppendsAndKeepsUnknownChildrenOut) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral("<kfx_Part delIfEmpty=\"true\" colour=\"red\">"
                                                   "<kfx_Object/>"
                                                   "<points_container>"
                                                   "<parttest_Dot x=\"1\"/>"
                                                   "<kfx_Part/>"
                                                   "<parttest_Dot x=\"2\"/>"
                                                   "</points_container>"
                                                   "<parttest_Label/>"
                                                   "<nowhere_Thing/>"
                                                   "</kfx_Part>")));
    const QDomElement element = document.documentElement();
    kfx::ReadContext context;
    const kfx::ReadContext::Running running(context);
    Part part;
    ASSERT_TRUE(part.readXml(element, true));
    part.applyXml();
    EXPECT_TRUE(part.delIfEmpty());
    ASSERT_EQ(part.pointsContainer()->count(), 2u) << "the part inside the points is skipped, not a null";
    // Index 1 holds the second Dot, so the skipped part between the two left no gap in the
    // container.
    EXPECT_EQ(static_cast<Dot*>(part.pointsContainer()->at(1))->x, 2.0);
    // The label stands directly under the part and not in a container, so it becomes a child
    // object. The element of unknown class beside it adds nothing here and is just reported.
    ASSERT_EQ(part.childObjects()->size(), 1u);
    EXPECT_EQ(part.partValues().at("colour"), "red");
    QStringList reported;
    for (const QStringList& row : kfx::XmlIO::unrecognizedProperties())
        reported << row.join(' ');
    EXPECT_TRUE(reported.join('|').contains("colour"));
    EXPECT_TRUE(reported.join('|').contains("kfx_Part")) << reported.join('|').toStdString();
    EXPECT_TRUE(reported.join('|').contains("nowhere_Thing"));

    // The children are created by readXml itself, so the count rises from 2 to 4 without another
    // applyXml.
    ASSERT_TRUE(part.readXml(element, true));
    EXPECT_EQ(part.pointsContainer()->count(), 4u) << "reading appends";

    // Saving what was read works.
    QDomDocument out;
    QDomElement root = out.createElement("root");
    out.appendChild(root);
    EXPECT_EQ(part.xmlElement(out, root, false).firstChildElement("points_container").childNodes().count(),
              4);
    // The part lives on the stack and is destroyed before TearDown, so its points are noted while
    // it can still list them.
    for (kfx::Shape* s : part.pointsContainer()->elements())
        loose.push_back(s);
}

TEST_F(PartTest, PartWithoutObjectLevelKeepsItsFirstContainer) {
    QDomDocument document;
    ASSERT_TRUE(
        document.setContent(QStringLiteral("<kfx_Part>"
                                           "<points_container><parttest_Dot x=\"4\"/></points_container>"
                                           "<lines_container><parttest_Edge/></lines_container>"
                                           "</kfx_Part>")));
    kfx::ReadContext context;
    const kfx::ReadContext::Running running(context);
    Part part;
    // With no kfx_Object element the first child is the points container. It must still be read as
    // a container and not be consumed as the object level.
    part.readXml(document.documentElement(), true);
    part.applyXml();
    ASSERT_EQ(part.pointsContainer()->count(), 1u);
    EXPECT_EQ(static_cast<Dot*>(part.pointsContainer()->at(0))->x, 4.0);
    EXPECT_EQ(part.linesContainer()->count(), 1u);
    // The first entry is checked, which relies on SetUp having emptied the shared list.
    EXPECT_TRUE(kfx::XmlIO::unrecognizedProperties().front().join(' ').contains("kfx_Object"));
    for (auto* c : {part.pointsContainer(), part.linesContainer()})
        for (kfx::Shape* s : c->elements())
            loose.push_back(s);
}

TEST_F(PartTest, LoadCaseObjects) {
    Part* part = topPart();
    // With no list set, index 0 gives null and does not throw. Once a list is set, a null entry
    // still gives null, but an index past the end throws: with three entries, 3 is the first such
    // index.
    EXPECT_EQ(part->currentLoadCaseObject(0), nullptr);
    part->setLoadCaseObjects({new Tile(), nullptr, new Tile()});
    EXPECT_NE(part->currentLoadCaseObject(2), nullptr);
    EXPECT_EQ(part->currentLoadCaseObject(1), nullptr);
    EXPECT_THROW(part->currentLoadCaseObject(3), std::out_of_range);
    part->clearLoadCaseObjects();
    EXPECT_EQ(part->currentLoadCaseObject(0), nullptr);
}

TEST_F(PartTest, RegisteredBeforeMainWithItsOwnNamesAndEditorRow) {
    EXPECT_TRUE(kfx::isClassRegistered("kfx::Part"));
    // The caller owns what create() returns, hence the unique_ptr.
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create("kfx::Part"));
    ASSERT_NE(dynamic_cast<Part*>(made.get()), nullptr);

    // Parts count their default names apart from other objects.
    auto number = [](const QString& name) { return name.section(' ', -1).toInt(); };
    Part* first = topPart();
    const int firstNumber = number(first->name());
    (void)loosely<Dot>()->name();
    // A Dot was named after the first part. Had it drawn on the same count, this part's number
    // would be two higher and not one.
    Part* second = topPart();
    EXPECT_EQ(number(second->name()), firstNumber + 1) << second->name().toStdString();

    first->addShape(loosely<Dot>());
    first->addShape(new Tile());
    first->addPart(new Part());
    kfx::PEAttributes rows;
    first->peAttributesFor(rows);
    const kfx::PEAttrib* count = rows.find("Number of contained objects");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isReadOnly());
    // Three stands for the point, the tile and the sub-part: shapes and sub-parts are counted
    // together.
    EXPECT_EQ(count->value(first).toUInt(), 3u);
    std::unique_ptr<kfx::PEAttributes> own(Part::visiblePEAttributes());
    ASSERT_EQ(own->size(), 1u) << "the object level's rows are not part of the part's own list";
    EXPECT_EQ(own->front()->displayName(), "Number of contained objects");
}

/// Zones nested three deep: top (0) holds a (1) and b (1); a holds aa (2).
class NestedWalks : public PartTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since zone() links the top zone to the project created
        // there.
        PartTest::SetUp();
        top = zone(nullptr, 0);
        a = zone(top, 1);
        aa = zone(a, 2);
        b = zone(top, 1);
    }
    // Without an owner the zone becomes a top-level part of the project, otherwise a sub-part of
    // owner. Each zone gets one point at z = 0, which keeps it in the XY plane, and one edge whose
    // visits the walks are measured by.
    Zone* zone(Zone* owner, int depth) {
        auto* z = new Zone();
        z->depth = depth;
        if (owner) {
            owner->addPart(z);
        } else {
            z->parent(project);
            z->activate();
        }
        z->addShape(loosely<Dot>(depth, 0.0, 0.0));
        edges.push_back(loosely<Edge>());
        z->addShape(edges.back());
        return z;
    }
    Zone *top = nullptr, *a = nullptr, *aa = nullptr, *b = nullptr;
    // One edge for each zone, in order of creation: index 0 is top's, 1 is a's, 2 is aa's and 3 is
    // b's. The index checks in the walk test depend on this order.
    std::vector<Edge*> edges;
};

TEST_F(NestedWalks, RecursiveWalksVisitDepthFirstInContainerOrder) {
    static std::vector<Part*>* order = nullptr;
    std::vector<Part*> seen;
    order = &seen;
    top->forAllRecursive(+[](Part* p) { order->push_back(p); });
    EXPECT_EQ(seen, (std::vector<Part*>{top, a, aa, b}));

    using Deeper = bool (Part::*)(int) const;
    using Within = bool (Part::*)(int, int);
    // A pointer to a Zone member is cast to one of Part so that the walk accepts it. Calling it is
    // valid only on objects that really are zones, so no plain Part may be among the sub-parts
    // asked.
    const auto deeper = static_cast<Deeper>(&Zone::isDeeperThan);
    const auto within = static_cast<Within>(&Zone::within);
    EXPECT_TRUE(top->allPartsTrue(deeper, 0)) << "only the direct sub-parts are asked";
    // a and b both have depth 1, which passes for 0 but fails here, as 1 is not greater than 1.
    EXPECT_FALSE(top->allPartsTrue(deeper, 1));
    EXPECT_TRUE(top->allPartsTrue(within, 1, 1));
    // The one sub-part of a is aa, whose depth 2 lies outside the range 1 to 1.
    EXPECT_FALSE(a->allPartsTrue(within, 1, 1));
    EXPECT_TRUE(aa->allPartsTrue(deeper, 99)) << "no sub-parts: true";

    EXPECT_TRUE(top->allTrueRecursive(&Part::isInXYPlane));
    aa->addShape(loosely<Dot>(0.0, 0.0, 1.0));
    EXPECT_FALSE(top->allTrueRecursive(&Part::isInXYPlane)) << "the deepest part answers false";
    // b lies on another branch than aa, so the raised point does not affect it.
    EXPECT_TRUE(b->allTrueRecursive(&Part::isInXYPlane));

    std::vector<int> before;
    for (Edge* e : edges)
        before.push_back(e->visits);
    // Starting at a, the walk covers a and aa, which are edges 1 and 2. The edges of top and b
    // stay as they were.
    a->forEachShapeOfTypeRecursive(&kfx::Shape::update, kfx::Line::buildId());
    for (std::size_t i = 0; i < edges.size(); ++i)
        EXPECT_EQ(edges[i]->visits, before[i] + (i == 1 || i == 2 ? 1 : 0)) << "edge " << i;
    // This walk starts at top and takes shapes of all types, so each edge gains one more visit:
    // two in total for edges 1 and 2, one for edges 0 and 3.
    top->forEachShapeRecursive(&kfx::Shape::update);
    for (std::size_t i = 0; i < edges.size(); ++i)
        EXPECT_EQ(edges[i]->visits, before[i] + (i == 1 || i == 2 ? 2 : 1)) << "edge " << i;
}

TEST_F(NestedWalks, FilteredAndEmptyPartWalks) {
    auto* plain = new Part();
    top->addPart(plain);
    std::vector<Part*> zones;
    // plain is left out because it is not a Zone. aa is missing for another reason: the iterator
    // covers top's own containers and does not descend.
    for (FilteredIteratorOfIterators<Part> it(top->partContainers(), {Zone::buildId()}); !it.atEnd(); ++it)
        zones.push_back(*it);
    EXPECT_EQ(zones, (std::vector<Part*>{a, b}));
    // The filter would let any part through, but aa has no sub-parts, so the iterator must stand
    // at its end from the start.
    FilteredIteratorOfIterators<Part> none(aa->partContainers(), {Part::buildId()});
    EXPECT_TRUE(none.atEnd());

    // A removed sub-part is gone from every later walk.
    b->remove();
    static std::vector<Part*>* order = nullptr;
    std::vector<Part*> seen;
    order = &seen;
    top->forAllRecursive(+[](Part* p) { order->push_back(p); });
    EXPECT_EQ(seen, (std::vector<Part*>{top, a, aa, plain}));
}

} // namespace
