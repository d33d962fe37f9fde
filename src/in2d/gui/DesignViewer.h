#pragma once

#include "lo/gui/DesignViewer.h"

#include <memory>

namespace dlo {
class SceneGroups;
}

namespace in2d {

/// The design viewer of the plane model: the analysis viewer with the plane geometry manager, no
/// chaining of drawn lines, a line drawn across a solid splitting it, the solution hidden at first,
/// transparent bodies sorted before blending, and the selected solids' diagrams redrawn on request.
class DesignViewer : public lo::DesignViewer {
    Q_OBJECT
public:
    DesignViewer(QWidget* parent, ovk::ViewerHost* host);
    ~DesignViewer() override;

    /// For every selected solid of the mechanism: its diagrams removed and the diagram its
    /// material shows after a click drawn again.
    void redrawSelectedDiagrams() override;
    /// The scene groups the last contour plot was drawn into; null before the first.
    const dlo::SceneGroups* contourGroups() const { return contours_.get(); }

private:
    /// A contour plot asked for from the viewer's menu, drawn over the current project's solids.
    void plotContour(int component);

    /// Where the contour plots draw: the scene of the project they were last asked for.
    std::unique_ptr<dlo::SceneGroups> contours_;
    const void* contoursProject_ = nullptr;
};

} // namespace in2d
