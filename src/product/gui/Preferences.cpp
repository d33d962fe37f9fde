#include "product/gui/Preferences.h"

#include "product/gui/PreferencesWaterTableTab.h"

#include <QCoreApplication>

namespace vireo {

Preferences::Preferences(QWidget* parent) : ovk::Preferences(parent) {
    waterTab_ = new PreferencesWaterTableTab();
    addTab(waterTab_, QCoreApplication::translate("vireo::Preferences", "Water Table"));
}

Preferences::~Preferences() = default;

void Preferences::loadSettings() {
    waterTab_->loadSettings();
    ovk::Preferences::loadSettings();
}

void Preferences::applySettings() {
    waterTab_->applySettings();
    ovk::Preferences::applySettings();
}

} // namespace vireo
