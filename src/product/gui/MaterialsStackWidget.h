#pragma once

#include "product/gui/PageFields.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QStackedWidget;

namespace vireo {

/// The property pages of a new material, one per type the product makes: Mohr-Coulomb (0),
/// derived Mohr-Coulomb (1), cutoff (2), rigid (3) and engineered element (4). It holds no
/// material: its owner selects the page, fills the named editors and reads them back.
class MaterialsStackWidget : public QWidget {
    Q_OBJECT
public:
    enum Page : int { MohrCoulombPage = 0, DerivedPage = 1, CutoffPage = 2, RigidPage = 3, ElementPage = 4 };

    explicit MaterialsStackWidget(QWidget* parent = nullptr);

    /// The editor or label of that object name.
    ovk::NumericEditor* editor(const char* name) const { return fields_.editor(name); }
    QLabel* label(const char* name) const { return fields_.label(name); }
    /// Shows or hides an editor's row.
    void setRowVisible(const char* editorName, bool visible) { fields_.setRowVisible(editorName, visible); }

    QStackedWidget* stackedWidgetMaterialProperties = nullptr;
    QGroupBox* groupBoxMCDrainageBehaviour = nullptr;
    QComboBox* drainageBehaviourComboBox = nullptr;
    QLabel* drainageBehaviourLabel = nullptr;
    QLabel* labelMohrCoulombAdvanced = nullptr;
    QComboBox* parentComboBox = nullptr;
    /// What the derived page's two multipliers do, under them.
    QLabel* labelDerivedMultipliers = nullptr;
    QWidget* frameEngineeredElementApplication = nullptr;
    QComboBox* comboBoxEngineeredElementApplication = nullptr;

private:
    void buildMohrCoulombPage();
    QGroupBox* buildDrainageBox(QWidget* page);
    void buildDerivedPage();
    void buildCutoffPage();
    void buildRigidPage();
    void buildElementPage();
    void setSymbols();
    void fitPageHeights();

    PageFields fields_;
};

} // namespace vireo
