#pragma once

#include "ovk/WizardTabs.h"
#include "product/WizardData.h"

class QGroupBox;
class QLabel;

namespace ovk {
class NumericEditor;
}

namespace vireo {

class FootingWizardGeometryTab;

/// The loads page of every wizard: the surcharge q of walls, slopes and the pipe, the line loads
/// V and H of footings and the pipe, and for footings the pressures V and H give over the loaded
/// width of the geometry page.
class WizardLoadTab : public ovk::WizardTabs {
    Q_OBJECT
public:
    WizardLoadTab(const int& kind, QWidget* parent = nullptr);

    void resetData() override;
    void applyData() override { saveData(); }
    void loadData() override;
    void retranslateUi() override;
    void updateUnits() override;
    QString helpSection() const override { return QStringLiteral("sec:wizardsLoads"); }

    WizardLoadData& loadRecord() { return data_; }
    /// The footing geometry page whose width the equivalent pressures use (not owned).
    void setGeometryTab(FootingWizardGeometryTab* geometry) { geometry_ = geometry; }

    ovk::NumericEditor *editQ = nullptr, *editV = nullptr, *editH = nullptr, *editVEquiv = nullptr,
                       *editHEquiv = nullptr;

public slots:
    void saveData() override;
    /// Each load field the user can reach holds a number of its range.
    bool validateInput() override;
    /// A symmetrical half model carries no horizontal load: H is disabled while it is chosen.
    void enableHorizontalLoad(bool symmetrical);
    void updateVerticalStress();
    void updateHorizontalStress();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void shapeForKind();
    double loadedWidth() const;
    /// Says on the equivalent row which width the load is divided by: the column's for the
    /// footings on a column, the footing's for the simple footing.
    void explainEquivalent(QLabel* label, ovk::NumericEditor* field) const;

    WizardLoadData data_;
    int kind_;
    FootingWizardGeometryTab* geometry_ = nullptr;
    QLabel *labelQ_ = nullptr, *labelV_ = nullptr, *labelH_ = nullptr, *labelVEquiv_ = nullptr,
           *labelHEquiv_ = nullptr, *picture_ = nullptr;
    QGroupBox* group_ = nullptr;
};

} // namespace vireo
