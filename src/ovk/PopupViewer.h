#pragma once

#include <QDialog>
#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

class SoNode;
class SoSceneManager;

namespace ovk {

/// The drawing widget of the popup viewer: renders a copy of a scene once.
class PopupViewerWidget : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit PopupViewerWidget(QWidget* parent);
    ~PopupViewerWidget() override;
    /// The scene (copied, without field connections) on white.
    void setScene(SoNode* root);
    void contentBounds(QPointF& topLeft, QPointF& bottomRight) const;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent*) override {}

private:
    SoSceneManager* sceneManager_ = nullptr;
};

/// A modal window that draws a scene once, grabs its frame buffer after the first paint and
/// closes itself; the on-screen image generator's picture.
class PopupViewerDialog : public QDialog {
    Q_OBJECT
public:
    explicit PopupViewerDialog(QWidget* parent);
    const QImage& image() const { return image_; }
    PopupViewerWidget* viewerWidget() const { return viewerWidget_; }

protected:
    bool event(QEvent* event) override;

private slots:
    void onTimout();

private:
    QImage image_;
    PopupViewerWidget* viewerWidget_ = nullptr;
    bool firstPaint_ = true;
};

} // namespace ovk
