// The regression-test information dialog: its choices, the point checks it refuses, and what it
// stores.

#include "WidgetTestSupport.h"

#include "kfx/app/TestInformation.h"
#include "ovk/TestInformation.h"
#include "ult/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the dialog as a user would, filling its fields and clicking its buttons, then reads the
// record to see what was stored. The dialog works on the fixture's record through a pointer, so
// the record has to outlive each dialog made on it. OK writes to the record only if the point
// checks parse; the remaining cases cover the choices shown, the discrepancy and the height of the
// answer fields.
class TestInformationDialog : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<ult::Application>(); }
    void TearDown() override { app.reset(); }
    std::unique_ptr<ult::Application> app;
    kfx::TestInformation record;
};

// The format is strict: a second space after "x:", a newline after the last check or a word for a
// number refuses the whole text.
TEST_F(TestInformationDialog, PointChecksMustBeExactLinesOrNothingIsStored) {
    const struct {
        const char* text;
        bool stored;
    } cases[] = {
        {"x: 1 y: 2 Temperature: 30 Tolerance: 0.5", true},
        {"x: 1 y: 2 Temperature: 30 Tolerance: 0.5\nx: 3 y: 4 Temperature: 20 Tolerance: 1", true},
        {"x:  1 y: 2 Temperature: 30 Tolerance: 0.5", false},
        {"x: 1 y: 2 Temperature: 30 Tolerance: 0.5\n", false},
        {"x: 1 y: 2 Temperature: thirty Tolerance: 0.5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new record for each case, so that values stored by an accepted text cannot show up in
        // a refused one.
        record = kfx::TestInformation();
        ovk::TestInformation dialog(nullptr, &record);
        dialog.show();
        dialog.moreGroupBox->setChecked(true);
        EXPECT_TRUE(dialog.morePlainText->isVisibleTo(&dialog));
        dialog.morePlainText->setPlainText(QString::fromLatin1(c.text));
        dialog.answerAccepted->setText("12.5");
        dialog.okButton->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.stored);
        EXPECT_EQ(record.hasTestInformation(), c.stored);
        // A refused text holds back the other fields too: 12.5 was typed, but the answer stays 0.
        EXPECT_EQ(record.answerAccepted(), c.stored ? 12.5 : 0.0);
        // One check per line: the accepted text with one newline gives 1 + 1 = 2 checks.
        EXPECT_EQ(record.temperatureTests().size(), c.stored ? QString(c.text).count('\n') + 1u : 0u);
    }
}

TEST_F(TestInformationDialog, ShowsTheRecordsChoicesAndStoresThemUnchanged) {
    record.setFrequent(3);
    record.setMode(2);
    record.setPlatform(1);
    record.setArch(2);
    record.setSection("Footings");
    {
        ovk::TestInformation dialog(nullptr, &record);
        EXPECT_EQ(dialog.frequent->currentText(), "Always");
        EXPECT_EQ(dialog.mode->currentText(), "Console");
        EXPECT_EQ(dialog.platform->currentText(), "Windows");
        EXPECT_EQ(dialog.arch->currentText(), "x64");
        EXPECT_FALSE(dialog.testName->isEnabled()) << "no project to name";
        EXPECT_FALSE(dialog.projectComments->isEnabled());
        dialog.okButton->click();
    }
    EXPECT_EQ(record.frequent(), 3);
    EXPECT_EQ(record.mode(), 2);
    EXPECT_EQ(record.platform(), 1);
    EXPECT_EQ(record.arch(), 2);
    EXPECT_EQ(record.section(), "Footings");

    // Cancel keeps the record as it was; the discrepancy is relative to the theoretical answer.
    ovk::TestInformation dialog(nullptr, &record);
    dialog.frequent->setCurrentIndex(3);
    dialog.answerAccepted->setText("9");
    dialog.answerTheory->setText("10");
    dialog.calcDiscrepancy();
    // The discrepancy is a percentage: 9 against 10 differs by 1, and 1 / 10 is 10.0.
    EXPECT_EQ(dialog.discrepancy->text(), "10.0");
    dialog.answerTheory->setText("0");
    dialog.calcDiscrepancy();
    bool number = false;
    const double shown = dialog.discrepancy->text().toDouble(&number);
    EXPECT_FALSE(number && std::isfinite(shown)) << dialog.discrepancy->text().toStdString();
    dialog.cancelButton->click();
    EXPECT_EQ(record.frequent(), 3);
}

// The answer group was at most 75 pixels high whatever the font, so its two fields were squeezed
// to a few pixels and their numbers could not be read.
TEST_F(TestInformationDialog, RegressionTheAnswerFieldsAreNotSqueezed) {
    // The font is application-wide, so it is kept here and put back after the loop. The checks
    // inside are EXPECTs, which do not leave the test early and skip that.
    const QFont before = QApplication::font();
    for (const int points : {9, 12, 16}) {
        SCOPED_TRACE(points);
        QFont font = before;
        font.setPointSize(points);
        QApplication::setFont(font);
        ovk::TestInformation dialog(nullptr, &record);
        dialog.show();
        // The layout gives the fields their final heights while events are processed.
        QCoreApplication::processEvents();
        for (QLineEdit* field : {dialog.answerAccepted, dialog.answerTol})
            EXPECT_GE(field->height(), field->minimumSizeHint().height());
    }
    QApplication::setFont(before);
}

} // namespace
