// The program's window as a new user meets it, driven by its mouse and keys: started without a
// file it offers the kinds of project; the simple gravity wall chosen, a water table drawn by
// clicks and a double click, the water pressure previewed, the wall solved with F5, a block's
// forces exported from its menu, the report written through its options, and a save into a place
// that cannot be written, which is reported and keeps the mark. Pictures of each stage go to the
// folder named in VIREO_TEST_PICTURES.

#include "common/SolveWait.h"
#include "productgui/WindowFixture.h"

#include "common/FileDialogAnswer.h"

#include "dlo/Solid.h"
#include "in2d/WaterPressureTable.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"
#include "kfx/report/writers/ReportWriters.h"
#include "kfx/shapes/Polygon.h"
#include "lo/Project.h"
#include "lo/Zone.h"
#include "lo/gui/ReportOptionsDialog.h"
#include "ovk/FileDialog.h"
#include "ovk/FormViewer.h"
#include "ovk/ReportViewWindow.h"
#include "ovk/StartUpDialog.h"
#include "product/Project.h"
#include "product/gui/DesignViewer.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/SolidDisplayMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using productguitest::Window;

/// Answers each modal window as it shows with the handler of the stage (or accepts it), and keeps
/// the texts of the message boxes.
class Answerer {
public:
    Answerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(50);
    }
    std::function<bool(QWidget*)> handler;
    QStringList boxes;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_)
            return;
        // The start-up choice and the kinds of project are the user's own: the test makes them.
        if (qobject_cast<ovk::StartUpDialog*>(modal) || qobject_cast<vireo::ProjectSelectorDialog*>(modal))
            return;
        busy_ = true;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
        } else if (qobject_cast<QDialog*>(modal) && !qobject_cast<QFileDialog*>(modal)) {
            // The program's own message windows: their texts are in their labels.
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    boxes << label->text();
        }
        if (!handler || !handler(modal)) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (QAbstractButton* no = box->button(QMessageBox::No))
                    no->click();
                else
                    box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        }
        busy_ = false;
    }
    QTimer timer_;
    bool busy_ = false;
};

class RealPath : public Window {
protected:
    /// The whole screen, saved under the stage's name when pictures are asked for.
    QImage picture(const QString& name) {
        QTest::qWait(300);
        QCoreApplication::processEvents();
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QString folder = qEnvironmentVariable("VIREO_TEST_PICTURES");
        if (!folder.isEmpty())
            image.save(folder + QStringLiteral("/realpath-") + name + QStringLiteral(".png"));
        return image;
    }
    vireo::DesignViewer* viewer() const { return form->productViewer(); }
    QWidget* gl() const { return viewer()->getGLWidget(); }
    QPoint at(double x, double y) const {
        SbVec3f screen;
        viewer()->viewVolume().projectToScreen(SbVec3f(static_cast<float>(x), static_cast<float>(y), 0),
                                               screen);
        const SbVec2s size = viewer()->getViewportRegion().getViewportSizePixels();
        const double r = gl()->devicePixelRatioF();
        return QPoint(static_cast<int>(screen[0] * size[0] / r),
                      static_cast<int>((1 - screen[1]) * size[1] / r));
    }
};

TEST_F(RealPath, FromTheSelectorThroughWaterASolveTheForcesAndTheReportToASaveThatFails) {
    Answerer answerer;
    // The report writers, as the program registers them at its start.
    kfx::registerReportWriters();
    // A new program's start: no earlier start named a file.
    kfx::Application::showStartUpDialogAtStart() = true;
    start();
    window()->resize(1200, 900);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    QTest::qWait(300);
    picture("0-window");
    // Started without a file: the start-up choice is offered, and a new project leads to the
    // kinds of project.
    auto* startUp = window()->findChild<ovk::StartUpDialog*>();
    ASSERT_NE(startUp, nullptr) << "the start-up choice is made";
    EXPECT_TRUE(startUp->isVisible());
    startUp->raise();
    picture("1-start-up");
    startUp->newProjectRadioButton()->setChecked(true);
    startUp->okButton()->click();
    QTest::qWait(200);
    vireo::ProjectSelectorDialog* selector = form->projectSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->isVisible()) << "the window offers the kinds of project";
    picture("2-selector");
    const QList<QListWidgetItem*> wall =
        selector->listWidget()->findItems("Simple Gravity Wall", Qt::MatchExactly);
    ASSERT_EQ(wall.size(), 1);
    selector->listWidget()->setCurrentItem(wall.front());
    selector->okPushButton()->click();
    QTest::qWait(500);
    auto* p = dynamic_cast<vireo::Project*>(form->project());
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->isEmpty()) << "the example is open";
    form->viewer()->zoomAll();
    viewer()->render();
    picture("3-example");

    // A water table by three clicks and a double click, over the upper part of the model.
    p->updateBoundingBox();
    const kfx::BoundingBox& box = p->boundingBox();
    const double y = box.minY() + 0.55 * box.height();
    viewer()->drawWaterTableAction()->trigger();
    ASSERT_TRUE(viewer()->isDrawingWater());
    for (const double f : {0.05, 0.5})
        QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, at(box.minX() + f * box.width(), y));
    const QPoint last = at(box.minX() + 0.95 * box.width(), y - 0.1 * box.height());
    QTest::mouseClick(gl(), Qt::LeftButton, Qt::NoModifier, last);
    QTest::mouseDClick(gl(), Qt::LeftButton, Qt::NoModifier, last);
    EXPECT_FALSE(viewer()->isDrawingWater());
    ASSERT_TRUE(p->waterTable() && p->waterTable()->hasPolygon());
    EXPECT_EQ(p->waterTable()->userPointCount(), 3);
    picture("4-water-table");

    // Questions about unlocking are answered Yes from here on.
    const auto sayYes = [](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Yes)) {
            box->button(QMessageBox::Yes)->click();
            return true;
        }
        return false;
    };
    answerer.handler = sayYes;

    // The water pressure previewed: the project is locked while the picture shows.
    form->previewWaterPressureAction->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(p->isLocked());
    picture("5-water-pressure");
    EXPECT_NE(static_cast<QMainWindow*>(window())->statusBar()->currentMessage(),
              "Solved. You must click 'Unlock' before editing properties.")
        << "a preview is no solution";
    form->unlockAction->trigger();
    QTest::qWait(200);
    ASSERT_FALSE(p->isLocked()) << answerer.boxes.join('\n').toStdString();

    // The nodes previewed: the window says so while it works, and does not call the project
    // solved.
    QStringList statusTexts;
    QObject::connect(static_cast<QMainWindow*>(window())->statusBar(), &QStatusBar::messageChanged,
                     [&statusTexts](const QString& text) { statusTexts << text; });
    p->setRefinement(150);
    form->previewNodesAction->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(p->isLocked());
    picture("6-node-preview");
    EXPECT_TRUE(statusTexts.contains("Previewing nodes - please wait"))
        << statusTexts.join('|').toStdString();
    EXPECT_FALSE(statusTexts.contains("Solved. You must click 'Unlock' before editing properties."))
        << statusTexts.join('|').toStdString();
    form->unlockAction->trigger();
    QTest::qWait(200);
    ASSERT_FALSE(p->isLocked());
    answerer.handler = nullptr;

    // Solved with F5, at a coarse density so that the check stays quick.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_F5);
    ASSERT_TRUE(vireotest::waitForSolve(*form));
    // The window shows the solved copy; the model as drawn waits, unsolved, for the unlock.
    ASSERT_TRUE(form->project()->isLocked()) << answerer.boxes.join('\n').toStdString();
    EXPECT_NE(form->project(), p);
    EXPECT_FALSE(p->isLocked());
    EXPECT_TRUE(form->isSolved());
    viewer()->render();
    picture("7-solved");

    // A block's forces, exported from its menu into a file chosen in the file dialog.
    QPoint onBlock;
    for (int j = 1; j < 25 && onBlock.isNull(); ++j)
        for (int i = 1; i < 25 && onBlock.isNull(); ++i) {
            const QPoint widget = at(box.minX() + i * box.width() / 25, box.minY() + j * box.height() / 25);
            if (dynamic_cast<dlo::Solid*>(viewer()->pickObject(widget)))
                onBlock = widget;
        }
    ASSERT_FALSE(onBlock.isNull()) << "the mechanism shows a block";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString forces = folder.filePath("forces.csv");
    bool menuShown = false;
    QTimer::singleShot(300, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuShown = true;
        picture("8-block-menu");
        QAction* exportAction = menu->actions().last();
        menu->close();
        exportAction->trigger();
    });
    answerer.handler = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        vireo::test::typeNameAndAccept(dialog, forces);
        return true;
    };
    QTest::mousePress(gl(), Qt::RightButton, Qt::NoModifier, onBlock);
    QTest::mouseRelease(gl(), Qt::RightButton, Qt::NoModifier, onBlock);
    QTest::qWait(800);
    EXPECT_TRUE(menuShown);
    QFile exported(forces);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly | QIODevice::Text)) << "the forces were written";
    const QStringList lines = QString::fromLocal8Bit(exported.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.front().startsWith("Face, Angle (degrees clockwise from x-axis)"));
    EXPECT_TRUE(lines.front().contains("Water Force")) << lines.front().toStdString();
    EXPECT_EQ(lines[1].split(", ").size(), lines.front().split(", ").size());

    // The report, written through its options dialog, shows in its window.
    bool optionsShown = false;
    answerer.handler = [&](QWidget* modal) {
        auto* dialog = qobject_cast<lo::ReportOptionsDialog*>(modal);
        if (!dialog)
            return false;
        optionsShown = true;
        picture("9-report-options");
        dialog->okButton()->click();
        return true;
    };
    form->reportAction->trigger();
    QTest::qWait(800);
    EXPECT_TRUE(optionsShown);
    ASSERT_NE(form->reportWindow(), nullptr);
    EXPECT_TRUE(form->isReportWindowVisible());
    // Every picture the report names is in its folder (the header picture was missing, a broken
    // image at its top), and the window has the main window's size, not a few centimetres.
    {
        kfx::ReportData* data = form->project()->reportData();
        ASSERT_NE(data, nullptr);
        QFile html(data->htmlReportPath().toQString());
        ASSERT_TRUE(html.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(html.readAll());
        const QDir reportFolder = QFileInfo(html.fileName()).absoluteDir();
        int named = 0;
        QRegularExpressionMatchIterator sources =
            QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(text);
        while (sources.hasNext()) {
            const QString source = sources.next().captured(1);
            ++named;
            EXPECT_TRUE(reportFolder.exists(source)) << source.toStdString();
        }
        EXPECT_GE(named, 2) << "the header and the failure mechanism at least";
        EXPECT_GE(form->reportWindow()->width(), form->mainWindow->width() * 9 / 10);
        EXPECT_GE(form->reportWindow()->height(), form->mainWindow->height() * 9 / 10);
    }
    picture("10-report");
    form->reportWindow()->hide();

    // Saved into a place that cannot be written: the failure is shown and the mark stays.
    form->modified(true);
    QFile blocker(folder.filePath("notAFolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const int boxesBefore = answerer.boxes.size();
    bool fileDialogShown = false;
    answerer.handler = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Typed whole, as a user types a path: choosing it would open its folder first.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(folder.filePath("notAFolder/wall.vireo"));
            static_cast<QDialog*>(dialog)->accept();
            fileDialogShown = true;
            return true;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal);
            box && box->text().startsWith("The project must be unlocked") && box->button(QMessageBox::Ok)) {
            box->button(QMessageBox::Ok)->click();
            return true;
        }
        picture("11-save-failed");
        return false;
    };
    form->saveAsProject();
    QTest::qWait(500);
    answerer.handler = nullptr;
    EXPECT_TRUE(fileDialogShown) << "the file is asked for once the project is unlocked";
    EXPECT_FALSE(answerer.boxes.mid(boxesBefore).filter("could not be written").isEmpty())
        << "the failure is shown: " << answerer.boxes.mid(boxesBefore).join('|').toStdString();
    EXPECT_TRUE(form->isModified()) << "closing still asks";
}

} // namespace
