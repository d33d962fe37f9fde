#pragma once

#include "ovk/WizardTabs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vireo {

/// The analysis page of every wizard: factor the loads or the strengths, the nodal density (a
/// preset or a custom target number of nodes) and, for gravity, stem and gabion walls, the
/// switch that optimises the nodal layout for the problem.
class WizardAnalysisTab : public ovk::WizardTabs {
    Q_OBJECT
public:
    WizardAnalysisTab(const int& kind, QWidget* parent = nullptr);

    void resetData() override;
    void applyData() override { saveData(); }
    void retranslateUi() override;

    bool optimizeNodalLayout = false;
    int targetNumberOfNodes = 250;
    /// 0 factor loads, 1 factor strengths.
    int analysisType = 0;

    QComboBox* stCombo = nullptr;
    QComboBox* nodesCombo = nullptr;
    QLineEdit* editCustomNodalDensity = nullptr;
    QCheckBox* checkBoxOptimizeNodalLayout = nullptr;

    /// The custom target number of nodes the page accepts.
    static constexpr int minimumTarget = 50;
    static constexpr int maximumTarget = 10000;

public slots:
    void saveData() override;
    /// A custom target is a whole number from 50 to 10000.
    bool validateInput() override;
    void nodesComboIndexChanged(int index);

private:
    void fillNodalDensities();

    int kind_;
    QLabel* optimizeNodesLabel_ = nullptr;
    QLabel* solveTypeLabel_ = nullptr;
    QLabel* densityLabel_ = nullptr;
    QLabel* targetLabel_ = nullptr;
    QGroupBox* typeGroup_ = nullptr;
    QGroupBox* nodesGroup_ = nullptr;
};

} // namespace vireo
