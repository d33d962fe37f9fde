/*
 * Extends the base preferences dialog with a Solve and an Export tab and moves the solve choices
 * between widgets and ult::Settings. loadSettings() fills the widgets, and applySettings() sets
 * and writes each value, then syncs the store and refreshes the current form. The choice to
 * animate is kept in the node limit alone, where 0 means no animation, so the radio buttons, the
 * number field and the stored threshold have to agree. The Export tab reads and applies its own
 * settings when this class tells it to.
 */
#include "lo/gui/Preferences.h"

#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "lo/Connection.h"
#include "lo/gui/Form.h"
#include "lo/gui/PreferencesAnimationTab.h"
#include "ult/Settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lo {

namespace {

// Looks texts up under the context "PreferencesSolveTab", where tr() would use this class's name;
// translations must be filed under that context to be found.
QString solveTabTr(const char* text) { return QCoreApplication::translate("PreferencesSolveTab", text); }

/// The user's locale without group separators, as numbers are typed and shown in dialogs.
QLocale solveTabLocale() {
    QLocale locale;
    // In an English locale 1000 is then shown as "1000" and not "1,000". The same locale reads the
    // field back in applySettings(), so what is shown can also be parsed.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// The number toggleAnimate() puts in the field when animation is chosen.
constexpr unsigned int animateThresholdDefault = 1000;
// Limits typing only. A validator does not check setText(), so a larger stored threshold is still
// shown after loading and written back unchanged.
constexpr int animateThresholdLargest = 10000;

} // namespace

Preferences::Preferences(QWidget* parent) : ovk::Preferences(parent) {
    // Has to come first: the validator, the connections and the hidden camera group below use
    // widgets created in it.
    buildSolveTab();
    addTab(solveTab_, tr("Solve"));
    newProjectCheckBox()->hide();
    animationTab_ = new PreferencesAnimationTab();
    addTab(animationTab_, tr("Export"));
    // The field is also the validator's parent, because setValidator() does not take ownership.
    lineEditAnimateNodesNum->setValidator(
        new QIntValidator(0, animateThresholdLargest, lineEditAnimateNodesNum));
    // Connected to clicked and not to toggled: setChecked() in loadSettings() emits only toggled,
    // so a loaded threshold of 250 is not overwritten with the default 1000.
    connect(radioButtonDontAnimate, &QRadioButton::clicked, this, &Preferences::toggleAnimate);
    connect(radioButtonAnimate, &QRadioButton::clicked, this, &Preferences::toggleAnimate);
    resetButton()->hide();
    cameraMode_ = CameraMode::None;
    // Hidden but still built, so defaultCamera() and userCamera() have a field to write to.
    groupBoxCamera->hide();
}

Preferences::~Preferences() = default;

void Preferences::buildSolveTab() {
    solveTab_ = new QWidget();
    solveTab_->setObjectName(QStringLiteral("PreferencesSolveTab"));
    solveTab_->setWindowTitle(solveTabTr("Form"));
    solveTab_->resize(547, 477);
    solveTab_->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* grid = new QGridLayout(solveTab_);
    grid->setObjectName(QStringLiteral("gridLayout_2"));

    auto* preSolve = new QGroupBox(solveTabTr("Pre-solve"), solveTab_);
    preSolve->setObjectName(QStringLiteral("groupBox"));
    auto* preSolveRow = new QHBoxLayout(preSolve);
    auto* levelLabel = new QLabel(solveTabTr("Display diagnostic information"), preSolve);
    levelLabel->setObjectName(QStringLiteral("label_3"));
    levelLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboBoxWarningLevel = new QComboBox(preSolve);
    comboBoxWarningLevel->setObjectName(QStringLiteral("comboBoxWarningLevel"));
    // The position of an entry is the stored value: 0 for "Always", 1 for "Warnings and errors
    // only", 2 for "Errors only". Reordering them or inserting one before the end would change
    // what saved settings mean.
    comboBoxWarningLevel->addItems(
        {solveTabTr("Always"), solveTabTr("Warnings and errors only"), solveTabTr("Errors only")});
    comboBoxWarningLevel->setCurrentIndex(0);
    preSolveRow->addWidget(levelLabel, 1);
    preSolveRow->addWidget(comboBoxWarningLevel);
    grid->addWidget(preSolve, 0, 0);

    auto* solver = new QGroupBox(solveTabTr("Solver options"), solveTab_);
    solver->setObjectName(QStringLiteral("groupBox_3"));
    auto* solverRows = new QGridLayout(solver);
    // The indent gives way before the texts do on a narrow dialog.
    solverRows->addItem(new QSpacerItem(120, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0, 3, 1);
    auto* precisionLabel =
        new QLabel(solveTabTr("Default number of significant figures to display the solution"), solver);
    precisionLabel->setObjectName(QStringLiteral("precisionLabel"));
    precisionLabel->setLayoutDirection(Qt::RightToLeft);
    precisionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    precisionLabel->setWordWrap(true);
    precisionSpinBox = new QSpinBox(solver);
    precisionSpinBox->setObjectName(QStringLiteral("precisionSpinBox"));
    // The range also applies to loaded values: a stored 15 would show as 12 and be written as 12
    // on the next apply.
    precisionSpinBox->setRange(1, 12);
    precisionSpinBox->setValue(4);
    precisionSpinBox->setMaximumWidth(50);
    auto* precisionRow = new QHBoxLayout();
    precisionRow->addWidget(precisionLabel, 1);
    precisionRow->addWidget(precisionSpinBox);
    solverRows->addLayout(precisionRow, 0, 1);
    checkBoxDisplayIteration =
        new QCheckBox(solveTabTr("Display detailed information in output window"), solver);
    checkBoxDisplayIteration->setObjectName(QStringLiteral("checkBoxDisplayIteration"));
    // Puts the box to the right of its text, in line with the spin box above.
    checkBoxDisplayIteration->setLayoutDirection(Qt::RightToLeft);
    solverRows->addWidget(checkBoxDisplayIteration, 1, 1);
    checkBoxDisplayScaling = new QCheckBox(solveTabTr("Display solver diagnostics in output"), solver);
    checkBoxDisplayScaling->setObjectName(QStringLiteral("checkBoxDisplayScaling"));
    checkBoxDisplayScaling->setLayoutDirection(Qt::RightToLeft);
    solverRows->addWidget(checkBoxDisplayScaling, 2, 1);
    grid->addWidget(solver, 1, 0);

    groupBoxAnimation = new QGroupBox(solveTabTr("Post-solve"), solveTab_);
    groupBoxAnimation->setObjectName(QStringLiteral("groupBoxAnimation"));
    auto* postSolve = new QVBoxLayout(groupBoxAnimation);
    auto* animateRow = new QHBoxLayout();
    // Both radio buttons have the group box as parent, which is what makes them exclude each other
    // although they sit in different layouts.
    radioButtonAnimate = new QRadioButton(solveTabTr("Animate if no more than"), groupBoxAnimation);
    radioButtonAnimate->setObjectName(QStringLiteral("radioButtonAnimate"));
    lineEditAnimateNodesNum = new QLineEdit(QStringLiteral("1000"), groupBoxAnimation);
    lineEditAnimateNodesNum->setObjectName(QStringLiteral("lineEditAnimateNodesNum"));
    lineEditAnimateNodesNum->setMaximumWidth(40);
    auto* nodesLabel = new QLabel(solveTabTr(" target nodes"), groupBoxAnimation);
    nodesLabel->setObjectName(QStringLiteral("label_4"));
    nodesLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    animateRow->addWidget(radioButtonAnimate);
    animateRow->addWidget(lineEditAnimateNodesNum);
    animateRow->addWidget(nodesLabel);
    animateRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    postSolve->addLayout(animateRow);
    radioButtonDontAnimate = new QRadioButton(solveTabTr("Do not animate after solve"), groupBoxAnimation);
    radioButtonDontAnimate->setObjectName(QStringLiteral("radioButtonDontAnimate"));
    postSolve->addWidget(radioButtonDontAnimate);
    // Reacts to toggled, so the field follows the button whether the user or the code changes it.
    connect(radioButtonAnimate, &QRadioButton::toggled, lineEditAnimateNodesNum, &QLineEdit::setEnabled);

    groupBoxCamera = new QGroupBox(solveTabTr("Animation camera angle"), groupBoxAnimation);
    groupBoxCamera->setObjectName(QStringLiteral("groupBoxCamera"));
    auto* cameraRow = new QHBoxLayout(groupBoxCamera);
    auto* cameraLabel = new QLabel(solveTabTr("Setting"), groupBoxCamera);
    cameraLabel->setObjectName(QStringLiteral("label"));
    cameraLineEdit = new QLineEdit(groupBoxCamera);
    cameraLineEdit->setObjectName(QStringLiteral("cameraLineEdit"));
    cameraLineEdit->setReadOnly(true);
    cameraLineEdit->setAlignment(Qt::AlignCenter);
    pushButtonCameraSet = new QPushButton(solveTabTr("Use Current View"), groupBoxCamera);
    pushButtonCameraSet->setObjectName(QStringLiteral("pushButtonCameraSet"));
    pushButtonCameraSet->setMinimumWidth(100);
    pushButtonCameraReset = new QPushButton(solveTabTr("Reset View"), groupBoxCamera);
    pushButtonCameraReset->setObjectName(QStringLiteral("pushButtonCameraReset"));
    pushButtonCameraReset->setMinimumWidth(100);
    for (QWidget* w : std::initializer_list<QWidget*>{cameraLabel, cameraLineEdit, pushButtonCameraSet,
                                                      pushButtonCameraReset})
        cameraRow->addWidget(w);
    postSolve->addWidget(groupBoxCamera);
    grid->addWidget(groupBoxAnimation, 2, 0);
    // The expanding last row takes the spare height and keeps the groups together at the top.
    grid->addItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
}

void Preferences::loadSettings() {
    ult::Settings* settings = ult::Settings::instance();
    checkBoxDisplayIteration->setChecked(settings->displayIterationInformation());
    checkBoxDisplayScaling->setChecked(settings->displayScalingInformation());
    precisionSpinBox->setValue(settings->solveAnswerPrecision());
    const unsigned int threshold = settings->animateAfterSolveThreshold();
    lineEditAnimateNodesNum->setText(solveTabLocale().toString(threshold));
    comboBoxWarningLevel->setCurrentIndex(settings->onSolveWarningDisplayLevel());
    animationTab_->readSettings();
    (threshold != 0 ? radioButtonAnimate : radioButtonDontAnimate)->setChecked(true);
    // Set explicitly because toggled fires only on a change. With a stored 0 on the first load the
    // Animate button is already off, no signal comes, and the field would stay enabled.
    lineEditAnimateNodesNum->setEnabled(threshold != 0);
    ovk::Preferences::loadSettings();
}

void Preferences::applySettings() {
    ovk::Preferences::applySettings();
    ult::Settings* settings = ult::Settings::instance();
    settings->setDisplayIterationInformation(checkBoxDisplayIteration->isChecked());
    settings->writeDisplayIterationInformation();
    settings->setDisplayScalingInformation(checkBoxDisplayScaling->isChecked());
    settings->writeDisplayScalingInformation();
    // The flag is written as true whatever was chosen; the threshold below decides whether there
    // is an animation.
    settings->setAnimateAfterSolve(true);
    settings->writeAnimateAfterSolve();
    // An empty or unreadable field reads as 0, which switches the animation off.
    const double threshold = solveTabLocale().toDouble(lineEditAnimateNodesNum->text());
    // Converting a double outside the range of unsigned int is undefined, so the value is capped
    // at the largest 32-bit number and anything not above 0 becomes 0. "250" gives 250.
    settings->setAnimateAfterSolveThreshold(
        threshold > 0.0 ? static_cast<unsigned int>(std::min(threshold, 4294967295.0)) : 0u);
    settings->writeAnimateAfterSolveThreshold();
    settings->setSolveAnswerPrecision(precisionSpinBox->value());
    settings->writeSolveAnswerPrecision();
    settings->setOnSolveWarningDisplayLevel(comboBoxWarningLevel->currentIndex());
    settings->writeOnSolveWarningDisplayLevel();
    animationTab_->applySettings();
    // Written after the base's choices went to disk: these too are there before anything else runs.
    kfx::Settings::qSettings().sync();
    kfx::Application* application = kfx::Application::exists() ? kfx::Application::instance() : nullptr;
    // The cast leaves out forms of another type and a null current form; the settings are stored
    // in either case.
    if (auto* form = application ? dynamic_cast<lo::Form*>(application->currentForm()) : nullptr)
        form->restoreGridAndConstructionLines();
}

void Preferences::resetSettings() {
    radioButtonAnimate->setChecked(true);
    lineEditAnimateNodesNum->setEnabled(true);
    ovk::Preferences::resetSettings();
}

// A number typed earlier is not remembered: 250, then "Do not animate after solve", then "Animate
// if no more than" ends at 1000. The 0 is what applySettings() stores to switch the animation off.
void Preferences::toggleAnimate() {
    lineEditAnimateNodesNum->setText(radioButtonAnimate->isChecked()
                                         ? solveTabLocale().toString(animateThresholdDefault)
                                         : QStringLiteral("0"));
}

unsigned Preferences::connectionColour() { return lo::Connection::color().toHex(); }

// The chosen colour is set on lo::Connection at once, without waiting for applySettings().
void Preferences::connectionColor() {
    const kfx::Color colour = lo::Connection::color();
    const QColor chosen = QColorDialog::getColor(QColor(colour.red(), colour.green(), colour.blue()), this);
    // Cancelling the colour dialog returns an invalid colour, and the present one stays.
    if (!chosen.isValid())
        return;
    // The colour's alpha is kept.
    lo::Connection::setColor(kfx::Color(chosen.red(), chosen.green(), chosen.blue(), colour.alpha()));
}

// Mode and text change together, here and in userCamera(), because the field is read-only and
// shows only what the code puts there.
void Preferences::defaultCamera() {
    cameraMode_ = CameraMode::Default;
    cameraLineEdit->setText(tr("Default"));
}

void Preferences::userCamera() {
    cameraMode_ = CameraMode::User;
    cameraLineEdit->setText(tr("User"));
}

} // namespace lo
