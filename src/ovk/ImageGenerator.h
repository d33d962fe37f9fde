#pragma once

#include "so/SceneRenderer.h"

#include <QImage>
#include <QPointF>
#include <memory>

namespace so {
class Base;
}

namespace ovk {

/// Renders raster images of a scene independently of the on-screen viewer: its own orthographic
/// camera (fitted to the scene unless told otherwise) and a light along the view. The off-screen
/// generator renders through Coin's off-screen renderer; the on-screen one, for drivers that
/// cannot render off screen, in a short-lived window.
class ImageGenerator {
public:
    virtual ~ImageGenerator();

    /// The process's generator, made on first use: on screen when the current OpenGL context's
    /// renderer contains "Gallium", else off screen.
    static ImageGenerator& instance();
    /// Deletes the process's generator (the viewer's end).
    static void destroyInstance();
    /// The generator for a renderer string, as instance() chooses it.
    static std::unique_ptr<ImageGenerator> forRenderer(const QString& renderer);

    virtual void setBackgroundColor(const SbColor& colour) = 0;
    virtual void contentBounds(QPointF& topLeft, QPointF& bottomRight) = 0;
    /// The image; null when nothing could be rendered (or, on screen, when skipOnScreen is set).
    virtual QImage render(bool transparentBackground, bool skipOnScreen) = 0;
    virtual bool isOffScreen() const = 0;

    void setScene(so::Base* view);
    void setSceneNode(SoNode* node) { scene_.setSceneNode(node); }
    SoNode* sceneNode() const { return scene_.sceneNode(); }
    void setSize(const double& width, const double& height) { scene_.setSize(width, height); }
    void setFitToScene(const bool& fit) { scene_.setFitToScene(fit); }
    bool fitToScene() const { return scene_.fitToScene(); }
    SoOrthographicCamera* camera() const { return scene_.camera(); }
    SbViewportRegion viewport() const { return scene_.viewport(); }
    SbVec3f viewDirection() const { return scene_.viewDirection(); }
    SoSeparator* root() const { return scene_.root(); }

protected:
    so::SceneRenderer scene_;
};

class OffScreenImageGenerator : public ImageGenerator {
public:
    void setBackgroundColor(const SbColor& colour) override { scene_.setBackgroundColor(colour); }
    void contentBounds(QPointF& topLeft, QPointF& bottomRight) override {
        scene_.contentBounds(topLeft, bottomRight);
    }
    QImage render(bool transparentBackground, bool skipOnScreen) override;
    bool isOffScreen() const override { return true; }
};

class OnScreenImageGenerator : public ImageGenerator {
public:
    void setBackgroundColor(const SbColor&) override {}
    void contentBounds(QPointF& topLeft, QPointF& bottomRight) override {
        topLeft = topLeft_;
        bottomRight = bottomRight_;
    }
    QImage render(bool transparentBackground, bool skipOnScreen) override;
    bool isOffScreen() const override { return false; }

private:
    QPointF topLeft_;
    QPointF bottomRight_;
};

} // namespace ovk
