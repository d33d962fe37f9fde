/*
 * Renders a project's shapes off screen into an image and hands it out as PNG bytes through the
 * project's interface. previewPng readies Coin, then has projectPicture make the absent scene
 * views, render, crop and scale. Views made on the way are deleted afterwards, parts and shapes
 * before the project's own, and the changed application setting is put back.
 */
#include "ovk/ProjectPictures.h"

#include "kfx/app/Application.h"
#include "kfx/part/Part.h"
#include "kfx/part/PartShapes.h"
#include "kfx/shapes/Shape.h"
#include "ovk/ImageGenerator.h"
#include "ovk/OffscreenContext.h"
#include "so/Base.h"
#include "so/Project.h"
#include "so/SceneRenderer.h"

#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QBuffer>
#include <functional>

namespace ovk {

QImage projectPicture(kfx::Project& project, int width, int height) {
    if (width <= 0 || height <= 0)
        return QImage();
    const bool wereEnabled = kfx::Application::sceneViewsEnabled();
    // The function has no return between here and the line that puts the old setting back; an
    // added early exit would have to restore it too.
    kfx::Application::setSceneViewsEnabled(true);
    // Holds just the objects whose view was made here, so views that existed before the picture
    // survive it.
    std::vector<kfx::Object*> made;
    const auto ensureView = [&made](kfx::Object& object) {
        if (!object.hasView()) {
            object.view();
            made.push_back(&object);
        }
    };
    const bool projectHadView = project.hasView();
    project.view();
    for (kfx::Part* part : project.parts.elements())
        if (part) {
            ensureView(*part);
            kfx::forEachShape(*part, [&](kfx::Shape& s) { ensureView(s); });
        }
    QImage picture;
    if (auto* root = dynamic_cast<so::Base*>(project.currentView())) {
        so::Project* scene = so::Project::of(&project);
        // findChild answers -1 for a group that is not a child, so lines already hidden are not
        // switched on after the render.
        const bool lines = scene && scene->rootGroup()->findChild(scene->constructionLinesGroup()) >= 0;
        if (scene)
            scene->hideConstructionLines();
        ImageGenerator& generator = ImageGenerator::instance();
        generator.setSceneNode(root->rootGroup());
        generator.setBackgroundColor(SbColor(1, 1, 1));
        // The 500 extra pixels each way are rendering room; the crop and scaling below bring the
        // picture back to the size asked for.
        generator.setSize(width + 500, height + 500);
        generator.camera()->orientation.setValue(SbRotation());
        generator.setFitToScene(true);
        const QImage rendered = generator.render(false, false);
        QPointF topLeft, bottomRight;
        generator.contentBounds(topLeft, bottomRight);
        generator.setSceneNode(nullptr);
        if (lines && scene)
            scene->showConstructionLines();
        if (!rendered.isNull() && bottomRight.x() > topLeft.x() && bottomRight.y() > topLeft.y()) {
            // Leaves about two pixels around the drawing: bounds from 10.6 to 110.2 give x0 = 8
            // and a width of 104.
            const int x0 = static_cast<int>(topLeft.x() - 2), y0 = static_cast<int>(topLeft.y() - 2);
            // The aspect ratio is kept, so one side may come out shorter: a crop of 400 by 200
            // asked for at 100 by 100 gives 100 by 50.
            picture = rendered
                          .copy(x0, y0, static_cast<int>(bottomRight.x() - x0 + 2),
                                static_cast<int>(bottomRight.y() - y0 + 2))
                          .scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    // The views made for the picture go again; a run without a window keeps none.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        (*it)->deleteView();
    if (!projectHadView)
        project.deleteView();
    kfx::Application::setSceneViewsEnabled(wereEnabled);
    return picture;
}

QByteArray ProjectPictures::previewPng(kfx::Project& project, int width, int height, bool render) {
    if (!render)
        return {};
    prepare();
    const QImage picture = projectPicture(project, width, height);
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

void ProjectPictures::prepare() {
    if (prepared_)
        return;
    // Set before the work, so a registration that asks for a picture itself does not start the
    // set-up again.
    prepared_ = true;
    initialiseCoin();
    if (registerViews_)
        registerViews_();
}

void ProjectPictures::reset(void (*registerViews)()) {
    registerViews_ = registerViews;
    prepared_ = false;
}

void installProjectPictures(void (*registerViews)(), PicturesReady when) {
    // Constructed by the first call alone; reset() carries the registration of later calls into
    // the same object, whose address stays valid for the interface pointer.
    static ProjectPictures pictures(registerViews);
    pictures.reset(registerViews);
    if (when == PicturesReady::AtOnce)
        pictures.prepare();
    kfx::Project::setInterface(&pictures);
}

} // namespace ovk
