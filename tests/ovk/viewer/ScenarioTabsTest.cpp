// The scenario tabs of a solved project of two scenarios, clicked as a user clicks them: each tab
// shows its own scenario's result (its mechanism, the load arrows its blocks carry, its factor in
// the status bar and its own magnification), or the model at rest when that scenario has none,
// and never another scenario's. The project is a cut with a water table and a surcharge, solved
// at Coarse; in one case its second scenario's partial factor set takes the surcharge, the load
// the adequacy factor scales, away (factor 0), so that no mechanism does work against it
// ("locked"): that scenario has no result.

#include "common/SolveWait.h"
#include "common/TestSupport.h"
#include "ovk/viewer/SceneCount.h"
#include "productgui/WindowFixture.h"

#include "dlo/Solid.h"
#include "eng/DesignFactors.h"
#include "eng/Zone.h"
#include "in2d/Project.h"
#include "kfx/app/ReportData.h"
#include "kfx/report/ReportPictures.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/ShapeView.h"
#include "lo/Scenario.h"
#include "ovk/BaseViewer.h"
#include "ovk/ImageGenerator.h"
#include "ovk/NLSlider.h"
#include "ovk/ScenarioTabs.h"
#include "product/gui/DesignViewer.h"
#include "so/Base.h"
#include "ult/LoadCase.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineF>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

/// Accepts every modal window the solve shows (the diagnostics before it).
class AcceptModals {
public:
    AcceptModals() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->accept();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->accept();
        });
        timer_.start(30);
    }

private:
    QTimer timer_;
};

/// What the window shows of one scenario's result.
struct Shown {
    /// The scene nodes that draw the scenario's blocks and its mechanism lines.
    std::vector<SoGroup*> mechanism;
    /// Whether the scenario has a mechanism at all.
    bool hasMechanism = false;
};

class ScenarioTabs : public productguitest::Window {
protected:
    void TearDown() override {
        for (SoGroup* node : kept_)
            node->unref();
        kept_.clear();
        productguitest::Window::TearDown();
    }

    /// The two-scenario cut, copied into the test's folder, opened in the window at Coarse and
    /// solved by F5; with `lockedSecond` the second scenario's set first gives the unfavourable
    /// variable load (the surcharge) the factor 0.
    void solveCut(bool lockedSecond) {
        ASSERT_TRUE(folder.isValid());
        const QString copy = folder.filePath("cut.vireo");
        ASSERT_TRUE(QFile::copy(vireo::test::dataPath("model/cut-with-water-two-scenarios.vireo"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        start({copy});
        window()->resize(1200, 900);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        auto* p = dynamic_cast<in2d::Project*>(form->project());
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->loadCaseCount(), 2);
        p->setNodalDensity(QStringLiteral("Coarse"));
        if (lockedSecond) {
            eng::DesignFactors* factors = p->loadCase(2)->designFactors();
            ASSERT_NE(factors, nullptr);
            ASSERT_NE(factors, p->loadCase(1)->designFactors());
            factors->setUnfavourableVariable(0.0);
        }
        form->modified(false);
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_F5);
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        // The window shows the solved copy of the project drawn.
        ASSERT_NE(form->project(), p);
        ASSERT_TRUE(form->project()->isLocked());
        ASSERT_TRUE(form->isSolved());
        QTest::qWait(50);
    }

    ult::Project* project() const { return dynamic_cast<ult::Project*>(form->project()); }
    ovk::ScenarioTabs* tabs() const { return form->scenarioTabs(); }
    ovk::NLSlider* slider() const { return form->magnificationSlider(); }
    QString status() const { return static_cast<QMainWindow*>(window())->statusBar()->currentMessage(); }

    /// The scene nodes that draw the scenario's mechanism (its blocks and its lines; outer blocks
    /// are not drawn), kept alive for the checks; the scenario is the one shown.
    Shown shownOf(int number) {
        Shown out;
        ult::LoadCase* lc = project()->loadCase(static_cast<unsigned>(number));
        out.hasMechanism = lc->status() == 2;
        std::vector<kfx::Object*> parts;
        for (kfx::Shape* block : lc->solids()->elements())
            parts.push_back(block);
        if (auto* scenario = dynamic_cast<lo::Scenario*>(lc))
            for (kfx::Shape* line : scenario->lines()->elements())
                parts.push_back(line);
        for (kfx::Object* part : parts)
            if (auto* view = dynamic_cast<so::Base*>(part->view());
                view && view->rootGroup() && inScene({view->rootGroup()}) == 1) {
                view->rootGroup()->ref();
                kept_.push_back(view->rootGroup());
                out.mechanism.push_back(view->rootGroup());
            }
        return out;
    }
    /// How many of the nodes the viewer's scene holds.
    int inScene(const std::vector<SoGroup*>& nodes) const {
        return viewertest::nodesInScene(form->productViewer()->getSceneGraph(), nodes);
    }
    /// The solid zones of the model whose region the scene draws.
    int zonesDrawn() const {
        std::vector<SoGroup*> regions;
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && zone->is2D())
                if (auto* view = dynamic_cast<so::Base*>(zone->firstShape()->view());
                    view && view->rootGroup())
                    regions.push_back(view->rootGroup());
        return inScene(regions);
    }
    /// Every point of the model's zones and every place of its load arrows, in a fixed order (m).
    std::vector<double> modelCoordinates() const {
        std::vector<double> out;
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part))
                for (kfx::Shape* shape : zone->shapes()) {
                    for (const kfx::Point* p : shape->definingPoints())
                        if (p)
                            out.insert(out.end(), {p->x(), p->y(), p->z()});
                    for (const kfx::MarkerView* marker : shape->internalMarkers()) {
                        const geometry::Point at = marker->translation();
                        out.insert(out.end(), {at.x(), at.y(), at.z()});
                    }
                }
        return out;
    }
    /// Where the load arrows of the model are drawn off their places (m), one per arrow.
    std::vector<double> arrowShifts() const {
        std::vector<double> out;
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part))
                for (kfx::Shape* shape : zone->shapes())
                    for (const kfx::MarkerView* marker : shape->internalMarkers())
                        out.push_back(marker->shownOffset().length());
        return out;
    }
    static double largest(const std::vector<double>& values) {
        double m = 0.0;
        for (double v : values)
            m = std::max(m, v);
        return m;
    }
    /// Clicks the tab of scenario `number` (1-based).
    void clickTab(int number) {
        ASSERT_GE(tabs()->count(), number);
        QTest::mouseClick(tabs(), Qt::LeftButton, Qt::NoModifier, tabs()->tabRect(number - 1).center());
        QTest::qWait(50);
    }
    /// The slider to its end by the End key, as the user does it.
    void magnifyFully() {
        ASSERT_TRUE(slider()->isEnabled());
        slider()->setFocus();
        QTest::keyClick(slider(), Qt::Key_End);
        QTest::qWait(50);
        ASSERT_EQ(slider()->value(), slider()->maximum());
    }
    QString solvedText(const QString& result) const {
        return result + QStringLiteral(". Solved. You must click 'Unlock' before editing properties.");
    }
    QString factorText(int number) const {
        ult::LoadCase* lc = project()->loadCase(static_cast<unsigned>(number));
        return QStringLiteral("Adequacy factor on applied load(s) is %1 (Scenario %2)")
            .arg(QString::number(lc->solvedValue(), 'g', 4))
            .arg(number);
    }
    /// The tab of scenario `number` is current and the model shows that scenario alone: its own
    /// mechanism drawn, the other's not.
    void expectShows(int number, const Shown& own, const Shown& other) {
        EXPECT_EQ(tabs()->currentIndex(), number - 1);
        EXPECT_EQ(form->currentLoadCase(), number) << "the spin box";
        EXPECT_EQ(project()->currentLoadCase(), project()->loadCase(static_cast<unsigned>(number)));
        EXPECT_EQ(inScene(own.mechanism), static_cast<int>(own.mechanism.size()));
        EXPECT_EQ(inScene(other.mechanism), 0) << "nothing of the other scenario's mechanism is drawn";
    }

    QTemporaryDir folder;
    AcceptModals modals;

private:
    std::vector<SoGroup*> kept_;
};

// Both scenarios have a result and the second is critical: the solve ends on its tab, marked. The
// first tab shows the first scenario's blocks, lines, factor and magnification; the second its
// own again; and every coordinate of the model, and of the load arrows, is as it was.
TEST_F(ScenarioTabs, EachTabShowsItsOwnScenariosMechanismFactorAndMagnification) {
    solveCut(false);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(project()->activeLoadCaseNumber(), 2) << "the second scenario is critical";
    ASSERT_TRUE(tabs()->isVisible());
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0), "Scenario 1");
    EXPECT_EQ(tabs()->tabText(1), "Scenario 2*");
    const Shown second = shownOf(2);
    ASSERT_TRUE(second.hasMechanism);
    ASSERT_FALSE(second.mechanism.empty());
    const std::vector<double> before = modelCoordinates();
    ASSERT_FALSE(before.empty());

    clickTab(1);
    const Shown first = shownOf(1);
    ASSERT_TRUE(first.hasMechanism);
    ASSERT_FALSE(first.mechanism.empty());
    expectShows(1, first, second);
    EXPECT_EQ(zonesDrawn(), 0) << "the blocks stand in for the zones";
    EXPECT_EQ(status(), solvedText(factorText(1)));
    EXPECT_EQ(slider()->value(), 0);
    EXPECT_EQ(largest(arrowShifts()), 0.0);
    magnifyFully();
    const double firstShift = largest(arrowShifts());
    EXPECT_GT(firstShift, 0.0) << "the surcharge rides on the first scenario's blocks";
    EXPECT_EQ(tabs()->currentIndex(), 0) << "the magnification keeps the tab";
    EXPECT_EQ(tabs()->tabText(1), "Scenario 2*") << "and the mark";

    clickTab(2);
    expectShows(2, second, first);
    EXPECT_EQ(status(), solvedText(factorText(2)));
    EXPECT_EQ(slider()->value(), 0) << "the second scenario was never magnified";
    EXPECT_EQ(largest(arrowShifts()), 0.0) << "no arrow is drawn where the first scenario's blocks took it";

    clickTab(1);
    expectShows(1, first, second);
    EXPECT_EQ(slider()->value(), slider()->maximum()) << "the first scenario keeps its magnification";
    EXPECT_DOUBLE_EQ(largest(arrowShifts()), firstShift);
    EXPECT_EQ(status(), solvedText(factorText(1)));

    // Back at rest on the first scenario's tab: the model is as it was drawn.
    slider()->setFocus();
    QTest::keyClick(slider(), Qt::Key_Home);
    clickTab(2);
    EXPECT_EQ(modelCoordinates(), before);
}

// A scenario magnified, the project unlocked and solved again: the second solve makes each
// scenario current and the critical one shows its blocks at rest while it runs on its worker
// thread. The load arrows the first solve's blocks carried keep their shift nodes; only the window
// moves them (the fixture's watch fails the case otherwise).
TEST_F(ScenarioTabs, ASolveAfterAMagnifiedScenarioLeavesTheArrowsToTheWindow) {
    solveCut(false);
    if (HasFatalFailure())
        return;
    clickTab(1);
    magnifyFully();
    ASSERT_GT(largest(arrowShifts()), 0.0) << "the surcharge rides on the first scenario's blocks";
    form->unlockAction->trigger();
    QTest::qWait(100);
    ASSERT_FALSE(project()->isLocked());
    EXPECT_EQ(largest(arrowShifts()), 0.0);
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_F5);
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    ASSERT_TRUE(project()->isLocked());
    EXPECT_EQ(sceneWatch->foreignChanges(), 0) << sceneWatch->firstForeignStack().toStdString();
    EXPECT_EQ(project()->activeLoadCaseNumber(), 2);
    EXPECT_EQ(largest(arrowShifts()), 0.0) << "the critical scenario is shown at rest";
}

// The second scenario has no result: the solve ends on the first tab, marked. The second tab shows no
// mechanism at all (none of the first's, the zones drawn, the surcharge in place, nothing to
// magnify) and says why it has no factor; the first tab shows its result again.
TEST_F(ScenarioTabs, ATabOfAScenarioWithoutResultShowsNoMechanism) {
    solveCut(true);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(project()->activeLoadCaseNumber(), 1);
    ASSERT_EQ(tabs()->count(), 2);
    EXPECT_EQ(tabs()->tabText(0), "Scenario 1*");
    EXPECT_EQ(tabs()->tabText(1), "Scenario 2");
    EXPECT_EQ(project()->loadCase(2)->noResultText(), "locked");
    const Shown first = shownOf(1);
    ASSERT_TRUE(first.hasMechanism);
    ASSERT_FALSE(first.mechanism.empty());
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(inScene(first.mechanism), static_cast<int>(first.mechanism.size()));
    magnifyFully();
    const double firstShift = largest(arrowShifts());
    EXPECT_GT(firstShift, 0.0);

    clickTab(2);
    const Shown second = shownOf(2);
    EXPECT_FALSE(second.hasMechanism);
    EXPECT_TRUE(second.mechanism.empty());
    expectShows(2, second, first);
    EXPECT_GT(zonesDrawn(), 0) << "the model is drawn in place of a mechanism";
    EXPECT_EQ(largest(arrowShifts()), 0.0) << "the surcharge is drawn where the model has it";
    EXPECT_EQ(slider()->value(), 0);
    EXPECT_FALSE(slider()->isEnabled()) << "nothing to magnify";
    EXPECT_FALSE(form->playAnimationAction->isEnabled());
    EXPECT_EQ(status(),
              solvedText("Adequacy factor on applied load(s) could not be computed (Scenario 2: locked)"));

    clickTab(1);
    expectShows(1, first, second);
    EXPECT_EQ(zonesDrawn(), 0);
    EXPECT_TRUE(slider()->isEnabled());
    EXPECT_TRUE(form->playAnimationAction->isEnabled());
    EXPECT_EQ(slider()->value(), slider()->maximum());
    EXPECT_DOUBLE_EQ(largest(arrowShifts()), firstShift);
    EXPECT_EQ(status(), solvedText(factorText(1)));
}

// The report's picture of the solved cut: the water's shading is translucent over the soil, so
// the slip-line that runs along the water line, on the interface of the two soils, is seen in the
// picture as on screen (it was hidden under an opaque band of the water line's colour as wide as
// the model was long in metres, in pixels).
TEST_F(ScenarioTabs, TheReportsPictureShowsTheMechanismThroughTheWater) {
    solveCut(false);
    const QString file = folder.filePath("solved.png");
    ASSERT_EQ(kfx::ReportData::pictures().saveSolvedView(*form->project(), 600, 400, file),
              kfx::ReportPictures::Result::Saved);
    QImage picture(file);
    ASSERT_FALSE(picture.isNull());
    {
        // As a document shows it: on white paper.
        QImage paper(picture.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(0, 0, picture);
        painter.end();
        picture = paper;
    }

    // Where the generator's camera put a model point in the picture: the render (drawn again as
    // the picture's was), cropped as the export crops it, scaled to fit 600 x 400.
    ovk::ImageGenerator& generator = ovk::ImageGenerator::instance();
    ASSERT_TRUE(generator.isOffScreen());
    const SbViewportRegion region = generator.viewport();
    const double W = region.getViewportSizePixels()[0], H = region.getViewportSizePixels()[1];
    QPointF topLeft, bottomRight;
    const QImage rendered = generator.render(true, false);
    generator.contentBounds(topLeft, bottomRight);
    const QRect crop =
        ovk::BaseViewer::exportedRect(rendered, qRgb(255, 255, 255), QRectF(topLeft, bottomRight));
    ASSERT_FALSE(crop.isEmpty());
    const int x0 = crop.x(), y0 = crop.y();
    const double scale = std::min(600.0 / crop.width(), 400.0 / crop.height());
    SbViewVolume volume = generator.camera()->getViewVolume(region.getViewportAspectRatio());
    if (region.getViewportAspectRatio() < 1.0f)
        volume.scale(1.0f / region.getViewportAspectRatio());
    const auto pixel = [&](double x, double y) {
        SbVec3f s;
        volume.projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0.0f), s);
        return QPointF((s[0] * W - x0) * scale, ((1.0 - s[1]) * H - y0) * scale);
    };
    const auto isWater = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 100 && qGreen(c) > 150; };
    // The mechanism's ink: its dark lines (tinted dark teal where the water's shading lies over
    // them) and the green node markers on them.
    const auto isLine = [](QRgb c) {
        return (qRed(c) < 110 && qGreen(c) < 130 && qBlue(c) < 130) ||
               (qGreen(c) > 180 && qRed(c) < 80 && qBlue(c) < 130);
    };

    // The edges of the shown scenario's moving blocks on the water line (y = 10 m): the slip-line
    // along the interface.
    ult::LoadCase* shown = project()->currentLoadCase();
    ASSERT_NE(shown, nullptr);
    int samples = 0, seen = 0;
    for (kfx::Shape* shape : shown->solids()->elements()) {
        auto* block = dynamic_cast<dlo::Solid*>(shape);
        if (!block || block->isFixed())
            continue;
        for (int i = 0; i < block->numPoints(); ++i) {
            const kfx::Point* a = block->point(i);
            const kfx::Point* b = block->point((i + 1) % block->numPoints());
            if (std::abs(a->y() - 10.0) > 1e-6 || std::abs(b->y() - 10.0) > 1e-6)
                continue;
            const QPointF pa = pixel(a->x(), a->y()), pb = pixel(b->x(), b->y());
            const int steps = static_cast<int>(QLineF(pa, pb).length());
            // Across the line at each pixel along it: the line or a node marker on it.
            for (int k = steps / 4; k <= 3 * steps / 4; ++k) {
                const QPointF at = pa + (pb - pa) * (static_cast<double>(k) / std::max(1, steps));
                bool dark = false;
                for (int dy = -2; dy <= 2 && !dark; ++dy) {
                    const QPoint p(qRound(at.x()), qRound(at.y()) + dy);
                    dark = picture.rect().contains(p) && isLine(picture.pixel(p));
                }
                ++samples;
                seen += dark ? 1 : 0;
            }
        }
    }
    ASSERT_GT(samples, 20) << "a slip-line runs along the water line";
    EXPECT_GT(seen, 0.95 * samples) << seen << " of " << samples;

    // No row of the picture is a band of the water's colour.
    for (int y = 0; y < picture.height(); ++y) {
        int water = 0;
        for (int x = 0; x < picture.width(); ++x)
            water += isWater(picture.pixel(x, y)) ? 1 : 0;
        EXPECT_LT(water, picture.width() / 2) << "row " << y;
    }
}

} // namespace
