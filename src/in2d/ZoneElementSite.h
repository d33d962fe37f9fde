#pragma once

#include "in2d/ElementDisplay.h"
#include "in2d/ZoneSoilNail.h"

namespace in2d {

class Zone;

/// What an engineered element reads of the plane boundary zone that carries it: the boundary's
/// line and slip-lines, its engineered-element material, the stresses at its midpoint, the solids
/// beside it and their slip-lines; and what the element's display reads of the zone.
class ZoneElementSite : public ElementSite, public ElementDisplaySite {
public:
    explicit ZoneElementSite(Zone& zone) : zone_(zone) {}

    geometry::Point startPoint() const override;
    geometry::Point endPoint() const override;
    bool isStraight() const override;
    std::vector<MaterialSlipLine*> connections() const override;
    MaterialSoilNail* soilNailMaterial() const override;
    bool hasStressMultipliers() const override;
    void midPointStresses(double& total, double& pore, double& effective) const override;
    /// The slip-lines of the solids of the zone's project, zones in project order.
    std::vector<MaterialSlipLine*> solidConnections() const override;
    /// The solid on the right of the line (start to end) first, the one on its left second: the
    /// element's own slip-line, which takes the materials listed before the element (the left
    /// side's), faces the second.
    std::pair<const eng::Zone*, const eng::Zone*> adjacentSolids() const override;
    std::vector<QString> materialEntryNames() const override;
    int soilNailEntryIndex() const override;
    /// The joint of the vertex zone at the line's end, found among the project's zones.
    std::pair<double, double> jointDisplacement(bool atEnd) const override;
    ElementDisplaySite* displaySite() const override { return const_cast<ZoneElementSite*>(this); }
    const SolveContext& solveContext() const override;
    /// The zone's project.
    kfx::ProjectContext* project() const override;

    // The display's side.
    /// The zone's diagram choice of its engineered-element material.
    int diagramType(bool onClick) const override;
    void setShownDiagramType(int type) override;
    /// Those of the zone's plane project.
    ElementDiagramMaxima diagramMaxima() const override;
    /// The main colour list of the boundary's line.
    std::vector<kfx::Color*> lineColours() const override;
    bool failureBetweenVertices() const override;
    /// The elements of the zones whose engineered-element material is this zone's.
    std::vector<ZoneSoilNail*> sameMaterialElements() const override;

private:
    Zone& zone_;
};

} // namespace in2d
