#pragma once

#include "ovk/WizardTabs.h"
#include "product/FootingBuilder.h"

#include <QStringList>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ovk {
class NumericEditor;
}

namespace vireo {

class MaterialsStackWidget;

/// The materials page of every wizard: a tab per soil layer, the structure and the
/// reinforcement where the kind has them, each with its material record. A record creates a new
/// material edited here, names a material the project holds, or (lower layers) uses the material
/// of the layer above. The page never copies a project's material into a record: a record that
/// uses an existing material holds only its name.
class WizardMaterialsTab : public ovk::WizardTabs {
    Q_OBJECT
public:
    WizardMaterialsTab(const int& kind, QWidget* parent = nullptr);
    ~WizardMaterialsTab() override;

    bool nextTab() override;
    bool previousTab() override;
    void resetData() override;
    void applyData() override { saveData(); }
    void retranslateUi() override;
    void updateUnits() override;

    /// The soil-layer records, layer A first (the page keeps them).
    std::vector<WizardMaterial*> layerMaterials() const;
    WizardMaterial* footingMaterial() const { return structure_.get(); }
    WizardMaterial* reinforcementMaterial() const { return reinforcement_.get(); }
    /// The record of the current tab (null for no tab).
    WizardMaterial* currentMaterial() const;
    int currentIndex() const { return current_; }
    /// After a build took the new materials: each record that made one gets a fresh material
    /// of its own with the same values, so that the page never refers to what the project owns.
    void renewHandedMaterials();

    ovk::TabWidget* tabWidget = nullptr;
    QRadioButton* radioButtonCreateNewMaterial = nullptr;
    QRadioButton* radioButtonUseExistingMaterial = nullptr;
    QRadioButton* radioButtonUseLayer = nullptr;
    QComboBox* typeComboBox = nullptr;
    QComboBox* comboBoxExistingMaterial = nullptr;
    QLineEdit* lineEditSoilName = nullptr;
    QPushButton* PushButtonColor = nullptr;
    QLabel* labelMaterialColor = nullptr;
    QGroupBox* groupBoxInterBlockInterfaces = nullptr;
    QGroupBox* groupBoxSoilFootingInterfaceProperties = nullptr;
    ovk::NumericEditor* lineEditFrictionInterBlock = nullptr;
    ovk::NumericEditor* lineEditCrushingStrengthInterBlock = nullptr;
    ovk::NumericEditor* lineEditFriction_Footing = nullptr;
    ovk::NumericEditor* lineEditAdhesion_Footing = nullptr;
    MaterialsStackWidget* stackMatProps = nullptr;

public slots:
    /// Hides the page and has the window close its project (asking to save first).
    void cancel();
    /// The page has no help of its own: the wizard's help covers it.
    void help();
    void setCurrentTab(int index);
    void currentTabChanged(int index);
    void useLayerSelected();
    void createNewMaterialSelected();
    void useExistingMaterialSelected();
    void showColorsDialog();
    void showColorsDialog(const QColor& colour);
    void saveData() override;
    bool validateInput() override;
    void drainageBehaviourChanged(int index);

private:
    enum class Role { Layer, Structure, Reinforcement };
    struct Tab {
        QWidget* page;
        WizardMaterial* record;
        Role role;
        const char* picture;
    };

    void buildForm();
    void showTab();
    void updateMaterialWidgets();
    /// The long- and short-term strengths of a drainage code, in words.
    void showDrainageText(int code);
    /// The entry whose values the page shows for the current record: the project's entry of a
    /// record using an existing material, else the record's own (or the layer above's).
    PhysicalDefinition* shownDefinition() const;
    /// Gives a record without an entry of its own a fresh preset one.
    void ownEntry(WizardMaterial& record);
    Role currentRole() const;
    bool nameInUse(const QString& name) const;

    int kind_;
    int current_ = 0;
    std::unique_ptr<WizardMaterial> a_, b_, c_, structure_, reinforcement_;
    std::vector<Tab> tabs_;
    QFrame* layerFrame = nullptr;
    QGroupBox* groupBoxCreateMaterial = nullptr;
    QGroupBox* groupBoxMaterialAttributes = nullptr;
    QGroupBox* groupBoxSoilProperties = nullptr;
    QLabel* vireoImageLabel = nullptr;
    QLabel* textLabelSoilName = nullptr;
    QLabel* frictionInterBlockLabel_ = nullptr;
    QLabel* crushingLabel_ = nullptr;
    QLabel* frictionFootingLabel_ = nullptr;
    QLabel* adhesionFootingLabel_ = nullptr;
    bool updating_ = false;
};

} // namespace vireo
