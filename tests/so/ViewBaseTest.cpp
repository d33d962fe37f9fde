#include "SceneFixture.h"

#include "kfx/app/Settings.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "so/ConstructionLine.h"
#include "so/Line.h"
#include "so/Point.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <QDir>
#include <functional>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using sotest::SceneTest;

/// A view of a plain object, to exercise the base's state machine.
class PlainView : public so::Shape {
public:
    explicit PlainView(kfx::Object* object) : so::Shape(object) {}
    void build() override { built_ = true; }
    void update() override {}
};

// The visibility states: hide and show restore FILLED whatever the drawStyle setting said, unless
// setDrawStyle chose another; locked states ignore show; a persistent lock survives hide.
TEST_F(SceneTest, VisibilityStatesAndDrawStyle) {
    sceneSettings().assign(QStringLiteral("drawStyle"), 1);
    PlainView view(part);
    EXPECT_EQ(view.drawStyleNode()->style.getValue(), SoDrawStyle::LINES);
    EXPECT_EQ(view.state(), so::Base::Shown);
    view.hide();
    view.show();
    EXPECT_EQ(view.drawStyleNode()->style.getValue(), SoDrawStyle::FILLED);
    view.setDrawStyle(so::Base::Points);
    view.hide();
    EXPECT_EQ(view.drawStyleNode()->style.getValue(), SoDrawStyle::INVISIBLE);
    view.show();
    EXPECT_EQ(view.drawStyleNode()->style.getValue(), SoDrawStyle::POINTS);

    view.lockHidden();
    view.show();
    EXPECT_TRUE(view.isHidden());
    view.hide();
    EXPECT_EQ(view.state(), so::Base::Hidden);
    view.lockHiddenPersistent();
    view.hide();
    EXPECT_EQ(view.state(), so::Base::HiddenLockedPersistent);
    view.lockShown();
    EXPECT_EQ(view.state(), so::Base::ShownLocked);
    view.show();
    view.refreshVisibility();
    EXPECT_TRUE(view.isShown());
    view.hide();
    EXPECT_EQ(view.state(), so::Base::Hidden);
}

// Line widths and point sizes are clamped to the ranges of the time the view is made.
TEST_F(SceneTest, LineWidthAndPointSizeAreClamped) {
    sceneSettings().assign(QStringLiteral("lineWidth"), 9.0);
    sceneSettings().assign(QStringLiteral("pointSize"), 0.1);
    PlainView view(part);
    EXPECT_FLOAT_EQ(view.drawStyleNode()->lineWidth.getValue(), 7.5f);
    EXPECT_FLOAT_EQ(view.drawStyleNode()->pointSize.getValue(), 0.5f);
    sceneSettings().lineWidthLimits() = so::Range{1.0f, 12.0f};
    PlainView later(part);
    EXPECT_FLOAT_EQ(later.drawStyleNode()->lineWidth.getValue(), 9.0f);
}

// Colours: kinds as bits, the first bit answered; selection colours the view and its links.
TEST_F(SceneTest, ColourKindsAndLinkedShapes) {
    PlainView view(nullptr);
    view.setColor(0x11223344u, so::Shape::Default | so::Shape::Select);
    EXPECT_EQ(view.color(3).toHex(), 0x11223344u);
    view.setColor(kfx::Color(1, 2, 3, 4), so::Shape::Edge);
    EXPECT_EQ(view.color(4), kfx::Color(1, 2, 3, 4));
    struct Linked : PlainView {
        using PlainView::PlainView;
        void ownerSelected() override { ++selected; }
        int selected = 0;
    } a(nullptr), b(nullptr);
    view.addLinkedShape(&a);
    view.addLinkedShape(&b);
    view.addLinkedShape(nullptr);
    view.select();
    EXPECT_EQ(a.selected + b.selected, 2);
    EXPECT_EQ(static_cast<unsigned>(view.colorNode()->orderedRGBA[0]), 0x11223344u);
}

// The scene mirrors the model: a point's view hangs under its part's view, which hangs under the
// scene root; hiding detaches and showing attaches again.
TEST_F(SceneTest, ShapeViewsHangUnderTheirPartsView) {
    auto* p = add(new kfx::Point(1, 2, 0));
    auto* view = dynamic_cast<so::Point*>(p->view());
    ASSERT_NE(view, nullptr);
    auto* partView = dynamic_cast<so::Base*>(part->view());
    ASSERT_NE(partView, nullptr);
    EXPECT_EQ(view->parentGroup(), partView->rootGroup());
    EXPECT_GE(partView->rootGroup()->findChild(view->rootGroup()), 0);
    ASSERT_NE(so::Project::of(project), nullptr);
    EXPECT_EQ(partView->parentGroup(), so::Project::of(project)->rootGroup());
    view->hide();
    EXPECT_LT(partView->rootGroup()->findChild(view->rootGroup()), 0);
    view->show();
    EXPECT_GE(partView->rootGroup()->findChild(view->rootGroup()), 0);
    EXPECT_EQ(view->name(), QStringLiteral("Point"));
}

// A view fills its nodes before the scene above hears of them, and the scene hears once when the
// view is whole: a separator over it that had cached the scene's extent must drop that cache, or
// the camera's fit and the picking would miss what was just drawn (the mechanism's lines and
// points made after a solve).
TEST_F(SceneTest, AViewMadeUnderACachingSeparatorWidensTheSceneAtOnce) {
    sceneSettings().assign(QStringLiteral("viewPoints"), true);
    SoSeparator* top = new SoSeparator;
    top->ref();
    top->boundingBoxCaching.setValue(SoSeparator::ON);
    top->addChild(so::Project::of(project)->rootGroup());
    add(new kfx::Point(0, 0, 0));
    SoGetBoundingBoxAction measure(SbViewportRegion(100, 100));
    measure.apply(top);
    ASSERT_LT(measure.getBoundingBox().getMax()[0], 1.0f);

    struct Case {
        const char* what;
        std::function<void()> make;
        float reachesX;
    } cases[] = {
        {"a line", [&] {
             auto* a = add(new kfx::Point(0, 0, 0));
             auto* b = add(new kfx::Point(10, 0, 0));
             add(new kfx::StraightLine(a, b));
         }, 10.0f},
        {"a point", [&] { add(new kfx::Point(20, 5, 0)); }, 20.0f},
    };
    for (const Case& c : cases) {
        c.make();
        measure.apply(top);
        EXPECT_GE(measure.getBoundingBox().getMax()[0], c.reachesX - 0.5f) << c.what;
    }
    top->removeAllChildren();
    top->unref();
}

// Two projects side by side: each view hangs under its own project's scene root, also the views
// that live in a root's shared groups (construction lines); a line's view leaves its group
// cleanly when its root went first.
TEST_F(SceneTest, TwoProjectsViewsHangUnderTheirOwnRoots) {
    auto* pointA = add(new kfx::Point(1, 2, 0));
    auto* lineA =
        new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), false);
    auto other = std::make_unique<kfx::Project>();
    kfx::Project* mine = app->exchangeProject(other.get());
    auto* otherPart = new kfx::Part();
    otherPart->parent(other.get());
    otherPart->activate();
    auto* pointB = new kfx::Point(3, 4, 0);
    otherPart->addShape(pointB);
    auto* lineB =
        new kfx::ConstructionLine(other.get(), geometry::Point(0, 1, 0), geometry::Point(1, 1, 0), false);
    app->exchangeProject(mine);

    project->view();
    other->view();
    so::Project* rootA = so::Project::of(project);
    so::Project* rootB = so::Project::of(other.get());
    ASSERT_NE(rootA, nullptr);
    ASSERT_NE(rootB, nullptr);
    ASSERT_NE(rootA, rootB);
    EXPECT_EQ(so::Project::of(pointA), rootA);
    EXPECT_EQ(so::Project::of(pointB), rootB);
    EXPECT_EQ(dynamic_cast<so::Base*>(part->view())->parentGroup(), rootA->rootGroup());
    EXPECT_EQ(dynamic_cast<so::Base*>(otherPart->view())->parentGroup(), rootB->rootGroup());

    auto* viewA = dynamic_cast<so::ConstructionLine*>(lineA->view());
    auto* viewB = dynamic_cast<so::ConstructionLine*>(lineB->view());
    ASSERT_NE(viewA, nullptr);
    ASSERT_NE(viewB, nullptr);
    viewA->update();
    viewB->update();
    EXPECT_GE(rootA->constructionLinesGroup()->findChild(viewA->rootGroup()), 0);
    EXPECT_LT(rootA->constructionLinesGroup()->findChild(viewB->rootGroup()), 0);
    EXPECT_GE(rootB->constructionLinesGroup()->findChild(viewB->rootGroup()), 0);
    EXPECT_LT(rootB->constructionLinesGroup()->findChild(viewA->rootGroup()), 0);
    viewB->hide();
    EXPECT_LT(rootB->constructionLinesGroup()->findChild(viewB->rootGroup()), 0);
    viewB->show();
    EXPECT_GE(rootB->constructionLinesGroup()->findChild(viewB->rootGroup()), 0);

    // The second root goes before its line's view.
    other->deleteView();
    lineB->deleteView();
    EXPECT_EQ(so::Project::of(lineB), nullptr);
    EXPECT_GE(rootA->constructionLinesGroup()->findChild(viewA->rootGroup()), 0);
    delete otherPart;
    delete pointB;
    delete lineB;
    delete lineA;
}

// A boundary's support and flow hatches hang in the scene root's supports and flow groups while
// its view lives, so that the supports and flow toggles show and hide them with the others; the
// view takes them out when it goes, also after the scene root went.
TEST_F(SceneTest, ALinesHatchesHangInTheSupportsAndFlowGroupsWhileItsViewLives) {
    project->view();
    so::Project* root = so::Project::of(project);
    ASSERT_NE(root, nullptr);
    const int supports = root->supportsGroup()->getNumChildren();
    const int flows = root->flowGroup()->getNumChildren();
    auto* a = add(new kfx::Point(0, 0, 0));
    auto* b = add(new kfx::Point(5, 0, 0));
    auto* first = add(new kfx::StraightLine(a, b));
    auto* second = add(new kfx::StraightLine(b, a));
    for (kfx::StraightLine* line : {first, second}) {
        auto* view = dynamic_cast<so::Line*>(line->view());
        ASSERT_NE(view, nullptr);
        view->setSupportHatch(nullptr, 1, a, b, geometry::Vector(0, 1, 0), true);
    }
    EXPECT_EQ(root->supportsGroup()->getNumChildren(), supports + 2);
    EXPECT_EQ(root->flowGroup()->getNumChildren(), flows + 2);

    first->deleteView();
    EXPECT_EQ(root->supportsGroup()->getNumChildren(), supports + 1);
    EXPECT_EQ(root->flowGroup()->getNumChildren(), flows + 1);

    // The root goes first: the second line's view still leaves its groups cleanly.
    SoGroup* supportsGroup = root->supportsGroup();
    supportsGroup->ref();
    project->deleteView();
    EXPECT_EQ(supportsGroup->getNumChildren(), supports + 1);
    second->deleteView();
    EXPECT_EQ(supportsGroup->getNumChildren(), supports);
    supportsGroup->unref();
}

// Two projects' scenes draw each with its own settings: a value assigned to one scene reaches
// neither the other scene nor a view outside any project, a value the program assigned for the
// run reaches every scene that has none of its own, and a stored value is taken by the scene
// that stored it while the other keeps the value it read.
TEST_F(SceneTest, EachSceneDrawsWithItsOwnSettings) {
    auto other = std::make_unique<kfx::Project>();
    auto* otherPart = new kfx::Part();
    otherPart->parent(other.get());
    otherPart->activate();
    so::ViewSettings& mine = sceneSettings();
    so::ViewSettings& theirs = dynamic_cast<so::Base&>(*other->view()).settings();
    ASSERT_NE(&mine, &theirs);

    const QString radius = QStringLiteral("pointDefaultRadius");
    so::ViewSettings::assignForRun(radius, 0.3);
    so::ViewSettings::assignForRun(QStringLiteral("viewPoints"), true);
    mine.assign(radius, 0.2);
    auto* pointA = add(new kfx::Point(1, 2, 0));
    auto* pointB = new kfx::Point(3, 4, 0);
    otherPart->addShape(pointB);
    PlainView outside(nullptr);
    auto viewOf = [](kfx::Object* point) { return dynamic_cast<so::Point*>(point->view()); };
    ASSERT_TRUE(viewOf(pointA) && viewOf(pointB));
    EXPECT_DOUBLE_EQ(viewOf(pointA)->radius(), 0.2);
    EXPECT_DOUBLE_EQ(viewOf(pointB)->radius(), 0.3);
    EXPECT_TRUE(viewOf(pointA)->isShown() && viewOf(pointB)->isShown())
        << "the run's value reaches every scene";
    EXPECT_DOUBLE_EQ(outside.settings().number(radius, 0.1), 0.3);
    EXPECT_NE(&outside.settings(), &mine);

    const QString thickness = QStringLiteral("solidThickness");
    EXPECT_DOUBLE_EQ(theirs.number(thickness, 0.5), 0.5);
    mine.store(thickness, 0.75);
    EXPECT_DOUBLE_EQ(mine.number(thickness, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(theirs.number(thickness, 0.5), 0.5) << "read once and kept";
    kfx::Settings::qSettings().remove(kfx::Settings::key(thickness));

    delete otherPart;
    delete pointB;
}

// The scene root's groups: construction lines enter only when shown, infinite lines move to the
// end of their group, switches only switch, and a scene written in Inventor form reads back.
TEST_F(SceneTest, SceneRootGroupsAndWrittenScene) {
    project->view();
    so::Project* root = so::Project::of(project);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->rootGroup()->getNumChildren(), 4); // draw style, auxiliary, overlays, the part
    EXPECT_LT(root->rootGroup()->findChild(root->constructionLinesGroup()), 0);
    root->showConstructionLines();
    root->showConstructionLines();
    EXPECT_EQ(root->rootGroup()->getNumChildren(), 5);
    root->hideInfiniteLines();
    root->showInfiniteLines();
    EXPECT_EQ(root->constructionLinesGroup()->findChild(root->infiniteLinesGroup()),
              root->constructionLinesGroup()->getNumChildren() - 1);
    root->hideLoads();
    EXPECT_EQ(root->loadsSwitch()->whichChild.getValue(), SO_SWITCH_NONE);
    root->showGroup(2);
    root->clearGroups();
    EXPECT_GE(root->rootGroup()->findChild(root->plotGroup(2)), 0);

    QTemporaryDir folder;
    const QString name = QDir(folder.path()).filePath(QStringLiteral("scene.iv"));
    EXPECT_FALSE(root->writeScene(0, QStringLiteral("UNDEFINED")));
    EXPECT_FALSE(root->writeScene(2, name));
    EXPECT_FALSE(QFile::exists(name));
    add(new kfx::Point(1, 2, 0))->view();
    ASSERT_TRUE(root->writeScene(0, name));
    SoInput input;
    ASSERT_TRUE(input.openFile(QFile::encodeName(name).constData()));
    SoSeparator* read = SoDB::readAll(&input);
    ASSERT_NE(read, nullptr);
    read->ref();
    EXPECT_FALSE(sotest::nodes<SoPackedColor>(read).empty());
    read->unref();
    EXPECT_FALSE(root->writeScene(0, QDir(folder.path()).filePath(QStringLiteral("missing/scene.iv"))));
}

} // namespace
