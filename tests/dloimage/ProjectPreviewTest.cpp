// The preview a saved file carries, drawn with the painter alone.

#include "common/ProjectParts.h"
#include "dlo/image/ProjectPreview.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/ShapeClasses.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Color.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

/// A part of the project holding one line from (x1, y1) to (x2, y2).
void addLine(kfx::Project& project, double x1, double y1, double x2, double y2) {
    auto* part = new kfx::Part();
    part->parent(&project);
    part->activate();
    auto* a = new kfx::Point(x1, y1, 0);
    auto* b = new kfx::Point(x2, y2, 0);
    part->addShape(a);
    part->addShape(b);
    part->addShape(new kfx::StraightLine(a, b));
}

/// A part of the project holding a unit square with its lower left corner at (x, 0); the
/// square's own colour when one is given.
kfx::Polygon* addSquare(kfx::Project& project, double x, const kfx::Color* own = nullptr) {
    auto* part = new kfx::Part();
    part->parent(&project);
    part->activate();
    auto* square = new kfx::Polygon();
    for (auto [px, py] : std::vector<std::pair<double, double>>{{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}})
        square->addPoint(geometry::Point(px, py, 0));
    square->close();
    part->addShape(square);
    if (own)
        square->setColor(*own, 1);
    return square;
}

using vireo_test::deleteParts;

// A project saved while the application shows another gets the picture of itself: it once got the
// picture of the shown project, whatever was saved.
TEST(ProjectPreview, ASavedProjectGetsAPictureOfItselfNotOfTheShownProject) {
    kfx::registerShapeClasses();
    kfx::Application::setSilentMode(true);
    {
        auto app = std::make_unique<kfx::Application>();
        auto* shown = new kfx::Project();
        app->setProject(shown);
        addLine(*shown, 0, 0, 4, 3);
        kfx::Project saved;
        dlo::PaintedProjectPictures previews;
        EXPECT_FALSE(previews.previewPng(*shown, 100, 100, true).isEmpty());
        EXPECT_TRUE(previews.previewPng(saved, 100, 100, true).isEmpty()) << "nothing to draw in it";

        // A wide flat line fitted into a square leaves the top of the picture white; the shown
        // project's diagonal does not.
        addLine(saved, 0, 0, 10, 1);
        const QImage own = QImage::fromData(previews.previewPng(saved, 100, 100, true), "PNG");
        const QImage other = QImage::fromData(previews.previewPng(*shown, 100, 100, true), "PNG");
        ASSERT_FALSE(own.isNull());
        ASSERT_FALSE(other.isNull());
        EXPECT_NE(own.size(), other.size()) << "each picture keeps the aspect of its own drawing";
        deleteParts(saved);
        deleteParts(*shown);
    }
    kfx::Application::setSilentMode(false);
}

// A face without a colour of its own (a polygon that has no material) is painted in the face
// colour the views draw it with, not the model's green default; a face with a colour of its own
// keeps it. The stored file's picture and the command line's report picture are painted so.
TEST(ProjectPreview, AFaceWithoutAColourIsPaintedInTheViewsFaceColour) {
    kfx::registerShapeClasses();
    kfx::Application::setSilentMode(true);
    {
        auto app = std::make_unique<kfx::Application>();
        auto* project = new kfx::Project();
        app->setProject(project);
        ASSERT_NE(project->settings(), nullptr);
        const kfx::Color clay(160, 82, 45, 255);
        addSquare(*project, 0);
        addSquare(*project, 2, &clay);
        // Two unit squares 1 apart fitted into 100 pixels: 32 pixels a metre, a margin of 2.
        const auto centres = [&] {
            const QImage picture = dlo::paintedProjectPicture(*project, 100, 100);
            EXPECT_EQ(picture.size(), QSize(100, 36));
            return std::pair{picture.pixelColor(18, 18), picture.pixelColor(82, 18)};
        };
        const auto [plain, own] = centres();
        EXPECT_EQ(plain, QColor(235, 235, 235));
        EXPECT_EQ(own, QColor(160, 82, 45));

        // A face colour the program chose for the run wins over the stored one, as in the views.
        project->settings()->runValues.insert(QStringLiteral("facetDefaultColor"), 0x12345678u);
        const auto [chosen, stillOwn] = centres();
        EXPECT_EQ(chosen, QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(stillOwn, QColor(160, 82, 45));
        project->settings()->runValues.remove(QStringLiteral("facetDefaultColor"));

        // A line without a colour of its own is drawn in the views' line colour, the run's if the
        // program chose one; one with its own colour keeps it. The line lies across the plain
        // square along the middle of a row of pixels, which the pen covers whole.
        const double y = 1.0 - 16.5 / 32.0;
        auto* a = new kfx::Point(0, y, 0);
        auto* b = new kfx::Point(1, y, 0);
        auto* line = new kfx::StraightLine(a, b);
        auto* part = new kfx::Part();
        part->parent(project);
        part->activate();
        part->addShape(a);
        part->addShape(b);
        part->addShape(line);
        const auto onLine = [&] { return dlo::paintedProjectPicture(*project, 100, 100).pixelColor(18, 18); };
        EXPECT_EQ(onLine(), QColor(0x33, 0x4D, 0x33));
        project->settings()->runValues.insert(QStringLiteral("lineDefaultColor"), 0xAA2200FFu);
        EXPECT_EQ(onLine(), QColor(0xAA, 0x22, 0x00));
        line->setColor(kfx::Color(0, 0, 255, 255), 1);
        EXPECT_EQ(onLine(), QColor(0, 0, 255));
        project->settings()->runValues.remove(QStringLiteral("lineDefaultColor"));
        deleteParts(*project);
    }
    kfx::Application::setSilentMode(false);
}

} // namespace
