#pragma once

#include "ovk/Animation.h"
#include "ovk/ViewerHost.h"
#include "so/ViewSettings.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbPlane.h>
#include <Inventor/SbViewVolume.h>
#include <QCursor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class SoBaseColor;
class SoCylinder;
class SoDrawStyle;
class SoFontStyle;
class SoGetBoundingBoxAction;
class SoIndexedFaceSet;
class SoMaterial;
class SoPath;
class SoScale;
class SoSelection;
class SoSeparator;
class SoSwitch;
class SoText2;
class SoTranslation;

namespace kfx {
class Color;
class Object;
class Shape;
} // namespace kfx

namespace so {
class Base;
}

namespace ovk {

class BaseSelection;
class BaseViewerP;
class LassoDialog;

/// Interaction modes of the viewer; the design viewer adds Draw.
enum Mode {
    Select = 0,
    Pan = 1,
    Rotate = 2,
    RotateX = 3,
    RotateY = 4,
    RotateZ = 5,
    Rotate3D = 6,
    Seek = 7,
    Zoom = 8,
    Draw = 9
};

/// The interactive 3D view of the model: a Coin3D examiner viewer in the main window that owns
/// the scene it renders (its model root under a selection node, overlay
/// texts, the colour legend, the rotation guide, the camera), turns mouse, wheel and key events
/// into interaction modes, camera moves and selection, and renders, exports and animates.
class BaseViewer : public QObject, public SoQtExaminerViewer {
    Q_OBJECT
public:
    BaseViewer(QWidget* parent, ViewerHost* host, const int& viewKind = 1);
    ~BaseViewer() override;

    /// The viewer's model root: the shown project's scene and the viewer's own drawing aids hang
    /// under it, below the selection node.
    SoSeparator* modelRoot() const { return modelRoot_; }
    /// The factor of wheel and zoom-mode zooming.
    float zoomSpeed = 8.0f;
    /// Held while the Control key is down in the viewer.
    bool ctrlHeld = false;
    /// Set while solution frames are recorded: frames keep one framing.
    bool recordingAnimation = false;

    /// The settings of the scene the viewer shows (the current project's scene root); a set of
    /// the viewer's own while no project has a scene.
    so::ViewSettings& settings() const;
    /// The line-width and point-size ranges of the viewer's OpenGL context.
    const so::Range& lineWidthRange() const { return lineWidthRange_; }
    const so::Range& pointSizeRange() const { return pointSizeRange_; }

    ViewerHost& host() const { return *host_; }
    BaseViewerP* privatePart() const { return privatePart_; }

    // Virtual operations.
    virtual kfx::Shape* pickObject(const QPoint& position);
    virtual void commitDrawing() {}
    virtual void restoreCamera();
    virtual void selectionFinished() {}
    /// Run once the view's selection was cleared; nothing here. A viewer whose scene holds
    /// objects marked selected apart from the selection node clears their marks here.
    virtual void selectionCleared() {}
    virtual QWidget* widget() const;
    virtual int mode() const { return currentMode_; }
    virtual void setMode(const int& mode);
    /// The viewer's scene as Inventor ASCII; false, reported, when the file cannot be written.
    virtual bool exportToIv(const QString& fileName);
    /// The smallest rectangle of the pixels that are not background (transparent, or of the
    /// background colour); empty when there are none.
    static QRect inkedRect(const QImage& image, QRgb background);
    /// The part of a rendered picture that a cropped export keeps: what was drawn (the scene's
    /// bounds when nothing was) with 2 pixels around it, within the picture.
    static QRect exportedRect(const QImage& image, QRgb background, const QRectF& sceneBounds);
    virtual QImage& renderImage(QImage& image, const unsigned& width, const unsigned& height,
                                QPointF* topLeft, QPointF* bottomRight, bool transparentBackground,
                                bool useCameraOrientation, bool skipOnScreen);
    /// Writes the view as an image file: "eps" and "ps" as a drawing, other formats rendered 500
    /// pixels larger than asked (0 takes the setting exportedImageWidth), cropped to the drawn
    /// content when asked and fitted to the size; written atomically. False, reported, on failure.
    bool exportImage(const QString& fileName, const QString& format, unsigned width, unsigned height,
                     bool crop, bool useCameraOrientation);
    /// The view as exportImage renders it, in memory; null when nothing could be rendered.
    QImage exportedImage(unsigned width, unsigned height, bool transparent, bool crop,
                         bool useCameraOrientation);
    /// The model as an EPS drawing; false, reported, when it cannot be written.
    virtual bool exportToEps(const QString& fileName);
    virtual void resetUi();
    virtual void updateView() {}
    virtual void showSolution(bool on);
    /// The model length of a marker a few pixels wide at the current zoom.
    virtual void pixelSize(float& width, float& height);
    virtual void clearScene();
    virtual void clearAnimationFrames(bool all);
    virtual void clearActionsSeparator() {}
    virtual void handleModeEvent(const QPoint& position);
    virtual void showContextMenu(QMouseEvent* event);
    virtual void modePress(QMouseEvent* event);
    virtual void activatePanMode();
    virtual void applySnapGridSettings() {}
    virtual void updateObjectStyle(kfx::Shape* shape) { (void)shape; }

    /// Redraws, catching every exception (reported to the crash handler).
    void forceRedraw();
    /// Draws one frame now, asking for none after it.
    void drawFrame();
    void setRedrawEnabled(bool enabled) { redrawEnabled_ = enabled; }
    bool redrawEnabled() const { return redrawEnabled_; }
    void saveCamera();
    /// Maps a widget position onto the plane z = 0; false when the ray misses it.
    bool projectToPlane(int x, int y, SbVec3d& point) const;
    bool projectToPlane(const QPoint& position, SbVec3d& point) const {
        return projectToPlane(position.x(), position.y(), point);
    }
    void updateCursorPosition(const QPoint& position);
    SbBox3f modelBoundingBox();
    SbBox3f sceneBoundingBox();
    void fitFlattened();
    void zoomToSelection();
    SbViewVolume viewVolume() const;
    void addOverlayNode(SoNode* node);
    bool removeOverlayNode(SoNode* node);
    bool removeFromModelRoot(SoNode* node);
    /// Shows a scene read elsewhere instead of the viewer's own (the rotation guide stays).
    void showScene(SoSeparator* root);
    void updateObjectFunctionEntries();
    void insertContextMenuAction(QAction* action, const int& index);
    int viewKind() const { return viewKind_; }
    void setViewKind(const int& kind) { viewKind_ = kind; }
    void clearOverlayScene();
    void addModeAction(QAction* action);
    void setViewerCursor(const SoQtCursor& cursor);
    void resetViewerCursor();
    bool usesXyViewConvention() const { return true; }
    void setFlattenedViewAll(bool on) { flattenedViewAll_ = on; }

    // Selection.
    /// Whether picks may select (true); off, a press or a drawn region selects nothing, as in a
    /// view that shows what cannot be edited.
    void setSelectionAllowed(bool allowed) { selectionAllowed_ = allowed; }
    bool selectionAllowed() const { return selectionAllowed_; }
    void closeLasso();
    void selectViewNode(so::Base* view);
    void deselectViewNode(so::Base* view);
    void suspendRectangleSelection();
    void restoreRectangleSelection();
    void addToSelectionOrder(kfx::Shape* shape);
    void removeFromSelectionOrder(kfx::Shape* shape);
    /// The selected shapes in the order they were picked.
    QList<kfx::Shape*>& selectionOrder() { return selectionOrder_; }
    BaseSelection* selectionNode() const { return selectionNode_; }
    int lassoType() const;
    bool selectionDragActive() const { return selectionDragActive_; }

    // Overlay texts and legend.
    void showLegend(const QString& title, double minimum, double maximum, const kfx::Color* baseColour);
    void clearLegend();
    void hideLegend();
    void showTextBlock(const QString& text);
    void setTopRightText(const QString& text);
    /// One line of the key low on the left: a red symbol and its text (the symbol's room left
    /// blank in the text).
    void setKeyLine(int line, const QString& symbol, const QString& text);
    void clearKey();
    /// Each key line's symbol followed by its text.
    QStringList keyLines() const;
    void setLegendFontSize(float size);
    void setTitleFontSize(float size);
    SoText2* titleText() const { return titleText_; }
    SoText2* resultText() const { return resultText_; }
    SoText2* resultRedText() const { return resultRedText_; }
    SoText2* topRightText() const { return topRightText_; }
    SoSeparator* legendLabels() const { return legendLabels_; }
    SoSwitch* legendSwitch() const { return legendSwitch_; }
    SoSwitch* textBlockSwitch() const { return textBlockSwitch_; }
    SoMaterial* legendMaterial() const { return legendMaterial_; }
    SoText2* legendTitle() const { return legendTitle_; }
    /// Rounds a range to a readable step of 1, 2, 2.5, 5 or 10 times a power of ten.
    static void niceTicks(double& first, double& last, double& step);

    // Rotation guide.
    void updateGuideGeometry();
    void drawGuide(bool hide);
    bool verticalHandleHit(const QPoint& global) const;
    bool horizontalHandleHit(const QPoint& global) const;
    bool outsideGuide(const QPoint& global) const;
    void chooseRotateSubMode(const QPoint& global);
    bool guideShown() const { return guideShown_; }
    bool guideMode() const { return guideMode_; }
    float guideDiameter() const { return guideDiameter_; }

    // Animation.
    void captureInitialFrame();
    void captureInitialFrameWithNodes();
    void captureInterimFrames();
    /// Whether the captures above take a frame (the animation's settings ask for it).
    bool takesInitialFrameWithNodes() const;
    bool takesInterimFrames() const;
    void appendSolutionFrame();
    bool hasNoAnimationFrames() const;
    void setRecordingAnimation(bool on) { recordingAnimation = on; }
    /// Writes the movie of the frames as the settings ask: GIF when the name ends in "gif" (any
    /// case), otherwise AVI; false, reported, when nothing could be written.
    bool createAnimation(const QString& fileName);
    QImage renderFrameImage();
    int solutionFrameCount() const { return static_cast<int>(solutionFrames_.size()); }
    int movieFrameCount() const { return static_cast<int>(animationFrames_.size()); }

    // Scene nodes and state the other parts reach.
    SoSeparator* rootSeparator() const { return rootSeparator_; }
    SoSwitch* sceneSwitch() const { return sceneSwitch_; }
    SoSeparator* cameraBranch() const { return cameraBranch_; }
    SoSeparator* overlayScene() const { return overlayScene_; }
    SoSeparator* guideRoot() const { return guideRoot_; }
    const SbPlane& groundPlane() const { return groundPlane_; }
    bool cameraKept() const { return cameraKept_; }

    // The actions the private part makes.
    QAction* selectAction = nullptr;
    QAction* panAction = nullptr;
    QAction* rotateAction = nullptr;
    QAction* rotate3DAction = nullptr;
    QAction* rotateXAction = nullptr;
    QAction* rotateYAction = nullptr;
    QAction* rotateZAction = nullptr;
    QAction* seekAction = nullptr;
    QAction* zoomAction = nullptr;
    QAction* clickAction = nullptr;
    QAction* rectangleAction = nullptr;
    QAction* lassoAction = nullptr;
    QAction* singleSelectionAction = nullptr;
    QAction* multipleSelectionAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* zoomAllAction = nullptr;
    QAction* saveCameraAction = nullptr;
    QAction* loadCameraAction = nullptr;
    QAction* importCameraAction = nullptr;
    QAction* topViewAction = nullptr;
    QAction* bottomViewAction = nullptr;
    QAction* rightViewAction = nullptr;
    QAction* leftViewAction = nullptr;
    QAction* frontViewAction = nullptr;
    QAction* backViewAction = nullptr;
    QAction* perspectiveViewAction = nullptr;
    QAction* showAxisAction = nullptr;
    QAction* perspectiveToggleAction = nullptr;
    QAction* stillStyleHighAction = nullptr;
    QAction* stillStyleHighWireAction = nullptr;
    QAction* stillStyleNormalAction = nullptr;
    QAction* stillStyleWireAction = nullptr;
    QAction* stillStyleLowAction = nullptr;
    QAction* stillStyleLowWireAction = nullptr;
    QAction* exportIvAction = nullptr;
    QAction* saveImageAction = nullptr;
    QAction* view3DAction = nullptr;

public slots:
    void selectModeAction();
    void selectMode();
    void panMode();
    void rotateMode();
    void rotate3DMode();
    void rotateXMode();
    void rotateYMode();
    void rotateZMode();
    void seekMode();
    void zoomMode();
    void singleSelection();
    void multipleSelection();
    void click();
    void rectangle();
    void lasso();
    void deselectAll();
    void showSpotlight();
    void hideSpotlight();

protected:
    void processEvent(QEvent* event) override;
    void keyPressed(QKeyEvent* key);
    void wheelTurned(QWheelEvent* wheel);
    void mousePressed(QMouseEvent* mouse);
    void mouseMoved(QMouseEvent* mouse);
    void mouseReleased(QMouseEvent* mouse);
    void mouseDoubleClicked(QMouseEvent* mouse);
    void actualRedraw() override;
    void initGraphic() override;
    void viewAll() override;
    void sizeChanged(const SbVec2s& size) override;

    /// Hands the event to the render area (and so to the scene and its selection node).
    void passOn(QEvent* event) { SoQtExaminerViewer::processEvent(event); }
    void leftReleaseInSelectMode();
    /// The lasso's policy, colour and pattern follow the drag's direction while a button is held,
    /// and always for the free lasso.
    void updateLassoAppearance(const QPoint& global, Qt::MouseButtons held);
    void guideMove(QMouseEvent* event);
    void guideRelease(QMouseEvent* event);
    /// The pointer's normalised position in the GL area (0 … 1, y upwards).
    SbVec2f normalised(const QPoint& position) const;
    /// The offset of a global position from the GL area's centre in device pixels.
    QPointF centreOffset(const QPoint& global) const;
    void modeSwitched(int mode);
    void leaveGuideModes();
    void axisRotationMode(int mode, const QCursor& cursor);

    int currentMode_ = Select;
    int modeBeforePan_ = Select;
    QPoint pressPosition_;
    QPoint pointerPosition_;
    SbVec2f normalisedPointer_{0, 0};
    bool mouseDown_ = false;
    bool selectionDragActive_ = false;
    bool popupSuppressed_ = false;
    bool rectangleSuspended_ = false;
    bool selectionAllowed_ = true;
    QList<kfx::Shape*> selectionOrder_;
    std::vector<so::Base*> gestureSelected_;
    std::vector<so::Base*> gestureDeselected_;

private:
    friend class BaseViewerP;
    static void selectionCallback(void* data, SoPath* path);
    static void deselectionCallback(void* data, SoPath* path);
    static void startCallback(void* data, SoSelection* node);
    static void finishCallback(void* data, SoSelection* node);
    static void viewerFinished(void* data, SoQtViewer* viewer);
    void buildOverlays();
    void buildLegend();
    void writeFrames(const QString& fileName);

    ViewerHost* host_ = nullptr;
    BaseViewerP* privatePart_ = nullptr;
    LassoDialog* lassoDialog_ = nullptr;
    SoGetBoundingBoxAction* boundingBoxAction_ = nullptr;
    SoSwitch* sceneSwitch_ = nullptr;
    SoSeparator* rootSeparator_ = nullptr;
    SoSeparator* cameraBranch_ = nullptr;
    BaseSelection* selectionNode_ = nullptr;
    SoSeparator* modelRoot_ = nullptr;
    SoSeparator* overlayScene_ = nullptr;
    SoSeparator* backgroundSeparator_ = nullptr;
    SoFontStyle* titleFont_ = nullptr;
    SoText2* titleText_ = nullptr;
    SoText2* titleRedText_ = nullptr;
    SoText2* topRightText_ = nullptr;
    SoText2* keySymbols_ = nullptr;
    SoText2* keyTexts_ = nullptr;
    SoFontStyle* overlayFont_ = nullptr;
    SoSwitch* legendSwitch_ = nullptr;
    SoMaterial* legendMaterial_ = nullptr;
    SoSeparator* legendLabels_ = nullptr;
    SoText2* legendTitle_ = nullptr;
    SoSwitch* textBlockSwitch_ = nullptr;
    SoText2* textBlock_ = nullptr;
    SoText2* resultRedText_ = nullptr;
    SoText2* resultText_ = nullptr;
    float legendHeight_ = 0.8f;
    SoSeparator* guideRoot_ = nullptr;
    SoSeparator* guideCircles_[5] = {};
    SoTranslation* guideCircleOffsets_[5] = {};
    SoDrawStyle* guideDrawStyle_ = nullptr;
    SoScale* largeCircleScale_ = nullptr;
    SoScale* smallCircleScale_ = nullptr;
    int centralWidth_ = 0;
    int centralHeight_ = 0;
    float guideMargin_ = 100.0f;
    float circleOffsetX_ = 0.0f;
    float circleOffsetY_ = 0.0f;
    float guideDiameter_ = 0.0f;
    bool guideMode_ = false;
    bool guideEnabled_ = true;
    bool guideShown_ = false;
    bool guideBuilt_ = false;
    SbPlane groundPlane_{SbVec3f(0, 0, 1), 0.0f};
    bool redrawEnabled_ = true;
    /// Whether the frame after the first one of the current GL context was asked for.
    bool secondFrameAsked_ = false;
    SbVec3f savedCameraPosition_{0, 0, 0};
    float savedCameraHeight_ = 0.0f;
    float savedFocalDistance_ = 0.0f;
    bool cameraKept_ = false;
    mutable so::ViewSettings ownSettings_;
    so::Range lineWidthRange_{0.5f, 7.5f};
    so::Range pointSizeRange_{0.5f, 10.0f};
    bool flattenedViewAll_ = false;
    QCursor rotateCursor_;
    QCursor rotateXCursor_;
    QCursor rotateYCursor_;
    QCursor rotateZCursor_;
    std::vector<QAction*> objectFunctionActions_;
    QAction* objectFunctionSeparator_ = nullptr;
    int viewKind_ = 1;
    bool generatorRefresh_ = false;
    QImage initialFrame_;
    QImage initialFrameWithNodes_;
    std::vector<QImage> solutionFrames_;
    FrameStore interimFramesWithNodes_;
    FrameStore interimFrames_;
    std::vector<QImage> animationFrames_;
    std::vector<int> animationDelays_;
    float frameDelays_[4] = {0.5f, 0.5f, 0.5f, 0.5f};
};

/// Sets line i of a text node, in UTF-8.
void setTextLine(SoText2* text, int i, const QString& line);

} // namespace ovk
