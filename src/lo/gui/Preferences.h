#pragma once

#include "ovk/Preferences.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lo {

class PreferencesAnimationTab;

/// The analysis layer's preferences: the framework's dialog with a "Solve" tab (the diagnostics
/// shown before a solve, the solver output, the significant figures of the answer and the
/// animation after a solve) and the "Export" tab of image and animation files. As in the
/// framework's dialog, nothing is stored until OK.
class Preferences : public ovk::Preferences {
    Q_OBJECT
public:
    /// What the hidden camera group would use for an animation: none, the default or the user's.
    enum class CameraMode : int { None = 0, Default = 1, User = 2 };

    explicit Preferences(QWidget* parent = nullptr);
    ~Preferences() override;

    void loadSettings() override;

    PreferencesAnimationTab* exportTab() const { return animationTab_; }
    QWidget* solveTab() const { return solveTab_; }
    CameraMode cameraMode() const { return cameraMode_; }

    QComboBox* comboBoxWarningLevel = nullptr;
    QSpinBox* precisionSpinBox = nullptr;
    QCheckBox* checkBoxDisplayIteration = nullptr;
    QCheckBox* checkBoxDisplayScaling = nullptr;
    QGroupBox* groupBoxAnimation = nullptr;
    QRadioButton* radioButtonAnimate = nullptr;
    QLineEdit* lineEditAnimateNodesNum = nullptr;
    QRadioButton* radioButtonDontAnimate = nullptr;
    QGroupBox* groupBoxCamera = nullptr;
    QLineEdit* cameraLineEdit = nullptr;
    QPushButton* pushButtonCameraSet = nullptr;
    QPushButton* pushButtonCameraReset = nullptr;

    /// The colour the layout's connections are drawn in, packed 0xRRGGBBAA.
    static unsigned connectionColour();

public slots:
    /// The colour chooser on the connections' colour; a colour chosen replaces its red, green and
    /// blue (stored at once), cancelling keeps it.
    void connectionColor();
    void defaultCamera();
    void userCamera();
    /// Stores the framework's values, then the solve tab's (the threshold 0 when the field reads
    /// no number), then the export tab's, and sets the window's grid and construction-line
    /// toggles from the settings again.
    void applySettings() override;
    /// Chooses animation after a solve again; nothing is stored until OK.
    void resetSettings() override;
    /// "1000" in the threshold field when animation is chosen, "0" when it is not.
    virtual void toggleAnimate();

private:
    void buildSolveTab();

    QWidget* solveTab_ = nullptr;
    PreferencesAnimationTab* animationTab_ = nullptr;
    CameraMode cameraMode_ = CameraMode::None;
};

} // namespace lo
