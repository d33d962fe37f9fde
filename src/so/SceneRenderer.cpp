/*
 * Renders a node into a QImage through Coin's off-screen renderer, and works out which pixels the
 * node covers. A private root holds the camera, the light and then the scene node; render() fits
 * the camera, turns the light and converts the pixel buffer. The bounds are computed from the
 * camera as it stands, so with fitting on they match an image only after render() has made it.
 */
#include "so/SceneRenderer.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>

namespace so {

// Camera and light go in first because Coin traverses children in order and both affect only what
// follows. setSceneNode() appends the scene behind them.
SceneRenderer::SceneRenderer() {
    root_ = new SoSeparator;
    root_->ref();
    camera_ = new SoOrthographicCamera;
    light_ = new SoDirectionalLight;
    root_->addChild(camera_);
    root_->addChild(light_);
    renderer_ = new SoOffscreenRenderer(viewport());
    // Four bytes per pixel, which render() relies on when it wraps the buffer with a row length of
    // 4 * w.
    renderer_->setComponents(SoOffscreenRenderer::RGB_TRANSPARENCY);
}

SceneRenderer::~SceneRenderer() {
    delete renderer_;
    root_->removeAllChildren();
    root_->unref();
}

// The root's reference is the only one taken on the scene node; sceneNode_ is a plain pointer used
// to find it again.
void SceneRenderer::setSceneNode(SoNode* node) {
    if (sceneNode_) {
        const int index = root_->findChild(sceneNode_);
        if (index >= 0)
            root_->removeChild(index);
    }
    sceneNode_ = node;
    if (node)
        root_->addChild(node);
}

void SceneRenderer::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

void SceneRenderer::setBackgroundColor(const SbColor& colour) { renderer_->setBackgroundColor(colour); }

// Fractions are cut off and each side is at least one pixel: 640.9 becomes 640, and 0.4 becomes 1.
SbViewportRegion SceneRenderer::viewport() const {
    return SbViewportRegion(static_cast<short>(std::max(1, static_cast<int>(width_))),
                            static_cast<short>(std::max(1, static_cast<int>(height_))));
}

SbVec3f SceneRenderer::viewDirection() const {
    SbVec3f direction;
    camera_->orientation.getValue().multVec(SbVec3f(0.0f, 0.0f, -1.0f), direction);
    return direction;
}

QImage SceneRenderer::render(bool transparentBackground) {
    const SbViewportRegion region = viewport();
    renderer_->setViewportRegion(region);
    if (fitToScene_ && sceneNode_)
        camera_->viewAll(sceneNode_, region, 1.0f);
    // Set on each render, because the camera may have been turned since the last one.
    light_->direction.setValue(viewDirection());
    // Screen-door transparency draws a pixel fully or leaves it out, so no sorting or blending of
    // surfaces is needed.
    renderer_->getGLRenderAction()->setTransparencyType(SoGLRenderAction::SCREEN_DOOR);
    if (!renderer_->render(root_))
        return QImage();
    const int w = region.getViewportSizePixels()[0];
    const int h = region.getViewportSizePixels()[1];
    // This image only borrows the renderer's buffer. mirrored() makes the copy that is returned,
    // and also puts the top row first, since OpenGL stores the bottom row first.
    const QImage wrapped(renderer_->getBuffer(), w, h, 4 * w, QImage::Format_RGBA8888);
    QImage image = wrapped.mirrored().convertToFormat(transparentBackground ? QImage::Format_ARGB32
                                                                            : QImage::Format_RGB32);
    if (transparentBackground)
        opaqueAlpha(image);
    return image;
}

void SceneRenderer::contentBounds(QPointF& topLeft, QPointF& bottomRight) const {
    // The qualified name is needed because the member function hides the free one.
    so::contentBounds(camera_, viewport(), root_, topLeft, bottomRight);
}

void contentBounds(SoCamera* camera, const SbViewportRegion& viewport, SoNode* node, QPointF& topLeft,
                   QPointF& bottomRight) {
    const double W = viewport.getViewportSizePixels()[0];
    const double H = viewport.getViewportSizePixels()[1];
    SoGetBoundingBoxAction boxAction(viewport);
    boxAction.apply(node);
    const SbBox3f box = boxAction.getBoundingBox();
    // With nothing to measure or no camera, the whole viewport is the answer.
    if (box.isEmpty() || !camera) {
        topLeft = QPointF(0, 0);
        bottomRight = QPointF(W, H);
        return;
    }
    const float aspect = viewport.getViewportAspectRatio();
    SbViewVolume volume = camera->getViewVolume(aspect);
    // Coin enlarges the view in the same way when it draws into an upright viewport. At 100 by 200
    // pixels the aspect is 0.5, so the volume is scaled by 2.
    if (aspect < 1.0f)
        volume.scale(1.0f / aspect);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const SbVec3f& lo = box.getMin();
    const SbVec3f& hi = box.getMax();
    // The three bits of the counter choose low or high for x, y and z: corner 5 (binary 101) takes
    // high x, low y and high z.
    for (int corner = 0; corner < 8; ++corner) {
        const SbVec3f p((corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1],
                        (corner & 4) ? hi[2] : lo[2]);
        SbVec3f s;
        volume.projectToScreen(p, s);
        const double x = s[0] * W;
        // Projected y runs from 0 at the bottom to 1 at the top, while image rows count downwards:
        // 0.25 at a height of 200 becomes row 150.
        const double y = (1.0 - s[1]) * H;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    topLeft = QPointF(std::max(0.0, minX), std::max(0.0, minY));
    bottomRight = QPointF(std::min(W, maxX), std::min(H, maxY));
}

// An alpha of 1 becomes 255 and an alpha of 0 stays. Images in another format are left unchanged.
void opaqueAlpha(QImage& image) {
    if (image.format() != QImage::Format_ARGB32)
        return;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                line[x] |= 0xFF000000u;
    }
}

} // namespace so
