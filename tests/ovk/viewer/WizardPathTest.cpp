// The wizards as a new user meets them in the program's window: each kind chosen in the project
// selector, one value typed on its geometry page (in feet for one kind), every page stepped
// through with Next, Finish; the model in the viewer matches its builder's model of the same
// values, a slope made so solves, and the selector offers a kind's earlier values.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "eng/Zone.h"
#include "kfx/app/Settings.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "lo/Project.h"
#include "ovk/NumericEditor.h"
#include "ovk/ProjectExplorer.h"
#include "ovk/Viewer.h"
#include "product/Project.h"
#include "product/WizardInput.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/GeometryPages.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/ShownProject.h"
#include "product/gui/Wizard.h"
#include "product/gui/WizardAnalysisTab.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGLWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

/// Answers every modal window but the project selector while it lives: a question about saving
/// with No, anything else (a builder's warning, the quick tips) by accepting it; keeps the texts.
class ModalAnswerer {
public:
    ModalAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    QStringList texts;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            if (QAbstractButton* no = box->button(QMessageBox::No)) {
                no->click();
                return;
            }
            box->accept();
            return;
        }
        // The project selector and the wizard (modal while it is open) are the user's own
        // choices: the test makes them.
        if (qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<ovk::Wizard*>(modal))
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            texts << dialog->windowTitle();
            dialog->accept();
        }
    }
    QTimer timer_;
};

struct PathCase {
    int kind;
    const char* editor; ///< the geometry field typed in
    const char* typed;  ///< what is typed, in the display unit
    bool imperial;      ///< the display unit is feet
    std::function<void(vireo::WizardInput&)> sameValue;
};

const double foot = 0.3048;

const PathCase pathCases[] = {
    {vireo::VerticallyLoadedFooting, "lineEditFootingWidth", "1.5", false,
     [](vireo::WizardInput& in) { in.footing.footingWidth = 1.5; }},
    {vireo::LaterallyLoadedFooting, "lineEditSoilWidth", "1", false,
     [](vireo::WizardInput& in) { in.footing.soilWidth = 1.0; }},
    {vireo::SimpleFooting, "lineEditFootingWidth", "2", false,
     [](vireo::WizardInput& in) { in.footing.footingWidth = 2.0; }},
    {vireo::GravityWall, "lineEditWallHeight", "12.5", true,
     [](vireo::WizardInput& in) { in.wall.wallHeight = 12.5 * foot; }},
    {vireo::StemWall, "lineEditHeelHeight", "0.6", false,
     [](vireo::WizardInput& in) { in.wall.heelHeight = 0.6; }},
    {vireo::Pipeline, "lineEditDc", "3", false, [](vireo::WizardInput& in) { in.pipe.depthAbove = 3.0; }},
    {vireo::ProppedWall, "lineEditHw", "9", false,
     [](vireo::WizardInput& in) { in.propped.wallHeight = 9.0; }},
    {vireo::Slope, "lineEditHs", "6", false, [](vireo::WizardInput& in) { in.slope.hs = 6.0; }},
    {vireo::GabionWall, "lineEditGabionAwidth", "6", false,
     [](vireo::WizardInput& in) { in.gabion.layerAWidth = 6.0; }},
    {vireo::ReinforcedSoilWall, "lineEditRSWAwidth", "5", false,
     [](vireo::WizardInput& in) { in.reinforcedSoil.layerAWidth = 5.0; }},
    {vireo::SheetPileWall, "lineEditSPfootingDepth", "3", false,
     [](vireo::WizardInput& in) { in.sheetPile.pilingDepth = 3.0; }},
};

/// What a model is made of: solids, boundaries, vertices and material entries, and the area and
/// extent of its solids (mm).
struct ModelCount {
    int solids = 0, boundaries = 0, vertices = 0, materials = 0;
    long long area = 0, width = 0, height = 0;
    bool operator==(const ModelCount&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ModelCount& c) {
    return out << c.solids << " solids, " << c.boundaries << " boundaries, " << c.vertices << " vertices, "
               << c.materials << " materials, area " << c.area << " mm2 in " << c.width << " x " << c.height
               << " mm";
}

class WizardPath : public productguitest::Window {
protected:
    vireo::Project* project() const { return vireo::shownProject(); }

    ModelCount count() const {
        ModelCount c;
        double area = 0, left = 1e30, right = -1e30, bottom = 1e30, top = -1e30;
        for (kfx::Part* part : project()->parts.elements()) {
            auto* zone = dynamic_cast<eng::Zone*>(part);
            if (!zone)
                continue;
            c.solids += zone->is2D();
            c.boundaries += zone->is1D();
            c.vertices += zone->is0D();
            auto* polygon = zone->is2D() ? dynamic_cast<kfx::Polygon*>(zone->firstShape()) : nullptr;
            if (!polygon)
                continue;
            const int n = polygon->numPoints();
            double twice = 0;
            for (int i = 0; i < n; ++i) {
                const kfx::Point* p = polygon->point(i);
                const kfx::Point* q = polygon->point((i + 1) % n);
                twice += p->x() * q->y() - q->x() * p->y();
                left = std::min(left, p->x());
                right = std::max(right, p->x());
                bottom = std::min(bottom, p->y());
                top = std::max(top, p->y());
            }
            area += std::abs(twice) / 2;
        }
        c.materials = project()->defaultPhysicalDefinitions().count();
        c.area = std::llround(area * 1e6);
        if (c.solids > 0) {
            c.width = std::llround((right - left) * 1e3);
            c.height = std::llround((top - bottom) * 1e3);
        }
        return c;
    }

    /// File > New: the project selector, over the open project until a kind is chosen.
    vireo::ProjectSelectorDialog* newProject() {
        form->newAction->trigger();
        QCoreApplication::processEvents();
        return form->projectSelector();
    }

    /// Types into a field as a user does: the old text selected and replaced.
    static void type(ovk::NumericEditor* editor, const QString& text) {
        QLineEdit* line = editor->editor();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
    }

    /// The window and its viewer as the screen shows them; saved when a folder for pictures is
    /// named in VIREO_TEST_PICTURES.
    QImage grabWindow(const QString& name) {
        QTest::qWait(100);
        if (auto* viewer = form->productViewer())
            viewer->render();
        QCoreApplication::processEvents();
        QImage image = window()->screen()->grabWindow(window()->winId()).toImage();
        save(image, name);
        return image;
    }
    static void save(const QImage& image, const QString& name) {
        const QString folder = qEnvironmentVariable("VIREO_TEST_PICTURES");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            image.save(folder + '/' + name + ".png");
    }
    /// The viewer's picture: its pixels that differ from its background colour, and their extent.
    QImage grabViewer() {
        auto* viewer = form->productViewer();
        viewer->render();
        return static_cast<QGLWidget*>(viewer->getGLWidget())->grabFrameBuffer();
    }
    static QRect drawn(const QImage& image) {
        const QRgb background = image.pixel(2, 2);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

TEST_F(WizardPath, EachKindIsMadeFromTheSelectorThroughItsPagesAndMatchesItsBuilder) {
    start();
    window()->resize(1200, 900);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    ModalAnswerer answerer;
    kfx::Settings* settings = kfx::Settings::instance();
    ASSERT_NE(settings, nullptr);

    for (const PathCase& c : pathCases) {
        SCOPED_TRACE(vireo::projectKindTitle(c.kind).toStdString());
        settings->setImperialUnits(c.imperial);

        // Through the selector and the wizard's pages.
        vireo::ProjectSelectorDialog* selector = newProject();
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(selector->isVisible()) << answerer.texts.join('\n').toStdString();
        const ModelCount empty = count();
        const QImage before = grabViewer();
        selector->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::rowOfWizardKind(c.kind));
        QTest::mouseClick(selector->okPushButton(), Qt::LeftButton);
        auto* wizard = qobject_cast<vireo::Wizard*>(form->wizardOfKind(c.kind));
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
        EXPECT_EQ(wizard->windowTitle(), vireo::projectKindTitle(c.kind));
        const QString base = QString("kind%1-").arg(c.kind, 2, 10, QChar('0'));
        save(wizard->grab().toImage(), base + "0-project");

        QTest::mouseClick(wizard->buttonNext, Qt::LeftButton);
        ASSERT_EQ(wizard->currentPage(), vireo::Wizard::GeometryPage);
        auto* field = wizard->page(vireo::Wizard::GeometryPage)->findChild<ovk::NumericEditor*>(c.editor);
        ASSERT_NE(field, nullptr) << c.editor;
        // Fields hidden on the first inner tab are typed on the tab that shows them.
        for (int step = 0; step < 4 && !field->isVisible(); ++step)
            QTest::mouseClick(wizard->buttonNext, Qt::LeftButton);
        ASSERT_TRUE(field->isVisible()) << c.editor;
        if (c.imperial) {
            bool feet = false;
            for (QLabel* label : wizard->page(vireo::Wizard::GeometryPage)->findChildren<QLabel*>())
                feet = feet || label->text().contains("(ft)");
            EXPECT_TRUE(feet) << "the labels name the display unit";
        }
        type(field, c.typed);
        save(wizard->grab().toImage(), base + "1-geometry");

        // Next through every page and inner tab to the last page.
        int lastPage = -1;
        for (int step = 0; step < 40 && wizard->currentPage() != vireo::Wizard::AnalysisPage; ++step) {
            if (wizard->currentPage() != lastPage) {
                lastPage = wizard->currentPage();
                save(wizard->grab().toImage(), base + QString::number(lastPage) + "-" +
                                                   wizard->listGlobalOptions->item(lastPage)->text());
            }
            QTest::mouseClick(wizard->buttonNext, Qt::LeftButton);
        }
        ASSERT_EQ(wizard->currentPage(), vireo::Wizard::AnalysisPage);
        vireo::WizardAnalysisTab* analysis = wizard->analysisTab();
        if (c.kind == vireo::Slope)
            analysis->nodesCombo->setCurrentIndex(0); // Coarse, for the solve below
        save(wizard->grab().toImage(), base + "5-analysis");
        QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
        ASSERT_TRUE(wizard->built()) << answerer.texts.join('\n').toStdString();
        EXPECT_FALSE(wizard->isVisible());

        const ModelCount made = count();
        EXPECT_NE(made, empty);
        // The explorer lists what was made.
        auto* explorer = dynamic_cast<ovk::ProjectExplorer*>(form->primaryExplorer());
        ASSERT_NE(explorer, nullptr);
        QTreeView* tree = explorer->findChild<QTreeView*>();
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->isExpanded(tree->model()->index(0, 0))) << "the project's row is open";
        EXPECT_GE(tree->model()->rowCount(tree->model()->index(0, 0)),
                  made.solids + made.boundaries + made.vertices);
        EXPECT_EQ(project()->solveType(), c.kind == vireo::Slope ? 1 : 0);
        EXPECT_EQ(project()->refinement(), c.kind == vireo::Slope ? 250u : 500u);

        // The viewer shows the model, zoomed to fill a good part of it.
        grabWindow(base + "model");
        const QImage after = grabViewer();
        ASSERT_EQ(after.size(), before.size());
        const QRect box = drawn(after);
        EXPECT_GT(box.width(), after.width() / 3) << "the model fills the view";
        EXPECT_GT(box.height(), after.height() / 4) << "the model fills the view";
        EXPECT_NE(after, before);

        if (c.kind == vireo::Slope) {
            window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
            QTest::keyClick(window(), Qt::Key_F5);
            ASSERT_TRUE(vireotest::waitForSolve(*form));
            auto* p = dynamic_cast<lo::Project*>(form->project());
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(p->isLocked()) << "F5 solved and showed the mechanism";
            // The slope's analysis factors the strengths: its answer is the factor on strength.
            const double factor = p->factorOnStrength();
            RecordProperty("slopeAdequacyFactor", QString::number(factor).toStdString());
            EXPECT_TRUE(std::isfinite(factor));
            EXPECT_GT(factor, 0.0);
            grabWindow(base + "solved");
            p->setLocked(false);
        }

        // The builder's own model of the same values, in a fresh project. Values shown in feet
        // are read back as shown; the one typed must hold exactly.
        vireo::WizardInput input(c.kind);
        c.sameValue(input);
        if (c.imperial) {
            auto* page =
                static_cast<vireo::WallWizardGeometryTab*>(wizard->page(vireo::Wizard::GeometryPage));
            EXPECT_NEAR(page->wallData().wallHeight, input.wall.wallHeight, 1e-9);
            input.wall = page->wallData();
        }
        // The open project stays until a kind is chosen: the unknown kind starts an empty one.
        vireo::ProjectSelectorDialog* fresh = newProject();
        ASSERT_NE(fresh, nullptr);
        fresh->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::UnknownRow);
        QTest::mouseClick(fresh->okPushButton(), Qt::LeftButton);
        ASSERT_TRUE(project()->isEmpty());
        input.build(*project());
        EXPECT_EQ(made, count()) << "the builder's model of the same values";
    }
    settings->setImperialUnits(false);

    // The selector offers the values entered before for a kind already made: the slope's wizard
    // shows its typed height again, and without the offer a fresh one shows the default.
    for (const bool previous : {true, false}) {
        vireo::ProjectSelectorDialog* selector = newProject();
        ASSERT_NE(selector, nullptr);
        selector->listWidget()->setCurrentRow(vireo::ProjectSelectorDialog::rowOfWizardKind(vireo::Slope));
        QCheckBox* usePrevious = selector->usePreviousValuesCheckBox();
        ASSERT_TRUE(usePrevious->isEnabled());
        EXPECT_FALSE(usePrevious->isChecked());
        if (previous)
            QTest::mouseClick(usePrevious, Qt::LeftButton, Qt::NoModifier,
                              QPoint(5, usePrevious->height() / 2));
        EXPECT_EQ(usePrevious->isChecked(), previous);
        QTest::mouseClick(selector->okPushButton(), Qt::LeftButton);
        auto* wizard = qobject_cast<vireo::Wizard*>(form->wizardOfKind(vireo::Slope));
        ASSERT_NE(wizard, nullptr);
        auto* height =
            wizard->page(vireo::Wizard::GeometryPage)->findChild<ovk::NumericEditor*>("lineEditHs");
        ASSERT_NE(height, nullptr);
        EXPECT_DOUBLE_EQ(height->value(), previous ? 6.0 : 5.0);
        QTest::mouseClick(wizard->buttonCancel, Qt::LeftButton);
    }
}

} // namespace
