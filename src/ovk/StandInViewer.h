#pragma once

#include "ovk/FormViewer.h"

#include <QFrame>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <memory>

class QAction;

namespace ovk {

/// A viewer that needs no OpenGL: an empty frame in place of the view, with the viewer's actions,
/// that serves the model's seams through the form's own parts and remembers what was asked of it
/// (animation frames, the shown project, the background, the scene updates). Forms run with it
/// where there is no display (tests) and until the design viewer is built.
class StandInViewer : public FormViewer {
public:
    StandInViewer();
    ~StandInViewer() override;

    QWidget* widget() override;
    void setFormInterfaces(kfx::ProjectInterface* project) override;
    QAction* action(const QString& text) override;
    QAction* view3DAction() override { return action(QStringLiteral("View 3D")); }
    QAction* saveImageAction() override { return action(QStringLiteral("Save Image")); }
    void setViewActionsEnabled(bool enabled) override;
    QList<QAction*> drawingActions() override;
    QMenu* drawMenu() override;
    QToolBar* drawToolBar() override;
    bool isVertexToolEnabled() override;
    void showProject(kfx::Project* project) override;
    void updateView() override { ++updates; }
    void zoomAll() override { ++zooms; }
    void fitSelection() override { ++fits; }
    void clearAnimationFrames() override { frames = 0; }
    bool hasNoAnimationFrames() override { return frames == 0; }
    void recordAnimationFrame() override { ++frames; }
    bool exportAnimationFile(const QString& fileName) override;
    void setAnimationRendering(bool on) override { animationRendering = on; }
    bool isSoftwareRendering() override { return softwareRendering; }
    bool openIvFile(const QString& fileName) override;
    void setBackgroundImage(const QString& fileName) override { background = fileName; }
    bool isDrawing() override { return drawing; }
    void cancelDrawing() override { drawing = false; }
    void deleteSelected() override { ++deletes; }

    // What was asked of the stand-in.
    kfx::Project* shownProject = nullptr;
    int updates = 0;
    int zooms = 0;
    int fits = 0;
    int frames = 0;
    int deletes = 0;
    bool animationRendering = false;
    bool softwareRendering = false;
    bool drawing = false;
    QString background;
    QString exportedAnimation;

private:
    std::unique_ptr<QFrame> frame_;
    QMap<QString, QAction*> actions_;
    QList<QAction*> drawingActions_;
    QPointer<QMenu> drawMenu_;
    QPointer<QToolBar> drawToolBar_;
    kfx::ProjectInterface* installedProject_ = nullptr;
};

} // namespace ovk
