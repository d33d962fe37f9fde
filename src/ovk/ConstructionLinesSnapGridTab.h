#pragma once

#include "ovk/WizardTabs.h"
#include "so/ViewSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace ovk {

class ConstructionGrid;

/// The page of the snapping and construction-grid settings: snap on or off, the five snap types,
/// the snap sensitivity and marker size, and the grid's visibility, extents, spacings and minor
/// intervals. It is the "Draw" page of the construct lines wizard and, in the settings dialog
/// mode, the Draw Settings dialog, where saving is one undo step. Lengths are shown in the current
/// display unit and kept in metres.
class ConstructionLinesSnapGridTab : public WizardTabs {
    Q_OBJECT
public:
    /// Snap type bits as the page reads and writes them.
    enum SnapBit { PointBit = 2, LineBit = 4, PerpendicularBit = 8, GridBit = 16, IntersectionBit = 32 };

    explicit ConstructionLinesSnapGridTab(QWidget* parent = nullptr);

    void setSettingsDialogMode(bool on) { settingsDialogMode_ = on; }
    bool settingsDialogMode() const { return settingsDialogMode_; }

    /// The settings the page reads and saves: the current form's design viewer's, the page's own
    /// without one.
    so::ViewSettings& viewSettings();

    /// The wizard's fixed start values (not the stored settings).
    void setDefaults();
    /// Loads the page from the settings and the construction grid.
    void updateData();
    void retranslateUi() override;
    bool eventFilter(QObject* object, QEvent* event) override;

    // The page protocol of the hosts.
    void resetData() override { setDefaults(); }
    void loadData() override { updateData(); }
    void applyData() override { saveData(); }
    void updateData(bool) override { updateData(); }

    /// The extents remembered between an edit and the save, for every page of the run (metres):
    /// minimum x, minimum y, maximum x, maximum y.
    static double* manualExtents();

    QGroupBox* groupBoxGrid = nullptr;
    QGroupBox* groupBoxSnap = nullptr;
    QCheckBox* checkBoxAutoCalcExtents = nullptr;
    QLineEdit* lineEditExtentXMin = nullptr;
    QLineEdit* lineEditExtentYMin = nullptr;
    QLineEdit* lineEditExtentXMax = nullptr;
    QLineEdit* lineEditExtentYMax = nullptr;
    QLineEdit* lineEditXSpacing = nullptr;
    QLineEdit* lineEditYSpacing = nullptr;
    QLineEdit* lineEditXMinorIntervals = nullptr;
    QLineEdit* lineEditYMinorIntervals = nullptr;
    QSlider* snapMarkerSizeSlider = nullptr;
    QSlider* snapSensitivitySlider = nullptr;
    QCheckBox* checkBoxPoint = nullptr;
    QCheckBox* checkBoxLine = nullptr;
    QCheckBox* checkBoxPerpendicular = nullptr;
    QCheckBox* checkBoxGrid = nullptr;
    QCheckBox* checkBoxIntersection = nullptr;

public slots:
    void saveData() override;
    bool validateInput() override;
    void autoCalculateGridExtents(int state);
    void enableGrid(bool on);

private:
    void buildForm();
    void updateUnitLabels();
    void setLengthField(QLineEdit* field, double metres);
    /// The snap type bits of the five check boxes.
    int snapTypesChecked() const;
    static ConstructionGrid* grid();

    bool settingsDialogMode_ = false;
    QList<QLabel*> unitLabels_;
    QList<QPair<QWidget*, QString>> texts_;
    so::ViewSettings ownSettings_;
};

} // namespace ovk
