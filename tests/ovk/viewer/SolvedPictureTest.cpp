// The picture of a solved model, read by its pixels: the mechanism's blocks are drawn as their
// outlines, and no node, twin point or block corner is a dot of its own unless Show Nodes is on.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "lo/Project.h"
#include "ovk/FormViewer.h"
#include "product/gui/DesignViewer.h"
#include "ult/Project.h"
#include "ult/Settings.h"

#include <QAction>
#include <QFile>
#include <QGLWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using productguitest::example;

class SolvedPicture : public productguitest::Window {
protected:
    /// The example copied into the test's folder, opened at the target number of nodes.
    void open(const char* file, unsigned refinement) {
        ASSERT_TRUE(folder.isValid());
        const QString copy = folder.filePath(QString::fromLatin1(file));
        ASSERT_TRUE(QFile::copy(example(file), copy));
        start({copy});
        window()->resize(1100, 800);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        auto* p = dynamic_cast<lo::Project*>(form->project());
        ASSERT_NE(p, nullptr);
        p->setRefinement(refinement);
        form->modified(false);
    }
    void solveByKey() {
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_F5);
        ASSERT_TRUE(vireotest::waitForSolve(*form));
    }
    QImage shown() {
        form->productViewer()->render();
        QTest::qWait(100);
        return static_cast<QGLWidget*>(form->productViewer()->getGLWidget())->grabFrameBuffer();
    }
    /// Pixels in the pure green that a point's view draws with (the colour of nodes and corners).
    static int dotPixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xffffff) == 0x00ff00;
        return n;
    }

    QTemporaryDir folder;
};

// After a solve the nodes along every boundary were ringed by green dots with Show Nodes off: the
// corners of the mechanism's blocks (one at every node along their faces) and the twin points on
// the zones' outlines got views of their own when the solve's views were made.
TEST_F(SolvedPicture, WithShowNodesOffNoNodeOrCornerIsADot) {
    open("anchor.vireo", 150);
    ult::Settings::instance()->setAnimateAfterSolve(false);
    solveByKey();
    ASSERT_TRUE(form->project()->isLocked());
    form->viewer()->zoomAll();
    ASSERT_FALSE(form->showNodesAction->isChecked());
    // A slip-line whose arc reaches a limit of its angle is drawn in the same pure green: the
    // slip-lines are out of sight for this picture.
    ASSERT_TRUE(form->showConnectionsAction->isChecked());
    form->showConnectionsAction->trigger();
    const QImage plain = shown();
    EXPECT_EQ(dotPixels(plain), 0) << "no dot with Show Nodes off";

    // The nodes still come and go with the toggle.
    form->showNodesAction->trigger();
    ASSERT_TRUE(form->showNodesAction->isChecked());
    EXPECT_NE(shown(), plain) << "Show Nodes shows the nodes";
    form->showNodesAction->trigger();
    EXPECT_EQ(shown(), plain) << "and hides them again";
}

} // namespace
