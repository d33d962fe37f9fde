#pragma once

#include "kfx/app/Project.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/ObjectView.h"
#include "ovk/FormViewer.h"

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>

class QAction;
class SoCamera;
class SoNode;
class SoSeparator;

namespace kfx {
class BoundingBox;
class Color;
class Object;
class StraightLine;
} // namespace kfx

namespace so {
class Base;
class Segment;
} // namespace so

namespace ovk {

class BaseDesignViewer;

/// Initialises Coin (with its off-screen context) and SoQt under the main window, with a fatal
/// error handler that reports and ends the process instead of opening a dialog. Every program and
/// test that makes a viewer calls it first, once.
void initialiseViewer(QWidget* mainWindow);

/// The widget through which the rest of the system reaches the design viewer: views, camera and
/// view text, selection, overlay texts, images and animation frames. It owns the design viewer,
/// and while it lives it serves the model's seams: the project's viewer interface, the load
/// cases' camera, the viewer selection and the geometry manager's styling. What those seams ask
/// of the window (progress, solved state) goes to the form's own implementation when the form
/// gives it (setFormInterfaces).
///
/// It is the main form's viewer: what the form asks of it (FormViewer) goes to the design viewer.
///
/// Made without a design viewer (null) it is a stand-in that needs no OpenGL: the seams are
/// served, every viewer operation does nothing and answers empty (no camera, no actions, empty
/// view text, no picture).
class Viewer : public QWidget, public FormViewer {
    Q_OBJECT
public:
    /// Takes ownership of the design viewer; null makes the stand-in.
    explicit Viewer(BaseDesignViewer* viewer);
    ~Viewer() override;

    BaseDesignViewer* designViewer = nullptr;

    /// Whether the design viewer can open here: a windowing platform with OpenGL (not Qt's
    /// offscreen platform).
    static bool canOpen();

    /// The form's parts of the seams the facade installs; null: headless behaviour.
    void setFormInterfaces(kfx::ProjectInterface* project) override;
    /// Shows the project's scene in the viewer (its scene root in the model root), in place of the
    /// project shown before.
    void showProject(kfx::Project* project) override;

    // What the main form asks of its viewer.
    QWidget* widget() override;
    QAction* action(const QString& text) override;
    QMenu* drawMenu() override;
    QToolBar* drawToolBar() override;
    QList<QAction*> drawingActions() override;
    bool isVertexToolEnabled() override;
    void fitSelection() override { flyToSelection(); }
    bool openIvFile(const QString& fileName) override { return openInventorFile(fileName) != nullptr; }
    /// Drops the solution frames of the last recording; the solve's initial frames stay.
    void clearAnimationFrames() override { clearAnimationFrames(false); }
    void recordAnimationFrame() override { appendSolutionFrame(); }
    bool exportAnimationFile(const QString& fileName) override { return createAnimation(fileName); }
    void setAnimationRendering(bool on) override;
    bool isSoftwareRendering() override;
    bool isDrawing() override;
    void cancelDrawing() override;
    void deleteSelected() override;
    void setDragEnabled(bool on) override;
    bool isDragEnabled() override;
    void setTrack(bool on) override;
    void setOrtho(bool on) override;
    void setSnap(bool on) override;
    bool setGridShown(bool on) override;
    bool showConstructionLines(bool on) override;
    bool showSpotlight(bool on) override;

    void resetUi() override;
    /// The model root the shown project hangs in: the design viewer's, or the stand-in's own.
    SoSeparator* modelRoot() const;
    virtual void addNode(SoNode* node);
    virtual void addObjectView(kfx::Object* object);
    virtual void removeNode(SoNode* node);
    virtual void removeObjectView(kfx::Object* object);
    virtual void setViewKindOne();
    virtual void setViewKindFour();
    virtual bool isViewKindOne() const;
    virtual bool isViewKindFour() const;
    virtual void setTopRightText(const QString& text);
    virtual SoCamera* camera() const;
    virtual void enableDetailSeek();
    virtual void disableDetailSeek();
    virtual QImage& renderPreview(QImage& image, const unsigned& width, const unsigned& height,
                                  QPointF* topLeft, QPointF* bottomRight, bool useCameraOrientation);
    virtual void pixelSize(float& width, float& height);

    void storeCamera() override;
    void restoreCamera() override;
    void setStillStyle(int style);
    void flyToSelection();
    QStringList viewFields() const;
    void importView(const QString& text);
    void importView(const QStringList& fields);
    void addExtraObjectView(kfx::Project* project);
    void addExtraLine(kfx::StraightLine* line);
    void removeExtraLines();
    const std::vector<kfx::StraightLine*>& extraLines() const { return extraLines_; }
    void addOverlayObject(so::Segment* segment);
    bool removeOverlayObject(so::Segment* segment);
    void clearScene();
    /// Reads an Inventor file and shows it instead of the model; null when it cannot be read.
    SoSeparator* openInventorFile(const QString& fileName);
    void setBackgroundImage(const QString& fileName) override;
    void updateView() override;
    void showSolution(bool on);
    void updateObjectStyle(kfx::Object* object);
    void applySnapGridSettings();
    kfx::Shape* pickObject(const QPoint& position);
    void commitDrawing();
    void selectionFinished();
    void setRedrawEnabled(bool enabled);
    bool redrawEnabled() const;
    void forceRedraw();

    // Selection.
    void deselectAll() override;
    void selectObjectView(so::Base* view);
    void deselectObjectView(so::Base* view);
    void triggerClickAction(bool on);
    void trackObject(kfx::Object* object);
    void untrackObject(kfx::Object* object);

    // Overlay texts and legend.
    void setTitleLine(const QString& text, int i);
    QStringList titleLines() const;
    void setResultLine(const QString& text, int i);
    void setResultRedLine(const QString& text, int i);
    void showTextBlock(const QString& text);
    void showLegend(const QString& title, double minimum, double maximum, const kfx::Color* baseColour);
    void clearLegend();
    void hideOverlays();

    // Actions.
    QAction* selectAction() const;
    QAction* panAction() const;
    QAction* rotateAction() const;
    QAction* rotateXAction() const;
    QAction* rotateYAction() const;
    QAction* rotateZAction() const;
    QAction* zoomAction() const;
    QAction* zoomAllAction() const;
    QAction* zoomInAction() const;
    QAction* zoomOutAction() const;
    QAction* perspectiveToggleAction() const;
    QAction* topViewAction() const;
    QAction* bottomViewAction() const;
    QAction* leftViewAction() const;
    QAction* rightViewAction() const;
    QAction* frontViewAction() const;
    QAction* backViewAction() const;
    QAction* showAxisAction() const;
    QAction* clickAction() const;
    QAction* rectangleAction() const;
    QAction* lassoAction() const;
    QAction* saveImageAction() override;
    QAction* view3DAction() override;
    void setViewActionsEnabled(bool on) override;

    // Images and animation.
    /// Writes the view as an image file (see BaseViewer::exportImage).
    bool exportImage(const QString& fileName, const QString& format, const unsigned& width,
                     const unsigned& height, bool crop, bool useCameraOrientation);
    bool createAnimation(const QString& fileName);
    bool hasNoAnimationFrames() override;
    void clearAnimationFrames(bool all);
    void appendSolutionFrame();
    void captureInitialFrame();
    void captureInitialFrameWithNodes();
    void captureInterimFrames();
    void captureNodesImage() override { captureInitialFrameWithNodes(); }
    void captureSolvedImages() override { captureInterimFrames(); }
    bool takesNodesImage() const override;
    bool takesSolvedImages() const override;

public slots:
    void perspectiveCamera();
    void orthographicCamera();
    void repaintViewer() override;
    void zoomAll() override;
    void zoomIn();
    void zoomOut();
    void zoomSize(kfx::BoundingBox* box);
    QString saveView();
    void resetView();
    void importView();
    void perspectiveView();
    void topView();
    void bottomView();
    void leftView();
    void rightView();
    void frontView() override;
    void backView();
    void hideAll();
    void showAll();

private:
    class Seams;
    std::vector<kfx::StraightLine*> extraLines_;
    SoSeparator* inventorScene_ = nullptr;
    SoNode* shownProject_ = nullptr;
    SoSeparator* standInRoot_ = nullptr;
    std::unique_ptr<Seams> seams_;
};

} // namespace ovk
