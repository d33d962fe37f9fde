#pragma once

#include "product/FootingBuilder.h"
#include "product/WizardData.h"

#include <vector>

namespace vireo {

class Project;

/// Everything a wizard of one kind hands its model builder: the material records of its soil
/// layers, structure and reinforcement, its geometry record, its loads and its optimise-layout
/// switch, each with the kind's defaults until changed.
struct WizardInput {
    explicit WizardInput(int kind);
    ~WizardInput();
    WizardInput(const WizardInput&) = delete;
    WizardInput& operator=(const WizardInput&) = delete;

    /// Calls the builder of the kind with the records; a kind without a builder builds nothing.
    void build(Project& project);

    int kind;
    /// Soil layers A, B and C, the structure (F) and the reinforcement (R). The layer list holds
    /// the layers the kind has, A first.
    WizardMaterial a, b, c, structure, reinforcement;
    std::vector<WizardMaterial*> layers;
    WizardLoadData loads;
    SlopeGeometryData slope;
    FootingParameters footing;
    WallGeometryData wall;
    PipeGeometryData pipe;
    /// Its layers are those of the quick build.
    GabionWallGeometryData gabion;
    ReinforcedSoilWallGeometryData reinforcedSoil;
    ProppedWallGeometryData propped;
    SheetPileWallGeometryData sheetPile;
    /// On for the gravity and stem walls.
    bool optimizeNodalLayout = false;
};

} // namespace vireo
