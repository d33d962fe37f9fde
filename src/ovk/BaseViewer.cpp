/*
 * Builds the scene of an examiner view and serves its fitting, drawing, picture export and
 * animation. The scene root holds texts and marks in screen units first, then the camera branch,
 * where the selection node carries the model and a separator beside it carries overlays. A paint
 * goes through actualRedraw, which hands the project the current pixel size before drawFrame
 * draws. Raster pictures and movie frames come from renderImage and its shared generator, which is
 * given the model root and not the screen texts. Captured frames wait in stores until
 * createAnimation picks and orders them by the settings.
 */
#include "ovk/BaseViewer.h"
#include "kfx/app/ShownProject.h"

#include "eng/Project.h"
#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/SelectionBox.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Diagnostic.h"
#include "ovk/BaseSelection.h"
#include "ovk/BaseViewerP.h"
#include "ovk/CameraOperations.h"
#include "ovk/ImageGenerator.h"
#include "ovk/LassoDialog.h"
#include "so/Base.h"
#include "so/Project.h"
#include "so/ViewSettings.h"
#include "ult/Project.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/annex/HardCopy/SoVectorizePSAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoFontStyle.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ovk {

namespace {

/// Two texts over the model at a place of the window (normalised coordinates), each in its
/// colour, the second drawn after the first: the texts are made here and handed back.
SoSeparator* twoTextOverlay(SoNode* font, SbVec2f at, SbColor first, SbColor second, SoText2*& firstText,
                            SoText2*& secondText) {
    // Children apply in order, so the font and the place hold for both texts while the second
    // colour replaces the first. The separator is returned without a reference; the parent it is
    // added to keeps it alive.
    auto* overlay = new SoSeparator;
    auto* place = new SoTranslation;
    place->translation.setValue(at[0], at[1], 0);
    auto* firstColour = new SoBaseColor;
    firstColour->rgb.setValue(first);
    firstText = new SoText2;
    firstText->justification.setValue(SoText2::LEFT);
    auto* secondColour = new SoBaseColor;
    secondColour->rgb.setValue(second);
    secondText = new SoText2;
    secondText->justification.setValue(SoText2::LEFT);
    overlay->addChild(font);
    overlay->addChild(place);
    overlay->addChild(firstColour);
    overlay->addChild(firstText);
    overlay->addChild(secondColour);
    overlay->addChild(secondText);
    return overlay;
}
ViewerHost& defaultHost() {
    static ViewerHost host;
    return host;
}

// The kind indexes the labels, so it must be 0 to 3; 0 draws the arc without a letter. Qt counts
// arc angles in sixteenths of a degree, so the arc starts at 30 degrees and spans 300. The hot
// spot 12, 14 is the middle of the 25 by 29 picture.
QCursor rotateCursorPicture(int kind) {
    QPixmap picture(25, 29);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawArc(QRectF(3, 5, 19, 19), 30 * 16, 300 * 16);
    painter.drawLine(QPointF(19, 4), QPointF(22, 9));
    const char* label[] = {"", "x", "y", "z"};
    painter.setFont(QFont(QStringLiteral("Sans"), 8));
    painter.drawText(QRectF(6, 8, 13, 13), Qt::AlignCenter, QString::fromLatin1(label[kind]));
    painter.end();
    return QCursor(picture, 12, 14);
}

// Serves as the reallocation callback of SoOutput. The buffer it grows must come from malloc and
// be released with free, as exportToIv does.
void* growBuffer(void* buffer, size_t size) { return std::realloc(buffer, size); }

int currentLoadCase() { return std::max(0, kfx::currentLoadCaseIndex()); }

kfx::Project* currentProject() {
    kfx::Application* app = kfx::Application::instance();
    return app ? app->project() : nullptr;
}

/// Writes to a temporary file beside the target, then renames it over the target.
bool replaceFile(const QString& temporary, const QString& target) {
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
}

void report(const QString& text) {
    if (kfx::Application* app = kfx::Application::instance())
        app->messageBox(text, 0);
    else
        kfx::diagnostic(text, "ovk::BaseViewer", __LINE__, "BaseViewer");
}
} // namespace

// Looked up on every call: the settings belong to the current project, and the viewer's own serve
// only while there is none to ask. A reference kept across a change of project would no longer be
// the current one.
so::ViewSettings& BaseViewer::settings() const {
    if (so::Project* root = so::Project::of(currentProject()))
        return root->settings();
    return ownSettings_;
}

BaseViewer::BaseViewer(QWidget* parent, ViewerHost* host, const int& viewKind)
    : QObject(),
      SoQtExaminerViewer(parent, "ovk::BaseViewer", TRUE, SoQtFullViewer::BUILD_NONE, SoQtViewer::BROWSER),
      host_(host ? host : &defaultHost()), viewKind_(viewKind) {
    // The class must be registered before the first BaseSelection is created below; initClass
    // tests its own type, so later viewers pass through it without effect.
    BaseSelection::initClass();
    if (parent && !parent->layout()) {
        auto* layout = new QVBoxLayout(parent);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(getWidget());
    }
    privatePart_ = new BaseViewerP(this);

    modelRoot_ = new SoSeparator;
    SoSeparator* model = modelRoot_;
    rootSeparator_ = new SoSeparator;
    selectionNode_ = new BaseSelection;
    guideRoot_ = new SoSeparator;
    // The viewer takes its own reference on these nodes, so removing them from a parent does not
    // destroy them. guideRoot_ gets none and lives through the root separator that buildOverlays
    // adds it to.
    model->ref();
    selectionNode_->ref();
    rootSeparator_->ref();
    selectionNode_->addChild(model);
    lassoDialog_ = new LassoDialog(host_->mainWindow(), *this);
    boundingBoxAction_ = new SoGetBoundingBoxAction(getViewportRegion());
    cameraBranch_ = new SoSeparator;
    overlayScene_ = new SoSeparator;
    overlayScene_->ref();
    // Must run before setSceneGraph: SoQt looks for a camera in the graph it is given and adds one
    // of its own when it finds none. buildOverlays puts the orthographic camera there.
    buildOverlays();
    sceneSwitch_ = new SoSwitch;
    sceneSwitch_->ref();
    sceneSwitch_->whichChild.setValue(SO_SWITCH_ALL);
    sceneSwitch_->addChild(rootSeparator_);
    setSceneGraph(sceneSwitch_);

    setBackgroundColor(SbColor(1, 1, 1));
    setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_AS_IS);
    setDrawStyle(SoQtViewer::INTERACTIVE, SoQtViewer::VIEW_SAME_AS_STILL);
    setTransparencyType(settings().flag(QStringLiteral("isHighQualityRendering"), false)
                            ? SoGLRenderAction::DELAYED_BLEND
                            : SoGLRenderAction::BLEND);

    selectionNode_->policy.setValue(
        settings().flag(QStringLiteral("singleSelection"), false) ? SoSelection::SINGLE : SoSelection::SHIFT);
    const int lasso = settings().integer(QStringLiteral("lassoType"), 0);
    // 1 is a free-form lasso, 2 a rectangle, and any other value turns the lasso off. The FULL
    // policy then takes only shapes lying wholly inside.
    selectionNode_->lassoType.setValue(
        lasso == 1 ? SoExtSelection::LASSO
                   : (lasso == 2 ? SoExtSelection::RECTANGLE : SoExtSelection::NOLASSO));
    selectionNode_->lassoPolicy.setValue(SoExtSelection::FULL);
    selectionNode_->setLassoColor(SbColor(1, 0, 0));
    selectionNode_->animateOverlayLasso(FALSE);
    selectionNode_->addSelectionCallback(&BaseViewer::selectionCallback, this);
    selectionNode_->addDeselectionCallback(&BaseViewer::deselectionCallback, this);
    selectionNode_->addStartCallback(&BaseViewer::startCallback, this);
    selectionNode_->addFinishCallback(&BaseViewer::finishCallback, this);
    redrawOnSelectionChange(selectionNode_);
    redrawOverlayOnSelectionChange(selectionNode_);

    privatePart_->showAxis(true);
    privatePart_->orthographicCamera();
    privatePart_->buildContextMenu();
    privatePart_->retranslateUi();
    switch (settings().integer(QStringLiteral("displayStillStyle"), 1)) {
    case 0:
        privatePart_->stillStyleLow();
        break;
    case 1:
        privatePart_->stillStyleNormal();
        break;
    case 2:
        privatePart_->stillStyleHigh();
        break;
    default:
        break;
    }
    setMode(Select);
    setBorder(TRUE);
    addFinishCallback(&BaseViewer::viewerFinished, this);
    guideMode_ = false;
    guideEnabled_ = true;
    guideShown_ = false;
    redrawEnabled_ = true;
    rotateCursor_ = rotateCursorPicture(0);
    rotateXCursor_ = rotateCursorPicture(1);
    rotateYCursor_ = rotateCursorPicture(2);
    rotateZCursor_ = rotateCursorPicture(3);
    // Every kind of frame starts with the same delay. writeFrames reads index 0 for the initial
    // frames, 1 for the interim ones, 2 for the undeformed solution and 3 for the deformed one.
    const float delay = static_cast<float>(settings().number(QStringLiteral("timeBetweenFrames"), 0.5));
    for (float& d : frameDelays_)
        d = delay;
    SbVec2f range;
    float granularity = 0;
    // The limits come from the GL implementation. A range that is empty or not positive is ignored
    // and the member keeps its initial value; the settings receive whichever value results.
    getLineWidthLimits(range, granularity);
    if (range[1] > range[0] && range[1] > 0)
        lineWidthRange_ = so::Range{range[0], range[1]};
    getPointSizeLimits(range, granularity);
    if (range[1] > range[0] && range[1] > 0)
        pointSizeRange_ = so::Range{range[0], range[1]};
    settings().lineWidthLimits() = lineWidthRange_;
    settings().pointSizeLimits() = pointSizeRange_;
    cameraKept_ = false;
}

BaseViewer::~BaseViewer() {
    // The private part goes first, while the scene still exists. Children are taken out before the
    // references are dropped, so shared nodes go step by step: the selection node loses the
    // viewer's reference here but lives until the root separator drops the camera branch.
    // setSceneGraph(nullptr) makes the viewer release the graph before the switch is let go.
    delete privatePart_;
    privatePart_ = nullptr;
    SoSeparator* model = modelRoot();
    model->removeAllChildren();
    selectionNode_->removeAllChildren();
    selectionNode_->unref();
    model->unref();
    guideRoot_->removeAllChildren();
    overlayScene_->removeAllChildren();
    overlayScene_->unref();
    setSceneGraph(nullptr);
    sceneSwitch_->removeAllChildren();
    sceneSwitch_->unref();
    rootSeparator_->removeAllChildren();
    rootSeparator_->unref();
    delete boundingBoxAction_;
    clearAnimationFrames(true);
    ImageGenerator::destroyInstance();
}

// Adds the root separator's children in drawing order. Nothing ahead of the camera branch has a
// camera, so positions there run from -1 to 1 across the window: -1, 1 is the top left corner
// whatever the window's size.
void BaseViewer::buildOverlays() {
    titleFont_ = new SoFontStyle;
    titleFont_->family.setValue(SoFontStyle::TYPEWRITER);
    titleFont_->style.setValue(SoFontStyle::BOLD);
    overlayFont_ = new SoFontStyle;
    overlayFont_->family.setValue(SoFontStyle::TYPEWRITER);
    overlayFont_->style.setValue(SoFontStyle::BOLD);
    auto* unpickable = new SoPickStyle;
    unpickable->style.setValue(SoPickStyle::UNPICKABLE);
    auto* topLeft = new SoTranslation;
    topLeft->translation.setValue(-1, 1, 0);

    backgroundSeparator_ = new SoSeparator;
    rootSeparator_->addChild(backgroundSeparator_);
    // What is drawn here lies in screen units, ahead of the model's camera. A pick reaches it
    // along a ray computed only at that camera (never computed on the first pick, the last
    // pick's ray afterwards): a click pressed on a snap marker or the corner dot and released on
    // a solid selected nothing. Only the camera's branch is pickable.
    auto* screenMarks = new SoPickStyle;
    // Not wrapped in a separator, so the style holds for the siblings that follow in the root
    // until the camera branch sets its own.
    screenMarks->style.setValue(SoPickStyle::UNPICKABLE);
    rootSeparator_->addChild(screenMarks);

    auto* title = new SoSeparator;
    auto* black = new SoBaseColor;
    black->rgb.setValue(0, 0, 0);
    titleText_ = new SoText2;
    titleText_->justification.setValue(SoText2::LEFT);
    titleText_->string.setValue("");
    title->addChild(titleFont_);
    title->addChild(unpickable);
    title->addChild(black);
    title->addChild(topLeft);
    title->addChild(titleText_);
    rootSeparator_->addChild(title);

    auto* red = new SoSeparator;
    auto* redColour = new SoBaseColor;
    redColour->rgb.setValue(1, 0, 0);
    titleRedText_ = new SoText2;
    titleRedText_->justification.setValue(SoText2::LEFT);
    red->addChild(unpickable);
    red->addChild(redColour);
    red->addChild(topLeft);
    red->addChild(titleRedText_);
    rootSeparator_->addChild(red);

    auto* topRight = new SoSeparator;
    auto* grey = new SoBaseColor;
    grey->rgb.setValue(0.2f, 0.2f, 0.2f);
    auto* corner = new SoTranslation;
    corner->translation.setValue(0.95f, 0.95f, 0);
    topRightText_ = new SoText2;
    topRightText_->justification.setValue(SoText2::RIGHT);
    auto* unpickable2 = new SoPickStyle;
    unpickable2->style.setValue(SoPickStyle::UNPICKABLE);
    topRight->addChild(unpickable2);
    topRight->addChild(grey);
    topRight->addChild(corner);
    topRight->addChild(topRightText_);
    rootSeparator_->addChild(topRight);

    // The results low on the right: a red text and a black one.
    rootSeparator_->addChild(
        twoTextOverlay(overlayFont_, {0.68f, -0.8f}, {1, 0, 0}, {0, 0, 0}, resultRedText_, resultText_));

    // The key of what a view draws over the model: a red symbol and a dark text per line, low
    // on the left.
    SoSeparator* key =
        twoTextOverlay(overlayFont_, {-0.95f, -0.7f}, {1, 0, 0}, {0.2f, 0.2f, 0.2f}, keySymbols_, keyTexts_);
    auto* keyUnpickable = new SoPickStyle;
    keyUnpickable->style.setValue(SoPickStyle::UNPICKABLE);
    key->insertChild(keyUnpickable, 0);
    rootSeparator_->addChild(key);

    buildLegend();

    auto* complexity = new SoComplexity;
    complexity->value.setValue(0.2f);
    rootSeparator_->addChild(complexity);
    auto* dot = new SoSeparator;
    auto* dotColour = new SoPackedColor;
    dotColour->orderedRGBA.setValue(0x0000007Fu);
    auto* dotAt = new SoTranslation;
    dotAt->translation.setValue(1, 1, 0);
    dot->addChild(dotColour);
    dot->addChild(dotAt);
    dot->addChild(new SoPointSet);
    rootSeparator_->addChild(dot);
    // Added ahead of the camera, so what hangs under guideRoot_ is placed in screen units like the
    // texts.
    rootSeparator_->addChild(guideRoot_);
    auto* pickable = new SoPickStyle;
    // Ends the unpickable style inherited from the root; without it no click would reach the
    // model.
    pickable->style.setValue(SoPickStyle::SHAPE);
    cameraBranch_->addChild(pickable);
    cameraBranch_->addChild(new SoOrthographicCamera);
    cameraBranch_->addChild(selectionNode_);
    // Beside the selection node and not below it: overlay nodes share the model's camera but are
    // not part of the selectable scene, and renderImage leaves them out.
    cameraBranch_->addChild(overlayScene_);
    rootSeparator_->addChild(cameraBranch_);
}

// ---- scene, camera and fitting ----

QWidget* BaseViewer::widget() const { return getWidget(); }

kfx::Shape* BaseViewer::pickObject(const QPoint&) { return nullptr; }

// Keeps the position, the focal distance and, for an orthographic camera, the height. The
// orientation is not stored, so restoreCamera leaves the direction the camera then has.
void BaseViewer::saveCamera() {
    SoCamera* c = getCamera();
    if (!c)
        return;
    savedCameraPosition_ = c->position.getValue();
    savedFocalDistance_ = c->focalDistance.getValue();
    if (c->isOfType(SoOrthographicCamera::getClassTypeId()))
        savedCameraHeight_ = static_cast<SoOrthographicCamera*>(c)->height.getValue();
}

void BaseViewer::restoreCamera() {
    // The fit runs in either case. With cameraKept_ set by showSolution the fitted view stays;
    // otherwise the values of the last saveCamera replace it, so that call must have come before.
    privatePart_->zoomAll();
    SoCamera* c = getCamera();
    if (cameraKept_ || !c)
        return;
    c->position.setValue(savedCameraPosition_);
    c->focalDistance.setValue(savedFocalDistance_);
    if (c->isOfType(SoOrthographicCamera::getClassTypeId()))
        static_cast<SoOrthographicCamera*>(c)->height.setValue(savedCameraHeight_);
}

void BaseViewer::showSolution(bool on) {
    cameraKept_ = on;
    updateView();
}

SbViewVolume BaseViewer::viewVolume() const {
    SoCamera* c = getCamera();
    if (!c)
        return SbViewVolume();
    if (c->viewportMapping.getValue() != SoCamera::ADJUST_CAMERA)
        return c->getViewVolume(0.0f);
    const float aspect = getGLAspectRatio();
    SbViewVolume volume = c->getViewVolume(aspect);
    // Under ADJUST_CAMERA Inventor enlarges the view of a tall window so that the camera height
    // spans its shorter side. With height 10 and aspect 0.5 the camera gives 5 by 10; scaling by 2
    // gives the 10 by 20 that is on screen.
    if (aspect < 1.0f)
        volume.scale(1.0f / aspect);
    return volume;
}

// Gives the model length of f screen pixels, not of one. f falls from 10 to 2.5 as the view widens
// against the project's characteristic length. With a view 5.5 wide, a length of 10 and 1100
// pixels, r is 0.55, f is (1 - 0.45 / 0.9) * 7.5 + 2.5 = 6.25, and the result is 6.25 * 5.5 / 1100
// = 0.03125. Without a length r is 1 and f is 2.5.
void BaseViewer::pixelSize(float& width, float& height) {
    const SbViewVolume volume = viewVolume();
    const double volumeWidth = volume.getWidth();
    kfx::Project* project = currentProject();
    const double length = project ? project->characteristicLength() : 0.0;
    const double r = length > 0.0 ? volumeWidth / length : 1.0;
    double f = 10.0;
    if (r > 1.0)
        f = 2.5;
    else if (r > 0.1)
        f = (1.0 - (r - 0.1) / 0.9) * 7.5 + 2.5;
    const int pixels = std::max(1, static_cast<int>(getGLSize()[0]));
    width = height = static_cast<float>(f * volumeWidth / pixels);
}

bool BaseViewer::projectToPlane(int x, int y, SbVec3d& point) const {
    const SbVec2s size = getGLSize();
    // Qt gives logical pixels counted from the top; the GL size is in device pixels and Inventor
    // counts from the bottom. At ratio 2 and a GL size of 800 by 600, the point 100, 75 becomes
    // 200 / 800 = 0.25 and (600 - 150) / 600 = 0.75.
    const double r = getGLWidget() ? getGLWidget()->devicePixelRatioF() : 1.0;
    const double w = std::max<short>(1, size[0]), h = std::max<short>(1, size[1]);
    const SbVec2f normalisedPoint(static_cast<float>(r * x / w), static_cast<float>((h - r * y) / h));
    SbLine line;
    viewVolume().projectPointToLine(normalisedPoint, line);
    SbVec3f hit;
    // A line of sight parallel to the ground plane has no hit; the point is then left untouched,
    // so the caller must look at the result.
    if (!groundPlane_.intersect(line, hit))
        return false;
    point.setValue(hit[0], hit[1], hit[2]);
    return true;
}

void BaseViewer::updateCursorPosition(const QPoint& position) {
    SbVec3d p;
    if (projectToPlane(position, p))
        host_->showCursorPosition(p[0], p[1]);
    else
        host_->showCursorPosition(0.0, 0.0);
}

SbBox3f BaseViewer::sceneBoundingBox() {
    // Shapes of fixed screen size, such as SoText2, get their box from the viewport, so the action
    // needs the current one.
    boundingBoxAction_->setViewportRegion(getViewportRegion());
    boundingBoxAction_->apply(modelRoot());
    return boundingBoxAction_->getBoundingBox();
}

SbBox3f BaseViewer::modelBoundingBox() {
    kfx::Project* project = currentProject();
    if (project) {
        project->updateBoundingBox();
        const kfx::BoundingBox& box = project->boundingBox();
        if (box.isValid()) {
            // The box is stretched to reach past z = 0 on both sides, which gives a flat model
            // some thickness: 0 to 0 becomes -0.05 to 0.05, 0 to 3 becomes -0.05 to 3, and -3 to 3
            // stays.
            const float minZ = box.minZ() >= 0.0 ? -0.05f : static_cast<float>(box.minZ());
            const float maxZ = box.maxZ() <= 0.0 ? 0.05f : static_cast<float>(box.maxZ());
            return SbBox3f(static_cast<float>(box.minX()), static_cast<float>(box.minY()), minZ,
                           static_cast<float>(box.maxX()), static_cast<float>(box.maxY()), maxZ);
        }
    }
    return sceneBoundingBox();
}

void BaseViewer::viewAll() {
    if (flattenedViewAll_) {
        fitFlattened();
        return;
    }
    if (SoCamera* c = getCamera())
        c->viewAll(modelRoot(), getViewportRegion(), 1.0f);
}

void BaseViewer::fitFlattened() {
    const SbBox3f box = modelBoundingBox();
    if (box.isEmpty())
        return;
    const SbBox3f flat(box.getMin()[0], box.getMin()[1], 0, box.getMax()[0], box.getMax()[1], 0);
    SoCamera* c = getCamera();
    if (!c)
        return;
    if (c->isOfType(SoOrthographicCamera::getClassTypeId())) {
        camera::fitOrthographic(c, flat, getGLAspectRatio());
    } else {
        // viewAll first brings the perspective camera to a place that sees the whole model;
        // fitPerspective then works on that camera with the flat box.
        c->viewAll(modelRoot(), getViewportRegion(), 1.0f);
        camera::fitPerspective(c, flat);
    }
}

void BaseViewer::zoomToSelection() {
    SbBox3f box;
    if (kfx::shownSelection().isProjectSelected()) {
        box = modelBoundingBox();
    } else {
        kfx::BoundingBox b;
        kfx::selectionBoundingBox(kfx::shownSelection(), b);
        if (b.isValid())
            box = SbBox3f(static_cast<float>(b.minX()), static_cast<float>(b.minY()),
                          static_cast<float>(b.minZ()), static_cast<float>(b.maxX()),
                          static_cast<float>(b.maxY()), static_cast<float>(b.maxZ()));
        else
            box = SbBox3f(0, 0, 0, 0, 0, 0);
    }
    // An invalid selection box was set to a single point above, so this test ends that case as
    // well as a selection without extent.
    if (box.isEmpty() || box.getMin() == box.getMax())
        return;
    SoCamera* c = getCamera();
    if (!c)
        return;
    privatePart_->startCameraMove(c->isOfType(SoOrthographicCamera::getClassTypeId())
                                      ? camera::flyOrthographic(c, box)
                                      : camera::flyPerspective(c, box));
}

void BaseViewer::addOverlayNode(SoNode* node) {
    if (node)
        overlayScene_->addChild(node);
}

// Answers false for null and for a node that is not there. Removal drops the scene's reference, so
// a node that nobody else holds is destroyed and the caller's pointer is dead.
bool BaseViewer::removeOverlayNode(SoNode* node) {
    const int index = node ? overlayScene_->findChild(node) : -1;
    if (index < 0)
        return false;
    overlayScene_->removeChild(index);
    return true;
}

bool BaseViewer::removeFromModelRoot(SoNode* node) {
    const int index = node ? modelRoot()->findChild(node) : -1;
    if (index < 0)
        return false;
    modelRoot()->removeChild(index);
    return true;
}

void BaseViewer::clearScene() { modelRoot()->removeAllChildren(); }
void BaseViewer::clearOverlayScene() { overlayScene_->removeAllChildren(); }

void BaseViewer::showScene(SoSeparator* root) {
    if (!root)
        return;
    root->addChild(guideRoot_);
    setSceneGraph(root);
}

void BaseViewer::drawFrame() {
    // An exception must not pass through Qt's event loop, so it ends here and goes to the
    // application's crash handling. Without an application it is dropped.
    try {
        SoQtExaminerViewer::actualRedraw();
    } catch (...) {
        if (kfx::Application* app = kfx::Application::instance())
            app->handleCrash("ovk::BaseViewer::forceRedraw", 1752);
    }
}

void BaseViewer::forceRedraw() {
    // Draws at once even while redrawEnabled_ is off; the paint asked for below goes through
    // actualRedraw, which honours that flag.
    drawFrame();
    // Drawn outside a paint, the frame never reached the screen, and the redraw the scene's
    // change had asked for was taken by it: after a drag the supports and loads shown again
    // stayed away until something else repainted. The view is painted again.
    scheduleRedraw();
    if (QWidget* gl = getGLWidget())
        gl->update();
}

void BaseViewer::actualRedraw() {
    if (!redrawEnabled_)
        return;
    if (so::Project* root = so::Project::of(currentProject())) {
        float w = 0, h = 0;
        pixelSize(w, h);
        root->setPixelSize(w);
    }
    // The paint the viewer asked for: drawn, and nothing more asked (asking for another frame
    // here drew frame after frame for as long as the program ran, and the mouse waited).
    drawFrame();
    if (!secondFrameAsked_) {
        // The first frame of a GL context can go to a drawing surface still of the size the view
        // had when the context was made, before the window was laid out (a corner drawn, the rest
        // black); the surface takes the view's size at the next frame. One more frame follows.
        secondFrameAsked_ = true;
        // The timer defers the frame until the current paint has returned. The flag set above
        // keeps this second pass from asking for a third. With the GL widget as context, the call
        // lapses if the widget is destroyed first.
        QTimer::singleShot(0, getGLWidget(), [this] {
            if (getGLWidget()->isVisible())
                render();
        });
    }
}

void BaseViewer::initGraphic() {
    SoQtExaminerViewer::initGraphic();
    // A new GL context can start with such a stale surface again, so it gets its extra frame too.
    secondFrameAsked_ = false;
}

void BaseViewer::sizeChanged(const SbVec2s& size) { SoQtExaminerViewer::sizeChanged(size); }

void BaseViewer::resetUi() { privatePart_->retranslateUi(); }

void BaseViewer::addModeAction(QAction* action) {
    if (action)
        privatePart_->modeGroup()->addAction(action);
}

void BaseViewer::setViewerCursor(const SoQtCursor& cursor) { setComponentCursor(cursor); }

void BaseViewer::insertContextMenuAction(QAction* action, const int& index) {
    QMenu* menu = privatePart_->contextMenu();
    const QList<QAction*> actions = menu->actions();
    // Inserts only before an existing entry: an index equal to the number of actions does nothing,
    // so this cannot append.
    if (action && index >= 0 && index < actions.size())
        menu->insertAction(actions[index], action);
}

void BaseViewer::updateObjectFunctionEntries() {
    QMenu* menu = privatePart_->contextMenu();
    for (QAction* a : objectFunctionActions_) {
        menu->removeAction(a);
        delete a;
    }
    objectFunctionActions_.clear();
    if (objectFunctionSeparator_) {
        menu->removeAction(objectFunctionSeparator_);
        delete objectFunctionSeparator_;
        objectFunctionSeparator_ = nullptr;
    }
    // The first selected object decides which functions appear. With nothing selected the project
    // does, and without a project the old entries are simply gone.
    kfx::Object* source = nullptr;
    const bool anySelected = !kfx::shownSelection().isEmpty();
    if (anySelected)
        source = kfx::shownSelection().objects().front();
    else
        source = currentProject();
    if (!source)
        return;
    const int selected = anySelected ? kfx::shownSelection().size() : 0;
    for (kfx::BaseObjectFunction* function : source->objectFunctions()) {
        if (!function)
            continue;
        auto* action = new QAction(function->name(), menu);
        // The object is set while the menu is built; exec takes no argument, so this is how the
        // function is told which object the entry was made for.
        function->setObject(source);
        QObject::connect(action, &QAction::triggered, function, [function] { function->exec(); });
        // With two or more objects selected, the entry of a flagged function is shown but cannot
        // be chosen.
        if (function->flag() && selected > 1)
            action->setEnabled(false);
        menu->insertAction(privatePart_->objectFunctionAnchor(), action);
        objectFunctionActions_.push_back(action);
    }
    // Inserted last and before the same anchor, so the separator falls between the function
    // entries and the anchor.
    objectFunctionSeparator_ = menu->insertSeparator(privatePart_->objectFunctionAnchor());
}

void BaseViewer::showContextMenu(QMouseEvent* event) {
    updateObjectFunctionEntries();
    if (!popupSuppressed_ && event)
        privatePart_->contextMenu()->popup(event->globalPos());
}

void BaseViewer::showSpotlight() { privatePart_->toggleSpotlight(true); }
void BaseViewer::hideSpotlight() { privatePart_->toggleSpotlight(false); }

void BaseViewer::viewerFinished(void* data, SoQtViewer*) {
    auto* self = static_cast<BaseViewer*>(data);
    // Both tests must hold, the mode chosen here and the viewer's own seek state. The change goes
    // through panAction, so whatever is connected to that action runs as if the user had chosen
    // it.
    if (self->currentMode_ == Seek && self->isSeekMode())
        self->activatePanMode();
}

void BaseViewer::activatePanMode() {
    if (panAction)
        panAction->trigger();
}

// ---- images and export ----

QImage& BaseViewer::renderImage(QImage& image, const unsigned& width, const unsigned& height,
                                QPointF* topLeft, QPointF* bottomRight, bool transparentBackground,
                                bool useCameraOrientation, bool skipOnScreen) {
    // The generator is shared, so the scene, colour, size and orientation are set again on each
    // call. Fitting is switched back on before returning, so that the next caller does not inherit
    // the setting of an animation.
    ImageGenerator& generator = ImageGenerator::instance();
    generator.setSceneNode(modelRoot());
    generator.setBackgroundColor(getBackgroundColor());
    generator.setSize(width, height);
    SoCamera* c = getCamera();
    // The identity rotation looks down the z axis with y upwards, which is the plan view.
    generator.camera()->orientation.setValue(useCameraOrientation && c ? c->orientation.getValue()
                                                                       : SbRotation());
    // While an animation is recorded the framing is left alone, so the model does not shift or
    // change scale from frame to frame. The first render with the camera's orientation after
    // clearAnimationFrames fits once, and those after it keep that framing.
    generator.setFitToScene(!recordingAnimation);
    if (useCameraOrientation && generatorRefresh_) {
        generatorRefresh_ = false;
        generator.setFitToScene(true);
    }
    image = generator.render(transparentBackground, skipOnScreen);
    generator.setFitToScene(true);
    if (topLeft && bottomRight)
        generator.contentBounds(*topLeft, *bottomRight);
    return image;
}

QRect BaseViewer::inkedRect(const QImage& image, QRgb background) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The start values are inverted, so the first inked pixel sets all four edges, and right stays
    // -1 when there is none, which gives the null rectangle.
    int left = argb.width(), right = -1, top = argb.height(), bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = line[x];
            // A transparent pixel is background whatever its colour.
            if (qAlpha(p) == 0 || (p | 0xFF000000u) == (background | 0xFF000000u))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect BaseViewer::exportedRect(const QImage& image, QRgb background, const QRectF& sceneBounds) {
    // The crop follows what was drawn: the model's box leaves out the width of its lines and dots
    // and the labels beside it, which were cut at the picture's edge.
    const QRect inked = inkedRect(image, background);
    // The last inked pixel plus 1 is the edge behind it. Ink from x = 10 to 19 in a picture 100
    // wide gives 10 to 20, with the margin 8 to 22, so a width of 14. With no ink the scene's
    // bounds decide.
    const QRectF drawn = inked.isEmpty()
                             ? sceneBounds
                             : QRectF(inked.topLeft(), QPointF(inked.right() + 1, inked.bottom() + 1));
    const int margin = 2;
    const int x0 = std::max(0, static_cast<int>(drawn.left()) - margin);
    const int y0 = std::max(0, static_cast<int>(drawn.top()) - margin);
    const int x1 = std::min(image.width(), static_cast<int>(drawn.right()) + margin);
    const int y1 = std::min(image.height(), static_cast<int>(drawn.bottom()) + margin);
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

QImage BaseViewer::exportedImage(unsigned width, unsigned height, bool transparent, bool crop,
                                 bool useCameraOrientation) {
    QImage image;
    QPointF topLeft, bottomRight;
    renderImage(image, width + 500, height + 500, &topLeft, &bottomRight, transparent, useCameraOrientation,
                false);
    if (crop && !image.isNull()) {
        // inkedRect compares colours exactly, so the float components are rounded to the nearest
        // byte: 0.5 gives 127.5 + 0.5 = 128.
        const SbColor b = getBackgroundColor();
        const QRect region =
            exportedRect(image,
                         qRgb(static_cast<int>(b[0] * 255.0f + 0.5f), static_cast<int>(b[1] * 255.0f + 0.5f),
                              static_cast<int>(b[2] * 255.0f + 0.5f)),
                         QRectF(topLeft, bottomRight));
        // The region is scaled to fit inside the wanted size with its proportions kept: a region
        // of 600 by 300 asked for as 800 by 800 becomes 800 by 400.
        image = image.copy(region).scaled(static_cast<int>(width), static_cast<int>(height),
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

bool BaseViewer::exportImage(const QString& fileName, const QString& format, unsigned width, unsigned height,
                             bool crop, bool useCameraOrientation) {
    const unsigned size =
        static_cast<unsigned>(settings().integer(QStringLiteral("exportedImageWidth"), 800));
    if (width == 0)
        width = size;
    if (height == 0)
        height = size;
    // The vector formats leave here, so the sizes, the crop and the camera orientation have no
    // effect on them.
    if (format == QLatin1String("eps") || format == QLatin1String("ps"))
        return exportToEps(fileName);
    const bool transparent = format.toLower() != QLatin1String("jpg");
    const QImage image = exportedImage(width, height, transparent, crop, useCameraOrientation);
    // QSaveFile writes aside and replaces the target only at commit, so a failure at an earlier
    // step leaves an existing file as it was. The tests run in order, so a null image never opens
    // the file.
    QSaveFile file(fileName);
    const bool ok = !image.isNull() && file.open(QIODevice::WriteOnly) &&
                    image.save(&file, format.toLatin1().constData()) && file.commit();
    if (!ok) {
        if (!QFileInfo::exists(fileName) || QFileInfo(fileName).isWritable())
            report(tr("The image could not be saved. Is the project empty? Do you have sufficient write "
                      "permissions?"));
        else
            report(
                tr("The image could not be saved properly. Please check write permissions and try again."));
    }
    return ok;
}

bool BaseViewer::exportToEps(const QString& fileName) {
    // This is only a warning, given when some zone has more than one physical definition; the
    // export goes on afterwards.
    if (auto* project = dynamic_cast<eng::Project*>(currentProject()))
        if (!project->allZonesTrueConst(&eng::Zone::hasAtMostOnePhysicalDefinition))
            if (kfx::Application* app = kfx::Application::instance())
                app->messageBox(
                    tr("You have chosen to export an encapsulated postscript (.eps) file. As the "
                       "postscript export feature only supports single colour rendering of a given "
                       "solid object, the first colour of multi-coloured solid objects will be used in "
                       "the exported file."),
                    3);
    // Made in the target's folder so that the final rename stays within one file system.
    QTemporaryFile temporary(QFileInfo(fileName).absoluteDir().filePath(QStringLiteral("XXXXXX.eps")));
    if (fileName.isEmpty() || !temporary.open()) {
        report(tr("The drawing could not be written to %1.").arg(fileName));
        return false;
    }
    // Closed so that the vector output can open the file by name; the temporary object still
    // removes it if the export fails.
    temporary.close();
    // The model gets a further, temporary parent with its own camera and light, so the view's
    // camera stays untouched. The reference keeps this scene alive through the action; unref
    // destroys it, while the model lives on in the viewer.
    auto* scene = new SoSeparator;
    scene->ref();
    auto* cam = new SoOrthographicCamera;
    scene->addChild(cam);
    scene->addChild(new SoDirectionalLight);
    scene->addChild(modelRoot());
    cam->viewAll(modelRoot(), getViewportRegion(), 1.0f);
    bool ok = false;
    {
        SoVectorizePSAction action;
        SoVectorOutput* output = action.getOutput();
        if (output->openFile(QFile::encodeName(temporary.fileName()).constData())) {
            action.setBackgroundColor(TRUE, SbColor(1, 1, 1));
            action.setOrientation(SoVectorizeAction::PORTRAIT);
            // The page must be open before the scene is applied and ended before the file is
            // closed; calibrate fits viewport sizes to the page.
            action.beginStandardPage(SoVectorizeAction::A4, 10.0f);
            action.calibrate(getViewportRegion());
            action.apply(scene);
            action.endPage();
            output->closeFile();
            ok = true;
        }
    }
    scene->unref();
    if (ok)
        ok = replaceFile(temporary.fileName(), fileName);
    if (ok)
        temporary.setAutoRemove(false);
    else
        report(tr("The drawing could not be written to %1.").arg(fileName));
    return ok;
}

bool BaseViewer::exportToIv(const QString& fileName) {
    if (fileName.isEmpty()) {
        report(tr("The scene could not be written: no file name was given."));
        return false;
    }
    SoOutput output;
    // SoOutput writes into memory and calls growBuffer when the 4096 bytes are full. Growth can
    // move the block, so the address is taken from getBuffer afterwards, and that one is written
    // and freed.
    output.setBuffer(std::malloc(4096), 4096, growBuffer);
    output.setBinary(FALSE);
    SoWriteAction writer(&output);
    // Starts at the root separator, so the screen texts, the camera and the overlays are written
    // with the model.
    writer.apply(rootSeparator_);
    void* buffer = nullptr;
    size_t size = 0;
    output.getBuffer(buffer, size);
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly) &&
              file.write(static_cast<const char*>(buffer), static_cast<qint64>(size)) ==
                  static_cast<qint64>(size) &&
              file.commit();
    std::free(buffer);
    if (!ok)
        report(tr("The scene could not be written to %1.").arg(fileName));
    return ok;
}

// ---- animation ----

QImage BaseViewer::renderFrameImage() {
    // Movie frames are square, in plan view and on a transparent background, independent of the
    // window's size and camera direction.
    const int w = settings().integer(QStringLiteral("exportedImageWidth"), 800);
    QImage image;
    renderImage(image, static_cast<unsigned>(w), static_cast<unsigned>(w), nullptr, nullptr, true, false,
                true);
    return image;
}

void BaseViewer::captureInitialFrame() {
    // Drops the frames of an earlier recording, so this capture must come before the others.
    clearAnimationFrames(true);
    initialFrame_ = renderFrameImage();
}

bool BaseViewer::takesInitialFrameWithNodes() const {
    // writeFrames reads the same setting again: if it is turned on only after the capture, the
    // picture is null and is skipped.
    return settings().integer(QStringLiteral("displayNodesInAnimation"), 0) != 0;
}

bool BaseViewer::takesInterimFrames() const {
    return settings().flag(QStringLiteral("includeInterimSolutionsInAnimation"), false);
}

void BaseViewer::captureInitialFrameWithNodes() {
    // Each capture is an offscreen render of the whole model; a frame no movie will hold is not
    // taken (the window's solve took half as long again as the command line's for them).
    if (!takesInitialFrameWithNodes())
        return;
    // The host's node visibility is changed for the render only, so the state found here is put
    // back afterwards.
    const bool shown = host_->nodesShown();
    host_->toggleNodesVisibility(true);
    initialFrameWithNodes_ = renderFrameImage();
    host_->toggleNodesVisibility(shown);
}

void BaseViewer::captureInterimFrames() {
    // Two renders per pass, only for a movie that includes the interim solutions.
    if (!takesInterimFrames())
        return;
    // The movie shows the frames with nodes or those without, as its settings say.
    const bool withNodes = settings().integer(QStringLiteral("displayNodesInAnimation"), 0) != 0;
    // The overlay scene normally lies outside the model root, which is what the generator draws,
    // so it is hung there for this render and taken out again. It stays alive through the viewer's
    // own reference.
    modelRoot()->addChild(overlayScene_);
    const bool shown = host_->nodesShown();
    host_->toggleNodesVisibility(withNodes);
    (withNodes ? interimFramesWithNodes_ : interimFrames_).append(renderFrameImage(), currentLoadCase());
    host_->toggleNodesVisibility(shown);
    removeFromModelRoot(overlayScene_);
}

// The order of calls matters: writeFrames takes the first frame as the undeformed solution and the
// later ones as the deformed solution.
void BaseViewer::appendSolutionFrame() { solutionFrames_.push_back(renderFrameImage()); }

void BaseViewer::clearAnimationFrames(bool all) {
    // Without all, only the solution frames go, so the initial and interim frames can serve a
    // further movie. The flag makes the next render with the camera's orientation fit again.
    generatorRefresh_ = true;
    solutionFrames_.clear();
    if (all) {
        interimFramesWithNodes_.clear();
        interimFrames_.clear();
        animationFrames_.clear();
        animationDelays_.clear();
        initialFrame_ = QImage();
        initialFrameWithNodes_ = QImage();
    }
}

bool BaseViewer::hasNoAnimationFrames() const { return animationFrames_.empty(); }

void BaseViewer::writeFrames(const QString& fileName) {
    // Only the chosen list is rebuilt; the captured frames stay, so a movie can be written again
    // with other settings. The sequence is initial, initial with nodes, interim, undeformed,
    // deformed.
    animationFrames_.clear();
    animationDelays_.clear();
    using so::ViewSettings;
    const bool saveAll = settings().flag(QStringLiteral("saveAllFrames"), false);
    // Cuts the four characters of an ending such as .gif, so beam.gif gives beam_frames. A name
    // shorter than that gives an empty stem instead of a negative length.
    const QString folder =
        fileName.left(std::max(0, static_cast<int>(fileName.size()) - 4)) + QStringLiteral("_frames");
    if (saveAll && !QDir(folder).exists())
        QDir().mkpath(folder);
    const auto add = [&](const QImage& frame, float delay, const QString& name) {
        // A frame that was not captured is null; leaving it out here keeps pictures and delays in
        // step.
        if (frame.isNull())
            return;
        animationFrames_.push_back(frame);
        // The delay is stored in hundredths: 0.5 gives 50.
        animationDelays_.push_back(static_cast<int>(delay * 100.0f));
        if (saveAll)
            frame.save(QDir(folder).filePath(name), "PNG");
    };
    const int nodes = settings().integer(QStringLiteral("displayNodesInAnimation"), 0);
    if (settings().flag(QStringLiteral("includeInitialGeometryInAnimation"), false))
        add(initialFrame_, frameDelays_[0], QStringLiteral("initialFrame.png"));
    if (nodes != 0)
        add(initialFrameWithNodes_, frameDelays_[0], QStringLiteral("initialFrameNodes.png"));
    if (settings().flag(QStringLiteral("includeInterimSolutionsInAnimation"), false)) {
        // Makes the same choice as captureInterimFrames, and reads only the frames of the current
        // load case.
        const FrameStore& store = nodes != 0 ? interimFramesWithNodes_ : interimFrames_;
        for (int k = 0; k < store.count(currentLoadCase()); ++k)
            add(store.frameAt(k, currentLoadCase()), frameDelays_[1],
                QStringLiteral("Interim%1.png").arg(k + 1));
    }
    if (!solutionFrames_.empty()) {
        if (settings().flag(QStringLiteral("includeFinalSolutionUnDeformedInAnimation"), false))
            add(solutionFrames_[0], frameDelays_[2], QStringLiteral("FinalSolutionUnDeformed.png"));
        // Starts at 1 because frame 0 is the undeformed one, so the file names begin with
        // frame1.png.
        if (settings().flag(QStringLiteral("includeFinalSolutionDeformedInAnimation"), true))
            for (std::size_t k = 1; k < solutionFrames_.size(); ++k)
                add(solutionFrames_[k], frameDelays_[3], QStringLiteral("frame%1.png").arg(k));
    }
}

bool BaseViewer::createAnimation(const QString& fileName) {
    if (fileName.isEmpty()) {
        kfx::diagnostic("Cannot create animation for undefined file name", "ovk::BaseViewer::createAnimation",
                        2734, ".\\BaseViewer");
        return false;
    }
    writeFrames(fileName);
    // With nothing captured or chosen this ends with false and no message; a failed write is
    // reported below.
    if (animationFrames_.empty())
        return false;
    QString error;
    // The ending of the name decides the format. Only the GIF receives the delays of the single
    // frames; the AVI gets one fixed value.
    const bool ok = fileName.endsWith(QLatin1String("gif"), Qt::CaseInsensitive)
                        ? writeGif(fileName, animationFrames_, animationDelays_, &error)
                        : writeAvi(fileName, animationFrames_, 300, &error);
    if (!ok)
        report(tr("The animation could not be written to %1: %2").arg(fileName, error));
    return ok;
}

} // namespace ovk
