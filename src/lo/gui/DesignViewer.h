#pragma once

#include "ovk/BaseDesignViewer.h"

namespace kfx {
class Shape;
}

namespace lo {

class Form;

/// The design viewer of the layout-optimisation analysis: the generic design viewer whose rebuild
/// sizes and styles every zone's view for drawing or for the solved mechanism, with the contour
/// plots at the head of its menu, loads and supports hidden while something is dragged, and the
/// hovered solid's text in a tool tip.
class DesignViewer : public ovk::BaseDesignViewer {
    Q_OBJECT
public:
    /// With the flag, the analysis geometry manager is made when none exists yet.
    DesignViewer(QWidget* parent, ovk::ViewerHost* host);
    ~DesignViewer() override;

    /// Every zone's view sized and styled for the drawing or, while the solution is shown, for
    /// the mechanism (see the table in the source).
    void updateView() override;
    /// The snap settings, the project's grid (spacings, intervals, extents, automatic extents),
    /// then the form's grid and construction-line toggles.
    void applySnapGridSettings() override;
    /// A drawn point as a grey cylinder; a drawn line grey, in the element style when its zone
    /// carries an engineered element.
    void updateObjectStyle(kfx::Shape* shape) override;
    /// Highlights the object under the cursor and shows the hovered solid's text as a tool tip.
    void updateHover(int x, int y, double wx, double wy, double wz) override;

    /// The sizes of the last rebuild (m).
    struct Sizes {
        double pixel = 0.0;
        double pointHeight = 0.0;
        double drawingDepth = 0.0;
        double solutionDepth = 0.0;
    };
    const Sizes& sizes() const { return sizes_; }
    /// Whether the solution is shown (the drawing state otherwise).
    bool solutionShown() const { return solutionShown_; }
    void showSolution(bool on) override;
    /// Sets the solution-hidden flag without rebuilding.
    void setSolutionHidden(bool hidden) { solutionShown_ = !hidden; }
    /// The text of the last hover tool tip; empty when hidden.
    const QString& hoverToolTip() const { return hoverToolTip_; }

protected:
    void dragStarted() override;
    void dragFinished() override;
    void sizeChanged(const SbVec2s& size) override;
    /// While solids are picked for a pressure load, Enter and Escape go to the form, which ends the
    /// picking; other keys as the base.
    void keyPressEvent(QKeyEvent* event) override;
    /// The analysis form that owns the viewer; null without one (tests, pictures).
    static Form* form();

private:
    void styleZones(bool solution);
    void styleExtraLines(bool solution);

    Sizes sizes_;
    bool solutionShown_ = false;
    QString hoverToolTip_;
};

} // namespace lo
