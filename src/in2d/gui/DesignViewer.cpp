#include "in2d/gui/DesignViewer.h"

#include "dlo/Solid.h"
#include "in2d/GeometryManager.h"

#include <Inventor/actions/SoGLRenderAction.h>

namespace in2d {

DesignViewer::DesignViewer(QWidget* parent, ovk::ViewerHost* host) : lo::DesignViewer(parent, host, false) {
    setSolutionHidden(true);
    GeometryManager::instance();
    setContinueLines(false);
    setSplitSolids(true);
    setTransparencyType(SoGLRenderAction::SORTED_OBJECT_BLEND);
}

DesignViewer::~DesignViewer() = default;

void DesignViewer::redrawSelectedDiagrams() {
    for (kfx::Shape* shape : selectionOrder())
        if (auto* solid = dynamic_cast<dlo::Solid*>(shape)) {
            solid->removeDiagrams();
            solid->showDiagrams(true);
        }
}

} // namespace in2d
