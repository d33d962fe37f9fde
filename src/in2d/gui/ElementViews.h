#pragma once

#include "kfx/shapes/ShapeView.h"

class SoSeparator;
class SoSwitch;

namespace kfx {
class Line;
}

namespace in2d {

/// The design view's drawing of a straight line with a width in model units (an engineered
/// element's line): a band of that width along the line in the default colour, or the selection
/// colour while selected. Without a width it is a plain line.
class LineView : public kfx::ShapeView {
public:
    explicit LineView(kfx::Line& line);
    ~LineView() override;
    LineView(const LineView&) = delete;
    LineView& operator=(const LineView&) = delete;

    void update() override;
    void redraw() override { update(); }
    void setColor(int kind, const kfx::Color& color) override;
    /// The band's width (m).
    void setLineWidth(double width) override;
    void setThickness(double thickness) override { thickness_ = thickness; }
    void show() override;
    void hide() override;
    bool isShown() const override;
    void select() override;
    void deselect() override;
    bool isSelected() const override { return selected_; }
    void* sceneNode() const override { return root_; }

    SoSwitch* root() const { return root_; }
    double width() const { return width_; }
    double thickness() const { return thickness_; }

private:
    kfx::Line& line_;
    SoSwitch* root_ = nullptr;
    SoSeparator* content_ = nullptr;
    kfx::Color colour_{0, 255, 0, 255};
    kfx::Color selectColour_{250, 50, 250, 255};
    double width_ = 0.0;
    double thickness_ = 0.0;
    bool selected_ = false;
};

/// Registers the views of the engineered elements' lines and diagrams with the view factory
/// (straight lines and polygons; Coin is initialised when it is not).
void registerElementViews();

} // namespace in2d
