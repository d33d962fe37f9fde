/*
 * Puts a Water Table tab into the base preferences dialog; loading and applying go to that tab
 * first and then to the base class's own version of the same step.
 */
#include "product/gui/Preferences.h"

#include "product/gui/PreferencesWaterTableTab.h"

#include <QCoreApplication>

namespace vireo {

Preferences::Preferences(QWidget* parent) : lo::Preferences(parent) {
    waterTab_ = new PreferencesWaterTableTab();
    addTab(waterTab_, QCoreApplication::translate("vireo::Preferences", "Water Table"));
}

Preferences::~Preferences() = default;

void Preferences::loadSettings() {
    waterTab_->loadSettings();
    lo::Preferences::loadSettings();
}

void Preferences::applySettings() {
    waterTab_->applySettings();
    lo::Preferences::applySettings();
}

} // namespace vireo
