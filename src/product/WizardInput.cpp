/*
 * Holds the inputs of one wizard and hands them to the model builder for its kind. The constructor
 * gives every record the same kind and decides how many soil layers take part; build then picks
 * one builder by that kind and passes it only the records it uses. The layer list points at
 * members of this same object, so the list is valid only as long as the object lives.
 */
#include "product/WizardInput.h"

#include "product/GabionWallBuilder.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/ReinforcedSoilWallBuilder.h"

namespace vireo {

WizardInput::WizardInput(int kind)
    : kind(kind), a('A', kind), b('B', kind), c('C', kind), structure('F', kind), reinforcement('R', kind),
      loads(kind), slope(kind), footing(kind), wall(kind), pipe(kind), gabion(static_cast<unsigned>(kind)),
      reinforcedSoil(kind), propped(kind), sheetPile(kind) {
    // A simple footing, pipeline or slope gets A alone, a propped or sheet pile wall gets A and B,
    // and any other kind, even one that build has no case for, gets A, B and C.
    const bool oneLayer = kind == SimpleFooting || kind == Pipeline || kind == Slope;
    const bool twoLayers = kind == ProppedWall || kind == SheetPileWall;
    layers.push_back(&a);
    if (!oneLayer)
        layers.push_back(&b);
    if (!oneLayer && !twoLayers)
        layers.push_back(&c);
    gabion.layers = gabion.quickBuildLayers();
    optimizeNodalLayout = kind == GravityWall || kind == StemWall;
}

WizardInput::~WizardInput() = default;

void WizardInput::build(Project& project) {
    switch (kind) {
    case VerticallyLoadedFooting:
    case LaterallyLoadedFooting:
        FootingBuilder::buildFooting(project, kind, layers, structure, footing, loads);
        break;
    case SimpleFooting:
        FootingBuilder::buildSimpleFooting(project, layers, structure, footing, loads);
        break;
    case GravityWall:
    case StemWall:
        FootingBuilder::buildWall(project, kind, layers, structure, wall, loads, optimizeNodalLayout);
        break;
    case Pipeline:
        FootingBuilder::buildPipe(project, kind, layers, structure, pipe, loads);
        break;
    case ProppedWall:
        FootingBuilder::buildProppedWall(project, layers, structure, propped, loads);
        break;
    case Slope:
        FootingBuilder::buildSlope(project, kind, layers, slope, loads);
        break;
    case GabionWall:
        GabionWallBuilder::buildGabionWall(project, layers, structure, gabion, loads, optimizeNodalLayout);
        break;
    case ReinforcedSoilWall:
        ReinforcedSoilWallBuilder::buildReinforcedSoilWall(project, layers, structure, reinforcement,
                                                           reinforcedSoil, loads);
        break;
    // The sheet pile wall takes its material from the reinforcement record, not from the structure
    // record.
    case SheetPileWall:
        FootingBuilder::buildSheetPileWall(project, layers, reinforcement, sheetPile, loads);
        break;
    default:
        break;
    }
}

} // namespace vireo
