// The preview a saved file carries, drawn with the painter alone.

#include "common/ProjectParts.h"
#include "dlo/image/ProjectPreview.h"
#include "kfx/app/Application.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/ShapeClasses.h"
#include "kfx/shapes/StraightLine.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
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

} // namespace
