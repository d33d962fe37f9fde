#pragma once

#include "so/Base.h"

class SoSeparator;

namespace in2d {

class WaterPressureTable;

/// The design view's drawing of the water table: the translucent water polygon, the water lines
/// over its upper boundary and a marker on each user point, in the colours, widths, marker sizes
/// and pick states the table gives. Rebuilt at each update of the table's view; the drawing
/// (content()) holds polygon, water lines and markers, each under its own separator.
class WaterTableView : public so::Shape {
public:
    explicit WaterTableView(WaterPressureTable& table);
    ~WaterTableView() override;

    void build() override;
    /// Builds the scene again from the table.
    void update() override;
    void select() override;
    void deselect() override;
    SoSeparator* content() const { return content_; }

private:
    WaterPressureTable& table_;
    SoSeparator* content_ = nullptr;
};

/// Registers the scene views of the plane model (the water table's) with the view factory.
void registerViews();

} // namespace in2d
