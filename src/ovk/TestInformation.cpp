/*
 * Builds a dialog over a test record, fills the widgets from it and writes them back when the user
 * confirms. The constructor picks the record, creates and connects the widgets and loads the
 * values last. From then on the widgets hold the state, and the record is not touched until save()
 * has accepted the point checks and stores the fields together. A pointer to the newest dialog,
 * returned by current(), keeps a dialog that pickPoint() has hidden within reach for
 * pointPicked().
 */
#include "ovk/TestInformation.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/TestInformation.h"
#include "kfx/object/TemperatureTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ovk {

namespace {

// Does not own the dialog: each constructor sets it, and the destructor of the dialog it names
// clears it.
TestInformation* newestTestInformation = nullptr;

/// A number field read in the user's locale; 0 when it cannot be read.
double testFieldValue(const QLineEdit* field) {
    bool ok = false;
    const double value = QLocale().toDouble(field->text(), &ok);
    return ok ? value : 0.0;
}

// Six significant digits: 1.23456789 is shown as 1.23457. save() reads the shown text back.
QString testFieldText(double value) { return QLocale().toString(value, 'g', 6); }

/// The frequency codes in the order of the "Run" items: Always, Daily, Before Release, Never.
constexpr int frequencyOfItem[] = {3, 1, 2, 0};

} // namespace

TestInformation* TestInformation::current() { return newestTestInformation; }

TestInformation::TestInformation(QWidget* parent, kfx::TestInformation* record)
    : QDialog(parent), record_(record) {
    newestTestInformation = this;
    // A record passed in wins over the project's. With neither, record_ stays null: the dialog
    // opens with its defaults, and OK closes it without storing anything.
    if (!record_ && kfx::Application::exists())
        if (kfx::Project* project = kfx::Application::instance()->project())
            record_ = &project->testInformation();
    setObjectName(QStringLiteral("TestInformation"));
    setWindowTitle(tr("Test Information"));
    resize(591, 610);
    setWindowModality(Qt::WindowModal);

    auto* column = new QVBoxLayout(this);
    auto* selections = new QHBoxLayout();
    const auto combo = [this, selections](const QString& label, const QStringList& items) {
        selections->addWidget(new QLabel(label, this));
        auto* box = new QComboBox(this);
        box->addItems(items);
        selections->addWidget(box);
        return box;
    };
    // The item indexes of the mode, platform and architecture boxes are themselves the stored
    // values, so moving or inserting an item changes what existing records mean. The "Run" items
    // go through frequencyOfItem instead, which must be kept in step with them.
    frequent = combo(tr("Run"), {tr("Always"), tr("Daily"), tr("Before Release"), tr("Never")});
    mode = combo(tr("Mode"), {tr("All"), tr("GUI"), tr("Console")});
    platform = combo(tr("Platform"), {tr("All"), tr("Windows"), tr("Mac"), tr("Linux")});
    arch = combo(tr("architecture"), {tr("All"), tr("x32"), tr("x64")});
    column->addLayout(selections);

    // The validator accepts 0 to top with up to 9 decimals and no exponent, and is deleted with
    // its field. A line edit with a validator emits editingFinished() only for acceptable input,
    // so a half-typed number does not reach calcDiscrepancy().
    const auto numberField = [this](double top) {
        auto* field = new QLineEdit(this);
        auto* validator = new QDoubleValidator(0.0, top, 9, field);
        validator->setNotation(QDoubleValidator::StandardNotation);
        field->setValidator(validator);
        return field;
    };
    auto* answers = new QHBoxLayout();
    auto* answerGroup = new QGroupBox(tr("Answer:"), this);
    answerGroup->setMaximumHeight(75);
    auto* answerForm = new QFormLayout(answerGroup);
    answerAccepted = numberField(1e12);
    answerTol = numberField(100.0);
    answerForm->addRow(tr("Accepted value"), answerAccepted);
    answerForm->addRow(tr("Tolerance \u00b1%"), answerTol);
    // Low, but never so low that the two fields are squeezed to a few pixels: with a larger
    // font their rows need more than 75.
    answerGroup->setMaximumHeight(std::max(75, answerGroup->minimumSizeHint().height()));
    answers->addWidget(answerGroup);
    auto* commentGroup = new QGroupBox(tr("Comments:"), this);
    commentGroup->setMaximumHeight(75);
    commentGroup->setToolTip(tr("This comment is for internal use only"));
    comments = new QPlainTextEdit(commentGroup);
    comments->setToolTip(commentGroup->toolTip());
    (new QVBoxLayout(commentGroup))->addWidget(comments);
    answers->addWidget(commentGroup);
    column->addLayout(answers);

    moreGroupBox = new QGroupBox(tr("More tests"), this);
    moreGroupBox->setCheckable(true);
    moreGroupBox->setChecked(false);
    auto* more = new QVBoxLayout(moreGroupBox);
    morePlainText = new QPlainTextEdit(moreGroupBox);
    pickPointButton = new QPushButton(tr("Pick point"), moreGroupBox);
    more->addWidget(morePlainText);
    more->addWidget(pickPointButton);
    // Hidden to match the group, which starts unchecked.
    morePlainText->hide();
    pickPointButton->hide();
    column->addWidget(moreGroupBox);

    failOnDiagnosticWarning = new QCheckBox(tr("Fail on diagnostic warning"), this);
    column->addWidget(failOnDiagnosticWarning);

    onlineGroup = new QGroupBox(tr("Online page:"), this);
    onlineGroup->setCheckable(true);
    onlineGroup->setChecked(true);
    auto* online = new QVBoxLayout(onlineGroup);
    auto* nameRow = new QFormLayout();
    testName = new QLineEdit(onlineGroup);
    nameRow->addRow(tr("Project name"), testName);
    online->addLayout(nameRow);
    auto* pageRow = new QHBoxLayout();
    auto* pageGroup = new QGroupBox(tr("Page details:"), onlineGroup);
    auto* pageForm = new QFormLayout(pageGroup);
    answerTheory = numberField(1e12);
    // Filled from the record or by calcDiscrepancy(), not typed.
    discrepancy = new QLineEdit(pageGroup);
    discrepancy->setReadOnly(true);
    section = new QLineEdit(pageGroup);
    subsection = new QLineEdit(pageGroup);
    pageForm->addRow(tr("Theoretical benchmark"), answerTheory);
    pageForm->addRow(tr("Discrepancy %"), discrepancy);
    pageForm->addRow(tr("Section"), section);
    pageForm->addRow(tr("Subsection"), subsection);
    pageRow->addWidget(pageGroup);
    auto* projectGroup = new QGroupBox(tr("Project details comments:"), onlineGroup);
    projectComments = new QPlainTextEdit(projectGroup);
    projectComments->setMinimumSize(100, 80);
    (new QVBoxLayout(projectGroup))->addWidget(projectComments);
    pageRow->addWidget(projectGroup);
    online->addLayout(pageRow);
    column->addWidget(onlineGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("SaveCancelBox"));
    okButton = buttons->button(QDialogButtonBox::Ok);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    column->addWidget(buttons);

    // These connections must exist before loadInformation() runs: for a record with point checks
    // it checks the group, and this signal is what then shows the text and the button.
    connect(moreGroupBox, &QGroupBox::toggled, morePlainText, &QWidget::setVisible);
    connect(moreGroupBox, &QGroupBox::toggled, pickPointButton, &QWidget::setVisible);
    connect(buttons, &QDialogButtonBox::accepted, this, &TestInformation::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &TestInformation::cancel);
    // setText() does not emit editingFinished(), so a loaded discrepancy stays as stored until the
    // user has finished with one of these two fields.
    connect(answerAccepted, &QLineEdit::editingFinished, this, &TestInformation::calcDiscrepancy);
    connect(answerTheory, &QLineEdit::editingFinished, this, &TestInformation::calcDiscrepancy);
    connect(pickPointButton, &QPushButton::clicked, this, &TestInformation::pickPoint);
    loadInformation();
}

TestInformation::~TestInformation() {
    // A newer dialog may have taken the pointer over; destroying the older one must not clear it.
    if (newestTestInformation == this)
        newestTestInformation = nullptr;
}

void TestInformation::loadInformation() {
    if (!record_)
        return;
    const kfx::TestInformation& r = *record_;
    // Searches frequencyOfItem backwards from the stored code: code 1 selects item 1, Daily, and
    // code 0 selects item 3, Never. A code not in the table leaves the first item selected.
    for (int item = 0; item < 4; ++item)
        if (frequencyOfItem[item] == r.frequent())
            frequent->setCurrentIndex(item);
    // An index outside the items is skipped, because setCurrentIndex() would leave the box with
    // nothing selected.
    const auto choose = [](QComboBox* box, int value) {
        if (value >= 0 && value < box->count())
            box->setCurrentIndex(value);
    };
    choose(mode, r.mode());
    choose(platform, r.platform());
    choose(arch, r.arch());
    answerTol->setText(testFieldText(r.answerTol()));
    answerAccepted->setText(testFieldText(r.answerAccepted()));
    answerTheory->setText(testFieldText(r.answerTheory()));
    discrepancy->setText(QLocale().toString(r.discrepancy(), 'f', 1));
    failOnDiagnosticWarning->setChecked(r.failOnDiagnosticWarning());
    onlineGroup->setChecked(r.online());
    testName->setText(r.projectName());
    section->setText(r.section());
    subsection->setText(r.subsection());
    comments->setPlainText(r.comments());
    projectComments->setPlainText(r.projectComments());
    const QString tests = r.temperatureTestsText();
    // save() stores an empty text for an unchecked group, so an empty text here means the group
    // stays off.
    if (!tests.isEmpty()) {
        moreGroupBox->setChecked(true);
        morePlainText->setPlainText(tests);
    }
    // The record is shown in full, but without a project its name and comments cannot be edited.
    if (r.hasNoProject()) {
        projectComments->setEnabled(false);
        testName->setEnabled(false);
    }
}

// An unchecked group passes whatever text it still holds, since save() then stores none of it. In
// a checked group, no text at all counts as one empty line and a final line feed adds another, so
// either one fails.
bool TestInformation::checkTemperatureTests() {
    if (!moreGroupBox->isChecked())
        return true;
    for (const QString& line : morePlainText->toPlainText().split('\n', Qt::KeepEmptyParts))
        if (!kfx::TemperatureTest::isValid(line))
            return false;
    return true;
}

// The difference as a percentage of the theoretical value, to one decimal: 98 accepted against 100
// in theory shows 2.0. save() reads this field, so the record gets the rounded number.
void TestInformation::calcDiscrepancy() {
    const double accepted = testFieldValue(answerAccepted);
    const double theory = testFieldValue(answerTheory);
    discrepancy->setText(QLocale().toString(std::abs(theory - accepted) / theory * 100.0, 'f', 1));
}

void TestInformation::save() {
    // A failed check returns before anything is stored and leaves the dialog open, so the lines
    // can be corrected. Without an application object this happens with no message.
    if (!checkTemperatureTests()) {
        if (kfx::Application::exists())
            kfx::Application::instance()->messageBox(
                tr("Cannot read points used for temperature values, please check or delete."),
                kfx::WarningMessage, kfx::OkButton);
        return;
    }
    if (record_) {
        kfx::TestInformation& r = *record_;
        r.setHasTestInformation(true);
        // currentIndex() is -1 when no item is selected, which would read before the array; max()
        // turns it into item 0, whose code is 3.
        r.setFrequent(frequencyOfItem[std::max(0, frequent->currentIndex())]);
        r.setMode(mode->currentIndex());
        r.setPlatform(platform->currentIndex());
        r.setArch(arch->currentIndex());
        r.setAnswerTol(testFieldValue(answerTol));
        r.setAnswerAccepted(testFieldValue(answerAccepted));
        r.setAnswerTheory(testFieldValue(answerTheory));
        r.setDiscrepancy(testFieldValue(discrepancy));
        r.setFailOnDiagnosticWarning(failOnDiagnosticWarning->isChecked());
        r.setOnline(onlineGroup->isChecked());
        r.setProjectName(testName->text());
        r.setSection(section->text());
        r.setSubsection(subsection->text());
        r.setComments(comments->toPlainText());
        r.setProjectComments(projectComments->toPlainText());
        // Unchecking the group drops the point checks from the record, even though the box still
        // holds their text.
        r.setTemperatureTestsText(moreGroupBox->isChecked() ? morePlainText->toPlainText() : QString());
    }
    accept();
}

void TestInformation::cancel() { reject(); }

void TestInformation::pointPicked() {
    if (isVisible())
        return;
    // The dialog comes back first, so that the message has a visible parent window.
    show();
    QMessageBox::warning(this, windowTitle(), tr("Did not read temperature for the picked point!"));
}

// Stores nothing and only hides the dialog, with the typed text still in its fields. Being hidden
// is also the condition under which pointPicked() acts.
void TestInformation::pickPoint() {
    if (kfx::Application::exists())
        kfx::Application::instance()->log(tr("Move cursor on the viewer then click escape."));
    hide();
}

} // namespace ovk
