#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vireo {

/// The water table's page of the preferences: how the points the user places on a water table
/// are drawn (dots, or markers of a radius) and whether zones snap to the water table. It reads
/// and writes the plane layer's settings "waterUserPointIsDot", "waterUserPointSize" and
/// "snapToWaterTable".
class PreferencesWaterTableTab : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesWaterTableTab(QWidget* parent = nullptr);
    ~PreferencesWaterTableTab() override;

    /// Shows the current values; the radius in the current locale, 6 significant digits.
    void loadSettings();
    /// Writes the shown values to the settings store. With "Dot" checked the radius is not read.
    void applySettings();

    QGroupBox* pointHandleGroupBox_2 = nullptr;
    QRadioButton* waterUserPointIsDot = nullptr;
    QRadioButton* pointIsSphereRadioButton_3 = nullptr;
    QLabel* label_18 = nullptr;
    QLineEdit* lineEditPointRadius_2 = nullptr;
    QCheckBox* snapToWaterTable = nullptr;

public slots:
    void waterUserPointIsDotToggled(bool checked);
    void waterUserPointIsSphereToggled(bool checked);
};

} // namespace vireo
