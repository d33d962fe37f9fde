// The DXF import options: the warning about a doubtful extent, the proposed translation read back
// at full precision, the unit text and the chosen layers given back by their names as read.

#include "lo/gui/DxfImportDlg.h"
#include "DialogFixture.h"
#include "dxf/DxfUnits.h"
#include "dxf/ImportedShapes.h"
#include "kfx/app/Settings.h"
#include "lo/DxfConverter.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Takes the lower left corner, then the upper right, both at z = 0: box(5000, 0, 5010, 10) is 10
// wide and 10 high, with its left edge at x = 5000.
kfx::BoundingBox box(double x0, double y0, double x1, double y1) { return {x0, y0, 0, x1, y1, 0}; }

// Each case gets a dialog of its own, so neither a typed value nor the state of the geometry group
// carries over from one extent to the next.
TEST(DxfImportDlgTest, DoubtfulExtentsWarnAndProposeMovingTheCornerToTheOrigin) {
    const struct {
        const char* what;
        kfx::BoundingBox extent;
        const char* issue; // empty: no warning
        // The expected move is minus the lower left corner, whichever part of the extent is in
        // doubt: the box 0.5 high at (1, 2) is doubted for its size only, yet the proposal is -1,
        // -2. The 2000 wide one already starts at the origin, so its move is 0, 0.
        double translateX, translateY;
    } cases[] = {{"2000 wide", box(0, 0, 2000, 10), "dimensions", 0, 0},
                 {"10 wide at x = 5000", box(5000, 0, 5010, 10), "origin", -5000, 0},
                 {"0.5 high", box(1, 2, 11, 2.5), "dimensions", -1, -2},
                 {"far and huge", box(5000, 5000, 8000, 5010), "dimensions and origin", -5000, -5000},
                 {"10 by 10 at the origin", box(0, 0, 10, 10), "", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lo::DxfImportDlg dialog;
        dialog.setBoundingBox(c.extent);
        const bool warned = *c.issue != '\0';
        EXPECT_EQ(dialog.warningLabel()->isVisibleTo(&dialog), warned);
        if (warned) {
            // The closing tag is part of the match, so a warning about "dimensions and origin"
            // cannot pass where only "dimensions" is expected.
            EXPECT_TRUE(dialog.warningLabel()->text().contains(
                QStringLiteral("please check %1.</b>").arg(QLatin1String(c.issue))))
                << dialog.warningLabel()->text().toStdString();
        }
        // setBoundingBox ticks the geometry group by itself when it warns and leaves it off
        // otherwise. Later tests that use a harmless box therefore have to tick the group before
        // the fields count.
        EXPECT_EQ(dialog.editGeometry(), warned);
        EXPECT_EQ(dialog.translateX(), c.translateX);
        EXPECT_EQ(dialog.translateY(), c.translateY);
        EXPECT_EQ(dialog.scaleFactor(), 1.0);
        // Off and on again: the fields read 0.0, then the proposal.
        dialog.editGeometryGroup()->setChecked(false);
        EXPECT_EQ(dialog.translateXField()->text(), "0.0");
        dialog.editGeometryGroup()->setChecked(true);
        // Unticking must not lose the proposal: for the box at x = 5000 the field goes to 0.0 and
        // the value comes back as -5000. The harmless box has its group on for the first time here
        // and reads 0.
        EXPECT_EQ(dialog.translateX(), c.translateX);
    }
}

TEST(DxfImportDlgTest, TheProposalIsReadAtFullPrecisionAndAnythingElseAsTyped) {
    lo::DxfImportDlg dialog;
    // Has more decimals than the field shows, so the shown text and the proposed value are
    // different numbers.
    const double minX = 5000.123456789012;
    dialog.setBoundingBox(box(minX, 0, minX + 10, 10));
    EXPECT_EQ(dialog.translateXField()->text(), "-5000.12346");
    // The comparison is exact. Parsing the shown -5000.12346 would miss the corner by about
    // 0.000003, so the value has to come from the kept proposal and not from the text.
    EXPECT_EQ(dialog.translateX(), -minX);
    // The proposal is recognised by its text, not by its value: "-5000.12346" gives the
    // full-precision number even after "-12.5" has replaced it, while "-5000.123460" is the same
    // number written differently and is read as typed. Empty text and "x" read as 0.
    const struct {
        const char* typed;
        double read;
    } cases[] = {
        {"-12.5", -12.5}, {"-5000.12346", -minX}, {"-5000.123460", -5000.12346}, {"", 0.0}, {"x", 0.0}};
    for (const auto& c : cases) {
        dialog.translateXField()->setText(QLatin1String(c.typed));
        EXPECT_EQ(dialog.translateX(), c.read) << c.typed;
    }
    dialog.scaleField()->setText(QString());
    // An empty scale reads as 0 and does not fall back to 1. The reader only converts; refusing
    // the 0 is the work of geometryProblem.
    EXPECT_EQ(dialog.scaleFactor(), 0.0);
}

TEST(DxfImportDlgTest, TheUnitTextNamesTheDrawingsUnitOrTheOneUsedForAUnitlessDrawing) {
    dxf::ImportedShapes drawing;
    lo::DxfImportDlg dialog;
    drawing.units = 6;
    dialog.setUnits(drawing);
    // The unit's name comes from insUnitsName on both sides, so this checks the sentence around it
    // and not the name itself.
    EXPECT_EQ(dialog.unitLabel()->text(),
              QStringLiteral("Unit used in DXF file is %1.").arg(dxf::insUnitsName(6)));
    drawing.units = 0;
    // Written explicitly, since the unit named for a unitless drawing follows this setting and
    // this test has no fixture that clears the settings first.
    kfx::Settings::qSettings().setValue(kfx::Settings::key("isImperialUnits"), false);
    dialog.setUnits(drawing);
    EXPECT_EQ(dialog.unitLabel()->text(), "The DXF file is unitless, metres will be used by default.");
}

TEST(DxfImportDlgTest, ChosenLayersReachTheImportByTheirNamesAsRead) {
    dxf::ImportedShapes drawing;
    // The empty and the blank name are shown alike, and " Wall " is shown trimmed, so the shown
    // text is not enough to find the layer again.
    const QStringList layers{"Soil", "", "  ", " Wall "};
    lo::DxfImportOptions options = lo::DxfImportOptions::proposed(box(5000, 0, 5010, 10), layers);
    QStringList shown;
    // runDxfImportDialog blocks until the dialog is closed. The timer is queued before the call
    // and fires inside the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<lo::DxfImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int row = 0; row < dialog->layerList()->count(); ++row)
            shown << dialog->layerList()->item(row)->text();
        dialog->layerList()->item(0)->setCheckState(Qt::Unchecked);
        dialog->constructionLinesButton()->setChecked(true);
        dialog->accept();
    });
    ASSERT_TRUE(lo::runDxfImportDialog(drawing, box(5000, 0, 5010, 10), layers, options, nullptr));
    EXPECT_EQ(shown, (QStringList{"Soil", "Unnamed Layer", "Unnamed Layer", "Wall"}));
    // Only "Soil" was unticked. The other three come back untrimmed and in order, with neither
    // blank name turned into "Unnamed Layer".
    EXPECT_EQ(options.selectedLayers, (QStringList{"", "  ", " Wall "}));
    EXPECT_FALSE(options.loopsAsSolids);
    EXPECT_TRUE(options.editGeometry);
    EXPECT_EQ(options.translateX, -5000.0);

    // Closing a dialog rejects it, so the call has to report false, just as for Cancel.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(lo::runDxfImportDialog(drawing, box(0, 0, 1, 1), layers, options, nullptr));
}

TEST(DxfImportDlgTest, AFieldThatIsNotANumberIsNamedAndNothingIsReadAsZero) {
    struct Case {
        const char* x;
        const char* y;
        const char* scale;
        const char* named; // in the problem; empty: accepted
    };
    // "-" and "1e" are numbers left half typed. Zero is accepted as a translation but not as a
    // scale, and a negative translation is fine. Each refused row has one bad field, so the name
    // found in the problem must be that field's.
    const Case cases[] = {
        {"0.0", "0.0", "1.0", ""},           {"-", "0.0", "1.0", "x translation"},
        {"0.0", "", "1.0", "y translation"}, {"0.0", "0.0", "1e", "Scale factor"},
        {"0.0", "0.0", "0", "Scale factor"}, {"-2.5", "3", "0.5", ""},
    };
    for (const Case& c : cases) {
        lo::DxfImportDlg dialog;
        dialog.setBoundingBox(box(0, 0, 10, 10));
        dialog.editGeometryGroup()->setChecked(true);
        dialog.translateXField()->setText(c.x);
        dialog.translateYField()->setText(c.y);
        dialog.scaleField()->setText(c.scale);
        const QString problem = dialog.geometryProblem();
        if (*c.named == 0)
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(c.named)) << c.x << " " << c.y << " " << c.scale;
        // Off, the fields are not used.
        dialog.editGeometryGroup()->setChecked(false);
        // Holds for the rows refused above as well: bad text left in a field that is switched off
        // must not block the import.
        EXPECT_TRUE(dialog.geometryProblem().isEmpty());
    }
}

// The scale is taken as typed or refused by name with its range: a text that is no number, 0 or
// one past the field's largest either way never becomes another scale; a negative one turns the
// drawing about the origin, as the field allows.
TEST(DxfImportDlgTest, AScaleThatIsNoNumberOrZeroIsRefusedByNameWithItsRange) {
    // Reading and judging are separate: "2e7" is read as 2e7 by scaleFactor and refused only by
    // geometryProblem, while 1e7, the limit itself, is taken. "3..5" reads as 0 and not as 3, and
    // "-0" equals 0.0 in the comparison.
    const struct {
        const char* typed;
        double read; // by scaleFactor
        bool taken;
    } cases[] = {{"abc", 0.0, false},    {"0", 0.0, false},   {"-0", 0.0, false},
                 {"3..5", 0.0, false},   {"", 0.0, false},    {"2e7", 2e7, false},
                 {"-2e7", -2e7, false},  {"0.001", 0.001, true}, {"1e7", 1e7, true},
                 {"2.5", 2.5, true},     {"-1", -1.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        lo::DxfImportDlg dialog;
        dialog.setBoundingBox(box(0, 0, 10, 10));
        dialog.editGeometryGroup()->setChecked(true);
        dialog.scaleField()->setText(c.typed);
        EXPECT_EQ(dialog.scaleFactor(), c.read);
        const QString problem = dialog.geometryProblem();
        if (c.taken) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            continue;
        }
        EXPECT_TRUE(problem.startsWith("Scale factor: ")) << problem.toStdString();
        // An empty field has nothing to quote, so it gets its own wording; any other text is
        // repeated as typed, for example "3..5" in quotes.
        EXPECT_TRUE(problem.contains(*c.typed ? QStringLiteral("\"%1\" is refused").arg(c.typed)
                                              : QStringLiteral("the field is empty")))
            << problem.toStdString();
        EXPECT_TRUE(problem.endsWith("Enter a number other than 0 from -1e+07 to 1e+07."))
            << problem.toStdString();
    }
}

TEST(DxfImportDlgTest, AScaleOfZeroIsRefusedAndTheDialogShownAgain) {
    dxf::ImportedShapes drawing;
    lo::DxfImportOptions options;
    int shown = 0;
    // A std::function held by name, because the answer queues itself again; the captured
    // references stay valid while the modal call below runs.
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<lo::DxfImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Gives an empty text, then "0", then "2". The group need not be ticked here, since the
        // box at x = 5000 is doubtful and has it on already.
        dialog->scaleField()->setText(++shown == 1 ? "" : shown == 2 ? "0" : "2");
        if (shown < 3) // answered again once refused (no application here, so no message box)
            QTimer::singleShot(0, answer);
        dialog->accept();
    };
    QTimer::singleShot(0, answer);
    ASSERT_TRUE(lo::runDxfImportDialog(drawing, box(5000, 0, 5010, 10), {"0"}, options, nullptr));
    // Two refusals and one acceptance.
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(options.scaleFactor, 2.0);
}

using DxfImportDlgWindowTest = dialogtest::PlaneDialogTest;

// In the window a refused scale is said as every field says it, quotes as written, and its field
// is handed back with the text selected to be mended.
TEST_F(DxfImportDlgWindowTest, ARefusedScaleIsSaidAsWrittenAndItsFieldHandedBackToBeMended) {
    dxf::ImportedShapes drawing;
    lo::DxfImportOptions options;
    int shown = 0;
    QString selected;
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<lo::DxfImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (++shown == 1) {
            // A 10 by 10 box at the origin leaves the group off, and the scale of 0 would then be
            // ignored instead of refused.
            dialog->editGeometryGroup()->setChecked(true);
            dialog->scaleField()->setText("0");
            QTimer::singleShot(0, answer);
        } else {
            // Read before the new text is set, because setText drops the selection.
            selected = dialog->scaleField()->selectedText();
            dialog->scaleField()->setText("0.001");
        }
        dialog->accept();
    };
    QTimer::singleShot(0, answer);
    ASSERT_TRUE(lo::runDxfImportDialog(drawing, box(0, 0, 10, 10), {"0"}, options, nullptr));
    EXPECT_EQ(shown, 2);
    // The whole list is compared, so the accepted second answer must not have raised another box.
    EXPECT_EQ(messages.boxes,
              QStringList{"Scale factor: \"0\" is refused. Enter a number other than 0 from -1e+07 to 1e+07."});
    EXPECT_EQ(selected, "0");
    EXPECT_EQ(options.scaleFactor, 0.001);
}

} // namespace
