// Value entry: the calculator, the numeric field, the table with block copy and paste, and the
// message dialog.

#include "WidgetTestSupport.h"

#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Exception.h"
#include "kfx/units/Units.h"
#include "ovk/Calculator.h"
#include "ovk/MessageDialog.h"
#include "ovk/NumericEditor.h"
#include "ovk/TableWidget.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test builds its widgets on the stack, drives them through their keys, buttons and line
// edits, and checks texts, values and signals. A calculator is shared by the numeric fields that
// are given a pointer to it, so a result travels from the expression through OK or Return into the
// waiting field. Calls that block in a modal window need their answer armed with answerNextModal
// beforehand. The unit system and the settings store are shared by the tests, so the fixture sets
// metric units and clears the store on both sides of each test.
class ValueEntry : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Settings::resetStore();
        kfx::Settings::qSettings().clear();
        setImperial(false);
    }
    void TearDown() override {
        // The units go back first and the store is cleared last, so nothing the setter might write
        // stays behind.
        setImperial(false);
        kfx::Settings::qSettings().clear();
    }
    static void setImperial(bool imperial) {
        // Without a settings instance this does nothing, and the test goes on in the units already
        // in force.
        if (kfx::Settings* settings = kfx::Settings::instance())
            settings->setImperialUnits(imperial);
    }
    static int unitId(const QString& label, int quantity) {
        return kfx::Units::findByLabel(label, quantity).id();
    }
};

TEST_F(ValueEntry, CalculatorConvertsFromTheExpressionUnitToTheFieldUnit) {
    ovk::Calculator calculator;
    calculator.setUnit(unitId("m", 0));
    // The field's unit is the only choice for the result, while the unit of the expression stays
    // selectable.
    EXPECT_EQ(calculator.resUnitTypeCombo->count(), 1);
    EXPECT_FALSE(calculator.resUnitTypeCombo->isEnabled());
    EXPECT_TRUE(calculator.expUnitTypeCombo->isEnabled());
    // 1000 in mm with a result unit of m gives 1.
    calculator.expUnitTypeCombo->setCurrentText("mm");
    calculator.setExpression("1000");
    EXPECT_EQ(calculator.resultText(), "1");
    EXPECT_DOUBLE_EQ(calculator.resultValue(), 1.0);
    calculator.setExpression("0");
    EXPECT_EQ(calculator.resultText(), "0");

    // With -1 there is no unit to convert between, so both boxes are disabled and the expression
    // box is emptied.
    calculator.setUnit(-1);
    EXPECT_EQ(calculator.expUnitTypeCombo->count(), 0);
    EXPECT_FALSE(calculator.expUnitTypeCombo->isEnabled());
    EXPECT_FALSE(calculator.resUnitTypeCombo->isEnabled());
}

TEST_F(ValueEntry, CalculatorKeysAnglesAndMemory) {
    ovk::Calculator calculator;
    calculator.setExpression("sin(90)");
    EXPECT_EQ(calculator.resultText(), "1");
    // The click alone evaluates the unchanged expression again: sin(90) is 1 in degrees and
    // 0.893997 in radians.
    calculator.radianRadioButton->click();
    EXPECT_EQ(calculator.resultText(), "0.893997");
    calculator.degreeRadioButton->click();

    calculator.setExpression("3+1");
    // The square key wraps the selected text in brackets, so the sum is squared as a whole:
    // (3+1)^2 is 16, where 3+1^2 would be 4.
    calculator.expressionLineEdit->selectAll();
    calculator.functionKey(QString::fromUtf8("x\xc2\xb2"))->click();
    EXPECT_EQ(calculator.expression(), "(3+1)^2");
    EXPECT_EQ(calculator.resultText(), "16");

    calculator.setExpression("2*3");
    calculator.memoryKey("MS")->click();
    EXPECT_EQ(calculator.memoryLineEdit->text(), "6");
    // M+ adds the current result to the memory: 6 stored by MS plus 6 gives 12.
    calculator.memoryKey("M+")->click();
    EXPECT_EQ(calculator.memory(), 12.0);
    calculator.memoryKey("MC")->click();
    calculator.setExpression("5");
    calculator.memoryKey("MS")->click();
    calculator.setExpression("2*");
    // MR adds the stored number to the expression after a space instead of replacing it, so "2*"
    // becomes "2* 5".
    calculator.memoryKey("MR")->click();
    EXPECT_EQ(calculator.expression(), "2* 5");
    EXPECT_EQ(calculator.resultText(), "10");

    calculator.setExpression("");
    calculator.expressionLineEdit->setCursorPosition(0);
    calculator.key("7")->click();
    // The function key leaves the cursor between its brackets, which is why the 9 typed next lands
    // inside them. No multiplication is implied between 7 and sqrt, so the result line shows an
    // error text.
    calculator.functionKey("sqrt")->click();
    calculator.key("9")->click();
    EXPECT_EQ(calculator.expression(), "7sqrt(9)");
    EXPECT_EQ(calculator.resultText(), "operator expected befor sqrt");
}

TEST_F(ValueEntry, AnInvalidExpressionIsNeverHandedOverAndTheFieldKeepsItsValue) {
    ovk::Calculator calculator;
    ovk::NumericEditor field(nullptr, 0, &calculator);
    field.setNumber(4);
    QSignalSpy hidden(&calculator, &ovk::Calculator::calculatorToBeHidden);
    calculator.setExpression("2+");
    EXPECT_EQ(calculator.resultText(), "expression expected");
    EXPECT_FALSE(calculator.okButton->isEnabled());
    calculator.okButton->click();
    // A click on a disabled button does nothing in Qt, but Return goes to the line edit and not
    // through the button, so it has to be refused on its own.
    QTest::keyClick(calculator.expressionLineEdit, Qt::Key_Return);
    EXPECT_EQ(hidden.count(), 0);
    EXPECT_EQ(field.text(), "4");

    // A value goes back whole, not as its 6-digit text.
    calculator.setExpression("1234567.8");
    EXPECT_EQ(calculator.resultText(), "1.23457e+06");
    EXPECT_TRUE(calculator.okButton->isEnabled());
    calculator.okButton->click();
    EXPECT_EQ(hidden.count(), 1);
    // Had the shown text 1.23457e+06 been handed over, the field would hold 1234570.
    EXPECT_EQ(field.text(), "1234567.8");
    EXPECT_DOUBLE_EQ(field.value(), 1234567.8);
}

TEST_F(ValueEntry, NumericFieldShowsDisplayUnitsAndReadsModelUnits) {
    ovk::Calculator calculator;
    ovk::NumericEditor field(nullptr, 1, &calculator);
    field.setUnit(unitId("m", 0));
    field.setValue(2.5, 2);
    EXPECT_EQ(field.text(), "2.5");
    EXPECT_DOUBLE_EQ(field.value(), 2.5);

    setImperial(true);
    field.setValue(1.0, 2);
    // 1 m is 3.28084 ft, which the rounded display cuts to 3.3.
    EXPECT_EQ(field.text(), "3.3");
    // The value is read back from the shown text, not from the number that was set: 3.3 ft times
    // 0.3048 is 1.00584 m.
    EXPECT_NEAR(field.value(), 1.00584, 1e-12);
    kfx::Settings::qSettings().setValue(kfx::Settings::key("isRoundedUnitValues"), false);
    // The key was written straight to the store, so the settings object has to load it before the
    // field can follow it.
    kfx::Settings::instance()->loadIsRoundedUnitValues();
    field.setValue(1.0, 2);
    EXPECT_EQ(field.text(), "3.28084");
    // The fixture clears the store but does not call this load method, so the test brings the
    // default rounding back itself.
    kfx::Settings::qSettings().remove(kfx::Settings::key("isRoundedUnitValues"));
    kfx::Settings::instance()->loadIsRoundedUnitValues();
    setImperial(false);

    field.setValue(1e30, 2);
    EXPECT_EQ(field.text(), "1e+30");
    EXPECT_EQ(field.value(), 1e30);

    EXPECT_NO_THROW(field.setText("0"));
    EXPECT_NO_THROW(field.setText(""));
    // An empty field shows 0 once its value is displayed again.
    field.showValue();
    EXPECT_EQ(field.text(), "0");
    try {
        // Unlike "0" and the empty text, this number makes setText throw, yet the text is already
        // in place when the exception arrives, as the check after the catch shows.
        field.setText("12");
        FAIL() << "a number from a form description passed";
    } catch (const kfx::Exception& e) {
        EXPECT_EQ(e.code(), 2001);
    }
    EXPECT_EQ(field.text(), "12");
}

TEST_F(ValueEntry, TheActiveDialogFieldTakesTheCalculatorResult) {
    ovk::Calculator calculator;
    QWidget dialog;
    // The dialog owns both fields. It is declared after the calculator and so destroyed before it,
    // which keeps the fields' calculator pointer valid for their whole life.
    auto* first = new ovk::NumericEditor(&dialog, 1, &calculator);
    auto* second = new ovk::NumericEditor(&dialog, 1, &calculator);
    first->setNumber(1);
    second->setNumber(2);
    dialog.show();
    QTest::mouseClick(first->editor(), Qt::LeftButton);
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(first->calculatorButton()->isHidden());
    // Pressing in one field makes it active and takes that state, and the visible calculator
    // button, from its sibling. The result 42 therefore reaches the second field only.
    QTest::mouseClick(second->editor(), Qt::LeftButton);
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(first->calculatorButton()->isHidden());
    calculator.setExpression("7*6");
    calculator.okButton->click();
    EXPECT_EQ(second->text(), "42");
    EXPECT_EQ(first->text(), "1");

    // A second press deselects instead of signalling.
    second->editor()->selectAll();
    QTest::mouseClick(second->editor(), Qt::LeftButton);
    EXPECT_FALSE(second->editor()->hasSelectedText());
}

TEST_F(ValueEntry, TheCalculatorButtonOpensTheCalculatorOnTheFieldUnit) {
    ovk::Calculator calculator;
    ovk::NumericEditor field(nullptr, 0, &calculator);
    field.setUnit(unitId("m", 0));
    field.setNumber(3);
    // This must be armed before the click, because the click returns only after the calculator has
    // been closed.
    auto answered = ovktest::answerNextModal([&calculator](QWidget* modal) {
        EXPECT_EQ(modal, &calculator);
        calculator.expUnitTypeCombo->setCurrentText("mm");
        calculator.setExpression("1500");
        calculator.okButton->click();
    });
    field.calculatorButton()->click();
    // If the action had not run, the expectation inside it would have been skipped unnoticed.
    EXPECT_TRUE(*answered);
    EXPECT_EQ(field.text(), "1.5");
}

// Return in the expression of the calculator opened for no field (the Tools menu's) closed it and
// threw the result away: it evaluates and the calculator stays open. For a field, Return hands
// the value over and closes, as OK does.
TEST_F(ValueEntry, ReturnEvaluatesForNoFieldAndHandsTheValueToAWaitingField) {
    ovk::Calculator calculator;
    calculator.show();
    QSignalSpy hidden(&calculator, &ovk::Calculator::calculatorToBeHidden);
    calculator.expressionLineEdit->setFocus();
    QTest::keyClicks(calculator.expressionLineEdit, "2*3");
    QTest::keyClick(calculator.expressionLineEdit, Qt::Key_Return);
    EXPECT_TRUE(calculator.isVisible());
    EXPECT_EQ(hidden.count(), 0);
    EXPECT_EQ(calculator.resultText(), "6");
    // Qt reports the keypad's Enter as a key of its own, so it is tried apart from Return.
    QTest::keyClick(calculator.expressionLineEdit, Qt::Key_Enter);
    EXPECT_TRUE(calculator.isVisible());
    calculator.hide();

    // Opened from a field's button: Return hands the value over and closes.
    ovk::NumericEditor field(nullptr, 0, &calculator);
    field.setNumber(3);
    auto answered = ovktest::answerNextModal([&calculator](QWidget* modal) {
        EXPECT_EQ(modal, &calculator);
        calculator.setExpression("4*5");
        QTest::keyClick(calculator.expressionLineEdit, Qt::Key_Return);
    });
    field.calculatorButton()->click();
    EXPECT_TRUE(*answered);
    EXPECT_FALSE(calculator.isVisible());
    EXPECT_EQ(field.text(), "20");

    // The active field of a dialog takes it too.
    QWidget dialog;
    auto* active = new ovk::NumericEditor(&dialog, 1, &calculator);
    active->setNumber(1);
    dialog.show();
    QTest::mouseClick(active->editor(), Qt::LeftButton);
    // Without an active field Return would only evaluate, and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE(active->isActive());
    // The calculator is shown directly here, not through the field's button: an active field is
    // enough for Return to hand over 7 and close.
    calculator.show();
    calculator.setExpression("9-2");
    QTest::keyClick(calculator.expressionLineEdit, Qt::Key_Return);
    EXPECT_FALSE(calculator.isVisible());
    EXPECT_EQ(active->text(), "7");
}

// One paste into an empty table of the given size, starting at its first cell. Each case without a
// message must hold the numbers 1 to 6 as two rows of three, since the checks after a successful
// paste are written for that block.
struct PasteCase {
    const char* name;
    const char* clipboard;
    int rows, columns;
    const char* message; ///< null when the paste goes through
};

TEST_F(ValueEntry, TablePasteChecksTheBlockAgainstTheTable) {
    const PasteCase cases[] = {
        {"two lines of three", "1\t2\t3\n4\t5\t6\n", 3, 4, nullptr},
        // The last line was not counted without its line feed: the block went into one row of six
        // (or was refused as too wide), and a carriage return stayed in each row's last cell.
        {"no final line feed", "1\t2\t3\n4\t5\t6", 2, 6, nullptr},
        {"carriage returns and line feeds", "1\t2\t3\r\n4\t5\t6\r\n", 3, 3, nullptr},
        {"three rows into two", "1\n2\n3\n", 2, 3, "Invalid clipboard data, using too many rows."},
        {"four columns into three", "1\t2\t3\t4\n", 3, 3, "Invalid clipboard data, using too many columns."},
        {"nothing", "", 3, 3, "Invalid clipboard data, unable to perform paste operation."},
        {"ragged rows", "1\t2\n3\n", 3, 3, "Invalid clipboard data, unable to perform paste operation."},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ovk::TableWidget table;
        table.setRowCount(c.rows);
        table.setColumnCount(c.columns);
        table.setCurrentCell(0, 0);
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        QString shown;
        // The window is closed whatever its type, so an unexpected dialog cannot block the loop.
        // The text is captured by reference and lives for one pass only, so the answer must be
        // used or switched off before the pass ends.
        auto answered = ovktest::answerNextModal([&shown](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown = box->text();
                EXPECT_EQ(box->windowTitle(), "Error");
            }
            modal->close();
        });
        QSignalSpy finished(&table, &ovk::TableWidget::pasteFinished);
        const bool pasted = table.pasteClipboard();
        EXPECT_EQ(pasted, c.message == nullptr);
        EXPECT_EQ(finished.count(), pasted ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(shown, QString::fromLatin1(c.message));
            // Setting the row and column counts creates no items, so a null item proves that
            // nothing was written.
            EXPECT_EQ(table.item(0, 0), nullptr) << "a refused paste changes nothing";
        } else {
            EXPECT_FALSE(*answered);
            // The unused answer must not close a dialog of a later case or test.
            *answered = true;
            ASSERT_NE(table.item(1, 2), nullptr);
            EXPECT_EQ(table.item(1, 2)->text(), "6");
            EXPECT_EQ(table.item(0, 2)->text(), "3");
            // In the table of six columns, a block run together into one row would put the 4 here.
            // With three columns the position lies outside the table and is null as well.
            EXPECT_EQ(table.item(0, 3), nullptr) << "the second line stays a row of its own";
        }
        // The clipboard outlives the table, so its text is removed before the next case.
        QApplication::clipboard()->clear();
    }
}

TEST_F(ValueEntry, TablePasteDropsCellsOutsideAndCopiesBlocks) {
    ovk::TableWidget table;
    table.setRowCount(3);
    table.setColumnCount(3);
    // The block is two by two and the current cell is in the last row, so "c" and "d" fall below
    // the table and are dropped. The paste is still accepted, because the block as such is no
    // larger than the table.
    table.setCurrentCell(2, 1);
    QApplication::clipboard()->setText("a\tb\nc\td\n");
    ASSERT_TRUE(table.pasteClipboard());
    EXPECT_EQ(table.item(2, 1)->text(), "a");
    EXPECT_EQ(table.item(2, 2)->text(), "b");

    table.clearSelection();
    // The range is given as top, left, bottom, right. The copied text has tabs between cells and a
    // line feed after the last row too, the same form that paste reads.
    table.setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 2), true);
    EXPECT_EQ(table.selectionText(), "a\tb\n");
    table.clearSelection();
    table.setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 1), true);
    EXPECT_EQ(table.selectionText(), "a\n");
}

TEST_F(ValueEntry, TableHeadersFollowOriginAndSpacing) {
    QWidget form;
    // The origin and spacing fields belong to the form, one level above the table's direct parent,
    // and are found there by their object names.
    auto* holder = new QWidget(&form);
    auto* originX = new QLineEdit("0", &form);
    originX->setObjectName("lineEditOriginX");
    auto* dx = new QLineEdit("2.5", &form);
    dx->setObjectName("lineEditDX");
    auto* table = new ovk::TableWidget(holder);
    table->setRowCount(2);
    table->setColumnCount(3);
    table->setItem(0, 0, new QTableWidgetItem("kept"));
    // Header i is the origin plus i times the spacing, so the fifth is 0 + 4 * 2.5 = 10. Growing
    // from three to five columns keeps existing items and gives new cells an empty item, not a
    // null one.
    table->adjustNumCols(5);
    QStringList headers;
    for (int i = 0; i < table->columnCount(); ++i)
        headers << table->horizontalHeaderItem(i)->text();
    EXPECT_EQ(headers, QStringList({"0", "2.5", "5", "7.5", "10"}));
    EXPECT_EQ(table->item(0, 0)->text(), "kept");
    EXPECT_EQ(table->item(1, 4)->text(), "");
    table->adjustNumRows(3);
    EXPECT_EQ(table->verticalHeaderItem(2)->text(), "3") << "no row fields: origin 1, spacing 1";
}

TEST_F(ValueEntry, MessageDialogEmitsItsCheckBoxOnButtonsOnly) {
    ovk::MessageDialog ok(nullptr, ovk::MessageDialog::OkKind);
    EXPECT_TRUE(ok.button2->isHidden());
    EXPECT_EQ(ok.button1->text(), "OK");
    ok.setCheckBoxEnabled(true);
    ok.setCheckBoxChecked(true);
    QSignalSpy emitted(&ok, &ovk::MessageDialog::checkBoxClicked);
    // The returned flag can be dropped here: exec() comes back only after the click, and the
    // signal count confirms it.
    ovktest::answerNextModal([&ok](QWidget*) { ok.button1->click(); });
    EXPECT_EQ(ok.exec(), QDialog::Accepted);
    ASSERT_EQ(emitted.count(), 1);
    EXPECT_TRUE(emitted.at(0).at(0).toBool());

    ovk::MessageDialog yesNo(nullptr, ovk::MessageDialog::YesNoKind);
    EXPECT_EQ(yesNo.button1->text(), "Yes");
    EXPECT_EQ(yesNo.button2->text(), "No");
    QSignalSpy answered(&yesNo, &ovk::MessageDialog::checkBoxClicked);
    // No closes with Rejected but still reports the check box, so the signal follows the button
    // and not the dialog's result.
    ovktest::answerNextModal([&yesNo](QWidget*) { yesNo.button2->click(); });
    EXPECT_EQ(yesNo.exec(), QDialog::Rejected);
    EXPECT_EQ(answered.count(), 1);
    // Escape gives the same Rejected as No, so only the unchanged signal count tells the two
    // apart. The count is still 1 from the earlier click on this dialog.
    ovktest::answerNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(yesNo.exec(), QDialog::Rejected);
    EXPECT_EQ(answered.count(), 1) << "Escape emits nothing";
}

} // namespace
