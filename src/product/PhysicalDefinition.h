#pragma once

#include "in2d/PhysicalDefinition.h"
#include "kfx/part/Container.h"

#include <QString>
#include <map>
#include <memory>

namespace in2d {
class Material;
class MaterialMohrCoulomb;
} // namespace in2d

namespace vireo {

/// The material entry of the product: every material the product makes (the default library,
/// the model import, the dialogs, wizards and builders) is one of these. It adds no stored value
/// to the plane model's entry; it fixes the class that files and the registry name, and builds the
/// library and the wizards' preset materials.
class PhysicalDefinition : public in2d::PhysicalDefinition {
    KFX_OBJECT(PhysicalDefinition, in2d::PhysicalDefinition)
public:
    /// No material, no source: the registry's and a file's empty entry.
    PhysicalDefinition();
    /// Adopts the material; the entry becomes its owner.
    explicit PhysicalDefinition(std::unique_ptr<in2d::Material> material);
    /// A derived entry: a clone of the source's material, the source recorded as its parent entry.
    explicit PhysicalDefinition(const PhysicalDefinition& source);
    /// The prototype constructor.
    explicit PhysicalDefinition(int prototype);
    ~PhysicalDefinition() override;
    PhysicalDefinition* create() const override { return new PhysicalDefinition(); }

    /// "vireo_PhysicalDefinition" without attributes, holding the plane model's entry element
    /// first; further child elements that are materials are adopted, others reported and skipped.
    ENG_XML_LEVEL

    /// Translation in the context "vireo::PhysicalDefinition".
    static QString tr(const char* text);

    /// Turns the entry into the wizard preset of a role (letter "A", "B", "C" soil layers, "F" the
    /// structure, "R" the reinforcement) for a wizard kind (0 to 10). Another letter replaces
    /// nothing and gives the preset that fits the material the entry already holds.
    virtual void setupWizardMaterial(QChar letter, int kind);

    /// Appends the 19 entries of the default material library to the list, behind what it holds.
    /// The entries are stored without the list's add, so they get no parent link. A library class
    /// that is not registered in this program is left out and reported; the rest are added.
    static void addDefaultMaterials(BaseContainer<eng::PhysicalDefinition>& list);
    /// The library's names in the order the list holds them (English, untranslated).
    static const QStringList& defaultMaterialNames();

    /// The soil values of a preset (Mohr-Coulomb), by letter and wizard kind.
    static void setSoilPreset(in2d::MaterialMohrCoulomb& material, QChar letter, int kind);
    /// The reinforcement values of a preset (an engineered element), by wizard kind.
    static void setReinforcementPreset(in2d::Material& material, int kind);
    /// The structure values of a preset (rigid or another material), by letter and wizard kind.
    static void setStructurePreset(in2d::Material& material, QChar letter, int kind);

private:
    kfx::XmlValues levelValues_;
};

/// Sets the attribute of the material's file form named name from the text; throws
/// kfx::Exception when the material's class has no such attribute or the text is refused.
void setMaterialValue(in2d::Material& material, const char* name, const QString& text);
/// The same for a number (written in full precision; 1e30 stays 1e30).
void setMaterialValue(in2d::Material& material, const char* name, double value);
/// A new material of the plane model's class named className ("in2d::MaterialSoilNail"), made
/// through the class registry; null when this program has no such material class.
std::unique_ptr<in2d::Material> createMaterial(const QString& className);

} // namespace vireo
