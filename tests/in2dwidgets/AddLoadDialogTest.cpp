// The add-load dialogs: fresh and checked load-case names per kind, the existing load case
// shown, the loads made in every scenario or the one chosen as one undo step, and the refusals.

#include "DialogFixture.h"

#include "eng/FreeLoad.h"
#include "eng/LoadInfo.h"
#include "eng/PressureLoad.h"
#include "kfx/app/Settings.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "lo/gui/AddPressureDialog.h"
#include "ult/LoadCase.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

class AddLoadDialogTest : public dialogtest::PlaneDialogTest {
protected:
    void SetUp() override {
        PlaneDialogTest::SetUp();
        project()->setLoadCaseCount(1);
        kfx::setCurrentLoadCaseIndex(0);
    }
    static eng::LoadInfo* loadCase(int kind, const QString& name, double value = 1.0, int category = 0) {
        eng::LoadInfo* info = eng::LoadInfo::newLoadInfo(kind, name);
        info->setValue(value);
        info->setCategory(category);
        project()->loadInfos().add(info);
        return info;
    }
    /// The loads of the current scenario as "class:load case:direction:adequacy".
    static QStringList loads() {
        QStringList out;
        for (eng::Load* load : project()->currentLoadCase()->loads().elements())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(load->className().toQString(), load->info() ? load->info()->name() : "-")
                       .arg(load->direction())
                       .arg(load->adequacy() ? 1 : 0);
        return out;
    }
    /// The loads of every scenario as "scenario number:class:load case".
    static QStringList scenarioLoads() {
        QStringList out;
        for (int n = 1; n <= project()->loadCaseCount(); ++n)
            for (eng::Load* load : project()->loadCase(static_cast<unsigned>(n))->loads().elements())
                out << QStringLiteral("%1:%2:%3")
                           .arg(n)
                           .arg(load->className().toQString(), load->info() ? load->info()->name() : "-");
        return out;
    }
    static QStringList loadCaseNames() {
        QStringList out;
        for (eng::LoadInfo* info : project()->loadInfos().elements())
            out << QStringLiteral("%1:%2").arg(info->shape()).arg(info->name());
        return out;
    }
    static void ok(lo::AddLoadDialog& dialog) { dialog.buttonBox()->button(QDialogButtonBox::Ok)->click(); }
};

TEST_F(AddLoadDialogTest, ANewLoadCaseGetsTheFirstNameItsKindDoesNotUse) {
    loadCase(1, "Point Load");
    loadCase(1, "Point Load.1");
    loadCase(2, "Point Load.2");
    loadCase(2, "Line Load");
    const struct {
        int kind;
        const char* proposed;
    } cases[] = {{1, "Point Load.2"}, {2, "Line Load.1"}, {3, "Pressure Load"}};
    for (const auto& c : cases) {
        lo::AddLoadDialog dialog(c.kind);
        dialog.show();
        dialog.newButton()->setChecked(true);
        EXPECT_EQ(dialog.nameEdit()->text(), c.proposed) << c.kind;
        EXPECT_EQ(dialog.magnitudeEdit()->text(), "1");
        EXPECT_EQ(dialog.loadTypeBox()->currentText(), "Variable");
        EXPECT_FALSE(dialog.existingBox()->isEnabled());
    }
}

TEST_F(AddLoadDialogTest, ATakenNameIsRefusedAndGivenASuffix) {
    loadCase(1, "Point Load");
    lo::AddLoadDialog dialog(1);
    dialog.show();
    dialog.newButton()->setChecked(true);
    dialog.nameEdit()->setText("point load");
    dialog.validateName();
    EXPECT_EQ(messages.boxes,
              QStringList{"Cannot assign the same name to two or more loads of the same type!"});
    EXPECT_EQ(dialog.nameEdit()->text(), "point load.1");
}

TEST_F(AddLoadDialogTest, UseExistingShowsTheChosenLoadCaseOfTheDialogsKind) {
    loadCase(2, "Shared", 3.0, 0);
    loadCase(1, "Shared", 12.5, 2);
    loadCase(1, "Other", 4.0, 1);
    lo::AddLoadDialog dialog(1, nullptr, geometry::Point(1.5, -2, 0));
    dialog.show();
    EXPECT_EQ(dialog.existingBox()->count(), 2);
    EXPECT_EQ(dialog.existingBox()->currentText(), "Shared");
    EXPECT_EQ(dialog.magnitudeEdit()->text(), "12.5");
    EXPECT_EQ(dialog.loadTypeBox()->currentText(), "Accidental");
    EXPECT_EQ(dialog.positionField(0)->text(), "1.500000");
    EXPECT_EQ(dialog.positionField(1)->text(), "-2.000000");
    EXPECT_FALSE(dialog.positionField(2)->isVisibleTo(&dialog));
    // Back from "Create new:" the existing one shows again.
    dialog.newButton()->setChecked(true);
    dialog.existingButton()->setChecked(true);
    EXPECT_EQ(dialog.magnitudeEdit()->text(), "12.5");
    // A load case made meanwhile is listed at the next showing.
    dialog.hide();
    loadCase(1, "Later");
    dialog.show();
    EXPECT_EQ(dialog.existingBox()->count(), 3);
}

TEST_F(AddLoadDialogTest, OkMakesTheLoadInTheCurrentScenarioAsOneUndoStep) {
    loadCase(1, "Point Load", 5.0);
    const int before = undo().undoCount();
    {
        lo::AddLoadDialog dialog(2, nullptr, geometry::Point(0, 2, 0), geometry::Point(3, 2, 0));
        dialog.show();
        dialog.newButton()->setChecked(true);
        dialog.magnitudeEdit()->setText("7.5");
        dialog.actionTypeBox()->setCurrentIndex(0); // Neutral
        dialog.adequacyBox()->setCurrentIndex(1);   // False
        ok(dialog);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(loadCaseNames(), (QStringList{"1:Point Load", "2:Line Load"}));
    EXPECT_EQ(project()->loadInfos().at(1)->value(), 7.5);
    EXPECT_EQ(project()->loadInfos().at(1)->category(), 1);
    EXPECT_EQ(loads(), QStringList{"eng::LineLoad:Line Load:2:0"});
    auto* line = dynamic_cast<eng::LineLoad*>(project()->currentLoadCase()->loads().at(0));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(undo().undoCount(), before + 1);
    EXPECT_EQ(undo().undoText(before).toQString(), "Add Load");

    lo::AddLoadDialog point(1, nullptr, geometry::Point(1, 1, 0));
    point.show();
    ok(point); // the existing point load case, unfavourable, adequacy true
    EXPECT_EQ(loads(), (QStringList{"eng::LineLoad:Line Load:2:0", "eng::PointLoad:Point Load:1:1"}));
    undo().undo();
    EXPECT_EQ(loads(), QStringList{"eng::LineLoad:Line Load:2:0"});
}

// A position picked with snapping on (a vertex, or the foot on an edge) went through the six
// decimals the fields show: an end on a sloping edge left the edge, and in feet a vertex at 18 m
// became 18.00000002 m. The load takes the picked position while a field shows its proposal, and
// what the user typed where a field was retyped.
TEST_F(AddLoadDialogTest, ThePickedPositionIsTakenWholeUnlessAFieldIsRetyped) {
    const geometry::Point corner(18, 10.5, 0), onSlope(20.123456789123, 11.5617283945615, 0);
    const struct {
        bool imperial;
        const char* typed;
        double typedMetres;
    } cases[] = {{false, "21", 21.0}, {true, "70", 70 * 0.3048}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imperial);
        kfx::Settings::instance()->setImperialUnits(c.imperial);
        lo::AddLoadDialog dialog(2, nullptr, corner, onSlope);
        dialog.show();
        dialog.newButton()->setChecked(true);
        EXPECT_EQ(dialog.positionField(0)->text(), c.imperial ? "59.055118" : "18.000000");
        ok(dialog);
        auto* line = dynamic_cast<eng::LineLoad*>(project()->currentLoadCase()->loads().elements().back());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->x1(), 18.0);
        EXPECT_EQ(line->y1(), 10.5);
        EXPECT_EQ(line->x2(), onSlope.x());
        EXPECT_EQ(line->y2(), onSlope.y());

        lo::AddLoadDialog retyped(2, nullptr, corner, onSlope);
        retyped.show();
        retyped.newButton()->setChecked(true);
        retyped.positionField(2)->setText(QString::fromLatin1(c.typed));
        ok(retyped);
        line = dynamic_cast<eng::LineLoad*>(project()->currentLoadCase()->loads().elements().back());
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->x2(), c.typedMetres) << "typed in the current unit";
        EXPECT_EQ(line->y2(), onSlope.y()) << "the field left alone keeps its picked value";
        EXPECT_EQ(line->x1(), 18.0);
    }
    kfx::Settings::instance()->setImperialUnits(false);
}

// "Use existing" is the start whatever the project holds: with nothing of the dialog's kind the
// list and the fields are empty, and OK says the load could not be made and makes nothing.
TEST_F(AddLoadDialogTest, WithNothingOfItsKindToUseOkRefusesAndMakesNothing) {
    loadCase(2, "Line Load");
    lo::AddLoadDialog dialog(1, nullptr, geometry::Point(1, 1, 0));
    dialog.show();
    EXPECT_EQ(dialog.existingBox()->count(), 0);
    EXPECT_TRUE(dialog.existingButton()->isEnabled());
    EXPECT_TRUE(dialog.existingButton()->isChecked());
    EXPECT_FALSE(dialog.newButton()->isChecked());
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.magnitudeEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.nameEdit()->isEnabled());
    ok(dialog);
    EXPECT_FALSE(dialog.isVisible()) << "the dialog closes all the same";
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].startsWith(
        "Existing load could not be read - new load was not created. Please contact"));
    EXPECT_TRUE(loads().isEmpty());
    EXPECT_EQ(loadCaseNames(), QStringList{"2:Line Load"});
    messages.boxes.clear();

    // Made on "Create new:", the point load case is there to use at the next showing.
    lo::AddLoadDialog made(1, nullptr, geometry::Point(1, 1, 0));
    made.show();
    made.newButton()->setChecked(true);
    EXPECT_EQ(made.nameEdit()->text(), "Point Load");
    ok(made);
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(loads(), QStringList{"eng::PointLoad:Point Load:1:1"});

    // With a load case of its kind "Use existing" shows it; one gone meanwhile is refused.
    lo::AddLoadDialog again(1, nullptr, geometry::Point(1, 1, 0));
    again.show();
    EXPECT_TRUE(again.existingButton()->isEnabled());
    EXPECT_TRUE(again.existingButton()->isChecked());
    eng::LoadInfo* gone = project()->loadInfos().at(1);
    project()->loadInfos().remove(gone);
    ok(again);
    project()->loadInfos().add(gone);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].startsWith(
        "Existing load could not be read - new load was not created. Please contact"));
    EXPECT_EQ(loads().size(), 1);

    lo::AddLoadDialog cancelled(2);
    cancelled.show();
    cancelled.newButton()->setChecked(true);
    cancelled.buttonBox()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(loadCaseNames(), (QStringList{"2:Line Load", "1:Point Load"}));
}

// The proposed name and magnitude were kept when the user clicked into them and typed, so that
// "Surcharge" became "Pressure LoadSurcharge" and 10 became 110; the magnitude had no unit.
TEST_F(AddLoadDialogTest, TypingReplacesTheProposedNameAndMagnitudeWhichShowsItsUnit) {
    const struct {
        int kind;
        const char* unit;
    } kinds[] = {{1, "kN"}, {2, "kN/m"}, {3, "kN/m\u00b2 (kPa)"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        std::unique_ptr<lo::AddLoadDialog> dialog = k.kind == 3 ? std::make_unique<lo::AddPressureDialog>()
                                                                : std::make_unique<lo::AddLoadDialog>(k.kind);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        EXPECT_EQ(dialog->unitLabel()->text(), QString::fromUtf8(k.unit));
        dialog->newButton()->setChecked(true);
        for (auto [field, typed] : {std::pair{dialog->nameEdit(), QString("Surcharge")},
                                    std::pair{dialog->magnitudeEdit(), QString("10")}}) {
            ASSERT_FALSE(field->text().isEmpty()) << "a proposal to replace";
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier,
                              QPoint(field->width() - 4, field->height() / 2));
            QTest::qWait(20);
            QTest::keyClicks(field, typed);
            EXPECT_EQ(field->text(), typed);
        }
        dialog->clickCancel();
    }
}

// A design-code scenario never got a load added later: the load went into the current scenario
// only ("Scenario 1 only (the current scenario; the other scenarios do not get this load)"), and
// no other scenario could be made current while editing. It goes into every scenario unless one
// is chosen, each scenario holding a load of its own, and one undo takes it from all of them.
TEST_F(AddLoadDialogTest, TheLoadGoesIntoEveryScenarioOrTheOneChosenAsOneUndoStep) {
    lo::AddLoadDialog single(1, nullptr, geometry::Point(1, 1, 0));
    single.show();
    EXPECT_FALSE(single.scenarioBox()->isVisibleTo(&single)) << "one scenario: nothing to choose";
    EXPECT_EQ(single.scenarioLabel()->text(), "Scenario 1");
    single.clickCancel();

    project()->setLoadCaseCount(2);
    loadCase(1, "Surcharge", 10.0, 1);
    const int before = undo().undoCount();
    {
        lo::AddLoadDialog dialog(1, nullptr, geometry::Point(1, 1, 0));
        dialog.show();
        ASSERT_TRUE(dialog.scenarioBox()->isVisibleTo(&dialog));
        QStringList items;
        for (int i = 0; i < dialog.scenarioBox()->count(); ++i)
            items << dialog.scenarioBox()->itemText(i);
        EXPECT_EQ(items, (QStringList{"All scenarios", "Scenario 1", "Scenario 2"}));
        EXPECT_EQ(dialog.scenarioBox()->currentText(), "All scenarios");
        EXPECT_EQ(dialog.scenarioLabel()->text(), "Every scenario gets this load: Scenario 1, Scenario 2.");
        ok(dialog);
    }
    EXPECT_EQ(scenarioLoads(), (QStringList{"1:eng::PointLoad:Surcharge", "2:eng::PointLoad:Surcharge"}));
    EXPECT_NE(project()->loadCase(1)->loads().at(0), project()->loadCase(2)->loads().at(0));
    EXPECT_EQ(project()->loadInfos().at(0)->numberOfLoads(), 2) << "both bound to the load case";
    ASSERT_EQ(undo().undoCount(), before + 1);
    EXPECT_EQ(undo().undoText(before).toQString(), "Add Load");
    undo().undo();
    EXPECT_TRUE(scenarioLoads().isEmpty()) << "one undo takes it from every scenario";

    // Scenario 2 alone, chosen while Scenario 1 is the current one.
    ASSERT_EQ(project()->currentLoadCaseNumber(), 1);
    lo::AddLoadDialog dialog(1, nullptr, geometry::Point(1, 1, 0));
    dialog.show();
    dialog.scenarioBox()->setCurrentIndex(dialog.scenarioBox()->findText("Scenario 2"));
    EXPECT_EQ(dialog.scenarioLabel()->text(),
              "Scenario 2 only: Scenario 1 does not get this load. It is drawn while Scenario 2 is shown: "
              "choose its tab above the view.");
    ok(dialog);
    EXPECT_EQ(scenarioLoads(), QStringList{"2:eng::PointLoad:Surcharge"});
    undo().undo();
    EXPECT_TRUE(scenarioLoads().isEmpty());
}

TEST_F(AddLoadDialogTest, TheDialogSaysWhichScenariosGetTheLoad) {
    project()->setLoadCaseCount(3);
    project()->loadCase(3)->makeCurrent();
    const struct {
        const char* choice;
        const char* text;
    } cases[] = {
        {"All scenarios", "Every scenario gets this load: Scenario 1, Scenario 2, Scenario 3."},
        {"Scenario 3", "Scenario 3 only: Scenario 1, Scenario 2 do not get this load."},
        {"Scenario 1", "Scenario 1 only: Scenario 2, Scenario 3 do not get this load. It is drawn while "
                       "Scenario 1 is shown: choose its tab above the view."},
    };
    lo::AddLoadDialog dialog(2, nullptr, geometry::Point(0, 0, 0), geometry::Point(1, 0, 0));
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        dialog.scenarioBox()->setCurrentIndex(dialog.scenarioBox()->findText(c.choice));
        EXPECT_EQ(dialog.scenarioLabel()->text(), c.text);
    }
}

TEST_F(AddLoadDialogTest, PressureNeedsASolidAndMakesOneLoadPerSolid) {
    in2d::Zone* left = rectangle(0, 0, 4, 2);
    in2d::Zone* right = rectangle(4, 0, 8, 2);
    lo::AddPressureDialog dialog;
    dialog.show();
    dialog.newButton()->setChecked(true);
    ok(dialog);
    EXPECT_EQ(messages.boxes, QStringList{"Please apply pressure to at least one solid."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(loadCaseNames().isEmpty());

    const int before = undo().undoCount();
    dialog.applySelection({left, right}, "solid1, solid2", nullptr);
    EXPECT_EQ(dialog.positionText()->text(), "solid1, solid2");
    dialog.newButton()->setChecked(true);
    ok(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(loads(),
              (QStringList{"eng::PressureLoad:Pressure Load:1:1", "eng::PressureLoad:Pressure Load:1:1"}));
    ASSERT_EQ(undo().undoCount(), before + 1);
    EXPECT_EQ(undo().undoText(before).toQString(), "Add Pressure Load");
}

// The pressure dialog hides while solids are picked again ("Change..."): the scenario chosen is
// still chosen when it comes back, and the next use starts on every scenario again.
TEST_F(AddLoadDialogTest, ThePressureDialogKeepsTheScenarioChosenWhilePickingOnly) {
    project()->setLoadCaseCount(2);
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    lo::AddPressureDialog dialog;
    dialog.applySelection({solid}, "solid1", nullptr);
    ASSERT_TRUE(dialog.isVisible());
    dialog.newButton()->setChecked(true);
    dialog.scenarioBox()->setCurrentIndex(dialog.scenarioBox()->findText("Scenario 2"));
    dialog.selectButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    lo::AddPressureToolTipDialog::instance().escapePressed();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.scenarioBox()->currentText(), "Scenario 2");
    ok(dialog);
    EXPECT_EQ(scenarioLoads(), QStringList{"2:eng::PressureLoad:Pressure Load"});

    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        dialog.applySelection({solid}, "solid1", nullptr);
        EXPECT_EQ(dialog.scenarioBox()->currentText(), "All scenarios");
        dialog.scenarioBox()->setCurrentIndex(1);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    dialog.applySelection({solid}, "solid1", nullptr);
    EXPECT_EQ(dialog.scenarioBox()->currentText(), "All scenarios");
    dialog.clickCancel();
    kfx::shownSelection().clear();
}

// OK pressed while the name of a new load case still had the focus (its shortcut leaves the focus
// where it is) made the load case and closed the dialog; the name field then lost the focus, was
// checked again and found its name taken by the load case just made: "Cannot assign the same
// name..." followed a load that was added as asked.
TEST_F(AddLoadDialogTest, OkFromTheNameFieldMakesTheLoadWithoutCallingTheNameTaken) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    lo::AddPressureDialog dialog;
    dialog.applySelection({solid}, "solid1", nullptr);
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.newButton()->setChecked(true);
    dialog.nameEdit()->setFocus();
    dialog.nameEdit()->selectAll();
    QTest::keyClicks(dialog.nameEdit(), "Surcharge");
    ASSERT_TRUE(dialog.nameEdit()->hasFocus());
    ok(dialog);
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('|').toStdString();
    EXPECT_EQ(loadCaseNames(), QStringList{"3:Surcharge"});
    EXPECT_EQ(scenarioLoads(), QStringList{"1:eng::PressureLoad:Surcharge"});
}

/// An owner that records what the tool tip hands back.
class RecordingOwner : public lo::SelectorToolTipOwner {
public:
    void showOwner() override { ++shown; }
    void applySelection(const std::vector<lo::Zone*>& solids, const QString& text, void*) override {
        picked = solids;
        names = text;
        ++applied;
    }
    void selectionStarted(void*) override { ++started; }
    int shown = 0, applied = 0, started = 0;
    std::vector<lo::Zone*> picked;
    QString names;
};

TEST_F(AddLoadDialogTest, PickingKeepsOnlySolidsAndEndsByOkOrCancel) {
    in2d::Zone* solid = rectangle(0, 0, 4, 2);
    in2d::Zone* base = boundary(0, 0, 4, 0);
    ASSERT_TRUE(solid && base);
    lo::AddPressureToolTipDialog& tip = lo::AddPressureToolTipDialog::instance();
    RecordingOwner owner;
    tip.escapePressed(); // nothing while hidden
    EXPECT_EQ(owner.shown, 0);

    // Cancel with the return flag false shows the owner again.
    tip.toggle(&owner, false, nullptr);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(owner.started, 1);
    tip.escapePressed();
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(owner.shown, 1);

    // While picking only solids can be selected at all; OK hands them back, and the selection
    // takes every kind again afterwards, with the entries it had before.
    kfx::Selection& selection = kfx::shownSelection();
    const std::vector<kfx::Selection::TypeFilter> entries = selection.typeFilter();
    tip.toggle(&owner, true, nullptr);
    selection.clear();
    EXPECT_FALSE(selection.allTypes());
    EXPECT_TRUE(selection.select(solid));
    EXPECT_FALSE(selection.select(base)) << "a boundary is refused";
    EXPECT_FALSE(selection.contains(base));
    tip.enterPressed();
    EXPECT_EQ(owner.applied, 1);
    EXPECT_EQ(owner.picked, std::vector<lo::Zone*>{solid});
    EXPECT_EQ(owner.names, solid->idString().toQString());
    EXPECT_TRUE(selection.allTypes());
    EXPECT_TRUE(selection.typeFilter() == entries);
    selection.clear();
    EXPECT_TRUE(selection.select(base));
    selection.clear();

    // Whatever else is selected while picking (a selection that takes every kind, here) is let go
    // as the list is refreshed.
    tip.toggle(&owner, true, nullptr);
    selection.setAllTypes(true);
    selection.select(solid);
    selection.select(base);
    EXPECT_FALSE(selection.contains(base));
    tip.escapePressed();
    EXPECT_TRUE(selection.typeFilter() == entries);
    selection.clear();

    // Select All; the form's action while picking ends it without telling the owner.
    tip.toggle(&owner, true, nullptr);
    tip.selectAllSolids();
    EXPECT_EQ(tip.solidsText()->toPlainText(), solid->idString().toQString());
    tip.toggle(&owner, true, nullptr);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(owner.applied, 1);
    EXPECT_EQ(owner.shown, 1);
    kfx::shownSelection().clear();
}

} // namespace
