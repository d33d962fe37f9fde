/*
 * Checks the water regimes of a project: the pressure fields they generate, their names, their
 * rows in the regime table and project file, and the rows the property editor shows for them. A
 * regime is always handled through the definition entry that owns it once a project is involved,
 * and the fixture's helpers build such entries, list them and clear them. The round-trip tests
 * share one path: build entries, export or serialise them, read them back and compare names,
 * values and generated fields. Order matters in many tests, because the project list is indexed by
 * position and later steps build on entries left by earlier ones. Datum, unit system and
 * translator are settings outside the regime, so tests that change them work with scoped objects.
 */
#include "MaterialFixture.h"
#include "common/MessengerScope.h"

#include "in2d/PoreWaterPressureConstantPressure.h"
#include "in2d/PoreWaterPressureFlat.h"
#include "in2d/PoreWaterPressureSpatialFunction.h"
#include "in2d/Project.h"
#include "in2d/WaterObject.h"
#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPotential.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterObjectUnsaturated.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegimeTable.h"
#include "in2d/WaterRegistration.h"
#include "kfx/app/Settings.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/ProvisionalParent.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/Variant.h"
#include "kfxcore/Color.h"
#include "kfxcore/Exception.h"

#include <QTranslator>
#include <tuple>
#include <utility>

namespace {

using in2d::WaterObject;
using in2d::WaterPhysicalDefinition;
using in2d::WaterRegimeTable;

// Supplies the helpers on top of the material fixture, whose project and message recorder the
// tests use directly. The helpers hand out plain pointers and references; ownership stays with the
// project, so nothing they return may be used after clearEntries.
class WaterRegimeTest : public in2dtest::MaterialTest {
protected:
    void SetUp() override {
        // Registration runs before the base set-up and again for each test, so it has to tolerate
        // being repeated within one process.
        in2d::registerWaterClasses();
        MaterialTest::SetUp();
    }
    // Builds a regime of type R, wraps it in an entry and gives that entry to the project. The
    // name is set on the regime, yet tests read it back from the entry, so the two have to agree
    // on it. The returned reference lets a test set values afterwards.
    template <class R> R& add(const QString& name, const kfx::Color& colour) {
        auto regime = std::make_unique<R>();
        // Taken before the move below. Moving a unique_ptr hands over the pointer without
        // relocating the object, so this reference stays valid for as long as the entry lives.
        R& kept = *regime;
        regime->setName(name);
        auto* entry = new WaterPhysicalDefinition(std::move(regime));
        entry->setColor(std::make_unique<kfx::Color>(colour));
        project->addDefaultPhysicalDefinition(entry);
        return kept;
    }
    // Filters the project's definitions down to water entries and keeps their list order. Tests
    // rely on that order: index 0 is the entry added first, and an imported row lands at the end.
    std::vector<WaterPhysicalDefinition*> entries() const {
        std::vector<WaterPhysicalDefinition*> found;
        auto& list = project->defaultPhysicalDefinitions();
        for (unsigned int i = 0; i < list.count(); ++i)
            if (auto* e = dynamic_cast<WaterPhysicalDefinition*>(list.at(i)))
                found.push_back(e);
        return found;
    }
    // Empties the whole list of definitions, water or not, but does not itself touch the project's
    // grids. Tests use it between export and import, so that rows are read as new instead of being
    // recognised as already present.
    void clearEntries() {
        auto& list = project->defaultPhysicalDefinitions();
        // Takes the first element each time, because a removal shortens the list and an advancing
        // index would skip entries. The entry leaves the list before it is deleted, so the list
        // does not hold a dangling pointer.
        while (list.count() > 0) {
            eng::PhysicalDefinition* e = list.at(0);
            list.remove(e);
            delete e;
        }
    }
    // Makes a grid filled with one value and puts it in the project's collection. The caller gets
    // a plain pointer that it must not delete, and several regimes may point to the same grid.
    kfx::GridValues* grid(double value) {
        auto* made = new kfx::GridValues(true, value);
        project->spatialValues.add(made);
        return made;
    }
    int gridCount() const { return static_cast<int>(project->spatialValues.count()); }
};

// Fixes the order and look of the two defaults. Other tests depend on it: the renaming test takes
// the Aquiclude as entry 1, and the editor test expects the zero pressure entry to be read-only.
TEST_F(WaterRegimeTest, ANewProjectStartsWithTheTwoReadOnlyDefaults) {
    WaterPhysicalDefinition::createDefaultWaterRegimes(*project);
    const auto list = entries();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name(), "Zero Pore Pressure");
    EXPECT_EQ(list[0]->waterTypeText(), "Constant Pressure");
    EXPECT_TRUE(list[0]->isReadOnly());
    EXPECT_EQ(list[0]->color()->green(), 253);
    EXPECT_EQ(list[0]->color()->red(), 215);
    EXPECT_EQ(list[1]->name(), "Aquiclude");
    EXPECT_EQ(list[1]->waterTypeText(), "Aquiclude");
    EXPECT_EQ(list[1]->color()->red(), 164);
    EXPECT_TRUE(list[1]->isReadOnly());
    // The link runs both ways: the entry owns the regime, and the regime can find its entry again.
    // Rows shown and exported through either side depend on this back pointer.
    EXPECT_EQ(list[1]->waterObject()->waterPhysicalDefinition(), list[1]);
}

// Pins two separate numberings. The regime code and the type of the generated pressure field are
// not the same: constant potential is 3 but yields field type 5, while dry (0) and constant
// pressure (4) both yield field type 4. Changing one numbering must not be assumed to change the
// other.
TEST_F(WaterRegimeTest, KindsAnswerTheirCodesUnitWeightsAndFields) {
    struct Case {
        std::unique_ptr<WaterObject> regime;
        int code;
        bool dry;
        int field;
        const char* typeText;
    };
    // The grid kind needs its grid before it enters the table, because generating a field without
    // one throws. The call is written with this-> since the local variable hides the fixture's
    // helper of the same name.
    auto grid = std::make_unique<in2d::WaterObjectSpatialFunction>();
    grid->setSpatialValues(this->grid(5.0));
    Case cases[] = {
        {std::make_unique<WaterObject>(), 0, true, 4, "Dry"},
        {std::make_unique<in2d::WaterObjectConstantPressure>(), 4, false, 4, "Constant Pressure"},
        {std::make_unique<in2d::WaterObjectAquiclude>(), 2, false, 2, "Aquiclude"},
        {std::make_unique<in2d::WaterObjectConstantPotential>(), 3, false, 5, "Constant Potential"},
        {std::move(grid), 6, false, 7, "Interpolated Grid (Bilinear Interpolation)"},
        {std::make_unique<in2d::WaterObjectUnsaturated>(), 10, true, 7, "Unsaturated"},
    };
    // The loop variable is not const because each regime is moved out of its case. The checks on
    // the bare regime therefore come first; after the entry is built, c.regime is null.
    for (Case& c : cases) {
        SCOPED_TRACE(c.typeText);
        EXPECT_EQ(c.regime->regimeType(), c.code);
        EXPECT_EQ(c.regime->allowsDryUnitWeight(), c.dry);
        EXPECT_EQ(c.regime->generatePoreWaterPressureObject()->pressureType(), c.field);
        EXPECT_TRUE(c.regime->solveProblem().isEmpty());
        const WaterPhysicalDefinition entry(std::move(c.regime));
        EXPECT_EQ(entry.waterTypeText(), c.typeText);
        EXPECT_TRUE(entry.isWater());
    }
    // A code can have a text without being one of the kinds constructed above, so the text lookup
    // must cover more codes than this table of cases does.
    EXPECT_EQ(WaterObject::regimeTypeText(7), "Ru coefficient");
}

TEST_F(WaterRegimeTest, UnsaturatedAndConstantPotentialHandValues) {
    // With default values the water table lies at height 0 and the pressure is linear on both
    // sides of it: -9.81 at y = 1 and +9.81 at y = -1. Suction is thus negative pressure.
    in2d::WaterObjectUnsaturated fresh;
    const auto plain = fresh.generatePoreWaterPressureObject();
    for (double y : {-1.0, 0.0, 1.0})
        EXPECT_NEAR(plain->porePressureAtPoint({0, y, 0}), -9.81 * y, 1e-12);

    in2d::WaterObjectUnsaturated slope;
    slope.setWaterTableHeight(10);
    slope.setCapillaryRiseHeight(2);
    slope.setResidualSaturation(0.2);
    slope.setAFactor(0.1);
    const auto field = slope.generatePoreWaterPressureObject();
    // Pressure is linear up to the top of the capillary zone at 10 + 2 = 12, where suction is 2 x
    // 9.81 = 19.62. Above it, suction s is scaled by 0.2 + 0.8 exp(-0.1 (s - 19.62)). At y = 14, s
    // = 39.24 and the scale is about 0.3125, giving -12.261. At y = 20, s = 98.1 and the scale is
    // almost the residual 0.2, giving -19.6506. So the pressure is not monotonic with height.
    const std::pair<double, double> heights[] = {{5, 49.05},   {10, 0.0},     {11, -9.81},
                                                 {12, -19.62}, {14, -12.261}, {20, -19.6506}};
    for (const auto& [y, p] : heights)
        EXPECT_NEAR(field->porePressureAtPoint({3, y, 0}), p, 5e-4) << "y = " << y;

    // A regime no project holds reads the datum of the plane project alive.
    in2d::Project plane;
    // The level is datum plus potential, 10 + 2.5 = 12.5, and the unit weight is 9.81 x 1.2 =
    // 11.772. A potential is therefore relative to the datum, not an absolute height.
    plane.setWaterDatum(10.0);
    in2d::WaterObjectConstantPotential potential;
    potential.setPotential(2.5);
    potential.setGammaWFactor(1.2);
    const auto flat = potential.generatePoreWaterPressureObject();
    // Casting to a reference makes a wrong field type throw std::bad_cast, which fails the test,
    // where a pointer cast would give null and need its own check.
    const auto& typed = dynamic_cast<const in2d::PoreWaterPressureFlat&>(*flat);
    EXPECT_DOUBLE_EQ(typed.waterLevel(), 12.5);
    EXPECT_NEAR(typed.gammaW(), 11.772, 1e-12);
}

// A project made and dropped while another stays open (a file that fails to open reads into a
// project of its own) hands the water settings back to the open one: they fell back to a datum of 0
// and a water table switched on, whatever the open project said.
TEST_F(WaterRegimeTest, AProjectDroppedWhileAnotherStaysOpenLeavesTheOpenOnesWaterSettings) {
    in2d::Project open;
    // Both values differ from the fallback ones, a datum of 0 and an active table, so a loss of
    // the settings shows. With the datum kept, the level is 4 + 1 = 5; with a datum of 0 it would
    // be 1.
    open.setWaterDatum(4.0);
    open.setWaterTableActive(false);
    { in2d::Project dropped; }
    in2d::WaterObjectConstantPotential potential;
    potential.setPotential(1.0);
    const auto flat = potential.generatePoreWaterPressureObject();
    EXPECT_DOUBLE_EQ(dynamic_cast<const in2d::PoreWaterPressureFlat&>(*flat).waterLevel(), 5.0);
    const in2d::WaterPressureTable::Environment& environment = in2d::WaterPressureTable::environment();
    // The setting is a callable that can be unset, so it is tested for presence before it is
    // called on the next line.
    ASSERT_TRUE(environment.isWaterTableActive);
    EXPECT_FALSE(environment.isWaterTableActive());
}

// A regime held by a project reads that project's datum, not the datum of the project made last
// (which a regime held by no project falls back to).
TEST_F(WaterRegimeTest, ARegimeReadsTheDatumOfTheProjectHoldingIt) {
    in2d::Project older;
    // The two datums lead to different levels for the same potential of 1: 4 + 1 = 5 for the
    // regime held by the older project, and -1 + 1 = 0 for the free one, which falls back to the
    // newer project.
    older.setWaterDatum(4.0);
    in2d::Project newer;
    newer.setWaterDatum(-1.0);
    // The raw pointer is kept only for observing. Ownership passes to the entry when it is added
    // to the older project below.
    auto* potential = new in2d::WaterObjectConstantPotential();
    potential->setPotential(1.0);
    older.addDefaultPhysicalDefinition(
        new in2d::WaterPhysicalDefinition(std::unique_ptr<in2d::WaterObject>(potential)));
    in2d::WaterObjectConstantPotential free;
    free.setPotential(1.0);
    for (const auto& [regime, level] :
         {std::pair<in2d::WaterObject*, double>{potential, 5.0}, {&free, 0.0}}) {
        const auto flat = regime->generatePoreWaterPressureObject();
        EXPECT_DOUBLE_EQ(dynamic_cast<const in2d::PoreWaterPressureFlat&>(*flat).waterLevel(), level);
    }
}

// Fields of an unsaturated regime referred to the regime's own function, so regenerating it
// during a solve changed live fields and deleting the regime left them dangling.
TEST_F(WaterRegimeTest, EachUnsaturatedFieldOwnsItsFunction) {
    auto regime = std::make_unique<in2d::WaterObjectUnsaturated>();
    regime->setWaterTableHeight(10);
    auto* raw = regime.get();
    auto entry = std::make_unique<WaterPhysicalDefinition>(std::move(regime));
    // At y = 4 under a table at 10 the pressure is 6 x 9.81 = 58.86. This field is held across the
    // changes below to show that it is a snapshot.
    const auto first = raw->generatePoreWaterPressureObject();
    EXPECT_NEAR(first->porePressureAtPoint({0, 4, 0}), 58.86, 1e-9);
    raw->setWaterTableHeight(0);
    // Rebuilds the regime's own functions from the new height. This is the step that would alter
    // the first field if the two shared a function; the new field reads -4 x 9.81 = -39.24 while
    // the first still reads 58.86.
    raw->updateSpatialFunctions();
    const auto second = raw->generatePoreWaterPressureObject();
    EXPECT_NEAR(second->porePressureAtPoint({0, 4, 0}), -39.24, 1e-9);
    EXPECT_NEAR(first->porePressureAtPoint({0, 4, 0}), 58.86, 1e-9);
    // Destroys the entry and with it the regime, so raw must not be used from here on. The first
    // field still answers: 58.86 over a length of 2 gives a force of 117.72.
    entry.reset();
    EXPECT_NEAR(first->forceBetweenPoints({0, 4, 0}, {2, 4, 0}), 117.72, 1e-9);
}

// A grid regime without a grid solved silently with zero pore pressure.
TEST_F(WaterRegimeTest, AGridRegimeWithoutAGridIsRefusedBeforeTheSolve) {
    auto& regime = add<in2d::WaterObjectSpatialFunction>("Seepage", kfx::Color(1, 2, 3, 255));
    // The problem text names the regime, so a user with many entries can tell which one stops the
    // solve. Generating the field throws as a second barrier for callers that did not ask first.
    EXPECT_TRUE(regime.solveProblem().contains("Seepage"));
    EXPECT_THROW(regime.generatePoreWaterPressureObject(), kfx::Exception);
    kfx::GridValues* values = grid(5.0);
    regime.setSpatialValues(values);
    EXPECT_TRUE(regime.solveProblem().isEmpty());
    const auto field = regime.generatePoreWaterPressureObject();
    EXPECT_NEAR(field->porePressureAtPoint({0.5, -0.5, 0}), 5.0, 1e-12);
    // A grid holding 5 throughout gives exactly 0 at this point, because it lies outside the grid:
    // the field is zero there and does not continue the edge values.
    EXPECT_EQ(field->porePressureAtPoint({3, 3, 0}), 0.0);
    // A copy has a grid of its own, equal to the source's.
    const auto copy = regime.clone();
    auto* copied = dynamic_cast<in2d::WaterObjectSpatialFunction*>(copy.get());
    ASSERT_TRUE(copied && copied->spatialValues());
    // The pointers must differ while the contents match. If the copy shared the grid, editing one
    // regime's grid would change the other's pressures too.
    EXPECT_NE(copied->spatialValues(), values);
    EXPECT_TRUE(*dynamic_cast<kfx::GridValues*>(copied->spatialValues()) == *values);
}

TEST_F(WaterRegimeTest, RenamingAndCopyingKeepNamesUnique) {
    WaterPhysicalDefinition::createDefaultWaterRegimes(*project);
    WaterPhysicalDefinition* aquiclude = entries()[1];
    aquiclude->setName("Aquiclude");
    // Setting the name the entry already has raises one message box. Changing only the case is
    // then accepted, even though the entry is read-only, so read-only does not block setName.
    EXPECT_EQ(recorder.boxes.size(), 1);
    aquiclude->setName("aquiclude");
    EXPECT_EQ(aquiclude->name(), "aquiclude");
    std::unique_ptr<WaterPhysicalDefinition> copy(aquiclude->clone());
    EXPECT_EQ(copy->name(), "Copy of aquiclude");
    EXPECT_TRUE(copy->isReadOnly());
    EXPECT_EQ(copy->color()->red(), 164);
    // The copy counts as a taken name only once the project holds it. That is why the next clone
    // becomes "Copy (2) of aquiclude"; without this step it would have no clash to avoid.
    project->addDefaultPhysicalDefinition(copy.release());
    std::unique_ptr<WaterPhysicalDefinition> second(aquiclude->clone());
    EXPECT_EQ(second->name(), "Copy (2) of aquiclude");
    EXPECT_EQ(second->waterObject()->regimeType(), 2);
}

// Fixes the exact text of exported rows, which the importer must be able to read. Passing true
// puts the header line before the row, and false gives the row alone. Colours are written as
// red_green_blue without the alpha value, and a large number takes exponent form, 1e6 becoming
// 1e+06.
TEST_F(WaterRegimeTest, RowsAsTheyAreWritten) {
    auto& wet = add<in2d::WaterObjectConstantPressure>("Wet", kfx::Color(0, 0, 255, 255));
    wet.setConstantPressure(1e6);
    // The comma in the name forces quotes around that field. The row also carries the class name
    // as its type, not the text "Unsaturated", because the reader has no class for that text and
    // skips such rows.
    auto& slope = add<in2d::WaterObjectUnsaturated>("Slope, upper", kfx::Color(0, 128, 255, 255));
    slope.setWaterTableHeight(10);
    slope.setCapillaryRiseHeight(2);
    slope.setResidualSaturation(0.2);
    slope.setAFactor(0.1);
    auto& clay = add<WaterObject>("Clay", kfx::Color(164, 253, 253, 255));
    EXPECT_EQ(wet.exportCsvRow(true),
              (QStringList{"Name,Type,Color,Pressure", "Wet,Constant Pressure,0_0_255,1e+06"}));
    EXPECT_EQ(
        slope.exportCsvRow(true),
        (QStringList{"Name,Type,Color,Water Table Height,Capillary Rise Height,Residual Saturation,Gamma w "
                     "Factor,a Factor",
                     "\"Slope, upper\",in2d::WaterObjectUnsaturated,0_128_255,10,2,0.2,1,0.1"}));
    EXPECT_EQ(clay.exportCsvRow(false), QStringList{"Clay,Dry,164_253_253"});
    // The entry's lines are its regime's.
    EXPECT_EQ(wet.waterPhysicalDefinition()->csvRows(true), wet.exportCsvRow(true));
    EXPECT_EQ(clay.waterPhysicalDefinition()->csvRows(false), clay.exportCsvRow(false));
}

// Unsaturated rows were written with a type the reader ignored, names with commas were written
// unquoted, and grid rows were compared without their grids.
TEST_F(WaterRegimeTest, EveryKindRoundTripsThroughTheFile) {
    // The name holds both a comma and quotation marks, so quoting and the escaping of quotes
    // inside a quoted field are tested together.
    add<in2d::WaterObjectConstantPressure>("Wet, \"perched\"", kfx::Color(0, 0, 255, 255))
        .setConstantPressure(-15);
    add<in2d::WaterObjectAquiclude>("Clay", kfx::Color(164, 253, 253, 255));
    auto& potential = add<in2d::WaterObjectConstantPotential>("Lake", kfx::Color(1, 2, 3, 255));
    potential.setPotential(2.5);
    potential.setGammaWFactor(1.2);
    auto& north = add<in2d::WaterObjectSpatialFunction>("North", kfx::Color(255, 0, 0, 255));
    north.setSpatialValues(grid(7.5));
    // A grid regime without a grid cannot be solved, but it must still survive the file and come
    // back with no grid, not with an empty or borrowed one.
    add<in2d::WaterObjectSpatialFunction>("Empty grid", kfx::Color(9, 9, 9, 255));
    auto& slope = add<in2d::WaterObjectUnsaturated>("Slope, upper", kfx::Color(0, 128, 255, 255));
    slope.setWaterTableHeight(10);
    slope.setCapillaryRiseHeight(2);
    slope.setResidualSaturation(0.2);
    slope.setAFactor(0.1);
    add<WaterObject>("Dry sand", kfx::Color(4, 5, 6, 255));
    const QString text = WaterRegimeTable::exportText(*project, "1.0");

    // Read back into the same project: every row is present already.
    const int gridsBefore = gridCount();
    WaterRegimeTable::Result again = WaterRegimeTable::importText(text, *project);
    EXPECT_TRUE(again.problems.isEmpty()) << again.problems.join("\n").toStdString();
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(gridCount(), gridsBefore);

    clearEntries();
    const WaterRegimeTable::Result result = WaterRegimeTable::importText(text, *project);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join("\n").toStdString();
    EXPECT_EQ(result.added, 7);
    // Entries come back in the order they were written, so the indices below follow the add calls
    // above: 0 is "Wet", 3 is "North", 5 is the slope and 6 is the dry sand.
    const auto back = entries();
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back[0]->name(), "Wet, \"perched\"");
    EXPECT_EQ(dynamic_cast<in2d::WaterObjectConstantPressure*>(back[0]->waterObject())->constantPressure(),
              -15);
    EXPECT_EQ(back[1]->waterTypeText(), "Aquiclude");
    const auto* lake = dynamic_cast<in2d::WaterObjectConstantPotential*>(back[2]->waterObject());
    ASSERT_TRUE(lake);
    EXPECT_EQ(lake->potential(), 2.5);
    EXPECT_EQ(lake->gammaWFactor(), 1.2);
    const auto* northBack = dynamic_cast<in2d::WaterObjectSpatialFunction*>(back[3]->waterObject());
    ASSERT_TRUE(northBack && northBack->spatialValues());
    EXPECT_NEAR(northBack->generatePoreWaterPressureObject()->porePressureAtPoint({0.5, -0.5, 0}), 7.5,
                1e-12);
    EXPECT_EQ(dynamic_cast<in2d::WaterObjectSpatialFunction*>(back[4]->waterObject())->spatialValues(),
              nullptr);
    const auto* slopeBack = dynamic_cast<in2d::WaterObjectUnsaturated*>(back[5]->waterObject());
    ASSERT_TRUE(slopeBack);
    EXPECT_EQ(back[5]->name(), "Slope, upper");
    EXPECT_EQ(slopeBack->residualSaturation(), 0.2);
    EXPECT_EQ(slopeBack->aFactor(), 0.1);
    // Checks the field and not only the stored values: 14 lies above the capillary zone, so the
    // result depends on table height, capillary rise, residual saturation and a factor at once.
    EXPECT_NEAR(slopeBack->generatePoreWaterPressureObject()->porePressureAtPoint({0, 14, 0}), -12.261, 5e-4);
    EXPECT_EQ(back[6]->waterTypeText(), "Dry");
    EXPECT_FALSE(back[6]->isReadOnly());
    EXPECT_EQ(back[6]->color()->blue(), 6);

    // The same grid regime with another grid is another regime, not a copy to drop.
    QString changed = text;
    // The replacement hits every "7.5" in the text, so no other value in this test may contain
    // that sequence. Only the grid changes, hence six rows are recognised as present and one is
    // added.
    changed.replace(QStringLiteral("7.5"), QStringLiteral("8.5"));
    const WaterRegimeTable::Result modified = WaterRegimeTable::importText(changed, *project);
    EXPECT_TRUE(modified.problems.isEmpty()) << modified.problems.join("\n").toStdString();
    EXPECT_EQ(modified.added, 1);
    const auto after = entries();
    ASSERT_EQ(after.size(), 8u);
    // The changed regime gets a new name and goes to the end of the list, and the existing "North"
    // entry keeps its place.
    EXPECT_EQ(after[7]->name(), "North_modified1");
    const auto* northNew = dynamic_cast<in2d::WaterObjectSpatialFunction*>(after[7]->waterObject());
    EXPECT_NEAR(northNew->generatePoreWaterPressureObject()->porePressureAtPoint({0.5, -0.5, 0}), 8.5, 1e-12);
}

// Two regimes named one grid: the first one's row named a grid the file did not hold.
TEST_F(WaterRegimeTest, RegressionTwoRegimesOfOneGridBothComeBackWithIt) {
    // One grid is shared by two regimes. Both rows have to lead to a grid after import, whichever
    // of them the exporter meets first.
    kfx::GridValues* shared = grid(7.5);
    add<in2d::WaterObjectSpatialFunction>("North", kfx::Color(255, 0, 0, 255)).setSpatialValues(shared);
    add<in2d::WaterObjectSpatialFunction>("South", kfx::Color(0, 255, 0, 255)).setSpatialValues(shared);
    const QString text = WaterRegimeTable::exportText(*project, "1.0");
    clearEntries();
    const WaterRegimeTable::Result result = WaterRegimeTable::importText(text, *project);
    ASSERT_TRUE(result.problems.isEmpty()) << result.problems.join("\n").toStdString();
    ASSERT_EQ(result.added, 2);
    for (WaterPhysicalDefinition* entry : entries()) {
        const auto* regime = dynamic_cast<in2d::WaterObjectSpatialFunction*>(entry->waterObject());
        // Printing the exported text on failure shows which grid key each row carries, which the
        // missing pointer alone would not tell.
        ASSERT_TRUE(regime && regime->spatialValues()) << entry->name().toStdString() << "\n"
                                                       << text.toStdString();
        EXPECT_NEAR(regime->generatePoreWaterPressureObject()->porePressureAtPoint({0.5, -0.5, 0}), 7.5,
                    1e-12);
    }
}

// Feeds single rows to the regime, without the table around them. The cases are cumulative and
// their order matters. The value 21 is added as "Wet_modified1"; the same row again adds nothing,
// because it is also compared with that modified entry; a blue of 254 then takes the next free
// number, "Wet_modified2".
TEST_F(WaterRegimeTest, RowsDifferingInAValueOrColourAreAddedUnderAModifiedName) {
    add<in2d::WaterObjectConstantPressure>("Wet", kfx::Color(0, 0, 255, 255)).setConstantPressure(20);
    const QStringList header{"Name", "Type", "Color", "Pressure"};
    struct Case {
        QStringList row;
        int added;
        const char* name;
    };
    const Case cases[] = {
        {{"Wet", "Constant Pressure", "0_0_255", "20"}, 0, "Wet"},
        {{"Wet", "Constant Pressure", "0_0_255", "21"}, 1, "Wet_modified1"},
        {{"Wet", "Constant Pressure", "0_0_255", "21"}, 0, "Wet_modified1"},
        {{"Wet", "Constant Pressure", "0_0_254", "20"}, 1, "Wet_modified2"},
    };
    for (const Case& c : cases) {
        auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
        kfx::setProvisionalParent(*regime, project); // read for the project, as the table reads it
        const int added = regime->importCsvRow(c.row, header);
        EXPECT_EQ(added, c.added) << c.row.join(",").toStdString();
        // When the row was added, the project's new entry owns the regime, so the unique_ptr must
        // let go or the regime would be deleted twice. When nothing was added, the unique_ptr
        // still owns it and frees it.
        if (added)
            regime.release();
        EXPECT_TRUE(WaterPhysicalDefinition::findByName(*project, c.name));
    }
}

TEST_F(WaterRegimeTest, FileValuesOutOfRangeAreRefusedAndNothingIsImported) {
    const QString unsaturatedHeader = "Name,Type,Color,Water Table Height,Capillary Rise Height,Residual "
                                      "Saturation,Gamma w Factor,a Factor\n";
    struct Case {
        const char* why;
        QString text;
    };
    // Each case breaks one rule, so that a single problem is expected. Text such as "inf" needs a
    // check of its own, because Qt's number parsing accepts it as a valid double; "wet" already
    // fails the parsing.
    const Case cases[] = {
        {"saturation above 1", unsaturatedHeader + "A,in2d::WaterObjectUnsaturated,1_2_3,10,2,1.5,1,0.1\n"},
        {"negative capillary rise",
         unsaturatedHeader + "A,in2d::WaterObjectUnsaturated,1_2_3,10,-2,0.2,1,0.1\n"},
        {"zero factor on gamma w",
         unsaturatedHeader + "A,in2d::WaterObjectUnsaturated,1_2_3,10,2,0.2,0,0.1\n"},
        {"negative a factor", unsaturatedHeader + "A,in2d::WaterObjectUnsaturated,1_2_3,10,2,0.2,1,-0.1\n"},
        {"pressure not a number", "Name,Type,Color,Pressure\nA,Constant Pressure,1_2_3,wet\n"},
        {"pressure not finite", "Name,Type,Color,Pressure\nA,Constant Pressure,1_2_3,inf\n"},
        {"colour above 255", "Name,Type,Color,Pressure\nA,Constant Pressure,256_2_3,1\n"},
        {"zero factor on a potential",
         "Name,Type,Color,Potential,Gamma w Factor\nA,Constant Potential,1_2_3,1,0\n"},
        {"short row", "Name,Type,Color,Pressure\nA,Constant Pressure,1_2_3\n"},
        {"unknown kind", "Name,Type,Color\nA,Seepage solution,1_2_3\n"},
        {"grid the file does not hold", "Name,Type,Color,Function Key\nA,Interpolated Grid,1_2_3,4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A good row before the bad one is taken out again.
        const QString text = "1.0\nName,Type,Color\nGood,Aquiclude,7_7_7\n" + c.text;
        const WaterRegimeTable::Result result = WaterRegimeTable::importText(text, *project);
        EXPECT_EQ(result.problems.size(), 1);
        // An import is all or nothing. The good Aquiclude row and any grids are gone again, and as
        // all cases run on the same project, each one depends on the previous one having left it
        // empty.
        EXPECT_EQ(result.added, 0);
        EXPECT_TRUE(entries().empty());
        EXPECT_EQ(gridCount(), 0);
    }
}

// A file with an "Unsaturated" row imported nothing ("unknown water regime type"): the row is
// skipped and named, and the other rows are read.
TEST_F(WaterRegimeTest, AnUnsaturatedRowIsSkippedAndNamedAndTheRestIsRead) {
    const QString text = "1.0\nName,Type,Color\nClay,Aquiclude,7_7_7\n"
                         "Name,Type,Color,Water Table Height,Capillary Rise Height\n"
                         "Upper,Unsaturated,1_2_3,10,2\n"
                         "Name,Type,Color,Pressure\nWet,Constant Pressure,0_0_255,20\n";
    const WaterRegimeTable::Result result = WaterRegimeTable::importText(text, *project);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join("\n").toStdString();
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.skipped, QStringList{"Line 5: the Unsaturated regime \"Upper\" was skipped."});
    const auto back = entries();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->name(), "Clay");
    EXPECT_EQ(back[1]->name(), "Wet");
}

// Each entry goes through XML on its own, without a project around it, so the entry element has to
// carry its regime completely.
TEST_F(WaterRegimeTest, EntriesWithTheirRegimesRoundTripThroughTheProjectFile) {
    auto& slope = add<in2d::WaterObjectUnsaturated>("Slope", kfx::Color(0, 128, 255, 255));
    slope.setWaterTableHeight(10);
    slope.setResidualSaturation(0.2);
    auto& wet = add<in2d::WaterObjectConstantPressure>("Wet", kfx::Color(0, 0, 255, 255));
    wet.setConstantPressure(20);
    const auto list = entries();
    for (WaterPhysicalDefinition* entry : list) {
        QDomDocument document;
        QDomNode root = document;
        const QDomElement element = entry->xmlElement(document, root, false);
        EXPECT_EQ(element.tagName(), "in2d_WaterPhysicalDefinition");
        WaterPhysicalDefinition read;
        kfx::ReadContext context;
        // Marks the context as the running one for as long as this object lives, so it is declared
        // before reading and kept through applyXml.
        const kfx::ReadContext::Running running(context);
        ASSERT_TRUE(read.readXml(element, true));
        // Reading has two stages: readXml takes in the element, and the entry is examined only
        // after applyXml has completed it.
        read.applyXml();
        ASSERT_TRUE(read.waterObject());
        EXPECT_EQ(read.name(), entry->name());
        EXPECT_EQ(read.waterObject()->classId().typeName(), entry->waterObject()->classId().typeName());
        // Comparing the exported rows checks name, kind, colour and the kind's own values in one
        // go, without a cast to each class.
        EXPECT_EQ(read.waterObject()->exportCsvRow(false), entry->waterObject()->exportCsvRow(false));
    }
}

} // namespace

namespace {

/// The rows the property editor shows for a water regime entry: the entry's own rows, and in place
/// of the row that points to the regime, the regime's rows.
std::vector<std::pair<kfx::PEAttrib*, kfx::Object*>> shownRows(WaterPhysicalDefinition& entry) {
    std::vector<std::pair<kfx::PEAttrib*, kfx::Object*>> rows;
    kfx::PEAttributes own;
    entry.peAttributesFor(own);
    for (kfx::PEAttrib* row : own) {
        // Only a pointer row that is not a link is replaced by its target's rows. Plain rows and
        // links stay rows of the entry.
        if (row->groupType() != kfx::PEAttrib::ObjectPointer || row->isLink()) {
            rows.emplace_back(row, &entry);
            continue;
        }
        // The value is an untyped pointer, so it is turned into the base type first and only then
        // checked as an object. A null or unsuitable target adds no rows.
        auto* target = dynamic_cast<kfx::Object*>(static_cast<kfx::Base*>(row->value(&entry).toPointer()));
        if (!target)
            continue;
        kfx::PEAttributes inner;
        target->peAttributesFor(inner);
        for (kfx::PEAttrib* innerRow : inner)
            rows.emplace_back(innerRow, target);
    }
    return rows;
}

// After the new-regime dialog the regime's value was shown nowhere: the entry's rows held its id,
// type and colour only. Its value is a row of the entry, editable unless the entry is read-only.
TEST_F(WaterRegimeTest, TheEntryShowsItsRegimesValueEditableUnlessTheEntryIsReadOnly) {
    WaterPhysicalDefinition::createDefaultWaterRegimes(*project);
    auto& wet = add<in2d::WaterObjectConstantPressure>("Wet", kfx::Color(10, 20, 30, 255));
    wet.setConstantPressure(20.0);
    const struct {
        const char* name;
        double shown;
        bool readOnly;
    } cases[] = {{"Wet", 20.0, false}, {"Zero Pore Pressure", 0.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaterPhysicalDefinition* entry = WaterPhysicalDefinition::findByName(*project, c.name);
        ASSERT_NE(entry, nullptr);
        kfx::PEAttrib* pressure = nullptr;
        kfx::Object* holder = nullptr;
        // The label is matched by its beginning because the unit follows in the brackets and
        // changes with the unit system.
        for (auto [row, object] : shownRows(*entry))
            if (row->displayName().toQString().startsWith("Constant Pore Pressure ("))
                std::tie(pressure, holder) = std::pair{row, object};
        ASSERT_NE(pressure, nullptr);
        EXPECT_DOUBLE_EQ(pressure->value(holder).toDouble(), c.shown);
        // Read-only can come from the row itself or from the object it is asked about. The same
        // kind of row is editable for "Wet" and locked for the default entry, so both have to be
        // consulted.
        EXPECT_EQ(pressure->isReadOnly() || pressure->isReadOnlyFor(holder), c.readOnly);
    }
    WaterPhysicalDefinition* entry = WaterPhysicalDefinition::findByName(*project, "Wet");
    for (auto [row, object] : shownRows(*entry)) {
        if (row->displayName().toQString().startsWith("Constant Pore Pressure (")) {
            ASSERT_TRUE(row->setValue(object, kfx::Variant(35.0), false));
        }
    }
    // Read through the reference obtained before the edit: the row changes the regime in place and
    // does not replace it.
    EXPECT_DOUBLE_EQ(wet.constantPressure(), 35.0);
}

} // namespace

namespace {

/// The row of that display name among the rows shown for the entry, with the object it reads.
std::pair<kfx::PEAttrib*, kfx::Object*> shownRow(WaterPhysicalDefinition& entry, const QString& name) {
    for (auto [row, object] : shownRows(entry))
        if (row->displayName().toQString() == name)
            return {row, object};
    return {nullptr, nullptr};
}

// After it was made, a grid regime's grid could not be changed: its entry showed an ID, a type
// and a colour only. Its "Function" row names the function and, through " Change...", opens the
// grid dialog on its grid, or on a new 2 x 2 grid of zeros that the project takes in only when
// the dialog accepts it.
TEST_F(WaterRegimeTest, TheGridRegimesFunctionRowOpensItsGridAndKeepsWhatTheDialogAccepts) {
    auto& north = add<in2d::WaterObjectSpatialFunction>("North", kfx::Color(255, 0, 0, 255));
    auto [function, holder] = shownRow(*north.waterPhysicalDefinition(), "Function");
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(holder, &north);
    EXPECT_EQ(function->value(holder).toDisplayString().toQString(),
              "Interpolated grid (bilinear interpolation)");
    EXPECT_FALSE(function->isReadOnly()) << "the row's button is offered";
    // The text of this row only describes the function. Writing to it is ignored, although the row
    // is not read-only, because a read-only row would lose its button.
    function->setValue(holder, kfx::Variant(QStringLiteral("Something else")), false);
    EXPECT_EQ(function->value(holder).toDisplayString().toQString(),
              "Interpolated grid (bilinear interpolation)");
    kfx::BaseObjectFunction* change = function->objectFunction();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->name(), " Change...");
    EXPECT_TRUE(change->checkEnable(&north));

    // Holds copies of the grid's figures, not a pointer, because a grid offered as new may be gone
    // once the dialog is cancelled.
    struct Opened {
        double xOrigin, yOrigin, dx, dy;
        int nx, ny, values;
        bool isNew;
    };
    // The window's grid dialog: it notes what it was opened on and accepts or cancels.
    struct GridWindow : kfx::Messenger {
        std::vector<Opened> opened;
        bool accept = false;
        kfx::GridValues* editGrid(kfx::GridValues& grid, kfx::GridKind, bool isNew) override {
            // Notes the grid as it was handed over, before the change below. A null result means
            // cancelled, and returning the same grid means accepted.
            opened.push_back({grid.xOrigin(), grid.yOrigin(), grid.dx(), grid.dy(), grid.nx(), grid.ny(),
                              static_cast<int>(grid.gridValues()->count()), isNew});
            if (!accept)
                return nullptr;
            // Marks the grid, so that the test can later recognise by its origin of 5 that the
            // accepted grid is the one the regime kept.
            grid.setXOrigin(5.0);
            return &grid;
        }
    } window;
    // Declared after the window, so it is destroyed first and the window outlives its use as
    // messenger.
    vireo::test::MessengerScope shown(window);
    std::vector<Opened>& opened = window.opened;
    bool& accept = window.accept;
    const int before = gridCount();
    // Cancelled on a regime without a grid: still none, and no grid was added.
    change->run(&north);
    ASSERT_EQ(opened.size(), 1u);
    const Opened fresh = opened.back();
    EXPECT_TRUE(fresh.isNew);
    EXPECT_EQ(std::tuple(fresh.xOrigin, fresh.yOrigin, fresh.dx, fresh.dy, fresh.nx, fresh.ny, fresh.values),
              std::tuple(0.0, 0.0, 1.0, -1.0, 2, 2, 4));
    EXPECT_EQ(north.spatialValues(), nullptr);
    EXPECT_EQ(gridCount(), before);

    // Accepted: the new grid is the project's and the regime's.
    accept = true;
    change->run(&north);
    auto* made = dynamic_cast<kfx::GridValues*>(north.spatialValues());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(gridCount(), before + 1);
    EXPECT_DOUBLE_EQ(made->xOrigin(), 5.0);

    // Again: the dialog edits that grid in place.
    change->run(&north);
    // Three runs have opened the dialog three times: cancelled, accepted as new, and now editing.
    // The last one sees the origin of 5, and neither the grid pointer nor the number of grids
    // changes.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_FALSE(opened.back().isNew);
    EXPECT_DOUBLE_EQ(opened.back().xOrigin, 5.0);
    EXPECT_EQ(north.spatialValues(), made);
    EXPECT_EQ(gridCount(), before + 1);
}

// A regime's pressure was shown without a unit and not converted in imperial units, and a
// potential or a height was converted as a volume: each value is shown and read in the unit of
// the user's system, with the unit in its label.
TEST_F(WaterRegimeTest, RegimeValuesAreShownInTheUnitsOfTheUsersSystem) {
    // The stored values are metric and chosen to convert to easy figures: 3.048 m is 10 ft and
    // 6.096 m is 20 ft. The a factor is per pressure, so it converts inversely: 10 becomes 208.854
    // for a pressure, and 1 becomes 1 / 20.8854 = 0.0478803.
    auto& wet = add<in2d::WaterObjectConstantPressure>("Wet", kfx::Color(0, 0, 255, 255));
    wet.setConstantPressure(10.0);
    auto& lake = add<in2d::WaterObjectConstantPotential>("Lake", kfx::Color(1, 2, 3, 255));
    lake.setPotential(3.048);
    auto& slope = add<in2d::WaterObjectUnsaturated>("Slope", kfx::Color(0, 128, 255, 255));
    slope.setWaterTableHeight(6.096);
    slope.setAFactor(1.0);
    const struct {
        WaterPhysicalDefinition* entry;
        const char* label; // before the unit
        const char* metric;
        const char* imperial;
    } cases[] = {
        {wet.waterPhysicalDefinition(), "Constant Pore Pressure (", "10", "208.854"},
        {lake.waterPhysicalDefinition(), "Water Potential (", "3.048", "10"},
        {slope.waterPhysicalDefinition(), "Water Table Height (", "6.096", "20"},
        {slope.waterPhysicalDefinition(), "Unsaturated soil a factor (", "1", "0.0478803"},
    };
    // Puts the unit setting back when the test ends, including when an ASSERT returns early. The
    // settings object is shared by the whole process, so later tests would otherwise run in
    // imperial units.
    struct Imperial {
        ~Imperial() { kfx::Settings::instance()->setImperialUnits(false); }
    } restore;
    for (bool imperial : {false, true}) {
        kfx::Settings::instance()->setImperialUnits(imperial);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (imperial ? " imperial" : " metric"));
            kfx::PEAttrib* found = nullptr;
            kfx::Object* holder = nullptr;
            for (auto [row, object] : shownRows(*c.entry))
                if (row->displayName().toQString().startsWith(QLatin1String(c.label)))
                    std::tie(found, holder) = std::pair{row, object};
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->value(holder).toDisplayString().toQString(), imperial ? c.imperial : c.metric);
        }
    }
}

// Kind texts are matched without regard to case or surrounding blanks, and a class name is
// accepted as well. "Unsaturated" has no class here, which is what makes the table skip such rows,
// while the class name written by the exporter is understood.
TEST_F(WaterRegimeTest, KindTextsNameTheirClassesWhateverTheirCase) {
    const struct {
        const char* text;
        const char* className;
    } cases[] = {
        {"Dry", "in2d::WaterObject"},
        {"constant pressure", "in2d::WaterObjectConstantPressure"},
        {" AQUICLUDE ", "in2d::WaterObjectAquiclude"},
        {"Constant Potential", "in2d::WaterObjectConstantPotential"},
        {"Interpolated Grid", "in2d::WaterObjectSpatialFunction"},
        {"in2d::WaterObjectUnsaturated", "in2d::WaterObjectUnsaturated"},
        {"Unsaturated", ""},
        {"Piezometric Surface", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaterObject::classForKindText(c.text), c.className) << c.text;
}

// The reader knew the kinds only in the language shown, while the rows are written with the
// kinds' own texts: under a translation the program could not read back the file it wrote.
TEST_F(WaterRegimeTest, AFileWrittenUnderATranslationIsReadUnderAnyLanguage) {
    // Stands in for a loaded translation and changes just one text. It reports itself as not
    // empty, although no file was loaded, so that Qt treats it as a translator with content.
    class Italian : public QTranslator {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char* = nullptr,
                          int = -1) const override {
            if (QByteArray(context) == "in2d::WaterObject" && QByteArray(source) == "Constant Pressure")
                return QStringLiteral("Pressione costante");
            // A null string tells Qt that there is no translation, so it goes on to the source
            // text and all other messages stay as they are.
            return QString();
        }
    };
    add<in2d::WaterObjectConstantPressure>("Wet", kfx::Color(0, 0, 255, 255)).setConstantPressure(20);
    QString text;
    {
        Italian italian;
        QCoreApplication::installTranslator(&italian);
        // While the translation is active, the shown text and the kind's own text both lead to the
        // class, so a file with either one can be read.
        EXPECT_EQ(WaterObject::classForKindText("pressione costante"), "in2d::WaterObjectConstantPressure");
        EXPECT_EQ(WaterObject::classForKindText("Constant Pressure"), "in2d::WaterObjectConstantPressure");
        text = WaterRegimeTable::exportText(*project, "1.0");
        // The exported row keeps the kind's own text even though the translator is installed. This
        // makes the file independent of the language it was written in.
        EXPECT_TRUE(text.contains("\nWet,Constant Pressure,0_0_255,20\n")) << text.toStdString();
        clearEntries();
        const WaterRegimeTable::Result read = WaterRegimeTable::importText(text, *project);
        EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join("\n").toStdString();
        EXPECT_EQ(read.added, 1);
        QCoreApplication::removeTranslator(&italian);
    }
    // The second import runs without the translator on the same text, which covers the change of
    // language between writing and reading.
    clearEntries();
    const WaterRegimeTable::Result read = WaterRegimeTable::importText(text, *project);
    EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join("\n").toStdString();
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0]->name(), "Wet");
}

} // namespace
