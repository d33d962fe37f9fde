#pragma once

#include "dlo/gui/SwitchedView.h"

namespace in2d {

class WaterPressureTable;

/// The design view's drawing of the water table: the translucent water polygon, the water lines
/// over its upper boundary and a marker on each user point, in the colours, widths, marker sizes
/// and pick states the table gives. Rebuilt at each update of the table's view; the drawing
/// (content()) holds polygon, water lines and markers, each under its own separator.
class WaterTableView : public dlo::SwitchedView {
public:
    explicit WaterTableView(WaterPressureTable& table);

    /// Builds the scene again from the table.
    void update() override;

private:
    WaterPressureTable& table_;
};

/// Registers the water table's view with the view factory (once; Coin must be initialised).
void registerWaterTableView();

} // namespace in2d
