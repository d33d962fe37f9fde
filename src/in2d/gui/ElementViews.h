#pragma once

#include "dlo/gui/SwitchedView.h"

namespace kfx {
class Line;
}

namespace in2d {

/// The design view's drawing of a straight line with a width in model units (an engineered
/// element's line): a band of that width along the line in the default colour, or the selection
/// colour while selected. Without a width it is a plain line.
class LineView : public dlo::SwitchedView {
public:
    explicit LineView(kfx::Line& line);

    void update() override;
    void redraw() override { update(); }
    void setColor(int kind, const kfx::Color& color) override;
    /// The band's width (m).
    void setLineWidth(double width) override;
    void setThickness(double thickness) override { thickness_ = thickness; }

    double width() const { return width_; }
    double thickness() const { return thickness_; }

private:
    kfx::Line& line_;
    kfx::Color colour_{0, 255, 0, 255};
    kfx::Color selectColour_{250, 50, 250, 255};
    double width_ = 0.0;
    double thickness_ = 0.0;
};

/// Registers the views of the engineered elements' lines and diagrams with the view factory
/// (straight lines and polygons; Coin is initialised when it is not).
void registerElementViews();

} // namespace in2d
