/*
 * Picks, once per process, the generator that turns a scene into a raster image, and holds it
 * until destroyInstance(). The choice follows the renderer name of the OpenGL context current at
 * first use, so a later context does not change it. Off-screen rendering is passed on to the
 * shared scene renderer; on-screen rendering takes that renderer's root, camera and size into a
 * modal window and reads the picture back from it.
 */
#include "ovk/ImageGenerator.h"

#include "ovk/PopupViewer.h"
#include "so/Base.h"

#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace ovk {

namespace {
std::unique_ptr<ImageGenerator>& generator() {
    static std::unique_ptr<ImageGenerator> instance;
    return instance;
}

QString currentRenderer() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // With no current context the name is empty, which selects the off-screen generator.
    if (!context)
        return {};
    const auto* text = context->functions()->glGetString(GL_RENDERER);
    return text ? QString::fromLatin1(reinterpret_cast<const char*>(text)) : QString();
}
} // namespace

ImageGenerator::~ImageGenerator() = default;

ImageGenerator& ImageGenerator::instance() {
    if (!generator())
        generator() = forRenderer(currentRenderer());
    return *generator();
}

void ImageGenerator::destroyInstance() { generator().reset(); }

std::unique_ptr<ImageGenerator> ImageGenerator::forRenderer(const QString& renderer) {
    if (renderer.contains(QLatin1String("Gallium")))
        return std::make_unique<OnScreenImageGenerator>();
    return std::make_unique<OffScreenImageGenerator>();
}

void ImageGenerator::setScene(so::Base* view) { setSceneNode(view ? view->rootGroup() : nullptr); }

QImage OffScreenImageGenerator::render(bool transparentBackground, bool) {
    return scene_.render(transparentBackground);
}

QImage OnScreenImageGenerator::render(bool, bool skipOnScreen) {
    if (skipOnScreen)
        return QImage();
    const SbViewportRegion region = viewport();
    // scene_.render() is not called on this path, so the camera is fitted here, before the window
    // shows the scene.
    if (scene_.fitToScene() && sceneNode())
        camera()->viewAll(sceneNode(), region, 1.0f);
    PopupViewerDialog dialog(nullptr);
    dialog.resize(static_cast<int>(scene_.width()), static_cast<int>(scene_.height()));
    dialog.viewerWidget()->setScene(root());
    dialog.show();
    dialog.exec();
    QImage image = dialog.image().copy();
    // Kept for contentBounds(), since the viewer goes away with the dialog.
    dialog.viewerWidget()->contentBounds(topLeft_, bottomRight_);
    so::opaqueAlpha(image);
    return image;
}

} // namespace ovk
