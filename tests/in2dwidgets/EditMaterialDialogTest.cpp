// The material dialog over the zones being edited: boxes checked, unchecked or partly checked by
// how many zones hold the entry, refused entries locked, single choice for water regimes and
// engineered elements, and OK as one undo step that changes only what was changed.

#include "DialogFixture.h"

#include "in2d/WaterObject.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "lo/PhysicalDefinition.h"
#include "lo/gui/EditMaterialDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// The helpers rely on definitions() and checkBox() running in parallel: entry i belongs to box i.
class EditMaterialDialogTest : public dialogtest::PlaneDialogTest {
protected:
    /// The boxes as "name:state:enabled", state 0 unchecked, 1 partly, 2 checked; the project's
    /// own water regimes are left out.
    static QStringList boxes(const lo::EditMaterialDialog& dialog) {
        QStringList out;
        for (std::size_t i = 0; i < dialog.definitions().size(); ++i) {
            const QCheckBox* box = dialog.checkBox(static_cast<int>(i));
            // Skipped entries still take up an index, so a position in the returned list need not
            // be a valid argument for checkBox. Where built-in regimes may be listed, the tests
            // find their box by name.
            if (isBuiltIn(dialog.definitions()[i]))
                continue;
            // The state is the number of Qt::CheckState, so "Clay:1:1" is a partly checked box
            // that can be clicked and "Nail:0:0" an unchecked one that is locked.
            out << QStringLiteral("%1:%2:%3")
                       .arg(box->text())
                       .arg(box->checkState())
                       .arg(box->isEnabled() ? 1 : 0);
        }
        return out;
    }
    // An entry that is not a lo::PhysicalDefinition fails the cast and counts as not built in, so
    // it stays in the list.
    static bool isBuiltIn(const eng::PhysicalDefinition* d) {
        const auto* analysis = dynamic_cast<const lo::PhysicalDefinition*>(d);
        return analysis && analysis->isReadOnly();
    }
    // Gives the first entry of that name, or null if the dialog does not offer it.
    static QCheckBox* box(const lo::EditMaterialDialog& dialog, const QString& name) {
        for (std::size_t i = 0; i < dialog.definitions().size(); ++i)
            if (dialog.definitions()[i]->name() == name)
                return dialog.checkBox(static_cast<int>(i));
        return nullptr;
    }
    // Clicks the real button, so the test goes through the dialog's own connection for OK instead
    // of calling a method directly.
    static void ok(lo::EditMaterialDialog& dialog) {
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    }
    // The name is set on the water object only; the dialog then shows the entry under that name.
    static in2d::WaterPhysicalDefinition* regime(const QString& name) {
        auto water = std::make_unique<in2d::WaterObject>();
        water->setName(name);
        auto* entry = new in2d::WaterPhysicalDefinition(std::move(water));
        project()->addDefaultPhysicalDefinition(entry);
        return entry;
    }
    // Converts each pointer to the base type the dialog takes; a vector of in2d::Zone pointers
    // would not convert as a whole.
    static std::vector<lo::Zone*> zones(std::initializer_list<in2d::Zone*> list) {
        return std::vector<lo::Zone*>(list.begin(), list.end());
    }
};

TEST_F(EditMaterialDialogTest, OneZoneShowsItsListLocksRefusedEntriesAndOkAppliesTheTicks) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::PhysicalDefinition* clay = soil("Clay");
    in2d::PhysicalDefinition* sand = soil("Sand");
    auto* nail = new planetest::ElementEntry();
    nail->setName(QStringLiteral("Nail"));
    project()->addDefaultPhysicalDefinition(nail);
    in2d::WaterPhysicalDefinition* wet = regime("Wet");
    solid->addPhysicalDefinition(clay);

    // Materials: the water regime is not offered; an engineered element cannot go on a solid.
    {
        lo::EditMaterialDialog dialog(nullptr, zones({solid}), in2d::PhysicalDefinition::buildId(), 0);
        EXPECT_EQ(dialog.windowTitle(),
                  "Edit " + in2d::PhysicalDefinition::buildId().name().toQString() + "(s)");
        // Clay is checked because the solid holds it, Sand is free to choose, and Nail is listed
        // but locked. Wet belongs to the other class id and is missing.
        EXPECT_EQ(boxes(dialog), (QStringList{"Clay:2:1", "Sand:0:1", "Nail:0:0"}));
        EXPECT_FALSE(dialog.isSingleChoice());
        // One click takes Clay off and the next puts Sand on, so OK has to remove and add in the
        // same pass.
        dialog.checkBox(0)->click();
        dialog.checkBox(1)->click();
        ok(dialog);
        EXPECT_EQ(solid->materials(), std::vector<in2d::PhysicalDefinition*>{sand});
    }
    // Water regimes of the same solid.
    {
        // Same solid, but the class id now selects the water regimes, and the materials are no
        // longer offered.
        lo::EditMaterialDialog dialog(nullptr, zones({solid}), in2d::WaterPhysicalDefinition::buildId(), 0);
        EXPECT_EQ(boxes(dialog), QStringList{"Wet:0:1"});
        box(dialog, "Wet")->click();
        ok(dialog);
        EXPECT_EQ(solid->firstWaterPhysicalDefinition(), wet);
    }
    // On a boundary a water regime is refused.
    in2d::Zone* base = boundary(0, 0, 4, 0);
    ASSERT_TRUE(base);
    lo::EditMaterialDialog onBoundary(nullptr, zones({base}), in2d::WaterPhysicalDefinition::buildId(), 0);
    // The refused regime stays visible but locked, as Nail was on the solid.
    EXPECT_EQ(boxes(onBoundary), QStringList{"Wet:0:0"});
}

TEST_F(EditMaterialDialogTest, TwoZonesOneHoldingTheMaterialOpenPartlyCheckedAndOkIsOneUndoStep) {
    in2d::Zone* left = rectangle(0, 0, 4, 2);
    in2d::Zone* right = rectangle(4, 0, 8, 2);
    in2d::PhysicalDefinition* clay = soil("Clay");
    left->addPhysicalDefinition(clay);
    // Steps are counted from here, so whatever drawing the zones and adding the soil recorded does
    // not matter.
    const int before = undo().undoCount();

    lo::EditMaterialDialog dialog(nullptr, zones({left, right}), in2d::PhysicalDefinition::buildId(), 0);
    // One of the two zones holds Clay, which gives state 1.
    EXPECT_EQ(boxes(dialog), QStringList{"Clay:1:1"});
    dialog.checkBox(0)->click(); // partly checked to checked
    ok(dialog);
    // The left zone had Clay already and must hold it once, not twice.
    EXPECT_EQ(left->materials(), std::vector<in2d::PhysicalDefinition*>{clay});
    EXPECT_EQ(right->materials(), std::vector<in2d::PhysicalDefinition*>{clay});
    ASSERT_EQ(undo().undoCount(), before + 1);
    // Steps are indexed from 0, so with a count of before + 1 the newest one sits at index before.
    EXPECT_EQ(undo().undoText(before).toQString(), "Change Material Properties");

    // Unchecking takes it from both; undo brings back both.
    lo::EditMaterialDialog again(nullptr, zones({left, right}), in2d::PhysicalDefinition::buildId(), 0);
    EXPECT_EQ(boxes(again), QStringList{"Clay:2:1"});
    again.checkBox(0)->click();
    ok(again);
    EXPECT_TRUE(left->materials().empty());
    EXPECT_TRUE(right->materials().empty());
    // Undo replaces the current project, so left, right and clay must not be used after this. The
    // zones are looked up afresh through project().
    undo().undo();
    QStringList held;
    for (kfx::Part* part : project()->parts.elements())
        if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && zone->physicalDefinitions())
            for (eng::PhysicalDefinition* d : zone->physicalDefinitions()->elements())
                held << d->name();
    held.removeAll(QString()); // spacers
    // One Clay for each of the two zones; a single one would mean the undo reached only part of
    // the step.
    EXPECT_EQ(held, (QStringList{"Clay", "Clay"}));
}

// Three ways to end the dialog without an effect: OK with no box touched, a tick that is
// cancelled, and a tick confirmed on a locked project whose unlocking is declined.
TEST_F(EditMaterialDialogTest, NothingChangedOrCancelledOrStillLockedRecordsNothing) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    soil("Clay");
    const int before = undo().undoCount();
    const struct {
        const char* what;
        bool tick;
        bool cancel;
        bool locked;
    } cases[] = {{"OK untouched", false, false, false},
                 {"Cancel", true, true, false},
                 {"locked, unlock declined", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project()->setLocked(c.locked);
        // With asking switched on, the change to the locked project raises a question, which the
        // queued answer below declines.
        kfx::Project::askBeforeUnlocking() = true;
        messages.buttonAnswer = 2; // No
        lo::EditMaterialDialog dialog(nullptr, zones({solid}), in2d::PhysicalDefinition::buildId(), 0);
        if (c.tick)
            dialog.checkBox(0)->click();
        if (c.cancel)
            dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        else
            ok(dialog);
        EXPECT_TRUE(solid->materials().empty());
        // An unchanged count matters as much as the unchanged zone: an empty step would give the
        // user an undo that does nothing.
        EXPECT_EQ(undo().undoCount(), before);
        // Unlocked again so that the next case starts from an open project.
        project()->setLocked(false);
    }
}

TEST_F(EditMaterialDialogTest, WaterRegimesAndEngineeredElementsAreASingleChoice) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    regime("Wet");
    regime("Dry");
    soil("Clay");
    soil("Sand");
    // Single choice depends on both values: the same class id gives a single choice with list kind
    // 3 and a free one with 0.
    const struct {
        const char* what;
        kfx::Id classId;
        int listKind;
        bool single;
    } cases[] = {{"water regimes", in2d::WaterPhysicalDefinition::buildId(), 0, true},
                 {"engineered element list", in2d::PhysicalDefinition::buildId(), 3, true},
                 {"materials", in2d::PhysicalDefinition::buildId(), 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lo::EditMaterialDialog dialog(nullptr, zones({solid}), c.classId, c.listKind);
        // The water list offers Wet and Dry; both other lists offer Clay and Sand, so the names
        // follow the case.
        const QString first = c.listKind == 0 && c.single ? "Wet" : "Clay";
        const QString second = c.listKind == 0 && c.single ? "Dry" : "Sand";
        ASSERT_TRUE(box(dialog, first) && box(dialog, second));
        EXPECT_EQ(dialog.isSingleChoice(), c.single);
        // setChecked does not emit clicked, so the first box is merely put in place and the real
        // click on the second one has to enforce the choice.
        box(dialog, first)->setChecked(true);
        box(dialog, second)->click();
        // In a single choice the click clears the first box; among the materials both stay
        // checked.
        EXPECT_EQ(box(dialog, first)->isChecked(), !c.single);
        EXPECT_TRUE(box(dialog, second)->isChecked());
    }
}

} // namespace
