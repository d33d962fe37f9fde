/*
 * Exercises containers of model objects and the iterators over them: plain stores, a container
 * that gives its elements a parent, containers walked as one sequence, filtered walks, and reading
 * and writing as XML. Misuse is checked by its exact message, which failureOf catches as text for
 * comparison. Elements made by a test belong to an Objects holder, declared before the containers
 * so that it is destroyed after them; elements made by reading XML are deleted through the
 * container instead. The XML tests need their classes registered first and share one list of
 * unrecognized properties, which is emptied before each of them.
 */
#include "kfx/part/Container.h"
#include "kfx/object/ReadContext.h"
#include "kfx/part/ContainerOfContainers.h"
#include "kfx/part/FilteredIterator.h"

#include "kfx/object/Prototype.h"
#include "kfx/object/Registration.h"

#include <QDomDocument>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace containertest {

/// A plain model object to put into containers.
class Item : public kfx::Object {
    KFX_OBJECT(Item, kfx::Object)
public:
    Item() = default;
    explicit Item(int prototype) : kfx::Object(prototype) {}
    // The covariant return type hands back an Item without a cast; the new object has no owner
    // until the caller gives it one.
    Item* create() const override { return new Item(); }
};
KFX_DEFINE_OBJECT(Item, kfx::Object)
void Item::describeAttributes(kfx::AttributeSet&) {}

/// An item of a derived class, to test filters by class.
class Special : public Item {
    // Naming Item as the base keeps a Special acceptable wherever an Item is wanted, as when an
    // items container is read, while its own buildId still tells it apart.
    KFX_OBJECT(Special, Item)
public:
    Special() = default;
    explicit Special(int prototype) : Item(prototype) {}
    Special* create() const override { return new Special(); }
};
KFX_DEFINE_OBJECT(Special, Item)
void Special::describeAttributes(kfx::AttributeSet&) {}

/// A model object that is no Item.
class Stranger : public kfx::Object {
    // Derives from kfx::Object directly, so a container of Item has to refuse it even though its
    // class is registered and can be created.
    KFX_OBJECT(Stranger, kfx::Object)
public:
    Stranger() = default;
    explicit Stranger(int prototype) : kfx::Object(prototype) {}
    Stranger* create() const override { return new Stranger(); }
};
KFX_DEFINE_OBJECT(Stranger, kfx::Object)
void Stranger::describeAttributes(kfx::AttributeSet&) {}

} // namespace containertest

namespace {

using containertest::Item;
using containertest::Special;
using containertest::Stranger;

/// Runs f and answers the message of the kfx::Exception it throws ("" when none).
std::string failureOf(const std::function<void()>& f) {
    // Only kfx::Exception is turned into text. Another exception type leaves this function and
    // fails the test, and a step that throws nothing yields "", which matches none of the expected
    // messages.
    try {
        f();
    } catch (const kfx::Exception& e) {
        return e.message();
    }
    return "";
}

/// Owns the objects a test makes.
struct Objects {
    std::vector<std::unique_ptr<kfx::Object>> owned;
    // The pointer returned is borrowed and stays valid as long as the holder lives, even when the
    // vector grows, because only the unique_ptrs move. The cast is exact: the last entry was just
    // made as a T.
    template <class T> T* make() {
        owned.push_back(std::make_unique<T>());
        return static_cast<T*>(owned.back().get());
    }
};

TEST(Store, RemoveIndexOfAndErase) {
    Objects o;
    BaseContainer<Item> store("items");
    Item* a = o.make<Item>();
    Item* b = o.make<Item>();
    store.add(a);
    store.add(b);
    // The same pointer may be stored twice. The store is now a, b, a, and remove(a) takes out just
    // the first occurrence, leaving b, a.
    store.add(a);
    EXPECT_EQ(store.indexOf(b), 1);
    EXPECT_EQ(store.remove(a), a);
    EXPECT_EQ(store.count(), 2u);
    EXPECT_EQ(store.at(0), b);
    EXPECT_EQ(store.at(1), a);
    // A fresh item that was never added: the answer is null and the store keeps its two entries.
    EXPECT_EQ(store.remove(o.make<Item>()), nullptr);
    EXPECT_EQ(store.count(), 2u);

    // Erasing at position 0 moves a down into that slot, so the iterator must not be advanced
    // after an erase; doing so would skip an element.
    Iterator<Item*> it = store.begin();
    EXPECT_TRUE(store.erase(it));
    EXPECT_EQ(*it, a) << "the iterator names the next element";
    EXPECT_TRUE(store.erase(it));
    EXPECT_TRUE(store.isEmpty());
    EXPECT_EQ(failureOf([&] { store.erase(it); }),
              " No thing to erase, empty BaseBaseContainer or itr at the end\n");
    BaseContainer<Item> other("other");
    // The store is empty by now too, so the message shows that ownership of the iterator is
    // checked before emptiness.
    Iterator<Item*> foreign = other.begin();
    EXPECT_EQ(failureOf([&] { store.erase(foreign); }), "Iterater is not working on this container\n");
}

TEST(Store, IteratorMisuseIsReported) {
    Objects o;
    BaseContainer<Item> store("items");
    BaseContainer<Item> other("other");
    store.add(o.make<Item>());
    store.add(o.make<Item>());
    // Default constructed, so it belongs to no container and each step on it must fail.
    Iterator<Item*> none;
    // Each row pairs one misuse with its message. The texts differ in spaces, capitals and line
    // ends between operators and are compared exactly, so they can't be merged into one constant.
    // In the row that subtracts 5, the iterator stands at position 1 and would land before the
    // first element; the failure expected is the out of range one.
    struct {
        std::function<void()> step;
        const char* message;
    } cases[] = {
        {[&] { *none; }, "No Container associated with this iterator \n"},
        {[&] { ++none; }, "No Container associated with this iterator\n"},
        {[&] { none++; }, "No Container associated with this iterator"},
        {[&] { --none; }, "No Container associated with this iterator\n"},
        {[&] { none - 1; }, "No Container associated with this Iterator\n"},
        {[&] { *store.end(); }, "Out of container range or empty Container \n"},
        {[&] { ++store.end(); }, "Iterator at the end\n"},
        {[&] { store.end()++; }, "Iterator at the end\n"},
        {[&] { --store.begin(); }, "Iterator at the begining\n"},
        {[&] { *(++store.begin() - 5); }, "Out of container range or empty Container \n"},
        {[&] { (void)(store.begin() == other.begin()); }, "Different Container\n"},
        {[&] { ++store.constEnd(); }, "ConstIterator at the end\n"},
        {[&] { *store.constEnd(); }, "Out of container range or empty Container \n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.step), c.message);

    // A failed step leaves the iterator where it was.
    Iterator<Item*> last = store.begin();
    // Two steps over two elements: position 0, then 1, then 2, which equals the count and is the
    // end. The third step throws and must leave 2 in place.
    ++last;
    ++last;
    EXPECT_ANY_THROW(++last);
    EXPECT_TRUE(last.atEnd());
    EXPECT_EQ(last.position(), 2u);
}

TEST(Store, ElementsAppendedDuringAWalkAreReached) {
    Objects o;
    BaseContainer<Item> store("items");
    store.add(o.make<Item>());
    int visited = 0;
    // The end is asked for again on every round, so it moves when the store grows: one element at
    // first, two after the first visit.
    for (Iterator<Item*> it = store.begin(); it != store.end(); ++it) {
        // Adds on the first visit only; adding on every visit would keep the walk from ever
        // ending.
        if (++visited == 1)
            store.add(o.make<Item>());
    }
    EXPECT_EQ(visited, 2);
}

TEST(OwnedContainer, AddSetsTheParentOnce) {
    Objects o;
    Item* owner = o.make<Item>();
    Item* otherOwner = o.make<Item>();
    Container<Item> children(owner, "children", false);
    Item* child = o.make<Item>();
    EXPECT_TRUE(children.add(child));
    EXPECT_EQ(child->parent(), static_cast<kfx::Parent*>(owner));

    Item* adopted = o.make<Item>();
    adopted->parent(static_cast<kfx::Parent*>(otherOwner));
    // False reports that the parent was not set, not that the element was refused: adopted is
    // stored and keeps otherOwner as its parent.
    EXPECT_FALSE(children.add(adopted));
    EXPECT_EQ(children.count(), 2u) << "kept although it has another parent";
    EXPECT_EQ(adopted->parent(), static_cast<kfx::Parent*>(otherOwner));

    // An owning container throws on null before storing it, so the count stays 2. A BaseContainer
    // accepts null entries, which other tests here rely on.
    EXPECT_EQ(failureOf([&] { children.add(nullptr); }),
              "Container should be used only with classes which have parent function");
    EXPECT_EQ(children.count(), 2u);
    // The tag is the container's name with its spaces taken out and "_container" appended: "max
    // load" gives "maxload_container". Reading looks for the same tag.
    EXPECT_EQ(children.tagName(), "children_container");
    EXPECT_EQ(BaseContainer<Item>("max load").tagName(), "maxload_container");
}

/// Containers holding 0, 2, 0 and 1 items, walked as one.
class Walk : public ::testing::Test {
protected:
    void SetUp() override {
        // The loop variable c hides the member c; the item added to c3 after the loop is the
        // member again.
        for (auto* c : {&c0, &c1, &c2, &c3})
            all.add(c);
        c1.add(a);
        c1.add(b);
        c3.add(c);
    }
    // Takes the iterator by reference and leaves it at the end, which the callers go on to check.
    std::vector<Item*> walk(IteratorOfIterators<Item>& it) {
        std::vector<Item*> seen;
        while (!it.atEnd()) {
            seen.push_back(*it);
            ++it;
        }
        return seen;
    }
    // Must stay the first member: the initializers of a, b and c call it, and being destroyed last
    // it outlives the containers that point to its items.
    Objects o;
    Item* a = o.make<Item>();
    Item* b = o.make<Item>();
    Item* c = o.make<Item>();
    BaseContainer<Item> c0{"c0"}, c1{"c1"}, c2{"c2"}, c3{"c3"};
    // Declared after c0 to c3, so it is destroyed before the containers it points to.
    ContainerOfContainers<Item> all{"BaseContainer"};
};

TEST_F(Walk, VisitsEveryElementInOrder) {
    // Construction already skips the empty c0 and stands on a; the step from b skips c2 to reach
    // c.
    IteratorOfIterators<Item> it(&all);
    EXPECT_EQ(walk(it), (std::vector<Item*>{a, b, c}));
    EXPECT_TRUE(it == IteratorOfIterators<Item>::end(&all));
    EXPECT_EQ(failureOf([&] { ++it; }), " IteratorOfIterators at the end\n");
    EXPECT_EQ(failureOf([&] { *it; }), "Out of range or empty ContainerOfContainers \n");

    ContainerOfContainers<Item> none("BaseContainer");
    IteratorOfIterators<Item> empty(&none);
    EXPECT_TRUE(empty.atEnd());
    EXPECT_TRUE(empty == IteratorOfIterators<Item>::end(&none));
    // Iterators over different sources are not merely unequal: comparing them throws, even though
    // both are at the end here.
    EXPECT_EQ(failureOf([&] { (void)(empty == it); }), "Different ContainerOfContainers\n");

    // Only empty containers: at the end at once.
    ContainerOfContainers<Item> hollow("BaseContainer");
    hollow.add(&c0);
    hollow.add(&c2);
    IteratorOfIterators<Item> h(&hollow);
    EXPECT_TRUE(h.atEnd());
}

TEST_F(Walk, ErasingContainersRepairsAttachedIterators) {
    IteratorOfIterators<Item> inSecond(&all); // on a, in c1
    IteratorOfIterators<Item> inLast(&all);
    ++inLast;
    ++inLast; // on c, in c3
    Iterator<BaseContainer<Item>*> second = all.begin();
    ++second;
    // The list goes from c0, c1, c2, c3 to c0, c2, c3. The iterator in c1 loses its container and
    // passes the empty c2 to reach c; the one in c3 must follow its container from index 3 to 2.
    all.erase(second); // c1 goes
    EXPECT_EQ(*inSecond, c) << "moved to the next non-empty container";
    EXPECT_EQ(*inLast, c) << "a later container moved down and is still walked";
    ++inLast;
    EXPECT_TRUE(inLast.atEnd());

    // The list is c0, c2, c3, so one before the end is c3. What remains is empty, and both
    // iterators end up at the end.
    Iterator<BaseContainer<Item>*> lastContainer = all.end() - 1;
    all.erase(lastContainer); // c3 goes: nothing left to walk
    EXPECT_TRUE(inSecond.atEnd());
    EXPECT_TRUE(inLast.atEnd());

    all.removeAll();
    EXPECT_TRUE(inSecond.atEnd());
    EXPECT_EQ(all.count(), 0u);
    EXPECT_EQ(c1.count(), 2u) << "containers are not emptied or deleted";
}

TEST_F(Walk, DestroyingTheSourceDetachesIterators) {
    // Held by pointer so that the source can be destroyed while iterators on it are still alive.
    auto source = std::make_unique<ContainerOfContainers<Item>>("BaseContainer");
    source->add(&c1);
    IteratorOfIterators<Item> it(source.get());
    // A copy has to be attached to the source in its own right; otherwise it would keep a dangling
    // pointer after the reset below.
    IteratorOfIterators<Item> copy(it);
    EXPECT_EQ(*copy, a);
    source.reset();
    EXPECT_EQ(it.source(), nullptr);
    EXPECT_EQ(failureOf([&] { ++it; }), "No ContainerOfContainers associated\n");
    EXPECT_EQ(failureOf([&] { *copy; }), "ContainerOfContainers is NULL\n");
}

TEST_F(Walk, FilteredIterators) {
    Special* s = o.make<Special>();
    c3.add(s);
    c1.add(nullptr);
    b->deactivate();

    // The walk now runs over a, b, null, c, s. Construction passes the first four, the null entry
    // included, and stops at s.
    FilteredIteratorOfIterators<Item> specials(&all, {Special::buildId()});
    ASSERT_FALSE(specials.atEnd());
    EXPECT_EQ(*specials, s);
    ++specials;
    EXPECT_TRUE(specials.atEnd());

    std::vector<Item*> seen;
    // Filtering by class ignores activity: b is deactivated and still accepted.
    for (FilteredIterator<Item*> it(&c1, {Item::buildId()}); !it.atEnd(); ++it)
        seen.push_back(*it);
    EXPECT_EQ(seen, (std::vector<Item*>{a, b})) << "null entries are rejected";

    seen.clear();
    // Here b is rejected as inactive and the null entry is passed over as well, leaving a.
    for (FilteredActiveIterator<Item*> it(&c1); !it.atEnd(); ++it)
        seen.push_back(*it);
    EXPECT_EQ(seen, (std::vector<Item*>{a}));

    FilteredIterator<Item*> onEmpty(&c0, {Item::buildId()});
    EXPECT_TRUE(onEmpty.atEnd());
    // c3 holds c and s, neither of them a Stranger, so construction runs straight to the end.
    FilteredIterator<Item*> noneAccepted(&c3, {Stranger::buildId()});
    EXPECT_TRUE(noneAccepted.atEnd());
}

// Registers the test classes once for the suite, since reading creates objects from class names.
// The "::" of a registered name stands as "_" in a tag: containertest::Item is read from
// containertest_Item.
class ContainerXml : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const kfx::ClassRegistration rows[] = {
            {"containertest::Item", &kfx::makePrototype<Item>},
            {"containertest::Special", &kfx::makePrototype<Special>},
            {"containertest::Stranger", &kfx::makePrototype<Stranger>},
        };
        kfx::registerClasses(rows);
    }
    // The list outlives a single test, so rows left by an earlier one would spoil the counts.
    void SetUp() override { kfx::XmlIO::clearUnrecognizedProperties(); }
};

TEST_F(ContainerXml, WritesEnabledElementsOnly) {
    Objects o;
    BaseContainer<Item> store("items");
    Item* written = o.make<Item>();
    Item* hidden = o.make<Special>();
    hidden->setWriteEnabled(false);
    store.add(written);
    store.add(hidden);
    QDomDocument document;
    QDomElement root = document.createElement("root");
    document.appendChild(root);
    QDomElement element = store.xmlElement(document, root, false);
    EXPECT_EQ(element.tagName(), "items_container");
    EXPECT_EQ(element.parentNode(), root);
    ASSERT_EQ(element.childNodes().count(), 1);
    // Item writes only its object level.
    EXPECT_EQ(element.firstChildElement().tagName(), "kfx_Object");

    // Adding null succeeds on a BaseContainer; it is the later write that throws.
    store.add(nullptr);
    EXPECT_EQ(failureOf([&] { store.xmlElement(document, root, false); }),
              "BaseContainer should be used only with classes which have xmlElement function");
}

TEST_F(ContainerXml, ReadsByClassNameAndSkipsWhatItCannotHold) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral("<owner><items_container>"
                                                   "<containertest_Item/>"
                                                   "<containertest_Stranger/>"
                                                   "<nowhere_Unknown/>"
                                                   "<containertest_Special/>"
                                                   "</items_container></owner>")));
    BaseContainer<Item> store("items");
    // Takes the element that contains the container element, not the container element itself, and
    // finds items_container among its children.
    ASSERT_TRUE(store.readXml(document.documentElement(), false));
    ASSERT_EQ(store.count(), 2u) << "no null entry for the element of the wrong class";
    EXPECT_NE(store.at(0), nullptr);
    EXPECT_TRUE(store.at(0)->isType(Item::buildId()));
    EXPECT_TRUE(store.at(1)->isType(Special::buildId()));
    const auto rows = kfx::XmlIO::unrecognizedProperties();
    // One row for each skipped element, in document order: the registered class that is no Item,
    // then the name no class is registered under.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].join(' ').contains("containertest_Stranger"));
    EXPECT_TRUE(rows[1].join(' ').contains("nowhere_Unknown"));

    // Reading appends; a missing container element changes nothing.
    ASSERT_TRUE(store.readXml(document.documentElement(), false));
    EXPECT_EQ(store.count(), 4u);
    BaseContainer<Item> absent("others");
    // Looks for others_container, which the document lacks; false means not found, and nothing is
    // added.
    EXPECT_FALSE(absent.readXml(document.documentElement(), false));
    EXPECT_EQ(absent.count(), 0u);

    // A walk and a save over the read container work.
    QDomDocument out;
    QDomElement root = out.createElement("root");
    out.appendChild(root);
    EXPECT_EQ(store.xmlElement(out, root, false).childNodes().count(), 4);
    // Reading made these objects and no Objects holder owns them, so the container has to delete
    // them.
    store.deleteAll();
    EXPECT_EQ(store.count(), 0u);
}

// While a project file is opened, the tree of each object read from a container is let go at once:
// held whole beside the objects it took more memory than everything else. Only the elements of the
// document being opened go; another document read meanwhile keeps its tree.
TEST_F(ContainerXml, AReleasingReadLetsGoOfTheReadElementsOfItsOwnDocumentOnly) {
    const QString text =
        QStringLiteral("<owner><items_container>"
                       "<containertest_Item/>"
                       "<!-- a comment -->"
                       "<nowhere_Unknown/>"
                       "<containertest_Special><kfx_Object C=\"named\"/></containertest_Special>"
                       "</items_container><kept/></owner>");
    QDomDocument opened;
    QDomDocument other;
    ASSERT_TRUE(opened.setContent(text));
    ASSERT_TRUE(other.setContent(text));
    // Counts nodes of every kind, so the comment is included: a full tree gives 4, not 3.
    const auto children = [](const QDomDocument& d) {
        return d.documentElement().firstChildElement("items_container").childNodes().count();
    };
    BaseContainer<Item> store("items");
    // The session is the open's: it lives in the read's context.
    kfx::ReadContext read;
    // Stands outside the block so that it outlives both sessions and still covers the read after
    // them.
    const kfx::ReadContext::Running running(read);
    {
        kfx::XmlIO::ReleasingRead session(read, opened);
        ASSERT_TRUE(store.readXml(opened.documentElement(), false));
        EXPECT_EQ(store.count(), 2u);
        EXPECT_EQ(children(opened), 0) << "every child goes, the skipped ones and the comment too";
        EXPECT_FALSE(opened.documentElement().firstChildElement("kept").isNull());

        ASSERT_TRUE(store.readXml(other.documentElement(), false));
        EXPECT_EQ(store.count(), 4u);
        EXPECT_EQ(children(other), 4);
        {
            // A session begun inside another leaves the outer one's document in place.
            kfx::XmlIO::ReleasingRead inner(read, other);
            // The inner session names this very document, yet its tree stays whole, because the
            // outer session's document remains the one being released.
            ASSERT_TRUE(store.readXml(other.documentElement(), false));
            EXPECT_EQ(children(other), 4);
        }
    }
    // After the session the same read keeps the tree, and reads it the same.
    ASSERT_TRUE(store.readXml(other.documentElement(), false));
    EXPECT_EQ(children(other), 4);
    // Four reads of two objects each: one of the opened document and three of the other.
    ASSERT_EQ(store.count(), 8u);
    // Each read appended an Item and then a Special, so the loop goes by pairs and proves that
    // releasing the tree changed neither kind nor order.
    for (unsigned i = 0; i < store.count(); i += 2) {
        EXPECT_TRUE(store.at(i)->isType(Item::buildId()));
        EXPECT_TRUE(store.at(i + 1)->isType(Special::buildId()));
    }
    store.deleteAll();
}

} // namespace
