/*
 * Builds models from wizard records and checks the geometry, supports, materials, loads and
 * messages that result. Each case fills a WizardInput for one kind of structure, changes a few
 * fields and calls build on the fixture's project, then finds zones by coordinates and reads what
 * is attached to them. Expected coordinates and pressures follow from the record's defaults, so a
 * changed default breaks these numbers even when the builders still work. Builds add to the open
 * project, so a case that counts zones after an earlier build opens a new project first. The last
 * case runs through several wizard kinds and checks how design factors apply to their loads.
 */
#include "ModelBuilderFixture.h"

#include "eng/DesignFactors.h"
#include "geometry/Polygon.h"
#include "in2d/WaterPressureTable.h"
#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"

#include <numbers>

namespace {

using producttest::BuilderTest;
using producttest::fixedSupport;
using producttest::permanent;
using producttest::symmetrySupport;
using producttest::variable;
using vireo::FootingBuilder;
using vireo::WizardInput;

// ---- slope ----

TEST_F(BuilderTest, TheSlopeOfTheDefaultsWithItsWaterTable) {
    WizardInput in(vireo::Slope);
    in.slope.modelWaterTable = true;
    in.loads.surcharge = 2.0;
    in.build(*project);

    // Fatal, because zones(2).front() further down needs at least one solid.
    ASSERT_EQ(solids(), 1);
    // The corners follow from the slope dimensions: toe width 3, slope width 2 and crest width 6
    // put the bends at x = 3 and 5 and the right edge at 11, while toe depth 2 and slope height 5
    // put the crest at y = 7.
    for (auto [x, y] : {std::pair{0.0, 2.0}, {3.0, 2.0}, {5.0, 7.0}, {11.0, 7.0}, {11.0, 0.0}, {0.0, 0.0}})
        EXPECT_TRUE(vertexAt(x, y)) << x << ", " << y;
    // Six vertices for six corners also shows that neighbouring boundaries share their end points
    // instead of each bringing its own.
    EXPECT_EQ(zones(0).size(), 6u);
    eng::Zone* ground = zones(2).front();
    EXPECT_TRUE(ground->adequacy()) << "the soil's weight is scaled by the factor";
    EXPECT_EQ(materials(ground), QStringList{"Soil A"});
    EXPECT_EQ(addedMaterials(), QStringList{"Soil A"});
    // A successful build hands the material entry over to the project and leaves the record's
    // pointer null. A refused build leaves it in place, as the refusal test checks.
    EXPECT_EQ(in.a.entry, nullptr) << "the project holds the record's entry";

    for (auto [x1, y1, x2, y2] :
         {std::tuple{11.0, 7.0, 11.0, 0.0}, {11.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 2.0}})
        EXPECT_EQ(line(x1, y1, x2, y2)->supportTypeCode(), fixedSupport);
    // The count closes the gap left by the loop: base and two sides are fixed, and no other
    // boundary, such as the slope face, is.
    EXPECT_EQ(boundariesWithSupport(fixedSupport), 3);
    const eng::AttachedLoad* crest = load(line(5, 7, 11, 7), variable);
    ASSERT_TRUE(crest);
    EXPECT_EQ(crest->FY(), 2.0);
    EXPECT_TRUE(crest->adequacy());

    ASSERT_TRUE(project->waterTable());
    const std::vector<std::pair<double, double>> water{{0, 1}, {4, 1}, {9, 4}, {11, 4}};
    EXPECT_EQ(project->waterTable()->coordinates(), water);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << recorder.boxes.join('\n').toStdString();
}

// The expected meeting point is the mean of the two crossed bends: the toe at x = 3 plus wwt 5
// gives 8, the crest edge at x = 5 plus wwc 0 gives 5, and half way between them is 6.5. Both
// levels stay, so the table steps from 1 to 4 at that x.
TEST_F(BuilderTest, WaterTableBendsThatCrossMeetHalfWayWithAWarning) {
    const QString warning =
        "The specified x-coordinates of the water table do not increase monotonically. Water "
        "table coordinates have been adjusted.";
    // The order matters: both passes share one project, so the first leaves a water table behind
    // that the second must find untouched. The warning is expected in both, even when the water is
    // not modelled.
    for (bool modelled : {true, false}) {
        SCOPED_TRACE(modelled);
        const in2d::WaterPressureTable* earlier = project->waterTable();
        WizardInput in(vireo::Slope);
        in.slope.wwt = 5;
        in.slope.wwc = 0;
        in.slope.modelWaterTable = modelled;
        // The recorder lives as long as the test, so the first pass's warning would otherwise be
        // counted in the second.
        recorder.boxes.clear();
        in.build(*project);
        EXPECT_EQ(recorder.boxes, QStringList{warning});
        if (modelled) {
            const std::vector<std::pair<double, double>> water{{0, 1}, {6.5, 1}, {6.5, 4}, {11, 4}};
            EXPECT_EQ(project->waterTable()->coordinates(), water);
        } else {
            EXPECT_EQ(project->waterTable(), earlier) << "a slope without water keeps the project's table";
        }
    }
}

// Each case spoils one dimension and expects its own code and message, with the project's saved
// bytes the same afterwards. Zero is refused for slope height, toe depth and toe width, but a
// slope width of zero is valid and is built at the end.
TEST_F(BuilderTest, ASlopeThatCannotBeBuiltIsRefusedAndChangesNothing) {
    struct Case {
        double hs, dt, wt, ws, wc;
        int code;
        const char* message;
    };
    // The NaN row matters because each ordered comparison with NaN is false: a check of the form
    // hs <= 0 would let it pass, whereas one that demands hs > 0 refuses it.
    const Case cases[] = {
        {0, 2, 3, 2, 6, 9003, "Invalid (negative) slope height in general Slope Wizard."},
        {std::nan(""), 2, 3, 2, 6, 9003, "Invalid (negative) slope height in general Slope Wizard."},
        {5, 0, 3, 2, 6, 9004, "Invalid (negative) toe depth in general Slope Wizard."},
        {5, 2, -1, 2, 6, 9005, "Invalid toe width in general Slope Wizard."},
        {5, 2, 0, 2, 6, 9005, "Invalid toe width in general Slope Wizard."},
        {5, 2, 3, -1, 6, 9006, "Invalid (negative) slope width in general Slope Wizard."},
        {5, 2, 3, 2, -1, 9007, "Invalid (negative) crest width in general Slope Wizard."},
    };
    // Comparing whole files catches leftovers that counting zones would miss, such as a material
    // entry. It relies on two saves of an unchanged project giving identical bytes.
    const QByteArray before = saved();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        WizardInput in(vireo::Slope);
        in.slope.hs = c.hs;
        in.slope.dt = c.dt;
        in.slope.wt = c.wt;
        in.slope.ws = c.ws;
        in.slope.wc = c.wc;
        try {
            in.build(*project);
            ADD_FAILURE() << "built";
        } catch (const kfx::Exception& refused) {
            EXPECT_EQ(refused.code(), c.code);
            EXPECT_STREQ(refused.message(), c.message);
        }
        // Ownership must not move before the checks have passed, or the user could not correct the
        // input and build again from the same record.
        EXPECT_TRUE(in.a.entry) << "the record keeps its material";
        EXPECT_EQ(saved(), before);
    }
    // A vertical face is a slope all the same.
    WizardInput vertical(vireo::Slope);
    // With no slope width, toe and crest edge share x = 3, so the face runs straight up from y = 2
    // to y = 7.
    vertical.slope.ws = 0;
    vertical.build(*project);
    EXPECT_TRUE(line(3, 2, 3, 7));
}

// ---- footings ----

TEST_F(BuilderTest, TheVerticallyLoadedFootingOfTheDefaults) {
    WizardInput in(vireo::VerticallyLoadedFooting);
    in.build(*project);
    EXPECT_EQ(solids(), 5);
    EXPECT_EQ(range(true), std::make_pair(-3.0, 3.0));
    // The footing is 1.0 wide between y = 1.5 and 1.9. The column on it is 0.25 wide, which gives
    // x = ±0.125, and rises 0.25 to y = 2.15.
    for (auto [x, y] : {std::pair{-0.5, 1.9},
                        {0.5, 1.9},
                        {-3.0, 1.9},
                        {3.0, 1.9},
                        {-0.125, 2.15},
                        {0.125, 2.15},
                        {-0.5, 1.5}})
        EXPECT_TRUE(vertexAt(x, y)) << x << ", " << y;
    EXPECT_NEAR(range(false).second, 2.15, 1e-12);

    const eng::AttachedLoad* top = load(line(0.125, 2.15, -0.125, 2.15), variable);
    ASSERT_TRUE(top);
    // A line load is stored as a pressure over the boundary that carries it: 1.0 over the column's
    // width of 0.25 gives 4.0.
    EXPECT_DOUBLE_EQ(top->FY(), 1.0 / 0.25);
    EXPECT_TRUE(top->adequacy());
    // The wizard's "Variable vertical line load": a design-code scenario factors it as variable.
    const eng::AttachedLoad* unfactored = load(line(0.125, 2.15, -0.125, 2.15), permanent);
    // Either outcome is accepted, no permanent load at all or one of zero, since neither adds
    // anything to the permanent action.
    EXPECT_TRUE(!unfactored || unfactored->FY() == 0.0) << "no part of it is left permanent";
    // The column's side carries a variable load entry even when its value is zero, and that entry
    // is flagged for scaling like the one on top.
    const eng::AttachedLoad* side = load(line(-0.125, 2.15, -0.125, 1.9), variable);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->FY(), 0.0);
    EXPECT_TRUE(side->adequacy());
    EXPECT_EQ(boundariesWithSupport(fixedSupport), 5);
    // Interfaces are named after the soil they touch: the base rests on Soil A, while the
    // footing's sides stand in Soil B.
    EXPECT_EQ(materials(line(0.5, 1.5, -0.5, 1.5)), QStringList{"Soil A-Footing Interface"});
    EXPECT_EQ(materials(line(0.5, 1.9, 0.5, 1.5)), QStringList{"Soil B-Footing Interface"});
    // The list is compared in order, so this also fixes the sequence in which entries join the
    // project: soils, footing, then interfaces.
    EXPECT_EQ(addedMaterials(), (QStringList{"Soil A", "Soil B", "Footing", "Soil A-Footing Interface",
                                             "Soil B-Footing Interface"}));
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST_F(BuilderTest, ACoverLayerAddsItsBlocksAndLinesTheColumn) {
    WizardInput in(vireo::VerticallyLoadedFooting);
    in.footing.coverLayerThickness = 0.5;
    in.build(*project);
    EXPECT_EQ(solids(), 7);
    EXPECT_NEAR(range(false).second, 2.65, 1e-12);
    for (auto [x1, y1, x2, y2] : {std::tuple{0.125, 2.4, 0.125, 1.9},
                                  {-0.125, 2.4, -0.125, 1.9},
                                  {0.125, 1.9, 0.5, 1.9},
                                  {-0.125, 1.9, -0.5, 1.9}})
        EXPECT_EQ(materials(line(x1, y1, x2, y2)), QStringList{"Soil C-Footing Interface"});
    EXPECT_TRUE(addedMaterials().contains("Soil C"));
}

TEST_F(BuilderTest, AColumnAsWideAsItsFootingIsHalvedWithAWarning) {
    WizardInput in(vireo::VerticallyLoadedFooting);
    in.footing.columnWidth = 1.0;
    in.build(*project);
    EXPECT_EQ(recorder.boxes,
              QStringList{"Warning: Entered value of column width exceeds or equals footing width. "
                          "Value of column width has been adjusted to half of the footing width."});
    EXPECT_EQ(in.footing.columnWidth, 1.0) << "the record keeps what was entered";
    EXPECT_TRUE(vertexAt(-0.25, 2.4));
    EXPECT_DOUBLE_EQ(load(line(0.25, 2.4, -0.25, 2.4), variable)->FY(), 1.0 / 0.5);
}

TEST_F(BuilderTest, LateralHalfAndSimpleFootings) {
    {
        WizardInput in(vireo::LaterallyLoadedFooting);
        in.build(*project);
        EXPECT_EQ(range(true), std::make_pair(-1.25, 2.5));
        EXPECT_DOUBLE_EQ(load(line(-0.125, 1.65, -0.125, 1.4), variable)->FY(), 0.5 / 0.25);
    }
    {
        // The next footing needs an empty model for its counts and ranges. The member has to be
        // pointed at the new project as well, because zones(), line() and the other helpers read
        // through it.
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        WizardInput in(vireo::VerticallyLoadedFooting);
        in.footing.halfSpace = true;
        in.build(*project);
        EXPECT_EQ(solids(), 4);
        EXPECT_EQ(range(true), std::make_pair(0.0, 3.0));
        EXPECT_EQ(boundariesWithSupport(symmetrySupport), 3);
        // Cutting the model at the axis halves both the load and the loaded width, 0.5 over 0.125,
        // so the pressure stays at the full model's 4.0.
        EXPECT_DOUBLE_EQ(load(line(0, 2.15, 0.125, 2.15), variable)->FY(), 4.0);
    }
    {
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        WizardInput in(vireo::SimpleFooting);
        in.build(*project);
        EXPECT_EQ(solids(), 2);
        EXPECT_TRUE(vertexAt(-0.5, 1.0) && vertexAt(0.5, 1.4) && vertexAt(-1.75, 0));
        EXPECT_DOUBLE_EQ(load(line(-0.5, 1.4, 0.5, 1.4), variable)->FY(), 1.0 / 1.0);
        // The ground beside the footing gets an explicit permanent load of zero that is not
        // scaled. A missing entry would not satisfy this, as the load is read directly.
        for (eng::Zone* ground : {line(0.5, 1, 1.75, 1), line(-1.75, 1, -0.5, 1)}) {
            ASSERT_TRUE(ground);
            EXPECT_EQ(load(ground, permanent)->FY(), 0.0);
            EXPECT_FALSE(load(ground, permanent)->adequacy());
            EXPECT_EQ(ground->loadingDirection(), 0) << "favourable";
        }
        // The library count was taken from the project made in SetUp. It still marks where the
        // additions begin, because each new vireo::Project starts from the same default materials.
        EXPECT_EQ(addedMaterials(),
                  (QStringList{"Footing Soil", "Footing", "Footing Soil-Footing Interface"}));
    }
}

// Zero widths must be refused before the project is touched. The column case is left out for the
// simple footing, which is tested by its footing width alone.
TEST_F(BuilderTest, AFootingOrColumnOfNoWidthIsRefusedBeforeAnythingIsBuilt) {
    const QByteArray before = saved();
    for (int kind : {vireo::VerticallyLoadedFooting, vireo::SimpleFooting}) {
        for (bool column : {false, true}) {
            if (column && kind == vireo::SimpleFooting)
                continue;
            WizardInput in(kind);
            (column ? in.footing.columnWidth : in.footing.footingWidth) = 0.0;
            EXPECT_THROW(in.build(*project), kfx::Exception);
            // This pins the order of the checks. A footing width of zero is also smaller than the
            // default column width, so running the column adjustment first would show its warning
            // before the refusal.
            EXPECT_TRUE(recorder.boxes.isEmpty()) << "no warning about the column either";
            EXPECT_EQ(saved(), before);
        }
    }
    // Calls the footing builder directly with a kind that is no footing. The gravity wall record
    // only supplies arguments of the right types.
    WizardInput other(vireo::GravityWall);
    EXPECT_THROW(FootingBuilder::buildFooting(*project, vireo::GravityWall, other.layers, other.structure,
                                              other.footing, other.loads),
                 kfx::Exception);
    EXPECT_EQ(saved(), before);
}

// The last argument is a fraction of each side, not a length: on a rectangle 2 wide and 4 high,
// 0.25 gives insets of 0.5 and 1.0, hence the inner points (1.5, 1.0) and (0.5, 3.0). The sizes
// are asserted first because the points are then read by index.
TEST_F(BuilderTest, TheSerpentineSplitsARectangleIntoTwoOutlines) {
    geometry::Polygon a, b;
    FootingBuilder::splitSerpentine(a, b, vireo::at(0, 4), vireo::at(2, 4), vireo::at(2, 0), vireo::at(0, 0),
                                    0.25);
    ASSERT_EQ(a.points().size(), 8u);
    ASSERT_EQ(b.points().size(), 9u);
    EXPECT_EQ(*a.points()[2], vireo::at(1.5, 1.0));
    EXPECT_EQ(*a.points()[7], vireo::at(0.5, 3.0));
    EXPECT_EQ(*b.points()[7], vireo::at(0, 4));
}

// ---- pipe ----

TEST_F(BuilderTest, ThePipeOfTheDefaultsCarriesItsLineLoadsOnItsChords) {
    WizardInput in(vireo::Pipeline);
    in.loads.verticalLoad = 1.0;
    in.loads.horizontalLoad = 0.5;
    in.build(*project);
    EXPECT_EQ(solids(), 4);
    // The outer ring has 24 chords of 15 degrees, and a is half of that, 7.5 degrees. The top
    // chord is centred on the vertical axis, so its middle lies at R cos a above the pipe's
    // centre, not at R.
    const double a = std::numbers::pi / 24, R = 0.75, r = 0.5, yc = 2.75;
    EXPECT_TRUE(vertexAt(0, yc + R * std::cos(a)));
    EXPECT_TRUE(vertexAt(0, yc + r * std::cos(a)));
    EXPECT_TRUE(vertexAt(R * std::sin(a), yc + R * std::cos(a)));
    EXPECT_EQ(range(true), std::make_pair(-4.25, 4.25));
    EXPECT_EQ(range(false), std::make_pair(0.0, 7.5));

    // The chord at the inner radius is 2 · 0.5 · sin 7.5° ≈ 0.1305 long, so a load of 1.0 becomes
    // about 7.66. The axis splits the crown chord, but each half carries the pressure worked out
    // for the whole chord.
    const double chord = 2 * r * std::sin(a);
    const eng::AttachedLoad* crown =
        load(line(0, yc + r * std::cos(a), r * std::sin(a), yc + r * std::cos(a)), variable);
    ASSERT_TRUE(crown);
    EXPECT_NEAR(crown->FY(), 7.66, 0.005);
    EXPECT_DOUBLE_EQ(crown->FY(), 1.0 / chord);
    EXPECT_TRUE(crown->adequacy());
    // 11a and 13a are 82.5 and 97.5 degrees from the top, the ends of the upright chord at the
    // pipe's side. Its FY holds the horizontal load, 0.5 / 0.1305 ≈ 3.83, so FY is taken relative
    // to the boundary and not as the global vertical.
    const double s5 = std::sin(11 * a), c5 = std::cos(11 * a), s6 = std::sin(13 * a), c6 = std::cos(13 * a);
    const eng::AttachedLoad* side = load(line(r * s5, yc + r * c5, r * s6, yc + r * c6), variable);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->FY(), 3.83, 0.005);
    // The page's "Permanent vertical surcharge pressure": permanent and favourable, not scaled.
    const eng::AttachedLoad* surface = load(line(0, 7.5, 4.25, 7.5), permanent);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->FY(), 5.0);
    EXPECT_FALSE(surface->adequacy()) << "the surcharge is not scaled";
    EXPECT_EQ(line(0, 7.5, 4.25, 7.5)->loadingDirection(), vireo::favourable);
    EXPECT_EQ(boundariesWithSupport(fixedSupport), 4);
    int lined = 0;
    for (eng::Zone* boundary : zones(1))
        lined += materials(boundary) == QStringList{"Soil A-Pipe Interface"};
    EXPECT_EQ(lined, 24 + 2) << "every chord of the outer ring, the two on the axis split";
}

TEST_F(BuilderTest, HalfAndSquarePipes) {
    WizardInput half(vireo::Pipeline);
    half.pipe.symmetricalHalfSpace = true;
    half.build(*project);
    EXPECT_EQ(solids(), 2);
    EXPECT_EQ(boundariesWithSupport(symmetrySupport), 4);
    EXPECT_EQ(range(true), std::make_pair(0.0, 4.25));
    // Counts boundaries with a scaled, non-zero variable load, whichever way they run. The
    // surcharge stays out because it is permanent.
    int horizontal = 0;
    for (eng::Zone* boundary : zones(1))
        if (const eng::AttachedLoad* l = load(boundary, variable); l && l->adequacy() && l->FY() != 0)
            ++horizontal;
    EXPECT_EQ(horizontal, 1) << "only the crown's half-chord";

    app->setProject(nullptr);
    project = new vireo::Project();
    app->setProject(project);
    WizardInput square(vireo::Pipeline);
    // One vertex per quarter turns the rings into squares with corners at 45 degrees, so h = 0.75
    // · √0.5 ≈ 0.53. The vertex at x = 0 is the middle of the top side, split by the axis.
    square.pipe.quarterVertices = 1;
    square.build(*project);
    const double R = 0.75, h = R * std::sqrt(0.5);
    EXPECT_TRUE(vertexAt(h, 2.75 + h) && vertexAt(-h, 2.75 - h) && vertexAt(0, 2.75 + h));
    EXPECT_TRUE(line(0.5 * std::sqrt(0.5), 2.75 + 0.5 * std::sqrt(0.5), 0.5 * std::sqrt(0.5),
                     2.75 - 0.5 * std::sqrt(0.5)))
        << "the inner square's right side carries the horizontal load";
}

// ---- the loads as the loads page names them ----

// Every load a wizard builds is stored with the category its loads page names ("Variable ...",
// "Permanent ...") and a favourable or unfavourable direction, so that a design-code scenario
// (here EC7 DA1/2: variable 1.3, favourable variable 0) gives it the factor the engineer expects.
TEST_F(BuilderTest, EveryWizardLoadIsFactoredAsItsPageNamesIt) {
    // The factor 1.0 appears for permanent loads in both directions and for unfavourable
    // accidental ones, so a matching factor alone proves little. That is why category and
    // direction are also compared separately below.
    eng::DesignFactors da12;
    da12.setUnfavourablePermanent(1.0);
    da12.setUnfavourableVariable(1.3);
    da12.setUnfavourableAccidental(1.0);
    da12.setFavourablePermanent(1.0);
    da12.setFavourableVariable(0.0);
    da12.setFavourableAccidental(0.0);

    struct Expected {
        int category;
        int direction;
        double factor;
    };
    // Per kind: what the page asks for, for the loads scaled by the adequacy factor and for the
    // fixed ones (the pipe's "Permanent vertical surcharge pressure").
    const Expected scaledVariable{variable, vireo::unfavourable, 1.3};
    const Expected fixedPermanent{permanent, vireo::favourable, 1.0};
    const struct {
        int kind;
        const char* page;
        bool fixedLoads;
    } cases[] = {
        {vireo::VerticallyLoadedFooting, "Variable vertical line load, Qv", false},
        {vireo::LaterallyLoadedFooting, "Variable vertical and horizontal line loads, Qv and Qh", false},
        {vireo::SimpleFooting, "Variable vertical line load, Qv", false},
        {vireo::GravityWall, "Variable vertical surcharge pressure, q", false},
        {vireo::StemWall, "Variable vertical surcharge pressure, q", false},
        {vireo::Pipeline, "Permanent surcharge q, variable line loads on the pipe V and H", true},
        {vireo::ProppedWall, "Variable vertical surcharge pressure, q", false},
        {vireo::Slope, "Variable vertical surcharge pressure, q", false},
        {vireo::GabionWall, "Variable vertical surcharge pressure, q", false},
        {vireo::ReinforcedSoilWall, "Variable vertical surcharge pressure, q", false},
        {vireo::SheetPileWall, "Variable vertical surcharge pressure, q", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        app->setProject(nullptr);
        project = new vireo::Project();
        app->setProject(project);
        WizardInput in(c.kind);
        // All three inputs are set to non-zero values for each kind, because the loop below skips
        // zero loads and would otherwise have nothing to check.
        in.loads.surcharge = 5.0;
        in.loads.verticalLoad = 10.0;
        in.loads.horizontalLoad = 2.0;
        in.build(*project);

        int scaled = 0, fixed = 0;
        for (eng::Zone* boundary : zones(1)) {
            if (!boundary->loads())
                continue;
            for (eng::AttachedLoad* l : boundary->loads()->elements()) {
                if (!l || (l->FX() == 0.0 && l->FY() == 0.0))
                    continue;
                // The adequacy flag decides which expectation applies: a scaled load must be
                // variable and unfavourable, an unscaled one permanent and favourable.
                const Expected& want = l->adequacy() ? scaledVariable : fixedPermanent;
                (l->adequacy() ? scaled : fixed)++;
                EXPECT_EQ(l->loadCategory(), want.category) << "FX " << l->FX() << " FY " << l->FY();
                EXPECT_EQ(boundary->loadingDirection(), want.direction)
                    << "FX " << l->FX() << " FY " << l->FY();
                EXPECT_EQ(
                    eng::DesignFactors::loadFactor(&da12, boundary->loadingDirection(), l->loadCategory()),
                    want.factor);
            }
        }
        // Without this the case would pass for a wizard that builds no loads at all, since the
        // checks above run only for loads that are found.
        EXPECT_GT(scaled, 0) << "the loads the engineer entered are in the model";
        EXPECT_EQ(fixed > 0, c.fixedLoads);
    }
}
} // namespace
