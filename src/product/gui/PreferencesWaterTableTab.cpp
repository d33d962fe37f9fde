/*
 * Builds the settings page for water table points and zone snapping, and moves its values between
 * the widgets and the in2d layer settings. loadSettings fills the widgets from the settings and
 * applySettings copies them back; until then an edit lives only in the widgets. The Dot and Sphere
 * buttons exclude each other, and their toggled signals keep the radius box enabled only while
 * Sphere is chosen.
 */
#include "product/gui/PreferencesWaterTableTab.h"

#include "in2d/Settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vireo {

namespace {

// The context is the class name without its namespace, so translations must be filed under that
// name; the class's own tr() would look under "vireo::PreferencesWaterTableTab".
QString waterTabTr(const char* text) { return QCoreApplication::translate("PreferencesWaterTableTab", text); }

/// The plane layer's settings, which the water table and the design viewer read.
in2d::Settings& waterTabSettings() { return in2d::Settings::layerSettings(); }

} // namespace

PreferencesWaterTableTab::PreferencesWaterTableTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreferencesWaterTableTab"));
    resize(372, 435);
    setWindowTitle(waterTabTr("Form"));
    auto* rows = new QVBoxLayout(this);
    pointHandleGroupBox_2 = new QGroupBox(waterTabTr("User defined points"), this);
    pointHandleGroupBox_2->setObjectName(QStringLiteral("pointHandleGroupBox_2"));
    auto* points = new QVBoxLayout(pointHandleGroupBox_2);
    waterUserPointIsDot = new QRadioButton(waterTabTr("Dot"), pointHandleGroupBox_2);
    waterUserPointIsDot->setObjectName(QStringLiteral("waterUserPointIsDot"));
    points->addWidget(waterUserPointIsDot);
    auto* sphere = new QHBoxLayout();
    pointIsSphereRadioButton_3 = new QRadioButton(waterTabTr("Sphere:"), pointHandleGroupBox_2);
    pointIsSphereRadioButton_3->setObjectName(QStringLiteral("pointIsSphereRadioButton_3"));
    sphere->addWidget(pointIsSphereRadioButton_3);
    label_18 = new QLabel(waterTabTr("       radius"), pointHandleGroupBox_2);
    label_18->setObjectName(QStringLiteral("label_18"));
    sphere->addWidget(label_18);
    lineEditPointRadius_2 = new QLineEdit(pointHandleGroupBox_2);
    lineEditPointRadius_2->setObjectName(QStringLiteral("lineEditPointRadius_2"));
    sphere->addWidget(lineEditPointRadius_2);
    points->addLayout(sphere);
    rows->addWidget(pointHandleGroupBox_2);
    snapToWaterTable = new QCheckBox(waterTabTr("Snap zones to water table"), this);
    snapToWaterTable->setObjectName(QStringLiteral("snapToWaterTable"));
    rows->addWidget(snapToWaterTable);
    rows->addStretch();

    // Radio buttons with the same parent are exclusive by default, so a change of choice toggles
    // both. The two slots agree: Dot going off and Sphere going on each enable the radius box.
    connect(waterUserPointIsDot, &QRadioButton::toggled, this,
            &PreferencesWaterTableTab::waterUserPointIsDotToggled);
    connect(pointIsSphereRadioButton_3, &QRadioButton::toggled, this,
            &PreferencesWaterTableTab::waterUserPointIsSphereToggled);
}

PreferencesWaterTableTab::~PreferencesWaterTableTab() = default;

void PreferencesWaterTableTab::loadSettings() {
    in2d::Settings& settings = waterTabSettings();
    const bool dot = settings.waterUserPointIsDot();
    waterUserPointIsDot->setChecked(dot);
    pointIsSphereRadioButton_3->setChecked(!dot);
    // Set directly as well, because toggled is emitted only when a button's state changes and a
    // reload of the same choice emits nothing.
    lineEditPointRadius_2->setEnabled(!dot);
    // Uses the same default locale as the parsing in applySettings, so a decimal comma survives
    // the round trip. With Sphere chosen, applying stores the rounded text: 0.1234567 is shown,
    // and then kept, as 0.123457.
    lineEditPointRadius_2->setText(QLocale().toString(settings.waterUserPointSize(), 'g', 6));
    snapToWaterTable->setChecked(settings.snapToWaterTable());
}

void PreferencesWaterTableTab::applySettings() {
    in2d::Settings& settings = waterTabSettings();
    if (waterUserPointIsDot->isChecked()) {
        settings.setWaterUserPointIsDot(true);
        settings.writeWaterUserPointIsDot();
    } else {
        const double radius = QLocale().toDouble(lineEditPointRadius_2->text().trimmed());
        // The size is written only in this branch, so choosing Dot leaves the stored radius as it
        // was for a later return to Sphere.
        settings.setWaterUserPointIsDot(false);
        settings.writeWaterUserPointIsDot();
        settings.setWaterUserPointSize(radius);
        settings.writeWaterUserPointSize();
    }
    settings.setSnapToWaterTable(snapToWaterTable->isChecked());
    settings.writeSnapToWaterTable();
}

void PreferencesWaterTableTab::waterUserPointIsDotToggled(bool checked) {
    lineEditPointRadius_2->setEnabled(!checked);
}

void PreferencesWaterTableTab::waterUserPointIsSphereToggled(bool checked) {
    lineEditPointRadius_2->setEnabled(checked);
}

} // namespace vireo
