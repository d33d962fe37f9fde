// The material dialog of a plane zone: the project's entries of the asked class ticked where the
// zone's list holds them, the refused ones locked, and OK changing the list by the ticks.

#include "in2d/plane/PlaneFixture.h"

#include "in2d/WaterObject.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterRegistration.h"
#include "in2d/gui/EditMaterialDialog.h"

#include <QListWidget>

namespace {

class EditMaterialDialogTest : public planetest::PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        in2d::registerWaterClasses();
    }
    /// The rows as "name:ticked:enabled".
    static QStringList rows(const in2d::EditMaterialDialog& dialog) {
        QStringList out;
        for (int i = 0; i < dialog.list()->count(); ++i) {
            const QListWidgetItem* item = dialog.list()->item(i);
            out << QStringLiteral("%1:%2:%3")
                       .arg(item->text())
                       .arg(item->checkState() == Qt::Checked ? 1 : 0)
                       .arg(item->flags().testFlag(Qt::ItemIsEnabled) ? 1 : 0);
        }
        return out;
    }
    static void tick(in2d::EditMaterialDialog& dialog, int row, bool on) {
        dialog.list()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(EditMaterialDialogTest, TicksShowTheListRefusedEntriesAreLockedAndOkAppliesTheTicks) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::PhysicalDefinition* clay = soil("Clay");
    in2d::PhysicalDefinition* sand = soil("Sand");
    element();
    auto regime = std::make_unique<in2d::WaterObject>();
    regime->setName("Wet");
    auto* wet = new in2d::WaterPhysicalDefinition(std::move(regime));
    project->addDefaultPhysicalDefinition(wet);
    solid->addPhysicalDefinition(clay);

    // Materials: the water regime is not offered; an engineered element cannot go on a solid.
    in2d::EditMaterialDialog materials(*solid, {&in2d::PhysicalDefinition::buildId(), 0, false});
    EXPECT_EQ(rows(materials), (QStringList{"Clay:1:1", "Sand:0:1", "Nail:0:0"}));
    tick(materials, 0, false);
    tick(materials, 1, true);
    materials.apply();
    EXPECT_EQ(solid->materials(), std::vector<in2d::PhysicalDefinition*>{sand});

    // Water regimes of the same solid.
    in2d::EditMaterialDialog water(*solid, {&in2d::WaterPhysicalDefinition::buildId(), 0, true});
    EXPECT_EQ(rows(water), QStringList{"Wet:0:1"});
    tick(water, 0, true);
    water.apply();
    EXPECT_EQ(solid->firstWaterPhysicalDefinition(), wet);
    EXPECT_EQ(solid->waterRegimeColumnText().toQString(), "Wet");

    // On a boundary a water regime is refused.
    in2d::Zone* base = boundary(0, 0, 4, 0);
    ASSERT_TRUE(base);
    in2d::EditMaterialDialog boundaryWater(*base, {&in2d::WaterPhysicalDefinition::buildId(), 0, true});
    EXPECT_EQ(rows(boundaryWater), QStringList{"Wet:0:0"});

    in2d::registerEditMaterialDialog();
    EXPECT_TRUE(static_cast<bool>(lo::Zone::editMaterialDialog()));
    lo::Zone::editMaterialDialog() = nullptr;
    solid->clearPhysicalDefinitions(static_cast<eng::PhysicalDefinition*>(nullptr));
}

} // namespace
