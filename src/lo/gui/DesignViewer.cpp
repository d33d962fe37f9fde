/*
 * Sizes and styles the views of the project's zones for the drawing or for the solved mechanism.
 * updateView is the centre: it refreshes sizes_ from the pixel size, the settings and the model's
 * characteristic length, and styleZones and styleExtraLines then read those sizes, so they run
 * after it has set them. solutionShown_ chooses between the two looks. Resizing runs updateView
 * again, because line widths follow the pixel size. The other overrides handle the snap grid,
 * newly drawn shapes, hover texts, dragging and the keys that end a picking.
 */
#include "lo/gui/DesignViewer.h"

#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/GeometryManager.h"
#include "lo/Node.h"
#include "lo/Settings.h"
#include "lo/Zone.h"
#include "lo/gui/AddPressureDialog.h"
#include "lo/gui/Form.h"
#include "ovk/BaseViewerP.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/Viewer.h"
#include "so/Annotation.h"
#include "so/Line.h"
#include "so/Point.h"
#include "so/Polygon.h"
#include "so/Project.h"
#include "so/ViewSettings.h"
#include "ult/CalculationPoint.h"
#include "ult/Project.h"
#include "ult/Solver.h"

#include <Inventor/Qt/SoQtGLWidget.h>
#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolTip>

namespace lo {

namespace {

/// The line styles of a boundary's view: thin (a plain line), solid (a body of the line's
/// width) and element (a band, as an engineered element is drawn).
enum class LineStyle { Thin, Solid, Element };

// Width and depth are model lengths; Thin ignores both. Element returns early because a band takes
// its width through setBandWidth, while only the cylinder of Solid goes on to setRadius. The width
// is a radius there, so a solid line is two widths across.
void styleLine(so::Line& view, LineStyle style, double width, double depth) {
    switch (style) {
    case LineStyle::Thin:
        view.showAsLine();
        return;
    case LineStyle::Solid:
        view.showAsCylinder();
        break;
    case LineStyle::Element:
        // The band is the line width across (a few pixels at any zoom), not the box's unit
        // width, which drew a metre-wide band on any model.
        view.setBandWidth(width);
        view.setThickness(depth);
        return;
    }
    view.setRadius(width);
    view.setThickness(depth);
}

kfx::Project* loViewerProject() {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->project() : nullptr;
}

// Only the yes or no is wanted here; the index that hasEngineeredElement reports is dropped.
bool carriesElement(const eng::Zone& zone) {
    int index = -1;
    return zone.hasEngineeredElement(index);
}

} // namespace

DesignViewer::DesignViewer(QWidget* parent, ovk::ViewerHost* host) : ovk::BaseDesignViewer(parent, host) {
    // The contour plots head the viewer's menu. They colour the model by values of a solved
    // problem, so they are offered only once the problem is solved, and their tips, shown in the
    // menu, say what each colours (as the Exit entry's says that it only closes the menu).
    static const char* const contours[] = {"Plot contour 1", "Plot contour 2", "Plot contour 3"};
    static const char* const tips[] = {
        "Colour the model by the dual value of each node's equilibrium in x (after a solve).",
        "Colour the model by the dual value of each node's equilibrium in y (after a solve).",
        "Colour the model by the dual value of each node's third equilibrium row (after a solve)."};
    QList<QAction*> shown;
    // Each entry goes in at position 0, so walking from the third to the first leaves them in the
    // order 1, 2, 3 at the head of the menu. A contour action that is not found is skipped.
    for (int i = 2; i >= 0; --i)
        if (QAction* contour = findChild<QAction*>(QLatin1String(contours[i]))) {
            contour->setToolTip(tr(tips[i]));
            contour->setStatusTip(tr(tips[i]));
            insertContextMenuAction(contour, 0);
            shown << contour;
        }
    if (QMenu* menu = privatePart() ? privatePart()->contextMenu() : nullptr) {
        menu->setToolTipsVisible(true);
        // The solver state is read each time the menu opens, so nothing has to tell the menu about
        // a solve or a change of project. Without an application, an ult::Project or the Finished
        // bit, the entries are greyed. The list is captured by value because it is local to the
        // constructor.
        connect(menu, &QMenu::aboutToShow, this, [shown] {
            auto* open = kfx::Application::exists()
                             ? dynamic_cast<ult::Project*>(kfx::Application::instance()->project())
                             : nullptr;
            const ult::Solver* solver = open ? &open->solver() : nullptr;
            const bool solved = solver && (solver->state() & eng::Solver::Finished);
            for (QAction* contour : shown)
                contour->setEnabled(solved);
        });
    }
}

DesignViewer::~DesignViewer() = default;

Form* DesignViewer::form() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<Form*>(application->currentForm()) : nullptr;
}

void DesignViewer::showSolution(bool on) {
    // The flag is set before the base call, so an updateView run from within that call already
    // styles for the new state.
    solutionShown_ = on;
    ovk::BaseDesignViewer::showSolution(on);
}

void DesignViewer::updateView() {
    ovk::BaseDesignViewer::updateView();
    kfx::Project* project = loViewerProject();
    if (!project)
        return;
    float width = 0, height = 0;
    pixelSize(width, height);
    // The model length covered by one pixel. It serves as the radius or band width in the styling
    // below, which keeps markers and lines equally wide on screen whatever the zoom.
    sizes_.pixel = width;
    sizes_.pointHeight = settings().number(QStringLiteral("pointDefaultHeight"), 0.11);
    // Lines are kept slightly lower than the point markers: the default height 0.11 gives a depth
    // of 0.1045, so the two tops do not coincide.
    sizes_.drawingDepth = sizes_.pointHeight * 0.95;
    // One eighth of the characteristic length, so the depth of the solved view grows with the
    // model: a length of 8 gives a depth of 1.
    sizes_.solutionDepth = project->characteristicLength() * 0.125;
    const bool solution = solutionShown_;
    if (so::Project* root = so::Project::of(project))
        root->setSolidDisplay(solution);
    so::Arrow::updateAll();
    styleZones(solution);
    if (settings().flag(QStringLiteral("enable3dView"), false))
        so::Arrow::updateAll();
    // Overlay texts keep their size on screens of any pixel density.
    const float fontSize =
        static_cast<float>((getGLWidget() ? getGLWidget()->devicePixelRatioF() : 1.0) * 10.0);
    setLegendFontSize(fontSize);
    setTitleFontSize(fontSize);
    if (Form* owner = form()) {
        const kfx::BoundingBox box = Form::modelExtent(*project);
        owner->showProblemSize(box.width(), box.height());
        if (QGuiApplication::screens().size() > 1)
            owner->refreshToolBars();
    }
    // A thin frame sets the view off from the panes around it.
    if (!isBorder())
        setBorder(true);
    if (Form* owner = form())
        owner->updateMainExplorers();
    styleExtraLines(solution);
}

// Expects a project: updateView has already returned if there is none, and the pointer is used
// here without a test. Parts that are not a Zone are passed over, as are zones whose first shape
// or view is not of the expected type.
void DesignViewer::styleZones(bool solution) {
    kfx::Project* project = loViewerProject();
    const bool solved = project->isLocked();
    const bool pointIsDot = settings().flag(QStringLiteral("pointIsDot"), false);
    const bool lineIsDot = settings().flag(QStringLiteral("lineIsDot"), false);
    const bool nodes3d = settings().flag(QStringLiteral("enable3dView"), false);
    const double markerHeight = solution ? sizes_.solutionDepth : sizes_.pointHeight;
    for (kfx::Part* part : project->parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (!zone)
            continue;
        // A locked project counts as solved, and its load display is left as it stands; supports
        // are refreshed in either state.
        if (!solved)
            zone->updateLoadDisplay();
        zone->updateSupport();
        kfx::Shape* first = zone->firstShape();
        if (zone->is0D()) {
            auto* point = dynamic_cast<kfx::Point*>(first);
            auto* view = point ? dynamic_cast<so::Point*>(point->view()) : nullptr;
            // The dot setting applies to the drawing only. Once the solution is shown, points
            // become cylinders as tall as solutionDepth, whatever the setting.
            if (view && !solution && pointIsDot) {
                view->showAsDot();
            } else if (view) {
                view->showAsCylinder();
                view->setRadius(sizes_.pixel);
                view->setHeight(markerHeight);
            }
        } else if (zone->is1D()) {
            auto* line = dynamic_cast<kfx::StraightLine*>(first);
            auto* view = line ? dynamic_cast<so::Line*>(line->view()) : nullptr;
            if (view) {
                // The order of the tests is the priority. With lineIsDot on, the drawing shows
                // even an engineered element as a thin line; with the solution shown that setting
                // is ignored, and the element gets its band again.
                const LineStyle style = !solution && lineIsDot  ? LineStyle::Thin
                                        : carriesElement(*zone) ? LineStyle::Element
                                                                : LineStyle::Solid;
                styleLine(*view, style, sizes_.pixel, solution ? sizes_.solutionDepth : sizes_.drawingDepth);
            }
        } else if (kfx::BoundingBox* box = zone->boundingBox();
                   box && box->minZ() == 0.0 && box->maxZ() == 0.0) {
            // Reached for a zone that is neither 0D nor 1D and whose box lies exactly in the plane
            // z = 0; one with any extent or offset in z keeps its thickness. solutionDepth is used
            // here in the drawing state too.
            auto* polygon = dynamic_cast<kfx::Polygon*>(first);
            if (auto* view = polygon ? dynamic_cast<so::Polygon*>(polygon->view()) : nullptr)
                view->setThickness(sizes_.solutionDepth);
        }
        // The nodes' own points are raised to cylinders only with the 3D view on; nodes without a
        // calculation point or a point view are passed over.
        if (!nodes3d)
            continue;
        for (Node* node : zone->nodes()) {
            ult::CalculationPoint* point = node ? node->calculationPoint() : nullptr;
            if (auto* view = point ? dynamic_cast<so::Point*>(point->view()) : nullptr) {
                view->showAsCylinder();
                view->setHeight(markerHeight);
            }
        }
    }
}

void DesignViewer::styleExtraLines(bool solution) {
    kfx::Application* application = kfx::Application::instance();
    auto* owner = application ? dynamic_cast<ovk::Form*>(application->currentForm()) : nullptr;
    auto* facade = owner ? dynamic_cast<ovk::Viewer*>(owner->viewer()) : nullptr;
    // The extra lines belong to the form's viewer facade, not to the project. They are styled only
    // if this is the facade's design viewer, since sizes_ holds the pixel size of this view and
    // would not fit another one. These lines are styled without looking for a zone, so the Element
    // style does not occur.
    if (!facade || facade->designViewer != this)
        return;
    const bool thin = !solution && settings().flag(QStringLiteral("lineIsDot"), false);
    for (kfx::StraightLine* line : facade->extraLines())
        if (auto* view = line ? dynamic_cast<so::Line*>(line->view()) : nullptr)
            styleLine(*view, thin ? LineStyle::Thin : LineStyle::Solid, sizes_.pixel,
                      solution ? sizes_.solutionDepth : sizes_.drawingDepth);
}

void DesignViewer::applySnapGridSettings() {
    ovk::BaseDesignViewer::applySnapGridSettings();
    // The grid of the project in hand: the layer's current values (a new project's starting
    // ones, or those its file brought), not what the store last kept. Whether it is shown stays
    // the run's choice.
    if (ovk::ConstructionGrid* grid = constructionGrid()) {
        const SnapGridValues values = Settings::layerSettings().snapGrid();
        // The project's value is only the fallback: a showGrid setting that is present wins over
        // it.
        grid->setShowGrid(settings().flag(QStringLiteral("showGrid"), values.showGrid));
        grid->setXSpacing(values.xSpacing);
        grid->setYSpacing(values.ySpacing);
        grid->setXIntervals(values.xIntervals);
        grid->setYIntervals(values.yIntervals);
        // Automatic extents are off while the fixed ones are written, and the project's own choice
        // is put back afterwards, so the written extents are not set under the automatic mode.
        grid->setAutoCalculateExtents(false);
        grid->setExtents(kfx::BoundingBox(values.minExtentX, values.minExtentY, 0.0, values.maxExtentX,
                                          values.maxExtentY, 0.0));
        grid->setAutoCalculateExtents(values.autoCalculateExtents);
        grid->update();
    }
    // Comes after the grid has its new values, so the form's toggles are refreshed from the
    // current state.
    if (Form* owner = form())
        owner->updateViewToggles();
}

// A shape that is neither a point nor a straight line, or a null one, is left alone. The thickness
// of 0.1 is a starting value: the next updateView replaces it by the calculated depth for a line
// that belongs to a zone.
void DesignViewer::updateObjectStyle(kfx::Shape* shape) {
    const kfx::Color grey(70, 70, 70, 255);
    if (auto* point = dynamic_cast<kfx::Point*>(shape)) {
        point->setColor(grey, 1);
        if (auto* view = dynamic_cast<so::Point*>(point->view()))
            view->showAsCylinder();
    } else if (auto* line = dynamic_cast<kfx::StraightLine*>(shape)) {
        const auto* zone = dynamic_cast<const Zone*>(line->parent());
        if (auto* view = dynamic_cast<so::Line*>(line->view())) {
            if (zone && carriesElement(*zone))
                view->showAsBox();
            else
                view->showAsCylinder();
            view->setThickness(0.1);
        }
        line->setColor(grey, 1);
    }
}

void DesignViewer::updateHover(int x, int y, double wx, double wy, double wz) {
    highlightUnderCursor(x, y, wx, wy, wz);
    // Read after the highlight call, so that the target is the one for this cursor position.
    // Anything but a facet with a text clears hoverToolTip_ and hides the tip.
    const auto* facet = dynamic_cast<const kfx::Facet*>(dragTarget());
    hoverToolTip_ = facet ? facet->hoverText() : QString();
    if (hoverToolTip_.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), hoverToolTip_);
}

void DesignViewer::dragStarted() {
    if (so::Project* root = so::Project::of(loViewerProject())) {
        root->hideLoads();
        root->hideSupports();
        root->setHatchesShown(false);
    }
}

void DesignViewer::dragFinished() {
    so::Project* root = so::Project::of(loViewerProject());
    if (!root)
        return;
    // Hatches come back unconditionally, but loads and supports only if their toggle is checked:
    // loads that the user had switched off before the drag stay hidden after it.
    root->setHatchesShown(true);
    // Without a form both are shown, as a new form's toggles are.
    Form* owner = form();
    if (!owner || !owner->showLoadsAction || owner->showLoadsAction->isChecked())
        root->showLoads();
    if (!owner || !owner->showSupportsAction || owner->showSupportsAction->isChecked())
        root->showSupports();
}

void DesignViewer::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    Form* owner = form();
    // The form is tested first, so without one the tool tip, which instance() makes on first use,
    // is not created just for a key press. Handled keys return early and do not reach the base
    // viewer as well. Key_Return is the main key and Key_Enter the one on the keypad.
    if (owner && AddPressureToolTipDialog::instance().isVisible()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            owner->callEnter();
            return;
        }
        if (key == Qt::Key_Escape) {
            owner->callEsc();
            return;
        }
    }
    ovk::BaseDesignViewer::keyPressEvent(event);
}

void DesignViewer::sizeChanged(const SbVec2s& size) {
    ovk::BaseDesignViewer::sizeChanged(size);
    // A new window size changes the model length of a pixel, so the sizes and styles derived from
    // it are worked out again.
    updateView();
}

} // namespace lo
