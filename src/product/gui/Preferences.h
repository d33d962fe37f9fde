#pragma once

#include "ovk/Preferences.h"

namespace vireo {

class PreferencesWaterTableTab;

/// The product's preferences: the framework's dialog with a "Water Table" tab for how the points
/// of a water table are drawn and whether zones snap to it.
class Preferences : public ovk::Preferences {
    Q_OBJECT
public:
    explicit Preferences(QWidget* parent = nullptr);
    ~Preferences() override;

    void loadSettings() override;
    PreferencesWaterTableTab* waterTableTab() const { return waterTab_; }

public slots:
    void applySettings() override;

private:
    PreferencesWaterTableTab* waterTab_ = nullptr;
};

} // namespace vireo
