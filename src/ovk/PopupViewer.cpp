/*
 * Renders a scene once in a dialog and keeps the result as an image. The caller hands the scene to
 * the drawing widget before the dialog is shown; the first paint event then starts a zero-delay
 * timer, whose slot grabs the frame buffer and accepts the dialog, so the image is filled only
 * after that. The scene manager holds the scene and the viewport size for both the drawing and the
 * bounds query.
 */
#include "ovk/PopupViewer.h"

#include "so/SceneRenderer.h"

#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoNode.h>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace ovk {

PopupViewerWidget::PopupViewerWidget(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat format = this->format();
    // The sample count must be set before the widget is first shown, since the context is created
    // from the format then.
    format.setSamples(4);
    setFormat(format);
    sceneManager_ = new SoSceneManager;
}

PopupViewerWidget::~PopupViewerWidget() { delete sceneManager_; }

void PopupViewerWidget::setScene(SoNode* root) {
    // A null root leaves no scene, for which contentBounds returns two null points.
    SoNode* copy = root ? root->copy(FALSE) : nullptr;
    sceneManager_->setSceneGraph(copy);
    sceneManager_->setBackgroundColor(SbColor(1, 1, 1));
}

void PopupViewerWidget::contentBounds(QPointF& topLeft, QPointF& bottomRight) const {
    SoNode* scene = sceneManager_->getSceneGraph();
    SoCamera* camera = nullptr;
    if (scene) {
        SoSearchAction search;
        search.setType(SoCamera::getClassTypeId());
        search.apply(scene);
        if (search.getPath())
            camera = static_cast<SoCamera*>(search.getPath()->getTail());
    }
    if (!scene) {
        topLeft = bottomRight = QPointF();
        return;
    }
    so::contentBounds(camera, sceneManager_->getViewportRegion(), scene, topLeft, bottomRight);
}

void PopupViewerWidget::initializeGL() {
    initializeOpenGLFunctions();
    glEnable(GL_DEPTH_TEST);
}

void PopupViewerWidget::resizeGL(int w, int h) {
    sceneManager_->setWindowSize(SbVec2s(static_cast<short>(w), static_cast<short>(h)));
    sceneManager_->setSize(SbVec2s(static_cast<short>(w), static_cast<short>(h)));
}

void PopupViewerWidget::paintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneManager_->getGLRenderAction()->setTransparencyType(SoGLRenderAction::SCREEN_DOOR);
    sceneManager_->render(TRUE, TRUE);
}

PopupViewerDialog::PopupViewerDialog(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    viewerWidget_ = new PopupViewerWidget(this);
    layout->addWidget(viewerWidget_);
}

bool PopupViewerDialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Paint && firstPaint_) {
        firstPaint_ = false;
        // The timer lets this paint finish first: the grab renders the widget again and must not
        // run inside its paint event.
        QTimer::singleShot(0, this, &PopupViewerDialog::onTimout);
    }
    return handled;
}

void PopupViewerDialog::onTimout() {
    image_ = viewerWidget_->grabFramebuffer();
    accept();
}

} // namespace ovk
