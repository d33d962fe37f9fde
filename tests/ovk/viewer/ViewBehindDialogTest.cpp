// The solved view behind a question or a dialog of the window: while the box is open, a redraw of
// the view (an expose, an idle redraw) draws the same picture as before it opened.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "kfx/report/writers/ReportWriters.h"
#include "ovk/FormViewer.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/viewer/ModalAnswerer.h"
#include "ovk/viewer/WizardSteps.h"
#include "product/WizardData.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"
#include "product/gui/WizardAnalysisTab.h"
#include "ult/Project.h"
#include "ult/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGLWidget>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace viewbehinddialogtest {

class ViewBehindDialog : public productguitest::Window {
protected:
    vireo::DesignViewer* viewer() const { return form->productViewer(); }

    /// The footing the wizard builds at its coarsest density, solved, the whole model in view.
    void solvedFooting() {
        start();
        window()->resize(1100, 800);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        ult::Settings::instance()->setAnimateAfterSolve(false);
        answerer.handler = [](QWidget* modal) {
            return qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<vireo::Wizard*>(modal);
        };
        form->newAction->trigger();
        QTest::qWait(100);
        vireo::Wizard* wizard = viewertest::wizardAtAnalysisPage(*form, vireo::VerticallyLoadedFooting);
        ASSERT_NE(wizard, nullptr);
        wizard->analysisTab()->nodesCombo->setCurrentIndex(0);
        QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
        ASSERT_TRUE(wizard->built());
        answerer.handler = nullptr;
        QTest::qWait(500);
        QTRY_VERIFY_WITH_TIMEOUT(form->solveAction->isEnabled(), 5000);
        form->solveAction->trigger();
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        auto* p = dynamic_cast<ult::Project*>(form->project());
        ASSERT_TRUE(p && p->isLocked()) << answerer.texts.join('\n').toStdString();
        form->viewer()->zoomAll();
        QTest::qWait(100);
    }
    /// The view drawn now, read back from its frame buffer.
    QImage shown() {
        viewer()->render();
        return static_cast<QGLWidget*>(viewer()->getGLWidget())->grabFrameBuffer();
    }

    viewertest::ModalAnswerer answerer;
};

/// Pixels in which two pictures of one size differ.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return n;
}

// Behind the boxes of Analysis > Report... (the first report's header and footer, then its
// options) and of File > Export > Geometry... on a solved model, a redraw draws the picture the
// user had. The report's picture of the model turned the viewer's own camera to a zoomed-out front
// view and left it so: the window behind the report, and behind every box after it, showed that
// view in place of the user's.
TEST_F(ViewBehindDialog, ARedrawWhileABoxIsOpenDrawsTheSolvedPictureAsBefore) {
    // The report writers, as the program registers them at its start.
    kfx::registerReportWriters();
    solvedFooting();
    const QImage before = shown();
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(differingPixels(shown(), before), 0) << "two redraws without a box draw one picture";

    struct Route {
        const char* name;
        QAction* action;
        /// The box the route shows (its text or its title begins so).
        QString box;
    };
    const std::vector<Route> routes = {
        {"Analysis > Report...", form->reportAction, QStringLiteral("Report Options")},
        {"File > Export > Geometry...", form->dxfExportAction,
         QStringLiteral("The project is currently in a solved state.")}};
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        std::vector<std::pair<QString, int>> during;
        answerer.handler = [&](QWidget* modal) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            const QString what = box ? box->text() : modal->windowTitle();
            during.emplace_back(what, differingPixels(shown(), before));
            return false;
        };
        ASSERT_TRUE(route.action->isEnabled());
        route.action->trigger();
        QTest::qWait(300);
        answerer.handler = nullptr;
        if (ovk::ReportViewWindow* report = form->reportWindow()) {
            report->setOpenerProgram(QStringLiteral("/bin/true"));
            report->hide();
        }
        EXPECT_TRUE(std::any_of(during.begin(), during.end(),
                                [&route](const auto& seen) { return seen.first.startsWith(route.box); }))
            << "the box opened: " << route.box.toStdString();
        for (const auto& [what, differing] : during)
            EXPECT_EQ(differing, 0) << "behind: " << what.toStdString();
        EXPECT_EQ(differingPixels(shown(), before), 0) << "after the boxes closed";
    }
}

} // namespace viewbehinddialogtest
