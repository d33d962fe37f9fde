#pragma once

#include "kfx/object/ObjectView.h"

class SoSeparator;
class SoSwitch;

namespace in2d {

class WaterPressureTable;

/// The design view's drawing of the water table: the translucent water polygon, the water lines
/// over its upper boundary and a marker on each user point, in the colours, widths, marker sizes
/// and pick states the table gives. Rebuilt at each update of the table's view.
class WaterTableView : public kfx::ObjectView {
public:
    explicit WaterTableView(WaterPressureTable& table);
    ~WaterTableView() override;
    WaterTableView(const WaterTableView&) = delete;
    WaterTableView& operator=(const WaterTableView&) = delete;

    /// Builds the scene again from the table.
    void update() override;
    void show() override;
    void hide() override;
    bool isShown() const override;
    void* sceneNode() const override { return root_; }
    bool isShape() const override { return true; }
    void select() override;
    void deselect() override;
    bool isSelected() const override { return selected_; }

    /// The switch above the drawing (child 0 shown, or none).
    SoSwitch* root() const { return root_; }
    /// The drawing itself: polygon, water lines and markers, each under its own separator.
    SoSeparator* content() const { return content_; }

private:
    WaterPressureTable& table_;
    SoSwitch* root_ = nullptr;
    SoSeparator* content_ = nullptr;
    bool selected_ = false;
};

/// Registers the water table's view with the view factory (once; Coin must be initialised).
void registerWaterTableView();

} // namespace in2d
