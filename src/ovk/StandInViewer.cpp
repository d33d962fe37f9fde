/*
 * Builds a plain coloured frame with a label in place of a 3D view, and the actions a window
 * expects from a viewer. One set of actions is found by its text; the other is an ordered list
 * shared by the draw menu and the draw tool bar, which are made on first request. The frame is the
 * parent of both sets. A project interface is handed on to kfx::Project and remembered, so that
 * the destructor can take it out again.
 */
#include "ovk/StandInViewer.h"

#include "kfx/app/Project.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace ovk {

namespace {
// These texts are also the keys of action(), so a changed spelling here must be changed wherever
// an action is looked up.
const char* const standInViewerActions[] = {"Click",
                                            "Lasso",
                                            "Rectangle",
                                            "Select",
                                            "Zoom",
                                            "Pan",
                                            "Rotate",
                                            "Rotate About x",
                                            "Rotate About y",
                                            "Rotate About z",
                                            "Zoom All",
                                            "Zoom In",
                                            "Zoom Out",
                                            "Top",
                                            "Bottom",
                                            "Left",
                                            "Right",
                                            "Front",
                                            "Back",
                                            "Show Global Axis",
                                            "Toggle Perspective",
                                            "Show Axis",
                                            "View 3D",
                                            "Save Image"};
// The order matters: isVertexToolEnabled() takes the last entry for the vertex tool. The
// constructor trims the texts, so "Rectangle " is shown as "Rectangle".
const char* const standInDrawingActions[] = {"Draw",     "Rectangle ", "Polygon", "Horizontal",
                                             "Vertical", "Custom",     "Line",    "Vertex"};
} // namespace

StandInViewer::StandInViewer() : frame_(std::make_unique<QFrame>()) {
    frame_->setObjectName(QStringLiteral("StandInViewer"));
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setFrameShadow(QFrame::Sunken);
    frame_->setAutoFillBackground(true);
    QPalette palette = frame_->palette();
    palette.setColor(QPalette::Window, QColor(70, 90, 120));
    frame_->setPalette(palette);
    auto* layout = new QVBoxLayout(frame_.get());
    auto* label = new QLabel(QStringLiteral("3D view"), frame_.get());
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white"));
    layout->addWidget(label);
    for (const char* text : standInViewerActions) {
        auto* action = new QAction(QString::fromLatin1(text), frame_.get());
        actions_.insert(QString::fromLatin1(text), action);
    }
    // Each name must stand in standInViewerActions, since value() gives null for an unknown key
    // and the result is used unchecked.
    for (const char* name : {"Show Axis", "View 3D", "Toggle Perspective", "Show Global Axis"})
        actions_.value(QString::fromLatin1(name))->setCheckable(true);
    for (const char* text : standInDrawingActions)
        drawingActions_ << new QAction(QString::fromLatin1(text).trimmed(), frame_.get());
}

StandInViewer::~StandInViewer() {
    // Takes out the interface installed through this viewer, so that kfx::Project is not left with
    // it once the viewer is gone.
    setFormInterfaces(nullptr);
    // The menu and tool bar belong to the window once it placed them.
    if (drawMenu_ && !drawMenu_->parent())
        delete drawMenu_;
    // The QPointer is null when the window has already deleted the tool bar, so it is not deleted
    // twice.
    if (drawToolBar_ && !drawToolBar_->parent())
        delete drawToolBar_;
}

QMenu* StandInViewer::drawMenu() {
    if (!drawMenu_) {
        drawMenu_ = new QMenu();
        drawMenu_->setObjectName(QStringLiteral("drawMenu"));
        // addActions() does not take ownership. The menu and the tool bar hold the same QAction
        // objects, so disabling one action greys it in both.
        drawMenu_->addActions(drawingActions_);
    }
    return drawMenu_;
}

QToolBar* StandInViewer::drawToolBar() {
    if (!drawToolBar_) {
        drawToolBar_ = new QToolBar();
        drawToolBar_->setObjectName(QStringLiteral("_drawTool"));
        drawToolBar_->setWindowTitle(QStringLiteral("Draw"));
        drawToolBar_->addActions(drawingActions_);
    }
    return drawToolBar_;
}

QWidget* StandInViewer::widget() { return frame_.get(); }

void StandInViewer::setFormInterfaces(kfx::ProjectInterface* project) {
    // The stand-in has no seams of its own: the form's part serves the model directly.
    if (project || installedProject_)
        kfx::Project::setInterface(project);
    // Kept so that a later null call knows there is something to take out; a null call with
    // nothing installed leaves kfx::Project untouched.
    installedProject_ = project;
}

// The match is exact, including case; an unknown text gives null.
QAction* StandInViewer::action(const QString& text) { return actions_.value(text, nullptr); }

void StandInViewer::setViewActionsEnabled(bool enabled) {
    view3DAction()->setEnabled(enabled);
    action(QStringLiteral("Toggle Perspective"))->setEnabled(enabled);
}

QList<QAction*> StandInViewer::drawingActions() { return drawingActions_; }

bool StandInViewer::isVertexToolEnabled() { return drawingActions_.last()->isEnabled(); }

void StandInViewer::showProject(kfx::Project* project) { shownProject = project; }

bool StandInViewer::exportAnimationFile(const QString& fileName) {
    // With no recorded frame the export fails and exportedAnimation keeps its earlier value.
    // Otherwise just the name is stored and no file is written.
    if (frames == 0)
        return false;
    exportedAnimation = fileName;
    return true;
}

bool StandInViewer::openIvFile(const QString& fileName) { return QFile::exists(fileName); }

} // namespace ovk
