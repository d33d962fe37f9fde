#pragma once

#include <QColor>
#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace in2d {
class Material;
}

namespace vireo {

class MaterialsStackWidget;
class PhysicalDefinition;

/// "Create New Material": the user picks a type (Mohr-Coulomb, derived Mohr-Coulomb, cutoff,
/// rigid, engineered element), a name, a colour, the type's properties and the post-solve
/// display; OK adds one product material entry to the current project as one undo step.
class CreateNewMaterialDialog : public QDialog {
    Q_OBJECT
public:
    /// Material types in the order of the type box; also the page of the property stack.
    enum Type : int { MohrCoulomb = 0, DerivedMohrCoulomb = 1, Cutoff = 2, Rigid = 3, EngineeredElement = 4 };
    /// Drainage codes stored in a Mohr-Coulomb material.
    enum Drainage : int { AlwaysDrained = 0, DrainedUndrained = 1, AlwaysUndrained = 2 };

    explicit CreateNewMaterialDialog(QWidget* parent = nullptr);
    ~CreateNewMaterialDialog() override;

    /// "Long term analysis:  <b>long</b><br> Short term analysis: <b>short</b>".
    static QString drainageText(const QString& longTerm, const QString& shortTerm);
    /// The translated application texts of the engineered element, in the order of its box.
    static QStringList engineeredElementApplications();

    /// Why the values of the page shown cannot make a material: the first field, in page order,
    /// whose text is no number or lies outside the values a project holds for it, named with its
    /// range in the units shown. Empty when every field of the page is good.
    QString refusedField() const;

    QColor color() const { return color_; }
    /// The material that carries the post-solve display choices until OK.
    in2d::Material* workingMaterial() const { return working_.get(); }
    MaterialsStackWidget* stack() const { return stackMatProps; }

    QComboBox* typeComboBox = nullptr;
    QLineEdit* lineEditSiolName = nullptr;
    QPushButton* PushButtonColor = nullptr;
    QLabel* colorLabel = nullptr;
    QLineEdit* lineEditDiagram = nullptr;
    QPushButton* pushButtonDiagram = nullptr;
    QPushButton* buttonOk = nullptr;
    QPushButton* buttonCancel = nullptr;
    MaterialsStackWidget* stackMatProps = nullptr;

public slots:
    /// Builds the material and adds it; a name already used is refused and the dialog stays.
    void ok();
    void cancel();
    void showColorsDialog();
    void showDiagramsDialog();
    void typeChanged(int index);
    void drainageBehaviourChanged(int code);
    void engElementAppChanged(int index);

private:
    void buildForm();
    void setInitialValues();
    void applyDrainageBehaviour(int code);
    void setInteractionPreset(bool on);
    void showColor();
    void showDiagramText();
    /// The entry OK adds for the current type, or null with a message when it cannot be built.
    std::unique_ptr<PhysicalDefinition> buildEntry(const QString& name);

    QColor color_{85, 130, 70, 255};
    std::unique_ptr<in2d::Material> working_;
};

} // namespace vireo
