#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <QImage>
#include <QPointF>

class SoCamera;
class SoDirectionalLight;
class SoNode;
class SoOffscreenRenderer;
class SoOrthographicCamera;
class SoSeparator;

namespace so {

/// Renders a scene node off screen at a pixel size: its own orthographic camera (fitted to the
/// scene unless told otherwise) and a light along the viewing direction. Needs an OpenGL context
/// that Coin can make off screen (the viewer layer installs one).
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Replaces the scene; null leaves camera and light alone in the root.
    void setSceneNode(SoNode* node);
    SoNode* sceneNode() const { return sceneNode_; }
    void setSize(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }
    void setFitToScene(bool fit) { fitToScene_ = fit; }
    bool fitToScene() const { return fitToScene_; }
    void setBackgroundColor(const SbColor& colour);
    SoOrthographicCamera* camera() const { return camera_; }
    SoSeparator* root() const { return root_; }
    SbViewportRegion viewport() const;
    /// The camera's orientation applied to (0, 0, -1).
    SbVec3f viewDirection() const;
    /// Fits the camera when asked, points the light along the view and renders. 32-bit ARGB with
    /// every pixel either opaque or fully transparent when transparent, else 32-bit RGB; a null
    /// image when rendering failed.
    QImage render(bool transparentBackground);
    /// The pixel rectangle the scene covers in the last image, clamped to the image.
    void contentBounds(QPointF& topLeft, QPointF& bottomRight) const;

private:
    SoSeparator* root_ = nullptr;
    SoNode* sceneNode_ = nullptr;
    SoOrthographicCamera* camera_ = nullptr;
    SoDirectionalLight* light_ = nullptr;
    SoOffscreenRenderer* renderer_ = nullptr;
    bool fitToScene_ = true;
    double width_ = 100.0;
    double height_ = 100.0;
};

/// The pixel rectangle that the node covers seen through the camera in a viewport of W by H
/// pixels, clamped to 0 … W and 0 … H.
void contentBounds(SoCamera* camera, const SbViewportRegion& viewport, SoNode* node, QPointF& topLeft,
                   QPointF& bottomRight);

/// Every pixel whose alpha is not 0 made opaque.
void opaqueAlpha(QImage& image);

} // namespace so
