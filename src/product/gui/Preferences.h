#pragma once

#include "lo/gui/Preferences.h"

namespace vireo {

class PreferencesWaterTableTab;

/// The product's preferences: the analysis layer's dialog with a "Water Table" tab for how the
/// points of a water table are drawn and whether zones snap to it.
class Preferences : public lo::Preferences {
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
