// The snap and grid settings page, as the Draw Settings dialog and as a wizard page, in the form
// with the stand-in viewer.

#include "FormFixture.h"

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Messenger.h"
#include "kfx/gui/ShownSelection.h"
#include "ovk/ConstructLinesWizard.h"
#include "ovk/ConstructionLinesSnapGridTab.h"
#include "ovk/NewPointCoordinats.h"
#include "ovk/SelectionFilterDialog.h"
#include "ovk/ViewWizardPage.h"
#include "so/ViewSettings.h"

#include "geometry/Point.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>

namespace {

class DrawSettingsMessages : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString&) override {}
    QStringList boxes;
};

class DrawSettings : public ovktest::FormTest {
protected:
    void SetUp() override {
        kfx::ActionsStack::resetProcessState();
        FormTest::SetUp();
        so::ViewSettings::resetRun();
        kfx::Application::setMessenger(&messages);
    }
    void TearDown() override {
        kfx::Application::setMessenger(nullptr);
        so::ViewSettings::resetRun();
        FormTest::TearDown();
    }
    static QVariant stored(const char* key) {
        return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(key)));
    }
    DrawSettingsMessages messages;
};

TEST_F(DrawSettings, ValidationRefusesEmptyExtentsAndSpacingsOrIntervalsNotAboveZero) {
    ovk::ConstructionLinesSnapGridTab page;
    const QString extents =
        "Minimum grid co-ordinates cannot be larger than or equal to maximum co-ordinates - "
        "please amend.";
    const QString spacing = "Major gridline spacing must be greater than zero - please amend.";
    const QString intervals = "Minor gridline intervals must be greater than zero - please amend.";
    struct Case {
        QStringList fields; // x min, y min, x max, y max, x spacing, y spacing, x intervals, y intervals
        QString message;
    };
    const Case cases[] = {
        {{"0", "0", "0", "5", "1", "1", "10", "10"}, extents},
        {{"0", "6", "5", "5", "1", "1", "10", "10"}, extents},
        {{"0", "0", "5", "5", "0", "1", "10", "10"}, spacing},
        {{"0", "0", "5", "5", "1", "-2", "10", "10"}, spacing},
        {{"0", "0", "5", "5", "1", "1", "0", "10"}, intervals},
        {{"0", "0", "5", "5", "1", "1", "10", "many"}, intervals},
        {{"0", "0", "5", "5", "1", "1", "10", "10"}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.join(' ').toStdString());
        const QList<QLineEdit*> fields = {page.lineEditExtentXMin,      page.lineEditExtentYMin,
                                          page.lineEditExtentXMax,      page.lineEditExtentYMax,
                                          page.lineEditXSpacing,        page.lineEditYSpacing,
                                          page.lineEditXMinorIntervals, page.lineEditYMinorIntervals};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(c.fields[i]);
        messages.boxes.clear();
        EXPECT_EQ(page.validateInput(), c.message.isEmpty());
        EXPECT_EQ(messages.boxes, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// With nothing stored the dialog shows the defaults; a stored sensitivity of 0.25 shows as 2 on
// the slider and is saved as 0.2.
TEST_F(DrawSettings, StoredValuesAndDefaultsAreShownAndTheSliderSavesTenths) {
    ovk::ConstructionLinesSnapGridTab page;
    page.updateData();
    EXPECT_TRUE(page.groupBoxSnap->isChecked());
    EXPECT_TRUE(page.checkBoxPoint->isChecked());
    EXPECT_TRUE(page.checkBoxLine->isChecked());
    EXPECT_TRUE(page.checkBoxGrid->isChecked());
    EXPECT_FALSE(page.checkBoxPerpendicular->isChecked());
    EXPECT_FALSE(page.checkBoxIntersection->isChecked());
    EXPECT_EQ(page.snapMarkerSizeSlider->value(), 1);
    EXPECT_EQ(page.snapSensitivitySlider->value(), 1);
    EXPECT_FALSE(page.groupBoxGrid->isChecked());
    EXPECT_EQ(page.lineEditXSpacing->text(), "0.2");
    EXPECT_EQ(page.lineEditYMinorIntervals->text(), "4");

    page.viewSettings().store(QStringLiteral("snapSensitivity"), 0.25);
    page.updateData();
    EXPECT_EQ(page.snapSensitivitySlider->value(), 2);
    page.saveData();
    EXPECT_DOUBLE_EQ(stored("snapSensitivity").toDouble(), 0.2);
}

// The wizard's start values, saved: every key holds them, the grid is shown for this run only
// (nothing stored), and the form's SNAP toggle follows. Turning the grid off takes the Grid snap
// type's box out of use without unchecking it.
TEST_F(DrawSettings, TheWizardsStartValuesAreSavedAndTheGridIsShownForThisRunOnly) {
    ovk::ConstructionLinesSnapGridTab page;
    form->mainWindow->snapAction()->setChecked(false);
    page.setDefaults();
    ASSERT_TRUE(page.validateInput());
    page.saveData();
    EXPECT_EQ(stored("snapTypes").toInt(), 2 | 4 | 8 | 16 | 32);
    EXPECT_DOUBLE_EQ(stored("snapSensitivity").toDouble(), 0.5);
    EXPECT_EQ(stored("snapMarkerSize").toInt(), 3);
    EXPECT_DOUBLE_EQ(stored("xSpacing").toDouble(), 1.0);
    EXPECT_EQ(stored("yIntervals").toInt(), 10);
    EXPECT_DOUBLE_EQ(stored("maxExtentX").toDouble(), 5.0);
    EXPECT_FALSE(stored("autoCalculateExtents").toBool());
    EXPECT_TRUE(page.viewSettings().flag(QStringLiteral("showGrid"), false));
    EXPECT_FALSE(stored("showGrid").isValid());
    EXPECT_TRUE(form->mainWindow->snapAction()->isChecked());

    page.groupBoxGrid->setChecked(false);
    EXPECT_FALSE(page.checkBoxGrid->isEnabled());
    page.saveData();
    EXPECT_TRUE(stored("snapTypes").toInt() & 16);
    EXPECT_FALSE(page.viewSettings().flag(QStringLiteral("showGrid"), true));
}

// The form's "Settings..." opens the page as the Draw Settings dialog; OK on an invalid page keeps
// it open, OK on a valid one saves it as one undo step.
TEST_F(DrawSettings, TheDialogSavesOnlyValidInputAsOneUndoStep) {
    kfx::ActionsStack& undo = kfx::ActionsStack::instance();
    const int steps = undo.undoCount();
    bool stayedOpen = false;
    auto answered = ovktest::answerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::ViewWizardPage*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Draw Settings");
        auto* page = static_cast<ovk::ConstructionLinesSnapGridTab*>(dialog->page());
        page->lineEditXSpacing->setText("0");
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
        stayedOpen = dialog->isVisible();
        page->lineEditXSpacing->setText("0.5");
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    form->drawSettingsAction->trigger();
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(stayedOpen);
    EXPECT_DOUBLE_EQ(stored("xSpacing").toDouble(), 0.5);
    EXPECT_EQ(undo.undoCount(), steps + 1);
}

// The construct lines wizard: opened again it is one fresh wizard at the start values; Finish
// with empty extents keeps it open and saves nothing; Finish on the untouched pages saves the
// start values and closes it.
TEST_F(DrawSettings, TheConstructLinesWizardSavesOnlyAValidDrawPage) {
    kfx::Settings::qSettings().setValue(QStringLiteral("/defaultOptions/showTip"), false);
    kfx::Settings::instance()->loadShowTip();
    form->viewConstructionLineWizard();
    ovk::ConstructLinesWizard* first = form->constructLinesWizard();
    ASSERT_NE(first, nullptr);
    first->drawPage()->lineEditXSpacing->setText("7");
    form->viewConstructionLineWizard();
    ovk::ConstructLinesWizard* wizard = form->constructLinesWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(form->mainWindow->findChildren<ovk::ConstructLinesWizard*>().size(), 1);
    EXPECT_EQ(wizard->windowTitle(), " Empty Project");
    EXPECT_EQ(wizard->drawPage()->lineEditXSpacing->text(), "1");
    wizard->show();

    wizard->drawPage()->lineEditExtentXMax->setText("0");
    wizard->buttonFinish->click();
    EXPECT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(stored("snapTypes").isValid()) << "nothing saved";

    wizard->drawPage()->lineEditExtentXMax->setText("5");
    wizard->buttonFinish->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(stored("snapTypes").toInt(), 62);
    EXPECT_DOUBLE_EQ(stored("xSpacing").toDouble(), 1.0);
    EXPECT_EQ(stored("xIntervals").toInt(), 10);
}

// A typed point lands where it was typed. The dialog once rounded what was typed to its decimals
// (3.14159 became 3.14), read a field without a number as 0, and showed its proposal in the plain
// number format while it read the user's own, so that with a decimal comma the proposal read back
// as 0.
TEST_F(DrawSettings, ATypedPointLandsWhereItWasTypedAndTextThatIsNoNumberIsRefused) {
    Ui::NewPointCoordinats::setDecimals(2);
    struct Case {
        QLocale locale;
        const char* shownX;
        const char* shownY;
    } cases[] = {{QLocale::c(), "2.13", "-2.13"},
                 {QLocale(QLocale::German, QLocale::Germany), "2,13", "-2,13"}};
    const QLocale before;
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        geometry::Point point(2.125, -2.125, 0.0);
        Ui::NewPointCoordinats dialog(nullptr);
        dialog.setPoint(&point);
        EXPECT_EQ(dialog.field(0)->text(), QString::fromLatin1(c.shownX));
        EXPECT_EQ(dialog.field(1)->text(), QString::fromLatin1(c.shownY));
        dialog.on_pushButton_clicked();
        EXPECT_TRUE(dialog.isAccepted());
        EXPECT_DOUBLE_EQ(point.x(), 2.13) << "the proposal, as shown";
        EXPECT_DOUBLE_EQ(point.y(), -2.13);

        geometry::Point typed(1.5, 1.0, 0.0);
        Ui::NewPointCoordinats second(nullptr);
        second.setPoint(&typed);
        second.field(0)->setText(c.locale.toString(3.14159, 'g', 6));
        messages.boxes.clear();
        second.field(1)->setText(QStringLiteral("abc"));
        second.on_pushButton_clicked();
        EXPECT_FALSE(second.isAccepted());
        EXPECT_EQ(messages.boxes, QStringList{"\"abc\" is not a coordinate - please amend."});
        EXPECT_DOUBLE_EQ(typed.y(), 1.0) << "nothing is written while a field holds no number";
        second.field(1)->setText(QStringLiteral("4"));
        second.on_pushButton_clicked();
        EXPECT_TRUE(second.isAccepted());
        EXPECT_DOUBLE_EQ(typed.x(), 3.14159) << "as typed, not rounded";
        EXPECT_DOUBLE_EQ(typed.y(), 4.0);
    }
    QLocale::setDefault(before);
}

// A filter that leaves no kind selectable is refused before any of it is written. It was written
// and then refused, so that a Cancel after the message left nothing selectable in the view.
TEST_F(DrawSettings, ASelectionFilterWithNoKindIsRefusedAndChangesNothing) {
    kfx::Selection& selection = kfx::shownSelection();
    selection.clearTypes();
    selection.addType({true, kfx::Point::buildId(), nullptr});
    selection.addType({true, kfx::StraightLine::buildId(), nullptr});
    selection.setAllTypes(true);
    const auto enabled = [&selection] {
        QList<bool> flags;
        for (const kfx::Selection::TypeFilter& entry : selection.typeFilter())
            flags << entry.enabled;
        return flags;
    };
    {
        ovk::SelectionFilterDialog dialog(nullptr);
        ASSERT_EQ(dialog.typeCheckBoxes().size(), 2u);
        dialog.selectAllBox()->setChecked(false);
        for (QCheckBox* box : dialog.typeCheckBoxes())
            box->setChecked(false);
        messages.boxes.clear();
        dialog.ok();
        EXPECT_EQ(messages.boxes, QStringList{"You must select at least one type."});
        EXPECT_TRUE(selection.allTypes()) << "nothing of the refused choice is written";
        EXPECT_EQ(enabled(), (QList<bool>{true, true}));
        dialog.cancel();
    }
    {
        ovk::SelectionFilterDialog dialog(nullptr);
        dialog.selectAllBox()->setChecked(false);
        dialog.typeCheckBoxes()[1]->setChecked(false);
        dialog.ok();
        EXPECT_FALSE(selection.allTypes());
        EXPECT_EQ(enabled(), (QList<bool>{true, false}));
    }
    selection.clearTypes();
    selection.setAllTypes(true);
}

} // namespace
