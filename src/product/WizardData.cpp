/*
 * Fills the wizards' parameter records with the defaults of their kind and derives gabion layers
 * from a few overall dimensions. The constructors here store the kind first and then call reset,
 * which chooses the values by it, so a later reset restores the same defaults. The gabion wall's
 * record instead takes its defaults from its member initialisers and carries its layer list across
 * a reset.
 */
#include "product/WizardData.h"

namespace vireo {

FootingParameters::FootingParameters(int kind) : kind(kind) { reset(); }

void FootingParameters::reset() {
    switch (kind) {
    case VerticallyLoadedFooting:
        coverLayerThickness = 0.0;
        midLayerThickness = 0.4;
        baseLayerThickness = 1.5;
        footingWidth = 1.0;
        columnWidth = 0.25;
        soilWidth = 2.5;
        rightSoilWidth = -1.0;
        halfSpace = false;
        break;
    case LaterallyLoadedFooting:
        coverLayerThickness = 0.0;
        midLayerThickness = 0.4;
        baseLayerThickness = 1.0;
        footingWidth = 1.0;
        columnWidth = 0.25;
        soilWidth = 0.75;
        rightSoilWidth = 2.0;
        halfSpace = false;
        break;
    case SimpleFooting:
        coverLayerThickness = -1.0;
        midLayerThickness = 0.4;
        baseLayerThickness = 1.0;
        footingWidth = 1.0;
        columnWidth = -1.0;
        soilWidth = 1.25;
        rightSoilWidth = -1.0;
        halfSpace = false;
        break;
    // A newly made record of another kind keeps the member initialisers, which equal the values of
    // VerticallyLoadedFooting.
    default:
        break;
    }
}

WallGeometryData::WallGeometryData(int kind) : kind(kind) { reset(); }

// The dimensions have no initialisers in the class, so each must be assigned here or it would stay
// indeterminate after construction.
void WallGeometryData::reset() {
    const bool stem = kind == StemWall;
    slopeAngle = stem ? 7.5 : 10.0;
    layerBThickness = stem ? 1.5 : 1.0;
    layerCThickness = 1.0;
    layerBWidth = stem ? 2.5 : 2.0;
    layerAWidth = stem ? 12.5 : 8.0;
    wallHeight = stem ? 6.0 : 4.0;
    outerSectionWidth = stem ? 1.0 : 0.5;
    centreSectionWidth = stem ? 0.5 : 1.0;
    innerSectionWidth = stem ? 3.5 : 0.25;
    heelHeight = stem ? 0.8 : -1.0;
}

void GabionWallGeometryData::reset() {
    GabionWallGeometryData defaults(kind);
    // The layers must be moved out before the assignment below, which overwrites the whole record.
    defaults.layers = std::move(layers);
    *this = std::move(defaults);
}

Gabion GabionWallGeometryData::quickBuildLayers() const {
    return quickBuildLayers(gabionHeight, bottomWidth, topWidth, numberOfLayers, alignment);
}

Gabion GabionWallGeometryData::quickBuildLayers(double height, double bottomWidth, double topWidth,
                                                int numberOfLayers, int alignment) {
    Gabion layers;
    if (numberOfLayers < 1)
        return layers;
    // A single layer takes the bottom width, and the test avoids dividing by zero. Widths 2 to 1
    // over three layers give a step of 0.5, so 2, 1.5 and 1.
    const double step = numberOfLayers > 1 ? (bottomWidth - topWidth) / (numberOfLayers - 1) : 0.0;
    // With that step, Right gives offsets 0, 0.5 and 1, so offset plus width stays 2 and the backs
    // are flush; Centre gives 0, 0.25 and 0.5. Other values act as Left.
    const double increment = alignment == Centre ? 0.5 * step : alignment == Right ? step : 0.0;
    for (int i = 0; i < numberOfLayers; ++i)
        layers.push_back({bottomWidth - i * step, height, i * increment});
    return layers;
}

WizardLoadData::WizardLoadData(int kind) : kind(kind) { reset(); }

void WizardLoadData::reset() {
    switch (kind) {
    case VerticallyLoadedFooting:
    case LaterallyLoadedFooting:
    case SimpleFooting:
    case Pipeline:
        surcharge = 5.0;
        verticalLoad = 1.0;
        horizontalLoad = 0.5;
        break;
    case SheetPileWall:
    case Slope:
        surcharge = 0.0;
        verticalLoad = -1.0;
        horizontalLoad = -1.0;
        break;
    // Reached by the wall kinds other than the sheet pile wall: they start with a surcharge but
    // use no line loads.
    default:
        surcharge = 5.0;
        verticalLoad = -1.0;
        horizontalLoad = -1.0;
        break;
    }
}

} // namespace vireo
