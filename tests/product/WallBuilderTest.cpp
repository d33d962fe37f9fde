/*
 * Builds retaining-wall models through WizardInput::build and compares the result with
 * coordinates, loads and material names worked out by hand from the default dimensions. A test
 * picks a wall kind, changes some input fields, builds into the fixture's project, then finds
 * points, lines and solids by position or material name. Because lookups go by exact geometry,
 * changing a default dimension shifts many expected values at once. Warnings raised during a build
 * collect in recorder.boxes, which is matched against the expected text. Blocks that need a fresh
 * model detach the old project, create another and hand it to the application before building
 * again.
 */
#include "ModelBuilderFixture.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"

#include <numbers>

namespace {

using producttest::BuilderTest;
using producttest::fixedSupport;
using producttest::variable;
using vireo::FootingBuilder;
using vireo::WizardInput;
constexpr double degree = std::numbers::pi / 180;

/// The solids whose materials begin with the name.
std::vector<eng::Zone*> solidsOf(const std::vector<eng::Zone*>& solids, const QString& material) {
    // Only the first physical definition of a solid is compared, so a name further down its list
    // does not count as a match.
    std::vector<eng::Zone*> found;
    for (eng::Zone* zone : solids) {
        // A solid may have no definitions or an empty list; both are passed over, since front() on
        // an empty list is undefined.
        const auto* definitions = zone->physicalDefinitions();
        if (definitions && definitions->count() > 0 && definitions->elements().front()->name() == material)
            found.push_back(zone);
    }
    return found;
}

// Gives 0 when the first shape is missing or is not a Facet, so an unexpected shape shows up as a
// wrong corner count instead of a null dereference.
std::size_t corners(const eng::Zone* solid) {
    const auto* facet = dynamic_cast<const kfx::Facet*>(solid->firstShape());
    return facet ? facet->points().size() : 0;
}

// Null comes back both for a missing entry and for a material of another class, so one check of
// the result covers the two cases.
template <class M> M* materialOf(vireo::PhysicalDefinition* entry) {
    return entry ? dynamic_cast<M*>(entry->material()) : nullptr;
}

// ---- gravity and stem walls ----

TEST_F(BuilderTest, TheGravityWallOfTheDefaults) {
    WizardInput in(vireo::GravityWall);
    in.loads.surcharge = 5.0;
    in.build(*project);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
    EXPECT_EQ(solids(), 4);
    // Level of the retained surface at the right boundary: the crest lies at 1 + 4 = 5 and the
    // ground rises at 10 degrees over 11.75 - 3.5 = 8.25, which adds about 1.45 and gives 6.45.
    const double F = 1 + 8.25 * std::tan(10 * degree) + 4;
    EXPECT_NEAR(F, 6.45, 0.01);
    for (auto [x, y] : {std::pair{11.75, F}, {2.5, 5.0}, {3.5, 5.0}, {2.125, 2.0}, {3.75, 1.0}, {11.75, 0.0}})
        EXPECT_TRUE(vertexAt(x, y)) << x << ", " << y;
    // The surcharge acts at right angles to the sloping ground, so 5 splits into -5 sin 10° =
    // -0.868 across and 5 cos 10° = 4.924 down the model. A vertical load would leave FX at zero.
    const eng::AttachedLoad* surcharge = load(line(3.5, 5, 11.75, F), variable);
    ASSERT_TRUE(surcharge);
    EXPECT_NEAR(surcharge->FX(), -0.868, 0.001);
    EXPECT_NEAR(surcharge->FY(), 4.924, 0.001);
    EXPECT_TRUE(surcharge->adequacy());
    EXPECT_EQ(materials(line(3.5, 5, 3.75, 1)), QStringList{"Soil A-Wall Interface"});
    // The front face leans by 0.5 over its height of 4, from (2, 1) to (2.5, 5). At level 2, the
    // top of layer B, it therefore stands at x = 2 + 0.125.
    EXPECT_EQ(materials(line(2.125, 2, 2, 1)), QStringList{"Soil B-Wall Interface"});
    EXPECT_EQ(materials(line(2, 1, 3.75, 1)), QStringList{"Soil C-Wall Interface"});
    EXPECT_EQ(line(11.75, 1, 11.75, F)->supportTypeCode(), fixedSupport);
    // The optimised layout: the lines around layer C at half the wall base's first spacing.
    const double unrefined = line(3.5, 5, 3.75, 1)->baselineSpacingX();
    for (auto [x1, y1, x2, y2] :
         {std::tuple{0.0, 1.0, 2.0, 1.0}, {2.0, 1.0, 3.75, 1.0}, {0.0, 0.0, 11.75, 0.0}})
        EXPECT_DOUBLE_EQ(line(x1, y1, x2, y2)->baselineSpacingX(), 0.5 * unrefined);
}

TEST_F(BuilderTest, TheStemWallOfTheDefaults) {
    WizardInput in(vireo::StemWall);
    in.build(*project);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
    EXPECT_EQ(solids(), 6);
    // The crest is at 1 + 6.8 = 7.8 and the ground runs 20 - 4 = 16 to the right boundary at 7.5
    // degrees, adding about 2.11 to reach 9.91.
    const double D = 1 + 16 * std::tan(7.5 * degree) + 6.8;
    EXPECT_NEAR(D, 9.91, 0.005);
    for (auto [x, y] : {std::pair{20.0, D}, {4.0, 7.8}, {7.5, 1.8}, {3.5, 2.5}, {2.5, 1.8}})
        EXPECT_TRUE(vertexAt(x, y)) << x << ", " << y;
    EXPECT_EQ(materials(line(4, 7.8, 4, 1.8)), QStringList{"Soil A-Wall Interface"});
    EXPECT_EQ(materials(line(3.5, 2.5, 3.5, 1.8)), QStringList{"Soil B-Wall Interface"});
    EXPECT_EQ(solidsOf(zones(2), "Soil B").size(), 2u) << "layer B and the soil over the toe";
}

// One row of input and outcome. The change is a plain function pointer, so the lambdas in the
// table cannot capture anything, and an empty warnings list demands that no box appears.
struct WallCase {
    const char* name;
    int kind;
    void (*change)(vireo::WallGeometryData&);
    QStringList warnings;
    double rightX; ///< the right boundary
};

TEST_F(BuilderTest, WallInputIsAdjustedWithItsWarning) {
    const QString layerB =
        "Warning: Entered value of layer B thickness exceeds height of wall. Value of layer B "
        "thickness has been adjusted to equal height of wall.";
    // With unchanged wall widths, a 45 degree fall ends where it meets the wall's base level: the
    // gravity wall drops 4 from x = 3.5 and ends at 7.5, the stem wall drops 6.8 from x = 4 and
    // ends at 10.8.
    const WallCase cases[] = {
        {"layer B above the crest",
         vireo::GravityWall,
         [](vireo::WallGeometryData& g) { g.layerBThickness = 6; },
         {layerB},
         11.75},
        {"falling ground",
         vireo::GravityWall,
         [](vireo::WallGeometryData& g) { g.slopeAngle = -45; },
         {},
         7.5},
        {"ground falling below the heel",
         vireo::GravityWall,
         [](vireo::WallGeometryData& g) {
             // The wall's back now reaches x = 3.5 + 5 = 8.5 at level 1, but a 45 degree fall
             // would get there at 7.5 and cut through the wall. The surface is flattened to run
             // 1.1 times the inner width: 3.5 + 5.5 = 9.
             g.slopeAngle = -45;
             g.innerSectionWidth = 5;
         },
         {"Warning: Entered value of slope angle is less than angle of wall inner face. Value of slope angle "
          "has "
          "been adjusted"},
         9.0},
        {"stem wall, falling ground",
         vireo::StemWall,
         [](vireo::WallGeometryData& g) { g.slopeAngle = -45; },
         {},
         10.8},
        {"stem wall, ground falling below the heel",
         vireo::StemWall,
         [](vireo::WallGeometryData& g) {
             // The heel ends at x = 4 + 8 = 12 with its top 6 below the crest, while a 45 degree
             // fall covers 6 by x = 10. The adjusted slope drops 6 over 1.1 * 8 = 8.8; carried on
             // to the full drop of 6.8 it runs 9.97, ending near 13.97.
             g.slopeAngle = -45;
             g.innerSectionWidth = 8;
         },
         {"Warning: Entered value of slope angle provides insufficient soil to cover back of wall. Value of "
          "slope "
          "angle has been adjusted"},
         4 + 1.1 * 8 * 6.8 / 6},
        {"stem wall without heel height",
         vireo::StemWall,
         [](vireo::WallGeometryData& g) { g.heelHeight = 0; },
         {"Warning: Entered value wall heel height cannot be zero. Value of heel height has been adjusted"},
         20.0},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new project, since solids and materials left from the row before
        // would be found by the lookups too. The fixture's own pointer has to be reassigned along
        // with the application's.
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        // The boxes are compared as a whole list, so warnings from the previous row must go first.
        recorder.boxes.clear();
        WizardInput in(c.kind);
        c.change(in.wall);
        in.build(*project);
        EXPECT_EQ(recorder.boxes, c.warnings);
        // range(true) gives the horizontal extent and range(false) the vertical one; second is the
        // upper end.
        EXPECT_NEAR(range(true).second, c.rightX, 1e-9);
    }
    // The last case: the heel is a fifth of the stem high.
    EXPECT_TRUE(vertexAt(7.5, 2.2));
}

TEST_F(BuilderTest, WallShapesOfTheAdjustedCases) {
    {
        WizardInput in(vireo::GravityWall);
        in.wall.layerBThickness = 6;
        in.build(*project);
        const auto wall = solidsOf(zones(2), "Wall");
        ASSERT_EQ(wall.size(), 1u);
        // The ground level in front normally adds a fifth corner part-way up the front face. Layer
        // B held at the wall's height meets the crest, so that corner merges with it.
        EXPECT_EQ(corners(wall.front()), 4u) << "the ground in front reaches the crest";
        EXPECT_EQ(materials(line(2.5, 5, 2, 1)), QStringList{"Soil B-Wall Interface"});
    }
    {
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        WizardInput in(vireo::GravityWall);
        in.wall.slopeAngle = -45;
        in.build(*project);
        const auto retained = solidsOf(zones(2), "Soil A");
        ASSERT_EQ(retained.size(), 1u);
        // The retained soil shrinks to a triangle between the crest (3.5, 5), the wall's back foot
        // (3.75, 1) and the point (7.5, 1) where the ground meets layer C.
        EXPECT_EQ(corners(retained.front()), 3u);
        EXPECT_TRUE(vertexAt(7.5, 1));
        // Layer A tapers to a point at the right boundary, so it has no vertical side there to be
        // fixed.
        EXPECT_EQ(boundariesWithSupport(fixedSupport), 4) << "layer C's three sides and layer B's left";
    }
    {
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        WizardInput in(vireo::GravityWall);
        in.wall.slopeAngle = -45;
        in.wall.innerSectionWidth = 5;
        in.loads.surcharge = 5;
        in.build(*project);
        // Slope of the adjusted surface from (3.5, 5) to (9, 1), which is -4 / 5.5, and k is the
        // cosine of its angle, about 0.809. The surcharge of 5 then gives FX = 2.94 and FY = 4.04;
        // FX is positive here because the ground falls to the right.
        const double a = -8.0 / 11.0, k = 1 / std::sqrt(1 + a * a);
        const eng::AttachedLoad* surcharge = load(line(3.5, 5, 9, 1), variable);
        ASSERT_TRUE(surcharge);
        EXPECT_NEAR(surcharge->FX(), -k * a * 5, 1e-12);
        EXPECT_NEAR(surcharge->FY(), k * 5, 1e-12);
    }
}

TEST_F(BuilderTest, WallsWithoutLayerCOrLayerB) {
    {
        WizardInput in(vireo::GravityWall);
        in.wall.layerCThickness = 0;
        in.build(*project);
        EXPECT_EQ(solids(), 3);
        // With layer C gone the wall stands on the bottom of the model, so its base takes the
        // fixed support and has no soil contact to carry an interface material.
        EXPECT_EQ(line(2, 0, 3.75, 0)->supportTypeCode(), fixedSupport) << "the wall base";
        EXPECT_TRUE(materials(line(2, 0, 3.75, 0)).isEmpty());
        EXPECT_EQ(line(0, 0, 2, 0)->supportTypeCode(), fixedSupport);
    }
    {
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        WizardInput in(vireo::GravityWall);
        in.wall.layerCThickness = 0;
        in.wall.layerBThickness = 0;
        in.build(*project);
        EXPECT_EQ(solids(), 2);
        // Without layer B there is no ground in front of the wall, and the model's bottom starts
        // at the toe, x = 2.
        EXPECT_EQ(line(0, 0, 2, 0), nullptr);
        EXPECT_TRUE(solidsOf(zones(2), "Soil B").empty());
    }
    {
        // Layer B reaching the left boundary's foot: its face is a corner of the wall as well.
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        WizardInput in(vireo::GravityWall);
        in.wall.layerBWidth = 0;
        in.build(*project);
        const auto wall = solidsOf(zones(2), "Wall");
        ASSERT_EQ(wall.size(), 1u);
        EXPECT_EQ(corners(wall.front()), 5u);
        // The toe moves from x = 2 to x = 0, which shifts the front face at ground level from
        // 2.125 to 0.125.
        EXPECT_EQ(materials(line(0.125, 2, 0, 1)), QStringList{"Soil B-Wall Interface"});
    }
}

// ---- gabion wall ----

TEST_F(BuilderTest, TheGabionWallOfTheDefaults) {
    WizardInput in(vireo::GabionWall);
    // The rows run from the bottom gabion upwards. The first number is the width and the second
    // the height, so three rows of height 1 stack to 3; the expected positions further down rest
    // on these values.
    ASSERT_EQ(in.gabion.layers, (vireo::Gabion{{2.0, 1.0, 0.0}, {1.5, 1.0, 0.0}, {1.0, 1.0, 0.0}}));
    in.build(*project);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
    EXPECT_EQ(solidsOf(zones(2), "Gabion Wall").size(), 3u);
    EXPECT_EQ(solids(), 6);

    const QString friction = "Gabion Internal Interface - Mohr-Coulomb",
                  cutoff = "Gabion Internal Interface - Cutoff";
    int contacts = 0, based = 0;
    for (eng::Zone* boundary : zones(1)) {
        const QStringList names = materials(boundary);
        // List equality fixes the order as well as the content: friction first, cutoff second and
        // nothing else. Three stacked gabions have two such contacts between them.
        contacts += names == QStringList{friction, cutoff};
        based += names == QStringList{"Soil B-Gabion Wall Interface"};
    }
    EXPECT_EQ(contacts, 2);
    EXPECT_EQ(based, 2) << "the base and the embedded front face";
    // The wall leans back by 6 degrees about its toe at the origin. A point (x, y) of the upright
    // wall moves to (xc + ys, yc - xs), so the front face at level 0.5 lies at x = 0.5 tan 6°,
    // about 0.053.
    const double s = std::sin(6 * degree), c = std::cos(6 * degree);
    EXPECT_EQ(materials(line(0, 0, 0.5 * s / c, 0.5)), QStringList{"Soil B-Gabion Wall Interface"});

    auto* mc = materialOf<in2d::MaterialMohrCoulomb>(FootingBuilder::findByName(*project, friction));
    auto* limits = materialOf<in2d::MaterialCutoff>(FootingBuilder::findByName(*project, cutoff));
    ASSERT_TRUE(mc && limits);
    EXPECT_EQ(mc->drainedCohesion(), 0.0);
    EXPECT_EQ(mc->drainedPhi(), 35.0);
    EXPECT_EQ(mc->storedDryUnitWeight(), 0.0);
    EXPECT_EQ(limits->limitingTensileStress(), 0.0);
    EXPECT_EQ(limits->limitingCompressiveStress(), 500.0);

    // The backfill runs up the wall's back to the top gabion's back corner and on to the crest.
    const double crestX = 2 * c + 3.5 / std::tan(67 * degree), crestY = 3.5 - 2 * s;
    // Back corner (1, 3) of the upright top gabion after the tilt, about (1.31, 2.88). The crest
    // is measured from the tilted heel (2c, -2s), rising 3.5 at 67 degrees to about (3.47, 3.29).
    const double topX = 3 * s + 1 * c, topY = 3 * c - s;
    EXPECT_TRUE(line(topX, topY, crestX, crestY));

    // A second wall in the project: the contacts' materials under free names, used by that wall.
    WizardInput second(vireo::GabionWall);
    // The project is deliberately kept here, because the clash with the first wall's material
    // names is what forces the new ones.
    second.build(*project);
    int own = 0;
    for (eng::Zone* boundary : zones(1))
        own += materials(boundary) == QStringList{friction + " (2)", cutoff + " (2)"};
    EXPECT_EQ(own, 2);
    QStringList names;
    // Spacer entries are left out of the uniqueness check. removeDuplicates returns how many
    // strings it removed, so zero means that the remaining names all differ.
    for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
        if (!d->isSpacer())
            names << d->name();
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(", ").toStdString();
}

TEST_F(BuilderTest, GabionInputThatDoesNotFitIsAdjusted) {
    {
        WizardInput in(vireo::GabionWall);
        // With no embedment, the ground in front lies level with the toe and is a free surface, so
        // no wall interface may appear on it.
        in.gabion.footingDepth = 0;
        in.build(*project);
        EXPECT_TRUE(line(-3, 0, 0, 0)) << "the ground in front runs to the toe";
        EXPECT_TRUE(materials(line(-3, 0, 0, 0)).isEmpty());
    }
    struct Case {
        const char* name;
        void (*change)(vireo::GabionWallGeometryData&);
        const char* warning;
    };
    const Case cases[] = {
        {"base deeper than the first gabion", [](vireo::GabionWallGeometryData& g) { g.footingDepth = 2; },
         "Warning: Entered value of wall depth exceeds vertical height of first gabion layer. Value of wall "
         "depth "
         "has been adjusted to equal vertical height of first gabion layer."},
        {"embankment steeper than the wall's back",
         [](vireo::GabionWallGeometryData& g) { g.embankmentSlopeAngle = 88; },
         "Warning: Entered value of embankment slope angle is too large. Value of embankment slope angle has "
         "been "
         "adjusted."},
        {"gabions reaching behind the embankment",
         [](vireo::GabionWallGeometryData& g) {
             g.layers = {{2.0, 1.0, 0.0}, {2.0, 1.0, 0.5}, {2.0, 1.0, 1.0}};
         },
         "Warning: Entered value of gabion width causes conflict with embankment. Value of gabion width has "
         "been "
         "adjusted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        recorder.boxes.clear();
        WizardInput in(vireo::GabionWall);
        c.change(in.gabion);
        in.build(*project);
        // Comparing the full list also rules out a second warning set off by the first adjustment.
        EXPECT_EQ(recorder.boxes, QStringList{QString::fromUtf8(c.warning)});
        // The adjustment may alter dimensions, but the number of gabions in the model must still
        // match the layers in the input.
        EXPECT_EQ(solidsOf(zones(2), "Gabion Wall").size(), in.gabion.layers.size());
    }
}

// ---- reinforced-soil wall ----

TEST_F(BuilderTest, TheReinforcedSoilWallOfTheDefaults) {
    WizardInput in(vireo::ReinforcedSoilWall);
    in.build(*project);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
    EXPECT_NEAR(range(false).second, 5.5, 1e-12);
    for (auto [x, y] :
         {std::pair{-5.0, -0.3}, {-5.0, -2.8}, {9.0, -2.8}, {9.0, -0.3}, {-0.2, -0.5}, {0.0, -0.5}})
        EXPECT_TRUE(vertexAt(x, y)) << x << ", " << y;
    // The facing runs from -0.5 to 5.5 in blocks 0.5 high, which makes twelve.
    EXPECT_EQ(solidsOf(zones(2), "Facing-Block").size(), 12u);
    const auto fill = solidsOf(zones(2), "Soil C");
    // Six reinforcement layers, at levels 0 to 5, cut the fill into seven strips.
    EXPECT_EQ(fill.size(), 7u) << "no region C of its own";
    for (eng::Zone* strip : fill)
        EXPECT_TRUE(strip->adequacy());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(vertexAt(4.5, i)) << "the end of reinforcement layer " << i;
        EXPECT_EQ(materials(line(0, i, 4.5, i)), QStringList{"Reinforcement"});
        // A reinforcement layer has two parts: the length in the fill from x = 0, and the piece
        // held in the joint across the 0.2 wide facing, which carries the pull-out material
        // instead.
        EXPECT_EQ(materials(line(-0.2, i, 0, i)), QStringList{"Reinforcement Pull-Out"});
    }
    EXPECT_EQ(load(line(0, 5.5, 4.5, 5.5), variable)->FY(), 5.0);
    EXPECT_EQ(load(line(4.5, 5.5, 9, 5.5), variable)->FY(), 0.0) << "region A carries no surcharge";
    // Joints at half levels lie between the reinforcement layers, so they show the block-to-block
    // contact without any pull-out material.
    const QStringList joint = materials(line(-0.2, 0.5, 0, 0.5));
    EXPECT_TRUE(joint.contains("Facing Internal Interface - Frictionless") &&
                joint.contains("Facing Internal Interface - No-Tension"))
        << joint.join(", ").toStdString();
    auto* frictionless = materialOf<in2d::MaterialMohrCoulomb>(
        FootingBuilder::findByName(*project, "Facing Internal Interface - Frictionless"));
    auto* noTension = materialOf<in2d::MaterialCutoff>(
        FootingBuilder::findByName(*project, "Facing Internal Interface - No-Tension"));
    ASSERT_TRUE(frictionless && noTension);
    EXPECT_EQ(frictionless->drainedPhi(), 0.0);
    EXPECT_EQ(noTension->limitingCompressiveStress(), 1e30);
}

TEST_F(BuilderTest, ReinforcedSoilInputIsCorrectedWithItsWarning) {
    {
        WizardInput in(vireo::ReinforcedSoilWall);
        // The offset sets how far layer B's surface lies below the lowest reinforcement at level
        // 0. At 0.7 it would lie beneath the lowest block, whose bottom is at -0.5, so it is held
        // at that level.
        in.reinforcedSoil.reinforcementOffset = 0.7;
        in.build(*project);
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_TRUE(recorder.boxes.front().contains("reinforcement offset"));
        EXPECT_TRUE(vertexAt(-5.0, -0.5)) << "layer B's surface at the lowest block's bottom";
        EXPECT_FALSE(vertexAt(0, -0.7));
        EXPECT_EQ(materials(line(-0.2, -0.5, 0, -0.5)), QStringList{"Soil B-Facing-Block Interface"});
    }
    {
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        recorder.boxes.clear();
        WizardInput in(vireo::ReinforcedSoilWall);
        // The bottom layer is longer than the top one and reaches beyond the width asked for
        // region C. The region is widened to hold the longest layer, so its boundary moves to x =
        // 6.
        in.reinforcedSoil.reinforcementLengthBase = 6;
        in.reinforcedSoil.reinforcementLengthTop = 4;
        in.reinforcedSoil.layerCWidth = 1;
        in.build(*project);
        ASSERT_EQ(recorder.boxes.size(), 1);
        EXPECT_TRUE(recorder.boxes.front().contains("width C"));
        EXPECT_TRUE(vertexAt(6, 5.5) && vertexAt(6, -0.3)) << "the boundary of regions C and A at x = 6";
        EXPECT_EQ(materials(line(0, 0, 6, 0)), QStringList{"Reinforcement"});
        EXPECT_TRUE(vertexAt(4, 5)) << "the top layer ends at w_Rt";
    }
}

// ---- propped and sheet-pile walls ----

TEST_F(BuilderTest, ThePropppedWallOfTheDefaults) {
    WizardInput in(vireo::ProppedWall);
    in.build(*project);
    EXPECT_EQ(solids(), 4);
    // The retained surface starts at the wall's back, x = 6.25, and rises from 9 over 14.25 - 6.25
    // = 8 at 10 degrees, which adds 1.41.
    const double top = 9 + 8 * std::tan(10 * degree);
    EXPECT_NEAR(top, 10.41, 0.005);
    EXPECT_TRUE(vertexAt(14.25, top) && vertexAt(14.25, 2) && vertexAt(0, 5));
    // The prop is a short stretch of the front face, 0.2 high and centred 1 below the wall head at
    // 9, hence from 8.1 to 7.9.
    eng::Zone* prop = line(6, 8.1, 6, 7.9);
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->supportTypeCode(), fixedSupport);
    EXPECT_EQ(materials(prop), QStringList{"Prop Interface"});
    vireo::PhysicalDefinition* propEntry = FootingBuilder::findByName(*project, "Prop Interface");
    ASSERT_TRUE(propEntry) << "the project keeps the prop's material, so that its file does";
    EXPECT_TRUE(propEntry->isReadOnly());
    EXPECT_DOUBLE_EQ(materialOf<in2d::MaterialCutoff>(propEntry)->limitingCompressiveStress(), 500.0);
    // This surcharge stays vertical with its full value on the sloping ground. The gravity and
    // sheet-pile walls instead turn it at right angles to the surface.
    EXPECT_EQ(load(line(6.25, 9, 14.25, top), variable)->FY(), 5.0);
    EXPECT_EQ(materials(line(6, 5, 6, 2)), QStringList{"Soil A-Wall Interface"});
    EXPECT_EQ(materials(line(6, 1, 6.25, 1)), QStringList{"Soil B-Wall Interface"});
}

TEST_F(BuilderTest, APropppedWallWithoutLayerBOrProp) {
    WizardInput in(vireo::ProppedWall);
    // The excavation level is 5, so a layer of this thickness below it reaches the bottom of the
    // model and leaves no room for layer B. The wall and layer A are the two solids that remain.
    in.propped.layerA1Thickness = 5;
    in.propped.modelProp = false;
    in.build(*project);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << "no prop was asked for";
    EXPECT_EQ(solids(), 2);
    EXPECT_EQ(line(0, 0, 14.25, 0)->supportTypeCode(), fixedSupport);
    EXPECT_EQ(line(6, 8.1, 6, 7.9), nullptr);
    EXPECT_FALSE(addedMaterials().contains("Prop Interface"));
}

// A prop asked for that did not fit between the wall head and the excavation level was left out
// without a word, and the wall was analysed unpropped.
TEST_F(BuilderTest, APropThatDoesNotFitIsLeftOutWithAWarning) {
    // The position is measured down from the head at 9 to the prop's centre, with 0.1 on either
    // side. At 0.1 the top edge is exactly 9.0 and at 3.9 the bottom edge is exactly 5.0, the
    // excavation level; touching either limit counts as not fitting.
    const struct {
        const char* name;
        double position;
        bool fits;
    } cases[] = {
        {"the default, 1 m below the head", 1.0, true},
        {"flush with the head", 0.1, false},
        {"flush with the excavation level", 3.9, false},
        {"below the excavation level", 6.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        recorder.boxes.clear();
        WizardInput in(vireo::ProppedWall);
        in.propped.propPosition = c.position;
        in.build(*project);
        EXPECT_EQ(addedMaterials().contains("Prop Interface"), c.fits);
        if (c.fits) {
            EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
        } else {
            // An ASSERT rather than an EXPECT, because front() on the next line needs an entry.
            ASSERT_EQ(recorder.boxes.size(), 1);
            EXPECT_TRUE(recorder.boxes.front().contains("The prop has not been modelled."));
        }
    }
}

// A retained surface falling steeply enough to pass below layer A at the right-hand side ends on
// layer A's base there: the slope analysed is not the one typed, and that went without a word.
TEST_F(BuilderTest, ARetainedSurfaceHeldAtTheBaseOfLayerAIsSaidSo) {
    // The fall over 8 decides each row. At 41 degrees the surface ends at 2.05, just above layer
    // A's base at 2. At 45 it would end at 1 and is held at 2; at 60, with layer A reaching the
    // bottom, it would end at -4.86 and is held at 0.
    const struct {
        const char* name;
        double angle;
        double layerA1Thickness;
        double rightLevel; // of the retained surface at x = 14.25
        bool adjusted;
    } cases[] = {
        {"the default rise", 10.0, 3.0, 9 + 8 * std::tan(10 * degree), false},
        {"a fall that stays above layer B", -41.0, 3.0, 9 - 8 * std::tan(41 * degree), false},
        {"a fall through layer B's top", -45.0, 3.0, 2.0, true},
        {"a fall through the base without layer B", -60.0, 5.0, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        recorder.boxes.clear();
        WizardInput in(vireo::ProppedWall);
        in.propped.slopeAngle = c.angle;
        in.propped.layerA1Thickness = c.layerA1Thickness;
        in.build(*project);
        EXPECT_TRUE(vertexAt(14.25, c.rightLevel));
        // The load is looked up on the line to the adjusted end point, so the surcharge must
        // follow the surface as built and not the slope that was entered.
        const eng::AttachedLoad* surcharge = load(line(6.25, 9, 14.25, c.rightLevel), variable);
        ASSERT_TRUE(surcharge) << "the retained surface carries the surcharge";
        EXPECT_EQ(surcharge->FY(), 5.0);
        if (c.adjusted) {
            ASSERT_EQ(recorder.boxes.size(), 1);
            EXPECT_TRUE(recorder.boxes.front().contains("The surface has been adjusted to end at the base of "
                                                        "layer A there."))
                << recorder.boxes.front().toStdString();
        } else {
            EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
        }
    }
}

TEST_F(BuilderTest, TheSheetPileWallOfTheDefaultsAndItsSurcharge) {
    WizardInput in(vireo::SheetPileWall);
    in.sheetPile.surfaceSlopeAngle = 30;
    in.loads.surcharge = 10;
    in.build(*project);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
    EXPECT_EQ(solids(), 3);
    // The surface starts at the pile head, level 4, and rises at 30 degrees over 7 to about 8.04.
    const double top = 4 + 7 * std::tan(30 * degree);
    EXPECT_TRUE(vertexAt(7, top));
    EXPECT_EQ(range(false).first, -3.0);
    // The pile is modelled as lines without thickness. The excavation level at 0 splits it into an
    // exposed and an embedded part, and both need the pile material together with the two
    // interface materials.
    for (eng::Zone* pile : {line(0, 4, 0, 0), line(0, 0, 0, -2)}) {
        ASSERT_TRUE(pile);
        const QStringList names = materials(pile);
        for (const char* name : {"Sheet Pile", "Frictionless Interface", "Tension Cutoff"})
            EXPECT_TRUE(names.contains(name)) << names.join(", ").toStdString();
    }
    const eng::AttachedLoad* surcharge = load(line(0, 4, 7, top), variable);
    ASSERT_TRUE(surcharge);
    // The surcharge of 10 acts at right angles to the surface: 10 sin 30° = 5 towards the
    // excavation and 10 cos 30° = 8.66 vertically.
    EXPECT_NEAR(surcharge->FX(), -5.0, 1e-12);
    EXPECT_NEAR(surcharge->FY(), 8.66, 0.005);
}

TEST_F(BuilderTest, ASheetPileOfAnExistingMaterialAddsNoEntryAndADeepPileReachesTheBase) {
    const QString library = "Sheet Pile Wall (Rigid)";
    // The entry has to exist before the build, otherwise the later count of one could come from an
    // entry that the build itself added.
    ASSERT_TRUE(FootingBuilder::findByName(*project, library));
    WizardInput in(vireo::SheetPileWall);
    in.reinforcement.createNew = false;
    in.reinforcement.useExisting = true;
    // The existing material is chosen by name, so the input's own entry only needs to bear the
    // same name as the one in the project.
    in.reinforcement.entry->material()->setName(library);
    // Layer A reaches 3 below the excavation level, so a depth of 5 is cut to 3 and the pile ends
    // on the model's base at -3.
    in.sheetPile.pilingDepth = 5;
    in.build(*project);
    EXPECT_EQ(
        recorder.boxes,
        QStringList{
            "Warning: Entered value of wall depth exceeds thickness of layer A. Value of wall depth has "
            "been adjusted to equal thickness of layer A."});
    int named = 0;
    for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
        named += d->name() == library;
    EXPECT_EQ(named, 1);
    EXPECT_FALSE(addedMaterials().contains("Sheet Pile"));
    EXPECT_TRUE(materials(line(0, 0, 0, -3)).contains(library)) << "the pile reaches the base";
    // The default pile ends at -2. A line still stopping there would mean that the embedded part
    // had been split or left at its default depth.
    EXPECT_EQ(line(0, 0, 0, -2), nullptr);
}

} // namespace
