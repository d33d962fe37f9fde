/*
 * Sets up the analysis viewer for the plane model, sends the viewer's contour requests to the
 * current project and redraws the diagrams of selected solids.
 */
#include "in2d/gui/DesignViewer.h"

#include "dlo/Project.h"
#include "dlo/Solid.h"
#include "dlo/gui/MechanismViews.h"
#include "in2d/GeometryManager.h"
#include "kfx/app/Application.h"
#include "so/ColouredGrid.h"

#include <Inventor/actions/SoGLRenderAction.h>

namespace in2d {

DesignViewer::DesignViewer(QWidget* parent, ovk::ViewerHost* host) : lo::DesignViewer(parent, host) {
    setSolutionHidden(true);
    setContinueLines(false);
    setSplitSolids(true);
    setTransparencyType(SoGLRenderAction::SORTED_OBJECT_BLEND);
    connect(this, &ovk::BaseDesignViewer::contourPlotRequested, this, &DesignViewer::plotContour);
}

void DesignViewer::plotContour(int component) {
    kfx::Application* application = kfx::Application::instance();
    auto* project = application ? dynamic_cast<dlo::Project*>(application->project()) : nullptr;
    if (!project)
        return;
    // Scene groups are built for one project, so they are replaced when the current project
    // differs and reused for further plots in the same one.
    if (!contours_ || contoursProject_ != project) {
        contours_ = std::make_unique<dlo::SceneGroups>(project);
        contoursProject_ = project;
    }
    project->plotContour(component, contours_.get());
}

// Defined here, where dlo::SceneGroups is a complete type: the header only declares it, and the
// unique_ptr must be able to delete it.
DesignViewer::~DesignViewer() = default;

void DesignViewer::redrawSelectedDiagrams() {
    for (kfx::Shape* shape : selectionOrder())
        if (auto* solid = dynamic_cast<dlo::Solid*>(shape)) {
            solid->removeDiagrams();
            solid->showDiagrams(true);
        }
}

} // namespace in2d
