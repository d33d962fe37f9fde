#pragma once

#include "kfx/shapes/Polygon.h"

namespace kfx {

/// The outline of the region bounded by a water table: a corner, the table's points, three
/// further corners. Its self-crossing test leaves out edge 0 and edge n - 3, which run along the
/// region's border from and to the table.
class PolygonWaterTable : public Polygon {
    KFX_OBJECT(PolygonWaterTable, Polygon)
public:
    PolygonWaterTable();
    explicit PolygonWaterTable(int prototype);
    ~PolygonWaterTable() override;
    PolygonWaterTable* create() const override { return new PolygonWaterTable(); }

    KFX_SHAPE_XML_OPERATIONS
    void edges(std::vector<geometry::StraightLine>& out) const override;

private:
    kfx::XmlValues waterValues_;
};

} // namespace kfx
