#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kfx {
class Application;
}

namespace eng {
class Zone;
}

namespace vireo {

class PhysicalDefinition;
class Project;

/// The simple gravity wall example: a weightless cohesive backfill of length B behind a concrete
/// wall of height H and width W, the backfill surface rising by S per unit length, with an
/// interface on the back of the wall. Builds into the project; material names already used in the
/// project are made unique.
void buildSimpleGravityWallExample(Project& project, double H, double W, double B, double S);
/// The geometry of the gravity wall with the given entries and a surcharge q on the backfill
/// surface, whose boundary zone is handed back in surface.
void buildSimpleGravityWallGeometry(Project& project, double H, double W, double B, double S, double q,
                                    PhysicalDefinition* soil, PhysicalDefinition* wall,
                                    PhysicalDefinition* interface, eng::Zone*& surface);

/// The constructed slope example: a retaining wall and a footing on a layered cohesive slope with
/// a weak layer, loaded on the footing.
void buildConstructedSlopeExample(Project& project);

/// The anchor example: a plate of thickness t and half-width b at the bottom left of a soil block
/// of height H and width L, pushed up on its bottom face; the left edge is the axis.
void buildAnchorExample(Project& project, double H, double t, double b, double L);

/// The double anchor example: half a vertical anchor of n elements (a block and n - 1 plates on a
/// shaft) in cohesive soil, pulled at the top of the shaft. n must be at least 1.
void buildDoubleAnchorExample(Project& project, int n, double hB, double hP, double hS, double g, double h0,
                              double wS, double wP, double wB, double wM);
/// The geometry of the double anchor with the given entries and a normal stress q on the ground
/// surface, whose boundary zone is handed back in surface. Throws for n below 1, where the block
/// would reach below the base of the model.
void buildDoubleAnchorGeometry(Project& project, int n, double hB, double hP, double hS, double g, double h0,
                               double wS, double wP, double wB, double wM, double q, PhysicalDefinition* soil,
                               PhysicalDefinition* footing, PhysicalDefinition* smooth, eng::Zone*& surface);

/// The trenched pipe example: half a rigid pipe of diameter D (4k facets) with its invert at y0,
/// bedded over a contact half-width h in cohesive soil heaved into a berm (shape factors a, b);
/// the soil's cohesion is constant from the datum e + D + y0 down at the given gradient.
void buildTrenchedPipeExample(Project& project, double cohesion, double soilWeight, double cohesionGradient,
                              double pipeWeight, double interfaceCohesionMultiplier, double e, double y0,
                              double d, double D, int k, double h, double a, double b);
/// The geometry of the trenched pipe with a vertical load V on the whole pipe per unit length.
void buildTrenchedPipeGeometry(Project& project, double y0, double d, double D, int k, double h, double a,
                               double b, double V, PhysicalDefinition* soil, PhysicalDefinition* pipe,
                               PhysicalDefinition* interface);

/// The examples the program ships, each built with its fixed values into a new project.
struct ExampleProject {
    /// The file name of the shipped project, without folder ("simpleGravityWall.vireo").
    const char* fileName;
    /// The project's title, as the project selector names the example.
    const char* title;
    void (*build)(Project& project);
};
/// The five shipped examples, in the order the project selector lists them.
const std::vector<ExampleProject>& exampleProjects();
/// Builds the example into a new product project, made the application's open project, titles it,
/// and saves it uncompressed through the project's normal save. False when it could not be saved.
bool saveExampleProject(kfx::Application& application, const ExampleProject& example,
                        const QString& fileName);

/// The file name stem of each project kind's model ("verticallyLoadedFooting" ... "sheetPileWall"),
/// in the order of the kinds.
const QStringList& projectKindNames();
/// Builds the model a wizard of the kind makes when the user changes nothing into a new product
/// project, made the application's current project, with the wizard's analysis settings (500
/// nodes; factor strengths for the slope, loads otherwise), and saves it uncompressed. False when
/// it could not be built or saved.
bool saveWizardModel(kfx::Application& application, int kind, const QString& fileName);

} // namespace vireo
