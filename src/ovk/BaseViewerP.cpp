/*
 * Gives a viewer its context menu and actions, and carries out the camera work behind them.
 * buildContextMenu() makes the actions, sorts them into groups and menus, sets their check marks
 * from the viewer's state and only then connects them. A triggered action runs a slot of the
 * viewer itself or one here, for instance to change the current camera or the still draw style.
 * The check marks are shared state, so it matters whether a step uses setChecked(), which does not
 * emit triggered, or trigger(), which does.
 */
#include "ovk/BaseViewerP.h"
#include "ovk/ViewerIcons.h"

#include "geometry/BoundingBox.h"
#include "kfx/app/Application.h"
#include "ovk/BaseSelection.h"
#include "ovk/BaseViewer.h"
#include "ovk/FileDialog.h"
#include "ovk/Form.h"
#include "so/Polygon.h"
#include "so/ViewSettings.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoTexture2.h>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>

#include <optional>

namespace ovk {

namespace {
// A null camera gives false and so counts as not orthographic.
bool isOrthographic(SoCamera* c) { return c && c->isOfType(SoOrthographicCamera::getClassTypeId()); }
} // namespace

// The timer is made at once because startCameraMove() stops the current timer before replacing it,
// and so needs one on its first call too.
BaseViewerP::BaseViewerP(BaseViewer* viewer) : viewer_(viewer) {
    viewer_->getWidget()->setMinimumSize(200, 200);
    moveTimer_ = new QTimer(this);
}

// The menu is a child of the viewer's parent widget, not of this object, so without the delete it
// would outlive this object. The pointer is null when no menu was built.
BaseViewerP::~BaseViewerP() { delete contextMenu_; }

// Stores the new action in the member passed by reference, so the parent alone decides when it is
// deleted. An action already in the field is overwritten, not deleted.
QAction* BaseViewerP::makeAction(QAction*& field, const char* text, bool checkable, QObject* parent) {
    field = new QAction(tr(text), parent);
    field->setCheckable(checkable);
    return field;
}

// The groups must exist before actions are added to them, and the actions before they go into
// menus. Call it once: a second call would replace the pointers while the first menu stayed with
// the parent widget.
void BaseViewerP::buildContextMenu() {
    QWidget* parentWidget = viewer_->getParentWidget();
    contextMenu_ = new QMenu(tr("Menu"), parentWidget);
    modeGroup_ = new QActionGroup(parentWidget);
    modeGroup_->setExclusive(true);
    selectKindGroup_ = new QActionGroup(parentWidget);
    selectionPolicyGroup_ = new QActionGroup(parentWidget);
    styleGroup_ = new QActionGroup(parentWidget);
    makeViewerActions();
    groupViewerActions();
    fillContextMenu();
    // The check marks are set before any signal is connected. In the reverse order, checking
    // showAxisAction would emit toggled and make showAxis() set in the viewer what was just read
    // from it.
    checkCurrentSettings();
    connectViewerActions();
}

/// The viewer's actions, owned by the viewer; the 3D view toggle is this object's.
void BaseViewerP::makeViewerActions() {
    // The field is a pointer to member, so a row names a place in the viewer class and the loop
    // resolves it for this viewer. A row without an icon value leaves the action without an icon.
    struct ActionRow {
        QAction* BaseViewer::*field;
        const char* text;
        bool checkable;
        std::optional<ViewerIcon> icon;
    };
    const ActionRow rows[] = {
        {&BaseViewer::selectAction, "Select", true, ViewerIcon::Select},
        {&BaseViewer::clickAction, "Click", true, ViewerIcon::Click},
        {&BaseViewer::rectangleAction, "Rectangle", true, ViewerIcon::Rectangle},
        {&BaseViewer::lassoAction, "Lasso", true, ViewerIcon::Lasso},
        {&BaseViewer::singleSelectionAction, "Single Selection", true, std::nullopt},
        {&BaseViewer::multipleSelectionAction, "Multiple Selection", true, std::nullopt},
        {&BaseViewer::panAction, "Pan", true, ViewerIcon::Pan},
        {&BaseViewer::seekAction, "Seek", true, ViewerIcon::Seek},
        {&BaseViewer::rotateAction, "Rotate", true, ViewerIcon::Rotate},
        {&BaseViewer::rotate3DAction, "Rotate 3D", true, ViewerIcon::Rotate},
        {&BaseViewer::rotateXAction, "Rotate About x", true, ViewerIcon::RotateX},
        {&BaseViewer::rotateYAction, "Rotate About y", true, ViewerIcon::RotateY},
        {&BaseViewer::rotateZAction, "Rotate About z", true, ViewerIcon::RotateZ},
        {&BaseViewer::zoomAction, "Zoom", true, ViewerIcon::Zoom},
        {&BaseViewer::zoomInAction, "Zoom In", false, ViewerIcon::ZoomIn},
        {&BaseViewer::zoomOutAction, "Zoom Out", false, ViewerIcon::ZoomOut},
        {&BaseViewer::zoomAllAction, "Zoom All", false, ViewerIcon::ZoomAll},
        {&BaseViewer::saveCameraAction, "Save Camera", false, ViewerIcon::Camera},
        {&BaseViewer::loadCameraAction, "Load Camera", false, ViewerIcon::Camera},
        {&BaseViewer::importCameraAction, "Import Camera", false, ViewerIcon::Camera},
        {&BaseViewer::topViewAction, "Top", false, ViewerIcon::Top},
        {&BaseViewer::bottomViewAction, "Bottom", false, ViewerIcon::Bottom},
        {&BaseViewer::rightViewAction, "Right", false, ViewerIcon::Right},
        {&BaseViewer::leftViewAction, "Left", false, ViewerIcon::Left},
        {&BaseViewer::frontViewAction, "Front", false, ViewerIcon::Front},
        {&BaseViewer::backViewAction, "Back", false, ViewerIcon::Back},
        {&BaseViewer::perspectiveViewAction, "View 3D", false, ViewerIcon::View3D},
        {&BaseViewer::showAxisAction, "Show Global Axis", true, ViewerIcon::Axis},
        {&BaseViewer::perspectiveToggleAction, "Toggle Perspective", true, ViewerIcon::Perspective},
        {&BaseViewer::stillStyleHighAction, "High Resolution", true, ViewerIcon::HighResolution},
        {&BaseViewer::stillStyleHighWireAction, "High Resolution Wireframe", true, ViewerIcon::HighWireframe},
        {&BaseViewer::stillStyleNormalAction, "Normal Resolution", true, ViewerIcon::NormalResolution},
        {&BaseViewer::stillStyleWireAction, "Normal Resolution Wireframe", true, ViewerIcon::NormalWireframe},
        {&BaseViewer::stillStyleLowAction, "Low Resolution", true, ViewerIcon::LowResolution},
        {&BaseViewer::stillStyleLowWireAction, "Low Resolution Wireframe", true, ViewerIcon::LowWireframe},
        {&BaseViewer::exportIvAction, "Export to iv", false, std::nullopt},
        {&BaseViewer::saveImageAction, "Save Image", false, std::nullopt},
    };
    BaseViewer& v = *viewer_;
    for (const ActionRow& row : rows) {
        QAction* action = makeAction(v.*row.field, row.text, row.checkable, &v);
        if (row.icon)
            action->setIcon(viewerIcon(*row.icon));
    }
    // This toggle shares its text with perspectiveViewAction but is checkable and runs
    // toggle3DView() on each change of its check; the other runs perspectiveView() on each
    // trigger.
    makeAction(v.view3DAction, "View 3D", true, this);
    v.view3DAction->setIcon(viewerIcon(ViewerIcon::View3D));
}

void BaseViewerP::groupViewerActions() {
    BaseViewer& v = *viewer_;
    // While the two policy actions are hidden and disabled a user cannot pick them, although they
    // are added to the Select menu. checkCurrentSettings() still checks the one that fits the
    // selection node's policy.
    v.singleSelectionAction->setVisible(false);
    v.singleSelectionAction->setEnabled(false);
    v.multipleSelectionAction->setVisible(false);
    v.multipleSelectionAction->setEnabled(false);
    for (QAction* a : {v.selectAction, v.panAction, v.seekAction, v.zoomAction, v.rotateAction,
                       v.rotateXAction, v.rotateYAction, v.rotateZAction})
        modeGroup_->addAction(a);
    for (QAction* a : {v.clickAction, v.rectangleAction, v.lassoAction})
        selectKindGroup_->addAction(a);
    for (QAction* a : {v.singleSelectionAction, v.multipleSelectionAction})
        selectionPolicyGroup_->addAction(a);
    for (QAction* a : {v.stillStyleHighAction, v.stillStyleHighWireAction, v.stillStyleNormalAction,
                       v.stillStyleWireAction, v.stillStyleLowAction, v.stillStyleLowWireAction})
        styleGroup_->addAction(a);
}

void BaseViewerP::fillContextMenu() {
    const BaseViewer& v = *viewer_;
    exitAction_ = contextMenu_->addAction(tr("Exit"));
    connect(exitAction_, &QAction::triggered, contextMenu_, &QMenu::hide);
    contextMenu_->addSeparator();
    selectMenu_ = contextMenu_->addMenu(tr("Select"));
    selectMenu_->addAction(v.selectAction);
    selectMenu_->addSeparator();
    selectMenu_->addAction(v.clickAction);
    selectMenu_->addAction(v.rectangleAction);
    selectMenu_->addSeparator();
    selectMenu_->addAction(v.singleSelectionAction);
    selectMenu_->addAction(v.multipleSelectionAction);
    contextMenu_->addAction(v.panAction);
    rotateMenu_ = contextMenu_->addMenu(tr("Rotate"));
    for (QAction* a : {v.rotateAction, v.rotateXAction, v.rotateYAction, v.rotateZAction})
        rotateMenu_->addAction(a);
    zoomMenu_ = contextMenu_->addMenu(tr("Zoom"));
    zoomMenu_->addAction(v.zoomAction);
    zoomMenu_->addSeparator();
    for (QAction* a : {v.zoomInAction, v.zoomOutAction, v.zoomAllAction})
        zoomMenu_->addAction(a);
    contextMenu_->addSeparator();
    viewMenu_ = contextMenu_->addMenu(tr("View"));
    for (QAction* a : {v.topViewAction, v.bottomViewAction, v.rightViewAction, v.leftViewAction,
                       v.frontViewAction, v.backViewAction})
        viewMenu_->addAction(a);
    viewMenu_->addSeparator();
    viewMenu_->addAction(v.perspectiveViewAction);
    viewMenu_->addAction(v.zoomAllAction);
    viewMenu_->addSeparator();
    viewMenu_->addAction(v.showAxisAction);
    viewMenu_->addAction(v.perspectiveToggleAction);
    renderMenu_ = contextMenu_->addMenu(tr("Render"));
    for (QAction* a : {v.stillStyleHighAction, v.stillStyleHighWireAction, v.stillStyleNormalAction,
                       v.stillStyleWireAction, v.stillStyleLowAction, v.stillStyleLowWireAction})
        renderMenu_->addAction(a);
    contextMenu_->addSeparator();
    contextMenu_->addAction(v.saveImageAction);
}

/// Checks the selection kind, the selection policy, the axis and the still style as the viewer has
/// them.
void BaseViewerP::checkCurrentSettings() {
    BaseViewer& v = *viewer_;
    // A lasso type of 1 checks lassoAction, 2 checks rectangleAction and every other value
    // clickAction, so one kind is checked in each case.
    const int lasso = v.lassoType();
    (lasso == 1 ? v.lassoAction : (lasso == 2 ? v.rectangleAction : v.clickAction))->setChecked(true);
    (v.selectionNode()->policy.getValue() == SoSelection::SINGLE ? v.singleSelectionAction
                                                                 : v.multipleSelectionAction)
        ->setChecked(true);
    v.showAxisAction->setChecked(v.isFeedbackVisible());
    // The still style the viewer draws with now; smoothing off counts as one pass.
    SbBool smoothing = FALSE;
    int passes = 1;
    v.getAntialiasing(smoothing, passes);
    if (!smoothing)
        passes = 1;
    // Stays null when the draw style or the pass count has no match below; then no style action is
    // checked here.
    QAction* style = nullptr;
    switch (v.getDrawStyle(SoQtViewer::STILL)) {
    case SoQtViewer::VIEW_AS_IS:
        style = passes == 4 ? v.stillStyleHighAction : (passes == 1 ? v.stillStyleNormalAction : nullptr);
        break;
    case SoQtViewer::VIEW_LINE:
        style = passes == 4 ? v.stillStyleHighWireAction : (passes == 1 ? v.stillStyleWireAction : nullptr);
        break;
    case SoQtViewer::VIEW_LOW_COMPLEXITY:
        style = v.stillStyleLowAction;
        break;
    case SoQtViewer::VIEW_LOW_RES_LINE:
        style = v.stillStyleLowWireAction;
        break;
    default:
        break;
    }
    if (style)
        style->setChecked(true);
}

void BaseViewerP::connectViewerActions() {
    BaseViewer& v = *viewer_;
    // Picking a kind also switches to selecting. With Pan active, triggering Rectangle runs
    // enableSelect(), which checks selectAction and so unchecks panAction, as well as the viewer's
    // own rectangle().
    connect(selectKindGroup_, &QActionGroup::triggered, this, [this](QAction*) { enableSelect(); });
    connect(modeGroup_, &QActionGroup::triggered, this, &BaseViewerP::disableSelect);
    connect(v.selectAction, &QAction::triggered, &v, &BaseViewer::selectModeAction);
    connect(v.clickAction, &QAction::triggered, &v, &BaseViewer::click);
    connect(v.rectangleAction, &QAction::triggered, &v, &BaseViewer::rectangle);
    connect(v.lassoAction, &QAction::triggered, &v, &BaseViewer::lasso);
    connect(v.singleSelectionAction, &QAction::triggered, &v, &BaseViewer::singleSelection);
    connect(v.multipleSelectionAction, &QAction::triggered, &v, &BaseViewer::multipleSelection);
    connect(v.panAction, &QAction::triggered, &v, &BaseViewer::panMode);
    connect(v.seekAction, &QAction::triggered, &v, &BaseViewer::seekMode);
    connect(v.rotateAction, &QAction::triggered, &v, &BaseViewer::rotateMode);
    connect(v.rotate3DAction, &QAction::triggered, &v, &BaseViewer::rotate3DMode);
    connect(v.rotateXAction, &QAction::triggered, &v, &BaseViewer::rotateXMode);
    connect(v.rotateYAction, &QAction::triggered, &v, &BaseViewer::rotateYMode);
    connect(v.rotateZAction, &QAction::triggered, &v, &BaseViewer::rotateZMode);
    connect(v.zoomAction, &QAction::triggered, &v, &BaseViewer::zoomMode);
    connect(v.zoomInAction, &QAction::triggered, this, &BaseViewerP::zoomIn);
    connect(v.zoomOutAction, &QAction::triggered, this, &BaseViewerP::zoomOut);
    connect(v.zoomAllAction, &QAction::triggered, this, &BaseViewerP::zoomAll);
    connect(v.saveCameraAction, &QAction::triggered, this, [this] { saveView(); });
    connect(v.loadCameraAction, &QAction::triggered, this, &BaseViewerP::resetView);
    // The lambda selects the overload without arguments; a bare pointer to importView would be
    // ambiguous among its three overloads.
    connect(v.importCameraAction, &QAction::triggered, this, [this] { importView(); });
    connect(v.topViewAction, &QAction::triggered, this, &BaseViewerP::topView);
    connect(v.bottomViewAction, &QAction::triggered, this, &BaseViewerP::bottomView);
    connect(v.rightViewAction, &QAction::triggered, this, &BaseViewerP::rightView);
    connect(v.leftViewAction, &QAction::triggered, this, &BaseViewerP::leftView);
    connect(v.frontViewAction, &QAction::triggered, this, &BaseViewerP::frontView);
    connect(v.backViewAction, &QAction::triggered, this, &BaseViewerP::backView);
    connect(v.perspectiveViewAction, &QAction::triggered, this, &BaseViewerP::perspectiveView);
    // toggled follows the state itself, so unlike triggered it is also emitted when code changes
    // the check with setChecked(). Both versions of importView() that change the camera type have
    // to reckon with this.
    connect(v.showAxisAction, &QAction::toggled, this, &BaseViewerP::showAxis);
    connect(v.perspectiveToggleAction, &QAction::toggled, this, &BaseViewerP::togglePerspectiveCamera);
    connect(v.stillStyleHighAction, &QAction::triggered, this, &BaseViewerP::stillStyleHigh);
    connect(v.stillStyleHighWireAction, &QAction::triggered, this, &BaseViewerP::stillStyleHighWire);
    connect(v.stillStyleNormalAction, &QAction::triggered, this, &BaseViewerP::stillStyleNormal);
    connect(v.stillStyleWireAction, &QAction::triggered, this, &BaseViewerP::stillStyleWire);
    connect(v.stillStyleLowAction, &QAction::triggered, this, &BaseViewerP::stillStyleLow);
    connect(v.stillStyleLowWireAction, &QAction::triggered, this, &BaseViewerP::stillStyleLowWire);
    connect(v.exportIvAction, &QAction::triggered, this, &BaseViewerP::exportToVi);
    connect(v.saveImageAction, &QAction::triggered, this, &BaseViewerP::exportImageToFile);
    connect(v.view3DAction, &QAction::toggled, this, &BaseViewerP::toggle3DView);
}

// Before buildContextMenu() there are no menus or exit action to rename, so an early call for a
// language change does nothing.
void BaseViewerP::retranslateUi() {
    if (!contextMenu_)
        return;
    contextMenu_->setTitle(tr("Menu"));
    exitAction_->setText(tr("Exit"));
    exitAction_->setToolTip(tr("Select this to exit the context menu."));
    selectMenu_->setTitle(tr("Select"));
    rotateMenu_->setTitle(tr("Rotate"));
    zoomMenu_->setTitle(tr("Zoom"));
    viewMenu_->setTitle(tr("View"));
    renderMenu_->setTitle(tr("Render"));
    BaseViewer& v = *viewer_;
    // These texts must match the ones in makeViewerActions(), or an action would change its
    // wording at the first call of this method.
    const std::pair<QAction*, const char*> texts[] = {
        {v.selectAction, "Select"},
        {v.clickAction, "Click"},
        {v.rectangleAction, "Rectangle"},
        {v.lassoAction, "Lasso"},
        {v.singleSelectionAction, "Single Selection"},
        {v.multipleSelectionAction, "Multiple Selection"},
        {v.panAction, "Pan"},
        {v.seekAction, "Seek"},
        {v.rotateAction, "Rotate"},
        {v.rotate3DAction, "Rotate 3D"},
        {v.rotateXAction, "Rotate About x"},
        {v.rotateYAction, "Rotate About y"},
        {v.rotateZAction, "Rotate About z"},
        {v.zoomAction, "Zoom"},
        {v.zoomInAction, "Zoom In"},
        {v.zoomOutAction, "Zoom Out"},
        {v.zoomAllAction, "Zoom All"},
        {v.saveCameraAction, "Save Camera"},
        {v.loadCameraAction, "Load Camera"},
        {v.importCameraAction, "Import Camera"},
        {v.topViewAction, "Top"},
        {v.bottomViewAction, "Bottom"},
        {v.rightViewAction, "Right"},
        {v.leftViewAction, "Left"},
        {v.frontViewAction, "Front"},
        {v.backViewAction, "Back"},
        {v.perspectiveViewAction, "View 3D"},
        {v.showAxisAction, "Show Global Axis"},
        {v.perspectiveToggleAction, "Toggle Perspective"},
        {v.stillStyleHighAction, "High Resolution"},
        {v.stillStyleHighWireAction, "High Resolution Wireframe"},
        {v.stillStyleNormalAction, "Normal Resolution"},
        {v.stillStyleWireAction, "Normal Resolution Wireframe"},
        {v.stillStyleLowAction, "Low Resolution"},
        {v.stillStyleLowWireAction, "Low Resolution Wireframe"},
        {v.exportIvAction, "Export to iv"},
        {v.saveImageAction, "Save Image"},
        {v.view3DAction, "View 3D"}};
    for (const auto& [action, text] : texts)
        if (action)
            action->setText(tr(text));
}

// setChecked() does not emit triggered, so the viewer's selectModeAction() does not run and
// selectMode() has to be called here. If selecting is already active, going from Click to
// Rectangle leaves the mode alone.
void BaseViewerP::enableSelect() {
    if (!viewer_->selectAction->isChecked()) {
        viewer_->selectAction->setChecked(true);
        viewer_->selectMode();
    }
}

// Runs for a trigger in modeGroup_. Any mode but selecting takes the check from the current kind,
// so no kind looks active while panning; selectAction leaves the checked kind as it is. Code may
// clear the last check of an exclusive group, though a click cannot.
void BaseViewerP::disableSelect(QAction* chosen) {
    if (QAction* kind = selectKindGroup_->checkedAction())
        kind->setChecked(chosen == viewer_->selectAction);
}

// The name is tested after saveTarget() has made the final one from it; an empty result means that
// nothing is written.
void BaseViewerP::exportToVi() {
    const QString filter = tr("iv file (*.iv)");
    const QString name = FileDialog::saveTarget(FileDialog::ask(viewer_->host().mainWindow(),
                                                                tr("Export the scene graph to iv file"),
                                                                QString(), filter, true, nullptr),
                                                filter, filter)
                             .fileName;
    if (!name.isEmpty())
        viewer_->exportToIv(name);
}

void BaseViewerP::exportImageToFile() {
    const QString filters =
        tr("Portable Network Graphics (*.png);;Joint Photographic Experts Group (*.jpg);;Tagged Image File "
           "Format "
           "(*.tiff);;Encapsulated Post Script (*.eps);;PostScript (*.ps)");
    QString filter;
    const QString name = FileDialog::ask(viewer_->host().mainWindow(), tr("Save the scene graph to file"),
                                         viewer_->host().defaultFilename(), filters, true, &filter);
    if (name.isEmpty())
        return;
    const SaveTarget target = FileDialog::saveTarget(name, filters, filter);
    // The log entry and the status message report success, so a failed export leaves before both
    // of them.
    if (!viewer_->exportImage(target.fileName, target.format, 0, 0, true, true))
        return;
    if (kfx::Application* application = kfx::Application::instance())
        application->log(tr("Saved image %1").arg(QDir::toNativeSeparators(target.fileName)));
    viewer_->host().showStatusMessage(Form::exportedText(target.fileName), Form::exportedMessageTime);
}

// Sets the STILL draw style; the INTERACTIVE one is a separate setting and is not touched. The int
// must be a SoQtViewer::DrawStyle value. Checking the action keeps the menu right when a slot is
// called from code, and does not run the slot again, since the slots are connected to triggered.
void BaseViewerP::setStillStyle(int drawStyle, int passes, QAction* action) {
    viewer_->setDrawStyle(SoQtViewer::STILL, static_cast<SoQtViewer::DrawStyle>(drawStyle));
    viewer_->setAntialiasing(TRUE, passes);
    if (action)
        action->setChecked(true);
}

void BaseViewerP::stillStyleHigh() {
    setStillStyle(SoQtViewer::VIEW_AS_IS, 3, viewer_->stillStyleHighAction);
}
void BaseViewerP::stillStyleHighWire() {
    setStillStyle(SoQtViewer::VIEW_LINE, 3, viewer_->stillStyleHighWireAction);
}
void BaseViewerP::stillStyleNormal() {
    setStillStyle(SoQtViewer::VIEW_AS_IS, 2, viewer_->stillStyleNormalAction);
}
void BaseViewerP::stillStyleWire() { setStillStyle(SoQtViewer::VIEW_LINE, 2, viewer_->stillStyleWireAction); }
void BaseViewerP::stillStyleLow() {
    setStillStyle(SoQtViewer::VIEW_LOW_COMPLEXITY, 1, viewer_->stillStyleLowAction);
}
void BaseViewerP::stillStyleLowWire() {
    setStillStyle(SoQtViewer::VIEW_LOW_RES_LINE, 1, viewer_->stillStyleLowWireAction);
}

// The feedback is set while the viewer is in viewing mode. A viewer in picking mode is switched
// over for that one call and then back, so the caller's mode is kept.
void BaseViewerP::showAxis(bool on) {
    const bool wasViewing = viewer_->isViewing();
    if (!wasViewing)
        viewer_->setViewing(TRUE);
    viewer_->setFeedbackVisibility(on ? TRUE : FALSE);
    if (!wasViewing)
        viewer_->setViewing(FALSE);
}

void BaseViewerP::togglePerspectiveCamera(bool on) {
    if (on)
        perspectiveCamera();
    else
        orthographicCamera();
}

// A camera that is already a perspective one is left untouched. With no camera at all, the type is
// still passed on to the viewer.
void BaseViewerP::perspectiveCamera() {
    SoCamera* c = viewer_->getCamera();
    if (c && c->isOfType(SoPerspectiveCamera::getClassTypeId()))
        return;
    viewer_->setCameraType(SoPerspectiveCamera::getClassTypeId());
}

void BaseViewerP::orthographicCamera() {
    SoCamera* c = viewer_->getCamera();
    if (c && isOrthographic(c))
        return;
    viewer_->setCameraType(SoOrthographicCamera::getClassTypeId());
}

// MODULATE multiplies the texture by the lit surface colour, so light and shade show on it. DECAL
// lays the texture over that colour, and where it is opaque the shading disappears.
void BaseViewerP::toggleSpotlight(bool on) {
    // The polygons of the scene the viewer shows, found through their pickable faces.
    SoSearchAction search;
    search.setType(SoIndexedFaceSet::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    // Also reaches children that a normal traversal skips, such as those under a switched-off
    // SoSwitch, so hidden polygons get the same texture model as visible ones.
    search.setSearchingAll(TRUE);
    search.apply(viewer_->modelRoot());
    // The list belongs to the search action and must not be used after it is gone. A path whose
    // tail has no so::Polygon view gives null in the cast and is passed over.
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i)
        if (auto* polygon = dynamic_cast<so::Polygon*>(so::viewOf(paths[i]->getTail())))
            polygon->setTextureModel(on ? SoTexture2::MODULATE : SoTexture2::DECAL);
}

void BaseViewerP::afterCameraChange() { viewer_->updateView(); }

// zoomIn() and zoomOut() arrive here through zoom(), and both methods are virtual, so an override
// of either changes the menu's zoom steps too. Without a camera neither the zoom nor the refresh
// happens.
void BaseViewerP::zoomCamera(SoCamera* camera, const float& diff) {
    if (!camera)
        return;
    camera::zoom(camera, diff);
    afterCameraChange();
}

void BaseViewerP::zoom(const float& diff) { zoomCamera(viewer_->getCamera(), diff); }
void BaseViewerP::zoomIn() { zoom(-0.1f); }
void BaseViewerP::zoomOut() { zoom(0.1f); }

// processEvents() handles waiting events, repaints among them, before this returns. Other slots
// can therefore run inside the call, and a caller should not rely on viewer state it read earlier.
void BaseViewerP::zoomAll() {
    viewer_->viewAll();
    viewer_->updateView();
    QApplication::processEvents();
}

// Only the extent in x and y counts: the box is flattened to z = 0 before the camera is fitted.
void BaseViewerP::zoomSize(kfx::BoundingBox* box) {
    SoCamera* c = viewer_->getCamera();
    if (!c || !box)
        return;
    // The orientation has to come first, since SoCamera::viewAll() below keeps the direction in
    // which the camera is looking.
    camera::lookAtOriginFromAbove(c);
    const SbBox3f b(static_cast<float>(box->minX()), static_cast<float>(box->minY()), 0,
                    static_cast<float>(box->maxX()), static_cast<float>(box->maxY()), 0);
    if (isOrthographic(c)) {
        camera::fitOrthographic(c, b, viewer_->getGLAspectRatio());
    } else {
        // viewAll() places the camera for the whole scene and sets its near and far distances;
        // fitPerspective() then starts from that state to fit the box.
        c->viewAll(viewer_->modelRoot(), viewer_->getViewportRegion(), 1.0f);
        camera::fitPerspective(c, b);
    }
    viewer_->updateView();
}

// The shifts are fractions of the view. moveCameraUp() passes dy = 0.1, so the point at (0.5, 0.6)
// comes to the centre, a move of a tenth of the view's height.
void BaseViewerP::moveCamera(float dx, float dy) {
    camera::shift(viewer_->getCamera(), viewer_->viewVolume(), dx, dy);
}
void BaseViewerP::moveCameraUp() { moveCamera(0, 0.1f); }
void BaseViewerP::moveCameraDown() { moveCamera(0, -0.1f); }
void BaseViewerP::moveCameraRight() { moveCamera(0.1f, 0); }
void BaseViewerP::moveCameraLeft() { moveCamera(-0.1f, 0); }

// The direction is set before zoomAll(), because the distance at which the whole scene fits
// depends on it.
void BaseViewerP::perspectiveView() {
    SoCamera* c = viewer_->getCamera();
    if (!c)
        return;
    camera::perspectiveView(c);
    zoomAll();
}

void BaseViewerP::topView() { camera::topView(viewer_->getCamera()); }
void BaseViewerP::bottomView() { camera::bottomView(viewer_->getCamera()); }
void BaseViewerP::leftView() { camera::leftView(viewer_->getCamera()); }
void BaseViewerP::rightView() { camera::rightView(viewer_->getCamera()); }
void BaseViewerP::frontView() { camera::frontView(viewer_->getCamera()); }
void BaseViewerP::backView() { camera::backView(viewer_->getCamera()); }

// The setting enable3dView, false when absent, only decides whether showSolution() is called. The
// camera goes to the perspective or the front view in either case.
void BaseViewerP::toggle3DView(bool on) {
    if (viewer_->settings().flag(QStringLiteral("enable3dView"), false))
        viewer_->showSolution(on);
    if (on)
        perspectiveView();
    else
        frontView();
}

// Replaces a move in progress. Deleting the old timer removes its connection as well; if it were
// kept, an orthographic move followed by a perspective one would tick twice per timeout. The tick
// count restarts at 0 in the copy, whatever the caller's move holds.
void BaseViewerP::startCameraMove(const camera::Move& move) {
    moveTimer_->stop();
    delete moveTimer_;
    moveTimer_ = new QTimer(this);
    move_ = move;
    move_.ticks = 0;
    if (move_.orthographic)
        connect(moveTimer_, &QTimer::timeout, this, &BaseViewerP::moveOCamerSlowly);
    else
        connect(moveTimer_, &QTimer::timeout, this, &BaseViewerP::movePCamerSlowly);
    moveTimer_->start(static_cast<int>(moveInterval_));
}

bool BaseViewerP::cameraMoving() const { return moveTimer_ && moveTimer_->isActive(); }

// Makes one step per timeout on the camera the viewer has at that moment. When tick() returns
// false the timer stops and cameraMoving() becomes false.
void BaseViewerP::moveOCamerSlowly() {
    if (!move_.tick(viewer_->getCamera()))
        moveTimer_->stop();
}

void BaseViewerP::movePCamerSlowly() {
    if (!move_.tick(viewer_->getCamera()))
        moveTimer_->stop();
}

// ---- view text ----

QStringList BaseViewerP::viewFields() const { return camera::viewFields(viewer_->getCamera()); }

// Keeps the view twice: as the home position, to which resetView() returns, and as text, which
// importView() without arguments applies. A later call replaces both.
QString BaseViewerP::saveView() {
    viewer_->saveHomePosition();
    const QString text = camera::viewText(viewer_->getCamera());
    lastSavedView_ = text;
    return text;
}

void BaseViewerP::resetView() { viewer_->resetToHomePosition(); }

void BaseViewerP::importView() { importView(lastSavedView_); }

void BaseViewerP::importView(const QString& text) {
    const camera::ViewText view = camera::ViewText::parse(text);
    if (!view.valid)
        return;
    SoCamera* c = viewer_->getCamera();
    const QString current =
        c && isOrthographic(c) ? QStringLiteral("OrthographicCamera") : QStringLiteral("PerspectiveCamera");
    // trigger() flips the check, and toggled then changes the camera through
    // togglePerspectiveCamera(). This relies on the check agreeing with the camera: with a
    // perspective text, an orthographic camera and an unchecked toggle, the result is a
    // perspective camera and a checked toggle.
    if (view.type != current)
        viewer_->perspectiveToggleAction->trigger();
    // The camera is fetched again because a change of type can give the viewer another camera
    // object than c.
    camera::applyView(viewer_->getCamera(), view);
}

// If there are several Cameratype entries the last one counts. With none, or with an unknown name,
// the camera keeps its type and the fields are applied to it.
void BaseViewerP::importView(const QList<QPair<QString, QString>>& fields) {
    if (fields.isEmpty())
        return;
    QString type;
    for (const auto& f : fields)
        if (f.first == QLatin1String("Cameratype"))
            type = f.second;
    if (type == QLatin1String("OrthographicCamera"))
        viewer_->setCameraType(SoOrthographicCamera::getClassTypeId());
    else if (type == QLatin1String("PerspectiveCamera"))
        viewer_->setCameraType(SoPerspectiveCamera::getClassTypeId());
    // The type was set directly, so the toggle has to be brought into line with the camera. With
    // signals open, toggled would call togglePerspectiveCamera() and act on the viewer again.
    if (viewer_->perspectiveToggleAction) {
        const QSignalBlocker block(viewer_->perspectiveToggleAction);
        viewer_->perspectiveToggleAction->setChecked(!isOrthographic(viewer_->getCamera()));
    }
    camera::applyViewFields(viewer_->getCamera(), fields);
}

} // namespace ovk
