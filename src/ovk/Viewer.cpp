#include "ovk/Viewer.h"

#include "kfx/app/Application.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/StraightLine.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/BaseSelection.h"
#include "ovk/BaseViewerP.h"
#include "ovk/CameraOperations.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/ImageGenerator.h"
#include "ovk/OffscreenContext.h"
#include "so/Arcs.h"
#include "so/Base.h"
#include "so/Project.h"
#include "so/ViewSettings.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoImage.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGLFormat>
#include <QMenu>
#include <cstdio>
#include <cstdlib>

namespace ovk {

namespace {
// Ends the process at once with status 3: _Exit runs no destructors and no exit handlers, so
// nothing touches a half-initialised toolkit. It need not flush stdio either, hence the explicit
// flush before it.
void fatalError(const SbString errmsg, SoQt::FatalErrors, void*) {
    std::fprintf(stderr, "The viewer cannot start: %s\n", errmsg.getString());
    std::fflush(stderr);
    std::_Exit(3);
}
} // namespace

// Runs its steps once per process; later calls return at once, whatever window they pass. The flag
// is set before the work, so a call made from within the initialisation does not start it again.
void initialiseViewer(QWidget* mainWindow) {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The offscreen context and the error handler are both installed before SoQt::init, so a
    // failure during init already ends in fatalError with its message.
    installOffscreenContext();
    SoQt::setFatalErrorHandler(fatalError, nullptr);
    SoQt::init(mainWindow);
    quietenCoinWithoutGlx();
}

bool Viewer::canOpen() {
    // A plain core application has no widgets and no platform plugin, so this test comes before
    // the platform and OpenGL questions, which need a GUI application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    for (const char* withoutWindows : {"offscreen", "minimal", "minimalegl", "vnc"})
        if (platform == QLatin1String(withoutWindows))
            return false;
    return QGLFormat::hasOpenGL();
}

/// What the model's seams ask of the viewer; the rest goes to the form's parts.
class Viewer::Seams : public kfx::ProjectInterface,
                      public kfx::ViewerCamera,
                      public kfx::ViewerSelection,
                      public kfx::GeometryManager::View {
public:
    // The form's interface starts as null and arrives later through setFormInterfaces. Until then
    // the progress, open, solved and save notifications are dropped, while showConstructionLines
    // goes straight to the viewer.
    explicit Seams(Viewer& owner) : viewer(owner) {}
    Viewer& viewer;
    kfx::ProjectInterface* formProject = nullptr;

    // kfx::ProjectInterface
    QStringList exportView() override { return viewer.viewFields(); }
    void importView(const QList<QPair<QString, QString>>& pairs) override {
        if (viewer.designViewer)
            viewer.designViewer->privatePart()->importView(pairs);
    }
    // The project argument is not used: the picture shows whatever the viewer holds. With render
    // false, or without a design viewer, the image stays null and the result is an empty array.
    QByteArray previewPng(kfx::Project&, int width, int height, bool render) override {
        QImage image;
        if (render)
            viewer.renderPreview(image, static_cast<unsigned>(width), static_cast<unsigned>(height), nullptr,
                                 nullptr, false);
        return pngBytes(image);
    }
    bool makesViewPictures() const override { return viewer.designViewer != nullptr; }
    QByteArray reportViewPng(int width, int height) override {
        if (!viewer.designViewer)
            return {};
        // The camera shown becomes the home position; the picture is of the front view.
        viewer.saveView();
        viewer.frontView();
        viewer.zoomAll();
        viewer.zoomOut();
        // The picture is taken between the save above and the reset below. Saving after the switch
        // to the front view would make that view the home position, and the reset would then have
        // nothing of the user's to return to.
        const QByteArray png = pngBytes(viewer.designViewer->exportedImage(
            static_cast<unsigned>(width), static_cast<unsigned>(height), true, true, false));
        // The view goes back to the camera the user had: the report's front view is the picture's
        // only, and the window behind the report (and behind every box after it) showed it in place
        // of the user's view until the user moved the camera again.
        viewer.resetView();
        return png;
    }
    // Encodes in memory, writing through a buffer into the byte array. A null image gives an empty
    // array, which callers can tell from a picture by its size.
    static QByteArray pngBytes(const QImage& image) {
        if (image.isNull())
            return {};
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // The fit comes last because it depends on the projection and the direction chosen by the two
    // steps before it.
    void resetCamera() override {
        viewer.orthographicCamera();
        viewer.frontView();
        viewer.zoomAll();
    }
    // The points are two-dimensional, so the box is flat at z = 0: corners (1, 2) and (5, 8) give
    // a box from (1, 2, 0) to (5, 8, 0). It lives on the stack, so its address is good just for
    // the length of the call.
    void zoomTo(const geometry::Point& min, const geometry::Point& max) override {
        kfx::BoundingBox box(min.x(), min.y(), 0.0, max.x(), max.y(), 0.0);
        viewer.zoomSize(&box);
    }
    void zoomAll() override { viewer.zoomAll(); }
    void showConstructionLines(bool on) override {
        // The form switches its toggle and, through it, the viewer.
        if (formProject)
            formProject->showConstructionLines(on);
        else
            viewer.showConstructionLines(on);
    }
    void showProgressText(const QString& text) override {
        if (formProject)
            formProject->showProgressText(text);
    }
    void refreshAfterOpen() override {
        if (formProject)
            formProject->refreshAfterOpen();
    }
    void showSolvedState(bool solved) override {
        if (formProject)
            formProject->showSolvedState(solved);
    }
    void beforeSave() override {
        if (formProject)
            formProject->beforeSave();
    }

    // kfx::ViewerCamera
    QString saveView() const override { return viewer.saveView(); }
    void importView(const QString& text) override { viewer.importView(text); }
    // The checked state of the 3D action is the single record of the mode here, so it reads as 2D
    // when there is no action. Setting it through setChecked makes the action emit its toggled
    // signal on a change, and nothing when the state is already right.
    bool is3D() const override { return viewer.view3DAction() && viewer.view3DAction()->isChecked(); }
    void set3D(bool on) override {
        if (viewer.view3DAction())
            viewer.view3DAction()->setChecked(on);
    }

    // kfx::ViewerSelection
    void add(kfx::ObjectView& view) override { viewer.selectObjectView(dynamic_cast<so::Base*>(&view)); }
    // A view that is not a so::Base becomes a null pointer in the cast and is passed on as such.
    void remove(kfx::ObjectView& view) override { viewer.deselectObjectView(dynamic_cast<so::Base*>(&view)); }
    void addPickedObject(kfx::Object& object) override { viewer.trackObject(&object); }
    // Goes to the design viewer directly. Viewer::deselectAll clears the model's selection, which
    // calls back here, so using it would recurse without end.
    void deselectAll() override {
        if (viewer.designViewer)
            viewer.designViewer->deselectAll();
    }

    // kfx::GeometryManager::View
    void updateObjectStyle(kfx::Object* object) override { viewer.updateObjectStyle(object); }
    // Disconnecting and connecting are a pair around a batch of changes: a caller that disconnects
    // the explorers must connect them again, since nothing here does it for them.
    void disconnectSelection() override {
        if (viewer.designViewer)
            viewer.designViewer->host().disconnectSelectionExplorers();
    }
    void connectSelection() override {
        if (viewer.designViewer)
            viewer.designViewer->host().connectSelectionExplorers();
    }
    void updateMainExplorers() override {
        if (viewer.designViewer)
            viewer.designViewer->host().updateMainExplorers();
    }
};

// Takes ownership of the design viewer, which may be null; the destructor deletes it. The hooks
// registered here are global, so a Viewer built later replaces this one in all of them.
Viewer::Viewer(BaseDesignViewer* viewer) : QWidget(nullptr), designViewer(viewer) {
    if (!designViewer) {
        standInRoot_ = new SoSeparator;
        // Inventor nodes start with a count of zero. This reference keeps the root alive until the
        // matching unref in the destructor.
        standInRoot_->ref();
    }
    seams_ = std::make_unique<Seams>(*this);
    kfx::Project::setInterface(seams_.get());
    // An application object need not exist yet; without one the camera hook stays unset, as
    // nothing here tries again later.
    if (kfx::Application* application = kfx::Application::instance())
        application->setViewerCamera(seams_.get());
    kfx::ViewFactory::setViewerSelection(seams_.get());
    kfx::GeometryManager::setView(seams_.get());
}

// Each hook is cleared just when it still points at this object's seams, so destroying an old
// Viewer does not unhook a newer one. The clearing is needed because the seams die with this
// object and the globals would be left dangling.
Viewer::~Viewer() {
    if (&kfx::Project::interface() == seams_.get())
        kfx::Project::setInterface(nullptr);
    if (kfx::Application* application = kfx::Application::instance();
        application && application->viewerCamera() == seams_.get())
        application->setViewerCamera(nullptr);
    if (kfx::ViewFactory::viewerSelection() == seams_.get())
        kfx::ViewFactory::setViewerSelection(nullptr);
    if (kfx::GeometryManager::view() == seams_.get())
        kfx::GeometryManager::setView(nullptr);
    if (inventorScene_)
        inventorScene_->unref();
    if (shownProject_) {
        removeNode(shownProject_);
        shownProject_->unref();
    }
    if (standInRoot_)
        standInRoot_->unref();
    // Deleted last, since the steps above still reach the scene through it; deleting null does
    // nothing.
    delete designViewer;
}

// The pointer is kept without ownership and used on later model callbacks, so the form has to pass
// null here before its interface object goes away.
void Viewer::setFormInterfaces(kfx::ProjectInterface* project) { seams_->formProject = project; }

// Swaps the project in the scene. The old one is taken out first, so a null project, or one whose
// view is not a so::Base, leaves the scene without a project instead of with the previous one.
void Viewer::showProject(kfx::Project* project) {
    if (shownProject_) {
        removeNode(shownProject_);
        shownProject_->unref();
        shownProject_ = nullptr;
    }
    auto* view = project ? dynamic_cast<so::Base*>(project->view()) : nullptr;
    if (!view)
        return;
    // The limits are set before the update at the end of this method, so what that update draws
    // already respects them. Without a design viewer there is no drawing context to ask, and the
    // settings keep their own limits.
    if (designViewer) {
        // The scene's views clamp their widths and sizes to what this viewer's context draws.
        view->settings().lineWidthLimits() = designViewer->lineWidthRange();
        view->settings().pointSizeLimits() = designViewer->pointSizeRange();
    }
    // The extra reference keeps the group alive even if the project drops its view, so that the
    // next call or the destructor can still find it and take it out.
    shownProject_ = view->rootGroup();
    shownProject_->ref();
    addNode(shownProject_);
    project->updateView();
}

void Viewer::resetUi() {
    if (designViewer)
        designViewer->resetUi();
}
SoSeparator* Viewer::modelRoot() const { return designViewer ? designViewer->modelRoot() : standInRoot_; }

// Ignores null, but does not look for duplicates: a node added twice is drawn twice and needs two
// calls of removeNode.
void Viewer::addNode(SoNode* node) {
    if (SoSeparator* root = node ? modelRoot() : nullptr)
        root->addChild(node);
}
void Viewer::addObjectView(kfx::Object* object) {
    if (auto* view = object ? dynamic_cast<so::Base*>(object->view()) : nullptr)
        addNode(view->rootGroup());
}
// Looks among the direct children of the model root and takes out the first match; a null node or
// one that is not there is ignored. The root gives up its reference, so a node that nobody else
// holds is destroyed here.
void Viewer::removeNode(SoNode* node) {
    SoSeparator* root = modelRoot();
    const int index = node && root ? root->findChild(node) : -1;
    if (index >= 0)
        root->removeChild(index);
}
void Viewer::removeObjectView(kfx::Object* object) {
    if (auto* view = object ? dynamic_cast<so::Base*>(object->currentView()) : nullptr)
        removeNode(view->rootGroup());
}
void Viewer::setViewKindOne() {
    if (designViewer)
        designViewer->setViewKind(1);
}
void Viewer::setViewKindFour() {
    if (designViewer)
        designViewer->setViewKind(4);
}
// Both tests are false without a design viewer, or for a kind other than 1 and 4, so one is not
// the negation of the other.
bool Viewer::isViewKindOne() const { return designViewer && designViewer->viewKind() == 1; }
bool Viewer::isViewKindFour() const { return designViewer && designViewer->viewKind() == 4; }
void Viewer::setTopRightText(const QString& text) {
    if (designViewer)
        designViewer->setTopRightText(text);
}
SoCamera* Viewer::camera() const { return designViewer ? designViewer->getCamera() : nullptr; }
void Viewer::enableDetailSeek() {
    if (designViewer)
        designViewer->setDetailSeek(TRUE);
}
void Viewer::disableDetailSeek() {
    if (designViewer)
        designViewer->setDetailSeek(FALSE);
}

// Draws into the caller's image and returns a reference to one: without a design viewer it is the
// same image, unchanged, so a null image stays null.
QImage& Viewer::renderPreview(QImage& image, const unsigned& width, const unsigned& height, QPointF* topLeft,
                              QPointF* bottomRight, bool useCameraOrientation) {
    if (!designViewer)
        return image;
    return designViewer->renderImage(image, width, height, topLeft, bottomRight, true, useCameraOrientation,
                                     true);
}

void Viewer::pixelSize(float& width, float& height) {
    if (designViewer)
        designViewer->pixelSize(width, height);
}
// Paints at once, before returning, where an update request would wait for the event loop.
void Viewer::repaintViewer() {
    if (QWidget* gl = designViewer ? designViewer->getGLWidget() : nullptr)
        gl->repaint();
}

// The switch goes through the toggle action, which keeps its button and the camera in step.
// Testing the state first makes repeated calls harmless: a second toggle would turn the projection
// back.
void Viewer::perspectiveCamera() {
    if (designViewer && !designViewer->perspectiveToggleAction->isChecked())
        designViewer->perspectiveToggleAction->toggle();
}
void Viewer::orthographicCamera() {
    if (designViewer && designViewer->perspectiveToggleAction->isChecked())
        designViewer->perspectiveToggleAction->toggle();
}
void Viewer::zoomAll() {
    if (designViewer)
        designViewer->privatePart()->zoomAll();
}
void Viewer::zoomIn() {
    if (designViewer)
        designViewer->privatePart()->zoomIn();
}
void Viewer::zoomOut() {
    if (designViewer)
        designViewer->privatePart()->zoomOut();
}
void Viewer::zoomSize(kfx::BoundingBox* box) {
    if (designViewer)
        designViewer->privatePart()->zoomSize(box);
}
void Viewer::perspectiveView() {
    if (designViewer)
        designViewer->privatePart()->perspectiveView();
}
void Viewer::topView() {
    if (designViewer)
        designViewer->privatePart()->topView();
}
void Viewer::bottomView() {
    if (designViewer)
        designViewer->privatePart()->bottomView();
}
void Viewer::leftView() {
    if (designViewer)
        designViewer->privatePart()->leftView();
}
void Viewer::rightView() {
    if (designViewer)
        designViewer->privatePart()->rightView();
}
void Viewer::frontView() {
    if (designViewer)
        designViewer->privatePart()->frontView();
}
void Viewer::backView() {
    if (designViewer)
        designViewer->privatePart()->backView();
}
// This pair goes to the design viewer's own camera store, whereas saveView and resetView go
// through its private part; match each save with the restore of the same pair.
void Viewer::storeCamera() {
    if (designViewer)
        designViewer->saveCamera();
}
void Viewer::restoreCamera() {
    if (designViewer)
        designViewer->restoreCamera();
}

// Accepts 0 for low, 1 for normal and 2 for high; other values leave the style as it is.
void Viewer::setStillStyle(int style) {
    if (!designViewer)
        return;
    BaseViewerP* p = designViewer->privatePart();
    if (style == 0)
        p->stillStyleLow();
    else if (style == 1)
        p->stillStyleNormal();
    else if (style == 2)
        p->stillStyleHigh();
}

void Viewer::flyToSelection() {
    if (designViewer)
        designViewer->zoomToSelection();
}
// Besides returning the view as text, the call makes the present camera the home position that
// resetView goes back to, so it is not a mere query.
QString Viewer::saveView() { return designViewer ? designViewer->privatePart()->saveView() : QString(); }
void Viewer::resetView() {
    if (designViewer)
        designViewer->privatePart()->resetView();
}
void Viewer::importView() {
    if (designViewer)
        designViewer->privatePart()->importView();
}
void Viewer::importView(const QString& text) {
    if (designViewer)
        designViewer->privatePart()->importView(text);
}
QStringList Viewer::viewFields() const {
    return designViewer ? designViewer->privatePart()->viewFields() : QStringList();
}

// The list alternates names and values. Five entries a, 1, b, 2, c become the pairs (a, 1) and (b,
// 2); the condition i + 1 < size drops the unpaired c and also covers an empty list.
void Viewer::importView(const QStringList& fields) {
    QList<QPair<QString, QString>> pairs;
    for (int i = 0; i + 1 < fields.size(); i += 2)
        pairs.append({fields[i], fields[i + 1]});
    if (designViewer)
        designViewer->privatePart()->importView(pairs);
}

// The view goes under the root for extra objects, not the model root, so removeObjectView is not
// the way to take it out again.
void Viewer::addExtraObjectView(kfx::Project* project) {
    if (auto* view = project && designViewer ? dynamic_cast<so::Base*>(project->view()) : nullptr)
        designViewer->extraObjectsRoot()->addChild(view->rootGroup());
}

// The line is remembered as well as shown, and must stay alive until removeExtraLines, which asks
// it for its view. A null line is remembered too, but both the adding and the removing ignore it.
void Viewer::addExtraLine(kfx::StraightLine* line) {
    addObjectView(line);
    extraLines_.push_back(line);
}

void Viewer::removeExtraLines() {
    for (kfx::StraightLine* line : extraLines_)
        removeObjectView(line);
    extraLines_.clear();
}

void Viewer::addOverlayObject(so::Segment* segment) {
    if (segment && designViewer)
        designViewer->addOverlayNode(segment->separator());
}

// False for a null segment or without a design viewer; otherwise the design viewer's own answer.
bool Viewer::removeOverlayObject(so::Segment* segment) {
    return segment && designViewer && designViewer->removeOverlayNode(segment->separator());
}

// Switches off the drawing of the switch's children but leaves them in the scene, so showAll
// brings them back without rebuilding anything.
void Viewer::hideAll() {
    if (designViewer)
        designViewer->sceneSwitch()->whichChild.setValue(SO_SWITCH_NONE);
}
void Viewer::showAll() {
    if (designViewer)
        designViewer->sceneSwitch()->whichChild.setValue(SO_SWITCH_ALL);
}

// The selection is emptied before the nodes go, so that it does not refer to views the clearing
// removes. An exception from either step ends here in a message to the user, and callers carry on
// as after a normal return.
void Viewer::clearScene() {
    if (!designViewer)
        return;
    try {
        deselectAll();
        designViewer->clearScene();
    } catch (...) {
        if (kfx::Application* app = kfx::Application::instance())
            app->messageBox(
                tr("The viewer has encountered a problem and will clear all objects! Sorry for any "
                   "inconvenience.\n"),
                1, 0x00040000);
    }
}

SoSeparator* Viewer::openInventorFile(const QString& fileName) {
    if (!designViewer)
        return nullptr;
    // The previous scene is dropped before the new file is opened, so a file that cannot be read
    // leaves no imported scene at all. The null result tells the caller.
    if (inventorScene_) {
        designViewer->removeFromModelRoot(inventorScene_);
        inventorScene_->unref();
        inventorScene_ = nullptr;
    }
    SoInput input;
    // The name is converted to the file system's 8-bit encoding. TRUE tells Inventor that a file
    // that is not found is acceptable, so it prints no error of its own.
    if (!input.openFile(QFile::encodeName(fileName).constData(), TRUE))
        return nullptr;
    SoSeparator* scene = SoDB::readAll(&input);
    input.closeFile();
    if (!scene)
        return nullptr;
    // The scene comes back from the reader with no references, so it is held before it is handed
    // on. The returned pointer is borrowed: it is good until the next file is opened or this
    // viewer is destroyed, unless the caller adds its own reference.
    scene->ref();
    inventorScene_ = scene;
    designViewer->showScene(scene);
    return scene;
}

void Viewer::setBackgroundImage(const QString& fileName) {
    if (!designViewer)
        return;
    // The first child of the root separator is the background group. The cast is unchecked, so
    // that place must stay reserved for a separator.
    auto* background = static_cast<SoSeparator*>(designViewer->rootSeparator()->getChild(0));
    // Emptied before the file is looked for, so naming a file that does not exist is how the
    // background is removed.
    background->removeAllChildren();
    if (!QFile::exists(fileName))
        return;
    // Drawn ahead of the camera, in screen units: never picked.
    auto* unpickable = new SoPickStyle;
    // The pick style acts on the siblings that follow it, so it has to be added before the image.
    unpickable->style.setValue(SoPickStyle::UNPICKABLE);
    background->addChild(unpickable);
    auto* image = new SoImage;
    image->filename.setValue(QFile::encodeName(fileName).constData());
    image->vertAlignment.setValue(SoImage::HALF);
    image->horAlignment.setValue(SoImage::CENTER);
    background->addChild(image);
}

void Viewer::updateView() {
    if (designViewer)
        designViewer->updateView();
}
void Viewer::showSolution(bool on) {
    if (designViewer)
        designViewer->showSolution(on);
}
// An object that is not a shape reaches the design viewer as null. Model callbacks arrive here
// through the seam of the same name.
void Viewer::updateObjectStyle(kfx::Object* object) {
    if (designViewer)
        designViewer->updateObjectStyle(dynamic_cast<kfx::Shape*>(object));
}
void Viewer::applySnapGridSettings() {
    if (designViewer)
        designViewer->applySnapGridSettings();
}
kfx::Shape* Viewer::pickObject(const QPoint& position) {
    return designViewer ? designViewer->pickObject(position) : nullptr;
}
void Viewer::commitDrawing() {
    if (designViewer)
        designViewer->commitDrawing();
}
void Viewer::selectionFinished() {
    if (designViewer)
        designViewer->selectionFinished();
}
void Viewer::setRedrawEnabled(bool enabled) {
    if (designViewer)
        designViewer->setRedrawEnabled(enabled);
}
bool Viewer::redrawEnabled() const { return designViewer && designViewer->redrawEnabled(); }
// Skipped while this widget is hidden, when there is nothing on screen to bring up to date.
void Viewer::forceRedraw() {
    if (designViewer && isVisible())
        designViewer->forceRedraw();
}
// Without a design viewer the wrapper itself is returned, so callers still have a widget to place
// in a layout.
QWidget* Viewer::widget() { return designViewer ? designViewer->widget() : this; }

void Viewer::deselectAll() {
    // The model's selection clears the viewer's through the selection seam, and then whatever the
    // viewer's nodes did not hold.
    kfx::shownSelection().clear();
}
void Viewer::selectObjectView(so::Base* view) {
    if (designViewer)
        designViewer->selectViewNode(view);
}
void Viewer::deselectObjectView(so::Base* view) {
    if (designViewer)
        designViewer->deselectViewNode(view);
}
// Acts on true alone; false does not leave click mode, because the action is triggered, not
// unchecked.
void Viewer::triggerClickAction(bool on) {
    if (on && designViewer && designViewer->clickAction)
        designViewer->clickAction->trigger();
}
// Adds to the order in which shapes were picked, which is kept apart from the highlighting done by
// selectObjectView. An object that is not a shape is passed on as null.
void Viewer::trackObject(kfx::Object* object) {
    if (designViewer)
        designViewer->addToSelectionOrder(dynamic_cast<kfx::Shape*>(object));
}
void Viewer::untrackObject(kfx::Object* object) {
    if (designViewer)
        designViewer->removeFromSelectionOrder(dynamic_cast<kfx::Shape*>(object));
}

// Callers count lines from 0 while setTextLine receives i + 1, so the first line, 0, arrives as 1.
// The two result setters below shift in the same way.
void Viewer::setTitleLine(const QString& text, int i) {
    if (designViewer)
        setTextLine(designViewer->titleText(), i + 1, text);
}
// Returns copies of all the title node's strings, decoded from UTF-8 and starting at index 0, with
// empty ones included, so positions in the list match those in the node.
QStringList Viewer::titleLines() const {
    QStringList lines;
    if (!designViewer)
        return lines;
    const SoMFString& s = designViewer->titleText()->string;
    for (int i = 0; i < s.getNum(); ++i)
        lines << QString::fromUtf8(s[i].getString());
    return lines;
}
void Viewer::setResultLine(const QString& text, int i) {
    if (designViewer)
        setTextLine(designViewer->resultText(), i + 1, text);
}
void Viewer::setResultRedLine(const QString& text, int i) {
    if (designViewer)
        setTextLine(designViewer->resultRedText(), i + 1, text);
}
void Viewer::showTextBlock(const QString& text) {
    if (designViewer)
        designViewer->showTextBlock(text);
}
void Viewer::showLegend(const QString& title, double minimum, double maximum, const kfx::Color* baseColour) {
    if (designViewer)
        designViewer->showLegend(title, minimum, maximum, baseColour);
}
void Viewer::clearLegend() {
    if (designViewer)
        designViewer->clearLegend();
}
void Viewer::hideOverlays() {
    if (designViewer)
        designViewer->hideLegend();
}

// This and the following accessors give null without a design viewer, so callers have to test the
// result before using it, as set3D does.
QAction* Viewer::selectAction() const { return designViewer ? designViewer->selectAction : nullptr; }
QAction* Viewer::panAction() const { return designViewer ? designViewer->panAction : nullptr; }
QAction* Viewer::rotateAction() const { return designViewer ? designViewer->rotateAction : nullptr; }
QAction* Viewer::rotateXAction() const { return designViewer ? designViewer->rotateXAction : nullptr; }
QAction* Viewer::rotateYAction() const { return designViewer ? designViewer->rotateYAction : nullptr; }
QAction* Viewer::rotateZAction() const { return designViewer ? designViewer->rotateZAction : nullptr; }
QAction* Viewer::zoomAction() const { return designViewer ? designViewer->zoomAction : nullptr; }
QAction* Viewer::zoomAllAction() const { return designViewer ? designViewer->zoomAllAction : nullptr; }
QAction* Viewer::zoomInAction() const { return designViewer ? designViewer->zoomInAction : nullptr; }
QAction* Viewer::zoomOutAction() const { return designViewer ? designViewer->zoomOutAction : nullptr; }
QAction* Viewer::perspectiveToggleAction() const {
    return designViewer ? designViewer->perspectiveToggleAction : nullptr;
}
QAction* Viewer::topViewAction() const { return designViewer ? designViewer->topViewAction : nullptr; }
QAction* Viewer::bottomViewAction() const { return designViewer ? designViewer->bottomViewAction : nullptr; }
QAction* Viewer::leftViewAction() const { return designViewer ? designViewer->leftViewAction : nullptr; }
QAction* Viewer::rightViewAction() const { return designViewer ? designViewer->rightViewAction : nullptr; }
QAction* Viewer::frontViewAction() const { return designViewer ? designViewer->frontViewAction : nullptr; }
QAction* Viewer::backViewAction() const { return designViewer ? designViewer->backViewAction : nullptr; }
QAction* Viewer::showAxisAction() const { return designViewer ? designViewer->showAxisAction : nullptr; }
QAction* Viewer::clickAction() const { return designViewer ? designViewer->clickAction : nullptr; }
QAction* Viewer::rectangleAction() const { return designViewer ? designViewer->rectangleAction : nullptr; }
QAction* Viewer::lassoAction() const { return designViewer ? designViewer->lassoAction : nullptr; }
QAction* Viewer::saveImageAction() { return designViewer ? designViewer->saveImageAction : nullptr; }
QAction* Viewer::view3DAction() { return designViewer ? designViewer->view3DAction : nullptr; }
// Affects the 3D and perspective actions together and leaves their checked states alone. Both are
// used untested, so a design viewer must have created them by the time this is called.
void Viewer::setViewActionsEnabled(bool on) {
    if (!designViewer)
        return;
    designViewer->view3DAction->setEnabled(on);
    designViewer->perspectiveToggleAction->setEnabled(on);
}

bool Viewer::exportImage(const QString& fileName, const QString& format, const unsigned& width,
                         const unsigned& height, bool crop, bool useCameraOrientation) {
    return designViewer &&
           designViewer->exportImage(fileName, format, width, height, crop, useCameraOrientation);
}
bool Viewer::createAnimation(const QString& fileName) {
    return designViewer && designViewer->createAnimation(fileName);
}
// Answers true without a design viewer, unlike most queries here, because no viewer means no
// frames.
bool Viewer::hasNoAnimationFrames() { return !designViewer || designViewer->hasNoAnimationFrames(); }
void Viewer::clearAnimationFrames(bool all) {
    if (designViewer)
        designViewer->clearAnimationFrames(all);
}
void Viewer::appendSolutionFrame() {
    if (designViewer)
        designViewer->appendSolutionFrame();
}
void Viewer::captureInitialFrame() {
    if (designViewer)
        designViewer->captureInitialFrame();
}
void Viewer::captureInitialFrameWithNodes() {
    if (designViewer)
        designViewer->captureInitialFrameWithNodes();
}
bool Viewer::takesNodesImage() const { return designViewer && designViewer->takesInitialFrameWithNodes(); }
bool Viewer::takesSolvedImages() const { return designViewer && designViewer->takesInterimFrames(); }

void Viewer::captureInterimFrames() {
    if (designViewer)
        designViewer->captureInterimFrames();
}

// ---------------------------------------------------------------------------------------------
// What the main form asks of its viewer

QAction* Viewer::action(const QString& text) {
    if (!designViewer)
        return nullptr;
    BaseDesignViewer& v = *designViewer;
    // The table is built afresh on each call, so it holds the design viewer's present pointers.
    // Two texts, "Show Global Axis" and "Show Axis", lead to the same action.
    const std::pair<const char*, QAction*> actions[] = {{"Click", v.clickAction},
                                                        {"Lasso", v.lassoAction},
                                                        {"Rectangle", v.rectangleAction},
                                                        {"Select", v.selectAction},
                                                        {"Zoom", v.zoomAction},
                                                        {"Pan", v.panAction},
                                                        {"Rotate", v.rotateAction},
                                                        {"Rotate About x", v.rotateXAction},
                                                        {"Rotate About y", v.rotateYAction},
                                                        {"Rotate About z", v.rotateZAction},
                                                        {"Zoom All", v.zoomAllAction},
                                                        {"Zoom In", v.zoomInAction},
                                                        {"Zoom Out", v.zoomOutAction},
                                                        {"Top", v.topViewAction},
                                                        {"Bottom", v.bottomViewAction},
                                                        {"Left", v.leftViewAction},
                                                        {"Right", v.rightViewAction},
                                                        {"Front", v.frontViewAction},
                                                        {"Back", v.backViewAction},
                                                        {"Show Global Axis", v.showAxisAction},
                                                        {"Show Axis", v.showAxisAction},
                                                        {"Toggle Perspective", v.perspectiveToggleAction},
                                                        {"View 3D", v.view3DAction},
                                                        {"Save Image", v.saveImageAction}};
    // The comparison is exact, including case and spaces: "Zoom All" is found, "zoom all" is not.
    // A text that matches nothing gives null, as does a matching entry whose action is null.
    for (const auto& [name, a] : actions)
        if (text == QLatin1String(name))
            return a;
    return nullptr;
}

QMenu* Viewer::drawMenu() { return designViewer ? designViewer->drawMenu() : nullptr; }
QToolBar* Viewer::drawToolBar() { return designViewer ? designViewer->drawToolBar() : nullptr; }

QList<QAction*> Viewer::drawingActions() {
    QList<QAction*> actions;
    if (!designViewer)
        return actions;
    // These names are looked up in the design viewer itself, not in the table of Viewer::action,
    // although "Rectangle" occurs in both. Names it does not know are skipped, and the rest keep
    // the order of this list.
    for (const char* name :
         {"Draw", "Rectangle", "Polygon", "Horizontal", "Vertical", "Custom", "Line", "Vertex"})
        if (QAction* a = designViewer->action(name))
            actions << a;
    // A menu is represented by its menu action, which lets it sit in the same list as the plain
    // actions, after them.
    for (QMenu* menu : {designViewer->constructionLineMenu(), designViewer->solidMenu()})
        if (menu)
            actions << menu->menuAction();
    return actions;
}

bool Viewer::isVertexToolEnabled() {
    QAction* vertex = designViewer ? designViewer->action("Vertex") : nullptr;
    return vertex && vertex->isEnabled();
}

void Viewer::setAnimationRendering(bool on) {
    if (designViewer)
        designViewer->setRecordingAnimation(on);
}

// The design viewer is tested first, so without one the image generator's instance is not asked
// for.
bool Viewer::isSoftwareRendering() { return designViewer && !ImageGenerator::instance().isOffScreen(); }

bool Viewer::isDrawing() { return designViewer && designViewer->isEditing(); }

// Acts in Draw mode alone, so that a call does not cancel whatever else the design viewer may be
// doing.
void Viewer::cancelDrawing() {
    if (designViewer && designViewer->mode() == Draw)
        designViewer->cancel();
}

// The pick order is emptied after the deletion, so that no entry is left for a shape that has just
// gone.
void Viewer::deleteSelected() {
    if (designViewer) {
        designViewer->deleteSelection();
        designViewer->selectionOrder().clear();
    }
}

void Viewer::setDragEnabled(bool on) {
    if (designViewer)
        designViewer->setDragEnabled(on);
}
// True without a design viewer, in contrast to isDrawing: nothing then forbids dragging.
bool Viewer::isDragEnabled() { return !designViewer || designViewer->isDragEnabled(); }
void Viewer::setTrack(bool on) {
    if (designViewer)
        designViewer->setTrackEnabled(on);
}
void Viewer::setOrtho(bool on) {
    if (designViewer)
        designViewer->setOrthoEnabled(on);
}
void Viewer::setSnap(bool on) {
    if (designViewer)
        designViewer->setSnapEnabled(on);
}

// The result tells whether there was a grid to switch, not whether it is now visible. The update
// follows the flag so that the grid takes the new setting into account.
bool Viewer::setGridShown(bool on) {
    if (!designViewer)
        return false;
    ConstructionGrid* grid = designViewer->constructionGrid();
    if (!grid)
        return false;
    grid->setShowGrid(on);
    grid->update();
    return true;
}

bool Viewer::showConstructionLines(bool on) {
    kfx::Application* app = kfx::Application::instance();
    so::Project* root = so::Project::of(app ? app->project() : nullptr);
    if (!root)
        return false;
    if (on)
        root->showConstructionLines();
    else
        root->hideConstructionLines();
    return true;
}

// The result says whether a viewer was there to obey, so switching the light off also returns
// true.
bool Viewer::showSpotlight(bool on) {
    if (!designViewer)
        return false;
    if (on)
        designViewer->showSpotlight();
    else
        designViewer->hideSpotlight();
    return true;
}

} // namespace ovk
