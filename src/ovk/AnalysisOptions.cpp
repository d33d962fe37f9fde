/*
 * Builds a small modal dialog in code and carries four values between its controls and the current
 * project. showOptions copies the project into the controls, the user edits or resets them, and
 * the OK button runs applySettings, which reads them back. Both look the project up anew at each
 * call, so the dialog holds no pointer to it between uses. A two-page stack hides three of the
 * four controls until toggleAdvanced brings them up; the tolerance sits outside the stack and
 * stays in view.
 */
#include "ovk/AnalysisOptions.h"

#include "eng/Project.h"
#include "kfx/app/Application.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ovk {

namespace {

// The context has to match the one in the translation files; where Qt finds no entry for it, the
// source text comes back unchanged.
QString analysisOptionsTr(const char* text) {
    return QCoreApplication::translate("AnalysisOptionsBase", text);
}

// Null when there is no application, no project, or a project of another type. dynamic_cast turns
// a null pointer into null as well, so callers need a single test.
eng::Project* optionsProject() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<eng::Project*>(application->project()) : nullptr;
}

/// A right-aligned label, then the editor, pushed to the right of its row.
QLineEdit* optionRow(QWidget* parent, QVBoxLayout* layout, const char* rowName, const char* labelName,
                     const char* editorName, const char* text, double top, int decimals) {
    auto* row = new QHBoxLayout();
    row->setObjectName(QString::fromLatin1(rowName));
    row->addStretch();
    auto* label = new QLabel(analysisOptionsTr(text), parent);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QString::fromLatin1(editorName));
    editor->setMinimumHeight(20);
    editor->setMaximumWidth(80);
    auto* validator = new QDoubleValidator(0, top, decimals, editor);
    // A double validator accepts exponents such as 1e2 by default; this notation keeps them from
    // being typed.
    validator->setNotation(QDoubleValidator::StandardNotation);
    editor->setValidator(validator);
    row->addWidget(editor);
    layout->addLayout(row);
    return editor;
}

// Parses with the default locale, the one showOptions formats with, so a decimal comma written
// there is understood here.
double typedNumber(const QLineEdit* editor) {
    bool ok = false;
    const double value = QLocale().toDouble(editor->text(), &ok);
    return ok ? value : 0.0;
}

} // namespace

AnalysisOptions::AnalysisOptions(QWidget* parent) : QDialog(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AnalysisOptionsBase"));
    resize(364, 250);
    setMinimumHeight(250);
    setSizeGripEnabled(true);
    setModal(true);
    setWindowTitle(analysisOptionsTr("Analysis Options"));
    QPixmap icon(32, 32);
    // A new pixmap holds undefined pixels, so it is cleared first; the area around the rounded
    // square stays see-through.
    icon.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap goes into the icon: a pixmap must not be
        // copied while a painter is still active on it.
        QPainter painter(&icon);
        painter.setBrush(QColor(70, 110, 160));
        painter.drawRoundedRect(4, 4, 24, 24, 4, 4);
    }
    setWindowIcon(QIcon(icon));

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = new QGroupBox(analysisOptionsTr("Factor strength(s)"), this);
    group->setObjectName(QStringLiteral("groupBox_3"));
    group->setMinimumSize(100, 120);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    groupLayout->setSpacing(5);
    groupLayout->setContentsMargins(7, 5, 7, 5);
    tolerance_ = optionRow(group, groupLayout, "horizontalLayout_3", "precisionLabel_2",
                           "lineEditStrengthTolerance", "Solution tolerance (%)", 100, 2);
    auto* advancedRow = new QHBoxLayout();
    advancedRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    advancedRow->addStretch();
    advanced_ = new QPushButton(analysisOptionsTr("Advanced..."), group);
    advanced_->setObjectName(QStringLiteral("pushButtonAdvanced"));
    advancedRow->addWidget(advanced_);
    groupLayout->addLayout(advancedRow);
    pages_ = new QStackedWidget(group);
    pages_->setObjectName(QStringLiteral("stackedWidget"));
    pages_->setMinimumHeight(100);
    // Made without a parent, as the stack takes ownership in addWidget. The order of those calls
    // fixes the indices the other methods test: 0 for the page with the advanced controls, 1 for
    // the empty one.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    targetFactor_ = optionRow(page, pageLayout, "horizontalLayout_2", "precisionLabel_3",
                              "lineEditTargetFactor", "Factor on load(s)", 100, 2);
    artificialCohesion_ = optionRow(page, pageLayout, "horizontalLayout_4", "precisionLabel_4",
                                    "lineEditArtificialCoh", "Artificial cohesion (kN/m\u00b2(kPa))", 1, 4);
    auto* adequacyRow = new QHBoxLayout();
    adequacyRow->setObjectName(QStringLiteral("horizontalLayout_6"));
    adequacy_ = new QCheckBox(analysisOptionsTr("Automatic adequacy on load(s)"), page);
    adequacy_->setObjectName(QStringLiteral("checkBoxUserAdequacy"));
    adequacy_->setLayoutDirection(Qt::RightToLeft);
    adequacyRow->addWidget(adequacy_);
    pageLayout->addLayout(adequacyRow);
    auto* empty = new QWidget();
    empty->setObjectName(QStringLiteral("page_2"));
    pages_->addWidget(page);
    pages_->addWidget(empty);
    groupLayout->addWidget(pages_);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addSpacerItem(new QSpacerItem(34, 26, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* ok = new QPushButton(analysisOptionsTr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(analysisOptionsTr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* reset = new QPushButton(analysisOptionsTr("Reset"), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(reset);
    layout->addLayout(buttons);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, reset);
    tolerance_->setText(QStringLiteral("1.0"));
    targetFactor_->setText(QStringLiteral("1.0"));
    pages_->setCurrentIndex(0);

    // Qt runs slots in the order they were connected: accept() hides the dialog and emits accepted
    // before applySettings writes the project. A listener to accepted therefore still finds the
    // old values there.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, &AnalysisOptions::applySettings);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &AnalysisOptions::resetUi);
    // Reacts as the button goes down, not on release as the other buttons do.
    connect(advanced_, &QPushButton::pressed, this, &AnalysisOptions::toggleAdvanced);
}

// Without an eng::Project the controls keep what they last held, and the dialog opens all the
// same.
void AnalysisOptions::showOptions() {
    if (eng::Project* project = optionsProject()) {
        const QLocale locale;
        // Six significant digits are shown, so 1.2345678 appears as 1.23457, and OK writes back
        // what the field shows.
        tolerance_->setText(locale.toString(project->factorStrengthTolerance(), 'g', 6));
        targetFactor_->setText(locale.toString(project->targetLoadFactor(), 'g', 6));
        artificialCohesion_->setText(locale.toString(project->artificialCohesion(), 'g', 6));
        adequacy_->setChecked(project->useSystemAdequacyForFOS());
    }
    // Page 0 is the advanced one, so toggling from it leads to the empty page and sets the
    // matching caption. The constructor leaves page 0 up, which sends the first call through here
    // too.
    if (pages_->currentIndex() == 0)
        toggleAdvanced();
    show();
}

// The caption names the view the next press leads to, not the one on show. Change caption and page
// together: showOptions judges the state by the page index alone.
void AnalysisOptions::toggleAdvanced() {
    if (pages_->currentIndex() == 1) {
        advanced_->setText(analysisOptionsTr("Standard..."));
        pages_->setCurrentIndex(0);
    } else {
        advanced_->setText(analysisOptionsTr("Advanced..."));
        pages_->setCurrentIndex(1);
    }
}

void AnalysisOptions::applySettings() {
    eng::Project* project = optionsProject();
    if (!project)
        return;
    // All controls are read before the first setter runs, so nothing a setter sets off can alter
    // the values still to be written.
    const double tolerance = typedNumber(tolerance_);
    const double target = typedNumber(targetFactor_);
    const double cohesion = typedNumber(artificialCohesion_);
    const bool adequacy = adequacy_->isChecked();
    project->setFactorStrengthTolerance(&tolerance);
    project->setTargetLoadFactor(&target);
    project->setArtificialCohesion(&cohesion);
    project->setUseSystemAdequacyForFOS(&adequacy);
}

// Leaves the page in view as it is. The cohesion and the check box get a default only here; the
// constructor leaves them empty and unticked.
void AnalysisOptions::resetUi() {
    tolerance_->setText(QStringLiteral("1.0"));
    targetFactor_->setText(QStringLiteral("1.0"));
    artificialCohesion_->setText(QStringLiteral("0.1"));
    adequacy_->setChecked(true);
}

} // namespace ovk
