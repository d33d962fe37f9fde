#pragma once

#include <vector>

namespace vireo {

/// The kind of project a wizard builds; the number is what records store and compare.
enum ProjectKind : int {
    VerticallyLoadedFooting = 0,
    LaterallyLoadedFooting = 1,
    SimpleFooting = 2,
    GravityWall = 3,
    StemWall = 4,
    Pipeline = 5,
    ProppedWall = 6,
    Slope = 7,
    GabionWall = 8,
    ReinforcedSoilWall = 9,
    SheetPileWall = 10
};

// The parameter records of the wizards: plain values in internal units (metres, kN, kN/m, kN/m²,
// angles in degrees), made with their kind's defaults. A builder only reads them.

/// A single slope: toe and crest levels, widths, and the water table's line.
struct SlopeGeometryData {
    explicit SlopeGeometryData(int kind = Slope) : kind(kind) {}
    /// The defaults again; the kind stays.
    void reset() { *this = SlopeGeometryData(kind); }

    double hs = 5.0;  ///< slope height, crest above toe
    double ws = 2.0;  ///< slope width, toe to crest
    double dt = 2.0;  ///< toe level above the base of the model
    double wt = 3.0;  ///< ground left of the toe
    double wc = 6.0;  ///< ground right of the crest
    double dwt = 1.0; ///< water table depth below the toe level, left part
    double wwt = 1.0; ///< first water-table bend, to the right of the toe
    double wwc = 4.0; ///< second water-table bend, to the right of the crest
    double dwc = 3.0; ///< water table depth below the crest level, right part
    bool modelWaterTable = false;
    int kind;
};

/// A strip footing with its column and soil layers (kinds 0 and 1), or a simple footing on the
/// surface (kind 2, where the mid layer is the footing and the base layer the soil). -1 marks a
/// value the kind does not use.
struct FootingParameters {
    explicit FootingParameters(int kind = VerticallyLoadedFooting);
    /// The defaults of the kind again; a kind other than 0, 1 and 2 changes nothing.
    void reset();

    double coverLayerThickness = 0.0; ///< h_cl, 0 for no cover layer
    double midLayerThickness = 0.4;   ///< h_ml (footing thickness h_f for kind 2)
    double baseLayerThickness = 1.5;  ///< h_bl (soil layer thickness h_sl for kind 2)
    double footingWidth = 1.0;        ///< b
    double columnWidth = 0.25;        ///< b_c
    double soilWidth = 2.5;           ///< w beside the footing (kind 1: the left-hand width)
    double rightSoilWidth = -1.0;     ///< w_r (kind 1 only)
    bool halfSpace = false;           ///< model the symmetrical half
    int kind;
};

/// A gravity wall (kind 3) or a stem wall (kind 4) with soil layers A (retained), B (in front)
/// and C (foundation). The gravity wall's defaults hold for every kind but 4.
struct WallGeometryData {
    explicit WallGeometryData(int kind = GravityWall);
    void reset();

    double slopeAngle;         ///< θ of the retained surface, rising away from the wall
    double layerBThickness;    ///< h_bl, ground in front above the wall base
    double layerCThickness;    ///< h_cl under the wall base, 0 for no layer C
    double layerBWidth;        ///< w_B, left boundary to the toe
    double layerAWidth;        ///< w_A, back of the wall base to the right boundary
    double wallHeight;         ///< h_w (stem wall: the stem above the base)
    double outerSectionWidth;  ///< b_w1 (stem wall: the toe)
    double centreSectionWidth; ///< b_w2 (stem wall: the stem's thickness)
    double innerSectionWidth;  ///< b_w3 (stem wall: the heel)
    double heelHeight;         ///< h_bw, the stem wall's base thickness; -1 for a gravity wall
    int kind;
};

/// A buried pipe in a soil block; its outline has 4n vertices per circle.
struct PipeGeometryData {
    explicit PipeGeometryData(int kind = Pipeline) : kind(kind) {}
    void reset() { *this = PipeGeometryData(kind); }

    double depthAbove = 4.0;     ///< d_c, ground surface to the top of the pipe
    double depthBelow = 2.0;     ///< d_b, bottom of the pipe to the base of the model
    double sideWidth = 3.5;      ///< w, the pipe's outer surface to each side boundary
    double diameter = 1.5;       ///< b, outer diameter
    double wallThickness = 0.25; ///< t
    int quarterVertices = 6;     ///< n
    bool symmetricalHalfSpace = false;
    int kind;
};

/// One layer of a gabion wall: width, height and offset (m) of the layer's front face from the
/// bottom gabion's front face along the tilted bed, positive into the slope.
struct GabionLayer {
    double width = 1.0;
    double height = 1.0;
    double offset = 0.0;
    bool operator==(const GabionLayer&) const = default;
};
/// The gabion layers, bottom first.
using Gabion = std::vector<GabionLayer>;

/// A gabion wall with soil A retained behind an embankment, foundation B and backfill C.
struct GabionWallGeometryData {
    /// Alignment of the quick build: the layers' fronts flush (left), centred or backs flush.
    enum ALIGN_TYPE : int { Left = 0, Centre = 1, Right = 2 };

    explicit GabionWallGeometryData(unsigned int kind = GabionWall) : kind(kind) {}
    /// The defaults again except the layer list and the kind.
    void reset();
    /// The layers the quick build makes of the record's height, widths, count and alignment.
    Gabion quickBuildLayers() const;
    static Gabion quickBuildLayers(double height, double bottomWidth, double topWidth, int numberOfLayers,
                                   int alignment);

    double layerAThickness = 3.5;       ///< ha, crest above the top of layer B
    double layerBThickness = 1.5;       ///< hb, the foundation
    double layerAWidth = 5.0;           ///< wA, surface behind the crest
    double layerBWidth = 3.0;           ///< wB, ground in front of the toe
    double footingDepth = 0.5;          ///< hf, gabion base below the front ground
    double embankmentSlopeAngle = 67.0; ///< te
    double surfaceSlopeAngle = 0.0;     ///< ts
    double wallBatterAngle = 6.0;       ///< tw
    double gabionHeight = 1.0;          ///< quick build
    double bottomWidth = 2.0;           ///< quick build
    double topWidth = 1.0;              ///< quick build
    int numberOfLayers = 3;             ///< quick build
    int alignment = Left;               ///< quick build
    Gabion layers;
    unsigned int kind;
};

/// A reinforced-soil wall: a facing of N blocks, one reinforcement layer per block, soil regions
/// A (outer), B (foundation) and C (retained fill).
struct ReinforcedSoilWallGeometryData {
    explicit ReinforcedSoilWallGeometryData(int kind = ReinforcedSoilWall) : kind(kind) {}
    void reset() { *this = ReinforcedSoilWallGeometryData(kind); }

    double layerBThickness = 2.5;         ///< h_b
    double layerAWidth = 4.5;             ///< w_A
    double layerBWidth = 4.8;             ///< w_B, layer B in front of the facing
    double layerCWidth = 0.0;             ///< w_C beyond the end of the top reinforcement
    double reinforcementOffset = 0.3;     ///< s_o, lowest reinforcement above layer B
    double wallWidth = 0.2;               ///< w_w, facing block width
    double blockHeight = 1.0;             ///< h_w, also the reinforcement spacing
    double numberOfBlocks = 6.0;          ///< N, a whole number
    double reinforcementLengthBase = 4.5; ///< w_Rb
    double reinforcementLengthTop = 4.5;  ///< w_Rt
    int kind;
};

/// An embedded wall with a sloping retained surface and an optional prop near its head.
struct ProppedWallGeometryData {
    explicit ProppedWallGeometryData(int kind = ProppedWall) : kind(kind) {}
    void reset() { *this = ProppedWallGeometryData(kind); }

    double slopeAngle = 10.0;      ///< θ of the retained surface
    double layerA1Thickness = 3.0; ///< h_al1 below the excavation level
    double layerA1Width = 6.0;     ///< w_A1, the excavated side
    double layerA2Width = 8.0;     ///< w_A2, the retained side
    double wallHeight = 8.0;       ///< h_w, tip to head
    double wallEmbedment = 4.0;    ///< h_we, tip below the excavation level
    double wallWidth = 0.25;       ///< b_w
    double soilBelowWall = 1.0;    ///< h_b below the tip
    double propPosition = 1.0;     ///< h_p, the prop's centre below the head
    double propWidth = 0.2;        ///< b_p
    double propYieldForce = 100.0; ///< P_y per unit length of wall (kN/m)
    bool modelProp = true;
    int kind;
};

/// A sheet pile (a line) retaining layer B on top of layer A.
struct SheetPileWallGeometryData {
    explicit SheetPileWallGeometryData(int kind = SheetPileWall) : kind(kind) {}
    void reset() { *this = SheetPileWallGeometryData(kind); }

    double surfaceSlopeAngle = 0.0; ///< θ_s behind the wall
    double layerAThickness = 3.0;   ///< h_a below the excavation level
    double layerBThickness = 4.0;   ///< h_b, the retained height
    double layerAWidth = 4.0;       ///< w_A in front of the wall
    double layerBWidth = 7.0;       ///< w_B behind the wall
    double pilingDepth = 2.0;       ///< d_w below the excavation level
    int kind;
};

/// The loads page's values: surcharge q (kN/m²), vertical and horizontal line loads V and H
/// (kN/m). -1 marks a value the kind neither shows nor reads.
struct WizardLoadData {
    explicit WizardLoadData(int kind = VerticallyLoadedFooting);
    void reset();

    double surcharge = 5.0;
    double verticalLoad = 1.0;
    double horizontalLoad = 0.5;
    int kind;
};

} // namespace vireo
