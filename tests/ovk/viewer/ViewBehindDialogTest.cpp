// The solved view behind a question or a dialog of the window: while the box is open, a redraw of
// the view (an expose, an idle redraw) draws the same picture as before it opened.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "common/FileDialogAnswer.h"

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
#include <QFile>
#include <QFileDialog>
#include <QGLWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace viewbehinddialogtest {

class ViewBehindDialog : public productguitest::Window {
protected:
    vireo::DesignViewer* viewer() const { return form->productViewer(); }

    /// The footing the wizard builds at its coarsest density, not solved, the whole model in view.
    void drawnFooting() {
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
        form->viewer()->zoomAll();
        QTest::qWait(100);
    }
    /// The footing of drawnFooting, solved, the whole model in view.
    void solvedFooting() {
        drawnFooting();
        if (HasFatalFailure())
            return;
        solve();
    }
    void solve() {
        form->solveAction->trigger();
        ASSERT_TRUE(vireotest::waitForSolve(*form));
        auto* p = dynamic_cast<ult::Project*>(form->project());
        ASSERT_TRUE(p && p->isLocked()) << answerer.texts.join('\n').toStdString();
        form->viewer()->zoomAll();
        QTest::qWait(100);
    }
    /// The view drawn now, read back from its frame buffer. The buffer is first filled with a
    /// colour the view never draws, so that a redraw that draws nothing does not read as the
    /// picture the last one left there.
    QImage shown() {
        auto* gl = static_cast<QGLWidget*>(viewer()->getGLWidget());
        gl->makeCurrent();
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        viewer()->render();
        return gl->grabFrameBuffer();
    }

    viewertest::ModalAnswerer answerer;
    QTemporaryDir folder;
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

// The file dialogs of File > Save As... and File > Open..., shown over the model as drawn and,
// for Open, over the solved model: while each is open, and after it has closed, a redraw of the
// view draws the picture the user had. The save goes through, so the picture of the project
// that the file keeps is rendered (off screen) between the dialog and the redraw after it.
TEST_F(ViewBehindDialog, AFileDialogOverTheViewLeavesItsPictureAsItWas) {
    ASSERT_TRUE(folder.isValid());
    drawnFooting();
    const QString saved = folder.filePath(QStringLiteral("footing.vireo"));

    struct Route {
        const char* name;
        QAction* action;
        bool solved;
        /// The title of the file dialog the route shows.
        QString dialog;
    };
    const std::vector<Route> routes = {{"File > Save As... (drawn)", form->saveAsAction, false, "Save"},
                                       {"File > Open... (drawn)", form->openAction, false, "Open"},
                                       {"File > Open... (solved)", form->openAction, true, "Open"}};
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        if (route.solved && !form->unlockAction->isEnabled()) {
            solve();
            ASSERT_FALSE(HasFatalFailure());
        }
        const QImage before = shown();
        ASSERT_FALSE(before.isNull());
        std::vector<std::pair<QString, int>> during;
        answerer.handler = [&](QWidget* modal) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            during.emplace_back(box ? box->text() : modal->windowTitle(), differingPixels(shown(), before));
            // The solved project is not saved before another opens: saving it would unlock it.
            if (box && box->text().startsWith(QStringLiteral("Do you want to save")))
                if (QAbstractButton* no = box->button(QMessageBox::No)) {
                    no->click();
                    return true;
                }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || dialog->acceptMode() != QFileDialog::AcceptSave)
                return false;
            vireo::test::typeNameAndAccept(dialog, saved);
            return true;
        };
        ASSERT_TRUE(route.action->isEnabled());
        route.action->trigger();
        QTest::qWait(300);
        answerer.handler = nullptr;
        EXPECT_TRUE(std::any_of(during.begin(), during.end(),
                                [&route](const auto& seen) { return seen.first == route.dialog; }))
            << "the file dialog opened: " << route.dialog.toStdString();
        for (const auto& [what, differing] : during)
            EXPECT_EQ(differing, 0) << "behind: " << what.toStdString();
        EXPECT_EQ(differingPixels(shown(), before), 0) << "after the dialog closed";
    }
    EXPECT_TRUE(QFile::exists(saved)) << "the save went through";
}

} // namespace viewbehinddialogtest
