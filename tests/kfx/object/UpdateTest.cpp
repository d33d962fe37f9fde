#include "ObjectFixtures.h"

#include "kfx/app/Project.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/ReadContext.h"
#include "kfx/selection/Selection.h"
#include "kfxcore/Diagnostic.h"

#include "kfx/object/VariantsList.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <memory>
#include <typeindex>

namespace {

using vtest::Thing;

struct FakeView : kfx::ObjectView {
    explicit FakeView(Thing& owner) : owner(&owner) {}
    ~FakeView() override {
        if (goneOn)
            *goneOn = QThread::currentThread();
    }
    void update() override {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    bool isShown() const override { return shown; }
    void addChild(kfx::ObjectView* child) override { children.push_back(child); }
    void select() override { selected = true; }
    void deselect() override { selected = false; }
    bool isSelected() const override { return selected; }

    Thing* owner;
    int updates = 0;
    bool shown = false;
    bool selected = false;
    std::vector<kfx::ObjectView*> children;
    std::function<void()> onUpdate;
    /// Where the thread that destroyed the view is kept.
    QThread** goneOn = nullptr;
};

/// A class that makes its view in its constructor, before anything asked for its class entry.
class EagerThing : public Thing {
    KFX_OBJECT(EagerThing, Thing)

public:
    EagerThing() { createView(); }
    EagerThing* create() const override { return new EagerThing(); }
};
KFX_DEFINE_OBJECT(EagerThing, Thing)
void EagerThing::describeAttributes(kfx::AttributeSet&) {}

/// A class shown by default, as the model's solids are.
class ShownThing : public Thing {
    KFX_OBJECT(ShownThing, Thing)

public:
    ShownThing* create() const override { return new ShownThing(); }
    bool defaultShown() const override { return true; }
};
KFX_DEFINE_OBJECT(ShownThing, Thing)
void ShownThing::describeAttributes(kfx::AttributeSet&) {}

class Updates : public vtest::ObjectTest {
protected:
    void SetUp() override {
        vtest::ObjectTest::SetUp();
        application->setProject(new kfx::Project());
        kfx::ViewFactory::registerView(typeid(Thing),
                                       [](kfx::Object& o) { return new FakeView(static_cast<Thing&>(o)); });
    }
    void TearDown() override {
        kfx::ViewFactory::clear();
        vtest::ObjectTest::TearDown();
    }
    static FakeView* viewOf(Thing& t) { return static_cast<FakeView*>(t.view()); }
};

TEST_F(Updates, QueuedOnceAndFlushedInOrder) {
    Thing a, b;
    std::vector<Thing*> order;
    viewOf(a)->onUpdate = [&] { order.push_back(&a); };
    viewOf(b)->onUpdate = [&] { order.push_back(&b); };
    kfx::Object::beginDeferredUpdate();
    EXPECT_FALSE(kfx::Object::isUpdateEnabled());
    b.update();
    a.update();
    EXPECT_FALSE(b.postUpdate());
    EXPECT_EQ(kfx::Object::queuedUpdates(), 2);
    EXPECT_EQ(viewOf(a)->updates, 0);
    kfx::Object::endDeferredUpdate();
    EXPECT_EQ(order, (std::vector<Thing*>{&b, &a}));
    EXPECT_EQ(kfx::Object::queuedUpdates(), 0);
    EXPECT_TRUE(a.postUpdate()) << "the flag is back after the flush";
    kfx::Object::flushUpdates();
}

TEST_F(Updates, ObjectDeletedWhileQueuedIsNeverReached) {
    auto* doomed = new Thing();
    auto* victim = new Thing();
    Thing survivor, killer;
    viewOf(*doomed);
    viewOf(*victim);
    viewOf(survivor);
    viewOf(killer)->onUpdate = [&] {
        delete victim;
        victim = nullptr;
    };
    kfx::Object::beginDeferredUpdate();
    doomed->update();
    doomed->postViewUpdate();
    killer.update();
    victim->update();
    victim->postViewUpdate();
    survivor.update();
    delete doomed; // leaves both queues
    EXPECT_EQ(kfx::Object::queuedUpdates(), 3);
    EXPECT_EQ(kfx::Object::queuedViewUpdates(), 1);
    kfx::Object::endDeferredUpdate(); // killer deletes victim, queued after it
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(viewOf(survivor)->updates, 1);
    EXPECT_EQ(kfx::Object::queuedUpdates(), 0);
    EXPECT_EQ(kfx::Object::queuedViewUpdates(), 0);
}

TEST_F(Updates, ReadingAndViewerSwitchGateTheRedraw) {
    Thing a;
    a.parent(application->project()); // the switch is its own project's
    viewOf(a);
    {
        const kfx::ReadingPass reading;
        a.update();
        EXPECT_EQ(viewOf(a)->updates, 0);
        kfx::Object::beginDeferredUpdate();
        a.update();
        EXPECT_EQ(kfx::Object::queuedUpdates(), 1) << "deferred mode queues even while reading";
    }
    kfx::Object::endDeferredUpdate();
    EXPECT_EQ(viewOf(a)->updates, 1);
    application->project()->disableUpdateViewer();
    a.update();
    EXPECT_EQ(viewOf(a)->updates, 1);
    application->project()->enableUpdateViewer();
    a.update();
    EXPECT_EQ(viewOf(a)->updates, 2);
}

// The window's solve changes a copy of the model that draws no views, on a worker thread, while
// the window draws the views of the model as drawn. Which thread a call comes from decides
// nothing: an object of a project without views, or a piece made for that project before the
// project took it in (with what it holds), makes, changes and finds no view; the views catch up
// with the model when the project draws views again and the window asks (realiseViews), each as
// it would have been when its object was placed.
TEST_F(Updates, AProjectWithoutViewsIsHeadlessOnAnyThreadAndItsViewsCatchUpAfter) {
    kfx::Project* project = application->project();
    project->setDrawsViews(false);
    Thing owner;
    owner.parent(project);
    EXPECT_EQ(owner.view(), nullptr) << "an object of a project without views";

    Thing* made = nullptr;
    Thing* held = nullptr;
    bool sawNoView = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        made = new Thing();
        made->madeFor(project);
        held = new Thing();
        held->parent(made);
        sawNoView = made->view() == nullptr && held->view() == nullptr && held->currentView() == nullptr;
        made->parent(&owner);
        sawNoView = sawNoView && made->view() == nullptr && owner.currentView() == nullptr;
        owner.update();
        owner.setShown(false);
    }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(sawNoView);
    EXPECT_FALSE(owner.hasView());
    EXPECT_FALSE(made->hasView());
    EXPECT_FALSE(held->hasView());

    project->setDrawsViews(true);
    project->realiseViews();
    ASSERT_TRUE(owner.hasView());
    ASSERT_TRUE(made->hasView());
    EXPECT_TRUE(static_cast<FakeView*>(made->currentView())->shown);
    EXPECT_EQ(viewOf(owner)->children.back(), made->currentView()) << "hung under its parent's view";
    delete held;
    delete made;
}

// A piece made before any project takes it in gets a view only when the project it was made for
// draws views; one made for no project may have a view (the window draws a shape before placing it).
TEST_F(Updates, APieceMadeForAProjectTakesThatProjectsViews) {
    kfx::Project* project = application->project();
    const struct {
        const char* name;
        bool madeForProject;
        bool projectDrawsViews;
        bool viewMade;
    } cases[] = {
        {"made for a project that draws views", true, true, true},
        {"made for a project without views", true, false, false},
        {"made for no project", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project->setDrawsViews(c.projectDrawsViews);
        Thing piece;
        piece.madeFor(c.madeForProject ? project : nullptr);
        Thing held;
        held.parent(&piece);
        EXPECT_EQ(piece.view() != nullptr, c.viewMade);
        EXPECT_EQ(held.view() != nullptr, c.viewMade) << "what the piece holds follows it";
        Thing copied(piece);
        EXPECT_EQ(copied.mayHaveView(), c.viewMade) << "a copy of the piece follows it";
        held.parent(nullptr);
    }
    project->setDrawsViews(true);
}

TEST_F(Updates, ViewsComeFromTheSeamAndModelGoesOnWithout) {
    Thing owner, child;
    child.parent(&owner);
    ASSERT_NE(child.currentView(), nullptr);
    EXPECT_TRUE(child.isShown());
    EXPECT_EQ(viewOf(owner)->children, std::vector<kfx::ObjectView*>{child.currentView()});
    child.setShown(false);
    EXPECT_FALSE(child.isShown());
    kfx::ViewFactory::clear();
    Thing headless, other;
    headless.parent(&other);
    EXPECT_EQ(headless.view(), nullptr);
    headless.setShown(true);
    EXPECT_FALSE(headless.isShown());
    headless.update();
}

TEST_F(Updates, ShownStateGoesThroughTheFile) {
    Thing a;
    a.setShown(true);
    QDomDocument document("test");
    EXPECT_EQ(kfx::Project::writeTree(a, document).attribute("S"), "true");
    a.setShown(false);
    EXPECT_FALSE(kfx::Project::writeTree(a, document).hasAttribute("S")) << "hidden is the default";

    const auto readInto = [](Thing& thing, const QString& text) {
        QDomDocument in;
        in.setContent(text);
        return kfx::Project::readTree(thing, in.documentElement());
    };
    const int updates = viewOf(a)->updates;
    ASSERT_TRUE(readInto(a, "<vtest_Thing k='1' S='true'/>"));
    EXPECT_TRUE(a.isShown());
    EXPECT_EQ(viewOf(a)->updates, updates) << "no redraw while the file is read";
    ASSERT_TRUE(readInto(a, "<vtest_Thing k='1'/>"));
    EXPECT_FALSE(a.isShown()) << "an element without S hides the view";
}

TEST_F(Updates, SelectionForgetsDeletedObjects) {
    // Objects select themselves into their own project's selection.
    kfx::Project* project = application->project();
    kfx::Selection& selection = project->selection();
    auto* a = new Thing();
    a->parent(project);
    EXPECT_EQ(a->select(), 0);
    EXPECT_TRUE(selection.contains(a));
    EXPECT_TRUE(a->isSelected());
    delete a;
    EXPECT_TRUE(selection.objects().empty());

    Thing b;
    b.parent(project);
    const int before = kfx::diagnosticCount();
    EXPECT_FALSE(b.deselect());
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    selection.setAllTypes(false);
    selection.addType({true, kfx::Project::buildId(), nullptr});
    EXPECT_EQ(b.select(), 4);
    selection.clearTypes();
    selection.setAllTypes(false);
    selection.addType({true, Thing::buildId(), nullptr});
    EXPECT_EQ(b.select(), 0);
    EXPECT_TRUE(b.deselect());
    EXPECT_FALSE(b.isSelected());

    // Level 1 selects the parent.
    Thing owner, child;
    owner.parent(project);
    child.parent(&owner);
    selection.setLevel(1);
    EXPECT_EQ(child.select(), 0);
    EXPECT_TRUE(selection.contains(&owner));
    selection.setLevel(0);
}

TEST_F(Updates, NamesAndTexts) {
    Thing a;
    const QString first = a.name();
    EXPECT_TRUE(first.startsWith("vtest::Thing "));
    EXPECT_EQ(a.name(), first);
    a.setName("No_name");
    EXPECT_NE(a.name(), first);
    EXPECT_EQ(a.typeText(), "Thing");
    EXPECT_EQ(a.displayClassName(), "Thing");
    EXPECT_EQ(a.keyText(), QString::number(a.key()) + " Thing");
    EXPECT_TRUE(a.hexText().toQString().contains(QRegularExpression("^0x[0-9a-f]{8}$")));
    EXPECT_EQ(kfx::Object::translateDefaultName("Ring and Block"), "Ring and Block");
    EXPECT_EQ(a.tagName(), "vtest_Thing");
    EXPECT_TRUE(a.isKindOf(Thing::buildId()));
    EXPECT_FALSE(a.isKindOf(kfx::Object::buildId())) << "display names differ";
    const kfx::VariantsList own = a.variants();
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own.at(0).toULongLong(), reinterpret_cast<std::uintptr_t>(static_cast<const kfx::Base*>(&a)));
    EXPECT_EQ(kfx::Variant(static_cast<const void*>(static_cast<const kfx::Base*>(&a))).toDisplayString(),
              QString("vtest::Thing (%1)").arg(a.key()));
}

TEST_F(Updates, CommandsRunOnlyOnTheirClass) {
    kfx::ObjectFunction<Thing> command("  Change  ", &Thing::deselectView);
    Thing a;
    kfx::Project other;
    EXPECT_TRUE(command.checkEnable(&a));
    const int before = kfx::diagnosticCount();
    EXPECT_FALSE(command.checkEnable(&other));
    command.run(&other);
    EXPECT_EQ(kfx::diagnosticCount(), before + 2);
}

// A class whose entry in the class-base table is not yet built gets the view of its base class in
// its own constructor (the mechanism's solid makes its view that way).
TEST_F(Updates, AViewMadeInTheConstructorFindsTheBaseClassMaker) {
    EagerThing eager;
    EXPECT_NE(eager.currentView(), nullptr);
    EXPECT_NE(dynamic_cast<FakeView*>(eager.currentView()), nullptr);
}

// Without a view (a run without scene views) an object is written with its class's shown default,
// not as hidden; with a hidden view it is written hidden.
TEST_F(Updates, WithoutAViewTheFileKeepsTheDefaultShownFlag) {
    ShownThing a;
    QDomDocument document("test");
    EXPECT_FALSE(kfx::Project::writeTree(a, document).hasAttribute("S"));
    ASSERT_NE(a.view(), nullptr);
    a.setShown(false);
    EXPECT_EQ(kfx::Project::writeTree(a, document).attribute("S"), "false");
}

} // namespace
