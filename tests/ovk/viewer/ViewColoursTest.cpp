// The colours the window draws a model in, as a user makes it: a footing from the wizard's
// defaults, then File > Import > Geometry with a square away from it, then the project saved and
// opened again. The wizard's solids draw their materials' colours; the imported solid, which has
// no material, the solid colour of the settings; boundaries and vertices the line and point
// colours of the settings, plain and selected.

#include "productgui/WindowFixture.h"

#include "common/FileDialogAnswer.h"

#include "eng/Zone.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Color.h"
#include "lo/Project.h"
#include "ovk/viewer/WizardSteps.h"
#include "product/WizardData.h"
#include "product/gui/ProjectSelectorDialog.h"
#include "product/gui/Wizard.h"
#include "so/Base.h"

#include <Inventor/nodes/SoPackedColor.h>
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// A named namespace: the files of this folder are compiled as one.
namespace windowcolours {

/// Answers each modal window but the project selector and the wizard: a file dialog with the
/// drawing's name, a message box or any other dialog by accepting it.
class ImportAnswerer {
public:
    ImportAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    QString drawing;
    QStringList texts;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || busy_)
            return;
        if (qobject_cast<vireo::ProjectSelectorDialog*>(modal) || qobject_cast<ovk::Wizard*>(modal))
            return;
        busy_ = true;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            box->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            vireo::test::typeNameAndAccept(files, drawing);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            texts << dialog->windowTitle();
            dialog->accept();
        }
        busy_ = false;
    }
    QTimer timer_;
    bool busy_ = false;
};

/// A closed square of four lines from (40, 0) to (42, 2), in metres: well away from the footing.
QByteArray farSquare() {
    const double corners[4][2] = {{40, 0}, {42, 0}, {42, 2}, {40, 2}};
    QByteArray out = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 4; ++i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % 4];
        out += QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n30\n0\n11\n%3\n21\n%4\n31\n0\n")
                   .arg(a[0])
                   .arg(a[1])
                   .arg(b[0])
                   .arg(b[1])
                   .toLatin1();
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

std::string hex(unsigned packed) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%08X", packed);
    return text;
}

/// What a shape's view draws, from its colour node as the scene holds it: plain, then selected.
struct Drawn {
    std::string plain;
    std::string selected;
};

Drawn drawn(kfx::Shape& shape) {
    auto* view = dynamic_cast<so::Shape*>(shape.view());
    if (!view) {
        ADD_FAILURE() << "no shape view";
        return {};
    }
    Drawn d;
    d.plain = hex(view->colorNode()->orderedRGBA[0]);
    view->select();
    d.selected = hex(view->colorNode()->orderedRGBA[0]);
    view->deselect();
    return d;
}

class WindowColours : public productguitest::Window {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        drawing = folder.filePath("square.dxf");
        QFile file(drawing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(farSquare());
    }

    lo::Project* project() const { return dynamic_cast<lo::Project*>(form->project()); }

    /// The model's zones and the shape each is made of.
    std::vector<std::pair<eng::Zone*, kfx::Shape*>> zones() const {
        std::vector<std::pair<eng::Zone*, kfx::Shape*>> out;
        for (kfx::Part* part : project()->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part))
                if (kfx::Shape* shape = zone->firstShape())
                    out.emplace_back(zone, shape);
        return out;
    }
    static bool isImported(const kfx::Polygon& polygon) {
        for (int i = 0; i < polygon.numPoints(); ++i)
            if (polygon.point(i)->x() > 30)
                return true;
        return false;
    }

    /// Checks every zone's view: a solid with a material draws the material's colour, the
    /// imported solid the settings' solid colour; boundaries and vertices the settings' colours.
    void checkColours(const char* when) {
        SCOPED_TRACE(when);
        int materialSolids = 0, imported = 0, boundaries = 0, vertices = 0;
        for (auto [zone, shape] : zones()) {
            SCOPED_TRACE(zone->name().toStdString());
            if (auto* polygon = dynamic_cast<kfx::Polygon*>(shape)) {
                const Drawn d = drawn(*polygon);
                EXPECT_EQ(d.selected, hex(0xFA32FAFFu));
                if (isImported(*polygon)) {
                    ++imported;
                    EXPECT_EQ(polygon->numColors(0), 0) << "the drawing gives the solid no material";
                    EXPECT_EQ(d.plain, hex(0xEBEBEBFFu));
                } else {
                    ASSERT_GT(polygon->numColors(0), 0) << "a wizard's solid has its material";
                    ++materialSolids;
                    EXPECT_EQ(d.plain, hex((*polygon->colorsBegin(0))->toHex()));
                }
            } else if (auto* line = dynamic_cast<kfx::StraightLine*>(shape)) {
                ++boundaries;
                const Drawn d = drawn(*line);
                EXPECT_EQ(d.plain, hex(0x334D33FFu));
                EXPECT_EQ(d.selected, hex(0xC445C4FFu));
            } else if (auto* point = dynamic_cast<kfx::Point*>(shape)) {
                ++vertices;
                EXPECT_EQ(drawn(*point).selected, hex(0xC445C4FFu));
            }
        }
        EXPECT_GE(materialSolids, 2);
        EXPECT_EQ(imported, 1);
        EXPECT_GT(boundaries, 4);
        EXPECT_GT(vertices, 4);
    }

    QTemporaryDir folder;
    QString drawing;
};

TEST_F(WindowColours, WizardSolidsDrawTheirMaterialsAndAnImportedSolidTheSettingsColourAlsoReopened) {
    start();
    window()->resize(1200, 900);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    ImportAnswerer answerer;
    answerer.drawing = drawing;
    form->newAction->trigger();
    QCoreApplication::processEvents();
    vireo::Wizard* wizard = viewertest::wizardAtAnalysisPage(*form, vireo::VerticallyLoadedFooting);
    ASSERT_NE(wizard, nullptr);
    QTest::mouseClick(wizard->buttonFinish, Qt::LeftButton);
    ASSERT_TRUE(wizard->built()) << answerer.texts.join('\n').toStdString();
    QTest::qWait(100);
    ASSERT_NE(project(), nullptr);

    form->dxfImportAction->trigger();
    QTest::qWait(100);
    checkColours("as made");

    const QString file = folder.filePath("footing.vireo");
    ASSERT_TRUE(project()->save(file, false));
    ASSERT_TRUE(form->openProject(file));
    QTest::qWait(100);
    ASSERT_NE(project(), nullptr);
    checkColours("reopened");
}

} // namespace windowcolours
